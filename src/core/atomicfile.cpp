/*
 * Writes files so that an interrupted write leaves the old or the new content, and reads files
 * within a size limit. A write goes through a randomly named file beside the target, which is
 * written whole, synced, renamed over the target, and then the folder is synced. Reads open the
 * file without blocking, check what was actually opened, and sort the outcome into a FileState.
 * sizeLimitFor supplies the limit that readWholeFile and inspectOwnFile apply. writeFailureCause
 * explains a failed write, and setFileAside moves a damaged file out of the way.
 */
#include "core/atomicfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace chronelle
{

namespace
{
// Syncing the folder makes the rename lasting on disk. When the folder cannot be opened, nothing
// is done and no failure is reported.
void syncFolder(const QString& folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A new temporary file beside `target`, "<target>.Ab12Cd", created with the
// permissions the umask leaves of 0666, as any new file of the user.
int createTemporary(const QByteArray& target, QByteArray* temporary)
{
    // sizeof counts the closing NUL, so bounded(62) picks only among the 62 letters and digits,
    // never the terminator.
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // O_EXCL makes a clash with an existing name fail with EEXIST, and then another name is tried.
    // Any other error ends the search at once. After 100 clashes the result is -1.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = target + '.';
        for (int i = 0; i < 6; ++i)
            name += alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet) - 1)];
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            *temporary = name;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// The content is cleared first, so every outcome but Read leaves it empty.
FileState readFile(const QString& path, QByteArray* content, qint64 limit, bool followLinks)
{
    content->clear();
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK lets the open of a FIFO return without waiting for a writer; the later fstat then
    // rejects it.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (!followLinks)
        flags |= O_NOFOLLOW;
    int fd = -1;
    // An open interrupted by a signal is retried rather than reported as unreadable.
    do
        fd = ::open(name.constData(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT)
            return FileState::Missing;
        if (errno == ELOOP || errno == ENXIO || errno == EISDIR)
            return FileState::Damaged; // a link, or a socket
        // Other open errors, such as EACCES, are told apart by lstat. A folder, a FIFO, or a link
        // when links are not followed counts as Damaged. A regular file, or a link when links are
        // followed, counts as Unreadable.
        struct stat st {
        };
        // No access to a regular file, or something else in its place.
        if (::lstat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode) &&
            !(followLinks && S_ISLNK(st.st_mode)))
            return FileState::Damaged;
        return FileState::Unreadable;
    }
    struct stat st {
    };
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return FileState::Unreadable;
    }
    // fstat looks at the descriptor, so the check applies to what was really opened. Example: with
    // the 16 MiB limit, a 17 MiB file is Damaged without being read.
    if (!S_ISREG(st.st_mode) || st.st_size > limit) {
        ::close(fd);
        return FileState::Damaged;
    }
    // The told size is read in one piece; what may follow (a file that grew, or
    // /proc files that tell no size) is read in blocks, within the limit.
    QByteArray data;
    data.resize(qsizetype(st.st_size));
    qint64 filled = 0;
    char block[65536];
    for (;;) {
        // The buffer is filled in place up to the told size. After that, reads go through the 64
        // KiB block and are appended. A /proc file with a told size of 0 is therefore read block
        // by block.
        const bool inPlace = filled < data.size();
        char* to = inPlace ? data.data() + filled : block;
        const size_t room = inPlace ? size_t(data.size() - filled) : sizeof block;
        const ssize_t n = ::read(fd, to, room);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return FileState::Unreadable;
        }
        if (n == 0)
            break;
        if (!inPlace)
            data.append(block, n);
        filled += n;
        // Reading stops as soon as the limit is passed, so at most one block beyond it is held.
        if (filled > limit)
            break;
    }
    ::close(fd);
    if (filled > limit)
        return FileState::Damaged; // grew beyond the limit while read
    // This shrinks the buffer when the file got shorter while it was read.
    data.resize(qsizetype(filled));
    *content = std::move(data);
    return FileState::Read;
}
} // namespace

// The steps must keep this order: create, set mode, write all, fsync, close, rename, sync the
// folder. Renaming before the fsync could leave an empty or partial file in the target's place
// after a crash.
bool writeFileAtomically(const QString& path, const QByteArray& content)
{
    // Plain POSIX calls: QSaveFile reports success after a short write (a full
    // disk or a file-size limit), which would replace a good file with a torn one.
    const QFileInfo info(path);
    // A folder at the path is refused before any temporary file is created.
    if (info.isDir())
        return false;
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    QByteArray temporary;
    const int fd = createTemporary(target, &temporary);
    if (fd < 0)
        return false;
    // A replaced regular file of the user keeps its mode, within what the umask
    // allows; a new file (or one that replaces a link, anything else, or a file
    // another account placed) keeps what the umask gave it. The replacement is
    // always the user's own file.
    struct stat old {
    };
    struct stat fresh {
    };
    bool ok = ::fstat(fd, &fresh) == 0;
    // lstat keeps a link at the target from passing on its target's mode. Example: an old mode of
    // 0666 with umask 077 (fresh 0600) gives 0600; an old mode of 0640 with umask 022 (fresh 0644)
    // gives 0640.
    if (ok && ::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode) &&
        old.st_uid == ::geteuid())
        ok = ::fchmod(fd, old.st_mode & fresh.st_mode & 07777) == 0;
    const char* data = content.constData();
    qsizetype left = content.size();
    // Partial writes are continued and EINTR is retried. A return of 0 counts as failure, so the
    // loop cannot spin.
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        data += n;
        left -= n;
    }
    ok = ok && ::fsync(fd) == 0;
    // close is evaluated before ok, so the descriptor is closed even after an earlier failure.
    ok = (::close(fd) == 0) && ok;
    // rename replaces whatever name is at the target, including a symbolic link, without writing
    // through it.
    ok = ok && ::rename(temporary.constData(), target.constData()) == 0;
    // On any failure only the temporary file is removed; the target keeps its old content.
    if (!ok) {
        ::unlink(temporary.constData());
        return false;
    }
    // The result of the folder sync is not checked; the new content is already in place.
    syncFolder(info.absolutePath());
    return true;
}

// The checks run in this order and the first match is returned. The read-only check comes before
// access(), because access() on a read-only disk would otherwise be reported as "accès refusé".
QString writeFailureCause(const QString& path)
{
    const QFileInfo info(path);
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    struct stat st {
    };
    // lstat, not stat, so a link in the file's place is named rather than followed.
    const bool exists = ::lstat(name.constData(), &st) == 0;
    if (exists) {
        if (S_ISLNK(st.st_mode))
            return QCoreApplication::translate("chronelle::Files",
                                               "un lien symbolique occupe la place du fichier (%1 "
                                               "-> %2)")
                .arg(info.absoluteFilePath(), info.symLinkTarget());
        if (S_ISDIR(st.st_mode))
            return QCoreApplication::translate("chronelle::Files",
                                               "un dossier occupe la place du fichier");
        if (!S_ISREG(st.st_mode))
            return QCoreApplication::translate("chronelle::Files",
                                               "un fichier spécial occupe la place du fichier");
    }
    struct stat parent {
    };
    if (::stat(folder.constData(), &parent) != 0 || !S_ISDIR(parent.st_mode))
        return QCoreApplication::translate("chronelle::Files", "le dossier n'existe pas");
    struct statvfs disk {
    };
    const bool known = ::statvfs(folder.constData(), &disk) == 0;
    if (known && (disk.f_flag & ST_RDONLY))
        return QCoreApplication::translate("chronelle::Files", "le disque est en lecture seule");
    if (::access(folder.constData(), W_OK) != 0)
        return QCoreApplication::translate("chronelle::Files", "accès refusé");
    if (known && (disk.f_bavail == 0 || disk.f_favail == 0))
        return QCoreApplication::translate("chronelle::Files", "le disque est plein");
    // A replace needs room for a whole copy beside the file.
    if (known && exists && qint64(st.st_size) >= qint64(disk.f_bavail) * qint64(disk.f_frsize))
        return QCoreApplication::translate(
            "chronelle::Files", "il ne reste pas assez de place sur le disque pour une copie du "
                                "fichier");
    struct rlimit size {
    };
    // Any finite soft limit is named, whatever its value compared with the file's size.
    if (::getrlimit(RLIMIT_FSIZE, &size) == 0 && size.rlim_cur != RLIM_INFINITY)
        return QCoreApplication::translate("chronelle::Files",
                                           "la taille des fichiers est limitée (ulimit -f)");
    return QString();
}

// Returns false when statvfs fails or the disk is read-only. Full means no free block or no free
// inode for the user.
bool diskIsFull(const QString& folder)
{
    struct statvfs disk {
    };
    return ::statvfs(QFile::encodeName(folder).constData(), &disk) == 0 &&
           !(disk.f_flag & ST_RDONLY) && (disk.f_bavail == 0 || disk.f_favail == 0);
}

// With SIGXFSZ ignored, a write beyond the limit returns EFBIG, which writeFileAtomically handles
// as a failed write.
void ignoreFileSizeLimitSignal()
{
    struct sigaction ignore {
    };
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

// Only the file name is compared, never the folder: journal.txt gets 1 GiB, config.ini 64 MiB, and
// any other file 16 MiB.
qint64 sizeLimitFor(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (name == QLatin1String("journal.txt"))
        return qint64(1) << 30;
    if (name == QLatin1String("config.ini"))
        return qint64(64) << 20;
    return qint64(16) << 20;
}

FileState readOwnFile(const QString& path, QByteArray* content, qint64 limit)
{
    return readFile(path, content, limit, false);
}

bool readWholeFile(const QString& path, QByteArray* content, bool* exists)
{
    const FileState state = readOwnFile(path, content, sizeLimitFor(path));
    if (exists)
        *exists = state != FileState::Missing;
    // Missing counts as success with empty content; Damaged and Unreadable give false.
    return state == FileState::Read || state == FileState::Missing;
}

bool readSystemFile(const QString& path, QByteArray* content, bool* exists, qint64 limit)
{
    // Links are followed here, unlike readOwnFile.
    const FileState state = readFile(path, content, limit, true);
    if (exists)
        *exists = state != FileState::Missing;
    return state == FileState::Read || state == FileState::Missing;
}

// lstat makes a link Damaged. Read here only means a regular file within its limit; nothing is
// read.
FileState inspectOwnFile(const QString& path)
{
    struct stat st {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? FileState::Missing : FileState::Unreadable;
    if (!S_ISREG(st.st_mode) || st.st_size > sizeLimitFor(path))
        return FileState::Damaged;
    return FileState::Read;
}

// A real folder already at the aside name is removed recursively. A link or a file there is
// removed as a file, so a link's target is left alone.
QString setFileAside(const QString& path)
{
    const QString aside = path + QStringLiteral(".endommage");
    const QFileInfo old(aside);
    if (old.isDir() && !old.isSymLink())
        QDir(aside).removeRecursively();
    else
        QFile::remove(aside);
    // Returns an empty string when the rename fails.
    return ::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0
               ? aside
               : QString();
}

} // namespace chronelle
