#include "ui/trayicon.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QtTest>

using namespace chronelle;

class TestTrayIcon : public QObject
{
    Q_OBJECT
  private slots:
    void tooltip_data();
    void tooltip();
    void tooltipWhileConnected_data();
    void tooltipWhileConnected();
    void menu();
    void clickTogglesTheWindow();
    void shownOnlyWithATray();
};

void TestTrayIcon::tooltip_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("budget");
    QTest::addColumn<QString>("text");
    QTest::newRow("connected, with a budget")
        << "Démo Un" << true << "Temps disponible par jour jusqu'au 01/05/2026: 000:54:32"
        << "Chronelle\nConnecté à Démo Un\nTemps utilisé: 000:12:34\nTemps restant: "
           "009:47:26\nTemps disponible par jour jusqu'au 01/05/2026: 000:54:32";
    QTest::newRow("not connected, no budget")
        << "Démo Un" << false << ""
        << "Chronelle\nConnexion: Démo Un\nTemps utilisé: 000:12:34\nTemps restant: 009:47:26";
    QTest::newRow("no connection") << "" << false << ""
                                   << "Chronelle\nAucune connexion sélectionnée";
}

// While connected the tooltip tells what stays true: when the line was counted
// from and when the allowance is reached.
void TestTrayIcon::tooltipWhileConnected_data()
{
    QTest::addColumn<QString>("limitAt");
    QTest::addColumn<bool>("unlimited");
    QTest::addColumn<QString>("text");
    QTest::newRow("today") << "à 15:12:40" << false
                           << "Chronelle\nConnecté à Démo Un depuis 14:03:05\nTemps total "
                              "atteint à 15:12:40";
    QTest::newRow("another day")
        << "le 02/05/2026 à 01:02:03" << false
        << "Chronelle\nConnecté à Démo Un depuis 14:03:05\nTemps total atteint le 02/05/2026 à "
           "01:02:03";
    QTest::newRow("unlimited") << "" << true
                               << "Chronelle\nConnecté à Démo Un depuis 14:03:05\nTemps restant: "
                                  "[ Illimité ]";
    QTest::newRow("reached already")
        << "" << false << "Chronelle\nConnecté à Démo Un depuis 14:03:05\nTemps total atteint";
}

void TestTrayIcon::tooltipWhileConnected()
{
    QFETCH(QString, limitAt);
    QFETCH(bool, unlimited);
    QFETCH(QString, text);
    TrayStatus status;
    status.connection = QStringLiteral("Démo Un");
    status.connected = true;
    status.used = QStringLiteral("000:12:34");
    status.remaining = unlimited ? QStringLiteral("[ Illimité ]") : QStringLiteral("000:00:00");
    status.budget = QStringLiteral("Temps disponible par jour jusqu'au 01/05/2026: 000:54:32");
    status.since = QStringLiteral("14:03:05");
    status.limitAt = limitAt;
    status.unlimited = unlimited;
    QCOMPARE(trayTooltip(status), text);
}

void TestTrayIcon::tooltip()
{
    QFETCH(QString, connection);
    QFETCH(bool, connected);
    QFETCH(QString, budget);
    QFETCH(QString, text);
    TrayStatus status;
    status.connection = connection;
    status.connected = connected;
    status.used = QStringLiteral("000:12:34");
    status.remaining = QStringLiteral("009:47:26");
    status.budget = budget;
    QCOMPARE(trayTooltip(status), text);
    TrayIcon tray;
    tray.setStatus(status);
    QCOMPARE(tray.tooltip(), text);
    QCOMPARE(tray.icon->toolTip(), text);
}

void TestTrayIcon::menu()
{
    TrayIcon tray;
    QCOMPARE(tray.icon->contextMenu(), tray.menu);
    QStringList captions;
    for (QAction* action : tray.menu->actions()) {
        if (!action->isSeparator())
            captions << action->text();
    }
    QCOMPARE(captions, (QStringList{"&Masquer le compteur", "&Connexion", "&Options...",
                                    "&Journal des connexions...", "&Statistiques...", "&Quitter"}));
    tray.setCounterShown(false);
    QCOMPARE(tray.actCompteur->text(), QStringLiteral("&Afficher le compteur"));
    QSignalSpy toggle(&tray, &TrayIcon::toggleWindowRequested);
    tray.actCompteur->trigger();
    QCOMPARE(toggle.size(), 1);
    tray.setCounterShown(true);
    QCOMPARE(tray.actCompteur->text(), QStringLiteral("&Masquer le compteur"));

    QSignalSpy connect(&tray, &TrayIcon::connectRequested);
    QSignalSpy disconnect(&tray, &TrayIcon::disconnectRequested);
    QSignalSpy options(&tray, &TrayIcon::optionsRequested);
    QSignalSpy journal(&tray, &TrayIcon::journalRequested);
    QSignalSpy statistics(&tray, &TrayIcon::statisticsRequested);
    QSignalSpy quit(&tray, &TrayIcon::quitRequested);

    TrayStatus status;
    QVERIFY(!tray.actConnexion->isEnabled() || status.connection.isEmpty());
    status.connection = QStringLiteral("Démo Un");
    tray.setStatus(status);
    QVERIFY(tray.actConnexion->isEnabled());
    tray.actConnexion->trigger();
    QCOMPARE(connect.size(), 1);
    QCOMPARE(disconnect.size(), 0);

    status.connected = true;
    tray.setStatus(status);
    QCOMPARE(tray.actConnexion->text(), QStringLiteral("&Déconnexion"));
    tray.actConnexion->trigger();
    QCOMPARE(connect.size(), 1);
    QCOMPARE(disconnect.size(), 1);

    tray.actOptions->trigger();
    tray.actJournal->trigger();
    tray.actStatistiques->trigger();
    tray.actQuitter->trigger();
    QCOMPARE(options.size(), 1);
    QCOMPARE(journal.size(), 1);
    QCOMPARE(statistics.size(), 1);
    QCOMPARE(quit.size(), 1);

    // Without a selected connection there is nothing to dial.
    tray.setStatus({});
    QVERIFY(!tray.actConnexion->isEnabled());
    QCOMPARE(tray.actConnexion->text(), QStringLiteral("&Connexion"));
}

void TestTrayIcon::clickTogglesTheWindow()
{
    TrayIcon tray;
    QSignalSpy toggle(&tray, &TrayIcon::toggleWindowRequested);
    emit tray.icon->activated(QSystemTrayIcon::Trigger);
    QCOMPARE(toggle.size(), 1);
    emit tray.icon->activated(QSystemTrayIcon::Context); // the menu, not the window
    QCOMPARE(toggle.size(), 1);
}

void TestTrayIcon::shownOnlyWithATray()
{
    TrayIcon tray;
    QVERIFY(!tray.icon->icon().isNull());
    tray.setShown(true);
    QCOMPARE(tray.isShown(), TrayIcon::available());
    tray.setShown(false);
    QVERIFY(!tray.isShown());
}

QTEST_MAIN(TestTrayIcon)
#include "test_trayicon.moc"
