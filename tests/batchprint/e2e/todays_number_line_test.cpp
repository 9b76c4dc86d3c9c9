// Today's gazettes on the batch printers, from the start window: every item of a long number
// line is printed on the paper, and every block's text stays above the rule under it.
#include "support/BatchRoads.h"
#include "support/TodaysGazettes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tovrin::test::forms;
using tovrin::test::placedTexts;
using tovrin::test::printedBlocks;
using tovrin::test::textsPast;

namespace {

struct NumberLineRoad {
    BatchRoad road;
    double pitch;     // from a block's top to the next one's
    double ruleBelow; // the rule under a block, below the next block's top
    int perPage;
    bool grid = false;           // six a page: three columns of 60 mm from x 20.5
    bool applicationDate = true; // the number line names the application
};

// Every text of a block ends above the rule under it (the page's last block: above the paper's
// foot); six a page, inside its grid column and above the next row.
QStringList blockFaults(const NumberLineRoad& r, const std::vector<tovrin::test::PlacedText>& texts)
{
    QStringList faults;
    for (const auto& b : printedBlocks(texts)) {
        if (r.grid) {
            const int column = int(std::lround((b.number.x - 20.5) / 60));
            const double right = 20.5 + 60 * column + 59.5;
            const double lowest = b.onPage <= 3 ? r.pitch : 1e9;
            for (const auto& t : b.texts)
                if (t.y < 280 && (t.right() > right + 0.01 || t.bottom() > lowest))
                    faults << QStringLiteral("block %1 of page %2: \"%3\" at (%4, %5) leaves its column or row")
                                  .arg(b.onPage)
                                  .arg(t.page)
                                  .arg(t.text)
                                  .arg(t.x)
                                  .arg(t.y);
            continue;
        }
        for (const auto& t : b.texts)
            // The page's foot (at 284 mm) follows its last block, whichever that is.
            if (const double limit = b.onPage < r.perPage && t.y < 283.9 ? r.pitch * b.onPage + r.ruleBelow : 287;
                t.bottom() > limit)
                faults << QStringLiteral("block %1 of page %2: \"%3\" at y %4 reaches %5")
                              .arg(b.onPage)
                              .arg(t.page)
                              .arg(t.text)
                              .arg(t.y)
                              .arg(limit);
    }
    return faults;
}

} // namespace

TEST(TodaysNumberLine, EveryBatchPrinterKeepsEveryItemOnThePaperAndEachBlockAboveItsRule)
{
    const QString field = QStringLiteral("field"), problem = QStringLiteral("problem"), means = QStringLiteral("means");
    BatchRoad large{"QZAB21 three a page, large type (code 11, start prompt ２)",
                    {QStringLiteral("Option1"), QStringLiteral("Option8"), QStringLiteral("Option23")},
                    {{field, problem, means}, true, 1, true}};
    large.countQuestion = false;
    large.settings = {QStringLiteral("answer text:２")};
    const NumberLineRoad roads[] = {
        {{"QZAB21 three a page (code 11)",
          {QStringLiteral("Option1"), QStringLiteral("Option8"), QStringLiteral("Option23")},
          {{field, problem, means}, true, 1, true}},
         96,
         4,
         3},
        {large, 96, 4, 3},
        {{"QZAB22 two a page (code 21)",
          {QStringLiteral("Option2"), QStringLiteral("Option23")},
          {{field, problem, means}, true, 1, true}},
         139,
         4,
         2},
        {{"QZAB212 six a page (code 212)",
          {QStringLiteral("Option22"), QStringLiteral("Option9")},
          {{field, problem}, true, 1, true}},
         138,
         0,
         6,
         true,
         false},
    };
    for (const BatchForm* formRow : {&todaysForm(Gazette::Registered), &todaysForm(Gazette::FullNumberLine)}) {
        const BatchForm& form = *formRow;
        const FormBatch batch = formBatch(form);
        for (const auto& r : roads) {
            SCOPED_TRACE(std::string(r.road.name) + " on " + form.name);
            tovrin::test::TempDir dir;
            const auto run = runBatchRoad(r.road, batch, dir);
            ASSERT_TRUE(run.ok) << run.error.toStdString() << "\n" << run.prompts.join(QLatin1Char('\n')).toStdString();
            const auto texts = placedTexts(run.printOps);
            ASSERT_FALSE(texts.empty());
            EXPECT_TRUE(noFaults(textsPast(texts)));
            EXPECT_TRUE(noFaults(numberItemsMissing(batch.holding, texts, r.applicationDate)));
            EXPECT_TRUE(noFaults(blockFaults(r, texts)));
        }
    }
}

// A registered gazette of today under the drawing boxes: its number line takes two lines, so its
// class line of six entries stands level with the drawing's top (three a page, the large box and
// an upright drawing; two a page, both sizes). The line goes on under itself before the box: every
// entry is printed, none under the drawing (the output rules fail any text that meets a picture).
TEST(TodaysNumberLine, TheClassLineGoesOnUnderItselfBeforeTheDrawing)
{
    const QString field = QStringLiteral("field"), problem = QStringLiteral("problem"), means = QStringLiteral("means");
    const BatchRoad roads[] = {
        {"QZAB21 three a page, large drawing (code 12)",
         {QStringLiteral("Option1"), QStringLiteral("Option8"), QStringLiteral("Option24")},
         {{field, problem, means}, true, 1, true}},
        {"QZAB22 two a page (code 21)",
         {QStringLiteral("Option2"), QStringLiteral("Option23")},
         {{field, problem, means}, true, 1, true}},
        {"QZAB22 two a page, large drawing (code 22)",
         {QStringLiteral("Option2"), QStringLiteral("Option24")},
         {{field, problem, means}, true, 1, true}},
    };
    const FormBatch batch = formBatch(longestHeadForm());
    const QStringList entries{QStringLiteral("B65H 5/06 (2006.01)"),
                              QStringLiteral("B41J 2/01 (2006.01)"),
                              QStringLiteral("G03G 15/00 (2006.01)"),
                              QStringLiteral("B65H 7/02"),
                              QStringLiteral("G06F 3/12"),
                              QStringLiteral("H04N 1/00")};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        tovrin::test::TempDir dir;
        const auto run = runBatchRoad(road, batch, dir);
        ASSERT_TRUE(run.ok) << run.error.toStdString() << "\n" << run.prompts.join(QLatin1Char('\n')).toStdString();
        const auto texts = placedTexts(run.printOps);
        EXPECT_EQ(run.pictures, 3);
        EXPECT_TRUE(noFaults(numberItemsMissing(batch.holding, texts)));
        // Each block's class line holds every entry whole on one of its lines, the line broken
        // after an entry.
        int lines = 0, blocks = 0;
        for (const auto& b : printedBlocks(texts)) {
            ++blocks;
            QStringList classLines;
            for (const auto& t : b.texts)
                if (t.text.contains(QStringLiteral("(2006.01)")) || t.text.contains(QStringLiteral("/0")) ||
                    t.text.contains(QStringLiteral("/1")))
                    classLines << t.text;
            lines += classLines.size();
            for (const QString& e : entries)
                EXPECT_EQ(classLines.filter(e).size(), 1)
                    << classLines.join(QLatin1Char('|')).toStdString() << " lacks " << e.toStdString();
            for (qsizetype i = 0; i + 1 < classLines.size(); ++i)
                EXPECT_TRUE(classLines[i].endsWith(QLatin1Char(';'))) << classLines[i].toStdString();
        }
        EXPECT_EQ(lines, 2 * blocks) << "each class line goes on under itself once";
    }
}
