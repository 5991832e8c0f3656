#include "dialupfactory.h"

#include "demodialup.h"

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

std::unique_ptr<DialupService> createDialupService(const SettingsStore& settings,
                                                   const QString& dataFolder)
{
    Q_UNUSED(settings)
    const QString requested = qEnvironmentVariable("CHRONELLE_DIALUP");
    const QString known = requested.trimmed().toLower();
    if (!known.isEmpty() && known != QLatin1String("networkmanager") &&
        known != QLatin1String("pppd") && known != QLatin1String("demo"))
        std::fprintf(stderr, "Chronelle: CHRONELLE_DIALUP=%s inconnu, détection automatique\n",
                     qPrintable(requested));
    // Only the demo phonebook exists so far.
    const DialupBackend backend = chooseDialupBackend(QStringLiteral("demo"), {}, {});
    std::unique_ptr<DialupService> service =
        std::make_unique<DemoDialup>(QDir(dataFolder).filePath(kDemoPhonebookFile));
    std::fprintf(stderr, "Chronelle: service de connexion: %s\n",
                 qPrintable(dialupBackendName(backend)));
    return service;
}

} // namespace chronelle
