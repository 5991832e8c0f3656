/*
 * Turns the dial-up service's start-then-signal calls into blocking test helpers that report
 * whether the single outcome said success.
 */
#include "support/dialupwait.h"

#include <QSignalSpy>

namespace chronelle::test
{

namespace
{
constexpr int kOutcomeMs = 20000;
}

bool dialAndWait(DialupService& dialup, const QString& entry, const QString& user,
                 const QString& password)
{
    QSignalSpy finished(&dialup, &DialupService::dialFinished);
    dialup.startDial(entry, user, password);
    // The signal may already have come during the start call, as when a service answers at once,
    // so the wait of up to 20 s only runs while the spy is still empty.
    if (finished.isEmpty() && !finished.wait(kOutcomeMs))
        return false;
    return finished.size() == 1 && finished.first().at(0).toString() == entry &&
           finished.first().at(1).toBool();
}

bool hangUpAndWait(DialupService& dialup, const QString& entry)
{
    QSignalSpy finished(&dialup, &DialupService::hangUpFinished);
    if (entry.isEmpty())
        dialup.startHangUp();
    else
        dialup.startHangUpLine(entry);
    if (finished.isEmpty() && !finished.wait(kOutcomeMs))
        return false;
    return finished.size() == 1 && finished.first().at(0).toBool();
}

} // namespace chronelle::test
