#include "../../intake/e2e/DriveScript.h"
#include "support/Text.h"
#include "support/FullRecordPage.h"

#include <QImage>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {
using tovrin::test::S;
} // namespace

// Start window → "ﾌｧｲﾙ作成" → PatWebF → the processed file, opened in the browser; then the file
// chosen again is classed as a processed Patent Web file.
TEST(HtmlFileDrive, StartWindowToPatWebFAndBack)
{
    test::TempDir dir;
    const QHash<QString, QString> vars{{S("TMP"), dir.path()}};
    dir.writeLines(S("data/PW030512.htm"), test::fullRecordPage(test::threeFullRecords()));

    const auto r = test::runDriveScript(S("patentweb/drive/html_file.drive"), vars, dir.path());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.openedWindows().contains(S("PatWebF")));
    const QString out = dir.file(S("data/PW030512-F.htm"));
    const QStringList lines = test::readLines(out);
    ASSERT_GT(lines.size(), 12);
    EXPECT_EQ(lines[3], S("<!Tovrin>"));
    EXPECT_EQ(lines.join(S("\n")).count(S("[Next]")), 3);
    bool launched = false;
    for (const auto& e : r.log)
        if (e.value(S("launch")).toString().size() > 0)
            launched = launched || e.value(S("args")).toArray().contains(out) || e.value(S("launch")).toString() == out;
    EXPECT_TRUE(launched);
    bool ended = false;
    for (const auto& d : r.dialogs()) ended = ended || d.value(S("text")).toString() == S("終了 (PatWebF)");
    EXPECT_TRUE(ended);
    EXPECT_FALSE(QImage(dir.file(S("patwebf.png"))).isNull());

    const auto again = test::runDriveScript(S("patentweb/drive/processed_file_choice.drive"), vars, dir.path());
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(again.dump(S("KEISIKI.Command4")).value(S("caption")).toString(), S("PatentWeb／Next付きﾌｧｲﾙ"));
    EXPECT_EQ(again.state.value(S("ProcessedInputFlag")).toInt(), 1);
}
