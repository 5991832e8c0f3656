#include "dialup/networkmanagerdialup.h"

#include "core/services.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>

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

// NMActiveConnectionState
constexpr uint kActivated = 2;
constexpr uint kDeactivated = 4;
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

// Waits in a local event loop, so the windows keep painting.
class StateWaiter : public QObject
{
    Q_OBJECT
  public:
    QEventLoop loop;
    uint state = 0;
    bool ended = false;

  public slots:
    void stateChanged(uint newState, uint reason)
    {
        Q_UNUSED(reason)
        settle(newState);
    }

  public:
    void settle(uint newState)
    {
        state = newState;
        if (newState == kActivated || newState == kDeactivated) {
            ended = true;
            loop.quit();
        }
    }
};

void waitFor(QDBusPendingCall& pending)
{
    if (pending.isFinished())
        return;
    QDBusPendingCallWatcher watcher(pending);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    loop.exec();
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

QVariant NetworkManagerDialup::property(const QString& path, const QString& interface,
                                        const QString& name, bool* ok)
{
    // Properties.Get directly: QDBusInterface's properties rely on introspection.
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, path, kProperties, QStringLiteral("Get"));
    call << interface << name;
    const QDBusReply<QDBusVariant> reply = m_bus.call(call, QDBus::Block, m_timeouts.callMs);
    if (ok)
        *ok = reply.isValid();
    return reply.isValid() ? reply.value().variant() : QVariant();
}

QList<NetworkManagerDialup::Profile> NetworkManagerDialup::listedProfiles()
{
    QDBusMessage list = QDBusMessage::createMethodCall(kService, kSettingsPath, kSettings,
                                                       QStringLiteral("ListConnections"));
    const QDBusReply<QList<QDBusObjectPath>> paths =
        m_bus.call(list, QDBus::Block, m_timeouts.callMs);
    if (!paths.isValid())
        return {};
    QList<Profile> profiles;
    for (const QDBusObjectPath& path : paths.value()) {
        QDBusMessage get = QDBusMessage::createMethodCall(kService, path.path(), kProfile,
                                                          QStringLiteral("GetSettings"));
        const QDBusReply<Settings> settings = m_bus.call(get, QDBus::Block, m_timeouts.callMs);
        if (settings.isValid() && m_types.contains(connectionType(settings.value())))
            profiles.append({path.path(), settings.value()});
    }
    return profiles;
}

bool NetworkManagerDialup::findProfile(const QString& entry, Profile* profile)
{
    for (const Profile& candidate : listedProfiles()) {
        if (connectionId(candidate.settings) == entry) {
            *profile = candidate;
            return true;
        }
    }
    return false;
}

QStringList NetworkManagerDialup::entries()
{
    QStringList names;
    for (const Profile& profile : listedProfiles()) {
        const QString id = connectionId(profile.settings);
        // Records are kept by name: of profiles sharing a name, the first is dialled.
        if (!id.isEmpty() && !names.contains(id))
            names.append(id);
    }
    return names;
}

bool NetworkManagerDialup::entryDialParams(const QString& entry, QString* user, QString* password)
{
    Profile profile;
    if (!findProfile(entry, &profile))
        return false;
    QString foundUser;
    QString foundPassword;
    const QString setting = credentialSetting(profile.settings);
    if (!setting.isEmpty()) {
        const QVariantMap values = profile.settings.value(setting);
        foundUser = values.value(QStringLiteral("username")).toString();
        const uint flags = values.value(QStringLiteral("password-flags")).toUInt();
        if (flags & (kAgentOwned | kNotSaved)) {
            foundPassword = kHiddenPassword;
        } else {
            QDBusMessage get = QDBusMessage::createMethodCall(kService, profile.path, kProfile,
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

QString NetworkManagerDialup::activate(const QString& connectionPath, int timeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kManagerPath, kManager,
                                                       QStringLiteral("ActivateConnection"));
    call << QVariant::fromValue(QDBusObjectPath(connectionPath))
         << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))
         << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")));
    QDBusPendingCall pending = m_bus.asyncCall(call, timeoutMs);
    waitFor(pending);
    const QDBusPendingReply<QDBusObjectPath> reply = pending;
    if (reply.isError())
        return QString();
    return reply.value().path();
}

bool NetworkManagerDialup::waitActivated(const QString& activePath, int timeoutMs)
{
    StateWaiter waiter;
    // Listen first, then read the state, so no change falls in between.
    m_bus.connect(kService, activePath, kActive, QStringLiteral("StateChanged"), &waiter,
                  SLOT(stateChanged(uint, uint)));
    const auto unlisten = qScopeGuard([&] {
        m_bus.disconnect(kService, activePath, kActive, QStringLiteral("StateChanged"), &waiter,
                         SLOT(stateChanged(uint, uint)));
    });
    const QDeadlineTimer deadline(timeoutMs);
    const auto check = [&] {
        bool ok = false;
        const uint state = property(activePath, kActive, QStringLiteral("State"), &ok).toUInt();
        waiter.settle(ok ? state : kDeactivated); // a vanished object has failed
    };
    check();
    if (!waiter.ended) {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &waiter, [&] {
            if (deadline.hasExpired())
                waiter.loop.quit();
            else
                check();
        });
        poll.start(m_timeouts.pollMs);
        QTimer::singleShot(deadline.remainingTime(), &waiter.loop, &QEventLoop::quit);
        waiter.loop.exec();
    }
    if (waiter.ended && waiter.state == kActivated)
        return true;
    if (!waiter.ended)
        deactivate(activePath); // gave up: leave no half-made line behind
    return false;
}

bool NetworkManagerDialup::dialNow(const QString& entry, const QString& user,
                                   const QString& password)
{
    // NetworkManager dials with the credentials of the profile (or asks its
    // secret agent); the ones shown by the program are only a copy.
    Q_UNUSED(user)
    Q_UNUSED(password)
    if (m_dialling)
        return false;
    m_dialling = true;
    const auto done = qScopeGuard([this] { m_dialling = false; });

    Profile profile;
    if (!findProfile(entry, &profile))
        return false;
    const QDeadlineTimer deadline(m_timeouts.dialMs);
    const QString active = activate(profile.path, m_timeouts.dialMs);
    if (active.isEmpty() || active == QLatin1String("/"))
        return false;
    return waitActivated(active, int(qMax<qint64>(0, deadline.remainingTime())));
}

void NetworkManagerDialup::deactivate(const QString& activePath)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kManagerPath, kManager,
                                                       QStringLiteral("DeactivateConnection"));
    call << QVariant::fromValue(QDBusObjectPath(activePath));
    m_bus.call(call, QDBus::Block, m_timeouts.callMs);
}

QMap<QString, uint> NetworkManagerDialup::listedActiveConnections()
{
    QMap<QString, uint> found;
    const QList<QDBusObjectPath> active =
        pathsOf(property(kManagerPath, kManager, QStringLiteral("ActiveConnections")));
    for (const QDBusObjectPath& path : active) {
        bool ok = false;
        const QString type = property(path.path(), kActive, QStringLiteral("Type"), &ok).toString();
        if (!ok || !m_types.contains(type))
            continue;
        const uint state = property(path.path(), kActive, QStringLiteral("State"), &ok).toUInt();
        if (ok)
            found.insert(path.path(), state);
    }
    return found;
}

void NetworkManagerDialup::hangUpNow()
{
    if (m_hangingUp)
        return;
    m_hangingUp = true;
    const auto done = qScopeGuard([this] { m_hangingUp = false; });

    const QStringList lines = listedActiveConnections().keys();
    for (const QString& path : lines)
        deactivate(path);
    if (lines.isEmpty())
        return;
    // Give the lines a moment to go down, so that a check right after sees it.
    const QDeadlineTimer deadline(m_timeouts.hangUpMs);
    const auto stillUp = [&] {
        const QMap<QString, uint> now = listedActiveConnections();
        for (const QString& path : lines) {
            if (now.value(path) == kActivated)
                return true;
        }
        return false;
    };
    while (stillUp() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(qMin(m_timeouts.pollMs, 100), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

bool NetworkManagerDialup::isConfigured()
{
    return !listedProfiles().isEmpty();
}

bool NetworkManagerDialup::isConnected()
{
    for (uint state : listedActiveConnections()) {
        if (state == kActivated)
            return true;
    }
    return false;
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

void NetworkManagerDialup::startDial(const QString& entry, const QString& user,
                                     const QString& password)
{
    const bool connected = dialNow(entry, user, password);
    emit dialFinished(entry, connected);
}

void NetworkManagerDialup::startHangUp()
{
    hangUpNow();
    emit hangUpFinished(!isConnected());
}

} // namespace chronelle

#include "networkmanagerdialup.moc"
