#pragma once
// The dial-up service on NetworkManager, over D-Bus. The phonebook is the saved
// connection profiles of the dial-up types (mobile broadband, PPPoE, Bluetooth
// dial-up networking), a list that can be widened to any profile type.
//
// The service keeps its own view of NetworkManager, read without waiting when
// it is made and then kept current by NetworkManager's signals (profiles added,
// changed or removed; active connections appearing, changing state, going
// away). Asking for the phonebook or whether a line is up reads that view:
// nothing is asked of D-Bus while a line is simply up, and nothing ever waits
// on D-Bus. The phonebook fills as the profiles arrive (entriesChanged()), and
// ready() tells when NetworkManager has answered the first reading.
//
// Every answer is checked: a value of the wrong type makes the profile or the
// active connection unreadable (a dial that meets one fails, and what it
// activated is hung up), and what one answer or signal may hold is bounded.
//
// NetworkManager leaving the bus (a restart) does not end a line: its lines are
// held, up to a minute, until it comes back; a line found again is the same
// line, so nothing is told; a line not found again is told down.
//
// A line's byte counters are those of its network interface (the device's
// IpInterface), read from the kernel when asked; when the interface is gone,
// the final counters the kernel gave when it was removed (RTM_DELLINK), else
// the last reading. NetworkManager's own settings (RefreshRateMs) are never
// written.

#include "core/dialupservice.h"
#include "dialup/hiddenpassword.h"
#include "dialup/linkstatistics.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <optional>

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
        int dialMs = 120000;  // activation gives up after this
        int hangUpMs = 5000;  // waiting for hung-up lines to leave the activated state
        int callMs = 5000;    // one D-Bus call that changes something
        int readMs = 25000;   // one reading; a reading left unanswered is asked again
        int returnMs = 60000; // how long NetworkManager gone from the bus is waited for
        // Where the kernel shows the interfaces' counters, and whether its link
        // messages are heard (tests point the folder at a tree of their own).
        QString netFolder = QStringLiteral("/sys/class/net");
        bool netlink = true;
    };

    NetworkManagerDialup(QStringList types, QDBusConnection bus, Timeouts timeouts);
    explicit NetworkManagerDialup(QStringList types,
                                  QDBusConnection bus = QDBusConnection::systemBus());
    ~NetworkManagerDialup() override;

    QString backendName() const override { return QStringLiteral("networkmanager"); }
    bool isReady() const override { return m_ready; }
    QStringList entries() override;
    bool entryDialParams(const QString& entry, QString* user, QString* password) override;
    void startDial(const QString& entry, const QString& user, const QString& password) override;
    void startHangUp() override;
    // Deactivates the active connections of that profile only.
    void startHangUpLine(const QString& entry) override;
    bool isConfigured() override;
    bool isConnected() override;
    QString connectedEntry() override;
    bool hasEditor(const ShellService& shell) const override;
    bool openEditor(ShellService& shell) override;
    void requestCounters(const QString& entry) override;

    QStringList types() const { return m_types; }
    // Lines are held while NetworkManager is away from the bus.
    bool holdsLines() const { return !m_held.isEmpty(); }

    // What one answer or signal may hold: more is taken as a damaged answer.
    static constexpr int kMaxProfiles = 4096;
    static constexpr int kMaxActive = 256;
    // Profiles read at the same time.
    static constexpr int kReadsInFlight = 16;

    // Whether NetworkManager answers on the bus (a quick question to the bus's
    // own list), asked without waiting: `answered` runs once, from the event
    // loop, with false without a bus, on an error or after `timeoutMs`. Nothing
    // runs once `context` is gone.
    static void askAnswers(const QDBusConnection& bus, QObject* context,
                           std::function<void(bool)> answered, int timeoutMs = 1000);

  private slots:
    void managerPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                  const QStringList& invalidated);
    void activeStateChanged(uint state, uint reason, const QDBusMessage& message);
    void profileAdded(const QDBusObjectPath& path);
    void profileRemoved(const QDBusObjectPath& path);
    void profileUpdated(const QDBusMessage& message);
    void serviceOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

  private:
    // Whether a profile has a stored password, as far as the program may know.
    enum class Secret { Unknown, Asking, Stored, None };
    struct Profile {
        QString path;
        bool read = false; // its settings arrived and were well formed
        QString id, type, user;
        QString credentialSetting; // the setting holding user and password, "" when none
        Secret secret = Secret::Unknown;
    };
    static Profile unreadProfile(const QString& path)
    {
        Profile profile;
        profile.path = path;
        return profile;
    }
    struct Active {
        QString type;
        QString id;
        uint state = 0;
        bool known = false;   // its type and id have been read
        bool damaged = false; // its properties were of the wrong types
        QString device;       // its first device, "" when none
        QString interface;    // the device's network interface, "" until read
        bool askedInterface = false;
    };
    struct CounterRequest {
        QString entry;
        QString path; // the line waiting for its interface, "" when answered
        qint64 received = -1, sent = -1;
    };
    using Reply = std::function<void(const QDBusMessage&)>;

    void listen();
    // Sends a call; `done` gets the reply (or the error) later, on the event loop.
    void callLater(const QDBusMessage& call, int timeoutMs, Reply done);
    // A reading: asked again for as long as NetworkManager does not answer.
    void read(const QDBusMessage& call, Reply done);
    QDBusMessage managerCall(const QString& method, const QVariantList& arguments) const;
    void deactivate(const QString& path);

    void readProfiles();
    void queueProfileRead(const QString& path);
    void readQueuedProfiles();
    void profileRead(const QString& path, const QDBusMessage& reply);
    void askSecret(Profile& profile);
    Profile* profileAt(const QString& path);
    const Profile* findProfile(const QString& entry) const;
    void tellEntries();

    void readActiveConnections();
    void setActivePaths(const QList<QDBusObjectPath>& paths);
    void readActive(const QString& path);
    void applyActive(const QString& path, const QVariantMap& properties);
    void setState(const QString& path, uint state);
    void removeActive(const QString& path);
    bool isLineUp(const Active& active) const;
    // Tells that the line of `active` came up or went down.
    void lineChanged(const QString& path, bool wasUp);
    void lineWentDown(const Active& active);
    void checkReady();
    // Lines held while NetworkManager was away that were not found again are down.
    void releaseHeldLines();

    // `reason`: why a dial failed, as NetworkManager told it ("" for none).
    void dialEnded(bool connected, const QString& reason = QString());
    void checkDial();
    // Hangs up the lines of `entry`, or every dial-up line when none is given.
    void hangUp(const std::optional<QString>& entry);
    bool isEntryUp(const QString& entry) const;
    // The lines the hang-up under way is for are down.
    bool hungUp() const;
    void checkHangUp();
    void hangUpEnded();

    void readInterface(const QString& path);
    // The counters of a line's interface, kept for when it goes.
    bool readCounters(const QString& entry, const QString& interface, qint64* received,
                      qint64* sent);
    void linkEvent(const LinkEvent& event);
    void answerCounters();

    QStringList m_types;
    QDBusConnection m_bus;
    Timeouts m_timeouts;

    QList<Profile> m_profiles; // every saved profile, in NetworkManager's order
    QStringList m_toldEntries; // the phonebook as last told
    QStringList m_profileQueue;
    int m_profileReads = 0;
    QSet<QString> m_profilesToRead; // the first reading's profiles not read yet
    bool m_profilesListed = false;

    QMap<QString, Active> m_active; // active connection path -> what is known of it
    QStringList m_activeOrder;      // the manager's order of its active connections
    QSet<QString> m_activeToRead;   // the active connections of a reading not read yet
    bool m_activeListed = false;
    bool m_ready = false;

    // Lines that were up when NetworkManager left the bus, by entry.
    QMap<QString, Active> m_held;
    QString m_heldDial;         // the entry of the program's own line among them
    QSet<QString> m_hangUpHeld; // held lines to hang up once NetworkManager is back
    QTimer m_returnTimer;

    bool m_dialling = false;
    QString m_dialEntry;
    QString m_dialPath;    // the active connection made by the dial, once known
    uint m_dialReason = 0; // the last state reason of that active connection
    int m_dialCount = 0;
    QTimer m_dialTimer;

    bool m_hangingUp = false;
    QSet<QString> m_hangingUpPaths; // lines still to leave the activated state
    bool m_hangUpEvery = false;     // the hang-up under way is for every line
    QSet<QString> m_hangUpEntries;  // else for the lines of these entries
    int m_deactivationsPending = 0;
    int m_hangUpCount = 0;
    QTimer m_hangUpTimer;

    int m_generation = 0; // replies of a NetworkManager that went away are ignored

    QMap<QString, LineCounter> m_counters;  // entry -> the counters of its line
    QMap<QString, QString> m_lineInterface; // entry -> the interface of its last line
    QList<CounterRequest> m_counterRequests;
    LinkWatcher* m_links = nullptr;
};

} // namespace chronelle
