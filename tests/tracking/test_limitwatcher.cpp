// The limit watcher on fakes, without a window: lines opened outside the
// program, the notifications, the warnings and the hang-up at the allowance,
// the plan's percentages, volume and extensions.
#include "core/connectionrecord.h"
#include "core/journal.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/privateprofile.h"
#include "core/tracking.h"
#include "session/connectionsession.h"
#include "session/limitwatcher.h"
#include "session/planwatcher.h"
#include "support/fakes.h"
#include "support/testhome.h"

#include <QFile>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace chronelle;
using namespace chronelle::test;

namespace
{

const QString kUn = QStringLiteral("Démo Un");
const QString kDeux = QStringLiteral("Démo Deux");

// A session followed by a limit watcher, with notifications recorded.
struct WatcherFixture {
    TestHome home;
    FakeSettings settings;
    FakeClock clock;
    FakeDialup dialup;
    FakeNotifier notifier;
    Services services;
    QString records = RecordFilePath();
    std::unique_ptr<ConnectionSession> session;
    std::unique_ptr<LimitWatcher> watcher;

    explicit WatcherFixture(bool automatic = true)
    {
        services.settings = &settings;
        services.clock = &clock;
        services.dialup = &dialup;
        services.notifier = &notifier;
        WriteFileHeader(records, clock.now().date());
        settings.values[QStringLiteral("avertissement")] = QStringLiteral("300");
        settings.values[QStringLiteral("journal")] = QStringLiteral("1");
        settings.values[QStringLiteral("suivi automatique")] =
            automatic ? QStringLiteral("1") : QStringLiteral("0");
        dialup.addEntry(kUn, QStringLiteral("jean"), QStringLiteral("secret"));
        dialup.addEntry(kDeux, QStringLiteral("marie"), QStringLiteral("mdp"));
    }
    ~WatcherFixture() { watcher.reset(); }

    // The program starts: the connections listed, the first one selected.
    void start()
    {
        watcher.reset();
        session = std::make_unique<ConnectionSession>(services, RecordStore(records));
        session->repairRecords(dialup.entries());
        session->select(kUn);
        watcher = std::make_unique<LimitWatcher>(services, *session);
    }
    bool dial(const QString& name = kUn)
    {
        session->select(name);
        session->dial();
        return session->isConnected();
    }

    QString record(const QString& entry, const QString& key) const
    {
        return ReadIniValue(records, entry, key);
    }
    void setRecord(const QString& entry, const QString& key, const QString& value)
    {
        writeIniValue(entry, key, value, records);
    }
    void setRecord(const QString& entry, const QString& total, const QString& used,
                   const QString& remaining,
                   const QString& reinit = QStringLiteral("01/05/2026[01]"))
    {
        setRecord(entry, QStringLiteral("temps total"), total);
        setRecord(entry, QStringLiteral("temps connecte"), used);
        setRecord(entry, QStringLiteral("temps restant"), remaining);
        setRecord(entry, QStringLiteral("reinitialisation"), reinit);
    }
    QStringList told() const
    {
        QStringList texts;
        for (const FakeNotifier::Shown& shown : notifier.shown)
            texts << shown.text;
        return texts;
    }
    // Seconds pass and the session ticks each one.
    void second(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            clock.advance(1);
            session->tick();
        }
    }
    // The time runs on to the next moment due, and its timer fires.
    qint64 nextMoment()
    {
        QTimer* timer = watcher->momentTimer();
        if (!timer->isActive())
            return -1;
        const qint64 wait = session->msUntilUsed(watcher->armedMoment());
        clock.monotonic += wait;
        clock.current = clock.current.addMSecs(wait);
        timer->stop();
        QMetaObject::invokeMethod(timer, "timeout");
        return wait;
    }
    QString journal() const
    {
        QFile file(JournalPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

} // namespace

class TestLimitWatcher : public QObject
{
    Q_OBJECT
  private slots:
    void lineOpenedOutside_data();
    void lineOpenedOutside();
    void secondLineOnlyTold();
    void secondLineCountedWhenTheFirstDrops();
    void disconnectionLeavesTheSecondLineUp();
    void warningToldOnce();
    void hangUpAtTheAllowance();
    void lessThanAMinuteLeft();
    void failedDialReason();
    void notificationsOff();
    void settingsFollowed();
    void volumeLimitMidConnection();
    void noVolumeReadingWithoutAllowance();
    void timePercentagesOncePerPeriod();
    void timeExtension();
};

void TestLimitWatcher::lineOpenedOutside_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<bool>("ready");  // the dial-up service has answered
    QTest::addColumn<bool>("listed"); // the start-up has listed the connections
    QTest::addColumn<bool>("counted");
    QTest::newRow("counted") << true << true << true << true;
    QTest::newRow("setting off: not counted") << false << true << true << false;
    QTest::newRow("service not ready: left to the start-up") << true << false << true << false;
    QTest::newRow("not listed yet: left to the start-up") << true << true << false << false;
}

void TestLimitWatcher::lineOpenedOutside()
{
    QFETCH(bool, automatic);
    QFETCH(bool, ready);
    QFETCH(bool, listed);
    QFETCH(bool, counted);
    WatcherFixture f(automatic);
    f.setRecord(kDeux, QStringLiteral("3600"), QStringLiteral("100"), QStringLiteral("3500"),
                QStringLiteral("01/04/2026[01]")); // the reset is due
    f.start();
    f.dialup.readyNow = ready;
    f.watcher->setConnectionsListed(listed);
    QSignalSpy takenOver(f.session.get(), &ConnectionSession::lineTakenOver);
    f.dialup.raiseLine(kDeux);
    QCOMPARE(f.session->isConnected(), counted);
    if (!counted) {
        QVERIFY(f.notifier.shown.isEmpty());
        QCOMPARE(f.record(kDeux, QStringLiteral("temps connecte")), QStringLiteral("100"));
        return;
    }
    QCOMPARE(takenOver.size(), 1);
    QCOMPARE(takenOver[0][1].toBool(), true); // the monthly reset applied
    QCOMPARE(f.session->selectedName(), kDeux);
    QVERIFY(f.dialup.calls.isEmpty()); // nothing dialled
    QCOMPARE(f.told(),
             (QStringList{takenOverNotice(kDeux), monthlyResetNotice(kDeux, QDate(2026, 5, 1))}));
    f.second(5);
    f.dialup.dropLine(kDeux);
    QVERIFY(!f.session->isConnected());
    QCOMPARE(f.record(kDeux, QStringLiteral("temps connecte")), QStringLiteral("5"));
    QVERIFY2(
        f.journal().contains(QStringLiteral("Fai:Démo Deux - Début:21:05:09 - Durée:00h00mn05sec")),
        qPrintable(f.journal()));
    QCOMPARE(f.told().last(), droppedNotice(kDeux, 5));
}

void TestLimitWatcher::secondLineOnlyTold()
{
    WatcherFixture f;
    f.start();
    f.dialup.raiseLine(kUn);
    QVERIFY(f.session->isConnected());
    f.dialup.raiseLine(kDeux);
    QCOMPARE(f.session->lineName(), kUn);
    QCOMPARE(f.session->selectedName(), kUn);
    QCOMPARE(f.told().last(), secondLineNotice(kDeux, kUn));
    f.dialup.raiseLine(QStringLiteral("Ailleurs")); // not listed: not even told
    QCOMPARE(f.told().last(), secondLineNotice(kDeux, kUn));
}

// The second line is not hung up with the first, which drops: it is counted next.
void TestLimitWatcher::secondLineCountedWhenTheFirstDrops()
{
    WatcherFixture f;
    f.start();
    f.dialup.raiseLine(kUn);
    f.dialup.raiseLine(kDeux);
    f.second(3);
    f.dialup.dropLine(kUn);
    QVERIFY(!f.dialup.calls.contains(QStringLiteral("hangup")));
    QCOMPARE(f.record(kUn, QStringLiteral("temps connecte")), QStringLiteral("3"));
    QTRY_VERIFY(f.session->isConnected());
    QCOMPARE(f.session->lineName(), kDeux);
    QCOMPARE(f.session->selectedName(), kDeux);
    QCOMPARE(f.told(), (QStringList{takenOverNotice(kUn), secondLineNotice(kDeux, kUn),
                                    droppedNotice(kUn, 3), takenOverNotice(kDeux)}));
    f.second(2);
    f.session->finish();
    QCOMPARE(f.record(kDeux, QStringLiteral("temps connecte")), QStringLiteral("2"));
    QVERIFY(!f.dialup.isConnected());
}

// Finishing the counted connection hangs up its line only; another program's
// line stays up, and is counted in its turn.
void TestLimitWatcher::disconnectionLeavesTheSecondLineUp()
{
    WatcherFixture f;
    f.start();
    QVERIFY(f.dial());
    f.dialup.raiseLine(kDeux);
    f.second(3);
    f.session->finish();
    QCOMPARE(f.dialup.calls.last(), QStringLiteral("hangup:") + kUn);
    QVERIFY(!f.dialup.calls.contains(QStringLiteral("hangup")));
    QCOMPARE(f.record(kUn, QStringLiteral("temps connecte")), QStringLiteral("3"));
    QVERIFY(f.dialup.isConnected());
    QCOMPARE(f.dialup.connectedEntry(), kDeux);
    QTRY_COMPARE(f.session->lineName(), kDeux);
    QVERIFY(f.session->isConnected());
}

// The warning is told once, by the moment timer: nothing checks it every second.
void TestLimitWatcher::warningToldOnce()
{
    WatcherFixture f;
    f.setRecord(kUn, QStringLiteral("400"), QStringLiteral("0"), QStringLiteral("400"));
    f.start();
    QVERIFY(f.dial());
    f.second(10);
    QVERIFY(f.notifier.shown.isEmpty());
    QCOMPARE(f.nextMoment(), qint64(89500)); // 100 s in, rounded as the count goes
    QCOMPARE(f.session->record().used, qint64(100));
    QCOMPARE(f.told(), QStringList{QStringLiteral("Il reste 000:05:00 sur la connexion Démo Un.")});
    f.second(20);
    QCOMPARE(f.notifier.shown.size(), 1);
    QVERIFY(f.nextMoment() > 0); // then the allowance
    QCOMPARE(f.told().last(), limitReachedNotice(kUn));
    QVERIFY(f.session->isConnected()); // not asked to hang up
    QVERIFY(!f.watcher->momentTimer()->isActive());
    QCOMPARE(f.notifier.shown[0].title, QStringLiteral("Avertissement"));
    QCOMPARE(f.notifier.shown[1].title, QStringLiteral("Temps total atteint"));
    QVERIFY(!f.notifier.shown[0].critical && !f.notifier.shown[1].critical);

    // A connection begun beyond its allowance: it is told as passed, not reached.
    f.session->finish();
    f.notifier.shown.clear();
    f.setRecord(kUn, QStringLiteral("400"), QStringLiteral("450"), QStringLiteral("50"));
    f.session->reload();
    QVERIFY(f.dial());
    QCOMPARE(f.nextMoment(), qint64(0));
    QCOMPARE(f.told().last(), limitReachedNotice(kUn, true));
    QCOMPARE(f.notifier.shown.last().title, QStringLiteral("Temps total dépassé"));
}

void TestLimitWatcher::hangUpAtTheAllowance()
{
    WatcherFixture f;
    f.settings.values[QStringLiteral("raccrocher a la limite")] = QStringLiteral("1");
    f.settings.values[QStringLiteral("avertissement")] = QStringLiteral("0");
    f.setRecord(kUn, QStringLiteral("150"), QStringLiteral("30"), QStringLiteral("120"));
    f.start();
    QVERIFY(f.dial());
    // The moment the allowance is reached, worked out once at the connection.
    QVERIFY(qAbs(f.clock.current.msecsTo(f.watcher->limitAt()) - 120000) <= 500);
    f.nextMoment(); // a minute before
    QCOMPARE(f.session->record().used, qint64(90));
    QCOMPARE(f.told(), QStringList{hangUpSoonNotice(kUn, 60)});
    f.second(30);
    QVERIFY(f.session->isConnected());
    f.nextMoment();
    QVERIFY(!f.session->isConnected());
    QVERIFY(!f.watcher->limitAt().isValid());
    QCOMPARE(f.record(kUn, QStringLiteral("temps connecte")), QStringLiteral("150"));
    QCOMPARE(f.record(kUn, QStringLiteral("temps restant")), QStringLiteral("0"));
    QVERIFY(f.journal().contains(QStringLiteral("Durée:00h02mn00sec")));
    QCOMPARE(f.told(), (QStringList{hangUpSoonNotice(kUn, 60), hungUpNotice(kUn)}));
    QCOMPARE(f.dialup.calls.last(), QStringLiteral("hangup:") + kUn);
    // Each kind its own summary; the hang-up notices are critical.
    QCOMPARE(f.notifier.shown[0].title, QStringLiteral("Coupure imminente"));
    QCOMPARE(f.notifier.shown[1].title, QStringLiteral("Connexion coupée"));
    QVERIFY(f.notifier.shown[0].critical && f.notifier.shown[1].critical);
}

// Twenty seconds left at the connection: the notices tell those twenty seconds.
void TestLimitWatcher::lessThanAMinuteLeft()
{
    WatcherFixture f;
    f.settings.values[QStringLiteral("raccrocher a la limite")] = QStringLiteral("1");
    f.setRecord(kUn, QStringLiteral("100"), QStringLiteral("80"), QStringLiteral("20"));
    f.start();
    QVERIFY(f.dial());
    QCOMPARE(f.nextMoment(), qint64(0));
    QCOMPARE(f.told(), (QStringList{QStringLiteral("Il reste 000:00:20 sur la connexion Démo Un."),
                                    hangUpSoonNotice(kUn, 20)}));
    QVERIFY(f.told().last().contains(QStringLiteral("dans 20 secondes")));
    QVERIFY(f.nextMoment() > 0);
    QVERIFY(!f.session->isConnected());
    QCOMPARE(f.record(kUn, QStringLiteral("temps connecte")), QStringLiteral("100"));
}

// The reason the service gave is told (the counter's own message is the
// counter's, tested with it).
void TestLimitWatcher::failedDialReason()
{
    WatcherFixture f;
    f.dialup.dialResult = false;
    f.start();
    QVERIFY(!f.dial());
    QCOMPARE(f.told(), QStringList{QStringLiteral(
                           "La connexion Démo Un n'a pas pu être établie : le fournisseur ne "
                           "répond pas.")});
}

void TestLimitWatcher::notificationsOff()
{
    WatcherFixture f;
    f.settings.values[QStringLiteral("notifications")] = QStringLiteral("0");
    f.start();
    f.dialup.raiseLine(kUn);
    QVERIFY(f.session->isConnected());
    f.dialup.dropLine(kUn);
    QVERIFY(!f.session->isConnected());
    QVERIFY(f.notifier.shown.isEmpty());
}

// Settings changed while a line is up take effect at once: the hang-up at the
// allowance is armed, then given up.
void TestLimitWatcher::settingsFollowed()
{
    WatcherFixture f;
    f.settings.values[QStringLiteral("avertissement")] = QStringLiteral("0");
    f.setRecord(kUn, QStringLiteral("150"), QStringLiteral("30"), QStringLiteral("120"));
    f.start();
    QSignalSpy applied(f.watcher.get(), &LimitWatcher::settingsApplied);
    QVERIFY(f.dial());
    QCOMPARE(f.watcher->armedMoment(), qint64(150));        // the allowance, told only
    QVERIFY(!f.watcher->extensionOffered(Allowance::Time)); // nothing to extend
    f.settings.values[QStringLiteral("raccrocher a la limite")] = QStringLiteral("1");
    f.watcher->applySettings();
    QCOMPARE(applied.size(), 1);
    QVERIFY(f.watcher->settings().hangUpAtLimit);
    QCOMPARE(f.watcher->armedMoment(), qint64(90)); // a minute before the cut
    QVERIFY(f.watcher->extensionOffered(Allowance::Time));
    f.settings.values[QStringLiteral("raccrocher a la limite")] = QStringLiteral("0");
    f.watcher->applySettings();
    QCOMPARE(f.watcher->armedMoment(), qint64(150));
    f.nextMoment();
    QVERIFY(f.session->isConnected());
    QCOMPARE(f.told(), QStringList{limitReachedNotice(kUn)});
}

// The demo's rate (100 000 bytes a second received) against 2 Mo with the
// hang-up at the limit: read every 5 s, the warning at 80 %, the notice 5 %
// before, the cut at the first reading past the limit, all in the record.
void TestLimitWatcher::volumeLimitMidConnection()
{
    WatcherFixture f;
    f.settings.values[QStringLiteral("raccrocher a la limite")] = QStringLiteral("1");
    f.setRecord(kUn, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
    f.setRecord(kUn, kVolumeTotal, QStringLiteral("2097152"));
    f.start();
    // At the connection, then every reading: the rate times the seconds.
    for (int s : {0, 5, 10, 15, 20, 21, 21})
        f.dialup.counterReadings.append({qint64(s) * 100000, 0});
    QVERIFY(f.dial());
    QVERIFY(f.watcher->extensionOffered(Allowance::Volume));
    QTimer* reading = f.watcher->plan()->volumeTimer();
    int readings = 0;
    while (f.session->isConnected() && reading->isActive() && readings < 10) {
        const int wait = reading->interval();
        QVERIFY(wait >= 1000 && wait <= kVolumeReadMs);
        f.clock.advance(wait / 1000);
        reading->stop();
        QMetaObject::invokeMethod(reading, "timeout");
        ++readings;
    }
    QVERIFY(!f.session->isConnected());
    QCOMPARE(readings, 5); // 5, 10, 15, 20 s, then a second before the limit
    QCOMPARE(f.told(), (QStringList{percentAlertNotice(kUn, Allowance::Volume, 80),
                                    volumeCutSoonNotice(kUn, 2097152 - 2000000, 1024),
                                    volumeLimitNotice(kUn, true)}));
    QCOMPARE(f.notifier.shown[1].action, QStringLiteral("Prolonger de 100 Mo"));
    QCOMPARE(f.record(kUn, QStringLiteral("octets recus")), QStringLiteral("2100000"));
    QCOMPARE(f.record(kUn, kAlertesDonnees), QStringLiteral("v80,v100"));
    QVERIFY(!reading->isActive());
    QCOMPARE(f.session->liveCountedVolume(), qint64(2100000));
    QVERIFY(!f.watcher->extensionOffered(Allowance::Volume)); // no line up
}

// Without a volume allowance the line's counters are read at the connection
// and at its end only.
void TestLimitWatcher::noVolumeReadingWithoutAllowance()
{
    WatcherFixture f;
    f.setRecord(kUn, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
    f.start();
    QVERIFY(f.dial());
    QVERIFY(!f.watcher->plan()->volumeTimer()->isActive());
    f.session->readLiveVolume();
    QCOMPARE(f.dialup.counterRequests.size(), 1);
    QVERIFY(f.record(kUn, kAlertesDonnees).isEmpty());
}

// Warnings at percentages of the time: each told once in the period, not
// again after a restart; the moments follow them.
void TestLimitWatcher::timePercentagesOncePerPeriod()
{
    WatcherFixture f;
    f.settings.values[kAlertesSetting] = QStringLiteral("50,80,100");
    f.settings.values[QStringLiteral("avertissement")] = QStringLiteral("0");
    f.setRecord(kUn, QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("100"));
    f.start();
    QVERIFY(f.dial());
    f.nextMoment();
    QCOMPARE(f.session->record().used, qint64(50));
    QCOMPARE(f.told(), QStringList{percentAlertNotice(kUn, Allowance::Time, 50)});
    QCOMPARE(f.record(kUn, kAlertesDonnees), QStringLiteral("t50"));
    // The counter blinks as for the warning, ten ticks, then shows its frame.
    QSignalSpy blinks(f.session.get(), &ConnectionSession::warning);
    f.second(12);
    QCOMPARE(blinks.size(), 11);
    QCOMPARE(blinks.last().first().toInt(), 11);
    f.session->finish(); // disconnected at 50 s
    QVERIFY(!f.session->isConnected());
    f.notifier.shown.clear();
    f.start(); // a restart
    QVERIFY(f.dial());
    QCOMPARE(f.watcher->armedMoment(), qint64(80));
    f.nextMoment();
    f.nextMoment();
    QCOMPARE(f.told(),
             (QStringList{percentAlertNotice(kUn, Allowance::Time, 80), limitReachedNotice(kUn)}));
    QCOMPARE(f.record(kUn, kAlertesDonnees), QStringLiteral("t50,t80,t100"));
}

// "Prolonger de 15 minutes": the cut moves on by 15 minutes, once per period.
void TestLimitWatcher::timeExtension()
{
    WatcherFixture f;
    f.settings.values[QStringLiteral("raccrocher a la limite")] = QStringLiteral("1");
    f.settings.values[QStringLiteral("avertissement")] = QStringLiteral("0");
    f.setRecord(kUn, QStringLiteral("150"), QStringLiteral("30"), QStringLiteral("120"));
    f.start();
    QVERIFY(!f.watcher->extensionOffered(Allowance::Time)); // no line up
    QVERIFY(f.dial());
    QSignalSpy status(f.watcher.get(), &LimitWatcher::statusChanged);
    f.nextMoment(); // a minute before: the notice offers the extension
    PlanWatcher* plan = f.watcher->plan();
    QCOMPARE(f.notifier.shown.last().action, QStringLiteral("Prolonger de 15 minutes"));
    QVERIFY(f.watcher->extensionOffered(Allowance::Time));
    status.clear();
    f.notifier.lastChosen(); // the user chooses it
    QVERIFY(f.session->isConnected());
    QVERIFY(!status.isEmpty()); // the tray's offer goes
    QVERIFY(!plan->canExtend(Allowance::Time));
    QVERIFY(!f.watcher->extensionOffered(Allowance::Time));
    QCOMPARE(f.record(kUn, kProlongation), QStringLiteral("temps"));
    f.watcher->extend(Allowance::Time); // once per period: nothing more
    QCOMPARE(f.record(kUn, kProlongation), QStringLiteral("temps"));
    f.nextMoment(); // the allowance is reached, not cut
    QVERIFY(f.session->isConnected());
    QCOMPARE(f.session->record().used, qint64(150));
    f.nextMoment(); // a minute before the new cut
    f.nextMoment();
    QVERIFY(!f.session->isConnected());
    QCOMPARE(f.record(kUn, QStringLiteral("temps connecte")), QStringLiteral("1050"));
}

QTEST_GUILESS_MAIN(TestLimitWatcher)
#include "test_limitwatcher.moc"
