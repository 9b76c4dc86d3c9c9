/*
 * Tests the US window QZUS2 directly, without RunnerFixture. SetUp writes a batch of three US
 * document folders into a temporary directory, records it in session state with input kind 2 and
 * output mode 12, and registers the job windows. Loading QZUS2 then runs the whole job inside its
 * load. Tests queue dialog answers and may schedule a click on the abort button with a zero-delay
 * timer, which fires once the job pumps events. Messages, printer operations and widgets are
 * checked afterwards.
 */
#include "support/UsDocFolder.h"

#include "jobrunner/ui/DropClockFrame.h"
#include "jobrunner/ui/QZUS2.h"
#include "jobrunner/ui/Register.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::test;
using namespace tovrin::test::us;
using platform::PrintOp;

namespace {

struct UsWindowTest : ::testing::Test {
    TempDir tmp;
    TestSession ts;

    void SetUp() override
    {
        // Registration has to precede ts.windows.load, which looks the form up by name.
        jobrunner::ui::registerWindows(ts.windows);
        std::vector<DocFolderBuilder> builders;
        for (const auto& d : threeDocs()) builders.push_back(usFolder(d));
        const auto folders = writeBatch(tmp.file(S("batch")), builders);
        auto& st = ts.state();
        recordBatch(st, tmp.file(S("batch")), folders);
        st.InputKind = 2;
        // Data and program folders both point at the temporary directory, so files the job writes
        // land there.
        st.DataFolder = tmp.path();
        st.ProgramFolder = tmp.path();
        st.OutputModeCode = S("12");
        st.OutputOrder = 1;
        st.ProductTitle = S("Tovrin");
        st.VersionText = S("V8.342");
    }
    // qobject_cast gives null when no QZUS2 form is loaded under that name.
    jobrunner::ui::QZUS2* window() { return qobject_cast<jobrunner::ui::QZUS2*>(ts.windows.form(S("QZUS2"))); }
};

} // namespace

TEST_F(UsWindowTest, RunsTheJobInItsLoadEventAndEnds)
{
    ts.dialogs.queue({S("text:Y"), S("OK")});
    ts.windows.load(S("QZUS2"));
    auto* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(ts.programEnd.ended());
    EXPECT_EQ(ts.dialogs.messages(), QStringList{S("終了 (QZUS2)")});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), S("QZUS2"));
    EXPECT_TRUE(w->findChild<QPushButton*>(S("Command7"))->isVisibleTo(w)); // "終了確認" shown at the end
    EXPECT_FALSE(w->findChild<QWidget*>(S("Frame1"))->isVisibleTo(w));
    EXPECT_EQ(w->findChild<QPushButton*>(S("Command1"))->text(), S("中止"));
    EXPECT_EQ(w->findChild<QLabel*>(S("Picture3"))->text(), S("\n　　処理中   3 / 3 "));
    // The printer stands at page 1 with no open document, so the print job was closed at the end.
    EXPECT_EQ(ts.printer.page(), 1);
    EXPECT_EQ(ts.printer.inDocument(), false);
}

TEST_F(UsWindowTest, AbortDuringTheJobEndsWithoutEndMessageOrPages)
{
    // "中止" is pressed while the first document waits at the event pump; Yes.
    ts.dialogs.queue({S("text:Y"), S("Yes")});
    // The guard on window() keeps the lambda harmless if it fires when no window exists; the click
    // is answered by the queued "Yes".
    QTimer::singleShot(0, [this] {
        if (auto* w = window()) w->findChild<QPushButton*>(S("Command1"))->click();
    });
    ts.windows.load(S("QZUS2"));
    EXPECT_TRUE(ts.programEnd.ended());
    ASSERT_EQ(ts.dialogs.messages(), QStringList{S("中止しますか？")});
    EXPECT_EQ(ts.dialogs.transcript.back().title, S("プリント中止"));
    EXPECT_FALSE(window()->isVisible());
    // Counts the printer operations by kind: an abort must never end the document, and may abort
    // it at most once.
    int ended = 0, aborted = 0;
    for (const auto& op : ts.printer.ops()) {
        ended += op.kind == PrintOp::Kind::End;
        aborted += op.kind == PrintOp::Kind::Abort;
    }
    EXPECT_EQ(ended, 0);
    EXPECT_LE(aborted, 1);
    EXPECT_FALSE(ts.printedTexts().contains(S(" 2 / 3 "))); // stopped before the second document
}

TEST_F(UsWindowTest, AbortAnsweredNoGoesOn)
{
    // "No" to the abort question lets the job run on to its normal end, whose message the OK
    // answers.
    ts.dialogs.queue({S("text:Y"), S("No"), S("OK")});
    QTimer::singleShot(0, [this] {
        if (auto* w = window()) w->findChild<QPushButton*>(S("Command1"))->click();
    });
    ts.windows.load(S("QZUS2"));
    EXPECT_EQ(ts.dialogs.messages(), (QStringList{S("中止しますか？"), S("終了 (QZUS2)")}));
    EXPECT_TRUE(ts.printedTexts().contains(S(" 3 / 3 ")));
}

TEST_F(UsWindowTest, DropOnTheFrameWritesTheTime)
{
    ts.clock.set(QDateTime(QDate(2026, 1, 5), QTime(7, 4, 9)));
    ts.dialogs.queue({S("text:"), S("OK")}); // refused: the window stays with its surface
    ts.windows.load(S("QZUS2"));
    auto* w = window();
    ASSERT_NE(w, nullptr);
    auto* frame = w->findChild<jobrunner::ui::DropClockFrame*>(S("Frame1"));
    ASSERT_NE(frame, nullptr);
    frame->show();
    QMimeData mime;
    mime.setText(S("x"));
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Delivered to the frame as the window system does at the end of a drag.
    QObject* target = frame;
    target->event(&drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_FALSE(w->surfaceLines().isEmpty());
    EXPECT_EQ(w->surfaceLines().last(), S("07:04:09"));
    // A second drop adds one more line, so each drop appends the time rather than replacing it.
    const qsizetype before = w->surfaceLines().size();
    target->event(&drop);
    EXPECT_EQ(w->surfaceLines().size(), before + 1);
}

TEST_F(UsWindowTest, SummaryOnScreen)
{
    // Stop at the confirmation to look at the summary as the user sees it.
    ts.state().HeaderText = S("Team A");
    // Built directly from the session instead of through ts.windows.load, so the job does not run
    // and the summary can be written by hand; the test deletes the window itself.
    auto* w = new jobrunner::ui::QZUS2(*ts.session);
    w->clearSurface();
    for (const auto& line :
         {S(""), S(""), S(""), S("ヘッダー＝Team A"), S(""), S(""), S("全件数＝ 3 ←処理対象"), S("　必要= 2 "),
          S("　不要= 1 "), S("注．処理時間；１件当たり数秒"), S(""), S("出力順序=【古い順】")})
        w->writeLine(line);
    w->showProgress(S("　　処理中   1 / 3 "));
    w->setFrameVisible(true);
    w->show();
    const QImage img = w->grab().toImage();
    if (qEnvironmentVariableIsSet("US_GRAB")) img.save(qEnvironmentVariable("US_GRAB"));
    // Integer division gives an expected width of 547 pixels.
    EXPECT_EQ(img.width(), 8208 / 15);
    // The frame is painted in its red.
    EXPECT_EQ(img.pixelColor(1680 / 15 + 3, 2760 / 15 + 3), QColor(255, 128, 128));
    delete w;
}
