#include "dialup/pppddialup.h"

#include "core/atomicfile.h"
#include "dialup/hiddenpassword.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

#include <signal.h>

namespace chronelle
{

QList<QStringList> pppdTokenLines(const QByteArray& content)
{
    QList<QStringList> lines;
    const QString text = QString::fromUtf8(content);
    QStringList tokens;
    QString word;
    bool inWord = false;
    QChar quote;
    const auto endWord = [&] {
        if (inWord)
            tokens.append(word);
        word.clear();
        inWord = false;
    };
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

constexpr uint kInterfaceUp = 0x1; // IFF_UP

} // namespace

QString pppdPeerUser(const QByteArray& peerFile)
{
    QString user;
    lastOption(peerFile, QStringLiteral("user"), &user);
    return user;
}

bool pppdPeerPassword(const QByteArray& peerFile, QString* password)
{
    return lastOption(peerFile, QStringLiteral("password"), password);
}

bool pppdSecret(const QByteArray& secretsFile, const QString& user, const QString& remoteName,
                QString* secret)
{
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
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.startsWith(QLatin1Char('-')) && !name.contains(QChar(0)) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

PppdDialup::PppdDialup(Setup setup) : m_setup(std::move(setup)) {}

QStringList PppdDialup::entries()
{
    QStringList names;
    const QDir peers(m_setup.peersFolder);
    for (const QFileInfo& file : peers.entryInfoList(QDir::Files, QDir::Name)) {
        const QString name = file.fileName();
        if (isSafePeerName(name) && !isLeftover(name))
            names.append(name);
    }
    return names;
}

bool PppdDialup::entryDialParams(const QString& entry, QString* user, QString* password)
{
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
        if (!found && hidden)
            foundPassword = kHiddenPassword;
    }
    if (user)
        *user = foundUser;
    if (password)
        *password = foundPassword;
    return true;
}

int PppdDialup::run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // No pipes: a daemon that keeps them open must not hold the dial up.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QEventLoop loop;
    bool failed = false;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failed = true;
            loop.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    process.start();
    if (!failed && process.state() != QProcess::NotRunning)
        loop.exec(); // the windows keep painting meanwhile
    if (failed)
        return -1;
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(2000)) {
            process.kill();
            process.waitForFinished(2000);
        }
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool PppdDialup::dialNow(const QString& entry, const QString& user, const QString& password)
{
    // pppd dials with the peer file's options and its own secrets files.
    Q_UNUSED(user)
    Q_UNUSED(password)
    if (m_dialling || !isSafePeerName(entry) || !entries().contains(entry))
        return false;
    m_dialling = true;
    const auto done = qScopeGuard([this] { m_dialling = false; });
    return run(m_setup.pppd, {QStringLiteral("call"), entry, QStringLiteral("updetach")},
               m_setup.dialMs) == 0;
}

void PppdDialup::stopByPidFiles()
{
    const QDir run(m_setup.runFolder);
    QSet<qint64> stopped;
    for (const QString& name : run.entryList({QStringLiteral("ppp*.pid")}, QDir::Files)) {
        QByteArray content;
        if (!readSystemFile(run.filePath(name), &content))
            continue;
        bool ok = false;
        const qint64 pid = content.split('\n').value(0).trimmed().toLongLong(&ok);
        if (!ok || pid <= 1 || stopped.contains(pid))
            continue;
        // A stale pid file may name another program by now.
        QByteArray command;
        const QString comm = m_setup.procFolder + QStringLiteral("/%1/comm").arg(pid);
        if (!readSystemFile(comm, &command) || command.trimmed() != "pppd")
            continue;
        ::kill(pid_t(pid), SIGTERM);
        stopped.insert(pid);
    }
}

bool PppdDialup::waitNoLink(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (isConnected()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void PppdDialup::hangUpNow()
{
    if (m_hangingUp)
        return;
    m_hangingUp = true;
    const auto done = qScopeGuard([this] { m_hangingUp = false; });

    bool ran = false;
    if (!m_setup.hangUp.isEmpty()) {
        const QString program = m_setup.hangUp.first();
        const QString found = program.contains(QLatin1Char('/'))
                                  ? (QFileInfo(program).isExecutable() ? program : QString())
                                  : QStandardPaths::findExecutable(program);
        if (!found.isEmpty())
            ran = run(found, m_setup.hangUp.mid(1), m_setup.hangUpMs) >= 0;
    }
    if (!ran)
        stopByPidFiles();
    waitNoLink(m_setup.hangUpMs);
}

bool PppdDialup::isConfigured()
{
    return !entries().isEmpty();
}

bool PppdDialup::isConnected()
{
    const QDir net(m_setup.netFolder);
    const QStringList names = net.entryList({QStringLiteral("ppp*")},
                                            QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        QByteArray flags;
        if (!readSystemFile(net.filePath(name) + QStringLiteral("/flags"), &flags))
            continue;
        bool ok = false;
        const uint value = flags.trimmed().toUInt(&ok, 16);
        if (ok && (value & kInterfaceUp))
            return true;
    }
    return false;
}

// pppd has no connection editor of its own; its peer files belong to root.
bool PppdDialup::hasEditor(const ShellService&) const
{
    return false;
}

bool PppdDialup::openEditor(ShellService&)
{
    return false;
}

void PppdDialup::startDial(const QString& entry, const QString& user, const QString& password)
{
    const bool connected = dialNow(entry, user, password);
    emit dialFinished(entry, connected);
}

void PppdDialup::startHangUp()
{
    hangUpNow();
    emit hangUpFinished(!isConnected());
}

} // namespace chronelle
