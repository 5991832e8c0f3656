// Reader and writer of the record file: parse, write one value, parse again.
// Only the value written may change; every other section and key reads as
// before, the value reads back as written, and writing it again changes nothing.

#include "core/privateprofile.h"
#include "check.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QStringDecoder>

#include <fuzzer/FuzzedDataProvider.h>

using namespace chronelle;

namespace
{

QString decodeName(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// A rough list of the (section, key) names in the file: any names will do, these
// only make the comparison reach the entries the file holds.
QList<QPair<QString, QString>> entries(const QByteArray& content)
{
    QList<QPair<QString, QString>> out;
    QString section;
    QByteArray normal = content;
    normal.replace("\r\n", "\n").replace('\r', '\n');
    for (QByteArray line : normal.split('\n')) {
        line = line.trimmed();
        if (line.startsWith("\xEF\xBB\xBF"))
            line = line.mid(3).trimmed();
        if (line.startsWith('[')) {
            const qsizetype close = line.lastIndexOf(']');
            section = decodeName(line.mid(1, close < 0 ? -1 : close - 1));
        } else if (!line.startsWith(';') && line.contains('=')) {
            out.append({section, decodeName(line.left(line.indexOf('=')))});
        }
    }
    return out;
}

// How names compare: line breaks read as spaces, ends trimmed, case folded.
QString normal(const QString& name)
{
    QString flat = name;
    for (QChar& c : flat)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
            c = QLatin1Char(' ');
    return flat.trimmed().toCaseFolded();
}

// The value as it reads back: line breaks flattened, spaces and tabs trimmed.
QString readBack(const QString& value)
{
    QString flat = value;
    for (QChar& c : flat)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
            c = QLatin1Char(' ');
    qsizetype b = 0, e = flat.size();
    while (b < e && (flat[b] == QLatin1Char(' ') || flat[b] == QLatin1Char('\t')))
        ++b;
    while (e > b && (flat[e - 1] == QLatin1Char(' ') || flat[e - 1] == QLatin1Char('\t')))
        --e;
    return flat.mid(b, e - b);
}

QString pickName(FuzzedDataProvider& input, const QStringList& known)
{
    if (!known.isEmpty() && input.ConsumeBool())
        return known.at(input.ConsumeIntegralInRange<qsizetype>(0, known.size() - 1));
    return QString::fromStdString(input.ConsumeRandomLengthString(40));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string head = input.ConsumeRandomLengthString(200);
    const QByteArray before = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());
    FuzzedDataProvider names(reinterpret_cast<const uint8_t*>(head.data()), head.size());

    const QList<QPair<QString, QString>> known = entries(before);
    QStringList sections, keys;
    for (const auto& entry : known) {
        sections << entry.first;
        keys << entry.second;
    }
    const QString section = pickName(names, sections);
    const QString key = pickName(names, keys);
    const QString value = QString::fromStdString(names.ConsumeRemainingBytesAsString());

    // Keys are the program's own names: never empty of meaning to the reader,
    // never holding "=", never read as a section or a comment.
    const QString flatKey = normal(key);
    if (flatKey.contains(QLatin1Char('=')) || flatKey.startsWith(QLatin1Char('[')) ||
        flatKey.startsWith(QLatin1Char(';')))
        return 0;

    const QByteArray after = profile::withValue(before, section, key, value);

    bool found = false;
    FUZZ_CHECK(profile::readValue(after, section, key, &found) == readBack(value) && found, section,
               key, value, profile::readValue(after, section, key));
    FUZZ_CHECK(profile::withValue(after, section, key, value) == after);

    // Names that compare equal read the same entry: each is checked once.
    QSet<QPair<QString, QString>> checked{{normal(section), normal(key)}};
    for (const auto& [s, k] : known + entries(after)) {
        if (checked.size() > 200)
            break;
        const QPair<QString, QString> name{normal(s), normal(k)};
        if (checked.contains(name))
            continue;
        checked.insert(name);
        bool foundBefore = false, foundAfter = false;
        const QString was = profile::readValue(before, s, k, &foundBefore);
        const QString is = profile::readValue(after, s, k, &foundAfter);
        FUZZ_CHECK(was == is && foundBefore == foundAfter, s, k, was, is);
    }

    // Every section listed reads back by its listed name: writing to it adds no
    // section, and no two listed names compare equal.
    const QStringList listed = profile::sectionNames(before);
    QSet<QString> distinct;
    for (const QString& name : listed)
        distinct.insert(normal(name));
    FUZZ_CHECK(distinct.size() == listed.size());
    if (!listed.isEmpty()) {
        const QString name = listed.at(qsizetype(size % quint64(listed.size())));
        FUZZ_CHECK(profile::sectionNames(profile::withValue(before, name, QStringLiteral("k"),
                                                            QStringLiteral("v"))) == listed,
                   name);
    }
    return 0;
}
