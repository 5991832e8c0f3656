/*
 * Formats durations as padded hours, minutes and seconds, and gives the caption a label shows,
 * where a zero total means unlimited.
 */
#include "core/duration.h"

#include "core/records.h"

#include <QCoreApplication>

namespace chronelle
{

// The sign is taken off before padding so the minus goes in front: -3661 gives "-001:01:01".
QString FormatDuration(qint64 seconds)
{
    const bool negative = seconds < 0;
    const qint64 n = negative ? -seconds : seconds;
    const QString text = QStringLiteral("%1:%2:%3")
                             .arg(n / 3600, 3, 10, QLatin1Char('0'))
                             .arg((n % 3600) / 60, 2, 10, QLatin1Char('0'))
                             .arg(n % 60, 2, 10, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + text : text;
}

QString unlimitedCaption()
{
    return QCoreApplication::translate("chronelle::Duration", "[ Illimité ]");
}

// The text's leading whole number, read by leadingWhole, is captioned as a number.
QString durationCaption(const QString& secondsText, bool isTotal)
{
    return durationCaption(leadingWhole(secondsText), isTotal);
}

QString durationCaption(qint64 value, bool isTotal)
{
    if (value == 0)
        return isTotal ? unlimitedCaption() : QStringLiteral("000:00:00");
    return FormatDuration(value);
}

} // namespace chronelle
