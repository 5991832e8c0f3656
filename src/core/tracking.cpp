/*
 * Computes the used-time moments at which a connection's warning, one-minute notice, hang-up and
 * limit are due, picks the next one, checks at dial time whether an allowance is already spent,
 * and builds the translated notification texts. limitMoments fills a LimitMoments for one
 * allowance; nextMoment is asked with the current used seconds to find what comes next.
 * allowanceUsedUp and the record-based allowanceUsedUpMessage both work on a copy with today's
 * monthly reset applied, leaving the caller's record unchanged.
 */
#include "core/tracking.h"

#include "core/connectionrecord.h"
#include "core/duration.h"
#include "core/language.h"
#include "core/records.h"
#include "core/statsexport.h"

#include <QCoreApplication>

#include <algorithm>

namespace chronelle
{

LimitMoments limitMoments(qint64 total, qint64 warningSeconds, bool hangUpAtLimit)
{
    LimitMoments out;
    // A total of 0 or less leaves every moment empty, so nextMoment then returns none.
    if (total <= 0)
        return out;
    out.reached = total;
    if (warningSeconds > 0)
        out.warning = std::max<qint64>(0, total - warningSeconds);
    if (hangUpAtLimit) {
        // The notice comes 60 seconds before the hang-up; total 30 gives notice 0 and hang-up 30.
        // percent is not set here.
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
        // Strictly after used: a moment equal to used counts as passed. Example: warning 3000,
        // notice 3540, hang-up 3600 and reached 3600 with used 3000 give 3540. Equal moments give
        // the same value, so which one is kept does not matter.
        if (moment && *moment > used && (!next || *moment < *next))
            next = moment;
    }
    return next;
}

bool allowanceUsedUp(const ConnectionRecord& record, const QDate& today)
{
    ConnectionRecord atDial = record;
    atDial.applyMonthlyReset(today);
    // Either allowance suffices: the time limit when there is one, or the counted volume against
    // volumeLimit(1024) when volume is limited.
    return (!atDial.unlimited() && atDial.used >= atDial.timeLimit()) ||
           (atDial.volumeLimited() && atDial.countedVolume() >= atDial.volumeLimit(1024));
}

QString allowanceUsedUpMessage(const QString& connection)
{
    return QCoreApplication::translate(
               "chronelle::Tracking",
               "Le temps total de la connexion %1 est épuisé.\r\nLa connexion serait coupée "
               "aussitôt établie.\r\nPour vous connecter quand même, décochez « Raccrocher à la "
               "fin du temps de connexion total » dans la page Suivi des options.")
        .arg(connection);
}

QString allowanceUsedUpMessage(const ConnectionRecord& record, const QDate& today)
{
    ConnectionRecord atDial = record;
    atDial.applyMonthlyReset(today);
    // The volume wording is used only when time is not used up and volume is; every other case,
    // including neither used up, falls to the time wording.
    if (atDial.unlimited() || atDial.used < atDial.timeLimit())
        if (atDial.volumeLimited() && atDial.countedVolume() >= atDial.volumeLimit(1024))
            return QCoreApplication::translate(
                       "chronelle::Tracking",
                       "Le volume total de la connexion %1 est épuisé.\r\nLa connexion serait "
                       "coupée aussitôt établie.\r\nPour vous connecter quand même, décochez "
                       "« Raccrocher à la fin du temps de connexion total » dans la page Suivi "
                       "des options.")
                .arg(record.name);
    return allowanceUsedUpMessage(record.name);
}

QString warningNotice(const QString& connection, qint64 remainingSeconds)
{
    return QCoreApplication::translate("chronelle::Tracking", "Il reste %1 sur la connexion %2.")
        .arg(FormatDuration(std::max<qint64>(0, remainingSeconds)), connection);
}

QString limitReachedNotice(const QString& connection, bool exceeded)
{
    // exceeded chooses "dépassé" over "atteint"; both take the connection name as %1.
    return (exceeded ? QCoreApplication::translate("chronelle::Tracking",
                                                   "Le temps total de la connexion %1 est dépassé.")
                     : QCoreApplication::translate(
                           "chronelle::Tracking", "Le temps total de la connexion %1 est atteint."))
        .arg(connection);
}

QString takenOverNotice(const QString& connection)
{
    return QCoreApplication::translate("chronelle::Tracking",
                                       "La connexion %1, ouverte hors du programme, est comptée.")
        .arg(connection);
}

QString droppedNotice(const QString& connection, qint64 connectionSeconds)
{
    return QCoreApplication::translate("chronelle::Tracking",
                                       "La connexion %1 a été coupée après %2.")
        .arg(connection, FormatDuration(std::max<qint64>(0, connectionSeconds)));
}

QString secondLineNotice(const QString& opened, const QString& counted)
{
    return QCoreApplication::translate(
               "chronelle::Tracking",
               "La connexion %1 est ouverte, mais elle n'est pas comptée : la connexion %2 l'est "
               "déjà.")
        .arg(opened, counted);
}

QString monthlyResetNotice(const QString& connection, const QDate& nextReset)
{
    return QCoreApplication::translate("chronelle::Tracking",
                                       "Le temps de la connexion %1 a été remis à zéro (prochaine "
                                       "réinitialisation le %2).")
        .arg(connection, shownDate(nextReset));
}

QString hangUpSoonNotice(const QString& connection, qint64 secondsLeft)
{
    // A minute or more is always shown as "une minute", whatever the exact seconds.
    if (secondsLeft >= 60)
        return QCoreApplication::translate("chronelle::Tracking",
                                           "La connexion %1 sera coupée dans une minute : le temps "
                                           "total de connexion est presque atteint.")
            .arg(connection);
    // Zero or negative seconds are shown as 1, and exactly 1 takes the singular "seconde".
    const qint64 seconds = std::max<qint64>(1, secondsLeft);
    return (seconds > 1 ? QCoreApplication::translate(
                              "chronelle::Tracking",
                              "La connexion %1 sera coupée dans %2 secondes : le temps total de "
                              "connexion est presque atteint.")
                        : QCoreApplication::translate(
                              "chronelle::Tracking",
                              "La connexion %1 sera coupée dans %2 seconde : le temps total de "
                              "connexion est presque atteint."))
        .arg(connection, QString::number(seconds));
}

QString hungUpNotice(const QString& connection)
{
    return QCoreApplication::translate("chronelle::Tracking",
                                       "La connexion %1 a été coupée : le temps total de connexion "
                                       "est atteint.")
        .arg(connection);
}

QString dialFailedNotice(const QString& connection, const QString& reason)
{
    // An empty reason gives the sentence without the colon and reason.
    if (reason.isEmpty())
        return QCoreApplication::translate("chronelle::Tracking",
                                           "La connexion %1 n'a pas pu être établie.")
            .arg(connection);
    return QCoreApplication::translate("chronelle::Tracking",
                                       "La connexion %1 n'a pas pu être établie : %2.")
        .arg(connection, reason);
}

QString sleptThroughNotice(qint64 sleptSeconds)
{
    // The slept time goes through clockDuration, not FormatDuration as in the other notices.
    return QCoreApplication::translate("chronelle::Tracking",
                                       "La connexion est restée ouverte pendant la mise en veille: "
                                       "%1 comptées")
        .arg(clockDuration(sleptSeconds));
}

} // namespace chronelle
