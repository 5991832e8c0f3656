#include "stats/statisticsmodel.h"

#include "core/atomicfile.h"
#include "core/privateprofile.h"
#include "core/records.h"
#include "core/statsexport.h"

#include <QLocale>

#include <algorithm>

namespace chronelle
{

namespace
{

QString monthLabel(int year, int month)
{
    const QString name = QLocale(QLocale::French).standaloneMonthName(month, QLocale::LongFormat);
    return name.left(1).toUpper() + name.mid(1) + QLatin1Char(' ') + QString::number(year);
}

} // namespace

StatisticsModel::StatisticsModel(QObject* parent) : QObject(parent)
{
    m_connections << kAllConnections;
}

void StatisticsModel::load(const QString& journalPath, const QString& recordsPath,
                           const QDate& today, const QString& connection)
{
    m_today = today;
    m_journal = readJournalFile(journalPath);
    m_records.clear();
    m_connections = QStringList{kAllConnections};
    QByteArray records;
    if (readWholeFile(recordsPath, &records)) {
        for (const QString& name : profile::sectionNames(records)) {
            Record record;
            record.total =
                std::max<qint64>(0, leadingWhole(profile::readValue(records, name, kTempsTotal)));
            record.reinitialisation = profile::readValue(records, name, kReinitialisation);
            m_records.insert(name, record);
            m_connections << name;
        }
    }
    QStringList journalOnly;
    for (const JournalEntry& entry : m_journal.entries)
        if (!m_records.contains(entry.connection) && !journalOnly.contains(entry.connection))
            journalOnly << entry.connection;
    std::sort(journalOnly.begin(), journalOnly.end(),
              [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    m_connections << journalOnly;

    QStringList columns;
    m_months = lastTwelveMonths(m_journal.entries, m_connections.mid(1), m_today);
    for (int c = 1; c < m_connections.size(); ++c) {
        bool used = false;
        for (const MonthRow& row : m_months)
            used = used || row.seconds[c - 1] > 0;
        if (used)
            columns << m_connections[c];
    }
    m_monthColumns = columns;
    m_months = lastTwelveMonths(m_journal.entries, m_monthColumns, m_today);

    const qsizetype index = connection.isEmpty() ? -1 : m_connections.indexOf(connection);
    m_connectionIndex = index > 0 ? int(index) : 0;
    fillPeriods();
    m_periodIndex = 0;
    compute();
}

QString StatisticsModel::connection() const
{
    return m_connectionIndex > 0 ? m_connections[m_connectionIndex] : QString();
}

void StatisticsModel::selectConnection(int index)
{
    if (index < 0 || index >= m_connections.size() || index == m_connectionIndex)
        return;
    m_connectionIndex = index;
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
    const auto it = m_records.constFind(connection());
    if (it != m_records.constEnd()) {
        const Period current = allowancePeriod(it->reinitialisation, m_today);
        const int day = resetDay(it->reinitialisation);
        for (int back = 0; back < 12; ++back) {
            const Period p = earlierAllowancePeriod(current, day, back);
            const QString range =
                QStringLiteral("du %1 au %2").arg(dayFirst(p.first), dayFirst(p.last));
            m_periods.append({back == 0 ? QStringLiteral("Période en cours (%1)").arg(range)
                                        : QStringLiteral("Période ") + range,
                              p, true});
        }
    }
    const QDate thisMonth(m_today.year(), m_today.month(), 1);
    for (int back = 0; back < 12; ++back) {
        const QDate m = thisMonth.addMonths(-back);
        const QString label = monthLabel(m.year(), m.month());
        m_periods.append({back == 0 ? label + QStringLiteral(" (mois en cours)") : label,
                          calendarMonth(m.year(), m.month()), false});
    }
}

void StatisticsModel::compute()
{
    const PeriodChoice& choice = period();
    m_totals = periodTotals(m_journal.entries, choice.period, connection());
    m_allowance = AllowanceFigures();
    if (choice.allowance) {
        const Record record = m_records.value(connection());
        m_allowance = allowanceFigures(record.total, m_totals.seconds, choice.period, m_today);
    }
    emit changed();
}

QByteArray StatisticsModel::csv() const
{
    return dayTableCsv(m_totals, m_connections[m_connectionIndex]);
}

QString StatisticsModel::exportBaseName() const
{
    const Period& p = period().period;
    return QStringLiteral("statistiques-%1-%2")
        .arg(p.first.toString(Qt::ISODate), p.last.toString(Qt::ISODate));
}

} // namespace chronelle
