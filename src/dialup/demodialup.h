#pragma once
// The demo phonebook: dial-up entries kept in "demo-phonebook.ini" in the data
// folder, so that the program can be tried without a modem. One section per
// entry; its keys say how the pretend line behaves. The connection table lives
// in the process. The key "externe" stands for another program: set to 1 in the
// file, it brings the entry's line up from outside; set to 0, it takes it down.
// The file is watched, not polled. A line's byte counters grow at the
// entry's simulated rates ("debit recu", "debit envoye": bytes per second)
// from the moment it came up.

#include "core/dialupservice.h"
#include "core/paths.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QMap>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

namespace chronelle
{

class Clock;

// The phonebook written when none exists: entries that connect, fail, have no
// password, and drop by themselves.
QByteArray demoPhonebookSample();

class DemoDialup : public DialupService
{
    Q_OBJECT
  public:
    // Stands for the dial time in tests: told the milliseconds, it returns once
    // they have passed, and the dial ends there and then.
    using Waiter = std::function<void(int ms)>;

    // `clock` measures how long a line has been up (null: the system's monotonic
    // clock); `waiter` replaces the dial's timer (tests).
    explicit DemoDialup(QString phonebookPath, const Clock* clock = nullptr, Waiter waiter = {});

    QString backendName() const override { return QStringLiteral("demo"); }
    QStringList entries() override;
    bool entryDialParams(const QString& entry, QString* user, QString* password) override;
    void startDial(const QString& entry, const QString& user, const QString& password) override;
    void startHangUp() override;
    void startHangUpLine(const QString& entry) override;
    bool isConfigured() override;
    bool isConnected() override;
    QString connectedEntry() override;
    bool hasEditor(const ShellService& shell) const override;
    bool openEditor(ShellService& shell) override;
    void requestCounters(const QString& entry) override;

    QString phonebookPath() const { return m_path; }

    // Keys of an entry.
    // untranslated-begin: keys of the demo phonebook
    static inline const QString kUser = QStringLiteral("utilisateur");
    static inline const QString kPassword = QStringLiteral("mot de passe");
    static inline const QString kResult = QStringLiteral("resultat");
    static inline const QString kDelay = QStringLiteral("delai");
    static inline const QString kDuration = QStringLiteral("duree");
    static inline const QString kExternal = QStringLiteral("externe");
    static inline const QString kRateReceived = QStringLiteral("debit recu");
    static inline const QString kRateSent = QStringLiteral("debit envoye");
    // untranslated-end
    // About what a 56k modem carries at its best, and a tenth of it back.
    static constexpr qint64 kDefaultRateReceived = 5000;
    static constexpr qint64 kDefaultRateSent = 500;
    static constexpr int kDefaultDelayMs = 1500;
    static constexpr int kMaxDelayMs = 600000;
    static constexpr int kMaxEntries = 256;

  private:
    struct Entry {
        QString section; // as written in the file
        QString name;    // as listed: at most 256 bytes
    };
    // Reads the phonebook, writing the sample first when there is none.
    QList<Entry> readEntries(QByteArray* content);
    const Entry* find(const QList<Entry>& list, const QString& name) const;
    qint64 nowMs() const;
    bool isUp(qint64 dropsAtMs) const;
    void dialTimeUp(int dial, const QString& entry, const QString& name, bool fails,
                    qint64 seconds);
    void dropEndedLines();
    void armDropTimer();
    // The file changed (or appeared, or went): lines opened or closed outside.
    void phonebookChanged();
    void watch();
    // Entries whose "externe" key says their line is up.
    QSet<QString> externalLines(const QByteArray& content) const;
    // A line came up: its counters start from zero at the rates of the file.
    void lineCameUp(const QString& name, const QByteArray& content);
    // Hangs up the lines of `down`: a line opened outside is closed in the file
    // too, so that setting its key to 1 again opens it again.
    void closeLines(QStringList down); // a copy: m_order itself may be given
    // A line ended at monotonic `atMs`: its last counters are kept.
    void lineEnded(const QString& name, qint64 atMs);

    struct Counting {
        qint64 upSinceMs = 0;
        qint64 rateReceived = kDefaultRateReceived;
        qint64 rateSent = kDefaultRateSent;
        qint64 received(qint64 atMs) const;
        qint64 sent(qint64 atMs) const;
    };
    QMap<QString, Counting> m_counting;           // lines up
    QMap<QString, QPair<qint64, qint64>> m_ended; // last counters of lines that went down

    QString m_path;
    const Clock* m_clock;
    Waiter m_waiter;
    QElapsedTimer m_monotonic;
    QMap<QString, qint64> m_lines; // entry -> monotonic ms at which it drops, -1 never
    QStringList m_order;           // entries of m_lines in the order their lines came up
    QSet<QString> m_external;      // entries the file said were up outside, last read
    QStringList m_entries;         // the entries last listed, to tell their changes
    QTimer m_dropTimer;
    QTimer m_changeTimer; // gathers the notices of one change of the file
    QFileSystemWatcher m_watcher;
    bool m_dialling = false;
    QString m_dialEntry;
    int m_dialCount = 0;
};

} // namespace chronelle
