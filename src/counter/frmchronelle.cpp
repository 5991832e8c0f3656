#include "counter/frmchronelle.h"

#include "core/atomicfile.h"
#include "core/dailybudget.h"
#include "core/dialupops.h"
#include "core/dialupservice.h"
#include "core/duration.h"
#include "core/journal.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/records.h"
#include "core/recovery.h"
#include "core/settings.h"
#include "core/tracking.h"
#include "ui/appearance.h"
#include "ui/shellutils.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <new>

namespace chronelle
{

namespace
{

const QString kConnect = QStringLiteral("&Connexion");
const QString kDisconnect = QStringLiteral("&Déconnexion");
const QColor kUsedColour(255, 0, 0);
const QColor kGreen(0, 255, 0);

QColor textColour(const QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

QLabel* durationLabel(QWidget* parent, const char* name, const QRect& twips, const QColor& colour,
                      const QFont& font, const QString& tooltip)
{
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
    label->setFont(fittingFont(font, {label->text()}, label->width() - 2, label->height()));
}

} // namespace

frmChronelle::frmChronelle(const Services& services, ConnectionSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_services(services), m_session(session), m_endProgram([] { QCoreApplication::exit(0); })
{
    setObjectName(QStringLiteral("frmChronelle"));
    setWindowTitle(kTitle);
    setWindowIcon(programIcon());
    setFixedSize(px(2850), px(1215));
    buildControls();
    buildMenus();

    connect(&m_session, &ConnectionSession::recordChanged, this, &frmChronelle::showRecord);
    connect(&m_session, &ConnectionSession::usedTimeChanged, this, &frmChronelle::showUsedTime);
    connect(&m_session, &ConnectionSession::selectionChanged, this, [this](const QString& name) {
        const int index = cboFAI->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0 && index != cboFAI->currentIndex()) {
            const QSignalBlocker quiet(cboFAI);
            cboFAI->setCurrentIndex(index);
        }
    });
    connect(&m_session, &ConnectionSession::stateChanged, this, &frmChronelle::onStateChanged);
    connect(&m_session, &ConnectionSession::dialSucceeded, this, &frmChronelle::onDialSucceeded);
    connect(&m_session, &ConnectionSession::dialFailed, this,
            [this](const QString& name) { onDialFailed(name); });
    connect(&m_session, &ConnectionSession::dialCancelled, this, &frmChronelle::onDialCancelled);
    connect(&m_session, &ConnectionSession::lineTakenOver, this, &frmChronelle::onLineTakenOver);
    connect(&m_session, &ConnectionSession::connectionFinished, this,
            &frmChronelle::onConnectionFinished);
    connect(&m_session, &ConnectionSession::saveFailed, this, &frmChronelle::onSaveFailed);
    connect(&m_session, &ConnectionSession::ledgerUnwritable, this,
            &frmChronelle::onLedgerUnwritable);
    connect(&m_session, &ConnectionSession::resetDateReplaced, this,
            &frmChronelle::onResetDateReplaced);
    connect(&m_session, &ConnectionSession::journalSetAside, this,
            [this](const QString& journalPath, const QString& aside) {
                m_services.messages->show(this, kTitle, journalSetAsideMessage(journalPath, aside),
                                          MsgIcon::Information, MsgButtons::Ok);
            });
    connect(&m_session, &ConnectionSession::warning, this, &frmChronelle::onWarning);
    if (DialupService* dialup = m_services.dialup)
        connect(dialup, &DialupService::entriesChanged, this, &frmChronelle::refreshConnectionList);
    connect(&m_session, &ConnectionSession::hangUpDone, this, [this](bool linesDown) {
        if (auto next = std::exchange(m_afterHangUp, nullptr))
            next(linesDown);
    });
}

void frmChronelle::buildControls()
{
    // The lower band behind the durations is black.
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("bandeau"));
    band->setGeometry(0, px(780), px(2850), px(1215 - 780));
    band->setAutoFillBackground(true);
    QPalette bandPalette = band->palette();
    bandPalette.setColor(QPalette::Window, Qt::black);
    band->setPalette(bandPalette);

    txtInfo = new QPlainTextEdit(this);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setGeometry(0, 0, px(2835), px(855));
    txtInfo->setReadOnly(true);
    txtInfo->setPlainText(QStringLiteral("Connection en cours..."));
    txtInfo->setToolTip(QStringLiteral("Informations de connexion"));
    txtInfo->setAccessibleName(QStringLiteral("Informations de connexion"));
    txtInfo->setFont(programFont(8.25));
    txtInfo->setFrameShape(QFrame::Panel);
    txtInfo->setFrameShadow(QFrame::Sunken);
    QPalette infoPalette = txtInfo->palette();
    infoPalette.setColor(QPalette::Base, infoPalette.color(QPalette::Button));
    txtInfo->setPalette(infoPalette);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(0, px(-60), px(2835), px(915));

    const QFont small = programFont(8.25);
    Label1 = new QLabel(QStringLiteral("F.A.I:"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(px(60), px(240), px(435), px(195));
    Label1->setFont(small);

    cmdFAI = new QPushButton(QStringLiteral("FAI"), Frame1);
    cmdFAI->setObjectName(QStringLiteral("cmdFAI"));
    cmdFAI->setGeometry(px(60), px(180), px(435), px(315));
    cmdFAI->setToolTip(QStringLiteral("Informations sur la connexion sélectionnée"));
    cmdFAI->setAccessibleName(QStringLiteral("FAI"));
    cmdFAI->setAccessibleDescription(cmdFAI->toolTip());
    connect(cmdFAI, &QPushButton::clicked, this, &frmChronelle::cmdFAI_Click);

    cboFAI = new QComboBox(Frame1);
    cboFAI->setObjectName(QStringLiteral("cboFAI"));
    cboFAI->setGeometry(px(540), px(180), px(2235), px(315));
    cboFAI->setEditable(false);
    cboFAI->setToolTip(QStringLiteral("Fournisseur d'accès"));
    cboFAI->setAccessibleName(QStringLiteral("F.A.I"));
    cboFAI->setAccessibleDescription(cboFAI->toolTip());
    Label1->setBuddy(cboFAI);
    connect(cboFAI, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) {
            m_session.clearSelection();
            return;
        }
        cboFAI_Click();
        m_selectionJustChanged = true; // the pick that changed it is loaded already
        QTimer::singleShot(0, this, [this] { m_selectionJustChanged = false; });
    });
    // Picking the entry already shown reloads it too.
    connect(cboFAI, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && !m_selectionJustChanged)
            cboFAI_Click();
        m_selectionJustChanged = false;
    });

    const struct {
        const char* caption;
        const char* tooltip;
        int left, width;
    } buttons[3] = {{"&Connexion", "Connexion", 60, 1575},
                    {"&Options", "Options du programme", 1620, 915},
                    {"&?", "Aide, a propos de, enregistrement ...", 2520, 255}};
    for (int i = 0; i < 3; ++i) {
        Bouton[i] = new QPushButton(QString::fromUtf8(buttons[i].caption), Frame1);
        Bouton[i]->setObjectName(QStringLiteral("Bouton_%1").arg(i));
        Bouton[i]->setGeometry(px(buttons[i].left), px(540), px(buttons[i].width), px(315));
        Bouton[i]->setToolTip(QString::fromUtf8(buttons[i].tooltip));
        Bouton[i]->setAccessibleDescription(Bouton[i]->toolTip());
        connect(Bouton[i], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
    }
    Bouton[2]->setAccessibleName(QStringLiteral("Aide"));

    for (QWidget* pointer : {static_cast<QWidget*>(cmdFAI), static_cast<QWidget*>(cboFAI),
                             static_cast<QWidget*>(Bouton[0]), static_cast<QWidget*>(Bouton[1]),
                             static_cast<QWidget*>(Bouton[2])}) {
        pointer->setCursor(Qt::PointingHandCursor);
        pointer->setFont(small);
        pointer->setMouseTracking(true);
    }

    lblTempsConnexion =
        durationLabel(this, "lblTempsConnexion", QRect(0, 780, 2145, 495), kUsedColour,
                      programFont(20.25, true), QStringLiteral("Temps de connexion"));
    lblTempsConnexion->setAlignment(Qt::AlignCenter);
    lblTempsConnexion->setFont(fittingFont(
        lblTempsConnexion->font(), {QStringLiteral("1000:00:00"), QStringLiteral("000:00:00")},
        px(2145) - 4, px(495)));
    lblTempsTotal = durationLabel(this, "lblTempsTotal", QRect(2100, 840, 750, 195), Qt::white,
                                  small, QStringLiteral("Temps total de connexion"));
    lblTempsRestant = durationLabel(this, "lblTempsRestant", QRect(2100, 1020, 750, 195), kGreen,
                                    small, QStringLiteral("Temps restant de la connexion"));
    fitSmallDuration(lblTempsTotal);
    fitSmallDuration(lblTempsRestant);

    txtInfo->lower();
    band->lower();
    // The buttons over the black band and the durations: their lower border
    // reaches into it. Only the controls' own area, so that the durations under
    // the rest of the frame still get the pointer.
    Frame1->raise();
    QRegion controls;
    for (QWidget* control : Frame1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        controls += control->geometry();
    Frame1->setMask(controls);

    // While a dial runs the frame gives way to its message; the dial can be
    // given up from where "Connexion" stands.
    cmdAnnuler = new QPushButton(QStringLiteral("&Annuler"), this);
    cmdAnnuler->setObjectName(QStringLiteral("cmdAnnuler"));
    cmdAnnuler->setGeometry(Bouton[0]->geometry().translated(Frame1->pos()));
    cmdAnnuler->setFont(small);
    cmdAnnuler->setToolTip(QStringLiteral("Annuler la connexion en cours"));
    cmdAnnuler->setAccessibleDescription(cmdAnnuler->toolTip());
    cmdAnnuler->setCursor(Qt::PointingHandCursor);
    cmdAnnuler->hide();
    connect(cmdAnnuler, &QPushButton::clicked, &m_session, &ConnectionSession::cancelDial);

    Timer1 = m_session.tickTimer();

    // The window sees the function keys before its controls.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void frmChronelle::buildMenus()
{
    // "-" is a separator. Each item's index is its place in its menu.
    const QStringList aide = {QStringLiteral("&Aide..."),
                              QStringLiteral("-"),
                              QStringLiteral("A &propos de..."),
                              QStringLiteral("&Enregistrement..."),
                              QStringLiteral("&Informations..."),
                              QStringLiteral("-"),
                              QStringLiteral("&Visitez le site Internet de Trevalde...")};
    const QStringList options = {QStringLiteral("&Afficher les options..."), QStringLiteral("-"),
                                 QStringLiteral("&Journal des connexions..."), QStringLiteral("-"),
                                 QStringLiteral("&Propriétés des connexions Internet...")};
    const auto fill = [this](QMenu* menu, const QString& name, const QStringList& captions,
                             QAction** items, void (frmChronelle::*handler)(int)) {
        for (int i = 0; i < captions.size(); ++i) {
            if (captions[i] == QLatin1String("-")) {
                items[i] = menu->addSeparator();
            } else {
                items[i] = menu->addAction(captions[i]);
                connect(items[i], &QAction::triggered, this,
                        [this, handler, i] { (this->*handler)(i); });
            }
            items[i]->setObjectName(name + QStringLiteral("_%1").arg(i));
        }
    };
    mnuAide = new QMenu(this);
    mnuAide->setObjectName(QStringLiteral("mnuAide"));
    fill(mnuAide, QStringLiteral("mnuDeAide"), aide, mnuDeAide, &frmChronelle::mnuDeAide_Click);
    mnuAide->setDefaultAction(mnuDeAide[2]);

    mnuOption = new QMenu(QStringLiteral("&Options"), this);
    mnuOption->setObjectName(QStringLiteral("mnuOption"));
    fill(mnuOption, QStringLiteral("mnuDeOptions"), options, mnuDeOptions,
         &frmChronelle::mnuDeOptions_Click);
    mnuOption->setDefaultAction(mnuDeOptions[4]);

    // --- Statistics window: its item follows "Journal des connexions..." ---
    mnuStatistiques = new QAction(QStringLiteral("&Statistiques..."), mnuOption);
    mnuStatistiques->setObjectName(QStringLiteral("mnuStatistiques"));
    mnuStatistiques->setShortcut(QKeySequence(Qt::Key_F6));
    mnuStatistiques->setShortcutContext(Qt::WidgetShortcut); // F6 goes through handleKey
    mnuOption->insertAction(mnuDeOptions[3], mnuStatistiques);
    connect(mnuStatistiques, &QAction::triggered, this, &frmChronelle::openStatistics);
    // --- end of the statistics window's lines ---
}

// --- Statistics window ---
void frmChronelle::openStatistics()
{
    if (m_session.isBusy() || !m_openStatistics)
        return; // no window opens over a dial or a hang-up in progress
    m_openStatistics(this, m_session.selectedName());
}
// --- end of the statistics window's lines ---

void frmChronelle::showInfo(const QString& text)
{
    m_warningShown = false;
    txtInfo->setPlainText(text);
    txtInfo->show();
    Frame1->hide();
}

void frmChronelle::showFrame()
{
    m_warningShown = false;
    txtInfo->hide();
    if (!m_blocked)
        Frame1->show();
}

bool frmChronelle::start()
{
    txtInfo->hide();
    Frame1->show();
    const RecoveryOutcome recovered = m_session.applyRecovery();
    if (!recovered.message.isEmpty()) {
        const MsgIcon icon = recovered.kind == RecoveryOutcome::Recovered    ? MsgIcon::Information
                             : recovered.kind == RecoveryOutcome::NotWritten ? MsgIcon::Critical
                                                                             : MsgIcon::Exclamation;
        m_services.messages->show(this, kTitle, recovered.message, icon, MsgButtons::Ok);
    }
    DialupService* dialup = m_services.dialup;
    if (dialup->isReady())
        return startChecks();
    // Nothing is said of the connections before the service has answered.
    SetWindowTopmost(this, true);
    const Settings settings = loadSettings(*m_services.settings);
    MoveOnScreen(this, QPoint(px(settings.left), px(settings.top)), *m_services.screen);
    refillConnectionList();
    show();
    connect(
        dialup, &DialupService::ready, this,
        [this] {
            if (m_ending)
                return;
            if (m_session.state() != ConnectionSession::LineState::Idle) {
                refillConnectionList(); // a line dialled meanwhile: nothing to check
                return;
            }
            startChecks();
        },
        Qt::SingleShotConnection);
    return true;
}

void frmChronelle::refillConnectionList()
{
    const QStringList entries = m_services.dialup->entries();
    QStringList shown;
    for (int i = 0; i < cboFAI->count(); ++i)
        shown << cboFAI->itemText(i);
    if (shown == entries && (cboFAI->currentIndex() >= 0 || entries.isEmpty()))
        return;
    // Listed, they can be picked and dialled: each has its record from now on.
    m_session.repairRecords(entries);
    const QString selected = cboFAI->currentText();
    {
        const QSignalBlocker quiet(cboFAI);
        cboFAI->clear();
        cboFAI->addItems(entries);
        cboFAI->setCurrentIndex(
            cboFAI->findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    if (cboFAI->currentIndex() >= 0 || m_session.state() != ConnectionSession::LineState::Idle)
        return;
    if (cboFAI->count() > 0)
        cboFAI->setCurrentIndex(0); // selected as a pick would
    else
        m_session.clearSelection();
}

bool frmChronelle::startChecks()
{
    const auto load = [this] {
        SetWindowTopmost(this, true);
        const Settings settings = loadSettings(*m_services.settings);
        MoveOnScreen(this, QPoint(px(settings.left), px(settings.top)), *m_services.screen);
        const QString shown = cboFAI->currentText(); // picked while the service was read
        {
            const QSignalBlocker quiet(cboFAI); // the first entry is selected below, once
            cboFAI->clear();
            cboFAI->addItems(m_services.dialup->entries());
            if (cboFAI->count() == 0) {
                m_services.messages->show(
                    this, kTitle,
                    lines({QStringLiteral("Aucunes connexions Internet n'existent sur votre "
                                          "ordinateur."),
                           QStringLiteral("Le programme va se terminer.")}),
                    MsgIcon::Information, MsgButtons::Ok);
                endProgram();
                return;
            }
        }
        QStringList entries;
        for (int i = 0; i < cboFAI->count(); ++i)
            entries << cboFAI->itemText(i);
        m_session.repairRecords(entries);
        m_listLoaded = true;
        show();
        if (cboFAI->count() > 0) {
            cboFAI->setCurrentIndex(-1);
            cboFAI->setCurrentIndex(
                std::max(0, cboFAI->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive)));
        }
    };
    if (!IsInternetConfigured(m_services)) {
        const MsgAnswer answer = m_services.messages->show(
            this, kTitle,
            lines({QStringLiteral("Aucune connexion Internet n'existe sur votre ordinateur."),
                   QString(),
                   QStringLiteral("Vous ne pouvez utiliser ce programme que si au moins"),
                   QStringLiteral("une connexion Internet existe sur votre ordinateur."), QString(),
                   QStringLiteral("Désirez-vous afficher la fenêtre des propriétés Internet"),
                   QStringLiteral("afin d'ajouter une connexion Internet ?")}),
            MsgIcon::Information, MsgButtons::YesNo);
        if (answer == MsgAnswer::Yes)
            ShowInternetProperties(m_services, this);
        m_blocked = true;
        showInfo(QStringLiteral("Aucune connexion Internet n'existe sur l'ordinateur. Impossible "
                                "d'utiliser ce programme..."));
    } else if (const QString up = m_session.lineToTakeOver(); !up.isEmpty()) {
        // A listed line opened outside the program is counted, not questioned.
        load();
        if (!m_ending)
            m_session.takeOver(up);
        return !m_ending;
    } else if (IsInternetConnected(m_services)) {
        const MsgAnswer answer = m_services.messages->show(
            this, kTitle,
            lines({QStringLiteral("Une connexion Internet est actuellement en cours."),
                   QStringLiteral("Avant d'utiliser le programme, vous devez être déconnecté "
                                  "d'Internet."),
                   QStringLiteral("Désirez-vous vous déconnecter d' Internet maintenant ?")}),
            MsgIcon::Question, MsgButtons::YesNo);
        if (answer == MsgAnswer::Yes) {
            // Loading goes on once the lines are down.
            hangUpThen([this, load](bool linesDown) {
                if (!linesDown) {
                    showLineStillUp(true);
                    endProgram();
                    return;
                }
                load();
            });
            return !m_ending;
        }
        m_blocked = true;
        showInfo(QStringLiteral("Vous êtes déjà connecté à Internet. Impossible d'utiliser ce "
                                "programme..."));
    }
    load();
    return !m_ending;
}

void frmChronelle::hangUpThen(std::function<void(bool)> next)
{
    txtInfo->setPlainText(QStringLiteral("Déconnexion à ") + cboFAI->currentText() +
                          QStringLiteral(" en cours ..."));
    m_afterHangUp = std::move(next);
    m_session.hangUpLines();
}

void frmChronelle::showLineStillUp(bool ending)
{
    QStringList text{QStringLiteral("Une connexion Internet est encore actuellement en cours."),
                     QStringLiteral("Une erreur a eu lieu lors de l'essai de déconnexion "
                                    "précédente.")};
    if (ending)
        text << QStringLiteral("Le programme va se terminer.");
    m_services.messages->show(this, kTitle, lines(text), MsgIcon::Information, MsgButtons::Ok);
}

void frmChronelle::cboFAI_Click()
{
    m_session.select(cboFAI->currentText());
}

void frmChronelle::showRecord()
{
    const ConnectionRecord& record = m_session.record();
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
    const qint64 seconds = leadingWhole(text);
    label->setText(durationCaption(text, label == lblTempsTotal));
    if (label != lblTempsConnexion)
        fitSmallDuration(label);
    if (seconds == 0 || label != lblTempsRestant)
        return;
    const ConnectionRecord& record = m_session.record();
    m_remainingExceeded = record.total < record.used;
    setTextColour(lblTempsRestant, m_remainingExceeded ? textColour(lblTempsConnexion) : kGreen);
}

void frmChronelle::Timer1_Timer()
{
    m_session.tick();
}

void frmChronelle::onWarning(int count)
{
    if (count > 10) {
        showFrame();
        return;
    }
    txtInfo->setPlainText(QStringLiteral("Il reste ") + lblTempsRestant->text() +
                          QStringLiteral("\nsur la connexion en cours..."));
    QFont font = txtInfo->font();
    font.setBold(!font.bold());
    txtInfo->setFont(font);
    txtInfo->show();
    Frame1->hide();
    m_warningShown = true;
}

void frmChronelle::Bouton_Click(int index)
{
    if (index == 1 || index == 2) {
        // Under its button, whether opened by a click, Alt+O or Space.
        QPushButton* button = Bouton[index];
        (index == 1 ? mnuOption : mnuAide)->popup(button->mapToGlobal(QPoint(0, button->height())));
        return;
    }
    if (m_session.isBusy())
        return;
    try {
        if (m_session.isConnected())
            m_session.finish();
        else
            connectSelected();
    } catch (const std::bad_alloc&) {
        m_services.messages->show(
            this, kTitle,
            lines({QStringLiteral("Mémoire insuffisante"), QStringLiteral("[erreur No: 7]")}),
            MsgIcon::Critical, MsgButtons::Ok);
    } catch (const std::exception& error) {
        m_services.messages->show(
            this, kTitle,
            lines({QString::fromLocal8Bit(error.what()), QStringLiteral("[erreur No: 5]")}),
            MsgIcon::Critical, MsgButtons::Ok);
    }
}

void frmChronelle::connectSelected()
{
    if (m_session.selectedName().isEmpty() || cboFAI->currentIndex() < 0) {
        m_services.messages->show(
            this, kTitle,
            QStringLiteral("Selectionnez une connexion à un fournisseur dans la liste."),
            MsgIcon::Information, MsgButtons::Ok);
        cboFAI->setFocus();
        return;
    }
    const auto missing = [this](const QString& first) {
        const MsgAnswer answer = m_services.messages->show(
            this, kTitle,
            lines({first,
                   QStringLiteral("Désirez-vous afficher la fenêtre des propriétés Internet"),
                   QStringLiteral("afin de modifier la connexion Internet ?")}),
            MsgIcon::Information, MsgButtons::YesNo);
        if (answer == MsgAnswer::Yes)
            ShowInternetProperties(m_services, this);
    };
    if (m_session.user().isEmpty()) {
        missing(QStringLiteral("Aucun nom d'utilisateur n'a été enregistré pour la connexion "
                               "sélectionnée."));
        return;
    }
    if (m_session.password().isEmpty()) {
        missing(QStringLiteral(
            "Aucun mot de passe n'a été enregistré pour la connexion sélectionnée."));
        return;
    }
    if (m_session.dialWouldBeCut()) {
        m_services.messages->show(
            this, kTitle,
            allowanceUsedUpMessage(m_session.record(), m_services.clock->now().date()),
            MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    if (IsInternetConnected(m_services)) {
        const MsgAnswer answer = m_services.messages->show(
            this, kTitle,
            lines({QStringLiteral("Une connexion Internet est actuellement en cours."),
                   QStringLiteral("Vous devez vous déconnecter à Internet depuis ce programme."),
                   QStringLiteral("Désirez-vous vous déconnecter maintenant ?")}),
            MsgIcon::Question, MsgButtons::YesNo);
        if (answer != MsgAnswer::Yes) {
            showInfo(QStringLiteral("Vous êtes déjà connecté à Internet. Impossible d'utiliser ce "
                                    "programme..."));
            return;
        }
        hangUpThen([this](bool linesDown) {
            if (!linesDown) {
                showLineStillUp(true);
                endProgram();
                return;
            }
            dialSelected();
        });
        return;
    }
    dialSelected();
}

void frmChronelle::dialSelected()
{
    QFont font = txtInfo->font();
    font.setBold(false);
    txtInfo->setFont(font);
    showInfo(QStringLiteral("Connexion à ") + m_session.selectedName() +
             QStringLiteral(" en cours ..."));
    txtInfo->repaint();
    m_session.dial();
}

void frmChronelle::onDialSucceeded(const QString& name, bool reset)
{
    Q_UNUSED(name);
    if (reset)
        txtInfo->setPlainText(QStringLiteral("Réinitialisation du temps de connexion..."));
    emit connectionStarted(m_session.lineName());
    if (!m_endRequested) {
        QString url = m_session.record().startPage;
        OpenWebAddress(m_services, url, this);
    }
    if (m_session.isConnected())
        showFrame();
    afterCommand();
}

void frmChronelle::onLineTakenOver(const QString& name)
{
    Q_UNUSED(name);
    emit connectionStarted(m_session.lineName());
    showFrame(); // no start page: the line was opened elsewhere
    afterCommand();
}

void frmChronelle::onDialFailed(const QString& name)
{
    if (m_endRequested) {
        // A line still coming up must not outlive the program.
        hangUpThen([this](bool) { afterCommand(); });
        return;
    }
    txtInfo->setPlainText(txtInfo->toPlainText() +
                          QStringLiteral("\nImpossible de se connecter à ") + name +
                          QStringLiteral("..."));
    const FailedDialMessage message =
        failedDialMessage(!m_session.user().isEmpty(), !m_session.password().isEmpty(),
                          m_services.dialup->hasEditor(*m_services.shell));
    const MsgAnswer answer =
        m_services.messages->show(this, kTitle, message.text, message.icon, message.buttons);
    if (message.controlsBack)
        showFrame();
    if (answer == MsgAnswer::Yes)
        ShowInternetProperties(m_services, this);
    afterCommand();
}

void frmChronelle::onDialCancelled()
{
    showFrame();
    afterCommand();
}

void frmChronelle::onStateChanged()
{
    // Nothing else is chosen while a line is dialled, up or hung up.
    const bool idle = m_session.state() == ConnectionSession::LineState::Idle;
    const bool dialling = m_session.state() == ConnectionSession::LineState::Dialling;
    cmdAnnuler->setVisible(dialling);
    if (dialling)
        cmdAnnuler->raise();
    Bouton[0]->setText(m_session.isConnected() ? kDisconnect : kConnect);
    Bouton[1]->setEnabled(idle);
    cmdFAI->setEnabled(idle);
    cboFAI->setEnabled(idle);
    if (m_session.state() == ConnectionSession::LineState::HangingUp && !m_afterHangUp)
        showInfo(QStringLiteral("Déconnexion à ") + m_session.lineName() +
                 QStringLiteral(" en cours ..."));
    if (idle) // changes told meanwhile
        QTimer::singleShot(0, this, &frmChronelle::refreshConnectionList);
}

void frmChronelle::refreshConnectionList()
{
    // Until the start-up has listed them, the list fills as the service
    // answers.
    if (!m_listLoaded) {
        if (!m_ending)
            refillConnectionList();
        return;
    }
    // While a line is dialled, up or hung up (its entry stays as it is): the
    // list is made again afterwards.
    if (m_blocked || m_session.state() != ConnectionSession::LineState::Idle)
        return;
    const QStringList entries = m_services.dialup->entries();
    QStringList shown;
    for (int i = 0; i < cboFAI->count(); ++i)
        shown << cboFAI->itemText(i);
    if (entries == shown)
        return;
    m_session.repairRecords(entries);
    const QString selected = m_session.selectedName();
    {
        const QSignalBlocker quiet(cboFAI);
        cboFAI->clear();
        cboFAI->addItems(entries);
        cboFAI->setCurrentIndex(
            cboFAI->findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    if (cboFAI->currentIndex() < 0) {
        // The selected connection went: the first one is selected, as at start.
        if (cboFAI->count() > 0)
            cboFAI->setCurrentIndex(0);
        else
            m_session.clearSelection();
    }
}

void frmChronelle::onConnectionFinished(const QString&, bool linesDown)
{
    if (!linesDown)
        showLineStillUp(false); // never report a line that is still up as hung up
    showFrame();
    emit connectionEnded();
    afterCommand();
}

void frmChronelle::onSaveFailed(const QString& name, bool timesWritten, bool journalWritten)
{
    // The times stay on screen; the user must know what is not on disk.
    const QString cause =
        writeFailureCause(timesWritten ? JournalPath() : m_session.store().path());
    m_services.messages->show(this, kTitle,
                              unsavedConnectionMessage(name, timesWritten, journalWritten,
                                                       m_session.store().path(), JournalPath(),
                                                       cause),
                              MsgIcon::Critical, MsgButtons::Ok);
}

void frmChronelle::onLedgerUnwritable(const QString& path)
{
    const bool writable = FolderIsWritable(QFileInfo(path).absolutePath());
    m_services.messages->show(this, kTitle, ledgerUnwritableMessage(path, writable),
                              MsgIcon::Exclamation, MsgButtons::Ok);
}

void frmChronelle::onResetDateReplaced(const QString& name, const QString& nextValue)
{
    m_services.messages->show(this, kTitle, implausibleResetMessage(name, nextValue),
                              MsgIcon::Information, MsgButtons::Ok);
}

// A close or the end of the session asked while a dial or hang-up ran.
void frmChronelle::afterCommand()
{
    if (m_session.isBusy())
        return;
    if (m_endRequested) {
        endSession();
    } else if (m_closeRequested) {
        m_closeRequested = false;
        close();
    }
}

void frmChronelle::cmdFAI_Click()
{
    const ConnectionRecord& record = m_session.record();
    ConnectionSummary summary;
    summary.name = cboFAI->currentText();
    summary.user = m_session.user();
    summary.password = m_session.password();
    summary.url = record.startPage;
    summary.resetDay = QStringLiteral("%1").arg(record.resetDay, 2, 10, QLatin1Char('0'));
    summary.nextReset = dayFirst(record.nextReset);
    summary.total = record.total;
    summary.used = record.used;
    summary.remaining = record.remaining;
    summary.received = record.received;
    summary.sent = record.sent;
    summary.budget = dailyBudgetLine(record, m_services.clock->now().date());
    summary.unit = readUnits(m_services.settings->read(kUnitesSetting));
    summary.plan = planLines(record, m_session.liveCountedVolume(), m_services.clock->now().date(),
                             summary.unit);
    m_services.messages->show(this, kTitle, summaryText(summary), MsgIcon::Information,
                              MsgButtons::Ok);
}

void frmChronelle::mnuDeAide_Click(int index)
{
    static const int keys[7] = {Qt::Key_F1, 0, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, 0, Qt::Key_F5};
    if (index < 0 || index >= 7 || keys[index] == 0)
        return;
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, keys[index], Qt::NoModifier));
}

void frmChronelle::mnuDeOptions_Click(int index)
{
    switch (index) {
    case 0:
        if (m_openOptions)
            m_openOptions(this);
        break;
    case 2:
        ShowJournal(m_services, this);
        break;
    case 4:
        ShowInternetProperties(m_services, this);
        break;
    default:
        break;
    }
}

void frmChronelle::handleKey(int key)
{
    if (m_session.isBusy()) {
        // No window opens over a dial or a hang-up in progress; leaving is
        // asked once it is over.
        if (key == Qt::Key_Escape)
            m_closeRequested = true;
        return;
    }
    switch (key) {
    case Qt::Key_F1:
        OpenHelpFile(m_services, QStringLiteral("aide.htm"), this);
        break;
    case Qt::Key_F2:
        if (m_openAbout)
            m_openAbout(this);
        break;
    case Qt::Key_F3:
        if (m_openFeedback)
            m_openFeedback(this);
        break;
    case Qt::Key_F4:
        showInformationPage();
        break;
    case Qt::Key_F5: {
        QString address = kMakerHomePage;
        OpenWebAddress(m_services, address, this);
        break;
    }
    case Qt::Key_F6: // statistics window
        openStatistics();
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        break;
    }
}

void frmChronelle::showInformationPage()
{
    const QString folder = ResourceFolder();
    const ShellResult result = m_services.shell->open(folder + QStringLiteral("informations.htm"));
    if (result == ShellResult::FileNotFound) {
        m_services.messages->show(
            this, kTitle,
            lines({QStringLiteral("Le fichier <informations.htm> est introuvable."),
                   QStringLiteral("Assurez-vous que celui-ci doit se trouver dans le dossier:"),
                   folder}),
            MsgIcon::Critical, MsgButtons::Ok);
    } else if (result == ShellResult::NoAssociation) {
        m_services.messages->show(
            this, kTitle,
            QStringLiteral("Aucune application ne permet d'afficher la fenêtre d'informations."),
            MsgIcon::Information, MsgButtons::Ok);
    }
}

void frmChronelle::updateTooltip(QObject* control)
{
    if (control == lblTempsConnexion) {
        lblTempsConnexion->setToolTip(QStringLiteral("Temps de connexion: ") +
                                      lblTempsConnexion->text());
    } else if (control == lblTempsTotal) {
        lblTempsTotal->setToolTip(QStringLiteral("Temps total de connexion: ") +
                                  lblTempsTotal->text());
    } else if (control == lblTempsRestant) {
        const bool exceeded = m_remainingExceeded;
        const ConnectionRecord& record = m_session.record();
        lblTempsRestant->setToolTip(
            QStringLiteral("Temps restant de la connexion: ") +
            (exceeded ? QStringLiteral("dépassé de ") : QString()) + lblTempsRestant->text() +
            (record.volumeLimited()
                 ? QStringLiteral("\n") +
                       remainingVolumeText(record.volumeTotal - m_session.liveCountedVolume(),
                                           readUnits(m_services.settings->read(kUnitesSetting)))
                 : QString()));
    } else if (control == Bouton[0]) {
        const QString caption = Bouton[0]->text();
        Bouton[0]->setToolTip(
            plainTooltip(caption.mid(1) +
                         (caption == kDisconnect ? QStringLiteral(" d'Internet: ")
                                                 : QStringLiteral(" à Internet: ")) +
                         cboFAI->currentText()));
    } else if (control == cmdFAI) {
        cmdFAI->setToolTip(
            plainTooltip(QStringLiteral("Informations sur la connexion sélectionnée: ") +
                         cboFAI->currentText()));
    }
}

bool frmChronelle::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key >= Qt::Key_F1 && key <= Qt::Key_F6) || key == Qt::Key_Escape) { // F6: statistics
            // An open pop-up list or menu keeps its own Escape, even once it has
            // closed itself on that key.
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (key == Qt::Key_Escape &&
                (QApplication::activePopupWidget() || (widget && widget->window() != this)))
                break;
            handleKey(key);
            return true;
        }
        // The warning hides the buttons, not what they do: their keys and a
        // click where "Déconnexion" stands still hang up.
        if (m_warningShown && key == Qt::Key_D &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::AltModifier) {
            Bouton_Click(0);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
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
        updateTooltip(watched);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool frmChronelle::askToQuit()
{
    if (isConnected()) {
        const MsgAnswer answer = m_services.messages->show(
            this, kTitle,
            lines({QStringLiteral("Une connexion est en cours (") + cboFAI->currentText() +
                       QStringLiteral(")."),
                   QStringLiteral("Désirez-vous quand même quitter le programme ?")}),
            MsgIcon::Question, MsgButtons::YesNo);
        if (answer != MsgAnswer::Yes || m_ending)
            return false;
        // The line may have dropped while the question was open.
        m_session.finish();
        return true;
    }
    const MsgAnswer answer = m_services.messages->show(
        this, kTitle,
        QStringLiteral("Êtes-vous sûr(e) de vouloir quitter le programme ") + kTitle +
            QStringLiteral(" ?"),
        MsgIcon::Question, MsgButtons::YesNo);
    return answer == MsgAnswer::Yes && !m_ending;
}

void frmChronelle::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (m_ending) {
        event->accept();
        return;
    }
    if (m_session.isBusy()) {
        m_closeRequested = true; // asked once the dial or hang-up is over
        return;
    }
    if (!askToQuit())
        return;
    if (m_session.isBusy())
        m_endRequested = true; // the program ends once the line is hung up
    else
        endProgram();
}

void frmChronelle::endSession()
{
    if (m_ending)
        return;
    m_endRequested = true;
    m_sessionEnding = true;
    if (m_session.isBusy()) {
        // A command is under way: finish it first, without questions. An open
        // message of that command is answered as closed.
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        return;
    }
    m_session.finish(); // the record and journal are written before the hang-up
    if (!m_session.isBusy())
        endProgram();
}

void frmChronelle::endProgram()
{
    if (m_ending)
        return;
    m_ending = true;
    m_session.tickTimer()->stop();
    // The last chance; what still fails stays in the ledger, and the user who
    // quits is told which connections wait (the end of the desktop session and
    // termination signals wait for no answer).
    const bool kept = m_session.saveBeforeExit();
    const QStringList waiting = m_session.unsavedConnections();
    const QStringList volumes = m_session.unsavedVolumes();
    if ((!waiting.isEmpty() || !volumes.isEmpty()) && !m_sessionEnding)
        m_services.messages->show(this, kTitle,
                                  unsavedAtExitMessage(waiting, kept, RecoveryPath(), volumes),
                                  kept ? MsgIcon::Exclamation : MsgIcon::Critical, MsgButtons::Ok);
    if (m_endProgram)
        m_endProgram();
}

void frmChronelle::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (isMinimized() && isConnected())
        setWindowTitle(kTitle + QStringLiteral(" [") + lblTempsConnexion->text() +
                       QStringLiteral("]"));
    else
        setWindowTitle(kTitle);
}

} // namespace chronelle
