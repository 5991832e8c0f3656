#pragma once
// Follows the connections beside the counter window, as the settings of the
// "Suivi" page ask: counts the lines opened outside the program, tells what
// happens in desktop notifications, hangs up when the allowance is reached,
// and keeps the icon in the system tray. Nothing here runs every second: a
// single-shot timer wakes the program at the next moment due, and while the
// counter window is hidden the session does not tick either.

#include "core/plan.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/tracking.h"

#include <QDateTime>
#include <QObject>
#include <QString>

class QAction;
class QTimer;

namespace chronelle
{

class ConnectionSession;
class PlanWatcher;
class TrayIcon;
class TrayHostWatcher;
class frmChronelle;
struct TrayStatus;

class ConnectionTracker : public QObject
{
    Q_OBJECT
  public:
    // `counter` is the counter window: the tray shows and hides it, and its
    // menu runs the window's own commands.
    ConnectionTracker(const Services& services, ConnectionSession& session, frmChronelle* counter,
                      QObject* parent = nullptr);
    ~ConnectionTracker() override;

    // Reads the settings again (at start and after the options dialog).
    void applySettings();
    const TrackingSettings& settings() const { return m_settings; }

    // The tray icon (null when the setting is off or the desktop has no tray).
    TrayIcon* tray() const { return m_tray; }
    // What the tray's tooltip tells now.
    TrayStatus trayStatus() const;

    // Shows or hides the counter window (a click on the tray icon).
    void toggleCounter();
    // The tray went away under the icon: a hidden counter window comes back,
    // since nothing else could bring it back.
    void onTrayGone();

    // The timer of the next moment due in the running connection, and that
    // moment in seconds of used time (-1 for none).
    QTimer* momentTimer() const { return m_moment; }
    // The plan beside the time: volume, percentages, forecast, extensions.
    PlanWatcher* plan() const { return m_plan; }
    qint64 armedMoment() const { return m_armed; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void onLineUp(const QString& entry);
    void onConnected(const QString& name, bool reset, bool takenOver);
    void onDropped(const QString& name, qint64 seconds);
    void onDialFailed(const QString& name, const QString& reason);
    void takeOverNext();
    void onStateChanged();
    void computeMoments();
    void armMoment();
    void momentDue();
    // `offer`: the extension offered with the notification (and in the tray's
    // menu meanwhile), while it can be taken.
    void notify(const QString& summary, const QString& text, bool critical = false,
                std::optional<Allowance> offer = std::nullopt);
    void addExtensionActions();
    void updateTray();

    Services m_services;
    ConnectionSession& m_session;
    frmChronelle* m_counter = nullptr;
    TrackingSettings m_settings;
    TrayIcon* m_tray = nullptr;
    TrayHostWatcher* m_trayWatcher = nullptr; // with the icon
    QTimer* m_moment = nullptr;               // single shot, at the next moment due
    PlanWatcher* m_plan = nullptr;
    QAction* m_extendTime = nullptr; // the tray menu's extensions
    QAction* m_extendVolume = nullptr;
    LimitMoments m_moments;
    // The used time up to which the moments of this connection were handled:
    // each is told once.
    qint64 m_handled = -1;
    qint64 m_armed = -1;
    // The moment the running connection reaches its allowance, worked out once
    // at the connection (invalid: unlimited or reached already).
    QDateTime m_limitAt;
};

} // namespace chronelle
