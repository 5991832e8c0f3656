/*
 * Reads the alert and unit settings and follows the plan beside the used time: percentage alerts,
 * the volume allowance and its cut, exhaustion forecasts and one extension of each kind. Notices
 * go through the Notify callback from the owner. What has been told or taken is written back with
 * keepPlanState(), so each alert is kept in the record's told lists. A single-shot timer asks the
 * session for the live volume, and each answer in onLiveVolume() checks the alerts and the cut and
 * schedules the next read. The time alerts are driven from outside through nextTimeAlert() and
 * tellTimeAlerts().
 */
#include "session/planwatcher.h"

#include "session/connectionsession.h"

#include <QTimer>

namespace chronelle
{

PlanSettings readPlanSettings(const SettingsStore& settings)
{
    PlanSettings out;
    bool damagedAlerts = false, damagedUnits = false;
    const QString alerts = settings.read(kAlertesSetting);
    out.percentages = readAlertPercentages(alerts, &damagedAlerts);
    // Time alerts are on whenever the alert setting is not blank.
    out.timeAlerts = !alerts.trimmed().isEmpty();
    out.unit = readUnits(settings.read(kUnitesSetting), &damagedUnits);
    out.damaged = damagedAlerts || damagedUnits;
    return out;
}

PlanWatcher::PlanWatcher(const Services& services, ConnectionSession& session, Notify notify,
                         QObject* parent)
    : QObject(parent), m_services(services), m_session(session), m_notify(std::move(notify))
{
    m_volumeTimer = new QTimer(this);
    m_volumeTimer->setObjectName(QStringLiteral("TimerVolume"));
    m_volumeTimer->setSingleShot(true);
    // The timer calls the session directly; the answer comes back through liveVolume into
    // onLiveVolume().
    connect(m_volumeTimer, &QTimer::timeout, &m_session, &ConnectionSession::readLiveVolume);
    connect(&m_session, &ConnectionSession::liveVolume, this, &PlanWatcher::onLiveVolume);
    connect(&m_session, &ConnectionSession::dialSucceeded, this, &PlanWatcher::onConnected);
    connect(&m_session, &ConnectionSession::lineTakenOver, this, &PlanWatcher::onConnected);
    connect(&m_session, &ConnectionSession::stateChanged, this, &PlanWatcher::onStateChanged);
    connect(&m_session, &ConnectionSession::damagedValues, this,
            [this](const QString& name, const QStringList& keys) {
                for (const QString& key : keys)
                    m_notify(tr("Valeur illisible"), damagedValueMessage(name, key), false,
                             std::nullopt);
            });
}

void PlanWatcher::applySettings(bool hangUpAtLimit)
{
    m_settings = readPlanSettings(*m_services.settings);
    m_hangUpAtLimit = hangUpAtLimit;
    // The damaged settings are told once in this object's life, not on every re-read.
    if (m_settings.damaged && !m_settingsDamageTold) {
        m_settingsDamageTold = true;
        m_notify(tr("Valeur illisible"),
                 tr("Le réglage « alertes » ou « unites » est illisible : la valeur "
                    "par défaut est utilisée."),
                 false, std::nullopt);
    }
}

void PlanWatcher::onConnected()
{
    // This clears the pace base, so the first read of a connection gives a pace of 0.
    m_lastCounted = -1;
    m_cutNoticeTold = false;
    const ConnectionRecord& record = m_session.record();
    const QDate today = m_services.clock->now().date();
    if (record.period.kind == PeriodKind::Single &&
        planPeriod(record.period, record.resetText(), today).packOver)
        m_notify(kPercentAlertSummary, packOverDialMessage(m_session.lineName()), false,
                 std::nullopt);
    tellForecasts();
    // The first volume read waits the usual interval.
    if (record.volumeLimited())
        scheduleVolumeRead(kVolumeReadMs);
}

void PlanWatcher::onStateChanged()
{
    if (!m_session.isConnected())
        m_volumeTimer->stop();
}

void PlanWatcher::scheduleVolumeRead(int ms)
{
    // The guard stops a read from being scheduled after the line went down or for a record with no
    // volume limit.
    if (m_session.isConnected() && m_session.record().volumeLimited())
        m_volumeTimer->start(ms);
}

std::optional<qint64> PlanWatcher::nextTimeAlert() const
{
    const ConnectionRecord& record = m_session.record();
    if (!m_settings.timeAlerts || record.unlimited())
        return std::nullopt;
    QList<int> below;
    for (int p : m_settings.percentages) {
        // 100 and above are left out because the limit moment in LimitWatcher covers them.
        if (p < 100)
            below << p;
    }
    return nextAlertAt(below, record.total, record.told.time);
}

void PlanWatcher::tellTimeAlerts(qint64 used)
{
    const ConnectionRecord& record = m_session.record();
    if (!m_settings.timeAlerts || record.unlimited())
        return;
    const QList<int> due = dueAlerts(m_settings.percentages, used, record.total, record.told.time);
    if (due.isEmpty())
        return;
    ToldAlerts told = record.told;
    // Every due percentage is recorded, but only the last is told: if 50 and 75 are both due after
    // a sleep, both are kept and only 75 is told.
    for (int p : due) {
        told.time << p;
        // 100 % is the limit's own notice.
        if (p < 100 && p == due.last()) {
            m_notify(kPercentAlertSummary,
                     percentAlertNotice(m_session.lineName(), Allowance::Time, p), false,
                     std::nullopt);
            m_session.blinkWarning();
        }
    }
    std::sort(told.time.begin(), told.time.end());
    m_session.keepPlanState(told, record.extensions);
}

void PlanWatcher::onLiveVolume(qint64 counted)
{
    if (!m_session.isConnected())
        return;
    const ConnectionRecord& record = m_session.record();
    const QString name = m_session.lineName();
    const qint64 limit = record.volumeLimit(m_settings.unit);
    const qint64 nowMs = m_services.clock->monotonicMs();
    double pace = 0;
    // The pace is the volume counted per second since the last read. Going from 2,000,000 to
    // 3,000,000 in 2000 ms gives 500,000 per second.
    if (m_lastCounted >= 0 && nowMs > m_lastReadMs)
        pace = double(counted - m_lastCounted) * 1000.0 / double(nowMs - m_lastReadMs);
    m_lastCounted = counted;
    m_lastReadMs = nowMs;

    const bool cut = m_hangUpAtLimit && volumeCutDue(counted, limit);
    const QList<int> due =
        dueAlerts(m_settings.percentages, counted, record.volumeTotal, record.told.volume);
    ToldAlerts told = record.told;
    for (int p : due) {
        told.volume << p;
        // When the cut is due, its own notice replaces the percentage notice.
        if (p == due.last() && !cut) {
            m_notify(kPercentAlertSummary,
                     p >= 100 ? volumeLimitNotice(name, false)
                              : percentAlertNotice(name, Allowance::Volume, p),
                     p >= 100, std::nullopt);
        }
    }
    std::sort(told.volume.begin(), told.volume.end());
    m_session.keepPlanState(told, record.extensions);
    // The told alerts are saved before the hang-up, so they are not told again.
    if (cut) {
        m_notify(kVolumeLimitSummary, volumeLimitNotice(name, true), true, std::nullopt);
        m_session.finish();
        return;
    }
    // This is told once per connection; a volume extension allows it again for the new limit.
    if (m_hangUpAtLimit && !m_cutNoticeTold &&
        counted >= volumeNoticeAt(record.volumeTotal, limit)) {
        m_cutNoticeTold = true;
        m_notify(tr("Coupure imminente"),
                 volumeCutSoonNotice(name, limit - counted, m_settings.unit), true,
                 Allowance::Volume);
    }
    // When hanging up at the limit, the next read is timed from the pace so the cut is not read
    // late; otherwise the fixed interval is used.
    scheduleVolumeRead(m_hangUpAtLimit ? nextVolumeReadMs(counted, limit, pace) : kVolumeReadMs);
}

void PlanWatcher::tellForecasts()
{
    const ConnectionRecord& record = m_session.record();
    const QDate today = m_services.clock->now().date();
    const Period period = planPeriod(record.period, record.resetText(), today).period;
    ToldAlerts told = record.told;
    // flag refers to a field of told, so a forecast told here is saved by the keepPlanState()
    // below and not repeated.
    const auto tell = [&](Allowance allowance, qint64 total, qint64 used, bool& flag) {
        if (flag)
            return;
        const std::optional<QDate> day = forecastExhaustion(total, used, period, today);
        if (day && forecastWorthTelling(*day, period)) {
            flag = true;
            m_notify(kPercentAlertSummary, forecastText(allowance, *day), false, std::nullopt);
        }
    };
    // The time forecast follows the time alerts setting; the volume forecast is always tried, and
    // forecastExhaustion() decides.
    if (m_settings.timeAlerts)
        tell(Allowance::Time, record.total, record.used, told.timeForecast);
    tell(Allowance::Volume, record.volumeTotal, record.countedVolume(), told.volumeForecast);
    m_session.keepPlanState(told, record.extensions);
}

bool PlanWatcher::canExtend(Allowance allowance) const
{
    const ConnectionRecord& record = m_session.record();
    if (allowance == Allowance::Time)
        return !record.unlimited() && !record.extensions.time;
    return record.volumeLimited() && !record.extensions.volume;
}

void PlanWatcher::extend(Allowance allowance)
{
    if (!canExtend(allowance))
        return;
    const ConnectionRecord& record = m_session.record();
    Extensions extensions = record.extensions;
    (allowance == Allowance::Time ? extensions.time : extensions.volume) = true;
    m_session.keepPlanState(record.told, extensions);
    if (allowance == Allowance::Volume)
        m_cutNoticeTold = false;
    // LimitWatcher listens to this signal and works the moments out again.
    emit extended(allowance);
}

} // namespace chronelle
