#include "../BatchFixture.h"
#include "support/Text.h"

#include "ScriptRunner.h"
#include "support/HostileFiles.h"
#include "platform/Cp932.h"
#include "viewer/Marks.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

using tovrin::test::S;

using tovrin::test::logEntries;

using tovrin::test::pdfText;

// A drive session over four documents handed to the job runner with an output-mode code of a
// batch print window, printed to a PDF file.
struct BatchSession {
    test::TempDir dir;
    QStringList script;
    drive::ScriptRunner::Options options;
    QString error;

    explicit BatchSession(const char* code)
    {
        std::vector<test::DocFolderBuilder> docs;
        for (int i = 1; i <= 4; ++i)
            docs.push_back(test::plainDoc(S("AA9800000%1").arg(i), S("紙送り装置その%1").arg(i))
                               .abstract({S("【要約】"), S("【課題】紙を確実に送る。")})
                               .field({S("【技術分野】本発明は、画像処理装置に関する。")})
                               .drawing());
        const auto folders = test::writeBatch(dir.file(S("data/batch")), docs);
        script = QStringList{S("program-folder ") + dir.file(S("prog")), S("data-root ") + dir.file(S("home")),
                             S("today 2026-03-09"), S("state ProductTitle TovrinEx"), S("state VersionText V8.342"),
                             S("state BulletGlyph ●"), S("state InputKind 1"), S("state OutputModeCode ") + S(code),
                             // The options window gives the large-drawing codes with "大図面".
                             S("state FigureSize ") +
                                 (QStringList{S("12"), S("14"), S("16"), S("22")}.contains(S(code)) ? S("2") : S("1")),
                             S("state OutputOrder 1"), S("state OutputOrderText 番号順"), S("state SortMode 1"),
                             S("state PrintSelection 1"), S("state InputFileName ") + dir.file(S("data/batch")),
                             S("state ItemCount 4"), S("state FolderTotal 1"), S("state FolderCounts 4,")};
        for (int i = 0; i < 4; ++i) script << S("state ItemFolders(1,%1) %2").arg(i + 1).arg(folders[size_t(i)]);
        options.logPath = dir.file(S("log.jsonl"));
        options.pdfPath = dir.file(S("batch.pdf"));
        options.statePath = dir.file(S("state.json"));
    }
    bool run(const QStringList& tail)
    {
        drive::ScriptRunner runner(options);
        const bool ok = runner.run(script + tail, S("batch"));
        error = runner.error();
        return ok;
    }
    QStringList windowsOpened() const
    {
        QStringList windows;
        for (const auto& e : logEntries(options.logPath))
            if (e.value(S("event")).toString() == S("open")) windows << e.value(S("window")).toString();
        return windows;
    }
    QStringList prompts() const
    {
        QStringList prompts;
        for (const auto& e : logEntries(options.logPath))
            if (e.contains(S("dialog"))) prompts << e.value(S("text")).toString();
        return prompts;
    }
    QJsonObject state() const { return QJsonDocument::fromJson(test::readAll(options.statePath)).object(); }
    bool sortFileKept() const { return QFile::exists(dir.file(S("prog/sortdt.txt"))); }
};

} // namespace

// A document file linked to /dev/zero, a mark file and a drawing that are named pipes: the batch
// printer reads neither, prints every document and names each of them with its end.
TEST(BatchDrive, FilesThatAreNotFilesArePassedOverAndNamed)
{
    BatchSession b("12");
    const QString doc2 = b.dir.file(S("data/batch/AA98000002")), doc3 = b.dir.file(S("data/batch/AA98000003"));
    ASSERT_TRUE(test::linkToDevZero(doc2 + S("/abj")));
    ASSERT_TRUE(test::makePipe(doc2 + S("/check.txt")));
    ASSERT_TRUE(test::makePipe(doc3 + S("/000002")));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(b.run({S("answer text:Y"), S("answer OK"), S("open QZAB2"), S("expect-end")})) << b.error.toStdString();
    EXPECT_LT(clock.elapsed(), 300000); // a fail-safe against a run that never ends
    const QString end = b.prompts().value(1);
    EXPECT_TRUE(end.startsWith(S(" 終了 (QZAB21-1) "))) << end.toStdString();
    for (const QString& f : {doc2 + S("/abj"), doc2 + S("/check.txt"), doc3 + S("/000002")})
        EXPECT_TRUE(end.contains(f + S("（通常のファイルではありません）"))) << end.toStdString();
    const QString text = pdfText(b.options.pdfPath);
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(text.contains(S("紙送り装置その%1").arg(i))) << i;
}

// Batch data with an output-mode code of a batch print window goes from the job runner's sort
// pass to that window, which prints the whole job, shows its end message and ends the program;
// the runner shows no end code of its own.
TEST(BatchDrive, JobRunnerHandsTheSortedDocumentsToEachPrintWindow)
{
    struct Case {
        const char* code;
        const char* window;
        const char* end;
    } cases[] = {{"12", "QZAB21", " 終了 (QZAB21-1) "},
                 {"22", "QZAB22", "終了 (QZAB22)"},
                 {"212", "QZAB212", "終了 (QZAB212-1)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        BatchSession b(c.code);
        const bool ok = b.run({S("answer text:Y"), S("answer OK"), S("open QZAB2"), S("expect-end")});
        const QStringList windows = b.windowsOpened(), prompts = b.prompts();
        ASSERT_TRUE(ok) << b.error.toStdString() << "\n"
                        << windows.join(S(" ")).toStdString() << "\n"
                        << prompts.join(S(" | ")).toStdString();
        EXPECT_EQ(windows, (QStringList{S("QZAB2"), S(c.window)}));
        EXPECT_EQ(prompts.last(), S(c.end));
        for (const auto& p : prompts) EXPECT_FALSE(p.contains(S("G43"))) << p.toStdString();
        const QString text = pdfText(b.options.pdfPath);
        for (const char* want : {"紙送り装置その1", "紙送り装置その4", "TovrinEx V8.342 for Morvel", "特開2001-012345"})
            EXPECT_TRUE(text.contains(S(want))) << want << "\n" << text.toStdString();
        EXPECT_LT(text.indexOf(S("紙送り装置その1")), text.indexOf(S("紙送り装置その2")));
        EXPECT_TRUE(text.contains(QRegularExpression(S("-\\s*1\\s*-"))));
        EXPECT_FALSE(b.sortFileKept());
        const QByteArray keep = qgetenv("BATCH_PDF_DIR");
        if (!keep.isEmpty())
            QFile::copy(b.options.pdfPath, QString::fromLocal8Bit(keep) + S("/") + S(c.window) + S(".pdf"));
    }
}

// A header text that takes the page head onto two lines, printed to PDF by each window: the head's
// words stand above the first block's running number, which stands below the rule (six a page:
// the grid's top line), and every word is on the paper.
TEST(BatchDrive, LongHeadPrintsAboveTheFirstBlock)
{
    for (const char* code : {"12", "22", "212"}) {
        SCOPED_TRACE(code);
        BatchSession b(code);
        b.script << S(
            "state HeaderText 知的財産部　特許調査グループ　第二課　２０２６年３月度　定期監視（半導体・電池・光学フィルム）関係者限り");
        ASSERT_TRUE(b.run({S("answer text:Y"), S("answer OK"), S("open QZAB2"), S("expect-end")}))
            << b.error.toStdString();
        QProcess proc;
        proc.start(S("pdftotext"), {S("-bbox"), S("-f"), S("1"), S("-l"), S("1"), b.options.pdfPath, S("-")});
        ASSERT_TRUE(proc.waitForFinished(30000));
        const QString html = QString::fromUtf8(proc.readAllStandardOutput());
        const auto pm = QRegularExpression(S(R"re(<page width="([\d.]+)" height="([\d.]+)")re")).match(html);
        ASSERT_TRUE(pm.hasMatch());
        const double ptToMm = 25.4 / 72, margin = 5;
        const double paperW = pm.captured(1).toDouble() * ptToMm, paperH = pm.captured(2).toDouble() * ptToMm;
        const QRegularExpression word(
            S(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
        double headBottom = -1, running = -1;
        for (auto it = word.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            const double yMin = m.captured(2).toDouble() * ptToMm - margin,
                         yMax = m.captured(4).toDouble() * ptToMm - margin;
            SCOPED_TRACE(m.captured(5).toStdString());
            EXPECT_LE(m.captured(3).toDouble() * ptToMm, paperW - margin + 0.2);
            EXPECT_LE(yMax, paperH - 2 * margin + 0.2);
            if (m.captured(5).contains(S("関係者限り"))) headBottom = yMax;
            if (running < 0 && m.captured(5) == S("/")) running = yMin;
        }
        ASSERT_GT(headBottom, 3); // the head's second line
        ASSERT_GT(running, 0);
        EXPECT_LT(headBottom, running);
        const QByteArray keep = qgetenv("BATCH_PDF_DIR");
        if (!keep.isEmpty())
            QFile::copy(b.options.pdfPath, QString::fromLocal8Bit(keep) + S("/long-head-") + S(code) + S(".pdf"));
    }
}

// "中止" (or QZAB22's close box) pressed after the first block and answered Yes: the print job
// is dropped, so no PDF comes out, and the sort file stays for a later run.
TEST(BatchDrive, AbortAfterTheFirstBlockLeavesNoPdfAndKeepsTheSortFile)
{
    struct Case {
        const char* code;
        const char* watch; // the progress box once the first block is printed
        const char* text;
        const char* press;
    } cases[] = {
        {"12", "QZAB21.Picture3", "1/4", "click QZAB21.Command1"},
        {"22", "QZAB22.Picture3", "2 / 4", "click QZAB22.Command2"},
        {"22", "QZAB22.Picture3", "2 / 4", "close QZAB22"},
        {"212", "QZAB212.Picture3", "1 / 4", "click QZAB212.Command1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        BatchSession b(c.code);
        const bool ok =
            b.run({S("answer text:Y"), S("answer Yes"),
                   S("on-text %1 \"%2\" %3").arg(S(c.watch), S(c.text), S(c.press)), S("open QZAB2"), S("expect-end")});
        ASSERT_TRUE(ok) << b.error.toStdString() << "\n" << b.prompts().join(S(" | ")).toStdString();
        const QStringList prompts = b.prompts();
        EXPECT_EQ(prompts.last(), S("中止しますか？"));
        for (const auto& p : prompts) EXPECT_FALSE(p.contains(S("終了"))) << p.toStdString();
        EXPECT_FALSE(QFile::exists(b.options.pdfPath));
        EXPECT_TRUE(b.sortFileKept());
    }
}

// A PDF file that cannot be written: one message naming it, nothing printed, no end message.
TEST(BatchDrive, UnwritablePdfStopsWithOneMessage)
{
    for (const char* code : {"12", "22", "212"}) {
        SCOPED_TRACE(code);
        BatchSession b(code);
        b.options.pdfPath = b.dir.file(S("missing/folder/batch.pdf"));
        // The scripted run fails on the line that printed.
        EXPECT_FALSE(b.run({S("answer text:Y"), S("answer OK"), S("open QZAB2"), S("expect-end")}));
        EXPECT_TRUE(b.error.contains(S("open QZAB2: the printed output could not be written: プリンタを開けません")))
            << b.error.toStdString();
        const QStringList prompts = b.prompts();
        ASSERT_EQ(prompts.size(), 2) << prompts.join(S(" | ")).toStdString(); // the start prompt, the failure
        EXPECT_EQ(prompts[1], S("プリンタを開けません: ") + b.options.pdfPath);
        EXPECT_FALSE(QFile::exists(b.options.pdfPath));
    }
}

// The input list: its first entry names the job in the progress box and leaves the rest.
TEST(BatchDrive, InputListFirstEntry)
{
    BatchSession b("12");
    const bool ok = b.run({S("state FolderList \"A B \""), S("answer text:Y"), S("answer OK"),
                           S("on-text QZAB21.Picture3 1/4 dump QZAB21.Picture3"), S("open QZAB2"), S("expect-end")});
    ASSERT_TRUE(ok) << b.error.toStdString();
    QString progress;
    for (const auto& e : logEntries(b.options.logPath))
        if (e.value(S("control")).toString() == S("QZAB21.Picture3")) progress = e.value(S("caption")).toString();
    EXPECT_TRUE(progress.contains(S("A　　文字サイズ＝普通"))) << progress.toStdString();
    EXPECT_EQ(b.state().value(S("FolderList")).toString(), S("B "));
    EXPECT_EQ(b.state().value(S("InputFileName")).toString(), S("A"));
}

// A mark file spelt "CHECK.TXT" (as folders copied from elsewhere hold it), marked in the viewer:
// the mark goes into that file, and "不要除き" leaves the document out of a three-a-page print
// and of a list, as it does with "check.txt".
TEST(BatchDrive, MarkFileInCapitalsSetInTheViewerLeavesTheDocumentOut)
{
    for (const char* code : {"11", "7"}) {
        SCOPED_TRACE(code);
        BatchSession b(code);
        const QString folder = b.dir.file(S("data/batch/AA98000002"));
        ASSERT_TRUE(QFileInfo(folder).isDir());
        {
            QFile f(folder + S("/CHECK.TXT"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("0\r\n");
        }
        ASSERT_TRUE(viewer::writeNeedMark(folder, true));
        EXPECT_EQ(test::readAll(folder + S("/CHECK.TXT")), QByteArray("1\r\n"));
        EXPECT_FALSE(QFile::exists(folder + S("/check.txt")));

        const QString list = b.dir.file(S("data/L7.TXT"));
        const bool ok = b.run({S("state PrintSelection 2"), S("state OutputFileName L7.TXT"),
                               S("state DataFolder ") + b.dir.file(S("data")), S("answer text:Y"), S("answer OK"),
                               S("open QZAB2"), S("expect-end")});
        ASSERT_TRUE(ok) << b.error.toStdString() << "\n" << b.prompts().join(S(" | ")).toStdString();
        const QString text =
            code == std::string("7") ? platform::cp932::decode(test::readAll(list)) : pdfText(b.options.pdfPath);
        for (const char* kept : {"紙送り装置その1", "紙送り装置その3", "紙送り装置その4"})
            EXPECT_TRUE(text.contains(S(kept))) << kept << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(S("紙送り装置その2"))) << text.toStdString();
        EXPECT_TRUE(text.contains(S("(不要除き)"))) << text.toStdString();
    }
}

// A bibliographic file spelt "BIJ" or "Bij" is found as the viewer finds it: the list job lists
// those documents, in the order of their numbers, instead of stopping for a missing file.
TEST(BatchDrive, BibliographicFileInCapitalsIsListed)
{
    BatchSession b("7");
    for (const auto& [doc, name] : {std::pair{"AA98000002", "BIJ"}, std::pair{"AA98000003", "Bij"}}) {
        const QString folder = b.dir.file(S("data/batch/") + S(doc));
        ASSERT_TRUE(QFile::rename(folder + S("/bij"), folder + S("/") + S(name)));
    }
    const QString list = b.dir.file(S("data/L7.TXT"));
    const bool ok = b.run({S("state OutputFileName L7.TXT"), S("state DataFolder ") + b.dir.file(S("data")),
                           S("answer text:Y"), S("answer OK"), S("open QZAB2"), S("expect-end")});
    ASSERT_TRUE(ok) << b.error.toStdString() << "\n" << b.prompts().join(S(" | ")).toStdString();
    const QString text = platform::cp932::decode(test::readAll(list));
    qsizetype last = -1;
    for (int i = 1; i <= 4; ++i) {
        const qsizetype at = text.indexOf(S("紙送り装置その%1").arg(i));
        EXPECT_GT(at, last) << i << "\n" << text.toStdString();
        last = at;
    }
}

// What a batch window prints on itself (the summary, the drop clock's time) is read by `dump
// WINDOW.Surface`, as on the job runner.
TEST(BatchDrive, SurfaceDumpHoldsTheSummaryAndTheDropClock)
{
    const struct {
        const char* code;
        const char* window;
        const char* watch; // the progress box at the first document
        bool dropClock;
    } cases[] = {{"12", "QZAB21", "1/4", true}, {"22", "QZAB22", "2 / 4", false}, {"212", "QZAB212", "1 / 4", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        BatchSession b(c.code);
        const QString w = S(c.window);
        QStringList tail{S("state HeaderText 架空調査"), S("answer text:Y"), S("answer OK")};
        // Watchers of one text run in order: the drop, then the dump.
        if (c.dropClock) tail << S("on-text %1.Picture3 \"%2\" drop %1.Frame1 %3").arg(w, S(c.watch), b.dir.path());
        tail << S("on-text %1.Picture3 \"%2\" dump %1.Surface").arg(w, S(c.watch)) << S("open QZAB2")
             << S("expect-end");
        ASSERT_TRUE(b.run(tail)) << b.error.toStdString();
        QString surface;
        for (const auto& e : logEntries(b.options.logPath))
            if (e.value(S("control")).toString() == w + S(".Surface")) surface = e.value(S("text")).toString();
        EXPECT_TRUE(surface.contains(S("ヘッダー＝架空調査"))) << surface.toStdString();
        EXPECT_TRUE(surface.contains(S("出力順序=番号順"))) << surface.toStdString();
        // The clock's time stands on a line of its own.
        EXPECT_EQ(surface.contains(QRegularExpression(S("(^|\n)\\d\\d:\\d\\d:\\d\\d($|\n)"))), c.dropClock)
            << surface.toStdString();
    }
}
