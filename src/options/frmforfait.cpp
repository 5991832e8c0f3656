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
    setWindowTitle(QStringLiteral("Forfait de ") + connection);
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    layout->addLayout(fields);

    cboPeriode = named(new QComboBox(this), QStringLiteral("cboPeriode"),
                       QStringLiteral("Période du forfait"));
    cboPeriode->addItems({QStringLiteral("Mois (jour de réinitialisation)"),
                          QStringLiteral("Tous les N jours"),
                          QStringLiteral("Forfait unique de N jours")});
    cboPeriode->setCurrentIndex(form.kind);
    fields->addRow(QStringLiteral("Période :"), cboPeriode);
    txtJours = named(new QLineEdit(form.days, this), QStringLiteral("txtJours"),
                     QStringLiteral("Nombre de jours de la période"));
    fields->addRow(QStringLiteral("Nombre de jours (1 à 366) :"), txtJours);
    txtDebut = named(new QLineEdit(form.start, this), QStringLiteral("txtDebut"),
                     QStringLiteral("Début de la période"));
    txtDebut->setPlaceholderText(QStringLiteral("jj/mm/aaaa"));
    fields->addRow(QStringLiteral("Début de la période :"), txtDebut);

    txtVolume = named(new QLineEdit(form.volume, this), QStringLiteral("txtVolume"),
                      QStringLiteral("Volume total"));
    txtVolume->setToolTip(QStringLiteral("0 : volume illimité"));
    cboUniteVolume = named(new QComboBox(this), QStringLiteral("cboUniteVolume"),
                           QStringLiteral("Unité du volume"));
    cboUniteVolume->addItems({unitName(2, unit), unitName(3, unit)});
    cboUniteVolume->setCurrentIndex(form.volumePower == 3 ? 1 : 0);
    auto* volumeRow = new QHBoxLayout;
    volumeRow->addWidget(txtVolume);
    volumeRow->addWidget(cboUniteVolume);
    fields->addRow(QStringLiteral("Volume total (0 = illimité) :"), volumeRow);
    cboCompte =
        named(new QComboBox(this), QStringLiteral("cboCompte"), QStringLiteral("Octets comptés"));
    cboCompte->addItems(
        {QStringLiteral("Octets reçus et envoyés"), QStringLiteral("Octets reçus seulement")});
    cboCompte->setCurrentIndex(form.count == 1 ? 1 : 0);
    fields->addRow(QStringLiteral("Volume compté :"), cboCompte);

    chkCorriger = named(new QCheckBox(QStringLiteral("Corriger la consommation"), this),
                        QStringLiteral("chkCorriger"), QStringLiteral("Corriger la consommation"));
    chkCorriger->setChecked(form.correct);
    fields->addRow(chkCorriger);
    txtTempsUtilise = named(new QLineEdit(form.usedTime, this), QStringLiteral("txtTempsUtilise"),
                            QStringLiteral("Temps utilisé dans la période"));
    fields->addRow(QStringLiteral("Temps utilisé (hh:mm:ss) :"), txtTempsUtilise);
    txtVolumeUtilise =
        named(new QLineEdit(form.usedVolume, this), QStringLiteral("txtVolumeUtilise"),
              QStringLiteral("Volume utilisé dans la période"));
    fields->addRow(QStringLiteral("Volume utilisé (même unité) :"), txtVolumeUtilise);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save =
        buttons->addButton(QStringLiteral("&Enregistrer"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("cmdEnregistrer"));
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdAnnuler"));
    layout->addWidget(buttons);
    connect(save, &QPushButton::clicked, this, &frmForfait::cmdEnregistrer_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cboPeriode, &QComboBox::currentIndexChanged, this, &frmForfait::enableEntries);
    connect(chkCorriger, &QCheckBox::toggled, this, &frmForfait::enableEntries);
    enableEntries();
}

void frmForfait::enableEntries()
{
    const bool days = cboPeriode->currentIndex() > 0;
    txtJours->setEnabled(days);
    txtDebut->setEnabled(days);
    txtTempsUtilise->setEnabled(chkCorriger->isChecked());
    txtVolumeUtilise->setEnabled(chkCorriger->isChecked());
}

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
    const PlanFormResult read = readPlanForm(form(), m_unit, m_services.clock->now().date());
    if (!read.problem.isEmpty()) {
        m_services.messages->show(this, windowTitle(), read.problem, MsgIcon::Exclamation,
                                  MsgButtons::Ok);
        return;
    }
    m_choices = read.choices;
    accept();
}

} // namespace chronelle
