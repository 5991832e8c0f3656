// The recovery ledger: written while a connection runs, applied at the next
// start as the disconnection would have done it, set aside when damaged.

#include "core/journal.h"
#include "core/recovery.h"
#include "core/volume.h"
#include "counterfixture.h"

#include <QTimer>
#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

namespace
{

// The connection's section name in the record, the ledger and the journal; its accented letter
// puts non-ASCII text through every write and read.
const QString kEntry = QStringLiteral("Démo Un");
// Every ledger entry starts here: the journal lines expect "Début:21:05:09", journalValue reads
// the section of this date, and damagedLedger finds the date in the ledger as "20/04/2026".
const QDateTime kStart(QDate(2026, 4, 20), QTime(21, 5, 9));

// Entry with the fixed name and start, the record's used seconds when the connection began, the
// journal line's opening made from name and start time, and the seconds counted so far; the ended
// and written flags keep their defaults.
RecoveryEntry entry(qint64 usedAtStart, qint64 seconds)
{
    return {kEntry, kStart, usedAtStart, journalLineStart(kEntry, kStart.time()), seconds};
}

// A data folder with one record and the journal setting on.
struct Home {
    TestHome home;
    FakeSettings settings;
    // The record, journal and ledger paths all sit in the same test data folder, which lets apply
    // find the journal and the volume file beside the record.
    QString config = home.file(QStringLiteral("config.ini"));
    QString journal = home.file(QStringLiteral("journal.txt"));
    QString ledger = home.file(kRecoveryFile);

    // Baseline that the expected values build on: total 3600, used 600 and remaining 3000, so a
    // ledger of 60 seconds from 600 gives used 660.
    Home()
    {
        settings.values[QStringLiteral("journal")] = QStringLiteral("1");
        record(QStringLiteral("3600"), QStringLiteral("600"), QStringLiteral("3000"));
    }
    void record(const QString& total, const QString& used, const QString& remaining)
    {
        writeIniValue(kEntry, kTempsTotal, total, config);
        writeIniValue(kEntry, kTempsConnecte, used, config);
        writeIniValue(kEntry, kTempsRestant, remaining, config);
    }
    QString value(const QString& key) const { return ReadIniValue(config, kEntry, key); }
    // Applies whatever ledger file is present to the record and the journal, under the current
    // settings; with no ledger the outcome is Nothing.
    RecoveryOutcome apply() const
    {
        return applyPendingRecovery(ledger, config, journal, settings);
    }
    // Reads from the journal section for the start date, so a key such as "1" is the first
    // connection line of that day.
    QString journalValue(const QString& key) const
    {
        return ReadIniValue(journal, journalSection(kStart.date()), key);
    }
};

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT
  private slots:
    void ledgerLifecycle();
    void contentReadsBack();
    // Each _data function adds rows that QtTest runs, one at a time, through the slot of the same
    // name.
    void apply_data();
    void apply();
    void applyingTwiceChangesNothingMore();
    void volumeRecovered_data();
    void volumeRecovered();
    void exitMessageOnVolumes_data();
    void exitMessageOnVolumes();
    void damagedLedger_data();
    void damagedLedger();
    void unwritableRecordKeepsTheLedger();
    void severalConnectionsAppliedOnce();
    void earlierRunsEntriesStay();
    void staleTemporaries();
    void ledgerMessageNamesTheCause();
    void counterWindowKeepsTheLedger();
    void counterWindowAppliesItAtStart();
};

// Two connections that ended with nothing written, the first after a monthly
// reset it could not write: both are applied in order, the reset once, and the
// same ledger applied again changes nothing more.
void TestRecovery::severalConnectionsAppliedOnce()
{
    // Used times: the first entry runs 0 + 13 = 13 and the second 13 + 7 = 20. The record ends at
    // used 20 and remaining 3600 − 20 = 3580, so the record's 600 is replaced by the entries' sums
    // and is not added to.
    Home h;
    // The month's reset as stored before the crash; the first entry carries the next one, which
    // the record must hold afterwards.
    writeIniValue(kEntry, kReinitialisation, QStringLiteral("15/04/2026[15]"), h.config);
    RecoveryEntry first = entry(0, 13);
    first.ended = true;
    first.reset = QStringLiteral("15/05/2026[15]");
    RecoveryEntry second = entry(13, 7);
    second.ended = true;
    // The second connection starts one minute later and gets its own journal line, so the journal
    // counts two connections.
    second.start = kStart.addSecs(60);
    second.journalLine = journalLineStart(kEntry, second.start.time());
    const QByteArray ledger = recoveryContent(std::vector<RecoveryEntry>{first, second});
    // Both entries must round-trip through the file form before the apply is tested.
    QCOMPARE(readRecoveryEntries(ledger)->size(), std::size_t(2));
    // Apply removes the ledger, so each round writes it again. The second round must report
    // Nothing and leave every value as the first round set it.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(writeFile(h.ledger, ledger));
        const RecoveryOutcome outcome = h.apply();
        QCOMPARE(outcome.kind, round == 0 ? RecoveryOutcome::Recovered : RecoveryOutcome::Nothing);
        if (round == 0) {
            QCOMPARE(outcome.message.count(QStringLiteral("a maintenant été enregistré.")), 2);
            QVERIFY(outcome.message.contains(QStringLiteral("réinitialisation mensuelle")));
        }
        QCOMPARE(h.value(kTempsConnecte), QStringLiteral("20"));
        QCOMPARE(h.value(kTempsRestant), QStringLiteral("3580"));
        QCOMPARE(h.value(kReinitialisation), QStringLiteral("15/05/2026[15]"));
        QCOMPARE(h.journalValue(QStringLiteral("Nombre de connexions")), QStringLiteral("2"));
        // Journal line "2" belongs to the second entry, whose 7 seconds read as 00h00mn07sec.
        QVERIFY(h.journalValue(QStringLiteral("2")).endsWith(QStringLiteral("00h00mn07sec")));
        QVERIFY(!QFile::exists(h.ledger));
    }
}

// Entries an earlier run left and the start could not apply stay in the file
// whatever this run writes for the same connection: its writes do not hold them.
void TestRecovery::earlierRunsEntriesStay()
{
    Home h;
    // The ledger object takes the earlier run's entry through adopt before begin, so the file it
    // writes holds both entries at first.
    RecoveryLedger ledger(h.ledger);
    RecoveryEntry earlier = entry(600, 14);
    earlier.ended = true;
    ledger.adopt({earlier});
    QVERIFY(ledger.begin(entry(600, 0)));
    // After finish the current connection reports both its times and its journal line as written.
    // Of the two entries it holds, only one is left in entries() and in the file: the earlier one,
    // still with 14 seconds and not marked as written.
    QVERIFY(ledger.finish(5));
    const int id = ledger.currentId();
    QVERIFY(ledger.timesWritten(kEntry));
    QVERIFY(ledger.lineWritten(id));
    QCOMPARE(ledger.entries().size(), std::size_t(1));
    const auto kept = readRecoveryEntries(readFile(h.ledger));
    QVERIFY(kept);
    QCOMPARE(kept->size(), std::size_t(1));
    QCOMPARE(kept->front().seconds, 14);
    QVERIFY(!kept->front().timesWritten);
}

void TestRecovery::ledgerLifecycle()
{
    Home h;
    RecoveryLedger ledger(h.ledger);
    // Update with no entry begun fails and creates no file.
    QVERIFY(!ledger.update(5)); // nothing begun
    QVERIFY(!QFile::exists(h.ledger));
    // Begin writes the file at once with 0 seconds, even though the entry passed in says 99.
    QVERIFY(ledger.begin(entry(600, 99)));
    QCOMPARE(readRecovery(readFile(h.ledger))->seconds, 0);
    // Update rewrites only the seconds; usedAtStart stays as begin wrote it.
    QVERIFY(ledger.update(61));
    const std::optional<RecoveryEntry> read = readRecovery(readFile(h.ledger));
    QVERIFY(read);
    QCOMPARE(read->seconds, 61);
    QCOMPARE(read->usedAtStart, 600);
    QVERIFY(ledger.clear());
    QVERIFY(!QFile::exists(h.ledger));
    // Clearing a ledger that is already gone still succeeds.
    QVERIFY(ledger.clear()); // already gone
    QCOMPARE(h.apply().kind, RecoveryOutcome::Nothing);
}

void TestRecovery::contentReadsBack()
{
    // Limits for the round trip: a negative used time and the largest 32-bit seconds. The name
    // holds brackets, "=", ";" and an accent, which the file form must keep intact.
    RecoveryEntry e = entry(-5, 2147483647);
    e.connection = QStringLiteral("Orange [3G] = ; é");
    const std::optional<RecoveryEntry> read = readRecovery(recoveryContent(e));
    QVERIFY(read);
    QCOMPARE(read->connection, e.connection);
    QCOMPARE(read->start, e.start);
    QCOMPARE(read->usedAtStart, e.usedAtStart);
    QCOMPARE(read->journalLine, e.journalLine);
    QCOMPARE(read->seconds, e.seconds);
    // Counters unknown until read, as in a file written before they were kept.
    QCOMPARE(read->receivedAtStart, -1);
    QCOMPARE(read->sentLast, -1);
    QVERIFY(!read->volumeWaits);
    // These values go past 32 bits up to the largest qint64, and include zero, to show the
    // counters are read back as 64-bit numbers.
    e.receivedAtStart = 5000000000;
    e.sentAtStart = 0;
    e.receivedLast = 9223372036854775807;
    e.sentLast = 12;
    e.volumeWaits = true;
    const std::optional<RecoveryEntry> counted = readRecovery(recoveryContent(e));
    QVERIFY(counted);
    QCOMPARE(counted->receivedAtStart, e.receivedAtStart);
    QCOMPARE(counted->sentAtStart, e.sentAtStart);
    QCOMPARE(counted->receivedLast, e.receivedLast);
    QCOMPARE(counted->sentLast, e.sentLast);
    QVERIFY(counted->volumeWaits);
}

void TestRecovery::apply_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<qint64>("usedAtStart");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("journalSetting");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<QString>("line"); // "" when no journal line is written

    // 600 + 75 = 675 used and 3600 − 675 = 2925 remaining; 75 seconds read as 00h01mn15sec.
    QTest::newRow("within the allowance") << "3600" << qint64(600) << qint64(75) << "1"
                                          << "675"
                                          << "2925"
                                          << "Fai:Démo Un - Début:21:05:09 - Durée:00h01mn15sec";
    // 590 + 3725 = 4315 used against a total of 600. The remaining value expected is 4315 − 600 =
    // 3715, and 3725 seconds read as 01h02mn05sec.
    QTest::newRow("beyond the allowance") << "600" << qint64(590) << qint64(3725) << "1"
                                          << "4315"
                                          << "3715"
                                          << "Fai:Démo Un - Début:21:05:09 - Durée:01h02mn05sec";
    // With a total of 0 the used time still grows, 600 + 60 = 660, while remaining keeps the
    // record's 3000.
    QTest::newRow("unlimited: remaining left")
        << "0" << qint64(600) << qint64(60) << "1"
        << "660"
        << "3000"
        << "Fai:Démo Un - Début:21:05:09 - Durée:00h01mn00sec";
    // With the journal setting at "0" the record is still updated, but journal line "1" reads
    // empty.
    QTest::newRow("journal off") << "3600" << qint64(600) << qint64(60) << "0"
                                 << "660"
                                 << "2940"
                                 << "";
    // Zero counted seconds still count as a recovery: used stays 600 and a journal line of
    // 00h00mn00sec is written.
    QTest::newRow("nothing counted yet") << "3600" << qint64(600) << qint64(0) << "1"
                                         << "600"
                                         << "3000"
                                         << "Fai:Démo Un - Début:21:05:09 - Durée:00h00mn00sec";
}

void TestRecovery::apply()
{
    QFETCH(QString, total);
    QFETCH(qint64, usedAtStart);
    QFETCH(qint64, seconds);
    QFETCH(QString, journalSetting);
    QFETCH(QString, used);
    QFETCH(QString, remaining);
    QFETCH(QString, line);

    Home h;
    // Only the total varies between rows; used and remaining start at 600 and 3000, as in the
    // baseline.
    h.record(total, QStringLiteral("600"), QStringLiteral("3000"));
    h.settings.values[QStringLiteral("journal")] = journalSetting;
    QVERIFY(writeFile(h.ledger, recoveryContent(entry(usedAtStart, seconds))));

    const RecoveryOutcome outcome = h.apply();
    QCOMPARE(outcome.kind, RecoveryOutcome::Recovered);
    // The message is two lines joined by lines(); its duration comes from journalDuration, the
    // same text as in the journal line.
    QCOMPARE(outcome.message,
             lines({QStringLiteral("La dernière connexion à <Démo Un> ne s'est pas terminée "
                                   "normalement."),
                    QStringLiteral("Le temps compté jusqu'alors a été récupéré et ajouté au temps "
                                   "de connexion: ") +
                        journalDuration(seconds) + QLatin1Char('.')}));
    QCOMPARE(h.value(kTempsConnecte), used);
    QCOMPARE(h.value(kTempsRestant), remaining);
    QCOMPARE(h.journalValue(QStringLiteral("1")), line);
    QVERIFY(!QFile::exists(h.ledger));
}

// A crash after the record and journal were written but before the ledger was
// removed: the next start applies it again, and nothing is counted twice.
void TestRecovery::applyingTwiceChangesNothingMore()
{
    Home h;
    // Same entry twice: the second apply still reports Recovered, but the record and journal must
    // stay byte for byte as the first left them, with one connection counted.
    QVERIFY(writeFile(h.ledger, recoveryContent(entry(600, 90))));
    QCOMPARE(h.apply().kind, RecoveryOutcome::Recovered);
    const QByteArray config = readFile(h.config);
    const QByteArray journal = readFile(h.journal);
    QVERIFY(writeFile(h.ledger, recoveryContent(entry(600, 90))));
    QCOMPARE(h.apply().kind, RecoveryOutcome::Recovered);
    QCOMPARE(readFile(h.config), config);
    QCOMPARE(readFile(h.journal), journal);
    QCOMPARE(h.journalValue(QStringLiteral("Nombre de connexions")), QStringLiteral("1"));
}

// The ledger's counters give the volume up to its last write: added to the
// record in the same replace as the times and to the volume file after the
// journal line, once, as the disconnection would have; unknown counters (a
// file written before the ledger kept them) add nothing.
void TestRecovery::volumeRecovered_data()
{
    QTest::addColumn<QByteArray>("counters"); // the entry's counter lines
    QTest::addColumn<bool>("ended");
    QTest::addColumn<QByteArray>("flags"); // the entry's flags of what was written
    QTest::addColumn<QString>("journalSetting");
    QTest::addColumn<QString>("used");     // the record afterwards
    QTest::addColumn<QString>("received"); // 40 before
    QTest::addColumn<QString>("sent");     // 7 before
    QTest::addColumn<int>("volumeLines");
    // Start counters 1000 and 100, last 301000 and 2100: a volume of 300000 received and 2000
    // sent, which on top of the record's 40 and 7 gives 300040 and 2007.
    const QByteArray counters = "octets recus au debut=1000\r\noctets envoyes au debut=100\r\n"
                                "octets recus=301000\r\noctets envoyes=2100\r\n";
    QTest::newRow("crashed") << counters << false << QByteArray() << "1"
                             << "660"
                             << "300040"
                             << "2007" << 1;
    // The record still gets the volume, but with the journal off no volume file line is written.
    QTest::newRow("crashed, journal off") << counters << false << QByteArray() << "0"
                                          << "660"
                                          << "300040"
                                          << "2007" << 0;
    QTest::newRow("older ledger: no counters") << QByteArray() << false << QByteArray() << "1"
                                               << "660"
                                               << "40"
                                               << "7" << 0;
    // Start counters alone give no volume, since the last counters stay unknown.
    QTest::newRow("start only") << QByteArray("octets recus au debut=1000\r\n"
                                              "octets envoyes au debut=100\r\n")
                                << false << QByteArray() << "1"
                                << "660"
                                << "40"
                                << "7" << 0;
    // Last counters below the start ones, 600 < 1000 and 50 < 100, are taken as the whole volume:
    // 40 + 600 = 640 and 7 + 50 = 57.
    QTest::newRow("counters made anew")
        << QByteArray("octets recus au debut=1000\r\noctets envoyes au debut=100\r\n"
                      "octets recus=600\r\noctets envoyes=50\r\n")
        << false << QByteArray() << "1"
        << "660"
        << "640"
        << "57" << 1;
    // A negative last counter leaves the volume unknown, so nothing is added and no line is
    // written.
    QTest::newRow("damaged counter: not known")
        << QByteArray("octets recus au debut=1000\r\noctets envoyes au debut=100\r\n"
                      "octets recus=-5\r\noctets envoyes=2100\r\n")
        << false << QByteArray() << "1"
        << "660"
        << "40"
        << "7" << 0;
    // Marked ended but with no written flags, the entry is applied in full, as after a crash.
    QTest::newRow("ended, nothing written") << counters << true << QByteArray() << "1"
                                            << "660"
                                            << "300040"
                                            << "2007" << 1;
    // The record was written with its volume: only the volume file's line waits.
    QTest::newRow("ended, volume line waits")
        << counters << true
        << QByteArray("temps ecrit=1\r\nligne ecrite=1\r\nvolume a ecrire=1\r\n") << "1"
        << "600"
        << "40"
        << "7" << 1;
}

void TestRecovery::volumeRecovered()
{
    QFETCH(QByteArray, counters);
    QFETCH(bool, ended);
    QFETCH(QByteArray, flags);
    QFETCH(QString, journalSetting);
    QFETCH(QString, used);
    QFETCH(QString, received);
    QFETCH(QString, sent);
    QFETCH(int, volumeLines);
    Home h;
    h.settings.values[QStringLiteral("journal")] = journalSetting;
    // The record's byte counts before the apply, which each row's "received" and "sent" columns
    // build on.
    writeIniValue(kEntry, kOctetsRecus, QStringLiteral("40"), h.config);
    writeIniValue(kEntry, kOctetsEnvoyes, QStringLiteral("7"), h.config);
    QByteArray content = recoveryContent(entry(600, 60));
    // Counter lines, the ended mark and the flags are added after the generated entry, so they
    // land in its section.
    content += counters + (ended ? QByteArray("terminee=1\r\n") : QByteArray()) + flags;
    // The volume file sits in the same folder as the journal.
    const QString volumes = QFileInfo(h.journal).dir().filePath(kVolumeFile);
    // The second round reapplies the same ledger and must change nothing more, including the
    // volume file's line count.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(writeFile(h.ledger, content));
        const RecoveryOutcome outcome = h.apply();
        QVERIFY(outcome.kind != RecoveryOutcome::NotWritten);
        // The volume part of the message is checked only on the first round, for a crashed entry,
        // and only when bytes were actually added.
        if (round == 0 && !ended && received != QStringLiteral("40"))
            QVERIFY2(outcome.message.contains(QStringLiteral("Volume de données ajouté: ")),
                     qPrintable(outcome.message));
        QCOMPARE(h.value(kTempsConnecte), used);
        QCOMPARE(h.value(kOctetsRecus), received);
        QCOMPARE(h.value(kOctetsEnvoyes), sent);
        const QList<VolumeLine> lines = readVolumeLines(readFile(volumes));
        QCOMPARE(lines.size(), volumeLines);
        // The expected line's byte counts come from recoveredVolume on the same content, not from
        // fixed numbers.
        const QPair<qint64, qint64> volume = recoveredVolume(*readRecovery(content));
        if (volumeLines > 0)
            QCOMPARE(lines[0], (VolumeLine{kStart.addSecs(60).date(), kStart.time(), kEntry,
                                           volume.first, volume.second}));
        QVERIFY(!QFile::exists(h.ledger));
    }
}

// At the end of the program, connections whose writes still fail: their volume
// is kept with them in the ledger; only a ledger that cannot be written loses it.
void TestRecovery::exitMessageOnVolumes_data()
{
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<QStringList>("volumes");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QStringList>("notSaid");
    const QString lost = QStringLiteral("sera perdu");
    // One connection's volume alone, kept in the ledger: singular wording, the ledger's path, and
    // no word of it being lost.
    QTest::newRow("volume alone, kept")
        << QStringList{} << QStringList{kEntry} << true
        << QStringList{QStringLiteral("Le volume de données de ces connexions n'a pas pu être "
                                      "enregistré: <Démo Un>."),
                       QStringLiteral("Il est gardé dans le fichier:"),
                       QStringLiteral("et sera ajouté au prochain démarrage")}
        << QStringList{lost};
    // Times for one connection and a volume for another: both names appear and the wording turns
    // plural.
    QTest::newRow("times and volume, kept")
        << QStringList{kEntry} << QStringList{QStringLiteral("Démo Deux")} << true
        << QStringList{QStringLiteral("<Démo Deux>"), QStringLiteral("<Démo Un>"),
                       QStringLiteral("Ils sont gardés dans le fichier:"),
                       QStringLiteral("et seront ajoutés au prochain démarrage")}
        << QStringList{lost};
    // When the ledger cannot be written, the volume is reported lost and the message never says it
    // is kept.
    QTest::newRow("volume alone, ledger not written")
        << QStringList{} << QStringList{kEntry} << false
        << QStringList{QStringLiteral("n'a pas pu être enregistré et sera perdu: <Démo Un>.")}
        << QStringList{QStringLiteral("gardé")};
}

void TestRecovery::exitMessageOnVolumes()
{
    QFETCH(QStringList, times);
    QFETCH(QStringList, volumes);
    QFETCH(bool, kept);
    QFETCH(QStringList, said);
    QFETCH(QStringList, notSaid);
    const QString message =
        unsavedAtExitMessage(times, kept, QStringLiteral("/d/recuperation.ini"), volumes);
    for (const QString& text : said)
        QVERIFY2(message.contains(text), qPrintable(message));
    for (const QString& text : notSaid)
        QVERIFY2(!message.contains(text), qPrintable(message));
}

void TestRecovery::damagedLedger_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QString>("used"); // "temps connecte" afterwards

    const QByteArray good = recoveryContent(entry(600, 60));
    // Rebuilds the good content without the lines that start with key; splitting on '\n' leaves
    // each '\r' in place, so the CRLF ends come back, and the empty last piece is dropped.
    const auto without = [&](const char* key) {
        QByteArray out;
        for (const QByteArray& line : good.split('\n'))
            if (!line.startsWith(key) && !line.isEmpty())
                out += line + '\n';
        return out;
    };
    QTest::newRow("good") << good << true << "660";
    QTest::newRow("empty file") << QByteArray() << false << "600";
    // A long junk line before the section is skipped, and the entry after it still applies.
    QTest::newRow("line of 100 000 characters")
        << QByteArray(100000, 'x') + "\r\n" + good << true << "660";
    // Any name can be counted: its time goes to its own record.
    QTest::newRow("connection of 100 000 characters")
        << QByteArray(good).replace("connexion=Démo Un", "connexion=" + QByteArray(100000, 'x'))
        << true << "600";
    // An embedded NUL inside the seconds value gets the file set aside.
    QTest::newRow("NUL bytes") << QByteArray(good).replace("comptees=60",
                                                           QByteArray("comptees=6\0", 11))
                               << false << "600";
    // A byte-order mark, LF or CR line ends, Latin-1 text and a section header missing its "]" are
    // all still read.
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + good << true << "660";
    QTest::newRow("LF ends") << QByteArray(good).replace("\r\n", "\n") << true << "660";
    QTest::newRow("CR ends") << QByteArray(good).replace("\r\n", "\r") << true << "660";
    QTest::newRow("Latin-1") << QByteArray(good).replace("connexion=Démo", "connexion=D\xE9mo")
                             << true << "660";
    QTest::newRow("missing ]") << QByteArray(good).replace("[recuperation]", "[recuperation")
                               << true << "660";
    // A key line without "=" makes the whole file unreadable.
    QTest::newRow("missing =") << QByteArray(good).replace("comptees=60", "comptees 60") << false
                               << "600";
    // The first "secondes comptees" in the first section wins: 600 + 120 = 720; the later 60 and
    // the second section's 999 are ignored.
    QTest::newRow("duplicates: the first wins")
        << QByteArray(good).replace("[recuperation]\r\n",
                                    "[recuperation]\r\nsecondes comptees=120\r\n") +
               "[recuperation]\r\nsecondes comptees=999\r\n"
        << true << "720";
    QTest::newRow("seconds not a number")
        << QByteArray(good).replace("comptees=60", "comptees=beaucoup") << false << "600";
    QTest::newRow("seconds negative")
        << QByteArray(good).replace("comptees=60", "comptees=-60") << false << "600";
    // 99999999999 is beyond 2147483647, so both the seconds and the used time are refused at that
    // size.
    QTest::newRow("seconds beyond 32 bits")
        << QByteArray(good).replace("comptees=60", "comptees=99999999999") << false << "600";
    QTest::newRow("used beyond 32 bits")
        << QByteArray(good).replace("debut=600", "debut=99999999999") << false << "600";
    // A date that does not exist is refused, not rolled into March.
    QTest::newRow("start 31/02/2026")
        << QByteArray(good).replace("20/04/2026", "31/02/2026") << false << "600";
    QTest::newRow("no connection") << without("connexion") << false << "600";
    // Without its journal line, the entry is still applied and the line is made again from the
    // name and start time.
    QTest::newRow("no journal line: made again") << without("ligne") << true << "660";
}

void TestRecovery::damagedLedger()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, applied);
    QFETCH(QString, used);

    Home h;
    QVERIFY(writeFile(h.ledger, content));
    const RecoveryOutcome outcome = h.apply();
    QCOMPARE(outcome.kind, applied ? RecoveryOutcome::Recovered : RecoveryOutcome::SetAside);
    QCOMPARE(h.value(kTempsConnecte), used);
    // In every row the ledger leaves its place, either applied and removed or renamed.
    QVERIFY(!QFile::exists(h.ledger));
    if (applied) {
        QVERIFY(h.journalValue(QStringLiteral("1"))
                    .startsWith(QStringLiteral("Fai:Démo Un - Début:21:05:09 - Durée:")));
    } else {
        // The set-aside copy keeps the damaged bytes unchanged under the ".endommage" name, and
        // the message gives that path.
        QCOMPARE(readFile(h.ledger + QStringLiteral(".endommage")), content);
        QCOMPARE(outcome.message, lines({QStringLiteral("Le fichier de récupération de la dernière "
                                                        "connexion est illisible."),
                                         QStringLiteral("Il a été mis de côté sous le nom:"),
                                         h.ledger + QStringLiteral(".endommage")}));
    }
}

void TestRecovery::unwritableRecordKeepsTheLedger()
{
    Home h;
    QVERIFY(writeFile(h.ledger, recoveryContent(entry(600, 60))));
    QVERIFY(QFile::remove(h.config));
    // A folder in place of the record file makes the writes fail: the outcome is NotWritten, the
    // message names the record, and the ledger stays for the next start.
    QVERIFY(QDir().mkpath(h.config)); // the record file is a folder
    RecoveryOutcome outcome = h.apply();
    QCOMPARE(outcome.kind, RecoveryOutcome::NotWritten);
    QVERIFY(outcome.message.contains(h.config));
    QVERIFY(QFile::exists(h.ledger));

    // A ledger that is a folder is set aside as well.
    Home other;
    // A ledger path that is a folder cannot be read as a file; it is renamed to ".endommage" as a
    // folder.
    QVERIFY(QDir().mkpath(other.ledger));
    QCOMPARE(other.apply().kind, RecoveryOutcome::SetAside);
    QVERIFY(QFileInfo(other.ledger + QStringLiteral(".endommage")).isDir());
}

// A folder that cannot be written is named as the cause, not the disk's room.
void TestRecovery::ledgerMessageNamesTheCause()
{
    const QString path = QStringLiteral("/donnees/chronelle/recuperation.ini");
    // The second argument selects the disk-space advice; without it the message names the ledger's
    // folder and its rights.
    const QString full = ledgerUnwritableMessage(path, true);
    QVERIFY(full.endsWith(QStringLiteral("Vérifiez qu'il reste de la place sur le disque.")));
    const QString readOnly = ledgerUnwritableMessage(path, false);
    QVERIFY(!readOnly.contains(QStringLiteral("place sur le disque")));
    QVERIFY(readOnly.endsWith(QStringLiteral("Le dossier /donnees/chronelle ne peut pas être "
                                             "écrit : vérifiez ses droits et qu'il n'est pas en "
                                             "lecture seule.")));
}

void TestRecovery::staleTemporaries()
{
    TestHome home;
    // Stale: a data file's name, a dot and six letters or digits. Kept: another base name, a
    // seven-character suffix or ".bak".
    const QStringList stale = {"config.ini.Ab12Cd", "journal.txt.XXXXXX",
                               "recuperation.ini.a1b2c3"};
    const QStringList kept = {"config.ini", "notes.txt.abcdef", "config.ini.toolong7",
                              "config.ini.bak"};
    for (const QString& name : stale + kept)
        QVERIFY(writeFile(home.file(name), "x"));
    // Only files are listed afterwards, and left and expected are sorted so that order does not
    // matter.
    removeStaleTemporaries(home.dataFolder());
    QStringList left = QDir(home.dataFolder()).entryList(QDir::Files);
    QStringList expected = kept;
    left.sort();
    expected.sort();
    QCOMPARE(left, expected);
}

// While connected the ledger is rewritten by its own timer, never by the tick;
// a normal disconnection removes it.
void TestRecovery::counterWindowKeepsTheLedger()
{
    CounterFixture f;
    f.setRecord(kEntry, QStringLiteral("3600"), QStringLiteral("600"), QStringLiteral("3000"));
    QVERIFY(f.start());
    const QString ledger = f.home.file(kRecoveryFile);
    // The ledger is saved every 60 seconds, and its timer only runs while a connection is up.
    QCOMPARE(f.session->ledgerTimer()->interval(), 60000);
    QVERIFY(!f.session->ledgerTimer()->isActive());

    // Connecting starts the timer and writes the ledger at once, with 0 seconds and the journal
    // line the session holds.
    f.controller->connectOrDisconnect();
    QVERIFY(f.session->ledgerTimer()->isActive());
    std::optional<RecoveryEntry> read = readRecovery(readFile(ledger));
    QVERIFY(read);
    QCOMPARE(read->connection, kEntry);
    QCOMPARE(read->usedAtStart, 600);
    QCOMPARE(read->journalLine, f.session->JournalLine());
    QCOMPARE(read->seconds, 0);

    // Sixty-one ticks pass without touching the file; only saveLedger, after one more second,
    // writes the 62 seconds.
    f.tick(61);
    QCOMPARE(readRecovery(readFile(ledger))->seconds, 0); // the tick leaves files alone
    f.clock.advance(1); // its own timeout comes just before the tick's
    f.session->saveLedger();
    QCOMPARE(readRecovery(readFile(ledger))->seconds, 62);

    // Disconnecting stops the timer and removes the ledger, and the record gets 600 + 62 = 662.
    f.controller->connectOrDisconnect();
    QVERIFY(!f.session->ledgerTimer()->isActive());
    QVERIFY(!QFile::exists(ledger));
    QCOMPARE(f.record(kEntry, kTempsConnecte), QStringLiteral("662"));
}

// A ledger left by a crash is applied before the window reads the record, and
// the user is told once.
void TestRecovery::counterWindowAppliesItAtStart()
{
    CounterFixture f;
    f.setRecord(kEntry, QStringLiteral("3600"), QStringLiteral("600"), QStringLiteral("3000"));
    // Ledger of 120 seconds from 600: used 720, twelve minutes, and remaining 3600 − 720 = 2880,
    // forty-eight minutes, as the labels show.
    QVERIFY(writeFile(f.home.file(kRecoveryFile), recoveryContent(entry(600, 120))));
    // A leftover temporary beside the record, which the start must remove.
    QVERIFY(writeFile(f.home.file(QStringLiteral("config.ini.Zz9Yy8")), "torn"));
    QVERIFY(f.start());
    // The recovery is reported once, as an information box titled Chronelle.
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown[0].title, QStringLiteral("Chronelle"));
    QCOMPARE(f.messages.shown[0].icon, MsgIcon::Information);
    QVERIFY(f.messages.shown[0].text.contains(QStringLiteral("<Démo Un>")));
    QVERIFY(f.messages.shown[0].text.endsWith(QStringLiteral("00h02mn00sec.")));
    QCOMPARE(f.window->lblTempsConnexion->text(), QStringLiteral("000:12:00"));
    QCOMPARE(f.window->lblTempsRestant->text(), QStringLiteral("000:48:00"));
    QVERIFY(!QFile::exists(f.home.file(kRecoveryFile)));
    QVERIFY(!QFile::exists(f.home.file(QStringLiteral("config.ini.Zz9Yy8"))));
}

// QTEST_MAIN builds the application object and runs the private slots, each _data function
// supplying the rows for its slot.
QTEST_MAIN(TestRecovery)
#include "test_recovery.moc"
