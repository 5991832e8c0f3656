// The data volume: its French formatting, the record's volume keys (reset with
// the time), and the volume file beside the journal.

#include "core/connectionrecord.h"
#include "core/journalreader.h"
#include "core/plan.h"
#include "core/privateprofile.h"
#include "core/volume.h"
#include "support/testhome.h"

#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

// Each _data/test pair runs as a table, row by row; the other slots are single scenarios on files
// inside a TestHome.
class TestVolume : public QObject
{
    Q_OBJECT
  private slots:
    void format_data();
    void format();
    void readCount_data();
    void readCount();
    void growth_data();
    void growth();
    void recordKeysResetWithTheTime();
    void volumeFileWriteAndRead();
    void namesReadBack_data();
    void namesReadBack();
    void damagedVolumeFile();
    void attachToJournalEntries();
    void correctionLines_data();
    void correctionLines();
    void correctionsWrittenAndRead();
};

void TestVolume::format_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // Below 1024 the count is written in octets, singular for 0 and 1. From there each unit is
    // 1024 times the one before, shown with one decimal after a comma.
    QTest::newRow("none") << qint64(0) << "0 octet";
    QTest::newRow("one") << qint64(1) << "1 octet";
    QTest::newRow("two") << qint64(2) << "2 octets";
    QTest::newRow("last octets") << qint64(1023) << "1023 octets";
    QTest::newRow("one Ko") << qint64(1024) << "1,0 Ko";
    QTest::newRow("1.5 Ko") << qint64(1536) << "1,5 Ko";
    // 1075/1024 = 1.0498 rounds to 1,0 and 1076/1024 = 1.0508 rounds to 1,1, so the tenth is
    // rounded half up.
    QTest::newRow("below half a tenth") << qint64(1075) << "1,0 Ko";     // 1,0498
    QTest::newRow("half a tenth rounds up") << qint64(1076) << "1,1 Ko"; // 1,0508
    QTest::newRow("just below a tenth") << qint64(1126) << "1,1 Ko";
    QTest::newRow("largest Ko") << qint64(1048473) << "1023,9 Ko";
    // 1048525/1024 = 1023.95 rounds up to 1024,0 Ko, which is written in the next unit as 1,0 Mo.
    QTest::newRow("rounds into Mo") << qint64(1048525) << "1,0 Mo"; // 1023,95 Ko
    QTest::newRow("12.3 Mo") << qint64(12897485) << "12,3 Mo";
    QTest::newRow("one Go") << qint64(1073741824) << "1,0 Go";
    // Above Go the number simply grows: 5497558138880 = 5120 × 1024³.
    QTest::newRow("Go is the largest unit") << qint64(5497558138880) << "5120,0 Go";
    // The largest qint64, 2^63 - 1, divides down to 2^33 = 8589934592 Go without overflowing.
    QTest::newRow("largest count") << std::numeric_limits<qint64>::max() << "8589934592,0 Go";
    // A negative count is shown as nothing.
    QTest::newRow("negative") << qint64(-5) << "0 octet";
}

void TestVolume::format()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(formatVolume(bytes), text);
}

void TestVolume::readCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("plain") << "123456" << qint64(123456);
    // readByteCount skips surrounding spaces and stops at the first non-digit. Empty or negative
    // text reads as 0, and a figure beyond qint64 is clamped to its largest value.
    QTest::newRow("spaces") << "  42 " << qint64(42);
    QTest::newRow("beyond 32 bits") << "5497558138880" << qint64(5497558138880);
    QTest::newRow("trailing text") << "12abc" << qint64(12);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("negative") << "-12" << qint64(0);
    QTest::newRow("too large") << "99999999999999999999999" << std::numeric_limits<qint64>::max();
}

void TestVolume::readCount()
{
    QFETCH(QString, text);
    QFETCH(qint64, bytes);
    QCOMPARE(readByteCount(text), bytes);
}

void TestVolume::growth_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<qint64>("growth");
    // counterGrowth is end minus start. When the end is lower, the counter started again from
    // zero, so the growth is the end itself (9000 then 300 gives 300). A -1 on either side means
    // unknown and gives -1.
    QTest::newRow("grew") << qint64(1000) << qint64(5000) << qint64(4000);
    QTest::newRow("same") << qint64(7) << qint64(7) << qint64(0);
    QTest::newRow("interface made anew") << qint64(9000) << qint64(300) << qint64(300);
    QTest::newRow("start unknown") << qint64(-1) << qint64(300) << qint64(-1);
    QTest::newRow("end unknown") << qint64(10) << qint64(-1) << qint64(-1);
}

void TestVolume::growth()
{
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(qint64, growth);
    QCOMPARE(counterGrowth(start, end), growth);
}

void TestVolume::recordKeysResetWithTheTime()
{
    TestHome home;
    const QString path = home.file(QStringLiteral("config.ini"));
    const QString name = QStringLiteral("Démo Un");
    // The record starts with CRLF line ends, no volume keys, and reset day 15.
    const QByteArray before = "[Démo Un]\r\ntemps total=3600\r\ntemps connecte=600\r\n"
                              "temps restant=3000\r\nreinitialisation=15/05/2026[15]\r\n";
    QVERIFY(writeFile(path, before));
    RecordStore store(path);
    ConnectionRecord record = store.load(name);
    QCOMPARE(record.received, qint64(0));
    QCOMPARE(record.sent, qint64(0));
    // No volume yet: the file is left as it was.
    QVERIFY(store.save(record));
    // With no volume added, saving must give back the file byte for byte, CRLF included, with no
    // volume keys written.
    QCOMPARE(readFile(path), before);

    // 5497558138880 does not fit in 32 bits, so this checks that the keys keep the full qint64.
    record.addVolume(5497558138880, 2048);
    record.addVolume(-1, -1); // unknown: nothing added
    QVERIFY(store.save(record));
    QCOMPARE(ReadIniValue(path, name, kOctetsRecus), QStringLiteral("5497558138880"));
    QCOMPARE(ReadIniValue(path, name, kOctetsEnvoyes), QStringLiteral("2048"));
    record = store.load(name);
    QCOMPARE(record.received, qint64(5497558138880));
    QCOMPARE(record.sent, qint64(2048));

    // The reset date is 15/05/2026. On the 14th nothing changes; on the 15th the used time and
    // both byte counts go back to 0.
    QVERIFY(!record.applyMonthlyReset(QDate(2026, 5, 14)));
    QCOMPARE(record.received, qint64(5497558138880));
    QVERIFY(record.applyMonthlyReset(QDate(2026, 5, 15)));
    QCOMPARE(record.used, qint64(0));
    QCOMPARE(record.received, qint64(0));
    QCOMPARE(record.sent, qint64(0));
    QVERIFY(store.save(record));
    QCOMPARE(ReadIniValue(path, name, kOctetsRecus), QStringLiteral("0"));
    QCOMPARE(ReadIniValue(path, name, kOctetsEnvoyes), QStringLiteral("0"));
    QCOMPARE(ReadIniValue(path, name, kTempsConnecte), QStringLiteral("0"));

    // The bookkeeping of a disconnection keeps the period's volume.
    record.addVolume(100, 10);
    QVERIFY(store.save(record));
    // writeDisconnection brings the stored used time to 65 while the 100 received octets added
    // since the reset stay in the record.
    const DisconnectionWrite written = writeDisconnection(
        store, {name, 0, 65, QStringLiteral("Fai:Démo Un - Début:10:00:00 - Durée:"), {}},
        home.file(QStringLiteral("journal.txt")), false);
    QVERIFY(written.recordWritten);
    QCOMPARE(store.load(name).received, qint64(100));
    QCOMPARE(store.load(name).used, qint64(65));
}

void TestVolume::volumeFileWriteAndRead()
{
    TestHome home;
    const QString path = home.file(kVolumeFile);
    // One time is a second before midnight and one just after, so the two lines fall on different
    // days.
    const VolumeLine first{QDate(2026, 12, 12), QTime(23, 59, 58), QStringLiteral("Démo Un"),
                           1234567, 89012};
    const VolumeLine second{QDate(2026, 12, 13), QTime(0, 0, 1),
                            QStringLiteral("Nom\tavec tabulation"), 0, 5497558138880};
    QVERIFY(appendVolumeLine(path, first));
    QVERIFY(appendVolumeLine(path, second));
    const QByteArray content = readFile(path);
    QVERIFY(content.startsWith(';'));
    // Each line is date, time, received, sent and name, separated by tabs and ended by CRLF. A
    // name holding a tab is written with a leading backslash and the tab as backslash-t.
    QVERIFY(content.endsWith("2026-12-12\t23:59:58\t1234567\t89012\tDémo Un\r\n"
                             "2026-12-13\t00:00:01\t0\t5497558138880\t\\Nom\\tavec "
                             "tabulation\r\n"));
    // Both lines read back equal to what was written, the escaped name included.
    QCOMPARE(readVolumeLines(content), (QList<VolumeLine>{first, second}));
    // Nothing else is left in the folder (the replace is atomic).
    QCOMPARE(QDir(home.dataFolder()).entryList(QDir::Files), QStringList{kVolumeFile});
}

// Every name reads back as it was, and finds its journal line again; a name
// with nothing to escape is written as it always was.
void TestVolume::namesReadBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("asItIs");
    QTest::newRow("plain") << QStringLiteral("Démo Un") << true;
    QTest::newRow("backslash inside") << QStringLiteral("DOMAINE\\jean") << true;
    QTest::newRow("backslash and t inside") << QStringLiteral("a\\tb") << true;
    QTest::newRow("tab") << QStringLiteral("a\tb") << false;
    QTest::newRow("line breaks") << QStringLiteral("a\r\nb\n") << false;
    QTest::newRow("opening backslash") << QStringLiteral("\\tout") << false;
    QTest::newRow("tab and backslashes") << QStringLiteral("\\\t\\\\") << false;
}

void TestVolume::namesReadBack()
{
    QFETCH(QString, name);
    QFETCH(bool, asItIs);
    const VolumeLine line{QDate(2026, 12, 12), QTime(10, 0, 0), name, 1, 2};
    const QString text = volumeLineText(line);
    // A name is written verbatim only when it has no tab, no line break and no leading backslash.
    // So 'a\\tb' stays verbatim, because its backslash is not the first character.
    QCOMPARE(text.endsWith(QLatin1Char('\t') + name), asItIs);
    // Whatever the name, the written text holds no raw CR or LF, so one entry stays on one line.
    QVERIFY(!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')));
    QCOMPARE(readVolumeLines(text.toUtf8() + "\r\n"), QList<VolumeLine>{line});
    QList<JournalEntry> entries = {{QDate(2026, 12, 12), name, QTime(10, 0, 0), 60}};
    // attachVolumes matches on the decoded name, so even an escaped line reaches the journal entry
    // with the same day, name and time. A last line without CRLF is still read.
    attachVolumes(entries, readVolumeLines(text.toUtf8()));
    QCOMPARE(entries[0].received, qint64(1));
}

void TestVolume::damagedVolumeFile()
{
    // Of these nine lines only 'Bon' and the last one survive. The comment, the line without
    // fields, month 13, hour 25, a negative count, an empty name and a count with letters are each
    // dropped, while the last line is kept despite having no line end.
    const QByteArray content = "; comment\r\n"
                               "2026-12-12\t10:00:00\t100\t200\tBon\r\n"
                               "garbage line\r\n"
                               "2026-13-12\t10:00:00\t100\t200\tBad date\r\n"
                               "2026-12-12\t25:00:00\t100\t200\tBad time\r\n"
                               "2026-12-12\t10:00:00\t-1\t200\tNegative\r\n"
                               "2026-12-12\t10:00:00\t1\t2\t\r\n"
                               "2026-12-12\t10:00:00\t1x\t2\tLetters\r\n"
                               "2026-12-12\t11:00:00\t7\t8\tSans fin de ligne";
    const QList<VolumeLine> lines = readVolumeLines(content);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].connection, QStringLiteral("Bon"));
    QCOMPARE(lines[1], (VolumeLine{QDate(2026, 12, 12), QTime(11, 0, 0),
                                   QStringLiteral("Sans fin de ligne"), 7, 8}));

    // A file that cannot be read is never replaced.
    TestHome home;
    const QString path = home.file(kVolumeFile);
    // A folder standing where the file should be makes reading fail, so the append must fail and
    // leave the folder as it was.
    QVERIFY(QDir().mkpath(path)); // a folder in its place
    QVERIFY(!appendVolumeLine(path, lines[0]));
    QVERIFY(QFileInfo(path).isDir());
}

void TestVolume::attachToJournalEntries()
{
    // Entries are keyed by day, connection and start time; the third entry shares its key with the
    // first.
    QList<JournalEntry> entries = {
        {QDate(2026, 12, 12), QStringLiteral("Un"), QTime(10, 0, 0), 60},
        {QDate(2026, 12, 12), QStringLiteral("Deux"), QTime(10, 0, 0), 60},
        {QDate(2026, 12, 12), QStringLiteral("Un"), QTime(10, 0, 0), 30}, // same key
        {QDate(2026, 12, 13), QStringLiteral("Un"), QTime(10, 0, 0), 60},
    };
    const QList<VolumeLine> volumes = {
        {QDate(2026, 12, 12), QTime(10, 0, 0), QStringLiteral("Un"), 100, 10},
        {QDate(2026, 12, 12), QTime(10, 0, 0), QStringLiteral("Un"), 200, 20},
        {QDate(2026, 12, 13), QTime(10, 0, 1), QStringLiteral("Un"), 300, 30}, // no such line
    };
    // Volumes with the same key go to the entries with that key in order: 100/10 to the first and
    // 200/20 to the third. An entry with no volume keeps -1 for unknown, and the 10:00:01 line
    // matches nothing because the time must be equal.
    attachVolumes(entries, volumes);
    QCOMPARE(entries[0].received, qint64(100));
    QCOMPARE(entries[0].sent, qint64(10));
    QCOMPARE(entries[1].received, qint64(-1));
    QCOMPARE(entries[2].received, qint64(200));
    QCOMPARE(entries[2].sent, qint64(20));
    QCOMPARE(entries[3].received, qint64(-1));
    QCOMPARE(entries[3].sent, qint64(-1));
}

// The comment line of a correction reads back; any other or damaged line does not.
void TestVolume::correctionLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name"); // "" when the line is not a correction
    QTest::addColumn<qint64>("bytesAfter");
    // The fixed head of a correction comment gives day and time, then seconds before -> after,
    // then octets before -> after. The name is everything that follows the last ' : ' of this
    // head.
    const QString head =
        QStringLiteral(";correction du 2026-12-12 10:00:00 : temps 3600 -> 1800 s, "
                       "volume 1288490189 -> 838860800 octets : ");
    // The trailing CRLF is not part of the name.
    QTest::newRow("well-formed") << head + QStringLiteral("Orange\r\n") << QStringLiteral("Orange")
                                 << qint64(838860800);
    // The leading ';' may be missing.
    QTest::newRow("no semicolon") << head.mid(1) + QStringLiteral("Orange")
                                  << QStringLiteral("Orange") << qint64(838860800);
    // The name is the rest of the line once the head is read, so a colon, an arrow or the word
    // volume inside it are kept.
    QTest::newRow("colon and arrow in the name")
        << head + QStringLiteral("Démo : 1 -> 2 s, volume")
        << QStringLiteral("Démo : 1 -> 2 s, volume") << qint64(838860800);
    // Backslashes and %1 stay literally in the name.
    QTest::newRow("backslash and percent")
        << head + QStringLiteral("\\a%1 b ") << QStringLiteral("\\a%1 b ") << qint64(838860800);
    // A correction without a name is not read.
    QTest::newRow("no name") << head << QStringLiteral("") << qint64(0);
    QTest::newRow("other comment") << QStringLiteral(";volumes") << QStringLiteral("") << qint64(0);
    QTest::newRow("bad date")
        << QStringLiteral(";correction du 2026-13-12 10:00:00 : temps 1 -> 2 s, volume 3 -> 4 "
                          "octets : X")
        << QStringLiteral("") << qint64(0);
    QTest::newRow("negative figure")
        << QStringLiteral(";correction du 2026-12-12 10:00:00 : temps -1 -> 2 s, volume 3 -> 4 "
                          "octets : X")
        << QStringLiteral("") << qint64(0);
    // Twenty digits exceed qint64, so the line is rejected rather than clamped as readByteCount
    // does.
    QTest::newRow("figure too long")
        << QStringLiteral(";correction du 2026-12-12 10:00:00 : temps 1 -> 2 s, volume 3 -> "
                          "99999999999999999999 octets : X")
        << QStringLiteral("") << qint64(0);
    QTest::newRow("cut short") << QStringLiteral(
                                      ";correction du 2026-12-12 10:00:00 : temps 1 -> 2 s, volu")
                               << QStringLiteral("") << qint64(0);
}

void TestVolume::correctionLines()
{
    QFETCH(QString, line);
    QFETCH(QString, name);
    QFETCH(qint64, bytesAfter);
    const std::optional<VolumeCorrection> read = readCorrectionLine(line);
    // A row whose expected name is empty must not parse.
    QCOMPARE(read.has_value(), !name.isEmpty());
    if (!read)
        return;
    QCOMPARE(read->connection, name);
    // Every row that parses shares the same head, so only the name and bytesAfter are fed through
    // the table.
    QCOMPARE(read->day, QDate(2026, 12, 12));
    QCOMPARE(read->time, QTime(10, 0));
    QCOMPARE(read->secondsBefore, qint64(3600));
    QCOMPARE(read->secondsAfter, qint64(1800));
    QCOMPARE(read->bytesBefore, qint64(1288490189));
    QCOMPARE(read->bytesAfter, bytesAfter);
}

// What "Corriger la consommation" writes reads back among the file's lines,
// which still read as before; a tab or line break of the name is a space.
void TestVolume::correctionsWrittenAndRead()
{
    TestHome home;
    const QString path = home.file(kVolumeFile);
    const QDateTime when(QDate(2026, 12, 12), QTime(9, 30, 5));
    const VolumeLine line{QDate(2026, 12, 11), QTime(8, 0, 0), QStringLiteral("Orange"), 10, 20};
    QVERIFY(appendVolumeLine(path, line));
    QVERIFY(appendVolumeComment(
        path, correctionText(QStringLiteral("Nom\tà\r\nlignes"), when, 7200, 0, 5000, 0)));
    QVERIFY(appendVolumeComment(
        path, correctionText(QStringLiteral("Orange"), when.addDays(1), 0, 60, 0, 1024)));
    const QByteArray content = readFile(path);
    // The comments do not disturb the data lines, so only the one VolumeLine reads back.
    QCOMPARE(readVolumeLines(content), QList<VolumeLine>{line});
    // The tab becomes one space and the CRLF two, so 'Nom\tà\r\nlignes' reads back as 'Nom à
    // lignes'.
    QCOMPARE(readVolumeCorrections(content),
             (QList<VolumeCorrection>{
                 {when.date(), when.time(), QStringLiteral("Nom à  lignes"), 7200, 0, 5000, 0},
                 {when.date().addDays(1), when.time(), QStringLiteral("Orange"), 0, 60, 0, 1024}}));
}

// These tests build no widgets, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestVolume)
#include "test_volume.moc"
