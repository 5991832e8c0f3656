#include "counter/frmchronelle.h"

#include "core/duration.h"
#include "core/globals.h"
#include "core/journal.h"
#include "core/privateprofile.h"
#include "core/records.h"
#include "dialup/dialupservice.h"
#include "ui/appearance.h"
#include "ui/dialupops.h"
#include "ui/shellutils.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <exception>
#include <new>

namespace chronelle
{

namespace
{

const QString kConnect = QStringLiteral("&Connexion");
const QString kDisconnect = QStringLiteral("&Déconnexion");
const char* const kTagProperty = "Tag";
const QColor kUsedColour(255, 0, 0);
const QColor kGreen(0, 255, 0);

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    widget->setPalette(pal);
}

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

QLineEdit* hiddenBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(px(3060), 0, px(600), px(285));
    box->hide(); // holds a value of the selected connection; never shown
    return box;
}

} // namespace

frmChronelle::frmChronelle(const Services& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_services(services), m_endProgram([] { QCoreApplication::exit(0); })
{
    setObjectName(QStringLiteral("frmChronelle"));
    setWindowTitle(kTitle);
    setWindowIcon(programIcon());
    setFixedSize(px(2850), px(1215));
    buildControls();
    buildMenus();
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
        if (index < 0)
            return;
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
    const QFont smallDuration =
        fittingFont(small, {kUnlimited, QStringLiteral("1000:00:00"), QStringLiteral("000:00:00")},
                    px(750) - 2, px(195));
    lblTempsTotal = durationLabel(this, "lblTempsTotal", QRect(2100, 840, 750, 195), Qt::white,
                                  smallDuration, QStringLiteral("Temps total de connexion"));
    lblTempsRestant = durationLabel(this, "lblTempsRestant", QRect(2100, 1020, 750, 195), kGreen,
                                    smallDuration, QStringLiteral("Temps restant de la connexion"));

    txtInfo->lower();
    band->lower();

    txtUtilisateur = hiddenBox(this, "txtUtilisateur");
    txtPasse = hiddenBox(this, "txtPasse");
    txtPasse->setEchoMode(QLineEdit::Password);
    txtURL = hiddenBox(this, "txtURL");
    txtReinit[0] = hiddenBox(this, "txtReinit_0");
    txtReinit[1] = hiddenBox(this, "txtReinit_1");

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &frmChronelle::Timer1_Timer);

    // Apart from the tick, which never touches a file.
    TimerRecuperation = new QTimer(this);
    TimerRecuperation->setObjectName(QStringLiteral("TimerRecuperation"));
    TimerRecuperation->setInterval(60 * 1000);
    connect(TimerRecuperation, &QTimer::timeout, this, &frmChronelle::TimerRecuperation_Timer);

    // The window sees the function keys before its controls.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void frmChronelle::buildMenus()
{
    mnuAide = new QMenu(this);
    mnuAide->setObjectName(QStringLiteral("mnuAide"));
    const char* aide[7] = {"&Aide...",
                           "-",
                           "A &propos de...",
                           "&Enregistrement...",
                           "&Informations...",
                           "-",
                           "&Visitez le site Internet de Trevalde..."};
    for (int i = 0; i < 7; ++i) {
        if (QByteArray(aide[i]) == "-") {
            mnuDeAide[i] = mnuAide->addSeparator();
        } else {
            mnuDeAide[i] = mnuAide->addAction(QString::fromUtf8(aide[i]));
            connect(mnuDeAide[i], &QAction::triggered, this, [this, i] { mnuDeAide_Click(i); });
        }
        mnuDeAide[i]->setObjectName(QStringLiteral("mnuDeAide_%1").arg(i));
    }
    mnuAide->setDefaultAction(mnuDeAide[2]);

    mnuOption = new QMenu(QStringLiteral("&Options"), this);
    mnuOption->setObjectName(QStringLiteral("mnuOption"));
    const char* options[5] = {"&Afficher les options...", "-", "&Journal des connexions...", "-",
                              "&Propriétés des connexions Internet..."};
    for (int i = 0; i < 5; ++i) {
        if (QByteArray(options[i]) == "-") {
            mnuDeOptions[i] = mnuOption->addSeparator();
        } else {
            mnuDeOptions[i] = mnuOption->addAction(QString::fromUtf8(options[i]));
            connect(mnuDeOptions[i], &QAction::triggered, this,
                    [this, i] { mnuDeOptions_Click(i); });
        }
        mnuDeOptions[i]->setObjectName(QStringLiteral("mnuDeOptions_%1").arg(i));
    }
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
    if (m_busy || !m_openStatistics)
        return; // no window opens over a dial or a hang-up in progress
    m_openStatistics(this, cboFAI->currentText());
}
// --- end of the statistics window's lines ---

QString frmChronelle::tag(const QLabel* label)
{
    return label->property(kTagProperty).toString();
}

void frmChronelle::setTag(QLabel* label, const QString& value)
{
    label->setProperty(kTagProperty, value);
}

bool frmChronelle::isConnected() const
{
    return Bouton[0]->text() != kConnect;
}

void frmChronelle::showInfo(const QString& text)
{
    txtInfo->setPlainText(text);
    txtInfo->show();
    Frame1->hide();
}

void frmChronelle::showFrame()
{
    txtInfo->hide();
    if (!m_blocked)
        Frame1->show();
}

bool frmChronelle::start()
{
    txtInfo->hide();
    Frame1->show();
    applyRecovery();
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
    } else if (IsInternetConnected(m_services)) {
        const MsgAnswer answer = m_services.messages->show(
            this, kTitle,
            lines({QStringLiteral("Une connexion Internet est actuellement en cours."),
                   QStringLiteral("Avant d'utiliser le programme, vous devez être déconnecté "
                                  "d'Internet."),
                   QStringLiteral("Désirez-vous vous déconnecter d' Internet maintenant ?")}),
            MsgIcon::Question, MsgButtons::YesNo);
        if (answer == MsgAnswer::Yes) {
            HangUpAll(m_services, txtInfo, cboFAI->currentText());
            if (IsInternetConnected(m_services)) {
                m_services.messages->show(
                    this, kTitle,
                    lines(
                        {QStringLiteral("Une connexion Internet est encore actuellement en cours."),
                         QStringLiteral("Une erreur a eu lieu lors de l'essai de déconnexion "
                                        "précédente."),
                         QStringLiteral("Le programme va se terminer.")}),
                    MsgIcon::Information, MsgButtons::Ok);
                endProgram();
                return false;
            }
        } else {
            m_blocked = true;
            showInfo(QStringLiteral("Vous êtes déjà connecté à Internet. Impossible d'utiliser ce "
                                    "programme..."));
        }
    }
    SetWindowTopmost(this, true);
    MoveOnScreen(this,
                 QPoint(px(leadingNumber(m_services.settings->read(QStringLiteral("gauche")))),
                        px(leadingNumber(m_services.settings->read(QStringLiteral("haut"))))),
                 *m_services.screen);
    {
        const QSignalBlocker quiet(cboFAI); // the first entry is selected below, once
        if (!FillConnectionList(m_services, cboFAI, this)) {
            endProgram();
            return false;
        }
    }
    createMissingRecords();
    show();
    if (cboFAI->count() > 0) {
        cboFAI->setCurrentIndex(-1);
        cboFAI->setCurrentIndex(0);
    }
    return true;
}

void frmChronelle::createMissingRecords()
{
    const QDate today = m_services.clock->now().date();
    for (int i = 0; i < cboFAI->count(); ++i) {
        const QString entry = cboFAI->itemText(i);
        if (!ReadIniValue(ConfigFilePath, entry, kTempsTotal).trimmed().isEmpty())
            continue;
        writeIniValue(entry, kTempsTotal, QStringLiteral("0"), ConfigFilePath);
        writeIniValue(entry, kTempsConnecte, QStringLiteral("0"), ConfigFilePath);
        writeIniValue(entry, kTempsRestant, QStringLiteral("0"), ConfigFilePath);
        writeIniValue(entry, kReinitialisation, newRecordResetValue(today), ConfigFilePath);
        writeIniValue(entry, kPageDemarrage, kMakerHomePage, ConfigFilePath);
    }
}

void frmChronelle::cboFAI_Click()
{
    writeUnsaved();
    const QString name = cboFAI->currentText();
    QString user, password;
    // A failed read leaves no credentials behind: the previous entry's password
    // must never be sent to another provider.
    if (!GetEntryDialParams(m_services, name, &user, &password)) {
        user.clear();
        password.clear();
    }
    txtUtilisateur->setText(user);
    txtPasse->setText(password);
    txtURL->setText(ReadIniValue(ConfigFilePath, name, kPageDemarrage).trimmed());
    setTag(lblTempsConnexion, ReadIniValue(ConfigFilePath, name, kTempsConnecte).trimmed());
    setTag(lblTempsTotal, ReadIniValue(ConfigFilePath, name, kTempsTotal).trimmed());
    setTag(lblTempsRestant, ReadIniValue(ConfigFilePath, name, kTempsRestant).trimmed());
    useUnsavedTimes(name);
    const QString reinit = ReadIniValue(ConfigFilePath, name, kReinitialisation);
    txtReinit[0]->setText(reinit.mid(11, 2));
    txtReinit[1]->setText(reinit.left(10));

    const QList<QPair<QLabel*, QString>> repairs = {{lblTempsConnexion, kTempsConnecte},
                                                    {lblTempsTotal, kTempsTotal},
                                                    {lblTempsRestant, kTempsRestant}};
    for (const auto& [label, key] : repairs) {
        if (tag(label).isEmpty()) {
            setTag(label, QStringLiteral("0"));
            writeIniValue(name, key, QStringLiteral("0"), ConfigFilePath);
        }
    }
    ShowDuration(lblTempsConnexion, tag(lblTempsConnexion));
    ShowDuration(lblTempsTotal, tag(lblTempsTotal));
    ShowDuration(lblTempsRestant, tag(lblTempsRestant));
}

void frmChronelle::ShowDuration(QLabel* label, const QString& text)
{
    if (leadingNumber(text) == 0) {
        label->setText(label == lblTempsTotal ? kUnlimited : QStringLiteral("000:00:00"));
        return;
    }
    label->setText(FormatDuration(leadingWhole(text)));
    if (label == lblTempsRestant) {
        const bool exceeded =
            leadingNumber(tag(lblTempsTotal)) < leadingNumber(tag(lblTempsConnexion));
        setTextColour(lblTempsRestant, exceeded ? textColour(lblTempsConnexion) : kGreen);
    }
}

void frmChronelle::Timer1_Timer()
{
    if (m_busy)
        return; // a connect or disconnect command is already at work
    if (!IsInternetConnected(m_services)) {
        Bouton_Click(0); // the line dropped: disconnect
        return;
    }
    if (countElapsedSeconds() < 1)
        return;
    if (lblTempsTotal->text() == kUnlimited)
        return;
    const qint64 remaining =
        leadingWhole(tag(lblTempsTotal)) - leadingWhole(tag(lblTempsConnexion));
    const qint64 warning = leadingWhole(WarningSeconds);
    if (remaining < 0 || remaining > warning)
        return;
    ++WarningTickCount;
    if (WarningTickCount <= 10) {
        txtInfo->setPlainText(QStringLiteral("Il reste ") + lblTempsRestant->text() +
                              QStringLiteral("\nsur la connexion en cours..."));
        QFont font = txtInfo->font();
        font.setBold(!font.bold());
        txtInfo->setFont(font);
        txtInfo->show();
        Frame1->hide();
    } else {
        showFrame();
    }
}

qint64 frmChronelle::countElapsedSeconds()
{
    // Every whole second elapsed on the monotonic clock since the connection
    // started is counted, so that ticks the event loop could not deliver in time
    // are not lost. Seconds are rounded from the timer's own start, which keeps a
    // tick at exactly one second however the timer's phase falls.
    const qint64 sinceTimer = (m_services.clock->monotonicMs() - m_timerStartMs + 500) / 1000;
    const qint64 elapsed = m_secondsBeforeTimer + std::max<qint64>(0, sinceTimer);
    const qint64 added = elapsed - ConnectionSeconds;
    if (added < 1)
        return 0;
    ConnectionSeconds = qint32(std::min<qint64>(elapsed, std::numeric_limits<qint32>::max()));
    const qint64 used = leadingWhole(tag(lblTempsConnexion)) + added;
    setTag(lblTempsConnexion, QString::number(used));
    ShowDuration(lblTempsConnexion, tag(lblTempsConnexion));
    if (lblTempsTotal->text() != kUnlimited) {
        const qint64 remaining = leadingWhole(tag(lblTempsTotal)) - used;
        setTag(lblTempsRestant, QString::number(remaining < 0 ? -remaining : remaining));
        ShowDuration(lblTempsRestant, tag(lblTempsRestant));
    }
    return added;
}

void frmChronelle::Bouton_Click(int index)
{
    if (index == 1) {
        mnuOption->popup(QCursor::pos());
        return;
    }
    if (index == 2) {
        mnuAide->popup(QCursor::pos());
        return;
    }
    if (m_busy)
        return;
    m_busy = true;
    try {
        if (isConnected())
            disconnectSelected();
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
    m_busy = false;
    if (m_endRequested) {
        endSession();
    } else if (m_closeRequested) {
        m_closeRequested = false;
        close();
    }
}

void frmChronelle::connectSelected()
{
    if (cboFAI->currentIndex() < 0) {
        m_services.messages->show(
            this, kTitle,
            QStringLiteral("Selectionnez une connexion à un fournisseur dans la liste."),
            MsgIcon::Information, MsgButtons::Ok);
        cboFAI->setFocus();
        return;
    }
    txtUtilisateur->setText(txtUtilisateur->text().trimmed());
    txtPasse->setText(txtPasse->text().trimmed());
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
    if (txtUtilisateur->text().isEmpty()) {
        missing(QStringLiteral("Aucun nom d'utilisateur n'a été enregistré pour la connexion "
                               "sélectionnée."));
        return;
    }
    if (txtPasse->text().isEmpty()) {
        missing(QStringLiteral(
            "Aucun mot de passe n'a été enregistré pour la connexion sélectionnée."));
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
        HangUpAll(m_services, txtInfo, cboFAI->currentText());
        if (IsInternetConnected(m_services)) {
            m_services.messages->show(
                this, kTitle,
                lines({QStringLiteral("Une connexion Internet est encore actuellement en cours."),
                       QStringLiteral("Une erreur a eu lieu lors de l'essai de déconnexion "
                                      "précédente."),
                       QStringLiteral("Le programme va se terminer.")}),
                MsgIcon::Information, MsgButtons::Ok);
            endProgram();
            return;
        }
    }
    const QString name = cboFAI->currentText();
    QFont font = txtInfo->font();
    font.setBold(false);
    txtInfo->setFont(font);
    showInfo(QStringLiteral("Connexion à ") + name + QStringLiteral(" en cours ..."));
    txtInfo->repaint();
    if (!DialConnection(m_services, txtInfo, name, txtUtilisateur->text(), txtPasse->text())) {
        if (!m_endRequested)
            failedDial(name);
        else
            HangUpAll(m_services, txtInfo, name); // a line still coming up must not outlive us
        return;
    }
    const qint64 dialledAt = m_services.clock->monotonicMs();
    writeUnsaved();
    monthlyResetOf(name);
    loadTagsFromRecord(name);
    useUnsavedTimes(name);
    WarningSeconds = m_services.settings->read(QStringLiteral("avertissement"));
    ShowDuration(lblTempsConnexion, tag(lblTempsConnexion));
    ShowDuration(lblTempsTotal, tag(lblTempsTotal));
    ShowDuration(lblTempsRestant, tag(lblTempsRestant));
    ConnectionSeconds = 0;
    WarningTickCount = 0;
    JournalLine = journalLineStart(name, m_services.clock->now().time());
    m_ledger = RecoveryLedger(RecoveryPath());
    if (!m_ledger.begin({name, m_services.clock->now(), leadingWhole(tag(lblTempsConnexion)),
                         JournalLine, 0}) &&
        m_ledger.takeFailureNotice())
        m_services.messages->show(this, kTitle, ledgerUnwritableMessage(m_ledger.path()),
                                  MsgIcon::Exclamation, MsgButtons::Ok);
    TimerRecuperation->start();
    emit connectionStarted(name);
    if (!m_endRequested) {
        QString url = txtURL->text();
        OpenWebAddress(m_services, url, this);
        txtURL->setText(url);
    }
    m_timerStartMs = m_services.clock->monotonicMs();
    m_secondsBeforeTimer = (m_timerStartMs - dialledAt) / 1000;
    Timer1->start();
    showFrame();
    Bouton[0]->setText(kDisconnect);
    Bouton[1]->setEnabled(false);
    cmdFAI->setEnabled(false);
    cboFAI->setEnabled(false);
}

void frmChronelle::monthlyResetOf(const QString& name)
{
    const MonthlyReset reset = monthlyReset(ReadIniValue(ConfigFilePath, name, kReinitialisation),
                                            m_services.clock->now().date());
    if (reset.corrected && writeIniValue(name, kReinitialisation, reset.nextValue, ConfigFilePath))
        m_services.messages->show(this, kTitle, implausibleResetMessage(name, reset.nextValue),
                                  MsgIcon::Information, MsgButtons::Ok);
    if (!reset.due)
        return;
    txtInfo->setPlainText(QStringLiteral("Réinitialisation du temps de connexion..."));
    writeIniValue(name, kTempsRestant, ReadIniValue(ConfigFilePath, name, kTempsTotal),
                  ConfigFilePath);
    writeIniValue(name, kTempsConnecte, QStringLiteral("0"), ConfigFilePath);
    writeIniValue(name, kReinitialisation, reset.nextValue, ConfigFilePath);
}

void frmChronelle::loadTagsFromRecord(const QString& name)
{
    setTag(lblTempsConnexion, ReadIniValue(ConfigFilePath, name, kTempsConnecte).trimmed());
    setTag(lblTempsTotal, ReadIniValue(ConfigFilePath, name, kTempsTotal).trimmed());
    setTag(lblTempsRestant, ReadIniValue(ConfigFilePath, name, kTempsRestant).trimmed());
}

void frmChronelle::failedDial(const QString& name)
{
    txtInfo->setPlainText(txtInfo->toPlainText() +
                          QStringLiteral("\nImpossible de se connecter à ") + name +
                          QStringLiteral("..."));
    const bool editor = m_services.dialup->hasEditor(*m_services.shell);
    const QString closing =
        editor ? QStringLiteral("Désirez-vous ouvrir la fenêtre des propriétés Internet ?")
               : QString();
    const MsgIcon icon = editor ? MsgIcon::Question : MsgIcon::Information;
    const MsgButtons buttons = editor ? MsgButtons::YesNo : MsgButtons::Ok;
    const QString consult = QStringLiteral(
        " Consultez les paramètres de la connexion dans la fenêtre des propriétés Internet.");
    const bool hasUser = !txtUtilisateur->text().isEmpty();
    const bool hasPassword = !txtPasse->text().isEmpty();
    MsgAnswer answer;
    if (hasUser && hasPassword) {
        answer = m_services.messages->show(
            this, kTitle,
            lines({QStringLiteral("Erreur lors de la connexion."),
                   QStringLiteral("Vérifiez les paramètres de celle-ci dans la fenêtre des "
                                  "propriétés Internet."),
                   QString(), closing}),
            icon, buttons);
        showFrame();
    } else if (hasUser) {
        answer = m_services.messages->show(
            this, kTitle,
            lines({QStringLiteral("Impossible de se connecter. Le mot de passe est inconnu."),
                   consult, QString(), closing}),
            icon, buttons);
    } else {
        answer = m_services.messages->show(
            this, kTitle,
            lines({QStringLiteral("Impossible de se connecter. Le nom d'utilisateur est inconnu."),
                   consult, QString(), closing}),
            icon, buttons);
    }
    if (answer == MsgAnswer::Yes)
        ShowInternetProperties(m_services, this);
}

void frmChronelle::disconnectSelected()
{
    const QString name = cboFAI->currentText();
    // Seconds since the last tick count too, unless the line has dropped.
    if (IsInternetConnected(m_services))
        countElapsedSeconds();
    // The ledger first holds the final count: a crash from here on is recovered
    // as this disconnection would have written it, and only once.
    TimerRecuperation->stop();
    m_ledger.finish(ConnectionSeconds);
    const bool usedWritten =
        writeIniValue(name, kTempsConnecte, tag(lblTempsConnexion), ConfigFilePath);
    const bool remainingWritten =
        writeIniValue(name, kTempsRestant, tag(lblTempsRestant), ConfigFilePath);
    showInfo(QStringLiteral("Déconnexion à ") + name + QStringLiteral(" en cours ..."));
    HangUpAll(m_services, txtInfo, name);
    if (IsInternetConnected(m_services)) {
        // Never report a line that is still up as hung up.
        m_services.messages->show(
            this, kTitle,
            lines({QStringLiteral("Une connexion Internet est encore actuellement en cours."),
                   QStringLiteral(
                       "Une erreur a eu lieu lors de l'essai de déconnexion précédente.")}),
            MsgIcon::Information, MsgButtons::Ok);
    }
    const bool journalWritten = WriteJournalEntry(m_services);
    Timer1->stop();
    Bouton[0]->setText(kConnect);
    Bouton[1]->setEnabled(true);
    cmdFAI->setEnabled(true);
    cboFAI->setEnabled(true);
    showFrame();
    emit connectionEnded();
    if (!usedWritten || !remainingWritten)
        m_unsaved = Unsaved{name, tag(lblTempsConnexion), tag(lblTempsRestant)};
    else if (journalWritten)
        m_ledger.clear();
    if (!usedWritten || !remainingWritten || !journalWritten) {
        // The times stay on screen; the user must know they are not on disk.
        m_services.messages->show(this, kTitle,
                                  unsavedConnectionMessage(name, usedWritten && remainingWritten,
                                                           journalWritten, ConfigFilePath,
                                                           JournalPath()),
                                  MsgIcon::Critical, MsgButtons::Ok);
    }
}

void frmChronelle::TimerRecuperation_Timer()
{
    if (!isConnected() || m_busy)
        return;
    countElapsedSeconds(); // up to this very second, whichever timer came first
    if (!m_ledger.update(ConnectionSeconds) && m_ledger.takeFailureNotice())
        m_services.messages->show(this, kTitle, ledgerUnwritableMessage(m_ledger.path()),
                                  MsgIcon::Exclamation, MsgButtons::Ok);
}

// A connection the program could not finish (a crash, a kill, the end of the X
// server) is recorded before the records are read.
void frmChronelle::applyRecovery()
{
    const QString folder = ProgramFolder();
    removeStaleTemporaries(folder);
    const RecoveryOutcome outcome = applyPendingRecovery(folder + kRecoveryFile, ConfigFilePath,
                                                         JournalPath(), *m_services.settings);
    if (outcome.message.isEmpty())
        return;
    const MsgIcon icon = outcome.kind == RecoveryOutcome::Recovered    ? MsgIcon::Information
                         : outcome.kind == RecoveryOutcome::NotWritten ? MsgIcon::Critical
                                                                       : MsgIcon::Exclamation;
    m_services.messages->show(this, kTitle, outcome.message, icon, MsgButtons::Ok);
}

bool frmChronelle::writeUnsaved()
{
    if (!m_unsaved)
        return true;
    const bool written =
        writeIniValue(m_unsaved->name, kTempsConnecte, m_unsaved->used, ConfigFilePath) &&
        writeIniValue(m_unsaved->name, kTempsRestant, m_unsaved->remaining, ConfigFilePath);
    if (written)
        m_unsaved.reset();
    return written;
}

// While the file still lacks them, the times in memory are the true ones.
void frmChronelle::useUnsavedTimes(const QString& name)
{
    if (!m_unsaved || m_unsaved->name != name)
        return;
    setTag(lblTempsConnexion, m_unsaved->used);
    setTag(lblTempsRestant, m_unsaved->remaining);
}

void frmChronelle::cmdFAI_Click()
{
    ConnectionSummary summary;
    summary.name = cboFAI->currentText();
    summary.user = txtUtilisateur->text();
    summary.password = txtPasse->text();
    summary.url = txtURL->text();
    summary.resetDay = txtReinit[0]->text();
    summary.nextReset = txtReinit[1]->text();
    summary.totalCaption = lblTempsTotal->text();
    summary.usedCaption = lblTempsConnexion->text();
    summary.remainingCaption = lblTempsRestant->text();
    summary.totalTag = tag(lblTempsTotal);
    summary.usedTag = tag(lblTempsConnexion);
    summary.remainingTag = tag(lblTempsRestant);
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
    if (m_busy)
        return; // no window opens over a dial or a hang-up in progress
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
        const bool exceeded = textColour(lblTempsRestant) == textColour(lblTempsConnexion);
        lblTempsRestant->setToolTip(QStringLiteral("Temps restant de la connexion: ") +
                                    (exceeded ? QStringLiteral("dépassé de ") : QString()) +
                                    lblTempsRestant->text());
    } else if (control == Bouton[0]) {
        const QString caption = Bouton[0]->text();
        Bouton[0]->setToolTip(caption.mid(1) +
                              (caption == kDisconnect ? QStringLiteral(" d'Internet: ")
                                                      : QStringLiteral(" à Internet: ")) +
                              cboFAI->currentText());
    } else if (control == cmdFAI) {
        cmdFAI->setToolTip(QStringLiteral("Informations sur la connexion sélectionnée: ") +
                           cboFAI->currentText());
    }
}

bool frmChronelle::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key >= Qt::Key_F1 && key <= Qt::Key_F6) || key == Qt::Key_Escape) { // F6: statistics
            // A popup list or menu keeps its own Escape.
            if (key == Qt::Key_Escape && watched != this && cboFAI->view()->isVisible())
                break;
            handleKey(key);
            return true;
        }
        break;
    }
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
        if (isConnected()) // the line may have dropped while the question was open
            Bouton_Click(0);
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
    if (m_busy) {
        m_closeRequested = true; // asked once the dial or hang-up is over
        return;
    }
    if (askToQuit())
        endProgram();
}

void frmChronelle::endSession()
{
    if (m_ending)
        return;
    if (m_busy) {
        // A command is under way: finish it first, without questions. An open
        // message of that command is answered as closed.
        m_endRequested = true;
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        return;
    }
    if (isConnected())
        Bouton_Click(0);
    endProgram();
}

void frmChronelle::endProgram()
{
    if (m_ending)
        return;
    m_ending = true;
    Timer1->stop();
    writeUnsaved(); // the last chance; what still fails stays in the ledger
    m_ledger.flush();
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
