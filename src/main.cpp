// Chronelle: times dial-up Internet connections against a monthly allowance.

#include "about/frmapropos.h"
#include "core/atomicfile.h"
#include "core/autostart.h"
#include "core/connectionrecord.h"
#include "core/language.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/settings.h"
#include "core/singlecopy.h"
#include "core/systemservices.h"
#include "core/terminationsignals.h"
#include "counter/connectiontracker.h"
#include "counter/frmchronelle.h"
#include "counter/statusservice.h"
#include "dialup/dialupfactory.h"
#include "feedback/frmenregistrement.h"
#include "options/frmoptions.h"
#include "session/connectionsession.h"
#include "session/countercontroller.h"
#include "stats/frmstatistiques.h"
#include "stats/savedialog.h"
#include "ui/appearance.h"
#include "ui/desktopnotifier.h"
#include "ui/frmintro.h"
#include "ui/logindsleepwatcher.h"
#include "ui/platform.h"
#include "ui/shellutils.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

namespace
{

struct ProgramText {
    Q_DECLARE_TR_FUNCTIONS(Command)
};

void printUsage()
{
    const QString usage = ProgramText::tr(
        "Usage: chronelle [--help] [--version]\n\n"
        "Compte le temps de connexion Internet par ligne commutée face à un forfait\n"
        "mensuel. Fichiers: $CHRONELLE_HOME, sinon $XDG_DATA_HOME/chronelle/.\n"
        "Service de connexion: CHRONELLE_DIALUP=networkmanager|pppd|demo.\n");
    std::fputs(usage.toLocal8Bit().constData(), stdout);
}

// A second start: the running copy of the same data folder shows its counter.
// False when it could not be reached (no session bus, an older copy, another
// folder's copy holding the name).
bool showRunningCounter(const QString& folder)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        chronelle::kStatusServiceName, chronelle::kStatusObjectPath,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << chronelle::kStatusInterface << QStringLiteral("DataFolder");
    const QDBusMessage answer = bus.call(get, QDBus::Block, 3000);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty() ||
        answer.arguments().constFirst().value<QDBusVariant>().variant().toString() != folder)
        return false;
    const QDBusMessage show =
        QDBusMessage::createMethodCall(chronelle::kStatusServiceName, chronelle::kStatusObjectPath,
                                       chronelle::kStatusInterface, QStringLiteral("ShowCounter"));
    return bus.call(show, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
}

} // namespace

int main(int argc, char* argv[])
{
    chronelle::ignoreFileSizeLimitSignal();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Chronelle %s\n", CHRONELLE_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            QCoreApplication app(argc, argv);
            chronelle::installProgramTranslation(
                chronelle::startLanguage(chronelle::QtSettingsStore()));
            printUsage();
            return 0;
        }
    }
    // A Wayland client can neither place its window nor keep it on top.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Repaints through X shared memory wake the program two more times a second
    // (the completion event); the window is tiny, so plain requests cost nothing.
    if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Chronelle"));
    QApplication::setApplicationName(QStringLiteral("Chronelle"));
    QApplication::setApplicationVersion(QStringLiteral(CHRONELLE_VERSION));
    // Every window, message boxes included, carries the program's icon; the
    // desktop matches the windows to the menu entry fr.trevalde.Chronelle.desktop.
    QApplication::setWindowIcon(chronelle::programIcon());
    QGuiApplication::setDesktopFileName(chronelle::kApplicationId);
    QApplication::setQuitOnLastWindowClosed(false); // the counter window ends the program
    chronelle::QtSettingsStore settings;
    // The language chosen at start, for every window and Qt's own texts.
    chronelle::installTranslations(chronelle::startLanguage(settings));

    chronelle::QtMessageBoxService messages;
    chronelle::DesktopShell shell;
    chronelle::SystemClock clock;
    chronelle::QtScreen screen;

    chronelle::Services services;
    services.messages = &messages;
    services.shell = &shell;
    services.settings = &settings;
    services.clock = &clock;
    services.screen = &screen;

    // One data folder, one program: the folder must be the user's alone, and its
    // lock file is held for as long as the program runs. A folder that cannot be
    // written (or made) holds no lock file: the lock is taken in the runtime
    // folder instead, the program still counts, and the intro window tells the
    // user that nothing will be kept.
    // The data folder is resolved and made once, here.
    const QString folder = chronelle::ProgramFolder();
    chronelle::makeProgramFolder(folder);
    const bool writable = chronelle::FolderIsWritable(folder);
    QString refusal;
    std::optional<chronelle::DataFolderLock> lock;
    std::optional<QLockFile> runtimeLock;
    bool otherCopy = false;
    if (writable) {
        refusal = chronelle::dataFolderRefusal(folder);
        if (refusal.isEmpty()) {
            lock.emplace(folder);
            if (lock->state() == chronelle::DataFolderLock::State::Failed)
                refusal = lock->message();
            otherCopy = lock->state() == chronelle::DataFolderLock::State::OtherCopy;
        }
    } else {
        QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (runtime.isEmpty())
            runtime = QDir::tempPath();
        const QByteArray key = QCryptographicHash::hash(QFile::encodeName(QDir::cleanPath(folder)),
                                                        QCryptographicHash::Sha1)
                                   .toHex()
                                   .left(16);
        runtimeLock.emplace(runtime + QStringLiteral("/chronelle-") + QString::fromLatin1(key) +
                            QStringLiteral(".lock"));
        runtimeLock->setStaleLockTime(0); // a lock left by a crashed copy is taken over
        otherCopy = !runtimeLock->tryLock(0) && runtimeLock->error() == QLockFile::LockFailedError;
    }
    if (!refusal.isEmpty()) {
        chronelle::frmIntro intro(services, {});
        intro.refuse(refusal);
        return 1;
    }
    if (otherCopy) {
        if (showRunningCounter(folder))
            return 0;
        chronelle::frmIntro intro(services, {});
        intro.load(true);
        return 0;
    }

    // An autostart entry written under the program's former name is replaced.
    if (writable)
        chronelle::replaceLegacyAutostart();

    const std::unique_ptr<chronelle::DialupService> dialup =
        chronelle::createDialupService(settings, folder);
    services.dialup = dialup.get();

    // Termination signals and the end of the desktop session cannot wait for an
    // answer: a running connection is recorded and hung up, then the program ends.
    chronelle::TerminationSignals signalWatcher;
    // Desktop notifications; without a notification service they go nowhere.
    chronelle::DesktopNotifier notifier;
    services.notifier = &notifier;
    // The machine's sleep as logind announces it: the ledger written before it,
    // a line gone during it ended when the machine went to sleep.
    chronelle::LogindSleepWatcher sleepWatcher;
    services.sleep = &sleepWatcher;
    chronelle::ConnectionSession session(services, chronelle::RecordStore());
    // The counter's control flow, and its window.
    chronelle::CounterController controller(services, session);
    chronelle::frmChronelle counter(services, controller);
    // Lines opened elsewhere, notifications, the hang-up at the allowance and
    // the tray icon, as the "Suivi" options ask.
    chronelle::ConnectionTracker tracker(services, session, &counter);
    // The status service for panels and scripts, on the session bus.
    chronelle::StatusService status(services, &controller, &counter, folder);
    status.watchTimer(tracker.momentTimer());
    status.publish(QDBusConnection::sessionBus());
    // The About box and the feedback form open each other. An About box opened
    // from the form answers F3 with that form: it closes, and the form is back.
    std::function<void(QWidget*)> openFeedback;
    const auto openAbout = [&services, &openFeedback](QWidget* parent) {
        chronelle::frmApropos about(services, parent);
        about.setFeedbackOpener(openFeedback);
        about.exec();
    };
    openFeedback = [&services](QWidget* parent) {
        chronelle::frmEnregistrement form(services, parent);
        form.setAboutOpener([&services](QWidget* formWindow) {
            chronelle::frmApropos about(services, formWindow);
            about.setFeedbackOpener([&about](QWidget*) { about.accept(); });
            about.exec();
        });
        form.exec();
    };
    counter.setAboutOpener(openAbout);
    counter.setFeedbackOpener(openFeedback);
    counter.setOptionsOpener([&](QWidget* parent) {
        // "Position actuelle" keeps the counter window where it is now.
        chronelle::frmOptions options(services, session.store(), session.selectedName(),
                                      chronelle::loadOptionsValues(settings),
                                      counter.frameGeometry(), parent);
        options.setAboutOpener(openAbout);
        options.setFeedbackOpener(openFeedback);
        // The counter window shows the saved connection as it is now on disk.
        QObject::connect(&options, &chronelle::frmOptions::connectionSaved, &session,
                         [&session](const QString& name) { session.select(name); });
        options.exec();
    });
    // The tracker follows its settings as they are saved: the "Suivi" page's,
    // and the plans' alerts and units.
    QObject::connect(&settings, &chronelle::SettingsStore::changed, &tracker,
                     [&tracker](const QString& key) {
                         if (chronelle::isTrackingKey(key) || key == chronelle::kAlertesSetting ||
                             key == chronelle::kUnitesSetting)
                             tracker.applySettings();
                     });
    chronelle::QtSaveDialog saveDialog;
    counter.setStatisticsOpener([&](QWidget* parent, const QString& connection) {
        chronelle::StatisticsModel model;
        model.load(chronelle::JournalPath(), session.store().path(), clock.now().date(),
                   connection);
        chronelle::frmStatistiques statistics(services, saveDialog, model, parent);
        statistics.exec();
    });
    // endSession() ends the program itself, once a command under way is over.
    // A start-up message (a folder that cannot be written, damaged files) is open
    // before the event loop runs: the signal closes it, and the program ends
    // instead of going on to the counter window.
    bool terminated = false;
    QObject::connect(&signalWatcher, &chronelle::TerminationSignals::terminationRequested, &app,
                     [&](int) {
                         terminated = true;
                         if (QWidget* modal = QApplication::activeModalWidget())
                             modal->close();
                         counter.endSession();
                     });
    // The desktop session ending makes the application quit (a session-manager
    // checkpoint does not).
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&] { counter.endSession(); });

    chronelle::frmIntro intro(services, [&] {
        if (!counter.start())
            QCoreApplication::exit(0);
    });
    intro.load(false);
    if (terminated)
        return 0;
    return app.exec();
}
