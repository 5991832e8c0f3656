#include "core/recovery.h"

#include "core/atomicfile.h"
#include "core/connectionrecord.h"
#include "core/journal.h"
#include "core/paths.h"
#include "core/privateprofile.h"
#include "core/records.h"
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace chronelle
{

namespace
{

const QString kSection = QStringLiteral("recuperation");
const QString kConnection = QStringLiteral("connexion");
const QString kStart = QStringLiteral("debut");
const QString kUsedAtStart = QStringLiteral("temps connecte au debut");
const QString kJournalLine = QStringLiteral("ligne du journal");
const QString kSeconds = QStringLiteral("secondes comptees");
const QString kEnded = QStringLiteral("terminee");
const QString kDateTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// A whole number written by the ledger: digits only, with a sign when allowed,
// within 32 bits as every time of the program.
std::optional<qint64> strictWhole(const QString& text, bool signedAllowed)
{
    static const QRegularExpression plain(QStringLiteral("^-?[0-9]{1,10}$"));
    const QString t = text.trimmed();
    if (!plain.match(t).hasMatch() || (!signedAllowed && t.startsWith(QLatin1Char('-'))))
        return std::nullopt;
    const qint64 value = t.toLongLong();
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return value;
}

} // namespace

QByteArray recoveryContent(const RecoveryEntry& entry)
{
    QByteArray out = ";Chronelle - connexion en cours, appliquée au prochain démarrage\r\n";
    out = profile::withValue(out, kSection, kConnection, entry.connection);
    out = profile::withValue(out, kSection, kStart, entry.start.toString(kDateTimeFormat));
    out = profile::withValue(out, kSection, kUsedAtStart, QString::number(entry.usedAtStart));
    out = profile::withValue(out, kSection, kJournalLine, entry.journalLine);
    out = profile::withValue(out, kSection, kSeconds, QString::number(entry.seconds));
    if (entry.ended)
        out = profile::withValue(out, kSection, kEnded, QStringLiteral("1"));
    return out;
}

std::optional<RecoveryEntry> readRecovery(const QByteArray& content)
{
    RecoveryEntry entry;
    entry.connection = profile::readValue(content, kSection, kConnection).trimmed();
    entry.start = QDateTime::fromString(profile::readValue(content, kSection, kStart).trimmed(),
                                        kDateTimeFormat);
    entry.journalLine = profile::readValue(content, kSection, kJournalLine);
    const auto used = strictWhole(profile::readValue(content, kSection, kUsedAtStart), true);
    const auto seconds = strictWhole(profile::readValue(content, kSection, kSeconds), false);
    // Any name the dial-up service lists can be counted, whatever its length; the
    // journal line holds the name and a few fixed words.
    if (entry.connection.isEmpty() || !entry.start.isValid() || !used || !seconds ||
        entry.journalLine.size() > entry.connection.size() + 1024)
        return std::nullopt;
    entry.usedAtStart = *used;
    entry.seconds = *seconds;
    entry.ended = profile::readValue(content, kSection, kEnded).trimmed() == QLatin1String("1");
    if (entry.journalLine.trimmed().isEmpty())
        entry.journalLine = journalLineStart(entry.connection, entry.start.time());
    return entry;
}

QString RecoveryPath()
{
    return ProgramFolder() + kRecoveryFile;
}

bool RecoveryLedger::begin(const RecoveryEntry& entry)
{
    m_entry = entry;
    m_entry.seconds = 0;
    m_active = true;
    m_failureTold = false;
    m_failed = !writeFileAtomically(m_path, recoveryContent(m_entry));
    return !m_failed;
}

bool RecoveryLedger::update(qint64 seconds)
{
    if (!m_active)
        return false;
    m_entry.seconds = seconds;
    m_failed = !writeFileAtomically(m_path, recoveryContent(m_entry));
    return !m_failed;
}

bool RecoveryLedger::finish(qint64 seconds)
{
    if (!m_active)
        return false;
    m_entry.ended = true;
    return update(seconds);
}

bool RecoveryLedger::flush()
{
    return m_active && update(m_entry.seconds);
}

bool RecoveryLedger::takeFailureNotice()
{
    if (!m_failed || m_failureTold)
        return false;
    m_failureTold = true;
    return true;
}

QString ledgerUnwritableMessage(const QString& ledgerPath, bool folderWritable)
{
    return lines({QStringLiteral("Le fichier de récupération de la connexion en cours n'a pas "
                                 "pu être écrit:"),
                  ledgerPath,
                  QStringLiteral("Le temps est toujours compté, mais si le programme "
                                 "s'arrêtait maintenant de façon imprévue, le temps compté "
                                 "depuis le dernier enregistrement serait perdu."),
                  folderWritable
                      ? QStringLiteral("Vérifiez qu'il reste de la place sur le disque.")
                      : QStringLiteral("Le dossier ") + QFileInfo(ledgerPath).absolutePath() +
                            QStringLiteral(" ne peut pas être écrit : vérifiez ses droits et "
                                           "qu'il n'est pas en lecture seule.")});
}

QString unsavedConnectionMessage(const QString& connection, bool timesWritten, bool journalWritten,
                                 const QString& configPath, const QString& journalPath)
{
    QStringList parts;
    if (!timesWritten)
        parts << QStringLiteral("Le temps de connexion de <") + connection +
                     QStringLiteral("> n'a pas pu être enregistré dans le fichier:")
              << configPath;
    if (!journalWritten)
        parts << (timesWritten ? QStringLiteral("Le temps de connexion de <") + connection +
                                     QStringLiteral("> a été enregistré, mais sa ligne du "
                                                    "journal n'a pas pu être écrite dans le "
                                                    "fichier:")
                               : QStringLiteral("Sa ligne du journal n'a pas pu être écrite "
                                                "dans le fichier:"))
              << journalPath;
    if (parts.isEmpty())
        return QString();
    parts << QStringLiteral("Vérifiez que le dossier est accessible en écriture et qu'il reste "
                            "de la place sur le disque.")
          << QStringLiteral("Le programme réessaie d'écrire ce qui manque toutes les %1 secondes, "
                            "et avant de se fermer.")
                 .arg(kRetrySeconds);
    return lines(parts);
}

bool RecoveryLedger::clear()
{
    m_active = false;
    return !QFileInfo::exists(m_path) || QFile::remove(m_path);
}

RecoveryOutcome applyPendingRecovery(const QString& recoveryPath, const QString& configPath,
                                     const QString& journalPath, const SettingsStore& settings)
{
    RecoveryOutcome outcome;
    const QFileInfo info(recoveryPath);
    if (!info.exists() && !info.isSymLink())
        return outcome;
    QByteArray content;
    const FileState state = readOwnFile(recoveryPath, &content, sizeLimitFor(recoveryPath));
    if (state == FileState::Missing)
        return outcome;
    const std::optional<RecoveryEntry> read =
        state == FileState::Read ? readRecovery(content) : std::nullopt;
    if (!read) {
        const QString aside = setFileAside(recoveryPath);
        outcome.kind = RecoveryOutcome::SetAside;
        outcome.message =
            lines({QStringLiteral("Le fichier de récupération de la dernière connexion est "
                                  "illisible."),
                   aside.isEmpty() ? QStringLiteral("Il n'a pas pu être mis de côté:")
                                   : QStringLiteral("Il a été mis de côté sous le nom:"),
                   aside.isEmpty() ? recoveryPath : aside});
        return outcome;
    }
    const RecoveryEntry& entry = *read;

    // As the disconnection would have written it, from the ledger's own count,
    // so that applying it twice writes the same values.
    RecordStore store(configPath);
    const FinishedConnection finished{entry.connection, entry.usedAtStart, entry.seconds,
                                      entry.journalLine, entry.start.addSecs(entry.seconds).date()};
    const bool journal = loadSettings(settings).journal;
    const QString line = entry.journalLine + journalDuration(entry.seconds);
    ConnectionRecord expected = store.load(entry.connection);
    const qint64 current = expected.used;
    const qint64 currentRemaining = expected.remaining;
    expected.used = entry.usedAtStart;
    expected.addUsed(entry.seconds);
    // A later count already written (at the disconnection or at the end of the
    // program, after the ledger's last write failed) is never lowered.
    const bool newer = current > expected.used && current != entry.usedAtStart;
    const bool timesThere =
        newer || (current == expected.used && currentRemaining == expected.remaining);
    const bool lineThere = !journal || lastJournalLine(journalPath, finished.day) == line;
    bool written = true;
    if (!newer) {
        const DisconnectionWrite result =
            writeDisconnection(store, finished, journalPath, journal, true);
        written = result.recordWritten && result.journalWritten;
    } else if (!lineThere) {
        written = appendJournalLine(journalPath, finished.day, line);
    }

    if (!written) {
        // The ledger stays for the next start; the user must know meanwhile.
        outcome.kind = RecoveryOutcome::NotWritten;
        outcome.message = lines(
            {QStringLiteral("Le temps de connexion de <") + entry.connection +
                 QStringLiteral("> n'a pas pu être enregistré dans le fichier:"),
             configPath, QStringLiteral("Vérifiez que le dossier est accessible en écriture.")});
        return outcome;
    }
    QFile::remove(recoveryPath);
    outcome.kind = RecoveryOutcome::Recovered;
    if (entry.ended) {
        // The connection ended normally; what its end could not write is written
        // now, and said as it is.
        if (timesThere && lineThere) {
            outcome.kind = RecoveryOutcome::Nothing;
            return outcome;
        }
        const QDateTime end = entry.start.addSecs(entry.seconds);
        QStringList done;
        if (!timesThere)
            done << QStringLiteral("Son temps de connexion (") + journalDuration(entry.seconds) +
                        QStringLiteral(") a maintenant été enregistré.");
        if (!lineThere)
            done << QStringLiteral("Sa ligne du journal a maintenant été écrite.");
        outcome.message =
            lines(QStringList{QStringLiteral("La connexion à <") + entry.connection +
                              QStringLiteral("> terminée le ") +
                              end.toString(QStringLiteral("dd/MM/yyyy à HH:mm:ss")) +
                              QStringLiteral(" n'avait pas pu être enregistrée entièrement.")} +
                  done);
        return outcome;
    }
    outcome.message =
        lines({QStringLiteral("La dernière connexion à <") + entry.connection +
                   QStringLiteral("> ne s'est pas terminée normalement."),
               QStringLiteral("Le temps compté jusqu'alors a été récupéré et ajouté au temps "
                              "de connexion: ") +
                   journalDuration(entry.seconds) + QLatin1Char('.')});
    return outcome;
}

void removeStaleTemporaries(const QString& folder)
{
    static const QRegularExpression temporary(
        QStringLiteral("^(config\\.ini|journal\\.txt|recuperation\\.ini|demo-phonebook\\.ini|"
                       "formulaire\\.(htm|rtf|txt))\\.[A-Za-z0-9]{6}$"));
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (temporary.match(name).hasMatch())
            QFile::remove(dir.filePath(name));
    }
}

} // namespace chronelle
