#include "searchweb/AbstractText.h"
#include "support/Text.h"
#include "searchweb/MorvelRecord.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tovrin::searchweb;

namespace {

// One record of a saved result page, as the Morvel server writes it.
QString record(const QString& number, const QString& second, const QString& extra, const QString& image,
               const QString& abstract)
{
    QString r = QStringLiteral("<A HREF=\"#p\">前の抄録</A> <NOBR>") + number + QStringLiteral("<BR>") + second +
                QStringLiteral("<BR>ＩＰＣ  Ｇ０６Ｆ<BR>");
    if (!extra.isEmpty()) r += extra + QStringLiteral("<BR>");
    r += QStringLiteral("<B>試験用の装置</B></NOBR><BR>") + abstract + QStringLiteral("<BR><BR>");
    if (!image.isEmpty()) r += QStringLiteral("<IMG SRC=") + image + QStringLiteral(">");
    r += QStringLiteral("<A HREF=\"x\">全文</A><HR>0123456789abcdef");
    return r;
}

MorvelScanSettings settings(const QString& figureSize = QStringLiteral("2"), int serverChoice = 1)
{
    MorvelScanSettings s;
    s.ServerChoice = serverChoice;
    s.ServerAddress = QStringLiteral("morvel-one.example");
    s.ServerAddress2 = QStringLiteral("morvel-two.example");
    s.FigureSize = figureSize;
    s.SourceFolder = QStringLiteral("/data/src");
    s.PageFile = QStringLiteral("/data/src/page.htm");
    return s;
}

// A saved page of this text, as the jobs read it: UTF-8 under its byte order mark.
tovrin::platform::PageLines pageOf(const QString& text)
{
    return tovrin::platform::PageLines(QByteArray("\xEF\xBB\xBF") + text.toUtf8());
}

} // namespace

TEST(MorvelRecord, FieldsOfOneRecord)
{
    const QString page =
        record(QStringLiteral(">特開2001-000001 12頁 5クレーム"), QStringLiteral("株式会社ＡＢＣ ＜東京＞"), QString(),
               QStringLiteral("/pat_www/image?AA01000001/KeyImg.gif"), QStringLiteral("【要約】試験の装置。"));
    QString kind;
    auto r = CutMorvelRecord(page.left(page.indexOf(QStringLiteral("<HR>"))), settings(QStringLiteral("2"), 2), kind);
    EXPECT_EQ(r.NumberText, QStringLiteral("特開2001-000001"));
    EXPECT_EQ(r.CountsText, QStringLiteral("5項 (12頁)"));
    EXPECT_EQ(r.ApplicantLine, QStringLiteral("ＡＢＣ"));
    EXPECT_EQ(r.ApplicantNote, QStringLiteral("＜東京＞"));
    EXPECT_EQ(r.ThirdLine, QStringLiteral("ＩＰＣ Ｇ０６Ｆ"));
    EXPECT_TRUE(r.ExtraLine.isEmpty());
    EXPECT_EQ(r.TitleLine, QStringLiteral("<B>試験用の装置</B></NOBR>"));
    EXPECT_EQ(r.AbstractText, QStringLiteral("【要約】試験の装置。"));
    EXPECT_EQ(r.DrawingUrl,
              QStringLiteral("http://morvel-two.example/pat_www/imageget?AA01000001/KeyImg_L.gif*OFFLINE"));
    EXPECT_EQ(r.DrawingKey, QStringLiteral("AA01000001"));
    EXPECT_EQ(r.DrawingFile, QStringLiteral("/data/src/AA01000001.gif"));

    // Small drawings keep the address; an extra fourth line is not the title.
    r = CutMorvelRecord(record(QStringLiteral(">特開2001-000002"), QStringLiteral("個人 発明"),
                               QStringLiteral("優先権 US"), QStringLiteral("/pat_www/image?AA01000002/KeyImg.gif"),
                               QString()),
                        settings(QStringLiteral("1")), kind);
    EXPECT_EQ(r.DrawingUrl, QStringLiteral("http://morvel-one.example/pat_www/image?AA01000002/KeyImg.gif*OFFLINE"));
    EXPECT_EQ(r.NumberText, QStringLiteral("特開2001-000002"));
    EXPECT_TRUE(r.CountsText.isEmpty());
    EXPECT_EQ(r.ApplicantLine, QStringLiteral("個人 発明"));
    EXPECT_EQ(r.ExtraLine, QStringLiteral("優先権 US"));
    EXPECT_EQ(r.TitleLine, QStringLiteral("<B>試験用の装置</B></NOBR>"));
    EXPECT_TRUE(r.AbstractText.isEmpty());

    // A key that would leave the source folder gives no drawing.
    r = CutMorvelRecord(record(QStringLiteral(">特開2001-3"), QStringLiteral("x"), QString(),
                               QStringLiteral("/pat_www/image?../KeyImg.gif"), QString()),
                        settings(), kind);
    EXPECT_TRUE(r.DrawingFile.isEmpty());
}

// A page saved by today's browsers writes its marks in lower case: the record gives the same fields.
TEST(MorvelRecord, LowerCaseMarksGiveTheSameFields)
{
    const QString upper =
        record(QStringLiteral(">特開2001-000001 12頁 5クレーム"), QStringLiteral("株式会社ＡＢＣ ＜東京＞"),
               QStringLiteral("優先権 US"), QStringLiteral("/pat_www/image?AA01000001/KeyImg.gif"),
               QStringLiteral("【要約】試験の装置。"));
    QString lower = upper;
    for (const char* mark : {"<BR>", "<HR>", "<B>", "</B>", "<IMG SRC=", "<NOBR>", "</NOBR>"})
        lower.replace(QLatin1String(mark), QString::fromLatin1(mark).toLower());
    QString kind;
    const auto u = CutMorvelRecord(upper.left(upper.indexOf(QStringLiteral("<HR>"))), settings(), kind);
    const auto l = CutMorvelRecord(lower.left(lower.indexOf(QStringLiteral("<hr>"))), settings(), kind);
    EXPECT_EQ(l.NumberText, u.NumberText);
    EXPECT_EQ(l.CountsText, u.CountsText);
    EXPECT_EQ(l.ApplicantLine, u.ApplicantLine);
    EXPECT_EQ(l.ThirdLine, u.ThirdLine);
    EXPECT_EQ(l.ExtraLine, u.ExtraLine);
    EXPECT_EQ(l.TitleLine, QStringLiteral("<b>試験用の装置</b></nobr>"));
    EXPECT_EQ(StripTitleTags(l.TitleLine), QStringLiteral("試験用の装置"));
    EXPECT_EQ(l.AbstractText, u.AbstractText);
    EXPECT_EQ(l.DrawingKey, u.DrawingKey);

    // The scanner cuts lower-case records apart, and tells whether one more begins.
    MorvelRecordScanner scanner(settings());
    scanner.setLines(pageOf(lower + lower + QStringLiteral("\n<p>end</p>")));
    EXPECT_TRUE(scanner.next().has_value());
    EXPECT_TRUE(scanner.more());
    EXPECT_TRUE(scanner.next().has_value());
    EXPECT_FALSE(scanner.more());
}

// The drawing address is the picture's attribute value without its quotes, built as a browser
// builds it; one that leads elsewhere than the chosen server is refused, never asked for, and a
// file address that leaves the page's own folders is named as such.
TEST(MorvelRecord, DrawingAddressTakenWithoutItsQuotes)
{
    const QString asked = QStringLiteral("http://morvel-one.example/pat_www/imageget?AA01000001/KeyImg_L.gif*OFFLINE");
    using enum DrawingSource;
    const struct {
        const char* name;
        const char* tag;
        DrawingSource source;
    } cases[] = {
        {"unquoted", "<IMG SRC=/pat_www/image?AA01000001/KeyImg.gif>", Server},
        {"double quotes, saved today", "<img src=\"/pat_www/imageget?AA01000001/KeyImg_L.gif*OFFLINE\">", Server},
        {"single quotes", "<IMG SRC='/pat_www/imageget?AA01000001/KeyImg_L.gif*OFFLINE'>", Server},
        {"attributes before the address", "<img alt=\"\" width=\"60\" src = \"/pat_www/image?AA01000001/KeyImg.gif\">",
         Server},
        {"the chosen server by name", "<img src=\"http://morvel-one.example/pat_www/image?AA01000001/KeyImg.gif\">",
         Server},
        {"blanks around it", "<img src=\"  /pat_www/image?AA01000001/KeyImg.gif \">", Server},
        {"backslashes in its path", "<img src=\"\\pat_www\\image?AA01000001/KeyImg.gif\">", Server},
        {"another host", "<img src=\"http://elsewhere.example/pat_www/image?AA01000001/KeyImg.gif\">", Elsewhere},
        {"another host without a scheme", "<img src=\"//elsewhere.example/pat_www/image?AA01000001/KeyImg.gif\">",
         Elsewhere},
        {"the server's name in another host's path",
         "<img src='http://elsewhere.example/morvel-one.example/image?AA01000001/KeyImg.gif'>", Elsewhere},
        {"another scheme", "<img src=\"file://morvel-one.example/pat_www/image?AA01000001/KeyImg.gif\">", OutsidePage},
        {"the server as a user name",
         "<img src=\"http://morvel-one.example@elsewhere.example/image?AA01000001/KeyImg.gif\">", Elsewhere},
        {"another port", "<img src=\"http://morvel-one.example:8443/pat_www/image?AA01000001/KeyImg.gif\">", Elsewhere},
        {"after the server's name: a user name", "<img src=\"@elsewhere.example/pat_www/image?AA01000001/KeyImg.gif\">",
         OutsidePage},
        {"after the server's name: a longer host",
         "<img src=\".elsewhere.example/pat_www/image?AA01000001/KeyImg.gif\">", OutsidePage},
        {"a blank, then another host", "<img src=\" //elsewhere.example/pat_www/image?AA01000001/KeyImg.gif\">",
         Elsewhere},
        {"backslashes to another host", "<img src=\"\\\\elsewhere.example\\pat_www\\image?AA01000001/KeyImg.gif\">",
         Elsewhere},
        {"a slash and a backslash", "<img src=\"/\\elsewhere.example/pat_www/image?AA01000001/KeyImg.gif\">",
         Elsewhere},
        {"out of the page's folder", "<img src=\"../other/KeyImg.gif\">", OutsidePage},
        {"no picture", "<img alt=\"x\">", None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString text = record(QStringLiteral(">特開2001-000001"), QStringLiteral("x"), QString(), QString(), QString());
        text.insert(text.indexOf(QStringLiteral("<A HREF=\"x\">")), QString::fromUtf8(c.tag));
        QString kind;
        const auto r = CutMorvelRecord(text.left(text.indexOf(QStringLiteral("<HR>"))), settings(), kind);
        EXPECT_EQ(r.Drawing, c.source);
        EXPECT_EQ(r.DrawingUrl, c.source == Server ? asked : QString());
        EXPECT_EQ(r.DrawingKey, c.source == Server ? QStringLiteral("AA01000001") : QString());
        EXPECT_EQ(r.DrawingFile.isEmpty(), c.source != Server);
    }
    // A page saved today writes the designation's bare ">" as "&gt;".
    QString kind;
    const QString saved = record(QStringLiteral("&gt;特開2001-000009 3頁 2クレーム"), QStringLiteral("x"), QString(),
                                 QString(), QString());
    EXPECT_EQ(CutMorvelRecord(saved, settings(), kind).NumberText, QStringLiteral("特開2001-000009"));
}

// A relative address is read against the saved page, as a browser reads it: a file of the page's
// own folder or of its "…_files" folder; a file address leaving them is named as such, any other
// place is elsewhere. Without a server address, what only the server can give is named as such.
TEST(MorvelRecord, PictureAddressReadAgainstThePage)
{
    tovrin::test::TempDir dir;
    const QString page = dir.write(QStringLiteral("page.htm"), "<html>");
    const QString folder = QFileInfo(page).absolutePath();
    dir.write(QStringLiteral("page_files/KeyImg.gif"), "GIF");
    dir.write(QStringLiteral("outside.gif"), "GIF");
    dir.write(QStringLiteral("other/KeyImg.gif"), "GIF");
    QFile::link(dir.file(QStringLiteral("other")), dir.file(QStringLiteral("page_files/away")));
    QFile::link(QStringLiteral("/etc/hostname"), dir.file(QStringLiteral("page_files/link.gif")));
    using enum DrawingSource;
    const struct {
        const char* value;
        const char* server;
        DrawingSource source;
        const char* address; // Server: the address; PageFile: the path under the page's folder
    } cases[] = {
        {"./page_files/KeyImg.gif", "morvel.example", PageFile, "/page_files/KeyImg.gif"},
        {"page_files/KeyImg(1).gif", "morvel.example", PageFile, "/page_files/KeyImg(1).gif"},
        {"page_files/a%20b.gif", "morvel.example", PageFile, "/page_files/a b.gif"},
        {"KeyImg.gif", "morvel.example", PageFile, "/KeyImg.gif"},
        {"image?AA01000001/KeyImg.gif", "morvel.example", PageFile, "/image"},
        {"page_files/KeyImg.gif", "", PageFile, "/page_files/KeyImg.gif"},
        {"/pat_www/image?AA01000001/KeyImg.gif", "morvel.example", Server,
         "http://morvel.example/pat_www/image?AA01000001/KeyImg.gif"},
        {"/pat_www/image?AA01000001/KeyImg.gif", "morvel.example:8080", Server,
         "http://morvel.example:8080/pat_www/image?AA01000001/KeyImg.gif"},
        {"/pat_www/image?AA01000001/KeyImg.gif", "", NoServer, ""},
        {"http://morvel.example/pat_www/image?AA01000001/KeyImg.gif", " ", NoServer, ""},
        {"other/KeyImg.gif", "morvel.example", OutsidePage, ""},
        {"../KeyImg.gif", "morvel.example", OutsidePage, ""},
        {"page_files/../../KeyImg.gif", "morvel.example", OutsidePage, ""},
        {"_files/KeyImg.gif", "morvel.example", OutsidePage, ""},
        {"page_files/link.gif", "morvel.example", OutsidePage, ""},
        {"page_files/away/KeyImg.gif", "morvel.example", OutsidePage, ""},
        {"file:///etc/hostname.gif", "morvel.example", OutsidePage, ""},
        {"data:image/gif;base64,R0lGOD.gif", "morvel.example", Elsewhere, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto at = ResolvePictureAddress(QString::fromUtf8(c.value), page, QString::fromUtf8(c.server));
        EXPECT_EQ(at.source, c.source);
        const QString expected =
            c.source == PageFile ? folder + QString::fromUtf8(c.address) : QString::fromUtf8(c.address);
        EXPECT_EQ(at.address, expected);
    }
    // A <base href> of the chosen server serves what is no file of the page's folders; another
    // server's is not taken.
    const struct {
        const char* value;
        const char* base;
        DrawingSource source;
        const char* address;
    } based[] = {
        {"imageget?AA01000001/KeyImg_L.gif", "http://morvel.example/pat_www/", Server,
         "http://morvel.example/pat_www/imageget?AA01000001/KeyImg_L.gif"},
        {"../img/x.gif", "http://morvel.example/pat_www/", Server, "http://morvel.example/img/x.gif"},
        {"page_files/KeyImg.gif", "http://morvel.example/pat_www/", PageFile, "/page_files/KeyImg.gif"},
        {"imageget?AA01000001/KeyImg_L.gif", "http://elsewhere.example/pat_www/", PageFile, "/imageget"},
        {"../KeyImg.gif", "http://elsewhere.example/", OutsidePage, ""},
    };
    for (const auto& c : based) {
        SCOPED_TRACE(c.value);
        const auto at = ResolvePictureAddress(QString::fromUtf8(c.value), page, QStringLiteral("morvel.example"),
                                              QString::fromUtf8(c.base));
        EXPECT_EQ(at.source, c.source);
        EXPECT_EQ(at.address,
                  c.source == PageFile ? folder + QString::fromUtf8(c.address) : QString::fromUtf8(c.address));
    }
    // An attribute is read with its references decoded: a page saved as "R&D.htm" names
    // "R&amp;D_files/…".
    dir.write(QStringLiteral("R&D_files/KeyImg.gif"), "GIF");
    const auto source = PictureSource(QStringLiteral("<img src=\"R&amp;D_files/KeyImg.gif\" alt=\"\">"));
    ASSERT_TRUE(source.has_value());
    EXPECT_EQ(*source, QStringLiteral("R&D_files/KeyImg.gif"));
    EXPECT_EQ(ResolvePictureAddress(*source, page, QStringLiteral("morvel.example")).address,
              folder + QStringLiteral("/R&D_files/KeyImg.gif"));
    // The page's folder by its own address.
    const auto byFile =
        ResolvePictureAddress(QStringLiteral("file://") + folder + QStringLiteral("/page_files/KeyImg.gif"), page, {});
    EXPECT_EQ(byFile.source, PageFile);
    EXPECT_EQ(byFile.address, folder + QStringLiteral("/page_files/KeyImg.gif"));
}

// A line end inside a record's text stands for one blank, in every form a page may have; a line
// between "<BR>" marks shows no blank at its start.
TEST(MorvelRecord, LineEndsInsideARecordAreBlanks)
{
    QString kind;
    const QString third = QStringLiteral("ＦＩ Ｆ１６Ｃ") + QStringLiteral("@") + QStringLiteral("３３／１０");
    for (const char* end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(QByteArray(end).toHex().toStdString());
        const QString lineEnd = QString::fromLatin1(end);
        QString text =
            record(QStringLiteral(">特開2001-000001 3頁 2クレーム"), QStringLiteral("株式会社ＡＢＣ ＜東京＞"),
                   QString(), QString(), QStringLiteral("【要約】試験の装置。"));
        text.replace(QStringLiteral("ＩＰＣ  Ｇ０６Ｆ"), QString(third).replace(QStringLiteral("@"), lineEnd));
        text.replace(QStringLiteral("<BR><B>"), QStringLiteral("<BR>") + lineEnd + QStringLiteral("<B>"));
        MorvelRecordScanner scanner(settings());
        scanner.setLines(pageOf(text));
        const auto r = scanner.next();
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->ThirdLine, QStringLiteral("ＦＩ Ｆ１６Ｃ ３３／１０"));
        EXPECT_EQ(r->TitleLine, QStringLiteral("<B>試験用の装置</B></NOBR>"));
        EXPECT_TRUE(r->ExtraLine.isEmpty());
        EXPECT_EQ(r->ApplicantLine, QStringLiteral("ＡＢＣ"));
    }
}

// Every head line is read as a browser shows it, once: "&amp;" as "&", "&#0038;lt;" as "&lt;",
// "&eacute;" as "é", tags gone; the title stays mark-up for its printers, which decode it.
TEST(MorvelRecord, HeadLinesReadAsABrowserShowsThem)
{
    QString kind;
    const QString text =
        record(QStringLiteral(">特開2001-000001 3頁 2クレーム"),
               QStringLiteral("株式会社<b>Smith</b> &amp; Ren&eacute; ＜東京&#0038;lt;1&#0038;gt;＞"),
               QStringLiteral("注 &lt;x&gt;&nbsp;y"), QString(), QStringLiteral("【要約】A&amp;B の装置。"))
            .replace(QStringLiteral("<B>試験用の装置</B>"), QStringLiteral("<B>試験 &amp; 装置</B>"));
    const MorvelRecord r = CutMorvelRecord(text, settings(), kind);
    EXPECT_EQ(r.ApplicantLine, QString::fromUtf8("Smith & René"));
    EXPECT_EQ(r.ApplicantNote, QStringLiteral("＜東京&lt;1&gt;＞"));
    EXPECT_EQ(r.ExtraLine, QStringLiteral("注 <x> y"));
    EXPECT_EQ(StripTitleTags(r.TitleLine), QStringLiteral("試験 & 装置"));
    EXPECT_EQ(PrepareAbstractText(r.AbstractText), QStringLiteral("【要約】A&B の装置。 "));
}

TEST(MorvelRecord, KindWordForBareNumbers)
{
    QString kind;
    const auto cut = [&](const QString& number, const QString& rest) {
        return CutMorvelRecord(record(number, rest, QString(), QString(), QString()), settings(), kind);
    };
    EXPECT_EQ(cut(QStringLiteral(">第123456号"), QStringLiteral("実願 平1-1")).NumberText,
              QStringLiteral("実用新案第123456号"));
    // No kind word of its own: the last one stays.
    EXPECT_EQ(cut(QStringLiteral(">第222222号"), QStringLiteral("ＸＹＺ")).NumberText,
              QStringLiteral("実用新案第222222号"));
    // "号" 16 characters on is not a designation.
    EXPECT_TRUE(cut(QStringLiteral(">第12345678901234号"), QStringLiteral("特願")).NumberText.isEmpty());
}

// The designation is the first mark of the list found from the tenth character, wherever the
// others stand: a pair of its first letters before it ("&gt;特" alone) does not hide it.
TEST(MorvelRecord, DesignationByTheListsOrder)
{
    QString kind;
    const struct {
        const char16_t* number;
        const char16_t* starts;
    } cases[] = {
        {u">特 >実開2002-7 >特開2001-5 3頁", u"特開2001-5"},
        {u"<NOBR>wo2001/12345 3頁", u"wo2001/12345"},
        {u"<span class=\"all\">WO2001/555 3頁", u"WO2001/555"},
        {u">登録実用新案第3000001号 >特公平7-1", u"登録実用新案第3000001号"},
        {u">実公平7-2 >再実表2001-3", u"再実表2001-3"},
    };
    for (const auto& c : cases) {
        const MorvelRecord r =
            CutMorvelRecord(record(QString::fromUtf16(c.number), QStringLiteral("Ａ"), QString(), QString(), QString()),
                            settings(), kind);
        EXPECT_TRUE(r.NumberText.startsWith(QString::fromUtf16(c.starts))) << r.NumberText.toStdString();
    }
}

TEST(MorvelRecord, ScannerCutsRecordsAcrossLines)
{
    const QString a = record(QStringLiteral(">特開2001-1"), QStringLiteral("Ａ"), QString(), QString(),
                             QStringLiteral("【要約】一。"));
    const QString b = record(QStringLiteral(">特開2001-2"), QStringLiteral("Ｂ"), QString(), QString(),
                             QStringLiteral("【要約】二。"));
    QString c = record(QStringLiteral(">特開2001-3"), QStringLiteral("Ｃ"), QString(), QString(),
                       QStringLiteral("【要約】三。"));
    c = c.left(c.indexOf(QStringLiteral("<HR>"))); // the last record has no "<HR>"
    // Two records on one line, then one spread over lines with lone line feeds.
    const QString text = QStringLiteral("<HTML>\r\n") + a + b + QStringLiteral("\r\n") + c.left(10) +
                         QStringLiteral("\n") + QStringLiteral("\r\n") + c.mid(10);
    EXPECT_EQ(CountMorvelRecords(pageOf(text)), 3);
    int reads = 0;
    std::vector<int> progress;
    MorvelRecordScanner scanner(
        settings(), [&] { ++reads; }, [&](int n) { progress.push_back(n); });
    scanner.setLines(pageOf(text));
    QStringList numbers;
    while (auto r = scanner.next()) {
        numbers << r->NumberText;
        if (scanner.atLast()) break;
    }
    EXPECT_EQ(numbers,
              (QStringList{QStringLiteral("特開2001-1"), QStringLiteral("特開2001-2"), QStringLiteral("特開2001-3")}));
    EXPECT_TRUE(scanner.atLast());
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3}));
    int lineCount = 0;
    for (auto page = pageOf(text); page.next();) ++lineCount;
    EXPECT_EQ(lineCount, 5); // the empty line between the LF and the CR LF among them
    EXPECT_EQ(reads, lineCount);
    EXPECT_FALSE(scanner.next().has_value());

    MorvelRecordScanner empty(settings());
    empty.setLines(pageOf(QStringLiteral("<HTML>no records</HTML>")));
    EXPECT_FALSE(empty.next().has_value());
    EXPECT_TRUE(empty.atLast());
}

TEST(AbstractText, PreparationTable)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", " "},
        {"【要約】本文。。 ", "【要約】本文。。 "},
        {"(57)【要約】<B>太字</B>  本文 ", "【要約】太字 本文 "},
        {"【要約】前<BR 切れ", "【要約】前"},
        {"【要約】要。 【技術分野】本発明は、装置に関する。 【０００１】本文。",
         "【分野】装置。【要約】要。  "}, // the field runs to the end and is cut at its phrase
        {"【産業上の利用分野】この発明は電池に関するものである。。 【課題】課題。", "【分野】電池。 【課題】課題。 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(PrepareAbstractText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
    EXPECT_EQ(StripTags(QStringLiteral("a>b<i>c</i>d")), QStringLiteral("bcd"));
    EXPECT_EQ(StripTags(QStringLiteral("x<y")), QStringLiteral("x<y"));
}

TEST(AbstractText, DependentClaimsReduced)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"【請求項１】Ａ。【請求項２】請求項１に記載のＡ。【請求項３】Ｂ。",
         "【請求項１】Ａ。【請２】(従)【請求項３】Ｂ。"},
        {"【請求項１】Ａ。【請求項２】請求項１に記載のＡ。【請求項３】請求項２のＡ。 ",
         "【請求項１】Ａ。【請２】(従)【請３】(従) "},
        {"【請求項１】Ａ。【請求項２】Ｂを特徴とする装置。", "【請求項１】Ａ。【請求項２】Ｂを特徴とする装置。"},
        {"【請求項１】Ａ。【請求項２】Ｃ。【説明】請求項１に記載の例。",
         "【請求項１】Ａ。【請求項２】Ｃ。【説明】請求項１に記載の例。"},
        {"【請求項１】請求なし", "【請求項１】請求なし"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ReduceDependentClaims(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
}
