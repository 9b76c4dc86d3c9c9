/*
 * Drives the family monitoring end to end through drive::ScriptRunner, with a scripted list of
 * clicks, field values and message answers. It then checks the result from the run's JSON-lines
 * log and the files left on disk. runToTheEnd builds a copied page, last month's page and a
 * two-row ledger in a temporary folder, then checks the windows opened, the three messages, the
 * report, the record file and the saved settings. The first two tests run it on the page text as
 * written and as a browser saves it. The third names one file for both months by two spellings and
 * checks that the run refuses.
 */
#include "ScriptRunner.h"
#include "support/FamilyReportPage.h"
#include "platform/FileRead.h"
#include "support/BrowserSavedPage.h"
#include "support/TempDir.h"

#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// A copied family report goes through "CB/OK" and the job runner to the family monitoring;
// "Ｏ Ｋ" runs the comparison with every message answered by the script and ends the program.
// `form` writes both months' pages (as the service writes them, or as a browser saves them).
void runToTheEnd(const std::function<QString(const QString&)>& form)
{
    test::TempDir dir;
    // This month's copied page lists US5123456 beside EP0512345, while last month's page below has
    // EP0512345 alone, so US5123456 is the entry the report marks.
    const QString page = dir.write(QStringLiteral("copied.htm"),
                                   form(test::familyPage({{{QStringLiteral("EP0512345")},
                                                           {QStringLiteral("US5123456"), QStringLiteral("A"),
                                                            QStringLiteral("19940102"), QStringLiteral("Splitter")}},
                                                          {{QStringLiteral("JP0612345"), QStringLiteral("A")}}})
                                            .join(QLatin1Char('\n')))
                                       .toUtf8());
    // writeLines takes lines, so the formed text is split again; the returned path must appear
    // unchanged in the saved settings.
    const QString last = dir.writeLines(
        QStringLiteral("fam/fam0101.htm"),
        form(test::familyPage({{{QStringLiteral("EP0512345")}}}).join(QLatin1Char('\n'))).split(QLatin1Char('\n')));
    // Row 2's JP999 is in neither page and yields the error checked as messages[1].
    const QString ledger = dir.writeLines(QStringLiteral("fam/daicho.csv"),
                                          {QStringLiteral("1,EP512345,Beam,Note"), QStringLiteral("2,JP999,Missing")});
    // Not written yet; the run creates it, and afterwards it must match prog/wk.htm byte for byte.
    const QString current = dir.file(QStringLiteral("fam/fam0201.htm"));
    const QString log = dir.file(QStringLiteral("run.jsonl"));
    drive::ScriptRunner::Options options;
    // Every check below reads this log, not the windows.
    options.logPath = log;
    drive::ScriptRunner runner(options);
    // The three "answer OK" lines are used in order by the three messages the run shows; "dump"
    // logs the ledger field before it is set.
    const QStringList script = {
        QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
        QStringLiteral("data-root ") + dir.file(QStringLiteral("home")),
        QStringLiteral("today 2026-02-03 10:00:00"),
        QStringLiteral("clipboard-file ") + page,
        QStringLiteral("answer OK"),
        QStringLiteral("open FileSel"),
        QStringLiteral("click FileSel.Command6"),
        QStringLiteral("dump PwFam.Text1"),
        QStringLiteral("set PwFam.Text1 ") + ledger,
        QStringLiteral("click PwFam.Command4"),
        QStringLiteral("set PwFam.Dir1 ") + dir.file(QStringLiteral("fam")),
        QStringLiteral("set PwFam.File1 fam0101.htm"),
        QStringLiteral("click PwFam.Command6"),
        QStringLiteral("set PwFam.Text3 ") + current,
        QStringLiteral("set PwFam.Text4 知財部"),
        QStringLiteral("answer OK"), // not found
        QStringLiteral("answer OK"), // the closing message
        QStringLiteral("click PwFam.Command1"),
        QStringLiteral("expect-end"),
    };
    // Stops here if the script fails, since every later check depends on what the run wrote.
    ASSERT_TRUE(runner.run(script, QStringLiteral("family"))) << runner.error().toStdString();

    QStringList opened, messages;
    QString end;
    for (const auto& e : test::logEntries(log)) {
        if (e.value(QStringLiteral("event")).toString() == QLatin1String("open"))
            opened << e.value(QStringLiteral("window")).toString();
        if (e.value(QStringLiteral("dialog")).toString() == QLatin1String("msgbox"))
            messages << e.value(QStringLiteral("text")).toString();
        // Every logged control text must be empty, which requires PwFam.Text1 to start blank at
        // the dump.
        if (e.contains(QStringLiteral("control"))) EXPECT_EQ(e.value(QStringLiteral("text")).toString(), QString());
        if (e.contains(QStringLiteral("end"))) end = e.value(QStringLiteral("end")).toString();
    }
    EXPECT_TRUE(opened.contains(QStringLiteral("QZAB2")));
    EXPECT_TRUE(opened.contains(QStringLiteral("PwFam")));
    // Three messages: the service banner, the missing ledger row, and the closing summary giving 2
    // independent entries in each month.
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("★ファミリー特許監視サービス★")));
    EXPECT_EQ(messages[1], QStringLiteral("エラー；監視台帳にある特許(No.2 JP999)が見つからない(2820)"));
    EXPECT_TRUE(messages[2].startsWith(
        QStringLiteral("◆終了◆\r\n\r\n前月のデータにある独立した件数＝ 2\r\n今月のデータにある独立した件数＝ 2\r\n")));
    EXPECT_EQ(end, QStringLiteral("PwFam"));

    // The report lies in a folder named after this month's file.
    const QString report =
        platform::readTextFile(dir.file(QStringLiteral("fam/fam0201/EP0512345.htm"))).value_or(QString());
    EXPECT_TRUE(report.contains(QStringLiteral("<tr><td> 1<td><font size=5 color=FF0000>US5123456_A</font>")));
    EXPECT_TRUE(report.contains(QStringLiteral("<td align=right>知財部</table><br>")));
    EXPECT_EQ(test::readAll(current), test::readAll(dir.file(QStringLiteral("prog/wk.htm"))));
    const QStringList kiroku =
        platform::readTextLines(dir.file(QStringLiteral("fam/fam0201/kiroku.txt"))).value_or(QStringList());
    ASSERT_EQ(kiroku.size(), 3);
    // The record file has three lines; the second is ledger row 1.
    EXPECT_TRUE(kiroku[1].startsWith(QStringLiteral("  1◎あり  ")));
    const QStringList settings =
        platform::readTextLines(dir.file(QStringLiteral("prog/QZsrk.INF"))).value_or(QStringList());
    // One "ファミリー=" line keeps the ledger, last month's file, this month's file and the department
    // name, joined by commas.
    EXPECT_TRUE(settings.contains(QStringLiteral("ファミリー=") + ledger + QLatin1Char(',') + last + QLatin1Char(',') +
                                  current + QStringLiteral(",知財部")));
}

} // namespace

TEST(FamilyDrive, FromTheCopiedPageToTheEnd)
{
    // The identity form leaves the pages exactly as familyPage builds them.
    runToTheEnd([](const QString& page) { return page; });
}

// Pages saved by today's browsers (tags in lower case, values quoted, "&#046;" written ".") give
// the same run.
TEST(FamilyDrive, PagesSavedByTodaysBrowserToTheEnd) { runToTheEnd(test::AsSavedByBrowser); }

// This month's file named as last month's by another path: the run stops before writing, last
// month's data stays as it was, and the window stays for another try.
TEST(FamilyDrive, LastMonthsFileByAnotherNameIsNotOverwritten)
{
    test::TempDir dir;
    const QString page = dir.write(QStringLiteral("copied.htm"),
                                   test::familyPage({{{QStringLiteral("EP0512345")}, {QStringLiteral("US5123456")}}})
                                       .join(QLatin1Char('\n'))
                                       .toUtf8());
    const QString last =
        dir.writeLines(QStringLiteral("fam/fam0101.htm"), test::familyPage({{{QStringLiteral("EP0512345")}}}));
    // Kept to prove afterwards that last month's file was not touched.
    const QByteArray lastBytes = test::readAll(last);
    const QString ledger = dir.writeLines(QStringLiteral("fam/daicho.csv"), {QStringLiteral("1,EP512345,Beam,Note")});
    const QString log = dir.file(QStringLiteral("run.jsonl"));
    drive::ScriptRunner::Options options;
    options.logPath = log;
    drive::ScriptRunner runner(options);
    const QStringList script = {
        QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
        QStringLiteral("data-root ") + dir.file(QStringLiteral("home")),
        QStringLiteral("clipboard-file ") + page,
        QStringLiteral("answer OK"),
        QStringLiteral("open FileSel"),
        QStringLiteral("click FileSel.Command6"),
        QStringLiteral("set PwFam.Text1 ") + ledger,
        QStringLiteral("set PwFam.Text2 ") + last,
        QStringLiteral("set PwFam.Text3 ") + dir.file(QStringLiteral("fam/./fam0101.htm")),
        QStringLiteral("answer OK"),
        QStringLiteral("click PwFam.Command1"),
    };
    ASSERT_TRUE(runner.run(script, QStringLiteral("family"))) << runner.error().toStdString();
    QStringList messages;
    bool ended = false;
    for (const auto& e : test::logEntries(log)) {
        if (e.value(QStringLiteral("dialog")).toString() == QLatin1String("msgbox"))
            messages << e.value(QStringLiteral("text")).toString();
        ended |= e.contains(QStringLiteral("end"));
    }
    // The first message takes the script's "answer OK"; the second is the refusal.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], QStringLiteral("前回と今回が同じファイル名です。実行できません。"));
    // No end entry means the session never ended, so the window stayed open.
    EXPECT_FALSE(ended);
    EXPECT_EQ(test::readAll(last), lastBytes);
    // No folder named after the month's file was made, so nothing was written.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("fam/fam0101"))));
}
