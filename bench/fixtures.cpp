/*
 * Generates the benchmark files in memory and writes them to disk. generateJournal writes a
 * header, then one section per day from the first day to journalLastDay, each with a connection
 * count and that many numbered lines drawn from a linear congruential generator with a fixed seed,
 * so the draws repeat from run to run. generateConfig writes one section per connection with times
 * derived from its index. withHashComments changes the comment mark at line starts, and
 * restoreFile writes and syncs a file, ending the process if it cannot.
 */
#include "fixtures.h"

#include "core/journal.h"
#include "core/privateprofile.h"
#include "core/records.h"

#include <QFile>
#include <QTime>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace chronelle::bench
{

namespace
{
const QByteArray kCrLf("\r\n");

// One "key=value" line, both sides in UTF-8 and ended by CR LF as the program ends its lines.
QByteArray line(const QString& key, const QString& value)
{
    return key.toUtf8() + '=' + value.toUtf8() + kCrLf;
}
} // namespace

QDate journalLastDay()
{
    // A fixed day, so the generated sections and reset dates do not depend on the day the
    // benchmark runs.
    return QDate(2026, 12, 12);
}

// The number is 1-based and padded to three digits: index 0 gives "n°001", index 255 gives
// "n°256".
QString connectionName(int index)
{
    // Long names, as providers' numbers and regions make them.
    return QStringLiteral("Fournisseur d'accès régional n°%1 (numéro national, 56k)")
        .arg(index + 1, 3, 10, QLatin1Char('0'));
}

QByteArray generateJournal()
{
    const QDate last = journalLastDay();
    // Going back kJournalDays − 1 days makes the inclusive loop below write exactly kJournalDays
    // sections.
    const QDate first = last.addDays(1 - kJournalDays);
    QByteArray out = profile::fileHeader(true, first);
    // 7 691 connections over 3 650 days: two a day, three on every ninth-or-so
    // day, so that the file has about 15 000 lines.
    const int extra = 15000 - profile::fileHeader(true, first).count('\n') - 4 * kJournalDays;
    quint32 seed = 12345;
    int step = 0;
    for (QDate day = first; day <= last; day = day.addDays(1), ++step) {
        // A day gets a third connection when step × extra / kJournalDays rises by one between this
        // step and the next, which for extra between 0 and kJournalDays happens on exactly `extra`
        // days, spread evenly; qint64 keeps the product from overflowing.
        const int count =
            2 + ((qint64(step) * extra) / kJournalDays != (qint64(step + 1) * extra) / kJournalDays
                     ? 1
                     : 0);
        out += '[' + journalSection(day).toUtf8() + ']' + kCrLf;
        out += line(QStringLiteral("Nombre de connexions"), QString::number(count));
        for (int n = 1; n <= count; ++n) {
            // Unsigned arithmetic wraps modulo 2^32; each draw feeds connection, start and
            // duration from different bits of the same value.
            seed = seed * 1103515245u + 12345u;
            const int connection = int((seed >> 8) % kConnections);
            // Starts fall between 08:00:00 and 21:59:59, durations between 60 and 7 259 seconds.
            const QTime start(8 + int((seed >> 4) % 14), int(seed % 60), int((seed >> 12) % 60));
            const qint64 seconds = 60 + qint64((seed >> 16) % 7200);
            out += line(QString::number(n), journalLineStart(connectionName(connection), start) +
                                                journalDuration(seconds));
        }
    }
    return out;
}

QByteArray generateConfig()
{
    QByteArray out = profile::fileHeader(false, journalLastDay().addYears(-10));
    for (int i = 0; i < kConnections; ++i) {
        // Reset days run from 1 to 28, days that every month has.
        const int day = 1 + i % 28;
        out += '[' + connectionName(i).toUtf8() + ']' + kCrLf;
        // For connection 0 the total is 36 000 s, the connected time 1 200 s and the remaining 34
        // 800 s; remaining is always total minus connected.
        out += line(kTempsTotal, QString::number(3600 * (10 + i % 90)));
        out += line(kTempsConnecte, QString::number(37 * i + 1200));
        out += line(kTempsRestant, QString::number(3600 * (10 + i % 90) - (37 * i + 1200)));
        out += line(kReinitialisation, resetValue(nextResetDate(day, journalLastDay()), day));
        out += line(kPageDemarrage, kMakerHomePage);
    }
    return out;
}

QByteArray withHashComments(const QByteArray& content)
{
    QByteArray out = content;
    qsizetype pos = 0;
    // Only the first byte of each line is looked at, and the change keeps the length, so every
    // offset in the file stays the same.
    while (pos < out.size()) {
        if (out[pos] == ';')
            out[pos] = '#';
        const qsizetype end = out.indexOf('\n', pos);
        // A last line without a newline ends the scan.
        if (end < 0)
            break;
        pos = end + 1;
    }
    return out;
}

void restoreFile(const QString& path, const QByteArray& content)
{
    const QByteArray name = QFile::encodeName(path);
    // O_TRUNC so that a shorter content leaves no old bytes behind.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    qsizetype done = 0;
    // Loops over partial writes; a write returning 0 or −1 is taken as a failure.
    while (ok && done < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        ok = n > 0;
        done += ok ? n : 0;
    }
    // Syncing here keeps the flush of the restored file out of the timed operation that follows.
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", name.constData());
        std::exit(1);
    }
}

} // namespace chronelle::bench
