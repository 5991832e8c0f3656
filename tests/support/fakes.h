#pragma once
// Fakes of the service interfaces for window and unit tests.

#include "core/dialupservice.h"
#include "core/notifier.h"
#include "core/services.h"
#include "core/sleepwatcher.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <functional>

namespace chronelle::test
{

struct ShownMessage {
    QString title;
    QString text;
    MsgIcon icon;
    MsgButtons buttons;
};

// Replays scripted answers (Yes/No boxes take the next one, default No) and
// records every message shown.
class FakeMessageBox : public MessageBoxService
{
  public:
    MsgAnswer show(QObject* parent, const QString& title, const QString& text, MsgIcon icon,
                   MsgButtons buttons) override;
    void answer(MsgAnswer next) { answers.append(next); }

    QList<ShownMessage> shown;
    QList<MsgAnswer> answers;
    // Called as each message is shown (after it is recorded), e.g. to act meanwhile.
    std::function<void(const ShownMessage&)> onShow;
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
};

class FakeShell : public ShellService
{
  public:
    ShellResult open(const QString& target) override;
    ShellResult print(const QString& path, QObject* parent) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    QString findProgram(const QString& name) const override;

    ShellResult openResult = ShellResult::Ok;
    ShellResult printResult = ShellResult::Ok;
    bool startResult = true;
    QMap<QString, QString> installed; // program name -> path
    QStringList opened;
    QStringList printed;
    QList<QStringList> started; // program, then its arguments
};

class FakeSettings : public SettingsStore
{
  public:
    QString read(const QString& key) const override { return values.value(key); }
    QString readGroup(const QString& group, const QString& key) const override;
    QString fileName() const override { return file; }

    QMap<QString, QString> values; // group "parametres"
    QString file = QStringLiteral("/config/Chronelle/Chronelle.conf");
    QMap<QString, QString> other; // "group/key"
    QStringList writeOrder;
    int batches = 0; // writeValues calls
    bool failWrites = false;

  protected:
    bool storeValue(const QString& key, const QString& value) override;
    // All or nothing, as the real file; counted in `batches`.
    bool storeValues(const QList<QPair<QString, QString>>& pairs) override;
};

class FakeClock : public Clock
{
  public:
    QDateTime now() const override { return current; }
    qint64 monotonicMs() const override { return monotonic; }
    void advance(qint64 seconds)
    {
        current = current.addSecs(seconds);
        monotonic += seconds * 1000;
    }

    QDateTime current = QDateTime(QDate(2026, 4, 20), QTime(21, 5, 9));
    qint64 monotonic = 1000000;
};

class FakeScreen : public ScreenService
{
  public:
    QSize sizeTwips() const override { return size; }
    QList<QRect> availableAreas() const override
    {
        return areas.isEmpty() ? ScreenService::availableAreas() : areas;
    }
    QSize size = QSize(12000, 9000);
    QList<QRect> areas; // empty: the whole primary screen of `size`
};

class FakeDialup : public DialupService
{
  public:
    QString backendName() const override { return QStringLiteral("fake"); }
    bool isReady() const override { return readyNow; }
    // The service answers its first reading.
    void becomeReady()
    {
        readyNow = true;
        emit ready();
    }
    QStringList entries() override { return entryNames; }
    bool entryDialParams(const QString& entry, QString* user, QString* password) override;
    void startDial(const QString& entry, const QString& user, const QString& password) override;
    void startHangUp() override;
    void startHangUpLine(const QString& entry) override;
    bool isConfigured() override { return configured; }
    bool isConnected() override { return connected; }
    QString connectedEntry() override { return connected ? upEntry : QString(); }
    bool hasEditor(const ShellService&) const override { return editor; }
    bool openEditor(ShellService&) override;
    // Answers with the next of `counterReadings` (-1, -1 when none is left),
    // later when `answerLater`.
    void requestCounters(const QString& entry) override;

    void addEntry(const QString& name, const QString& user, const QString& password)
    {
        entryNames << name;
        credentials[name] = {user, password};
    }

    QStringList entryNames;
    QMap<QString, QPair<QString, QString>> credentials;
    QSet<QString> unreadable; // entries whose credentials cannot be read
    bool readyNow = true;     // false: the service has not answered yet
    bool dialResult = true;
    QString failure = QStringLiteral("le fournisseur ne répond pas"); // a failed dial's reason
    bool dialPending = false; // a dial not answered yet (answerLater)
    QString dialEntry;
    bool configured = true;
    bool connected = false;
    bool hangUpWorks = true;
    bool editor = true;
    bool editorOpens = true;
    // "dial:<entry>:<user>:<password>", "hangup", "hangup:<entry>", "editor"
    QStringList calls;
    std::function<void()> onDial;                 // runs inside startDial()
    QList<QPair<qint64, qint64>> counterReadings; // bytes received and sent, in order
    QStringList counterRequests;                  // the entries asked for
    // Dials and hang-ups answer later, from the event loop (after `delayMs`),
    // as a real service does; by default they answer before returning.
    bool answerLater = false;
    int delayMs = 0;
    QString upEntry;        // the entry whose line is up (connectedEntry())
    QStringList otherLines; // more lines up, opened by other programs
    // Tells that a line went down by itself.
    void dropLine(const QString& entry)
    {
        if (otherLines.removeAll(entry) == 0) { // the first line
            if (otherLines.isEmpty())
                connected = false;
            else
                upEntry = otherLines.takeFirst();
        }
        emit lineDown(entry);
    }
    // Tells that a line came up, opened by another program.
    void raiseLine(const QString& entry)
    {
        if (!connected)
            upEntry = entry;
        else if (entry != upEntry)
            otherLines << entry;
        connected = true;
        emit lineUp(entry);
    }

  private:
    void answer(std::function<void()> emitResult);
};

// The machine's sleep, announced by the test: `emit aboutToSleep()`, `emit
// resumed()`; records whether the session asks the sleep to wait.
class FakeSleepWatcher : public SleepWatcher
{
  public:
    void setDelaySleep(bool delay) override { delaying = delay; }
    bool delaying = false;
};

// Records the notifications instead of showing them.
class FakeNotifier : public Notifier
{
  public:
    struct Shown {
        QString title;
        QString text;
        bool critical = false;
        QString action; // the action offered, "" for none
    };
    void notify(const QString& title, const QString& text, bool critical = false) override
    {
        shown.append({title, text, critical, QString()});
    }
    void notifyWithAction(const QString& title, const QString& text, bool critical,
                          const QString& action, std::function<void()> chosen) override
    {
        shown.append({title, text, critical, action});
        lastChosen = std::move(chosen);
    }
    QList<Shown> shown;
    std::function<void()> lastChosen; // the last action offered, as if chosen
};

// Every service faked and wired into `services`: a fixture derives from it.
// Sleep is not announced unless a test wires a FakeSleepWatcher itself.
struct FakeServices {
    FakeMessageBox messages;
    FakeShell shell;
    FakeSettings settings;
    FakeClock clock;
    FakeScreen screen;
    FakeDialup dialup;
    FakeNotifier notifier;
    Services services;

    FakeServices()
    {
        services.messages = &messages;
        services.shell = &shell;
        services.settings = &settings;
        services.clock = &clock;
        services.screen = &screen;
        services.dialup = &dialup;
        services.notifier = &notifier;
    }
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;
};

} // namespace chronelle::test
