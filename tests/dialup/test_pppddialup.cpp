// The pppd backend on a fake tree: peer and secrets files, a fake pppd and poff
// (small shell scripts written here), fake network interfaces.

#include "dialup/pppddialup.h"
#include "support/dialupwait.h"
#include "support/fakes.h"
#include "support/testhome.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

#include <linux/rtnetlink.h>
#include <net/if.h>

using namespace chronelle;
using namespace chronelle::test;

// Lets QList<LinkEvent> be a QTest data column in linkMessages_data. QCOMPARE then compares
// fetched rows against parseLinkMessages.
Q_DECLARE_METATYPE(chronelle::LinkEvent)

namespace
{

// A fake pppd tree in a temporary folder.
struct Tree {
    // QTemporaryDir removes its folder when the Tree is destroyed. The peers, pid files and fake
    // interfaces of one test therefore never reach the next.
    QTemporaryDir dir;
    // Handed to PppdDialup by value at construction. Tests change fields such as dialMs, hangUp or
    // pppd before making their PppdDialup.
    PppdSetup setup;

    QString path(const QString& name) const { return dir.filePath(name); }
    // The fake pppd and poff scripts append one line per call to calls.log. Tests compare the
    // whole sequence, so an extra or missing call shows up.
    QByteArray log() const { return readFile(path(QStringLiteral("calls.log"))); }

    Tree()
    {
        // "peers/sub" puts a folder among the peer files. entriesAreThePeerFiles expects it, the
        // dot file, the option-like name and both leftover copies to stay out of the entry list.
        for (const char* sub : {"peers", "peers/sub", "run", "net", "bin"})
            QDir(dir.path()).mkpath(QString::fromLatin1(sub));
        setup.peersFolder = path(QStringLiteral("peers"));
        setup.secretsFiles = {path(QStringLiteral("pap-secrets")),
                              path(QStringLiteral("chap-secrets"))};
        setup.pppd = path(QStringLiteral("bin/pppd"));
        setup.hangUp = {path(QStringLiteral("bin/poff")), QStringLiteral("-a")};
        setup.runFolder = path(QStringLiteral("run"));
        setup.netFolder = path(QStringLiteral("net"));
        // dialGivesUpAfterItsTimeOut lowers dialMs to 150 ms. That is below the 0.6 s the fake
        // pppd sleeps for "slow", so the dial times out.
        setup.dialMs = 10000;
        setup.hangUpMs = 2000;
        setup.netlink = false; // the fake links are folders: the run folder is watched

        // This peer mixes a comment line, a quoted user with a trailing comment, a device and a
        // speed. Reading credentials must still pick out only the quoted user.
        peer("provider", "# the default\nuser \"alice@isp\"  # quoted\n/dev/modem\n115200\n");
        // The inline password option is expected as this peer's password in the "password option"
        // credentials row. No secrets file is consulted for it.
        peer("dsl", "plugin rp-pppoe.so\nuser bob\npassword inline-secret\n");
        peer("slow", "user carol\n");
        peer("failing", "user dave\n");
        // This peer and the next three are an option-like name, a hidden file and two
        // package-manager leftovers. None may be listed, dialled or looked up.
        peer("-evil", "user x\n");
        peer(".hidden", "user x\n");
        peer("provider~", "user x\n");
        peer("provider.dpkg-old", "user x\n");
        // The first line has a quoted client to match the provider peer's quoted user. The second
        // gives its secret as @file, which credentials expect to come back as "********".
        writeFile(path(QStringLiteral("pap-secrets")),
                  "# client server secret\n\"alice@isp\" * \"alice secret\"\ncarol * "
                  "@/etc/ppp/carol-secret\n");
        // Only the failing peer's user is in chap-secrets. Its lookup must therefore go on to the
        // second of setup.secretsFiles.
        writeFile(path(QStringLiteral("chap-secrets")), "dave * dave-chap\n");

        // pppd brings ppp0 up for every peer but "failing" (login refused) and
        // takes a while for "slow"; poff takes every ppp link down.
        const QString net = setup.netFolder;
        const QString log = path(QStringLiteral("calls.log"));
        // $2 is the peer name, because pppd is called as "call NAME updetach". The script exits 19
        // for "failing" and sleeps 0.6 s for "slow". Otherwise it makes net/ppp0 with the flags
        // the linkState rows treat as up, and writes its own pid to run/ppp0.pid. The script then
        // ends, so that pid names a finished process.
        script("bin/pppd", QStringLiteral("echo \"pppd $*\" >> '%1'\n"
                                          "[ \"$2\" = failing ] && exit 19\n"
                                          "[ \"$2\" = slow ] && sleep 0.6\n"
                                          "mkdir -p '%2/ppp0' && echo 0x1091 > '%2/ppp0/flags'\n"
                                          "echo $$ > '%3/ppp0.pid'\n")
                               .arg(log, net, setup.runFolder));
        // Removing every ppp interface folder and pid file is what lets the service see the line
        // as down after "poff -a".
        script("bin/poff", QStringLiteral("echo \"poff $*\" >> '%1'\nrm -rf '%2'/ppp* '%3'/ppp*\n")
                               .arg(log, net, setup.runFolder));
    }
    void peer(const char* name, const QByteArray& content)
    {
        // A failing QVERIFY records the failure but returns only from this helper, so the calling
        // test goes on.
        QVERIFY(writeFile(path(QStringLiteral("peers/") + QString::fromLatin1(name)), content));
    }
    void script(const char* name, const QString& body)
    {
        const QString file = path(QString::fromLatin1(name));
        // The "#!/bin/sh" line and owner-execute permission let the path be run directly as a
        // program, as setup.pppd and setup.hangUp are.
        QVERIFY(writeFile(file, "#!/bin/sh\n" + body.toUtf8()));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A fake interface is a folder under net holding a flags file, read the way the service reads
    // the system's interface folders.
    void netInterface(const char* name, const QByteArray& flags)
    {
        const QString folder = path(QStringLiteral("net/") + QString::fromLatin1(name));
        QDir().mkpath(folder);
        QVERIFY(writeFile(folder + QStringLiteral("/flags"), flags));
    }
};

// One routing netlink message about a link.
QByteArray linkMessage(quint16 type, uint flags, const QByteArray& name, bool terminated = true)
{
    // Builds nlmsghdr, then ifinfomsg padded to NLMSG_ALIGN, then one IFLA_IFNAME attribute padded
    // to RTA_SPACE. For "ppp0" with its zero, RTA_LENGTH(5) is 4 + 5 = 9 and RTA_SPACE is 12. With
    // terminated false the zero is left out of rta_len, testing names without their terminator.
    QByteArray attribute(RTA_SPACE(name.size() + (terminated ? 1 : 0)), '\0');
    rtattr header{};
    header.rta_len = quint16(RTA_LENGTH(name.size() + (terminated ? 1 : 0)));
    header.rta_type = IFLA_IFNAME;
    std::memcpy(attribute.data(), &header, sizeof header);
    // The name goes right after the 4-byte attribute header. The zero-filled buffer supplies the
    // terminator and the padding.
    std::memcpy(attribute.data() + RTA_LENGTH(0), name.constData(), size_t(name.size()));
    QByteArray info(NLMSG_ALIGN(sizeof(ifinfomsg)), '\0');
    ifinfomsg link{};
    link.ifi_family = AF_UNSPEC;
    // Fixed index 7, which is why every expected LinkEvent in linkMessages_data ends with 7.
    link.ifi_index = 7;
    link.ifi_flags = flags;
    std::memcpy(info.data(), &link, sizeof link);
    QByteArray message(NLMSG_HDRLEN, '\0');
    nlmsghdr top{};
    // Length covers all three parts: for "ppp0", 16 header + 16 ifinfomsg + 12 attribute = 44
    // bytes.
    top.nlmsg_len = quint32(NLMSG_HDRLEN + info.size() + attribute.size());
    top.nlmsg_type = type;
    std::memcpy(message.data(), &top, sizeof top);
    return message + info + attribute;
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the slot of the
// same name without it.
class TestPppdDialup : public QObject
{
    Q_OBJECT
  private slots:
    void tokens_data();
    void tokens();
    void secrets_data();
    void secrets();
    void safeNames_data();
    void safeNames();
    void linkMessages_data();
    void linkMessages();
    void entriesAreThePeerFiles();
    void exitReasons_data();
    void exitReasons();
    void credentials_data();
    void credentials();
    void unreadableSecretsGiveThePlaceholder();
    void dialAndHangUp();
    void dialFails_data();
    void dialFails();
    void dialGivesUpAfterItsTimeOut();
    void hangUpByPidFilesStopsOnlyPppd();
    void calledPeer_data();
    void calledPeer();
    void hangUpOfOneLineLeavesTheOthers();
    void linkState_data();
    void linkState();
    void linkDroppedOrOpenedOutside();
    void countersOfThePppInterface();
    void kernelTellsOfLinks();
    void noEditor();
};

// Rows pin how pppdPeerUser tokenizes a peer file. Quotes keep blanks, a backslash escapes, '#'
// starts a comment only at the start of a word, the last user option wins, and an unclosed quote
// ends with its line.
void TestPppdDialup::tokens_data()
{
    QTest::addColumn<QByteArray>("peer");
    QTest::addColumn<QString>("user");
    QTest::newRow("plain") << QByteArray("user bob\n") << "bob";
    QTest::newRow("quoted, blanks kept") << QByteArray("user \"my name@isp\"\n") << "my name@isp";
    QTest::newRow("single quotes") << QByteArray("user 'a b'\n") << "a b";
    QTest::newRow("escaped quote") << QByteArray("user a\\\"b\n") << "a\"b";
    QTest::newRow("comment line") << QByteArray("# user x\n") << "";
    QTest::newRow("trailing comment") << QByteArray("user x # not y\n") << "x";
    QTest::newRow("# inside a word") << QByteArray("user a#b\n") << "a#b";
    QTest::newRow("last one wins") << QByteArray("user a\nuser b\n") << "b";
    QTest::newRow("no value") << QByteArray("user\n") << "";
    QTest::newRow("CR LF ends") << QByteArray("noauth\r\nuser bob\r\n") << "bob";
    QTest::newRow("unclosed quote ends with the line")
        << QByteArray("user \"open\nuser next\n") << "next";
    QTest::newRow("several options on a line") << QByteArray("noauth user bob persist\n") << "bob";
    // The explicit length 10 keeps the leading zero byte, which the plain const char* constructor
    // would stop at. The expected QString is built from the same byte through QString's UTF-8
    // conversion.
    QTest::newRow("binary, undecodable byte") << QByteArray("\0\xFF user \xFE\n", 10) << "\xFE";
}

void TestPppdDialup::tokens()
{
    QFETCH(QByteArray, peer);
    QFETCH(QString, user);
    QCOMPARE(pppdPeerUser(peer), user);
}

// Fields are client, server, secret and optional IP. A line with fewer than three fields is
// skipped, and an empty remote takes the user's first line.
void TestPppdDialup::secrets_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("secret");
    const QByteArray file = "# client server secret IP\n"
                            "bob isp1 one\n"
                            "bob * \"any server\" 10.0.0.1\n"
                            "\"alice@isp\" * 'quoted secret'\n"
                            "carol * @/etc/ppp/carol\n"
                            "short\n";
    QTest::newRow("first line of the user") << file << "bob"
                                            << "" << true << "one";
    QTest::newRow("remote name matches") << file << "bob"
                                         << "isp1" << true << "one";
    // "isp2" matches no server by name, so the "*" line is used.
    QTest::newRow("wildcard server") << file << "bob"
                                     << "isp2" << true << "any server";
    QTest::newRow("quoted") << file << "alice@isp"
                            << "" << true << "quoted secret";
    // A secret given as @file is not read; the eight-asterisk placeholder is returned instead.
    QTest::newRow("secret kept in a file") << file << "carol"
                                           << "" << true << "********";
    QTest::newRow("no such client") << file << "eve"
                                    << "" << false << "";
    QTest::newRow("too short a line") << file << "short"
                                      << "" << false << "";
}

void TestPppdDialup::secrets()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, user);
    QFETCH(QString, remote);
    QFETCH(bool, found);
    QFETCH(QString, secret);
    QString got;
    // When nothing matches, the output stays empty.
    QCOMPARE(pppdSecret(file, user, remote, &got), found);
    QCOMPARE(got, secret);
}

// A safe name must be non-empty, must not start with '-' and must not hold a path or be "..".
// Blanks and non-ASCII letters are allowed.
void TestPppdDialup::safeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "provider" << true;
    QTest::newRow("blanks and accents") << "Mon fournisseur é" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("option") << "-detach" << false;
    QTest::newRow("path") << "../../etc/passwd" << false;
    QTest::newRow("dot dot") << ".." << false;
}

void TestPppdDialup::safeNames()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(isSafePeerName(name), safe);
}

void TestPppdDialup::linkMessages_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QList<LinkEvent>>("events");
    const QByteArray up = linkMessage(RTM_NEWLINK, IFF_UP | IFF_RUNNING, "ppp0");
    const QByteArray down = linkMessage(RTM_NEWLINK, 0, "ppp0");
    const QByteArray gone = linkMessage(RTM_DELLINK, IFF_UP, "ppp1");
    QByteArray address = linkMessage(RTM_NEWLINK, IFF_UP, "eth0");
    // This copy becomes an address message. The parser must skip it, yet still step past it to
    // reach the messages after it in "several in one datagram".
    reinterpret_cast<nlmsghdr*>(address.data())->nlmsg_type = RTM_NEWADDR;
    // The rows show the order: the second value is set by IFF_UP alone, the third only for
    // RTM_DELLINK, and the last is the index.
    QTest::newRow("up") << up << QList<LinkEvent>{{"ppp0", true, false, 7}};
    QTest::newRow("down") << down << QList<LinkEvent>{{"ppp0", false, false, 7}};
    QTest::newRow("removed") << gone << QList<LinkEvent>{{"ppp1", true, true, 7}};
    QTest::newRow("several in one datagram")
        << up + address + gone
        << QList<LinkEvent>{{"ppp0", true, false, 7}, {"ppp1", true, true, 7}};
    QTest::newRow("name without its zero") << linkMessage(RTM_NEWLINK, IFF_UP, "ppp2", false)
                                           << QList<LinkEvent>{{"ppp2", true, false, 7}};
    QTest::newRow("other message") << address << QList<LinkEvent>{};
    // Three bytes short: the whole message is dropped, not half-read.
    QTest::newRow("cut short") << up.left(up.size() - 3) << QList<LinkEvent>{};
    QTest::newRow("header only") << up.left(NLMSG_HDRLEN) << QList<LinkEvent>{};
    QByteArray longer = up;
    // A length past the datagram's end stops parsing. Even the valid message appended after it is
    // not reported.
    reinterpret_cast<nlmsghdr*>(longer.data())->nlmsg_len = 4096;
    QTest::newRow("length past the end") << longer + gone << QList<LinkEvent>{};
    QByteArray zero = up;
    // A zero length must end parsing rather than loop on the same header.
    reinterpret_cast<nlmsghdr*>(zero.data())->nlmsg_len = 0;
    QTest::newRow("zero length") << zero << QList<LinkEvent>{};
    QByteArray attribute = up;
    // The attribute header sits right after the padded ifinfomsg. A length of 200 reaches past the
    // message, so no event is made.
    reinterpret_cast<rtattr*>(attribute.data() + NLMSG_HDRLEN + NLMSG_ALIGN(sizeof(ifinfomsg)))
        ->rta_len = 200;
    QTest::newRow("attribute past the message") << attribute << QList<LinkEvent>{};
    QTest::newRow("empty") << QByteArray() << QList<LinkEvent>{};
}

void TestPppdDialup::linkMessages()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QList<LinkEvent>, events);
    QCOMPARE(parseLinkMessages(datagram), events);
}

void TestPppdDialup::exitReasons_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    // Exit code 19 is the one the fake pppd gives for the failing peer. dialFails expects the same
    // text as its failure reason.
    QTest::newRow("login refused")
        << 19
        << "pppd s'est terminé avec le code 19 : l'authentification auprès du fournisseur a "
           "échoué (nom d'utilisateur ou mot de passe)";
    QTest::newRow("modem hung up")
        << 16 << "pppd s'est terminé avec le code 16 : le modem a raccroché";
    QTest::newRow("unknown") << 42 << "pppd s'est terminé avec le code 42 : code inconnu";
    // A status of -1 gets the text for a pppd that could not start, was stopped or did not answer
    // in time.
    QTest::newRow("killed or too long")
        << -1 << "pppd n'a pas pu être lancé, a été arrêté ou n'a pas répondu à temps";
}

void TestPppdDialup::exitReasons()
{
    QFETCH(int, status);
    QFETCH(QString, reason);
    QCOMPARE(pppdExitReason(status), reason);
}

void TestPppdDialup::entriesAreThePeerFiles()
{
    Tree tree;
    PppdDialup dialup(tree.setup);
    QCOMPARE(dialup.backendName(), QStringLiteral("pppd"));
    // Entries come sorted. The subfolder, the dot file, the option-like name and both leftover
    // copies are left out.
    QCOMPARE(dialup.entries(), (QStringList{"dsl", "failing", "provider", "slow"}));
    QVERIFY(dialup.isConfigured());

    PppdSetup empty = tree.setup;
    // The run folder is empty here, so with no peer files the service counts as not configured.
    empty.peersFolder = tree.path(QStringLiteral("run"));
    QVERIFY(!PppdDialup(empty).isConfigured());
    // A peers folder that does not exist gives no entries.
    empty.peersFolder = tree.path(QStringLiteral("missing"));
    QVERIFY(PppdDialup(empty).entries().isEmpty());

    // A peer added or removed while the program runs is told.
    QSignalSpy changed(&dialup, &DialupService::entriesChanged);
    // The peers folder is watched. A file added or removed should raise entriesChanged within two
    // seconds.
    tree.peer("nouveau", "user eve\n");
    QVERIFY(changed.wait(2000));
    QVERIFY(dialup.entries().contains(QStringLiteral("nouveau")));
    changed.clear();
    QVERIFY(QFile::remove(tree.path(QStringLiteral("peers/nouveau"))));
    QVERIFY(changed.wait(2000));
    QVERIFY(!dialup.entries().contains(QStringLiteral("nouveau")));
}

void TestPppdDialup::credentials_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("pap-secrets") << "provider" << true << "alice@isp"
                                 << "alice secret";
    QTest::newRow("password option") << "dsl" << true << "bob"
                                     << "inline-secret";
    QTest::newRow("chap-secrets") << "failing" << true << "dave"
                                  << "dave-chap";
    QTest::newRow("secret in another file") << "slow" << true << "carol"
                                            << "********";
    // In the rows where found is false, "keep" expects both outputs to be left as they were given.
    QTest::newRow("unsafe name") << "-evil" << false << "keep"
                                 << "keep";
    QTest::newRow("leftover copy") << "provider~" << false << "keep"
                                   << "keep";
    QTest::newRow("unknown") << "nowhere" << false << "keep"
                             << "keep";
}

void TestPppdDialup::credentials()
{
    QFETCH(QString, entry);
    QFETCH(bool, found);
    QFETCH(QString, user);
    QFETCH(QString, password);
    Tree tree;
    PppdDialup dialup(tree.setup);
    QString gotUser = QStringLiteral("keep");
    QString gotPassword = QStringLiteral("keep");
    // Returns whether the entry was found, and fills the user and password outputs.
    QCOMPARE(dialup.entryDialParams(entry, &gotUser, &gotPassword), found);
    QCOMPARE(gotUser, user);
    QCOMPARE(gotPassword, password);
}

void TestPppdDialup::unreadableSecretsGiveThePlaceholder()
{
    Tree tree;
    // A folder where the file should be cannot be read, even by root.
    QFile::remove(tree.path(QStringLiteral("pap-secrets")));
    // The user still comes from the peer file, and the unreadable secret gives the placeholder
    // rather than failing the lookup.
    QDir().mkpath(tree.path(QStringLiteral("pap-secrets")));
    PppdDialup dialup(tree.setup);
    QString user, password;
    QVERIFY(dialup.entryDialParams(QStringLiteral("provider"), &user, &password));
    QCOMPARE(user, QStringLiteral("alice@isp"));
    QCOMPARE(password, QStringLiteral("********"));
    // A readable file that has the secret still gives it.
    QVERIFY(dialup.entryDialParams(QStringLiteral("failing"), &user, &password));
    QCOMPARE(password, QStringLiteral("dave-chap"));
}

void TestPppdDialup::dialAndHangUp()
{
    Tree tree;
    PppdDialup dialup(tree.setup);
    QSignalSpy up(&dialup, &DialupService::lineUp);
    QSignalSpy down(&dialup, &DialupService::lineDown);
    QVERIFY(!dialup.isConnected());
    QVERIFY(dialAndWait(dialup, QStringLiteral("provider")));
    // Dialling runs pppd as "call NAME updetach" and nothing else.
    QCOMPARE(tree.log(), QByteArray("pppd call provider updetach\n"));
    QVERIFY(dialup.isConnected());
    QCOMPARE(dialup.connectedEntry(), QStringLiteral("provider"));
    QCOMPARE(up.size(), 1);
    QCOMPARE(up.first().at(0).toString(), QStringLiteral("provider"));
    // Hang-up runs the command in setup.hangUp, here "poff -a". lineDown carries the same entry
    // name that lineUp did.
    QVERIFY(hangUpAndWait(dialup));
    QCOMPARE(tree.log(), QByteArray("pppd call provider updetach\npoff -a\n"));
    QVERIFY(!dialup.isConnected());
    QCOMPARE(down.size(), 1);
    QCOMPARE(down.first().at(0).toString(), QStringLiteral("provider"));

    // Its line alone, its pppd not found (this fake one does not stay): no
    // other line being up, every pppd is stopped, as poff -a does.
    QVERIFY(dialAndWait(dialup, QStringLiteral("provider")));
    // Made after the second dial, so it counts only this hang-up.
    QSignalSpy finished(&dialup, &DialupService::hangUpFinished);
    // startHangUpLine reports through hangUpFinished, which QTRY_COMPARE waits for; the true
    // argument means the line was taken down.
    dialup.startHangUpLine(QStringLiteral("provider"));
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(0).toBool(), true);
    QVERIFY(tree.log().endsWith("pppd call provider updetach\npoff -a\n"));
    QVERIFY(!dialup.isConnected());
}

void TestPppdDialup::dialFails_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("log");
    // Rows with an empty log expect the name to be refused before pppd is run. "../peers/provider"
    // is refused even though it leads to a real peer file.
    QTest::newRow("pppd fails") << "failing" << QByteArray("pppd call failing updetach\n");
    QTest::newRow("option as name") << "-evil" << QByteArray();
    QTest::newRow("path as name") << "../peers/provider" << QByteArray();
    QTest::newRow("not a peer") << "nowhere" << QByteArray();
}

void TestPppdDialup::dialFails()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, log);
    Tree tree;
    PppdDialup dialup(tree.setup);
    QSignalSpy up(&dialup, &DialupService::lineUp);
    QVERIFY(!dialAndWait(dialup, entry));
    QCOMPARE(tree.log(), log);
    QVERIFY(!dialup.isConnected());
    QVERIFY(up.isEmpty());
    // The reason is told: pppd's exit status, or why pppd was not run.
    QVERIFY(!dialup.dialFailure().isEmpty());
    // When pppd did run, the reported failure is the exit-19 reason text.
    if (!log.isEmpty())
        QCOMPARE(dialup.dialFailure(), pppdExitReason(19));

    // A pppd that cannot be started fails too.
    PppdSetup missing = tree.setup;
    // A pppd path with no program behind it: starting fails, and so does the dial.
    missing.pppd = tree.path(QStringLiteral("bin/none"));
    PppdDialup cannotStart(missing);
    QVERIFY(!dialAndWait(cannotStart, QStringLiteral("provider")));
    // And the next dial works.
    QVERIFY(dialAndWait(dialup, QStringLiteral("provider")));
}

void TestPppdDialup::dialGivesUpAfterItsTimeOut()
{
    Tree tree;
    // 150 ms is less than the 0.6 s the fake pppd sleeps for "slow".
    tree.setup.dialMs = 150;
    PppdDialup dialup(tree.setup);
    QVERIFY(!dialAndWait(dialup, QStringLiteral("slow")));
    // The stopped pppd never brings the link up.
    QTest::qWait(800);
    QVERIFY(!dialup.isConnected());
    QVERIFY(!QFile::exists(tree.path(QStringLiteral("net/ppp0"))));
}

void TestPppdDialup::hangUpByPidFilesStopsOnlyPppd()
{
    Tree tree;
    // No program exists at this path, so hang-up must fall back on the pid files in the run
    // folder. hangUpMs is lowered so the test does not wait two seconds.
    tree.setup.hangUp = {tree.path(QStringLiteral("bin/no-poff")), QStringLiteral("-a")};
    tree.setup.hangUpMs = 200;
    // A running program named "pppd", and another one.
    const QString fakePppd = tree.path(QStringLiteral("bin/fake/pppd"));
    QDir().mkpath(tree.path(QStringLiteral("bin/fake")));
    // A copy of sleep named pppd gives a running process whose program name is pppd, unlike the
    // plain sleep started next to it.
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), fakePppd));
    QFile::setPermissions(fakePppd, QFile::ReadOwner | QFile::ExeOwner);
    QProcess pppd, other;
    pppd.start(fakePppd, {QStringLiteral("30")});
    other.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
    QVERIFY(pppd.waitForStarted() && other.waitForStarted());
    // Both processes are killed on every way out of the test, so none outlives it.
    const auto cleanup = qScopeGuard([&] {
        other.kill();
        pppd.kill();
        other.waitForFinished();
        pppd.waitForFinished();
    });
    // ppp0.pid names the pppd-named process; ppp-other.pid names a process not called pppd;
    // ppp-junk.pid holds no number. Only the first may be stopped.
    writeFile(tree.path(QStringLiteral("run/ppp0.pid")),
              QByteArray::number(pppd.processId()) + "\nppp0\n");
    writeFile(tree.path(QStringLiteral("run/ppp-other.pid")),
              QByteArray::number(other.processId()));
    writeFile(tree.path(QStringLiteral("run/ppp-junk.pid")), "not a pid");

    PppdDialup dialup(tree.setup);
    QVERIFY(hangUpAndWait(dialup));
    QVERIFY(pppd.waitForFinished(5000));
    // CrashExit is how QProcess reports a process ended by a signal rather than a normal exit.
    QCOMPARE(pppd.exitStatus(), QProcess::CrashExit); // ended by its signal
    QCOMPARE(other.state(), QProcess::Running);
}

void TestPppdDialup::calledPeer_data()
{
    QTest::addColumn<QByteArray>("commandLine");
    QTest::addColumn<QString>("peer");
    // Arguments are each ended by a zero byte, the layout Linux gives in /proc/PID/cmdline.
    const auto line = [](std::initializer_list<const char*> arguments) {
        QByteArray joined;
        for (const char* argument : arguments)
            joined += QByteArray(argument) + '\0';
        return joined;
    };
    QTest::newRow("pon") << line({"/usr/sbin/pppd", "call", "provider"}) << "provider";
    QTest::newRow("updetach") << line({"pppd", "call", "dsl", "updetach"}) << "dsl";
    // With several "call" options the last one names the peer.
    QTest::newRow("last call wins") << line({"pppd", "call", "a", "call", "b"}) << "b";
    QTest::newRow("blank kept") << line({"pppd", "call", "my isp"}) << "my isp";
    QTest::newRow("no call") << line({"pppd", "file", "/etc/ppp/peers/dsl"}) << "";
    QTest::newRow("call without a name") << line({"pppd", "call"}) << "";
    // The first argument is the program, so "call" there is not taken as the option.
    QTest::newRow("program named call") << line({"call", "x"}) << "";
    QTest::newRow("empty") << QByteArray() << "";
}

void TestPppdDialup::calledPeer()
{
    QFETCH(QByteArray, commandLine);
    QFETCH(QString, peer);
    QCOMPARE(pppdCalledPeer(commandLine), peer);
    // Matching is exact: adding a character before or after the peer name must not match.
    if (!peer.isEmpty()) {
        QVERIFY(pppdCallsPeer(commandLine, peer));
        QVERIFY(!pppdCallsPeer(commandLine, peer + QLatin1Char('x')));
        QVERIFY(!pppdCallsPeer(commandLine, QLatin1Char('x') + peer));
    }
    // An empty peer name never matches, not even the empty command line.
    QVERIFY(!pppdCallsPeer(commandLine, QString()));
}

// The counted line is hung up alone, as "poff NAME" does: a line another
// program opened on another peer stays up, and poff -a is not run.
void TestPppdDialup::hangUpOfOneLineLeavesTheOthers()
{
    Tree tree;
    // Peers of this test's own names: another test's pppd is never taken for theirs.
    const QString suffix = QFileInfo(tree.dir.path()).fileName();
    const QString counted = QStringLiteral("counted-") + suffix;
    const QString other = QStringLiteral("other-") + suffix;
    tree.peer(counted.toUtf8().constData(), "user alice\n");
    tree.peer(other.toUtf8().constData(), "user bob\n");
    // A pppd that holds its link until it is told to stop (or its interface is
    // gone), as it does once detached.
    QDir().mkpath(tree.path(QStringLiteral("bin/held")));
    // Without "hold", the script logs the call, takes the first free pppN, and starts itself in
    // the background as "hold N" followed by the original arguments. It returns once that copy has
    // written its pid file, as updetach does. The copy keeps "call NAME" in its command line,
    // makes the interface, and loops until its folder is gone. Its TERM trap removes the folder
    // and pid file. Sleeping in the background and using wait lets the trap run at once.
    tree.script("bin/held/pppd",
                QStringLiteral("if [ \"$1\" = hold ]; then\n"
                               "  n=$2\n"
                               "  trap 'rm -rf \"%1/ppp'$n'\" \"%2/ppp'$n'.pid\"; exit 0' TERM\n"
                               "  mkdir -p \"%1/ppp$n\" && echo 0x1091 > \"%1/ppp$n/flags\"\n"
                               "  echo $$ > \"%2/ppp$n.pid\"\n"
                               "  while [ -d \"%1/ppp$n\" ]; do sleep 0.1 & wait $!; done\n"
                               "  exit 0\n"
                               "fi\n"
                               "echo \"pppd $*\" >> '%3'\n"
                               "n=0\n"
                               "while [ -e \"%1/ppp$n\" ]; do n=$((n+1)); done\n"
                               "\"$0\" hold $n \"$@\" &\n"
                               "while [ ! -e \"%2/ppp$n.pid\" ]; do sleep 0.05; done\n")
                    .arg(tree.setup.netFolder, tree.setup.runFolder,
                         tree.path(QStringLiteral("calls.log"))));
    tree.setup.pppd = tree.path(QStringLiteral("bin/held/pppd"));
    const QString ours = tree.path(QStringLiteral("net/ppp0"));
    const QString theirs = tree.path(QStringLiteral("net/ppp1"));
    // Whatever the outcome, the held links end with the test.
    const auto cleanup =
        qScopeGuard([&] { QDir(tree.path(QStringLiteral("net"))).removeRecursively(); });

    PppdDialup dialup(tree.setup);
    QSignalSpy up(&dialup, &DialupService::lineUp);
    QSignalSpy down(&dialup, &DialupService::lineDown);
    QSignalSpy finished(&dialup, &DialupService::hangUpFinished);
    QVERIFY(dialAndWait(dialup, counted));
    QVERIFY(QFile::exists(ours));
    // Another program brings the other peer's line up ("pon").
    QCOMPARE(QProcess::execute(tree.setup.pppd,
                               {QStringLiteral("call"), other, QStringLiteral("updetach")}),
             0);
    QVERIFY(QFile::exists(theirs));
    // The service hears of the outside link, and the second lineUp names its peer from the held
    // pppd's command line.
    QTRY_COMPARE(up.size(), 2);
    // Known by its pppd's command line: the counter can follow it.
    QCOMPARE(up.at(1).at(0).toString(), other);

    // Only the counted line is taken down: ppp0 goes, ppp1 stays, and the other peer becomes the
    // connected entry. poff is never called.
    dialup.startHangUpLine(counted);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(down.size(), 1);
    QCOMPARE(down.first().at(0).toString(), counted);
    QVERIFY(!QFile::exists(ours));
    QVERIFY(QFile::exists(theirs));
    QVERIFY(dialup.isConnected());
    QCOMPARE(dialup.connectedEntry(), other);
    QVERIFY(!tree.log().contains("poff"));

    // A name that is not one of the peers stops nothing.
    finished.clear();
    for (const QString& name : {QStringLiteral("../peers/") + other, QStringLiteral("-") + other}) {
        dialup.startHangUpLine(name);
        // A refused name reports hangUpFinished right away, with no waiting.
        QCOMPARE(finished.size(), 1);
        finished.clear();
    }
    QVERIFY(QFile::exists(theirs));
    QVERIFY(dialup.isConnected());
}

void TestPppdDialup::linkState_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("flags");
    QTest::addColumn<bool>("connected");
    // Only a ppp interface with the up flags counts. Both rows differ from 0x1091 in a way the
    // service reads as not connected: ppp1's flags and eth0's name.
    QTest::newRow("ppp up") << QByteArray("ppp0") << QByteArray("0x1091\n") << true;
    QTest::newRow("ppp down") << QByteArray("ppp1") << QByteArray("0x1090\n") << false;
    QTest::newRow("LAN up") << QByteArray("eth0") << QByteArray("0x1003\n") << false;
    QTest::newRow("unreadable flags") << QByteArray("ppp0") << QByteArray("up") << false;
}

void TestPppdDialup::linkState()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, flags);
    QFETCH(bool, connected);
    Tree tree;
    // The loopback interface is always present with its own flags, so only the row's interface
    // decides the result.
    tree.netInterface("lo", "0x9\n");
    tree.netInterface(name.constData(), flags);
    // A new service reads the interfaces at construction, with no signal needed.
    QCOMPARE(PppdDialup(tree.setup).isConnected(), connected);
}

void TestPppdDialup::linkDroppedOrOpenedOutside()
{
    Tree tree;
    PppdDialup dialup(tree.setup);
    QSignalSpy up(&dialup, &DialupService::lineUp);
    QSignalSpy down(&dialup, &DialupService::lineDown);
    QVERIFY(dialAndWait(dialup, QStringLiteral("dsl")));
    // The link drops: pppd ends and removes its pid file.
    QDir(tree.path(QStringLiteral("net/ppp0"))).removeRecursively();
    QVERIFY(QFile::remove(tree.path(QStringLiteral("run/ppp0.pid"))));
    QVERIFY(down.wait(2000));
    QCOMPARE(down.first().at(0).toString(), QStringLiteral("dsl"));
    QVERIFY(!dialup.isConnected());

    // Another program brings a link up: no entry is known for it.
    up.clear();
    tree.netInterface("ppp1", "0x1091\n");
    // The pid file is written after the interface folder, so the link is already up when the run
    // folder changes. lineUp carries an empty name because no known entry is tied to it.
    QVERIFY(writeFile(tree.path(QStringLiteral("run/ppp1.pid")), "4242\nppp1\n"));
    QVERIFY(up.wait(2000));
    QCOMPARE(up.first().at(0).toString(), QString());
    QVERIFY(dialup.isConnected());

    // A service made while it is up finds it.
    PppdDialup later(tree.setup);
    QVERIFY(later.isConnected());
}

// The counters of the line's interface, read when asked; a line that went down
// keeps those its interface still had, none when the interface was gone.
void TestPppdDialup::countersOfThePppInterface()
{
    Tree tree;
    PppdDialup dialup(tree.setup);
    // countersRead carries the entry, bytes received and bytes sent. -1 for both means nothing
    // could be read.
    QSignalSpy counters(&dialup, &DialupService::countersRead);
    QSignalSpy down(&dialup, &DialupService::lineDown);
    const auto statistics = [&](const QByteArray& received, const QByteArray& sent) {
        const QString folder = tree.path(QStringLiteral("net/ppp0/statistics/"));
        QDir().mkpath(folder);
        QVERIFY(writeFile(folder + QStringLiteral("rx_bytes"), received));
        QVERIFY(writeFile(folder + QStringLiteral("tx_bytes"), sent));
    };
    const auto last = [&] {
        return QList<qint64>{counters.last().at(1).toLongLong(),
                             counters.last().at(2).toLongLong()};
    };
    // Before any dial there is no interface to read, and the answer comes back at once as -1, -1.
    dialup.requestCounters(QStringLiteral("provider"));
    QCOMPARE(counters.size(), 1);
    QCOMPARE(last(), (QList<qint64>{-1, -1}));

    QVERIFY(dialAndWait(dialup, QStringLiteral("provider")));
    statistics("1000\n", "200\n");
    dialup.requestCounters(QStringLiteral("provider"));
    QCOMPARE(counters.size(), 2);
    QCOMPARE(counters.last().at(0).toString(), QStringLiteral("provider"));
    QCOMPARE(last(), (QList<qint64>{1000, 200}));
    // One unreadable file makes both counters -1, not only the received one.
    statistics("garbage\n", "200\n");
    dialup.requestCounters(QStringLiteral("provider"));
    QCOMPARE(last(), (QList<qint64>{-1, -1}));

    // The link goes down; its interface is still there for a moment.
    statistics("6000000000\n", "900\n");
    // The link goes down while its folder is still there. The counters read then are kept, and are
    // returned after the folder is removed.
    QVERIFY(writeFile(tree.path(QStringLiteral("net/ppp0/flags")), "0x1090\n"));
    QVERIFY(QFile::remove(tree.path(QStringLiteral("run/ppp0.pid"))));
    QVERIFY(down.wait(2000));
    QDir(tree.path(QStringLiteral("net/ppp0"))).removeRecursively();
    dialup.requestCounters(QStringLiteral("provider"));
    QCOMPARE(last(), (QList<qint64>{6000000000, 900}));

    // Gone at once: nothing to read.
    QVERIFY(dialAndWait(dialup, QStringLiteral("provider")));
    // The folder goes before the pid file, so when lineDown comes there is nothing left to keep.
    QDir(tree.path(QStringLiteral("net/ppp0"))).removeRecursively();
    QVERIFY(QFile::remove(tree.path(QStringLiteral("run/ppp0.pid"))));
    QVERIFY(down.wait(2000));
    dialup.requestCounters(QStringLiteral("provider"));
    QCOMPARE(last(), (QList<qint64>{-1, -1}));
}

void TestPppdDialup::kernelTellsOfLinks()
{
    // Links made in a network namespace of the test's own (ctest runs it so).
    if (qEnvironmentVariableIsEmpty("CHRONELLE_PRIVATE_NETNS"))
        QSKIP("needs a network namespace of its own: ctest runs it with unshare -n");
    Tree tree;
    tree.setup.netlink = true;
    PppdDialup dialup(tree.setup);
    // netlink is on, so the service should have opened its routing socket.
    QVERIFY(dialup.hearsTheKernel());
    QSignalSpy up(&dialup, &DialupService::lineUp);
    QSignalSpy down(&dialup, &DialupService::lineDown);
    const auto ip = [](const QString& arguments) {
        QProcess process;
        process.start(QStringLiteral("ip"), arguments.split(QLatin1Char(' ')));
        return process.waitForFinished(10000) && process.exitCode() == 0;
    };
    // A veth pair whose one end has a ppp-style name and whose other end does not. It needs the ip
    // tool and rights inside the namespace.
    QVERIFY(ip(QStringLiteral("link add ppp7 type veth peer name other7")));
    QVERIFY(ip(QStringLiteral("link set other7 up"))); // not a ppp link: nothing told
    // Gives the service time to react wrongly to other7 before the check that no lineUp came.
    QTest::qWait(200);
    QVERIFY(up.isEmpty());
    QVERIFY(ip(QStringLiteral("link set ppp7 up")));
    QVERIFY(up.wait(1000));
    QVERIFY(dialup.isConnected());
    QVERIFY(ip(QStringLiteral("link set ppp7 down")));
    QVERIFY(down.wait(1000));
    QVERIFY(!dialup.isConnected());
    QVERIFY(ip(QStringLiteral("link set ppp7 up")));
    QVERIFY(up.wait(1000));
    QVERIFY(ip(QStringLiteral("link del ppp7")));
    QVERIFY(down.wait(1000));
    QVERIFY(!dialup.isConnected());
    // Two ups and two downs: the link came up twice, went down once by "set down" and once by
    // "del".
    QCOMPARE(up.size(), 2);
    QCOMPARE(down.size(), 2);
    // The interface is gone (and the test's interfaces folder never had it):
    // its final counters came with the kernel's message of its removal.
    QSignalSpy counters(&dialup, &DialupService::countersRead);
    // Asked for the entry the last lineDown named.
    dialup.requestCounters(down.last().at(0).toString());
    QTRY_COMPARE(counters.size(), 1);
    QVERIFY(counters.first().at(1).toLongLong() >= 0);
    QVERIFY(counters.first().at(2).toLongLong() >= 0);
}

void TestPppdDialup::noEditor()
{
    Tree tree;
    // FakeShell records what it would start or open. Both lists stay empty, since this backend has
    // no editor.
    FakeShell shell;
    PppdDialup dialup(tree.setup);
    QVERIFY(!dialup.hasEditor(shell));
    QVERIFY(!dialup.openEditor(shell));
    QVERIFY(shell.started.isEmpty() && shell.opened.isEmpty());
}

// Runs the tests under a QCoreApplication, giving them the event loop that timers, processes and
// file watching need.
QTEST_GUILESS_MAIN(TestPppdDialup)
#include "test_pppddialup.moc"
