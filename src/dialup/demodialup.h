#pragma once
// The demo phonebook: dial-up entries kept in "demo-phonebook.ini" in the data
// folder, so that the program can be tried without a modem. One section per
// entry; its keys say how the pretend line behaves. The connection table lives
// in the process.

#include "dialup/dialupservice.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMap>
#include <QString>

#include <functional>

namespace chronelle
{

class Clock;

inline const QString kDemoPhonebookFile = QStringLiteral("demo-phonebook.ini");

// The phonebook written when none exists: entries that connect, fail, have no
// password, and drop by themselves.
QByteArray demoPhonebookSample();

class DemoDialup : public DialupService
{
  public:
    // Waits the given milliseconds while the windows go on painting.
    using Waiter = std::function<void(int ms)>;

    // `clock` measures how long a line has been up (null: the system's monotonic
    // clock); `waiter` replaces the dial time's local event loop (tests).
    explicit DemoDialup(QString phonebookPath, const Clock* clock = nullptr, Waiter waiter = {});

    QString backendName() const override { return QStringLiteral("demo"); }
    QStringList entries() override;
    bool entryDialParams(const QString& entry, QString* user, QString* password) override;
    void startDial(const QString& entry, const QString& user, const QString& password) override;
    void startHangUp() override;
    bool isConfigured() override;
    bool isConnected() override;
    bool hasEditor(const ShellService& shell) const override;
    bool openEditor(ShellService& shell) override;

    QString phonebookPath() const { return m_path; }

    // Keys of an entry.
    static inline const QString kUser = QStringLiteral("utilisateur");
    static inline const QString kPassword = QStringLiteral("mot de passe");
    static inline const QString kResult = QStringLiteral("resultat");
    static inline const QString kDelay = QStringLiteral("delai");
    static inline const QString kDuration = QStringLiteral("duree");
    static constexpr int kDefaultDelayMs = 1500;
    static constexpr int kMaxDelayMs = 600000;
    static constexpr int kMaxEntries = 256;

  private:
    bool dialNow(const QString& entry, const QString& user, const QString& password);
    void hangUpNow();
    struct Entry {
        QString section; // as written in the file
        QString name;    // as listed: at most 256 bytes
    };
    // Reads the phonebook, writing the sample first when there is none.
    QList<Entry> readEntries(QByteArray* content);
    const Entry* find(const QList<Entry>& list, const QString& name) const;
    qint64 nowMs() const;
    void dropEndedLines();
    static void waitPainting(int ms);

    QString m_path;
    const Clock* m_clock;
    Waiter m_waiter;
    QElapsedTimer m_monotonic;
    QMap<QString, qint64> m_lines; // entry -> monotonic ms at which it drops, -1 never
    bool m_dialling = false;
};

} // namespace chronelle
