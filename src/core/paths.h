#pragma once
// The program's folders and files, and the text conventions of its messages.

#include <QString>
#include <QStringList>

namespace chronelle
{

inline const QString kTitle = QStringLiteral("Chronelle");
// Lines of a message are joined with CR LF.
QString lines(const QStringList& parts);

// The per-user data folder ($CHRONELLE_HOME, else $XDG_DATA_HOME/chronelle/),
// created when missing, always ending with "/".
QString ProgramFolder();
// The read-only folder of help pages installed with the program, ending with "/".
QString ResourceFolder();
// Path of the journal in the data folder.
QString JournalPath();

bool FileExists(const QString& path);
// True when files can be created and replaced in the folder.
bool FolderIsWritable(const QString& folder);

} // namespace chronelle
