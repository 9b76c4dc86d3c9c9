#include "shared/HtmlEscape.h"
#include "shared/NarrowText.h"

#include <gtest/gtest.h>

using namespace tovrin;

namespace {
QString s(const char16_t* text) { return QString::fromUtf16(text); }
} // namespace

// Each narrowing keeps its callers' own forms: the bibliographic fields and the statistics keep
// small kana and case, the number and citation tools fold to upper case and narrow small kana.
TEST(NarrowText, EachCallerKeepsItsForm)
{
    const struct {
        const char16_t* in;
        const char16_t* halfWidth;   // ToHalfWidth: bibliographic fields, applicant statistics
        const char16_t* upper;       // narrowUpper: number links, citation targets, exam progress
        const char16_t* digits;      // narrowDigits: era years, WO years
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
