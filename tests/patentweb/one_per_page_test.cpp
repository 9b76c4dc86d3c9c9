#include "patentweb/OnePerPage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::patentweb;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
} // namespace

TEST(OnePerPage, AttachmentLines)
{
    struct Case {
        const char* line;
        const char* text;  // nullptr: not printed
        double size;       // 0: no size
        const char* name;  // nullptr: no name
    } cases[] = {
        {"回覧: 特許部", "回覧: 特許部", 0, nullptr},
        {"", "", 0, nullptr},
        {"<font size = 14>", nullptr, 14, nullptr},
        {"< font size= 12 >rest", nullptr, 12, nullptr},
        {"<fontname=ＭＳ ゴシック>", nullptr, 0, "ＭＳ ゴシック"},
        {"<FontSize=14>", nullptr, 0, nullptr}, // case-sensitive
        {"<font size=big>", nullptr, 0, nullptr},
        {"<fontsize 14>", nullptr, 0, nullptr},
        {"<b>never closed", nullptr, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const AttachmentStep s = attachmentStep(S(c.line));
        EXPECT_EQ(s.text.has_value(), c.text != nullptr);
        if (c.text) EXPECT_EQ(*s.text, S(c.text));
        EXPECT_EQ(s.fontSize.value_or(0), c.size);
        EXPECT_EQ(s.fontName.has_value(), c.name != nullptr);
        if (c.name) EXPECT_EQ(*s.fontName, S(c.name));
    }

    test::TempDir dir;
    QStringList many;
    for (int i = 1; i <= 150; ++i) many << QString::number(i);
    dir.writeLines(S("S回覧.txt"), many);
    const QStringList read = readAttachmentLines(dir.path(), S("s回覧.TXT"));
    ASSERT_EQ(read.size(), 100);
    EXPECT_EQ(read.last(), S("100"));
    EXPECT_TRUE(readAttachmentLines(dir.path(), S("../S回覧.txt")).isEmpty());
    EXPECT_TRUE(readAttachmentLines(dir.path(), S("S添付なし.txt")).isEmpty());
}

TEST(OnePerPage, HeaderMarkAndDrawingPlace)
{
    EXPECT_EQ(claimsMark(1), S("　　　(代ｸ)"));
    EXPECT_EQ(claimsMark(2), S("　　　(全ｸ)"));
    EXPECT_EQ(claimsMark(3), QString());
    EXPECT_EQ(claimsMark(4), QString());
    const DrawingPlace left = drawingPlace(63.6, 8, 0, 12);
    EXPECT_NEAR(left.x, 119.2, 1e-9);
    EXPECT_NEAR(left.y, 38, 1e-9);
    // Texts that went on in the right column up to line 20: under that line.
    EXPECT_NEAR(drawingPlace(90, 0, 1, 20).y, 94.3, 1e-9);
    EXPECT_NEAR(drawingPlace(90, 0, 1, 20).x, 106, 1e-9);
}
