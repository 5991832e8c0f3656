// Plans: the kinds of period and their reset, the volume allowance in the
// record, warnings at percentages, forecasts and units.

#include "core/connectionrecord.h"
#include "core/dailybudget.h"
#include "core/plan.h"
#include "core/privateprofile.h"
#include "core/tracking.h"

#include <QtTest>

using namespace chronelle;

namespace
{

// Parses fixed two-digit day and month. Text that does not parse gives an invalid QDate, which the
// data rows use as "no date".
QDate d(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd/MM/yyyy"));
}

// Leaves out the damaged flag, for tests that build a record from a rule known to be valid.
PeriodRule rule(const char* periode, const char* debut)
{
    return readPeriodRule(QString::fromLatin1(periode), QString::fromLatin1(debut));
}

// A file that cannot be opened yields an empty array, so a byte comparison against expected
// contents fails instead of crashing.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The QFile closes when it goes out of scope, so the bytes are on disk before the caller loads the
// store.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestPlan : public QObject
{
    Q_OBJECT
  private slots:
    void readRule_data();
    void readRule();
    void periods_data();
    void periods();
    void resets_data();
    void resets();
    void newRuleReset_data();
    void newRuleReset();
    void counted_data();
    void counted();
    void alerts_data();
    void alerts();
    void toldAlertsRoundTrip();
    void forecast_data();
    void forecast();
    void units_data();
    void units();
    void recordWithoutPlanUnchanged();
    void recordPlanKeys();
    void damagedValuesReadAsDefaults();
    void resetForgetsTheToldAlerts();
    void linesOfAPlan();
    void counterSaysWhereThePeriodStands();
    void volumeUsedUpAtTheDial();
};

// Rows show how the rule is normalised. The kind is trimmed and lowercased, and a single-digit
// start date such as 1/5/2026 is accepted. A day count from 1 to 366 is valid. A count of 0 or
// 367, a missing count, or an unknown kind all fall back to "mois" and are flagged damaged. An
// unreadable start keeps the kind but drops the date.
void TestPlan::readRule_data()
{
    QTest::addColumn<QString>("periode");
    QTest::addColumn<QString>("debut");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("absent") << ""
                            << ""
                            << "mois" << QDate() << false;
    QTest::newRow("month") << "mois"
                           << ""
                           << "mois" << QDate() << false;
    QTest::newRow("30 days") << "jours 30"
                             << "01/05/2026"
                             << "jours 30" << d("01/05/2026") << false;
    QTest::newRow("pack") << " Unique 7 "
                          << "1/5/2026"
                          << "unique 7" << d("01/05/2026") << false;
    QTest::newRow("366") << "jours 366"
                         << ""
                         << "jours 366" << QDate() << false;
    QTest::newRow("0 days") << "jours 0"
                            << ""
                            << "mois" << QDate() << true;
    QTest::newRow("367 days") << "jours 367"
                              << ""
                              << "mois" << QDate() << true;
    QTest::newRow("no N") << "jours"
                          << ""
                          << "mois" << QDate() << true;
    QTest::newRow("unknown kind") << "semaine 7"
                                  << ""
                                  << "mois" << QDate() << true;
    QTest::newRow("bad start") << "jours 30"
                               << "xx/05/2026"
                               << "jours 30" << QDate() << true;
}

// periodeText writes the rule back in the form it is stored in, so "text" checks both what was
// read and how it would be saved.
void TestPlan::readRule()
{
    QFETCH(QString, periode);
    QFETCH(QString, debut);
    bool damaged = false;
    const PeriodRule r = readPeriodRule(periode, debut, &damaged);
    QTEST(periodeText(r), "text");
    QTEST(r.start, "start");
    QTEST(damaged, "damaged");
}

// Worked periods. For 30 days from 01/01/2026, the second period starts on 31/01 and ends 29 days
// later on 01/03, because February has 28 days. For 28 days from 15/01, periods begin on 12/02 and
// 12/03, so 20/02 falls in 12/02–11/03. A pack is one period of N days: 04/12 to 10/12 is over by
// 12/12. Before a start, the period shown is the first one, and the next reset is the start
// itself.
void TestPlan::periods_data()
{
    QTest::addColumn<QString>("periode");
    QTest::addColumn<QString>("debut");
    QTest::addColumn<QString>("reinit");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QDate>("next");
    QTest::addColumn<bool>("notBegun");
    QTest::addColumn<bool>("over");
    QTest::newRow("month, as always") << ""
                                      << ""
                                      << "15/12/2026[15]" << d("12/12/2026") << d("15/11/2026")
                                      << d("14/12/2026") << d("15/12/2026") << false << false;
    QTest::newRow("30 days, the start day") << "jours 30"
                                            << "01/01/2026"
                                            << "" << d("01/01/2026") << d("01/01/2026")
                                            << d("30/01/2026") << d("31/01/2026") << false << false;
    QTest::newRow("30 days, the second period")
        << "jours 30"
        << "01/01/2026"
        << "" << d("31/01/2026") << d("31/01/2026") << d("01/03/2026") << d("02/03/2026") << false
        << false;
    QTest::newRow("28 days over February") << "jours 28"
                                           << "15/01/2026"
                                           << "" << d("20/02/2026") << d("12/02/2026")
                                           << d("11/03/2026") << d("12/03/2026") << false << false;
    QTest::newRow("29 February, 365 days") << "jours 365"
                                           << "29/02/2024"
                                           << "" << d("28/02/2025") << d("28/02/2025")
                                           << d("27/02/2026") << d("28/02/2026") << false << false;
    QTest::newRow("start in the future") << "jours 30"
                                         << "20/12/2026"
                                         << "" << d("12/12/2026") << d("20/12/2026")
                                         << d("18/01/2027") << d("20/12/2026") << true << false;
    QTest::newRow("start years back") << "jours 30"
                                      << "01/01/2020"
                                      << "" << d("12/12/2026") << d("25/11/2026") << d("24/12/2026")
                                      << d("25/12/2026") << false << false;
    QTest::newRow("no start: from the stored reset")
        << "jours 30"
        << ""
        << "31/01/2026[01]" << d("10/02/2026") << d("31/01/2026") << d("01/03/2026")
        << d("02/03/2026") << false << false;
    QTest::newRow("pack running") << "unique 7"
                                  << "06/12/2026"
                                  << "" << d("12/12/2026") << d("06/12/2026") << d("12/12/2026")
                                  << d("13/12/2026") << false << false;
    QTest::newRow("pack over") << "unique 7"
                               << "04/12/2026"
                               << "" << d("12/12/2026") << d("04/12/2026") << d("10/12/2026")
                               << d("11/12/2026") << false << true;
    QTest::newRow("pack not begun") << "unique 7"
                                    << "20/12/2026"
                                    << "" << d("12/12/2026") << d("20/12/2026") << d("26/12/2026")
                                    << d("20/12/2026") << true << false;
}

// planPeriod combines the rule, the stored reset text and today. The month row shows that with no
// rule, the date in the stored text, 15/12[15], closes the period 15/11–14/12.
void TestPlan::periods()
{
    QFETCH(QString, periode);
    QFETCH(QString, debut);
    QFETCH(QString, reinit);
    QFETCH(QDate, today);
    const PlanPeriod plan = planPeriod(readPeriodRule(periode, debut), reinit, today);
    QTEST(plan.period.first, "first");
    QTEST(plan.period.last, "last");
    QTEST(plan.nextReset, "next");
    QTEST(plan.notBegun, "notBegun");
    QTEST(plan.packOver, "over");
}

// A reset is due once its date is reached. A stored date years ahead is flagged corrected, not
// due, and replaced by the rule's next boundary. An unreadable date is treated the same way. For
// missed periods, 31/01 jumps to 27/12, which is 360 days after 01/01, and the bracketed day [05]
// is kept. A monthly date that is not a boundary of the 30-day rule counts as due even when it
// lies ahead.
void TestPlan::resets_data()
{
    QTest::addColumn<QString>("periode");
    QTest::addColumn<QString>("debut");
    QTest::addColumn<QString>("reinit");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("due");
    QTest::addColumn<bool>("corrected");
    QTest::addColumn<QString>("next");
    QTest::newRow("month, due") << ""
                                << ""
                                << "01/12/2026[01]" << d("12/12/2026") << true << false
                                << "01/01/2027[01]";
    QTest::newRow("month, implausible")
        << "mois"
        << ""
        << "01/12/2030[01]" << d("12/12/2026") << false << true << "01/01/2027[01]";
    QTest::newRow("30 days, due on the day")
        << "jours 30"
        << "11/11/2026"
        << "11/12/2026[01]" << d("11/12/2026") << true << false << "10/01/2027[01]";
    QTest::newRow("30 days, started 31 days ago (monthly date left)")
        << "jours 30"
        << "11/11/2026"
        << "01/12/2026[01]" << d("12/12/2026") << true << false << "10/01/2027[01]";
    QTest::newRow("30 days, a month's date left ahead")
        << "jours 30"
        << "11/11/2026"
        << "01/01/2027[01]" << d("12/12/2026") << true << false << "10/01/2027[01]";
    QTest::newRow("30 days, missed periods")
        << "jours 30"
        << "01/01/2026"
        << "31/01/2026[05]" << d("12/12/2026") << true << false << "27/12/2026[05]";
    QTest::newRow("30 days, not due")
        << "jours 30"
        << "01/01/2026"
        << "27/12/2026[01]" << d("12/12/2026") << false << false << "";
    QTest::newRow("30 days, implausible")
        << "jours 30"
        << "01/01/2026"
        << "27/12/2030[01]" << d("12/12/2026") << false << true << "27/12/2026[01]";
    QTest::newRow("30 days, unreadable")
        << "jours 30"
        << "01/01/2026"
        << "xx/yy/zzzz[01]" << d("12/12/2026") << false << true << "27/12/2026[01]";
    QTest::newRow("start today") << "jours 30"
                                 << "12/12/2026"
                                 << "12/12/2026[01]" << d("12/12/2026") << true << false
                                 << "11/01/2027[01]";
    QTest::newRow("29 February") << "jours 365"
                                 << "29/02/2024"
                                 << "28/02/2025[01]" << d("28/02/2025") << true << false
                                 << "28/02/2026[01]";
    QTest::newRow("start in the future: at the start")
        << "jours 30"
        << "20/12/2026"
        << "20/12/2026[01]" << d("12/12/2026") << false << false << "";
    QTest::newRow("start reached")
        << "jours 30"
        << "20/12/2026"
        << "20/12/2026[01]" << d("20/12/2026") << true << false << "19/01/2027[01]";
    // A pack is due when today reaches the stored reset that equals its start, and its next value
    // is the day after the seventh day. After that the pack never comes due again, as the two rows
    // below show.
    QTest::newRow("new pack") << "unique 7"
                              << "10/12/2026"
                              << "10/12/2026[01]" << d("12/12/2026") << true << false
                              << "17/12/2026[01]";
    QTest::newRow("pack over, not renewed")
        << "unique 7"
        << "04/12/2026"
        << "11/12/2026[01]" << d("12/12/2026") << false << false << "";
    QTest::newRow("pack running") << "unique 7"
                                  << "10/12/2026"
                                  << "17/12/2026[01]" << d("12/12/2026") << false << false << "";
}

// MonthlyReset carries the result for every kind of rule. nextValue is empty when nothing is due
// or corrected.
void TestPlan::resets()
{
    QFETCH(QString, periode);
    QFETCH(QString, debut);
    QFETCH(QString, reinit);
    QFETCH(QDate, today);
    const MonthlyReset reset = periodReset(readPeriodRule(periode, debut), reinit, today);
    QTEST(reset.due, "due");
    QTEST(reset.corrected, "corrected");
    QTEST(reset.nextValue, "next");
}

// The bracketed day always comes from the argument, 15. For a month rule the date is the next 15th
// after 12/12/2026. For a day rule it is the start of the period holding 12/12, which is 25/11, or
// the start itself while that start is ahead. For a pack it is the start.
void TestPlan::newRuleReset_data()
{
    QTest::addColumn<QString>("periode");
    QTest::addColumn<QString>("debut");
    QTest::addColumn<QString>("expected");
    QTest::newRow("month") << "mois"
                           << ""
                           << "15/12/2026[15]";
    QTest::newRow("days, start past") << "jours 30"
                                      << "01/01/2020"
                                      << "25/11/2026[15]";
    QTest::newRow("days, start future") << "jours 30"
                                        << "20/12/2026"
                                        << "20/12/2026[15]";
    QTest::newRow("pack, start past") << "unique 7"
                                      << "10/12/2026"
                                      << "10/12/2026[15]";
}

void TestPlan::newRuleReset()
{
    QFETCH(QString, periode);
    QFETCH(QString, debut);
    QTEST(reinitialisationForRule(readPeriodRule(periode, debut), 15, d("12/12/2026")), "expected");
}

// A count of 2 adds sent bytes to received ones, and 1 counts only received bytes. The sum stops
// at the qint64 maximum instead of wrapping.
void TestPlan::counted_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("sent");
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("both") << qint64(1000) << qint64(200) << 2 << qint64(1200);
    QTest::newRow("received only") << qint64(1000) << qint64(200) << 1 << qint64(1000);
    QTest::newRow("saturated") << std::numeric_limits<qint64>::max() << qint64(5) << 2
                               << std::numeric_limits<qint64>::max();
}

void TestPlan::counted()
{
    QFETCH(qint64, received);
    QFETCH(qint64, sent);
    QFETCH(int, count);
    QTEST(countedBytes(received, sent, count), "expected");
}

// An empty setting means 80 %. Separators may be commas, semicolons, spaces or a % sign. A damaged
// list falls back to the default. Each threshold reached and not yet told is due. The next alert
// is the lowest untold threshold, in bytes. A total of 0 means unlimited, so there is never an
// alert. Thresholds round up: 80 % of 3145729 is 2516583.2, so 2516583 bytes is not yet due.
void TestPlan::alerts_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<qint64>("used");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QList<int>>("told");
    QTest::addColumn<QList<int>>("due");
    QTest::addColumn<qint64>("next"); // -1: none
    QTest::newRow("default, below")
        << "" << qint64(79) << qint64(100) << QList<int>{} << QList<int>{} << qint64(80);
    QTest::newRow("default, at 80")
        << "" << qint64(80) << qint64(100) << QList<int>{} << QList<int>{80} << qint64(80);
    QTest::newRow("80 told") << "80,100" << qint64(90) << qint64(100) << QList<int>{80}
                             << QList<int>{} << qint64(100);
    QTest::newRow("both at once") << "50; 80 %, 100" << qint64(101) << qint64(100) << QList<int>{50}
                                  << QList<int>{80, 100} << qint64(80);
    QTest::newRow("all told") << "80,100" << qint64(200) << qint64(100) << QList<int>{80, 100}
                              << QList<int>{} << qint64(-1);
    QTest::newRow("unlimited") << "80,100" << qint64(200) << qint64(0) << QList<int>{}
                               << QList<int>{} << qint64(-1);
    QTest::newRow("damaged setting: default")
        << "80,abc" << qint64(80) << qint64(100) << QList<int>{} << QList<int>{80} << qint64(80);
    QTest::newRow("rounded up") << "80" << qint64(2516583) << qint64(3145729) << QList<int>{}
                                << QList<int>{} << qint64(2516584);
}

// The damaged flag is expected exactly in the one row whose setting contains "abc".
void TestPlan::alerts()
{
    QFETCH(QString, setting);
    QFETCH(qint64, used);
    QFETCH(qint64, total);
    QFETCH(QList<int>, told);
    QFETCH(qint64, next);
    bool damaged = false;
    const QList<int> percentages = readAlertPercentages(setting, &damaged);
    QCOMPARE(damaged, setting.contains(QLatin1String("abc")));
    QTEST(dueAlerts(percentages, used, total, told), "due");
    QCOMPARE(nextAlertAt(percentages, total, told).value_or(-1), next);
}

// Told alerts are stored as a letter plus a percentage: t for time and v for volume, with vp
// marking the volume forecast. Unreadable entries such as zz, t999 and a bare v are dropped and
// t80 is kept. Extensions are written in a fixed order, whatever order they were read in.
void TestPlan::toldAlertsRoundTrip()
{
    ToldAlerts told;
    told.time = {80, 100};
    told.volume = {80};
    told.volumeForecast = true;
    QCOMPARE(toldAlertsText(told), QStringLiteral("t80,t100,v80,vp"));
    QCOMPARE(readToldAlerts(toldAlertsText(told)), told);
    QCOMPARE(readToldAlerts(QStringLiteral("t80,zz,t999,v")).time, QList<int>{80});
    QCOMPARE(extensionsText(readExtensions(QStringLiteral("volume,temps"))),
             QStringLiteral("temps,volume"));
}

// The forecast extrapolates a daily rate, with today counted as a whole day. 10 used by 02/05 is 5
// a day, so 100 runs out on day 20, the 20/05. 23 at 1 a day ends on 23/05. 100 at 1 a day would
// go past 31/05, so there is no forecast.
void TestPlan::forecast_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("used");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("expected");
    // The period: May 2026.
    QTest::newRow("first day: none") << qint64(100) << qint64(50) << d("01/05/2026") << QDate();
    QTest::newRow("second day") << qint64(100) << qint64(10) << d("02/05/2026") << d("20/05/2026");
    QTest::newRow("half in ten days")
        << qint64(100000) << qint64(50000) << d("10/05/2026") << d("20/05/2026");
    QTest::newRow("the issue's example")
        << qint64(23) << qint64(10) << d("10/05/2026") << d("23/05/2026");
    QTest::newRow("after the period's end")
        << qint64(100) << qint64(10) << d("10/05/2026") << QDate();
    QTest::newRow("last day exactly")
        << qint64(31) << qint64(10) << d("10/05/2026") << d("31/05/2026");
    // No forecast when the allowance is unlimited, when nothing is used so there is no rate, or
    // when it is already used up.
    QTest::newRow("unlimited") << qint64(0) << qint64(10) << d("10/05/2026") << QDate();
    QTest::newRow("nothing used") << qint64(100) << qint64(0) << d("10/05/2026") << QDate();
    QTest::newRow("used up") << qint64(100) << qint64(100) << d("10/05/2026") << QDate();
}

// The same May period is used for every row. A forecast on 27/05 is still worth telling, but one
// on 28/05, three days before the end, is not.
void TestPlan::forecast()
{
    QFETCH(qint64, total);
    QFETCH(qint64, used);
    QFETCH(QDate, today);
    const Period may{d("01/05/2026"), d("31/05/2026")};
    QTEST(forecastExhaustion(total, used, may, today).value_or(QDate()), "expected");
    QCOMPARE(forecastText(Allowance::Time, d("23/05/2026")),
             QStringLiteral("À ce rythme, le forfait sera épuisé le 23/05/2026"));
    QVERIFY(forecastWorthTelling(d("27/05/2026"), may));
    QVERIFY(!forecastWorthTelling(d("28/05/2026"), may));
}

// Base 1024 uses Ko and Mo, and base 1000 uses kB, MB and GB. Both print one decimal with a comma.
// 2097152 bytes is 2,0 Mo but 2,1 MB. Below one unit the text is in octets. Any other base, such
// as 1023, is damaged and reads as 1024.
void TestPlan::units_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("1024 default") << "" << qint64(1536) << "1,5 Ko";
    QTest::newRow("1024 Mo") << "1024" << qint64(2097152) << "2,0 Mo";
    QTest::newRow("1000 kB") << "1000" << qint64(1500) << "1,5 kB";
    QTest::newRow("1000 MB") << "1000" << qint64(2097152) << "2,1 MB";
    QTest::newRow("1000 GB") << "1000" << qint64(3000000000) << "3,0 GB";
    QTest::newRow("1000 bytes") << "1000" << qint64(999) << "999 octets";
    QTest::newRow("damaged: 1024") << "1023" << qint64(1536) << "1,5 Ko";
}

// bytesOf multiplies a value by base to the power given: 2 × 1024² = 2097152 and 1.5 × 1000³ =
// 1500000000. A negative value gives 0.
void TestPlan::units()
{
    QFETCH(QString, setting);
    QFETCH(qint64, bytes);
    bool damaged = false;
    const int unit = readUnits(setting, &damaged);
    QCOMPARE(damaged, setting == QLatin1String("1023"));
    QTEST(formatVolumeIn(bytes, unit), "text");
    QCOMPARE(bytesOf(2, 2, 1024), qint64(2097152));
    QCOMPARE(bytesOf(1.5, 3, 1000), qint64(1500000000));
    QCOMPARE(bytesOf(-1, 2, 1024), qint64(0));
    QCOMPARE(unitName(3, 1000), QStringLiteral("GB"));
}

// A record that never used a plan key is written as before: no new line.
void TestPlan::recordWithoutPlanUnchanged()
{
    // The file uses CRLF line endings. A save with no change must give identical bytes. After
    // adding 30 seconds, only the used time moves, from 60 to 90, and no plan key is written.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    const QByteArray before = "[Orange]\r\ntemps total=3600\r\ntemps connecte=60\r\n"
                              "temps restant=3540\r\nreinitialisation=01/12/2026[01]\r\n"
                              "page de d\xc3\xa9marrage=http://example.org\r\n";
    writeAll(path, before);
    RecordStore store(path);
    ConnectionRecord record = store.load(QStringLiteral("Orange"));
    QVERIFY(record.damagedKeys.isEmpty());
    QCOMPARE(record.period.kind, PeriodKind::Month);
    QVERIFY(!record.volumeLimited());
    QVERIFY(store.save(record));
    QCOMPARE(readAll(path), before);
    record.addUsed(30);
    QVERIFY(store.save(record));
    const QByteArray after = readAll(path);
    QVERIFY(after.contains("temps connecte=90"));
    for (const char* key : {"periode", "volume", "alertes", "prolongation"})
        QVERIFY2(!after.contains(key), key);
}

// The rule is stored as two keys, the kind text and the start date. With the volume extension set,
// the limit in base 1024 grows by 100 × 1024² = 104857600 bytes.
void TestPlan::recordPlanKeys()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    RecordStore store(path);
    ConnectionRecord record = store.load(QStringLiteral("Free"));
    record.volumeTotal = 2097152;
    record.volumeCount = 1;
    record.period = rule("jours 30", "11/11/2026");
    record.told.volume = {80};
    record.extensions.volume = true;
    QVERIFY(store.save(record));
    const ConnectionRecord back = store.load(QStringLiteral("Free"));
    QCOMPARE(back.volumeTotal, qint64(2097152));
    QCOMPARE(back.volumeCount, 1);
    QCOMPARE(back.period, record.period);
    QCOMPARE(back.told, record.told);
    QCOMPARE(back.extensions, record.extensions);
    QCOMPARE(ReadIniValue(path, QStringLiteral("Free"), kPeriode), QStringLiteral("jours 30"));
    QCOMPARE(ReadIniValue(path, QStringLiteral("Free"), kDebutDePeriode),
             QStringLiteral("11/11/2026"));
    QCOMPARE(back.volumeLimit(1024), qint64(2097152 + 104857600));
}

// A damaged value reads as its default, is named once in the record's damaged
// keys, and stays as written while nothing else changes.
void TestPlan::damagedValuesReadAsDefaults()
{
    // "2Mo" is not a byte count, so it reads as 0, which means unlimited. A count of 3 reads as 2,
    // and 999 days reads as a month. damagedKeys is compared as an ordered list, so the order the
    // keys are read in matters.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    const QByteArray before = "[Orange]\r\ntemps total=3600\r\nvolume total=2Mo\r\n"
                              "volume compte=3\r\nperiode=jours 999\r\n";
    writeAll(path, before);
    RecordStore store(path);
    const ConnectionRecord record = store.load(QStringLiteral("Orange"));
    QCOMPARE(record.volumeTotal, qint64(0));
    QCOMPARE(record.volumeCount, 2);
    QCOMPARE(record.period.kind, PeriodKind::Month);
    QCOMPARE(record.damagedKeys, (QStringList{kPeriode, kVolumeTotal, kVolumeCompte}));
    QVERIFY(store.save(record));
    QCOMPARE(readAll(path), before);
}

// The stored reset 11/12 has passed by 12/12, so the reset applies. Counters, told alerts and
// extensions are cleared, and the next reset is the rule's boundary 60 days after 11/11, which is
// 10/01/2027.
void TestPlan::resetForgetsTheToldAlerts()
{
    ConnectionRecord record;
    record.total = 3600;
    record.used = 3000;
    record.received = 500;
    record.period = rule("jours 30", "11/11/2026");
    record.nextReset = d("11/12/2026");
    record.told.time = {80};
    record.extensions.time = true;
    QVERIFY(record.applyMonthlyReset(d("12/12/2026")));
    QCOMPARE(record.used, qint64(0));
    QCOMPARE(record.received, qint64(0));
    QVERIFY(record.told.empty());
    QCOMPARE(record.extensions, Extensions{});
    QCOMPARE(record.resetText(), QStringLiteral("10/01/2027[01]"));
}

// The period is May, ending before 01/06. The time line: 10 h in 10 days is 1 h a day, so 31 h
// lasts until 31/05. The volume line: 2 Mo in 10 days is 0.2 Mo a day, so 3 Mo runs out on 15/05,
// leaving 1,0 Mo. With both allowances unlimited, no line is given.
void TestPlan::linesOfAPlan()
{
    ConnectionRecord record;
    record.total = 31 * 3600;
    record.used = 10 * 3600;
    record.nextReset = d("01/06/2026");
    record.resetDay = 1;
    QCOMPARE(planLines(record, 0, d("10/05/2026"), 1024),
             QStringList{QStringLiteral("À ce rythme, le forfait sera épuisé le 31/05/2026")});
    record.volumeTotal = 3145728;
    QCOMPARE(planLines(record, 2097152, d("10/05/2026"), 1024),
             (QStringList{QStringLiteral("Volume restant : 1,0 Mo"),
                          QStringLiteral("À ce rythme, le forfait sera épuisé le 31/05/2026"),
                          QStringLiteral("À ce rythme, le volume du forfait sera épuisé le "
                                         "15/05/2026")}));
    record.total = 0;
    record.volumeTotal = 0;
    QVERIFY(planLines(record, 2097152, d("10/05/2026"), 1024).isEmpty());
}

// The budget's line says a pack is over, or from when a period begins.
void TestPlan::counterSaysWhereThePeriodStands()
{
    // Three cases in turn: a pack whose end, 11/12, has passed; a day rule starting on 20/12,
    // still ahead; and a monthly date that is not a boundary of the day rule, which waits for the
    // next connection.
    ConnectionRecord record;
    record.total = 3600;
    record.period = rule("unique 7", "04/12/2026");
    record.nextReset = d("11/12/2026");
    QCOMPARE(dailyBudgetLine(record, d("12/12/2026")),
             QStringLiteral("Le forfait est terminé depuis le 11/12/2026 : définissez un nouveau "
                            "forfait dans les options."));
    record.period = rule("jours 30", "20/12/2026");
    record.nextReset = d("20/12/2026");
    QCOMPARE(dailyBudgetLine(record, d("12/12/2026")),
             QStringLiteral("La période commence le 20/12/2026."));
    record.period = rule("jours 30", "11/11/2026");
    record.nextReset = d("01/12/2026"); // a month's date left: reset at the connection
    QCOMPARE(dailyBudgetLine(record, d("12/12/2026")), kResetAtNextConnection);
}

// With the hang-up at the limit, a volume used up is not dialled either, and
// the message names the volume.
void TestPlan::volumeUsedUpAtTheDial()
{
    // With the default count, sent bytes are added, so 900 + 100 uses up the 1000. With received
    // bytes only, volume is not used up. The time message alone, built from the name, is then
    // expected.
    ConnectionRecord record;
    record.name = QStringLiteral("Free");
    record.nextReset = d("01/01/2027");
    record.volumeTotal = 1000;
    record.received = 900;
    record.sent = 100;
    QVERIFY(allowanceUsedUp(record, d("12/12/2026")));
    QVERIFY(allowanceUsedUpMessage(record, d("12/12/2026"))
                .startsWith(QStringLiteral("Le volume total de la connexion Free est épuisé.")));
    record.volumeCount = 1; // received only: 900 of 1000
    QVERIFY(!allowanceUsedUp(record, d("12/12/2026")));
    record.total = 60;
    record.used = 60;
    QCOMPARE(allowanceUsedUpMessage(record, d("12/12/2026")), allowanceUsedUpMessage(record.name));
}

// No widget is built here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestPlan)
#include "test_plan.moc"
