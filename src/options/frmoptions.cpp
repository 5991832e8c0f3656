/*
 * The options window of the counter: a dark selector panel on the left switches between three
 * pages, connections, parameters and tracking, laid out in twips and converted through px. The
 * constructor builds the selector and the pages, installs itself as event filter on every control
 * for the function keys, Escape and the selector's arrow keys, then LoadOptions fills the lists,
 * shows the stored values and selects the counter window's connection, which loads it through
 * cboFAI_Click. The connection page reads and writes a ConnectionRecord through the RecordStore
 * and opens frmForfait through m_askPlan; both other pages share one save that rewrites the
 * settings file in a single call and sets autostart. Saving a connection or its plan emits
 * connectionSaved.
 */
#include "options/frmoptions.h"

#include "core/autostart.h"
#include "core/dialupops.h"
#include "core/dialupservice.h"
#include "core/language.h"
#include "core/privateprofile.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/volume.h"
#include "options/frmforfait.h"
#include "options/optionslogic.h"
#include "options/pagepictures.h"
#include "ui/appearance.h"
#include "ui/shellutils.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>

namespace chronelle
{

namespace
{

// Client area of a 5970 x 5460 twip window (its frame and caption excluded).
constexpr int kClientWidth = 5970 - 120;
// 5460 - 405 = 5055 twips of client height; kClientWidth is 5850.
constexpr int kClientHeight = 5460 - 405;
// The selector panel's width; every page starts at this x.
constexpr int kPageLeft = 1440;
// 5850 - 1440 = 4410 twips for a page.
constexpr int kPageWidth = kClientWidth - kPageLeft;
// 4410 - 240 = 4170 twips, so a full-width control spans 120 to 4290 on its page.
constexpr int kInner = kPageWidth - 240; // a page's controls, 120 twips from each side

// Dark background of the selector panel; its captions are white, and yellow for the chosen page.
const QColor kSelectorBackground(0, 51, 102);
const QColor kLabelNormal(255, 255, 255);
const QColor kLabelChosen(255, 255, 0);

// All layout numbers in this file are twips; px converts each of the four before the geometry is
// set.
void place(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(px(left), px(top), px(width), px(height));
}

QLabel* staticLabel(QWidget* parent, const QString& text, int left, int top, int width,
                    int height = 255)
{
    auto* label = new QLabel(text, parent);
    place(label, left, top, width, height);
    // Up to 285 twips counts as a single line, whose font is fitted to the label's width; taller
    // labels keep their font so they can wrap.
    if (height <= 285) // one line: shrink the font rather than cut the text
        label->setFont(fittingFont(label->font(), {text}, label->width(), 0));
    return label;
}

// A control named by its tooltip and, when it has no caption, by `name`.
template <typename W>
W* named(W* widget, const QString& objectName, const QString& tooltip,
         const QString& name = QString())
{
    // The tooltip doubles as the accessible description; the accessible name is set only when
    // given, otherwise the widget's own caption serves.
    widget->setObjectName(objectName);
    widget->setToolTip(tooltip);
    widget->setAccessibleDescription(tooltip);
    if (!name.isEmpty())
        widget->setAccessibleName(name);
    return widget;
}

QPushButton* button(QWidget* parent, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false); // Return in a text box saves nothing by itself
    return b;
}

// `text` broken at spaces into lines of at most `width` pixels in `metrics` (a
// word longer than that keeps its own line).
QString wrapped(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    // Greedy fill: each word joins the last line when that line plus a space plus the word still
    // fits, otherwise it starts a new line; the first word always starts one, so an over-wide word
    // sits alone. An empty text yields one empty line.
    for (const QString& word : text.split(QLatin1Char(' '))) {
        if (!lines.isEmpty() &&
            metrics.horizontalAdvance(lines.last() + QLatin1Char(' ') + word) <= width)
            lines.last() += QLatin1Char(' ') + word;
        else
            lines << word;
    }
    // Lines are joined with newlines, which QCheckBox and QPushButton show as separate lines.
    return lines.join(QLatin1Char('\n'));
}

// Check boxes keep the dialog's font: a caption wider than the page goes on two
// lines, the box grows, and the controls below it on the page move down (the
// page's button at the bottom stays). Their name stays the one-line caption.
void wrapCheckBoxes(const QList<QCheckBox*>& boxes, int width, const QWidget* bottomButton)
{
    for (QCheckBox* box : boxes) {
        const QString caption = box->text();
        // The part of the box's width that is not its caption (indicator and spacing), taken off
        // the width available to the wrapped text.
        const int indicator =
            box->sizeHint().width() - box->fontMetrics().horizontalAdvance(caption);
        // A caption that already fits is left on one line and nothing moves.
        if (box->sizeHint().width() <= width)
            continue;
        // The single-line caption is kept as the accessible name before the text gains newlines.
        box->setAccessibleName(caption);
        box->setText(wrapped(caption, box->fontMetrics(), width - indicator));
        // How much taller the wrapped box wants to be than it is placed; no growth means nothing
        // below it moves.
        const int extra = box->sizeHint().height() - box->height();
        if (extra <= 0)
            continue;
        // Only direct siblings whose top is below the box's top move, each by the same amount; the
        // page's bottom button never moves.
        for (QWidget* other :
             box->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != box && other != bottomButton && other->y() > box->y())
                other->move(other->x(), other->y() + extra);
        }
        // The box itself grows by the same height so its second line is not cut.
        box->resize(box->width(), box->height() + extra);
    }
}

// Captions gone onto two lines push the rows below them down; when the last row
// then reaches `bottomButton`, the gaps between the rows from `first` down are
// narrowed (to `minGap` at the least), top to bottom, until it fits again.
void closeGapsAbove(QWidget* first, const QWidget* bottomButton, int minGap)
{
    // The rows are the visible direct siblings from `first` downwards, `first` included and the
    // bottom button excluded.
    QList<QWidget*> rows;
    for (QWidget* child : first->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != bottomButton && child->y() >= first->y() && !child->isHidden())
            rows << child;
    if (rows.isEmpty())
        return;
    // A note's box is as tall as the lines its text takes.
    for (QWidget* row : rows)
        if (auto* label = qobject_cast<QLabel*>(row); label && label->wordWrap())
            label->resize(label->width(), label->heightForWidth(label->width()));
    // Sorted by top so gaps are taken from the top of the page down.
    std::sort(rows.begin(), rows.end(),
              [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    // lowest becomes one past the lowest bottom edge of all rows.
    int lowest = 0;
    for (const QWidget* row : rows)
        lowest = std::max(lowest, row->geometry().bottom() + 1);
    // How far the rows plus the minimum gap run into the button; for example lowest 400, minGap 8,
    // button at 390 gives 18. Zero or less skips the loop.
    int overflow = lowest + minGap - bottomButton->y();
    // bandBottom is the lowest bottom among the rows already passed, so rows side by side count as
    // one band and the gap is measured from the tallest.
    int bandBottom = rows.first()->geometry().bottom() + 1;
    for (int i = 1; i < rows.size() && overflow > 0; ++i) {
        // A row overlapping the band above gets a negative gap and gives up nothing.
        const int gap = rows[i]->y() - bandBottom;
        if (gap > minGap) {
            // Only the room beyond minGap is taken, and never more than remains: gap 20, minGap 8,
            // overflow 18 shifts 12 and leaves 6 for the gaps further down.
            const int shift = std::min(gap - minGap, overflow);
            // The row and every row below it move up together, so their own spacing is kept.
            for (int j = i; j < rows.size(); ++j)
                rows[j]->move(rows[j]->x(), rows[j]->y() - shift);
            overflow -= shift;
        }
        // Measured after the shift, so the next gap starts from where this row now ends. Once
        // every gap is down to minGap, any remaining overflow is left as it is.
        bandBottom = std::max(bandBottom, rows[i]->geometry().bottom() + 1);
    }
}

// The largest font not above the dialog's at which `texts` fit `width` pixels.
QFont fitting(const QWidget* widget, const QStringList& texts, int width)
{
    return fittingFont(widget->font(), texts, width, 0);
}

} // namespace

frmOptions::frmOptions(const Services& services, RecordStore& store, const QString& selected,
                       const OptionsValues& values, const QRect& counterFrame, QWidget* parent)
    : QDialog(parent), m_services(services), m_store(store), m_selected(selected),
      m_counterFrame(counterFrame)
{
    setObjectName(QStringLiteral("frmOptions"));
    // The icon and 8.25-point font are set before any control exists, so every control and every
    // fitting measure uses that font.
    setWindowIcon(programIcon());
    setFont(programFont(8.25));
    // The selector is built first, then the pages; Cadre, lblOptions and the lists must all exist
    // before LoadOptions and ShowPage run.
    buildSelector();
    buildConnectionPage();
    buildParametersPage();
    buildTrackingPage();

    // The dialog sees the keys before its controls.
    installEventFilter(this);
    // Only children existing at this point are filtered, so every page must already be built; a
    // control created later gets no function-key, Escape or arrow handling.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    // The window keeps the fixed client size of the design; pages and selector are placed within
    // it and never resized.
    setFixedSize(px(kClientWidth), px(kClientHeight));
    // Centred once here and again on first show, once the frame size is known.
    CenterOnScreen(this, *m_services.screen);
    SetWindowTopmost(this, true);
    setWindowTitle(tr("Options de %1").arg(kTitle));
    // The plan dialog is modal and owned by this window; its choices are empty unless Enregistrer
    // accepted them. cmdForfait_Click treats an empty function as a cancel.
    m_askPlan = [this](const QString& name, const PlanForm& form,
                       int unit) -> std::optional<PlanChoices> {
        frmForfait dialog(m_services, name, form, unit, this);
        dialog.exec();
        return dialog.choices();
    };
    // Last, because it fills lists on all three pages and triggers the first connection load.
    LoadOptions(values);
}

void frmOptions::buildSelector()
{
    panneau = new QWidget(this);
    panneau->setObjectName(QStringLiteral("panneau"));
    place(panneau, 0, 0, kPageLeft, kClientHeight);
    // Without autoFillBackground the palette's Window colour would not be painted behind the
    // selector.
    panneau->setAutoFillBackground(true);
    QPalette pal = panneau->palette();
    pal.setColor(QPalette::Window, kSelectorBackground);
    panneau->setPalette(pal);

    const QString captions[kPages] = {tr("Connexions F.A.I"), tr("Paramètres"), tr("Suivi")};
    const QString tooltips[kPages] = {tr("Options: comptes"), tr("Options: paramètres"),
                                      tr("Options: suivi des connexions")};
    for (int i = 0; i < kPages; ++i) {
        // Each page's picture sits 1200 twips below the previous: tops 240, 1440 and 2640, with
        // the caption 630 below its picture's top.
        const int top = 240 + i * 1200;
        // The picture button has no caption, so its tooltip is also its accessible name.
        imgOptions[i] = named(button(panneau, QString()), QStringLiteral("imgOptions_%1").arg(i),
                              tooltips[i], tooltips[i]);
        imgOptions[i]->setFlat(true);
        imgOptions[i]->setIcon(QIcon(pagePicture(i, px(480))));
        imgOptions[i]->setIconSize(QSize(px(480), px(480)));
        // Centred in the panel: (1440 - 600) / 2 = 420 twips from the left.
        place(imgOptions[i], (kPageLeft - 600) / 2, top, 600, 600);

        lblOptions[i] = named(button(panneau, captions[i]), QStringLiteral("lblOptions_%1").arg(i),
                              tooltips[i]);
        lblOptions[i]->setFlat(true);
        place(lblOptions[i], 30, top + 630, kPageLeft - 60, 300);
        // The dialog's font, bold when chosen: a caption too wide for the
        // selector then goes on two lines, in room left below it.
        QFont chosen = lblOptions[i]->font();
        chosen.setBold(true);
        // Measured in bold because the chosen caption is bold, against 1320 twips, a little
        // narrower than the 1380-twip button.
        const QString shown = wrapped(captions[i], QFontMetrics(chosen), px(kPageLeft - 120));
        if (shown != captions[i]) {
            lblOptions[i]->setAccessibleName(captions[i]);
            lblOptions[i]->setText(shown);
            // Each extra line adds 240 twips, so a two-line caption is 540 tall instead of 300.
            place(lblOptions[i], 30, top + 630, kPageLeft - 60, 300 + 240 * shown.count('\n'));
        }

        for (QPushButton* b : {imgOptions[i], lblOptions[i]}) {
            b->setCursor(Qt::PointingHandCursor);
            // Picture and caption of a page both show that page.
            connect(b, &QPushButton::clicked, this, [this, i] { ShowPage(i); });
        }
    }

    const QString boutons[2] = {tr("&Aide"), tr("&Quitter")};
    const QString boutonTips[2] = {tr("Affiche l'aide"), tr("Fermer la fenêtre")};
    for (int i = 0; i < 2; ++i) {
        Bouton[i] =
            named(button(panneau, boutons[i]), QStringLiteral("Bouton_%1").arg(i), boutonTips[i]);
        // Aide at 5055 - 1020 = 4035 twips and Quitter 480 lower at 4515, level with the pages'
        // save buttons.
        place(Bouton[i], 120, kClientHeight - 1020 + i * 480, kPageLeft - 240, 375);
        // Index 0 asks for help on the visible page, index 1 closes the dialog.
        connect(Bouton[i], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
    }
}

// Page `index` of the dialog, with its bold heading.
QFrame* frmOptions::newPage(int index, const QString& heading)
{
    // All pages are stacked at the same place; ShowPage keeps only one visible.
    QFrame* page = Cadre[index] = new QFrame(this);
    page->setObjectName(QStringLiteral("Cadre_%1").arg(index));
    place(page, kPageLeft, 0, kPageWidth, kClientHeight);
    page->setFrameShape(QFrame::NoFrame);

    QFont headingFont = font();
    headingFont.setBold(true);
    // The heading ends in the dialog's font in bold, replacing any size staticLabel fitted for it.
    staticLabel(page, heading, 120, 120, kInner, 285)->setFont(headingFont);
    return page;
}

// The page's save button, at the foot of the page.
void frmOptions::newSaveButton(QFrame* page, int index, const QString& caption,
                               const QString& tooltip)
{
    cmdValider[index] =
        named(button(page, caption), QStringLiteral("cmdValider_%1").arg(index), tooltip);
    // At 5055 - 540 = 4515 twips, the same height as Quitter in the selector; wrapCheckBoxes and
    // closeGapsAbove treat this button as fixed.
    place(cmdValider[index], 120, kClientHeight - 540, kInner, 375);
    // Each save button passes its page index, which cmdValider_Click dispatches on.
    connect(cmdValider[index], &QPushButton::clicked, this,
            [this, index] { cmdValider_Click(index); });
}

void frmOptions::buildConnectionPage()
{
    QFrame* page = newPage(0, tr("CONNEXIONS F.A.I"));

    // The lists and boxes start a little after their labels' end.
    const int field = 1980, fieldWidth = kInner + 120 - field;
    QLabel* nameLabel = staticLabel(page, tr("Nom de la connexion:"), 120, 540, 1800);
    cboFAI = named(new QComboBox(page), QStringLiteral("cboFAI"), tr("Liste des connexions"),
                   nameLabel->text());
    place(cboFAI, field, 480, fieldWidth, 315);
    nameLabel->setBuddy(cboFAI);
    // Index -1 comes from clearing the list or from the deliberate reset in LoadOptions and
    // cmdConnexion_Click; only a real selection loads a connection.
    connect(cboFAI, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            cboFAI_Click();
    });

    QLabel* userLabel = staticLabel(page, tr("Utilisateur:"), 120, 960, 1800);
    txtUtilisateur = named(new QLineEdit(page), QStringLiteral("txtUtilisateur"),
                           tr("Nom d'utilisateur de la connexion"), userLabel->text());
    place(txtUtilisateur, field, 900, fieldWidth, 315);
    userLabel->setBuddy(txtUtilisateur);

    QLabel* passLabel = staticLabel(page, tr("Mot de passe:"), 120, 1380, 1800);
    txtPasse = named(new QLineEdit(page), QStringLiteral("txtPasse"),
                     tr("Mot de passe de l'utilisateur"), passLabel->text());
    txtPasse->setEchoMode(QLineEdit::Password);
    txtPasse->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    place(txtPasse, field, 1320, fieldWidth, 315);
    passLabel->setBuddy(txtPasse);

    // A label never touches its field: with a wider font than designed, the
    // three fields start a little later, and the labels keep their font.
    int labelsEnd = 0;
    for (QLabel* label : {nameLabel, userLabel, passLabel}) {
        // Undoes any size staticLabel fitted, so the three labels share the dialog's font.
        label->setFont(font());
        // labelsEnd is the rightmost end of the three label texts, in pixels.
        labelsEnd =
            std::max(labelsEnd, label->x() + label->fontMetrics().horizontalAdvance(label->text()));
    }
    // Fields start at the designed 1980 twips unless a label ends later, then 120 twips past that
    // label's text.
    const int fieldLeft = std::max(px(field), labelsEnd + px(120));
    for (QLabel* label : {nameLabel, userLabel, passLabel})
        label->resize(fieldLeft - px(60) - label->x(), label->height());
    for (QWidget* input : std::initializer_list<QWidget*>{cboFAI, txtUtilisateur, txtPasse})
        input->setGeometry(fieldLeft, input->y(), px(kInner + 120) - fieldLeft, input->height());

    // The stored user name and password belong to the dial-up service: typed
    // here they only feed the checks. A grey note says where they change.
    const QString where =
        tr("Le nom et le mot de passe enregistrés se changent dans les propriétés de la connexion "
           "(bouton « Afficher la fenêtre des propriétés de connexion »).");
    for (QLineEdit* credential : {txtUtilisateur, txtPasse})
        credential->setToolTip(credential->toolTip() + QStringLiteral("\n") + where);
    lblIdentifiants =
        staticLabel(page, tr("Modifiables dans les propriétés de connexion (bouton plus bas)."),
                    120, 1690, kInner, 240);
    lblIdentifiants->setObjectName(QStringLiteral("lblIdentifiants"));
    lblIdentifiants->setToolTip(where);
    QPalette grey = lblIdentifiants->palette();
    grey.setColor(QPalette::WindowText, QColor(96, 96, 96));
    lblIdentifiants->setPalette(grey);

    staticLabel(page, tr("Temps total de connexion:"), 120, 1950, kInner);
    // optTemps[1] is the defined total and optTemps[0] unlimited; only index 1 enables the hour
    // and minute lists.
    optTemps[1] = named(new QRadioButton(tr("Défini"), page), QStringLiteral("optTemps_1"),
                        tr("Temps total de connexion défini"));
    place(optTemps[1], 240, 2310, 900, 285);
    cboTemps[0] = named(new QComboBox(page), QStringLiteral("cboTemps_0"),
                        tr("Temps de connexion: HEURE"), tr("Temps de connexion: HEURE"));
    place(cboTemps[0], 1140, 2280, 840, 315);
    cboTemps[1] = named(new QComboBox(page), QStringLiteral("cboTemps_1"),
                        tr("Temps de connexion: MINUTE"), tr("Temps de connexion: MINUTE"));
    place(cboTemps[1], 2040, 2280, 720, 315);
    optTemps[0] = named(new QRadioButton(tr("Illimité"), page), QStringLiteral("optTemps_0"),
                        tr("Temps total de connexion illimité"));
    place(optTemps[0], 2880, 2310, kInner + 120 - 2880, 285);
    // The state change, not the click: assistive tools set the choice directly.
    for (int i = 0; i < 2; ++i)
        connect(optTemps[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked)
                optTemps_Click(i);
        });

    QLabel* resetLabel = staticLabel(page, tr("Réinitialiser le temps le"), 120, 2790, 2100);
    cboRAZ = named(new QComboBox(page), QStringLiteral("cboRAZ"), tr("Réinitialisation du temps"),
                   resetLabel->text());
    // The list sits between "Réinitialiser le temps le" and "du mois" so the three read as one
    // sentence.
    place(cboRAZ, 2220, 2730, 720, 315);
    resetLabel->setBuddy(cboRAZ);
    staticLabel(page, tr("du mois"), 3000, 2790, kInner + 120 - 3000);

    QLabel* pageLabel = staticLabel(page, tr("Page de démarrage:"), 120, 3210, kInner);
    // The preset text is only a starting value: every connection load replaces it with that
    // connection's stored page.
    txtPageDemarrage =
        named(new QLineEdit(kMakerHomePage, page), QStringLiteral("txtPageDemarrage"),
              tr("Page de démarrage de la connexion"), pageLabel->text());
    place(txtPageDemarrage, 120, 3495, kInner, 315);
    pageLabel->setBuddy(txtPageDemarrage);

    const QString connexion = tr("Afficher la fenêtre des propriétés de &connexion");
    cmdConnexion = named(button(page, connexion), QStringLiteral("cmdConnexion"),
                         tr("Afficher la fenêtre des propriétés de connexion"));
    place(cmdConnexion, 120, 3990, kInner, 375);
    connect(cmdConnexion, &QPushButton::clicked, this, &frmOptions::cmdConnexion_Click);

    // The plan beside the heading: period, volume allowance, correction.
    cmdForfait = named(button(page, tr("Forfait…")), QStringLiteral("cmdForfait"),
                       tr("Période, volume total et correction de la consommation"));
    // The plan button sits on the heading's row, from 2760 twips to the right edge.
    place(cmdForfait, 2760, 60, kInner + 120 - 2760, 375);
    connect(cmdForfait, &QPushButton::clicked, this, &frmOptions::cmdForfait_Click);

    const QString valider = tr("&Enregistrer les paramètres de la connexion");
    newSaveButton(page, 0, valider, tr("Enregistrer le temps de connexion total"));

    // One font for the two long buttons, fitted so both captions fit the inner width less 12
    // pixels; the other pages' save buttons copy it to match.
    const QFont buttonFont = fitting(cmdConnexion, {connexion, valider}, px(kInner) - 12);
    cmdConnexion->setFont(buttonFont);
    cmdValider[0]->setFont(buttonFont);
}

void frmOptions::buildParametersPage()
{
    QFrame* page = newPage(1, tr("PARAMETRES"));

    // The interface's language beside the heading (the page has no row to
    // spare), chosen once at start: its tooltip and the save message say so.
    QLabel* languageLabel = staticLabel(page, tr("Langue :"), 1500, 120, 900);
    // Right-aligned so the label ends next to the list that starts at 2460 twips.
    languageLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cboLangue = named(new QComboBox(page), QStringLiteral("cboLangue"),
                      tr("Langue de l'interface (Automatique : celle du bureau), "
                         "appliquée au prochain démarrage du programme"),
                      languageLabel->text());
    const QStringList languages = languageItems();
    // Each item's data is the language code at the same position, which values() returns and
    // showValues looks up.
    for (int i = 0; i < languages.size(); ++i)
        cboLangue->addItem(languages[i], languageCodes().at(i));
    place(cboLangue, 2460, 90, kInner + 120 - 2460, 315);
    languageLabel->setBuddy(cboLangue);

    const QString avertir = tr("Avertir que le temps de connexion va être dépassé");
    const QString lancer = tr("Lancer le programme au démarrage de l'ordinateur");
    const QString journal = tr("Enregistrer les connexions dans un journal");

    chkAvertissement =
        named(new QCheckBox(avertir, page), QStringLiteral("chkAvertissement"), avertir);
    place(chkAvertissement, 120, 480, kInner, 285);
    // Toggling enables or disables the minutes list.
    connect(chkAvertissement, &QCheckBox::toggled, this, &frmOptions::chkAvertissement_Click);

    cboAvertissement = named(new QComboBox(page), QStringLiteral("cboAvertissement"),
                             tr("Temps avant le dépassement"), tr("Temps avant le dépassement"));
    place(cboAvertissement, 360, 840, 720, 315);
    staticLabel(page, tr("minute(s) avant"), 1140, 900, kInner - 1020);

    QLabel* note = staticLabel(page,
                               tr("( Cette option n'est valide que pour les connexions "
                                  "dont le temps total est défini et non pas "
                                  "illimité)"),
                               120, 1230, kInner, 630);
    // The notes are 630 and 600 twips tall, above the one-line limit, so they keep their font and
    // wrap instead.
    note->setWordWrap(true);
    QLabel* nextStart =
        staticLabel(page,
                    tr("( Les 2 options ci-dessous ne sont effectives qu'au prochain "
                       "démarrage du programme. )"),
                    120, 1905, kInner, 600);
    nextStart->setWordWrap(true);

    QLabel* positionLabel =
        staticLabel(page, tr("Position du programme au démarrage:"), 120, 2580, kInner);
    staticLabel(page, tr("Afficher"), 360, 2940, 720);
    cboAffichage = named(new QComboBox(page), QStringLiteral("cboAffichage"),
                         tr("Affichage du compteur"), positionLabel->text());
    place(cboAffichage, 1140, 2880, 2520, 315);
    positionLabel->setBuddy(cboAffichage);

    chkDemarrage = named(new QCheckBox(lancer, page), QStringLiteral("chkDemarrage"), lancer);
    place(chkDemarrage, 120, 3420, kInner, 285);
    chkJournal = named(new QCheckBox(journal, page), QStringLiteral("chkJournal"), journal);
    place(chkJournal, 120, 3780, kInner, 285);

    // The plans' warnings and units, on one row above the save button.
    QLabel* alertsLabel = staticLabel(page, tr("Alertes (%) :"), 120, 4170, 960);
    txtAlertes = named(new QLineEdit(page), QStringLiteral("txtAlertes"),
                       tr("Alertes en pourcentage du forfait"), alertsLabel->text());
    txtAlertes->setToolTip(tr("Pourcentages du temps ou du volume total, séparés par "
                              "des virgules (par défaut 80,100)"));
    place(txtAlertes, 1080, 4110, 1140, 315);
    alertsLabel->setBuddy(txtAlertes);
    QLabel* unitsLabel = staticLabel(page, tr("Unités :"), 2340, 4170, 720);
    cboUnites = named(new QComboBox(page), QStringLiteral("cboUnites"), tr("Unités des volumes"),
                      unitsLabel->text());
    // The item data, 1024 or 1000, is the value values() returns and saveParameters writes.
    cboUnites->addItem(tr("Ko, Mo, Go (1024)"), 1024);
    cboUnites->addItem(tr("kB, MB, GB (1000)"), 1000);
    place(cboUnites, 3060, 4110, kInner + 120 - 3060, 315);
    unitsLabel->setBuddy(cboUnites);

    const QString valider = tr("Enregistrer les &paramètres");
    newSaveButton(page, 1, valider, tr("Enregistrer le temps"));
    // Same font as the connection page's save button so the three save buttons match.
    cmdValider[1]->setFont(cmdValider[0]->font());

    // Wrapping may push rows down towards the save button; closeGapsAbove then pulls them back up,
    // keeping at least 120 twips between rows.
    wrapCheckBoxes({chkAvertissement, chkDemarrage, chkJournal}, px(kInner), cmdValider[1]);
    closeGapsAbove(chkAvertissement, cmdValider[1], px(120));
}

void frmOptions::buildTrackingPage()
{
    QFrame* page = newPage(2, tr("SUIVI"));

    const QString suivi = tr("Compter les connexions ouvertes hors du programme");
    const QString notifications = tr("Afficher les notifications sur le bureau");
    const QString raccrocher = tr("Raccrocher à la fin du temps de connexion total");
    const QString zone = tr("Afficher l'icône dans la zone de notification");

    // Notes are collected in the same order as the check boxes, as the layout pass below pairs box
    // i with note i.
    QList<QLabel*> notes;
    const auto note = [page, &notes](const QString& text, int top) {
        // A note is indented 360 twips and 600 tall, so it wraps and keeps its font.
        QLabel* label = staticLabel(page, text, 360, top, kInner - 240, 600);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        notes << label;
        return label;
    };

    chkSuiviAutomatique =
        named(new QCheckBox(suivi, page), QStringLiteral("chkSuiviAutomatique"), suivi);
    place(chkSuiviAutomatique, 120, 480, kInner, 285);
    note(tr("( Même quand le bureau ou une autre application ouvre la ligne. )"), 780);

    chkNotifications = named(new QCheckBox(notifications, page), QStringLiteral("chkNotifications"),
                             notifications);
    place(chkNotifications, 120, 1440, kInner, 285);
    note(tr("( Avertissement, fin du temps, connexion prise en compte ou coupée, "
            "réinitialisation. )"),
         1740);

    chkRaccrocher =
        named(new QCheckBox(raccrocher, page), QStringLiteral("chkRaccrocher"), raccrocher);
    place(chkRaccrocher, 120, 2400, kInner, 285);
    note(tr("( Seulement si le temps total est défini ; une notification prévient "
            "une minute avant. )"),
         2700);

    chkZoneNotification =
        named(new QCheckBox(zone, page), QStringLiteral("chkZoneNotification"), zone);
    place(chkZoneNotification, 120, 3360, kInner, 285);
    note(tr("( Un clic sur l'icône affiche ou cache le compteur. )"), 3660);

    const QString valider = tr("Enregistrer les &paramètres");
    newSaveButton(page, 2, valider, tr("Enregistrer les paramètres de suivi"));
    cmdValider[2]->setFont(cmdValider[0]->font());

    // As on the parameters page, captions too wide go on two lines; each note
    // then takes only the lines it needs, so that the page still holds them all.
    const QList<QCheckBox*> boxes = {chkSuiviAutomatique, chkNotifications, chkRaccrocher,
                                     chkZoneNotification};
    // If every caption fits, the designed positions are kept untouched.
    if (std::none_of(boxes.begin(), boxes.end(),
                     [](const QCheckBox* box) { return box->sizeHint().width() > box->width(); }))
        return;
    wrapCheckBoxes(boxes, px(kInner), cmdValider[2]);
    // The page is restacked from the first box: each note starts 15 twips below its box and is as
    // tall as its text, and the next box starts 270 twips below that note.
    int top = boxes.first()->y();
    for (int i = 0; i < boxes.size(); ++i) {
        boxes[i]->move(boxes[i]->x(), top);
        QLabel* text = notes[i];
        text->setGeometry(text->x(), boxes[i]->geometry().bottom() + 1 + px(15), text->width(),
                          text->heightForWidth(text->width()));
        top = text->geometry().bottom() + 1 + px(270);
    }
}

// The lists hold their values as item data; an entry not offered shows the
// first one.
void frmOptions::showValues(const OptionsValues& values)
{
    // chkAvertissement_Click is called by hand because setChecked only emits toggled when the
    // state changes.
    chkAvertissement->setChecked(values.warning);
    // An offered value is selected; any other falls back to the first item.
    cboAvertissement->setCurrentIndex(
        std::max(0, cboAvertissement->findData(values.warningMinutes)));
    chkAvertissement_Click();
    // No fallback here: a position not offered leaves the list empty, and values() then gives -1.
    cboAffichage->setCurrentIndex(cboAffichage->findData(values.position));
    chkDemarrage->setChecked(values.autostart);
    chkJournal->setChecked(values.journal);
    txtAlertes->setText(values.alerts);
    cboUnites->setCurrentIndex(std::max(0, cboUnites->findData(values.units)));
    // shownLanguage maps the stored setting to one of the offered codes before the lookup.
    cboLangue->setCurrentIndex(std::max(0, cboLangue->findData(shownLanguage(values.language))));
    chkSuiviAutomatique->setChecked(values.tracking.automaticCounting);
    chkNotifications->setChecked(values.tracking.notifications);
    chkRaccrocher->setChecked(values.tracking.hangUpAtLimit);
    chkZoneNotification->setChecked(values.tracking.trayIcon);
}

OptionsValues frmOptions::values() const
{
    OptionsValues values;
    values.warning = chkAvertissement->isChecked();
    // The item data is the minutes as a number, read from the item text in LoadOptions.
    values.warningMinutes = cboAvertissement->currentData().toInt();
    // -1 when nothing is selected, else the item data, which is the item's position in
    // positionItems.
    values.position = cboAffichage->currentIndex() < 0 ? -1 : cboAffichage->currentData().toInt();
    values.autostart = chkDemarrage->isChecked();
    values.journal = chkJournal->isChecked();
    values.alerts = txtAlertes->text();
    values.units = cboUnites->currentData().toInt();
    values.language = cboLangue->currentData().toString();
    values.tracking.automaticCounting = chkSuiviAutomatique->isChecked();
    values.tracking.notifications = chkNotifications->isChecked();
    values.tracking.hangUpAtLimit = chkRaccrocher->isChecked();
    values.tracking.trayIcon = chkZoneNotification->isChecked();
    return values;
}

void frmOptions::LoadOptions(const OptionsValues& values)
{
    {
        // Filling the list must not load a connection before the other lists exist.
        const QSignalBlocker quiet(cboFAI);
        // The blocker keeps this from loading a connection; it is lifted at the end of this block.
        cboFAI->clear();
        // Without a dial-up service the connection list stays empty.
        if (m_services.dialup)
            cboFAI->addItems(m_services.dialup->entries());
        cboFAI->setCurrentIndex(-1);
    }
    txtUtilisateur->clear();
    txtPasse->clear();

    cboTemps[0]->clear();
    // The index itself is the number of hours: cboFAI_Click selects by index and saveConnection
    // reads the index as hours.
    cboTemps[0]->addItems(numberedItems(1000, 3));
    cboTemps[0]->setCurrentIndex(0);
    cboTemps[1]->clear();
    // Likewise the index is the number of minutes.
    cboTemps[1]->addItems(numberedItems(60, 2));
    cboTemps[1]->setCurrentIndex(0);

    cboAvertissement->clear();
    for (const QString& minutes : warningItems())
        cboAvertissement->addItem(minutes, minutes.toInt());
    cboAffichage->clear();
    const QStringList positions = positionItems();
    for (int i = 0; i < positions.size(); ++i)
        cboAffichage->addItem(positions[i], i);

    cboRAZ->clear();
    const QStringList days = numberedItems(31, 2, 1);
    // Item data is the day, 1 to 31, matching record.resetDay.
    for (int i = 0; i < days.size(); ++i)
        cboRAZ->addItem(days[i], i + 1);
    // No day until a connection is loaded; saveConnection refuses to save with none.
    cboRAZ->setCurrentIndex(-1);

    // After every list is filled, because showValues selects items by their data.
    showValues(values);

    // The counter window's connection, found by its name; else the first.
    const int index = cboFAI->findText(m_selected, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The list is at -1 here, so selecting any connection changes the index and cboFAI_Click loads
    // it; with no connections it stays at -1 and nothing loads.
    cboFAI->setCurrentIndex(index >= 0 ? index : (cboFAI->count() > 0 ? 0 : -1));
    // The dialog always opens on the connections page.
    ShowPage(0);
}

void frmOptions::ShowPage(int index)
{
    for (int k = 0; k < kPages; ++k) {
        // Every page is hidden and put back at its place, and every caption made plain and white,
        // before the chosen one is shown.
        Cadre[k]->hide();
        Cadre[k]->move(px(kPageLeft), 0);
        QFont f = lblOptions[k]->font();
        f.setBold(false);
        lblOptions[k]->setFont(f);
        QPalette pal = lblOptions[k]->palette();
        pal.setColor(QPalette::ButtonText, kLabelNormal);
        lblOptions[k]->setPalette(pal);
    }
    Cadre[index]->show();
    // The selector is one Tab stop, the chosen page's caption; the arrow keys
    // go from page to page. The pictures answer the mouse only.
    for (int k = 0; k < kPages; ++k) {
        imgOptions[k]->setFocusPolicy(Qt::NoFocus);
        // Only the chosen page's caption is in the Tab chain; the other captions still take focus
        // on a click.
        lblOptions[k]->setFocusPolicy(k == index ? Qt::StrongFocus : Qt::ClickFocus);
    }
    QFont f = lblOptions[index]->font();
    f.setBold(true);
    lblOptions[index]->setFont(f);
    QPalette pal = lblOptions[index]->palette();
    pal.setColor(QPalette::ButtonText, kLabelChosen);
    lblOptions[index]->setPalette(pal);
}

void frmOptions::cboFAI_Click()
{
    const QString name = cboFAI->currentText();
    QString user;
    QString password;
    // The fields are filled only when the service exists and returns parameters; otherwise they
    // keep their current text.
    if (m_services.dialup && GetEntryDialParams(m_services, name, &user, &password)) {
        txtUtilisateur->setText(user);
        txtPasse->setText(password);
    }

    // The record's total is in seconds (saveConnection stores hours * 3600 + minutes * 60);
    // timeEntries splits it back into the two list indices.
    const ConnectionRecord record = m_store.load(name);
    const qint64 total = record.total;
    // A total of 0 stands for unlimited time.
    if (total != 0) {
        optTemps[1]->setChecked(true);
        const TimeEntries entries = timeEntries(total);
        cboTemps[0]->setCurrentIndex(entries.hours);
        cboTemps[1]->setCurrentIndex(entries.minutes);
        // Called directly because setChecked emits toggled only on a change, and the lists must be
        // enabled either way.
        optTemps_Click(1);
    } else {
        optTemps[0]->setChecked(true);
        optTemps_Click(0);
    }

    // A reset day outside 1 to 31 finds nothing and leaves the list empty, which saveConnection
    // then refuses.
    cboRAZ->setCurrentIndex(cboRAZ->findData(record.resetDay));
    // The start page is read from the store's file, under the connection's name.
    txtPageDemarrage->setText(ReadIniValue(m_store.path(), name, kPageDemarrage));
}

void frmOptions::optTemps_Click(int index)
{
    // The hour and minute lists are usable only for a defined total (index 1).
    cboTemps[0]->setEnabled(index == 1);
    cboTemps[1]->setEnabled(index == 1);
}

void frmOptions::chkAvertissement_Click()
{
    cboAvertissement->setEnabled(chkAvertissement->isChecked());
}

void frmOptions::cmdConnexion_Click()
{
    // The index is kept, cleared and set again so currentIndexChanged fires and cboFAI_Click
    // reloads what the properties window may have changed.
    const int index = cboFAI->currentIndex();
    ShowInternetProperties(m_services, this);
    cboFAI->setCurrentIndex(-1);
    if (cboFAI->count() > 0)
        cboFAI->setCurrentIndex(index);
}

void frmOptions::cmdValider_Click(int index)
{
    // Parameters and tracking share one save, which writes the values of both pages whichever
    // button was used.
    if (index == 0)
        saveConnection();
    else if (index == 1 || index == 2)
        saveParameters();
}

void frmOptions::saveConnection()
{
    const auto tell = [this](const QString& text) {
        m_services.messages->show(this, kTitle, text, MsgIcon::Information, MsgButtons::Ok);
    };
    const QString toEdit = tr("Cliquez sur le bouton <Afficher la fenêtre des "
                              "propriétés de connexion> pour modifier la connexion.");
    // The checks run in order, user name, password, start page, address, reset day, then the time;
    // the first refusal stops the save.
    if (txtUtilisateur->text().trimmed().isEmpty()) {
        tell(lines({tr("Le nom d'utilisateur pour la connexion selectionnée n'a pas "
                       "été défini."),
                    toEdit}));
        return;
    }
    if (txtPasse->text().trimmed().isEmpty()) {
        tell(lines(
            {tr("Le mot de passe pour la connexion selectionnée n'a pas été défini."), toEdit}));
        return;
    }
    txtPageDemarrage->setText(txtPageDemarrage->text().trimmed());
    if (txtPageDemarrage->text().isEmpty()) {
        tell(lines({tr("La page de démarrage pour la connexion selectionnée n'a pas "
                       "été défini."),
                    toEdit}));
        txtPageDemarrage->setFocus();
        return;
    }
    // An invalid address only warns; the save carries on with the address as typed.
    if (!IsValidWebAddress(txtPageDemarrage->text())) {
        // Only a warning: the address is saved as typed.
        tell(tr("La page de démarrage de la connexion est une adresse incorrecte."));
        txtPageDemarrage->selectAll();
        txtPageDemarrage->setFocus();
    }
    if (cboRAZ->currentIndex() < 0) {
        tell(tr("Le jour de réinitialisation de temps de la connexion selectionnée "
                "n'a pas été défini."));
        cboRAZ->setFocus();
        return;
    }

    const QString name = cboFAI->currentText();
    ConnectionRecord record = m_store.load(name);
    // Unlimited is stored as a total of 0.
    if (optTemps[0]->isChecked()) {
        record.setTotal(0);
    } else {
        const int hours = cboTemps[0]->currentIndex();
        const int minutes = cboTemps[1]->currentIndex();
        // With both indices at 0 the total would be 0, which means unlimited, so a defined total
        // needs at least one minute.
        if (hours < 1 && minutes < 1) {
            tell(tr("Vous devez définir un temps de connexion total."));
            cboTemps[0]->setFocus();
            return;
        }
        // For example 2 hours 30 minutes gives 7200 + 1800 = 9000 seconds.
        const qint64 total = qint64(hours) * 3600 + qint64(minutes) * 60;
        // A total at or below the time already used asks for confirmation; anything but Yes
        // abandons the save.
        if (total <= record.used) {
            const MsgAnswer answer = m_services.messages->show(
                this, kTitle,
                lines({tr("Le temps déjà connecté est supérieur au temps total de "
                          "connexion choisi."),
                       tr("Êtes-vous sûr(e) de vouloir modifier le temps de "
                          "connexion total ?"),
                       tr("(le temps déjà connecté ne sera pas modifié)")}),
                MsgIcon::Question, MsgButtons::YesNo);
            if (answer != MsgAnswer::Yes)
                return;
        }
        record.setTotal(total);
    }
    record.startPage = txtPageDemarrage->text();
    record.resetDay = cboRAZ->currentData().toInt();
    // The next reset is computed from the chosen day and today's date.
    record.nextReset = nextResetDate(record.resetDay, m_services.clock->now().date());

    // The summary is shown only when the record was written; connectionSaved is emitted after
    // either outcome.
    if (m_store.save(record)) {
        SavedConnection saved;
        saved.name = name;
        saved.user = txtUtilisateur->text();
        saved.password = txtPasse->text();
        saved.unlimited = optTemps[0]->isChecked();
        saved.hoursText = cboTemps[0]->currentText();
        saved.minutesText = cboTemps[1]->currentText();
        saved.used = record.used;
        saved.total = record.total;
        saved.remaining = record.remaining;
        saved.day = cboRAZ->currentText();
        saved.nextReset = shownDate(record.nextReset);
        saved.page = txtPageDemarrage->text();
        tell(savedSummaryText(saved));
    } else {
        reportFailedSave(
            tr("Les paramètres de la connexion <%1> n'ont pas pu être enregistrés dans "
               "le fichier:")
                .arg(name),
            {m_store.path()});
    }

    // The counter window shows the connection as it is now on disk.
    emit connectionSaved(name);
}

void frmOptions::saveParameters()
{
    // The stored settings are loaded and only the fields this dialog owns are replaced.
    SettingsStore& store = *m_services.settings;
    const OptionsValues chosen = values();
    Settings settings = loadSettings(store);
    // 0 seconds when the warning is off; 5 minutes gives 300.
    settings.warningSeconds = chosen.warning ? qint64(chosen.warningMinutes) * 60 : 0;
    const QRect& frame = m_counterFrame;
    // The counter window's frame is scaled by 15 per coordinate into the units of the screen size
    // passed beside it, so placementFor can compute the stored top and left.
    const QRectF window(frame.x() * 15.0, frame.y() * 15.0, frame.width() * 15.0,
                        frame.height() * 15.0);
    const Placement placement =
        placementFor(chosen.position, QSizeF(m_services.screen->sizeTwips()), window);
    settings.top = placement.top;
    settings.left = placement.left;
    settings.position = chosen.position;
    settings.autostart = chosen.autostart;
    settings.journal = chosen.journal;
    bool badAlerts = false;
    // Bad alert percentages stop the save before anything is written, autostart included.
    const QList<int> alerts = readAlertPercentages(chosen.alerts, &badAlerts);
    if (badAlerts) {
        m_services.messages->show(this, kTitle,
                                  tr("Les alertes sont des pourcentages de 1 à 100 "
                                     "séparés par des virgules (par exemple 80,100)."),
                                  MsgIcon::Exclamation, MsgButtons::Ok);
        txtAlertes->setFocus();
        return;
    }
    // The plans' settings appear in the file once chosen: the default of a
    // file without them is left alone.
    SettingValues planValues;
    const QString alertsText = alertPercentagesText(alerts);
    // Written only if the file already holds a value or the new one differs from the default, so a
    // file without it keeps following the default.
    if (!store.read(kAlertesSetting).trimmed().isEmpty() || alertsText != kDefaultAlerts)
        planValues.append({kAlertesSetting, alertsText});
    // Likewise units are written only when already present or different from 1024.
    if (!store.read(kUnitesSetting).trimmed().isEmpty() || chosen.units != 1024)
        planValues.append({kUnitesSetting, QString::number(chosen.units)});
    // The comparison uses the same mapping showValues used, so an untouched list counts as
    // unchanged.
    const bool languageChanged = chosen.language != shownLanguage(readLanguageSetting(store));
    if (!store.read(kLanguageSetting).trimmed().isEmpty() || languageChanged)
        planValues.append({kLanguageSetting, chosen.language});
    // The parameters and the tracking page in one replace of the file: a
    // failure leaves every setting as it was, as the message then says.
    const bool settingsWritten = store.writeValues(parameterValues(settings, placement.written) +
                                                   trackingValues(chosen.tracking) + planValues);

    // Autostart is set after the settings file and independently of whether that write succeeded.
    const bool autostartWritten = setAutostart(chosen.autostart);

    if (settingsWritten && autostartWritten) {
        QStringList saved = {tr("Les paramètres ont été enregistrés.")};
        if (languageChanged)
            saved << tr("La langue choisie s'appliquera au prochain démarrage du "
                        "programme.");
        m_services.messages->show(this, kTitle, lines(saved), MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    // Each failed target is listed, and the plural message is used when both failed.
    QStringList files;
    if (!settingsWritten)
        files << store.fileName();
    if (!autostartWritten)
        files << autostartEntryPath();
    reportFailedSave(files.size() > 1 ? tr("Les paramètres n'ont pas pu être enregistrés dans les "
                                           "fichiers:")
                                      : tr("Les paramètres n'ont pas pu être enregistrés dans le "
                                           "fichier:"),
                     files);
}

void frmOptions::cmdForfait_Click()
{
    // An empty name means no connection is selected, so there is no plan to edit.
    const QString name = cboFAI->currentText();
    if (name.isEmpty())
        return;
    // The unit comes from the saved settings, not from the units list on the parameters page,
    // whose change may not be saved yet.
    const int unit = readUnits(m_services.settings->read(kUnitesSetting));
    ConnectionRecord record = m_store.load(name);
    const std::optional<PlanChoices> choices =
        m_askPlan ? m_askPlan(name, planFormOf(record, unit), unit) : std::nullopt;
    if (!choices)
        return;
    // Time and counted bytes before the change are kept for the correction note.
    const qint64 usedBefore = record.used;
    const qint64 bytesBefore = record.countedVolume();
    const QDateTime now = m_services.clock->now();
    applyPlanChoices(record, *choices, now.date());
    bool written = m_store.save(record);
    // The correction note is appended to the volume file only after the record was saved and only
    // when a correction was chosen.
    if (written && choices->correct)
        written =
            appendVolumeComment(VolumePath(), correctionText(name, now, usedBefore, record.used,
                                                             bytesBefore, record.countedVolume()));
    if (!written)
        reportFailedSave(tr("Le forfait n'a pas pu être enregistré dans le fichier:"),
                         {m_store.path()});
    // Emitted whether or not the write succeeded.
    emit connectionSaved(name);
    cboFAI_Click(); // the page shows the record as it is now
}

void frmOptions::reportFailedSave(const QString& firstLine, const QStringList& files)
{
    // The message lists the first line, then each file on its own line, then the advice.
    m_services.messages->show(
        this, kTitle,
        lines(QStringList{firstLine} + files +
              QStringList{tr("Vérifiez que le dossier est accessible en écriture.")}),
        MsgIcon::Critical, MsgButtons::Ok);
}

void frmOptions::Bouton_Click(int index)
{
    // The posted key press reaches this dialog's own event filter, which passes F1 to handleKey.
    if (index == 0) // help for the visible page, as F1 gives it
        QCoreApplication::postEvent(this,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
    else if (index == 1)
        reject();
}

void frmOptions::handleKey(int key)
{
    switch (key) {
    case Qt::Key_F1:
        // ShowPage leaves exactly one page visible, so exactly one help file opens.
        if (!Cadre[0]->isHidden())
            OpenHelpFile(m_services, QStringLiteral("connexions.htm"), this);
        if (!Cadre[1]->isHidden())
            OpenHelpFile(m_services, QStringLiteral("parametres.htm"), this);
        if (!Cadre[2]->isHidden())
            OpenHelpFile(m_services, QStringLiteral("suivi.htm"), this);
        break;
    case Qt::Key_F2:
        showAboutBox();
        break;
    case Qt::Key_F3:
        showFeedbackForm();
        break;
    case Qt::Key_Escape:
        // Escape behaves like Quitter and rejects the dialog.
        Bouton_Click(1);
        break;
    default:
        break;
    }
}

void frmOptions::showAboutBox()
{
    // Without an opener set, F2 does nothing.
    if (m_openAbout)
        m_openAbout(this);
}

void frmOptions::showFeedbackForm()
{
    if (m_openFeedback)
        m_openFeedback(this);
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool previous = key == Qt::Key_Up || key == Qt::Key_Left;
        const bool next = key == Qt::Key_Down || key == Qt::Key_Right;
        // Arrow keys count only on a selector caption; Up or Left goes back a page, Down or Right
        // forward.
        for (int k = 0; k < kPages && (previous || next); ++k) {
            if (watched != lblOptions[k])
                continue;
            // Clamped at the ends: Down on the last page (2 + 1) stays on page 2, Up on page 0
            // stays on 0.
            const int page = std::clamp(k + (next ? 1 : -1), 0, kPages - 1);
            ShowPage(page);
            // Focus follows to the new caption, which ShowPage just made the selector's only Tab
            // stop.
            lblOptions[page]->setFocus(Qt::TabFocusReason);
            return true;
        }
        // F1 to F3 are consecutive Qt key codes, so this range covers exactly those three.
        const bool handled = (key >= Qt::Key_F1 && key <= Qt::Key_F3) || key == Qt::Key_Escape;
        // An open drop-down list keeps its own Escape.
        if (handled && !(key == Qt::Key_Escape && QApplication::activePopupWidget())) {
            handleKey(key);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == txtPageDemarrage) {
        const QString trimmed = txtPageDemarrage->text().trimmed();
        if (trimmed != txtPageDemarrage->text())
            txtPageDemarrage->setText(trimmed);
    }
    // Every event not handled above continues to its control.
    return QDialog::eventFilter(watched, event);
}

void frmOptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_placed makes the re-centring happen on the first show only, so a moved window is not moved
    // back when shown again.
    if (!m_placed) {
        m_placed = true;
        CenterOnScreen(this, *m_services.screen); // now that the frame is known
    }
}

} // namespace chronelle
