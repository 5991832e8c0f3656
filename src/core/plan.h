#pragma once
// Plans as providers sell them: the kind of period an allowance runs over
// (calendar months, every N days, a one-time pack), the volume allowance, the
// warnings at percentages, the forecast of the day an allowance runs out and
// the units of volumes. Pure functions on values, dates and texts.

#include "core/periods.h"
#include "core/records.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace chronelle
{

struct ConnectionRecord;

// Keys of a connection record in config.ini. Each is written only once it
// differs from its default, so a record that never used them keeps its lines.
// untranslated-begin: keys of config.ini
inline const QString kPeriode = QStringLiteral("periode");
inline const QString kDebutDePeriode = QStringLiteral("debut de periode");
inline const QString kVolumeTotal = QStringLiteral("volume total");
inline const QString kVolumeCompte = QStringLiteral("volume compte");
// The warnings told in the current period ("t80,t100,v80"; "tp"/"vp": the forecast).
inline const QString kAlertesDonnees = QStringLiteral("alertes donnees");
// The extensions taken in the current period ("temps", "volume", "temps,volume").
inline const QString kProlongation = QStringLiteral("prolongation");
// untranslated-end

// Parameters (Chronelle.conf, group "parametres").
inline const QString kAlertesSetting = QStringLiteral("alertes");
inline const QString kUnitesSetting = QStringLiteral("unites");
inline const QString kDefaultAlerts = QStringLiteral("80,100");

enum class PeriodKind { Month, Days, Single };

inline constexpr int kMaxPeriodDays = 366;

// "periode" and "debut de periode" as values.
struct PeriodRule {
    PeriodKind kind = PeriodKind::Month;
    int days = 0; // N of "jours N" and "unique N"
    QDate start;  // "debut de periode"; invalid when absent
    bool operator==(const PeriodRule&) const = default;
};

// "" or "mois" is the calendar month; "jours N" and "unique N" with 1 <= N <=
// 366. Anything else reads as the month and sets `damaged`; so does a start
// date that does not read (the kind is kept, counted from the stored reset).
PeriodRule readPeriodRule(const QString& periode, const QString& debut, bool* damaged = nullptr);
// "mois", "jours 30", "unique 7".
QString periodeText(const PeriodRule& rule);
// The options dialog's check of N: "" when it is right, else the French message.
QString periodDaysProblem(int days);

// Where `today` stands in a record's plan.
struct PlanPeriod {
    Period period;         // the current period (a pack: its days)
    QDate nextReset;       // the day the next period begins (a pack: the day after it)
    bool notBegun = false; // the start date is after today: `period` is the first one
    bool packOver = false; // a one-time pack whose days are past
};
// `reinitialisation` anchors "jours"/"unique" without a start date (its date is
// a period's first day); the month kind reads it as it always did.
PlanPeriod planPeriod(const PeriodRule& rule, const QString& reinitialisation, const QDate& today);

// The reset at a connection, for every kind: the month's rule unchanged; for
// the others due unless the stored date is the current period's next reset
// (missed periods skip to the period holding today; a pack whose end is stored
// is not renewed), and a stored date that no reset could have written (beyond a
// month, or a period, and a day from today) or that does not read is replaced
// without resetting. The day in brackets is kept.
MonthlyReset periodReset(const PeriodRule& rule, const QString& reinitialisation,
                         const QDate& today);
// The "reinitialisation" a record gets when the user sets a new rule on
// `today`: the rule's next reset, the bracket day `day` kept. A start date today
// or past gives the start itself, so that the new period begins from zero at
// the next connection.
QString reinitialisationForRule(const PeriodRule& rule, int day, const QDate& today);

// What counts against a volume allowance: received and sent (`count` 2) or
// received only (1), never beyond the largest count.
qint64 countedBytes(qint64 received, qint64 sent, int count);
// "volume compte": 1 or 2; anything else reads 2 and sets `damaged` (absent: 2).
int readVolumeCount(const QString& text, bool* damaged = nullptr);
// "volume total": bytes, 0 = unlimited; a value that does not read is 0 and
// sets `damaged` (absent: 0).
qint64 readVolumeTotal(const QString& text, bool* damaged = nullptr);

// "alertes": percentages from 1 to 100, separated by commas, spaces or
// semicolons, kept sorted and once; "" reads the default; a list with anything
// else reads the default and sets `damaged`.
QList<int> readAlertPercentages(const QString& text, bool* damaged = nullptr);
QString alertPercentagesText(const QList<int>& percentages);

enum class Allowance { Time, Volume };

// The warnings told in the current period, kept in the record.
struct ToldAlerts {
    QList<int> time;
    QList<int> volume;
    bool timeForecast = false;
    bool volumeForecast = false;
    bool empty() const
    {
        return time.isEmpty() && volume.isEmpty() && !timeForecast && !volumeForecast;
    }
    QList<int>& of(Allowance allowance) { return allowance == Allowance::Time ? time : volume; }
    const QList<int>& of(Allowance allowance) const
    {
        return allowance == Allowance::Time ? time : volume;
    }
    bool operator==(const ToldAlerts&) const = default;
};
// Parts that do not read are left out.
ToldAlerts readToldAlerts(const QString& text);
QString toldAlertsText(const ToldAlerts& told);

// The percentages reached by `used` of `total` (> 0) that are not in `told`,
// ascending; none for an unlimited allowance.
QList<int> dueAlerts(const QList<int>& percentages, qint64 used, qint64 total,
                     const QList<int>& told);
// The used amount at which the next percentage not told is reached, if any.
std::optional<qint64> nextAlertAt(const QList<int>& percentages, qint64 total,
                                  const QList<int>& told);
// The notification's text.
QString percentAlertNotice(const QString& connection, Allowance allowance, int percent,
                           int unit = 1024);
inline const QString kPercentAlertSummary =
    QString::fromUtf8(QT_TRANSLATE_NOOP("chronelle::Notifications", "Forfait"));

// The day an allowance runs out at the pace of the period so far (used ÷ days
// elapsed, today counted). None before the period's second day, when unlimited,
// when nothing is used, when it is used up already, and when the day falls after
// the period's last day.
std::optional<QDate> forecastExhaustion(qint64 total, qint64 used, const Period& period,
                                        const QDate& today);
// Worth a notification: more than 3 days before the period's last day.
bool forecastWorthTelling(const QDate& day, const Period& period);
// "À ce rythme, le forfait sera épuisé le 23/05/2026" and the volume's.
QString forecastText(Allowance allowance, const QDate& day);

// The extension offered a minute (or 5 % of the volume) before the cut.
inline constexpr qint64 kExtensionSeconds = 15 * 60;
qint64 extensionBytes(int unit);
QString extensionLabel(Allowance allowance);
// The extensions taken: "temps", "volume", both separated by a comma.
struct Extensions {
    bool time = false;
    bool volume = false;
    bool operator==(const Extensions&) const = default;
};
Extensions readExtensions(const QString& text);
QString extensionsText(const Extensions& extensions);

// "unites": 1024 (Ko, Mo, Go; the default) or 1000 (kB, MB, GB); anything else
// reads 1024 and sets `damaged` ("" reads 1024 quietly).
int readUnits(const QString& text, bool* damaged = nullptr);
// A byte count with unit 1024 (as formatVolume) or 1000: "1,5 kB", "12,3 MB".
QString formatVolumeIn(qint64 bytes, int unit);
// Bytes of `amount` megabytes (power 2) or gigabytes (power 3) of `unit`,
// rounded, never beyond the largest count; negative amounts give 0.
qint64 bytesOf(double amount, int power, int unit);
// "Mo"/"Go" or "MB"/"GB".
QString unitName(int power, int unit);

// The plan's messages.
QString periodNotBegunText(const QDate& start);
QString packOverText(const QDate& lastDay);
QString packOverDialMessage(const QString& connection);
QString damagedValueMessage(const QString& connection, const QString& key);
QString remainingVolumeText(qint64 remaining, int unit);
inline const QString kVolumeLimitSummary =
    QString::fromUtf8(QT_TRANSLATE_NOOP("chronelle::Notifications", "Volume total atteint"));
// The volume allowance is reached; `hungUp`: the line is cut for it.
QString volumeLimitNotice(const QString& connection, bool hungUp);
// The cut comes in `bytesLeft` (5 % of the allowance or less).
QString volumeCutSoonNotice(const QString& connection, qint64 bytesLeft, int unit);
// Hang-up at the limit: whether the line must be cut now, and when the
// notice before the cut is due (5 % of the allowance before it).
bool volumeCutDue(qint64 counted, qint64 limit);
qint64 volumeNoticeAt(qint64 total, qint64 limit);
// How long until the next reading of the line's counters while a volume
// allowance is set: `kVolumeReadMs`, less when the limit is to be reached
// sooner at `bytesPerSecond`, never under a second.
inline constexpr int kVolumeReadMs = 5000;
int nextVolumeReadMs(qint64 counted, qint64 limit, double bytesPerSecond);

// What the summary, the tray and the statistics tell of a record's plan on
// `today`, one line each: where the period stands when it is not the month's
// (not begun, pack over), the remaining volume when a volume allowance is
// set, and the forecasts that fall in the period. `counted`: the volume
// counted so far (the running connection's included).
QStringList planLines(const ConnectionRecord& record, qint64 counted, const QDate& today, int unit);

// What the plan dialog returns for a connection.
struct PlanChoices {
    PeriodRule rule;
    qint64 volumeTotal = 0; // bytes, 0 = unlimited
    int volumeCount = 2;
    // "Corriger la consommation": the time and volume used in the period, as
    // the operator counts them.
    bool correct = false;
    qint64 usedSeconds = 0;
    qint64 usedBytes = 0;
};
// An amount typed by the user ("2", "2,5", "0.5"); none when it does not read
// or is negative.
std::optional<double> readAmount(const QString& text);
// A duration typed as "hh:mm:ss", "hh:mm" or whole hours; none when it does not read.
std::optional<qint64> readTypedDuration(const QString& text);
// The choices put in the record on `today`: a new rule gets its next reset
// ("reinitialisation"); the correction sets the used time (the remaining
// time follows) and the period's volume (all of it as received).
void applyPlanChoices(ConnectionRecord& record, const PlanChoices& choices, const QDate& today);
// The volume file's line of a correction (without its ";").
QString correctionText(const QString& connection, const QDateTime& when, qint64 secondsBefore,
                       qint64 secondsAfter, qint64 bytesBefore, qint64 bytesAfter);

} // namespace chronelle
