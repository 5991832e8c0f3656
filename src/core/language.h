#pragma once
// The language of the interface: French, the program's own (its texts are
// written in it), or English, from translations/chronelle_en.ts. Chosen once at
// start from the "langue" setting and the user's locale.

#include "core/services.h"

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

// A help page of the resource folder `folder` in the interface's language:
// <folder>en/<name> for English when it exists, else the French <folder><name>.
QString helpPagePath(const QString& folder, const QString& name);

} // namespace chronelle
