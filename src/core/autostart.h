#pragma once
// Starting the program with the desktop session: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/fr.trevalde.Chronelle.desktop, that starts the `chronelle`
// command installed with the program.

#include "core/maker.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace chronelle
{

// Writes the entry (true) or removes it (false); false when that failed.
// Removing an absent entry is no error. The entry starts the program with the
// CHRONELLE_* variables of this run; while one of them points into a
// temporary folder (a trial or a test run), nothing is written. Writing the
// entry removes the one of the program's former name.
bool setAutostart(bool enabled);
// Where the entry lives, and where the program's former name kept it
// (autostart/chronelle.desktop).
QString autostartEntryPath();
QString legacyAutostartEntryPath();
// At start: an entry of the former name is replaced by the current one.
bool replaceLegacyAutostart();
// The entry's Exec value: `program` started with `variables` ("NAME=value",
// through env); none when a variable's value is a path inside one of
// `temporaryFolders`.
std::optional<QString> autostartExec(const QString& program, const QStringList& variables,
                                     const QStringList& temporaryFolders);
// The CHRONELLE_* variables of this process, "NAME=value", sorted.
QStringList programVariables();
// The executable the entry starts: the `chronelle` command, found from the
// counter program's folder (<prefix>/libexec -> <prefix>/bin/chronelle).
QString programExecutablePath();
// A program path as one argument of a desktop entry's Exec key.
QString desktopExecQuote(const QString& program);

} // namespace chronelle
