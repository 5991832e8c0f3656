/*
 * Moves text between QString and zero-terminated UTF-8 byte fields, cutting only at character
 * boundaries and reading undecodable content back as Latin-1.
 */
#include "dialup/ansibuffer.h"

#include <QStringDecoder>

#include <cstring>

namespace chronelle
{

namespace
{

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The longest prefix of at most `limit` bytes that ends on a character boundary.
qsizetype wholeCharacters(const QByteArray& utf8, qsizetype limit)
{
    if (utf8.size() <= limit)
        return utf8.size();
    qsizetype end = limit;
    // Steps back from the first excluded byte while it continues a character: for "é" (two bytes)
    // and a limit of 1, end starts on the second byte, moves back to 0 and nothing is copied.
    while (end > 0 && isContinuationByte(utf8[end]))
        --end;
    return end;
}

} // namespace

bool TextToAnsiBuffer(const QString& text, QByteArray& field)
{
    const QByteArray converted = text.toUtf8();
    const qsizetype room = field.size() - 1; // the last byte stays the terminator
    // A zero-length field has room -1: nothing is written, and the result only says whether any
    // text was lost.
    if (room < 0)
        return !converted.isEmpty();
    const qsizetype copied = wholeCharacters(converted, room);
    char* out = field.data();
    std::memcpy(out, converted.constData(), size_t(copied));
    if (copied < room)
        std::memset(out + copied, 0, size_t(room - copied));
    return converted.size() > room;
}

QString AnsiBufferToText(const QByteArray& field)
{
    qsizetype end = field.indexOf('\0');
    if (end < 0)
        end = field.size();
    const QByteArrayView bytes(field.constData(), end);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    // When the bytes are not valid UTF-8, each byte is taken as one Latin-1 character instead.
    if (utf8.hasError())
        return QString::fromLatin1(bytes); // a byte string from an older file
    return text;
}

QString fitAnsiField(const QString& text, qsizetype fieldSize)
{
    QByteArray field(fieldSize, '\0');
    TextToAnsiBuffer(text, field);
    return AnsiBufferToText(field);
}

} // namespace chronelle
