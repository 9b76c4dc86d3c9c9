// What the runner says when no window of the input takes a choice, and where each job writes the
// file the options window names (the file the name's question is about).
#include "jobrunner/ListFiles.h"
#include "jobrunner/RunnerJob.h"
#include "platform/ProgramEnd.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

struct SilentRunnerView : jobrunner::RunnerJobView {
    void clearSurface() override {}
    void writeLine(const QString&) override {}
    void showProgress(const QString&) override {}
    void setFrameVisible(bool) override {}
    void setAbortVisible(bool) override {}
    void showEndButton(const QString&) override {}
    void beep() override {}
    void bringToFront() override {}
};

} // namespace

// A code no Patent Web window takes keeps its end code, and the line before it names the choice
// and the input; a window that was opened and came back ends with the code alone.
TEST(NamedOutputs, APatentWebCodeNoWindowTakesIsNamedBeforeItsEndCode)
{
    struct Case {
        const char* code;
        const char* choice; // "" : no line before the code
    } cases[] = {{"6", "ﾌｧｲﾙ作成：分野,要約,手段(図なし)（テキスト）"},
                 {"5", "ﾌｧｲﾙ作成：分野,要約,手段(図あり)（Word）"},
                 {"42", "出力コード 42"},
                 {"8", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        test::TestSession ts;
        auto& s = ts.state();
        s.InputKind = shared::kPatentWebInput;
        s.OutputModeCode = QString::fromLatin1(c.code);
        ts.dialogs.queue({QStringLiteral("OK")});
        SilentRunnerView view;
        jobrunner::RunnerJob job(*ts.session, view);
        job.run();
        const QString code = QStringLiteral("D42-%1-").arg(s.OutputModeCode);
        EXPECT_EQ(job.endCode(), code);
        ASSERT_FALSE(ts.dialogs.messages().isEmpty());
        const QString said = ts.dialogs.messages().last();
        const QString line = QString::fromUtf8(c.choice);
        const QString expected =
            (line.isEmpty()
                 ? QString()
                 : QStringLiteral("「") + line + QStringLiteral("」は，Patent Webのページでは処理できません。\n")) +
            QStringLiteral("終了 (QZAB2-2) ERC=") + code;
        EXPECT_TRUE(said.startsWith(expected)) << said.toStdString();
    }
}

TEST(NamedOutputs, EachJobsFileUnderTheGivenName)
{
    struct Case {
        int input;
        const char* code;
        const char* name;
        const char* path; // "" : the job writes no file under the name
    } cases[] = {
        {shared::kBatchInput, "6", "QZ.TXT", "/data/QZ.TXT"},
        {shared::kBatchInput, "5", "SZ.TXT", "/data/SZ.doc"}, // the Word list's ".doc"
        {shared::kBatchInput, "8", "/elsewhere/SB.HTM", "/elsewhere/SB.HTM"},
        {shared::kBatchInput, "14", "QZ.TXT", ""}, // printed
        {shared::kUsBatchInput, "7", "SB.TXT", "/data/SB.TXT"},
        {shared::kMorvelWebInput, "6", "/elsewhere/QZ.TXT", "/data/QZ.TXT"}, // always in the data folder
        {shared::kMorvelWebInput, "5", "SZ.DOC", ""},                        // typed into its template in place
        {shared::kPatentWebInput, "8", "SB.HTM", "/source/SB.HTM"},
        {shared::kPatentWebInput, "6", "QZ.TXT", ""}, // no window takes it
        {shared::kBatchInput, "6", "", ""},
    };
    shared::SharedState s;
    s.DataFolder = QStringLiteral("/data");
    s.SourceFolder = QStringLiteral("/source");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input << " " << c.code << " " << c.name);
        s.InputKind = c.input;
        s.OutputModeCode = QString::fromLatin1(c.code);
        s.OutputFileName = QString::fromLatin1(c.name);
        EXPECT_EQ(jobrunner::NamedOutputPath(s), QString::fromLatin1(c.path));
    }
    s.InputKind = shared::kPatentWebInput;
    s.OutputModeCode = QStringLiteral("8");
    s.ProcessedInputFlag = 1; // PatWeb3K names its files itself
    EXPECT_EQ(jobrunner::NamedOutputPath(s), QString());
}
