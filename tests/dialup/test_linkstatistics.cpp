// The kernel's link messages and the running counters of a line.

#include "dialup/linkstatistics.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <limits>

#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>

using namespace chronelle;

// Lets QList<LinkEvent> be a QTest column; the QCOMPARE in finalCounters also needs LinkEvent's
// equality operator.
Q_DECLARE_METATYPE(chronelle::LinkEvent)

namespace
{

// Builds one route attribute. rta_len counts the 4-byte header plus the unpadded payload, while
// the buffer is RTA_SPACE long so the next attribute starts aligned. For example, "ppp0" with its
// NUL gives rta_len 9 in a zero-padded 12-byte buffer.
QByteArray attribute(quint16 type, const QByteArray& payload)
{
    QByteArray out(RTA_SPACE(payload.size()), '\0');
    rtattr header{};
    header.rta_len = quint16(RTA_LENGTH(payload.size()));
    header.rta_type = type;
    std::memcpy(out.data(), &header, sizeof header);
    std::memcpy(out.data() + RTA_LENGTH(0), payload.constData(), size_t(payload.size()));
    return out;
}

// A link message as the kernel sends it: the interface's number, flags, name
// and, when given, its 64-bit counters (IFLA_STATS64).
QByteArray linkMessage(quint16 type, int index, const QByteArray& name,
                       const rtnl_link_stats64* stats = nullptr, int statsSize = -1)
{
    // The ifinfomsg block is padded to NLMSG_ALIGN so the attributes after it start on the 4-byte
    // boundary netlink requires.
    QByteArray info(NLMSG_ALIGN(sizeof(ifinfomsg)), '\0');
    ifinfomsg link{};
    link.ifi_family = AF_UNSPEC;
    link.ifi_index = index;
    // Every message built here is for an up point-to-point link, which is why linkEvent always
    // sets up.
    link.ifi_flags = IFF_UP | IFF_POINTOPOINT;
    std::memcpy(info.data(), &link, sizeof link);
    QByteArray attributes = attribute(IFLA_IFNAME, name + '\0');
    if (stats) {
        // A non-negative statsSize cuts the IFLA_STATS64 payload short, for example to 16 bytes of
        // a much longer structure, to check that a truncated counter block is not read.
        const int size = statsSize < 0 ? int(sizeof *stats) : statsSize;
        attributes +=
            attribute(IFLA_STATS64, QByteArray(reinterpret_cast<const char*>(stats), size));
    }
    QByteArray message(NLMSG_HDRLEN, '\0');
    nlmsghdr top{};
    // The length covers the header, the info block and every attribute with its padding, so a
    // parser stepping by nlmsg_len lands exactly on the end of the datagram.
    top.nlmsg_len = quint32(NLMSG_HDRLEN + info.size() + attributes.size());
    top.nlmsg_type = type;
    std::memcpy(message.data(), &top, sizeof top);
    return message + info + attributes;
}

// The expected event for one message. hasCounters stays false and the counters stay zero unless a
// row passes IFLA_STATS64 values.
LinkEvent linkEvent(const QString& name, bool removed, int index, bool hasCounters = false,
                    quint64 received = 0, quint64 sent = 0)
{
    LinkEvent e;
    e.name = name;
    e.up = true;
    e.removed = removed;
    e.index = index;
    e.hasCounters = hasCounters;
    e.received = received;
    e.sent = sent;
    return e;
}

// One reading for LineCounter: the interface number it came from and its received byte counter.
// The sent count is derived from it in lineCounter.
struct Reading {
    int index;
    quint64 received;
};

} // namespace

// Registered so a list of readings can fill a QTest column.
Q_DECLARE_METATYPE(QList<Reading>)

class TestLinkStatistics : public QObject
{
    Q_OBJECT
  private slots:
    void finalCounters_data();
    void finalCounters();
    void lineCounter_data();
    void lineCounter();
    void interfaceNames_data();
    void interfaceNames();
    void interfaceCounters();
};

void TestLinkStatistics::finalCounters_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QList<LinkEvent>>("events");
    rtnl_link_stats64 stats{};
    stats.rx_packets = 4000;
    stats.tx_packets = 3000;
    // 6000000000 is larger than 2^32, so a value kept in 32 bits would not match.
    stats.rx_bytes = 6000000000; // past 32 bits
    stats.tx_bytes = 123456;
    QTest::newRow("removed with its final counters")
        << linkMessage(RTM_DELLINK, 9, "ppp0", &stats)
        << QList<LinkEvent>{linkEvent("ppp0", true, 9, true, 6000000000, 123456)};
    // A new-link message carries counters too and yields the same event with removed false.
    QTest::newRow("new link with counters")
        << linkMessage(RTM_NEWLINK, 9, "ppp0", &stats)
        << QList<LinkEvent>{linkEvent("ppp0", false, 9, true, 6000000000, 123456)};
    QTest::newRow("removed without counters")
        << linkMessage(RTM_DELLINK, 9, "ppp0") << QList<LinkEvent>{linkEvent("ppp0", true, 9)};
    // 16 bytes is shorter than rtnl_link_stats64, so the event is expected with its name and index
    // but with hasCounters false.
    QTest::newRow("counters cut short") << linkMessage(RTM_DELLINK, 9, "ppp0", &stats, 16)
                                        << QList<LinkEvent>{linkEvent("ppp0", true, 9)};
}

void TestLinkStatistics::finalCounters()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QList<LinkEvent>, events);
    QCOMPARE(parseLinkMessages(datagram), events);
}

void TestLinkStatistics::lineCounter_data()
{
    QTest::addColumn<QList<Reading>>("readings");
    QTest::addColumn<qint64>("total");
    constexpr quint64 max64 = std::numeric_limits<quint64>::max();
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    // A first reading counts in full (700). Later readings on the same index add only their
    // growth, so 100, 600, 600 gives 600.
    QTest::newRow("first reading") << QList<Reading>{{3, 700}} << qint64(700);
    QTest::newRow("grows") << QList<Reading>{{3, 100}, {3, 600}, {3, 600}} << qint64(600);
    // 200 after 4294967000 on index 3 is read as a 32-bit wrap. The 296 bytes left before 2^32
    // (4294967296) are added to the 200 counted since, for 4294967496.
    QTest::newRow("32-bit counter wraps")
        << QList<Reading>{{3, 4294967000}, {3, 200}} << qint64(4294967000 + 296 + 200);
    // A new index starts a new interface whose readings count from zero. The 5000 kept from index
    // 3 plus index 4's latest 800 gives 5800.
    QTest::newRow("interface made again (a reconnection)")
        << QList<Reading>{{3, 5000}, {4, 300}, {4, 800}} << qint64(5800);
    // A drop from a value already past 32 bits cannot be a 32-bit wrap, so the new 300 is added to
    // the 5000000000 already counted.
    QTest::newRow("64-bit counter reset")
        << QList<Reading>{{3, 5000000000}, {3, 300}} << qint64(5000000300);
    // With index 0 no interface is known, so a drop is taken as a reset: 5000000000 plus 10.
    QTest::newRow("number unknown, reset")
        << QList<Reading>{{0, 5000000000}, {0, 10}} << qint64(5000000010);
    // A total beyond what qint64 holds is clamped to its maximum instead of turning negative.
    QTest::newRow("saturates") << QList<Reading>{{3, max64 - 10}, {3, max64}} << most;
}

void TestLinkStatistics::lineCounter()
{
    QFETCH(QList<Reading>, readings);
    QFETCH(qint64, total);
    LineCounter counter;
    QVERIFY(!counter.known());
    qint64 previous = 0;
    for (const Reading& reading : readings) {
        // Sent is fed as half the received count so both counters go through the same cases, while
        // only received is checked.
        counter.add(reading.index, reading.received, reading.received / 2);
        QVERIFY(counter.received() >= previous); // never goes back
        previous = counter.received();
    }
    // known() must be true after the first add, having been false before any.
    QVERIFY(counter.known());
    QCOMPARE(counter.received(), total);
}

void TestLinkStatistics::interfaceNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("ppp") << "ppp0" << true;
    QTest::newRow("modem") << "wwan0" << true;
    QTest::newRow("empty") << "" << false;
    // Names that could climb out of a folder, or that hold a blank, are refused, since
    // readInterfaceCounters joins the name onto the folder it is given.
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("path") << "../../etc" << false;
    QTest::newRow("blank") << "ppp 0" << false;
    // 16 characters leave no room for the terminating NUL within IFNAMSIZ (16), so this name is
    // refused.
    QTest::newRow("too long") << "abcdefghijklmnop" << false;
}

void TestLinkStatistics::interfaceNames()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(isSafeInterfaceName(name), safe);
}

void TestLinkStatistics::interfaceCounters()
{
    // A temporary folder laid out like the kernel's per-interface tree: ifindex plus
    // statistics/rx_bytes and tx_bytes, each holding a decimal number and a newline.
    QTemporaryDir net;
    QVERIFY(net.isValid());
    QVERIFY(QDir(net.path()).mkpath(QStringLiteral("ppp0/statistics")));
    const auto write = [&](const QString& file, const QByteArray& value) {
        QFile out(net.path() + QStringLiteral("/ppp0/") + file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(value);
    };
    write(QStringLiteral("ifindex"), "12\n");
    // rx_bytes holds the largest 64-bit value, so the parse must keep the full unsigned range.
    write(QStringLiteral("statistics/rx_bytes"), "18446744073709551615\n");
    write(QStringLiteral("statistics/tx_bytes"), "42\n");
    int index = 0;
    quint64 received = 0, sent = 0;
    QVERIFY(readInterfaceCounters(net.path(), QStringLiteral("ppp0"), &index, &received, &sent));
    QCOMPARE(index, 12);
    QCOMPARE(received, std::numeric_limits<quint64>::max());
    QCOMPARE(sent, quint64(42));
    // No ppp1 folder exists, so the read fails; ".." is then refused as a name.
    QVERIFY(!readInterfaceCounters(net.path(), QStringLiteral("ppp1"), &index, &received, &sent));
    QVERIFY(!readInterfaceCounters(net.path(), QStringLiteral(".."), &index, &received, &sent));
}

QTEST_GUILESS_MAIN(TestLinkStatistics)
#include "test_linkstatistics.moc"
