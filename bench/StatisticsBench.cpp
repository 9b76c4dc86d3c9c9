// tovrin-bench-statistics [benchmark options]
//
// The statistics over the document folders under $TOVRIN_BENCH_STATISTICS (as
// tovrin-bench-gen-analysis statistics writes them; without it 50,000 are generated in a
// temporary folder first), each run in its window from the first question to the end, with the
// not-needed documents left out (PrintSelection 2), against reading the files it reads inside
// the process:
//   BM_ReadFiles/0   every check.txt and bij read whole as the program reads files (what the
//                    inventor and IPC tables read)
//   BM_ReadFiles/1   every check.txt, bij and CLJ (what the claims, pages and title totals read)
//   BM_InventorTable inventors of every document by year, ordered by total, to a CSV file
//   BM_IpcTable      first IPC by year, in IPC order, to a CSV file
//   BM_ClaimsPages   totals of pages, title lengths and claims, appended to the data file
// Each reports its peak resident memory so far (peak_rss_MB).
#include "AnalysisBench.h"

#include "platform/FileRead.h"
#include "statistics/YearTable.h"
#include "statistics/ui/QZTOKEI2.h"
#include "statistics/ui/Register.h"
#include "support/AnalysisBatch.h"
#include "support/DocFolderBuilder.h"
#include "support/TestSession.h"
#include "GoogleBenchMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace tovrin;

namespace {

constexpr int kDefaultCount = 50000;

const bench::AnalysisBatch& folders()
{
    static const bench::AnalysisBatch f(
        "TOVRIN_BENCH_STATISTICS", [](const QString& folder) { test::writeStatisticsFolders(folder, kDefaultCount); });
    return f;
}

using bench::peakRssMb;

std::unique_ptr<test::TestSession> batchSession()
{
    auto ts = bench::analysisSession(folders());
    statistics::ui::registerWindows(ts->windows);
    auto& s = ts->state();
    s.InputFileName = folders().folder + QLatin1Char('/');
    s.HeaderText = QStringLiteral("ベンチマーク");
    s.PrintSelection = 2;
    return ts;
}

// Every check.txt and bij (with CLJ as well when `withClaims`) read whole; the bytes read.
qint64 readFiles(bool withClaims)
{
    QStringList names{QStringLiteral("/check.txt"), QStringLiteral("/bij")};
    if (withClaims) names << QStringLiteral("/CLJ");
    qint64 bytes = 0;
    for (const auto& f : folders().folders)
        for (const QString& name : names)
            if (const auto b = platform::readFileBytes(f + name)) bytes += b->size();
    return bytes;
}

void BM_ReadFiles(benchmark::State& st)
{
    qint64 bytes = 0;
    for (auto _ : st) {
        bytes = readFiles(st.range(0) == 1);
        benchmark::DoNotOptimize(bytes);
    }
    st.counters["docs"] = double(folders().folders.size());
    st.counters["bytes"] = double(bytes);
    st.counters["peak_rss_MB"] = peakRssMb();
}

// Runs the window with the given answers; fails the benchmark when one was left unanswered or
// the run did not end with the expected file. Before each run the files the analysis reads are
// read inside the process, untimed, and the time of that read reported as read_ms (the yardstick
// of the same moment).
void runWindow(benchmark::State& st, const QString& window, const QStringList& answers, const QString& output,
               bool withClaims)
{
    double readMs = 0;
    for (auto _ : st) {
        st.PauseTiming();
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(readFiles(withClaims));
        const double ms = double(t.nsecsElapsed()) / 1e6;
        readMs = readMs > 0 ? std::min(readMs, ms) : ms;
        auto ts = batchSession();
        for (const QString& a : answers) ts->dialogs.queue(a);
        QFile::remove(output);
        st.ResumeTiming();
        ts->windows.show(window);
        st.PauseTiming();
        if (!ts->dialogs.unanswered.isEmpty() || !ts->programEnd.ended() || !QFile::exists(output))
            st.SkipWithError(
                qPrintable(QStringLiteral("the run did not finish: ") + ts->dialogs.unanswered.join(QLatin1Char('|'))));
        ts.reset();
        st.ResumeTiming();
    }
    st.counters["docs"] = double(folders().folders.size());
    st.counters["peak_rss_MB"] = peakRssMb();
    st.counters["read_ms"] = readMs;
}

const QString kOk = QStringLiteral("OK");
const QString kY = QStringLiteral("text:Y");

void BM_InventorTable(benchmark::State& st)
{
    const QString out = folders().work.path() + QStringLiteral("/data/inventors.csv");
    runWindow(st, statistics::kInventorAnalysisWindow,
              {kOk, QStringLiteral("text:1"), kOk, QStringLiteral("text:2"), kOk, QStringLiteral("text:2"), kY,
               QStringLiteral("text:1"), kY, QStringLiteral("text:inventors.csv"), kY},
              out, false);
}

void BM_IpcTable(benchmark::State& st)
{
    const QString out = folders().work.path() + QStringLiteral("/data/ipc.csv");
    runWindow(
        st, statistics::kInventorAnalysisWindow,
        {kOk, QStringLiteral("text:2"), kOk, kOk, QStringLiteral("text:3"), kY, QStringLiteral("text:ipc.csv"), kY},
        out, false);
}

void BM_ClaimsPages(benchmark::State& st)
{
    const QString out = folders().work.path() + QStringLiteral("/program/QZBNSK2.DAT");
    runWindow(st, statistics::ui::kClaimsStatisticsWindow,
              {kY, QStringLiteral("text:ベンチマーク"), QStringLiteral("text:QZBNSK2.DAT"), kY,
               QStringLiteral("text:N"), kOk},
              out, true);
}

} // namespace

BENCHMARK(BM_ReadFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InventorTable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_IpcTable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ClaimsPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) { return tovrin::bench::runGoogleBenchmarks(argc, argv); }
