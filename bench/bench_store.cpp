// One value written and read back, and a whole disconnection, on a journal of
// ten years and a record file of 256 connections: the program's store beside
// QSettings (ini format) and GLib's GKeyFile doing the same work on the same file.
//
// Every timed operation starts from the same file, restored and synced outside
// the timed part; each repetition is one operation, so the aggregates are the
// median and the 99th percentile of single operations.

#include "core/atomicfile.h"
#include "core/journal.h"
#include "core/privateprofile.h"
#include "core/records.h"
#include "fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTime>

#include <benchmark/benchmark.h>
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace chronelle;
using namespace chronelle::bench;

namespace
{

struct Target {
    const char* name; // "journal.txt" or "config.ini"
    QString section;  // the value written and read back: the file's last section
    QString key;
    QString value;       // differs from the file's, so that every write is a real one
    QByteArray content;  // the file as the program writes it
    QByteArray hashForm; // the same with "#" comments, for GKeyFile
};

QString g_folder;
std::vector<Target> g_targets;

QString pathFor(const char* who, const Target& target)
{
    return g_folder + QStringLiteral("/%1-%2").arg(QLatin1String(who), QLatin1String(target.name));
}

// Times `work` once per iteration, after `prepare` (not timed).
void timed(benchmark::State& state, const std::function<void()>& prepare,
           const std::function<bool()>& work)
{
    for (auto _ : state) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        const bool ok = work();
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        if (!ok) {
            state.SkipWithError("the value read back is not the one written");
            break;
        }
    }
}

void ours(benchmark::State& state, const Target* t)
{
    const QString path = pathFor("chronelle", *t);
    timed(
        state, [&] { restoreFile(path, t->content); },
        [&] {
            return writeIniValue(t->section, t->key, t->value, path) &&
                   ReadIniValue(path, t->section, t->key) == t->value;
        });
}

void qsettings(benchmark::State& state, const Target* t)
{
    const QString path = pathFor("qsettings", *t);
    const QString key = t->section + QLatin1Char('/') + t->key;
    timed(
        state, [&] { restoreFile(path, t->content); },
        [&] {
            QSettings settings(path, QSettings::IniFormat);
            settings.setValue(key, t->value);
            settings.sync();
            return settings.status() == QSettings::NoError &&
                   settings.value(key).toString() == t->value;
        });
}

void gkeyfile(benchmark::State& state, const Target* t)
{
    const QString path = pathFor("gkeyfile", *t);
    const QByteArray file = QFile::encodeName(path);
    const QByteArray group = t->section.toUtf8();
    const QByteArray key = t->key.toUtf8();
    const QByteArray value = t->value.toUtf8();
    timed(
        state, [&] { restoreFile(path, t->hashForm); },
        [&] {
            GKeyFile* keys = g_key_file_new();
            GError* error = nullptr;
            bool ok =
                g_key_file_load_from_file(keys, file.constData(), G_KEY_FILE_KEEP_COMMENTS, &error);
            if (ok) {
                g_key_file_set_string(keys, group.constData(), key.constData(), value.constData());
                ok = g_key_file_save_to_file(keys, file.constData(), &error);
            }
            gchar* back =
                ok ? g_key_file_get_string(keys, group.constData(), key.constData(), &error)
                   : nullptr;
            ok = back && value == back;
            if (error) {
                std::fprintf(stderr, "GKeyFile: %s\n", error->message);
                g_error_free(error);
            }
            g_free(back);
            g_key_file_free(keys);
            return ok;
        });
}

// What the counter window writes when a connection ends: the used and remaining
// times of the record, then the journal's day counter and line. `parts` says
// which of the two is timed (both for the whole disconnection).
enum Parts { Record = 1, Journal = 2, Both = 3 };

void disconnection(benchmark::State& state, Parts parts)
{
    const Target& journal = g_targets[0];
    const Target& config = g_targets[1];
    const QString journalPath = g_folder + QStringLiteral("/disconnect-journal.txt");
    const QString configPath = g_folder + QStringLiteral("/disconnect-config.ini");
    const QString name = connectionName(kConnections - 1);
    const QString line = journalLineStart(name, QTime(21, 4, 5)) + journalDuration(3725);
    timed(
        state,
        [&] {
            restoreFile(journalPath, journal.content);
            restoreFile(configPath, config.content);
        },
        [&] {
            bool ok = true;
            if (parts & Record) {
                ok = writeIniValue(name, kTempsConnecte, QStringLiteral("9132"), configPath) && ok;
                ok = writeIniValue(name, kTempsRestant, QStringLiteral("26868"), configPath) && ok;
            }
            if (parts & Journal)
                ok = appendJournalLine(journalPath, journalLastDay(), line) && ok;
            return ok;
        });
}

// The floor set by the disk: one atomic, synced replace of the journal's bytes.
void replaceOnly(benchmark::State& state)
{
    const Target& journal = g_targets[0];
    const QString path = g_folder + QStringLiteral("/replace-journal.txt");
    timed(
        state, [&] { restoreFile(path, journal.content); },
        [&] { return writeFileAtomically(path, journal.content); });
}

double percentile99(const std::vector<double>& values)
{
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    if (sorted.empty())
        return 0;
    const size_t rank = size_t(std::ceil(0.99 * double(sorted.size()))) - 1;
    return sorted[std::min(rank, sorted.size() - 1)];
}

int repetitions(const char* variable, int fallback)
{
    const char* text = std::getenv(variable);
    return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    // Day names as a French desktop writes them ("samedi 12 décembre 2026").
    qputenv("LC_ALL", "fr_FR.UTF-8");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    g_folder = qEnvironmentVariable("CHRONELLE_BENCH_DATA", QStringLiteral("bench-data"));
    QDir().mkpath(g_folder);
    g_folder = QDir(g_folder).absolutePath();

    const QString lastDay = journalSection(journalLastDay());
    if (!lastDay.startsWith(QStringLiteral("samedi")))
        std::fprintf(stderr, "warning: day names are not French (%s)\n", qPrintable(lastDay));

    const QByteArray journal = generateJournal();
    const QString count = QString::number(
        profile::readValue(journal, lastDay, QStringLiteral("Nombre de connexions")).toInt() + 1);
    g_targets.push_back(
        {"journal.txt", lastDay, QStringLiteral("Nombre de connexions"), count, journal, {}});
    g_targets.push_back({"config.ini",
                         connectionName(kConnections - 1),
                         kTempsConnecte,
                         QStringLiteral("9132"),
                         generateConfig(),
                         {}});
    for (Target& t : g_targets) {
        t.hashForm = withHashComments(t.content);
        restoreFile(g_folder + QStringLiteral("/%1").arg(QLatin1String(t.name)), t.content);
        std::fprintf(stderr, "%s: %lld bytes, %lld lines\n", t.name, qlonglong(t.content.size()),
                     qlonglong(t.content.count('\n')));
    }

    const int runs = repetitions("CHRONELLE_BENCH_REPETITIONS", 100);
    const auto configure = [&](benchmark::internal::Benchmark* b, int count) {
        b->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(count)
            ->ComputeStatistics("p99", percentile99)
            ->ReportAggregatesOnly(true);
    };
    for (const Target& t : g_targets) {
        const std::string file = t.name;
        configure(
            benchmark::RegisterBenchmark(("write_read/" + file + "/chronelle").c_str(), ours, &t),
            runs);
        configure(benchmark::RegisterBenchmark(("write_read/" + file + "/qsettings").c_str(),
                                               qsettings, &t),
                  runs);
        configure(benchmark::RegisterBenchmark(("write_read/" + file + "/gkeyfile").c_str(),
                                               gkeyfile, &t),
                  runs);
    }
    const int disconnections = repetitions("CHRONELLE_BENCH_DISCONNECTIONS", 200);
    configure(benchmark::RegisterBenchmark("disconnection/whole", disconnection, Both),
              disconnections);
    configure(benchmark::RegisterBenchmark("disconnection/record_only", disconnection, Record),
              runs);
    configure(benchmark::RegisterBenchmark("disconnection/journal_only", disconnection, Journal),
              runs);
    configure(benchmark::RegisterBenchmark("replace_only/journal", replaceOnly), runs);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
