// The interface's language: the choice at start, the translation loaded from
// the resource folder, and the help pages of that language.
#include "core/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace chronelle;

class TestLanguage : public QObject
{
    Q_OBJECT
  private slots:
    void choice_data();
    void choice();
    void formats_data();
    void formats();
    void translationAndHelpPages();
};

void TestLanguage::choice_data()
{
    // setting is the stored language choice and locale is the system locale string. english is the
    // expected result.
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("english");
    // Any French locale, with or without territory or encoding, picks French.
    QTest::newRow("auto, French") << "auto"
                                  << "fr_FR" << false;
    QTest::newRow("auto, Canadian French") << "auto"
                                           << "fr_CA" << false;
    QTest::newRow("auto, French with encoding") << "auto"
                                                << "fr_BE.UTF-8" << false;
    // C, POSIX and an empty locale carry no language, so they fall back to French.
    QTest::newRow("auto, C") << "auto"
                             << "C" << false;
    QTest::newRow("auto, C.UTF-8") << "auto"
                                   << "C.UTF-8" << false;
    QTest::newRow("auto, POSIX") << "auto"
                                 << "POSIX" << false;
    QTest::newRow("auto, none") << "auto"
                                << "" << false;
    QTest::newRow("auto, English") << "auto"
                                   << "en_US" << true;
    QTest::newRow("auto, German") << "auto"
                                  << "de_DE" << true;
    // Only the language part counts, and fy_NL names another language, so English is chosen.
    QTest::newRow("auto, Frisian is not French") << "auto"
                                                 << "fy_NL" << true;
    // An empty or unknown setting behaves like auto.
    QTest::newRow("empty setting follows the locale") << ""
                                                      << "de_DE" << true;
    QTest::newRow("unknown setting follows the locale") << "klingon"
                                                        << "fr_FR" << false;
    QTest::newRow("fr over an English locale") << "fr"
                                               << "en_GB" << false;
    QTest::newRow("en over a French locale") << "en"
                                             << "fr_FR" << true;
    // Spaces and case in the setting are ignored.
    QTest::newRow("en over C") << " EN "
                               << "C" << true;
}

void TestLanguage::choice()
{
    QFETCH(QString, setting);
    QFETCH(QString, locale);
    QFETCH(bool, english);
    // chooseLanguage is a pure function of both strings, so no locale or stored setting is
    // touched.
    QCOMPARE(chooseLanguage(setting, locale) == Language::English, english);
}

void TestLanguage::formats_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<qint64>("tenths");
    QTest::addColumn<QStringList>("shown"); // date, long date, day and month, tenths
    const QDate day(2026, 12, 5);
    // French uses day/month/year with two-digit parts and a comma for tenths. English uses a month
    // abbreviation and a point.
    QTest::newRow("French") << false << day << qint64(15)
                            << QStringList{"05/12/2026", "samedi 5 décembre 2026", "5/12", "1,5"};
    QTest::newRow("English") << true << day << qint64(15)
                             << QStringList{"5 Dec 2026", "Saturday 5 December 2026", "5 Dec",
                                            "1.5"};
    // The day-and-month form pads the month but not the day. 10239 tenths shows as 1023,9, with no
    // group separator.
    QTest::newRow("French, two-digit day")
        << false << QDate(2027, 1, 31) << qint64(10239)
        << QStringList{"31/01/2027", "dimanche 31 janvier 2027", "31/01", "1023,9"};
    // Whole values keep their tenth, so 20 shows as 2.0.
    QTest::newRow("English, whole tenths")
        << true << QDate(2027, 1, 31) << qint64(20)
        << QStringList{"31 Jan 2027", "Sunday 31 January 2027", "31 Jan", "2.0"};
    // An invalid date gives empty text in every form. -5 tenths keeps its sign before the leading
    // zero.
    QTest::newRow("French, below one")
        << false << QDate() << qint64(-5) << QStringList{"", "", "", "-0,5"};
    QTest::newRow("English, zero")
        << true << QDate() << qint64(0) << QStringList{"", "", "", "0.0"};
}

void TestLanguage::formats()
{
    QFETCH(bool, english);
    QFETCH(QDate, date);
    QFETCH(qint64, tenths);
    QFETCH(QStringList, shown);
    const Language language = english ? Language::English : Language::French;
    QCOMPARE(shownDate(date, language), shown[0]);
    QCOMPARE(shownLongDate(date, language), shown[1]);
    QCOMPARE(shownDayMonth(date, language), shown[2]);
    // Each formatter takes the language explicitly here, unlike the one-argument calls used after
    // installing a translation.
    QCOMPARE(shownTenths(tenths, language), shown[3]);
}

void TestLanguage::translationAndHelpPages()
{
    QTemporaryDir pages;
    QVERIFY(pages.isValid());
    const QString folder = pages.path() + QLatin1Char('/');
    // Empty pages are enough, since only their existence is used. aide.htm exists in French and
    // English, while suivi.htm exists only in French.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("en")));
    for (const QString& page :
         {QStringLiteral("aide.htm"), QStringLiteral("en/aide.htm"), QStringLiteral("suivi.htm")}) {
        QFile file(folder + page);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // French, the texts' own language: nothing to load, the French pages.
    QVERIFY(installProgramTranslation(Language::French));
    QCOMPARE(interfaceLanguage(), Language::French);
    QCOMPARE(helpPagePath(folder, QStringLiteral("aide.htm")), folder + QStringLiteral("aide.htm"));
    // shownDate without a language uses the interface language just installed.
    QCOMPARE(shownDate(QDate(2026, 12, 5)), QStringLiteral("05/12/2026"));

    // English from the built translation: the English page, else the French one.
    QVERIFY(installProgramTranslation(Language::English));
    QCOMPARE(interfaceLanguage(), Language::English);
    // Dates and decimals follow the translation.
    QCOMPARE(shownDate(QDate(2026, 12, 5)), QStringLiteral("5 Dec 2026"));
    QCOMPARE(shownTenths(15), QStringLiteral("1.5"));
    // helpPagePath looks for the same name in the en/ subfolder of the given folder.
    QCOMPARE(helpPagePath(folder, QStringLiteral("aide.htm")),
             folder + QStringLiteral("en/aide.htm"));
    QCOMPARE(helpPagePath(folder, QStringLiteral("suivi.htm")),
             folder + QStringLiteral("suivi.htm"));
}

// QTEST_GUILESS_MAIN creates only a QCoreApplication, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestLanguage)
#include "test_language.moc"
