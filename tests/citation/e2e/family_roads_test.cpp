// The family monitoring on every form of a copied family report, from the start window's
// clipboard, against last month's page as the form saves it: the monitored family's report names
// every member this month holds and marks as new exactly those last month's page lacks
// (support/RoadChecks.h).
#include "citation/FamilyReport.h"
#include "platform/FileRead.h"
#include "support/FrontDoor.h"
#include "support/RoadChecks.h"

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::test::forms;

TEST(FamilyRoads, TheReportAccountsForEveryFormOfAFamilyPage)
{
    for (const auto& form : familyForms()) {
        const QString road = QStringLiteral("family monitoring"), formText = formName(form.name);
        test::TempDir dir;
        const FamilyPages pages = familyPages(form);
        const QString copied = dir.write(QStringLiteral("copied.htm"), pages.thisMonth.toUtf8());
        dir.write(QStringLiteral("fam/fam0101.htm"), pages.lastMonthFile);
        const QString ledger = dir.writeLines(QStringLiteral("fam/daicho.csv"), {pages.ledger});
        const QStringList script{QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
                                 QStringLiteral("data-root ") + dir.file(QStringLiteral("root")),
                                 QStringLiteral("today 2026-03-02"),
                                 QStringLiteral("clipboard-file ") + copied,
                                 QStringLiteral("answer OK"),
                                 QStringLiteral("open FileSel"),
                                 QStringLiteral("click FileSel.Command6"),
                                 QStringLiteral("set PwFam.Text1 ") + ledger,
                                 QStringLiteral("click PwFam.Command4"),
                                 QStringLiteral("set PwFam.Dir1 ") + dir.file(QStringLiteral("fam")),
                                 QStringLiteral("set PwFam.File1 fam0101.htm"),
                                 QStringLiteral("click PwFam.Command6"),
                                 QStringLiteral("set PwFam.Text3 ") + dir.file(QStringLiteral("fam/fam0301.htm")),
                                 QStringLiteral("answer OK"),
                                 QStringLiteral("click PwFam.Command1"),
                                 QStringLiteral("expect-end")};
        const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("family"));
        if (!run.ok) {
            ADD_FAILURE() << rowFault(road, formText, QStringLiteral("the session failed: ") + run.error).toStdString() << "\n"
                          << run.prompts.join(QStringLiteral(" | ")).toStdString();
            continue;
        }
        const QString report = platform::readTextFile(dir.file(QStringLiteral("fam/fam0301/EP0512345.htm"))).value_or(QString());
        QStringList faults = accountFor(road, formText, pages.holding, {report, 0, run.lastPrompt()}, {{}, false, 0, false, {}, {}, true});
        // Last month's page read: no first report, and only the members it lacks in red.
        if (report.contains(citation::kFirstReportNotice))
            faults << rowFault(road, formText, QStringLiteral("last month's page not read (a first report)"));
        const qsizetype red = report.count(QStringLiteral("<td><font size=5 color=FF0000>")) / 2;
        if (red != pages.newMembers)
            faults << rowFault(road, formText, QStringLiteral("%1 members marked new of the %2 last month's page lacks").arg(red).arg(pages.newMembers));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString() << "\n" << report.toStdString();
    }
}
