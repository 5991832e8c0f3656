#include "core/tracking.h"

#include "core/connectionrecord.h"
#include "core/duration.h"
#include "core/records.h"
#include "core/statsexport.h"

#include <algorithm>

namespace chronelle
{

LimitMoments limitMoments(qint64 total, qint64 warningSeconds, bool hangUpAtLimit)
{
    LimitMoments out;
    if (total <= 0)
        return out;
    out.reached = total;
    if (warningSeconds > 0)
        out.warning = std::max<qint64>(0, total - warningSeconds);
    if (hangUpAtLimit) {
        out.hangUpNotice = std::max<qint64>(0, total - 60);
        out.hangUp = total;
    }
    return out;
}

std::optional<qint64> nextMoment(const LimitMoments& moments, qint64 used)
{
    std::optional<qint64> next;
    for (const std::optional<qint64>& moment : {moments.warning, moments.hangUpNotice,
                                                moments.hangUp, moments.reached, moments.percent}) {
        if (moment && *moment > used && (!next || *moment < *next))
            next = moment;
    }
    return next;
}

bool allowanceUsedUp(const ConnectionRecord& record, const QDate& today)
{
    ConnectionRecord atDial = record;
    atDial.applyMonthlyReset(today);
    return (!atDial.unlimited() && atDial.used >= atDial.timeLimit()) ||
           (atDial.volumeLimited() && atDial.countedVolume() >= atDial.volumeLimit(1024));
}

QString allowanceUsedUpMessage(const QString& connection)
{
    return QStringLiteral("Le temps total de la connexion ") + connection +
           QStringLiteral(" est épuisé.\r\nLa connexion serait coupée aussitôt établie.\r\n"
                          "Pour vous connecter quand même, décochez « Raccrocher à la fin du "
                          "temps de connexion total » dans la page Suivi des options.");
}

QString allowanceUsedUpMessage(const ConnectionRecord& record, const QDate& today)
{
    ConnectionRecord atDial = record;
    atDial.applyMonthlyReset(today);
    if (atDial.unlimited() || atDial.used < atDial.timeLimit())
        if (atDial.volumeLimited() && atDial.countedVolume() >= atDial.volumeLimit(1024))
            return QStringLiteral("Le volume total de la connexion ") + record.name +
                   QStringLiteral(" est épuisé.\r\nLa connexion serait coupée aussitôt "
                                  "établie.\r\nPour vous connecter quand même, décochez "
                                  "« Raccrocher à la fin du temps de connexion total » dans la "
                                  "page Suivi des options.");
    return allowanceUsedUpMessage(record.name);
}

QString warningNotice(const QString& connection, qint64 remainingSeconds)
{
    return QStringLiteral("Il reste ") + FormatDuration(std::max<qint64>(0, remainingSeconds)) +
           QStringLiteral(" sur la connexion ") + connection + QLatin1Char('.');
}

QString limitReachedNotice(const QString& connection, bool exceeded)
{
    return QStringLiteral("Le temps total de la connexion ") + connection +
           (exceeded ? QStringLiteral(" est dépassé.") : QStringLiteral(" est atteint."));
}

QString takenOverNotice(const QString& connection)
{
    return QStringLiteral("La connexion ") + connection +
           QStringLiteral(", ouverte hors du programme, est comptée.");
}

QString droppedNotice(const QString& connection, qint64 connectionSeconds)
{
    return QStringLiteral("La connexion ") + connection + QStringLiteral(" a été coupée après ") +
           FormatDuration(std::max<qint64>(0, connectionSeconds)) + QLatin1Char('.');
}

QString secondLineNotice(const QString& opened, const QString& counted)
{
    return QStringLiteral("La connexion ") + opened +
           QStringLiteral(" est ouverte, mais elle n'est pas comptée : la connexion ") + counted +
           QStringLiteral(" l'est déjà.");
}

QString monthlyResetNotice(const QString& connection, const QDate& nextReset)
{
    return QStringLiteral("Le temps de la connexion ") + connection +
           QStringLiteral(" a été remis à zéro (prochaine réinitialisation le ") +
           dayFirst(nextReset) + QStringLiteral(").");
}

QString hangUpSoonNotice(const QString& connection, qint64 secondsLeft)
{
    QString when = QStringLiteral("dans une minute");
    if (secondsLeft < 60) {
        const qint64 seconds = std::max<qint64>(1, secondsLeft);
        when = QStringLiteral("dans %1 seconde%2").arg(seconds).arg(seconds > 1 ? "s" : "");
    }
    return QStringLiteral("La connexion ") + connection + QStringLiteral(" sera coupée ") + when +
           QStringLiteral(" : le temps total de connexion est presque atteint.");
}

QString hungUpNotice(const QString& connection)
{
    return QStringLiteral("La connexion ") + connection +
           QStringLiteral(" a été coupée : le temps total de connexion est atteint.");
}

QString dialFailedNotice(const QString& connection, const QString& reason)
{
    return QStringLiteral("La connexion ") + connection +
           (reason.isEmpty()
                ? QStringLiteral(" n'a pas pu être établie.")
                : QStringLiteral(" n'a pas pu être établie : ") + reason + QLatin1Char('.'));
}

QString sleptThroughNotice(qint64 sleptSeconds)
{
    return QStringLiteral("La connexion est restée ouverte pendant la mise en veille: ") +
           clockDuration(sleptSeconds) + QStringLiteral(" comptées");
}

} // namespace chronelle
