#pragma once
// Allowance periods, calendar months and what the journal says about them:
// pure functions on dates and journal entries.

#include "core/journalreader.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace chronelle
{

// A run of whole days, both ends included.
struct Period {
    QDate first;
    QDate last;
    int days() const { return first.isValid() && last.isValid() ? int(first.daysTo(last)) + 1 : 0; }
    bool contains(const QDate& day) const { return day >= first && day <= last; }
    bool operator==(const Period&) const = default;
};

// Day `day` of the month, lowered to the month's last day (31 -> 30 in April).
QDate resetDateIn(int year, int month, int day);

// The allowance period holding `today` for a record's "reinitialisation" value
// (the next reset date and the reset day): from the last reset date to the day
// before the next one. A stored date already passed (no connection was made on
// the reset day yet) counts from the reset day that passed last.
Period allowancePeriod(const QString& reinitialisation, const QDate& today);
// The period `back` periods before `current` (0 gives `current`), reset day `day`.
Period earlierAllowancePeriod(const Period& current, int day, int back);
Period calendarMonth(int year, int month);

struct DayTotal {
    QDate day;
    qint64 seconds = 0;  // connected time within this day
    int connections = 0; // connections that ended this day
    // The known volume of those connections (a volume counts on the day its
    // connection ended, as the connection does).
    qint64 received = 0;
    qint64 sent = 0;
    int measured = 0; // connections of this day whose volume is known
    bool operator==(const DayTotal&) const = default;
};

struct PeriodTotals {
    qint64 seconds = 0;   // connected time within the period's days
    int connections = 0;  // connections that ended within the period
    qint64 average = 0;   // their mean duration, rounded down
    qint64 longest = 0;   // the longest of them
    qint64 received = 0;  // bytes received by those of them whose volume is known
    qint64 sent = 0;      // bytes sent by them
    int measured = 0;     // how many of them have a known volume
    QList<DayTotal> days; // one per day of the period, empty days included
};

// A connection's time is shared out over the days it covered, cut at midnight;
// the connection itself counts on the day it ended, under which it is filed.
// An empty `connection` takes every connection.
PeriodTotals periodTotals(const QList<JournalEntry>& entries, const Period& period,
                          const QString& connection);

struct AllowanceFigures {
    bool limited = false; // false: total 0, unlimited, nothing below applies
    qint64 total = 0;
    qint64 remaining = 0;      // total - used; negative when exceeded
    double evenPacePerDay = 0; // total / days of the period
    int daysLeft = 0;          // today to the period's last day, today included
    qint64 dailyBudget = 0;    // what is left / days left, rounded down; 0 when none
};
AllowanceFigures allowanceFigures(qint64 total, qint64 used, const Period& period,
                                  const QDate& today);

struct MonthRow {
    int year = 0;
    int month = 0;
    QList<qint64> seconds; // one per connection, in the order asked
    qint64 total = 0;      // every connection of the journal
    qint64 received = 0;   // the known volume of every connection that ended in the month
    qint64 sent = 0;
};
// The twelve calendar months ending with `today`'s, newest first.
QList<MonthRow> lastTwelveMonths(const QList<JournalEntry>& entries, const QStringList& connections,
                                 const QDate& today);

} // namespace chronelle
