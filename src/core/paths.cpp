#include "core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace chronelle
{

QString lines(const QStringList& parts)
{
    return parts.join(QStringLiteral("\r\n"));
}

namespace
{
QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The group is the user's alone: no account but the user has it as its main
// group or lists it among its groups.
bool groupIsPrivate(gid_t gid, uid_t me)
{
    const struct passwd* self = ::getpwuid(me);
    const QByteArray myName = self ? QByteArray(self->pw_name) : QByteArray();
    if (const struct group* group = ::getgrgid(gid)) {
        for (char** member = group->gr_mem; member && *member; ++member) {
            if (myName.isEmpty() || myName != *member)
                return false;
        }
    }
    bool alone = true;
    ::setpwent();
    while (const struct passwd* account = ::getpwent()) {
        if (account->pw_gid == gid && account->pw_uid != me) {
            alone = false;
            break;
        }
    }
    ::endpwent();
    return alone;
}

// Another account than the user (and root) can create, remove or rename entries
// in a folder of this mode and group.
bool othersCanWrite(const struct stat& st, uid_t me)
{
    return (st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && !groupIsPrivate(st.st_gid, me));
}

// The first folder above the data folder (along the path as given and along the
// path links lead to) in which another account could rename the data folder, or
// a folder on the way to it, and put its own in its place: a folder that account
// owns, or one it can write without the sticky bit (which keeps each entry to its
// owner). "" when there is none.
QString swappableParent(const QString& folder, uid_t me)
{
    QStringList paths{QDir::cleanPath(QDir(folder).absolutePath())};
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (!canonical.isEmpty() && canonical != paths.first())
        paths << canonical;
    for (const QString& path : std::as_const(paths)) {
        QString parent = path;
        while (parent != QLatin1String("/") && !parent.isEmpty()) {
            parent = QFileInfo(parent).path();
            struct stat st {
            };
            if (::stat(QFile::encodeName(parent).constData(), &st) != 0)
                continue;
            const bool ownerOk = st.st_uid == me || st.st_uid == 0;
            if (!ownerOk || (othersCanWrite(st, me) && !(st.st_mode & S_ISVTX)))
                return parent;
        }
    }
    return QString();
}
} // namespace

QString dataFolderPath()
{
    QString folder = qEnvironmentVariable("CHRONELLE_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/chronelle");
    return withSlash(QDir::cleanPath(QDir(folder).absolutePath()));
}

QString ProgramFolder()
{
    return dataFolderPath();
}

bool makeProgramFolder(const QString& folder)
{
    return QDir().mkpath(folder);
}

QString dataFolderRefusal(const QString& folder)
{
    const QString shown = QDir::cleanPath(folder);
    const QByteArray name = QFile::encodeName(shown);
    const QString advice = QCoreApplication::translate(
        "chronelle::Startup", "Choisissez un dossier qui vous appartient, par exemple dans votre "
                              "dossier personnel, avec la variable CHRONELLE_HOME.");
    struct stat link {
    };
    struct stat st {
    };
    // A folder that cannot exist is no one else's: the start-up window tells the
    // user that nothing will be written.
    if (::lstat(name.constData(), &link) != 0 || ::stat(name.constData(), &st) != 0 ||
        !S_ISDIR(st.st_mode))
        return QString();
    const uid_t me = ::geteuid();
    // A link to the folder counts as the folder, provided the user made it.
    if ((S_ISLNK(link.st_mode) && link.st_uid != me) || st.st_uid != me)
        return lines(
            {QCoreApplication::translate("chronelle::Startup",
                                         "Le dossier des données appartient à un autre compte:"),
             shown,
             QCoreApplication::translate("chronelle::Startup",
                                         "Le programme ne l'utilise pas: ce compte pourrait y lire "
                                         "ou y remplacer vos fichiers."),
             advice});
    // Group write is the user's own only when no other account is in the group.
    if (othersCanWrite(st, me))
        return lines(
            {QCoreApplication::translate("chronelle::Startup",
                                         "Le dossier des données est accessible en écriture à "
                                         "d'autres comptes:"),
             shown,
             QCoreApplication::translate("chronelle::Startup",
                                         "Le programme ne l'utilise pas: ils pourraient y placer "
                                         "des liens vers vos fichiers. Retirez-leur ce droit "
                                         "(chmod go-w) ou choisissez un autre dossier."),
             advice});
    // Checked once at start, the folder must stay the one checked: no other
    // account may rename it away and put its own in its place.
    const QString parent = swappableParent(shown, me);
    if (!parent.isEmpty())
        return lines(
            {QCoreApplication::translate("chronelle::Startup",
                                         "Le dossier des données est placé dans un dossier que "
                                         "d'autres comptes peuvent modifier:"),
             parent,
             QCoreApplication::translate(
                 "chronelle::Startup", "Le programme ne l'utilise pas: ils pourraient remplacer le "
                                       "dossier des données par le leur:"),
             shown, advice});
    return QString();
}

QString ResourceFolder()
{
    const QString overridden = qEnvironmentVariable("CHRONELLE_SHARE");
    if (!overridden.isEmpty())
        return withSlash(QDir::cleanPath(overridden));
    return withSlash(QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                     QStringLiteral("/../share/chronelle")));
}

QString JournalPath()
{
    return ProgramFolder() + QStringLiteral("journal.txt");
}

bool FileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile();
}

bool FolderIsWritable(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

} // namespace chronelle
