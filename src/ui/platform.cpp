/*
 * Implements the program's service interfaces on Qt. Message boxes go through QMessageBox, and
 * opening, printing and starting programs go through Qt's desktop, print and process classes. The
 * screen size is reported in twips from the primary screen. The installation of Qt's French texts
 * is also here. The service classes keep no state between calls.
 */
#include "ui/platform.h"

#include "ui/appearance.h"
#include "ui/shellutils.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTranslator>
#include <QUrl>

#include <algorithm>

namespace chronelle
{

MsgAnswer QtMessageBoxService::show(QObject* owner, const QString& title, const QString& text,
                                    MsgIcon icon, MsgButtons buttons)
{
    QWidget* parent = qobject_cast<QWidget*>(owner);
    QMessageBox box(parent);
    box.setWindowTitle(title);
    QString shown = text;
    // Windows line ends become plain newlines, so the split on '\n' below measures each line once
    // and no stray carriage return shows.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setTextFormat(Qt::PlainText); // names such as "<b>x</b>" show as typed
    box.setText(shown);
    switch (icon) {
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    // Any choice other than YesNo shows a single Ok button.
    if (buttons == MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The box is as wide as its longest line, up to the screen's width: a line
    // is wrapped only when the screen is too narrow for it.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        // qt_msgbox_label is the object name of QMessageBox's text label; when no such label is
        // found, the box keeps Qt's own width.
        const QFontMetrics metrics(label->font());
        int longest = 0;
        for (const QString& line : shown.split(QLatin1Char('\n')))
            longest = std::max(longest, metrics.horizontalAdvance(line));
        const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        // Leaves px(2400) of the available width to the rest of the box, and without a screen the
        // longest line is used as is. For example, longest 900 and room 1500 give a minimum width
        // of 901; longest 1800 and room 1500 give 1500, and the longer lines wrap.
        const int room = screen ? screen->availableGeometry().width() - px(2400) : longest;
        label->setMinimumWidth(std::min(longest + 1, room));
    }
    const int answer = box.exec();
    // With Ok alone, any way of closing the box counts as Ok; with YesNo, anything but Yes, such
    // as Escape, counts as No.
    if (buttons == MsgButtons::Ok)
        return MsgAnswer::Ok;
    return answer == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
}

ShellResult DesktopShell::open(const QString& target)
{
    QUrl url;
    // An absolute path is a local file whose existence is checked first. Anything else is parsed
    // strictly as a URL, so a malformed one is invalid, openUrl fails and NoAssociation is
    // returned.
    if (target.startsWith(QLatin1Char('/'))) {
        if (!QFileInfo::exists(target))
            return ShellResult::FileNotFound;
        url = QUrl::fromLocalFile(target);
    } else {
        url = QUrl(target, QUrl::StrictMode);
    }
    return QDesktopServices::openUrl(url) ? ShellResult::Ok : ShellResult::NoAssociation;
}

ShellResult DesktopShell::print(const QString& path, QObject* owner)
{
    QWidget* parent = qobject_cast<QWidget*>(owner);
    QFile file(path);
    if (!file.exists())
        return ShellResult::FileNotFound;
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool html = suffix == QLatin1String("htm") || suffix == QLatin1String("html");
    const bool text = suffix == QLatin1String("txt");
    // Only htm, html and txt files can be printed, judged by the suffix regardless of case; other
    // files get NoAssociation without being opened.
    if (!html && !text)
        return ShellResult::NoAssociation;
    if (!file.open(QIODevice::ReadOnly))
        return ShellResult::FileNotFound;
    const QByteArray bytes = file.readAll();
    QTextDocument document;
    if (html) {
        // Our HTML documents declare ISO-8859-1.
        document.setHtml(QString::fromLatin1(bytes));
    } else {
        // Text files are read as UTF-8.
        document.setPlainText(QString::fromUtf8(bytes));
    }
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    // Ok is returned whether the print dialog was accepted or cancelled.
    if (dialog.exec() == QDialog::Accepted)
        document.print(&printer);
    return ShellResult::Ok;
}

bool DesktopShell::startProgram(const QString& program, const QStringList& arguments)
{
    // Returns whether the program could be started; the child runs on its own and is not waited
    // for.
    return QProcess::startDetached(program, arguments);
}

QString DesktopShell::findProgram(const QString& name) const
{
    return QStandardPaths::findExecutable(name);
}

QSize QtScreen::sizeTwips() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(800 * 15, 600 * 15);
    // Counts 15 twips per pixel; without a screen, 800 by 600 pixels are assumed, which is 12000
    // by 9000 twips.
    return screen->geometry().size() * 15;
}

QList<QRect> QtScreen::availableAreas() const
{
    return desktopAreas();
}

void installFrenchTranslations()
{
    // Parented to the application, so a loaded translator lives as long as the application does;
    // one that fails to load is deleted at once.
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

void installTranslations(Language language)
{
    if (language == Language::French)
        installFrenchTranslations();
    else
        installProgramTranslation(language);
}

} // namespace chronelle
