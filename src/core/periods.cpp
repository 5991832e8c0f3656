/*
 * Works out allowance periods and calendar months from a reset day, and sums the journal over
 * them. shareOut spreads one entry's seconds over the days it covered, cut at midnight.
 * periodTotals feeds those parts into per-day totals, and lastTwelveMonths feeds them into
 * per-month totals. Every sum goes through addSaturated, so it stops at the 64-bit limits instead
 * of wrapping. resetDateIn lowers a reset day to the month's length, and allowancePeriod and
 * earlierAllowancePeriod build on it. allowanceFigures turns a total, the used amount and a period
 * into what is left and a daily budget.
 */
#include "core/periods.h"

#include "core/records.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace chronelle
{

namespace
{

// Sums of hostile files (two volumes at the largest count) stop at the largest
// count instead of wrapping round.
void addSaturated(qint64& sum, qint64 value)
{
    // __builtin_add_overflow stores the wrapped sum and returns true on overflow; the sum is then
    // pinned to the limit on the value's side, e.g. max - 10 plus 20 gives max.
    if (__builtin_add_overflow(sum, value, &sum))
        sum = value > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

// A day is taken as a fixed 86400 seconds, whatever the clock did that day.
constexpr qint64 kDaySeconds = 86400;

// Calls add(day, seconds) for each day the connection covered.
template <typename Add> void shareOut(const JournalEntry& entry, Add add)
{
    // The walk starts on the entry's start day at the second of day of its start time, or at
    // midnight without one. E.g. a start at 23:00 (offset 82800) lasting 7200 s gives 3600 s to
    // that day and 3600 s to the next.
    QDate day = entry.startDay();
    qint64 offset = entry.start.isValid() ? entry.start.msecsSinceStartOfDay() / 1000 : 0;
    qint64 left = entry.seconds;
    // Zero or negative durations add nothing, and an invalid day stops the walk.
    while (left > 0 && day.isValid()) {
        const qint64 part = std::min(left, kDaySeconds - offset);
        add(day, part);
        left -= part;
        offset = 0;
        day = day.addDays(1);
    }
}

} // namespace

// An invalid year or month gives an invalid date. The day is clamped to 1..days of the month: 31
// in February 2025 gives the 28th, and 0 gives the 1st.
QDate resetDateIn(int year, int month, int day)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return QDate();
    return QDate(year, month, std::clamp(day, 1, first.daysInMonth()));
}

Period allowancePeriod(const QString& reinitialisation, const QDate& today)
{
    const int day = resetDay(reinitialisation);
    // Only the first ten characters are read, as a day-first date.
    const QDate stored = readDayFirst(reinitialisation.left(10));
    // The stored next reset is still ahead, and the reset one month before it has come: the period
    // runs up to the day before the stored date. E.g. day 15, stored 15 March, today 2 March gives
    // 15 February to 14 March.
    if (stored.isValid() && stored > today) {
        const QDate before = stored.addMonths(-1);
        const QDate last = resetDateIn(before.year(), before.month(), day);
        if (last <= today)
            return {last, stored.addDays(-1)};
    }
    // Otherwise count from this month's reset day, or from last month's while this month's is
    // still ahead. E.g. day 20 and today 5 June give 20 May to 19 June.
    QDate start = resetDateIn(today.year(), today.month(), day);
    if (start > today) {
        const QDate before = today.addMonths(-1);
        start = resetDateIn(before.year(), before.month(), day);
    }
    // Months are stepped from the 1st so addMonths never lowers the day; the reset day is applied
    // afterwards.
    const QDate after = QDate(start.year(), start.month(), 1).addMonths(1);
    return {start, resetDateIn(after.year(), after.month(), day).addDays(-1)};
}

Period earlierAllowancePeriod(const Period& current, int day, int back)
{
    if (back <= 0)
        return current;
    // Both ends come from the reset day `day`, not from current's own dates. E.g. current 20 May
    // to 19 June, back 2, day 20 gives 20 March to 19 April.
    const QDate month = QDate(current.first.year(), current.first.month(), 1).addMonths(-back);
    const QDate next = month.addMonths(1);
    return {resetDateIn(month.year(), month.month(), day),
            resetDateIn(next.year(), next.month(), day).addDays(-1)};
}

Period calendarMonth(int year, int month)
{
    // An invalid month makes both ends invalid, so days() is 0.
    const QDate first(year, month, 1);
    return {first, QDate(year, month, first.daysInMonth())};
}

PeriodTotals periodTotals(const QList<JournalEntry>& entries, const Period& period,
                          const QString& connection)
{
    PeriodTotals out;
    const int days = period.days();
    // One zeroed DayTotal per day, so each day's index is its distance from period.first; a period
    // with an invalid end gets no rows.
    out.days.reserve(days);
    for (int i = 0; i < days; ++i)
        out.days.append(DayTotal{period.first.addDays(i), 0, 0});
    qint64 connectionSeconds = 0;
    for (const JournalEntry& entry : entries) {
        // Only entries that can touch the period are shared out (the dates
        // first: comparing names costs more).
        if (entry.day < period.first || entry.startDay() > period.last)
            continue;
        if (!connection.isEmpty() && entry.connection != connection)
            continue;
        // Only the parts on days inside the period count, so a connection crossing period.first
        // adds just its later days.
        shareOut(entry, [&](const QDate& day, qint64 seconds) {
            if (period.contains(day)) {
                addSaturated(out.days[period.first.daysTo(day)].seconds, seconds);
                addSaturated(out.seconds, seconds);
            }
        });
        // Counts, volumes, average and longest go by the day the entry is filed under, not by the
        // days it covered.
        if (period.contains(entry.day)) {
            DayTotal& day = out.days[period.first.daysTo(entry.day)];
            ++day.connections;
            ++out.connections;
            // A negative received or sent stands for an unknown volume, which stays out of the
            // volume sums and of measured.
            if (entry.received >= 0 && entry.sent >= 0) {
                addSaturated(day.received, entry.received);
                addSaturated(day.sent, entry.sent);
                ++day.measured;
                addSaturated(out.received, entry.received);
                addSaturated(out.sent, entry.sent);
                ++out.measured;
            }
            // The whole duration counts toward the average, including seconds outside the period.
            addSaturated(connectionSeconds, entry.seconds);
            out.longest = std::max(out.longest, entry.seconds);
        }
    }
    // Integer division rounds down: 3 connections totalling 100 s give 33.
    out.average = out.connections > 0 ? connectionSeconds / out.connections : 0;
    return out;
}

AllowanceFigures allowanceFigures(qint64 total, qint64 used, const Period& period,
                                  const QDate& today)
{
    AllowanceFigures out;
    // A total of 0 or less leaves limited false and every figure 0.
    if (total <= 0)
        return out;
    out.limited = true;
    out.total = total;
    out.remaining = total - used;
    const int days = period.days();
    // E.g. 36000 s over 30 days gives 1200 s a day.
    out.evenPacePerDay = days > 0 ? double(total) / days : 0;
    // daysLeft stays 0 when today is outside the period, and then there is no budget.
    if (period.contains(today))
        out.daysLeft = int(today.daysTo(period.last)) + 1;
    if (out.daysLeft > 0 && out.remaining > 0)
        out.dailyBudget = out.remaining / out.daysLeft;
    return out;
}

QList<MonthRow> lastTwelveMonths(const QList<JournalEntry>& entries, const QStringList& connections,
                                 const QDate& today)
{
    QList<MonthRow> rows;
    // Row 0 is today's month; oldest is the 1st of the month eleven months back.
    const QDate thisMonth(today.year(), today.month(), 1);
    const QDate oldest = thisMonth.addMonths(-11);
    for (int i = 0; i < 12; ++i) {
        const QDate month = thisMonth.addMonths(-i);
        rows.append(
            MonthRow{month.year(), month.month(), QList<qint64>(connections.size(), 0), 0, 0, 0});
    }
    QHash<QString, int> column;
    for (int i = 0; i < connections.size(); ++i)
        column.insert(connections[i], i);
    for (const JournalEntry& entry : entries) {
        if (entry.day < oldest)
            continue;
        // -1 for a connection not asked for; its time still goes into total.
        const int index = column.value(entry.connection, -1);
        if (entry.day <= today && entry.received >= 0 && entry.sent >= 0) {
            // Row index = 12 × year difference + month difference. E.g. today in March 2025 and an
            // entry in November 2024 give 12 + 3 − 11 = 4. The earlier checks keep it within
            // 0..11.
            MonthRow& row = rows[(thisMonth.year() - entry.day.year()) * 12 + thisMonth.month() -
                                 entry.day.month()];
            addSaturated(row.received, entry.received);
            addSaturated(row.sent, entry.sent);
        }
        shareOut(entry, [&](const QDate& day, qint64 seconds) {
            // Days outside oldest..today are dropped, so a connection begun before the window
            // counts only its part inside.
            if (day < oldest || day > today)
                return;
            MonthRow& row =
                rows[(thisMonth.year() - day.year()) * 12 + thisMonth.month() - day.month()];
            addSaturated(row.total, seconds);
            if (index >= 0)
                addSaturated(row.seconds[index], seconds);
        });
    }
    return rows;
}

} // namespace chronelle
