// Following connections: lines opened outside the program, the notifications,
// the hang-up at the allowance and the counter hidden from the tray, on fakes.
#include "core/journal.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/settings.h"
#include "counter/connectiontracker.h"
#include "counterfixture.h"
#include "session/planwatcher.h"
#include "ui/trayicon.h"

#include <QFile>
#include <QTimer>
#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

namespace
{

const QString kUn = QStringLiteral("Démo Un");
const QString kDeux = QStringLiteral("Démo Deux");

// A counter window followed by a tracker, with notifications recorded.
struct TrackerFixture : CounterFixture {
    FakeNotifier notifier;
    std::unique_ptr<ConnectionTracker> tracker;

    explicit TrackerFixture(bool automatic = true)
    {
        services.notifier = &notifier;
        settings.values[QStringLiteral("suivi automatique")] =
            automatic ? QStringLiteral("1") : QStringLiteral("0");
    }
    ~TrackerFixture() { tracker.reset(); }
    bool startTracked()
    {
        tracker.reset();
        window.reset();
        controller.reset();
        session = std::make_unique<ConnectionSession>(services, RecordStore(ConfigFilePath));
        controller = std::make_unique<CounterController>(services, *session);
        window = std::make_unique<frmChronelle>(services, *controller);
        window->setEndProgram([this] { ++ended; });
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
        QTimer* timer = tracker->momentTimer();
        if (!timer->isActive())
            return -1;
        const qint64 wait = session->msUntilUsed(tracker->armedMoment());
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

class TestTracker : public QObject
{
    Q_OBJECT
  private slots:
    void lineOpenedOutside_data();
    void lineOpenedOutside();
    void secondLineOnlyTold();
    void secondLineCountedWhenTheFirstDrops();
    void disconnectionLeavesTheSecondLineUp();
    void takeOverAtStart_data();
    void takeOverAtStart();
    void warningToldOnce();
    void hangUpAtTheAllowance();
    void lessThanAMinuteLeft();
    void failedDialReason();
    void allowanceUsedUpAtConnection();
    void noTickWhileHidden();
    void trayTooltipNeverStale();
    void notificationsOff();
    void budgetInSummary_data();
    void budgetInSummary();
    void volumeLimitMidConnection();
    void noVolumeReadingWithoutAllowance();
    void timePercentagesOncePerPeriod();
    void timeExtension();
};

void TestTracker::lineOpenedOutside_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::newRow("counted") << true;
    QTest::newRow("setting off: not counted") << false;
}

void TestTracker::lineOpenedOutside()
{
    QFETCH(bool, automatic);
    TrackerFixture f(automatic);
    f.setRecord(kDeux, QStringLiteral("3600"), QStringLiteral("100"), QStringLiteral("3500"),
                QStringLiteral("01/04/2026[01]")); // the reset is due
    QVERIFY(f.startTracked());
    QSignalSpy takenOver(f.session.get(), &ConnectionSession::lineTakenOver);
    f.dialup.raiseLine(kDeux);
    QCOMPARE(f.session->isConnected(), automatic);
    if (!automatic) {
        QVERIFY(f.notifier.shown.isEmpty());
        QCOMPARE(f.record(kDeux, QStringLiteral("temps connecte")), QStringLiteral("100"));
        return;
    }
    QCOMPARE(takenOver.size(), 1);
    QCOMPARE(takenOver[0][1].toBool(), true); // the monthly reset applied
    QCOMPARE(f.window->cboFAI->currentText(), kDeux);
    QVERIFY(f.connectedCaption());
    QVERIFY(f.frameShown());
    QVERIFY(f.shell.opened.isEmpty()); // no start page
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

void TestTracker::secondLineOnlyTold()
{
    TrackerFixture f;
    QVERIFY(f.startTracked());
    f.dialup.raiseLine(kUn);
    QVERIFY(f.session->isConnected());
    f.dialup.raiseLine(kDeux);
    QCOMPARE(f.session->lineName(), kUn);
    QCOMPARE(f.window->cboFAI->currentText(), kUn);
    QCOMPARE(f.told().last(), secondLineNotice(kDeux, kUn));
    f.dialup.raiseLine(QStringLiteral("Ailleurs")); // not listed: not even told
    QCOMPARE(f.told().last(), secondLineNotice(kDeux, kUn));
}

// The second line is not hung up with the first, which drops: it is counted next.
void TestTracker::secondLineCountedWhenTheFirstDrops()
{
    TrackerFixture f;
    QVERIFY(f.startTracked());
    f.dialup.raiseLine(kUn);
    f.dialup.raiseLine(kDeux);
    f.second(3);
    f.dialup.dropLine(kUn);
    QVERIFY(!f.dialup.calls.contains(QStringLiteral("hangup")));
    QCOMPARE(f.record(kUn, QStringLiteral("temps connecte")), QStringLiteral("3"));
    QTRY_VERIFY(f.session->isConnected());
    QCOMPARE(f.session->lineName(), kDeux);
    QCOMPARE(f.window->cboFAI->currentText(), kDeux);
    QCOMPARE(f.told(), (QStringList{takenOverNotice(kUn), secondLineNotice(kDeux, kUn),
                                    droppedNotice(kUn, 3), takenOverNotice(kDeux)}));
    f.second(2);
    f.window->Bouton_Click(0);
    QCOMPARE(f.record(kDeux, QStringLiteral("temps connecte")), QStringLiteral("2"));
    QVERIFY(!f.dialup.isConnected());
}

// "Déconnexion" hangs up the counted line only; another program's line stays
// up, and is counted in its turn.
void TestTracker::disconnectionLeavesTheSecondLineUp()
{
    TrackerFixture f;
    QVERIFY(f.startTracked());
    f.window->Bouton_Click(0);
    QVERIFY(f.session->isConnected());
    f.dialup.raiseLine(kDeux);
    f.second(3);
    f.window->Bouton_Click(0);
    QCOMPARE(f.dialup.calls.last(), QStringLiteral("hangup:") + kUn);
    QVERIFY(!f.dialup.calls.contains(QStringLiteral("hangup")));
    QCOMPARE(f.record(kUn, QStringLiteral("temps connecte")), QStringLiteral("3"));
    QVERIFY(f.dialup.isConnected());
    QCOMPARE(f.dialup.connectedEntry(), kDeux);
    QTRY_COMPARE(f.session->lineName(), kDeux);
    QVERIFY(f.session->isConnected());
}

void TestTracker::takeOverAtStart_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QString>("up");
    QTest::addColumn<bool>("takenOver");
    QTest::newRow("listed line, setting on") << true << "Démo Deux" << true;
    QTest::newRow("setting off: the question") << false << "Démo Deux" << false;
    QTest::newRow("a line not listed: the question") << true << "Ailleurs" << false;
}

void TestTracker::takeOverAtStart()
{
    QFETCH(bool, automatic);
    QFETCH(QString, up);
    QFETCH(bool, takenOver);
    TrackerFixture f(automatic);
    f.dialup.connected = true;
    f.dialup.upEntry = up;
    f.messages.answer(MsgAnswer::No);
    f.startTracked();
    QCOMPARE(f.session->isConnected(), takenOver);
    QCOMPARE(f.messages.shown.isEmpty(), takenOver);
    if (takenOver) {
        QCOMPARE(f.session->lineName(), up);
        QCOMPARE(f.window->cboFAI->currentText(), up);
        QVERIFY(f.shell.opened.isEmpty());
        QVERIFY(f.session->tickTimer()->isActive());
        QCOMPARE(f.told(), QStringList{takenOverNotice(up)});
        f.second(3);
        f.window->Bouton_Click(0); // hung up here: recorded as any connection
        QVERIFY(!f.session->isConnected());
        QCOMPARE(f.record(up, QStringLiteral("temps connecte")), QStringLiteral("3"));
    } else {
        QVERIFY(f.messages.lastText().contains(
            QStringLiteral("Une connexion Internet est actuellement en cours.")));
    }
}

// The warning is told once, by the moment timer: nothing checks it every second.
void TestTracker::warningToldOnce()
{
    TrackerFixture f;
    f.setRecord(kUn, QStringLiteral("400"), QStringLiteral("0"), QStringLiteral("400"));
    QVERIFY(f.startTracked());
    f.window->Bouton_Click(0);
    QVERIFY(f.session->isConnected());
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
    QVERIFY(!f.tracker->momentTimer()->isActive());
    QCOMPARE(f.notifier.shown[0].title, QStringLiteral("Avertissement"));
    QCOMPARE(f.notifier.shown[1].title, QStringLiteral("Temps total atteint"));
    QVERIFY(!f.notifier.shown[0].critical && !f.notifier.shown[1].critical);

    // A connection begun beyond its allowance: it is told as passed, not reached.
    f.window->Bouton_Click(0);
    f.notifier.shown.clear();
    f.setRecord(kUn, QStringLiteral("400"), QStringLiteral("450"), QStringLiteral("50"));
    f.session->reload();
    f.window->Bouton_Click(0);
    QCOMPARE(f.nextMoment(), qint64(0));
    QCOMPARE(f.told().last(), limitReachedNotice(kUn, true));
    QCOMPARE(f.notifier.shown.last().title, QStringLiteral("Temps total dépassé"));
}

void TestTracker::hangUpAtTheAllowance()
{
    TrackerFixture f;
    f.settings.values[QStringLiteral("raccrocher a la limite")] = QStringLiteral("1");
    f.settings.values[QStringLiteral("avertissement")] = QStringLiteral("0");
    f.setRecord(kUn, QStringLiteral("150"), QStringLiteral("30"), QStringLiteral("120"));
    QVERIFY(f.startTracked());
    f.window->Bouton_Click(0);
    QVERIFY(f.session->isConnected());
    f.nextMoment(); // a minute before
    QCOMPARE(f.session->record().used, qint64(90));
    QCOMPARE(f.told(), QStringList{hangUpSoonNotice(kUn, 60)});
    f.second(30);
    QVERIFY(f.session->isConnected());
    f.nextMoment();
    QVERIFY(!f.session->isConnected());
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

// The reason the service gave is told; the counter's own message is unchanged.
void TestTracker::failedDialReason()
{
    TrackerFixture f;
    f.dialup.dialResult = false;
    QVERIFY(f.startTracked());
    f.window->Bouton_Click(0);
    QVERIFY(!f.session->isConnected());
    QCOMPARE(f.told(), QStringList{QStringLiteral(
                           "La connexion Démo Un n'a pas pu être établie : le fournisseur ne "
                           "répond pas.")});
    QVERIFY(f.messages.lastText().startsWith(QStringLiteral("Erreur lors de la connexion.")));
}

// Twenty seconds left at the connection: the notices tell those twenty seconds.
void TestTracker::lessThanAMinuteLeft()
{
    TrackerFixture f;
    f.settings.values[QStringLiteral("raccrocher a la limite")] = QStringLiteral("1");
    f.setRecord(kUn, QStringLiteral("100"), QStringLiteral("80"), QStringLiteral("20"));
    QVERIFY(f.startTracked());
    f.window->Bouton_Click(0);
    QVERIFY(f.session->isConnected());
    QCOMPARE(f.nextMoment(), qint64(0));
    QCOMPARE(f.told(), (QStringList{QStringLiteral("Il reste 000:00:20 sur la connexion Démo Un."),
                                    hangUpSoonNotice(kUn, 20)}));
    QVERIFY(f.told().last().contains(QStringLiteral("dans 20 secondes")));
    QVERIFY(f.nextMoment() > 0);
    QVERIFY(!f.session->isConnected());
    QCOMPARE(f.record(kUn, QStringLiteral("temps connecte")), QStringLiteral("100"));
}

// A connection that begins with the allowance used up is not dialled.
void TestTracker::allowanceUsedUpAtConnection()
{
    // Not dialled: a message says why, and nothing is counted or written.
    TrackerFixture f;
    f.settings.values[QStringLiteral("raccrocher a la limite")] = QStringLiteral("1");
    f.settings.values[QStringLiteral("notifications")] = QStringLiteral("0");
    f.setRecord(kUn, QStringLiteral("100"), QStringLiteral("120"), QStringLiteral("20"));
    QVERIFY(f.startTracked());
    const QString journalBefore = f.journal();
    f.window->Bouton_Click(0);
    QVERIFY(!f.dialup.calls.contains(QStringLiteral("dial:%1:jean:secret").arg(kUn)));
    QVERIFY(!f.session->isConnected());
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown.last().title, QStringLiteral("Chronelle"));
    QCOMPARE(f.messages.lastText(), allowanceUsedUpMessage(kUn));
    QVERIFY(f.messages.lastText().contains(QStringLiteral("Raccrocher à la fin du temps")));
    QCOMPARE(f.record(kUn, QStringLiteral("temps connecte")), QStringLiteral("120"));
    QCOMPARE(f.journal(), journalBefore);
    QVERIFY(f.shell.opened.isEmpty()); // no start page

    // With the hang-up off, or once the monthly reset is due, it is dialled.
    f.messages.shown.clear();
    f.setRecord(
        kUn, QStringLiteral("100"), QStringLiteral("120"), QStringLiteral("20"),
        QStringLiteral("%1[01]").arg(f.clock.now().date().toString(QStringLiteral("dd/MM/yyyy"))));
    f.session->reload();
    f.window->Bouton_Click(0);
    QVERIFY(f.session->isConnected());
    QVERIFY(f.messages.shown.isEmpty());
}

// The tooltip read at any second of a connection is right without being
// updated every second.
void TestTracker::trayTooltipNeverStale()
{
    TrackerFixture f;
    f.setRecord(kUn, QStringLiteral("3600"), QStringLiteral("100"), QStringLiteral("3500"));
    QVERIFY(f.startTracked());
    f.window->Bouton_Click(0);
    QVERIFY(f.session->isConnected());
    const QString expected = QStringLiteral("Chronelle\nConnecté à Démo Un depuis 21:05:09\n"
                                            "Temps total atteint à 22:03:29");
    QCOMPARE(trayTooltip(f.tracker->trayStatus()), expected);
    f.second(27);
    QCOMPARE(trayTooltip(f.tracker->trayStatus()), expected);
    f.window->Bouton_Click(0);
    QVERIFY(
        trayTooltip(f.tracker->trayStatus()).contains(QStringLiteral("Temps utilisé: 000:02:07")));
}

void TestTracker::noTickWhileHidden()
{
    TrackerFixture f;
    f.setRecord(kUn, QStringLiteral("3600"), QStringLiteral("0"), QStringLiteral("3600"));
    QVERIFY(f.startTracked());
    f.window->Bouton_Click(0);
    QVERIFY(f.session->tickTimer()->isActive());
    f.window->hide();
    QVERIFY(!f.session->tickTimer()->isActive());
    QVERIFY(f.tracker->momentTimer()->isActive());
    QCOMPARE(f.tracker->armedMoment(), qint64(3300)); // the warning, 5 minutes before the end
    QCOMPARE(f.tracker->momentTimer()->interval(), 3300 * 1000);
    f.clock.advance(42);
    f.window->show();
    QVERIFY(f.session->tickTimer()->isActive());
    QCOMPARE(f.session->record().used, qint64(42)); // the seconds meanwhile are counted
    QCOMPARE(f.window->lblTempsConnexion->text(), QStringLiteral("000:00:42"));
    f.window->hide();
    f.clock.advance(8);
    f.window->Bouton_Click(0); // hung up from the tray's menu
    QCOMPARE(f.record(kUn, QStringLiteral("temps connecte")), QStringLiteral("50"));
}

void TestTracker::notificationsOff()
{
    TrackerFixture f;
    f.settings.values[QStringLiteral("notifications")] = QStringLiteral("0");
    QVERIFY(f.startTracked());
    f.dialup.raiseLine(kUn);
    QVERIFY(f.session->isConnected());
    f.dialup.dropLine(kUn);
    QVERIFY(!f.session->isConnected());
    QVERIFY(f.notifier.shown.isEmpty());
}

void TestTracker::budgetInSummary_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("reinit");
    QTest::addColumn<QString>("lastLine");
    // 20/04/2026: eleven days to the reset of 01/05/2026, today included.
    QTest::newRow("allowance") << "3600"
                               << "0"
                               << "01/05/2026[01]"
                               << "- Temps disponible par jour jusqu'au 01/05/2026: 000:05:27";
    QTest::newRow("unlimited: none") << "0"
                                     << "50"
                                     << "01/05/2026[01]"
                                     << "- Page de démarrage: https://www.example.org/";
    QTest::newRow("exceeded: none") << "3600"
                                    << "4000"
                                    << "01/05/2026[01]"
                                    << "- Page de démarrage: https://www.example.org/";
    // The reset takes place at the next connection: the used time shown is the
    // last period's, and no budget is worked out on a full allowance.
    QTest::newRow("reset day, before the connection")
        << "3600"
        << "1000"
        << "20/04/2026[20]"
        << "- Le temps utilisé sera remis à zéro à la prochaine connexion.";
}

// The daily budget is the last line of the connection's summary (cmdFAI) and
// of the tray's tooltip.
void TestTracker::budgetInSummary()
{
    QFETCH(QString, total);
    QFETCH(QString, used);
    QFETCH(QString, reinit);
    QFETCH(QString, lastLine);
    TrackerFixture f;
    f.setRecord(kUn, total, used, QStringLiteral("0"), reinit);
    QVERIFY(f.startTracked());
    f.window->cmdFAI_Click();
    QCOMPARE(f.messages.lastText().split(QStringLiteral("\r\n")).last(), lastLine);
    const QString tooltipEnd = trayTooltip(f.tracker->trayStatus()).split(QLatin1Char('\n')).last();
    if (lastLine.startsWith(QLatin1String("- Page")))
        QVERIFY(tooltipEnd.startsWith(QLatin1String("Temps restant: ")));
    else
        QCOMPARE(tooltipEnd, lastLine.mid(2));
}

// The demo's rate (100 000 bytes a second received) against 2 Mo with the
// hang-up at the limit: read every 5 s, the warning at 80 %, the notice 5 %
// before, the cut at the first reading past the limit, all in the record.
void TestTracker::volumeLimitMidConnection()
{
    TrackerFixture f;
    f.settings.values[QStringLiteral("raccrocher a la limite")] = QStringLiteral("1");
    f.setRecord(kUn, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
    f.setRecord(kUn, kVolumeTotal, QStringLiteral("2097152"));
    QVERIFY(f.startTracked());
    // At the connection, then every reading: the rate times the seconds.
    for (int s : {0, 5, 10, 15, 20, 21, 21})
        f.dialup.counterReadings.append({qint64(s) * 100000, 0});
    f.window->Bouton_Click(0);
    QVERIFY(f.session->isConnected());
    QTimer* reading = f.tracker->plan()->volumeTimer();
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
    QVERIFY2(f.tracker->trayStatus().budget.contains(QStringLiteral("Volume dépassé de 2,8 Ko")),
             qPrintable(f.tracker->trayStatus().budget));
}

// Without a volume allowance the line's counters are read at the connection
// and at its end only.
void TestTracker::noVolumeReadingWithoutAllowance()
{
    TrackerFixture f;
    f.setRecord(kUn, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
    QVERIFY(f.startTracked());
    f.window->Bouton_Click(0);
    QVERIFY(f.session->isConnected());
    QVERIFY(!f.tracker->plan()->volumeTimer()->isActive());
    f.session->readLiveVolume();
    QCOMPARE(f.dialup.counterRequests.size(), 1);
    QVERIFY(f.record(kUn, kAlertesDonnees).isEmpty());
}

// Warnings at percentages of the time: each told once in the period, not
// again after a restart; the moments follow them.
void TestTracker::timePercentagesOncePerPeriod()
{
    TrackerFixture f;
    f.settings.values[kAlertesSetting] = QStringLiteral("50,80,100");
    f.settings.values[QStringLiteral("avertissement")] = QStringLiteral("0");
    f.setRecord(kUn, QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("100"));
    QVERIFY(f.startTracked());
    f.window->Bouton_Click(0);
    f.nextMoment();
    QCOMPARE(f.session->record().used, qint64(50));
    QCOMPARE(f.told(), QStringList{percentAlertNotice(kUn, Allowance::Time, 50)});
    QCOMPARE(f.record(kUn, kAlertesDonnees), QStringLiteral("t50"));
    // The counter blinks as for the warning, ten ticks, then shows its frame.
    QSignalSpy blinks(f.session.get(), &ConnectionSession::warning);
    f.second(12);
    QCOMPARE(blinks.size(), 11);
    QCOMPARE(blinks.last().first().toInt(), 11);
    f.window->Bouton_Click(0); // disconnected at 50 s
    QVERIFY(!f.session->isConnected());
    f.notifier.shown.clear();
    QVERIFY(f.startTracked()); // a restart
    f.window->Bouton_Click(0);
    QVERIFY(f.session->isConnected());
    QCOMPARE(f.tracker->armedMoment(), qint64(80));
    f.nextMoment();
    f.nextMoment();
    QCOMPARE(f.told(),
             (QStringList{percentAlertNotice(kUn, Allowance::Time, 80), limitReachedNotice(kUn)}));
    QCOMPARE(f.record(kUn, kAlertesDonnees), QStringLiteral("t50,t80,t100"));
}

// "Prolonger de 15 minutes": the cut moves on by 15 minutes, once per period.
void TestTracker::timeExtension()
{
    TrackerFixture f;
    f.settings.values[QStringLiteral("raccrocher a la limite")] = QStringLiteral("1");
    f.settings.values[QStringLiteral("avertissement")] = QStringLiteral("0");
    f.setRecord(kUn, QStringLiteral("150"), QStringLiteral("30"), QStringLiteral("120"));
    QVERIFY(f.startTracked());
    f.window->Bouton_Click(0);
    f.nextMoment(); // a minute before: the notice offers the extension
    PlanWatcher* plan = f.tracker->plan();
    QCOMPARE(f.notifier.shown.last().action, QStringLiteral("Prolonger de 15 minutes"));
    QVERIFY(plan->canExtend(Allowance::Time));
    f.notifier.lastChosen(); // the user chooses it
    QVERIFY(f.session->isConnected());
    QVERIFY(!plan->canExtend(Allowance::Time));
    QCOMPARE(f.record(kUn, kProlongation), QStringLiteral("temps"));
    f.nextMoment(); // the allowance is reached, not cut
    QVERIFY(f.session->isConnected());
    QCOMPARE(f.session->record().used, qint64(150));
    f.nextMoment(); // a minute before the new cut
    f.nextMoment();
    QVERIFY(!f.session->isConnected());
    QCOMPARE(f.record(kUn, QStringLiteral("temps connecte")), QStringLiteral("1050"));
}

QTEST_MAIN(TestTracker)
#include "test_tracker.moc"
