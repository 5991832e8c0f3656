/*
 * The statistics window, built in code: it lays out the connection and period choices, a form of
 * figures, a chart of minutes per day, a table of months and the export buttons, then fills all of
 * them from a StatisticsModel. The combo boxes hand the chosen index to the model's
 * selectConnection and selectPeriod, and each time the model signals changed, showModel refills
 * the period list, the figures, the chart and the table. The two exports save either the model's
 * CSV text or a grab of the chart view, writing both through writeFileAtomically. F1, or the Aide
 * button, opens the help page.
 */
#include "stats/frmstatistiques.h"

#include "core/atomicfile.h"
#include "core/duration.h"
#include "core/language.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/statsexport.h"
#include "core/volume.h"
#include "ui/appearance.h"
#include "ui/shellutils.h"

#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace chronelle
{

namespace
{

// Only a count of exactly 1 takes the singular; every other count, 0 included, takes the plural
// form with the number in it.
QString daysText(int days)
{
    return days == 1
               ? QCoreApplication::translate("chronelle::frmStatistiques", "1 jour")
               : QCoreApplication::translate("chronelle::frmStatistiques", "%1 jours").arg(days);
}

} // namespace

// The widgets must exist before the first showModel call writes into them. The changed signal is
// connected only after that first fill.
frmStatistiques::frmStatistiques(const Services& services, SaveDialogService& saveDialog,
                                 StatisticsModel& model, QWidget* parent)
    : QDialog(parent), m_services(services), m_saveDialog(saveDialog), m_model(model)
{
    setObjectName(QStringLiteral("frmStatistiques"));
    setWindowTitle(tr("Statistiques"));
    setWindowIcon(programIcon());
    buildControls();
    showModel();
    connect(&m_model, &StatisticsModel::changed, this, &frmStatistiques::showModel);
    // This warning is raised while the dialog is being constructed, so it is parented to the
    // caller's widget rather than to this window.
    if (m_model.journalOverLimit())
        m_services.messages->show(
            parent, kTitle,
            lines({tr("Le journal des connexions dépasse sa taille limite (1 Go) et n'a "
                      "pas été lu:"),
                   JournalPath(),
                   tr("Les statistiques ne comptent donc aucune connexion. À la prochaine "
                      "déconnexion ou au prochain démarrage, le programme le met de côté sous le "
                      "nom "
                      "\"journal.txt.endommage\" et commence un nouveau journal.")}),
            MsgIcon::Exclamation, MsgButtons::Ok);
}

namespace
{
// The floor for every figure's width, here and again when showModel widens a figure to fit its
// text.
const int kFigureWidth = 150; // the least width of a figure
} // namespace

// Each figure is a read-only, frameless line edit, so it reads like a label but its text can still
// be selected and copied. The label is its buddy and is added to the same form row, so
// setFigureVisible hides both together.
QLineEdit* frmStatistiques::addFigure(QFormLayout* form, const QString& caption,
                                      const QString& name)
{
    auto* figure = new QLineEdit(this);
    figure->setObjectName(name);
    figure->setReadOnly(true);
    figure->setFrame(false);
    figure->setAccessibleName(caption);
    figure->setMinimumWidth(kFigureWidth);
    // "Temps utilisé :" in French, "Time used:" in English.
    auto* label = new QLabel(tr("%1 :", "a figure's caption").arg(caption), this);
    label->setBuddy(figure);
    form->addRow(label, figure);
    // showModel switches this caption between "Temps restant" and "Dépassement" and dereferences
    // it, so the txtRestant row must be made through this method under exactly this name.
    if (name == QLatin1String("txtRestant"))
        m_restantCaption = label;
    return figure;
}

void frmStatistiques::buildControls()
{
    auto* top = new QHBoxLayout;
    auto* lblConnexion = new QLabel(tr("&Connexion :"), this);
    cboConnexion = new QComboBox(this);
    cboConnexion->setObjectName(QStringLiteral("cboConnexion"));
    cboConnexion->setAccessibleName(tr("Connexion"));
    cboConnexion->setMinimumContentsLength(14);
    lblConnexion->setBuddy(cboConnexion);
    auto* lblPeriode = new QLabel(tr("&Période :"), this);
    cboPeriode = new QComboBox(this);
    cboPeriode->setObjectName(QStringLiteral("cboPeriode"));
    cboPeriode->setAccessibleName(tr("Période"));
    cboPeriode->setMinimumContentsLength(24);
    lblPeriode->setBuddy(cboPeriode);
    top->addWidget(lblConnexion);
    // Stretch factors 1 and 2: the period box gets twice as much of the spare width as the
    // connection box.
    top->addWidget(cboConnexion, 1);
    top->addSpacing(12);
    top->addWidget(lblPeriode);
    top->addWidget(cboPeriode, 2);

    auto* totals = new QGroupBox(tr("Totaux de la période"), this);
    totals->setObjectName(QStringLiteral("fraTotaux"));
    // Kept so that setFigureVisible can hide or show whole rows later.
    m_figures = new QFormLayout(totals);
    txtTempsUtilise = addFigure(m_figures, tr("Temps utilisé"), QStringLiteral("txtTempsUtilise"));
    txtConnexions =
        addFigure(m_figures, tr("Nombre de connexions"), QStringLiteral("txtConnexions"));
    txtMoyenne = addFigure(m_figures, tr("Durée moyenne"), QStringLiteral("txtMoyenne"));
    txtPlusLongue =
        addFigure(m_figures, tr("Connexion la plus longue"), QStringLiteral("txtPlusLongue"));
    txtForfait = addFigure(m_figures, tr("Forfait"), QStringLiteral("txtForfait"));
    txtRestant = addFigure(m_figures, tr("Temps restant"), QStringLiteral("txtRestant"));
    txtRythme = addFigure(m_figures, tr("Rythme régulier"), QStringLiteral("txtRythme"));
    txtBudget = addFigure(m_figures, tr("Budget par jour"), QStringLiteral("txtBudget"));
    txtRecus = addFigure(m_figures, tr("Données reçues"), QStringLiteral("txtRecus"));
    txtEnvoyes = addFigure(m_figures, tr("Données envoyées"), QStringLiteral("txtEnvoyes"));
    txtRythmeVolume =
        addFigure(m_figures, tr("Volume : rythme régulier"), QStringLiteral("txtRythmeVolume"));
    txtPrevision = addFigure(m_figures, tr("Prévision"), QStringLiteral("txtPrevision"));
    txtIllisibles =
        addFigure(m_figures, tr("Lignes illisibles du journal"), QStringLiteral("txtIllisibles"));

    // The chart is created without a parent and handed to the view. With animation off, each
    // rebuilt chart is drawn in its final state at once, and that is the state the image export
    // grabs.
    m_chart = new QChart;
    m_chart->setTitle(tr("Temps par jour"));
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_chart->setAnimationOptions(QChart::NoAnimation);
    chtJours = new QChartView(m_chart, this);
    chtJours->setObjectName(QStringLiteral("chtJours"));
    chtJours->setAccessibleName(tr("Temps par jour"));
    chtJours->setRenderHint(QPainter::Antialiasing);
    chtJours->setMinimumSize(240, 200);

    lblCorrections = new QLabel(this);
    lblCorrections->setObjectName(QStringLiteral("lblCorrections"));
    lblCorrections->setAccessibleName(tr("Corrections de la consommation"));
    // Plain text, so the notices are never read as markup.
    lblCorrections->setTextFormat(Qt::PlainText);
    lblCorrections->setWordWrap(true);
    lblCorrections->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(totals);
    left->addWidget(lblCorrections);
    left->addStretch(1);
    middle->addLayout(left);
    middle->addWidget(chtJours, 1);

    auto* lblMois = new QLabel(tr("&Douze derniers mois :"), this);
    tblMois = new QTableWidget(this);
    tblMois->setObjectName(QStringLiteral("tblMois"));
    tblMois->setAccessibleName(tr("Douze derniers mois"));
    tblMois->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblMois->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblMois->verticalHeader()->setVisible(false);
    tblMois->setMinimumHeight(120);
    lblMois->setBuddy(tblMois);

    auto* buttons = new QHBoxLayout;
    // autoDefault is off on every button, so only cmdFermer is the default button and Enter closes
    // the window.
    const auto button = [this](const QString& caption, const QString& name,
                               const QString& accessible) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAccessibleName(accessible);
        b->setAutoDefault(false);
        return b;
    };
    cmdExportCsv =
        button(tr("Exporter en C&SV..."), QStringLiteral("cmdExportCsv"), tr("Exporter en CSV"));
    cmdExportCsv->setToolTip(tr("Enregistrer le tableau des jours de la période"));
    cmdExportImage = button(tr("Exporter l'&image..."), QStringLiteral("cmdExportImage"),
                            tr("Exporter l'image"));
    cmdExportImage->setToolTip(tr("Enregistrer le graphique en image PNG"));
    cmdAide = button(tr("&Aide"), QStringLiteral("cmdAide"), tr("Aide"));
    cmdFermer = button(tr("&Fermer"), QStringLiteral("cmdFermer"), tr("Fermer"));
    cmdFermer->setDefault(true);
    // Says where the last export went.
    lblEnregistrement = new QLabel(this);
    lblEnregistrement->setObjectName(QStringLiteral("lblEnregistrement"));
    lblEnregistrement->setMinimumWidth(0);
    // An Ignored horizontal policy lets a long saved path be cut off instead of widening the
    // window. saved() also puts the whole text in the tooltip.
    lblEnregistrement->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    buttons->addWidget(cmdExportCsv);
    buttons->addWidget(cmdExportImage);
    buttons->addWidget(lblEnregistrement, 1);
    buttons->addWidget(cmdAide);
    buttons->addWidget(cmdFermer);

    // Everything but the buttons scrolls when the screen is too small for it
    // (640 x 480, a scaled screen): the buttons stay in sight.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("corps"));
    auto* content = new QVBoxLayout(body);
    content->setContentsMargins(0, 0, 0, 0);
    content->addLayout(top);
    // The chart row and the month table share the extra height 3 to 2.
    content->addLayout(middle, 3);
    content->addWidget(lblMois);
    content->addWidget(tblMois, 2);
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("defilement"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setFocusPolicy(Qt::NoFocus); // the controls inside take the focus, and are
                                           // scrolled into sight when they do
    scroller->setWidget(body);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroller, 1);
    layout->addLayout(buttons);

    // The connection list is filled only once, while showModel rebuilds the period list on every
    // change. activated is emitted only for the user's choices, so the setCurrentIndex calls in
    // showModel do not send anything back to the model.
    for (const QString& name : m_model.connectionChoices())
        cboConnexion->addItem(name);
    connect(cboConnexion, &QComboBox::activated, &m_model, &StatisticsModel::selectConnection);
    connect(cboPeriode, &QComboBox::activated, &m_model, &StatisticsModel::selectPeriod);
    connect(cmdExportCsv, &QPushButton::clicked, this, &frmStatistiques::cmdExportCsv_Click);
    connect(cmdExportImage, &QPushButton::clicked, this, &frmStatistiques::cmdExportImage_Click);
    // The button goes through the same F1 path as the key.
    connect(cmdAide, &QPushButton::clicked, this, [this] { Form_KeyDown(Qt::Key_F1); });
    connect(cmdFermer, &QPushButton::clicked, this, &QDialog::accept);
    // Called last, once the layout is complete, so minimumSizeHint reflects every control.
    fitOnScreen();
}

void frmStatistiques::fitOnScreen()
{
    // The size it is designed for, within the room the screen has (frame and
    // title bar left out).
    const QList<QRect> areas =
        m_services.screen ? m_services.screen->availableAreas() : desktopAreas();
    QSize size(860, 640);
    // For example, an area of 800 x 600 bounds the size to 784 x 560. On 1920 x 1080 the size
    // stays 860 x 640. With no areas at all, the designed size is used as it is.
    if (!areas.isEmpty())
        size = size.boundedTo(areas.first().size() - QSize(16, 40));
    // Never smaller than the layout's minimum size hint.
    resize(size.expandedTo(minimumSizeHint()));
}

void frmStatistiques::setFigureVisible(QLineEdit* figure, bool visible)
{
    m_figures->setRowVisible(figure, visible);
}

void frmStatistiques::showModel()
{
    // The unit is read again on each refill, falling back to 1024 when there is no settings store.
    // showChart and showMonths do the same.
    const int unit =
        m_services.settings ? readUnits(m_services.settings->read(kUnitesSetting)) : 1024;
    cboConnexion->setCurrentIndex(m_model.connectionIndex());
    // The period choices depend on the model's current state, so the list is cleared and refilled
    // every time.
    cboPeriode->clear();
    for (const StatisticsModel::PeriodChoice& choice : m_model.periodChoices())
        cboPeriode->addItem(choice.label);
    cboPeriode->setCurrentIndex(m_model.periodIndex());

    const PeriodTotals& totals = m_model.totals();
    txtTempsUtilise->setText(FormatDuration(totals.seconds));
    txtConnexions->setText(QString::number(totals.connections));
    txtMoyenne->setText(FormatDuration(totals.average));
    txtPlusLongue->setText(FormatDuration(totals.longest));

    const AllowanceFigures& allowance = m_model.allowance();
    // The Forfait row follows the period's allowance flag. When a limit exists it shows the total;
    // otherwise it shows the unlimited caption.
    const bool record = m_model.period().allowance;
    setFigureVisible(txtForfait, record);
    txtForfait->setText(allowance.limited ? FormatDuration(allowance.total) : unlimitedCaption());
    setFigureVisible(txtRestant, allowance.limited);
    // A negative remainder is an overrun: the caption and the accessible name switch, and the
    // magnitude is shown. For example, a remainder of -900 shows "Dépassement" with 900 seconds
    // formatted.
    const bool exceeded = allowance.remaining < 0;
    m_restantCaption->setText(exceeded ? tr("Dépassement :") : tr("Temps restant :"));
    txtRestant->setAccessibleName(exceeded ? tr("Dépassement") : tr("Temps restant"));
    txtRestant->setText(FormatDuration(exceeded ? -allowance.remaining : allowance.remaining));
    setFigureVisible(txtRythme, allowance.limited);
    // The even pace is cut to whole seconds before it is formatted.
    txtRythme->setText(FormatDuration(qint64(allowance.evenPacePerDay)) + tr(" par jour"));
    // The daily budget is only meaningful while at least one day is left.
    setFigureVisible(txtBudget, allowance.limited && allowance.daysLeft > 0);
    txtBudget->setText(
        tr("%1 sur %2").arg(FormatDuration(allowance.dailyBudget), daysText(allowance.daysLeft)));
    // The volume of the connections whose volume is known; with a note when
    // some of them have none (counted before the volume was, or not readable).
    const bool measured = totals.measured > 0;
    // With 7 of 12 connections measured, the suffix reads " (7 connexions sur 12)"; with exactly 1
    // it takes the singular. When every connection is measured, the suffix is empty. With none
    // measured, both volume rows are hidden anyway.
    const QString partial =
        totals.measured < totals.connections
            ? (totals.measured == 1 ? tr(" (%1 connexion sur %2)") : tr(" (%1 connexions sur %2)"))
                  .arg(QString::number(totals.measured), QString::number(totals.connections))
            : QString();
    setFigureVisible(txtRecus, measured);
    txtRecus->setText(formatVolumeIn(totals.received, unit) + partial);
    setFigureVisible(txtEnvoyes, measured);
    txtEnvoyes->setText(formatVolumeIn(totals.sent, unit) + partial);
    const AllowanceFigures& volume = m_model.volumeAllowance();
    setFigureVisible(txtRythmeVolume, volume.limited);
    txtRythmeVolume->setText(formatVolumeIn(qint64(volume.evenPacePerDay), unit) + tr(" par jour"));
    // Several forecasts share one line, separated by " ; ". The tooltip lists them one per line.
    setFigureVisible(txtPrevision, !m_model.forecasts().isEmpty());
    txtPrevision->setText(m_model.forecasts().join(QStringLiteral(" ; ")));
    txtPrevision->setToolTip(m_model.forecasts().join(QLatin1Char('\n')));
    // What explains a difference with the journal's connections.
    QStringList corrections;
    for (const VolumeCorrection& correction : m_model.corrections())
        corrections << correctionNotice(correction, unit);
    lblCorrections->setText(corrections.join(QLatin1Char('\n')));
    lblCorrections->setVisible(!corrections.isEmpty());
    setFigureVisible(txtIllisibles, m_model.unreadableLines() > 0);
    txtIllisibles->setText(QString::number(m_model.unreadableLines()));
    // This goes over every line edit under the dialog, after all the texts are set.
    for (QLineEdit* figure : findChildren<QLineEdit*>()) {
        // Wide enough for its whole text ("79,6 Mo (7 connexions sur 12)").
        const int text = figure->fontMetrics().horizontalAdvance(figure->text());
        // The 12 pixels leave room beyond the text's own advance, and the floor stays
        // kFigureWidth.
        figure->setMinimumWidth(std::max(kFigureWidth, text + 12));
        // Setting the text leaves the cursor at its end, which would scroll a long text to its
        // tail. Moving it to 0 shows the beginning.
        figure->setCursorPosition(0);
    }

    // The chart and the table read the same model state as the figures.
    showChart();
    showMonths();
}

void frmStatistiques::showChart()
{
    // Everything is rebuilt on each change, so the old series and axes go first. Without this,
    // axes would pile up on the chart.
    m_chart->removeAllSeries();
    for (QAbstractAxis* axis : m_chart->axes())
        m_chart->removeAxis(axis);

    const PeriodTotals& totals = m_model.totals();
    auto* bars = new QBarSet(tr("Temps utilisé"));
    double top = 0;
    for (const DayTotal& day : totals.days) {
        // Bar heights are in minutes: 5400 seconds gives a bar of 90.
        const double minutes = day.seconds / 60.0;
        *bars << minutes;
        top = std::max(top, minutes);
    }
    auto* series = new QBarSeries;
    series->append(bars);
    series->setBarWidth(0.8);
    m_chart->addSeries(series);

    // Bar i stands at x = i. Thirty-one day numbers do not fit side by side, so
    // the first day, then the 5th, 10th, ... of each month are written under
    // their bars (with the month when it changes).
    auto* xAxis = new QCategoryAxis;
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    xAxis->setStartValue(-0.5);
    // The range from -0.5 to n - 0.5 centres each bar on its index. The floor of 1 keeps a valid
    // range of -0.5 to 0.5 when there are no days.
    xAxis->setRange(-0.5, std::max<qsizetype>(1, totals.days.size()) - 0.5);
    for (int i = 0; i < totals.days.size(); ++i) {
        const QDate day = totals.days[i].day;
        // For a period running from the 17th of one month to the 16th of the next, the labels are:
        // the 17th with its month, then 20 and 25, then the 1st with the new month, then 5, 10 and
        // 15. The 30th gets no label, so it does not crowd the 1st just after it.
        if (i == 0 || day.day() == 1)
            xAxis->append(shownDayMonth(day), i);
        else if (day.day() % 5 == 0 && day.day() < 30)
            xAxis->append(QString::number(day.day()), i);
    }
    xAxis->setTitleText(tr("Jour"));
    auto* yAxis = new QValueAxis;
    yAxis->setTitleText(tr("Minutes"));
    yAxis->setLabelFormat(QStringLiteral("%d"));
    m_chart->addAxis(xAxis, Qt::AlignBottom);
    m_chart->addAxis(yAxis, Qt::AlignLeft);
    series->attachAxis(xAxis);
    series->attachAxis(yAxis);

    const AllowanceFigures& allowance = m_model.allowance();
    if (allowance.limited && !totals.days.isEmpty()) {
        // The allowance's even pace, converted to minutes, is drawn as a dashed horizontal line
        // across the whole axis.
        const double pace = allowance.evenPacePerDay / 60.0;
        auto* line = new QLineSeries;
        line->setName(tr("Rythme régulier du forfait"));
        line->append(-0.5, pace);
        line->append(totals.days.size() - 0.5, pace);
        QPen pen(QColor(200, 30, 30));
        pen.setWidth(2);
        pen.setStyle(Qt::DashLine);
        line->setPen(pen);
        m_chart->addSeries(line);
        line->attachAxis(xAxis);
        line->attachAxis(yAxis);
        // The line is counted in the top so that it stays inside the range.
        top = std::max(top, pace);
    }
    // The top is 10% above the highest value, and never below 10 minutes. For example, a top of 95
    // gives 104.5, which applyNiceNumbers then rounds to tidy ticks.
    yAxis->setRange(0, std::max(10.0, top * 1.1));
    yAxis->applyNiceNumbers();

    // With a volume allowance: the volume of each day against the volume's even
    // pace, in Mo (or MB), on an axis of their own at the right.
    const AllowanceFigures& volume = m_model.volumeAllowance();
    if (volume.limited && !totals.days.isEmpty()) {
        const int unit =
            m_services.settings ? readUnits(m_services.settings->read(kUnitesSetting)) : 1024;
        // mega is unit squared: 1048576 bytes when the unit is 1024.
        const double mega = double(unit) * unit;
        auto* perDay = new QLineSeries;
        perDay->setName(tr("Volume par jour"));
        // volumeTop starts at the pace, so the pace line always stays within the axis.
        double volumeTop = volume.evenPacePerDay / mega;
        for (int i = 0; i < totals.days.size(); ++i) {
            const DayTotal& day = totals.days[i];
            // A day's volume counts what was received and what was sent together.
            const double value = (day.received + day.sent) / mega;
            perDay->append(i, value);
            volumeTop = std::max(volumeTop, value);
        }
        auto* pace = new QLineSeries;
        pace->setName(tr("Rythme régulier du volume"));
        pace->append(-0.5, volume.evenPacePerDay / mega);
        pace->append(totals.days.size() - 0.5, volume.evenPacePerDay / mega);
        QPen pen(QColor(30, 90, 200));
        pen.setWidth(2);
        // The solid pen is set on the daily line before its style becomes dashed for the pace
        // line. Swapping the two steps would make both lines dashed.
        perDay->setPen(pen);
        pen.setStyle(Qt::DashLine);
        pace->setPen(pen);
        auto* volumeAxis = new QValueAxis;
        volumeAxis->setTitleText(unitName(2, unit));
        // The top is 10% above the highest value, with a floor of 1 unit.
        volumeAxis->setRange(0, std::max(1.0, volumeTop * 1.1));
        volumeAxis->applyNiceNumbers();
        m_chart->addAxis(volumeAxis, Qt::AlignRight);
        for (QLineSeries* line : {perDay, pace}) {
            m_chart->addSeries(line);
            line->attachAxis(xAxis);
            line->attachAxis(volumeAxis);
        }
    }
}

void frmStatistiques::showMonths()
{
    const int unit =
        m_services.settings ? readUnits(m_services.settings->read(kUnitesSetting)) : 1024;
    const QStringList& columns = m_model.monthColumns();
    const QList<MonthRow>& rows = m_model.months();
    // The column order is: Mois, one column for each of the model's columns, Total, then
    // optionally the two volume columns.
    QStringList headers{tr("Mois")};
    headers << columns << tr("Total");
    // The volume columns when some month has a known volume.
    const bool volume = std::any_of(rows.cbegin(), rows.cend(), [](const MonthRow& row) {
        return row.received > 0 || row.sent > 0;
    });
    if (volume)
        headers << tr("Données reçues") << tr("Données envoyées");
    // clear() removes the items and the headers before the counts and labels are set again.
    tblMois->clear();
    tblMois->setColumnCount(int(headers.size()));
    tblMois->setRowCount(int(rows.size()));
    tblMois->setHorizontalHeaderLabels(headers);
    const QLocale locale = interfaceLocale();
    for (int r = 0; r < rows.size(); ++r) {
        const MonthRow& row = rows[r];
        // The month name gets its first letter capitalised, since a locale may give it in
        // lowercase ("mars" becomes "Mars").
        const QString month = locale.standaloneMonthName(row.month, QLocale::LongFormat);
        auto* first = new QTableWidgetItem(month.left(1).toUpper() + month.mid(1) +
                                           QLatin1Char(' ') + QString::number(row.year));
        tblMois->setItem(r, 0, first);
        // c goes one step past the model's columns: that last step is the total. Each cell lands
        // one column to the right, after the month column. row.seconds needs at least as many
        // entries as there are columns.
        for (int c = 0; c <= columns.size(); ++c) {
            const qint64 seconds = c < columns.size() ? row.seconds[c] : row.total;
            auto* item = new QTableWidgetItem(FormatDuration(seconds));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tblMois->setItem(r, c + 1, item);
        }
        if (volume) {
            // With 2 model columns, Mois is column 0, the model columns are 1 and 2, Total is 3,
            // and the received and sent columns are 4 and 5. So at is columns + 2.
            const int at = int(columns.size()) + 2;
            for (int v = 0; v < 2; ++v) {
                auto* item =
                    new QTableWidgetItem(formatVolumeIn(v == 0 ? row.received : row.sent, unit));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                tblMois->setItem(r, at + v, item);
            }
        }
    }
    tblMois->resizeColumnsToContents();
}

QImage frmStatistiques::chartImage() const
{
    // The view is rendered as it stands, at its current on-screen size.
    return chtJours->grab().toImage();
}

void frmStatistiques::saveFailed(const QString& path)
{
    QStringList text{tr("Impossible d'enregistrer le fichier:"), path};
    // The cause is appended only when writeFailureCause can name one.
    const QString cause = writeFailureCause(path);
    if (!cause.isEmpty())
        text << tr("Cause: %1.").arg(cause);
    m_services.messages->show(this, kTitle, lines(text), MsgIcon::Exclamation, MsgButtons::Ok);
}

void frmStatistiques::cmdExportCsv_Click()
{
    // The suggested file goes in the home folder, under the model's base name.
    QString path = m_saveDialog.saveFileName(
        this, tr("Exporter le tableau des jours"),
        QDir(QDir::homePath()).filePath(m_model.exportBaseName() + QStringLiteral(".csv")),
        tr("Fichiers CSV (*.csv)"));
    // An empty path means the dialog was cancelled. Nothing is written and the saved label is left
    // as it was.
    if (path.isEmpty())
        return;
    if (!writeFileAtomically(path, m_model.csv()))
        saveFailed(path);
    else
        saved(path);
}

void frmStatistiques::saved(const QString& path)
{
    lblEnregistrement->setText(tr("Fichier enregistré : %1").arg(path));
    lblEnregistrement->setToolTip(lblEnregistrement->text());
}

void frmStatistiques::cmdExportImage_Click()
{
    QString path = m_saveDialog.saveFileName(
        this, tr("Exporter le graphique"),
        QDir(QDir::homePath()).filePath(m_model.exportBaseName() + QStringLiteral(".png")),
        tr("Images PNG (*.png)"));
    if (path.isEmpty())
        return;
    // The picture names what it shows: the connection and the period.
    const QString title = m_chart->title();
    // The longer title is set only for the grab and restored right after it, so the window keeps
    // its short title.
    m_chart->setTitle(tr("%1 : %2 – %3")
                          .arg(title, m_model.connectionChoices().value(m_model.connectionIndex()),
                               m_model.period().label));
    const QImage image = chartImage();
    m_chart->setTitle(title);
    // The PNG is encoded into memory first, then written atomically. A failure to encode and a
    // failure to write both end in saveFailed.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || !writeFileAtomically(path, png))
        saveFailed(path);
    else
        saved(path);
}

bool frmStatistiques::Form_KeyDown(int key)
{
    // Any other key returns false, so keyPressEvent passes it on to QDialog.
    if (key != Qt::Key_F1)
        return false;
    OpenHelpFile(m_services, QStringLiteral("statistiques.htm"), this);
    return true;
}

void frmStatistiques::keyPressEvent(QKeyEvent* event)
{
    // Only an unmodified key is offered to Form_KeyDown. Shift+F1, for example, goes straight to
    // QDialog.
    if (event->modifiers() == Qt::NoModifier && Form_KeyDown(event->key()))
        return;
    QDialog::keyPressEvent(event); // Escape closes
}

} // namespace chronelle
