#pragma once
// Starting the program with the desktop session: an XDG autostart entry.

#include <QString>

namespace chronelle
{

// The start-with-login entry. Root and key are those of the login "Run" list;
// the value name becomes the autostart file name and the data its command.
inline const QString kHkeyCurrentUser = QStringLiteral("HKEY_CURRENT_USER");
inline const QString kRunKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
inline const QString kRunValueName = QStringLiteral("Chronelle");
bool SetRegistryString(const QString& root, const QString& keyPath, const QString& valueName,
                       const QString& data);
bool DeleteRegistryValue(const QString& root, const QString& keyPath, const QString& valueName);
// Where SetRegistryString puts the entry of a value name of the Run key.
QString autostartEntryPath(const QString& valueName);
// The executable the autostart entry starts: "chronelle" in the program's own folder.
QString programExecutablePath();
// A program path as one argument of a desktop entry's Exec key.
QString desktopExecQuote(const QString& program);

} // namespace chronelle
