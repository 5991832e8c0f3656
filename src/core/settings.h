#pragma once
// The program parameters of Chronelle.conf as one typed structure. Every key
// and every default lives in settings.cpp; an absent or empty value reads as
// its default wherever it is read.

#include "core/services.h"

#include <QString>

namespace chronelle
{

struct Settings {
    QString firstUseDate;        // "dd/mm/yyyy" of the first start; "" before it
    QString programFolder;       // the data folder, as written at the first start
    double top = 0;              // counter window's top edge, twips
    double left = 0;             // counter window's left edge, twips
    int position = 4;            // the chosen window position (0-5), -1 when unreadable
    bool autostart = true;       // start with the desktop session
    qint64 warningSeconds = 300; // warning lead time; 0 = switched off
    bool journal = true;         // keep the connection journal
};

Settings loadSettings(const SettingsStore& store);

// Keys and values as the store takes them, in their order.
using SettingValues = QList<QPair<QString, QString>>;

// The eight values of a first start, in their order, in one write. False when
// they could not be written (then none was).
bool writeFirstStartSettings(SettingsStore& store, const Settings& settings);

// What the options dialog's parameters page saves; the window position only
// when `withPlace`. Written in one go: false when they could not be (then
// none was).
SettingValues parameterValues(const Settings& settings, bool withPlace);
bool writeParameters(SettingsStore& store, const Settings& settings, bool withPlace);

// "haut" and "gauche" as stored: a single-precision number in the user's
// notation, without digit grouping (3697.5 gives "3697,5" with a decimal comma).
QString singleText(double value);

// The settings of the "Suivi" options page, each "1" (on) or "0" (off); an
// absent or empty value reads as the default, any other number as on when not
// zero.
struct TrackingSettings {
    bool automaticCounting = false; // count lines opened outside the program
    bool notifications = true;      // desktop notifications
    bool hangUpAtLimit = false;     // hang up when the allowance is reached
    bool trayIcon = false;          // icon in the desktop's system tray
    bool operator==(const TrackingSettings&) const = default;
};

TrackingSettings readTrackingSettings(const SettingsStore& settings);
// Whether `key` is one of those four (SettingsStore::changed tells the key).
bool isTrackingKey(const QString& key);
// The four keys; written in one go, false when they could not be (then none
// was).
SettingValues trackingValues(const TrackingSettings& values);
bool writeTrackingSettings(SettingsStore& settings, const TrackingSettings& values);

// "langue": the interface's language, "auto" (the default, the locale's), "fr"
// or "en"; read at start.
QString readLanguageSetting(const SettingsStore& settings);

} // namespace chronelle
