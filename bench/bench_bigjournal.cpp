// Opening the statistics window on a 200 MB journal: the time from the menu
// item to a painted window, the process's peak resident memory, and its
// resident memory once the window is closed, against the same window opened
// and closed on an empty journal. Each run is a process of its own, so that
// its peak is its own.
//
//   bench_bigjournal OUT.json        generates the journal, runs three times
//   bench_bigjournal --run FOLDER    one run, its figures as JSON on stdout

#include "core/journal.h"
#include "core/privateprofile.h"
#include "fixtures.h"
#include "stats/frmstatistiques.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

using namespace chronelle;
using namespace chronelle::bench;

namespace
{

constexpr qint64 kJournalBytes = qint64(200) << 20;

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

// Days of many connections each, as the program writes them, until the file
// reaches 200 MB; written a day at a time, never whole in memory.
bool writeBigJournal(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QDate last = journalLastDay();
    qint64 written = file.write(profile::fileHeader(true, last));
    quint32 seed = 12345;
    // Back from the last day, so that the newest days are full whatever the size.
    QList<QByteArray> days;
    for (QDate day = last; written < kJournalBytes; day = day.addDays(-1)) {
        QByteArray out = '[' + journalSection(day).toUtf8() + "]\r\nNombre de connexions=900\r\n";
        for (int n = 1; n <= 900; ++n) {
            seed = seed * 1103515245u + 12345u;
            const QTime start(int((seed >> 4) % 24), int(seed % 60), int((seed >> 12) % 60));
            out += QByteArray::number(n) + '=' +
                   (journalLineStart(connectionName(int((seed >> 8) % 8)), start) +
                    journalDuration(30 + qint64((seed >> 16) % 600)))
                       .toUtf8() +
                   "\r\n";
        }
        written += out.size();
        days.prepend(out);
    }
    for (const QByteArray& day : std::as_const(days))
        file.write(day);
    return file.flush();
}

qint64 residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * (::sysconf(_SC_PAGESIZE) / 1024);
}

// CPU time of the process, every thread's, in milliseconds.
double cpuMs()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The window opened on `journal`, painted once, then closed; milliseconds, and
// the CPU time it took in `cpu`.
double openAndClose(const QString& journal, const QString& config, double* cpu = nullptr)
{
    const double cpuBefore = cpuMs();
    NoMessages messages;
    NoDialog dialog;
    Services services;
    services.messages = &messages;
    QElapsedTimer timer;
    timer.start();
    StatisticsModel model;
    model.load(journal, config, journalLastDay(), connectionName(0));
    frmStatistiques window(services, dialog, model);
    const QPixmap painted = window.grab();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (cpu)
        *cpu = cpuMs() - cpuBefore;
    return painted.isNull() ? -1 : ms;
}

int runOnce(const QString& folder)
{
    const QString config = folder + QStringLiteral("/config.ini");
    // The usual resident size: the window opened and closed on an empty journal.
    openAndClose(folder + QStringLiteral("/vide.txt"), config);
    const qint64 usual = residentKiB();
    double cpu = 0;
    const double ms = openAndClose(folder + QStringLiteral("/journal.txt"), config, &cpu);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const qint64 after = residentKiB();
    std::printf("{\"open_ms\": %.1f, \"cpu_ms\": %.1f, \"peak_kib\": %ld, \"usual_kib\": %lld, "
                "\"after_close_kib\": %lld}\n",
                ms, cpu, usage.ru_maxrss, qlonglong(usual), qlonglong(after));
    return ms < 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("LC_ALL", "fr_FR.UTF-8");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--run") == 0)
        return runOnce(QFile::decodeName(argv[2]));
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_bigjournal OUT.json\n");
        return 2;
    }
    QString folder = qEnvironmentVariable("CHRONELLE_BENCH_DATA", QStringLiteral("bench-data"));
    QDir().mkpath(folder);
    folder = QDir(folder).absolutePath();
    const QString journal = folder + QStringLiteral("/journal.txt");
    if (!writeBigJournal(journal))
        return 1;
    restoreFile(folder + QStringLiteral("/config.ini"), generateConfig());
    restoreFile(folder + QStringLiteral("/vide.txt"), profile::fileHeader(true, journalLastDay()));
    const qint64 size = QFileInfo(journal).size();
    std::fprintf(stderr, "journal.txt: %lld bytes\n", qlonglong(size));

    QByteArray runs;
    for (int i = 0; i < 3; ++i) {
        QProcess run;
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--run"), folder});
        if (!run.waitForFinished(600000) || run.exitCode() != 0)
            return 1;
        runs += (runs.isEmpty() ? "" : ", ") + run.readAllStandardOutput().trimmed();
    }
    QFile::remove(journal); // 200 MB: never left behind
    QFile out(QFile::decodeName(argv[1]));
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    out.write("{\"journal_bytes\": " + QByteArray::number(size) + ", \"runs\": [" + runs + "]}\n");
    return 0;
}
