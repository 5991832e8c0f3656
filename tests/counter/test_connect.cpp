/*
 * Drives the counter window through connecting, counting, warning and disconnecting. Each test
 * runs on a fresh CounterFixture whose fake clock, dial-up, messages and shell play the system's
 * part. A test starts the fixture, presses the first button with Bouton_Click(0) to dial or hang
 * up, and calls tick() to let seconds pass. It then checks the captions, the messages shown, the
 * calls logged by the dial-up fake, and the values in the record file and the journal. The cases
 * cover the checks before a dial, month resets at dial time, time taken from the clock rather than
 * from ticks, and endings by session end, close and Escape.
 */
#include "core/journal.h"
#include "counterfixture.h"

#include <QKeyEvent>
#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

class TestConnect : public QObject
{
    Q_OBJECT
  private slots:
    void connectChecks_data();
    void connectChecks();
    void successfulDial_data();
    void successfulDial();
    void invalidStartPage();
    void failedDial_data();
    void failedDial();
    void ticks_data();
    void ticks();
    void warning();
    void dialCancelled();
    void hangUpDuringTheWarning_data();
    void hangUpDuringTheWarning();
    void warningSwitchedOff();
    void disconnectWritesRecordAndJournal();
    void droppedLine();
    void hangUpLeavesLineUp();
    void stallIsCounted();
    void endSessionRecords();
    void endSessionDuringDial_data();
    void endSessionDuringDial();
    void disconnectCountsTheLastSeconds();
    void delayedStartKeepsOneSecondTicks();
    void closeDuringDialAsksAfterwards();
    void keysAndMenus();
    void summary();
};

void TestConnect::connectChecks_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("alreadyConnected");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("hangUpWorks");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<bool>("dialled");
    QTest::addColumn<bool>("ended");

    // Each row breaks one condition, and the first line of the last message tells which check
    // stopped the dial.
    QTest::newRow("nothing selected")
        << "jean"
        << "secret" << false << false << 0 << true
        << "Selectionnez une connexion à un fournisseur dans la liste." << false << false;
    // A user name made only of spaces counts as missing, and answering Yes opens the dial-up
    // editor.
    QTest::newRow("no user name")
        << "  "
        << "secret" << true << false << 1 << true
        << "Aucun nom d'utilisateur n'a été enregistré pour la connexion sélectionnée." << false
        << false;
    QTest::newRow("no password")
        << "jean"
        << " " << true << false << 0 << true
        << "Aucun mot de passe n'a été enregistré pour la connexion sélectionnée." << false
        << false;
    QTest::newRow("connected, No")
        << "jean"
        << "secret" << true << true << 0 << true
        << "Une connexion Internet est actuellement en cours." << false << false;
    // Yes asks to hang up the line already up. When that fails, the message says the line is still
    // up and the program ends.
    QTest::newRow("connected, Yes fails")
        << "jean"
        << "secret" << true << true << 1 << false
        << "Une connexion Internet est encore actuellement en cours." << false << true;
    // Here the hang-up works, so the dial follows with the stored credentials.
    QTest::newRow("connected, Yes works")
        << "jean"
        << "secret" << true << true << 1 << true
        << "Une connexion Internet est actuellement en cours." << true << false;
}

void TestConnect::connectChecks()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, selected);
    QFETCH(bool, alreadyConnected);
    QFETCH(int, answer);
    QFETCH(bool, hangUpWorks);
    QFETCH(QString, firstLine);
    QFETCH(bool, dialled);
    QFETCH(bool, ended);
    CounterFixture f;
    f.dialup.credentials[QStringLiteral("Démo Un")] = {user, password};
    QVERIFY(f.start());
    // Index -1 leaves no connection chosen in the combo.
    if (!selected)
        f.window->cboFAI->setCurrentIndex(-1);
    f.dialup.connected = alreadyConnected;
    f.dialup.hangUpWorks = hangUpWorks;
    // An answer of 1 means Yes and 0 means No.
    f.messages.answer(answer ? MsgAnswer::Yes : MsgAnswer::No);
    f.window->Bouton_Click(0);
    QVERIFY(!f.messages.shown.isEmpty());
    QCOMPARE(f.messages.lastText().split(QStringLiteral("\r\n")).first(), firstLine);
    if (!dialled || !selected)
        QVERIFY(!f.dialup.calls.join(QLatin1Char(' ')).contains(QStringLiteral("dial:")));
    QCOMPARE(f.connectedCaption(), dialled);
    QCOMPARE(f.ended, ended ? 1 : 0);
    if (user.trimmed().isEmpty())
        QCOMPARE(f.dialup.calls.contains(QStringLiteral("editor")), answer == 1);
    // Declining to hang up leaves the counter's text saying why it cannot be used.
    if (alreadyConnected && answer == 0) {
        QVERIFY(f.infoShown());
        QCOMPARE(f.window->txtInfo->toPlainText(),
                 QStringLiteral(
                     "Vous êtes déjà connecté à Internet. Impossible d'utiliser ce programme..."));
    }
    if (dialled)
        QCOMPARE(f.dialup.calls.last(), QStringLiteral("dial:Démo Un:jean:secret"));
}

void TestConnect::successfulDial_data()
{
    QTest::addColumn<QString>("reinit");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<QString>("nextReinit");
    // Today is 20/04/2026 on the fake clock; the total is 3600.
    QTest::newRow("before the date") << "15/05/2026[15]"
                                     << "600"
                                     << "3000"
                                     << "15/05/2026[15]";
    // A reset date equal to today counts as reached. Used goes to 0, remaining to the 3600 total,
    // and the next date moves one month on.
    QTest::newRow("on the date") << "20/04/2026[20]"
                                 << "0"
                                 << "3600"
                                 << "20/05/2026[20]";
    // A date already past is reset at dial time, and the next date keeps the bracketed day.
    QTest::newRow("after a missed date") << "15/04/2026[15]"
                                         << "0"
                                         << "3600"
                                         << "15/05/2026[15]";
    // The bracketed 25 is the day of the month. 25 April is still ahead of the 20th, so the next
    // reset is 25/04/2026, not a month after the stored date.
    QTest::newRow("missed, day to come") << "31/01/2026[25]"
                                         << "0"
                                         << "3600"
                                         << "25/04/2026[25]";
}

void TestConnect::successfulDial()
{
    QFETCH(QString, reinit);
    QFETCH(QString, used);
    QFETCH(QString, remaining);
    QFETCH(QString, nextReinit);
    CounterFixture f;
    const QString name = QStringLiteral("Démo Un");
    f.setRecord(name, QStringLiteral("3600"), QStringLiteral("600"), QStringLiteral("3000"),
                reinit);
    QVERIFY(f.start());
    f.window->Bouton_Click(0);
    QVERIFY(f.connectedCaption());
    // These values are read from the file, so the reset has been written at dial time, before any
    // tick.
    QCOMPARE(f.record(name, QStringLiteral("temps connecte")), used);
    QCOMPARE(f.record(name, QStringLiteral("temps restant")), remaining);
    QCOMPARE(f.record(name, QStringLiteral("reinitialisation")), nextReinit);
    QCOMPARE(QString::number(f.shown().used), used);
    QCOMPARE(f.session->WarningSeconds(), qint64(300));
    QCOMPARE(f.session->ConnectionSeconds(), 0);
    QCOMPARE(f.session->WarningTickCount(), 0);
    // The journal line holds the start time with an empty duration, which disconnection fills in.
    QCOMPARE(f.session->JournalLine(), QStringLiteral("Fai:Démo Un - Début:21:05:09 - Durée:"));
    QCOMPARE(f.shell.opened, QStringList{QStringLiteral("https://www.example.org/")});
    QVERIFY(f.window->Timer1->isActive());
    QVERIFY(f.frameShown());
    // While connected, the second button, the summary button and the connection choice are all
    // disabled.
    QVERIFY(!f.window->Bouton[1]->isEnabled());
    QVERIFY(!f.window->cmdFAI->isEnabled());
    QVERIFY(!f.window->cboFAI->isEnabled());
    QVERIFY(f.messages.shown.isEmpty());
}

void TestConnect::invalidStartPage()
{
    CounterFixture f;
    // A total of 0 means unlimited, so no limit interferes with the start-page check.
    f.setRecord(QStringLiteral("Démo Un"), QStringLiteral("0"), QStringLiteral("0"),
                QStringLiteral("0"));
    f.setRecord(QStringLiteral("Démo Un"), QStringLiteral("page de démarrage"),
                QStringLiteral(" pas une adresse "));
    QVERIFY(f.start());
    f.window->Bouton_Click(0);
    QVERIFY(f.connectedCaption());
    // The address is trimmed in the message, and failing to open it does not undo the connection.
    QCOMPARE(f.messages.lastText(),
             QStringLiteral("L'adresse Internet [pas une adresse] ne semble pas correcte."));
}

void TestConnect::failedDial_data()
{
    QTest::addColumn<QString>("userDuringDial");
    QTest::addColumn<QString>("passwordDuringDial");
    QTest::addColumn<bool>("editor");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("controlsBack");
    const QString closing =
        QStringLiteral("Désirez-vous ouvrir la fenêtre des propriétés Internet ?");
    const QString both =
        QStringLiteral("Erreur lors de la connexion.\r\nVérifiez les paramètres de "
                       "celle-ci dans la fenêtre des propriétés Internet.\r\n\r\n");
    const QString consult = QStringLiteral("\r\n Consultez les paramètres de la connexion dans la "
                                           "fenêtre des propriétés Internet.\r\n\r\n");
    // With both credentials present the error is the generic one. When the editor is available,
    // the closing question is added with Yes/No buttons and a question icon.
    QTest::newRow("both, editor") << "jean"
                                  << "secret" << true << both + closing << true;
    QTest::newRow("both, no editor") << "jean"
                                     << "secret" << false << both << true;
    // The message follows the credentials as they are after the dial fails, not those checked
    // before it, since onDial changes them.
    QTest::newRow("no password") << "jean"
                                 << "" << true
                                 << "Impossible de se connecter. Le mot de passe est inconnu." +
                                        consult + closing
                                 << false;
    QTest::newRow("no user") << ""
                             << "" << false
                             << "Impossible de se connecter. Le nom d'utilisateur est inconnu." +
                                    consult
                             << false;
}

void TestConnect::failedDial()
{
    QFETCH(QString, userDuringDial);
    QFETCH(QString, passwordDuringDial);
    QFETCH(bool, editor);
    QFETCH(QString, text);
    QFETCH(bool, controlsBack);
    CounterFixture f;
    const QString name = QStringLiteral("Démo Un");
    f.setRecord(name, QStringLiteral("3600"), QStringLiteral("600"), QStringLiteral("3000"),
                QStringLiteral("20/04/2026[20]"));
    QVERIFY(f.start());
    f.dialup.dialResult = false;
    f.dialup.editor = editor;
    f.dialup.onDial = [&] { // the stored credentials change meanwhile
        f.dialup.credentials[name] = {userDuringDial, passwordDuringDial};
        // reload() makes the session see the changed credentials before the failure is reported.
        f.session->reload();
    };
    f.messages.answer(MsgAnswer::Yes);
    f.window->Bouton_Click(0);
    QCOMPARE(f.messages.lastText(), text);
    QCOMPARE(f.messages.shown.last().buttons, editor ? MsgButtons::YesNo : MsgButtons::Ok);
    QCOMPARE(f.messages.shown.last().icon, editor ? MsgIcon::Question : MsgIcon::Information);
    QCOMPARE(f.dialup.calls.contains(QStringLiteral("editor")), editor);
    // The button frame comes back only in the rows where both credentials were still present.
    QCOMPARE(f.frameShown(), controlsBack);
    QVERIFY(f.window->txtInfo->toPlainText().endsWith(
        QStringLiteral("\nImpossible de se connecter à Démo Un...")));
    QVERIFY(!f.connectedCaption());
    // A failed dial changes neither the record nor the counters.
    QCOMPARE(f.record(name, QStringLiteral("temps connecte")), QStringLiteral("600"));
    // Today is the stored reset date, so a successful dial would have reset the record; the failed
    // one leaves both 600 and the date.
    QCOMPARE(f.record(name, QStringLiteral("reinitialisation")), QStringLiteral("20/04/2026[20]"));
}

void TestConnect::ticks_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("usedCaption");
    QTest::addColumn<QString>("remainingCaption");
    QTest::addColumn<QString>("remainingTag");
    QTest::addColumn<bool>("red");
    // Unlimited: the remaining time and its tag stay as they were.
    QTest::newRow("unlimited") << "0"
                               << "100"
                               << "7" << 5 << "000:01:45"
                               << "000:00:07"
                               << "7" << true;
    // 3599 plus one tick reaches the 3600 total: nothing is left, shown in green.
    QTest::newRow("reaches total") << "3600"
                                   << "3599"
                                   << "1" << 1 << "001:00:00"
                                   << "000:00:00"
                                   << "0" << false;
    // One tick beyond the total, the remaining caption shows the 1 second overrun and turns red.
    QTest::newRow("beyond total") << "3600"
                                  << "3599"
                                  << "1" << 2 << "001:00:01"
                                  << "000:00:01"
                                  << "1" << true;
    // 359999 + 1 = 360000 s = 100 h, so the hours take a third digit.
    QTest::newRow("100 hours") << "0"
                               << "359999"
                               << "0" << 1 << "100:00:00"
                               << "000:00:00"
                               << "0" << false;
}

void TestConnect::ticks()
{
    QFETCH(QString, total);
    QFETCH(QString, used);
    QFETCH(QString, remaining);
    QFETCH(int, ticks);
    QFETCH(QString, usedCaption);
    QFETCH(QString, remainingCaption);
    QFETCH(QString, remainingTag);
    QFETCH(bool, red);
    CounterFixture f;
    f.settings.values[QStringLiteral("avertissement")] = QStringLiteral("0");
    f.setRecord(QStringLiteral("Démo Un"), total, used, remaining);
    QVERIFY(f.start());
    f.window->Bouton_Click(0);
    f.tick(ticks);
    QCOMPARE(f.window->lblTempsConnexion->text(), usedCaption);
    QCOMPARE(f.window->lblTempsRestant->text(), remainingCaption);
    QCOMPARE(QString::number(f.shown().remaining), remainingTag);
    QCOMPARE(f.window->lblTempsRestant->palette().color(QPalette::WindowText),
             red ? QColor(255, 0, 0) : QColor(0, 255, 0));
    // Each fixture tick moves the clock one second, so ConnectionSeconds equals the tick count
    // here.
    QCOMPARE(f.session->ConnectionSeconds(), ticks);
    if (total == QLatin1String("0")) {
        QCOMPARE(f.window->lblTempsTotal->text(), QStringLiteral("[ Illimité ]"));
        QVERIFY(f.frameShown());
    }
}

void TestConnect::warning()
{
    CounterFixture f;
    // 305 s left with a 300 s warning: four ticks bring it to 301, still outside the warning.
    f.setRecord(QStringLiteral("Démo Un"), QStringLiteral("3600"), QStringLiteral("3295"),
                QStringLiteral("305"));
    QVERIFY(f.start());
    f.window->Bouton_Click(0);
    f.tick(4);
    QVERIFY(f.frameShown());
    QVERIFY(!f.infoShown());
    QStringList texts;
    QList<bool> bold;
    // Ticks 5 to 14 show 300 down to 291 seconds, that is 000:05:00 to 000:04:51. The frame stays
    // hidden and the text switches bold on every tick.
    for (int i = 0; i < 10; ++i) {
        f.tick();
        QVERIFY(!f.frameShown());
        texts << f.window->txtInfo->toPlainText();
        bold << f.window->txtInfo->font().bold();
    }
    QCOMPARE(texts.first(), QStringLiteral("Il reste 000:05:00\nsur la connexion en cours..."));
    QCOMPARE(texts.last(), QStringLiteral("Il reste 000:04:51\nsur la connexion en cours..."));
    QVERIFY(bold[0] != bold[1] && bold[1] != bold[2]); // it blinks
    // The eleventh tick of the warning ends it: the frame is back, the text is hidden, and
    // WarningTickCount has counted all 11.
    f.tick();
    QVERIFY(f.frameShown());
    QVERIFY(!f.infoShown());
    QCOMPARE(f.session->WarningTickCount(), 11);
}

// "Annuler" stands in place of "Connexion" while the dial runs, and gives it up
// without the failure's message.
void TestConnect::dialCancelled()
{
    CounterFixture f;
    // The fake answers only after 60 s, so the dial is still running when Annuler is clicked.
    f.dialup.answerLater = true;
    f.dialup.delayMs = 60000;
    QVERIFY(f.start());
    f.window->show();
    f.window->Bouton_Click(0);
    QCOMPARE(f.session->state(), ConnectionSession::LineState::Dialling);
    QVERIFY(f.window->cmdAnnuler->isVisible());
    QCOMPARE(f.window->cmdAnnuler->text(), QStringLiteral("&Annuler"));
    // Annuler sits exactly over the first button. That button's geometry is relative to Frame1,
    // hence the shift by Frame1's position.
    QCOMPARE(f.window->cmdAnnuler->geometry(),
             f.window->Bouton[0]->geometry().translated(f.window->Frame1->pos()));
    QTest::mouseClick(f.window->cmdAnnuler, Qt::LeftButton);
    // QTRY_COMPARE processes events until the state turns Idle or the wait runs out.
    QTRY_COMPARE(f.session->state(), ConnectionSession::LineState::Idle);
    QVERIFY(f.dialup.calls.contains(QStringLiteral("hangup")));
    QVERIFY(!f.session->isConnected());
    QVERIFY(f.messages.shown.isEmpty());
    QVERIFY(!f.window->cmdAnnuler->isVisible());
    QVERIFY(f.frameShown());
    // A cancelled dial counts no time.
    QCOMPARE(f.record(QStringLiteral("Démo Un"), QStringLiteral("temps connecte")),
             QStringLiteral("0"));
}

void TestConnect::hangUpDuringTheWarning_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Alt+D") << "key";
    QTest::newRow("a click where the button stands") << "click";
    QTest::newRow("the tray's menu") << "menu";
}

// The warning hides the buttons; the line can still be hung up at once.
void TestConnect::hangUpDuringTheWarning()
{
    QFETCH(QString, how);
    CounterFixture f;
    // 301 s left, so two ticks bring 299, inside the 300 s warning, which hides the button frame.
    f.setRecord(QStringLiteral("Démo Un"), QStringLiteral("3600"), QStringLiteral("3299"),
                QStringLiteral("301"));
    QVERIFY(f.start());
    f.window->show();
    f.window->Bouton_Click(0);
    f.tick(2);
    QVERIFY(!f.frameShown());
    QVERIFY(f.session->isConnected());
    if (how == QLatin1String("key")) {
        // The D of &Déconnexion answers even from the warning text that covers the buttons.
        QTest::keyClick(f.window->txtInfo, Qt::Key_D, Qt::AltModifier);
    } else if (how == QLatin1String("click")) {
        // The button's centre is mapped from Frame1 to the window, and then to the viewport of the
        // text now lying over it.
        const QPoint centre =
            f.window->Frame1->mapTo(f.window.get(), f.window->Bouton[0]->geometry().center());
        QWidget* viewport = f.window->txtInfo->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(f.window.get(), centre));
    } else {
        f.window->Bouton_Click(0);
    }
    QVERIFY(!f.session->isConnected());
    // 3299 + 2 ticks = 3301 is written, whichever way the hang-up came.
    QCOMPARE(f.record(QStringLiteral("Démo Un"), QStringLiteral("temps connecte")),
             QStringLiteral("3301"));
    QVERIFY(f.frameShown());
}

void TestConnect::warningSwitchedOff()
{
    CounterFixture f;
    f.settings.values[QStringLiteral("avertissement")] = QStringLiteral("0");
    // The warning is off and 2 s are left. The first tick leaves 1 s and the frame stays; the
    // second reaches 0 and shows the remaining-time text anyway.
    f.setRecord(QStringLiteral("Démo Un"), QStringLiteral("3600"), QStringLiteral("3598"),
                QStringLiteral("2"));
    QVERIFY(f.start());
    f.window->Bouton_Click(0);
    f.tick();
    QVERIFY(f.frameShown());
    f.tick();
    QCOMPARE(f.window->txtInfo->toPlainText(),
             QStringLiteral("Il reste 000:00:00\nsur la connexion en cours..."));
    f.tick(3);
    QVERIFY(!f.frameShown()); // stays until the end of the connection
}

void TestConnect::disconnectWritesRecordAndJournal()
{
    CounterFixture f;
    const QString name = QStringLiteral("Démo Un");
    // After 5 ticks the record holds 100 + 5 = 105 used and 3500 - 5 = 3495 remaining.
    f.setRecord(name, QStringLiteral("3600"), QStringLiteral("100"), QStringLiteral("3500"));
    QVERIFY(f.start());
    f.window->Bouton_Click(0);
    f.tick(5);
    f.window->Bouton_Click(0);
    QVERIFY(!f.connectedCaption());
    QVERIFY(!f.window->Timer1->isActive());
    QCOMPARE(f.record(name, QStringLiteral("temps connecte")), QStringLiteral("105"));
    QCOMPARE(f.record(name, QStringLiteral("temps restant")), QStringLiteral("3495"));
    const QString section = journalSection(f.clock.now().date());
    // The day's journal section counts one connection and stores it under key 1, with its duration
    // filled in.
    QCOMPARE(ReadIniValue(JournalPath(), section, QStringLiteral("Nombre de connexions")),
             QStringLiteral("1"));
    QCOMPARE(ReadIniValue(JournalPath(), section, QStringLiteral("1")),
             QStringLiteral("Fai:Démo Un - Début:21:05:09 - Durée:00h00mn05sec"));
    QVERIFY(f.window->Bouton[1]->isEnabled() && f.window->cmdFAI->isEnabled() &&
            f.window->cboFAI->isEnabled());
    QVERIFY(f.frameShown());
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(f.dialup.calls.last(), QStringLiteral("hangup"));
}

void TestConnect::droppedLine()
{
    CounterFixture f;
    const QString name = QStringLiteral("Démo Un");
    // The total is unlimited, with 10 s already used.
    f.setRecord(name, QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("0"));
    QVERIFY(f.start());
    f.window->Bouton_Click(0);
    f.tick(3);
    f.dialup.connected = false; // the line drops by itself
    // This tick finds the line down and its second is not counted, so the record holds 10 + 3 = 13
    // and the journal says 3 s.
    f.tick();
    QVERIFY(!f.connectedCaption());
    QCOMPARE(f.record(name, QStringLiteral("temps connecte")), QStringLiteral("13"));
    QCOMPARE(ReadIniValue(JournalPath(), journalSection(f.clock.now().date()), QStringLiteral("1")),
             QStringLiteral("Fai:Démo Un - Début:21:05:09 - Durée:00h00mn03sec"));
}

void TestConnect::hangUpLeavesLineUp()
{
    CounterFixture f;
    QVERIFY(f.start());
    f.window->Bouton_Click(0);
    f.tick(2);
    // The fake's hang-up now fails, so its line stays up.
    f.dialup.hangUpWorks = false;
    f.window->Bouton_Click(0);
    QCOMPARE(f.messages.lastText(),
             QStringLiteral("Une connexion Internet est encore actuellement en cours.\r\n"
                            "Une erreur a eu lieu lors de l'essai de déconnexion précédente."));
    QCOMPARE(f.messages.shown.last().icon, MsgIcon::Information);
    // The caption goes back to connecting, and the 2 s are saved even though the line stayed up.
    QVERIFY(!f.connectedCaption());
    QCOMPARE(f.record(QStringLiteral("Démo Un"), QStringLiteral("temps connecte")),
             QStringLiteral("2"));
    // The next connect offers to hang the line up.
    f.window->Bouton_Click(0);
    QVERIFY(f.messages.lastText().startsWith(
        QStringLiteral("Une connexion Internet est actuellement en cours.")));
}

void TestConnect::stallIsCounted()
{
    CounterFixture f;
    QVERIFY(f.start());
    f.window->Bouton_Click(0);
    f.tick(2);
    f.clock.advance(3); // the event loop was blocked: three ticks were never delivered
    f.tick();
    // Seconds come from the clock, 2 + 3 + 1 = 6, not from the 3 ticks.
    QCOMPARE(f.session->ConnectionSeconds(), 6);
    QCOMPARE(QString::number(f.shown().used), QStringLiteral("6"));
    f.window->Bouton_Click(0);
    QCOMPARE(ReadIniValue(JournalPath(), journalSection(f.clock.now().date()), QStringLiteral("1")),
             QStringLiteral("Fai:Démo Un - Début:21:05:09 - Durée:00h00mn06sec"));
}

void TestConnect::endSessionRecords()
{
    CounterFixture f;
    QVERIFY(f.start());
    f.window->Bouton_Click(0);
    f.tick(7);
    // endSession ends the program at once: it saves the 7 s and hangs up without asking anything.
    f.window->endSession();
    QCOMPARE(f.ended, 1);
    QVERIFY(f.messages.shown.isEmpty()); // nothing is asked
    QCOMPARE(f.record(QStringLiteral("Démo Un"), QStringLiteral("temps connecte")),
             QStringLiteral("7"));
    QVERIFY(f.dialup.calls.contains(QStringLiteral("hangup")));
}

void TestConnect::endSessionDuringDial_data()
{
    QTest::addColumn<bool>("dialWorks");
    QTest::newRow("line comes up") << true;
    QTest::newRow("dial fails") << false;
}

void TestConnect::endSessionDuringDial()
{
    QFETCH(bool, dialWorks);
    CounterFixture f;
    QVERIFY(f.start());
    f.dialup.dialResult = dialWorks;
    f.dialup.onDial = [&] { f.window->endSession(); }; // SIGTERM while dialling
    f.window->Bouton_Click(0);
    QCOMPARE(f.ended, 1);
    QVERIFY(f.messages.shown.isEmpty()); // neither the start page nor a question
    QVERIFY(f.shell.opened.isEmpty());
    QVERIFY(!f.connectedCaption());
    QCOMPARE(f.dialup.calls.last(), QStringLiteral("hangup"));
    const QString line =
        ReadIniValue(JournalPath(), journalSection(f.clock.now().date()), QStringLiteral("1"));
    // A journal line is written only when the dial had brought the line up before the session
    // ended it.
    QCOMPARE(line.isEmpty(), !dialWorks);
}

void TestConnect::disconnectCountsTheLastSeconds()
{
    CounterFixture f;
    QVERIFY(f.start());
    f.window->Bouton_Click(0);
    f.tick(2);
    f.clock.advance(3); // no tick came since
    f.window->Bouton_Click(0);
    // Disconnecting counts up to the clock's present moment: 2 + 3 = 5.
    QCOMPARE(f.record(QStringLiteral("Démo Un"), QStringLiteral("temps connecte")),
             QStringLiteral("5"));
}

void TestConnect::delayedStartKeepsOneSecondTicks()
{
    CounterFixture f;
    f.setRecord(QStringLiteral("Démo Un"), QStringLiteral("0"), QStringLiteral("0"),
                QStringLiteral("0"));
    f.setRecord(QStringLiteral("Démo Un"), QStringLiteral("page de démarrage"),
                QStringLiteral("invalide"));
    QVERIFY(f.start());
    // The start-page message stays open 1.5 s before the timer starts.
    f.messages.onShow = [&](const ShownMessage&) { f.clock.monotonic += 1500; };
    f.window->Bouton_Click(0);
    QList<int> added;
    for (int i = 0; i < 5; ++i) {
        const int before = f.session->ConnectionSeconds();
        f.clock.monotonic += 1000 + (i % 2) * 7; // a little timer jitter
        f.window->Timer1_Timer();
        added << f.session->ConnectionSeconds() - before;
    }
    // After the 1.5 s pause, the ticks fall 2500, 3507, 4507, 5514 and 6514 ms after the dial,
    // giving 2, 3, 4, 5 and 6 whole seconds. Hence 2 and then 1 each: the pause is counted once
    // and the 7 ms jitter never adds a second.
    QCOMPARE(added, (QList<int>{2, 1, 1, 1, 1}));
}

void TestConnect::closeDuringDialAsksAfterwards()
{
    CounterFixture f;
    QVERIFY(f.start());
    // Closing while the dial runs is held until the dial returns; the question for closing while
    // connected is then asked.
    f.dialup.onDial = [&] { f.window->close(); };
    f.window->Bouton_Click(0);
    QVERIFY(f.connectedCaption());
    QCOMPARE(f.messages.lastText(),
             QStringLiteral("Une connexion est en cours (Démo Un).\r\n"
                            "Désirez-vous quand même quitter le programme ?"));
    // The program keeps running after that question.
    QCOMPARE(f.ended, 0);
}

void TestConnect::keysAndMenus()
{
    CounterFixture f;
    QVERIFY(f.start());
    int about = 0, feedback = 0, options = 0;
    f.window->setAboutOpener([&](QWidget*) { ++about; });
    f.window->setFeedbackOpener([&](QWidget*) { ++feedback; });
    f.window->setOptionsOpener([&](QWidget*) { ++options; });
    const QString share = f.home.path() + QStringLiteral("/share/");
    QDir().mkpath(share);
    writeFile(share + QStringLiteral("aide.htm"), "<html></html>");
    // CHRONELLE_SHARE points the help files at a folder in the temporary home that holds only
    // aide.htm.
    qputenv("CHRONELLE_SHARE", QFile::encodeName(share));

    // Each help-menu item and its key give the same result.
    const QList<QPair<int, int>> pairs = {
        {0, Qt::Key_F1}, {2, Qt::Key_F2}, {3, Qt::Key_F3}, {4, Qt::Key_F4}, {6, Qt::Key_F5}};
    // For each pair, the key pressed on the combo and the menu item must open the same files and
    // reach the about and feedback openers the same number of times.
    for (const auto& [item, key] : pairs) {
        f.shell.opened.clear();
        f.messages.shown.clear();
        const int before = about + feedback;
        QTest::keyClick(f.window->cboFAI, Qt::Key(key));
        const QStringList byKey = f.shell.opened;
        const int afterKey = about + feedback;
        f.shell.opened.clear();
        f.window->mnuDeAide_Click(item);
        // processEvents lets any queued work of the menu item run before the comparison.
        QCoreApplication::processEvents();
        QCOMPARE(f.shell.opened, byKey);
        QCOMPARE(about + feedback - afterKey, afterKey - before);
    }
    // Over the five pairs, each of the two openers was reached once by key and once by menu.
    QCOMPARE(about, 2);
    QCOMPARE(feedback, 2);
    f.shell.opened.clear();
    // The same keys, pressed on the window itself. F1 opens aide.htm and F4 opens informations.htm
    // from the share folder, even though that file was never written there. F5 opens the maker's
    // page.
    QTest::keyClick(f.window.get(), Qt::Key_F1);
    QTest::keyClick(f.window.get(), Qt::Key_F4);
    QTest::keyClick(f.window.get(), Qt::Key_F5);
    QCOMPARE(f.shell.opened,
             (QStringList{share + QStringLiteral("aide.htm"),
                          share + QStringLiteral("informations.htm"), kMakerHomePage}));
    // Separators do nothing.
    f.shell.opened.clear();
    f.window->mnuDeAide_Click(1);
    f.window->mnuDeOptions_Click(3);
    QCoreApplication::processEvents();
    QVERIFY(f.shell.opened.isEmpty());

    // Options item 0 opens the options, item 2 the journal file, and item 4 the dial-up editor.
    f.window->mnuDeOptions_Click(0);
    QCOMPARE(options, 1);
    f.window->mnuDeOptions_Click(2);
    QCOMPARE(f.shell.opened, QStringList{JournalPath()});
    f.window->mnuDeOptions_Click(4);
    QVERIFY(f.dialup.calls.contains(QStringLiteral("editor")));

    // Each shell failure gives its own message, and the not-found one names the share folder.
    f.shell.openResult = ShellResult::FileNotFound;
    QTest::keyClick(f.window.get(), Qt::Key_F4);
    QCOMPARE(f.messages.lastText(),
             QStringLiteral("Le fichier <informations.htm> est introuvable.\r\n"
                            "Assurez-vous que celui-ci doit se trouver dans le dossier:\r\n") +
                 share);
    f.shell.openResult = ShellResult::NoAssociation;
    QTest::keyClick(f.window.get(), Qt::Key_F4);
    QCOMPARE(f.messages.lastText(),
             QStringLiteral("Aucune application ne permet d'afficher la fenêtre d'informations."));

    // Escape asks before closing; while connected Yes disconnects first.
    f.window->Bouton_Click(0);
    f.tick(3);
    f.messages.answer(MsgAnswer::Yes);
    QTest::keyClick(f.window.get(), Qt::Key_Escape);
    QCOMPARE(f.ended, 1);
    // Yes to Escape's question first disconnects and writes the 3 s, then ends the program.
    QCOMPARE(f.record(QStringLiteral("Démo Un"), QStringLiteral("temps connecte")),
             QStringLiteral("3"));
}

void TestConnect::summary()
{
    CounterFixture f;
    // 4000 s used of 3600 is 400 s over, shown as dépassé de 000:06:40.
    f.setRecord(QStringLiteral("Démo Un"), QStringLiteral("3600"), QStringLiteral("4000"),
                QStringLiteral("400"), QStringLiteral("15/05/2026[15]"));
    QVERIFY(f.start());
    f.window->cmdFAI->click();
    const QStringList lines = f.messages.lastText().split(QStringLiteral("\r\n"));
    // The password is masked.
    QCOMPARE(lines.value(4), QStringLiteral("- Mot de passe: ********"));
    QCOMPARE(lines.value(7), QStringLiteral("- Temps restant de connexion: dépassé de 000:06:40"));
    QCOMPARE(lines.value(8), QStringLiteral("- Données reçues: 0 octet"));
    QCOMPARE(lines.value(9), QStringLiteral("- Données envoyées: 0 octet"));
    QCOMPARE(lines.value(10), QStringLiteral("- Réinitialisation: le 15 de chaque mois (prochaine "
                                             "réinitialisation le 15/05/2026)"));
}

// These tests build widgets, so the full application main is used.
QTEST_MAIN(TestConnect)
#include "test_connect.moc"
