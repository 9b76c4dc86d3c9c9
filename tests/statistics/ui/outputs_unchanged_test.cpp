// The statistics' tables and totals over a small generated batch, kept in tests/data/golden:
// a change that speeds them up must leave them as they are.
#include "platform/FileRead.h"
#include "statistics/YearTable.h"
#include "statistics/ui/QZTOKEI2.h"
#include "statistics/ui/Register.h"
#include "support/AnalysisBatch.h"
#include "support/DocFolderBuilder.h"
#include "support/GoldenFile.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

using namespace tovrin;

// Each run drives one statistics window through a script of dialog answers queued in advance.
// Everything it produces goes into one text that is compared with the stored golden file, so any
// change to a table, a total or a message shows up as a difference.
TEST(StatisticsOutputs, InventorIpcTablesAndTotalsStayTheSame)
{
    test::TempDir dir;
    const QString batch = dir.mkdir(QStringLiteral("batch"));
    // The generated batch has 400 folders. The assert stops the test before any run works on an
    // incomplete batch.
    const std::vector<QString> folders = test::writeStatisticsFolders(batch, 400, 3);
    ASSERT_EQ(folders.size(), 400u);

    // The answers are used in order by the dialog queue. An empty output means the run writes no
    // file to check, so only its messages reach the golden text.
    struct Run {
        const char* title;
        QString window;
        int printSelection;
        QStringList answers;
        QString output; // relative to the temporary folder
    };
    const QString ok = QStringLiteral("OK"), y = QStringLiteral("text:Y");
    // The third field becomes PrintSelection on the state before the window opens. Of the two
    // claims runs, only the second names a file, program/QZBNSK2.DAT, for its output.
    const Run runs[] = {
        {"inventors, all, as met",
         statistics::kInventorAnalysisWindow,
         1,
         {ok, QStringLiteral("text:1"), ok, QStringLiteral("text:2"), ok, QStringLiteral("text:1"), y,
          QStringLiteral("text:a.csv"), y},
         QStringLiteral("a.csv")},
        {"first inventors, by total, top 40",
         statistics::kInventorAnalysisWindow,
         2,
         {ok, QStringLiteral("text:1"), ok, QStringLiteral("text:1"), ok, QStringLiteral("text:2"), y,
          QStringLiteral("text:2"), y, QStringLiteral("text:40"), y, QStringLiteral("text:b.csv"), y},
         QStringLiteral("b.csv")},
        {"first IPC, IPC order",
         statistics::kInventorAnalysisWindow,
         2,
         {ok, QStringLiteral("text:2"), ok, ok, QStringLiteral("text:3"), y, QStringLiteral("text:c.csv"), y},
         QStringLiteral("c.csv")},
        {"first IPC, by total",
         statistics::kInventorAnalysisWindow,
         3,
         {ok, QStringLiteral("text:2"), ok, ok, QStringLiteral("text:2"), y, QStringLiteral("text:1"), y,
          QStringLiteral("text:d.csv"), y},
         QStringLiteral("d.csv")},
        {"claims, pages and titles, all",
         statistics::ui::kClaimsStatisticsWindow,
         1,
         {y, QStringLiteral("text:全件"), QStringLiteral("text:QZBNSK2.DAT"), y, QStringLiteral("text:N"), ok},
         QString()},
        {"claims, pages and titles, needed",
         statistics::ui::kClaimsStatisticsWindow,
         2,
         {y, QStringLiteral("text:必要のみ"), QStringLiteral("text:QZBNSK2.DAT"), y, QStringLiteral("text:N"), ok},
         QStringLiteral("program/QZBNSK2.DAT")},
    };
    QString out;
    for (const Run& run : runs) {
        // A fresh session for each run keeps state, queued answers and transcript apart between
        // runs, so the batch is recorded again into each one.
        test::TestSession ts;
        statistics::ui::registerWindows(ts.windows);
        auto& s = ts.state();
        test::recordBatch(s, batch, folders);
        s.ProgramFolder = dir.mkdir(QStringLiteral("program"));
        s.DataFolder = dir.path();
        s.InputFileName = batch + QLatin1Char('/');
        s.ProductTitle = QStringLiteral("架空抄録");
        s.HeaderText = QStringLiteral("架空の見出し");
        s.PrintSelection = run.printSelection;
        // All answers are queued before show. The checks that follow confirm every answer was used
        // and the program ended, so a script that falls out of step fails with the run's title.
        for (const QString& a : run.answers) ts.dialogs.queue(a);
        ts.windows.show(run.window);
        EXPECT_TRUE(ts.dialogs.unanswered.isEmpty()) << run.title;
        EXPECT_TRUE(ts.programEnd.ended()) << run.title;
        out += QStringLiteral("== ") + QString::fromUtf8(run.title) + QLatin1Char('\n');
        // Only msgbox entries from the transcript go into the golden text; other dialog kinds are
        // left out.
        for (const auto& p : ts.dialogs.transcript)
            if (p.kind == QLatin1String("msgbox")) out += QStringLiteral("message: ") + p.text + QLatin1Char('\n');
        if (run.output.isEmpty()) continue;
        const auto file = platform::readTextFile(dir.file(run.output));
        ASSERT_TRUE(file.has_value()) << run.title;
        // The temporary folder differs from one test run to the next, so its path is replaced by
        // <dir> to keep the golden text the same.
        out += QString(*file).replace(dir.path(), QStringLiteral("<dir>"));
    }
    test::expectGolden(QStringLiteral("statistics-outputs.txt"), out);
}
