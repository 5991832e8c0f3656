/*
 * Shows the start-up window and does the start-up work behind it. The constructor builds a
 * fixed-size white window with two centred labels and a one-second timer, and load does the checks
 * before showing it. load sets damaged program files aside, centres the window and writes
 * first-start settings when no first-use date is stored. It also writes headers for a missing
 * record file or journal and warns about an unwritable or full data folder. On the timer's second
 * tick the window closes, and closeEvent hands over once to the counter window through the stored
 * callback. The refusing paths stop the timer and only show a message.
 */
#include "ui/frmintro.h"

#include "core/volume.h"

#include "core/atomicfile.h"
#include "core/autostart.h"
#include "core/connectionrecord.h"
#include "core/privateprofile.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/volume.h"
#include "ui/appearance.h"
#include "ui/shellutils.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace chronelle
{

frmIntro::frmIntro(const Services& services, std::function<void()> showCounter, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_services(services),
      m_showCounter(std::move(showCounter))
{
    setObjectName(QStringLiteral("frmIntro"));
    setWindowTitle(kTitle);
    setWindowIcon(programIcon());
    // Sizes and places are given in the designed units and passed through px; the labels below are
    // inset 240 on each side, hence their width of 4230 - 480.
    setFixedSize(px(4230), px(1695));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    lblTitre = new QLabel(this);
    lblTitre->setObjectName(QStringLiteral("lblTitre"));
    lblTitre->setAlignment(Qt::AlignCenter);
    lblTitre->setGeometry(px(240), px(300), px(4230 - 480), px(600));
    lblTitre->setFont(programFont(15.75, true));
    lblTitre->setToolTip(tr("Nom du programme"));

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignCenter);
    lblVersion->setGeometry(px(240), px(1000), px(4230 - 480), px(300));
    lblVersion->setFont(programFont(8.25));
    lblVersion->setToolTip(tr("Numéro de version du programme"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Timer1_Timer closes the window on the second tick, so the window stays up about two seconds
    // after load starts the timer.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmIntro::Timer1_Timer);
}

bool frmIntro::load(bool anotherCopyRunning)
{
    // A second copy is refused before anything is touched: no file is set aside, and no settings
    // or headers are written.
    if (anotherCopyRunning) {
        Timer1->stop();
        m_services.messages->show(nullptr, kTitle,
                                  tr("Le programme est déjà en cours d'utilisation."),
                                  MsgIcon::Information, MsgButtons::Ok);
        return false;
    }
    const QString folder = ProgramFolder();
    // Runs before the settings, record and journal checks below, so those see either the files
    // left in place or none at all.
    setDamagedFilesAside(folder);
    CenterOnScreen(this, *m_services.screen);
    lblTitre->setText(kTitle);
    lblTitre->setAccessibleName(kTitle);
    lblVersion->setText(kVersionText);
    lblVersion->setAccessibleName(kVersionText);

    // An empty first-use date marks a first start: the defaults are written then, and later starts
    // skip this.
    if (loadSettings(*m_services.settings).firstUseDate.isEmpty())
        writeFirstStartSettings();

    const QDate today = m_services.clock->now().date();
    const QString records = RecordFilePath();
    // A header dated today is written only where the file does not exist yet; an existing file is
    // left as it is.
    if (!FileExists(records))
        WriteFileHeader(records, today);
    const QString journal = JournalPath();
    if (!FileExists(journal))
        WriteFileHeader(journal, today);
    // The full-disk check runs only for a writable folder, so the user sees at most one of the two
    // warnings.
    if (!FolderIsWritable(folder))
        warnUnwritableFolder(folder);
    else if (diskIsFull(folder))
        warnFullFolder(folder);

    // The two seconds count from here, after the checks and warnings above.
    Timer1->start();
    show();
    return true;
}

bool frmIntro::refuse(const QString& reason)
{
    Timer1->stop();
    m_services.messages->show(nullptr, kTitle, reason, MsgIcon::Critical, MsgButtons::Ok);
    return false;
}

// A link, a FIFO, a device or a huge file in the place of one of the program's
// files is never read: it is renamed aside and the program starts afresh.
void frmIntro::setDamagedFilesAside(const QString& folder)
{
    // Holds pairs of lines: the path, then what became of it.
    QStringList told;
    const QStringList files = {m_services.settings->fileName(), RecordFilePath(), JournalPath(),
                               folder + kDemoPhonebookFile, folder + kVolumeFile};
    for (const QString& path : files) {
        // An empty path, such as a settings store without a file name, is skipped, and only files
        // judged Damaged are moved.
        if (path.isEmpty() || inspectOwnFile(path) != FileState::Damaged)
            continue;
        // An empty result means the file could not be set aside; the user is told so instead of a
        // new name.
        const QString aside = setFileAside(path);
        told << path
             << (aside.isEmpty() ? tr("(n'a pas pu être mis de côté)")
                                 : tr("mis de côté sous le nom: %1").arg(aside));
    }
    if (told.isEmpty())
        return;
    m_services.messages->show(
        nullptr, kTitle,
        lines(QStringList{tr("Ces fichiers du programme ne sont pas des fichiers "
                             "ordinaires (lien, fichier spécial) ou sont trop "
                             "grands; ils n'ont pas été lus:")} +
              told),
        MsgIcon::Exclamation, MsgButtons::Ok);
}

void frmIntro::writeFirstStartSettings()
{
    SettingsStore& settings = *m_services.settings;
    const QSize screen = m_services.screen->sizeTwips();
    // The defaults come from Settings itself; only the first-use date, the folder and the position
    // are set here.
    Settings first; // the defaults, placed in the middle of the screen
    first.firstUseDate = dayFirst(m_services.clock->now().date());
    first.programFolder = ProgramFolder();
    // The position is in the units of sizeTwips, with 1620 by 2970 as the window's size in those
    // units. For example, a 28800 by 16200 size gives top (16200 - 1620) / 2 = 7290 and left
    // (28800 - 2970) / 2 = 12915.
    first.top = (screen.height() - 1620) / 2.0;
    first.left = (screen.width() - 2970) / 2.0;
    chronelle::writeFirstStartSettings(settings, first);
    // Autostart follows the default just stored, so the system setting and the stored one agree
    // from the first start.
    setAutostart(first.autostart);
}

void frmIntro::warnUnwritableFolder(QString folder)
{
    // A trailing slash is dropped for display, but a lone "/" is kept so the root folder still
    // shows.
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    m_services.messages->show(
        nullptr, kTitle,
        lines({tr("Le dossier des données de Chronelle n'est pas accessible en "
                  "écriture:"),
               folder,
               tr("Les temps de connexion, le forfait de chaque connexion et le "
                  "journal des connexions ne seront pas enregistrés tant que ce "
                  "dossier ne sera pas accessible en écriture.")}),
        MsgIcon::Exclamation, MsgButtons::Ok);
}

// Said at start as for a folder that cannot be written, not at the first
// disconnection.
void frmIntro::warnFullFolder(QString folder)
{
    // Same trimming as for the unwritable folder.
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    m_services.messages->show(
        nullptr, kTitle,
        lines({tr("Le disque du dossier des données de Chronelle est plein:"), folder,
               tr("Les temps de connexion, le forfait de chaque connexion et le "
                  "journal des connexions ne seront pas enregistrés tant qu'il n'y "
                  "aura pas de place sur ce disque. Le programme réessaie de les "
                  "écrire pendant qu'il fonctionne.")}),
        MsgIcon::Exclamation, MsgButtons::Ok);
}

void frmIntro::Timer1_Timer()
{
    // The close happens at exactly 2; closeEvent stops the timer, so the count goes no further.
    ++m_ticks;
    if (m_ticks == 2)
        close();
}

void frmIntro::closeEvent(QCloseEvent* event)
{
    // Stops the timer for any close, whether from the tick or from elsewhere, so no later tick
    // closes again.
    Timer1->stop();
    event->accept();
    // m_handedOver makes the hand-over happen only once, even if the window receives several close
    // events.
    if (!m_handedOver) {
        m_handedOver = true;
        // The counter window is opened from the event loop after this close event returns, not
        // inside it.
        if (m_showCounter)
            QTimer::singleShot(0, this, m_showCounter);
    }
}

void frmIntro::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // Draws a one-pixel black frame inset px(120) from each edge. The extra -1 keeps the right and
    // bottom lines inside the inset, since a one-pixel pen draws one pixel beyond the rectangle's
    // width and height.
    const int inset = px(120);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
}

} // namespace chronelle
