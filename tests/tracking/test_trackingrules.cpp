/*
 * Exercises the tracking rules as plain functions, with no window, session or bus: the daily
 * budget left until the reset, clock-style durations, reading and writing the four tracking
 * settings, the limit moments and the next one after a given second, and the notice texts. Most
 * slots are data-driven: a _data slot fills the rows and its partner fetches them in column order
 * and compares with the function's result. Settings go through FakeSettings built inside each
 * slot, so no slot depends on another.
 */
#include "core/dailybudget.h"
#include "core/settings.h"
#include "core/statsexport.h"
#include "core/tracking.h"
#include "support/fakes.h"

#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

class TestTrackingRules : public QObject
{
    Q_OBJECT
  private slots:
    void budget_data();
    void budget();
    void clockDurations_data();
    void clockDurations();
    void trackingSettings_data();
    void trackingSettings();
    void writesTheFourKeys();
    void moments_data();
    void moments();
    void notices_data();
    void notices();
};

void TestTrackingRules::budget_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("used");
    QTest::addColumn<QString>("reinitialisation");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("line"); // "" = no budget
    QTest::addColumn<int>("days");

    // The remaining allowance is shared over the days from today up to the reset, today included:
    // 20/04 to 30/04 is 11 days, and 36000 / 11 is 3272 seconds rounded down, shown as 000:54:32.
    QTest::newRow("mid-month") << qint64(36000) << qint64(0) << "01/05/2026[01]"
                               << QDate(2026, 4, 20)
                               << "Temps disponible par jour jusqu'au 01/05/2026: 000:54:32" << 11;
    // 7200 - 1200 = 6000 seconds over 30/12 to 04/01, six days across the year end: 1000 seconds
    // each, 000:16:40.
    QTest::newRow("across a month end")
        << qint64(7200) << qint64(1200) << "05/01/2027[05]" << QDate(2026, 12, 30)
        << "Temps disponible par jour jusqu'au 05/01/2027: 000:16:40" << 6;
    // A single day left gets the whole remainder: 6000 seconds, 001:40:00.
    QTest::newRow("the day before the reset")
        << qint64(7200) << qint64(1200) << "01/05/2026[01]" << QDate(2026, 4, 30)
        << "Temps disponible par jour jusqu'au 01/05/2026: 001:40:00" << 1;
    // On the reset day, or after a missed one, the reset waits for the next
    // connection: until then the counter shows the last period's used time,
    // and no budget is worked out on a full allowance.
    QTest::newRow("the reset day itself")
        << qint64(111600) << qint64(100000) << "01/05/2026[01]" << QDate(2026, 5, 1) << "" << 0;
    // A reset day in the past counts as due, so no budget is given until the next connection
    // applies it.
    QTest::newRow("reset missed, this month's day to come")
        << qint64(3600) << qint64(3000) << "15/03/2026[15]" << QDate(2026, 4, 10) << "" << 0;
    // The stored date already carries the month's last day while the bracket keeps 31; 18 days
    // from 10/02 to 27/02, and 10800 / 18 = 600 seconds.
    QTest::newRow("reset day 31 in February")
        << qint64(18 * 600) << qint64(0) << "28/02/2027[31]" << QDate(2027, 2, 10)
        << "Temps disponible par jour jusqu'au 28/02/2027: 000:10:00" << 18;
    // 100 seconds over 28/04 to 30/04 is 33.3, kept as 33.
    QTest::newRow("rounded down") << qint64(100) << qint64(0) << "01/05/2026[01]"
                                  << QDate(2026, 4, 28)
                                  << "Temps disponible par jour jusqu'au 01/05/2026: 000:00:33"
                                  << 3;
    // The hours field grows past three digits rather than wrapping: 3600000 seconds in one day is
    // 1000 hours.
    QTest::newRow("more than 99 hours a day")
        << qint64(3600000) << qint64(0) << "21/04/2026[21]" << QDate(2026, 4, 20)
        << "Temps disponible par jour jusqu'au 21/04/2026: 1000:00:00" << 1;
    // A total of zero means no allowance, and a remainder of zero or less gives no budget either.
    QTest::newRow("unlimited") << qint64(0) << qint64(500) << "01/05/2026[01]" << QDate(2026, 4, 20)
                               << "" << 0;
    QTest::newRow("exceeded") << qint64(3600) << qint64(4000) << "01/05/2026[01]"
                              << QDate(2026, 4, 20) << "" << 0;
    QTest::newRow("used up to the second")
        << qint64(3600) << qint64(3600) << "01/05/2026[01]" << QDate(2026, 4, 20) << "" << 0;
    QTest::newRow("exceeded, and the reset is due")
        << qint64(3100) << qint64(4000) << "01/05/2026[01]" << QDate(2026, 5, 1) << "" << 0;
    // A reset text that is not a date gives no budget instead of a guessed day count.
    QTest::newRow("unreadable reset date")
        << qint64(3600) << qint64(0) << "bientôt" << QDate(2026, 4, 20) << "" << 0;
}

void TestTrackingRules::budget()
{
    QFETCH(qint64, total);
    QFETCH(qint64, used);
    QFETCH(QString, reinitialisation);
    QFETCH(QDate, today);
    QFETCH(QString, line);
    QFETCH(int, days);
    // The optional is empty whenever the row's line is empty, and days is only checked when a
    // budget exists.
    const std::optional<DailyBudget> budget = dailyBudget(total, used, reinitialisation, today);
    QCOMPARE(budget.has_value(), !line.isEmpty());
    if (budget) {
        QCOMPARE(dailyBudgetText(*budget), line);
        QCOMPARE(budget->days, days);
    }
}

void TestTrackingRules::clockDurations_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "00:00:00";
    QTest::newRow("one of each") << qint64(3661) << "01:01:01";
    // Hours are not wrapped at a day, and a negative count is shown as zero.
    QTest::newRow("a day") << qint64(86400) << "24:00:00";
    QTest::newRow("negative") << qint64(-5) << "00:00:00";
}

void TestTrackingRules::clockDurations()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(clockDuration(seconds), text);
}

void TestTrackingRules::trackingSettings_data()
{
    // Stored values of the four keys ("-" = absent), then what they read as.
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QList<bool>>("read");
    // Blank or absent values fall back to the defaults, where only notifications are on.
    QTest::newRow("absent") << QStringList{"-", "-", "-", "-"}
                            << QList<bool>{false, true, false, false};
    QTest::newRow("empty") << QStringList{"", " ", "", ""}
                           << QList<bool>{false, true, false, false};
    QTest::newRow("on") << QStringList{"1", "1", "1", "1"} << QList<bool>{true, true, true, true};
    QTest::newRow("off") << QStringList{"0", "0", "0", "0"}
                         << QList<bool>{false, false, false, false};
    // "2", "1.0" and "-1" read as on, while "non" reads as off even for notifications, whose
    // default is on.
    QTest::newRow("other texts") << QStringList{"2", "non", "1.0", "-1"}
                                 << QList<bool>{true, false, true, true};
}

void TestTrackingRules::trackingSettings()
{
    QFETCH(QStringList, stored);
    QFETCH(QList<bool>, read);
    FakeSettings settings;
    // The order of these keys must match the order of the stored and read columns.
    const QString keys[4] = {QStringLiteral("suivi automatique"), QStringLiteral("notifications"),
                             QStringLiteral("raccrocher a la limite"),
                             QStringLiteral("zone de notification")};
    for (int i = 0; i < 4; ++i) {
        if (stored[i] != QLatin1String("-"))
            settings.values[keys[i]] = stored[i];
    }
    const TrackingSettings values = readTrackingSettings(settings);
    QCOMPARE(values.automaticCounting, read[0]);
    QCOMPARE(values.notifications, read[1]);
    QCOMPARE(values.hangUpAtLimit, read[2]);
    QCOMPARE(values.trayIcon, read[3]);
}

void TestTrackingRules::writesTheFourKeys()
{
    FakeSettings settings;
    TrackingSettings values;
    values.automaticCounting = true;
    values.notifications = false;
    // All four keys are written as "1" or "0", including the two left at the struct's defaults.
    QVERIFY(writeTrackingSettings(settings, values));
    QCOMPARE(settings.values.value(QStringLiteral("suivi automatique")), QStringLiteral("1"));
    QCOMPARE(settings.values.value(QStringLiteral("notifications")), QStringLiteral("0"));
    QCOMPARE(settings.values.value(QStringLiteral("raccrocher a la limite")), QStringLiteral("0"));
    QCOMPARE(settings.values.value(QStringLiteral("zone de notification")), QStringLiteral("0"));
    // A failing store makes the writer report false.
    settings.failWrites = true;
    QVERIFY(!writeTrackingSettings(settings, values));
}

using Moment = std::optional<qint64>;
// Needed so the optional moments can be stored in QTest data columns and fetched back.
Q_DECLARE_METATYPE(Moment)

void TestTrackingRules::moments_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("warning");
    QTest::addColumn<bool>("hangUp");
    QTest::addColumn<Moment>("warnAt");
    QTest::addColumn<Moment>("noticeAt");
    QTest::addColumn<Moment>("hangUpAt");
    // Then the next moment after 0, after the first moment, and after the allowance.
    QTest::addColumn<QList<Moment>>("next");
    const Moment none;
    // The warning falls at total minus warning (3600 - 300 = 3300), the hang-up notice one minute
    // before the end (3540) and the hang-up at the total; after the total no moment remains.
    QTest::newRow("an hour, warned 5 min before, hung up")
        << qint64(3600) << qint64(300) << true << Moment(3300) << Moment(3540) << Moment(3600)
        << QList<Moment>{3300, 3540, none};
    // Without the hang-up, the moment after the warning is the total itself, when the limit is
    // reached.
    QTest::newRow("warning only") << qint64(3600) << qint64(300) << false << Moment(3300) << none
                                  << none << QList<Moment>{3300, 3600, none};
    QTest::newRow("hang-up only") << qint64(3600) << qint64(0) << true << none << Moment(3540)
                                  << Moment(3600) << QList<Moment>{3540, 3600, none};
    QTest::newRow("warning and notice together")
        << qint64(600) << qint64(60) << true << Moment(540) << Moment(540) << Moment(600)
        << QList<Moment>{540, 600, none};
    // Moments that would fall before the start are kept at zero, so both come at once and the next
    // one after zero is the end at 30.
    QTest::newRow("allowance under a minute")
        << qint64(30) << qint64(300) << true << Moment(0) << Moment(0) << Moment(30)
        << QList<Moment>{30, 30, none};
    QTest::newRow("unlimited") << qint64(0) << qint64(300) << true << none << none << none
                               << QList<Moment>{none, none, none};
}

void TestTrackingRules::moments()
{
    QFETCH(qint64, total);
    QFETCH(qint64, warning);
    QFETCH(bool, hangUp);
    QFETCH(Moment, warnAt);
    QFETCH(Moment, noticeAt);
    QFETCH(Moment, hangUpAt);
    QFETCH(QList<Moment>, next);
    const LimitMoments m = limitMoments(total, warning, hangUp);
    QCOMPARE(m.warning, warnAt);
    QCOMPARE(m.hangUpNotice, noticeAt);
    QCOMPARE(m.hangUp, hangUpAt);
    // The reached moment is always the total when there is an allowance, whatever the other
    // settings.
    QCOMPARE(m.reached, total > 0 ? Moment(total) : Moment());
    QCOMPARE(nextMoment(m, 0), next[0]);
    // The first moment is the warning, else the hang-up notice, else zero; in the hang-up-only row
    // that is 3540, after which 3600 comes next.
    const qint64 first = m.warning.value_or(m.hangUpNotice.value_or(0));
    QCOMPARE(nextMoment(m, first), next[1]);
    QCOMPARE(nextMoment(m, total), next[2]);
}

void TestTrackingRules::notices_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString name = QStringLiteral("Démo Un");
    // Notice texts are built while the rows are filled; the test slot only compares them with the
    // expected French text.
    QTest::newRow("warning") << warningNotice(name, 300)
                             << "Il reste 000:05:00 sur la connexion Démo Un.";
    // A negative remaining time is shown as zero.
    QTest::newRow("warning past the end")
        << warningNotice(name, -4) << "Il reste 000:00:00 sur la connexion Démo Un.";
    QTest::newRow("limit") << limitReachedNotice(name)
                           << "Le temps total de la connexion Démo Un est atteint.";
    // The second argument picks "dépassé" over "atteint" for an allowance already passed.
    QTest::newRow("limit passed already")
        << limitReachedNotice(name, true) << "Le temps total de la connexion Démo Un est dépassé.";
    QTest::newRow("taken over") << takenOverNotice(name)
                                << "La connexion Démo Un, ouverte hors du programme, est comptée.";
    // 3725 seconds is 1 hour, 2 minutes and 5 seconds, shown as 001:02:05.
    QTest::newRow("dropped") << droppedNotice(name, 3725)
                             << "La connexion Démo Un a été coupée après 001:02:05.";
    QTest::newRow("second line")
        << secondLineNotice(QStringLiteral("Démo Deux"), name)
        << "La connexion Démo Deux est ouverte, mais elle n'est pas comptée : la connexion "
           "Démo Un l'est déjà.";
    QTest::newRow("monthly reset")
        << monthlyResetNotice(name, QDate(2026, 6, 1))
        << "Le temps de la connexion Démo Un a été remis à zéro (prochaine réinitialisation le "
           "01/06/2026).";
    // Exactly 60 seconds reads as a minute in words; below that the seconds are counted, singular
    // at 1.
    QTest::newRow("hang-up soon") << hangUpSoonNotice(name, 60)
                                  << "La connexion Démo Un sera coupée dans une minute : le "
                                     "temps total de connexion est presque atteint.";
    QTest::newRow("hang-up in less than a minute")
        << hangUpSoonNotice(name, 20)
        << "La connexion Démo Un sera coupée dans 20 secondes : le temps total de connexion est "
           "presque atteint.";
    QTest::newRow("hang-up in a second")
        << hangUpSoonNotice(name, 1)
        << "La connexion Démo Un sera coupée dans 1 seconde : le temps total de connexion est "
           "presque atteint.";
    QTest::newRow("hung up") << hungUpNotice(name)
                             << "La connexion Démo Un a été coupée : le temps total de "
                                "connexion est atteint.";
}

void TestTrackingRules::notices()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestTrackingRules)
#include "test_trackingrules.moc"
