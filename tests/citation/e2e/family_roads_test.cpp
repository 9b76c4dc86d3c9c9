// The family monitoring on every form of a copied family report, from the start window's
// clipboard, against last month's page as the form saves it: the monitored family's report names
// every member this month holds and marks as new exactly those last month's page lacks
// (support/RoadChecks.h).
#include "citation/FamilyReport.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "support/FrontDoor.h"
#include "support/RoadChecks.h"

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::test::forms;

namespace {
// The family run from the start window's clipboard: this month's page copied, last month's file
// and the ledger as written in `dir`.
test::FrontDoorRun runFamily(const test::TempDir& dir, const FamilyPages& pages, const QString& ledger)
{
    const QString copied = dir.write(QStringLiteral("copied.htm"), pages.thisMonth.toUtf8());
    dir.write(QStringLiteral("fam/fam0101.htm"), pages.lastMonthFile);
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
    return test::runFrontDoor(script, dir.path(), QStringLiteral("family"));
}
} // namespace

TEST(FamilyRoads, TheReportAccountsForEveryFormOfAFamilyPage)
{
    for (const auto& form : familyForms()) {
        const QString road = QStringLiteral("family monitoring"), formText = formName(form.name);
        test::TempDir dir;
        const FamilyPages pages = familyPages(form);
        const auto run = runFamily(dir, pages, dir.writeLines(QStringLiteral("fam/daicho.csv"), {pages.ledger}));
        if (!run.ok) {
            ADD_FAILURE() << rowFault(road, formText, QStringLiteral("the session failed: ") + run.error).toStdString()
                          << "\n"
                          << run.prompts.join(QStringLiteral(" | ")).toStdString();
            continue;
        }
        const QString report =
            platform::readTextFile(dir.file(QStringLiteral("fam/fam0301/EP0512345.htm"))).value_or(QString());
        QStringList faults = accountFor(road, formText, pages.holding, {report, 0, run.lastPrompt()},
                                        {{}, false, 0, false, {}, {}, true});
        // Last month's page read: no first report, and only the members it lacks in red.
        if (report.contains(citation::kFirstReportNotice))
            faults << rowFault(road, formText, QStringLiteral("last month's page not read (a first report)"));
        const qsizetype red = report.count(QStringLiteral("<td><font size=5 color=FF0000>")) / 2;
        if (red != pages.newMembers)
            faults << rowFault(road, formText,
                               QStringLiteral("%1 members marked new of the %2 last month's page lacks")
                                   .arg(red)
                                   .arg(pages.newMembers));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString() << "\n" << report.toStdString();
    }
}

// The ledger in every form of a table, with a header row and empty rows: each patent's report
// shows its title and note as typed, the log says "◎あり" for both, and the header and empty
// rows are neither said nor counted.
TEST(FamilyRoads, TheLedgerIsReadInEveryFormOfATable)
{
    const FamilyPages pages = familyPages(familyForms().front());
    const std::vector<LedgerPatent> patents{
        {QStringLiteral("1"), QStringLiteral("EP512345"), QStringLiteral("ビーム分割器, 光学"),
         QStringLiteral("髙橋メモ \"要確認\"")},
        {QStringLiteral("2"), QStringLiteral("JP0612345"), QStringLiteral("分離装置"), QStringLiteral("〜2027年")}};
    const QStringList reports{QStringLiteral("EP0512345.htm"), QStringLiteral("JP0612345.htm")};
    for (const auto& form : csvForms()) {
        const QString road = QStringLiteral("family monitoring ledger"), formText = formName(form.name);
        test::TempDir dir;
        const auto run = runFamily(dir, pages, dir.write(QStringLiteral("fam/daicho.csv"), ledgerBytes(patents, form)));
        if (!run.ok) {
            ADD_FAILURE() << rowFault(road, formText, QStringLiteral("the session failed: ") + run.error).toStdString()
                          << "\n"
                          << run.prompts.join(QStringLiteral(" | ")).toStdString();
            continue;
        }
        QStringList faults;
        for (size_t i = 0; i < patents.size(); ++i) {
            const QString report =
                platform::readTextFile(dir.file(QStringLiteral("fam/fam0301/") + reports[int(i)])).value_or(QString());
            // As the report's Shift-JIS reads back ("〜" as Windows writes it).
            auto written = [](const QString& t) {
                return platform::cp932::decode(platform::cp932::encode(t)).toHtmlEscaped();
            };
            const QString title = QStringLiteral("<b>") + written(patents[i].title) + QStringLiteral("</b>");
            const QString note = QStringLiteral("<font size=2>") + written(patents[i].note) + QStringLiteral("</font>");
            if (!report.contains(title) || !report.contains(note))
                faults << rowFault(road, formText,
                                   QStringLiteral("the title or note of ledger patent %1 not as typed").arg(i + 1));
        }
        const QString log =
            platform::readTextFile(dir.file(QStringLiteral("fam/fam0301/kiroku.txt"))).value_or(QString());
        for (const char* line : {"\r\n  1◎あり", "\r\n  2◎あり"})
            if (!log.contains(QString::fromUtf8(line)))
                faults << rowFault(road, formText,
                                   QStringLiteral("the log lacks \"") + QString::fromUtf8(line).trimmed() +
                                       QLatin1Char('"'));
        if (run.prompts.join(QLatin1Char('\n')).contains(QStringLiteral("(2820)")))
            faults << rowFault(road, formText, QStringLiteral("a row that is no patent said as not found"));
        if (!run.lastPrompt().contains(QStringLiteral("監視台帳の件数＝ 2\r\n台帳の番号のうち見つからない件数＝ 0")))
            faults << rowFault(road, formText, QStringLiteral("the ledger not counted as two patents"));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString() << "\n"
                                      << run.lastPrompt().toStdString() << "\n"
                                      << log.toStdString();
    }
}
