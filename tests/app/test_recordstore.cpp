/*
 * Tests for RecordStore, which loads and saves connection records as sections of an INI-style
 * file, and for ConnectionRecord's allowance and monthly reset rules. Other tests cover the
 * bookkeeping that writes a finished connection to both the record file and the journal, and the
 * defaults loadSettings applies to absent settings. Each test creates a TestHome, which provides a
 * temporary folder for its files. File contents are checked through ReadIniValue or byte for byte,
 * so they test what is on disk, not only what the objects hold.
 */
#include "core/connectionrecord.h"
#include "core/journal.h"
#include "core/paths.h"
#include "core/privateprofile.h"
#include "core/settings.h"
#include "support/fakes.h"
#include "support/journalentry.h"
#include "support/testhome.h"

#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

class TestRecordStore : public QObject
{
    Q_OBJECT
  private slots:
    void loadAndSave();
    void saveKeepsTheFile();
    void saveFailsWhole();
    void allowance_data();
    void allowance();
    void monthlyReset();
    void disconnectionBookkeeping();
    void settingsDefaults_data();
    void settingsDefaults();
};

namespace
{
// A section name with an accented letter and a space, so names must survive the encoding of the
// file both ways.
const QString kName = QStringLiteral("Démo Un");
}

// A record missing from a file that holds only a header loads with its name set, zero totals and
// an invalid reset date. After a save, each field is stored as text under its key, and the reset
// date with its day as "15/05/2026[15]"; loading again must give back every field.
void TestRecordStore::loadAndSave()
{
    TestHome home;
    const QString path = home.file(QStringLiteral("config.ini"));
    QVERIFY(WriteFileHeader(path, QDate(2026, 4, 20)));
    RecordStore store(path);
    ConnectionRecord record = store.load(kName);
    QCOMPARE(record.name, kName);
    QCOMPARE(record.total, qint64(0));
    QVERIFY(!record.nextReset.isValid());
    record.total = 3600;
    record.used = 600;
    record.remaining = 3000;
    record.nextReset = QDate(2026, 5, 15);
    record.resetDay = 15;
    record.startPage = QStringLiteral("https://www.example.org/");
    QVERIFY(store.save(record));
    QCOMPARE(ReadIniValue(path, kName, kTempsTotal), QStringLiteral("3600"));
    QCOMPARE(ReadIniValue(path, kName, kTempsConnecte), QStringLiteral("600"));
    QCOMPARE(ReadIniValue(path, kName, kTempsRestant), QStringLiteral("3000"));
    QCOMPARE(ReadIniValue(path, kName, kReinitialisation), QStringLiteral("15/05/2026[15]"));
    QCOMPARE(ReadIniValue(path, kName, kPageDemarrage), QStringLiteral("https://www.example.org/"));
    const ConnectionRecord back = store.load(kName);
    QCOMPARE(back.total, qint64(3600));
    QCOMPARE(back.used, qint64(600));
    QCOMPARE(back.remaining, qint64(3000));
    QCOMPARE(back.nextReset, QDate(2026, 5, 15));
    QCOMPARE(back.resetDay, 15);
    QCOMPARE(back.startPage, record.startPage);
}

// Comments, unknown keys, other sections and values that read the same stay
// byte for byte; only the changed values are replaced.
void TestRecordStore::saveKeepsTheFile()
{
    TestHome home;
    const QString path = home.file(QStringLiteral("config.ini"));
    const QByteArray before = ";Chronelle\r\n[Autre]\r\ntemps total=7\r\n[Démo Un]\r\n"
                              "; une note\r\ntemps total= 3600 \r\ntemps connecte=600\r\n"
                              "couleur=bleu\r\ntemps restant=3000\r\n"
                              "reinitialisation=15/05/2026[15]\r\n"
                              "page de démarrage=https://www.example.org/\r\n";
    QVERIFY(writeFile(path, before));
    RecordStore store(path);
    ConnectionRecord record = store.load(kName);
    QVERIFY(store.save(record));
    // "temps total= 3600 " reads the same as 3600, so an unchanged record leaves the file
    // untouched, keeping its spaces, CRLF endings, comments and the unknown "couleur" key.
    QCOMPARE(readFile(path), before); // nothing changed: nothing written
    // Adding 5 seconds makes used 605 and remaining 2995; only those two lines may change.
    record.addUsed(5);
    QVERIFY(store.save(record));
    QByteArray expected = before;
    expected.replace("temps connecte=600", "temps connecte=605");
    expected.replace("temps restant=3000", "temps restant=2995");
    QCOMPARE(readFile(path), expected);
}

// One replace of the file per save: when it cannot be written, no value is.
void TestRecordStore::saveFailsWhole()
{
    TestHome home;
    const QString folder = home.file(QStringLiteral("config.ini"));
    // A directory at the file's path makes writing fail, so save must return false and leave the
    // directory in place.
    QVERIFY(QDir().mkpath(folder)); // a folder where the file belongs
    RecordStore store(folder);
    ConnectionRecord record;
    record.name = kName;
    record.total = 60;
    QVERIFY(!store.save(record));
    QVERIFY(QFileInfo(folder).isDir());
}

// The remaining column is the value stored before addUsed. When used goes beyond the total,
// remaining becomes the overrun and exceeded is set: 3599 + 2 = 3601 against 3600 leaves 1.
// Exactly reaching the total leaves 0 and is not exceeded.
void TestRecordStore::allowance_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("used");
    QTest::addColumn<qint64>("remaining"); // stored before
    QTest::addColumn<qint64>("added");
    QTest::addColumn<qint64>("remainingAfter");
    QTest::addColumn<bool>("exceeded");
    QTest::newRow("within") << qint64(3600) << qint64(600) << qint64(3000) << qint64(5)
                            << qint64(2995) << false;
    QTest::newRow("reaches total")
        << qint64(3600) << qint64(3599) << qint64(1) << qint64(1) << qint64(0) << false;
    QTest::newRow("beyond") << qint64(3600) << qint64(3599) << qint64(1) << qint64(2) << qint64(1)
                            << true;
    // A total of 0 has no limit: adding time leaves the stored remaining value of 7 as it was.
    QTest::newRow("unlimited keeps R")
        << qint64(0) << qint64(100) << qint64(7) << qint64(5) << qint64(7) << false;
    // The sums need 64 bits: 2147483647 + 5 = 2147483652, minus 3600 is 2147480052.
    QTest::newRow("beyond 32 bits") << qint64(3600) << qint64(2147483647) << qint64(0) << qint64(5)
                                    << qint64(2147480052) << true;
}

void TestRecordStore::allowance()
{
    QFETCH(qint64, total);
    QFETCH(qint64, used);
    QFETCH(qint64, remaining);
    QFETCH(qint64, added);
    QFETCH(qint64, remainingAfter);
    QFETCH(bool, exceeded);
    ConnectionRecord record;
    record.total = total;
    record.used = used;
    record.remaining = remaining;
    record.addUsed(added);
    QCOMPARE(record.used, used + added);
    QCOMPARE(record.remaining, remainingAfter);
    QCOMPARE(record.exceeded(), exceeded);
    // A new allowance keeps U: T = 7200 after 3700 used leaves 3500.
    record.used = 3700;
    record.setTotal(7200);
    QCOMPARE(record.remaining, qint64(3500));
    // Unlike addUsed on an unlimited record, setTotal(0) sets remaining to 0.
    record.setTotal(0);
    QCOMPARE(record.remaining, qint64(0));
}

// Before the reset date nothing changes and false is returned. On the date, used returns to 0,
// remaining to the total, and the next reset keeps day 31 but is limited by April's 30 days to
// 30/05.
void TestRecordStore::monthlyReset()
{
    ConnectionRecord record;
    record.total = 3600;
    record.used = 4000;
    record.remaining = 400;
    record.nextReset = QDate(2004, 4, 30);
    record.resetDay = 31;
    QVERIFY(!record.applyMonthlyReset(QDate(2004, 4, 29)));
    QCOMPARE(record.used, qint64(4000));
    QVERIFY(record.applyMonthlyReset(QDate(2004, 4, 30)));
    QCOMPARE(record.used, qint64(0));
    QCOMPARE(record.remaining, qint64(3600));
    QCOMPARE(record.resetText(), QStringLiteral("30/05/2004[31]"));
}

// The disconnection and the recovery ledger write the same: U + seconds, R = |T - U|,
// the journal line with its duration; a repeated line is skipped on request.
void TestRecordStore::disconnectionBookkeeping()
{
    TestHome home;
    const QString path = home.file(QStringLiteral("config.ini"));
    const QString journal = home.file(QStringLiteral("journal.txt"));
    QVERIFY(writeFile(path, "[Démo Un]\r\ntemps total=3600\r\ntemps connecte=600\r\n"
                            "temps restant=3000\r\n"));
    // The connection carries a used time of 600 before it and a duration of 65 s: 600 + 65 = 665,
    // 3600 - 665 = 2935, and 65 s is written as 00h01mn05sec after the line start.
    RecordStore store(path);
    const FinishedConnection finished{kName, 600, 65, journalLineStart(kName, QTime(21, 5, 9)),
                                      QDate(2026, 4, 20)};
    DisconnectionWrite written = writeDisconnection(store, finished, journal, true);
    QVERIFY(written.recordWritten && written.journalWritten);
    QCOMPARE(ReadIniValue(path, kName, kTempsConnecte), QStringLiteral("665"));
    QCOMPARE(ReadIniValue(path, kName, kTempsRestant), QStringLiteral("2935"));
    QCOMPARE(lastJournalLine(journal, finished.day),
             QStringLiteral("Fai:Démo Un - Début:21:05:09 - Durée:00h01mn05sec"));
    // A second write of the same finished connection, with skipping requested, leaves the
    // journal's connection count at 1 and used time at 665, so nothing is counted twice.
    written = writeDisconnection(store, finished, journal, true, true);
    QCOMPARE(
        ReadIniValue(journal, journalSection(finished.day), QStringLiteral("Nombre de connexions")),
        QStringLiteral("1"));
    QCOMPARE(ReadIniValue(path, kName, kTempsConnecte), QStringLiteral("665"));
    // Without the journal, only the record.
    written = writeDisconnection(store, finished, journal, false);
    QCOMPARE(
        ReadIniValue(journal, journalSection(finished.day), QStringLiteral("Nombre de connexions")),
        QStringLiteral("1"));
}

// Defaults when nothing is stored: journal on, a warning 300 s before the end, autostart on,
// position 4. A position that does not read, such as 9, gives -1 rather than the default.
void TestRecordStore::settingsDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // "" = absent
    QTest::addColumn<bool>("journal");
    QTest::addColumn<qint64>("warning");
    QTest::addColumn<bool>("autostart");
    QTest::addColumn<int>("position");
    QTest::newRow("nothing stored") << ""
                                    << "" << true << qint64(300) << true << 4;
    QTest::newRow("journal off") << "journal"
                                 << "0" << false << qint64(300) << true << 4;
    QTest::newRow("journal on") << "journal"
                                << "1" << true << qint64(300) << true << 4;
    QTest::newRow("warning off") << "avertissement"
                                 << "0" << true << qint64(0) << true << 4;
    QTest::newRow("warning 10 min") << "avertissement"
                                    << "600" << true << qint64(600) << true << 4;
    QTest::newRow("no autostart") << "demarrage"
                                  << "0" << true << qint64(300) << false << 4;
    QTest::newRow("top left") << "affichage"
                              << "0" << true << qint64(300) << true << 0;
    QTest::newRow("unreadable position") << "affichage"
                                         << "9" << true << qint64(300) << true << -1;
}

// An absent setting reads as its default wherever it is read.
void TestRecordStore::settingsDefaults()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, journal);
    QFETCH(qint64, warning);
    QFETCH(bool, autostart);
    QFETCH(int, position);
    FakeSettings store;
    if (!key.isEmpty())
        store.values[key] = value;
    const Settings s = loadSettings(store);
    QCOMPARE(s.journal, journal);
    QCOMPARE(s.warningSeconds, warning);
    QCOMPARE(s.autostart, autostart);
    QCOMPARE(s.position, position);

    // The journal is kept when its setting is absent (or written as it).
    TestHome home;
    // The journal line is looked up on the fake clock's day, the date writeJournalEntry gives it.
    FakeClock clock;
    Services services;
    services.settings = &store;
    services.clock = &clock;
    // writeJournalEntry reports success even when the journal setting is off and nothing is
    // written; the next line checks which happened.
    QVERIFY(writeJournalEntry(services, journalLineStart(kName, QTime(8, 0)), 5));
    QCOMPARE(lastJournalLine(JournalPath(), clock.now().date()).isEmpty(), !journal);
}

QTEST_GUILESS_MAIN(TestRecordStore)
#include "test_recordstore.moc"
