// The statistics window on fakes: what it shows for a connection and a period,
// the exports through a save dialog that the test answers, its keys and names.

#include "core/duration.h"
#include "stats/frmstatistiques.h"
#include "support/fakes.h"
#include "support/testhome.h"

#include <QAccessible>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

namespace
{

// Stands in for the save dialog. It logs each question and returns the `answer` the test set
// beforehand. An empty answer plays the user cancelling.
class FakeSaveDialog : public SaveDialogService
{
  public:
    QString saveFileName(QWidget*, const QString& caption, const QString& suggestedPath,
                         const QString& filter) override
    {
        // Caption, suggested path and filter are joined with '|' so a test can match path and
        // filter with one contains(), e.g. "statistiques-2026-11-15-2026-12-14.csv|Fichiers CSV
        // (*.csv)".
        asked << caption + QLatin1Char('|') + suggestedPath + QLatin1Char('|') + filter;
        return answer;
    }
    QString answer;
    QStringList asked;
};

// In Orange's section, temps total=36000 is the 10 h allowance shown as 010:00:00, and
// reinitialisation 15/12/2026 gives the current period 15/11/2026 to 14/12/2026. Free's section
// has all times at zero.
const QByteArray kRecords = ";Chronelle\r\n"
                            "[Orange]\r\ntemps total=36000\r\ntemps connecte=0\r\n"
                            "temps restant=36000\r\nreinitialisation=15/12/2026[15]\r\n"
                            "[Free]\r\ntemps total=0\r\ntemps connecte=0\r\ntemps restant=0\r\n"
                            "reinitialisation=01/01/2027[01]\r\n";

// Orange has 1 h on 15/11, 2 h on 01/12 and 30 min on 11/12; Free has 10 min on 01/12. The English
// day header is read like the French ones. The last section is not a date and is the one
// unreadable line counted in txtIllisibles.
const QByteArray kJournal = ";*** CHRONELLE ***\r\n"
                            "[dimanche 15 novembre 2026]\r\nNombre de connexions=1\r\n"
                            "1=Fai:Orange - Début:10:00:00 - Durée:01h00mn00sec\r\n"
                            "[mardi 1 décembre 2026]\r\nNombre de connexions=2\r\n"
                            "1=Fai:Orange - Début:20:00:00 - Durée:02h00mn00sec\r\n"
                            "2=Fai:Free - Début:21:00:00 - Durée:00h10mn00sec\r\n"
                            "[Friday 11 December 2026]\r\nNombre de connexions=1\r\n"
                            "1=Fai:Orange - Début:08:00:00 - Durée:00h30mn00sec\r\n"
                            "[ligne abîmée]\r\n";

// The volume of two of the journal's lines.
const QByteArray kVolumes = ";volumes\r\n"
                            "2026-12-01\t20:00:00\t1048576\t2048\tOrange\r\n"
                            "2026-12-01\t21:00:00\t512\t100\tFree\r\n";

// Builds fake services and a temporary home, writes the three files, and loads the model for
// `connection` as of `today`. Only then does it build the window, because the window reads the
// model as it is constructed; journalOverLimitTold relies on the message appearing at that point.
struct Fixture : FakeServices {
    TestHome home;
    FakeSaveDialog saveDialog;
    StatisticsModel model;
    std::unique_ptr<frmStatistiques> window;

    explicit Fixture(const QString& connection = QStringLiteral("Orange"),
                     const QDate& today = QDate(2026, 12, 12), const QByteArray& records = kRecords,
                     const QByteArray& volumes = kVolumes, const QString& units = QString())
    {
        // An empty value keeps the default units of 1024 (Ko, Mo, Go). The value "1000" gives KB,
        // MB and GB, as the `metric` fixture shows.
        settings.values.insert(kUnitesSetting, units);
        // The clock's date is the "today" handed to model.load below, so it decides which period
        // counts as current.
        clock.current = QDateTime(today, QTime(10, 0));
        writeFile(home.file(QStringLiteral("config.ini")), records);
        writeFile(home.file(QStringLiteral("journal.txt")), kJournal);
        writeFile(home.file(QStringLiteral("volumes.txt")), volumes);
        model.load(home.file(QStringLiteral("journal.txt")),
                   home.file(QStringLiteral("config.ini")), clock.now().date(), connection);
        window = std::make_unique<frmStatistiques>(services, saveDialog, model);
    }
    // isVisibleTo checks the widget's own hidden flag and its parents' flags up to the window. It
    // answers correctly even when the window was never shown.
    bool shown(QWidget* figure) const { return figure->isVisibleTo(window.get()); }
};

} // namespace

class TestFrmStatistiques : public QObject
{
    Q_OBJECT
  private slots:
    void opensOnTheConnectionAndItsPeriod();
    void resetDayBeforeTheConnection();
    void chartOfThePeriod();
    void otherChoices();
    void twelveMonths();
    void everyControlIsNamed();
    void fitsSmallScreens_data();
    void fitsSmallScreens();
    void exportCsv();
    void journalOverLimitTold();
    void exportImage();
    void exportCancelledOrFailing();
    void keys();
    void periodOfDaysWithVolume();
    void correctionsOfThePeriod();
};

void TestFrmStatistiques::opensOnTheConnectionAndItsPeriod()
{
    Fixture f;
    frmStatistiques& w = *f.window;
    QCOMPARE(w.objectName(), QStringLiteral("frmStatistiques"));
    QVERIFY(!w.windowIcon().isNull());
    QCOMPARE(w.cboConnexion->currentText(), QStringLiteral("Orange"));
    QCOMPARE(w.cboConnexion->itemText(0), QStringLiteral("Toutes les connexions"));
    QCOMPARE(w.cboPeriode->currentText(),
             QStringLiteral("Période en cours (du 15/11/2026 au 14/12/2026)"));
    // 1 h + 2 h + 30 min of Orange; 10 h allowance, 6 h 30 left over 3 days.
    QCOMPARE(w.txtTempsUtilise->text(), QStringLiteral("003:30:00"));
    QCOMPARE(w.txtConnexions->text(), QStringLiteral("3"));
    // The average is 3 h 30 over 3 connections, which is 70 min, shown as 001:10:00.
    QCOMPARE(w.txtMoyenne->text(), QStringLiteral("001:10:00"));
    QCOMPARE(w.txtPlusLongue->text(), QStringLiteral("002:00:00"));
    QCOMPARE(w.txtForfait->text(), QStringLiteral("010:00:00"));
    QCOMPARE(w.txtRestant->text(), QStringLiteral("006:30:00"));
    // From 12/12 to 14/12 there are 3 days left, and 6 h 30 / 3 gives 2 h 10 a day.
    QCOMPARE(w.txtBudget->text(), QStringLiteral("002:10:00 sur 3 jours"));
    QCOMPARE(w.txtIllisibles->text(), QStringLiteral("1"));
    // One of the three connections has a known volume.
    QCOMPARE(w.txtRecus->text(), QStringLiteral("1,0 Mo (1 connexion sur 3)"));
    // 2048 bytes sent, in units of 1024, is 2,0 Ko.
    QCOMPARE(w.txtEnvoyes->text(), QStringLiteral("2,0 Ko (1 connexion sur 3)"));
    // Each of these figures has something to show here: an allowance, a budget, an unreadable line
    // and a known volume.
    for (QLineEdit* figure :
         {w.txtForfait, w.txtRestant, w.txtBudget, w.txtIllisibles, w.txtRecus, w.txtEnvoyes})
        QVERIFY2(f.shown(figure), qPrintable(figure->objectName()));
}

// On the reset day the reset waits for the next connection: the current period
// is still the one the counter shows, with no day left for a budget.
void TestFrmStatistiques::resetDayBeforeTheConnection()
{
    // Today is the reset day itself, 15/12.
    Fixture f(QStringLiteral("Orange"), QDate(2026, 12, 15));
    frmStatistiques& w = *f.window;
    QCOMPARE(w.cboPeriode->currentText(),
             QStringLiteral("Période en cours (du 15/11/2026 au 14/12/2026)"));
    QCOMPARE(w.txtRestant->text(), QStringLiteral("006:30:00"));
    // The period still ends on 14/12, so no day is left to spread the remaining time over, and the
    // budget is hidden.
    QVERIFY(!f.shown(w.txtBudget));
}

void TestFrmStatistiques::chartOfThePeriod()
{
    Fixture f;
    QChart* chart = f.window->chtJours->chart();
    const QList<QAbstractSeries*> series = chart->series();
    // The chart holds the daily bars plus the line of the allowance's even pace.
    QCOMPARE(series.size(), 2);
    auto* bars = qobject_cast<QBarSeries*>(series[0]);
    QVERIFY(bars);
    QBarSet* set = bars->barSets().first();
    QCOMPARE(set->count(), 30); // every day of the period, empty ones too
    QCOMPARE(set->at(0), 60.0); // 15/11
    // Bars are in minutes. Index 16 is 15/11 + 16 days = 01/12, with 120 minutes; index 26 is
    // 11/12, with 30.
    QCOMPARE(set->at(16), 120.0);
    QCOMPARE(set->at(26), 30.0);
    QCOMPARE(set->at(1), 0.0);
    auto* pace = qobject_cast<QLineSeries*>(series[1]);
    QVERIFY(pace);
    QCOMPARE(pace->at(0).y(), 36000.0 / 30 / 60); // 20 minutes a day
    QCOMPARE(pace->name(), QStringLiteral("Rythme régulier du forfait"));
    QCOMPARE(f.window->txtRythme->text(), QStringLiteral("000:20:00 par jour"));
}

void TestFrmStatistiques::otherChoices()
{
    Fixture f;
    frmStatistiques& w = *f.window;
    // Every connection: calendar months, no allowance.
    emit w.cboConnexion->activated(0);
    // With no allowance to follow, the periods are calendar months, twelve of them with the
    // current month first.
    QCOMPARE(w.cboPeriode->currentText(), QStringLiteral("Décembre 2026 (mois en cours)"));
    QCOMPARE(w.cboPeriode->count(), 12);
    // December across all connections is 2 h + 10 min + 30 min = 002:40:00, from 3 connections.
    QCOMPARE(w.txtTempsUtilise->text(), QStringLiteral("002:40:00"));
    QCOMPARE(w.txtConnexions->text(), QStringLiteral("3"));
    QVERIFY(!f.shown(w.txtForfait));
    QVERIFY(!f.shown(w.txtRestant));
    QVERIFY(!f.shown(w.txtBudget));
    QVERIFY(!f.shown(w.txtRythme));
    // Only the bar series remains; the pace line needs an allowance.
    QCOMPARE(w.chtJours->chart()->series().size(), 1);
    // An unlimited connection: "[ Illimité ]", nothing left to count.
    emit w.cboConnexion->activated(w.cboConnexion->findText(QStringLiteral("Free")));
    QCOMPARE(w.txtForfait->text(), kUnlimited);
    QVERIFY(f.shown(w.txtForfait));
    QVERIFY(!f.shown(w.txtRestant));
    QVERIFY(!f.shown(w.txtBudget));
    QCOMPARE(w.txtTempsUtilise->text(), QStringLiteral("000:10:00"));
    // Amounts under 1 Ko are written in bytes.
    QCOMPARE(w.txtRecus->text(), QStringLiteral("512 octets"));
    QCOMPARE(w.txtEnvoyes->text(), QStringLiteral("100 octets"));
    // Back to Orange, the period before: exceeded shows as such, no budget.
    emit w.cboConnexion->activated(w.cboConnexion->findText(QStringLiteral("Orange")));
    // Choosing in the combo also changes the model's selected connection.
    QCOMPARE(f.model.connection(), QStringLiteral("Orange"));
    emit w.cboPeriode->activated(1);
    // Index 1 is the period before the current one. It ends on 14/11, the day before the first
    // journal line.
    QCOMPARE(w.cboPeriode->currentText(), QStringLiteral("Période du 15/10/2026 au 14/11/2026"));
    QCOMPARE(w.txtTempsUtilise->text(), QStringLiteral("000:00:00"));
    // The remaining time is still shown for a past period, but no budget is shown for it.
    QVERIFY(f.shown(w.txtRestant));
    QVERIFY(!f.shown(w.txtBudget));
    QVERIFY(!f.shown(w.txtRecus)); // no volume known in that period
    QVERIFY(!f.shown(w.txtEnvoyes));
}

void TestFrmStatistiques::twelveMonths()
{
    Fixture f;
    QTableWidget* t = f.window->tblMois;
    QCOMPARE(t->rowCount(), 12);
    QCOMPARE(t->columnCount(), 6); // month, Orange, Free, total, received, sent
    QCOMPARE(t->horizontalHeaderItem(1)->text(), QStringLiteral("Orange"));
    QCOMPARE(t->horizontalHeaderItem(3)->text(), QStringLiteral("Total"));
    QCOMPARE(t->item(0, 0)->text(), QStringLiteral("Décembre 2026"));
    // December row: 2 h + 30 min of Orange. Row 1 (November) has Orange's 1 h on 15/11.
    QCOMPARE(t->item(0, 1)->text(), QStringLiteral("002:30:00"));
    QCOMPARE(t->item(0, 2)->text(), QStringLiteral("000:10:00"));
    QCOMPARE(t->item(0, 3)->text(), QStringLiteral("002:40:00"));
    QCOMPARE(t->item(1, 1)->text(), QStringLiteral("001:00:00"));
    QCOMPARE(t->horizontalHeaderItem(4)->text(), QStringLiteral("Données reçues"));
    QCOMPARE(t->horizontalHeaderItem(5)->text(), QStringLiteral("Données envoyées"));
    QCOMPARE(t->item(0, 4)->text(), QStringLiteral("1,0 Mo")); // 1048576 + 512
    QCOMPARE(t->item(0, 5)->text(), QStringLiteral("2,1 Ko")); // 2048 + 100
    // A total of zero is written in the singular, "0 octet".
    QCOMPARE(t->item(1, 4)->text(), QStringLiteral("0 octet"));
}

void TestFrmStatistiques::everyControlIsNamed()
{
    Fixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    int controls = 0;
    for (QWidget* w : f.window->findChildren<QWidget*>()) {
        // Only visible, focusable, named widgets count as controls whose accessible name must not
        // be empty.
        if (w->focusPolicy() == Qt::NoFocus || !w->isVisible() || w->objectName().isEmpty())
            continue;
        ++controls;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QVERIFY2(a && !a->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
    }
    // The lower bound keeps the test from passing by checking nothing, for instance if a filter
    // above skipped every widget.
    QVERIFY(controls >= 10);
}

void TestFrmStatistiques::fitsSmallScreens_data()
{
    QTest::addColumn<QRect>("area");
    // Each row names a screen and gives the room available on it. At scale 2, a 1920 x 1080 screen
    // is 960 x 540 logical pixels, 526 of them high in the area used here.
    QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 740);
    QTest::newRow("640 x 480") << QRect(0, 0, 640, 452);
    QTest::newRow("scale 2 on 1920 x 1080") << QRect(0, 0, 960, 526);
}

// Opened wholly within the screen's room, its buttons in sight, every figure
// wide enough for its whole text (the volume totals with their note).
void TestFrmStatistiques::fitsSmallScreens()
{
    QFETCH(QRect, area);
    // Services are built by hand rather than through Fixture so the fake screen can report the
    // small area.
    FakeScreen screen;
    screen.areas = {area};
    TestHome home;
    writeFile(home.file(QStringLiteral("config.ini")), kRecords);
    writeFile(home.file(QStringLiteral("journal.txt")), kJournal);
    writeFile(home.file(QStringLiteral("volumes.txt")), kVolumes);
    FakeMessageBox messages;
    FakeSaveDialog saveDialog;
    Services services;
    services.messages = &messages;
    services.screen = &screen;
    StatisticsModel model;
    model.load(home.file(QStringLiteral("journal.txt")), home.file(QStringLiteral("config.ini")),
               QDate(2026, 12, 12), QStringLiteral("Orange"));
    frmStatistiques w(services, saveDialog, model);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY2(w.width() <= area.width() && w.height() <= area.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(w.width()).arg(w.height())));
    for (QPushButton* button : {w.cmdExportCsv, w.cmdExportImage, w.cmdAide, w.cmdFermer}) {
        // mapTo gives the button's top-left corner in window coordinates, so the rectangle can be
        // tested against the window's own rect.
        const QRect at(button->mapTo(&w, QPoint(0, 0)), button->size());
        QVERIFY2(w.rect().contains(at), qPrintable(button->objectName()));
    }
    for (QLineEdit* figure : {w.txtRecus, w.txtEnvoyes, w.txtBudget}) {
        const int text = figure->fontMetrics().horizontalAdvance(figure->text());
        // The 4 pixels beyond the text's advance leave room for the line edit's frame and margins.
        QVERIFY2(figure->width() >= text + 4, qPrintable(figure->text()));
    }
    // Switching to every connection makes the volume texts longer, so widths must be checked again
    // once the layout has been redone.
    model.selectConnection(0); // every connection: "1,0 Mo (2 connexions sur 3)"
    QVERIFY2(w.txtRecus->text().endsWith(QStringLiteral("(2 connexions sur 3)")),
             qPrintable(w.txtRecus->text()));
    QApplication::processEvents(); // the layout follows
    for (QLineEdit* figure : {w.txtRecus, w.txtEnvoyes}) {
        const int text = figure->fontMetrics().horizontalAdvance(figure->text());
        // QTRY_VERIFY2 keeps retrying until its timeout, in case the layout settles over several
        // event-loop passes.
        QTRY_VERIFY2(figure->width() >= text + 4, qPrintable(figure->text()));
    }
}

void TestFrmStatistiques::exportCsv()
{
    Fixture f;
    const QString path = f.home.file(QStringLiteral("export.csv"));
    f.saveDialog.answer = path;
    QTest::mouseClick(f.window->cmdExportCsv, Qt::LeftButton);
    // A single click asks exactly once.
    QCOMPARE(f.saveDialog.asked.size(), 1);
    // The suggested file name carries the first and last dates of the selected period.
    QVERIFY(f.saveDialog.asked.first().contains(
        QStringLiteral("statistiques-2026-11-15-2026-12-14.csv|Fichiers CSV (*.csv)")));
    const QByteArray csv = readFile(path);
    QCOMPARE(csv, f.model.csv());
    const QList<QByteArray> rows = csv.split('\n');
    // The header, one row for each of the 30 days, and the empty piece after the final '\n'. Each
    // row keeps its '\r' because the lines end in CRLF and the split is on '\n' alone.
    QCOMPARE(rows.size(), 1 + 30 + 1);
    // The file starts with the UTF-8 byte-order mark.
    QCOMPARE(rows[0], QByteArray("\xEF\xBB\xBF"
                                 "Date,Connexion,Nombre de connexions,Secondes,Durée,"
                                 "Octets reçus,Octets envoyés\r"));
    // A volume that is not known is left empty, never 0.
    QCOMPARE(rows[1], QByteArray("2026-11-15,Orange,1,3600,01:00:00,,\r"));
    // Row 1 is 15/11, so row 17 is 16 days later: 01/12, the Orange line that has a volume.
    QCOMPARE(rows[17], QByteArray("2026-12-01,Orange,1,7200,02:00:00,1048576,2048\r"));
    QVERIFY(f.messages.shown.isEmpty());
    // On success the path is shown in the window and no message box appears.
    QCOMPARE(f.window->lblEnregistrement->text(), QStringLiteral("Fichier enregistré : ") + path);
}

void TestFrmStatistiques::exportImage()
{
    Fixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    const QString path = f.home.file(QStringLiteral("graphique.png"));
    f.saveDialog.answer = path;
    QTest::mouseClick(f.window->cmdExportImage, Qt::LeftButton);
    QImage image;
    QVERIFY(image.load(path, "PNG"));
    // The PNG has the size of the chart view's grab, so it is the chart alone and not the whole
    // window.
    QCOMPARE(image.size(), f.window->chtJours->grab().size());
    QVERIFY(f.messages.shown.isEmpty());
}

void TestFrmStatistiques::exportCancelledOrFailing()
{
    Fixture f;
    f.saveDialog.answer.clear(); // cancelled
    QTest::mouseClick(f.window->cmdExportCsv, Qt::LeftButton);
    QCOMPARE(f.saveDialog.asked.size(), 1);
    // A cancel writes nothing and shows no message.
    QVERIFY(f.messages.shown.isEmpty());
    // The parent folder of this path does not exist, so the save has to fail.
    const QString missing = f.home.path() + QStringLiteral("/absent/export.csv");
    f.saveDialog.answer = missing;
    QTest::mouseClick(f.window->cmdExportCsv, Qt::LeftButton);
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown.first().text,
             QStringLiteral("Impossible d'enregistrer le fichier:\r\n") + missing +
                 QStringLiteral("\r\nCause: le dossier n'existe pas."));
    QCOMPARE(f.messages.shown.first().icon, MsgIcon::Exclamation);
    // The failure leaves no partial file behind.
    QVERIFY(!QFile::exists(missing));

    // A folder, or a link to one, in the file's place: the cause says so and
    // names the link.
    const QString folder = f.home.file(QStringLiteral("dossier.csv"));
    QVERIFY(QDir().mkpath(folder));
    const QString link = f.home.file(QStringLiteral("lien.csv"));
    // The link points at the folder, so the export meets a folder through a link.
    QVERIFY(QFile::link(folder, link));
    f.saveDialog.answer = folder;
    QTest::mouseClick(f.window->cmdExportCsv, Qt::LeftButton);
    QVERIFY(f.messages.lastText().endsWith(
        QStringLiteral("Cause: un dossier occupe la place du fichier.")));
    f.saveDialog.answer = link;
    QTest::mouseClick(f.window->cmdExportCsv, Qt::LeftButton);
    QVERIFY2(f.messages.lastText().contains(QStringLiteral("lien symbolique")) &&
                 f.messages.lastText().contains(link + QStringLiteral(" -> ") + folder),
             qPrintable(f.messages.lastText()));
}

void TestFrmStatistiques::keys()
{
    Fixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // The key is sent to the combo box and still reaches the window's help handling.
    QTest::keyClick(f.window->cboPeriode, Qt::Key_F1);
    QCOMPARE(f.shell.opened.size(), 1);
    QVERIFY(f.shell.opened.first().endsWith(QStringLiteral("/statistiques.htm")));
    // Escape hides the window.
    QTest::keyClick(f.window->cboPeriode, Qt::Key_Escape);
    QVERIFY(!f.window->isVisible());
}

// A journal beyond its size limit is not read: the window says so and what
// the next start does, instead of showing empty figures without a word.
void TestFrmStatistiques::journalOverLimitTold()
{
    Fixture f;
    QCOMPARE(f.messages.shown.size(), 0);
    QFile journal(f.home.file(QStringLiteral("journal.txt")));
    // 2^30 + 1 bytes, one byte past 1 GiB. resize only extends the file, so the test writes no
    // data.
    QVERIFY(journal.resize((qint64(1) << 30) + 1)); // sparse: nothing written
    f.model.load(journal.fileName(), f.home.file(QStringLiteral("config.ini")),
                 f.clock.now().date(), QStringLiteral("Orange"));
    QVERIFY(f.model.journalOverLimit());
    // A second window over the reloaded model reports the oversize journal as it is built.
    frmStatistiques window(f.services, f.saveDialog, f.model);
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.messages.lastText().contains(QStringLiteral("dépasse sa taille limite")));
    QVERIFY(f.messages.lastText().contains(QStringLiteral("nouveau journal")));
}

// A period of 30 days with a volume allowance: its periods, the volume's even
// pace and the forecast of the day the volume runs out.
void TestFrmStatistiques::periodOfDaysWithVolume()
{
    QByteArray records = kRecords;
    // The new keys are inserted just before [Free], so they belong to Orange's section.
    records.replace("[Free]", "periode=jours 30\r\ndebut de periode=13/11/2026\r\n"
                              "volume total=1500000\r\n[Free]");
    // Today, 02/12, falls inside the 30-day period that starts on 13/11.
    Fixture f(QStringLiteral("Orange"), QDate(2026, 12, 2), records);
    frmStatistiques& w = *f.window;
    QCOMPARE(w.cboPeriode->currentText(),
             QStringLiteral("Période en cours (du 13/11/2026 au 12/12/2026)"));
    // The previous period is the 30 days ending the day before 13/11: 14/10 to 12/11.
    QCOMPARE(w.cboPeriode->itemText(1), QStringLiteral("Période du 14/10/2026 au 12/11/2026"));
    // 1500000 bytes / 30 days = 50000 bytes a day, which is 48,8 Ko in units of 1024.
    QCOMPARE(w.txtRythmeVolume->text(), QStringLiteral("48,8 Ko par jour"));
    QCOMPARE(w.txtPrevision->text(),
             QStringLiteral("À ce rythme, le volume du forfait sera épuisé le 11/12/2026"));
    QVERIFY(f.shown(w.txtPrevision) && f.shown(w.txtRythmeVolume));
    // The chart adds the volume per day and its even pace, in Mo at the right.
    QStringList names;
    for (QAbstractSeries* series : w.chtJours->chart()->series())
        names << series->name();
    QVERIFY2(names.contains(QStringLiteral("Volume par jour")) &&
                 names.contains(QStringLiteral("Rythme régulier du volume")),
             qPrintable(names.join(QLatin1Char(','))));
    // Without a volume allowance or a forecast, neither shows.
    Fixture plain;
    // The default fixture has neither a volume allowance nor a forecast.
    QVERIFY(!plain.shown(plain.window->txtPrevision));
    QVERIFY(!plain.shown(plain.window->txtRythmeVolume));
}

// "Corriger la consommation" leaves a line in the volume file: the window tells
// each one of the chosen connection and period, in the chosen units.
void TestFrmStatistiques::correctionsOfThePeriod()
{
    // Four corrections, dated in the previous Orange period, the current Orange period and Free.
    // The last line has no volume before its arrow.
    const QByteArray volumes =
        kVolumes +
        ";correction du 2026-11-10 18:00:00 : temps 7200 -> 0 s, volume 5000 -> 0 octets : "
        "Orange\r\n"
        ";correction du 2026-12-12 09:15:00 : temps 3600 -> 1800 s, volume 1288490189 -> 838860800 "
        "octets : Orange\r\n"
        ";correction du 2026-12-05 12:00:00 : temps 60 -> 0 s, volume 1024 -> 0 octets : Free\r\n"
        ";correction du 2026-12-06 12:00:00 : temps 1 -> 0 s, volume -> 0 octets : Orange\r\n";
    Fixture f(QStringLiteral("Orange"), QDate(2026, 12, 12), kRecords, volumes);
    frmStatistiques& w = *f.window;
    QVERIFY(f.shown(w.lblCorrections));
    // 3600 s → 1800 s shows as 01:00:00 → 00:30:00. 1288490189 bytes is 1,2 Go and 838860800 bytes
    // is 800,0 Mo. The 06/12 line, with its empty volume, does not appear in the text.
    QCOMPARE(w.lblCorrections->text(),
             QStringLiteral("Consommation corrigée le 12/12/2026 : temps 01:00:00 → 00:30:00, "
                            "volume 1,2 Go → 800,0 Mo"));
    // The figures themselves are the journal's, as before.
    QCOMPARE(w.txtTempsUtilise->text(), QStringLiteral("003:30:00"));
    // The period before has its own; another connection its own.
    emit w.cboPeriode->activated(1);
    // The correction of 10/11 falls in 15/10–14/11: 7200 s is 02:00:00, and 5000 bytes is 4,9 Ko.
    QCOMPARE(w.lblCorrections->text(),
             QStringLiteral("Consommation corrigée le 10/11/2026 : temps 02:00:00 → 00:00:00, "
                            "volume 4,9 Ko → 0 octet"));
    emit w.cboConnexion->activated(w.cboConnexion->findText(QStringLiteral("Free")));
    QCOMPARE(w.lblCorrections->text(),
             QStringLiteral("Consommation corrigée le 05/12/2026 : temps 00:01:00 → 00:00:00, "
                            "volume 1,0 Ko → 0 octet"));
    // Every connection, this month: one line each, oldest first.
    emit w.cboConnexion->activated(0);
    // December across all connections has Free's 05/12 line and Orange's 12/12 line, so one
    // newline separates them.
    QCOMPARE(w.lblCorrections->text().count(QLatin1Char('\n')), 1);
    QVERIFY2(w.lblCorrections->text().startsWith(QStringLiteral("Consommation corrigée le 05/12")),
             qPrintable(w.lblCorrections->text()));
    // A month without any: nothing shown.
    emit w.cboPeriode->activated(2);
    QVERIFY(!f.shown(w.lblCorrections));

    // In units of 1000.
    Fixture metric(QStringLiteral("Orange"), QDate(2026, 12, 12), kRecords, volumes,
                   QStringLiteral("1000"));
    // In units of 1000, 1288490189 bytes is 1,3 GB and 838860800 is 838,9 MB.
    QCOMPARE(metric.window->lblCorrections->text(),
             QStringLiteral("Consommation corrigée le 12/12/2026 : temps 01:00:00 → 00:30:00, "
                            "volume 1,3 GB → 838,9 MB"));
    // Without any correction the line is not there.
    Fixture plain;
    QVERIFY(!plain.shown(plain.window->lblCorrections));
}

QTEST_MAIN(TestFrmStatistiques)
#include "test_frmstatistiques.moc"
