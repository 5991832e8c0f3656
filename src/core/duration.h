#pragma once
// The one text form of durations: hours with at least three digits (never cut),
// then two-digit minutes and seconds.

#include <QString>

namespace chronelle
{

// The caption of an unlimited allowance, in French; unlimitedCaption() is the
// same text in the interface's language.
// untranslated: the French text, kept for comparisons
inline const QString kUnlimited = QStringLiteral("[ Illimité ]");
QString unlimitedCaption();

// 0 -> "000:00:00", 3600 -> "001:00:00", 3600000 -> "1000:00:00".
QString FormatDuration(qint64 seconds);

// The caption a duration label shows for a stored seconds text: "[ Illimité ]"
// for an empty or zero total, "000:00:00" for any other zero.
QString durationCaption(const QString& secondsText, bool isTotal);
QString durationCaption(qint64 seconds, bool isTotal);

} // namespace chronelle
