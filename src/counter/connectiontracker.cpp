#include "counter/connectiontracker.h"

#include "core/dailybudget.h"
#include "core/duration.h"
#include "core/notifier.h"
#include "session/connectionsession.h"
#include "counter/frmchronelle.h"
#include "session/planwatcher.h"
#include "core/dialupservice.h"
#include "ui/trayhostwatcher.h"
#include "ui/trayicon.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace chronelle
{

ConnectionTracker::ConnectionTracker(const Services& services, ConnectionSession& session,
                                     frmChronelle* counter, QObject* parent)
    : QObject(parent), m_services(services), m_session(session), m_counter(counter)
{
    m_moment = new QTimer(this);
    m_moment->setObjectName(QStringLiteral("TimerSuivi"));
    m_moment->setSingleShot(true);
    m_moment->setTimerType(Qt::PreciseTimer);
    connect(m_moment, &QTimer::timeout, this, &ConnectionTracker::momentDue);
    m_plan = new PlanWatcher(
        m_services, m_session,
        [this](const QString& summary, const QString& text, bool critical,
               std::optional<Allowance> offer) { notify(summary, text, critical, offer); },
        this);
    // An extension moves the cut: the moments are worked out again.
    connect(m_plan, &PlanWatcher::extended, this, [this] {
        if (m_session.isConnected()) {
            computeMoments();
            armMoment();
        }
        updateTray();
    });

    if (DialupService* dialup = m_services.dialup)
        connect(dialup, &DialupService::lineUp, this, &ConnectionTracker::onLineUp);
    connect(&m_session, &ConnectionSession::dialSucceeded, this,
            [this](const QString& name, bool reset) { onConnected(name, reset, false); });
    connect(&m_session, &ConnectionSession::lineTakenOver, this,
            [this](const QString& name, bool reset) { onConnected(name, reset, true); });
    connect(&m_session, &ConnectionSession::lineDropped, this, &ConnectionTracker::onDropped);
    connect(&m_session, &ConnectionSession::dialFailed, this, &ConnectionTracker::onDialFailed);
    // The slept time is told once; the moments it went past are due now.
    connect(&m_session, &ConnectionSession::sleptThrough, this,
            [this](const QString&, qint64 slept) {
                notify(kSleptThroughSummary, sleptThroughNotice(slept));
                momentDue();
            });
    // A listed line left up when the counted one ended is counted in its turn,
    // once the session has finished telling about the last connection.
    connect(&m_session, &ConnectionSession::connectionFinished, this,
            &ConnectionTracker::takeOverNext, Qt::QueuedConnection);
    connect(&m_session, &ConnectionSession::stateChanged, this, &ConnectionTracker::onStateChanged);
    connect(&m_session, &ConnectionSession::recordChanged, this, &ConnectionTracker::updateTray);
    // The recovery ledger wakes the program once a minute anyway.
    connect(m_session.ledgerTimer(), &QTimer::timeout, this, &ConnectionTracker::updateTray);
    if (m_counter)
        m_counter->installEventFilter(this);
    applySettings();
}

ConnectionTracker::~ConnectionTracker() = default;

void ConnectionTracker::applySettings()
{
    m_settings = readTrackingSettings(*m_services.settings);
    m_plan->applySettings(m_settings.hangUpAtLimit);
    const bool wantTray = m_settings.trayIcon && TrayIcon::available();
    if (wantTray && !m_tray) {
        m_tray = new TrayIcon(this);
        addExtensionActions();
        m_trayWatcher = new TrayHostWatcher(this);
        connect(m_trayWatcher, &TrayHostWatcher::trayGone, this, &ConnectionTracker::onTrayGone);
        connect(m_tray, &TrayIcon::toggleWindowRequested, this, &ConnectionTracker::toggleCounter);
        if (m_counter) {
            // The counter window's own commands, questions included.
            const auto button = [this] { m_counter->Bouton_Click(0); };
            connect(m_tray, &TrayIcon::connectRequested, m_counter, button);
            connect(m_tray, &TrayIcon::disconnectRequested, m_counter, button);
            connect(m_tray, &TrayIcon::optionsRequested, m_counter,
                    [this] { m_counter->mnuDeOptions_Click(0); });
            connect(m_tray, &TrayIcon::journalRequested, m_counter,
                    [this] { m_counter->mnuDeOptions_Click(2); });
            connect(m_tray, &TrayIcon::statisticsRequested, m_counter,
                    [this] { m_counter->openStatistics(); });
            connect(m_tray, &TrayIcon::quitRequested, m_counter, [this] { m_counter->close(); });
        }
        connect(m_tray, &TrayIcon::menuAboutToShow, this, [this] {
            if (m_session.isConnected())
                m_session.tick(); // the times as they are now
            updateTray();
        });
        updateTray();
        if (m_counter)
            m_tray->setCounterShown(m_counter->isVisible());
        m_tray->setShown(true);
    } else if (!wantTray && m_tray) {
        delete m_tray;
        m_tray = nullptr;
        m_extendTime = m_extendVolume = nullptr; // the menu's, gone with it
        delete m_trayWatcher;
        m_trayWatcher = nullptr;
        onTrayGone();
    }
    if (m_session.isConnected()) {
        computeMoments();
        armMoment();
    }
}

void ConnectionTracker::toggleCounter()
{
    if (!m_counter)
        return;
    if (m_counter->isVisible()) {
        m_counter->hide();
    } else {
        m_counter->show();
        m_counter->raise();
        m_counter->activateWindow();
    }
}

void ConnectionTracker::onTrayGone()
{
    if (m_counter && m_counter->isHidden()) {
        m_counter->show();
        m_counter->raise();
    }
}

bool ConnectionTracker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_counter && m_tray) {
        // With the icon, closing the window (its title bar's button) puts it
        // away in the tray; leaving stays in the icon's menu and on Escape.
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            m_counter->hide();
            return true;
        }
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            m_tray->setCounterShown(event->type() == QEvent::Show);
    }
    // Hidden from the tray (not minimised): nothing to repaint, no tick.
    if (watched == m_counter && !event->spontaneous() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        m_session.setTicking(event->type() == QEvent::Show);
    return QObject::eventFilter(watched, event);
}

void ConnectionTracker::onLineUp(const QString& entry)
{
    if (!m_settings.automaticCounting || entry.isEmpty())
        return;
    // Before the counter window has listed the connections, the start-up
    // checks take the line over themselves.
    if (!m_services.dialup->isReady() || (m_counter && m_counter->cboFAI->count() == 0))
        return;
    if (!m_services.dialup->entries().contains(entry))
        return;
    switch (m_session.state()) {
    case ConnectionSession::LineState::Idle:
        m_session.takeOver(entry);
        break;
    case ConnectionSession::LineState::Connected:
        if (entry != m_session.lineName())
            notify(kSecondLineSummary, secondLineNotice(entry, m_session.lineName()));
        break;
    default: // the program's own dial or hang-up: it follows that line itself
        break;
    }
}

void ConnectionTracker::onConnected(const QString& name, bool reset, bool takenOver)
{
    if (takenOver)
        notify(kTakenOverSummary, takenOverNotice(name));
    if (reset)
        notify(kResetSummary, monthlyResetNotice(name, m_session.record().nextReset));
    m_handled = -1; // moments already passed are due at once
    const ConnectionRecord& record = m_session.record();
    m_limitAt = QDateTime();
    if (!record.unlimited() && record.used < record.total)
        m_limitAt = m_services.clock->now().addMSecs(m_session.msUntilUsed(record.total));
    computeMoments();
    armMoment();
    updateTray();
}

void ConnectionTracker::takeOverNext()
{
    if (m_session.state() != ConnectionSession::LineState::Idle)
        return;
    const QString up = m_session.lineToTakeOver();
    if (!up.isEmpty())
        m_session.takeOver(up);
}

void ConnectionTracker::onDialFailed(const QString& name, const QString& reason)
{
    // The counter window's message stays as it always was; the reason the
    // service gave goes to the desktop and to the standard error.
    const QString text = dialFailedNotice(name, reason);
    std::fprintf(stderr, "Chronelle: %s\n", text.toLocal8Bit().constData());
    notify(kDialFailedSummary, text);
}

void ConnectionTracker::onDropped(const QString& name, qint64 seconds)
{
    notify(kDroppedSummary, droppedNotice(name, seconds));
}

void ConnectionTracker::onStateChanged()
{
    if (!m_session.isConnected()) {
        m_moment->stop();
        m_armed = -1;
    }
    updateTray();
}

void ConnectionTracker::computeMoments()
{
    const ConnectionRecord& record = m_session.record();
    m_moments = limitMoments(record.unlimited() ? 0 : record.total, m_session.WarningSeconds(),
                             m_settings.hangUpAtLimit);
    // An extension taken in the period moves the cut, not the allowance.
    if (m_moments.hangUp && record.timeLimit() != record.total) {
        m_moments.hangUp = record.timeLimit();
        m_moments.hangUpNotice = std::max<qint64>(0, record.timeLimit() - 60);
    }
    m_moments.percent = m_plan->nextTimeAlert();
}

void ConnectionTracker::armMoment()
{
    m_moment->stop();
    m_armed = -1;
    if (!m_session.isConnected())
        return;
    const std::optional<qint64> next = nextMoment(m_moments, m_handled);
    if (!next)
        return;
    m_armed = *next;
    const qint64 wait = std::clamp<qint64>(m_session.msUntilUsed(*next), 0, 24 * 3600 * 1000);
    m_moment->start(int(wait));
}

void ConnectionTracker::momentDue()
{
    if (!m_session.isConnected())
        return;
    m_session.tick(); // counts the seconds so far, sees a line gone
    if (!m_session.isConnected())
        return;
    const ConnectionRecord& record = m_session.record();
    const qint64 used = record.used;
    const QString name = m_session.lineName();
    const auto due = [this, used](const std::optional<qint64>& moment) {
        return moment && *moment > m_handled && *moment <= used;
    };
    const bool reached = due(m_moments.reached);
    const bool cut = due(m_moments.hangUp);
    const bool warned = due(m_moments.warning) && used < record.total;
    const bool soon = due(m_moments.hangUpNotice) && !cut && used < record.timeLimit();
    const bool percent = due(m_moments.percent);
    m_handled = std::max(m_handled, used);
    if (percent || reached)
        m_plan->tellTimeAlerts(used);
    if (warned)
        notify(kWarningSummary, warningNotice(name, record.total - used));
    if (soon)
        notify(kHangUpSoonSummary, hangUpSoonNotice(name, record.timeLimit() - used), true,
               Allowance::Time);
    if (cut) {
        notify(kDroppedSummary, hungUpNotice(name), true);
        m_session.finish(); // the record and the journal, then the hang-up
        return;
    }
    if (reached)
        notify(used > record.total ? kExceededSummary : kLimitSummary,
               limitReachedNotice(name, used > record.total));
    if (percent)
        computeMoments(); // the next percentage
    armMoment();
    updateTray();
}

void ConnectionTracker::notify(const QString& summary, const QString& text, bool critical,
                               std::optional<Allowance> offer)
{
    if (!m_settings.notifications || !m_services.notifier)
        return;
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

// "Prolonger de 15 minutes" and "Prolonger de 100 Mo" in the tray's menu, shown
// while the running connection may take them.
void ConnectionTracker::addExtensionActions()
{
    QAction* before = m_tray->actOptions;
    m_extendTime = new QAction(extensionLabel(Allowance::Time), m_tray->menu);
    m_extendTime->setObjectName(QStringLiteral("actProlongerTemps"));
    m_extendVolume = new QAction(extensionLabel(Allowance::Volume), m_tray->menu);
    m_extendVolume->setObjectName(QStringLiteral("actProlongerVolume"));
    m_tray->menu->insertActions(before, {m_extendTime, m_extendVolume});
    connect(m_extendTime, &QAction::triggered, m_plan, [this] { m_plan->extend(Allowance::Time); });
    connect(m_extendVolume, &QAction::triggered, m_plan,
            [this] { m_plan->extend(Allowance::Volume); });
}

TrayStatus ConnectionTracker::trayStatus() const
{
    const ConnectionRecord& record = m_session.record();
    TrayStatus status;
    status.connection = m_session.isConnected() ? m_session.lineName() : m_session.selectedName();
    status.connected = m_session.isConnected();
    status.used = FormatDuration(record.used);
    status.remaining = record.unlimited() ? kUnlimited : durationCaption(record.remaining, false);
    status.budget = dailyBudgetLine(record, m_services.clock->now().date());
    // The plan's lines (the other allowance, the forecasts) follow the budget's.
    const QStringList plan = planLines(record, m_session.liveCountedVolume(),
                                       m_services.clock->now().date(), m_plan->settings().unit);
    if (!plan.isEmpty())
        status.budget = (QStringList{status.budget} + plan).join(QLatin1Char('\n')).trimmed();
    if (!status.connection.isEmpty() && !record.unlimited()) {
        status.usedFraction = double(record.used) / double(record.total);
        status.exceeded = record.exceeded();
        const qint64 left = record.total - record.used;
        status.warning = m_session.isConnected() && left >= 0 && left <= m_session.WarningSeconds();
    }
    status.unlimited = record.unlimited();
    if (status.connected) {
        status.since = m_session.startTime().toString(QStringLiteral("HH:mm:ss"));
        if (m_limitAt.isValid()) {
            const QDateTime at = m_limitAt.addMSecs(500); // to the nearest second
            status.limitAt = at.date() == m_services.clock->now().date()
                                 ? at.toString(QStringLiteral("'à' HH:mm:ss"))
                                 : at.toString(QStringLiteral("'le' dd/MM/yyyy 'à' HH:mm:ss"));
        }
    }
    return status;
}

void ConnectionTracker::updateTray()
{
    if (!m_tray)
        return;
    m_tray->setStatus(trayStatus());
    m_tray->actOptions->setEnabled(m_session.state() == ConnectionSession::LineState::Idle);
    if (m_extendTime) {
        const bool hangUp = m_session.isConnected() && m_settings.hangUpAtLimit;
        m_extendTime->setVisible(hangUp && m_plan->canExtend(Allowance::Time));
        m_extendVolume->setVisible(hangUp && m_plan->canExtend(Allowance::Volume));
    }
}

} // namespace chronelle
