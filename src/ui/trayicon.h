#pragma once
// The program's icon in the desktop's system tray: a tooltip with the state of
// the selected connection, a click that shows or hides the counter window, and
// a menu. It only shows what it is given and tells what the user asks for.

#include <QImage>
#include <QObject>
#include <QString>

#include <optional>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace chronelle
{

class StatusNotifierItem;

// What the tooltip tells.
struct TrayStatus {
    QString connection; // the selected connection, "" for none
    bool connected = false;
    QString used;      // "hhh:mm:ss"
    QString remaining; // as the counter window shows it ("[ Illimité ]" included)
    QString budget;    // the daily budget line, "" for none
    // The icon's ring: the fraction of the allowance used (none when
    // unlimited or no connection is selected), the warning range, beyond the
    // allowance.
    std::optional<double> usedFraction;
    bool warning = false;
    bool exceeded = false;
    // While connected, what cannot go stale between two updates: the time the
    // line was counted from ("14:03:05") and the moment the allowance is reached
    // ("à 15:12:40", "le 14/05/2026 à 01:02:03"); "" when unlimited or reached already.
    QString since;
    QString limitAt;
    bool unlimited = false;
};

QString trayTooltip(const TrayStatus& status);

// The program's icon as the tray shows it for `status`: a ring around it with
// the fraction used, green as the counter's time left, orange in the warning
// range, red beyond the allowance; a green dot while a line is up.
QImage trayImage(const QIcon& base, const TrayStatus& status, int size);

class TrayIcon : public QObject
{
    Q_OBJECT
  public:
    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    // The desktop has a system tray to show the icon in.
    static bool available();
    // Shows or hides the icon; showing does nothing without a system tray.
    // On a StatusNotifier tray the program serves the icon itself (its status
    // turns to "NeedsAttention" in the warning range); on an XEmbed tray
    // QSystemTrayIcon shows it. Which one is learnt from the bus once, without
    // waiting for it.
    void setShown(bool shown);
    bool isShown() const;
    // The icon served on the bus, null before the tray is known or on an XEmbed tray.
    StatusNotifierItem* item() const { return m_item; }

    // The tooltip and the menu's Connexion or Déconnexion.
    void setStatus(const TrayStatus& status);
    // The menu's first entry: "Afficher le compteur" or "Masquer le compteur".
    void setCounterShown(bool shown);
    QString tooltip() const;

    QSystemTrayIcon* icon = nullptr;
    QMenu* menu = nullptr;
    QAction* actCompteur = nullptr; // shows or hides the counter (trays that open the
                                    // menu on a click need it)
    QAction* actConnexion = nullptr;
    QAction* actOptions = nullptr;
    QAction* actJournal = nullptr;
    QAction* actStatistiques = nullptr;
    QAction* actQuitter = nullptr;

  signals:
    void toggleWindowRequested();
    void connectRequested();
    void disconnectRequested();
    void optionsRequested();
    void journalRequested();
    void statisticsRequested();
    void quitRequested();
    // The menu is about to open: a chance to bring the status up to date.
    void menuAboutToShow();

  private:
    enum class Host { Unknown, Asking, XEmbed, StatusNotifier };
    void askHost();
    void useHost(bool statusNotifier);

    bool m_connected = false;
    bool m_wanted = false;    // shown, as asked
    bool m_attention = false; // in the warning range
    Host m_host = Host::Unknown;
    StatusNotifierItem* m_item = nullptr;
    QString m_iconKey; // what the icon shows now: drawn again only when it changes
};

} // namespace chronelle
