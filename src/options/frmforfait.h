#pragma once
// The plan of one connection ("Forfait"): the kind of period with its length
// and start, the volume allowance and what it counts, and the correction of
// what was used in the period. It takes the entries and gives back the
// choices read from them; nothing is stored here.

#include "core/services.h"
#include "options/optionslogic.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace chronelle
{

class frmForfait : public QDialog
{
    Q_OBJECT
  public:
    frmForfait(const Services& services, const QString& connection, const PlanForm& form, int unit,
               QWidget* parent = nullptr);

    // The choices once "Enregistrer" took them; none before or when cancelled.
    const std::optional<PlanChoices>& choices() const { return m_choices; }
    // The entries as they stand.
    PlanForm form() const;
    // "Enregistrer": the entries are read; one refused is said in French and
    // the dialog stays open.
    void cmdEnregistrer_Click();

    QComboBox* cboPeriode = nullptr;
    QLineEdit* txtJours = nullptr;
    QLineEdit* txtDebut = nullptr;
    QLineEdit* txtVolume = nullptr;
    QComboBox* cboUniteVolume = nullptr;
    QComboBox* cboCompte = nullptr;
    QCheckBox* chkCorriger = nullptr;
    QLineEdit* txtTempsUtilise = nullptr;
    QLineEdit* txtVolumeUtilise = nullptr;

  private:
    void enableEntries();

    Services m_services;
    int m_unit = 1024;
    std::optional<PlanChoices> m_choices;
};

} // namespace chronelle
