#pragma once
// What the options dialog computes, apart from its window: list entries, the
// entries that show stored values, window placements and the save summary.

#include "core/language.h"
#include "core/plan.h"
#include "core/services.h"
#include "core/settings.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace chronelle
{

// `count` numbers from 0, each written with at least `width` digits.
QStringList numberedItems(int count, int width, int first = 0);

// A stored number as whole seconds: its leading number rounded half to even,
// kept within 32 bits.
qint64 roundedWhole(const QString& text);

// The hour and minute entries that show a stored total; beyond 999 h 59 mn
// (or below zero) the nearest end of each list.
struct TimeEntries {
    int hours = 0;
    int minutes = 0;
};
TimeEntries timeEntries(qint64 totalSeconds);

// The warning lead times offered, in minutes: 1 to 5, then 10 to 60 by 5.
QStringList warningItems();
// The entry showing a stored "avertissement": its whole minutes, else the first.
int warningIndex(qint64 seconds);

// The parameters and "Suivi" pages as the options dialog is given them and
// gives them back.
struct OptionsValues {
    bool warning = true;    // warn before the time allowance runs out
    int warningMinutes = 5; // how long before: one of warningItems()
    int position = 4;       // the counter window's place at start, in positionItems(); -1 none
    bool autostart = true;  // start with the desktop session
    bool journal = true;    // keep the connection journal
    QString alerts = kDefaultAlerts;           // the plans' alerts, percentages as typed
    int units = 1024;                          // 1024 (Ko, Mo, Go) or 1000 (kB, MB, GB)
    TrackingSettings tracking;                 // the "Suivi" page
    QString language = QStringLiteral("auto"); // "langue": "auto", "fr" or "en"
    bool operator==(const OptionsValues&) const = default;
};
// The stored values as the dialog shows them: a warning time not offered
// shows the first entry, as does a warning switched off.
OptionsValues loadOptionsValues(const SettingsStore& settings);

// The "langue" key, and its values offered in the order of the list.
inline const QString kLanguageSetting = QStringLiteral("langue");
QStringList languageCodes();
// The entries of the language list, in the interface's language.
QStringList languageItems();
// The stored choice as the list shows it: a value not offered is "auto".
QString shownLanguage(const QString& stored);

// The counter window positions offered, in the order of "affichage".
QStringList positionItems();
// The entry of a stored "affichage", -1 for none.
int positionIndex(const QString& stored);

// Where the counter window starts for a chosen position, in twips. `screen` is
// the screen size, `window` the counter window's current frame. Nothing is
// written when no position is chosen.
struct Placement {
    bool written = false;
    double top = 0;
    double left = 0;
};
Placement placementFor(int index, const QSizeF& screen, const QRectF& window);

// The summary shown once a connection's settings are saved.
struct SavedConnection {
    QString name;
    QString user;
    QString password;
    bool unlimited = true;
    QString hoursText;
    QString minutesText;
    qint64 used = 0;
    qint64 total = 0;
    qint64 remaining = 0;
    QString day;       // the reset day as listed, "01" to "31"
    QString nextReset; // as shownDate() writes it
    QString page;
};
QString savedSummaryText(const SavedConnection& saved);

// The plan dialog's entries as typed.
struct PlanForm {
    int kind = 0;         // 0 month, 1 every N days, 2 one-time pack
    QString days;         // N
    QString start;        // "dd/mm/yyyy"; empty: today
    QString volume;       // the volume allowance, 0 or empty = unlimited
    int volumePower = 2;  // 2: Mo (MB), 3: Go (GB)
    int count = 2;        // "volume compte"
    bool correct = false; // "Corriger la consommation"
    QString usedTime;     // "hh:mm:ss"
    QString usedVolume;   // in the volume's unit
};
struct PlanFormResult {
    PlanChoices choices;
    QString problem; // the message when an entry is refused, else ""
};
PlanFormResult readPlanForm(const PlanForm& form, int unit, const QDate& today);
// The entries that show a record's plan, amounts with the decimal separator
// of `language`.
PlanForm planFormOf(const ConnectionRecord& record, int unit,
                    Language language = interfaceLanguage());

} // namespace chronelle
