// The counter's control flow without any window: start-up, the rules before a
// dial, leaving the program and the end of the desktop session.

#include "core/privateprofile.h"
#include "core/records.h"
#include "session/connectionsession.h"
#include "session/countercontroller.h"
#include "support/fakes.h"
#include "support/testhome.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace chronelle;
using namespace chronelle::test;

namespace
{

// The two phonebook entries are added in this order, and start() selects the first of them.
const QString kUn = QStringLiteral("Démo Un");
const QString kDeux = QStringLiteral("Démo Deux");

// Builds the fakes, the session and the controller in that order, with the controller holding a
// reference to the session; members are destroyed in reverse, so the controller goes before the
// session it refers to.
struct ControllerFixture : FakeServices {
    TestHome home;
    std::unique_ptr<ConnectionSession> session;
    std::unique_ptr<CounterController> controller;
    int ended = 0;
    // Counts emissions of counterShown.
    int shown = 0;

    ControllerFixture()
    {
        // The record file gets its header with the fake clock's date before the session opens a
        // RecordStore on it.
        WriteFileHeader(RecordFilePath(), clock.now().date());
        settings.values[QStringLiteral("avertissement")] = QStringLiteral("300");
        settings.values[QStringLiteral("journal")] = QStringLiteral("1");
        // Each entry comes with a user name and a password, which dialRules overrides through
        // dialup.credentials.
        dialup.addEntry(kUn, QStringLiteral("jean"), QStringLiteral("secret"));
        dialup.addEntry(kDeux, QStringLiteral("marie"), QStringLiteral("mdp"));
        session = std::make_unique<ConnectionSession>(services, RecordStore(RecordFilePath()));
        controller = std::make_unique<CounterController>(services, *session);
        controller->setEndProgram([this] { ++ended; });
        QObject::connect(controller.get(), &CounterController::counterShown, [this] { ++shown; });
    }
    // Matches a fragment of any shown message, so a row needs only a distinctive part of the text.
    bool messageContains(const QString& part) const
    {
        for (const ShownMessage& message : messages.shown)
            if (message.text.contains(part))
                return true;
        return false;
    }
    void setRecord(const QString& entry, const QString& total, const QString& used)
    {
        // Writes both counters for one entry into the record file; dialRules sets 3600 and 3600
        // together with "raccrocher a la limite" to build its "allowance used up" row.
        writeIniValue(entry, QStringLiteral("temps total"), total, RecordFilePath());
        writeIniValue(entry, QStringLiteral("temps connecte"), used, RecordFilePath());
    }
};

} // namespace

// Each slot ending in _data supplies the rows for the slot of the same name without that suffix.
class TestCounterController : public QObject
{
    Q_OBJECT
  private slots:
    void startListsThePhonebook();
    void startChecks_data();
    void startChecks();
    void startBeforeTheServiceAnswers();
    void listFollowsThePhonebook();
    void dialRules_data();
    void dialRules();
    void dialAndHangUp();
    void quit_data();
    void quit();
    void quitAskedDuringADial();
    void endOfSessionDuringADial();
    void windowsNeverOpenOverACommand();
};

void TestCounterController::startListsThePhonebook()
{
    ControllerFixture f;
    QSignalSpy picked(f.controller.get(), &CounterController::currentChanged);
    // start() lists the phonebook, selects its first entry, passes that entry's user to the
    // session and shows the counter exactly once.
    QVERIFY(f.controller->start());
    QCOMPARE(f.controller->entries(), (QStringList{kUn, kDeux}));
    QCOMPARE(f.controller->current(), kUn);
    QCOMPARE(f.session->selectedName(), kUn);
    QCOMPARE(f.session->user(), QStringLiteral("jean"));
    QCOMPARE(f.shown, 1);
    QCOMPARE(f.controller->panel(), CounterController::Panel::Controls);
    QVERIFY(!f.controller->blocked());
    QVERIFY(f.messages.shown.isEmpty());
    // Each listed connection has its record from now on.
    QVERIFY(!ReadIniValue(RecordFilePath(), kDeux, QStringLiteral("temps total")).isEmpty());

    // Picking updates the session's selection and user, and currentChanged carries the picked
    // name.
    f.controller->pick(kDeux);
    QCOMPARE(f.session->selectedName(), kDeux);
    QCOMPARE(f.session->user(), QStringLiteral("marie"));
    QCOMPARE(picked.last().at(0).toString(), kDeux);
    // An empty name clears the selection in both the controller and the session.
    f.controller->pick(QString());
    QVERIFY(f.controller->current().isEmpty());
    QVERIFY(f.session->selectedName().isEmpty());
}

void TestCounterController::startChecks_data()
{
    QTest::addColumn<bool>("configured");
    QTest::addColumn<bool>("lineUp");
    QTest::addColumn<bool>("noEntries");
    QTest::addColumn<int>("answer"); // to the question, if any
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QStringList>("calls");

    // The answers are stored as ints because the data column holds an int; the quit_data table
    // does the same.
    const int yes = int(MsgAnswer::Yes), no = int(MsgAnswer::No);
    // A missing configuration still starts the controller, but blocked; answering yes opens the
    // editor, which shows up as the "editor" call.
    QTest::newRow("nothing configured, editor opened")
        << false << false << false << yes << true << true
        << QStringLiteral("Aucune connexion Internet n'existe sur votre ordinateur.")
        << QStringList{QStringLiteral("editor")};
    QTest::newRow("nothing configured")
        << false << false << false << no << true << true
        << QStringLiteral("Aucune connexion Internet") << QStringList{};
    QTest::newRow("a line up, kept") << true << true << false << no << true << true
                                     << QStringLiteral("actuellement en cours") << QStringList{};
    QTest::newRow("a line up, hung up")
        << true << true << false << yes << true << false
        << QStringLiteral("Désirez-vous vous déconnecter d' Internet maintenant ?")
        << QStringList{QStringLiteral("hangup")};
    // Only the empty phonebook makes start() return false, and the fixture expects the end-program
    // callback exactly then.
    QTest::newRow("empty phonebook")
        << true << false << true << no << false << false
        << QStringLiteral("Le programme va se terminer.") << QStringList{};
}

void TestCounterController::startChecks()
{
    QFETCH(bool, configured);
    QFETCH(bool, lineUp);
    QFETCH(bool, noEntries);
    QFETCH(int, answer);
    QFETCH(bool, started);
    QFETCH(bool, blocked);
    QFETCH(QString, told);
    QFETCH(QStringList, calls);

    ControllerFixture f;
    f.dialup.configured = configured;
    if (lineUp)
        f.dialup.raiseLine(QStringLiteral("Ailleurs"));
    if (noEntries)
        f.dialup.entryNames.clear();
    // The answer is set in advance and is given to whatever question the start-up asks.
    f.messages.answer(MsgAnswer(answer));
    QCOMPARE(f.controller->start(), started);
    QCOMPARE(f.ended, started ? 0 : 1);
    QCOMPARE(f.controller->blocked(), blocked);
    // On failure, the last shown message is printed so the wrong text can be seen.
    QVERIFY2(f.messageContains(told), qPrintable(f.messages.lastText()));
    QCOMPARE(f.dialup.calls, calls);
    if (blocked)
        QCOMPARE(f.controller->panel(), CounterController::Panel::Message);
    if (started && !blocked) {
        QCOMPARE(f.controller->current(), kUn);
        QCOMPARE(f.shown, 1);
    }
}

void TestCounterController::startBeforeTheServiceAnswers()
{
    ControllerFixture f;
    // Neither the phonebook nor the service is ready yet, so an empty phonebook must not yet count
    // as an empty phonebook.
    f.dialup.readyNow = false;
    f.dialup.entryNames.clear();
    QVERIFY(f.controller->start());
    QCOMPARE(f.shown, 1); // the counter shows at once
    QVERIFY(f.controller->entries().isEmpty());
    QVERIFY(f.messages.shown.isEmpty()); // nothing said before the service answers

    f.dialup.entryNames = {kUn, kDeux};
    // The fake does not emit entriesChanged by itself, so the test emits it once the names are in
    // place.
    emit f.dialup.entriesChanged();
    QCOMPARE(f.controller->entries(), (QStringList{kUn, kDeux}));
    QCOMPARE(f.session->selectedName(), kUn);
    // A pick made while the list is still loading must survive becomeReady, which leaves kDeux
    // selected.
    f.controller->pick(kDeux); // picked while the service is read
    f.dialup.becomeReady();
    QVERIFY(f.controller->listLoaded());
    QCOMPARE(f.controller->current(), kDeux);
    QVERIFY(f.messages.shown.isEmpty());
}

void TestCounterController::listFollowsThePhonebook()
{
    ControllerFixture f;
    QVERIFY(f.controller->start());
    f.controller->pick(kDeux);
    // The spy is made after start and pick, so only the change in the phonebook is counted.
    QSignalSpy listed(f.controller.get(), &CounterController::listChanged);

    const QString trois = QStringLiteral("Démo Trois");
    f.dialup.addEntry(trois, QStringLiteral("paul"), QStringLiteral("pw"));
    emit f.dialup.entriesChanged();
    QCOMPARE(listed.count(), 1);
    QCOMPARE(f.controller->entries(), (QStringList{kUn, kDeux, trois}));
    QCOMPARE(f.controller->current(), kDeux); // the selection stays

    // The selected connection goes: the first is selected, as at start.
    f.dialup.entryNames = {kUn, trois};
    emit f.dialup.entriesChanged();
    QCOMPARE(f.controller->current(), kUn);
    QCOMPARE(f.session->selectedName(), kUn);
}

void TestCounterController::dialRules_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("usedUp");
    QTest::addColumn<bool>("otherLine");
    QTest::addColumn<QString>("told");

    QTest::newRow("no user") << QString() << QStringLiteral("pw") << false << false
                             << QStringLiteral("Aucun nom d'utilisateur n'a été enregistré");
    QTest::newRow("no password") << QStringLiteral("jean") << QString() << false << false
                                 << QStringLiteral("Aucun mot de passe n'a été enregistré");
    QTest::newRow("allowance used up")
        << QStringLiteral("jean") << QStringLiteral("pw") << true << false << QString();
    QTest::newRow("another line up, kept")
        << QStringLiteral("jean") << QStringLiteral("pw") << false << true
        << QStringLiteral("Vous devez vous déconnecter à Internet depuis ce programme.");
}

void TestCounterController::dialRules()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, usedUp);
    QFETCH(bool, otherLine);
    QFETCH(QString, told);

    ControllerFixture f;
    f.dialup.credentials[kUn] = {user, password};
    if (usedUp) {
        // The limit setting together with a total equal to the time used makes the allowance used
        // up; the row expects one message without checking its text.
        f.settings.values[QStringLiteral("raccrocher a la limite")] = QStringLiteral("1");
        f.setRecord(kUn, QStringLiteral("3600"), QStringLiteral("3600"));
    }
    QVERIFY(f.controller->start());
    // The other line comes up after start(), so the start-up check does not see it and the dial
    // rule must.
    if (otherLine)
        f.dialup.raiseLine(QStringLiteral("Ailleurs"));
    // Messages from start-up are cleared so that exactly one message can be counted for the
    // refused dial.
    f.messages.shown.clear();
    f.controller->connectOrDisconnect();
    QCOMPARE(f.messages.shown.size(), 1);
    if (!told.isEmpty())
        QVERIFY2(f.messageContains(told), qPrintable(f.messages.lastText()));
    QVERIFY(!f.session->isConnected());
    // No call starting with "dial:" must reach the fake, so each rule stops before dialing.
    QVERIFY(!f.dialup.calls.join(' ').contains(QStringLiteral("dial:")));
}

void TestCounterController::dialAndHangUp()
{
    ControllerFixture f;
    // With answerLater, the dial result comes through the event loop, so the Message panel can be
    // seen while the dial is pending and started.wait() lets the answer arrive.
    f.dialup.answerLater = true;
    QVERIFY(f.controller->start());
    QSignalSpy started(f.controller.get(), &CounterController::connectionStarted);
    QSignalSpy ended(f.controller.get(), &CounterController::connectionEnded);
    f.controller->connectOrDisconnect();
    QCOMPARE(f.controller->panel(), CounterController::Panel::Message);
    QCOMPARE(f.controller->message(), QStringLiteral("Connexion à Démo Un en cours ..."));
    QVERIFY(started.wait());
    QCOMPARE(started.at(0).at(0).toString(), kUn);
    QCOMPARE(f.controller->panel(), CounterController::Panel::Controls);
    QVERIFY(f.session->isConnected());

    // The fake clock is advanced by 5 and the record then shows "5" in temps connecte for the
    // entry.
    f.clock.advance(5);
    f.controller->connectOrDisconnect();
    QVERIFY(ended.wait());
    QVERIFY(!f.session->isConnected());
    QCOMPARE(ReadIniValue(RecordFilePath(), kUn, QStringLiteral("temps connecte")),
             QStringLiteral("5"));
}

void TestCounterController::quit_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("ended");
    QTest::addColumn<QString>("asked");

    const int yes = int(MsgAnswer::Yes), no = int(MsgAnswer::No);
    const QString idle = QStringLiteral("Êtes-vous sûr(e) de vouloir quitter le programme");
    // While connected, the quit question names the connection.
    const QString running = QStringLiteral("Une connexion est en cours (Démo Un).");
    QTest::newRow("idle, yes") << false << yes << 1 << idle;
    QTest::newRow("idle, no") << false << no << 0 << idle;
    QTest::newRow("connected, yes") << true << yes << 1 << running;
    QTest::newRow("connected, no") << true << no << 0 << running;
}

void TestCounterController::quit()
{
    QFETCH(bool, connected);
    QFETCH(int, answer);
    QFETCH(int, ended);
    QFETCH(QString, asked);

    ControllerFixture f;
    QVERIFY(f.controller->start());
    if (connected) {
        // Without answerLater the dial completes within connectOrDisconnect, so the connection is
        // checked right away.
        f.controller->connectOrDisconnect();
        QVERIFY(f.session->isConnected());
        // The 7 of the fake clock is what the record must hold when the program ends while
        // connected.
        f.clock.advance(7);
    }
    f.messages.answer(MsgAnswer(answer));
    f.controller->requestQuit();
    QVERIFY2(f.messageContains(asked), qPrintable(f.messages.lastText()));
    QCOMPARE(f.ended, ended);
    QCOMPARE(f.controller->isEnding(), ended == 1);
    // Leaving while connected records the connection first.
    QCOMPARE(f.session->isConnected(), connected && ended == 0);
    if (connected && ended)
        QCOMPARE(ReadIniValue(RecordFilePath(), kUn, QStringLiteral("temps connecte")),
                 QStringLiteral("7"));
}

void TestCounterController::quitAskedDuringADial()
{
    ControllerFixture f;
    f.dialup.answerLater = true;
    QVERIFY(f.controller->start());
    f.controller->connectOrDisconnect();
    QVERIFY(f.session->isBusy());
    // The quit question is held back while the session is busy, so the No answer set afterwards
    // still applies once the question is shown.
    f.controller->requestQuit(); // asked once the dial is over
    QVERIFY(f.messages.shown.isEmpty());
    f.messages.answer(MsgAnswer::No);
    QTRY_VERIFY(f.session->isConnected());
    QTRY_VERIFY(f.messageContains(QStringLiteral("Une connexion est en cours (Démo Un).")));
    QCOMPARE(f.ended, 0);
}

void TestCounterController::endOfSessionDuringADial()
{
    ControllerFixture f;
    f.dialup.answerLater = true;
    QVERIFY(f.controller->start());
    QSignalSpy dismissed(f.controller.get(), &CounterController::questionsDismissed);
    f.controller->connectOrDisconnect();
    // Ending the session dismisses open questions at once, but the program waits for the dial to
    // finish before it ends.
    f.controller->endSession();
    QCOMPARE(dismissed.count(), 1);
    QCOMPARE(f.ended, 0);
    // The dial ends, the line is recorded and hung up, and the program ends
    // without a question or a start page.
    QTRY_COMPARE(f.ended, 1);
    QVERIFY(!f.session->isConnected());
    // No page is opened through the shell, and no yes/no question is shown on the way out.
    QVERIFY(f.shell.opened.isEmpty());
    for (const ShownMessage& message : f.messages.shown)
        QVERIFY2(message.buttons != MsgButtons::YesNo, qPrintable(message.text));
    QVERIFY(f.dialup.calls.contains(QStringLiteral("hangup")));
}

void TestCounterController::windowsNeverOpenOverACommand()
{
    ControllerFixture f;
    f.dialup.answerLater = true;
    QVERIFY(f.controller->start());
    QSignalSpy about(f.controller.get(), &CounterController::aboutRequested);
    QSignalSpy statistics(f.controller.get(), &CounterController::statisticsRequested);
    f.controller->connectOrDisconnect();
    QVERIFY(f.session->isBusy());
    // While the session is busy, none of the three commands opens anything: about and statistics
    // emit nothing, and help opens nothing through the shell.
    f.controller->showAbout();
    f.controller->showStatistics();
    f.controller->showHelp();
    QCOMPARE(about.count() + statistics.count(), 0);
    QVERIFY(f.shell.opened.isEmpty());
    QTRY_VERIFY(f.session->isConnected());
    // Once connected, the statistics request goes through and carries the current entry's name.
    f.controller->showStatistics();
    QCOMPARE(statistics.count(), 1);
    QCOMPARE(statistics.at(0).at(0).toString(), kUn);
}

QTEST_GUILESS_MAIN(TestCounterController)
#include "test_countercontroller.moc"
