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
// whose "reinitialisation" value is `reinitialisation`. None for an unlimited
// allowance (total 0), for no time left, for an unreadable reset date, and when
// the stored reset date is today or past: the reset takes place at the next
// connection, and until then the used time shown is the last period's.
std::optional<DailyBudget> dailyBudget(qint64 total, qint64 used, const QString& reinitialisation,
                                       const QDate& today);

// "Temps disponible par jour jusqu'au dd/mm/yyyy: hhh:mm:ss" (hours on three digits at
// least, never cut).
QString dailyBudgetText(const DailyBudget& budget);

// Said instead of the budget while the monthly reset waits for the next connection.
// untranslated-begin: the French text, for comparisons; dailyBudgetLine()
// gives it in the interface's language
inline const QString kResetAtNextConnection =
    QStringLiteral("Le temps utilisé sera remis à zéro à la prochaine connexion.");
// untranslated-end

// That line for a connection's record on `today` (kResetAtNextConnection while
// the reset is due), "" when it has no budget.
QString dailyBudgetLine(const ConnectionRecord& record, const QDate& today);

} // namespace chronelle
