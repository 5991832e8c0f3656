#pragma once
// Dialling and hanging up in tests, through the services' asynchronous calls:
// each starts the call and waits (running the event loop) for the signal that
// tells its outcome.

#include "core/dialupservice.h"

namespace chronelle::test
{

// Starts dialling `entry` and waits for dialFinished(): true when that one
// outcome names the entry and tells it connected.
bool dialAndWait(DialupService& dialup, const QString& entry, const QString& user = QString(),
                 const QString& password = QString());

// Starts hanging up every line (`entry` empty) or the line of `entry`, and waits
// for hangUpFinished(): true when that one outcome tells the lines down.
bool hangUpAndWait(DialupService& dialup, const QString& entry = QString());

} // namespace chronelle::test
