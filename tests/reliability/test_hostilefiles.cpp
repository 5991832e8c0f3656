// Damaged and hostile files: every reader gets through them without a crash and
// reads what a user would expect; writers never make a damaged file worse.

#include "core/atomicfile.h"
#include "core/journal.h"
#include "core/paths.h"
#include "core/privateprofile.h"
#include "core/records.h"
#include "core/recovery.h"
#include "core/singlecopy.h"
#include "core/systemservices.h"
#include "core/volume.h"
#include "counterfixture.h"
#include "dialup/demodialup.h"
#include "support/dialupwait.h"
#include "support/testhome.h"
#include "ui/frmintro.h"

#include <QProcess>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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
    void fullDataFolderToldAtStart();
    void dataFolderUnderAFile();
    void damagedJournal_data();
    void damagedJournal();
    void damagedPhonebook_data();
    void damagedPhonebook();
    void specialFilesAreNotRead_data();
    void specialFilesAreNotRead();
    void specialFilesSetAsideAtStart_data();
    void specialFilesSetAsideAtStart();
    void damagedLedgerSetAside_data();
    void damagedLedgerSetAside();
    void longNamesSurviveTheLedger_data();
    void longNamesSurviveTheLedger();
    void newFilesFollowTheUmask_data();
    void newFilesFollowTheUmask();
    void sharedDataFolderRefused_data();
    void sharedDataFolderRefused();
    void oneCopyPerDataFolder();
    void lockAskedWithoutTakingIt();
    void lockFailureNamesItsCause_data();
    void lockFailureNamesItsCause();
    void otherAccount_data();
    void otherAccount();
    void groupSharedWithAnotherAccount_data();
    void groupSharedWithAnotherAccount();
    void ledgerFailureToldOnce_data();
    void ledgerFailureToldOnce();
    void journalOnlyFailureNamed_data();
    void journalOnlyFailureNamed();
    void unsavedTimeWrittenAtTheEnd_data();
    void unsavedTimeWrittenAtTheEnd();
    void unsavedTimesKeptPerConnection();
    void unsavedWritesRetried_data();
    void unsavedWritesRetried();
    void unsavedLinesKeptInOrder();
    void unwritableJournalAtTheEnd();
    void resetKeptUntilWritten();
    void quitKeepsEveryConnection_data();
    void quitKeepsEveryConnection();
    void volumeKeptWithTheTimes_data();
    void volumeKeptWithTheTimes();
    void resetDateYearsAway_data();
    void resetDateYearsAway();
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

    f.controller->connectOrDisconnect();
    QVERIFY(f.connectedCaption());
    f.tick(5);
    f.controller->connectOrDisconnect();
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
    f.controller->connectOrDisconnect();
    f.tick(5);
    f.controller->connectOrDisconnect();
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
    f.controller->connectOrDisconnect();
    f.tick(5);

    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit none = old;
    none.rlim_cur = 0;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &none), 0);
    f.controller->connectOrDisconnect();
    w.cboFAI_Click(); // reading the record again keeps the time not yet written
    setrlimit(RLIMIT_FSIZE, &old);

    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.messages.lastText().contains(f.ConfigFilePath));
    QCOMPARE(w.lblTempsConnexion->text(), QStringLiteral("000:10:05"));
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("600"));

    f.controller->connectOrDisconnect();
    f.tick(5);
    f.controller->connectOrDisconnect();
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
    f.controller->connectOrDisconnect();
    f.tick(5);
    f.session->saveLedger();
    f.controller->connectOrDisconnect();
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
    QVERIFY(dialAndWait(dialup, entries.first(), readUser, password));
    QCOMPARE(waits, QList<int>{delay});
    clock.advance(60);
    QCOMPARE(dialup.isConnected(), upAfterAMinute);
    QCOMPARE(readFile(dialup.phonebookPath()), content); // read, never rewritten
}

namespace
{
const QByteArray kPrivateText = "secret=ne pas divulguer\r\n";

// What a test puts in the place of one of the program's files.
enum class Hostile { Fifo, DevZero, PrivateFileLink, Socket, Folder };

// The hostile thing at `path`; a private file of the user is made beside it for
// the link to point at.
bool placeHostile(Hostile kind, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Hostile::Fifo:
        return ::mkfifo(name.constData(), 0600) == 0;
    case Hostile::DevZero:
        return ::symlink("/dev/zero", name.constData()) == 0;
    case Hostile::PrivateFileLink: {
        const QString secret = QFileInfo(path).absolutePath() + QStringLiteral("/../prive.txt");
        return writeFile(secret, kPrivateText) &&
               ::chmod(QFile::encodeName(secret).constData(), 0600) == 0 &&
               ::symlink(QFile::encodeName(secret).constData(), name.constData()) == 0;
    }
    case Hostile::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd < 0 || name.size() >= qsizetype(sizeof address.sun_path))
            return false;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    }
    case Hostile::Folder:
        return QDir().mkpath(path);
    }
    return false;
}

bool isLinkOrSpecial(const QString& path)
{
    struct stat st {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode);
}

// A tmpfs of its own for one test, unmounted at the end; mounting needs root.
class SmallDisk
{
  public:
    explicit SmallDisk(unsigned long flags = 0)
    {
        m_mounted = m_dir.isValid() && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(),
                                               "tmpfs", flags, "size=64k,mode=0700") == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    // Writes until the disk is full.
    void fill() const
    {
        QFile file(m_dir.path() + QStringLiteral("/remplissage"));
        if (!file.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(1024, 'x');
        while (file.write(block) == block.size() && file.flush()) {
        }
    }

  private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
} // namespace

// A first start on a full disk says so at once, as for a folder that cannot be
// written, instead of waiting for the first disconnection.
void TestHostileFiles::fullDataFolderToldAtStart()
{
    SmallDisk disk;
    if (!disk.mounted())
        QSKIP("a tmpfs cannot be mounted here (needs root)");
    TestHome home;
    qputenv("CHRONELLE_HOME", QFile::encodeName(disk.path()));
    disk.fill();
    FakeMessageBox messages;
    FakeShell shell;
    FakeSettings settings;
    FakeClock clock;
    FakeScreen screen;
    Services services;
    services.messages = &messages;
    services.shell = &shell;
    services.settings = &settings;
    services.clock = &clock;
    services.screen = &screen;
    frmIntro intro(services, {});
    QVERIFY(intro.load(false));
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY2(messages.lastText().contains(QStringLiteral("est plein")) &&
                 messages.lastText().contains(disk.path()),
             qPrintable(messages.lastText()));
}

// A FIFO, a link or a special file in the place of a program file is reported
// as damaged at once: the read neither blocks, nor follows the link, nor fills
// the memory.
void TestHostileFiles::specialFilesAreNotRead_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("FIFO") << int(Hostile::Fifo);
    QTest::newRow("link to /dev/zero") << int(Hostile::DevZero);
    QTest::newRow("link to a private file") << int(Hostile::PrivateFileLink);
    QTest::newRow("socket") << int(Hostile::Socket);
    QTest::newRow("folder") << int(Hostile::Folder);
}

void TestHostileFiles::specialFilesAreNotRead()
{
    QFETCH(int, kind);
    TestHome home;
    const QString path = home.file(QStringLiteral("config.ini"));
    QVERIFY(placeHostile(Hostile(kind), path));
    QByteArray content;
    QCOMPARE(readOwnFile(path, &content, sizeLimitFor(path)), FileState::Damaged);
    QVERIFY(content.isEmpty());
    QVERIFY(!readWholeFile(path, &content));
    QCOMPARE(ReadIniValue(path, QStringLiteral("x"), QStringLiteral("secret")), QString());
    QVERIFY(!writeIniValue(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("v"), path));
    QCOMPARE(inspectOwnFile(path), FileState::Damaged);

    // Beyond the size limit of its kind, a file is damaged too.
    const QString big = home.file(QStringLiteral("grand.ini"));
    QVERIFY(writeFile(big, QByteArray(101, 'x')));
    QCOMPARE(readOwnFile(big, &content, 100), FileState::Damaged);
    QCOMPARE(readOwnFile(big, &content, 101), FileState::Read);
    QCOMPARE(content.size(), 101);
}

// At start, each of the program's files found damaged is renamed aside, the
// user is told which, and the program goes on with fresh files; nothing is
// read through a link.
void TestHostileFiles::specialFilesSetAsideAtStart_data()
{
    QTest::addColumn<QString>("file"); // in the data folder, or "settings"
    QTest::addColumn<int>("kind");
    for (const QString& file : {QStringLiteral("config.ini"), QStringLiteral("journal.txt"),
                                kDemoPhonebookFile, QStringLiteral("settings"), kVolumeFile}) {
        QTest::addRow("%s, FIFO", qPrintable(file)) << file << int(Hostile::Fifo);
        QTest::addRow("%s, link to /dev/zero", qPrintable(file)) << file << int(Hostile::DevZero);
        QTest::addRow("%s, link to a private file", qPrintable(file))
            << file << int(Hostile::PrivateFileLink);
    }
}

void TestHostileFiles::specialFilesSetAsideAtStart()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    TestHome home;
    QtSettingsStore settings;
    QVERIFY(QDir().mkpath(QFileInfo(settings.fileName()).absolutePath()));
    const QString path = file == QLatin1String("settings") ? settings.fileName() : home.file(file);
    QVERIFY(placeHostile(Hostile(kind), path));

    FakeMessageBox messages;
    FakeShell shell;
    FakeClock clock;
    FakeScreen screen;
    Services services;
    services.messages = &messages;
    services.shell = &shell;
    services.settings = &settings;
    services.clock = &clock;
    services.screen = &screen;
    frmIntro intro(services, {});
    QVERIFY(intro.load(false));

    QCOMPARE(messages.shown.size(), 1);
    QVERIFY(messages.lastText().contains(path));
    QVERIFY(messages.lastText().contains(path + QStringLiteral(".endommage")));
    QVERIFY(isLinkOrSpecial(path + QStringLiteral(".endommage")));
    QVERIFY(!isLinkOrSpecial(path));
    // The program's files are fresh and hold nothing of the private file.
    QCOMPARE(settings.read(QStringLiteral("journal")), QStringLiteral("1"));
    DemoDialup demo(home.file(kDemoPhonebookFile), &clock, [](int) {});
    QVERIFY(!demo.entries().isEmpty());
    for (const QString& own :
         {home.file(QStringLiteral("config.ini")), home.file(QStringLiteral("journal.txt")),
          home.file(kDemoPhonebookFile), settings.fileName()}) {
        QVERIFY2(!isLinkOrSpecial(own), qPrintable(own));
        QVERIFY2(!readFile(own).contains("ne pas divulguer"), qPrintable(own));
    }
}

// A ledger that is a FIFO or a link is set aside at start, without blocking or
// reading through it.
void TestHostileFiles::damagedLedgerSetAside_data()
{
    specialFilesAreNotRead_data();
}

void TestHostileFiles::damagedLedgerSetAside()
{
    QFETCH(int, kind);
    TestHome home;
    const QString ledger = home.file(kRecoveryFile);
    QVERIFY(placeHostile(Hostile(kind), ledger));
    FakeSettings settings;
    const RecoveryOutcome outcome =
        applyPendingRecovery(ledger, home.file(QStringLiteral("config.ini")),
                             home.file(QStringLiteral("journal.txt")), settings);
    QCOMPARE(outcome.kind, RecoveryOutcome::SetAside);
    QVERIFY(outcome.message.contains(ledger + QStringLiteral(".endommage")));
    QVERIFY(!QFileInfo(ledger).exists() && !QFileInfo(ledger).isSymLink());
    QVERIFY(!QFileInfo::exists(home.file(QStringLiteral("config.ini"))));
}

// Any name the dial-up service lists survives the ledger: a crash loses none of
// its time.
void TestHostileFiles::longNamesSurviveTheLedger_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("257 characters") << QString(257, QLatin1Char('n'));
    QTest::newRow("10 000 characters") << QString(10000, QChar(0x00E9));
    QTest::newRow("brackets, equals, reversal")
        << QStringLiteral("a]=b [x] \u202Eevil") + QString(400, QLatin1Char('z'));
}

void TestHostileFiles::longNamesSurviveTheLedger()
{
    QFETCH(QString, name);
    TestHome home;
    const QString config = home.file(QStringLiteral("config.ini"));
    const QString journal = home.file(QStringLiteral("journal.txt"));
    QVERIFY(writeIniValue(name, kTempsTotal, QStringLiteral("3600"), config));
    QVERIFY(writeIniValue(name, kTempsConnecte, QStringLiteral("600"), config));
    const QDateTime start(QDate(2026, 4, 20), QTime(21, 5, 9));
    RecoveryLedger ledger(home.file(kRecoveryFile));
    QVERIFY(ledger.begin({name, start, 600, journalLineStart(name, start.time()), 0}));
    QVERIFY(ledger.update(137));

    FakeSettings settings;
    settings.values[QStringLiteral("journal")] = QStringLiteral("1");
    const RecoveryOutcome outcome = applyPendingRecovery(ledger.path(), config, journal, settings);
    QCOMPARE(outcome.kind, RecoveryOutcome::Recovered);
    QCOMPARE(ReadIniValue(config, name, kTempsConnecte), QStringLiteral("737"));
    QCOMPARE(ReadIniValue(config, name, kTempsRestant), QStringLiteral("2863"));
    QCOMPARE(ReadIniValue(journal, journalSection(start.date()), QStringLiteral("1")),
             journalLineStart(name, start.time()) + QStringLiteral("00h02mn17sec"));
}

// A new file gets what the umask allows; a replaced file keeps its mode within
// what the umask allows, and becomes the user's, whoever placed it.
void TestHostileFiles::newFilesFollowTheUmask_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("before"); // mode of the file before; 0 = no file
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("foreign"); // the replaced file belongs to another account
    QTest::newRow("new, umask 077") << 077 << 0 << 0600 << false;
    QTest::newRow("new, umask 027") << 027 << 0 << 0640 << false;
    QTest::newRow("new, umask 022") << 022 << 0 << 0644 << false;
    QTest::newRow("replaced 0600, umask 022") << 022 << 0600 << 0600 << false;
    QTest::newRow("replaced 0640, umask 027") << 027 << 0640 << 0640 << false;
    QTest::newRow("replaced 0640, umask 077") << 077 << 0640 << 0600 << false;
    QTest::newRow("replaced 0666, umask 022") << 022 << 0666 << 0644 << false;
    QTest::newRow("another account's 0666, umask 077") << 077 << 0666 << 0600 << true;
    QTest::newRow("another account's 0600, umask 022") << 022 << 0600 << 0644 << true;
}

void TestHostileFiles::newFilesFollowTheUmask()
{
    QFETCH(int, mask);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(bool, foreign);
    if (foreign && ::geteuid() != 0)
        QSKIP("giving a file to another account needs root");
    TestHome home;
    const QString path = home.file(QStringLiteral("config.ini"));
    if (before != 0) {
        QVERIFY(writeFile(path, "ancien"));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(before)), 0);
        if (foreign)
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    }
    const mode_t old = ::umask(mode_t(mask));
    const bool written = writeFileAtomically(path, "nouveau");
    ::umask(old);
    QVERIFY(written);
    struct stat st {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), after);
    QCOMPARE(st.st_uid, ::geteuid());
    QCOMPARE(readFile(path), QByteArray("nouveau"));
}

// A data folder that another account owns or can write is refused, with the
// reason and the folder; the user's own folder, or a link the user made to it,
// is used.
void TestHostileFiles::sharedDataFolderRefused_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherOwner");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<QString>("reason"); // "" = used
    QTest::addColumn<int>("parentMode"); // of the folder that holds it
    const QString writable = QStringLiteral("accessible en écriture à d'autres comptes");
    const QString owned = QStringLiteral("appartient à un autre compte");
    const QString swappable = QStringLiteral("que d'autres comptes peuvent modifier");
    QTest::newRow("own, 0700") << 0700 << false << false << "" << 0700;
    QTest::newRow("own, 0755") << 0755 << false << false << "" << 0700;
    QTest::newRow("own, through a link") << 0700 << false << true << "" << 0700;
    QTest::newRow("own, writable by all") << 0777 << false << false << writable << 0700;
    QTest::newRow("own, sticky and writable by all") << 01777 << false << false << writable << 0700;
    QTest::newRow("own, writable by all, through a link")
        << 0777 << false << true << writable << 0700;
    QTest::newRow("another account's") << 0700 << true << false << owned << 0700;
    QTest::newRow("another account's, through a link") << 0755 << true << true << owned << 0700;
    QTest::newRow("own, in a folder writable by all")
        << 0700 << false << false << swappable << 0777;
    QTest::newRow("own, through a link in a folder writable by all")
        << 0700 << false << true << swappable << 0777;
    QTest::newRow("own, in a sticky folder writable by all")
        << 0700 << false << false << "" << 01777;
}

void TestHostileFiles::sharedDataFolderRefused()
{
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    QFETCH(bool, throughLink);
    QFETCH(QString, reason);
    QFETCH(int, parentMode);
    if (otherOwner && ::geteuid() != 0)
        QSKIP("giving a folder to another account needs root");
    QTemporaryDir dir;
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), mode_t(parentMode)), 0);
    const QString folder = dir.path() + QStringLiteral("/donnees");
    QVERIFY(QDir().mkpath(folder));
    const QByteArray name = QFile::encodeName(folder);
    QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
    if (otherOwner)
        QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
    QString used = folder;
    if (throughLink) {
        used = dir.path() + QStringLiteral("/lien");
        QCOMPARE(::symlink(name.constData(), QFile::encodeName(used).constData()), 0);
    }
    const QString refusal = dataFolderRefusal(used);
    if (reason.isEmpty()) {
        QCOMPARE(refusal, QString());
    } else {
        QVERIFY2(refusal.contains(reason), qPrintable(refusal));
        QVERIFY(refusal.contains(used));
    }
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0700), 0);
}

// One data folder, one program, whatever the runtime folder of each copy; the
// lock goes with the copy that held it.
void TestHostileFiles::oneCopyPerDataFolder()
{
    TestHome home;
    const QString folder = ProgramFolder();
    auto first = std::make_unique<DataFolderLock>(folder);
    QCOMPARE(first->state(), DataFolderLock::State::Held);
    QVERIFY(QFileInfo(first->path()).absolutePath() == QDir::cleanPath(folder));
    QTemporaryDir otherRuntime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(otherRuntime.path()));
    {
        const DataFolderLock second(folder);
        QCOMPARE(second.state(), DataFolderLock::State::OtherCopy);
    }
    // The lock file deleted while the first copy runs: a second copy still
    // finds the folder taken.
    QVERIFY(QFile::remove(first->path()));
    {
        const DataFolderLock second(folder);
        QCOMPARE(second.state(), DataFolderLock::State::OtherCopy);
    }
    first.reset();
    const DataFolderLock third(folder);
    QCOMPARE(third.state(), DataFolderLock::State::Held);
}

// `chronelle --status` asks whether the program runs without taking the lock:
// held while a copy runs, free once it ends, and a start right after the
// question still gets it.
void TestHostileFiles::lockAskedWithoutTakingIt()
{
    TestHome home;
    const QString folder = ProgramFolder();
    const QString path = QDir::cleanPath(folder) + QLatin1Char('/') + kLockFile;
    QVERIFY(!dataFolderLockHeld(path)); // no lock file yet
    {
        const DataFolderLock running(folder);
        QCOMPARE(running.state(), DataFolderLock::State::Held);
        QVERIFY(dataFolderLockHeld(path));
        QVERIFY(dataFolderLockHeld(path));
    }
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(!dataFolderLockHeld(path));
    const DataFolderLock next(folder);
    QCOMPARE(next.state(), DataFolderLock::State::Held);
}

// A lock that cannot be made names its file and its cause, never another copy;
// a full disk does not stop the lock.
void TestHostileFiles::lockFailureNamesItsCause_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("cause"); // "" = held
    QTest::newRow("full disk") << "full"
                               << "";
    QTest::newRow("read-only disk") << "read-only"
                                    << "lecture seule";
    QTest::newRow("link in the lock file's place") << "link"
                                                   << "lien symbolique";
    QTest::newRow("FIFO in the lock file's place") << "fifo"
                                                   << "pas un fichier ordinaire";
}

void TestHostileFiles::lockFailureNamesItsCause()
{
    QFETCH(QString, setting);
    QFETCH(QString, cause);
    const bool onDisk = setting == QLatin1String("full") || setting == QLatin1String("read-only");
    std::optional<SmallDisk> disk;
    QTemporaryDir dir;
    QString folder = dir.path();
    if (onDisk) {
        disk.emplace(setting == QLatin1String("read-only") ? MS_RDONLY : 0);
        if (!disk->mounted())
            QSKIP("a tmpfs cannot be mounted here (needs root)");
        folder = disk->path();
        if (setting == QLatin1String("full"))
            disk->fill();
    }
    const QByteArray lockName = QFile::encodeName(folder + QLatin1Char('/') + kLockFile);
    if (setting == QLatin1String("link"))
        QCOMPARE(::symlink("/dev/null", lockName.constData()), 0);
    if (setting == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(lockName.constData(), 0600), 0);

    const DataFolderLock lock(folder);
    if (cause.isEmpty()) {
        QCOMPARE(lock.state(), DataFolderLock::State::Held);
        return;
    }
    QCOMPARE(lock.state(), DataFolderLock::State::Failed);
    // A read-only folder is told as such by the start-up window; a link or a
    // FIFO in the lock file's place stops the start with its cause.
    QCOMPARE(lock.folderUnwritable(), setting == QLatin1String("read-only"));
    QVERIFY2(lock.message().contains(cause), qPrintable(lock.message()));
    QVERIFY(lock.message().contains(lock.path()));
    QVERIFY(!lock.message().contains(QStringLiteral("déjà en cours")));
}

// As another account sees it (the test runs as root): a folder that is not its
// own is refused, a lock it cannot create is named for what it is.
void TestHostileFiles::otherAccount_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("ownedByOther"); // the folder belongs to the other account
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<QString>("says");
    QTest::newRow("root's folder")
        << 0755 << false << QByteArray("refused") << "appartient à un autre compte";
    QTest::newRow("own folder, read-only")
        << 0500 << true << QByteArray("failed") << "accès refusé";
    QTest::newRow("own folder") << 0700 << true << QByteArray("held") << "";
}

void TestHostileFiles::otherAccount()
{
    QFETCH(int, mode);
    QFETCH(bool, ownedByOther);
    QFETCH(QByteArray, state);
    QFETCH(QString, says);
    if (::geteuid() != 0)
        QSKIP("running as another account needs root");
    QTemporaryDir dir;
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    const QString folder = dir.path() + QStringLiteral("/donnees");
    QVERIFY(QDir().mkpath(folder));
    const QByteArray name = QFile::encodeName(folder);
    if (ownedByOther)
        QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
    QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);

    QProcess probe;
    probe.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                 QStringLiteral("--clear-groups"), QStringLiteral(LOCKPROBE), folder});
    QVERIFY(probe.waitForFinished(30000));
    const QByteArray out = probe.readAllStandardOutput();
    QVERIFY2(probe.exitCode() == 0, probe.readAllStandardError().constData());
    const QString text = QString::fromUtf8(out);
    QCOMPARE(out.split('\n').value(0), state);
    QVERIFY2(text.contains(says), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("déjà en cours")));
}

namespace
{
// Accounts and groups made for one test (as root), removed when it ends.
class TestAccounts
{
  public:
    ~TestAccounts()
    {
        for (const QString& user : std::as_const(m_users))
            run(QStringLiteral("userdel"), {user});
        for (const QString& group : std::as_const(m_groups))
            run(QStringLiteral("groupdel"), {group});
    }
    bool addGroup(const QString& name)
    {
        if (!run(QStringLiteral("groupadd"), {name}))
            return false;
        m_groups << name;
        return true;
    }
    // An account without a home folder, `group` its main group, in `extra` too.
    bool addUser(const QString& name, const QString& group, const QString& extra = {})
    {
        QStringList arguments{QStringLiteral("-M"), QStringLiteral("-N"),
                              QStringLiteral("-g"), group,
                              QStringLiteral("-s"), QStringLiteral("/usr/sbin/nologin")};
        if (!extra.isEmpty())
            arguments << QStringLiteral("-G") << extra;
        if (!run(QStringLiteral("useradd"), arguments << name))
            return false;
        m_users.prepend(name);
        return true;
    }

  private:
    static bool run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }
    QStringList m_users, m_groups;
};
} // namespace

// A data folder its group can write is the user's alone only when no other
// account is in that group: a member could otherwise plant a ledger or links.
void TestHostileFiles::groupSharedWithAnotherAccount_data()
{
    QTest::addColumn<bool>("otherMember");
    QTest::addColumn<QByteArray>("state");
    QTest::newRow("group shared with another account") << true << QByteArray("refused");
    QTest::newRow("the user's own group") << false << QByteArray("held");
}

void TestHostileFiles::groupSharedWithAnotherAccount()
{
    QFETCH(bool, otherMember);
    QFETCH(QByteArray, state);
    if (::geteuid() != 0)
        QSKIP("making two accounts that share a group needs root");
    const QString tag = QStringLiteral("chr%1").arg(::getpid());
    const QString group = tag + QStringLiteral("g"), user = tag + QStringLiteral("a");
    TestAccounts accounts;
    QVERIFY(accounts.addGroup(group));
    QVERIFY(accounts.addUser(user, group));
    if (otherMember)
        QVERIFY(accounts.addUser(tag + QStringLiteral("b"), QStringLiteral("users"), group));
    const struct passwd* account = ::getpwnam(user.toLatin1().constData());
    QVERIFY(account);
    const uid_t uid = account->pw_uid;
    const gid_t gid = account->pw_gid;

    QTemporaryDir dir;
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    const QString folder = dir.path() + QStringLiteral("/donnees");
    QVERIFY(QDir().mkpath(folder));
    const QByteArray name = QFile::encodeName(folder);
    QCOMPARE(::chown(name.constData(), uid, gid), 0);
    QCOMPARE(::chmod(name.constData(), 0775), 0);

    QProcess probe;
    probe.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(gid),
                 QStringLiteral("--clear-groups"), QStringLiteral(LOCKPROBE), folder});
    QVERIFY(probe.waitForFinished(30000));
    QVERIFY2(probe.exitCode() == 0, probe.readAllStandardError().constData());
    const QByteArray out = probe.readAllStandardOutput();
    QVERIFY2(out.split('\n').value(0) == state, out.constData());
    if (otherMember)
        QVERIFY(QString::fromUtf8(out).contains(
            QStringLiteral("accessible en écriture à d'autres comptes")));
}

namespace
{
// How a test takes the disk's room away: a full tmpfs as the data folder, or a
// file-size limit (which holds for root too, and needs no mount).
enum class NoRoom { FullDisk, SizeLimit };

const QString kDeux = QStringLiteral("Démo Deux");

// The first two demo entries with their records: 600 s of 3600 used, 100 of 7200.
void twoRecords(CounterFixture& f)
{
    f.setRecord(kEntry, QStringLiteral("3600"), QStringLiteral("600"), QStringLiteral("3000"));
    f.setRecord(kDeux, QStringLiteral("7200"), QStringLiteral("100"), QStringLiteral("7100"));
}

// The first entry connected for 10 s, then the second for 11 s.
void connectBothEntries(CounterFixture& f)
{
    for (int index : {0, 1}) {
        f.window->cboFAI->setCurrentIndex(index);
        f.controller->connectOrDisconnect();
        f.tick(10 + index);
        f.controller->connectOrDisconnect();
    }
}

class RoomTaker
{
  public:
    // Moves the data folder (and the record file) of `f` onto the small disk.
    RoomTaker(NoRoom how, CounterFixture& f) : m_how(how)
    {
        if (how != NoRoom::FullDisk)
            return;
        m_disk.emplace();
        if (!m_disk->mounted())
            return;
        qputenv("CHRONELLE_HOME", QFile::encodeName(m_disk->path()));
        f.ConfigFilePath = ProgramFolder() + QStringLiteral("config.ini");
        WriteFileHeader(f.ConfigFilePath, f.clock.now().date());
    }
    ~RoomTaker() { giveBack(); }
    bool usable() const { return m_how == NoRoom::SizeLimit || m_disk->mounted(); }
    void take()
    {
        if (m_how == NoRoom::FullDisk) {
            m_disk->fill();
            return;
        }
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit none = m_old;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
        m_limited = true;
    }
    void giveBack()
    {
        if (m_disk && m_disk->mounted())
            QFile::remove(m_disk->path() + QStringLiteral("/remplissage"));
        if (m_limited)
            setrlimit(RLIMIT_FSIZE, &m_old);
        m_limited = false;
    }

  private:
    NoRoom m_how;
    std::optional<SmallDisk> m_disk;
    rlimit m_old{};
    bool m_limited = false;
};
} // namespace

// The ledger cannot be written during a connection: the user is told once that
// a crash would now lose the time since its last write; the count goes on and
// the disconnection writes it once there is room again.
void TestHostileFiles::ledgerFailureToldOnce_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("full disk") << int(NoRoom::FullDisk);
    QTest::newRow("file-size limit") << int(NoRoom::SizeLimit);
}

void TestHostileFiles::ledgerFailureToldOnce()
{
    QFETCH(int, how);
    CounterFixture f;
    RoomTaker room(NoRoom(how), f);
    if (!room.usable())
        QSKIP("a tmpfs cannot be mounted here (needs root)");
    f.setRecord(kEntry, QStringLiteral("3600"), QStringLiteral("600"), QStringLiteral("3000"));
    QVERIFY(f.start());
    f.controller->connectOrDisconnect();
    f.tick(65);
    f.session->saveLedger();
    QVERIFY(f.messages.shown.isEmpty());

    room.take();
    for (int minute = 0; minute < 3; ++minute) {
        f.tick(60);
        f.session->saveLedger();
    }
    room.giveBack();
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.messages.lastText().contains(RecoveryPath()));
    QVERIFY(f.messages.lastText().contains(QStringLiteral("serait perdu")));

    f.controller->connectOrDisconnect();
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.record(kEntry, kTempsConnecte), QString::number(600 + 65 + 180));
}

// The record is written but the journal cannot be (no room for a copy of it):
// the message names the journal and says the time itself was saved.
void TestHostileFiles::journalOnlyFailureNamed_data()
{
    QTest::addColumn<bool>("onSmallDisk");
    QTest::newRow("journal is a folder") << false;
    QTest::newRow("no room for a copy of the journal") << true;
}

void TestHostileFiles::journalOnlyFailureNamed()
{
    QFETCH(bool, onSmallDisk);
    CounterFixture f;
    RoomTaker room(onSmallDisk ? NoRoom::FullDisk : NoRoom::SizeLimit, f);
    if (!room.usable())
        QSKIP("a tmpfs cannot be mounted here (needs root)");
    f.setRecord(kEntry, QStringLiteral("3600"), QStringLiteral("600"), QStringLiteral("3000"));
    const QString journal = JournalPath();
    if (onSmallDisk)
        QVERIFY(writeFile(journal, ";" + QByteArray(24 * 1024, 'j') + "\r\n"));
    else
        QVERIFY(QDir().mkpath(journal));
    QVERIFY(f.start());
    f.controller->connectOrDisconnect();
    f.tick(5);
    if (onSmallDisk) {
        // Room for a copy of the record file, not for one of the journal.
        room.take();
        QFile fill(ProgramFolder() + QStringLiteral("remplissage"));
        QVERIFY(fill.open(QIODevice::ReadWrite));
        QVERIFY(fill.resize(std::max<qint64>(0, fill.size() - 12 * 1024)));
    }
    f.controller->connectOrDisconnect();
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("605"));
    QCOMPARE(f.messages.shown.size(), 1);
    const QString text = f.messages.lastText();
    QVERIFY2(text.contains(journal), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("a été enregistré, mais sa ligne du journal")));
    QVERIFY(!text.contains(f.ConfigFilePath));
    QVERIFY2(text.contains(onSmallDisk ? QStringLiteral("Cause: il ne reste pas assez de place")
                                       : QStringLiteral("Cause: un dossier occupe la place")),
             qPrintable(text));

    // The line waits and is tried again while the program runs.
    QTimer* retry = f.session->retryTimer();
    QVERIFY(retry->isActive());
    QVERIFY(QMetaObject::invokeMethod(retry, "timeout"));
    QVERIFY(retry->isActive());
    if (onSmallDisk)
        room.giveBack();
    else
        QVERIFY(QDir(journal).removeRecursively());
    QVERIFY(QMetaObject::invokeMethod(retry, "timeout"));
    QVERIFY(!retry->isActive());
    QCOMPARE(lastJournalLine(journal, f.clock.now().date()).right(12),
             QStringLiteral("00h00mn05sec"));
    QVERIFY(!QFileInfo::exists(RecoveryPath()));
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("605"));
    QCOMPARE(f.messages.shown.size(), 1);
}

// A disconnection on a full disk could not write its time nor its journal line;
// the disk has room again when the program ends (quit or a termination signal):
// both are written then, and the next start has nothing left to apply.
void TestHostileFiles::unsavedTimeWrittenAtTheEnd_data()
{
    ledgerFailureToldOnce_data();
}

void TestHostileFiles::unsavedTimeWrittenAtTheEnd()
{
    QFETCH(int, how);
    CounterFixture f;
    RoomTaker room(NoRoom(how), f);
    if (!room.usable())
        QSKIP("a tmpfs cannot be mounted here (needs root)");
    f.setRecord(kEntry, QStringLiteral("3600"), QStringLiteral("600"), QStringLiteral("3000"));
    QVERIFY(f.start());
    frmChronelle& w = *f.window;
    f.controller->connectOrDisconnect();
    f.tick(15);
    room.take();
    f.controller->connectOrDisconnect();
    room.giveBack();
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("600"));

    w.endSession();
    QCOMPARE(f.ended, 1);
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("615"));
    QCOMPARE(f.record(kEntry, kTempsRestant), QStringLiteral("2985"));
    QVERIFY(readFile(JournalPath()).contains("Durée:00h00mn15sec"));
    QVERIFY(!QFileInfo::exists(RecoveryPath()));

    const RecoveryOutcome next =
        applyPendingRecovery(RecoveryPath(), f.ConfigFilePath, JournalPath(), f.settings);
    QCOMPARE(next.kind, RecoveryOutcome::Nothing);
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("615"));
}

// Two connections in a row whose times could not be written: each keeps its own
// time, the window shows it again at its selection, and both are written when the
// program ends.
void TestHostileFiles::unsavedTimesKeptPerConnection()
{
    CounterFixture f;
    const QString deux = kDeux;
    twoRecords(f);
    QVERIFY(f.start());
    RoomTaker room(NoRoom::SizeLimit, f);
    frmChronelle& w = *f.window;
    room.take();
    connectBothEntries(f);
    w.cboFAI->setCurrentIndex(0);
    room.giveBack();
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("600"));
    QCOMPARE(f.record(deux, kTempsConnecte), QStringLiteral("100"));
    QCOMPARE(w.lblTempsConnexion->text(), QStringLiteral("000:10:10"));

    w.endSession();
    QCOMPARE(f.ended, 1);
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("610"));
    QCOMPARE(f.record(kEntry, kTempsRestant), QStringLiteral("2990"));
    QCOMPARE(f.record(deux, kTempsConnecte), QStringLiteral("111"));
    QCOMPARE(f.record(deux, kTempsRestant), QStringLiteral("7089"));
}

// Times and journal lines a disconnection could not write are tried again every
// half minute while the program runs, not only at the next connection or at the
// end; the timer runs only while something waits, and the user is told once.
void TestHostileFiles::unsavedWritesRetried_data()
{
    ledgerFailureToldOnce_data();
}

void TestHostileFiles::unsavedWritesRetried()
{
    QFETCH(int, how);
    CounterFixture f;
    RoomTaker room(NoRoom(how), f);
    if (!room.usable())
        QSKIP("a tmpfs cannot be mounted here (needs root)");
    f.setRecord(kEntry, QStringLiteral("3600"), QStringLiteral("600"), QStringLiteral("3000"));
    QVERIFY(f.start());
    frmChronelle& w = *f.window;
    QTimer* retry = f.session->retryTimer();
    QVERIFY(!retry->isActive());
    QCOMPARE(retry->interval(), 30 * 1000);
    f.controller->connectOrDisconnect();
    f.tick(15);
    room.take();
    f.controller->connectOrDisconnect();
    QCOMPARE(f.messages.shown.size(), 1);
    const QString text = f.messages.lastText();
    QVERIFY2(text.contains(f.ConfigFilePath) && text.contains(JournalPath()), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("toutes les 30 secondes")));
    QVERIFY(retry->isActive());

    QVERIFY(QMetaObject::invokeMethod(retry, "timeout")); // still no room
    QVERIFY(retry->isActive());
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("600"));

    room.giveBack();
    QVERIFY(QMetaObject::invokeMethod(retry, "timeout"));
    QVERIFY(!retry->isActive());
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("615"));
    QCOMPARE(f.record(kEntry, kTempsRestant), QStringLiteral("2985"));
    QCOMPARE(lastJournalLine(JournalPath(), f.clock.now().date()).right(12),
             QStringLiteral("00h00mn15sec"));
    QVERIFY(!QFileInfo::exists(RecoveryPath()));
    QCOMPARE(f.messages.shown.size(), 1);

    w.endSession();
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("615"));
    QCOMPARE(readFile(JournalPath()).count("00h00mn15sec"), 1);
}

// Lines that wait keep their order: a later disconnection writes them before its
// own, and a record written at a later disconnection is never replaced by the
// older count that waited.
void TestHostileFiles::unsavedLinesKeptInOrder()
{
    CounterFixture f;
    const QString deux = kDeux;
    twoRecords(f);
    QVERIFY(f.start());
    RoomTaker room(NoRoom::SizeLimit, f);
    frmChronelle& w = *f.window;
    room.take();
    connectBothEntries(f);
    QVERIFY(f.session->hasUnsaved());
    // The third: the disk is still full at its dial and has room at its end.
    w.cboFAI->setCurrentIndex(0);
    f.controller->connectOrDisconnect();
    f.tick(10);
    room.giveBack();
    f.controller->connectOrDisconnect();
    QVERIFY(!f.session->hasUnsaved());
    QVERIFY(!f.session->retryTimer()->isActive());
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("620"));
    QCOMPARE(f.record(deux, kTempsConnecte), QStringLiteral("111"));

    const QString day = journalSection(f.clock.now().date());
    QCOMPARE(ReadIniValue(JournalPath(), day, QStringLiteral("Nombre de connexions")),
             QStringLiteral("3"));
    const QStringList expected = {"Démo Un - Début:", "Démo Deux - Début:", "Démo Un - Début:"};
    const QStringList durations = {"00h00mn10sec", "00h00mn11sec", "00h00mn10sec"};
    for (int n = 0; n < 3; ++n) {
        const QString line = ReadIniValue(JournalPath(), day, QString::number(n + 1));
        QVERIFY2(line.contains(expected[n]) && line.endsWith(durations[n]), qPrintable(line));
    }

    w.endSession();
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("620"));
    QCOMPARE(f.record(kEntry, kTempsRestant), QStringLiteral("2980"));
}

// The journal still cannot be written when the program ends: the ledger keeps
// the line, and the next start that can write it does so and says just that.
void TestHostileFiles::unwritableJournalAtTheEnd()
{
    CounterFixture f;
    f.setRecord(kEntry, QStringLiteral("3600"), QStringLiteral("600"), QStringLiteral("3000"));
    const QString journal = JournalPath();
    QVERIFY(QDir().mkpath(journal));
    QVERIFY(f.start());
    frmChronelle& w = *f.window;
    f.controller->connectOrDisconnect();
    f.tick(7);
    f.controller->connectOrDisconnect();
    w.endSession();
    QCOMPARE(f.ended, 1);
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("607"));
    QVERIFY(QFileInfo::exists(RecoveryPath()));

    QVERIFY(QDir(journal).removeRecursively());
    const RecoveryOutcome next =
        applyPendingRecovery(RecoveryPath(), f.ConfigFilePath, journal, f.settings);
    QCOMPARE(next.kind, RecoveryOutcome::Recovered);
    QVERIFY2(next.message.contains(QStringLiteral("ligne du journal a maintenant été écrite")),
             qPrintable(next.message));
    QVERIFY(!next.message.contains(QStringLiteral("normalement")));
    QVERIFY(!next.message.contains(QStringLiteral("temps de connexion (")));
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("607"));
    QVERIFY(readFile(journal).contains("Durée:00h00mn07sec"));
    QVERIFY(!QFileInfo::exists(RecoveryPath()));
}

// The monthly reset made at a connection on a full disk waits with the times
// and is written with them; the next connections do not reset again.
void TestHostileFiles::resetKeptUntilWritten()
{
    CounterFixture f;
    f.setRecord(kEntry, QStringLiteral("3600"), QStringLiteral("600"), QStringLiteral("3000"),
                QStringLiteral("15/04/2026[15]"));
    QVERIFY(f.start());
    RoomTaker room(NoRoom::SizeLimit, f);
    room.take();
    for (int seconds : {13, 7}) {
        f.controller->connectOrDisconnect();
        f.tick(seconds);
        f.controller->connectOrDisconnect();
    }
    QCOMPARE(f.shown().used, 20);
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("600"));
    room.giveBack();
    QVERIFY(QMetaObject::invokeMethod(f.session->retryTimer(), "timeout"));
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("20"));
    QCOMPARE(f.record(kEntry, kTempsRestant), QStringLiteral("3580"));
    QCOMPARE(f.record(kEntry, kReinitialisation), QStringLiteral("15/05/2026[15]"));

    f.controller->connectOrDisconnect();
    f.tick(5);
    f.controller->connectOrDisconnect();
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("25"));
    QVERIFY(!QFileInfo::exists(RecoveryPath()));
}

// Quitting while writes still fail: the user is told which connections wait,
// the ledger keeps every one of them, and the next start applies them all and
// says what it wrote.
void TestHostileFiles::quitKeepsEveryConnection_data()
{
    QTest::addColumn<bool>("timesFail"); // else only the journal fails
    QTest::newRow("no room for a copy of the record file") << true;
    QTest::newRow("journal is a folder") << false;
}

void TestHostileFiles::quitKeepsEveryConnection()
{
    QFETCH(bool, timesFail);
    CounterFixture f;
    RoomTaker room(timesFail ? NoRoom::FullDisk : NoRoom::SizeLimit, f);
    if (!room.usable())
        QSKIP("a tmpfs cannot be mounted here (needs root)");
    twoRecords(f);
    const QString journal = JournalPath();
    if (timesFail) {
        QFile config(f.ConfigFilePath);
        QVERIFY(config.open(QIODevice::Append));
        config.write(";" + QByteArray(20 * 1024, 'c') + "\r\n");
    } else {
        QVERIFY(QDir().mkpath(journal));
    }
    QVERIFY(f.start());
    if (timesFail) {
        // Room for the ledger, the journal and the volume file, not for a copy
        // of the record file.
        room.take();
        QFile fill(ProgramFolder() + QStringLiteral("remplissage"));
        QVERIFY(fill.open(QIODevice::ReadWrite));
        QVERIFY(fill.resize(std::max<qint64>(0, fill.size() - 16 * 1024)));
    }
    // Each connection's volume is kept with its times.
    f.dialup.counterReadings = {{1000, 100}, {4000, 300}, {50, 5}, {550, 55}};
    connectBothEntries(f);
    f.messages.answer(MsgAnswer::Yes);
    f.window->close();
    QCOMPARE(f.ended, 1);
    const QString warning = f.messages.lastText();
    QVERIFY2(warning.contains(QStringLiteral("<Démo Un>, <Démo Deux>")) &&
                 warning.contains(QStringLiteral("prochain démarrage")) &&
                 warning.contains(RecoveryPath()) && !warning.contains(QStringLiteral("perdu")),
             qPrintable(warning));

    if (timesFail)
        room.giveBack();
    else
        QVERIFY(QDir(journal).removeRecursively());
    const qsizetype before = f.messages.shown.size();
    QVERIFY(f.start());
    QVERIFY(f.messages.shown.size() > before);
    const QString said = f.messages.shown.at(before).text;
    QVERIFY2(!said.contains(QStringLiteral("normalement")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("<Démo Un>")) &&
                 said.contains(QStringLiteral("<Démo Deux>")),
             qPrintable(said));
    if (timesFail) {
        QVERIFY2(said.contains(QStringLiteral("(00h00mn10sec) a maintenant été enregistré")) &&
                     said.contains(QStringLiteral("(00h00mn11sec) a maintenant été enregistré")),
                 qPrintable(said));
        QVERIFY(!said.contains(QStringLiteral("ligne du journal")));
    } else {
        QCOMPARE(said.count(QStringLiteral("Sa ligne du journal a maintenant été écrite")), 2);
        QVERIFY(!said.contains(QStringLiteral("temps de connexion (")));
    }
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("610"));
    QCOMPARE(f.record(kDeux, kTempsConnecte), QStringLiteral("111"));
    QCOMPARE(f.record(kEntry, kOctetsRecus), QStringLiteral("3000"));
    QCOMPARE(f.record(kDeux, kOctetsEnvoyes), QStringLiteral("50"));
    QCOMPARE(readVolumeLines(readFile(VolumePath())).size(), 2);
    const QString day = journalSection(f.clock.now().date());
    QVERIFY(
        ReadIniValue(journal, day, QStringLiteral("1")).startsWith(QStringLiteral("Fai:Démo Un")));
    QVERIFY(
        ReadIniValue(journal, day, QStringLiteral("2")).endsWith(QStringLiteral("00h00mn11sec")));
    QCOMPARE(ReadIniValue(journal, day, QStringLiteral("3")), QString());
    QVERIFY(!QFileInfo::exists(RecoveryPath()));
}

// The volume of a connection whose writes fail waits with its times and its
// journal line, and is written once there is room (the volume file's line after
// its journal line).
void TestHostileFiles::volumeKeptWithTheTimes_data()
{
    QTest::addColumn<bool>("journalOnly"); // else a file-size limit stops every write
    QTest::newRow("journal is a folder") << true;
    QTest::newRow("file-size limit") << false;
}

void TestHostileFiles::volumeKeptWithTheTimes()
{
    QFETCH(bool, journalOnly);
    CounterFixture f;
    f.setRecord(kEntry, QStringLiteral("3600"), QStringLiteral("600"), QStringLiteral("3000"));
    f.dialup.counterReadings = {{1000, 100}, {5000, 900}};
    const QString journal = JournalPath();
    if (journalOnly)
        QVERIFY(QDir().mkpath(journal));
    QVERIFY(f.start());
    RoomTaker room(NoRoom::SizeLimit, f);
    f.controller->connectOrDisconnect();
    f.tick(5);
    if (!journalOnly)
        room.take();
    f.controller->connectOrDisconnect();
    room.giveBack();
    QVERIFY(f.session->hasUnsaved());
    QVERIFY(!QFileInfo::exists(VolumePath()));
    QVERIFY(f.session->unsavedVolumes().isEmpty()); // the ledger keeps the connection
    if (journalOnly)
        QVERIFY(QDir(journal).removeRecursively());
    QVERIFY(QMetaObject::invokeMethod(f.session->retryTimer(), "timeout"));
    QVERIFY(!f.session->hasUnsaved());
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("605"));
    QCOMPARE(f.record(kEntry, kOctetsRecus), QStringLiteral("4000"));
    QCOMPARE(f.record(kEntry, kOctetsEnvoyes), QStringLiteral("800"));
    const QList<VolumeLine> lines = readVolumeLines(readFile(VolumePath()));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].received, qint64(4000));
    QList<JournalEntry> entries = readJournalFile(journal).entries;
    attachVolumes(entries, lines);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].sent, qint64(800));
}

// A connection made while the clock was years ahead stored a reset date years
// away, or the date does not read: the next connection brings it back to the
// next reset day, says so, and keeps the used time.
void TestHostileFiles::resetDateYearsAway_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("day");
    QTest::newRow("years away") << "15/06/2031[15]" << 15;
    QTest::newRow("unreadable date") << "xx/yy/zzzz[07]" << 7;
}

void TestHostileFiles::resetDateYearsAway()
{
    QFETCH(QString, stored);
    QFETCH(int, day);
    CounterFixture f;
    f.setRecord(kEntry, QStringLiteral("3600"), QStringLiteral("600"), QStringLiteral("3000"),
                stored);
    QVERIFY(f.start());
    const QDate today = f.clock.now().date();
    f.controller->connectOrDisconnect();
    f.tick(5);
    f.controller->connectOrDisconnect();
    const QString next = resetValue(upcomingResetDate(day, today), day);
    QCOMPARE(f.record(kEntry, kReinitialisation), next);
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("605"));
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.messages.lastText().contains(next.left(10)));
    QVERIFY(f.messages.lastText().contains(QStringLiteral("<Démo Un>")));
}

QTEST_MAIN(TestHostileFiles)
#include "test_hostilefiles.moc"
