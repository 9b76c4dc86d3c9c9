// Scans over a page's tags and records on hostile pages, against one pass over the same page:
// many thousands of unclosed "<a " and "<img " (the scripted links of PatWebF, the Morvel
// picture search) and records without an "<HR>" (the claims-merged page's cuts). Each is run at
// two sizes and fitted (Complexity): linear in the page's size, a small multiple of the read.
#include "patentweb/ClaimsDownload.h"
#include "platform/Cp932.h"
#include "shared/HtmlTag.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "GoogleBenchMain.h"

using namespace tovrin;

namespace {

QString unclosedTags(qint64 n)
{
    QString page;
    for (qint64 i = 0; i < n; ++i) page += QStringLiteral("<a title=x%1 <img alt=y ").arg(i);
    return page;
}

QStringList recordsWithoutSeparators(qint64 n)
{
    QStringList lines{QStringLiteral("<HTML><HEAD></HEAD><BODY>")};
    for (qint64 i = 0; i < n; ++i) lines << QStringLiteral("<B>Record %1</B> text of the record").arg(i);
    lines << QStringLiteral("</BODY></HTML>");
    return lines;
}

// The yardsticks: reading each page, its CP932 bytes decoded as a reader takes them.
void BM_ReadTagPage(benchmark::State& state)
{
    const QByteArray bytes = platform::cp932::encode(unclosedTags(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(platform::cp932::decode(bytes));
    state.SetComplexityN(state.range(0));
}

void BM_ReadRecordPage(benchmark::State& state)
{
    const QByteArray bytes = platform::cp932::encode(recordsWithoutSeparators(state.range(0)).join(QStringLiteral("\r\n")));
    for (auto _ : state) benchmark::DoNotOptimize(platform::cp932::decode(bytes));
    state.SetComplexityN(state.range(0));
}

void BM_UnclosedTags(benchmark::State& state)
{
    const QString page = unclosedTags(state.range(0));
    for (auto _ : state) {
        qsizetype found = 0;
        for (qsizetype a = shared::findStartTag(page, u"a"); a >= 0; a = shared::findStartTag(page, u"a", a + 2))
            found += shared::tagAttribute(page, a, u"href").has_value();
        for (qsizetype a = shared::findStartTag(page, u"img"); a >= 0; a = shared::findStartTag(page, u"img", a + 4))
            found += shared::tagAttribute(page, a, u"src").has_value();
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(state.range(0));
}

void BM_RecordsWithoutSeparators(benchmark::State& state)
{
    const QStringList lines = recordsWithoutSeparators(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(patentweb::mergedPageLines(lines));
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_ReadTagPage)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ReadRecordPage)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_UnclosedTags)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_RecordsWithoutSeparators)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity();

int main(int argc, char** argv) { return bench::runGoogleBenchmarks(argc, argv); }
