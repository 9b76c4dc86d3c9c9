/*
 * Drives the viewer end to end through ScriptRunner scripts and checks what it leaves behind.
 * ViewerRun builds a temporary folder holding a batch of three fictional documents, plus a script
 * prefix that sets the program folder, data root, clock and the shared state that output code 41
 * needs. Each test appends its own steps (open, click, key, drag, answer, dump, grab, expect-end),
 * runs them, and reads back the JSON-lines log, the files left in the folder, and any PDFs through
 * the poppler command-line tools. In these scripts an "answer" step always comes before the step
 * whose dialog it answers. dumpOf finds the logged entry of one control among the many in a log.
 */
#include "ScriptRunner.h"
#include "support/Text.h"
#include "shared/SettingsFile.h"
#include "support/DocFolderBuilder.h"
#include "support/HostileFiles.h"
#include "support/TempDir.h"
#include "support/TrashHome.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

using tovrin::test::s;

using tovrin::test::logEntries;

// Returns the nth (zero-based) log entry whose "control" equals control, or an empty object when
// there are fewer matches. An empty object turns every later .value() into an empty string, so the
// test's check fails instead of crashing.
QJsonObject dumpOf(const QList<QJsonObject>& log, const QString& control, int nth = 0)
{
    // Because of the && short-circuit, nth is only decremented on matching entries. For example,
    // nth = 1 passes over the first match (1 is not 0; nth becomes 0) and returns the second.
    for (const auto& e : log)
        if (e.value(QStringLiteral("control")).toString() == control && nth-- == 0) return e;
    return {};
}

// A batch of three fictional documents and the state the options window leaves for code "41".
struct ViewerRun {
    // dir must stay declared before batch: members are built in declaration order, and batch's
    // initializer calls dir.file().
    test::TempDir dir;
    // The batch folder under the temporary folder; writeBatch fills it and the script's
    // SourceFolder points to it.
    QString batch = dir.file(QStringLiteral("data/batch20260703"));
    // One folder path per document, in the order of docs: PP02512345, PP02512346, PP02512347.
    // Tests index them 0 to 2 and also name them directly.
    std::vector<QString> folders;
    // The prefix each run sends before its own steps. Tests append state lines to it or replace
    // lines in it before calling run.
    QStringList script;

    ViewerRun()
    {
        std::vector<test::DocFolderBuilder> docs;
        // The documents differ only in folder name and patent number. The numbers are written in
        // full-width digits, which the viewer shows as half-width ("特許2512345").
        const char16_t* numbers[] = {u"２５１２３４５", u"２５１２３４６", u"２５１２３４７"};
        for (int i = 0; i < 3; ++i) {
            docs.push_back(test::DocFolderBuilder(QStringLiteral("PP0%1").arg(2512345 + i))
                               .tag(s(u"特許番号"), s(u"特許第") + s(numbers[i]) + s(u"号"))
                               .tag(s(u"発行日"), s(u"平成８年７月３日（１９９６．７．３）"))
                               .tag(s(u"出願番号"), s(u"特願平１－２３４５６７"))
                               .tag(s(u"出願日"), s(u"平成元年９月８日（１９８９．９．８）"))
                               .tag(s(u"請求項の数"), s(u"３"))
                               .tag(s(u"全頁数"), s(u"５"))
                               .applicant(s(u"架空電機株式会社"), s(u"特許権者"))
                               .inventor(s(u"架空 花子"))
                               .title(s(u"架空の巻取り装置"))
                               .claims({s(u"【請求項１】"), s(u"架空の巻取り装置。")}));
        }
        // writeBatch returns the created folder paths, which the ItemFolders lines below hand to
        // the viewer.
        folders = test::writeBatch(batch, docs);
        // Output mode 41 with order, sort and claim scope all 1, and one folder of three items.
        // This is what the viewer needs to start without the options window.
        script = QStringList{
            QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
            QStringLiteral("data-root ") + dir.file(QStringLiteral("root")),
            QStringLiteral("today 2026-07-03 10:11:12"),
            QStringLiteral("state ProductTitle TovrinEx"),
            QStringLiteral("state VersionText V8.342"),
            QStringLiteral("state BulletGlyph ●"),
            QStringLiteral("state InputKind 1"),
            QStringLiteral("state OutputModeCode 41"),
            QStringLiteral("state OutputOrder 1"),
            QStringLiteral("state SortMode 1"),
            QStringLiteral("state ClaimScope 1"),
            s(u"state OutputOrderText 番号順"),
            QStringLiteral("state SourceFolder ") + batch,
            QStringLiteral("state FolderTotal 1"),
            QStringLiteral("state ItemCount 3"),
        };
        // ItemFolders is indexed (folder set, item), both counted from 1, so the items are (1,1)
        // to (1,3).
        for (int i = 0; i < 3; ++i)
            script << QStringLiteral("state ItemFolders(1,%1) %2").arg(i + 1).arg(folders[size_t(i)]);
    }

    // Shows document 1, answers the print question, then ends ("終了", Yes) answering the
    // printed-number list question with `listAnswer`.
    QList<QJsonObject> printAndEnd(const QString& printAnswer, const QString& listAnswer, const QString& name,
                                   const QString& pdf)
    {
        // Command1 shows the first document. The print range answer is queued before Command3
        // raises its input box. "Yes" and listAnswer answer the two questions that follow.
        // Command4 then ends, and expect-end requires the program to finish.
        return run({QStringLiteral("open QZAB2"), QStringLiteral("click QZAB24.Command1"),
                    QStringLiteral("answer text:") + printAnswer, QStringLiteral("click QZAB24.Command3"),
                    QStringLiteral("answer Yes"), QStringLiteral("answer ") + listAnswer,
                    QStringLiteral("click QZAB24.Command4"), QStringLiteral("expect-end")},
                   name, pdf);
    }

    // Each run logs to its own name.jsonl in dir, so several runs in one test don't overwrite each
    // other's logs. An empty pdf leaves the PDF path unset.
    QList<QJsonObject> run(const QStringList& steps, const QString& name, const QString& pdf = {})
    {
        drive::ScriptRunner::Options options;
        options.logPath = dir.file(name + QStringLiteral(".jsonl"));
        options.pdfPath = pdf;
        drive::ScriptRunner runner(options);
        const bool ok = runner.run(script + steps, name);
        // EXPECT rather than ASSERT: gtest's ASSERT cannot return from a function that returns a
        // value. The log is still returned so the caller's checks can show what happened.
        EXPECT_TRUE(ok) << runner.error().toStdString();
        return logEntries(options.logPath);
    }
};

} // namespace

// A document file linked to /dev/zero and a mark file that is a named pipe: the viewer pages
// through every document, names both files once when their document is shown, and ends.
TEST(ViewerDrive, FilesThatAreNotFilesArePassedOverAndNamed)
{
    ViewerRun v;
    // CLJ is the document's claims file. Pointing it at /dev/zero makes it a file that never ends
    // when read.
    ASSERT_TRUE(test::linkToDevZero(v.folders[1] + QStringLiteral("/CLJ")));
    ASSERT_TRUE(test::makePipe(v.folders[1] + QStringLiteral("/check.txt")));
    // The timer bounds the whole run.
    QElapsedTimer clock;
    clock.start();
    // The first Command1 shows document 1. The queued OK answers the warning raised when the
    // second Command1 shows document 2. The third Command1 and then Command2 move forward and back
    // to document 2, to prove the warning is not repeated. Command4 ends after the queued Yes.
    const auto log =
        v.run({QStringLiteral("open QZAB2"), QStringLiteral("click QZAB24.Command1"), QStringLiteral("answer OK"),
               QStringLiteral("click QZAB24.Command1"), QStringLiteral("dump QZAB24.Text1"),
               QStringLiteral("click QZAB24.Command1"), QStringLiteral("click QZAB24.Command2"),
               QStringLiteral("answer Yes"), QStringLiteral("click QZAB24.Command4"), QStringLiteral("expect-end")},
              QStringLiteral("hostile"));
    // 300000 ms is five minutes.
    EXPECT_LT(clock.elapsed(), 300000); // a fail-safe against a run that never ends
    QStringList prompts;
    for (const auto& e : log)
        if (e.contains(QStringLiteral("dialog"))) prompts << e.value(QStringLiteral("text")).toString();
    // At least the warning about document 2's files and the end question.
    ASSERT_GE(prompts.size(), 2);
    // Counts the prompts that mention CLJ: document 2 was shown twice but must be named once.
    EXPECT_EQ(prompts.filter(QStringLiteral("CLJ")).size(), 1); // named once, though shown twice
    // The first dialog is the warning. It gives each full path followed by the note that it is not
    // an ordinary file.
    EXPECT_TRUE(prompts[0].contains(v.folders[1] + QStringLiteral("/CLJ（通常のファイルではありません）")))
        << prompts[0].toStdString();
    EXPECT_TRUE(prompts[0].contains(v.folders[1] + QStringLiteral("/check.txt（通常のファイルではありません）")));
    // The document shows as one without claims: its heading is there.
    EXPECT_TRUE(dumpOf(log, QStringLiteral("QZAB24.Text1"))
                    .value(QStringLiteral("text"))
                    .toString()
                    .contains(s(u"架空の巻取り装置")));
}

// The job runner sorts and hands over to the viewer; the user pages, marks two documents,
// bookmarks one, jumps to it and deletes the marked documents, which go to the desktop trash.
TEST(ViewerDrive, PagesMarksAndDeletes)
{
    ViewerRun r;
    // The desktop trash is redirected into the temporary folder, so the deleted folders can be
    // found in its files and info subfolders.
    const test::TrashHome trash(r.dir.file(QStringLiteral("home")));
    // A file in a subfolder of the third document, to check that the whole folder goes to the
    // trash with it.
    r.dir.write(QStringLiteral("data/batch20260703/PP02512347/Struct/keep.txt"), "keep"); // goes with its folder
    // The two Check1 clicks come before any document is shown and must write nothing. After that,
    // document 1 is marked 不要, document 2 is bookmarked with Check2, and document 3 is marked.
    // Command6 returns to the first document, and Command7 with the queued "J" jumps to the
    // bookmark. Command13 then deletes the marked documents, with both OKs queued for its two
    // dialogs.
    const auto log = r.run(
        {
            QStringLiteral("open QZAB2"),
            QStringLiteral("dump QZAB24.FormSurface"),
            QStringLiteral("click QZAB24.Check1"), // before the first document: nothing written
            QStringLiteral("click QZAB24.Check1"),
            QStringLiteral("click QZAB24.Command1"),
            QStringLiteral("dump QZAB24.Text1"),
            QStringLiteral("click QZAB24.Check1"),
            QStringLiteral("dump QZAB24.Check1"),
            QStringLiteral("click QZAB24.Command1"),
            QStringLiteral("click QZAB24.Check2"),
            QStringLiteral("click QZAB24.Command1"),
            QStringLiteral("click QZAB24.Check1"),
            QStringLiteral("click QZAB24.Command6"),
            QStringLiteral("answer text:J"),
            QStringLiteral("click QZAB24.Command7"),
            QStringLiteral("dump QZAB24.Text1"),
            QStringLiteral("dump QZAB24.Check2"),
            QStringLiteral("answer OK"),
            QStringLiteral("answer OK"),
            QStringLiteral("click QZAB24.Command13"),
            QStringLiteral("expect-end"),
        },
        QStringLiteral("marks"));

    // The start screen gives the total number of documents.
    EXPECT_TRUE(dumpOf(log, QStringLiteral("QZAB24.FormSurface"))
                    .value(QStringLiteral("text"))
                    .toString()
                    .contains(s(u"全 件 数  ＝ 3 ")));
    // The header line of document 1. The dates become half-width and era-based, "株式会社" is dropped
    // from the applicant, and the inventor's space is removed.
    EXPECT_TRUE(
        dumpOf(log, QStringLiteral("QZAB24.Text1"))
            .value(QStringLiteral("text"))
            .toString()
            .startsWith(s(
                u" 1／3 特許2512345 発行平成8年7月3日 特願平1-234567 平成元年(1989)9月8日 3項(5頁)\n架空電機　　　発明者　架空花子\n")));
    // A marked document shows the caption " 不 要" on a red (#ff1111) background.
    const auto check1 = dumpOf(log, QStringLiteral("QZAB24.Check1"));
    EXPECT_EQ(check1.value(QStringLiteral("caption")).toString(), s(u" 不 要"));
    EXPECT_EQ(check1.value(QStringLiteral("background")).toString(), QStringLiteral("#ff1111"));
    // The second Text1 dump, after the jump, shows document 2, so "J" led to the bookmark.
    EXPECT_TRUE(dumpOf(log, QStringLiteral("QZAB24.Text1"), 1)
                    .value(QStringLiteral("text"))
                    .toString()
                    .startsWith(s(u" 2／3 特許2512346 ")));
    // Check2 is checked because the document shown is the bookmarked one.
    EXPECT_TRUE(dumpOf(log, QStringLiteral("QZAB24.Check2")).value(QStringLiteral("checked")).toBool());

    QStringList prompts;
    for (const auto& e : log)
        if (e.contains(QStringLiteral("dialog"))) prompts << e.value(QStringLiteral("text")).toString();
    // Exactly three dialogs: the jump question, the deletion confirmation and the report.
    ASSERT_EQ(prompts.size(), 3);
    // section(..., 2, 2) takes the third line of the jump question.
    EXPECT_EQ(prompts[0].section(QLatin1Char('\n'), 2, 2), s(u"何番目の特許を表示しますか？"));
    EXPECT_TRUE(prompts[1].startsWith(
        s(u"「不要」と宣言されているデータ 2件を削除します。\n\n削除データは、ごみ箱から回復できます。\n")));
    EXPECT_EQ(prompts[2], s(u"「不要」データのフォルダ2件をごみ箱へ移しました。"));

    // Documents 1 and 3 (indexes 0 and 2) were marked. Each folder is gone from the batch and sits
    // in the trash's files folder with its bij file. Its .trashinfo record holds a Path= line, as
    // the freedesktop trash layout requires.
    for (const int i : {0, 2}) {
        const QString name = QFileInfo(r.folders[size_t(i)]).fileName();
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(QFileInfo::exists(r.folders[size_t(i)]));
        EXPECT_TRUE(QFileInfo::exists(trash.files() + QLatin1Char('/') + name + QStringLiteral("/bij")));
        EXPECT_TRUE(
            test::readAll(trash.info() + QLatin1Char('/') + name + QStringLiteral(".trashinfo")).contains("Path="));
    }
    // The Struct subfolder travelled with its document folder.
    EXPECT_TRUE(QFileInfo::exists(trash.files() + QStringLiteral("/PP02512347/Struct/keep.txt")));
    // Document 2 stays: its bookmark file siori.txt is kept, it has no mark file check.txt, and
    // its bij is untouched.
    EXPECT_TRUE(QFileInfo::exists(r.folders[1] + QStringLiteral("/siori.txt")));
    EXPECT_FALSE(QFileInfo::exists(r.folders[1] + QStringLiteral("/check.txt")));
    EXPECT_TRUE(QFileInfo::exists(r.folders[1] + QStringLiteral("/bij")));
    // The deletion ends the program at once: the sort file stays.
    EXPECT_TRUE(QFileInfo::exists(r.dir.file(QStringLiteral("prog/sortdt.txt"))));
}

// Enter with the keyboard: on a focused button it presses that button; elsewhere (the mark box,
// the text pane, the start) it is 次件.
TEST(ViewerDrive, EnterPressesTheFocusedButtonElse次件)
{
    // Each Return is sent with the focus on a different control. The print question's Cancel is
    // queued before the final Return on Command3.
    ViewerRun r;
    const auto log = r.run(
        {
            QStringLiteral("open QZAB2"),
            QStringLiteral("key QZAB24 Return"), // the focus starts on 次件
            QStringLiteral("dump QZAB24.Text1"),
            QStringLiteral("key QZAB24.Text1 Return"),
            QStringLiteral("dump QZAB24.Text1"),
            QStringLiteral("key QZAB24.Command6 Return"), // 《先頭
            QStringLiteral("dump QZAB24.Text1"),
            QStringLiteral("key QZAB24.Check1 Return"),
            QStringLiteral("dump QZAB24.Text1"),
            QStringLiteral("dump QZAB24.Check1"),
            QStringLiteral("answer Cancel"),
            QStringLiteral("key QZAB24.Command3 Return"), // ﾌﾟﾘﾝﾄ asks which to print
            QStringLiteral("dump QZAB24.Text1"),
        },
        QStringLiteral("enter"));
    // The documents expected on the five Text1 dumps in turn: 次件 from the start, 次件 from the text
    // pane, 先頭, 次件 from the mark box, and no move after the cancelled print.
    const char16_t* shown[] = {u" 1／3 ", u" 2／3 ", u" 1／3 ", u" 2／3 ", u" 2／3 "};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(dumpOf(log, QStringLiteral("QZAB24.Text1"), i)
                        .value(QStringLiteral("text"))
                        .toString()
                        .startsWith(s(shown[i])));
    }
    // Enter on the mark box left the mark as it was.
    EXPECT_FALSE(dumpOf(log, QStringLiteral("QZAB24.Check1")).value(QStringLiteral("checked")).toBool());
    QStringList prompts;
    for (const auto& e : log)
        if (e.contains(QStringLiteral("dialog"))) prompts << e.value(QStringLiteral("text")).toString();
    // The only dialog is the print question, so no Return step raised any other.
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_TRUE(prompts[0].contains(s(u"何件目をプリントしますか？"))) << prompts[0].toStdString();
}

// 次件 to the last document, then the end question; Yes cleans up and ends.
TEST(ViewerDrive, EndQuestionCleansUp)
{
    ViewerRun r;
    // Stale work files in the program folder. The accepted end question must remove them together
    // with sortdt.txt.
    r.dir.write(QStringLiteral("prog/tokkyo.bmp"), "bmp");
    r.dir.write(QStringLiteral("prog/tokkyo.tif"), "tif");
    // Command5 goes to document 3. 次件 at the last document asks the end question, and the queued
    // No keeps the viewer open. The jump with "0" shows document 1. The jump with "9" is out of
    // range and asks the end question again, which the queued Yes accepts.
    const auto log = r.run(
        {
            QStringLiteral("open QZAB2"),
            QStringLiteral("key QZAB24 Return"),
            QStringLiteral("click QZAB24.Command5"),
            QStringLiteral("dump QZAB24.Text1"),
            QStringLiteral("answer No"),
            QStringLiteral("click QZAB24.Command1"),
            QStringLiteral("answer text:0"),
            QStringLiteral("click QZAB24.Command7"),
            QStringLiteral("dump QZAB24.Text1"),
            QStringLiteral("answer text:9"),
            QStringLiteral("answer Yes"),
            QStringLiteral("click QZAB24.Command7"),
            QStringLiteral("expect-end"),
        },
        QStringLiteral("end"));
    EXPECT_TRUE(
        dumpOf(log, QStringLiteral("QZAB24.Text1")).value(QStringLiteral("text")).toString().startsWith(s(u" 3／3 ")));
    EXPECT_TRUE(dumpOf(log, QStringLiteral("QZAB24.Text1"), 1)
                    .value(QStringLiteral("text"))
                    .toString()
                    .startsWith(s(u" 1／3 ")));
    QStringList prompts;
    for (const auto& e : log)
        if (e.contains(QStringLiteral("dialog"))) prompts << e.value(QStringLiteral("text")).toString();
    // The end question was asked twice: declined once, then accepted.
    EXPECT_EQ(prompts.count(s(u"終わっていいですか？")), 2);
    for (const char* f : {"prog/sortdt.txt", "prog/tokkyo.bmp", "prog/tokkyo.tif"})
        EXPECT_FALSE(QFileInfo::exists(r.dir.file(QString::fromLatin1(f)))) << f;
    // The viewer's unload ended the program.
    QStringList ends;
    // Entries with an "end" key name the form whose unload ended the run. Only the viewer window
    // may appear there.
    for (const auto& e : log)
        if (e.contains(QStringLiteral("end"))) ends << e.value(QStringLiteral("end")).toString();
    EXPECT_EQ(ends, QStringList{QStringLiteral("QZAB24")});
}

// No documents: the error line, a beep, the end, and no sort file left.
TEST(ViewerDrive, NoDocumentsEndsAtOnce)
{
    // Appended after the prefix's "ItemCount 3", this later line gives the run no documents. The
    // queued OK answers the error line that appears when QZAB24 opens.
    ViewerRun r;
    r.dir.write(QStringLiteral("prog/sortdt.txt"), "old");
    r.script << QStringLiteral("state ItemCount 0");
    const auto log = r.run({QStringLiteral("answer OK"), QStringLiteral("open QZAB24"), QStringLiteral("expect-end")},
                           QStringLiteral("empty"));
    bool beeped = false;
    for (const auto& e : log) beeped = beeped || e.contains(QStringLiteral("beep"));
    EXPECT_TRUE(beeped);
    // The stale sort file written just above must be gone after the end.
    EXPECT_FALSE(QFileInfo::exists(r.dir.file(QStringLiteral("prog/sortdt.txt"))));
}

namespace {

using tovrin::test::pdfText;

} // namespace

// Documents 1 and 2 printed to PDF, one print job each, then the printed-number list at the end.
TEST(ViewerDrive, PrintsDocumentsAndTheNumberListToPdf)
{
    // The header text set here appears in parentheses at the head of the printed-number list.
    ViewerRun r;
    const QString pdf = r.dir.file(QStringLiteral("out.pdf"));
    r.script << s(u"state HeaderText 架空調査");
    // Range "1-2" prints documents 1 and 2. "Yes" to the list question also prints the number
    // list. Each print job writes its own PDF: out.pdf, then out-2.pdf, out-3.pdf.
    r.printAndEnd(QStringLiteral("1-2"), QStringLiteral("Yes"), QStringLiteral("print"), pdf);
    const QString first = pdfText(pdf);
    EXPECT_TRUE(first.contains(s(u"番号順    【1頁/件】"))) << first.toStdString();
    EXPECT_TRUE(first.contains(s(u"■登録公報■")));
    EXPECT_TRUE(first.contains(s(u"特許2512345")));
    EXPECT_TRUE(first.contains(s(u"【請求項１】架空の巻取り装置。")));
    // The date of the "today" line, in month-day-year form.
    EXPECT_TRUE(first.contains(QStringLiteral("07-03-2026")));
    // The first job holds document 1 alone; document 2 is in the second file.
    EXPECT_FALSE(first.contains(s(u"特許2512346")));
    const QString second = pdfText(r.dir.file(QStringLiteral("out-2.pdf")));
    EXPECT_TRUE(second.contains(s(u"特許2512346")));
    const QString list = pdfText(r.dir.file(QStringLiteral("out-3.pdf")));
    EXPECT_TRUE(list.contains(s(u"***** プリント番号リスト *****"))) << list.toStdString();
    EXPECT_TRUE(list.contains(s(u"(架空調査)")));
    EXPECT_TRUE(list.contains(QStringLiteral("PAGE= 1")));
    // A list line: the print number 2, the position 2／3, and the patent number.
    EXPECT_TRUE(list.contains(s(u"2 2／3 特許2512346")));
    // Renders the first page to a PNG under /tmp for viewing by eye; nothing checks the result.
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                       QStringLiteral("-singlefile"), pdf, QStringLiteral("/tmp/viewer-print")});
}

// All claims and drawings: the drawings of the structure file beside the text, to PDF.
TEST(ViewerDrive, AllClaimsPrintWithDrawingPagesToPdf)
{
    ViewerRun r;
    // A white picture with one vertical black line, saved as the three drawing files 000002 to
    // 000004 of document 1.
    QImage img(600, 700, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 100; y < 600; ++y) img.setPixel(300, y, qRgb(0, 0, 0));
    for (int i = 2; i <= 4; ++i) img.save(r.folders[0] + QStringLiteral("/00000%1").arg(i), "TIFF");
    // The structure file lists the three drawings under the DRJ subdocument.
    r.dir.writeLines(QStringLiteral("data/batch20260703/PP02512345/Struct"),
                     {QStringLiteral("subdocument DRJ"), QStringLiteral("fig 0002"), QStringLiteral("fig 0003"),
                      QStringLiteral("fig 0004"), QStringLiteral("subdocument ETC")});
    const QString pdf = r.dir.file(QStringLiteral("all.pdf"));
    // Code 42 prints all claims and drawings. UseStructFile, FigureLimit 99 and PageLimitMode 2
    // are appended to the prefix. The limit of 99 appears in the printed note.
    r.script.replaceInStrings(QStringLiteral("state OutputModeCode 41"), QStringLiteral("state OutputModeCode 42"));
    r.script << QStringLiteral("state UseStructFile 1") << QStringLiteral("state FigureLimit 99")
             << QStringLiteral("state PageLimitMode 2");
    // "/Z" after the document number asks for the drawings as well. "No" skips the number list.
    r.printAndEnd(QStringLiteral("1/Z"), QStringLiteral("No"), QStringLiteral("all"), pdf);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(s(u"【全ｸﾚｰﾑ】"))) << text.toStdString();
    EXPECT_TRUE(text.contains(s(u"注．図面数は 99まで。")));
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                       QStringLiteral("-singlefile"), pdf, QStringLiteral("/tmp/viewer-print42")});
}

// All claims and drawings from a batch without structure files: the numbered drawings, in order.
TEST(ViewerDrive, AllClaimsWithoutAStructureFilePrintsTheNumberedDrawings)
{
    ViewerRun r;
    for (int i = 2; i <= 4; ++i) {
        QImage img(600, 700, QImage::Format_RGB32);
        img.fill(Qt::white);
        // Each drawing has its line at a different x (200, 300, 400), so the three files are three
        // different pictures.
        for (int y = 100; y < 600; ++y) img.setPixel(100 * i, y, qRgb(0, 0, 0)); // a line further right each
        img.save(r.folders[0] + QStringLiteral("/00000%1").arg(i), "TIFF");
    }
    const QString pdf = r.dir.file(QStringLiteral("nostruct.pdf"));
    r.script.replaceInStrings(QStringLiteral("state OutputModeCode 41"), QStringLiteral("state OutputModeCode 42"));
    r.script << QStringLiteral("state UseStructFile 1") << QStringLiteral("state FigureLimit 99")
             << QStringLiteral("state PageLimitMode 2");
    r.printAndEnd(QStringLiteral("1/Z"), QStringLiteral("No"), QStringLiteral("nostruct"), pdf);
    EXPECT_TRUE(pdfText(pdf).contains(s(u"注．図面数は 99まで。")));
    QProcess list;
    // pdfimages -list prints two heading lines, then one line for each image placed in the PDF.
    list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_TRUE(list.waitForFinished(30000));
    // Two heading lines, then one line per image: the three drawings.
    const QStringList images =
        QString::fromLatin1(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The three numbered drawings, found without a structure file.
    EXPECT_EQ(images.size() - 2, 3) << images.join(QLatin1Char('\n')).toStdString();
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                       QStringLiteral("-singlefile"), pdf, QStringLiteral("/tmp/viewer-print42-nostruct")});
}

// All claims without "/Z", claims first: claims running onto a second page are followed by the
// field text.
TEST(ViewerDrive, AllClaimsWithoutZPrintsTheFieldAfterLongClaims)
{
    ViewerRun r;
    QStringList claims{s(u"【請求項１】")};
    // 250 claim lines, enough to run past the first page.
    for (int i = 0; i < 250; ++i) claims << s(u"架空の部品%1を備えた装置であって，").arg(i);
    r.dir.writeLines(QStringLiteral("data/batch20260703/PP02512345/CLJ"), claims);
    r.dir.writeLines(QStringLiteral("data/batch20260703/PP02512345/field"),
                     {s(u"【産業上の利用分野】"), s(u"架空の分野の説明文。")});
    const QString pdf = r.dir.file(QStringLiteral("field.pdf"));
    r.script.replaceInStrings(QStringLiteral("state OutputModeCode 41"), QStringLiteral("state OutputModeCode 42"));
    // InitialViewClaims 2 puts the claims first. PageLimitMode 1 is the page limit mode under
    // which the field text should follow long claims.
    r.script << QStringLiteral("state InitialViewClaims 2") << QStringLiteral("state PageLimitMode 1");
    r.printAndEnd(QStringLiteral("1"), QStringLiteral("No"), QStringLiteral("field"), pdf);
    // The claims fill the first page; the field text follows them on the second.
    const QString text = pdfText(pdf);
    // pdftotext separates pages with a form feed. Its first position marks the end of page one.
    const qsizetype pageBreak = text.indexOf(QLatin1Char('\f'));
    ASSERT_GT(pageBreak, 0) << text.toStdString();
    // The field text must lie after the first page break, on the second page.
    EXPECT_GT(text.indexOf(s(u"架空の分野の説明文。")), pageBreak) << text.toStdString();
}

// After printing another document the window still shows the document it showed: its next
// drawing, and the next print proposes its number.
TEST(ViewerDrive, PrintRunLeavesTheDocumentOnScreen)
{
    ViewerRun r;
    // Document 1 gets two drawings, so Command11 has a next drawing to show.
    for (const char* f : {"000002", "000003"})
        r.dir.write(QStringLiteral("data/batch20260703/PP02512345/") + QString::fromLatin1(f),
                    test::DocFolderBuilder::smallTiff());
    // Document 1 is shown, and document 3 is printed through the queued "3". The Text1 dumps
    // before and after Command11 must both still show document 1. The second print question is
    // cancelled.
    const auto log = r.run(
        {
            QStringLiteral("open QZAB2"),
            QStringLiteral("click QZAB24.Command1"),
            QStringLiteral("answer text:3"),
            QStringLiteral("click QZAB24.Command3"),
            QStringLiteral("dump QZAB24.Text1"),
            QStringLiteral("click QZAB24.Command11"),
            QStringLiteral("dump QZAB24.Text1"),
            QStringLiteral("dump QZAB24.Text2"),
            QStringLiteral("answer Cancel"),
            QStringLiteral("click QZAB24.Command3"),
        },
        QStringLiteral("stay"), r.dir.file(QStringLiteral("stay.pdf")));
    for (int nth : {0, 1})
        EXPECT_TRUE(dumpOf(log, QStringLiteral("QZAB24.Text1"), nth)
                        .value(QStringLiteral("text"))
                        .toString()
                        .startsWith(s(u" 1／3 特許2512345")));
    // The counter reads 図2/2: the second of document 1's two drawings.
    EXPECT_EQ(dumpOf(log, QStringLiteral("QZAB24.Text2")).value(QStringLiteral("caption")).toString(), s(u"図2/2"));
    QStringList defaults;
    for (const auto& e : log)
        if (e.value(QStringLiteral("dialog")).toString() == QLatin1String("input"))
            defaults << e.value(QStringLiteral("default")).toString();
    // Each print question proposes 1, the number of the document on screen, not the one just
    // printed.
    EXPECT_EQ(defaults, (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
}

// A zoom rectangle dragged from its lower right to its upper left zooms as one dragged the
// usual way.
TEST(ViewerDrive, ZoomRectangleFromEitherCorner)
{
    QImage img(600, 700, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 100; y < 600; ++y) img.setPixel(300, y, qRgb(0, 0, 0));
    // One window grab per pass: no drag, a drag from the upper left, and a drag from the lower
    // right. The bytes are compared afterwards.
    QList<QByteArray> grabs;
    for (const QString& drag : {QString(), QStringLiteral("drag QZAB24.Image1 10 10 30 40"),
                                QStringLiteral("drag QZAB24.Image1 30 40 10 10")}) {
        SCOPED_TRACE(drag.toStdString());
        // A fresh run for each pass, since each needs the drawing saved into its own document
        // folder.
        ViewerRun r;
        img.save(r.folders[0] + QStringLiteral("/000002"), "TIFF");
        const QString png = r.dir.file(QStringLiteral("zoom.png"));
        QStringList steps{QStringLiteral("open QZAB2"), QStringLiteral("click QZAB24.Command1")};
        if (!drag.isEmpty()) steps << drag;
        steps << QStringLiteral("grab QZAB24 ") + png;
        r.run(steps, QStringLiteral("zoom"));
        grabs << test::readAll(png);
    }
    ASSERT_FALSE(grabs[0].isEmpty());
    // The first drag must change the picture; the reverse drag must give the same bytes.
    EXPECT_NE(grabs[1], grabs[0]); // the drag zoomed
    EXPECT_EQ(grabs[2], grabs[1]);
}

// The ordinary day on one program folder: "３件/頁" stores an empty drawings choice; the next run's
// "全ｸﾚｰﾑ･図" still prints every document's drawing pages, from its structure file or without one.
TEST(ViewerDrive, AllClaimsAfterThreeAPagePrintsTheDrawings)
{
    ViewerRun r;
    QImage img(600, 700, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 100; y < 600; ++y) img.setPixel(300, y, qRgb(0, 0, 0));
    // Newest first (the default order): documents 1 and 2 are the last two folders.
    for (const int doc : {1, 2})
        for (int i = 2; i <= 3; ++i) img.save(r.folders[size_t(doc)] + QStringLiteral("/00000%1").arg(i), "TIFF");
    r.dir.writeLines(QStringLiteral("data/batch20260703/PP02512347/Struct"),
                     {QStringLiteral("subdocument DRJ"), QStringLiteral("fig 0002"), QStringLiteral("fig 0003"),
                      QStringLiteral("subdocument ETC")});
    // A prefix without the print options: the options window (KEISIKI) chooses them in each run.
    QStringList start = {
        QStringLiteral("program-folder ") + r.dir.file(QStringLiteral("prog")),
        QStringLiteral("data-root ") + r.dir.file(QStringLiteral("root")),
        QStringLiteral("today 2026-07-03 10:11:12"),
        QStringLiteral("state ProductTitle TovrinEx"),
        QStringLiteral("state VersionText V8.342"),
        QStringLiteral("state InputFileName ") + r.batch + QLatin1Char('/'),
        QStringLiteral("state SourceFolder ") + r.batch,
        QStringLiteral("state FolderTotal 1"),
        QStringLiteral("state ItemCount 3"),
    };
    for (int i = 0; i < 3; ++i)
        start << QStringLiteral("state ItemFolders(1,%1) %2").arg(i + 1).arg(r.folders[size_t(i)]);
    // The settings file as the start window writes it on the first start.
    r.dir.writeLines(QStringLiteral("prog/QZsrk.INF"),
                     shared::settings::defaultLines(QString(), r.dir.file(QStringLiteral("data"))));

    {
        // "３件/頁" → "設定"; the runner's own job is not this test's: a bare window stands in.
        drive::ScriptRunner::Options options;
        options.logPath = r.dir.file(QStringLiteral("three.jsonl"));
        drive::ScriptRunner runner(options);
        // QZAB2 is replaced by a bare form, so pressing 設定 in KEISIKI opens a window that does
        // nothing.
        runner.runtime().registry.registerForm(
            QStringLiteral("QZAB2"), [](Session& s) { return new shared::ui::Form(s, QStringLiteral("QZAB2")); });
        ASSERT_TRUE(
            runner.run(start + QStringList{QStringLiteral("open KEISIKI"), QStringLiteral("click KEISIKI.Option1"),
                                           QStringLiteral("click KEISIKI.Command1")},
                       QStringLiteral("three")))
            << runner.error().toStdString();
        // After the 3-a-page choice, the drawings key is stored with an empty value.
        const QStringList settings = test::readLines(r.dir.file(QStringLiteral("prog/QZsrk.INF")));
        ASSERT_TRUE(settings.contains(s(u"複数図面="))) << settings.join(QLatin1Char('\n')).toStdString();
    }

    const QString pdf = r.dir.file(QStringLiteral("after-three.pdf"));
    drive::ScriptRunner::Options options;
    options.logPath = r.dir.file(QStringLiteral("all.jsonl"));
    options.pdfPath = pdf;
    options.statePath = r.dir.file(QStringLiteral("all-state.json"));
    drive::ScriptRunner runner(options);
    // Option4 is 全ｸﾚｰﾑ･図. The Option16 dump records the drawings choice it sets despite the stored
    // empty value. The run then prints documents 1 and 2 with their drawings and ends without the
    // number list.
    ASSERT_TRUE(runner.run(
        start + QStringList{QStringLiteral("open KEISIKI"), QStringLiteral("click KEISIKI.Option4"),
                            QStringLiteral("dump KEISIKI.Option16"), QStringLiteral("click KEISIKI.Command1"),
                            QStringLiteral("click QZAB24.Command1"), QStringLiteral("answer text:1-2/Z"),
                            QStringLiteral("click QZAB24.Command3"), QStringLiteral("answer Yes"),
                            QStringLiteral("answer No"), QStringLiteral("click QZAB24.Command4"),
                            QStringLiteral("expect-end")},
        QStringLiteral("all")))
        << runner.error().toStdString();
    const auto log = logEntries(options.logPath);
    // The drawings option is checked although the settings file held an empty choice.
    EXPECT_TRUE(dumpOf(log, QStringLiteral("KEISIKI.Option16")).value(QStringLiteral("checked")).toBool());
    // Each document is a print job of its own.
    const struct {
        // Newest first: the first job is 2512347 and the second, with the -2 suffix, is 2512346.
        QString pdf, number;
    } jobs[] = {{pdf, s(u"特許2512347")}, {r.dir.file(QStringLiteral("after-three-2.pdf")), s(u"特許2512346")}};
    for (const auto& job : jobs) {
        SCOPED_TRACE(job.number.toStdString());
        const QString text = pdfText(job.pdf);
        EXPECT_TRUE(text.contains(job.number)) << text.toStdString();
        EXPECT_TRUE(text.contains(s(u"注．図面数は 99まで。"))) << text.toStdString();
        QProcess list;
        list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), job.pdf});
        ASSERT_TRUE(list.waitForFinished(30000));
        // Two heading lines, then one line per image: the document's two drawings.
        const QStringList images =
            QString::fromLatin1(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Each job holds its own two drawings: from the structure file for 2512347, from the
        // numbered files for 2512346.
        EXPECT_EQ(images.size() - 2, 2) << images.join(QLatin1Char('\n')).toStdString();
    }
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                                                   jobs[1].pdf, QStringLiteral("/tmp/viewer-after-three")});
}

// The printed-number list under a header of 40 characters, to PDF: its head takes two lines and
// every word of the list, "PAGE= 1" with it, lies inside the printable area.
TEST(ViewerDrive, NumberListUnderALongHeaderStaysOnThePaper)
{
    // execute returns a negative value when pdftotext cannot be started, so the test is skipped
    // where it is missing.
    if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0) GTEST_SKIP() << "no pdftotext";
    ViewerRun r;
    const QString pdf = r.dir.file(QStringLiteral("out.pdf"));
    const QString header = s(u"知的財産部　特許調査グループ　第二課　２０２６年三月度定期監視（半導体・電池他）");
    // The header must be exactly 40 characters, the length that makes the list's head take two
    // lines.
    ASSERT_EQ(header.size(), 40);
    r.script << s(u"state HeaderText ") + header;
    r.printAndEnd(QStringLiteral("1-2"), QStringLiteral("Yes"), QStringLiteral("list"), pdf);
    const QString list = r.dir.file(QStringLiteral("out-3.pdf"));
    const auto words = test::pdfWords(list);
    ASSERT_GT(words.size(), 10);
    // Each word's box must lie within the left, right and bottom margins, allowing 0.2 mm for
    // rounding in the word boxes.
    constexpr double margin = 5; // the printable area lies 5 mm inside the paper's edges
    bool page = false;
    QString text;
    for (const auto& w : words) {
        SCOPED_TRACE(w.text.toStdString());
        EXPECT_GE(w.xMin, margin - 0.2);
        EXPECT_LE(w.xMax, w.paperWidth - margin + 0.2);
        EXPECT_LE(w.yMax, w.paperHeight - margin + 0.2);
        // "PAGE=" is checked as its own word, since pdftotext splits "PAGE= 1" at the space.
        page = page || w.text == QStringLiteral("PAGE=");
        text += w.text;
    }
    EXPECT_TRUE(page);
    // The words are joined without spaces, so the header's end is found with the closing
    // parenthesis that wraps it, even when it runs over two lines.
    EXPECT_TRUE(text.contains(s(u"定期監視（半導体・電池他）)"))) << text.toStdString();
    // Setting VIEWER_LIST_PDF keeps a copy of the list PDF for inspection.
    if (qEnvironmentVariableIsSet("VIEWER_LIST_PDF")) QFile::copy(list, qEnvironmentVariable("VIEWER_LIST_PDF"));
}
