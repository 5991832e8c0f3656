/*
 * Checks the about dialog frmApropos, with each test building a fresh WindowFixture and a dialog
 * from f.services. The fixture's settings, message and shell services record every message shown,
 * page opened and program started, so the tests read the dialog's effects from f.messages and
 * f.shell. Data-driven tests pair a _data slot, which adds named rows, with the slot of the same
 * name, which QFETCHes one row per run.
 */
#include "about/frmapropos.h"
#include "ui/appearance.h"
#include "ui/shellutils.h"
#include "windowfixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

class TestFrmApropos : public QObject
{
    Q_OBJECT
  private slots:
    void loadShowsProductAndMaker();
    void descriptionIsElevenLines();
    void daysOfUse_data();
    void daysOfUse();
    void daysOfUseInWindow();
    void firstUseDateMessage();
    void keysClose_data();
    void keysClose();
    void helpKeyKeepsItOpen();
    void feedbackFormOpens_data();
    void feedbackFormOpens();
    void feedbackFormWithoutOpener();
    void licence();
    void links_data();
    void links();
    void linkHoverUnderlines();
    void systemInformation_data();
    void systemInformation();
    void everyControlHasAnAccessibleName();
};

void TestFrmApropos::loadShowsProductAndMaker()
{
    WindowFixture f;
    // The dialog is not shown in this test, so only what the constructor sets up is checked.
    frmApropos about(f.services);
    QCOMPARE(about.windowTitle(), QStringLiteral("A propos de..."));
    QCOMPARE(about.lblTitle->text(), QStringLiteral("Chronelle"));
    QCOMPARE(about.lblVersion->text(), QStringLiteral("Version 1.0.0"));
    QCOMPARE(about.Label1->text(), QStringLiteral("Trevalde"));
    QCOMPARE(about.lblUrl[0]->text(), QStringLiteral("https://www.trevalde.fr/chronelle/"));
    QCOMPARE(about.lblUrl[1]->text(), QStringLiteral("chronelle@trevalde.fr"));
    QCOMPARE(about.cmdSysInfo->text(), QStringLiteral("&Infos système..."));
    QCOMPARE(about.cmdOK->toolTip(), QStringLiteral("Fermer la fenêtre"));
    // Enter reaches cmdOK as the default button, and the dialog is both modal and kept above other
    // windows.
    QVERIFY(about.cmdOK->isDefault());
    QVERIFY(about.isModal());
    QVERIFY(about.windowFlags() & Qt::WindowStaysOnTopHint);
    // Centred with its title bar.
    const QSize outer = outerFrame(&about).size();
    QVERIFY(outer.height() > about.height());
    // The expected top-left centres the framed size on an 800 by 600 screen, so a 400 by 300 frame
    // would sit at (200, 150). For a top-level widget, pos() is where its frame starts, which is
    // why the frame size and not the client size is used.
    QCOMPARE(about.pos(), QPoint((800 - outer.width()) / 2, (600 - outer.height()) / 2));
    // The second button of the cmdLicence array is found by its object name, cmdLicence_1.
    QCOMPARE(about.findChild<QPushButton*>(QStringLiteral("cmdLicence_1"))->toolTip(),
             QStringLiteral("Enregistrement"));
    // Building the dialog must not raise any message box.
    QVERIFY(f.messages.shown.isEmpty());
}

void TestFrmApropos::descriptionIsElevenLines()
{
    WindowFixture f;
    frmApropos about(f.services);
    // The text uses CRLF breaks and ends with one, so splitting yields one empty piece after the
    // eleven lines.
    const QStringList lines = kAproposInformations.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 12); // eleven lines, each ending with a line break
    QCOMPARE(lines.last(), QString());
    QCOMPARE(lines[0], QStringLiteral("Ce programme permet de savoir à la seconde près, "));
    QCOMPARE(lines[4], QStringLiteral(" "));
    QCOMPARE(lines[6], QStringLiteral("Ce programme  est gratuit et destiné à un usage "));
    QCOMPARE(lines[10], QStringLiteral("sur la touche F1 de votre clavier."));
    // QString::replace works in place, hence the copy. The widget holds the same text with plain
    // LF breaks.
    QString shown = kAproposInformations;
    QCOMPARE(about.txtInformations->toPlainText(),
             shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QVERIFY(about.txtInformations->isReadOnly());
    // All eleven lines show without scrolling, the F1 hint included, and every
    // control stays inside the window.
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // A maximum of 0 means the whole text fits in the visible area.
    QCOMPARE(about.txtInformations->verticalScrollBar()->maximum(), 0);
    // Only direct children are checked, since their geometry is in the dialog's coordinates, the
    // same as rect(). The object name labels any failure.
    for (QWidget* child : about.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(about.rect().contains(child->geometry()), qPrintable(child->objectName()));
}

void TestFrmApropos::daysOfUse_data()
{
    // Expected counts: the same day and the next day both read 1, and after that the plain
    // difference is used, so a difference of 0 is raised to 1. The word jour stays singular up to
    // 1, negatives included, as the clock-set-back row shows with -3.
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("text");
    const QDate first(2026, 4, 20);
    const QString prefix = QStringLiteral("Vous utilisez ce programme depuis ");
    QTest::newRow("first day") << first << first << prefix + "1 jour";
    QTest::newRow("day after") << first << first.addDays(1) << prefix + "1 jour";
    QTest::newRow("two days") << first << first.addDays(2) << prefix + "2 jours";
    QTest::newRow("ten days") << first << first.addDays(10) << prefix + "10 jours";
    // From this first date, addYears(1) spans 365 days, with no leap day in between.
    QTest::newRow("a year") << first << first.addYears(1) << prefix + "365 jours";
    QTest::newRow("clock set back") << first << first.addDays(-3) << prefix + "-3 jour";
}

// daysOfUseText is a free function of both dates, so the count is tested without a dialog or the
// fixture's clock.
void TestFrmApropos::daysOfUse()
{
    QFETCH(QDate, first);
    QFETCH(QDate, today);
    QFETCH(QString, text);
    QCOMPARE(daysOfUseText(first, today), text);
}

void TestFrmApropos::daysOfUseInWindow()
{
    WindowFixture f;
    // The stored first date is day/month/year text. The expected ten days puts the fixture's today
    // ten days after it.
    f.settings.values[QStringLiteral("date de debut")] = QStringLiteral("10/04/2026");
    frmApropos ten(f.services);
    QCOMPARE(ten.lblJours->text(), QStringLiteral("Vous utilisez ce programme depuis 10 jours"));
    // An unreadable first date counts from today.
    f.settings.values[QStringLiteral("date de debut")] = QStringLiteral("n/a");
    frmApropos unreadable(f.services);
    QCOMPARE(unreadable.lblJours->text(),
             QStringLiteral("Vous utilisez ce programme depuis 1 jour"));
}

void TestFrmApropos::firstUseDateMessage()
{
    WindowFixture f;
    f.settings.values[QStringLiteral("date de debut")] = QStringLiteral("05/12/2026");
    // In the interface's language, whatever the process's locale.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    frmApropos about(f.services);
    // Clicking the days label shows the first-use date in a message box.
    QTest::mouseClick(about.lblJours, Qt::LeftButton);
    // The locale is restored before the checks, so a failing QCOMPARE, which returns at once,
    // cannot leave the German locale in place for later tests.
    QLocale::setDefault(saved);
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown[0].title, QStringLiteral("Chronelle"));
    QCOMPARE(f.messages.shown[0].text,
             QStringLiteral("Vous utilisez ce programme depuis le samedi 5 décembre 2026"));
    QCOMPARE(f.messages.shown[0].icon, MsgIcon::Information);
    QCOMPARE(f.messages.shown[0].buttons, MsgButtons::Ok);
}

void TestFrmApropos::keysClose_data()
{
    // Modifiers are stored as int and cast back with Qt::KeyboardModifiers in keysClose.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    // Most keys close the dialog as accepted, F2 and F5 included. Only Tab, a lone Shift and Alt
    // with a letter leave it open.
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << true;
    // The keypad Enter arrives as Key_Enter with KeypadModifier, as a real keypad sends it.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("letter") << int(Qt::Key_A) << 0 << true;
    QTest::newRow("arrow") << int(Qt::Key_Down) << 0 << true;
    QTest::newRow("space") << int(Qt::Key_Space) << 0 << true;
    QTest::newRow("F2") << int(Qt::Key_F2) << 0 << true;
    QTest::newRow("F5") << int(Qt::Key_F5) << 0 << true;
    QTest::newRow("Tab moves on") << int(Qt::Key_Tab) << 0 << false;
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << false;
    QTest::newRow("Alt with a letter") << int(Qt::Key_Z) << int(Qt::AltModifier) << false;
}

void TestFrmApropos::keysClose()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    WindowFixture f;
    frmApropos about(f.services);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // The window sees the key whichever control has the focus.
    for (QWidget* target :
         {static_cast<QWidget*>(about.txtInformations), static_cast<QWidget*>(about.cmdSysInfo)}) {
        // Each pass re-shows the dialog and resets the result to Rejected. An Accepted result can
        // then only come from the key, and the second target starts from the same state as the
        // first.
        about.show();
        about.setResult(QDialog::Rejected);
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(!about.isVisible(), closes);
        QCOMPARE(about.result() == QDialog::Accepted, closes);
    }
    // Closing keys neither open a page nor show a message.
    QVERIFY(f.shell.opened.isEmpty());
    QVERIFY(f.messages.shown.isEmpty());
}

void TestFrmApropos::helpKeyKeepsItOpen()
{
    WindowFixture f;
    // addResource puts apropos.htm in the fixture's share folder. F1 opens that path through the
    // shell while the dialog stays up.
    f.addResource(QStringLiteral("apropos.htm"));
    frmApropos about(f.services);
    about.show();
    QTest::keyClick(about.txtInformations, Qt::Key_F1);
    QVERIFY(about.isVisible());
    QCOMPARE(f.shell.opened, QStringList{f.share() + QStringLiteral("apropos.htm")});
}

void TestFrmApropos::feedbackFormOpens_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("F3") << true;
    QTest::newRow("cmdLicence(1)") << false;
}

void TestFrmApropos::feedbackFormOpens()
{
    QFETCH(bool, byKey);
    WindowFixture f;
    frmApropos about(f.services);
    about.show();
    QList<QWidget*> parents;
    // The opener records each parent it is given. The form must be opened exactly once, with the
    // about dialog as its parent.
    about.setFeedbackOpener([&](QWidget* parent) { parents << parent; });
    if (byKey)
        QVERIFY(about.Form_KeyDown(Qt::Key_F3, Qt::NoModifier));
    else
        about.cmdLicence[1]->click();
    QCOMPARE(parents, QList<QWidget*>{&about});
    QVERIFY(about.isVisible());
}

// Without an opener (a box that has nothing to open) both are refused quietly.
void TestFrmApropos::feedbackFormWithoutOpener()
{
    WindowFixture f;
    frmApropos about(f.services);
    about.show();
    // modalOpenedBy runs both triggers and returns which modal window they opened, if any. An
    // empty result means neither opened one.
    const QString opened = modalOpenedBy([&] {
        about.Form_KeyDown(Qt::Key_F3, Qt::NoModifier);
        about.cmdLicence[1]->click();
    });
    QCOMPARE(opened, QString());
    QVERIFY(about.isVisible());
    QVERIFY(f.messages.shown.isEmpty());
}

void TestFrmApropos::licence()
{
    WindowFixture f;
    // The first licence button opens licence.htm from the share folder.
    f.addResource(QStringLiteral("licence.htm"));
    frmApropos about(f.services);
    about.cmdLicence[0]->click();
    QCOMPARE(f.shell.opened, QStringList{f.share() + QStringLiteral("licence.htm")});
    // Without the page the shared help routine tells so.
    QFile::remove(f.share() + QStringLiteral("licence.htm"));
    about.cmdLicence[0]->click();
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.messages.lastText().contains(QStringLiteral("licence.htm")));
}

void TestFrmApropos::links_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<ShellResult>("answer");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("message");
    // The site label opens its own text, and the mail label opens its address with a mailto:
    // prefix. An empty message column means no box was shown, since lastText() is compared with an
    // empty string.
    QTest::newRow("site") << 0 << ShellResult::Ok << "https://www.trevalde.fr/chronelle/"
                          << "";
    QTest::newRow("mail") << 1 << ShellResult::Ok << "mailto:chronelle@trevalde.fr"
                          << "";
    // When the shell answers NoAssociation, the dialog explains that nothing can send the mail.
    QTest::newRow("no mail program")
        << 1 << ShellResult::NoAssociation << "mailto:chronelle@trevalde.fr"
        << "Aucune application ne permet d'envoyer un e-mail à l'adresse selectionnée.";
}

void TestFrmApropos::links()
{
    QFETCH(int, index);
    QFETCH(ShellResult, answer);
    QFETCH(QString, opened);
    QFETCH(QString, message);
    WindowFixture f;
    // openResult sets what the fake shell answers to every open request.
    f.shell.openResult = answer;
    frmApropos about(f.services);
    QTest::mouseClick(about.lblUrl[index], Qt::LeftButton);
    QCOMPARE(f.shell.opened, QStringList{opened});
    QCOMPARE(f.messages.lastText(), message);
    if (!message.isEmpty()) {
        QCOMPARE(f.messages.shown[0].title, QStringLiteral("Chronelle"));
        QCOMPARE(f.messages.shown[0].icon, MsgIcon::Information);
    }
}

void TestFrmApropos::linkHoverUnderlines()
{
    WindowFixture f;
    frmApropos about(f.services);
    about.show();
    QTest::mouseMove(about.lblUrl[1]);
    // Hover changes arrive through events, so QTRY_VERIFY polls until the font follows the mouse.
    QTRY_VERIFY(about.lblUrl[1]->font().underline());
    QVERIFY(!about.lblUrl[0]->font().underline());
    QTest::mouseMove(about.txtInformations->viewport());
    QTRY_VERIFY(!about.lblUrl[1]->font().underline());
    QTest::mouseMove(about.lblUrl[0]);
    QTRY_VERIFY(about.lblUrl[0]->font().underline());
    // A point near the bottom-left corner, away from both labels, clears the underline.
    QTest::mouseMove(&about, QPoint(2, about.height() - 2));
    QTRY_VERIFY(!about.lblUrl[0]->font().underline());
}

void TestFrmApropos::systemInformation_data()
{
    // Each installed name is mapped to a path under /usr/bin in the fake shell, and starts is what
    // a start request returns.
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("started");
    QTest::newRow("none") << QStringList() << true << "";
    QTest::newRow("kinfocenter") << QStringList{"kinfocenter"} << true << "/usr/bin/kinfocenter";
    // With two tools installed, the one started is the second one listed. The choice therefore
    // follows the dialog's own order of preference, not the order of this list.
    QTest::newRow("first in order")
        << QStringList{"gnome-system-monitor", "hardinfo"} << true << "/usr/bin/hardinfo";
    // A tool that is found but fails to start gets the same message as no tool at all.
    QTest::newRow("fails to start") << QStringList{"hardinfo"} << false << "";
}

void TestFrmApropos::systemInformation()
{
    QFETCH(QStringList, installed);
    QFETCH(bool, starts);
    QFETCH(QString, started);
    WindowFixture f;
    for (const QString& name : installed)
        f.shell.installed[name] = QStringLiteral("/usr/bin/") + name;
    f.shell.startResult = starts;
    frmApropos about(f.services);
    about.cmdSysInfo->click();
    if (started.isEmpty()) {
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(f.messages.shown[0].title, QStringLiteral("Chronelle"));
        QCOMPARE(f.messages.shown[0].text,
                 QStringLiteral("Les informations système ne sont pas disponibles actuellement"));
        QCOMPARE(f.messages.shown[0].icon, MsgIcon::Information);
    } else {
        QVERIFY(f.messages.shown.isEmpty());
        // shell.started records each start as a list, and the last one must hold only the tool's
        // path, with no arguments.
        QCOMPARE(f.shell.started.last(), QStringList{started});
    }
}

void TestFrmApropos::everyControlHasAnAccessibleName()
{
    WindowFixture f;
    frmApropos about(f.services);
    // All descendants are walked, skipping unnamed widgets, widgets named Line1_ and Qt's own qt_
    // children.
    for (QWidget* w : about.findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("Line1_")) ||
            w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }
}

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(TestFrmApropos)
#include "test_frmapropos.moc"
