/*
 * Converts keys and string values to and from the escaped text that QSettings writes in its ini
 * files, and hands the escaped forms to the private-profile store for the lookup or the rewrite.
 * readValue escapes the key, looks it up, falls back to the key exactly as given, and unescapes
 * the raw value it finds. withValue escapes both the key and the value and returns new file
 * content from the content passed in.
 */
#include "core/settingsfile.h"

#include "core/privateprofile.h"

#include <QStringDecoder>

#include <algorithm>
#include <iterator>

namespace chronelle::settingsfile
{

namespace
{

// Upper-case digits for the key escapes: 'é' (0xE9) becomes "%E9".
const char kHexDigits[] = "0123456789ABCDEF";

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

int hexValue(char16_t c)
{
    if (c <= u'9')
        return c - u'0';
    // Only called after isHexDigit; OR-ing 0x20 folds 'A'-'F' onto 'a'-'f', so 'C' (0x43) becomes
    // 'c' (0x63), and 'c' - 'a' + 10 gives 12.
    return (c | 0x20) - u'a' + 10;
}

// Trailing spaces of an unquoted piece do not belong to the value.
void chopSpaces(QString* text, qsizetype limit)
{
    // Never goes below `limit`, so spaces that come from an escape or from a quoted section stay.
    qsizetype end = text->size();
    while (end > limit && (text->at(end - 1) == u' ' || text->at(end - 1) == u'\t'))
        --end;
    text->truncate(end);
}

} // namespace

QByteArray escapedKey(const QString& key)
{
    QByteArray out;
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                   (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' || c == u'.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += kHexDigits[c / 16];
            out += kHexDigits[c % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHexDigits[(c >> shift) & 0xF];
        }
    }
    return out;
}

QByteArray escapedValue(const QString& value)
{
    QByteArray out;
    if (value.startsWith(u'@'))
        out += '@'; // "@..." would read as a typed value
    // Set once a ';', ',' or '=' appears anywhere, so that the whole value is quoted at the end.
    bool quotes = false;
    // After a "\x" escape, a hex digit that follows would be read as part of it. For example, 0x01
    // then 'A' would be "\x1A", one character, so the 'A' is written as "\x41".
    bool escapeNextIfHex = false;
    QString plain; // written as UTF-8 in one piece, so surrogate pairs stay whole
    const auto flush = [&] {
        out += plain.toUtf8();
        plain.clear();
    };
    for (const QChar qc : value) {
        const char16_t c = qc.unicode();
        if (c == u';' || c == u',' || c == u'=')
            quotes = true;
        // The continue skips the reset below, so a whole run of hex digits after such an escape is
        // escaped one by one.
        if (escapeNextIfHex && isHexDigit(c)) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextIfHex = false;
        static const char16_t named[][2] = {{u'\a', u'a'}, {u'\b', u'b'}, {u'\f', u'f'},
                                            {u'\n', u'n'}, {u'\r', u'r'}, {u'\t', u't'},
                                            {u'\v', u'v'}, {u'"', u'"'},  {u'\\', u'\\'}};
        const auto* code = std::find_if(std::begin(named), std::end(named),
                                        [c](const char16_t* n) { return n[0] == c; });
        if (code != std::end(named)) {
            flush();
            out += '\\';
            out += char((*code)[1]);
        } else if (c <= 0x1F) {
            flush();
            out += "\\x" + QByteArray::number(c, 16);
            escapeNextIfHex = true;
        } else {
            plain += qc;
        }
    }
    flush();
    // Leading or trailing spaces also need quotes, because the reader trims them from an unquoted
    // piece.
    if (quotes || out.startsWith(' ') || out.endsWith(' '))
        out = '"' + out + '"';
    return out;
}

QString unescapedValue(const QString& raw)
{
    QString out;
    bool inQuotes = false;
    bool pieceQuoted = false;
    // The length of `out` below which trailing spaces are not trimmed. It moves past skipped
    // leading spaces, escapes and closing quotes.
    qsizetype chopLimit = 0;
    qsizetype i = 0;
    const qsizetype size = raw.size();
    const auto skipSpaces = [&] {
        while (i < size && (raw[i] == u' ' || raw[i] == u'\t'))
            ++i;
        chopLimit = out.size();
    };
    skipSpaces();
    while (i < size) {
        const char16_t c = raw[i].unicode();
        if (c == u'\\') {
            // A backslash at the very end is dropped.
            if (++i >= size)
                break;
            const char16_t e = raw[i++].unicode();
            static const char16_t codes[][2] = {{u'a', u'\a'},  {u'b', u'\b'}, {u'f', u'\f'},
                                                {u'n', u'\n'},  {u'r', u'\r'}, {u't', u'\t'},
                                                {u'v', u'\v'},  {u'"', u'"'},  {u'?', u'?'},
                                                {u'\'', u'\''}, {u'\\', u'\\'}};
            bool simple = false;
            for (const auto& code : codes) {
                if (e == code[0]) {
                    out += QChar(code[1]);
                    simple = true;
                    break;
                }
            }
            if (simple) {
                chopLimit = out.size(); // an escaped space or tab stays
                continue;
            }
            // One UTF-16 unit from any number of hex digits after 'x', or from octal digits:
            // "\x41" and "\101" both give 'A'. Larger values wrap within char16_t.
            if (e == u'x' || (e >= u'0' && e <= u'7')) {
                const bool hex = e == u'x';
                char16_t v = hex ? 0 : char16_t(e - u'0');
                while (i < size &&
                       (hex ? isHexDigit(raw[i].unicode()) : (raw[i] >= u'0' && raw[i] <= u'7'))) {
                    v = char16_t(hex ? (v << 4) + hexValue(raw[i].unicode())
                                     : (v << 3) + (raw[i].unicode() - u'0'));
                    ++i;
                }
                out += QChar(v);
            }
            // An unknown escape such as "\q" adds nothing; in every case the limit moves past what
            // was added.
            chopLimit = out.size();
        } else if (c == u'"') {
            ++i;
            pieceQuoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipSpaces();
        } else if (c == u',' && !inQuotes) {
            if (!pieceQuoted)
                chopSpaces(&out, chopLimit);
            out += u',';
            pieceQuoted = false;
            ++i;
            skipSpaces();
        } else {
            out += raw[i++];
        }
    }
    if (!pieceQuoted)
        chopSpaces(&out, chopLimit);
    // Undoes the '@' doubling of escapedValue: "@@x" gives "@x".
    if (out.startsWith(QStringLiteral("@@")))
        out.remove(0, 1);
    return out;
}

QString readValue(const QByteArray& content, const QString& group, const QString& key)
{
    bool found = false;
    const QString escaped = QString::fromLatin1(escapedKey(key));
    QString raw = profile::readValue(content, group, escaped, &found);
    if (!found) // a key written by hand, spaces and all
        raw = profile::readValue(content, group, key, &found);
    // An absent key reads the same as an empty value.
    return found ? unescapedValue(raw) : QString();
}

QByteArray withValue(const QByteArray& content, const QString& group, const QString& key,
                     const QString& value)
{
    const QString escaped = QString::fromLatin1(escapedKey(key));
    // Decoded keeping a leading byte-order mark, which belongs to the value.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    // profile::withValue takes text, so the escaped UTF-8 bytes are decoded back into a QString.
    const QString text = utf8(escapedValue(value));
    return profile::withValue(content, group, escaped, text);
}

} // namespace chronelle::settingsfile
