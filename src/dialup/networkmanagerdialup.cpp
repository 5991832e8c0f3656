/*
 * Implements the dial-up service on NetworkManager over D-Bus by mirroring its connection profiles
 * and active connections. Profiles are listed with ListConnections and read through a bounded
 * GetSettings queue. Active connections follow the manager's ActiveConnections property, GetAll
 * and StateChanged. Dialling calls ActivateConnection and waits for that path to come up; hanging
 * up deactivates each line and waits for it to go down, both under timers. When NetworkManager
 * leaves the bus, m_generation discards pending answers and up lines are held by id until it
 * returns. Byte counters come from sysfs readings of each line's interface plus final netlink
 * totals.
 */
#include "dialup/networkmanagerdialup.h"

#include "core/services.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include <algorithm>
#include <iterator>
#include <utility>

// Lets Settings, the nested a{sa{sv}} map returned by GetSettings and GetSecrets, travel in a
// QVariant and be demarshalled with qdbus_cast.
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
const QString kDevice = QStringLiteral("org.freedesktop.NetworkManager.Device");

// NMActiveConnectionState
constexpr uint kActivated = 2;
// A state at or above this one counts as ending: checkDial fails the dial and checkHangUp stops
// waiting for the path.
constexpr uint kDeactivating = 3;
// NMSettingSecretFlags: the secret agent keeps it, or it is asked for each time.
constexpr uint kAgentOwned = 0x1;
// Either bit makes profileRead mark the password as Stored without ever calling GetSecrets.
constexpr uint kNotSaved = 0x2;

// The settings that carry the PPP user name and password; credentialSetting searches them in this
// order.
const QStringList kPppSettings = {QStringLiteral("gsm"), QStringLiteral("cdma"),
                                  QStringLiteral("pppoe")};

// An exact type check: a number or any other value that would convert to a string is rejected,
// which is how damaged answers are caught.
bool isString(const QVariant& value)
{
    return value.metaType().id() == QMetaType::QString;
}

// A list of object paths ("ao"), as it arrives in a variant; false when the
// value is of another type.
bool pathsOf(const QVariant& value, QList<QDBusObjectPath>* paths)
{
    // A list that Qt has already demarshalled is taken as it is; otherwise the raw argument is
    // decoded only when its signature is exactly ao.
    if (value.metaType() == QMetaType::fromType<QList<QDBusObjectPath>>()) {
        *paths = value.value<QList<QDBusObjectPath>>();
        return true;
    }
    if (!value.canConvert<QDBusArgument>())
        return false;
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("ao"))
        return false;
    *paths = qdbus_cast<QList<QDBusObjectPath>>(argument);
    return true;
}

// The first argument of a reply, unwrapped from its variant; invalid on an error.
QVariant firstArgument(const QDBusMessage& reply)
{
    // Properties.Get answers with a variant, which is unwrapped here so callers see the property
    // value itself.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QVariant();
    QVariant value = reply.arguments().constFirst();
    if (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

bool hasSignature(const QDBusMessage& reply, const char* signature)
{
    // The whole reply signature must match, so an error reply or an extra argument fails the
    // check.
    return reply.type() == QDBusMessage::ReplyMessage &&
           reply.signature() == QLatin1String(signature);
}

// An error that says nothing of the object: NetworkManager did not answer in time.
bool unanswered(const QDBusMessage& reply)
{
    // Only timeout-type errors count; any other error, such as an unknown object or a refusal, is
    // a real answer and goes to the caller.
    if (reply.type() != QDBusMessage::ErrorMessage)
        return false;
    const QString name = reply.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
           name == QLatin1String("org.freedesktop.DBus.Error.Timeout") ||
           name == QLatin1String("org.freedesktop.DBus.Error.TimedOut");
}

QDBusMessage propertiesCall(const QString& path, const QString& method, const QStringList& args)
{
    // Each string becomes a separate argument, for example the interface name and then the
    // property name for Get.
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
    // For example, an extra of " WiFi,,ethernet ,gsm" adds 802-11-wireless and 802-3-ethernet to
    // the defaults; the empty part is skipped and gsm is already present.
    for (const QString& part : extra.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString type = part.trimmed().toLower();
        // Names that are not aliases pass through unchanged, so a NetworkManager type string can
        // be given directly.
        type = aliases.value(type, type);
        if (!type.isEmpty() && !types.contains(type))
            types.append(type);
    }
    return types;
}
NetworkManagerDialup::NetworkManagerDialup(QStringList types, QDBusConnection bus,
                                           Timeouts timeouts)
    : m_types(std::move(types)), m_bus(std::move(bus)), m_timeouts(std::move(timeouts))
{
    // This registration must happen before any reply is cast to Settings.
    qDBusRegisterMetaType<Settings>();
    m_dialTimer.setSingleShot(true);
    m_hangUpTimer.setSingleShot(true);
    m_returnTimer.setSingleShot(true);
    // The dial timer covers both the ActivateConnection call and the wait for the line to come up;
    // startDial starts it.
    connect(&m_dialTimer, &QTimer::timeout, this, [this] {
        // Gave up: leave no half-made line behind.
        deactivate(m_dialPath);
        dialEnded(false,
                  QCoreApplication::translate(
                      "chronelle::Dialup", "NetworkManager n'a pas établi la connexion à temps"));
    });
    connect(&m_hangUpTimer, &QTimer::timeout, this, &NetworkManagerDialup::hangUpEnded);
    // If NetworkManager does not return in time, the held lines are given up as down.
    connect(&m_returnTimer, &QTimer::timeout, this, &NetworkManagerDialup::releaseHeldLines);
    // Without netlink no watcher is made, linkEvent is never called, and a removed interface's
    // final totals are not added.
    if (m_timeouts.netlink) {
        m_links = new LinkWatcher(this);
        connect(m_links, &LinkWatcher::link, this, &NetworkManagerDialup::linkEvent);
    }
    // Listen first, then read, so that no change falls in between.
    listen();
    readProfiles();
    readActiveConnections();
}

NetworkManagerDialup::NetworkManagerDialup(QStringList types, QDBusConnection bus)
    : NetworkManagerDialup(std::move(types), std::move(bus), Timeouts())
{
}

NetworkManagerDialup::~NetworkManagerDialup() = default;

void NetworkManagerDialup::askAnswers(const QDBusConnection& bus, QObject* context,
                                      std::function<void(bool)> answered, int timeoutMs)
{
    // The callback still goes through the event loop, so it never runs inside askAnswers itself,
    // just as on a connected bus.
    if (!bus.isConnected()) {
        QTimer::singleShot(0, context, [answered = std::move(answered)] { answered(false); });
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    call << kService;
    // The watcher is parented to context, so the callback cannot run once context is destroyed.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, answered = std::move(answered)] {
                         watcher->deleteLater();
                         const QDBusPendingReply<bool> reply = *watcher;
                         // An error reply and a name without an owner both answer false.
                         answered(reply.isValid() && reply.value());
                     });
}

void NetworkManagerDialup::listen()
{
    // Without a bus, nothing is subscribed and no owner watcher exists, so NetworkManager starting
    // later is never noticed.
    if (!m_bus.isConnected())
        return;
    // The bus filters by the first argument: only the manager's own properties.
    m_bus.connect(kService, kManagerPath, kProperties, QStringLiteral("PropertiesChanged"),
                  {kManager}, QString(), this,
                  SLOT(managerPropertiesChanged(QString, QVariantMap, QStringList)));
    // The empty path subscribes to StateChanged of every active connection object;
    // activeStateChanged tells them apart by the message path.
    m_bus.connect(kService, QString(), kActive, QStringLiteral("StateChanged"), this,
                  SLOT(activeStateChanged(uint, uint, QDBusMessage)));
    m_bus.connect(kService, kSettingsPath, kSettings, QStringLiteral("NewConnection"), this,
                  SLOT(profileAdded(QDBusObjectPath)));
    m_bus.connect(kService, kSettingsPath, kSettings, QStringLiteral("ConnectionRemoved"), this,
                  SLOT(profileRemoved(QDBusObjectPath)));
    // The empty path covers every profile object; profileUpdated ignores the paths it does not
    // list.
    m_bus.connect(kService, QString(), kProfile, QStringLiteral("Updated"), this,
                  SLOT(profileUpdated(QDBusMessage)));
    // Owner changes drive serviceOwnerChanged: a lost owner holds the lines, and a new owner
    // triggers a full re-read.
    auto* watcher =
        new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &NetworkManagerDialup::serviceOwnerChanged);
}

void NetworkManagerDialup::callLater(const QDBusMessage& call, int timeoutMs, Reply done)
{
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, timeoutMs), this);
    // Replies to calls made before NetworkManager left the bus are dropped, because
    // serviceOwnerChanged increments m_generation and the callback compares against it.
    const int generation = m_generation;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, generation, done = std::move(done)] {
                watcher->deleteLater();
                if (generation == m_generation)
                    done(watcher->reply());
            });
}

void NetworkManagerDialup::read(const QDBusMessage& call, Reply done)
{
    // Used for state reads that must succeed in the end: only timeouts are retried, again and
    // again, as long as the generation is unchanged.
    callLater(call, m_timeouts.readMs, [this, call, done](const QDBusMessage& reply) {
        if (!unanswered(reply)) {
            done(reply);
            return;
        }
        // A busy or stuck NetworkManager is asked again, after a pause (an
        // error told at once must not make a loop).
        const int generation = m_generation;
        // The retry keeps the same done callback, so counters such as m_profileReads are
        // decremented only once, when a real answer finally arrives.
        QTimer::singleShot(1000, this, [this, call, done, generation] {
            if (generation == m_generation)
                read(call, done);
        });
    });
}

QDBusMessage NetworkManagerDialup::managerCall(const QString& method,
                                               const QVariantList& arguments) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kManagerPath, kManager, method);
    call.setArguments(arguments);
    return call;
}

void NetworkManagerDialup::deactivate(const QString& path)
{
    // Before ActivateConnection has returned there is no path, and nothing is sent.
    if (path.isEmpty())
        return;
    // The reply is ignored; any resulting change comes through StateChanged or the
    // ActiveConnections property.
    callLater(managerCall(QStringLiteral("DeactivateConnection"),
                          {QVariant::fromValue(QDBusObjectPath(path))}),
              m_timeouts.callMs, [](const QDBusMessage&) {});
}

void NetworkManagerDialup::checkReady()
{
    // Ready needs both lists answered and every profile and active connection they named read;
    // m_ready is not cleared here, so ready is emitted only the first time.
    if (m_ready || !m_profilesListed || !m_profilesToRead.isEmpty() || !m_activeListed ||
        !m_activeToRead.isEmpty())
        return;
    m_ready = true;
    emit ready();
}

// --- the phonebook ------------------------------------------------------------

void NetworkManagerDialup::readProfiles()
{
    const QDBusMessage list = QDBusMessage::createMethodCall(kService, kSettingsPath, kSettings,
                                                             QStringLiteral("ListConnections"));
    // A profile list that is not ao leaves paths empty, so a damaged answer empties the phonebook.
    read(list, [this](const QDBusMessage& reply) {
        QList<QDBusObjectPath> paths;
        if (hasSignature(reply, "ao"))
            pathsOf(reply.arguments().constFirst(), &paths);
        // At most kMaxProfiles are kept; profileRead also refuses to add new profiles beyond that
        // bound.
        if (paths.size() > kMaxProfiles)
            paths = paths.mid(0, kMaxProfiles);
        // The order is NetworkManager's; what was known of a profile stays
        // until its settings arrive again.
        QList<Profile> profiles;
        for (const QDBusObjectPath& path : std::as_const(paths)) {
            const Profile* known = profileAt(path.path());
            profiles.append(known ? *known : unreadProfile(path.path()));
        }
        m_profiles = profiles;
        for (const Profile& profile : std::as_const(m_profiles)) {
            // Only the first listing gates readiness; later listings, such as after a restart,
            // re-read every profile without holding ready back.
            if (!m_profilesListed)
                m_profilesToRead.insert(profile.path);
            queueProfileRead(profile.path);
        }
        m_profilesListed = true;
        tellEntries();
        checkReady();
    });
}

void NetworkManagerDialup::queueProfileRead(const QString& path)
{
    // A path already waiting is not queued twice, so a burst of Updated signals gives one read.
    if (!m_profileQueue.contains(path))
        m_profileQueue.append(path);
    readQueuedProfiles();
}

void NetworkManagerDialup::readQueuedProfiles()
{
    // At most kReadsInFlight GetSettings calls run at once; each answer frees a slot and pulls the
    // next path.
    while (m_profileReads < kReadsInFlight && !m_profileQueue.isEmpty()) {
        const QString path = m_profileQueue.takeFirst();
        ++m_profileReads;
        read(
            QDBusMessage::createMethodCall(kService, path, kProfile, QStringLiteral("GetSettings")),
            [this, path](const QDBusMessage& reply) {
                // Callbacks from before NetworkManager left are dropped by callLater, which is why
                // serviceOwnerChanged can reset m_profileReads to 0.
                --m_profileReads;
                profileRead(path, reply);
                readQueuedProfiles();
            });
    }
}

namespace
{

// The setting that holds the profile's user name and password, "" when none:
// its own type for mobile broadband and PPPoE; for Bluetooth dial-up networking
// the mobile broadband setting it carries.
QString credentialSetting(const NetworkManagerDialup::Settings& settings, const QString& type)
{
    // For example, a bluetooth profile carrying a gsm setting uses gsm; any other type uses its
    // own setting only if that setting has a username key.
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

} // namespace

void NetworkManagerDialup::profileRead(const QString& path, const QDBusMessage& reply)
{
    // The path leaves the readiness set whatever the answer, so a failed read cannot block ready.
    m_profilesToRead.remove(path);
    Profile* profile = profileAt(path);
    // A successful read of a path not in the list, as after NewConnection, appends it; an error
    // for such a path adds nothing.
    if (!profile && reply.type() == QDBusMessage::ReplyMessage &&
        m_profiles.size() < kMaxProfiles) {
        m_profiles.append(unreadProfile(path)); // added since the list was read
        profile = &m_profiles.last();
    }
    if (!profile) {
        checkReady();
        return;
    }
    // The new settings are gathered in a separate record from unreadProfile, which replaces the
    // old one as a whole.
    Profile read = unreadProfile(path);
    if (hasSignature(reply, "a{sa{sv}}")) {
        const Settings settings = qdbus_cast<Settings>(reply.arguments().constFirst());
        const QVariantMap connection = settings.value(QStringLiteral("connection"));
        const QVariant id = connection.value(QStringLiteral("id"));
        const QVariant type = connection.value(QStringLiteral("type"));
        // Both id and type must be real strings; otherwise read stays false and the profile drops
        // out of entries.
        read.read = isString(id) && isString(type);
        read.id = id.toString();
        read.type = type.toString();
        read.credentialSetting = credentialSetting(settings, read.type);
        if (!read.credentialSetting.isEmpty()) {
            const QVariantMap values = settings.value(read.credentialSetting);
            const QVariant user = values.value(QStringLiteral("username"));
            const QVariant flags = values.value(QStringLiteral("password-flags"));
            // username and password-flags may be absent, but if present they must have the
            // expected types.
            read.read = read.read && (!user.isValid() || isString(user)) &&
                        (!flags.isValid() || flags.metaType().id() == QMetaType::UInt);
            read.user = user.toString();
            // A secret agent keeps it, or it is asked for each time: the
            // program cannot see it, NetworkManager supplies it when dialling.
            if (flags.toUInt() & (kAgentOwned | kNotSaved))
                read.secret = Secret::Stored;
        }
    }
    // A profile that cannot be read (gone, refused, damaged) is not listed.
    *profile = read.read ? read : unreadProfile(path);
    tellEntries();
    checkReady();
}

void NetworkManagerDialup::askSecret(Profile& profile)
{
    // Asking is set before the call, so entryDialParams does not ask again while the call runs.
    profile.secret = Secret::Asking;
    QDBusMessage get = QDBusMessage::createMethodCall(kService, profile.path, kProfile,
                                                      QStringLiteral("GetSecrets"));
    get << profile.credentialSetting;
    const QString path = profile.path, setting = profile.credentialSetting;
    callLater(get, m_timeouts.callMs, [this, path, setting](const QDBusMessage& reply) {
        Profile* asked = profileAt(path);
        // If the profile is gone or its secret is no longer Asking, the answer is stale and is
        // ignored.
        if (!asked || asked->secret != Secret::Asking)
            return;
        // Only whether there is one is kept, never the secret itself.
        bool stored = true; // refused: the program cannot see it
        if (hasSignature(reply, "a{sa{sv}}")) {
            const QVariant password = qdbus_cast<Settings>(reply.arguments().constFirst())
                                          .value(setting)
                                          .value(QStringLiteral("password"));
            // An empty password string counts as no password.
            stored = isString(password) && !password.toString().isEmpty();
        }
        asked->secret = stored ? Secret::Stored : Secret::None;
        if (!stored)
            emit entriesChanged(); // it was told as stored meanwhile
    });
}

NetworkManagerDialup::Profile* NetworkManagerDialup::profileAt(const QString& path)
{
    // A linear search returning a pointer into m_profiles, which is valid only until that list is
    // replaced or grows.
    for (Profile& profile : m_profiles) {
        if (profile.path == path)
            return &profile;
    }
    return nullptr;
}

void NetworkManagerDialup::tellEntries()
{
    const QStringList now = entries();
    // entriesChanged is emitted only when the names or their order actually change.
    if (now == m_toldEntries)
        return;
    m_toldEntries = now;
    emit entriesChanged();
}

void NetworkManagerDialup::profileAdded(const QDBusObjectPath& path)
{
    queueProfileRead(path.path());
}

void NetworkManagerDialup::profileRemoved(const QDBusObjectPath& path)
{
    // The path also leaves the readiness set, so ready is not held back by a profile that no
    // longer exists.
    m_profiles.removeIf([&](const Profile& profile) { return profile.path == path.path(); });
    m_profilesToRead.remove(path.path());
    tellEntries();
    checkReady();
}

void NetworkManagerDialup::profileUpdated(const QDBusMessage& message)
{
    // Updates of profiles that are not listed, such as those beyond the cap, are ignored.
    if (profileAt(message.path()))
        queueProfileRead(message.path());
}

const NetworkManagerDialup::Profile* NetworkManagerDialup::findProfile(const QString& entry) const
{
    for (const Profile& profile : m_profiles) {
        // The first match in NetworkManager's order wins, which agrees with the deduplication in
        // entries().
        if (profile.read && m_types.contains(profile.type) && profile.id == entry)
            return &profile;
    }
    return nullptr;
}

QStringList NetworkManagerDialup::entries()
{
    QStringList names;
    QSet<QString> seen;
    for (const Profile& profile : std::as_const(m_profiles)) {
        // Records are kept by name: of profiles sharing a name, the first is dialled.
        if (profile.read && m_types.contains(profile.type) && !profile.id.isEmpty() &&
            !seen.contains(profile.id)) {
            seen.insert(profile.id);
            names.append(profile.id);
        }
    }
    return names;
}

bool NetworkManagerDialup::entryDialParams(const QString& entry, QString* user, QString* password)
{
    // The cast lets askSecret mark the profile; the pointer points into m_profiles, which this
    // non-const method may change.
    Profile* profile = const_cast<Profile*>(findProfile(entry));
    if (!profile)
        return false;
    QString foundPassword;
    if (!profile->credentialSetting.isEmpty()) {
        // Unknown means GetSecrets was never asked; Asking and Stored both show the hidden
        // password, while None shows an empty one.
        if (profile->secret == Secret::Unknown)
            askSecret(*profile); // told as stored until NetworkManager says otherwise
        if (profile->secret != Secret::None)
            foundPassword = kHiddenPassword;
    }
    if (user)
        *user = profile->user;
    if (password)
        *password = foundPassword;
    // The result is true even without a credential setting, and the user and password then come
    // back empty.
    return true;
}

bool NetworkManagerDialup::isConfigured()
{
    // Profiles of a listed type count even with an empty id, which entries() leaves out.
    return std::any_of(m_profiles.cbegin(), m_profiles.cend(), [this](const Profile& profile) {
        return profile.read && m_types.contains(profile.type);
    });
}

// --- the active connections -----------------------------------------------------

void NetworkManagerDialup::readActiveConnections()
{
    read(propertiesCall(kManagerPath, QStringLiteral("Get"),
                        {kManager, QStringLiteral("ActiveConnections")}),
         [this](const QDBusMessage& reply) {
             QList<QDBusObjectPath> paths;
             // The answer must be a variant holding ao and no longer than kMaxActive; otherwise
             // the known active connections stay as they were.
             const bool wellFormed = hasSignature(reply, "v") &&
                                     pathsOf(firstArgument(reply), &paths) &&
                                     paths.size() <= kMaxActive;
             // The list is marked as answered even when the answer is damaged, so ready is not
             // held back.
             m_activeListed = true;
             if (wellFormed)
                 setActivePaths(paths);
             // With nothing left to read, lines held across a restart that the new list did not
             // bring back up are given up as down.
             if (m_activeToRead.isEmpty())
                 releaseHeldLines();
             checkReady();
         });
}

void NetworkManagerDialup::managerPropertiesChanged(const QString& interface,
                                                    const QVariantMap& changed,
                                                    const QStringList& invalidated)
{
    if (interface != kManager)
        return;
    const QString name = QStringLiteral("ActiveConnections");
    QList<QDBusObjectPath> paths;
    // A changed list is applied directly; an invalidated one, whose value was not sent, is fetched
    // again.
    if (changed.contains(name)) {
        // A list of the wrong type or past any real machine's is not followed.
        if (pathsOf(changed.value(name), &paths) && paths.size() <= kMaxActive)
            setActivePaths(paths);
    } else if (invalidated.contains(name)) {
        readActiveConnections();
    }
}

void NetworkManagerDialup::setActivePaths(const QList<QDBusObjectPath>& paths)
{
    // Duplicates are dropped while first positions are kept; m_activeOrder keeps NetworkManager's
    // order for connectedEntry.
    QStringList order;
    for (const QDBusObjectPath& path : paths) {
        if (!order.contains(path.path()))
            order.append(path.path());
    }
    m_activeOrder = order;
    const QSet<QString> listed(order.cbegin(), order.cend());
    const QStringList known = m_active.keys();
    // Paths no longer listed are removed first, which reports their lines as down, before new
    // paths are added.
    for (const QString& path : known) {
        if (!listed.contains(path))
            removeActive(path);
    }
    for (const QString& path : std::as_const(order)) {
        if (!m_active.contains(path)) {
            // A placeholder that is not yet known lets StateChanged be tracked and keeps a dial
            // waiting on this path from failing as missing.
            m_active.insert(path, Active());
            m_activeToRead.insert(path);
            readActive(path);
        }
    }
}

void NetworkManagerDialup::readActive(const QString& path)
{
    read(propertiesCall(path, QStringLiteral("GetAll"), {kActive}),
         [this, path](const QDBusMessage& reply) {
             m_activeToRead.remove(path);
             // A newer list may have removed the path while the read was out; the answer then only
             // counts toward readiness.
             if (m_active.contains(path)) {
                 if (hasSignature(reply, "a{sv}"))
                     applyActive(path, qdbus_cast<QVariantMap>(reply.arguments().constFirst()));
                 else if (reply.type() == QDBusMessage::ReplyMessage)
                     applyActive(path, {}); // a damaged answer
                 else
                     removeActive(path); // a vanished object: no line there
             }
             // Held lines are released only after the list has arrived and every listed connection
             // is read, so a returning line gets its chance to be matched first.
             if (m_activeListed && m_activeToRead.isEmpty())
                 releaseHeldLines();
             checkReady();
         });
}

bool NetworkManagerDialup::isLineUp(const Active& active) const
{
    // A placeholder, a damaged record, or a connection of an unlisted type such as the LAN never
    // counts as up.
    return active.known && !active.damaged && active.state == kActivated &&
           m_types.contains(active.type);
}

void NetworkManagerDialup::applyActive(const QString& path, const QVariantMap& properties)
{
    auto it = m_active.find(path);
    if (it == m_active.end())
        return;
    // wasUp is taken before the update so that lineChanged can detect a transition.
    const bool wasUp = isLineUp(*it);
    const QVariant type = properties.value(QStringLiteral("Type"));
    const QVariant id = properties.value(QStringLiteral("Id"));
    const QVariant state = properties.value(QStringLiteral("State"));
    const QVariant devices = properties.value(QStringLiteral("Devices"));
    QList<QDBusObjectPath> devicePaths;
    // Devices may be absent but must be ao when present; a damaged record keeps its previous
    // values and no longer counts as up.
    it->damaged = !isString(type) || !isString(id) || state.metaType().id() != QMetaType::UInt ||
                  (devices.isValid() && !pathsOf(devices, &devicePaths));
    it->known = true;
    if (!it->damaged) {
        it->type = type.toString();
        it->id = id.toString();
        it->state = state.toUInt();
        // Only the first device is used to find the interface.
        it->device = devicePaths.isEmpty() ? QString() : devicePaths.constFirst().path();
    }
    lineChanged(path, wasUp);
}

// An active connection's properties or state changed: a line that came up or
// went down is told, and a dial or hang-up waiting for it sees it.
void NetworkManagerDialup::lineChanged(const QString& path, bool wasUp)
{
    const auto it = m_active.constFind(path);
    if (it == m_active.constEnd())
        return;
    const Active active = *it; // a slot may change the active connections
    const bool up = isLineUp(active);
    // Coming up means either a held line reappearing under a new path after a restart, or a
    // genuinely new line.
    if (up && !wasUp) {
        if (m_held.contains(active.id)) {
            // The line held while NetworkManager was away: the same line, going on.
            const Active held = m_held.take(active.id);
            // The held interface is carried over and m_counters is left alone, so the totals
            // continue from the same LineCounter.
            m_active[path].interface = held.interface;
            if (m_hangUpHeld.remove(active.id))
                deactivate(path); // asked while NetworkManager was away
            // A dial that had succeeded before the restart is tied to the new path, so
            // connectedEntry and requestCounters prefer it again.
            if (m_heldDial == active.id) {
                m_dialPath = path;
                m_heldDial.clear();
            }
        } else {
            m_counters.remove(active.id); // a new line counts afresh
            m_lineInterface.remove(active.id);
            emit lineUp(active.id);
        }
        // readInterface does nothing when the interface is already known, but it still answers any
        // waiting counter requests.
        readInterface(path);
    } else if (wasUp && !up) {
        lineWentDown(active);
    }
    // Both checks run on every change, because this path may be the one a dial or a hang-up is
    // waiting on.
    checkDial();
    checkHangUp();
}

void NetworkManagerDialup::activeStateChanged(uint state, uint reason, const QDBusMessage& message)
{
    // The last reason reported for the dial path is kept for the failure message.
    if (m_dialling && message.path() == m_dialPath)
        m_dialReason = reason; // told if the dial fails
    setState(message.path(), state);
}

QString nmStateReason(uint reason)
{
    // QT_TRANSLATE_NOOP only marks these texts for translation; they are translated when looked up
    // below.
    static const char* const reasons[] = {
        "",
        "",
        QT_TRANSLATE_NOOP("chronelle::Dialup", "la connexion a été coupée par l'utilisateur"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "le périphérique a été déconnecté"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "le service du fournisseur s'est arrêté"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "la configuration IP est invalide"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "la connexion n'a pas abouti à temps"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "le service du fournisseur n'a pas démarré à temps"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "le service du fournisseur n'a pas pu démarrer"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "les secrets (mot de passe) n'ont pas été fournis"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "l'identification a échoué"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "la connexion a été supprimée"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "une connexion dont elle dépend a échoué"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "le périphérique n'a pas pu être créé"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "le périphérique a été retiré")};
    // A reason past the end of the table, or one of the two empty entries, gives the general
    // message; for example, reason 0 or 99 produces it.
    const QString text = reason < std::size(reasons) && reasons[reason][0] != '\0'
                             ? QCoreApplication::translate("chronelle::Dialup", reasons[reason])
                             : QString();
    return text.isEmpty()
               ? QCoreApplication::translate("chronelle::Dialup",
                                             "NetworkManager n'a pas établi la connexion")
               : QCoreApplication::translate("chronelle::Dialup", "NetworkManager : %1 (raison %2)")
                     .arg(text, QString::number(reason));
}

void NetworkManagerDialup::setState(const QString& path, uint state)
{
    auto it = m_active.find(path);
    if (it == m_active.end())
        return; // not (or no longer) among the manager's active connections
    const bool wasUp = isLineUp(*it);
    // Only the state changes; type, id and device stay as the last GetAll reported them.
    it->state = state;
    lineChanged(path, wasUp);
}

void NetworkManagerDialup::removeActive(const QString& path)
{
    const auto it = m_active.constFind(path);
    if (it == m_active.constEnd())
        return;
    const bool wasUp = isLineUp(*it);
    // The record is copied before it is erased, because lineWentDown needs its id and interface.
    const Active gone = *it;
    m_active.erase(it);
    m_activeToRead.remove(path);
    if (wasUp)
        lineWentDown(gone);
    checkDial();
    checkHangUp();
}

void NetworkManagerDialup::serviceOwnerChanged(const QString& name, const QString& oldOwner,
                                               const QString& newOwner)
{
    Q_UNUSED(name)
    if (!oldOwner.isEmpty()) {
        // NetworkManager left the bus (stopped, restarted, crashed): its answers
        // are lost, not its lines. The lines that were up are held until it
        // comes back and tells which are still there.
        ++m_generation;
        // Pending profile and active reads are forgotten; their callbacks fail the generation
        // check, so the counts can restart from zero.
        m_profileQueue.clear();
        m_profileReads = 0;
        m_activeToRead.clear();
        for (auto it = m_active.cbegin(); it != m_active.cend(); ++it) {
            if (isLineUp(*it)) {
                // Lines are held by profile id because the returning NetworkManager gives the same
                // line a new path; of two up lines sharing an id, only the last is kept.
                m_held.insert(it->id, *it);
                // A finished dial on this line is remembered by id so that it can be tied to the
                // line's new path.
                if (it.key() == m_dialPath && !m_dialling)
                    m_heldDial = it->id;
            }
        }
        m_active.clear();
        m_activeOrder.clear();
        // A dial or hang-up under way will get no answer from the one that left.
        dialEnded(false);
        hangUpEnded();
        // If NetworkManager does not come back within returnMs, the held lines are declared down.
        if (!m_held.isEmpty())
            m_returnTimer.start(m_timeouts.returnMs);
    }
    if (!newOwner.isEmpty()) {
        // The active list must be answered again before held lines are released or ready can hold.
        m_activeListed = false;
        readProfiles();
        readActiveConnections();
    }
}

void NetworkManagerDialup::releaseHeldLines()
{
    m_returnTimer.stop();
    // The held lines are taken out first, so slots connected to lineDown already see none held.
    const QMap<QString, Active> held = std::exchange(m_held, {});
    m_heldDial.clear();
    m_hangUpHeld.clear();
    for (const Active& active : held)
        lineWentDown(active);
    // A hang-up that was waiting on held lines may now be able to finish.
    if (!held.isEmpty())
        checkHangUp();
}

bool NetworkManagerDialup::isConnected()
{
    // Held lines count as connected while NetworkManager is away.
    if (!m_held.isEmpty())
        return true;
    return std::any_of(m_active.cbegin(), m_active.cend(),
                       [this](const Active& active) { return isLineUp(active); });
}

QString NetworkManagerDialup::connectedEntry()
{
    // The order of preference is the dialled line, then a dial held across a restart, then the
    // first up line in NetworkManager's order, then the smallest held id.
    if (m_active.contains(m_dialPath) && isLineUp(m_active.value(m_dialPath)))
        return m_active.value(m_dialPath).id;
    if (!m_heldDial.isEmpty())
        return m_heldDial;
    for (const QString& path : std::as_const(m_activeOrder)) {
        const auto it = m_active.constFind(path);
        if (it != m_active.constEnd() && isLineUp(*it))
            return it->id;
    }
    return m_held.isEmpty() ? QString() : m_held.firstKey();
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
    // A second dial while one is running fails at once through failDial and leaves the first dial
    // undisturbed.
    if (!profile) {
        failDial(entry, m_dialling ? QCoreApplication::translate(
                                         "chronelle::Dialup", "une numérotation est déjà en cours")
                                   : QCoreApplication::translate(
                                         "chronelle::Dialup", "NetworkManager n'a pas ce profil"));
        return;
    }
    m_dialling = true;
    // The reason is reset so that an earlier dial's StateChanged reason is not blamed for this
    // one.
    m_dialReason = 0;
    m_dialEntry = entry;
    m_dialPath.clear();
    m_heldDial.clear();
    // Numbering each dial lets a late ActivateConnection reply from an abandoned dial be
    // recognised.
    const int dial = ++m_dialCount;
    m_dialTimer.start(m_timeouts.dialMs);
    // The two "/" paths leave the choice of device and specific object to NetworkManager.
    const QDBusMessage call =
        managerCall(QStringLiteral("ActivateConnection"),
                    {QVariant::fromValue(QDBusObjectPath(profile->path)),
                     QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))),
                     QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))});
    callLater(call, m_timeouts.dialMs, [this, dial](const QDBusMessage& reply) {
        const QString path = hasSignature(reply, "o")
                                 ? reply.arguments().constFirst().value<QDBusObjectPath>().path()
                                 : QString();
        // A reply of "/" or one without a path means nothing was activated.
        const bool made = !path.isEmpty() && path != QLatin1String("/");
        if (!m_dialling || dial != m_dialCount) {
            // This dial was given up: its line must not stay behind.
            if (made)
                deactivate(path);
            return;
        }
        if (!made) {
            dialEnded(false,
                      reply.type() == QDBusMessage::ErrorMessage
                          ? QCoreApplication::translate("chronelle::Dialup", "NetworkManager : %1")
                                .arg(reply.errorMessage())
                          : QString());
            return;
        }
        m_dialPath = path;
        if (!m_active.contains(path)) {
            // The manager's list has not told of it yet.
            m_active.insert(path, Active());
            // The line's GetAll answer then goes through applyActive and lineChanged, which call
            // checkDial.
            readActive(path);
            return;
        }
        checkDial();
    });
}

void NetworkManagerDialup::checkDial()
{
    // Nothing can be decided until ActivateConnection has returned a path.
    if (!m_dialling || m_dialPath.isEmpty())
        return;
    const auto it = m_active.constFind(m_dialPath);
    if (it != m_active.constEnd() && it->damaged) {
        // An answer that cannot be trusted is a failed dial: what it
        // activated is hung up.
        deactivate(m_dialPath);
        dialEnded(false);
    } else if (it == m_active.constEnd() || (it->known && it->state >= kDeactivating)) {
        dialEnded(false);
    } else if (isLineUp(*it)) {
        dialEnded(true);
    } else if (it->known && it->state == kActivated) {
        // Activated, but not a listed type: not what was dialled.
        deactivate(m_dialPath);
        dialEnded(false);
    }
}

void NetworkManagerDialup::dialEnded(bool connected, const QString& reason)
{
    // Calling this twice is harmless, because the timer, a reply and a restart may all try to end
    // the same dial.
    if (!m_dialling)
        return;
    m_dialTimer.stop();
    m_dialling = false;
    const QString entry = m_dialEntry;
    m_dialEntry.clear();
    if (connected) {
        // On success m_dialPath stays set, marking the dialled line for connectedEntry,
        // requestCounters and a restart.
        emit dialFinished(entry, true);
        return;
    }
    m_dialPath.clear();
    // A reason given by the caller wins; otherwise the last NetworkManager state reason is turned
    // into text.
    failDial(entry, !reason.isEmpty() ? reason : nmStateReason(m_dialReason));
}

// --- hanging up -------------------------------------------------------------------

void NetworkManagerDialup::startHangUp()
{
    // No entry means every line of a listed type.
    hangUp(std::nullopt);
}

void NetworkManagerDialup::startHangUpLine(const QString& entry)
{
    hangUp(entry);
}

bool NetworkManagerDialup::isEntryUp(const QString& entry) const
{
    return m_held.contains(entry) ||
           std::any_of(m_active.cbegin(), m_active.cend(), [&](const Active& active) {
               return active.id == entry && isLineUp(active);
           });
}

bool NetworkManagerDialup::hungUp() const
{
    // After hanging up everything, success needs no line up and none held; after per-entry
    // hang-ups, only those entries' lines matter.
    if (m_hangUpEvery)
        return m_held.isEmpty() &&
               std::none_of(m_active.cbegin(), m_active.cend(),
                            [this](const Active& active) { return isLineUp(active); });
    return std::none_of(m_hangUpEntries.cbegin(), m_hangUpEntries.cend(),
                        [this](const QString& entry) { return isEntryUp(entry); });
}

void NetworkManagerDialup::hangUp(const std::optional<QString>& entry)
{
    // With no entry, every id is wanted.
    const auto wanted = [&entry](const QString& id) { return !entry || id == *entry; };
    // Lines held while NetworkManager is away are hung up when it is back;
    // meanwhile they are still up, and told so.
    for (auto it = m_held.cbegin(); it != m_held.cend(); ++it) {
        if (wanted(it.key()))
            m_hangUpHeld.insert(it.key());
    }
    QStringList lines;
    for (auto it = m_active.cbegin(); it != m_active.cend(); ++it) {
        // Every line of a listed type, up or on its way (never the LAN or
        // loopback); with an entry, only the lines of its profile.
        if (it->known && !it->damaged && m_types.contains(it->type) && it->state < kDeactivating &&
            wanted(it->id) && !m_hangingUpPaths.contains(it.key()))
            lines.append(it.key());
    }
    // A new hang-up starts its scope afresh, while one joining a hang-up under way widens it: an
    // entry is added to the set, and no entry makes it every line.
    if (!m_hangingUp) {
        m_hangUpEvery = !entry;
        m_hangUpEntries.clear();
    }
    if (entry)
        m_hangUpEntries.insert(*entry);
    else
        m_hangUpEvery = true;
    // With nothing to deactivate and nothing under way, the answer comes at once; it is true only
    // if the wanted lines are already down, and held lines count as up.
    if (!m_hangingUp && lines.isEmpty()) {
        emit hangUpFinished(hungUp());
        return;
    }
    if (!m_hangingUp) {
        m_hangingUp = true;
        // The count lets replies belonging to a hang-up that has already ended be ignored.
        ++m_hangUpCount;
    }
    // A hang-up under way waits for these lines too, and tells for both.
    const int hangUp = m_hangUpCount;
    m_hangingUpPaths.unite(QSet<QString>(lines.cbegin(), lines.cend()));
    // Each DeactivateConnection reply is awaited as well as the state change, and checkHangUp
    // finishes only when both are done.
    m_deactivationsPending += int(lines.size());
    // The timer restarts whenever lines are added, so the timeout runs from the latest request.
    m_hangUpTimer.start(m_timeouts.hangUpMs);
    for (const QString& path : std::as_const(lines)) {
        // Only that active connection: another profile's line stays up.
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
        // A path is done once it is gone from the active list or has reached deactivating; it need
        // not be fully deactivated.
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
    // Whether the lines are down is judged before the scope is cleared, so a timeout can report
    // false.
    const bool down = hungUp();
    m_hangUpEntries.clear();
    emit hangUpFinished(down);
}

// --- byte counters ------------------------------------------------------------------

void NetworkManagerDialup::readInterface(const QString& path)
{
    auto it = m_active.find(path);
    // The interface is asked for once per active connection: it is skipped when already known,
    // when there is no device, or when already asked, and pending counter requests are served
    // instead.
    if (it == m_active.end() || !it->interface.isEmpty() || it->device.isEmpty() ||
        it->askedInterface) {
        answerCounters();
        return;
    }
    it->askedInterface = true;
    callLater(
        propertiesCall(it->device, QStringLiteral("Get"), {kDevice, QStringLiteral("IpInterface")}),
        m_timeouts.callMs, [this, path](const QDBusMessage& reply) {
            const auto active = m_active.find(path);
            if (active != m_active.end()) {
                const QVariant name = firstArgument(reply);
                if (hasSignature(reply, "v") && isString(name) &&
                    isSafeInterfaceName(name.toString()))
                    active->interface = name.toString();
                else
                    active->device.clear(); // no interface to read
                // An up line records its interface by id and takes a first reading, so its counter
                // has a base before any request arrives.
                if (isLineUp(*active)) {
                    m_lineInterface.insert(active->id, active->interface);
                    qint64 received = 0, sent = 0;
                    readCounters(active->id, active->interface, &received, &sent);
                }
            }
            answerCounters();
        });
}

bool NetworkManagerDialup::readCounters(const QString& entry, const QString& interface,
                                        qint64* received, qint64* sent)
{
    int index = 0;
    quint64 in = 0, out = 0;
    // A fresh reading is added only when the interface exists; otherwise the entry's last totals
    // are returned, and false means the entry was never read.
    if (!interface.isEmpty() &&
        readInterfaceCounters(m_timeouts.netFolder, interface, &index, &in, &out))
        m_counters[entry].add(index, in, out);
    const auto it = m_counters.constFind(entry);
    if (it == m_counters.constEnd() || !it->known())
        return false;
    *received = it->received();
    *sent = it->sent();
    return true;
}

void NetworkManagerDialup::linkEvent(const LinkEvent& event)
{
    // The final counters of a line's interface that the kernel removed.
    if (!event.removed || !event.hasCounters)
        return;
    for (auto it = m_lineInterface.cbegin(); it != m_lineInterface.cend(); ++it) {
        // The interface of that name last read for the line, not a later one.
        const auto counter = m_counters.find(it.key());
        // add with the same index counts the step from the last sysfs reading to these final
        // totals, so bytes counted after that reading are not lost.
        if (it.value() == event.name && counter != m_counters.end() &&
            (counter->index() == 0 || counter->index() == event.index))
            counter->add(event.index, event.received, event.sent);
    }
}

void NetworkManagerDialup::lineWentDown(const Active& active)
{
    if (!active.interface.isEmpty()) {
        // Its last counters, while the interface may still be there.
        m_lineInterface.insert(active.id, active.interface);
        qint64 received = 0, sent = 0;
        readCounters(active.id, active.interface, &received, &sent);
    }
    // lineDown is emitted after the final reading, so a slot asking for counters gets it.
    emit lineDown(active.id);
}

void NetworkManagerDialup::requestCounters(const QString& entry)
{
    // The line of the entry that is up (the dialled one first), else the one that went down.
    QString path;
    // All up lines of the entry are scanned and the last one met is kept, unless the dialled line
    // is found, which stops the scan.
    for (auto it = m_active.cbegin(); it != m_active.cend(); ++it) {
        if (it->id == entry && isLineUp(*it)) {
            path = it.key();
            if (path == m_dialPath)
                break;
        }
    }
    CounterRequest request{entry, path};
    // With no up line, the counters come from a held line's interface or the one last recorded for
    // the entry, and the answer is still given from the event loop.
    if (path.isEmpty()) {
        const auto held = m_held.constFind(entry);
        const QString interface =
            held != m_held.constEnd() ? held->interface : m_lineInterface.value(entry);
        readCounters(entry, interface, &request.received, &request.sent);
    }
    m_counterRequests.append(request);
    if (path.isEmpty())
        QTimer::singleShot(0, this, &NetworkManagerDialup::answerCounters);
    else
        readInterface(path);
}

// Answers the requests in the order asked, each once its line's interface is known.
void NetworkManagerDialup::answerCounters()
{
    // Requests are answered strictly in order, so one whose interface is still being read holds
    // back all later ones.
    while (!m_counterRequests.isEmpty()) {
        CounterRequest& first = m_counterRequests.first();
        if (!first.path.isEmpty()) {
            const auto active = m_active.constFind(first.path);
            if (active != m_active.constEnd() && active->interface.isEmpty() &&
                !active->device.isEmpty())
                return; // its interface is being read
            const QString interface =
                active != m_active.constEnd() ? active->interface : m_lineInterface.value(first.entry);
            // readCounters leaves the request's values untouched when the entry was never read.
            readCounters(first.entry, interface, &first.received, &first.sent);
        }
        const CounterRequest answered = m_counterRequests.takeFirst();
        emit countersRead(answered.entry, answered.received, answered.sent);
    }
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
    // The programs are tried in this order, and the first one found is used.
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
