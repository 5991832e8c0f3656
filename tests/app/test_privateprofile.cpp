/*
 * Tests the INI-style profile code at two levels: pure functions in profile:: that read, rewrite
 * or list the sections of file bytes, and file wrappers that work in a temporary TestHome folder.
 * Across the rows, section and key names match with case and outer spaces ignored, accented
 * letters included, and the first duplicate section or key wins. CR, LF and CRLF line ends are all
 * read, and bytes that are not UTF-8 are read as Latin-1. Writes keep every other line byte for
 * byte, and a failed write leaves the old file and no extra file behind.
 */
#include "core/atomicfile.h"
#include "core/privateprofile.h"
#include "support/testhome.h"

#include <QFile>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace chronelle;
using namespace chronelle::test;

class TestPrivateProfile : public QObject
{
    Q_OBJECT
  private slots:
    void readValue_data();
    void readValue();
    void write_data();
    void write();
    void writeKeepsCommentsAndUnknownLines();
    void missingFileIsCreatedOnWrite();
    void failedWriteLeavesFileUntouched();
    void headers();
    void severalValuesInOneReplace();
    void oneValuePerLine();
    void sectionNames_data();
    void sectionNames();
};

void TestPrivateProfile::readValue_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Keys and values may have spaces around them, so the second key reads back as a trimmed 12.
    const QByteArray base =
        ";Chronelle\r\n[Mon FAI]\r\ntemps total=3600\r\n  temps connecte = 12 \r\n";
    QTest::newRow("plain") << base << "Mon FAI"
                           << "temps total"
                           << "3600";
    // Section and key are found with case and outer spaces ignored.
    QTest::newRow("case and spaces") << base << " mon fai "
                                     << "TEMPS CONNECTE"
                                     << "12";
    QTest::newRow("absent key") << base << "Mon FAI"
                                << "reinitialisation"
                                << "";
    QTest::newRow("absent section") << base << "Autre"
                                    << "temps total"
                                    << "";
    QTest::newRow("empty file") << QByteArray() << "Mon FAI"
                                << "temps total"
                                << "";
    QTest::newRow("LF ends") << QByteArray("[a]\nk=v\n") << "a"
                             << "k"
                             << "v";
    // A lone CR ends lines, and the last value needs no line end after it.
    QTest::newRow("CR ends") << QByteArray("[a]\rk=v\r[b]\rk=w") << "b"
                             << "k"
                             << "w";
    QTest::newRow("mixed ends") << QByteArray("[a]\nk=1\r[b]\r\nx=2\nk=3\r\n") << "b"
                                << "k"
                                << "3";
    // A UTF-8 byte-order mark before the first section is skipped.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[a]\r\nk=v\r\n") << "a"
                                     << "k"
                                     << "v";
    // The single-byte accented name still matches the accented text asked for.
    QTest::newRow("latin-1") << QByteArray("[d\xE9mo]\r\npage de d\xE9marrage=x\r\n") << "démo"
                             << "page de démarrage"
                             << "x";
    QTest::newRow("utf-8 accents, case") << QByteArray("[DÉMO]\r\nclé=é\r\n") << "démo"
                                         << "CLÉ"
                                         << "é";
    // Case folding covers accents, so DÉMO 2 matches démo 2 but not Démo 1.
    QTest::newRow("accented names told apart")
        << QByteArray("[Démo 1]\r\nk=1\r\n[DÉMO 2]\r\nk=2\r\n") << "démo 2"
        << "K"
        << "2";
    QTest::newRow("first duplicate section wins")
        << QByteArray("[a]\r\nk=1\r\n[b]\r\n[a]\r\nk=2\r\n") << "a"
        << "k"
        << "1";
    QTest::newRow("first duplicate key wins") << QByteArray("[a]\r\nk=1\r\nk=2\r\n") << "a"
                                              << "k"
                                              << "1";
    // A section line missing its closing bracket still opens the section.
    QTest::newRow("missing bracket") << QByteArray("[a\r\nk=v\r\n") << "a"
                                     << "k"
                                     << "v";
    QTest::newRow("line without =") << QByteArray("[a]\r\nnonsense\r\nk=v\r\n") << "a"
                                    << "k"
                                    << "v";
    // Only the first = splits the key from the value.
    QTest::newRow("value keeps =") << QByteArray("[a]\r\nk=x=y\r\n") << "a"
                                   << "k"
                                   << "x=y";
    // A line starting with ; is a comment, never a key.
    QTest::newRow("comment is no key") << QByteArray("[a]\r\n;k=1\r\n") << "a"
                                       << "k"
                                       << "";
    // A 300-character value comes back whole.
    QTest::newRow("long value whole")
        << QByteArray("[a]\r\nk=" + QByteArray(300, 'x') + "\r\n") << "a"
        << "k" << QString(300, QLatin1Char('x'));
}

void TestPrivateProfile::readValue()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(profile::readValue(content, section, key), expected);
}

void TestPrivateProfile::write_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // The key line takes the caller's spelling, K=9, while the section header keeps its own, and
    // the line stays where it was.
    QTest::newRow("replace in place") << QByteArray("[a]\r\nk=1\r\nj=2\r\n") << "A"
                                      << "K"
                                      << "9" << QByteArray("[a]\r\nK=9\r\nj=2\r\n");
    // A new key goes after the section's last key line, before the blank line that precedes the
    // next section.
    QTest::newRow("new key at end of its section")
        << QByteArray("[a]\r\nk=1\r\n\r\n[b]\r\nx=1\r\n") << "a"
        << "n"
        << "2" << QByteArray("[a]\r\nk=1\r\nn=2\r\n\r\n[b]\r\nx=1\r\n");
    QTest::newRow("new section at end") << QByteArray(";c\r\n[a]\r\nk=1\r\n") << "b"
                                        << "k"
                                        << "v" << QByteArray(";c\r\n[a]\r\nk=1\r\n[b]\r\nk=v\r\n");
    // A missing final line end is added before the new section.
    QTest::newRow("file without final line end")
        << QByteArray("[a]\r\nk=1") << "b"
        << "k"
        << "v" << QByteArray("[a]\r\nk=1\r\n[b]\r\nk=v\r\n");
    QTest::newRow("empty file") << QByteArray() << "s"
                                << "k"
                                << "v" << QByteArray("[s]\r\nk=v\r\n");
    // Each line-break character in a value becomes one space, so \r\n gives two spaces and [x]
    // cannot start a section line.
    QTest::newRow("line breaks in value flattened")
        << QByteArray() << "s"
        << "k"
        << "a\r\n[x]" << QByteArray("[s]\r\nk=a  [x]\r\n");
    QTest::newRow("only first duplicate rewritten") << QByteArray("[a]\r\nk=1\r\nk=2\r\n") << "a"
                                                    << "k"
                                                    << "3" << QByteArray("[a]\r\nk=3\r\nk=2\r\n");
}

void TestPrivateProfile::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    // withValue returns the new bytes and writes no file.
    QCOMPARE(profile::withValue(before, section, key, value), after);
}

void TestPrivateProfile::writeKeepsCommentsAndUnknownLines()
{
    TestHome home;
    const QString path = home.file(QStringLiteral("config.ini"));
    // A comment with spaces, a line that is neither key nor section, a blank line and a Latin-1
    // value must all survive the write.
    const QByteArray before = ";Chronelle\r\n; un commentaire \r\n[a]\r\n??? bizarre\r\nk=1\r\n\r\n"
                              "[b]\r\nl=\xE9t\xE9\r\n";
    QVERIFY(writeFile(path, before));
    QVERIFY(writeIniValue(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("2"), path));
    // Only k=1 changes, and every other byte is kept.
    QCOMPARE(readFile(path), QByteArray(before).replace("k=1", "k=2"));
    QCOMPARE(ReadIniValue(path, QStringLiteral("b"), QStringLiteral("l")), QStringLiteral("été"));
}

void TestPrivateProfile::missingFileIsCreatedOnWrite()
{
    TestHome home;
    const QString path = home.file(QStringLiteral("new.ini"));
    // A missing file reads as empty and is created by the first write, with no header added.
    QCOMPARE(ReadIniValue(path, QStringLiteral("s"), QStringLiteral("k")), QString());
    QVERIFY(writeIniValue(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"), path));
    QCOMPARE(readFile(path), QByteArray("[s]\r\nk=v\r\n"));
}

void TestPrivateProfile::failedWriteLeavesFileUntouched()
{
    // A file-size limit makes the write fail part-way, as a full disk would
    // (and works for root, unlike a read-only folder).
    TestHome home;
    const QString path = home.file(QStringLiteral("config.ini"));
    const QByteArray before = "[a]\r\nk=1\r\n";
    QVERIFY(writeFile(path, before));
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // 64 bytes leave room for the old 10-byte content, but the new value alone is 200 characters.
    small.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = writeIniValue(QStringLiteral("a"), QStringLiteral("k"),
                                       QString(200, QLatin1Char('x')), path);
    // The limit is restored before the checks, so a failing QVERIFY cannot leave it in place.
    setrlimit(RLIMIT_FSIZE, &old);
    QVERIFY(!written);
    QCOMPARE(readFile(path), before);
    // No temporary file is left beside config.ini.
    QCOMPARE(QDir(home.dataFolder()).entryList(QDir::Files),
             QStringList{QStringLiteral("config.ini")});
}

void TestPrivateProfile::severalValuesInOneReplace()
{
    TestHome home;
    const QString path = home.file(QStringLiteral("journal.txt"));
    // writeIniValues sets several keys in one rewrite: an existing key is replaced in place, and a
    // new one is appended to its section.
    QVERIFY(writeFile(path, ";j\r\n[jour]\r\nNombre de connexions=1\r\n1=a\r\n"));
    QVERIFY(writeIniValues(QStringLiteral("jour"),
                           {{QStringLiteral("Nombre de connexions"), QStringLiteral("2")},
                            {QStringLiteral("2"), QStringLiteral("b")}},
                           path));
    QCOMPARE(readFile(path),
             QByteArray(";j\r\n[jour]\r\nNombre de connexions=2\r\n1=a\r\n2=b\r\n"));
    // For a missing section, the header and all keys are appended in the order given.
    QVERIFY(writeIniValues(
        QStringLiteral("nouveau"),
        {{QStringLiteral("k"), QStringLiteral("1")}, {QStringLiteral("l"), QStringLiteral("2")}},
        path));
    QVERIFY(readFile(path).endsWith("[nouveau]\r\nk=1\r\nl=2\r\n"));
}

void TestPrivateProfile::headers()
{
    const QDate day(2026, 3, 1);
    // fileHeader(false) gives the configuration header and fileHeader(true) the journal header,
    // with the date in day/month/year form.
    QCOMPARE(profile::fileHeader(false, day),
             QByteArray(";Chronelle\r\n;---------------------------------\r\n"
                        ";fichier cr\xC3\xA9\xC3\xA9 le 01/03/2026\r\n"
                        ";---------------------------------\r\n"
                        ";ce fichier est un fichier de configuration.\r\n"
                        ";ne le modifiez pas avec un \xC3\xA9"
                        "diteur de texte.\r\n"
                        ";le programme risquerait de ne plus fonctionner correctement.\r\n;\r\n"));
    QVERIFY(profile::fileHeader(true, day).startsWith(
        ";*** CHRONELLE ***\r\n;--- Journal des connexions ---\r\n;-----"));
    TestHome home;
    // WriteFileHeader picks the header from the file name, so journal.txt gets the journal header
    // and config.ini the configuration one.
    QVERIFY(WriteFileHeader(home.file(QStringLiteral("journal.txt")), day));
    QVERIFY(WriteFileHeader(home.file(QStringLiteral("config.ini")), day));
    QVERIFY(
        readFile(home.file(QStringLiteral("journal.txt"))).startsWith(";*** CHRONELLE ***\r\n"));
    QVERIFY(readFile(home.file(QStringLiteral("config.ini"))).startsWith(";Chronelle\r\n"));
}

void TestPrivateProfile::oneValuePerLine()
{
    // A folder where the file should be: reads "", writes fail, nothing crashes.
    TestHome home;
    const QString path = home.file(QStringLiteral("dossier.ini"));
    // A folder is created at the file's path.
    QVERIFY(QDir().mkpath(path));
    QCOMPARE(ReadIniValue(path, QStringLiteral("s"), QStringLiteral("k")), QString());
    QVERIFY(!writeIniValue(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"), path));
    // The failed write leaves the folder in place.
    QVERIFY(QFileInfo(path).isDir());
}

void TestPrivateProfile::sectionNames_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty") << QByteArray() << QStringList();
    // Names come in file order and are trimmed, so [ c ] is listed as c.
    QTest::newRow("file order") << QByteArray(";x\r\n[b]\r\nk=v\r\n[a]\r\n[ c ]\n")
                                << QStringList{"b", "a", "c"};
    // Duplicates are found with case ignored, and the first spelling is the one listed.
    QTest::newRow("first duplicate wins, case ignored")
        << QByteArray("[Démo]\r\n[x]\r\n[DÉMO]\r\n") << QStringList{"Démo", "x"};
    // Of a comment line, a key whose value holds brackets and an unclosed [c, only the last opens
    // a section.
    QTest::newRow("comment and key lines are no sections")
        << QByteArray(";[a]\r\nk=[b]\r\n[c\r\n") << QStringList{"c"};
    QTest::newRow("latin-1") << QByteArray("[d\xE9mo]\r\n") << QStringList{"démo"};
}

void TestPrivateProfile::sectionNames()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    QCOMPARE(profile::sectionNames(content), expected);
}

// QTEST_GUILESS_MAIN is enough because no widgets are needed.
QTEST_GUILESS_MAIN(TestPrivateProfile)
#include "test_privateprofile.moc"
