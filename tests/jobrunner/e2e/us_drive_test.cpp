#include "../us_fixture.h"

#include "ScriptRunner.h"
#include "support/TempDir.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::test::us;

namespace {

using tovrin::test::logEntries;

using tovrin::test::pdfText;

} // namespace

// US batch data as the options window leaves it goes from the job runner to the US job window,
// which prints three documents a page; the PDF is read back.
TEST(UsDrive, JobRunnerHandsUsBatchDataToTheUsJobWindow)
{
    test::TempDir dir;
    std::vector<test::DocFolderBuilder> builders;
    auto docs = threeDocs();
    docs[2].number = S("10123458"); // an eight-digit number, as every one since 2018
    for (const auto& d : docs) builders.push_back(usFolder(d));
    const auto folders = test::writeBatch(dir.file(S("data/usbatch")), builders);

    QStringList script = {
        S("program-folder ") + dir.file(S("prog")),
        S("data-root ") + dir.file(S("home")),
        S("state ProductTitle TovrinEx"),
        S("state VersionText V8.342"),
        S("state InputKind 2"),
        S("state OutputModeCode 12"),
        S("state OutputOrder 1"),
        S("state DataFolder ") + dir.file(S("data")),
        S("state ItemCount 3"),
    };
    for (int i = 0; i < 3; ++i) script << S("state ItemFolders(1,%1) %2").arg(i + 1).arg(folders[size_t(i)]);
    // What the window prints on itself, the drop clock's time too, is read by dump.
    script << S("answer text:Y") << S("answer OK") << S("on-text QZUS2.Picture3 \"1 /\" drop QZUS2.Frame1 ") + dir.path()
           << S("on-text QZUS2.Picture3 \"1 /\" dump QZUS2.Surface") << S("open QZAB2") << S("expect-end");
    drive::ScriptRunner::Options options;
    options.logPath = dir.file(S("log.jsonl"));
    options.pdfPath = dir.file(S("us.pdf"));
    drive::ScriptRunner runner(options);
    const bool ok = runner.run(script, S("us"));
    QStringList windows, prompts;
    for (const auto& e : logEntries(options.logPath)) {
        if (e.value(S("event")).toString() == S("open")) windows << e.value(S("window")).toString();
        if (e.contains(S("dialog"))) prompts << e.value(S("text")).toString();
    }
    ASSERT_TRUE(ok) << runner.error().toStdString() << "\n" << windows.join(S(" ")).toStdString() << "\n"
                    << prompts.join(S(" | ")).toStdString();
    EXPECT_EQ(windows, (QStringList{S("QZAB2"), S("QZUS2")}));
    EXPECT_EQ(prompts.last(), S("終了 (QZUS2)"));
    QString surface;
    for (const auto& e : logEntries(options.logPath))
        if (e.value(S("control")).toString() == S("QZUS2.Surface")) surface = e.value(S("text")).toString();
    EXPECT_TRUE(surface.contains(S("全件数＝ 3 ←処理対象"))) << surface.toStdString();
    EXPECT_TRUE(surface.contains(S("出力順序=【古い順】"))) << surface.toStdString();
    EXPECT_TRUE(surface.contains(QRegularExpression(S("\\d\\d:\\d\\d:\\d\\d")))) << surface.toStdString();
    const QString text = pdfText(options.pdfPath);
    // Each number stands apart from the issue date that follows it on its line.
    for (const char* want : {"5,123,456 (Jun. 2, 1998)", "10123458 (Jul. 7, 1998)", "No Assignee", "Sheet feeding apparatus", "Ink ribbon cassette",
                             "TovrinEx V8.342 for Morvel"})
        EXPECT_TRUE(text.contains(S(want))) << want << "\n" << text.toStdString();
    EXPECT_LT(text.indexOf(S("5,123,456")), text.indexOf(S("10123458")));
    EXPECT_TRUE(text.contains(QRegularExpression(S("-\\s*1\\s*-")))); // the page number in the foot
    if (qEnvironmentVariableIsSet("US_PDF")) QFile::copy(options.pdfPath, qEnvironmentVariable("US_PDF"));
}
