#include "dialup/dialupfactory.h"

#include "core/services.h"
#include "dialup/demodialup.h"
#include "dialup/networkmanagerdialup.h"
#include "dialup/pppddialup.h"

#include <QDBusConnection>
#include <QDir>

#include <cstdio>

namespace chronelle
{

DialupBackend chooseDialupBackend(const QString& requested,
                                  const std::function<bool()>& networkManagerAnswers,
                                  const std::function<bool()>& pppdHasPeers)
{
    const QString name = requested.trimmed().toLower();
    if (name == QLatin1String("networkmanager"))
        return DialupBackend::NetworkManager;
    if (name == QLatin1String("pppd"))
        return DialupBackend::Pppd;
    if (name == QLatin1String("demo"))
        return DialupBackend::Demo;
    if (networkManagerAnswers && networkManagerAnswers())
        return DialupBackend::NetworkManager;
    if (pppdHasPeers && pppdHasPeers())
        return DialupBackend::Pppd;
    return DialupBackend::Demo;
}

QString dialupBackendName(DialupBackend backend)
{
    switch (backend) {
    case DialupBackend::NetworkManager:
        return QStringLiteral("networkmanager");
    case DialupBackend::Pppd:
        return QStringLiteral("pppd");
    case DialupBackend::Demo:
        break;
    }
    return QStringLiteral("demo");
}

QStringList networkManagerTypesFor(const SettingsStore& settings)
{
    QString extra = qEnvironmentVariable("CHRONELLE_NM_TYPES");
    if (extra.trimmed().isEmpty())
        extra = settings.readGroup(QStringLiteral("networkmanager"), QStringLiteral("types"));
    return networkManagerTypes(extra);
}

std::unique_ptr<DialupService> createDialupService(const SettingsStore& settings,
                                                   const QString& dataFolder)
{
    const QString requested = qEnvironmentVariable("CHRONELLE_DIALUP");
    const QString known = requested.trimmed().toLower();
    if (!known.isEmpty() && known != QLatin1String("networkmanager") &&
        known != QLatin1String("pppd") && known != QLatin1String("demo"))
        std::fprintf(stderr, "Chronelle: CHRONELLE_DIALUP=%s inconnu, détection automatique\n",
                     qPrintable(requested));
    const DialupBackend backend = chooseDialupBackend(
        requested, [] { return NetworkManagerDialup::answers(QDBusConnection::systemBus()); },
        [] { return PppdDialup().isConfigured(); });

    std::unique_ptr<DialupService> service;
    switch (backend) {
    case DialupBackend::NetworkManager:
        service = std::make_unique<NetworkManagerDialup>(networkManagerTypesFor(settings),
                                                         QDBusConnection::systemBus());
        break;
    case DialupBackend::Pppd:
        service = std::make_unique<PppdDialup>();
        break;
    case DialupBackend::Demo:
        service = std::make_unique<DemoDialup>(QDir(dataFolder).filePath(kDemoPhonebookFile));
        break;
    }
    std::fprintf(stderr, "Chronelle: service de connexion: %s\n",
                 qPrintable(dialupBackendName(backend)));
    return service;
}

} // namespace chronelle
