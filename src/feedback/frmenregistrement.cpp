/*
 * A fixed-size modal dialog leads the user through a feedback form in two stages. First comes a
 * page showing an information text that must be accepted, then a page of contact and product
 * fields with a pop-over panel of optional questions. Every widget is built in code from twip
 * rectangles, and each input is stored in txtCoordonnees under its field index. formulaire() reads
 * that array into a FeedbackForm, and showOrPrint checks it, writes the chosen HTML, text or RTF
 * document and asks the shell to open or print it. All keys, Enter navigation and clicks on the
 * link labels pass through one event filter installed on the dialog and on every child that exists
 * when it is built.
 */
#include "feedback/frmenregistrement.h"

#include "core/atomicfile.h"
#include "core/maker.h"
#include "feedback/digitsonly.h"
#include "ui/appearance.h"
#include "ui/labelfit.h"
#include "ui/shellutils.h"

#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStringDecoder>
#include <QStyle>

#include <algorithm>

namespace chronelle
{

namespace
{

// Dynamic property on lblMail holding its mailto URL; it is set in Form_Load and read by
// lblMail_Click.
const char* const kTagProperty = "Tag";
const QColor kLinkColour(0, 0, 255);
const QString kOpen = QStringLiteral("open");
const QString kPrint = QStringLiteral("print");

// The accessible name comes from the caption, or from the tooltip when the caption is empty, with
// mnemonic ampersands removed: "&Quitter" becomes "Quitter".
QPushButton* button(QWidget* parent, const QString& name, const QString& caption,
                    const QRect& geometry, const QString& tooltip)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    b->setToolTip(tooltip);
    // No button is the window's default: Enter in a field never quits or shows.
    b->setAutoDefault(false);
    QString accessible = caption.isEmpty() ? tooltip : caption;
    b->setAccessibleName(accessible.remove(QLatin1Char('&')));
    return b;
}

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption,
                     const QRect& geometry, const QString& tooltip)
{
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    o->setGeometry(geometry);
    o->setToolTip(tooltip);
    o->setAccessibleName(caption);
    return o;
}

// Both pages get the same rectangle and overlap; Form_Load and cmdOK_Click make sure only one of
// them is visible.
QFrame* page(QWidget* parent, const QString& name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setGeometry(twips(60, 0, 6315, 7395));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

// A text read as UTF-8 when it is valid UTF-8, else as Latin-1 (older files).
QString decodeText(const QByteArray& bytes)
{
    // A stateless decoder judges the whole buffer in one call. Any invalid sequence makes the
    // whole file fall back to Latin-1, which accepts every byte.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

// A lone "/" is kept so a root folder is never shown as empty; "C:/data/" becomes "C:/data".
QString withoutTrailingSlash(QString folder)
{
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// An empty text counts as blank, as does one made only of spaces, tabs or line breaks.
bool isBlank(const QString& text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

} // namespace

// The flags give a title bar with a close button and no resizing. The body is sized from twips and
// the dialog takes the same size, which fitOnScreen may later reduce.
frmEnregistrement::frmEnregistrement(const Services& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_services(services)
{
    setObjectName(QStringLiteral("frmEnregistrement"));
    setWindowIcon(programIcon());
    setModal(true);
    setFont(programFont(8.25));
    m_body = new QWidget(this);
    m_body->setFixedSize(px(6420), px(7965));
    setFixedSize(m_body->size());
    // The controls must exist before Form_Load fills their texts and chooses the visible page.
    buildControls();
    Form_Load();
}

void frmEnregistrement::buildControls()
{
    cmdQuitter = button(m_body, QStringLiteral("cmdQuitter"), tr("&Quitter"),
                        twips(5100, 7500, 1215, 375), tr("Quitter"));
    // Quitting only rejects the dialog; nothing typed is saved.
    connect(cmdQuitter, &QPushButton::clicked, this, &QDialog::reject);
    Label3 =
        placedLabel(m_body, QStringLiteral("Label3"), tr("Pour afficher l'aide, appuyez sur F1..."),
                    twips(120, 7575, 4800, 225), tr("Pour afficher l'aide, appuyez sur F1..."));

    // buildSupplement must run after buildFormPage, because its panel is a child of fraCoordonnees
    // and it stores fields 14 to 17 into the same array.
    buildInformationPage();
    buildFormPage();
    buildSupplement();

    // The window sees every key before its controls.
    installEventFilter(this);
    // Only widgets that exist at this point are filtered; a widget created later needs its own
    // installEventFilter to get the shortcuts and Enter handling.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void frmEnregistrement::buildInformationPage()
{
    fraInformation = page(m_body, QStringLiteral("fraInformation"));
    Label2 = placedLabel(fraInformation, QStringLiteral("Label2"), tr("Informations"),
                         twips(120, 120, 3000, 330));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(12);
    arial.setBold(true);
    Label2->setFont(arial);

    txtInformations = new QPlainTextEdit(fraInformation);
    txtInformations->setObjectName(QStringLiteral("txtInformations"));
    txtInformations->setGeometry(twips(120, 480, 6075, 5640));
    txtInformations->setReadOnly(true);
    txtInformations->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtInformations->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtInformations->setToolTip(tr("Informations"));
    txtInformations->setAccessibleName(tr("Informations"));

    // Neither choice is checked at start, so cmdOK stays disabled until the user picks
    // "J'accepte".
    optAcceptation[0] = option(fraInformation, QStringLiteral("optAcceptation_0"), tr("J'accepte"),
                               twips(120, 6270, 1800, 255), tr("J'accepte"));
    optAcceptation[1] =
        option(fraInformation, QStringLiteral("optAcceptation_1"), tr("Je n'accepte pas"),
               twips(2040, 6270, 2400, 255), tr("Je n'accepte pas"));
    // The state change, not the click: assistive tools set the choice directly.
    for (int i = 0; i < 2; ++i)
        connect(optAcceptation[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked)
                optAcceptation_Click(i);
        });

    // Starts disabled, and only optAcceptation_Click with index 0 enables it.
    cmdOK = button(fraInformation, QStringLiteral("cmdOK"), tr("&Enregistrement"),
                   twips(120, 6720, 2400, 375), tr("Enregistrement"));
    cmdOK->setEnabled(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmEnregistrement::cmdOK_Click);
    cmdInfoSupp =
        button(fraInformation, QStringLiteral("cmdInfoSupp"), tr("&Informations supplémentaires"),
               twips(2640, 6720, 3555, 375), tr("Informations supplémentaires"));
    connect(cmdInfoSupp, &QPushButton::clicked, this, &frmEnregistrement::cmdInfoSupp_Click);
}

void frmEnregistrement::buildFormPage()
{
    fraCoordonnees = page(m_body, QStringLiteral("fraCoordonnees"));

    // The rectangles are in twips and are converted with twips() where each widget is placed.
    struct FieldPlace {
        int index;
        const char* caption;
        const char* tooltip;
        QRect label; // twips
        QRect field; // twips
    };
    // Captions are marked with QT_TRANSLATE_NOOP under the class's context, so the tr() calls in
    // the loop find their translations.
    static const FieldPlace places[] = {
        {kNom,
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Nom:"),
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Votre nom"),
         {120, 210, 840, 225},
         {960, 180, 2040, 285}},
        {kSociete,
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Société:"),
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Le nom de votre société"),
         {3120, 210, 780, 225},
         {3900, 180, 2295, 285}},
        {kPrenom,
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Prénom:"),
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Votre prénom"),
         {120, 570, 840, 225},
         {960, 540, 2040, 285}},
        {kAdresse,
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Adresse:"),
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Votre adresse"),
         {120, 930, 840, 225},
         {960, 900, 5235, 525}},
        {kCodePostal,
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Code postal:"),
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Votre numéro de code postal"),
         {120, 1530, 1080, 225},
         {1200, 1500, 900, 285}},
        {kVille,
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Ville:"),
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Votre ville"),
         {2220, 1530, 480, 225},
         {2700, 1500, 3495, 285}},
        {kPays,
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Pays:"),
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Votre pays"),
         {120, 1890, 840, 225},
         {960, 1860, 2040, 285}},
        {kMobile,
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Mobile:"),
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Votre numéro de téléphone mobile"),
         {120, 2250, 840, 225},
         {960, 2220, 1140, 285}},
        {kTelephone,
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Tél:"),
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Votre numéro de téléphone"),
         {2220, 2250, 360, 225},
         {2580, 2220, 1380, 285}},
        {kFax,
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Fax:"),
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Votre numéro de fax"),
         {4080, 2250, 360, 225},
         {4440, 2220, 1755, 285}},
        {kEmail,
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "E-mail:"),
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Votre adresse de messagerie"),
         {120, 2610, 840, 225},
         {960, 2580, 5235, 285}},
        {kSiteInternet,
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Site Internet:"),
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Votre adresse de site Internet"),
         {120, 2970, 1140, 225},
         {1260, 2940, 4935, 285}},
        {kProduit,
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Produit:"),
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Nom du produit"),
         {120, 3480, 840, 225},
         {960, 3450, 2040, 285}},
        {kNumero,
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Numéro:"),
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Numéro du produit"),
         {3120, 3480, 780, 225},
         {3900, 3450, 2295, 285}},
    };
    for (const FieldPlace& place : places) {
        const QString caption = tr(place.caption);
        QLabel* l = placedLabel(
            fraCoordonnees, QStringLiteral("lblChamp_%1").arg(place.index), caption,
            twips(place.label.x(), place.label.y(), place.label.width(), place.label.height()));
        QWidget* field = nullptr;
        // The address is the only multi-line field on this page. Tab moves the focus instead of
        // inserting a tab.
        if (place.index == kAdresse) {
            auto* box = new QPlainTextEdit(fraCoordonnees);
            box->setTabChangesFocus(true);
            field = box;
        } else {
            field = new QLineEdit(fraCoordonnees);
        }
        // The object name carries the FeedbackField index, e.g. "txtCoordonnees_3" for the
        // address.
        field->setObjectName(QStringLiteral("txtCoordonnees_%1").arg(place.index));
        field->setGeometry(
            twips(place.field.x(), place.field.y(), place.field.width(), place.field.height()));
        field->setToolTip(tr(place.tooltip));
        field->setAccessibleName(caption);
        field->setAccessibleDescription(field->toolTip());
        l->setBuddy(field);
        // This loop fills indexes kNom to kNumero (0 to 13), and buildSupplement fills kConnu to
        // kRemarques. fieldText and the event filter read entries by index, so every one must be
        // set.
        txtCoordonnees[place.index] = field;
    }
    // The three phone fields keep digits only, with no length limit. The casts hold because, of
    // this page's fields, only kAdresse was built as a QPlainTextEdit.
    for (int index : {int(kMobile), int(kTelephone), int(kFax)})
        static_cast<QLineEdit*>(txtCoordonnees[index])
            ->setValidator(new DigitsOnlyValidator(0, txtCoordonnees[index]));
    static_cast<QLineEdit*>(txtCoordonnees[kNumero])->setReadOnly(true);

    // Five separators, each a grey one-pixel line with a white one just below it, giving an etched
    // look.
    for (int i = 0; i < 5; ++i) {
        static const int lineTops[5] = {3330, 3840, 4350, 5340, 7230};
        Line1[i] = new QFrame(fraCoordonnees);
        Line1[i]->setObjectName(QStringLiteral("Line1_%1").arg(i));
        Line1[i]->setGeometry(px(120), px(lineTops[i]), px(6075), 1);
        Line2[i] = new QFrame(fraCoordonnees);
        Line2[i]->setObjectName(QStringLiteral("Line2_%1").arg(i));
        Line2[i]->setGeometry(px(120), px(lineTops[i]) + 1, px(6075), 1);
        for (QFrame* line : {Line1[i], Line2[i]}) {
            line->setAutoFillBackground(true);
            QPalette pal = line->palette();
            pal.setColor(QPalette::Window, line == Line1[i] ? QColor(128, 128, 128) : Qt::white);
            line->setPalette(pal);
        }
    }

    Label4[2] = placedLabel(fraCoordonnees, QStringLiteral("Label4_2"),
                            tr("Prenez quelques secondes pour répondre à quelques "
                               "questions.........................."),
                            twips(120, 3990, 5700, 225));
    // The "?" button shows and hides the panel of optional questions.
    cmdPlus = button(fraCoordonnees, QStringLiteral("cmdPlus"), QStringLiteral("?"),
                     twips(5880, 3945, 315, 315), tr("Renseignements complémentaires"));
    cmdPlus->setAccessibleName(cmdPlus->toolTip());
    connect(cmdPlus, &QPushButton::clicked, this, &frmEnregistrement::cmdPlus_Click);

    // Each row holds a caption and a tooltip; the HTML choice's tooltip says "e-mail" because that
    // page mails the answers.
    static const char* const choices[3][2] = {
        {QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Fichier html"),
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "e-mail")},
        {QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Fichier texte"),
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Fichier texte")},
        {QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Fichier rtf"),
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Fichier rtf")}};
    // The options sit 2040 twips apart. Their index order (0 HTML, 1 text, 2 RTF) is the order of
    // the branches in showOrPrint.
    for (int i = 0; i < 3; ++i) {
        optChoix[i] =
            option(fraCoordonnees, QStringLiteral("optChoix_%1").arg(i), tr(choices[i][0]),
                   twips(120 + 2040 * i, 4470, 1900, 255), tr(choices[i][1]));
        connect(optChoix[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked)
                optChoix_Click(i);
        });
    }
    // Display and print stay disabled until a document type is chosen in optChoix_Click.
    cmdEnregistrement = button(fraCoordonnees, QStringLiteral("cmdEnregistrement"), tr("&Afficher"),
                               twips(120, 4830, 2400, 375), tr("Afficher le formulaire"));
    cmdEnregistrement->setEnabled(false);
    connect(cmdEnregistrement, &QPushButton::clicked, this,
            &frmEnregistrement::cmdEnregistrement_Click);
    // An icon-only button: its accessible name comes from the tooltip through button().
    cmdImprimer = button(fraCoordonnees, QStringLiteral("cmdImprimer"), QString(),
                         twips(2640, 4830, 420, 375), tr("Imprimer le formulaire"));
    cmdImprimer->setIcon(printerIcon());
    cmdImprimer->setIconSize(QSize(16, 16));
    cmdImprimer->setEnabled(false);
    connect(cmdImprimer, &QPushButton::clicked, this, &frmEnregistrement::cmdImprimer_Click);

    Label4[3] = placedLabel(fraCoordonnees, QStringLiteral("Label4_3"), tr("Mes coordonnées:"),
                            twips(120, 5460, 3000, 225));
    txtAdresseAuteur = new QPlainTextEdit(fraCoordonnees);
    txtAdresseAuteur->setObjectName(QStringLiteral("txtAdresseAuteur"));
    txtAdresseAuteur->setGeometry(twips(120, 5700, 3360, 780));
    txtAdresseAuteur->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtAdresseAuteur->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtAdresseAuteur->setReadOnly(true);
    txtAdresseAuteur->setTabChangesFocus(true);
    txtAdresseAuteur->setToolTip(tr("Adresse de l'auteur"));
    txtAdresseAuteur->setAccessibleName(tr("Adresse de l'auteur"));
    Label4[1] = placedLabel(fraCoordonnees, QStringLiteral("Label4_1"), tr("E-mail:"),
                            twips(120, 6570, 840, 225));
    // Texts are filled in Form_Load. QLabel has no click signal, so clicks on these link labels
    // are caught in eventFilter.
    lblMail = placedLabel(fraCoordonnees, QStringLiteral("lblMail"), QString(),
                          twips(960, 6570, 3360, 225));
    Label4[0] = placedLabel(fraCoordonnees, QStringLiteral("Label4_0"), tr("Site Internet:"),
                            twips(120, 6840, 1140, 225));
    lblSite = placedLabel(fraCoordonnees, QStringLiteral("lblSite"), QString(),
                          twips(1260, 6840, 3120, 225));
    for (QLabel* link : {lblMail, lblSite}) {
        setTextColour(link, kLinkColour);
        link->setCursor(Qt::PointingHandCursor);
    }

    // The logo: the maker's name in yellow on a dark plate.
    Image1 = new QLabel(fraCoordonnees);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twips(4440, 5460, 1755, 1545));
    Image1->setAutoFillBackground(true);
    QPalette plate = Image1->palette();
    plate.setColor(QPalette::Window, QColor(24, 40, 96));
    Image1->setPalette(plate);
    Image1->setAccessibleName(tr("Logo"));
    // Placed over the dark plate of Image1, in bold yellow, to form the logo.
    lblSociete = placedLabel(fraCoordonnees, QStringLiteral("lblSociete"), QString(),
                             twips(4440, 5940, 1755, 540), tr("Logo"));
    lblSociete->setAlignment(Qt::AlignCenter);
    lblSociete->setFont(programFont(14.25, true));
    setTextColour(lblSociete, QColor(255, 255, 0));
}

// The optional questions live on a raised panel that is a child of the form page. It stays hidden
// until cmdPlus is pressed and floats above the fields it covers.
void frmEnregistrement::buildSupplement()
{
    fraSupplement = new QFrame(fraCoordonnees);
    fraSupplement->setObjectName(QStringLiteral("fraSupplement"));
    // Above the choice of document, whose captions stay whole.
    fraSupplement->setGeometry(twips(120, 2040, 6075, 2415));
    fraSupplement->setFrameShape(QFrame::Box);
    fraSupplement->setFrameShadow(QFrame::Raised);
    fraSupplement->setAutoFillBackground(true);
    // Mouse tracking sends MouseMove events with no button held, which eventFilter uses to close
    // the drop-down list.
    fraSupplement->setMouseTracking(true);

    Label1_14 = placedLabel(fraSupplement, QStringLiteral("Label1_14"),
                            tr("Merci de remplir ces quelques petits renseignements facultatifs"),
                            twips(120, 90, 5520, 225));
    // A label that acts as the panel's close box; its click is handled in eventFilter.
    lblFermer = placedLabel(fraSupplement, QStringLiteral("lblFermer"), QStringLiteral("X"),
                            twips(5730, 60, 255, 255), tr("Fermer"));
    lblFermer->setAccessibleName(tr("Fermer"));
    lblFermer->setFrameShape(QFrame::Box);
    lblFermer->setAlignment(Qt::AlignCenter);
    lblFermer->setFont(programFont(8.25, true));
    lblFermer->setCursor(Qt::PointingHandCursor);

    struct FieldPlace {
        int index;
        const char* caption;
        const char* tooltip;
        QRect label;
        QRect field;
    };
    static const FieldPlace places[] = {
        {kConnu,
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement",
                           "Comment avez-vous connu ce programme ?"),
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement",
                           "Comment avez-vous connu ce programme ?"),
         {120, 450, 3720, 225},
         {3900, 420, 1500, 285}},
        {kAutre,
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Si autre, précisez:"),
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Remarques et suggestions"),
         {120, 810, 1500, 225},
         {1680, 780, 4035, 285}},
        {kNote,
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement",
                           "Attribuez une note sur 10 à ce programme:"),
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Remarques et suggestions"),
         {120, 1170, 3720, 225},
         {3900, 1140, 450, 285}},
        {kRemarques,
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Vos remarques et suggestions:"),
         QT_TRANSLATE_NOOP("chronelle::frmEnregistrement", "Remarques et suggestions"),
         {120, 1530, 3300, 225},
         {120, 1770, 5835, 600}},
    };
    for (const FieldPlace& place : places) {
        const QString caption = tr(place.caption);
        QLabel* l = placedLabel(
            fraSupplement, QStringLiteral("lblChamp_%1").arg(place.index), caption,
            twips(place.label.x(), place.label.y(), place.label.width(), place.label.height()));
        QWidget* field = nullptr;
        if (place.index == kRemarques) {
            auto* box = new QPlainTextEdit(fraSupplement);
            box->setTabChangesFocus(true);
            field = box;
        } else {
            field = new QLineEdit(fraSupplement);
        }
        field->setObjectName(QStringLiteral("txtCoordonnees_%1").arg(place.index));
        field->setGeometry(
            twips(place.field.x(), place.field.y(), place.field.width(), place.field.height()));
        field->setToolTip(tr(place.tooltip));
        field->setAccessibleName(caption);
        field->setAccessibleDescription(field->toolTip());
        l->setBuddy(field);
        txtCoordonnees[place.index] = field;
        // The "<" button is created right after the "connu" field and opens the list of answers
        // beside it.
        if (place.index == kConnu)
            cmdListe = button(fraSupplement, QStringLiteral("cmdListe"), QStringLiteral("<"),
                              twips(5430, 420, 285, 285), tr("Liste de connaissance"));
    }
    // The "connu" answer can only come from the list. The mark takes at most two digits, e.g.
    // "10".
    static_cast<QLineEdit*>(txtCoordonnees[kConnu])->setReadOnly(true);
    auto* note = static_cast<QLineEdit*>(txtCoordonnees[kNote]);
    note->setAlignment(Qt::AlignCenter);
    note->setValidator(new DigitsOnlyValidator(2, note));
    cmdListe->setAccessibleName(cmdListe->toolTip());
    connect(cmdListe, &QPushButton::clicked, this, &frmEnregistrement::cmdListe_Click);

    lstChoix = new QListWidget(fraSupplement);
    lstChoix->setObjectName(QStringLiteral("lstChoix"));
    lstChoix->setGeometry(twips(3900, 705, 1500, 1140));
    // "Autre..." must stay the last item, because lstChoix_Click moves the focus to the "Autre"
    // field when the last row is chosen.
    lstChoix->addItems({tr("Internet"), tr("Presse"), tr("Collègue"), tr("Ami"), tr("Autre...")});
    lstChoix->setToolTip(tr("Liste de connaissance"));
    lstChoix->setAccessibleName(tr("Liste de connaissance"));
    // Clicks in the list are not passed on to the panel beneath it.
    lstChoix->setAttribute(Qt::WA_NoMousePropagation);
    lstChoix->raise();
    lstChoix->hide();
    // A click and an activation (Enter or double-click) both pick the row.
    const auto chosen = [this](QListWidgetItem* item) { lstChoix_Click(lstChoix->row(item)); };
    connect(lstChoix, &QListWidget::itemClicked, this, chosen);
    connect(lstChoix, &QListWidget::itemActivated, this, chosen);
    fraSupplement->hide();
}

// The room is the first available screen area minus the window frame (outer size minus client
// size). Example with a 17-pixel bar, body 430x530 and room 500x500: the form scrolls down only,
// and the window becomes 447x500. With room 400x500, 447 is wider than 400, so both bars appear
// and the window is 400x500.
void frmEnregistrement::fitOnScreen()
{
    const QSize whole = m_body->size();
    const QList<QRect> areas = m_services.screen->availableAreas();
    // With no screen information the window keeps its full size.
    if (areas.isEmpty())
        return;
    const QSize room = areas.first().size() - (outerFrame(this).size() - size());
    if (whole.width() <= room.width() && whole.height() <= room.height())
        return;
    // A screen smaller than the form: the form scrolls in the room there is, so
    // every control stays within reach.
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("defilement"));
    scroller->setFrameShape(QFrame::NoFrame);
    // The scroll area takes over the body, which was the dialog's direct child until now.
    scroller->setWidget(m_body);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const bool scrollsDown = whole.height() > room.height();
    const bool scrollsAcross = whole.width() + (scrollsDown ? bar : 0) > room.width();
    setFixedSize(std::min(room.width(), whole.width() + (scrollsDown ? bar : 0)),
                 std::min(room.height(), whole.height() + (scrollsAcross ? bar : 0)));
    scroller->setGeometry(rect());
}

// fitOnScreen runs before CenterOnScreen so the window is centred at its final size. fitLabels
// runs after every label text is set.
void frmEnregistrement::Form_Load()
{
    fitOnScreen();
    CenterOnScreen(this, *m_services.screen);
    setWindowTitle(tr("Enregistrement de %1").arg(kProductName));
    lblSociete->setText(kMakerName);
    txtAdresseAuteur->setPlainText(kMakerAddress.join(QLatin1Char('\n')));
    lblMail->setText(kMakerMail);
    // The Tag holds the mailto URL with the product name as subject; the label itself shows only
    // the address.
    lblMail->setProperty(kTagProperty, QStringLiteral("mailto:") + kMakerMail +
                                           QStringLiteral("?subject=") + kProductName);
    lblSite->setText(kMakerHomePage);
    lblMail->setAccessibleName(lblMail->text());
    lblSite->setAccessibleName(lblSite->text());
    setFieldText(kProduit, kProductName);
    setFieldText(kNumero, QStringLiteral("XXX"));
    affichage_infos();
    // Product and number are disabled as well as read-only, so they cannot be edited or focused.
    txtCoordonnees[kProduit]->setEnabled(false);
    txtCoordonnees[kNumero]->setEnabled(false);
    fraInformation->show();
    fraSupplement->hide();
    fraCoordonnees->hide();
    fitLabels(this);
    SetWindowTopmost(this, true);
}

// Reads informations.txt from the resource folder into the information page. If the file is
// missing or cannot be read, a message names the folder and both acceptance choices are disabled.
// cmdOK can then never be enabled, so only Quit remains.
void frmEnregistrement::affichage_infos()
{
    const QString folder = ResourceFolder();
    const QString path = folder + QStringLiteral("informations.txt");
    QByteArray content;
    if (!FileExists(path) || !readWholeFile(path, &content)) {
        m_services.messages->show(this, tr("Fichier d'informations introuvable"),
                                  lines({tr("Impossible d'afficher les informations. Le fichier "
                                            "INFORMATIONS.TXT est introuvable."),
                                         tr("Celui-ci devrait se trouver dans le dossier: %1")
                                             .arg(withoutTrailingSlash(folder))}),
                                  MsgIcon::Information, MsgButtons::Ok);
        optAcceptation[0]->setEnabled(false);
        optAcceptation[1]->setEnabled(false);
        return;
    }
    txtInformations->setPlainText(decodeText(content));
}

QString frmEnregistrement::chemin_app() const
{
    return ProgramFolder();
}

// Each field is either a QLineEdit or a QPlainTextEdit, so the cast covers the multi-line address
// and remarks.
QString frmEnregistrement::fieldText(int index) const
{
    QWidget* field = txtCoordonnees[index];
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->text();
    return static_cast<QPlainTextEdit*>(field)->toPlainText();
}

void frmEnregistrement::setFieldText(int index, const QString& text)
{
    QWidget* field = txtCoordonnees[index];
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->setText(text);
    else
        static_cast<QPlainTextEdit*>(field)->setPlainText(text);
}

// Starts from the defaults with today's date from the services clock. It then takes all eighteen
// fields from the widgets and the maker's mail, site and name from the labels. Author and version
// keep their default values.
FeedbackForm frmEnregistrement::formulaire() const
{
    FeedbackForm form = defaultFeedbackForm(m_services.clock->now().date());
    for (int i = 0; i < kFieldCount; ++i)
        form.fields[size_t(i)] = fieldText(i);
    form.mail = lblMail->text();
    form.site = lblSite->text();
    form.societe = lblSociete->text();
    return form;
}

void frmEnregistrement::optAcceptation_Click(int index)
{
    // "Je n'accepte pas" (index 1) disables the button again.
    cmdOK->setEnabled(index == 0);
}

// A one-way switch to the form page. Everything on the information page is disabled, so the
// acceptance step cannot be replayed.
void frmEnregistrement::cmdOK_Click()
{
    fraInformation->hide();
    fraSupplement->hide();
    fraCoordonnees->show();
    cmdInfoSupp->setEnabled(false);
    cmdOK->setEnabled(false);
    optAcceptation[0]->setEnabled(false);
    optAcceptation[1]->setEnabled(false);
    txtCoordonnees[kNom]->setFocus();
}

void frmEnregistrement::cmdInfoSupp_Click()
{
    OpenHelpFile(m_services, QStringLiteral("informations.htm"), this);
}

void frmEnregistrement::cmdPlus_Click()
{
    // The panel is moved back to its place each time, then toggled.
    fraSupplement->move(px(120), px(2040));
    fraSupplement->setVisible(!fraSupplement->isVisible());
    if (fraSupplement->isVisible())
        fraSupplement->raise();
}

void frmEnregistrement::lblFermer_Click()
{
    fraSupplement->hide();
}

void frmEnregistrement::cmdListe_Click()
{
    lstChoix->setVisible(!lstChoix->isVisible());
    if (lstChoix->isVisible())
        lstChoix->raise();
}

void frmEnregistrement::lstChoix_Click(int row)
{
    QListWidgetItem* item = lstChoix->item(row);
    // A row with no item (such as -1) is ignored.
    if (!item)
        return;
    lstChoix->hide();
    setFieldText(kConnu, item->text());
    if (row == lstChoix->count() - 1) // "Autre..."
        txtCoordonnees[kAutre]->setFocus();
}

// Called only for the option just checked, so in practice it enables both buttons.
void frmEnregistrement::optChoix_Click(int index)
{
    const bool selected = optChoix[index]->isChecked();
    cmdEnregistrement->setEnabled(selected);
    cmdImprimer->setEnabled(selected);
}

void frmEnregistrement::cmdEnregistrement_Click()
{
    showOrPrint(kOpen);
}

void frmEnregistrement::cmdImprimer_Click()
{
    showOrPrint(kPrint);
}

void frmEnregistrement::lblMail_Click()
{
    // autre_type is true because a URL is not a file, so the existence check is skipped.
    Executer(lblMail->property(kTagProperty).toString(), kOpen, true);
}

void frmEnregistrement::lblSite_Click()
{
    Executer(lblSite->text(), kOpen, true);
}

// Whitespace-only fields count as empty. Product and number are skipped because the window fills
// them, so a form with only those reads as empty.
bool frmEnregistrement::formIsEmpty() const
{
    for (int i = 0; i < kFieldCount; ++i) {
        if (i == kProduit || i == kNumero)
            continue; // filled by the window itself
        if (!isBlank(fieldText(i)))
            return false;
    }
    return true;
}

// Called only for the site and e-mail fields, both QLineEdits. The selection runs from the caret
// (or the selection's start) to the end, so typing replaces the tail.
void frmEnregistrement::refuseField(int index, const QString& message)
{
    m_services.messages->show(this, tr("Donnée incorrecte"), message, MsgIcon::Information,
                              MsgButtons::Ok);
    auto* field = static_cast<QLineEdit*>(txtCoordonnees[index]);
    const int start = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
    field->setSelection(start, int(field->text().size()));
    field->setFocus();
}

void frmEnregistrement::showOrPrint(const QString& verb)
{
    if (formIsEmpty()) {
        m_services.messages->show(
            this, verb == kPrint ? tr("Impression impossible") : tr("Affichage impossible"),
            tr("Vous n'avez saisi aucune donnée."), MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    const QString site = fieldText(kSiteInternet);
    if (!site.isEmpty() && !site.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !site.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        refuseField(kSiteInternet, tr("L'adresse de votre site Internet semble non conforme."));
        return;
    }
    const QString mail = fieldText(kEmail);
    if (!mail.isEmpty() && !(mail.contains(QLatin1Char('@')) && mail.contains(QLatin1Char('.')))) {
        refuseField(kEmail, tr("Veuillez saisir une adresse e-mail au format user@example.com"));
        return;
    }

    const FeedbackForm form = formulaire();
    // Stays null when no document type is checked, and then nothing is written or reported.
    QString* path = nullptr;
    bool written = false;
    if (optChoix[0]->isChecked()) {
        // Each choice has its own member, which is left holding the full path of that document.
        path = &fichier_html;
        written = CreerFichierHtml(form, path);
    } else if (optChoix[1]->isChecked()) {
        path = &fichier_texte;
        written = CreerFichierTexte(form, path);
    } else if (optChoix[2]->isChecked()) {
        path = &fichier_rtf;
        written = CreerFichierRtf(form, path);
    }
    if (!path)
        return;
    // The file is checked for existence again in Executer, because autre_type is false.
    if (written)
        Executer(*path, verb, false);
    else
        reportUnwrittenFile(*path);
}

void frmEnregistrement::reportUnwrittenFile(const QString& fichier)
{
    m_services.messages->show(
        this, tr("Écriture impossible"),
        lines({tr("Le fichier %1 n'a pas pu être écrit dans le dossier:")
                   .arg(QFileInfo(fichier).fileName()),
               withoutTrailingSlash(chemin_app()),
               tr("Vérifiez que ce dossier existe, qu'il n'est pas protégé en "
                  "écriture et que le disque n'est pas plein.")}),
        MsgIcon::Critical, MsgButtons::Ok);
}

void frmEnregistrement::reportMissingFile(const QString& fichier)
{
    m_services.messages->show(
        this, tr("Fichier introuvable"),
        lines({fichier,
               tr(" est introuvable. Assurez-vous que celui-ci doit se trouver dans le dossier:"),
               withoutTrailingSlash(chemin_app())}),
        MsgIcon::Critical, MsgButtons::Ok);
}

// autre_type marks a target that is not a local file (a URL), which skips the existence check.
// Only NoAssociation is reported, naming the last three characters upper-cased: "formulaire.htm"
// gives "HTM". Other shell results pass silently.
void frmEnregistrement::Executer(const QString& fichier, const QString& mode, bool autre_type)
{
    if (!autre_type && !FileExists(fichier)) {
        reportMissingFile(fichier);
        return;
    }
    const ShellResult result =
        mode == kPrint ? m_services.shell->print(fichier, this) : m_services.shell->open(fichier);
    if (result == ShellResult::NoAssociation)
        m_services.messages->show(this, tr("Information"),
                                  tr("Aucune application associée avec le type de fichier %1 .")
                                      .arg(fichier.right(3).toUpper()),
                                  MsgIcon::Information, MsgButtons::Ok);
}

void frmEnregistrement::openAbout()
{
    if (m_openAbout)
        m_openAbout(this);
}

// Returns true when the key was consumed, so eventFilter stops it from reaching the focused
// control.
bool frmEnregistrement::Form_KeyDown(int key)
{
    switch (key) {
    case Qt::Key_F1:
        OpenHelpFile(m_services, QStringLiteral("enregistrement.htm"), this);
        return true;
    case Qt::Key_F2:
        openAbout();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

// Every key press in the dialog or its children arrives here first. Enter clicks a focused button,
// or moves the focus from fields kNom to kEmail to the next index, which follows the enum order
// rather than the screen order. Left-button releases over the link labels and the close box act as
// clicks.
bool frmEnregistrement::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (Form_KeyDown(key->key()))
            return true;
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            break;
        if (auto* focusedButton = qobject_cast<QPushButton*>(watched)) {
            focusedButton->click(); // Enter presses the button that has the focus
            return true;
        }
        // i stops at kEmail, so i + 1 is at most kSiteInternet. Enter in the fields after it keeps
        // the widgets' own handling.
        for (int i = 0; i <= kEmail; ++i) {
            if (watched != txtCoordonnees[i])
                continue;
            if (i == kAdresse && (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
                // The address takes its line breaks with Shift or Ctrl.
                static_cast<QPlainTextEdit*>(txtCoordonnees[i])
                    ->insertPlainText(QStringLiteral("\n"));
                return true;
            }
            // Plain Enter in the address moves on like in any other field, e.g. from kAdresse to
            // kCodePostal.
            txtCoordonnees[i + 1]->setFocus();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // A release outside the widget counts as no click, so dragging off a label cancels it.
        if (mouse->button() != Qt::LeftButton || !widget ||
            !widget->rect().contains(mouse->position().toPoint()))
            break;
        if (watched == lblMail) {
            lblMail_Click();
            return true;
        }
        if (watched == lblSite) {
            lblSite_Click();
            return true;
        }
        if (watched == lblFermer) {
            lblFermer_Click();
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        // Over the panel's own surface, not over one of its controls.
        if (watched == fraSupplement &&
            !fraSupplement->childAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
            lstChoix->hide();
        break;
    default:
        break;
    }
    // Events not consumed above continue to the watched widget.
    return QDialog::eventFilter(watched, event);
}

} // namespace chronelle
