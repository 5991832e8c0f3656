/*
 * Appends a begun line plus its formatted duration under the clock's date; a journal turned off in
 * settings counts as success and writes nothing.
 */
#include "support/journalentry.h"

#include "core/journal.h"
#include "core/paths.h"
#include "core/settings.h"

namespace chronelle::test
{

bool writeJournalEntry(const Services& services, const QString& begunLine, qint64 seconds)
{
    if (!loadSettings(*services.settings).journal)
        return true;
    return appendJournalLine(JournalPath(), services.clock->now().date(),
                             begunLine + journalDuration(seconds));
}

} // namespace chronelle::test
