// What every dial-up backend shows the counter, checked on each of them: the
// demo phonebook (a file of the test's own), pppd (fake pppd and poff scripts
// on a fake tree) and NetworkManager (the mock of nm_dialup_mock.py on a
// private system bus; with_nm_mock.sh starts both and runs this program).
// What only one backend does stays in its own test.

#include "dialup/demodialup.h"
#include "dialup/networkmanagerdialup.h"
#include "dialup/pppddialup.h"
#include "support/dialupwait.h"
#include "support/fakes.h"
#include "support/testhome.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace chronelle;
using namespace chronelle::test;

namespace
{

using Counters = QList<qint64>; // received, sent

// A backend on its fixture, with the entries the behaviours need.
class Backend
{
  public:
    virtual ~Backend() = default;
    virtual DialupService& service() = 0;
    // The line of `connects` goes down outside the program.
    virtual void dropLine() = 0;
    // The line of `connects` carries bytes; gives the counters it then has.
    virtual Counters carry() = 0;

    QString connects;   // dials after a moment; user and password stored
    QString user;       // the user name of `connects`
    QString fails;      // its dial fails after a moment
    QString noPassword; // a user name, no password
    QString other;      // a second entry that dials, "" when lines cannot be told apart
};

// --- The demo phonebook ------------------------------------------------------

class DemoBackend : public Backend
{
  public:
    DemoBackend()
    {
        connects = QStringLiteral("Fournisseur");
        user = QStringLiteral("demo");
        fails = QStringLiteral("Échec");
        noPassword = QStringLiteral("Sans mot de passe");
        other = QStringLiteral("Autre");
        // The line of "Fournisseur" lasts one second of the fake clock: it
        // drops when the test moves the clock past it (the drop timer then
        // finds it ended).
        QVERIFY(writeFile(home.file(kDemoPhonebookFile),
                          "[Fournisseur]\r\nutilisateur=demo\r\nmot de passe=demo\r\n"
                          "delai=150\r\nduree=1\r\ndebit recu=1000\r\ndebit envoye=100\r\n"
                          "[\xC3\x89"
                          "chec]\r\nutilisateur=demo\r\nmot de passe=x\r\n"
                          "resultat=echec\r\ndelai=150\r\n"
                          "[Sans mot de passe]\r\nutilisateur=seul\r\n"
                          "[Autre]\r\ndelai=0\r\n"));
        dialup = std::make_unique<DemoDialup>(home.file(kDemoPhonebookFile), &clock);
    }
    DialupService& service() override { return *dialup; }
    void dropLine() override { clock.monotonic += 1000; }
    Counters carry() override
    {
        clock.monotonic += 500;
        return {500, 50};
    }

  private:
    TestHome home;
    FakeClock clock;
    std::unique_ptr<DemoDialup> dialup;
};

// --- pppd on a fake tree -----------------------------------------------------

class PppdBackend : public Backend
{
  public:
    PppdBackend()
    {
        connects = QStringLiteral("provider");
        user = QStringLiteral("alice@isp");
        fails = QStringLiteral("failing");
        noPassword = QStringLiteral("nosecret");
        // Every peer's pppd brings up ppp0 here: one line at a time.
        for (const char* sub : {"peers", "run", "net", "bin"})
            QDir(dir.path()).mkpath(QString::fromLatin1(sub));
        setup.peersFolder = path("peers");
        setup.secretsFiles = {path("pap-secrets")};
        setup.pppd = path("bin/pppd");
        setup.hangUp = {path("bin/poff"), QStringLiteral("-a")};
        setup.runFolder = path("run");
        setup.netFolder = path("net");
        setup.dialMs = 20000;
        setup.hangUpMs = 5000;
        setup.netlink = false; // the fake links are folders: the run folder is watched
        QVERIFY(writeFile(path("peers/provider"), "user \"alice@isp\"\n"));
        QVERIFY(writeFile(path("peers/failing"), "user dave\n"));
        QVERIFY(writeFile(path("peers/nosecret"), "user erin\n"));
        QVERIFY(writeFile(path("pap-secrets"), "\"alice@isp\" * \"alice secret\"\ndave * d\n"));
        // pppd takes a moment, then brings ppp0 up, but for "failing" (login
        // refused); poff takes every ppp link down.
        script("bin/pppd", QStringLiteral("sleep 0.15\n"
                                          "[ \"$2\" = failing ] && exit 19\n"
                                          "mkdir -p '%1/ppp0' && echo 0x1091 > '%1/ppp0/flags'\n"
                                          "echo $$ > '%2/ppp0.pid'\n")
                               .arg(setup.netFolder, setup.runFolder));
        script(
            "bin/poff",
            QStringLiteral("rm -rf '%1'/ppp* '%2'/ppp*\n").arg(setup.netFolder, setup.runFolder));
        dialup = std::make_unique<PppdDialup>(setup);
    }
    DialupService& service() override { return *dialup; }
    void dropLine() override
    {
        // pppd ends: its link and its pid file go.
        QDir(path("net/ppp0")).removeRecursively();
        QVERIFY(QFile::remove(path("run/ppp0.pid")));
    }
    Counters carry() override
    {
        QDir().mkpath(path("net/ppp0/statistics"));
        [&] {
            QVERIFY(writeFile(path("net/ppp0/statistics/rx_bytes"), "3000\n"));
            QVERIFY(writeFile(path("net/ppp0/statistics/tx_bytes"), "400\n"));
        }();
        return {3000, 400};
    }

  private:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void script(const char* name, const QString& body)
    {
        const QString file = path(name);
        QVERIFY(writeFile(file, "#!/bin/sh\n" + body.toUtf8()));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir dir;
    PppdSetup setup;
    std::unique_ptr<PppdDialup> dialup;
};

// --- NetworkManager's mock ---------------------------------------------------

const QString kNm = QStringLiteral("org.freedesktop.NetworkManager");
const QString kNmPath = QStringLiteral("/org/freedesktop/NetworkManager");

QDBusMessage nmCall(const QString& objectPath, const QString& interface, const QString& method,
                    const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(kNm, objectPath, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::systemBus().call(message, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ErrorMessage)
        qWarning() << method << reply.errorName() << reply.errorMessage();
    return reply;
}

QVariant mock(const QString& method, const QVariantList& arguments = {})
{
    return nmCall(QStringLiteral("/org/freedesktop"), QStringLiteral("org.freedesktop.DBus.Mock"),
                  method, arguments)
        .arguments()
        .value(0);
}

QVariant objectPath(const QString& p)
{
    return QVariant::fromValue(QDBusObjectPath(p));
}

class NmBackend : public Backend
{
  public:
    NmBackend()
    {
        connects = QStringLiteral("Mobile A");
        user = QStringLiteral("gsmuser");
        fails = QStringLiteral("Refusé");
        noPassword = QStringLiteral("Sans mot de passe");
        other = QStringLiteral("DSL");
        qDBusRegisterMetaType<NetworkManagerDialup::Settings>();
        mock(QStringLiteral("Reset"));
        mock(QStringLiteral("SetActivationDelay"), {150u});
        const QString mobile = addProfile(connects, QStringLiteral("gsm"), user, "gsmpass");
        addProfile(other, QStringLiteral("pppoe"), QStringLiteral("dsluser"), "dslpass");
        const QString refused = addProfile(fails, QStringLiteral("gsm"), QStringLiteral("x"), "y");
        mock(QStringLiteral("SetConnectionFails"), {objectPath(refused), true});
        addProfile(noPassword, QStringLiteral("gsm"), QStringLiteral("seul"), nullptr);
        // The line of "Mobile A" is on a modem whose interface is ppp0.
        const QString device = mock(QStringLiteral("AddModemDevice"),
                                    {QStringLiteral("modem0"), QStringLiteral("ppp0")})
                                   .toString();
        mock(QStringLiteral("SetConnectionDevice"), {objectPath(mobile), objectPath(device)});
        writeInterface(0, 0);

        NetworkManagerDialup::Timeouts timeouts;
        timeouts.dialMs = 20000;
        timeouts.netFolder = net.path();
        timeouts.netlink = false;
        dialup = std::make_unique<NetworkManagerDialup>(defaultNetworkManagerTypes(),
                                                        QDBusConnection::systemBus(), timeouts);
        QSignalSpy ready(dialup.get(), &DialupService::ready);
        QVERIFY(dialup->isReady() || ready.wait(10000));
    }
    DialupService& service() override { return *dialup; }
    void dropLine() override
    {
        // The network ends the line.
        const QVariant value =
            nmCall(kNmPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                   QStringLiteral("Get"), {kNm, QStringLiteral("ActiveConnections")})
                .arguments()
                .value(0)
                .value<QDBusVariant>()
                .variant();
        const auto active = qdbus_cast<QList<QDBusObjectPath>>(value.value<QDBusArgument>());
        QCOMPARE(active.size(), 1);
        nmCall(kNmPath, kNm, QStringLiteral("DeactivateConnection"),
               {QVariant::fromValue(active.first())});
    }
    Counters carry() override
    {
        writeInterface(3000, 400);
        return {3000, 400};
    }

  private:
    static QString addProfile(const QString& id, const QString& type, const QString& user,
                              const char* password)
    {
        static int count = 0;
        QVariantMap credentials{{QStringLiteral("username"), user}};
        if (password)
            credentials[QStringLiteral("password")] = QString::fromLatin1(password);
        NetworkManagerDialup::Settings settings;
        settings[QStringLiteral("connection")] = {
            {QStringLiteral("id"), id},
            {QStringLiteral("type"), type},
            {QStringLiteral("uuid"),
             QStringLiteral("10000000-0000-0000-0000-%1").arg(++count, 12, 10, QLatin1Char('0'))},
        };
        settings[type] = credentials;
        settings[QStringLiteral("ipv4")] = {{QStringLiteral("method"), QStringLiteral("auto")}};
        return nmCall(kNmPath + QStringLiteral("/Settings"), kNm + QStringLiteral(".Settings"),
                      QStringLiteral("AddConnection"), {QVariant::fromValue(settings)})
            .arguments()
            .value(0)
            .value<QDBusObjectPath>()
            .path();
    }
    // The interface's number and counters, where the kernel shows them.
    void writeInterface(qint64 received, qint64 sent)
    {
        const QString folder = net.filePath(QStringLiteral("ppp0"));
        QDir().mkpath(folder + QStringLiteral("/statistics"));
        QVERIFY(writeFile(folder + QStringLiteral("/ifindex"), "5\n"));
        QVERIFY(writeFile(folder + QStringLiteral("/statistics/rx_bytes"),
                          QByteArray::number(received) + '\n'));
        QVERIFY(writeFile(folder + QStringLiteral("/statistics/tx_bytes"),
                          QByteArray::number(sent) + '\n'));
    }

    QTemporaryDir net;
    std::unique_ptr<NetworkManagerDialup> dialup;
};

// ---------------------------------------------------------------------------

// The backend of the current row, on a fixture of its own.
std::unique_ptr<Backend> makeBackend(const QString& name)
{
    if (name == QLatin1String("demo"))
        return std::make_unique<DemoBackend>();
    if (name == QLatin1String("pppd"))
        return std::make_unique<PppdBackend>();
    return std::make_unique<NmBackend>();
}

QStringList names(const QSignalSpy& spy)
{
    QStringList list;
    for (const QList<QVariant>& arguments : spy)
        list << arguments.at(0).toString();
    return list;
}

Counters readCounters(DialupService& dialup, const QString& entry)
{
    QSignalSpy read(&dialup, &DialupService::countersRead);
    dialup.requestCounters(entry);
    if (read.isEmpty() && !read.wait(10000))
        return {};
    if (read.size() != 1 || read.first().at(0).toString() != entry)
        return {};
    return {read.first().at(1).toLongLong(), read.first().at(2).toLongLong()};
}

} // namespace

#define BACKEND_ROW()                                                                              \
    QFETCH(QString, backend);                                                                      \
    if (backend == QLatin1String("networkmanager") &&                                              \
        qEnvironmentVariableIsEmpty("CHRONELLE_NM_MOCK"))                                          \
        QSKIP("needs the NetworkManager mock: run through with_nm_mock.sh (ctest does)");          \
    const std::unique_ptr<Backend> b = makeBackend(backend);                                       \
    if (QTest::currentTestFailed())                                                                \
        return;                                                                                    \
    DialupService& dialup = b->service()

class TestDialupConformance : public QObject
{
    Q_OBJECT
  private slots:
    void credentials_data() { backends(); }
    void credentials();
    void dialReturnsAtOnceAndTellsItsOutcome_data() { backends(); }
    void dialReturnsAtOnceAndTellsItsOutcome();
    void failedDialIsToldWithItsReason_data() { backends(); }
    void failedDialIsToldWithItsReason();
    void hangUpEndsEveryLine_data() { backends(); }
    void hangUpEndsEveryLine();
    void hangUpOfOneLine_data() { backends(); }
    void hangUpOfOneLine();
    void lineDownWhenTheLineDrops_data() { backends(); }
    void lineDownWhenTheLineDrops();
    void countersOfTheLine_data() { backends(); }
    void countersOfTheLine();

  private:
    static void backends()
    {
        QTest::addColumn<QString>("backend");
        for (const char* name : {"demo", "pppd", "networkmanager"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
};

// The user name and whether a password is stored: never waits on the service;
// a password the service keeps out of reach is given as the placeholder.
void TestDialupConformance::credentials()
{
    BACKEND_ROW();
    QVERIFY(dialup.entries().contains(b->connects));
    QVERIFY(dialup.isConfigured());
    QString user, password;
    QVERIFY(dialup.entryDialParams(b->connects, &user, &password));
    QCOMPARE(user, b->user);
    QVERIFY(!password.isEmpty());
    // No password: told as none (once the service has said so).
    QTRY_VERIFY(dialup.entryDialParams(b->noPassword, &user, &password) && password.isEmpty());
    QVERIFY(!user.isEmpty());
    // An unknown entry leaves the values as they were.
    user = password = QStringLiteral("keep");
    QVERIFY(!dialup.entryDialParams(QStringLiteral("Nulle part"), &user, &password));
    QCOMPARE(user, QStringLiteral("keep"));
    QCOMPARE(password, QStringLiteral("keep"));
}

// startDial() returns at once, the event loop runs meanwhile, and the outcome
// comes by dialFinished(); a dial asked meanwhile is refused at once.
void TestDialupConformance::dialReturnsAtOnceAndTellsItsOutcome()
{
    BACKEND_ROW();
    QSignalSpy finished(&dialup, &DialupService::dialFinished);
    QSignalSpy up(&dialup, &DialupService::lineUp);
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start(20);
    QVERIFY(!dialup.isConnected());
    dialup.startDial(b->connects, QString(), QString());
    QVERIFY(finished.isEmpty());
    dialup.startDial(b->fails, QString(), QString());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.takeFirst(), (QVariantList{b->fails, false}));
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first(), (QVariantList{b->connects, true}));
    QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
    QCOMPARE(names(up), QStringList{b->connects});
    QVERIFY(dialup.isConnected());
    QCOMPARE(dialup.connectedEntry(), b->connects);
}

void TestDialupConformance::failedDialIsToldWithItsReason()
{
    BACKEND_ROW();
    QSignalSpy finished(&dialup, &DialupService::dialFinished);
    QSignalSpy up(&dialup, &DialupService::lineUp);
    dialup.startDial(b->fails, QString(), QString());
    QVERIFY(finished.isEmpty());
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first(), (QVariantList{b->fails, false}));
    QVERIFY(!dialup.dialFailure().isEmpty());
    // An entry that is not listed fails too, with its reason.
    QVERIFY(!dialAndWait(dialup, QStringLiteral("Nulle part")));
    QVERIFY(!dialup.dialFailure().isEmpty());
    QVERIFY(up.isEmpty());
    QVERIFY(!dialup.isConnected());
    QCOMPARE(dialup.connectedEntry(), QString());
    // The failure does not stick.
    QVERIFY(dialAndWait(dialup, b->connects));
}

void TestDialupConformance::hangUpEndsEveryLine()
{
    BACKEND_ROW();
    QVERIFY(dialAndWait(dialup, b->connects));
    if (!b->other.isEmpty())
        QVERIFY(dialAndWait(dialup, b->other));
    QSignalSpy down(&dialup, &DialupService::lineDown);
    QVERIFY(hangUpAndWait(dialup));
    QVERIFY(!dialup.isConnected());
    QCOMPARE(dialup.connectedEntry(), QString());
    QStringList gone = names(down);
    gone.sort();
    QStringList expected{b->connects};
    if (!b->other.isEmpty())
        expected << b->other;
    expected.sort();
    QCOMPARE(gone, expected);
    // Nothing up: no harm.
    QVERIFY(hangUpAndWait(dialup));
    QVERIFY(!dialup.isConnected());
}

// The line of one entry is hung up; where the service tells its lines apart,
// the others stay up.
void TestDialupConformance::hangUpOfOneLine()
{
    BACKEND_ROW();
    QVERIFY(dialAndWait(dialup, b->connects));
    if (!b->other.isEmpty())
        QVERIFY(dialAndWait(dialup, b->other));
    QSignalSpy down(&dialup, &DialupService::lineDown);
    QVERIFY(hangUpAndWait(dialup, b->connects));
    QCOMPARE(names(down), QStringList{b->connects});
    QCOMPARE(dialup.isConnected(), !b->other.isEmpty());
    QCOMPARE(dialup.connectedEntry(), b->other);
    // Down already: told down, no harm.
    QVERIFY(hangUpAndWait(dialup, b->connects));
    QCOMPARE(dialup.connectedEntry(), b->other);
    QCOMPARE(down.size(), 1);
    if (!b->other.isEmpty()) {
        QVERIFY(hangUpAndWait(dialup, b->other));
        QCOMPARE(names(down), (QStringList{b->connects, b->other}));
        QVERIFY(!dialup.isConnected());
    }
}

void TestDialupConformance::lineDownWhenTheLineDrops()
{
    BACKEND_ROW();
    QVERIFY(dialAndWait(dialup, b->connects));
    QSignalSpy down(&dialup, &DialupService::lineDown);
    b->dropLine();
    QVERIFY(down.wait(10000));
    QCOMPARE(names(down), QStringList{b->connects});
    QVERIFY(!dialup.isConnected());
    QCOMPARE(dialup.connectedEntry(), QString());
}

// Counters are answered for the entry asked: unknown (-1) with no line, what
// the line carried once it is up.
void TestDialupConformance::countersOfTheLine()
{
    BACKEND_ROW();
    QCOMPARE(readCounters(dialup, b->connects), (Counters{-1, -1}));
    QVERIFY(dialAndWait(dialup, b->connects));
    const Counters carried = b->carry();
    QCOMPARE(readCounters(dialup, b->connects), carried);
}

QTEST_MAIN(TestDialupConformance)
#include "test_dialupconformance.moc"
