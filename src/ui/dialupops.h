#pragma once
// The counter window's operations on the dial-up service, with the messages and
// status texts they show.

#include "core/services.h"

class QComboBox;
class QPlainTextEdit;
class QWidget;

namespace chronelle
{

// Fills the list with the phonebook entries. An empty phonebook is told to the
// user and returns false: the program must end.
bool FillConnectionList(const Services& services, QComboBox* list, QWidget* parent);

bool GetEntryDialParams(const Services& services, const QString& entry, QString* user,
                        QString* password);

// Shows "Connexion à ... en cours ..." in the status box, paints it, then dials.
bool DialConnection(const Services& services, QPlainTextEdit* txtInfo, const QString& entry,
                    const QString& user, const QString& password);

// Shows "Déconnexion à ... en cours ..." in the status box, then hangs up every
// active dial-up connection.
void HangUpAll(const Services& services, QPlainTextEdit* txtInfo, const QString& selected);

bool IsInternetConfigured(const Services& services);
bool IsInternetConnected(const Services& services);

// The lines of the information summary of the selected connection.
struct ConnectionSummary {
    QString name, user, password, url, resetDay, nextReset;
    QString totalCaption, usedCaption, remainingCaption;
    QString totalTag, usedTag, remainingTag;
};
QString summaryText(const ConnectionSummary& summary);

// A stored password as shown to the user: a mask, never the password itself.
QString maskedPassword(const QString& password);

} // namespace chronelle
