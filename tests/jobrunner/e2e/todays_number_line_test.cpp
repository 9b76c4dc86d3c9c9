// Today's gazettes on the runner's printed outputs, from the start window: every item of a long
// number line is printed on the paper; three a page, each block's text stays above its rule.
#include "support/BatchRoads.h"
#include "support/TodaysGazettes.h"

#include <gtest/gtest.h>

using namespace tovrin::test::forms;

TEST(TodaysNumberLine, RunnerPrintsKeepEveryItemOnThePaperAndEachBlockAboveItsRule)
{
    const QString field = QStringLiteral("field"), problem = QStringLiteral("problem"), means = QStringLiteral("means");
    const BatchRoad three{"three a page without drawings (code 1)",
                          {QStringLiteral("Option1"), QStringLiteral("Option11")},
                          {{field, problem, means}, true, 1}};
    const BatchRoad compact{
        "compact pages (code 3)", {QStringLiteral("Option22"), QStringLiteral("Option11")}, {{problem}, true, 1}};
    for (const auto gazette : {Gazette::Registered, Gazette::FullNumberLine}) {
        const BatchForm& form = todaysForm(gazette);
        const FormBatch batch = formBatch(form);
        for (const BatchRoad* road : {&three, &compact}) {
            SCOPED_TRACE(std::string(road->name) + " on " + form.name);
            tovrin::test::TempDir dir;
            const auto run = runBatchRoad(*road, batch, dir);
            ASSERT_TRUE(run.ok) << run.error.toStdString() << "\n" << run.prompts.join(QLatin1Char('\n')).toStdString();
            const auto texts = tovrin::test::placedTexts(run.printOps);
            EXPECT_TRUE(noFaults(tovrin::test::textsPast(texts)));
            EXPECT_TRUE(noFaults(numberItemsMissing(batch.holding, texts)));
            if (road != &three) continue;
            // Block k's rule lies at 5 + 92 k; the page's last block ends above the paper's foot.
            QStringList crossing;
            for (const auto& b : tovrin::test::printedBlocks(texts)) {
                for (const auto& t : b.texts)
                    // The page's foot follows its last block, whichever that is.
                    if (const double limit = b.onPage < 3 && t.y < 280 ? 92.0 * b.onPage + 5 : 287; t.bottom() > limit)
                        crossing << QStringLiteral("block %1: \"%2\" at y %3").arg(b.onPage).arg(t.text).arg(t.y);
            }
            EXPECT_TRUE(noFaults(crossing));
        }
    }
}
