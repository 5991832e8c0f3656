/*
 * Drives pppd as a dial-up backend. The peer files of a folder form the phonebook, and a dial runs
 * "pppd call NAME updetach" as a child process. A hang-up either runs a configured program that
 * stops every pppd, or signals the pppd processes found through /proc and the pid files. Link
 * state lives in m_links: kernel netlink messages feed it when that socket opens; otherwise the
 * net folder is rescanned whenever the run folder changes. setLink is the one place that changes
 * m_links and emits lineUp or lineDown. A hang-up polls every 100 ms until hungUp() holds or
 * m_hangUpTimer runs out, then reports through hangUpEnded.
 */
#include "dialup/pppddialup.h"

#include "core/atomicfile.h"
#include "dialup/hiddenpassword.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace chronelle
{

// Walks the text one character at a time, in one of two states: inside a quote or outside it.
// Inside a quote, the matching mark closes it, a backslash takes the next character literally, and
// a newline ends both the quote and the line. Outside, "#" starts a comment only at the start of a
// word, so a#b is one word. A quote may also open mid-word, so ab"c d" gives the single token "abc
// d". Example: `user "a b" # x` gives [user, a b].
QList<QStringList> pppdTokenLines(const QByteArray& content)
{
    QList<QStringList> lines;
    const QString text = QString::fromUtf8(content);
    QStringList tokens;
    QString word;
    bool inWord = false;
    // Null outside a quote; otherwise the mark, ' or ", that opened it.
    QChar quote;
    // inWord, not word.isEmpty(), decides whether a token is kept, so "" still yields an empty
    // token.
    const auto endWord = [&] {
        if (inWord)
            tokens.append(word);
        word.clear();
        inWord = false;
    };
    // Lines holding no token, whether blank or comment-only, are dropped.
    const auto endLine = [&] {
        endWord();
        if (!tokens.isEmpty())
            lines.append(tokens);
        tokens.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
            } else if (c == QLatin1Char('\\') && i + 1 < text.size()) {
                word += text.at(++i);
            } else if (c == QLatin1Char('\n')) {
                quote = QChar(); // an unclosed quote ends with its line
                endLine();
            } else {
                word += c;
            }
            continue;
        }
        if (c == QLatin1Char('\n')) {
            endLine();
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')) {
            endWord();
        } else if (c == QLatin1Char('#') && !inWord) {
            // Stops just before the newline, so the next pass still ends the line there.
            while (i + 1 < text.size() && text.at(i + 1) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            inWord = true;
        } else if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            word += text.at(++i);
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    // Flushes the final line when the text does not end with a newline; an unclosed quote there
    // simply ends.
    endLine();
    return lines;
}

namespace
{

// The value of the last `option value` pair of an options file.
bool lastOption(const QByteArray& content, const QString& option, QString* value)
{
    bool found = false;
    for (const QStringList& line : pppdTokenLines(content)) {
        // Later matches overwrite earlier ones, so the last one wins. An option that ends its line
        // with no value is ignored. The ++i skips the value, so `user user` sets the value once
        // instead of testing "user" as a name again.
        for (qsizetype i = 0; i + 1 < line.size(); ++i) {
            if (line.at(i) == option) {
                *value = line.at(i + 1);
                found = true;
                ++i;
            }
        }
    }
    return found;
}

// Backup and package-manager copies beside the peer files.
bool isLeftover(const QString& name)
{
    // Only the end of the name is matched; a name that has ".bak" elsewhere is kept.
    static const QStringList endings = {QStringLiteral("~"),         QStringLiteral(".bak"),
                                        QStringLiteral(".orig"),     QStringLiteral(".dpkg-old"),
                                        QStringLiteral(".dpkg-new"), QStringLiteral(".dpkg-dist"),
                                        QStringLiteral(".ucf-old"),  QStringLiteral(".ucf-new"),
                                        QStringLiteral(".ucf-dist"), QStringLiteral(".swp")};
    for (const QString& ending : endings) {
        if (name.endsWith(ending))
            return true;
    }
    return false;
}

// Tested against the hexadecimal flags that readLinks reads from sysfs.
constexpr uint kInterfaceUp = 0x1; // IFF_UP

} // namespace

QString pppdPeerUser(const QByteArray& peerFile)
{
    // Stays empty when no user option exists, because lastOption leaves it untouched.
    QString user;
    lastOption(peerFile, QStringLiteral("user"), &user);
    return user;
}

bool pppdPeerPassword(const QByteArray& peerFile, QString* password)
{
    // On false *password is untouched; an option present with an empty value still gives true.
    return lastOption(peerFile, QStringLiteral("password"), password);
}

bool pppdSecret(const QByteArray& secretsFile, const QString& user, const QString& remoteName,
                QString* secret)
{
    // Secrets lines are read as client, server and secret; lines with fewer than three tokens are
    // skipped. The first match wins, unlike peer options, where the last wins. Example: with
    // remoteName "isp" and lines `bob * s1` then `bob isp s2`, s1 is returned.
    for (const QStringList& line : pppdTokenLines(secretsFile)) {
        if (line.size() < 3 || line.at(0) != user)
            continue;
        const QString& server = line.at(1);
        if (!remoteName.isEmpty() && server != remoteName && server != QLatin1String("*"))
            continue;
        // "@file" keeps the secret in another file, which pppd reads itself.
        *secret = line.at(2).startsWith(QLatin1Char('@')) ? kHiddenPassword : line.at(2);
        return true;
    }
    return false;
}

bool isSafePeerName(const QString& name)
{
    // Rejects names that could leave the peers folder ("/", ".", ".."), that pppd could read as an
    // option (leading "-"), or that hold a NUL, which would cut an argument string short.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.startsWith(QLatin1Char('-')) && !name.contains(QChar(0)) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

PppdDialup::PppdDialup(Setup setup) : m_setup(std::move(setup))
{
    m_hangUpTimer.setSingleShot(true);
    connect(&m_hangUpTimer, &QTimer::timeout, this, &PppdDialup::hangUpEnded);
    // This poll runs only while a hang-up waits, so a link that goes without any event or folder
    // change is still seen.
    m_hangUpCheck.setInterval(100);
    connect(&m_hangUpCheck, &QTimer::timeout, this, [this] {
        readLinks();
        checkHangUp();
    });
    // Order matters: netlink is tried first, and the run folder is watched only when it failed or
    // was turned off.
    if (m_setup.netlink)
        openNetlink();
    if (m_netlink < 0) {
        // pppd writes its pid file once the link is up and removes it at the end.
        connect(&m_runWatcher, &QFileSystemWatcher::directoryChanged, this, &PppdDialup::readLinks);
        // A missing run folder is not watched, so link state then changes only at the explicit
        // readLinks calls.
        if (QFileInfo(m_setup.runFolder).isDir())
            m_runWatcher.addPath(m_setup.runFolder);
    }
    // Fills the initial link state before the peers watcher can emit anything.
    readLinks();
    connect(&m_peersWatcher, &QFileSystemWatcher::directoryChanged, this,
            &DialupService::entriesChanged);
    if (QFileInfo(m_setup.peersFolder).isDir())
        m_peersWatcher.addPath(m_setup.peersFolder);
}

PppdDialup::~PppdDialup()
{
    // The socket is closed only if openNetlink succeeded; its notifier is a child of this object
    // and goes with it.
    if (m_netlink >= 0)
        ::close(m_netlink);
}

QStringList PppdDialup::entries()
{
    QStringList names;
    const QDir peers(m_setup.peersFolder);
    // Only regular files are listed, sorted by name. Names that "pppd call" cannot take, and
    // backup copies, are hidden.
    for (const QFileInfo& file : peers.entryInfoList(QDir::Files, QDir::Name)) {
        const QString name = file.fileName();
        if (isSafePeerName(name) && !isLeftover(name))
            names.append(name);
    }
    return names;
}

bool PppdDialup::entryDialParams(const QString& entry, QString* user, QString* password)
{
    // Returns false for an unlisted entry or an unreadable peer file. Otherwise it returns true,
    // even when no user or password was found.
    if (!entries().contains(entry))
        return false;
    QByteArray peer;
    bool exists = false;
    if (!readSystemFile(QDir(m_setup.peersFolder).filePath(entry), &peer, &exists) || !exists)
        return false;
    const QString foundUser = pppdPeerUser(peer);
    QString remoteName;
    lastOption(peer, QStringLiteral("remotename"), &remoteName);

    QString foundPassword;
    // The peer file's own password option comes first. The secrets files are searched in order,
    // with the peer's remotename, only when that option is absent and a user is set.
    if (!pppdPeerPassword(peer, &foundPassword) && !foundUser.isEmpty()) {
        bool hidden = false;
        bool found = false;
        for (const QString& path : m_setup.secretsFiles) {
            QByteArray secrets;
            if (!readSystemFile(path, &secrets, &exists)) {
                hidden = true; // pppd, running as root, reads it when dialling
                continue;
            }
            if (exists && pppdSecret(secrets, foundUser, remoteName, &foundPassword)) {
                found = true;
                break;
            }
        }
        // Example: pap-secrets cannot be read and chap-secrets lacks the user, so found stays
        // false and hidden is true, and kHiddenPassword is returned.
        if (!found && hidden)
            foundPassword = kHiddenPassword;
    }
    if (user)
        *user = foundUser;
    if (password)
        *password = foundPassword;
    return true;
}

QProcess* PppdDialup::prepare(const QString& program, const QStringList& arguments, int timeoutMs,
                              std::function<void(int)> done)
{
    // The process is built, parented to this object, but not started; the caller calls start().
    auto* process = new QProcess(this);
    process->setProgram(program);
    process->setArguments(arguments);
    // No pipes: a daemon that keeps them open must not hold the dial up.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto* limit = new QTimer(process);
    limit->setSingleShot(true);
    // Told once: the exit code, or -1.
    auto finish = [process, limit, done = std::move(done)](int code) {
        if (process->property("told").toBool())
            return;
        process->setProperty("told", true);
        // Stops the limit, so a later timeout cannot kill a process whose result was already told.
        limit->stop();
        done(code);
    };
    connect(process, &QProcess::finished, this,
            [process, finish](int code, QProcess::ExitStatus status) {
                // A crash ends with CrashExit and is reported as -1, not as its exit code.
                finish(status == QProcess::NormalExit ? code : -1);
                process->deleteLater();
            });
    connect(process, &QProcess::errorOccurred, this,
            [process, finish](QProcess::ProcessError error) {
                // Other errors are followed by finished, which reports and deletes. A failure to
                // start emits no finished, so cleanup happens here.
                if (error == QProcess::FailedToStart) {
                    finish(-1);
                    process->deleteLater();
                }
            });
    connect(limit, &QTimer::timeout, this, [process, finish] {
        // done gets -1 at once; the finished signal that follows terminate or kill finds "told"
        // set and only schedules deletion.
        finish(-1);
        // Out of time: asked to stop, then stopped for good; deleted once it ends.
        process->terminate();
        // kill is bound to the process as its context, so it is dropped if the process was deleted
        // first.
        QTimer::singleShot(2000, process, &QProcess::kill);
    });
    limit->start(timeoutMs);
    return process;
}

void PppdDialup::startDial(const QString& entry, const QString& user, const QString& password)
{
    // pppd dials with the peer file's options and its own secrets files.
    Q_UNUSED(user)
    Q_UNUSED(password)
    if (m_dial || !isSafePeerName(entry) || !entries().contains(entry)) {
        // A refused call reports through failDial under the requested name and leaves any dial
        // under way untouched.
        failDial(entry, m_dial ? QCoreApplication::translate("chronelle::Dialup",
                                                             "une numérotation est déjà en cours")
                               : QCoreApplication::translate("chronelle::Dialup",
                                                             "aucun fichier de pair utilisable de "
                                                             "ce nom dans %1")
                                     .arg(m_setup.peersFolder));
        return;
    }
    // m_dialEntry is set before start, so a link that setLink sees while dialling is credited to
    // this entry.
    m_dialEntry = entry;
    // With updetach, exit code 0 is taken to mean the link is up. The name was checked above, so
    // it cannot be read as an option.
    m_dial = prepare(m_setup.pppd, {QStringLiteral("call"), entry, QStringLiteral("updetach")},
                     m_setup.dialMs, [this](int code) {
                         if (code == 0)
                             readLinks(); // the link is up: its interface tells which
                         dialEnded(code == 0, pppdExitReason(code));
                     });
    m_dial->start();
}

void PppdDialup::dialEnded(bool connected, const QString& reason)
{
    // Returns at once when no dial is under way, as when startHangUp has already ended it and the
    // pppd exits later.
    if (!m_dial)
        return;
    // The entry is copied before the members are reset, so handlers of the signals below may start
    // a new dial.
    const QString entry = m_dialEntry;
    m_dial = nullptr;
    m_dialEntry.clear();
    if (connected)
        emit dialFinished(entry, true);
    else
        failDial(entry, reason.isEmpty()
                            ? QCoreApplication::translate("chronelle::Dialup",
                                                          "la numérotation a été interrompue")
                            : reason);
}

// Indexes the table by exit status. Status 0 and statuses past the table both give "code inconnu".
// Example: status 19 gives "pppd s'est terminé avec le code 19 : " followed by the
// authentication-failure text. The strings are only marked for extraction here and translated at
// runtime in the same context.
QString pppdExitReason(int status)
{
    static const char* const reasons[] = {
        "",
        QT_TRANSLATE_NOOP("chronelle::Dialup", "erreur fatale"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "erreur dans les options"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "pppd n'a pas les droits de l'administrateur"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "le noyau ne gère pas PPP"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "pppd a été arrêté par un signal"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "le port série n'a pas pu être verrouillé"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "le port série n'a pas pu être ouvert"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "le script de connexion a échoué"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "la commande pty a échoué"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "la négociation PPP a échoué"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "le fournisseur n'a pas pu s'authentifier"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "la liaison est restée inactive"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "la durée de connexion maximale est atteinte"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "rappel négocié"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "le fournisseur ne répond plus"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "le modem a raccroché"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "la ligne boucle sur elle-même"),
        QT_TRANSLATE_NOOP("chronelle::Dialup", "le script d'initialisation a échoué"),
        QT_TRANSLATE_NOOP(
            "chronelle::Dialup",
            "l'authentification auprès du fournisseur a échoué (nom d'utilisateur ou mot de "
            "passe)")};
    if (status < 0)
        return QCoreApplication::translate("chronelle::Dialup",
                                           "pppd n'a pas pu être lancé, a été arrêté ou n'a pas "
                                           "répondu à temps");
    const QString text = status < int(std::size(reasons)) && status > 0
                             ? QCoreApplication::translate("chronelle::Dialup", reasons[status])
                             : QCoreApplication::translate("chronelle::Dialup", "code inconnu");
    return QCoreApplication::translate("chronelle::Dialup",
                                       "pppd s'est terminé avec le code %1 : %2")
        .arg(QString::number(status), text);
}

bool pppdCallsPeer(const QByteArray& commandLine, const QString& peer)
{
    // An empty peer never matches, since pppdCalledPeer also returns "" when no call is found.
    return !peer.isEmpty() && pppdCalledPeer(commandLine) == peer;
}

QString pppdCalledPeer(const QByteArray& commandLine)
{
    // cmdline ends with a NUL, so "pppd\0call\0isp\0" splits into [pppd, call, isp, ""]. The loop
    // starts at 1, past the program, and finds "isp".
    const QList<QByteArray> arguments = commandLine.split('\0');
    QString peer;
    // pppd takes the last "call" given.
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == "call")
            peer = QString::fromUtf8(arguments.at(++i));
    }
    return peer;
}

qint64 PppdDialup::pppdProcess(qint64 pid, QByteArray* commandLine) const
{
    // Pids 0, 1 and negatives are refused outright, so a garbled pid file can never lead to
    // signalling init or a process group.
    if (pid <= 1)
        return -1;
    const QString folder = m_setup.procFolder + QStringLiteral("/%1/").arg(pid);
    QByteArray command;
    bool exists = false;
    // comm, capped at 64 bytes, must read exactly "pppd" after trimming. A cmdline that cannot be
    // read leaves *commandLine empty rather than failing.
    if (!readSystemFile(folder + QStringLiteral("comm"), &command, &exists, 64) || !exists ||
        command.trimmed() != "pppd")
        return -1;
    if (commandLine && !readSystemFile(folder + QStringLiteral("cmdline"), commandLine))
        commandLine->clear();
    return pid;
}

void PppdDialup::stopByPidFiles()
{
    // Serves as the fallback of startHangUp: SIGTERM goes to each live pppd that a ppp*.pid file
    // names, once per pid even when several files name it. Only the first line of each file is
    // parsed.
    const QDir run(m_setup.runFolder);
    QSet<qint64> stopped;
    for (const QString& name : run.entryList({QStringLiteral("ppp*.pid")}, QDir::Files)) {
        QByteArray content;
        if (!readSystemFile(run.filePath(name), &content))
            continue;
        bool ok = false;
        const qint64 pid = pppdProcess(content.split('\n').value(0).trimmed().toLongLong(&ok));
        if (!ok || pid < 0 || stopped.contains(pid))
            continue;
        ::kill(pid_t(pid), SIGTERM);
        stopped.insert(pid);
    }
}

QString PppdDialup::peerOfInterface(const QString& interface)
{
    QByteArray content;
    bool exists = false;
    // Reads RUN/INTERFACE.pid, checks that the pid is a live pppd, and takes the peer from its
    // command line. A peer not listed in the peers folder maps to "".
    if (!readSystemFile(QDir(m_setup.runFolder).filePath(interface + QStringLiteral(".pid")),
                        &content, &exists, 256) ||
        !exists)
        return QString();
    bool ok = false;
    QByteArray commandLine;
    const qint64 pid =
        pppdProcess(content.split('\n').value(0).trimmed().toLongLong(&ok), &commandLine);
    if (!ok || pid < 0)
        return QString();
    const QString peer = pppdCalledPeer(commandLine);
    return isSafePeerName(peer) && entries().contains(peer) ? peer : QString();
}

QSet<qint64> PppdDialup::peerProcesses(const QString& entry) const
{
    QSet<qint64> found;
    // Every pppd that calls this peer, whoever started it.
    const QDir proc(m_setup.procFolder);
    // Non-numeric names fail toLongLong and reach pppdProcess as 0, which refuses them.
    for (const QString& name : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        QByteArray commandLine;
        const qint64 pid = pppdProcess(name.toLongLong(&ok), &commandLine);
        if (ok && pid > 0 && pppdCallsPeer(commandLine, entry))
            found.insert(pid);
    }
    // The pppd holding an interface this peer was dialled on (its pid file is
    // named after the interface), unless it calls another peer.
    const QDir run(m_setup.runFolder);
    // This second pass finds a pppd started without "call", once m_links has credited its
    // interface to this entry.
    for (auto it = m_links.cbegin(); it != m_links.cend(); ++it) {
        QByteArray content;
        if (it.value() != entry ||
            !readSystemFile(run.filePath(it.key() + QStringLiteral(".pid")), &content))
            continue;
        bool ok = false;
        QByteArray commandLine;
        const qint64 pid =
            pppdProcess(content.split('\n').value(0).trimmed().toLongLong(&ok), &commandLine);
        const QString called = pppdCalledPeer(commandLine);
        if (ok && pid > 0 && (called.isEmpty() || called == entry))
            found.insert(pid);
    }
    return found;
}

void PppdDialup::startHangUp()
{
    if (m_hangingUp && !m_hangUpEntry)
        return; // the hang-up under way tells for both
    // A hang-up of one line already under way is widened to all lines, because m_hangUpEntry is
    // reset.
    m_hangingUp = true;
    m_hangUpEntry.reset();
    if (m_dial) {
        // A dial under way is given up: its pppd is stopped with the others.
        QProcess* dial = m_dial;
        // dialEnded runs before terminate, so the dial's own callback, when pppd then exits, finds
        // m_dial null.
        dialEnded(false);
        dial->terminate();
    }
    // Bounds the whole wait; when it fires, hangUpEnded reports whatever hungUp() says then.
    m_hangUpTimer.start(m_setup.hangUpMs);
    // Runs when the program ends, with ran true for any exit code of 0 or more, or at once when
    // there is no program. When the program failed or timed out, the pid-file fallback follows.
    // m_hangUp is cleared first, so checkHangUp can end the hang-up. The early return covers a
    // hang-up that the timer already ended.
    const auto afterwards = [this](bool ran) {
        m_hangUp = nullptr;
        if (!m_hangingUp)
            return;
        if (!ran)
            stopByPidFiles();
        readLinks();
        checkHangUp();
        if (m_hangingUp)
            m_hangUpCheck.start();
    };
    QString found;
    if (!m_setup.hangUp.isEmpty()) {
        const QString program = m_setup.hangUp.first();
        // A name with "/" must be an executable path; a bare name is looked up in PATH.
        found = program.contains(QLatin1Char('/'))
                    ? (QFileInfo(program).isExecutable() ? program : QString())
                    : QStandardPaths::findExecutable(program);
    }
    if (found.isEmpty()) {
        afterwards(false);
        return;
    }
    // The program gets the same hangUpMs limit as the overall wait.
    m_hangUp = prepare(found, m_setup.hangUp.mid(1), m_setup.hangUpMs,
                       [afterwards](int code) { afterwards(code >= 0); });
    m_hangUp->start();
}

void PppdDialup::startHangUpLine(const QString& entry)
{
    if (m_hangingUp)
        return; // the hang-up under way tells
    // Only a peer of the peers folder is looked for: a name from elsewhere
    // stops nothing.
    if (!isSafePeerName(entry) || !entries().contains(entry)) {
        // Nothing is signalled; success is reported only when that name has no line up.
        emit hangUpFinished(!isEntryUp(entry));
        return;
    }
    const QSet<qint64> pppds = peerProcesses(entry);
    // Counts any link credited to another entry, including one credited to "".
    const bool othersUp = std::any_of(m_links.cbegin(), m_links.cend(),
                                      [&entry](const QString& up) { return up != entry; });
    // Example: ppp0 is credited to "isp", no pppd of it is found, and no other line or dial
    // exists, so every pppd is stopped. With a second line up, the code falls through with nothing
    // to signal and waits until the timer reports false.
    if (pppds.isEmpty() && isEntryUp(entry) && !othersUp && !(m_dial && m_dialEntry != entry)) {
        // Its pppd cannot be told apart (started from an options file, its pid
        // file gone), and it is the only line: every pppd is stopped, as poff -a does.
        startHangUp();
        return;
    }
    m_hangingUp = true;
    m_hangUpEntry = entry;
    if (m_dial && m_dialEntry == entry) {
        // Its dial under way is given up: that pppd is stopped.
        QProcess* dial = m_dial;
        dialEnded(false);
        dial->terminate();
    }
    // The peer's pppd ends its link and removes its interface when told to stop.
    for (const qint64 pid : pppds)
        ::kill(pid_t(pid), SIGTERM);
    m_hangUpTimer.start(m_setup.hangUpMs);
    // Reading at once catches a line that is already down; otherwise the 100 ms poll does.
    readLinks();
    checkHangUp();
    if (m_hangingUp)
        m_hangUpCheck.start();
}

bool PppdDialup::isEntryUp(const QString& entry) const
{
    return std::find(m_links.cbegin(), m_links.cend(), entry) != m_links.cend();
}

bool PppdDialup::hungUp() const
{
    // For one line, that entry must have no interface up. For all lines, no ppp interface may be
    // up.
    return m_hangUpEntry ? !isEntryUp(*m_hangUpEntry) : m_links.isEmpty();
}

void PppdDialup::checkHangUp()
{
    // While the hang-up program still runs, m_hangUp is set and nothing ends, so its result can
    // decide on the fallback first.
    if (m_hangingUp && !m_hangUp && hungUp())
        hangUpEnded();
}

void PppdDialup::hangUpEnded()
{
    // Guards against a second arrival, as when both the poll and the timer reach this point.
    if (!m_hangingUp)
        return;
    m_hangingUp = false;
    m_hangUpTimer.stop();
    m_hangUpCheck.stop();
    // Taken before m_hangUpEntry is reset, because hungUp depends on it.
    const bool down = hungUp();
    m_hangUpEntry.reset();
    emit hangUpFinished(down);
}

bool PppdDialup::isConfigured()
{
    return !entries().isEmpty();
}

void PppdDialup::openNetlink()
{
    // Subscribes to the kernel's link group for new, changed and removed interfaces. Non-blocking,
    // so readNetlink can drain until EAGAIN. On any failure m_netlink stays -1.
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return;
    }
    m_netlink = fd;
    m_netlinkNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_netlinkNotifier, &QSocketNotifier::activated, this, &PppdDialup::readNetlink);
}

void PppdDialup::readNetlink()
{
    // Drains every pending datagram into a 32 KiB buffer. Only ppp* interfaces are tracked, and a
    // removal counts as down whatever its flags say.
    QByteArray buffer(32768, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::recv(m_netlink, buffer.data(), size_t(buffer.size()), MSG_DONTWAIT);
        if (got < 0) {
            if (errno == ENOBUFS)
                readLinks(); // messages were lost: read the state afresh
            if (errno == EINTR || errno == ENOBUFS)
                continue;
            break; // EAGAIN: all read
        }
        if (got == 0)
            break;
        for (const LinkEvent& event : parseLinkMessages(buffer.left(got))) {
            if (event.name.startsWith(QLatin1String("ppp")))
                setLink(event.name, event.up && !event.removed, &event);
        }
    }
    // Checked once after the whole batch, so a hang-up ends on the final state.
    checkHangUp();
}

void PppdDialup::readLinks()
{
    const QDir net(m_setup.netFolder);
    // QDir::System keeps sysfs entries that are symbolic links to device folders.
    const QStringList names = net.entryList({QStringLiteral("ppp*")},
                                            QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    QMap<QString, bool> now;
    for (const QString& name : names) {
        QByteArray flags;
        if (!readSystemFile(net.filePath(name) + QStringLiteral("/flags"), &flags))
            continue;
        bool ok = false;
        const uint value = flags.trimmed().toUInt(&ok, 16);
        // An interface whose flags file cannot be read is left out of now, so a known link in that
        // state goes down.
        now.insert(name, ok && (value & kInterfaceUp));
    }
    // Known links that are gone or down are taken down first; then each current one goes to
    // setLink, which ignores calls that change nothing.
    const QStringList known = m_links.keys();
    for (const QString& name : known) {
        if (!now.value(name))
            setLink(name, false);
    }
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        setLink(it.key(), it.value());
}

void PppdDialup::setLink(const QString& name, bool up, const LinkEvent* event)
{
    // The kernel's own counters of the interface, as it went down or was removed.
    const auto told = [this, &name, event]() -> QPair<qint64, qint64> {
        LineCounter& counter = m_tally[name];
        counter.add(0, event->received, event->sent);
        return {counter.received(), counter.sent()};
    };
    const bool removed = event && event->removed;
    // A call that changes nothing matters only for a link already down: a later removal message
    // with counters still updates m_ended, and the removal forgets its tally and its down record.
    if (up == m_links.contains(name)) {
        // A link already down: its removal still brings its final counters.
        const auto down = m_downLinks.constFind(name);
        if (!up && down != m_downLinks.constEnd() && event && event->hasCounters)
            m_ended.insert(*down, told());
        if (removed) {
            m_downLinks.remove(name);
            m_tally.remove(name);
        }
        return;
    }
    if (up) {
        // A link that comes up while dialling is the dial's; else it was opened
        // elsewhere, by the pppd of a peer its command line names ("pon NAME").
        const QString entry = m_dialEntry.isEmpty() ? peerOfInterface(name) : m_dialEntry;
        m_links.insert(name, entry);
        m_downLinks.remove(name);
        m_tally.remove(name); // a new link counts afresh
        // Clears the previous session's totals, so requestCounters reads the new line.
        m_ended.remove(entry);
        emit lineUp(entry);
    } else {
        const QString entry = m_links.take(name);
        // An interface that is down but not yet gone still has its counters.
        qint64 received = -1, sent = -1;
        // Event counters come first, then sysfs. Failing both, the entry's old totals are dropped,
        // so requestCounters reports -1.
        if (event && event->hasCounters)
            m_ended.insert(entry, told());
        else if (readCounters(name, &received, &sent))
            m_ended.insert(entry, {received, sent});
        else
            m_ended.remove(entry);
        // A removed interface cannot report again. One that is only down is remembered, so its
        // removal can still bring final counters.
        if (removed)
            m_tally.remove(name);
        else
            m_downLinks.insert(name, entry);
        emit lineDown(entry);
    }
}

bool PppdDialup::readCounters(const QString& interface, qint64* received, qint64* sent)
{
    const QString folder =
        m_setup.netFolder + QLatin1Char('/') + interface + QStringLiteral("/statistics/");
    const auto read = [&](const QString& name, quint64* value) {
        QByteArray content;
        bool exists = false;
        if (!readSystemFile(folder + name, &content, &exists, 64) || !exists)
            return false;
        bool ok = false;
        *value = content.trimmed().toULongLong(&ok);
        return ok;
    };
    quint64 in = 0, out = 0;
    // Both counters must be read and parsed; reading them creates the interface's tally.
    if (!read(QStringLiteral("rx_bytes"), &in) || !read(QStringLiteral("tx_bytes"), &out))
        return false;
    // Kept running through a wrap of the kernel's counters.
    LineCounter& counter = m_tally[interface];
    counter.add(0, in, out);
    *received = counter.received();
    *sent = counter.sent();
    return true;
}

void PppdDialup::requestCounters(const QString& entry)
{
    // Each call emits countersRead once: from a live interface first, then the entry's last known
    // totals, else -1 and -1.
    for (auto it = m_links.cbegin(); it != m_links.cend(); ++it) {
        qint64 received = -1, sent = -1;
        if (it.value() == entry && readCounters(it.key(), &received, &sent)) {
            emit countersRead(entry, received, sent);
            return;
        }
    }
    const auto ended = m_ended.constFind(entry);
    if (ended != m_ended.constEnd())
        emit countersRead(entry, ended->first, ended->second);
    else
        emit countersRead(entry, -1, -1);
}

bool PppdDialup::isConnected()
{
    return !m_links.isEmpty();
}

QString PppdDialup::connectedEntry()
{
    // The first interface in name order, ppp0 before ppp1, and possibly "" for an unknown link.
    return m_links.isEmpty() ? QString() : m_links.first();
}

// pppd has no connection editor of its own; its peer files belong to root.
bool PppdDialup::hasEditor(const ShellService&) const
{
    return false;
}

bool PppdDialup::openEditor(ShellService&)
{
    // Matches hasEditor, so there is never an editor to open.
    return false;
}

} // namespace chronelle
