// The citation analysis over a generated saved citing page.
//
//   tovrin-bench-citation gen FILE ENTRIES OWNERS   writes the page (CP932, CR LF)
//   tovrin-bench-citation read FILE                 in-process read and CP932 decode, best of 3 (ms)
//   tovrin-bench-citation run FILE                  one full-text HTML run, no questions (ms),
//                                                   then the process's peak memory (MB)
//   tovrin-bench-citation compare FILE              the read and decode, and the run, each best
//                                                   of 3 after a warm-up, in one process
#include "citation/CitationRun.h"
#include "PeakMemory.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "support/CitingPageBuilder.h"
#include "support/QuietCitationViews.h"
#include "support/TestSession.h"
#include "BenchProcess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

using namespace tovrin;

namespace {

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

int generate(const QString& file, int entries, int owners)
{
    test::SavedPageSpec spec;
    spec.citing = test::GeneratedCiting(entries, owners);
    for (int i = 0; i < 40; ++i) spec.cited.push_back(QStringLiteral("US40000%1").arg(i, 2, 10, QLatin1Char('0')));
    return platform::writeTextLines(file, test::SavedCitingPage(spec)) ? 0 : 1;
}

int readBench(const QString& file)
{
    qint64 best = -1;
    double bestCpu = -1;
    qsizetype chars = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        const double cpu0 = cpuMs();
        const auto bytes = platform::readFileBytes(file);
        if (!bytes) return 1;
        chars = platform::cp932::decode(*bytes).size();
        const qint64 ms = t.elapsed();
        const double cpu = cpuMs() - cpu0;
        if (best < 0 || ms < best) best = ms;
        if (bestCpu < 0 || cpu < bestCpu) bestCpu = cpu;
    }
    std::printf("read_decode_ms %lld cpu_ms %.0f chars %lld\n", static_cast<long long>(best), bestCpu,
                static_cast<long long>(chars));
    return 0;
}

struct RunFigures {
    double ms = 0, cpu = 0;
    int entries = 0, owners = 0, questions = 0;
    bool ended = false;
};

RunFigures runOnce(const QString& file)
{
    QTemporaryDir data;
    test::TestSession ts;
    ts.state().InputFileName = file;
    ts.state().DataFolder = data.path();
    ts.state().ProgramFolder = data.path();
    ts.state().VersionText = QStringLiteral("V8.342");
    test::QuietCitationView view;
    citation::LoadResult load;
    load.firstTarget = QStringLiteral("US5123456");
    citation::CitationRun run(*ts.session, view, load);
    citation::RunOptions o;
    o.fullText = true;
    o.html = true;
    o.reportName = QStringLiteral("CTUS5123456.htm");
    // The program runs inside its event loop: the first pump's set-up is not the run's.
    QCoreApplication::processEvents();
    RunFigures f;
    QElapsedTimer t;
    t.start();
    const double cpu0 = cpuMs();
    const auto state = run.start(o);
    f.ms = double(t.elapsed());
    f.cpu = cpuMs() - cpu0;
    f.owners = run.merger() ? int(run.merger()->owners().size()) : 0;
    f.entries = run.merger() ? run.merger()->entryCount() : 0;
    f.questions = view.questions;
    f.ended = state == citation::CitationRun::State::Ended;
    return f;
}

// One run in a fresh process: its peak memory.
int runBench(const QString& file)
{
    const RunFigures f = runOnce(file);
    std::printf("single_run_ms %.0f cpu_ms %.0f entries %d owners %d questions %d ended %d peak_mb %.1f\n", f.ms, f.cpu,
                f.entries, f.owners, f.questions, f.ended ? 1 : 0, bench::peakRssMb());
    return f.ended && f.questions == 0 ? 0 : 1;
}

// The read and decode and the run, each best of 3 after a warm-up, in one process.
int compareBench(const QString& file)
{
    double bestRead = -1, bestRun = -1, bestRunCpu = -1, firstRead = 0, firstRun = 0;
    for (int i = 0; i < 4; ++i) {
        QElapsedTimer t;
        t.start();
        const auto bytes = platform::readFileBytes(file);
        if (!bytes) return 1;
        const qsizetype chars = platform::cp932::decode(*bytes).size();
        const double ms = double(t.elapsed());
        if (i == 0) firstRead = ms;
        if (chars > 0 && i > 0 && (bestRead < 0 || ms < bestRead)) bestRead = ms;
    }
    for (int i = 0; i < 4; ++i) {
        const RunFigures f = runOnce(file);
        if (!f.ended || f.questions != 0) return 1;
        if (i == 0) firstRun = f.ms;
        if (i > 0 && (bestRun < 0 || f.ms < bestRun)) bestRun = f.ms;
        if (i > 0 && (bestRunCpu < 0 || f.cpu < bestRunCpu)) bestRunCpu = f.cpu;
    }
    std::printf("read_decode_ms %.0f run_ms %.0f run_cpu_ms %.0f ratio %.2f first_read_ms %.0f first_run_ms %.0f\n",
                bestRead, bestRun, bestRunCpu, bestRun / std::max(1.0, bestRead), firstRead, firstRun);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    tovrin::bench::startAsTheProgram();
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 5 && a[1] == QLatin1String("gen")) return generate(a[2], a[3].toInt(), a[4].toInt());
    if (a.size() == 3 && a[1] == QLatin1String("read")) return readBench(a[2]);
    if (a.size() == 3 && a[1] == QLatin1String("run")) return runBench(a[2]);
    if (a.size() == 3 && a[1] == QLatin1String("compare")) return compareBench(a[2]);
    std::fprintf(stderr,
                 "usage: tovrin-bench-citation gen FILE ENTRIES OWNERS | read FILE | run FILE | compare FILE\n");
    return 2;
}
