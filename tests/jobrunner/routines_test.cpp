#include "jobrunner/JobRoutines.h"
#include "jobrunner/OutputRoute.h"
#include "jobrunner/PaperWidth.h"
#include "jobrunner/SortPass.h"
#include "jobrunner/WorkFiles.h"
#include "platform/ProgramEnd.h"
#include "support/DocFolderBuilder.h"
#include "support/TempDir.h"
#include "support/TestSession.h"
#include "support/Text.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::jobrunner;

namespace {
using tovrin::test::s;
}

TEST(JobRoutines, NotNeededMarkAndSelection)
{
    test::TempDir dir;
    struct Case {
        const char* mark; // nullptr: no mark file
        bool notNeeded;
    };
    const Case cases[] = {{"1", true},       {"0", false},  {nullptr, false}, {"", false},  {"2", false},
                          {"1,extra", true}, {" 1 ", true}, {"\"1\"", true},  {"10", false}};
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mark ? c.mark : "(none)");
        test::DocFolderBuilder b(QStringLiteral("AA0000000%1").arg(++i));
        if (c.mark) b.mark(QString::fromLatin1(c.mark));
        const QString folder = b.writeTo(dir.path());
        EXPECT_EQ(IsNotNeeded(folder), c.notNeeded);
        EXPECT_TRUE(SelectionTakes(1, folder));
        EXPECT_EQ(SelectionTakes(2, folder), !c.notNeeded);
        EXPECT_EQ(SelectionTakes(3, folder), c.notNeeded);
        EXPECT_TRUE(SelectionTakes(7, folder));
    }
    EXPECT_FALSE(IsNotNeeded(QString()));
    EXPECT_EQ(ExcludedTotalFor(1, 10, 3), 0);
    EXPECT_EQ(ExcludedTotalFor(2, 10, 3), 3);
    EXPECT_EQ(ExcludedTotalFor(3, 10, 3), 7);
    EXPECT_EQ(ExcludedTotalFor(0, 10, 3), 0);
}

TEST(JobRoutines, CountsChecksAndSummary)
{
    test::TempDir dir;
    shared::SharedState st;
    const auto folders =
        test::writeBatch(dir.path(), {
                                         test::DocFolderBuilder(QStringLiteral("AA00000001")).mark(QStringLiteral("1")),
                                         test::DocFolderBuilder(QStringLiteral("AA00000002")).mark(QStringLiteral("0")),
                                         test::DocFolderBuilder(QStringLiteral("AA00000003")),
                                         test::DocFolderBuilder(QStringLiteral("AA00000004")).mark(QStringLiteral("1")),
                                     });
    test::recordBatch(st, dir.path(), folders);
    EXPECT_EQ(CountNotNeededDocuments(st), 2);
    EXPECT_TRUE(CheckFolderNumbers(st));

    struct FolderCase {
        const char* name;
        bool ok;
    };
    // The folder's own name ends in the document's number: its last eight characters, or the
    // whole of a shorter name (a registered patent's seven digits), are digits. A sub-folder of a
    // batch whose own name ends otherwise (a browser's "…_files") is no document.
    const FolderCase names[] = {{"/d/AA12345678", true},
                                {"/d/99999999", true},
                                {"/d/AB123456", false},
                                {"1234567", true},
                                {"/d/0000000:", false},
                                {"/d/9999999A", false},
                                {"/d/x_20251130/notes", false},
                                {"/d/x_20251130/AA12345678/", true},
                                {"/d/12345678/", true},
                                {"/d/x_20251130/", true},
                                {"/d12345/678", true},
                                {"/d/7123456", true},
                                {"/d/PP07123456", true},
                                {"/d/2026055501_files", false},
                                {"/d/2026055501 (1)", false},
                                {"/d/", false},
                                {"/d/\xef\xbc\x91\xef\xbc\x92\xef\xbc\x93", false},
                                // A line feed anywhere in the path would cut the folder's sort
                                // record; a comma, a tab or a blank does not.
                                {"/d/1998043310,\nW,..,\n19980434", false},
                                {"/d/batch\n2/19980434", false},
                                {"/d/1998043310,19980434", true},
                                {"/d/1998043310\t19980434", true},
                                {"/d/batch 2/1998043310 19980434", true}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        shared::SharedState one;
        one.ItemFolders.set(1, 1, QString::fromUtf8(n.name));
        one.ItemCount = 1;
        EXPECT_EQ(CheckFolderNumbers(one), n.ok);
        EXPECT_EQ(FolderNumberMessage(one),
                  n.ok ? kFolderNumberError : kFolderNumberError + s(u"\nフォルダ： ") + QString::fromUtf8(n.name));
    }
    EXPECT_FALSE(CheckFolderNumbers(shared::SharedState{}));
    EXPECT_EQ(FolderNumberMessage(shared::SharedState{}), kFolderNumberError);

    st.OutputModeCode = QStringLiteral("3");
    st.HeaderText = s(u"社内回覧");
    st.PrintSelection = 2;
    st.OutputOrderText = s(u"番号（古い順）");
    EXPECT_EQ(JobSummaryLines(st, OutputMeaningOf(st.OutputModeCode), 2),
              QStringList({QString(), s(u"プリント形式；６件/頁（図なし）"), QString(), s(u"ヘッダー＝社内回覧"),
                           s(u"全件数＝ 4 "), s(u"　必要= 2 ←処理対象"), s(u"　不要= 2 "), QString(),
                           s(u"注．処理時間；１件当たり数秒"), QString(), s(u"出力順序=番号（古い順）")}));
    st.OutputModeCode = QStringLiteral("1");
    st.PrintSelection = 1;
    const auto one = JobSummaryLines(st, OutputMeaningOf(st.OutputModeCode), 2);
    EXPECT_EQ(one.at(3), s(u"全件数＝ 4 ←処理対象"));
    EXPECT_EQ(one.at(6), s(u"注．処理時間；１件当たり数秒")); // no empty line before it for code "1"
    st.OutputModeCode = QStringLiteral("6");
    EXPECT_EQ(JobSummaryLines(st, OutputMeaningOf(st.OutputModeCode), 0).at(1), s(u"処理形式；ファイル出力"));
}

TEST(JobRoutines, StartQuestionTakesOnlyY)
{
    const std::pair<const char*, bool> cases[] = {{"text:Y", true},  {"text:y", false},  {"text:", false},
                                                  {"Cancel", false}, {"text:Ｙ", false}, {"text:Y ", false}};
    for (const auto& [answer, goes] : cases) {
        SCOPED_TRACE(answer);
        test::TestSession ts;
        ts.dialogs.queue(QString::fromUtf8(answer));
        EXPECT_EQ(ConfirmRun(*ts.session), goes);
        ASSERT_EQ(ts.dialogs.transcript.size(), 1u);
        EXPECT_EQ(ts.dialogs.transcript[0].text, s(u"件数は妥当ですか？\n\n処理を実行して良いですか？"));
        EXPECT_EQ(ts.dialogs.transcript[0].title, s(u"　"));
    }
}

TEST(JobRoutines, PageHeadAndFoot)
{
    test::TestSession ts;
    PageHeader h;
    h.orderText = s(u"番号（新しい順）");
    h.printSelection = 2;
    h.productTitle = QStringLiteral("TovrinEx");
    h.versionText = QStringLiteral("V8.342");
    h.headerText = s(u"適宜変更してください");
    h.registered = true;
    h.itemCount = 25;
    h.notNeeded = 4;
    // With the selection note and the shipped header text the head would reach under the
    // registered mark: it goes on under itself before the mark, and the rule and the page's first
    // document move down by its second line.
    const double step = 9 * 25.4 / 72;
    EXPECT_DOUBLE_EQ(PrintPageHeader(ts.printer, h), step);
    PrintPageFooter(ts.printer, QDate(2026, 3, 7), 3);

    const QStringList texts = ts.printedTexts();
    ASSERT_EQ(texts.size(), 8);
    EXPECT_EQ(texts[0], s(u"　"));
    EXPECT_EQ(texts[1] + texts[2], s(u"番号（新しい順） (不要除き)") + QString(12, QLatin1Char(' ')) +
                                       s(u"TovrinEx V8.342 for Morvel　(適宜変更してください)"));
    EXPECT_EQ(texts.mid(3),
              QStringList({s(u"■登録公報■"), s(u"全件= 25 "), s(u"必要= 21 "), s(u"不要= 4 "),
                           QStringLiteral("03-07-2026") + QString(35, QLatin1Char(' ')) + QStringLiteral("- 3 -")}));
    for (const auto& op : ts.printer.ops()) {
        if (op.kind != platform::PrintOp::Kind::Text || op.y > step || op.x != 30) continue;
        ts.printer.setFont(op.font);
        EXPECT_LT(op.x + ts.printer.textWidth(op.text), 160) << op.text.toStdString();
    }
    const auto& ops = ts.printer.ops();
    auto textOp = [&](const QString& prefix) {
        for (const auto& op : ops)
            if (op.kind == platform::PrintOp::Kind::Text && op.text.startsWith(prefix)) return op;
        ADD_FAILURE() << "no text " << prefix.toStdString();
        return platform::PrintOp{};
    };
    EXPECT_DOUBLE_EQ(textOp(s(u"番号")).x, 30);
    EXPECT_DOUBLE_EQ(textOp(s(u"番号")).font.size, 9);
    EXPECT_DOUBLE_EQ(textOp(s(u"■")).x, 160);
    EXPECT_EQ(textOp(s(u"■")).font.name, s(u"ＭＳ ゴシック"));
    EXPECT_DOUBLE_EQ(textOp(s(u"不要=")).y, 276);
    EXPECT_DOUBLE_EQ(textOp(s(u"不要=")).font.size, 6);
    EXPECT_DOUBLE_EQ(textOp(QStringLiteral("03-07")).y, 284);
    EXPECT_DOUBLE_EQ(textOp(QStringLiteral("03-07")).x, 20);
    std::vector<std::pair<double, double>> rules;
    for (const auto& op : ops)
        if (op.kind == platform::PrintOp::Kind::Line) rules.emplace_back(op.x, op.y);
    EXPECT_EQ(rules, (std::vector<std::pair<double, double>>{{17, 4 + step}, {15, 281}}));

    // A registered head that stands clear of the mark keeps its one line and its rule.
    test::TestSession fits;
    h.headerText = s(u"定期監視");
    EXPECT_DOUBLE_EQ(PrintPageHeader(fits.printer, h), 0);
    EXPECT_EQ(fits.printedTexts().mid(0, 3),
              QStringList({s(u"　"),
                           s(u"番号（新しい順） (不要除き)") + QString(12, QLatin1Char(' ')) +
                               s(u"TovrinEx V8.342 for Morvel　(定期監視)"),
                           s(u"■登録公報■")}));
    for (const auto& op : fits.printer.ops())
        if (op.kind == platform::PrintOp::Kind::Line) EXPECT_DOUBLE_EQ(op.y, 4);

    // Selection 1: no counts, no selection note; the user's header is left out when empty.
    test::TestSession plain;
    h.printSelection = 1;
    h.headerText.clear();
    h.registered = false;
    PrintPageHeader(plain.printer, h);
    EXPECT_EQ(plain.printedTexts(), QStringList({s(u"　"), s(u"番号（新しい順）") + QString(12, QLatin1Char(' ')) +
                                                               s(u"TovrinEx V8.342 for Morvel")}));
}

// A header text too long for one line goes on under the head at the head's start, within the
// printable width (measured with the real font), and the rule moves below it.
TEST(JobRoutines, LongHeaderTextBreaksAtThePapersEdge)
{
    test::TestSession ts;
    PageHeader h;
    h.orderText = s(u"番号（新しい順）");
    h.productTitle = QStringLiteral("TovrinEx");
    h.versionText = QStringLiteral("V8.342");
    h.headerText =
        s(u"知的財産部　特許調査グループ　第二課　２０２６年３月度　定期監視（半導体・電池・光学フィルム）関係者限り");
    PrintPageHeader(ts.printer, h);
    auto& p = ts.printer;
    std::vector<platform::PrintOp> head;
    for (const auto& op : p.ops())
        if (op.kind == platform::PrintOp::Kind::Text && op.text != s(u"　")) head.push_back(op);
    ASSERT_EQ(head.size(), 2u);
    QString joined;
    for (const auto& op : head) {
        p.setFont(op.font);
        EXPECT_DOUBLE_EQ(op.x, 30);
        EXPECT_LE(op.x + p.textWidth(op.text), p.pageWidth() + 1e-6) << op.text.toStdString();
        joined += op.text;
    }
    EXPECT_EQ(joined, h.headLine());
    // The lines close up by the type size (9 pt); the rule goes as far under the second as it
    // stands under a head of one line.
    const double step = 9 * 25.4 / 72;
    EXPECT_DOUBLE_EQ(head[0].y, 0);
    EXPECT_DOUBLE_EQ(head[1].y, step);
    for (const auto& op : p.ops())
        if (op.kind == platform::PrintOp::Kind::Line) EXPECT_NEAR(op.y, 4 + step, 1e-9);
}

TEST(JobRoutines, EndJobAndAbort)
{
    test::TestSession ts;
    test::TempDir dir;
    ts.state().ProgramFolder = dir.path();
    ts.state().ProductTitle = QStringLiteral("TovrinEx");
    for (const char* f : {"tokkyo.bmp", "tokkyo.tif", "sortdt.txt"}) dir.write(QString::fromLatin1(f), "x");
    ts.dialogs.queue(QStringLiteral("OK"));
    EndJob(*ts.session, {kRunnerEndPrefix + QStringLiteral("910"), QStringLiteral("QZAB2")});
    EXPECT_TRUE(ts.programEnd.ended());
    EXPECT_EQ(ts.dialogs.messages(), QStringList({s(u"終了 (QZAB2-2) ERC=910")}));
    EXPECT_EQ(ts.dialogs.transcript[0].title, QStringLiteral("TovrinEx"));
    for (const char* f : {"tokkyo.bmp", "tokkyo.tif", "sortdt.txt"})
        EXPECT_FALSE(QFile::exists(dir.file(QString::fromLatin1(f))));

    // Keeping the sort file.
    test::TestSession keep;
    keep.state().ProgramFolder = dir.path();
    dir.write(QStringLiteral("sortdt.txt"), "x");
    keep.dialogs.queue(QStringLiteral("OK"));
    EndJob(*keep.session, {QStringLiteral("x"), {}, false});
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("sortdt.txt"))));

    test::TestSession no;
    bool dropped = false;
    no.dialogs.queue(QStringLiteral("No"));
    EXPECT_FALSE(ConfirmAbort(*no.session, {QStringLiteral("QZAB2")}, [&] { dropped = true; }));
    EXPECT_FALSE(no.programEnd.ended());
    EXPECT_FALSE(dropped);
    no.dialogs.queue(QStringLiteral("Yes"));
    EXPECT_TRUE(ConfirmAbort(*no.session, {QStringLiteral("QZAB2")}, [&] { dropped = true; }));
    EXPECT_TRUE(no.programEnd.ended());
    EXPECT_TRUE(dropped);
    EXPECT_EQ(no.dialogs.transcript[0].title, s(u"プリント中止"));
    EXPECT_EQ(no.dialogs.transcript[0].text, s(u"中止しますか？"));
}

// One end for every job window, each with its own values: the runner's, the US job's (the sort
// file stays, the window's name ends the program), a batch printer's stop without an end message,
// a printer failure (the work files stay) and the statistics' error end (a box without a title).
TEST(JobRoutines, EndJobTakesEachWindowsValues)
{
    const struct Case {
        const char* name;
        EndJobSpec spec;
        QStringList messages;
        QString title;
        QString reason;
        QStringList left; // work files still there
    } cases[] = {
        {"runner",
         {s(u"終了 (QZAB2-2) ERC=910"), QStringLiteral("QZAB2")},
         {s(u"終了 (QZAB2-2) ERC=910")},
         QStringLiteral("TovrinEx"),
         s(u"終了 (QZAB2-2) ERC=910"),
         {}},
        {"us",
         [] {
             EndJobSpec e{s(u"終了 (QZUS2)")};
             e.deleteSortFile = false;
             e.endReason = QStringLiteral("QZUS2");
             return e;
         }(),
         {s(u"終了 (QZUS2)")},
         QStringLiteral("TovrinEx"),
         QStringLiteral("QZUS2"),
         {kSortFileName}},
        {"three, no bij",
         [] {
             EndJobSpec e;
             e.endReason = QStringLiteral("QZAB21");
             e.pumpEvents = false;
             return e;
         }(),
         {},
         {},
         QStringLiteral("QZAB21"),
         {}},
        {"printer failed",
         [] {
             EndJobSpec e{QStringLiteral("no printer")};
             e.deleteSortFile = e.deleteDrawingFiles = false;
             e.icon = platform::Icon::Exclamation;
             e.endReason = QStringLiteral("QZAB22");
             return e;
         }(),
         {QStringLiteral("no printer")},
         QStringLiteral("TovrinEx"),
         QStringLiteral("QZAB22"),
         JobWorkFiles()},
        {"statistics error",
         [] {
             EndJobSpec e{s(u"終了")};
             e.title = QString();
             e.deleteSortFile = e.deleteDrawingFiles = false;
             return e;
         }(),
         {s(u"終了")},
         QString(),
         s(u"終了"),
         JobWorkFiles()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestSession ts;
        test::TempDir dir;
        ts.state().ProgramFolder = dir.path();
        ts.state().ProductTitle = QStringLiteral("TovrinEx");
        for (const QString& f : JobWorkFiles()) dir.write(f, "x");
        for (int i = 0; i < c.messages.size(); ++i) ts.dialogs.queue(QStringLiteral("OK"));
        EndJob(*ts.session, c.spec);
        EXPECT_TRUE(ts.programEnd.ended());
        EXPECT_EQ(ts.programEnd.reason(), c.reason);
        EXPECT_EQ(ts.dialogs.messages(), c.messages);
        if (!c.messages.isEmpty()) EXPECT_EQ(ts.dialogs.transcript[0].title, c.title);
        QStringList left;
        for (const QString& f : JobWorkFiles())
            if (QFile::exists(dir.file(f))) left << f;
        EXPECT_EQ(left, c.left);
    }
}

// Every window deletes its work files by one rule: the name as the program writes it, in that
// case only, and never a file named so outside the program folder.
TEST(JobRoutines, WorkFilesAreDeletedByTheirOwnNameOnly)
{
    test::TempDir dir;
    dir.write(QStringLiteral("tokkyo.bmp"), "x");
    dir.write(QStringLiteral("SORTDT.TXT"), "user");
    RemoveWorkFile(dir.path(), QStringLiteral("tokkyo.bmp"));
    RemoveWorkFile(dir.path(), kSortFileName);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("tokkyo.bmp"))));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("SORTDT.TXT"))));

    // No program folder: nothing is deleted where the program runs.
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    dir.write(kSortFileName, "x");
    RemoveWorkFile(QString(), kSortFileName);
    EXPECT_TRUE(QFile::exists(dir.file(kSortFileName)));
    QDir::setCurrent(cwd);
}

// What stands under a head starts as many whole lines lower as the head went: a head whose lines
// are whole list lines takes just those, whatever rounding left in its height.
TEST(JobRoutines, LinesTakenUnderAHead)
{
    const struct {
        double below, step;
        int lines;
    } rows[] = {{0, 4, 0}, {-1, 4, 0}, {4, 4, 1}, {4.1, 4, 2}, {3 * 0.1, 0.1, 3}, {2 * 4.23, 4.23, 2}, {0.01, 4, 1}};
    for (const auto& r : rows) EXPECT_EQ(linesTakenBy(r.below, r.step), r.lines) << r.below << " / " << r.step;
}

TEST(JobRoutines, ProgressText) { EXPECT_EQ(ProgressText(3, 25), s(u"　　処理中   3 / 25 ")); }

TEST(MissingBibliography, MessageNamesTheFolderOrTheSortFile)
{
    shared::SharedState s;
    s.ProgramFolder = QStringLiteral("/prog");
    EXPECT_EQ(jobrunner::MissingBibliographyMessage(s, QStringLiteral("/data/b/AA00000002")),
              QStringLiteral("★エラー･･･書誌事項ファイル(bij)か，ソートデータが無い\nフォルダ： /data/b/AA00000002"));
    EXPECT_EQ(jobrunner::MissingBibliographyMessage(s, QString()),
              QStringLiteral("★エラー･･･書誌事項ファイル(bij)か，ソートデータが無い\nソートデータ： /prog/sortdt.txt"));
}

// A table large enough to be read by several threads: every folder keeps its own mark, whatever
// the spelling of its mark file, and a folder named twice counts twice.
TEST(JobRoutines, LargeTableReadsEveryMark)
{
    test::TempDir dir;
    const char* spellings[] = {"check.txt", "CHECK.TXT", "Check.Txt"};
    QStringList folders;
    int expected = 0;
    for (int i = 0; i < 700; ++i) {
        const QString folder = dir.path() + QStringLiteral("/AA%1").arg(i, 8, 10, QLatin1Char('0'));
        ASSERT_TRUE(QDir().mkpath(folder));
        if (i % 5 == 0) {
            QFile f(folder + QLatin1Char('/') + QString::fromLatin1(spellings[(i / 5) % 3]));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(i % 10 == 0 ? "1\r\n" : "0\r\n");
            expected += i % 10 == 0;
        }
        folders.append(folder);
    }
    folders.append(folders.at(10)); // marked
    ++expected;
    folders.append(QString());
    folders.append(dir.path() + QStringLiteral("/missing"));

    const auto marks = NotNeededMarks::read(folders);
    EXPECT_EQ(marks.count(), expected);
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_EQ(marks.isNotNeeded(folder), IsNotNeeded(folder));
    }
    EXPECT_TRUE(marks.isNotNeeded(folders.at(20))); // CHECK.TXT
    EXPECT_TRUE(marks.isNotNeeded(folders.at(40))); // Check.Txt
    EXPECT_FALSE(marks.isNotNeeded(folders.at(5))); // "0"
    EXPECT_FALSE(marks.isNotNeeded(folders.at(1))); // no mark file
}

// A number line keeps every item: too long for its room, it goes on under itself after a blank,
// at its own left edge, every line inside the room; a short one prints as one line. A line whose
// type reaches into a box it keeps clear of (a drawing's) ends before the box; a list of entries
// (class codes between ";") goes on after an entry.
TEST(JobRoutines, NumberLineWrapsAtABlankAndKeepsEveryItem)
{
    const QString classes = s(u"B65H 5/06 (2006.01);B41J 2/01 (2006.01);G03G 15/00 (2006.01);B65H 7/02;G06F 3/12;"
                              u"H04N 1/00");
    const QString registered =
        s(u"発行令和8年11月10日 特開2025-055501(P2025-055501A) 令和7年8月20日 特願2024-056501(P2024-056501) "
          u"令和6年1月30日(2024.1.30) 有13項(15頁)");
    struct Case {
        const char* name;
        QString text;
        double x, nextX, right; // right 0: the printable width
        int lines;
        KeepClear clear = {};
        QChar entryEnd = {};
    } cases[] = {
        {"short: one line, as before", s(u"特開2026-055501 令和8年3月5日 12項(15頁)"), 41, 20, 0, 1},
        {"registered: two lines on the paper", registered, 41, 20, 0, 2},
        {"inside a column of six a page", s(u"特許7155501(発行令和8年11月10日) 13項(15頁)"), 20.5, 20.5, 79.5, 2},
        {"a word longer than a whole line", QString(120, QLatin1Char('9')) + s(u" 12項"), 41, 20, 100, 3},
        {"class codes level with a drawing: after an entry, before the box",
         classes,
         20,
         20,
         0,
         2,
         {139, 10, 85},
         QLatin1Char(';')},
        {"class codes above the drawing: the whole width", classes, 20, 20, 0, 1, {139, 11, 85}, QLatin1Char(';')},
        {"a number line level with a drawing: before the box", registered, 41, 20, 0, 4, {110, 9, 85}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestSession ts;
        auto& p = ts.printer;
        p.setFont({s(u"ＭＳ 明朝"), 9, false});
        const PrintedLines printed = printWrapped(p, c.x, 7, c.text, c.nextX, 3.5, c.right, c.clear, c.entryEnd);
        EXPECT_EQ(printed.lines, c.lines);
        EXPECT_DOUBLE_EQ(printed.below(), 3.5 * (c.lines - 1));
        const QStringList lines = wrappedLines(p, c.x, c.text, c.nextX, c.right, 7, 3.5, c.clear, c.entryEnd);
        EXPECT_EQ(lines.size(), qsizetype(c.lines));
        for (qsizetype i = 0; i + 1 < lines.size() && !c.entryEnd.isNull(); ++i)
            EXPECT_TRUE(lines[i].endsWith(c.entryEnd)) << lines[i].toStdString();
        QStringList texts;
        for (const auto& op : p.ops()) {
            if (op.kind != platform::PrintOp::Kind::Text) continue;
            EXPECT_DOUBLE_EQ(op.x, texts.isEmpty() ? c.x : c.nextX);
            EXPECT_DOUBLE_EQ(op.y, 7 + 3.5 * texts.size());
            EXPECT_LE(op.x + p.textWidth(op.text), (c.right > 0 ? c.right : p.pageWidth()) + 1e-6)
                << op.text.toStdString();
            if (c.clear.meets(op.y, typeHeight(p)))
                EXPECT_LE(op.x + p.textWidth(op.text), c.clear.left - kClearGap + 1e-6) << op.text.toStdString();
            texts << op.text;
        }
        // Broken at blanks, so the items stand whole; only the over-long word is broken in it.
        EXPECT_EQ(texts.join(QString()).remove(QLatin1Char(' ')), QString(c.text).remove(QLatin1Char(' ')));
    }
}
