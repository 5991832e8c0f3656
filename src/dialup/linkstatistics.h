#pragma once
// Network interfaces as the kernel tells of them: the link messages of a
// routing netlink socket (an interface coming, going up or down, removed with
// its final counters), the counters of an interface that is there, and the
// running counters of a line read from them.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace chronelle
{

// What the kernel tells of a network interface in a routing netlink message.
struct LinkEvent {
    QString name;
    bool up = false;      // IFF_UP
    bool removed = false; // RTM_DELLINK
    int index = 0;        // the interface's number (a new interface gets a new one)
    // The interface's 64-bit counters when the message carries them
    // (IFLA_STATS64: the final ones in an RTM_DELLINK).
    bool hasCounters = false;
    quint64 received = 0, sent = 0;
    bool operator==(const LinkEvent&) const = default;
};
// The link messages (RTM_NEWLINK, RTM_DELLINK) of one datagram read from a
// NETLINK_ROUTE socket; other messages and damaged ones are skipped.
QList<LinkEvent> parseLinkMessages(const QByteArray& datagram);

// An interface name that can be put in a path: what the kernel allows (1 to 15
// bytes, no "/", no blank), neither "." nor "..".
bool isSafeInterfaceName(const QString& name);

// The number and byte counters of an interface, from the kernel's interfaces
// folder (/sys/class/net); false when the interface is not there.
bool readInterfaceCounters(const QString& netFolder, const QString& name, int* index,
                           quint64* received, quint64* sent);

// One step of a counter between two readings: what was counted in between. A
// new interface (another number) counts from 0; a 32-bit counter that went
// back wrapped; a 64-bit one that went back was reset and counts from 0.
quint64 counterStep(quint64 previous, quint64 current, bool sameInterface);

// The running counters of one line, from the readings of its interface: they
// never go back, whatever the interface does (a wrap, a reset, a new interface
// for the same line), and never jump by a wrap's 4 GB.
class LineCounter
{
  public:
    // A reading of the interface numbered `index` (0 when not known).
    void add(int index, quint64 received, quint64 sent);
    bool known() const { return m_known; }
    // The number of the interface last read (0 when not known).
    int index() const { return m_index; }
    qint64 received() const { return m_received; }
    qint64 sent() const { return m_sent; }

  private:
    bool m_known = false;
    int m_index = 0;
    quint64 m_lastReceived = 0, m_lastSent = 0;
    qint64 m_received = 0, m_sent = 0;
};

// The kernel's link messages, heard on a routing netlink socket.
class LinkWatcher : public QObject
{
    Q_OBJECT
  public:
    explicit LinkWatcher(QObject* parent = nullptr);
    ~LinkWatcher() override;
    // The socket is open: link() tells of the interfaces.
    bool listening() const { return m_fd >= 0; }

  signals:
    void link(const chronelle::LinkEvent& event);
    // Messages were lost (the socket's buffer overflowed): read the state afresh.
    void lost();

  private:
    void readMessages();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace chronelle
