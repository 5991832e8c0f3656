#include "ui/trayhostwatcher.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QSystemTrayIcon>

namespace chronelle
{

TrayHostWatcher::TrayHostWatcher(QObject* parent) : QObject(parent)
{
    // The StatusNotifier tray (KDE, xfce4-panel, the GNOME extensions): an
    // icon registered there goes with the watcher's owner.
    m_statusNotifier = new QDBusServiceWatcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                                               QDBusConnection::sessionBus(),
                                               QDBusServiceWatcher::WatchForUnregistration, this);
    connect(m_statusNotifier, &QDBusServiceWatcher::serviceUnregistered, this,
            &TrayHostWatcher::trayGone);
    // The XEmbed tray (trayer, stalonetray, older panels): the X11 platform
    // tells when the tray's window changes, on its native interface.
    if (auto* native = reinterpret_cast<QObject*>(QGuiApplication::platformNativeInterface());
        native && QGuiApplication::platformName() == QLatin1String("xcb"))
        connect(native, SIGNAL(systemTrayWindowChanged(QScreen*)), this,
                SLOT(onTrayWindowChanged()));
}

void TrayHostWatcher::onTrayWindowChanged()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        emit trayGone();
}

} // namespace chronelle
