/*
 * Sends notifications as asynchronous Notify calls on a D-Bus connection and reports each answer
 * as delivered() or notDelivered(). A callback given with an action is stored under the id the
 * service returns. ActionInvoked with the key "prolonger" runs it, and NotificationClosed drops
 * it. No call waits for the service.
 */
#include "ui/desktopnotifier.h"

#include "core/paths.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QIcon>
#include <QUrl>
#include <QVariantMap>

namespace chronelle
{

namespace
{

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

QString notificationIcon()
{
    // Uses the theme name first, then the absolute file URL of the shipped PNG, and otherwise an
    // empty string.
    if (QIcon::hasThemeIcon(QStringLiteral("chronelle")))
        return QStringLiteral("chronelle");
    const QString png = ResourceFolder() + QStringLiteral("chronelle.png");
    if (QFileInfo::exists(png))
        return QUrl::fromLocalFile(QFileInfo(png).absoluteFilePath()).toString();
    return QString();
}

} // namespace

DesktopNotifier::DesktopNotifier(QObject* parent)
    : DesktopNotifier(QDBusConnection::sessionBus(), kInterface, parent)
{
}

DesktopNotifier::DesktopNotifier(const QDBusConnection& bus, const QString& service,
                                 QObject* parent)
    : QObject(parent), m_bus(bus), m_service(service), m_icon(notificationIcon())
{
    if (m_bus.isConnected()) {
        // Signals are matched by path and interface from any sender, because they come from the
        // service's unique bus name rather than the name that was called. Without a bus, nothing
        // is subscribed and send() reports failure at once.
        m_bus.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                      SLOT(onActionInvoked(uint, QString)));
        m_bus.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                      SLOT(onClosed(uint, uint)));
    }
}

void DesktopNotifier::notify(const QString& title, const QString& text, bool critical)
{
    send(title, text, critical, QString(), {});
}

void DesktopNotifier::notifyWithAction(const QString& title, const QString& text, bool critical,
                                       const QString& action, std::function<void()> chosen)
{
    send(title, text, critical, action, std::move(chosen));
}

void DesktopNotifier::onActionInvoked(uint id, const QString& key)
{
    const auto it = m_actions.find(id);
    if (it == m_actions.end() || key != QLatin1String("prolonger"))
        return;
    // The callback is copied and erased before it runs, so it runs only once, even if it sends
    // another notification that changes m_actions.
    const std::function<void()> chosen = it.value();
    m_actions.erase(it);
    if (chosen)
        chosen();
}

void DesktopNotifier::onClosed(uint id, uint)
{
    // The closing reason is ignored; once a notification is closed, its callback can no longer be
    // chosen.
    m_actions.remove(id);
}

void DesktopNotifier::send(const QString& title, const QString& text, bool critical,
                           const QString& action, std::function<void()> chosen)
{
    if (!m_bus.isConnected()) {
        // untranslated: a reason for the log
        emit notDelivered(QStringLiteral("no session bus"));
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_service, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("chronelle"));
    if (critical)
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(2)));
    // Always escaped: a daemon may read the body as markup whatever it said of
    // itself, or before it has said anything, and an escaped text reads the same
    // on every daemon.
    const QStringList actions =
        action.isEmpty() ? QStringList() : QStringList{QStringLiteral("prolonger"), action};
    // The summaries come in French (core/tracking.h, core/plan.h); the texts
    // come already in the interface's language.
    const QString summary =
        QCoreApplication::translate("chronelle::Notifications", title.toUtf8().constData());
    // Notify's arguments, in order: application name, 0 to open a new notification rather than
    // replace one, icon, summary, escaped body, actions as key and label pairs, hints, and -1 for
    // the service's own timeout.
    call << QStringLiteral("Chronelle") << uint(0) << m_icon << summary << text.toHtmlEscaped()
         << actions << hints << qint32(-1);
    // The watcher belongs to this object and deletes itself after the answer; the callback is
    // stored only once the reply gives its id.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, chosen = std::move(chosen)](QDBusPendingCallWatcher* w) {
                const QDBusPendingReply<uint> reply = *w;
                if (reply.isValid() && chosen)
                    m_actions.insert(reply.value(), chosen);
                if (reply.isValid())
                    emit delivered(reply.value());
                else
                    emit notDelivered(reply.error().message());
                w->deleteLater();
            });
}

} // namespace chronelle
