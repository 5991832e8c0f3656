#pragma once
// Starting the program with the desktop session: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/chronelle.desktop, that starts the chronelle
// executable of the program's own folder.

#include <QString>

namespace chronelle
{

// Writes the entry (true) or removes it (false); false when that failed.
// Removing an absent entry is no error.
bool setAutostart(bool enabled);
// Where the entry lives.
QString autostartEntryPath();
// The executable the entry starts: "chronelle" in the program's own folder.
QString programExecutablePath();
// A program path as one argument of a desktop entry's Exec key.
QString desktopExecQuote(const QString& program);

} // namespace chronelle
