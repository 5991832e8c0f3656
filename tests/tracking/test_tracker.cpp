// The tracker beside the counter window, on fakes: the start-up's take-over,
// what the window and the tray show of a line opened outside the program, the
// counter hidden in the tray, the tooltip. The rules themselves (notifications,
// moments, the hang-up at the allowance) are the limit watcher's, tested
// without a window in test_limitwatcher.cpp.
#include "core/journal.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/settings.h"
#include "core/tracking.h"
#include "counter/connectiontracker.h"
#include "counterfixture.h"
#include "session/limitwatcher.h"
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
    // The window and its tracker, before the window's start-up.
    void track()
    {
        tracker.reset();
        window.reset();
        controller.reset();
        session = std::make_unique<ConnectionSession>(services, RecordStore(ConfigFilePath));
        controller = std::make_unique<CounterController>(services, *session);
        window = std::make_unique<frmChronelle>(services, *controller);
        window->setEndProgram([this] { ++ended; });
        tracker = std::make_unique<ConnectionTracker>(services, *session, window.get());
    }
    bool startTracked()
    {
        track();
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
    void takenOverLineShown();
    void lineUpBeforeTheList();
    void takeOverAtStart_data();
    void takeOverAtStart();
    void allowanceUsedUpAtConnection();
    void noTickWhileHidden();
    void trayTooltipNeverStale();
    void budgetInSummary_data();
    void budgetInSummary();
    void volumeInTooltip();
};

// A line opened outside the program is shown as a dialled one, without its
// start page; a second line leaves the window as it is until it is counted.
void TestTracker::takenOverLineShown()
{
    TrackerFixture f;
    QVERIFY(f.startTracked());
    f.dialup.raiseLine(kDeux);
    QVERIFY(f.session->isConnected());
    QCOMPARE(f.window->cboFAI->currentText(), kDeux);
    QVERIFY(f.connectedCaption());
    QVERIFY(f.frameShown());
    QVERIFY(f.shell.opened.isEmpty()); // no start page
    f.dialup.raiseLine(kUn);
    QCOMPARE(f.window->cboFAI->currentText(), kDeux);
    f.dialup.dropLine(kDeux);
    QTRY_COMPARE(f.session->lineName(), kUn);
    QCOMPARE(f.window->cboFAI->currentText(), kUn);
    QVERIFY(f.connectedCaption());
    f.second(2);
    f.window->Bouton_Click(0);
    QCOMPARE(f.record(kUn, QStringLiteral("temps connecte")), QStringLiteral("2"));
}

// Until the counter window has listed the connections, a line that comes up
// is left to its start-up checks, which take it over once.
void TestTracker::lineUpBeforeTheList()
{
    TrackerFixture f;
    f.track();
    QVERIFY(!f.tracker->limit()->connectionsListed());
    f.dialup.raiseLine(kDeux);
    QVERIFY(!f.session->isConnected());
    QVERIFY(f.notifier.shown.isEmpty());
    QVERIFY(f.window->start());
    QVERIFY(f.tracker->limit()->connectionsListed());
    QCOMPARE(f.session->lineName(), kDeux);
    QCOMPARE(f.told(), QStringList{takenOverNotice(kDeux)});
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

// The plan's lines follow the budget in the tooltip: a volume beyond its
// allowance.
void TestTracker::volumeInTooltip()
{
    TrackerFixture f;
    f.setRecord(kUn, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
    f.setRecord(kUn, kVolumeTotal, QStringLiteral("2097152"));
    f.setRecord(kUn, QStringLiteral("octets recus"), QStringLiteral("2100000"));
    QVERIFY(f.startTracked());
    QVERIFY2(f.tracker->trayStatus().budget.contains(QStringLiteral("Volume dépassé de 2,8 Ko")),
             qPrintable(f.tracker->trayStatus().budget));
}

QTEST_MAIN(TestTracker)
#include "test_tracker.moc"
