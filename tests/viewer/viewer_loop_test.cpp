/*
 * Exercises ViewerLoop against a RecordingDisplay that stores what the loop prints, shows and
 * counts instead of drawing a window. The fixture writes numbered document folders, runs the sort
 * pass on them, seeds the shared state and starts the loop. Each test then posts commands, jumps
 * or mark changes, and checks three things: the recording, the cursor fields of the shared state,
 * and the dialog transcript. Dialog answers are queued before the action that asks for them, and
 * several tests check that none is left unanswered. Some tests build a second ViewerLoop on
 * hand-set state to reach error paths that end the loop during start.
 */
#include "jobrunner/JobRoutines.h"
#include "jobrunner/SortPass.h"
#include "jobrunner/WorkFiles.h"
#include "support/DocFolderBuilder.h"
#include "support/TempDir.h"
#include "support/TestSession.h"
#include "support/TrashHome.h"
#include "viewer/ViewerLoop.h"
#include "shared/ShownText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::viewer;
using test::DocFolderBuilder;

namespace {

// Records what the loop shows instead of a window.
class RecordingDisplay : public ViewerDisplay {
public:
    // Holds a reference to the shared state, so the state must outlive the display;
    // selectViewOption writes through it.
    explicit RecordingDisplay(shared::SharedState& s) : m_state(s) {}
    // Each line goes to both lists: clearPrinted empties only printed, so everPrinted still holds
    // every line after the loop clears or unloads the window.
    void printLine(const QString& text, const QString&, double) override
    {
        printed << text;
        everPrinted << text;
    }
    void clearPrinted() override { printed.clear(); }
    void setCaption(const QString& c) override { caption = c; }
    void setFormatText(const QString& t) override { format = t; }
    // Acts like a user picking the option in the window: ViewMode takes the mode and ViewSub goes
    // back to 0, and the loop reads both from the shared state.
    void selectViewOption(int mode) override
    {
        m_state.ViewMode = mode;
        m_state.ViewSub = 0;
    }
    // A fixed width of 280 mm keeps the laid-out text the same on any screen.
    double innerWidthMm() const override { return 280; }
    void showDocument(const ViewerDocument& d, const QString& text) override
    {
        // Keeps the text before the first full-width slash of the number line as an int, so a line
        // beginning " 2／3" records 2; section returns the whole line when no slash is found, and
        // toInt gives 0 for text that is not a number.
        shown << d.heading.NumberLine.section(QStringLiteral("／"), 0, 0).trimmed().toInt();
        lastText = text;
    }
    void showMarks(bool nn, BookmarkState b) override
    {
        notNeeded = nn;
        bookmark = b;
    }
    void beep() override { ++beeps; }
    // Keeps one counter string per drawing shown; the tests pair "図3/3" with FigureIndex 2, so the
    // index passed in counts from 0.
    void showDrawing(const ViewerDocument& d) override { counters << drawingCounter(d.figureIndex, d.drawings.count); }
    // Counts every call and always answers false; the comma operator increments first and then
    // yields false.
    bool restoreZoom() override { return ++restores, false; }
    QStringList counters;
    int restores = 0;
    // Counted so tests can require exactly one unload on each path that ends the loop.
    void unloadWindow() override { ++unloads; }

    QStringList printed, everPrinted;
    QString caption, format, lastText;
    QList<int> shown; // the counter of each document shown
    bool notNeeded = false;
    BookmarkState bookmark = BookmarkState::Missing;
    int beeps = 0;
    int unloads = 0;

private:
    shared::SharedState& m_state;
};

// Pads n to at least three digits with leading zeros, so tag(u"特願平９－", 7) ends in "007"; longer
// numbers are kept whole.
QString tag(const char16_t* t, int n)
{
    return QString::fromUtf16(t) + QString::number(n).rightJustified(3, QLatin1Char('0'));
}

class ViewerLoopTest : public ::testing::Test {
protected:
    // The display needs the state at construction; ts is declared before display, so it is already
    // built when this runs.
    ViewerLoopTest() : display(ts.state()) {}

    // Writes `count` documents, sorts them by number and starts the loop.
    void startWith(int count, const std::function<void(int, DocFolderBuilder&)>& edit = {})
    {
        // Folder names append i to a fixed prefix, so document 1 is "AA98000001" and document 23
        // is "AA980000023".
        std::vector<DocFolderBuilder> docs;
        for (int i = 1; i <= count; ++i) {
            DocFolderBuilder d(QStringLiteral("AA9800000%1").arg(i));
            // Each document carries i in its numbers, title and claim text, so "架空の装置1。" can only
            // come from document 1.
            d.tag(QStringLiteral("公開番号"), tag(u"特開平１０－", i))
                .tag(QStringLiteral("出願番号"), tag(u"特願平９－", i))
                .title(QStringLiteral("架空装置%1").arg(i))
                .claims({QStringLiteral("【請求項１】"), QStringLiteral("架空の装置%1。").arg(i)});
            // The edit runs after the defaults, so it can add marks, bookmarks or drawings, or
            // replace the claims.
            if (edit) edit(i, d);
            docs.push_back(d);
        }
        // Folders come back in writing order: folders[i - 1] belongs to document i.
        folders = test::writeBatch(batch.path(), docs);
        // The caption and format text the tests expect depend on these values; tests that need
        // others change them after start or build their own loop.
        auto& s = ts.state();
        test::recordBatch(s, batch.path(), folders);
        s.ProgramFolder = program.path();
        s.ProductTitle = QStringLiteral("架空抄録");
        s.DefaultProductTitle = s.ProductTitle;
        s.VersionText = QStringLiteral("V8.342");
        s.OutputOrder = 1;
        s.OutputOrderText = QStringLiteral("番号順");
        s.SortMode = 1;
        s.OutputModeCode = QStringLiteral("41");
        s.ClaimScope = 1;
        s.BulletGlyph = QStringLiteral("●");
        // With no documents the sort pass is skipped, which lets a test make start fail the folder
        // check.
        if (count > 0) ASSERT_TRUE(jobrunner::RunSortPass(*ts.session).written);
        program.write(QStringLiteral("tokkyo.bmp"), "bmp");
        program.write(QStringLiteral("tokkyo.tif"), "tif");
        // start prints the summary and reads the first document ahead without showing it; nothing
        // is displayed before the first command.
        loop = std::make_unique<ViewerLoop>(*ts.session, display);
        loop->start();
    }

    // True as soon as any file named by JobWorkFiles still exists in the program folder.
    bool workFilesLeft() const
    {
        for (const auto& n : jobrunner::JobWorkFiles())
            if (QFileInfo::exists(program.file(n))) return true;
        return false;
    }

    test::TestSession ts;
    test::TempDir batch, program;
    RecordingDisplay display;
    std::vector<QString> folders;
    std::unique_ptr<ViewerLoop> loop;
};

} // namespace

TEST_F(ViewerLoopTest, StartPrintsTheSummaryAndReadsTheFirstDocumentAhead)
{
    // Only document 2 is marked, so the summary counts 3 documents and 1 not-needed.
    startWith(3, [](int i, DocFolderBuilder& d) {
        if (i == 2) d.mark(QStringLiteral("1"));
    });
    EXPECT_TRUE(display.printed.contains(QStringLiteral("全 件 数  ＝ 3 ")));
    EXPECT_TRUE(display.printed.contains(QStringLiteral("｢不要｣件数＝ 1 ")));
    EXPECT_TRUE(display.printed.contains(QStringLiteral("■  [次件〉]を押せば表示を開始します。　■")));
    EXPECT_FALSE(display.printed.contains(QStringLiteral("注２．全クレーム，(全)図面のプリントを行うときは，")));
    EXPECT_EQ(display.caption, QStringLiteral("架空抄録 V8.342　番号順"));
    EXPECT_EQ(display.format, QStringLiteral("(Fmt=41)1頁/件,(全)ｸﾚｰﾑ"));
    // Start beeps twice and shows nothing; the drawing test counts further beeps from this base of
    // two.
    EXPECT_EQ(display.beeps, 2);
    EXPECT_TRUE(display.shown.isEmpty());
    // Before anything is shown the cursor already stands on item 1 with no current folder.
    EXPECT_EQ(ts.state().CurItemIndex, 1);
    EXPECT_TRUE(ts.state().CurItemFolder.isEmpty());

    // Showing document 1 also reads document 2 ahead, which moves CurItemIndex to 2, while
    // CurItemFolder and DocumentKey stay with document 1.
    loop->post(CmdNext);
    ASSERT_EQ(display.shown, QList<int>{1});
    EXPECT_TRUE(display.lastText.startsWith(QStringLiteral(" 1／3 特開平10-001 ")));
    EXPECT_TRUE(display.lastText.contains(QStringLiteral("●【請求項１】架空の装置1。")));
    EXPECT_EQ(ts.state().CurItemFolder, folders[0]);
    EXPECT_EQ(ts.state().DocumentKey, QStringLiteral("特開平10-001"));
    EXPECT_EQ(ts.state().CurItemIndex, 2);
}

TEST_F(ViewerLoopTest, FormatTextForAllClaimsAndDrawings)
{
    // Mode "42" with ClaimScope 2 and FigureLimit 99 switches the format text to the
    // all-independent-claims form and adds note 2 to the printed lines.
    auto& s = ts.state();
    s.OutputModeCode = QStringLiteral("42");
    s.ClaimScope = 2;
    s.FigureLimit = 99;
    s.ItemCount = 1;
    // One item is set by hand on an empty folder, so start reaches the missing-bij message; the
    // queued "OK" answers it and the loop ends.
    s.ItemFolders.set(1, 1, batch.mkdir(QStringLiteral("AA98000001")));
    RecordingDisplay second(s);
    ViewerLoop other(*ts.session, second, [](int) { return QString(); });
    ts.dialogs.queue(QStringLiteral("OK")); // no sort record: the bij message ends it
    other.start();
    EXPECT_TRUE(other.ended());
    EXPECT_EQ(second.format, QStringLiteral("(Fmt=42)全独立ｸﾚｰﾑ,図制限99"));
    EXPECT_TRUE(second.printed.contains(QStringLiteral("注２．全クレーム，(全)図面のプリントを行うときは，")));
}

TEST_F(ViewerLoopTest, CursorFollowsTheCommands)
{
    startWith(3);
    struct Step {
        const char* what;
        std::function<void(ViewerLoop&)> act;
        QStringList answers;
        QList<int> shownAfter; // documents shown by this step
        bool endQuestion;
    };
    // Turns a command code into a step action that posts it once.
    const auto post = [](int code) { return [code](ViewerLoop& l) { l.post(code); }; };
    // Steps run in order on one loop, so each starts where the previous one left the cursor: the
    // end-question steps are on document 3, and "No" keeps the viewer running.
    const std::vector<Step> steps = {
        {"previous before the first shows the first", post(CmdPrevious), {}, {1}, false},
        {"next", post(CmdNext), {}, {2}, false},
        {"next to the last", post(CmdNext), {}, {3}, false},
        {"next on the last asks; No redraws it", post(CmdNext), {QStringLiteral("No")}, {3}, true},
        {"previous on the last shows the one before", post(CmdPrevious), {}, {2}, false},
        {"previous", post(CmdPrevious), {}, {1}, false},
        {"previous on the first shows the first", post(CmdPrevious), {}, {1}, false},
        {"last", post(CmdLast), {}, {3}, false},
        {"last again asks first", post(CmdLast), {QStringLiteral("No")}, {3}, true},
        {"first", post(CmdFirst), {}, {1}, false},
        {"jump 0 shows the first", [](ViewerLoop& l) { l.jump(QStringLiteral("0")); }, {}, {1}, false},
        {"jump 2", [](ViewerLoop& l) { l.jump(QStringLiteral("2")); }, {}, {2}, false},
        {"empty jump shows the same", [](ViewerLoop& l) { l.jump(QString()); }, {}, {2}, false},
        {"leading blank counts as empty", [](ViewerLoop& l) { l.jump(QStringLiteral(" 3")); }, {}, {2}, false},
        {"a letter is 0", [](ViewerLoop& l) { l.jump(QStringLiteral("x")); }, {}, {1}, false},
        {"past the end asks",
         [](ViewerLoop& l) { l.jump(QStringLiteral("99999999999")); },
         {QStringLiteral("No")},
         {3},
         true},
        {"empty jump on the last shows the one before", [](ViewerLoop& l) { l.jump(QString()); }, {}, {2}, false},
    };
    // Per step: queue its answers, clear the shown list, act, then check what was shown, that
    // exactly one question was asked when expected, and that every queued answer was used.
    for (const auto& st : steps) {
        SCOPED_TRACE(st.what);
        for (const auto& a : st.answers) ts.dialogs.queue(a);
        const auto before = ts.dialogs.transcript.size();
        display.shown.clear();
        st.act(*loop);
        EXPECT_EQ(display.shown, st.shownAfter);
        EXPECT_EQ(ts.dialogs.transcript.size() - before, st.endQuestion ? 1u : 0u);
        if (st.endQuestion) EXPECT_EQ(ts.dialogs.transcript.back().text, QStringLiteral("終わっていいですか？"));
        EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
        // One document read ahead, the last one clamped.
        const int s = st.shownAfter.last();
        EXPECT_EQ(ts.state().CurItemIndex, s < 3 ? s + 1 : 3);
        EXPECT_EQ(ts.state().AtLastItem, s < 3 ? 0 : 1);
        EXPECT_EQ(loop->positionNo(), ts.state().CurItemIndex);
        // CurItemFolder follows the document shown, not the one read ahead.
        EXPECT_EQ(ts.state().CurItemFolder, folders[size_t(s - 1)]);
    }
    // Every end question in the table was answered "No", so the loop is still running.
    EXPECT_FALSE(loop->ended());
}

TEST_F(ViewerLoopTest, NoToTheEndQuestionKeepsTheScreenForOtherOrders)
{
    startWith(2);
    // The order is changed after start: on the last document, "No" to the end question now leaves
    // the screen untouched, where order 1 shows the document again.
    ts.state().OutputOrder = 3;
    loop->post(CmdNext);
    loop->post(CmdNext);
    display.shown.clear();
    ts.dialogs.queue(QStringLiteral("No"));
    loop->post(CmdNext);
    EXPECT_TRUE(display.shown.isEmpty());
    EXPECT_EQ(ts.state().AtLastItem, 1);
    EXPECT_EQ(ts.state().CurItemFolder, folders[1]);
}

TEST_F(ViewerLoopTest, BookmarkJumpGoesForwardOnly)
{
    startWith(5, [](int i, DocFolderBuilder& d) {
        // Documents 2 and 4 get a bookmark file; the others have none.
        if (i == 2 || i == 4) d.textFile(QStringLiteral("siori.txt"), {QStringLiteral("07-03-2026    09:00:00")});
    });
    // Upper and lower case J both jump to the next bookmarked document after the one shown: from
    // nothing shown to 2, then from 2 to 4.
    loop->jump(QStringLiteral("J"));
    EXPECT_EQ(display.shown, QList<int>{2});
    loop->jump(QStringLiteral("j"));
    EXPECT_EQ(display.shown, (QList<int>{2, 4}));
    EXPECT_EQ(display.bookmark, BookmarkState::Set);
    // None after 4: the document shown stays and the user is told.
    loop->jump(QStringLiteral("J"));
    EXPECT_EQ(display.shown, (QList<int>{2, 4}));
    EXPECT_EQ(ts.dialogs.transcript.back().text, QStringLiteral("これより後に栞を付けた特許はありません。"));
    ts.dialogs.transcript.clear();
    ts.dialogs.unanswered.clear();
}

TEST_F(ViewerLoopTest, DisplayModeChangeReshowsTheSameDocument)
{
    startWith(3);
    // The mode changes before any document is shown: the first document is shown in the new mode,
    // title line followed by the claims.
    ts.state().ViewMode = 1; // option "ｸﾚｰﾑ" before the first 次件
    loop->displayModeChanged();
    EXPECT_EQ(display.shown, QList<int>{1});
    EXPECT_TRUE(display.lastText.contains(QStringLiteral("架空装置1\r\n●【請求項１】")));
    // After CmdLast shows document 3, a mode change shows it once more without asking the end
    // question.
    loop->post(CmdLast);
    ts.state().ViewMode = 2;
    loop->displayModeChanged();
    EXPECT_EQ(display.shown, (QList<int>{1, 3, 3}));
    EXPECT_TRUE(ts.dialogs.transcript.empty()); // the last shown again without the end question
    // Same ViewMode (only ViewSub changed): nothing happens.
    ts.state().ViewSub = 1;
    loop->displayModeChanged();
    EXPECT_EQ(display.shown.size(), 3);
}

TEST_F(ViewerLoopTest, InitialModeLooksAtTheDocumentFolderNameOnly)
{
    const struct {
        const char* name;
        QString folder;
        int mode;
    } cases[] = {{"pp in the name", QStringLiteral("pp98000001"), 1},
                 {"PP upper case", QStringLiteral("PP98000001"), 2},
                 {"pp only in a parent", QStringLiteral("upper/AA98000001"), 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        auto& s = ts.state();
        s.ItemCount = 1;
        s.InitialViewClaims = 0;
        // Each case gets a fresh item with InitialViewClaims 0 and no bij, so start picks the mode
        // and then ends on the missing-bij message answered by the queued "OK".
        s.ItemFolders.set(1, 1, dir.mkdir(QStringLiteral("pp/")) + QLatin1Char('/') + c.folder);
        RecordingDisplay d(s);
        ViewerLoop l(*ts.session, d, [](int) { return QString(); });
        ts.dialogs.queue(QStringLiteral("OK")); // the missing bij ends it
        l.start();
        EXPECT_EQ(s.ViewMode, c.mode);
    }
}

TEST_F(ViewerLoopTest, NeedMarkFollowsTheDocumentShown)
{
    startWith(2);
    // Before the first document only the look changes.
    EXPECT_TRUE(loop->setNeedMark(true));
    EXPECT_FALSE(QFileInfo::exists(folders[0] + QStringLiteral("/check.txt")));
    // Marks now go to document 1, the one on screen, and check.txt holds "1" or "0" with CRLF.
    loop->post(CmdNext);
    ASSERT_TRUE(loop->setNeedMark(true));
    EXPECT_EQ(test::readAll(folders[0] + QStringLiteral("/check.txt")), QByteArray("1\r\n"));
    ASSERT_TRUE(loop->setNeedMark(false));
    EXPECT_EQ(test::readAll(folders[0] + QStringLiteral("/check.txt")), QByteArray("0\r\n"));
    EXPECT_FALSE(QFileInfo::exists(folders[1] + QStringLiteral("/check.txt"))); // not the one read ahead
    // A bookmark writes siori.txt in the shown folder, and clearing it removes the file.
    ASSERT_TRUE(loop->setBookmark(true));
    EXPECT_EQ(test::readAll(folders[0] + QStringLiteral("/siori.txt")), QByteArray("01-05-2026    09:00:00\r\n"));
    ASSERT_TRUE(loop->setBookmark(false));
    EXPECT_FALSE(QFileInfo::exists(folders[0] + QStringLiteral("/siori.txt")));
    // The boxes are set from the document shown after each step.
    ASSERT_TRUE(loop->setNeedMark(true));
    loop->post(CmdNext);
    EXPECT_FALSE(display.notNeeded);
    loop->post(CmdPrevious);
    EXPECT_TRUE(display.notNeeded);
}

TEST_F(ViewerLoopTest, FolderCheckFailureEndsWithTheErrorLine)
{
    const QString error = QStringLiteral("エラー ･･･特許番号以外のものが指示されています。");
    // A leftover sortdt.txt with start on zero documents makes the folder check fail: one beep, a
    // blank line and the error printed, one unload, and the work files removed.
    program.write(QStringLiteral("sortdt.txt"), "old");
    ts.dialogs.queue(QStringLiteral("OK"));
    startWith(0);
    EXPECT_TRUE(loop->ended());
    EXPECT_EQ(display.unloads, 1);
    EXPECT_EQ(display.beeps, 1);
    EXPECT_EQ(display.everPrinted, (QStringList{QString(), error}));
    EXPECT_FALSE(workFilesLeft());
    // The window goes at once, so the error is also said in a message.
    ASSERT_EQ(ts.dialogs.transcript.size(), 1u);
    EXPECT_EQ(ts.dialogs.transcript[0].text, error);

    // A folder whose last eight characters sort after "99999999" fails the same way.
    auto& s = ts.state();
    // Here no sort pass runs; one item is set by hand on a path that is never created.
    s.ItemCount = 1;
    s.ItemFolders.set(1, 1, QStringLiteral("/data/AAAAAAAAAA"));
    RecordingDisplay d(s);
    ViewerLoop l(*ts.session, d, [](int) { return QString(); });
    ts.dialogs.queue(QStringLiteral("OK"));
    l.start();
    EXPECT_EQ(d.everPrinted, (QStringList{QString(), error}));
    EXPECT_TRUE(l.ended());
}

TEST_F(ViewerLoopTest, MissingBijEndsWithItsMessageAndRemovesTheWorkFiles)
{
    // Document 2 has no bij, which is only found when it is read ahead behind document 1.
    startWith(2, [](int i, DocFolderBuilder& d) {
        if (i == 2) d.noBij();
    });
    // Document 2 is read ahead when document 1 is shown.
    ts.dialogs.queue(QStringLiteral("OK"));
    loop->post(CmdNext);
    EXPECT_TRUE(loop->ended());
    ASSERT_FALSE(ts.dialogs.transcript.empty());
    // The message names the folder read ahead, folders[1], not the one being shown.
    EXPECT_EQ(ts.dialogs.transcript.back().text,
              QStringLiteral("★エラー･･･書誌事項ファイル(bij)か，ソートデータが無い\nフォルダ： ") + folders[1]);
    EXPECT_FALSE(workFilesLeft());
    EXPECT_EQ(display.unloads, 1);
}

TEST_F(ViewerLoopTest, EndCommandRemovesTheWorkFilesOnly)
{
    startWith(1);
    // A file in the program folder that is not among the work files must survive the end.
    program.write(QStringLiteral("QZsrk.INF"), "keep");
    loop->post(CmdNext); // shows the only document
    // On the only document, CmdNext asks the end question; "Yes" ends the loop and sets ViewerCmd
    // to CmdEnd.
    ts.dialogs.queue(QStringLiteral("Yes"));
    loop->post(CmdNext); // on the last: the end question
    EXPECT_TRUE(loop->ended());
    EXPECT_FALSE(workFilesLeft());
    EXPECT_TRUE(QFileInfo::exists(program.file(QStringLiteral("QZsrk.INF"))));
    EXPECT_EQ(ts.state().ViewerCmd, CmdEnd);
    // Nothing runs after the end.
    loop->post(CmdFirst);
    EXPECT_EQ(display.shown, QList<int>{1});
}

TEST_F(ViewerLoopTest, DeletionAsksWithTheCountThenEndsKeepingTheWorkFiles)
{
    test::TempDir home;
    // The trash is placed under a temporary home for this test.
    const test::TrashHome trash(home.path());
    startWith(3, [](int i, DocFolderBuilder& d) {
        // Documents 1 and 3 are marked not-needed, so the question counts 2.
        if (i != 2) d.mark(QStringLiteral("1"));
    });
    // Document 3 is a link to a folder elsewhere: it cannot go to the trash and stays.
    const QString moved = batch.file(QStringLiteral("elsewhere"));
    // Document 3's folder is moved away and a symbolic link is left in its place, so the loop
    // still finds it at the old path.
    ASSERT_TRUE(QDir().rename(folders[2], moved));
    ASSERT_TRUE(QFile::link(moved, folders[2]));
    // "Cancel" returns false and deletes nothing.
    ts.dialogs.queue(QStringLiteral("Cancel"));
    EXPECT_FALSE(loop->deleteUnneeded());
    EXPECT_TRUE(QFileInfo::exists(folders[0]));
    EXPECT_EQ(
        ts.dialogs.transcript.back().text,
        QStringLiteral("「不要」と宣言されているデータ 2件を削除します。\n\n削除データは、ごみ箱から回復できます。\n"
                       "削除完了後は，このソフトを再スタートしてください。\n"));
    EXPECT_EQ(ts.dialogs.transcript.back().title, QStringLiteral("表示･プリント"));

    // The two "OK" answers go to the confirmation and then the report. Document 1 moves to the
    // trash, unmarked document 2 stays, and the link and its target both stay.
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("OK")});
    EXPECT_TRUE(loop->deleteUnneeded());
    EXPECT_FALSE(QFileInfo::exists(folders[0]));
    EXPECT_TRUE(QFileInfo::exists(trash.files() + QStringLiteral("/AA98000001/bij")));
    EXPECT_TRUE(QFileInfo::exists(folders[1] + QStringLiteral("/bij")));
    EXPECT_TRUE(QFileInfo(folders[2]).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(moved + QStringLiteral("/bij")));
    EXPECT_EQ(ts.dialogs.transcript.back().text,
              QStringLiteral("「不要」データのフォルダ1件をごみ箱へ移しました。\n\n"
                             "ごみ箱へ移せなかったため，次のフォルダは削除していません（1件）：\n") +
                  folders[2]);
    // A deletion ends the viewer with one unload but keeps the work files, sortdt.txt among them.
    EXPECT_TRUE(loop->ended());
    EXPECT_EQ(display.unloads, 1);
    EXPECT_TRUE(QFileInfo::exists(program.file(QStringLiteral("sortdt.txt"))));
}

TEST_F(ViewerLoopTest, DeletionReportNamesTwentyFoldersThatStayedAndCountsTheRest)
{
    test::TempDir home;
    const test::TrashHome trash(home.path());
    // All 23 documents are marked; documents 2 to 23 become links, so one folder moves and 22
    // stay.
    startWith(23, [](int, DocFolderBuilder& d) { d.mark(QStringLiteral("1")); });
    // Every document but the first is a link to a folder elsewhere, which stays.
    for (int i = 1; i < 23; ++i) {
        const QString moved = batch.file(QStringLiteral("elsewhere%1").arg(i));
        ASSERT_TRUE(QDir().rename(folders[i], moved));
        ASSERT_TRUE(QFile::link(moved, folders[i]));
    }
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("OK")});
    EXPECT_TRUE(loop->deleteUnneeded());
    QString expected = QStringLiteral("「不要」データのフォルダ1件をごみ箱へ移しました。\n\n"
                                      "ごみ箱へ移せなかったため，次のフォルダは削除していません（22件）：");
    // The report names the first 20 folders that stayed (folders[1] to folders[20]) and counts the
    // other 22 − 20 = 2 as "ほか2件".
    for (int i = 1; i <= 20; ++i) expected += QStringLiteral("\n") + folders[i];
    EXPECT_EQ(ts.dialogs.transcript.back().text, expected + QStringLiteral("\nほか2件"));
}

TEST_F(ViewerLoopTest, DeletionWithNothingMarkedLeavesTheViewerRunning)
{
    startWith(2);
    // With nothing marked the question reports 0, deleteUnneeded returns false, and the loop keeps
    // taking commands.
    ts.dialogs.queue(QStringLiteral("OK"));
    EXPECT_FALSE(loop->deleteUnneeded());
    EXPECT_TRUE(ts.dialogs.transcript.back().text.startsWith(
        QStringLiteral("「不要」と宣言されているデータ 0件を削除します。")));
    EXPECT_FALSE(loop->ended());
    loop->post(CmdNext);
    EXPECT_EQ(display.shown, QList<int>{1});
}

TEST_F(ViewerLoopTest, DrawingCommandsPageThroughTheDrawingsOfTheDocumentShown)
{
    startWith(3, [](int i, DocFolderBuilder& d) {
        if (i == 1) {
            // Document 1 has its drawing plus files 000003 and 000004, so its counter reads three
            // drawings.
            d.drawing();
            d.file(QStringLiteral("000003"), DocFolderBuilder::smallTiff());
            d.file(QStringLiteral("000004"), DocFolderBuilder::smallTiff());
        }
    });
    auto& s = ts.state();
    // Before a document is shown the drawing commands only beep.
    loop->post(CmdNextFigure);
    EXPECT_EQ(display.beeps, 3);
    EXPECT_TRUE(display.shown.isEmpty());

    loop->post(CmdNext);
    EXPECT_EQ(display.counters, QStringList{QStringLiteral("図1/3")});
    // Moving past either end of the drawings beeps and keeps FigureIndex and the counters
    // unchanged.
    loop->post(CmdPreviousFigure); // on the first drawing: beep, nothing redrawn
    EXPECT_EQ(display.beeps, 4);
    EXPECT_EQ(display.counters.size(), 1);
    loop->post(CmdNextFigure);
    loop->post(CmdNextFigure);
    EXPECT_EQ(display.counters.last(), QStringLiteral("図3/3"));
    EXPECT_EQ(s.FigureIndex, 2);
    loop->post(CmdNextFigure); // past the last drawing
    EXPECT_EQ(display.beeps, 5);
    EXPECT_EQ(display.counters.size(), 3);
    EXPECT_EQ(s.FigureIndex, 2);
    // Still document 1 on screen, document 2 read ahead, with its own drawing state.
    EXPECT_EQ(display.shown, (QList<int>{1, 1, 1}));
    EXPECT_EQ(s.CurItemIndex, 2);
    EXPECT_EQ(loop->documentRead().drawings.count, 0);
    EXPECT_EQ(loop->shownDrawingCount(), 3);
    loop->post(CmdFirstFigure);
    EXPECT_EQ(display.counters.last(), QStringLiteral("図1/3"));
    // restoreZoom answers false here; after CmdFirstFigure and CmdUnzoom, four shows are recorded
    // in all.
    loop->post(CmdUnzoom); // nothing to undo
    EXPECT_EQ(display.restores, 1);
    EXPECT_EQ(display.shown.size(), 4);

    // The next document has no drawings: 図0/0, and next drawing beeps.
    loop->post(CmdNext);
    EXPECT_EQ(display.counters.last(), QStringLiteral("図0/0"));
    const int beeps = display.beeps;
    loop->post(CmdNextFigure);
    EXPECT_EQ(display.beeps, beeps + 1);
    EXPECT_EQ(s.FigureIndex, 0);
}

TEST_F(ViewerLoopTest, FirstDrawingOnTheLastDocumentKeepsItsPosition)
{
    // Both documents have a drawing; on the last one, CmdFirstFigure shows document 2 again, keeps
    // position 2 and asks no end question.
    startWith(2, [](int, DocFolderBuilder& d) { d.drawing(); });
    loop->post(CmdNext);
    loop->post(CmdNext);
    ASSERT_EQ(display.shown, (QList<int>{1, 2}));
    ASSERT_EQ(ts.state().AtLastItem, 1);
    loop->post(CmdFirstFigure);
    EXPECT_EQ(display.shown, (QList<int>{1, 2, 2}));
    EXPECT_EQ(loop->positionNo(), 2);
    EXPECT_TRUE(ts.dialogs.messages().isEmpty()); // no end question on the way
}

// A claims file of megabytes of one-letter lines, or a field file of one line of megabytes
// without a blank (each read as one run of letters): the box is given a bounded text, the
// document's own lines first.
TEST_F(ViewerLoopTest, TheBoxIsGivenABoundedTextOfAHostileSection)
{
    // Document 1's claims add 1,200,000 one-letter lines; document 2 has one field line of
    // 3,000,000 letters.
    startWith(2, [](int i, DocFolderBuilder& d) {
        if (i == 1)
            d.claims(QStringList{QStringLiteral("【請求項１】"), QStringLiteral("架空の装置1。")} +
                     QStringList(1'200'000, QStringLiteral("x")));
        else d.field({QString(3'000'000, QLatin1Char('y'))});
    });
    // The shown text passes when its longest line, line count and total size stay within the
    // kShownRun and kShownLines bounds plus slack, and the cut note is present exactly when cut is
    // true.
    const auto bounded = [this](bool cut) {
        qsizetype longest = 0;
        for (const QString& line : display.lastText.split(QLatin1Char('\n'))) longest = std::max(longest, line.size());
        EXPECT_LE(longest, shared::kShownRun + 20);
        EXPECT_LE(display.lastText.count(QLatin1Char('\n')), shared::kShownLines + 20);
        EXPECT_LT(display.lastText.size(), shared::kShownLines * (shared::kShownRun + 2) + 2000);
        EXPECT_EQ(display.lastText.contains(QStringLiteral("行は表示していません）")), cut);
    };
    loop->post(CmdNext);
    ASSERT_EQ(display.shown, QList<int>{1});
    // All 1,200,000 letters of document 1 are kept within the bounds, joined onto longer lines
    // starting right after the claim text, so no cut note appears. The 3,000,000-letter line of
    // document 2 is cut.
    EXPECT_TRUE(display.lastText.contains(QStringLiteral("架空の装置1。xxx")));
    EXPECT_EQ(display.lastText.count(QLatin1Char('x')), 1'200'000); // every letter, in lines the box can lay out
    bounded(false);
    loop->post(CmdNext);
    ASSERT_EQ(display.shown, (QList<int>{1, 2}));
    EXPECT_TRUE(display.lastText.startsWith(QStringLiteral(" 2／2 特開平10-002 ")));
    bounded(true);
}

// A claims line of a few letters and two million blanks: the blanks go from its first eleven
// characters as they move up, at the cost of the line's bytes, and the claims read as with ten.
TEST_F(ViewerLoopTest, AClaimLineOfALongBlankRunReadsAsOfAShortOne)
{
    startWith(2, [](int i, DocFolderBuilder& d) {
        // Document 1's claim has 2,000,000 blanks before "。" and document 2's has 10; everything
        // from "●【請求項１】" onward must read the same for both.
        const QString blanks(i == 1 ? 2'000'000 : 10, QLatin1Char(' '));
        d.claims({QStringLiteral("【請求項１】"), QStringLiteral("架空の装置") + blanks + QStringLiteral("。")});
    });
    const auto claims = [this] {
        return display.lastText.mid(display.lastText.indexOf(QStringLiteral("●【請求項１】")));
    };
    loop->post(CmdNext);
    ASSERT_EQ(display.shown, QList<int>{1});
    const QString longRun = claims();
    EXPECT_TRUE(longRun.startsWith(QStringLiteral("●【請求項１】架空の装置。"))) << longRun.left(40).toStdString();
    loop->post(CmdNext);
    ASSERT_EQ(display.shown, (QList<int>{1, 2}));
    EXPECT_EQ(longRun, claims());
}
