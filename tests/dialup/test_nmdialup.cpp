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
    timeouts.pollMs = 50;
    return timeouts;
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
    void widenedTypes();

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
    dialup.hangUpAll();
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
    QVERIFY(dialup.dial(QStringLiteral("Mobile A"), QStringLiteral("gsmuser"),
                        QStringLiteral("********")));
    const auto active = activeConnections();
    QCOMPARE(active.size(), 1);
    QCOMPARE(active.first(), qMakePair(QStringLiteral("Mobile A"), 2u));
    QVERIFY(dialup.isConnected());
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
    QVERIFY(!dialup.dial(entry, QString(), QString()));
    QVERIFY(!dialup.isConnected());
    QVERIFY(activeConnections().isEmpty());
    // The failure does not stick: another entry still dials.
    QVERIFY(dialup.dial(QStringLiteral("Mobile A"), QString(), QString()));
}

void TestNmDialup::dialGivesUpAfterItsTimeOut()
{
    mock(QStringLiteral("SetActivationDelay"), {60000u});
    NetworkManagerDialup::Timeouts timeouts = quick();
    timeouts.dialMs = 300;
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), timeouts);
    QVERIFY(!dialup.dial(QStringLiteral("Mobile A"), QString(), QString()));
    // The half-made line is not left behind.
    QVERIFY(activeConnections().isEmpty());
}

void TestNmDialup::slowDialKeepsWindowsResponsive()
{
    mock(QStringLiteral("SetActivationDelay"), {800u});
    NetworkManagerDialup::Timeouts timeouts = quick();
    timeouts.pollMs = 60000; // only NetworkManager's StateChanged signal ends the wait
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), timeouts);
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start(20);
    bool second = true;
    QTimer::singleShot(100, this,
                       [&] { second = dialup.dial(QStringLiteral("DSL"), QString(), QString()); });
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(dialup.dial(QStringLiteral("Mobile A"), QString(), QString()));
    QVERIFY(elapsed.elapsed() >= 700);
    QVERIFY(elapsed.elapsed() < 5000);
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QVERIFY(!second);
    QCOMPARE(activeIds(), QStringList{"Mobile A"});
}

void TestNmDialup::hangUpEndsDialupLinesOnly()
{
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    // The LAN is up on its own.
    call(kNmPath, kNm, QStringLiteral("ActivateConnection"),
         {path(m_wired), path(QStringLiteral("/")), path(QStringLiteral("/"))});
    QVERIFY(dialup.dial(QStringLiteral("Mobile A"), QString(), QString()));
    QVERIFY(dialup.dial(QStringLiteral("DSL"), QString(), QString()));
    QTRY_COMPARE(activeIds(), (QStringList{"DSL", "Mobile A", "Wired"}));
    QVERIFY(dialup.isConnected());

    dialup.hangUpAll();
    QVERIFY(!dialup.isConnected());
    const auto active = activeConnections();
    QCOMPARE(active.size(), 1);
    QCOMPARE(active.first(), qMakePair(QStringLiteral("Wired"), 2u));
    dialup.hangUpAll(); // nothing left to hang up
    QCOMPARE(activeIds(), QStringList{"Wired"});
}

void TestNmDialup::droppedLineIsNoticed()
{
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), bus(), quick());
    QVERIFY(dialup.dial(QStringLiteral("Mobile A"), QString(), QString()));
    QVERIFY(dialup.isConnected());
    // The network drops the line.
    call(kNmPath, kNm, QStringLiteral("DeactivateConnection"),
         {path(activeConnections().firstKey())});
    QVERIFY(!dialup.isConnected());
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
    QVERIFY(dialup.dial(QStringLiteral("Wired"), QString(), QString()));
    QVERIFY(dialup.isConnected());
    dialup.hangUpAll();
    QVERIFY(activeConnections().isEmpty());
    QVERIFY(!dialup.isConnected());
}

QTEST_GUILESS_MAIN(TestNmDialup)
#include "test_nmdialup.moc"
