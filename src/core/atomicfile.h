#pragma once
#include <QByteArray>
#include <QString>

namespace chronelle
{

// Replaces the file with `content` so that a crash or power cut leaves either the
// old or the new file, never a torn or empty one: temporary file, flushed and
// synced, renamed over the old one, then the folder synced. A new file gets the
// mode the user's umask allows; a replaced file of the user keeps its mode, never
// wider than the umask allows (a file of another account gets the umask's). A
// symbolic link in the file's place is replaced, never written through.
bool writeFileAtomically(const QString& path, const QByteArray& content);

// A file-size limit (ulimit -f) below a file's size makes its write fail
// (EFBIG) like a full disk, kept and tried again, instead of ending the program
// with SIGXFSZ. Called once, first thing in main().
void ignoreFileSizeLimitSignal();

// Why a write of `path` failed, for the user, as far as the file system tells
// ("le disque est plein", "le disque est en lecture seule", "le dossier n'existe
// pas", "accès refusé", a link or a folder in the file's place, named); "" when
// nothing explains it.
QString writeFailureCause(const QString& path);

// The disk of `folder` has no room (or no inode) left for a new file.
bool diskIsFull(const QString& folder);

// What reading one of the program's own files found.
enum class FileState {
    Missing,    // no such file: reads as empty
    Read,       // a regular file, read whole
    Damaged,    // a link, a FIFO, a device, a folder, or beyond the size limit
    Unreadable, // a regular file that cannot be opened or read (no access)
};

// Largest size the program reads of each of its files: the journal may grow
// large, the record file less so, the ledger, the settings and the phonebook
// are small.
qint64 sizeLimitFor(const QString& path);

// Reads one of the program's files: never through a symbolic link, never from
// anything but a regular file (checked on the opened file, which is opened
// without blocking, so a FIFO cannot stall the program), never more than
// `limit` bytes.
FileState readOwnFile(const QString& path, QByteArray* content, qint64 limit);

// readOwnFile with the file's own limit; false when the file is damaged or
// unreadable. A missing file reads as empty and succeeds with *exists = false.
bool readWholeFile(const QString& path, QByteArray* content, bool* exists = nullptr);

// A file outside the program's own (system files, /proc): links are followed,
// but only a regular file is read, without blocking, up to `limit` bytes.
bool readSystemFile(const QString& path, QByteArray* content, bool* exists = nullptr,
                    qint64 limit = 1 << 20);

// What is in the place of one of the program's files, without reading it.
FileState inspectOwnFile(const QString& path);

// Renames a damaged file aside as "<name>.endommage" (replacing an older one set
// aside); the new path, or "" when it could not be moved.
QString setFileAside(const QString& path);

} // namespace chronelle
