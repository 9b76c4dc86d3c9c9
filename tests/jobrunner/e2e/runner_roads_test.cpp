// The runner's own outputs on every form of a batch, from the start window: each output
// accounts for every document of the batch (support/RoadChecks.h).
#include "support/BatchRoads.h"

#include <gtest/gtest.h>

using namespace tovrin::test::forms;

TEST(RunnerRoads, EveryOutputAccountsForEveryFormOfABatch)
{
    const QString field = QStringLiteral("field"), problem = QStringLiteral("problem"), means = QStringLiteral("means");
    const QString solution = QStringLiteral("solution"), claims = QStringLiteral("claims");
    const QStringList servers{QStringLiteral("set KEISIKI.Text13 i.example.test"),
                              QStringLiteral("set KEISIKI.Text14 k.example.test")};
    const BatchRoad roads[] = {
        {"three a page without drawings (code 1)",
         {QStringLiteral("Option1"), QStringLiteral("Option11")},
         {{field, problem, means}, true, 1}},
        // The field list's second line is the title and the abstract's problem.
        {"field list (code 7)",
         {QStringLiteral("Option5"), QStringLiteral("Option20")},
         {{problem}, true, 1},
         QStringLiteral("F7.TXT")},
        {"text list (code 6)",
         {QStringLiteral("Option5"), QStringLiteral("Option19")},
         {{field, problem, means}, true, 1},
         QStringLiteral("T6.TXT")},
        // The HTML list, a page we write, its links to the servers the options name.
        {"HTML list (code 8)",
         {QStringLiteral("Option5"), QStringLiteral("Option21")},
         {{problem}, true, 1, false, {}, {}, true},
         QStringLiteral("L8.HTM"),
         {},
         true,
         servers},
        // The HTML tables: a row a document, its title and, in the second, the field's summary.
        {"HTML table by title (code 8, 題名)",
         {QStringLiteral("Option5"), QStringLiteral("Option37")},
         {{}, true, 1, false, {}, {}, true},
         QStringLiteral("T2.HTM"),
         {},
         true,
         servers},
        {"HTML table by title and field (code 8, 題名,分野)",
         {QStringLiteral("Option5"), QStringLiteral("Option38")},
         {{problem}, true, 1, false, {}, {}, true},
         QStringLiteral("T3.HTM"),
         {},
         true,
         servers},
        // The Word list: a document a page, its sections and its front drawing.
        {"Word list (code 5)",
         {QStringLiteral("Option5"), QStringLiteral("Option18")},
         {{field, problem, means}, true, 1, true},
         QStringLiteral("W5.doc")},
        // Six documents' heads a page, without drawings: the abstract's problem and solution.
        {"compact pages (code 3)",
         {QStringLiteral("Option22"), QStringLiteral("Option11")},
         {{problem, solution}, true, 1}},
        // The contents list, chosen only through the saved settings (its option is not shown): the
        // pages of code 1, without drawings.
        {"contents list (code 31)",
         {},
         {{claims, field, problem, solution, means}, true, 1},
         {},
         {},
         true,
         {},
         {},
         {},
         QStringLiteral("41")},
    };
    for (const auto& form : batchForms()) {
        QStringList faults;
        // 番号（古い順） and 番号（新しい順）.
        for (const auto& road : roads) faults << batchRoadFaults(road, form) << batchRoadFaults(road, form, -1);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}
