#pragma once
// The writes the kill test's writer performs, in order: shared by the writer
// and the test, which replays them to know every state the file may be in.

#include "core/privateprofile.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace chronelle::test::kill
{

constexpr int kWrites = 200;

struct Step {
    QString section, key, value;
};

// Write `i` (1 to kWrites): three records, three keys, values of changing length
// so the file grows and shrinks.
inline Step step(int i)
{
    static const QString keys[3] = {QStringLiteral("temps connecte"),
                                    QStringLiteral("temps restant"),
                                    QStringLiteral("page de démarrage")};
    const QString section = QStringLiteral("Démo %1").arg(i % 3);
    const QString key = keys[(i / 3) % 3];
    const QString value =
        QString::number(qint64(i) * 7919) + QString(i % 17 * 11, QLatin1Char('x'));
    return {section, key, value};
}

inline QByteArray initialContent()
{
    return profile::fileHeader(false, QDate(2026, 4, 20)) +
           "[D\xE9mo 0]\rtemps total=3600\r; une note\r\n[Démo 1]\r\ntemps total=0\r\n";
}

// The file after each number of writes: states[0] before the first.
inline QList<QByteArray> states()
{
    QList<QByteArray> out{initialContent()};
    for (int i = 1; i <= kWrites; ++i) {
        const Step s = step(i);
        out.append(profile::withValue(out.last(), s.section, s.key, s.value));
    }
    return out;
}

} // namespace chronelle::test::kill
