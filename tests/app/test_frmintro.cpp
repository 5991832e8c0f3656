/*
 * Tests the start-up window frmIntro against FakeServices, with TestHome providing a temporary
 * data folder. load(bool) is told whether another copy is already running and returns whether
 * start-up goes on. On a first start it writes the default settings in a fixed order and creates
 * config.ini and journal.txt with their headers, while a later start writes no settings.
 * refuse(reason) shows a critical message and returns false. The callback given to the constructor
 * runs after a delay, and the window then hides.
 */
#include "core/autostart.h"
#include "core/connectionrecord.h"
#include "support/fakes.h"
#include "support/testhome.h"
#include "ui/frmintro.h"

#include <QLabel>
#include <QTimer>
#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

class TestFrmIntro : public QObject
{
    Q_OBJECT
  private slots:
    void firstStart_data();
    void firstStart();
    void laterStartKeepsSettingsAndFiles();
    void secondCopyWritesNothing();
    void unwritableDataFolder();
    void refusalSaysWhyAndWritesNothing();
    void handsOverAfterTwoTicks();
};

using Fixture = FakeServices;

void TestFrmIntro::firstStart_data()
{
    // Screen sizes are given at 15 units per pixel, as the row names show (12000 / 800). Both rows
    // fit a window of 2970 by 1620 units centred on the screen: haut = (9000 - 1620) / 2 = 3690
    // and gauche = (12000 - 2970) / 2 = 4515.
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("haut");
    QTest::addColumn<QString>("gauche");
    QTest::newRow("800x600") << QSize(12000, 9000) << "3690"
                             << "4515";
    QTest::newRow("1024x768") << QSize(15360, 11520) << "4950"
                              << "6195";
}

void TestFrmIntro::firstStart()
{
    QFETCH(QSize, screen);
    QFETCH(QString, haut);
    QFETCH(QString, gauche);
    TestHome home;
    Fixture f;
    f.screen.size = screen;
    // The callback is empty because nothing is handed over in this test.
    frmIntro intro(f.services, {});
    QVERIFY(intro.load(false));
    // When no start date is stored yet, the settings are written in exactly this order, each key
    // once.
    QCOMPARE(f.settings.writeOrder,
             (QStringList{"date de debut", "dossier application", "haut", "gauche", "affichage",
                          "demarrage", "avertissement", "journal"}));
    // The start date is the fakes' fixed today, in day/month/year form.
    QCOMPARE(f.settings.values["date de debut"], QStringLiteral("20/04/2026"));
    QCOMPARE(f.settings.values["dossier application"], home.dataFolder());
    QCOMPARE(f.settings.values["haut"], haut);
    QCOMPARE(f.settings.values["gauche"], gauche);
    QCOMPARE(f.settings.values["affichage"], QStringLiteral("4"));
    QCOMPARE(f.settings.values["demarrage"], QStringLiteral("1"));
    QCOMPARE(f.settings.values["avertissement"], QStringLiteral("300"));
    QCOMPARE(f.settings.values["journal"], QStringLiteral("1"));
    // The data folder is a temporary one: no login autostart for this run.
    QVERIFY(!QFileInfo::exists(autostartEntryPath()));
    QVERIFY(!QFileInfo::exists(legacyAutostartEntryPath()));
    // RecordFilePath now points into the test home, and each file starts with its own header line.
    QCOMPARE(RecordFilePath(), home.file(QStringLiteral("config.ini")));
    QVERIFY(readFile(home.file(QStringLiteral("config.ini"))).startsWith(";Chronelle\r\n"));
    QVERIFY(
        readFile(home.file(QStringLiteral("journal.txt"))).startsWith(";*** CHRONELLE ***\r\n"));
    QCOMPARE(intro.lblVersion->text(), QStringLiteral("Version 1.0.0"));
    QCOMPARE(intro.lblTitre->text(), QStringLiteral("Chronelle"));
    QVERIFY(f.messages.shown.isEmpty());
}

void TestFrmIntro::laterStartKeepsSettingsAndFiles()
{
    TestHome home;
    Fixture f;
    // A stored start date marks a later start.
    f.settings.values["date de debut"] = QStringLiteral("01/01/2026");
    writeFile(home.file(QStringLiteral("config.ini")), "[x]\r\n");
    frmIntro intro(f.services, {});
    QVERIFY(intro.load(false));
    // No setting is written and config.ini keeps its bytes, yet journal.txt is still created.
    QVERIFY(f.settings.writeOrder.isEmpty());
    QVERIFY(!QFileInfo::exists(autostartEntryPath()));
    QCOMPARE(readFile(home.file(QStringLiteral("config.ini"))), QByteArray("[x]\r\n"));
    QVERIFY(QFileInfo::exists(home.file(QStringLiteral("journal.txt"))));
}

void TestFrmIntro::secondCopyWritesNothing()
{
    TestHome home;
    Fixture f;
    frmIntro intro(f.services, {});
    // load(true) means another copy is running, so it returns false after one information message.
    QVERIFY(!intro.load(true));
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.lastText(),
             QStringLiteral("Le programme est déjà en cours d'utilisation."));
    QCOMPARE(f.messages.shown.last().icon, MsgIcon::Information);
    QVERIFY(f.settings.writeOrder.isEmpty());
    // The data folder stays empty, since no file is created for a copy that will not run.
    QVERIFY(QDir(home.dataFolder()).isEmpty());
}

// A data folder that cannot be written is told once, at start-up, with what
// will not be kept; the program still starts.
void TestFrmIntro::unwritableDataFolder()
{
    TestHome home;
    // A plain file where a folder is needed makes the data folder beneath it impossible to create.
    const QString blocker = home.path() + QStringLiteral("/fichier");
    QVERIFY(writeFile(blocker, "x"));
    // The environment variable points the program's home under that file.
    qputenv("CHRONELLE_HOME", QFile::encodeName(blocker + QStringLiteral("/data")));
    Fixture f;
    frmIntro intro(f.services, {});
    // load still returns true, and the warning is its only visible effect.
    QVERIFY(intro.load(false));
    QCOMPARE(f.messages.shown.size(), 1);
    const ShownMessage& m = f.messages.shown[0];
    QCOMPARE(m.title, QStringLiteral("Chronelle"));
    QCOMPARE(m.text,
             QStringLiteral("Le dossier des données de Chronelle n'est pas accessible en "
                            "écriture:\r\n") +
                 blocker +
                 QStringLiteral("/data\r\nLes temps de connexion, le forfait de chaque connexion "
                                "et le journal des connexions ne seront pas enregistrés tant que "
                                "ce dossier ne sera pas accessible en écriture."));
    QCOMPARE(m.icon, MsgIcon::Exclamation);
    QVERIFY(intro.isVisible());
}

// A data folder that cannot be used or locked: the reason as given, never the
// message of a second copy, and nothing written.
void TestFrmIntro::refusalSaysWhyAndWritesNothing()
{
    TestHome home;
    Fixture f;
    // The reason text is shown exactly as given, CRLF included.
    const QString reason = QStringLiteral("Le fichier de verrou n'a pas pu être créé:\r\n/x");
    frmIntro intro(f.services, {});
    // refuse returns false with a critical icon, and the window is never shown.
    QVERIFY(!intro.refuse(reason));
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.lastText(), reason);
    QCOMPARE(f.messages.shown.last().icon, MsgIcon::Critical);
    QVERIFY(f.settings.writeOrder.isEmpty());
    QVERIFY(QDir(home.dataFolder()).isEmpty());
    QVERIFY(!intro.isVisible());
}

void TestFrmIntro::handsOverAfterTwoTicks()
{
    TestHome home;
    Fixture f;
    bool counterShown = false;
    // The callback only sets a flag. The window must be visible before it runs and hidden after.
    frmIntro intro(f.services, [&] { counterShown = true; });
    intro.load(false);
    QVERIFY(intro.isVisible());
    // Up to five seconds are allowed for the hand-over.
    QTRY_VERIFY_WITH_TIMEOUT(counterShown, 5000);
    QVERIFY(!intro.isVisible());
}

QTEST_MAIN(TestFrmIntro)
#include "test_frmintro.moc"
