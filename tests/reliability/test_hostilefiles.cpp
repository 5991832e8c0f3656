// Damaged and hostile files: every reader gets through them without a crash and
// reads what a user would expect; writers never make a damaged file worse.

#include "core/journal.h"
#include "core/privateprofile.h"
#include "core/records.h"
#include "counterfixture.h"
#include "dialup/demodialup.h"
#include "support/testhome.h"

#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace chronelle;
using namespace chronelle::test;

class TestHostileFiles : public QObject
{
    Q_OBJECT
  private slots:
    void awkwardNames_data();
    void awkwardNames();
    void foldedNamesMatchBothWays();
    void hugeNumbers_data();
    void hugeNumbers();
    void damagedRecords_data();
    void damagedRecords();
    void recordFileIsAFolder();
    void unwritableDataFolder();
    void dataFolderUnderAFile();
    void damagedJournal_data();
    void damagedJournal();
    void damagedPhonebook_data();
    void damagedPhonebook();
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

// Numbers far beyond 32 bits read as the largest one, not as 0.
void TestHostileFiles::hugeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("whole");
    QTest::newRow("11 digits") << "99999999999" << qint64(2147483647);
    QTest::newRow("100 000 digits") << QString(100000, QLatin1Char('9')) << qint64(2147483647);
    QTest::newRow("100 000 digits, negative")
        << QLatin1Char('-') + QString(100000, QLatin1Char('9')) << qint64(-2147483648LL);
    QTest::newRow("tiny fraction") << "0." + QString(400, QLatin1Char('0')) + "1" << qint64(0);
}

void TestHostileFiles::hugeNumbers()
{
    QFETCH(QString, text);
    QFETCH(qint64, whole);
    QCOMPARE(leadingWhole(text), whole);
}

namespace
{
const QString kEntry = QStringLiteral("Démo Un");
const QByteArray kRecord = "temps total=3600\r\ntemps connecte=600\r\ntemps restant=3000\r\n"
                           "reinitialisation=01/05/2026[01]\r\n"
                           "page de démarrage=https://www.example.org/\r\n";
const QByteArray kLongLine(100000, 'x');
} // namespace

// config.ini damaged by hand or by a tool: the counter window shows what can be
// read, a connection of five seconds adds to it, and the rest of the file stays.
void TestHostileFiles::damagedRecords_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("captions"); // used, total, remaining at load
    QTest::addColumn<QString>("usedAfter");    // "temps connecte" after five seconds
    QTest::addColumn<QByteArray>("kept");      // bytes still in the file afterwards

    const QByteArray section = "[Démo Un]\r\n";
    const QStringList plain = {"000:10:00", "001:00:00", "000:50:00"};
    QTest::newRow("plain") << section + kRecord << plain << "605" << QByteArray("[Démo Un]");
    QTest::newRow("lines of 100 000 characters")
        << ";" + kLongLine + "\r\n" + section + kLongLine + "\r\n" + kRecord << plain << "605"
        << kLongLine + "\r\n";
    QTest::newRow("100 000 digits")
        << section + "temps total=3600\r\ntemps connecte=" + QByteArray(100000, '9') +
               "\r\ntemps restant=3000\r\npage de démarrage=https://www.example.org/\r\n"
        << QStringList{"596523:14:07", "001:00:00", "000:50:00"} << "2147483652"
        << QByteArray("temps total=3600");
    QTest::newRow("NUL bytes") << section + QByteArray("\0\0\0\r\ntemps connecte=600\0\0\r\n", 27) +
                                      kRecord
                               << plain << "605" << QByteArray("\0\0\0\r\n", 5);
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + section + kRecord << plain << "605"
                                     << QByteArray("\xEF\xBB\xBF[Démo Un]");
    QTest::newRow("LF ends") << QByteArray(section + kRecord).replace("\r\n", "\n") << plain
                             << "605" << QByteArray("\ntemps total=3600\n");
    QTest::newRow("CR ends") << QByteArray(section + kRecord).replace("\r\n", "\r") << plain
                             << "605" << QByteArray("\rtemps total=3600\r");
    QTest::newRow("Latin-1") << "[D\xE9mo Un]\r\n" + kRecord << plain << "605"
                             << QByteArray("[D\xE9mo Un]");
    QTest::newRow("missing ]") << "[Démo Un\r\n" + kRecord << plain << "605"
                               << QByteArray("[Démo Un\r\n");
    QTest::newRow("missing =")
        << section + "temps total=3600\r\ntemps connecte 600\r\ntemps restant=3000\r\n" +
               "page de démarrage=https://www.example.org/\r\n"
        << QStringList{"000:00:00", "001:00:00", "000:50:00"} << "5"
        << QByteArray("temps connecte 600\r\n");
    QTest::newRow("duplicates: the first wins")
        << section + "temps connecte=600\r\ntemps connecte=700\r\n" + kRecord + "[DÉMO UN]\r\n" +
               "temps connecte=800\r\n"
        << plain << "605" << QByteArray("[DÉMO UN]\r\ntemps connecte=800");
    QTest::newRow("not a number") << section + "temps total=beaucoup\r\n" + kRecord
                                  << QStringList{"000:10:00", "[ Illimité ]", "000:50:00"} << "605"
                                  << QByteArray("temps total=beaucoup");
    QTest::newRow("beyond 32 bits")
        << section + "temps connecte=99999999999\r\n" + kRecord
        << QStringList{"596523:14:07", "001:00:00", "000:50:00"} << "2147483652" << QByteArray();
    QTest::newRow("reset day 99 on 31/02")
        << section + "reinitialisation=31/02/2026[99]\r\n" + kRecord << plain << "5"
        << QByteArray("reinitialisation=30/04/2026[31]\r\n");
    QTest::newRow("reset day 00") << section + "reinitialisation=15/04/2026[00]\r\n" + kRecord
                                  << plain << "5"
                                  << QByteArray("reinitialisation=01/05/2026[01]\r\n");
    QTest::newRow("empty file") << QByteArray()
                                << QStringList{"000:00:00", "[ Illimité ]", "000:00:00"} << "5"
                                << QByteArray("[Démo Un]\r\ntemps total=0\r\n");
}

void TestHostileFiles::damagedRecords()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, captions);
    QFETCH(QString, usedAfter);
    QFETCH(QByteArray, kept);

    CounterFixture f;
    QVERIFY(writeFile(f.ConfigFilePath, content));
    QVERIFY(f.start());
    frmChronelle& w = *f.window;
    QCOMPARE(w.cboFAI->currentText(), kEntry);
    QCOMPARE((QStringList{w.lblTempsConnexion->text(), w.lblTempsTotal->text(),
                          w.lblTempsRestant->text()}),
             captions);

    w.Bouton_Click(0);
    QVERIFY(f.connectedCaption());
    f.tick(5);
    w.Bouton_Click(0);
    QVERIFY(!f.connectedCaption());
    QCOMPARE(f.record(kEntry, kTempsConnecte), usedAfter);
    QVERIFY(readFile(f.ConfigFilePath).contains(kept));
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.lastText()));
}

// config.ini is a folder: nothing can be read or written, the window still
// counts, and at disconnection the user is told the time was not recorded.
void TestHostileFiles::recordFileIsAFolder()
{
    CounterFixture f;
    QFile::remove(f.ConfigFilePath);
    QVERIFY(QDir().mkpath(f.ConfigFilePath));
    QVERIFY(f.start());
    frmChronelle& w = *f.window;
    w.Bouton_Click(0);
    f.tick(5);
    w.Bouton_Click(0);
    QCOMPARE(w.lblTempsConnexion->text(), QStringLiteral("000:00:05"));
    QVERIFY(f.messages.lastText().contains(QStringLiteral("n'a pas pu être enregistré")));
    QVERIFY(QFileInfo(f.ConfigFilePath).isDir());
}

// Writes fail (a full disk, a read-only folder: simulated with a file-size limit,
// which holds for root too): the user is told, and the counted time is not lost
// but written at the next connection once the disk has room again.
void TestHostileFiles::unwritableDataFolder()
{
    CounterFixture f;
    f.setRecord(kEntry, QStringLiteral("3600"), QStringLiteral("600"), QStringLiteral("3000"));
    QVERIFY(f.start());
    frmChronelle& w = *f.window;
    w.Bouton_Click(0);
    f.tick(5);

    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit none = old;
    none.rlim_cur = 0;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &none), 0);
    w.Bouton_Click(0);
    w.cboFAI_Click(); // reading the record again keeps the time not yet written
    setrlimit(RLIMIT_FSIZE, &old);

    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.messages.lastText().contains(f.ConfigFilePath));
    QCOMPARE(w.lblTempsConnexion->text(), QStringLiteral("000:10:05"));
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("600"));

    w.Bouton_Click(0);
    f.tick(5);
    w.Bouton_Click(0);
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("610"));
    QCOMPARE(f.record(kEntry, kTempsRestant), QStringLiteral("2990"));
}

// The data folder cannot exist (its parent is a file): nothing can be read or
// written, the program still counts and says the time was not recorded.
void TestHostileFiles::dataFolderUnderAFile()
{
    CounterFixture f;
    const QString blocker = f.home.path() + QStringLiteral("/fichier");
    QVERIFY(writeFile(blocker, "x"));
    qputenv("CHRONELLE_HOME", QFile::encodeName(blocker + QStringLiteral("/data")));
    f.ConfigFilePath = ProgramFolder() + QStringLiteral("config.ini");
    QVERIFY(!WriteFileHeader(f.ConfigFilePath, f.clock.now().date()));
    QVERIFY(f.start());
    frmChronelle& w = *f.window;
    w.Bouton_Click(0);
    f.tick(5);
    f.session->saveLedger();
    w.Bouton_Click(0);
    QCOMPARE(w.lblTempsConnexion->text(), QStringLiteral("000:00:05"));
    QVERIFY(f.messages.lastText().contains(QStringLiteral("n'a pas pu être enregistré")));
    QVERIFY(QFileInfo(blocker).isFile());
}

// journal.txt damaged: the day's count reads as its leading number (else the
// numbering starts again at 1), and nothing else in the file changes.
void TestHostileFiles::damagedJournal_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QByteArray>("kept");

    const QDate day(2026, 4, 20);
    const QByteArray section = "[" + journalSection(day).toUtf8() + "]";
    QTest::newRow("empty") << QByteArray() << "1" << QByteArray();
    QTest::newRow("count not a number") << section + "\r\nNombre de connexions=beaucoup\r\n"
                                        << "1" << QByteArray();
    QTest::newRow("count negative") << section + "\nNombre de connexions=-5\n"
                                    << "1" << QByteArray();
    QTest::newRow("count beyond 32 bits") << section + "\rNombre de connexions=99999999999\r"
                                          << "2147483648" << QByteArray();
    QTest::newRow("duplicate days")
        << section + "\r\nNombre de connexions=2\r\n" + section + "\r\nNombre de connexions=7\r\n"
        << "3" << QByteArray("Nombre de connexions=7");
    QTest::newRow("long lines and NUL")
        << kLongLine + "\r\n" + section + "\r\n" + QByteArray("\0\0\r\n", 4) +
               "Nombre de connexions=1\r\n"
        << "2" << kLongLine;
    QTest::newRow("Latin-1, BOM") << "\xEF\xBB\xBF;\r\n" + section +
                                         "\r\nNombre de connexions=1\r\n"
                                         "1=Fai:D\xE9mo\r\n"
                                  << "2" << QByteArray("1=Fai:D\xE9mo\r\n");
}

void TestHostileFiles::damagedJournal()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, number);
    QFETCH(QByteArray, kept);
    TestHome home;
    const QString path = home.file(QStringLiteral("journal.txt"));
    QVERIFY(writeFile(path, content));
    const QDate day(2026, 4, 20);
    const QString line = QStringLiteral("Fai:Démo - Début:21:05:09 - Durée:00h00mn05sec");
    QVERIFY(appendJournalLine(path, day, line));
    QCOMPARE(ReadIniValue(path, journalSection(day), QStringLiteral("Nombre de connexions")),
             number);
    QCOMPARE(ReadIniValue(path, journalSection(day), number), line);
    QVERIFY(readFile(path).contains(kept));

    // A journal that is a folder: the line is reported as not written.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    QVERIFY(!appendJournalLine(path, day, line));
}

// demo-phonebook.ini damaged: the entries that can be read are listed with
// their values; times out of range are kept within their limits.
void TestHostileFiles::damagedPhonebook_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("user");        // of the first entry
    QTest::addColumn<int>("delay");           // milliseconds the dial takes
    QTest::addColumn<bool>("upAfterAMinute"); // the line is still up

    const QByteArray entry = "[A]\r\nutilisateur=jean\r\nmot de passe=x\r\ndelai=5\r\n";
    QTest::newRow("plain") << entry << QStringList{"A"} << "jean" << 5 << true;
    QTest::newRow("line of 100 000 characters")
        << "[A]\r\n" + kLongLine + "\r\nutilisateur=jean\r\ndelai=5\r\n"
        << QStringList{"A"} << "jean" << 5 << true;
    QTest::newRow("byte-order mark")
        << "\xEF\xBB\xBF" + entry << QStringList{"A"} << "jean" << 5 << true;
    QTest::newRow("LF ends") << QByteArray(entry).replace("\r\n", "\n") << QStringList{"A"}
                             << "jean" << 5 << true;
    QTest::newRow("CR ends") << QByteArray(entry).replace("\r\n", "\r") << QStringList{"A"}
                             << "jean" << 5 << true;
    QTest::newRow("Latin-1") << QByteArray("[D\xE9mo]\rutilisateur=j\xE9r\xF4me\rdelai=5\r")
                             << QStringList{"Démo"} << "jérôme" << 5 << true;
    QTest::newRow("missing ]") << QByteArray(entry).replace("[A]", "[A") << QStringList{"A"}
                               << "jean" << 5 << true;
    QTest::newRow("missing =") << QByteArray(entry).replace("utilisateur=", "utilisateur ")
                               << QStringList{"A"} << "" << 5 << true;
    QTest::newRow("duplicates: the first wins")
        << entry + "utilisateur=paul\r\n[a]\r\nutilisateur=marie\r\n[B]\r\n"
        << QStringList{"A", "B"} << "jean" << 5 << true;
    QTest::newRow("delay not a number") << QByteArray(entry).replace("delai=5", "delai=vite")
                                        << QStringList{"A"} << "jean" << 0 << true;
    QTest::newRow("delay beyond 32 bits")
        << QByteArray(entry).replace("delai=5", "delai=99999999999") << QStringList{"A"} << "jean"
        << 600000 << true;
    QTest::newRow("duration negative") << entry + "duree=-5\r\n"
                                       << QStringList{"A"} << "jean" << 5 << true;
    QTest::newRow("duration beyond 32 bits") << entry + "duree=99999999999\r\n"
                                             << QStringList{"A"} << "jean" << 5 << true;
    QTest::newRow("duration of 100 000 digits")
        << entry + "duree=" + QByteArray(100000, '9') + "\r\n"
        << QStringList{"A"} << "jean" << 5 << true;
    QTest::newRow("duration within the minute") << entry + "duree=30\r\n"
                                                << QStringList{"A"} << "jean" << 5 << false;
}

void TestHostileFiles::damagedPhonebook()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, entries);
    QFETCH(QString, user);
    QFETCH(int, delay);
    QFETCH(bool, upAfterAMinute);

    TestHome home;
    FakeClock clock;
    QList<int> waits;
    DemoDialup dialup(home.file(kDemoPhonebookFile), &clock, [&](int ms) { waits << ms; });
    QVERIFY(writeFile(dialup.phonebookPath(), content));
    QCOMPARE(dialup.entries(), entries);
    QString readUser, password;
    QVERIFY(dialup.entryDialParams(entries.first(), &readUser, &password));
    QCOMPARE(readUser, user);
    QVERIFY(dialup.dial(entries.first(), readUser, password));
    QCOMPARE(waits, QList<int>{delay});
    clock.advance(60);
    QCOMPARE(dialup.isConnected(), upAfterAMinute);
    QCOMPARE(readFile(dialup.phonebookPath()), content); // read, never rewritten
}

QTEST_MAIN(TestHostileFiles)
#include "test_hostilefiles.moc"
