// Allowance periods, calendar months, the totals of a period and the CSV day table.

#include "core/periods.h"
#include "core/statsexport.h"
#include "core/volume.h"

#include <QtTest>

#include <limits>

using namespace chronelle;

namespace
{

// Parses a day-first date such as "30/11/2026"; text that does not match the format gives an
// invalid QDate.
QDate d(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd/MM/yyyy"));
}

// Builds a journal entry from the day it is filed under, a name, a start time and a duration in
// seconds. The fixture treats the filed day as the day the connection ended, so a 23:30 start with
// 3600 s filed on 01/12 began on 30/11.
JournalEntry entry(const char* day, const char* name, const char* start, qint64 seconds)
{
    return JournalEntry{d(day), QString::fromUtf8(name),
                        QTime::fromString(QString::fromLatin1(start), QStringLiteral("HH:mm:ss")),
                        seconds};
}

// A small journal: two connections over a month end, one over midnight.
QList<JournalEntry> fixture()
{
    // Split at midnight, the days hold 600 + 1800 on 30/11, 1800 + 1800 on 01/12, 1800 + 120 on
    // 02/12, 7200 + 5 on 15/12 and 60 on 16/12. Each connection still counts once, on its filed
    // day.
    return {
        entry("30/11/2026", "Orange", "10:00:00", 600),
        entry("01/12/2026", "Orange", "23:30:00", 3600), // begun on 30/11: 30 min each side
        entry("02/12/2026", "Orange", "23:30:00", 3600), // begun on 01/12: 30 min each side
        entry("02/12/2026", "Free", "08:00:00", 120),
        entry("15/12/2026", "Orange", "12:00:00", 7200),
        entry("15/12/2026", "Orange", "20:00:00", 5),
        entry("16/12/2026", "Orange", "10:00:00", 60), // the next period
    };
}

} // namespace

// Data-driven QtTest cases: each slot ending in _data adds the columns and rows that the slot of
// the same name reads with QFETCH, once per row.
class TestPeriods : public QObject
{
    Q_OBJECT
  private slots:
    void allowancePeriods_data();
    void allowancePeriods();
    void earlierPeriods_data();
    void earlierPeriods();
    void totals_data();
    void totals();
    void daysOfAPeriod();
    void volumeTotals();
    void allowance_data();
    void allowance();
    void twelveMonths();
    void csvFields_data();
    void csvFields();
    void csvDayTable();
};

// Each reinit value is a date followed by a reset day in brackets. In every row the expected
// period follows from that day and today alone, even when the stored date lags months behind. The
// period begins on the latest reset day on or before today, moved back to the month's last day
// when the month is shorter, and ends the day before the next reset. For day 31 and today
// 15/04/2026, April has no 31st, so the next reset is 30/04 and the period is 31/03 - 29/04.
void TestPeriods::allowancePeriods_data()
{
    QTest::addColumn<QString>("reinit");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::newRow("mid-month") << "15/12/2026[15]" << d("12/12/2026") << d("15/11/2026")
                               << d("14/12/2026");
    QTest::newRow("the first of the month")
        << "01/01/2027[01]" << d("12/12/2026") << d("01/12/2026") << d("31/12/2026");
    QTest::newRow("day 31, April")
        << "30/04/2026[31]" << d("15/04/2026") << d("31/03/2026") << d("29/04/2026");
    QTest::newRow("day 31 after February")
        << "31/03/2026[31]" << d("01/03/2026") << d("28/02/2026") << d("30/03/2026");
    QTest::newRow("day 30, February")
        << "28/02/2026[30]" << d("10/02/2026") << d("30/01/2026") << d("27/02/2026");
    QTest::newRow("leap February")
        << "29/02/2028[31]" << d("10/02/2028") << d("31/01/2028") << d("28/02/2028");
    QTest::newRow("today is the reset day, not yet reset")
        << "12/12/2026[12]" << d("12/12/2026") << d("12/12/2026") << d("11/01/2027");
    QTest::newRow("reset date passed without a connection")
        << "15/06/2026[15]" << d("20/12/2026") << d("15/12/2026") << d("14/01/2027");
    QTest::newRow("reset day still to come this month")
        << "15/06/2026[15]" << d("10/12/2026") << d("15/11/2026") << d("14/12/2026");
    QTest::newRow("over the year end")
        << "05/01/2027[05]" << d("31/12/2026") << d("05/12/2026") << d("04/01/2027");
    // An empty value falls back to reset day 1, which gives the calendar month.
    QTest::newRow("unreadable value: day 1")
        << "" << d("12/12/2026") << d("01/12/2026") << d("31/12/2026");
}

void TestPeriods::allowancePeriods()
{
    QFETCH(QString, reinit);
    QFETCH(QDate, today);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    const Period p = allowancePeriod(reinit, today);
    QCOMPARE(p.first, first);
    QCOMPARE(p.last, last);
    // Beyond both bounds, today must lie inside the returned period.
    QVERIFY(p.contains(today));
}

// back counts periods before the current one. Each step moves the start one month earlier and
// clamps day 31 to that month's length again. Four steps from 31/03/2026 pass 28/02, 31/01 and
// 31/12/2025 to reach 30/11/2025, and each period ends the day before the next one starts, as on
// 30/12/2025 here.
void TestPeriods::earlierPeriods_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("back");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    // Current period for day 31: 31/03/2026 - 29/04/2026.
    QTest::newRow("0") << 31 << 0 << d("31/03/2026") << d("29/04/2026");
    QTest::newRow("1: February") << 31 << 1 << d("28/02/2026") << d("30/03/2026");
    QTest::newRow("2: January") << 31 << 2 << d("31/01/2026") << d("27/02/2026");
    QTest::newRow("4: the year before") << 31 << 4 << d("30/11/2025") << d("30/12/2025");
}

void TestPeriods::earlierPeriods()
{
    QFETCH(int, day);
    QFETCH(int, back);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    const Period current{d("31/03/2026"), d("29/04/2026")};
    QCOMPARE(earlierAllowancePeriod(current, day, back), (Period{first, last}));
}

// Seconds are split at midnight, but connections, average and longest use whole connections
// counted on their filed day. For December, Orange, the entry filed on 01/12 adds only its 1800 s
// after midnight to the seconds. Its whole 3600 s still enter the average: (3600 + 3600 + 7200 + 5
// + 60) / 5 = 2893. November gets that entry's other 1800 s but not the connection, so its average
// is 600 / 1.
void TestPeriods::totals_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("connection");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<int>("connections");
    QTest::addColumn<qint64>("average");
    QTest::addColumn<qint64>("longest");
    // The connection filed on 01/12 began on 30/11: its first half is November's.
    QTest::newRow("December, Orange")
        << d("01/12/2026") << d("31/12/2026") << "Orange" << qint64(1800 + 3600 + 7200 + 5 + 60)
        << 5 << qint64((3600 + 3600 + 7200 + 5 + 60) / 5) << qint64(7200);
    // An empty connection name takes every connection, so Free's 120 s and its connection join the
    // sums.
    QTest::newRow("December, all")
        << d("01/12/2026") << d("31/12/2026") << "" << qint64(1800 + 3600 + 120 + 7200 + 5 + 60)
        << 6 << qint64((3600 + 3600 + 120 + 7200 + 5 + 60) / 6) << qint64(7200);
    QTest::newRow("November") << d("01/11/2026") << d("30/11/2026") << "Orange"
                              << qint64(600 + 1800) << 1 << qint64(600) << qint64(600);
    // Both halves of each midnight connection fall inside this range, so nothing is split off. The
    // average truncates: 15125 / 6 gives 2520.
    QTest::newRow("allowance period 16/11 - 15/12")
        << d("16/11/2026") << d("15/12/2026") << "" << qint64(600 + 3600 + 3600 + 120 + 7205) << 6
        << qint64((600 + 3600 + 3600 + 120 + 7205) / 6) << qint64(7200);
    // A name with no entries yields zero for every figure, the average included.
    QTest::newRow("a connection unknown here") << d("01/12/2026") << d("31/12/2026") << "Wanadoo"
                                               << qint64(0) << 0 << qint64(0) << qint64(0);
}

void TestPeriods::totals()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QString, connection);
    QFETCH(qint64, seconds);
    QFETCH(int, connections);
    QFETCH(qint64, average);
    QFETCH(qint64, longest);
    const PeriodTotals t = periodTotals(fixture(), {first, last}, connection);
    QCOMPARE(t.seconds, seconds);
    QCOMPARE(t.connections, connections);
    QCOMPARE(t.average, average);
    QCOMPARE(t.longest, longest);
    // The day list must cover every date from first to last inclusive, and its per-day seconds and
    // counts must add up to the period's totals.
    QCOMPARE(t.days.size(), first.daysTo(last) + 1);
    qint64 sum = 0;
    int count = 0;
    for (const DayTotal& day : t.days) {
        sum += day.seconds;
        count += day.connections;
    }
    QCOMPARE(sum, seconds);
    QCOMPARE(count, connections);
}

void TestPeriods::daysOfAPeriod()
{
    const PeriodTotals t = periodTotals(fixture(), {d("30/11/2026"), d("03/12/2026")}, QString());
    // Each connection counts on its filed day only. 01/12 holds one connection yet seconds from
    // two: the tail of the one filed there and the 23:30 start of the one filed on 02/12.
    const QList<DayTotal> expected{
        {d("30/11/2026"), 600 + 1800, 1},
        {d("01/12/2026"), 1800 + 1800, 1}, // after midnight, then from 23:30
        {d("02/12/2026"), 1800 + 120, 2},
        {d("03/12/2026"), 0, 0}, // empty days are there too
    };
    QCOMPARE(t.days, expected);
}

// The fixture with the volume of three of its connections.
static QList<JournalEntry> withVolumes()
{
    // Each volume record gives the filed day, start time and name of one fixture entry, then the
    // received and sent counts. The 23:30 Orange entry filed on 02/12 gets none.
    QList<JournalEntry> entries = fixture();
    attachVolumes(entries, {{d("01/12/2026"), QTime(23, 30), QStringLiteral("Orange"), 1000, 100},
                            {d("02/12/2026"), QTime(8, 0), QStringLiteral("Free"), 50, 5},
                            {d("15/12/2026"), QTime(12, 0), QStringLiteral("Orange"), 7000, 700}});
    return entries;
}

// A volume counts whole on the day its connection ended, with the connection.
void TestPeriods::volumeTotals()
{
    const QList<JournalEntry> entries = withVolumes();
    PeriodTotals t =
        periodTotals(entries, {d("01/12/2026"), d("31/12/2026")}, QStringLiteral("Orange"));
    // Among December's five Orange connections only those filed on 01/12 and 15/12 carry a volume,
    // so measured is 2 and received is 1000 + 7000.
    QCOMPARE(t.connections, 5);
    QCOMPARE(t.measured, 2);
    QCOMPARE(t.received, qint64(8000));
    QCOMPARE(t.sent, qint64(800));
    QCOMPARE(t.days[0].received, qint64(1000)); // begun on 30/11, ended on 01/12
    QCOMPARE(t.days[0].sent, qint64(100));
    QCOMPARE(t.days[14].received, qint64(7000));
    // A period of 30/11 alone gets none of that volume, though half the connection's time falls on
    // that day.
    t = periodTotals(entries, {d("30/11/2026"), d("30/11/2026")}, QString());
    QCOMPARE(t.measured, 0);
    QCOMPARE(t.received, qint64(0));
    t = periodTotals(entries, {d("01/12/2026"), d("31/12/2026")}, QString());
    QCOMPARE(t.measured, 3);
    QCOMPARE(t.received, qint64(8050));
    // Month rows add volumes from every connection, not only the named columns. December's 8050
    // includes Free's 50, and November has none.
    const QList<MonthRow> months =
        lastTwelveMonths(entries, {QStringLiteral("Orange")}, d("16/12/2026"));
    QCOMPARE(months[0].received, qint64(8050));
    QCOMPARE(months[0].sent, qint64(805));
    QCOMPARE(months[1].received, qint64(0));

    // Two volumes at the largest count: the sums stop there.
    const qint64 most = std::numeric_limits<qint64>::max();
    QList<JournalEntry> huge;
    for (int i = 0; i < 2; ++i)
        huge << JournalEntry{
            d("15/12/2026"), QStringLiteral("Orange"), QTime(10, 0, 0), 60, most, most};
    // The capped sum shows in the period totals, the day entry and the month row alike.
    t = periodTotals(huge, {d("01/12/2026"), d("31/12/2026")}, QString());
    QCOMPARE(t.received, most);
    QCOMPARE(t.sent, most);
    QCOMPARE(t.days[14].received, most);
    QCOMPARE(lastTwelveMonths(huge, {QStringLiteral("Orange")}, d("16/12/2026"))[0].received, most);
}

// The period runs 15/11 - 14/12, which is 30 days, and daysLeft counts today. A total of 0 means
// no limit and zeroes every figure. Otherwise remaining is total minus used, possibly negative,
// and the daily budget is remaining divided by daysLeft, rounded down and never below 0. On 12/12
// the days 12, 13 and 14 leave 3, giving 6000 / 3 = 2000; on 13/12, 1 / 2 gives 0.
void TestPeriods::allowance_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("used");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("limited");
    QTest::addColumn<qint64>("remaining");
    QTest::addColumn<int>("daysLeft");
    QTest::addColumn<qint64>("budget");
    // Period 15/11/2026 - 14/12/2026: 30 days.
    QTest::newRow("unlimited") << qint64(0) << qint64(500) << d("12/12/2026") << false << qint64(0)
                               << 0 << qint64(0);
    QTest::newRow("three days left, today included")
        << qint64(36000) << qint64(30000) << d("12/12/2026") << true << qint64(6000) << 3
        << qint64(2000);
    QTest::newRow("first day") << qint64(36000) << qint64(0) << d("15/11/2026") << true
                               << qint64(36000) << 30 << qint64(1200);
    QTest::newRow("last day") << qint64(36000) << qint64(35000) << d("14/12/2026") << true
                              << qint64(1000) << 1 << qint64(1000);
    QTest::newRow("rounded down") << qint64(36000) << qint64(35999) << d("13/12/2026") << true
                                  << qint64(1) << 2 << qint64(0);
    QTest::newRow("exceeded") << qint64(36000) << qint64(40000) << d("12/12/2026") << true
                              << qint64(-4000) << 3 << qint64(0);
    // After the period, daysLeft and the budget are 0 while remaining still reflects the total.
    QTest::newRow("a past period") << qint64(36000) << qint64(1000) << d("20/12/2026") << true
                                   << qint64(35000) << 0 << qint64(0);
}

void TestPeriods::allowance()
{
    QFETCH(qint64, total);
    QFETCH(qint64, used);
    QFETCH(QDate, today);
    QFETCH(bool, limited);
    QFETCH(qint64, remaining);
    QFETCH(int, daysLeft);
    QFETCH(qint64, budget);
    const Period period{d("15/11/2026"), d("14/12/2026")};
    const AllowanceFigures a = allowanceFigures(total, used, period, today);
    QCOMPARE(a.limited, limited);
    QCOMPARE(a.remaining, remaining);
    QCOMPARE(a.daysLeft, daysLeft);
    QCOMPARE(a.dailyBudget, budget);
    // The even pace divides the whole total by the period's 30 days, whatever today is.
    if (limited)
        QCOMPARE(a.evenPacePerDay, double(total) / 30);
}

void TestPeriods::twelveMonths()
{
    // Months run newest first from the month of the given day, twelve in all, with one seconds
    // column per name in the order given; total counts every connection, named or not. The
    // 01/01/2026 entry began at 23:59 on 31/12/2025, so only its 60 s after midnight land in
    // January. Its first 60 s, like the entry thirteen months back, fall outside the range.
    const QList<JournalEntry> entries =
        fixture() +
        QList<JournalEntry>{
            entry("10/12/2025", "Orange", "10:00:00", 999), // thirteen months ago: left out
            entry("01/01/2026", "Orange", "23:59:00", 120), // begun on 31/12/2025: split
            entry("05/06/2026", "Wanadoo", "10:00:00", 42), // no column asked
        };
    const QList<MonthRow> rows = lastTwelveMonths(
        entries, {QStringLiteral("Orange"), QStringLiteral("Free")}, d("20/12/2026"));
    QCOMPARE(rows.size(), 12);
    QCOMPARE(rows.first().month, 12);
    QCOMPARE(rows.first().year, 2026);
    QCOMPARE(rows.first().seconds, (QList<qint64>{1800 + 3600 + 7200 + 5 + 60, 120}));
    QCOMPARE(rows.first().total, 1800 + 3600 + 7200 + 5 + 60 + 120);
    QCOMPARE(rows[1].seconds, (QList<qint64>{600 + 1800, 0}));
    // rows[6] is June 2026, where only the unnamed Wanadoo connection ran.
    QCOMPARE(rows[6].total, 42);
    QCOMPARE(rows[6].seconds, (QList<qint64>{0, 0}));
    QCOMPARE(rows.last().month, 1);
    QCOMPARE(rows.last().seconds, (QList<qint64>{60, 0})); // the part after midnight
}

// A field holding a comma, a double quote or a line break is wrapped in double quotes, with inner
// quotes doubled. A field starting with =, +, -, @, a tab or a carriage return gets a leading
// apostrophe. The apostrophe is added first and the quoting applied after, as the formula with a
// comma and the leading carriage return show. Only a leading sign triggers the apostrophe.
void TestPeriods::csvFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "Orange"
                           << "Orange";
    QTest::newRow("accents and spaces") << "Démo Un"
                                        << "Démo Un";
    QTest::newRow("comma") << "Orange, Pro"
                           << "\"Orange, Pro\"";
    QTest::newRow("quote") << "Le \"Net\""
                           << "\"Le \"\"Net\"\"\"";
    QTest::newRow("line break") << "a\r\nb"
                                << "\"a\r\nb\"";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("formula") << "=1+2"
                             << "'=1+2";
    QTest::newRow("formula with a comma") << "=HYPERLINK(\"http://x\",\"y\")"
                                          << "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"";
    QTest::newRow("plus") << "+33 1"
                          << "'+33 1";
    QTest::newRow("minus") << "-2"
                           << "'-2";
    QTest::newRow("at") << "@SUM(A1)"
                        << "'@SUM(A1)";
    QTest::newRow("tab") << "\tx"
                         << "'\tx";
    QTest::newRow("carriage return") << "\rx"
                                     << "\"'\rx\"";
    QTest::newRow("sign inside") << "Orange=Pro"
                                 << "Orange=Pro";
}

void TestPeriods::csvFields()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(csvField(text), field);
}

void TestPeriods::csvDayTable()
{
    // The rows cover each day of the period for the named connection only, so 02/12 shows Orange's
    // 1800 s without Free's 120 s. Days without a measured volume leave both count fields empty
    // instead of writing 0. The name passes through csvField, and every line ends with CR LF.
    const PeriodTotals t =
        periodTotals(withVolumes(), {d("01/12/2026"), d("03/12/2026")}, QStringLiteral("Orange"));
    QCOMPARE(dayTableCsv(t, QStringLiteral("Orange, \"Pro\"")),
             QByteArray("\xEF\xBB\xBF" // UTF-8 for spreadsheets
                        "Date,Connexion,Nombre de connexions,Secondes,Dur\xC3\xA9"
                        "e,Octets re\xC3\xA7us,Octets envoy\xC3\xA9s\r\n"
                        "2026-12-01,\"Orange, \"\"Pro\"\"\",1,3600,01:00:00,1000,100\r\n"
                        "2026-12-02,\"Orange, \"\"Pro\"\"\",1,1800,00:30:00,,\r\n"
                        "2026-12-03,\"Orange, \"\"Pro\"\"\",0,0,00:00:00,,\r\n"));
    // Durations print as hours:minutes:seconds with hours not wrapped at 24: 360000 s is 100 h,
    // and 3725 s is 1 h 2 min 5 s.
    QCOMPARE(clockDuration(360000), QStringLiteral("100:00:00"));
    QCOMPARE(clockDuration(3725), QStringLiteral("01:02:05"));
}

QTEST_GUILESS_MAIN(TestPeriods)
#include "test_periods.moc"
