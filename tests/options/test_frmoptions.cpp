/*
 * Drives the options dialog, frmOptions, through OptionsFixture's fakes and checks what it shows,
 * what it writes and what it reports. Each slot builds a fresh fixture and opens the dialog on it.
 * It then acts on the controls by clicks, keys or direct setters. Results are read back from
 * several places: the connection records through the fixture, the fake settings' values, write
 * order and batch count, the fake message box's shown list, and the fixture's list of
 * connectionSaved names. cmdValider[0] saves the shown connection's record. cmdValider[1] and
 * cmdValider[2] each write the parameters and the tracking values together, in one batch.
 */
#include "core/plan.h"
#include "core/volume.h"
#include "optionsfixture.h"

#include "core/autostart.h"
#include "core/language.h"
#include "core/settings.h"
#include "ui/appearance.h"
#include "ui/shellutils.h"

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTranslator>
#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

// Registers OptionsValues as a metatype so a test column can hold it and QFETCH can read it back;
// QCOMPARE on two of them also relies on the type's equality operator.
Q_DECLARE_METATYPE(chronelle::OptionsValues)

namespace
{
// Message texts join their lines with CR LF, so splitting on it gives the lines in order; index 8
// of a save summary is its ninth line, the remaining-time one.
QStringList messageLines(const FakeMessageBox& messages, int index)
{
    return messages.shown.at(index).text.split(QStringLiteral("\r\n"));
}
} // namespace

// The test's data folder is a temporary one, for which no autostart entry is
// written: for the time of a save, the program runs on a lasting folder.
struct LastingDataFolder {
    // Both variables are captured as members before the constructor body runs, so the destructor
    // can put them back.
    const QByteArray folder = qgetenv("CHRONELLE_HOME");
    const QByteArray share = qgetenv("CHRONELLE_SHARE");
    LastingDataFolder()
    {
        // The save then sees only the lasting CHRONELLE_HOME, which autostartEntry finds in the
        // entry's Exec line.
        qunsetenv("CHRONELLE_SHARE");
        qputenv("CHRONELLE_HOME", "/srv/chronelle");
    }
    // Runs when the enclosing block ends, right after the save click, so later checks see the
    // temporary home again; CHRONELLE_SHARE is restored only if it held something, and an empty
    // one stays unset.
    ~LastingDataFolder()
    {
        qputenv("CHRONELLE_HOME", folder);
        if (!share.isEmpty())
            qputenv("CHRONELLE_SHARE", share);
    }
};

// QTest runs these private slots in the order declared; a slot ending in _data supplies the rows
// for the slot of the same name without the suffix.
class TestFrmOptions : public QObject
{
    Q_OBJECT
  private slots:
    void planSavedAtOnce();
    void planCancelledChangesNothing();
    void plansParameters();
    void languageSaved_data();
    void languageSaved();
    void window();
    void languages_data();
    void languages();
    void pageSelector();
    void credentialsNote();
    void everyControlIsNamed();
    void loadConnection_data();
    void loadConnection();
    void startsOnCounterConnection();
    void unreadableCredentials();
    void emptyPhonebook();
    void timeListsFollowOptions_data();
    void timeListsFollowOptions();
    void checks_data();
    void checks();
    void confirmation_data();
    void confirmation();
    void storedValues_data();
    void storedValues();
    void summaryAfterSave();
    void resetDates_data();
    void resetDates();
    void counterSwitchesToSaved();
    void opensOnCounterConnectionByName();
    void failedRecordWrite();
    void loadParameters_data();
    void loadParameters();
    void saveParameters_data();
    void saveParameters();
    void autostartEntry();
    void failedParameterWrites_data();
    void failedParameterWrites();
    void journalBox();
    void helpKeys();
    void loadTracking_data();
    void loadTracking();
    void saveTracking();
    void typedValues_data();
    void typedValues();
    void escapeCloses();
    void aboutAndFeedbackKeys();
    void connectionProperties();
    void startPageTrimmedOnLeaving();
};

// Every caption fits its control whole, on as many lines as it has.
static void captionsFit(const frmOptions& d)
{
    // Walks every button of the dialog on all pages, hidden or not; buttons without text, such as
    // icon-only ones, are skipped.
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) {
        if (b->text().isEmpty())
            continue;
        // Fixed room beside the text: 8 pixels for push buttons, 22 for any other button, such as
        // check boxes and radio buttons.
        const int indicator = qobject_cast<QPushButton*>(b) ? 8 : 22;
        // The '&' access-key markers are not drawn, so they are removed before measuring; a
        // caption split with newlines is measured line by line.
        const QStringList lines = b->text().remove(QLatin1Char('&')).split(QLatin1Char('\n'));
        for (const QString& line : lines)
            QVERIFY2(b->fontMetrics().horizontalAdvance(line) + indicator <= b->width(),
                     qPrintable(b->objectName()));
        // The stacked lines must fit the height: two lines at a font height of 15 need at least 30
        // pixels.
        QVERIFY2(lines.size() * b->fontMetrics().height() <= b->height(),
                 qPrintable(b->objectName()));
    }
}

// Checks the dialog's fixed form: title, size, staying on top, list lengths, captions and how
// controls stack on each page without covering one another.
void TestFrmOptions::window()
{
    OptionsFixture f;
    frmOptions& d = f.open();
    QCOMPARE(d.windowTitle(), QStringLiteral("Options de Chronelle"));
    QCOMPARE(d.size(), QSize(px(5970 - 120), px(5460 - 405)));
    QVERIFY(d.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(d.cboFAI->count(), 2);
    // The hour list holds 1000 items, up to 999, and the minute list 60; loadConnection relies on
    // these bounds when a stored total is past them.
    QCOMPARE(d.cboTemps[0]->count(), 1000);
    QCOMPARE(d.cboTemps[0]->itemText(999), QStringLiteral("999"));
    QCOMPARE(d.cboTemps[1]->count(), 60);
    // 31 reset days, where index 0 is day 1; resetDates sets index day - 1.
    QCOMPARE(d.cboRAZ->count(), 31);
    QCOMPARE(d.cboAvertissement->count(), 16);
    QCOMPARE(d.cboAffichage->count(), 6);
    // Captions keep their '&' access-key markers in the text.
    QCOMPARE(d.Bouton[0]->text(), QStringLiteral("&Aide"));
    QCOMPARE(d.Bouton[1]->text(), QStringLiteral("&Quitter"));
    QCOMPARE(d.cmdValider[0]->toolTip(), QStringLiteral("Enregistrer le temps de connexion total"));
    QCOMPARE(d.txtPasse->echoMode(), QLineEdit::Password);
    // The program's password character.
    QCOMPARE(
        d.txtPasse->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, d.txtPasse),
        int('*'));
    captionsFit(d);
    // QVERIFY inside captionsFit returns only from that helper, so its failure is checked here to
    // stop the layout checks that follow.
    if (QTest::currentTestFailed())
        return;
    // The page selector's captions and the check boxes are in the dialog's font,
    // as their neighbours; a check box that needed two lines pushed the next
    // control down rather than covering it.
    const qreal size = d.font().pointSizeF();
    // The three selector captions and the three parameter check boxes must keep the dialog's point
    // size.
    for (QAbstractButton* b :
         std::initializer_list<QAbstractButton*>{d.lblOptions[0], d.lblOptions[1], d.lblOptions[2],
                                                 d.chkAvertissement, d.chkDemarrage, d.chkJournal})
        QCOMPARE(b->font().pointSizeF(), size);
    // bottom() is the last pixel row, y + height - 1, so a box at 100 with height 20 ends at 119
    // and the next control may start at 120 but not higher.
    QVERIFY(d.chkAvertissement->geometry().bottom() < d.cboAvertissement->y());
    QVERIFY(d.chkDemarrage->geometry().bottom() < d.chkJournal->y());
    QVERIFY(d.chkJournal->geometry().bottom() < d.cmdValider[1]->y());
    // The tracking page alike: each box, then its note, nothing over the next.
    QList<QWidget*> column;
    // For each tracking box, its notes are the word-wrapped labels on the tracking page that start
    // below the box and within its height plus px(400); the column becomes box, note, box, note
    // and so on.
    for (QCheckBox* box :
         {d.chkSuiviAutomatique, d.chkNotifications, d.chkRaccrocher, d.chkZoneNotification}) {
        QCOMPARE(box->font().pointSizeF(), size);
        column << box;
        for (QLabel* label : d.Cadre[2]->findChildren<QLabel*>()) {
            if (label->wordWrap() && label->y() > box->y() &&
                label->y() - box->y() < box->height() + px(400))
                column << label;
        }
    }
    column << d.cmdValider[2];
    // Four boxes, one note each, and the page's save button make 9; a note caught by two boxes, or
    // a box without one, changes the count.
    QCOMPARE(column.size(), 9);
    // Each entry must end above where the next begins, in the column's order.
    for (int i = 1; i < column.size(); ++i)
        QVERIFY2(column[i - 1]->geometry().bottom() < column[i]->y(),
                 qPrintable(column[i]->objectName()));
    // The connection page's labels keep the dialog's font and a gap before
    // their fields.
    for (QWidget* field : std::initializer_list<QWidget*>{d.cboFAI, d.txtUtilisateur, d.txtPasse}) {
        // The accessible Label relation must tie each field to exactly one QLabel, and that
        // label's text must end at least 4 pixels before the field starts.
        const auto labels =
            QAccessible::queryAccessibleInterface(field)->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        auto* label = qobject_cast<QLabel*>(labels.first().first->object());
        QVERIFY(label);
        QCOMPARE(label->font().pointSizeF(), size);
        QVERIFY2(label->x() + label->fontMetrics().horizontalAdvance(label->text()) + 4 <=
                     field->x(),
                 qPrintable(label->text()));
    }
    // The name may come from accessibleName or, when that is empty, from the visible text; either
    // way it must be the full sentence.
    QCOMPARE(d.chkAvertissement->accessibleName().isEmpty() ? d.chkAvertissement->text()
                                                            : d.chkAvertissement->accessibleName(),
             QStringLiteral("Avertir que le temps de connexion va être dépassé"));
    // Single-line labels must show their whole text within their width; wrapped notes on the
    // tracking page must be as tall as their text needs at their width.
    for (QLabel* label : d.findChildren<QLabel*>()) {
        if (!label->wordWrap())
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->text()));
        else if (label->parentWidget() == d.Cadre[2]) // every line of a note shows
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                     qPrintable(label->text()));
    }
}

// The user name and password typed here are not stored: a note under them and
// their tooltips say where the stored ones change.
void TestFrmOptions::credentialsNote()
{
    // The typed user name and password are not stored, so a note under them and their tooltips
    // must say where the stored ones are changed.
    OptionsFixture f;
    frmOptions& d = f.open();
    // isHidden rather than isVisible: the dialog is never shown here, so isVisible would be false
    // for every child.
    QVERIFY(!d.lblIdentifiants->isHidden());
    QVERIFY(d.lblIdentifiants->text().contains(QStringLiteral("propriétés de connexion")));
    // The note's top is not above the password field's bottom.
    QVERIFY(d.lblIdentifiants->geometry().top() >= d.txtPasse->geometry().bottom());
    for (QLineEdit* field : {d.txtUtilisateur, d.txtPasse}) {
        QVERIFY(field->toolTip().contains(QStringLiteral("se changent dans les propriétés")));
        QVERIFY(!field->isReadOnly()); // they still feed the checks
    }
}

void TestFrmOptions::pageSelector()
{
    OptionsFixture f;
    frmOptions& d = f.open();
    // Only the shown page is not hidden. Every page sits at the same spot right of the selector.
    // The shown page's caption is bold and yellow, and the others are plain white.
    const auto check = [&](int shown) {
        for (int k = 0; k < frmOptions::kPages; ++k) {
            QCOMPARE(d.Cadre[k]->isHidden(), k != shown);
            QCOMPARE(d.Cadre[k]->pos(), QPoint(px(1440), 0));
            QCOMPARE(d.lblOptions[k]->font().bold(), k == shown);
            QCOMPARE(d.lblOptions[k]->palette().color(QPalette::ButtonText),
                     k == shown ? QColor(255, 255, 0) : QColor(255, 255, 255));
        }
    };
    check(0);
    // Icon and caption clicks are mixed across all three pages; each must select its page,
    // whichever was shown before.
    d.imgOptions[1]->click();
    check(1);
    d.lblOptions[0]->click();
    check(0);
    d.lblOptions[1]->click();
    check(1);
    d.imgOptions[0]->click();
    check(0);
    d.lblOptions[2]->click();
    check(2);
    d.imgOptions[1]->click();
    check(1);
    d.imgOptions[2]->click();
    check(2);
    QCOMPARE(d.lblOptions[0]->text().simplified(), QStringLiteral("Connexions F.A.I"));
    QCOMPARE(d.lblOptions[2]->text(), QStringLiteral("Suivi"));
    QCOMPARE(d.lblOptions[2]->toolTip(), QStringLiteral("Options: suivi des connexions"));

    // One Tab stop, the chosen page's caption; the arrow keys change the page.
    const auto tabStops = [&] {
        // Counts the six selector buttons that take Tab focus; only the shown page's caption
        // should.
        int stops = 0;
        for (int k = 0; k < frmOptions::kPages; ++k)
            for (QPushButton* b : {d.imgOptions[k], d.lblOptions[k]})
                stops += (b->focusPolicy() & Qt::TabFocus) ? 1 : 0;
        return stops;
    };
    QCOMPARE(tabStops(), 1);
    QVERIFY(d.lblOptions[2]->focusPolicy() & Qt::TabFocus);
    // Up on the third page shows the second, and the Tab stop moves with it to the second caption.
    QTest::keyClick(d.lblOptions[2], Qt::Key_Up);
    check(1);
    QVERIFY(d.lblOptions[1]->focusPolicy() & Qt::TabFocus);
    QTest::keyClick(d.lblOptions[1], Qt::Key_Down);
    check(2);
    // Down on the last page does not wrap around to the first.
    QTest::keyClick(d.lblOptions[2], Qt::Key_Down); // the last stays
    check(2);
    QCOMPARE(tabStops(), 1);
    QVERIFY(!d.imgOptions[2]->icon().isNull());
    QCOMPARE(d.lblOptions[1]->toolTip(), QStringLiteral("Options: paramètres"));
    QCOMPARE(d.imgOptions[0]->toolTip(), QStringLiteral("Options: comptes"));
    QVERIFY(!d.imgOptions[0]->icon().isNull());
}

void TestFrmOptions::everyControlIsNamed()
{
    OptionsFixture f;
    frmOptions& d = f.open();
    // Unnamed widgets and Qt's internal children, whose object names start with qt_, are left out.
    for (QWidget* w : d.findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        // The panel and the three page frames are containers without a name of their own; they
        // still need an accessible interface, checked just above.
        if (w == d.panneau || w == d.Cadre[0] || w == d.Cadre[1] || w == d.Cadre[2])
            continue;
        // A drop-down list is named by its current text and labelled by its label.
        QVERIFY2(!a->text(QAccessible::Name).isEmpty() || !w->accessibleName().isEmpty(),
                 qPrintable(w->objectName()));
    }
    // The connection list takes its label's text, colon included, as its accessible name.
    QCOMPARE(d.cboFAI->accessibleName(), QStringLiteral("Nom de la connexion:"));
    const auto labels =
        QAccessible::queryAccessibleInterface(d.txtPageDemarrage)->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->text(QAccessible::Name), QStringLiteral("Page de démarrage:"));
}

void TestFrmOptions::loadConnection_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("reinit");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("defined");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("day");
    // With no record, the time is unlimited and every list sits at its first item.
    QTest::newRow("no record") << ""
                               << ""
                               << "" << false << "000"
                               << "00"
                               << "01";
    // 86400 / 3600 = 24 hours with nothing left for minutes; the day comes from the bracketed part
    // of the reset value.
    QTest::newRow("one day") << "86400"
                             << "01/05/2026[01]"
                             << "https://www.example.org/" << true << "024"
                             << "00"
                             << "01";
    // 5400 seconds is 1 hour plus 1800 seconds, that is 30 minutes; day 15 comes from [15].
    QTest::newRow("hour and a half") << "5400"
                                     << "15/12/2003[15]"
                                     << "http://fai.example.org" << true << "001"
                                     << "30"
                                     << "15";
    // 3600000 seconds is 1000 hours, past the list's 999, so both time lists go to their last
    // items; day 45 is past 31 and shows 31.
    QTest::newRow("beyond the lists") << "3600000"
                                      << "01/05/2026[45]"
                                      << "" << true << "999"
                                      << "59"
                                      << "31";
    // A total of 0 reads as unlimited, like no record, and day 00, below 1, shows 01.
    QTest::newRow("unlimited, day 0") << "0"
                                      << "01/05/2026[00]"
                                      << "" << false << "000"
                                      << "00"
                                      << "01";
}

void TestFrmOptions::loadConnection()
{
    QFETCH(QString, total);
    QFETCH(QString, reinit);
    QFETCH(QString, page);
    QFETCH(bool, defined);
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(QString, day);
    OptionsFixture f;
    const QString name = QStringLiteral("Démo Un");
    // A key is written only when the row gives it, so the no-record row opens on a connection that
    // the file does not hold.
    if (!total.isEmpty())
        f.setRecord(name, kTempsTotal, total);
    if (!reinit.isEmpty())
        f.setRecord(name, kReinitialisation, reinit);
    if (!page.isEmpty())
        f.setRecord(name, kPageDemarrage, page);
    frmOptions& d = f.open();
    // The dialog opens on the fixture's counterSelection; user name and password come from the
    // fake dial-up entry.
    QCOMPARE(d.cboFAI->currentText(), name);
    QCOMPARE(d.txtUtilisateur->text(), QStringLiteral("jean"));
    QCOMPARE(d.txtPasse->text(), QStringLiteral("secret"));
    QCOMPARE(d.optTemps[1]->isChecked(), defined);
    QCOMPARE(d.optTemps[0]->isChecked(), !defined);
    QCOMPARE(d.cboTemps[0]->currentText(), hours);
    QCOMPARE(d.cboTemps[1]->currentText(), minutes);
    // The hour and minute lists are enabled only while the defined option is chosen.
    QCOMPARE(d.cboTemps[0]->isEnabled(), defined);
    QCOMPARE(d.cboTemps[1]->isEnabled(), defined);
    QCOMPARE(d.cboRAZ->currentText(), day);
    QCOMPARE(d.txtPageDemarrage->text(), page);
}

void TestFrmOptions::startsOnCounterConnection()
{
    OptionsFixture f;
    // 7200 seconds is 2 hours, shown as 002 once the dialog opens on Démo Deux, the second
    // phonebook entry.
    f.setTimes(QStringLiteral("Démo Deux"), QStringLiteral("7200"), QStringLiteral("0"));
    f.counterSelection = QStringLiteral("Démo Deux");
    frmOptions& d = f.open();
    QCOMPARE(d.cboFAI->currentIndex(), 1);
    QCOMPARE(d.txtUtilisateur->text(), QStringLiteral("marie"));
    QCOMPARE(d.cboTemps[0]->currentText(), QStringLiteral("002"));
    // Choosing another connection reloads every field.
    d.cboTemps[0]->setCurrentIndex(9);
    d.cboFAI->setCurrentIndex(0);
    QCOMPARE(d.txtUtilisateur->text(), QStringLiteral("jean"));
    QVERIFY(d.optTemps[0]->isChecked());
    QCOMPARE(d.txtPageDemarrage->text(), QString());
}

void TestFrmOptions::unreadableCredentials()
{
    OptionsFixture f;
    // The fake phonebook refuses to give Démo Deux's credentials.
    f.dialup.unreadable << QStringLiteral("Démo Deux");
    frmOptions& d = f.open();
    QCOMPARE(d.txtUtilisateur->text(), QStringLiteral("jean"));
    d.cboFAI->setCurrentIndex(1); // the fields keep what they showed
    QCOMPARE(d.txtUtilisateur->text(), QStringLiteral("jean"));
    QCOMPARE(d.txtPasse->text(), QStringLiteral("secret"));
    // The failure shows no message either.
    QVERIFY(f.messages.shown.isEmpty());
}

void TestFrmOptions::emptyPhonebook()
{
    OptionsFixture f;
    // No entries and no counter selection: the dialog must open with nothing chosen and without
    // failing.
    f.dialup.entryNames.clear();
    f.counterSelection.clear();
    frmOptions& d = f.open();
    QCOMPARE(d.cboFAI->count(), 0);
    QCOMPARE(d.cboFAI->currentIndex(), -1);
    QCOMPARE(d.cboRAZ->currentIndex(), -1);
    QCOMPARE(d.txtUtilisateur->text(), QString());
    // The start page still shows kMakerHomePage rather than staying empty.
    QCOMPARE(d.txtPageDemarrage->text(), kMakerHomePage);
    // Neither time option is checked, since no connection's total was loaded.
    QVERIFY(!d.optTemps[0]->isChecked() && !d.optTemps[1]->isChecked());
}

void TestFrmOptions::timeListsFollowOptions_data()
{
    QTest::addColumn<bool>("direct");
    QTest::newRow("clicked") << false;
    // Screen readers and other assistive tools set the state without a click.
    QTest::newRow("state set directly") << true;
}

void TestFrmOptions::timeListsFollowOptions()
{
    QFETCH(bool, direct);
    OptionsFixture f;
    // 5400 seconds loads as defined, with 001 hours and 30 minutes.
    f.setTimes(QStringLiteral("Démo Un"), QStringLiteral("5400"), QStringLiteral("0"));
    frmOptions& d = f.open();
    const auto choose = [direct](QRadioButton* option) {
        if (direct)
            option->setChecked(true);
        else
            option->click();
    };
    // Choosing unlimited disables the lists but keeps their items, so going back to defined shows
    // 001 again rather than 000.
    choose(d.optTemps[0]);
    QVERIFY(!d.cboTemps[0]->isEnabled() && !d.cboTemps[1]->isEnabled());
    QCOMPARE(d.cboTemps[0]->currentText(), QStringLiteral("001"));
    QCOMPARE(d.cboTemps[1]->currentText(), QStringLiteral("30"));
    choose(d.optTemps[1]);
    QVERIFY(d.cboTemps[0]->isEnabled() && d.cboTemps[1]->isEnabled());
    QCOMPARE(d.cboTemps[0]->currentText(), QStringLiteral("001"));
}

void TestFrmOptions::checks_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("day"); // cboRAZ index
    QTest::addColumn<int>("hours");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString edit = QStringLiteral("Cliquez sur le bouton <Afficher la fenêtre des propriétés "
                                        "de connexion> pour modifier la connexion.");
    const QString page = QStringLiteral("https://www.example.org/");
    // A user name made of spaces counts as missing. The message points to the connection
    // properties. Focus is not checked for this row.
    QTest::newRow("A: no user name")
        << "  "
        << "secret" << page << 0 << 1
        << lines({"Le nom d'utilisateur pour la connexion selectionnée n'a pas été défini.", edit})
        << "";
    QTest::newRow("B: password of spaces")
        << "jean"
        << "   " << page << 0 << 1
        << lines({"Le mot de passe pour la connexion selectionnée n'a pas été défini.", edit})
        << "";
    // Everything empty: only the first failing check, the user name, is reported, in one message.
    QTest::newRow("A before B") << ""
                                << ""
                                << "" << -1 << 0
                                << lines({"Le nom d'utilisateur pour la connexion selectionnée "
                                          "n'a pas été défini.",
                                          edit})
                                << "";
    // From this row on, the field at fault receives focus, identified by its object name.
    QTest::newRow("C: no start page")
        << "jean"
        << "secret"
        << "   " << 0 << 1
        << lines({"La page de démarrage pour la connexion selectionnée n'a pas été défini.", edit})
        << "txtPageDemarrage";
    // Index -1 leaves no reset day chosen; this message has a single line.
    QTest::newRow("E: no reset day")
        << "jean"
        << "secret" << page << -1 << 1
        << "Le jour de réinitialisation de temps de la connexion selectionnée n'a pas été défini."
        << "cboRAZ";
    // Defined with 0 hours and 0 minutes counts as no time at all.
    QTest::newRow("F: no time") << "jean"
                                << "secret" << page << 0 << 0
                                << "Vous devez définir un temps de connexion total."
                                << "cboTemps_0";
}

void TestFrmOptions::checks()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, page);
    QFETCH(int, day);
    QFETCH(int, hours);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    OptionsFixture f;
    // A record with a total of 0 and nothing used, so only the row's own fault can stop the save.
    f.setTimes(QStringLiteral("Démo Un"), QStringLiteral("0"), QStringLiteral("0"));
    // The record file's bytes before the click; a refused save must leave them unchanged.
    const QByteArray before = readFile(f.ConfigFilePath);
    frmOptions& d = f.open();
    d.txtUtilisateur->setText(user);
    d.txtPasse->setText(password);
    d.txtPageDemarrage->setText(page);
    d.cboRAZ->setCurrentIndex(day);
    // chooseTime selects the defined option, so hours 0 with minutes 0 trips the last check.
    f.chooseTime(hours, 0);
    d.cmdValider[0]->click();
    // Exactly one message: the checks stop at the first failure.
    QCOMPARE(f.messages.shown.size(), 1);
    const ShownMessage& shown = f.messages.shown.first();
    QCOMPARE(shown.title, QStringLiteral("Chronelle"));
    QCOMPARE(shown.text, message);
    QCOMPARE(shown.icon, MsgIcon::Information);
    QCOMPARE(shown.buttons, MsgButtons::Ok);
    if (!focus.isEmpty())
        QCOMPARE(d.focusWidget() ? d.focusWidget()->objectName() : QString(), focus);
    QCOMPARE(readFile(f.ConfigFilePath), before);
}

void TestFrmOptions::confirmation_data()
{
    QTest::addColumn<QString>("used");
    QTest::addColumn<int>("hours");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("total");     // stored afterwards, "" = unchanged
    QTest::addColumn<QString>("remaining"); // stored afterwards
    QTest::addColumn<QString>("summaryLine");
    // Used 7200 s against a new total of 1 hour, 3600 s: the remaining is stored as 3600, and the
    // summary reports it as exceeded by 001:00:00.
    QTest::newRow("exceeded, Yes") << "7200" << 1 << true << "3600"
                                   << "3600"
                                   << "- temps restant de connexion: dépassé de 001:00:00";
    // Answering No writes nothing and shows nothing more.
    QTest::newRow("exceeded, No") << "7200" << 1 << false << ""
                                  << ""
                                  << "";
    // Used equal to the new total also asks; the remaining is 3600 - 3600 = 0.
    QTest::newRow("equal, Yes") << "3600" << 1 << true << "3600"
                                << "0"
                                << "- temps restant de connexion: 001:00:00";
    QTest::newRow("equal, No") << "3600" << 1 << false << ""
                               << ""
                               << "";
}

void TestFrmOptions::confirmation()
{
    QFETCH(QString, used);
    QFETCH(int, hours);
    QFETCH(bool, yes);
    QFETCH(QString, total);
    QFETCH(QString, remaining);
    QFETCH(QString, summaryLine);
    OptionsFixture f;
    const QString name = QStringLiteral("Démo Un");
    // The stored total of 36000 s is 10 hours; the row's hour choice replaces it.
    f.setTimes(name, QStringLiteral("36000"), used);
    const QByteArray before = readFile(f.ConfigFilePath);
    frmOptions& d = f.open();
    f.chooseTime(hours, 0);
    // The answer is queued on the fake before the click, since the question is asked during it.
    f.messages.answer(yes ? MsgAnswer::Yes : MsgAnswer::No);
    d.cmdValider[0]->click();
    const ShownMessage& question = f.messages.shown.first();
    QCOMPARE(question.text,
             lines({"Le temps déjà connecté est supérieur au temps total de connexion choisi.",
                    "Êtes-vous sûr(e) de vouloir modifier le temps de connexion total ?",
                    "(le temps déjà connecté ne sera pas modifié)"}));
    QCOMPARE(question.icon, MsgIcon::Question);
    QCOMPARE(question.buttons, MsgButtons::YesNo);
    if (!yes) {
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(readFile(f.ConfigFilePath), before);
        return;
    }
    // The question, then the save summary.
    QCOMPARE(f.messages.shown.size(), 2);
    QCOMPARE(f.record(name, kTempsTotal), total);
    QCOMPARE(f.record(name, kTempsRestant), remaining);
    // The used time is left as it was, as the question's last line says.
    QCOMPARE(f.record(name, kTempsConnecte), used);
    QCOMPARE(messageLines(f.messages, 1).at(8), summaryLine);
}

void TestFrmOptions::storedValues_data()
{
    QTest::addColumn<bool>("unlimited");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("remaining");
    // 20 hours is 72000 s; with 3600 used, 72000 - 3600 = 68400 remain.
    QTest::newRow("20 hours, 1 used") << false << 20 << 0 << "3600"
                                      << "72000"
                                      << "68400";
    // The largest choice: 999 × 3600 + 59 × 60 = 3596400 + 3540 = 3599940 s, with nothing used.
    QTest::newRow("largest") << false << 999 << 59 << "0"
                             << "3599940"
                             << "3599940";
    // An empty used time counts as 0, so total and remaining are both 60, and the used key stays
    // empty.
    QTest::newRow("minutes only") << false << 0 << 1 << ""
                                  << "60"
                                  << "60";
    // Unlimited stores 0 for both total and remaining, whatever the lists hold and however much is
    // used.
    QTest::newRow("unlimited, lists set") << true << 5 << 30 << "4000"
                                          << "0"
                                          << "0";
}

void TestFrmOptions::storedValues()
{
    QFETCH(bool, unlimited);
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(QString, used);
    QFETCH(QString, total);
    QFETCH(QString, remaining);
    OptionsFixture f;
    const QString name = QStringLiteral("Démo Un");
    f.setTimes(name, QStringLiteral("36000"), used);
    frmOptions& d = f.open();
    f.chooseTime(hours, minutes);
    if (unlimited)
        d.optTemps[0]->click();
    d.cmdValider[0]->click();
    QCOMPARE(f.messages.shown.size(), 1); // the summary only
    QCOMPARE(f.record(name, kTempsTotal), total);
    QCOMPARE(f.record(name, kTempsRestant), remaining);
    QCOMPARE(f.record(name, kTempsConnecte), used);
}

void TestFrmOptions::summaryAfterSave()
{
    OptionsFixture f;
    const QString name = QStringLiteral("Démo Deux");
    // A zero total with 5400 s used, which the summary shows as 001:30:00.
    f.setTimes(name, QStringLiteral("0"), QStringLiteral("5400"));
    f.counterSelection = QStringLiteral("Démo Deux");
    frmOptions& d = f.open();
    // Shown so that the last check can prove a save leaves it open.
    d.show();
    // 12 h 30 is 45000 s; minus the 5400 used, 39600 s remain, the 011:00:00 in the summary.
    f.chooseTime(12, 30);
    // Index 14 is reset day 15.
    d.cboRAZ->setCurrentIndex(14);
    d.txtPageDemarrage->setText(QStringLiteral("  www.fai.example.org  "));
    d.cmdValider[0]->click();
    QCOMPARE(f.messages.shown.size(), 2);
    // An address the check rejects is only a warning: it is saved as typed.
    QCOMPARE(f.messages.shown.at(0).text,
             QStringLiteral("La page de démarrage de la connexion est une adresse incorrecte."));
    // The field shows the address trimmed and selected whole, and the record stores that trimmed
    // form.
    QCOMPARE(d.txtPageDemarrage->text(), QStringLiteral("www.fai.example.org"));
    QCOMPARE(d.txtPageDemarrage->selectedText(), QStringLiteral("www.fai.example.org"));
    QCOMPARE(f.record(name, kPageDemarrage), QStringLiteral("www.fai.example.org"));
    const ShownMessage& summary = f.messages.shown.at(1);
    QCOMPARE(summary.title, QStringLiteral("Chronelle"));
    QCOMPARE(summary.icon, MsgIcon::Information);
    QCOMPARE(summary.buttons, MsgButtons::Ok);
    // The password shows as eight asterisks whatever its length; mdp has three characters. The
    // next reset date is counted from the fake clock's date and day 15.
    QCOMPARE(
        summary.text,
        lines({"Les paramètres ont été enregistrés pour la connexion <Démo Deux>.", "",
               "Récapitulatif:", "- connexion: Démo Deux", "- utilisateur: marie",
               "- mot de passe: ********", "- temps total de connexion: défini (012h30mn)",
               "- temps utilisé de connexion: 001:30:00", "- temps restant de connexion: 011:00:00",
               "- réinitialisation: le 15 de chaque mois (prochaine réinitialisation le "
               "15/05/2026)",
               "- page de démarrage: www.fai.example.org"}));
    // Lines are joined by CR LF, not terminated by it.
    QVERIFY(!summary.text.endsWith(QLatin1String("\r\n")));
    QVERIFY(d.isVisible()); // a save leaves the dialog open
}

void TestFrmOptions::resetDates_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("stored");
    // On the 20th, this month's 15th has passed, so the next reset is in December.
    QTest::newRow("15, on the 20th") << QDate(2003, 11, 20) << 15 << "15/12/2003[15]";
    // On the 10th, before the 15th, the next reset is still put in the following month, not on 15
    // November.
    QTest::newRow("15, on the 10th") << QDate(2003, 11, 10) << 15 << "15/12/2003[15]";
    // Day 31 in the month after January falls back to February's last day, the 29th in 2004.
    QTest::newRow("31 in January, leap year") << QDate(2004, 1, 20) << 31 << "29/02/2004[31]";
    QTest::newRow("31 in a 30-day month") << QDate(2003, 11, 10) << 31 << "30/12/2003[31]";
    QTest::newRow("31 in February") << QDate(2004, 2, 10) << 31 << "29/03/2004[31]";
    // From December the following month is January of the next year: 31/12/2026 gives 01/01/2027.
    QTest::newRow("1 in December") << QDate(2026, 12, 31) << 1 << "01/01/2027[01]";
}

void TestFrmOptions::resetDates()
{
    QFETCH(QDate, today);
    QFETCH(int, day);
    QFETCH(QString, stored);
    OptionsFixture f;
    // The fake clock sets today, from which the next reset date is counted.
    f.clock.current = QDateTime(today, QTime(10, 0));
    const QString name = QStringLiteral("Démo Un");
    f.setTimes(name, QStringLiteral("0"), QStringLiteral("0"));
    frmOptions& d = f.open();
    // The list's index is day - 1.
    d.cboRAZ->setCurrentIndex(day - 1);
    d.cmdValider[0]->click();
    QCOMPARE(f.record(name, kReinitialisation), stored);
    QVERIFY(messageLines(f.messages, 0)
                .at(9)
                .endsWith(QStringLiteral("(prochaine réinitialisation le ") + stored.left(10) +
                          QStringLiteral(")")));
}

void TestFrmOptions::counterSwitchesToSaved()
{
    OptionsFixture f;
    f.setTimes(QStringLiteral("Démo Deux"), QStringLiteral("0"), QStringLiteral("0"));
    frmOptions& d = f.open();
    // Choosing another connection in the dialog emits nothing by itself.
    d.cboFAI->setCurrentIndex(1);
    QVERIFY(f.saved.isEmpty()); // independent until a save
    d.cmdValider[0]->click();
    // A save emits connectionSaved with the saved connection's name, once per save.
    QCOMPARE(f.saved, QStringList{QStringLiteral("Démo Deux")});
    // Saving the shown connection reloads it all the same.
    d.cmdValider[0]->click();
    QCOMPARE(f.saved, (QStringList{QStringLiteral("Démo Deux"), QStringLiteral("Démo Deux")}));
}

void TestFrmOptions::opensOnCounterConnectionByName()
{
    OptionsFixture f;
    // An entry added at the top of the phonebook since the counter window listed it.
    f.dialup.entryNames.prepend(QStringLiteral("Nouvelle"));
    // Entries shift down by one: Démo Deux is now third and Démo Un takes its former place, so
    // only a lookup by name opens on Démo Deux.
    f.dialup.credentials[QStringLiteral("Nouvelle")] = {QStringLiteral("n"), QStringLiteral("p")};
    f.setTimes(QStringLiteral("Démo Deux"), QStringLiteral("7200"), QStringLiteral("0"));
    f.counterSelection = QStringLiteral("Démo Deux");
    frmOptions& d = f.open();
    QCOMPARE(d.cboFAI->currentText(), QStringLiteral("Démo Deux"));
    QCOMPARE(d.txtUtilisateur->text(), QStringLiteral("marie"));
    f.chooseTime(1, 0);
    d.cmdValider[0]->click();
    // The hour lands on Démo Deux; Démo Un's record, now at Démo Deux's former index, gets no
    // total.
    QCOMPARE(f.record(QStringLiteral("Démo Deux"), kTempsTotal), QStringLiteral("3600"));
    QCOMPARE(f.record(QStringLiteral("Démo Un"), kTempsTotal), QString());
    QCOMPARE(f.saved, QStringList{QStringLiteral("Démo Deux")});
}

void TestFrmOptions::failedRecordWrite()
{
    OptionsFixture f;
    frmOptions& d = f.open();
    // A start page is set so that the checks pass and the write itself is reached.
    d.txtPageDemarrage->setText(QStringLiteral("https://www.example.org/"));
    // The store is replaced after the dialog opens; the error message must name this path.
    f.store = RecordStore(f.home.path()); // a folder: nothing can be written there
    d.cmdValider[0]->click();
    QCOMPARE(f.messages.shown.size(), 1);
    const ShownMessage& shown = f.messages.shown.first();
    QCOMPARE(shown.title, QStringLiteral("Chronelle"));
    QCOMPARE(shown.icon, MsgIcon::Critical);
    QCOMPARE(shown.buttons, MsgButtons::Ok);
    QCOMPARE(shown.text,
             lines({"Les paramètres de la connexion <Démo Un> n'ont pas pu être enregistrés "
                    "dans le fichier:",
                    f.home.path(), "Vérifiez que le dossier est accessible en écriture."}));
    // The counter window still shows what is on disk.
    QCOMPARE(f.saved, QStringList{QStringLiteral("Démo Un")});
}

void TestFrmOptions::loadParameters_data()
{
    QTest::addColumn<QString>("avertissement");
    QTest::addColumn<QString>("affichage");
    QTest::addColumn<QString>("demarrage");
    QTest::addColumn<bool>("warn");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("atLogin");
    // avertissement is stored in seconds: 300 / 60 = 5 minutes; affichage is the position list's
    // index.
    QTest::newRow("first start") << "300"
                                 << "4"
                                 << "1" << true << "5" << 4 << true;
    // 420 s is 7 minutes, yet the list shows its first item, 1.
    QTest::newRow("seven minutes") << "420"
                                   << "5"
                                   << "0" << true << "1" << 5 << false;
    // 3600 / 60 = 60 minutes.
    QTest::newRow("an hour") << "3600"
                             << "0"
                             << "1" << true << "60" << 0 << true;
    // 0 seconds turns the warning off; the list is disabled and still shows its first item.
    QTest::newRow("no warning") << "0"
                                << "3"
                                << "0" << false << "1" << 3 << false;
    // Settings never written read as their defaults: a warning 5 minutes
    // before the end, the window centred, a start with the session.
    QTest::newRow("absent") << ""
                            << ""
                            << "" << true << "5" << 4 << true;
    // An index past the six positions leaves nothing chosen, -1.
    QTest::newRow("position beyond the list") << "300"
                                              << "9"
                                              << "1" << true << "5" << -1 << true;
}

void TestFrmOptions::loadParameters()
{
    QFETCH(QString, avertissement);
    QFETCH(QString, affichage);
    QFETCH(QString, demarrage);
    QFETCH(bool, warn);
    QFETCH(QString, minutes);
    QFETCH(int, position);
    QFETCH(bool, atLogin);
    OptionsFixture f;
    // An empty value keeps the key out of the fake settings, so that row reads as absent.
    const auto put = [&](const char* key, const QString& value) {
        if (!value.isEmpty())
            f.settings.values[QString::fromLatin1(key)] = value;
    };
    put("avertissement", avertissement);
    put("affichage", affichage);
    put("demarrage", demarrage);
    frmOptions& d = f.open();
    QCOMPARE(d.chkAvertissement->isChecked(), warn);
    QCOMPARE(d.cboAvertissement->isEnabled(), warn);
    QCOMPARE(d.cboAvertissement->currentText(), minutes);
    QCOMPARE(d.cboAffichage->currentIndex(), position);
    QCOMPARE(d.chkDemarrage->isChecked(), atLogin);
    // A click on the warning box flips whether the minute list is enabled.
    d.chkAvertissement->click();
    QCOMPARE(d.cboAvertissement->isEnabled(), !warn);
    QVERIFY(f.settings.writeOrder.isEmpty()); // loading writes nothing
}

void TestFrmOptions::saveParameters_data()
{
    QTest::addColumn<bool>("warn");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("avertissement");
    QTest::addColumn<QString>("haut"); // "" = not written
    QTest::addColumn<QString>("gauche");
    // A 15360 x 11520 twip screen; the counter window's frame, as given, is
    // 3000 x 1500 twips at left 750, top 1350.
    QTest::newRow("fifteen minutes, top left") << true << "15" << 0 << "900"
                                               << "0"
                                               << "0";
    // Right edge: 15360 - 3000 = 12360 twips from the left. An unchecked warning writes 0 whatever
    // the list shows.
    QTest::newRow("no warning, top right") << false << "15" << 1 << "0"
                                           << "0"
                                           << "12360";
    // Bottom edge: 11520 - 1500 = 10020 twips from the top.
    QTest::newRow("bottom left") << true << "1" << 2 << "60"
                                 << "10020"
                                 << "0";
    QTest::newRow("bottom right") << true << "60" << 3 << "3600"
                                  << "10020"
                                  << "12360";
    // Centred: (11520 - 1500) / 2 = 5010 from the top and (15360 - 3000) / 2 = 6180 from the left.
    QTest::newRow("centred") << true << "5" << 4 << "300"
                             << "5010"
                             << "6180";
    // The current position writes the frame's own top 1350 and left 750.
    QTest::newRow("current position") << true << "5" << 5 << "300"
                                      << "1350"
                                      << "750";
    // With no position chosen, neither haut nor gauche is written.
    QTest::newRow("none") << true << "5" << -1 << "300"
                          << ""
                          << "";
}

void TestFrmOptions::saveParameters()
{
    QFETCH(bool, warn);
    QFETCH(QString, minutes);
    QFETCH(int, position);
    QFETCH(QString, avertissement);
    QFETCH(QString, haut);
    QFETCH(QString, gauche);
    OptionsFixture f;
    // The fake screen's size in twips, from which the corner and centre positions are computed.
    f.screen.size = QSize(15360, 11520);
    frmOptions& d = f.open();
    // Shows the parameters page before its controls are changed.
    d.lblOptions[1]->click();
    d.chkAvertissement->setChecked(warn);
    d.cboAvertissement->setCurrentText(minutes);
    d.cboAffichage->setCurrentIndex(position);
    // Autostart off, so demarrage is written as 0.
    d.chkDemarrage->setChecked(false);
    d.cmdValider[1]->click();
    // haut and gauche come between avertissement and affichage, and only when a position is
    // chosen.
    QStringList order{"avertissement", "haut", "gauche", "affichage", "demarrage", "journal"};
    if (haut.isEmpty())
        order = QStringList{"avertissement", "affichage", "demarrage", "journal"};
    // The tracking page is saved with the parameters.
    order << QStringLiteral("suivi automatique") << QStringLiteral("notifications")
          << QStringLiteral("raccrocher a la limite") << QStringLiteral("zone de notification");
    QCOMPARE(f.settings.writeOrder, order);
    QCOMPARE(f.settings.batches, 1); // one replace of the file for the whole save
    QCOMPARE(f.settings.values.value(QStringLiteral("avertissement")), avertissement);
    QCOMPARE(f.settings.values.value(QStringLiteral("haut")), haut);
    QCOMPARE(f.settings.values.value(QStringLiteral("gauche")), gauche);
    QCOMPARE(f.settings.values.value(QStringLiteral("affichage")), QString::number(position));
    QCOMPARE(f.settings.values.value(QStringLiteral("demarrage")), QStringLiteral("0"));
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.lastText(), QStringLiteral("Les paramètres ont été enregistrés."));
    QCOMPARE(f.messages.shown.first().icon, MsgIcon::Information);
    QCOMPARE(f.messages.shown.first().buttons, MsgButtons::Ok);
}

void TestFrmOptions::autostartEntry()
{
    OptionsFixture f;
    const QString entry = autostartEntryPath();
    // The entry path lies inside the temporary home, so the test can create and remove it there.
    QVERIFY(entry.startsWith(f.home.path()));
    frmOptions& d = f.open();
    d.chkDemarrage->setChecked(true);
    {
        // Only the first save runs on the lasting folder, whose path the entry's Exec line
        // records.
        const LastingDataFolder lasting;
        d.cmdValider[1]->click();
    }
    QVERIFY(QFileInfo::exists(entry));
    // The entry starts the program through env with CHRONELLE_HOME set and the executable quoted
    // for a desktop Exec value.
    QVERIFY(readFile(entry).contains("Exec=env CHRONELLE_HOME=/srv/chronelle " +
                                     desktopExecQuote(programExecutablePath()).toUtf8() + "\n"));
    QCOMPARE(f.settings.values.value(QStringLiteral("demarrage")), QStringLiteral("1"));
    d.chkDemarrage->setChecked(false);
    d.cmdValider[1]->click();
    // Unchecking and saving removes the entry.
    QVERIFY(!QFileInfo::exists(entry));
    d.cmdValider[1]->click(); // already gone: still a success
    // All three saves report success, the removal of an absent entry included.
    QCOMPARE(f.messages.shown.size(), 3);
    for (const ShownMessage& shown : f.messages.shown)
        QCOMPARE(shown.text, QStringLiteral("Les paramètres ont été enregistrés."));
}

void TestFrmOptions::failedParameterWrites_data()
{
    QTest::addColumn<bool>("settingsFail");
    QTest::addColumn<bool>("autostartFails");
    QTest::newRow("settings") << true << false;
    QTest::newRow("autostart entry") << false << true;
    QTest::newRow("both") << true << true;
}

void TestFrmOptions::failedParameterWrites()
{
    QFETCH(bool, settingsFail);
    QFETCH(bool, autostartFails);
    OptionsFixture f;
    // Makes every write through the fake settings fail.
    f.settings.failWrites = settingsFail;
    const QString entry = autostartEntryPath();
    if (autostartFails) // a file where the autostart folder belongs
        QVERIFY(writeFile(QFileInfo(entry).absolutePath(), "not a folder"));
    frmOptions& d = f.open();
    d.chkDemarrage->setChecked(true);
    {
        const LastingDataFolder lasting;
        d.cmdValider[1]->click();
    }
    // One write of all the values, the tracking page's four included.
    QCOMPARE(f.settings.writeOrder.size(), 10);
    QCOMPARE(f.settings.batches, 1);
    // Even with two failures, one message lists every file that failed.
    QCOMPARE(f.messages.shown.size(), 1);
    const ShownMessage& shown = f.messages.shown.first();
    QCOMPARE(shown.title, QStringLiteral("Chronelle"));
    QCOMPARE(shown.icon, MsgIcon::Critical);
    QCOMPARE(shown.buttons, MsgButtons::Ok);
    QStringList files;
    if (settingsFail)
        files << f.settings.file;
    if (autostartFails)
        files << entry;
    // Plural heading when both failed; the settings file is listed before the autostart entry.
    const QString first =
        files.size() > 1
            ? QStringLiteral("Les paramètres n'ont pas pu être enregistrés dans les fichiers:")
            : QStringLiteral("Les paramètres n'ont pas pu être enregistrés dans le fichier:");
    QCOMPARE(shown.text, lines(QStringList{first} + files +
                               QStringList{"Vérifiez que le dossier est accessible en écriture."}));
}

void TestFrmOptions::journalBox()
{
    OptionsFixture f;
    f.settings.values[QStringLiteral("journal")] = QStringLiteral("1");
    frmOptions& d = f.open();
    QVERIFY(d.chkJournal->isChecked());
    d.chkJournal->setChecked(false);
    d.cmdValider[1]->click();
    QCOMPARE(f.settings.values.value(QStringLiteral("journal")), QStringLiteral("0"));
    // A second fixture without a journal key, to read the box's default.
    OptionsFixture g;
    QVERIFY(g.open().chkJournal->isChecked()); // absent: kept, its default
}

void TestFrmOptions::helpKeys()
{
    OptionsFixture f;
    QTemporaryDir share;
    // Help pages are looked up under CHRONELLE_SHARE; creating all three there means each F1 finds
    // its file.
    qputenv("CHRONELLE_SHARE", share.path().toUtf8());
    for (const char* page : {"connexions.htm", "parametres.htm", "suivi.htm"})
        QVERIFY(writeFile(share.path() + QLatin1Char('/') + QLatin1String(page), "<html/>"));
    frmOptions& d = f.open();
    // Read after the variable is set, so the expected paths lie in the temporary share.
    const QString folder = ResourceFolder();

    QTest::keyClick(d.txtPageDemarrage, Qt::Key_F1); // the dialog sees it first
    QCOMPARE(f.shell.opened, QStringList{folder + QStringLiteral("connexions.htm")});
    d.lblOptions[1]->click();
    // F1 on the parameters page opens that page's help.
    QTest::keyClick(d.cboAffichage, Qt::Key_F1);
    QCOMPARE(f.shell.opened.last(), folder + QStringLiteral("parametres.htm"));
    d.Bouton[0]->click(); // "&Aide" sends F1
    // The F1 sent by the button is handled only once pending events run, so they are processed
    // before counting.
    QCoreApplication::processEvents();
    QCOMPARE(f.shell.opened.size(), 3);
    QCOMPARE(f.shell.opened.last(), folder + QStringLiteral("parametres.htm"));
    d.lblOptions[2]->click();
    QTest::keyClick(d.chkRaccrocher, Qt::Key_F1);
    QCOMPARE(f.shell.opened.size(), 4);
    QCOMPARE(f.shell.opened.last(), folder + QStringLiteral("suivi.htm"));
    // Every help page existed, so no error was shown.
    QVERIFY(f.messages.shown.isEmpty());
    qunsetenv("CHRONELLE_SHARE");
}

void TestFrmOptions::loadTracking_data()
{
    // Stored values of the four keys ("-" = absent), then the boxes checked.
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QList<bool>>("checked");
    // Absent keys read as their defaults: only notifications is on.
    QTest::newRow("absent: the defaults")
        << QStringList{"-", "-", "-", "-"} << QList<bool>{false, true, false, false};
    QTest::newRow("all on") << QStringList{"1", "1", "1", "1"}
                            << QList<bool>{true, true, true, true};
    QTest::newRow("all off") << QStringList{"0", "0", "0", "0"}
                             << QList<bool>{false, false, false, false};
    // An empty value is off, spaces around a number are ignored, and a number other than 0, such
    // as 2, is on.
    QTest::newRow("empty and spaced")
        << QStringList{"", " 1 ", "0", "2"} << QList<bool>{false, true, false, true};
    // A value that is not a number reads as off, even for notifications, whose default is on.
    QTest::newRow("not a number") << QStringList{"oui", "non", "-", "-"}
                                  << QList<bool>{false, false, false, false};
}

void TestFrmOptions::loadTracking()
{
    QFETCH(QStringList, stored);
    QFETCH(QList<bool>, checked);
    OptionsFixture f;
    const QString keys[4] = {QStringLiteral("suivi automatique"), QStringLiteral("notifications"),
                             QStringLiteral("raccrocher a la limite"),
                             QStringLiteral("zone de notification")};
    // Keys marked "-" are not written at all.
    for (int i = 0; i < 4; ++i) {
        if (stored[i] != QLatin1String("-"))
            f.settings.values[keys[i]] = stored[i];
    }
    frmOptions& d = f.open();
    const QCheckBox* boxes[4] = {d.chkSuiviAutomatique, d.chkNotifications, d.chkRaccrocher,
                                 d.chkZoneNotification};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(boxes[i]->isChecked(), checked[i]);
        // Each box lives on the tracking page, Cadre[2].
        QCOMPARE(boxes[i]->parentWidget(), d.Cadre[2]);
    }
    QVERIFY(f.settings.writeOrder.isEmpty());
}

void TestFrmOptions::saveTracking()
{
    OptionsFixture f;
    // A stored warning of 600 s that a save from the tracking page must write back unchanged.
    f.settings.values[QStringLiteral("avertissement")] = QStringLiteral("600");
    frmOptions& d = f.open();
    d.lblOptions[2]->click();
    // Each click toggles from the defaults: automatic counting goes from off to on, notifications
    // from on to off, and the tray icon from off to on. Hang-up stays off.
    d.chkSuiviAutomatique->click();
    d.chkNotifications->click();
    d.chkZoneNotification->click();
    d.cmdValider[2]->click();
    QCOMPARE(f.settings.values.value(QStringLiteral("suivi automatique")), QStringLiteral("1"));
    QCOMPARE(f.settings.values.value(QStringLiteral("notifications")), QStringLiteral("0"));
    QCOMPARE(f.settings.values.value(QStringLiteral("raccrocher a la limite")),
             QStringLiteral("0"));
    QCOMPARE(f.settings.values.value(QStringLiteral("zone de notification")), QStringLiteral("1"));
    // The other parameters go with them, unchanged.
    QCOMPARE(f.settings.values.value(QStringLiteral("avertissement")), QStringLiteral("600"));
    QCOMPARE(f.messages.lastText(), QStringLiteral("Les paramètres ont été enregistrés."));

    // A setting that cannot be written is told, with the file.
    f.settings.failWrites = true;
    d.chkRaccrocher->click();
    d.cmdValider[2]->click();
    QCOMPARE(f.messages.shown.last().icon, MsgIcon::Critical);
    // The error message names the settings file.
    QVERIFY(f.messages.lastText().contains(f.settings.fileName()));
}

void TestFrmOptions::typedValues_data()
{
    QTest::addColumn<OptionsValues>("given");
    // Default-constructed values, what the program gives when nothing is stored.
    QTest::newRow("the defaults") << OptionsValues{};
    OptionsValues changed;
    changed.warning = false;
    changed.warningMinutes = 60;
    changed.position = 1;
    changed.autostart = false;
    changed.journal = false;
    changed.alerts = QStringLiteral("50, 90");
    // typedValues maps units 1000 to the unit list's second entry and any other value to the
    // first.
    changed.units = 1000;
    changed.tracking = {true, false, true, true};
    changed.language = QStringLiteral("en");
    QTest::newRow("every value changed") << changed;
    OptionsValues unplaced;
    // warningMinutes 1 is the warning list's first entry; position -1 chooses no place.
    unplaced.warningMinutes = 1;
    unplaced.position = -1;
    unplaced.tracking = {false, false, false, false};
    unplaced.language = QStringLiteral("fr");
    QTest::newRow("no position, the first warning entry") << unplaced;
}

// The dialog shows the values it is given and gives them back; the same
// choices made on its controls give the same values, read from the lists'
// item data.
void TestFrmOptions::typedValues()
{
    QFETCH(OptionsValues, given);
    OptionsFixture f;
    // First half: the dialog opened on given must show it, and values() must return it unchanged.
    frmOptions& shown = f.open(given);
    QCOMPARE(shown.chkAvertissement->isChecked(), given.warning);
    QCOMPARE(shown.cboAvertissement->currentText(), QString::number(given.warningMinutes));
    QCOMPARE(shown.cboAffichage->currentIndex(), given.position);
    QCOMPARE(shown.txtAlertes->text(), given.alerts);
    QCOMPARE(shown.cboUnites->currentIndex(), given.units == 1000 ? 1 : 0);
    QCOMPARE(shown.chkZoneNotification->isChecked(), given.tracking.trayIcon);
    // The language list follows languageCodes' order.
    QCOMPARE(shown.cboLangue->currentIndex(), int(languageCodes().indexOf(given.language)));
    QCOMPARE(shown.values(), given);

    // Second half: a dialog opened on defaults and set control by control to the same choices must
    // give the same values. Opening again replaces the first dialog in the fixture, so shown must
    // not be used from here on.
    frmOptions& d = f.open(OptionsValues{});
    d.chkAvertissement->setChecked(given.warning);
    d.cboAvertissement->setCurrentIndex(
        int(warningItems().indexOf(QString::number(given.warningMinutes))));
    d.cboAffichage->setCurrentIndex(given.position);
    d.chkDemarrage->setChecked(given.autostart);
    d.chkJournal->setChecked(given.journal);
    d.txtAlertes->setText(given.alerts);
    d.cboUnites->setCurrentIndex(given.units == 1000 ? 1 : 0);
    d.chkSuiviAutomatique->setChecked(given.tracking.automaticCounting);
    d.chkNotifications->setChecked(given.tracking.notifications);
    d.chkRaccrocher->setChecked(given.tracking.hangUpAtLimit);
    d.chkZoneNotification->setChecked(given.tracking.trayIcon);
    // A language is picked by its item data, the language code.
    d.cboLangue->setCurrentIndex(d.cboLangue->findData(given.language));
    QCOMPARE(d.values(), given);
    QVERIFY(f.settings.writeOrder.isEmpty()); // nothing is saved before a save button
}

void TestFrmOptions::escapeCloses()
{
    OptionsFixture f;
    frmOptions& d = f.open();
    d.show();
    // Waits until the window is on screen, so the key reaches it.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Escape sent to a field still closes the dialog, with the result Rejected.
    QTest::keyClick(d.txtUtilisateur, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    d.show();
    // Reopened, then closed with the quit button.
    d.Bouton[1]->click();
    QVERIFY(!d.isVisible());
    QVERIFY(f.messages.shown.isEmpty()); // closing asks nothing
}

void TestFrmOptions::aboutAndFeedbackKeys()
{
    OptionsFixture f;
    frmOptions& d = f.open();
    d.show();
    QStringList opened;
    // Both openers are replaced by lambdas that log the parent's object name, showing the dialog
    // passes itself as the parent.
    d.setAboutOpener([&](QWidget* parent) { opened << "about over " + parent->objectName(); });
    d.setFeedbackOpener([&](QWidget* parent) { opened << "form over " + parent->objectName(); });
    // F2 opens the about window and F3 the feedback form from any field; the dialog stays open.
    QTest::keyClick(d.cboFAI, Qt::Key_F2);
    QTest::keyClick(d.txtPasse, Qt::Key_F3);
    QCOMPARE(opened, (QStringList{"about over frmOptions", "form over frmOptions"}));
    QVERIFY(d.isVisible());
}

void TestFrmOptions::connectionProperties()
{
    OptionsFixture f;
    const QString name = QStringLiteral("Démo Deux");
    f.setTimes(name, QStringLiteral("5400"), QStringLiteral("0"));
    f.counterSelection = QStringLiteral("Démo Deux");
    frmOptions& d = f.open();
    // Unsaved edits, which opening the properties must discard.
    d.txtPageDemarrage->setText(QStringLiteral("http://autre.example.org"));
    d.optTemps[0]->click();
    d.txtUtilisateur->setText(QStringLiteral("changé"));
    // The fake phonebook changes as if edited in the properties window.
    f.dialup.credentials[name] = {QStringLiteral("marie2"), QStringLiteral("mdp2")};
    // The editor is opened through the fake dial-up; afterwards the same connection is reloaded
    // from its record and the phonebook.
    d.cmdConnexion->click();
    QCOMPARE(f.dialup.calls, QStringList{QStringLiteral("editor")});
    QCOMPARE(d.cboFAI->currentIndex(), 1);
    QCOMPARE(d.txtPageDemarrage->text(), QStringLiteral("https://www.example.org/"));
    QVERIFY(d.optTemps[1]->isChecked());
    QCOMPARE(d.txtUtilisateur->text(), QStringLiteral("marie2"));
    QCOMPARE(d.txtPasse->text(), QStringLiteral("mdp2"));

    f.dialup.editorOpens = false; // no editor: told, and the connection is reloaded
    d.cmdConnexion->click();
    QCOMPARE(f.messages.lastText(),
             QStringLiteral("Impossible d'afficher la fenêtre des propriétés à Internet."));
    // The same connection stays chosen after the failure message.
    QCOMPARE(d.cboFAI->currentIndex(), 1);
}

void TestFrmOptions::startPageTrimmedOnLeaving()
{
    OptionsFixture f;
    frmOptions& d = f.open();
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Activated so that the focus changes are real and the field gets a focus-out.
    d.activateWindow();
    d.txtPageDemarrage->setFocus();
    d.txtPageDemarrage->setText(QStringLiteral("  http://www.example.org  "));
    // Leaving the field trims its text.
    d.txtUtilisateur->setFocus();
    QCOMPARE(d.txtPageDemarrage->text(), QStringLiteral("http://www.example.org"));
}

// "Forfait…": the choices go to the record at once, the new rule with its
// next reset; a correction sets the used time and volume and leaves a line
// in the volume file.
void TestFrmOptions::planSavedAtOnce()
{
    OptionsFixture f;
    const QString un = QStringLiteral("Démo Un");
    f.setTimes(un, QStringLiteral("3600"), QStringLiteral("600"));
    frmOptions& d = f.open();
    // Holds what the dialog passes to the asker, checked after the click.
    PlanForm asked;
    QString askedName;
    int askedUnit = 0;
    // Stands for the plan window and returns its choices at once, with a correction of the used
    // time and volume.
    d.setPlanAsker([&](const QString& name, const PlanForm& form, int unit) {
        asked = form;
        askedName = name;
        askedUnit = unit;
        PlanChoices choices;
        choices.rule = readPeriodRule(QStringLiteral("jours 30"), QStringLiteral("20/12/2030"));
        // A volume total of 2097152 bytes, twice the 1048576 used bytes set below.
        choices.volumeTotal = 2097152;
        choices.volumeCount = 1;
        choices.correct = true;
        // The correction raises the used time from 600 s to 900 s.
        choices.usedSeconds = 900;
        choices.usedBytes = 1048576;
        return std::optional<PlanChoices>(choices);
    });
    d.cmdForfait->click();
    QCOMPARE(askedName, un);
    // 1024 because cboUnites is on its first entry; plansParameters shows the second entry storing
    // 1000.
    QCOMPARE(askedUnit, 1024);
    // The 600 s used shows as 00:10:00.
    QCOMPARE(asked.usedTime, QStringLiteral("00:10:00"));
    QCOMPARE(asked.volume, QStringLiteral("0"));
    QCOMPARE(f.record(un, kPeriode), QStringLiteral("jours 30"));
    QCOMPARE(f.record(un, kDebutDePeriode), QStringLiteral("20/12/2030"));
    QCOMPARE(f.record(un, kReinitialisation), QStringLiteral("20/12/2030[01]"));
    QCOMPARE(f.record(un, kVolumeTotal), QStringLiteral("2097152"));
    QCOMPARE(f.record(un, kVolumeCompte), QStringLiteral("1"));
    QCOMPARE(f.record(un, kTempsConnecte), QStringLiteral("900"));
    // Remaining follows the corrected used time: 3600 - 900 = 2700.
    QCOMPARE(f.record(un, kTempsRestant), QStringLiteral("2700"));
    QCOMPARE(f.record(un, QStringLiteral("octets recus")), QStringLiteral("1048576"));
    QFile volumes(VolumePath());
    QVERIFY(volumes.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(volumes.readAll());
    // The volume file gets a correction line with the old and new time and volume and the
    // connection name, ending in CR LF.
    QVERIFY2(text.contains(QStringLiteral(";correction du ")) &&
                 text.contains(QStringLiteral("temps 600 -> 900 s, volume 0 -> 1048576 octets : "
                                              "Démo Un\r\n")),
             qPrintable(text));
    // The counter is told once, for Démo Un.
    QCOMPARE(f.saved, QStringList{un});
}

void TestFrmOptions::planCancelledChangesNothing()
{
    OptionsFixture f;
    const QString un = QStringLiteral("Démo Un");
    f.setTimes(un, QStringLiteral("3600"), QStringLiteral("600"));
    QFile config(f.ConfigFilePath);
    QVERIFY(config.open(QIODevice::ReadOnly));
    const QByteArray before = config.readAll();
    config.close();
    frmOptions& d = f.open();
    d.setPlanAsker(
        [](const QString&, const PlanForm&, int) -> std::optional<PlanChoices> { return {}; });
    d.cmdForfait->click();
    QVERIFY(config.open(QIODevice::ReadOnly));
    // The record file is unchanged byte for byte, and no volume file appears.
    QCOMPARE(config.readAll(), before);
    QVERIFY(!QFile::exists(VolumePath()));
}

// "alertes" and "unites" are written once chosen; a list that does not read
// is refused and nothing is written.
void TestFrmOptions::plansParameters()
{
    OptionsFixture f;
    frmOptions& d = f.open();
    // With nothing stored, the alerts read 80,100 and the unit list is on its first entry.
    QCOMPARE(d.txtAlertes->text(), QStringLiteral("80,100"));
    QCOMPARE(d.cboUnites->currentIndex(), 0);
    // One entry that is not a number refuses the whole save.
    d.txtAlertes->setText(QStringLiteral("50, 80 ,abc"));
    d.cmdValider[1]->click();
    QCOMPARE(f.messages.lastText(),
             QStringLiteral("Les alertes sont des pourcentages de 1 à 100 séparés par des "
                            "virgules (par exemple 80,100)."));
    // No batch at all: the other parameters are not written either.
    QCOMPARE(f.settings.batches, 0);
    // Semicolons and spaces are accepted; the stored form joins the values with commas and no
    // spaces.
    d.txtAlertes->setText(QStringLiteral("50; 80"));
    d.cboUnites->setCurrentIndex(1);
    d.cmdValider[1]->click();
    QCOMPARE(f.settings.values.value(kAlertesSetting), QStringLiteral("50,80"));
    QCOMPARE(f.settings.values.value(kUnitesSetting), QStringLiteral("1000"));
}

void TestFrmOptions::languageSaved_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("written"); // "-": the key stays out of the file
    QTest::addColumn<bool>("told");       // the save message tells of the next start
    // Auto left as it was with no stored key: the key stays absent and nothing more is said.
    QTest::newRow("no setting, left on auto") << QString() << 0 << QStringLiteral("-") << false;
    // A real change: en is written and the message adds the next-start line.
    QTest::newRow("no setting, English") << QString() << 2 << QStringLiteral("en") << true;
    // fr kept is written again, with no extra line.
    QTest::newRow("French kept") << QStringLiteral("fr") << 1 << QStringLiteral("fr") << false;
    // Going back to auto writes the word auto and adds the next-start line.
    QTest::newRow("French, back to auto")
        << QStringLiteral("fr") << 0 << QStringLiteral("auto") << true;
    // An unknown stored value opens as auto; keeping auto writes auto with no extra line.
    QTest::newRow("unknown value shown as auto")
        << QStringLiteral("de") << 0 << QStringLiteral("auto") << false;
}

// The language is saved with the other parameters, in the same write.
void TestFrmOptions::languageSaved()
{
    QFETCH(QString, stored);
    QFETCH(int, chosen);
    QFETCH(QString, written);
    QFETCH(bool, told);
    OptionsFixture f;
    if (!stored.isEmpty())
        f.settings.values.insert(kLanguageSetting, stored);
    frmOptions& d = f.open();
    // Three entries, by index: 0 is auto, 1 French and 2 English.
    QCOMPARE(d.cboLangue->count(), 3);
    // Only fr opens on index 1; no value or an unknown one opens on 0.
    QCOMPARE(d.cboLangue->currentIndex(), stored == QLatin1String("fr") ? 1 : 0);
    d.cboLangue->setCurrentIndex(chosen);
    d.cmdValider[1]->click();
    QCOMPARE(f.settings.batches, 1);
    // "-" is returned for a missing key, matching the rows' marker.
    QCOMPARE(f.settings.values.value(kLanguageSetting, QStringLiteral("-")), written);
    const QString saved = QStringLiteral("Les paramètres ont été enregistrés.");
    QCOMPARE(f.messages.lastText(),
             told ? saved + QStringLiteral("\r\nLa langue choisie s'appliquera au prochain "
                                           "démarrage du programme.")
                  : saved);
}

void TestFrmOptions::languages_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("position");
    QTest::newRow("French") << Language::French << "Options de Chronelle"
                            << "Centrer à l'écran";
    QTest::newRow("English") << Language::English << "Chronelle options"
                             << "Centre of the screen";
}

// The dialog in each language: its texts, captions that fit, and on each page
// access keys that differ (the selector's buttons are on every page).
void TestFrmOptions::languages()
{
    QFETCH(Language, language);
    // Fails the row if the translation for its language cannot be installed.
    QVERIFY(installProgramTranslation(language));
    // On leaving the slot, every translator the application holds is removed and deleted, so the
    // next row and later slots start with none installed.
    const auto french = qScopeGuard([] {
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    });
    OptionsFixture f;
    frmOptions& d = f.open();
    QTEST(d.windowTitle(), "title");
    QTEST(d.cboAffichage->itemText(4), "position");
    // The French entry shows its own name in every language.
    QCOMPARE(d.cboLangue->itemText(1), QStringLiteral("Français"));
    captionsFit(d);
    // On each page, the selector panel's buttons and the page's own buttons must not share an
    // access key; buttons with none give an empty sequence and are allowed.
    for (QFrame* page : d.Cadre) {
        QList<QKeySequence> keys;
        for (const QWidget* holder :
             {static_cast<const QWidget*>(d.panneau), static_cast<const QWidget*>(page)}) {
            for (const QAbstractButton* b : holder->findChildren<QAbstractButton*>()) {
                // QKeySequence::mnemonic gives the Alt key of a caption's '&' letter, or an empty
                // sequence.
                const QKeySequence key = QKeySequence::mnemonic(b->text());
                QVERIFY2(key.isEmpty() || !keys.contains(key), qPrintable(b->text()));
                keys << key;
            }
        }
    }
}

// Creates the application object that widget tests need and runs every slot of TestFrmOptions.
QTEST_MAIN(TestFrmOptions)
#include "test_frmoptions.moc"
