// The journal read back: day sections in several languages, damaged lines,
// Latin-1 files, connections around midnight.

#include "core/journalreader.h"

#include <QtTest>

using namespace chronelle;

namespace
{

QList<QLocale> locales(const QStringList& names)
{
    // Turns locale names such as "fr_FR" into the QLocale list that JournalDayNames takes.
    QList<QLocale> out;
    for (const QString& name : names)
        out << QLocale(name);
    return out;
}

// "2026-12-12|Orange|21:05:09|3725|2026-12-12": day, name, start, seconds, start day.
QStringList described(const QList<JournalEntry>& entries)
{
    QStringList out;
    for (const JournalEntry& e : entries)
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(e.day.toString(Qt::ISODate), e.connection,
                        e.start.toString(QStringLiteral("HH:mm:ss")), QString::number(e.seconds),
                        e.startDay().toString(Qt::ISODate));
    return out;
}

// These lines all start with ';'. A journal holding only them gives no entries and no unreadable
// line (emptyAndMissing).
const QByteArray kHeader = ";*** CHRONELLE ***\r\n;--- Journal des connexions ---\r\n"
                           ";fichier créé le 01/12/2026\r\n;\r\n";

} // namespace

class TestJournalReader : public QObject
{
    Q_OBJECT
  private slots:
    void read_data();
    void read();
    void systemLanguageIsRead();
    void durations_data();
    void durations();
    void emptyAndMissing();
};

void TestJournalReader::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("unreadable");

    const QStringList frEn{QStringLiteral("fr_FR"), QStringLiteral("en_GB")};
    // 01h02mn03sec is 3600 + 120 + 3 = 3723 seconds.
    QTest::newRow("French") << kHeader + "[samedi 12 décembre 2026]\r\nNombre de connexions=2\r\n"
                                         "1=Fai:Orange - Début:09:00:00 - Durée:00h30mn00sec\r\n"
                                         "2=Fai:Mon fournisseur - Début:21:05:09 - "
                                         "Durée:01h02mn03sec\r\n"
                            << frEn
                            << QStringList{"2026-12-12|Orange|09:00:00|1800|2026-12-12",
                                           "2026-12-12|Mon fournisseur|21:05:09|3723|2026-12-12"}
                            << 0;
    // A line longer than 31 days is unreadable: never shared out day by day.
    QTest::newRow("durations beyond 31 days")
        << kHeader + "[samedi 12 décembre 2026]\r\nNombre de connexions=3\r\n"
                     "1=Fai:A - Début:09:00:00 - Durée:99999999999h00mn00sec\r\n"
                     "2=Fai:B - Début:09:00:00 - Durée:744h00mn01sec\r\n"
                     "3=Fai:C - Début:09:00:00 - Durée:744h00mn00sec\r\n"
        << frEn << QStringList{"2026-12-12|C|09:00:00|2678400|2026-11-11"} << 2;
    // The header is English and the lines end in LF alone. 100 h ending on 12/12 means a start at
    // 08:00 on 08/12, which ends at 12:00 on 12/12.
    QTest::newRow("English, LF line ends")
        << QByteArray("[Saturday 12 December 2026]\nNombre de connexions=1\n"
                      "1=Fai:Free - Début:08:00:00 - Durée:100h00mn00sec\n")
        << frEn << QStringList{"2026-12-12|Free|08:00:00|360000|2026-12-08"} << 0;
    QTest::newRow("German with German among the languages")
        << QByteArray("[Samstag 12 Dezember 2026]\r\nNombre de connexions=1\r\n"
                      "1=Fai:T-Online - Début:10:00:00 - Durée:00h00mn05sec\r\n")
        << QStringList{"fr_FR", "en_GB", "de_DE"}
        << QStringList{"2026-12-12|T-Online|10:00:00|5|2026-12-12"} << 0;
    // German reads here even though it is not among the languages passed in.
    QTest::newRow("German without German among the preferred languages")
        << QByteArray("[Samstag 12 Dezember 2026]\r\nNombre de connexions=1\r\n"
                      "1=Fai:T-Online - Début:10:00:00 - Durée:00h00mn05sec\r\n")
        << frEn << QStringList{"2026-12-12|T-Online|10:00:00|5|2026-12-12"} << 0;
    // Days written under German, then French, then American English desktops,
    // read under French: every line, whatever the case and the accents.
    QTest::newRow("three desktop languages")
        << QByteArray("[Donnerstag 10 Dezember 2026]\r\nNombre de connexions=1\r\n"
                      "1=Fai:A - Début:10:00:00 - Durée:00h00mn05sec\r\n"
                      "[vendredi 11 décembre 2026]\r\nNombre de connexions=1\r\n"
                      "1=Fai:A - Début:11:00:00 - Durée:00h00mn06sec\r\n"
                      "[Saturday 12 December 2026]\r\nNombre de connexions=1\r\n"
                      "1=Fai:A - Début:12:00:00 - Durée:00h00mn07sec\r\n"
                      "[MIERCOLES 9 DICIEMBRE 2026]\r\nNombre de connexions=1\r\n"
                      "1=Fai:A - Début:09:00:00 - Durée:00h00mn04sec\r\n")
        << QStringList{"fr_FR"}
        << QStringList{"2026-12-10|A|10:00:00|5|2026-12-10", "2026-12-11|A|11:00:00|6|2026-12-11",
                       "2026-12-12|A|12:00:00|7|2026-12-12", "2026-12-09|A|09:00:00|4|2026-12-09"}
        << 0;
    // "listopad" is November in Polish and October in Croatian: outside the
    // preferred languages the weekday decides, and a day name that agrees with
    // no reading leaves the section unread.
    QTest::newRow("a month name of two languages")
        << QByteArray(
               "[czwartek 12 listopad 2026]\r\n1=Fai:A - Début:10:00:00 - Durée:00h00mn01sec\r\n"
               "[ponedjeljak 12 listopad 2026]\r\n"
               "1=Fai:A - Début:10:00:00 - Durée:00h00mn02sec\r\n"
               "[niedziela 12 listopad 2026]\r\n"
               "1=Fai:A - Début:10:00:00 - Durée:00h00mn03sec\r\n")
        << frEn
        << QStringList{"2026-11-12|A|10:00:00|1|2026-11-12", "2026-10-12|A|10:00:00|2|2026-10-12"}
        << 2;
    // The byte 0xE9 is "é" in Latin-1; the whole file is not valid UTF-8.
    QTest::newRow("Latin-1 file") << QByteArray("[mercredi 2 d\xE9"
                                                "cembre 2026]\r\nNombre de connexions=1\r\n"
                                                "1=Fai:Caf\xE9 - D\xE9"
                                                "but:12:00:00 - Dur\xE9"
                                                "e:00h10mn00sec\r\n")
                                  << frEn << QStringList{"2026-12-02|Café|12:00:00|600|2026-12-02"}
                                  << 0;
    // A UTF-8 byte-order mark, upper case, and spaces around brackets, keys, '=' and line ends are
    // all tolerated.
    QTest::newRow("case, spaces and a byte-order mark")
        << QByteArray("\xEF\xBB\xBF[  SAMEDI 12 DÉCEMBRE 2026 ]\r\n  nombre de connexions = 1\r\n"
                      " 1 = Fai:A - Début:10:00:00 - Durée:00h00mn01sec  \r\n")
        << frEn << QStringList{"2026-12-12|A|10:00:00|1|2026-12-12"} << 0;
    // Only the line "6=Fai:B" is read. The other 13 each count as unreadable, including the line
    // under "[pas une date]" and both February 31 headers. The "Nombre de connexions" line is not
    // counted.
    QTest::newRow("damaged lines")
        << kHeader + "Fai:sans section\r\n"
                     "[samedi 12 décembre 2026]\r\n"
                     "Nombre de connexions=9\r\n"
                     "1=Fai:A - Début:25:00:00 - Durée:00h01mn00sec\r\n"
                     "2=Fai:A - Début:10:00:00 - Durée:\r\n"
                     "3=Fai:A - Début:10:00:00 - Durée:01h60mn00sec\r\n"
                     "4=Fai:A - Début:10:00 - Durée:00h01mn00sec\r\n"
                     "5=A - Début:10:00:00 - Durée:00h01mn00sec\r\n"
                     "x=Fai:A - Début:10:00:00 - Durée:00h01mn00sec\r\n"
                     "une ligne sans signe égal\r\n"
                     "0=Fai:A - Début:10:00:00 - Durée:00h01mn00sec\r\n"
                     "6=Fai:B - Début:11:00:00 - Durée:00h01mn00sec\r\n"
                     "[pas une date]\r\n"
                     "1=Fai:C - Début:11:00:00 - Durée:00h01mn00sec\r\n"
                     "[31 février 2026]\r\n"
                     "[jeudi 31 février 2026]\r\n"
        << frEn << QStringList{"2026-12-12|B|11:00:00|60|2026-12-12"} << 13;
    // The name runs up to the last " - Début:", so it keeps the earlier separators.
    QTest::newRow("a name holding the separators")
        << QByteArray("[samedi 12 décembre 2026]\r\n"
                      "1=Fai:X - Début:01:00:00 - Durée: - Début:10:00:00 - Durée:00h00mn02sec\r\n")
        << frEn << QStringList{"2026-12-12|X - Début:01:00:00 - Durée:|10:00:00|2|2026-12-12"} << 0;
    // The usual lines are read from their bytes: the same answers as a line read
    // whole (an undecodable name makes the line Latin-1, its UTF-8 "Début" unread).
    QTest::newRow("names by their bytes")
        << QByteArray("[samedi 12 décembre 2026]\r\n"
                      "1=Fai:Été - Début:10:00:00 - Durée:00h00mn01sec\r\n"
                      "2=Fai:Ete - Début:10:00:00 - Durée:00h00mn02sec\r\n"
                      "3=Fai:Été - Début:10:00:00 - Durée:00h00mn03sec\r\n"
                      "4=Fai:Caf\xE9 - Début:10:00:00 - Durée:00h00mn04sec\r\n"
                      "05 =Fai:Ete - Début:10:00:00 - Durée:  00h00mn05sec \t\r\n"
                      "99999999999999999999=Fai:Ete - Début:10:00:00 - Durée:00h00mn06sec\r\n")
        << frEn
        << QStringList{"2026-12-12|Été|10:00:00|1|2026-12-12",
                       "2026-12-12|Ete|10:00:00|2|2026-12-12",
                       "2026-12-12|Été|10:00:00|3|2026-12-12",
                       "2026-12-12|Ete|10:00:00|5|2026-12-12"}
        << 2;
    // 23:59:59 plus 1 s ends at midnight, so that connection started on 12/12. 23:59:00 plus 59 s
    // ends at 23:59:59 on the same day, 13/12.
    QTest::newRow("lines at midnight")
        << QByteArray("[dimanche 13 décembre 2026]\r\nNombre de connexions=3\r\n"
                      "1=Fai:A - Début:00:00:00 - Durée:00h00mn10sec\r\n"
                      "2=Fai:A - Début:23:59:59 - Durée:00h00mn01sec\r\n"
                      "3=Fai:A - Début:23:59:00 - Durée:00h00mn59sec\r\n")
        << frEn
        << QStringList{"2026-12-13|A|00:00:00|10|2026-12-13", "2026-12-13|A|23:59:59|1|2026-12-12",
                       "2026-12-13|A|23:59:00|59|2026-12-13"}
        << 0;
    // 31/12 at 23:30 plus 2 h ends at 01:30 on 01/01.
    QTest::newRow("a connection over two days, filed under the day it ended")
        << QByteArray("[vendredi 1 janvier 2027]\r\nNombre de connexions=1\r\n"
                      "1=Fai:Orange - Début:23:30:00 - Durée:02h00mn00sec\r\n")
        << frEn << QStringList{"2027-01-01|Orange|23:30:00|7200|2026-12-31"} << 0;
}

void TestJournalReader::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, languages);
    QFETCH(QStringList, entries);
    QFETCH(int, unreadable);
    // Reads the bytes in memory, with day names in the row's languages.
    const JournalContent journal = readJournal(content, JournalDayNames(locales(languages)));
    QCOMPARE(described(journal.entries), entries);
    QCOMPARE(journal.unreadableLines, unreadable);
    // The file, read a block at a time in the program's languages, reads the same.
    for (const QString& language : languages) {
        if (language != QLatin1String("fr_FR") && language != QLatin1String("en_GB"))
            return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    const JournalContent read = readJournalFile(path);
    QCOMPARE(described(read.entries), entries);
    QCOMPARE(read.unreadableLines, unreadable);
    // A file this small is never over the size limit.
    QVERIFY(!read.overLimit);
}

void TestJournalReader::systemLanguageIsRead()
{
    // French comes first, English second, and the system's language is among them.
    const QList<QLocale> languages = journalLocales();
    QCOMPARE(languages.first().language(), QLocale::French);
    QCOMPARE(languages.at(1).language(), QLocale::English);
    bool system = false;
    for (const QLocale& l : languages)
        system = system || l.name() == QLocale::system().name();
    QVERIFY(system);
    // A section as the writer makes it in this system's language reads back.
    const QDate day(2026, 3, 4);
    // The same "dddd d MMMM yyyy" form, in the system locale.
    const QByteArray content =
        "[" + QLocale::system().toString(day, QStringLiteral("dddd d MMMM yyyy")).toUtf8() +
        "]\r\n1=Fai:A - Début:10:00:00 - Durée:00h00mn01sec\r\n";
    const JournalContent journal = readJournal(content, JournalDayNames(languages));
    QCOMPARE(journal.entries.size(), 1);
    QCOMPARE(journal.entries.first().day, day);
}

void TestJournalReader::durations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("zero") << "00h00mn00sec" << qint64(0);
    QTest::newRow("3725") << "01h02mn05sec" << qint64(3725);
    QTest::newRow("beyond 99 hours") << "100h00mn00sec" << qint64(360000);
    QTest::newRow("one hour digit") << "1h00mn01sec" << qint64(3601);
    // Minutes must be two digits below 60; hours take any number of digits, at least one. An
    // unreadable duration gives -1.
    QTest::newRow("60 minutes") << "00h60mn00sec" << qint64(-1);
    QTest::newRow("one minute digit") << "00h1mn00sec" << qint64(-1);
    QTest::newRow("no seconds unit") << "00h01mn00" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
    QTest::newRow("sign") << "-1h00mn00sec" << qint64(-1);
}

void TestJournalReader::durations()
{
    QFETCH(QString, text);
    QFETCH(qint64, seconds);
    QCOMPARE(parseJournalDuration(text), seconds);
}

void TestJournalReader::emptyAndMissing()
{
    // A missing file yields an empty result with no unreadable lines, not an error.
    const JournalContent missing = readJournalFile(QStringLiteral("/nonexistent/journal.txt"));
    QVERIFY(missing.entries.isEmpty());
    QCOMPARE(missing.unreadableLines, 0);
    const JournalContent header = readJournal(kHeader, JournalDayNames(journalLocales()));
    QVERIFY(header.entries.isEmpty());
    QCOMPARE(header.unreadableLines, 0);
    // Random bytes never crash and count as unreadable lines.
    QByteArray noise;
    for (int i = 0; i < 4096; ++i)
        noise += char((i * 7919) % 256);
    const JournalContent damaged = readJournal(noise, JournalDayNames(journalLocales()));
    // Only the absence of entries is checked here; the unreadable count is left open.
    QVERIFY(damaged.entries.isEmpty());

    // A journal beyond its limit (a sparse file: nothing written) is not read,
    // and says so.
    QTemporaryDir dir;
    QFile huge(dir.filePath(QStringLiteral("journal.txt")));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    QVERIFY(huge.resize((qint64(1) << 30) + 1));
    huge.close();
    const JournalContent over = readJournalFile(huge.fileName());
    // Past the limit the file is not read at all: no entries, and overLimit is set.
    QVERIFY(over.overLimit);
    QVERIFY(over.entries.isEmpty());
    // A missing file is not reported as being over the limit.
    QVERIFY(!missing.overLimit);
}

QTEST_GUILESS_MAIN(TestJournalReader)
#include "test_journalreader.moc"
