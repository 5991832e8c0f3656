/*
 * Test doubles for the message box, shell, settings and dial-up services: each records its calls
 * in public lists and returns results the test set beforehand. FakeDialup keeps a small line
 * state: a pending dial, whether it is connected, the entry that is up, and other lines. It sends
 * every asynchronous outcome through answer(), either at once or from a timer.
 */
#include "fakes.h"

#include <QTimer>

#include <utility>

namespace chronelle::test
{

// Boxes with only an Ok button return Ok. Others take the queued answers in order and return No
// once the queue is empty; onShow sees each box after it is recorded.
MsgAnswer FakeMessageBox::show(QObject*, const QString& title, const QString& text, MsgIcon icon,
                               MsgButtons buttons)
{
    shown.append({title, text, icon, buttons});
    if (onShow)
        onShow(shown.last());
    if (buttons == MsgButtons::Ok)
        return MsgAnswer::Ok;
    return answers.isEmpty() ? MsgAnswer::No : answers.takeFirst();
}

ShellResult FakeShell::open(const QString& target)
{
    opened << target;
    return openResult;
}

ShellResult FakeShell::print(const QString& path, QObject*)
{
    printed << path;
    return printResult;
}

bool FakeShell::startProgram(const QString& program, const QStringList& arguments)
{
    started << (QStringList{program} + arguments);
    return startResult;
}

QString FakeShell::findProgram(const QString& name) const
{
    return installed.value(name);
}

// The key joins writeOrder even when writes fail, so a test sees what was attempted, while values
// stay untouched.
bool FakeSettings::storeValue(const QString& key, const QString& value)
{
    writeOrder << key;
    if (failWrites)
        return false;
    values[key] = value;
    return true;
}

bool FakeSettings::storeValues(const QList<QPair<QString, QString>>& pairs)
{
    ++batches;
    for (const auto& pair : pairs)
        writeOrder << pair.first;
    if (failWrites)
        return false;
    for (const auto& [key, value] : pairs)
        values[key] = value;
    return true;
}

// Only the "parametres" group reads the stored values; any other group reads other under
// "group/key".
QString FakeSettings::readGroup(const QString& group, const QString& key) const
{
    if (group == QLatin1String("parametres"))
        return values.value(key);
    return other.value(group + QLatin1Char('/') + key);
}

bool FakeDialup::entryDialParams(const QString& entry, QString* user, QString* password)
{
    if (unreadable.contains(entry) || !credentials.contains(entry))
        return false;
    *user = credentials[entry].first;
    *password = credentials[entry].second;
    return true;
}

void FakeDialup::startDial(const QString& entry, const QString& user, const QString& password)
{
    calls << QStringLiteral("dial:%1:%2:%3").arg(entry, user, password);
    if (onDial)
        onDial();
    dialPending = true;
    dialEntry = entry;
    // The outcome is dropped if a hang-up cleared the pending dial, or a later dial replaced its
    // entry, before a delayed answer ran.
    answer([this, entry] {
        if (!dialPending || dialEntry != entry)
            return; // given up meanwhile
        dialPending = false;
        if (dialResult) {
            connected = true;
            upEntry = entry;
            emit dialFinished(entry, true);
        } else {
            failDial(entry, failure);
        }
    });
}

void FakeDialup::requestCounters(const QString& entry)
{
    counterRequests << entry;
    const QPair<qint64, qint64> reading =
        counterReadings.isEmpty() ? qMakePair(qint64(-1), qint64(-1)) : counterReadings.takeFirst();
    answer([this, entry, reading] { emit countersRead(entry, reading.first, reading.second); });
}

void FakeDialup::startHangUp()
{
    calls << QStringLiteral("hangup");
    // std::exchange reads and clears the flag, so a pending dial fails at once with the
    // interruption message and its delayed outcome is then dropped.
    if (std::exchange(dialPending, false))
        failDial(dialEntry, QStringLiteral("numérotation interrompue"));
    answer([this] {
        if (hangUpWorks) {
            connected = false;
            otherLines.clear();
        }
        emit hangUpFinished(!connected);
    });
}

void FakeDialup::startHangUpLine(const QString& entry)
{
    calls << QStringLiteral("hangup:") + entry;
    answer([this, entry] {
        if (hangUpWorks) {
            // Hanging up the line that is up brings the first of otherLines up in its place; any
            // other entry is just removed from otherLines. Success means the entry is neither up
            // nor listed.
            if (connected && entry == upEntry) {
                if (otherLines.isEmpty())
                    connected = false;
                else
                    upEntry = otherLines.takeFirst();
            } else {
                otherLines.removeAll(entry);
            }
        }
        emit hangUpFinished(!(connected && upEntry == entry) && !otherLines.contains(entry));
    });
}

// With answerLater set, the outcome comes from the event loop after delayMs; otherwise it is
// emitted before the start call returns.
void FakeDialup::answer(std::function<void()> emitResult)
{
    if (answerLater)
        QTimer::singleShot(delayMs, this, emitResult);
    else
        emitResult();
}

bool FakeDialup::openEditor(ShellService&)
{
    calls << QStringLiteral("editor");
    return editor && editorOpens;
}

} // namespace chronelle::test
