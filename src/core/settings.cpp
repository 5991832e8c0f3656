/*
 * Converts between the settings store's text values and the Settings and TrackingSettings
 * structures. The readers trim each key's text and fall back to the matching field of a
 * default-constructed structure when it is empty. The writers build key and value lists and pass
 * each list to a single writeValues call. Flags are written as "1" or "0", and positions go
 * through singleText.
 */
#include "core/settings.h"

#include "core/records.h"

#include <QLocale>

#include <cmath>

namespace chronelle
{

namespace
{

// untranslated-begin: keys of the settings file
const QString kDateDeDebut = QStringLiteral("date de debut");
const QString kDossierApplication = QStringLiteral("dossier application");
const QString kHaut = QStringLiteral("haut");
const QString kGauche = QStringLiteral("gauche");
const QString kAffichage = QStringLiteral("affichage");
const QString kDemarrage = QStringLiteral("demarrage");
const QString kAvertissement = QStringLiteral("avertissement");
const QString kJournal = QStringLiteral("journal");
const QString kSuiviAutomatique = QStringLiteral("suivi automatique");
const QString kNotifications = QStringLiteral("notifications");
const QString kRaccrocherALaLimite = QStringLiteral("raccrocher a la limite");
const QString kZoneDeNotification = QStringLiteral("zone de notification");
const QString kLangue = QStringLiteral("langue");
// untranslated-end

// A whole number rounded half to even, as the options dialog has always read them.
qint64 rounded(const QString& text)
{
    // The leading number is rounded, printed as whole-number text and read back as a whole, so
    // "2.5" gives 2 and "3.5" gives 4.
    const double value = leadingNumber(text);
    return leadingWhole(QString::number(std::nearbyint(value), 'f', 0));
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

bool readFlag(const SettingsStore& settings, const QString& key, bool byDefault)
{
    const QString text = settings.read(key).trimmed();
    if (text.isEmpty())
        return byDefault;
    // Any nonzero leading whole counts as on: "2" reads true and "0" reads false.
    return leadingWhole(text) != 0;
}

} // namespace

Settings loadSettings(const SettingsStore& store)
{
    const Settings defaults;
    Settings s;
    s.firstUseDate = store.read(kDateDeDebut);
    s.programFolder = store.read(kDossierApplication);
    // An empty position reads 0, as it always has.
    s.top = leadingNumber(store.read(kHaut));
    s.left = leadingNumber(store.read(kGauche));
    const QString position = store.read(kAffichage).trimmed();
    if (!position.isEmpty()) {
        const qint64 index = rounded(position);
        // A rounded index outside 0 to 5 is kept as -1. For example, "6" gives -1 and "4.5" rounds
        // to 4.
        s.position = index >= 0 && index <= 5 ? int(index) : -1;
    }
    const QString autostart = store.read(kDemarrage).trimmed();
    // Unlike readFlag, only a value that rounds to exactly 1 turns autostart on, so "2" leaves it
    // off.
    s.autostart = autostart.isEmpty() ? defaults.autostart : rounded(autostart) == 1;
    const QString warning = store.read(kAvertissement).trimmed();
    s.warningSeconds = warning.isEmpty() ? defaults.warningSeconds : leadingWhole(warning);
    const QString journal = store.read(kJournal).trimmed();
    // The text must be exactly "1", so "1.0" or "2" turns the journal off.
    s.journal = journal.isEmpty() ? defaults.journal : journal == QLatin1String("1");
    return s;
}

bool writeFirstStartSettings(SettingsStore& store, const Settings& s)
{
    // On first start, all eight keys of group "parametres" go to the store in one batch.
    return store.writeValues({{kDateDeDebut, s.firstUseDate},
                              {kDossierApplication, s.programFolder},
                              {kHaut, singleText(s.top)},
                              {kGauche, singleText(s.left)},
                              {kAffichage, QString::number(s.position)},
                              {kDemarrage, flag(s.autostart)},
                              {kAvertissement, QString::number(s.warningSeconds)},
                              {kJournal, flag(s.journal)}});
}

SettingValues parameterValues(const Settings& s, bool withPlace)
{
    // The list starts with the warning, then optionally top and left, then position, autostart and
    // journal. With withPlace false, the window's stored place is left as it is.
    SettingValues values{{kAvertissement, QString::number(s.warningSeconds)}};
    if (withPlace)
        values << qMakePair(kHaut, singleText(s.top)) << qMakePair(kGauche, singleText(s.left));
    values << qMakePair(kAffichage, QString::number(s.position))
           << qMakePair(kDemarrage, flag(s.autostart)) << qMakePair(kJournal, flag(s.journal));
    return values;
}

bool writeParameters(SettingsStore& store, const Settings& settings, bool withPlace)
{
    return store.writeValues(parameterValues(settings, withPlace));
}

QString singleText(double value)
{
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // The value is narrowed to float and printed with 7 significant digits in the system locale
    // without group separators. So 1234.5 becomes "1234.5", with the locale's decimal mark.
    return locale.toString(double(float(value)), 'g', 7);
}

TrackingSettings readTrackingSettings(const SettingsStore& settings)
{
    const TrackingSettings defaults;
    TrackingSettings out;
    out.automaticCounting = readFlag(settings, kSuiviAutomatique, defaults.automaticCounting);
    out.notifications = readFlag(settings, kNotifications, defaults.notifications);
    out.hangUpAtLimit = readFlag(settings, kRaccrocherALaLimite, defaults.hangUpAtLimit);
    out.trayIcon = readFlag(settings, kZoneDeNotification, defaults.trayIcon);
    return out;
}

bool isTrackingKey(const QString& key)
{
    // These are exactly the four keys that trackingValues writes, so a changed(key) handler can
    // pick out tracking settings with this check.
    return key == kSuiviAutomatique || key == kNotifications || key == kRaccrocherALaLimite ||
           key == kZoneDeNotification;
}

SettingValues trackingValues(const TrackingSettings& values)
{
    return {{kSuiviAutomatique, flag(values.automaticCounting)},
            {kNotifications, flag(values.notifications)},
            {kRaccrocherALaLimite, flag(values.hangUpAtLimit)},
            {kZoneDeNotification, flag(values.trayIcon)}};
}

QString readLanguageSetting(const SettingsStore& settings)
{
    const QString value = settings.read(kLangue).trimmed();
    // A missing or blank value reads as "auto".
    return value.isEmpty() ? QStringLiteral("auto") : value;
}

bool writeTrackingSettings(SettingsStore& settings, const TrackingSettings& values)
{
    return settings.writeValues(trackingValues(values));
}

} // namespace chronelle
