#include "ui/trayicon.h"

#include "ui/appearance.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

namespace chronelle
{

QString trayTooltip(const TrayStatus& status)
{
    QStringList lines{QStringLiteral("Chronelle")};
    if (status.connection.isEmpty()) {
        lines << QStringLiteral("Aucune connexion sélectionnée");
        return lines.join(QLatin1Char('\n'));
    }
    if (status.connected && !status.since.isEmpty()) {
        // Read at any moment, never out of date: no update every second.
        lines << QStringLiteral("Connecté à ") + status.connection + QStringLiteral(" depuis ") +
                     status.since;
        if (!status.limitAt.isEmpty())
            lines << QStringLiteral("Temps total atteint ") + status.limitAt;
        else if (status.unlimited)
            lines << QStringLiteral("Temps restant: ") + status.remaining;
        else
            lines << QStringLiteral("Temps total atteint");
        return lines.join(QLatin1Char('\n'));
    }
    lines << (status.connected ? QStringLiteral("Connecté à ") : QStringLiteral("Connexion: ")) +
                 status.connection;
    lines << QStringLiteral("Temps utilisé: ") + status.used;
    lines << QStringLiteral("Temps restant: ") + status.remaining;
    if (!status.budget.isEmpty())
        lines << status.budget;
    return lines.join(QLatin1Char('\n'));
}

TrayIcon::TrayIcon(QObject* parent) : QObject(parent)
{
    menu = new QMenu;
    menu->setObjectName(QStringLiteral("mnuZoneNotification"));
    actCompteur = menu->addAction(QStringLiteral("&Masquer le compteur"));
    actCompteur->setObjectName(QStringLiteral("mnuZoneCompteur"));
    menu->addSeparator();
    actConnexion = menu->addAction(QStringLiteral("&Connexion"));
    actConnexion->setObjectName(QStringLiteral("mnuZoneConnexion"));
    menu->addSeparator();
    actOptions = menu->addAction(QStringLiteral("&Options..."));
    actOptions->setObjectName(QStringLiteral("mnuZoneOptions"));
    actJournal = menu->addAction(QStringLiteral("&Journal des connexions..."));
    actJournal->setObjectName(QStringLiteral("mnuZoneJournal"));
    actStatistiques = menu->addAction(QStringLiteral("&Statistiques..."));
    actStatistiques->setObjectName(QStringLiteral("mnuZoneStatistiques"));
    menu->addSeparator();
    actQuitter = menu->addAction(QStringLiteral("&Quitter"));
    actQuitter->setObjectName(QStringLiteral("mnuZoneQuitter"));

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
    icon->setToolTip(trayTooltip({}));
    connect(icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
        if (why == QSystemTrayIcon::Trigger)
            emit toggleWindowRequested();
    });
}

TrayIcon::~TrayIcon()
{
    delete icon;
    delete menu; // a context menu is not owned by its tray icon
}

bool TrayIcon::available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::setShown(bool shown)
{
    icon->setVisible(shown && available());
}

bool TrayIcon::isShown() const
{
    return icon->isVisible();
}

void TrayIcon::setStatus(const TrayStatus& status)
{
    m_connected = status.connected;
    actConnexion->setText(status.connected ? QStringLiteral("&Déconnexion")
                                           : QStringLiteral("&Connexion"));
    actConnexion->setEnabled(!status.connection.isEmpty());
    const QString text = trayTooltip(status);
    if (icon->toolTip() != text)
        icon->setToolTip(text);
}

void TrayIcon::setCounterShown(bool shown)
{
    actCompteur->setText(shown ? QStringLiteral("&Masquer le compteur")
                               : QStringLiteral("&Afficher le compteur"));
}

QString TrayIcon::tooltip() const
{
    return icon->toolTip();
}

} // namespace chronelle
