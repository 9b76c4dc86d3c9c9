/*
 * Tests the batch print windows QZAB21, QZAB22 and QZAB212 against a batch of four documents. Each
 * test queues dialog answers, may schedule timer callbacks that act on the window, then loads a
 * window by name. That load returns only after the job has run and pumped events, so the callbacks
 * fire mid-job and the checks that follow see the finished run. The checks cover dialog messages,
 * the printed " / 4 " blocks, the print operations, whether the sort file remains, and the
 * window's summary lines and progress box.
 */
#include "../BatchFixture.h"

#include "batchprint/ui/BatchPrintWindow.h"
#include "batchprint/ui/Register.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include "jobrunner/ui/JobWindowParts.h"
#include <gtest/gtest.h>

using namespace tovrin;
using tovrin::test::BatchFixture;
using tovrin::test::plainDoc;

namespace {

// Registers the batch windows so that later `ts.windows.load` and `ts.windows.form` calls can find
// them by name, then builds four plain documents: `arg(i)` for i = 1 gives "AA98000001", up to
// "AA98000004".
struct WindowFixture : BatchFixture {
    WindowFixture()
    {
        batchprint::ui::registerWindows(ts.windows);
        std::vector<test::DocFolderBuilder> d;
        for (int i = 1; i <= 4; ++i) d.push_back(plainDoc(QStringLiteral("AA9800000%1").arg(i)));
        batch(d);
    }
    // Presses the window's "中止" at the job's first event pump.
    void abortAtFirstDocument(const QString& window, const QString& button)
    {
        // With a zero delay the lambda only runs once the event loop is pumped, which happens
        // inside `load`, so the form already exists. A failed ASSERT returns only from the lambda,
        // not from the test.
        QTimer::singleShot(0, [this, window, button] {
            auto* form = ts.windows.form(window);
            ASSERT_NE(form, nullptr);
            auto* abort = form->findChild<QPushButton*>(button);
            ASSERT_NE(abort, nullptr);
            abort->click();
        });
    }
};

} // namespace

// Answers are used in queue order: "text:Y" answers the first prompt and "Yes" answers the abort
// question. After that the job ends without printing a block and leaves the sort file on disk.
TEST(BatchWindow, AbortYesEndsAtOnceAndKeepsTheSortFile)
{
    WindowFixture f;
    f.setCode(QStringLiteral("22"));
    f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("Yes")});
    f.abortAtFirstDocument(QStringLiteral("QZAB22"), QStringLiteral("Command2"));
    f.ts.windows.load(QStringLiteral("QZAB22"));
    EXPECT_TRUE(f.ts.programEnd.ended());
    EXPECT_EQ(f.ts.dialogs.messages(), QStringList{QStringLiteral("中止しますか？")});
    EXPECT_TRUE(f.texts(QStringLiteral(" / 4 ")).empty()); // no block printed
    EXPECT_TRUE(QFile::exists(jobrunner::sortFilePath(f.ts.state())));
    // An empty queue shows that both queued answers were used, so no later prompt went unasked.
    EXPECT_TRUE(f.ts.dialogs.unanswered.isEmpty());
}

TEST(BatchWindow, CloseBoxAsksFirstAndYesDropsThePrint)
{
    // Each case is a reply to the abort question and whether the print must end up dropped.
    struct Case {
        const char* answer;
        bool aborted;
    } cases[] = {{"No", false}, {"Yes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        WindowFixture f;
        f.setCode(QStringLiteral("22"));
        // The trailing "OK" is only asked for on the "No" path, where the job runs on to its end
        // message.
        f.ts.dialogs.queue({QStringLiteral("text:Y"), QString::fromLatin1(c.answer), QStringLiteral("OK")});
        int pages = 0;
        // After the first block: the close box of the title bar.
        QTimer timer;
        // A zero-interval timer fires on every event pump. It polls until the first block is
        // printed, then stops itself so the window is closed exactly once.
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            pages = int(f.texts(QStringLiteral(" / 4 ")).size());
            if (pages == 0) return;
            timer.stop();
            f.ts.windows.form(QStringLiteral("QZAB22"))->close();
        });
        timer.start();
        f.ts.windows.load(QStringLiteral("QZAB22"));
        // `pages` keeps the count seen when the close happened, so 1 proves the close came right
        // after the first block.
        EXPECT_EQ(pages, 1);
        EXPECT_EQ(f.ts.dialogs.messages().value(0), QStringLiteral("中止しますか？"));
        EXPECT_TRUE(f.ts.programEnd.ended());
        // The emptiness check guards `back()`; "dropped" means the last print operation was an
        // Abort.
        const bool dropped = !f.ops().empty() && f.ops().back().kind == platform::PrintOp::Kind::Abort;
        EXPECT_EQ(dropped, c.aborted);
        // With "No" the print goes on to all 4 blocks; with "Yes" it stays at the 1 block already
        // printed.
        EXPECT_EQ(f.texts(QStringLiteral(" / 4 ")).size(), c.aborted ? 1u : 4u);
        // The sort file remains only after an abort; a run that ends normally leaves none.
        EXPECT_EQ(QFile::exists(jobrunner::sortFilePath(f.ts.state())), c.aborted);
        EXPECT_EQ(f.ts.dialogs.messages().contains(QStringLiteral("終了 (QZAB22)")), !c.aborted);
    }
}

// QZAB21 has its abort button as "Command1" and runs with the fixture's default code.
TEST(BatchWindow, AbortNoGoesOnToTheEnd)
{
    WindowFixture f;
    f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("No"), QStringLiteral("OK")});
    f.abortAtFirstDocument(QStringLiteral("QZAB21"), QStringLiteral("Command1"));
    f.ts.windows.load(QStringLiteral("QZAB21"));
    EXPECT_EQ(f.ts.dialogs.messages(),
              (QStringList{QStringLiteral("中止しますか？"), QStringLiteral(" 終了 (QZAB21-1) ")}));
    EXPECT_EQ(f.texts(QStringLiteral(" / 4 ")).size(), 4u);
    // Running to the end removes the sort file.
    EXPECT_FALSE(QFile::exists(jobrunner::sortFilePath(f.ts.state())));
}

TEST(BatchWindow, SummaryAndProgressOnTheWindow)
{
    WindowFixture f;
    f.setCode(QStringLiteral("212"));
    f.ts.state().HeaderText = QStringLiteral("第一課");
    f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
    bool frameShown = false;
    // Frame visibility is read while the job runs. Setting BATCH_GRAB to a file path also saves a
    // picture of the window there.
    QTimer::singleShot(0, [&] {
        // The cast relies on registration having made QZAB212 a `BatchPrintWindow`.
        auto* w = static_cast<batchprint::ui::BatchPrintWindow*>(f.ts.windows.form(QStringLiteral("QZAB212")));
        frameShown = w->findChild<QWidget*>(QStringLiteral("Frame1"))->isVisible();
        if (qEnvironmentVariableIsSet("BATCH_GRAB")) w->grab().save(qEnvironmentVariable("BATCH_GRAB"));
    });
    f.ts.windows.load(QStringLiteral("QZAB212"));
    auto* w = static_cast<batchprint::ui::BatchPrintWindow*>(f.ts.windows.form(QStringLiteral("QZAB212")));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QZAB212　(Tovrin<Morvel支援ソフト>)"));
    const QStringList lines = w->surfaceLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("プリント形式；６件/頁（図あり）")));
    EXPECT_TRUE(lines.contains(QStringLiteral("ヘッダー＝第一課")));
    EXPECT_TRUE(lines.contains(QStringLiteral("全件数＝ 4 ←プリント")));
    EXPECT_TRUE(lines.contains(QStringLiteral("　必要= 4 ")));
    EXPECT_TRUE(frameShown);
    // The progress text begins with a newline and pads the counter as "  4 / 4 ".
    EXPECT_EQ(w->progressText(), QStringLiteral("\n　　プリント処理中   4 / 4 "));
    // The header text appears once in the printed output, in parentheses.
    EXPECT_TRUE(f.texts(QStringLiteral("　(第一課)")).size() == 1u);
}

// While the job runs, the progress frame lies below every line the window printed (the summary
// down to "出力順序=…"), inside the window.
TEST(BatchWindow, ProgressFrameCoversNoPrintedLine)
{
    const struct {
        const char* code;
        const char* window;
    } cases[] = {{"12", "QZAB21"}, {"22", "QZAB22"}, {"212", "QZAB212"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        WindowFixture f;
        f.setCode(QString::fromLatin1(c.code));
        f.ts.state().HeaderText = QStringLiteral("第一課");
        f.ts.state().OutputOrderText = QStringLiteral("番号（古い順）");
        f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
        const QString name = QString::fromLatin1(c.window);
        bool checked = false;
        QTimer::singleShot(0, [&] {
            auto* w = f.ts.windows.form(name);
            auto* frame = w->findChild<QWidget*>(QStringLiteral("Frame1"));
            auto* surface = w->findChild<jobrunner::ui::PrintSurface*>(QStringLiteral("Surface"));
            ASSERT_TRUE(frame && surface);
            // Returning before `checked` is set is allowed only for QZAB22; the check after `load`
            // exempts just that window.
            if (!frame->isVisible()) return; // QZAB22 shows its frame later
            checked = true;
            EXPECT_TRUE(surface->lines().contains(QStringLiteral("出力順序=番号（古い順）")) ||
                        surface->lines().contains(QStringLiteral("出力順序=番号（古い順），順次ソート")));
            // The frame's top must not rise above the last printed text line, and its bottom must
            // stay within the window's height.
            EXPECT_GE(frame->y(), surface->textBottom());
            EXPECT_LE(frame->geometry().bottom(), w->height());
            if (qEnvironmentVariableIsSet("TOVRIN_GRAB_DIR"))
                w->grab().save(qEnvironmentVariable("TOVRIN_GRAB_DIR") + QLatin1Char('/') + name +
                               QStringLiteral("-run.png"));
        });
        f.ts.windows.load(name);
        // Every window except QZAB22 must have shown its frame by the first pump.
        if (name != QLatin1String("QZAB22")) EXPECT_TRUE(checked);
    }
}

// A long batch folder path in QZAB21's progress box loses its middle, so the size note after it
// stays whole; the job's own text is kept whole.
TEST(BatchWindow, LongPathInTheProgressBoxIsShortenedInTheMiddle)
{
    WindowFixture f;
    f.setCode(QStringLiteral("12"));
    const QString path =
        QStringLiteral("/srv/調査/2026年度/第三四半期の定期調査/画像処理装置と給紙機構の関連出願/batch20261213");
    f.ts.state().InputFileName = path;
    f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
    f.ts.windows.load(QStringLiteral("QZAB21"));
    auto* w = static_cast<batchprint::ui::BatchPrintWindow*>(f.ts.windows.form(QStringLiteral("QZAB21")));
    ASSERT_NE(w, nullptr);
    // `progressText` keeps the full path. Only the label's display is shortened.
    EXPECT_EQ(w->progressText(),
              QStringLiteral("\n") + path + QStringLiteral("　　文字サイズ＝普通\n　　プリント処理中  4/4"));
    auto* box = w->findChild<QLabel*>(QStringLiteral("Picture3"));
    // Because the text starts with "\n", the three lines are an empty first line, the path line
    // and the progress line.
    const QStringList shown = box->text().split(QLatin1Char('\n'));
    ASSERT_EQ(shown.size(), 3);
    const QFontMetrics metrics(box->font());
    for (const auto& line : shown)
        EXPECT_LE(metrics.horizontalAdvance(line), box->contentsRect().width()) << line.toStdString();
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("/srv"))) << shown[1].toStdString();
    // U+2026 is the ellipsis that replaces the path's middle, while the start "/srv" and the size
    // note at the end stay whole.
    EXPECT_TRUE(shown[1].contains(QChar(0x2026)));
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral("　　文字サイズ＝普通")));
    EXPECT_EQ(shown[2], QStringLiteral("　　プリント処理中  4/4"));
    // The tooltip holds the whole text minus its leading newline.
    EXPECT_EQ(box->toolTip(), w->progressText().mid(1));
}
