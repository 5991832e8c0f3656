// The journal read back, whatever the bytes: every entry has a valid day and a
// duration of 0 or more, no line is both an entry and unreadable, and the day
// table of any period adds up to the period's total.

#include "core/journalreader.h"
#include "check.h"
#include "core/periods.h"
#include "core/statsexport.h"

using namespace chronelle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const JournalDayNames names(
        {QLocale(QLocale::French), QLocale(QLocale::English), QLocale(QLocale::German)});
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    const JournalContent journal = readJournal(content, names);

    qsizetype lines = 1;
    for (char c : content)
        lines += (c == '\n' || c == '\r') ? 1 : 0;
    FUZZ_CHECK(journal.entries.size() + journal.unreadableLines <= lines);
    for (const JournalEntry& e : journal.entries) {
        FUZZ_CHECK(e.day.isValid(), e.connection);
        FUZZ_CHECK(e.start.isValid(), e.connection);
        FUZZ_CHECK(e.seconds >= 0, e.connection);
        FUZZ_CHECK(e.startDay() <= e.day, e.connection);
    }
    if (journal.entries.isEmpty())
        return 0;
    // The calendar month of the first entry and the allowance period around it.
    const QDate day = journal.entries.first().day;
    for (const Period& period : {calendarMonth(day.year(), day.month()),
                                 allowancePeriod(QStringLiteral("31/01/2000[31]"), day)}) {
        const PeriodTotals totals = periodTotals(journal.entries, period, QString());
        qint64 sum = 0;
        int count = 0;
        for (const DayTotal& d : totals.days) {
            // Lines that overlap (edited by hand) may give a day more than 24 h.
            FUZZ_CHECK(d.seconds >= 0);
            sum += d.seconds;
            count += d.connections;
        }
        FUZZ_CHECK(sum == totals.seconds);
        FUZZ_CHECK(count == totals.connections);
        FUZZ_CHECK(totals.longest >= totals.average);
        FUZZ_CHECK(dayTableCsv(totals, journal.entries.first().connection).count("\r\n") >=
                   totals.days.size() + 1);
    }
    return 0;
}
