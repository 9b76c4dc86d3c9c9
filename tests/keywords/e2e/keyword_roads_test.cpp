// The keyword analysis on every form of the documents' pages, from the start window through the
// statistics menu: every document's own word and the word they share, counted once a document
// (support/RoadChecks.h).
#include "support/FrontDoor.h"
#include "support/RoadChecks.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::test::forms;

TEST(KeywordRoads, TheAnalysisAccountsForEveryFormOfTheDocumentsPages)
{
    for (const auto& form : selPageForms()) {
        const QString road = QStringLiteral("keyword analysis"), formText = formName(form.name);
        test::TempDir dir;
        const SelPages pages = selPages(form);
        const QString batch = dir.file(QStringLiteral("root/batch"));
        for (const auto& [name, bytes] : pages.files) dir.write(QStringLiteral("root/batch/") + name, bytes);
        QStringList script = test::startWindow(dir, batch);
        script << QStringLiteral("click KEISIKI.Option7") << QStringLiteral("click KEISIKI.Command1")
               << QStringLiteral("click QZTOKEI1.Command6") << QStringLiteral("click QzpWebWDbun.Command3")
               << QStringLiteral("dump QzpWebWDbun.TreeView1");
        const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("keywords"));
        if (!run.ok) {
            ADD_FAILURE() << rowFault(road, formText, QStringLiteral("the session failed: ") + run.error).toStdString();
            continue;
        }
        QStringList words;
        for (const auto& e : run.log)
            if (e.value(QStringLiteral("control")).toString() == QLatin1String("QzpWebWDbun.TreeView1"))
                for (const auto& v : e.value(QStringLiteral("items")).toArray()) words << v.toString();
        const QString text = words.join(QLatin1Char('\n'));
        QStringList faults = accountFor(road, formText, pages.holding, {text, 0, run.lastPrompt()}, {{}, true, 0});
        for (const auto& r : pages.holding.records)
            if (!words.contains(r.number + QStringLiteral(" (1)"))) faults << rowFault(road, formText, r.number + QStringLiteral(" not counted once"));
        const QString all = pages.shared + QStringLiteral(" (%1)").arg(pages.holding.records.size());
        if (!words.contains(all)) faults << rowFault(road, formText, all + QStringLiteral(" missing"));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString() << "\n" << text.toStdString();
    }
}
