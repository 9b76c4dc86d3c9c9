/*
 * Tests the reading of saved patent-search result pages. canonicalPatentWebMarks rewrites the
 * marks that cut a page into records into the server's upper-case form. PatentWebTagScan is fed a
 * page line by line and decides whether the page keeps the server's tag case or a browser's
 * all-lower-case form, and that decision sets how much of each line canonicalPatentWebMarks
 * rewrites. The two readers, test::patentWebPageLines and shared::forEachPatentWebPageLine, must
 * agree, must settle the case over the whole file before giving out its first line, and must
 * decode by the page's declared character set.
 */
#include "support/LineSources.h"
#include "shared/PatentWebPage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin;

// The marks that cut a page into records come back in the server's form whatever case a browser
// saved them in; the rest of the line (text, other tags, attribute values) stands.
TEST(PatentWebPage, RecordMarksInAnyCaseReadAsTheServerWritesThem)
{
    // Each case pairs a saved line with what the one-argument call leaves. For example,
    // "<hr><b>Record 2</b><br>" becomes "<HR><B>Record 2</B><br>": the record marks are raised but
    // "<br>" stays. "RECORD 3" becomes "Record 3", so the word inside the mark is also set to the
    // server's spelling.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<hr><b>Record 2</b><br>", "<HR><B>Record 2</B><br>"},
        {"<center><b>US 6000001</b></center>", "<CENTER><B>US 6000001</B></CENTER>"},
        {"<B>RECORD 3</B>", "<B>Record 3</B>"},
        {"<b>Abstract:</b> Ä <a href=\"/x/Y.gif\">More</a>", "<B>Abstract:</B> Ä <a href=\"/x/Y.gif\">More</a>"},
        {"<B>Record 1</B><HR>", "<B>Record 1</B><HR>"},
        {"no marks", "no marks"},
    };
    for (const auto& c : cases) {
        // Puts the input line into any failure message, so a failing case in the loop can be told
        // apart from the others.
        SCOPED_TRACE(c.in);
        QString line = QString::fromUtf8(c.in);
        // The string is edited in place. With no tag-case argument the call acts as on a page in
        // the server's case, as the "server" column of the third test shows.
        shared::canonicalPatentWebMarks(line);
        EXPECT_EQ(line, QString::fromUtf8(c.out));
    }
    // Two different signs are accepted, one inside a title and one inside other markup; a title
    // holding neither is refused.
    EXPECT_TRUE(shared::hasPatentWebSign(QStringLiteral("<title>PatSearch</title>")));
    EXPECT_TRUE(shared::hasPatentWebSign(QStringLiteral("<FONT>micropatent</FONT>")));
    EXPECT_FALSE(shared::hasPatentWebSign(QStringLiteral("<title>Other</title>")));
}

// A page keeps the server's case when a tag outside comments, raw text and attribute values is
// written in upper case before any of the server's upper-case-only marks stands in lower case; a
// page saved by today's browsers has every tag in lower case, whatever its raw text holds.
TEST(PatentWebPage, TheTagCaseOfAPage)
{
    // Each case is a page's lines and the case the scan must settle on after reading them.
    const struct {
        const char* name;
        QStringList lines;
        shared::PatentWebTags tags;
    } cases[] = {
        {"server",
         {QStringLiteral("<html><head>"), QStringLiteral("<B>Record 1</B> <p>x</p><P>")},
         shared::PatentWebTags::ServerCase},
        {"closing tag", {QStringLiteral("<b>x</B>")}, shared::PatentWebTags::ServerCase},
        {"browser",
         {QStringLiteral("<!DOCTYPE html><html>"), QStringLiteral("<b>Record 1</b><p>x</p>")},
         shared::PatentWebTags::AllLowerCase},
        {"upper case in a comment over lines and in scripts",
         {QStringLiteral("<!-- saved <B>"), QStringLiteral("<HR> --><b>x</b><script>w('<P>')"),
          QStringLiteral("x('<A HREF=y>')</script>"),
          QStringLiteral("<style>P{}</style><script src=\"a.js\"></script><p>")},
         shared::PatentWebTags::AllLowerCase},
        {"text without tags", {QStringLiteral("A < B and C > D")}, shared::PatentWebTags::AllLowerCase},
        {"upper case in raw text and attribute values, then a browser's mark",
         {QStringLiteral("<html><head><title>A <B>x</B></title><noscript><B>Enable scripts</B>"),
          QStringLiteral("<P></noscript ><xmp><HR></xmp><iframe><A HREF=x></iframe><noembed><B></noembed>"),
          QStringLiteral("<noframes><CENTER></noframes><textarea><B>Record 1</B></textarea><a title='<B>' href=\"x"),
          QStringLiteral("<P>\"><!DOCTYPE X><?PHP ?>x</a><hr><A HREF=\"#y\">")},
         shared::PatentWebTags::AllLowerCase},
        {"a browser's record heading decides",
         {QStringLiteral("<html><b>Record 1 of 3</b><B>x</B>")},
         shared::PatentWebTags::AllLowerCase},
        {"a browser's centred line decides",
         {QStringLiteral("<center>x</center><B>x</B>")},
         shared::PatentWebTags::AllLowerCase},
        {"plaintext is never closed",
         {QStringLiteral("<html><plaintext>"), QStringLiteral("<B>Record 1</B></plaintext><P>")},
         shared::PatentWebTags::AllLowerCase},
        {"the server's page with a noscript",
         {QStringLiteral("<HTML><noscript><b>x</b></noscript><hr>")},
         shared::PatentWebTags::ServerCase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shared::PatentWebTagScan scan;
        // A false return from line stops the feed early, and tags() is read whichever way the loop
        // ended; in the plaintext case no tag after "<plaintext>" may count.
        for (const QString& l : c.lines)
            if (!scan.line(l)) break;
        // In the "text without tags" case no upper-case tag is ever seen, so the answer falls to
        // AllLowerCase.
        EXPECT_EQ(scan.tags(), c.tags);
    }
}

// On a page whose tags are all in lower case, the marks the server writes in both cases read as
// its upper-case ones, values quoted as it quotes them; on a page in the server's case they stand,
// but for a record anchor's unquoted name.
TEST(PatentWebPage, MarksOfBothCasesReadAsTheServerWritesThemOnALowerCasePage)
{
    // On the lower-case page, "<a  name = US2 >" becomes `<A  NAME="US2" >`: the spaces around "="
    // go and the value is double-quoted. On the server's page it stays, and only an upper-case
    // anchor with an unquoted name such as "<A NAME=US3>" gains quotes. Tags the server does not
    // write, such as abbr, address or a pre with a class, stay as they are.
    const struct {
        const char* in;
        const char* lower;  // on a page in lower case
        const char* server; // on a page in the server's case
    } cases[] = {
        {"<b>Priority: </b> GB 9812345<p> <b>US.Class:</b> 428212<p>",
         "<B>Priority: </B> GB 9812345<P> <B>US.Class:</B> 428212<P>",
         "<B>Priority: </B> GB 9812345<p> <B>US.Class:</B> 428212<p>"},
        {"<p>para</p><p class=\"x\">two</p>", "<P>para</p><p class=\"x\">two</p>", "<p>para</p><p class=\"x\">two</p>"},
        {"<b>US.Class:</b> 428212</p><p> <b>Int'l Class:</b> B32B</P><P>",
         "<B>US.Class:</B> 428212<P> <B>Int'l Class:</B> B32B<P>",
         "<B>US.Class:</B> 428212</p><p> <B>Int'l Class:</B> B32B</P><P>"},
        {"<hr><a name=\"US5123456B1\"></a><a href=\"#TOC\">[Contents]</a>",
         "<HR><A NAME=\"US5123456B1\"></A><A HREF=\"#TOC\">[Contents]</A>",
         "<HR><a name=\"US5123456B1\"></a><a href=\"#TOC\">[Contents]</a>"},
        {"<a name='US1'> <a  name = US2 >", "<A NAME=\"US1\"> <A  NAME=\"US2\" >", "<a name='US1'> <a  name = US2 >"},
        {"<A NAME=US3><A NAME='US4'><A NAME=\"US5\">", "<A NAME=\"US3\"><A NAME=\"US4\"><A NAME=\"US5\">",
         "<A NAME=\"US3\"><A NAME=\"US4\"><A NAME=\"US5\">"},
        {"<a href=\"#\" onclick=\"more('a>b');return false\" title=x>More</a>",
         "<A HREF=\"#\" onclick=\"more('a>b');return false\" title=x>More</A>",
         "<a href=\"#\" onclick=\"more('a>b');return false\" title=x>More</a>"},
        {"<img width=\"3\" src='/clips/US1.png'><image src=/clips/US2.png>",
         "<IMG width=\"3\" SRC=\"/clips/US1.png\"><IMAGE SRC=\"/clips/US2.png\">",
         "<img width=\"3\" src='/clips/US1.png'><image src=/clips/US2.png>"},
        {"<pre>1. x</pre><dd>y<br><h>term</h><p>", "<PRE>1. x</PRE><DD>y<BR><H>term</H><P>",
         "<pre>1. x</pre><dd>y<br><h>term</h><p>"},
        {"<html><font size=\"-1\">\u00A9 PW</font></body></html>", "<HTML><font size=-1>&copy; PW</font></BODY></HTML>",
         "<html><font size=\"-1\">\u00A9 PW</font></body></html>"},
        {"<abbr>x</abbr><address><pre class=\"y\"><a", "<abbr>x</abbr><address><pre class=\"y\"><a",
         "<abbr>x</abbr><address><pre class=\"y\"><a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        QString lower = QString::fromUtf8(c.in);
        // Each reading works on its own copy of the input, because the call edits in place.
        shared::canonicalPatentWebMarks(lower, shared::PatentWebTags::AllLowerCase);
        EXPECT_EQ(lower, QString::fromUtf8(c.lower));
        QString server = QString::fromUtf8(c.in);
        shared::canonicalPatentWebMarks(server);
        EXPECT_EQ(server, QString::fromUtf8(c.server));
    }
}

// Both readings take the page's case from the whole page before its first line goes out.
TEST(PatentWebPage, BothReadingsReadAPageByItsTagCase)
{
    // The folder and its files last for the whole test.
    test::TempDir dir;
    // The two files differ only in the second line's "<B>", which makes server.htm read in the
    // server's case. The first line's "<p>" therefore stays lower there but becomes "<P>" in
    // lower.htm, which proves the case is taken from the whole page before line one is given out.
    const QString lower =
        dir.write(QStringLiteral("lower.htm"), QByteArray("<b>Priority: </b>GB 1<p>\n<b>x</b><br>\n"));
    const QString server =
        dir.write(QStringLiteral("server.htm"), QByteArray("<b>Priority: </b>GB 1<p>\n<B>x</B><br>\n"));
    const struct {
        QString path;
        QStringList want;
    } cases[] = {{lower, {QStringLiteral("<B>Priority: </B>GB 1<P>"), QStringLiteral("<B>x</B><BR>")}},
                 {server, {QStringLiteral("<B>Priority: </B>GB 1<p>"), QStringLiteral("<B>x</B><br>")}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // value_or turns a failed read into an empty list, so a failed read fails the comparison.
        EXPECT_EQ(test::patentWebPageLines(c.path).value_or(QStringList()), c.want);
        QStringList streamed;
        // The callback returns true to ask for the next line; the function itself returns true for
        // a file it read.
        EXPECT_TRUE(shared::forEachPatentWebPageLine(c.path, [&](const QString& l) {
            streamed << l;
            return true;
        }));
        EXPECT_EQ(streamed, c.want);
    }
    // A file that is not there makes forEachPatentWebPageLine return false.
    EXPECT_FALSE(
        shared::forEachPatentWebPageLine(dir.file(QStringLiteral("missing.htm")), [](const QString&) { return true; }));
}

// The UTF-8 text "Müller — x" must survive the read. "<html>" becoming "<HTML>" while "<head>" and
// "<meta>" stay shows the page was read as lower case, with only the server's marks rewritten.
TEST(PatentWebPage, ASavedPageIsReadByItsCharacterSet)
{
    test::TempDir dir;
    const QString path =
        dir.write(QStringLiteral("p.htm"), QStringLiteral("<html><head><meta charset=\"utf-8\"></head>\n"
                                                          "<hr><b>Record 1</b> Müller — x\n")
                                               .toUtf8());
    const QStringList want{QStringLiteral("<HTML><head><meta charset=\"utf-8\"></head>"),
                           QStringLiteral("<HR><B>Record 1</B> Müller — x")};
    EXPECT_EQ(test::patentWebPageLines(path).value_or(QStringList()), want);
    QStringList streamed;
    EXPECT_TRUE(shared::forEachPatentWebPageLine(path, [&](const QString& l) {
        streamed << l;
        return true;
    }));
    EXPECT_EQ(streamed, want);
}
