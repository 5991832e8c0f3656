#pragma once
// The dial-up service on NetworkManager, over D-Bus. The phonebook is the saved
// connection profiles of the dial-up types (mobile broadband, PPPoE, Bluetooth
// dial-up networking), a list that can be widened to any profile type.
//
// The service keeps its own view of NetworkManager, read once when it is made
// and then kept current by NetworkManager's signals (profiles added, changed
// or removed; active connections appearing, changing state, going away). Asking
// for the phonebook or whether a line is up reads that view: nothing is asked of
// D-Bus while a line is simply up. Dial and hang-up are asynchronous calls.
//
// A line's byte counters are its device's statistics (RxBytes, TxBytes), read
// when asked. NetworkManager keeps them current only while the device's
// RefreshRateMs is not 0: the first reading of a line sets it when it is 0, and
// the line's going down sets it back. The counters NetworkManager tells of
// meanwhile are kept, so a line that dropped still has its last counters.

#include "dialup/dialupservice.h"
#include "dialup/hiddenpassword.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <functional>

namespace chronelle
{

// What an active connection's state reason means (NMActiveConnectionStateReason),
// in French; a plain failure when it gives none.
QString nmStateReason(uint reason);

// The profile types dialled by default.
QStringList defaultNetworkManagerTypes();
// The default types widened by a comma-separated list of NetworkManager type
// names ("gsm,802-3-ethernet"); "ethernet", "wifi" and "wireless" stand for
// their NetworkManager names.
QStringList networkManagerTypes(const QString& extra);

class NetworkManagerDialup : public DialupService
{
    Q_OBJECT
  public:
    using Settings = QMap<QString, QVariantMap>; // a{sa{sv}}

    struct Timeouts {
        int dialMs = 120000; // activation gives up after this
        int hangUpMs = 5000; // waiting for hung-up lines to leave the activated state
        int callMs = 5000;   // one D-Bus call
    };

    NetworkManagerDialup(QStringList types, QDBusConnection bus, Timeouts timeouts);
    explicit NetworkManagerDialup(QStringList types,
                                  QDBusConnection bus = QDBusConnection::systemBus());

    QString backendName() const override { return QStringLiteral("networkmanager"); }
    QStringList entries() override;
    bool entryDialParams(const QString& entry, QString* user, QString* password) override;
    void startDial(const QString& entry, const QString& user, const QString& password) override;
    void startHangUp() override;
    bool isConfigured() override;
    bool isConnected() override;
    QString connectedEntry() override;
    bool hasEditor(const ShellService& shell) const override;
    bool openEditor(ShellService& shell) override;
    void requestCounters(const QString& entry) override;

    // The refresh rate set on a line's device whose counters were not kept current.
    static constexpr uint kRefreshRateMs = 1000;

    QStringList types() const { return m_types; }

    // NetworkManager answers on the bus (a quick check).
    static bool answers(const QDBusConnection& bus, int timeoutMs = 1000);

  private slots:
    void managerPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                  const QStringList& invalidated);
    void activeStateChanged(uint state, uint reason, const QDBusMessage& message);
    void profileAdded(const QDBusObjectPath& path);
    void profileRemoved(const QDBusObjectPath& path);
    void profileUpdated(const QDBusMessage& message);
    void serviceOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void statisticsChanged(const QDBusMessage& message);

  private:
    struct Profile {
        QString path;
        Settings settings;
    };
    struct Active {
        QString type;
        QString id;
        uint state = 0;
        bool known = false; // its type and id have been read
        QString device;     // its first device, "" when none
    };
    using Counters = QPair<qint64, qint64>;
    using Reply = std::function<void(const QDBusMessage&)>;

    void listen();
    // Reads the profiles or the active connections: `now` waits for the answers
    // (only when the service is made), else they arrive later.
    void readProfiles(bool now);
    void readProfile(const QString& path, bool now);
    void readActiveConnections(bool now);
    void send(const QDBusMessage& call, bool now, Reply done);
    // Sends a call; `done` gets the reply (or the error) later, on the event loop.
    void callLater(const QDBusMessage& call, int timeoutMs, Reply done);
    QDBusMessage managerCall(const QString& method, const QVariantList& arguments) const;

    void setActivePaths(const QList<QDBusObjectPath>& paths, bool now);
    void readActive(const QString& path, bool now);
    void applyActive(const QString& path, const QVariantMap& properties);
    void setState(const QString& path, uint state);
    void removeActive(const QString& path);
    bool isLineUp(const Active& active) const;
    void setProfile(const QString& path, const Settings& settings);

    const Profile* findProfile(const QString& entry) const;
    // `reason`: why a dial failed, as NetworkManager told it ("" for none).
    void dialEnded(bool connected, const QString& reason = QString());
    void checkDial();
    void checkHangUp();
    void hangUpEnded();
    // Tells that the line of `active` went down, keeping what its counters need.
    void lineChanged(const Active& active, bool wasUp);
    void lineWentDown(const Active& active);
    // Reads a device's statistics; `done` gets the counters, -1 when unknown.
    void readStatistics(const QString& device, bool mayRaiseRate,
                        std::function<void(qint64, qint64)> done);

    QStringList m_types;
    QDBusConnection m_bus;
    Timeouts m_timeouts;

    QList<Profile> m_profiles;      // every saved profile, in NetworkManager's order
    QMap<QString, Active> m_active; // active connection path -> what is known of it
    QStringList m_activeOrder;      // the manager's order of its active connections

    bool m_dialling = false;
    QString m_dialEntry;
    QString m_dialPath;    // the active connection made by the dial, once known
    uint m_dialReason = 0; // the last state reason of that active connection
    int m_dialCount = 0;
    QTimer m_dialTimer;

    bool m_hangingUp = false;
    QSet<QString> m_hangingUpPaths; // lines still to leave the activated state
    int m_deactivationsPending = 0;
    int m_hangUpCount = 0;
    QTimer m_hangUpTimer;

    int m_generation = 0; // replies of a NetworkManager that went away are ignored

    QMap<QString, Counters> m_heard;     // device -> its last counters read or told
    QMap<QString, QString> m_lastDevice; // entry -> the device of its line that went down
    QSet<QString> m_raisedRate;          // devices whose refresh rate this service set
};

} // namespace chronelle
