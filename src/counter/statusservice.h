#pragma once
// The status service on the session bus (fr.trevalde.Chronelle1, described by
// share/dbus/fr.trevalde.Chronelle1.xml, its adaptor generated from that file):
// the figures of the connection the counter window shows as properties, their
// changes told by PropertiesChanged when they happen, and the counter window's
// own commands for panels and scripts. It adds no timer: the used time is
// brought up to date whenever it is read.

#include "core/services.h"
#include "core/statusreport.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QVariantMap>

class QTimer;
class QWidget;

namespace chronelle
{

class ConnectionSession;
class CounterController;

inline const QString kStatusServiceName = QStringLiteral("fr.trevalde.Chronelle1");
inline const QString kStatusObjectPath = QStringLiteral("/fr/trevalde/Chronelle1");
inline const QString kStatusInterface = QStringLiteral("fr.trevalde.Chronelle1");

class StatusService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_PROPERTY(QString Connection READ connection)
    Q_PROPERTY(QString State READ state)
    Q_PROPERTY(qlonglong UsedSeconds READ usedSeconds)
    Q_PROPERTY(qlonglong AllowanceSeconds READ allowanceSeconds)
    Q_PROPERTY(qlonglong RemainingSeconds READ remainingSeconds)
    Q_PROPERTY(qlonglong WarningSeconds READ warningSeconds)
    Q_PROPERTY(qlonglong ConnectedSince READ connectedSince)
    Q_PROPERTY(qlonglong ReceivedBytes READ receivedBytes)
    Q_PROPERTY(qlonglong SentBytes READ sentBytes)
    Q_PROPERTY(QString PeriodEnd READ periodEnd)
    Q_PROPERTY(qlonglong DailyBudgetSeconds READ dailyBudgetSeconds)
    Q_PROPERTY(qlonglong VolumeAllowanceBytes READ volumeAllowanceBytes)
    Q_PROPERTY(qlonglong VolumeCountedBytes READ volumeCountedBytes)
    Q_PROPERTY(QString TimeForecast READ timeForecast)
    Q_PROPERTY(QString VolumeForecast READ volumeForecast)
    Q_PROPERTY(QString DataFolder READ dataFolder)
  public:
    // `controller` runs the commands (its questions included), `counter` is
    // the window shown on request; `dataFolder` is the folder whose lock this
    // copy holds.
    StatusService(const Services& services, CounterController* controller, QWidget* counter,
                  QString dataFolder, QObject* parent = nullptr);

    // Puts the object on `bus` and asks for the service's name without
    // waiting for the answer; false when the object could not be registered.
    bool publish(QDBusConnection bus);
    // The changes are told too when `timer` fires (the recovery ledger's
    // minute, the moment of the warning or of the allowance's end).
    void watchTimer(QTimer* timer);

    // The figures as they are now.
    StatusFigures figures() const;

    QString connection() const { return figures().connection; }
    QString state() const { return figures().state; }
    qlonglong usedSeconds() const { return figures().used; }
    qlonglong allowanceSeconds() const { return figures().allowance; }
    qlonglong remainingSeconds() const { return figures().remaining(); }
    qlonglong warningSeconds() const { return m_warning; }
    qlonglong connectedSince() const { return m_connectedSince; }
    qlonglong receivedBytes() const { return figures().received; }
    qlonglong sentBytes() const { return figures().sent; }
    QString periodEnd() const;
    qlonglong dailyBudgetSeconds() const { return figures().dailyBudget; }
    QString dataFolder() const { return m_dataFolder; }
    qlonglong volumeAllowanceBytes() const;
    qlonglong volumeCountedBytes() const;
    QString timeForecast() const;
    QString volumeForecast() const;

    // Why a command cannot run now ("" when it can), as its D-Bus error tells.
    struct Refusal {
        QString name; // the D-Bus error's name
        QString text; // for the user, French
        bool isEmpty() const { return name.isEmpty(); }
    };
    Refusal connectRefusal(const QString& name) const;
    Refusal disconnectRefusal() const;

  public slots:
    void Connect(const QString& name);
    void Disconnect();
    void ShowCounter();

  private:
    QVariantMap properties() const;
    void tellChanges();
    void refuse(const Refusal& refusal);
    Refusal commonRefusal() const;

    Services m_services;
    ConnectionSession& m_session;
    CounterController* m_controller = nullptr;
    QWidget* m_counter = nullptr;
    QString m_dataFolder;
    qint64 m_warning = 0;
    qint64 m_connectedSince = 0;
    QVariantMap m_told; // the values last told (or published)
    QDBusConnection m_bus{QString()};
    bool m_published = false;
};

} // namespace chronelle
