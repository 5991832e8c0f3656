// The leading number of a stored value: always finite, its whole form within 32
// bits and equal to the number cut toward zero, unchanged by what follows it.

#include "check.h"
#include "core/records.h"

#include <cmath>
#include <limits>

using namespace chronelle;

namespace
{
void check(const QString& text)
{
    const double number = leadingNumber(text);
    const qint64 whole = leadingWhole(text);
    FUZZ_CHECK(std::isfinite(number), text);
    FUZZ_CHECK(whole >= std::numeric_limits<qint32>::min() &&
                   whole <= std::numeric_limits<qint32>::max(),
               text);
    const double cut = std::trunc(number);
    const qint64 expected =
        cut > std::numeric_limits<qint32>::max()   ? std::numeric_limits<qint32>::max()
        : cut < std::numeric_limits<qint32>::min() ? std::numeric_limits<qint32>::min()
                                                   : qint64(cut);
    FUZZ_CHECK(whole == expected, text);
    FUZZ_CHECK(leadingNumber(text + QStringLiteral("x1")) == number, text);
    FUZZ_CHECK(!(number < 0) || text.trimmed().startsWith(QLatin1Char('-')), text);

    // A plain count of seconds, as the program writes it, reads exactly.
    bool plain = !text.isEmpty() && text.size() <= 9;
    for (QChar c : text)
        plain = plain && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (plain)
        FUZZ_CHECK(whole == text.toLongLong(), text);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    check(QString::fromUtf8(bytes));
    check(QString::fromLatin1(bytes));
    return 0;
}
