#pragma once
// The program's icon on a StatusNotifier tray (KDE, xfce4-panel, Waybar, the
// GNOME extensions), served by the program itself: the item
// (org.kde.StatusNotifierItem) with its picture, tooltip and status, and its
// menu (com.canonical.dbusmenu) taken from a QMenu. Qt's own item offers no
// way to set the status, which panels that show only the icons asking for
// attention read. An XEmbed tray keeps QSystemTrayIcon.

#include <QDBusConnection>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

class QDBusServiceWatcher;
class QIcon;
class QMenu;

namespace chronelle
{

class StatusNotifierItem : public QObject
{
    Q_OBJECT
  public:
    // The item shows `menu` (not owned) as its menu.
    StatusNotifierItem(QMenu* menu, QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    // The name asked on the bus and registered with the tray's watcher.
    QString serviceName() const { return m_serviceName; }

    // Registers the item on the bus and with the tray's watcher, or takes it away.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }

    void setIcon(const QIcon& icon);
    void setToolTip(const QString& text);
    // "NeedsAttention" when true, "Active" otherwise.
    void setNeedsAttention(bool attention);
    QString status() const;

    // What the D-Bus side reads.
    QList<QImage> pixmaps() const { return m_pixmaps; }
    QString toolTip() const { return m_toolTip; }
    QMenu* menu() const { return m_menu; }

  signals:
    // The icon clicked (Activate).
    void activated();
    // What the adaptors relay on the bus.
    void newIcon();
    void newToolTip();
    void newStatus(const QString& status);

  private:
    void registerWithWatcher();

    QDBusConnection m_bus;
    QMenu* m_menu;
    QString m_serviceName;
    QDBusServiceWatcher* m_watcher = nullptr;
    QList<QImage> m_pixmaps;
    QString m_toolTip;
    bool m_attention = false;
    bool m_shown = false;
};

} // namespace chronelle
