// The abstract viewer on every form of a batch, from the start window: its screen shows and its
// print prints every document of the batch with its sections (support/RoadChecks.h).
#include "support/BatchRoads.h"

#include <gtest/gtest.h>

using namespace tovrin::test::forms;

TEST(ViewerRoads, ScreenAndPrintAccountForEveryFormOfABatch)
{
    const QString field = QStringLiteral("field"), problem = QStringLiteral("problem"), means = QStringLiteral("means"), claims = QStringLiteral("claims");
    BatchRoad road{"the viewer (code 41)", {QStringLiteral("Option3")}, {{field, problem, means, claims}, true, 1, true}};
    // Each document in turn on the screen, then all printed ("ALL") and the end without the
    // printed-number list.
    for (int i = 0; i < 4; ++i)
        road.steps << QStringLiteral("click QZAB24.Command1") << QStringLiteral("dump QZAB24.Text1");
    road.steps << QStringLiteral("answer text:ALL") << QStringLiteral("answer text:Y") << QStringLiteral("click QZAB24.Command3") << QStringLiteral("answer Yes")
               << QStringLiteral("answer No") << QStringLiteral("click QZAB24.Command4");
    road.countQuestion = false;
    road.screen = QStringLiteral("QZAB24.Text1");
    road.screenShows = {{field, problem, means, claims}, true, 1};
    // Every claim and every drawing: the same steps, the print asked for as the window advises
    // ("ALL/Z": every claim, then the drawings on pages of their own).
    BatchRoad allClaims = road;
    allClaims.name = "the viewer, all claims and drawings (code 42)";
    allClaims.clicks = {QStringLiteral("Option4")};
    allClaims.steps.replaceInStrings(QStringLiteral("answer text:ALL"), QStringLiteral("answer text:ALL/Z"));
    for (const auto& form : batchForms()) {
        QStringList faults = batchRoadFaults(road, form);
        faults << batchRoadFaults(allClaims, form);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}
