/*
 * Spreads what is left of a connection's allowance over the days until its next reset, and picks
 * the line the counter shows for a record. dailyBudgetLine checks plan states and a due reset
 * first, and only then asks dailyBudget for a figure that dailyBudgetText formats.
 */
#include "core/dailybudget.h"

#include "core/connectionrecord.h"
#include "core/duration.h"
#include "core/language.h"
#include "core/records.h"
#include "core/statsexport.h"

#include <QCoreApplication>

namespace chronelle
{

std::optional<DailyBudget> dailyBudget(qint64 total, qint64 used, const QString& reinitialisation,
                                       const QDate& today)
{
    if (total <= 0 || !today.isValid())
        return std::nullopt;
    // Only the leading "dd/mm/yyyy" part is read; the bracketed reset day that follows in the
    // stored value is ignored here.
    QDate until = readDayFirst(reinitialisation.left(10));
    if (!until.isValid())
        return std::nullopt;
    // The reset is due: it takes place at the next connection, and until then
    // the period the counter shows has no day left.
    if (monthlyReset(reinitialisation, today).due)
        return std::nullopt;
    // A negative used time counts as 0, so it never raises the remaining time above the total.
    const qint64 remaining = total - std::max<qint64>(used, 0);
    const qint64 days = today.daysTo(until);
    if (remaining <= 0 || days <= 0)
        return std::nullopt;
    DailyBudget budget;
    // Rounded down: 36000 seconds left over 7 days gives 5142 seconds a day, 6 seconds short of
    // the whole.
    budget.secondsPerDay = remaining / days;
    budget.days = int(days);
    budget.until = until;
    return budget;
}

QString dailyBudgetText(const DailyBudget& budget)
{
    return QCoreApplication::translate("chronelle::Plan",
                                       "Temps disponible par jour jusqu'au %1: %2")
        .arg(shownDate(budget.until), FormatDuration(budget.secondsPerDay));
}

QString dailyBudgetLine(const ConnectionRecord& record, const QDate& today)
{
    // For the non-monthly kinds of period, a plan that has not begun or a pack that is over is
    // reported before any reset or budget.
    if (record.period.kind != PeriodKind::Month) {
        const PlanPeriod plan = planPeriod(record.period, record.resetText(), today);
        if (plan.notBegun)
            return periodNotBegunText(plan.period.first);
        if (plan.packOver)
            return packOverText(plan.period.last);
    }
    if (periodReset(record.period, record.resetText(), today).due)
        return QCoreApplication::translate(
            "chronelle::Plan", "Le temps utilisé sera remis à zéro à la prochaine connexion.");
    const auto budget = dailyBudget(record.total, record.used, record.resetText(), today);
    return budget ? dailyBudgetText(*budget) : QString();
}

} // namespace chronelle
