#include "dialup/demodialup.h"
#include "dialup/dialupfactory.h"
#include "support/fakes.h"
#include "support/testhome.h"

#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

Q_DECLARE_METATYPE(chronelle::DialupBackend)

class TestDialupFactory : public QObject
{
    Q_OBJECT
  private slots:
    void choice_data();
    void choice();
    void requested_data();
    void requested();
};

void TestDialupFactory::choice_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<bool>("nm");
    QTest::addColumn<bool>("peers");
    QTest::addColumn<DialupBackend>("expected");
    QTest::addColumn<int>("probes");
    using B = DialupBackend;
    QTest::newRow("networkmanager asked")
        << "networkmanager" << false << false << B::NetworkManager << 0;
    QTest::newRow("pppd asked") << "pppd" << true << false << B::Pppd << 0;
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
    qputenv("CHRONELLE_DIALUP", name);
    const std::unique_ptr<DialupService> service = createDialupService(settings, home.dataFolder());
    QVERIFY(service);
    QCOMPARE(service->backendName(), QString::fromLatin1(name));
    if (name == "demo") {
        QVERIFY(service->isConfigured());
        QVERIFY(QFile::exists(home.file(kDemoPhonebookFile)));
    }
}

QTEST_GUILESS_MAIN(TestDialupFactory)
#include "test_dialupfactory.moc"
