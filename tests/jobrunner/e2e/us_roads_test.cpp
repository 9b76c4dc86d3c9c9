// The US job on every form of a US batch, from the start window: its print and each of its lists
// account for every document, in number order (support/RoadChecks.h).
#include "support/BatchRoads.h"

#include <gtest/gtest.h>

using namespace tovrin::test::forms;

TEST(UsRoads, EveryOutputAccountsForEveryFormOfAUsBatch)
{
    const QString abstract = QStringLiteral("abstract"), claims = QStringLiteral("claims");
    const QStringList servers{QStringLiteral("set KEISIKI.Text13 i.example.test"), QStringLiteral("set KEISIKI.Text14 k.example.test")};
    // The printed pages carry no drawings, the Word list each front drawing; the compact pages and
    // the row lists show the abstract, not the claims.
    const BatchRoad roads[] = {
        {"QZUS2 three a page (code 12)", {QStringLiteral("Option1")}, {{abstract, claims}, true, 1}},
        {"QZUS2 compact pages (code 3)", {QStringLiteral("Option22"), QStringLiteral("Option11")}, {{abstract}, true, 1}},
        {"QZUS2 Word list (code 5)", {QStringLiteral("Option5"), QStringLiteral("Option18")}, {{abstract}, true, 1, true},
         QStringLiteral("UW.doc")},
        {"QZUS2 text list (code 6)", {QStringLiteral("Option5"), QStringLiteral("Option19")},
         {{abstract}, true, 1, false, QStringLiteral("-Morvel-")},
         QStringLiteral("UT.TXT")},
        {"QZUS2 row list (code 7)", {QStringLiteral("Option5"), QStringLiteral("Option20")}, {{abstract}, true, 1},
         QStringLiteral("UF.TXT")},
        {"QZUS2 HTML list (code 8)", {QStringLiteral("Option5"), QStringLiteral("Option21")}, {{abstract}, true, 1, false, {}, {}, true},
         QStringLiteral("UL.HTM"), {}, true, servers},
    };
    for (const auto& form : usForms()) {
        QStringList faults;
        for (const auto& road : roads)
            faults << batchRoadFaults(road, usBatch(form), formName(form.name)) << batchRoadFaults(road, usBatch(form), formName(form.name), -1);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}
