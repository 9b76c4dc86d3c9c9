#include "FuzzCommon.h"
#include "citation/CitationTargets.h"
#include "citation/CitingPage.h"
#include "citation/CountFiles.h"
#include "citation/NumberLink.h"
#include "citation/OwnerChart.h"
#include "citation/OwnerMerge.h"
#include "citation/OwnerReport.h"
#include "platform/Cp932.h"

#include <cstdlib>

using namespace tovrin;
using namespace tovrin::citation;

// The citation analysis's outside input: the saved citing page read line by line, a fetched
// citation page (cited and citing parts, the count, the login link and its follow-up, the
// ticket), the clipboard's list of targets; then the owner pass over the gathered citing table
// (every question answered as the option byte says), the count rows, the report and the chart.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::app();
    if (size < 1) return 0;
    const uint8_t opt = data[0];
    const QList<QByteArray> in = fuzz::parts(fuzz::bytes(data + 1, size - 1), 3);

    const QString saved = platform::cp932::decode(in[0]);
    SavedPageReader reader;
    reader.reserve(saved.size());
    platform::cp932::forEachLine(saved, [&](QStringView line) { return reader.feed(line); });
    reader.finish();
    if (const auto first = FirstTargetFromPage(platform::cp932::splitLines(saved))) {
        fuzz::touch(ReportFileName(*first));
        (void)IsPlainReportName(ReportFileName(*first));
    }

    const QString reply = platform::cp932::decode(in[1]);
    const CitationPage page = ParseCitationPage(reply);
    fuzz::touch(PlainPageText(reply));
    const qsizetype link = PatgoLinkPosition(reply);
    if (link >= 0) {
        if (const auto path = FollowUpPath(reply, link, QStringLiteral("5123456"))) {
            // Only a plain path on the Patent Web host is followed.
            if (!path->startsWith(QLatin1Char('/')) || path->contains(QLatin1String("//"))) std::abort();
        }
    }
    if (const auto ticket = TicketFromReply(reply)) fuzz::touch(*ticket);

    const QString clip = platform::cp932::decode(in[2]);
    const TargetList targets = ParseTargetNumbers(clip, opt & 1);
    fuzz::touch(TargetBoxText(targets));
    std::vector<QString> rows;
    for (const QString& t : targets.numbers) {
        rows.push_back(CountRow(WithUsPrefix(t), page.countText));
        (void)RowCount(rows.back());
    }
    SortCountRows(rows);

    // The owner pass over both citing tables.
    for (const QString& table : {reader.citingTable(), page.citingRows}) {
        OwnerMerger merger(table);
        if (opt & 2) merger.setNoCheck();
        int answers = 0;
        for (;;) {
            const auto step = merger.run();
            if (step != OwnerMerger::Step::Question) break;
            fuzz::touch(merger.questionExisting() + merger.questionNew());
            merger.answer(OwnerMerger::Answer(1 + (opt >> 2) % 3));
            if (++answers > 100000) std::abort();
        }
        ReportData report;
        report.firstTarget = QStringLiteral("US5123456");
        report.secondCenterText = reader.secondCenterText();
        report.thirdCenterText = reader.thirdCenterText();
        report.cited = opt & 16 ? page.cited : reader.cited();
        report.ranked = RankOwners(merger.owners());
        report.skipped = merger.skipped();
        (void)FindYearSpan(report.ranked, kReportOwners);
        const AskText ask = [opt](const QString&, const QString&, const QString& def) -> std::optional<QString> {
            if (opt & 32) return std::nullopt;
            return def;
        };
        for (const QString& line : ReportLines(report, ask)) fuzz::touch(line);
        ChartData chart;
        chart.targetText = targets.joined;
        chart.secondCenterText = report.secondCenterText;
        chart.thirdCenterText = report.thirdCenterText;
        chart.ranked = RankOwners(merger.owners(), kChartOwners);
        const auto ops = ChartOps(chart, [](const QString& text, double size) { return text.size() * size * 0.35; });
        (void)ops;
    }
    for (QString n : reader.cited()) {
        const AskText ask = [](const QString&, const QString&, const QString& def) -> std::optional<QString> {
            return def;
        };
        fuzz::touch(MakeNumberLink(n, ask));
    }
    return 0;
}
