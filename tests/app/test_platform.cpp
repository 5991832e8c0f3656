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
};

void TestPlatform::frenchButtonsAndLineBreaks()
{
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
        box->button(QMessageBox::No)->click();
    });
    const MsgAnswer answer =
        service.show(nullptr, QStringLiteral("Chronelle"), QStringLiteral("ligne 1\r\nligne 2"),
                     MsgIcon::Question, MsgButtons::YesNo);
    QCOMPARE(answer, MsgAnswer::No);
    QCOMPARE(text, QStringLiteral("ligne 1\nligne 2"));
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("Non"), QStringLiteral("Oui")}));
}

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
