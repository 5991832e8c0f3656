// The NetworkManager backend against a real NetworkManager daemon in a network
// namespace; with_nm_netns.sh starts it and runs this program (root only).

#include "dialup/networkmanagerdialup.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QtTest>

using namespace chronelle;

namespace
{

// kNm is used both as the bus service name and as the interface name of the root object at
// kNmPath, and as the prefix of the active-connection interface.
const QString kNm = QStringLiteral("org.freedesktop.NetworkManager");
const QString kNmPath = QStringLiteral("/org/freedesktop/NetworkManager");

// Reads one property through the standard Properties.Get call, blocking up to 5 seconds; an error
// reply has no arguments, so value(0) gives an empty QVariant and callers see an invalid value
// rather than an error.
QVariant nmProperty(const QString& path, const QString& interface, const QString& name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        kNm, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << interface << name;
    const QDBusMessage reply = QDBusConnection::systemBus().call(get, QDBus::Block, 5000);
    // Get wraps the property in a D-Bus variant, which has to be unwrapped to reach the value
    // itself.
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

// Types of the active connections, sorted.
QStringList activeTypes()
{
    const QVariant value = nmProperty(kNmPath, kNm, QStringLiteral("ActiveConnections"));
    QStringList types;
    // ActiveConnections arrives as a QDBusArgument holding an array of object paths, which
    // qdbus_cast turns into a list; each path then gets its own Type lookup.
    for (const QDBusObjectPath& path :
         qdbus_cast<QList<QDBusObjectPath>>(value.value<QDBusArgument>()))
        types << nmProperty(path.path(), kNm + QStringLiteral(".Connection.Active"),
                            QStringLiteral("Type"))
                     .toString();
    // Sorting makes the comparison with fixed lists independent of the order NetworkManager
    // reports.
    types.sort();
    return types;
}

// Waits until the service has read NetworkManager.
bool ready(NetworkManagerDialup& dialup)
{
    // The spy exists before isReady is checked, so an emission during the wait is recorded; an
    // already ready service returns at once, otherwise it waits up to 20 seconds.
    QSignalSpy spy(&dialup, &DialupService::ready);
    return dialup.isReady() || spy.wait(20000);
}

// The 90 second dial limit and 10 second hang-up limit are both below the waits in dialAndWait and
// hangUpAndWait, so the service's own timeouts fire first.
NetworkManagerDialup::Timeouts timeouts()
{
    NetworkManagerDialup::Timeouts t;
    t.dialMs = 90000;
    t.hangUpMs = 10000;
    return t;
}

// dialFinished may already have been emitted inside startDial, so the spy is checked before
// waiting; success needs exactly one emission whose second argument, the success flag, is true.
bool dialAndWait(DialupService& dialup, const QString& entry)
{
    QSignalSpy finished(&dialup, &DialupService::dialFinished);
    dialup.startDial(entry, QString(), QString());
    if (finished.isEmpty() && !finished.wait(100000))
        return false;
    return finished.size() == 1 && finished.first().at(1).toBool();
}

bool hangUpAndWait(DialupService& dialup)
{
    // Same pattern as dialAndWait, but hangUpFinished carries its success flag as the first
    // argument.
    QSignalSpy finished(&dialup, &DialupService::hangUpFinished);
    dialup.startHangUp();
    if (finished.isEmpty() && !finished.wait(20000))
        return false;
    return finished.size() == 1 && finished.first().at(0).toBool();
}

} // namespace

class TestNmNetns : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void listsProfilesOfTheListedTypes();
    void credentials();
    void ethernetDialsAndHangsUp();
    void pppoeDialFailsWithoutKernelPpp();
};

void TestNmNetns::initTestCase()
{
    // A non-empty CHRONELLE_NM_NETNS_SKIP skips every test and carries its reason into the
    // message; otherwise CHRONELLE_NM_NETNS must be set, so a plain run outside the namespace
    // skips instead of failing.
    const QByteArray reason = qgetenv("CHRONELLE_NM_NETNS_SKIP");
    if (!reason.isEmpty())
        QSKIP(("real NetworkManager test skipped: " + reason).constData());
    if (qEnvironmentVariableIsEmpty("CHRONELLE_NM_NETNS"))
        QSKIP("real NetworkManager test skipped: run through with_nm_netns.sh (ctest does)");
    bool answered = false, answers = false;
    // The answer arrives through the callback, so QTRY_VERIFY keeps the event loop running until
    // it does; if NetworkManager does not answer, the whole test class fails here.
    NetworkManagerDialup::askAnswers(QDBusConnection::systemBus(), this,
                                     [&](bool yes) { answered = true, answers = yes; });
    QTRY_VERIFY(answered);
    QVERIFY(answers);
}

void TestNmNetns::listsProfilesOfTheListedTypes()
{
    // The default types are dial-up kinds only, so of the namespace's profiles only the PPPoE one,
    // "DSL test", is listed.
    NetworkManagerDialup dialup(defaultNetworkManagerTypes());
    QVERIFY(ready(dialup));
    QCOMPARE(dialup.entries(), QStringList{QStringLiteral("DSL test")});
    QVERIFY(dialup.isConfigured());
    QVERIFY(!dialup.isConnected()); // the loopback connection is not a dial-up line

    // Adding 802-3-ethernet to the defaults brings in the wired profile too; the entries are
    // sorted because the service's order is not part of the check.
    NetworkManagerDialup widened(networkManagerTypes(QStringLiteral("802-3-ethernet")));
    QVERIFY(ready(widened));
    QStringList entries = widened.entries();
    entries.sort();
    QCOMPARE(entries, (QStringList{QStringLiteral("DSL test"), QStringLiteral("Wired test")}));
}

void TestNmNetns::credentials()
{
    NetworkManagerDialup dialup(networkManagerTypes(QStringLiteral("802-3-ethernet")));
    QVERIFY(ready(dialup));
    QString user, password;
    // Both profiles must be found; the PPPoE one reports its user name, while the wired one has no
    // credentials and yields empty strings.
    QVERIFY(dialup.entryDialParams(QStringLiteral("DSL test"), &user, &password));
    QCOMPARE(user, QStringLiteral("dsluser"));
    QCOMPARE(password, QStringLiteral("********")); // stored, never given
    QVERIFY(dialup.entryDialParams(QStringLiteral("Wired test"), &user, &password));
    QCOMPARE(user, QString());
    QCOMPARE(password, QString());
}

void TestNmNetns::ethernetDialsAndHangsUp()
{
    NetworkManagerDialup dialup(networkManagerTypes(QStringLiteral("802-3-ethernet")),
                                QDBusConnection::systemBus(), timeouts());
    QVERIFY(ready(dialup));
    QSignalSpy up(&dialup, &DialupService::lineUp);
    QSignalSpy down(&dialup, &DialupService::lineDown);
    QVERIFY(dialAndWait(dialup, QStringLiteral("Wired test")));
    QVERIFY(dialup.isConnected());
    QCOMPARE(dialup.connectedEntry(), QStringLiteral("Wired test"));
    QCOMPARE(up.size(), 1);
    // This checks NetworkManager's own view of the active connections, not only the service's
    // state.
    QVERIFY(activeTypes().contains(QStringLiteral("802-3-ethernet")));
    QVERIFY(hangUpAndWait(dialup));
    QVERIFY(!dialup.isConnected());
    QCOMPARE(down.size(), 1);
    QCOMPARE(down.first().at(0).toString(), QStringLiteral("Wired test"));
    // Only the listed types are hung up: the loopback connection stays.
    QTRY_COMPARE(activeTypes(), QStringList{QStringLiteral("loopback")});
}

void TestNmNetns::pppoeDialFailsWithoutKernelPpp()
{
    // In the namespace the kernel lacks PPP support, so the PPPoE dial must end as a reported
    // failure, leaving the service disconnected.
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), QDBusConnection::systemBus(),
                                timeouts());
    QVERIFY(ready(dialup));
    QVERIFY(!dialAndWait(dialup, QStringLiteral("DSL test")));
    QVERIFY(!dialup.isConnected());
}

QTEST_GUILESS_MAIN(TestNmNetns)
#include "test_nmnetns.moc"
