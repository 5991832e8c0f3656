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
    std::optional<qint64> percent;      // the next warning at a percentage of the allowance
};

// `total` 0 (unlimited) has no moments; `warningSeconds` 0 has no warning; the
// hang-up moments only with `hangUpAtLimit`; the allowance is reached at `total`. An allowance
// under a minute gives its notice at once (moment 0).
LimitMoments limitMoments(qint64 total, qint64 warningSeconds, bool hangUpAtLimit);

// The first moment strictly after `used` seconds, if any.
std::optional<qint64> nextMoment(const LimitMoments& moments, qint64 used);

struct ConnectionRecord;

// With the hang-up at the allowance on, a connection whose allowance is used up
// on `today` (after the monthly reset due then) would be cut as soon as it is
// up: it is not dialled.
bool allowanceUsedUp(const ConnectionRecord& record, const QDate& today);
// The message that says so, lines separated by CR LF.
QString allowanceUsedUpMessage(const QString& connection);
// The same for `record` on `today`: the volume's words when only its volume
// allowance is used up.
QString allowanceUsedUpMessage(const ConnectionRecord& record, const QDate& today);

// Notification summaries, one per kind, and texts. The summaries are kept in
// French here; the desktop notifier shows them in the interface's language.
inline const QString kWarningSummary =
    QString::fromUtf8(QT_TRANSLATE_NOOP("chronelle::Notifications", "Avertissement"));
inline const QString kLimitSummary =
    QString::fromUtf8(QT_TRANSLATE_NOOP("chronelle::Notifications", "Temps total atteint"));
inline const QString kExceededSummary =
    QString::fromUtf8(QT_TRANSLATE_NOOP("chronelle::Notifications", "Temps total dépassé"));
inline const QString kTakenOverSummary =
    QString::fromUtf8(QT_TRANSLATE_NOOP("chronelle::Notifications", "Connexion comptée"));
inline const QString kDroppedSummary =
    QString::fromUtf8(QT_TRANSLATE_NOOP("chronelle::Notifications", "Connexion coupée"));
inline const QString kSecondLineSummary =
    QString::fromUtf8(QT_TRANSLATE_NOOP("chronelle::Notifications", "Seconde connexion"));
inline const QString kResetSummary =
    QString::fromUtf8(QT_TRANSLATE_NOOP("chronelle::Notifications", "Remise à zéro"));
inline const QString kHangUpSoonSummary =
    QString::fromUtf8(QT_TRANSLATE_NOOP("chronelle::Notifications", "Coupure imminente"));
inline const QString kDialFailedSummary =
    QString::fromUtf8(QT_TRANSLATE_NOOP("chronelle::Notifications", "Échec de la connexion"));
inline const QString kSleptThroughSummary =
    QString::fromUtf8(QT_TRANSLATE_NOOP("chronelle::Notifications", "Mise en veille"));
QString warningNotice(const QString& connection, qint64 remainingSeconds);
// `exceeded`: the allowance was passed already (a connection begun beyond it).
QString limitReachedNotice(const QString& connection, bool exceeded = false);
QString takenOverNotice(const QString& connection);
QString droppedNotice(const QString& connection, qint64 connectionSeconds);
QString secondLineNotice(const QString& opened, const QString& counted);
QString monthlyResetNotice(const QString& connection, const QDate& nextReset);
// The real time left: a minute, or the seconds when less is left.
QString hangUpSoonNotice(const QString& connection, qint64 secondsLeft);
QString hungUpNotice(const QString& connection);
// A failed dial, with the reason the dial-up service gave ("" for none).
QString dialFailedNotice(const QString& connection, const QString& reason);
// The line stayed up while the machine slept: those seconds are counted.
QString sleptThroughNotice(qint64 sleptSeconds);

} // namespace chronelle
