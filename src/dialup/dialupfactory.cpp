/*
 * Picks and builds the dial-up backend the program uses. A backend named in the environment is
 * made at once, through chooseDialupBackend and the make lambda. Otherwise a DetectedDialup is
 * returned before any backend exists. It asks the system bus whether NetworkManager answers, and
 * in decide() it builds the chosen backend and relays that backend's signals as its own. Until
 * then, its calls give empty, false or failed results instead of reaching a backend.
 */
#include "dialup/dialupfactory.h"

#include "core/services.h"
#include "dialup/demodialup.h"
#include "dialup/networkmanagerdialup.h"
#include "dialup/pppddialup.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>

#include <cstdio>

namespace chronelle
{

// A recognised name wins without running either probe. Otherwise NetworkManager is tried first, so
// pppd's peers are checked only when NetworkManager does not answer. A null probe counts as false.
// Example: "  PPPD " trims and lowers to "pppd" and returns Pppd, while "modem" falls through to
// detection.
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
    // Demo breaks out of the switch to the final return, which also covers any value the switch
    // does not match.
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
    // The environment variable takes precedence. The stored setting is read only when the variable
    // is empty or whitespace.
    QString extra = qEnvironmentVariable("CHRONELLE_NM_TYPES");
    if (extra.trimmed().isEmpty())
        extra = settings.readGroup(QStringLiteral("networkmanager"), QStringLiteral("types"));
    return networkManagerTypes(extra);
}

DetectedDialup::DetectedDialup(const Ask& ask, std::function<bool()> pppdHasPeers, Make make,
                               QObject* parent)
    : DialupService(parent), m_pppdHasPeers(std::move(pppdHasPeers)), m_make(std::move(make))
{
    // The answer is asked for from the constructor, with this object as context. The reply lands
    // in decide().
    ask(this, [this](bool answers) { decide(answers); });
}

DetectedDialup::~DetectedDialup() = default;

void DetectedDialup::decide(bool networkManagerAnswers)
{
    // Ignores a second answer: once a backend exists, it and its connections are left as they are.
    if (m_backend)
        return;
    // An empty name forces detection. The bus answer is already known, so a lambda returns the
    // stored bool, and the pppd probe runs only when that bool is false.
    const DialupBackend backend = chooseDialupBackend(
        QString(), [networkManagerAnswers] { return networkManagerAnswers; }, m_pppdHasPeers);
    m_backend = m_make(backend);
    DialupService* inner = m_backend.get();
    connect(inner, &DialupService::ready, this, &DialupService::ready);
    connect(inner, &DialupService::entriesChanged, this, &DialupService::entriesChanged);
    // A failed dial goes through failDial with the inner backend's dialFailure() text rather than
    // a plain relay. A successful one is re-emitted as is.
    connect(inner, &DialupService::dialFinished, this,
            [this, inner](const QString& entry, bool connected) {
                if (connected)
                    emit dialFinished(entry, true);
                else
                    failDial(entry, inner->dialFailure());
            });
    connect(inner, &DialupService::hangUpFinished, this, &DialupService::hangUpFinished);
    connect(inner, &DialupService::lineUp, this, &DialupService::lineUp);
    connect(inner, &DialupService::lineDown, this, &DialupService::lineDown);
    connect(inner, &DialupService::countersRead, this, &DialupService::countersRead);
    // Listeners had no entries while waiting, so entriesChanged is emitted at once. ready() is
    // emitted here only if the new backend is already ready; otherwise its own ready signal
    // arrives through the connection above.
    emit entriesChanged();
    if (inner->isReady())
        emit ready();
}

QString DetectedDialup::backendName() const
{
    return m_backend ? m_backend->backendName() : QString();
}

bool DetectedDialup::isReady() const
{
    return m_backend && m_backend->isReady();
}

QStringList DetectedDialup::entries()
{
    return m_backend ? m_backend->entries() : QStringList();
}

bool DetectedDialup::entryDialParams(const QString& entry, QString* user, QString* password)
{
    return m_backend && m_backend->entryDialParams(entry, user, password);
}

void DetectedDialup::startDial(const QString& entry, const QString& user, const QString& password)
{
    // Before the answer, a dial fails at once with a message saying the connection service has not
    // answered yet.
    if (m_backend)
        m_backend->startDial(entry, user, password);
    else
        failDial(entry, QCoreApplication::translate(
                            "chronelle::Dialup", "le service de connexion n'a pas encore répondu"));
}

void DetectedDialup::startHangUp()
{
    if (m_backend)
        m_backend->startHangUp();
    else
        emit hangUpFinished(true); // no line can be up yet
}

void DetectedDialup::startHangUpLine(const QString& entry)
{
    if (m_backend)
        m_backend->startHangUpLine(entry);
    else
        emit hangUpFinished(true);
}

bool DetectedDialup::isConfigured()
{
    return m_backend && m_backend->isConfigured();
}

bool DetectedDialup::isConnected()
{
    return m_backend && m_backend->isConnected();
}

QString DetectedDialup::connectedEntry()
{
    return m_backend ? m_backend->connectedEntry() : QString();
}

bool DetectedDialup::hasEditor(const ShellService& shell) const
{
    return m_backend && m_backend->hasEditor(shell);
}

bool DetectedDialup::openEditor(ShellService& shell)
{
    return m_backend && m_backend->openEditor(shell);
}

void DetectedDialup::requestCounters(const QString& entry)
{
    // Without a backend, both counters are reported as -1.
    if (m_backend)
        m_backend->requestCounters(entry);
    else
        emit countersRead(entry, -1, -1);
}

std::unique_ptr<DialupService> createDialupService(const SettingsStore& settings,
                                                   const QString& dataFolder)
{
    const QString requested = qEnvironmentVariable("CHRONELLE_DIALUP");
    const QString known = requested.trimmed().toLower();
    // An unknown non-empty value is only logged, and detection then runs as if nothing were set.
    if (!known.isEmpty() && known != QLatin1String("networkmanager") &&
        known != QLatin1String("pppd") && known != QLatin1String("demo")) {
        // untranslated: a line for the log on the standard error
        std::fprintf(stderr, "Chronelle: CHRONELLE_DIALUP=%s inconnu, détection automatique\n",
                     qPrintable(requested));
    }
    const QStringList types = networkManagerTypesFor(settings);
    // The types and folder are captured by value, so the lambda still works inside DetectedDialup
    // after this function returns. The demo phonebook is the file kDemoPhonebookFile inside
    // dataFolder.
    const auto make = [types, dataFolder](DialupBackend backend) {
        std::unique_ptr<DialupService> service;
        switch (backend) {
        case DialupBackend::NetworkManager:
            service = std::make_unique<NetworkManagerDialup>(types, QDBusConnection::systemBus());
            break;
        case DialupBackend::Pppd:
            service = std::make_unique<PppdDialup>();
            break;
        case DialupBackend::Demo:
            service = std::make_unique<DemoDialup>(QDir(dataFolder).filePath(kDemoPhonebookFile));
            break;
        }
        // untranslated: a line for the log on the standard error
        std::fprintf(stderr, "Chronelle: service de connexion: %s\n",
                     qPrintable(dialupBackendName(backend)));
        return service;
    };
    // Builds a throwaway PppdDialup on each call, only to ask whether pppd is configured.
    const auto pppdHasPeers = [] { return PppdDialup().isConfigured(); };
    // A backend asked by name is made at once; detection asks the bus
    // without waiting.
    if (known == QLatin1String("networkmanager") || known == QLatin1String("pppd") ||
        known == QLatin1String("demo"))
        return make(chooseDialupBackend(requested, {}, pppdHasPeers));
    // The ask lambda forwards to NetworkManagerDialup::askAnswers on the system bus, with the
    // context it is given.
    return std::make_unique<DetectedDialup>(
        [](QObject* context, std::function<void(bool)> answered) {
            NetworkManagerDialup::askAnswers(QDBusConnection::systemBus(), context,
                                             std::move(answered));
        },
        pppdHasPeers, make);
}

} // namespace chronelle
