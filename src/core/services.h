#pragma once
// The program's contact with the desktop, behind small interfaces so that
// windows never talk to Qt's message boxes, the desktop opener, processes or
// D-Bus directly. main.cpp wires the real implementations; tests pass fakes.

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace chronelle
{

enum class MsgIcon { Information, Question, Exclamation, Critical };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

class MessageBoxService
{
  public:
    virtual ~MessageBoxService() = default;
    // `text` uses CR LF between lines. `parent`: the window the question belongs
    // to, if any (a window is placed over it; anything else is ignored).
    virtual MsgAnswer show(QObject* parent, const QString& title, const QString& text, MsgIcon icon,
                           MsgButtons buttons) = 0;
};

// What the desktop answered to an "open" or "print" request.
enum class ShellResult { Ok, FileNotFound, NoAssociation };

class ShellService
{
  public:
    virtual ~ShellService() = default;
    // Opens a local file path or an address with the desktop's associated application.
    virtual ShellResult open(const QString& target) = 0;
    // Prints a local text or HTML document (the print dialog); other types: NoAssociation.
    virtual ShellResult print(const QString& path, QObject* parent) = 0;
    // Starts a program without a shell and without waiting for it.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    // Absolute path of an installed program found on PATH, or "" when absent.
    virtual QString findProgram(const QString& name) const = 0;
};

// Per-user settings, group "parametres" unless another group is named. Every
// value is text; an absent key reads as "".
//
// A write tells what it changed: `changed(key)` once for every key of group
// "parametres" whose value reads differently after the write, once the write
// is over (a write that changes nothing tells nothing). Stores implement
// storeValue() and, for several values in one go, storeValues().
class SettingsStore : public QObject
{
    Q_OBJECT
  public:
    virtual QString read(const QString& key) const = 0;
    bool write(const QString& key, const QString& value);
    // Several values at once: all of them reach the store, or none does.
    bool writeValues(const QList<QPair<QString, QString>>& values);
    virtual QString readGroup(const QString& group, const QString& key) const = 0;
    // Where the values are kept, to name it when a write fails.
    virtual QString fileName() const { return QString(); }

  signals:
    void changed(const QString& key);

  protected:
    virtual bool storeValue(const QString& key, const QString& value) = 0;
    // The default stores them one by one.
    virtual bool storeValues(const QList<QPair<QString, QString>>& values);

  private:
    bool writeTelling(const QList<QPair<QString, QString>>& values, bool batch);
};

class Clock
{
  public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Milliseconds on a monotonic clock (never goes back, ignores clock changes)
    // that goes on while the machine sleeps.
    virtual qint64 monotonicMs() const = 0;
};

class ScreenService
{
  public:
    virtual ~ScreenService() = default;
    // The primary screen's size in twips (15 twips per pixel).
    virtual QSize sizeTwips() const = 0;
    // The screens' areas a window may cover (panels and docks left out), in
    // pixels, the primary screen first.
    virtual QList<QRect> availableAreas() const { return {QRect(QPoint(0, 0), sizeTwips() / 15)}; }
};

class DialupService;
class Notifier;
class SleepWatcher;

// Everything a window needs from outside, handed down from main.cpp.
struct Services {
    MessageBoxService* messages = nullptr;
    ShellService* shell = nullptr;
    SettingsStore* settings = nullptr;
    Clock* clock = nullptr;
    ScreenService* screen = nullptr;
    DialupService* dialup = nullptr;
    Notifier* notifier = nullptr;  // core/notifier.h
    SleepWatcher* sleep = nullptr; // core/sleepwatcher.h; null: sleep is not announced
};

} // namespace chronelle
