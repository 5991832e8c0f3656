#include "core/privateprofile.h"

#include "core/atomicfile.h"

#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

namespace chronelle
{

namespace
{

const QByteArray kCrLf("\r\n");

// One physical line of the file, without its line end.
struct LineRef {
    qsizetype begin = 0;
    qsizetype end = 0;  // one past the last byte of the text
    qsizetype next = 0; // start of the following line
    // Where the next CR and LF were found: a file read line by line is searched
    // once for each, whatever its line ends (-1: not searched yet).
    qsizetype nextCr = -1;
    qsizetype nextLf = -1;
};

// Position of the first `c` at or after `from` (the data's size when none),
// kept in *found: an earlier answer at or after `from` still holds.
qsizetype firstOf(const QByteArray& data, qsizetype from, char c, qsizetype* found)
{
    if (*found < from) {
        const char* p = data.constData();
        const void* hit = memchr(p + from, c, size_t(data.size() - from));
        *found = hit ? static_cast<const char*>(hit) - p : data.size();
    }
    return *found;
}

// Lines end with CR LF, LF or a lone CR.
bool nextLine(const QByteArray& data, qsizetype from, LineRef* line)
{
    const qsizetype size = data.size();
    if (from >= size)
        return false;
    const char* p = data.constData();
    const qsizetype i = std::min(firstOf(data, from, '\r', &line->nextCr),
                                 firstOf(data, from, '\n', &line->nextLf));
    line->begin = from;
    line->end = i;
    if (i < size && p[i] == '\r' && i + 1 < size && p[i + 1] == '\n')
        line->next = i + 2;
    else
        line->next = (i < size) ? i + 1 : i;
    return true;
}

// Text of a line: UTF-8 when valid, else Latin-1 (older files).
QString decode(const char* data, qsizetype size)
{
    // A byte-order mark inside a line is text; the one opening the file is skipped
    // by trimRange.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(QByteArrayView(data, size));
    if (utf8.hasError())
        return QString::fromLatin1(data, size);
    return text;
}

// decode() into `out`; returns the length.
qsizetype decodeInto(const char* data, qsizetype size, QVarLengthArray<QChar, 128>* out)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    out->resize(std::max(size, utf8.requiredSpace(size)));
    const qsizetype length =
        utf8.appendToBuffer(out->data(), QByteArrayView(data, size)) - out->data();
    if (!utf8.hasError())
        return length;
    for (qsizetype i = 0; i < size; ++i)
        (*out)[i] = QChar(uchar(data[i]));
    return size;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Trims spaces and tabs; skips a UTF-8 byte-order mark at the very start of the file.
void trimRange(const QByteArray& data, qsizetype* b, qsizetype* e)
{
    const char* p = data.constData();
    if (*b == 0 && *e >= 3 && data.startsWith("\xEF\xBB\xBF"))
        *b = 3;
    while (*b < *e && isBlank(p[*b]))
        ++*b;
    while (*e > *b && isBlank(p[*e - 1]))
        --*e;
}

enum class LineKind { Other, Section, Key };

struct Parsed {
    LineKind kind = LineKind::Other;
    qsizetype nameBegin = 0, nameEnd = 0;   // section or key name
    qsizetype valueBegin = 0, valueEnd = 0; // value of a key line
};

Parsed parseLine(const QByteArray& data, const LineRef& line)
{
    Parsed out;
    qsizetype b = line.begin, e = line.end;
    trimRange(data, &b, &e);
    const char* p = data.constData();
    if (b >= e || p[b] == ';')
        return out;
    if (p[b] == '[') {
        // The name ends at the last "]", so connection names holding brackets
        // ("Orange [3G]") come back whole; a missing "]" takes the rest of the line.
        const char* last = static_cast<const char*>(memrchr(p + b + 1, ']', size_t(e - b - 1)));
        const qsizetype close = last ? last - p : e;
        qsizetype nb = b + 1, ne = close;
        while (nb < ne && isBlank(p[nb]))
            ++nb;
        while (ne > nb && isBlank(p[ne - 1]))
            --ne;
        out.kind = LineKind::Section;
        out.nameBegin = nb;
        out.nameEnd = ne;
        return out;
    }
    const char* eq = static_cast<const char*>(memchr(p + b, '=', size_t(e - b)));
    if (!eq)
        return out;
    qsizetype ne = eq - p;
    while (ne > b && isBlank(p[ne - 1]))
        --ne;
    qsizetype vb = (eq - p) + 1;
    while (vb < e && isBlank(p[vb]))
        ++vb;
    out.kind = LineKind::Key;
    out.nameBegin = b;
    out.nameEnd = ne;
    out.valueBegin = vb;
    out.valueEnd = e;
    return out;
}

// How names compare, in the file and in a call alike: line breaks and NULs read
// as spaces, surrounding white space is ignored, case is folded. So a name is
// written as it compares, and every name the file lists reads back by that name.
QString flatName(const QString& raw)
{
    QString flat = raw;
    for (QChar& c : flat)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
            c = QLatin1Char(' ');
    return flat.trimmed();
}

bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '\0';
}

struct Name {
    QString folded;
    bool ascii = true; // the folded name is plain ASCII
    explicit Name(const QString& raw) : folded(flatName(raw).toCaseFolded())
    {
        for (QChar c : folded)
            ascii = ascii && c.unicode() < 0x80;
    }

    bool matches(const QByteArray& data, qsizetype b, qsizetype e) const
    {
        const char* p = data.constData();
        bool plain = true;
        for (qsizetype i = b; plain && i < e; ++i)
            plain = static_cast<unsigned char>(p[i]) < 0x80;
        if (!plain) // may still fold to ASCII (the Kelvin sign to "k")
            return matchesText(p + b, e - b);
        if (!ascii)
            return false;
        // Fast path: ASCII on both sides, where folding is lower-casing.
        while (b < e && isAsciiSpace(p[b]))
            ++b;
        while (e > b && isAsciiSpace(p[e - 1]))
            --e;
        if (e - b != folded.size())
            return false;
        for (qsizetype i = 0; i < e - b; ++i) {
            char c = p[b + i];
            if (c == '\0')
                c = ' ';
            else if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
            if (c != folded[i].unicode())
                return false;
        }
        return true;
    }

    // flatName(decode(...)).toCaseFolded() == folded, without allocating two
    // strings for every section of a long journal: decoded on the stack, then
    // compared folding case as it goes (the same simple folding).
    bool matchesText(const char* data, qsizetype size) const
    {
        QVarLengthArray<QChar, 128> text;
        const qsizetype length = decodeInto(data, size, &text);
        for (qsizetype i = 0; i < length; ++i) {
            const char16_t c = text[i].unicode();
            if (c == u'\r' || c == u'\n' || c == 0)
                text[i] = QLatin1Char(' ');
        }
        return QStringView(text.data(), length).trimmed().compare(folded, Qt::CaseInsensitive) == 0;
    }
};

// Where a key stands in the file.
struct Location {
    bool sectionFound = false;
    qsizetype insertAt = -1; // after the last key line of the section
    bool keyFound = false;
    LineRef keyLine;
    Parsed keyParsed;
};

Location locate(const QByteArray& data, const Name& section, const Name& key)
{
    Location loc;
    bool inSection = false;
    bool done = false;
    LineRef line;
    qsizetype pos = 0;
    while (!done && nextLine(data, pos, &line)) {
        pos = line.next;
        const Parsed parsed = parseLine(data, line);
        if (parsed.kind == LineKind::Section) {
            if (inSection) {
                done = true; // first section of that name wins
                break;
            }
            if (!loc.sectionFound && section.matches(data, parsed.nameBegin, parsed.nameEnd)) {
                inSection = true;
                loc.sectionFound = true;
                loc.insertAt = line.next;
            }
        } else if (inSection && parsed.kind == LineKind::Key) {
            loc.insertAt = line.next;
            if (key.matches(data, parsed.nameBegin, parsed.nameEnd)) {
                loc.keyFound = true;
                loc.keyLine = line;
                loc.keyParsed = parsed;
                return loc;
            }
        }
    }
    return loc;
}

// A value, key or section name never carries a line break into the file.
QByteArray oneLine(const QString& text)
{
    QString flat = text;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    flat.replace(QChar(0), QLatin1Char(' '));
    return flat.toUtf8();
}

bool endsWithLineBreak(const QByteArray& data)
{
    return data.isEmpty() || data.endsWith('\n') || data.endsWith('\r');
}

// The file with the value set, the key's place already found by locate().
QByteArray withValueAt(const QByteArray& content, const Location& loc, const QString& section,
                       const QString& key, const QString& value)
{
    const QByteArray keyLine = flatName(key).toUtf8() + '=' + oneLine(value);
    QByteArray out;
    out.reserve(content.size() + keyLine.size() + section.size() + 8);
    if (loc.keyFound) {
        out.append(content.constData(), loc.keyLine.begin);
        out.append(keyLine);
        out.append(content.constData() + loc.keyLine.end, content.size() - loc.keyLine.end);
        return out;
    }
    if (loc.sectionFound) {
        out.append(content.constData(), loc.insertAt);
        if (!endsWithLineBreak(out))
            out.append(kCrLf);
        out.append(keyLine);
        out.append(kCrLf);
        out.append(content.constData() + loc.insertAt, content.size() - loc.insertAt);
        return out;
    }
    out.append(content);
    if (!endsWithLineBreak(out))
        out.append(kCrLf);
    out.append('[' + flatName(section).toUtf8() + ']');
    out.append(kCrLf);
    out.append(keyLine);
    out.append(kCrLf);
    return out;
}

QString valueAt(const QByteArray& content, const Location& loc)
{
    if (!loc.keyFound)
        return QString();
    return decode(content.constData() + loc.keyParsed.valueBegin,
                  loc.keyParsed.valueEnd - loc.keyParsed.valueBegin);
}

} // namespace

namespace profile
{

QString readValue(const QByteArray& content, const QString& section, const QString& key,
                  bool* found)
{
    const Location loc = locate(content, Name(section), Name(key));
    if (found)
        *found = loc.keyFound;
    return valueAt(content, loc);
}

QByteArray withValue(const QByteArray& content, const QString& section, const QString& key,
                     const QString& value)
{
    return withValueAt(content, locate(content, Name(section), Name(key)), section, key, value);
}

QStringList sectionNames(const QByteArray& content)
{
    QStringList names;
    QSet<QString> folded;
    LineRef line;
    qsizetype pos = 0;
    while (nextLine(content, pos, &line)) {
        pos = line.next;
        const Parsed parsed = parseLine(content, line);
        if (parsed.kind != LineKind::Section)
            continue;
        const QString name =
            decode(content.constData() + parsed.nameBegin, parsed.nameEnd - parsed.nameBegin);
        const QString key = flatName(name).toCaseFolded(); // names that compare equal
        if (folded.contains(key))
            continue;
        folded.insert(key);
        names.append(name);
    }
    return names;
}

QByteArray fileHeader(bool journal, const QDate& today)
{
    const QString rule = QStringLiteral(";---------------------------------");
    QStringList lines;
    // untranslated-begin: the fixed heading of the program's files
    if (journal) {
        lines << QStringLiteral(";*** CHRONELLE ***")
              << QStringLiteral(";--- Journal des connexions ---");
    } else {
        lines << QStringLiteral(";Chronelle");
    }
    lines << rule
          << QStringLiteral(";fichier créé le ") + today.toString(QStringLiteral("dd/MM/yyyy"))
          << rule << QStringLiteral(";ce fichier est un fichier de configuration.")
          << QStringLiteral(";ne le modifiez pas avec un éditeur de texte.")
          << QStringLiteral(";le programme risquerait de ne plus fonctionner correctement.")
          << QStringLiteral(";");
    // untranslated-end
    QByteArray out;
    for (const QString& line : lines)
        out += line.toUtf8() + kCrLf;
    return out;
}

} // namespace profile

QString ReadIniValue(const QString& file, const QString& section, const QString& key)
{
    QByteArray content;
    if (!readWholeFile(file, &content))
        return QString();
    return profile::readValue(content, section, key);
}

bool writeIniValue(const QString& section, const QString& key, const QString& value,
                   const QString& file)
{
    QByteArray content;
    if (!readWholeFile(file, &content))
        return false; // never replace a file we could not read
    const Location loc = locate(content, Name(section), Name(key));
    if (loc.keyFound && valueAt(content, loc) == value)
        return true; // unchanged: nothing to write
    return writeFileAtomically(file, withValueAt(content, loc, section, key, value));
}

bool writeIniValues(const QString& section, const QList<QPair<QString, QString>>& values,
                    const QString& file)
{
    QByteArray content;
    if (!readWholeFile(file, &content))
        return false;
    // One copy of the file at a time beside the one being made: the journal may
    // be large.
    bool changed = false;
    for (const auto& [key, value] : values) {
        const Location loc = locate(content, Name(section), Name(key));
        if (loc.keyFound && valueAt(content, loc) == value)
            continue;
        content = withValueAt(content, loc, section, key, value);
        changed = true;
    }
    if (!changed)
        return true;
    return writeFileAtomically(file, content);
}

bool WriteFileHeader(const QString& path, const QDate& today)
{
    const bool journal = QFileInfo(path).fileName() == QLatin1String("journal.txt");
    return writeFileAtomically(path, profile::fileHeader(journal, today));
}

} // namespace chronelle
