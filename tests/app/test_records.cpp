/*
 * Data-driven Qt Test cases for the free functions that read and compute connection record values:
 * leading numbers, day-first dates, reset values written as "dd/mm/yyyy[dd]", whether a monthly
 * reset is due, the correction of implausible stored dates, the next reset date and the remaining
 * time. Each slot ending in _data declares columns and named rows, and Qt Test then runs the slot
 * of the same name once per row, where QFETCH pulls each column into a local of the same name and
 * type.
 */
#include "core/connectionrecord.h"
#include "core/records.h"

#include <QtTest>

using namespace chronelle;

class TestRecords : public QObject
{
    Q_OBJECT
  private slots:
    void leadingNumbers_data();
    void leadingNumbers();
    void dayFirstDates_data();
    void dayFirstDates();
    void newRecord_data();
    void newRecord();
    void monthly_data();
    void monthly();
    void implausible_data();
    void implausible();
    void nextReset_data();
    void nextReset();
    void remaining();
};

// A comma is not a decimal separator: "3690,5" stops at the comma and reads 3690, while "3690.5"
// keeps its fraction. Surrounding spaces are skipped, text after the digits is ignored, and empty
// or non-numeric text reads as 0.
void TestRecords::leadingNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::addColumn<qint64>("whole");
    QTest::newRow("empty") << "" << 0.0 << qint64(0);
    QTest::newRow("decimal comma") << "3690,5" << 3690.0 << qint64(3690);
    QTest::newRow("decimal point") << "3690.5" << 3690.5 << qint64(3690);
    QTest::newRow("spaces") << "  12  " << 12.0 << qint64(12);
    QTest::newRow("text") << "abc" << 0.0 << qint64(0);
    QTest::newRow("trailing text") << "42sec" << 42.0 << qint64(42);
    QTest::newRow("negative") << "-5" << -5.0 << qint64(-5);
    // leadingNumber keeps the full value as a double, but leadingWhole clamps to the 32-bit int
    // range: 99999999999 gives 2147483647, and its negative gives -2147483648.
    QTest::newRow("beyond 32 bits") << "99999999999" << 99999999999.0 << qint64(2147483647);
    QTest::newRow("very negative") << "-99999999999" << -99999999999.0 << qint64(-2147483648LL);
}

void TestRecords::leadingNumbers()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    QFETCH(qint64, whole);
    QCOMPARE(leadingNumber(text), number);
    QCOMPARE(leadingWhole(text), whole);
}

// A stored date "dd/mm/yyyy" at the start of a value, what follows ignored; a
// day beyond the month's end is its last day.
void TestRecords::dayFirstDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("as written") << "01/05/2026" << QDate(2026, 5, 1);
    QTest::newRow("one digit") << "1/5/2026" << QDate(2026, 5, 1);
    QTest::newRow("spaces before") << " \t 15/06/2026" << QDate(2026, 6, 15);
    QTest::newRow("what follows") << "01/05/2026[01]" << QDate(2026, 5, 1);
    // The year is read as exactly four digits, so a fifth digit counts as what follows and is
    // ignored.
    QTest::newRow("a fifth year digit ignored") << "01/05/20261" << QDate(2026, 5, 1);
    // February 2026 has 28 days, so day 31 becomes 28; in the leap year 2028 day 30 becomes 29.
    QTest::newRow("beyond the month's end") << "31/02/2026" << QDate(2026, 2, 28);
    QTest::newRow("leap day") << "30/02/2028" << QDate(2028, 2, 29);
    QTest::newRow("empty") << "" << QDate();
    // Only whitespace may come before the date; any other leading text, a sign, a third day digit,
    // a two-digit year or a month or day of 0 gives an invalid QDate.
    QTest::newRow("text before") << "le 01/05/2026" << QDate();
    QTest::newRow("three-digit day") << "001/05/2026" << QDate();
    QTest::newRow("two-digit year") << "01/05/26" << QDate();
    QTest::newRow("month 13") << "01/13/2026" << QDate();
    QTest::newRow("month 0") << "01/00/2026" << QDate();
    QTest::newRow("day 0") << "00/05/2026" << QDate();
    QTest::newRow("year 0") << "01/05/0000" << QDate();
    QTest::newRow("dashes") << "01-05-2026" << QDate();
    QTest::newRow("sign") << "+1/05/2026" << QDate();
    // A non-ASCII digit is rejected even though it is a Unicode digit.
    QTest::newRow("other digits") << QString::fromUtf8("\u0661/05/2026") << QDate();
}

void TestRecords::dayFirstDates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(readDayFirst(text), date);
}

// A new record's reset value is the first day of the month after today, with day 01 in brackets;
// from 31 December it rolls into January of the next year.
void TestRecords::newRecord_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("value");
    QTest::newRow("1 March") << QDate(2026, 3, 1) << "01/04/2026[01]";
    QTest::newRow("31 December") << QDate(2026, 12, 31) << "01/01/2027[01]";
}

void TestRecords::newRecord()
{
    QFETCH(QDate, today);
    QFETCH(QString, value);
    QCOMPARE(newRecordResetValue(today), value);
}

// The bracketed number is the wanted reset day, while the date before it is clamped to the month's
// length. When due, the day is first limited to the current month and then carried into the next
// month: 31 on 31/03 gives 30/04, and 31 on 30/04 gives 30/05 rather than 31/05.
void TestRecords::monthly_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("due");
    QTest::addColumn<QString>("next");
    // On the stored date itself.
    QTest::newRow("31 on 31/03") << "31/03/2026[31]" << QDate(2026, 3, 31) << true
                                 << "30/04/2026[31]";
    QTest::newRow("31 on 30/04") << "30/04/2026[31]" << QDate(2026, 4, 30) << true
                                 << "30/05/2026[31]";
    QTest::newRow("30 on 30/01") << "30/01/2026[30]" << QDate(2026, 1, 30) << true
                                 << "28/02/2026[30]";
    QTest::newRow("31 on 30/04/2004")
        << "30/04/2004[31]" << QDate(2004, 4, 30) << true << "30/05/2004[31]";
    // After a missed date.
    QTest::newRow("missed, same month")
        << "15/04/2026[15]" << QDate(2026, 4, 20) << true << "15/05/2026[15]";
    // A missed date moves to this month if the reset day is still to come, otherwise to the next
    // month: day 1 on 17/04 gives 01/05, day 31 on 05/03 gives 31/03.
    QTest::newRow("missed, earlier month, day passed")
        << "01/03/2026[01]" << QDate(2026, 4, 17) << true << "01/05/2026[01]";
    QTest::newRow("missed, day to come")
        << "31/01/2026[31]" << QDate(2026, 3, 5) << true << "31/03/2026[31]";
    // Here the stored date was lowered to 28 by February, but the bracketed 30 restores the wanted
    // day in March.
    QTest::newRow("lowered day, to come")
        << "28/02/2026[30]" << QDate(2026, 3, 1) << true << "30/03/2026[30]";
    // Still to come.
    QTest::newRow("future") << "15/05/2026[15]" << QDate(2026, 4, 20) << false << "";
    // Hand-edited values.
    QTest::newRow("no bracketed day")
        << "15/04/2026" << QDate(2026, 4, 15) << true << "01/05/2026[01]";
    // A bracketed day of 0 or none at all falls back to day 1; 99 is limited to 31, then to
    // April's 30, giving 30/05.
    QTest::newRow("day 00") << "15/04/2026[00]" << QDate(2026, 4, 15) << true << "01/05/2026[01]";
    QTest::newRow("day 99") << "15/04/2026[99]" << QDate(2026, 4, 15) << true << "30/05/2026[31]";
    QTest::newRow("31/02 is the month's end")
        << "31/02/2026[31]" << QDate(2026, 2, 28) << true << "28/03/2026[31]";
    // An empty value is never due and yields no next value.
    QTest::newRow("empty") << "" << QDate(2026, 4, 15) << false << "";
}

void TestRecords::monthly()
{
    QFETCH(QString, stored);
    QFETCH(QDate, today);
    QFETCH(bool, due);
    QFETCH(QString, next);
    const MonthlyReset reset = monthlyReset(stored, today);
    QCOMPARE(reset.due, due);
    QCOMPARE(reset.nextValue, next);
}

// A stored date beyond one month and a day after today is not plausible: not
// due, and replaced by the next reset date from today and the reset day.
void TestRecords::implausible_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("corrected");
    QTest::addColumn<QString>("next");
    QTest::newRow("years ahead, day passed")
        << "15/06/2031[15]" << QDate(2026, 4, 20) << true << "15/05/2026[15]";
    QTest::newRow("years ahead, day to come")
        << "25/01/2030[25]" << QDate(2026, 4, 20) << true << "25/04/2026[25]";
    QTest::newRow("a year ahead") << "01/05/2027[01]" << QDate(2026, 4, 20) << true
                                  << "01/05/2026[01]";
    QTest::newRow("month end, day 31 on 31/01")
        << "31/12/2030[31]" << QDate(2026, 1, 31) << true << "28/02/2026[31]";
    QTest::newRow("one month and two days")
        << "22/05/2026[22]" << QDate(2026, 4, 20) << true << "22/04/2026[22]";
    QTest::newRow("one month and a day: plausible")
        << "21/05/2026[21]" << QDate(2026, 4, 20) << false << "";
    QTest::newRow("one month, clamped: plausible")
        << "28/02/2026[31]" << QDate(2026, 1, 31) << false << "";
    // A date that does not read is replaced the same way, its day kept.
    QTest::newRow("unreadable date")
        << "xx/yy/zzzz[07]" << QDate(2026, 4, 20) << true << "07/05/2026[07]";
    // The bracket sits where the ten-character date would still be, so no day is found and day 1
    // is used.
    QTest::newRow("garbage date") << "bientot[15]" << QDate(2026, 4, 20) << true
                                  << "01/05/2026[01]"; // no day at its place: the 1st
    // An empty stored value is neither due nor corrected, so it keeps no reset.
    QTest::newRow("empty: no reset kept") << "" << QDate(2026, 4, 20) << false << "";
}

void TestRecords::implausible()
{
    QFETCH(QString, stored);
    QFETCH(QDate, today);
    QFETCH(bool, corrected);
    QFETCH(QString, next);
    const MonthlyReset reset = monthlyReset(stored, today);
    QVERIFY(!reset.due);
    QCOMPARE(reset.corrected, corrected);
    QCOMPARE(reset.nextValue, next);
    // Only a stored date that reads is checked against plausibleResetDate directly, which must
    // agree with the correction flag: corrected means not plausible.
    if (readDayFirst(stored).isValid())
        QCOMPARE(plausibleResetDate(readDayFirst(stored), today), !corrected);
}

// Unlike a missed date, nextResetDate always goes to the month after today, even when the day is
// still to come this month: 15 on 10/11/2003 gives 15/12. Day 31 is limited to today's month
// first: November has 30 days, so 30/12; January keeps 31, clamped to 29 in February 2004.
void TestRecords::nextReset_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("value");
    QTest::newRow("15 on 20/11/2003") << 15 << QDate(2003, 11, 20) << "15/12/2003[15]";
    QTest::newRow("15 on 10/11/2003") << 15 << QDate(2003, 11, 10) << "15/12/2003[15]";
    QTest::newRow("31 in January 2004") << 31 << QDate(2004, 1, 12) << "29/02/2004[31]";
    QTest::newRow("31 on 10/11/2003") << 31 << QDate(2003, 11, 10) << "30/12/2003[31]";
    QTest::newRow("31 in February 2004") << 31 << QDate(2004, 2, 3) << "29/03/2004[31]";
}

void TestRecords::nextReset()
{
    QFETCH(int, day);
    QFETCH(QDate, today);
    QFETCH(QString, value);
    QCOMPARE(resetValue(nextResetDate(day, today), day), value);
}

// The result is the absolute difference of total and used: 7200 - 3700 = 3500, 3600 and 3700 give
// 100, equal values give 0.
void TestRecords::remaining()
{
    QCOMPARE(remainingTime(7200, 3700), qint64(3500));
    QCOMPARE(remainingTime(3600, 3700), qint64(100));
    QCOMPARE(remainingTime(3600, 3600), qint64(0));
}

// These tests need only a core application, with no GUI.
QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
