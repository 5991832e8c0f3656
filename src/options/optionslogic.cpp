/*
 * Converts between what is stored (settings, connection records) and what the options dialog
 * shows, in both directions. List builders fill the combo boxes: numbered items, warning minutes,
 * languages and positions. Index helpers map stored values onto those lists and fall back to a
 * default or -1 when a value is not listed. placementFor places a window for a chosen position,
 * and savedSummaryText writes the message shown after a connection is saved. planFormOf fills the
 * plan form from a record, and readPlanForm reads it back, stopping at the first entry that fails
 * with its message.
 */
#include "options/optionslogic.h"

#include "core/connectionrecord.h"
#include "core/dialupops.h"
#include "core/duration.h"
#include "core/records.h"
#include "ui/shellutils.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace chronelle
{

// Zero-padded numbers counting up from `first`: numberedItems(3, 2, 1) gives "01", "02", "03"; a
// value wider than `width` is not cut.
QStringList numberedItems(int count, int width, int first)
{
    QStringList items;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items << QStringLiteral("%1").arg(first + i, width, 10, QLatin1Char('0'));
    return items;
}

qint64 roundedWhole(const QString& text)
{
    // If leadingNumber reads 2.5 the result is 2, and 3.5 gives 4; the clamp keeps the result
    // inside the 32-bit range so later int conversions cannot overflow.
    const double value = std::nearbyint(leadingNumber(text)); // half to even
    constexpr double top = std::numeric_limits<qint32>::max();
    constexpr double bottom = std::numeric_limits<qint32>::min();
    return qint64(std::clamp(value, bottom, top));
}

TimeEntries timeEntries(qint64 totalSeconds)
{
    // 999h59 (3599940 s) is the most the hour and minute boxes can show; larger totals are capped
    // there and negative ones become zero.
    constexpr qint64 largest = 999 * 3600 + 59 * 60;
    if (totalSeconds > largest)
        return {999, 59};
    if (totalSeconds < 0)
        return {0, 0};
    // Leftover seconds are dropped: 5430 s gives {1, 30}.
    return {int(totalSeconds / 3600), int((totalSeconds % 3600) / 60)};
}

QStringList warningItems()
{
    // Sixteen entries: 1 to 5 minutes, then 10 to 60 in steps of 5.
    QStringList items;
    for (int minutes = 1; minutes <= 5; ++minutes)
        items << QString::number(minutes);
    for (int minutes = 10; minutes <= 60; minutes += 5)
        items << QString::number(minutes);
    return items;
}

int warningIndex(qint64 seconds)
{
    // Seconds are cut to whole minutes before the lookup, so 420 s (7 minutes, not listed) falls
    // back to index 0, the 1-minute entry.
    const int index = int(warningItems().indexOf(QString::number(seconds / 60)));
    return std::max(index, 0);
}

OptionsValues loadOptionsValues(const SettingsStore& store)
{
    const Settings settings = loadSettings(store);
    OptionsValues values;
    // A stored warning of 0 seconds means the warning is off; the minutes box then still shows the
    // first entry (1).
    values.warning = settings.warningSeconds != 0;
    values.warningMinutes =
        warningItems().value(values.warning ? warningIndex(settings.warningSeconds) : 0).toInt();
    values.position = settings.position;
    values.autostart = settings.autostart;
    values.journal = settings.journal;
    const QString alerts = store.read(kAlertesSetting).trimmed();
    values.alerts = alerts.isEmpty() ? kDefaultAlerts : alerts;
    // Any stored unit other than 1000 is shown as 1024.
    values.units = readUnits(store.read(kUnitesSetting)) == 1000 ? 1000 : 1024;
    values.tracking = readTrackingSettings(store);
    values.language = shownLanguage(readLanguageSetting(store));
    return values;
}

QStringList languageCodes()
{
    // Same order as languageItems(), so one combo index selects both the code and its label.
    return {QStringLiteral("auto"), QStringLiteral("fr"), QStringLiteral("en")};
}

QStringList languageItems()
{
    // The languages' own names stay as they are written in every interface.
    return {QCoreApplication::translate("chronelle::Options", "Automatique"),
            QStringLiteral("Français"), // untranslated: a language's own name
            QStringLiteral("English")};
}

QString shownLanguage(const QString& stored)
{
    const QString code = stored.trimmed();
    // A blank or unknown stored code shows as "auto".
    return languageCodes().contains(code) ? code : QStringLiteral("auto");
}

QStringList positionItems()
{
    return {QCoreApplication::translate("chronelle::Options", "En haut à gauche"),
            QCoreApplication::translate("chronelle::Options", "En haut à droite"),
            QCoreApplication::translate("chronelle::Options", "En bas à gauche"),
            QCoreApplication::translate("chronelle::Options", "En bas à droite"),
            QCoreApplication::translate("chronelle::Options", "Centrer à l'écran"),
            QCoreApplication::translate("chronelle::Options", "Position actuelle")};
}

int positionIndex(const QString& stored)
{
    // The position is stored as number text; rounding and the range check against the six entries
    // give -1 for anything else, e.g. "7" or "abc".
    const qint64 index = roundedWhole(stored);
    return index >= 0 && index < positionItems().size() ? int(index) : -1;
}

Placement placementFor(int index, const QSizeF& screen, const QRectF& window)
{
    // Single precision, as the values have always been stored.
    const float sw = float(screen.width());
    const float sh = float(screen.height());
    const float w = float(window.width());
    const float h = float(window.height());
    // The second value is the vertical offset and the third the horizontal one, as the bottom-left
    // case shows. Centring a 200×100 window on a 1024×768 screen gives (334, 412). Index 5 keeps
    // the window where it is, and any other index returns a default Placement.
    switch (index) {
    case 0:
        return {true, 0, 0};
    case 1:
        return {true, 0, sw - w};
    case 2:
        return {true, sh - h, 0};
    case 3:
        return {true, sh - h, sw - w};
    case 4:
        return {true, (sh - h) / 2.0f, (sw - w) / 2.0f};
    case 5:
        return {true, float(window.top()), float(window.left())};
    default:
        return {};
    }
}

QString savedSummaryText(const SavedConnection& s)
{
    const QString total =
        s.unlimited ? QCoreApplication::translate("chronelle::Options", "Illimité")
                    : QCoreApplication::translate("chronelle::Options", "défini (%1h%2mn)")
                          .arg(s.hoursText, s.minutesText);
    // The duration shown is the remaining time, or the whole allowance when nothing remains; past
    // the allowance it becomes the "dépassé de" text. A total of 0 means unlimited.
    const QString left = FormatDuration(s.remaining == 0 ? s.total : s.remaining);
    // An unlimited allowance is never exceeded.
    const QString remaining =
        s.total != 0 && s.used > s.total
            ? QCoreApplication::translate("chronelle::Options", "dépassé de %1").arg(left)
            : left;
    return lines(
        {QCoreApplication::translate("chronelle::Options",
                                     "Les paramètres ont été enregistrés pour la connexion <%1>.")
             .arg(s.name),
         QString(), QCoreApplication::translate("chronelle::Options", "Récapitulatif:"),
         QCoreApplication::translate("chronelle::Options", "- connexion: %1").arg(s.name),
         QCoreApplication::translate("chronelle::Options", "- utilisateur: %1").arg(s.user),
         QCoreApplication::translate("chronelle::Options", "- mot de passe: %1")
             .arg(maskedPassword(s.password)),
         QCoreApplication::translate("chronelle::Options", "- temps total de connexion: %1")
             .arg(total),
         QCoreApplication::translate("chronelle::Options", "- temps utilisé de connexion: %1")
             .arg(FormatDuration(s.used)),
         QCoreApplication::translate("chronelle::Options", "- temps restant de connexion: %1")
             .arg(remaining),
         QCoreApplication::translate("chronelle::Options",
                                     "- réinitialisation: le %1 de chaque mois "
                                     "(prochaine réinitialisation le %2)")
             .arg(s.day, s.nextReset),
         QCoreApplication::translate("chronelle::Options", "- page de démarrage: %1").arg(s.page)});
}

PlanFormResult readPlanForm(const PlanForm& form, int unit, const QDate& today)
{
    PlanFormResult out;
    PlanChoices& c = out.choices;
    // Kinds 1 and 2 need a day count; an unreadable count is checked as 0, so periodDaysProblem
    // reports it.
    if (form.kind == 1 || form.kind == 2) {
        bool ok = false;
        const int days = form.days.trimmed().toInt(&ok);
        const QString problem = periodDaysProblem(ok ? days : 0);
        if (!problem.isEmpty()) {
            out.problem = problem;
            return out;
        }
        c.rule.kind = form.kind == 1 ? PeriodKind::Days : PeriodKind::Single;
        c.rule.days = days;
        // A blank start date means today.
        c.rule.start = form.start.trimmed().isEmpty() ? today : readDayFirst(form.start.trimmed());
        if (!c.rule.start.isValid()) {
            out.problem = QCoreApplication::translate(
                "chronelle::Options", "La date de début de période doit s'écrire jj/mm/aaaa.");
            return out;
        }
    }
    const std::optional<double> volume =
        form.volume.trimmed().isEmpty() ? std::optional<double>(0) : readAmount(form.volume);
    if (!volume) {
        out.problem = QCoreApplication::translate(
            "chronelle::Options", "Le volume total doit être un nombre (0 pour illimité).");
        return out;
    }
    // When a problem is returned, `choices` may already hold some of the values read so far;
    // callers must check `problem` first.
    c.volumeTotal = bytesOf(*volume, form.volumePower, unit);
    // Any count other than 1 is stored as 2.
    c.volumeCount = form.count == 1 ? 1 : 2;
    c.correct = form.correct;
    // The used time and volume are read only when the correction box is ticked; otherwise
    // usedSeconds and usedBytes keep their defaults.
    if (form.correct) {
        const std::optional<qint64> seconds = readTypedDuration(form.usedTime);
        if (!seconds) {
            out.problem = QCoreApplication::translate("chronelle::Options",
                                                      "Le temps utilisé doit s'écrire hh:mm:ss.");
            return out;
        }
        const std::optional<double> used = form.usedVolume.trimmed().isEmpty()
                                               ? std::optional<double>(0)
                                               : readAmount(form.usedVolume);
        if (!used) {
            out.problem = QCoreApplication::translate("chronelle::Options",
                                                      "Le volume utilisé doit être un nombre.");
            return out;
        }
        c.usedSeconds = *seconds;
        c.usedBytes = bytesOf(*used, form.volumePower, unit);
    }
    return out;
}

PlanForm planFormOf(const ConnectionRecord& record, int unit, Language language)
{
    PlanForm form;
    // Periods of any other kind show as kind 0, and a day count that is not positive shows as 30.
    form.kind = record.period.kind == PeriodKind::Days     ? 1
                : record.period.kind == PeriodKind::Single ? 2
                                                           : 0;
    form.days = record.period.days > 0 ? QString::number(record.period.days) : QStringLiteral("30");
    form.start = dayFirst(record.period.start);
    const qint64 giga = qint64(unit) * unit * unit;
    // Gigas only for an exact whole number of them: with unit 1024, 5 GiB shows as 5 at power 3,
    // while 1.5 GiB shows as 1536 at power 2.
    form.volumePower = record.volumeTotal >= giga && record.volumeTotal % giga == 0 ? 3 : 2;
    const double scale = form.volumePower == 3 ? double(giga) : double(unit) * unit;
    // Written with the language's decimal separator; readAmount() reads both.
    const QLatin1Char separator(language == Language::English ? '.' : ',');
    const auto amount = [scale, separator](qint64 bytes) {
        // Two decimals, then a trailing run of zeros and a bare point are removed: 1.50 becomes
        // "1.5" ("1,5" in French), and 100.00 becomes "100".
        return QString::number(double(bytes) / scale, 'f', 2)
            .remove(QRegularExpression(QStringLiteral("\\.?0+$")))
            .replace(QLatin1Char('.'), separator);
    };
    form.volume = amount(record.volumeTotal);
    form.count = record.volumeCount;
    const qint64 s = record.used;
    // Hours are padded to two digits but not capped, so 3725 s gives "01:02:05" and 360000 s gives
    // "100:00:00".
    form.usedTime = QStringLiteral("%1:%2:%3")
                        .arg(s / 3600, 2, 10, QLatin1Char('0'))
                        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                        .arg(s % 60, 2, 10, QLatin1Char('0'));
    // The used volume is the record's counted volume, written in the same power as the total.
    form.usedVolume = amount(record.countedVolume());
    return form;
}

} // namespace chronelle
