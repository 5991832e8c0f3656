#pragma once
// The statistics window: for a connection (or all) and a period, the totals,
// the time per day against the allowance's even pace, the last twelve months,
// and the exports. It shows a StatisticsModel and forwards the choices to it.

#include "core/services.h"
#include "stats/savedialog.h"
#include "stats/statisticsmodel.h"

#include <QDialog>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace chronelle
{

class frmStatistiques : public QDialog
{
    Q_OBJECT
  public:
    frmStatistiques(const Services& services, SaveDialogService& saveDialog, StatisticsModel& model,
                    QWidget* parent = nullptr);

    // Handlers, public so that tests run the same code as the mouse.
    void cmdExportCsv_Click();
    void cmdExportImage_Click();
    // The window's keys: F1 opens the help page; true when the key was used.
    bool Form_KeyDown(int key);

    QComboBox* cboConnexion = nullptr;
    QComboBox* cboPeriode = nullptr;
    QLineEdit* txtTempsUtilise = nullptr;
    QLineEdit* txtConnexions = nullptr;
    QLineEdit* txtMoyenne = nullptr;
    QLineEdit* txtPlusLongue = nullptr;
    QLineEdit* txtForfait = nullptr;
    QLineEdit* txtRestant = nullptr;
    QLineEdit* txtRythme = nullptr; // the allowance's even pace
    QLineEdit* txtBudget = nullptr;
    QLineEdit* txtRecus = nullptr;   // the data received in the period
    QLineEdit* txtEnvoyes = nullptr; // the data sent
    QLineEdit* txtIllisibles = nullptr;
    // "Consommation corrigée le …", one line per correction in the period.
    QLabel* lblCorrections = nullptr;
    QLineEdit* txtRythmeVolume = nullptr; // the volume allowance's even pace
    QLineEdit* txtPrevision = nullptr;    // the forecasts of the current period
    QChartView* chtJours = nullptr;
    QTableWidget* tblMois = nullptr;
    QPushButton* cmdExportCsv = nullptr;
    QPushButton* cmdExportImage = nullptr;
    QPushButton* cmdAide = nullptr;
    QPushButton* cmdFermer = nullptr;
    QLabel* lblEnregistrement = nullptr; // "Fichier enregistré : ..." after an export

    // The chart as a picture, as the image export saves it.
    QImage chartImage() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildControls();
    // Opens at its designed size, or the screen's room when that is smaller.
    void fitOnScreen();
    void showModel();
    void showChart();
    void showMonths();
    QLineEdit* addFigure(QFormLayout* form, const QString& caption, const QString& name);
    void setFigureVisible(QLineEdit* figure, bool visible);
    void saveFailed(const QString& path);
    // Tells in the window where an export went.
    void saved(const QString& path);

    Services m_services;
    SaveDialogService& m_saveDialog;
    StatisticsModel& m_model;
    QFormLayout* m_figures = nullptr;
    QLabel* m_restantCaption = nullptr;
    QChart* m_chart = nullptr;
};

} // namespace chronelle
