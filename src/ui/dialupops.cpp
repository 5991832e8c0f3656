/*
 * Small steps of the connection window, each carried out through the dialup and message services
 * passed in: listing, dialing and hanging up connections, and building the text that sums up the
 * selected connection.
 */
#include "ui/dialupops.h"

#include "core/records.h"
#include "dialup/dialupservice.h"
#include "ui/shellutils.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPlainTextEdit>

namespace chronelle
{

bool FillConnectionList(const Services& services, QComboBox* list, QWidget* parent)
{
    list->clear();
    list->addItems(services.dialup->entries());
    // An empty list shows the message and returns false, leaving it to the caller to end the
    // program.
    if (list->count() > 0)
        return true;
    services.messages->show(
        parent, kTitle,
        lines({QStringLiteral("Aucunes connexions Internet n'existent sur votre "
                              "ordinateur."),
               QStringLiteral("Le programme va se terminer.")}),
        MsgIcon::Information, MsgButtons::Ok);
    return false;
}

bool GetEntryDialParams(const Services& services, const QString& entry, QString* user,
                        QString* password)
{
    return services.dialup->entryDialParams(entry, user, password);
}

bool DialConnection(const Services& services, QPlainTextEdit* txtInfo, const QString& entry,
                    const QString& user, const QString& password)
{
    txtInfo->setPlainText(QStringLiteral("Connexion à ") + entry + QStringLiteral(" en cours ..."));
    // Lets the new text be painted before dial() is called.
    QCoreApplication::processEvents();
    return services.dialup->dial(entry, user, password);
}

void HangUpAll(const Services& services, QPlainTextEdit* txtInfo, const QString& selected)
{
    txtInfo->setPlainText(QStringLiteral("Déconnexion à ") + selected +
                          QStringLiteral(" en cours ..."));
    // Every connection is hung up; selected is only named in the text.
    services.dialup->hangUpAll();
}

bool IsInternetConfigured(const Services& services)
{
    return services.dialup->isConfigured();
}

bool IsInternetConnected(const Services& services)
{
    return services.dialup->isConnected();
}

QString maskedPassword(const QString& password)
{
    // Always eight stars whatever the length, so the shown text does not reveal it; an empty
    // password shows nothing.
    return password.isEmpty() ? QString() : QStringLiteral("********");
}

QString summaryText(const ConnectionSummary& s)
{
    QString remaining;
    const double total = leadingNumber(s.totalTag);
    // A total of 0 means an unlimited allowance. For example, a total of 10 and usage of 12 give
    // "dépassé de " followed by the remaining caption. A remaining tag of exactly "0" shows the
    // total caption instead.
    if (total != 0 && total < leadingNumber(s.usedTag)) // an unlimited allowance is never exceeded
        remaining = QStringLiteral("dépassé de ") + s.remainingCaption;
    else if (s.remainingTag == QLatin1String("0"))
        remaining = s.totalCaption;
    else
        remaining = s.remainingCaption;
    return lines({QStringLiteral("INFORMATIONS SUR LA CONNEXION SELECTIONNEE"), QString(),
                  QStringLiteral("- F.A.I: ") + s.name, QStringLiteral("- Utilisateur: ") + s.user,
                  QStringLiteral("- Mot de passe: ") + maskedPassword(s.password),
                  QStringLiteral("- Temps total de connexion: ") + s.totalCaption,
                  QStringLiteral("- Temps utilisé de connexion: ") + s.usedCaption,
                  QStringLiteral("- Temps restant de connexion: ") + remaining,
                  QStringLiteral("- Réinitialisation: le ") + s.resetDay +
                      QStringLiteral(" de chaque mois (prochaine réinitialisation le ") +
                      s.nextReset + QStringLiteral(")"),
                  QStringLiteral("- Page de démarrage: ") + s.url});
}

} // namespace chronelle
