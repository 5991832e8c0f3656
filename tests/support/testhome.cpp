/*
 * Builds a throwaway home in a temporary directory and points the program's data folder and the
 * XDG configuration, data and runtime variables into it; whole-file read and write helpers go with
 * it.
 */
#include "testhome.h"

#include <QDir>
#include <QFile>

namespace chronelle::test
{

TestHome::TestHome()
{
    const QString root = m_dir.path();
    for (const char* sub : {"data", "config", "xdgdata", "runtime"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    // The runtime folder is made owner-only, as the XDG runtime directory is required to be.
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("CHRONELLE_HOME", QFile::encodeName(root + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/xdgdata")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + QStringLiteral("/runtime")));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as a failure, as does a file that cannot be opened.
    return file.write(content) == content.size();
}

} // namespace chronelle::test
