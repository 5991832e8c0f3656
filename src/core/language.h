#pragma once
// The language of the interface: French, the program's own (its texts are
// written in it), or English, from translations/chronelle_en.ts. Chosen once at
// start from the "langue" setting and the user's locale.

#include "core/services.h"

#include <QDate>
#include <QString>

namespace chronelle
{

enum class Language { French, English };

// "fr" or "en" choose; "auto" (or anything else, or nothing) follows the
// locale's name as QLocale gives it ("fr_FR", "de_DE", "C"): French for a
// French locale and for C/POSIX (no language set), English for any other.
Language chooseLanguage(const QString& setting, const QString& localeName);

// The choice for this user: the setting read from `settings` and the locale of
// the environment (LC_ALL, LC_MESSAGES, LANG, LANGUAGE).
Language startLanguage(const SettingsStore& settings);

// "fr" or "en".
QString languageCode(Language language);

// Installs the program's translation of the texts for `language` from the
// resource folder's translations/ (nothing to do for French). Needs the
// application object; false when the translation could not be loaded.
bool installProgramTranslation(Language language);

// The language the texts are shown in now, as the installed translation says.
Language interfaceLanguage();

// How windows, messages and the command line's output write dates and
// decimals in `language`; files keep their own forms (core/records.h dayFirst()).
// A date: "05/12/2026" in French, "5 Dec 2026" in English.
QString shownDate(const QDate& date, Language language);
// A date with its day's name: "samedi 5 décembre 2026", "Saturday 5 December 2026".
QString shownLongDate(const QDate& date, Language language);
// The day and month under a chart's bar: "5/12" in French, "5 Dec" in English.
QString shownDayMonth(const QDate& date, Language language);
// A count of tenths with its decimal: 15 -> "1,5" in French, "1.5" in English.
QString shownTenths(qint64 tenths, Language language);
// The same in the interface's language. An invalid date gives "".
QString shownDate(const QDate& date);
QString shownLongDate(const QDate& date);
QString shownDayMonth(const QDate& date);
QString shownTenths(qint64 tenths);

// A help page of the resource folder `folder` in the interface's language:
// <folder>en/<name> for English when it exists, else the French <folder><name>.
QString helpPagePath(const QString& folder, const QString& name);

} // namespace chronelle
