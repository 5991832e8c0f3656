#include "dialup/networkmanagerdialup.h"

#include "core/services.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include <iterator>

Q_DECLARE_METATYPE(chronelle::NetworkManagerDialup::Settings)

namespace chronelle
{

namespace
{

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kManager = QStringLiteral("org.freedesktop.NetworkManager");
const QString kSettingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
const QString kSettings = QStringLiteral("org.freedesktop.NetworkManager.Settings");
const QString kProfile = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
const QString kActive = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kStatistics = QStringLiteral("org.freedesktop.NetworkManager.Device.Statistics");

// NMActiveConnectionState
constexpr uint kActivated = 2;
constexpr uint kDeactivating = 3;
// NMSettingSecretFlags: the secret agent keeps it, or it is asked for each time.
constexpr uint kAgentOwned = 0x1;
constexpr uint kNotSaved = 0x2;

const QStringList kPppSettings = {QStringLiteral("gsm"), QStringLiteral("cdma"),
                                  QStringLiteral("pppoe")};

QString connectionType(const NetworkManagerDialup::Settings& settings)
{
    return settings.value(QStringLiteral("connection")).value(QStringLiteral("type")).toString();
}

QString connectionId(const NetworkManagerDialup::Settings& settings)
{
    return settings.value(QStringLiteral("connection")).value(QStringLiteral("id")).toString();
}

// The setting that holds the profile's user name and password, "" when none:
// its own type for mobile broadband and PPPoE; for Bluetooth dial-up networking
// the mobile broadband setting it carries.
QString credentialSetting(const NetworkManagerDialup::Settings& settings)
{
    const QString type = connectionType(settings);
    if (kPppSettings.contains(type))
        return type;
    for (const QString& name : kPppSettings) {
        if (settings.contains(name))
            return name;
    }
    if (settings.value(type).contains(QStringLiteral("username")))
        return type;
    return QString();
}

QList<QDBusObjectPath> pathsOf(const QVariant& value)
{
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QList<QDBusObjectPath>>(value.value<QDBusArgument>());
    return value.value<QList<QDBusObjectPath>>();
}

QVariantMap mapOf(const QVariant& value)
{
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

// The first argument of a reply, unwrapped from its variant; invalid on an error.
QVariant firstArgument(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QVariant();
    QVariant value = reply.arguments().constFirst();
    if (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

QDBusMessage propertiesCall(const QString& path, const QString& method, const QStringList& args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, kProperties, method);
    for (const QString& arg : args)
        call << arg;
    return call;
}

} // namespace

QStringList defaultNetworkManagerTypes()
{
    return {QStringLiteral("gsm"), QStringLiteral("cdma"), QStringLiteral("pppoe"),
            QStringLiteral("bluetooth")};
}

QStringList networkManagerTypes(const QString& extra)
{
    static const QMap<QString, QString> aliases = {
        {QStringLiteral("ethernet"), QStringLiteral("802-3-ethernet")},
        {QStringLiteral("wifi"), QStringLiteral("802-11-wireless")},
        {QStringLiteral("wireless"), QStringLiteral("802-11-wireless")},
    };
    QStringList types = defaultNetworkManagerTypes();
    for (const QString& part : extra.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString type = part.trimmed().toLower();
        type = aliases.value(type, type);
        if (!type.isEmpty() && !types.contains(type))
            types.append(type);
    }
    return types;
}
NetworkManagerDialup::NetworkManagerDialup(QStringList types, QDBusConnection bus,
                                           Timeouts timeouts)
    : m_types(std::move(types)), m_bus(std::move(bus)), m_timeouts(timeouts)
{
    qDBusRegisterMetaType<Settings>();
    m_dialTimer.setSingleShot(true);
    m_hangUpTimer.setSingleShot(true);
    connect(&m_dialTimer, &QTimer::timeout, this, [this] {
        // Gave up: leave no half-made line behind.
        if (!m_dialPath.isEmpty())
            callLater(managerCall(QStringLiteral("DeactivateConnection"),
                                  {QVariant::fromValue(QDBusObjectPath(m_dialPath))}),
                      m_timeouts.callMs, [](const QDBusMessage&) {});
        dialEnded(false, QStringLiteral("NetworkManager n'a pas établi la connexion à temps"));
    });
    connect(&m_hangUpTimer, &QTimer::timeout, this, &NetworkManagerDialup::hangUpEnded);
    // Listen first, then read, so that no change falls in between.
    listen();
    readProfiles(true);
    readActiveConnections(true);
}

NetworkManagerDialup::NetworkManagerDialup(QStringList types, QDBusConnection bus)
    : NetworkManagerDialup(std::move(types), std::move(bus), Timeouts())
{
}

bool NetworkManagerDialup::answers(const QDBusConnection& bus, int timeoutMs)
{
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    call << kService;
    const QDBusReply<bool> reply = bus.call(call, QDBus::Block, timeoutMs);
    return reply.isValid() && reply.value();
}

void NetworkManagerDialup::listen()
{
    if (!m_bus.isConnected())
        return;
    // The bus filters by the first argument: only the manager's own properties.
    m_bus.connect(kService, kManagerPath, kProperties, QStringLiteral("PropertiesChanged"),
                  {kManager}, QString(), this,
                  SLOT(managerPropertiesChanged(QString, QVariantMap, QStringList)));
    m_bus.connect(kService, QString(), kActive, QStringLiteral("StateChanged"), this,
                  SLOT(activeStateChanged(uint, uint, QDBusMessage)));
    m_bus.connect(kService, kSettingsPath, kSettings, QStringLiteral("NewConnection"), this,
                  SLOT(profileAdded(QDBusObjectPath)));
    m_bus.connect(kService, kSettingsPath, kSettings, QStringLiteral("ConnectionRemoved"), this,
                  SLOT(profileRemoved(QDBusObjectPath)));
    m_bus.connect(kService, QString(), kProfile, QStringLiteral("Updated"), this,
                  SLOT(profileUpdated(QDBusMessage)));
    // The counters of devices whose refresh rate is set; only those of lines are kept.
    m_bus.connect(kService, QString(), kProperties, QStringLiteral("PropertiesChanged"),
                  {kStatistics}, QString(), this, SLOT(statisticsChanged(QDBusMessage)));
    auto* watcher =
        new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &NetworkManagerDialup::serviceOwnerChanged);
}

void NetworkManagerDialup::send(const QDBusMessage& call, bool now, Reply done)
{
    if (now)
        done(m_bus.call(call, QDBus::Block, m_timeouts.callMs));
    else
        callLater(call, m_timeouts.callMs, std::move(done));
}

void NetworkManagerDialup::callLater(const QDBusMessage& call, int timeoutMs, Reply done)
{
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, timeoutMs), this);
    const int generation = m_generation;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, generation, done = std::move(done)] {
                watcher->deleteLater();
                if (generation == m_generation)
                    done(watcher->reply());
            });
}

QDBusMessage NetworkManagerDialup::managerCall(const QString& method,
                                               const QVariantList& arguments) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kManagerPath, kManager, method);
    call.setArguments(arguments);
    return call;
}

// --- the phonebook ------------------------------------------------------------

void NetworkManagerDialup::readProfiles(bool now)
{
    const QDBusMessage list = QDBusMessage::createMethodCall(kService, kSettingsPath, kSettings,
                                                             QStringLiteral("ListConnections"));
    send(list, now, [this, now](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage)
            return;
        const QList<QDBusObjectPath> paths = pathsOf(reply.arguments().value(0));
        // The order is NetworkManager's; the settings fill in as they arrive.
        m_profiles.clear();
        for (const QDBusObjectPath& path : paths)
            m_profiles.append({path.path(), Settings()});
        for (const QDBusObjectPath& path : paths)
            readProfile(path.path(), now);
    });
}

void NetworkManagerDialup::readProfile(const QString& path, bool now)
{
    const QDBusMessage get =
        QDBusMessage::createMethodCall(kService, path, kProfile, QStringLiteral("GetSettings"));
    send(get, now, [this, path](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        setProfile(path, qdbus_cast<Settings>(reply.arguments().constFirst()));
    });
}

void NetworkManagerDialup::setProfile(const QString& path, const Settings& settings)
{
    for (Profile& profile : m_profiles) {
        if (profile.path == path) {
            profile.settings = settings;
            emit entriesChanged(); // perhaps renamed
            return;
        }
    }
    m_profiles.append({path, settings});
    emit entriesChanged();
}

void NetworkManagerDialup::profileAdded(const QDBusObjectPath& path)
{
    readProfile(path.path(), false);
}

void NetworkManagerDialup::profileRemoved(const QDBusObjectPath& path)
{
    if (m_profiles.removeIf([&](const Profile& profile) { return profile.path == path.path(); }))
        emit entriesChanged();
}

void NetworkManagerDialup::profileUpdated(const QDBusMessage& message)
{
    readProfile(message.path(), false);
}

const NetworkManagerDialup::Profile* NetworkManagerDialup::findProfile(const QString& entry) const
{
    for (const Profile& profile : m_profiles) {
        if (m_types.contains(connectionType(profile.settings)) &&
            connectionId(profile.settings) == entry)
            return &profile;
    }
    return nullptr;
}

QStringList NetworkManagerDialup::entries()
{
    QStringList names;
    for (const Profile& profile : m_profiles) {
        if (!m_types.contains(connectionType(profile.settings)))
            continue;
        const QString id = connectionId(profile.settings);
        // Records are kept by name: of profiles sharing a name, the first is dialled.
        if (!id.isEmpty() && !names.contains(id))
            names.append(id);
    }
    return names;
}

bool NetworkManagerDialup::entryDialParams(const QString& entry, QString* user, QString* password)
{
    const Profile* profile = findProfile(entry);
    if (!profile)
        return false;
    QString foundUser;
    QString foundPassword;
    const QString setting = credentialSetting(profile->settings);
    if (!setting.isEmpty()) {
        const QVariantMap values = profile->settings.value(setting);
        foundUser = values.value(QStringLiteral("username")).toString();
        const uint flags = values.value(QStringLiteral("password-flags")).toUInt();
        if (flags & (kAgentOwned | kNotSaved)) {
            foundPassword = kHiddenPassword;
        } else {
            // Secrets are never kept: read when asked for.
            QDBusMessage get = QDBusMessage::createMethodCall(kService, profile->path, kProfile,
                                                              QStringLiteral("GetSecrets"));
            get << setting;
            const QDBusReply<Settings> secrets = m_bus.call(get, QDBus::Block, m_timeouts.callMs);
            if (secrets.isValid())
                foundPassword =
                    secrets.value().value(setting).value(QStringLiteral("password")).toString();
            else
                foundPassword = kHiddenPassword;
        }
    }
    if (user)
        *user = foundUser;
    if (password)
        *password = foundPassword;
    return true;
}

bool NetworkManagerDialup::isConfigured()
{
    for (const Profile& profile : m_profiles) {
        if (m_types.contains(connectionType(profile.settings)))
            return true;
    }
    return false;
}

// --- the active connections -----------------------------------------------------

void NetworkManagerDialup::readActiveConnections(bool now)
{
    send(propertiesCall(kManagerPath, QStringLiteral("Get"),
                        {kManager, QStringLiteral("ActiveConnections")}),
         now, [this, now](const QDBusMessage& reply) {
             if (reply.type() != QDBusMessage::ReplyMessage)
                 return;
             setActivePaths(pathsOf(firstArgument(reply)), now);
         });
}

void NetworkManagerDialup::managerPropertiesChanged(const QString& interface,
                                                    const QVariantMap& changed,
                                                    const QStringList& invalidated)
{
    if (interface != kManager)
        return;
    const QString name = QStringLiteral("ActiveConnections");
    if (changed.contains(name))
        setActivePaths(pathsOf(changed.value(name)), false);
    else if (invalidated.contains(name))
        readActiveConnections(false);
}

void NetworkManagerDialup::setActivePaths(const QList<QDBusObjectPath>& paths, bool now)
{
    QStringList order;
    for (const QDBusObjectPath& path : paths)
        order.append(path.path());
    m_activeOrder = order;
    const QStringList known = m_active.keys();
    for (const QString& path : known) {
        if (!order.contains(path))
            removeActive(path);
    }
    for (const QString& path : order) {
        if (!m_active.contains(path)) {
            m_active.insert(path, Active());
            readActive(path, now);
        }
    }
}

void NetworkManagerDialup::readActive(const QString& path, bool now)
{
    send(propertiesCall(path, QStringLiteral("GetAll"), {kActive}), now,
         [this, path](const QDBusMessage& reply) {
             if (!m_active.contains(path))
                 return; // gone meanwhile
             if (reply.type() != QDBusMessage::ReplyMessage) {
                 removeActive(path); // a vanished object: no line there
                 return;
             }
             applyActive(path, mapOf(reply.arguments().value(0)));
         });
}

bool NetworkManagerDialup::isLineUp(const Active& active) const
{
    return active.known && active.state == kActivated && m_types.contains(active.type);
}

void NetworkManagerDialup::applyActive(const QString& path, const QVariantMap& properties)
{
    auto it = m_active.find(path);
    if (it == m_active.end())
        return;
    const bool wasUp = isLineUp(*it);
    it->type = properties.value(QStringLiteral("Type")).toString();
    it->id = properties.value(QStringLiteral("Id")).toString();
    it->state = properties.value(QStringLiteral("State")).toUInt();
    it->known = true;
    const QList<QDBusObjectPath> devices = pathsOf(properties.value(QStringLiteral("Devices")));
    it->device = devices.isEmpty() ? QString() : devices.constFirst().path();
    lineChanged(*it, wasUp);
}

// An active connection's properties or state changed: a line that came up or
// went down is told, and a dial or hang-up waiting for it sees it.
void NetworkManagerDialup::lineChanged(const Active& active, bool wasUp)
{
    const bool up = isLineUp(active);
    const QString id = active.id; // a slot may change the active connections
    if (up && !wasUp)
        emit lineUp(id);
    else if (wasUp && !up)
        lineWentDown(active);
    checkDial();
    checkHangUp();
}

void NetworkManagerDialup::activeStateChanged(uint state, uint reason, const QDBusMessage& message)
{
    if (m_dialling && message.path() == m_dialPath)
        m_dialReason = reason; // told if the dial fails
    setState(message.path(), state);
}

QString nmStateReason(uint reason)
{
    static const char* const reasons[] = {"",
                                          "",
                                          "la connexion a été coupée par l'utilisateur",
                                          "le périphérique a été déconnecté",
                                          "le service du fournisseur s'est arrêté",
                                          "la configuration IP est invalide",
                                          "la connexion n'a pas abouti à temps",
                                          "le service du fournisseur n'a pas démarré à temps",
                                          "le service du fournisseur n'a pas pu démarrer",
                                          "les secrets (mot de passe) n'ont pas été fournis",
                                          "l'identification a échoué",
                                          "la connexion a été supprimée",
                                          "une connexion dont elle dépend a échoué",
                                          "le périphérique n'a pas pu être créé",
                                          "le périphérique a été retiré"};
    const QString text =
        reason < std::size(reasons) ? QString::fromUtf8(reasons[reason]) : QString();
    return text.isEmpty() ? QStringLiteral("NetworkManager n'a pas établi la connexion")
                          : QStringLiteral("NetworkManager : ") + text +
                                QStringLiteral(" (raison %1)").arg(reason);
}

void NetworkManagerDialup::setState(const QString& path, uint state)
{
    auto it = m_active.find(path);
    if (it == m_active.end())
        return; // not (or no longer) among the manager's active connections
    const bool wasUp = isLineUp(*it);
    it->state = state;
    lineChanged(*it, wasUp);
}

void NetworkManagerDialup::removeActive(const QString& path)
{
    const auto it = m_active.constFind(path);
    if (it == m_active.constEnd())
        return;
    const bool wasUp = isLineUp(*it);
    const Active gone = *it;
    m_active.erase(it);
    if (wasUp)
        lineWentDown(gone);
    checkDial();
    checkHangUp();
}

void NetworkManagerDialup::serviceOwnerChanged(const QString& name, const QString& oldOwner,
                                               const QString& newOwner)
{
    Q_UNUSED(name)
    Q_UNUSED(oldOwner)
    // NetworkManager stopped or restarted: its lines are gone, its answers too.
    ++m_generation;
    const QStringList paths = m_active.keys();
    for (const QString& path : paths)
        removeActive(path);
    m_activeOrder.clear();
    // A dial or hang-up under way will get no answer from the one that left.
    dialEnded(false);
    hangUpEnded();
    if (!newOwner.isEmpty()) {
        readProfiles(false);
        readActiveConnections(false);
    }
}

bool NetworkManagerDialup::isConnected()
{
    for (const Active& active : std::as_const(m_active)) {
        if (isLineUp(active))
            return true;
    }
    return false;
}

QString NetworkManagerDialup::connectedEntry()
{
    if (m_active.contains(m_dialPath) && isLineUp(m_active.value(m_dialPath)))
        return m_active.value(m_dialPath).id;
    for (const QString& path : std::as_const(m_activeOrder)) {
        const auto it = m_active.constFind(path);
        if (it != m_active.constEnd() && isLineUp(*it))
            return it->id;
    }
    return QString();
}

// --- dialling ---------------------------------------------------------------------

void NetworkManagerDialup::startDial(const QString& entry, const QString& user,
                                     const QString& password)
{
    // NetworkManager dials with the credentials of the profile (or asks its
    // secret agent); the ones shown by the program are only a copy.
    Q_UNUSED(user)
    Q_UNUSED(password)
    const Profile* profile = m_dialling ? nullptr : findProfile(entry);
    if (!profile) {
        failDial(entry, m_dialling ? QStringLiteral("une numérotation est déjà en cours")
                                   : QStringLiteral("NetworkManager n'a pas ce profil"));
        return;
    }
    m_dialling = true;
    m_dialReason = 0;
    m_dialEntry = entry;
    m_dialPath.clear();
    const int dial = ++m_dialCount;
    m_dialTimer.start(m_timeouts.dialMs);
    const QDBusMessage call =
        managerCall(QStringLiteral("ActivateConnection"),
                    {QVariant::fromValue(QDBusObjectPath(profile->path)),
                     QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))),
                     QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))});
    callLater(call, m_timeouts.dialMs, [this, dial](const QDBusMessage& reply) {
        const QString path = reply.type() == QDBusMessage::ReplyMessage
                                 ? reply.arguments().value(0).value<QDBusObjectPath>().path()
                                 : QString();
        const bool made = !path.isEmpty() && path != QLatin1String("/");
        if (!m_dialling || dial != m_dialCount) {
            // This dial was given up: its line must not stay behind.
            if (made)
                callLater(managerCall(QStringLiteral("DeactivateConnection"),
                                      {QVariant::fromValue(QDBusObjectPath(path))}),
                          m_timeouts.callMs, [](const QDBusMessage&) {});
            return;
        }
        if (!made) {
            dialEnded(false, reply.type() == QDBusMessage::ErrorMessage
                                 ? QStringLiteral("NetworkManager : ") + reply.errorMessage()
                                 : QString());
            return;
        }
        m_dialPath = path;
        if (!m_active.contains(path)) {
            // The manager's list has not told of it yet.
            m_active.insert(path, Active());
            readActive(path, false);
            return;
        }
        checkDial();
    });
}

void NetworkManagerDialup::checkDial()
{
    if (!m_dialling || m_dialPath.isEmpty())
        return;
    const auto it = m_active.constFind(m_dialPath);
    if (it == m_active.constEnd() || (it->known && it->state >= kDeactivating))
        dialEnded(false);
    else if (it->state == kActivated && it->known)
        dialEnded(true);
}

void NetworkManagerDialup::dialEnded(bool connected, const QString& reason)
{
    if (!m_dialling)
        return;
    m_dialTimer.stop();
    m_dialling = false;
    const QString entry = m_dialEntry;
    m_dialEntry.clear();
    if (connected) {
        emit dialFinished(entry, true);
        return;
    }
    m_dialPath.clear();
    failDial(entry, !reason.isEmpty() ? reason : nmStateReason(m_dialReason));
}

// --- hanging up -------------------------------------------------------------------

void NetworkManagerDialup::startHangUp()
{
    if (m_hangingUp)
        return; // the hang-up under way tells for both
    QStringList lines;
    for (auto it = m_active.cbegin(); it != m_active.cend(); ++it) {
        // Every line of a listed type, up or on its way (never the LAN or loopback).
        if (it->known && m_types.contains(it->type) && it->state < kDeactivating)
            lines.append(it.key());
    }
    if (lines.isEmpty()) {
        emit hangUpFinished(!isConnected());
        return;
    }
    m_hangingUp = true;
    const int hangUp = ++m_hangUpCount;
    m_hangingUpPaths = QSet<QString>(lines.cbegin(), lines.cend());
    m_deactivationsPending = int(lines.size());
    m_hangUpTimer.start(m_timeouts.hangUpMs);
    for (const QString& path : std::as_const(lines)) {
        callLater(managerCall(QStringLiteral("DeactivateConnection"),
                              {QVariant::fromValue(QDBusObjectPath(path))}),
                  m_timeouts.callMs, [this, hangUp, path](const QDBusMessage& reply) {
                      if (!m_hangingUp || hangUp != m_hangUpCount)
                          return;
                      --m_deactivationsPending;
                      if (reply.type() != QDBusMessage::ReplyMessage)
                          m_hangingUpPaths.remove(path); // refused: waiting would not help
                      checkHangUp();
                  });
    }
}

void NetworkManagerDialup::checkHangUp()
{
    if (!m_hangingUp)
        return;
    for (auto it = m_hangingUpPaths.begin(); it != m_hangingUpPaths.end();) {
        const auto active = m_active.constFind(*it);
        if (active == m_active.constEnd() || active->state >= kDeactivating)
            it = m_hangingUpPaths.erase(it);
        else
            ++it;
    }
    if (m_hangingUpPaths.isEmpty() && m_deactivationsPending <= 0)
        hangUpEnded();
}

void NetworkManagerDialup::hangUpEnded()
{
    if (!m_hangingUp)
        return;
    m_hangUpTimer.stop();
    m_hangingUp = false;
    m_hangingUpPaths.clear();
    m_deactivationsPending = 0;
    emit hangUpFinished(!isConnected());
}

// --- byte counters ------------------------------------------------------------------

void NetworkManagerDialup::lineWentDown(const Active& active)
{
    if (!active.device.isEmpty()) {
        m_lastDevice.insert(active.id, active.device);
        if (m_raisedRate.remove(active.device)) {
            QDBusMessage set = propertiesCall(active.device, QStringLiteral("Set"),
                                              {kStatistics, QStringLiteral("RefreshRateMs")});
            set << QVariant::fromValue(QDBusVariant(QVariant::fromValue(0u)));
            callLater(set, m_timeouts.callMs, [](const QDBusMessage&) {});
        }
    }
    emit lineDown(active.id);
}

void NetworkManagerDialup::statisticsChanged(const QDBusMessage& message)
{
    const auto it = m_heard.find(message.path());
    if (it == m_heard.end() || message.arguments().size() < 2)
        return; // not a line's device
    const QVariantMap changed = mapOf(message.arguments().at(1));
    if (changed.contains(QStringLiteral("RxBytes")))
        it->first = qint64(changed.value(QStringLiteral("RxBytes")).toULongLong());
    if (changed.contains(QStringLiteral("TxBytes")))
        it->second = qint64(changed.value(QStringLiteral("TxBytes")).toULongLong());
}

void NetworkManagerDialup::readStatistics(const QString& device, bool mayRaiseRate,
                                          std::function<void(qint64, qint64)> done)
{
    callLater(propertiesCall(device, QStringLiteral("GetAll"), {kStatistics}), m_timeouts.callMs,
              [this, device, mayRaiseRate, done](const QDBusMessage& reply) {
                  if (reply.type() != QDBusMessage::ReplyMessage) {
                      done(-1, -1);
                      return;
                  }
                  const QVariantMap values = mapOf(reply.arguments().value(0));
                  if (values.value(QStringLiteral("RefreshRateMs")).toUInt() == 0) {
                      // Not kept current: set a refresh rate, then read again.
                      if (!mayRaiseRate) {
                          done(-1, -1);
                          return;
                      }
                      QDBusMessage set =
                          propertiesCall(device, QStringLiteral("Set"),
                                         {kStatistics, QStringLiteral("RefreshRateMs")});
                      set << QVariant::fromValue(QDBusVariant(QVariant::fromValue(kRefreshRateMs)));
                      callLater(set, m_timeouts.callMs,
                                [this, device, done](const QDBusMessage& setReply) {
                                    if (setReply.type() != QDBusMessage::ReplyMessage) {
                                        done(-1, -1); // refused: the counters would be stale
                                        return;
                                    }
                                    m_raisedRate.insert(device);
                                    readStatistics(device, false, done);
                                });
                      return;
                  }
                  const qint64 received =
                      qint64(values.value(QStringLiteral("RxBytes")).toULongLong());
                  const qint64 sent = qint64(values.value(QStringLiteral("TxBytes")).toULongLong());
                  m_heard.insert(device, {received, sent});
                  done(received, sent);
              });
}

void NetworkManagerDialup::requestCounters(const QString& entry)
{
    // The line of the entry that is up (the dialled one first), else the one that went down.
    QString device;
    bool up = false;
    for (auto it = m_active.cbegin(); it != m_active.cend(); ++it) {
        if (it->id == entry && isLineUp(*it) && !it->device.isEmpty()) {
            device = it->device;
            up = true;
            if (it.key() == m_dialPath)
                break;
        }
    }
    if (!up) {
        device = m_lastDevice.value(entry);
        const auto heard = m_heard.constFind(device);
        // Queued, so that answers come in the order asked.
        const Counters counters = heard != m_heard.constEnd() ? *heard : Counters(-1, -1);
        QTimer::singleShot(0, this, [this, entry, counters] {
            emit countersRead(entry, counters.first, counters.second);
        });
        return;
    }
    if (!m_heard.contains(device))
        m_heard.insert(device, {-1, -1});
    readStatistics(device, true, [this, entry](qint64 received, qint64 sent) {
        emit countersRead(entry, received, sent);
    });
}

namespace
{

struct Editor {
    QString program;
    QStringList arguments;
};

// NetworkManager's own editor, else the desktop's network settings.
const QList<Editor>& editors()
{
    static const QList<Editor> list = {
        {QStringLiteral("nm-connection-editor"), {}},
        {QStringLiteral("gnome-control-center"), {QStringLiteral("network")}},
        {QStringLiteral("kcmshell6"), {QStringLiteral("kcm_networkmanagement")}},
        {QStringLiteral("kcmshell5"), {QStringLiteral("kcm_networkmanagement")}},
        {QStringLiteral("systemsettings"), {QStringLiteral("kcm_networkmanagement")}},
    };
    return list;
}

} // namespace

bool NetworkManagerDialup::hasEditor(const ShellService& shell) const
{
    for (const Editor& editor : editors()) {
        if (!shell.findProgram(editor.program).isEmpty())
            return true;
    }
    return false;
}

bool NetworkManagerDialup::openEditor(ShellService& shell)
{
    for (const Editor& editor : editors()) {
        const QString path = shell.findProgram(editor.program);
        if (!path.isEmpty())
            return shell.startProgram(path, editor.arguments);
    }
    return false;
}
} // namespace chronelle
