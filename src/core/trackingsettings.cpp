/*
 * Reads and writes the four on/off options of the tracking page through a SettingsStore. A missing
 * or empty value takes its default from a default-built TrackingSettings; writes store "1" or "0".
 */
#include "core/trackingsettings.h"

#include "core/records.h"

namespace chronelle
{

namespace
{

bool flag(const SettingsStore& settings, const QString& key, bool byDefault)
{
    // Surrounding blanks are trimmed, so "  " counts as empty and gives the default. Otherwise
    // leadingWhole decides: "2" is on and "0" is off.
    const QString text = settings.read(key).trimmed();
    if (text.isEmpty())
        return byDefault;
    return leadingWhole(text) != 0;
}

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

TrackingSettings readTrackingSettings(const SettingsStore& settings)
{
    const TrackingSettings defaults;
    TrackingSettings out;
    out.automaticCounting = flag(settings, kSuiviAutomatique, defaults.automaticCounting);
    out.notifications = flag(settings, kNotifications, defaults.notifications);
    out.hangUpAtLimit = flag(settings, kRaccrocherALaLimite, defaults.hangUpAtLimit);
    out.trayIcon = flag(settings, kZoneDeNotification, defaults.trayIcon);
    return out;
}

bool writeTrackingSettings(SettingsStore& settings, const TrackingSettings& values)
{
    bool written = settings.write(kSuiviAutomatique, flagText(values.automaticCounting));
    // The write comes before "&& written", so a failed key does not stop the later keys from being
    // written; the result is false if any one failed.
    written = settings.write(kNotifications, flagText(values.notifications)) && written;
    written = settings.write(kRaccrocherALaLimite, flagText(values.hangUpAtLimit)) && written;
    written = settings.write(kZoneDeNotification, flagText(values.trayIcon)) && written;
    return written;
}

} // namespace chronelle
