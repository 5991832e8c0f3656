#include "session/connectionsession.h"

#include "core/journal.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/sleepwatcher.h"
#include "core/tracking.h"
#include "core/dialupservice.h"

#include <QTimer>

#include <algorithm>
#include <limits>
#include <utility>

namespace chronelle
{

ConnectionSession::ConnectionSession(const Services& services, RecordStore store, QObject* parent)
    : QObject(parent), m_services(services), m_store(std::move(store))
{
    m_tick = new QTimer(this);
    m_tick->setObjectName(QStringLiteral("Timer1"));
    m_tick->setInterval(1000);
    m_tick->setTimerType(Qt::PreciseTimer);
    connect(m_tick, &QTimer::timeout, this, &ConnectionSession::tick);

    // Apart from the tick, which never touches a file.
    m_ledgerTimer = new QTimer(this);
    m_ledgerTimer->setObjectName(QStringLiteral("TimerRecuperation"));
    m_ledgerTimer->setInterval(ledgerIntervalSeconds() * 1000);
    // A coarse timer may fire up to 5 % early; the ledger's promise is one
    // minute lost at most, so it fires on the minute.
    m_ledgerTimer->setTimerType(Qt::PreciseTimer);
    connect(m_ledgerTimer, &QTimer::timeout, this, &ConnectionSession::saveLedger);

    // A full disk may have room again: what a disconnection could not write is
    // tried again now and then, never in the tick.
    m_retryTimer = new QTimer(this);
    m_retryTimer->setObjectName(QStringLiteral("TimerReessai"));
    m_retryTimer->setInterval(kRetrySeconds * 1000);
    connect(m_retryTimer, &QTimer::timeout, this, &ConnectionSession::writeUnsaved);

    if (DialupService* dialup = m_services.dialup) {
        connect(dialup, &DialupService::dialFinished, this, &ConnectionSession::onDialFinished);
        connect(dialup, &DialupService::hangUpFinished, this, &ConnectionSession::onHangUpFinished);
        connect(dialup, &DialupService::lineDown, this, &ConnectionSession::onLineDown);
        connect(dialup, &DialupService::countersRead, this, &ConnectionSession::onCountersRead);
        // What is stored for the selected connection may have changed.
        connect(dialup, &DialupService::entriesChanged, this, [this] {
            QString user, password;
            if (!m_selected.isEmpty() &&
                m_services.dialup->entryDialParams(m_selected, &user, &password)) {
                m_user = user;
                m_password = password;
            }
        });
    }
    if (SleepWatcher* sleep = m_services.sleep) {
        connect(sleep, &SleepWatcher::aboutToSleep, this, &ConnectionSession::onAboutToSleep);
        connect(sleep, &SleepWatcher::resumed, this, &ConnectionSession::onResumed);
    }
}

int ConnectionSession::ledgerIntervalSeconds()
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("CHRONELLE_LEDGER_SECONDS", &ok);
    return ok && asked >= 1 && asked <= 60 ? asked : 60;
}

void ConnectionSession::setState(LineState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

bool ConnectionSession::select(const QString& name)
{
    if (m_state == LineState::Connected)
        return false; // the running connection's record lives here until it ends
    writeUnsaved();
    m_selected = name;
    QString user, password;
    const bool read = m_services.dialup->entryDialParams(name, &user, &password);
    if (!read) {
        user.clear();
        password.clear();
    }
    m_user = user;
    m_password = password;
    m_store.repairEmptyTimes(name);
    m_record = m_store.load(name);
    useUnsavedTimes();
    tellDamaged();
    emit selectionChanged(name);
    emit recordChanged();
    return read;
}

RecoveryOutcome ConnectionSession::applyRecovery()
{
    const QString folder = ProgramFolder();
    removeStaleTemporaries(folder);
    m_ledger.setPath(folder + kRecoveryFile);
    RecoveryOutcome outcome = applyPendingRecovery(folder + kRecoveryFile, m_store.path(),
                                                   JournalPath(), *m_services.settings);
    // What could not be written stays in the ledger, whatever this run writes to it.
    m_ledger.adopt(outcome.remaining);
    return outcome;
}

void ConnectionSession::repairRecords(const QStringList& entries)
{
    const QDate today = m_services.clock->now().date();
    for (const QString& entry : entries)
        m_store.repairRecord(entry, today);
}

bool ConnectionSession::dialWouldBeCut() const
{
    return readTrackingSettings(*m_services.settings).hangUpAtLimit &&
           allowanceUsedUp(m_record, m_services.clock->now().date());
}

void ConnectionSession::cancelDial()
{
    if (m_state != LineState::Dialling || m_cancelling)
        return;
    m_cancelling = true;
    // Hanging up gives up the dial: the service answers it as failed.
    m_services.dialup->startHangUp();
}

void ConnectionSession::dial()
{
    if (m_state != LineState::Idle)
        return;
    m_lineName = m_selected;
    m_cancelling = false;
    setState(LineState::Dialling);
    m_services.dialup->startDial(m_lineName, user(), password());
}

void ConnectionSession::onDialFinished(const QString&, bool connected)
{
    if (m_state != LineState::Dialling)
        return;
    if (!connected) {
        setState(LineState::Idle);
        if (std::exchange(m_cancelling, false))
            emit dialCancelled(m_lineName);
        else
            emit dialFailed(m_lineName, m_services.dialup->dialFailure());
        return;
    }
    if (std::exchange(m_cancelling, false)) {
        // Up just as it was given up: the line is not kept.
        setState(LineState::Idle);
        emit dialCancelled(m_lineName);
        hangUpLines();
        return;
    }
    const bool reset = beginCounting();
    emit dialSucceeded(m_lineName, reset);
    // Seconds count from the dial; the tick's phase from here, once the start
    // page (and any message it showed) is out of the way.
    startTick();
}

// The line of m_lineName is up: its record, the warning, the journal line and
// the ledger of a new connection. True when the monthly reset took place.
bool ConnectionSession::beginCounting()
{
    m_dialledAtMs = m_services.clock->monotonicMs();
    m_timerStartMs = 0;
    m_sleptAtMs = -1;
    writeUnsaved();
    const QDateTime now = m_services.clock->now();
    m_selected = m_lineName;
    m_record = m_store.load(m_lineName);
    useUnsavedTimes();
    bool corrected = false;
    const bool reset = m_record.applyMonthlyReset(now.date(), &corrected);
    const bool saved = !(reset || corrected) || m_store.save(m_record);
    if ((reset || corrected) && saved) {
        m_unsaved.erase(m_lineName); // older unwritten times are in the file now
        m_ledger.timesWritten(m_lineName);
    }
    // A reset that cannot be written is kept and tried again with the times: it
    // is made once, whatever the disk does.
    if (!saved)
        keepUnsaved(m_record, false);
    if (corrected && saved)
        emit resetDateReplaced(m_lineName, m_record.resetText());
    m_warningSeconds = loadSettings(*m_services.settings).warningSeconds;
    m_connectionSeconds = 0;
    m_warningTickCount = 0;
    m_blinkTicks = 0;
    m_liveReceived = 0;
    m_liveSent = 0;
    m_usedAtStart = m_record.used;
    m_startTime = QTime(now.time().hour(), now.time().minute(), now.time().second());
    m_journalLine = journalLineStart(m_lineName, now.time());
    ++m_connectionCount;
    requestCounters(Reading::Start);
    m_ledger.setPath(RecoveryPath());
    RecoveryEntry entry{m_lineName, now, m_usedAtStart, m_journalLine, 0};
    if (reset && !saved)
        entry.reset = m_record.resetText();
    // A first reading answered at once is in the ledger's first write.
    const QPair<qint64, qint64> first =
        m_startCounters.value(m_connectionCount, QPair<qint64, qint64>(-1, -1));
    entry.receivedAtStart = first.first;
    entry.sentAtStart = first.second;
    if (!m_ledger.begin(entry))
        tellLedgerFailure();
    m_ledgerTimer->start();
    delaySleep(true);
    setState(LineState::Connected);
    emit recordChanged();
    return reset;
}

QString ConnectionSession::lineToTakeOver() const
{
    DialupService* dialup = m_services.dialup;
    if (!readTrackingSettings(*m_services.settings).automaticCounting || !dialup->isConnected())
        return QString();
    const QString up = dialup->connectedEntry();
    return !up.isEmpty() && dialup->entries().contains(up) ? up : QString();
}

bool ConnectionSession::takeOver(const QString& name)
{
    if (m_state != LineState::Idle || name.isEmpty())
        return false;
    select(name); // the line is up already: credentials that cannot be read do not matter
    m_lineName = name;
    const bool reset = beginCounting();
    emit lineTakenOver(name, reset);
    startTick();
    return true;
}

void ConnectionSession::startTick()
{
    if (m_state != LineState::Connected || !m_ticking || m_tick->isActive())
        return;
    const qint64 now = m_services.clock->monotonicMs();
    if (m_timerStartMs == 0) {
        m_timerStartMs = now;
        m_secondsBeforeTimer = (m_timerStartMs - m_dialledAtMs) / 1000;
        m_tick->start(1000);
        return;
    }
    // Back in step with the seconds as they are rounded: the first tick comes
    // at the next whole second, the others one second apart (tick()).
    m_tick->start(int(1000 - (now - m_timerStartMs) % 1000));
}

void ConnectionSession::setTicking(bool ticking)
{
    if (ticking == m_ticking)
        return;
    m_ticking = ticking;
    if (!ticking) {
        m_tick->stop();
        return;
    }
    tick(); // the seconds counted meanwhile
    startTick();
}

qint64 ConnectionSession::msUntilUsed(qint64 used) const
{
    if (m_state != LineState::Connected)
        return -1;
    const qint64 seconds = used - m_usedAtStart; // in this connection
    const qint64 at = m_timerStartMs == 0
                          ? m_dialledAtMs + seconds * 1000
                          : m_timerStartMs + (seconds - m_secondsBeforeTimer) * 1000 - 500;
    return std::max<qint64>(0, at - m_services.clock->monotonicMs());
}

void ConnectionSession::hangUpLines()
{
    if (m_state != LineState::Idle)
        return;
    m_finishing = false;
    setState(LineState::HangingUp);
    m_services.dialup->startHangUp();
}

void ConnectionSession::finish()
{
    if (m_state != LineState::Connected)
        return;
    // Seconds since the last tick count too, unless the line has dropped.
    if (m_services.dialup->isConnected())
        countElapsedSeconds();
    m_tick->stop();
    m_ledgerTimer->stop();
    delaySleep(false);
    // Earlier connections' writes first, so that the journal keeps its order.
    writeUnsaved();
    // The ledger then holds the final count: a crash from here on is recovered
    // as this disconnection would have written it (the volume to the last
    // reading), and only once.
    m_ledger.finish(m_connectionSeconds);
    // A line found down at the resume ended when the machine went to sleep.
    const QDate day = m_sleptAtMs >= 0 ? m_sleptOn : m_services.clock->now().date();
    m_ending = Ending{.name = m_lineName,
                      .connection = m_connectionCount,
                      .usedAtStart = m_usedAtStart,
                      .seconds = m_connectionSeconds,
                      .journalLine = m_journalLine,
                      .day = day,
                      .start = m_startTime,
                      .journal = loadSettings(*m_services.settings).journal,
                      .ledgerId = m_ledger.currentId()};
    m_hungUpWhileEnding.reset();
    // The line's counters at its end, before it is hung up: the record, the
    // journal and the volume file are written once they are read (at once
    // when the service knows them).
    requestCounters(Reading::End);
    m_finishing = true;
    setState(LineState::HangingUp);
    if (std::exchange(m_leaveOtherLineUp, false)) {
        onHangUpFinished(true); // this line is down; the other one is not the program's
        return;
    }
    // Lines opened elsewhere being followed, another listed line up is another
    // program's: only the counted one is hung up.
    if (readTrackingSettings(*m_services.settings).automaticCounting)
        m_services.dialup->startHangUpLine(m_lineName);
    else
        m_services.dialup->startHangUp();
}

void ConnectionSession::onHangUpFinished(bool linesDown)
{
    if (m_state != LineState::HangingUp)
        return;
    if (m_finishing && m_ending) {
        m_hungUpWhileEnding = linesDown; // told once the record is written
        return;
    }
    const bool finishing = m_finishing;
    m_finishing = false;
    setState(LineState::Idle);
    if (!finishing) {
        emit hangUpDone(linesDown);
        return;
    }
    emit connectionFinished(m_lineName, linesDown);
    if (m_failure.record || m_failure.journal)
        emit saveFailed(m_lineName, !m_failure.record, !m_failure.journal);
    m_failure = {};
}

void ConnectionSession::onLineDown(const QString& entry)
{
    if (m_state != LineState::Connected || (!entry.isEmpty() && entry != m_lineName))
        return;
    // The service tells at once: the seconds since the last tick were connected
    // ones. Without a tick (the window put away in the tray) they are all of
    // the seconds since the count was last brought up to date.
    countElapsedSeconds();
    dropped();
}

void ConnectionSession::dropped()
{
    const QString name = m_lineName;
    // Lines opened elsewhere being counted, another listed line still up is
    // left up: it is counted next, not hung up with this one.
    const QString other = lineToTakeOver();
    m_leaveOtherLineUp = !other.isEmpty() && other != name;
    finish();
    emit lineDropped(name, m_connectionSeconds);
}

void ConnectionSession::requestCounters(Reading kind)
{
    m_counterRequests.append({m_lineName, m_connectionCount, kind});
    m_services.dialup->requestCounters(m_lineName);
}

void ConnectionSession::onCountersRead(const QString& entry, qint64 received, qint64 sent)
{
    const auto it =
        std::find_if(m_counterRequests.begin(), m_counterRequests.end(),
                     [&](const CounterRequest& request) { return request.entry == entry; });
    if (it == m_counterRequests.end())
        return; // asked by someone else
    const CounterRequest request = *it;
    m_counterRequests.erase(it);
    const bool current = request.connection == m_connectionCount;
    switch (request.kind) {
    case Reading::Live: {
        const QPair<qint64, qint64> start =
            m_startCounters.value(request.connection, QPair<qint64, qint64>(-1, -1));
        const qint64 grownReceived = counterGrowth(start.first, received);
        const qint64 grownSent = counterGrowth(start.second, sent);
        if (!current || m_state != LineState::Connected || grownReceived < 0 || grownSent < 0)
            return;
        m_liveReceived = grownReceived;
        m_liveSent = grownSent;
        emit liveVolume(liveCountedVolume());
        return;
    }
    case Reading::Start:
        m_startCounters.insert(request.connection, {received, sent});
        if (current && m_state == LineState::Connected)
            m_ledger.setStartCounters(received, sent);
        return;
    case Reading::Ledger:
        // Kept for this write of the ledger when answered at once, else the next.
        if (current && m_state == LineState::Connected)
            m_ledger.setLastCounters(received, sent);
        return;
    case Reading::End:
        if (m_ending && m_ending->connection == request.connection)
            writeEnd(received, sent);
        return;
    }
}

// The finished connection's writes, with the line's last counters: the times
// and the volume in one replace of the record file, then the journal line and
// the volume file's line; what fails waits, kept in the ledger.
void ConnectionSession::writeEnd(qint64 received, qint64 sent)
{
    const Ending ending = *m_ending;
    m_ending.reset();
    const QPair<qint64, qint64> start =
        m_startCounters.value(ending.connection, QPair<qint64, qint64>(-1, -1));
    m_startCounters.remove(ending.connection);
    qint64 grownReceived = counterGrowth(start.first, received);
    qint64 grownSent = counterGrowth(start.second, sent);
    const bool volumeKnown = grownReceived >= 0 && grownSent >= 0;
    if (!volumeKnown)
        grownReceived = grownSent = -1; // not known: nothing is added
    m_ledger.setEndCounters(ending.ledgerId, received, sent);

    const bool linesWaiting = !m_unsavedLines.empty();
    const auto waiting = m_unsaved.find(ending.name);
    DisconnectionWrite written = writeDisconnection(
        m_store,
        {ending.name, ending.usedAtStart, ending.seconds, ending.journalLine, ending.day,
         waiting != m_unsaved.end() ? &waiting->second : nullptr, grownReceived, grownSent},
        JournalPath(), ending.journal && !linesWaiting);
    if (ending.journal && (linesWaiting || !written.journalWritten)) {
        written.journalWritten = false;
        m_unsavedLines.push_back(
            {ending.day, ending.journalLine + journalDuration(ending.seconds), ending.ledgerId});
    }
    if (!written.journalSetAside.isEmpty())
        tellJournalSetAside(written.journalSetAside);
    m_failure = {!written.recordWritten, !written.journalWritten};
    keepUnsaved(written.record, written.recordWritten);
    // The volume file's line follows the journal line, now or once it is written.
    bool volumeDone = !ending.journal || !volumeKnown;
    if (!volumeDone) {
        const VolumeLine line{ending.day, ending.start, ending.name, grownReceived, grownSent};
        if (written.journalWritten && m_unsavedVolumes.empty())
            volumeDone = appendVolumeLine(VolumePath(), line);
        if (!volumeDone)
            m_unsavedVolumes.push_back({line, ending.ledgerId});
    }
    // The ledger keeps what is not written yet (with the counters), and nothing else.
    m_ledger.settle(ending.ledgerId, written.recordWritten, written.journalWritten, !volumeDone);
    if (hasUnsaved() && !m_retryTimer->isActive())
        m_retryTimer->start();

    if (volumeKnown) {
        if (m_record.name == ending.name) {
            m_record.received = written.record.received;
            m_record.sent = written.record.sent;
            emit recordChanged();
        }
        emit volumeCounted(ending.name, grownReceived, grownSent);
    }
    if (m_hungUpWhileEnding)
        onHangUpFinished(*std::exchange(m_hungUpWhileEnding, std::nullopt));
}

void ConnectionSession::readLiveVolume()
{
    if (m_state != LineState::Connected || !m_record.volumeLimited())
        return;
    requestCounters(Reading::Live);
}

qint64 ConnectionSession::liveCountedVolume() const
{
    ConnectionRecord now = m_record;
    if (m_state == LineState::Connected)
        now.addVolume(m_liveReceived, m_liveSent);
    return now.countedVolume();
}

void ConnectionSession::blinkWarning()
{
    if (m_state != LineState::Connected)
        return;
    m_warningTickCount = 0;
    m_blinkTicks = 11; // ten blinking ticks, the eleventh shows the frame again
}

void ConnectionSession::keepPlanState(const ToldAlerts& told, const Extensions& extensions)
{
    if (m_record.told == told && m_record.extensions == extensions)
        return;
    m_record.told = told;
    m_record.extensions = extensions;
    ConnectionRecord stored = m_store.load(m_record.name);
    const auto waiting = m_unsaved.find(m_record.name);
    if (waiting != m_unsaved.end()) {
        waiting->second.told = told;
        waiting->second.extensions = extensions;
        return; // written with the times that wait
    }
    stored.told = told;
    stored.extensions = extensions;
    m_store.save(stored);
}

void ConnectionSession::tellDamaged()
{
    QStringList keys;
    for (const QString& key : std::as_const(m_record.damagedKeys)) {
        const QString told = m_record.name + QLatin1Char('\n') + key;
        if (!m_damagedTold.contains(told)) {
            m_damagedTold << told;
            keys << key;
        }
    }
    if (!keys.isEmpty())
        emit damagedValues(m_record.name, keys);
}

void ConnectionSession::tick()
{
    if (m_state != LineState::Connected)
        return;
    if (m_tick->interval() != 1000)
        m_tick->setInterval(1000); // after startTick()'s first, shorter wait
    if (!m_services.dialup->isConnected()) {
        dropped();
        return;
    }
    if (countElapsedSeconds() < 1 || m_record.unlimited())
        return;
    if (m_blinkTicks > 0) {
        --m_blinkTicks;
        ++m_warningTickCount;
        emit warning(m_warningTickCount);
        if (m_blinkTicks == 0)
            m_warningTickCount = 0; // the warning range blinks in its turn
        return;
    }
    const qint64 remaining = m_record.total - m_record.used;
    if (remaining < 0 || remaining > m_warningSeconds)
        return;
    ++m_warningTickCount;
    emit warning(m_warningTickCount);
}

void ConnectionSession::saveLedger()
{
    if (m_state != LineState::Connected)
        return;
    // The line's counters go with the seconds: read at once, in this write.
    requestCounters(Reading::Ledger);
    if (!m_ledger.update(elapsedSeconds()))
        tellLedgerFailure();
}

void ConnectionSession::tellLedgerFailure()
{
    if (m_ledger.takeFailureNotice())
        emit ledgerUnwritable(m_ledger.path());
}

// The machine is about to sleep: the seconds so far are counted and reach the
// ledger before the sleep may go on; the count then stands until the resume.
void ConnectionSession::onAboutToSleep()
{
    if (m_state != LineState::Connected || m_sleptAtMs >= 0)
        return;
    if (!m_services.dialup->isConnected()) {
        dropped();
        return;
    }
    countElapsedSeconds();
    m_sleptAtMs = m_services.clock->monotonicMs();
    m_sleptOn = m_services.clock->now().date();
    saveLedger();
}

// A line still up has been billed for the sleep: it counts. A line gone during
// the sleep is finished at the moment the machine went to sleep.
void ConnectionSession::onResumed()
{
    if (m_sleptAtMs < 0)
        return;
    if (m_state == LineState::Connected && !m_services.dialup->isConnected())
        dropped();
    if (m_state != LineState::Connected) {
        m_sleptAtMs = -1;
        return;
    }
    const qint64 slept = (m_services.clock->monotonicMs() - m_sleptAtMs) / 1000;
    m_sleptAtMs = -1;
    countElapsedSeconds();
    saveLedger();
    emit sleptThrough(m_lineName, std::max<qint64>(0, slept));
}

void ConnectionSession::delaySleep(bool delay)
{
    if (m_services.sleep)
        m_services.sleep->setDelaySleep(delay);
}

bool ConnectionSession::saveBeforeExit()
{
    // A record still waiting for the line's last counters is written with the
    // last ones the ledger holds.
    if (m_ending) {
        const int connection = m_ending->connection;
        m_counterRequests.erase(std::remove_if(m_counterRequests.begin(), m_counterRequests.end(),
                                               [connection](const CounterRequest& request) {
                                                   return request.connection == connection &&
                                                          request.kind == Reading::End;
                                               }),
                                m_counterRequests.end());
        qint64 received = -1, sent = -1;
        for (const RecoveryEntry& entry : m_ledger.entries()) {
            if (entry.id == m_ending->ledgerId) {
                received = entry.receivedLast;
                sent = entry.sentLast;
            }
        }
        writeEnd(received, sent);
    }
    writeUnsaved();
    return !m_ledger.active() || m_ledger.flush();
}

QStringList ConnectionSession::unsavedConnections() const
{
    QStringList names;
    for (const RecoveryEntry& entry : m_ledger.entries()) {
        if (entry.ended && (!entry.timesWritten || !entry.lineWritten) &&
            !names.contains(entry.connection))
            names << entry.connection;
    }
    return names;
}

QStringList ConnectionSession::unsavedVolumes() const
{
    // The times and the journal line written, the volume file's line waits.
    const QStringList times = unsavedConnections();
    QStringList names;
    for (const RecoveryEntry& entry : m_ledger.entries()) {
        if (entry.ended && entry.timesWritten && entry.lineWritten && entry.volumeWaits &&
            !times.contains(entry.connection) && !names.contains(entry.connection))
            names << entry.connection;
    }
    return names;
}

qint64 ConnectionSession::elapsedSeconds() const
{
    // Every whole second elapsed on the monotonic clock since the dial, so that
    // ticks the event loop could not deliver in time are not lost. Seconds are
    // rounded from the timer's own start, which keeps a tick at exactly one
    // second however the timer's phase falls.
    const qint64 now = m_sleptAtMs >= 0 ? m_sleptAtMs : m_services.clock->monotonicMs();
    if (m_timerStartMs == 0)
        return std::max<qint64>(0, (now - m_dialledAtMs) / 1000);
    return m_secondsBeforeTimer + std::max<qint64>(0, (now - m_timerStartMs + 500) / 1000);
}

qint64 ConnectionSession::liveUsedSeconds() const
{
    if (m_state != LineState::Connected)
        return m_record.used;
    return m_record.used + std::max<qint64>(0, elapsedSeconds() - m_connectionSeconds);
}

qint64 ConnectionSession::countElapsedSeconds()
{
    const qint64 elapsed = elapsedSeconds();
    const qint64 added = elapsed - m_connectionSeconds;
    if (added < 1)
        return 0;
    m_connectionSeconds = qint32(std::min<qint64>(elapsed, std::numeric_limits<qint32>::max()));
    m_record.addUsed(added);
    emit usedTimeChanged(m_record.used);
    return added;
}

void ConnectionSession::tellJournalSetAside(const QString& aside)
{
    // Told once back in the event loop: a message box shown meanwhile must not
    // hold back the hang-up or the count.
    QMetaObject::invokeMethod(
        this, [this, aside] { emit journalSetAside(JournalPath(), aside); }, Qt::QueuedConnection);
}

bool ConnectionSession::writeUnsaved()
{
    for (auto it = m_unsaved.begin(); it != m_unsaved.end();) {
        ConnectionRecord record = m_store.load(it->first);
        takeWaitingValues(record, it->second);
        if (m_store.save(record)) {
            m_ledger.timesWritten(it->first);
            it = m_unsaved.erase(it);
        } else {
            ++it;
        }
    }
    // In order: the first line that cannot be written holds back the later ones.
    auto line = m_unsavedLines.begin();
    QString aside;
    while (line != m_unsavedLines.end() &&
           appendJournalLine(JournalPath(), line->day, line->line, &aside)) {
        m_ledger.lineWritten(line->id);
        ++line;
    }
    if (!aside.isEmpty())
        tellJournalSetAside(aside);
    m_unsavedLines.erase(m_unsavedLines.begin(), line);
    // Volume lines in order too, each after its journal line.
    auto volume = m_unsavedVolumes.begin();
    while (volume != m_unsavedVolumes.end()) {
        const int id = volume->ledgerId;
        const bool lineWaits =
            std::any_of(m_unsavedLines.begin(), m_unsavedLines.end(),
                        [id](const UnsavedLine& waiting) { return waiting.id == id; });
        if (lineWaits || !appendVolumeLine(VolumePath(), volume->line))
            break;
        m_ledger.volumeWritten(id);
        ++volume;
    }
    m_unsavedVolumes.erase(m_unsavedVolumes.begin(), volume);

    if (!hasUnsaved()) {
        m_retryTimer->stop();
        return true;
    }
    if (!m_retryTimer->isActive())
        m_retryTimer->start();
    return false;
}

// A finished connection's record: written, it drops the older unwritten times of
// its connection; not written, it replaces them. The retry timer runs while
// anything waits.
void ConnectionSession::keepUnsaved(const ConnectionRecord& record, bool written)
{
    if (written)
        m_unsaved.erase(record.name);
    else
        m_unsaved[record.name] = record;
    if (hasUnsaved() && !m_retryTimer->isActive())
        m_retryTimer->start();
}

// While the file still lacks them, the times in memory are the true ones.
void ConnectionSession::useUnsavedTimes()
{
    const auto it = m_unsaved.find(m_record.name);
    if (it == m_unsaved.end())
        return;
    takeWaitingValues(m_record, it->second);
}

} // namespace chronelle
