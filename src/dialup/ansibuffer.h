#pragma once
// Text in the fixed-size, zero-terminated byte fields of dial-up records. The
// system code page is UTF-8 here, so a text that does not fit is cut back to its
// last whole character.

#include <QByteArray>
#include <QString>

namespace chronelle
{

// Size of an entry name, user name or password field: 256 bytes and the terminator.
inline constexpr qsizetype kAnsiNameField = 257;

// Copies the text into the field (its size is the field's): at most size - 1
// bytes, the rest up to the second-to-last byte zeroed; the last byte is never
// written. True when the text had to be cut.
bool TextToAnsiBuffer(const QString& text, QByteArray& field);

// The characters of the field before its first zero byte.
QString AnsiBufferToText(const QByteArray& field);

// The text as it comes back from a field of `fieldSize` bytes.
QString fitAnsiField(const QString& text, qsizetype fieldSize = kAnsiNameField);

} // namespace chronelle
