#pragma once
// Follows the running connection against its allowance, as the settings of the
// "Suivi" page ask: counts the listed lines opened outside the program, tells
// what happens through the notifier, warns before the allowance and hangs up
// when it is reached. Nothing here runs every second: a single-shot timer wakes
// the program at the next moment due. What it finds is shown elsewhere (the
// tray icon): statusChanged() tells when to look again.

#include "core/plan.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/tracking.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

class QTimer;

namespace chronelle
{

class ConnectionSession;
class PlanWatcher;

class LimitWatcher : public QObject
{
    Q_OBJECT
  public:
    LimitWatcher(const Services& services, ConnectionSession& session, QObject* parent = nullptr);
    ~LimitWatcher() override;

    // Reads the settings again (at start and whenever they change);
    // settingsApplied() follows.
    void applySettings();
    const TrackingSettings& settings() const { return m_settings; }

    // Whether the connections have been listed at start. Until they are, a
    // line that comes up is left to the start-up checks, which take it over
    // themselves. Listed unless told otherwise.
    bool connectionsListed() const { return m_connectionsListed; }

    // The timer of the next moment due in the running connection, and that
    // moment in seconds of used time (-1 for none).
    QTimer* momentTimer() const { return m_moment; }
    qint64 armedMoment() const { return m_armed; }
    // The plan beside the time: volume, percentages, forecast, extensions.
    PlanWatcher* plan() const { return m_plan; }

    // The moment the running connection reaches its allowance, worked out once
    // at the connection (invalid: unlimited, reached already or no line up).
    QDateTime limitAt() const;
    // "Prolonger de 15 minutes" or "Prolonger de 100 Mo" may be offered now:
    // a line is up, hung up at its allowance, and the period has not taken
    // that extension yet.
    bool extensionOffered(Allowance allowance) const;

  public slots:
    void setConnectionsListed(bool listed) { m_connectionsListed = listed; }
    // Takes an extension (the cut moves on); nothing when the period cannot
    // take it.
    void extend(chronelle::Allowance allowance);

  signals:
    void settingsApplied();
    // What is shown of the connection may have changed: the moment of the
    // allowance, the extensions offered, the state of the line.
    void statusChanged();

  private:
    void onLineUp(const QString& entry);
    void onConnected(const QString& name, bool reset, bool takenOver);
    void onDropped(const QString& name, qint64 seconds);
    void onDialFailed(const QString& name, const QString& reason);
    void takeOverNext();
    void onStateChanged();
    void computeMoments();
    void armMoment();
    void momentDue();
    // `offer`: the extension offered with the notification, while it can be
    // taken.
    void notify(const QString& summary, const QString& text, bool critical = false,
                std::optional<Allowance> offer = std::nullopt);

    Services m_services;
    ConnectionSession& m_session;
    TrackingSettings m_settings;
    bool m_connectionsListed = true;
    QTimer* m_moment = nullptr; // single shot, at the next moment due
    PlanWatcher* m_plan = nullptr;
    LimitMoments m_moments;
    // The used time up to which the moments of this connection were handled:
    // each is told once.
    qint64 m_handled = -1;
    qint64 m_armed = -1;
    // See limitAt().
    QDateTime m_limitAt;
};

} // namespace chronelle
