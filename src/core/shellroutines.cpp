/*
 * Opens help pages, web addresses, the dial-up connection editor and the connection journal
 * through the shell service, and reports failures in message boxes titled kTitle. Each routine
 * first checks what it can itself, such as whether the file exists, whether the address is well
 * formed or whether the editor is available, and shows its own message when that check fails.
 * After the open, only the results it tells apart are reported: no associated application and, for
 * the journal, a missing file. Any other result shows nothing.
 */
#include "core/shellroutines.h"

#include "core/dialupservice.h"
#include "core/language.h"
#include "core/paths.h"
#include "core/privateprofile.h"

#include <QCoreApplication>
#include <QUrl>

namespace chronelle
{

void OpenHelpFile(const Services& services, const QString& name, QObject* parent)
{
    const QString folder = ResourceFolder();
    const QString path = helpPagePath(folder, name);
    // Only an existing page is handed to the shell, so a missing page is reported together with
    // the folder it was looked for in.
    if (FileExists(path)) {
        if (services.shell->open(path) == ShellResult::NoAssociation)
            services.messages->show(
                parent, kTitle,
                QCoreApplication::translate(
                    "chronelle::Shell",
                    "Aucune application associée avec ce type de fichier [HTM]."),
                MsgIcon::Information, MsgButtons::Ok);
        // Success and any other shell result end here without a message.
        return;
    }
    services.messages->show(
        parent, kTitle,
        lines(
            {QCoreApplication::translate("chronelle::Shell", "Fichier d'aide <%1> introuvable.")
                 .arg(name),
             QCoreApplication::translate(
                 "chronelle::Shell", "Assurez-vous que celui-ci doit se trouver dans le dossier:"),
             folder}),
        MsgIcon::Critical, MsgButtons::Ok);
}

bool IsValidWebAddress(const QString& address)
{
    // An empty address is refused before any parsing.
    if (address.isEmpty())
        return false;
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty();
}

void OpenWebAddress(const Services& services, QString& address, QObject* window)
{
    // Trimmed in place, so the caller keeps the form that was tried, and the messages quote it as
    // well.
    address = address.trimmed();
    if (IsValidWebAddress(address)) {
        if (services.shell->open(address) == ShellResult::NoAssociation)
            services.messages->show(
                window, kTitle,
                lines({QCoreApplication::translate(
                           "chronelle::Shell", "Aucune application ne permet de visiter le site "
                                               "Internet dont l'adresse est:"),
                       address}),
                MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    services.messages->show(
        window, kTitle,
        QCoreApplication::translate("chronelle::Shell",
                                    "L'adresse Internet [%1] ne semble pas correcte.")
            .arg(address),
        MsgIcon::Information, MsgButtons::Ok);
}

void ShowInternetProperties(const Services& services, QObject* parent)
{
    // Without a dial-up service, or when its editor cannot be opened, the message below is shown.
    if (services.dialup && services.dialup->openEditor(*services.shell))
        return;
    services.messages->show(
        parent, kTitle,
        QCoreApplication::translate("chronelle::Shell",
                                    "Impossible d'afficher la fenêtre des propriétés à Internet."),
        MsgIcon::Information, MsgButtons::Ok);
}

void ShowJournal(const Services& services, QObject* parent)
{
    const QString path = JournalPath();
    // A missing journal is first created with a header dated from the clock service. The folder is
    // reported only when that creation fails.
    if (!FileExists(path) && !WriteFileHeader(path, services.clock->now().date())) {
        QString folder = ProgramFolder();
        folder.chop(1);
        services.messages->show(
            parent, kTitle,
            lines({QCoreApplication::translate("chronelle::Shell",
                                               "Impossible d'afficher le journal des connexions: "
                                               "le fichier journal.txt n'existe pas et n'a pas pu "
                                               "être créé dans le dossier:"),
                   folder}),
            MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    // The file can still disappear between the check above and this open, so FileNotFound is
    // handled as well.
    const ShellResult shown = services.shell->open(path);
    if (shown == ShellResult::FileNotFound)
        services.messages->show(
            parent, kTitle,
            lines({QCoreApplication::translate("chronelle::Shell",
                                               "Impossible d'afficher le journal des connexions: "
                                               "le fichier est introuvable:"),
                   path}),
            MsgIcon::Information, MsgButtons::Ok);
    else if (shown == ShellResult::NoAssociation)
        services.messages->show(
            parent, kTitle,
            lines({QCoreApplication::translate(
                       "chronelle::Shell",
                       "Aucune application associée avec ce type de fichier [TXT]."),
                   QCoreApplication::translate("chronelle::Shell",
                                               "Impossible d'ouvrir le journal des connexions.")}),
            MsgIcon::Information, MsgButtons::Ok);
}

} // namespace chronelle
