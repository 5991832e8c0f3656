#include "ui/logindsleepwatcher.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

#include <utility>

namespace chronelle
{

namespace
{

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const char* const kReason = QT_TRANSLATE_NOOP(
    "chronelle::SleepWatcher", "Enregistrer le temps de connexion avant la mise en veille");

} // namespace

LogindSleepWatcher::LogindSleepWatcher(QObject* parent)
    : LogindSleepWatcher(QDBusConnection::systemBus(), parent)
{
}

LogindSleepWatcher::LogindSleepWatcher(const QDBusConnection& bus, QObject* parent)
    : SleepWatcher(parent), m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    // The owner is followed by its unique name, asked for without waiting (a
    // signal subscription naming logind's well-known name would ask with a
    // blocking call).
    auto* owner =
        new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                m_ownerSeen = true;
                m_owner = newOwner;
                m_lock = QDBusUnixFileDescriptor(); // it belonged to the logind that left
                takeLock();
                ownerKnown();
            });
    m_bus.connect(QString(), kPath, kManager, QStringLiteral("PrepareForSleep"), this,
                  SLOT(onPrepareForSleep(bool, QDBusMessage)));
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    ask << kService;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<QString> reply = *w;
        if (reply.isValid() && !m_ownerSeen)
            m_owner = reply.value();
        w->deleteLater();
        ownerKnown();
    });
}

// Signals that came before the owner was known are judged now, in their order:
// a sleep announced just as the program starts is not missed.
void LogindSleepWatcher::ownerKnown()
{
    m_ownerKnown = true;
    const auto early = std::exchange(m_early, {});
    for (const auto& [start, sender] : early) {
        if (!m_owner.isEmpty() && sender == m_owner)
            prepareForSleep(start);
    }
}

void LogindSleepWatcher::setDelaySleep(bool delay)
{
    m_wanted = delay;
    if (delay)
        takeLock();
    else
        m_lock = QDBusUnixFileDescriptor();
}

void LogindSleepWatcher::takeLock()
{
    if (!m_wanted || m_asleep || m_asking || m_lock.isValid() || !m_bus.isConnected())
        return;
    m_asking = true;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kManager, QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QStringLiteral("Chronelle")
         << QCoreApplication::translate("chronelle::SleepWatcher", kReason)
         << QStringLiteral("delay");
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        m_asking = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
        // A lock no longer wanted, or come while the machine goes to sleep,
        // closes with the reply, which releases it.
        if (reply.isValid() && m_wanted && !m_asleep && !m_lock.isValid())
            m_lock = reply.value();
        w->deleteLater();
    });
}

void LogindSleepWatcher::onPrepareForSleep(bool start, const QDBusMessage& message)
{
    if (!m_ownerKnown) {
        if (m_early.size() < kEarlySignals)
            m_early.append({start, message.service()});
        return;
    }
    if (!m_owner.isEmpty() && message.service() == m_owner)
        prepareForSleep(start);
}

void LogindSleepWatcher::prepareForSleep(bool start)
{
    if (start) {
        if (m_asleep)
            return;
        m_asleep = true;
        emit aboutToSleep();                // what must be on disk is written before it returns
        m_lock = QDBusUnixFileDescriptor(); // the sleep may go on
        return;
    }
    if (!m_asleep)
        return;
    m_asleep = false;
    emit resumed();
    takeLock(); // the line may have ended meanwhile: only when still wanted
}

} // namespace chronelle
