#pragma once
// What the statistics window shows: the journal read once, the records'
// allowances, the chosen connection and period, and the figures of that choice.

#include "core/journalreader.h"
#include "core/periods.h"
#include "core/plan.h"
#include "core/volume.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

namespace chronelle
{

// The first entry of the list of connections, as the French interface shows it.
// untranslated: the French text, kept for comparisons
inline const QString kAllConnections = QStringLiteral("Toutes les connexions");

// "Consommation corrigée le 12/12/2026 : temps 01:00:00 → 00:30:00, volume
// 1,2 Go → 800,0 Mo", the volume in `unit` (1024 or 1000).
QString correctionNotice(const VolumeCorrection& correction, int unit);

class StatisticsModel : public QObject
{
    Q_OBJECT
  public:
    struct PeriodChoice {
        QString label;
        Period period;
        bool allowance = false; // an allowance period (else a calendar month)
    };

    explicit StatisticsModel(QObject* parent = nullptr);
    // The journal's entries are freed, and the memory they took is given back
    // to the system: a large journal leaves nothing resident once the window
    // is closed.
    ~StatisticsModel() override;

    // Reads the journal (with the volume file beside it) and the records, then chooses `connection`
    // (every connection when "" or unknown) and its current period. The journal is
    // read on a worker thread while this thread's events go on (user input
    // excepted): the counter keeps its tick and painting during a long read.
    void load(const QString& journalPath, const QString& recordsPath, const QDate& today,
              const QString& connection);

    // The connection chooser: "Toutes les connexions" first, then the records in
    // file order, then names found only in the journal.
    const QStringList& connectionChoices() const { return m_connections; }
    int connectionIndex() const { return m_connectionIndex; }
    void selectConnection(int index);
    // The chosen connection's name; "" for every connection.
    QString connection() const;

    // With a connection that has a record: its current allowance period and the
    // eleven before it, then the last twelve calendar months; else the months only.
    const QList<PeriodChoice>& periodChoices() const { return m_periods; }
    int periodIndex() const { return m_periodIndex; }
    void selectPeriod(int index);
    const PeriodChoice& period() const { return m_periods[m_periodIndex]; }

    const PeriodTotals& totals() const { return m_totals; }
    // Not limited for every connection, a calendar month or an unlimited record.
    const AllowanceFigures& allowance() const { return m_allowance; }
    // The volume allowance's figures the same way (counted as its record says).
    const AllowanceFigures& volumeAllowance() const { return m_volumeAllowance; }
    // In the current allowance period: "À ce rythme, le forfait sera épuisé le …"
    // for each allowance whose day falls within it.
    const QStringList& forecasts() const { return m_forecasts; }
    // The corrections of the figures ("Corriger la consommation") made in the
    // shown period to the chosen connection (to any, for every connection),
    // oldest first.
    const QList<VolumeCorrection>& corrections() const { return m_shownCorrections; }
    int unreadableLines() const { return m_journal.unreadableLines; }
    // The journal is beyond its size limit and was not read.
    bool journalOverLimit() const { return m_journal.overLimit; }
    QDate today() const { return m_today; }

    // The table of the last twelve months: a column per connection that used
    // some time in them, then the total.
    const QStringList& monthColumns() const { return m_monthColumns; }
    const QList<MonthRow>& months() const { return m_months; }

    // The day table of the shown period as CSV.
    QByteArray csv() const;
    // A file name for an export, without folder or extension.
    QString exportBaseName() const;

  signals:
    void changed();

  private:
    struct Record {
        qint64 total = 0;
        QString reinitialisation;
        PeriodRule rule;
        qint64 volumeTotal = 0;
        int volumeCount = 2;
    };
    // The record of a connection of config.ini; none for a name only in the journal.
    std::optional<Record> recordOf(const QString& name) const;
    void fillPeriods();
    void compute();

    JournalContent m_journal;
    QList<VolumeCorrection> m_corrections; // the volume file's, as read when the window opened
    QList<VolumeCorrection> m_shownCorrections;
    QByteArray m_recordBytes; // config.ini as read when the window opened
    QDate m_today;
    QStringList m_connections;
    int m_connectionIndex = 0;
    QList<PeriodChoice> m_periods;
    int m_periodIndex = 0;
    PeriodTotals m_totals;
    AllowanceFigures m_allowance;
    AllowanceFigures m_volumeAllowance;
    QStringList m_forecasts;
    QStringList m_monthColumns;
    QList<MonthRow> m_months;
};

} // namespace chronelle
