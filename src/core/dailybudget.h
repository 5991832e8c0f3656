#pragma once
// The daily budget of a connection: what is left of its allowance spread over
// the days until the next monthly reset.

#include <QDate>
#include <QString>
#include <optional>

namespace chronelle
{

struct ConnectionRecord;

struct DailyBudget {
    qint64 secondsPerDay = 0; // whole seconds, rounded down
    int days = 0;             // days left, today included, the reset day excluded
    QDate until;              // the next reset date
};

// The budget of a record with allowance `total` and `used` seconds on `today`,
// whose "reinitialisation" value is `reinitialisation`. When the stored reset
// date is today or past, the reset is due at the next connection: the whole
// allowance counts again, up to the reset after that. None for an unlimited
// allowance (total 0), for no time left, or for an unreadable reset date.
std::optional<DailyBudget> dailyBudget(qint64 total, qint64 used, const QString& reinitialisation,
                                       const QDate& today);

// "Temps disponible par jour jusqu'au dd/mm/yyyy: hh:mm:ss" (hours on two digits at
// least, never cut).
QString dailyBudgetText(const DailyBudget& budget);

// That line for a connection's record on `today`, "" when it has no budget.
QString dailyBudgetLine(const ConnectionRecord& record, const QDate& today);

} // namespace chronelle
