#pragma once
// Connection records and the allowance rules: pure functions on texts and dates.

#include "core/maker.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace chronelle
{

// Keys of a connection record in config.ini.
// untranslated-begin: keys of config.ini
inline const QString kTempsTotal = QStringLiteral("temps total");
inline const QString kTempsConnecte = QStringLiteral("temps connecte");
inline const QString kTempsRestant = QStringLiteral("temps restant");
inline const QString kReinitialisation = QStringLiteral("reinitialisation");
inline const QString kPageDemarrage = QStringLiteral("page de démarrage");
// untranslated-end

// The leading number of a text, as stored values are read: surrounding spaces are
// ignored, only a period is a decimal separator, and anything else ends the number.
// "3690,5" reads 3690, "" and "abc" read 0, "-12x" reads -12.
double leadingNumber(const QString& text);
// The same, cut to a whole number of seconds and kept within 32 bits.
qint64 leadingWhole(const QString& text);

// "dd/mm/yyyy" of a date; "" for an invalid one.
QString dayFirst(const QDate& date);

// The locale of the interface's language, for month and day names shown in
// windows: French unless a translation of the interface says otherwise. Files
// never use it.
QLocale interfaceLocale();
// Reads "dd/mm/yyyy" (or d/m/yyyy); a day beyond the month's end (31/02) is taken
// as the month's last day. Invalid when the text holds no day, month and year.
QDate readDayFirst(const QString& text);

// "reinitialisation" of a new record: the first day of next month, day 01.
QString newRecordResetValue(const QDate& today);

// The reset day D of a "reinitialisation" value (characters 12-13), kept within
// 1-31; a missing or unreadable day counts as 1.
int resetDay(const QString& reinitialisation);

// The next reset date for reset day `day` computed on `today`: the day lowered to
// fit this month, plus one calendar month (clamped to that month's end).
QDate nextResetDate(int day, const QDate& today);
// "dd/mm/yyyy[DD]".
QString resetValue(const QDate& next, int day);

// The monthly reset at a successful connection: due when the stored date is today
// or earlier. When the stored date lies in an earlier month and this month's reset
// day is still to come, the next reset date is this month's reset day.
// A stored date later than one month and a day after today cannot have come from
// a reset made on a right clock (a clock years ahead stored it): it is not due,
// and its value is replaced by the next reset date computed from today and the
// reset day, without resetting the used time.
struct MonthlyReset {
    bool due = false;
    bool corrected = false; // the stored date was not plausible, or did not read
    QString nextValue;      // the new "reinitialisation" when due or corrected
};
MonthlyReset monthlyReset(const QString& reinitialisation, const QDate& today);
// Whether a stored next reset date can follow from a reset made today or earlier.
bool plausibleResetDate(const QDate& stored, const QDate& today);
// The next reset date after `today` for reset day `day`: this month's reset day
// when still to come, else next month's.
QDate upcomingResetDate(int day, const QDate& today);

// For the user, when an implausible reset date of `connection` was replaced by
// `nextValue`.
QString implausibleResetMessage(const QString& connection, const QString& nextValue);

} // namespace chronelle
