#pragma once
// The dial-up service on pppd, the classic dial-up daemon: the phonebook is the
// peer files of its peers folder, dialled with "pppd call NAME updetach".

#include "dialup/dialupservice.h"

#include <QString>
#include <QStringList>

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
    int dialMs = 120000;
    int hangUpMs = 10000;
};

class PppdDialup : public DialupService
{
  public:
    using Setup = PppdSetup;

    explicit PppdDialup(Setup setup = Setup());

    QString backendName() const override { return QStringLiteral("pppd"); }
    QStringList entries() override;
    bool entryDialParams(const QString& entry, QString* user, QString* password) override;
    void startDial(const QString& entry, const QString& user, const QString& password) override;
    void startHangUp() override;
    bool isConfigured() override;
    bool isConnected() override;
    bool hasEditor(const ShellService& shell) const override;
    bool openEditor(ShellService& shell) override;

    const Setup& setup() const { return m_setup; }

  private:
    bool dialNow(const QString& entry, const QString& user, const QString& password);
    void hangUpNow();
    // Runs a program without a shell; its exit code, or -1 when it did not start,
    // crashed or ran out of time (then it is stopped).
    int run(const QString& program, const QStringList& arguments, int timeoutMs);
    void stopByPidFiles();
    bool waitNoLink(int timeoutMs);

    Setup m_setup;
    bool m_dialling = false;
    bool m_hangingUp = false;
};

} // namespace chronelle
