/*
 * Stands between the windows and the ConnectionSession: it turns the session's signals into the
 * shown panel (controls, a message or the blinking warning) and into questions asked through the
 * message service, and turns the user's commands into session calls. It keeps the connection list
 * (m_entries, m_current) in step with the dial-up service, filling it as the service answers until
 * loadList() marks it loaded. start() applies recovery, then runs the start-up checks at once or
 * at the service's first ready. Commands arriving while a dial or hang-up runs are refused, or
 * kept in m_closeRequested and m_endRequested until afterCommand() sees the session idle. Every
 * way out ends in endProgram(), which saves what waits and then calls m_endProgram.
 */
#include "session/countercontroller.h"

#include "core/atomicfile.h"
#include "core/dailybudget.h"
#include "core/dialupops.h"
#include "core/dialupservice.h"
#include "core/duration.h"
#include "core/journal.h"
#include "core/language.h"
#include "core/maker.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/records.h"
#include "core/recovery.h"
#include "core/shellroutines.h"
#include "core/tracking.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <exception>
#include <new>
#include <utility>

namespace chronelle
{

namespace
{

// A text of several lines, written with "\n" in its translatable form, with
// the line breaks of the program's messages.
QString paragraph(const QString& text)
{
    // Splits at each '\n' and hands the pieces to lines(), so the breaks in a translated text
    // become the message's lines.
    return lines(text.split(QLatin1Char('\n')));
}

} // namespace

// m_endProgram leaves the event loop with code 0 by default; endProgram() calls it only after the
// last saves and messages.
CounterController::CounterController(const Services& services, ConnectionSession& session,
                                     QObject* parent)
    : QObject(parent), m_services(services), m_session(session),
      m_endProgram([] { QCoreApplication::exit(0); })
{
    // Follows the session's own selections (a reload, a takeover) only for names in the list, and
    // emits currentChanged only on a real change, so a pick() made here is not told twice.
    connect(&m_session, &ConnectionSession::selectionChanged, this, [this](const QString& name) {
        if (m_entries.contains(name) && name != m_current) {
            m_current = name;
            emit currentChanged(name);
        }
    });
    connect(&m_session, &ConnectionSession::stateChanged, this, &CounterController::onStateChanged);
    connect(&m_session, &ConnectionSession::dialSucceeded, this,
            &CounterController::onDialSucceeded);
    connect(&m_session, &ConnectionSession::dialFailed, this,
            [this](const QString& name) { onDialFailed(name); });
    // After a cancelled dial the controls come back, and a close or end asked during the dial is
    // carried out now.
    connect(&m_session, &ConnectionSession::dialCancelled, this, [this] {
        showControls();
        afterCommand();
    });
    // A line taken over gets no start page; a close or end asked meanwhile follows as after a
    // dial.
    connect(&m_session, &ConnectionSession::lineTakenOver, this, [this] {
        emit connectionStarted(m_session.lineName());
        showControls(); // no start page: the line was opened elsewhere
        afterCommand();
    });
    connect(&m_session, &ConnectionSession::connectionFinished, this,
            [this](const QString&, bool linesDown) { onConnectionFinished(linesDown); });
    connect(&m_session, &ConnectionSession::saveFailed, this, &CounterController::onSaveFailed);
    // The folder is tested separately so the message can tell a folder that cannot be written from
    // a ledger file alone failing.
    connect(&m_session, &ConnectionSession::ledgerUnwritable, this, [this](const QString& path) {
        const bool writable = FolderIsWritable(QFileInfo(path).absolutePath());
        ask(ledgerUnwritableMessage(path, writable), MsgIcon::Exclamation, MsgButtons::Ok);
    });
    connect(&m_session, &ConnectionSession::resetDateReplaced, this,
            [this](const QString& name, const QString& nextValue) {
                ask(implausibleResetMessage(name, nextValue), MsgIcon::Information, MsgButtons::Ok);
            });
    connect(&m_session, &ConnectionSession::journalSetAside, this,
            [this](const QString& journalPath, const QString& aside) {
                ask(journalSetAsideMessage(journalPath, aside), MsgIcon::Information,
                    MsgButtons::Ok);
            });
    connect(&m_session, &ConnectionSession::warning, this, &CounterController::onWarning);
    // The list follows the service's changes only when a dial-up service is given.
    if (DialupService* dialup = m_services.dialup)
        connect(dialup, &DialupService::entriesChanged, this,
                &CounterController::refreshConnectionList);
    // The continuation is taken and cleared before it runs, so it runs once, and a hangUpThen()
    // called inside it can install a new one.
    connect(&m_session, &ConnectionSession::hangUpDone, this, [this](bool linesDown) {
        if (auto next = std::exchange(m_afterHangUp, nullptr))
            next(linesDown);
    });
}

// Every question goes through the message service, over m_messageParent and with the program's
// title; the answer is returned to the caller.
MsgAnswer CounterController::ask(const QString& text, MsgIcon icon, MsgButtons buttons)
{
    return m_services.messages->show(m_messageParent, kTitle, text, icon, buttons);
}

void CounterController::showMessage(const QString& text)
{
    m_panel = Panel::Message;
    m_message = text;
    emit viewChanged();
}

void CounterController::showControls()
{
    m_panel = Panel::Controls;
    emit viewChanged();
}

bool CounterController::start()
{
    showControls();
    // Recovery comes first, so a connection a previous run could not finish is recorded before any
    // list or record is shown.
    const RecoveryOutcome recovered = m_session.applyRecovery();
    if (!recovered.message.isEmpty()) {
        // Recovered is told as information, NotWritten as critical, any other kind as a warning.
        const MsgIcon icon = recovered.kind == RecoveryOutcome::Recovered    ? MsgIcon::Information
                             : recovered.kind == RecoveryOutcome::NotWritten ? MsgIcon::Critical
                                                                             : MsgIcon::Exclamation;
        ask(recovered.message, icon, MsgButtons::Ok);
    }
    DialupService* dialup = m_services.dialup;
    // A ready service is checked at once; the result is false when the program has started ending
    // during the checks.
    if (dialup->isReady())
        return startChecks();
    // Nothing is said of the connections before the service has answered.
    refillConnectionList();
    emit counterShown();
    // Single-shot: the checks run at the first ready only. They are skipped when the program is
    // already ending, and replaced by a plain list refresh when a line was dialled or taken over
    // while waiting.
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

void CounterController::setList(const QStringList& entries, const QString& keep)
{
    m_entries = entries;
    // The kept name stays current only if it is still listed; otherwise nothing is current.
    m_current = entries.contains(keep) ? keep : QString();
    emit listChanged();
}

void CounterController::pick(const QString& name)
{
    // An empty or unlisted name clears the selection; currentChanged is emitted only if something
    // had been current.
    if (name.isEmpty() || !m_entries.contains(name)) {
        const bool changed = !m_current.isEmpty();
        m_current.clear();
        m_session.clearSelection();
        if (changed)
            emit currentChanged(m_current);
        return;
    }
    if (name != m_current) {
        m_current = name;
        emit currentChanged(name);
    }
    // select() is called even for the name already current, so the record is read again from disk.
    m_session.select(name);
}

void CounterController::refillConnectionList()
{
    const QStringList entries = m_services.dialup->entries();
    // Nothing to do when the list is unchanged and either something is current or the list is
    // empty; an unchanged non-empty list with nothing current goes on so its first entry gets
    // picked.
    if (entries == m_entries && (!m_current.isEmpty() || entries.isEmpty()))
        return;
    // Listed, they can be picked and dialled: each has its record from now on.
    m_session.repairRecords(entries);
    setList(entries, m_current);
    // With a line dialled, up or hung up, the selection belongs to the session and is not changed
    // here.
    if (!m_current.isEmpty() || m_session.state() != ConnectionSession::LineState::Idle)
        return;
    if (!m_entries.isEmpty())
        pick(m_entries.constFirst());
    else
        m_session.clearSelection();
}

void CounterController::refreshConnectionList()
{
    // Until the start-up has listed them, the list fills as the service answers.
    if (!m_listLoaded) {
        // Once the program is ending the list is left as it is.
        if (!m_ending)
            refillConnectionList();
        return;
    }
    // While a line is dialled, up or hung up (its entry stays as it is): the
    // list is made again afterwards.
    if (m_blocked || m_session.state() != ConnectionSession::LineState::Idle)
        return;
    const QStringList entries = m_services.dialup->entries();
    if (entries == m_entries)
        return;
    m_session.repairRecords(entries);
    // The session's selected name is kept, not m_current, so the record in use stays selected if
    // it is still listed.
    setList(entries, m_session.selectedName());
    if (m_current.isEmpty()) {
        // The selected connection went: the first one is selected, as at start.
        if (!m_entries.isEmpty())
            pick(m_entries.constFirst());
        else
            m_session.clearSelection();
    }
}

void CounterController::loadList()
{
    // setList() below clears m_current, so the name picked while the service was read is saved
    // first.
    const QString shown = m_current; // picked while the service was read
    setList(m_services.dialup->entries(), QString());
    // With no connection at all the program cannot be used: the user is told and the program ends.
    if (m_entries.isEmpty()) {
        ask(paragraph(tr("Aucunes connexions Internet n'existent sur votre ordinateur.\n"
                         "Le programme va se terminer.")),
            MsgIcon::Information, MsgButtons::Ok);
        endProgram();
        return;
    }
    m_session.repairRecords(m_entries);
    m_listLoaded = true;
    emit counterShown();
    // m_current is empty after setList(), so the pick below always emits currentChanged and
    // selects from nothing.
    m_session.clearSelection();
    pick(m_entries.contains(shown) ? shown : m_entries.constFirst());
}

bool CounterController::startChecks()
{
    // Four cases: no dial-up configured, a listed line to take over, another line up, or none of
    // these. The first and the "No" of the third block the program with a message yet still load
    // the list; the third's "Yes" loads it only after the hang-up.
    if (!m_services.dialup->isConfigured()) {
        const MsgAnswer answer =
            ask(paragraph(tr("Aucune connexion Internet n'existe sur votre ordinateur.\n"
                             "\n"
                             "Vous ne pouvez utiliser ce programme que si au moins\n"
                             "une connexion Internet existe sur votre ordinateur.\n"
                             "\n"
                             "Désirez-vous afficher la fenêtre des propriétés Internet\n"
                             "afin d'ajouter une connexion Internet ?")),
                MsgIcon::Information, MsgButtons::YesNo);
        if (answer == MsgAnswer::Yes)
            ShowInternetProperties(m_services, m_messageParent);
        m_blocked = true;
        showMessage(tr("Aucune connexion Internet n'existe sur l'ordinateur. "
                       "Impossible d'utiliser ce programme..."));
    } else if (const QString up = m_session.lineToTakeOver(); !up.isEmpty()) {
        // A listed line opened outside the program is counted, not questioned.
        loadList();
        // loadList() may have ended the program when the list was empty, and then nothing is taken
        // over.
        if (!m_ending)
            m_session.takeOver(up);
        return !m_ending;
    } else if (m_services.dialup->isConnected()) {
        const MsgAnswer answer =
            ask(paragraph(tr("Une connexion Internet est actuellement en cours.\n"
                             "Avant d'utiliser le programme, vous devez être déconnecté "
                             "d'Internet.\n"
                             "Désirez-vous vous déconnecter d' Internet maintenant ?")),
                MsgIcon::Question, MsgButtons::YesNo);
        if (answer == MsgAnswer::Yes) {
            // Loading goes on once the lines are down.
            hangUpThen([this](bool linesDown) {
                // Runs at hangUpDone; lines that stayed up end the program, since it cannot be
                // used beside them.
                if (!linesDown) {
                    showLineStillUp(true);
                    endProgram();
                    return;
                }
                loadList();
            });
            // Returns before the loadList() below: loading is left to the continuation.
            return !m_ending;
        }
        m_blocked = true;
        showMessage(tr("Vous êtes déjà connecté à Internet. Impossible d'utiliser ce "
                       "programme..."));
    }
    loadList();
    return !m_ending;
}

void CounterController::hangUpThen(std::function<void(bool)> next)
{
    // The text waits for the panel that shows it.
    m_message = tr("Déconnexion à %1 en cours ...").arg(m_current);
    emit viewChanged();
    // Only one continuation is held; a second call before hangUpDone replaces the first.
    m_afterHangUp = std::move(next);
    m_session.hangUpLines();
}

void CounterController::showLineStillUp(bool ending)
{
    const QString text = ending ? tr("Une connexion Internet est encore actuellement en cours.\n"
                                     "Une erreur a eu lieu lors de l'essai de déconnexion "
                                     "précédente.\n"
                                     "Le programme va se terminer.")
                                : tr("Une connexion Internet est encore actuellement en cours.\n"
                                     "Une erreur a eu lieu lors de l'essai de déconnexion "
                                     "précédente.");
    ask(paragraph(text), MsgIcon::Information, MsgButtons::Ok);
}

void CounterController::onWarning(int count)
{
    // Ticks 1 to 10 show the warning panel, toggling bold each tick so the text blinks; from the
    // 11th tick the controls come back.
    if (count > 10) {
        showControls();
        return;
    }
    m_message = tr("Il reste %1\nsur la connexion en cours...")
                    .arg(durationCaption(QString::number(m_session.record().remaining), false));
    m_messageBold = !m_messageBold;
    m_panel = Panel::Warning;
    emit viewChanged();
}

void CounterController::connectOrDisconnect()
{
    // A click during a dial or hang-up is ignored.
    if (m_session.isBusy())
        return;
    try {
        if (m_session.isConnected())
            m_session.finish();
        else
            connectSelected();
    } catch (const std::bad_alloc&) {
        ask(paragraph(tr("Mémoire insuffisante\n[erreur No: 7]")), MsgIcon::Critical,
            MsgButtons::Ok);
    } catch (const std::exception& error) {
        ask(lines({QString::fromLocal8Bit(error.what()), tr("[erreur No: 5]")}), MsgIcon::Critical,
            MsgButtons::Ok);
    }
}

void CounterController::cancelDial()
{
    m_session.cancelDial();
}

void CounterController::connectSelected()
{
    // Both the session's selection and the list's current entry must exist; a selection cleared by
    // pick() leaves m_current empty too.
    if (m_session.selectedName().isEmpty() || m_current.isEmpty()) {
        ask(tr("Selectionnez une connexion à un fournisseur dans la liste."), MsgIcon::Information,
            MsgButtons::Ok);
        emit listFocusWanted();
        return;
    }
    const auto missing = [this](const QString& first) {
        const MsgAnswer answer =
            ask(paragraph(tr("%1\n"
                             "Désirez-vous afficher la fenêtre des propriétés Internet\n"
                             "afin de modifier la connexion Internet ?"))
                    .arg(first),
                MsgIcon::Information, MsgButtons::YesNo);
        if (answer == MsgAnswer::Yes)
            ShowInternetProperties(m_services, m_messageParent);
    };
    // user() and password() are trimmed, so values of spaces alone count as missing.
    if (m_session.user().isEmpty()) {
        missing(tr("Aucun nom d'utilisateur n'a été enregistré pour la connexion sélectionnée."));
        return;
    }
    if (m_session.password().isEmpty()) {
        missing(tr("Aucun mot de passe n'a été enregistré pour la connexion sélectionnée."));
        return;
    }
    // The dial is refused when the allowance would cut the line as soon as it is up.
    if (m_session.dialWouldBeCut()) {
        ask(allowanceUsedUpMessage(m_session.record(), m_services.clock->now().date()),
            MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    // A line up elsewhere must be hung up before dialling; "No" leaves the program blocked with a
    // message.
    if (m_services.dialup->isConnected()) {
        const MsgAnswer answer =
            ask(paragraph(tr("Une connexion Internet est actuellement en cours.\n"
                             "Vous devez vous déconnecter à Internet depuis ce programme.\n"
                             "Désirez-vous vous déconnecter maintenant ?")),
                MsgIcon::Question, MsgButtons::YesNo);
        if (answer != MsgAnswer::Yes) {
            showMessage(tr("Vous êtes déjà connecté à Internet. Impossible "
                           "d'utiliser ce programme..."));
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

void CounterController::dialSelected()
{
    // Reset so a warning's blinking from an earlier connection does not leave the text bold.
    m_messageBold = false;
    showMessage(tr("Connexion à %1 en cours ...").arg(m_session.selectedName()));
    m_session.dial();
}

void CounterController::onDialSucceeded(const QString&, bool reset)
{
    if (reset) {
        m_message = tr("Réinitialisation du temps de connexion...");
        emit viewChanged();
    }
    emit connectionStarted(m_session.lineName());
    // No start page while the program is ending.
    if (!m_endRequested) {
        QString url = m_session.record().startPage;
        OpenWebAddress(m_services, url, m_messageParent);
    }
    // The controls come back only if the line is still up when this signal is handled.
    if (m_session.isConnected())
        showControls();
    afterCommand();
}

void CounterController::onDialFailed(const QString& name)
{
    // When an end was asked during the dial, every line is hung up, and afterCommand() then ends
    // the session.
    if (m_endRequested) {
        // A line still coming up must not outlive the program.
        hangUpThen([this](bool) { afterCommand(); });
        return;
    }
    // Appended to the "Connexion à … en cours" text already shown.
    m_message += QLatin1Char('\n') + tr("Impossible de se connecter à %1...").arg(name);
    emit viewChanged();
    const FailedDialMessage message =
        failedDialMessage(!m_session.user().isEmpty(), !m_session.password().isEmpty(),
                          m_services.dialup->hasEditor(*m_services.shell));
    const MsgAnswer answer = ask(message.text, message.icon, message.buttons);
    // failedDialMessage() decides whether the controls return, from whether user and password
    // exist and whether an editor is available.
    if (message.controlsBack)
        showControls();
    if (answer == MsgAnswer::Yes)
        ShowInternetProperties(m_services, m_messageParent);
    afterCommand();
}

void CounterController::onStateChanged()
{
    // A hang-up started by hangUpThen() has already set its text, so this message is shown only
    // for other hang-ups.
    if (m_session.state() == ConnectionSession::LineState::HangingUp && !m_afterHangUp)
        showMessage(tr("Déconnexion à %1 en cours ...").arg(m_session.lineName()));
    // Deferred to the event loop, after the current signal is handled; entry changes ignored while
    // the line was busy are caught up then.
    if (m_session.state() == ConnectionSession::LineState::Idle) // changes told meanwhile
        QTimer::singleShot(0, this, &CounterController::refreshConnectionList);
}

void CounterController::onConnectionFinished(bool linesDown)
{
    if (!linesDown)
        showLineStillUp(false); // never report a line that is still up as hung up
    showControls();
    emit connectionEnded();
    afterCommand();
}

void CounterController::onSaveFailed(const QString& name, bool timesWritten, bool journalWritten)
{
    // The times stay on screen; the user must know what is not on disk.
    const QString cause =
        writeFailureCause(timesWritten ? JournalPath() : m_session.store().path());
    ask(unsavedConnectionMessage(name, timesWritten, journalWritten, m_session.store().path(),
                                 JournalPath(), cause),
        MsgIcon::Critical, MsgButtons::Ok);
}

// A close or the end of the session asked while a dial or hang-up ran.
void CounterController::afterCommand()
{
    // While busy, the request waits; the dial's or hang-up's end signal calls here again.
    if (m_session.isBusy())
        return;
    // An end outranks a close; the close flag is cleared before requestQuit() so the question is
    // asked once.
    if (m_endRequested) {
        endSession();
    } else if (m_closeRequested) {
        m_closeRequested = false;
        requestQuit();
    }
}

void CounterController::showSummary()
{
    const ConnectionRecord& record = m_session.record();
    const QDate today = m_services.clock->now().date();
    ConnectionSummary summary;
    summary.name = m_current;
    summary.user = m_session.user();
    summary.password = m_session.password();
    summary.url = record.startPage;
    // The reset day is padded to two digits: 5 gives "05".
    summary.resetDay = QStringLiteral("%1").arg(record.resetDay, 2, 10, QLatin1Char('0'));
    summary.nextReset = shownDate(record.nextReset);
    summary.total = record.total;
    summary.used = record.used;
    summary.remaining = record.remaining;
    summary.received = record.received;
    summary.sent = record.sent;
    summary.budget = dailyBudgetLine(record, today);
    summary.unit = readUnits(m_services.settings->read(kUnitesSetting));
    // The plan lines count the running connection's last volume reading too.
    summary.plan = planLines(record, m_session.liveCountedVolume(), today, summary.unit);
    ask(summaryText(summary), MsgIcon::Information, MsgButtons::Ok);
}

// No window opens over a dial or a hang-up in progress.

void CounterController::showHelp()
{
    if (!m_session.isBusy())
        OpenHelpFile(m_services, QStringLiteral("aide.htm"), m_messageParent);
}

void CounterController::showAbout()
{
    if (!m_session.isBusy())
        emit aboutRequested();
}

void CounterController::showFeedback()
{
    if (!m_session.isBusy())
        emit feedbackRequested();
}

void CounterController::showStatistics()
{
    if (!m_session.isBusy())
        emit statisticsRequested(m_session.selectedName());
}

void CounterController::visitMakerSite()
{
    if (m_session.isBusy())
        return;
    QString address = kMakerHomePage;
    OpenWebAddress(m_services, address, m_messageParent);
}

void CounterController::showInformationPage()
{
    if (m_session.isBusy())
        return;
    const QString folder = ResourceFolder();
    const ShellResult result = m_services.shell->open(folder + QStringLiteral("informations.htm"));
    // Only a missing file and a missing application are told; any other result is silent.
    if (result == ShellResult::FileNotFound) {
        ask(paragraph(tr("Le fichier <informations.htm> est introuvable.\n"
                         "Assurez-vous que celui-ci doit se trouver dans le dossier:\n"
                         "%1"))
                .arg(folder),
            MsgIcon::Critical, MsgButtons::Ok);
    } else if (result == ShellResult::NoAssociation) {
        ask(tr("Aucune application ne permet d'afficher la fenêtre d'informations."),
            MsgIcon::Information, MsgButtons::Ok);
    }
}

void CounterController::showOptions()
{
    // Options, journal and Internet properties open without the busy check the other windows have.
    emit optionsRequested();
}

void CounterController::showJournal()
{
    ShowJournal(m_services, m_messageParent);
}

void CounterController::showInternetProperties()
{
    ShowInternetProperties(m_services, m_messageParent);
}

bool CounterController::askToQuit()
{
    if (isConnected()) {
        const MsgAnswer answer = ask(paragraph(tr("Une connexion est en cours (%1).\n"
                                                  "Désirez-vous quand même quitter le programme ?"))
                                         .arg(m_current),
                                     MsgIcon::Question, MsgButtons::YesNo);
        // The program may have begun ending while the question was open; then nothing more is done
        // here.
        if (answer != MsgAnswer::Yes || m_ending)
            return false;
        // The line may have dropped while the question was open.
        m_session.finish();
        return true;
    }
    const MsgAnswer answer =
        ask(tr("Êtes-vous sûr(e) de vouloir quitter le programme %1 ?").arg(kTitle),
            MsgIcon::Question, MsgButtons::YesNo);
    return answer == MsgAnswer::Yes && !m_ending;
}

void CounterController::requestQuit()
{
    if (m_ending)
        return;
    // During a dial or hang-up the close is kept and asked by afterCommand() once it is over.
    if (m_session.isBusy()) {
        m_closeRequested = true; // asked once the dial or hang-up is over
        return;
    }
    if (!askToQuit())
        return;
    // finish() may leave the session hanging up; the end then waits for afterCommand().
    if (m_session.isBusy())
        m_endRequested = true; // the program ends once the line is hung up
    else
        endProgram();
}

void CounterController::endSession()
{
    if (m_ending)
        return;
    // m_sessionEnding keeps endProgram() from asking about unsaved connections: the end of the
    // desktop session waits for no answer.
    m_endRequested = true;
    m_sessionEnding = true;
    if (m_session.isBusy()) {
        // A command is under way: finish it first, without questions. An open
        // message of that command is answered as closed.
        emit questionsDismissed();
        return;
    }
    // When finish() started a hang-up, the end comes through connectionFinished and
    // afterCommand().
    m_session.finish(); // the record and journal are written before the hang-up
    if (!m_session.isBusy())
        endProgram();
}

void CounterController::endProgram()
{
    if (m_ending)
        return;
    // Set first, so any call arriving while the message below is open returns at once.
    m_ending = true;
    // The tick stops so no more seconds are counted while saving and asking.
    m_session.tickTimer()->stop();
    // The last chance; what still fails stays in the ledger, and the user who
    // quits is told which connections wait (the end of the desktop session and
    // termination signals wait for no answer).
    const bool kept = m_session.saveBeforeExit();
    const QStringList waiting = m_session.unsavedConnections();
    const QStringList volumes = m_session.unsavedVolumes();
    // The user who quits is told which connections or volume lines still wait; the icon is
    // critical when the ledger could not keep them.
    if ((!waiting.isEmpty() || !volumes.isEmpty()) && !m_sessionEnding)
        ask(unsavedAtExitMessage(waiting, kept, RecoveryPath(), volumes),
            kept ? MsgIcon::Exclamation : MsgIcon::Critical, MsgButtons::Ok);
    // m_endProgram may be empty, so it is called only when set.
    if (m_endProgram)
        m_endProgram();
}

} // namespace chronelle
