#pragma once
// The dial-up service: the phonebook of dial-up connections, their stored
// credentials, dialling and hanging up. Backends: NetworkManager, pppd and
// the demo phonebook.

#include <QObject>
#include <QString>
#include <QStringList>

namespace chronelle
{

class ShellService;

class DialupService : public QObject
{
    Q_OBJECT
  public:
    using QObject::QObject;
    // Short name of the backend ("networkmanager", "pppd", "demo").
    virtual QString backendName() const = 0;
    // The service has answered its first reading: its phonebook and its lines
    // are known. A service read on request is ready at once; one that answers
    // later tells ready() once, and its phonebook fills meanwhile
    // (entriesChanged()).
    virtual bool isReady() const { return true; }
    // Phonebook entry names, in the service's order.
    virtual QStringList entries() = 0;
    // Stored user name and password of an entry; false when the entry cannot be
    // read. Never waits on the service: a password the program cannot see is
    // given as kHiddenPassword ("" means none is stored), and a change is told
    // by entriesChanged().
    virtual bool entryDialParams(const QString& entry, QString* user, QString* password) = 0;
    // Starts dialling an entry; dialFinished() tells how it ended. A dial asked
    // while another one runs finishes at once as failed.
    virtual void startDial(const QString& entry, const QString& user, const QString& password) = 0;
    // Starts hanging up every active dial-up connection of this service;
    // hangUpFinished() tells whether the lines are down.
    virtual void startHangUp() = 0;
    // Starts hanging up the line of one entry, leaving the other lines up;
    // hangUpFinished() tells whether that line is down. A service that cannot
    // tell its lines apart hangs them all up.
    virtual void startHangUpLine(const QString& entry)
    {
        Q_UNUSED(entry);
        startHangUp();
    }
    // At least one dial-up connection is defined.
    virtual bool isConfigured() = 0;
    // A dial-up connection of this service is up.
    virtual bool isConnected() = 0;
    // The entry whose line is up, "" when none.
    virtual QString connectedEntry() { return QString(); }
    // The service's own connection editor exists (the "Internet properties" panel).
    virtual bool hasEditor(const ShellService& shell) const = 0;
    // Opens that editor; false when it is missing or could not be started.
    virtual bool openEditor(ShellService& shell) = 0;

    // Asks for the byte counters of the line of `entry`: what it has received
    // and sent so far. countersRead() answers once per request, at once or
    // later, in the order asked; a count that cannot be read is -1. A line that
    // has just gone down answers with the last counters the service saw of it.
    // The counters are read on request only (at a connection and at its end).
    virtual void requestCounters(const QString& entry) { emit countersRead(entry, -1, -1); }

    // Why the last dial failed, as the service tells it (French, one line);
    // "" when it did not say.
    QString dialFailure() const { return m_dialFailure; }

  signals:
    // The first reading is complete (isReady()).
    void ready();
    // The phonebook changed (entries added, removed or renamed), or what is
    // stored for an entry.
    void entriesChanged();
    void dialFinished(const QString& entry, bool connected);
    void hangUpFinished(bool linesDown);
    // A line of a listed entry came up or went down, whoever opened or closed it.
    void lineUp(const QString& entry);
    void lineDown(const QString& entry);
    // The answer to requestCounters(): bytes received and sent, -1 when unknown.
    void countersRead(const QString& entry, qint64 received, qint64 sent);

  protected:
    // Tells that the dial of `entry` failed, and why.
    void failDial(const QString& entry, const QString& reason)
    {
        m_dialFailure = reason;
        emit dialFinished(entry, false);
    }

  private:
    QString m_dialFailure;
};

} // namespace chronelle
