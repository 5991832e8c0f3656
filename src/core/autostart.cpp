#include "core/autostart.h"

#include "core/atomicfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace chronelle
{

QString autostartEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/chronelle.desktop");
}

QString programExecutablePath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/" CHRONELLE_FRONT_PATH));
}

QString desktopExecQuote(const QString& program)
{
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
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\'))
                out += QLatin1Char('\\');
            out += c;
        }
        out += QLatin1Char('"');
    }
    out.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // The key's value is itself a string in which a backslash is escaped.
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return out;
}

bool setAutostart(bool enabled)
{
    const QString path = autostartEntryPath();
    if (!enabled)
        return !QFileInfo::exists(path) || QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString entry;
    entry += QStringLiteral("[Desktop Entry]\n");
    entry += QStringLiteral("Type=Application\n");
    entry += QStringLiteral("Name=Chronelle\n");
    entry += QStringLiteral("Comment=Compteur de temps de connexion Internet\n");
    entry +=
        QStringLiteral("Exec=") + desktopExecQuote(programExecutablePath()) + QLatin1Char('\n');
    entry += QStringLiteral("Icon=chronelle\n");
    entry += QStringLiteral("Terminal=false\n");
    entry += QStringLiteral("Categories=Network;\n");
    entry += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    return writeFileAtomically(path, entry.toUtf8());
}

} // namespace chronelle
