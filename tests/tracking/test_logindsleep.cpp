// logind's sleep announcements and delay lock, against python3-dbusmock's
// logind template on a private system bus, with a session on fakes: the lock
// held while a line is up, the ledger written before it is released, taken
// again after the resume; signals from any other sender ignored.
#include "core/recovery.h"
#include "core/tracking.h"
#include "counter/connectiontracker.h"
#include "counterfixture.h"
#include "ui/logindsleepwatcher.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

namespace
{

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

QDBusConnection bus()
{
    return QDBusConnection::systemBus();
}

// The mock's inhibitors: "what|who|why|mode".
QStringList inhibitors()
{
    const QDBusMessage reply = bus().call(QDBusMessage::createMethodCall(
        kService, kPath, kManager, QStringLiteral("ListInhibitors")));
    QStringList out;
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {QStringLiteral("error: ") + reply.errorMessage()};
    const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString what, who, why, mode;
        uint uid = 0, pid = 0;
        list.beginStructure();
        list >> what >> who >> why >> mode >> uid >> pid;
        list.endStructure();
        out << QStringList{what, who, why, mode}.join(QLatin1Char('|'));
    }
    list.endArray();
    return out;
}

// logind (the mock) announces a sleep or a resume.
void logindAnnounces(bool sleeping)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
    call << kManager << QStringLiteral("PrepareForSleep") << QStringLiteral("b")
         << QVariantList{QVariant::fromValue(QDBusVariant(sleeping))};
    const QDBusMessage reply = bus().call(call);
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
}

const QString kLock = QStringLiteral(
    "sleep|Chronelle|Enregistrer le temps de connexion avant la mise en veille|delay");

struct LogindFixture : CounterFixture {
    FakeNotifier notifier;
    LogindSleepWatcher watcher{bus()};
    std::unique_ptr<ConnectionTracker> tracker;

    LogindFixture()
    {
        services.notifier = &notifier;
        services.sleep = &watcher;
    }
    ~LogindFixture() { tracker.reset(); }
    bool startTracked()
    {
        window.reset();
        controller.reset();
        session = std::make_unique<ConnectionSession>(services, RecordStore(ConfigFilePath));
        controller = std::make_unique<CounterController>(services, *session);
        window = std::make_unique<frmChronelle>(services, *controller);
        tracker = std::make_unique<ConnectionTracker>(services, *session, window.get());
        return window->start();
    }
    qint64 ledgerSeconds() const
    {
        const auto entry = readRecovery(readFile(home.file(kRecoveryFile)));
        return entry ? entry->seconds : -1;
    }
};

} // namespace

class TestLogindSleep : public QObject
{
    Q_OBJECT
  private slots:
    void lockFollowsTheLine();
    void otherSendersIgnored();
    void withoutBus();
};

void TestLogindSleep::lockFollowsTheLine()
{
    LogindFixture f;
    QVERIFY(f.startTracked());
    QCOMPARE(inhibitors(), QStringList());
    f.controller->connectOrDisconnect();
    QTRY_COMPARE(inhibitors(), QStringList{kLock});
    f.tick(30);

    logindAnnounces(true);
    // Released only once the ledger holds the seconds so far.
    QTRY_COMPARE(inhibitors(), QStringList());
    QVERIFY(!f.watcher.holdsLock());
    QCOMPARE(f.ledgerSeconds(), 30);

    f.clock.advance(2 * 3600);
    logindAnnounces(false);
    QTRY_COMPARE(f.notifier.shown.size(), 1);
    QCOMPARE(f.notifier.shown.first().text, sleptThroughNotice(2 * 3600));
    QCOMPARE(f.session->ConnectionSeconds(), 30 + 2 * 3600);
    QTRY_COMPARE(inhibitors(), QStringList{kLock}); // taken again

    f.controller->connectOrDisconnect();
    QVERIFY(!f.session->isConnected());
    QTRY_COMPARE(inhibitors(), QStringList());
}

// Any client can send a signal under logind's path and interface: only the
// owner of logind's name is believed.
void TestLogindSleep::otherSendersIgnored()
{
    LogindFixture f;
    QVERIFY(f.startTracked());
    f.controller->connectOrDisconnect();
    QTRY_COMPARE(inhibitors(), QStringList{kLock});
    QSignalSpy asleep(&f.watcher, &SleepWatcher::aboutToSleep);
    QSignalSpy resumed(&f.watcher, &SleepWatcher::resumed);
    // Known yet or not, logind's owner decides. A forged sleep, then logind's
    // resume and logind's sleep: the bus keeps
    // each sender's order, and the forgery left the test's connection first.
    QDBusMessage forged =
        QDBusMessage::createSignal(kPath, kManager, QStringLiteral("PrepareForSleep"));
    forged << true;
    QVERIFY(bus().send(forged));
    logindAnnounces(false); // a resume without a sleep: nothing
    logindAnnounces(true);
    QTRY_COMPARE(asleep.size(), 1);
    QCOMPARE(resumed.size(), 0);
}

void TestLogindSleep::withoutBus()
{
    LogindSleepWatcher watcher(QDBusConnection(QStringLiteral("no bus")));
    watcher.setDelaySleep(true);
    QVERIFY(!watcher.holdsLock());
    watcher.setDelaySleep(false);
}

QTEST_MAIN(TestLogindSleep)
#include "test_logindsleep.moc"
