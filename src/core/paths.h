#pragma once
// The program's folders and files, and the text conventions of its messages.

#include <QString>
#include <QStringList>

namespace chronelle
{

inline const QString kTitle = QStringLiteral("Chronelle");
// The demonstration service's phonebook, in the data folder.
inline const QString kDemoPhonebookFile = QStringLiteral("demo-phonebook.ini");
// Lines of a message are joined with CR LF.
QString lines(const QStringList& parts);

// The per-user data folder ($CHRONELLE_HOME, else $XDG_DATA_HOME/chronelle/),
// always ending with "/". Only a path: the program makes the folder once, at
// start (makeProgramFolder).
QString ProgramFolder();
QString dataFolderPath();
// Makes the data folder and its parents when missing; false when it cannot be.
bool makeProgramFolder(const QString& folder);
// Why the data folder must not be used, for the user ("" when it can be used):
// it must be a folder that belongs to the user and that no other account can
// write, since another account could otherwise place links or files of its own
// among the program's files. Group write counts as the user's own only when no
// other account is in the group. No folder above it may let another account
// rename it and put its own in its place (a folder that account owns, or can
// write without the sticky bit). A folder that does not exist is not refused here.
QString dataFolderRefusal(const QString& folder);
// The read-only folder of help pages installed with the program, ending with "/".
QString ResourceFolder();
// Path of the journal in the data folder.
QString JournalPath();

bool FileExists(const QString& path);
// True when files can be created and replaced in the folder.
bool FolderIsWritable(const QString& folder);

} // namespace chronelle
