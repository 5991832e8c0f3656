/*
 * Keeps a tray icon in step with the connection session and the limit watcher. It makes or removes
 * the icon as the tracking settings ask, fills its tooltip from the session's record and the plan,
 * and routes the icon's menu to the counter window's controller. The watcher's settingsApplied
 * rebuilds the icon, while its statusChanged, the session's recordChanged and the ledger timer's
 * tick refresh the tooltip and the extension items. The tracker also filters the counter window's
 * events: closing the window hides it into the tray, and a program's show or hide starts or stops
 * the session's ticking.
 */
#include "counter/connectiontracker.h"

#include "core/dailybudget.h"
#include "core/duration.h"
#include "core/plan.h"
#include "counter/frmchronelle.h"
#include "session/connectionsession.h"
#include "session/limitwatcher.h"
#include "session/planwatcher.h"
#include "ui/trayhostwatcher.h"
#include "ui/trayicon.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QTimer>

namespace chronelle
{

// Makes its own LimitWatcher, passing the tracker as its last argument; init then wires it exactly
// as for a borrowed one.
ConnectionTracker::ConnectionTracker(const Services& services, ConnectionSession& session,
                                     frmChronelle* counter, QObject* parent)
    : QObject(parent), m_services(services), m_session(session),
      m_limit(new LimitWatcher(services, session, this)), m_counter(counter)
{
    init();
}

// Borrows the caller's watcher; the tracker keeps only its address.
ConnectionTracker::ConnectionTracker(const Services& services, ConnectionSession& session,
                                     LimitWatcher& limit, frmChronelle* counter, QObject* parent)
    : QObject(parent), m_services(services), m_session(session), m_limit(&limit), m_counter(counter)
{
    init();
}

ConnectionTracker::~ConnectionTracker() = default;

// The signals are connected before applyTraySettings, so an icon made there is refreshed by every
// later status change.
void ConnectionTracker::init()
{
    connect(m_limit, &LimitWatcher::settingsApplied, this, &ConnectionTracker::applyTraySettings);
    connect(m_limit, &LimitWatcher::statusChanged, this, &ConnectionTracker::updateTray);
    connect(&m_session, &ConnectionSession::recordChanged, this, &ConnectionTracker::updateTray);
    // The recovery ledger wakes the program once a minute anyway.
    connect(m_session.ledgerTimer(), &QTimer::timeout, this, &ConnectionTracker::updateTray);
    if (m_counter) {
        // The tracker sees the counter window's Close, Show and Hide events through eventFilter.
        m_counter->installEventFilter(this);
        // Before the counter has listed the connections, its start-up takes a
        // line that is up over itself.
        CounterController& controller = m_counter->controller();
        const auto listed = [this, &controller] {
            m_limit->setConnectionsListed(!controller.entries().isEmpty());
        };
        // The watcher is the context object, so this connection ends when the watcher is destroyed
        // rather than the tracker.
        connect(&controller, &CounterController::listChanged, m_limit, listed);
        // Run once now, so the watcher's flag holds the list's present state without waiting for
        // the next listChanged.
        listed();
    }
    // Makes the icon now if the settings ask for it; later calls come through settingsApplied.
    applyTraySettings();
}

void ConnectionTracker::applySettings()
{
    m_limit->applySettings(); // the icon follows (settingsApplied)
}

const TrackingSettings& ConnectionTracker::settings() const
{
    return m_limit->settings();
}

QTimer* ConnectionTracker::momentTimer() const
{
    return m_limit->momentTimer();
}

PlanWatcher* ConnectionTracker::plan() const
{
    return m_limit->plan();
}

qint64 ConnectionTracker::armedMoment() const
{
    return m_limit->armedMoment();
}

void ConnectionTracker::applyTraySettings()
{
    // On a desktop where TrayIcon::available() is false, the setting is ignored and no icon is
    // made.
    const bool wantTray = m_limit->settings().trayIcon && TrayIcon::available();
    // Made once: another settingsApplied while the icon exists and is still wanted changes
    // nothing.
    if (wantTray && !m_tray) {
        m_tray = new TrayIcon(this);
        // The extension actions are made before the first updateTray, which sets whether they are
        // visible.
        addExtensionActions();
        // The host watcher lives exactly as long as the icon.
        m_trayWatcher = new TrayHostWatcher(this);
        connect(m_trayWatcher, &TrayHostWatcher::trayGone, this, &ConnectionTracker::onTrayGone);
        connect(m_tray, &TrayIcon::toggleWindowRequested, this, &ConnectionTracker::toggleCounter);
        if (m_counter) {
            // The counter's own commands, questions included.
            CounterController* controller = &m_counter->controller();
            connect(m_tray, &TrayIcon::connectRequested, controller,
                    &CounterController::connectOrDisconnect);
            connect(m_tray, &TrayIcon::disconnectRequested, controller,
                    &CounterController::connectOrDisconnect);
            connect(m_tray, &TrayIcon::optionsRequested, controller,
                    &CounterController::showOptions);
            connect(m_tray, &TrayIcon::journalRequested, controller,
                    &CounterController::showJournal);
            connect(m_tray, &TrayIcon::statisticsRequested, controller,
                    &CounterController::showStatistics);
            connect(m_tray, &TrayIcon::quitRequested, controller, &CounterController::requestQuit);
        }
        connect(m_tray, &TrayIcon::menuAboutToShow, this, [this] {
            // Ticks a connected session just before the menu opens, so the times shown are
            // current.
            if (m_session.isConnected())
                m_session.tick(); // the times as they are now
            updateTray();
        });
        updateTray();
        // The icon's shown state starts from the window's visibility; eventFilter keeps the two in
        // step after that.
        if (m_counter)
            m_tray->setCounterShown(m_counter->isVisible());
        m_tray->setShown(true);
    } else if (!wantTray && m_tray) {
        delete m_tray;
        m_tray = nullptr;
        m_extendTime = m_extendVolume = nullptr; // the menu's, gone with it
        delete m_trayWatcher;
        m_trayWatcher = nullptr;
        // Called directly because, with the icon gone, a counter window hidden into the tray would
        // have nothing left to show it.
        onTrayGone();
    }
}

void ConnectionTracker::toggleCounter()
{
    if (!m_counter)
        return;
    if (m_counter->isVisible()) {
        m_counter->hide();
    } else {
        // raise and activateWindow bring the window to the front with focus after a tray click.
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
    // Only a spontaneous Close, one from the window system, is turned into a hide; a Close the
    // program sends itself goes on to the window's closeEvent.
    if (watched == m_counter && m_tray) {
        // With the icon, closing the window (its title bar's button) puts it
        // away in the tray; leaving stays in the icon's menu and on Escape.
        if (event->type() == QEvent::Close && event->spontaneous()) {
            // ignore keeps the window open, and returning true keeps the event from the window's
            // closeEvent, which would ask to quit.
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
    // Every other event goes on to the watched object unchanged.
    return QObject::eventFilter(watched, event);
}

// "Prolonger de 15 minutes" and "Prolonger de 100 Mo" in the tray's menu, shown
// while the running connection may take them.
void ConnectionTracker::addExtensionActions()
{
    // The two extension items go just above the Options action in the icon's menu.
    QAction* before = m_tray->actOptions;
    m_extendTime = new QAction(extensionLabel(Allowance::Time), m_tray->menu);
    m_extendTime->setObjectName(QStringLiteral("actProlongerTemps"));
    m_extendVolume = new QAction(extensionLabel(Allowance::Volume), m_tray->menu);
    m_extendVolume->setObjectName(QStringLiteral("actProlongerVolume"));
    m_tray->menu->insertActions(before, {m_extendTime, m_extendVolume});
    // The watcher is the context, so these lambdas stop running if the watcher is destroyed first.
    connect(m_extendTime, &QAction::triggered, m_limit,
            [this] { m_limit->extend(Allowance::Time); });
    connect(m_extendVolume, &QAction::triggered, m_limit,
            [this] { m_limit->extend(Allowance::Volume); });
}

TrayStatus ConnectionTracker::trayStatus() const
{
    // Rebuilt from the session's record on each call; nothing is cached between calls.
    const ConnectionRecord& record = m_session.record();
    TrayStatus status;
    // Connected, the tooltip names the line that is up; idle, it names the connection chosen in
    // the list.
    status.connection = m_session.isConnected() ? m_session.lineName() : m_session.selectedName();
    status.connected = m_session.isConnected();
    status.used = FormatDuration(record.used);
    status.remaining =
        record.unlimited() ? unlimitedCaption() : durationCaption(record.remaining, false);
    status.budget = dailyBudgetLine(record, m_services.clock->now().date());
    // The plan's lines (the other allowance, the forecasts) follow the budget's.
    const QStringList plan =
        planLines(record, m_session.liveCountedVolume(), m_services.clock->now().date(),
                  m_limit->plan()->settings().unit);
    if (!plan.isEmpty())
        status.budget = (QStringList{status.budget} + plan).join(QLatin1Char('\n')).trimmed();
    // The gauge and warning are set only for a named connection with a limited allowance;
    // otherwise they keep TrayStatus's defaults.
    if (!status.connection.isEmpty() && !record.unlimited()) {
        // Can exceed 1 once the allowance is passed: 5400 used of 3600 gives 1.5.
        status.usedFraction = double(record.used) / double(record.total);
        status.exceeded = record.exceeded();
        const qint64 left = record.total - record.used;
        // Warns only while connected and with between 0 and WarningSeconds left; a passed
        // allowance (left < 0) shows through exceeded instead.
        status.warning = m_session.isConnected() && left >= 0 && left <= m_session.WarningSeconds();
    }
    status.unlimited = record.unlimited();
    if (status.connected) {
        status.since = m_session.startTime().toString(QStringLiteral("HH:mm:ss"));
        const QDateTime limitAt = m_limit->limitAt();
        if (limitAt.isValid()) {
            // toString drops the milliseconds, so adding half a second first rounds: 12:00:00.600
            // becomes 12:00:01.
            const QDateTime at = limitAt.addMSecs(500); // to the nearest second
            // A limit falling today shows its time only; a limit on a later day shows its date as
            // well.
            status.limitAt = at.date() == m_services.clock->now().date()
                                 ? at.toString(tr("'à' HH:mm:ss"))
                                 : at.toString(tr("'le' dd/MM/yyyy 'à' HH:mm:ss"));
        }
    }
    return status;
}

void ConnectionTracker::updateTray()
{
    if (!m_tray)
        return;
    m_tray->setStatus(trayStatus());
    // Options is offered only while the line is idle, as on the counter window.
    m_tray->actOptions->setEnabled(m_session.state() == ConnectionSession::LineState::Idle);
    // Both extension actions are made and cleared together, so testing one covers both.
    if (m_extendTime) {
        m_extendTime->setVisible(m_limit->extensionOffered(Allowance::Time));
        m_extendVolume->setVisible(m_limit->extensionOffered(Allowance::Volume));
    }
}

} // namespace chronelle
