/*
 * Parses and builds the texts stored in connection records, and computes monthly reset dates.
 * Numbers are read leniently by leadingNumber and kept within 32 bits by leadingWhole. Dates go
 * through dayFirst and readDayFirst in the day-first form. A "reinitialisation" value joins the
 * next reset date and the reset day as "dd/mm/yyyy[DD]", which resetDay and monthlyReset take
 * apart again. monthlyReset decides at each connection whether a reset is due or whether the
 * stored date must be replaced. None of these functions reads or writes files.
 */
#include "core/records.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace chronelle
{

double leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    QString number;
    // A sign or a period with no digit anywhere leaves `digits` false, so "+" and "." read 0.
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        number += t[i++];
    bool digits = false;
    while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) {
        number += t[i++];
        digits = true;
    }
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        number += t[i++];
        while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) {
            number += t[i++];
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (ok && std::isfinite(value))
        return value;
    // Too many digits for a double: the largest number of that sign, so that the
    // whole form reads as the 32-bit limit as any other huge value does.
    if (std::isinf(value))
        return value < 0 ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    return 0.0; // a fraction too small to tell from 0
}

qint64 leadingWhole(const QString& text)
{
    // The value is cut toward zero before the clamp: "-12.9" gives -12, and "5000000000" gives
    // 2147483647, the qint32 maximum.
    const double value = std::trunc(leadingNumber(text));
    constexpr double top = std::numeric_limits<qint32>::max();
    constexpr double bottom = std::numeric_limits<qint32>::min();
    if (value > top)
        return qint64(top);
    if (value < bottom)
        return qint64(bottom);
    return qint64(value);
}

QString dayFirst(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate readDayFirst(const QString& text)
{
    // "d/m/yyyy" after any spaces, the day and month of one or two digits;
    // read by hand: a regular expression costs more to build than
    // `chronelle --status` spends on everything else.
    qsizetype at = 0;
    while (at < text.size() && text[at].isSpace())
        ++at;
    // Reads from `fewest` to `most` digits, then requires and consumes `after` unless it is null;
    // it gives -1 on too few digits or on a wrong or missing separator. The year takes exactly
    // four digits and no separator, so text after it is ignored: "01/02/20245" reads as 2024.
    const auto number = [&text, &at](int fewest, int most, QChar after) {
        int value = 0;
        int digits = 0;
        while (digits < most && at < text.size() && text[at] >= QLatin1Char('0') &&
               text[at] <= QLatin1Char('9')) {
            value = value * 10 + (text[at].unicode() - '0');
            ++digits;
            ++at;
        }
        if (digits < fewest || (!after.isNull() && (at >= text.size() || text[at++] != after)))
            return -1;
        return value;
    };
    const int day = number(1, 2, QLatin1Char('/'));
    const int month = day < 0 ? -1 : number(1, 2, QLatin1Char('/'));
    const int year = month < 0 ? -1 : number(4, 4, QChar());
    // Day 0, month 0 or 13, and year 0000 are refused. A day above the month's length is lowered
    // below, so 31/02/2023 gives 28/02/2023 and 99/01/2024 gives 31/01/2024.
    if (month < 1 || month > 12 || day < 1 || year < 1)
        return QDate();
    const QDate first(year, month, 1);
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

QString newRecordResetValue(const QDate& today)
{
    // On 15/05/2024 this gives 01/06/2024, so the value is "01/06/2024[01]".
    const QDate first(today.year(), today.month(), 1);
    return resetValue(first.addMonths(1), 1);
}

int resetDay(const QString& reinitialisation)
{
    // Indexes 11 and 12 hold the DD of "dd/mm/yyyy[DD]", so "15/06/2024[07]" gives 7. A value that
    // is too short gives "", which reads 0 and so becomes 1.
    const QString digits = reinitialisation.mid(11, 2);
    const qint64 day = leadingWhole(digits);
    if (day < 1)
        return 1;
    return int(std::min<qint64>(day, 31));
}

QDate nextResetDate(int day, const QDate& today)
{
    const QDate first(today.year(), today.month(), 1);
    // The day is lowered to this month's length before the month is added. Day 31 on 10/02/2024
    // gives 29/02/2024, then 29/03/2024, not 31/03.
    const QDate candidate(today.year(), today.month(), std::clamp(day, 1, first.daysInMonth()));
    return candidate.addMonths(1); // clamps 31/01 + 1 month to the end of February
}

QString resetValue(const QDate& next, int day)
{
    // resetValue(15/06/2024, 7) is "15/06/2024[07]"; an invalid date leaves only "[07]".
    return dayFirst(next) + QLatin1Char('[') +
           QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')) + QLatin1Char(']');
}

bool plausibleResetDate(const QDate& stored, const QDate& today)
{
    // On 31/01/2024 the limit is 29/02/2024 plus one day, that is 01/03/2024; any later date is
    // implausible.
    return stored <= today.addMonths(1).addDays(1);
}

QDate upcomingResetDate(int day, const QDate& today)
{
    const QDate first(today.year(), today.month(), 1);
    const QDate thisMonths(today.year(), today.month(), std::clamp(day, 1, first.daysInMonth()));
    // The date must be strictly after today: on the reset day itself, the next reset is a month
    // later.
    return thisMonths > today ? thisMonths : nextResetDate(day, today);
}

MonthlyReset monthlyReset(const QString& reinitialisation, const QDate& today)
{
    MonthlyReset out;
    const QDate stored = readDayFirst(reinitialisation.left(10));
    // A date that does not read ("xx/yy/zzzz[07]") would never reset: it is
    // replaced as an implausible one, the reset day kept.
    const bool unreadable =
        !stored.isValid() && !reinitialisation.section(QLatin1Char('['), 0, 0).trimmed().isEmpty();
    // A corrected value leaves `due` false, so the used time is not reset.
    if (unreadable || (stored.isValid() && !plausibleResetDate(stored, today))) {
        const int day = resetDay(reinitialisation);
        out.corrected = true;
        out.nextValue = resetValue(upcomingResetDate(day, today), day);
        return out;
    }
    // An empty value, or one with nothing before "[", is neither due nor corrected, and
    // `nextValue` stays empty.
    if (!stored.isValid() || stored > today)
        return out;
    out.due = true;
    const int day = resetDay(reinitialisation);
    const QDate first(today.year(), today.month(), 1);
    const QDate thisMonths(today.year(), today.month(), std::clamp(day, 1, first.daysInMonth()));
    const bool earlierMonth =
        stored.year() * 12 + stored.month() < today.year() * 12 + today.month();
    // With day 15 stored as 15/03/2024: on 10/05/2024 the next date is 15/05/2024, and on
    // 20/05/2024 it is 15/06/2024. A stored 15/05/2024 read on 15/05/2024 also gives 15/06/2024.
    const QDate next = (earlierMonth && thisMonths > today) ? thisMonths : thisMonths.addMonths(1);
    out.nextValue = resetValue(next, day);
    return out;
}

// With no translation loaded, translate returns its source text, so the locale is fr_FR.
QLocale interfaceLocale()
{
    // The translation names its own locale ("en_GB" for the English one).
    return QLocale(QCoreApplication::translate("chronelle::Locale", "fr_FR",
                                               "the locale of this translation"));
}

QString implausibleResetMessage(const QString& connection, const QString& nextValue)
{
    // Only the first ten characters of `nextValue`, the date, are shown; the "[DD]" part is left
    // out.
    return QCoreApplication::translate("chronelle::Records",
                                       "La date de la prochaine réinitialisation de <%1> était "
                                       "illisible ou trop lointaine (l'horloge a-t-elle été "
                                       "avancée ?).\r\nElle a été remplacée par le %2; le temps "
                                       "de connexion n'a pas été remis à zéro.")
        .arg(connection, nextValue.left(10));
}

} // namespace chronelle
