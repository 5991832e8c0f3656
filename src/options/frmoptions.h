#pragma once
// The options dialog: one dial-up connection's allowance, reset day and start
// page on the first page, the program parameters on the second, how
// connections are followed (counting, notifications, hang-up, tray) on the third. Created afresh
// for each opening and run with exec(); nothing is stored until a save button
// is pressed.

#include "core/connectionrecord.h"
#include "core/services.h"
#include "core/settings.h"
#include "options/optionslogic.h"

#include <QDialog>

#include <functional>
#include <optional>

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
    // The dialog starts on the connection named `selected` (the counter window's)
    // and saves records through `store`; its parameters and "Suivi" pages show
    // `values`. `counterFrame` is the counter window's frame in pixels, the
    // place "Position actuelle" keeps.
    frmOptions(const Services& services, RecordStore& store, const QString& selected,
               const OptionsValues& values, const QRect& counterFrame, QWidget* parent = nullptr);

    // The parameters and "Suivi" pages' choices as they stand.
    OptionsValues values() const;

    // Open the About box and the feedback form over `parent` (F2 and F3).
    void setAboutOpener(std::function<void(QWidget*)> open) { m_openAbout = std::move(open); }
    void setFeedbackOpener(std::function<void(QWidget*)> open) { m_openFeedback = std::move(open); }
    // Asks the plan of a connection ("Forfait…"): the entries in, the choices
    // out (none when cancelled). By default the plan dialog.
    using PlanAsker =
        std::function<std::optional<PlanChoices>(const QString& name, const PlanForm&, int unit)>;
    void setPlanAsker(PlanAsker ask) { m_askPlan = std::move(ask); }

    // Event handlers, public so that tests run the same code as the controls.
    void ShowPage(int index);
    void cboFAI_Click();
    void optTemps_Click(int index);
    void chkAvertissement_Click();
    void cmdConnexion_Click();
    // "Forfait…": the plan of the selected connection, saved at once.
    void cmdForfait_Click();
    void cmdValider_Click(int index);
    void Bouton_Click(int index);
    void handleKey(int key);

    // Page selector and pages.
    QWidget* panneau = nullptr; // the strip that holds the page selector
    static constexpr int kPages = 3;
    QPushButton* lblOptions[kPages] = {};
    QPushButton* imgOptions[kPages] = {};
    QFrame* Cadre[kPages] = {};
    QPushButton* Bouton[2] = {};

    // Connection page.
    QComboBox* cboFAI = nullptr;
    QLineEdit* txtUtilisateur = nullptr;
    QLineEdit* txtPasse = nullptr;
    QLabel* lblIdentifiants = nullptr; // where the stored credentials change
    QRadioButton* optTemps[2] = {};
    QComboBox* cboTemps[2] = {};
    QComboBox* cboRAZ = nullptr;
    QLineEdit* txtPageDemarrage = nullptr;
    QPushButton* cmdConnexion = nullptr;
    QPushButton* cmdForfait = nullptr;
    QPushButton* cmdValider[kPages] = {};

    // Parameters page.
    QCheckBox* chkAvertissement = nullptr;
    QComboBox* cboAvertissement = nullptr;
    QComboBox* cboAffichage = nullptr;
    QCheckBox* chkDemarrage = nullptr;
    QCheckBox* chkJournal = nullptr;
    QLineEdit* txtAlertes = nullptr; // "alertes": percentages of either allowance
    QComboBox* cboUnites = nullptr;  // "unites": 1024 (Ko, Mo, Go) or 1000 (kB, MB, GB)
    QComboBox* cboLangue = nullptr;  // "langue": auto, fr or en, applied at the next start

    // Tracking page ("Suivi"), saved with the parameters.
    QCheckBox* chkSuiviAutomatique = nullptr;
    QCheckBox* chkNotifications = nullptr;
    QCheckBox* chkRaccrocher = nullptr;
    QCheckBox* chkZoneNotification = nullptr;

  signals:
    // A connection's settings were saved (or their save was tried): the counter
    // window shows that connection as it is now on disk.
    void connectionSaved(const QString& name);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void buildSelector();
    QFrame* newPage(int index, const QString& heading);
    void newSaveButton(QFrame* page, int index, const QString& caption, const QString& tooltip);
    void buildConnectionPage();
    void buildParametersPage();
    void buildTrackingPage();
    void showValues(const OptionsValues& values);
    void LoadOptions(const OptionsValues& values);
    void saveConnection();
    void saveParameters();
    void showAboutBox();
    void showFeedbackForm();
    void reportFailedSave(const QString& firstLine, const QStringList& files);

    Services m_services;
    RecordStore& m_store;
    QString m_selected;
    QRect m_counterFrame;
    bool m_placed = false;
    std::function<void(QWidget*)> m_openAbout;
    std::function<void(QWidget*)> m_openFeedback;
    PlanAsker m_askPlan;
};

} // namespace chronelle
