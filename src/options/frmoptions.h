#pragma once
// The options dialog: one dial-up connection's allowance, reset day and start
// page on the first page, the program parameters on the second. Created afresh
// for each opening and run with exec(); nothing is stored until a save button
// is pressed.

#include "core/services.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace chronelle
{

class frmOptions : public QDialog
{
    Q_OBJECT
  public:
    // `counterList` is the counter window's connection list: the dialog starts on
    // its connection and, after a save, reselects it there so the counter window
    // reloads it. May be null.
    frmOptions(const Services& services, QComboBox* counterList, QWidget* parent = nullptr);

    // Open the About box and the feedback form over `parent` (F2 and F3).
    void setAboutOpener(std::function<void(QWidget*)> open) { m_openAbout = std::move(open); }
    void setFeedbackOpener(std::function<void(QWidget*)> open) { m_openFeedback = std::move(open); }

    // Event handlers, public so that tests run the same code as the controls.
    void ShowPage(int index);
    void cboFAI_Click();
    void optTemps_Click(int index);
    void chkAvertissement_Click();
    void cmdConnexion_Click();
    void cmdValider_Click(int index);
    void Bouton_Click(int index);
    void handleKey(int key);

    // Page selector and pages.
    QWidget* panneau = nullptr; // the strip that holds the page selector
    QPushButton* lblOptions[2] = {};
    QPushButton* imgOptions[2] = {};
    QFrame* Cadre[2] = {};
    QPushButton* Bouton[2] = {};

    // Connection page.
    QComboBox* cboFAI = nullptr;
    QLineEdit* txtUtilisateur = nullptr;
    QLineEdit* txtPasse = nullptr;
    QRadioButton* optTemps[2] = {};
    QComboBox* cboTemps[2] = {};
    QComboBox* cboRAZ = nullptr;
    QLineEdit* txtPageDemarrage = nullptr;
    QPushButton* cmdConnexion = nullptr;
    QPushButton* cmdValider[2] = {};

    // Parameters page.
    QCheckBox* chkAvertissement = nullptr;
    QComboBox* cboAvertissement = nullptr;
    QComboBox* cboAffichage = nullptr;
    QCheckBox* chkDemarrage = nullptr;
    QCheckBox* chkJournal = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void buildSelector();
    void buildConnectionPage();
    void buildParametersPage();
    void LoadOptions();
    void saveConnection();
    void saveParameters();
    void showAboutBox();
    void showFeedbackForm();
    QWidget* counterWindow() const;
    void reportFailedSave(const QString& firstLine, const QStringList& files);

    Services m_services;
    QComboBox* m_counterList = nullptr;
    bool m_placed = false;
    std::function<void(QWidget*)> m_openAbout;
    std::function<void(QWidget*)> m_openFeedback;
};

} // namespace chronelle
