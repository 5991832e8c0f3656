/*
 * Builds the statistics window's figures from one read of the journal, its volume file and the
 * records file. load() reads everything, lists the connections and builds the twelve-month table.
 * fillPeriods() then lists the chosen connection's periods, and compute() works out the chosen
 * period's totals, allowances, forecasts and corrections and emits changed(). selectConnection()
 * reruns both steps; selectPeriod() reruns only compute(). compute() must follow fillPeriods(),
 * since period() indexes the list that fillPeriods() fills.
 */
#include "stats/statisticsmodel.h"

#include "core/atomicfile.h"
#include "core/language.h"
#include "core/privateprofile.h"
#include "core/records.h"
#include "core/statsexport.h"
#include "core/volume.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <QLocale>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <malloc.h>
#include <tuple>

namespace chronelle
{

namespace
{

// Capitalises only the first letter of the locale's standalone month name, then adds a space and
// the year, so a name given as "mars" becomes "Mars" followed by the year.
QString monthLabel(int year, int month)
{
    const QString name = interfaceLocale().standaloneMonthName(month, QLocale::LongFormat);
    return name.left(1).toUpper() + name.mid(1) + QLatin1Char(' ') + QString::number(year);
}

} // namespace

QString correctionNotice(const VolumeCorrection& correction, int unit)
{
    // The French text is the translation key; the times go through clockDuration and the volumes
    // through formatVolumeIn with the caller's unit.
    return QCoreApplication::translate(
               "chronelle::StatisticsModel",
               "Consommation corrigée le %1 : temps %2 → %3, volume %4 → %5")
        .arg(shownDate(correction.day), clockDuration(correction.secondsBefore),
             clockDuration(correction.secondsAfter), formatVolumeIn(correction.bytesBefore, unit),
             formatVolumeIn(correction.bytesAfter, unit));
}

StatisticsModel::StatisticsModel(QObject* parent) : QObject(parent)
{
    // The chooser holds its first entry from the start, so index 0 and connection() are valid
    // before load().
    m_connections << tr("Toutes les connexions");
}

namespace
{
// The journal and the volume of each line (from the volume file beside it,
// with its corrections), read on a thread of their own: a large journal takes
// seconds, during which the calling thread goes on with its timers, painting
// and buses; the user's input waits until the window opens.
JournalContent readJournalInBackground(const QString& journalPath,
                                       QList<VolumeCorrection>* corrections)
{
    JournalContent content;
    // The lambda writes content and *corrections by reference; both outlive it because this
    // function returns only after the thread has ended. The corrections are written only when the
    // volume file could be read.
    QThread* worker = QThread::create([&content, corrections, journalPath] {
        content = readJournalFile(journalPath);
        QByteArray volumes;
        if (readWholeFile(QFileInfo(journalPath).dir().filePath(kVolumeFile), &volumes)) {
            attachVolumes(content.entries, readVolumeLines(volumes));
            *corrections = readVolumeCorrections(volumes);
        }
    });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop quits on finished(); wait() then makes sure the thread has fully stopped before it
    // is deleted.
    worker->wait();
    delete worker;
    return content;
}
} // namespace

StatisticsModel::~StatisticsModel()
{
    // The members are emptied in the body because their own destruction comes after it; without
    // this, the trim below would run while their memory is still held.
    m_journal = {};
    m_corrections = {};
    m_shownCorrections = {};
    m_recordBytes = {};
    ::malloc_trim(0);
}

void StatisticsModel::load(const QString& journalPath, const QString& recordsPath,
                           const QDate& today, const QString& connection)
{
    m_today = today;
    // Cleared first, because the reader writes corrections only when a volume file exists;
    // otherwise an earlier list would survive a reload.
    m_corrections.clear();
    m_journal = readJournalInBackground(journalPath, &m_corrections);
    m_connections = QStringList{tr("Toutes les connexions")};
    // A records file that cannot be read counts as empty, so the chooser then holds only the
    // journal's names.
    if (!readWholeFile(recordsPath, &m_recordBytes))
        m_recordBytes.clear();
    const QStringList recordNames = profile::sectionNames(m_recordBytes);
    m_connections << recordNames;
    QSet<QString> known(recordNames.cbegin(), recordNames.cend());
    QStringList journalOnly;
    // The reader shares one string per name among its lines: a name already
    // looked up is known by its data, without hashing it again.
    QList<const QChar*> seen;
    // At most 32 distinct name pointers are remembered, and later names still go through the hash
    // set, so the cap costs speed but never changes the result. The set also keeps out of
    // journalOnly any name a record already has, and adds each journal name once.
    for (const JournalEntry& entry : m_journal.entries) {
        if (seen.contains(entry.connection.constData()))
            continue;
        if (seen.size() < 32)
            seen << entry.connection.constData();
        if (!known.contains(entry.connection)) {
            known.insert(entry.connection);
            journalOnly << entry.connection;
        }
    }
    // Journal-only names are sorted by the user's locale and placed after the records, which keep
    // their file order.
    std::sort(journalOnly.begin(), journalOnly.end(),
              [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    m_connections << journalOnly;

    // The month table keeps the columns of connections that used some time.
    const QStringList names = m_connections.mid(1);
    // The list of names skips the chooser's first entry, so value c of each row belongs to
    // names[c]. For example, with names A, B and C where B never exceeds zero seconds, the used
    // columns are 0 and 2: the columns are A and C, and each row keeps only those two values.
    const QList<MonthRow> all = lastTwelveMonths(m_journal.entries, names, m_today);
    QList<int> used;
    for (int c = 0; c < names.size(); ++c) {
        for (const MonthRow& row : all) {
            if (row.seconds[c] > 0) {
                used << c;
                break;
            }
        }
    }
    m_monthColumns.clear();
    for (int c : used)
        m_monthColumns << names[c];
    m_months = all;
    for (MonthRow& row : m_months) {
        QList<qint64> kept;
        for (int c : used)
            kept << row.seconds[c];
        row.seconds = kept;
    }

    // indexOf gives -1 for an unknown name and 0 for the first entry; both fall back to 0, which
    // means every connection.
    const qsizetype index = connection.isEmpty() ? -1 : m_connections.indexOf(connection);
    m_connectionIndex = index > 0 ? int(index) : 0;
    fillPeriods();
    m_periodIndex = 0;
    compute();
}

std::optional<StatisticsModel::Record> StatisticsModel::recordOf(const QString& name) const
{
    if (name.isEmpty())
        return std::nullopt;
    bool found = false;
    // A section without a total still counts as a record, and a total read as negative becomes 0.
    const QString total = profile::readValue(m_recordBytes, name, kTempsTotal, &found);
    if (!found && !profile::sectionNames(m_recordBytes).contains(name))
        return std::nullopt;
    return Record{std::max<qint64>(0, leadingWhole(total)),
                  profile::readValue(m_recordBytes, name, kReinitialisation),
                  readPeriodRule(profile::readValue(m_recordBytes, name, kPeriode),
                                 profile::readValue(m_recordBytes, name, kDebutDePeriode)),
                  readVolumeTotal(profile::readValue(m_recordBytes, name, kVolumeTotal)),
                  readVolumeCount(profile::readValue(m_recordBytes, name, kVolumeCompte))};
}

QString StatisticsModel::connection() const
{
    // Index 0 gives "", which compute() and periodTotals receive as every connection.
    return m_connectionIndex > 0 ? m_connections[m_connectionIndex] : QString();
}

void StatisticsModel::selectConnection(int index)
{
    // An index that is out of range or unchanged does nothing: no recomputation and no changed()
    // signal.
    if (index < 0 || index >= m_connections.size() || index == m_connectionIndex)
        return;
    m_connectionIndex = index;
    // The periods depend on the connection's record, so they are rebuilt and the first one, the
    // current period, is chosen.
    fillPeriods();
    m_periodIndex = 0;
    compute();
}

void StatisticsModel::selectPeriod(int index)
{
    if (index < 0 || index >= m_periods.size() || index == m_periodIndex)
        return;
    m_periodIndex = index;
    compute();
}

void StatisticsModel::fillPeriods()
{
    m_periods.clear();
    const std::optional<Record> record = recordOf(connection());
    // Allowance periods come first, so index 0 is the current allowance period when the connection
    // has a record, and the current calendar month otherwise.
    if (record && record->rule.kind != PeriodKind::Month) {
        // Periods of N days, back from the one holding today; a pack has one.
        const Period current = planPeriod(record->rule, record->reinitialisation, m_today).period;
        const int n = record->rule.days;
        const int count = record->rule.kind == PeriodKind::Single ? 1 : 12;
        for (int back = 0; back < count; ++back) {
            // Each step moves both ends back by the rule's length: with 30 days, back 2 gives the
            // period 60 days before the current one. The cast makes the product 64-bit before it
            // is computed.
            const Period p{current.first.addDays(-qint64(back) * n),
                           current.last.addDays(-qint64(back) * n)};
            const QString range = tr("du %1 au %2").arg(shownDate(p.first), shownDate(p.last));
            m_periods.append(
                {back == 0 ? tr("Période en cours (%1)").arg(range) : tr("Période %1").arg(range),
                 p, true});
        }
    } else if (record) {
        const Record* it = &*record;
        // A reset that is due takes place at the next connection: until then the
        // current period is the one the counter shows, up to the stored date.
        QDate asOf = m_today;
        // When the reset is due, the date is read day-first from the first ten characters of
        // reinitialisation, and the period is taken as of the day before that date.
        if (monthlyReset(it->reinitialisation, m_today).due)
            asOf = readDayFirst(it->reinitialisation.left(10)).addDays(-1);
        const Period current = allowancePeriod(it->reinitialisation, asOf);
        const int day = resetDay(it->reinitialisation);
        for (int back = 0; back < 12; ++back) {
            const Period p = earlierAllowancePeriod(current, day, back);
            const QString range = tr("du %1 au %2").arg(shownDate(p.first), shownDate(p.last));
            m_periods.append(
                {back == 0 ? tr("Période en cours (%1)").arg(range) : tr("Période %1").arg(range),
                 p, true});
        }
    }
    // Twelve calendar months always end the list, counting back from this month, each marked as
    // not an allowance period.
    const QDate thisMonth(m_today.year(), m_today.month(), 1);
    for (int back = 0; back < 12; ++back) {
        const QDate m = thisMonth.addMonths(-back);
        const QString label = monthLabel(m.year(), m.month());
        m_periods.append({back == 0 ? tr("%1 (mois en cours)").arg(label) : label,
                          calendarMonth(m.year(), m.month()), false});
    }
}

void StatisticsModel::compute()
{
    const PeriodChoice& choice = period();
    m_totals = periodTotals(m_journal.entries, choice.period, connection());
    m_allowance = AllowanceFigures();
    m_volumeAllowance = AllowanceFigures();
    m_forecasts.clear();
    m_shownCorrections.clear();
    // Keeps only corrections whose day falls inside the period and, unless every connection is
    // shown, that belong to the chosen connection.
    for (const VolumeCorrection& correction : m_corrections) {
        if (choice.period.contains(correction.day) &&
            (connection().isEmpty() || correction.connection == connection()))
            m_shownCorrections << correction;
    }
    // stable_sort keeps file order among corrections that share the same day and time.
    std::stable_sort(m_shownCorrections.begin(), m_shownCorrections.end(),
                     [](const VolumeCorrection& a, const VolumeCorrection& b) {
                         return std::tie(a.day, a.time) < std::tie(b.day, b.time);
                     });
    if (choice.allowance) {
        // A connection without a record gets a default Record, whose time and volume totals are 0
        // and whose volumeCount is 2.
        const Record record = recordOf(connection()).value_or(Record());
        m_allowance = allowanceFigures(record.total, m_totals.seconds, choice.period, m_today);
        // The volume counted against the allowance combines received and sent bytes in the way the
        // record's volumeCount says.
        const qint64 counted = countedBytes(m_totals.received, m_totals.sent, record.volumeCount);
        m_volumeAllowance = allowanceFigures(record.volumeTotal, counted, choice.period, m_today);
        if (const auto day =
                forecastExhaustion(record.total, m_totals.seconds, choice.period, m_today))
            m_forecasts << forecastText(Allowance::Time, *day);
        if (const auto day =
                forecastExhaustion(record.volumeTotal, counted, choice.period, m_today))
            m_forecasts << forecastText(Allowance::Volume, *day);
    }
    emit changed();
}

QByteArray StatisticsModel::csv() const
{
    // The export uses the chooser's entry itself, so every connection appears under its label
    // rather than as "".
    return dayTableCsv(m_totals, m_connections[m_connectionIndex]);
}

QString StatisticsModel::exportBaseName() const
{
    const Period& p = period().period;
    // The period's first and last days follow the prefix in ISO form (yyyy-MM-dd), joined by
    // dashes.
    return QStringLiteral("statistiques-%1-%2")
        .arg(p.first.toString(Qt::ISODate), p.last.toString(Qt::ISODate));
}

} // namespace chronelle
