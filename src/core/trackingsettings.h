#pragma once
// The settings of the "Suivi" options page, group "parametres" of Chronelle.conf:
// their keys and defaults in one place. Each is "1" (on) or "0" (off); an absent
// or empty value reads as the default, any other number as on when not zero.

#include "core/services.h"

#include <QString>

namespace chronelle
{

inline const QString kSuiviAutomatique = QStringLiteral("suivi automatique");
inline const QString kNotifications = QStringLiteral("notifications");
inline const QString kRaccrocherALaLimite = QStringLiteral("raccrocher a la limite");
inline const QString kZoneDeNotification = QStringLiteral("zone de notification");

struct TrackingSettings {
    bool automaticCounting = false; // count lines opened outside the program
    bool notifications = true;      // desktop notifications
    bool hangUpAtLimit = false;     // hang up when the allowance is reached
    bool trayIcon = false;          // icon in the desktop's system tray
};

TrackingSettings readTrackingSettings(const SettingsStore& settings);
// Writes the four keys; false when one of them could not be written.
bool writeTrackingSettings(SettingsStore& settings, const TrackingSettings& values);

} // namespace chronelle
