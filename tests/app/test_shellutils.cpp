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
    void programFolder();
    void helpFile();
    void webAddress_data();
    void webAddress();
    void internetProperties();
    void autostartEntry();
    void execQuoting_data();
    void execQuoting();
};

void TestShellUtils::programFolder()
{
    TestHome home;
    QCOMPARE(ProgramFolder(), home.dataFolder());
    qputenv("CHRONELLE_HOME", QFile::encodeName(home.path() + QStringLiteral("/neuf//")));
    QCOMPARE(ProgramFolder(), home.path() + QStringLiteral("/neuf/"));
    QVERIFY(QFileInfo(home.path() + QStringLiteral("/neuf")).isDir());
    qunsetenv("CHRONELLE_HOME");
    QCOMPARE(ProgramFolder(), home.path() + QStringLiteral("/xdgdata/chronelle/"));
}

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

    shell.openResult = ShellResult::NoAssociation;
    OpenHelpFile(services, QStringLiteral("aide.htm"));
    QCOMPARE(messages.lastText(),
             QStringLiteral("Aucune application associée avec ce type de fichier [HTM]."));
    QCOMPARE(messages.shown.last().icon, MsgIcon::Information);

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

void TestShellUtils::autostartEntry()
{
    TestHome home;
    const QString path = home.configFolder() + QStringLiteral("/autostart/chronelle.desktop");
    QCOMPARE(autostartEntryPath(), path);
    QVERIFY(setAutostart(true));
    const QByteArray entry = readFile(path);
    QVERIFY(entry.startsWith("[Desktop Entry]\n"));
    QVERIFY(entry.contains("\nExec=" + desktopExecQuote(programExecutablePath()).toUtf8() + "\n"));
    QVERIFY(entry.contains("\nType=Application\n"));
    QVERIFY(setAutostart(false));
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(setAutostart(false)); // twice is no error
}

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

QTEST_MAIN(TestShellUtils)
#include "test_shellutils.moc"
