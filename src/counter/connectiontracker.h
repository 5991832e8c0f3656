#pragma once
// The icon in the system tray beside the counter window, as the settings of the
// "Suivi" page ask: it tells the connection's status in its tooltip, shows and
// hides the counter window, and its menu runs the window's commands and offers
// the extensions the limit watcher allows. While the counter window is hidden
// the session does not tick. The policy (lines opened outside the program, the
// notifications, the hang-up at the allowance) is the limit watcher's.

#include "core/services.h"
#include "core/settings.h"

#include <QObject>

class QAction;
class QTimer;

namespace chronelle
{

class ConnectionSession;
class LimitWatcher;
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
    // menu runs the window's own commands. This one makes its own limit watcher.
    ConnectionTracker(const Services& services, ConnectionSession& session, frmChronelle* counter,
                      QObject* parent = nullptr);
    // With the limit watcher `limit`, which outlives the tracker.
    ConnectionTracker(const Services& services, ConnectionSession& session, LimitWatcher& limit,
                      frmChronelle* counter, QObject* parent = nullptr);
    ~ConnectionTracker() override;

    LimitWatcher* limit() const { return m_limit; }

    // Reads the settings again (at start and after the options dialog): the
    // limit watcher's, then the icon's.
    void applySettings();
    const TrackingSettings& settings() const;

    // The tray icon (null when the setting is off or the desktop has no tray).
    TrayIcon* tray() const { return m_tray; }
    // What the tray's tooltip tells now.
    TrayStatus trayStatus() const;

    // Shows or hides the counter window (a click on the tray icon).
    void toggleCounter();
    // The tray went away under the icon: a hidden counter window comes back,
    // since nothing else could bring it back.
    void onTrayGone();

    // The limit watcher's, for those that watched them here.
    QTimer* momentTimer() const;
    PlanWatcher* plan() const;
    qint64 armedMoment() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void init();
    // The icon as the settings ask (made or removed).
    void applyTraySettings();
    void addExtensionActions();
    void updateTray();

    Services m_services;
    ConnectionSession& m_session;
    LimitWatcher* m_limit = nullptr;
    frmChronelle* m_counter = nullptr;
    TrayIcon* m_tray = nullptr;
    TrayHostWatcher* m_trayWatcher = nullptr; // with the icon
    QAction* m_extendTime = nullptr;          // the tray menu's extensions
    QAction* m_extendVolume = nullptr;
};

} // namespace chronelle
