// The settings file: QSettings reads what the store writes and the store reads
// what QSettings wrote; damaged files read what can be read, the first of
// duplicate keys wins, and a failed write leaves the file as it was. A write
// tells the keys it changed, in the real store as in the fake.

#include "core/settingsfile.h"
#include "core/systemservices.h"
#include "support/fakes.h"
#include "support/testhome.h"
#include "ui/platform.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace chronelle;
using namespace chronelle::test;

// Each slot ending in _data fills the rows that QtTest runs through the slot of the same name
// without that suffix, once per row, with QFETCH reading the row's columns.
class TestSettingsFile : public QObject
{
    Q_OBJECT
  private slots:
    void sameLayoutAsQSettings_data();
    void sameLayoutAsQSettings();
    void damagedFiles_data();
    void damagedFiles();
    void fileIsAFolder();
    void failedWriteLeavesTheFile();
    void severalValuesAllOrNothing();
    void changesTold_data();
    void changesTold();
};

namespace
{
QString confPath(const TestHome& home)
{
    // The path where QtSettingsStore must keep its file under the test's home;
    // sameLayoutAsQSettings checks store.fileName() against it, and the other tests read, write or
    // block this same path.
    return home.configFolder() + QStringLiteral("/Chronelle/Chronelle.conf");
}

// "key=value" texts as the store takes them.
QList<QPair<QString, QString>> pairs(const QStringList& texts)
{
    // The key is the text before the first '=' and the value everything after it, so "a=b=c" gives
    // ("a", "b=c") and "journal=" gives ("journal", "") for a write of an empty value.
    QList<QPair<QString, QString>> out;
    for (const QString& text : texts)
        out.append({text.section(QLatin1Char('='), 0, 0), text.section(QLatin1Char('='), 1)});
    return out;
}

QStringList toldKeys(const QSignalSpy& spy)
{
    // One entry per emission of changed, in emission order, taken from the signal's first
    // argument; a key told twice appears twice, which is how the "a key twice, told once" row can
    // fail.
    QStringList keys;
    for (const QList<QVariant>& call : spy)
        keys << call.first().toString();
    return keys;
}
} // namespace

void TestSettingsFile::sameLayoutAsQSettings_data()
{
    // Each row is a key and a value that must come back unchanged both through the store and
    // through QSettings, whichever of the two wrote the file.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("number") << "haut"
                            << "3690";
    QTest::newRow("date, key with spaces") << "date de debut"
                                           << "20/04/2026";
    QTest::newRow("folder") << "dossier application"
                            << "/home/hélène/.local/share/chronelle/";
    QTest::newRow("empty") << "journal"
                           << "";
    QTest::newRow("comma, semicolon, equals") << "k"
                                              << "a,b;c=d";
    QTest::newRow("spaces around") << "k"
                                   << "  x  ";
    QTest::newRow("quotes and backslashes") << "k"
                                            << "C:\\dossier \"x\"";
    // The literal is split after \x01 because a C++ hex escape takes every hex digit that follows,
    // so "\x012" would be one character rather than \x01 followed by '2'.
    QTest::newRow("control characters") << "k"
                                        << QStringLiteral("a\tb\r\nc\x01"
                                                          "2\x7f");
    QTest::newRow("NUL then hex digit") << "k"
                                        << QString::fromUtf8("a\0"
                                                             "1f",
                                                             4);
    QTest::newRow("tab at the end") << "k"
                                    << "C:\\w\t";
    QTest::newRow("byte-order mark first") << "k" << QStringLiteral("\uFEFF x");
    QTest::newRow("at sign") << "k"
                             << "@Invalid()";
    QTest::newRow("accents, beyond Latin-1, emoji") << "clé"
                                                    << "été € \U0001F600";
}

void TestSettingsFile::sameLayoutAsQSettings()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    TestHome home;
    QtSettingsStore store;
    QCOMPARE(store.fileName(), confPath(home));

    QVERIFY(store.write(key, value));
    QVERIFY(store.write(QStringLiteral("autre"), QStringLiteral("1")));
    QCOMPARE(store.read(key), value);
    if (value.startsWith(QChar(0xFEFF)))
        return; // QSettings drops a byte-order mark opening a value
    {
        QSettings qt(confPath(home), QSettings::IniFormat);
        // The store's plain keys live in the INI group "parametres", so QSettings must name them
        // with that prefix.
        QCOMPARE(qt.value(QStringLiteral("parametres/") + key).toString(), value);
        QCOMPARE(qt.value(QStringLiteral("parametres/autre")).toString(), QStringLiteral("1"));
    }

    if (value.contains(QChar(0)))
        return; // QSettings writes such a string as "@String(...)", which the program never holds
    // The file is removed so that QSettings lays it out alone, and the store must then read
    // QSettings' own encoding of each value.
    QVERIFY(QFile::remove(confPath(home)));
    {
        QSettings qt(confPath(home), QSettings::IniFormat);
        qt.setValue(QStringLiteral("parametres/") + key, value);
        qt.setValue(QStringLiteral("networkmanager/types"), QStringList{"gsm", "cdma"});
    }
    QCOMPARE(store.read(key), value);
    // QSettings stores a QStringList as comma-separated items, so readGroup of another group gives
    // the raw text "gsm,cdma".
    QCOMPARE(store.readGroup(QStringLiteral("networkmanager"), QStringLiteral("types")),
             QStringLiteral("gsm,cdma"));
}

void TestSettingsFile::damagedFiles_data()
{
    // The haut and gauche columns are what the store must read from the damaged file; an empty
    // string stands for a key it cannot find.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("haut");
    QTest::addColumn<QString>("gauche");

    const QByteArray good = "[parametres]\nhaut=3690\ngauche=4515\n";
    QTest::newRow("good") << good << "3690"
                          << "4515";
    QTest::newRow("empty file") << QByteArray() << ""
                                << "";
    QTest::newRow("line of 100 000 characters")
        << "[parametres]\n" + QByteArray(100000, '#') +
               "\nhaut=3690\ngauche=" + QByteArray(100000, '7') + "\n"
        << "3690" << QString(100000, QLatin1Char('7'));
    // The 39 bytes count as 13 for the header, 3 for the NUL line, 8 for "haut=36" with its NUL, 3
    // for "90\n" and 12 for the gauche line; haut must keep its inner NUL as the five-character
    // "36", NUL, "90".
    QTest::newRow("NUL bytes") << QByteArray("[parametres]\n\0\0\nhaut=36\0"
                                             "90\ngauche=4515\n",
                                             39)
                               << QString::fromUtf8("36\0"
                                                    "90",
                                                    5)
                               << "4515";
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + good << "3690"
                                     << "4515";
    QTest::newRow("CR LF ends") << QByteArray(good).replace("\n", "\r\n") << "3690"
                                << "4515";
    QTest::newRow("CR ends") << QByteArray(good).replace("\n", "\r") << "3690"
                             << "4515";
    // The key carries a percent-encoded space and the value holds bytes that are not valid UTF-8;
    // damagedFiles expects them back as "/home/hélène/", while gauche is absent.
    QTest::newRow("Latin-1") << QByteArray(
                                    "[parametres]\ndossier%20application=/home/h\xE9l\xE8ne/\n"
                                    "haut=1\n")
                             << "1"
                             << "";
    // A broken group header and a line without '=' must not hide the next good line: haut is lost,
    // but gauche is still read as 4515.
    QTest::newRow("missing ] and =") << QByteArray("[parametres\nhaut 3690\ngauche=4515\n") << ""
                                     << "4515";
    QTest::newRow("duplicates: the first wins")
        << QByteArray("[parametres]\nhaut=1\nhaut=2\n[autre]\ngauche=9\n[parametres]\nhaut=3\n"
                      "gauche=4\n")
        << "1"
        << "";
    QTest::newRow("not numbers, out of range")
        << QByteArray("[parametres]\nhaut=beaucoup\ngauche=-99999999999\n") << "beaucoup"
        << "-99999999999";
    QTest::newRow("written by hand")
        << QByteArray("[parametres]\n  date de debut = 01/03/2026 \n") << ""
        << "";
}

void TestSettingsFile::damagedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, haut);
    QFETCH(QString, gauche);
    TestHome home;
    // The folder is created first so that writeFile can put the damaged bytes where the store will
    // look for them.
    QVERIFY(QDir().mkpath(QFileInfo(confPath(home)).absolutePath()));
    QVERIFY(writeFile(confPath(home), content));
    QtSettingsStore store;
    QCOMPARE(store.read(QStringLiteral("haut")), haut);
    QCOMPARE(store.read(QStringLiteral("gauche")), gauche);
    if (QTest::currentDataTag() == QLatin1String("Latin-1"))
        QCOMPARE(store.read(QStringLiteral("dossier application")),
                 QStringLiteral("/home/hélène/"));
    if (QTest::currentDataTag() == QLatin1String("written by hand"))
        QCOMPARE(store.read(QStringLiteral("date de debut")), QStringLiteral("01/03/2026"));

    // A write changes that one value; every other line stays as it was.
    QVERIFY(store.write(QStringLiteral("avertissement"), QStringLiteral("300")));
    QCOMPARE(store.read(QStringLiteral("avertissement")), QStringLiteral("300"));
    QCOMPARE(store.read(QStringLiteral("haut")), haut);
    QCOMPARE(store.read(QStringLiteral("gauche")), gauche);
    const QByteArray after = readFile(confPath(home));
    // The write must not drop any of the damaged content, so the file can only grow; for the empty
    // file this holds trivially.
    QVERIFY(after.size() >= content.size());
}

void TestSettingsFile::fileIsAFolder()
{
    TestHome home;
    // A folder stands at the settings file's path, so reading finds nothing and any write must
    // fail.
    QVERIFY(QDir().mkpath(confPath(home)));
    QtSettingsStore store;
    QCOMPARE(store.read(QStringLiteral("haut")), QString());
    // The spy is made after the read, so only the failing write could be counted.
    const QSignalSpy told(&store, &SettingsStore::changed);
    QVERIFY(!store.write(QStringLiteral("haut"), QStringLiteral("1")));
    QCOMPARE(told.count(), 0); // nothing was written, nothing is told
    QVERIFY(QFileInfo(confPath(home)).isDir());
}

// A full disk (a file-size limit, which holds for root too): the write fails
// and the file keeps every value, where QSettings would leave it cut short.
void TestSettingsFile::failedWriteLeavesTheFile()
{
    TestHome home;
    QtSettingsStore store;
    QVERIFY(store.write(QStringLiteral("date de debut"), QStringLiteral("01/03/2026")));
    QVERIFY(store.write(QStringLiteral("haut"), QStringLiteral("3690")));
    const QByteArray before = readFile(confPath(home));

    // With SIGXFSZ ignored, going past the file-size limit makes the write call fail with an error
    // instead of killing the test process.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Ten bytes beyond the current size cannot hold a new 200-character value, so the write must
    // fail partway.
    small.rlim_cur = rlim_t(before.size() + 10);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written =
        store.write(QStringLiteral("dossier application"), QString(200, QLatin1Char('x')));
    // The old limit is restored before any check, because a failing QVERIFY returns at once and
    // would leave the small limit on for the later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    QVERIFY(!written);
    QCOMPARE(readFile(confPath(home)), before);
    // Only Chronelle.conf remains in the folder, so the failed write leaves no other file beside
    // it.
    QCOMPARE(QDir(QFileInfo(confPath(home)).absolutePath()).entryList(QDir::Files),
             QStringList{QStringLiteral("Chronelle.conf")});
}

// The options dialog saves its values in one write: on a full disk none of
// them reaches the file, where one replace per value would have saved the
// first ones and failed the rest.
void TestSettingsFile::severalValuesAllOrNothing()
{
    TestHome home;
    QtSettingsStore store;
    QVERIFY(store.writeValues({{QStringLiteral("journal"), QStringLiteral("1")},
                               {QStringLiteral("haut"), QStringLiteral("3690")}}));
    const QByteArray before = readFile(confPath(home));
    QCOMPARE(store.read(QStringLiteral("haut")), QStringLiteral("3690"));

    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = rlim_t(before.size() + 40); // room for the first value only
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The spy is made after the first writeValues, so its emissions of changed are not counted.
    const QSignalSpy told(&store, &SettingsStore::changed);
    const bool written = store.writeValues(
        {{QStringLiteral("journal"), QStringLiteral("0")},
         {QStringLiteral("dossier application"), QString(200, QLatin1Char('x'))}});
    setrlimit(RLIMIT_FSIZE, &old);
    QVERIFY(!written);
    QCOMPARE(readFile(confPath(home)), before);
    // The store still reads the old journal value after the failed write, not only in the file but
    // through read() as well.
    QCOMPARE(store.read(QStringLiteral("journal")), QStringLiteral("1"));
    QCOMPARE(told.count(), 0);
}

void TestSettingsFile::changesTold_data()
{
    QTest::addColumn<QStringList>("stored"); // before the write, "key=value"
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<bool>("several"); // writeValues(), else write() of the one value
    QTest::addColumn<QStringList>("told");
    QTest::newRow("a new key") << QStringList{} << QStringList{"avertissement=300"} << false
                               << QStringList{"avertissement"};
    QTest::newRow("a value changed")
        << QStringList{"avertissement=300"} << QStringList{"avertissement=600"} << false
        << QStringList{"avertissement"};
    QTest::newRow("the same value again")
        << QStringList{"avertissement=300"} << QStringList{"avertissement=300"} << false
        << QStringList{};
    QTest::newRow("empty on an absent key")
        << QStringList{} << QStringList{"journal="} << false << QStringList{};
    QTest::newRow("emptied") << QStringList{"journal=1"} << QStringList{"journal="} << false
                             << QStringList{"journal"};
    QTest::newRow("several, two of three changed")
        << QStringList{"journal=1", "haut=3690"} << QStringList{"journal=1", "haut=10", "gauche=5"}
        << true << QStringList{"haut", "gauche"};
    QTest::newRow("a key twice, told once")
        << QStringList{} << QStringList{"haut=1", "haut=2"} << true << QStringList{"haut"};
    QTest::newRow("a key twice, back as it was")
        << QStringList{"journal=1"} << QStringList{"journal=0", "journal=1"} << true
        << QStringList{};
    QTest::newRow("nothing") << QStringList{"journal=1"} << QStringList{} << true << QStringList{};
}

void TestSettingsFile::changesTold()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, written);
    QFETCH(bool, several);
    QFETCH(QStringList, told);
    TestHome home;
    QtSettingsStore file;
    FakeSettings fake;
    // The same rows run against the file-backed store and the fake, so both must tell the same
    // keys in the same order.
    for (SettingsStore* store : std::initializer_list<SettingsStore*>{&file, &fake}) {
        // The starting values are written before the spy exists, so only the row's own write is
        // counted.
        if (!stored.isEmpty())
            QVERIFY(store->writeValues(pairs(stored)));
        const QSignalSpy spy(store, &SettingsStore::changed);
        if (several) {
            QVERIFY(store->writeValues(pairs(written)));
        } else {
            // Rows whose several column is false hold exactly one "key=value" text, which is
            // passed to write().
            QVERIFY(store->write(pairs(written).first().first, pairs(written).first().second));
        }
        QCOMPARE(toldKeys(spy), told);
    }
    // A write that fails tells nothing.
    fake.failWrites = true;
    const QSignalSpy spy(&fake, &SettingsStore::changed);
    // "autre=x" is added so that even the "nothing" and "same value" rows hold a real change, and
    // the failed write must still tell nothing.
    QVERIFY(!fake.writeValues(pairs(written) + pairs({"autre=x"})));
    QCOMPARE(spy.count(), 0);
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settingsfile.moc"
