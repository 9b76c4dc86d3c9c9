/*
 * Runs runFamilyMonitoring end to end in a temporary folder. A TestSession supplies the shared
 * state, the queued dialog answers and a fixed clock; RecordingView captures progress and beeps;
 * FamilyFields names the ledger, last month's page, this month's data file and the sender. The
 * fixture writes this month's page as the session's input file, last month's page, a settings
 * file, and a ledger mixing found, missing and unreadable rows. Tests check the dialogs, the
 * reports and log in the folder named after this month's file without its extension, the saved
 * setting, and that stopping checks leave every file as it was. Free tests cover number
 * normalising, report names and ledger reading.
 */
#include "citation/FamilyReport.h"
#include "citation/FamilyRun.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/PageText.h"
#include "shared/HtmlText.h"
#include "support/FamilyReportPage.h"
#include "support/TempDir.h"
#include "support/TestSession.h"
#include "support/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::citation;
using test::FamGroup;
using test::FamMember;
using test::S;

namespace {

// Each override only records its call, so tests can check the order of progress texts and count
// the beeps.
struct RecordingView : FamilyRunView {
    QStringList progress;
    int hidden = 0;
    int beeps = 0;
    void showProgress(const QString& text) override { progress << text; }
    void hideProgress() override { ++hidden; }
    void beep() override { ++beeps; }
};

// The default date and title become the group's date and title when a member leads its group, as
// the EP0512345 report shows.
FamMember m(const char* number, const char* suffix = "A1", const char* date = "19930512",
            const char* title = "Beam splitter")
{
    return {QLatin1String(number), QLatin1String(suffix), QLatin1String(date), QLatin1String(title)};
}

// This month: four groups; last month: the first three, each lacking one member of this month's.
const std::vector<FamGroup> kThisMonth = {
    {m("EP0512345"), m("US5123456", "A", "19940102", "Splitter"), m("JP0612345", "A", "19940301", "Bunri")},
    {m("US6000001", "B1"), m("EP0700001", "A2", "19990101", "Lens")},
    {m("JP2001000001", "A"), m("US7000001", "B2", "20020202", "Mirror"),
     m("EP0800001", "A1", "20030303", "Mirror unit")},
    {m("../x1", "A")},
};
// Group 1 lacks US5123456 and group 3 lacks EP0800001, so those become red rows. Group 2 is
// identical, so ledger rows 2 and 1234 find nothing new. The "../x1" group is absent, so ledger
// row 6 gets a first report.
const std::vector<FamGroup> kLastMonth = {
    {m("EP0512345"), m("JP0612345", "A", "19940301", "Bunri")},
    {m("US6000001", "B1"), m("EP0700001", "A2", "19990101", "Lens")},
    {m("JP2001000001", "A"), m("US7000001", "B2", "20020202", "Mirror")},
};

struct FamilyRunFixture : ::testing::Test {
    test::TempDir dir;
    test::TestSession ts;
    RecordingView view;
    FamilyFields fields;

    FamilyRunFixture()
    {
        auto& s = ts.state();
        // The settings file QZsrk.INF lives in the program folder; its "ファミリー=" line is what the
        // run rewrites.
        s.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
        s.ProductTitle = QStringLiteral("Tovrin");
        s.VersionText = QStringLiteral("V8.342");
        // This month's page, standing where the clipboard's copy is saved.
        s.InputFileName = dir.writeLines(QStringLiteral("prog/wk.htm"), test::familyPage(kThisMonth));
        dir.writeLines(QStringLiteral("prog/QZsrk.INF"),
                       {QStringLiteral("[QZsrk.INF]"), QStringLiteral("ファミリー=0")});
        // The fixed time appears as "報告日 02-03-2026" in each report and as "処理中 10:00:00" in the
        // progress.
        ts.clock.set(QDateTime(QDate(2026, 2, 3), QTime(10, 0, 0)));
        // Row 1's EP512345 pads to EP0512345. JP999 is not on the page. Row 5 has no number and
        // row 7 only two fields. Row 6's "../x1" tests escaping, quotes and an extra field. Row
        // 1234's EP700001 pads to EP0700001, which has no new member. Row ９ is typed with
        // full-width commas.
        fields.ledgerFile = dir.writeLines(
            QStringLiteral("fam/daicho.csv"),
            {QStringLiteral("1,EP512345,Title,Note"), QStringLiteral("2,US6000001,Lens,"),
             QStringLiteral("3,JP999,Missing"), QStringLiteral("4,US7000001,Mirror,memo"), QStringLiteral("5,,Empty,x"),
             QStringLiteral("6,../x1,<b>Beam</b>,Cutter \"A\" note,extra"), QStringLiteral("7,EP1"),
             QStringLiteral("1234,EP700001,Lens again"), QStringLiteral("９，EP0700001，レンズ")});
        fields.previousDataFile = dir.writeLines(QStringLiteral("fam/fam0101.htm"), test::familyPage(kLastMonth));
        // This month's data file does not exist yet; its name without ".htm" decides the report
        // folder fam/fam0201.
        fields.currentDataFile = dir.file(QStringLiteral("fam/fam0201.htm"));
        fields.senderName = QStringLiteral("知財部 <IP>");
    }
    // Paths inside the report folder that this month's file name fam0201.htm decides.
    QString report(const char* name) const { return dir.file(QStringLiteral("fam/fam0201/") + QLatin1String(name)); }
    QString text(const QString& path) const { return platform::readTextFile(path).value_or(QString()); }
    // Sorted listing of fam, compared before and after stopped runs to prove nothing was created.
    QStringList entries() const
    {
        return QDir(dir.file(QStringLiteral("fam"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }
};

} // namespace

// A ledger of which no line is read: the closing box names the first few and points to the log,
// which names them all.
TEST_F(FamilyRunFixture, ClosingBoxNamesAFewUnreadLinesAndPointsToTheLog)
{
    QStringList ledger{QStringLiteral("1,EP512345,Title,Note")};
    for (int n = 2; n <= 501; ++n) ledger << QString::number(n) + QStringLiteral("，EP0700001，レンズ");
    fields.ledgerFile = dir.writeLines(QStringLiteral("fam/daicho.csv"), ledger);
    // Only the closing box is answered, so any other dialog would fail the run.
    ts.dialogs.queue({QStringLiteral("OK")});
    ASSERT_EQ(runFamilyMonitoring(*ts.session, view, fields), FamilyRunEnd::Finished);
    const QStringList messages = ts.dialogs.messages();
    ASSERT_EQ(messages.size(), 1);
    const QString logPath = report("kiroku.txt");
    // The box lists the first five unreadable lines, 2 to 6, then counts the rest: 500 - 5 = 495,
    // with the log's path.
    EXPECT_TRUE(messages[0].endsWith(
        QStringLiteral("\r\n監視台帳の読めない行（監視していません）：\r\n"
                       "  2×読めない行 2，EP0700001，レンズ\r\n  3×読めない行 3，EP0700001，レンズ\r\n"
                       "  4×読めない行 4，EP0700001，レンズ\r\n  5×読めない行 5，EP0700001，レンズ\r\n"
                       "  6×読めない行 6，EP0700001，レンズ\r\n") +
        QStringLiteral("ほか495行（記録ファイル %1 にあります）\r\n").arg(logPath)))
        << messages[0].toStdString();
    // The box stays short however many lines the ledger cannot read.
    EXPECT_LE(messages[0].count(QStringLiteral("\r\n")), 20);
    const QString log = text(logPath);
    // The log, unlike the box, names every unreadable line.
    EXPECT_EQ(log.count(QStringLiteral("×読めない行")), 500);
    EXPECT_TRUE(log.contains(QStringLiteral("501×読めない行 501，EP0700001，レンズ")));
}

TEST_F(FamilyRunFixture, SecondMonthReportsNewMembersAndLogsEveryLedgerLine)
{
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK")});
    ASSERT_EQ(runFamilyMonitoring(*ts.session, view, fields), FamilyRunEnd::Finished);
    // Every queued answer must have been used.
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty()) << ts.dialogs.unanswered.join(QLatin1Char('|')).toStdString();
    const QStringList messages = ts.dialogs.messages();
    // A row without a patent number in its second field ("5,,Empty,x"), one of two fields ("7,EP1")
    // and one typed with full-width commas are no patents: not counted, named after the counts.
    ASSERT_EQ(messages.size(), 2);
    // Ledger row 3's JP999 is on neither page, so it is reported with its row number.
    EXPECT_EQ(messages[0], QStringLiteral("エラー；監視台帳にある特許(No.3 JP999)が見つからない(2820)"));
    // The previous count is 4 from three groups because readPreviousLines also counts the closing
    // table, as the page tests show. This month has 4 groups. The ledger count of 6 covers rows 1,
    // 2, 3, 4, 6 and 1234, and JP999 is the one number not found.
    EXPECT_EQ(messages[1],
              QStringLiteral(
                  "◆終了◆\r\n\r\n前月のデータにある独立した件数＝ 4\r\n今月のデータにある独立した件数＝ 4\r\n"
                  "監視台帳の件数＝ 6\r\n台帳の番号のうち見つからない件数＝ 1\r\n"
                  "\r\n監視台帳の読めない行（監視していません）：\r\n"
                  "  5×読めない行 5,,Empty,x\r\n  7×読めない行 7,EP1\r\n  9×読めない行 ９，EP0700001，レンズ\r\n"));
    // One beep here, where one number is not found; the bracket test, with none missing, expects
    // none.
    EXPECT_EQ(view.beeps, 1);
    // The first progress text has no time; the second adds the clock's time.
    EXPECT_EQ(view.progress.first(), QStringLiteral("処理中"));
    EXPECT_EQ(view.progress.value(1), QStringLiteral("処理中 10:00:00"));

    // The setting, and this month's data kept byte for byte.
    EXPECT_EQ(platform::readTextLines(dir.file(QStringLiteral("prog/QZsrk.INF"))).value().last(),
              QStringLiteral("ファミリー=") + fields.joined());
    // The data file is a byte copy of the input page, so next month can read it as last month's
    // page.
    EXPECT_EQ(test::readAll(fields.currentDataFile), test::readAll(ts.state().InputFileName));

    // Ledger row 1's EP512345, padded to EP0512345, names the report file.
    const QString ep = text(report("EP0512345.htm"));
    EXPECT_TRUE(ep.startsWith(QStringLiteral("<html><!--nobanner-->\r\n\r\n<head><title></Title></head>\r\n\r\n")));
    EXPECT_TRUE(ep.contains(
        QStringLiteral("<td bgcolor=0000ff><font size=5 color=ffffff><b> Family Patent Watching Report </b>")));
    EXPECT_TRUE(ep.contains(QStringLiteral("<td align=right> 報告日 02-03-2026\r\n")));
    // The sender is HTML-escaped: "<IP>" shows as text.
    EXPECT_TRUE(ep.contains(QStringLiteral("<tr><td><td align=right>知財部 &lt;IP&gt;</table><br>")));
    EXPECT_TRUE(
        ep.contains(QStringLiteral("<font size=2> Micro Patent/Patent Web + TovrinV8.342<td valign=top> <br>")));
    EXPECT_TRUE(ep.contains(
        QStringLiteral("<tr><td valign=top>対象特許 EP0512345<td valign=top>発行日 19930512<td>Beam splitter\r\n")));
    // Row 1's note and the group's two info fields fill the row under the target.
    EXPECT_TRUE(ep.contains(QStringLiteral(
        "<tr><td colspan=2> No.1　<font size=2>Note</font><td>Aoba Optics KK&nbsp;&nbsp;G02B 27/10</table><br>")));
    EXPECT_TRUE(ep.contains(
        QStringLiteral("<font size=4><b>　今月の監視で朱記／大文字の特許が新たに見つかったので報告します。</b>")));
    // US5123456 is missing from last month's group 1, so its number and date are red. Rows are
    // numbered from 1.
    EXPECT_TRUE(ep.contains(QStringLiteral("<tr><td> 1<td><font size=5 color=FF0000>US5123456_A</font><td><font size=5 "
                                           "color=FF0000>19940102</font>\r\n")));
    // JP0612345 was already there last month and stays plain. The table ends after it, so the
    // target's own member is not listed.
    EXPECT_TRUE(ep.contains(QStringLiteral("<tr><td> 2<td>JP0612345_A<td>19940301\r\n\r\n</table>")));
    // EP0512345 leads its group, so its report has no deemed note.
    EXPECT_FALSE(ep.contains(kDeemedNote));
    EXPECT_TRUE(ep.endsWith(QStringLiteral("</body></html>\r\n\r\n")));

    // A later member: a deemed target, member 1 dated by the group, the patent's own row left out.
    const QString us = text(report("US7000001.htm"));
    EXPECT_TRUE(us.contains(QStringLiteral("対象特許 US7000001<td valign=top>発行日 20020202<td>Mirror\r\n")));
    // The group's info line as US7000001's report shows it.
    EXPECT_TRUE(us.contains(QStringLiteral("<td>Aoba Optics KK&nbsp;&nbsp; </table><br>")));
    // JP2001000001 takes the group's date 19930512, and EP0800001, new this month, is red.
    EXPECT_TRUE(us.contains(QStringLiteral(
        "<tr><td> 1<td>JP2001000001_A<td>19930512\r\n<tr><td> 2<td><font size=5 color=FF0000>EP0800001_A1</font>")));
    EXPECT_FALSE(us.contains(QStringLiteral("US7000001_B2")));
    EXPECT_TRUE(us.contains(kDeemedNote + QStringLiteral("\r\n\r\n</body></html>")));

    // A first report: escaped ledger texts, quotes kept as text, the file kept inside the folder.
    const QString x = text(report("___x1.htm"));
    // Ledger title markup is escaped, so "<b>Beam</b>" shows as text inside the report's own bold.
    EXPECT_TRUE(x.contains(QStringLiteral("<b>&lt;b&gt;Beam&lt;/b&gt;</b></font>")));
    EXPECT_TRUE(x.contains(QStringLiteral("<font size=2>Cutter &quot;A&quot; note</font>")));
    EXPECT_TRUE(x.contains(kFirstReportNotice));
    EXPECT_FALSE(x.contains(QStringLiteral("FF0000")));
    // "../x1" cannot climb out of the folder: reportFileName maps it to "___x1.htm".
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("fam/x.htm"))));
    // Rows 2 and 1234 find nothing new and JP999 is not found, so only three reports and the log
    // are written.
    EXPECT_EQ(QDir(dir.file(QStringLiteral("fam/fam0201"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("EP0512345.htm"), QStringLiteral("US7000001.htm"),
                           QStringLiteral("___x1.htm"), QStringLiteral("kiroku.txt")}));

    const QString folder = dir.file(QStringLiteral("fam/fam0201"));
    // The log has a header with its own path and version, then one line per ledger row labelled by
    // ledgerColumn: "◎あり" with the report path, "新規ファミリーなし" with the number, the not-found reason,
    // or "×読めない行" with the line as typed.
    EXPECT_EQ(
        platform::readTextLines(folder + QStringLiteral("/kiroku.txt")).value(),
        (QStringList{QStringLiteral("   ファミリー特許監視記録 　フォルダ＝") + folder +
                         QStringLiteral("/kiroku.txt  TovrinV8.342"),
                     QStringLiteral("  1◎あり  ") + folder + QStringLiteral("/EP0512345.htm"),
                     QStringLiteral("  2　新規ファミリーなし  US6000001"),
                     QStringLiteral("  3　新規ファミリーなし ・監視台帳にある特許が今回ﾃﾞｰﾀに無い JP999"),
                     QStringLiteral("  4◎あり  ") + folder + QStringLiteral("/US7000001.htm"),
                     QStringLiteral("  5×読めない行 5,,Empty,x"),
                     QStringLiteral("  6◎あり  ") + folder + QStringLiteral("/___x1.htm"),
                     QStringLiteral("  7×読めない行 7,EP1"), QStringLiteral("  9×読めない行 ９，EP0700001，レンズ"),
                     QStringLiteral("1234　新規ファミリーなし  EP0700001")}));
}

TEST_F(FamilyRunFixture, FirstMonthReportsEveryFamilyWithoutRedRows)
{
    // With no previous name, the run says so, treats this as a first month and counts last month
    // as 0.
    fields.previousDataFile.clear();
    // Four answers: the no-previous notice, the JP999 error, the closing box, and one spare that
    // the test does not check.
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK")});
    ASSERT_EQ(runFamilyMonitoring(*ts.session, view, fields), FamilyRunEnd::Finished);
    const QStringList messages = ts.dialogs.messages();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0], QStringLiteral("前回のファイル名がありません。新規処理とみなします。"));
    EXPECT_TRUE(messages[2].contains(QStringLiteral("前月のデータにある独立した件数＝ 0\r\n")));
    // Every family a ledger row matches gets a first report with no red rows, including US6000001
    // and EP0700001, which found nothing new in the second month.
    for (const char* name : {"EP0512345.htm", "US6000001.htm", "US7000001.htm", "___x1.htm", "EP0700001.htm"}) {
        SCOPED_TRACE(name);
        const QString page = text(report(name));
        EXPECT_TRUE(page.contains(kFirstReportNotice));
        EXPECT_FALSE(page.contains(QStringLiteral("FF0000")));
    }
    // EP0700001 is a later member of its group, so its report is a deemed one.
    EXPECT_TRUE(text(report("EP0700001.htm")).contains(kDeemedNote));
}

TEST_F(FamilyRunFixture, StoppingChecksLeaveEverythingUnwritten)
{
    // The settings bytes before any case, compared after each stopped run.
    const QByteArray settings = test::readAll(dir.file(QStringLiteral("prog/QZsrk.INF")));
    struct Case {
        const char* name;
        std::function<void(FamilyFields&, shared::SharedState&)> change;
        QString message;
        QStringList answers;
    };
    // Written before the listing below, so it belongs to the expected entries and must keep its
    // bytes.
    const QString existing = dir.write(QStringLiteral("fam/old.htm"), QByteArrayLiteral("kept"));
    // Each case changes a copy of the fields or the state, expects one message and a Stopped
    // result, and must leave the fam listing, the settings, the existing file, last month's page
    // and the ledger untouched. Names are compared as resolved files: "./", "//." and a link to
    // last month's page all count as the same file, and a dot only in a folder name does not
    // decide a report folder.
    const std::vector<Case> cases = {
        {"no current name",
         [](FamilyFields& f, auto&) { f.currentDataFile.clear(); },
         QStringLiteral("今回のファイル名がありません。実行できません。"),
         {QStringLiteral("OK")}},
        {"same names",
         [](FamilyFields& f, auto&) { f.currentDataFile = f.previousDataFile; },
         QStringLiteral("前回と今回が同じファイル名です。実行できません。"),
         {QStringLiteral("OK")}},
        {"a data file name without a dot",
         [&](FamilyFields& f, auto&) { f.currentDataFile = dir.file(QStringLiteral("fam/fam")); },
         QStringLiteral("今回のファイル名に「.」がないので，報告書のフォルダを決められません。実行できません。"),
         {QStringLiteral("OK")}},
        {"a dot in the folder name only",
         [&](FamilyFields& f, auto&) { f.currentDataFile = dir.file(QStringLiteral("fa.m/fam")); },
         QStringLiteral("今回のファイル名に「.」がないので，報告書のフォルダを決められません。実行できません。"),
         {QStringLiteral("OK")}},
        {"an unreadable ledger",
         [&](FamilyFields& f, auto&) { f.ledgerFile = dir.file(QStringLiteral("fam/none.csv")); },
         QStringLiteral("監視台帳ファイルを読めません。実行できません。\r\n") +
             dir.file(QStringLiteral("fam/none.csv")),
         {QStringLiteral("OK")}},
        {"an unreadable page",
         [&](FamilyFields&, shared::SharedState& s) { s.InputFileName = dir.file(QStringLiteral("prog/none.htm")); },
         QStringLiteral("今回のデータ（クリップボードから保存したファイル）を読めません。実行できません。\r\n") +
             dir.file(QStringLiteral("prog/none.htm")),
         {QStringLiteral("OK")}},
        {"last month's file by another name",
         [&](FamilyFields& f, auto&) { f.currentDataFile = dir.file(QStringLiteral("fam/./fam0101.htm")); },
         QStringLiteral("前回と今回が同じファイル名です。実行できません。"),
         {QStringLiteral("OK")}},
        {"last month's file through a link",
         [&](FamilyFields& f, auto&) {
             // The link is made outside fam, so the listing check still holds.
             f.currentDataFile = dir.file(QStringLiteral("link.htm"));
             QFile::link(f.previousDataFile, f.currentDataFile);
         },
         QStringLiteral("前回と今回が同じファイル名です。実行できません。"),
         {QStringLiteral("OK")}},
        {"the ledger by another name",
         [&](FamilyFields& f, auto&) { f.currentDataFile = dir.file(QStringLiteral("fam//./daicho.csv")); },
         QStringLiteral("今回のファイル名が監視台帳ファイルと同じです。実行できません。\r\n") +
             dir.file(QStringLiteral("fam/daicho.csv")),
         {QStringLiteral("OK")}},
        {"a ledger where the log would go",
         [&](FamilyFields& f, auto&) {
             // The ledger is placed exactly where the log of led/x.htm, led/x/kiroku.txt, would be
             // written.
             f.ledgerFile = dir.write(QStringLiteral("led/x/kiroku.txt"), test::readAll(fields.ledgerFile));
             f.currentDataFile = dir.file(QStringLiteral("led/x.htm"));
         },
         QStringLiteral("記録ファイル kiroku.txt が監視台帳または前回のファイルと同じです。実行できません。\r\n") +
             dir.file(QStringLiteral("led/x/kiroku.txt")),
         {QStringLiteral("OK")}},
        {"a named last month's file that is missing",
         [&](FamilyFields& f, auto&) { f.previousDataFile = dir.file(QStringLiteral("fam/fam1201.htm")); },
         QStringLiteral("前回のファイルを読めません。実行できません。\r\n") +
             dir.file(QStringLiteral("fam/fam1201.htm")),
         {QStringLiteral("OK")}},
        {"an existing data file, Cancel",
         [&](FamilyFields& f, auto&) { f.currentDataFile = existing; },
         QStringLiteral("今回のファイル名は既にあります。上書きして良いですね。"),
         {QStringLiteral("Cancel")}},
    };
    const QStringList before = entries();
    const QString input = ts.state().InputFileName;
    const QByteArray lastMonth = test::readAll(fields.previousDataFile);
    const QByteArray ledger = test::readAll(fields.ledgerFile);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh session per case keeps each case's dialogs and program end apart, while sharing
        // the fixture's files.
        test::TestSession local;
        local.state() = ts.state();
        FamilyFields f = fields;
        c.change(f, local.state());
        // The existing-file case answers Cancel to the overwrite question, and that alone stops
        // it.
        for (const auto& a : c.answers) local.dialogs.queue(a);
        EXPECT_EQ(runFamilyMonitoring(*local.session, view, f), FamilyRunEnd::Stopped);
        EXPECT_EQ(local.dialogs.messages().value(0), c.message);
        EXPECT_EQ(local.dialogs.messages().size(), 1);
        // A stopped run returns to the caller and does not end the program.
        EXPECT_FALSE(local.programEnd.ended());
        EXPECT_EQ(entries(), before);
        EXPECT_EQ(test::readAll(dir.file(QStringLiteral("prog/QZsrk.INF"))), settings);
        EXPECT_EQ(test::readAll(existing), QByteArrayLiteral("kept"));
        EXPECT_EQ(test::readAll(fields.previousDataFile), lastMonth);
        EXPECT_EQ(test::readAll(fields.ledgerFile), ledger);
    }
    (void)input;
}

TEST_F(FamilyRunFixture, AnUnreadableSettingsFileIsSaidAndTheRunGoesOn)
{
    QFile::remove(dir.file(QStringLiteral("prog/QZsrk.INF")));
    // A directory under the settings name makes the file impossible to read or rewrite. The run
    // reports that the settings were not saved and still writes its reports.
    dir.mkdir(QStringLiteral("prog/QZsrk.INF"));
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK")});
    ASSERT_EQ(runFamilyMonitoring(*ts.session, view, fields), FamilyRunEnd::Finished);
    EXPECT_TRUE(ts.dialogs.messages().value(0).contains(QStringLiteral("今回の設定を保存しませんでした")));
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("prog/QZsrk.INF"))).isDir());
    EXPECT_TRUE(QFileInfo::exists(report("EP0512345.htm")));
}

TEST_F(FamilyRunFixture, PathsOutsideShiftJisAreNotSavedAndTheRunGoesOn)
{
    // "ü" has no Shift-JIS form, so none of the three paths can be stored in the settings file.
    fields.ledgerFile = dir.write(QStringLiteral("Müller/daicho.csv"), test::readAll(fields.ledgerFile));
    fields.previousDataFile = dir.write(QStringLiteral("Müller/fam0101.htm"), test::readAll(fields.previousDataFile));
    fields.currentDataFile = dir.file(QStringLiteral("Müller/fam0201.htm"));
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK")});
    ASSERT_EQ(runFamilyMonitoring(*ts.session, view, fields), FamilyRunEnd::Finished);
    const QStringList messages = ts.dialogs.messages();
    ASSERT_EQ(messages.size(), 3);
    // Each path is named by its field; the settings file ("ファミリー=0", the first month) held none
    // of them, so each is said not to be stored, to be typed again next month. The sender is saved.
    const QString notStored = QStringLiteral("は保存していません。次回もう一度入力してください。実行は続けます）");
    // The paths are named in the order ledger, last month's file, this month's file, joined by
    // CRLF into one message.
    EXPECT_EQ(messages[0], QStringLiteral("監視台帳ファイル：このパスはShift-JISで保存できません: ") +
                               fields.ledgerFile + QStringLiteral("（監視台帳ファイル") + notStored +
                               QStringLiteral("\r\n前回のファイル：このパスはShift-JISで保存できません: ") +
                               fields.previousDataFile + QStringLiteral("（前回のファイル") + notStored +
                               QStringLiteral("\r\n今回のファイル：このパスはShift-JISで保存できません: ") +
                               fields.currentDataFile + QStringLiteral("（今回のファイル") + notStored);
    // The three path fields are left empty while the sender, which encodes, is still stored.
    EXPECT_EQ(platform::readTextLines(dir.file(QStringLiteral("prog/QZsrk.INF"))).value(),
              (QStringList{QStringLiteral("[QZsrk.INF]"), QStringLiteral("ファミリー=,,,知財部 <IP>")}));
    // The file holds no '?' that an encoder would put in place of a letter it lacks.
    EXPECT_FALSE(test::readAll(dir.file(QStringLiteral("prog/QZsrk.INF"))).contains('?'));
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("Müller/fam0201/EP0512345.htm"))));
    // The reports and the data copy are still written under the path that could not be stored.
    EXPECT_EQ(test::readAll(fields.currentDataFile), test::readAll(ts.state().InputFileName));
}

// A ledger typed in a Linux editor (UTF-8) and a sender box holding letters Shift-JIS lacks: each
// report, read as a browser reads it, shows every letter; the log keeps them as references.
TEST_F(FamilyRunFixture, LettersShiftJisLacksReachEveryReportAsThemselves)
{
    const QString title = S("Kälteanlage (東光社)");
    const QString note = S("Straße 𠮷野 Œuvre");
    // The ledger is written as UTF-8, not Shift-JIS, and row 4's note "é" is also outside
    // Shift-JIS.
    fields.ledgerFile = dir.write(QStringLiteral("fam/daicho.csv"),
                                  (S("1,EP512345,") + title + u',' + note + S("\n4,US7000001,Mirror,é\n")).toUtf8());
    fields.senderName = S("Müller 知財部");
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK")});
    ASSERT_EQ(runFamilyMonitoring(*ts.session, view, fields), FamilyRunEnd::Finished);
    EXPECT_EQ(ts.dialogs.messages().value(0),
              S("送信者名：この文字列はShift-JISで保存できません: Müller 知財部"
                "（送信者名は保存していません。次回もう一度入力してください。実行は続けます）"));
    for (const char* name : {"EP0512345.htm", "US7000001.htm"}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = test::readAll(report(name));
        // A report keeps such letters without '?' in place of any of them.
        EXPECT_FALSE(bytes.contains('?'));
        // Decoding the page and taking its visible text shows the title, note and sender as typed.
        const QString shown = shared::fragmentText(platform::decodePage(bytes));
        EXPECT_TRUE(shown.contains(S("Müller 知財部")));
        if (QLatin1String(name) == QLatin1String("EP0512345.htm")) {
            EXPECT_TRUE(shown.contains(title));
            EXPECT_TRUE(shown.contains(note));
        } else {
            EXPECT_TRUE(shown.contains(S("é")));
        }
    }
    EXPECT_FALSE(test::readAll(report("kiroku.txt")).contains('?'));
}

TEST_F(FamilyRunFixture, AReportThatCannotBeWrittenIsNamedAndNotLoggedAsWritten)
{
    // A folder in the way of the report file.
    dir.mkdir(QStringLiteral("fam/fam0201/EP0512345.htm"));
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK")});
    ASSERT_EQ(runFamilyMonitoring(*ts.session, view, fields), FamilyRunEnd::Finished);
    const QStringList messages = ts.dialogs.messages();
    ASSERT_EQ(messages.size(), 3);
    // The first message is the JP999 error; the second names the report that could not be written;
    // the closing box still follows.
    EXPECT_EQ(messages[1], QStringLiteral("次のファイルを書けませんでした。\r\n") + report("EP0512345.htm"));
    EXPECT_TRUE(messages[2].startsWith(QStringLiteral("◆終了◆")));
    const QStringList log = platform::readTextLines(report("kiroku.txt")).value();
    // The log marks row 1 as failed with "×" instead of "◎あり".
    EXPECT_FALSE(log[1].contains(QStringLiteral("◎あり")));
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("  1×")));
}

// A ledger number written in brackets or ended by a sentence mark matches the family pages of
// its bare form: the mark costs no digit and the bracket is no part of the number.
TEST_F(FamilyRunFixture, ABracketedOrStoppedLedgerNumberMatchesItsFamily)
{
    // Last month lacks US7654321 and JP2007512345, so each report must show one red row.
    const std::vector<FamGroup> thisMonth = {
        {m("EP1876543", "A1", "20080109", "Valve"), m("US7654321", "B2", "20100202", "Valve")},
        {m("WO2005012345", "A1", "20050210", "Pump"), m("JP2007512345", "A", "20070510", "Pump")},
    };
    const std::vector<FamGroup> lastMonth = {{m("EP1876543", "A1", "20080109", "Valve")},
                                             {m("WO2005012345", "A1", "20050210", "Pump")}};
    ts.state().InputFileName = dir.writeLines(QStringLiteral("prog/wk.htm"), test::familyPage(thisMonth));
    fields.previousDataFile = dir.writeLines(QStringLiteral("fam/fam0101.htm"), test::familyPage(lastMonth));
    // A header row, then numbers ended by ".", in brackets, in full-width brackets with a
    // full-width space, quoted with "; granted", and with a leading space and "!". All five rows
    // must match, which gives 5 counted and 0 missing.
    fields.ledgerFile =
        dir.writeLines(QStringLiteral("fam/daicho.csv"),
                       {QStringLiteral("番号,特許番号,名称,備考"), QStringLiteral("1,EP1876543.,Valve,"),
                        QStringLiteral("2,(WO2005012345),Pump,"), QStringLiteral("3,（EP1876543）　,Valve,"),
                        QStringLiteral("4,\"WO2005012345; granted\",Pump,"), QStringLiteral("5, (EP1876543)!,Valve,")});
    ts.dialogs.queue({QStringLiteral("OK")});
    ASSERT_EQ(runFamilyMonitoring(*ts.session, view, fields), FamilyRunEnd::Finished);
    const QStringList messages = ts.dialogs.messages();
    // A single closing box means no not-found error was raised.
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("監視台帳の件数＝ 5\r\n台帳の番号のうち見つからない件数＝ 0\r\n")))
        << messages[0].toStdString();
    EXPECT_EQ(view.beeps, 0);
    const QString folder = dir.file(QStringLiteral("fam/fam0201"));
    const QStringList log = platform::readTextLines(folder + QStringLiteral("/kiroku.txt")).value();
    // Rows 3 and 5 reach the same report as row 1, since each normalises to EP1876543. mid(1)
    // skips the log header.
    EXPECT_EQ(log.mid(1), (QStringList{QStringLiteral("  1◎あり  ") + folder + QStringLiteral("/EP1876543.htm"),
                                       QStringLiteral("  2◎あり  ") + folder + QStringLiteral("/WO2005012345.htm"),
                                       QStringLiteral("  3◎あり  ") + folder + QStringLiteral("/EP1876543.htm"),
                                       QStringLiteral("  4◎あり  ") + folder + QStringLiteral("/WO2005012345.htm"),
                                       QStringLiteral("  5◎あり  ") + folder + QStringLiteral("/EP1876543.htm")}));
    const QString wo = text(report("WO2005012345.htm"));
    EXPECT_TRUE(wo.contains(QStringLiteral("対象特許 WO2005012345<td valign=top>")));
    EXPECT_TRUE(wo.contains(QStringLiteral("color=FF0000>JP2007512345_A</font>")));
    EXPECT_TRUE(text(report("EP1876543.htm")).contains(QStringLiteral("color=FF0000>US7654321_B2</font>")));
}

TEST(FamilyNumbers, ALedgerNumberEndsAtABracketOrASentenceMark)
{
    // The number ends at a bracket or a sentence mark, and surrounding spaces, tabs and a no-break
    // space are dropped. A space inside, as in "EP 1876543.", is removed. A lone "(" leaves an
    // empty number.
    const std::pair<QString, QString> numbers[] = {
        {QStringLiteral("EP1876543."), QStringLiteral("EP1876543")},
        {QStringLiteral("EP1876543;"), QStringLiteral("EP1876543")},
        {QStringLiteral("(EP1876543)"), QStringLiteral("EP1876543")},
        {QStringLiteral("（EP1876543）。"), QStringLiteral("EP1876543")},
        {QStringLiteral("(WO2005012345)"), QStringLiteral("WO2005012345")},
        {QStringLiteral("WO2005012345: pump"), QStringLiteral("WO2005012345")},
        {QStringLiteral("WO0112345?"), QStringLiteral("WO0112345")},
        {QStringLiteral(" EP1876543\u00A0"), QStringLiteral("EP1876543")},
        {QStringLiteral("\t(JP2001123456)\t"), QStringLiteral("JP2001123456")},
        {QStringLiteral("EP 1876543."), QStringLiteral("EP1876543")},
        // A mark with a digit behind it stays inside, as today.
        {QStringLiteral("JP2001.123456"), QStringLiteral("JP2001.123456")},
        {QStringLiteral("("), QString()},
    };
    for (const auto& [in, out] : numbers) EXPECT_EQ(normalisePatentNumber(in), out) << in.toStdString();
}

TEST(FamilyNumbers, NormalisingAndNamingNumbers)
{
    // EP numbers are padded or cut to seven digits: "EP12345678" keeps its last seven, and a bare
    // "EP" becomes seven zeros. WO numbers pad after the year: "WO01123" becomes "WO0100123", and
    // "WO200512345" becomes "WO2005012345". JP numbers and lower-case "ep" are left as they are.
    const std::vector<std::pair<const char*, const char*>> numbers = {
        {"EP12345", "EP0012345"},
        {"EP512345", "EP0512345"},
        {"EP0512345", "EP0512345"},
        {"EP12345678", "EP2345678"},
        {"EP", "EP0000000"},
        {"WO0112345", "WO0112345"},
        {"WO01123", "WO0100123"},
        {"WO2001012345", "WO2001012345"},
        {"WO200512345", "WO2005012345"},
        {"JP2001123456", "JP2001123456"},
        {"JP999", "JP999"},
        {"ep12345", "ep12345"},
    };
    for (const auto& [in, out] : numbers) EXPECT_EQ(normalisePatentNumber(QLatin1String(in)), QLatin1String(out)) << in;

    // Each "." and "/" becomes "_", while "-" and "_" stay, so no report name can leave its
    // folder.
    EXPECT_EQ(reportFileName(QStringLiteral("../x")), QStringLiteral("___x.htm"));
    EXPECT_EQ(reportFileName(QStringLiteral("US-1_2/3")), QStringLiteral("US-1_2_3.htm"));
    EXPECT_EQ(reportFolderOf(QStringLiteral("/d/fam0201.htm")), QStringLiteral("/d/fam0201"));
    EXPECT_EQ(reportFolderOf(QStringLiteral("/d/a.b.htm")), QStringLiteral("/d/a.b"));
    // The folder comes from the file name's extension alone: a dot in a directory, or a name that
    // is only an extension, gives no folder.
    EXPECT_EQ(reportFolderOf(QStringLiteral("/d.x/fam")), QString());
    EXPECT_EQ(reportFolderOf(QStringLiteral("/d/.htm")), QString());
    // Numbers are right-aligned to width 3 and longer ones are left whole.
    EXPECT_EQ(ledgerColumn(QStringLiteral("1")), QStringLiteral("  1"));
    EXPECT_EQ(ledgerColumn(QStringLiteral("1234")), QStringLiteral("1234"));
}

// The ledger as a spreadsheet or an editor saves it: a row is a patent when it has three fields
// and a digit in its second; quotes as CSV has them.
TEST(FamilyNumbers, LedgerRowsReadAsCsv)
{
    const struct {
        const char* name;
        QStringList lines;
        std::vector<LedgerLine> patents;
        int unclosed = 0;
        std::vector<int> unread = {}; // lines after the first that hold a digit but no patent
    } cases[] = {
        {"a row of two fields, later fields ignored",
         {"7,EP1", "8,EP1,T,N,extra", "9,EP1,T"},
         {{"8", "EP1", "T", "N"}, {"9", "EP1", "T", ""}}},
        {"a header row and empty rows",
         {"", S("番号,特許番号,名称,備考"), ",,,", S("1,EP512345,ビーム,髙橋メモ"), ",,,", ",,"},
         {{"1", "EP512345", S("ビーム"), S("髙橋メモ")}}},
        {"quoted where needed, a quote inside a field as text",
         {"\"5\",EP1,\"A, B\"", "4,US5550001,Cutter \"A\" family,\"say \"\"hi\"\"\""},
         {{"5", "EP1", "A, B", ""}, {"4", "US5550001", "Cutter \"A\" family", "say \"hi\""}}},
        {"tabs between fields",
         {S("番号\t特許番号\t名称"), "2\tUS6000001\tLens, wide\tx"},
         {{"2", "US6000001", "Lens, wide", "x"}}},
        {"no number in the second field", {"5,,Empty,x", "6,EP,Title"}, {}, 0, {2}},
        {"a patent without its title", {"1,EP1,", "2,EP2,,"}, {{"1", "EP1", "", ""}, {"2", "EP2", "", ""}}},
        {"a quote never closed", {"1,EP1,\"open", "2,EP2,T"}, {{"1", "EP1", "open2,EP2,T", ""}}, 1},
        {"full-width commas, a note and a short row after blank lines",
         {S("番号,特許番号,名称"), S("３，EP512345，ビーム"), "", S("メモ：毎月確認"), "", "4,EP1", S("5,EP2,題")},
         {{"5", "EP2", S("題"), ""}},
         0,
         {2, 6}},
        {"a first line of digits is the header", {S("台帳 2024年版"), "1,EP1,T"}, {{"1", "EP1", "T", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is read from lines in memory through TableLines, not from a file.
        const Ledger l = readLedger(platform::TableLines::of(c.lines));
        EXPECT_EQ(l.unclosedLine, c.unclosed);
        std::vector<int> unread;
        for (const auto& u : l.unread) {
            unread.push_back(u.line);
            EXPECT_EQ(u.text, c.lines.value(u.line - 1)); // as typed
        }
        EXPECT_EQ(unread, c.unread);
        ASSERT_EQ(l.patents.size(), c.patents.size());
        for (size_t i = 0; i < c.patents.size(); ++i) {
            EXPECT_EQ(l.patents[i].number, c.patents[i].number);
            EXPECT_EQ(l.patents[i].patent, c.patents[i].patent);
            EXPECT_EQ(l.patents[i].title, c.patents[i].title);
            EXPECT_EQ(l.patents[i].note, c.patents[i].note);
        }
    }
}
