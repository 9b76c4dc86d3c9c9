// The three batch printers on every form of a batch, from the start window: each prints every
// document of the batch with its drawing and sections (support/RoadChecks.h).
#include "support/BatchRoads.h"

#include <gtest/gtest.h>

using namespace tovrin::test::forms;

TEST(BatchPrinterRoads, EveryPrinterAccountsForEveryFormOfABatch)
{
    const QString field = QStringLiteral("field"), problem = QStringLiteral("problem"), means = QStringLiteral("means"),
                  claims = QStringLiteral("claims");
    const BatchRoad roads[] = {
        {"QZAB21 three a page (code 11)", {QStringLiteral("Option1"), QStringLiteral("Option8"), QStringLiteral("Option23")},
         {{field, problem, means}, true, 1, true}},
        {"QZAB21 three a page, large drawing (code 12)", {QStringLiteral("Option1"), QStringLiteral("Option8"), QStringLiteral("Option24")},
         {{field, problem, means}, true, 1, true}},
        {"QZAB21 three a page, claims (code 13)", {QStringLiteral("Option1"), QStringLiteral("Option9"), QStringLiteral("Option23")},
         {{field, problem, claims}, true, 1, true}},
        {"QZAB21 three a page, claims, large drawing (code 14)", {QStringLiteral("Option1"), QStringLiteral("Option9"), QStringLiteral("Option24")},
         {{field, problem, claims}, true, 1, true}},
        // The means follows a short abstract.
        {"QZAB21 three a page, means with room (code 15)", {QStringLiteral("Option1"), QStringLiteral("Option10"), QStringLiteral("Option23")},
         {{field, problem, means}, true, 1, true}},
        {"QZAB21 three a page, means with room, large drawing (code 16)", {QStringLiteral("Option1"), QStringLiteral("Option10"), QStringLiteral("Option24")},
         {{field, problem, means}, true, 1, true}},
        {"QZAB22 two a page (code 21)", {QStringLiteral("Option2"), QStringLiteral("Option23")}, {{field, problem, means}, true, 1, true}},
        {"QZAB22 two a page, large drawing (code 22)", {QStringLiteral("Option2"), QStringLiteral("Option24")}, {{field, problem, means}, true, 1, true}},
        {"QZAB212 six a page (code 212)", {QStringLiteral("Option22"), QStringLiteral("Option9")}, {{field, problem}, true, 1, true}},
    };
    std::vector<const BatchForm*> forms;
    for (const auto& form : batchForms())
        forms.push_back(&form);
    forms.push_back(&longestHeadForm());
    for (const auto& road : roads)
        for (const BatchForm* form : forms) {
            // 番号（古い順） and 番号（新しい順）.
            const QStringList faults = batchRoadFaults(road, *form) + batchRoadFaults(road, *form, -1);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
}
