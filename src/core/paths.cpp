#include "core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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

QString ProgramFolder()
{
    QString folder = qEnvironmentVariable("CHRONELLE_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/chronelle");
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    QDir().mkpath(folder);
    return withSlash(folder);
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
