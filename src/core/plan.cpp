/*
 * Reads and writes a connection's plan settings as stored text: period rule, volume total and
 * count, alert percentages, alerts already told, extensions and units. From them it computes the
 * current period, the reset that is due, alerts, forecasts and the user's messages. Readers take
 * empty text as the default and report unreadable text through the optional `damaged` flag,
 * returning the default instead. planPeriod is at the centre: periodReset, reinitialisationForRule
 * and planLines build on it, and a monthly rule falls back to allowancePeriod and monthlyReset.
 * Products that may not fit 64 bits are computed in Wide, and byte sums stop at kLargest.
 */
#include "core/plan.h"

#include "core/connectionrecord.h"
#include "core/language.h"
#include "core/records.h"
#include "core/volume.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace chronelle
{

namespace
{

constexpr qint64 kLargest = std::numeric_limits<qint64>::max();

// Products of counts and percentages or days, which may not fit 64 bits.
__extension__ using Wide = __int128;

// A whole number made of digits only (surrounding spaces ignored); -1 otherwise.
qint64 plainNumber(const QString& text)
{
    // At most 18 digits keeps the value below 10^18, so it cannot overflow. "12a", "-3", "1 2" and
    // empty text give -1.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 18)
        return -1;
    qint64 value = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// The start of a "jours"/"unique" rule: its date, else the stored reset's date
// less one period (a stored date is a period's boundary), else today.
QDate anchorOf(const PeriodRule& rule, const QString& reinitialisation, const QDate& today)
{
    // Without a start date, a Days rule steps one period back from the stored next reset (Days 30
    // and stored 10 May give 10 April). A Single rule takes the stored date itself.
    if (rule.start.isValid())
        return rule.start;
    const QDate stored = readDayFirst(reinitialisation.left(10));
    if (stored.isValid())
        return rule.kind == PeriodKind::Single ? stored : stored.addDays(-rule.days);
    return today;
}

} // namespace

PeriodRule readPeriodRule(const QString& periode, const QString& debut, bool* damaged)
{
    PeriodRule rule;
    bool bad = false;
    const QString text = periode.trimmed().toLower();
    // Empty text or "mois" leaves the rule's defaults. "jours 30" gives Days 30, while "jours 0",
    // "unique 500" or "semaine" mark damage and keep the defaults. Matching ignores case, through
    // toLower.
    if (!text.isEmpty() && text != QLatin1String("mois")) {
        static const QRegularExpression shape(QStringLiteral("^(jours|unique)\\s+(\\d{1,3})$"));
        const QRegularExpressionMatch m = shape.match(text);
        const int days = m.hasMatch() ? m.captured(2).toInt() : 0;
        if (days >= 1 && days <= kMaxPeriodDays) {
            rule.kind =
                m.captured(1) == QLatin1String("jours") ? PeriodKind::Days : PeriodKind::Single;
            rule.days = days;
        } else {
            bad = true;
        }
    }
    if (!debut.trimmed().isEmpty()) {
        // Only the first ten characters are read, as a day-first date; an unreadable one leaves
        // start invalid and marks damage.
        rule.start = readDayFirst(debut.trimmed().left(10));
        bad = bad || !rule.start.isValid();
    }
    // The flag is written in every case, false included.
    if (damaged)
        *damaged = bad;
    return rule;
}

QString periodeText(const PeriodRule& rule)
{
    switch (rule.kind) {
    case PeriodKind::Days:
        return QStringLiteral("jours %1").arg(rule.days);
    case PeriodKind::Single:
        return QStringLiteral("unique %1").arg(rule.days);
    // Month, and any kind not listed, is written as "mois"; the start date is not part of this
    // text.
    case PeriodKind::Month:
        break;
    }
    return QStringLiteral("mois");
}

QString periodDaysProblem(int days)
{
    if (days >= 1 && days <= kMaxPeriodDays)
        return QString();
    return QCoreApplication::translate(
               "chronelle::Plan", "La durée de la période doit être comprise entre 1 et %1 jours.")
        .arg(kMaxPeriodDays);
}

PlanPeriod planPeriod(const PeriodRule& rule, const QString& reinitialisation, const QDate& today)
{
    PlanPeriod out;
    // A monthly rule, or a day count below 1, uses the month-based period; its next reset is the
    // day after it ends.
    if (rule.kind == PeriodKind::Month || rule.days < 1) {
        out.period = allowancePeriod(reinitialisation, today);
        out.nextReset = out.period.last.addDays(1);
        return out;
    }
    const QDate start = anchorOf(rule, reinitialisation, today);
    const int n = rule.days;
    // Before the start, the period shown is the first one ahead and the next reset is its start.
    if (today < start) {
        out.notBegun = true;
        out.period = {start, start.addDays(n - 1)};
        out.nextReset = start;
        return out;
    }
    // A single pack never repeats; packOver turns true once today is past its last day.
    if (rule.kind == PeriodKind::Single) {
        out.period = {start, start.addDays(n - 1)};
        out.nextReset = start.addDays(n);
        out.packOver = today > out.period.last;
        return out;
    }
    // Whole periods since the start. E.g. start 1 January, n 30, today 15 March (73 days): 73 / 30
    // = 2, so 2 March to 31 March, next reset 1 April.
    const qint64 periods = start.daysTo(today) / n;
    const QDate first = start.addDays(periods * n);
    out.period = {first, first.addDays(n - 1)};
    out.nextReset = first.addDays(n);
    return out;
}

MonthlyReset periodReset(const PeriodRule& rule, const QString& reinitialisation,
                         const QDate& today)
{
    if (rule.kind == PeriodKind::Month || rule.days < 1)
        return monthlyReset(reinitialisation, today);
    MonthlyReset out;
    const int day = resetDay(reinitialisation);
    const QDate stored = readDayFirst(reinitialisation.left(10));
    const PlanPeriod plan = planPeriod(rule, reinitialisation, today);
    // Unreadable means no date could be read although text stands before the '['.
    const bool unreadable =
        !stored.isValid() && !reinitialisation.section(QLatin1Char('['), 0, 0).trimmed().isEmpty();
    // A date no reset could have stored on a right clock: beyond a month and a
    // day (what the month's rule allows), beyond one period and a day, and
    // beyond the start of a period not begun.
    const QDate latest =
        std::max({today.addMonths(1).addDays(1), today.addDays(rule.days + 1), plan.nextReset});
    // A stored date that is unreadable or too far ahead is rewritten to the computed next reset,
    // with due left false.
    if (unreadable || (stored.isValid() && stored > latest)) {
        out.corrected = true;
        out.nextValue = resetValue(plan.nextReset, day);
        return out;
    }
    // The current period's reset is made once its next date is stored; any
    // other date (an earlier period, a month's date left from before) resets.
    // A pack whose end is stored is over and not renewed.
    if (!stored.isValid() || stored == plan.nextReset)
        return out;
    out.due = true;
    out.nextValue = resetValue(plan.nextReset, day);
    return out;
}

QString reinitialisationForRule(const PeriodRule& rule, int day, const QDate& today)
{
    // A monthly rule stores its upcoming reset date.
    if (rule.kind == PeriodKind::Month || rule.days < 1)
        return resetValue(upcomingResetDate(day, today), day);
    const QDate start = rule.start.isValid() ? rule.start : today;
    // A start today or later, or any single pack, stores the start itself. Only a Days rule with a
    // past start reaches planPeriod, with an empty value so the rule's own start anchors it.
    if (start >= today || rule.kind == PeriodKind::Single)
        return resetValue(start, day);
    return resetValue(planPeriod(rule, QString(), today).period.first, day);
}

qint64 countedBytes(qint64 received, qint64 sent, int count)
{
    // Negatives count as 0. A count of 1 counts received bytes only, and otherwise both are added,
    // stopping at kLargest.
    const qint64 r = std::max<qint64>(0, received);
    if (count == 1)
        return r;
    const qint64 s = std::max<qint64>(0, sent);
    return s > kLargest - r ? kLargest : r + s;
}

int readVolumeCount(const QString& text, bool* damaged)
{
    const QString t = text.trimmed();
    // "1" gives 1 and anything else gives 2. Only empty text, "1" and "2" are free of damage.
    const bool good = t.isEmpty() || t == QLatin1String("1") || t == QLatin1String("2");
    if (damaged)
        *damaged = !good;
    return t == QLatin1String("1") ? 1 : 2;
}

qint64 readVolumeTotal(const QString& text, bool* damaged)
{
    const QString t = text.trimmed();
    // Empty text gives 0 without damage; text that is not digits gives 0 with damage.
    const qint64 value = t.isEmpty() ? 0 : plainNumber(t);
    if (damaged)
        *damaged = value < 0;
    return std::max<qint64>(0, value);
}

QList<int> readAlertPercentages(const QString& text, bool* damaged)
{
    if (damaged)
        *damaged = false;
    QList<int> out;
    const QString t = text.trimmed();
    // The recursive call passes no flag, so empty text gives the defaults with damage still false.
    if (t.isEmpty())
        return readAlertPercentages(kDefaultAlerts);
    static const QRegularExpression separators(QStringLiteral("[,;%\\s]+"));
    // Commas, semicolons, percent signs and spaces separate values: "80%, 50; 80" gives [50, 80].
    // One value outside 1..100 replaces the whole list with the defaults.
    for (const QString& part : t.split(separators, Qt::SkipEmptyParts)) {
        const qint64 value = plainNumber(part);
        if (value < 1 || value > 100) {
            if (damaged)
                *damaged = true;
            return readAlertPercentages(kDefaultAlerts);
        }
        if (!out.contains(int(value)))
            out.append(int(value));
    }
    std::sort(out.begin(), out.end());
    return out;
}

QString alertPercentagesText(const QList<int>& percentages)
{
    QStringList parts;
    for (int p : percentages)
        parts << QString::number(p);
    return parts.join(QLatin1Char(','));
}

ToldAlerts readToldAlerts(const QString& text)
{
    ToldAlerts out;
    // Items are "t" or "v" plus a percentage, or "tp"/"vp" for a forecast told. Others are
    // skipped, and duplicates are dropped. E.g. "v90,t50,tp,x3" gives time [50], volume [90] and
    // timeForecast.
    for (const QString& raw : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString part = raw.trimmed();
        if (part.size() < 2 || (part[0] != QLatin1Char('t') && part[0] != QLatin1Char('v')))
            continue;
        const Allowance allowance =
            part[0] == QLatin1Char('t') ? Allowance::Time : Allowance::Volume;
        if (part.mid(1) == QLatin1String("p")) {
            (allowance == Allowance::Time ? out.timeForecast : out.volumeForecast) = true;
            continue;
        }
        const qint64 value = plainNumber(part.mid(1));
        if (value >= 1 && value <= 100 && !out.of(allowance).contains(int(value)))
            out.of(allowance).append(int(value));
    }
    std::sort(out.time.begin(), out.time.end());
    std::sort(out.volume.begin(), out.volume.end());
    return out;
}

QString toldAlertsText(const ToldAlerts& told)
{
    QStringList parts;
    for (int p : told.time)
        parts << QStringLiteral("t%1").arg(p);
    for (int p : told.volume)
        parts << QStringLiteral("v%1").arg(p);
    if (told.timeForecast)
        parts << QStringLiteral("tp");
    if (told.volumeForecast)
        parts << QStringLiteral("vp");
    return parts.join(QLatin1Char(','));
}

QList<int> dueAlerts(const QList<int>& percentages, qint64 used, qint64 total,
                     const QList<int>& told)
{
    QList<int> out;
    if (total <= 0)
        return out;
    for (int p : percentages) {
        // Compared as used × 100 ≥ total × p in 128 bits. E.g. total 3600, used 2880, p 80: 288000
        // ≥ 288000, so 80 is due.
        if (!told.contains(p) && Wide(used) * 100 >= Wide(total) * p)
            out.append(p);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<qint64> nextAlertAt(const QList<int>& percentages, qint64 total,
                                  const QList<int>& told)
{
    if (total <= 0)
        return std::nullopt;
    std::optional<qint64> next;
    for (int p : percentages) {
        if (told.contains(p))
            continue;
        // Rounded up, so the alert is never early: total 999 and p 33 give (32967 + 99) / 100 =
        // 330. No untold percentage gives nullopt.
        const qint64 at = qint64((Wide(total) * p + 99) / 100);
        if (!next || at < *next)
            next = at;
    }
    return next;
}

QString percentAlertNotice(const QString& connection, Allowance allowance, int percent, int unit)
{
    Q_UNUSED(unit)
    const bool time = allowance == Allowance::Time;
    // At 100 % or more the text names no number.
    if (percent >= 100)
        return (time ? QCoreApplication::translate("chronelle::Plan",
                                                   "%1 : 100 % du temps total est utilisé.")
                     : QCoreApplication::translate("chronelle::Plan",
                                                   "%1 : 100 % du volume total est utilisé."))
            .arg(connection);
    return (time ? QCoreApplication::translate("chronelle::Plan",
                                               "%1 : %2 % du temps total est utilisé.")
                 : QCoreApplication::translate("chronelle::Plan",
                                               "%1 : %2 % du volume total est utilisé."))
        .arg(connection, QString::number(percent));
}

std::optional<QDate> forecastExhaustion(qint64 total, qint64 used, const Period& period,
                                        const QDate& today)
{
    if (total <= 0 || used <= 0 || used >= total || !period.contains(today))
        return std::nullopt;
    const qint64 elapsed = period.first.daysTo(today) + 1;
    // At least two days, today included, must have passed before a pace is trusted.
    if (elapsed < 2)
        return std::nullopt;
    // Used after k days at this pace: used * k / elapsed; the first k at which
    // it reaches the total.
    const Wide k = (Wide(total) * elapsed + used - 1) / used;
    if (k > period.days())
        return std::nullopt;
    return period.first.addDays(qint64(k) - 1);
}

bool forecastWorthTelling(const QDate& day, const Period& period)
{
    // Told only when more than three days separate the forecast day from the period's last day.
    return day.isValid() && day.daysTo(period.last) > 3;
}

QString forecastText(Allowance allowance, const QDate& day)
{
    return (allowance == Allowance::Time
                ? QCoreApplication::translate("chronelle::Plan",
                                              "À ce rythme, le forfait sera épuisé le %1")
                : QCoreApplication::translate(
                      "chronelle::Plan", "À ce rythme, le volume du forfait sera épuisé le %1"))
        .arg(shownDate(day));
}

qint64 extensionBytes(int unit)
{
    // 100 of the unit's megabytes: unit 1024 gives 104857600 bytes.
    return 100LL * unit * unit;
}

QString extensionLabel(Allowance allowance)
{
    return allowance == Allowance::Time
               ? QCoreApplication::translate("chronelle::Plan", "Prolonger de 15 minutes")
               : QCoreApplication::translate("chronelle::Plan", "Prolonger de 100 Mo");
}

Extensions readExtensions(const QString& text)
{
    Extensions out;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Unknown words are ignored, and either word may repeat.
        if (part.trimmed() == QLatin1String("temps"))
            out.time = true;
        else if (part.trimmed() == QLatin1String("volume"))
            out.volume = true;
    }
    return out;
}

QString extensionsText(const Extensions& extensions)
{
    QStringList parts;
    if (extensions.time)
        parts << QStringLiteral("temps");
    if (extensions.volume)
        parts << QStringLiteral("volume");
    return parts.join(QLatin1Char(','));
}

int readUnits(const QString& text, bool* damaged)
{
    const QString t = text.trimmed();
    // "1000" gives 1000 and anything else gives 1024. Only empty text, "1000" and "1024" are free
    // of damage.
    if (damaged)
        *damaged = !t.isEmpty() && t != QLatin1String("1000") && t != QLatin1String("1024");
    return t == QLatin1String("1000") ? 1000 : 1024;
}

QString formatVolumeIn(qint64 bytes, int unit)
{
    // Unit 1024, and sizes below 1000 bytes, are left to formatVolume.
    if (unit != 1000)
        return formatVolume(bytes);
    const qint64 n = bytes < 0 ? 0 : bytes;
    if (n < 1000)
        return formatVolume(n);
    static const char* const units[] = {"kB", "MB", "GB"};
    double value = double(n);
    int index = -1;
    qint64 tenths = 0;
    // Divide by 1000 until the rounded tenths drop below 10000 or gigabytes are reached. E.g.
    // 1234567 bytes give tenths 12346, then 12, shown in MB.
    do {
        value /= 1000.0;
        ++index;
        tenths = qint64(std::floor(value * 10.0 + 0.5));
    } while (tenths >= 10000 && index < 2);
    return shownTenths(tenths) + QLatin1Char(' ') + QLatin1String(units[index]);
}

qint64 bytesOf(double amount, int power, int unit)
{
    // Zero, negatives and NaN all give 0. Results from 9.2e18 up stop at kLargest, just below
    // 2^63.
    if (!(amount > 0))
        return 0;
    const double bytes = std::round(amount * std::pow(double(unit), power));
    return bytes >= 9.2e18 ? kLargest : qint64(bytes);
}

QString unitName(int power, int unit)
{
    // Power 3 or more names gigabytes, less names megabytes; only the 1024 names are translated.
    if (unit == 1000)
        return power >= 3 ? QStringLiteral("GB") : QStringLiteral("MB");
    return power >= 3 ? QCoreApplication::translate("chronelle::Volume", "Go")
                      : QCoreApplication::translate("chronelle::Volume", "Mo");
}

QString periodNotBegunText(const QDate& start)
{
    return QCoreApplication::translate("chronelle::Plan", "La période commence le %1.")
        .arg(shownDate(start));
}

QString packOverText(const QDate& lastDay)
{
    return QCoreApplication::translate("chronelle::Plan",
                                       "Le forfait est terminé depuis le %1 : définissez un "
                                       "nouveau forfait dans les options.")
        .arg(shownDate(lastDay.addDays(1)));
}

QString packOverDialMessage(const QString& connection)
{
    return QCoreApplication::translate("chronelle::Plan",
                                       "Le forfait de la connexion %1 est terminé : la connexion "
                                       "reste possible, mais elle n'est plus comptée dans un "
                                       "forfait.")
        .arg(connection);
}

QString damagedValueMessage(const QString& connection, const QString& key)
{
    return QCoreApplication::translate("chronelle::Plan",
                                       "La valeur « %1 » de la connexion %2 est illisible : la "
                                       "valeur par défaut est utilisée.")
        .arg(key, connection);
}

QString remainingVolumeText(qint64 remaining, int unit)
{
    if (remaining < 0)
        return QCoreApplication::translate("chronelle::Plan", "Volume dépassé de %1")
            .arg(formatVolumeIn(-remaining, unit));
    return QCoreApplication::translate("chronelle::Plan", "Volume restant : %1")
        .arg(formatVolumeIn(remaining, unit));
}

QString volumeLimitNotice(const QString& connection, bool hungUp)
{
    return (hungUp ? QCoreApplication::translate("chronelle::Plan",
                                                 "La connexion %1 a été coupée : le volume total "
                                                 "est atteint.")
                   : QCoreApplication::translate("chronelle::Plan",
                                                 "La connexion %1 a atteint son volume total."))
        .arg(connection);
}

QString volumeCutSoonNotice(const QString& connection, qint64 bytesLeft, int unit)
{
    return QCoreApplication::translate("chronelle::Plan",
                                       "La connexion %1 sera coupée dans %2 : le volume total est "
                                       "presque atteint.")
        .arg(connection, formatVolumeIn(std::max<qint64>(0, bytesLeft), unit));
}

bool volumeCutDue(qint64 counted, qint64 limit)
{
    return limit > 0 && counted >= limit;
}

qint64 volumeNoticeAt(qint64 total, qint64 limit)
{
    // The notice comes 5 % of the total before the limit: total and limit 2000000000 give
    // 1900000000. It is never below 0.
    return std::max<qint64>(0, limit - total / 20);
}

int nextVolumeReadMs(qint64 counted, qint64 limit, double bytesPerSecond)
{
    if (limit <= 0 || counted >= limit || !(bytesPerSecond > 0))
        return kVolumeReadMs;
    // The time to the limit at the present rate, plus 100 ms, kept between 1 s and kVolumeReadMs.
    // E.g. 500000 bytes left at 1000000 B/s gives 600 ms, raised to 1000.
    const double ms = double(limit - counted) / bytesPerSecond * 1000.0 + 100;
    return int(std::clamp(ms, 1000.0, double(kVolumeReadMs)));
}

QStringList planLines(const ConnectionRecord& record, qint64 counted, const QDate& today, int unit)
{
    QStringList lines;
    const PlanPeriod plan = planPeriod(record.period, record.resetText(), today);
    if (record.volumeLimited())
        lines << remainingVolumeText(record.volumeTotal - counted, unit);
    // A period not begun or a pack that is over gets no forecast. The time forecast uses the
    // record's used seconds, the volume forecast the counted bytes.
    if (plan.notBegun || plan.packOver)
        return lines;
    if (const auto day = forecastExhaustion(record.total, record.used, plan.period, today))
        lines << forecastText(Allowance::Time, *day);
    if (const auto day = forecastExhaustion(record.volumeTotal, counted, plan.period, today))
        lines << forecastText(Allowance::Volume, *day);
    return lines;
}

std::optional<double> readAmount(const QString& text)
{
    QString t = text.trimmed();
    // A comma is accepted as the decimal point. Up to 12 digits and 6 decimals are allowed, so
    // "12," reads as 12, while "-1" and "1e3" are refused.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression shape(QStringLiteral("^\\d{1,12}(\\.\\d{0,6})?$"));
    if (!shape.match(t).hasMatch())
        return std::nullopt;
    return t.toDouble();
}

std::optional<qint64> readTypedDuration(const QString& text)
{
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{1,6})(?::([0-5]?\\d))?(?::([0-5]?\\d))?$"));
    const QRegularExpressionMatch m = shape.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // Hours, or h:m, or h:m:s, with minutes and seconds up to 59; a part not given counts 0. E.g.
    // "1:30" gives 5400.
    return m.captured(1).toLongLong() * 3600 + m.captured(2).toLongLong() * 60 +
           m.captured(3).toLongLong();
}

void applyPlanChoices(ConnectionRecord& record, const PlanChoices& choices, const QDate& today)
{
    // The reset is computed again only when the rule changes, so editing the volume alone keeps
    // the stored date.
    if (choices.rule != record.period) {
        record.period = choices.rule;
        const QString next = reinitialisationForRule(choices.rule, record.resetDay, today);
        record.nextReset = readDayFirst(next.left(10));
        record.resetUnreadable = false;
    }
    record.volumeTotal = std::max<qint64>(0, choices.volumeTotal);
    record.volumeCount = choices.volumeCount == 1 ? 1 : 2;
    if (choices.correct) {
        record.used = std::max<qint64>(0, choices.usedSeconds);
        record.setTotal(record.total);
        record.received = std::max<qint64>(0, choices.usedBytes);
        // The corrected volume goes entirely into received, so either volume count counts it in
        // full.
        record.sent = 0;
    }
}

QString correctionText(const QString& connection, const QDateTime& when, qint64 secondsBefore,
                       qint64 secondsAfter, qint64 bytesBefore, qint64 bytesAfter)
{
    // untranslated: a line of the corrections file
    return QStringLiteral("correction du %1 %2 : temps %3 -> %4 s, volume %5 -> %6 octets : %7")
        .arg(when.date().toString(Qt::ISODate), when.time().toString(QStringLiteral("HH:mm:ss")))
        .arg(secondsBefore)
        .arg(secondsAfter)
        .arg(bytesBefore)
        .arg(bytesAfter)
        .arg(connection);
}

} // namespace chronelle
