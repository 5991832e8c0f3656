#pragma once
// A connection session: the selected dial-up connection and its record, the
// line's state, the seconds counted on the monotonic clock (sleep included:
// a line that stays up while the machine sleeps is billed), the warning count
// and the journal line of the running connection. Windows show it and forward
// what the user does; the dial-up service tells it when a dial or hang-up ends
// and when a line goes down.

#include "core/connectionrecord.h"
#include "core/recovery.h"
#include "core/services.h"
#include "core/volume.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTime>

#include <map>
#include <optional>
#include <vector>

class QTimer;

namespace chronelle
{

class ConnectionSession : public QObject
{
    Q_OBJECT
  public:
    enum class LineState { Idle, Dialling, Connected, HangingUp };
    Q_ENUM(LineState)

    ConnectionSession(const Services& services, RecordStore store, QObject* parent = nullptr);

    // The selected connection: its stored credentials (cleared when they cannot
    // be read: a password never goes to another provider) and its record, with
    // empty times repaired to 0. False when the credentials could not be read,
    // and while a line is up (its record is the session's until it ends).
    bool select(const QString& name);
    // No connection selected (the record last shown stays as it was).
    void clearSelection() { m_selected.clear(); }
    // The selected connection again, as it is now on disk.
    void reload() { select(m_selected); }
    const QString& selectedName() const { return m_selected; }
    const ConnectionRecord& record() const { return m_record; }
    QString user() const { return m_user.trimmed(); }
    QString password() const { return m_password.trimmed(); }

    LineState state() const { return m_state; }
    bool isConnected() const { return m_state == LineState::Connected; }
    // A dial or a hang-up is under way.
    bool isBusy() const
    {
        return m_state == LineState::Dialling || m_state == LineState::HangingUp;
    }
    // The connection whose line is up or being dialled.
    const QString& lineName() const { return m_lineName; }

    // The running connection's values.
    qint32 ConnectionSeconds() const { return m_connectionSeconds; }
    // The used time as it is now, the seconds no tick has counted yet included
    // (the counter hidden in the tray does not tick). Counts nothing.
    qint64 liveUsedSeconds() const;
    qint64 WarningSeconds() const { return m_warningSeconds; }
    qint32 WarningTickCount() const { return m_warningTickCount; }
    const QString& JournalLine() const { return m_journalLine; }
    // The time of day the running connection is counted from.
    QTime startTime() const { return m_startTime; }

    RecordStore& store() { return m_store; }
    QTimer* tickTimer() const { return m_tick; }
    QTimer* ledgerTimer() const { return m_ledgerTimer; }
    // How often a running connection's seconds reach the recovery ledger: a
    // minute unless CHRONELLE_LEDGER_SECONDS asks for less (1 to 60).
    static int ledgerIntervalSeconds();
    // Runs only while a finished connection's times or journal line wait to be
    // written.
    QTimer* retryTimer() const { return m_retryTimer; }

    // At start: a connection the program could not finish is recorded first.
    RecoveryOutcome applyRecovery();
    // At start: the records of the listed connections, repaired where missing.
    void repairRecords(const QStringList& entries);

    // The selected connection would be hung up as soon as it is up: its
    // allowance is used up and the hang-up at the allowance is on.
    bool dialWouldBeCut() const;
    // Dials the selected connection; dialSucceeded() or dialFailed() follows.
    void dial();
    // Gives up the dial under way; dialCancelled() follows instead of dialFailed().
    void cancelDial();
    // The listed line that is up and not dialled here, when the setting
    // "suivi automatique" asks to count such lines; "" otherwise.
    QString lineToTakeOver() const;
    // Counts a listed line already up, opened outside the program, exactly as
    // a dialled one (the entry selected, its monthly reset, the ledger, the
    // journal line, seconds from now); lineTakenOver() follows. False while a
    // line is dialled, up or hung up here.
    bool takeOver(const QString& name);
    // Milliseconds on the monotonic clock until the used time reaches `used`
    // (0 when it has), as the count goes; -1 when no line is up.
    qint64 msUntilUsed(qint64 used) const;
    // The one-second tick runs only while someone looks at the counter; the
    // seconds meanwhile are counted at the next tick or finish() all the same.
    void setTicking(bool ticking);
    bool isTicking() const { return m_ticking; }
    // Hangs up every dial-up line without bookkeeping (a line the program did
    // not open); hangUpDone() follows.
    void hangUpLines();
    // Finishes the running connection: the last seconds counted, the record and
    // the journal written, then the line hung up; connectionFinished() follows.
    // The button, a dropped line, leaving the program and the end of the
    // session all come here.
    void finish();

    // The volume of the running connection as it is now: asks the line's
    // counters (only while a volume allowance is set and the line is up);
    // liveVolume() follows.
    void readLiveVolume();
    // The period's volume counted against the allowance, this connection's
    // last reading included.
    qint64 liveCountedVolume() const;
    // The warning's blinking for the next ticks (ten, then the frame again): a
    // percentage of the time allowance was reached.
    void blinkWarning();
    // The warnings told and the extensions taken in the period, kept in the
    // record at once so that a restart does not tell them again.
    void keepPlanState(const ToldAlerts& told, const Extensions& extensions);

    // The one-second tick: counts the elapsed seconds, sees a dropped line and
    // the warning range.
    void tick();
    // The recovery ledger's save: the seconds counted so far, counting nothing.
    void saveLedger();
    // When the program ends: times a disconnection could not write are written
    // now; what still fails stays in the ledger for the next start. False when
    // the ledger could not be written either.
    bool saveBeforeExit();
    // The connections whose times, reset or journal line still wait to be
    // written (kept in the ledger for the next start, with their volume), in order.
    QStringList unsavedConnections() const;
    // The connections whose volume file's line alone still waits to be
    // written (kept in the ledger for the next start too).
    QStringList unsavedVolumes() const;
    // Times and journal lines that could not be written, written now if they
    // can be (the retry timer, and before any other write); true when nothing
    // is left waiting.
    bool writeUnsaved();
    bool hasUnsaved() const
    {
        return !m_unsaved.empty() || !m_unsavedLines.empty() || !m_unsavedVolumes.empty();
    }

  signals:
    void selectionChanged(const QString& name);
    // The record was loaded again (a selection, a connection, a reset).
    void recordChanged();
    // Seconds were counted: the used time grew, the remaining time followed.
    void usedTimeChanged(qint64 used);
    void stateChanged(chronelle::ConnectionSession::LineState state);
    // `reset`: the monthly reset took place at this connection.
    void dialSucceeded(const QString& name, bool reset);
    // `reason`: what the dial-up service said, "" when nothing.
    void dialFailed(const QString& name, const QString& reason);
    void dialCancelled(const QString& name);
    // A line opened outside the program is counted (takeOver()); `reset` as above.
    void lineTakenOver(const QString& name, bool reset);
    // The running connection's line went down by itself (the desktop, the
    // provider): it is finished, `seconds` counted in it.
    void lineDropped(const QString& name, qint64 seconds);
    void hangUpDone(bool linesDown);
    void connectionFinished(const QString& name, bool linesDown);
    // A tick in the warning range; `count` ticks so far in this connection.
    void warning(int count);
    // The record or the journal of a finished connection could not be written.
    void saveFailed(const QString& name, bool timesWritten, bool journalWritten);
    // The recovery ledger could not be written; once per connection.
    void ledgerUnwritable(const QString& path);
    // At a connection, the stored reset date could not be right (a clock once
    // far ahead) and was replaced; the used time was kept.
    // The journal reached its size limit: it was renamed `aside` and a new one begun.
    void journalSetAside(const QString& journalPath, const QString& aside);
    void resetDateReplaced(const QString& name, const QString& nextValue);
    // The data volume of a finished connection was added to its record (and,
    // with the journal, to the volume file; what cannot be written yet is kept
    // and tried again with the times). It follows the connection's end once the
    // line's counters have been read; an unknown volume adds nothing.
    void volumeCounted(const QString& name, qint64 received, qint64 sent);
    // The line stayed up while the machine slept `seconds`: they are counted.
    void sleptThrough(const QString& name, qint64 seconds);
    // A reading of the line's counters during the connection: the period's
    // volume counted against the allowance.
    void liveVolume(qint64 counted);
    // Values of the record that did not read and are taken as their defaults;
    // once per connection and key while the program runs.
    void damagedValues(const QString& name, const QStringList& keys);

  private:
    void setState(LineState state);
    // Tells, back in the event loop, that the journal was set aside at its limit.
    void tellJournalSetAside(const QString& aside);
    void onDialFinished(const QString& entry, bool connected);
    void onHangUpFinished(bool linesDown);
    void onLineDown(const QString& entry);
    void onCountersRead(const QString& entry, qint64 received, qint64 sent);
    // When the line's counters are read: at the start, at each ledger write, at the end.
    // Live: during the connection, for the volume allowance.
    enum class Reading { Start, Ledger, End, Live };
    void requestCounters(Reading kind);
    void writeEnd(qint64 received, qint64 sent);
    bool beginCounting();
    void startTick();
    void dropped();
    qint64 elapsedSeconds() const;
    qint64 countElapsedSeconds();
    void keepUnsaved(const ConnectionRecord& record, bool written);
    void useUnsavedTimes();
    void tellDamaged();
    void tellLedgerFailure();
    void onAboutToSleep();
    void onResumed();
    void delaySleep(bool delay);

    Services m_services;
    RecordStore m_store;
    QString m_selected;
    QString m_user, m_password;
    ConnectionRecord m_record;
    LineState m_state = LineState::Idle;
    QString m_lineName;
    bool m_finishing = false;
    bool m_cancelling = false; // the user gave up the dial under way
    bool m_ticking = true;
    bool m_leaveOtherLineUp = false; // a dropped line's finish() hangs up nothing

    qint32 m_connectionSeconds = 0;
    qint64 m_warningSeconds = 0;
    qint32 m_warningTickCount = 0;
    int m_blinkTicks = 0; // ticks left of a percentage's blinking
    QString m_journalLine;
    qint64 m_usedAtStart = 0;
    qint64 m_dialledAtMs = 0;
    qint64 m_timerStartMs = 0;
    qint64 m_secondsBeforeTimer = 0;
    QTimer* m_tick = nullptr;
    QTimer* m_ledgerTimer = nullptr;
    RecoveryLedger m_ledger{QString()};
    // From the machine's announced sleep to its resume, the count stands at the
    // moment it went to sleep (-1: awake): a line found down at the resume is
    // finished then, a line still up gets the slept time.
    qint64 m_sleptAtMs = -1;
    QDate m_sleptOn;

    // The line's byte counters, read at the connection, at each ledger write
    // (kept there, so that a crash keeps the volume too) and at its end; the
    // volume is their growth. Requests are answered in the order asked.
    struct CounterRequest {
        QString entry;
        int connection = 0; // which connection (m_connectionCount) it belongs to
        Reading kind = Reading::Start;
    };
    QList<CounterRequest> m_counterRequests;
    QMap<int, QPair<qint64, qint64>> m_startCounters; // connection -> its first reading
    // A finished connection whose record and journal line wait for the line's
    // last counters, so that its times and its volume go in one replace of the
    // record file (the ledger holds its final seconds meanwhile).
    struct Ending {
        QString name;
        int connection = 0;
        qint64 usedAtStart = 0;
        qint64 seconds = 0;
        QString journalLine;
        QDate day;
        QTime start;
        bool journal = false;
        int ledgerId = 0;
    };
    std::optional<Ending> m_ending;
    // The hang-up ended while the record still waited for the counters.
    std::optional<bool> m_hungUpWhileEnding;
    int m_connectionCount = 0;
    QTime m_startTime;
    // The running connection's volume at its last reading.
    qint64 m_liveReceived = 0;
    qint64 m_liveSent = 0;
    QStringList m_damagedTold; // "name\nkey" told already

    // Finished connections whose record could not be written (a full disk, a
    // read-only folder), by name: written at the next chance instead of being lost.
    std::map<QString, ConnectionRecord> m_unsaved;
    // Finished lines the journal could not take, in the order of the connections:
    // a later line is never written before them.
    struct UnsavedLine {
        QDate day;
        QString line;
        int id = 0; // the connection's entry in the ledger
    };
    std::vector<UnsavedLine> m_unsavedLines;
    // Volume file lines not written yet, in order; each waits for its journal line.
    struct UnsavedVolume {
        VolumeLine line;
        int ledgerId = 0;
    };
    std::vector<UnsavedVolume> m_unsavedVolumes;
    QTimer* m_retryTimer = nullptr;
    struct PendingFailure {
        bool record = false, journal = false;
    } m_failure;
};

} // namespace chronelle
