/*
 * Keeps the settings in the QSettings-format file under the generic config location and supplies
 * the clock that counts sleep. Each read loads the whole file again and looks the key up through
 * settingsfile. Each write reads the file, applies every value through settingsfile::withValue,
 * and replaces the file atomically only when its bytes changed. SystemClock measures monotonic
 * time from the boot-time reading taken at its construction.
 */
#include "core/systemservices.h"

#include "core/atomicfile.h"
#include "core/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <ctime>

namespace chronelle
{

namespace
{
// Where QSettings keeps the settings of organisation and application "Chronelle".
QString settingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Chronelle/Chronelle.conf");
}
} // namespace

QString QtSettingsStore::read(const QString& key) const
{
    // Plain reads only look in group "parametres", the group that storeValues writes to.
    return readGroup(QStringLiteral("parametres"), key);
}

bool QtSettingsStore::storeValue(const QString& key, const QString& value)
{
    return storeValues({{key, value}});
}

bool QtSettingsStore::storeValues(const QList<QPair<QString, QString>>& values)
{
    const QString path = settingsPath();
    QByteArray content;
    // Reading first, then editing, keeps the other keys and groups of the file as they were.
    if (!readWholeFile(path, &content))
        return false; // never replace a file that could not be read
    QByteArray changed = content;
    for (const auto& [key, value] : values)
        changed = settingsfile::withValue(changed, QStringLiteral("parametres"), key, value);
    // Storing values the file already holds leaves the file untouched.
    if (changed == content)
        return true;
    // Creates the folder first, so the first save works on a machine without a config folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return writeFileAtomically(path, changed);
}

QString QtSettingsStore::readGroup(const QString& group, const QString& key) const
{
    QByteArray content;
    if (!readWholeFile(settingsPath(), &content))
        return QString();
    return settingsfile::readValue(content, group, key);
}

QString QtSettingsStore::fileName() const
{
    return settingsPath();
}

qint64 bootTimeMs()
{
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        clock_gettime(CLOCK_MONOTONIC, &now); // a kernel without it (before 2.6.39)
    // Seconds and nanoseconds become milliseconds, truncated: 5 s and 250999999 ns give 5250 ms.
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace chronelle
