#pragma once
// The counter window: a view of the connection session and its controller. It
// lists the dial-up connections, shows the three durations of the selected one
// and the warning before the allowance runs out, and forwards clicks, keys and
// menus to the controller.

#include "core/services.h"
#include "session/connectionsession.h"
#include "session/countercontroller.h"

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
    frmChronelle(const Services& services, CounterController& controller,
                 QWidget* parent = nullptr);

    // The load sequence (the controller's); false when the program must end.
    bool start() { return m_controller.start(); }

    // How the program ends (the application's exit by default; tests replace it).
    void setEndProgram(std::function<void()> endProgram)
    {
        m_controller.setEndProgram(std::move(endProgram));
    }
    // Opens the options dialog, About box, feedback form and statistics window
    // over this window (wired by the program).
    void setOptionsOpener(std::function<void(QWidget*)> open) { m_openOptions = std::move(open); }
    void setAboutOpener(std::function<void(QWidget*)> open) { m_openAbout = std::move(open); }
    void setFeedbackOpener(std::function<void(QWidget*)> open) { m_openFeedback = std::move(open); }
    void setStatisticsOpener(std::function<void(QWidget*, const QString&)> open)
    {
        m_openStatistics = std::move(open);
    }
    QAction* mnuStatistiques = nullptr; // after "Journal des connexions..."
    void openStatistics() { m_controller.showStatistics(); }

    bool isConnected() const { return m_session.isConnected(); }
    ConnectionSession& session() { return m_session; }
    CounterController& controller() { return m_controller; }

    // Leaving without a question (termination signal, end of the desktop
    // session).
    void endSession() { m_controller.endSession(); }

    // Event handlers: each forwards what the user did to the controller.
    void Bouton_Click(int index);
    void cboFAI_Click();
    void cmdFAI_Click() { m_controller.showSummary(); }
    void Timer1_Timer() { m_session.tick(); }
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
    void showList();
    void showCurrent();
    void showPanel();
    void showLineState();
    void showRecord();
    void showUsedTime();
    void showCounter();

    Services m_services;
    CounterController& m_controller;
    ConnectionSession& m_session;
    std::function<void(QWidget*)> m_openOptions, m_openAbout, m_openFeedback;
    std::function<void(QWidget*, const QString&)> m_openStatistics;
    bool m_selectionJustChanged = false;
    bool m_remainingExceeded = false; // lblTempsRestant shows the exceeded colour
    bool m_warningShown = false;      // the warning blinks in place of the buttons
};

} // namespace chronelle
