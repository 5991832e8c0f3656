/*
 * Forwards the counter's questions to the dial-up service and builds the texts it shows about a
 * connection. These are the message after a failed dial and the information summary of the
 * selected connection.
 */
#include "core/dialupops.h"

#include "core/dialupservice.h"
#include "core/duration.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/records.h"
#include "core/volume.h"

#include <QCoreApplication>

namespace chronelle
{

// Each of these three dereferences services.dialup and returns the service's answer unchanged.
bool GetEntryDialParams(const Services& services, const QString& entry, QString* user,
                        QString* password)
{
    return services.dialup->entryDialParams(entry, user, password);
}

bool IsInternetConfigured(const Services& services)
{
    return services.dialup->isConfigured();
}

bool IsInternetConnected(const Services& services)
{
    return services.dialup->isConnected();
}

FailedDialMessage failedDialMessage(bool hasUser, bool hasPassword, bool editor)
{
    FailedDialMessage out;
    // Without an editor, the closing question is empty and the message only offers OK. With one,
    // the Yes/No buttons answer that question.
    const QString closing = editor ? QCoreApplication::translate(
                                         "chronelle::Dialup",
                                         "Désirez-vous ouvrir la fenêtre des propriétés Internet ?")
                                   : QString();
    out.icon = editor ? MsgIcon::Question : MsgIcon::Information;
    out.buttons = editor ? MsgButtons::YesNo : MsgButtons::Ok;
    const QString consult = QCoreApplication::translate(
        "chronelle::Dialup",
        " Consultez les paramètres de la connexion dans la fenêtre des propriétés Internet.");
    // The cause is chosen by what is stored. Both user and password give a generic error, and only
    // then do the controls come back. A user without a password means the password is unknown. No
    // user, even with a password, means the user name is unknown.
    if (hasUser && hasPassword) {
        out.text =
            lines({QCoreApplication::translate("chronelle::Dialup", "Erreur lors de la connexion."),
                   QCoreApplication::translate("chronelle::Dialup",
                                               "Vérifiez les paramètres de celle-ci dans "
                                               "la fenêtre des propriétés Internet."),
                   QString(), closing});
        out.controlsBack = true;
    } else if (hasUser) {
        out.text = lines(
            {QCoreApplication::translate(
                 "chronelle::Dialup", "Impossible de se connecter. Le mot de passe est inconnu."),
             consult, QString(), closing});
    } else {
        out.text = lines({QCoreApplication::translate(
                              "chronelle::Dialup",
                              "Impossible de se connecter. Le nom d'utilisateur est inconnu."),
                          consult, QString(), closing});
    }
    return out;
}

// The mask has a fixed length, so it does not reveal the password's length; an empty password
// shows nothing.
QString maskedPassword(const QString& password)
{
    return password.isEmpty() ? QString() : QStringLiteral("********");
}

QString summaryText(const ConnectionSummary& s)
{
    const QString totalCaption = durationCaption(s.total, true);
    const QString remainingCaption = durationCaption(s.remaining, false);
    QString remaining;
    // Used beyond a limited total shows the excess: total 3600, used 4000, remaining 400 gives
    // "dépassé de 000:06:40". A zero remaining shows the total's caption instead, which for total
    // 0 is the unlimited caption.
    if (s.total != 0 && s.total < s.used) // an unlimited allowance is never exceeded
        remaining =
            QCoreApplication::translate("chronelle::Dialup", "dépassé de %1").arg(remainingCaption);
    else if (s.remaining == 0)
        remaining = totalCaption;
    else
        remaining = remainingCaption;
    // The fixed lines come in this order with a blank line after the heading; the volumes use the
    // summary's unit of 1024 or 1000.
    QStringList text{
        QCoreApplication::translate("chronelle::Summary",
                                    "INFORMATIONS SUR LA CONNEXION SELECTIONNEE"),
        QString(),
        QCoreApplication::translate("chronelle::Summary", "- F.A.I: %1").arg(s.name),
        QCoreApplication::translate("chronelle::Summary", "- Utilisateur: %1").arg(s.user),
        QCoreApplication::translate("chronelle::Summary", "- Mot de passe: %1")
            .arg(maskedPassword(s.password)),
        QCoreApplication::translate("chronelle::Summary", "- Temps total de connexion: %1")
            .arg(totalCaption),
        QCoreApplication::translate("chronelle::Summary", "- Temps utilisé de connexion: %1")
            .arg(durationCaption(s.used, false)),
        QCoreApplication::translate("chronelle::Summary", "- Temps restant de connexion: %1")
            .arg(remaining),
        QCoreApplication::translate("chronelle::Summary", "- Données reçues: %1")
            .arg(formatVolumeIn(s.received, s.unit)),
        QCoreApplication::translate("chronelle::Summary", "- Données envoyées: %1")
            .arg(formatVolumeIn(s.sent, s.unit)),
        QCoreApplication::translate("chronelle::Summary",
                                    "- Réinitialisation: le %1 de chaque mois (prochaine "
                                    "réinitialisation le %2)")
            .arg(s.resetDay, s.nextReset),
        QCoreApplication::translate("chronelle::Summary", "- Page de démarrage: %1").arg(s.url)};
    // The budget line is added only when there is one, and the plan's lines follow it, each with
    // the same "- " prefix.
    if (!s.budget.isEmpty())
        text << QStringLiteral("- ") + s.budget;
    for (const QString& line : s.plan)
        text << QStringLiteral("- ") + line;
    return lines(text);
}

} // namespace chronelle
