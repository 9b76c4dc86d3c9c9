/*
 * Checks three HTML text helpers: decodeCharacterReferences turns each reference into its letters
 * in one pass, namedReferenceLetters looks up one name in the reference table, and fragmentText
 * cuts tags, comments and declarations before decoding the rest. Each decodes only once, so a
 * reference whose letters spell another reference stays as that text.
 */
#include "shared/HtmlText.h"

#include "support/Text.h"

#include <gtest/gtest.h>

namespace tovrin::shared {
namespace {
using test::S;

// A numeric reference may lack its semicolon, &#146; and &#128; give ’ and €, zero, surrogate and
// out-of-range numbers all give one output, and "&notit;" decodes "&not" while unknown names and
// bare ampersands stay.
TEST(HtmlText, DecodesEveryReferenceOnceAsABrowserShowsIt)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Smith &amp; Wesson", "Smith & Wesson"},
        {"a &lt;b&gt; &quot;c&quot; &apos;d&apos;", "a <b> \"c\" 'd'"},
        {"Ren&eacute; M&uuml;ller &AElig;r&oslash;", "René Müller Ærø"},
        {"O&rsquo;Brien &ndash; &hellip;", "O’Brien – …"},
        {"&#0038; &#38; &#x26; &#X0026; &#38 x", "& & & & & x"},
        {"&#0038;lt; &amp;amp; &#x26;#38;", "&lt; &amp; &#38;"},
        {"&#146;s &#128;", "’s €"},
        {"&#0; &#xD800; &#x110000; &#99999999999;", "\xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"a&nbsp;b&#0160;c&#xa0;d&nbsp", "a b c d "},
        {"&NotEqualTilde; &Afr;", "\xE2\x89\x82\xCC\xB8 \xF0\x9D\x94\x84"},
        {"&copy 2026 &notit; &noSuch; & x &#; &#x;", "© 2026 ¬it; &noSuch; & x &#; &#x;"},
        {"AT&T R&D", "AT&T R&D"},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeCharacterReferences(S(c.in)), S(c.out)) << c.in;
}

// One name of the table, as written after "&": a no-break space stays one.
TEST(HtmlText, NamedReferenceLetters)
{
    // The whole name must match one entry: an extra letter, full-width letters or an inner
    // semicolon give nothing, and only some entries, such as nbsp and copy, match without a
    // semicolon.
    const struct {
        const char16_t* name;
        const char16_t* letters;
    } cases[] = {
        {u"nbsp;", u"\u00a0"},
        {u"nbsp", u"\u00a0"},
        {u"amp;", u"&"},
        {u"NotEqualTilde;", u"\u2242\u0338"},
        {u"Afr;", u"\U0001D504"},
        {u"copy", u"\u00a9"},
        {u"notit;", u""},
        {u"foo;", u""},
        {u"", u""},
        {u";", u""},
        {u"nb;sp", u""},
        {u"ｎｂｓｐ;", u""},
        {u"CounterClockwiseContourIntegral;", u"\u2233"},
        {u"CounterClockwiseContourIntegralX;", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(namedReferenceLetters(QString::fromUtf16(c.name)), QString::fromUtf16(c.letters))
            << QString::fromUtf16(c.name).toStdString();
}

TEST(HtmlText, FragmentTextCutsTagsThenDecodes)
{
    // A '>' inside a quoted attribute does not end the tag, a '<' that opens no tag stays text,
    // and a tag left open drops everything after it.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<B>Acme &amp; Co.</B>", "Acme & Co."},
        {"<font size=\"2\" title=\"a>b\">x</font><br/>y", "xy"},
        {"a<!-- <b> -->b<!DOCTYPE x><?xml x?></>c", "abc"},
        {"1 < 2 &lt;b&gt; <3", "1 < 2 <b> <3"},
        {"kept <a href=\"x", "kept "},
        {"<i>&#0038;lt;</i>", "&lt;"},
    };
    for (const auto& c : cases) EXPECT_EQ(fragmentText(S(c.in)), S(c.out)) << c.in;
}

} // namespace
} // namespace tovrin::shared
