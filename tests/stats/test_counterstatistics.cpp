// The counter window opens the statistics window: its options-menu item after
// "Journal des connexions..." and F6, on the selected connection.

#include "counter/counterfixture.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

class TestCounterStatistics : public QObject
{
    Q_OBJECT
  private slots:
    void menuItem();
    void opensOnTheSelectedConnection_data();
    void opensOnTheSelectedConnection();
};

void TestCounterStatistics::menuItem()
{
    CounterFixture f;
    QVERIFY(f.start());
    const QList<QAction*> actions = f.window->mnuOption->actions();
    // indexOf gives -1 when the item is absent, and value() returns null for an index out of range
    // instead of failing, so a misplaced item shows up as a failed comparison rather than a crash.
    const qsizetype journal = actions.indexOf(f.window->mnuDeOptions[2]);
    QCOMPARE(actions.value(journal + 1), f.window->mnuStatistiques);
    QCOMPARE(f.window->mnuStatistiques->text(), QStringLiteral("&Statistiques..."));
    // Adding the statistics item must leave mnuDeOptions[4] as the menu's default action.
    QCOMPARE(f.window->mnuOption->defaultAction(), f.window->mnuDeOptions[4]);
}

void TestCounterStatistics::opensOnTheSelectedConnection_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("F6") << true;
    QTest::newRow("menu") << false;
}

void TestCounterStatistics::opensOnTheSelectedConnection()
{
    QFETCH(bool, byKey);
    CounterFixture f;
    QVERIFY(f.start());
    QStringList opened;
    // The opener is replaced by a lambda that only records what it is given. A QCOMPARE failing
    // inside the lambda returns from the lambda alone, but QtTest still marks the test as failed.
    f.window->setStatisticsOpener([&](QWidget* parent, const QString& connection) {
        QCOMPARE(parent, f.window.get());
        opened << connection;
    });
    // Index 1 is chosen rather than the starting selection, so the expected name can only come
    // from the current choice in cboFAI.
    f.window->cboFAI->setCurrentIndex(1);
    if (byKey)
        QTest::keyClick(f.window.get(), Qt::Key_F6);
    else
        f.window->mnuStatistiques->trigger();
    // A list of exactly one name means one key press or one trigger opens the window exactly once.
    QCOMPARE(opened, QStringList{QStringLiteral("Démo Deux")});
}

QTEST_MAIN(TestCounterStatistics)
#include "test_counterstatistics.moc"
