// tovrin-bench-family [benchmark options]
//
// The family monitoring run over generated pages of 2,000 groups × 20 members (this month's and
// last month's, one group in ten with a member new this month) and a ledger of 2,000 patents,
// against reading the same two pages and the ledger inside the process (BM_FamilyRead).
#include "support/FamilyReportPage.h"
#include "PeakMemory.h"
#include "citation/FamilyRun.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "shared/SharedState.h"
#include "support/QuietCitationViews.h"
#include "support/TestSession.h"
#include "GoogleBenchMain.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tovrin;

namespace {

constexpr int kGroups = 2000;
constexpr int kMembers = 20;

struct Inputs {
    QTemporaryDir dir;
    QString page, previous, ledger, current;
};

QString number(int group, int member) { return QStringLiteral("US%1").arg(5000000 + group * kMembers + member); }

Inputs& inputs()
{
    static Inputs in;
    if (!in.page.isEmpty()) return in;
    std::vector<test::FamGroup> now, before;
    QStringList ledger;
    for (int g = 0; g < kGroups; ++g) {
        test::FamGroup group;
        for (int m = 0; m < kMembers; ++m)
            group.push_back({number(g, m), m == 0 ? QStringLiteral("B1") : QStringLiteral("A"),
                             QStringLiteral("2001%1").arg(101 + m % 12 * 100 + g % 28, 4, 10, QLatin1Char('0')),
                             QStringLiteral("Optical device %1-%2").arg(g).arg(m)});
        now.push_back(group);
        if (g % 10 == 0) group.pop_back(); // new this month
        before.push_back(group);
        ledger << QStringLiteral("%1,%2,Title %1,Note %1").arg(g + 1).arg(number(g, g % 3 == 0 ? 5 : 0));
    }
    in.page = platform::joinPath(in.dir.path(), QStringLiteral("wk.htm"));
    in.previous = platform::joinPath(in.dir.path(), QStringLiteral("fam0101.htm"));
    in.ledger = platform::joinPath(in.dir.path(), QStringLiteral("daicho.csv"));
    in.current = platform::joinPath(in.dir.path(), QStringLiteral("fam0201.htm"));
    platform::writeTextLines(in.page, test::familyPage(now));
    platform::writeTextLines(in.previous, test::familyPage(before));
    platform::writeTextLines(in.ledger, ledger);
    return in;
}

// The baseline: both pages and the ledger read into lines, nothing done with them.
void BM_FamilyRead(benchmark::State& st)
{
    const Inputs& in = inputs();
    for (auto _ : st) {
        qsizetype lines = 0;
        for (const QString& path : {in.page, in.previous, in.ledger})
            lines += platform::readTextLines(path).value().size();
        benchmark::DoNotOptimize(lines);
    }
    st.counters["peak_rss_MB"] = bench::peakRssMb();
}

// The whole run: checks, setting, data copy, both pages, 2,000 ledger lines, reports and log.
void BM_FamilyRun(benchmark::State& st)
{
    const Inputs& in = inputs();
    int reports = 0;
    for (auto _ : st) {
        st.PauseTiming();
        QFile::remove(in.current);
        QDir(platform::joinPath(in.dir.path(), QStringLiteral("fam0201"))).removeRecursively();
        test::TestSession ts;
        ts.state().ProgramFolder = in.dir.path();
        ts.state().InputFileName = in.page;
        test::QuietFamilyView view;
        st.ResumeTiming();
        const auto end = citation::runFamilyMonitoring(*ts.session, view,
                                                       {in.ledger, in.previous, in.current, QStringLiteral("Bench")});
        if (end != citation::FamilyRunEnd::Finished) st.SkipWithError("the run did not finish");
        st.PauseTiming();
        reports =
            int(QDir(platform::joinPath(in.dir.path(), QStringLiteral("fam0201"))).entryList(QDir::Files).size()) - 1;
        st.ResumeTiming();
    }
    st.counters["reports"] = reports;
    st.counters["peak_rss_MB"] = bench::peakRssMb();
}

} // namespace

BENCHMARK(BM_FamilyRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FamilyRun)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) { return tovrin::bench::runGoogleBenchmarks(argc, argv); }
