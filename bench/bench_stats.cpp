// Opening the statistics window on a journal of ten years: reading the file,
// the model's figures, and the window built and painted (offscreen).

#include "core/journal.h"
#include "core/journalreader.h"
#include "fixtures.h"
#include "stats/frmstatistiques.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace chronelle;
using namespace chronelle::bench;

namespace
{

struct Files {
    QString journal;
    QString config;
};

double percentile99(const std::vector<double>& v)
{
    std::vector<double> sorted(v);
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.99))];
}

// Parsing the whole journal, the file read included (from the page cache).
void readJournalBench(benchmark::State& state, const Files* files)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const JournalContent content = readJournalFile(files->journal);
        const qint64 ns = timer.nsecsElapsed();
        if (content.entries.size() < 7000 || content.unreadableLines != 0)
            state.SkipWithError("the journal was not read whole");
        state.SetIterationTime(double(ns) * 1e-9);
    }
}

// What the window needs before it shows: journal, records, periods, the
// current period's totals and the twelve months.
void modelBench(benchmark::State& state, const Files* files)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        StatisticsModel model;
        model.load(files->journal, files->config, journalLastDay(), connectionName(0));
        const qint64 ns = timer.nsecsElapsed();
        state.SetIterationTime(double(ns) * 1e-9);
    }
}

class NoMessages : public MessageBoxService
{
  public:
    MsgAnswer show(QWidget*, const QString&, const QString&, MsgIcon, MsgButtons) override
    {
        return MsgAnswer::Ok;
    }
};

class NoDialog : public SaveDialogService
{
  public:
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return QString();
    }
};

// From the menu item to a painted window: the model, the window with its chart
// and table, laid out and painted once.
void windowBench(benchmark::State& state, const Files* files)
{
    NoMessages messages;
    NoDialog dialog;
    Services services;
    services.messages = &messages;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        StatisticsModel model;
        model.load(files->journal, files->config, journalLastDay(), connectionName(0));
        frmStatistiques window(services, dialog, model);
        const QPixmap painted = window.grab();
        const qint64 ns = timer.nsecsElapsed();
        if (painted.isNull())
            state.SkipWithError("the window was not painted");
        state.SetIterationTime(double(ns) * 1e-9);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Day names as a French desktop writes them; the window drawn offscreen.
    qputenv("LC_ALL", "fr_FR.UTF-8");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QString folder = qEnvironmentVariable("CHRONELLE_BENCH_DATA", QStringLiteral("bench-data"));
    QDir().mkpath(folder);
    folder = QDir(folder).absolutePath();
    Files files{folder + QStringLiteral("/journal.txt"), folder + QStringLiteral("/config.ini")};
    const QByteArray journal = generateJournal();
    restoreFile(files.journal, journal);
    restoreFile(files.config, generateConfig());
    std::fprintf(stderr, "journal.txt: %lld bytes, %lld lines, last section [%s]\n",
                 qlonglong(journal.size()), qlonglong(journal.count('\n')),
                 qPrintable(journalSection(journalLastDay())));

    const auto configure = [](benchmark::internal::Benchmark* b, int count) {
        b->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(count)
            ->ComputeStatistics("p99", percentile99)
            ->ReportAggregatesOnly(true);
    };
    configure(benchmark::RegisterBenchmark("stats/read_journal", readJournalBench, &files), 100);
    configure(benchmark::RegisterBenchmark("stats/model", modelBench, &files), 100);
    configure(benchmark::RegisterBenchmark("stats/window", windowBench, &files), 30);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
