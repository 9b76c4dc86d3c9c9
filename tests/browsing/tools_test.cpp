#include "browsing/ExamProgress.h"
#include "shared/NarrowText.h"
#include "browsing/NumberLinks.h"
#include "browsing/QuestionBuilder.h"
#include "platform/Cp932.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::browsing;

namespace {

LinkChoices pick(std::initializer_list<int> on)
{
    LinkChoices c{};
    for (int k : on) c[size_t(k)] = true;
    return c;
}

const LinkServers kServers{QStringLiteral("192.168.10.20"), QStringLiteral("192.168.10.21"),
                           QStringLiteral("http://pw.example.com/cgi-bin/patlink.pl?")};

QString usGrant(const QString& n)
{
    return QStringLiteral(
               "http://patft.uspto.gov/netacgi/nph-Parser?Sect1=PTO1&Sect2=HITOFF&d=PALL&p=1&u=/netahtml/srchnum.htm"
               "&r=1&f=G&l=50&s1='") +
           n + QStringLiteral("'.WKU.&OS=PN/") + n + QStringLiteral("&RS=PN/") + n;
}

// A text, the link choices, and the whole result the run gives it.
struct LinkRow {
    const char16_t* text;
    std::initializer_list<int> choices;
    QString expected;
};

template <size_t N> void expectLinkRows(const LinkRow (&rows)[N])
{
    for (const auto& c : rows) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        const LinkRun run = BuildNumberLinks(QString::fromUtf16(c.text), pick(c.choices), kServers);
        EXPECT_EQ(run.status, LinkStatus::Done);
        EXPECT_EQ(run.text.toStdString(), c.expected.toStdString());
    }
}

} // namespace

TEST(NarrowText, UpperCaseAndHalfWidth)
{
    EXPECT_EQ(shared::narrowUpper(QStringLiteral("ｕｓｐ５１２３　abc－ガイド特開平")),
              QStringLiteral("USP5123 ABC-ｶﾞｲﾄﾞ特開平"));
}

TEST(NumberLinks, LinkFormsAndNormalForms)
{
    const LinkRow cases[] = {
        {u"US5123123",
         {1, 3},
         QStringLiteral("<A HREF=\"") + usGrant(QStringLiteral("5123123")) +
             QStringLiteral("\" target=\"_blank\">US5123123</A> <BR>\r\n")},
        {u"EP0512345",
         {1, 3},
         QStringLiteral(
             "<A HREF=\"http://v3.espacenet.com/dips/viewer?PN=EP0512345&CY=ep&LG=en&DB=EPD\"target=\"_blank\">"
             "EP0512345</A> <BR>\r\n")},
        {u"EP512345A1", {2, 3}, QStringLiteral("http://v3.espacenet.com/dips/viewer?PN=EP0512345&CY=ep&LG=en&DB=EPD ")},
        {u"USP5123123B1 USPTO", {2, 3}, usGrant(QStringLiteral("5123123")) + QStringLiteral("  USTO")},
        // A US number written in groups of three is read whole and shown as written; any other
        // comma parts numbers, and a grouped count elsewhere stays text.
        {u"US5,123,123", {2, 3}, usGrant(QStringLiteral("5123123")) + QStringLiteral(" ")},
        {u"US5,918,273", {2, 3}, usGrant(QStringLiteral("5918273")) + QStringLiteral(" ")},
        {u"米国特許第６，３２２，５１０号", {2, 3}, usGrant(QStringLiteral("6322510")) + QStringLiteral(" ")},
        {u"米国特許第５，９１８，２７３号明細書",
         {1, 3},
         QStringLiteral("<A HREF=\"") + usGrant(QStringLiteral("5918273")) +
             QStringLiteral("\" target=\"_blank\">米国特許第5,918,273号明細書</A> <BR>\r\n")},
        {u"米国特許第6,322,510号、1,250件、US5,918,273B1,US1,2345",
         {2, 3},
         usGrant(QStringLiteral("6322510")) + QStringLiteral(" ､1,250件､") + usGrant(QStringLiteral("5918273")) +
             QStringLiteral(" ,") + usGrant(QStringLiteral("1")) + QStringLiteral(" ,2345")},
        {u"US5918273,US6322510",
         {2, 3},
         usGrant(QStringLiteral("5918273")) + QStringLiteral(" ,") + usGrant(QStringLiteral("6322510")) +
             QStringLiteral(" ")},
        {u"US5918273,918,274", {2, 3}, usGrant(QStringLiteral("5918273")) + QStringLiteral(" ,918,274")},
        {u"特開2001-071530,特開2001-071531",
         {2, 3},
         QStringLiteral("http://v3.espacenet.com/dips/viewer?PN=JP101071530&CY=ep&LG=en&DB=PAJ ,"
                        "http://v3.espacenet.com/dips/viewer?PN=JP101071531&CY=ep&LG=en&DB=PAJ ")},
        // A spreadsheet puts a cell of several lines in double quotes: a quote ends a number and
        // stays text.
        {u"\"EP0712864\nUS6322510\"",
         {2, 3},
         QStringLiteral("\"http://v3.espacenet.com/dips/viewer?PN=EP0712864&CY=ep&LG=en&DB=EPD \n") +
             usGrant(QStringLiteral("6322510")) + QStringLiteral(" \"")},
        // Only separators: nothing to link.
        {u"\t\t,,\"\"\t\"", {1, 3}, QStringLiteral("\t\t,,\"\"\t\"<BR>\r\n")},
        {u"\t,\t\"", {2, 4}, QStringLiteral("\t,\t\"")},
        {u"USB EPO", {2, 3}, QStringLiteral("USB EPO")},
        {u"US2003/0123456",
         {2, 4},
         QStringLiteral("http://appft1.uspto.gov/netacgi/nph-Parser?Sect1=PTO1&Sect2=HITOFF&d=PG01&p=1&u=/netahtml/PTO/"
                        "srchnum.html&r=1&f=G&l=50&s1='20030123456'.PGNR.&OS=DN/20030123456&RS=DN/20030123456 ")},
        {u"特開10-234",
         {2, 3},
         QStringLiteral("http://v3.espacenet.com/dips/viewer?PN=JP10000234&CY=ep&LG=en&DB=PAJ ")},
        {u"特開2001-12345",
         {2, 4},
         QStringLiteral(
             "http://v3.espacenet.com/dips/bnsviewer?CY=ep&LG=en&DB=PAJ&PN=JP101012345&ID=JP2001012345A++J+ ")},
        {u"特開平4 - 550123",
         {2, 4},
         QStringLiteral(
             "http://v3.espacenet.com/espacenet/bnsviewer?CY=ep&LG=en&DB=EPD&PN=JP04550123&ID=JP+404550123A++I+ ")},
        {u"特開2001-12345", {2, 5}, QStringLiteral("http://192.168.10.20/pat_www/document?AA01012345/sel.htm-REF ")},
        {u"特開平5-123456", {2, 6}, QStringLiteral("http://192.168.10.21/pat_www/document?AA93123456/sel.htm-REF ")},
        {u"特許2512345", {2, 5}, QStringLiteral("http://192.168.10.20/pat_www/document?PP02512345/sel.htm-REF ")},
        {u"WO98/01234", {2, 5}, QStringLiteral("http://192.168.10.20/pat_www/document?OO98001234/sel.htm-REF ")},
        {u"WO2005/012345", {2, 5}, QStringLiteral("http://192.168.10.20/pat_www/document?OO05012345/sel.htm-REF ")},
        {u"ＷＯ２００５／１２３４５",
         {2, 6},
         QStringLiteral("http://192.168.10.21/pat_www/document?OO05012345/sel.htm-REF ")},
        {u"特許2512345",
         {1, 7},
         QStringLiteral(
             "&nbsp;&nbsp;<A HREF=\"http://pw.example.com/cgi-bin/patlink.pl?JP2512345B2\" target=\"_blank\">"
             "特許2512345</A> <BR>\r\n")},
        {u"", {1, 3}, QStringLiteral("<BR>\r\n")},
        {u"", {2, 3}, QString()},
        {u"A\r\n\r\nB", {1}, QStringLiteral("A<BR>\r\n\r\nB<BR>\r\n")},
        {u"no numbers", {1}, QStringLiteral("NO NUMBERS<BR>\r\n")},
        // Signs inside a number are encoded in the address, so they cannot split it.
        {u"US5123&12", {2, 3}, usGrant(QStringLiteral("5123%2612")) + QStringLiteral(" ")},
        {u"EP5123&12",
         {2, 4},
         QStringLiteral("http://v3.espacenet.com/espacenet/viewer?PN=EP5123%2612&CY=ep&LG=en&DB=EPD ")},
        {u"特許25123&4", {2, 7}, QStringLiteral("http://pw.example.com/cgi-bin/patlink.pl?JP25123%264B2 ")},
        // A gazette's cited documents: a label is text, a country's patent is linked by its own
        // kind or left, "〜", "～", "、", "，" part numbers, a key holds the number alone.
        {u"【特許文献１】米国特許第１１７６５４３２号明細書\r\n【特許文献２】欧州特許第５１２３４５号\r\n【特許文献３】中国特許第１２３４５６７号",
         {2, 3},
         QStringLiteral("【特許文献1】") + usGrant(QStringLiteral("11765432")) +
             QStringLiteral(" \r\n【特許文献2】http://v3.espacenet.com/dips/viewer?PN=EP0512345&CY=ep&LG=en&DB=EPD \r\n"
                            "【特許文献3】中国特許第1234567号")},
        {u"特開２０２５－０３３３０１〜特開２０２５－０３３３０３、ＷＯ２０２３／０４５６７８",
         {2, 3},
         QStringLiteral("http://v3.espacenet.com/dips/viewer?PN=JP2025033301&CY=ep&LG=en&DB=PAJ ~"
                        "http://v3.espacenet.com/dips/viewer?PN=JP2025033303&CY=ep&LG=en&DB=PAJ ､"
                        "http://v3.espacenet.com/dips/viewer?PN=WO2023045678&CY=ep&LG=en&DB=EPD ")},
        {u"特開２０２５−０３３３０１～特開２０２５－０３３３０３，ＷＯ９８／０１２３４",
         {2, 5},
         QStringLiteral("http://192.168.10.20/pat_www/document?AA25033301/sel.htm-REF ~"
                        "http://192.168.10.20/pat_www/document?AA25033303/sel.htm-REF ,"
                        "http://192.168.10.20/pat_www/document?OO98001234/sel.htm-REF ")},
        {u"特許請求の範囲、特許第２５１２３４５号公報、米国特許第11765432号、WO2023/045678",
         {2, 7},
         QStringLiteral(
             "特許請求の範囲､http://pw.example.com/cgi-bin/patlink.pl?JP2512345B2 ､"
             "http://pw.example.com/cgi-bin/patlink.pl?US11765432 ､http://pw.example.com/cgi-bin/patlink.pl?WO2023045678 ")},
        // A publication followed by its bracketed form: the link ends at the bracket, which stays text.
        {u"特開２０２６－０５５５０１（Ｐ２０２６－０５５５０１Ａ）\r\n特開2026-060123(P2026-060123A)",
         {2, 3},
         QStringLiteral("http://v3.espacenet.com/dips/viewer?PN=JP2026055501&CY=ep&LG=en&DB=PAJ (P2026-055501A)\r\n"
                        "http://v3.espacenet.com/dips/viewer?PN=JP2026060123&CY=ep&LG=en&DB=PAJ (P2026-060123A)")},
        {u"特許第２５１２３４５号",
         {2, 6},
         QStringLiteral("http://192.168.10.21/pat_www/document?PP02512345/sel.htm-REF ")},
        {u"日本国特許第２５１２３４５号、実用新案登録第３０００００１号",
         {2, 5},
         QStringLiteral("日本国http://192.168.10.20/pat_www/document?PP02512345/sel.htm-REF ､"
                        "http://192.168.10.20/pat_www/document?QQ03000001/sel.htm-REF ")},
        {u"WO2023/045678",
         {1, 4},
         QStringLiteral(
             "&nbsp;&nbsp;<A HREF=\"http://v3.espacenet.com/dips/bnsviewer?CY=ep&LG=en&DB=EPD&PN=WO2023045678&ID=WO+++"
             "2023045678A1+I+\" target=\"_blank\">WO2023/045678</A> <BR>\r\n")},
    };
    expectLinkRows(cases);
}

// Text as mails, word processors and web pages give it: a no-break space parts numbers as a blank
// does and a line or paragraph separator ends a line as CR LF does, with its "<BR>".
TEST(NumberLinks, NoBreakSpacesAndLineSeparatorsAsBlanksAndLineEnds)
{
    const struct {
        const char16_t* text;
        const char16_t* plain; // the same text with blanks and CR LF
        std::initializer_list<int> choices;
        int links; // addresses
        int breaks;
    } cases[] = {
        {u"US5123123\u00a0EP512345A1\u00a0特開平4-550123\u00a0ＷＯ９８／０１２３４\u00a0特開2001-12345",
         u"US5123123 EP512345A1 特開平4-550123 ＷＯ９８／０１２３４ 特開2001-12345",
         {1, 3},
         5,
         1},
        {u"特許2512345\u00a0\u00a0US5123123\u00a0", u"特許2512345  US5123123 ", {1, 7}, 2, 1},
        {u"US5123123\u2028EP0512345\u2028特開平4-550123\u2028",
         u"US5123123\r\nEP0512345\r\n特開平4-550123\r\n",
         {1, 3},
         3,
         3},
        {u"US5123123\u2029\u2029EP0512345", u"US5123123\r\n\r\nEP0512345", {1, 3}, 2, 2},
        {u"特開平4\u00a0-\u00a0550123\u2028US5123123", u"特開平4 - 550123\r\nUS5123123", {2, 4}, 2, 0},
        // Only separators: nothing to link.
        {u"\u00a0\u2028,\u00a0\u2029\u00a0", u" \r\n, \r\n ", {1, 3}, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        const LinkRun run = BuildNumberLinks(QString::fromUtf16(c.text), pick(c.choices), kServers);
        const LinkRun plain = BuildNumberLinks(QString::fromUtf16(c.plain), pick(c.choices), kServers);
        EXPECT_EQ(run.status, LinkStatus::Done);
        EXPECT_EQ(run.text, plain.text) << run.text.toStdString();
        EXPECT_EQ(run.text.count(QStringLiteral("http://")), c.links);
        EXPECT_EQ(run.text.count(QStringLiteral("<BR>")), c.breaks);
    }
}

namespace {
// The anchors of a linked text, in order.
QStringList anchorsOf(const QString& text)
{
    static const QRegularExpression anchor(QStringLiteral("<A HREF=[^>]*>[^<]*</A>"));
    QStringList out;
    for (auto it = anchor.globalMatch(text); it.hasNext();) out << it.next().captured();
    return out;
}
} // namespace

// Rows of a spreadsheet (cells parted by tabs, rows by CR LF) and of a word-processor table
// (rows ended by a lone CR) give the links and labels of the same numbers parted by blanks; the
// tabs stay in the text, between the addresses.
TEST(NumberLinks, SpreadsheetAndTableRowsLinkEachCell)
{
    const QStringList numbers = {QStringLiteral("US5918273"),       QStringLiteral("EP0712864"),
                                 QStringLiteral("WO98/33150"),      QStringLiteral("特開平8-251904"),
                                 QStringLiteral("特表2004-118820"), QStringLiteral("US6322510"),
                                 QStringLiteral("EP512345A1"),      QStringLiteral("ＷＯ２００５／０１２３４５")};
    const LinkRun plain = BuildNumberLinks(numbers.join(QLatin1Char(' ')), pick({1, 3}), kServers);
    const QStringList anchors = anchorsOf(plain.text);
    ASSERT_EQ(anchors.size(), numbers.size()) << plain.text.toStdString();
    const QStringList urls = BuildNumberLinks(numbers.join(QLatin1Char(' ')), pick({2, 3}), kServers)
                                 .text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_EQ(urls.size(), numbers.size());
    for (const QString rowEnd : {QStringLiteral("\r\n"), QStringLiteral("\r")}) {
        SCOPED_TRACE(rowEnd == QLatin1String("\r") ? "word-processor table" : "spreadsheet rows");
        QString rows, urlRows;
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            const QString after = i % 4 == 3 ? rowEnd : QStringLiteral("\t");
            rows += numbers[i] + after;
            urlRows += urls[i] + QLatin1Char(' ') + after;
        }
        const LinkRun run = BuildNumberLinks(rows, pick({1, 3}), kServers);
        EXPECT_EQ(run.status, LinkStatus::Done);
        EXPECT_EQ(anchorsOf(run.text).join(QLatin1Char('\n')).toStdString(),
                  anchors.join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(BuildNumberLinks(rows, pick({2, 3}), kServers).text.toStdString(), urlRows.toStdString());
    }
}

TEST(NumberLinks, Failures)
{
    const struct {
        const char16_t* text;
        std::initializer_list<int> choices;
        LinkStatus status;
    } cases[] = {{u"特許2512345", {2, 3}, LinkStatus::NotLinkable},
                 {u"特許2512345", {2, 4}, LinkStatus::NotLinkable},
                 {u"特開平4-550123", {2, 5}, LinkStatus::NotInDatabase},
                 {u"特開昭63-123456", {2, 5}, LinkStatus::NotInDatabase},
                 {u"特開平12-123456", {2, 5}, LinkStatus::NotLinkable},
                 {u"US5123123", {2, 5}, LinkStatus::NotLinkable},
                 {u"US5123123", {2}, LinkStatus::NotLinkable},
                 // The Part's refusals stand for the numbers of a cited list: the in-house servers
                 // hold no US patent, Espacenet's Japanese pages no granted patent.
                 {u"【特許文献１】米国特許第１１７６５４３２号明細書", {2, 5}, LinkStatus::NotLinkable},
                 {u"【特許文献１】特許第２５１２３４５号公報", {2, 3}, LinkStatus::NotLinkable}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(BuildNumberLinks(QString::fromUtf16(c.text), pick(c.choices), kServers).status, c.status);
    }
}

namespace {
QString anchorTo(const QString& url, const QString& label)
{
    return QStringLiteral("<A HREF=\"") + url + QStringLiteral("\" target=\"_blank\">") + label +
           QStringLiteral("</A>");
}
QString pajUrl(const QString& key)
{
    return QStringLiteral("http://v3.espacenet.com/dips/viewer?PN=") + key + QStringLiteral("&CY=ep&LG=en&DB=PAJ");
}
} // namespace

// Every word of the keyword table opens a number before its digits, whatever letter it starts
// with: the run finds the number (a link, or a refusal for a kind these choices cannot link). No
// word is a prefix of another, which would hide the longer one behind the shorter.
TEST(NumberLinks, EveryKeywordOpensANumber)
{
    const QStringList keywords = NumberKeywords();
    ASSERT_FALSE(keywords.isEmpty());
    for (const QString& k : keywords) {
        SCOPED_TRACE(k.toStdString());
        const LinkRun run =
            BuildNumberLinks(QStringLiteral("文献") + k + QStringLiteral("2512345"), pick({2, 3}), kServers);
        EXPECT_TRUE(run.status != LinkStatus::Done || run.text.contains(QLatin1String("http://")))
            << run.text.toStdString();
        for (const QString& other : keywords) EXPECT_TRUE(other == k || !other.startsWith(k)) << other.toStdString();
    }
}

// A US application serial ("10/482,917", "US98/27351") is no patent: it stays text as written and
// the scan goes on after it, at any target; a pre-grant publication and every granted form link.
TEST(NumberLinks, UsApplicationSerialsStayText)
{
    const QString pregrant =
        QStringLiteral("http://appft1.uspto.gov/netacgi/nph-Parser?Sect1=PTO1&Sect2=HITOFF&d=PG01&p=1&u=/netahtml/PTO/"
                       "srchnum.html&r=1&f=G&l=50&s1='20060151764'.PGNR.&OS=DN/20060151764&RS=DN/20060151764");
    const LinkRow cases[] = {
        {u"米国特許出願第１０／４８２，９１７号明細書に基づく優先権を主張する",
         {1, 3},
         QStringLiteral("米国特許出願第10/482,917号明細書に基づく優先権を主張する<BR>\r\n")},
        {u"US10/482,917", {1, 3}, QStringLiteral("US10/482,917<BR>\r\n")},
        {u"US10/482917", {1, 4}, QStringLiteral("US10/482917<BR>\r\n")},
        {u"PCT/US98/27351", {1, 3}, QStringLiteral("PCT/US98/27351<BR>\r\n")},
        // The in-house servers refuse a US patent, not a serial, which is only text.
        {u"米国特許出願第10/482917号", {2, 5}, QStringLiteral("米国特許出願第10/482917号")},
        {u"米国特許第7,214,603号",
         {1, 3},
         anchorTo(usGrant(QStringLiteral("7214603")), QStringLiteral("米国特許第7,214,603号")) +
             QStringLiteral(" <BR>\r\n")},
        {u"米国特許出願公開第2006/0151764号明細書",
         {1, 3},
         anchorTo(pregrant, QStringLiteral("米国特許出願公開第2006/0151764号明細書")) + QStringLiteral(" <BR>\r\n")},
        {u"US10/482,917 US6,112,458",
         {1, 3},
         QStringLiteral("US10/482,917 ") + anchorTo(usGrant(QStringLiteral("6112458")), QStringLiteral("US6,112,458")) +
             QStringLiteral(" <BR>\r\n")},
        {u"米国特許出願第10/482917号および特開平10-142233号公報",
         {2, 3},
         QStringLiteral("米国特許出願第10/482917号および") + pajUrl(QStringLiteral("JP10142233")) +
             QStringLiteral(" ")},
    };
    expectLinkRows(cases);
}

// Japanese prose has no separator between two numbers: the first ends at its first Japanese
// character after its digits ("号") when another number begins before its separator, and its
// kind is read from its own words (keyword, country, era, ordinal), never from the text after it.
// A number alone in its clause keeps its whole label.
TEST(NumberLinks, TwoNumbersOfOneSentence)
{
    const LinkRow cases[] = {
        {u"従来、特開２００２－２５４０１７号公報および特開２００４－０３１８７６号公報に記載のロボット掃除機が知られて"
         u"いる。",
         {1, 3},
         QStringLiteral("従来､") + anchorTo(pajUrl(QStringLiteral("JP202254017")), QStringLiteral("特開2002-254017")) +
             QStringLiteral(" 号公報および") +
             anchorTo(pajUrl(QStringLiteral("JP404031876")),
                      QStringLiteral("特開2004-031876号公報に記載のﾛﾎﾞｯﾄ掃除機が知られている｡")) +
             QStringLiteral(" <BR>\r\n")},
        {u"米国特許第7,214,603号明細書および特開平10-142233号公報",
         {1, 3},
         anchorTo(usGrant(QStringLiteral("7214603")), QStringLiteral("米国特許第7,214,603")) +
             QStringLiteral(" 号明細書および") +
             anchorTo(pajUrl(QStringLiteral("JP10142233")), QStringLiteral("特開平10-142233号公報")) +
             QStringLiteral(" <BR>\r\n")},
        {u"特開2002-254017号公報および特許第3489215号公報",
         {2, 7},
         QStringLiteral("http://pw.example.com/cgi-bin/patlink.pl?JP2002254017A 号公報および"
                        "http://pw.example.com/cgi-bin/patlink.pl?JP3489215B2 ")},
        {u"特開2002-254017号公報および特許第3489215号公報",
         {2, 5},
         QStringLiteral("http://192.168.10.20/pat_www/document?AA02254017/sel.htm-REF 号公報および"
                        "http://192.168.10.20/pat_www/document?PP03489215/sel.htm-REF ")},
        {u"日本国特許第2512345号公報及び欧州特許第512345号明細書",
         {2, 7},
         QStringLiteral("日本国http://pw.example.com/cgi-bin/patlink.pl?JP2512345B2 号公報及び"
                        "http://pw.example.com/cgi-bin/patlink.pl?EP0512345 ")},
        // A number alone in its clause: words after its digits are text of its label.
        {u"特開2002-254017号公報に記載の特許請求の範囲",
         {1, 3},
         anchorTo(pajUrl(QStringLiteral("JP202254017")),
                  QStringLiteral("特開2002-254017号公報に記載の特許請求の範囲")) +
             QStringLiteral(" <BR>\r\n")},
        {u"特開2002-254017号公報に記載の特許請求の範囲",
         {2, 7},
         QStringLiteral("http://pw.example.com/cgi-bin/patlink.pl?JP2002254017A ")},
        {u"特開2002-254017号公報", {2, 3}, pajUrl(QStringLiteral("JP202254017")) + QStringLiteral(" ")},
        {u"米国特許第11765432号明細書",
         {1, 3},
         anchorTo(usGrant(QStringLiteral("11765432")), QStringLiteral("米国特許第11765432号明細書")) +
             QStringLiteral(" <BR>\r\n")},
        {u"特許第３４８９２１５号", {2, 7}, QStringLiteral("http://pw.example.com/cgi-bin/patlink.pl?JP3489215B2 ")},
        // No Japanese character between two western numbers: the first ends where the second begins.
        {u"US5123123US6123456",
         {2, 3},
         usGrant(QStringLiteral("5123123")) + QStringLiteral(" ") + usGrant(QStringLiteral("6123456")) +
             QStringLiteral(" ")},
        // Two numbers joined by a hyphen: the first keeps its malformed link, the second gets its own.
        {u"特開平4-550123 - 特開平5-123456",
         {2, 3},
         pajUrl(QStringLiteral("JP0450123-")) + QStringLiteral(" ") + pajUrl(QStringLiteral("JP05123456")) +
             QStringLiteral(" ")},
    };
    expectLinkRows(cases);
}

namespace {
const QString kCgi = QStringLiteral("http://pw.example.com/cgi-bin/patlink.pl?");
QString epUrl(const QString& number)
{
    return QStringLiteral("http://v3.espacenet.com/dips/viewer?PN=") + number + QStringLiteral("&CY=ep&LG=en&DB=EPD");
}
// An EP anchor: no blank between its address and "target=".
QString epAnchor(const QString& number, const QString& label)
{
    return QStringLiteral("<A HREF=\"") + epUrl(number) + QStringLiteral("\"target=\"_blank\">") + label +
           QStringLiteral("</A>");
}
// A Patent Web anchor, or a WO number's: two no-break spaces before it.
QString spacedAnchor(const QString& url, const QString& label)
{
    return QStringLiteral("&nbsp;&nbsp;") + anchorTo(url, label);
}
} // namespace

// A number in brackets or at a sentence's end: ")" ("）" too) and ".", ";", ":", "!", "?" that no
// digit follows end it as a blank does and stay in the text; followed by a digit, a mark stays in
// the number.
TEST(NumberLinks, ClosingBracketsAndSentenceMarksEndANumber)
{
    const char16_t* sentence = u"SEE (EP1876543), US6853712. AND （特開2016-087654）; WO2017/045678.";
    const LinkRow cases[] = {
        {sentence,
         {1, 3},
         QStringLiteral("SEE (") + epAnchor(QStringLiteral("EP1876543"), QStringLiteral("EP1876543")) +
             QStringLiteral(" ), ") + anchorTo(usGrant(QStringLiteral("6853712")), QStringLiteral("US6853712")) +
             QStringLiteral(" . AND (") +
             anchorTo(pajUrl(QStringLiteral("JP2016087654")), QStringLiteral("特開2016-087654")) +
             QStringLiteral(" ); ") +
             spacedAnchor(epUrl(QStringLiteral("WO2017045678")), QStringLiteral("WO2017/045678")) +
             QStringLiteral(" .<BR>\r\n")},
        {sentence,
         {2, 3},
         QStringLiteral("SEE (") + epUrl(QStringLiteral("EP1876543")) + QStringLiteral(" ), ") +
             usGrant(QStringLiteral("6853712")) + QStringLiteral(" . AND (") + pajUrl(QStringLiteral("JP2016087654")) +
             QStringLiteral(" ); ") + epUrl(QStringLiteral("WO2017045678")) + QStringLiteral(" .")},
        {sentence,
         {1, 7},
         QStringLiteral("SEE (") + spacedAnchor(kCgi + QStringLiteral("EP1876543"), QStringLiteral("EP1876543")) +
             QStringLiteral(" ), ") + spacedAnchor(kCgi + QStringLiteral("US6853712"), QStringLiteral("US6853712")) +
             QStringLiteral(" . AND (") +
             spacedAnchor(kCgi + QStringLiteral("JP2016087654A"), QStringLiteral("特開2016-087654")) +
             QStringLiteral(" ); ") +
             spacedAnchor(kCgi + QStringLiteral("WO2017045678"), QStringLiteral("WO2017/045678")) +
             QStringLiteral(" .<BR>\r\n")},
        {sentence,
         {2, 7},
         QStringLiteral("SEE (") + kCgi + QStringLiteral("EP1876543 ), ") + kCgi + QStringLiteral("US6853712 . AND (") +
             kCgi + QStringLiteral("JP2016087654A ); ") + kCgi + QStringLiteral("WO2017045678 .")},
        {u"特開2016-087654: TITLE, EP1876543! ＵＳ６８５３７１２？ 特許第4123456号:",
         {2, 7},
         kCgi + QStringLiteral("JP2016087654A : TITLE, ") + kCgi + QStringLiteral("EP1876543 ! ") + kCgi +
             QStringLiteral("US6853712 ? ") + kCgi + QStringLiteral("JP4123456B2 :")},
        {u"（特開2016-087654）",
         {2, 5},
         QStringLiteral("(http://192.168.10.20/pat_www/document?AA16087654/sel.htm-REF )")},
        // A mark with a digit behind it.
        {u"US5.918.273", {2, 3}, usGrant(QStringLiteral("5.918.273")) + QStringLiteral(" ")},
        {u"US2006/0151764.",
         {2, 3},
         QStringLiteral("http://appft1.uspto.gov/netacgi/nph-Parser?Sect1=PTO1&Sect2=HITOFF&d=PG01&p=1&u=/netahtml/PTO/"
                        "srchnum.html&r=1&f=G&l=50&s1='20060151764'.PGNR.&OS=DN/20060151764&RS=DN/20060151764 .")},
    };
    expectLinkRows(cases);
}

// An English word holding a keyword is text: "R" opens a number only as "USRE" before digits, and
// a keyword inside a Latin word only before five digits or more; lists glued behind a kind letter
// keep every link. A word that only looks like a number never stops the run.
TEST(NumberLinks, WordsHoldingAKeywordStayText)
{
    const char16_t* english = u"US6,204,731 (WORKPIECE HOLDER) FOR A NETWORK OF THE WORLD, SEE WORD 5 AND STEP1";
    const QString englishTail = QStringLiteral("  (WORKPIECE HOLDER) FOR A NETWORK OF THE WORLD, SEE WORD 5 AND STEP1");
    const char16_t* steel = u"特開2009-407152号公報に記載のSUS304製の蓋";
    const QString words = QStringLiteral("SUS304 SUS304 SUS304 STEP1 KEEP2 TWO3 USR123 EPR123 USD123 NETWORK5");
    const LinkRow cases[] = {
        {english,
         {1, 3},
         anchorTo(usGrant(QStringLiteral("6204731")), QStringLiteral("US6,204,731")) + englishTail +
             QStringLiteral("<BR>\r\n")},
        {english, {2, 3}, usGrant(QStringLiteral("6204731")) + englishTail},
        {english,
         {1, 7},
         spacedAnchor(kCgi + QStringLiteral("US6204731"), QStringLiteral("US6,204,731")) + englishTail +
             QStringLiteral("<BR>\r\n")},
        {english, {2, 7}, kCgi + QStringLiteral("US6204731") + englishTail},
        // The steel grade is text, and it parts the clause as a number would: the publication ends
        // at its first Japanese letter, the words after it kept.
        {steel,
         {1, 3},
         anchorTo(pajUrl(QStringLiteral("JP909407152")), QStringLiteral("特開2009-407152")) +
             QStringLiteral(" 号公報に記載のSUS304製の蓋<BR>\r\n")},
        {steel, {2, 3}, pajUrl(QStringLiteral("JP909407152")) + QStringLiteral(" 号公報に記載のSUS304製の蓋")},
        {steel,
         {1, 7},
         spacedAnchor(kCgi + QStringLiteral("JP2009407152A"), QStringLiteral("特開2009-407152")) +
             QStringLiteral(" 号公報に記載のSUS304製の蓋<BR>\r\n")},
        {steel, {2, 7}, kCgi + QStringLiteral("JP2009407152A 号公報に記載のSUS304製の蓋")},
        {steel,
         {2, 5},
         QStringLiteral("http://192.168.10.20/pat_www/document?AA09407152/sel.htm-REF 号公報に記載のSUS304製の蓋")},
        {u"SUS304 ＳＵＳ３０４ sus304 STEP1 KEEP2 TWO3 USR123 EPR123 USD123 NETWORK5", {2, 3}, words},
        {u"SUS304 ＳＵＳ３０４ sus304 STEP1 KEEP2 TWO3 USR123 EPR123 USD123 NETWORK5", {2, 5}, words},
        {u"XUS1234 XUS12345 XUS6,204,731",
         {2, 3},
         QStringLiteral("XUS1234 X") + usGrant(QStringLiteral("12345")) + QStringLiteral("  X") +
             usGrant(QStringLiteral("6204731")) + QStringLiteral(" ")},
        {u"XWO0067 XWO00/67890", {2, 7}, QStringLiteral("XWO0067 X") + kCgi + QStringLiteral("WO0067890 ")},
        // After a Japanese letter a keyword is a keyword.
        {u"のUS304", {2, 3}, QStringLiteral("の") + usGrant(QStringLiteral("304")) + QStringLiteral(" ")},
        // Glued lists: after a kind letter, a digit or a letter of the text before, every number links.
        {u"US5612074AEP0823576A1 USRE36418EUS6204731B1 JPUS6204731 EP0823576A1US5991284B2 US5233114US6388902",
         {2, 3},
         usGrant(QStringLiteral("5612074")) + QStringLiteral(" ") + epUrl(QStringLiteral("EP0823576")) +
             QStringLiteral("  ") + usGrant(QStringLiteral("RE36418")) + QStringLiteral(" ") +
             usGrant(QStringLiteral("6204731")) + QStringLiteral("  JP") + usGrant(QStringLiteral("6204731")) +
             QStringLiteral("  ") + epUrl(QStringLiteral("EP0823576")) + QStringLiteral(" ") +
             usGrant(QStringLiteral("5991284")) + QStringLiteral("  ") + usGrant(QStringLiteral("5233114")) +
             QStringLiteral(" ") + usGrant(QStringLiteral("6388902")) + QStringLiteral(" ")},
        {u"USRE36,418 USRE37123E",
         {1, 7},
         spacedAnchor(kCgi + QStringLiteral("USRE36418"), QStringLiteral("USRE36,418")) + QStringLiteral("  ") +
             spacedAnchor(kCgi + QStringLiteral("USRE37123"), QStringLiteral("USRE37123E")) +
             QStringLiteral(" <BR>\r\n")},
    };
    expectLinkRows(cases);
}

// One clause of many publications joined by "及び", with no separator, links every number in its
// place, as the same numbers joined by "、及び" do: each number ends at its first Japanese letter
// past its digits, the words between stay text, and the last keeps its whole label. (Its time
// against the clause's length is measured in bench/run-scans.)
TEST(NumberLinks, AClauseOfManyNumbersLinksEachInItsPlace)
{
    constexpr int kCount = 8000;
    const auto url = [](int i) {
        return QStringLiteral("http://192.168.10.20/pat_www/document?AA09%1/sel.htm-REF ").arg(400000 + i);
    };
    for (const QString joint : {QStringLiteral("及び"), QStringLiteral("、及び")}) {
        SCOPED_TRACE(joint.toStdString());
        QStringList numbers;
        for (int i = 0; i < kCount; ++i) numbers << QStringLiteral("特開2009-%1号公報").arg(400000 + i);
        const bool parted = joint.startsWith(u'、');
        QString expected;
        for (int i = 0; i < kCount - 1; ++i)
            expected += url(i) + (parted ? QStringLiteral("､及び") : QStringLiteral("号公報及び"));
        expected += url(kCount - 1);
        QElapsedTimer timer;
        timer.start();
        const LinkRun run = BuildNumberLinks(numbers.join(joint), pick({2, 5}), kServers);
        EXPECT_LT(timer.elapsed(), 60000); // a fail-safe against a run that never ends; its speed is the bench's
        EXPECT_EQ(run.status, LinkStatus::Done);
        const auto differ = std::mismatch(run.text.begin(), run.text.end(), expected.begin(), expected.end());
        EXPECT_TRUE(run.text == expected)
            << "from letter " << differ.first - run.text.begin() << ": "
            << QStringView(differ.first, run.text.end()).left(200).toString().toStdString();
    }
}

TEST(NumberLinks, StoredChoices)
{
    EXPECT_EQ(HyperLinkValue(pick({1, 3})), QStringLiteral("10100001"));
    EXPECT_EQ(HyperLinkValue(pick({1, 6})), QStringLiteral("10000101"));
    EXPECT_EQ(ChoicesFromValue(QStringLiteral("11000001")), pick({2}));
    EXPECT_EQ(ChoicesFromValue(QStringLiteral("1001011")), pick({1, 7}));
    EXPECT_EQ(ChoicesFromValue(QString()), pick({}));
    // The last line that starts with the key counts; a line holding it later is not its line.
    EXPECT_EQ(HyperLinkSettingFrom(
                  {QStringLiteral("HyperLink=10100001"), QStringLiteral("x"), QStringLiteral("HyperLink=01000101")}),
              QStringLiteral("01000101"));
    EXPECT_EQ(HyperLinkSettingFrom({QStringLiteral("HyperLink=10100001"), QStringLiteral("a HyperLink=0100")}),
              QStringLiteral("10100001"));
    EXPECT_EQ(HyperLinkSettingFrom({QStringLiteral("Hyperlink=1001011")}), QString());
}

namespace {
const QString kFiller = QString(400, QChar(u'い'));
QString exampleText()
{
    return QStringLiteral(
               "【書類名】明細書↑\r\n【特許請求の範囲】\r\n【請求項１】画像を撮像部で取得し、前記画像を記憶する装置。\r\n"
               "【技術分野】本発明は、画像処理装置に関する。\r\n") +
           QStringLiteral("本発明は、撮像装置に係り、特に画像を記憶する機能を有する装置に関する。") +
           QStringLiteral("本発明の目的は、画像を速く記憶できる装置を提供することである。") +
           QStringLiteral("上記課題を解決するため、本発明の装置は撮像部と記憶部とを備える。") + kFiller;
}
} // namespace

TEST(QuestionBuilder, WorkedExample)
{
    const QuestionDraft d =
        BuildQuestionCandidates(QStringLiteral("前置き【住所】東京\r\n【発明者】山田\r\n") + exampleText());
    EXPECT_TRUE(d.source.startsWith(QStringLiteral("【特許請求の範囲】")));
    EXPECT_FALSE(d.source.contains(QChar(0x2191)));
    EXPECT_EQ(d.candidates, (QStringList{QStringLiteral("撮像部で記憶する"), QStringLiteral("画像を記憶"),
                                         QStringLiteral("画像を速く記憶できる装置。"),
                                         QStringLiteral("、本発明の装置は撮像部と記憶部とを備える。")}));
}

TEST(QuestionBuilder, EdgeCases)
{
    // Inventor tags do not start the body; no claim gives an empty first line.
    QuestionDraft d = BuildQuestionCandidates(
        QStringLiteral("【発明者】山田\r\n【考案者】川上\r\n【発明の詳細な説明】本発明の目的は、速い装置を提供する。") +
        kFiller);
    EXPECT_TRUE(d.source.startsWith(QStringLiteral("【発明の詳細な説明】")));
    EXPECT_EQ(d.candidates, (QStringList{QString(), QStringLiteral("速い装置。")}));
    // Nothing to start from: the text is cut at position 10000.
    d = BuildQuestionCandidates(QStringLiteral("plain text"));
    EXPECT_TRUE(d.source.isEmpty());
    EXPECT_EQ(d.candidates, QStringList{QString()});
    // Trim rules and the candidate limit.
    QString many = QStringLiteral("【要約】");
    for (int i = 0; i < 60; ++i)
        many += QStringLiteral("本発明は、実施の形態の%1。において本発明は、Aにおいて B%1。").arg(i);
    many += QString(20000, QChar(u'う'));
    d = BuildQuestionCandidates(many);
    ASSERT_EQ(d.candidates.size(), kMaxQuestionCandidates);
    EXPECT_EQ(d.candidates[1], QStringLiteral(" B0。")); // the first occurrence stands too near the start
    EXPECT_EQ(d.candidates[2], QString());
    EXPECT_EQ(QuestionAdvice().size(), 6);
}

TEST(ExamProgress, Conversions)
{
    enum W { None = 0, A = 1, B = 2, C = 4, D = 8 };
    const struct {
        const char16_t* copied;
        const char16_t* result;
        int warnings;
    } cases[] = {{u"", u"", A},
                 {u"特願平３－１２３４５", u"H03-12345", None},
                 {u"【出願番号】特願平11-012345", u"H11-012345", None},
                 {u"特許出願　平3-12345", u"H03-12345", None},
                 {u"特願3-12345", u"H03-12345", None},
                 {u"特願2000-12345", u"2000-12345", None},
                 {u"特願63-12345", u"63-12345", None},
                 {u"特願昭63-12345", u"S63-12345", None},
                 {u"特開平5-12345", u"H05-12345", B},
                 {u"特許第12345号の特願平3-12345", u"H03-12345", None},
                 {u"特許第12345号", u"12345号", B},
                 {u"実用新案12345", u"12345", B},
                 {u"【登録番号】特許第12345号", u"番号】特許第12345号", B},
                 {u"h03-012345", u"H03-012345", None},
                 {u"abc", u"ABC", C},
                 {u"特願平3年12345号", u"特願平3", D},
                 {u"特開平3年12345号", u"特開平3", B | D},
                 {u"特願平3-12345号", u"H03-12345", None},
                 {u"特願平3-12345-2", u"H03-12345-2", None}};
    const char16_t* marks[] = {u"何もコピーされていない", u"出願番号ではありません", u"番号ではないようです",
                               u"ハイフンが"};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.copied).toStdString());
        const InquiryNumber n = ConvertApplicationNumber(QString::fromUtf16(c.copied));
        EXPECT_EQ(n.result, QString::fromUtf16(c.result));
        int seen = 0;
        QStringList order;
        for (const auto& w : n.warnings)
            for (int i = 0; i < 4; ++i)
                if (w.contains(QString::fromUtf16(marks[i]))) seen |= 1 << i;
        EXPECT_EQ(seen, c.warnings);
        EXPECT_EQ(n.warnings.size(), qPopulationCount(quint32(c.warnings)));
    }
}

// A number copied in brackets or at the end of a sentence goes to the clipboard as its bare form
// does; a mark with a digit right behind it stays in the number.
TEST(ExamProgress, ABracketOrASentenceMarkEndsTheNumber)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("(特願2016-087654)"), QStringLiteral("特願2016-087654")},
        {QStringLiteral("特願2016-087654."), QStringLiteral("特願2016-087654")},
        {QStringLiteral("（特願２０１６－０８７６５４）"), QStringLiteral("特願2016-087654")},
        {QStringLiteral("【出願番号】特願2016-087654。\r\n"), QStringLiteral("特願2016-087654")},
        {QStringLiteral("特願2016-087654!\t"), QStringLiteral("特願2016-087654")},
        {QStringLiteral("特願平3-12345. 5件"), QStringLiteral("特願平3-12345")},
        {QStringLiteral("特願平3-12345.\u00A0"), QStringLiteral("特願平3-12345")},
        {QStringLiteral("(特開平5-12345)"), QStringLiteral("特開平5-12345")},
        {QStringLiteral("(特願平3年12345号)"), QStringLiteral("特願平3年12345号")},
    };
    for (const auto& [copied, bare] : cases) {
        SCOPED_TRACE(copied.toStdString());
        const InquiryNumber n = ConvertApplicationNumber(copied);
        const InquiryNumber b = ConvertApplicationNumber(bare);
        EXPECT_EQ(n.result, b.result);
        EXPECT_EQ(n.warnings, b.warnings);
    }
    EXPECT_EQ(ConvertApplicationNumber(QStringLiteral("(特願2016-087654)")).result, QStringLiteral("2016-087654"));
    // A stop with a digit behind it is inside the number, as today.
    EXPECT_EQ(ConvertApplicationNumber(QStringLiteral("特願平3-12345.5")).result, QStringLiteral("H03-12345.5"));
}

TEST(ExamProgress, InstructionPageRecords)
{
    const InquiryNumber n = ConvertApplicationNumber(QStringLiteral("特開平3年1号"));
    const QString page = platform::cp932::decode(
        InstructionPageBytes(QStringLiteral("http://ipdl.test/RS1/html/n_input.htm"), n.warnings));
    EXPECT_TRUE(page.startsWith(QStringLiteral(
        "<HTML><HEAD>\r\n\r\n<STYLE>A{text-decoration : none;}</STYLE><BR>\r\n</HEAD>\r\n\r\n<BODY>\r\n\r\n")));
    EXPECT_EQ(page.count(QStringLiteral(
                  "<A HREF=\"http://ipdl.test/RS1/html/n_input.htm\" target=\"_blank\"><font color=0000ff>")),
              2);
    EXPECT_LT(page.indexOf(QStringLiteral("出願番号ではありません")), page.indexOf(QStringLiteral("ハイフンが")));
    EXPECT_TRUE(page.endsWith(QStringLiteral("ください。<BR>\r\n\r\n</A></font><BR><BR>\r\n")));
    EXPECT_TRUE(InquiryPageUrl().endsWith(QStringLiteral("/RS1/html/n_input.htm")));
}

// Blanks and "USP" are folded in one pass (a long pasted list used to take quadratic time); a
// removed "P" that forms a new "USP" goes too; line ends get "<BR>".
TEST(NumberLinks, PrepareLinkTextFoldsInOnePass)
{
    EXPECT_EQ(PrepareLinkText(QStringLiteral("usp  5,123   USPP"), false), QStringLiteral("US 5,123 US"));
    EXPECT_EQ(PrepareLinkText(QStringLiteral("A\r\nBCD"), true), QStringLiteral("A<BR>\r\nBCD<BR>\r\n"));
    const QString many = QStringLiteral("USP 5,123,456  ").repeated(100000);
    const QString out = PrepareLinkText(many, false);
    EXPECT_EQ(out.count(QStringLiteral("US 5,123,456 ")), 100000);
    EXPECT_FALSE(out.contains(QStringLiteral("USP")));
}

// Numbers are linked in one pass over the text (a long pasted list took quadratic time: each
// number found rescanned and rebuilt the whole text). Blanks at a hyphen still go where a link
// makes them, and the search goes on right after each link.
TEST(NumberLinks, LongListLinkedInOnePass)
{
    const LinkRun run =
        BuildNumberLinks(QStringLiteral("特開平4 - 550123, US5123123\r\n").repeated(20000), pick({2, 3}), kServers);
    EXPECT_EQ(run.status, LinkStatus::Done);
    EXPECT_EQ(run.text.count(QStringLiteral("viewer?PN=JP04550123&")), 20000);
    EXPECT_EQ(run.text.count(usGrant(QStringLiteral("5123123")) + QStringLiteral(" \r\n")), 20000);

    const LinkServers odd{QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral(" http://pw/")};
    const LinkServers plain{QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("http://pw/")};
    EXPECT_EQ(BuildNumberLinks(QStringLiteral("X-特許2512345"), pick({2, 7}), odd).text,
              QStringLiteral("X-http://pw/JP2512345B2 "));
    EXPECT_EQ(BuildNumberLinks(QStringLiteral("US5-1-, US6"), pick({2, 7}), plain).text,
              QStringLiteral("http://pw/US51-, http://pw/US6 "));
}
