#pragma once
// The figures of one connection as panels and scripts read them (the status
// service's properties and `chronelle --status`), and their three printed
// forms: one French line, Waybar's JSON object and i3blocks' three lines.

#include <QDate>
#include <QString>

#include <optional>

namespace chronelle
{

struct ConnectionRecord;

struct StatusFigures {
    QString connection;                     // "" when none
    QString state = QStringLiteral("idle"); // idle, dialling, connected, hanging-up
    qint64 used = 0;                        // seconds of the period, the running line included
    qint64 allowance = 0;                   // 0 = unlimited
    qint64 warning = 0;                     // warning lead time, 0 = none
    qint64 connectedSince = 0;              // unix time, 0 when no line is up
    qint64 received = 0, sent = 0;          // bytes of the period
    QDate periodEnd;                        // the next reset
    qint64 dailyBudget = -1;                // seconds per day, -1 when none

    bool unlimited() const { return allowance == 0; }
    // Negative when exceeded, 0 when unlimited.
    qint64 remaining() const { return unlimited() ? 0 : allowance - used; }
    bool exceeded() const { return !unlimited() && used > allowance; }
    bool inWarning() const
    {
        return !unlimited() && warning > 0 && remaining() >= 0 && remaining() <= warning;
    }
};

// The figures of a stored record (`used` as given: the live count when a line
// is up) on `today`.
StatusFigures figuresOf(const ConnectionRecord& record, qint64 used, qint64 warning,
                        const QDate& today);

// A panel's class: exceeded, warning, connected or normal, the first that holds.
QString statusClass(const StatusFigures& figures);

enum class StatusFormat { Text, Json, I3blocks };
// "text", "json", "i3blocks"; none for anything else.
std::optional<StatusFormat> parseStatusFormat(const QString& name);

// "Essai: 012:34:56 utilisées sur 020:00:00, reste 007:25:04".
QString statusLine(const StatusFigures& figures);
// The whole output of a format, its final line end included.
QByteArray statusOutput(const StatusFigures& figures, StatusFormat format);
// The exit code: 33 for i3blocks when exceeded (i3blocks shows the block as
// urgent), else 0.
int statusExitCode(const StatusFigures& figures, StatusFormat format);

} // namespace chronelle
