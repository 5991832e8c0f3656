#pragma once
// What following a connection decides and says, apart from any window: the
// moments of a connection at which something is due (so that nothing has to
// run every second while nobody looks), and the texts of the notifications.

#include <QDate>
#include <QString>
#include <optional>

namespace chronelle
{

// Moments of a connection with a defined allowance, in seconds of used time
// (the record's used time, earlier connections of the month included).
struct LimitMoments {
    std::optional<qint64> warning;      // the warning starts: remaining <= warning seconds
    std::optional<qint64> hangUpNotice; // a minute before the automatic hang-up
    std::optional<qint64> hangUp;       // the automatic hang-up
    std::optional<qint64> reached;      // the allowance is reached (told, hung up or not)
};

// `total` 0 (unlimited) has no moments; `warningSeconds` 0 has no warning; the
// hang-up moments only with `hangUpAtLimit`; the allowance is reached at `total`. An allowance
// under a minute gives its notice at once (moment 0).
LimitMoments limitMoments(qint64 total, qint64 warningSeconds, bool hangUpAtLimit);

// The first moment strictly after `used` seconds, if any.
std::optional<qint64> nextMoment(const LimitMoments& moments, qint64 used);

// Notification texts.
QString warningNotice(const QString& connection, qint64 remainingSeconds);
QString limitReachedNotice(const QString& connection);
QString takenOverNotice(const QString& connection);
QString droppedNotice(const QString& connection, qint64 connectionSeconds);
QString secondLineNotice(const QString& opened, const QString& counted);
QString monthlyResetNotice(const QString& connection, const QDate& nextReset);
QString hangUpSoonNotice(const QString& connection);
QString hungUpNotice(const QString& connection);
// The line stayed up while the machine slept: those seconds are counted.
QString sleptThroughNotice(qint64 sleptSeconds);

} // namespace chronelle
