// The US job on every form of a US batch, from the start window: each document printed, in
// number order, with its abstract and claims (the printed pages carry no drawings) (support/RoadChecks.h).
#include "support/FrontDoor.h"
#include "support/RoadChecks.h"

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::test::forms;

TEST(UsRoads, ThePrintAccountsForEveryFormOfAUsBatch)
{
    for (const auto& form : usForms()) {
        const QString road = QStringLiteral("QZUS2 three a page"), formText = formName(form.name);
        test::TempDir dir;
        const FormBatch b = usBatch(form);
        const QString batch = dir.file(QStringLiteral("root/usbatch"));
        test::writeBatch(batch, b.docs);
        QStringList script = test::startWindow(dir, batch);
        script << QStringLiteral("click KEISIKI.Option1") << QStringLiteral("set KEISIKI.Combo2 #0") << QStringLiteral("answer text:Y")
               << QStringLiteral("answer OK") << QStringLiteral("click KEISIKI.Command1") << QStringLiteral("expect-end");
        const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("us"));
        if (!run.ok) {
            ADD_FAILURE() << rowFault(road, formText, QStringLiteral("the session failed: ") + run.error).toStdString();
            continue;
        }
        const QString text = run.printed.join(QLatin1Char('\n'));
        const QStringList faults =
            accountFor(road, formText, b.holding, {text, run.pictures, run.lastPrompt()}, {{QStringLiteral("abstract"), QStringLiteral("claims")}, true, 1});
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString() << "\n" << text.toStdString();
    }
}
