#include "ui/shellutils.h"

#include "core/privateprofile.h"
#include "dialup/dialupservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

namespace chronelle
{

void OpenHelpFile(const Services& services, const QString& name, QWidget* parent)
{
    const QString folder = ResourceFolder();
    const QString path = folder + name;
    if (FileExists(path)) {
        if (services.shell->open(path) == ShellResult::NoAssociation)
            services.messages->show(
                parent, kTitle,
                QStringLiteral("Aucune application associée avec ce type de fichier [HTM]."),
                MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    services.messages->show(
        parent, kTitle,
        lines({QStringLiteral("Fichier d'aide <") + name + QStringLiteral("> introuvable."),
               QStringLiteral("Assurez-vous que celui-ci doit se trouver dans le dossier:"),
               folder}),
        MsgIcon::Critical, MsgButtons::Ok);
}

bool IsValidWebAddress(const QString& address)
{
    if (address.isEmpty())
        return false;
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty();
}

void OpenWebAddress(const Services& services, QString& address, QWidget* window)
{
    address = address.trimmed();
    if (IsValidWebAddress(address)) {
        if (services.shell->open(address) == ShellResult::NoAssociation)
            services.messages->show(
                window, kTitle,
                lines(
                    {QStringLiteral("Aucune application ne permet de visiter le site Internet dont "
                                    "l'adresse est:"),
                     address}),
                MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    services.messages->show(window, kTitle,
                            QStringLiteral("L'adresse Internet [") + address +
                                QStringLiteral("] ne semble pas correcte."),
                            MsgIcon::Information, MsgButtons::Ok);
}

void ShowInternetProperties(const Services& services, QWidget* parent)
{
    if (services.dialup && services.dialup->openEditor(*services.shell))
        return;
    services.messages->show(
        parent, kTitle,
        QStringLiteral("Impossible d'afficher la fenêtre des propriétés à Internet."),
        MsgIcon::Information, MsgButtons::Ok);
}

void CenterOnScreen(QWidget* window, const ScreenService& screen)
{
    const QSize twips = screen.sizeTwips();
    const QSize outer = window->frameGeometry().size();
    const int left = (twips.width() / 15 - outer.width()) / 2;
    const int top = (twips.height() / 15 - outer.height()) / 2;
    window->move(left, top);
}

void SetWindowTopmost(QWidget* window, bool on)
{
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        window->show(); // changing window flags hides the window
}

void ShowJournal(const Services& services, QWidget* parent)
{
    const QString path = JournalPath();
    if (!FileExists(path))
        WriteFileHeader(path, services.clock->now().date());
    if (services.shell->open(path) == ShellResult::NoAssociation)
        services.messages->show(
            parent, kTitle,
            lines({QStringLiteral("Aucune application associée avec ce type de fichier [TXT]."),
                   QStringLiteral("Impossible d'ouvrir le journal des connexions.")}),
            MsgIcon::Information, MsgButtons::Ok);
}

} // namespace chronelle
