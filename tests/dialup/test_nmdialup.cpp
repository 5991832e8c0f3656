// The NetworkManager backend against a NetworkManager mock on a private system
// bus; with_nm_mock.sh starts both and runs this program.

#include "dialup/dialupfactory.h"
#include "dialup/networkmanagerdialup.h"
#include "support/dialupwait.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;
using Settings = NetworkManagerDialup::Settings;

namespace
{

// Every call goes to the NetworkManager service name. The mock's own control methods sit on kMock
// at kMockPath under that same name.
const QString kNm = QStringLiteral("org.freedesktop.NetworkManager");
const QString kNmPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kMockPath = QStringLiteral("/org/freedesktop");
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");

QDBusConnection bus()
{
    return QDBusConnection::systemBus();
}

// A blocking call with a 5-second limit. An error reply is logged and still returned, so callers
// reading arguments().value(0) get an invalid value, which becomes an empty string for paths.
QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                  const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(kNm, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus().call(message, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ErrorMessage)
        qWarning() << method << reply.errorName() << reply.errorMessage();
    return reply;
}

// Runs one of the mock's control methods and returns its first reply argument, or an invalid
// QVariant when there is none.
QVariant mock(const QString& method, const QVariantList& arguments = {})
{
    const QDBusMessage reply = call(kMockPath, kMock, method, arguments);
    return reply.arguments().value(0);
}

// Wraps a string as a D-Bus object path, the type NetworkManager's methods take for profiles,
// devices and active connections.
QVariant path(const QString& p)
{
    return QVariant::fromValue(QDBusObjectPath(p));
}

// A saved profile; `credentials` go into the setting named `setting`.
QString addProfile(const QString& id, const QString& type, const QString& setting = QString(),
                   const QVariantMap& credentials = {})
{
    // Never reset, so each profile made during the run gets a distinct UUID; the third one made
    // ends in 000000000003.
    static int count = 0;
    Settings settings;
    settings[QStringLiteral("connection")] = {
        {QStringLiteral("id"), id},
        {QStringLiteral("type"), type},
        {QStringLiteral("uuid"),
         QStringLiteral("00000000-0000-0000-0000-%1").arg(++count, 12, 10, QLatin1Char('0'))},
    };
    // Credentials go into their own setting only when one is named. The bluetooth profile stores
    // its login under "gsm", so the setting need not match the type.
    if (!setting.isEmpty())
        settings[setting] = credentials;
    // Each profile also gets an ipv4 section with the automatic method.
    settings[QStringLiteral("ipv4")] = {{QStringLiteral("method"), QStringLiteral("auto")}};
    const QDBusMessage reply =
        call(kNmPath + QStringLiteral("/Settings"), kNm + QStringLiteral(".Settings"),
             QStringLiteral("AddConnection"), {QVariant::fromValue(settings)});
    // The object path of the new profile, or empty when AddConnection failed.
    return reply.arguments().value(0).value<QDBusObjectPath>().path();
}

QVariantMap login(const QString& user, const QString& password)
{
    return {{QStringLiteral("username"), user}, {QStringLiteral("password"), password}};
}

QVariant nmProperty(const QString& objectPath, const QString& interface, const QString& name)
{
    // Properties.Get answers with the value wrapped in a QDBusVariant, which is unwrapped here. An
    // error reply leaves an invalid QVariant.
    const QDBusMessage reply = call(objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {interface, name});
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

// Active connection path -> its profile's id and state.
QMap<QString, QPair<QString, uint>> activeConnections()
{
    QMap<QString, QPair<QString, uint>> result;
    const QVariant value = nmProperty(kNmPath, kNm, QStringLiteral("ActiveConnections"));
    // The ActiveConnections array arrives still marshalled as a QDBusArgument and has to be turned
    // into object paths.
    const auto paths = qdbus_cast<QList<QDBusObjectPath>>(value.value<QDBusArgument>());
    const QString active = kNm + QStringLiteral(".Connection.Active");
    for (const QDBusObjectPath& p : paths)
        result[p.path()] = {nmProperty(p.path(), active, QStringLiteral("Id")).toString(),
                            nmProperty(p.path(), active, QStringLiteral("State")).toUInt()};
    return result;
}

QStringList activeIds()
{
    QStringList ids;
    for (const auto& entry : activeConnections())
        ids << entry.first;
    // Sorted so comparisons do not depend on the order in which the bus lists connections.
    ids.sort();
    return ids;
}

// Only the dial time-out is set, to 10 seconds; other fields keep their defaults.
NetworkManagerDialup::Timeouts quick()
{
    NetworkManagerDialup::Timeouts timeouts;
    timeouts.dialMs = 10000;
    return timeouts;
}

// Waits until the service has read NetworkManager.
bool ready(NetworkManagerDialup& dialup)
{
    QSignalSpy spy(&dialup, &DialupService::ready);
    // isReady is checked first because ready may have fired before the spy existed; otherwise this
    // waits up to 10 seconds for it.
    return dialup.isReady() || spy.wait(10000);
}

// The counters told by countersRead(), one pair per answer.
QList<QList<qint64>> readings(const QSignalSpy& spy)
{
    QList<QList<qint64>> list;
    for (const QList<QVariant>& arguments : spy)
        list << QList<qint64>{arguments.at(1).toLongLong(), arguments.at(2).toLongLong()};
    return list;
}

// The entry name carried by each emission of a lineUp or lineDown spy, in order.
QStringList names(const QSignalSpy& spy)
{
    QStringList list;
    for (const QList<QVariant>& arguments : spy)
        list << arguments.at(0).toString();
    return list;
}

// The method calls this process sends on the bus, as a monitor on the bus sees
// them ("mc" lines of dbus-monitor's profile).
class CallMonitor
{
  public:
    // Runs dbus-monitor on the private system bus and keeps only method calls whose sender is this
    // process's unique name. In profile mode each line is tab-separated, with method calls marked
    // "mc" and the member last.
    bool start()
    {
        m_process.start(
            QStringLiteral("dbus-monitor"),
            {QStringLiteral("--address"), qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS"),
             QStringLiteral("--profile"),
             QStringLiteral("type='method_call',sender='%1'").arg(bus().baseService())});
        if (!m_process.waitForStarted())
            return false;
        // In place once the bus has taken its name back.
        QDeadlineTimer deadline(10000);
        // Polls in 100 ms slices for up to 10 seconds. Returning false when the marker never shows
        // keeps a test from trusting a monitor that may miss calls.
        while (!m_output.contains("NameLost") && !deadline.hasExpired()) {
            m_process.waitForReadyRead(100);
            m_output += m_process.readAllStandardOutput();
        }
        return m_output.contains("NameLost");
    }
    // The members called, in order.
    QStringList stop()
    {
        // Terminates the monitor, collects what it still printed, and keeps the last tab field of
        // each "mc" line, which is the member name.
        m_process.terminate();
        m_process.waitForFinished(5000);
        m_output += m_process.readAllStandardOutput();
        QStringList members;
        for (const QByteArray& line : m_output.split('\n')) {
            if (line.startsWith("mc\t"))
                members << QString::fromUtf8(line.split('\t').last());
        }
        return members;
    }

  private:
    QProcess m_process;
    QByteArray m_output;
};

QString ownerOf(const QString& name)
{
    // The unique name that owns a well-known name, or empty when nobody does. restartKeepsTheLine
    // uses it to reach the mock after the mock gives up the NetworkManager name.
    return bus().interface()->serviceOwner(name).value();
}

} // namespace

class TestNmDialup : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void listsDialupProfilesInOrder();
    void emptyPhonebook();
    void detectedWithoutWaiting();
    void credentials_data();
    void credentials();
    void passwordNotStored();
    void dialSucceeds();
    void dialFails_data();
    void dialFails();
    void dialGivesUpAfterItsTimeOut();
    void dialEndsWhenTheLineIsActivated();
    void hangUpEndsDialupLinesOnly();
    void hangUpOfOneLineLeavesTheOthers();
    void lineOpenedElsewhereIsNoticed();
    void phonebookFollowsProfileChanges();
    void nothingIsAskedWhileALineIsUp();
    void widenedTypes();
    void countersOfTheLinesInterface();
    void slowServiceHoldsNothing();
    void damagedActivationIsHungUp();
    void floodOfActiveConnectionsIsBounded();
    void restartKeepsTheLine_data();
    void restartKeepsTheLine();

  private:
    // Object paths of the profiles init adds before each test.
    QString m_mobile, m_dsl, m_agent, m_bluetooth, m_denied, m_wired, m_wifi;
};

void TestNmDialup::initTestCase()
{
    // The whole test case is skipped unless the script that starts the mock has set this variable.
    if (qEnvironmentVariableIsEmpty("CHRONELLE_NM_MOCK"))
        QSKIP("needs the NetworkManager mock: run through with_nm_mock.sh (ctest does)");
    // Settings is a map of maps, so it must be registered with the D-Bus type system before
    // AddConnection can marshal it.
    qDBusRegisterMetaType<Settings>();
    QVERIFY2(bus().isConnected(), qPrintable(bus().lastError().message()));
    bool answered = false, answers = false;
    // askAnswers replies through the callback, not by return. QTRY_VERIFY spins the event loop
    // until the callback runs, and the mock must answer yes.
    NetworkManagerDialup::askAnswers(bus(), this,
                                     [&](bool yes) { answered = true, answers = yes; });
    QTRY_VERIFY(answered);
    QVERIFY(answers);
}

void TestNmDialup::init()
{
    // Each test starts from a cleared mock with activations taking 50 ms, then adds seven profiles
    // in a fixed order. Only the five dial-up ones appear in the default phonebook, and in this
    // same order.
    mock(QStringLiteral("Reset"));
    mock(QStringLiteral("SetActivationDelay"), {50u});
    m_mobile = addProfile(QStringLiteral("Mobile A"), QStringLiteral("gsm"), QStringLiteral("gsm"),
                          login(QStringLiteral("gsmuser"), QStringLiteral("gsmpass")));
    m_wired = addProfile(QStringLiteral("Wired"), QStringLiteral("802-3-ethernet"));
    m_dsl = addProfile(QStringLiteral("DSL"), QStringLiteral("pppoe"), QStringLiteral("pppoe"),
                       login(QStringLiteral("dsluser"), QStringLiteral("dslpass")));
    m_agent =
        addProfile(QStringLiteral("CDMA agent"), QStringLiteral("cdma"), QStringLiteral("cdma"),
                   {{QStringLiteral("username"), QStringLiteral("cdmauser")},
                    {QStringLiteral("password-flags"), QVariant::fromValue(1u)}});
    m_wifi = addProfile(QStringLiteral("Home"), QStringLiteral("802-11-wireless"));
    m_bluetooth =
        addProfile(QStringLiteral("Phone DUN"), QStringLiteral("bluetooth"), QStringLiteral("gsm"),
                   login(QStringLiteral("btuser"), QStringLiteral("btpass")));
    m_denied = addProfile(QStringLiteral("Locked"), QStringLiteral("gsm"), QStringLiteral("gsm"),
                          login(QStringLiteral("lockuser"), QStringLiteral("secret")));
    // The mock refuses secrets for the Locked profile; the non-empty path shows the last
    // AddConnection went through.
    mock(QStringLiteral("SetSecretsDenied"), {path(m_denied), true});
    QVERIFY(!m_denied.isEmpty());
}

void TestNmDialup::listsDialupProfilesInOrder()
{
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QVERIFY(ready(dialup));
    QCOMPARE(dialup.backendName(), QStringLiteral("networkmanager"));
    // Wired and Home are left out by the default types, and the others keep their order of
    // creation.
    QCOMPARE(dialup.entries(),
             (QStringList{"Mobile A", "DSL", "CDMA agent", "Phone DUN", "Locked"}));
    QVERIFY(dialup.isConfigured());
    QVERIFY(!dialup.isConnected());
}

// The start's detection asks the bus without waiting, then lists the
// profiles as NetworkManager's own service does.
void TestNmDialup::detectedWithoutWaiting()
{
    QList<DialupBackend> made;
    DetectedDialup detected(
        [](QObject* context, std::function<void(bool)> answered) {
            // Detection uses the real askAnswers on the bus, with the DetectedDialup as its
            // context.
            NetworkManagerDialup::askAnswers(bus(), context, std::move(answered));
        },
        [] { return true; },
        [&made](DialupBackend backend) -> std::unique_ptr<DialupService> {
            made << backend;
            return std::make_unique<NetworkManagerDialup>(defaultNetworkManagerTypes(), bus(),
                                                          quick());
        });
    QVERIFY(!detected.isReady()); // nothing waited for
    QVERIFY(detected.entries().isEmpty());
    QSignalSpy readySpy(&detected, &DialupService::ready);
    // QTRY_COMPARE runs the event loop until the bus answer has built the NetworkManager backend
    // and that backend has read the profiles.
    QTRY_COMPARE(readySpy.size(), 1);
    QCOMPARE(made, QList<DialupBackend>{DialupBackend::NetworkManager});
    QCOMPARE(detected.backendName(), QStringLiteral("networkmanager"));
    QCOMPARE(detected.entries(),
             (QStringList{"Mobile A", "DSL", "CDMA agent", "Phone DUN", "Locked"}));
}

void TestNmDialup::emptyPhonebook()
{
    // Reset again after init so only a wired profile exists, which gives an empty phonebook.
    // Hanging up with no line must still report success.
    mock(QStringLiteral("Reset"));
    addProfile(QStringLiteral("Wired"), QStringLiteral("802-3-ethernet"));
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QVERIFY(ready(dialup));
    QVERIFY(dialup.entries().isEmpty());
    QVERIFY(!dialup.isConfigured());
    QVERIFY(!dialup.isConnected());
    QVERIFY(hangUpAndWait(dialup));
}

void TestNmDialup::credentials_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    // A stored password is told, never given: NetworkManager dials with it.
    QTest::newRow("gsm") << "Mobile A" << true << "gsmuser"
                         << "********";
    QTest::newRow("pppoe") << "DSL" << true << "dsluser"
                           << "********";
    // Agent-owned and refused secrets are masked the same way as stored ones, with the username
    // still given.
    QTest::newRow("agent-owned password") << "CDMA agent" << true << "cdmauser"
                                          << "********";
    QTest::newRow("bluetooth dial-up") << "Phone DUN" << true << "btuser"
                                       << "********";
    QTest::newRow("secrets refused") << "Locked" << true << "lockuser"
                                     << "********";
    // For a type outside the dial-up list, or an unknown entry, the lookup fails and leaves both
    // outputs as they were, hence "keep".
    QTest::newRow("type not listed") << "Wired" << false << "keep"
                                     << "keep";
    QTest::newRow("unknown") << "Nowhere" << false << "keep"
                             << "keep";
}

void TestNmDialup::credentials()
{
    QFETCH(QString, entry);
    QFETCH(bool, found);
    QFETCH(QString, user);
    QFETCH(QString, password);
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QVERIFY(ready(dialup));
    QString gotUser = QStringLiteral("keep");
    QString gotPassword = QStringLiteral("keep");
    // This first lookup comes before NetworkManager has said anything about secrets.
    QCOMPARE(dialup.entryDialParams(entry, &gotUser, &gotPassword), found);
    QCOMPARE(gotUser, user);
    QCOMPARE(gotPassword, password);
    // Once NetworkManager has told whether a password is stored: the mock
    // answers in order, so its answer to a later call comes after.
    activeConnections();
    QCoreApplication::processEvents();
    // The masked password must still hold after NetworkManager's answer has been handled, for
    // every row here.
    QCOMPARE(dialup.entryDialParams(entry, &gotUser, &gotPassword), found);
    QCOMPARE(gotPassword, password);
}

// A profile without a password: told as stored until NetworkManager has said
// otherwise, then as none, with the change told.
void TestNmDialup::passwordNotStored()
{
    // A gsm profile with a username and no password at all.
    addProfile(QStringLiteral("Sans mot de passe"), QStringLiteral("gsm"), QStringLiteral("gsm"),
               {{QStringLiteral("username"), QStringLiteral("seul")}});
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QVERIFY(ready(dialup));
    QSignalSpy changed(&dialup, &DialupService::entriesChanged);
    QString user, password;
    QVERIFY(dialup.entryDialParams(QStringLiteral("Sans mot de passe"), &user, &password));
    QCOMPARE(user, QStringLiteral("seul"));
    // Waits for the entriesChanged that follows NetworkManager's answer; after it the password
    // comes back empty.
    QVERIFY(changed.wait(5000));
    QVERIFY(dialup.entryDialParams(QStringLiteral("Sans mot de passe"), &user, &password));
    QCOMPARE(password, QString());
}

void TestNmDialup::dialSucceeds()
{
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QVERIFY(ready(dialup));
    QSignalSpy up(&dialup, &DialupService::lineUp);
    QSignalSpy down(&dialup, &DialupService::lineDown);
    // dialAndWait reports the dial's result. Afterwards exactly one connection is active, it is
    // activated, and lineUp fired once with the entry name.
    QVERIFY(dialAndWait(dialup, QStringLiteral("Mobile A")));
    const auto active = activeConnections();
    QCOMPARE(active.size(), 1);
    QCOMPARE(active.first(), qMakePair(QStringLiteral("Mobile A"), 2u));
    QVERIFY(dialup.isConnected());
    QCOMPARE(dialup.connectedEntry(), QStringLiteral("Mobile A"));
    QCOMPARE(names(up), QStringList{"Mobile A"});
    QVERIFY(down.isEmpty());
}

void TestNmDialup::dialFails_data()
{
    QTest::addColumn<QString>("entry");
    // mockSetting names the mock method that makes the DSL profile fail. An empty one means the
    // entry never matches a dial-up profile.
    QTest::addColumn<QString>("mockSetting"); // how the mock makes it fail
    QTest::newRow("login failed") << "DSL"
                                  << "SetConnectionFails";
    QTest::newRow("activation refused") << "DSL"
                                        << "SetConnectionError";
    QTest::newRow("unknown entry") << "Nowhere"
                                   << "";
    QTest::newRow("type not listed") << "Wired"
                                     << "";
}

void TestNmDialup::dialFails()
{
    QFETCH(QString, entry);
    QFETCH(QString, mockSetting);
    if (!mockSetting.isEmpty())
        mock(mockSetting, {path(m_dsl), true});
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QVERIFY(ready(dialup));
    QSignalSpy up(&dialup, &DialupService::lineUp);
    QVERIFY(!dialAndWait(dialup, entry));
    QVERIFY(!dialup.isConnected());
    QCOMPARE(dialup.connectedEntry(), QString());
    QVERIFY(activeConnections().isEmpty());
    QVERIFY(up.isEmpty());
    // Why, as NetworkManager told it.
    QVERIFY(dialup.dialFailure().contains(QStringLiteral("NetworkManager")));
    // For a failed login the message is expected word for word, carrying the reason number
    // NetworkManager gave.
    if (mockSetting == QLatin1String("SetConnectionFails"))
        QCOMPARE(dialup.dialFailure(),
                 QStringLiteral("NetworkManager : l'identification a échoué (raison 10)"));
    // The failure does not stick: another entry still dials.
    QVERIFY(dialAndWait(dialup, QStringLiteral("Mobile A")));
}

void TestNmDialup::dialGivesUpAfterItsTimeOut()
{
    // Activations now take 60 seconds, far beyond the 300 ms dial time-out set below.
    mock(QStringLiteral("SetActivationDelay"), {60000u});
    NetworkManagerDialup::Timeouts timeouts = quick();
    timeouts.dialMs = 300;
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), timeouts);
    QVERIFY(ready(dialup));
    QVERIFY(!dialAndWait(dialup, QStringLiteral("Mobile A")));
    // The half-made line is not left behind.
    QTRY_VERIFY(activeConnections().isEmpty());
    QVERIFY(!dialup.isConnected());
}

// The dial ends when NetworkManager has brought the line up, not when it has
// taken the request; a dial refused meanwhile activates nothing.
void TestNmDialup::dialEndsWhenTheLineIsActivated()
{
    mock(QStringLiteral("SetActivationDelay"), {800u});
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QVERIFY(ready(dialup));
    QSignalSpy finished(&dialup, &DialupService::dialFinished);
    QElapsedTimer elapsed;
    elapsed.start();
    // startDial returns before any bus reply. The dial then finishes on its own about 800 ms later
    // through dialFinished.
    dialup.startDial(QStringLiteral("Mobile A"), QString(), QString());
    QVERIFY(elapsed.elapsed() < 200); // no call on the bus is waited for
    // A second dial while one is pending is refused at once: its dialFinished with false is
    // emitted before startDial returns, and nothing is activated for DSL.
    dialup.startDial(QStringLiteral("DSL"), QString(), QString());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.takeFirst(), (QVariantList{QStringLiteral("DSL"), false}));
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.first(), (QVariantList{QStringLiteral("Mobile A"), true}));
    // At least 700 ms rather than 800 leaves room for timer slack, while still showing the dial
    // waited for the activation.
    QVERIFY(elapsed.elapsed() >= 700);
    QCOMPARE(activeIds(), QStringList{"Mobile A"});
}

void TestNmDialup::hangUpEndsDialupLinesOnly()
{
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QVERIFY(ready(dialup));
    QSignalSpy down(&dialup, &DialupService::lineDown);
    // The LAN is up on its own.
    call(kNmPath, kNm, QStringLiteral("ActivateConnection"),
         {path(m_wired), path(QStringLiteral("/")), path(QStringLiteral("/"))});
    // Two dial-up lines can be up at once alongside the LAN.
    QVERIFY(dialAndWait(dialup, QStringLiteral("Mobile A")));
    QVERIFY(dialAndWait(dialup, QStringLiteral("DSL")));
    QTRY_COMPARE(activeIds(), (QStringList{"DSL", "Mobile A", "Wired"}));
    QVERIFY(dialup.isConnected());

    // The hang-up deactivates every dial-up line, tells lineDown for each, and leaves the wired
    // connection activated.
    QVERIFY(hangUpAndWait(dialup));
    QVERIFY(!dialup.isConnected());
    QCOMPARE(dialup.connectedEntry(), QString());
    QStringList gone = names(down);
    gone.sort();
    QCOMPARE(gone, (QStringList{"DSL", "Mobile A"}));
    const auto active = activeConnections();
    QCOMPARE(active.size(), 1);
    QCOMPARE(active.first(), qMakePair(QStringLiteral("Wired"), 2u));
    QVERIFY(hangUpAndWait(dialup)); // nothing left to hang up
    QCOMPARE(activeIds(), QStringList{"Wired"});
}

// The counted line is hung up alone: a listed line another client opened stays
// up, and so does the LAN.
void TestNmDialup::hangUpOfOneLineLeavesTheOthers()
{
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QVERIFY(ready(dialup));
    QSignalSpy up(&dialup, &DialupService::lineUp);
    QSignalSpy down(&dialup, &DialupService::lineDown);
    QSignalSpy finished(&dialup, &DialupService::hangUpFinished);
    call(kNmPath, kNm, QStringLiteral("ActivateConnection"),
         {path(m_wired), path(QStringLiteral("/")), path(QStringLiteral("/"))});
    QVERIFY(dialAndWait(dialup, QStringLiteral("Mobile A")));
    // This activation comes from the test, not the service, and is still told through lineUp after
    // Mobile A.
    call(kNmPath, kNm, QStringLiteral("ActivateConnection"),
         {path(m_dsl), path(QStringLiteral("/")), path(QStringLiteral("/"))});
    QTRY_COMPARE(names(up), (QStringList{"Mobile A", "DSL"}));

    // startHangUpLine targets one entry. hangUpFinished carries the result as its first argument,
    // and connectedEntry moves on to the line still up.
    dialup.startHangUpLine(QStringLiteral("Mobile A"));
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(names(down), QStringList{"Mobile A"});
    QCOMPARE(activeIds(), (QStringList{"DSL", "Wired"}));
    QVERIFY(dialup.isConnected());
    QCOMPARE(dialup.connectedEntry(), QStringLiteral("DSL"));

    // A line that is not up: nothing is deactivated, and it is told down.
    finished.clear();
    dialup.startHangUpLine(QStringLiteral("Mobile A"));
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(activeIds(), (QStringList{"DSL", "Wired"}));
}

void TestNmDialup::lineOpenedElsewhereIsNoticed()
{
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QVERIFY(ready(dialup));
    QSignalSpy up(&dialup, &DialupService::lineUp);
    QSignalSpy down(&dialup, &DialupService::lineDown);
    // Another program opens the LAN, then a dial-up line.
    call(kNmPath, kNm, QStringLiteral("ActivateConnection"),
         {path(m_wired), path(QStringLiteral("/")), path(QStringLiteral("/"))});
    call(kNmPath, kNm, QStringLiteral("ActivateConnection"),
         {path(m_dsl), path(QStringLiteral("/")), path(QStringLiteral("/"))});
    // lineUp follows NetworkManager's own signals; the wired activation is not told at all.
    QVERIFY(up.wait(2000));
    QCOMPARE(names(up), QStringList{"DSL"});
    QVERIFY(dialup.isConnected());
    QCOMPARE(dialup.connectedEntry(), QStringLiteral("DSL"));

    // A service made while the line is up finds it.
    NetworkManagerDialup later(defaultNetworkManagerTypes(), bus(), quick());
    QVERIFY(ready(later));
    QVERIFY(later.isConnected());
    QCOMPARE(later.connectedEntry(), QStringLiteral("DSL"));
    // Hanging up through the second service reaches the first through NetworkManager's signals
    // within a second.
    QVERIFY(hangUpAndWait(later));
    QTRY_COMPARE_WITH_TIMEOUT(down.size(), 1, 1000);
    QCOMPARE(names(down), QStringList{"DSL"});
    QVERIFY(!dialup.isConnected());
    QCOMPARE(activeIds(), QStringList{"Wired"});
}

void TestNmDialup::phonebookFollowsProfileChanges()
{
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QVERIFY(ready(dialup));
    // A profile added while the service runs shows up at the end of the phonebook, its password
    // masked like the others.
    const QString added =
        addProfile(QStringLiteral("Nouveau"), QStringLiteral("gsm"), QStringLiteral("gsm"),
                   login(QStringLiteral("new"), QStringLiteral("pw")));
    QTRY_COMPARE(dialup.entries(),
                 (QStringList{"Mobile A", "DSL", "CDMA agent", "Phone DUN", "Locked", "Nouveau"}));
    QString user, password;
    QVERIFY(dialup.entryDialParams(QStringLiteral("Nouveau"), &user, &password));
    QCOMPARE(user, QStringLiteral("new"));
    QCOMPARE(password, QStringLiteral("********"));
    // Deleting profiles removes their entries, and dialing a deleted one fails.
    call(m_mobile, kNm + QStringLiteral(".Settings.Connection"), QStringLiteral("Delete"));
    call(m_dsl, kNm + QStringLiteral(".Settings.Connection"), QStringLiteral("Delete"));
    call(added, kNm + QStringLiteral(".Settings.Connection"), QStringLiteral("Delete"));
    QTRY_COMPARE(dialup.entries(), (QStringList{"CDMA agent", "Phone DUN", "Locked"}));
    QVERIFY(!dialAndWait(dialup, QStringLiteral("DSL")));
}

void TestNmDialup::nothingIsAskedWhileALineIsUp()
{
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QVERIFY(ready(dialup));
    // A line is brought up first, so the questions below have a connected line to report.
    QVERIFY(dialAndWait(dialup, QStringLiteral("Mobile A")));
    // A monitor on the bus lists the method calls this process sends.
    QProcess monitor;
    // The same filter as CallMonitor: only method calls this process sends on the private bus.
    monitor.start(QStringLiteral("dbus-monitor"),
                  {QStringLiteral("--address"), qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS"),
                   QStringLiteral("--profile"),
                   QStringLiteral("type='method_call',sender='%1'").arg(bus().baseService())});
    QVERIFY(monitor.waitForStarted());
    QByteArray output;
    // Reads output until NameLost shows the monitor is in place, for up to 5 seconds.
    QTRY_VERIFY_WITH_TIMEOUT((output += monitor.readAllStandardOutput()).contains("NameLost"),
                             5000);
    // About a second of questions, one round every 50 ms, which must all be answered from what the
    // service already holds.
    for (int i = 0; i < 20; ++i) {
        // What a window asks each second, and more.
        QVERIFY(dialup.isConnected());
        QCOMPARE(dialup.connectedEntry(), QStringLiteral("Mobile A"));
        QCOMPARE(dialup.entries().size(), 5);
        QVERIFY(dialup.isConfigured());
        QTest::qWait(50);
    }
    monitor.terminate();
    QVERIFY(monitor.waitForFinished(5000));
    output += monitor.readAllStandardOutput();
    QStringList calls;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("mc\t"))
            calls << QString::fromUtf8(line);
    }
    // Any "mc" line means one of those questions went to the bus; the calls are printed as the
    // failure message.
    QVERIFY2(calls.isEmpty(), qPrintable(calls.join(QLatin1Char('\n'))));
}

void TestNmDialup::widenedTypes()
{
    // networkManagerTypes with "ethernet" widens the listed types, so Wired joins the phonebook in
    // its place of creation.
    NetworkManagerDialup dialup(networkManagerTypes(QStringLiteral("ethernet")), bus(), quick());
    QVERIFY(ready(dialup));
    QCOMPARE(dialup.entries(),
             (QStringList{"Mobile A", "Wired", "DSL", "CDMA agent", "Phone DUN", "Locked"}));
    QString user = QStringLiteral("keep"), password = QStringLiteral("keep");
    QVERIFY(dialup.entryDialParams(QStringLiteral("Wired"), &user, &password));
    // Wired has no credential setting, so both outputs are emptied rather than left as "keep".
    QCOMPARE(user, QString());
    QCOMPARE(password, QString());
    QVERIFY(dialAndWait(dialup, QStringLiteral("Wired")));
    QVERIFY(dialup.isConnected());
    QVERIFY(hangUpAndWait(dialup));
    QVERIFY(activeConnections().isEmpty());
    QVERIFY(!dialup.isConnected());
}

// Writes an interface's number and byte counters where the kernel shows them.
void writeInterface(const QString& netFolder, const QString& name, int index, quint64 received,
                    quint64 sent)
{
    // Writes the files readInterfaceCounters reads. Truncate lets a later call replace the values
    // of an earlier one.
    QDir().mkpath(netFolder + QLatin1Char('/') + name + QStringLiteral("/statistics"));
    const auto write = [&](const QString& file, quint64 value) {
        QFile out(netFolder + QLatin1Char('/') + name + QLatin1Char('/') + file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QByteArray::number(value) + '\n');
    };
    write(QStringLiteral("ifindex"), quint64(index));
    write(QStringLiteral("statistics/rx_bytes"), received);
    write(QStringLiteral("statistics/tx_bytes"), sent);
}

// The counters of the line's interface (the device's IpInterface): read at the
// start and the end, kept when the line drops and its interface goes, and
// never by writing NetworkManager's settings (RefreshRateMs stays 0).
void TestNmDialup::countersOfTheLinesInterface()
{
    QTemporaryDir net;
    QVERIFY(net.isValid());
    // The mock adds a modem device whose interface is ppp0, and Mobile A's activations are tied to
    // it, so the service looks for counters under ppp0.
    const QString device =
        mock(QStringLiteral("AddModemDevice"), {QStringLiteral("modem0"), QStringLiteral("ppp0")})
            .toString();
    QVERIFY(!device.isEmpty());
    mock(QStringLiteral("SetConnectionDevice"), {path(m_mobile), path(device)});
    writeInterface(net.path(), QStringLiteral("ppp0"), 5, 5000000000, 100);

    NetworkManagerDialup::Timeouts timeouts = quick();
    // Counters come from files in the temporary folder, with netlink turned off, so the only
    // values seen are the ones writeInterface writes.
    timeouts.netFolder = net.path();
    timeouts.netlink = false;
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), timeouts);
    QVERIFY(ready(dialup));
    QSignalSpy counters(&dialup, &DialupService::countersRead);
    // No line: nothing known.
    dialup.requestCounters(QStringLiteral("Mobile A"));
    QTRY_COMPARE(counters.size(), 1);
    // -1 for both counters when no line of that entry is up.
    QCOMPARE(readings(counters).last(), (QList<qint64>{-1, -1}));

    QVERIFY(dialAndWait(dialup, QStringLiteral("Mobile A")));
    dialup.requestCounters(QStringLiteral("Mobile A"));
    QTRY_COMPARE(counters.size(), 2);
    QCOMPARE(counters.last().at(0).toString(), QStringLiteral("Mobile A"));
    // The first reading is given as it stands, even past 32 bits.
    QCOMPARE(readings(counters).last(), (QList<qint64>{5000000000, 100}));

    // Traffic; a reading at the end of the connection.
    writeInterface(net.path(), QStringLiteral("ppp0"), 5, 5000300000, 2100);
    dialup.requestCounters(QStringLiteral("Mobile A"));
    QTRY_COMPARE(counters.size(), 3);
    QCOMPARE(readings(counters).last(), (QList<qint64>{5000300000, 2100}));

    // More traffic, then the line drops and its interface goes: the counters
    // read as it went down stay.
    writeInterface(net.path(), QStringLiteral("ppp0"), 5, 5000400000, 3100);
    QSignalSpy down(&dialup, &DialupService::lineDown);
    // The line is deactivated directly on NetworkManager, then its folder is removed. The next
    // request must still give the counters written before the drop, 5000400000 and 3100.
    call(kNmPath, kNm, QStringLiteral("DeactivateConnection"),
         {path(activeConnections().firstKey())});
    QVERIFY(down.wait(1000));
    QVERIFY(QDir(net.path() + QStringLiteral("/ppp0")).removeRecursively());
    dialup.requestCounters(QStringLiteral("Mobile A"));
    QTRY_COMPARE(counters.size(), 4);
    QCOMPARE(readings(counters).last(), (QList<qint64>{5000400000, 3100}));
    // RefreshRateMs still at 0 shows the service never switched on the device's own statistics.
    QCOMPARE(nmProperty(device, kNm + QStringLiteral(".Device.Statistics"),
                        QStringLiteral("RefreshRateMs"))
                 .toUInt(),
             0u);
}

// A NetworkManager slow to answer: the service is made at once, its phonebook
// fills as the profiles arrive, and it is ready once every answer is in.
void TestNmDialup::slowServiceHoldsNothing()
{
    // Every mock reply now takes 300 ms. The constructor must return before any of them arrives,
    // so nothing is ready or listed yet.
    mock(QStringLiteral("SetReplyDelay"), {300u});
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QVERIFY(!dialup.isReady());
    QVERIFY(dialup.entries().isEmpty());
    QVERIFY(!dialup.isConfigured());
    QSignalSpy changed(&dialup, &DialupService::entriesChanged);
    QSignalSpy readied(&dialup, &DialupService::ready);
    QVERIFY(readied.wait(30000));
    // entriesChanged fires at least twice, as the phonebook fills in steps before ready.
    QVERIFY2(changed.size() >= 2, qPrintable(QString::number(changed.size())));
    QCOMPARE(dialup.entries(),
             (QStringList{"Mobile A", "DSL", "CDMA agent", "Phone DUN", "Locked"}));
    QVERIFY(dialup.isConfigured());
    // The reply delay is set back to 0 before the test ends.
    mock(QStringLiteral("SetReplyDelay"), {0u});
}

// An active connection whose properties are of the wrong types is a failed
// dial, and what it activated is hung up.
void TestNmDialup::damagedActivationIsHungUp()
{
    // The mock gives Mobile A's active connection properties of the wrong types.
    mock(QStringLiteral("SetActivationDamaged"), {path(m_mobile), true});
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QVERIFY(ready(dialup));
    QSignalSpy up(&dialup, &DialupService::lineUp);
    QVERIFY(!dialAndWait(dialup, QStringLiteral("Mobile A")));
    QTRY_VERIFY(activeConnections().isEmpty());
    QVERIFY(up.isEmpty());
    QVERIFY(!dialup.isConnected());
    // The damaged activation leaves nothing that blocks the next dial: another entry still dials.
    QVERIFY(dialAndWait(dialup, QStringLiteral("DSL")));
}

// 100000 active connections in one signal: not followed, nothing asked, the
// line known stays as it is.
void TestNmDialup::floodOfActiveConnectionsIsBounded()
{
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QVERIFY(ready(dialup));
    // A line is up before the flood, so the test can see it is not dropped.
    QVERIFY(dialAndWait(dialup, QStringLiteral("Mobile A")));
    QSignalSpy down(&dialup, &DialupService::lineDown);
    CallMonitor monitor;
    QVERIFY(monitor.start());
    // A single signal listing 100000 active connections.
    mock(QStringLiteral("FloodActiveConnections"), {100000u});
    // The mock answers in order: the signal came before this answer.
    activeConnections();
    QCoreApplication::processEvents();
    QVERIFY(dialup.isConnected());
    QCOMPARE(dialup.connectedEntry(), QStringLiteral("Mobile A"));
    QVERIFY(down.isEmpty());
    const QStringList calls = monitor.stop();
    // No GetAll went out, so none of the flooded connections was looked up.
    QVERIFY2(!calls.contains(QStringLiteral("GetAll")), qPrintable(calls.join(QLatin1Char(' '))));
    QVERIFY(hangUpAndWait(dialup));
}

// NetworkManager leaves the bus while the line is up: the line is held; back
// with the line still there, it goes on untold; back without it, or not back
// in time, the line is told down.
void TestNmDialup::restartKeepsTheLine_data()
{
    // awayMs is how long the mock stays off the bus. If it comes back after 300 ms with the line
    // intact, no lineDown is told. Three cases all end in lineDown: the line deactivated while the
    // mock is away, a service wait of only 300 ms against an absence of 3000, and a hang-up asked
    // for while away.
    QTest::addColumn<uint>("awayMs");
    QTest::addColumn<int>("returnMs");  // how long the service waits for it
    QTest::addColumn<bool>("lineGoes"); // the line is hung up meanwhile, by another
    QTest::addColumn<bool>("hangUp");   // the program asks for a hang-up meanwhile
    QTest::addColumn<bool>("down");
    QTest::newRow("back, line up") << 300u << 20000 << false << false << false;
    QTest::newRow("back, line gone") << 300u << 20000 << true << false << true;
    QTest::newRow("not back in time") << 3000u << 300 << false << false << true;
    QTest::newRow("hung up once back") << 300u << 20000 << false << true << true;
}

void TestNmDialup::restartKeepsTheLine()
{
    QFETCH(uint, awayMs);
    QFETCH(int, returnMs);
    QFETCH(bool, lineGoes);
    QFETCH(bool, hangUp);
    QFETCH(bool, down);
    NetworkManagerDialup::Timeouts timeouts = quick();
    timeouts.returnMs = returnMs;
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), timeouts);
    QVERIFY(ready(dialup));
    QVERIFY(dialAndWait(dialup, QStringLiteral("Mobile A")));
    // The active connection's object path, kept for deactivating it through the mock's unique
    // name.
    const QString line = activeConnections().firstKey();
    // Recorded before the mock leaves, so the line can still be reached while the well-known name
    // is gone.
    const QString owner = ownerOf(kNm);
    QSignalSpy ups(&dialup, &DialupService::lineUp);
    QSignalSpy downs(&dialup, &DialupService::lineDown);
    mock(QStringLiteral("LeaveBus"), {awayMs});
    // holdsLines turns true once the name is gone, and the line stays reported as connected
    // meanwhile.
    QTRY_VERIFY(dialup.holdsLines());
    QVERIFY(dialup.isConnected());
    QCOMPARE(dialup.connectedEntry(), QStringLiteral("Mobile A"));
    if (lineGoes) {
        // Hung up while the name is away, through the mock's own address.
        QDBusMessage hangUp = QDBusMessage::createMethodCall(
            owner, kNmPath, kNm, QStringLiteral("DeactivateConnection"));
        hangUp << path(line);
        // A plain method reply shows the mock answered at its unique name while the NetworkManager
        // name was free.
        QCOMPARE(bus().call(hangUp, QDBus::Block, 5000).type(), QDBusMessage::ReplyMessage);
    }
    if (hangUp)
        QVERIFY(!hangUpAndWait(dialup)); // still up: NetworkManager cannot be asked yet
    if (down) {
        QVERIFY(downs.wait(10000));
        QCOMPARE(names(downs), QStringList{"Mobile A"});
        QVERIFY(!dialup.isConnected());
    } else {
        // Back with the line intact, holding ends and no lineDown is told.
        QTRY_VERIFY_WITH_TIMEOUT(!dialup.holdsLines(), 10000);
        QVERIFY(downs.isEmpty());
        QVERIFY(dialup.isConnected());
        QCOMPARE(dialup.connectedEntry(), QStringLiteral("Mobile A"));
    }
    QVERIFY(ups.isEmpty()); // the same line, never told up again
    // The mock back on the bus for what follows.
    QTRY_VERIFY_WITH_TIMEOUT(!ownerOf(kNm).isEmpty(), 10000);
    // The connection survives at NetworkManager unless the test deactivated it or the service
    // carried out the hang-up once NetworkManager returned. When the service did not wait long
    // enough, the line is told down but left active.
    QTRY_COMPARE(activeConnections().isEmpty(), lineGoes || hangUp);
    if (!down) {
        // Rows that end with the line still up hang it up normally, so lineDown is told exactly
        // once.
        QVERIFY(hangUpAndWait(dialup));
        QCOMPARE(names(downs), QStringList{"Mobile A"});
    }
}

QTEST_GUILESS_MAIN(TestNmDialup)
#include "test_nmdialup.moc"
