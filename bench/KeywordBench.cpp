// tovrin-bench-keywords [benchmark options]
//
// The keyword analysis over the sel.htm pages of the folders under $TOVRIN_BENCH_PAGES (as
// tovrin-bench-gen-analysis pages writes them; without it 9,000 are generated in a temporary
// folder first), against reading and decoding the same pages inside the process:
//   BM_ReadPages        every sel.htm read whole as the program reads files and decoded from
//                       CP932 (the yardstick)
//   BM_KeywordCounting  the counting step alone: every page cleaned, cut and counted
//   BM_KeywordRun       "処理実行" in the keyword window: counting, sort, trees, save, layout
//   BM_KeywordMap       "マップ" in count order (30 keywords ticked): the map window drawn
//   BM_MapScale/0, /1   "<" and ">" on that map
// Each reports its peak resident memory so far (peak_rss_MB) and, for the window's work, the
// longest time between two event pumps (max_gap_ms: how long the window stood unresponsive).
#include "AnalysisBench.h"

#include "keywords/KeywordExtraction.h"
#include "keywords/KeywordIndex.h"
#include "keywords/ui/QzpWebView.h"
#include "keywords/ui/QzpWebWDbun.h"
#include "keywords/ui/Register.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "support/AnalysisBatch.h"
#include "support/DocFolderBuilder.h"
#include "support/TestSession.h"
#include "BenchProcess.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tovrin;
using keywords::ui::QzpWebView;
using keywords::ui::QzpWebWDbun;

namespace {

constexpr int kDefaultCount = 9000;

const bench::AnalysisBatch& pages()
{
    static const bench::AnalysisBatch p("TOVRIN_BENCH_PAGES",
                                        [](const QString& folder) { test::writeKeywordPages(folder, kDefaultCount); });
    return p;
}

using bench::peakRssMb;

// The longest stretch without an event pump while it is running (from start() to stop()).
class PumpWatch {
public:
    explicit PumpWatch(test::TestSession& ts)
    {
        ts.events.onPump = [this] {
            if (!m_on) return;
            const qint64 now = m_clock.nsecsElapsed();
            m_maxGap = std::max(m_maxGap, now - m_last);
            m_last = now;
            ++m_pumps;
        };
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_on = true;
    }
    void stop()
    {
        m_maxGap = std::max(m_maxGap, m_clock.nsecsElapsed() - m_last);
        m_on = false;
    }
    double maxGapMs() const { return double(m_maxGap) / 1e6; }
    int pumps() const { return m_pumps; }

private:
    QElapsedTimer m_clock;
    qint64 m_last = 0, m_maxGap = 0;
    int m_pumps = 0;
    bool m_on = false;
};

std::unique_ptr<test::TestSession> batchSession()
{
    auto ts = bench::analysisSession(pages());
    keywords::ui::registerWindows(ts->windows);
    return ts;
}

QzpWebWDbun* openKeywordWindow(test::TestSession& ts)
{
    ts.windows.show(QzpWebWDbun::kName);
    return qobject_cast<QzpWebWDbun*>(ts.windows.find(QzpWebWDbun::kName));
}

template <class W> W* child(QWidget* w, const char* name) { return w->findChild<W*>(QString::fromLatin1(name)); }

void BM_ReadPages(benchmark::State& st)
{
    const auto& folders = pages().folders;
    qint64 bytes = 0;
    for (auto _ : st) {
        qint64 chars = 0;
        bytes = 0;
        for (const auto& f : folders) {
            const auto b = platform::readFileBytes(f + QStringLiteral("/sel.htm"));
            if (!b) continue;
            bytes += b->size();
            chars += platform::cp932::decode(*b).size();
        }
        benchmark::DoNotOptimize(chars);
    }
    st.counters["docs"] = double(folders.size());
    st.counters["bytes"] = double(bytes);
    st.counters["peak_rss_MB"] = peakRssMb();
}

void BM_KeywordCounting(benchmark::State& st)
{
    int total = 0, leftOut = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto ts = batchSession();
        // The rules as the window opens with them: every check box as designed, its grammar words.
        auto* w = openKeywordWindow(*ts);
        keywords::KeywordRules rules;
        rules.grammar =
            keywords::SplitWordList(keywords::NormaliseWordList(child<QPlainTextEdit>(w, "Text1(2)")->toPlainText()));
        st.ResumeTiming();
        auto& s = ts->state();
        leftOut = keywords::ExtractKeywords(s, keywords::ChooseDocuments(s), rules).leftOut;
        total = s.KwTotal;
        st.PauseTiming();
        ts.reset();
        st.ResumeTiming();
    }
    st.counters["keywords"] = total;
    st.counters["left_out"] = leftOut;
    st.counters["peak_rss_MB"] = peakRssMb();
}

void BM_KeywordRun(benchmark::State& st)
{
    int total = 0, progress = 0;
    double gap = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto ts = batchSession();
        auto* w = openKeywordWindow(*ts);
        auto* bar = child<QProgressBar>(w, "ProgressBar1");
        progress = 0;
        QObject::connect(bar, &QProgressBar::valueChanged, [&progress] { ++progress; });
        PumpWatch watch(*ts);
        ts->dialogs.queue(QStringLiteral("OK")); // words past the table, should there be any
        watch.start();
        st.ResumeTiming();
        child<QPushButton>(w, "Command3")->click();
        st.PauseTiming();
        watch.stop();
        if (ts->state().KwDone != 1) st.SkipWithError("the run did not finish");
        total = ts->state().KwTotal;
        gap = watch.maxGapMs();
        ts.reset();
        st.ResumeTiming();
    }
    st.counters["keywords"] = total;
    st.counters["progress_updates"] = progress;
    st.counters["max_gap_ms"] = gap;
    st.counters["peak_rss_MB"] = peakRssMb();
}

// One finished run in count order, kept for the map benchmarks.
struct DoneRun {
    std::unique_ptr<test::TestSession> ts;
    QzpWebWDbun* window = nullptr;
};

DoneRun& doneRun()
{
    static DoneRun r;
    if (r.ts) return r;
    r.ts = batchSession();
    r.window = openKeywordWindow(*r.ts);
    r.ts->dialogs.queue(QStringLiteral("OK"));
    child<QPushButton>(r.window, "Command3")->click();
    child<QPushButton>(r.window, "Command6")->click(); // count order: the 30 most frequent are ticked
    return r;
}

QzpWebView* mapWindow(test::TestSession& ts) { return qobject_cast<QzpWebView*>(ts.windows.find(QzpWebView::kName)); }

void BM_KeywordMap(benchmark::State& st)
{
    DoneRun& r = doneRun();
    PumpWatch watch(*r.ts);
    int shown = 0;
    for (auto _ : st) {
        st.PauseTiming();
        r.ts->state().MapShown = 0; // "マップ" then loads a fresh map window
        watch.start();
        st.ResumeTiming();
        child<QPushButton>(r.window, "Command5")->click();
        st.PauseTiming();
        watch.stop();
        if (auto* map = mapWindow(*r.ts)) shown = map->mapKeywordCount();
        st.ResumeTiming();
    }
    if (shown != keywords::kTickedRanks) st.SkipWithError("the map does not show the ticked keywords");
    st.counters["map_keywords"] = shown;
    st.counters["max_gap_ms"] = watch.maxGapMs();
    st.counters["peak_rss_MB"] = peakRssMb();
}

void BM_MapScale(benchmark::State& st)
{
    DoneRun& r = doneRun();
    if (!mapWindow(*r.ts)) {
        r.ts->state().MapShown = 0;
        child<QPushButton>(r.window, "Command5")->click();
    }
    QzpWebView* map = mapWindow(*r.ts);
    QPushButton* button = child<QPushButton>(map, st.range(0) == 0 ? "Command2" : "Command3");
    PumpWatch watch(*r.ts);
    size_t lines = 0;
    for (auto _ : st) {
        st.PauseTiming();
        watch.start();
        st.ResumeTiming();
        button->click();
        st.PauseTiming();
        watch.stop();
        lines = map->surface()->lines().size();
        st.ResumeTiming();
    }
    st.counters["lines"] = double(lines);
    st.counters["max_gap_ms"] = watch.maxGapMs();
}

} // namespace

BENCHMARK(BM_ReadPages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KeywordCounting)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_KeywordRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_KeywordMap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_MapScale)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    tovrin::bench::startAsTheProgram();
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    doneRun().ts.reset(); // its windows go before the application
    return 0;
}
