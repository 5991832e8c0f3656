/*
 * Builds and maintains the desktop session's autostart entry for the program. desktopExecQuote
 * turns a path into one Exec argument. autostartExec prefixes the program's CHRONELLE_* variables
 * through env, and gives none when one of them points into a temporary folder. setAutostart and
 * replaceLegacyAutostart write the entry with writeFileAtomically and delete the entry kept under
 * the former name.
 */
#include "core/autostart.h"

#include "core/atomicfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <algorithm>

namespace chronelle
{

QString autostartEntryPath()
{
    // GenericConfigLocation is the user's configuration folder, so the entry is per user.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/") + kApplicationId + QStringLiteral(".desktop");
}

QString legacyAutostartEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/chronelle.desktop");
}

QString programExecutablePath()
{
    // CHRONELLE_FRONT_PATH is joined to the program's own folder; cleanPath resolves its "." and
    // ".." segments.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/" CHRONELLE_FRONT_PATH));
}

QString desktopExecQuote(const QString& program)
{
    // A path is quoted only when it holds one of these characters.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = false;
    for (QChar c : program)
        needsQuotes = needsQuotes || reserved.contains(c);
    QString out;
    if (!needsQuotes) {
        out = program;
    } else {
        out = QStringLiteral("\"");
        for (QChar c : program) {
            // Inside the quotes, double quote, backquote, dollar and backslash get a backslash.
            // Example: /opt/my app becomes "/opt/my app".
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\'))
                out += QLatin1Char('\\');
            out += c;
        }
        out += QLatin1Char('"');
    }
    // A literal % is doubled, so 50% becomes 50%%.
    out.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // The key's value is itself a string in which a backslash is escaped.
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return out;
}

std::optional<QString> autostartExec(const QString& program, const QStringList& variables,
                                     const QStringList& temporaryFolders)
{
    QString exec;
    for (const QString& variable : variables) {
        // The value is what follows the first '='. Without '=', indexOf gives -1, so the whole
        // string is taken.
        const QString value = variable.mid(variable.indexOf(QLatin1Char('=')) + 1);
        if (value.startsWith(QLatin1Char('/'))) {
            const QString path = QDir::cleanPath(value);
            for (const QString& folder : temporaryFolders) {
                const QString root = QDir::cleanPath(folder);
                // Paths are compared cleaned, and a folder only matches with a following slash, so
                // /tmpfoo is not inside /tmp.
                if (path == root || path.startsWith(root + QLatin1Char('/')))
                    return std::nullopt;
            }
        }
        exec += desktopExecQuote(variable) + QLatin1Char(' ');
    }
    // Example: ["CHRONELLE_HOME=/home/u/c"] with /usr/bin/chronelle gives "env
    // CHRONELLE_HOME=/home/u/c /usr/bin/chronelle". With no variables, there is no env prefix.
    if (!exec.isEmpty())
        exec.prepend(QStringLiteral("env "));
    return exec + desktopExecQuote(program);
}

QStringList programVariables()
{
    // The variables the program itself reads; any other is not its own.
    static const QStringList known{
        QStringLiteral("CHRONELLE_DIALUP"), QStringLiteral("CHRONELLE_HOME"),
        QStringLiteral("CHRONELLE_LEDGER_SECONDS"), QStringLiteral("CHRONELLE_NM_TYPES"),
        QStringLiteral("CHRONELLE_SHARE")};
    QStringList variables;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Variables that are unset or empty are left out. The order is that of the list.
    for (const QString& name : known)
        if (!environment.value(name).isEmpty())
            variables << name + QLatin1Char('=') + environment.value(name);
    return variables;
}

namespace
{

std::optional<QString> thisProgramExec()
{
    return autostartExec(programExecutablePath(), programVariables(),
                         {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp"),
                          QStringLiteral("/dev/shm")});
}

bool writeEntry(const QString& exec)
{
    const QString path = autostartEntryPath();
    // The result of mkpath is not checked; a missing folder makes writeFileAtomically fail, and so
    // returns false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString entry;
    // untranslated-begin: the autostart entry is a file the desktop reads
    entry += QStringLiteral("[Desktop Entry]\n");
    entry += QStringLiteral("Type=Application\n");
    entry += QStringLiteral("Name=Chronelle\n");
    entry += QStringLiteral("Comment=Compteur de temps de connexion Internet\n");
    entry += QStringLiteral("Exec=") + exec + QLatin1Char('\n');
    entry += QStringLiteral("Icon=") + kApplicationId + QLatin1Char('\n');
    entry += QStringLiteral("Terminal=false\n");
    entry += QStringLiteral("Categories=Network;\n");
    entry += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    // untranslated-end
    if (!writeFileAtomically(path, entry.toUtf8()))
        return false;
    // The entry of the program's former name starts it no more.
    const QString legacy = legacyAutostartEntryPath();
    return !QFileInfo::exists(legacy) || QFile::remove(legacy);
}

bool removeEntry(const QString& path)
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}

} // namespace

bool setAutostart(bool enabled)
{
    if (!enabled) {
        // Both removals are always attempted; the result is false when either failed.
        const bool legacyRemoved = removeEntry(legacyAutostartEntryPath());
        return removeEntry(autostartEntryPath()) && legacyRemoved;
    }
    const std::optional<QString> exec = thisProgramExec();
    // A run on a temporary folder (a trial, a test) registers nothing.
    return !exec || writeEntry(*exec);
}

bool replaceLegacyAutostart()
{
    // With no legacy entry, nothing is written.
    if (!QFileInfo::exists(legacyAutostartEntryPath()))
        return true;
    const std::optional<QString> exec = thisProgramExec();
    return !exec || writeEntry(*exec);
}

} // namespace chronelle
