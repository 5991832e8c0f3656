#include "core/journal.h"
#include "core/recovery.h"
#include "core/volume.h"
#include "counterfixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

using LineState = ConnectionSession::LineState;

class TestSession : public QObject
{
    Q_OBJECT
  private slots:
    void dialThatTakesTime();
    void finishRoutes_data();
    void finishRoutes();
    void ledgerSaveCountsNothing();
    void journalPastItsLimitIsSetAside();
    void droppedWhileHidden();
    void warningAfterLedgerSave();
    void escapeDuringDial();
    void escapeInOpenList();
    void absentSettingsMeanDefaults();
    void volumeOfAConnection_data();
    void volumeOfAConnection();
    void ledgerKeepsTheCounters_data();
    void ledgerKeepsTheCounters();
};

namespace
{
const QString kEntry = QStringLiteral("Démo Un");

QString journalLine(const CounterFixture& f)
{
    return lastJournalLine(JournalPath(), f.clock.now().date());
}
} // namespace

// With a service that answers later, the window stays a view of the session's
// state: dialling, connected, hanging up, idle; no nested event loop.
void TestSession::dialThatTakesTime()
{
    CounterFixture f;
    f.dialup.answerLater = true;
    f.dialup.delayMs = 50;
    QVERIFY(f.start());
    QSignalSpy states(f.session.get(), &ConnectionSession::stateChanged);
    f.controller->connectOrDisconnect();
    QCOMPARE(f.session->state(), LineState::Dialling); // Bouton_Click has returned
    QVERIFY(!f.window->cboFAI->isEnabled());
    QVERIFY(f.infoShown());
    QCOMPARE(f.window->txtInfo->toPlainText(), QStringLiteral("Connexion à Démo Un en cours ..."));
    f.controller->connectOrDisconnect(); // ignored while dialling
    QCOMPARE(f.dialup.calls.size(), 1);
    QTRY_COMPARE(f.session->state(), LineState::Connected);
    QVERIFY(f.connectedCaption());
    QVERIFY(f.frameShown());
    QVERIFY(f.session->tickTimer()->isActive());
    f.tick(3);
    QString usedWhenIdle;
    connect(f.session.get(), &ConnectionSession::stateChanged, [&](LineState state) {
        if (state == LineState::Idle)
            usedWhenIdle = f.record(kEntry, QStringLiteral("temps connecte"));
    });
    f.controller->connectOrDisconnect();
    QCOMPARE(f.session->state(), LineState::HangingUp);
    // The ledger holds the final count at once; the record and the journal are
    // written with the line's last counters, before the connection is over.
    const auto ledger = readRecoveryEntries(readFile(RecoveryPath()));
    QVERIFY(ledger && ledger->back().ended);
    QCOMPARE(ledger->back().seconds, 3);
    QTRY_COMPARE(f.session->state(), LineState::Idle);
    QCOMPARE(usedWhenIdle, QStringLiteral("3"));
    QCOMPARE(journalLine(f), QStringLiteral("Fai:Démo Un - Début:21:05:09 - Durée:00h00mn03sec"));
    QVERIFY(!f.connectedCaption());
    QVERIFY(f.window->cboFAI->isEnabled());
    QCOMPARE(states.size(), 4);
    QVERIFY(f.messages.shown.isEmpty());
}

// Every way a connection ends goes through the one finish routine: the record
// and the journal written once, the line hung up.
void TestSession::finishRoutes_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("button") << "button";
    QTest::newRow("line down signal") << "lineDown";
    QTest::newRow("dropped, seen by the tick") << "tick";
    QTest::newRow("end of session") << "endSession";
    QTest::newRow("close, Oui") << "close";
}

void TestSession::finishRoutes()
{
    QFETCH(QString, route);
    CounterFixture f;
    f.setRecord(kEntry, QStringLiteral("3600"), QStringLiteral("100"), QStringLiteral("3500"));
    QVERIFY(f.start());
    f.controller->connectOrDisconnect();
    f.tick(4);
    QSignalSpy finished(f.session.get(), &ConnectionSession::connectionFinished);
    if (route == QLatin1String("button")) {
        f.controller->connectOrDisconnect();
    } else if (route == QLatin1String("lineDown")) {
        f.dialup.dropLine(kEntry);
    } else if (route == QLatin1String("tick")) {
        f.dialup.connected = false;
        f.tick();
    } else if (route == QLatin1String("endSession")) {
        f.window->endSession();
        QCOMPARE(f.ended, 1);
    } else {
        f.messages.answer(MsgAnswer::Yes);
        f.window->close();
        QCOMPARE(f.ended, 1);
    }
    QCOMPARE(finished.size(), 1);
    QCOMPARE(f.session->state(), LineState::Idle);
    QVERIFY(!f.connectedCaption());
    QCOMPARE(f.record(kEntry, QStringLiteral("temps connecte")), QStringLiteral("104"));
    QCOMPARE(f.record(kEntry, QStringLiteral("temps restant")), QStringLiteral("3496"));
    QCOMPARE(ReadIniValue(JournalPath(), journalSection(f.clock.now().date()),
                          QStringLiteral("Nombre de connexions")),
             QStringLiteral("1"));
    QCOMPARE(journalLine(f), QStringLiteral("Fai:Démo Un - Début:21:05:09 - Durée:00h00mn04sec"));
    QVERIFY(!QFile::exists(f.home.file(kRecoveryFile)));
}

// A journal past its size limit at a disconnection (a sparse file: nothing
// written to the disk) is renamed aside, not copied; the line opens a new
// journal, and the user is told where the old one is.
void TestSession::journalPastItsLimitIsSetAside()
{
    CounterFixture f;
    QVERIFY(f.start());
    f.controller->connectOrDisconnect();
    f.tick(4);
    const qint64 huge = (qint64(1) << 30) + 1;
    QFile journal(JournalPath());
    QVERIFY2(journal.open(QIODevice::ReadWrite) && journal.resize(huge),
             qPrintable(journal.errorString()));
    journal.close();
    f.controller->connectOrDisconnect();
    QTRY_COMPARE(f.session->state(), LineState::Idle);
    const QString aside = JournalPath() + QStringLiteral(".endommage");
    QCOMPARE(QFileInfo(aside).size(), huge);
    QCOMPARE(journalLine(f), QStringLiteral("Fai:Démo Un - Début:21:05:09 - Durée:00h00mn04sec"));
    QVERIFY(QFileInfo(JournalPath()).size() < 1000);
    QTRY_COMPARE(f.messages.shown.size(), 1); // and no write failure
    QCOMPARE(f.messages.lastText(), journalSetAsideMessage(JournalPath(), aside));
}

// Hidden in the tray the tick stops; a line the service tells dropped still
// counts every second up to then.
void TestSession::droppedWhileHidden()
{
    CounterFixture f;
    f.setRecord(kEntry, QStringLiteral("3600"), QStringLiteral("100"), QStringLiteral("3500"));
    QVERIFY(f.start());
    f.controller->connectOrDisconnect();
    f.tick(4);
    f.session->setTicking(false);
    f.clock.advance(30);
    f.dialup.dropLine(kEntry);
    QCOMPARE(f.session->state(), LineState::Idle);
    QCOMPARE(f.record(kEntry, QStringLiteral("temps connecte")), QStringLiteral("134"));
    QCOMPARE(journalLine(f), QStringLiteral("Fai:Démo Un - Début:21:05:09 - Durée:00h00mn34sec"));
}

// The ledger's save reads the count; the next tick still counts its second.
void TestSession::ledgerSaveCountsNothing()
{
    CounterFixture f;
    QVERIFY(f.start());
    f.controller->connectOrDisconnect();
    f.tick(59);
    f.clock.advance(1);
    f.session->saveLedger();
    QCOMPARE(f.session->ConnectionSeconds(), 59);
    QCOMPARE(readRecovery(readFile(f.home.file(kRecoveryFile)))->seconds, 60);
    f.window->Timer1_Timer();
    QCOMPARE(f.session->ConnectionSeconds(), 60);
    QCOMPARE(f.window->lblTempsConnexion->text(), QStringLiteral("000:01:00"));
}

// "avertissement" 0, an allowance of one minute: the warning at 000:00:00 shows
// even when the ledger's save came just before that tick.
void TestSession::warningAfterLedgerSave()
{
    CounterFixture f;
    f.settings.values[QStringLiteral("avertissement")] = QStringLiteral("0");
    f.setRecord(kEntry, QStringLiteral("60"), QStringLiteral("0"), QStringLiteral("60"));
    QVERIFY(f.start());
    f.controller->connectOrDisconnect();
    f.tick(59);
    QVERIFY(f.frameShown());
    f.clock.advance(1);
    f.session->saveLedger(); // its timeout comes just before the tick's
    f.window->Timer1_Timer();
    QCOMPARE(f.session->WarningTickCount(), 1);
    QVERIFY(!f.frameShown());
    QCOMPARE(f.window->txtInfo->toPlainText(),
             QStringLiteral("Il reste 000:00:00\nsur la connexion en cours..."));
}

// Escape pressed while a dial runs is remembered and asked once it is over.
void TestSession::escapeDuringDial()
{
    CounterFixture f;
    f.dialup.answerLater = true;
    f.dialup.delayMs = 50;
    QVERIFY(f.start());
    f.controller->connectOrDisconnect();
    QCOMPARE(f.session->state(), LineState::Dialling);
    QTest::keyClick(f.window.get(), Qt::Key_Escape);
    QVERIFY(f.messages.shown.isEmpty()); // nothing is asked over the dial
    QTRY_COMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.connectedCaption());
    QCOMPARE(f.messages.lastText(),
             QStringLiteral("Une connexion est en cours (Démo Un).\r\n"
                            "Désirez-vous quand même quitter le programme ?"));
    QCOMPARE(f.ended, 0); // answered No: everything goes on
    QTest::qWait(100);
    QCOMPARE(f.messages.shown.size(), 1); // asked once
}

// Escape in the open connection list only closes the list.
void TestSession::escapeInOpenList()
{
    CounterFixture f;
    QVERIFY(f.start());
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.window->activateWindow();
    f.window->cboFAI->setFocus();
    f.window->cboFAI->showPopup();
    QTRY_VERIFY(QApplication::activePopupWidget());
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* target = popup->focusWidget() ? popup->focusWidget() : popup;
    QTest::keyClick(target, Qt::Key_Escape);
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.lastText()));
    QTRY_VERIFY(!f.window->cboFAI->view()->isVisible());
    QCOMPARE(f.ended, 0);
    // Without the list, Escape asks to quit.
    QTest::keyClick(f.window.get(), Qt::Key_Escape);
    QCOMPARE(f.messages.lastText(),
             QStringLiteral("Êtes-vous sûr(e) de vouloir quitter le programme Chronelle ?"));
}

// Settings that were never written (a settings file that cannot be written):
// the journal is kept and the warning comes 300 s before the end.
void TestSession::absentSettingsMeanDefaults()
{
    CounterFixture f;
    f.settings.values.clear();
    f.setRecord(kEntry, QStringLiteral("3600"), QStringLiteral("3299"), QStringLiteral("301"));
    QVERIFY(f.start());
    f.controller->connectOrDisconnect();
    QCOMPARE(f.session->WarningSeconds(), qint64(300));
    f.tick();
    QCOMPARE(f.session->WarningTickCount(), 1);
    QCOMPARE(f.window->txtInfo->toPlainText(),
             QStringLiteral("Il reste 000:05:00\nsur la connexion en cours..."));
    f.controller->connectOrDisconnect();
    QCOMPARE(journalLine(f), QStringLiteral("Fai:Démo Un - Début:21:05:09 - Durée:00h00mn01sec"));
}

// The line's counters are read when it comes up and when the connection ends;
// their growth goes to the record's period volume and, beside the journal
// line, to the volume file. An unknown reading adds nothing.
void TestSession::volumeOfAConnection_data()
{
    QTest::addColumn<bool>("later");
    QTest::addColumn<bool>("journal");
    QTest::addColumn<qint64>("endReceived"); // the start reading is 1000, 100
    QTest::addColumn<QString>("received");   // the record's keys afterwards
    QTest::addColumn<QString>("sent");
    QTest::newRow("at once") << false << true << qint64(6000) << "5000"
                             << "700";
    QTest::newRow("answered later") << true << true << qint64(6000) << "5000"
                                    << "700";
    QTest::newRow("without the journal") << false << false << qint64(6000) << "5000"
                                         << "700";
    QTest::newRow("counters made anew") << false << true << qint64(300) << "300"
                                        << "700";
    QTest::newRow("unknown at the end") << false << true << qint64(-1) << ""
                                        << "";
}

void TestSession::volumeOfAConnection()
{
    QFETCH(bool, later);
    QFETCH(bool, journal);
    QFETCH(qint64, endReceived);
    QFETCH(QString, received);
    QFETCH(QString, sent);
    CounterFixture f;
    f.settings.values[QStringLiteral("journal")] =
        journal ? QStringLiteral("1") : QStringLiteral("0");
    f.setRecord(kEntry, QStringLiteral("3600"), QStringLiteral("0"), QStringLiteral("3600"));
    f.setRecord(kEntry, kOctetsRecus, QStringLiteral("40"));
    f.setRecord(kEntry, kOctetsEnvoyes, QStringLiteral("0"));
    f.dialup.answerLater = later;
    f.dialup.counterReadings = {{1000, 100}, {endReceived, endReceived < 0 ? -1 : 800}};
    QVERIFY(f.start());
    QSignalSpy counted(f.session.get(), &ConnectionSession::volumeCounted);
    f.controller->connectOrDisconnect();
    QTRY_COMPARE(f.session->state(), LineState::Connected);
    f.tick(5); // the tick reads no counters
    QCOMPARE(f.dialup.counterRequests, QStringList{kEntry});
    f.controller->connectOrDisconnect();
    // The times and the volume go in one replace of the record file: while the
    // last counters are being read, the file holds neither.
    if (later) {
        QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("0"));
        QCOMPARE(f.record(kEntry, kOctetsRecus), QStringLiteral("40"));
    }
    QTRY_COMPARE(f.session->state(), LineState::Idle);
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("5"));
    QCOMPARE(f.dialup.counterRequests, (QStringList{kEntry, kEntry}));
    const QString volumes = f.home.file(kVolumeFile);
    if (received.isEmpty()) {
        QTest::qWait(20);
        QCOMPARE(counted.size(), 0);
        QCOMPARE(f.record(kEntry, kOctetsRecus), QStringLiteral("40"));
        QVERIFY(!QFile::exists(volumes));
        return;
    }
    QTRY_COMPARE(counted.size(), 1);
    QCOMPARE(f.record(kEntry, kOctetsRecus), QString::number(40 + received.toLongLong()));
    QCOMPARE(f.record(kEntry, kOctetsEnvoyes), sent);
    QCOMPARE(f.session->record().received, 40 + received.toLongLong());
    QCOMPARE(f.session->record().sent, sent.toLongLong());
    if (!journal) {
        QVERIFY(!QFile::exists(volumes));
        return;
    }
    // The volume file's line finds the journal line again.
    QCOMPARE(journalLine(f), QStringLiteral("Fai:Démo Un - Début:21:05:09 - Durée:00h00mn05sec"));
    const QList<VolumeLine> lines = readVolumeLines(readFile(volumes));
    QCOMPARE(lines, (QList<VolumeLine>{{f.clock.now().date(), QTime(21, 5, 9), kEntry,
                                        received.toLongLong(), sent.toLongLong()}}));
    QList<JournalEntry> entries = readJournalFile(JournalPath()).entries;
    attachVolumes(entries, lines);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].received, received.toLongLong());
}

// Each write of the recovery ledger reads the line's counters and keeps them
// with the seconds (a reading answered later goes in the next write), so that
// a crash keeps the volume up to the last write.
void TestSession::ledgerKeepsTheCounters_data()
{
    QTest::addColumn<bool>("later");
    QTest::newRow("read at once") << false;
    QTest::newRow("answered later") << true;
}

void TestSession::ledgerKeepsTheCounters()
{
    QFETCH(bool, later);
    CounterFixture f;
    f.setRecord(kEntry, QStringLiteral("3600"), QStringLiteral("0"), QStringLiteral("3600"));
    f.dialup.answerLater = later;
    f.dialup.counterReadings = {{1000, 100}, {61000, 700}, {121000, 1300}};
    QVERIFY(f.start());
    QSignalSpy answered(&f.dialup, &DialupService::countersRead);
    f.controller->connectOrDisconnect();
    QTRY_COMPARE(f.session->state(), LineState::Connected);
    const auto ledger = [] { return readRecoveryEntries(readFile(RecoveryPath()))->back(); };
    QTRY_COMPARE(answered.size(), 1);
    f.tick(12);
    f.session->saveLedger();
    if (later) {
        // The reading answered after the write goes in the next one.
        QCOMPARE(ledger().seconds, 12);
        QCOMPARE(recoveredVolume(ledger()), qMakePair(qint64(0), qint64(0)));
        QTRY_COMPARE(answered.size(), 2);
        f.tick(12);
        f.session->saveLedger();
        QCOMPARE(recoveredVolume(ledger()), qMakePair(qint64(60000), qint64(600)));
        QTRY_COMPARE(answered.size(), 3);
        f.tick(1);
        f.dialup.counterReadings = {{-1, -1}}; // an unknown reading keeps the last one
        f.session->saveLedger();
    }
    const RecoveryEntry held = ledger();
    QCOMPARE(held.receivedAtStart, 1000);
    QCOMPARE(held.sentAtStart, 100);
    QCOMPARE(held.receivedLast, later ? 121000 : 61000);
    QCOMPARE(held.seconds, later ? 25 : 12);
    QVERIFY(!held.ended);
}

QTEST_MAIN(TestSession)
#include "test_session.moc"
