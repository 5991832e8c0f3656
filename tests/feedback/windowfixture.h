#pragma once
// Services made of fakes and a temporary home with its own resource folder,
// for the About box and feedback form tests.

#include "support/fakes.h"
#include "support/testhome.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

namespace chronelle::test
{

struct WindowFixture : FakeServices {
    TestHome home;

    WindowFixture()
    {
        QDir().mkpath(share());
        qputenv("CHRONELLE_SHARE", QFile::encodeName(share()));
        settings.values[QStringLiteral("date de debut")] = QStringLiteral("20/04/2026");
        addResource(QStringLiteral("informations.txt"), "Informations");
    }
    ~WindowFixture() { qunsetenv("CHRONELLE_SHARE"); }

    // The resource folder of help pages and "informations.txt", ending with "/".
    QString share() const { return home.path() + QStringLiteral("/share/"); }
    void addResource(const QString& name, const QByteArray& content = "<html></html>")
    {
        writeFile(share() + name, content);
    }
};

// Runs `action`, which may open a modal window; that window is named in the
// result (or "" when none opened) and closed at once.
template <typename Action> QString modalOpenedBy(Action action)
{
    QString opened;
    QWidget* const before = QApplication::activeModalWidget();
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != before && opened.isEmpty()) {
            opened = modal->objectName();
            modal->close();
        }
    });
    watcher.start();
    action();
    return opened;
}

} // namespace chronelle::test
