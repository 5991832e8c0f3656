/*
 * Test helpers that read HTML and RTF output loosely enough to check generated documents. readHtml
 * walks a page from one '<' to the next and returns a flat list of elements: each has its
 * lower-cased name, its attributes in their order, and the decoded text that runs up to the next
 * tag. No tree is built, so closing tags come back as elements of their own. readRtf walks the
 * braces and control words and keeps the visible text, skipping font and colour tables. It also
 * reports whether every byte is ASCII and whether the braces form exactly one balanced top-level
 * group.
 */
#include "documentreaders.h"

#include <cctype>

namespace chronelle::test
{

namespace
{

// Replaces "&name;" and decimal "&#N;" references; for example "a&amp;b&#233;" becomes "a&b"
// followed by U+00E9. Unknown names are kept as written, ampersand and semicolon included. An '&'
// with no later ';' is copied as is.
QString decodeReferences(const QString& text)
{
    static const QMap<QString, QString> named = {{QStringLiteral("amp"), QStringLiteral("&")},
                                                 {QStringLiteral("lt"), QStringLiteral("<")},
                                                 {QStringLiteral("gt"), QStringLiteral(">")},
                                                 {QStringLiteral("quot"), QStringLiteral("\"")},
                                                 {QStringLiteral("apos"), QStringLiteral("'")},
                                                 {QStringLiteral("nbsp"), QString(QChar(0xA0))},
                                                 {QStringLiteral("eacute"), QStringLiteral("é")},
                                                 {QStringLiteral("agrave"), QStringLiteral("à")},
                                                 {QStringLiteral("egrave"), QStringLiteral("è")}};
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype end =
            text.at(i) == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), i) : -1;
        if (end < 0) {
            out += text.at(i++);
            continue;
        }
        const QString name = text.mid(i + 1, end - i - 1);
        if (name.startsWith(QLatin1Char('#'))) {
            // The number is read as decimal only.
            const char32_t cp = name.mid(1).toUInt();
            out += QString::fromUcs4(&cp, 1);
        } else if (named.contains(name)) {
            out += named.value(name);
        } else {
            out += text.mid(i, end - i + 1);
        }
        i = end + 1;
    }
    return out;
}

// Only space, tab, CR and LF separate names and attributes; no other whitespace does.
bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n');
}

} // namespace

QList<HtmlElement> readHtml(const QByteArray& page)
{
    // Latin-1 maps each byte to one character, so no byte is lost to decoding.
    const QString html = QString::fromLatin1(page);
    QList<HtmlElement> elements;
    qsizetype i = html.indexOf(QLatin1Char('<'));
    while (i >= 0 && i < html.size()) {
        HtmlElement element;
        ++i;
        const qsizetype nameStart = i;
        while (i < html.size() && !isSpace(html.at(i)) && html.at(i) != QLatin1Char('>'))
            ++i;
        // Everything up to the first blank or '>' becomes the name, so closing tags come back as
        // elements such as "/p".
        element.name = html.mid(nameStart, i - nameStart).toLower();
        while (i < html.size() && html.at(i) != QLatin1Char('>')) {
            if (isSpace(html.at(i))) {
                ++i;
                continue;
            }
            const qsizetype attrStart = i;
            while (i < html.size() && !isSpace(html.at(i)) && html.at(i) != QLatin1Char('=') &&
                   html.at(i) != QLatin1Char('>'))
                ++i;
            // An attribute with no '=' is stored with an empty value.
            const QString attr = html.mid(attrStart, i - attrStart).toLower();
            QString value;
            if (i < html.size() && html.at(i) == QLatin1Char('=')) {
                ++i;
                const QChar quote = i < html.size() ? html.at(i) : QChar();
                if (quote == QLatin1Char('\'') || quote == QLatin1Char('"')) {
                    // If the closing quote is missing, the value runs to the end of the page and
                    // the scan stops there.
                    const qsizetype close = html.indexOf(quote, i + 1);
                    value = html.mid(i + 1, close - i - 1);
                    i = close < 0 ? html.size() : close + 1;
                } else {
                    const qsizetype valueStart = i;
                    while (i < html.size() && !isSpace(html.at(i)) &&
                           html.at(i) != QLatin1Char('>'))
                        ++i;
                    value = html.mid(valueStart, i - valueStart);
                }
            }
            element.attributes.insert(attr, decodeReferences(value));
            element.attributeOrder << attr;
        }
        ++i; // past '>'
        const qsizetype next = html.indexOf(QLatin1Char('<'), i);
        // The text is everything from this tag's '>' up to the next '<', so text after a closing
        // tag belongs to that closing tag's element.
        element.text = decodeReferences(html.mid(i, next < 0 ? -1 : next - i));
        elements << element;
        i = next;
    }
    return elements;
}

RtfReading readRtf(const QByteArray& document)
{
    RtfReading reading;
    // ascii stays true only while every byte is below 0x80.
    reading.ascii = true;
    for (const char c : document)
        reading.ascii = reading.ascii && uchar(c) < 0x80;

    int depth = 0;
    int groups = 0;    // groups opened at depth 0
    int skipDepth = 0; // inside a table whose text is not shown
    bool balanced = true;
    int fallbackToSkip = 0;
    QString text;
    const auto put = [&](QChar c) {
        if (skipDepth)
            return;
        if (fallbackToSkip > 0) {
            --fallbackToSkip;
            return;
        }
        text += c;
    };
    qsizetype i = 0;
    while (i < document.size()) {
        const char c = document.at(i);
        if (c == '{') {
            if (depth == 0)
                ++groups;
            ++depth;
            ++i;
        } else if (c == '}') {
            if (skipDepth && depth == skipDepth)
                skipDepth = 0;
            --depth;
            balanced = balanced && depth >= 0;
            ++i;
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else if (c == '\\') {
            ++i;
            const char d = i < document.size() ? document.at(i) : '\0';
            if (d == '\'') {
                // \'hh takes exactly two hex digits as a Latin-1 character; the three characters
                // after the backslash are skipped.
                const uint byte = document.mid(i + 1, 2).toUInt(nullptr, 16);
                put(QChar(byte));
                i += 3;
            } else if ((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z')) {
                const qsizetype start = i;
                while (i < document.size() && std::isalpha(uchar(document.at(i))))
                    ++i;
                const QByteArray word = document.mid(start, i - start);
                const qsizetype numberStart = i;
                if (i < document.size() && document.at(i) == '-')
                    ++i;
                while (i < document.size() && std::isdigit(uchar(document.at(i))))
                    ++i;
                const int parameter = document.mid(numberStart, i - numberStart).toInt();
                // One space after a control word is only its delimiter, not text.
                if (i < document.size() && document.at(i) == ' ')
                    ++i;
                // The text of these two tables is hidden until the group they were opened in
                // closes. Any other control word, such as \rtf1, is consumed with its parameter
                // and puts nothing.
                if (word == "fonttbl" || word == "colortbl")
                    skipDepth = depth;
                else if (word == "par")
                    put(QLatin1Char('\n'));
                else if (word == "tab")
                    put(QLatin1Char('\t'));
                else if (word == "u") {
                    put(QChar(ushort(qint16(parameter))));
                    fallbackToSkip = 1;
                }
            } else {
                put(QLatin1Char(d));
                ++i;
            }
        } else {
            put(QLatin1Char(c));
            ++i;
        }
    }
    // Depth must never go below zero and must end at zero, with exactly one top-level group; for
    // example "{\rtf1 a}{b}" has two groups and is not balanced.
    reading.balanced = balanced && depth == 0 && groups == 1;
    reading.text = text;
    return reading;
}

} // namespace chronelle::test
