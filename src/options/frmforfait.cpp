/*
 * A dialog that edits one connection's plan: the period kind, its length and start, the volume
 * allowance with its unit and what it counts, and an optional correction of time and volume
 * already used. The constructor fills each control from a PlanForm, and enableEntries keeps the
 * dependent fields usable only when they apply. Enregistrer collects the raw text through form()
 * and hands it to readPlanForm with the byte unit and today's date. A refusal is shown and the
 * dialog stays open; otherwise the read choices are kept and the dialog accepts, so choices() is
 * empty after Annuler.
 */
#include "options/frmforfait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace chronelle
{

namespace
{

// Sets the object name for lookup and the accessible name for assistive tools, and returns the
// same pointer so it can wrap a `new` inline.
template <typename W> W* named(W* widget, const QString& name, const QString& accessible)
{
    widget->setObjectName(name);
    widget->setAccessibleName(accessible);
    return widget;
}

} // namespace

frmForfait::frmForfait(const Services& services, const QString& connection, const PlanForm& form,
                       int unit, QWidget* parent)
    : QDialog(parent), m_services(services), m_unit(unit)
{
    setObjectName(QStringLiteral("frmForfait"));
    setWindowTitle(tr("Forfait de %1").arg(connection));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    layout->addLayout(fields);

    cboPeriode = named(new QComboBox(this), QStringLiteral("cboPeriode"), tr("Période du forfait"));
    cboPeriode->addItems({tr("Mois (jour de réinitialisation)"), tr("Tous les N jours"),
                          tr("Forfait unique de N jours")});
    // form.kind is used directly as the index: 0 is the monthly period, 1 every N days, 2 a single
    // N-day plan, in the order of the items above.
    cboPeriode->setCurrentIndex(form.kind);
    fields->addRow(tr("Période :"), cboPeriode);
    txtJours = named(new QLineEdit(form.days, this), QStringLiteral("txtJours"),
                     tr("Nombre de jours de la période"));
    fields->addRow(tr("Nombre de jours (1 à 366) :"), txtJours);
    txtDebut = named(new QLineEdit(form.start, this), QStringLiteral("txtDebut"),
                     tr("Début de la période"));
    txtDebut->setPlaceholderText(tr("jj/mm/aaaa"));
    fields->addRow(tr("Début de la période :"), txtDebut);

    txtVolume =
        named(new QLineEdit(form.volume, this), QStringLiteral("txtVolume"), tr("Volume total"));
    txtVolume->setToolTip(tr("0 : volume illimité"));
    cboUniteVolume =
        named(new QComboBox(this), QStringLiteral("cboUniteVolume"), tr("Unité du volume"));
    // Only two powers are offered; form() maps index 1 back to power 3 and index 0 to power 2, so
    // any other stored power is shown and saved as 2.
    cboUniteVolume->addItems({unitName(2, unit), unitName(3, unit)});
    cboUniteVolume->setCurrentIndex(form.volumePower == 3 ? 1 : 0);
    auto* volumeRow = new QHBoxLayout;
    volumeRow->addWidget(txtVolume);
    volumeRow->addWidget(cboUniteVolume);
    fields->addRow(tr("Volume total (0 = illimité) :"), volumeRow);
    cboCompte = named(new QComboBox(this), QStringLiteral("cboCompte"), tr("Octets comptés"));
    cboCompte->addItems({tr("Octets reçus et envoyés"), tr("Octets reçus seulement")});
    // A count of 1 means received bytes only; any other value shows both directions, and form()
    // writes 2 for that item.
    cboCompte->setCurrentIndex(form.count == 1 ? 1 : 0);
    fields->addRow(tr("Volume compté :"), cboCompte);

    chkCorriger = named(new QCheckBox(tr("Corriger la consommation"), this),
                        QStringLiteral("chkCorriger"), tr("Corriger la consommation"));
    chkCorriger->setChecked(form.correct);
    fields->addRow(chkCorriger);
    txtTempsUtilise = named(new QLineEdit(form.usedTime, this), QStringLiteral("txtTempsUtilise"),
                            tr("Temps utilisé dans la période"));
    fields->addRow(tr("Temps utilisé (hh:mm:ss) :"), txtTempsUtilise);
    txtVolumeUtilise =
        named(new QLineEdit(form.usedVolume, this), QStringLiteral("txtVolumeUtilise"),
              tr("Volume utilisé dans la période"));
    fields->addRow(tr("Volume utilisé (même unité) :"), txtVolumeUtilise);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = buttons->addButton(tr("&Enregistrer"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("cmdEnregistrer"));
    QPushButton* cancel = buttons->addButton(tr("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdAnnuler"));
    layout->addWidget(buttons);
    connect(save, &QPushButton::clicked, this, &frmForfait::cmdEnregistrer_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cboPeriode, &QComboBox::currentIndexChanged, this, &frmForfait::enableEntries);
    connect(chkCorriger, &QCheckBox::toggled, this, &frmForfait::enableEntries);
    // Run once by hand so the enabled state matches the initial form before any signal has fired.
    enableEntries();
}

void frmForfait::enableEntries()
{
    // Index 0 is the monthly kind, which takes no day count or start date, so both fields are
    // disabled; the two N-day kinds enable them.
    const bool days = cboPeriode->currentIndex() > 0;
    txtJours->setEnabled(days);
    txtDebut->setEnabled(days);
    // The used-time and used-volume fields only take input while the correction is checked; form()
    // still reads their text either way.
    txtTempsUtilise->setEnabled(chkCorriger->isChecked());
    txtVolumeUtilise->setEnabled(chkCorriger->isChecked());
}

// Only collects the raw text and indices; nothing is checked here, readPlanForm does all
// validation.
PlanForm frmForfait::form() const
{
    PlanForm form;
    form.kind = cboPeriode->currentIndex();
    form.days = txtJours->text();
    form.start = txtDebut->text();
    form.volume = txtVolume->text();
    form.volumePower = cboUniteVolume->currentIndex() == 1 ? 3 : 2;
    form.count = cboCompte->currentIndex() == 1 ? 1 : 2;
    form.correct = chkCorriger->isChecked();
    form.usedTime = txtTempsUtilise->text();
    form.usedVolume = txtVolumeUtilise->text();
    return form;
}

void frmForfait::cmdEnregistrer_Click()
{
    // Today's date comes from the clock service, so a start date or period end can be judged
    // against it.
    const PlanFormResult read = readPlanForm(form(), m_unit, m_services.clock->now().date());
    // A non-empty problem text means the entries were refused; it is shown with the dialog's own
    // title.
    if (!read.problem.isEmpty()) {
        m_services.messages->show(this, windowTitle(), read.problem, MsgIcon::Exclamation,
                                  MsgButtons::Ok);
        return;
    }
    // m_choices is set only on this path, which is why a cancelled or closed dialog leaves
    // choices() empty.
    m_choices = read.choices;
    accept();
}

} // namespace chronelle
