#pragma once
// Who makes the program and how to reach them: shown by the About box and the
// feedback form, written into the feedback documents. One place for all of them.

#include <QString>
#include <QStringList>

namespace chronelle
{

inline const QString kProductName = QStringLiteral("Chronelle");
// The application ID: the desktop entry's, the icon's and the AppStream data's
// name; the status service's bus name is derived from it.
inline const QString kApplicationId = QStringLiteral("fr.trevalde.Chronelle");
inline const QString kMakerName = QStringLiteral("Trevalde");
// The author named in the feedback page's meta data.
// untranslated: a name
inline const QString kMakerAuthor = QStringLiteral("Atelier Trevalde");
// The maker's home page: the About box's site, the feedback form's site, the
// default start page of a new record and the F5 address.
inline const QString kMakerHomePage = QStringLiteral("https://www.trevalde.fr/chronelle/");
inline const QString kMakerMail = QStringLiteral("chronelle@trevalde.fr");
// The maker's postal address, three lines.
// untranslated-begin: a name and a postal address
inline const QStringList kMakerAddress = {QStringLiteral("Atelier Trevalde"),
                                          QStringLiteral("12, rue des Exemples"),
                                          QStringLiteral("75000 Paris - France")};
// untranslated-end
// In French; the About box shows it in the interface's language.
inline const QString kCopyright = QString::fromUtf8(
    QT_TRANSLATE_NOOP("chronelle::Maker", "Copyright © 2026 Trevalde. Tous droits réservés."));

// The program's version, "major.minor.revision".
inline const QString kProgramVersion = QStringLiteral(CHRONELLE_VERSION);

} // namespace chronelle
