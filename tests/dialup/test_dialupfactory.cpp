/*
 * Tests for how a dial-up backend is picked and built. chooseDialupBackend takes a requested name
 * and two probes, the first for NetworkManager and the second for pppd peers, and each row counts
 * how many probes run. createDialupService follows the CHRONELLE_DIALUP environment variable and
 * must return the backend named there. DetectedDialup gets an asking function, a peers probe and a
 * factory. It stays empty and unready until the asker's callback is called, then builds one
 * backend through the factory and passes entries, dials and failures on to it.
 */
#include "dialup/demodialup.h"
#include "dialup/dialupfactory.h"
#include "support/fakes.h"
#include "support/testhome.h"

#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

// Registered so DialupBackend values can fill a QTest column and be read back by QFETCH.
Q_DECLARE_METATYPE(chronelle::DialupBackend)

class TestDialupFactory : public QObject
{
    Q_OBJECT
  private slots:
    void choice_data();
    void choice();
    void requested_data();
    void requested();
    void detected_data();
    void detected();
};

void TestDialupFactory::choice_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<bool>("nm");
    QTest::addColumn<bool>("peers");
    QTest::addColumn<DialupBackend>("expected");
    // probes is the total number of probe calls expected. A recognised name runs none, and
    // detection stops at the first probe that answers true. For "detect: pppd", nm is false (one
    // call) and peers is true (two calls), giving Pppd with 2. "ras" is not a known name, so it
    // falls through to the same detection.
    QTest::addColumn<int>("probes");
    using B = DialupBackend;
    QTest::newRow("networkmanager asked")
        << "networkmanager" << false << false << B::NetworkManager << 0;
    QTest::newRow("pppd asked") << "pppd" << true << false << B::Pppd << 0;
    // Blanks around the name and letter case are ignored. Both probes answering true still leaves
    // the named backend in place.
    QTest::newRow("demo asked, any case") << " Demo " << true << true << B::Demo << 0;
    QTest::newRow("detect: NetworkManager") << "" << true << true << B::NetworkManager << 1;
    QTest::newRow("detect: pppd") << "" << false << true << B::Pppd << 2;
    QTest::newRow("detect: demo") << "" << false << false << B::Demo << 2;
    QTest::newRow("unknown name detects") << "ras" << false << true << B::Pppd << 2;
}

void TestDialupFactory::choice()
{
    QFETCH(QString, requested);
    QFETCH(bool, nm);
    QFETCH(bool, peers);
    QFETCH(DialupBackend, expected);
    QFETCH(int, probes);
    int asked = 0;
    const DialupBackend got = chooseDialupBackend(
        requested, [&] { return ++asked, nm; }, [&] { return ++asked, peers; });
    QCOMPARE(got, expected);
    QCOMPARE(asked, probes);
}

void TestDialupFactory::requested_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("demo") << QByteArray("demo");
    QTest::newRow("pppd") << QByteArray("pppd");
    QTest::newRow("networkmanager") << QByteArray("networkmanager");
}

void TestDialupFactory::requested()
{
    QFETCH(QByteArray, name);
    TestHome home;
    FakeSettings settings;
    // The factory reads the backend name from this variable. FakeSettings and the TestHome data
    // folder are its only other inputs here.
    qputenv("CHRONELLE_DIALUP", name);
    const std::unique_ptr<DialupService> service = createDialupService(settings, home.dataFolder());
    QVERIFY(service);
    QCOMPARE(service->backendName(), QString::fromLatin1(name));
    // Only the demo backend is expected to be usable at once, after writing its phonebook file
    // into the home's data folder.
    if (name == "demo") {
        QVERIFY(service->isConfigured());
        QVERIFY(QFile::exists(home.file(kDemoPhonebookFile)));
    }
}

// Detection never waits: the service is not ready until the bus answers, then
// the backend is the one chooseDialupBackend() picks, and it answers through
// the detected service.
void TestDialupFactory::detected_data()
{
    QTest::addColumn<bool>("nm");
    QTest::addColumn<bool>("peers");
    QTest::addColumn<DialupBackend>("expected");
    using B = DialupBackend;
    QTest::newRow("NetworkManager answers") << true << true << B::NetworkManager;
    QTest::newRow("no NetworkManager: pppd's peers") << false << true << B::Pppd;
    QTest::newRow("nothing: the demo") << false << false << B::Demo;
}

void TestDialupFactory::detected()
{
    QFETCH(bool, nm);
    QFETCH(bool, peers);
    QFETCH(DialupBackend, expected);
    std::function<void(bool)> answer;
    QList<DialupBackend> made;
    FakeDialup* inner = nullptr;
    // The first function only stores the callback, so the test decides when detection answers. The
    // factory records each backend asked for and keeps a raw pointer to the fake, which
    // DetectedDialup then owns through the returned unique_ptr.
    DetectedDialup detected(
        [&](QObject*, std::function<void(bool)> answered) { answer = std::move(answered); },
        [peers] { return peers; },
        [&](DialupBackend backend) -> std::unique_ptr<DialupService> {
            made << backend;
            auto fake = std::make_unique<FakeDialup>();
            fake->addEntry(QStringLiteral("Démo Un"), QStringLiteral("jean"), QString());
            inner = fake.get();
            return fake;
        });
    // Construction must already have asked the question, leaving a callback to answer.
    QVERIFY(answer);
    QVERIFY(!detected.isReady());
    QVERIFY(detected.entries().isEmpty());
    QVERIFY(!detected.isConnected());
    QSignalSpy readySpy(&detected, &DialupService::ready);
    QSignalSpy failed(&detected, &DialupService::dialFinished);
    // Answering runs the choice at once. By the time the call returns, exactly one backend was
    // built, ready fired once and the fake's single entry shows through.
    answer(nm);
    QCOMPARE(made, QList<DialupBackend>{expected});
    QCOMPARE(readySpy.size(), 1);
    QVERIFY(detected.isReady());
    QCOMPARE(detected.entries(), QStringList{QStringLiteral("Démo Un")});
    // Calls and answers go through, a failed dial's reason with them.
    inner->dialResult = false;
    // With dialResult false the fake fails. The failure arrives as dialFinished with false as its
    // second argument, and dialFailure returns the fake's failure text.
    detected.startDial(QStringLiteral("Démo Un"), QStringLiteral("jean"), QString());
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().at(1).toBool(), false);
    QCOMPARE(detected.dialFailure(), inner->failure);
    answer(!nm); // a second answer changes nothing
    QCOMPARE(made.size(), 1);
}

QTEST_GUILESS_MAIN(TestDialupFactory)
#include "test_dialupfactory.moc"
