#include "core/singlecopy.h"

#include "core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace chronelle
{

QString systemErrorText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("chronelle::Files", "accès refusé");
    case EROFS:
        return QCoreApplication::translate("chronelle::Files", "le disque est en lecture seule");
    case ENOSPC:
    case EDQUOT:
        return QCoreApplication::translate("chronelle::Files", "le disque est plein");
    case ENOENT:
    case ENOTDIR:
        return QCoreApplication::translate("chronelle::Files", "le dossier n'existe pas");
    case ELOOP:
        return QCoreApplication::translate("chronelle::Files",
                                           "un lien symbolique occupe la place du fichier");
    case EMFILE:
    case ENFILE:
        return QCoreApplication::translate("chronelle::Files", "trop de fichiers ouverts");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

DataFolderLock::DataFolderLock(const QString& folder)
    : m_path(QDir::cleanPath(folder) + QLatin1Char('/') + kLockFile)
{
    // The folder itself is locked too: a lock file deleted while the program
    // runs (and made anew by a second copy) leaves the folder's lock in place.
    do
        m_folderFd = ::open(QFile::encodeName(QDir::cleanPath(folder)).constData(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (m_folderFd < 0 && errno == EINTR);
    if (m_folderFd >= 0) {
        int folderLocked = -1;
        do
            folderLocked = ::flock(m_folderFd, LOCK_EX | LOCK_NB);
        while (folderLocked != 0 && errno == EINTR);
        if (folderLocked != 0 && errno == EWOULDBLOCK) {
            ::close(m_folderFd);
            m_folderFd = -1;
            m_state = State::OtherCopy;
            return;
        }
    }
    const QByteArray name = QFile::encodeName(m_path);
    int fd = -1;
    do
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    while (fd < 0 && errno == EINTR);
    int error = errno;
    struct stat st {
    };
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        error = EINVAL;
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        m_unwritable = error == EACCES || error == EPERM || error == EROFS || error == ENOENT ||
                       error == ENOTDIR;
        m_message = lines(
            {QCoreApplication::translate("chronelle::Startup",
                                         "Le fichier de verrou du dossier des données n'a pas pu "
                                         "être créé:"),
             m_path,
             QCoreApplication::translate("chronelle::Startup", "Cause: ") +
                 (error == EINVAL
                      ? QCoreApplication::translate("chronelle::Startup", "ce n'est pas un fichier "
                                                                          "ordinaire")
                      : systemErrorText(error)) +
                 QLatin1Char('.'),
             QCoreApplication::translate("chronelle::Startup",
                                         "Le programme ne peut pas démarrer.")});
        return;
    }
    int locked = -1;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        // Beside the flock, which keeps a second copy out: an open file
        // description lock on the whole file, which another process can test
        // without taking it (dataFolderLockHeld). Without it the program runs
        // the same; only `chronelle --status` reads the files instead of asking it.
        struct flock whole {
        };
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        ::fcntl(fd, F_OFD_SETLK, &whole);
        m_fd = fd;
        m_state = State::Held;
        return;
    }
    error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
        m_state = State::OtherCopy;
        return;
    }
    m_message = lines(
        {QCoreApplication::translate("chronelle::Startup",
                                     "Le dossier des données n'a pas pu être verrouillé:"),
         m_path,
         QCoreApplication::translate("chronelle::Startup", "Cause: ") + systemErrorText(error) +
             QLatin1Char('.'),
         QCoreApplication::translate("chronelle::Startup", "Le programme ne peut pas démarrer.")});
}

bool dataFolderLockHeld(const QString& path)
{
    // F_OFD_GETLK asks who would block a read lock and takes none. (Reading
    // /proc/locks instead holds up every lock change of the machine while the
    // kernel lists them: milliseconds.)
    int fd = -1;
    do
        fd = ::open(QFile::encodeName(path).constData(),
                    O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct flock probe {
    };
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

DataFolderLock::~DataFolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // the lock goes with the last descriptor
    if (m_folderFd >= 0)
        ::close(m_folderFd);
}

} // namespace chronelle
