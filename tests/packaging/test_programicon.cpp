// The program's own icon is found beside the help pages and drawn at every
// size, and the windows carry it.
#include "about/frmapropos.h"
#include "counter/frmchronelle.h"
#include "feedback/frmenregistrement.h"
#include "options/frmoptions.h"
#include "session/connectionsession.h"
#include "support/fakes.h"
#include "support/testhome.h"
#include "ui/appearance.h"
#include "ui/frmintro.h"

#include <QIcon>
#include <QImage>
#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

class TestProgramIcon : public QObject
{
    Q_OBJECT
  private slots:
    void drawsAtEverySize_data();
    void drawsAtEverySize();
    void windowsCarryIt();
};

// Each size becomes its own data row named after the number, so a failure reports which size
// broke; the range runs from small toolbar icons up to 256 pixels.
void TestProgramIcon::drawsAtEverySize_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 32, 48, 64, 128, 256})
        QTest::addRow("%d", size) << size;
}

void TestProgramIcon::drawsAtEverySize()
{
    QFETCH(int, size);
    const QIcon icon = programIcon();
    QVERIFY(!icon.isNull());
    // QIcon::pixmap(int) asks for a square of that side and may return a smaller pixmap. The check
    // below uses proportional coordinates, so it looks at the same spot on the drawing whatever
    // size comes back.
    const QImage image = icon.pixmap(size).toImage();
    QVERIFY(!image.isNull());
    // The hub of the hands sits in the middle: opaque, never an empty picture.
    QCOMPARE(image.pixelColor(image.width() / 2, image.height() * 146 / 256).alpha(), 255);
}

void TestProgramIcon::windowsCarryIt()
{
    TestHome home;
    FakeMessageBox messages;
    FakeShell shell;
    FakeSettings settings;
    FakeClock clock;
    FakeScreen screen;
    FakeDialup dialup;
    // Services holds only pointers to the fakes. The fakes are declared first, so they are
    // destroyed after every window that uses them.
    Services services;
    services.messages = &messages;
    services.shell = &shell;
    services.settings = &settings;
    services.clock = &clock;
    services.screen = &screen;
    services.dialup = &dialup;

    frmIntro intro(services, {});
    ConnectionSession session(services, RecordStore());
    CounterController controller(services, session);
    frmChronelle counter(services, controller);
    frmApropos about(services);
    frmEnregistrement feedback(services);
    frmOptions options(services, session.store(), QString(), OptionsValues{}, QRect());
    // Matching cache keys means each window's icon shares its contents with the QIcon that
    // programIcon() returns. An icon loaded again from the same picture would not pass.
    const qint64 expected = programIcon().cacheKey();
    // When a window fails, its objectName is printed, so the message names that window.
    for (const QWidget* window :
         std::initializer_list<const QWidget*>{&intro, &counter, &about, &feedback, &options})
        QVERIFY2(window->windowIcon().cacheKey() == expected, qPrintable(window->objectName()));
}

// QTEST_MAIN creates a full application object, because this test builds widgets and renders
// pixmaps.
QTEST_MAIN(TestProgramIcon)
#include "test_programicon.moc"
