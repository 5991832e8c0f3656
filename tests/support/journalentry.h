#pragma once
// A connection's line written to the journal in one call, as the session does
// at a connection's end (tests of the journal's files).

#include "core/services.h"

#include <QString>

namespace chronelle::test
{

// Finishes a begun line with the duration and appends it under today's section
// of JournalPath(), when the journal is kept; true when nothing failed.
bool writeJournalEntry(const Services& services, const QString& begunLine, qint64 seconds);

} // namespace chronelle::test
