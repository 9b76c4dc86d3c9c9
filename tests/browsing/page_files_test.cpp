#include "browsing/ClipService.h"
#include "browsing/JoinPages.h"
#include "browsing/MemoBlock.h"
#include "browsing/PageFiles.h"
#include "patentweb/ProcessedFile.h"
#include "platform/Cp932.h"
#include "platform/Http.h"
#include "platform/PageText.h"
#include "shared/HtmlText.h"
#include "support/LoopbackServer.h"
#include "support/OutputRules.h"
#include "support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::browsing;
namespace processed = tovrin::patentweb::processed;

namespace {

const QString kHead = QStringLiteral("<HTML><!個別ファイル，Tovrin，Patent Web>");

// An individual file as the splitter writes it.
QStringList page(const QString& number, const QString& display, bool marked = false, const QString& memo = {})
{
    return {kHead,
            QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"),
            QStringLiteral("<TITLE>") + number + QStringLiteral("</TITLE>"),
            QStringLiteral("<BODY><!TITL><CENTER>") + display + QStringLiteral("<!/TITL>"),
            QStringLiteral("<CENTER><B>") + (marked ? kUnneededMark : QString()) + number +
                QStringLiteral("</B></CENTER>"),
            QStringLiteral("<!■メモ><font color=#dd0099>【メモ】 ") + memo + QStringLiteral("</font><!■><br>"),
            QStringLiteral("<B>Abstract:</B> A fictional widget."),
            QStringLiteral(
                "<IMAGE width=200 height=100 Align=left src=\"http://pw.example/cgi-bin/getclip?ticket=&patent=C") +
                number + QStringLiteral("\">"),
            QStringLiteral("</BODY></HTML>")};
}

} // namespace

TEST(PageList, LeavesOutViewAndDrawingFiles)
{
    std::vector<QString> files(10);
    const QStringList names = {QStringLiteral("/f/US1000001B1.htm"),
                               QStringLiteral("/f/work.htm"),
                               QStringLiteral("/f/US1000002B1.htm"),
                               QStringLiteral("/f/a.PNG"),
                               QStringLiteral("/f/b.gif"),
                               QStringLiteral("/f/US1000003B1.htm"),
                               QStringLiteral("/f/")};
    for (int i = 0; i < names.size(); ++i) files[size_t(i)] = names[i];
    const auto pages = MakePageList(files, 6);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[1], QStringLiteral("/f/US1000002B1.htm"));
}

TEST(PageNumber, CutsAtFirstLetterFromTheSixthCharacter)
{
    const struct {
        const char16_t* title;
        const char16_t* number;
    } cases[] = {{u"US1234567B1", u"US1234567"},
                 {u"EP0512345A1", u"EP0512345"},
                 {u"JP2001-012345A", u"JP2001-012345"},
                 {u"ABCDEFG", u"ABCDE"},
                 {u"AB", u"AB"},
                 {u"US 1,2/3X", u"US 1,2/3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.title).toStdString());
        EXPECT_EQ(PageNumberFromTitle(QString::fromUtf16(c.title)), QString::fromUtf16(c.number));
    }
}

namespace {
// The view of the lines given, as the browser writes it.
PageViewFile viewOf(const QStringList& lines)
{
    qsizetype at = 0;
    return BuildPageViewFile([&]() -> std::optional<QString> {
        if (at < lines.size()) return lines[at++];
        return std::nullopt;
    });
}
} // namespace

TEST(PageView, ReplacesTheFirstDrawingTagOfEachLine)
{
    const QStringList lines = {QStringLiteral("<TITLE>US1234567B1</TITLE>"),
                               QStringLiteral("a<IMAGE src=\"x\">b<IMAGE src=\"y\">c"), QStringLiteral("<IMAGE z>")};
    const PageViewFile v = viewOf(lines);
    EXPECT_EQ(v.number, QStringLiteral("US1234567"));
    EXPECT_TRUE(v.hasDrawingTag);
    const QStringList viewLines = platform::decodePage(v.bytes).split(QStringLiteral("\r\n"));
    ASSERT_EQ(viewLines.size(), 4); // and the empty text after the last line end
    EXPECT_EQ(viewLines[1],
              QStringLiteral("a<IMAGE WIDTH=\"50%\" Align=\"left\" src=\"US1234567.png\">b<IMAGE src=\"y\">c"));
    EXPECT_EQ(viewLines[2], QStringLiteral("<IMAGE WIDTH=\"50%\" Align=\"left\" src=\"US1234567.png\">"));
    EXPECT_FALSE(viewOf({QStringLiteral("<IMAGE no end")}).hasDrawingTag);
    // The view of a page of any set is UTF-8 and says so, over the page's own declaration.
    const QByteArray viewBytes =
        viewOf({QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">"),
                QStringLiteral("<TITLE>Søren 特許</TITLE>")})
            .bytes;
    EXPECT_EQ(platform::declaredPageCharset(viewBytes), platform::PageCharset::Utf8);
    EXPECT_TRUE(viewBytes.contains("charset=UTF-8\">"));
    EXPECT_TRUE(platform::decodePage(viewBytes).contains(QStringLiteral("Søren 特許")));
    EXPECT_TRUE(viewOf({}).bytes.isEmpty());
    // A number with a slash still names a file inside the drawing folder.
    EXPECT_EQ(DrawingFileName(QStringLiteral("JP2001/12")), QStringLiteral("JP2001_12.png"));
}

TEST(PageView, FirstViewTakesTheTicketOrShowsTheGuide)
{
    EXPECT_EQ(FirstView(QString(), QStringLiteral("T")), QStringLiteral("\r\n") + kGuideText);
    EXPECT_EQ(FirstView(QStringLiteral("<IMAGE src=\"h?ticket=old&patent=9\">"), QStringLiteral("T1")),
              QStringLiteral("<IMAGE WIDTH=\"500\" src=\"h?ticket=T1&patent=9\">"));
    EXPECT_EQ(FirstView(QStringLiteral("<IMAGE width=9 src=\"h?ticket=&p\">"), QStringLiteral("T")),
              QStringLiteral("<IMAGE width=9 src=\"h?ticket=T&p\">"));
    EXPECT_EQ(FirstView(QStringLiteral("x?ticket=abc"), QStringLiteral("T")), QStringLiteral("x?ticket=abc"));
    // A ticket is one query value: its "&", "=" and blanks are encoded.
    EXPECT_EQ(FirstView(QStringLiteral("<IMAGE width=9 src=\"h?ticket=&p\">"), QStringLiteral("a&b=c d")),
              QStringLiteral("<IMAGE width=9 src=\"h?ticket=a%26b%3Dc%20d&p\">"));
}

TEST(PageView, CounterAndJoinedFileName)
{
    EXPECT_EQ(PositionText(3, 25), QStringLiteral(" 3/ 25"));
    EXPECT_EQ(DefaultJoinFileName(QStringLiteral("/d/patents-KOB")), QStringLiteral("/d/patents-KET.htm"));
    EXPECT_EQ(DefaultJoinFileName(QStringLiteral("/d/個別2024")), QStringLiteral("/d/2024-KET.htm"));
    EXPECT_EQ(DefaultJoinFileName(QStringLiteral("/d/plain")), QStringLiteral("/d/plain-KET.htm"));
}

namespace {
QByteArray crLfPage(const QStringList& lines)
{
    return platform::cp932::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}
std::optional<QByteArray> edited(const QByteArray& bytes,
                                 const std::function<std::optional<LineEdit>(const PageSource&)>& change)
{
    const PageSource source(bytes);
    const auto edit = change(source);
    return edit ? PageBytesWith(source, *edit) : std::nullopt;
}
} // namespace

TEST(UnneededMark, SetTwiceRemoveOnceAndUnchangedPages)
{
    const QByteArray p = crLfPage(page(QStringLiteral("US1000001B1"), QStringLiteral("Widget")));
    const auto once = edited(p, WithUnneededMark);
    ASSERT_TRUE(once);
    EXPECT_EQ(*once, crLfPage(page(QStringLiteral("US1000001B1"), QStringLiteral("Widget"), true)));
    const auto twice = edited(*once, WithUnneededMark);
    ASSERT_TRUE(twice);
    const auto removed = edited(*twice, WithoutUnneededMark);
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, *once);
    EXPECT_TRUE(IsMarkedPage(PageSource(*removed)));
    EXPECT_FALSE(IsMarkedPage(PageSource(p)));
    EXPECT_FALSE(edited(p, WithoutUnneededMark));
    EXPECT_FALSE(edited("no heading\r\n", WithUnneededMark));
}

// A page's lines end at LF (a CR before it is no part of the text), in UTF-16 at its code unit,
// walked forward and back alike; the text kept for the editor is the lines joined by CR LF.
TEST(PageSourceLines, EndAtLineFeedsBothWays)
{
    const auto utf16 = [](const QString& text) {
        return QByteArray("\xFF\xFE") + platform::encodePageText(text, platform::PageCharset::Utf16Le);
    };
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList lines;
        QStringList ends;
    } cases[] = {
        {"mixed ends", "a\r\nb\n\r\nc\rd", {"a", "b", "", "c\rd"}, {"\r\n", "\n", "\r\n", ""}},
        {"a last line end", "a\n\n", {"a", ""}, {"\n", "\n"}},
        {"line ends only", "\n\n\n", {"", "", ""}, {"\n", "\n", "\n"}},
        {"a lone CR before CR LF", "x\r\r\ny", {"x\r", "y"}, {"\r\n", ""}},
        {"UTF-16", utf16(QStringLiteral("特\r\n\u0A0D\n")), {"特", "\u0A0D"}, {"\r\n", "\n"}},
        {"empty", "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PageSource source(c.bytes);
        QStringList forward, ends;
        source.forEachLine([&](const PageSource::Line& line, const QString& text) {
            forward << text;
            ends << source.lineEnd(line);
            return true;
        });
        EXPECT_EQ(forward, c.lines);
        EXPECT_EQ(ends, c.ends);
        QStringList backward;
        for (auto line = source.lineBefore(source.body().size()); line; line = source.lineBefore(line->at))
            backward.prepend(source.text(*line));
        EXPECT_EQ(backward, c.lines);
        EXPECT_EQ(source.joinedText(), c.lines.join(QStringLiteral("\r\n")));
        // The page's own text gives back its own bytes.
        if (!c.lines.isEmpty()) EXPECT_EQ(PageBytesWith(source, source.joinedText()), c.bytes);
    }
}

// Lines taken out, put in or changed keep the bytes around them; each new line takes the end of
// the line it replaces, CR LF past the old ones, and the last keeps the page's last end.
TEST(PageSourceLines, ChangedLinesTakeTheEndsOfThoseTheyReplace)
{
    const struct {
        QByteArray before;
        QString text;
        QByteArray after;
    } cases[] = {
        {"a\nb\r\nc\n", QStringLiteral("a\r\nB\r\nc"), "a\nB\r\nc\n"},
        {"a\nb\nc", QStringLiteral("a\r\nc"), "a\nc"},
        {"a\nb\nc", QStringLiteral("a\r\nb\r\nx\r\ny\r\nc"), "a\nb\nx\r\ny\r\nc"},
        {"a\nb\n", QStringLiteral("a\r\nb\r\nz"), "a\nb\nz\n"},
        {"a\nb", QStringLiteral("a\r\nb\r\nz"), "a\nb\r\nz"}, // not "a\nbz"
        {"a\nb", QStringLiteral("a\r\nb\r\nb"), "a\nb\r\nb"},
        {"s\ns\ns\n", QStringLiteral("s\r\ns"), "s\ns\n"},
        {"", QStringLiteral("new"), "new\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before.toStdString() + " -> " + c.text.toStdString());
        EXPECT_EQ(PageBytesWith(PageSource(c.before), c.text), c.after);
    }
}

TEST(UnneededMark, RewriteReplacesThePageAndLeavesNothingElse)
{
    test::TempDir dir;
    const QString path = dir.writeLines(QStringLiteral("US1000001B1.htm"),
                                        page(QStringLiteral("US1000001B1"), QStringLiteral("Widget")));
    EXPECT_EQ(RewritePage(path, WithUnneededMark), RewriteStatus::Changed);
    EXPECT_TRUE(IsMarkedPage(*ReadPageSource(path)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("US1000001B1.htm")});
    EXPECT_EQ(RewritePage(path, [](const PageSource&) { return std::optional<LineEdit>(); }), RewriteStatus::Unchanged);
    EXPECT_EQ(RewritePage(dir.file(QStringLiteral("missing.htm")), WithUnneededMark), RewriteStatus::Failed);
}

namespace {
// The page in a set, under its declaration, with LF line ends as a Linux browser saves it and a
// letter Shift-JIS lacks ("ø").
QByteArray pageIn(const char* label, const QString& memo = {})
{
    QStringList lines = page(QStringLiteral("US1000009B1"), QStringLiteral("Søren's widget"), false, memo);
    lines[1] = QStringLiteral("<meta charset=\"") + QString::fromLatin1(label) + QStringLiteral("\">");
    const QString text = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    const auto charset = platform::pageCharsetNamed(label);
    return platform::encodePageText(text, charset.value_or(platform::PageCharset::Cp932));
}
} // namespace

namespace {
// The page as an editor outside the program leaves it: Shift-JIS bytes under a UTF-8
// declaration, Japanese on the line that takes the mark.
QByteArray disagreeingPage()
{
    QStringList lines = page(QStringLiteral("US1000009B1"), QStringLiteral("特許の例"));
    lines[1] = QStringLiteral("<meta charset=\"UTF-8\">");
    lines[4] = QStringLiteral("<CENTER><B>US1000009B1（東光社）</B></CENTER>");
    return platform::cp932::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}
QByteArray utf16Page()
{
    const QString text =
        page(QStringLiteral("US1000009B1"), QStringLiteral("Søren's widget")).join(QStringLiteral("\r\n"));
    return QByteArray("\xFF\xFE") +
           platform::encodePageText(text + QStringLiteral("\r\n"), platform::PageCharset::Utf16Le);
}
} // namespace

// "Fuyo" then "Kaifuku" leave a page of any set byte for byte as it was; marked, it reads back
// with its letters, its number and the mark, and every byte but the mark's is the page's own.
TEST(UnneededMark, APageKeepsItsSetAndItsBytes)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QString kept; // a text of the page that reads back after the mark
    } cases[] = {
        {"UTF-8", pageIn("UTF-8"), QStringLiteral("Søren's widget")},
        {"EUC-JP", pageIn("EUC-JP"), QStringLiteral("Søren's widget")},
        {"Shift_JIS", pageIn("Shift_JIS"), QStringLiteral("Søren's widget")},
        {"ISO-2022-JP", pageIn("ISO-2022-JP", QStringLiteral("要確認")), QStringLiteral("【メモ】 要確認")},
        {"UTF-16 by its byte order mark", utf16Page(), QStringLiteral("Søren's widget")},
        {"Shift-JIS bytes declared UTF-8", disagreeingPage(), QStringLiteral("</font>US1000009B1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const QString path = dir.write(QStringLiteral("US1000009B1.htm"), c.bytes);
        // The page's own bytes that disagree with its declaration are written back as they were.
        std::optional<test::rules::AllowWritten> foreign;
        if (c.bytes == disagreeingPage()) foreign.emplace(path);
        ASSERT_EQ(RewritePage(path, WithUnneededMark), RewriteStatus::Changed);
        // As a browser shows it: a letter the set lacks stands as its reference.
        const QString marked = shared::decodeCharacterReferences(platform::readPageText(path).value_or(QString()));
        EXPECT_TRUE(
            marked.contains(QStringLiteral("<CENTER><B><font color=#ff0000 size=4><B>■不要■</B></font>US1000009B1")))
            << marked.toStdString();
        EXPECT_TRUE(marked.contains(c.kept)) << marked.toStdString();
        const auto source = ReadPageSource(path);
        ASSERT_TRUE(source);
        EXPECT_TRUE(IsMarkedPage(*source));
        const QByteArray markBytes = platform::encodePageText(kUnneededMark, source->charset());
        QByteArray without = test::readAll(path);
        without.remove(without.indexOf(markBytes), markBytes.size());
        EXPECT_EQ(without, c.bytes);
        ASSERT_EQ(RewritePage(path, WithoutUnneededMark), RewriteStatus::Changed);
        EXPECT_EQ(test::readAll(path), c.bytes);
    }
}

// A change beside bytes that disagree with the page's set is not written: the page stays, and
// the reason names the set.
TEST(UnneededMark, AChangeThatWouldRewriteForeignBytesLeavesThePage)
{
    test::TempDir dir;
    const QByteArray before = disagreeingPage();
    const QString path = dir.write(QStringLiteral("US1000009B1.htm"), before);
    QString why;
    const auto status = RewritePage(
        path,
        [](const PageSource& page) {
            return EditFirstLine(page, [](QString line) -> std::optional<QString> {
                if (!line.startsWith(QStringLiteral("<CENTER><B>"))) return std::nullopt;
                return line.replace(QStringLiteral("US1000009B1"), QStringLiteral("US1000009B2"));
            });
        },
        &why);
    EXPECT_EQ(status, RewriteStatus::NotInItsSet);
    EXPECT_EQ(why, QStringLiteral(
                       "このページは宣言された文字コード（UTF-8）で読めない文字を含むため、書き換えませんでした。"));
    EXPECT_EQ(test::readAll(path), before);
}

// A memo saved into a page keeps the page's set: every other line keeps its bytes.
TEST(Memo, APageInUtf8KeepsItsSet)
{
    const QByteArray before = pageIn("UTF-8");
    const PageSource src = PageSourceOf(before);
    const QString text = src.joinedText();
    const auto withMemo = PageWithMemo(text, MemoForPage(QStringLiteral("【メモ】 Jørgen\r\n要確認")));
    ASSERT_TRUE(withMemo);
    const auto written = PageBytesWith(src, *withMemo);
    ASSERT_TRUE(written);
    const QByteArray after = *written;
    const QString read = platform::decodePage(after);
    EXPECT_TRUE(read.contains(QStringLiteral("Søren's widget")));
    // The letter went in as the page's own (UTF-8 holds it); the memo's line ends are the page's.
    EXPECT_TRUE(after.contains(QStringLiteral("Jørgen").toUtf8()));
    EXPECT_EQ(ExtractMemo(read), QStringLiteral("【メモ】 Jørgen\n要確認"));
    const qsizetype memoAt = before.indexOf("<!■メモ>");
    EXPECT_EQ(after.left(memoAt), before.left(memoAt));
    EXPECT_TRUE(after.endsWith(before.mid(before.indexOf("<B>Abstract:</B>"))));
    EXPECT_EQ(PageBytesWith(src, text), before);
    // The memo of an ISO-2022-JP page: the lines after it read as written.
    const QByteArray iso = pageIn("ISO-2022-JP", QStringLiteral("古い"));
    const PageSource isoSource = PageSourceOf(iso);
    const auto isoMemo = PageWithMemo(isoSource.joinedText(), MemoForPage(QStringLiteral("【メモ】 新しい€")));
    ASSERT_TRUE(isoMemo);
    const auto isoAfter = PageBytesWith(isoSource, *isoMemo);
    ASSERT_TRUE(isoAfter);
    const QString isoRead = platform::decodePage(*isoAfter);
    EXPECT_EQ(ExtractMemo(isoRead), QStringLiteral("【メモ】 新しい€"));
    EXPECT_TRUE(isoRead.contains(QStringLiteral("\n<B>Abstract:</B> A fictional widget.\n")));
    EXPECT_TRUE(isoAfter->endsWith(iso.mid(iso.indexOf("</font><!"))));
}

// The join reads each page in its own set and writes Shift-JIS under its declaration, a letter the
// code page lacks as its reference: both pages' texts and the memo are in it.
TEST(Join, PagesOfTwoSetsAndTheirMemos)
{
    test::TempDir dir;
    const QString a = dir.write(QStringLiteral("k-KOB/US1000009B1.htm"), pageIn("UTF-8", QStringLiteral("要確認")));
    const QString b = dir.writeLines(QStringLiteral("k-KOB/US1000001B1.htm"),
                                     page(QStringLiteral("US1000001B1"), QStringLiteral("Only")));
    const QString out = dir.file(QStringLiteral("k-KET.htm"));
    JoinOptions o;
    o.keepMemos = false;
    const auto r = JoinPages({a, b}, out, dir.file(QStringLiteral("prog")), QStringLiteral("H"), o);
    ASSERT_TRUE(r.written);
    EXPECT_EQ(r.count, 2);
    const QByteArray bytes = test::readAll(out);
    EXPECT_EQ(platform::pageCharset(bytes), platform::PageCharset::Cp932);
    const QString text = platform::decodePage(bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("S&#248;ren's widget"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Only")));
    EXPECT_FALSE(text.contains(QStringLiteral("要確認"))); // its memo found and left out
    o.keepMemos = true;
    ASSERT_TRUE(JoinPages({a, b}, out, dir.file(QStringLiteral("prog")), QStringLiteral("H"), o).written);
    EXPECT_TRUE(platform::decodePage(test::readAll(out)).contains(QStringLiteral("【メモ】 要確認")));
}

namespace {
QString joined(const std::vector<QStringList>& pages, const JoinOptions& o, const QStringList& script = {})
{
    return platform::cp932::decode(JoinedFileBytes(pages, script, QStringLiteral("Fictional survey"), o));
}
std::vector<QStringList> threePages()
{
    return {page(QStringLiteral("US1000001B1"), QStringLiteral("First widget")),
            page(QStringLiteral("US1000002B1"), QStringLiteral("Second widget"), true),
            page(QStringLiteral("US1000003B1"), QStringLiteral("Third widget"))};
}
} // namespace

TEST(Join, ExcludedPageLeavesTwoEntriesAndTwoBlocks)
{
    JoinOptions o;
    o.newestFirst = false;
    const QString text = joined(threePages(), o, {QStringLiteral("<script>function runGetClips(){}</script>")});
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[2], QStringLiteral("<!Tovrin>"));
    EXPECT_EQ(lines[3], QStringLiteral("<TITLE>Fictional survey</TITLE>"));
    EXPECT_EQ(lines[7], QStringLiteral("<script>function runGetClips(){}</script>"));
    EXPECT_TRUE(text.contains(QStringLiteral("MicroPatent</font")));
    EXPECT_TRUE(text.contains(QStringLiteral("　　　 2 patents selected <BR>")));
    EXPECT_TRUE(text.contains(
        QStringLiteral(" 1. <A HREF=\"#US1000001B1\">US1000001B1</A><br>\r\n　　　First widget<BR>\r\n")));
    EXPECT_TRUE(text.contains(
        QStringLiteral(" 2. <A HREF=\"#US1000003B1\">US1000003B1</A><br>\r\n　　　Third widget<BR>\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("Second widget")));
    EXPECT_TRUE(text.contains(QStringLiteral(
        "<A NAME=\"US1000001B1\"></A><B> 1/2 <FONT SIZE=4>[Back]　<A HREF=\"#US1000003B1\">[Next]</A> </font></B>")));
    EXPECT_TRUE(text.contains(QStringLiteral(
        "<A NAME=\"US1000003B1\"></A><B> 2/2 <FONT SIZE=4><A HREF=\"#US1000001B1\">[Back]</A>　[Next] </font></B>")));
    // Head lines are taken as they are; the body tag line keeps only what follows the tag.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n<TITLE>US1000001B1</TITLE>\r\n<!TITL><CENTER>First widget<!/TITL>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<IMAGE widh=\"500\" Align = \"left\" NAME=\"GETCLIP_CUS1000001B1\">")));
    EXPECT_FALSE(text.contains(QStringLiteral("</BODY>")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n\r\n")));
}

TEST(Join, IncludeNewestFirstAndMemos)
{
    JoinOptions o;
    o.excludeUnneeded = false;
    o.keepMemos = false;
    auto pages = threePages();
    pages[0][5] = QStringLiteral("x<!■メモ><font color=#dd0099>【メモ】 line one<br>");
    pages[0].insert(6, QStringLiteral("inside the memo"));
    pages[0].insert(7, QStringLiteral("line three</font><!■><br>y"));
    const QString text = joined(pages, o);
    EXPECT_TRUE(text.contains(QStringLiteral(" 3 patents selected")));
    EXPECT_LT(text.indexOf(QStringLiteral(" 1. <A HREF=\"#US1000003B1\">")),
              text.indexOf(QStringLiteral(" 3. <A HREF=\"#US1000001B1\">")));
    EXPECT_TRUE(text.contains(QStringLiteral("<B> 2/3 ")));
    EXPECT_TRUE(text.contains(kUnneededMark));
    EXPECT_FALSE(text.contains(QStringLiteral("【メモ】")));
    EXPECT_FALSE(text.contains(QStringLiteral("inside the memo")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nx\r\n<br>y\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n<br>\r\n"))); // one-line blocks keep their "<br>"
    o.keepMemos = true;
    EXPECT_TRUE(joined(pages, o).contains(QStringLiteral("inside the memo")));
}

TEST(Join, OnePageAndWrittenFile)
{
    test::TempDir dir;
    const QString p = dir.writeLines(QStringLiteral("k-KOB/US1000001B1.htm"),
                                     page(QStringLiteral("US1000001B1"), QStringLiteral("Only")));
    dir.writeLines(QStringLiteral("prog/qzsjava.htm"), {QStringLiteral("<!-- clips -->")});
    const QString out = dir.file(QStringLiteral("k-KET.htm"));
    const auto r = JoinPages({p, dir.file(QStringLiteral("k-KOB/gone.htm"))}, out, dir.file(QStringLiteral("prog")),
                             QStringLiteral("H"), JoinOptions{});
    EXPECT_TRUE(r.written);
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.skippedPages.size(), 1);
    const QString text = platform::cp932::decode(test::readAll(out));
    EXPECT_TRUE(text.contains(QStringLiteral("<B> 1/1 <FONT SIZE=4>[Back]　[Next] </font></B>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<!-- clips -->")));
    EXPECT_FALSE(JoinPages({p}, dir.file(QStringLiteral("no/such/folder/x.htm")), dir.path(), QString(), {}).written);

    // The header is text: markup in it is escaped in the title and in the heading.
    const QString marked = platform::cp932::decode(JoinedFileBytes(
        {page(QStringLiteral("US1"), QStringLiteral("d"))}, {}, QStringLiteral("A&B </TITLE><b>"), JoinOptions{}));
    EXPECT_TRUE(marked.contains(QStringLiteral("<TITLE>A&amp;B &lt;/TITLE&gt;&lt;b&gt;</TITLE>")));
    EXPECT_TRUE(marked.contains(QStringLiteral("<Font Size =4>A&amp;B &lt;/TITLE&gt;&lt;b&gt;</FONT>")));
}

namespace {
// Three pages of a folder (one in UTF-8 with LF ends and a memo, one marked, one with a handler
// and a letter the code page lacks) and the clip loader, joined with `o`: the file's text.
QByteArray joinedFolder(const JoinOptions& o)
{
    test::TempDir dir;
    QStringList third = page(QStringLiteral("US1000003B1"), QStringLiteral("Third <b onclick=x>widget</b>"));
    third.insert(7, QStringLiteral("<script type=x>"));
    third.insert(8, QStringLiteral("gone</script>kept"));
    const std::vector<QString> pages{
        dir.write(QStringLiteral("k-KOB/US1000009B1.htm"), pageIn("UTF-8", QStringLiteral("要確認"))),
        dir.writeLines(QStringLiteral("k-KOB/US1000002B1.htm"),
                       page(QStringLiteral("US1000002B1"), QStringLiteral("Second"), true)),
        dir.writeLines(QStringLiteral("k-KOB/US1000003B1.htm"), third)};
    dir.writeLines(QStringLiteral("prog/qzsjava.htm"), {QStringLiteral("<script>function runGetClips(){}</script>")});
    const QString out = dir.file(QStringLiteral("k-KET.htm"));
    if (!JoinPages(pages, out, dir.file(QStringLiteral("prog")), QStringLiteral("Survey & co"), o).written) return {};
    return test::readAll(out);
}
} // namespace

// The joined file, byte for byte: the marked page left out after its lines were read, the memo
// kept, the handler and the script of a page taken out, a letter Shift-JIS lacks as its reference.
TEST(Join, TheWrittenFileByteForByte)
{
    const char16_t* lines[] = {
        u"<HTML><HEAD><META http-equiv=\"Content-Security-Policy\" content=\"script-src 'sha256-Ufy/BOLOIxCjv+yz7SHaZLwTdIxHzRVcDX7tEHiwlHM=' 'unsafe-hashes' 'sha256-eznr2i0tS4r/eJ2r+j6peS8aNVzcvQBm7G7hRTqBaMQ='; object-src 'none'; base-uri 'none'; form-action 'none'\">",
        u"<META http-equiv=\"Content-Type\" content=\"text/html\" charset=\"Shift_JIS\">",
        u"<!Tovrin>",
        u"<TITLE>Survey &amp; co</TITLE>",
        u"</HEAD>",
        u"<BODY BGCOLOR=\"#FFFFFFFF\" onLoad=\"runGetClips()\">",
        u"",
        u"<script>function runGetClips(){}</script>",
        u"　<Font Size =4>Survey &amp; co</FONT><BR>",
        u"<Font Size =3><font size=2>Patent Web / MicroPatent</font><BR>",
        u"<BR>",
        u"　　　 2 patents selected <BR>",
        u"<BR>",
        u"<font size =4>Table of Contents<BR></font>",
        u"<BR>",
        u"",
        u" 1. <A HREF=\"#US1000003B1\">US1000003B1</A><br>",
        u"　　　Third <b>widget</b><BR>",
        u" 2. <A HREF=\"#US1000009B1\">US1000009B1</A><br>",
        u"　　　S&#248;ren's widget<BR>",
        u"<BR>",
        u"",
        u"<HR>",
        u"  <A NAME=\"US1000003B1\"></A><B> 1/2 <FONT SIZE=4>[Back]　<A HREF=\"#US1000009B1\">[Next]</A> </font></B>",
        u"<HTML><!個別ファイル，Tovrin，Patent Web>",
        u"<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">",
        u"<TITLE>US1000003B1</TITLE>",
        u"<!TITL><CENTER>Third <b>widget</b><!/TITL>",
        u"<CENTER><B>US1000003B1</B></CENTER>",
        u"<!■メモ><font color=#dd0099>【メモ】 </font><!■><br>",
        u"<B>Abstract:</B> A fictional widget.",
        u"",
        u"kept",
        u"<IMAGE widh=\"500\" Align = \"left\" NAME=\"GETCLIP_CUS1000003B1\">",
        u"",
        u"",
        u"<HR>",
        u"  <A NAME=\"US1000009B1\"></A><B> 2/2 <FONT SIZE=4><A HREF=\"#US1000003B1\">[Back]</A>　[Next] </font></B>",
        u"<HTML><!個別ファイル，Tovrin，Patent Web>",
        u"<meta>",
        u"<TITLE>US1000009B1</TITLE>",
        u"<!TITL><CENTER>S&#248;ren's widget<!/TITL>",
        u"<CENTER><B>US1000009B1</B></CENTER>",
        u"<!■メモ><font color=#dd0099>【メモ】 要確認</font><!■><br>",
        u"<B>Abstract:</B> A fictional widget.",
        u"<IMAGE widh=\"500\" Align = \"left\" NAME=\"GETCLIP_CUS1000009B1\">",
        u"",
        u"",
        u"",
    };
    QStringList expected;
    for (const char16_t* l : lines) expected << QString::fromUtf16(l);
    const QByteArray bytes = joinedFolder(JoinOptions{});
    EXPECT_EQ(platform::cp932::decode(bytes), expected.join(QStringLiteral("\r\n")));
    EXPECT_EQ(bytes, platform::cp932::encode(expected.join(QStringLiteral("\r\n"))));
}

// The pages' part is encoded a block at a time: a letter beyond the code page whose two code
// units stand either side of a block's end is still one reference.
TEST(Join, ALetterAcrossABlockEndIsOneReference)
{
    const QString laugh = QString::fromUcs4(U"\U0001F600");
    for (int shift = 0; shift < 2; ++shift) {
        SCOPED_TRACE(shift);
        QStringList p = page(QStringLiteral("US1000001B1"), QStringLiteral("w"));
        p.insert(6, QString(1000 * 1000 + shift, QLatin1Char('a')) + laugh.repeated(40000));
        const QString text = joined({p}, JoinOptions{});
        EXPECT_EQ(text.count(QStringLiteral("&#128512;")), 40000);
        EXPECT_FALSE(text.contains(QStringLiteral("&#55357;")));
    }
}

// The contents list each page's display title as the page holds it: on its marker's line (as the
// program wrote it), or on the lines after it (the split breaks the line before its "<CENTER>"),
// also as a browser writes the marks back. A marker never closed leaves the title of the page before.
TEST(Join, TheDisplayTitleAsThePageHoldsIt)
{
    const struct {
        const char* name;
        QStringList lines; // in place of the page's "<!TITL>" line
        const char* listed;
    } cases[] = {
        {"on one line", {QStringLiteral("<BODY><!TITL><CENTER>First widget<!/TITL>")}, "First widget"},
        {"as the split writes it",
         {QStringLiteral("<BODY><!TITL>"), QStringLiteral("<CENTER>First widget<!/TITL>")},
         "First widget"},
        {"as a browser writes it back",
         {QStringLiteral("<body><!--TITL-->"), QStringLiteral("<center>First widget <!--/TITL-->")},
         "First widget "},
        {"over three lines",
         {QStringLiteral("<!TITL><CENTER>First"), QStringLiteral("wide"), QStringLiteral("widget<!/TITL>")},
         "First wide widget"},
        {"never closed", {QStringLiteral("<BODY><!TITL>"), QStringLiteral("<CENTER>First widget")}, "Zeroth"},
    };
    JoinOptions o;
    o.newestFirst = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList first = page(QStringLiteral("US1000001B1"), {});
        first.removeAt(3);
        for (qsizetype i = 0; i < c.lines.size(); ++i) first.insert(3 + i, c.lines[i]);
        const QString text = joined({page(QStringLiteral("US1000000B1"), QStringLiteral("Zeroth")), first}, o);
        EXPECT_TRUE(text.contains(QStringLiteral(" 2. <A HREF=\"#US1000001B1\">US1000001B1</A><br>\r\n　　　") +
                                  QString::fromUtf8(c.listed) + QStringLiteral("<BR>\r\n")))
            << text.toStdString();
    }
}

// A page saved complete names its clip by the file the browser kept beside it: the joined page
// loads the clip of its own number. Any other picture, and a clip address of the service without
// a number, stand as they are.
TEST(Join, TheClipOfAPageSavedCompleteIsNamedByItsNumber)
{
    const QString clip = QStringLiteral("<IMAGE widh=\"500\" Align = \"left\" NAME=\"GETCLIP_US1000001B1\"");
    const struct {
        const char* tag;
        const char* rest; // after the clip's name: the rest of the page's tag; nullptr: the tag stands
    } cases[] = {
        {R"(<img width="200" height="100" align="left" src="US1000001B1_files/getclip">)", ">"},
        {R"(<img align="left" src="./US1000001B1_files/getclip.png">)", ">"},
        {R"(<img src='file:///home/u/k-KOB/US1000001B1_files/getclip' width="200">)", R"( width="200">)"},
        {R"(<IMAGE width=200 Align=left src=US1000001B1_files\getclip>)", ">"},
        {R"(<img title="US1000001B1_files/getclip" SRC = "US1000001B1_files/getclip">)", ">"},
        {R"(<img align="left" src="US1000001B1_files/logo.gif">)", nullptr},
        {R"(<img align="left" src="http://pw.example/cgi-bin/getclip">)", nullptr},
        {R"(<img align="left" src="US1000001B1_files/getclip?x=1">)", nullptr},
    };
    for (const auto& c : cases) {
        const QString tag = QString::fromUtf8(c.tag);
        SCOPED_TRACE(c.tag);
        QStringList p = page(QStringLiteral("US1000001B1"), QStringLiteral("w"));
        p[7] = QStringLiteral("x") + tag + QStringLiteral("y");
        const QString text = joined({p}, JoinOptions{});
        if (c.rest)
            EXPECT_TRUE(
                text.contains(QStringLiteral("\r\nx") + clip + QString::fromUtf8(c.rest) + QStringLiteral("y\r\n")))
                << text.toStdString();
        else EXPECT_FALSE(text.contains(QStringLiteral("GETCLIP_"))) << text.toStdString();
    }
}

// The joined file is a processed Patent Web file: its reader finds every page as a record.
TEST(Join, JoinedFileReadsBackAsProcessedRecords)
{
    const auto splitPage = [](const QString& n, const QString& extra) {
        return QStringList{QStringLiteral("<HTML><!個別ファイル，Tovrin，Patent Web>"),
                           QStringLiteral("<TITLE>") + n + QStringLiteral("</TITLE>"),
                           QStringLiteral("<BODY><CENTER><B>") + extra + n + QStringLiteral("</B></CENTER>"),
                           QStringLiteral("<!TITL><CENTER><B>Title ") + n + QStringLiteral("</B><!/TITL>"),
                           QStringLiteral("<IMAGE src=\"http://h:80/cgi-bin/getclip?ticket=&patent=") + n +
                               QStringLiteral("\">"),
                           processed::kMemoOpen + QStringLiteral("memo ") + n + processed::kMemoClose,
                           QStringLiteral("<B>Abstract:</B> text</BODY></HTML>")};
    };
    const std::vector<QStringList> pages{splitPage(QStringLiteral("US1"), {}),
                                         splitPage(QStringLiteral("US2"), processed::kUnneededMark),
                                         splitPage(QStringLiteral("US3"), {})};
    JoinOptions o;
    o.excludeUnneeded = false;
    o.newestFirst = false;
    const QStringList lines = platform::cp932::splitLines(platform::cp932::decode(JoinedFileBytes(pages, {}, {}, o)));
    EXPECT_EQ(processed::CountRecords(lines), 3);
    processed::Reader reader(lines);
    std::vector<processed::Record> r;
    while (auto record = reader.next()) r.push_back(*record);
    ASSERT_EQ(r.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QString n = QStringLiteral("US%1").arg(i + 1);
        EXPECT_EQ(r[size_t(i)].number, n);
        EXPECT_EQ(r[size_t(i)].title, QStringLiteral("Title ") + n);
        EXPECT_EQ(r[size_t(i)].clipId, n);
        EXPECT_EQ(r[size_t(i)].memo, QStringLiteral("memo ") + n);
        EXPECT_EQ(r[size_t(i)].unneeded, i == 1);
    }
}

TEST(Memo, ExtractEditAndPutBack)
{
    const QString empty = page(QStringLiteral("US1"), QStringLiteral("d")).join(QStringLiteral("\r\n"));
    EXPECT_EQ(ExtractMemo(empty), QStringLiteral("【メモ】 "));
    const QString typed = QStringLiteral("【メモ】 first\r\nsecond");
    const QString tagged = MemoWithBreakTags(typed);
    EXPECT_EQ(tagged, QStringLiteral("【メモ】 first<br>\r\nsecond"));
    const auto saved = PageWithMemo(empty, tagged);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->contains(QStringLiteral("<font color=#dd0099>【メモ】 first<br>\r\nsecond</font><!■><br>")));
    EXPECT_EQ(ExtractMemo(*saved), typed);
    EXPECT_EQ(MemoWithBreakTags(QStringLiteral("ab\r\ncd\r\nef")), QStringLiteral("ab\r\ncd<br>\r\nef"));
    EXPECT_FALSE(ExtractMemo(QStringLiteral("<B>Abstract:</B>")));
    EXPECT_FALSE(PageWithMemo(QStringLiteral("none"), QStringLiteral("x")));
    // A block without its end takes no memo and is told apart from a page without one.
    EXPECT_FALSE(PageWithMemo(QStringLiteral("<!■メモ><font color=#dd0099>open"), QStringLiteral("x")));
    EXPECT_EQ(MemoBlockOf(QStringLiteral("<!■メモ><font color=#dd0099>open")), MemoBlockState::Damaged);
    EXPECT_EQ(MemoBlockOf(QStringLiteral("<!■メモ><font color=#dd0099>open</font> no end")), MemoBlockState::Damaged);
    EXPECT_EQ(MemoBlockOf(QStringLiteral("none")), MemoBlockState::Missing);
    EXPECT_EQ(MemoBlockOf(empty), MemoBlockState::Whole);
}

// What the user types comes back as typed: markup is escaped and line breaks get their tags; a
// letter the page's set lacks becomes its reference where the page is written, and in a
// Shift-JIS page "〜" is written as its Windows twin, as every other writer of the code page does.
TEST(Memo, EscapedOnSaveAndReadBack)
{
    const QString empty = QStringLiteral("<!■メモ><font color=#dd0099>【メモ】 </font><!■><br>");
    const struct {
        QString typed;
        QString stored; // between the font tag and "</font>", as the Shift-JIS page's bytes read
        QString read;   // what the editor shows again
    } cases[] = {
        {QStringLiteral("【メモ】 a</font>b"), QStringLiteral("【メモ】 a&lt;/font&gt;b"),
         QStringLiteral("【メモ】 a</font>b")},
        {QStringLiteral("【メモ】 5€ 𠀋"), QStringLiteral("【メモ】 5&#8364; &#131083;"),
         QStringLiteral("【メモ】 5€ 𠀋")},
        {QStringLiteral("【メモ】 x &amp; y\r\nz"), QStringLiteral("【メモ】 x &amp;amp; y<br>\r\nz"),
         QStringLiteral("【メモ】 x &amp; y\r\nz")},
        {QStringLiteral("【メモ】 1〜3"), QStringLiteral("【メモ】 1～3"), QStringLiteral("【メモ】 1～3")},
        // A no-break space and the letters of 128 to 159 come back as typed, not as a browser
        // reads their references (a blank, windows-1252).
        {QString::fromUtf16(u"【メモ】 5\u00a0mm \u0096"), QStringLiteral("【メモ】 5&#160;mm &#150;"),
         QString::fromUtf16(u"【メモ】 5\u00a0mm \u0096")},
        {QStringLiteral("【メモ】 &nbsp; &#160;"), QStringLiteral("【メモ】 &amp;nbsp; &amp;#160;"),
         QStringLiteral("【メモ】 &nbsp; &#160;")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const auto page = PageWithMemo(empty, MemoForPage(c.typed));
        ASSERT_TRUE(page);
        const QString written = platform::cp932::decode(platform::encodePageText(*page, platform::PageCharset::Cp932));
        EXPECT_TRUE(written.contains(QStringLiteral("#dd0099>") + c.stored + QStringLiteral("</font><!■>")))
            << written.toStdString();
        EXPECT_EQ(ExtractMemo(written), c.read);
    }
    // A memo as found in a page: every named reference with its ";" is read back (a browser saving
    // the page again writes "&nbsp;"); memos written before escaping, a name without its ";" or
    // unknown and a number of no letter read as they stand.
    const struct {
        const char16_t* found;
        const char16_t* read;
    } found[] = {
        {u"5&nbsp;mm", u"5\u00a0mm"},
        {u"&eacute;&NotEqualTilde;&AMP;&lt;&quot;", u"\u00e9\u2242\u0338&<\""},
        {u"&amp;nbsp;", u"&nbsp;"},
        {u"A&B &#xZZ; A&note &foo; &nbsp &copy", u"A&B &#xZZ; A&note &foo; &nbsp &copy"},
        {u"&#0; &#1114112; &#xD800; &#12345678;", u"&#0; &#1114112; &#xD800; &#12345678;"},
    };
    for (const auto& f : found)
        EXPECT_EQ(ExtractMemo(QStringLiteral("<!■メモ><font color=#dd0099>【メモ】 ") + QString::fromUtf16(f.found) +
                              QStringLiteral("</font>")),
                  QStringLiteral("【メモ】 ") + QString::fromUtf16(f.read))
            << QString::fromUtf16(f.found).toStdString();
}

TEST(Memo, CautionWordsInListOrder)
{
    EXPECT_EQ(CautionWordsIn(QStringLiteral("侵害の恐れ")),
              (QStringList{QStringLiteral("恐れ"), QStringLiteral("侵害")}));
    EXPECT_TRUE(CautionWordsIn(QStringLiteral("問題なし")).isEmpty());
    EXPECT_EQ(CautionQuestion(QStringLiteral("侵害")),
              QStringLiteral("★注意・・・「侵害」 という言葉が使われています。抄録に追加・保存して問題ありませんか？"));
}

namespace {
struct ClipFixture : ::testing::Test {
    test::LoopbackServer server;
    platform::QtHttp http;
    QString host = QStringLiteral("pw.test");
    void SetUp() override { http.hostMap().insert(host, server.hostPort()); }
    static test::LoopbackServer::Reply body(const QByteArray& b)
    {
        test::LoopbackServer::Reply r;
        r.body = b;
        return r;
    }
};
const QByteArray kPng = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(16, 'x');
} // namespace

TEST_F(ClipFixture, ProbeRepliesDecideTheLogin)
{
    const struct {
        QByteArray reply;
        ProbeResult result;
        int requests;
    } cases[] = {{"NO ticket", ProbeResult::LoginNeeded, 1},
                 {kPng, ProbeResult::NoLogin, 1},
                 {"OK", ProbeResult::NoLogin, 1},
                 {"X", ProbeResult::LoginNeeded, 1},
                 {"Busy", ProbeResult::LoginNeeded, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        server.requests.clear();
        server.onAny(body(c.reply));
        EXPECT_EQ(ProbeClipService(http, host), c.result);
        EXPECT_EQ(server.requests.size(), c.requests);
    }
    EXPECT_EQ(server.requests.last().path, QByteArray("/cgi-bin/getclip?ticket=&patent=US5001001"));
}

TEST_F(ClipFixture, ProbeRepeatsOnContinueAndLoginTicket)
{
    server.onAny(body("Continue later"));
    // The service never settles: a bounded number of tries, then the browser goes on without it.
    EXPECT_EQ(ProbeClipService(http, host, 60000), ProbeResult::NoReply);
    EXPECT_EQ(server.requests.size(), kProbeRetryLimit);
    EXPECT_EQ(TicketFromLoginReply(QStringLiteral("YES abc123")), QStringLiteral("abc123"));
    EXPECT_EQ(TicketFromLoginReply(QStringLiteral("YES abc123\r\n")), QStringLiteral("abc123"));
    EXPECT_FALSE(TicketFromLoginReply(QStringLiteral("NO Invalid ")));
}

// A service that is not there, or does not answer, costs a bounded wait and asks for no login.
TEST_F(ClipFixture, ProbeWithoutReplyIsBounded)
{
    platform::QtHttp nowhere;
    nowhere.hostMap().insert(host, QStringLiteral("127.0.0.1:1"));
    EXPECT_EQ(ProbeClipService(nowhere, host), ProbeResult::NoReply);

    test::LoopbackServer::Reply silent;
    silent.silent = true;
    server.onAny(silent);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(ProbeClipService(http, host, 600), ProbeResult::NoReply);
    EXPECT_LT(t.elapsed(), platform::Http::kDefaultTimeoutMs / 2); // its own bound ended it, not the control's
    EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(ClipFixture, DrawingsAreWrittenOnlyForPngReplies)
{
    test::TempDir dir;
    server.on("/cgi-bin/getclip", body(kPng));
    EXPECT_TRUE(FetchPageDrawing(http, host, QStringLiteral("t 1"), dir.path(), QStringLiteral("US1000001")));
    EXPECT_EQ(test::readAll(dir.file(QStringLiteral("dt/US1000001.png"))), kPng);
    EXPECT_EQ(server.requests.last().path, QByteArray("/cgi-bin/getclip?ticket=t%201&patent=US1000001"));
    server.on("/cgi-bin/getclip", body("NO"));
    EXPECT_FALSE(FetchPageDrawing(http, host, QString(), dir.path(), QStringLiteral("US1000002")));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("dt/US1000002.png"))));
}

TEST_F(ClipFixture, BulkDownloadSkipsDrawingsOnDiskAndStops)
{
    test::TempDir dir;
    server.on("/cgi-bin/getclip", body(kPng));
    std::vector<QString> pages;
    for (int i = 1; i <= 3; ++i) {
        const QString n = QStringLiteral("US100000%1B1").arg(i);
        pages.push_back(dir.writeLines(n + QStringLiteral(".htm"), page(n, QStringLiteral("w"))));
    }
    dir.write(QStringLiteral("dt/US1000003.png"), kPng);
    QList<int> positions;
    auto r = FetchAllDrawings(
        http, host, QString(), dir.path(), pages, [&](int p, int) { positions << p; }, [] { return false; });
    EXPECT_EQ(positions, (QList<int>{1, 2, 3}));
    EXPECT_EQ(r.requested, 2);
    EXPECT_EQ(r.written, 2);
    server.requests.clear();
    r = FetchAllDrawings(http, host, QString(), dir.path(), pages, nullptr, [] { return false; });
    EXPECT_EQ(r.requested, 0);
    EXPECT_TRUE(server.requests.isEmpty());
    QFile::remove(dir.file(QStringLiteral("dt/US1000001.png")));
    QFile::remove(dir.file(QStringLiteral("dt/US1000002.png")));
    r = FetchAllDrawings(http, host, QString(), dir.path(), pages, nullptr, [] { return true; });
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.requested, 0); // position 1 is the last page, whose drawing is on disk
}

// The bulk download reads each page in its set: a page in UTF-16 gives its number and its drawing.
TEST_F(ClipFixture, BulkDownloadReadsAPageInItsSet)
{
    test::TempDir dir;
    server.on("/cgi-bin/getclip", body(kPng));
    const std::vector<QString> pages{
        dir.write(QStringLiteral("US1000009B1.htm"), utf16Page()),
        dir.write(QStringLiteral("US1000008B1.htm"), pageIn("ISO-2022-JP").replace("US1000009B1", "US1000008B1"))};
    const auto r = FetchAllDrawings(http, host, QString(), dir.path(), pages, nullptr, [] { return false; });
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(test::readAll(dir.file(QStringLiteral("dt/US1000009.png"))), kPng);
    EXPECT_EQ(test::readAll(dir.file(QStringLiteral("dt/US1000008.png"))), kPng);
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_EQ(server.requests.last().path, QByteArray("/cgi-bin/getclip?ticket=&patent=US1000009"));
}
