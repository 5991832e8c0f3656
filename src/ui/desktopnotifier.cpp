#include "ui/desktopnotifier.h"

#include "core/paths.h"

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
    askCapabilities();
}

void DesktopNotifier::askCapabilities()
{
    if (!m_bus.isConnected())
        return;
    const QDBusMessage call = QDBusMessage::createMethodCall(m_service, kPath, kInterface,
                                                             QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<QStringList> reply = *w;
        if (reply.isValid())
            m_markup = reply.value().contains(QStringLiteral("body-markup"));
        w->deleteLater();
    });
}

void DesktopNotifier::notify(const QString& title, const QString& text, bool critical)
{
    if (!m_bus.isConnected()) {
        emit notDelivered(QStringLiteral("no session bus"));
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_service, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("chronelle"));
    if (critical)
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(2)));
    call << QStringLiteral("Chronelle") << uint(0) << m_icon << title
         << (m_markup ? text.toHtmlEscaped() : text) << QStringList() << hints << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isValid())
            emit delivered(reply.value());
        else
            emit notDelivered(reply.error().message());
        w->deleteLater();
    });
}

} // namespace chronelle
