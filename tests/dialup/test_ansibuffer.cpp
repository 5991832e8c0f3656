/*
 * Tests conversion between QString and fixed-size byte fields. TextToAnsiBuffer writes UTF-8 into
 * a field, zeroes the rest, keeps the last byte and reports truncation without splitting a
 * character. AnsiBufferToText reads up to the first zero byte. fitAnsiField trims a string to what
 * fits in 256 bytes.
 */
#include "dialup/ansibuffer.h"

#include <QtTest>

using namespace chronelle;

class TestAnsiBuffer : public QObject
{
    Q_OBJECT
  private slots:
    void toBuffer_data();
    void toBuffer();
    void toText_data();
    void toText();
    void fitsNameFields();
};

void TestAnsiBuffer::toBuffer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("expected"); // the field, pre-filled with 0xAA
    QTest::addColumn<bool>("truncated");

    // The 0xAA pre-fill shows which bytes the conversion wrote and that the final byte is never
    // touched.
    const char x = '\xAA';
    QTest::newRow("shorter: rest zeroed, last byte untouched")
        << "abc" << 8 << QByteArray("abc\0\0\0\0", 7) + x << false;
    QTest::newRow("exactly size - 1") << "abcdefg" << 8 << QByteArray("abcdefg") + x << false;
    QTest::newRow("longer: cut") << "abcdefghij" << 8 << QByteArray("abcdefg") + x << true;
    QTest::newRow("empty") << "" << 4 << QByteArray(3, '\0') + x << false;
    // With size 1 only the reserved byte exists, so any text counts as cut.
    QTest::newRow("no room") << "a" << 1 << QByteArray(1, x) << true;
    QTest::newRow("300-character user name: first 256 bytes")
        << QString(300, QLatin1Char('u')) << 257 << QByteArray(256, 'u') + x << true;
    QTest::newRow("256-byte entry name copied whole")
        << QString(256, QLatin1Char('n')) << 257 << QByteArray(256, 'n') + x << false;
    QTest::newRow("accent fits exactly") << "aé" << 4 << QByteArray("a\xC3\xA9") + x << false;
    // "éé" needs four bytes but three fit, so the second é is dropped whole and its place zeroed.
    QTest::newRow("accent never cut in half")
        << "éé" << 4 << QByteArray("\xC3\xA9\0", 3) + x << true;
    QTest::newRow("four-byte character cut whole")
        << QStringLiteral("a\U0001F600") << 5 << QByteArray("a\0\0\0", 4) + x << true;
    // 256 usable bytes take exactly 128 two-byte characters.
    QTest::newRow("128 accents fill 256 bytes")
        << QString(200, QChar(0xE9)) << 257 << QByteArray("\xC3\xA9").repeated(128) + x << true;
}

void TestAnsiBuffer::toBuffer()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    QFETCH(QByteArray, expected);
    QFETCH(bool, truncated);
    QByteArray field(size, '\xAA');
    QCOMPARE(TextToAnsiBuffer(text, field), truncated);
    QCOMPARE(field, expected);
}

void TestAnsiBuffer::toText_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("up to the first zero") << QByteArray("abc\0def\0", 8) << "abc";
    QTest::newRow("no zero: whole field") << QByteArray("abc") << "abc";
    QTest::newRow("empty field") << QByteArray() << "";
    QTest::newRow("leading zero") << QByteArray("\0abc", 4) << "";
    QTest::newRow("utf-8 accents") << QByteArray("D\xC3\xA9mo\0", 6) << "Démo";
    // The bytes 0xE9 't' 0xE9 are not valid UTF-8, yet they read back as "été".
    QTest::newRow("latin-1 bytes") << QByteArray("\xE9t\xE9\0", 4) << "été";
}

void TestAnsiBuffer::toText()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, expected);
    QCOMPARE(AnsiBufferToText(field), expected);
}

void TestAnsiBuffer::fitsNameFields()
{
    QCOMPARE(fitAnsiField(QString(300, QLatin1Char('u'))), QString(256, QLatin1Char('u')));
    QCOMPARE(fitAnsiField(QStringLiteral("Démo")), QStringLiteral("Démo"));
    // 129 two-byte characters need 258 bytes, so one is dropped.
    QCOMPARE(fitAnsiField(QString(129, QChar(0xE9))), QString(128, QChar(0xE9)));
}

QTEST_GUILESS_MAIN(TestAnsiBuffer)
#include "test_ansibuffer.moc"
