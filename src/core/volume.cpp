/*
 * Formats and parses the volumes file, a tab-separated text file of per-connection byte counts,
 * and its correction comments. Lines go in through appendVolumeLine or appendVolumeComment, which
 * rewrite the whole file atomically and add a heading when the file is new or empty.
 * readVolumeLines and readVolumeCorrections read it back and skip lines that do not parse.
 * attachVolumes then copies the counts onto journal entries that match by day, start time and
 * connection name.
 */
#include "core/volume.h"

#include "core/atomicfile.h"
#include "core/language.h"
#include "core/paths.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace chronelle
{

QString formatVolume(qint64 bytes)
{
    // Negative counts are shown as 0; both 0 and 1 take the singular "octet".
    const qint64 n = bytes < 0 ? 0 : bytes;
    if (n < 1024)
        return (n > 1 ? QCoreApplication::translate("chronelle::Volume", "%1 octets")
                      : QCoreApplication::translate("chronelle::Volume", "%1 octet"))
            .arg(n);
    static const char* const units[] = {QT_TRANSLATE_NOOP("chronelle::Volume", "Ko"),
                                        QT_TRANSLATE_NOOP("chronelle::Volume", "Mo"),
                                        QT_TRANSLATE_NOOP("chronelle::Volume", "Go")};
    double value = double(n);
    int unit = -1;
    // Tenths of the unit, rounded half up; 1024,0 of a unit moves to the next.
    qint64 tenths = 0;
    // Divides until the rounded tenths stay under 10240, stopping at Go. Example: 1048575 bytes is
    // 1023.999 Ko, whose tenths round to 10240, so it goes on to Mo and gives 10 tenths of a Mo.
    do {
        value /= 1024.0;
        ++unit;
        tenths = qint64(std::floor(value * 10.0 + 0.5));
    } while (tenths >= 10240 && unit < 2);
    return shownTenths(tenths) + QLatin1Char(' ') +
           QCoreApplication::translate("chronelle::Volume", units[unit]);
}

qint64 readByteCount(const QString& text)
{
    // Reads only the leading digits: "12abc" gives 12, while "" and "-5" give 0.
    const QString t = text.trimmed();
    qint64 value = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        const int digit = c.unicode() - '0';
        // Saturates at the qint64 maximum instead of overflowing when another digit would pass it.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::numeric_limits<qint64>::max();
        value = value * 10 + digit;
    }
    return value;
}

qint64 counterGrowth(qint64 atStart, qint64 atEnd)
{
    if (atStart < 0 || atEnd < 0)
        return -1;
    // A smaller end value is taken as a counter that restarted at zero: start 5000, end 300 gives
    // 300. Any negative reading gives -1.
    return atEnd >= atStart ? atEnd - atStart : atEnd;
}

QString VolumePath()
{
    return ProgramFolder() + kVolumeFile;
}

namespace
{
// A name holding a tab, a line break or opening with a backslash is written
// escaped, after a backslash that marks it so: "\\" for a backslash, "\t",
// "\r" and "\n". Other names are written as they are, as they always were.
QString nameField(const QString& name)
{
    // Example: "a", tab, "b" is written as a backslash, "a", backslash, "t", "b". A name starting
    // with a backslash gets a marking backslash followed by its own doubled one.
    const bool plain = !name.startsWith(QLatin1Char('\\')) && !name.contains(QLatin1Char('\t')) &&
                       !name.contains(QLatin1Char('\r')) && !name.contains(QLatin1Char('\n'));
    if (plain)
        return name;
    QString out = QStringLiteral("\\");
    for (const QChar c : name) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

QString nameFromField(QStringView field)
{
    // A field without the leading backslash was written plain and is returned unchanged.
    if (!field.startsWith(QLatin1Char('\\')))
        return field.toString();
    QString name;
    for (qsizetype i = 1; i < field.size(); ++i) {
        const QChar c = field[i];
        // A trailing lone backslash is kept as is; an unknown escape keeps the character after it,
        // so backslash "q" gives "q".
        if (c != QLatin1Char('\\') || i + 1 == field.size()) {
            name += c;
            continue;
        }
        const QChar next = field[++i];
        name += next == QLatin1Char('t')   ? QChar(QLatin1Char('\t'))
                : next == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                : next == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                                           : next;
    }
    return name;
}
} // namespace

QString volumeLineText(const VolumeLine& line)
{
    const QLatin1Char tab('\t');
    // Day in ISO form, start as HH:mm:ss, negative counts written as 0, and the name escaped when
    // needed.
    return line.day.toString(Qt::ISODate) + tab + line.start.toString(QStringLiteral("HH:mm:ss")) +
           tab + QString::number(std::max<qint64>(0, line.received)) + tab +
           QString::number(std::max<qint64>(0, line.sent)) + tab + nameField(line.connection);
}

namespace
{

bool allDigits(QStringView text)
{
    // Empty fields and fields longer than 19 digits are refused; a 19-digit value above the
    // maximum still saturates in readByteCount.
    if (text.isEmpty() || text.size() > 19)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

QList<VolumeLine> readVolumeLines(const QByteArray& content)
{
    QList<VolumeLine> lines;
    const QString text = QString::fromUtf8(content);
    for (QStringView raw : QStringView(text).split(QLatin1Char('\n'))) {
        // Strips the CR of CRLF line ends, which appendVolumeText writes.
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        if (raw.isEmpty() || raw.startsWith(QLatin1Char(';')))
            continue;
        const QList<QStringView> fields = raw.split(QLatin1Char('\t'));
        // Lines starting with ';' (heading and comments), lines with fewer than five fields, and
        // lines with non-numeric counts are skipped silently.
        if (fields.size() < 5 || !allDigits(fields[2]) || !allDigits(fields[3]))
            continue;
        VolumeLine line;
        line.day = QDate::fromString(fields[0].toString(), Qt::ISODate);
        line.start = QTime::fromString(fields[1].toString(), QStringLiteral("HH:mm:ss"));
        line.received = readByteCount(fields[2].toString());
        line.sent = readByteCount(fields[3].toString());
        // The name runs to the end of the line.
        const qsizetype nameAt =
            fields[0].size() + fields[1].size() + fields[2].size() + fields[3].size() + 4;
        line.connection = nameFromField(raw.mid(nameAt));
        // An invalid day or time, or an empty name, drops the line.
        if (!line.day.isValid() || !line.start.isValid() || line.connection.isEmpty())
            continue;
        lines.append(line);
    }
    return lines;
}

std::optional<VolumeCorrection> readCorrectionLine(QStringView line)
{
    if (line.startsWith(QLatin1Char(';')))
        line = line.mid(1);
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    // The figures are whole numbers of at most 18 digits; the name runs to the
    // line's end, whatever it holds.
    // untranslated-begin: a line of the corrections file
    static const QRegularExpression form(QStringLiteral(
        "^correction du (\\d{4}-\\d{2}-\\d{2}) (\\d{2}:\\d{2}:\\d{2}) : temps (\\d{1,18}) -> "
        "(\\d{1,18}) s, volume (\\d{1,18}) -> (\\d{1,18}) octets : (.+)$"));
    // untranslated-end
    const QRegularExpressionMatch match = form.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    VolumeCorrection correction;
    correction.day = QDate::fromString(match.captured(1), Qt::ISODate);
    correction.time = QTime::fromString(match.captured(2), QStringLiteral("HH:mm:ss"));
    // The pattern checks only the shape; a day 30 in February matches but is refused here.
    if (!correction.day.isValid() || !correction.time.isValid())
        return std::nullopt;
    // At most 18 digits always fit in qint64, so toLongLong cannot overflow.
    correction.secondsBefore = match.captured(3).toLongLong();
    correction.secondsAfter = match.captured(4).toLongLong();
    correction.bytesBefore = match.captured(5).toLongLong();
    correction.bytesAfter = match.captured(6).toLongLong();
    correction.connection = match.captured(7);
    return correction;
}

QList<VolumeCorrection> readVolumeCorrections(const QByteArray& content)
{
    QList<VolumeCorrection> corrections;
    const QString text = QString::fromUtf8(content);
    for (QStringView raw : QStringView(text).split(QLatin1Char('\n'))) {
        // Heading and free comments also start with ';', but they fail the pattern and are
        // dropped.
        if (!raw.startsWith(QLatin1Char(';')))
            continue;
        if (const auto correction = readCorrectionLine(raw))
            corrections.append(*correction);
    }
    return corrections;
}

namespace
{

bool appendVolumeText(const QString& path, const QString& text)
{
    QByteArray content;
    bool exists = false;
    // On a read failure nothing is written, so an unreadable file is never replaced.
    if (!readWholeFile(path, &content, &exists))
        return false;
    // A missing or empty file gets the two-line heading before the new line.
    if (!exists || content.isEmpty()) {
        // untranslated-begin: the volumes file's heading
        content = QStringLiteral(";Chronelle - volume de données des connexions du journal\r\n"
                                 ";jour du journal, début, octets reçus, octets envoyés, "
                                 "connexion (séparés par des tabulations)\r\n")
                      .toUtf8();
        // untranslated-end
    } else if (!content.endsWith('\n')) {
        // Ends an unterminated last line first, so the new text starts on a line of its own.
        content += "\r\n";
    }
    content += text.toUtf8() + "\r\n";
    return writeFileAtomically(path, content);
}

} // namespace

bool appendVolumeLine(const QString& path, const VolumeLine& line)
{
    return appendVolumeText(path, volumeLineText(line));
}

bool appendVolumeComment(const QString& path, const QString& text)
{
    QString flat = text;
    // Line breaks and tabs become spaces, so the comment stays one line that readVolumeLines will
    // skip.
    for (QChar& c : flat) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return appendVolumeText(path, QLatin1Char(';') + flat);
}

bool volumeFileHasLine(const QString& path, const VolumeLine& line)
{
    QByteArray content;
    // An unreadable file answers false, as if the line were absent.
    if (!readWholeFile(path, &content))
        return false;
    const QList<VolumeLine> lines = readVolumeLines(content);
    // Only day, start and name are compared; differing byte counts still count as the same line.
    return std::any_of(lines.begin(), lines.end(), [&](const VolumeLine& there) {
        return there.day == line.day && there.start == line.start &&
               there.connection == line.connection;
    });
}

void attachVolumes(QList<JournalEntry>& entries, const QList<VolumeLine>& volumes)
{
    // With no lines, every entry keeps its counts.
    if (volumes.isEmpty())
        return;
    // Lines by their key, in file order; each is used once.
    QHash<QString, QList<const VolumeLine*>> byKey;
    const auto key = [](const QDate& day, const QTime& start, const QString& name) {
        return day.toString(Qt::ISODate) + start.toString(QStringLiteral("HH:mm:ss")) + name;
    };
    // Lines with the same key are queued in file order, so entries with that key take them one
    // each, in turn.
    for (const VolumeLine& line : volumes)
        byKey[key(line.day, line.start, line.connection)].append(&line);
    for (JournalEntry& entry : entries) {
        auto it = byKey.find(key(entry.day, entry.start, entry.connection));
        // Entries with no line, or whose key's lines are all taken, keep their existing counts.
        if (it == byKey.end() || it->isEmpty())
            continue;
        const VolumeLine* line = it->takeFirst();
        entry.received = line->received;
        entry.sent = line->sent;
    }
}

} // namespace chronelle
