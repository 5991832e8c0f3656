#pragma once
// Follows the running connection against its plan, beside the tracker: the
// volume allowance (the line's counters read every few seconds, only while a
// volume allowance is set and the line is up), the warnings at percentages of
// either allowance, the forecast told once, the cut at the volume limit and the
// extensions of a period. The time allowance's own moments stay the tracker's:
// it asks here which percentage is due next.

#include "core/plan.h"
#include "core/services.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QTimer;

namespace chronelle
{

class ConnectionSession;

// The parameters of plans (group "parametres").
struct PlanSettings {
    QList<int> percentages; // "alertes"
    // Time warnings at percentages are told once "alertes" is set; the volume
    // allowance, new itself, always has them.
    bool timeAlerts = false;
    int unit = 1024; // "unites"
    bool damaged = false;
};
PlanSettings readPlanSettings(const SettingsStore& settings);

class PlanWatcher : public QObject
{
    Q_OBJECT
  public:
    // Tells the user; `offer`: the extension offered with it, if any.
    using Notify = std::function<void(const QString& summary, const QString& text, bool critical,
                                      std::optional<Allowance> offer)>;
    PlanWatcher(const Services& services, ConnectionSession& session, Notify notify,
                QObject* parent = nullptr);

    void applySettings(bool hangUpAtLimit);
    const PlanSettings& settings() const { return m_settings; }

    // The used time at which the next time percentage is due, if any.
    std::optional<qint64> nextTimeAlert() const;
    // The time percentages reached at `used` are told (the limit's own notice
    // stays the tracker's).
    void tellTimeAlerts(qint64 used);

    // "Prolonger de 15 minutes" / "Prolonger de 100 Mo": once per period.
    bool canExtend(Allowance allowance) const;
    void extend(Allowance allowance);

    // The timer of the volume's readings (running only while one is needed).
    QTimer* volumeTimer() const { return m_volumeTimer; }

  signals:
    // An extension was taken: the cut moves on.
    void extended(chronelle::Allowance allowance);

  private:
    void onConnected();
    void onStateChanged();
    void onLiveVolume(qint64 counted);
    void scheduleVolumeRead(int ms);
    void tellForecasts();

    Services m_services;
    ConnectionSession& m_session;
    Notify m_notify;
    PlanSettings m_settings;
    bool m_hangUpAtLimit = false;
    QTimer* m_volumeTimer = nullptr;
    // The last reading, for the pace of the line.
    qint64 m_lastCounted = -1;
    qint64 m_lastReadMs = 0;
    bool m_cutNoticeTold = false;
    bool m_settingsDamageTold = false; // once while the program runs
};

} // namespace chronelle
