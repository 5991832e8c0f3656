#pragma once
// The recovery ledger: while a connection runs, a small file in the data folder
// holds what its disconnection would write, rewritten every minute. A crash, a
// kill or the end of the X server leaves it behind, and the next start applies
// it, so at most a minute of connected time is lost.

#include "core/services.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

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
};

// The file's bytes, and back; nullopt when the content is damaged.
QByteArray recoveryContent(const RecoveryEntry& entry);
std::optional<RecoveryEntry> readRecovery(const QByteArray& content);

// The data folder's ledger file.
QString RecoveryPath();

class RecoveryLedger
{
  public:
    explicit RecoveryLedger(QString path = RecoveryPath()) : m_path(std::move(path)) {}

    // At a successful connection: the file with no second counted yet.
    bool begin(const RecoveryEntry& entry);
    // The seconds counted so far, the file replaced atomically.
    bool update(qint64 seconds);
    // At the disconnection, before the record and the journal are written: the
    // final count, marked as a connection that ended, so that a write that fails
    // leaves the file for the next start to finish.
    bool finish(qint64 seconds);
    // Writes the file again as it stands (at the end of the program, when the last
    // write may have failed).
    bool flush();
    // At a normal disconnection, once the record and the journal are written.
    bool clear();

    bool active() const { return m_active; }
    // The file holds a connection that ended but whose writes failed.
    bool ended() const { return m_active && m_entry.ended; }
    // True once per connection, the first time the file could not be written:
    // from then on a crash would lose the time since the last write, and the
    // user is told so once.
    bool takeFailureNotice();
    const QString& path() const { return m_path; }

  private:
    QString m_path;
    RecoveryEntry m_entry;
    bool m_active = false;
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
QString unsavedConnectionMessage(const QString& connection, bool timesWritten, bool journalWritten,
                                 const QString& configPath, const QString& journalPath);

// What the start found.
struct RecoveryOutcome {
    enum Kind { Nothing, Recovered, NotWritten, SetAside } kind = Nothing;
    QString message; // for the user; "" when there is nothing to say
};

// At start, before the counter window reads its records: a ledger left behind is
// applied as the disconnection would have done it ("temps connecte" and "temps
// restant" of the record, the journal line with the counted duration), then
// removed. Applying twice changes nothing more. A damaged ledger is renamed aside.
// The ledger of a connection that ended but whose writes failed is finished as
// well; the message says so, and nothing when everything was written since. A
// record that already holds a later count than the ledger's (written after the
// ledger's last write failed) keeps it.
RecoveryOutcome applyPendingRecovery(const QString& recoveryPath, const QString& configPath,
                                     const QString& journalPath, const SettingsStore& settings);

// Removes the temporary files an interrupted atomic write leaves beside the
// program's files ("config.ini.Ab12Cd"). Only one copy of the program runs.
void removeStaleTemporaries(const QString& folder);

} // namespace chronelle
