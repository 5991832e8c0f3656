#pragma once
// The recovery ledger: while a connection runs, a small file in the data folder
// holds what its disconnection would write, rewritten every minute. A crash, a
// kill or the end of the X server leaves it behind, and the next start applies
// it, so at most a minute of connected time is lost. It keeps the line's byte
// counters too, read at the start and at each write, so that the volume up to
// the last write is recovered with the time. Connections that ended but whose
// times, reset, journal line or volume could not be written stay in it too,
// each in its own section, in the order of the connections, until they are
// written.

#include "core/services.h"

#include <QByteArray>
#include <QDateTime>
#include <QPair>
#include <QString>

#include <optional>
#include <vector>

namespace chronelle
{

inline const QString kRecoveryFile = QStringLiteral("recuperation.ini");

struct RecoveryEntry {
    QString connection;     // the record's section
    QDateTime start;        // when the dial succeeded
    qint64 usedAtStart = 0; // "temps connecte" when counting began
    QString journalLine;    // begun: "Fai:... - Début:hh:nn:ss - Durée:"
    qint64 seconds = 0;     // counted so far
    bool ended = false;     // the connection ended; only its writes were left undone
    // What is already on disk of a connection that ended.
    bool timesWritten = false;
    bool lineWritten = false;
    // The monthly reset made at the connection's start while the record could not
    // be written ("dd/mm/yyyy[DD]", the next reset after it); "" when none waits.
    QString reset{};
    // The line's byte counters (cumulative, as the dial-up service reads them)
    // at the connection's start and at the last reading, the end's for a
    // connection that ended; -1 when not known (a file written before the
    // ledger kept them): the volume is their growth, unknown adds nothing.
    qint64 receivedAtStart = -1;
    qint64 sentAtStart = -1;
    qint64 receivedLast = -1;
    qint64 sentLast = -1;
    // A connection that ended: its volume file's line waits to be written
    // (after its journal line). The line of a connection whose journal line is
    // not written yet is written with it.
    bool volumeWaits = false;
    int id = 0; // in the running program only: which connection
    // In the running program only: left by an earlier run, applied at a later
    // start; what this run writes never stands for it.
    bool adopted = false;
};

// The bytes received and sent in the entry's connection up to its last
// reading; -1 each when not known.
QPair<qint64, qint64> recoveredVolume(const RecoveryEntry& entry);

// The file's bytes, and back; nullopt when the content is damaged. The first
// entry is in the section "recuperation", the next ones in "recuperation 2",
// "recuperation 3"..., so that a file of one entry reads as it always did.
QByteArray recoveryContent(const RecoveryEntry& entry);
QByteArray recoveryContent(const std::vector<RecoveryEntry>& entries);
// The first entry.
std::optional<RecoveryEntry> readRecovery(const QByteArray& content);
std::optional<std::vector<RecoveryEntry>> readRecoveryEntries(const QByteArray& content);

// The data folder's ledger file.
QString RecoveryPath();

class RecoveryLedger
{
  public:
    explicit RecoveryLedger(QString path = RecoveryPath()) : m_path(std::move(path)) {}
    void setPath(const QString& path) { m_path = path; }

    // At a successful connection: the file with no second counted yet, after the
    // connections that still wait. The new entry's id is entry.id when set.
    bool begin(const RecoveryEntry& entry);
    // The running connection's seconds counted so far, the file replaced atomically.
    bool update(qint64 seconds);
    // At the disconnection, before the record and the journal are written: the
    // final count, marked as a connection that ended, so that a write that fails
    // leaves the file for the next start to finish.
    bool finish(qint64 seconds);
    // The line's counters, kept in memory for the next write: at the running
    // connection's start, at a reading while it runs (an unknown reading keeps
    // the one before), at the end of connection `id`.
    void setStartCounters(qint64 received, qint64 sent);
    void setLastCounters(qint64 received, qint64 sent);
    void setEndCounters(int id, qint64 received, qint64 sent);
    // The running connection, or the last one that ended; 0 when none.
    int currentId() const;
    // What was written since: the record of `name` (every connection of it, and
    // its reset), the journal line of connection `id`. Connections with nothing
    // left to write leave the file, which is written again (removed when empty).
    // False when the file could not be written.
    bool timesWritten(const QString& name);
    bool lineWritten(int id);
    bool volumeWritten(int id);
    // What a disconnection wrote, in one write of the file: the record of
    // connection `id`'s name, its journal line; whether its volume file's line
    // still waits. The file is written even when nothing was, for the counters
    // set since.
    bool settle(int id, bool times, bool line, bool volumeWaits);
    // Entries left by an earlier run that could not be applied: kept in the file.
    void adopt(const std::vector<RecoveryEntry>& entries);
    // Writes the file again as it stands (at the end of the program, when the last
    // write may have failed).
    bool flush();
    // Everything written: the file is removed.
    bool clear();

    bool active() const { return !m_entries.empty(); }
    // The file holds only connections that ended but whose writes failed.
    bool ended() const { return active() && !running(); }
    bool running() const { return active() && !m_entries.back().ended; }
    // The connections that wait for their writes, in order.
    const std::vector<RecoveryEntry>& entries() const { return m_entries; }
    // True once per connection, the first time the file could not be written:
    // from then on a crash would lose the time since the last write, and the
    // user is told so once.
    bool takeFailureNotice();
    const QString& path() const { return m_path; }

  private:
    bool write();
    bool prune();

    QString m_path;
    std::vector<RecoveryEntry> m_entries;
    int m_nextId = 1;
    bool m_failed = false;
    bool m_failureTold = false;
};

// For the user, when the ledger cannot be written.
// `folderWritable`: whether the ledger's folder can be written at all (a
// read-only folder is named as the cause, else the disk's free space).
QString ledgerUnwritableMessage(const QString& ledgerPath, bool folderWritable = true);

// How often the times and journal lines a disconnection could not write are
// tried again while the program runs.
constexpr int kRetrySeconds = 30;

// For the user, after a disconnection that could not write everything: which
// file, and what it lacks ("" when both were written).
// `cause`: why the first file could not be written (writeFailureCause), "" when
// not known.
QString unsavedConnectionMessage(const QString& connection, bool timesWritten, bool journalWritten,
                                 const QString& configPath, const QString& journalPath,
                                 const QString& cause = QString());

// For the user, at the end of the program, when connections' writes still fail:
// which connections, and whether the ledger keeps them for the next start; which
// connections' volume alone could not be written (kept with them, or lost when
// the ledger could not be written either).
QString unsavedAtExitMessage(const QStringList& connections, bool kept, const QString& ledgerPath,
                             const QStringList& volumes = {});

// What the start found.
struct RecoveryOutcome {
    enum Kind { Nothing, Recovered, NotWritten, SetAside } kind = Nothing;
    QString message; // for the user; "" when there is nothing to say
    // The entries that could not be applied (NotWritten), in order.
    std::vector<RecoveryEntry> remaining;
};

// At start, before the counter window reads its records: a ledger left behind is
// applied, entry by entry in order, as the disconnections would have done it
// ("temps connecte" and "temps restant" of the record, a reset not written, the
// journal line with the counted duration), then removed. Applying twice changes
// nothing more. A damaged ledger is renamed aside. The entries of connections
// that ended but whose writes failed are finished as well; the message says
// exactly what was written, and nothing when everything was written since. A
// record that already holds a later count than the ledger's (written after the
// ledger's last write failed) keeps it. Entries that cannot be written stay in
// the file (and in `remaining`), with those after them.
RecoveryOutcome applyPendingRecovery(const QString& recoveryPath, const QString& configPath,
                                     const QString& journalPath, const SettingsStore& settings);

// Removes the temporary files an interrupted atomic write leaves beside the
// program's files ("config.ini.Ab12Cd"). Only one copy of the program runs.
void removeStaleTemporaries(const QString& folder);

} // namespace chronelle
