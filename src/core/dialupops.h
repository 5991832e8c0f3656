#pragma once
// The counter's questions to the dial-up service, and the messages and
// summaries it shows about a connection.

#include "core/services.h"

#include <QStringList>

namespace chronelle
{

bool GetEntryDialParams(const Services& services, const QString& entry, QString* user,
                        QString* password);

bool IsInternetConfigured(const Services& services);
bool IsInternetConnected(const Services& services);

// The message after a failed dial, by what is stored for the connection and
// whether the service's connection editor exists (Yes opens it).
struct FailedDialMessage {
    QString text;
    MsgIcon icon = MsgIcon::Information;
    MsgButtons buttons = MsgButtons::Ok;
    bool controlsBack = false; // the connection controls come back after it
};
FailedDialMessage failedDialMessage(bool hasUser, bool hasPassword, bool editor);

// The lines of the information summary of the selected connection.
struct ConnectionSummary {
    QString name, user, password, url, resetDay, nextReset;
    qint64 total = 0, used = 0, remaining = 0;
    qint64 received = 0, sent = 0; // the data volume of the period
    QString budget;                // the daily budget line, "" for none
    QStringList plan;              // the plan's lines (remaining volume, forecasts), after it
    int unit = 1024;               // "unites": volumes in Ko/Mo/Go (1024) or kB/MB/GB (1000)
};
QString summaryText(const ConnectionSummary& summary);

// A stored password as shown to the user: a mask, never the password itself.
QString maskedPassword(const QString& password);

} // namespace chronelle
