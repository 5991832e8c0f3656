#pragma once
// Desktop notifications through the desktop's notification service
// (org.freedesktop.Notifications on the session bus).

#include "core/notifier.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>

namespace chronelle
{

class DesktopNotifier : public QObject, public Notifier
{
    Q_OBJECT
  public:
    // The session bus and the desktop's notification service.
    explicit DesktopNotifier(QObject* parent = nullptr);
    // Another bus or service name (tests).
    DesktopNotifier(const QDBusConnection& bus, const QString& service, QObject* parent = nullptr);

    // Sends the notification and returns at once; the answer arrives later as
    // delivered() or notDelivered().
    void notify(const QString& title, const QString& text, bool critical = false) override;
    // The action goes with the notification; the service's ActionInvoked for
    // it runs `chosen` once.
    void notifyWithAction(const QString& title, const QString& text, bool critical,
                          const QString& action, std::function<void()> chosen) override;

    // The icon named in every notification: the installed theme's icon, else
    // the program's picture in its resource folder.
    QString iconName() const { return m_icon; }

  signals:
    void delivered(uint id);
    // No notification service, or it refused: the program goes on without.
    void notDelivered(const QString& reason);

  private slots:
    void onActionInvoked(uint id, const QString& key);
    void onClosed(uint id, uint reason);

  private:
    void send(const QString& title, const QString& text, bool critical, const QString& action,
              std::function<void()> chosen);

    QDBusConnection m_bus;
    QHash<uint, std::function<void()>> m_actions; // notifications shown with an action
    QString m_service;
    QString m_icon;
};

} // namespace chronelle
