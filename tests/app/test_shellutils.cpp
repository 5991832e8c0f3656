/*
 * Tests for the shell helpers. They cover where a saved window is placed on the available screens,
 * how the program and share folders come from CHRONELLE_HOME and CHRONELLE_SHARE, and how help
 * files, web addresses and Internet properties are opened. Autostart desktop entries and their
 * Exec quoting are covered too. The services under test take a Services bundle of pointers, filled
 * here with fakes that record what was opened and every message shown, so the tests inspect those
 * lists instead of a real desktop. Environment variables set by a test are unset or restored
 * before it ends, since later tests read them.
 */
#include "core/autostart.h"
#include "support/fakes.h"
#include "support/testhome.h"
#include "ui/shellutils.h"

#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

class TestShellUtils : public QObject
{
    Q_OBJECT
  private slots:
    void placeOnScreen_data();
    void placeOnScreen();
    void programFolder();
    void helpFile();
    void webAddress_data();
    void webAddress();
    void internetProperties();
    void autostartEntry();
    void autostartExec_data();
    void autostartExec();
    void execQuoting_data();
    void execQuoting();
};

// The frame is the saved window rectangle, the areas are the usable screen rectangles, and the
// result is the top-left corner to use. Moving it back inside keeps the size: 861,486 on 640x480
// becomes 640 - 200 = 440 and 480 - 110 = 370.
void TestShellUtils::placeOnScreen_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QList<QRect>>("areas");
    QTest::addColumn<QPoint>("place");
    const QList<QRect> small{QRect(0, 0, 640, 480)};
    const QList<QRect> panel{QRect(0, 24, 800, 576)};
    const QList<QRect> two{QRect(0, 0, 1024, 768), QRect(1024, 0, 1280, 1024)};
    QTest::newRow("wholly on the screen") << QRect(100, 50, 200, 110) << small << QPoint(100, 50);
    QTest::newRow("touching the corner") << QRect(440, 370, 200, 110) << small << QPoint(440, 370);
    QTest::newRow("saved at 1920x1080, shown at 640x480")
        << QRect(861, 486, 200, 110) << small << QPoint(440, 370);
    QTest::newRow("one pixel over the right edge")
        << QRect(441, 10, 200, 110) << small << QPoint(440, 10);
    QTest::newRow("above and left of the screen")
        << QRect(-300, -20, 200, 110) << small << QPoint(0, 0);
    // The usable area starts below a 24-pixel panel, so y is pushed down to 24.
    QTest::newRow("under the top panel") << QRect(300, 0, 200, 110) << panel << QPoint(300, 24);
    // A window larger than the screen is put at the area's top-left corner.
    QTest::newRow("larger than the screen") << QRect(50, 30, 700, 560) << small << QPoint(0, 0);
    QTest::newRow("on the second screen") << QRect(2000, 500, 200, 110) << two << QPoint(2000, 500);
    // The right edge of the second screen is at 1024 + 1280 = 2304, so x becomes 2304 - 200 =
    // 2104.
    QTest::newRow("off the second screen's right edge")
        << QRect(2250, 500, 200, 110) << two << QPoint(2104, 500);
    // From x 1000 to 1200 the frame covers 24 pixels of the first screen and 176 of the second, so
    // it moves onto the second at x 1024.
    QTest::newRow("across both: the one it covers most")
        << QRect(1000, 100, 200, 110) << two << QPoint(1024, 100);
    // Below both screens the closer one is the second, whose bottom is 1024, giving y 1024 - 110 =
    // 914.
    QTest::newRow("below both: the closest")
        << QRect(1900, 1300, 200, 110) << two << QPoint(1900, 914);
    // With no screen known, the saved position is kept.
    QTest::newRow("no screen known") << QRect(5, 6, 200, 110) << QList<QRect>{} << QPoint(5, 6);
}

void TestShellUtils::placeOnScreen()
{
    QFETCH(QRect, frame);
    QFETCH(QList<QRect>, areas);
    QFETCH(QPoint, place);
    QCOMPARE(chronelle::placeOnScreen(frame, areas), place);
}

// The test home makes the data folder the program folder. A set CHRONELLE_HOME is used with
// repeated trailing slashes reduced to one. ProgramFolder only computes the path, and
// makeProgramFolder creates it. Without the variable, chronelle/ under the test home's xdgdata
// folder is used.
void TestShellUtils::programFolder()
{
    TestHome home;
    QCOMPARE(ProgramFolder(), home.dataFolder());
    qputenv("CHRONELLE_HOME", QFile::encodeName(home.path() + QStringLiteral("/neuf//")));
    QCOMPARE(ProgramFolder(), home.path() + QStringLiteral("/neuf/"));
    QVERIFY(!QFileInfo(home.path() + QStringLiteral("/neuf")).exists()); // only a path
    QVERIFY(makeProgramFolder(ProgramFolder()));
    QVERIFY(QFileInfo(home.path() + QStringLiteral("/neuf")).isDir());
    qunsetenv("CHRONELLE_HOME");
    QCOMPARE(ProgramFolder(), home.path() + QStringLiteral("/xdgdata/chronelle/"));
}

// Help files are looked up in the folder CHRONELLE_SHARE names.
void TestShellUtils::helpFile()
{
    TestHome home;
    const QString share = home.path() + QStringLiteral("/share/");
    QDir().mkpath(share);
    qputenv("CHRONELLE_SHARE", QFile::encodeName(share));
    writeFile(share + QStringLiteral("aide.htm"), "<html></html>");
    FakeMessageBox messages;
    FakeShell shell;
    Services services;
    services.messages = &messages;
    services.shell = &shell;

    OpenHelpFile(services, QStringLiteral("aide.htm"));
    QCOMPARE(shell.opened, QStringList{share + QStringLiteral("aide.htm")});
    QVERIFY(messages.shown.isEmpty());

    // When no application handles the type, an information message names the file extension in
    // upper case.
    shell.openResult = ShellResult::NoAssociation;
    OpenHelpFile(services, QStringLiteral("aide.htm"));
    QCOMPARE(messages.lastText(),
             QStringLiteral("Aucune application associée avec ce type de fichier [HTM]."));
    QCOMPARE(messages.shown.last().icon, MsgIcon::Information);

    // A missing file is not handed to the shell, so the count of opened files stays at 2, and a
    // critical message titled Chronelle gives the folder it was looked for in.
    OpenHelpFile(services, QStringLiteral("absente.htm"));
    QCOMPARE(shell.opened.size(), 2);
    QCOMPARE(messages.lastText(),
             QStringLiteral("Fichier d'aide <absente.htm> introuvable.\r\n"
                            "Assurez-vous que celui-ci doit se trouver dans le "
                            "dossier:\r\n") +
                 share);
    QCOMPARE(messages.shown.last().icon, MsgIcon::Critical);
    QCOMPARE(messages.shown.last().title, QStringLiteral("Chronelle"));
    qunsetenv("CHRONELLE_SHARE");
}

void TestShellUtils::webAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("message");
    QTest::newRow("spaces trimmed") << "  https://www.example.org/  "
                                    << "https://www.example.org/"
                                    << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "L'adresse Internet [] ne semble pas correcte.";
    QTest::newRow("no url") << " pas une adresse "
                            << ""
                            << "L'adresse Internet [pas une adresse] ne semble pas correcte.";
}

// The address variable is trimmed in place. Only a valid address is opened; an empty one or one
// that is not an address shows a message quoting the trimmed text.
void TestShellUtils::webAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, opened);
    QFETCH(QString, message);
    FakeMessageBox messages;
    FakeShell shell;
    Services services;
    services.messages = &messages;
    services.shell = &shell;
    QString variable = address;
    OpenWebAddress(services, variable, nullptr);
    QCOMPARE(variable, address.trimmed());
    QCOMPARE(shell.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    QCOMPARE(messages.lastText(), message);
}

// Properties are shown without a message while the fake dial-up editor is available; once it is
// not, an error message is shown.
void TestShellUtils::internetProperties()
{
    FakeMessageBox messages;
    FakeShell shell;
    FakeDialup dialup;
    Services services;
    services.messages = &messages;
    services.shell = &shell;
    services.dialup = &dialup;
    ShowInternetProperties(services);
    QVERIFY(messages.shown.isEmpty());
    dialup.editor = false;
    ShowInternetProperties(services);
    QCOMPARE(messages.lastText(),
             QStringLiteral("Impossible d'afficher la fenêtre des propriétés à Internet."));
}

// Both the current entry and the entry of the former name sit in autostart/ under the test home's
// config folder. While the data folder is temporary, enabling autostart succeeds without writing
// an entry.
void TestShellUtils::autostartEntry()
{
    TestHome home;
    qunsetenv("CHRONELLE_SHARE");
    qunsetenv("CHRONELLE_DIALUP");
    const QString folder = home.configFolder() + QStringLiteral("/autostart/");
    const QString path = folder + QStringLiteral("fr.trevalde.Chronelle.desktop");
    const QString legacy = folder + QStringLiteral("chronelle.desktop");
    QCOMPARE(autostartEntryPath(), path);
    QCOMPARE(legacyAutostartEntryPath(), legacy);
    // A run on a temporary data folder (this one) registers nothing.
    QVERIFY(setAutostart(true));
    QVERIFY(!QFileInfo::exists(path));

    // The entry of the former name is replaced by one that starts the program
    // with the settings of the run that writes it.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFile(legacy, "[Desktop Entry]\nExec=/ancien/chronelle\n"));
    // The entry's Exec line must start the program with this CHRONELLE_HOME through env, and the
    // legacy entry must be removed.
    qputenv("CHRONELLE_HOME", "/srv/chronelle/données");
    QVERIFY(replaceLegacyAutostart());
    const QByteArray entry = readFile(path);
    QVERIFY(entry.startsWith("[Desktop Entry]\n"));
    QVERIFY2(entry.contains("\nExec=env CHRONELLE_HOME=/srv/chronelle/données " +
                            desktopExecQuote(programExecutablePath()).toUtf8() + "\n"),
             entry.constData());
    QVERIFY(entry.contains("\nIcon=fr.trevalde.Chronelle\n"));
    QVERIFY(entry.contains("\nType=Application\n"));
    QVERIFY(!QFileInfo::exists(legacy));
    QVERIFY(setAutostart(false));
    QVERIFY(!QFileInfo::exists(path));
    // Disabling removes the entry, and disabling again when none exists still succeeds.
    QVERIFY(setAutostart(false)); // twice is no error
    // CHRONELLE_HOME goes back to the test home's data folder for the tests that follow.
    qputenv("CHRONELLE_HOME", QFile::encodeName(home.dataFolder()));
}

// A "-" in the exec column stands for no entry. The run's variables are passed through env, and an
// assignment containing a space is quoted whole. A variable pointing into /tmp or /var/tmp,
// trailing slash or not, gives no entry, while /tmpdata only shares the first letters and is kept.
void TestShellUtils::autostartExec_data()
{
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QString>("exec"); // "-" for no entry
    QTest::newRow("none") << QStringList() << "/opt/c/chronelle";
    QTest::newRow("settings of the run")
        << QStringList{QStringLiteral("CHRONELLE_DIALUP=demo"),
                       QStringLiteral("CHRONELLE_HOME=/home/a b")}
        << "env CHRONELLE_DIALUP=demo \"CHRONELLE_HOME=/home/a b\" /opt/c/chronelle";
    QTest::newRow("temporary data folder")
        << QStringList{QStringLiteral("CHRONELLE_HOME=/tmp/essai")} << "-";
    QTest::newRow("the temporary folder itself")
        << QStringList{QStringLiteral("CHRONELLE_SHARE=/var/tmp/")} << "-";
    QTest::newRow("a name that only begins alike")
        << QStringList{QStringLiteral("CHRONELLE_HOME=/tmpdata/x")}
        << "env CHRONELLE_HOME=/tmpdata/x /opt/c/chronelle";
}

void TestShellUtils::autostartExec()
{
    QFETCH(QStringList, variables);
    QFETCH(QString, exec);
    const auto got = chronelle::autostartExec(QStringLiteral("/opt/c/chronelle"), variables,
                                              {QStringLiteral("/tmp"), QStringLiteral("/var/tmp")});
    QCOMPARE(got.value_or(QStringLiteral("-")), exec);
}

// Desktop entry Exec quoting: a path with a space is put in double quotes, and inside them a
// dollar sign or a quote gets a backslash, itself doubled, so the literal holds two backslashes
// each. A percent sign, which starts a field code, is doubled.
void TestShellUtils::execQuoting_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/usr/bin/chronelle"
                           << "/usr/bin/chronelle";
    QTest::newRow("space") << "/a b/chronelle"
                           << "\"/a b/chronelle\"";
    QTest::newRow("dollar and quote") << "/a$b\"c/x"
                                      << "\"/a\\\\$b\\\\\"c/x\"";
    QTest::newRow("percent") << "/100%/x"
                             << "/100%%/x";
}

void TestShellUtils::execQuoting()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    QCOMPARE(desktopExecQuote(program), exec);
}

// Unlike the other test programs, this one runs with a full application object.
QTEST_MAIN(TestShellUtils)
#include "test_shellutils.moc"
