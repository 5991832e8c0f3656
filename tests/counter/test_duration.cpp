/*
 * Checks that FormatDuration renders a seconds count as hours, minutes and seconds, with hours
 * padded to three digits, and that durationCaption gives a fixed caption when its flag is set and
 * otherwise formats its string as seconds.
 */
#include "core/duration.h"

#include <QtTest>

using namespace chronelle;

class TestDuration : public QObject
{
    Q_OBJECT
  private slots:
    void format_data();
    void format();
    void caption();
};

void TestDuration::format_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "000:00:00";
    QTest::newRow("59") << qint64(59) << "000:00:59";
    QTest::newRow("3600") << qint64(3600) << "001:00:00";
    QTest::newRow("5400") << qint64(5400) << "001:30:00";
    QTest::newRow("359999") << qint64(359999) << "099:59:59";
    QTest::newRow("360000") << qint64(360000) << "100:00:00";
    // The hour field widens instead of wrapping: 3600000 s is 1000 h.
    QTest::newRow("3600000") << qint64(3600000) << "1000:00:00";
}

void TestDuration::format()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(FormatDuration(seconds), text);
}

void TestDuration::caption()
{
    QCOMPARE(durationCaption(QString(), true), QStringLiteral("[ Illimité ]"));
    QCOMPARE(durationCaption(QStringLiteral("0"), false), QStringLiteral("000:00:00"));
    // 754 s is 12 min 34 s.
    QCOMPARE(durationCaption(QStringLiteral("754"), false), QStringLiteral("000:12:34"));
}

QTEST_GUILESS_MAIN(TestDuration)
#include "test_duration.moc"
