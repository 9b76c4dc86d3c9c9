// tovrin-bench [--docs=FOLDER] [benchmark options]
//
// The sort pass, the reading of the sort file and whole runner jobs (codes "6", "7", "8" over
// every document; code "1" printing the first 1,000 to a PDF file) over the document folders
// under FOLDER (as tovrin-bench-gen writes them; at most 50,000 are taken). Without
// --docs (or TOVRIN_BENCH_DOCS), 2,000 folders are generated in a temporary folder first.
// Each benchmark reports its peak resident memory so far (peak_rss_MB).
#include "BenchDocs.h"
#include "PeakMemory.h"

#include "app/AppSetup.h"
#include "jobrunner/SortPass.h"
#include "jobrunner/ui/QZAB2.h"
#include "platform/Clock.h"
#include "platform/FileRead.h"
#include "platform/Printer.h"
#include "shared/SharedState.h"
#include "support/DocFolderBuilder.h"
#include "support/TestSession.h"
#include "BenchProcess.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>

using namespace tovrin;

namespace {

constexpr int kDefaultCount = 2000;
const QString kEndMessage = QStringLiteral("終了 (QZAB2-2) ERC=910");

struct Documents {
    QString folder;
    std::vector<QString> folders;
    std::unique_ptr<QTemporaryDir> generated;
    QTemporaryDir work; // program folders and list files
};

Documents& documents()
{
    static Documents d;
    return d;
}

void finish(benchmark::State& st, int docs)
{
    st.SetItemsProcessed(int64_t(st.iterations()) * docs);
    st.counters["docs"] = docs;
    st.counters["peak_rss_MB"] = bench::peakRssMb();
}

// The batch recorded in a session as the start window does: the first `limit` documents (0: all).
void batchSession(test::TestSession& ts, const QString& programFolder, int limit = 0)
{
    auto& s = ts.state();
    const auto& all = documents().folders;
    if (limit > 0 && limit < int(all.size())) {
        const std::vector<QString> some(all.begin(), all.begin() + limit);
        test::recordBatch(s, documents().folder, some);
    } else {
        test::recordBatch(s, documents().folder, all);
    }
    s.ProgramFolder = programFolder;
    s.ProductTitle = QStringLiteral("TovrinEx");
    s.VersionText = QStringLiteral("V8.342");
    s.BulletGlyph = QStringLiteral("●");
    s.InputKind = 1;
    s.OutputOrder = 1;
    s.OutputOrderText = QStringLiteral("番号（古い順）");
    s.SortMode = 1;
    s.PrintSelection = 1;
}

// A session over fakes with the batch recorded.
std::unique_ptr<test::TestSession> batchSession(const QString& programFolder)
{
    auto ts = std::make_unique<test::TestSession>();
    batchSession(*ts, programFolder);
    return ts;
}

QString workFolder(const QString& name)
{
    const QString path = documents().work.filePath(name);
    QDir().mkpath(path);
    return path;
}

// The bytes of a file read whole by the program's own routine; 0 when it cannot be read.
qint64 readWhole(const QString& path) { return platform::readFileBytes(path).value_or(QByteArray()).size(); }

// Every bij read whole, nothing done with it; the bytes read.
qint64 readEveryBij()
{
    qint64 bytes = 0;
    for (const auto& f : documents().folders) bytes += readWhole(f + QStringLiteral("/bij"));
    return bytes;
}

// The baseline inside the process: every bij read whole.
void BM_ReadBij(benchmark::State& st)
{
    for (auto _ : st) benchmark::DoNotOptimize(readEveryBij());
    finish(st, int(documents().folders.size()));
}

// The same through QFile, for comparison.
void BM_ReadBijQFile(benchmark::State& st)
{
    const auto& folders = documents().folders;
    for (auto _ : st) {
        qint64 bytes = 0;
        for (const auto& f : folders) {
            QFile file(f + QStringLiteral("/bij"));
            if (file.open(QIODevice::ReadOnly)) bytes += file.readAll().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    finish(st, int(folders.size()));
}

// Every file the list jobs read (bij, check.txt, field, abj, means) read whole; the bytes read.
qint64 readListFiles()
{
    const QString names[] = {QStringLiteral("/bij"), QStringLiteral("/check.txt"), QStringLiteral("/field"),
                             QStringLiteral("/abj"), QStringLiteral("/means")};
    qint64 bytes = 0;
    for (const auto& f : documents().folders)
        for (const auto& name : names) bytes += readWhole(f + name);
    return bytes;
}

// The same inside the process for every file the list jobs read.
void BM_ReadListFiles(benchmark::State& st)
{
    for (auto _ : st) benchmark::DoNotOptimize(readListFiles());
    finish(st, int(documents().folders.size()));
}

// The sort pass; before each run every bij is read inside the process, untimed, and the best
// time of that read reported as read_ms (the yardstick of the same run: the machine's speed
// drifts between the first benchmark and the last).
void BM_SortPass(benchmark::State& st)
{
    auto ts = batchSession(workFolder(QStringLiteral("sort")));
    auto& s = ts->state();
    double readMs = 0;
    for (auto _ : st) {
        st.PauseTiming();
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(readEveryBij());
        const double ms = double(t.nsecsElapsed()) / 1e6;
        readMs = readMs > 0 ? std::min(readMs, ms) : ms;
        st.ResumeTiming();
        s.OutputOrder = int(st.range(0));
        s.SortMode = int(st.range(1));
        const auto result = jobrunner::RunSortPass(*ts->session);
        if (!result.written) {
            st.SkipWithError(qPrintable(result.error));
            return;
        }
    }
    const auto file = jobrunner::SortFile::open(s);
    if (file.recordCount() != s.ItemCount) st.SkipWithError("the sort file does not hold every document");
    finish(st, s.ItemCount);
    st.counters["read_ms"] = readMs;
}

// The sort file opened and every record's folder fetched, as the document loop does.
void BM_FetchSortedDocument(benchmark::State& st)
{
    auto ts = batchSession(workFolder(QStringLiteral("fetch")));
    auto& s = ts->state();
    if (!jobrunner::RunSortPass(*ts->session).written) {
        st.SkipWithError("no sort file");
        return;
    }
    for (auto _ : st) {
        const auto file = jobrunner::SortFile::open(s);
        int found = 0;
        for (s.CurItemIndex = 0; s.CurItemIndex < file.recordCount(); ++s.CurItemIndex)
            found += !jobrunner::FetchSortedDocument(s, file).isEmpty();
        if (found != s.ItemCount) {
            st.SkipWithError("a record names no folder");
            return;
        }
    }
    finish(st, s.ItemCount);
}

// One whole runner job for an output-mode code over the first `limit` documents (0: all):
// start question answered "Y", sort, document loop with progress, output, end message. A list
// code writes `listFile`; a printed code prints to a real PDF file. Reports the pages printed.
// With `pairedRead`, every file the job reads is also read inside the process just before each
// run, untimed, and the time of that read reported as read_ms (the yardstick of the same run).
void runJob(benchmark::State& st, const QString& code, const QString& listFile, int limit, bool pairedRead = false)
{
    int docs = 0, pages = 0;
    double readMs = 0;
    const bool printed = listFile.isEmpty();
    for (auto _ : st) {
        st.PauseTiming();
        if (pairedRead) {
            QElapsedTimer t;
            t.start();
            benchmark::DoNotOptimize(readListFiles());
            const double ms = double(t.nsecsElapsed()) / 1e6;
            readMs = readMs > 0 ? std::min(readMs, ms) : ms;
        }
        const QString program = workFolder(QStringLiteral("job%1/program").arg(code));
        app::prepareProgramFolder(program);
        auto ts = std::make_unique<test::TestSession>();
        std::unique_ptr<platform::Printer> pdf;
        const QString pdfPath = workFolder(QStringLiteral("job") + code) + QStringLiteral("/BENCH.pdf");
        if (printed) {
            QFile::remove(pdfPath);
            pdf = platform::makePdfPrinter(pdfPath);
        }
        // The same fakes, but the system clock, as a user's run has (the progress is then shown
        // once a time slice), and for a printed code a printer that draws to a PDF file.
        static platform::SystemClock systemClock;
        auto services = std::make_unique<Services>(Services{
            ts->dialogs, ts->clipboard, pdf ? *pdf : ts->printer, ts->http, ts->launcher, systemClock, ts->events,
            ts->programEnd, ts->windows, ts->log, ts->services->makeWordDocument, &ts->drawingConverter, nullptr});
        ts->session = std::make_unique<Session>(*services);
        ts->services = std::move(services);
        ts->windows.setSession(ts->session.get());
        batchSession(*ts, program, limit);
        auto& s = ts->state();
        s.OutputModeCode = code;
        s.ServerChoice = 0;
        s.ServerAddress = QStringLiteral("i.example.test");
        s.ServerAddress2 = QStringLiteral("k.example.test");
        if (!printed) {
            s.OutputFileName = workFolder(QStringLiteral("job") + code) + QLatin1Char('/') + listFile;
            QFile::remove(s.OutputFileName);
        }
        ts->windows.registerForm(QStringLiteral("QZAB2"),
                                 [](Session& session) { return new jobrunner::ui::QZAB2(session); });
        ts->dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
        docs = s.ItemCount;
        st.ResumeTiming();

        ts->windows.load(QStringLiteral("QZAB2"));

        st.PauseTiming();
        const QString output = printed ? pdfPath : s.OutputFileName;
        const bool ok =
            ts->programEnd.ended() && ts->dialogs.messages().contains(kEndMessage) && QFile(output).size() > 0;
        if (!ok) {
            st.SkipWithError("the job did not end with its output and end message");
            return;
        }
        // The printer stays on the last page it printed.
        pages = printed ? ts->session->io.printer.page() : 0;
        ts.reset();
        pdf.reset();
        st.ResumeTiming();
    }
    finish(st, docs);
    if (pairedRead) st.counters["read_ms"] = readMs;
    if (printed) {
        st.counters["pages"] = pages;
        st.counters["pages_per_s"] =
            benchmark::Counter(double(pages) * double(st.iterations()), benchmark::Counter::kIsRate);
    }
}

// Code "6" (text list), "7" (field list, text) and "8" (HTML list) over every document.
void BM_ListJob(benchmark::State& st)
{
    const int code = int(st.range(0));
    runJob(st, QString::number(code), code == 8 ? QStringLiteral("BENCH.HTM") : QStringLiteral("BENCH.TXT"), 0, true);
}

// Code "1" (three abstracts a page) printing the first 1,000 documents to a PDF file.
void BM_PrintJob(benchmark::State& st) { runJob(st, QStringLiteral("1"), QString(), int(st.range(0))); }

BENCHMARK(BM_ReadBij)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadBijQFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadListFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_SortPass)
    ->ArgNames({"order", "layout"})
    ->ArgsProduct({{2, 4, 8}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FetchSortedDocument)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListJob)
    ->ArgName("code")
    ->Arg(6)
    ->Arg(7)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_PrintJob)->ArgName("docs")->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    tovrin::bench::startAsTheProgram();
    QString docs = qEnvironmentVariable("TOVRIN_BENCH_DOCS");
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--docs=", 7) == 0) docs = QString::fromLocal8Bit(argv[i] + 7);
        else rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 2;
    QApplication app(restCount, rest.data());

    auto& d = documents();
    if (docs.isEmpty()) {
        d.generated = std::make_unique<QTemporaryDir>();
        docs = d.generated->filePath(QStringLiteral("batch"));
        std::fprintf(stderr, "generating %d document folders in %s\n", kDefaultCount, qPrintable(docs));
        if (int(bench::generateDocuments(docs, kDefaultCount).size()) != kDefaultCount) {
            std::fprintf(stderr, "tovrin-bench: cannot write the document folders\n");
            return 1;
        }
    }
    d.folder = docs;
    d.folders = bench::documentFolders(docs);
    if (int(d.folders.size()) > shared::DocumentTable::kMaxItems)
        d.folders.resize(size_t(shared::DocumentTable::kMaxItems));
    if (d.folders.empty()) {
        std::fprintf(stderr, "tovrin-bench: no document folders in %s\n", qPrintable(docs));
        return 1;
    }
    benchmark::AddCustomContext("documents", std::to_string(d.folders.size()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
