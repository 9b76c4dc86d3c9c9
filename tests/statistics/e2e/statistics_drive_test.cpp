#include "ScriptRunner.h"
#include "shared/Spreadsheet.h"
#include "support/DocFolderBuilder.h"
#include "support/TempDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tovrin;

// The job runner hands a statistics job to the menu; the applicant table is read from a CSV
// download, written by total and handed to the spreadsheet; "キャンセル" ends the program.
TEST(StatisticsDrive, ApplicantTableFromTheRunner)
{
    qunsetenv(shared::kSpreadsheetVariable);
    test::TempDir dir;
    const QString batch = dir.file(QStringLiteral("data/batch"));
    const auto folders = test::writeBatch(
        batch, {test::DocFolderBuilder(QStringLiteral("AA00000001")).tag(QStringLiteral("公開番号"), QStringLiteral("特開平１０－０００００１"))});
    const QString csv = dir.writeLines(QStringLiteral("data/batch/dl.csv"),
                                       {QStringLiteral("\"公報番号\",\"公開日\",\"出願人\""),
                                        QStringLiteral("\"特開平10-1\",\"平成10年1月1日\",\"株式会社青葉光学\""),
                                        QStringLiteral("\"特開平11-2\",\"平成11年1月1日\",\"緑川化成\""),
                                        QStringLiteral("\"特開平11-3\",\"平成11年2月1日\",\"緑川化成\"")});
    const QString log = dir.file(QStringLiteral("run.jsonl"));
    drive::ScriptRunner::Options options;
    options.logPath = log;
    drive::ScriptRunner runner(options);
    const QStringList script = {
        QStringLiteral("program-folder ") + dir.mkdir(QStringLiteral("program")),
        QStringLiteral("data-root ") + dir.file(QStringLiteral("data")),
        QStringLiteral("today 2026-01-05 10:00:00"),
        QStringLiteral("state ProductTitle TovrinEx"),
        QStringLiteral("state InputKind 1"),
        QStringLiteral("state OutputModeCode 51"),
        QStringLiteral("state OutputOrder 1"),
        QStringLiteral("state SortMode 1"),
        QStringLiteral("state SourceFolder ") + batch,
        QStringLiteral("state InputFileName ") + csv,
        QStringLiteral("state FolderTotal 1"),
        QStringLiteral("state ItemCount 1"),
        QStringLiteral("state ItemFolders(1,1) ") + folders[0],
        QStringLiteral("open QZAB2"),
        QStringLiteral("dump QZTOKEI1.Command3"),
        QStringLiteral("answer OK"),
        QStringLiteral("answer text:1"),
        QStringLiteral("answer OK"),
        QStringLiteral("click QZTOKEI1.Command1"),
        QStringLiteral("set QZTOKEI1.Option2 1"),
        QStringLiteral("click QZTOKEI1.Command7"),
        QStringLiteral("click QZTOKEI1.Command8"),
        QStringLiteral("expect-end"),
    };
    ASSERT_TRUE(runner.run(script, QStringLiteral("statistics"))) << runner.error().toStdString();

    bool launched = false;
    bool dumped = false;
    const QString table = batch + QStringLiteral("/SC260105.csv");
    for (const auto& line : test::readAll(log).split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.value(QStringLiteral("launch")).toString() == QLatin1String("xdg-open")) {
            EXPECT_EQ(o.value(QStringLiteral("args")).toArray().at(0).toString(), table);
            launched = true;
        }
        if (o.value(QStringLiteral("control")).toString() == QLatin1String("QZTOKEI1.Command3")) {
            EXPECT_FALSE(o.value(QStringLiteral("enabled")).toBool());
            dumped = true;
        }
    }
    EXPECT_TRUE(launched);
    EXPECT_TRUE(dumped);
    const QStringList lines = test::readLines(table);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[3], QStringLiteral("　　全件数 = 3   出願人数 = 2"));
    EXPECT_TRUE(lines[10].startsWith(QStringLiteral("緑川化成　　　　　　, 0, 0, 0, 0, 0, 0, 2,")));
}

// Enter on the focused "中止" is "中止": no analysis runs, nothing is asked, the program ends.
TEST(StatisticsDrive, EnterOnTheFocusedAbortRunsNoAnalysis)
{
    test::TempDir dir;
    const QString batch = dir.file(QStringLiteral("data/batch"));
    const auto folders = test::writeBatch(
        batch, {test::DocFolderBuilder(QStringLiteral("AA00000001")).tag(QStringLiteral("公開番号"), QStringLiteral("特開平１０－０００００１"))});
    const QString log = dir.file(QStringLiteral("run.jsonl"));
    drive::ScriptRunner::Options options;
    options.logPath = log;
    drive::ScriptRunner runner(options);
    const QStringList script = {
        QStringLiteral("program-folder ") + dir.mkdir(QStringLiteral("program")),
        QStringLiteral("data-root ") + dir.file(QStringLiteral("data")),
        QStringLiteral("today 2026-01-05 10:00:00"),
        QStringLiteral("state InputKind 1"),
        QStringLiteral("state OutputModeCode 51"),
        QStringLiteral("state SourceFolder ") + batch,
        QStringLiteral("state FolderTotal 1"),
        QStringLiteral("state ItemCount 1"),
        QStringLiteral("state ItemFolders(1,1) ") + folders[0],
        QStringLiteral("open QZAB2"),
        QStringLiteral("key QZTOKEI1.Command5 Return"),
        QStringLiteral("expect-end"),
    };
    ASSERT_TRUE(runner.run(script, QStringLiteral("abort-enter"))) << runner.error().toStdString();
    QStringList dialogs, opened;
    for (const auto& line : test::readAll(log).split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.contains(QStringLiteral("dialog"))) dialogs << o.value(QStringLiteral("text")).toString();
        if (o.value(QStringLiteral("event")).toString() == QLatin1String("open")) opened << o.value(QStringLiteral("window")).toString();
    }
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(opened.contains(QStringLiteral("QZTOKEI1")));
    for (const char* analysis : {"QzpWebWDbun", "QZTOKEI2", "QzTokei3"}) EXPECT_FALSE(opened.contains(QLatin1String(analysis))) << analysis;
}
