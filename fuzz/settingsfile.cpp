// The settings file: any value written reads back exactly, the other keys read
// as before, and any file, however damaged, reads without a fault.

#include "core/settingsfile.h"
#include "check.h"

#include <QStringDecoder>

#include <fuzzer/FuzzedDataProvider.h>

using namespace chronelle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString value = QString::fromStdString(input.ConsumeRandomLengthString(300));
    const QString key = QString::fromStdString(input.ConsumeRandomLengthString(30));
    const QByteArray content = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());

    // As the file's reader decodes it: a byte-order mark inside a line is text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString escaped = utf8(settingsfile::escapedValue(value));
    FUZZ_CHECK(settingsfile::unescapedValue(escaped) == value, value);

    const QString group = QStringLiteral("parametres");
    const QString other = QStringLiteral("date de debut");
    const QString otherBefore = settingsfile::readValue(content, group, other);
    settingsfile::readValue(content, QStringLiteral("networkmanager"), QStringLiteral("types"));

    // The program's own keys: plain words.
    bool plainKey = !key.trimmed().isEmpty();
    for (QChar c : key)
        plainKey = plainKey && (c.isLetterOrNumber() || c == QLatin1Char(' '));
    if (!plainKey || key.toCaseFolded() == other)
        return 0;
    const QByteArray after = settingsfile::withValue(content, group, key, value);
    FUZZ_CHECK(settingsfile::readValue(after, group, key) == value, key, value);
    FUZZ_CHECK(settingsfile::readValue(after, group, other) == otherBefore, key);
    return 0;
}
