/*
 * Builds a connection's StatusFigures from a stored record and turns them into the output of the
 * status command in three formats. figuresOf copies the record's counts and, when dailyBudget
 * gives one, its seconds per day. statusClass ranks the figures, and statusOutput builds text,
 * JSON or i3blocks output from statusLine and the private helpers shortText, tooltip and colour.
 * statusExitCode is computed apart from the output, so a caller prints statusOutput and then exits
 * with the code.
 */
#include "core/statusreport.h"

#include "core/connectionrecord.h"
#include "core/dailybudget.h"
#include "core/duration.h"
#include "core/language.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace chronelle
{

StatusFigures figuresOf(const ConnectionRecord& record, qint64 used, qint64 warning,
                        const QDate& today)
{
    StatusFigures figures;
    figures.connection = record.name;
    figures.used = used;
    // A record that reports itself unlimited gets allowance 0, which StatusFigures reads as
    // unlimited, whatever record.total holds.
    figures.allowance = record.unlimited() ? 0 : record.total;
    figures.warning = warning;
    figures.received = record.received;
    figures.sent = record.sent;
    figures.periodEnd = record.nextReset;
    // When dailyBudget gives nothing, dailyBudget stays at -1 and the tooltip leaves out its line.
    if (const auto budget = dailyBudget(record.total, used, record.resetText(), today))
        figures.dailyBudget = budget->secondsPerDay;
    return figures;
}

QString statusClass(const StatusFigures& figures)
{
    // Exceeded is tested first; warning cannot overlap it, since inWarning needs remaining() >= 0.
    // A line in state "dialling" or "hanging-up" that is neither exceeded nor warned falls through
    // to "normal".
    if (figures.exceeded())
        return QStringLiteral("exceeded");
    if (figures.inWarning())
        return QStringLiteral("warning");
    if (figures.state == QLatin1String("connected"))
        return QStringLiteral("connected");
    return QStringLiteral("normal");
}

std::optional<StatusFormat> parseStatusFormat(const QString& name)
{
    // Exact, case-sensitive match: "Json" or " json" give none.
    if (name == QLatin1String("text"))
        return StatusFormat::Text;
    if (name == QLatin1String("json"))
        return StatusFormat::Json;
    if (name == QLatin1String("i3blocks"))
        return StatusFormat::I3blocks;
    return std::nullopt;
}

QString statusLine(const StatusFigures& figures)
{
    const QString used = FormatDuration(figures.used);
    if (figures.unlimited())
        return QCoreApplication::translate("chronelle::Status",
                                           "%1: %2 utilisées, forfait illimité")
            .arg(figures.connection, used);
    // remaining() is negative here, so its negation is the excess: used 7300 on allowance 7200
    // gives remaining -100 and "dépassé de" 100 seconds.
    if (figures.exceeded())
        return QCoreApplication::translate("chronelle::Status",
                                           "%1: %2 utilisées sur %3, dépassé de %4")
            .arg(figures.connection, used, FormatDuration(figures.allowance),
                 FormatDuration(-figures.remaining()));
    return QCoreApplication::translate("chronelle::Status", "%1: %2 utilisées sur %3, reste %4")
        .arg(figures.connection, used, FormatDuration(figures.allowance),
             FormatDuration(figures.remaining()));
}

namespace
{

QString shortText(const StatusFigures& figures)
{
    // Without an allowance only the used time is shown; otherwise "used / allowance", each through
    // FormatDuration.
    if (figures.unlimited())
        return FormatDuration(figures.used);
    return FormatDuration(figures.used) + QStringLiteral(" / ") + FormatDuration(figures.allowance);
}

QString tooltip(const StatusFigures& figures)
{
    QStringList lines{statusLine(figures)};
    // A known start time wins over the state, so "Connexion en cours" appears only while no start
    // time is set. Only the time of day is shown, in local time, without the date.
    if (figures.connectedSince > 0) {
        const QDateTime since = QDateTime::fromSecsSinceEpoch(figures.connectedSince);
        lines << QCoreApplication::translate("chronelle::Status", "Connecté depuis %1")
                     .arg(since.time().toString(QStringLiteral("HH:mm:ss")));
    } else if (figures.state == QLatin1String("dialling")) {
        lines << QCoreApplication::translate("chronelle::Status", "Connexion en cours");
    }
    // A budget of 0 is still shown; only a negative value, -1 by default, is left out.
    if (figures.dailyBudget >= 0)
        lines << QCoreApplication::translate("chronelle::Status", "Temps disponible par jour: %1")
                     .arg(FormatDuration(figures.dailyBudget));
    if (figures.periodEnd.isValid())
        lines << QCoreApplication::translate("chronelle::Status",
                                             "Prochaine réinitialisation le %1")
                     .arg(shownDate(figures.periodEnd));
    return lines.join(QLatin1Char('\n'));
}

QString colour(const StatusFigures& figures)
{
    // Only exceeded and warning change the colour; connected and normal are both green.
    const QString kind = statusClass(figures);
    if (kind == QLatin1String("exceeded"))
        return QStringLiteral("#FF0000");
    if (kind == QLatin1String("warning"))
        return QStringLiteral("#FFA500");
    return QStringLiteral("#00FF00");
}

} // namespace

QByteArray statusOutput(const StatusFigures& figures, StatusFormat format)
{
    switch (format) {
    case StatusFormat::Text:
        // Text is the one French line plus its line end.
        return statusLine(figures).toUtf8() + '\n';
    case StatusFormat::Json: {
        QJsonObject object{{QStringLiteral("text"), shortText(figures)},
                           {QStringLiteral("tooltip"), tooltip(figures)},
                           {QStringLiteral("class"), statusClass(figures)}};
        // The percentage is left out without an allowance, which would divide by zero. Integer
        // division truncates, and usage past the allowance goes over 100: 7199 of 7200 gives 99,
        // 10800 of 7200 gives 150.
        if (!figures.unlimited())
            object.insert(QStringLiteral("percentage"),
                          qint64(figures.used * 100 / figures.allowance));
        return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    }
    case StatusFormat::I3blocks:
        // i3blocks reads full text, short text and colour, one per line, in that order.
        return (statusLine(figures) + QLatin1Char('\n') + shortText(figures) + QLatin1Char('\n') +
                colour(figures) + QLatin1Char('\n'))
            .toUtf8();
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

int statusExitCode(const StatusFigures& figures, StatusFormat format)
{
    // Only i3blocks and only when exceeded gives 33; a warning, or the text and JSON formats,
    // always give 0.
    return format == StatusFormat::I3blocks && figures.exceeded() ? 33 : 0;
}

} // namespace chronelle
