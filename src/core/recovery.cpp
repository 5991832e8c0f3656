/*
 * Keeps a recovery file in ini form with one section per connection, so that counted time, journal
 * lines and data volume that did not reach their files can be written at the next start.
 * RecoveryLedger holds the entries in memory, the last one being the connection in progress.
 * begin, update and finish rewrite the whole file atomically at each change, while the counter
 * setters change only memory until the next write. timesWritten, lineWritten, volumeWritten and
 * settle mark what has reached the record, journal and volume files; prune then drops finished
 * entries and removes the file once none is left. At start-up, applyPendingRecovery reads the
 * file, applies its entries in order through applyEntry, and keeps only those it could not write.
 */
#include "core/recovery.h"

#include "core/atomicfile.h"
#include "core/connectionrecord.h"
#include "core/journal.h"
#include "core/language.h"
#include "core/paths.h"
#include "core/privateprofile.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/volume.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace chronelle
{

namespace
{

// The first section's name; later entries use it followed by a space and their 1-based number (see
// sectionOf).
const QString kSection = QStringLiteral("recuperation");
// untranslated-begin: keys and date form of the recovery file
const QString kConnection = QStringLiteral("connexion");
const QString kStart = QStringLiteral("debut");
const QString kUsedAtStart = QStringLiteral("temps connecte au debut");
const QString kJournalLine = QStringLiteral("ligne du journal");
const QString kSeconds = QStringLiteral("secondes comptees");
const QString kEnded = QStringLiteral("terminee");
// The start, to the second and day first; a start that does not parse in this form makes the entry
// damaged.
const QString kDateTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm:ss");
// untranslated-end

// A whole number written by the ledger: digits only, with a sign when allowed,
// within 32 bits as every time of the program.
std::optional<qint64> strictWhole(const QString& text, bool signedAllowed)
{
    // At most ten digits with an optional minus. A plus sign, inner spaces or a decimal part are
    // refused, and "2147483648" matches here but fails the range check below.
    static const QRegularExpression plain(QStringLiteral("^-?[0-9]{1,10}$"));
    const QString t = text.trimmed();
    // When no sign is allowed, "-0" is refused too, since only the leading character is checked.
    if (!plain.match(t).hasMatch() || (!signedAllowed && t.startsWith(QLatin1Char('-'))))
        return std::nullopt;
    const qint64 value = t.toLongLong();
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return value;
}

} // namespace

namespace
{
// untranslated-begin: keys of the recovery file
const QString kTimesWritten = QStringLiteral("temps ecrit");
const QString kLineWritten = QStringLiteral("ligne ecrite");
const QString kReset = QStringLiteral("reinitialisation");
const QString kReceivedAtStart = QStringLiteral("octets recus au debut");
const QString kSentAtStart = QStringLiteral("octets envoyes au debut");
const QString kReceivedLast = QStringLiteral("octets recus");
const QString kSentLast = QStringLiteral("octets envoyes");
const QString kVolumeWaits = QStringLiteral("volume a ecrire");
// untranslated-end

// A byte counter: digits only, within 64 bits; -1 (not known) otherwise, as in
// a file written before the ledger kept the counters.
qint64 counterValue(const QString& text)
{
    // Up to 19 digits. A value above the qint64 maximum makes toLongLong fail and reads -1, as do
    // a sign, inner blanks or an empty value.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,19}$"));
    const QString t = text.trimmed();
    bool ok = false;
    const qint64 value = digits.match(t).hasMatch() ? t.toLongLong(&ok) : -1;
    return ok ? value : -1;
}

QString sectionOf(std::size_t index)
{
    // Index 0 is "recuperation", 1 is "recuperation 2" and 2 is "recuperation 3".
    return index == 0 ? kSection : kSection + QLatin1Char(' ') + QString::number(index + 1);
}

QByteArray withEntry(QByteArray out, const QString& section, const RecoveryEntry& entry)
{
    // Each value costs a full pass over the bytes. Flags are written only when true, the reset
    // only when not empty, and counters only when not negative, so an absent key reads back as
    // false, empty or -1 in readEntry. `id` and `adopted` are never written and live only in
    // memory.
    out = profile::withValue(out, section, kConnection, entry.connection);
    out = profile::withValue(out, section, kStart, entry.start.toString(kDateTimeFormat));
    out = profile::withValue(out, section, kUsedAtStart, QString::number(entry.usedAtStart));
    out = profile::withValue(out, section, kJournalLine, entry.journalLine);
    out = profile::withValue(out, section, kSeconds, QString::number(entry.seconds));
    if (entry.ended)
        out = profile::withValue(out, section, kEnded, QStringLiteral("1"));
    if (entry.timesWritten)
        out = profile::withValue(out, section, kTimesWritten, QStringLiteral("1"));
    if (entry.lineWritten)
        out = profile::withValue(out, section, kLineWritten, QStringLiteral("1"));
    if (!entry.reset.isEmpty())
        out = profile::withValue(out, section, kReset, entry.reset);
    const auto counter = [&](const QString& key, qint64 value) {
        if (value >= 0)
            out = profile::withValue(out, section, key, QString::number(value));
    };
    counter(kReceivedAtStart, entry.receivedAtStart);
    counter(kSentAtStart, entry.sentAtStart);
    counter(kReceivedLast, entry.receivedLast);
    counter(kSentLast, entry.sentLast);
    if (entry.volumeWaits)
        out = profile::withValue(out, section, kVolumeWaits, QStringLiteral("1"));
    return out;
}

std::optional<RecoveryEntry> readEntry(const QByteArray& content, const QString& section)
{
    RecoveryEntry entry;
    // The connection and start are trimmed, but the journal line is kept exactly as stored.
    entry.connection = profile::readValue(content, section, kConnection).trimmed();
    entry.start = QDateTime::fromString(profile::readValue(content, section, kStart).trimmed(),
                                        kDateTimeFormat);
    entry.journalLine = profile::readValue(content, section, kJournalLine);
    // The used time at start may be negative but the counted seconds may not; if either is
    // malformed, the whole entry is refused.
    const auto used = strictWhole(profile::readValue(content, section, kUsedAtStart), true);
    const auto seconds = strictWhole(profile::readValue(content, section, kSeconds), false);
    // Any name the dial-up service lists can be counted, whatever its length; the
    // journal line holds the name and a few fixed words.
    if (entry.connection.isEmpty() || !entry.start.isValid() || !used || !seconds ||
        entry.journalLine.size() > entry.connection.size() + 1024)
        return std::nullopt;
    entry.usedAtStart = *used;
    entry.seconds = *seconds;
    // A flag is set only by "1" after trimming; "yes", "2" or a missing key read as false.
    const auto flag = [&](const QString& key) {
        return profile::readValue(content, section, key).trimmed() == QLatin1String("1");
    };
    entry.ended = flag(kEnded);
    entry.timesWritten = flag(kTimesWritten);
    entry.lineWritten = flag(kLineWritten);
    entry.volumeWaits = flag(kVolumeWaits);
    const auto counter = [&](const QString& key) {
        return counterValue(profile::readValue(content, section, key));
    };
    entry.receivedAtStart = counter(kReceivedAtStart);
    entry.sentAtStart = counter(kSentAtStart);
    entry.receivedLast = counter(kReceivedLast);
    entry.sentLast = counter(kSentLast);
    entry.reset = profile::readValue(content, section, kReset).trimmed();
    // A reset whose first ten characters do not read as a date makes the whole entry damaged; the
    // reset is not simply dropped.
    if (!entry.reset.isEmpty() && !readDayFirst(entry.reset.left(10)).isValid())
        return std::nullopt;
    // An entry stored with a blank journal line gets one rebuilt from the connection name and the
    // start time.
    if (entry.journalLine.trimmed().isEmpty())
        entry.journalLine = journalLineStart(entry.connection, entry.start.time());
    return entry;
}
} // namespace

QPair<qint64, qint64> recoveredVolume(const RecoveryEntry& entry)
{
    // A growth of -1 in either direction, for a counter not known, makes both values -1, so the
    // volume is used whole or not at all.
    const qint64 received = counterGrowth(entry.receivedAtStart, entry.receivedLast);
    const qint64 sent = counterGrowth(entry.sentAtStart, entry.sentLast);
    if (received < 0 || sent < 0)
        return {-1, -1};
    return {received, sent};
}

// One entry, written as the "recuperation" section.
QByteArray recoveryContent(const RecoveryEntry& entry)
{
    return recoveryContent(std::vector<RecoveryEntry>{entry});
}

QByteArray recoveryContent(const std::vector<RecoveryEntry>& entries)
{
    // untranslated: the recovery file's heading
    QByteArray out = ";Chronelle - connexions à appliquer au prochain démarrage\r\n";
    for (std::size_t i = 0; i < entries.size(); ++i)
        out = withEntry(out, sectionOf(i), entries[i]);
    return out;
}

std::optional<RecoveryEntry> readRecovery(const QByteArray& content)
{
    // Only the first section, "recuperation", is read; any later ones are ignored.
    return readEntry(content, kSection);
}

std::optional<std::vector<RecoveryEntry>> readRecoveryEntries(const QByteArray& content)
{
    // Sections in the order of their numbers; any other section, a gap or a
    // damaged entry makes the file damaged.
    const QStringList sections = profile::sectionNames(content);
    std::vector<RecoveryEntry> entries;
    // With n distinct names, each of sectionOf(0) to sectionOf(n-1) must be among them, which
    // leaves no room for a foreign name: ["recuperation", "autre"] fails on "recuperation 2".
    // Entries follow the numbers, whatever the order of the sections in the file.
    for (std::size_t i = 0; i < std::size_t(sections.size()); ++i) {
        if (!sections.contains(sectionOf(i), Qt::CaseInsensitive))
            return std::nullopt;
        std::optional<RecoveryEntry> entry = readEntry(content, sectionOf(i));
        if (!entry)
            return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    // A file with no section at all, only the heading, is damaged too.
    if (entries.empty())
        return std::nullopt;
    return entries;
}

QString RecoveryPath()
{
    return ProgramFolder() + kRecoveryFile;
}

bool RecoveryLedger::write()
{
    // Each write records its own outcome: a success clears `m_failed`, and a failure sets it for
    // takeFailureNotice.
    m_failed = !writeFileAtomically(m_path, recoveryContent(m_entries));
    return !m_failed;
}

bool RecoveryLedger::begin(const RecoveryEntry& entry)
{
    // A connection still running (never finished) is not kept twice.
    if (running())
        m_entries.pop_back();
    // The copy starts with nothing counted or marked written. Its last counters equal its start
    // counters, so the volume grows from zero.
    RecoveryEntry added = entry;
    added.seconds = 0;
    added.ended = false;
    added.timesWritten = false;
    added.lineWritten = false;
    added.volumeWaits = false;
    added.receivedLast = added.receivedAtStart;
    added.sentLast = added.sentAtStart;
    // An id given by the caller is kept; otherwise the next free one is taken, and m_nextId always
    // moves past it. Id 7 with m_nextId 3 leaves m_nextId at 8; id 0 takes 3 and leaves 4.
    added.id = entry.id != 0 ? entry.id : m_nextId;
    m_nextId = std::max(m_nextId, added.id) + 1;
    m_entries.push_back(added);
    // Each new connection may report a write failure once again (see takeFailureNotice).
    m_failureTold = false;
    // The file is written at once, so the new entry is on disk before any update.
    return write();
}

bool RecoveryLedger::update(qint64 seconds)
{
    if (!running())
        return false;
    // `seconds` is the whole count so far; it replaces the stored count and is not added to it.
    m_entries.back().seconds = seconds;
    return write();
}

bool RecoveryLedger::finish(qint64 seconds)
{
    if (!running())
        return false;
    m_entries.back().ended = true;
    // The ended flag and the final count reach the file in one write.
    m_entries.back().seconds = seconds;
    return write();
}

void RecoveryLedger::setStartCounters(qint64 received, qint64 sent)
{
    // A negative reading means "not known" and is ignored. Nothing is written here; the values
    // reach the file with the next update, finish or flush.
    if (!running() || received < 0 || sent < 0)
        return;
    RecoveryEntry& entry = m_entries.back();
    entry.receivedAtStart = received;
    entry.sentAtStart = sent;
    // The last counters take the start values only while they are still unknown, so a reading
    // already made by setLastCounters is kept.
    if (entry.receivedLast < 0 || entry.sentLast < 0) {
        entry.receivedLast = received;
        entry.sentLast = sent;
    }
}

void RecoveryLedger::setLastCounters(qint64 received, qint64 sent)
{
    if (!running() || received < 0 || sent < 0)
        return;
    m_entries.back().receivedLast = received;
    m_entries.back().sentLast = sent;
}

void RecoveryLedger::setEndCounters(int id, qint64 received, qint64 sent)
{
    if (received < 0 || sent < 0)
        return;
    for (RecoveryEntry& entry : m_entries) {
        // Only ended entries of this run are changed; adopted entries from an earlier run keep
        // their counters. Nothing is written here.
        if (entry.id == id && entry.ended && !entry.adopted) {
            entry.receivedLast = received;
            entry.sentLast = sent;
        }
    }
}

int RecoveryLedger::currentId() const
{
    // 0 when there is no entry.
    return m_entries.empty() ? 0 : m_entries.back().id;
}

bool RecoveryLedger::prune()
{
    const auto done = [](const RecoveryEntry& entry) {
        // An entry leaves the ledger only once it has ended, its record times and journal line are
        // written, and no volume line waits.
        return entry.ended && entry.timesWritten && entry.lineWritten && !entry.volumeWaits;
    };
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), done), m_entries.end());
    // With no entry left, the file is removed rather than rewritten with only its heading.
    if (m_entries.empty())
        return clear();
    return write();
}

namespace
{
// Marks the record of `name` written in every ended entry of this run; true
// when one changed.
bool markTimes(std::vector<RecoveryEntry>& entries, const QString& name)
{
    bool changed = false;
    for (RecoveryEntry& entry : entries) {
        // Every ended entry of this run with that name is marked at once, since the name selects a
        // single record. Its stored reset is cleared, as the record now carries it. Adopted
        // entries are left to applyEntry.
        if (entry.ended && !entry.adopted && entry.connection == name && !entry.timesWritten) {
            entry.timesWritten = true;
            entry.reset.clear();
            changed = true;
        }
    }
    return changed;
}

bool markFlag(std::vector<RecoveryEntry>& entries, int id, bool RecoveryEntry::*flag)
{
    for (RecoveryEntry& entry : entries) {
        // Only the first entry with that id and the flag still unset is marked.
        if (entry.id == id && !(entry.*flag)) {
            entry.*flag = true;
            return true;
        }
    }
    return false;
}
} // namespace

bool RecoveryLedger::timesWritten(const QString& name)
{
    // When nothing changed, nothing is written and the call reports success.
    return !markTimes(m_entries, name) || prune();
}

bool RecoveryLedger::lineWritten(int id)
{
    return !markFlag(m_entries, id, &RecoveryEntry::lineWritten) || prune();
}

bool RecoveryLedger::volumeWritten(int id)
{
    for (RecoveryEntry& entry : m_entries) {
        // Only the entry with that id whose volume still waits is changed; otherwise the call
        // returns true without writing.
        if (entry.id == id && entry.volumeWaits) {
            entry.volumeWaits = false;
            return prune();
        }
    }
    return true;
}

bool RecoveryLedger::settle(int id, bool times, bool line, bool volumeWaits)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [id](const RecoveryEntry& entry) { return entry.id == id; });
    // An unknown id is not an error and writes nothing.
    if (it == m_entries.end())
        return true;
    if (times)
        markTimes(m_entries, it->connection);
    if (line)
        markFlag(m_entries, id, &RecoveryEntry::lineWritten);
    // `volumeWaits` is set either way, so settle can also mark a volume as waiting. prune then
    // writes the file even when no flag changed.
    it->volumeWaits = volumeWaits;
    return prune();
}

void RecoveryLedger::adopt(const std::vector<RecoveryEntry>& entries)
{
    std::vector<RecoveryEntry> all;
    // `entry` is a copy, so the caller's vector is left unchanged.
    for (RecoveryEntry entry : entries) {
        entry.ended = true; // a connection of an earlier run has ended
        entry.adopted = true;
        // Fresh ids from this run's counter, so no adopted entry shares an id already handed out.
        entry.id = m_nextId++;
        all.push_back(entry);
    }
    // The adopted entries go first, so the connection in progress stays last, where update, finish
    // and currentId look for it. Nothing is written until the next write.
    all.insert(all.end(), m_entries.begin(), m_entries.end());
    m_entries = std::move(all);
}

bool RecoveryLedger::flush()
{
    // Nothing is written while active() is false, and false is returned then.
    return active() && write();
}

bool RecoveryLedger::takeFailureNotice()
{
    // The notice is given once, until begin resets it, even if writes succeed and fail again in
    // between.
    if (!m_failed || m_failureTold)
        return false;
    m_failureTold = true;
    return true;
}

QString ledgerUnwritableMessage(const QString& ledgerPath, bool folderWritable)
{
    // The last line depends on the folder: when it is writable the message points to disk space,
    // otherwise it names the folder to check.
    return lines(
        {QCoreApplication::translate("chronelle::Recovery",
                                     "Le fichier de récupération de la connexion en cours n'a pas "
                                     "pu être écrit:"),
         ledgerPath,
         QCoreApplication::translate("chronelle::Recovery",
                                     "Le temps est toujours compté, mais si le programme "
                                     "s'arrêtait maintenant de façon imprévue, le temps compté "
                                     "depuis le dernier enregistrement serait perdu."),
         folderWritable
             ? QCoreApplication::translate("chronelle::Recovery",
                                           "Vérifiez qu'il reste de la place sur le disque.")
             : QCoreApplication::translate("chronelle::Recovery",
                                           "Le dossier %1 ne peut pas être écrit : "
                                           "vérifiez ses droits et qu'il n'est pas en "
                                           "lecture seule.")
                   .arg(QFileInfo(ledgerPath).absolutePath())});
}

QString unsavedConnectionMessage(const QString& connection, bool timesWritten, bool journalWritten,
                                 const QString& configPath, const QString& journalPath,
                                 const QString& cause)
{
    QStringList parts;
    // Each missing write adds its heading and file path; when neither is missing, the result is ""
    // and there is no message.
    if (!timesWritten)
        parts << QCoreApplication::translate("chronelle::Recovery",
                                             "Le temps de connexion de <%1> n'a pas pu être "
                                             "enregistré dans le fichier:")
                     .arg(connection)
              << configPath;
    if (!journalWritten)
        parts << (timesWritten
                      ? QCoreApplication::translate(
                            "chronelle::Recovery",
                            "Le temps de connexion de <%1> a été enregistré, mais sa "
                            "ligne du journal n'a pas pu être écrite dans le fichier:")
                            .arg(connection)
                      : QCoreApplication::translate("chronelle::Recovery",
                                                    "Sa ligne du journal n'a pas pu être écrite "
                                                    "dans le fichier:"))
              << journalPath;
    if (parts.isEmpty())
        return QString();
    // A known cause is named; otherwise a general hint about the folder and the disk is given.
    if (!cause.isEmpty())
        parts << QCoreApplication::translate("chronelle::Recovery", "Cause: %1.").arg(cause);
    else
        parts << QCoreApplication::translate(
            "chronelle::Recovery", "Vérifiez que le dossier est accessible en écriture et qu'il "
                                   "reste de la place sur le disque.");
    parts << QCoreApplication::translate(
                 "chronelle::Recovery",
                 "Le programme réessaie d'écrire ce qui manque toutes les %1 secondes, "
                 "et avant de se fermer.")
                 .arg(kRetrySeconds);
    return lines(parts);
}

bool RecoveryLedger::clear()
{
    m_entries.clear();
    // True when the file is gone, whether it was already absent or has just been removed; the
    // entries are cleared in both cases.
    return !QFileInfo::exists(m_path) || QFile::remove(m_path);
}

QString unsavedAtExitMessage(const QStringList& connections, bool kept, const QString& ledgerPath,
                             const QStringList& volumes)
{
    const auto namedList = [](const QStringList& names) {
        QStringList named;
        for (const QString& name : names)
            named << QLatin1Char('<') + name + QLatin1Char('>');
        return named;
    };
    QStringList parts;
    // Kept in the ledger, the volume is written at the next start.
    if (!volumes.isEmpty())
        parts << (kept ? QCoreApplication::translate("chronelle::Recovery",
                                                     "Le volume de données de ces connexions n'a "
                                                     "pas pu être enregistré: %1.")
                       : QCoreApplication::translate("chronelle::Recovery",
                                                     "Le volume de données de ces connexions n'a "
                                                     "pas pu être enregistré et sera perdu: %1."))
                     .arg(namedList(volumes).join(QStringLiteral(", ")));
    // Without unsaved connections, only the volume part is said, with the ledger path when the
    // ledger keeps the volume.
    if (connections.isEmpty()) {
        if (kept && !volumes.isEmpty())
            parts << QCoreApplication::translate("chronelle::Recovery",
                                                 "Il est gardé dans le fichier:")
                  << ledgerPath
                  << QCoreApplication::translate(
                         "chronelle::Recovery",
                         "et sera ajouté au prochain démarrage du programme.");
        return lines(parts);
    }
    const QStringList named = namedList(connections);
    // The wording is singular or plural by the number of connections, and again below by whether
    // volumes are kept with them.
    parts << QStringList{
        (connections.size() > 1
             ? QCoreApplication::translate(
                   "chronelle::Recovery",
                   "Le temps des connexions suivantes n'a pas pu être enregistré: %1.")
             : QCoreApplication::translate(
                   "chronelle::Recovery",
                   "Le temps de la connexion suivante n'a pas pu être enregistré: %1."))
            .arg(named.join(QStringLiteral(", ")))};
    // `kept` tells whether the ledger holds what was not saved; without it, the time is said to be
    // lost.
    if (kept)
        parts << (volumes.isEmpty()
                      ? QCoreApplication::translate("chronelle::Recovery",
                                                    "Il est gardé dans le fichier:")
                      : QCoreApplication::translate("chronelle::Recovery",
                                                    "Ils sont gardés dans le fichier:"))
              << ledgerPath
              << (volumes.isEmpty() ? QCoreApplication::translate(
                                          "chronelle::Recovery",
                                          "et sera ajouté au prochain démarrage du programme.")
                                    : QCoreApplication::translate(
                                          "chronelle::Recovery",
                                          "et seront ajoutés au prochain démarrage du programme."));
    else
        parts << QCoreApplication::translate(
                     "chronelle::Recovery",
                     "Le fichier de récupération n'a pas pu être écrit non plus:")
              << ledgerPath
              << QCoreApplication::translate(
                     "chronelle::Recovery",
                     "Ce temps sera perdu. Vérifiez qu'il reste de la place sur le "
                     "disque.");
    return lines(parts);
}

namespace
{
// One entry of the ledger applied: what it wrote, for the user; nullopt when a
// write failed, `failedFile` the file that could not be written.
std::optional<QStringList> applyEntry(const RecoveryEntry& entry, const QString& configPath,
                                      const QString& journalPath, bool journal, QString* failedFile)
{
    // The record is loaded afresh for each entry, so it shows what earlier entries of the same
    // connection wrote.
    RecordStore store(configPath);
    ConnectionRecord record = store.load(entry.connection);
    const qint64 current = record.used;
    const qint64 currentRemaining = record.remaining;
    // A reset the connection made at its start and could not write: applied once,
    // unless the record shows it (or a later one) already.
    const QDate resetNext = readDayFirst(entry.reset.left(10));
    // A reset waits when the ledger's date is later than the record's next reset, or when the
    // record has none. A ledger date of 15/06/2024 applies against a record at 15/05/2024, but not
    // against 15/06/2024 or later.
    const bool resetWaits =
        resetNext.isValid() && (!record.nextReset.isValid() || record.nextReset < resetNext);
    // What the record would hold once this entry is written; when the reset applies, the received
    // and sent counts restart from 0.
    ConnectionRecord expected = record;
    if (resetWaits) {
        expected.nextReset = resetNext;
        expected.resetDay = resetDay(entry.reset);
        expected.received = 0;
        expected.sent = 0;
    }
    // As the disconnection would have written it, from the ledger's own count,
    // so that applying it twice writes the same values. The volume up to the
    // last reading goes in the same replace as the times: times found written
    // mean the volume is there too.
    expected.used = entry.usedAtStart;
    expected.addUsed(entry.seconds);
    const QPair<qint64, qint64> volume = recoveredVolume(entry);
    const bool volumeKnown = volume.first >= 0;
    expected.addVolume(volume.first, volume.second);
    // A later count already written (at the disconnection or at the end of the
    // program, after the ledger's last write failed) is never lowered.
    const bool newer = !resetWaits && current > expected.used && current != entry.usedAtStart;
    // The times count as written when the ledger says so, when a newer count is there, or when
    // used and remaining already match what would be written. A start after a half-done apply
    // therefore does not write the record again.
    const bool timesThere =
        entry.timesWritten || newer ||
        (!resetWaits && current == expected.used && currentRemaining == expected.remaining);
    const QString line = entry.journalLine + journalDuration(entry.seconds);
    // The journal line is dated by the connection's end: a start at 23:50 on 31/05 with 1200
    // seconds counted goes under 01/06.
    const QDate day = entry.start.addSecs(entry.seconds).date();
    // With the journal off, neither the journal line nor the volume line is written.
    const bool lineThere = !journal || entry.lineWritten || journalHasLine(journalPath, day, line);
    // The volume file's line, after the journal line, as a disconnection writes it.
    const QString volumePath = QFileInfo(journalPath).dir().filePath(kVolumeFile);
    const VolumeLine volumeLine{day, entry.start.time(), entry.connection, volume.first,
                                volume.second};
    // Written right after the journal line, or marked as waiting.
    const bool volumeThere = !journal || !volumeKnown ||
                             (entry.lineWritten && !entry.volumeWaits) ||
                             volumeFileHasLine(volumePath, volumeLine);

    // The writes go in order: record, then journal, then volume file. The first failure stops the
    // entry and names its file. What was written before it stays, and the checks above find it
    // written on the next try.
    if (!timesThere && !store.save(expected)) {
        *failedFile = configPath;
        return std::nullopt;
    }
    // Filled by appendJournalLine when the journal was set aside and a new one started.
    QString aside;
    if (!lineThere && !appendJournalLine(journalPath, day, line, &aside)) {
        *failedFile = journalPath;
        return std::nullopt;
    }
    if (!volumeThere && !appendVolumeLine(volumePath, volumeLine)) {
        *failedFile = volumePath;
        return std::nullopt;
    }
    const QString volumeSaid =
        volumeKnown ? QCoreApplication::translate("chronelle::Recovery",
                                                  "Volume de données ajouté: %1 reçus, %2 envoyés.")
                          .arg(formatVolume(volume.first), formatVolume(volume.second))
                    : QString();

    QStringList said;
    if (!aside.isEmpty())
        said << QCoreApplication::translate("chronelle::Recovery",
                                            "Le journal des connexions avait atteint sa taille "
                                            "limite (1 Go); il a été mis de côté sous le nom: "
                                            "%1, et un nouveau journal a été commencé.")
                    .arg(aside);
    // An entry that never ended is always reported, even when its time had already been written.
    if (!entry.ended) {
        said << QCoreApplication::translate("chronelle::Recovery",
                                            "La dernière connexion à <%1> ne s'est pas terminée "
                                            "normalement.")
                    .arg(entry.connection);
        // The time is said to be recovered only when neither a newer count nor the ledger's flag
        // shows it written.
        if (!newer && !entry.timesWritten) {
            said << QCoreApplication::translate("chronelle::Recovery",
                                                "Le temps compté jusqu'alors a été récupéré et "
                                                "ajouté au temps de connexion: %1.")
                        .arg(journalDuration(entry.seconds));
            if (!volumeSaid.isEmpty())
                said << volumeSaid;
        } else
            said << QCoreApplication::translate("chronelle::Recovery",
                                                "Son temps de connexion était déjà enregistré.");
        if (resetWaits && !timesThere)
            said << QCoreApplication::translate("chronelle::Recovery",
                                                "Sa réinitialisation mensuelle a été enregistrée.");
        return said;
    }
    // The connection ended normally; what its end could not write is written
    // now, and said as it is.
    if (timesThere && lineThere && volumeThere)
        return said;
    // The end time shown is the start plus the seconds counted.
    const QDateTime end = entry.start.addSecs(entry.seconds);
    said << QCoreApplication::translate("chronelle::Recovery",
                                        "La connexion à <%1> terminée le %2 à %3 n'avait pas pu "
                                        "être enregistrée entièrement.")
                .arg(entry.connection, shownDate(end.date()),
                     end.toString(QStringLiteral("HH:mm:ss")));
    if (!timesThere)
        said << QCoreApplication::translate("chronelle::Recovery",
                                            "Son temps de connexion (%1) a maintenant été "
                                            "enregistré.")
                    .arg(journalDuration(entry.seconds));
    if (!timesThere && !volumeSaid.isEmpty())
        said << volumeSaid;
    if (resetWaits && !timesThere)
        said << QCoreApplication::translate(
            "chronelle::Recovery", "Sa réinitialisation mensuelle a maintenant été enregistrée.");
    if (!lineThere)
        said << QCoreApplication::translate("chronelle::Recovery",
                                            "Sa ligne du journal a maintenant été écrite.");
    if (!volumeThere)
        said << QCoreApplication::translate(
            "chronelle::Recovery", "Son volume de données a maintenant été écrit dans le fichier "
                                   "des volumes.");
    return said;
}
} // namespace

RecoveryOutcome applyPendingRecovery(const QString& recoveryPath, const QString& configPath,
                                     const QString& journalPath, const SettingsStore& settings)
{
    RecoveryOutcome outcome;
    const QFileInfo info(recoveryPath);
    // QFileInfo::exists follows links, so a link pointing to nothing is still let through to
    // readOwnFile.
    if (!info.exists() && !info.isSymLink())
        return outcome;
    QByteArray content;
    const FileState state = readOwnFile(recoveryPath, &content, sizeLimitFor(recoveryPath));
    if (state == FileState::Missing)
        return outcome;
    const std::optional<std::vector<RecoveryEntry>> read =
        state == FileState::Read ? readRecoveryEntries(content) : std::nullopt;
    if (!read) {
        // An empty name means the file could not be moved; the message then gives its original
        // path.
        const QString aside = setFileAside(recoveryPath);
        outcome.kind = RecoveryOutcome::SetAside;
        outcome.message = lines(
            {QCoreApplication::translate("chronelle::Recovery",
                                         "Le fichier de récupération de la dernière connexion est "
                                         "illisible."),
             aside.isEmpty() ? QCoreApplication::translate("chronelle::Recovery",
                                                           "Il n'a pas pu être mis de côté:")
                             : QCoreApplication::translate("chronelle::Recovery",
                                                           "Il a été mis de côté sous le nom:"),
             aside.isEmpty() ? recoveryPath : aside});
        return outcome;
    }

    // In order: an entry that cannot be written holds back the later ones, so
    // that the journal keeps the order of the connections.
    const bool journal = loadSettings(settings).journal;
    QStringList said;
    std::size_t applied = 0;
    QString failedFile;
    // `applied` ends as the index of the first entry that failed, or as the number of entries when
    // all were written.
    for (; applied < read->size(); ++applied) {
        const std::optional<QStringList> done =
            applyEntry((*read)[applied], configPath, journalPath, journal, &failedFile);
        if (!done)
            break;
        said += *done;
    }

    if (applied < read->size()) {
        // The failed entry and every later one remain in `outcome.remaining`; when some were
        // applied, the file is rewritten with only these.
        outcome.remaining.assign(read->begin() + qsizetype(applied), read->end());
        // What was applied leaves the file, when it can be written.
        if (applied > 0)
            writeFileAtomically(recoveryPath, recoveryContent(outcome.remaining));
        // The ledger stays for the next start; the user must know meanwhile.
        const RecoveryEntry& failed = (*read)[applied];
        // The message names the file whose write failed: the record file, the journal, or
        // otherwise the volume file.
        outcome.kind = RecoveryOutcome::NotWritten;
        outcome.message = lines(
            said +
            QStringList{failedFile == configPath
                            ? QCoreApplication::translate("chronelle::Recovery",
                                                          "Le temps de connexion de <%1> n'a pas "
                                                          "pu être enregistré dans le fichier:")
                                  .arg(failed.connection)
                        : failedFile == journalPath
                            ? QCoreApplication::translate("chronelle::Recovery",
                                                          "La ligne du journal de la connexion à "
                                                          "<%1> n'a pas pu être écrite dans le "
                                                          "fichier:")
                                  .arg(failed.connection)
                            : QCoreApplication::translate("chronelle::Recovery",
                                                          "Le volume de données de la connexion à "
                                                          "<%1> n'a pas pu être écrit dans le "
                                                          "fichier:")
                                  .arg(failed.connection),
                        failedFile,
                        QCoreApplication::translate("chronelle::Recovery",
                                                    "Vérifiez que le dossier est accessible en "
                                                    "écriture et qu'il reste de la place sur le "
                                                    "disque. Le programme réessaiera au prochain "
                                                    "démarrage.")});
        return outcome;
    }
    // Every entry was written, so the file goes. Nothing is reported when no entry had anything to
    // say, for instance when all were already written.
    QFile::remove(recoveryPath);
    outcome.kind = said.isEmpty() ? RecoveryOutcome::Nothing : RecoveryOutcome::Recovered;
    outcome.message = lines(said);
    return outcome;
}

void removeStaleTemporaries(const QString& folder)
{
    // A name is matched when it is one of the listed file names, a dot, and exactly six letters or
    // digits: "config.ini.a1B2c3" is removed, but "config.ini.bak" and "config.ini.a1B2c3d" are
    // not.
    static const QRegularExpression temporary(
        QStringLiteral("^(config\\.ini|journal\\.txt|recuperation\\.ini|demo-phonebook\\.ini|"
                       "formulaire\\.(htm|rtf|txt))\\.[A-Za-z0-9]{6}$"));
    const QDir dir(folder);
    // Hidden and system files are listed too; a file that cannot be removed is left in place
    // without notice.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (temporary.match(name).hasMatch())
            QFile::remove(dir.filePath(name));
    }
}

} // namespace chronelle
