/*
 * Reads what the kernel says about network interfaces. One source is the datagrams of a routing
 * netlink socket, which LinkWatcher receives and parseLinkMessages turns into LinkEvents. The
 * other is the counter files of an interface, read by readInterfaceCounters. LineCounter builds
 * running totals for a line from these readings, using counterStep to work out what each reading
 * adds. Every length taken from the kernel is checked against the buffer before anything is copied
 * out.
 */
#include "dialup/linkstatistics.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <limits>

#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

namespace chronelle
{

QList<LinkEvent> parseLinkMessages(const QByteArray& datagram)
{
    QList<LinkEvent> events;
    const char* data = datagram.constData();
    const qsizetype size = datagram.size();
    qsizetype offset = 0;
    // Each message needs at least a full header; a length below the header or past the end of the
    // datagram stops parsing.
    while (size - offset >= qsizetype(sizeof(nlmsghdr))) {
        nlmsghdr header;
        // Copied out with memcpy because offsets into the byte buffer are not guaranteed to be
        // aligned for the struct.
        std::memcpy(&header, data + offset, sizeof header);
        if (header.nlmsg_len < sizeof(nlmsghdr) || qsizetype(header.nlmsg_len) > size - offset)
            break; // damaged: nothing after it can be trusted
        const qsizetype end = offset + qsizetype(header.nlmsg_len);
        const qsizetype body = offset + qsizetype(NLMSG_HDRLEN);
        // Other message types are stepped over, and a link message too short to hold ifinfomsg is
        // skipped.
        if ((header.nlmsg_type == RTM_NEWLINK || header.nlmsg_type == RTM_DELLINK) &&
            end - body >= qsizetype(sizeof(ifinfomsg))) {
            ifinfomsg info;
            std::memcpy(&info, data + body, sizeof info);
            LinkEvent event;
            event.up = info.ifi_flags & IFF_UP;
            event.removed = header.nlmsg_type == RTM_DELLINK;
            event.index = info.ifi_index;
            // Attributes start after the aligned ifinfomsg, and each one must fit inside this
            // message, not merely inside the datagram.
            qsizetype at = body + qsizetype(NLMSG_ALIGN(sizeof(ifinfomsg)));
            while (end - at >= qsizetype(sizeof(rtattr))) {
                rtattr attribute;
                std::memcpy(&attribute, data + at, sizeof attribute);
                if (attribute.rta_len < sizeof(rtattr) || qsizetype(attribute.rta_len) > end - at)
                    break;
                const char* payload = data + at + RTA_LENGTH(0);
                const qsizetype length = attribute.rta_len - RTA_LENGTH(0);
                if (attribute.rta_type == IFLA_IFNAME) {
                    // The name is read up to its terminating zero but never past the attribute's
                    // payload.
                    event.name = QString::fromUtf8(payload, qstrnlen(payload, size_t(length)));
                } else if (attribute.rta_type == IFLA_STATS64 &&
                           length >= qsizetype(offsetof(rtnl_link_stats64, rx_errors))) {
                    rtnl_link_stats64 stats{};
                    std::memcpy(&stats, payload, offsetof(rtnl_link_stats64, rx_errors));
                    event.hasCounters = true;
                    event.received = stats.rx_bytes;
                    event.sent = stats.tx_bytes;
                }
                at += RTA_ALIGN(attribute.rta_len);
            }
            // Events without a name are dropped.
            if (!event.name.isEmpty())
                events.append(event);
        }
        // Messages are padded to alignment; for example, a length of 45 moves the offset on by 48.
        offset += NLMSG_ALIGN(header.nlmsg_len);
    }
    return events;
}

bool isSafeInterfaceName(const QString& name)
{
    const QByteArray bytes = name.toUtf8();
    // IFNAMSIZ counts the terminating zero, so a name of 16 bytes or more is refused.
    if (bytes.isEmpty() || bytes.size() >= IFNAMSIZ || bytes == "." || bytes == "..")
        return false;
    for (const char c : bytes) {
        if (c == '/' || c == ':' || c <= ' ' || c == '\x7f')
            return false;
    }
    return true;
}

namespace
{

bool readNumber(const QString& path, quint64* value)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    *value = file.read(32).trimmed().toULongLong(&ok);
    return ok;
}

} // namespace

bool readInterfaceCounters(const QString& netFolder, const QString& name, int* index,
                           quint64* received, quint64* sent)
{
    // The name is checked before it is put in a path, so the path cannot leave netFolder.
    if (!isSafeInterfaceName(name))
        return false;
    const QString folder = netFolder + QLatin1Char('/') + name + QLatin1Char('/');
    quint64 number = 0;
    // Both byte counters are required; a missing ifindex, or one beyond int, only sets the index
    // to 0.
    if (!readNumber(folder + QStringLiteral("statistics/rx_bytes"), received) ||
        !readNumber(folder + QStringLiteral("statistics/tx_bytes"), sent))
        return false;
    *index = readNumber(folder + QStringLiteral("ifindex"), &number) &&
                     number <= quint64(std::numeric_limits<int>::max())
                 ? int(number)
                 : 0;
    return true;
}

quint64 counterStep(quint64 previous, quint64 current, bool sameInterface)
{
    // A new interface counts from its own start, so its whole current value is the step.
    if (!sameInterface)
        return current;
    if (current >= previous)
        return current - previous;
    constexpr quint64 wrap32 = quint64(1) << 32;
    // For example, previous 4294967000 and current 200 give 296 + 200 = 496.
    if (previous < wrap32)
        return wrap32 - previous + current;
    // A counter above 32 bits that went back was reset, so what it shows now counts from 0.
    return current;
}

void LineCounter::add(int index, quint64 received, quint64 sent)
{
    constexpr quint64 most = quint64(std::numeric_limits<qint64>::max());
    const auto grow = [](qint64 total, quint64 step) {
        // Totals saturate at the qint64 maximum instead of overflowing.
        return quint64(total) + step > most || step > most ? qint64(most) : qint64(total + step);
    };
    if (!m_known) {
        // The first reading is taken as the totals so far.
        m_known = true;
        m_received = qint64(std::min(received, most));
        m_sent = qint64(std::min(sent, most));
    } else {
        const bool same = index == m_index;
        m_received = grow(m_received, counterStep(m_lastReceived, received, same));
        m_sent = grow(m_sent, counterStep(m_lastSent, sent, same));
    }
    // Each reading becomes the base for the next step.
    m_index = index;
    m_lastReceived = received;
    m_lastSent = sent;
}

LinkWatcher::LinkWatcher(QObject* parent) : QObject(parent)
{
    // Non-blocking, because readMessages keeps reading until recv reports nothing left.
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK;
    // On any failure m_fd stays -1, so listening() is false and no notifier is created.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LinkWatcher::readMessages);
}

LinkWatcher::~LinkWatcher()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void LinkWatcher::readMessages()
{
    // One buffer is reused for every datagram read during this wakeup.
    QByteArray buffer(32768, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::recv(m_fd, buffer.data(), size_t(buffer.size()), MSG_DONTWAIT);
        if (got < 0) {
            // An overflowed socket buffer means messages were lost; lost() is emitted so the
            // listener can read the state afresh, and reading goes on.
            if (errno == ENOBUFS)
                emit lost();
            if (errno == EINTR || errno == ENOBUFS)
                continue;
            return; // EAGAIN: all read
        }
        if (got == 0)
            return;
        // left(got) limits parsing to the bytes actually received.
        for (const LinkEvent& event : parseLinkMessages(buffer.left(got)))
            emit link(event);
    }
}

} // namespace chronelle
