#include "patentweb/ActiveContent.h"
#include "patentweb/ClaimsDownload.h"
#include "patentweb/HtmlFile.h"
#include "patentweb/IndividualFiles.h"
#include "patentweb/ProcessedFile.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tovrin::patentweb;
namespace hf = tovrin::patentweb::htmlfile;

namespace {

QString S(const char16_t* s) { return QString::fromUtf16(s); }

// Characters outside printable ASCII as \uXXXX, for messages.
std::string shown(const QString& text)
{
    QString out;
    for (const QChar c : text)
        out += c.unicode() >= 0x20 && c.unicode() < 0x7F
                   ? QString(c)
                   : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return out.toStdString();
}

// What a browser would run or load from a text that the sanitizer wrote: the tags of it, read
// with a reading of its own (the sanitizer writes kept tags as they stand, so quoted values may
// hold ">"), and for each a script element, an event attribute or a script address.
QString activePart(QString html)
{
    // Comments and declarations first, as the browser ends them.
    static const QRegularExpression comment(
        QStringLiteral("<!--(?:>|->|.*?--!?>|.*$)|<[!?][^>]*(?:>|$)|</[^A-Za-z>][^>]*(?:>|$)"),
        QRegularExpression::DotMatchesEverythingOption);
    html.remove(comment);
    static const QRegularExpression tag(QStringLiteral("<([A-Za-z][^\\s/>]*)((?:\"[^\"]*\"|'[^']*'|[^'\">])*)>"));
    static const QRegularExpression attribute(
        QStringLiteral("(?:^|[\\s/\"'])([^\\s/>=\"']+)\\s*(?:=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]*))?"));
    for (auto t = tag.globalMatch(html); t.hasNext();) {
        const auto m = t.next();
        const QString name = m.captured(1).toLower();
        for (const char* bad : {"script", "style", "iframe", "object", "embed", "applet", "frame", "frameset", "base",
                                "form", "svg", "math", "link"})
            if (name == QLatin1String(bad)) return m.captured();
        for (auto a = attribute.globalMatch(m.captured(2)); a.hasNext();) {
            const auto am = a.next();
            const QString attr = am.captured(1).toLower();
            QString value = am.captured(2).toLower();
            value.remove(QRegularExpression(QStringLiteral("[\\s\"']")));
            if (attr.startsWith(QLatin1String("on")) || value.contains(QLatin1String("javascript:")) ||
                value.contains(QLatin1String("vbscript:")) || value.startsWith(QLatin1String("data:")) ||
                (attr == QLatin1String("http-equiv") && value == QLatin1String("refresh")))
                return m.captured();
        }
    }
    return {};
}

} // namespace

// Hostile pieces: what is kept of each. Kept tags stand as they were; a tag that loses an
// attribute is written again with the rest; what is left open at the end becomes text.
TEST(ActiveContent, DropsWhatCouldRunAndKeepsTheRest)
{
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"a<script>alert(1)</script>b", u"ab"},
        {u"a<SCRIPT type=x>x</ScRiPt >b", u"ab"},
        {u"a<script>x</script foo=\">\">b", u"ab"},
        {u"a<script>never closed", u"a"},
        {u"a<scr<script>x</script>ipt>alert(1)</script>b", u"axipt>alert(1)b"},
        {u"a<style>body{x:expression(alert(1))}</style>b", u"ab"},
        {u"<img alt=\">\" src=x onerror=alert(1)>", u"<img alt=\">\" src=x>"},
        {u"<IMG SRC=a.png onerror=\"x()\" ALT=y>", u"<IMG SRC=a.png ALT=y>"},
        {u"<b onclick='x' OnMouseOver=y>t</b>", u"<b>t</b>"},
        {u"<img/onerror=alert(1)>", u"<img>"},
        {u"<img src=\"x\"onerror=\"y\">", u"<img src=\"x\">"},
        {u"<b\nonclick=x\n>t</b>", u"<b>t</b>"},
        {u"<svg/onload=alert(1)>", u""},
        {u"<ifr<iframe>ame src=x>", u"ame src=x>"},
        {u"a<iframe src=x></IFRAME>b", u"ab"},
        {u"<object data=x></object><embed src=y><applet code=z></applet>", u""},
        {u"<frameset><frame src=x></frameset>", u""},
        {u"<base href=\"http://evil/\"><form action=x><input name=y></form>", u""},
        {u"<meta http-equiv=\"refresh\" content=\"0;url=http://evil/\">", u"<meta content=\"0;url=http://evil/\">"},
        {u"<meta charset=\"ISO-2022-JP\"><meta http-equiv=Content-Type content=\"text/html; charset=utf-7\">",
         u"<meta><meta http-equiv=Content-Type>"},
        {u"<a href=\"javascript:alert(1)\">x</a>", u"<a>x</a>"},
        {u"<a href=\" JaVaScRiPt:alert(1)\">x</a>", u"<a>x</a>"},
        {u"<a href=\"java&#x09;script:alert(1)\">x</a>", u"<a>x</a>"},
        {u"<a href=\"&#106;avascript&colon;alert(1)\">x</a>", u"<a>x</a>"},
        {u"<a href=\"jav&Tab;ascript:alert(1)\">x</a>", u"<a>x</a>"},
        {u"<a href=vbscript:x>x</a><img src=\"data:image/png;base64,AA\">", u"<a>x</a><img>"},
        {u"<a href=\"//evil.example/x\">x</a>", u"<a>x</a>"},
        {u"<a title=\"javascript:alert(1)\" href=\"#US1\">x</a>", u"<a href=\"#US1\">x</a>"},
        {u"<p style=\"width:expression(alert(1))\">x", u"<p>x"},
        {u"<p style=\"background:url(javascript:alert(1))\">x", u"<p>x"},
        {u"<img name=getElementsByTagName src=x.png>", u"<img src=x.png>"},
        // Comments end where the browser ends them; what follows is read as markup.
        {u"<!--> <img src=x onerror=y>", u"<!--> <img src=x>"},
        {u"<!-- a --!> <img src=x onerror=y>", u"<!-- a --!> <img src=x>"},
        {u"<!x> <img src=x onerror=y>", u"<!x> <img src=x>"},
        {u"</ x> <b onclick=y>", u"</ x> <b>"},
        // A "<" of the text next to a dropped tag would open a new one.
        {u"<<x>img src=x onerror=alert(1)>", u"&lt;img src=x onerror=alert(1)>"},
        // Left open at the end: text, so that nothing after it is read differently.
        {u"a <img src=\"x onerror=y", u"a &lt;img src=\"x onerror=y"},
        {u"a <!-- open", u"a &lt;!-- open"},
        {u"a <", u"a &lt;"},
        // A title's content is text to the browser.
        {u"<title><!-- </title><img src=x onerror=y> --></title>", u"<title>&lt;!-- </title><img src=x> --></title>"},
        // An element read as text up to its end tag and never closed (or closed by an end tag the
        // text cuts short) takes in the rest: written as text, as any tag left open.
        {u"<title>open <b>x</b>", u"&lt;title>open &lt;b>x&lt;/b>"},
        {u"<b>a</b><TITLE>Patent W\0\0eb</TITLE\r<a\0", u"<b>a</b>&lt;TITLE>Patent W\0\0eb&lt;/TITLE\r&lt;a\0"},
        {u"<title>t</title x=\"", u"&lt;title>t&lt;/title x=\""},
        {u"a<textarea>b<i>", u"a&lt;textarea>b&lt;i>"},
        {u"a<xmp>b</xmp x='", u"a&lt;xmp>b&lt;/xmp x='"},
        {u"a<plaintext><b>", u"a&lt;plaintext>&lt;b>"},
        // Controls and script-only notes go with their content; a form of them leaves nothing.
        {u"<noscript>Enable scripting to mark records</noscript>a", u"a"},
        {u"<form action=x><select name=v><option>Abstract view<option>Claims view</select>"
         u"<textarea>notes</textarea><input type=submit><button onclick=x>Go</button></form>b",
         u"b"},
        {u"<option value=1>Loose<b>x</b>", u"<b>x</b>"},
        {u"a<button>open <b>x</b>", u"aopen <b>x</b>"},
        {u"<a href=\" mailto:x@example.com\" onclick=y>m</a>", u"<a href=\" mailto:x@example.com\">m</a>"},
        {u"<img src=\"mailto:x@example.com\">", u"<img>"},
        {u"<meta charset=\"utf-8 shift_jis\"><meta content=\"text/html; charset=x-sjis; charset=utf-8\" x=y>",
         u"<meta><meta content=\"text/html; charset=x-sjis; charset=utf-8\">"},
        {u"</b onclick=x>", u"</b>"},
    };
    for (const auto& c : cases) {
        const QString in = S(c.in);
        const QString out = sanitizeHtml(in);
        EXPECT_EQ(shown(out), shown(S(c.out))) << shown(in);
        EXPECT_TRUE(holdsActiveContent(in)) << shown(in);
        EXPECT_TRUE(activePart(out).isEmpty()) << shown(out);
    }
}

// What the Patent Web pages and our own writers put into the files stands as it is.
TEST(ActiveContent, KeepsAbstractPagesAsTheyStand)
{
    const char16_t* pages[] = {
        u"<HTML><HEAD><TITLE>MicroPatent Full Record</TITLE></HEAD><BODY>",
        u"<META http-equiv=\"Content-Type\" content=\"text/html\" charset=\"Shift_JIS\">",
        u"<font size=-1>&copy; Patent Web</font><IMG SRC=\"/images/logo.gif\"><A NAME=\"TOC\"></A>",
        u"  1. <A HREF=\"#US5123456B1\">US5123456 B1</A>          20010105   Acme Motors Inc  <B>Motor</B></PRE>",
        u"<HR><A NAME=\"US5123456B1\"></A><B>Record 1</B><BR><BR><CENTER><B>US5123456 B1</B></CENTER>",
        u"<CENTER><B>Application No.: </B>07/123456, <B>Filed</B> 19990312, <B>Issued</B> 2001<P>",
        u"<IMAGE WIDTH=300 HEIGHT=200 SRC=\"/clips/US5123456B1.png\"><B>Abstract:</B> A motor < 5 W & more.<P>",
        u"<IMG Align = \"left\" NAME=\"GETCLIP_US5123456\"><a href=#>x</a><p style=\"color:red\">",
        u"<B>1/3<FONT SIZE=4> [Back] <A HREF=\"#US20030012345A1\">[Next]</A></font></b><font size=3>"
        u"&nbsp;&nbsp;<A "
        u"HREF=\"http://patft.example/netacgi/nph-Parser?Sect1=PTO1&Sect2=HITOFF&d=PALL&p=1&u=/netahtml/srchnum.htm"
        u"&r=1&f=G&l=50&s1='5123456'.WKU.&OS=PN/5123456&RS=PN/5123456\" target=\"_blank\">[Full/Text]</A> ",
        u"<center><FONT COLOR=\"#800000\">本発明</FONT><FONT SIZE=3></center><!TITL><CENTER><B>Motor</B><!/TITL>",
        u"<!■メモ><font color=#dd0099>【メモ】 要確認</font><!■><br><B>■不要■</B>",
        u"<!--<font>MicroPatent</font>--><Font face=\"Arial\" Size =4>&nbsp;&nbsp;Team</Font><br><FONT SIZE=3><TT>",
        u"<table border=\"1\"><TR><td width=\"3%\"><td width=\"8%\" VALIGN=TOP><tr><td VALIGN=\"TOP\" ALIGN=\"left\">",
        u"<IMAGE width=300 Align=\"left\" src=\"http://pw.example:80/cgi-bin/getclip?ticket=&patent=US1\">",
        u"<HTML><!個別ファイル，Tovrin，Patent Web>\r\n<BODY><H>x</H><P><br/><HR></BODY></HTML>\r\n",
        u"<!DOCTYPE html><a href=\"../x.htm?a=b:c\">x</a><a href=\"HTTPS://x\">y</a><sup>2</sup> a<b > d",
        // Shift_JIS under each label browsers know; mail addresses; blanks before an address.
        u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=x-sjis\"><meta charset=\"SJIS\">"
        u"<meta content=\"text/html;charset= 'Windows-31J'\"><meta charset=ms_kanji><meta charset=csShiftJIS>"
        u"<meta charset=\"MS932\"><meta charset=shift-jis><meta charset=\" Shift_JIS \">",
        u"<a href=\"mailto:ip@example.com\">ip</a><a href=\" https://pw.example/x\">x</a>",
        u"",
    };
    for (const char16_t* p : pages) {
        const QString page = S(p);
        const QString out = sanitizeHtml(page);
        EXPECT_EQ(shown(out), shown(page));
        EXPECT_TRUE(out.isSharedWith(page)) << shown(page); // nothing copied
        EXPECT_FALSE(holdsActiveContent(page)) << shown(page);
    }
}

// The quick test says what the removal would do, and the removal is done in one go, on random
// texts of the pieces that make tags, comments and near misses, hostile ones among them.
TEST(ActiveContent, QuickTestAgreesWithTheRemovalOnRandomTexts)
{
    const QStringList pieces = {
        QStringLiteral("<"),        QStringLiteral(">"),        QStringLiteral("/"),          QStringLiteral(" "),
        QStringLiteral("\n"),       QStringLiteral("\""),       QStringLiteral("'"),          QStringLiteral("="),
        QStringLiteral("!"),        QStringLiteral("-"),        QStringLiteral("--"),         QStringLiteral("?"),
        QStringLiteral("&"),        QStringLiteral("#"),        QStringLiteral(":"),          QStringLiteral("script"),
        QStringLiteral("SCRIPT"),   QStringLiteral("iframe"),   QStringLiteral("img"),        QStringLiteral("b"),
        QStringLiteral("a"),        QStringLiteral("title"),    QStringLiteral("style"),      QStringLiteral("src"),
        QStringLiteral("href"),     QStringLiteral("onerror"),  QStringLiteral("javascript"), QStringLiteral("http"),
        QStringLiteral("x"),        QStringLiteral("特許"),     QStringLiteral("&#58;"),      QStringLiteral("name"),
        QStringLiteral("GETCLIP_"), QStringLiteral("textarea"), QStringLiteral("option"),     QStringLiteral("\0"),
    };
    QRandomGenerator rng(20261213);
    int changed = 0;
    for (int round = 0; round < 30000; ++round) {
        QString text;
        const int n = int(rng.bounded(0, 40));
        for (int i = 0; i < n; ++i) text += pieces[int(rng.bounded(qsizetype(pieces.size())))];
        const QString safe = sanitizeHtml(text);
        ASSERT_EQ(holdsActiveContent(text), safe != text) << shown(text);
        ASSERT_EQ(sanitizeHtml(safe), safe) << shown(text);
        ASSERT_EQ(activePart(safe), QString()) << shown(text) << " -> " << shown(safe);
        ASSERT_FALSE(safe.endsWith(QLatin1Char('<'))) << shown(text);
        changed += safe != text;
    }
    EXPECT_GT(changed, 5000); // hostile texts, not only plain ones
    EXPECT_LT(changed, 29000);
}

// The claims download, PatWebF and the split write what the one rule keeps, so that a change of
// the rule reaches all three.
TEST(ActiveContent, EveryWriterUsesTheOneRule)
{
    const QString hostile = QStringLiteral("<b onclick=x>t</b><blink>b</blink><img alt=\">\" src=x onerror=y>"
                                           "<script>s()</script><a href=\"javascript:z\">l</a><!-- c -->");
    const QString kept = sanitizeHtml(hostile);
    ASSERT_EQ(kept, QStringLiteral("<b>t</b>b<img alt=\">\" src=x><a>l</a><!-- c -->"));

    // The claims download's reply.
    const ClaimsReply reply = readClaimsReply(QStringLiteral("What is claimed is:") + hostile, 2);
    EXPECT_EQ(reply.claims, kept);
    // PatWebF's record and its number table.
    hf::RecordContext context;
    QString number = QStringLiteral("US1A");
    const QString record = hf::RenderRecord(hostile, number, context);
    EXPECT_TRUE(record.startsWith(kept)) << shown(record);
    const QStringList rows = hf::TableRows(
        QStringLiteral("<PRE> 1. <A HREF=\"x\" onmouseover=y() \"#US5123456B1\">US5123456 B1</A>          20010105   "
                       "Acme  <B>") +
            hostile + QStringLiteral("</B></PRE>"),
        QStringLiteral("http://cgi/img?pn="));
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[1], QStringLiteral("  1<td VALIGN=\"TOP\"><A HREF=\"x\" target=\"_blank\">US5123456B1</A>"));
    EXPECT_TRUE(rows[3].startsWith(QStringLiteral("<td VALIGN=\"TOP\">") + kept)) << shown(rows[3]);
    EXPECT_TRUE(rows[3].endsWith(QStringLiteral("<td VALIGN=TOP>Acme"))) << shown(rows[3]);
    EXPECT_EQ(activePart(rows.join(QString())), QString());
    // The split's file.
    const QString file =
        IndividualFileText(QStringLiteral("<HR>") + hostile, QStringLiteral("US1"), QStringLiteral("h"));
    EXPECT_TRUE(file.contains(QStringLiteral("<BODY><HR>") + kept)) << shown(file);
}

// A megabyte of nested frame pieces is read in one pass (the bound only stops a run gone astray).
TEST(ActiveContent, NestedPiecesInOnePass)
{
    QString page;
    while (page.size() < (1 << 20)) page += QStringLiteral("<ifr<iframe>ame>");
    QElapsedTimer t;
    t.start();
    const QString safe = sanitizeHtml(page);
    EXPECT_LT(t.elapsed(), 60000);
    EXPECT_FALSE(safe.contains(QStringLiteral("<i"), Qt::CaseInsensitive));
    EXPECT_FALSE(holdsActiveContent(safe));
}

TEST(ActiveContent, PolicyForOurScriptOnly)
{
    const QStringList lines{QStringLiteral("<style>"), QStringLiteral("</style>"),
                            QStringLiteral("<script type=\"text/javascript\">"), QStringLiteral("function f() {}"),
                            QStringLiteral("</script>")};
    EXPECT_EQ(scriptTexts(lines), QStringList{QStringLiteral("\nfunction f() {}\n")});
    // SHA-256 of "\nfunction f() {}\n" and of "f()", in base 64.
    const QString policy = contentSecurityPolicyMeta(scriptTexts(lines), QStringLiteral("f()"));
    EXPECT_EQ(policy, QStringLiteral("<META http-equiv=\"Content-Security-Policy\" content=\"script-src "
                                     "'sha256-") +
                          QString::fromLatin1(
                              QCryptographicHash::hash("\nfunction f() {}\n", QCryptographicHash::Sha256).toBase64()) +
                          QStringLiteral("' 'unsafe-hashes' 'sha256-") +
                          QString::fromLatin1(QCryptographicHash::hash("f()", QCryptographicHash::Sha256).toBase64()) +
                          QStringLiteral("'; object-src 'none'; base-uri 'none'; form-action 'none'\">"));
    EXPECT_TRUE(contentSecurityPolicyMeta({}).contains(QStringLiteral("script-src 'none';")));
    // Our own policy passes the rule.
    EXPECT_FALSE(holdsActiveContent(policy));
}
