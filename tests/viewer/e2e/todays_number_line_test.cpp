// Today's gazettes printed by the viewer, from the start window: one page a document (41) and
// every claim and drawing (42, "ALL/Z"), in normal and large type (大字ﾌﾟﾘﾝﾄ): every item of a
// long number line is printed on the paper.
#include "support/BatchRoads.h"
#include "support/TodaysGazettes.h"

#include <gtest/gtest.h>

using namespace tovrin::test::forms;

TEST(TodaysNumberLine, ViewerPrintsKeepEveryItemOnThePaper)
{
    BatchRoad onePage{"the viewer, all printed (code 41)", {QStringLiteral("Option3")}, {{}, true, 1}};
    onePage.steps << QStringLiteral("answer text:ALL") << QStringLiteral("answer text:Y")
                  << QStringLiteral("click QZAB24.Command3") << QStringLiteral("answer Yes")
                  << QStringLiteral("answer No") << QStringLiteral("click QZAB24.Command4");
    onePage.countQuestion = false;
    BatchRoad allClaims = onePage;
    allClaims.name = "the viewer, all claims and drawings (code 42, ALL/Z)";
    allClaims.clicks = {QStringLiteral("Option4")};
    allClaims.steps.replaceInStrings(QStringLiteral("answer text:ALL"), QStringLiteral("answer text:ALL/Z"));
    BatchRoad large = onePage;
    large.name = "the viewer, large type (code 41, 大字ﾌﾟﾘﾝﾄ)";
    large.steps.replaceInStrings(QStringLiteral("QZAB24.Command3"), QStringLiteral("QZAB24.Command21"));
    for (const auto gazette : {Gazette::Registered, Gazette::FullNumberLine}) {
        const BatchForm& form = todaysForm(gazette);
        const FormBatch batch = formBatch(form);
        for (const BatchRoad* road : {&onePage, &allClaims, &large}) {
            SCOPED_TRACE(std::string(road->name) + " on " + form.name);
            tovrin::test::TempDir dir;
            const auto run = runBatchRoad(*road, batch, dir);
            ASSERT_TRUE(run.ok) << run.error.toStdString() << "\n" << run.prompts.join(QLatin1Char('\n')).toStdString();
            const auto texts = tovrin::test::placedTexts(run.printOps);
            ASSERT_FALSE(texts.empty());
            EXPECT_TRUE(noFaults(tovrin::test::textsPast(texts)));
            EXPECT_TRUE(noFaults(numberItemsMissing(batch.holding, texts)));
        }
    }
}
