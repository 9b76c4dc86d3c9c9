/*
 * Drives the job runner window through RunnerFixture. Each test builds a batch of document folders
 * and sets the shared session state: output mode code, selection, order and sort mode. It then
 * queues answers for the dialogs the runner will raise and runs the job. Afterwards it checks the
 * recorded output calls, the dialog messages, the end code and whether the program ended. The
 * queued answers are consumed in the order the runner asks: the start-question answer comes first,
 * then one OK for each message. The onBegin hook lets a test act while output is under way, for
 * example to press the abort button through a zero-delay timer.
 */
#include "RunnerFixture.h"
#include "support/Text.h"

#include "jobrunner/JobRoutines.h"
#include "jobrunner/SortPass.h"
#include "jobrunner/ui/DropClockFrame.h"
#include "jobrunner/ui/JobWindowParts.h"

#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tovrin;

namespace {
using tovrin::test::s;
// End message carrying end code 910, which the runs below expect both after a finished output and
// when the job stops before any output.
const QString kEnd910 = s(u"終了 (QZAB2-2) ERC=910");

// Turns the Latin-1 call descriptions into a QStringList so they compare directly with the output
// recorder's calls; an empty list gives an empty QStringList.
QStringList docs(std::initializer_list<const char*> calls)
{
    QStringList out;
    for (const char* c : calls) out << QString::fromLatin1(c);
    return out;
}
} // namespace

// The five folders carry bij lines of different number kinds. The sort file's records begin with a
// key rewritten from each bij line, so the expected record order follows that key and not the
// batch order. For example, the 特公 folder, fifth in the batch, becomes record 1, and the 特許番号
// folder, first in the batch, becomes record 5.
TEST(RunnerJob, AbortAtTheFirstProgressKeepsTheSortFile)
{
    test::RunnerFixture f;
    f.batch({
        test::DocFolderBuilder(QStringLiteral("PP03123456")).bijLine(s(u"【特許番号】特許第３１２３４５６号")),
        test::DocFolderBuilder(QStringLiteral("AA01000123")).bijLine(s(u"【公開番号】特開２００１－１２３")),
        test::DocFolderBuilder(QStringLiteral("AA98123456"))
            .bijLine(s(u"【公開番号】特開平１０－１２３４５６（Ｐ１９９８－１２３４５６Ａ）")),
        test::DocFolderBuilder(QStringLiteral("OO98012345")).bijLine(s(u"【国際公開番号】ＷＯ９８／１２３４５")),
        test::DocFolderBuilder(QStringLiteral("KK95123456")).bijLine(s(u"【公告番号】特公平７－１２３４５６")),
    });
    f.ts.state().OutputModeCode = QStringLiteral("1");
    bool abortVisible = false;
    // onBegin runs when output begins; the captured references stay valid because f outlives
    // run().
    f.output.onBegin = [&] {
        // Pressed while the first document's progress lets events run.
        QTimer::singleShot(0, [&] {
            auto* b = f.runner()->findChild<QPushButton*>(QStringLiteral("Command1"));
            // Records the button's visibility at the moment of the click, so the test also proves
            // the abort button is shown during the job.
            abortVisible = b->isVisible();
            b->click();
        });
    };
    // "text:Y" answers the start question and "Yes" confirms the abort question, which is then the
    // only message shown.
    f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("Yes")});
    f.run();

    EXPECT_TRUE(abortVisible);
    EXPECT_TRUE(f.ts.programEnd.ended());
    // Only begin and abort reach the output: no document is passed to it and finish is never
    // called.
    EXPECT_EQ(f.output.calls, docs({"begin", "abort"}));
    EXPECT_EQ(f.ts.dialogs.messages(), QStringList({s(u"中止しますか？")})); // no end message
    // The sort file is read back after the run: an abort leaves it on disk with all five records,
    // whereas a normal end deletes it.
    const auto file = jobrunner::SortFile::open(f.ts.state());
    ASSERT_EQ(file.recordCount(), 5);
    const QStringList starts = {s(u"【告番号】特公１９９５－１２３４５６,"),
                                s(u"【２開番号】再公１９９８－０１２３４５,"),
                                s(u"【４開番号】特開１９９８－１２３４５６,"),
                                s(u"【４開番号】特開２００１－０００１２３,"), s(u"【８許番号】第３１２３４５６号,")};
    // Records are numbered from 1, so record r is compared with starts[r - 1]; the folder number
    // is streamed into the failure message to show which record differs.
    for (int r = 1; r <= 5; ++r) EXPECT_TRUE(file.record(r).startsWith(starts[r - 1])) << r;
    // After the abort the runner window is no longer visible.
    EXPECT_FALSE(f.ts.windows.isVisible(QStringLiteral("QZAB2")));
}

TEST(RunnerJob, SelectionFilterOrderAndLastDocument)
{
    struct Case {
        int selection, order, sortMode;
        QStringList calls;
        QString lastProgress;
    };
    // Traced from the marks set below: selection 1 keeps all five folders, and selection 2 drops
    // the two marked "1", leaving 2, 3 and 4. Selection 3 keeps only those two, and order 2 puts
    // folder 5 before folder 1. Sort mode 2 yields 1, 3, 5, 2, 4 for these folders. In every row
    // only the final document passed to output has last=1, and the progress line counts the
    // selected documents, e.g. 3 / 3 for selection 2.
    const Case cases[] = {
        {1, 1, 1,
         docs({"begin", "doc AA00000001 last=0", "doc AA00000002 last=0", "doc AA00000003 last=0",
               "doc AA00000004 last=0", "doc AA00000005 last=1", "finish"}),
         s(u"　　処理中   5 / 5 ")},
        {2, 1, 1, docs({"begin", "doc AA00000002 last=0", "doc AA00000003 last=0", "doc AA00000004 last=1", "finish"}),
         s(u"　　処理中   3 / 3 ")},
        {3, 2, 1, docs({"begin", "doc AA00000005 last=0", "doc AA00000001 last=1", "finish"}),
         s(u"　　処理中   2 / 2 ")},
        {1, 1, 2,
         docs({"begin", "doc AA00000001 last=0", "doc AA00000003 last=0", "doc AA00000005 last=0",
               "doc AA00000002 last=0", "doc AA00000004 last=1", "finish"}),
         s(u"　　処理中   5 / 5 ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "selection " << c.selection << " order " << c.order << " mode "
                                        << c.sortMode);
        test::RunnerFixture f;
        auto d = test::RunnerFixture::numbered(5);
        // Folders 1 and 5 are marked "1", folder 3 "0", and folder 2 is left unmarked.
        d[0].mark(QStringLiteral("1"));
        d[2].mark(QStringLiteral("0"));
        d[3].mark(QStringLiteral("2")); // neither mark the viewer writes: a needed document
        d[4].mark(QStringLiteral("1"));
        f.batch(d);
        auto& st = f.ts.state();
        st.OutputModeCode = QStringLiteral("6");
        st.PrintSelection = c.selection;
        st.OutputOrder = c.order;
        st.SortMode = c.sortMode;
        st.OutputOrderText = s(u"番号（古い順）");
        QStringList summary;
        // The summary is captured when output begins, as it stands on the runner's surface at that
        // point.
        f.output.onBegin = [&] { summary = f.runner()->printedLines(); };
        f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
        f.run();
        EXPECT_EQ(f.output.calls, c.calls);
        EXPECT_EQ(f.ts.dialogs.messages(), QStringList({kEnd910}));
        EXPECT_EQ(f.runner()->endCode(), QStringLiteral("910"));
        // value(1) yields an empty string when there is no second progress line, so a missing line
        // fails the comparison instead of reading out of range.
        EXPECT_EQ(f.runner()->progressLines().value(1), c.lastProgress);
        EXPECT_TRUE(summary.contains(s(u"処理形式；ファイル出力")));
        EXPECT_TRUE(summary.contains(s(u"出力順序=番号（古い順）")));
        EXPECT_FALSE(QFile::exists(f.sortFile()));
        EXPECT_TRUE(f.ts.programEnd.ended());
        // The last-item flag is left at 1 after the final document has been output.
        EXPECT_EQ(st.AtLastItem, 1);
    }
}

// Runs that end before any output: 910, with the reason shown first where there is one.
TEST(RunnerJob, EndsBeforeOutput)
{
    struct Case {
        const char* what;
        QString answer; // start question; empty: not asked
        int selection;
        bool badFolder;
        // The dialog messages expected in order; each one is answered with a queued OK.
        QStringList messages;
    };
    // The test appends the offending folder's path to this text, since the runner's message names
    // the folder.
    const QString folderError = s(u"エラー ･･･特許番号以外のものが指示されています。");
    const Case cases[] = {
        {"lower-case y", QStringLiteral("text:y"), 1, false, {kEnd910}},
        {"full-width Y", s(u"text:Ｙ"), 1, false, {kEnd910}},
        {"empty answer", QStringLiteral("text:"), 1, false, {kEnd910}},
        {"cancelled", QStringLiteral("Cancel"), 1, false, {kEnd910}},
        {"only not-needed, none marked", QStringLiteral("text:Y"), 3, false, {kEnd910}},
        {"folder name not a number", {}, 1, true, {folderError, kEnd910}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::RunnerFixture f;
        auto d = test::RunnerFixture::numbered(3);
        // A two-letter, six-digit name, unlike the numbered folders, so the folder-name check
        // rejects it before the start question is asked.
        if (c.badFolder) d.push_back(test::DocFolderBuilder(QStringLiteral("AB123456")));
        f.batch(d);
        f.ts.state().OutputModeCode = QStringLiteral("1");
        f.ts.state().PrintSelection = c.selection;
        // One OK is queued per expected message, so a run that shows more or fewer messages leaves
        // the queue unbalanced and is caught by the unanswered check.
        if (!c.answer.isEmpty()) f.ts.dialogs.queue(c.answer);
        for (int i = 0; i < c.messages.size(); ++i) f.ts.dialogs.queue(QStringLiteral("OK"));
        f.run();
        EXPECT_TRUE(f.output.calls.isEmpty());
        QStringList messages = c.messages;
        if (c.badFolder) { // the message names the folder
            // The message uses the full path the fixture wrote, so it is looked up in f.folders by
            // its name.
            const auto bad = std::find_if(f.folders.begin(), f.folders.end(),
                                          [](const QString& p) { return p.endsWith(QStringLiteral("/AB123456")); });
            ASSERT_NE(bad, f.folders.end());
            messages[0] += s(u"\nフォルダ： ") + *bad;
        }
        EXPECT_EQ(f.ts.dialogs.messages(), messages);
        EXPECT_EQ(f.runner()->endCode(), QStringLiteral("910"));
        EXPECT_TRUE(f.ts.dialogs.unanswered.isEmpty());
        EXPECT_TRUE(f.ts.programEnd.ended());
    }
}

// Each block runs one failure and checks that no 910 end message is shown. A folder with no bij
// aborts output right after begin and gives an end message with no code and an empty end code. A
// begin failure shows only the output's own error text. A finish failure shows one message that is
// not the 910 end.
TEST(RunnerJob, FailuresAreNeverReportedAsSuccess)
{
    const QString bijMissing = s(u"★エラー･･･書誌事項ファイル(bij)か，ソートデータが無い");
    {
        SCOPED_TRACE("missing bij");
        test::RunnerFixture f;
        auto d = test::RunnerFixture::numbered(3);
        d[1].noBij();
        f.batch(d);
        f.ts.state().OutputModeCode = QStringLiteral("7");
        // Answers, in order: the start question, the missing-bij message and the end message.
        f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK"), QStringLiteral("OK")});
        f.run();
        // The folder without bij sorts first (empty number key).
        EXPECT_EQ(f.output.calls, docs({"begin", "abort"}));
        EXPECT_EQ(f.ts.dialogs.messages(),
                  QStringList({bijMissing + s(u"\nフォルダ： ") + f.folders[1], s(u"終了 (QZAB2-2) ERC=")}));
        EXPECT_EQ(f.runner()->endCode(), QString());
    }
    {
        SCOPED_TRACE("output cannot start");
        test::RunnerFixture f;
        f.batch(test::RunnerFixture::numbered(2));
        f.ts.state().OutputModeCode = QStringLiteral("1");
        f.output.beginResult = false;
        f.output.errorText = s(u"★エラー･･･プリンタに出力できません");
        f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
        f.run();
        EXPECT_EQ(f.output.calls, docs({"begin"}));
        // When output cannot start, the output's error text is the only message shown: there is no
        // end message at all.
        EXPECT_EQ(f.ts.dialogs.messages(), QStringList({f.output.errorText}));
    }
    {
        SCOPED_TRACE("output cannot finish");
        test::RunnerFixture f;
        f.batch(test::RunnerFixture::numbered(1));
        f.ts.state().OutputModeCode = QStringLiteral("8");
        f.output.finishResult = false;
        f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
        f.run();
        EXPECT_EQ(f.output.calls, docs({"begin", "doc AA00000001 last=1", "finish"}));
        ASSERT_EQ(f.ts.dialogs.messages().size(), 1);
        EXPECT_NE(f.ts.dialogs.messages().at(0), kEnd910);
    }
}

// With OutputOrder 9 the runner takes its order from prog/sortdt.txt left by an earlier run
// instead of sorting. If that file is absent or names a folder outside the batch, the
// missing-bibliography message appears and no output starts.
TEST(RunnerJob, ReuseOfTheLastSortFile)
{
    {
        SCOPED_TRACE("no sort file left");
        test::RunnerFixture f;
        f.batch(test::RunnerFixture::numbered(3));
        f.ts.state().OutputModeCode = QStringLiteral("1");
        f.ts.state().OutputOrder = 9;
        f.ts.state().PrintSelection = 3;
        f.ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("OK")});
        f.run();
        EXPECT_TRUE(f.output.calls.isEmpty());
        EXPECT_EQ(f.ts.dialogs.messages(), QStringList({jobrunner::MissingBibliographyMessage(f.ts.state(), QString()),
                                                        s(u"終了 (QZAB2-2) ERC=")}));
    }
    {
        SCOPED_TRACE("the sort file of an aborted run");
        test::RunnerFixture f;
        f.batch(test::RunnerFixture::numbered(3));
        QByteArray records;
        for (int i : {3, 1, 2})
            records += (QStringLiteral("key,") + f.folders[size_t(i - 1)] + QStringLiteral(",\r\n")).toUtf8();
        f.dir.write(QStringLiteral("prog/sortdt.txt"), records);
        auto& st = f.ts.state();
        st.OutputModeCode = QStringLiteral("5");
        st.OutputOrder = 9;
        f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
        f.run();
        EXPECT_EQ(f.output.calls,
                  docs({"begin", "doc AA00000003 last=0", "doc AA00000001 last=0", "doc AA00000002 last=1", "finish"}));
        // SortCount is taken from the reused file's three records.
        EXPECT_EQ(st.SortCount, 3);
        EXPECT_EQ(f.ts.dialogs.messages(), QStringList({kEnd910}));
    }
    {
        SCOPED_TRACE("another job's sort file");
        test::RunnerFixture f;
        f.batch(test::RunnerFixture::numbered(2));
        f.dir.write(QStringLiteral("prog/sortdt.txt"), QByteArray("k,/elsewhere/AA99999999,\r\n"));
        f.ts.state().OutputModeCode = QStringLiteral("11");
        f.ts.state().OutputOrder = 9;
        f.ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("OK")});
        f.run();
        EXPECT_EQ(f.openings(), QStringList()); // not even the printer window
        EXPECT_EQ(f.ts.dialogs.messages().value(0), jobrunner::MissingBibliographyMessage(f.ts.state(), QString()));
        // The foreign sort file is left in place rather than deleted.
        EXPECT_TRUE(QFile::exists(f.sortFile()));
    }
}

TEST(RunnerJob, TimeOnDrop)
{
    test::RunnerFixture f;
    // The clock is fixed so that the dropped time is known: hours, minutes and seconds are
    // zero-padded to 14:05:09.
    f.ts.clock.set(QDateTime(QDate(2026, 2, 3), QTime(14, 5, 9)));
    f.batch(test::RunnerFixture::numbered(1));
    // Mode 51 keeps the runner loaded after run(), so its frame can still be found.
    f.ts.state().OutputModeCode = QStringLiteral("51"); // leaves the runner loaded
    f.run();
    auto* frame = f.runner()->findChild<jobrunner::ui::DropClockFrame*>(QStringLiteral("Frame1"));
    ASSERT_TRUE(frame);
    frame->showTimeOnDrop();
    EXPECT_EQ(f.runner()->printedLines().last(), QStringLiteral("14:05:09"));
}

// While the runner's own output runs, the progress frame lies below every line of the summary
// (down to "出力順序=…"), inside the window.
TEST(RunnerJob, ProgressFrameCoversNoPrintedLine)
{
    test::RunnerFixture f;
    f.batch(test::RunnerFixture::numbered(2));
    f.ts.state().OutputModeCode = QStringLiteral("1");
    f.ts.state().HeaderText = s(u"知的財産部　特許調査グループ");
    f.ts.state().OutputOrderText = s(u"出願人順（同一出願人内は番号の新しい順）");
    bool checked = false;
    // ASSERT_TRUE inside this lambda returns only from the lambda, so checked then stays false and
    // the check after run() reports it.
    f.output.onBegin = [&] {
        auto* w = f.runner();
        auto* frame = w->findChild<QWidget*>(QStringLiteral("Frame1"));
        auto* surface = w->findChild<jobrunner::ui::PrintSurface*>(QStringLiteral("Surface"));
        ASSERT_TRUE(frame && surface);
        ASSERT_TRUE(frame->isVisible());
        checked = true;
        EXPECT_EQ(surface->lines().last(), s(u"出力順序=出願人順（同一出願人内は番号の新しい順）"));
        // The frame's top edge must lie at or below the surface's text bottom, both mapped into
        // window coordinates.
        EXPECT_GE(frame->y(), surface->mapTo(w, QPoint(0, surface->textBottom())).y());
        EXPECT_LE(frame->geometry().bottom(), w->height());
        // The window image is saved only when the grab-directory environment variable is set.
        if (qEnvironmentVariableIsSet("TOVRIN_GRAB_DIR"))
            w->grab().save(qEnvironmentVariable("TOVRIN_GRAB_DIR") + QStringLiteral("/QZAB2-run.png"));
    };
    f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
    f.run();
    EXPECT_TRUE(checked);
}
