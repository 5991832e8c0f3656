/*
 * Turns a TrayStatus into the tray's tooltip text and ring picture, and drives one menu through
 * whichever tray the desktop offers. The constructor wires the menu's actions to signals and
 * creates a QSystemTrayIcon. The first setShown that shows the icon asks the session bus whether a
 * StatusNotifier host is registered, and useHost then uses either that QSystemTrayIcon or a new
 * StatusNotifierItem sharing the same menu. setStatus passes the tooltip, the attention flag and
 * the picture to the QSystemTrayIcon and, once it exists, to the item.
 */
#include "ui/trayicon.h"

#include "ui/appearance.h"
#include "ui/statusnotifieritem.h"

#include <QAction>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

#include <algorithm>
#include <cmath>

namespace chronelle
{

// The first line is always the program's name, then one of three shapes: no connection, connected
// with a start time, or the general used/remaining/budget form.
QString trayTooltip(const TrayStatus& status)
{
    QStringList lines{QStringLiteral("Chronelle")};
    if (status.connection.isEmpty()) {
        lines << QCoreApplication::translate("chronelle::TrayIcon",
                                             "Aucune connexion sélectionnée");
        return lines.join(QLatin1Char('\n'));
    }
    // Connected with an empty `since` falls through to the general form, headed "Connecté à".
    if (status.connected && !status.since.isEmpty()) {
        // Read at any moment, never out of date: no update every second.
        lines << QCoreApplication::translate("chronelle::TrayIcon", "Connecté à %1 depuis %2")
                     .arg(status.connection, status.since);
        // A limit moment comes first; with none, an unlimited line shows its remaining time, and
        // any other line has reached its allowance already.
        if (!status.limitAt.isEmpty())
            lines << QCoreApplication::translate("chronelle::TrayIcon", "Temps total atteint %1")
                         .arg(status.limitAt);
        else if (status.unlimited)
            lines << QCoreApplication::translate("chronelle::TrayIcon", "Temps restant: %1")
                         .arg(status.remaining);
        else
            lines << QCoreApplication::translate("chronelle::TrayIcon", "Temps total atteint");
        return lines.join(QLatin1Char('\n'));
    }
    lines << (status.connected
                  ? QCoreApplication::translate("chronelle::TrayIcon", "Connecté à %1")
                  : QCoreApplication::translate("chronelle::TrayIcon", "Connexion: %1"))
                 .arg(status.connection);
    lines
        << QCoreApplication::translate("chronelle::TrayIcon", "Temps utilisé: %1").arg(status.used);
    lines << QCoreApplication::translate("chronelle::TrayIcon", "Temps restant: %1")
                 .arg(status.remaining);
    if (!status.budget.isEmpty())
        lines << status.budget;
    return lines.join(QLatin1Char('\n'));
}

QImage trayImage(const QIcon& base, const TrayStatus& status, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ring is an eighth of the size, at least 2: at 16 px it is 2 and the program's icon
    // shrinks to 10 px at offset 3; at 48 px it is 6, with a 34 px icon at offset 7.
    const qreal ring = std::max<qreal>(2, size / 8.0);
    if (!status.usedFraction) {
        painter.drawPixmap(0, 0, base.pixmap(size, size));
    } else {
        const int inner = int(size - 2 * ring - 2);
        const int offset = (size - inner) / 2;
        painter.drawPixmap(offset, offset, base.pixmap(inner, inner));
        // Inset by half the pen width so the stroke stays inside the image.
        const QRectF circle(ring / 2, ring / 2, size - ring, size - ring);
        painter.setPen(QPen(QColor(64, 64, 64), ring));
        painter.drawEllipse(circle);
        const QColor colour = status.exceeded  ? QColor(255, 0, 0)
                              : status.warning ? QColor(255, 165, 0)
                                               : QColor(0, 200, 0);
        // Beyond the allowance the arc is a full circle, whatever the fraction says.
        const double fraction = status.exceeded ? 1.0 : std::clamp(*status.usedFraction, 0.0, 1.0);
        // Qt measures arcs in sixteenths of a degree and a negative span runs clockwise, so 0.25
        // gives -1440, a quarter turn. The flat cap ends the arc exactly at the fraction.
        painter.setPen(QPen(colour, ring, Qt::SolidLine, Qt::FlatCap));
        // Clockwise from the top, as a clock's hand goes.
        painter.drawArc(circle, 90 * 16, -int(std::lround(fraction * 360 * 16)));
    }
    if (status.connected) {
        // The dot is a third of the size, in the bottom-right corner: about 5.4 px at 16 px.
        const qreal dot = size * 0.34;
        painter.setPen(QPen(Qt::white, std::max<qreal>(1, size / 32.0)));
        painter.setBrush(QColor(0, 200, 0));
        painter.drawEllipse(QRectF(size - dot - 0.5, size - dot - 0.5, dot, dot));
    }
    return image;
}

TrayIcon::TrayIcon(QObject* parent) : QObject(parent)
{
    // The menu has no parent: the destructor deletes it.
    menu = new QMenu;
    menu->setObjectName(QStringLiteral("mnuZoneNotification"));
    actCompteur = menu->addAction(tr("&Masquer le compteur"));
    actCompteur->setObjectName(QStringLiteral("mnuZoneCompteur"));
    menu->addSeparator();
    actConnexion = menu->addAction(tr("&Connexion"));
    actConnexion->setObjectName(QStringLiteral("mnuZoneConnexion"));
    menu->addSeparator();
    actOptions = menu->addAction(tr("&Options..."));
    actOptions->setObjectName(QStringLiteral("mnuZoneOptions"));
    actJournal = menu->addAction(tr("&Journal des connexions..."));
    actJournal->setObjectName(QStringLiteral("mnuZoneJournal"));
    actStatistiques = menu->addAction(tr("&Statistiques..."));
    actStatistiques->setObjectName(QStringLiteral("mnuZoneStatistiques"));
    menu->addSeparator();
    actQuitter = menu->addAction(tr("&Quitter"));
    actQuitter->setObjectName(QStringLiteral("mnuZoneQuitter"));

    // One action does both jobs; m_connected, set by setStatus, picks which signal it sends.
    connect(actConnexion, &QAction::triggered, this, [this] {
        if (m_connected)
            emit disconnectRequested();
        else
            emit connectRequested();
    });
    connect(actCompteur, &QAction::triggered, this, &TrayIcon::toggleWindowRequested);
    connect(actOptions, &QAction::triggered, this, &TrayIcon::optionsRequested);
    connect(actJournal, &QAction::triggered, this, &TrayIcon::journalRequested);
    connect(actStatistiques, &QAction::triggered, this, &TrayIcon::statisticsRequested);
    connect(actQuitter, &QAction::triggered, this, &TrayIcon::quitRequested);
    connect(menu, &QMenu::aboutToShow, this, &TrayIcon::menuAboutToShow);

    icon = new QSystemTrayIcon(programIcon(), this);
    icon->setObjectName(QStringLiteral("ZoneNotification"));
    icon->setContextMenu(menu);
    // An empty status gives the name and "Aucune connexion sélectionnée".
    icon->setToolTip(trayTooltip({}));
    connect(icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
        // Only a plain click toggles the window; the context click opens the menu.
        if (why == QSystemTrayIcon::Trigger)
            emit toggleWindowRequested();
    });
}

TrayIcon::~TrayIcon()
{
    // The item, which uses the menu, goes first and the menu last.
    delete m_item;
    delete icon;
    delete menu; // a context menu is not owned by its tray icon
}

bool TrayIcon::available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::setShown(bool shown)
{
    // Without a system tray nothing is ever shown, whatever is asked.
    m_wanted = shown && available();
    switch (m_host) {
    case Host::Unknown:
        // Hiding before the tray is known sends no query.
        if (m_wanted)
            askHost();
        break;
    // useHost reads m_wanted when the answer comes, so the latest call wins.
    case Host::Asking: // shown once the answer comes
        break;
    case Host::XEmbed:
        icon->setVisible(m_wanted);
        break;
    case Host::StatusNotifier:
        m_item->setShown(m_wanted);
        break;
    }
}

bool TrayIcon::isShown() const
{
    return m_wanted;
}

// Qt's own test for a StatusNotifier tray: a watcher with a host registered.
void TrayIcon::askHost()
{
    // Set before the call goes out, so further setShown calls wait instead of asking again.
    m_host = Host::Asking;
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusMessage call = QDBusMessage::createMethodCall(
        watcher, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    // Properties.Get takes the interface name, which is the same as the service name here, and the
    // property name.
    call << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
    auto* pending =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                // Deleted later, since this runs inside the watcher's own signal.
                call->deleteLater();
                const QDBusPendingReply<QDBusVariant> reply = *call;
                // An error, such as no watcher on the bus, counts as an XEmbed tray, as does a
                // false answer.
                useHost(!reply.isError() && reply.value().variant().toBool());
            });
}

void TrayIcon::useHost(bool statusNotifier)
{
    if (!statusNotifier) {
        m_host = Host::XEmbed;
        icon->setVisible(m_wanted);
        return;
    }
    m_host = Host::StatusNotifier;
    // askHost runs only from Host::Unknown and this file never sets that state again, so at most
    // one item is created.
    m_item = new StatusNotifierItem(menu, this);
    // The item starts with the picture and tooltip already set on the QSystemTrayIcon by earlier
    // setStatus calls.
    m_item->setIcon(icon->icon());
    m_item->setToolTip(icon->toolTip());
    m_item->setNeedsAttention(m_attention);
    connect(m_item, &StatusNotifierItem::activated, this, &TrayIcon::toggleWindowRequested);
    m_item->setShown(m_wanted);
}

void TrayIcon::setStatus(const TrayStatus& status)
{
    m_connected = status.connected;
    actConnexion->setText(status.connected ? tr("&Déconnexion") : tr("&Connexion"));
    actConnexion->setEnabled(!status.connection.isEmpty());
    const QString text = plainTooltip(trayTooltip(status));
    // The QSystemTrayIcon is kept up to date even on a StatusNotifier tray: tooltip() reads it.
    if (icon->toolTip() != text)
        icon->setToolTip(text);
    // Panels that show only the icons asking for attention show it in the warning range.
    m_attention = status.warning;
    if (m_item) {
        m_item->setToolTip(text);
        m_item->setNeedsAttention(m_attention);
    }
    // The ring moves by whole percents: a new picture at most every 1 % of
    // the allowance, never every second.
    const QString key =
        QStringLiteral("%1/%2/%3/%4")
            .arg(status.usedFraction ? int(std::floor(*status.usedFraction * 100)) : -1)
            .arg(int(status.warning))
            .arg(int(status.exceeded))
            .arg(int(status.connected));
    // For example, 43.7 % used, no warning, not exceeded, connected gives "43/0/0/1"; with no
    // fraction the first field is -1.
    if (key != m_iconKey) {
        m_iconKey = key;
        QIcon drawn;
        // Six sizes, so each tray can take the one nearest its own.
        for (int size : {16, 22, 24, 32, 48, 64})
            drawn.addPixmap(QPixmap::fromImage(trayImage(programIcon(), status, size)));
        icon->setIcon(drawn);
        if (m_item)
            m_item->setIcon(drawn);
    }
}

void TrayIcon::setCounterShown(bool shown)
{
    // The text names what choosing the entry will do, the opposite of the counter's current state.
    actCompteur->setText(shown ? tr("&Masquer le compteur") : tr("&Afficher le compteur"));
}

QString TrayIcon::tooltip() const
{
    return icon->toolTip();
}

} // namespace chronelle
