#pragma once
// The counter window: the dial-up connections, the three durations of the
// selected one, connecting and disconnecting, the one-second tick and the
// warning before the allowance runs out.

#include "core/recovery.h"
#include "core/services.h"

#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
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
    explicit frmChronelle(const Services& services, QWidget* parent = nullptr);

    // The load sequence; false when the program must end (empty phonebook, a
    // line that cannot be hung up).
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

    bool isConnected() const;

    // Leaving without a question (termination signal, end of the desktop
    // session): a running connection is disconnected and recorded first.
    void endSession();

    // Event handlers, public so that tests and the menus run the same code.
    void Bouton_Click(int index);
    void cboFAI_Click();
    void cmdFAI_Click();
    void Timer1_Timer();
    void TimerRecuperation_Timer();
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
    QPlainTextEdit* txtInfo = nullptr;
    QLabel* lblTempsConnexion = nullptr;
    QLabel* lblTempsTotal = nullptr;
    QLabel* lblTempsRestant = nullptr;
    QLineEdit* txtUtilisateur = nullptr;
    QLineEdit* txtPasse = nullptr;
    QLineEdit* txtURL = nullptr;
    QLineEdit* txtReinit[2] = {};
    QTimer* Timer1 = nullptr;
    QTimer* TimerRecuperation = nullptr; // rewrites the recovery ledger every minute
    QMenu* mnuAide = nullptr;
    QMenu* mnuOption = nullptr;
    QAction* mnuDeAide[7] = {};
    QAction* mnuDeOptions[5] = {};

    // The seconds texts behind the three durations.
    static QString tag(const QLabel* label);
    static void setTag(QLabel* label, const QString& value);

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
    void connectSelected();
    void disconnectSelected();
    void failedDial(const QString& name);
    void monthlyResetOf(const QString& name);
    void loadTagsFromRecord(const QString& name);
    void createMissingRecords();
    void endProgram();
    void showInformationPage();
    bool askToQuit();
    bool writeUnsaved();
    void applyRecovery();
    void useUnsavedTimes(const QString& name);

    Services m_services;
    std::function<void()> m_endProgram;
    std::function<void(QWidget*)> m_openOptions, m_openAbout, m_openFeedback;
    std::function<void(QWidget*, const QString&)> m_openStatistics; // statistics window
    bool m_blocked = false; // the start-up checks left the program unusable
    bool m_busy = false;    // a connect or disconnect command is running
    bool m_ending = false;
    // Times a disconnection could not write (a full disk, a read-only folder),
    // written at the next chance instead of being lost.
    struct Unsaved {
        QString name, used, remaining;
    };
    std::optional<Unsaved> m_unsaved;
    bool m_endRequested = false;   // leave once the running command is over
    bool m_closeRequested = false; // ask to close once the running command is over
    bool m_selectionJustChanged = false;
    qint64 m_timerStartMs = 0;       // monotonic time at which Timer1 started
    qint64 m_secondsBeforeTimer = 0; // whole seconds between the dial and Timer1
    qint64 countElapsedSeconds();
    RecoveryLedger m_ledger{QString()};
};

} // namespace chronelle
