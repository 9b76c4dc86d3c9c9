#include "RunnerFixture.h"
#include "support/Text.h"

#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {
using tovrin::test::s;
const QStringList kJobWindows = {QStringLiteral("PatWeb3K"), QStringLiteral("PatWebF"), QStringLiteral("PatWeb1"),
                                 QStringLiteral("PatWeb2"),  QStringLiteral("PatWeb3"), QStringLiteral("QzpWeb1"),
                                 QStringLiteral("QzpWeb3"),  QStringLiteral("QZAB21"),  QStringLiteral("QZAB22"),
                                 QStringLiteral("QZAB212"),  QStringLiteral("QZUS2")};
} // namespace

// Every route of the dispatch: which windows open, whether the program ends, and the end message.
TEST(RunnerDispatch, Routes)
{
    enum Flags { None = 0, Processed = 1, Reopen = 2, Kob = 4, Files = 8, Ending = 16 };
    struct Case {
        int kind;
        const char* code;
        int flags;
        QStringList openings;
        QString message; // the end message; empty when none
        bool ended;
    };
    const QString end = s(u"終了 (QZAB2-2) ERC=");
    auto unknown = [](const char16_t* code) {
        return s(u"★プリント形式エラー･･･出力コード「") + s(code) + s(u"」は処理できません\n");
    };
    const Case cases[] = {
        // Patent Web pages: the first window that keeps the job wins …
        {3, "14", Processed | Ending, {QStringLiteral("PatWeb3K")}, {}, true},
        {3, "8", Processed | Ending, {QStringLiteral("PatWeb3K")}, {}, true},
        {3, "8", Ending, {QStringLiteral("PatWebF")}, {}, true},
        {3, "41", Ending, {QStringLiteral("PatWeb1")}, {}, true},
        {3, "2", Ending, {QStringLiteral("PatWeb2")}, {}, true},
        {3, "14", Ending, {QStringLiteral("PatWeb3")}, {}, true},
        // … a window whose load comes back lets the next test run, then the end code.
        {3,
         "14",
         Processed,
         {QStringLiteral("PatWeb3K"), QStringLiteral("PatWeb3")},
         end + QStringLiteral("D42-14-"),
         true},
        {3, "PWCit", None, {QStringLiteral("PWCit")}, {}, false},
        {3, "PwFam", None, {QStringLiteral("PwFam")}, {}, false},
        // No window takes the code: the line before the end code names the choice.
        {3,
         "",
         Ending,
         {},
         s(u"「処理の基本形式：なし」は，Patent Webのページでは処理できません。\n") + end + QStringLiteral("D42--"),
         true},
        {3,
         "3",
         Ending,
         {},
         s(u"「出力コード 3」は，Patent Webのページでは処理できません。\n") + end + QStringLiteral("D42-3-"),
         true},
        // Morvel web pages.
        {4, "41", Ending, {QStringLiteral("QzpWeb1")}, {}, true},
        {4, "42", Ending, {QStringLiteral("QzpWeb1")}, {}, true},
        {4, "8", Ending, {QStringLiteral("QzpWeb3")}, {}, true},
        {4, "41", None, {QStringLiteral("QzpWeb1"), QStringLiteral("QzpWeb3")}, end + QStringLiteral("E42"), true},
        // US batch data.
        {2, "12", Ending, {QStringLiteral("QZUS2")}, {}, true},
        {2, "7", Ending, {QStringLiteral("QZUS2")}, {}, true},
        {2, "41", Ending, {}, unknown(u"41") + end + QStringLiteral("C42"), true}, // the message names the code
        {0, "1", Ending, {}, end + QStringLiteral("C42"), true},
        // Batch data: hand-overs before the sort pass …
        {1, "1", Reopen, {QStringLiteral("QzpWebWDbun")}, {}, false},
        {1, "51", None, {QStringLiteral("QZTOKEI1")}, {}, false},
        {1, "8", Kob | Files, {QStringLiteral("HTMLBrws")}, {}, false},
        // … and after it.
        {1, "11", Ending, {QStringLiteral("QZAB21")}, {}, true},
        {1, "16", None, {QStringLiteral("QZAB21")}, end + QStringLiteral("G43-2"), true},
        {1, "22", None, {QStringLiteral("QZAB22")}, end + QStringLiteral("G43-3"), true},
        {1, "212", None, {QStringLiteral("QZAB212")}, end + QStringLiteral("G43-4"), true},
        {1, "41", None, {QStringLiteral("QZAB24")}, {}, false}, // the viewer stays in charge
        {1, "99", None, {}, unknown(u"99") + end, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " code " << c.code << " flags " << c.flags);
        test::RunnerFixture f;
        if (c.flags & Ending) f.endingWindows(kJobWindows);
        f.batch(test::RunnerFixture::numbered(3));
        auto& st = f.ts.state();
        st.InputKind = c.kind;
        st.OutputModeCode = QString::fromLatin1(c.code);
        st.ProcessedInputFlag = c.flags & Processed ? 1 : 0;
        st.ReopenWordData = c.flags & Reopen ? 1 : 0;
        st.KobFileInput = c.flags & Kob ? 1 : 0;
        st.FileCount = c.flags & Files ? 2 : 0;
        if (!c.message.isEmpty()) f.ts.dialogs.queue(QStringLiteral("OK"));
        f.run();
        EXPECT_EQ(f.openings(), c.openings);
        EXPECT_EQ(f.ts.dialogs.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(f.ts.programEnd.ended(), c.ended);
        EXPECT_TRUE(f.ts.dialogs.unanswered.isEmpty());
        EXPECT_TRUE(f.output.calls.isEmpty()); // none of these is the runner's own output
        if (!c.ended && c.code != QLatin1String("51"))
            EXPECT_FALSE(f.ts.windows.isVisible(QStringLiteral("QZAB2"))); // hand-over exit hides the runner
    }
}

TEST(RunnerDispatch, SortedBeforeTheJobWindowsAndFormatError)
{
    test::RunnerFixture f;
    f.batch(test::RunnerFixture::numbered(4));
    auto& st = f.ts.state();
    st.OutputModeCode = QStringLiteral("99");
    f.ts.dialogs.queue(QStringLiteral("OK"));
    f.run();
    auto* runner = f.runner();
    ASSERT_TRUE(runner);
    EXPECT_EQ(st.SortCount, 4);
    EXPECT_EQ(runner->endCode(), QString());
    auto* endButton = runner->findChild<QPushButton*>(QStringLiteral("Command7"));
    EXPECT_EQ(endButton->text(), s(u"★プリント形式エラー"));
    EXPECT_FALSE(QFile::exists(f.sortFile())); // the normal end deletes the sort file

    // A folder of one file per patent with no files is sorted and made by the runner itself.
    test::RunnerFixture kob;
    kob.batch(test::RunnerFixture::numbered(2));
    kob.ts.state().OutputModeCode = QStringLiteral("8");
    kob.ts.state().KobFileInput = 1;
    kob.ts.dialogs.queue({QStringLiteral("text:N"), QStringLiteral("OK")});
    kob.run();
    EXPECT_EQ(kob.openings(), QStringList());
    EXPECT_EQ(kob.runner()->endCode(), QStringLiteral("910"));
}

TEST(RunnerDispatch, StatisticsLeaveTheRunnerLoaded)
{
    test::RunnerFixture f;
    f.batch(test::RunnerFixture::numbered(1));
    f.ts.state().OutputModeCode = QStringLiteral("51");
    f.run();
    ASSERT_TRUE(f.runner());
    EXPECT_EQ(f.runner()->endCode(), QStringLiteral("43"));
    EXPECT_FALSE(QFile::exists(f.sortFile())); // no sort pass
}
