/*
 * Runs QtMessageBoxService against real QMessageBox windows. show() blocks in the box's modal
 * loop, so each test first queues a zero-delay single-shot timer. Its lambda runs inside that
 * loop, reads the active modal box and clicks a button to end it, and the captured values are
 * compared after show() returns.
 */
#include "ui/platform.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using namespace chronelle;

class TestPlatform : public QObject
{
    Q_OBJECT
  private slots:
    void frenchButtonsAndLineBreaks();
    void namesShowAsTyped();
};

void TestPlatform::frenchButtonsAndLineBreaks()
{
    // Installing the French translations makes the standard buttons read Oui and Non.
    installFrenchTranslations();
    QtMessageBoxService service;
    QStringList buttons;
    QString text;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text().remove(QLatin1Char('&'));
        // Clicking No must come back from show() as MsgAnswer::No.
        box->button(QMessageBox::No)->click();
    });
    const MsgAnswer answer =
        service.show(nullptr, QStringLiteral("Chronelle"), QStringLiteral("ligne 1\r\nligne 2"),
                     MsgIcon::Question, MsgButtons::YesNo);
    QCOMPARE(answer, MsgAnswer::No);
    // CRLF in the message is shown as a single LF.
    QCOMPARE(text, QStringLiteral("ligne 1\nligne 2"));
    // The labels are sorted because button order depends on the platform style.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("Non"), QStringLiteral("Oui")}));
}

// A name that looks like markup is shown as typed, never interpreted.
void TestPlatform::namesShowAsTyped()
{
    QtMessageBoxService service;
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        format = box->textFormat();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    service.show(nullptr, QStringLiteral("Chronelle"), QStringLiteral("Connexion à <b>x</b>"),
                 MsgIcon::Information, MsgButtons::Ok);
    // PlainText format keeps the tags as visible text.
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(text, QStringLiteral("Connexion à <b>x</b>"));
}

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
