/*
 * Drives the registration dialog frmEnregistrement through a WindowFixture, which records messages
 * and shell requests and supplies a clock, a screen and a home folder. The dialog starts on an
 * information page. Accepting it and pressing OK shows the form page. On that page cmdPlus toggles
 * a supplement panel with a choice list, optChoix picks the document format (0 HTML, 1 text, 2
 * RTF), and the save and print buttons write the document and pass it to the shell. The tests
 * cover layout, keyboard handling, digit filtering, input checks, empty-form refusal, document
 * writing, the messages shown and accessible names. They also call the digitsOnly filter directly.
 */
#include "feedback/digitsonly.h"
#include "feedback/frmenregistrement.h"
#include "ui/appearance.h"
#include "ui/shellutils.h"
#include "windowfixture.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

// Lets makerLinks carry a ShellResult in a data column.
Q_DECLARE_METATYPE(chronelle::ShellResult)

class TestFrmEnregistrement : public QObject
{
    Q_OBJECT
  private slots:
    void loadState();
    void informationText_data();
    void informationText();
    void missingInformationText();
    void acceptance();
    void choicesSetDirectly();
    void smallScreen();
    void enterMovesToTheNextField_data();
    void enterMovesToTheNextField();
    void addressTakesLineBreaksWithShift();
    void digitsOnly_data();
    void digitsOnly();
    void digitFieldsTyping_data();
    void digitFieldsTyping();
    void digitFieldsPasting_data();
    void digitFieldsPasting();
    void supplementPanel();
    void choiceList_data();
    void choiceList();
    void checks_data();
    void checks();
    void emptyForm_data();
    void emptyForm();
    void documents_data();
    void documents();
    void rtfHasNoPrintCommand();
    void documentThatCannotBeWritten();
    void executerMissingFile();
    void makerLinks_data();
    void makerLinks();
    void keys();
    void helpPages();
    void everyControlHasAnAccessibleName();
};

namespace
{

// qobject_cast gives null when the field at this index is not a QLineEdit, so callers use this
// only for single-line fields.
QLineEdit* lineField(frmEnregistrement& form, int index)
{
    return qobject_cast<QLineEdit*>(form.txtCoordonnees[index]);
}

// Accepts the information text and opens the form page, window shown and active.
void openFormPage(frmEnregistrement& form)
{
    // The window must be active so focus and key clicks reach it. Checking the first acceptance
    // choice enables cmdOK, and clicking OK then shows the form page.
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.optAcceptation[0]->click();
    form.cmdOK->click();
}

} // namespace

void TestFrmEnregistrement::loadState()
{
    WindowFixture f;
    // The form is checked as built, without being shown.
    frmEnregistrement form(f.services);
    QCOMPARE(form.windowTitle(), QStringLiteral("Enregistrement de Chronelle"));
    QVERIFY(form.isModal());
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    const QSize outer = outerFrame(&form).size();
    // The fixture's screen is 800 by 600 here. The outer frame, title bar included, is centred: a
    // frame W wide sits at x = (800 - W) / 2.
    QCOMPARE(form.pos(), QPoint((800 - outer.width()) / 2, (600 - outer.height()) / 2));
    QVERIFY(form.fraInformation->isVisibleTo(&form));
    QVERIFY(!form.fraCoordonnees->isVisibleTo(&form));
    // isVisibleTo checks against the parent, so these panels are hidden even though the form
    // itself is not shown yet.
    QVERIFY(!form.fraSupplement->isVisibleTo(form.fraCoordonnees));
    QVERIFY(!form.lstChoix->isVisibleTo(form.fraSupplement));
    QVERIFY(!form.optAcceptation[0]->isChecked() && !form.optAcceptation[1]->isChecked());
    QVERIFY(!form.cmdOK->isEnabled());
    QVERIFY(form.cmdInfoSupp->isEnabled());
    // Only the product and number fields start filled, and they are disabled. Every other field is
    // empty and enabled.
    for (int i = 0; i < kFieldCount; ++i) {
        const QString expected = i == kProduit  ? QStringLiteral("Chronelle")
                                 : i == kNumero ? QStringLiteral("XXX")
                                                : QString();
        QCOMPARE(form.fieldText(i), expected);
        QCOMPARE(form.txtCoordonnees[i]->isEnabled(), i != kProduit && i != kNumero);
    }
    for (QRadioButton* choice : form.optChoix)
        QVERIFY(!choice->isChecked());
    QVERIFY(!form.cmdEnregistrement->isEnabled());
    QVERIFY(!form.cmdImprimer->isEnabled());
    QCOMPARE(form.cmdImprimer->toolTip(), QStringLiteral("Imprimer le formulaire"));
    QCOMPARE(form.optChoix[0]->toolTip(), QStringLiteral("e-mail"));
    QCOMPARE(form.txtAdresseAuteur->toPlainText(),
             QStringLiteral("Atelier Trevalde\n12, rue des Exemples\n75000 Paris - France"));
    QCOMPARE(form.lblSociete->text(), QStringLiteral("Trevalde"));
    QCOMPARE(form.lblMail->text(), QStringLiteral("chronelle@trevalde.fr"));
    // The "Tag" property holds the mail link that a click on lblMail opens, as makerLinks checks.
    QCOMPARE(form.lblMail->property("Tag").toString(),
             QStringLiteral("mailto:chronelle@trevalde.fr?subject=Chronelle"));
    QCOMPARE(form.lblSite->text(), QStringLiteral("https://www.trevalde.fr/chronelle/"));
    QCOMPARE(form.Label3->text(), QStringLiteral("Pour afficher l'aide, appuyez sur F1..."));
    QVERIFY(f.messages.shown.isEmpty());
}

void TestFrmEnregistrement::informationText_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    // A file that is valid UTF-8 is read as UTF-8, with CR LF shown as LF. Bytes that are not
    // valid UTF-8 fall back to Latin-1, so 0xE9 shows as é.
    QTest::newRow("utf-8") << QByteArray("Données\r\nconfidentielles.\r\n")
                           << "Données\nconfidentielles.\n";
    QTest::newRow("latin-1") << QByteArray("Donn\xe9"
                                           "es")
                             << "Données";
}

void TestFrmEnregistrement::informationText()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    WindowFixture f;
    f.addResource(QStringLiteral("informations.txt"), file);
    frmEnregistrement form(f.services);
    QCOMPARE(form.txtInformations->toPlainText(), shown);
    QVERIFY(form.txtInformations->isReadOnly());
    QVERIFY(form.optAcceptation[0]->isEnabled());
}

void TestFrmEnregistrement::missingInformationText()
{
    WindowFixture f;
    // The fixture supplies informations.txt, so removing it makes the constructor show exactly one
    // message. Both acceptance choices are then disabled and no text is shown. cmdInfoSupp stays
    // enabled.
    QVERIFY(QFile::remove(f.share() + QStringLiteral("informations.txt")));
    frmEnregistrement form(f.services);
    QCOMPARE(f.messages.shown.size(), 1);
    const ShownMessage& m = f.messages.shown[0];
    QCOMPARE(m.title, QStringLiteral("Fichier d'informations introuvable"));
    QCOMPARE(m.text, QStringLiteral("Impossible d'afficher les informations. Le fichier "
                                    "INFORMATIONS.TXT est introuvable.\r\nCelui-ci devrait se "
                                    "trouver dans le dossier: ") +
                         f.home.path() + QStringLiteral("/share"));
    QCOMPARE(m.icon, MsgIcon::Information);
    QCOMPARE(m.buttons, MsgButtons::Ok);
    QVERIFY(!form.optAcceptation[0]->isEnabled());
    QVERIFY(!form.optAcceptation[1]->isEnabled());
    QVERIFY(!form.cmdOK->isEnabled());
    QVERIFY(form.cmdInfoSupp->isEnabled());
    QCOMPARE(form.txtInformations->toPlainText(), QString());
}

void TestFrmEnregistrement::acceptance()
{
    WindowFixture f;
    frmEnregistrement form(f.services);
    form.show();
    // OK is enabled only while the first choice is checked. Checking the second choice disables it
    // again.
    form.optAcceptation[0]->click();
    QVERIFY(form.cmdOK->isEnabled());
    form.optAcceptation[1]->click();
    QVERIFY(!form.cmdOK->isEnabled());
    form.optAcceptation[0]->click();
    form.cmdOK->click();
    QVERIFY(!form.fraInformation->isVisible());
    QVERIFY(form.fraCoordonnees->isVisible());
    QVERIFY(!form.fraSupplement->isVisible());
    // Leaving the information page disables its controls as well as hiding them.
    for (QWidget* w : {static_cast<QWidget*>(form.cmdInfoSupp), static_cast<QWidget*>(form.cmdOK),
                       static_cast<QWidget*>(form.optAcceptation[0]),
                       static_cast<QWidget*>(form.optAcceptation[1])})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
}

// Screen readers and other assistive tools set a choice's state without a click.
void TestFrmEnregistrement::choicesSetDirectly()
{
    WindowFixture f;
    frmEnregistrement form(f.services);
    form.show();
    // Enabling follows the checked state, not only clicks. A document format chosen the same way
    // enables both document buttons.
    form.optAcceptation[0]->setChecked(true);
    QVERIFY(form.cmdOK->isEnabled());
    form.optAcceptation[1]->setChecked(true);
    QVERIFY(!form.cmdOK->isEnabled());
    form.optAcceptation[0]->setChecked(true);
    form.cmdOK->click();
    QVERIFY(!form.cmdEnregistrement->isEnabled() && !form.cmdImprimer->isEnabled());
    form.optChoix[2]->setChecked(true);
    QVERIFY(form.cmdEnregistrement->isEnabled() && form.cmdImprimer->isEnabled());
}

// At 640 x 480 the form, title bar included, stays on the screen and scrolls to
// its lowest controls; on a screen large enough nothing scrolls.
void TestFrmEnregistrement::smallScreen()
{
    WindowFixture f;
    // The fixture takes the screen size at fifteen units per pixel, as the 640 x 480 check below
    // shows.
    f.screen.size = QSize(640 * 15, 480 * 15);
    frmEnregistrement form(f.services);
    form.show();
    const QRect frame = outerFrame(&form);
    QVERIFY(QRect(0, 0, 640, 480).contains(frame));
    auto* scroller = form.findChild<QScrollArea*>();
    QVERIFY(scroller);
    for (QWidget* low :
         {static_cast<QWidget*>(form.cmdQuitter), static_cast<QWidget*>(form.Label3)}) {
        // The lowest controls are scrolled into view one at a time. Each one's rectangle, mapped
        // into the form, must then lie inside the form.
        scroller->ensureWidgetVisible(low, 0, 0);
        const QRect shown(low->mapTo(&form, QPoint(0, 0)), low->size());
        QVERIFY2(form.rect().contains(shown), qPrintable(low->objectName()));
    }

    WindowFixture large;
    frmEnregistrement whole(large.services);
    QVERIFY(!whole.findChild<QScrollArea*>());
    // On a large enough screen the form has no scroll area and takes its full size.
    QCOMPARE(whole.size(), QSize(px(6420), px(7965)));
}

void TestFrmEnregistrement::enterMovesToTheNextField_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("next");
    // Return in fields 0 to kEmail moves focus to the next index, so kEmail leads to
    // kSiteInternet. From the site, connu, autre, note and remarks fields focus stays where it is.
    for (int i = 0; i <= kEmail; ++i)
        QTest::newRow(qPrintable(QString::number(i))) << i << i + 1;
    for (int i : {int(kSiteInternet), int(kConnu), int(kAutre), int(kNote), int(kRemarques)})
        QTest::newRow(qPrintable(QString::number(i) + " stays")) << i << i;
}

void TestFrmEnregistrement::enterMovesToTheNextField()
{
    QFETCH(int, index);
    QFETCH(int, next);
    WindowFixture f;
    frmEnregistrement form(f.services);
    openFormPage(form);
    // The supplement panel is opened so its fields can take focus.
    form.cmdPlus->click();
    QWidget* field = form.txtCoordonnees[index];
    field->setFocus();
    // Focus arrives through the event loop, so QTRY waits for it.
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form.txtCoordonnees[next]);
    QVERIFY(form.isVisible());
    // Return must leave no character behind in a single-line field, and the dialog must stay open.
    if (index != kRemarques)
        QCOMPARE(form.fieldText(index), QString());
    else
        QCOMPARE(form.fieldText(index), QStringLiteral("\n")); // the remarks take line breaks
}

void TestFrmEnregistrement::addressTakesLineBreaksWithShift()
{
    WindowFixture f;
    frmEnregistrement form(f.services);
    openFormPage(form);
    QWidget* address = form.txtCoordonnees[kAdresse];
    address->setFocus();
    QTest::keyClicks(address, QStringLiteral("1 rue A"));
    // Plain Return would move on to the next field; Shift+Return puts a line break in the address
    // and keeps focus there.
    QTest::keyClick(address, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(address, QStringLiteral("Paris"));
    QCOMPARE(form.fieldText(kAdresse), QStringLiteral("1 rue A\nParis"));
    QVERIFY(address->hasFocus());
}

void TestFrmEnregistrement::digitsOnly_data()
{
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("cursorAfter");
    // maxLength 0 lets any number of digits through. Non-digits are dropped and the cursor moves
    // back by the number removed before it: "1a2" with cursor 2 gives cursor 1. With a limit,
    // digits over it are dropped just before the cursor. "312" with cursor 1 loses the 3 and ends
    // at 0. "1a2b3" filters to "123" with the cursor at 3 and loses the 3.
    QTest::newRow("digit typed") << "12"
                                 << "123" << 0 << 3 << "123" << 3;
    QTest::newRow("letter typed") << "12"
                                  << "12a" << 0 << 3 << "12" << 2;
    QTest::newRow("letter in the middle") << "12"
                                          << "1a2" << 0 << 2 << "12" << 1;
    QTest::newRow("pasted number") << ""
                                   << "06 12-34.56" << 0 << 11 << "06123456" << 8;
    QTest::newRow("full mark") << "12"
                               << "123" << 2 << 3 << "12" << 2;
    QTest::newRow("full mark, typed first") << "12"
                                            << "312" << 2 << 1 << "12" << 0;
    QTest::newRow("mark pasted") << ""
                                 << "1a2b3" << 2 << 5 << "12" << 2;
    QTest::newRow("mark replaced") << "12"
                                   << "7" << 2 << 1 << "7" << 1;
    QTest::newRow("mark of ten") << "1"
                                 << "10" << 2 << 2 << "10" << 2;
}

void TestFrmEnregistrement::digitsOnly()
{
    QFETCH(QString, previous);
    QFETCH(QString, proposed);
    QFETCH(int, maxLength);
    QFETCH(int, cursor);
    QFETCH(QString, result);
    QFETCH(int, cursorAfter);
    QCOMPARE(chronelle::digitsOnly(previous, proposed, maxLength, &cursor), result);
    QCOMPARE(cursor, cursorAfter);
}

void TestFrmEnregistrement::digitFieldsTyping_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("held");
    // Typed text goes through the same filter as input arrives. For the mark, "x1y03" keeps 1 and
    // 0, and the 3 is refused because the mark is full. Backspace then removes the last character.
    // The post code is not filtered.
    QTest::newRow("mobile") << int(kMobile) << "a0b6 1-2"
                            << "0612";
    QTest::newRow("telephone") << int(kTelephone) << "(04) 78"
                               << "0478";
    QTest::newRow("fax") << int(kFax) << "fax:9"
                         << "9";
    QTest::newRow("mark") << int(kNote) << "x1y03"
                          << "10";
    QTest::newRow("post code takes letters") << int(kCodePostal) << "B-1000"
                                             << "B-1000";
}

void TestFrmEnregistrement::digitFieldsTyping()
{
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QString, held);
    WindowFixture f;
    frmEnregistrement form(f.services);
    openFormPage(form);
    form.cmdPlus->click();
    QLineEdit* field = lineField(form, index);
    field->setFocus();
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), held);
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), held.chopped(1));
}

void TestFrmEnregistrement::digitFieldsPasting_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("held");
    // Ctrl+V and paste() are filtered the same way: "+33 6 12" becomes "33612". Fields outside the
    // digit set keep what is pasted.
    QTest::newRow("Ctrl+V") << int(kTelephone) << "04 78-12.34" << true << "04781234";
    QTest::newRow("context menu") << int(kMobile) << "+33 6 12" << false << "33612";
    QTest::newRow("mark") << int(kNote) << "note: 8" << true << "8";
    QTest::newRow("other fields as pasted") << int(kNom) << "O'Brien 2" << true << "O'Brien 2";
}

void TestFrmEnregistrement::digitFieldsPasting()
{
    QFETCH(int, index);
    QFETCH(QString, clipboard);
    QFETCH(bool, byKey);
    QFETCH(QString, held);
    WindowFixture f;
    frmEnregistrement form(f.services);
    openFormPage(form);
    form.cmdPlus->click();
    QLineEdit* field = lineField(form, index);
    field->setFocus();
    QGuiApplication::clipboard()->setText(clipboard);
    if (byKey)
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    else
        field->paste(); // what the context menu's Paste does
    QCOMPARE(field->text(), held);
}

void TestFrmEnregistrement::supplementPanel()
{
    WindowFixture f;
    frmEnregistrement form(f.services);
    openFormPage(form);
    QVERIFY(!form.fraSupplement->isVisible());
    form.cmdPlus->click();
    QVERIFY(form.fraSupplement->isVisible());
    QCOMPARE(form.fraSupplement->pos(), QPoint(8, 136)); // 120, 2040 twips
    form.cmdPlus->click();
    QVERIFY(!form.fraSupplement->isVisible());
    form.cmdPlus->click();
    // A click on lblFermer closes the panel just as a second cmdPlus does.
    QTest::mouseClick(form.lblFermer, Qt::LeftButton);
    QVERIFY(!form.fraSupplement->isVisible());

    // The list opens and closes with its button, and closes when the mouse
    // moves over the panel itself.
    form.cmdPlus->click();
    form.cmdListe->click();
    QVERIFY(form.lstChoix->isVisible());
    form.cmdListe->click();
    QVERIFY(!form.lstChoix->isVisible());
    form.cmdListe->click();
    // Moving over the list and Label1_14 must keep it open; the short wait shows no close comes
    // late. Moving to the panel's lower-left corner closes it, possibly after a delay, hence QTRY.
    QTest::mouseMove(form.lstChoix->viewport());
    QTest::mouseMove(form.Label1_14);
    QTest::qWait(20);
    QVERIFY(form.lstChoix->isVisible());
    QTest::mouseMove(form.fraSupplement, QPoint(3, form.fraSupplement->height() - 3));
    QTRY_VERIFY(!form.lstChoix->isVisible());
    // Typed answers survive the panel closing and opening.
    form.setFieldText(kRemarques, QStringLiteral("Bien"));
    form.cmdPlus->click();
    form.cmdPlus->click();
    QCOMPARE(form.fieldText(kRemarques), QStringLiteral("Bien"));
}

void TestFrmEnregistrement::choiceList_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("focusOnOther");
    // Clicking a row writes that row's text into the connu field and hides the list. Only
    // "Autre..." then moves focus to the autre field.
    QTest::newRow("Internet") << 0 << "Internet" << false;
    QTest::newRow("Presse") << 1 << "Presse" << false;
    QTest::newRow("Collègue") << 2 << "Collègue" << false;
    QTest::newRow("Ami") << 3 << "Ami" << false;
    QTest::newRow("Autre...") << 4 << "Autre..." << true;
}

void TestFrmEnregistrement::choiceList()
{
    QFETCH(int, row);
    QFETCH(QString, answer);
    QFETCH(bool, focusOnOther);
    WindowFixture f;
    frmEnregistrement form(f.services);
    openFormPage(form);
    form.cmdPlus->click();
    // Focus starts on the note field, so it is not already on the autre field before the click.
    form.txtCoordonnees[kNote]->setFocus();
    form.cmdListe->click();
    QListWidgetItem* item = form.lstChoix->item(row);
    QTest::mouseClick(form.lstChoix->viewport(), Qt::LeftButton, {},
                      form.lstChoix->visualItemRect(item).center());
    QVERIFY(!form.lstChoix->isVisible());
    QCOMPARE(form.fieldText(kConnu), answer);
    QWidget* focus = QApplication::focusWidget();
    if (focusOnOther)
        QCOMPARE(focus, form.txtCoordonnees[kAutre]);
    else
        QVERIFY(focus != form.txtCoordonnees[kAutre]);
}

void TestFrmEnregistrement::checks_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("mail");
    QTest::addColumn<int>("refused"); // the field refused, -1 for none
    QTest::newRow("both empty") << ""
                                << "" << -1;
    QTest::newRow("site in capitals") << "HTTP://WWW.EXAMPLE.ORG"
                                      << "" << -1;
    QTest::newRow("secure site") << "https://www.example.org"
                                 << "" << -1;
    QTest::newRow("secure site in capitals") << "HTTPS://example.org"
                                             << "" << -1;
    QTest::newRow("site without scheme") << "www.example.org"
                                         << "" << int(kSiteInternet);
    QTest::newRow("other scheme") << "ftp://example.org"
                                  << "" << int(kSiteInternet);
    QTest::newRow("mail") << ""
                          << "a@b.c" << -1;
    QTest::newRow("mail without dot") << ""
                                      << "a@b" << int(kEmail);
    QTest::newRow("mail without at") << ""
                                     << "a.b" << int(kEmail);
    QTest::newRow("dot before at") << ""
                                   << "a.b@c" << -1;
    QTest::newRow("both wrong: site first") << "www.example.org"
                                            << "a@b" << int(kSiteInternet);
}

void TestFrmEnregistrement::checks()
{
    QFETCH(QString, site);
    QFETCH(QString, mail);
    QFETCH(int, refused);
    WindowFixture f;
    frmEnregistrement form(f.services);
    openFormPage(form);
    form.setFieldText(kNom, QStringLiteral("Dupont"));
    form.setFieldText(kSiteInternet, site);
    form.setFieldText(kEmail, mail);
    // The cursor is put back at 0, so the selection check below shows that the form itself selects
    // the refused field's whole text.
    lineField(form, kSiteInternet)->setCursorPosition(0);
    lineField(form, kEmail)->setCursorPosition(0);
    // Choice 1 is the text format, so an accepted form opens formulaire.txt.
    form.optChoix[1]->click();
    // Focus is put on another field first, so that focus on the refused field comes from the form.
    form.txtCoordonnees[kNom]->setFocus();
    form.cmdEnregistrement->click();
    if (refused < 0) {
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(f.shell.opened, QStringList{f.home.file(QStringLiteral("formulaire.txt"))});
        return;
    }
    QCOMPARE(f.messages.shown.size(), 1);
    const ShownMessage& m = f.messages.shown[0];
    QCOMPARE(m.title, QStringLiteral("Donnée incorrecte"));
    QCOMPARE(m.text,
             refused == kSiteInternet
                 ? QStringLiteral("L'adresse de votre site Internet semble non conforme.")
                 : QStringLiteral("Veuillez saisir une adresse e-mail au format user@example.com"));
    QCOMPARE(m.icon, MsgIcon::Information);
    QLineEdit* field = lineField(form, refused);
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->selectedText(), field->text());
    QVERIFY(f.shell.opened.isEmpty());
    // A refused field stops the save before any document is written.
    QVERIFY(!QFile::exists(f.home.file(QStringLiteral("formulaire.txt"))));
}

void TestFrmEnregistrement::emptyForm_data()
{
    QTest::addColumn<bool>("print");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("empty");
    // Spaces or a blank remarks field count as nothing typed, as do the prefilled product and
    // number. Any non-blank answer counts, including the site, a list choice or a mark. The
    // message title depends on whether the document was to be shown or printed.
    QTest::newRow("show, nothing typed") << false << int(kNom) << "" << true;
    QTest::newRow("print, nothing typed") << true << int(kNom) << "" << true;
    QTest::newRow("spaces only") << false << int(kNom) << "   " << true;
    QTest::newRow("blank remarks") << true << int(kRemarques) << " \n " << true;
    QTest::newRow("a name") << false << int(kNom) << "Dupont" << false;
    QTest::newRow("a web site") << false << int(kSiteInternet) << "http://example.org" << false;
    QTest::newRow("a choice from the list") << true << int(kConnu) << "Autre..." << false;
    QTest::newRow("a mark") << false << int(kNote) << "7" << false;
}

void TestFrmEnregistrement::emptyForm()
{
    QFETCH(bool, print);
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(bool, empty);
    WindowFixture f;
    frmEnregistrement form(f.services);
    openFormPage(form);
    form.setFieldText(index, text);
    form.optChoix[1]->click();
    (print ? form.cmdImprimer : form.cmdEnregistrement)->click();
    if (!empty) {
        QVERIFY(f.messages.shown.isEmpty());
        // An accepted form reaches the shell exactly once: it is either opened or printed.
        QCOMPARE(f.shell.opened.size() + f.shell.printed.size(), 1);
        return;
    }
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown[0].title, print ? QStringLiteral("Impression impossible")
                                              : QStringLiteral("Affichage impossible"));
    QCOMPARE(f.messages.shown[0].text, QStringLiteral("Vous n'avez saisi aucune donnée."));
    QCOMPARE(f.messages.shown[0].icon, MsgIcon::Information);
    QVERIFY(f.shell.opened.isEmpty() && f.shell.printed.isEmpty());
    QVERIFY(!QFile::exists(f.home.file(QStringLiteral("formulaire.txt"))));
}

void TestFrmEnregistrement::documents_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("print");
    QTest::addColumn<QString>("file");
    for (bool print : {false, true}) {
        const QString verb = print ? QStringLiteral(" print") : QStringLiteral(" open");
        QTest::newRow(qPrintable("html" + verb)) << 0 << print << "formulaire.htm";
        QTest::newRow(qPrintable("text" + verb)) << 1 << print << "formulaire.txt";
        QTest::newRow(qPrintable("rtf" + verb)) << 2 << print << "formulaire.rtf";
    }
}

void TestFrmEnregistrement::documents()
{
    QFETCH(int, choice);
    QFETCH(bool, print);
    QFETCH(QString, file);
    WindowFixture f;
    frmEnregistrement form(f.services);
    openFormPage(form);
    form.cmdPlus->click();
    form.setFieldText(kNom, QStringLiteral("Lefèvre"));
    form.setFieldText(kAdresse, QStringLiteral("12, allée des Tilleuls\nBâtiment B"));
    form.setFieldText(kRemarques, QStringLiteral("Un\nDeux\nTrois"));
    // The mark is typed with key clicks so it goes through the digit filter, unlike setFieldText.
    QTest::keyClicks(form.txtCoordonnees[kNote], QStringLiteral("7"));
    form.optChoix[choice]->click();
    QVERIFY(form.cmdEnregistrement->isEnabled() && form.cmdImprimer->isEnabled());
    (print ? form.cmdImprimer : form.cmdEnregistrement)->click();

    const QString path = f.home.file(file);
    QCOMPARE(print ? f.shell.printed : f.shell.opened, QStringList{path});
    // The form keeps the path of the document it wrote in the member for that format.
    QCOMPARE(choice == 0   ? form.fichier_html
             : choice == 1 ? form.fichier_texte
                           : form.fichier_rtf,
             path);
    // The answers carry the fixture clock's date. The saved bytes must equal the writer's output
    // for these answers, so the form adds nothing of its own.
    const FeedbackForm answers = form.formulaire();
    QCOMPARE(answers.fields[kNote], QStringLiteral("7"));
    QCOMPARE(answers.date, f.clock.now().date());
    const QByteArray expected = choice == 0   ? htmlFormDocument(answers)
                                : choice == 1 ? textFormDocument(answers)
                                              : rtfFormDocument(answers);
    QCOMPARE(readFile(path), expected);
    QVERIFY(f.messages.shown.isEmpty());

    // Run again after a change: the document is rewritten with the new answers.
    form.setFieldText(kNom, QStringLiteral("Martin"));
    (print ? form.cmdImprimer : form.cmdEnregistrement)->click();
    // A second run overwrites the document with the new answers.
    QVERIFY(readFile(path).contains("Martin"));
    QCOMPARE(form.fieldText(kNom), QStringLiteral("Martin"));
}

void TestFrmEnregistrement::rtfHasNoPrintCommand()
{
    WindowFixture f;
    // When the shell has no program to print the file, an Information message naming the type is
    // shown after the print request.
    f.shell.printResult = ShellResult::NoAssociation; // as the desktop answers for RTF
    frmEnregistrement form(f.services);
    openFormPage(form);
    form.setFieldText(kNom, QStringLiteral("Dupont"));
    form.optChoix[2]->click();
    form.cmdImprimer->click();
    QCOMPARE(f.shell.printed, QStringList{f.home.file(QStringLiteral("formulaire.rtf"))});
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown[0].title, QStringLiteral("Information"));
    QCOMPARE(f.messages.shown[0].text,
             QStringLiteral("Aucune application associée avec le type de fichier RTF ."));
    QCOMPARE(f.messages.shown[0].icon, MsgIcon::Information);
}

void TestFrmEnregistrement::documentThatCannotBeWritten()
{
    WindowFixture f;
    // A directory at the target path makes the write fail. A Critical message then names the file
    // and the data folder, and the shell is not called.
    QVERIFY(QDir().mkpath(f.home.file(QStringLiteral("formulaire.htm"))));
    frmEnregistrement form(f.services);
    openFormPage(form);
    form.setFieldText(kNom, QStringLiteral("Dupont"));
    form.optChoix[0]->click();
    form.cmdEnregistrement->click();
    QVERIFY(f.shell.opened.isEmpty());
    QCOMPARE(f.messages.shown.size(), 1);
    const ShownMessage& m = f.messages.shown[0];
    QCOMPARE(m.title, QStringLiteral("Écriture impossible"));
    QCOMPARE(m.text, QStringLiteral(
                         "Le fichier formulaire.htm n'a pas pu être écrit dans le dossier:\r\n") +
                         f.home.path() +
                         QStringLiteral("/data\r\nVérifiez que ce dossier existe, qu'il n'est pas "
                                        "protégé en écriture et que le disque n'est pas plein."));
    QCOMPARE(m.icon, MsgIcon::Critical);
}

void TestFrmEnregistrement::executerMissingFile()
{
    WindowFixture f;
    frmEnregistrement form(f.services);
    const QString path = f.home.file(QStringLiteral("formulaire.htm"));
    // Executer checks that the file exists before calling the shell. A missing file gives a
    // Critical message with only an OK button.
    form.Executer(path, QStringLiteral("open"), false);
    QVERIFY(f.shell.opened.isEmpty());
    QCOMPARE(f.messages.shown.size(), 1);
    const ShownMessage& m = f.messages.shown[0];
    QCOMPARE(m.title, QStringLiteral("Fichier introuvable"));
    QCOMPARE(m.text, path +
                         QStringLiteral("\r\n est introuvable. Assurez-vous que celui-ci doit se "
                                        "trouver dans le dossier:\r\n") +
                         f.home.path() + QStringLiteral("/data"));
    QCOMPARE(m.icon, MsgIcon::Critical);
    QCOMPARE(m.buttons, MsgButtons::Ok);
}

void TestFrmEnregistrement::makerLinks_data()
{
    QTest::addColumn<bool>("mail");
    QTest::addColumn<ShellResult>("answer");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("message");
    // A click on lblMail or lblSite opens its link. A message is shown only when the shell reports
    // no associated program, so lastText is empty on success.
    QTest::newRow("mail") << true << ShellResult::Ok
                          << "mailto:chronelle@trevalde.fr?subject=Chronelle"
                          << "";
    QTest::newRow("no mail program")
        << true << ShellResult::NoAssociation << "mailto:chronelle@trevalde.fr?subject=Chronelle"
        << "Aucune application associée avec le type de fichier LLE .";
    QTest::newRow("site") << false << ShellResult::Ok << "https://www.trevalde.fr/chronelle/"
                          << "";
}

void TestFrmEnregistrement::makerLinks()
{
    QFETCH(bool, mail);
    QFETCH(ShellResult, answer);
    QFETCH(QString, opened);
    QFETCH(QString, message);
    WindowFixture f;
    f.shell.openResult = answer;
    frmEnregistrement form(f.services);
    openFormPage(form);
    QTest::mouseClick(mail ? form.lblMail : form.lblSite, Qt::LeftButton);
    QCOMPARE(f.shell.opened, QStringList{opened});
    QCOMPARE(f.messages.lastText(), message);
}

void TestFrmEnregistrement::keys()
{
    WindowFixture f;
    // F1 opens the help page from the share folder. F2 calls the about opener with the form as
    // parent. The form stays open after both.
    f.addResource(QStringLiteral("enregistrement.htm"));
    frmEnregistrement form(f.services);
    openFormPage(form);
    QWidget* field = form.txtCoordonnees[kVille];
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F1);
    QCOMPARE(f.shell.opened, QStringList{f.share() + QStringLiteral("enregistrement.htm")});
    QVERIFY(form.isVisible());

    QWidget* aboutParent = nullptr;
    form.setAboutOpener([&](QWidget* parent) { aboutParent = parent; });
    QTest::keyClick(field, Qt::Key_F2);
    QCOMPARE(aboutParent, &form);
    QVERIFY(form.isVisible());

    // Enter presses the button that has the focus and nothing else.
    form.optChoix[1]->setFocus();
    QTest::keyClick(form.optChoix[1], Qt::Key_Return);
    QVERIFY(form.isVisible());
    QTest::keyClick(form.cmdPlus, Qt::Key_Return);
    QVERIFY(form.fraSupplement->isVisible());

    // Escape closes the dialog as rejected.
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Rejected));
}

void TestFrmEnregistrement::helpPages()
{
    WindowFixture f;
    f.addResource(QStringLiteral("informations.htm"));
    frmEnregistrement form(f.services);
    // Any message from construction is cleared, so the counts below start from zero.
    f.messages.shown.clear();
    form.cmdInfoSupp->click();
    QCOMPARE(f.shell.opened, QStringList{f.share() + QStringLiteral("informations.htm")});
    QVERIFY(f.messages.shown.isEmpty());
    // A missing page is reported by the shared help routine.
    QTest::keyClick(form.cmdInfoSupp, Qt::Key_F1);
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.messages.lastText().contains(QStringLiteral("enregistrement.htm")));
}

void TestFrmEnregistrement::everyControlHasAnAccessibleName()
{
    WindowFixture f;
    frmEnregistrement form(f.services);
    // Unnamed widgets, Qt's own qt_ children and the Line and fra widgets are skipped. Every other
    // named widget needs an accessible name.
    for (QWidget* w : form.findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) ||
            name.startsWith(QLatin1String("Line")) || name.startsWith(QLatin1String("fra")))
            continue;
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(name));
    }
}

QTEST_MAIN(TestFrmEnregistrement)
#include "test_frmenregistrement.moc"
