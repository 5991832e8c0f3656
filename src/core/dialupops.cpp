#include "core/dialupops.h"

#include "core/dialupservice.h"
#include "core/duration.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/records.h"
#include "core/volume.h"

namespace chronelle
{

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
    const QString closing =
        editor ? QStringLiteral("Désirez-vous ouvrir la fenêtre des propriétés Internet ?")
               : QString();
    out.icon = editor ? MsgIcon::Question : MsgIcon::Information;
    out.buttons = editor ? MsgButtons::YesNo : MsgButtons::Ok;
    const QString consult = QStringLiteral(
        " Consultez les paramètres de la connexion dans la fenêtre des propriétés Internet.");
    if (hasUser && hasPassword) {
        out.text = lines({QStringLiteral("Erreur lors de la connexion."),
                          QStringLiteral("Vérifiez les paramètres de celle-ci dans la fenêtre "
                                         "des propriétés Internet."),
                          QString(), closing});
        out.controlsBack = true;
    } else if (hasUser) {
        out.text =
            lines({QStringLiteral("Impossible de se connecter. Le mot de passe est inconnu."),
                   consult, QString(), closing});
    } else {
        out.text =
            lines({QStringLiteral("Impossible de se connecter. Le nom d'utilisateur est inconnu."),
                   consult, QString(), closing});
    }
    return out;
}

QString maskedPassword(const QString& password)
{
    return password.isEmpty() ? QString() : QStringLiteral("********");
}

QString summaryText(const ConnectionSummary& s)
{
    const QString totalCaption = durationCaption(s.total, true);
    const QString remainingCaption = durationCaption(s.remaining, false);
    QString remaining;
    if (s.total != 0 && s.total < s.used) // an unlimited allowance is never exceeded
        remaining = QStringLiteral("dépassé de ") + remainingCaption;
    else if (s.remaining == 0)
        remaining = totalCaption;
    else
        remaining = remainingCaption;
    QStringList text{QStringLiteral("INFORMATIONS SUR LA CONNEXION SELECTIONNEE"),
                     QString(),
                     QStringLiteral("- F.A.I: ") + s.name,
                     QStringLiteral("- Utilisateur: ") + s.user,
                     QStringLiteral("- Mot de passe: ") + maskedPassword(s.password),
                     QStringLiteral("- Temps total de connexion: ") + totalCaption,
                     QStringLiteral("- Temps utilisé de connexion: ") +
                         durationCaption(s.used, false),
                     QStringLiteral("- Temps restant de connexion: ") + remaining,
                     QStringLiteral("- Données reçues: ") + formatVolumeIn(s.received, s.unit),
                     QStringLiteral("- Données envoyées: ") + formatVolumeIn(s.sent, s.unit),
                     QStringLiteral("- Réinitialisation: le ") + s.resetDay +
                         QStringLiteral(" de chaque mois (prochaine réinitialisation le ") +
                         s.nextReset + QStringLiteral(")"),
                     QStringLiteral("- Page de démarrage: ") + s.url};
    if (!s.budget.isEmpty())
        text << QStringLiteral("- ") + s.budget;
    for (const QString& line : s.plan)
        text << QStringLiteral("- ") + line;
    return lines(text);
}

} // namespace chronelle
