/*
 * Tests the demo dial-up backend, which reads a phonebook of bracketed sections whose keys set
 * each entry's credentials, dial result, delay, line duration, byte rates and an outside "line up"
 * flag. Most tests use Fixture, whose fake clock is moved by hand and whose waiter records each
 * dial delay instead of sleeping, so a dial finishes inside startDial(). Tests that need real
 * timers or file watching build DemoDialup from the phonebook path alone and wait on QSignalSpy.
 * Each test writes the phonebook first, then checks entries, credentials, dial outcomes, counters
 * or line signals.
 */
#include "dialup/demodialup.h"
#include "support/dialupwait.h"
#include "support/fakes.h"
#include "support/testhome.h"

#include "core/atomicfile.h"
#include "core/privateprofile.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

namespace
{

// Section names of demoPhonebookSample(), in the order entries() lists them; lookups compare them
// exactly, so an upper-cased name is not found.
const QString kConnects = QStringLiteral("Démo Fournisseur");
const QString kFails = QStringLiteral("Démo Échec de connexion");
const QString kNoPassword = QStringLiteral("Démo Sans mot de passe");
// A literal with its zero bytes.
template <qsizetype N> QByteArray bytes(const char (&text)[N])
{
    // N counts the terminating zero, so N - 1 keeps every written byte, embedded zeros included,
    // which a constructor reading up to the first zero would cut; bytes("a\0b") has N = 4 and
    // gives 3 bytes.
    return QByteArray(text, N - 1);
}

// The sample entry whose line lasts 20 units of the fake clock; see lineDropsAfterItsDuration.
const QString kDrops = QStringLiteral("Démo Coupure après 20 s");

// A phonebook in a temporary home, a fake monotonic clock and a waiter that
// records the dial times instead of waiting.
struct Fixture {
    // Members are built in declaration order, so home, clock and waits exist before dialup's
    // constructor takes their address and the lambda that captures this.
    TestHome home;
    FakeClock clock;
    QList<int> waits;
    // Runs inside the waiter, that is while a dial is still pending, so a test can act in the
    // middle of a dial.
    std::function<void()> duringWait;
    DemoDialup dialup;

    Fixture()
        : dialup(home.file(kDemoPhonebookFile), &clock, [this](int ms) {
              // ms is the delay the dial would have waited; recording it makes the dial immediate
              // and its delay checkable.
              waits.append(ms);
              if (duringWait)
                  duringWait();
          })
    {
    }
    // On failure QVERIFY returns from write() only; the calling test goes on and fails later on
    // what it reads.
    void write(const QByteArray& content) { QVERIFY(writeFile(dialup.phonebookPath(), content)); }
};

} // namespace

class TestDemoDialup : public QObject
{
    Q_OBJECT
  private slots:
    void sampleIsCreatedWhenAbsent();
    void credentials_data();
    void credentials();
    void dialsAsTheEntrySays_data();
    void dialsAsTheEntrySays();
    void lineDropsAfterItsDuration();
    void countersGrowAtTheSimulatedRate_data();
    void countersGrowAtTheSimulatedRate();
    void secondDialMeanwhileIsRefused();
    void dialTakesItsDelay();
    void hangUpDuringTheDial();
    void lineDownIsToldWhenTheLineDrops();
    void linesOpenedOutside();
    void entriesAddedOrRemoved();
    void lineUpOutsideAtStart();
    void namesAndCredentialsHoldAtMost256Bytes();
    void atMost256Entries();
    void damagedFiles_data();
    void damagedFiles();
    void unreadablePhonebook();
    void editorOpensThePhonebook();
};

void TestDemoDialup::sampleIsCreatedWhenAbsent()
{
    Fixture f;
    QVERIFY(!QFile::exists(f.dialup.phonebookPath()));
    QCOMPARE(f.dialup.backendName(), QStringLiteral("demo"));
    // The file was absent until here; once isConfigured() has answered, the sample is on disk byte
    // for byte.
    QVERIFY(f.dialup.isConfigured());
    QCOMPARE(readFile(f.dialup.phonebookPath()), demoPhonebookSample());
    QCOMPARE(f.dialup.entries(), (QStringList{kConnects, kFails, kNoPassword, kDrops}));
    QVERIFY(!f.dialup.isConnected());

    // An existing phonebook is left as the user wrote it.
    f.write("[Mon FAI]\r\n");
    // The new file is seen at once, with no watcher round, and reading it does not rewrite it.
    QCOMPARE(f.dialup.entries(), QStringList{QStringLiteral("Mon FAI")});
    QCOMPARE(readFile(f.dialup.phonebookPath()), QByteArray("[Mon FAI]\r\n"));
}

void TestDemoDialup::credentials_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("connects") << kConnects << true << "demo"
                              << "demo";
    QTest::newRow("fails") << kFails << true << "demo"
                           << "incorrect";
    // The sample's password-less entry gives an empty password, yet still counts as found.
    QTest::newRow("no password") << kNoPassword << true << "demo"
                                 << "";
    // Lookup is case sensitive: the upper-cased name misses, and the out-parameters keep their
    // "keep" values.
    QTest::newRow("name case as listed only") << kConnects.toUpper() << false << "keep"
                                              << "keep";
    QTest::newRow("unknown entry leaves values") << "Autre" << false << "keep"
                                                 << "keep";
}

void TestDemoDialup::credentials()
{
    QFETCH(QString, entry);
    QFETCH(bool, found);
    QFETCH(QString, user);
    QFETCH(QString, password);
    Fixture f;
    // Pre-filled so that a missed lookup can show it left both values untouched.
    QString gotUser = QStringLiteral("keep");
    QString gotPassword = QStringLiteral("keep");
    QCOMPARE(f.dialup.entryDialParams(entry, &gotUser, &gotPassword), found);
    QCOMPARE(gotUser, user);
    QCOMPARE(gotPassword, password);
}

void TestDemoDialup::dialsAsTheEntrySays_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<bool>("connects");
    QTest::addColumn<int>("delay");
    // A section with no keys connects after 1500 ms.
    QTest::newRow("defaults") << QByteArray("[E]\r\n") << true << 1500;
    QTest::newRow("connecte") << QByteArray("[E]\r\nresultat=connecte\r\ndelai=10\r\n") << true
                              << 10;
    QTest::newRow("echec") << QByteArray("[E]\r\nresultat=echec\r\ndelai=0\r\n") << false << 0;
    // The value is trimmed and matched without regard to case, with the accented spelling
    // accepted, so this dial fails.
    QTest::newRow("échec, any case") << QByteArray("[E]\r\nresultat= Échec \r\n") << false << 1500;
    // The number overflows int; the delay is capped at 600000 ms, ten minutes.
    QTest::newRow("delay cut to ten minutes")
        << QByteArray("[E]\r\ndelai=99999999999\r\n") << true << 600000;
    QTest::newRow("negative delay") << QByteArray("[E]\r\ndelai=-5\r\n") << true << 0;
    // A negative or unreadable delay becomes 0, not the 1500 default.
    QTest::newRow("unreadable delay") << QByteArray("[E]\r\ndelai=abc\r\n") << true << 0;
}

void TestDemoDialup::dialsAsTheEntrySays()
{
    QFETCH(QByteArray, section);
    QFETCH(bool, connects);
    QFETCH(int, delay);
    Fixture f;
    f.write(section);
    QCOMPARE(dialAndWait(f.dialup, QStringLiteral("E"), QStringLiteral("u"), QStringLiteral("p")),
             connects);
    // The waiter was called exactly once, with the entry's delay.
    QCOMPARE(f.waits, QList<int>{delay});
    QCOMPARE(f.dialup.isConnected(), connects);
    // A missing entry fails at once.
    QVERIFY(!dialAndWait(f.dialup, QStringLiteral("Absente")));
    QCOMPARE(f.waits.size(), 1);
}

void TestDemoDialup::lineDropsAfterItsDuration()
{
    Fixture f;
    QVERIFY(dialAndWait(f.dialup, kDrops, QStringLiteral("demo"), QStringLiteral("demo")));
    // No event loop runs between these steps, so isConnected() itself compares the line's start
    // against the clock: up at 19, gone at 20.
    f.clock.advance(19);
    QVERIFY(f.dialup.isConnected());
    f.clock.advance(1);
    QVERIFY(!f.dialup.isConnected());

    // "0" never drops.
    f.write("[E]\r\nduree=0\r\n");
    QVERIFY(dialAndWait(f.dialup, QStringLiteral("E")));
    f.clock.advance(100000);
    QVERIFY(f.dialup.isConnected());
}

void TestDemoDialup::countersGrowAtTheSimulatedRate_data()
{
    QTest::addColumn<QByteArray>("entry");
    // Expected counters 10 clock units after the line comes up; rates are per unit.
    QTest::addColumn<qint64>("received"); // after 10 s
    QTest::addColumn<qint64>("sent");
    QTest::newRow("rates of the entry")
        << QByteArray("debit recu=1000\r\ndebit envoye=100\r\n") << qint64(10000) << qint64(1000);
    // With no rate keys the defaults are 5000 received and 500 sent per unit.
    QTest::newRow("default rates") << QByteArray() << qint64(50000) << qint64(5000);
    QTest::newRow("damaged rates")
        << QByteArray("debit recu=-5\r\ndebit envoye=abc\r\n") << qint64(0) << qint64(0);
}

void TestDemoDialup::countersGrowAtTheSimulatedRate()
{
    QFETCH(QByteArray, entry);
    QFETCH(qint64, received);
    QFETCH(qint64, sent);
    Fixture f;
    // duree=15 makes the line end in the middle of the readings.
    f.write("[E]\r\nduree=15\r\n" + entry);
    QSignalSpy counters(&f.dialup, &DialupService::countersRead);
    // With no line the reading is -1, -1; it still gives one countersRead.
    f.dialup.requestCounters(QStringLiteral("E")); // no line yet
    QVERIFY(dialAndWait(f.dialup, QStringLiteral("E")));
    f.dialup.requestCounters(QStringLiteral("E"));
    f.clock.advance(10);
    f.dialup.requestCounters(QStringLiteral("E"));
    // The line drops after 15 s; its last counters stay.
    f.clock.advance(60);
    f.dialup.requestCounters(QStringLiteral("E"));
    // QTRY_VERIFY runs the event loop, letting the drop be noticed; the counters read afterwards
    // keep the line's last value.
    QTRY_VERIFY(!f.dialup.isConnected());
    f.dialup.requestCounters(QStringLiteral("E"));
    // One countersRead per request, five in all, whether a line is up or not.
    QCOMPARE(counters.size(), 5);
    const auto reading = [&](int i) {
        // countersRead carries the entry, then received, then sent.
        return QList<qint64>{counters[i][1].toLongLong(), counters[i][2].toLongLong()};
    };
    QCOMPARE(counters[0][0].toString(), QStringLiteral("E"));
    QCOMPARE(reading(0), (QList<qint64>{-1, -1}));
    QCOMPARE(reading(1), (QList<qint64>{0, 0}));
    QCOMPARE(reading(2), (QList<qint64>{received, sent}));
    QCOMPARE(reading(3), (QList<qint64>{received * 3 / 2, sent * 3 / 2}));
    QCOMPARE(reading(4), (QList<qint64>{received * 3 / 2, sent * 3 / 2}));

    // A new line counts from zero.
    QVERIFY(dialAndWait(f.dialup, QStringLiteral("E")));
    f.clock.advance(1);
    QVERIFY(hangUpAndWait(f.dialup));
    f.dialup.requestCounters(QStringLiteral("E"));
    QCOMPARE(reading(5), (QList<qint64>{received / 10, sent / 10}));
}

void TestDemoDialup::secondDialMeanwhileIsRefused()
{
    Fixture f;
    QSignalSpy finished(&f.dialup, &DialupService::dialFinished);
    // Dials a second entry while the first waits; that dial must be refused at once.
    f.duringWait = [&] {
        // Cleared first so that the later dialAndWait does not start another nested dial.
        f.duringWait = nullptr;
        f.dialup.startDial(kConnects, QString(), QString());
    };
    f.dialup.startDial(kNoPassword, QString(), QString());
    QCOMPARE(finished.size(), 2);
    // The refused dial is told first, as failed, before the pending dial finishes and succeeds.
    QCOMPARE(finished.at(0), (QVariantList{kConnects, false}));
    QCOMPARE(finished.at(1), (QVariantList{kNoPassword, true}));
    // The refused dial never reached the waiter.
    QCOMPARE(f.waits.size(), 1);
    // Once finished, dialling works again.
    QVERIFY(dialAndWait(f.dialup, kConnects));
}

// On its own timer the dial lasts the entry's delay (what every backend shows
// of a dial, returning at once and telling its outcome, is checked in
// test_dialupconformance).
void TestDemoDialup::dialTakesItsDelay()
{
    TestHome home;
    // No clock or waiter is given, so the dial waits on a real timer.
    DemoDialup dialup(home.file(kDemoPhonebookFile)); // its own timer
    QVERIFY(writeFile(dialup.phonebookPath(), "[E]\r\ndelai=300\r\n"));
    QSignalSpy finished(&dialup, &DialupService::dialFinished);
    QElapsedTimer elapsed;
    elapsed.start();
    dialup.startDial(QStringLiteral("E"), QString(), QString());
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.first(), (QVariantList{QStringLiteral("E"), true}));
    // 290 rather than 300 leaves a margin for timer coarseness.
    QVERIFY(elapsed.elapsed() >= 290);
}

void TestDemoDialup::hangUpDuringTheDial()
{
    TestHome home;
    DemoDialup dialup(home.file(kDemoPhonebookFile));
    QVERIFY(writeFile(dialup.phonebookPath(), "[E]\r\ndelai=200\r\n[F]\r\ndelai=400\r\n"));
    QSignalSpy finished(&dialup, &DialupService::dialFinished);
    QSignalSpy hungUp(&dialup, &DialupService::hangUpFinished);
    QSignalSpy up(&dialup, &DialupService::lineUp);
    dialup.startDial(QStringLiteral("E"), QString(), QString());
    // Hanging up during the dial ends it at once: dialFinished(false) and hangUpFinished(true)
    // both arrive before startHangUp() returns.
    dialup.startHangUp();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first(), (QVariantList{QStringLiteral("E"), false}));
    QCOMPARE(hungUp.size(), 1);
    QCOMPARE(hungUp.first().at(0).toBool(), true);
    // A dial that ends after the first one's time: by then that one's timer
    // has run out, and its line never came up.
    dialup.startDial(QStringLiteral("F"), QString(), QString());
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.size(), 2);
    QCOMPARE(finished.last(), (QVariantList{QStringLiteral("F"), true}));
    QCOMPARE(up.size(), 1);
    QCOMPARE(up.first().at(0).toString(), QStringLiteral("F"));
    QCOMPARE(dialup.connectedEntry(), QStringLiteral("F"));
}

void TestDemoDialup::lineDownIsToldWhenTheLineDrops()
{
    TestHome home;
    DemoDialup dialup(home.file(kDemoPhonebookFile));
    // No dial delay and a one-second line on the real clock; 950 below allows for timer
    // coarseness.
    QVERIFY(writeFile(dialup.phonebookPath(), "[E]\r\ndelai=0\r\nduree=1\r\n"));
    QSignalSpy down(&dialup, &DialupService::lineDown);
    QVERIFY(dialAndWait(dialup, QStringLiteral("E")));
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(down.wait(3000));
    QVERIFY(elapsed.elapsed() >= 950);
    QCOMPARE(down.first().at(0).toString(), QStringLiteral("E"));
    QVERIFY(!dialup.isConnected());
    // After the drop no entry is connected.
    QCOMPARE(dialup.connectedEntry(), QString());
}

void TestDemoDialup::entriesAddedOrRemoved()
{
    TestHome home;
    DemoDialup dialup(home.file(kDemoPhonebookFile));
    // Atomic writes replace the file, so the watch has to move to each new file.
    QVERIFY(writeFileAtomically(dialup.phonebookPath(), "[A]\r\n[B]\r\n"));
    QCOMPARE(dialup.entries(), (QStringList{"A", "B"}));
    QSignalSpy changed(&dialup, &DialupService::entriesChanged);
    QVERIFY(writeFileAtomically(dialup.phonebookPath(), "[A]\r\n[B]\r\n[C]\r\n"));
    QVERIFY(changed.wait(2000));
    QCOMPARE(dialup.entries(), (QStringList{"A", "B", "C"}));
    changed.clear();
    QVERIFY(writeFileAtomically(dialup.phonebookPath(), "[A]\r\n[C]\r\n"));
    QVERIFY(changed.wait(2000));
    QCOMPARE(dialup.entries(), (QStringList{"A", "C"}));
    // A change of a line only is not a change of the entries.
    changed.clear();
    QSignalSpy up(&dialup, &DialupService::lineUp);
    // Only a line flag changes: lineUp comes, entriesChanged does not, because the names are the
    // same.
    QVERIFY(writeFileAtomically(dialup.phonebookPath(), "[A]\r\nexterne=1\r\n[C]\r\n"));
    QVERIFY(up.wait(2000));
    QVERIFY(changed.isEmpty());
}

void TestDemoDialup::linesOpenedOutside()
{
    TestHome home;
    DemoDialup dialup(home.file(kDemoPhonebookFile));
    QSignalSpy up(&dialup, &DialupService::lineUp);
    QSignalSpy down(&dialup, &DialupService::lineDown);
    QVERIFY(!dialup.isConnected());
    // The file appears, with a line up: the folder was watched.
    QVERIFY(writeFileAtomically(dialup.phonebookPath(), "[A]\r\nexterne=1\r\n[B]\r\n"));
    QVERIFY(up.wait(2000));
    QCOMPARE(up.takeFirst().at(0).toString(), QStringLiteral("A"));
    QVERIFY(dialup.isConnected());
    QCOMPARE(dialup.connectedEntry(), QStringLiteral("A"));

    // Each replace of the file is seen, the watch follows the new file.
    QVERIFY(
        writeFileAtomically(dialup.phonebookPath(), "[A]\r\nexterne=1\r\n[B]\r\nexterne=1\r\n"));
    // Marking B up too gives lineUp for B; A stays up.
    QVERIFY(up.wait(2000));
    QCOMPARE(up.takeFirst().at(0).toString(), QStringLiteral("B"));
    QVERIFY(
        writeFileAtomically(dialup.phonebookPath(), "[A]\r\nexterne=0\r\n[B]\r\nexterne=1\r\n"));
    // Clearing A's flag gives lineDown for A; B keeps the service connected.
    QVERIFY(down.wait(2000));
    QCOMPARE(down.takeFirst().at(0).toString(), QStringLiteral("A"));
    QVERIFY(dialup.isConnected());

    // Hanging up closes it in the file too; 1 again opens it again.
    QVERIFY(hangUpAndWait(dialup));
    QVERIFY(!dialup.isConnected());
    QCOMPARE(profile::readValue(readFile(dialup.phonebookPath()), QStringLiteral("B"),
                                DemoDialup::kExternal),
             QStringLiteral("0"));
    up.clear();
    down.clear();
    // Written in place this time, not replaced. The watch moves to the file the
    // hang-up put in place once it has handled that change: the write is made
    // again until it is seen.
    const auto writeInPlace = [&] {
        QFile file(dialup.phonebookPath());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write("[A]\r\n[B]\r\nexterne=1\r\n");
    };
    // The comma expression runs writeInPlace() and then yields false, so each retry writes the
    // file again until a lineUp is seen.
    QTRY_VERIFY_WITH_TIMEOUT(!up.isEmpty() || (writeInPlace(), false), 5000);
    QCOMPARE(up.takeFirst().at(0).toString(), QStringLiteral("B"));
    // Removing the file takes the outside line down.
    QVERIFY(QFile::remove(dialup.phonebookPath()));
    QVERIFY(down.wait(2000));
    QVERIFY(!dialup.isConnected());
}

void TestDemoDialup::lineUpOutsideAtStart()
{
    TestHome home;
    // " 1 " is trimmed; the line is already up right after construction, with no signal needed.
    QVERIFY(writeFile(home.file(kDemoPhonebookFile), "[A]\r\n[B]\r\nexterne= 1 \r\n"));
    DemoDialup dialup(home.file(kDemoPhonebookFile));
    QVERIFY(dialup.isConnected());
    QCOMPARE(dialup.connectedEntry(), QStringLiteral("B"));
    QSignalSpy down(&dialup, &DialupService::lineDown);
    QSignalSpy hungUp(&dialup, &DialupService::hangUpFinished);
    dialup.startHangUp();
    // The hang-up is told before startHangUp() returns, with lineDown naming B.
    QCOMPARE(hungUp.size(), 1);
    QCOMPARE(down.size(), 1);
    QCOMPARE(down.first().at(0).toString(), QStringLiteral("B"));
    QVERIFY(!dialup.isConnected());
}

void TestDemoDialup::namesAndCredentialsHoldAtMost256Bytes()
{
    Fixture f;
    const QByteArray longName(300, 'n');
    const QByteArray name256(256, 'm');
    // Names and values are cut at 256 bytes; the 400-byte password of two-byte characters keeps
    // 128 of them.
    f.write("[" + longName + "]\r\nutilisateur=" + QByteArray(300, 'u') +
            "\r\nmot de passe=" + QByteArray("\xC3\xA9").repeated(200) + "\r\n[" + name256 +
            "]\r\n[" + QByteArray(256, 'n') + "x]\r\n");
    const QString shown = QString(256, QLatin1Char('n'));
    // A second long name with the same first 256 bytes is the same entry.
    QCOMPARE(f.dialup.entries(), (QStringList{shown, QString::fromLatin1(name256)}));
    QString user, password;
    QVERIFY(f.dialup.entryDialParams(shown, &user, &password));
    QCOMPARE(user, QString(256, QLatin1Char('u')));
    QCOMPARE(password, QString(128, QChar(0xE9)));
    // A lookup by the full 300-byte name is cut the same way and finds the entry.
    QVERIFY(f.dialup.entryDialParams(QString::fromLatin1(longName), &user, &password));
    QVERIFY(dialAndWait(f.dialup, shown, user, password));
}

void TestDemoDialup::atMost256Entries()
{
    Fixture f;
    QByteArray content;
    for (int i = 0; i < 300; ++i)
        content += "[E" + QByteArray::number(i) + "]\r\n";
    f.write(content);
    const QStringList names = f.dialup.entries();
    // Only the first 256 sections are kept, E0 to E255.
    QCOMPARE(names.size(), 256);
    QCOMPARE(names.last(), QStringLiteral("E255"));
}

void TestDemoDialup::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("comments only") << QByteArray(";rien\r\n") << QStringList();
    // Empty and blank section names are dropped together with their keys.
    QTest::newRow("empty section name")
        << QByteArray("[]\r\n[ ]\r\nk=v\r\n[A]\r\n") << QStringList{"A"};
    // A zero byte ends the name, leaving "A".
    QTest::newRow("zero bytes") << bytes("[A\0B]\r\nutilisateur=x\0y\r\n") << QStringList{"A"};
    // Only the first section, named by its two control bytes, survives; the rest of the bytes and
    // brackets yield no entry.
    QTest::newRow("binary") << bytes("[\x01\x02]\x80\n\xFF\xFE[x]\n[\r\n\x00[")
                            << QStringList{QStringLiteral("\x01\x02")};
    // Keys before any section belong to no entry and are ignored.
    QTest::newRow("keys before any section")
        << QByteArray("delai=1\r\n[A]\r\n") << QStringList{"A"};
}

void TestDemoDialup::damagedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, entries);
    Fixture f;
    f.write(content);
    QCOMPARE(f.dialup.entries(), entries);
    // The backend counts as configured exactly when at least one entry is listed.
    QCOMPARE(f.dialup.isConfigured(), !entries.isEmpty());
    for (const QString& entry : entries) {
        QString user, password;
        QVERIFY(f.dialup.entryDialParams(entry, &user, &password));
        // The outcome is not checked; each listed entry only has to give its parameters and dial,
        // and the hang-up must then end whatever came up.
        dialAndWait(f.dialup, entry, user, password);
    }
    QVERIFY(hangUpAndWait(f.dialup));
    QVERIFY(!f.dialup.isConnected());
}

void TestDemoDialup::unreadablePhonebook()
{
    Fixture f;
    // A folder at the phonebook's path keeps the file from being read or written.
    QVERIFY(QDir().mkpath(f.dialup.phonebookPath())); // a folder where the file should be
    QVERIFY(f.dialup.entries().isEmpty());
    QVERIFY(!f.dialup.isConfigured());
    QString user;
    // A null password pointer is accepted.
    QVERIFY(!f.dialup.entryDialParams(kConnects, &user, nullptr));
    QVERIFY(!dialAndWait(f.dialup, kConnects));
    FakeShell shell;
    // openEditor() refuses without asking the shell to open anything.
    QVERIFY(!f.dialup.openEditor(shell));
    QVERIFY(shell.opened.isEmpty());
}

void TestDemoDialup::editorOpensThePhonebook()
{
    Fixture f;
    FakeShell shell;
    QVERIFY(f.dialup.hasEditor(shell));
    QVERIFY(f.dialup.openEditor(shell));
    QCOMPARE(shell.opened, QStringList{f.dialup.phonebookPath()});
    // After openEditor() a file is at the path the editor was given.
    QVERIFY(QFile::exists(f.dialup.phonebookPath()));
    // When the shell cannot open the file, openEditor() reports failure.
    shell.openResult = ShellResult::NoAssociation;
    QVERIFY(!f.dialup.openEditor(shell));
}

QTEST_MAIN(TestDemoDialup)
#include "test_demodialup.moc"
