/*
 * The program's About dialog. The constructor fixes the window's flags and size, builds every
 * control in buildControls, then fills them in Form_Load from the product constants, the
 * translated description and the first-use date, so buildControls must run first. One event filter
 * is installed on the dialog and on all its children, so every key press goes through
 * Form_KeyDown, and left clicks on the day count or on a link go to their handlers. Hovering a
 * link underlines it, and moving over anything else takes the underline off. The services held in
 * m_services supply the screen, clock, settings, shell and message boxes.
 */
#include "about/frmapropos.h"

#include "core/language.h"
#include "core/maker.h"
#include "core/records.h"
#include "core/settings.h"
#include "ui/appearance.h"
#include "ui/labelfit.h"
#include "ui/shellutils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>

#include <cmath>

namespace chronelle
{

// Marked for translation under the dialog's context and translated only at run time in Form_Load,
// so the lookup key is this exact French text, CR LF endings included.
const QString kAproposInformations = QString::fromUtf8(QT_TRANSLATE_NOOP(
    "chronelle::frmApropos", "Ce programme permet de savoir à la seconde près, \r\n"
                             "le temps de connexion passé sur Internet. Ainsi, \r\n"
                             "plus de dépassement intempestif, vous savez \r\n"
                             "exactement combien il vous reste sur votre forfait.\r\n"
                             " \r\n"
                             "Information:\r\n"
                             "Ce programme  est gratuit et destiné à un usage \r\n"
                             "non commercial. Veuillez prendre connaissance des \r\n"
                             "modalités d'acquisition et d'utilisation de celui-ci, en \r\n"
                             "lisant la licence se trouvant dans l'aide en appuyant \r\n"
                             "sur la touche F1 de votre clavier.\r\n"));

// Tried in this order by StartSysInfo; the first one found that also starts ends the search.
const QStringList kSysInfoPrograms = {
    QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"), QStringLiteral("kinfocenter"),
    QStringLiteral("gnome-system-monitor"), QStringLiteral("mate-system-monitor")};

// A first use on the same day gives 0 days, shown as 1. Up to one day takes the singular wording:
// 0 or 1 day gives "1 jour", and 5 days gives "5 jours".
QString daysOfUseText(const QDate& first, const QDate& today)
{
    const qint64 days = first.daysTo(today);
    const qint64 shown = days == 0 ? 1 : days;
    return (days <= 1 ? QCoreApplication::translate("chronelle::frmApropos",
                                                    "Vous utilisez ce programme depuis %1 jour")
                      : QCoreApplication::translate("chronelle::frmApropos",
                                                    "Vous utilisez ce programme depuis %1 jours"))
        .arg(shown);
}

namespace
{

// Colour of both link labels, set once in buildControls.
const QColor kLinkColour(0, 0, 255);

// Keys that never close the dialog by themselves; Form_KeyDown lets them through to the focused
// control.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

} // namespace

// The hints give a title bar, a system menu and a close button only, and the size is then fixed.
// Form_Load writes into controls that buildControls creates, so that call must come second.
frmApropos::frmApropos(const Services& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_services(services)
{
    setObjectName(QStringLiteral("frmApropos"));
    setWindowTitle(tr("A propos de..."));
    setWindowIcon(programIcon());
    setModal(true);
    setFont(programFont(8.25));
    setFixedSize(px(6360), px(5490));
    buildControls();
    Form_Load();
}

void frmApropos::buildControls()
{
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twips(240, 240, 540, 540));
    Image1->setPixmap(programIcon().pixmap(px(480), px(480)));
    Image1->setAccessibleName(kProductName);

    lblTitle = placedLabel(this, QStringLiteral("lblTitle"), QString(), twips(1050, 180, 5070, 480),
                           tr("Titre de l'application"));
    lblTitle->setFont(programFont(15.75, true));
    lblVersion = placedLabel(this, QStringLiteral("lblVersion"), QString(),
                             twips(1050, 660, 5070, 255), tr("Numéro de version de l'application"));

    // Read-only and never scrolled sideways. Mouse tracking on its viewport lets the filter see
    // moves over the text and take the underline off both links.
    txtInformations = new QPlainTextEdit(this);
    txtInformations->setObjectName(QStringLiteral("txtInformations"));
    txtInformations->setGeometry(twips(1050, 1020, 5070, 1740));
    txtInformations->setReadOnly(true);
    txtInformations->setToolTip(tr("Texte d'information sur l'application"));
    txtInformations->setAccessibleName(txtInformations->toolTip());
    txtInformations->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtInformations->viewport()->setMouseTracking(true);
    txtInformations->viewport()->installEventFilter(this);

    Line1[0] = new QFrame(this);
    Line1[0]->setObjectName(QStringLiteral("Line1_0"));
    Line1[0]->setFrameShape(QFrame::HLine);
    Line1[0]->setFrameShadow(QFrame::Sunken);
    Line1[0]->setGeometry(twips(240, 2850, 5880, 30));

    Label3[3] = placedLabel(this, QStringLiteral("Label3_3"), tr("Concepteur:"),
                            twips(240, 2970, 1020, 225));
    Label1 = placedLabel(this, QStringLiteral("Label1"), QString(), twips(1380, 2970, 4740, 225),
                         tr("Concepteur de l'application"));
    Label3[2] = placedLabel(
        this, QStringLiteral("Label3_2"),
        QCoreApplication::translate("chronelle::Maker", kCopyright.toUtf8().constData()),
        twips(240, 3210, 5880, 225), tr("Information de copyright"));
    Label3[0] =
        placedLabel(this, QStringLiteral("Label3_0"), tr("Site:"), twips(240, 3450, 1020, 225));
    Label3[1] =
        placedLabel(this, QStringLiteral("Label3_1"), tr("Mail:"), twips(240, 3690, 1020, 225));
    const QString urlTips[2] = {tr("Site Internet du concepteur"),
                                tr("Adresse de messagerie du concepteur")};
    // Index 0 is the site and index 1 is the mail address, 240 units apart. The filter handles
    // their hover, underline and left-click release.
    for (int i = 0; i < 2; ++i) {
        lblUrl[i] = placedLabel(this, QStringLiteral("lblUrl_%1").arg(i), QString(),
                                twips(1380, 3450 + 240 * i, 4740, 225), urlTips[i]);
        setTextColour(lblUrl[i], kLinkColour);
        lblUrl[i]->setCursor(Qt::PointingHandCursor);
        lblUrl[i]->setMouseTracking(true);
        lblUrl[i]->installEventFilter(this);
    }

    Line1[1] = new QFrame(this);
    Line1[1]->setObjectName(QStringLiteral("Line1_1"));
    Line1[1]->setFrameShape(QFrame::HLine);
    Line1[1]->setFrameShadow(QFrame::Sunken);
    Line1[1]->setGeometry(twips(240, 4020, 5880, 30));

    lblJours = placedLabel(
        this, QStringLiteral("lblJours"), tr("Vous utilisez ce programme depuis xxx jour(s)"),
        twips(240, 4140, 5880, 225), tr("Nombre de jours d'utilisation du programme"));
    // It shows a hand cursor because a left-click release on it is caught in eventFilter and calls
    // lblJours_Click.
    lblJours->setCursor(Qt::PointingHandCursor);
    lblJours->installEventFilter(this);

    const QIcon icons[2] = {
        QIcon::fromTheme(QStringLiteral("text-x-generic"),
                         style()->standardIcon(QStyle::SP_FileDialogContentsView)),
        QIcon::fromTheme(QStringLiteral("document-edit"),
                         style()->standardIcon(QStyle::SP_FileDialogDetailedView))};
    const QString licenceTexts[2] = {tr("Licence"), tr("Enregistrement")};
    // Two buttons 1800 units apart, each with its caption label just to its right. The label is
    // the button's buddy, and a click calls cmdLicence_Click with the button's index.
    for (int i = 0; i < 2; ++i) {
        cmdLicence[i] = new QPushButton(this);
        cmdLicence[i]->setObjectName(QStringLiteral("cmdLicence_%1").arg(i));
        cmdLicence[i]->setGeometry(twips(240 + 1800 * i, 4560, 420, 420));
        cmdLicence[i]->setIcon(icons[i]);
        cmdLicence[i]->setToolTip(licenceTexts[i]);
        cmdLicence[i]->setAccessibleName(licenceTexts[i]);
        cmdLicence[i]->setAutoDefault(false);
        connect(cmdLicence[i], &QPushButton::clicked, this, [this, i] { cmdLicence_Click(i); });
        Label3[4 + i] = placedLabel(this, QStringLiteral("Label3_%1").arg(4 + i), licenceTexts[i],
                                    twips(720 + 1800 * i, 4650, 1440, 225));
        Label3[4 + i]->setBuddy(cmdLicence[i]);
    }

    cmdSysInfo = new QPushButton(tr("&Infos système..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(twips(4530, 4500, 1590, 375));
    cmdSysInfo->setToolTip(tr("Informations sur le système"));
    cmdSysInfo->setAccessibleName(tr("Infos système..."));
    cmdSysInfo->setAutoDefault(false);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmApropos::cmdSysInfo_Click);

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twips(4530, 4980, 1590, 375));
    cmdOK->setToolTip(tr("Fermer la fenêtre"));
    cmdOK->setAccessibleName(tr("OK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // The window sees every key before its controls; the mouse over the window
    // itself takes the underline off the links.
    setMouseTracking(true);
    // Only children that exist at this point get the filter, so this must stay the last step of
    // buildControls.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void frmApropos::showWholeText()
{
    // Every line of the description shows without scrolling: the text box grows
    // in the font in use, and what lies under it moves down as much.
    QPlainTextEdit* box = txtInformations;
    // The frame and the document margin count on both sides; the margin is rounded up so the
    // measured width never exceeds the real one.
    const int margins =
        2 * box->frameWidth() + 2 * int(std::ceil(box->document()->documentMargin()));
    const QFontMetrics metrics(box->font());
    // Measured at the box's inner width so that word wrapping breaks lines where the box does. The
    // height limit of 1 << 20 is large enough to allow any text.
    const QRect text = metrics.boundingRect(QRect(0, 0, box->width() - margins, 1 << 20),
                                            Qt::TextWordWrap, box->toPlainText());
    // Two spare pixels are added. For example, a text 150 high with margins of 10 in a box 116
    // high gives 150 + 10 + 2 - 116 = 46.
    const int grow = text.height() + margins + 2 - box->height();
    if (grow <= 0)
        return;
    const int bottom = box->geometry().bottom();
    // Only direct children whose top lies below the box move: the lines, labels and buttons under
    // it shift down by the growth.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->y() > bottom)
            child->move(child->x(), child->y() + grow);
    box->resize(box->width(), box->height() + grow);
    // The dialog grows by the same amount so that the moved controls stay inside it.
    setFixedSize(width(), height() + grow);
}

void frmApropos::Form_Load()
{
    lblVersion->setText(tr("Version %1").arg(kProgramVersion));
    lblTitle->setText(kProductName);
    lblUrl[0]->setText(kMakerHomePage);
    lblUrl[1]->setText(kMakerMail);
    Label1->setText(kMakerName);
    QString shown = QCoreApplication::translate("chronelle::frmApropos",
                                                kAproposInformations.toUtf8().constData());
    // Translated at run time, then CR LF becomes LF for the text box. This must come before
    // showWholeText, which measures toPlainText().
    txtInformations->setPlainText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    showWholeText();
    // Centred after the growth so that the final size is used.
    CenterOnScreen(this, *m_services.screen);
    lblJours->setText(daysOfUseText(firstUseDate(), m_services.clock->now().date()));
    // Accessible names are copied only after the texts are set, and fitLabels runs last so it sees
    // the final texts.
    for (QLabel* l : {lblTitle, lblVersion, Label1, lblUrl[0], lblUrl[1], lblJours})
        l->setAccessibleName(l->text());
    fitLabels(this);
    SetWindowTopmost(this, true);
}

QDate frmApropos::firstUseDate() const
{
    // Written at the very first start; a missing or damaged value counts from today.
    const QDate first = readDayFirst(loadSettings(*m_services.settings).firstUseDate);
    // A missing or unreadable stored date gives today, which daysOfUseText then shows as 1 day.
    return first.isValid() ? first : m_services.clock->now().date();
}

// Index 0 opens the licence help page and index 1 opens the feedback form; any other index does
// nothing.
void frmApropos::cmdLicence_Click(int index)
{
    if (index == 0)
        OpenHelpFile(m_services, QStringLiteral("licence.htm"), this);
    else if (index == 1)
        openFeedback();
}

void frmApropos::openFeedback()
{
    // When no feedback opener has been set, F3 and the registration button do nothing.
    if (m_openFeedback)
        m_openFeedback(this);
}

void frmApropos::cmdSysInfo_Click()
{
    StartSysInfo();
}

void frmApropos::StartSysInfo()
{
    // An empty search result or a failed start moves on to the next name.
    for (const QString& name : kSysInfoPrograms) {
        const QString program = m_services.shell->findProgram(name);
        if (!program.isEmpty() && m_services.shell->startProgram(program, {}))
            return;
    }
    // Reached only when no program in the list could be started.
    m_services.messages->show(this, kTitle,
                              tr("Les informations système ne sont pas disponibles actuellement"),
                              MsgIcon::Information, MsgButtons::Ok);
}

void frmApropos::lblJours_Click()
{
    m_services.messages->show(
        this, kTitle,
        tr("Vous utilisez ce programme depuis le %1").arg(shownLongDate(firstUseDate())),
        MsgIcon::Information, MsgButtons::Ok);
}

void frmApropos::lblUrl_Click(int index)
{
    // The site goes through OpenWebAddress. The mail address is opened as a mailto: address, and
    // only a NoAssociation result shows a message; any other result is not reported.
    if (index == 0) {
        QString address = lblUrl[0]->text();
        OpenWebAddress(m_services, address, this);
        return;
    }
    if (m_services.shell->open(QStringLiteral("mailto:") + lblUrl[1]->text()) ==
        ShellResult::NoAssociation)
        m_services.messages->show(
            this, kTitle,
            tr("Aucune application ne permet d'envoyer un e-mail à l'adresse selectionnée."),
            MsgIcon::Information, MsgButtons::Ok);
}

// Returns true when the key is used up. F1 opens help and F3 opens feedback. Tab and Backtab,
// modifiers alone and Alt combinations go on to the controls. Any other key, Escape and Enter
// included, closes the dialog.
bool frmApropos::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_F1:
        OpenHelpFile(m_services, QStringLiteral("apropos.htm"), this);
        return true;
    case Qt::Key_F3:
        openFeedback();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false; // moving between the controls stays possible
    default:
        break;
    }
    // A modifier on its own, or with Alt (the buttons' access keys), is not a key press to close
    // on.
    if (isModifierKey(key) || (modifiers & Qt::AltModifier))
        return false;
    accept();
    return true;
}

// Sets the font only when the underline state actually changes, so repeated moves over the same
// link change nothing.
void frmApropos::underlineLink(int index, bool on)
{
    QFont f = lblUrl[index]->font();
    if (f.underline() == on)
        return;
    f.setUnderline(on);
    lblUrl[index]->setFont(f);
}

// Called for moves over the dialog's own surface, which it receives because of setMouseTracking in
// buildControls. Leaving a link that way clears both underlines.
void frmApropos::mouseMoveEvent(QMouseEvent* event)
{
    underlineLink(0, false);
    underlineLink(1, false);
    QDialog::mouseMoveEvent(event);
}

bool frmApropos::eventFilter(QObject* watched, QEvent* event)
{
    // Because the filter sits on the dialog and on every child, a key press in any control reaches
    // Form_KeyDown before that control sees it.
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (Form_KeyDown(key->key(), key->modifiers()))
            return true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A click counts only on a left-button release inside the watched widget, so pressing on a
        // label and dragging off it does nothing.
        if (mouse->button() != Qt::LeftButton)
            break;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->rect().contains(mouse->position().toPoint()))
            break;
        if (watched == lblJours) {
            lblJours_Click();
            return true;
        }
        for (int i = 0; i < 2; ++i) {
            if (watched == lblUrl[i]) {
                lblUrl_Click(i);
                return true;
            }
        }
        break;
    }
    case QEvent::Enter:
    case QEvent::MouseMove:
        for (int i = 0; i < 2; ++i) {
            if (watched == lblUrl[i]) {
                underlineLink(i, true);
                // A MouseMove is consumed so that mouseMoveEvent does not clear the underline just
                // set, while an Enter passes on.
                return event->type() == QEvent::MouseMove; // not on to the window
            }
        }
        // Moves over the text box do not reach mouseMoveEvent, so both underlines are cleared here
        // instead.
        if (watched == txtInformations->viewport()) {
            underlineLink(0, false);
            underlineLink(1, false);
        }
        break;
    case QEvent::Leave:
        for (int i = 0; i < 2; ++i)
            if (watched == lblUrl[i])
                underlineLink(i, false);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace chronelle
