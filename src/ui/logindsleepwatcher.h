#pragma once
// The machine's sleep as logind announces it (PrepareForSleep on the system
// bus), and logind's delay lock, which makes a sleep wait until the program
// has written what it must. Every call is asynchronous. Without a system bus or
// without logind nothing is announced: the boot-time clock alone then counts
// a line that stays up through a sleep.

#include "core/sleepwatcher.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QList>
#include <QPair>
#include <QString>

class QDBusMessage;

namespace chronelle
{

class LogindSleepWatcher : public SleepWatcher
{
    Q_OBJECT
  public:
    // On the system bus.
    explicit LogindSleepWatcher(QObject* parent = nullptr);
    explicit LogindSleepWatcher(const QDBusConnection& bus, QObject* parent = nullptr);

    void setDelaySleep(bool delay) override;
    // The delay lock is held: logind's descriptor is open.
    bool holdsLock() const { return m_lock.isValid(); }

  private slots:
    void onPrepareForSleep(bool start, const QDBusMessage& message);

  private:
    void takeLock();
    void ownerKnown();
    void prepareForSleep(bool start);

    static constexpr qsizetype kEarlySignals = 8; // what anyone may queue before the answer

    QDBusConnection m_bus;
    // logind's unique name on the bus: any client may send a signal under
    // logind's path and interface, only logind's own are believed.
    QString m_owner;
    bool m_ownerSeen = false;            // a change of owner came before the first answer
    bool m_ownerKnown = false;           // answered, or a change of owner seen
    QList<QPair<bool, QString>> m_early; // signals and their senders, before the owner was known
    QDBusUnixFileDescriptor m_lock;      // closing it releases the lock
    bool m_wanted = false;
    bool m_asking = false;
    bool m_asleep = false;
};

} // namespace chronelle
