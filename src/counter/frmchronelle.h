#pragma once
// The counter window: a view of the connection session. It lists the dial-up
// connections, shows the three durations of the selected one and the warning
// before the allowance runs out, and forwards clicks and keys to the session.

#include "core/services.h"
#include "session/connectionsession.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace chronelle
{

class frmChronelle : public QWidget
{
    Q_OBJECT
  public:
    frmChronelle(const Services& services, ConnectionSession& session, QWidget* parent = nullptr);

    // The load sequence; false when the program must end (empty phonebook, a
    // line that cannot be hung up). A dial-up service that has not answered yet
    // does not hold it: the window shows at once, its list fills as the entries
    // arrive, and the checks run once the service has answered.
    bool start();

    // How the program ends (the application's exit by default; tests replace it).
    void setEndProgram(std::function<void()> endProgram) { m_endProgram = std::move(endProgram); }
    // Opens the options dialog, About box and feedback form (wired by the program).
    void setOptionsOpener(std::function<void(QWidget*)> open) { m_openOptions = std::move(open); }
    void setAboutOpener(std::function<void(QWidget*)> open) { m_openAbout = std::move(open); }
    void setFeedbackOpener(std::function<void(QWidget*)> open) { m_openFeedback = std::move(open); }
    // --- Statistics window (options menu item and F6) ---
    // Opens the statistics window on the named connection (wired by the program).
    void setStatisticsOpener(std::function<void(QWidget*, const QString&)> open)
    {
        m_openStatistics = std::move(open);
    }
    QAction* mnuStatistiques = nullptr; // after "Journal des connexions..."
    void openStatistics();
    // --- end of the statistics window's lines ---

    bool isConnected() const { return m_session.isConnected(); }
    ConnectionSession& session() { return m_session; }

    // Leaving without a question (termination signal, end of the desktop
    // session): a running connection is disconnected and recorded first.
    void endSession();

    // Event handlers, public so that tests and the menus run the same code.
    void Bouton_Click(int index);
    void cboFAI_Click();
    void cmdFAI_Click();
    void Timer1_Timer();
    void mnuDeAide_Click(int index);
    void mnuDeOptions_Click(int index);
    void handleKey(int key);
    void ShowDuration(QLabel* label, const QString& text);
    void updateTooltip(QObject* control);

    // Controls, named as in the rest of the program.
    QFrame* Frame1 = nullptr;
    QPushButton* cmdFAI = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cboFAI = nullptr;
    QPushButton* Bouton[3] = {};
    QPushButton* cmdAnnuler = nullptr; // in place of "Connexion" while a dial runs
    QPlainTextEdit* txtInfo = nullptr;
    QLabel* lblTempsConnexion = nullptr;
    QLabel* lblTempsTotal = nullptr;
    QLabel* lblTempsRestant = nullptr;
    QTimer* Timer1 = nullptr; // the session's one-second tick
    QMenu* mnuAide = nullptr;
    QMenu* mnuOption = nullptr;
    QAction* mnuDeAide[7] = {};
    QAction* mnuDeOptions[5] = {};

  signals:
    void connectionStarted(const QString& name);
    void connectionEnded();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void buildMenus();
    void showInfo(const QString& text);
    void showFrame();
    bool startChecks();
    // The list follows the phonebook, keeping the selected connection.
    void refillConnectionList();
    void showRecord();
    void showUsedTime();
    void connectSelected();
    void dialSelected();
    void onDialSucceeded(const QString& name, bool reset);
    void onDialFailed(const QString& name);
    void onDialCancelled();
    void onLineTakenOver(const QString& name);
    void onConnectionFinished(const QString& name, bool linesDown);
    void onSaveFailed(const QString& name, bool timesWritten, bool journalWritten);
    void onLedgerUnwritable(const QString& path);
    void onResetDateReplaced(const QString& name, const QString& nextValue);
    void onWarning(int count);
    void onStateChanged();
    // Connections added, removed or renamed in the dial-up service; the
    // selected one stays selected.
    void refreshConnectionList();
    void hangUpThen(std::function<void(bool linesDown)> next);
    void afterCommand();
    void endProgram();
    void showInformationPage();
    bool askToQuit();
    void showLineStillUp(bool ending);

    Services m_services;
    ConnectionSession& m_session;
    std::function<void()> m_endProgram;
    std::function<void(QWidget*)> m_openOptions, m_openAbout, m_openFeedback;
    std::function<void(QWidget*, const QString&)> m_openStatistics; // statistics window
    std::function<void(bool)> m_afterHangUp; // what a hang-up asked here goes on with
    bool m_blocked = false;                  // the start-up checks left the program unusable
    bool m_ending = false;
    bool m_endRequested = false;   // leave once the running command is over
    bool m_sessionEnding = false;  // the desktop session or a signal ends the program
    bool m_closeRequested = false; // ask to close once the running command is over
    bool m_selectionJustChanged = false;
    bool m_remainingExceeded = false; // lblTempsRestant shows the exceeded colour
    bool m_warningShown = false;      // the warning blinks in place of the buttons
    bool m_listLoaded = false;        // the start-up listed the connections
};

} // namespace chronelle
