/*
 * Filters a field's text down to its digits and carries the caret across the filtering. When a
 * length limit is exceeded, only the newly inserted digits are cut, found by matching the
 * unchanged prefix and suffix against the previous text. DigitsOnlyValidator runs this on every
 * edit, keeps the result as the next edit's previous text, and so always answers Acceptable.
 */
#include "feedback/digitsonly.h"

namespace chronelle
{

namespace
{
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

QString digitsOnly(const QString& previous, const QString& proposed, int maxLength, int* cursor)
{
    QString digits;
    int position = 0;
    for (qsizetype i = 0; i < proposed.size(); ++i) {
        if (!isDigit(proposed.at(i)))
            continue;
        // The caret counts only digits that stood before it, so it stays after the same digit once
        // the non-digits are dropped.
        if (cursor && i < *cursor)
            ++position;
        digits += proposed.at(i);
    }
    if (maxLength > 0 && digits.size() > maxLength) {
        // Keep what was there before the edit and as much of the new digits as fits.
        qsizetype prefix = 0;
        while (prefix < previous.size() && prefix < digits.size() &&
               previous.at(prefix) == digits.at(prefix))
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < previous.size() - prefix && suffix < digits.size() - prefix &&
               previous.at(previous.size() - 1 - suffix) == digits.at(digits.size() - 1 - suffix))
            ++suffix;
        // Example, limit 3, previous "12", digits "1992": prefix 1, suffix 1, inserted 2, room 1,
        // result "192", caret 2.
        const qsizetype inserted = digits.size() - prefix - suffix;
        const qsizetype room = qMax<qsizetype>(0, maxLength - prefix - suffix);
        const qsizetype kept = qMin(inserted, room);
        digits = digits.left(prefix) + digits.mid(prefix, kept) + digits.right(suffix);
        digits.truncate(maxLength);
        position = int(qMin<qsizetype>(prefix + kept, digits.size()));
    }
    if (cursor)
        *cursor = position;
    return digits;
}

QValidator::State DigitsOnlyValidator::validate(QString& input, int& pos) const
{
    input = digitsOnly(m_accepted, input, m_maxLength, &pos);
    // The stored result becomes `previous` for the next edit's prefix and suffix match.
    m_accepted = input;
    return Acceptable;
}

} // namespace chronelle
