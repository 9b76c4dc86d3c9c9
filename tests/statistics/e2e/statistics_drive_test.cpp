/*
 * Runs the statistics menu end to end through drive::ScriptRunner. RunnerRoad writes a
 * one-document batch with a CSV download inside it and sets the state a job runner would leave:
 * output code 51, the download as the input file and one item folder. It then opens QZAB2 and
 * appends each test's own script lines. Each test reads back the runner's JSON-lines log and the
 * table file SC260105.csv, which is written into the batch folder under a name that follows the
 * script's "today" line.
 */
#include "ScriptRunner.h"
#include "platform/FileReplace.h"
#include "shared/Spreadsheet.h"
#include "support/DocFolderBuilder.h"
#include "support/TempDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// A batch of one document and a CSV download beside it, handed to the statistics menu by the
// job runner (output code "51"), then the script's own lines.
struct RunnerRoad {
    // dir is declared before batch and log, so it already exists when their initialisers call
    // dir.file.
    test::TempDir dir;
    QString batch = dir.file(QStringLiteral("data/batch"));
    QString log = dir.file(QStringLiteral("run.jsonl"));

    bool run(const QStringList& download, const QStringList& body, QString* error)
    {
        // The lines are turned into bytes with platform::encodeLines and passed to the byte
        // overload.
        return run(platform::encodeLines(download), body, error);
    }
    // The download as its bytes stand.
    bool run(const QByteArray& download, const QStringList& body, QString* error)
    {
        // Clearing the spreadsheet variable makes the first test see the table handed to xdg-open
        // in the log.
        qunsetenv(shared::kSpreadsheetVariable);
        // Only one document folder is written; folders[0] is its path, given to the script as
        // ItemFolders(1,1).
        const auto folders =
            test::writeBatch(batch, {test::DocFolderBuilder(QStringLiteral("AA00000001"))
                                         .tag(QStringLiteral("公開番号"), QStringLiteral("特開平１０－０００００１"))});
        // The download is placed inside the batch folder as dl.csv, and its path becomes
        // InputFileName.
        const QString csv = dir.write(QStringLiteral("data/batch/dl.csv"), download);
        drive::ScriptRunner::Options options;
        options.logPath = log;
        drive::ScriptRunner runner(options);
        // The state lines come before "open QZAB2" and the test's body comes after it, so the body
        // acts on the windows QZAB2 leads to.
        const QStringList script =
            QStringList{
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
            } +
            body;
        // error is filled from runner.error() whatever the result, so a failing ASSERT can print
        // it.
        const bool ok = runner.run(script, QStringLiteral("statistics"));
        *error = runner.error();
        return ok;
    }
};

} // namespace

// The job runner hands a statistics job to the menu; the applicant table is read from a CSV
// download, written by total and handed to the spreadsheet; "キャンセル" ends the program.
TEST(StatisticsDrive, ApplicantTableFromTheRunner)
{
    RunnerRoad road;
    const QString batch = road.batch;
    const QString log = road.log;
    QString error;
    // The body dumps Command3 before answering the three dialogs; the dump is what the log check
    // for Command3 later reads.
    ASSERT_TRUE(road.run({QStringLiteral("\"公報番号\",\"公開日\",\"出願人\""),
                          QStringLiteral("\"特開平10-1\",\"平成10年1月1日\",\"株式会社青葉光学\""),
                          QStringLiteral("\"特開平11-2\",\"平成11年1月1日\",\"緑川化成\""),
                          QStringLiteral("\"特開平11-3\",\"平成11年2月1日\",\"緑川化成\"")},
                         {QStringLiteral("dump QZTOKEI1.Command3"), QStringLiteral("answer OK"),
                          QStringLiteral("answer text:1"), QStringLiteral("answer OK"),
                          QStringLiteral("click QZTOKEI1.Command1"), QStringLiteral("set QZTOKEI1.Option2 1"),
                          QStringLiteral("click QZTOKEI1.Command7"), QStringLiteral("click QZTOKEI1.Command8"),
                          QStringLiteral("expect-end")},
                         &error))
        << error.toStdString();

    bool launched = false;
    bool dumped = false;
    const QString table = batch + QStringLiteral("/SC260105.csv");
    // Each log line is parsed on its own; an empty line gives an empty object and matches neither
    // check.
    for (const auto& line : test::readAll(log).split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.value(QStringLiteral("launch")).toString() == QLatin1String("xdg-open")) {
            // The first argument of the xdg-open launch must be the table file's path.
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
    // 緑川化成's row shows six zeros and then 2: both of its records fall in one column.
    EXPECT_TRUE(lines[10].startsWith(QStringLiteral("緑川化成　　　　　　, 0, 0, 0, 0, 0, 0, 2,")));
}

// A download of today on the menu's road: its last column stands without quotes, two records
// have no date, one abstract runs over two lines. Every record is counted, and the message
// before the frame names the undated lines and the dated line read as a continuation.
TEST(StatisticsDrive, ApplicantTableCountsEveryRecordAndNamesItsBounds)
{
    RunnerRoad road;
    const QString folder = road.batch;
    QString error;
    ASSERT_TRUE(road.run({QStringLiteral("\"公報番号\",\"要約\",\"公開日\",\"出願人\",\"請求項数\""),
                          QStringLiteral("\"特開2021-1\",\"要約\",\"令和3年1月7日\",\"青葉光学\",5"),
                          QStringLiteral("\"特開2021-2\",\"要約\",\"\",\"緑川化成\",3"),
                          QStringLiteral("\"特開2021-3\",\"要約\",\"\",\"北斗電機\",4"),
                          QStringLiteral("\"特開2022-4\",\"充電器に関する。"),
                          QStringLiteral("第二の段落\",\"令和4年2月1日\",\"白樺工業\",2"),
                          QStringLiteral("\"特開2022-5\",\"要約\",\"令和4年3月1日\",\"青葉光学\",1")},
                         {QStringLiteral("answer OK"), QStringLiteral("answer text:1"), QStringLiteral("answer OK"),
                          QStringLiteral("answer OK"), QStringLiteral("click QZTOKEI1.Command1"),
                          QStringLiteral("dump QZTOKEI1.Frame1"), QStringLiteral("click QZTOKEI1.Command7"),
                          QStringLiteral("click QZTOKEI1.Command8"), QStringLiteral("expect-end")},
                         &error))
        << error.toStdString();

    QStringList messages;
    bool frameShown = false;
    for (const auto& o : test::logEntries(road.log)) {
        if (o.value(QStringLiteral("dialog")).toString() == QLatin1String("msgbox"))
            messages << o.value(QStringLiteral("text")).toString();
        if (o.value(QStringLiteral("control")).toString() == QLatin1String("QZTOKEI1.Frame1"))
            frameShown = o.value(QStringLiteral("visible")).toBool();
    }
    EXPECT_TRUE(frameShown);
    EXPECT_TRUE(messages.contains(
        QStringLiteral("日付の読めない行を，それぞれ１件として数えました：3，4行目\n"
                       "項目の途中で改行されていたため，日付のある行を前の件の続きとして読みました：6行目")))
        << messages.join(QLatin1Char('|')).toStdString();
    const QStringList lines = test::readLines(folder + QStringLiteral("/SC260105.csv"));
    EXPECT_EQ(lines.value(3), QStringLiteral("　　全件数 = 5   出願人数 = 4"));
    // Rows from index 10 on are the applicant rows, searched for each name.
    const QString table = lines.mid(10).join(QLatin1Char('\n'));
    for (const char16_t* name : {u"青葉光学", u"緑川化成", u"北斗電機", u"白樺工業"})
        EXPECT_TRUE(table.contains(QString::fromUtf16(name))) << QString::fromUtf16(name).toStdString();
    // The heading row at index 8 must end with a 年不明 column before 合計.
    EXPECT_TRUE(lines.value(8).endsWith(QStringLiteral(",年不明, 合計"))) << lines.value(8).toStdString();
}

// Today's download saved in UTF-8 with its byte order mark (a spreadsheet's "CSV UTF-8"), with
// UTF-16 beside it: every dated record is counted, by its applicant.
TEST(StatisticsDrive, DownloadInUtf8OrUtf16IsCountedWhole)
{
    // There are four dated records and three applicants, 青葉光学 twice, each line ended by CRLF.
    const QString text = QStringList{QStringLiteral("\"公報番号\",\"公開日\",\"出願人\""),
                                     QStringLiteral("\"特開2021-1\",\"令和3年1月7日\",\"青葉光学\""),
                                     QStringLiteral("\"特開2021-2\",\"令和3年2月7日\",\"Müller GmbH\""),
                                     QStringLiteral("\"特開2022-3\",\"令和4年1月7日\",\"緑川化成\""),
                                     QStringLiteral("\"特開2022-4\",\"令和4年3月7日\",\"青葉光学\"")}
                             .join(QStringLiteral("\r\n")) +
                         QStringLiteral("\r\n");
    const struct {
        const char* form;
        QByteArray bytes;
    } forms[] = {{"UTF-8", "\xEF\xBB\xBF" + text.toUtf8()},
                 {"UTF-16", QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(text)}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        RunnerRoad road;
        QString error;
        ASSERT_TRUE(road.run(f.bytes,
                             {QStringLiteral("answer OK"), QStringLiteral("answer text:1"), QStringLiteral("answer OK"),
                              QStringLiteral("click QZTOKEI1.Command1"), QStringLiteral("dump QZTOKEI1.Frame1"),
                              QStringLiteral("click QZTOKEI1.Command7"), QStringLiteral("click QZTOKEI1.Command8"),
                              QStringLiteral("expect-end")},
                             &error))
            << error.toStdString();
        // No log entry may carry the "no dates at all" error, in either form.
        for (const auto& o : test::logEntries(road.log))
            EXPECT_NE(o.value(QStringLiteral("text")).toString(),
                      QStringLiteral("エラー･･･公開日，登録・公告日などが全くありません。"));
        const QStringList lines = test::readLines(road.batch + QStringLiteral("/SC260105.csv"));
        EXPECT_EQ(lines.value(3), QStringLiteral("　　全件数 = 4   出願人数 = 3"));
        const QString table = lines.mid(10).join(QLatin1Char('\n'));
        EXPECT_TRUE(table.contains(QStringLiteral("青葉光学"))) << table.toStdString();
        EXPECT_TRUE(table.contains(QStringLiteral("緑川化成"))) << table.toStdString();
        // The letter Shift-JIS lacks keeps the table in UTF-8, by its mark.
        const QByteArray bytes = test::readAll(road.batch + QStringLiteral("/SC260105.csv"));
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        // The applicant cell is cut, so "Müller GmbH" stands as "Müller Gmb" directly before its
        // comma.
        EXPECT_TRUE(QString::fromUtf8(bytes).contains(QStringLiteral("Müller Gmb,"))) << bytes.toStdString();
    }
}

// Enter on the focused "中止" is "中止": no analysis runs, nothing is asked, the program ends.
TEST(StatisticsDrive, EnterOnTheFocusedAbortRunsNoAnalysis)
{
    RunnerRoad road;
    QString error;
    // QStringList{} picks the lines overload; a bare {} would fit both the QStringList and the
    // QByteArray overload.
    ASSERT_TRUE(
        road.run(QStringList{}, {QStringLiteral("key QZTOKEI1.Command5 Return"), QStringLiteral("expect-end")}, &error))
        << error.toStdString();
    QStringList dialogs, opened;
    for (const auto& o : test::logEntries(road.log)) {
        // Any log entry with a dialog counts, whatever its kind.
        if (o.contains(QStringLiteral("dialog"))) dialogs << o.value(QStringLiteral("text")).toString();
        if (o.value(QStringLiteral("event")).toString() == QLatin1String("open"))
            opened << o.value(QStringLiteral("window")).toString();
    }
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(opened.contains(QStringLiteral("QZTOKEI1")));
    // None of the three analysis windows may have opened.
    for (const char* analysis : {"QzpWebWDbun", "QZTOKEI2", "QzTokei3"})
        EXPECT_FALSE(opened.contains(QLatin1String(analysis))) << analysis;
}
