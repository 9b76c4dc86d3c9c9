#include "shared/HtmlEscape.h"
#include "support/Text.h"
#include "shared/HtmlTag.h"
#include "shared/NarrowText.h"

#include <gtest/gtest.h>

using namespace tovrin;

namespace {
using tovrin::test::s;
} // namespace

// Each narrowing keeps its callers' own forms: the bibliographic fields and the statistics keep
// small kana and case, the number and citation tools fold to upper case and narrow small kana.
TEST(NarrowText, EachCallerKeepsItsForm)
{
    const struct {
        const char16_t* in;
        const char16_t* halfWidth; // ToHalfWidth: bibliographic fields, applicant statistics
        const char16_t* upper;     // narrowUpper: number links, citation targets, exam progress
        const char16_t* digits;    // narrowDigits: era years, WO years
    } cases[] = {
        {u"特開２０１９－１２３４５６", u"特開2019-123456", u"特開2019-123456", u"特開2019－123456"},
        {u"ｕｓｐ５１２３　abc", u"usp5123 abc", u"USP5123 ABC", u"ｕｓｐ5123　abc"},
        {u"ガパア・ーヴ", u"ｶﾞﾊﾟｱ･ｰｳﾞ", u"ｶﾞﾊﾟｱ･ｰｳﾞ", u"ガパア・ーヴ"},
        {u"霞ヶ関ヮヰヱヵ", u"霞ヶ関ヮヰヱヵ", u"霞ｹ関ﾜｲｴｶ", u"霞ヶ関ヮヰヱヵ"},
        {u"’‘”“−", u"'`\"\"-", u"’‘”“−", u"’‘”“−"},
        {u"漢字ひらがな", u"漢字ひらがな", u"漢字ひらがな", u"漢字ひらがな"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.in).toStdString());
        EXPECT_EQ(shared::ToHalfWidth(s(c.in)), s(c.halfWidth));
        EXPECT_EQ(shared::narrowUpper(s(c.in)), s(c.upper));
        EXPECT_EQ(shared::narrowDigits(s(c.in)), s(c.digits));
    }
}

// Page text keeps its quotes (the lists' titles); attribute values and the Patent Web files escape
// them, as Qt's own escaping does.
TEST(HtmlEscape, TextAndAttributeForms)
{
    const struct {
        const char* in;
        const char* text;
        const char* attribute;
    } cases[] = {
        {"plain", "plain", "plain"},
        {"a<b>&\"c\"'", "a&lt;b&gt;&amp;\"c\"'", "a&lt;b&gt;&amp;&quot;c&quot;'"},
        {"&amp;", "&amp;amp;", "&amp;amp;"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const QString in = QString::fromUtf8(c.in);
        SCOPED_TRACE(c.in);
        EXPECT_EQ(shared::escapeHtmlKeepingQuotes(in), QString::fromUtf8(c.text));
        EXPECT_EQ(shared::escapeHtmlWithQuotes(in), QString::fromUtf8(c.attribute));
        EXPECT_EQ(shared::escapeHtmlWithQuotes(in), in.toHtmlEscaped());
    }
}

// An attribute is read as a browser reads it, whichever quotes its value wears.
TEST(HtmlTag, AttributeValuesWithoutTheirQuotes)
{
    const struct {
        const char* text;
        const char* value; // nullptr: none
    } cases[] = {
        {"<img src=/a/b.gif>", "/a/b.gif"},
        {"<IMG SRC=\"/a/b.gif*OFFLINE\">", "/a/b.gif*OFFLINE"},
        {"<img alt='x y' src = '/a/b.gif' width=3>", "/a/b.gif"},
        {"<img alt=\"src=/x.gif\" src=\"/y.gif\">", "/y.gif"},
        {"<img\nSrc=\"/n.gif\"/>", "/n.gif"},
        {"<img alt=\"x\">", nullptr},
        {"<img src=\"/open.gif>", nullptr},
        // A tag never closed ends at the next "<".
        {"<img alt=x <p>src=/later.gif>", nullptr},
        {"<img src=/cut.gif<p>", "/cut.gif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const qsizetype at = shared::findStartTag(text, u"img");
        ASSERT_EQ(at, 0);
        const auto v = shared::tagAttribute(text, at, u"src");
        EXPECT_EQ(v.has_value(), c.value != nullptr);
        if (c.value) EXPECT_EQ(*v, QString::fromUtf8(c.value));
    }
    EXPECT_EQ(shared::findStartTag(u"<image src=x><IMG src=y>", u"img"), 13);
    EXPECT_EQ(shared::findStartTag(u"<p>no picture", u"img"), -1);
}
