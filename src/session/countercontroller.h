#pragma once
// The counter's control flow, apart from any window: the start-up (recovery,
// the connections listed and their records repaired, a line already up taken
// over or questioned), the rules before a dial, and leaving the program (a
// question, a command under way finished first, the end of the desktop
// session). Windows and the tray show its state and call its slots; questions
// go through the message service.

#include "core/services.h"
#include "session/connectionsession.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace chronelle
{

class CounterController : public QObject
{
    Q_OBJECT
  public:
    // What the counter's upper part shows: the connection controls, a message
    // (a dial, a hang-up, why the program cannot be used), or the warning that
    // blinks before the allowance runs out.
    enum class Panel { Controls, Message, Warning };
    Q_ENUM(Panel)

    CounterController(const Services& services, ConnectionSession& session,
                      QObject* parent = nullptr);

    // The window the questions belong to (placed over it), if any.
    void setMessageParent(QObject* parent) { m_messageParent = parent; }
    // How the program ends (the application's exit by default; tests replace it).
    void setEndProgram(std::function<void()> endProgram) { m_endProgram = std::move(endProgram); }

    ConnectionSession& session() { return m_session; }
    const ConnectionSession& session() const { return m_session; }

    // The listed connections and the one picked among them ("" for none).
    const QStringList& entries() const { return m_entries; }
    const QString& current() const { return m_current; }
    // The start-up has listed the connections.
    bool listLoaded() const { return m_listLoaded; }

    Panel panel() const { return m_panel; }
    const QString& message() const { return m_message; }
    // The message in bold (the warning's blink).
    bool messageBold() const { return m_messageBold; }
    // The start-up checks left the program unusable: the controls stay hidden.
    bool blocked() const { return m_blocked; }
    // Leaving the program is under way: nothing else is done.
    bool isEnding() const { return m_ending; }
    bool isConnected() const { return m_session.isConnected(); }

  public slots:
    // The start-up sequence; false when the program must end (empty phonebook,
    // a line that cannot be hung up). A dial-up service that has not answered
    // yet does not hold it: the counter shows at once, its list fills as the
    // entries arrive, and the checks run once the service has answered.
    bool start();
    // The user picked a connection in the list ("" for none); picking the one
    // already picked loads it again, as it is now on disk.
    void pick(const QString& name);
    // The counter's main button: dials the picked connection or ends the
    // running one.
    void connectOrDisconnect();
    void cancelDial();
    // Leaving asked by the user: a question first; asked again once a command
    // under way is over.
    void requestQuit();
    // Leaving without a question (termination signal, end of the desktop
    // session): a running connection is disconnected and recorded first.
    void endSession();

    void showSummary();
    void showHelp();
    void showAbout();
    void showFeedback();
    void showInformationPage();
    void visitMakerSite();
    void showStatistics();
    void showOptions();
    void showJournal();
    void showInternetProperties();

  signals:
    // The list of connections changed (entries() and current()).
    void listChanged();
    // Another connection is picked (current()).
    void currentChanged(const QString& name);
    // panel(), message() or messageBold() changed.
    void viewChanged();
    // The counter is ready to be seen: placed on screen and shown.
    void counterShown();
    // The user is pointed at the list of connections.
    void listFocusWanted();
    // Questions still open are answered as closed: the session ends.
    void questionsDismissed();
    // Windows opened by the program (wired by the program).
    void optionsRequested();
    void aboutRequested();
    void feedbackRequested();
    void statisticsRequested(const QString& connection);
    void connectionStarted(const QString& name);
    void connectionEnded();

  private:
    MsgAnswer ask(const QString& text, MsgIcon icon, MsgButtons buttons);
    void showMessage(const QString& text);
    void showControls();
    bool startChecks();
    void loadList();
    // The list follows the phonebook, keeping the picked connection.
    void refillConnectionList();
    void refreshConnectionList();
    void setList(const QStringList& entries, const QString& keep);
    void connectSelected();
    void dialSelected();
    void hangUpThen(std::function<void(bool linesDown)> next);
    void showLineStillUp(bool ending);
    bool askToQuit();
    void afterCommand();
    void endProgram();
    void onDialSucceeded(const QString& name, bool reset);
    void onDialFailed(const QString& name);
    void onConnectionFinished(bool linesDown);
    void onSaveFailed(const QString& name, bool timesWritten, bool journalWritten);
    void onWarning(int count);
    void onStateChanged();

    Services m_services;
    ConnectionSession& m_session;
    QObject* m_messageParent = nullptr;
    std::function<void()> m_endProgram;
    std::function<void(bool)> m_afterHangUp; // what a hang-up asked here goes on with
    QStringList m_entries;
    QString m_current;
    Panel m_panel = Panel::Controls;
    QString m_message;
    bool m_messageBold = false;
    bool m_blocked = false;
    bool m_ending = false;
    bool m_endRequested = false;   // leave once the running command is over
    bool m_sessionEnding = false;  // the desktop session or a signal ends the program
    bool m_closeRequested = false; // ask to leave once the running command is over
    bool m_listLoaded = false;
};

} // namespace chronelle
