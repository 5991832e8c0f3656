#include "core/journal.h"

#include "core/atomicfile.h"
#include "core/journalreader.h"
#include "core/paths.h"
#include "core/privateprofile.h"
#include "core/records.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace chronelle
{

QString journalDuration(qint64 seconds)
{
    const qint64 n = seconds < 0 ? 0 : seconds;
    return QStringLiteral("%1h%2mn%3sec")
        .arg(n / 3600, 2, 10, QLatin1Char('0'))
        .arg((n % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(n % 60, 2, 10, QLatin1Char('0'));
}

QString journalLineStart(const QString& connection, const QTime& start)
{
    // untranslated-begin: the journal's line, its own fixed French form
    return QStringLiteral("Fai:") + connection + QStringLiteral(" - Début:") +
           start.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" - Durée:");
    // untranslated-end
}

QString journalSection(const QDate& day)
{
    // untranslated: the journal's day heading, its own date form
    return QLocale::system().toString(day, QStringLiteral("dddd d MMMM yyyy"));
}

QString journalSectionIn(const QByteArray& content, const QDate& day)
{
    const QString usual = journalSection(day);
    const QStringList names = profile::sectionNames(content);
    for (const QString& name : names)
        if (name.trimmed().compare(usual, Qt::CaseInsensitive) == 0)
            return usual;
    // Written under another desktop language: the day keeps its one section.
    const JournalDayNames dayNames(journalLocales());
    for (auto it = names.crbegin(); it != names.crend(); ++it)
        if (dayNames.parse(it->trimmed()) == day)
            return *it;
    return usual;
}

namespace
{

// The section of `day` in the journal file as it is now.
QString journalSectionInFile(const QString& journalPath, const QDate& day)
{
    QByteArray content;
    if (readOwnFile(journalPath, &content, sizeLimitFor(journalPath)) != FileState::Read)
        return journalSection(day);
    return journalSectionIn(content, day);
}

} // namespace

namespace
{

// What one more line may add to the journal besides its text: the day's section
// name and its counter.
constexpr qint64 kLineOverhead = 256;

// The journal is a regular file the line would take beyond `limit`.
bool wouldPassLimit(const QString& journalPath, const QString& line, qint64 limit)
{
    struct stat st {
    };
    if (::lstat(QFile::encodeName(journalPath).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return qint64(st.st_size) + line.toUtf8().size() + kLineOverhead > limit;
}

// Renames the journal aside as "journal.txt.endommage", or, that name being
// taken by a journal set aside earlier, "journal.txt.endommage.2" and on: a
// full journal is never replaced. The new name, "" when it could not be moved.
QString setJournalAside(const QString& journalPath)
{
    const QString first = journalPath + QStringLiteral(".endommage");
    for (int n = 1; n <= 999; ++n) {
        const QString aside = n == 1 ? first : first + QStringLiteral(".%1").arg(n);
        struct stat st {
        };
        if (::lstat(QFile::encodeName(aside).constData(), &st) == 0)
            continue;
        if (errno != ENOENT)
            return QString();
        return ::rename(QFile::encodeName(journalPath).constData(),
                        QFile::encodeName(aside).constData()) == 0
                   ? aside
                   : QString();
    }
    return QString();
}

} // namespace

bool appendJournalLine(const QString& journalPath, const QDate& day, const QString& line,
                       QString* setAside, qint64 limit)
{
    if (limit < 0)
        limit = sizeLimitFor(journalPath);
    if (wouldPassLimit(journalPath, line, limit)) {
        // Set aside by a rename: nothing of the full journal is read or copied.
        const QString aside = setJournalAside(journalPath);
        if (!aside.isEmpty()) {
            if (setAside)
                *setAside = aside;
            WriteFileHeader(journalPath, day);
        }
    }
    // Read once: the journal is the largest file. A journal that cannot be read
    // is never replaced.
    QByteArray content;
    if (!readWholeFile(journalPath, &content))
        return false;
    const QString section = journalSectionIn(content, day);
    // untranslated: a key of the journal
    const QString countKey = QStringLiteral("Nombre de connexions");
    const qint64 count = leadingWhole(profile::readValue(content, section, countKey).trimmed());
    const qint64 number = count >= 1 ? count + 1 : 1;
    const QString numberText = QString::number(number);
    // The day's counter first, then the line, in one replace of the file: each
    // replace waits for the disk. One copy at a time beside the one being made.
    content = profile::withValue(content, section, countKey, numberText);
    content = profile::withValue(content, section, numberText, line);
    return writeFileAtomically(journalPath, content);
}

QString journalSetAsideMessage(const QString& journalPath, const QString& aside)
{
    return lines(
        {QCoreApplication::translate(
             "chronelle::Journal", "Le journal des connexions a atteint sa taille limite (1 Go):"),
         journalPath,
         QCoreApplication::translate("chronelle::Journal", "Il a été mis de côté sous le nom:"),
         aside,
         QCoreApplication::translate("chronelle::Journal",
                                     "Un nouveau journal a été commencé avec la dernière "
                                     "connexion. Les statistiques ne comptent que les connexions "
                                     "du nouveau journal.")});
}

QString lastJournalLine(const QString& journalPath, const QDate& day)
{
    const QString section = journalSectionInFile(journalPath, day);
    // untranslated-begin: a key of the journal
    const qint64 count =
        leadingWhole(ReadIniValue(journalPath, section, QStringLiteral("Nombre de connexions")));
    // untranslated-end
    return ReadIniValue(journalPath, section, QString::number(count));
}

bool journalHasLine(const QString& journalPath, const QDate& day, const QString& line)
{
    QByteArray content;
    if (!readWholeFile(journalPath, &content))
        return false;
    const QString section = journalSection(day);
    // untranslated-begin: a key of the journal
    const qint64 count =
        leadingWhole(profile::readValue(content, section, QStringLiteral("Nombre de connexions")));
    // untranslated-end
    // The day's last lines: a ledger holds a few connections, never more.
    for (qint64 n = count; n >= 1 && n > count - 50; --n) {
        bool found = false;
        const QString value = profile::readValue(content, section, QString::number(n), &found);
        if (!found)
            break;
        if (value == line)
            return true;
    }
    return false;
}

} // namespace chronelle
