#include "core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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
    const QString folder = dataFolderPath();
    QDir().mkpath(folder);
    return folder;
}

QString dataFolderRefusal(const QString& folder)
{
    const QString shown = QDir::cleanPath(folder);
    const QByteArray name = QFile::encodeName(shown);
    const QString advice =
        QStringLiteral("Choisissez un dossier qui vous appartient, par exemple dans votre "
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
        return lines({QStringLiteral("Le dossier des données appartient à un autre compte:"), shown,
                      QStringLiteral("Le programme ne l'utilise pas: ce compte pourrait y lire "
                                     "ou y remplacer vos fichiers."),
                      advice});
    // Group write is the user's own when the group is the user's.
    if ((st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && st.st_gid != ::getegid()))
        return lines({QStringLiteral("Le dossier des données est accessible en écriture à "
                                     "d'autres comptes:"),
                      shown,
                      QStringLiteral("Le programme ne l'utilise pas: ils pourraient y placer "
                                     "des liens vers vos fichiers. Retirez-leur ce droit "
                                     "(chmod go-w) ou choisissez un autre dossier."),
                      advice});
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
