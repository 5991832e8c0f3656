// The machine sleeps while a line is up, on fakes: seconds on the boot-time
// clock, the ledger written before the sleep, and at the resume a line still up
// counts the sleep while a line gone ends when the machine went to sleep.
#include "core/journal.h"
#include "core/recovery.h"
#include "core/tracking.h"
#include "counter/connectiontracker.h"
#include "counterfixture.h"

#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

namespace
{

const QString kUn = QStringLiteral("Démo Un");

// A counter window followed by a tracker; the sleep announced or not.
struct SleepFixture : CounterFixture {
    FakeNotifier notifier;
    FakeSleepWatcher sleep;
    std::unique_ptr<ConnectionTracker> tracker;

    explicit SleepFixture(bool announced)
    {
        services.notifier = &notifier;
        if (announced)
            services.sleep = &sleep;
        // The sleep goes past midnight.
        clock.current = QDateTime(QDate(2026, 4, 20), QTime(23, 0, 0));
    }
    ~SleepFixture() { tracker.reset(); }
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
    QStringList told() const
    {
        QStringList texts;
        for (const FakeNotifier::Shown& shown : notifier.shown)
            texts << shown.text;
        return texts;
    }
    qint64 ledgerSeconds() const
    {
        const auto entry = readRecovery(readFile(home.file(kRecoveryFile)));
        return entry ? entry->seconds : -1;
    }
};

const QDate kSleepDay(2026, 4, 20);
const QDate kWakeDay(2026, 4, 21);

} // namespace

class TestSleep : public QObject
{
    Q_OBJECT
  private slots:
    void sleepWithLineUp_data();
    void sleepWithLineUp();
    void allowanceReachedDuringSleep();
};

void TestSleep::sleepWithLineUp_data()
{
    QTest::addColumn<bool>("announced"); // logind tells the sleep and the resume
    // "up"; "down" when a timer fires during the sleep; "dropped", told by the
    // service then; "late": still shown up when that timer fires, down at the resume
    QTest::addColumn<QString>("line");
    QTest::addColumn<qint64>("counted");   // seconds of the connection
    QTest::addColumn<QString>("duration"); // its journal line's duration
    QTest::addColumn<QDate>("day");        // the journal day of its line
    QTest::addColumn<QStringList>("told");

    const QString slept = QStringLiteral(
        "La connexion est restée ouverte pendant la mise en veille: 02:00:00 comptées");
    const QString cut = QStringLiteral("La connexion Démo Un a été coupée après 000:01:00.");
    QTest::newRow("up through a 2-hour sleep")
        << true << "up" << qint64(7260) << "02h01mn00sec" << kWakeDay << QStringList{slept};
    for (const char* down : {"down", "dropped", "late"})
        QTest::addRow("%s before the resume", down)
            << true << QString::fromLatin1(down) << qint64(60) << "00h01mn00sec" << kSleepDay
            << QStringList{cut};
    QTest::newRow("no logind: the boot-time clock alone")
        << false << "up" << qint64(7260) << "02h01mn00sec" << kWakeDay << QStringList{};
}

void TestSleep::sleepWithLineUp()
{
    QFETCH(bool, announced);
    QFETCH(QString, line);
    QFETCH(qint64, counted);
    QFETCH(QString, duration);
    QFETCH(QDate, day);
    QFETCH(QStringList, told);

    SleepFixture f(announced);
    f.setRecord(kUn, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
    QVERIFY(f.startTracked());
    f.controller->connectOrDisconnect();
    QVERIFY(f.session->isConnected());
    QCOMPARE(f.sleep.delaying, announced);
    f.tick(60);

    if (announced) {
        emit f.sleep.aboutToSleep();
        QCOMPARE(f.ledgerSeconds(), 60); // on disk before the sleep goes on
    }
    f.clock.advance(2 * 3600); // asleep; the boot-time clock goes on
    if (line == QLatin1String("dropped"))
        f.dialup.dropLine(kUn); // the service saw it first
    else
        f.dialup.connected = line != QLatin1String("down");
    f.session->tick(); // a timer due during the sleep fires at once
    if (line == QLatin1String("late"))
        f.dialup.connected = false;
    if (announced)
        emit f.sleep.resumed();
    f.session->tick();

    if (f.session->isConnected())
        f.controller->connectOrDisconnect();
    QCOMPARE(f.session->ConnectionSeconds(), counted);
    QCOMPARE(f.record(kUn, QStringLiteral("temps connecte")), QString::number(counted));
    QCOMPARE(lastJournalLine(JournalPath(), day),
             QStringLiteral("Fai:Démo Un - Début:23:00:00 - Durée:") + duration);
    QCOMPARE(f.told(), told);
    QVERIFY(!f.sleep.delaying);
}

// An allowance that runs out while the machine sleeps is handled at the resume:
// the hang-up does not wait for the time the timer was armed with.
void TestSleep::allowanceReachedDuringSleep()
{
    SleepFixture f(true);
    f.settings.values[QStringLiteral("raccrocher a la limite")] = QStringLiteral("1");
    f.setRecord(kUn, QStringLiteral("3600"), QStringLiteral("0"), QStringLiteral("3600"));
    QVERIFY(f.startTracked());
    f.controller->connectOrDisconnect();
    f.tick(60);
    emit f.sleep.aboutToSleep();
    f.clock.advance(2 * 3600);
    emit f.sleep.resumed();
    QVERIFY(!f.session->isConnected());
    QCOMPARE(f.record(kUn, QStringLiteral("temps connecte")), QStringLiteral("7260"));
    QVERIFY(f.told().contains(hungUpNotice(kUn)));
}

QTEST_MAIN(TestSleep)
#include "test_sleep.moc"
