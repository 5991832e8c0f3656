#pragma once
// The dial-up service on NetworkManager, over D-Bus. The phonebook is the saved
// connection profiles of the dial-up types (mobile broadband, PPPoE, Bluetooth
// dial-up networking), a list that can be widened to any profile type.

#include "dialup/dialupservice.h"
#include "dialup/hiddenpassword.h"

#include <QDBusConnection>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace chronelle
{

// The profile types dialled by default.
QStringList defaultNetworkManagerTypes();
// The default types widened by a comma-separated list of NetworkManager type
// names ("gsm,802-3-ethernet"); "ethernet", "wifi" and "wireless" stand for
// their NetworkManager names.
QStringList networkManagerTypes(const QString& extra);

class NetworkManagerDialup : public DialupService
{
  public:
    using Settings = QMap<QString, QVariantMap>; // a{sa{sv}}

    struct Timeouts {
        int dialMs = 120000; // activation gives up after this
        int hangUpMs = 5000; // waiting for hung-up lines to leave the activated state
        int callMs = 5000;   // one D-Bus call
        int pollMs = 250;    // state checked meanwhile, in case a signal is missed
    };

    NetworkManagerDialup(QStringList types, QDBusConnection bus, Timeouts timeouts);
    explicit NetworkManagerDialup(QStringList types,
                                  QDBusConnection bus = QDBusConnection::systemBus());

    QString backendName() const override { return QStringLiteral("networkmanager"); }
    QStringList entries() override;
    bool entryDialParams(const QString& entry, QString* user, QString* password) override;
    void startDial(const QString& entry, const QString& user, const QString& password) override;
    void startHangUp() override;
    bool isConfigured() override;
    bool isConnected() override;
    bool hasEditor(const ShellService& shell) const override;
    bool openEditor(ShellService& shell) override;

    QStringList types() const { return m_types; }

    // NetworkManager answers on the bus (a quick check).
    static bool answers(const QDBusConnection& bus, int timeoutMs = 1000);

  private:
    bool dialNow(const QString& entry, const QString& user, const QString& password);
    void hangUpNow();
    struct Profile {
        QString path;
        Settings settings;
    };
    QList<Profile> listedProfiles();
    bool findProfile(const QString& entry, Profile* profile);
    QString activate(const QString& connectionPath, int timeoutMs);
    bool waitActivated(const QString& activePath, int timeoutMs);
    // The active connections of the listed types with their state.
    QMap<QString, uint> listedActiveConnections();
    QVariant property(const QString& path, const QString& interface, const QString& name,
                      bool* ok = nullptr);
    void deactivate(const QString& activePath);

    QStringList m_types;
    QDBusConnection m_bus;
    Timeouts m_timeouts;
    bool m_dialling = false;
    bool m_hangingUp = false;
};

} // namespace chronelle
