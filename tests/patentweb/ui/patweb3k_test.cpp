/*
 * Tests the PatWeb3K job end to end through its registered window. A fixture fills the session
 * state, a temporary folder and a loopback server, then writes a processed result file. `run`
 * shows the window, and the job runs before `show` returns. Output mode "14" prints three records
 * a page, and mode "8" splits the file into one file per record. Each test queues its dialog
 * answers in advance, then checks the recording printer's ops, the dialog transcript, the files
 * written and the window's lines captured at each event pump.
 */
#include "patentweb/PatWeb3KJob.h"
#include "patentweb/ui/PatWebPrintWindow.h"
#include "patentweb/ui/Register.h"
#include "platform/Cp932.h"
#include "support/LoopbackServer.h"
#include "support/PatentWebPage.h"
#include "support/ProcessedPatentWebFile.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::patentweb;
using platform::PrintOp;

namespace {

// Call `file` before `run`, since the job reads the input file named in the state; `surface` stays
// empty until the window exists at a pump.
struct PatWeb3KFixture {
    test::TempDir dir;
    test::TestSession ts;
    test::LoopbackServer server;
    QStringList surface; // the window's lines at the end message

    PatWeb3KFixture(const QString& code)
    {
        auto& s = ts.state();
        s.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
        s.SourceFolder = dir.mkdir(QStringLiteral("src"));
        s.ProductTitle = QStringLiteral("Tovrin");
        s.VersionText = QStringLiteral("8.342");
        s.OutputModeCode = code;
        s.InputKind = 3;
        s.ProcessedInputFlag = 1;
        // A fixed clock keeps any date the job prints or writes the same on every run.
        ts.clock.set(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        // Maps the patentweb host to the loopback server, so clip downloads reach the handlers a
        // test registers with `server.on`; a path with no handler gets whatever the server returns
        // by default.
        ts.http =
            platform::QtHttp(platform::parseHostMap(QStringLiteral("patentweb.example.com=%1").arg(server.hostPort())));
        // Without this, `show(kPatWeb3K)` has no form to open.
        ui::registerWindows(ts.windows);
    }
    void file(const QList<test::ProcessedFileRecord>& records)
    {
        ts.state().InputFileName = dir.write(QStringLiteral("src/result.htm"), test::ProcessedFile(records));
    }
    // Runs the job; `surface` keeps the window's lines as the job last let events run (at its end).
    void run()
    {
        // Each pump overwrites `surface`, so after `show` returns it holds the lines from the last
        // pump, which comes at the end message; the cast assumes the registered form is a
        // PatWebPrintWindow.
        ts.events.onPump = [this] {
            if (auto* w = static_cast<ui::PatWebPrintWindow*>(ts.windows.form(kPatWeb3K))) surface = w->surfaceLines();
        };
        ts.windows.show(kPatWeb3K);
        EXPECT_TRUE(ts.programEnd.ended());
    }
    // The pointers point into the printer's op list and are valid only while that list is
    // unchanged.
    std::vector<const PrintOp*> ops(PrintOp::Kind kind) const
    {
        std::vector<const PrintOp*> out;
        for (const auto& op : ts.printer.ops())
            if (op.kind == kind) out.push_back(&op);
        return out;
    }
    // Returns the first text op in print order that contains `part`, or null, so a test can check
    // absence with EXPECT_FALSE.
    const PrintOp* text(const QString& part) const
    {
        for (const auto* op : ops(PrintOp::Kind::Text))
            if (op->text.contains(part)) return op;
        return nullptr;
    }
    // Turns a device y into the page's vertical units, taking the page height as 286.77; for
    // example, a page height of 2867.7 gives a factor of 10, so y 970 reads as 97.
    double units(double mm) const { return mm / (ts.printer.pageHeight() / 286.77); }
};

} // namespace

TEST(PatWeb3K, FourRecordsThreeAPageMarkedRecordAndMemo)
{
    PatWeb3KFixture f(QStringLiteral("14"));
    auto records = test::NumberedProcessedRecords(4);
    records[0].translatedTitle = QStringLiteral("積層シート材");
    records[0].translatedText = QStringLiteral("<B>【抄録】</B>二層のシート。");
    records[0].memo = QStringLiteral("要確認");
    records[1].unneeded = true;
    for (int i = 1; i < 4; ++i) records[i].clip.clear();
    f.file(records);
    f.ts.state().TranslationFlag = 1;
    // Only the first record keeps a clip, so this is the only drawing request; the other three
    // records print without pictures.
    f.server.on("/cgi-bin/getclip?ticket=&patent=US5123451", {200, test::ClipPng(40, 20), "image/png"});
    f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
    f.run();
    EXPECT_EQ(f.ts.dialogs.messages(), QStringList{kPatWeb3KEnd});
    EXPECT_EQ(f.ts.dialogs.transcript[0].text, QStringLiteral("処理を実行して良いですか？\n\n"));
    // The run prompt must open at this position on the screen.
    EXPECT_EQ(f.ts.dialogs.lastInputPosition, QPoint(2500, 4000));
    EXPECT_EQ(f.ts.state().ItemCount, 4);

    // A rule under every block: 97, 189, 281 on page 1, 97 on page 2 (281 is also the foot's).
    std::vector<std::pair<int, double>> rules;
    // Only lines starting at x 15 count as rules, so other lines are left out. Blocks are 92 units
    // tall, from 5 to 97, 189 and 281.
    for (const auto* op : f.ops(PrintOp::Kind::Line))
        if (op->x == 15) rules.emplace_back(op->page, f.units(op->y));
    // Page 1 has a rule at 281 twice, once for its third block and once for the foot. Page 2 holds
    // only the fourth record, so it has one block rule and the foot.
    const std::vector<std::pair<int, double>> expected{{1, 97}, {1, 189}, {1, 281}, {1, 281}, {2, 97}, {2, 281}};
    ASSERT_EQ(rules.size(), expected.size());
    for (size_t i = 0; i < rules.size(); ++i) {
        EXPECT_EQ(rules[i].first, expected[i].first);
        EXPECT_NEAR(rules[i].second, expected[i].second, 1e-6);
    }
    ASSERT_TRUE(f.text(QStringLiteral("- 2 -")));
    EXPECT_EQ(f.text(QStringLiteral("- 2 -"))->page, 2);
    EXPECT_TRUE(f.text(QStringLiteral(" for Patent Web")));
    const auto* counter = f.text(QStringLiteral(" 4 / 4 "));
    ASSERT_TRUE(counter) << "record counter";
    EXPECT_EQ(counter->page, 2);

    // The marked record prints its number, never the mark.
    const auto* marked = f.text(QStringLiteral("US5123452 B1"));
    ASSERT_TRUE(marked);
    EXPECT_TRUE(marked->font.bold);
    EXPECT_EQ(marked->font.name, QStringLiteral("ＭＳ 明朝"));
    EXPECT_FALSE(f.text(QStringLiteral("不要")));

    // The memo follows the translated text, in ＭＳ 明朝 10.
    const auto* translated = f.text(QStringLiteral("二層のシート。"));
    const auto* memo = f.text(QStringLiteral("【メモ】 要確認"));
    ASSERT_TRUE(translated && memo);
    // This compares pointers into the same op list, so the memo op must have been printed after
    // the translated text.
    EXPECT_GT(memo, translated);
    // The memo is exactly one line of 4.1 units below the translated text.
    EXPECT_NEAR(memo->y - translated->y, f.ts.printer.pageHeight() / 286.77 * 4.1, 1e-6);
    EXPECT_EQ(memo->font.name, QStringLiteral("ＭＳ 明朝"));
    EXPECT_DOUBLE_EQ(memo->font.size, 10);

    // The first record's drawing, centred in its box.
    const auto pictures = f.ops(PrintOp::Kind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    // The picture's horizontal centre is the centre of a box that starts at x 128 and is 75 wide.
    EXPECT_NEAR(pictures[0]->x + pictures[0]->x2 / 2, 128 + 37.5, 1e-6);
}

TEST(PatWeb3K, OnlyYStartsTheRun)
{
    // Lower case, "T", "N" and an empty answer all end the job with no printer op at all.
    for (const char* answer : {"N", "y", "T", "t", ""}) {
        SCOPED_TRACE(answer);
        PatWeb3KFixture f(QStringLiteral("14"));
        f.file(test::NumberedProcessedRecords(2));
        f.ts.dialogs.queue(QStringLiteral("text:") + QString::fromUtf8(answer));
        f.run();
        EXPECT_EQ(f.ts.dialogs.messages(), QStringList{kPatWeb3KEnd});
        EXPECT_TRUE(f.ts.printer.ops().empty());
        const QStringList lines = f.surface;
        EXPECT_TRUE(
            lines.contains(QStringLiteral("■Patent Web「Tovrin」加工済みデータの処理・・・ ３件／頁プリント■")));
        // The window still shows the heading and the record count, even though nothing ran.
        EXPECT_TRUE(lines.contains(QStringLiteral("対 象 件 数 ＝ 2 ")));
    }
}

TEST(PatWeb3K, FileWithoutRecordsPrintsNoPage)
{
    PatWeb3KFixture f(QStringLiteral("14"));
    f.file({});
    f.ts.dialogs.queue(QStringLiteral("text:Y"));
    f.run();
    EXPECT_TRUE(f.ts.printer.ops().empty());
    EXPECT_EQ(f.ts.dialogs.messages(), QStringList{kPatWeb3KEnd});
}

TEST(PatWeb3K, SplitIntoIndividualFiles)
{
    // Mode "8" splits the file instead of printing.
    PatWeb3KFixture f(QStringLiteral("8"));
    auto records = test::NumberedProcessedRecords(5);
    // The unneeded record with a memo still gets its file. "../x" cannot be a file name, and an
    // empty number gives no name, so these two records get no file.
    records[1].unneeded = true;
    records[1].memo = QStringLiteral("要確認");
    records[2].number = QStringLiteral("../x");
    records[3].number.clear();
    f.file(records);
    const QString folder = f.dir.file(QStringLiteral("src/result-KOB"));
    // A file already in the folder with a name no record uses must stay byte for byte as it was.
    f.dir.write(QStringLiteral("src/result-KOB/US9999999B1.htm"), QByteArray("other"));
    f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
    f.run();

    // The three dialogs are the run prompt, the folder prompt and the end message; "OK" accepts
    // the offered folder, which is the input file's stem plus "-KOB" beside it.
    ASSERT_EQ(f.ts.dialogs.transcript.size(), 3u);
    const auto& prompt = f.ts.dialogs.transcript[1];
    EXPECT_EQ(prompt.title, QStringLiteral("切離した個別ファイルを入れるフォルダの指定"));
    EXPECT_EQ(prompt.answer, folder);
    EXPECT_EQ(f.ts.dialogs.lastInputPosition, QPoint(2200, 4500));
    // The end says that two records got no file.
    EXPECT_EQ(f.ts.dialogs.messages(),
              QStringList{SplitEndMessage(
                  2, 5, true, f.dir.file(QStringLiteral("src/result-KOB_個別ファイルにならなかった記録.txt")))});
    EXPECT_TRUE(f.ts.dialogs.messages().value(0).startsWith(
        kPatWeb3KEnd + QStringLiteral("\n\n個別ファイルにならなかった記録：2件（5件中）")));

    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("US5123451B1.htm"), QStringLiteral("US5123452B1.htm"),
                                  QStringLiteral("US5123455B1.htm"), QStringLiteral("US9999999B1.htm")}));
    // No file lands outside the folder by way of the "../" number.
    EXPECT_FALSE(QFile::exists(f.dir.file(QStringLiteral("src/x.htm"))));
    // Only the three files the job wrote are checked; the fourth is the file that was already
    // there.
    for (const QString& name : names.mid(0, 3)) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = test::readAll(folder + QLatin1Char('/') + name);
        const QString doc = platform::cp932::decode(bytes);
        EXPECT_TRUE(
            bytes.startsWith(platform::cp932::encode(QStringLiteral("<HTML><!個別ファイル，Tovrin，Patent Web>\r\n"))));
        EXPECT_EQ(doc.count(QStringLiteral("<!■メモ>")), 1);
        // The file name without ".htm" is the record number without its blank, and the clip link
        // must use that same form.
        const QString number = name.chopped(4);
        EXPECT_TRUE(doc.contains(QStringLiteral("getclip?ticket=&patent=") + number + QLatin1Char('"')));
        EXPECT_FALSE(doc.contains(QStringLiteral("End of data")));
    }
    EXPECT_TRUE(platform::cp932::decode(test::readAll(folder + QStringLiteral("/US5123452B1.htm")))
                    .contains(QStringLiteral("【メモ】 要確認")));
    EXPECT_EQ(test::readAll(folder + QStringLiteral("/US9999999B1.htm")), QByteArray("other"));

    // The records without a usable number are named on the window; the split went on.
    const QString lines = f.surface.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("3件目：番号「../x」はファイル名にできないので個別ファイルを作りませんでした。")));
    EXPECT_TRUE(lines.contains(QStringLiteral("4件目：番号がないので個別ファイルを作りませんでした。")));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("■Patent Web「Tovrin」加工済みデータの処理・・・データファイルの切離し■")));
}

// Files that cannot be written (their names taken, as on a full disk): the end names how many
// records got no file and the list beside the folder that keeps the reason of every one; the
// window keeps the lines it has room for.
TEST(PatWeb3K, SplitNamesEveryRecordThatGotNoFile)
{
    // Each of the 42 records maps to a path, and 40 of those paths are made into folders so that
    // writing the file fails.
    PatWeb3KFixture f(QStringLiteral("8"));
    const auto records = test::NumberedProcessedRecords(42);
    f.file(records);
    QStringList blocked;
    for (int i = 0; i < 42; ++i) {
        if (i == 0 || i == 20) continue; // two records get their files
        // The file takes the number without its blank ("US5123451 B1" → US5123451B1.htm).
        const QString path = f.dir.file(QStringLiteral("src/result-KOB/") +
                                        QString(records[i].number).remove(QLatin1Char(' ')) + QStringLiteral(".htm"));
        // Creating a directory at the file's own path makes the file's write fail.
        QDir().mkpath(path);
        blocked << QString::number(i + 1) + QStringLiteral("件目：") + kNotWritten + path;
    }
    f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
    f.run();
    const QString list = f.dir.file(QStringLiteral("src/result-KOB_個別ファイルにならなかった記録.txt"));
    // The list's path is the folder path, with its trailing slash, plus a fixed suffix, so the
    // list sits beside the folder.
    EXPECT_EQ(UnwrittenListPath(f.dir.file(QStringLiteral("src/result-KOB/"))), list);
    ASSERT_EQ(f.ts.dialogs.messages().size(), 1);
    EXPECT_EQ(f.ts.dialogs.messages()[0], SplitEndMessage(40, 42, true, list));
    EXPECT_TRUE(f.ts.dialogs.messages()[0].contains(
        QStringLiteral("個別ファイルにならなかった記録：40件（42件中）。全件の理由は次のファイルにあります：\n") +
        list))
        << f.ts.dialogs.messages()[0].toStdString();
    // All 40, in record order, in the system code page.
    const QStringList written = test::readLines(list);
    EXPECT_TRUE(written == blocked) << written.size() << " lines: " << written.join(QLatin1Char('\n')).toStdString();
    // The list is encoded in CP932, and each line ends in CRLF.
    EXPECT_TRUE(test::readAll(list).contains(platform::cp932::encode(blocked.first() + QStringLiteral("\r\n"))));
    EXPECT_EQ(f.surface.filter(kNotWritten).size(), 40);
    // The folder of individual files holds the pages only: the page browser pages through it.
    EXPECT_EQ(QDir(f.dir.file(QStringLiteral("src/result-KOB"))).entryList(QDir::Files).size(), 2);
}

// Without a list the reasons stay on the window's lines only, and the end message says so.
TEST(PatWeb3K, SplitEndMessageWithoutAList)
{
    // With zero failures the message is the plain end message, even when a list path is given.
    EXPECT_EQ(SplitEndMessage(0, 5, true, QStringLiteral("/x")), kPatWeb3KEnd);
    // If no list path is given, the message sends the reader to the window's lines.
    EXPECT_EQ(SplitEndMessage(2, 5, true),
              kPatWeb3KEnd +
                  QStringLiteral("\n\n個別ファイルにならなかった記録：2件（5件中）。理由はウィンドウの行にあります。"));
}

TEST(PatWeb3K, FolderThatCannotBeMadeAndCancel)
{
    {
        PatWeb3KFixture f(QStringLiteral("8"));
        f.file(test::NumberedProcessedRecords(2));
        // A plain file in the path means the folder below it cannot be created.
        const QString blocker = f.dir.write(QStringLiteral("src/plain"), QByteArray("x"));
        f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("text:") + blocker + QStringLiteral("/KOB")});
        f.run();
        // The failure message names the path, and the job still ends with the normal end message.
        EXPECT_EQ(f.ts.dialogs.messages(),
                  (QStringList{kKobFolderFailed + blocker + QStringLiteral("/KOB"), kPatWeb3KEnd}));
    }
    {
        PatWeb3KFixture f(QStringLiteral("8"));
        f.file(test::NumberedProcessedRecords(2));
        // Cancel at the folder prompt ends the job with no message and no folder made.
        f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("Cancel")});
        f.run();
        EXPECT_TRUE(f.ts.dialogs.messages().isEmpty());
        EXPECT_FALSE(QDir(f.dir.file(QStringLiteral("src/result-KOB"))).exists());
    }
}

TEST(PatWeb3K, AbortYesEndsAtOnceAndDropsThePrint)
{
    PatWeb3KFixture f(QStringLiteral("14"));
    f.file(test::NumberedProcessedRecords(4));
    f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("Yes")});
    bool clicked = false;
    // Clicks Command1 once, at the first pump where the current item index is at least 1. The
    // queued "Yes" then answers the abort question.
    f.ts.events.onPump = [&] {
        auto* w = f.ts.windows.form(kPatWeb3K);
        if (clicked || !w || f.ts.state().CurItemIndex < 1) return;
        clicked = true;
        w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    };
    f.ts.windows.show(kPatWeb3K);
    EXPECT_TRUE(f.ts.programEnd.ended());
    EXPECT_TRUE(clicked);
    EXPECT_EQ(f.ts.dialogs.transcript.back().text, QStringLiteral("中止しますか？"));
    EXPECT_TRUE(f.ts.dialogs.messages().filter(kPatWeb3KEnd).isEmpty());
    // The job stopped before the last record, and the print job ends with an Abort op instead of
    // an End op.
    EXPECT_LT(f.ts.state().CurItemIndex, 4);
    ASSERT_FALSE(f.ts.printer.ops().empty());
    EXPECT_EQ(f.ts.printer.ops().back().kind, PrintOp::Kind::Abort);
}
