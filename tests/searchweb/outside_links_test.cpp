/*
 * Checks, without a window or network, the path a pasted number takes to the abstracts file.
 * ParsePatentNumber finds designations, and SplitPatentNumber breaks one into number part, year
 * and serial. ChooseDocumentKey turns these into a ten-character key with a coverage flag and an
 * error, and BuildOutsideLinks, BuildLinkForm and RewriteDocumentPage build the HTML written for
 * each entry. The two helpers in the anonymous namespace run the first three steps in that order
 * for the first designation of a text, and the tests compare keys, fragments and rewritten pages
 * with fixed strings. FetchAddress, StripTitleTags, urlPart and ReadAbSettings are checked on
 * their own.
 */
#include "searchweb/AbstractText.h"
#include "support/Text.h"
#include "searchweb/AbstractsFromNumbers.h"
#include "searchweb/MorvelRecord.h"
#include "searchweb/OutsideLinks.h"
#include "searchweb/ParsePatentNumber.h"
#include "shared/ServiceHosts.h"

#include <gtest/gtest.h>

using namespace tovrin::searchweb;

namespace {
// Returns the key choice for text that should hold exactly one designation. The size check records
// a failure but does not stop the helper, so callers must pass text with at least one. The split
// comes first because ChooseDocumentKey takes the designation together with its parts.
DocumentKeyChoice keyOf(const QString& text)
{
    const auto items = ParsePatentNumber(text);
    EXPECT_EQ(items.size(), 1u);
    return ChooseDocumentKey(items.at(0).Designation, SplitPatentNumber(items.at(0)));
}
// Builds the outside-link block for the first designation of text as entry i of n.
// BuildOutsideLinks gets the designation, the year text, the key's serial6 and code, the counter,
// and the base "P/" on which the PatentWeb/Image link is written.
OutsideLinkResult linksOf(const QString& text, int i = 1, int n = 1)
{
    const auto items = ParsePatentNumber(text);
    const auto parts = SplitPatentNumber(items.at(0));
    const auto key = ChooseDocumentKey(items.at(0).Designation, parts);
    int era = 0;
    // Era is 0 when the number part has no hyphen, as in the WO and 特許第 forms. Otherwise the year
    // text is compared as a string with "40": "04" gives 4 and "49" gives 3, the digit seen after
    // JP+ in the expected IDs (JP+404000567A, JP+349000123A). "2001" also gives 4, since '2' sorts
    // before '4'.
    if (parts.NumberPart.contains(QLatin1Char('-'))) era = parts.YearText < QLatin1String("40") ? 4 : 3;
    return BuildOutsideLinks(
        {items.at(0).Designation, parts.YearText, key.serial6, key.code, i, n, QStringLiteral("P/")}, era);
}
} // namespace

// Keys are a two-letter code by kind, the western two-digit year and the serial padded to six
// digits: 特開平5-123 has year "05", which ToWesternYear turns into "93", giving AA93000123. The
// patent form has no year and pads its number to eight digits, so 3123456 gives PP03123456. A
// four-digit WO year keeps its last two digits. In this table covered is false only for 平4, 特公平5
// and WO92.
TEST(AbstractsFromNumbers, DocumentKeysAndCoverage)
{
    const struct {
        const char* number;
        const char* key;
        bool covered;
    } cases[] = {
        {"特開平5-123", "AA93000123", true},
        {"特許第3123456号", "PP03123456", true},
        {"特表平10-500000", "TT98500000", true},
        {"WO96/12345", "OO96012345", true},
        {"WO92/22643", "OO92022643", false},
        {"特開平4-567", "AA92000567", false},
        {"特開2001-12345", "AA01012345", true},
        {"特公平5-1", "BB93000001", false},
        {"特許公開5-555", "AA93000555", true},
        {"実用新案公告8-888", "YY96000888", true},
        // Four-digit WO years, and the two-digit ones of 2000 to 2003, are held from 1996 on.
        {"WO2005/012345", "OO05012345", true},
        {"ＷＯ２０１９／１２３", "OO19000123", true},
        {"WO01/12345", "OO01012345", true},
    };
    for (const auto& c : cases) {
        // Names the failing number in the report, since the loop runs every row even after one
        // fails.
        SCOPED_TRACE(c.number);
        const auto k = keyOf(QString::fromUtf8(c.number));
        EXPECT_EQ(k.key, QString::fromUtf8(c.key));
        EXPECT_EQ(k.covered, c.covered);
    }
    // ToWesternYear refuses "12" (see WesternYearBounds), so 特開平12-1 gets no key and reports
    // kAbNotUsable.
    EXPECT_EQ(keyOf(QStringLiteral("特開平12-1")).error, kAbNotUsable);
    // FetchAddress drops the leading blanks and adds the http scheme and a closing slash; an
    // address already in that form comes back unchanged.
    EXPECT_EQ(FetchAddress(QStringLiteral("  morvel.test")), QStringLiteral("http://morvel.test/"));
    EXPECT_EQ(FetchAddress(QStringLiteral("http://morvel.test/")), QStringLiteral("http://morvel.test/"));
}

// Looks for pieces of each outside-link block: the Espacenet viewer address, which varies by kind
// and year; the PatentWeb/Image link on the base P/; and the notes written where a number has no
// link of one kind.
TEST(AbstractsFromNumbers, OutsideLinkFragments)
{
    // Built from kEspacenetHost, so the expected addresses follow the host constant.
    const QString H = kEspacenetHost;
    // 平4 is western 92. PN drops the year's leading zero (JP4000567) while the image link keeps it
    // (JP04000567A). The ID adds era digit 4 and kind A, and the closing quote shows that the ID
    // ends the address.
    auto r = linksOf(QStringLiteral("特開平4-567"));
    EXPECT_TRUE(r.fragment.contains(
        H + QStringLiteral("/espacenet/bnsviewer?CY=ep&LG=en&DB=EPD&PN=JP4000567&ID=JP+404000567A++I+\"")));
    EXPECT_TRUE(r.fragment.contains(QStringLiteral("\"P/JP04000567A\" target=\"_blank\">PatentWeb/Image</A>")));
    // 特開49-123 has no era mark but still has a hyphen and year "49", so era is 3. Its link goes to
    // the dips viewer with DB=PAJ instead of the espacenet one with DB=EPD.
    r = linksOf(QStringLiteral("特開49-123"));
    EXPECT_TRUE(r.fragment.contains(
        H + QStringLiteral("/dips/bnsviewer?CY=ep&LG=en&DB=PAJ&PN=JP49000123&ID=JP+349000123A++I+")));
    // 特公62 gets the Espacenet note instead of that link. It still gets an image link with kind B,
    // and espacenetNote is set.
    r = linksOf(QStringLiteral("特公62-222"));
    EXPECT_TRUE(r.fragment.contains(QStringLiteral("　Espacenet収録なし　")));
    EXPECT_TRUE(r.fragment.contains(QStringLiteral("P/JP62000222B\"")));
    EXPECT_TRUE(r.espacenetNote);
    // 特公昭50 keeps the Espacenet link with kind B but carries the note that PatentWeb cannot be
    // used.
    r = linksOf(QStringLiteral("特公昭50-1234"));
    EXPECT_TRUE(r.fragment.contains(QStringLiteral("B++I+\"")));
    EXPECT_TRUE(r.fragment.contains(QStringLiteral("　Patent Web不可")));
    // As entry 3 of 12, WO92/22643 links with year and serial joined without the slash, and its
    // image link has no kind letter. The block ends with the counter, two breaks and a rule.
    r = linksOf(QStringLiteral("WO92/22643"), 3, 12);
    EXPECT_TRUE(r.fragment.contains(H + QStringLiteral("/espacenet/viewer?PN=WO9222643&CY=ep&LG=en&DB=EPD\"")));
    EXPECT_TRUE(r.fragment.contains(QStringLiteral("\"P/WO9222643\"")));
    EXPECT_TRUE(r.fragment.endsWith(QStringLiteral("　　3/12<BR><BR><HR>\r\n")));
    // A four-digit WO year is written whole in both links.
    r = linksOf(QStringLiteral("WO2005/012345"));
    EXPECT_TRUE(r.fragment.contains(H + QStringLiteral("/espacenet/viewer?PN=WO2005012345&CY=ep&LG=en&DB=EPD\"")));
    EXPECT_TRUE(r.fragment.contains(QStringLiteral("\"P/WO2005012345\"")));
    // 特表平6 gets both notes, one after the other.
    r = linksOf(QStringLiteral("特表平6-500000"));
    EXPECT_TRUE(r.fragment.contains(QStringLiteral("　Espacenet収録なし　　Patent Web不可")));
    // The written-out publication forms link as their short forms do.
    r = linksOf(QStringLiteral("特許公開1-5"));
    // refused being false means a block was built rather than turned down.
    EXPECT_FALSE(r.refused);
    EXPECT_TRUE(r.fragment.contains(QStringLiteral("&PN=JP1000005&")));
    EXPECT_TRUE(r.fragment.contains(QStringLiteral("\"P/JP01000005A\"")));
    // 特許公告 links like 特公, with kind B.
    r = linksOf(QStringLiteral("特許公告50-7"));
    EXPECT_FALSE(r.refused);
    EXPECT_TRUE(r.fragment.contains(QStringLiteral("B++I+\"")));
    // 実開平1 gets the Espacenet note as well.
    EXPECT_TRUE(linksOf(QStringLiteral("実開平1-5")).fragment.contains(QStringLiteral("　Espacenet収録なし　")));
}

// A number in brackets or before a colon gets the key and the outside links of its bare form.
TEST(AbstractsFromNumbers, ABracketedNumberLinksAsItsBareForm)
{
    // Full-width brackets and digits fold to half width, and a colon and title after a number are
    // dropped.
    const std::pair<QString, QString> pairs[] = {
        {QStringLiteral("(特開平4-567)"), QStringLiteral("特開平4-567")},
        {QStringLiteral("（特公昭５０－１２３４）"), QStringLiteral("特公昭50-1234")},
        {QStringLiteral("(WO2005/012345)"), QStringLiteral("WO2005/012345")},
        {QStringLiteral("特開2016-087654: 蓋"), QStringLiteral("特開2016-087654")},
        {QStringLiteral("(特許第3123456)"), QStringLiteral("特許第3123456")},
    };
    for (const auto& [written, bare] : pairs) {
        SCOPED_TRACE(written.toStdString());
        // Both the key and the whole fragment are compared, so any bracket left in the serial
        // shows in either.
        EXPECT_EQ(keyOf(written).key, keyOf(bare).key);
        EXPECT_EQ(linksOf(written).fragment, linksOf(bare).fragment);
    }
}

// RewriteDocumentPage gets the page with entry 2 of 3, the server base, the text standing in for
// the logoff link, the life-status text and a width measure, here 3.5 per character.
TEST(AbstractsFromNumbers, DocumentPageRewritten)
{
    const QString page = QStringLiteral(
        "<HTML><HEAD><TITLE>特許検索ＷＷＷ(公報表示)</TITLE></HEAD><BODY BGCOLOR=\"#ffffff\">"
        "<P> <A HREF=\"/pat_www/document?p\">前の抄録</A> <A HREF=\"/pat_www/document?n\">次の抄録</A>"
        "<NOBR>特開平5-123<BR>短い行<BR> 【０００１】<BR>本文<IMG SRC=/pat_www/image?AA/KeyImg.gif></BODY></HTML>");
    const QString out = RewriteDocumentPage(page, {2, 3, QStringLiteral("http://m.test"), QStringLiteral("[LOGOFF]"),
                                                   QStringLiteral("  出願の生死情報消滅"),
                                                   [](const QString& t) { return t.size() * 3.5; }});
    // The page's own HTML and BODY wrappers are removed, since pages are joined into one file.
    EXPECT_FALSE(out.contains(QStringLiteral("<HTML>")));
    EXPECT_FALSE(out.contains(QStringLiteral("</BODY>")));
    EXPECT_TRUE(out.contains(QStringLiteral("<A NAME=\"2\"></A>")));
    // The previous and next links of entry 2 become anchors to entries 1 and 3.
    EXPECT_TRUE(out.contains(QStringLiteral("<A HREF=\"#1\">前の抄録</A>")));
    EXPECT_TRUE(out.contains(QStringLiteral("<A HREF=\"#3\">次の抄録</A>")));
    // Lines marked with full-width paragraph numbers are removed.
    EXPECT_FALSE(out.contains(QStringLiteral("【０")));
    // The status text given as "  出願の生死情報消滅" comes out after the number as "◆現状=消滅".
    EXPECT_TRUE(out.contains(QStringLiteral("特開平5-123　◆現状=消滅<BR>")));
    EXPECT_TRUE(out.contains(QStringLiteral("=http://m.test/pat_www/image?AA")));
    // Only the relative image address gets the server base; a count of 1 also shows that the
    // navigation links no longer point at the server.
    EXPECT_EQ(out.count(QStringLiteral("http://m.test/pat_www/")), 1);
    // The block starts with the counter and the logoff text and ends with a break and a rule.
    EXPECT_TRUE(out.startsWith(QStringLiteral("　　 2/3　　[LOGOFF]<BR><P>")));
    EXPECT_TRUE(out.endsWith(QStringLiteral("<BR><HR>\r\n")));
}

TEST(AbstractsFromNumbers, LinkFormsForOtherCountries)
{
    // A granted US number becomes a full-text search link whose query repeats the bare number
    // three times, with the label as link text.
    auto r = BuildLinkForm(
        {LinkForm::UsptoFullText, QStringLiteral("US6167569"), QStringLiteral("US6167569"), {}, true, false, false});
    EXPECT_TRUE(
        r.text.startsWith(QStringLiteral("<A HREF=\"") + kUsptoPatentHost + QStringLiteral("/netacgi/nph-Parser?")));
    EXPECT_TRUE(r.text.contains(
        QStringLiteral("&s1='6167569'.WKU.&OS=PN/6167569&RS=PN/6167569\" target=\"_blank\">US6167569</A>")));
    // With the sixth field set, an application number goes to the application host and comes back
    // as a bare address with no anchor tag around it.
    r = BuildLinkForm({LinkForm::UsptoFullText, QStringLiteral("US20010001234"), {}, {}, true, true, false});
    EXPECT_TRUE(r.text.startsWith(kUsptoApplicationHost));
    EXPECT_TRUE(r.text.endsWith(QStringLiteral("'.PGNR.&OS=DN/20010001234&RS=DN/20010001234")));
    // The US image ID pads with plus signs before the number and ends in kind A1.
    r = BuildLinkForm({LinkForm::EspacenetUsImage, QStringLiteral("US5000000"), {}, {}, false, true, false});
    EXPECT_TRUE(r.text.endsWith(QStringLiteral("&ID=US+++5000000A1+I+")));
    r = BuildLinkForm(
        {LinkForm::EspacenetText, QStringLiteral("EP1234567"), QStringLiteral("EP1234567"), {}, true, false, false});
    // The expected text has no blank between the closing quote and target, which is how
    // BuildLinkForm writes it.
    EXPECT_TRUE(r.text.endsWith(QStringLiteral("DB=EPD\"target=\"_blank\">EP1234567</A>")));
    // The Japanese abstract form turns down 特公平5-123.
    EXPECT_TRUE(BuildLinkForm({LinkForm::EspacenetJpAbstract,
                               QStringLiteral("JP05000123"),
                               QStringLiteral("特公平5-123"),
                               {},
                               true,
                               false,
                               false})
                    .refused);

    // Japanese numbers in the text form: only code AA of the years Espacenet holds get the link.
    const struct {
        const char* code;
        const char* year;
        bool linked;
    } jp[] = {{"AA", "47", true}, {"AA", "04", true}, {"AA", "05", false}, {"AA", "46", false}, {"BB", "50", false}};
    for (const auto& c : jp) {
        LinkFormRequest rq{LinkForm::EspacenetText,
                           QStringLiteral("JP04000567"),
                           QStringLiteral("特開平4-567"),
                           {},
                           true,
                           false,
                           false};
        // Code and year are set after construction, and the counter 2/5 appears only in the
        // refused text. Years 47 and 04 are linked while 46 and 05 are not, and code BB with year
        // 50 is not linked.
        rq.linkCode = QString::fromLatin1(c.code);
        rq.twoDigitYear = QString::fromLatin1(c.year);
        rq.index = 2;
        rq.count = 5;
        r = BuildLinkForm(rq);
        SCOPED_TRACE(std::string(c.code) + c.year);
        if (c.linked)
            EXPECT_EQ(
                r.text,
                QStringLiteral("<A HREF=\"") + kEspacenetHost +
                    QStringLiteral("/dips/viewer?PN=JP04000567&CY=ep&LG=en&DB=EPD\"target=\"_blank\">特開平4-567</A>"));
        else EXPECT_EQ(r.text, QStringLiteral("<BR><BR>特開平4-567　Espacenet収録なし　2/5"));
    }
}

TEST(AbstractsFromNumbers, EntitiesAndAddressParts)
{
    // StripTitleTags removes the tags and turns &amp; into &.
    EXPECT_EQ(StripTitleTags(QStringLiteral("<B>給紙&amp;排紙</B>")), QStringLiteral("給紙&排紙"));
    // urlPart percent-encodes "#", the double quote, "&" and "/"; the other characters in these
    // samples stay as they are.
    EXPECT_EQ(tovrin::shared::urlPart(QStringLiteral("AA93001#23")), QStringLiteral("AA93001%2323"));
    EXPECT_EQ(tovrin::shared::urlPart(QStringLiteral("a\"b&c/d")), QStringLiteral("a%22b%26c%2Fd"));
    // A serial that holds "#" cannot end the address; a quote ends the number (a spreadsheet's
    // quoted cell), so it reaches neither the address nor the attribute.
    auto r = linksOf(QStringLiteral("特開平4-5#6"));
    // The serial 5#6 is padded to six characters and reaches the address as 5%236, so "#" cannot
    // start a fragment.
    EXPECT_TRUE(r.fragment.contains(QStringLiteral("JP040005%236A\""))) << r.fragment.toStdString();
    // The quote ends the number, so the serial is just 5, padded to 000005.
    r = linksOf(QStringLiteral("特開平4-5\"#6"));
    EXPECT_FALSE(r.fragment.contains(QStringLiteral("%22")));
    EXPECT_TRUE(r.fragment.contains(QStringLiteral("JP04000005A\""))) << r.fragment.toStdString();
}

TEST(AbstractsFromNumbers, SettingsKeysAtTheStartOfALine)
{
    // A key read only where it starts a line, the rest of the line its value, the last line
    // winning; a key inside another line's value (a folder named after it) is no key.
    const auto s = ReadAbSettings({QStringLiteral("[QZsrk.INF]HyperLink="), QStringLiteral("サーバアドレス１=old.test"),
                                   QStringLiteral("サーバアドレス１=morvel.test:8080"),
                                   QStringLiteral("データフォルダ=/home/u/QzpWebAb=99/サーバアドレス２=x"),
                                   QStringLiteral("QzpWebAb=01, 2"), QStringLiteral("M3=QzpWebAb=11"),
                                   QStringLiteral("Patent WebCGIサーバ=cgi.test"),
                                   QStringLiteral(" Patent WebCGIサーバ=cgi.wrong")});
    // Of the two サーバアドレス１ lines, the later one wins.
    EXPECT_EQ(s.serverAddress, QStringLiteral("morvel.test:8080"));
    // サーバアドレス２ appears only inside the データフォルダ value, so it is no key.
    EXPECT_EQ(s.serverAddress2, QString());
    // The M3 line holds QzpWebAb= after its own key, so only the line that starts with it counts.
    EXPECT_EQ(s.flags, QStringLiteral("01, 2"));
    // The line with a leading blank is no key, so the earlier cgi.test stays.
    EXPECT_EQ(s.cgiServer, QStringLiteral("cgi.test"));
}
