#pragma once
// The dial-up service on pppd, the classic dial-up daemon: the phonebook is the
// peer files of its peers folder, dialled with "pppd call NAME updetach".

#include "core/dialupservice.h"
#include "dialup/linkstatistics.h"

#include <QFileSystemWatcher>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class QProcess;
class QSocketNotifier;

namespace chronelle
{

// Tokens of a pppd options or secrets file: words split on blanks, "#" starts a
// comment, double quotes keep blanks, a backslash escapes the next character.
// One list per line that holds tokens.
QList<QStringList> pppdTokenLines(const QByteArray& content);

// The value of the last "user" option of a peer file ("" when none).
QString pppdPeerUser(const QByteArray& peerFile);
// The value of the last "password" option of a peer file, if any.
bool pppdPeerPassword(const QByteArray& peerFile, QString* password);
// The secret of `user` in a pap-secrets or chap-secrets file: its first line for
// that client whose server is `remoteName` or "*" (any server when no remote name).
bool pppdSecret(const QByteArray& secretsFile, const QString& user, const QString& remoteName,
                QString* secret);

// A peer name that can be passed to "pppd call": not empty, no "/", no leading "-".
bool isSafePeerName(const QString& name);

// Whether a process's command line (/proc/PID/cmdline: NUL-separated
// arguments) calls that peer: "call" followed by the peer's name, as "pon NAME"
// and "pppd call NAME" start it.
bool pppdCallsPeer(const QByteArray& commandLine, const QString& peer);
// The peer a process's command line calls, "" when none.
QString pppdCalledPeer(const QByteArray& commandLine);

// What pppd's exit status means (its manual's list), in French; a status < 0
// is a pppd that did not start, was killed or took too long.
QString pppdExitReason(int status);

// Where pppd and its files are; tests point them at a fake tree.
struct PppdSetup {
    QString peersFolder = QStringLiteral("/etc/ppp/peers");
    QStringList secretsFiles = {QStringLiteral("/etc/ppp/pap-secrets"),
                                QStringLiteral("/etc/ppp/chap-secrets")};
    QString pppd = QStringLiteral("/usr/sbin/pppd");
    // Stops every pppd; when it cannot run, the pppd processes named by the pid
    // files of `runFolder` are stopped instead.
    QStringList hangUp = {QStringLiteral("poff"), QStringLiteral("-a")};
    QString runFolder = QStringLiteral("/run");
    QString procFolder = QStringLiteral("/proc");
    QString netFolder = QStringLiteral("/sys/class/net");
    // The kernel tells of links coming and going on a netlink socket; without
    // it (or in tests) the run folder, where pppd keeps its pid files, is watched.
    bool netlink = true;
    int dialMs = 120000;
    int hangUpMs = 10000;
};

class PppdDialup : public DialupService
{
    Q_OBJECT
  public:
    using Setup = PppdSetup;

    explicit PppdDialup(Setup setup = Setup());
    ~PppdDialup() override;

    QString backendName() const override { return QStringLiteral("pppd"); }
    QStringList entries() override;
    bool entryDialParams(const QString& entry, QString* user, QString* password) override;
    void startDial(const QString& entry, const QString& user, const QString& password) override;
    void startHangUp() override;
    // Stops that peer's pppd only, as "poff NAME" does; other lines stay up.
    void startHangUpLine(const QString& entry) override;
    bool isConfigured() override;
    bool isConnected() override;
    QString connectedEntry() override;
    bool hasEditor(const ShellService& shell) const override;
    bool openEditor(ShellService& shell) override;
    // The counters of the line's ppp interface (statistics/rx_bytes, tx_bytes).
    void requestCounters(const QString& entry) override;

    const Setup& setup() const { return m_setup; }
    // The kernel's link messages are read (false: the run folder is watched).
    bool hearsTheKernel() const { return m_netlink >= 0; }

  private:
    // A program to start without a shell; `done` gets its exit code, or -1 when
    // it did not start, crashed or ran out of time (then it is stopped).
    QProcess* prepare(const QString& program, const QStringList& arguments, int timeoutMs,
                      std::function<void(int)> done);
    void stopByPidFiles();
    // The pid of a running pppd, -1 when `pid` is not one (a stale pid file may
    // name another program by now); its command line in *commandLine.
    qint64 pppdProcess(qint64 pid, QByteArray* commandLine = nullptr) const;
    // The listed peer whose pppd holds an interface (its pid file is named after
    // the interface); "" when it is not known.
    QString peerOfInterface(const QString& interface);
    // The running pppd processes of one peer.
    QSet<qint64> peerProcesses(const QString& entry) const;
    bool isEntryUp(const QString& entry) const;
    // The lines the hang-up under way is for are down.
    bool hungUp() const;
    void openNetlink();
    void readNetlink();
    // Reads the ppp links' state from the interfaces folder (at start, after a
    // dial or a hang-up, and when the kernel cannot tell).
    void readLinks();
    // `event`: the kernel's message, with the interface's counters (the final
    // ones when it tells of its removal).
    void setLink(const QString& name, bool up, const LinkEvent* event = nullptr);
    // The byte counters of an interface; false when they cannot be read.
    bool readCounters(const QString& interface, qint64* received, qint64* sent);
    void dialEnded(bool connected, const QString& reason = QString());
    void checkHangUp();
    void hangUpEnded();

    Setup m_setup;
    QMap<QString, QString> m_links; // ppp interfaces that are up -> the entry dialled on it
    // Entry -> the last counters read of its line, kept when the line went down.
    QMap<QString, QPair<qint64, qint64>> m_ended;
    QMap<QString, LineCounter> m_tally; // ppp interface -> its running counters
    QMap<QString, QString> m_downLinks; // ppp interfaces down, not yet removed -> their entry
    int m_netlink = -1;
    QSocketNotifier* m_netlinkNotifier = nullptr;
    QFileSystemWatcher m_runWatcher;
    QFileSystemWatcher m_peersWatcher; // peers added or removed: entriesChanged()

    QProcess* m_dial = nullptr;
    QString m_dialEntry;
    QProcess* m_hangUp = nullptr;
    bool m_hangingUp = false;
    std::optional<QString> m_hangUpEntry; // the one line being hung up, none for all
    QTimer m_hangUpTimer;                 // gives up waiting for the links to go
    QTimer m_hangUpCheck;                 // the interfaces folder read meanwhile
};

} // namespace chronelle
