#pragma once
// Tells when the desktop's system tray goes away under the program's icon:
// the StatusNotifier host leaving the session bus, or the XEmbed tray window
// gone with no other tray to take it. Nothing is polled: the bus and the X
// server tell.

#include <QObject>

class QDBusServiceWatcher;

namespace chronelle
{

class TrayHostWatcher : public QObject
{
    Q_OBJECT
  public:
    explicit TrayHostWatcher(QObject* parent = nullptr);

  signals:
    // The icon has nowhere to show any more.
    void trayGone();

  private slots:
    // Connected by name: the X11 platform's signal is not in a public header.
    void onTrayWindowChanged();

  private:
    QDBusServiceWatcher* m_statusNotifier = nullptr;
};

} // namespace chronelle
