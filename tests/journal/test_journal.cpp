/*
 * Tests the connection journal: duration and line formatting, day sections named in the desktop's
 * language, appending entries under a per-day counter, setting aside a journal past its size
 * limit, the journal setting, opening the journal through the shell, and the connection summary
 * text. JournalFixture pairs fake services with a temporary home. Its finish writes an entry
 * through writeJournalEntry, and its read looks up a key in the section for the fake clock's
 * current date. Every test builds its own fixture or TestHome, so no journal carries over from one
 * test to the next.
 */
#include "core/dialupops.h"
#include "core/journal.h"
#include "core/privateprofile.h"
#include "support/fakes.h"
#include "support/journalentry.h"
#include "support/testhome.h"
#include "ui/shellutils.h"

#include <QLocale>
#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

class TestJournal : public QObject
{
    Q_OBJECT
  private slots:
    void durations_data();
    void durations();
    void lineStart();
    void linesOfADay();
    void dayWrittenInAnotherLanguage();
    void journalAtItsLimitIsSetAside_data();
    void journalAtItsLimitIsSetAside();
    void handEditedCounter_data();
    void handEditedCounter();
    void journalOff_data();
    void journalOff();
    void showJournal();
    void showJournalThatCannotBeCreated();
    void summary_data();
    void summary();
};

// Durations are split into hours, minutes and seconds: 3725 s is 1 h, 2 min and 5 s, giving
// "01h02mn05sec". The 360000 row (100 h) shows that the hours field grows past two digits instead
// of wrapping.
void TestJournal::durations_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "00h00mn00sec";
    QTest::newRow("3725") << qint64(3725) << "01h02mn05sec";
    QTest::newRow("360000") << qint64(360000) << "100h00mn00sec";
}

void TestJournal::durations()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(journalDuration(seconds), text);
}

void TestJournal::lineStart()
{
    QCOMPARE(journalLineStart(QStringLiteral("Mon fournisseur"), QTime(21, 5, 9)),
             QStringLiteral("Fai:Mon fournisseur - Début:21:05:09 - Durée:"));
    // A section is named after the date in the system locale's long form, so the expected value is
    // built with QLocale rather than written out.
    QCOMPARE(journalSection(QDate(2026, 12, 12)),
             QLocale::system().toString(QDate(2026, 12, 12), QStringLiteral("dddd d MMMM yyyy")));
}

struct JournalFixture : FakeServices {
    TestHome home;
    // Setting "journal" to "1" turns the journal on, so finish really writes entries.
    JournalFixture() { settings.values["journal"] = QStringLiteral("1"); }
    QString read(const QString& key) const
    {
        return ReadIniValue(JournalPath(), journalSection(clock.now().date()), key);
    }
    void finish(const QString& name, qint32 seconds)
    {
        // QVERIFY returns only from this helper, so a failed write is recorded and the calling
        // test still goes on to its own checks.
        QVERIFY(writeJournalEntry(services, journalLineStart(name, QTime(8, 0, 0)), seconds));
    }
};

void TestJournal::linesOfADay()
{
    JournalFixture f;
    // The header is written first so the check further down can confirm that appending entries
    // leaves it at the top of the file.
    WriteFileHeader(JournalPath(), f.clock.now().date());
    f.finish(QStringLiteral("A"), 3725);
    QCOMPARE(f.read(QStringLiteral("Nombre de connexions")), QStringLiteral("1"));
    QCOMPARE(f.read(QStringLiteral("1")),
             QStringLiteral("Fai:A - Début:08:00:00 - Durée:01h02mn05sec"));
    f.finish(QStringLiteral("B"), 5);
    f.finish(QStringLiteral("C"), 360000);
    QCOMPARE(f.read(QStringLiteral("Nombre de connexions")), QStringLiteral("3"));
    QCOMPARE(f.read(QStringLiteral("3")),
             QStringLiteral("Fai:C - Début:08:00:00 - Durée:100h00mn00sec"));
    const QByteArray file = readFile(JournalPath());
    QVERIFY(file.startsWith(";*** CHRONELLE ***\r\n")); // the header is kept
    // Each search includes the preceding "\r\n", so it finds a key at the start of a line and not
    // the same text inside an entry; "one > 0" also shows that the header comes first.
    const qsizetype one = file.indexOf("\r\n1=");
    const qsizetype two = file.indexOf("\r\n2=");
    const qsizetype three = file.indexOf("\r\n3=");
    QVERIFY(one > 0 && one < two && two < three);
    // The next day opens its own section.
    f.clock.advance(24 * 3600);
    // After the clock moves a full day, the entry lands in a new section whose counter restarts at
    // 1.
    f.finish(QStringLiteral("D"), 1);
    QCOMPARE(f.read(QStringLiteral("Nombre de connexions")), QStringLiteral("1"));
}

void TestJournal::dayWrittenInAnotherLanguage()
{
    // The day began under a German desktop; the next line, written under this
    // one, joins it instead of opening a second section for the same day.
    TestHome home;
    const QString path = home.file(QStringLiteral("journal.txt"));
    const QDate day(2026, 12, 12);
    const QString german = QStringLiteral("Samstag 12 Dezember 2026");
    // This section name is a German date, not the name journalSection would give here, so the
    // append has to recognise the day some other way.
    QVERIFY(writeFile(path, "[Samstag 12 Dezember 2026]\r\nNombre de connexions=1\r\n"
                            "1=Fai:A - Début:10:00:00 - Durée:00h00mn05sec\r\n"));
    const QString line = QStringLiteral("Fai:B - Début:11:00:00 - Durée:00h00mn06sec");
    QVERIFY(appendJournalLine(path, day, line));
    QCOMPARE(lastJournalLine(path, day), line);
    // A single section afterwards shows that the line joined the German one rather than opening a
    // second section for the same date.
    QCOMPARE(profile::sectionNames(readFile(path)), QStringList{german});
    QCOMPARE(ReadIniValue(path, german, QStringLiteral("Nombre de connexions")),
             QStringLiteral("2"));
    // Another day still gets its own section, in this desktop's language.
    QVERIFY(appendJournalLine(path, day.addDays(1), line));
    QCOMPARE(profile::sectionNames(readFile(path)),
             (QStringList{german, journalSection(day.addDays(1))}));
}

void TestJournal::journalAtItsLimitIsSetAside_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("setAside");
    // The journal below holds 2000 bytes; the line and its counter add fewer
    // than 400.
    QTest::newRow("room left") << qint64(4096) << false;
    QTest::newRow("the line crosses the limit") << qint64(2100) << true;
    QTest::newRow("over the limit already") << qint64(1000) << true;
}

// A line that would take the journal past its size limit: the journal is
// renamed aside whole (never read and copied), and a new one begins with the line.
void TestJournal::journalAtItsLimitIsSetAside()
{
    QFETCH(qint64, limit);
    QFETCH(bool, setAside);
    TestHome home;
    const QString path = home.file(QStringLiteral("journal.txt"));
    const QDate day(2026, 12, 12);
    QByteArray full = "[" + journalSection(day).toUtf8() + "]\r\nNombre de connexions=1\r\n1=";
    // The filler is sized so that, with its closing "\r\n", the file comes to exactly 2000 bytes.
    full += QByteArray(2000 - full.size() - 2, 'x') + "\r\n";
    QVERIFY(writeFile(path, full));
    // The plain ".endommage" name is already taken, so the expected aside name below takes the
    // ".2" suffix and the older file must stay untouched.
    QVERIFY(writeFile(path + QStringLiteral(".endommage"), "an older one"));
    const QString line = QStringLiteral("Fai:B - Début:11:00:00 - Durée:00h00mn06sec");
    QString aside;
    // The optional out-parameter receives the aside file's path, and it stays empty when nothing
    // was moved.
    QVERIFY(appendJournalLine(path, day, line, &aside, limit));
    // Whichever way it goes, the new line ends up as the last line of the day.
    QCOMPARE(lastJournalLine(path, day), line);
    if (!setAside) {
        QVERIFY(aside.isEmpty());
        QCOMPARE(ReadIniValue(path, journalSection(day), QStringLiteral("Nombre de connexions")),
                 QStringLiteral("2"));
        return;
    }
    // A journal set aside earlier is kept.
    QCOMPARE(aside, path + QStringLiteral(".endommage.2"));
    // The aside file is byte-for-byte the old journal.
    QCOMPARE(readFile(aside), full);
    QCOMPARE(readFile(path + QStringLiteral(".endommage")), QByteArray("an older one"));
    // The new journal: its header, the day and the line as its first.
    const QByteArray fresh = readFile(path);
    QVERIFY(fresh.startsWith(profile::fileHeader(true, day)));
    QCOMPARE(ReadIniValue(path, journalSection(day), QStringLiteral("Nombre de connexions")),
             QStringLiteral("1"));
    // The new journal is far smaller than the 2000 bytes of the old one, which shows that the old
    // content was not carried into it.
    QVERIFY(fresh.size() < 1000);
    const QString message = journalSetAsideMessage(path, aside);
    // The message names the journal followed by a line break and also names the aside file.
    QVERIFY(message.contains(path + QStringLiteral("\r\n")));
    QVERIFY(message.contains(aside));
}

void TestJournal::handEditedCounter_data()
{
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("next");
    // Any counter that is not a positive number (zero, negative or not a number) restarts at 1,
    // while 7 goes on to 8; the entry's key always matches the new counter.
    QTest::newRow("zero") << "0"
                          << "1";
    QTest::newRow("negative") << "-4"
                              << "1";
    QTest::newRow("text") << "beaucoup"
                          << "1";
    QTest::newRow("seven") << "7"
                           << "8";
}

void TestJournal::handEditedCounter()
{
    QFETCH(QString, counter);
    QFETCH(QString, next);
    JournalFixture f;
    // The argument order here is section, key, value, then file path.
    writeIniValue(journalSection(f.clock.now().date()), QStringLiteral("Nombre de connexions"),
                  counter, JournalPath());
    f.finish(QStringLiteral("A"), 10);
    QCOMPARE(f.read(QStringLiteral("Nombre de connexions")), next);
    QCOMPARE(f.read(next), QStringLiteral("Fai:A - Début:08:00:00 - Durée:00h00mn10sec"));
}

void TestJournal::journalOff_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("kept");
    // "0" turns the journal off, so no journal file is created at all.
    QTest::newRow("0") << "0" << false;
    // A setting never written means its default: the journal is kept.
    QTest::newRow("absent") << "" << true;
}

void TestJournal::journalOff()
{
    QFETCH(QString, setting);
    QFETCH(bool, kept);
    JournalFixture f;
    f.settings.values["journal"] = setting;
    f.finish(QStringLiteral("A"), 10);
    QCOMPARE(QFileInfo::exists(JournalPath()), kept);
}

void TestJournal::showJournal()
{
    JournalFixture f;
    // With no journal file yet, ShowJournal first creates one with the header and then asks the
    // shell to open it, showing no message on success.
    ShowJournal(f.services, nullptr);
    QVERIFY(readFile(JournalPath()).startsWith(";*** CHRONELLE ***\r\n"));
    QCOMPARE(f.shell.opened, QStringList{JournalPath()});
    QVERIFY(f.messages.shown.isEmpty());
    // When no application is registered for the file type, the user is told and nothing else
    // happens.
    f.shell.openResult = ShellResult::NoAssociation;
    ShowJournal(f.services, nullptr);
    QCOMPARE(f.messages.lastText(),
             QStringLiteral("Aucune application associée avec ce type de fichier "
                            "[TXT].\r\nImpossible d'ouvrir le journal des "
                            "connexions."));
}

// The journal cannot be created (its place is taken by a folder): the user is
// told why nothing opens.
void TestJournal::showJournalThatCannotBeCreated()
{
    JournalFixture f;
    // A folder at the journal's own path stops the file from being created.
    QVERIFY(QDir().mkpath(JournalPath()));
    ShowJournal(f.services, nullptr);
    QVERIFY(f.shell.opened.isEmpty());
    QString folder = ProgramFolder();
    // The message shows the program folder without its last character, its trailing separator.
    folder.chop(1);
    QCOMPARE(f.messages.lastText(),
             QStringLiteral("Impossible d'afficher le journal des connexions: le fichier "
                            "journal.txt n'existe pas et n'a pas pu être créé dans le "
                            "dossier:\r\n") +
                 folder);
}

void TestJournal::summary_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("used");
    QTest::addColumn<qint64>("remaining");
    QTest::addColumn<QString>("line5");
    QTest::addColumn<QString>("line6");
    QTest::addColumn<QString>("line7");
    // Times are shown as HHH:MM:SS: 4000 s is 001:06:40. When the allowance is exceeded,
    // "remaining" holds the overrun, 400 s, shown as "dépassé de 000:06:40".
    QTest::newRow("exceeded") << qint64(3600) << qint64(4000) << qint64(400)
                              << "- Temps total de connexion: 001:00:00"
                              << "- Temps utilisé de connexion: 001:06:40"
                              << "- Temps restant de connexion: dépassé de 000:06:40";
    // With 0 remaining and the total fully used, the remaining line shows the total, 001:00:00,
    // and does not say the allowance was exceeded.
    QTest::newRow("remaining 0") << qint64(3600) << qint64(3600) << qint64(0)
                                 << "- Temps total de connexion: 001:00:00"
                                 << "- Temps utilisé de connexion: 001:00:00"
                                 << "- Temps restant de connexion: 001:00:00";
    // 3000 s remaining is 50 minutes, so it shows 000:50:00.
    QTest::newRow("left") << qint64(3600) << qint64(600) << qint64(3000)
                          << "- Temps total de connexion: 001:00:00"
                          << "- Temps utilisé de connexion: 000:10:00"
                          << "- Temps restant de connexion: 000:50:00";
    // An unlimited allowance is never exceeded: the total is shown.
    QTest::newRow("unlimited, time used")
        << qint64(0) << qint64(4000) << qint64(0) << "- Temps total de connexion: [ Illimité ]"
        << "- Temps utilisé de connexion: 001:06:40"
        << "- Temps restant de connexion: [ Illimité ]";
}

void TestJournal::summary()
{
    QFETCH(qint64, total);
    QFETCH(qint64, used);
    QFETCH(qint64, remaining);
    QFETCH(QString, line5);
    QFETCH(QString, line6);
    QFETCH(QString, line7);
    ConnectionSummary s;
    s.name = QStringLiteral("Mon FAI");
    s.user = QStringLiteral("jean");
    s.password = QStringLiteral("secret");
    s.url = QStringLiteral("https://www.example.org/");
    s.resetDay = QStringLiteral("15");
    s.nextReset = QStringLiteral("15/05/2026");
    s.total = total;
    s.used = used;
    s.remaining = remaining;
    // Byte counts are shown in 1024-based units with a decimal comma: 12897485 / 1048576 gives
    // about 12.30, so "12,3 Mo", and 1536 / 1024 is 1.5, so "1,5 Ko".
    s.received = 12897485;
    s.sent = 1536;
    const QStringList lines = summaryText(s).split(QStringLiteral("\r\n"));
    // The summary is exactly twelve lines joined by "\r\n", the second of them empty.
    QCOMPARE(lines.size(), 12);
    QCOMPARE(lines[0], QStringLiteral("INFORMATIONS SUR LA CONNEXION SELECTIONNEE"));
    QCOMPARE(lines[1], QString());
    QCOMPARE(lines[2], QStringLiteral("- F.A.I: Mon FAI"));
    QCOMPARE(lines[3], QStringLiteral("- Utilisateur: jean"));
    // The password is masked with eight asterisks whatever its length; "secret" has only six
    // characters.
    QCOMPARE(lines[4], QStringLiteral("- Mot de passe: ********"));
    QCOMPARE(lines[5], line5);
    QCOMPARE(lines[6], line6);
    QCOMPARE(lines[7], line7);
    QCOMPARE(lines[8], QStringLiteral("- Données reçues: 12,3 Mo"));
    QCOMPARE(lines[9], QStringLiteral("- Données envoyées: 1,5 Ko"));
    QCOMPARE(lines[10], QStringLiteral("- Réinitialisation: le 15 de chaque mois (prochaine "
                                       "réinitialisation le 15/05/2026)"));
    QCOMPARE(lines[11], QStringLiteral("- Page de démarrage: https://www.example.org/"));
    s.password.clear();
    // An empty password leaves the field empty instead of masking it.
    QVERIFY(summaryText(s).contains(QStringLiteral("- Mot de passe: \r\n")));
}

// QTEST_GUILESS_MAIN builds a QCoreApplication, so these tests create no windows; ShowJournal is
// given nullptr as its parent.
QTEST_GUILESS_MAIN(TestJournal)
#include "test_journal.moc"
