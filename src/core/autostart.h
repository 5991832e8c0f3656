#pragma once
// Starting the program with the desktop session: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/chronelle.desktop, that starts the `chronelle`
// command installed with the program.

#include <QString>

namespace chronelle
{

// Writes the entry (true) or removes it (false); false when that failed.
// Removing an absent entry is no error.
bool setAutostart(bool enabled);
// Where the entry lives.
QString autostartEntryPath();
// The executable the entry starts: the `chronelle` command, found from the
// counter program's folder (<prefix>/libexec -> <prefix>/bin/chronelle).
QString programExecutablePath();
// A program path as one argument of a desktop entry's Exec key.
QString desktopExecQuote(const QString& program);

} // namespace chronelle
