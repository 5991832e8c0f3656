// Damaged and hostile files: every reader gets through them without a crash and
// reads what a user would expect; writers never make a damaged file worse.

#include "privateprofile.h"
#include "records.h"
#include "testhome.h"

#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

class TestHostileFiles : public QObject
{
    Q_OBJECT
  private slots:
    void awkwardNames_data();
    void awkwardNames();
    void foldedNamesMatchBothWays();
};

// Names and values the reader once got wrong (found by fuzz/privateprofile): each
// written value reads back, a second write changes nothing, the rest stays.
void TestHostileFiles::awkwardNames_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("readBack");

    const QByteArray base = "[a]\r\nk=1\r\n";
    QTest::newRow("brackets in a connection name") << base << "Orange [3G]"
                                                   << "k"
                                                   << "v"
                                                   << "v";
    QTest::newRow("closing bracket inside") << base << "a]b"
                                            << "k"
                                            << "v"
                                            << "v";
    QTest::newRow("line break in a name") << base << "ligne\nbrisée"
                                          << "k"
                                          << "v"
                                          << "v";
    QTest::newRow("NUL in a name") << base << QString::fromUtf8("x\0y", 3) << "k"
                                   << "v"
                                   << "v";
    QTest::newRow("byte-order mark opening a name")
        << QByteArray() << QStringLiteral("\uFEFFx") << "k"
        << "v"
        << "v";
    QTest::newRow("byte-order mark opening a value")
        << base << "a"
        << "k" << QStringLiteral("\uFEFFv") << QStringLiteral("\uFEFFv");
    QTest::newRow("spaces around a value") << base << "a"
                                           << "k"
                                           << " v "
                                           << "v";
}

void TestHostileFiles::awkwardNames()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, readBack);

    const QByteArray content = before + "[autre]\r\nk=garde\r\n";
    const QByteArray after = profile::withValue(content, section, key, value);
    bool found = false;
    QCOMPARE(profile::readValue(after, section, key, &found), readBack);
    QVERIFY(found);
    QCOMPARE(profile::withValue(after, section, key, value), after);
    QCOMPARE(profile::readValue(after, QStringLiteral("autre"), QStringLiteral("k")),
             QStringLiteral("garde"));
    QVERIFY(after.size() < content.size() + 64); // no section appended twice
}

void TestHostileFiles::foldedNamesMatchBothWays()
{
    // The Kelvin sign folds to "k": the same section whichever side holds it.
    const QString kelvin = QStringLiteral("\u212A");
    QCOMPARE(
        profile::readValue("[\xE2\x84\xAA]\r\nk=1\r\n", QStringLiteral("k"), QStringLiteral("k")),
        QStringLiteral("1"));
    QCOMPARE(profile::readValue("[k]\r\nk=1\r\n", kelvin, QStringLiteral("k")),
             QStringLiteral("1"));
}

QTEST_GUILESS_MAIN(TestHostileFiles)
#include "test_hostilefiles.moc"
