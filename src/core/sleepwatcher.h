#pragma once
// The machine's sleep, as the system announces it: just before it sleeps and
// once it wakes up. While a line is up the session asks for the sleep to wait
// until it has written what a crash during the sleep would lose.

#include <QObject>

namespace chronelle
{

class SleepWatcher : public QObject
{
    Q_OBJECT
  public:
    using QObject::QObject;

    // While true, the system's sleep waits (a few seconds at most) until the
    // listeners of aboutToSleep() have returned; the wait is given up as soon
    // as they have, and asked for again after the resume.
    virtual void setDelaySleep(bool delay) = 0;

  signals:
    // The machine is about to sleep: whatever must be on disk is written now,
    // before returning.
    void aboutToSleep();
    // The machine woke up.
    void resumed();
};

} // namespace chronelle
