/*
 * Builds the counter window in fixed geometry and keeps it a view of the CounterController and its
 * ConnectionSession. The constructor makes the controls and menus, then connects the session's
 * record, used-time and line-state signals and the controller's list, selection, panel and request
 * signals to slots that repaint the matching controls. Buttons, menu items and function keys only
 * call controller methods; the controller acts and signals back what the window should show.
 * Dialog requests go through callbacks the window holds and are skipped while a callback is empty.
 * An event filter on the window and all its children catches the function keys and the hidden
 * hang-up, and rebuilds tooltips from the values shown.
 */
#include "counter/frmchronelle.h"

#include "core/duration.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/records.h"
#include "core/settings.h"
#include "ui/appearance.h"
#include "ui/shellutils.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace chronelle
{

namespace
{

// The main button's caption, in the interface's language (read once the
// translation is installed).
QString connectCaption(bool connected)
{
    // Translated at each call rather than cached, so the caption follows the installed
    // translation; the context must match this class's tr() context, whose captions use the same
    // source texts.
    return connected ? QCoreApplication::translate("chronelle::frmChronelle", "&Déconnexion")
                     : QCoreApplication::translate("chronelle::frmChronelle", "&Connexion");
}

const QColor kUsedColour(255, 0, 0);
const QColor kGreen(0, 255, 0);

// Returns the label's text colour from its palette; ShowDuration uses the used-time label's red
// for an exceeded remaining time.
QColor textColour(const QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

QLabel* durationLabel(QWidget* parent, const char* name, const QRect& twips, const QColor& colour,
                      const QFont& font, const QString& tooltip)
{
    // Starts at a zero duration until ShowDuration sets the real value.
    auto* label = new QLabel(QStringLiteral("000:00:00"), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height()));
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    label->setFont(font);
    label->setToolTip(tooltip);
    label->setAccessibleDescription(tooltip); // the name is the duration shown
    // Mouse tracking lets MouseMove reach the event filter with no button held, so updateTooltip
    // runs as the pointer crosses the label.
    label->setMouseTracking(true);
    return label;
}

// The small durations in the designed font, made smaller only when the value
// shown would not fit ("1000:00:00"). Stems on whole pixels: thin antialiased
// strokes on black read grey instead of white or green.
void fitSmallDuration(QLabel* label)
{
    QFont font = programFont(8.25);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::NoAntialias);
    // Fitted to the label's current text, so every new text is checked again, within a width two
    // pixels narrower than the label.
    label->setFont(fittingFont(font, {label->text()}, label->width() - 2, label->height()));
}

} // namespace

// A title bar with minimise and close but no maximise; together with setFixedSize the window
// cannot be resized.
frmChronelle::frmChronelle(const Services& services, CounterController& controller, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_services(services), m_controller(controller), m_session(controller.session())
{
    setObjectName(QStringLiteral("frmChronelle"));
    setWindowTitle(kTitle);
    setWindowIcon(programIcon());
    setFixedSize(px(2850), px(1215));
    buildControls();
    buildMenus();
    // The controller gets this window as the parent for what it shows.
    m_controller.setMessageParent(this);

    connect(&m_session, &ConnectionSession::recordChanged, this, &frmChronelle::showRecord);
    connect(&m_session, &ConnectionSession::usedTimeChanged, this, &frmChronelle::showUsedTime);
    connect(&m_session, &ConnectionSession::stateChanged, this, &frmChronelle::showLineState);
    connect(&m_controller, &CounterController::listChanged, this, &frmChronelle::showList);
    connect(&m_controller, &CounterController::currentChanged, this, &frmChronelle::showCurrent);
    connect(&m_controller, &CounterController::viewChanged, this, &frmChronelle::showPanel);
    connect(&m_controller, &CounterController::counterShown, this, &frmChronelle::showCounter);
    connect(&m_controller, &CounterController::listFocusWanted, cboFAI,
            [this] { cboFAI->setFocus(); });
    // Closes whichever modal dialog is active, whatever window opened it.
    connect(&m_controller, &CounterController::questionsDismissed, this, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    connect(&m_controller, &CounterController::connectionStarted, this,
            &frmChronelle::connectionStarted);
    connect(&m_controller, &CounterController::connectionEnded, this,
            &frmChronelle::connectionEnded);
    connect(&m_controller, &CounterController::optionsRequested, this, [this] {
        if (m_openOptions)
            m_openOptions(this);
    });
    connect(&m_controller, &CounterController::aboutRequested, this, [this] {
        if (m_openAbout)
            m_openAbout(this);
    });
    connect(&m_controller, &CounterController::feedbackRequested, this, [this] {
        if (m_openFeedback)
            m_openFeedback(this);
    });
    connect(&m_controller, &CounterController::statisticsRequested, this,
            [this](const QString& connection) {
                if (m_openStatistics)
                    m_openStatistics(this, connection);
            });
    // Shown once now, since the connections above only catch later changes.
    showList();
    showPanel();
}

void frmChronelle::buildControls()
{
    // The lower band behind the durations is black.
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("bandeau"));
    // The band runs from 780 to the bottom of the window's 1215, in the same units as the window's
    // fixed size.
    band->setGeometry(0, px(780), px(2850), px(1215 - 780));
    band->setAutoFillBackground(true);
    QPalette bandPalette = band->palette();
    bandPalette.setColor(QPalette::Window, Qt::black);
    band->setPalette(bandPalette);

    txtInfo = new QPlainTextEdit(this);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setGeometry(0, 0, px(2835), px(855));
    txtInfo->setReadOnly(true);
    txtInfo->setPlainText(tr("Connection en cours..."));
    txtInfo->setToolTip(tr("Informations de connexion"));
    txtInfo->setAccessibleName(txtInfo->toolTip());
    txtInfo->setFont(programFont(8.25));
    txtInfo->setFrameShape(QFrame::Panel);
    txtInfo->setFrameShadow(QFrame::Sunken);
    QPalette infoPalette = txtInfo->palette();
    // The read-only panel takes the button colour as its base, so it does not look like an input
    // field.
    infoPalette.setColor(QPalette::Base, infoPalette.color(QPalette::Button));
    txtInfo->setPalette(infoPalette);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Placed 60 above the window's top, so each child's designed y lands 60 higher: the list at
    // 180 sits at 120 in the window.
    Frame1->setGeometry(0, px(-60), px(2835), px(915));

    const QFont small = programFont(8.25);
    Label1 = new QLabel(tr("F.A.I:"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(px(60), px(240), px(435), px(195));
    Label1->setFont(small);

    cmdFAI = new QPushButton(tr("FAI"), Frame1);
    cmdFAI->setObjectName(QStringLiteral("cmdFAI"));
    cmdFAI->setGeometry(px(60), px(180), px(435), px(315));
    cmdFAI->setToolTip(tr("Informations sur la connexion sélectionnée"));
    cmdFAI->setAccessibleName(cmdFAI->text());
    cmdFAI->setAccessibleDescription(cmdFAI->toolTip());
    connect(cmdFAI, &QPushButton::clicked, this, &frmChronelle::cmdFAI_Click);

    cboFAI = new QComboBox(Frame1);
    cboFAI->setObjectName(QStringLiteral("cboFAI"));
    cboFAI->setGeometry(px(540), px(180), px(2235), px(315));
    cboFAI->setEditable(false);
    cboFAI->setToolTip(tr("Fournisseur d'accès"));
    cboFAI->setAccessibleName(tr("F.A.I"));
    cboFAI->setAccessibleDescription(cboFAI->toolTip());
    Label1->setBuddy(cboFAI);
    // An index of -1 (a cleared list or no match) picks no connection.
    connect(cboFAI, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) {
            m_controller.pick(QString());
            return;
        }
        cboFAI_Click();
        // Marks a pick already loaded, so the activated signal from the same user choice does not
        // load it twice; the zero-delay timer clears the mark when no activated follows.
        m_selectionJustChanged = true; // the pick that changed it is loaded already
        QTimer::singleShot(0, this, [this] { m_selectionJustChanged = false; });
    });
    // Picking the entry already shown reloads it too.
    connect(cboFAI, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && !m_selectionJustChanged)
            cboFAI_Click();
        m_selectionJustChanged = false;
    });

    // Marked with QT_TRANSLATE_NOOP for extraction and translated by tr() in the loop; the help
    // button's "&?" is used as it stands.
    const struct {
        const char* caption;
        const char* tooltip;
        int left, width;
    } buttons[3] = {
        {QT_TRANSLATE_NOOP("chronelle::frmChronelle", "&Connexion"),
         QT_TRANSLATE_NOOP("chronelle::frmChronelle", "Connexion"), 60, 1575},
        {QT_TRANSLATE_NOOP("chronelle::frmChronelle", "&Options"),
         QT_TRANSLATE_NOOP("chronelle::frmChronelle", "Options du programme"), 1620, 915},
        {"&?",
         QT_TRANSLATE_NOOP("chronelle::frmChronelle", "Aide, a propos de, enregistrement ..."),
         2520, 255}};
    for (int i = 0; i < 3; ++i) {
        Bouton[i] = new QPushButton(tr(buttons[i].caption), Frame1);
        Bouton[i]->setObjectName(QStringLiteral("Bouton_%1").arg(i));
        Bouton[i]->setGeometry(px(buttons[i].left), px(540), px(buttons[i].width), px(315));
        Bouton[i]->setToolTip(tr(buttons[i].tooltip));
        Bouton[i]->setAccessibleDescription(Bouton[i]->toolTip());
        // Each button captures its index, and Bouton_Click tells them apart by it.
        connect(Bouton[i], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
    }
    // The help button's caption is only a question mark, so it gets a name a screen reader can
    // speak.
    Bouton[2]->setAccessibleName(tr("Aide"));

    for (QWidget* pointer : {static_cast<QWidget*>(cmdFAI), static_cast<QWidget*>(cboFAI),
                             static_cast<QWidget*>(Bouton[0]), static_cast<QWidget*>(Bouton[1]),
                             static_cast<QWidget*>(Bouton[2])}) {
        pointer->setCursor(Qt::PointingHandCursor);
        pointer->setFont(small);
        pointer->setMouseTracking(true);
    }

    lblTempsConnexion =
        durationLabel(this, "lblTempsConnexion", QRect(0, 780, 2145, 495), kUsedColour,
                      programFont(20.25, true), tr("Temps de connexion"));
    lblTempsConnexion->setAlignment(Qt::AlignCenter);
    // Fitted once to the widest text the label can show, "1000:00:00", so the size stays put when
    // the hours reach four digits.
    lblTempsConnexion->setFont(fittingFont(
        lblTempsConnexion->font(), {QStringLiteral("1000:00:00"), QStringLiteral("000:00:00")},
        px(2145) - 4, px(495)));
    lblTempsTotal = durationLabel(this, "lblTempsTotal", QRect(2100, 840, 750, 195), Qt::white,
                                  small, tr("Temps total de connexion"));
    lblTempsRestant = durationLabel(this, "lblTempsRestant", QRect(2100, 1020, 750, 195), kGreen,
                                    small, tr("Temps restant de la connexion"));
    fitSmallDuration(lblTempsTotal);
    fitSmallDuration(lblTempsRestant);

    // From the bottom up: the band, the panel, then the durations, with Frame1 above them all.
    txtInfo->lower();
    band->lower();
    // The buttons over the black band and the durations: their lower border
    // reaches into it. Only the controls' own area, so that the durations under
    // the rest of the frame still get the pointer.
    Frame1->raise();
    QRegion controls;
    for (QWidget* control : Frame1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        controls += control->geometry();
    // Built from the children that exist now; a child added to Frame1 later would be cut away by
    // this mask.
    Frame1->setMask(controls);

    // While a dial runs the frame gives way to its message; the dial can be
    // given up from where "Connexion" stands.
    cmdAnnuler = new QPushButton(tr("&Annuler"), this);
    cmdAnnuler->setObjectName(QStringLiteral("cmdAnnuler"));
    // Bouton[0]'s geometry is in Frame1's coordinates; moving it by Frame1's position gives the
    // same place in the window, where the cancel button, a direct child, stays visible while
    // Frame1 is hidden.
    cmdAnnuler->setGeometry(Bouton[0]->geometry().translated(Frame1->pos()));
    cmdAnnuler->setFont(small);
    cmdAnnuler->setToolTip(tr("Annuler la connexion en cours"));
    cmdAnnuler->setAccessibleDescription(cmdAnnuler->toolTip());
    cmdAnnuler->setCursor(Qt::PointingHandCursor);
    cmdAnnuler->hide();
    connect(cmdAnnuler, &QPushButton::clicked, &m_controller, &CounterController::cancelDial);

    // Timer1 holds the session's tick timer rather than a timer of the window's own.
    Timer1 = m_session.tickTimer();

    // The window sees the function keys before its controls.
    installEventFilter(this);
    // Only widgets that exist at this point are filtered; children made later, such as the menus,
    // are not.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void frmChronelle::buildMenus()
{
    // "-" is a separator. Each item's index is its place in its menu.
    const QString separator = QStringLiteral("-");
    // The click handlers switch on these indexes, separators included, so inserting an item shifts
    // every case after it.
    const QStringList aide = {tr("&Aide..."),
                              separator,
                              tr("A &propos de..."),
                              tr("&Enregistrement..."),
                              tr("&Informations..."),
                              separator,
                              tr("&Visitez le site Internet de Trevalde...")};
    const QStringList options = {tr("&Afficher les options..."), separator,
                                 tr("&Journal des connexions..."), separator,
                                 tr("&Propriétés des connexions Internet...")};
    // items needs room for one pointer per caption; every item, separators too, is named after the
    // menu with its index.
    const auto fill = [this, separator](QMenu* menu, const QString& name,
                                        const QStringList& captions, QAction** items,
                                        void (frmChronelle::*handler)(int)) {
        for (int i = 0; i < captions.size(); ++i) {
            if (captions[i] == separator) {
                items[i] = menu->addSeparator();
            } else {
                items[i] = menu->addAction(captions[i]);
                // Calls the handler through the member pointer with the item's index.
                connect(items[i], &QAction::triggered, this,
                        [this, handler, i] { (this->*handler)(i); });
            }
            items[i]->setObjectName(name + QStringLiteral("_%1").arg(i));
        }
    };
    mnuAide = new QMenu(this);
    mnuAide->setObjectName(QStringLiteral("mnuAide"));
    fill(mnuAide, QStringLiteral("mnuDeAide"), aide, mnuDeAide, &frmChronelle::mnuDeAide_Click);
    // Index 2 is "A propos de..."; QMenu shows its default action in bold.
    mnuAide->setDefaultAction(mnuDeAide[2]);

    mnuOption = new QMenu(tr("&Options"), this);
    mnuOption->setObjectName(QStringLiteral("mnuOption"));
    fill(mnuOption, QStringLiteral("mnuDeOptions"), options, mnuDeOptions,
         &frmChronelle::mnuDeOptions_Click);
    // Index 4 is the Internet properties item.
    mnuOption->setDefaultAction(mnuDeOptions[4]);

    // --- Statistics window: its item follows "Journal des connexions..." ---
    mnuStatistiques = new QAction(tr("&Statistiques..."), mnuOption);
    mnuStatistiques->setObjectName(QStringLiteral("mnuStatistiques"));
    mnuStatistiques->setShortcut(QKeySequence(Qt::Key_F6));
    // WidgetShortcut keeps F6 from firing this action from the window; the key reaches handleKey
    // through the event filter instead.
    mnuStatistiques->setShortcutContext(Qt::WidgetShortcut); // F6 goes through handleKey
    // Inserted before the separator at index 3, so the item comes right after the journal without
    // taking a place in mnuDeOptions and the switch's indexes stay valid.
    mnuOption->insertAction(mnuDeOptions[3], mnuStatistiques);
    connect(mnuStatistiques, &QAction::triggered, this, &frmChronelle::openStatistics);
    // --- end of the statistics window's lines ---
}

void frmChronelle::showList()
{
    // Blocks cboFAI's signals so that refilling or reselecting does not call pick back into the
    // controller.
    const QSignalBlocker quiet(cboFAI);
    QStringList shown;
    for (int i = 0; i < cboFAI->count(); ++i)
        shown << cboFAI->itemText(i);
    // The items are replaced only when their texts differ from the controller's list.
    if (shown != m_controller.entries()) {
        cboFAI->clear();
        cboFAI->addItems(m_controller.entries());
    }
    // A current name missing from the list gives -1, which leaves nothing selected.
    cboFAI->setCurrentIndex(m_controller.entries().indexOf(m_controller.current()));
}

void frmChronelle::showCurrent()
{
    const QSignalBlocker quiet(cboFAI);
    cboFAI->setCurrentIndex(m_controller.entries().indexOf(m_controller.current()));
}

void frmChronelle::showPanel()
{
    // Compared first, since setPlainText resets the panel's scroll position even when the text has
    // not changed.
    if (txtInfo->toPlainText() != m_controller.message())
        txtInfo->setPlainText(m_controller.message());
    QFont font = txtInfo->font();
    if (font.bold() != m_controller.messageBold()) {
        font.setBold(m_controller.messageBold());
        txtInfo->setFont(font);
    }
    const bool controls = m_controller.panel() == CounterController::Panel::Controls;
    // Tells the event filter that the warning covers the buttons.
    m_warningShown = m_controller.panel() == CounterController::Panel::Warning;
    txtInfo->setVisible(!controls);
    // While blocked, Frame1 stays hidden even on the controls panel, and the text panel is hidden
    // too.
    Frame1->setVisible(controls && !m_controller.blocked());
}

void frmChronelle::showLineState()
{
    // Nothing else is chosen while a line is dialled, up or hung up.
    const bool idle = m_session.state() == ConnectionSession::LineState::Idle;
    const bool dialling = m_session.state() == ConnectionSession::LineState::Dialling;
    // While dialling, the cancel button stands where Bouton[0] is, raised above Frame1.
    cmdAnnuler->setVisible(dialling);
    if (dialling)
        cmdAnnuler->raise();
    // The caption follows isConnected rather than the line state.
    Bouton[0]->setText(connectCaption(m_session.isConnected()));
    Bouton[1]->setEnabled(idle);
    cmdFAI->setEnabled(idle);
    cboFAI->setEnabled(idle);
}

void frmChronelle::showCounter()
{
    SetWindowTopmost(this, true);
    const Settings settings = loadSettings(*m_services.settings);
    // The window is made topmost, then moved with MoveOnScreen to the position saved in the
    // settings before it is shown.
    MoveOnScreen(this, QPoint(px(settings.left), px(settings.top)), *m_services.screen);
    show();
}

void frmChronelle::cboFAI_Click()
{
    // Passes the shown text, and the controller loads that connection.
    m_controller.pick(cboFAI->currentText());
}

void frmChronelle::showRecord()
{
    const ConnectionRecord& record = m_session.record();
    // Passed as decimal text because ShowDuration reads and formats text.
    ShowDuration(lblTempsConnexion, QString::number(record.used));
    ShowDuration(lblTempsTotal, QString::number(record.total));
    ShowDuration(lblTempsRestant, QString::number(record.remaining));
}

void frmChronelle::showUsedTime()
{
    const ConnectionRecord& record = m_session.record();
    ShowDuration(lblTempsConnexion, QString::number(record.used));
    // An unlimited allowance leaves the remaining time as it was.
    if (!record.unlimited())
        ShowDuration(lblTempsRestant, QString::number(record.remaining));
}

void frmChronelle::ShowDuration(QLabel* label, const QString& text)
{
    // The seconds are the text's leading whole number; durationCaption's flag is true only for the
    // total label.
    const qint64 seconds = leadingWhole(text);
    label->setText(durationCaption(text, label == lblTempsTotal));
    if (label != lblTempsConnexion)
        fitSmallDuration(label);
    // A zero value, or any label but the remaining one, keeps the colour as it was. Otherwise the
    // label turns red when used exceeds total (3700 used of 3600) and green when it does not.
    if (seconds == 0 || label != lblTempsRestant)
        return;
    const ConnectionRecord& record = m_session.record();
    m_remainingExceeded = record.total < record.used;
    setTextColour(lblTempsRestant, m_remainingExceeded ? textColour(lblTempsConnexion) : kGreen);
}

void frmChronelle::Bouton_Click(int index)
{
    // Options and help open their menus just below the button; only index 0 acts directly.
    if (index == 1 || index == 2) {
        // Under its button, whether opened by a click, Alt+O or Space.
        QPushButton* button = Bouton[index];
        (index == 1 ? mnuOption : mnuAide)->popup(button->mapToGlobal(QPoint(0, button->height())));
        return;
    }
    m_controller.connectOrDisconnect();
}

void frmChronelle::mnuDeAide_Click(int index)
{
    // Separators have no triggered handler, so indexes 1 and 5 never arrive; default covers
    // anything else.
    switch (index) {
    case 0:
        m_controller.showHelp();
        break;
    case 2:
        m_controller.showAbout();
        break;
    case 3:
        m_controller.showFeedback();
        break;
    case 4:
        m_controller.showInformationPage();
        break;
    case 6:
        m_controller.visitMakerSite();
        break;
    default:
        break;
    }
}

void frmChronelle::mnuDeOptions_Click(int index)
{
    switch (index) {
    case 0:
        m_controller.showOptions();
        break;
    case 2:
        m_controller.showJournal();
        break;
    case 4:
        m_controller.showInternetProperties();
        break;
    default:
        break;
    }
}

// F1 to F5 match the help menu's items in order, F6 opens the statistics, and Escape asks to quit.
void frmChronelle::handleKey(int key)
{
    switch (key) {
    case Qt::Key_F1:
        m_controller.showHelp();
        break;
    case Qt::Key_F2:
        m_controller.showAbout();
        break;
    case Qt::Key_F3:
        m_controller.showFeedback();
        break;
    case Qt::Key_F4:
        m_controller.showInformationPage();
        break;
    case Qt::Key_F5:
        m_controller.visitMakerSite();
        break;
    case Qt::Key_F6: // statistics window
        m_controller.showStatistics();
        break;
    case Qt::Key_Escape:
        m_controller.requestQuit();
        break;
    default:
        break;
    }
}

void frmChronelle::updateTooltip(QObject* control)
{
    if (control == lblTempsConnexion) {
        lblTempsConnexion->setToolTip(tr("Temps de connexion: %1").arg(lblTempsConnexion->text()));
    } else if (control == lblTempsTotal) {
        lblTempsTotal->setToolTip(tr("Temps total de connexion: %1").arg(lblTempsTotal->text()));
    } else if (control == lblTempsRestant) {
        // Uses the flag from the last ShowDuration so that the tooltip agrees with the label's
        // colour.
        const bool exceeded = m_remainingExceeded;
        const ConnectionRecord& record = m_session.record();
        const QString remaining =
            exceeded ? tr("dépassé de %1").arg(lblTempsRestant->text()) : lblTempsRestant->text();
        lblTempsRestant->setToolTip(
            tr("Temps restant de la connexion: %1").arg(remaining) +
            (record.volumeLimited()
                 ? QStringLiteral("\n") +
                       remainingVolumeText(record.volumeTotal - m_session.liveCountedVolume(),
                                           readUnits(m_services.settings->read(kUnitesSetting)))
                 : QString()));
    } else if (control == Bouton[0]) {
        const bool connected = m_session.isConnected();
        // Built at hover time, so it names the controller's current connection.
        Bouton[0]->setToolTip(plainTooltip(
            (connected ? tr("Déconnexion d'Internet: %1") : tr("Connexion à Internet: %1"))
                .arg(m_controller.current())));
    } else if (control == cmdFAI) {
        cmdFAI->setToolTip(plainTooltip(
            tr("Informations sur la connexion sélectionnée: %1").arg(m_controller.current())));
    }
}

bool frmChronelle::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // These keys are caught wherever focus is in the window, since every child is filtered.
        if ((key >= Qt::Key_F1 && key <= Qt::Key_F6) || key == Qt::Key_Escape) { // F6: statistics
            // An open pop-up list or menu keeps its own Escape, even once it has
            // closed itself on that key.
            const auto* widget = qobject_cast<QWidget*>(watched);
            // Escape in an open popup, or in a widget of another window such as a dialog, goes on
            // to that widget instead of quitting.
            if (key == Qt::Key_Escape &&
                (QApplication::activePopupWidget() || (widget && widget->window() != this)))
                break;
            handleKey(key);
            // Returning true keeps the key from the focused control.
            return true;
        }
        // The warning hides the buttons, not what they do: their keys and a
        // click where "Déconnexion" stands still hang up.
        if (m_warningShown && key == Qt::Key_D &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::AltModifier) {
            m_controller.connectOrDisconnect();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        // While the warning is shown, clicks land on the panel's viewport over Bouton[0]'s place;
        // the click point and the button's rectangle are both mapped to window coordinates before
        // the test.
        if (m_warningShown && watched == txtInfo->viewport()) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = txtInfo->viewport()->mapTo(this, mouse->position().toPoint());
            const QRect button(Frame1->mapTo(this, Bouton[0]->pos()), Bouton[0]->size());
            if (mouse->button() == Qt::LeftButton && button.contains(at)) {
                Bouton_Click(0);
                return true;
            }
        }
        break;
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::ToolTip:
        // Rebuilt on every move, enter and tooltip event so that they show the current values; the
        // event still goes on, so Qt displays the new tooltip.
        updateTooltip(watched);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void frmChronelle::closeEvent(QCloseEvent* event)
{
    // The controller decides; the window goes once the program ends.
    if (m_controller.isEnding()) {
        event->accept();
        return;
    }
    event->ignore();
    m_controller.requestQuit();
}

void frmChronelle::changeEvent(QEvent* event)
{
    // The base handler runs first; only window state changes change the title.
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Minimised while connected, the title carries the used time from the large label, as in
    // "title [001:23:45]". It is set at the state change and is not updated by each tick.
    if (isMinimized() && isConnected())
        setWindowTitle(kTitle + QStringLiteral(" [") + lblTempsConnexion->text() +
                       QStringLiteral("]"));
    else
        setWindowTitle(kTitle);
}

} // namespace chronelle
