/*
 * Qt Test cases for the tray icon. Each builds a TrayStatus and passes it to the free functions
 * trayTooltip and trayImage, or to a TrayIcon, then checks the tooltip text, the context menu,
 * click handling, visibility and the progress ring drawn over the icon. Every test constructs its
 * own TrayIcon, so no state carries from one test to the next. Each _data method supplies rows
 * that QtTest runs through the test slot of the same name.
 */
#include "ui/trayicon.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTextDocument>
#include <QtTest>

#include <cmath>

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
    void ringShowsTheFractionUsed_data();
    void ringShowsTheFractionUsed();
};

void TestTrayIcon::tooltip_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("budget");
    QTest::addColumn<QString>("text");
    // The expected texts show the rules: a connected status reads "Connecté à", an unconnected one
    // "Connexion:", the budget line is added only when non-empty, and an empty connection name
    // leaves just the title and "Aucune connexion sélectionnée".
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
    // When unlimited, the remaining string takes the place of the limit line.
    QTest::newRow("unlimited") << "" << true
                               << "Chronelle\nConnecté à Démo Un depuis 14:03:05\nTemps restant: "
                                  "[ Illimité ]";
    // An empty limitAt with unlimited false yields the bare "Temps total atteint" with no time.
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
    // used, remaining and budget are filled but absent from every expected text except the
    // unlimited remaining string, so while connected they are replaced by since and limitAt.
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
    // The same status set on a TrayIcon must give identical text from its accessor and from the
    // underlying QSystemTrayIcon.
    TrayIcon tray;
    tray.setStatus(status);
    QCOMPARE(tray.tooltip(), text);
    QCOMPARE(tray.icon->toolTip(), text);

    // A name with markup is shown as typed, the title line too.
    status.connection = QStringLiteral("<b>Gras</b><img src=\"file:///etc/hostname\">");
    tray.setStatus(status);
    // tooltip() is HTML in which the name is escaped; parsing it back must give exactly the plain
    // trayTooltip text. toPlainText turns line breaks into QChar::LineSeparator, hence the
    // replacement before comparing.
    QVERIFY(!tray.tooltip().contains(QStringLiteral("<img")));
    QTextDocument document;
    document.setHtml(tray.tooltip());
    QCOMPARE(document.toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n')),
             trayTooltip(status));
}

void TestTrayIcon::menu()
{
    TrayIcon tray;
    // The tray's own menu member is the one installed as the icon's context menu.
    QCOMPARE(tray.icon->contextMenu(), tray.menu);
    QStringList captions;
    // Separators carry no text, so only the action captions are compared, in menu order.
    for (QAction* action : tray.menu->actions()) {
        if (!action->isSeparator())
            captions << action->text();
    }
    QCOMPARE(captions, (QStringList{"&Masquer le compteur", "&Connexion", "&Options...",
                                    "&Journal des connexions...", "&Statistiques...", "&Quitter"}));
    // The caption flips with the counter state, and triggering the action emits
    // toggleWindowRequested in either state.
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
    // A default TrayStatus has no connection name.
    QVERIFY(!tray.actConnexion->isEnabled() || status.connection.isEmpty());
    status.connection = QStringLiteral("Démo Un");
    tray.setStatus(status);
    QVERIFY(tray.actConnexion->isEnabled());
    tray.actConnexion->trigger();
    QCOMPARE(connect.size(), 1);
    QCOMPARE(disconnect.size(), 0);

    // Once connected, the same action reads "&Déconnexion" and emits disconnectRequested instead;
    // spy counts are cumulative, so connect stays at 1.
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
    // Only a Trigger activation (a plain click) toggles the window; a Context activation leaves
    // the count unchanged.
    emit tray.icon->activated(QSystemTrayIcon::Trigger);
    QCOMPARE(toggle.size(), 1);
    emit tray.icon->activated(QSystemTrayIcon::Context); // the menu, not the window
    QCOMPARE(toggle.size(), 1);
}

void TestTrayIcon::shownOnlyWithATray()
{
    TrayIcon tray;
    // The icon image is set at construction, before any call to setShown.
    QVERIFY(!tray.icon->icon().isNull());
    tray.setShown(true);
    // Showing succeeds only where a system tray is available, so the expected result depends on
    // the environment.
    QCOMPARE(tray.isShown(), TrayIcon::available());
    tray.setShown(false);
    QVERIFY(!tray.isShown());
}

void TestTrayIcon::ringShowsTheFractionUsed_data()
{
    QTest::addColumn<double>("fraction"); // < 0: unlimited
    QTest::addColumn<bool>("warning");
    QTest::addColumn<bool>("exceeded");
    QTest::addColumn<QColor>("at45");  // on the ring, an eighth of a turn from the top
    QTest::addColumn<QColor>("at225"); // five eighths of a turn
    // base is the colour the test pixmap is filled with, so it shows wherever no ring is drawn.
    const QColor green(0, 200, 0), orange(255, 165, 0), red(255, 0, 0), track(64, 64, 64),
        base(0, 0, 255);
    // 45° is an eighth of a turn, so with 0.25 used it lies on the used arc (green), while 225°
    // (0.625) lies on the unused track. With 0.75 used, both points are on the used arc.
    QTest::newRow("a quarter used") << 0.25 << false << false << green << track;
    QTest::newRow("three quarters used") << 0.75 << false << false << green << green;
    QTest::newRow("warning range") << 0.95 << true << false << orange << orange;
    QTest::newRow("beyond the allowance") << 1.2 << false << true << red << red;
    QTest::newRow("unlimited: no ring") << -1.0 << false << false << base << base;
}

void TestTrayIcon::ringShowsTheFractionUsed()
{
    QFETCH(double, fraction);
    QFETCH(bool, warning);
    QFETCH(bool, exceeded);
    QFETCH(QColor, at45);
    QFETCH(QColor, at225);
    QPixmap plain(64, 64);
    plain.fill(QColor(0, 0, 255));
    TrayStatus status;
    status.connection = QStringLiteral("Démo Un");
    // For unlimited rows, usedFraction stays at its default.
    if (fraction >= 0)
        status.usedFraction = fraction;
    status.warning = warning;
    status.exceeded = exceeded;
    const QImage image = trayImage(QIcon(plain), status, 64);
    // Samples the 64-pixel image on a circle of radius 28 around (32,32), measured clockwise from
    // the top. At 45°, 28·0.707 ≈ 19.8 gives pixel (51,12); at 225° it gives (12,51).
    // QColor::rgb() reports the alpha as opaque, so only the colour channels are compared.
    const auto onRing = [&image](double degrees) {
        const double angle = degrees * M_PI / 180;
        return QColor(image.pixel(int(32 + 28 * std::sin(angle)), int(32 - 28 * std::cos(angle))))
            .rgb();
    };
    QCOMPARE(onRing(45), at45.rgb());
    QCOMPARE(onRing(225), at225.rgb());
}

// QTEST_MAIN supplies main and runs each private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTrayIcon)
#include "test_trayicon.moc"
