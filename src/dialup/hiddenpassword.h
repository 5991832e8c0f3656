#pragma once
#include <QString>

namespace chronelle
{

// Shown as the stored password when the service keeps it out of reach (a secret
// agent holds it, or its file is not readable); the service supplies the real
// one itself when dialling.
inline const QString kHiddenPassword = QStringLiteral("********");

} // namespace chronelle
