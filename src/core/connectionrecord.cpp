/*
 * Keeps the counters of one connection: time, volume, reset date and plan, in a section of
 * config.ini named after the connection. RecordStore::load parses the section into a
 * ConnectionRecord. save compares each field with what is stored and writes only the keys that
 * differ, in one writeIniValues call. The repair methods fill in absent or unreadable keys of a
 * section. writeDisconnection ties these together at the end of a connection: it reloads, applies
 * waiting values, adds time and volume, saves, and appends a journal line.
 */
#include "core/connectionrecord.h"

#include "core/atomicfile.h"
#include "core/journal.h"
#include "core/paths.h"
#include "core/privateprofile.h"
#include "core/volume.h"

#include <QList>
#include <QPair>

#include <limits>

namespace chronelle
{

namespace
{

const QString kZero = QStringLiteral("0");

// A stored time that reads as a number (leading digits, an optional sign).
bool readableTime(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    return i < t.size() && t[i].isDigit() && t[i].unicode() < 128;
}

bool readableReset(const QString& text)
{
    // Only the first ten characters are read, as a day-first date.
    return readDayFirst(text.left(10)).isValid();
}

} // namespace

qint64 remainingTime(qint64 total, qint64 used)
{
    // Gives the distance between the two values either way. Example: total 3600 and used 4000 give
    // 400; total 3600 and used 1000 give 2600.
    return total > used ? total - used : used - total;
}

void ConnectionRecord::addUsed(qint64 seconds)
{
    used += seconds;
    // For an unlimited record, the remaining time is left as it was.
    if (!unlimited())
        remaining = remainingTime(total, used);
}

void ConnectionRecord::addVolume(qint64 bytesReceived, qint64 bytesSent)
{
    // Counts of zero or less are ignored, and a sum that would overflow stays at the largest
    // qint64.
    const auto add = [](qint64& sum, qint64 bytes) {
        if (bytes > 0)
            sum = bytes > std::numeric_limits<qint64>::max() - sum
                      ? std::numeric_limits<qint64>::max()
                      : sum + bytes;
    };
    add(received, bytesReceived);
    add(sent, bytesSent);
}

void ConnectionRecord::setTotal(qint64 newTotal)
{
    total = newTotal;
    remaining = unlimited() ? 0 : remainingTime(total, used);
}

bool ConnectionRecord::applyMonthlyReset(const QDate& today, bool* corrected)
{
    // An unreadable stored date never resets the counters. The next date is rebuilt from the kept
    // reset day and reported as corrected.
    if (resetUnreadable) {
        // Replaced as an implausible date, the reset day kept; nothing is reset.
        resetUnreadable = false;
        nextReset = upcomingResetDate(resetDay, today);
        if (corrected)
            *corrected = true;
        return false;
    }
    const MonthlyReset reset = periodReset(period, resetText(), today);
    if (corrected)
        *corrected = reset.corrected;
    // A corrected date is taken even when no reset is due.
    if (reset.corrected) {
        nextReset = readDayFirst(reset.nextValue.left(10));
        resetDay = chronelle::resetDay(reset.nextValue);
    }
    if (!reset.due)
        return false;
    // When the reset is due, the remaining time goes back to the full total, and used time,
    // volume, sent alerts and extensions are cleared.
    remaining = total;
    used = 0;
    received = 0;
    sent = 0;
    told = {};
    extensions = {};
    nextReset = readDayFirst(reset.nextValue.left(10));
    resetDay = chronelle::resetDay(reset.nextValue);
    return true;
}

void takeWaitingValues(ConnectionRecord& record, const ConnectionRecord& waiting)
{
    // Name, total, plan, start page and volume settings stay those of `record`; only the counters
    // and the reset date are taken.
    record.used = waiting.used;
    record.remaining = waiting.remaining;
    record.nextReset = waiting.nextReset;
    record.resetDay = waiting.resetDay;
    record.received = waiting.received;
    record.sent = waiting.sent;
    record.told = waiting.told;
    record.extensions = waiting.extensions;
}

QString RecordFilePath()
{
    return ProgramFolder() + QStringLiteral("config.ini");
}

ConnectionRecord RecordStore::load(const QString& name) const
{
    QByteArray content;
    // An unreadable file gives a record of default values for the name.
    if (!readWholeFile(m_path, &content))
        content.clear(); // unreadable: every value absent
    return fromContent(content, name);
}

ConnectionRecord RecordStore::fromContent(const QByteArray& content, const QString& name)
{
    const auto value = [&](const QString& key) { return profile::readValue(content, name, key); };
    ConnectionRecord record;
    record.name = name;
    record.total = leadingWhole(value(kTempsTotal));
    record.used = leadingWhole(value(kTempsConnecte));
    record.remaining = leadingWhole(value(kTempsRestant));
    const QString reset = value(kReinitialisation);
    record.nextReset = readDayFirst(reset.left(10));
    record.resetDay = resetDay(reset);
    // An empty value, or one with nothing before '[', is not unreadable. Only text that fails to
    // read as a date sets the flag.
    record.resetUnreadable =
        !record.nextReset.isValid() && !reset.section(QLatin1Char('['), 0, 0).trimmed().isEmpty();
    record.startPage = value(kPageDemarrage).trimmed();
    record.received = readByteCount(value(kOctetsRecus));
    record.sent = readByteCount(value(kOctetsEnvoyes));
    bool damaged = false;
    record.period = readPeriodRule(value(kPeriode), value(kDebutDePeriode), &damaged);
    if (damaged)
        record.damagedKeys << kPeriode;
    record.volumeTotal = readVolumeTotal(value(kVolumeTotal), &damaged);
    if (damaged)
        record.damagedKeys << kVolumeTotal;
    record.volumeCount = readVolumeCount(value(kVolumeCompte), &damaged);
    if (damaged)
        record.damagedKeys << kVolumeCompte;
    record.told = readToldAlerts(value(kAlertesDonnees));
    record.extensions = readExtensions(value(kProlongation));
    return record;
}

bool RecordStore::save(const ConnectionRecord& record)
{
    const QString& name = record.name;
    // Changed keys are gathered and written in one call; with no change, nothing is written and
    // the result is true.
    QList<QPair<QString, QString>> changed;
    const auto time = [&](const QString& key, qint64 value) {
        const QString stored = ReadIniValue(m_path, name, key);
        // Stored times are compared by their leading whole number, so stored text that reads as
        // the same number is not rewritten.
        if (leadingWhole(stored) != value)
            changed.append({key, QString::number(value)});
    };
    time(kTempsTotal, record.total);
    time(kTempsConnecte, record.used);
    time(kTempsRestant, record.remaining);
    const QString reset = ReadIniValue(m_path, name, kReinitialisation);
    // The reset key is written only when the record holds a valid date. It is also rewritten when
    // the stored value lacks the '[' at its eleventh character.
    if (record.nextReset.isValid() &&
        (readDayFirst(reset.left(10)) != record.nextReset || resetDay(reset) != record.resetDay ||
         reset.mid(10, 1) != QLatin1String("[")))
        changed.append({kReinitialisation, record.resetText()});
    if (ReadIniValue(m_path, name, kPageDemarrage).trimmed() != record.startPage)
        changed.append({kPageDemarrage, record.startPage});
    // The volume keys appear with the first volume counted.
    const auto bytes = [&](const QString& key, qint64 value) {
        if (readByteCount(ReadIniValue(m_path, name, key)) != value)
            changed.append({key, QString::number(value)});
    };
    bytes(kOctetsRecus, record.received);
    bytes(kOctetsEnvoyes, record.sent);
    // The plan's keys appear once they differ from their defaults; a stored
    // value that does not read stays as it is while the record keeps the default.
    QByteArray content;
    if (!readWholeFile(m_path, &content))
        content.clear();
    const auto stored = [&](const QString& key) { return profile::readValue(content, name, key); };
    const PeriodRule storedRule = readPeriodRule(stored(kPeriode), stored(kDebutDePeriode));
    // Kind and days go to one key and the start date to another, so each key is written only when
    // its own part differs.
    if (storedRule.kind != record.period.kind || storedRule.days != record.period.days)
        changed.append({kPeriode, periodeText(record.period)});
    if (storedRule.start != record.period.start)
        changed.append({kDebutDePeriode, dayFirst(record.period.start)});
    if (readVolumeTotal(stored(kVolumeTotal)) != record.volumeTotal)
        changed.append({kVolumeTotal, QString::number(record.volumeTotal)});
    if (readVolumeCount(stored(kVolumeCompte)) != record.volumeCount)
        changed.append({kVolumeCompte, QString::number(record.volumeCount)});
    if (readToldAlerts(stored(kAlertesDonnees)) != record.told)
        changed.append({kAlertesDonnees, toldAlertsText(record.told)});
    if (readExtensions(stored(kProlongation)) != record.extensions)
        changed.append({kProlongation, extensionsText(record.extensions)});
    if (changed.isEmpty())
        return true;
    return writeIniValues(name, changed, m_path);
}

bool RecordStore::repairRecord(const QString& name, const QDate& today)
{
    // A section whose total time is already set is taken as whole, and nothing is written.
    if (!ReadIniValue(m_path, name, kTempsTotal).trimmed().isEmpty())
        return true;
    QList<QPair<QString, QString>> missing;
    // Only unreadable times become "0". An unreadable reset gets newRecordResetValue(today), and
    // an empty start page gets kMakerHomePage.
    for (const QString& key : {kTempsTotal, kTempsConnecte, kTempsRestant}) {
        if (!readableTime(ReadIniValue(m_path, name, key)))
            missing.append({key, kZero});
    }
    if (!readableReset(ReadIniValue(m_path, name, kReinitialisation)))
        missing.append({kReinitialisation, newRecordResetValue(today)});
    if (ReadIniValue(m_path, name, kPageDemarrage).trimmed().isEmpty())
        missing.append({kPageDemarrage, kMakerHomePage});
    return writeIniValues(name, missing, m_path);
}

bool RecordStore::repairEmptyTimes(const QString& name)
{
    QList<QPair<QString, QString>> empty;
    for (const QString& key : {kTempsConnecte, kTempsTotal, kTempsRestant}) {
        // Only keys whose stored value is blank become "0"; non-numeric text is left.
        if (ReadIniValue(m_path, name, key).trimmed().isEmpty())
            empty.append({key, kZero});
    }
    if (empty.isEmpty())
        return true;
    return writeIniValues(name, empty, m_path);
}

DisconnectionWrite writeDisconnection(RecordStore& store, const FinishedConnection& finished,
                                      const QString& journalPath, bool journal,
                                      bool skipRepeatedLine)
{
    DisconnectionWrite out;
    // The record is reloaded from the file, so plan and settings saved since the connection began
    // are kept.
    out.record = store.load(finished.name);
    if (finished.pending)
        takeWaitingValues(out.record, *finished.pending);
    // Used time restarts from its value at the connection's start, overriding both the stored and
    // the waiting value. Example: 1000 at start plus 300 seconds gives 1300, and 2300 remaining of
    // a 3600 total.
    out.record.used = finished.usedAtStart;
    out.record.addUsed(finished.seconds);
    // A negative count means the volume is unknown, and then neither count is added.
    if (finished.received >= 0 && finished.sent >= 0)
        out.record.addVolume(finished.received, finished.sent);
    out.recordWritten = store.save(out.record);
    if (journal) {
        const QString line = finished.journalLine + journalDuration(finished.seconds);
        // With skipRepeatedLine, a line identical to the day's last journal line is not written
        // again.
        if (!skipRepeatedLine || lastJournalLine(journalPath, finished.day) != line)
            out.journalWritten =
                appendJournalLine(journalPath, finished.day, line, &out.journalSetAside);
    }
    return out;
}

} // namespace chronelle
