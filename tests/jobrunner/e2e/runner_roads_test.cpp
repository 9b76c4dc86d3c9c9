// The runner's own outputs on every form of a batch, from the start window: each output
// accounts for every document of the batch (support/RoadChecks.h).
#include "support/BatchRoads.h"

#include <gtest/gtest.h>

using namespace tovrin::test::forms;

TEST(RunnerRoads, EveryOutputAccountsForEveryFormOfABatch)
{
    const QString field = QStringLiteral("field"), problem = QStringLiteral("problem"), means = QStringLiteral("means");
    const BatchRoad roads[] = {
        {"three a page without drawings (code 1)", {QStringLiteral("Option1"), QStringLiteral("Option11")}, {{field, problem, means}, true, 1}},
        // The field list's second line is the title and the abstract's problem.
        {"field list (code 7)", {QStringLiteral("Option5"), QStringLiteral("Option20")}, {{problem}, true, 1}, QStringLiteral("F7.TXT")},
        {"text list (code 6)", {QStringLiteral("Option5"), QStringLiteral("Option19")}, {{field, problem, means}, true, 1}, QStringLiteral("T6.TXT")},
        // The HTML list, a page we write, its links to the servers the options name.
        {"HTML list (code 8)", {QStringLiteral("Option5"), QStringLiteral("Option21")}, {{problem}, true, 1, false, {}, {}, true},
         QStringLiteral("L8.HTM"), {}, true,
         {QStringLiteral("set KEISIKI.Text13 i.example.test"), QStringLiteral("set KEISIKI.Text14 k.example.test")}},
    };
    for (const auto& form : batchForms()) {
        QStringList faults;
        for (const auto& road : roads) faults << batchRoadFaults(road, form);
        faults << batchRoadFaults(roads[1], form, -1); // 番号（新しい順）
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}
