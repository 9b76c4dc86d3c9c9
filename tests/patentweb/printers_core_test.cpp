#include "patentweb/ClipDownload.h"
#include "patentweb/PatentWebRecord.h"
#include "patentweb/RecordPrinting.h"
#include "patentweb/Translation.h"
#include "platform/Cp932.h"
#include "support/RecordingPrinter.h"
#include "support/PatentWebPage.h"

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::patentweb;

namespace {
std::vector<PatentWebScanner::Cut> cutAll(const QStringList& lines)
{
    PatentWebScanner scanner(lines);
    std::vector<PatentWebScanner::Cut> out;
    while (auto c = scanner.next()) out.push_back(*c);
    return out;
}
const platform::PrintOp* findText(const test::RecordingPrinter& p, const QString& part)
{
    for (const auto& op : p.ops())
        if (op.kind == platform::PrintOp::Kind::Text && op.text.contains(part)) return &op;
    return nullptr;
}
} // namespace

TEST(PatentWebScanner, CountsAndCutsRecordsTheLastOneWithoutRule)
{
    auto records = test::NumberedPatentWebRecords(4);
    records[3].hr = false;
    const QStringList lines = test::PatentWebPageLines(records, 2); // two records on one line
    EXPECT_EQ(CountPatentWebRecords(lines), 4);
    const auto cuts = cutAll(lines);
    ASSERT_EQ(cuts.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(cuts[size_t(i)].text.startsWith(QStringLiteral("<B>Record %1 of 4").arg(i + 1)));
        EXPECT_EQ(cuts[size_t(i)].last, i == 3);
    }
    QString buf = cuts[3].text;
    EXPECT_EQ(ParsePatentWebRecord(buf, kScanner3).NumberText, QStringLiteral("US 6000004"));
    // A mark broken over a line end is found whole, and counted as the cuts are made.
    for (const QStringList& lines : {QStringList{QStringLiteral("<B>Rec"), QStringLiteral("ord 1</B><HR>")},
                                     QStringList{QStringLiteral("<B>"), QStringLiteral("  Record 1</B><HR>")},
                                     QStringList{QStringLiteral("<B>Record"), QStringLiteral("1</B><HR>")}}) {
        SCOPED_TRACE(lines.join(QStringLiteral("|")).toStdString());
        const auto one = cutAll(lines);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_TRUE(one[0].text.startsWith(QStringLiteral("<B>Record 1</B>")));
        EXPECT_EQ(CountPatentWebRecords(lines), 1);
        EXPECT_EQ(CountPatentWebRecords(QByteArrayView(lines.join(QStringLiteral("\r\n")).toLatin1())), 1);
    }
    // A line that ends in the mark's head without its rest following is no mark.
    EXPECT_EQ(CountPatentWebRecords(QStringList{QStringLiteral("a <B>Rec"), QStringLiteral("tangle")}), 0);
    EXPECT_EQ(CountPatentWebRecords(QByteArrayView("a <B>Rec\r\ntangle <B>Record 2</B>")), 1);
}

// The scanner goes on where its last search ended: a record spread over many lines, a page of
// many lines without a record and many records on one line are each read in one pass (they took
// quadratic time), with the same cuts.
TEST(PatentWebScanner, LongPagesAreCutInOnePass)
{
    QStringList lines{QStringLiteral("<HTML>")};
    for (int i = 0; i < 50000; ++i) lines << QStringLiteral("no record here");
    lines << QStringLiteral("<B>Record 1 of 3</B> first");
    for (int i = 0; i < 50000; ++i) lines << QStringLiteral("word");
    lines << QStringLiteral("<HR>") + QStringLiteral("<B>Record 2 of 3</B> two<HR>").repeated(20000) +
                 QStringLiteral("<B>Record 3 of 3</B> last");
    const auto cuts = cutAll(lines);
    ASSERT_EQ(cuts.size(), 20002u);
    EXPECT_EQ(cuts[0].text, QStringLiteral("<B>Record 1 of 3</B> first") + QStringLiteral(" word").repeated(50000) +
                                QStringLiteral(" "));
    EXPECT_EQ(cuts[1].text, QStringLiteral("<B>Record 2 of 3</B> two"));
    EXPECT_EQ(cuts[20000].text, QStringLiteral("<B>Record 2 of 3</B> two"));
    EXPECT_EQ(cuts[20001].text, QStringLiteral("<B>Record 3 of 3</B> last"));
    EXPECT_TRUE(cuts[20001].last);
}

// Tags of a long assignee and of the English text go in one pass (one removal at a time took
// quadratic time); a tag is closed by a ">" from two characters after its "<" in the assignee.
TEST(PatentWebScanner, ManyTagsAreRemovedInOnePass)
{
    QString buf = QStringLiteral("<B>Record 1</B> <B>US 1</B> <B>T</B><CENTER> <I> Acme<>x> ") +
                  QStringLiteral("<I>Sheet</I>").repeated(50000) + QStringLiteral(" <b</CENTER>");
    EXPECT_EQ(ParsePatentWebRecord(buf, kScanner3).Assignee,
              QStringLiteral("Acme ") + QStringLiteral("Sheet").repeated(50000) + QStringLiteral(" <b"));
    EXPECT_EQ(EnglishText(QStringLiteral("<P>a  <B>b</B>").repeated(50000) + QStringLiteral("<c")),
              QStringLiteral("a b").repeated(50000) + QStringLiteral("<c "));
}

TEST(PatentWebScanner, FieldsOfARecord)
{
    test::PatentWebPageRecord rec;
    rec.title = QStringLiteral("Laminated  sheet&nbsp;material");
    rec.usClass = QStringLiteral("428212 428213456 12");
    rec.intlClass = QStringLiteral("B32B 27/00; B32B 7/12;  ");
    rec.priority = QStringLiteral("JP 10-123456");
    rec.designatedStates = QStringLiteral("DE FR GB");
    const QString page = test::PatentWebPageLines({rec}).join(QLatin1Char(' '));
    QString buf = cutAll({page})[0].text;
    const auto r = ParsePatentWebRecord(buf, kScanner3);
    EXPECT_EQ(r.ClipName, QStringLiteral("US6000001.png"));
    EXPECT_EQ(r.NumberText, QStringLiteral("US 6000001"));
    EXPECT_EQ(r.NumberHead, QStringLiteral("US"));
    EXPECT_EQ(r.PatentNo, QStringLiteral("US6000001"));
    EXPECT_EQ(r.Title, QStringLiteral("Laminated  sheet material"));
    EXPECT_EQ(r.Assignee, QStringLiteral("Acme Sheet Works"));
    EXPECT_EQ(r.ApplicationNo, QStringLiteral("09/123456"));
    EXPECT_EQ(r.FiledDate, QStringLiteral("1999.03.12"));
    EXPECT_EQ(r.IssueDate, QStringLiteral("2001.01.05"));
    EXPECT_EQ(r.USClass, QStringLiteral("428/212 428/213.456 "));
    EXPECT_EQ(r.IntlClass, QStringLiteral("B32B 27/00; B32B 7/12"));
    EXPECT_EQ(r.Priority, QStringLiteral("JP 10-123456"));
    EXPECT_EQ(r.DesignatedStates, QStringLiteral("DE FR GB"));
    EXPECT_TRUE(r.AbstractBlock.startsWith(QStringLiteral("<B>Abstract:</B> A sheet")));
    // Without a blank the whole number is the head; two a page takes no "link" clip.
    QString two = QStringLiteral("<B>Record 1</B> <IMG SRC=\"/clips/linkUS1.png\"> <B>EP1000001</B> <B>T</B><HR>");
    const auto r2 = ParsePatentWebRecord(two, kScanner2);
    EXPECT_EQ(r2.NumberHead, QStringLiteral("EP1000001"));
    EXPECT_TRUE(r2.ClipName.isEmpty());
    EXPECT_EQ(r2.ApplicationNo, QStringLiteral("･･･"));
}

// A record names its clip only by a plain file name: the server's clip, the clip of a page saved
// complete, else one made of the number; any other name is kept aside for the message.
TEST(PatentWebScanner, ClipNamesArePlainNames)
{
    const struct {
        const char* image;
        const char* number;
        const char* clip;
        const char* unusable;
    } rows[] = {
        {"/clips/US6000001.png", "US 6000001", "US6000001.png", ""},
        {"/clips/a b.png", "US 6000001", "", "a b.png"},
        {"p_files/US6000001.png", "US 6000001", "US6000001.png", ""},
        {"p_files/6000001.gif", "US 6000001", "US.png", ""},
        {"p_files/6000001.gif", "Abstract/B 6000001", "", "Abstract/B.png"},
        {"p_files/6000001.gif", "..%2F 6000001", "", "..%2F.png"},
        {"p_files/x.gif", "US 6000001", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.image) + " " + row.number);
        QString buf = QStringLiteral("<B>Record 1</B> <IMG SRC=\"%1\"> <B>%2</B> <B>T</B><HR>")
                          .arg(QLatin1String(row.image), QLatin1String(row.number));
        const auto r = ParsePatentWebRecord(buf, kScanner3);
        EXPECT_EQ(r.ClipName, QLatin1String(row.clip));
        EXPECT_EQ(r.UnusableClipName, QLatin1String(row.unusable));
        if (!r.ClipName.isEmpty()) EXPECT_TRUE(IsPlainClipName(r.ClipName));
    }
}

TEST(PatentWebScanner, CleaningAndDates)
{
    const QString o = platform::cp932::decode(QByteArray("\xFD"));
    QString buf = QStringLiteral("<B>Record 1</B> <B>DE 1</B> <B>M") + o +
                  QStringLiteral("bel &Uuml;ber &#0038;nbsp; x</B>"
                                 "<CENTER>a</CENTER><CENTER><B>Application No.</B>1, <B>Filed</B> 19990312, "
                                 "<B>Published</B> 990105</CENTER><HR>");
    const auto r = ParsePatentWebRecord(buf, kScanner3);
    EXPECT_EQ(r.Title, QStringLiteral("MÖbel Über &nbsp; x"));
    EXPECT_EQ(r.IssueDate, QStringLiteral("99.01.05"));
    const struct {
        const char* in;
        const char* out;
    } classes[] = {
        {"428212", "428/212 "}, {"  428212  12", "428/212 "}, {"12 428212", ""}, {"123456789", "123/456.789 "}};
    for (const auto& c : classes) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ReformatUsClasses(QString::fromLatin1(c.in)), QString::fromLatin1(c.out));
    }
}

// Each field is cut from the record's mark-up first and then read as a browser shows it: a
// decoded "<" never ends a field, a reference is decoded once ("&#0038;lt;" gives "&lt;").
TEST(PatentWebScanner, FieldsReadAsABrowserShowsThem)
{
    test::PatentWebPageRecord rec;
    rec.title = QStringLiteral("Feeder &amp; stacker &lt;B&gt; R&eacute;n&eacute;&#8217;s");
    rec.assignee = QStringLiteral("Bj&#248;rn &#0038; S&aelig;ther &#0038;lt;AS&#0038;gt;");
    rec.priority = QStringLiteral("JP&nbsp;10-1");
    for (const auto& scanner : {kScanner3, kScanner2}) {
        QString buf = cutAll(test::PatentWebPageLines({rec}))[0].text;
        const auto r = ParsePatentWebRecord(buf, scanner);
        EXPECT_EQ(r.Title, QString::fromUtf8("Feeder & stacker <B> Réné’s"));
        EXPECT_EQ(r.Assignee, QString::fromUtf8("Bjørn & Sæther &lt;AS&gt;"));
        EXPECT_EQ(r.ApplicationNo, QStringLiteral("09/123456"));
        EXPECT_EQ(r.Priority, QStringLiteral("JP 10-1"));
    }
}

TEST(PatentWebBlock, LinesAndPlaces)
{
    test::RecordingPrinter p;
    p.setScaleHeight(286.77);
    test::PatentWebPageRecord rec;
    rec.assignee = QString();
    rec.intlClass = QString();
    QString buf = cutAll(test::PatentWebPageLines({rec}))[0].text;
    const auto r = ParsePatentWebRecord(buf, kScanner3);
    int line = 0;
    PrintRecordBlock(p, kBlock3, r, 3, 7, 3, line);
    const double mmPerUnit = p.pageHeight() / 286.77;
    const auto* counter = findText(p, QStringLiteral(" 3 / 7 "));
    ASSERT_TRUE(counter);
    EXPECT_DOUBLE_EQ(counter->font.size, 6);
    EXPECT_NEAR(counter->y / mmPerUnit, 190, 1e-6);
    const auto* rest = findText(p, QStringLiteral("(2001.01.05)  "));
    ASSERT_TRUE(rest);
    EXPECT_TRUE(rest->text.startsWith(QStringLiteral("(2001.01.05)  ")));
    EXPECT_TRUE(rest->text.contains(QStringLiteral("(1999.03.12)")));
    const auto* number = findText(p, QStringLiteral("US 6000001"));
    ASSERT_TRUE(number);
    EXPECT_TRUE(number->font.bold);
    EXPECT_NEAR(rest->x, 17 + 18 + 0, 200); // right of the number
    EXPECT_GT(rest->x, number->x + 18);
    ASSERT_TRUE(findText(p, kNoAssignee));
    EXPECT_FALSE(findText(p, kNoAssignee)->font.bold);
    const auto* classes = findText(p, QStringLiteral("428/212 "));
    ASSERT_TRUE(classes);
    EXPECT_EQ(classes->text, QStringLiteral("428/212 "));
    EXPECT_EQ(line, 3);
}

// The assignee line in its bold face: a line wider than the paper is cut with its "+" inside the
// printable width, also where 110 of its letters are already too wide; a short one stays whole.
TEST(PatentWebBlock, AssigneeLineEndsInsideThePaper)
{
    const QString joint = QStringLiteral("Northern Laminate Technologies Incorporated; Consolidated Sheet Materials "
                                         "Research Corporation; International Adhesive Film Holdings Limited; "
                                         "Advanced Feeder and Stacker Engineering Company of Europe; Acme Works");
    struct Row {
        const char* what;
        QString assignee;
        bool cut;
        bool atPaper; // the paper, not the 172 mm of the cut rule, ends the line
    };
    const std::vector<Row> rows{
        {"five joint owners, about 230 letters", joint, true, false},
        {"110 capitals, wider than the paper", QString(110, QLatin1Char('W')), true, true},
        {"owners in Japanese", QString(80, QChar(0x67B6)), true, true},
        {"one owner", QStringLiteral("Acme Sheet Works"), false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        test::RecordingPrinter p;
        p.setScaleHeight(286.77);
        test::PatentWebPageRecord rec;
        rec.assignee = row.assignee;
        QString buf = cutAll(test::PatentWebPageLines({rec}))[0].text;
        const auto r = ParsePatentWebRecord(buf, kScanner3);
        ASSERT_EQ(r.Assignee, row.assignee);
        int line = 0;
        PrintRecordBlock(p, kBlock3, r, 1, 1, 1, line);
        const auto* printed = findText(p, row.assignee.left(10));
        ASSERT_TRUE(printed);
        EXPECT_TRUE(printed->font.bold);
        p.setFont(printed->font);
        EXPECT_LE(printed->x + p.textWidth(printed->text), p.pageWidth() + 1e-9);
        if (row.cut) {
            EXPECT_TRUE(printed->text.endsWith(QLatin1Char('+')));
            EXPECT_TRUE(row.assignee.startsWith(printed->text.chopped(1)));
            // Cut where the paper ends, not sooner: one letter more would not fit.
            if (row.atPaper)
                EXPECT_GT(printed->x + p.textWidth(row.assignee.left(printed->text.size()) + QStringLiteral("+")),
                          p.pageWidth());
        } else {
            EXPECT_EQ(printed->text, row.assignee);
        }
    }
}

TEST(PatentWebTexts, WordWiderThanTheLineIsCutAtTheWidth)
{
    test::RecordingPrinter p;
    RecordTexts t;
    t.title = QStringLiteral("Short title");
    t.abstractBlock = QString(80, QLatin1Char('7')) + QStringLiteral(" end");
    int line = 3, column = 0;
    PrintRecordTexts(p, kTexts3, t, line, column);
    QStringList printed;
    for (const auto& op : p.ops()) printed << op.text;
    ASSERT_GE(printed.size(), 3);
    EXPECT_EQ(printed[0], QStringLiteral("Short title "));
    EXPECT_TRUE(printed[1].startsWith(QStringLiteral("7777")));
    EXPECT_LE(p.ops()[1].font.size, 9.5);
    EXPECT_TRUE(printed.join(QString()).contains(QStringLiteral("end")));
    EXPECT_EQ(printed.join(QString()).count(QLatin1Char('7')), 80);
}

TEST(TranslationMerge, RepairsAndLookups)
{
    // The lone verb and the trailing list, one reading for every window.
    EXPECT_EQ(BuildTranslationText({QStringLiteral("装置"), QStringLiteral("含む"), QStringLiteral("部品と回路。")}),
              QStringLiteral("装置は、部品と回路を含む。"));
    EXPECT_EQ(
        BuildTranslationText({QStringLiteral("本装置は、以下を含む："), QStringLiteral("第１の部品と第２の部品。")}),
        QStringLiteral("本装置は、第１の部品と第２の部品を含む。"));
    // A lead-in that nothing resolves goes in unchanged, in its place.
    EXPECT_EQ(BuildTranslationText({QStringLiteral("本装置は、以下を含む："), QStringLiteral("部品")}),
              QStringLiteral("本装置は、以下を含む：部品"));
    // The field clean-up.
    EXPECT_EQ(CleanTranslatedAbstract(QStringLiteral("分野：本発明は、自動車のブレーキに関する。【抄録】本発明は、x")),
              QStringLiteral("【分野】自動車のブレーキ。【抄録】本発明は、x"));

    const QString text = BuildTranslationText(
        {QStringLiteral("US5 , -1/3-"), QStringLiteral(", :TI: 他 US6000001 を参照"), QStringLiteral("|  AB: |x"),
         QStringLiteral("| ED: |"), QStringLiteral("US6000001 , -2/3-"), QStringLiteral("TI：積層シート"),
         QStringLiteral("AB：二層のシート。"), QStringLiteral("ED:"), QStringLiteral("US60000012 , -3/3-"),
         QStringLiteral("TI：別"), QStringLiteral("AB：別。"), QStringLiteral("ED：")});
    const TranslationIndex translations(text);
    // The number quoted in another entry and the longer number are not taken.
    EXPECT_EQ(TranslatedTitle(translations, QStringLiteral("US6000001")), QStringLiteral("積層シート"));
    EXPECT_EQ(TranslatedAbstract(translations, QStringLiteral("US6000001")), QStringLiteral("二層のシート。"));
    EXPECT_EQ(TranslatedTitle(translations, QStringLiteral("US60000012")), QStringLiteral("別"));
    EXPECT_TRUE(TranslatedTitle(translations, QString()).isEmpty());
    EXPECT_FALSE(TranslatedAbstract(translations, QStringLiteral("US7")));
}

TEST(TranslationMerge, ListOverSeveralLinesStaysInsideItsSentence)
{
    // The translator's answer as "設定" saves it: the lead-in carries the abstract's marker, the
    // list runs over four lines; the second record's lead-in is never closed.
    const QStringList lines{QStringLiteral("US5000001 , - 1/ 2-"),
                            QStringLiteral("、：TI：ブレーキ装置"),
                            QStringLiteral("AB：本装置は、以下を含む："),
                            QStringLiteral("第１のモータ、"),
                            QStringLiteral("第２のモータ、"),
                            QStringLiteral("センサ、"),
                            QStringLiteral("及び制御回路。他の文。"),
                            QStringLiteral("\\| ED：\\|"),
                            QStringLiteral("US5000002 , - 2/ 2-"),
                            QStringLiteral("、：TI：シート"),
                            QStringLiteral("AB：本シートは、以下を包含する："),
                            QStringLiteral("第１層、")};
    const TranslationIndex t(BuildTranslationText(lines));
    EXPECT_EQ(TranslatedTitle(t, QStringLiteral("US5000001")), QStringLiteral("ブレーキ装置"));
    EXPECT_EQ(TranslatedAbstract(t, QStringLiteral("US5000001")),
              QStringLiteral("本装置は、第１のモータ、第２のモータ、センサ、及び制御回路を含む。他の文。\\| "));
    // Held at the end of the file: written as it stood, the title untouched.
    EXPECT_EQ(TranslatedTitle(t, QStringLiteral("US5000002")), QStringLiteral("シート"));
    EXPECT_TRUE(BuildTranslationText(lines).endsWith(QStringLiteral("本シートは、以下を包含する：第１層、")));

    // A lead-in whose entry ends without "。" does not reach into the next entry's title.
    const TranslationIndex u(BuildTranslationText(
        {QStringLiteral("US1"), QStringLiteral("TI：一"), QStringLiteral("AB：本装置は、以下を含む："),
         QStringLiteral("部品"), QStringLiteral("ED："), QStringLiteral("US2"), QStringLiteral("TI：二。"),
         QStringLiteral("AB：文。"), QStringLiteral("ED：")}));
    EXPECT_EQ(TranslatedAbstract(u, QStringLiteral("US1")), QStringLiteral("本装置は、以下を含む：部品"));
    EXPECT_EQ(TranslatedTitle(u, QStringLiteral("US2")), QStringLiteral("二。"));
}

TEST(ClipDownload, NamesAndFit)
{
    const QSizeF s = FitPatentWebDrawing(QSize(40, 20), 75);
    EXPECT_NEAR(s.width(), 72.95, 0.01);
    EXPECT_NEAR(s.height(), 36.47, 0.01);
    const QSizeF small = FitPatentWebDrawing(QSize(4, 3), 75); // 60 × 45 twips: shrunk once anyway
    EXPECT_NEAR(small.width(), 54, 1e-9);
    EXPECT_NEAR(small.height(), 40.5, 1e-9);
    for (const char* bad : {"../x.png", "a/b.png", ".hidden.png", "x y.png", ""})
        EXPECT_FALSE(IsPlainClipName(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(IsPlainClipName(QStringLiteral("US6000001-1_a.png")));
    EXPECT_EQ(GifNameFor(QStringLiteral("US1.png")), QStringLiteral("US1.gif"));
    EXPECT_EQ(ClipUrl(QStringLiteral("h"), true, QString(), QStringLiteral("US 1&")),
              QStringLiteral("http://h:80/cgi-bin/getclip?ticket=&patent=US%201%26"));
}
