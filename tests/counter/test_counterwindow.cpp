/*
 * Qt Test cases that drive the counter window, frmChronelle, through a CounterFixture whose fake
 * dial-up service, message boxes, settings, screen and clock stand in for the system. Each case
 * builds a fresh fixture, adjusts those fakes, then calls start() and reads the window's widgets,
 * the session and the stored connection records. Several cases are data-driven, so a *_data method
 * fills a table of columns that its partner reads back with QFETCH in the same order. Message
 * answers must be queued with messages.answer() before the step that asks the question.
 */
#include "counterfixture.h"
#include "ui/appearance.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTextDocument>
#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

// Each private slot is run by QtTest as one test, and a slot named X_data supplies the rows for
// slot X.
class TestCounterWindow : public QObject
{
    Q_OBJECT
  private slots:
    void startupChecks_data();
    void startupChecks();
    void emptyPhonebook();
    void startsBeforeTheServiceAnswers_data();
    void startsBeforeTheServiceAnswers();
    void recordsCreatedAndRepaired();
    void missingRecordValues_data();
    void missingRecordValues();
    void unreadableCredentialsAreCleared();
    void placedFromSettings();
    void placedWhollyOnTheScreen();
    void showDuration_data();
    void showDuration();
    void smallDurationsSizedForTheirValue();
    void buttonsOverTheBand();
    void tooltips();
    void namesInTooltipsShownAsTyped();
    void minimisedCaption();
    void closeQuestions();
    void connectionsAddedOrRemoved();
    void menusUnderTheirButtons();
};

void TestCounterWindow::startupChecks_data()
{
    QTest::addColumn<bool>("configured");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("answer"); // 1 Yes, 0 No
    QTest::addColumn<bool>("hangUpWorks");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("info");     // text of txtInfo when shown instead of the controls
    QTest::addColumn<QString>("lastLine"); // last line of the last message

    // No question is asked here, so the answer column goes unused, and empty info and lastLine
    // mean the controls show and no message appears.
    QTest::newRow("normal") << true << false << 0 << true << true << ""
                            << "";
    // Without a configured connection the window still starts, but with txtInfo in place of the
    // controls, whatever the answer. The answer only decides whether the connection editor is
    // opened.
    QTest::newRow("not configured, Yes") << false << false << 1 << true << true
                                         << "Aucune connexion Internet n'existe sur l'ordinateur. "
                                            "Impossible d'utiliser ce programme..."
                                         << "afin d'ajouter une connexion Internet ?";
    QTest::newRow("not configured, No") << false << false << 0 << true << true
                                        << "Aucune connexion Internet n'existe sur l'ordinateur. "
                                           "Impossible d'utiliser ce programme..."
                                        << "afin d'ajouter une connexion Internet ?";
    // Already connected with Yes: the hang-up succeeds, so the start goes on with the controls
    // shown. The last line checked is that of the question itself, because no later message
    // follows it.
    QTest::newRow("connected, Yes, hung up")
        << true << true << 1 << true << true << ""
        << "Désirez-vous vous déconnecter d' Internet maintenant ?";
    // Here the hang-up fails after a Yes, so start() returns false, the program is ended once, and
    // the last message closes with the notice that the program will end.
    QTest::newRow("connected, Yes, still up") << true << true << 1 << false << false << ""
                                              << "Le programme va se terminer.";
    // Refusing to hang up still starts the window, but txtInfo explains that the program cannot be
    // used while connected.
    QTest::newRow("connected, No")
        << true << true << 0 << true << true
        << "Vous êtes déjà connecté à Internet. Impossible d'utiliser ce programme..."
        << "Désirez-vous vous déconnecter d' Internet maintenant ?";
}

void TestCounterWindow::startupChecks()
{
    QFETCH(bool, configured);
    QFETCH(bool, connected);
    QFETCH(int, answer);
    QFETCH(bool, hangUpWorks);
    QFETCH(bool, started);
    QFETCH(QString, info);
    QFETCH(QString, lastLine);
    CounterFixture f;
    f.dialup.configured = configured;
    f.dialup.connected = connected;
    f.dialup.hangUpWorks = hangUpWorks;
    f.messages.answer(answer ? MsgAnswer::Yes : MsgAnswer::No);
    // start() returning false is paired with exactly one call to the fixture's end, and a
    // successful start with none.
    QCOMPARE(f.start(), started);
    QCOMPARE(f.ended, started ? 0 : 1);
    if (!lastLine.isEmpty())
        QCOMPARE(f.messages.lastText().split(QStringLiteral("\r\n")).last(), lastLine);
    else
        QVERIFY(f.messages.shown.isEmpty());
    if (!configured)
        QCOMPARE(f.dialup.calls.contains(QStringLiteral("editor")), answer == 1);
    if (connected && answer == 1)
        QVERIFY(f.dialup.calls.contains(QStringLiteral("hangup")));
    // Nothing of the window can be checked once the start failed.
    if (!started)
        return;
    // The info text and the frame of controls are shown in turn, never both, as these two
    // comparisons check.
    QCOMPARE(f.infoShown(), !info.isEmpty());
    QCOMPARE(f.frameShown(), info.isEmpty());
    if (!info.isEmpty())
        QCOMPARE(f.window->txtInfo->toPlainText(), info);
    // The first connection's durations are shown in every case.
    QCOMPARE(f.window->cboFAI->currentText(), QStringLiteral("Démo Un"));
    QCOMPARE(f.window->lblTempsTotal->text(), QStringLiteral("[ Illimité ]"));
    QVERIFY(f.window->windowFlags() & Qt::WindowStaysOnTopHint);
}

void TestCounterWindow::emptyPhonebook()
{
    CounterFixture f;
    // With no phonebook entries at all, the start is refused with an information box rather than a
    // question.
    f.dialup.entryNames.clear();
    QVERIFY(!f.start());
    QCOMPARE(f.ended, 1);
    QCOMPARE(f.messages.lastText(),
             QStringLiteral("Aucunes connexions Internet n'existent sur votre "
                            "ordinateur.\r\nLe programme va se terminer."));
    QCOMPARE(f.messages.shown.last().icon, MsgIcon::Information);
}

// A dial-up service that has not answered does not hold the start: the window
// shows at once, its list fills as the entries arrive (a pick made meanwhile
// stays), and nothing is said of the connections before the service answered.
void TestCounterWindow::startsBeforeTheServiceAnswers_data()
{
    QTest::addColumn<bool>("configured");
    QTest::newRow("entries arrive") << true;
    QTest::newRow("none exist") << false;
}

void TestCounterWindow::startsBeforeTheServiceAnswers()
{
    QFETCH(bool, configured);
    CounterFixture f;
    // The fixture's entries are kept aside so that they can be handed back later, as though the
    // service had just sent them.
    const QStringList entries = f.dialup.entryNames;
    f.dialup.entryNames.clear();
    f.dialup.configured = false;
    // readyNow false keeps the fake service unanswered until becomeReady() is called below.
    f.dialup.readyNow = false;
    QVERIFY(f.start());
    QVERIFY(f.window->isVisible());
    QVERIFY(f.frameShown());
    QCOMPARE(f.window->cboFAI->count(), 0);
    QVERIFY(f.messages.shown.isEmpty());
    if (configured) {
        // A single entry arrives first, and the session selects it at once.
        f.dialup.entryNames = {entries.first()};
        emit f.dialup.entriesChanged();
        QCOMPARE(f.window->cboFAI->count(), 1);
        QCOMPARE(f.session->selectedName(), entries.first());
        // Its record is made as it is listed: a dial from here on finds its
        // allowance and start page.
        QCOMPARE(f.record(entries.first(), QStringLiteral("temps total")), QStringLiteral("0"));
        f.dialup.entryNames = entries;
        emit f.dialup.entriesChanged();
        QCOMPARE(f.window->cboFAI->count(), entries.size());
        QCOMPARE(f.window->cboFAI->currentText(), entries.first());
        // This pick, made before the service is ready, must survive both the later list refresh
        // and the readiness.
        f.window->cboFAI->setCurrentIndex(1);
        QCOMPARE(f.session->selectedName(), entries.at(1));
        // Marking the service configured before it answers means no "no connection" message is
        // expected once it is ready.
        f.dialup.configured = true;
    }
    f.dialup.becomeReady();
    if (configured) {
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(f.window->cboFAI->currentText(), entries.at(1));
        QCOMPARE(f.ended, 0);
        return;
    }
    // An empty, unconfigured service is only reported after it answers, and the report then comes
    // first among the messages.
    QVERIFY(!f.messages.shown.isEmpty());
    QVERIFY(f.messages.shown.first().text.startsWith(
        QStringLiteral("Aucune connexion Internet n'existe sur votre ordinateur.")));
}

void TestCounterWindow::recordsCreatedAndRepaired()
{
    CounterFixture f;
    // "Démo Deux" has a record whose used and remaining times were emptied by hand;
    // "Démo Un" lost its total: only what is missing is written again.
    f.setRecord(QStringLiteral("Démo Deux"), QStringLiteral("7200"), QStringLiteral(" "),
                QString());
    // Empty total, 500 s used, 20 s remaining and a reset date: only the total is missing.
    f.setRecord(QStringLiteral("Démo Un"), QString(), QStringLiteral("500"), QStringLiteral("20"),
                QStringLiteral("15/05/2026[15]"));
    QVERIFY(f.start());
    const QString un = QStringLiteral("Démo Un");
    // The missing total is written as "0", while the values that were already readable keep their
    // content.
    QCOMPARE(f.record(un, QStringLiteral("temps total")), QStringLiteral("0"));
    QCOMPARE(f.record(un, QStringLiteral("temps connecte")), QStringLiteral("500"));
    QCOMPARE(f.record(un, QStringLiteral("temps restant")), QStringLiteral("20"));
    QCOMPARE(f.record(un, QStringLiteral("reinitialisation")), QStringLiteral("15/05/2026[15]"));
    QCOMPARE(f.record(un, QStringLiteral("page de démarrage")),
             QStringLiteral("https://www.example.org/"));
    // 500 s is traced as 0 h, 8 min (480 s) and 20 s, with hours padded to three digits.
    QCOMPARE(f.window->lblTempsConnexion->text(), QStringLiteral("000:08:20"));

    // Selecting the second connection is what repairs and loads its record.
    f.window->cboFAI->setCurrentIndex(1);
    const QString deux = QStringLiteral("Démo Deux");
    QCOMPARE(f.record(deux, QStringLiteral("temps total")), QStringLiteral("7200"));
    // The unreadable used time and the empty remaining time are both rewritten as "0", while the
    // readable total of 7200 s stays and displays as 002:00:00.
    QCOMPARE(f.record(deux, QStringLiteral("temps connecte")), QStringLiteral("0"));
    QCOMPARE(f.record(deux, QStringLiteral("temps restant")), QStringLiteral("0"));
    QCOMPARE(f.shown().used, qint64(0));
    QCOMPARE(f.window->lblTempsTotal->text(), QStringLiteral("002:00:00"));
    QCOMPARE(f.session->user(), QStringLiteral("marie"));
    // A record without a reset entry is given reset day 1, with its next reset on the first of the
    // month.
    QCOMPARE(f.shown().resetDay, 1);
    QCOMPARE(f.shown().nextReset, QDate(2026, 5, 1));
}

void TestCounterWindow::missingRecordValues_data()
{
    // A record without a total: each value that reads is kept.
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("reinit");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("usedAfter");
    QTest::addColumn<QString>("reinitAfter");
    QTest::addColumn<QString>("pageAfter");
    const QString home = kMakerHomePage;
    // Nothing stored: every value gets its default, which is a used time of "0", a reset on day 01
    // and the maker's home page.
    QTest::newRow("no record") << ""
                               << ""
                               << ""
                               << ""
                               << "0"
                               << "01/05/2026[01]" << home;
    QTest::newRow("total missing") << ""
                                   << "500"
                                   << "15/05/2026[15]"
                                   << "https://a.example/"
                                   << "500"
                                   << "15/05/2026[15]"
                                   << "https://a.example/";
    // Values that cannot be read are replaced by the same defaults as when nothing is stored.
    QTest::newRow("others unreadable") << ""
                                       << "y"
                                       << "jamais"
                                       << ""
                                       << "0"
                                       << "01/05/2026[01]" << home;
    // A total that is there, readable or not, is no missing record.
    QTest::newRow("total unreadable") << "beaucoup"
                                      << "500"
                                      << ""
                                      << ""
                                      << "500"
                                      << ""
                                      << "";
    QTest::newRow("total readable") << "3600"
                                    << ""
                                    << ""
                                    << ""
                                    << "0"
                                    << ""
                                    << "";
}

void TestCounterWindow::missingRecordValues()
{
    QFETCH(QString, total);
    QFETCH(QString, used);
    QFETCH(QString, reinit);
    QFETCH(QString, page);
    QFETCH(QString, usedAfter);
    QFETCH(QString, reinitAfter);
    QFETCH(QString, pageAfter);
    CounterFixture f;
    const QString name = QStringLiteral("Démo Deux");
    // Writes a key only when the row gives a value, so an empty column leaves that key absent
    // rather than empty.
    const auto put = [&](const QString& key, const QString& value) {
        if (!value.isEmpty())
            f.setRecord(name, key, value);
    };
    put(QStringLiteral("temps total"), total);
    put(QStringLiteral("temps connecte"), used);
    put(QStringLiteral("reinitialisation"), reinit);
    put(QStringLiteral("page de démarrage"), page);
    QVERIFY(f.start());
    // The record of the second connection is only read and repaired once it is selected.
    f.window->cboFAI->setCurrentIndex(1);
    QCOMPARE(f.record(name, QStringLiteral("temps connecte")), usedAfter);
    QCOMPARE(f.record(name, QStringLiteral("reinitialisation")), reinitAfter);
    QCOMPARE(f.record(name, QStringLiteral("page de démarrage")), pageAfter);
}

void TestCounterWindow::unreadableCredentialsAreCleared()
{
    CounterFixture f;
    // Credentials for the second connection are made unreadable in the fake service.
    f.dialup.unreadable << QStringLiteral("Démo Deux");
    f.setRecord(QStringLiteral("Démo Deux"), QStringLiteral("3600"), QStringLiteral("60"),
                QStringLiteral("3540"));
    QVERIFY(f.start());
    // The first connection, selected at start, still has its credentials read.
    QCOMPARE(f.session->password(), QStringLiteral("secret"));
    f.window->cboFAI->setCurrentIndex(1);
    // Switching to the unreadable entry empties both user and password rather than keeping the
    // previous connection's values.
    QCOMPARE(f.session->user(), QString());
    QCOMPARE(f.session->password(), QString());
    // The durations are still loaded from the record: 60 s used shows as 000:01:00.
    QCOMPARE(f.window->lblTempsConnexion->text(), QStringLiteral("000:01:00"));
    // Button 0 starts a dial. With no user name it stops at a message, and no "dial:" call reaches
    // the service.
    f.window->Bouton_Click(0);
    QVERIFY(f.messages.lastText().startsWith(QStringLiteral("Aucun nom d'utilisateur")));
    QVERIFY(!f.dialup.calls.join(QLatin1Char(' ')).contains(QStringLiteral("dial:")));
}

void TestCounterWindow::placedFromSettings()
{
    CounterFixture f;
    // Positions are stored in units of 15 per pixel: 3690 divided by 15 gives the 246-pixel top.
    // The value written with a decimal comma still yields 246, and an empty left falls back to 0.
    f.settings.values[QStringLiteral("haut")] = QStringLiteral("3690,5");
    f.settings.values[QStringLiteral("gauche")] = QString();
    QVERIFY(f.start());
    QCOMPARE(f.window->pos(), QPoint(0, 246));
}

// Positions kept from a larger screen never put the window off a smaller one;
// the stored values stay as they are.
void TestCounterWindow::placedWhollyOnTheScreen()
{
    CounterFixture f;
    // A 640 x 480 pixel screen, expressed in the stored units of 15 per pixel.
    f.screen.size = QSize(640 * 15, 480 * 15);
    // 7290 / 15 = 486 and 12915 / 15 = 861, so both stored values lie past the bottom and right of
    // this screen.
    f.settings.values[QStringLiteral("haut")] = QStringLiteral("7290");
    f.settings.values[QStringLiteral("gauche")] = QStringLiteral("12915");
    QVERIFY(f.start());
    const QRect frame = outerFrame(f.window.get());
    // The whole outer frame must lie inside the screen, and the message prints its geometry when
    // it does not.
    QVERIFY2(QRect(0, 0, 640, 480).contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                   .arg(frame.x())
                                                                   .arg(frame.y())
                                                                   .arg(frame.width())
                                                                   .arg(frame.height())));
    QVERIFY(frame.right() > 600 && frame.bottom() > 380); // moved no further than needed
    // Clamping only moves the window and does not write the corrected position back to the
    // settings.
    QCOMPARE(f.settings.values[QStringLiteral("haut")], QStringLiteral("7290"));
    QCOMPARE(f.settings.values[QStringLiteral("gauche")], QStringLiteral("12915"));
}

void TestCounterWindow::showDuration_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("caption");
    // The hours field has at least three digits. A zero used time shows as zeros, but a zero or
    // empty total means no limit.
    QTest::newRow("0 used") << "used"
                            << "0"
                            << "000:00:00";
    QTest::newRow("0 total") << "total"
                             << "0"
                             << "[ Illimité ]";
    QTest::newRow("empty total") << "total"
                                 << ""
                                 << "[ Illimité ]";
    QTest::newRow("59") << "used"
                        << "59"
                        << "000:00:59";
    QTest::newRow("3600") << "total"
                          << "3600"
                          << "001:00:00";
    // 359999 s = 99 h 59 min 59 s, the last value with two significant hour digits, and 360000 s
    // is the first that gives 100 h.
    QTest::newRow("359999") << "used"
                            << "359999"
                            << "099:59:59";
    QTest::newRow("360000") << "used"
                            << "360000"
                            << "100:00:00";
    // 3600000 s = 1000 h, so the hours field grows to four digits rather than being cut.
    QTest::newRow("3600000") << "remaining"
                             << "3600000"
                             << "1000:00:00";
}

void TestCounterWindow::showDuration()
{
    QFETCH(QString, label);
    QFETCH(QString, seconds);
    QFETCH(QString, caption);
    CounterFixture f;
    QVERIFY(f.start());
    // Chooses the label by name, and any value other than "used" or "total" means the
    // remaining-time label.
    QLabel* target = label == QLatin1String("used")    ? f.window->lblTempsConnexion
                     : label == QLatin1String("total") ? f.window->lblTempsTotal
                                                       : f.window->lblTempsRestant;
    f.window->ShowDuration(target, seconds);
    QCOMPARE(target->text(), caption);
}

// The small durations keep the designed font for a short value and get smaller
// only for a longer one, which still shows whole; white and pure green, drawn
// without grey edges.
void TestCounterWindow::smallDurationsSizedForTheirValue()
{
    CounterFixture f;
    QVERIFY(f.start());
    for (QLabel* label : {f.window->lblTempsTotal, f.window->lblTempsRestant}) {
        // Recreates the designed 8.25-point font so that the expected size does not depend on what
        // ShowDuration set.
        const QFont designed = programFont(8.25);
        const bool shortFits = QFontMetrics(designed).horizontalAdvance(
                                   QStringLiteral("001:00:00")) <= label->width() - 2;
        f.window->ShowDuration(label, QStringLiteral("3600"));
        const qreal shortSize = label->font().pointSizeF();
        // Measured with the font chosen for the short value, so that the later comparison shows
        // whether the long value forced a smaller size.
        const bool longFitsAlike = label->fontMetrics().horizontalAdvance(
                                       QStringLiteral("1000:00:00")) <= label->width() - 2;
        if (shortFits)
            QCOMPARE(shortSize, designed.pointSizeF());
        f.window->ShowDuration(label, QStringLiteral("3600000"));
        QCOMPARE(label->text(), QStringLiteral("1000:00:00"));
        // Whatever size is chosen, the four-digit hour value must show whole inside the label.
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        if (longFitsAlike)
            QCOMPARE(label->font().pointSizeF(), shortSize);
        else
            QVERIFY(label->font().pointSizeF() < shortSize);
        f.window->ShowDuration(label, QStringLiteral("3600"));
        // Showing a short value again returns to the same size: the shrink is not kept.
        QCOMPARE(label->font().pointSizeF(), shortSize);
        // NoAntialias is what keeps the white and green digits free of grey edges.
        QVERIFY(label->font().styleStrategy() & QFont::NoAntialias);
    }
    QCOMPARE(f.window->lblTempsTotal->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(f.window->lblTempsRestant->palette().color(QPalette::WindowText), QColor(0, 255, 0));
}

// The buttons' lower border reaches into the black band: the buttons are on top
// there, and the used time still gets the pointer beside them.
void TestCounterWindow::buttonsOverTheBand()
{
    CounterFixture f;
    QVERIFY(f.start());
    frmChronelle* w = f.window.get();
    // The bottom pixel row of button 0 lies at or below the top of the used-time label, so the two
    // overlap.
    QVERIFY(w->Bouton[0]->mapTo(w, QPoint(0, w->Bouton[0]->height() - 1)).y() >=
            w->lblTempsConnexion->y());
    for (QPushButton* button : w->Bouton) {
        const QPoint bottom = button->mapTo(w, QPoint(button->width() / 2, button->height() - 1));
        // Halfway across its bottom row, each button must be the widget found, which proves it is
        // stacked above the band.
        QCOMPARE(w->childAt(bottom), button);
    }
    const int bottomRow = w->Bouton[0]->mapTo(w, QPoint(0, w->Bouton[0]->height() - 1)).y();
    // On that same row, at x = 1 left of the buttons, the used-time label still receives the
    // pointer.
    QCOMPARE(w->childAt(QPoint(1, bottomRow)), w->lblTempsConnexion);
}

void TestCounterWindow::tooltips()
{
    CounterFixture f;
    // Total 3600 s, used 3700 s and remaining 100 s: the allowance is exceeded by 100 s.
    f.setRecord(QStringLiteral("Démo Un"), QStringLiteral("3600"), QStringLiteral("3700"),
                QStringLiteral("100"));
    QVERIFY(f.start());
    frmChronelle* w = f.window.get();
    const QColor red(255, 0, 0);
    // The remaining time turns red once the used time is over the total.
    QCOMPARE(w->lblTempsRestant->palette().color(QPalette::WindowText), red);
    for (QWidget* control :
         {static_cast<QWidget*>(w->lblTempsConnexion), static_cast<QWidget*>(w->lblTempsTotal),
          static_cast<QWidget*>(w->lblTempsRestant), static_cast<QWidget*>(w->Bouton[0]),
          static_cast<QWidget*>(w->cmdFAI)}) {
        // A mouse move sent to each control is what makes the window rebuild its tooltip.
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &move);
    }
    // 3700 s = 1 h 1 min 40 s. The overrun of 100 s shows as 000:01:40 after "dépassé de".
    QCOMPARE(w->lblTempsConnexion->toolTip(), QStringLiteral("Temps de connexion: 001:01:40"));
    QCOMPARE(w->lblTempsTotal->toolTip(), QStringLiteral("Temps total de connexion: 001:00:00"));
    QCOMPARE(w->lblTempsRestant->toolTip(),
             QStringLiteral("Temps restant de la connexion: dépassé de 000:01:40"));
    QCOMPARE(w->Bouton[0]->toolTip(), QStringLiteral("Connexion à Internet: Démo Un"));
    QCOMPARE(w->cmdFAI->toolTip(),
             QStringLiteral("Informations sur la connexion sélectionnée: Démo Un"));

    // Within the allowance: green, no "dépassé de".
    f.setRecord(QStringLiteral("Démo Deux"), QStringLiteral("3600"), QStringLiteral("600"),
                QStringLiteral("3000"));
    w->cboFAI->setCurrentIndex(1);
    QCOMPARE(w->lblTempsRestant->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    // The tooltip is rebuilt directly here, without a mouse move event.
    w->updateTooltip(w->lblTempsRestant);
    QCOMPARE(w->lblTempsRestant->toolTip(),
             QStringLiteral("Temps restant de la connexion: 000:50:00"));
}

// What a tooltip shows once rendered, as a user reads it.
static QString renderedTooltip(const QString& tooltip)
{
    // Text that Qt would not treat as rich is shown verbatim, so it is returned unchanged.
    if (!Qt::mightBeRichText(tooltip))
        return tooltip;
    QTextDocument document;
    // Rich text is rendered through a QTextDocument, the way the tooltip would draw it, and Qt's
    // line separators become newlines so the result compares as plain text.
    document.setHtml(tooltip);
    return document.toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n'));
}

// A connection named with markup shows its name as typed in the tooltips: no
// bold, no link, no local image.
void TestCounterWindow::namesInTooltipsShownAsTyped()
{
    CounterFixture f;
    // A connection name made of HTML markup, an image reference and a bare ampersand.
    const QString name = QStringLiteral("<b>Gras</b> <img src=\"file:///etc/hostname\"> & co");
    f.dialup.addEntry(name, QStringLiteral("jean"), QStringLiteral("secret"));
    QVERIFY(f.start());
    frmChronelle* w = f.window.get();
    // The entry is found by its exact text, which shows the combo box keeps the name unaltered.
    w->cboFAI->setCurrentIndex(w->cboFAI->findText(name));
    QCOMPARE(w->cboFAI->currentText(), name);
    w->updateTooltip(w->Bouton[0]);
    w->updateTooltip(w->cmdFAI);
    // The rendered tooltip must equal the raw name, so its markup has to reach the user as literal
    // text, escaped or shown as plain.
    QCOMPARE(renderedTooltip(w->Bouton[0]->toolTip()),
             QStringLiteral("Connexion à Internet: ") + name);
    QCOMPARE(renderedTooltip(w->cmdFAI->toolTip()),
             QStringLiteral("Informations sur la connexion sélectionnée: ") + name);
    // The raw tooltip itself must not carry an image tag that the tooltip could load.
    QVERIFY(!w->cmdFAI->toolTip().contains(QStringLiteral("<img")));
}

void TestCounterWindow::minimisedCaption()
{
    CounterFixture f;
    QVERIFY(f.start());
    // Button 0 dials the selected connection, which puts the connected caption in place.
    f.window->Bouton_Click(0);
    QVERIFY(f.connectedCaption());
    // 754 ticks are 754 s = 12 min 34 s, which shows as 000:12:34 in the minimised title.
    f.tick(754);
    f.window->showMinimized();
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Chronelle [000:12:34]"));
    f.tick(); // the tick does not refresh it
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Chronelle [000:12:34]"));
    // Restoring the window puts back the plain title.
    f.window->showNormal();
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Chronelle"));
    // A second click on button 0 hangs up, so minimising then keeps the plain title.
    f.window->Bouton_Click(0);
    f.window->showMinimized();
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Chronelle"));
}

void TestCounterWindow::closeQuestions()
{
    CounterFixture f;
    QVERIFY(f.start());
    // With no answer queued the question is answered No, so the window stays and nothing ends.
    f.window->close(); // No
    QCOMPARE(f.messages.lastText(),
             QStringLiteral("Êtes-vous sûr(e) de vouloir quitter le programme "
                            "Chronelle ?"));
    QCOMPARE(f.ended, 0);
    QVERIFY(f.window->isVisible());

    f.window->Bouton_Click(0);
    f.tick(30);
    // While connected the question names the connection, and refusing keeps the line and its
    // caption.
    f.window->close(); // No while connected: everything goes on
    QCOMPARE(f.messages.lastText(),
             QStringLiteral("Une connexion est en cours (Démo Un).\r\n"
                            "Désirez-vous quand même quitter le programme ?"));
    QVERIFY(f.connectedCaption());
    f.messages.answer(MsgAnswer::Yes);
    // A Yes ends the program once, hangs up, clears the caption and saves the 30 s used.
    f.window->close();
    QCOMPARE(f.ended, 1);
    QVERIFY(!f.connectedCaption());
    QCOMPARE(f.record(QStringLiteral("Démo Un"), QStringLiteral("temps connecte")),
             QStringLiteral("30"));
    QVERIFY(f.dialup.calls.contains(QStringLiteral("hangup")));
}

// The service tells of connections added or removed: the list follows, and the
// selected connection stays selected while it exists.
void TestCounterWindow::connectionsAddedOrRemoved()
{
    CounterFixture f;
    QVERIFY(f.start());
    // The second entry is selected so that its index changes once an entry is put before it.
    f.window->cboFAI->setCurrentIndex(1);
    QCOMPARE(f.session->selectedName(), QStringLiteral("Démo Deux"));
    f.dialup.entryNames.prepend(QStringLiteral("Démo Trois"));
    emit f.dialup.entriesChanged();
    QCOMPARE(f.window->cboFAI->count(), 3);
    QCOMPARE(f.window->cboFAI->itemText(0), QStringLiteral("Démo Trois"));
    // The selection follows the name, not the index: Démo Deux moves from index 1 to 2 and stays
    // current.
    QCOMPARE(f.window->cboFAI->currentText(), QStringLiteral("Démo Deux"));
    QCOMPARE(f.session->selectedName(), QStringLiteral("Démo Deux"));
    QCOMPARE(f.record(QStringLiteral("Démo Trois"), QStringLiteral("temps total")),
             QStringLiteral("0")); // its record made, as at start

    // The selected one removed: the first is selected.
    f.dialup.entryNames.removeAll(QStringLiteral("Démo Deux"));
    emit f.dialup.entriesChanged();
    QCOMPARE(f.window->cboFAI->count(), 2);
    QCOMPARE(f.window->cboFAI->currentText(), QStringLiteral("Démo Trois"));
    QCOMPARE(f.session->selectedName(), QStringLiteral("Démo Trois"));

    // While a line is up the list waits for its end.
    f.window->cboFAI->setCurrentIndex(1);
    f.window->Bouton_Click(0);
    QVERIFY(f.session->isConnected());
    f.dialup.entryNames.append(QStringLiteral("Démo Quatre"));
    emit f.dialup.entriesChanged();
    // The added entry is held back while the line is up, so the count stays at 2.
    QCOMPARE(f.window->cboFAI->count(), 2);
    f.window->Bouton_Click(0);
    QVERIFY(!f.session->isConnected());
    // QTRY_COMPARE lets the event loop run until the deferred refresh lands after the hang-up. The
    // list then has three entries and Démo Un is still selected.
    QTRY_COMPARE(f.window->cboFAI->count(), 3);
    QCOMPARE(f.window->cboFAI->currentText(), QStringLiteral("Démo Un"));
}

// Alt+O, Space or a click: the menu opens under its button, never at the pointer.
void TestCounterWindow::menusUnderTheirButtons()
{
    CounterFixture f;
    QVERIFY(f.start());
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // The pointer is moved far from the buttons, so a menu placed at the pointer would fail the
    // position check.
    QCursor::setPos(5, 5);
    for (int index : {1, 2}) {
        // Button 1 opens the options menu and button 2 the help menu.
        QMenu* menu = index == 1 ? f.window->mnuOption : f.window->mnuAide;
        QPushButton* button = f.window->Bouton[index];
        f.window->Bouton_Click(index);
        // QTRY_VERIFY lets the event loop run until the menu has been shown.
        QTRY_VERIFY(menu->isVisible());
        // The menu's top-left must sit at the button's bottom-left corner, in screen coordinates.
        QCOMPARE(menu->pos(), button->mapToGlobal(QPoint(0, button->height())));
        menu->close();
    }
}

// QTEST_MAIN creates the application object and runs every private slot, each paired with its data
// table.
QTEST_MAIN(TestCounterWindow)
#include "test_counterwindow.moc"
