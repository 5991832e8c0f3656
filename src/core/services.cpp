#include "core/services.h"

#include <QMetaMethod>

namespace chronelle
{

bool SettingsStore::write(const QString& key, const QString& value)
{
    return writeTelling({{key, value}}, false);
}

bool SettingsStore::writeValues(const QList<QPair<QString, QString>>& values)
{
    return writeTelling(values, true);
}

bool SettingsStore::storeValues(const QList<QPair<QString, QString>>& values)
{
    bool written = true;
    for (const auto& [key, value] : values)
        written = storeValue(key, value) && written;
    return written;
}

// What a key reads after the write against what it read before: a value
// written again as it was, or a write that failed, tells nothing.
bool SettingsStore::writeTelling(const QList<QPair<QString, QString>>& values, bool batch)
{
    const auto store = [&] {
        return batch ? storeValues(values)
                     : storeValue(values.first().first, values.first().second);
    };
    // Nobody listening: the values are not read around the write.
    if (!isSignalConnected(QMetaMethod::fromSignal(&SettingsStore::changed)))
        return store();
    QStringList keys;
    QStringList before;
    for (const auto& pair : values) {
        if (keys.contains(pair.first))
            continue;
        keys << pair.first;
        before << read(pair.first);
    }
    const bool written = store();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (read(keys[i]) != before[i])
            emit changed(keys[i]);
    }
    return written;
}

} // namespace chronelle
