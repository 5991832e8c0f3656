/*
 * Tests the pure options logic with Qt's data-driven test framework: each `_data` method fills a
 * table of rows, and the matching test method fetches one row at a time and compares it against a
 * chronelle function. The functions covered build list items, parse numbers, split durations into
 * hour and minute entries, and map stored values to list indexes. They also place a window on a
 * screen, write the saved-settings summary, and read and show the plan form. Rows are named after
 * the case they pin down, so a failing row names the broken rule.
 */
#include "options/optionslogic.h"

#include "core/connectionrecord.h"

#include "ui/shellutils.h"

#include <QtTest>

using namespace chronelle;

// Each test slot with a `_data` twin runs once per row added there. `lists` has no twin and runs
// once.
class TestOptionsLogic : public QObject
{
    Q_OBJECT
  private slots:
    void planForm_data();
    void planForm();
    void lists();
    void roundedWhole_data();
    void roundedWhole();
    void timeEntries_data();
    void timeEntries();
    void warningIndex_data();
    void warningIndex();
    void positionIndex_data();
    void positionIndex();
    void placement_data();
    void placement();
    void summary_data();
    void summary();
    void planAmountShown_data();
    void planAmountShown();
};

void TestOptionsLogic::lists()
{
    // The second argument is the zero-padded width and the third is the first number (default 0).
    // So 1000 items run from "000" to "999", and 31 items starting at 1 run from "01" to "31".
    const QStringList hours = numberedItems(1000, 3);
    QCOMPARE(hours.size(), 1000);
    QCOMPARE(hours.first(), QStringLiteral("000"));
    QCOMPARE(hours.last(), QStringLiteral("999"));
    QCOMPARE(numberedItems(60, 2).last(), QStringLiteral("59"));
    const QStringList days = numberedItems(31, 2, 1);
    QCOMPARE(days.first(), QStringLiteral("01"));
    QCOMPARE(days.last(), QStringLiteral("31"));
    // Sixteen entries: 1 to 5 one by one, then steps of 5 up to 60. `warningIndex` returns
    // positions in this list.
    QCOMPARE(warningItems(), (QStringList{"1", "2", "3", "4", "5", "10", "15", "20", "25", "30",
                                          "35", "40", "45", "50", "55", "60"}));
    // Order matters: index 4 is the centred choice and 5 keeps the current position, matching the
    // `placement` rows.
    QCOMPARE(positionItems(),
             (QStringList{"En haut à gauche", "En haut à droite", "En bas à gauche",
                          "En bas à droite", "Centrer à l'écran", "Position actuelle"}));
}

// Rounding is half to even, so 10.5 gives 10 and 11.5 gives 12. Text that is not a number gives 0.
// A comma stops the number, so "3690,9" gives 3690. Values past 32 bits are clamped to 2147483647.
void TestOptionsLogic::roundedWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("text") << "abc" << qint64(0);
    QTest::newRow("whole") << " 5400 " << qint64(5400);
    QTest::newRow("half to even, down") << "10.5" << qint64(10);
    QTest::newRow("half to even, up") << "11.5" << qint64(12);
    QTest::newRow("above half") << "10.6" << qint64(11);
    QTest::newRow("comma ends the number") << "3690,9" << qint64(3690);
    QTest::newRow("negative") << "-7" << qint64(-7);
    QTest::newRow("beyond 32 bits") << "99999999999" << qint64(2147483647);
}

void TestOptionsLogic::roundedWhole()
{
    QFETCH(QString, text);
    QFETCH(qint64, seconds);
    QCOMPARE(chronelle::roundedWhole(text), seconds);
}

// Hours are total / 3600 and minutes are the remainder / 60, with seconds dropped: 3659 gives 1 h
// 0 min. Results are capped at 999 h 59 min, the ends of the hour and minute lists. A negative
// total gives 0 and 0.
void TestOptionsLogic::timeEntries_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::newRow("one day") << qint64(86400) << 24 << 0;
    QTest::newRow("hour and a half") << qint64(5400) << 1 << 30;
    QTest::newRow("seconds dropped") << qint64(3659) << 1 << 0;
    QTest::newRow("largest") << qint64(3599940) << 999 << 59;
    QTest::newRow("beyond the lists") << qint64(3600000) << 999 << 59;
    QTest::newRow("negative") << qint64(-7200) << 0 << 0;
}

void TestOptionsLogic::timeEntries()
{
    QFETCH(qint64, total);
    QFETCH(int, hours);
    QFETCH(int, minutes);
    const TimeEntries entries = chronelle::timeEntries(total);
    QCOMPARE(entries.hours, hours);
    QCOMPARE(entries.minutes, minutes);
}

// Seconds are cut to whole minutes, then looked up in the warning list: 359 gives 5 minutes, which
// is index 4, and 3600 gives 60, which is index 15. Minutes not in the list, such as 7 or 120, and
// negatives fall back to index 0.
void TestOptionsLogic::warningIndex_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<int>("index");
    QTest::newRow("five minutes") << qint64(300) << 4;
    QTest::newRow("fifteen") << qint64(900) << 6;
    QTest::newRow("hour") << qint64(3600) << 15;
    QTest::newRow("fraction dropped") << qint64(359) << 4;
    QTest::newRow("seven minutes: not listed") << qint64(420) << 0;
    QTest::newRow("two hours: not listed") << qint64(7200) << 0;
    QTest::newRow("negative") << qint64(-60) << 0;
}

void TestOptionsLogic::warningIndex()
{
    QFETCH(qint64, seconds);
    QFETCH(int, index);
    QCOMPARE(chronelle::warningIndex(seconds), index);
}

// An empty stored value gives 0. Numbers 0 to 5 map to themselves, and anything outside that range
// gives -1.
void TestOptionsLogic::positionIndex_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("index");
    QTest::newRow("absent") << "" << 0;
    QTest::newRow("centred") << "4" << 4;
    QTest::newRow("current") << "5" << 5;
    QTest::newRow("beyond the list") << "6" << -1;
    QTest::newRow("negative") << "-1" << -1;
}

void TestOptionsLogic::positionIndex()
{
    QFETCH(QString, stored);
    QFETCH(int, index);
    QCOMPARE(chronelle::positionIndex(stored), index);
}

// Every row uses the window rectangle from `placement`: x 750, y 1350, width 3000, height 1500.
// Right edge: 15360 - 3000 = 12360. Bottom: 11520 - 1500 = 10020. Centre: (11520 - 1500) / 2 =
// 5010 and (15360 - 3000) / 2 = 6180. Odd sizes keep the half, giving 5010.5 and 6180.5. The
// current-position row returns the rectangle's own y and x, and index -1 writes nothing.
void TestOptionsLogic::placement_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QSizeF>("screen");
    QTest::addColumn<bool>("written");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("left");
    const QSizeF screen(15360, 11520);
    QTest::newRow("top left") << 0 << screen << true << 0.0 << 0.0;
    QTest::newRow("top right") << 1 << screen << true << 0.0 << 12360.0;
    QTest::newRow("bottom left") << 2 << screen << true << 10020.0 << 0.0;
    QTest::newRow("bottom right") << 3 << screen << true << 10020.0 << 12360.0;
    QTest::newRow("centred") << 4 << screen << true << 5010.0 << 6180.0;
    QTest::newRow("centred, halves") << 4 << QSizeF(15361, 11521) << true << 5010.5 << 6180.5;
    QTest::newRow("current") << 5 << screen << true << 1350.0 << 750.0;
    QTest::newRow("none") << -1 << screen << false << 0.0 << 0.0;
}

void TestOptionsLogic::placement()
{
    QFETCH(int, index);
    QFETCH(QSizeF, screen);
    QFETCH(bool, written);
    QFETCH(double, top);
    QFETCH(double, left);
    const Placement p = placementFor(index, screen, QRectF(750, 1350, 3000, 1500));
    QCOMPARE(p.written, written);
    QCOMPARE(p.top, top);
    QCOMPARE(p.left, left);
}

// When used exceeds total, the remaining line gets the "dépassé de" prefix before the remaining
// amount. In unlimited mode the total line reads "Illimité" and remaining shows 000:00:00,
// whatever time was used.
void TestOptionsLogic::summary_data()
{
    QTest::addColumn<bool>("unlimited");
    QTest::addColumn<qint64>("used");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("remaining");
    QTest::addColumn<QString>("totalLine");
    QTest::addColumn<QString>("remainingLine");
    QTest::newRow("time left") << false << qint64(3600) << qint64(72000) << qint64(68400)
                               << "- temps total de connexion: défini (020h00mn)"
                               << "- temps restant de connexion: 019:00:00";
    QTest::newRow("exceeded") << false << qint64(7200) << qint64(3600) << qint64(3600)
                              << "- temps total de connexion: défini (001h00mn)"
                              << "- temps restant de connexion: dépassé de 001:00:00";
    QTest::newRow("used up exactly") << false << qint64(3600) << qint64(3600) << qint64(0)
                                     << "- temps total de connexion: défini (001h00mn)"
                                     << "- temps restant de connexion: 001:00:00";
    QTest::newRow("unlimited") << true << qint64(0) << qint64(0) << qint64(0)
                               << "- temps total de connexion: Illimité"
                               << "- temps restant de connexion: 000:00:00";
    QTest::newRow("unlimited with time used")
        << true << qint64(7200) << qint64(0) << qint64(0) << "- temps total de connexion: Illimité"
        << "- temps restant de connexion: 000:00:00";
}

void TestOptionsLogic::summary()
{
    QFETCH(bool, unlimited);
    QFETCH(qint64, used);
    QFETCH(qint64, total);
    QFETCH(qint64, remaining);
    QFETCH(QString, totalLine);
    QFETCH(QString, remainingLine);
    SavedConnection s;
    s.name = QStringLiteral("Démo Un");
    s.user = QStringLiteral("jean");
    s.password = QStringLiteral("secret");
    s.unlimited = unlimited;
    // Hours text is the total in hours, padded to three digits: 72000 gives "020", which appears
    // as "020h00mn" in the total line.
    s.hoursText = QStringLiteral("%1").arg(total / 3600, 3, 10, QLatin1Char('0'));
    s.minutesText = QStringLiteral("00");
    s.used = used;
    s.total = total;
    s.remaining = remaining;
    s.day = QStringLiteral("15");
    s.nextReset = QStringLiteral("15/05/2026");
    s.page = QStringLiteral("https://www.example.org/");
    // The password is masked: here a six-character password shows as eight asterisks. The used
    // line is built from used time as hhh:00:00.
    const QString expected =
        lines({"Les paramètres ont été enregistrés pour la connexion <Démo Un>.", "",
               "Récapitulatif:", "- connexion: Démo Un", "- utilisateur: jean",
               "- mot de passe: ********", totalLine,
               "- temps utilisé de connexion: " +
                   QStringLiteral("%1:00:00").arg(used / 3600, 3, 10, QLatin1Char('0')),
               remainingLine,
               "- réinitialisation: le 15 de chaque mois (prochaine réinitialisation le "
               "15/05/2026)",
               "- page de démarrage: https://www.example.org/"});
    QCOMPARE(savedSummaryText(s), expected);
}

// Kind 0 is a month and ignores the days text, so "abc" passes. Kinds 1 and 2 read "jours N" and
// "unique N". The volume is multiplied by 1024 raised to `power`: "2" at power 2 gives 2097152,
// and "1,5" at power 3 gives 1610612736, so a comma is a decimal point here. An empty volume gives
// 0.
void TestOptionsLogic::planForm_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<int>("power");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("periode");
    QTest::addColumn<qint64>("bytes");
    const QString range =
        QStringLiteral("La durée de la période doit être comprise entre 1 et 366 jours.");
    QTest::newRow("month, 2 Mo") << 0 << "abc"
                                 << ""
                                 << "2" << 2 << ""
                                 << "mois" << qint64(2097152);
    QTest::newRow("30 days, 1,5 Go") << 1 << "30"
                                     << "01/05/2026"
                                     << "1,5" << 3 << ""
                                     << "jours 30" << qint64(1610612736);
    QTest::newRow("pack, empty volume") << 2 << " 7 "
                                        << ""
                                        << "" << 2 << ""
                                        << "unique 7" << qint64(0);
    // Days must be a number from 1 to 366. Zero, 367 and words all give the same range message.
    QTest::newRow("0 days") << 1 << "0"
                            << ""
                            << "1" << 2 << range << "" << qint64(0);
    QTest::newRow("367 days") << 2 << "367"
                              << ""
                              << "1" << 2 << range << "" << qint64(0);
    QTest::newRow("no number") << 1 << "trente"
                               << ""
                               << "1" << 2 << range << "" << qint64(0);
    QTest::newRow("bad start") << 1 << "30"
                               << "32/13/2026"
                               << "1" << 2
                               << "La date de début de période doit s'écrire jj/mm/aaaa."
                               << "" << qint64(0);
    QTest::newRow("bad volume") << 0 << ""
                                << ""
                                << "2 Mo" << 2
                                << "Le volume total doit être un nombre (0 pour illimité)."
                                << "" << qint64(0);
}

void TestOptionsLogic::planForm()
{
    QFETCH(int, kind);
    QFETCH(QString, days);
    QFETCH(QString, start);
    QFETCH(QString, volume);
    QFETCH(int, power);
    QFETCH(QString, problem);
    PlanForm form;
    form.kind = kind;
    form.days = days;
    form.start = start;
    form.volume = volume;
    form.volumePower = power;
    // The 1024 is the unit base and the date is "today"; an empty start text takes that date as
    // the period start.
    const PlanFormResult read = readPlanForm(form, 1024, QDate(2026, 5, 10));
    QCOMPARE(read.problem, problem);
    // When a problem is reported, the choices are not checked.
    if (!problem.isEmpty())
        return;
    QTEST(periodeText(read.choices.rule), "periode");
    QTEST(read.choices.volumeTotal, "bytes");
    // The month kind is skipped because only the day-count kinds are checked for a start date.
    if (kind != 0)
        QCOMPARE(read.choices.rule.start, start.isEmpty() ? QDate(2026, 5, 10) : QDate(2026, 5, 1));
}

// French shows the decimal part after a comma, English after a point.
void TestOptionsLogic::planAmountShown_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("shown");
    QTest::newRow("French") << Language::French << "1,5";
    QTest::newRow("English") << Language::English << "1.5";
}

// A volume is shown in the language's decimals, and read back as it is shown.
void TestOptionsLogic::planAmountShown()
{
    QFETCH(Language, language);
    ConnectionRecord record;
    record.volumeTotal = 3 * 512 * 1024; // 1.5 MB
    // With base 1024, 1572864 bytes is shown as 1.5 units. `readPlanForm` gets no language, yet
    // reads both "1,5" and "1.5" back to the same byte count.
    const PlanForm form = planFormOf(record, 1024, language);
    QTEST(form.volume, "shown");
    QCOMPARE(readPlanForm(form, 1024, QDate(2026, 5, 10)).choices.volumeTotal, record.volumeTotal);
}

// No application object is created, so the tested functions must work without one.
QTEST_APPLESS_MAIN(TestOptionsLogic)
#include "test_optionslogic.moc"
