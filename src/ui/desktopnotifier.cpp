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
    // Always escaped: a daemon may read the body as markup whatever it said of
    // itself, or before it has said anything, and an escaped text reads the same
    // on every daemon.
    call << QStringLiteral("Chronelle") << uint(0) << m_icon << title << text.toHtmlEscaped()
         << QStringList() << hints << qint32(-1);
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
