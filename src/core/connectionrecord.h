#pragma once
// A connection's record in config.ini as typed values, the allowance arithmetic,
// and the store that reads and writes records.

#include "core/plan.h"
#include "core/records.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace chronelle
{

// The remaining time kept for total T and used U: |T - U|. Whether it is time
// left or time beyond the allowance follows from comparing T and U.
qint64 remainingTime(qint64 total, qint64 used);

struct ConnectionRecord {
    QString name;         // the record's section: the phonebook entry's name
    qint64 total = 0;     // "temps total", 0 = unlimited
    qint64 used = 0;      // "temps connecte"
    qint64 remaining = 0; // "temps restant"
    QDate nextReset;      // "reinitialisation", its date
    int resetDay = 1;     // "reinitialisation", its day in brackets (1-31)
    QString startPage;    // "page de démarrage", trimmed
    qint64 received = 0;  // "octets recus": bytes of the period, reset with the time
    qint64 sent = 0;      // "octets envoyes"
    // "reinitialisation" holds a date that does not read ("xx/yy/zzzz[07]"):
    // the next reset replaces it as an implausible one.
    bool resetUnreadable = false;
    // The plan: the period's kind ("periode", "debut de periode"), the volume
    // allowance ("volume total", 0 = unlimited; "volume compte"), the warnings
    // told and the extensions taken in the current period.
    PeriodRule period;
    qint64 volumeTotal = 0;
    int volumeCount = 2;
    ToldAlerts told;
    Extensions extensions;
    // Keys whose stored value did not read and was taken as its default.
    QStringList damagedKeys;

    bool unlimited() const { return total == 0; }
    // Used beyond a limited allowance.
    bool exceeded() const { return total != 0 && used > total; }
    // The volume counted against the allowance ("volume compte").
    qint64 countedVolume() const { return countedBytes(received, sent, volumeCount); }
    bool volumeLimited() const { return volumeTotal > 0; }
    // Where the line is cut: the allowance and the extension taken, if any.
    qint64 timeLimit() const { return total + (extensions.time ? kExtensionSeconds : 0); }
    qint64 volumeLimit(int unit) const
    {
        return volumeTotal + (extensions.volume ? extensionBytes(unit) : 0);
    }
    // Seconds of a connection: U grows; R follows unless the allowance is unlimited.
    void addUsed(qint64 seconds);
    // A new allowance (the options dialog): U is kept, R = |T - U|, 0 when unlimited.
    void setTotal(qint64 newTotal);
    // The volume of a connection added to the period's (unknown parts, < 0, add nothing).
    void addVolume(qint64 bytesReceived, qint64 bytesSent);
    // The reset of the period when due on `today` (every kind of period): U = 0,
    // R = T, the volume 0, the warnings and extensions of the period forgotten, the
    // next date one period on.
    // False when no reset is due. A stored date too far ahead to be right is
    // replaced by the next one from today, U kept; `corrected` tells so.
    bool applyMonthlyReset(const QDate& today, bool* corrected = nullptr);
    // "dd/mm/yyyy[DD]".
    QString resetText() const { return resetValue(nextReset, resetDay); }
};

// The values a running program keeps for a record while its file cannot be
// written (times, the reset, the volume), put over `record` as read from the file.
void takeWaitingValues(ConnectionRecord& record, const ConnectionRecord& waiting);

// The record file of the data folder.
QString RecordFilePath();

class RecordStore
{
  public:
    explicit RecordStore(QString path = RecordFilePath()) : m_path(std::move(path)) {}
    const QString& path() const { return m_path; }

    // The record as stored; absent or unreadable times read as 0. The file is
    // read once: every value comes from the same version of it.
    ConnectionRecord load(const QString& name) const;
    // The same from the file's content, already read.
    static ConnectionRecord fromContent(const QByteArray& content, const QString& name);
    // Writes every value that differs from the file's in one atomic replace of the
    // file; values that read the same are left as written. True when nothing
    // needed writing.
    bool save(const ConnectionRecord& record);

    // At start, for a record whose total is missing: only the values that are
    // missing or unreadable are written (times 0, the reset of a new
    // record, the default start page); every value that reads is kept.
    bool repairRecord(const QString& name, const QDate& today);
    // At a selection: empty times become "0" in the file.
    bool repairEmptyTimes(const QString& name);

  private:
    QString m_path;
};

// The bookkeeping of a finished connection, the same whether the program ends it
// or the next start finds it in the recovery ledger: the record's used time grows
// by the counted seconds (the remaining time follows unless unlimited) and its
// volume by the connection's, in one replace of the file, and the journal line
// is finished with the duration and appended under `day`.
struct FinishedConnection {
    QString name;
    qint64 usedAtStart = 0; // "temps connecte" when counting began
    qint64 seconds = 0;     // counted in the connection
    QString journalLine;    // begun: "Fai:... - Début:hh:nn:ss - Durée:"
    QDate day;              // the journal's day
    // Values of the record that wait to be written (a reset, earlier times),
    // taken instead of the file's; null when none wait.
    const ConnectionRecord* pending = nullptr;
    // Bytes received and sent in the connection; -1 when not known (nothing added).
    qint64 received = -1;
    qint64 sent = -1;
};
struct DisconnectionWrite {
    ConnectionRecord record; // as it was to be written
    bool recordWritten = true;
    bool journalWritten = true;
    QString journalSetAside; // the full journal's new name, when it was set aside
};
// `journal`: the setting; `skipRepeatedLine`: no line when the day's last line
// is already this one (a ledger applied twice).
DisconnectionWrite writeDisconnection(RecordStore& store, const FinishedConnection& finished,
                                      const QString& journalPath, bool journal,
                                      bool skipRepeatedLine = false);

} // namespace chronelle
