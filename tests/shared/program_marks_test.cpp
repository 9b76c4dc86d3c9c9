#include "shared/ProgramMarks.h"

#include <gtest/gtest.h>

using namespace tovrin::shared;

// Each mark in the program's form and as a browser writes it back; the span is the text's own.
TEST(ProgramMarks, FoundInEveryFormABrowserWritesAndNowhereElse)
{
    const struct {
        const char16_t* text;
        const QString& mark;
        const char16_t* found; // nullptr: not found
    } cases[] = {
        {u"x<CENTER><B>US1</B>", kNumberHeading, u"<CENTER><B>"},
        {u"x<center><b>US1</b>", kNumberHeading, u"<center><b>"},
        {u"<center> <b>US1", kNumberHeading, nullptr},
        {u"a<font color=\"#ff0000\" size='4'><b>■不要■</b></font>b", kUnneededMark,
         u"<font color=\"#ff0000\" size='4'><b>■不要■</b></font>"},
        // A quote opened must be closed by its own kind.
        {u"<font color=\"#ff0000' size=4><B>■不要■</B></font>", kUnneededMark, nullptr},
        {u"<font color=#ff0000 size=4><B>■不要■</B></font>", kUnneededMark,
         u"<font color=#ff0000 size=4><B>■不要■</B></font>"},
        {u"<!--■メモ--><font color=\"#dd0099\">【メモ】 x", kMemoOpen,
         u"<!--■メモ--><font color=\"#dd0099\">【メモ】 "},
        {u"</font><!--■--><br>", kMemoEnd, u"<!--■-->"},
        {u"<!■>", kMemoEnd, u"<!■>"},
        // A comment's end is its own: "<!--■>" is no end mark.
        {u"<!--■>", kMemoEnd, nullptr},
        {u"<!--TITL-->歯車<!--/TITL-->", kTitleClose, u"<!--/TITL-->"},
        {u"<html><!--個別ファイル，Tovrin，Patent Web-->", kIndividualFileMarker, u"<!--個別ファイル，"},
        {u"<img width=\"3\" src=\"h?ticket=&amp;patent=US1\">", kImageTag, u"<img"},
        {u"<IMAGE width=3>", kImageTag, u"<IMAGE"},
        {u"<image width=3>", kImageTag, u"<image"},
        {u"h?ticket=&amp;patent=US1", kPatentParameter, u"&amp;patent="},
        {u"h?ticket=&patent=US1", kPatentParameter, u"&patent="},
        {u"<title>US1</title>", kPageTitleClose, u"</title>"},
        {u"■不要", kUnneededTest, nullptr},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const MarkSpan span = findProgramMark(text, c.mark);
        if (!c.found) {
            EXPECT_FALSE(span);
            continue;
        }
        ASSERT_TRUE(span);
        EXPECT_EQ(text.mid(span.at, span.size), QString::fromUtf16(c.found));
    }
    // From a position on, and the text between two marks.
    const QString two = QStringLiteral("<B>■不要■</B> <b>■不要■</b>");
    EXPECT_EQ(findProgramMark(two, kUnneededTest, 1).at, 12);
    bool found = false;
    EXPECT_EQ(textBetweenMarks(u"<!--TITL--><center>歯車<!--/TITL-->", kTitleOpen, kTitleClose, &found),
              QStringLiteral("<center>歯車"));
    EXPECT_TRUE(found);
    EXPECT_TRUE(textBetweenMarks(u"<TITLE>US1", kPageTitleOpen, kPageTitleClose, &found).isEmpty());
    EXPECT_FALSE(found);
}
