// The NetworkManager backend against a NetworkManager mock on a private system
// bus; with_nm_mock.sh starts both and runs this program.

#include "dialup/networkmanagerdialup.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace chronelle;
using Settings = NetworkManagerDialup::Settings;

namespace
{

const QString kNm = QStringLiteral("org.freedesktop.NetworkManager");
const QString kNmPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kMockPath = QStringLiteral("/org/freedesktop");
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");

QDBusConnection bus()
{
    return QDBusConnection::systemBus();
}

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

QVariant mock(const QString& method, const QVariantList& arguments = {})
{
    const QDBusMessage reply = call(kMockPath, kMock, method, arguments);
    return reply.arguments().value(0);
}

QVariant path(const QString& p)
{
    return QVariant::fromValue(QDBusObjectPath(p));
}

// A saved profile; `credentials` go into the setting named `setting`.
QString addProfile(const QString& id, const QString& type, const QString& setting = QString(),
                   const QVariantMap& credentials = {})
{
    static int count = 0;
    Settings settings;
    settings[QStringLiteral("connection")] = {
        {QStringLiteral("id"), id},
        {QStringLiteral("type"), type},
        {QStringLiteral("uuid"),
         QStringLiteral("00000000-0000-0000-0000-%1").arg(++count, 12, 10, QLatin1Char('0'))},
    };
    if (!setting.isEmpty())
        settings[setting] = credentials;
    settings[QStringLiteral("ipv4")] = {{QStringLiteral("method"), QStringLiteral("auto")}};
    const QDBusMessage reply =
        call(kNmPath + QStringLiteral("/Settings"), kNm + QStringLiteral(".Settings"),
             QStringLiteral("AddConnection"), {QVariant::fromValue(settings)});
    return reply.arguments().value(0).value<QDBusObjectPath>().path();
}

QVariantMap login(const QString& user, const QString& password)
{
    return {{QStringLiteral("username"), user}, {QStringLiteral("password"), password}};
}

QVariant nmProperty(const QString& objectPath, const QString& interface, const QString& name)
{
    const QDBusMessage reply = call(objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {interface, name});
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

// Active connection path -> its profile's id and state.
QMap<QString, QPair<QString, uint>> activeConnections()
{
    QMap<QString, QPair<QString, uint>> result;
    const QVariant value = nmProperty(kNmPath, kNm, QStringLiteral("ActiveConnections"));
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
    ids.sort();
    return ids;
}

NetworkManagerDialup::Timeouts quick()
{
    NetworkManagerDialup::Timeouts timeouts;
    timeouts.dialMs = 10000;
    return timeouts;
}

// Starts a dial and waits for its result, checking that it names the entry.
bool dialAndWait(DialupService& dialup, const QString& entry)
{
    QSignalSpy finished(&dialup, &DialupService::dialFinished);
    dialup.startDial(entry, QString(), QString());
    if (finished.isEmpty() && !finished.wait(20000))
        return false;
    if (finished.size() != 1 || finished.first().at(0).toString() != entry)
        return false;
    return finished.first().at(1).toBool();
}

// Starts a hang-up and waits for its result.
bool hangUpAndWait(DialupService& dialup)
{
    QSignalSpy finished(&dialup, &DialupService::hangUpFinished);
    dialup.startHangUp();
    if (finished.isEmpty() && !finished.wait(20000))
        return false;
    return finished.size() == 1 && finished.first().at(0).toBool();
}

// The counters told by countersRead(), one pair per answer.
QList<QList<qint64>> readings(const QSignalSpy& spy)
{
    QList<QList<qint64>> list;
    for (const QList<QVariant>& arguments : spy)
        list << QList<qint64>{arguments.at(1).toLongLong(), arguments.at(2).toLongLong()};
    return list;
}

QStringList names(const QSignalSpy& spy)
{
    QStringList list;
    for (const QList<QVariant>& arguments : spy)
        list << arguments.at(0).toString();
    return list;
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
    void credentials_data();
    void credentials();
    void dialSucceeds();
    void dialFails_data();
    void dialFails();
    void dialGivesUpAfterItsTimeOut();
    void slowDialKeepsWindowsResponsive();
    void hangUpEndsDialupLinesOnly();
    void droppedLineIsNoticed();
    void lineOpenedElsewhereIsNoticed();
    void phonebookFollowsProfileChanges();
    void nothingIsAskedWhileALineIsUp();
    void widenedTypes();
    void countersOfTheLinesDevice();

  private:
    QString m_mobile, m_dsl, m_agent, m_bluetooth, m_denied, m_wired, m_wifi;
};

void TestNmDialup::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("CHRONELLE_NM_MOCK"))
        QSKIP("needs the NetworkManager mock: run through with_nm_mock.sh (ctest does)");
    qDBusRegisterMetaType<Settings>();
    QVERIFY2(bus().isConnected(), qPrintable(bus().lastError().message()));
    QVERIFY(NetworkManagerDialup::answers(bus()));
}

void TestNmDialup::init()
{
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
    mock(QStringLiteral("SetSecretsDenied"), {path(m_denied), true});
    QVERIFY(!m_denied.isEmpty());
}

void TestNmDialup::listsDialupProfilesInOrder()
{
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QCOMPARE(dialup.backendName(), QStringLiteral("networkmanager"));
    QCOMPARE(dialup.entries(),
             (QStringList{"Mobile A", "DSL", "CDMA agent", "Phone DUN", "Locked"}));
    QVERIFY(dialup.isConfigured());
    QVERIFY(!dialup.isConnected());
}

void TestNmDialup::emptyPhonebook()
{
    mock(QStringLiteral("Reset"));
    addProfile(QStringLiteral("Wired"), QStringLiteral("802-3-ethernet"));
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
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
    QTest::newRow("gsm") << "Mobile A" << true << "gsmuser"
                         << "gsmpass";
    QTest::newRow("pppoe") << "DSL" << true << "dsluser"
                           << "dslpass";
    QTest::newRow("agent-owned password") << "CDMA agent" << true << "cdmauser"
                                          << "********";
    QTest::newRow("bluetooth dial-up") << "Phone DUN" << true << "btuser"
                                       << "btpass";
    QTest::newRow("secrets refused") << "Locked" << true << "lockuser"
                                     << "********";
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
    QString gotUser = QStringLiteral("keep");
    QString gotPassword = QStringLiteral("keep");
    QCOMPARE(dialup.entryDialParams(entry, &gotUser, &gotPassword), found);
    QCOMPARE(gotUser, user);
    QCOMPARE(gotPassword, password);
}

void TestNmDialup::dialSucceeds()
{
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QSignalSpy up(&dialup, &DialupService::lineUp);
    QSignalSpy down(&dialup, &DialupService::lineDown);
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
    QSignalSpy up(&dialup, &DialupService::lineUp);
    QVERIFY(!dialAndWait(dialup, entry));
    QVERIFY(!dialup.isConnected());
    QCOMPARE(dialup.connectedEntry(), QString());
    QVERIFY(activeConnections().isEmpty());
    QVERIFY(up.isEmpty());
    // Why, as NetworkManager told it.
    QVERIFY(dialup.dialFailure().contains(QStringLiteral("NetworkManager")));
    if (mockSetting == QLatin1String("SetConnectionFails"))
        QCOMPARE(dialup.dialFailure(),
                 QStringLiteral("NetworkManager : l'identification a échoué (raison 10)"));
    // The failure does not stick: another entry still dials.
    QVERIFY(dialAndWait(dialup, QStringLiteral("Mobile A")));
}

void TestNmDialup::dialGivesUpAfterItsTimeOut()
{
    mock(QStringLiteral("SetActivationDelay"), {60000u});
    NetworkManagerDialup::Timeouts timeouts = quick();
    timeouts.dialMs = 300;
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), timeouts);
    QVERIFY(!dialAndWait(dialup, QStringLiteral("Mobile A")));
    // The half-made line is not left behind.
    QTRY_VERIFY(activeConnections().isEmpty());
    QVERIFY(!dialup.isConnected());
}

void TestNmDialup::slowDialKeepsWindowsResponsive()
{
    mock(QStringLiteral("SetActivationDelay"), {800u});
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QSignalSpy finished(&dialup, &DialupService::dialFinished);
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start(20);
    QElapsedTimer elapsed;
    elapsed.start();
    dialup.startDial(QStringLiteral("Mobile A"), QString(), QString());
    QVERIFY(elapsed.elapsed() < 200); // the call returns at once
    QVERIFY(finished.isEmpty());
    // A second dial meanwhile is refused at once.
    dialup.startDial(QStringLiteral("DSL"), QString(), QString());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.takeFirst(), (QVariantList{QStringLiteral("DSL"), false}));
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.first(), (QVariantList{QStringLiteral("Mobile A"), true}));
    QVERIFY(elapsed.elapsed() >= 700);
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QCOMPARE(activeIds(), QStringList{"Mobile A"});
}

void TestNmDialup::hangUpEndsDialupLinesOnly()
{
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QSignalSpy down(&dialup, &DialupService::lineDown);
    // The LAN is up on its own.
    call(kNmPath, kNm, QStringLiteral("ActivateConnection"),
         {path(m_wired), path(QStringLiteral("/")), path(QStringLiteral("/"))});
    QVERIFY(dialAndWait(dialup, QStringLiteral("Mobile A")));
    QVERIFY(dialAndWait(dialup, QStringLiteral("DSL")));
    QTRY_COMPARE(activeIds(), (QStringList{"DSL", "Mobile A", "Wired"}));
    QVERIFY(dialup.isConnected());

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

void TestNmDialup::droppedLineIsNoticed()
{
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QVERIFY(dialAndWait(dialup, QStringLiteral("Mobile A")));
    QVERIFY(dialup.isConnected());
    QSignalSpy down(&dialup, &DialupService::lineDown);
    // The network drops the line.
    call(kNmPath, kNm, QStringLiteral("DeactivateConnection"),
         {path(activeConnections().firstKey())});
    QVERIFY(down.wait(1000));
    QCOMPARE(names(down), QStringList{"Mobile A"});
    QVERIFY(!dialup.isConnected());
    QCOMPARE(dialup.connectedEntry(), QString());
}

void TestNmDialup::lineOpenedElsewhereIsNoticed()
{
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QSignalSpy up(&dialup, &DialupService::lineUp);
    QSignalSpy down(&dialup, &DialupService::lineDown);
    // Another program opens the LAN, then a dial-up line.
    call(kNmPath, kNm, QStringLiteral("ActivateConnection"),
         {path(m_wired), path(QStringLiteral("/")), path(QStringLiteral("/"))});
    call(kNmPath, kNm, QStringLiteral("ActivateConnection"),
         {path(m_dsl), path(QStringLiteral("/")), path(QStringLiteral("/"))});
    QVERIFY(up.wait(2000));
    QCOMPARE(names(up), QStringList{"DSL"});
    QVERIFY(dialup.isConnected());
    QCOMPARE(dialup.connectedEntry(), QStringLiteral("DSL"));

    // A service made while the line is up finds it.
    NetworkManagerDialup later(defaultNetworkManagerTypes(), bus(), quick());
    QVERIFY(later.isConnected());
    QCOMPARE(later.connectedEntry(), QStringLiteral("DSL"));
    QVERIFY(hangUpAndWait(later));
    QTRY_COMPARE_WITH_TIMEOUT(down.size(), 1, 1000);
    QCOMPARE(names(down), QStringList{"DSL"});
    QVERIFY(!dialup.isConnected());
    QCOMPARE(activeIds(), QStringList{"Wired"});
}

void TestNmDialup::phonebookFollowsProfileChanges()
{
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    const QString added =
        addProfile(QStringLiteral("Nouveau"), QStringLiteral("gsm"), QStringLiteral("gsm"),
                   login(QStringLiteral("new"), QStringLiteral("pw")));
    QTRY_COMPARE(dialup.entries(),
                 (QStringList{"Mobile A", "DSL", "CDMA agent", "Phone DUN", "Locked", "Nouveau"}));
    QString user, password;
    QVERIFY(dialup.entryDialParams(QStringLiteral("Nouveau"), &user, &password));
    QCOMPARE(user, QStringLiteral("new"));
    QCOMPARE(password, QStringLiteral("pw"));
    call(m_mobile, kNm + QStringLiteral(".Settings.Connection"), QStringLiteral("Delete"));
    call(m_dsl, kNm + QStringLiteral(".Settings.Connection"), QStringLiteral("Delete"));
    call(added, kNm + QStringLiteral(".Settings.Connection"), QStringLiteral("Delete"));
    QTRY_COMPARE(dialup.entries(), (QStringList{"CDMA agent", "Phone DUN", "Locked"}));
    QVERIFY(!dialAndWait(dialup, QStringLiteral("DSL")));
}

void TestNmDialup::nothingIsAskedWhileALineIsUp()
{
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QVERIFY(dialAndWait(dialup, QStringLiteral("Mobile A")));
    // A monitor on the bus lists the method calls this process sends.
    QProcess monitor;
    monitor.start(QStringLiteral("dbus-monitor"),
                  {QStringLiteral("--address"), qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS"),
                   QStringLiteral("--profile"),
                   QStringLiteral("type='method_call',sender='%1'").arg(bus().baseService())});
    QVERIFY(monitor.waitForStarted());
    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += monitor.readAllStandardOutput()).contains("NameLost"),
                             5000);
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
    QVERIFY2(calls.isEmpty(), qPrintable(calls.join(QLatin1Char('\n'))));
}

void TestNmDialup::widenedTypes()
{
    NetworkManagerDialup dialup(networkManagerTypes(QStringLiteral("ethernet")), bus(), quick());
    QCOMPARE(dialup.entries(),
             (QStringList{"Mobile A", "Wired", "DSL", "CDMA agent", "Phone DUN", "Locked"}));
    QString user = QStringLiteral("keep"), password = QStringLiteral("keep");
    QVERIFY(dialup.entryDialParams(QStringLiteral("Wired"), &user, &password));
    QCOMPARE(user, QString());
    QCOMPARE(password, QString());
    QVERIFY(dialAndWait(dialup, QStringLiteral("Wired")));
    QVERIFY(dialup.isConnected());
    QVERIFY(hangUpAndWait(dialup));
    QVERIFY(activeConnections().isEmpty());
    QVERIFY(!dialup.isConnected());
}

// The line's device statistics: read at the start (its refresh rate set so that
// NetworkManager keeps them current), at the end, and after the line dropped
// from what NetworkManager last told; the rate is set back when the line goes.
void TestNmDialup::countersOfTheLinesDevice()
{
    const QString device =
        mock(QStringLiteral("AddModemDevice"), {QStringLiteral("modem0"), QStringLiteral("ppp0")})
            .toString();
    QVERIFY(!device.isEmpty());
    mock(QStringLiteral("SetConnectionDevice"), {path(m_mobile), path(device)});
    const QString statistics = kNm + QStringLiteral(".Device.Statistics");
    mock(QStringLiteral("SetDeviceCounters"),
         {path(device), QVariant::fromValue(qulonglong(5000000000)),
          QVariant::fromValue(qulonglong(100))});

    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QSignalSpy counters(&dialup, &DialupService::countersRead);
    // No line: nothing known.
    dialup.requestCounters(QStringLiteral("Mobile A"));
    QTRY_COMPARE(counters.size(), 1);
    QCOMPARE(readings(counters).last(), (QList<qint64>{-1, -1}));

    QVERIFY(dialAndWait(dialup, QStringLiteral("Mobile A")));
    dialup.requestCounters(QStringLiteral("Mobile A"));
    QTRY_COMPARE(counters.size(), 2);
    QCOMPARE(counters.last().at(0).toString(), QStringLiteral("Mobile A"));
    QCOMPARE(readings(counters).last(), (QList<qint64>{5000000000, 100}));
    QCOMPARE(nmProperty(device, statistics, QStringLiteral("RefreshRateMs")).toUInt(),
             NetworkManagerDialup::kRefreshRateMs);

    // Traffic; the end of the connection reads the grown counters.
    mock(QStringLiteral("SetDeviceCounters"),
         {path(device), QVariant::fromValue(qulonglong(5000300000)),
          QVariant::fromValue(qulonglong(2100))});
    dialup.requestCounters(QStringLiteral("Mobile A"));
    QTRY_COMPARE(counters.size(), 3);
    QCOMPARE(readings(counters).last(), (QList<qint64>{5000300000, 2100}));

    // More traffic told by NetworkManager, then the line drops: its last counters stay.
    mock(QStringLiteral("SetDeviceCounters"),
         {path(device), QVariant::fromValue(qulonglong(5000400000)),
          QVariant::fromValue(qulonglong(3100))});
    QSignalSpy down(&dialup, &DialupService::lineDown);
    call(kNmPath, kNm, QStringLiteral("DeactivateConnection"),
         {path(activeConnections().firstKey())});
    QVERIFY(down.wait(1000));
    dialup.requestCounters(QStringLiteral("Mobile A"));
    QTRY_COMPARE(counters.size(), 4);
    QCOMPARE(readings(counters).last(), (QList<qint64>{5000400000, 3100}));
    // The refresh rate this service set is set back.
    QTRY_COMPARE(nmProperty(device, statistics, QStringLiteral("RefreshRateMs")).toUInt(), 0u);
}

QTEST_GUILESS_MAIN(TestNmDialup)
#include "test_nmdialup.moc"
