// The three batch printers on every form of a batch, from the start window: each prints every
// document of the batch with its drawing and sections (support/RoadChecks.h).
#include "support/BatchRoads.h"

#include <gtest/gtest.h>

using namespace tovrin::test::forms;

namespace {

// Each printer's road, with every choice of contents and drawing size.
std::vector<BatchRoad> printerRoads()
{
    const QString field = QStringLiteral("field"), problem = QStringLiteral("problem"), means = QStringLiteral("means"),
                  claims = QStringLiteral("claims");
    return {
        {"QZAB21 three a page (code 11)",
         {QStringLiteral("Option1"), QStringLiteral("Option8"), QStringLiteral("Option23")},
         {{field, problem, means}, true, 1, true}},
        {"QZAB21 three a page, large drawing (code 12)",
         {QStringLiteral("Option1"), QStringLiteral("Option8"), QStringLiteral("Option24")},
         {{field, problem, means}, true, 1, true}},
        {"QZAB21 three a page, claims (code 13)",
         {QStringLiteral("Option1"), QStringLiteral("Option9"), QStringLiteral("Option23")},
         {{field, problem, claims}, true, 1, true}},
        {"QZAB21 three a page, claims, large drawing (code 14)",
         {QStringLiteral("Option1"), QStringLiteral("Option9"), QStringLiteral("Option24")},
         {{field, problem, claims}, true, 1, true}},
        // The means follows a short abstract.
        {"QZAB21 three a page, means with room (code 15)",
         {QStringLiteral("Option1"), QStringLiteral("Option10"), QStringLiteral("Option23")},
         {{field, problem, means}, true, 1, true}},
        {"QZAB21 three a page, means with room, large drawing (code 16)",
         {QStringLiteral("Option1"), QStringLiteral("Option10"), QStringLiteral("Option24")},
         {{field, problem, means}, true, 1, true}},
        {"QZAB22 two a page (code 21)",
         {QStringLiteral("Option2"), QStringLiteral("Option23")},
         {{field, problem, means}, true, 1, true}},
        {"QZAB22 two a page, large drawing (code 22)",
         {QStringLiteral("Option2"), QStringLiteral("Option24")},
         {{field, problem, means}, true, 1, true}},
        {"QZAB212 six a page (code 212)",
         {QStringLiteral("Option22"), QStringLiteral("Option9")},
         {{field, problem}, true, 1, true}},
    };
}

} // namespace

TEST(BatchPrinterRoads, EveryPrinterAccountsForEveryFormOfABatch)
{
    std::vector<const BatchForm*> forms;
    for (const auto& form : batchForms()) forms.push_back(&form);
    forms.push_back(&longestHeadForm());
    for (const auto& road : printerRoads())
        for (const BatchForm* form : forms) {
            // 番号（古い順） and 番号（新しい順）.
            const QStringList faults = batchRoadFaults(road, *form) + batchRoadFaults(road, *form, -1);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
}

// A job whose first document overfills its block, then ordinary ones, through every printer with
// "分野,要約" and with "ｸﾚｰﾑ" first: the first block prints its first section's text and carries
// "+", every later block prints its sections whole and carries none.
TEST(BatchPrinterRoads, EveryBlockAfterAnOverfullOneBeginsAfresh)
{
    const BatchForm& form = batchForms().front(); // one-line sections
    FormBatch b = formBatch(form);
    const Record first = b.holding.records.front(); // the first in number order
    // Text with no sentence end and no claim reference, longer than any block holds.
    const QString more = QStringLiteral("前記部品は前記基板に取り付けられ、").repeated(90);
    const auto s = [&](const char* name) { return first.sections.at(QString::fromUtf8(name)); };
    for (auto& doc : b.docs) {
        if (doc.name() != QString(first.number).remove(QLatin1Char('-'))) continue;
        doc.field({QStringLiteral("【技術分野】本発明は") + s("field") + more + QStringLiteral("に関する。")})
            .abstract(
                {QStringLiteral("【要約】"), QStringLiteral("【課題】") + s("problem") + more + QStringLiteral("。")})
            .means({QStringLiteral("【課題を解決するための手段】") + s("means") + more + QStringLiteral("。")})
            .claims({QStringLiteral("【特許請求の範囲】"),
                     QStringLiteral("【請求項１】") + s("claims") + more + QStringLiteral("。")});
    }
    // Of the overfull document only the number, the title and the first section are sure to show.
    b.holding.records.front().sections.clear();
    const struct {
        const char* option;
        const char* name;
    } orders[] = {{"Option12", "分野,要約"}, {"Option13", "ｸﾚｰﾑ"}};
    for (BatchRoad road : printerRoads()) {
        const bool six = road.clicks.front() == QLatin1String("Option22");
        const double pitch = six ? 138 : road.clicks.front() == QLatin1String("Option2") ? 139 : 96;
        for (const auto& order : orders) {
            const QString roadName =
                QString::fromUtf8(road.name) + QStringLiteral(", ") + QString::fromUtf8(order.name);
            SCOPED_TRACE(roadName.toStdString());
            // The order is chosen under two a page, where it can be, then the road's own choices.
            BatchRoad r = road;
            r.clicks = QStringList{QStringLiteral("Option2"), QString::fromLatin1(order.option)} + road.clicks;
            tovrin::test::TempDir dir;
            const auto run = runBatchRoad(r, b, dir);
            ASSERT_TRUE(run.ok) << run.error.toStdString() << run.prompts.join(QStringLiteral(" | ")).toStdString();
            const QString printed = run.printed.join(QLatin1Char('\n'));
            RoadOutput out{printed, run.pictures, run.lastPrompt()};
            RoadShows shows = road.shows;
            // With "分野,要約" first, code 13 prints the means in the claims' place.
            if (QLatin1String(order.option) == QLatin1String("Option12") &&
                roadName.contains(QStringLiteral("code 13")))
                shows.sections.removeAll(QStringLiteral("claims"));
            const QStringList faults = accountFor(roadName, formName(form.name), b.holding, out, shows);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString() << "\n"
                                          << printed.toStdString();
            // Six a page prints the field first whatever the order.
            const bool claimsFirst = !six && QLatin1String(order.option) == QLatin1String("Option13");
            EXPECT_TRUE(printed.contains(s(claimsFirst ? "claims" : "field"))) << "the first block's first section";
            // "+" only in the first block: page 1, above the second block (six a page: its grid's first).
            int pluses = 0;
            for (const auto& op : run.printOps) {
                const QString t = op.value(QStringLiteral("text")).toString();
                if (op.value(QStringLiteral("op")).toString() != QLatin1String("text") || !t.endsWith(QLatin1Char('+')))
                    continue;
                ++pluses;
                const double x = op.value(QStringLiteral("x")).toDouble(), y = op.value(QStringLiteral("y")).toDouble();
                EXPECT_TRUE(op.value(QStringLiteral("page")).toInt() == 1 && y < pitch && (!six || x < 80.5))
                    << "\"+\" outside the first block: " << t.toStdString() << " at " << x << ", " << y;
            }
            EXPECT_GT(pluses, 0);
        }
    }
}
