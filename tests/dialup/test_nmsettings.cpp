// The NetworkManager backend's choices that need no NetworkManager: the list of
// profile types, the connection editor, and a bus where nothing answers.

#include "dialup/dialupfactory.h"
#include "dialup/networkmanagerdialup.h"
#include "support/dialupwait.h"
#include "support/fakes.h"

#include <QDBusConnection>
#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

class TestNmSettings : public QObject
{
    Q_OBJECT
  private slots:
    void types_data();
    void types();
    void typesFromEnvironmentOrSetting();
    void editor_data();
    void editor();
    void nothingAnswers();
};

void TestNmSettings::types_data()
{
    // Each row gives the extra types string and the full list expected: defaults first, then
    // additions trimmed, lower-cased and deduplicated ("GSM" already present, "vpn" once), empty
    // parts dropped, and short names mapped, with wifi and wireless both becoming one
    // 802-11-wireless.
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QStringList>("expected");
    const QStringList dialup = {"gsm", "cdma", "pppoe", "bluetooth"};
    QTest::newRow("default") << "" << dialup;
    QTest::newRow("one more") << "802-3-ethernet" << dialup + QStringList{"802-3-ethernet"};
    QTest::newRow("spaces, case, duplicates, empty parts")
        << " GSM , vpn,,vpn , " << dialup + QStringList{"vpn"};
    QTest::newRow("short names") << "ethernet,wifi,wireless"
                                 << dialup + QStringList{"802-3-ethernet", "802-11-wireless"};
}

void TestNmSettings::types()
{
    QFETCH(QString, extra);
    QFETCH(QStringList, expected);
    QCOMPARE(networkManagerTypes(extra), expected);
}

void TestNmSettings::typesFromEnvironmentOrSetting()
{
    FakeSettings settings;
    settings.other[QStringLiteral("networkmanager/types")] = QStringLiteral("vpn");
    // Clearing the variable first keeps the caller's environment out of the first check, where the
    // setting's "vpn" is appended.
    qunsetenv("CHRONELLE_NM_TYPES");
    QCOMPARE(networkManagerTypesFor(settings).last(), QStringLiteral("vpn"));
    // The environment variable takes precedence over the setting: with it set, "vpn" no longer
    // appears at all.
    qputenv("CHRONELLE_NM_TYPES", "802-3-ethernet");
    QCOMPARE(networkManagerTypesFor(settings).last(), QStringLiteral("802-3-ethernet"));
    QVERIFY(!networkManagerTypesFor(settings).contains(QStringLiteral("vpn")));
    qunsetenv("CHRONELLE_NM_TYPES");
    settings.other.clear();
    QCOMPARE(networkManagerTypesFor(settings), defaultNetworkManagerTypes());
}

void TestNmSettings::editor_data()
{
    QTest::addColumn<QStringList>("installed");
    // Rows pair the programs found installed with the command line expected to start:
    // NetworkManager's editor is chosen over GNOME settings, kcmshell6 over systemsettings, and
    // nothing when no known editor exists.
    QTest::addColumn<QStringList>("started"); // program path, then its arguments
    QTest::newRow("NetworkManager's editor first")
        << QStringList{"nm-connection-editor", "gnome-control-center"}
        << QStringList{"/usr/bin/nm-connection-editor"};
    QTest::newRow("GNOME settings") << QStringList{"gnome-control-center"}
                                    << QStringList{"/usr/bin/gnome-control-center", "network"};
    QTest::newRow("Plasma 6") << QStringList{"kcmshell6", "systemsettings"}
                              << QStringList{"/usr/bin/kcmshell6", "kcm_networkmanagement"};
    QTest::newRow("Plasma system settings")
        << QStringList{"systemsettings"}
        << QStringList{"/usr/bin/systemsettings", "kcm_networkmanagement"};
    QTest::newRow("none") << QStringList{"xterm"} << QStringList();
}

void TestNmSettings::editor()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, started);
    FakeShell shell;
    // FakeShell resolves each installed program to a path under /usr/bin and records every command
    // line it is asked to start.
    for (const QString& program : installed)
        shell.installed[program] = QStringLiteral("/usr/bin/") + program;
    NetworkManagerDialup dialup(defaultNetworkManagerTypes());
    QCOMPARE(dialup.hasEditor(shell), !started.isEmpty());
    QCOMPARE(dialup.openEditor(shell), !started.isEmpty());
    if (started.isEmpty())
        QVERIFY(shell.started.isEmpty());
    else
        QCOMPARE(shell.started, QList<QStringList>{started});
    // With launching made to fail, openEditor must report false even when an editor is found.
    shell.startResult = false;
    QVERIFY(!dialup.openEditor(shell));
}

void TestNmSettings::nothingAnswers()
{
    // An address pointing at a socket that does not exist yields a disconnected connection,
    // standing for a bus where nothing answers.
    const QDBusConnection none = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/chronelle-bus"), QStringLiteral("none"));
    QVERIFY(!none.isConnected());
    int answered = 0;
    // The callback stores 1 for "no" and 2 for "yes", so 0 shows that it has not run yet.
    NetworkManagerDialup::askAnswers(none, this, [&](bool yes) { answered = yes ? 2 : 1; });
    QCOMPARE(answered, 0); // never before the event loop
    QTRY_COMPARE(answered, 1);
    // On the dead bus the service finds no profiles; dialing fails, while hanging up still
    // succeeds because no line is up.
    NetworkManagerDialup dialup(defaultNetworkManagerTypes(), none);
    QVERIFY(dialup.entries().isEmpty());
    QVERIFY(!dialup.isConfigured());
    QVERIFY(!dialup.isConnected());
    QString user;
    QVERIFY(!dialup.entryDialParams(QStringLiteral("Mobile"), &user, nullptr));
    QVERIFY(!dialAndWait(dialup, QStringLiteral("Mobile")));
    QVERIFY(hangUpAndWait(dialup));
}

QTEST_GUILESS_MAIN(TestNmSettings)
#include "test_nmsettings.moc"
