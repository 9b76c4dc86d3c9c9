// The applicant statistics on every form of a CSV download, from the start window: the table
// counts every record, under its applicant and its year (support/RoadChecks.h).
#include "platform/Cp932.h"
#include "shared/Spreadsheet.h"
#include "support/FrontDoor.h"
#include "support/RoadChecks.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::test::forms;

TEST(StatisticsRoads, TheApplicantTableAccountsForEveryFormOfADownload)
{
    qunsetenv(shared::kSpreadsheetVariable);
    const Holding holding = csvHolding();
    for (const auto& form : csvForms()) {
        const QString road = QStringLiteral("applicants by year"), formText = formName(form.name);
        test::TempDir dir;
        dir.write(QStringLiteral("data/dl.csv"), csvDownload(form));
        QStringList script = test::startWindow(dir, dir.file(QStringLiteral("data")), QStringLiteral("dl.csv"));
        script << QStringLiteral("click KEISIKI.Option7") << QStringLiteral("click KEISIKI.Command1") << QStringLiteral("answer OK")
               << QStringLiteral("answer text:1") << QStringLiteral("answer OK") << QStringLiteral("click QZTOKEI1.Command1")
               << QStringLiteral("click QZTOKEI1.Command7") << QStringLiteral("click QZTOKEI1.Command8") << QStringLiteral("expect-end");
        const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("statistics"));
        if (!run.ok) {
            ADD_FAILURE() << rowFault(road, formText, QStringLiteral("the session failed: ") + run.error).toStdString();
            continue;
        }
        const QStringList table = test::readLines(dir.file(QStringLiteral("data/SC261212.csv")));
        const QString text = table.join(QLatin1Char('\n'));
        // Every record under its applicant; the table shows no number, so the applicants stand
        // for the records, and the total and each applicant's count per year are checked here.
        Holding applicants = holding;
        for (auto& r : applicants.records) r.number = r.title;
        QStringList faults = accountFor(road, formText, applicants, {text, 0, run.lastPrompt()}, {{}, true, 0});
        if (!text.contains(QStringLiteral("全件数 = %1 ").arg(holding.records.size())))
            faults << rowFault(road, formText, QStringLiteral("not every record counted"));
        const QRegularExpression twice(QStringLiteral("^架空電機[　 ]*,(.*)$"), QRegularExpression::MultilineOption);
        const auto row = twice.match(text);
        if (!row.hasMatch() || !row.captured(1).contains(QStringLiteral(" 2,")))
            faults << rowFault(road, formText, QStringLiteral("the two records of one applicant and year not counted as two"));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString() << "\n" << text.toStdString();
    }
}
