/*
 * Follows the running connection's used time against its allowance with one single-shot timer
 * armed for the next moment due, not a tick every second. The session's signals drive it: a dial
 * or a takeover works out the limit and the moments and arms the timer, and momentDue() counts the
 * time so far, tells each moment it passed once, hangs up at the cut and arms the next moment. The
 * PlanWatcher it owns handles volume, percentages and extensions, sends its notices through
 * notify(), and an extension from it makes the moments be worked out again. Lines opened outside
 * the program arrive through the dial-up service's lineUp signal and are taken over or only told.
 */
#include "session/limitwatcher.h"

#include "core/dialupservice.h"
#include "core/notifier.h"
#include "session/connectionsession.h"
#include "session/planwatcher.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace chronelle
{

LimitWatcher::LimitWatcher(const Services& services, ConnectionSession& session, QObject* parent)
    : QObject(parent), m_services(services), m_session(session)
{
    // Parented to this object. A precise timer, so the moment fires close to the second of used
    // time it was armed for.
    m_moment = new QTimer(this);
    m_moment->setObjectName(QStringLiteral("TimerSuivi"));
    m_moment->setSingleShot(true);
    m_moment->setTimerType(Qt::PreciseTimer);
    connect(m_moment, &QTimer::timeout, this, &LimitWatcher::momentDue);
    // The plan's notices go through notify(), so they follow the same notification setting and
    // extension offer as the time notices.
    m_plan = new PlanWatcher(
        m_services, m_session,
        [this](const QString& summary, const QString& text, bool critical,
               std::optional<Allowance> offer) { notify(summary, text, critical, offer); },
        this);
    // An extension moves the cut: the moments are worked out again.
    connect(m_plan, &PlanWatcher::extended, this, [this] {
        // With no line up there are no moments to arm; only the status is told again.
        if (m_session.isConnected()) {
            computeMoments();
            armMoment();
        }
        emit statusChanged();
    });

    // Without a dial-up service, lines opened outside the program are not followed.
    if (DialupService* dialup = m_services.dialup)
        connect(dialup, &DialupService::lineUp, this, &LimitWatcher::onLineUp);
    connect(&m_session, &ConnectionSession::dialSucceeded, this,
            [this](const QString& name, bool reset) { onConnected(name, reset, false); });
    connect(&m_session, &ConnectionSession::lineTakenOver, this,
            [this](const QString& name, bool reset) { onConnected(name, reset, true); });
    connect(&m_session, &ConnectionSession::lineDropped, this, &LimitWatcher::onDropped);
    connect(&m_session, &ConnectionSession::dialFailed, this, &LimitWatcher::onDialFailed);
    // The slept time is told once; the moments it went past are due now.
    connect(&m_session, &ConnectionSession::sleptThrough, this,
            [this](const QString&, qint64 slept) {
                notify(kSleptThroughSummary, sleptThroughNotice(slept));
                // Every moment between the last one handled and the used time now is told in this
                // one call.
                momentDue();
            });
    // A listed line left up when the counted one ended is counted in its turn,
    // once the session has finished telling about the last connection.
    connect(&m_session, &ConnectionSession::connectionFinished, this, &LimitWatcher::takeOverNext,
            Qt::QueuedConnection);
    connect(&m_session, &ConnectionSession::stateChanged, this, &LimitWatcher::onStateChanged);
    // This must come after m_plan is created, because applySettings() hands the hang-up setting on
    // to it.
    applySettings();
}

LimitWatcher::~LimitWatcher() = default;

void LimitWatcher::applySettings()
{
    m_settings = readTrackingSettings(*m_services.settings);
    m_plan->applySettings(m_settings.hangUpAtLimit);
    // A change made during a connection takes effect at once: turning off the hang-up at the limit
    // drops the cut moment from the armed ones.
    if (m_session.isConnected()) {
        computeMoments();
        armMoment();
    }
    emit settingsApplied();
}

QDateTime LimitWatcher::limitAt() const
{
    // m_limitAt keeps the value from the last connection, so it is hidden while no line is up.
    return m_session.isConnected() ? m_limitAt : QDateTime();
}

bool LimitWatcher::extensionOffered(Allowance allowance) const
{
    return m_session.isConnected() && m_settings.hangUpAtLimit && m_plan->canExtend(allowance);
}

void LimitWatcher::extend(Allowance allowance)
{
    m_plan->extend(allowance);
}

void LimitWatcher::onLineUp(const QString& entry)
{
    if (!m_settings.automaticCounting || entry.isEmpty())
        return;
    // Before the connections are listed, the start-up checks take the line
    // over themselves.
    if (!m_services.dialup->isReady() || !m_connectionsListed)
        return;
    // Only lines listed in the phonebook are counted.
    if (!m_services.dialup->entries().contains(entry))
        return;
    switch (m_session.state()) {
    case ConnectionSession::LineState::Idle:
        m_session.takeOver(entry);
        break;
    case ConnectionSession::LineState::Connected:
        // A second line under another name is told but not counted; the same name again is
        // ignored.
        if (entry != m_session.lineName())
            notify(kSecondLineSummary, secondLineNotice(entry, m_session.lineName()));
        break;
    default: // the program's own dial or hang-up: it follows that line itself
        break;
    }
}

void LimitWatcher::onConnected(const QString& name, bool reset, bool takenOver)
{
    if (takenOver)
        notify(kTakenOverSummary, takenOverNotice(name));
    if (reset)
        notify(kResetSummary, monthlyResetNotice(name, m_session.record().nextReset));
    m_handled = -1; // moments already passed are due at once
    const ConnectionRecord& record = m_session.record();
    m_limitAt = QDateTime();
    // There is no limit moment for an unlimited or already used-up allowance. With a total of 3600
    // s and 3000 s used, the moment is now plus the session's time until 3600 s are used.
    if (!record.unlimited() && record.used < record.total)
        m_limitAt = m_services.clock->now().addMSecs(m_session.msUntilUsed(record.total));
    computeMoments();
    armMoment();
    emit statusChanged();
}

void LimitWatcher::takeOverNext()
{
    // A dial or hang-up that started before this queued call runs keeps the line; the takeover
    // waits for the next end.
    if (m_session.state() != ConnectionSession::LineState::Idle)
        return;
    const QString up = m_session.lineToTakeOver();
    if (!up.isEmpty())
        m_session.takeOver(up);
}

void LimitWatcher::onDialFailed(const QString& name, const QString& reason)
{
    // The counter window's message stays as it always was; the reason the
    // service gave goes to the desktop and to the standard error.
    const QString text = dialFailedNotice(name, reason);
    std::fprintf(stderr, "Chronelle: %s\n", text.toLocal8Bit().constData());
    notify(kDialFailedSummary, text);
}

void LimitWatcher::onDropped(const QString& name, qint64 seconds)
{
    notify(kDroppedSummary, droppedNotice(name, seconds));
}

void LimitWatcher::onStateChanged()
{
    // armedMoment() reports none while no line is up.
    if (!m_session.isConnected()) {
        m_moment->stop();
        m_armed = -1;
    }
    emit statusChanged();
}

void LimitWatcher::computeMoments()
{
    const ConnectionRecord& record = m_session.record();
    // An unlimited record passes 0 as its total.
    m_moments = limitMoments(record.unlimited() ? 0 : record.total, m_session.WarningSeconds(),
                             m_settings.hangUpAtLimit);
    // An extension taken in the period moves the cut, not the allowance.
    if (m_moments.hangUp && record.timeLimit() != record.total) {
        m_moments.hangUp = record.timeLimit();
        m_moments.hangUpNotice = std::max<qint64>(0, record.timeLimit() - 60);
    }
    m_moments.percent = m_plan->nextTimeAlert();
}

void LimitWatcher::armMoment()
{
    m_moment->stop();
    m_armed = -1;
    if (!m_session.isConnected())
        return;
    const std::optional<qint64> next = nextMoment(m_moments, m_handled);
    if (!next)
        return;
    m_armed = *next;
    // A moment already passed gives 0 and fires at once. The upper bound keeps the wait within
    // QTimer's int; a longer wait fires early, finds nothing due and arms itself again.
    const qint64 wait = std::clamp<qint64>(m_session.msUntilUsed(*next), 0, 24 * 3600 * 1000);
    m_moment->start(int(wait));
}

void LimitWatcher::momentDue()
{
    if (!m_session.isConnected())
        return;
    m_session.tick(); // counts the seconds so far, sees a line gone
    // tick() may have found the line gone, so the check is repeated.
    if (!m_session.isConnected())
        return;
    const ConnectionRecord& record = m_session.record();
    const qint64 used = record.used;
    const QString name = m_session.lineName();
    // A moment is due when it lies after the last handled used time and at or before the used time
    // now.
    const auto due = [this, used](const std::optional<qint64>& moment) {
        return moment && *moment > m_handled && *moment <= used;
    };
    const bool reached = due(m_moments.reached);
    const bool cut = due(m_moments.hangUp);
    // The warning is dropped once the total is passed. The cut notice is dropped when the cut
    // itself is due.
    const bool warned = due(m_moments.warning) && used < record.total;
    const bool soon = due(m_moments.hangUpNotice) && !cut && used < record.timeLimit();
    const bool percent = due(m_moments.percent);
    // m_handled never goes back, so no moment is told twice.
    m_handled = std::max(m_handled, used);
    if (percent || reached)
        m_plan->tellTimeAlerts(used);
    if (warned)
        notify(kWarningSummary, warningNotice(name, record.total - used));
    if (soon)
        notify(kHangUpSoonSummary, hangUpSoonNotice(name, record.timeLimit() - used), true,
               Allowance::Time);
    // The cut stops here: the limit notice and the rearming are skipped, and the end of the line
    // stops the timer through onStateChanged().
    if (cut) {
        notify(kDroppedSummary, hungUpNotice(name), true);
        m_session.finish(); // the record and the journal, then the hang-up
        return;
    }
    // Going beyond the total picks the notice that it was exceeded rather than reached.
    if (reached)
        notify(used > record.total ? kExceededSummary : kLimitSummary,
               limitReachedNotice(name, used > record.total));
    if (percent)
        computeMoments(); // the next percentage
    armMoment();
    emit statusChanged();
}

void LimitWatcher::notify(const QString& summary, const QString& text, bool critical,
                          std::optional<Allowance> offer)
{
    // With notifications off or no notifier, nothing is shown, and no extension is offered either.
    if (!m_settings.notifications || !m_services.notifier)
        return;
    // The QPointer makes a click that comes after the plan is destroyed do nothing.
    if (offer && m_plan->canExtend(*offer)) {
        QPointer<PlanWatcher> plan = m_plan;
        m_services.notifier->notifyWithAction(summary, text, critical, extensionLabel(*offer),
                                              [plan, allowance = *offer] {
                                                  if (plan)
                                                      plan->extend(allowance);
                                              });
        return;
    }
    m_services.notifier->notify(summary, text, critical);
}

} // namespace chronelle
