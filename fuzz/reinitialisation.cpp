// The "reinitialisation" value and the monthly reset: any stored text and any
// day. The reset day stays within 1-31; a due reset moves the date past today,
// by at most two months, keeps the reset day, and is not due again until then.

#include "check.h"
#include "core/records.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace chronelle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const int year = input.ConsumeIntegralInRange(1, 9998);
    const int month = input.ConsumeIntegralInRange(1, 12);
    const int day = input.ConsumeIntegralInRange(1, QDate(year, month, 1).daysInMonth());
    const QDate today(year, month, day);
    const QString stored = QString::fromStdString(input.ConsumeRemainingBytesAsString());

    const int resetDayOf = resetDay(stored);
    FUZZ_CHECK(resetDayOf >= 1 && resetDayOf <= 31, stored);

    const QDate read = readDayFirst(stored);
    if (read.isValid()) {
        FUZZ_CHECK(readDayFirst(dayFirst(read)) == read, stored);
    }
    FUZZ_CHECK(readDayFirst(dayFirst(today)) == today, dayFirst(today));

    const MonthlyReset reset = monthlyReset(stored, today);
    const QDate storedDate = readDayFirst(stored.left(10));
    FUZZ_CHECK(reset.due == (storedDate.isValid() && storedDate <= today), stored, dayFirst(today));
    if (!reset.due && !reset.corrected) {
        FUZZ_CHECK(reset.nextValue.isEmpty(), stored);
    } else {
        // Due, or a stored date too far ahead replaced by one computed from today.
        const QDate next = readDayFirst(reset.nextValue.left(10));
        FUZZ_CHECK(reset.nextValue.size() == 14, stored, reset.nextValue);
        FUZZ_CHECK(next.isValid() && next > today && today.daysTo(next) <= 62, stored,
                   dayFirst(today), reset.nextValue);
        FUZZ_CHECK(resetDay(reset.nextValue) == resetDayOf, stored, reset.nextValue);
        FUZZ_CHECK(!monthlyReset(reset.nextValue, today).due, stored, reset.nextValue);
        FUZZ_CHECK(monthlyReset(reset.nextValue, next).due, stored, reset.nextValue);
    }

    const QDate nextFromDay = nextResetDate(resetDayOf, today);
    FUZZ_CHECK(nextFromDay > today && today.daysTo(nextFromDay) <= 62, dayFirst(today));
    const QString fresh = newRecordResetValue(today);
    FUZZ_CHECK(readDayFirst(fresh) > today && resetDay(fresh) == 1, fresh);
    return 0;
}
