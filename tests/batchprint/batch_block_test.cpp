/*
 * Tests for how a batch print job lays out each document's block: its heading lines, sections,
 * drawings, marks and page footers. Each test builds a BatchFixture, sets the output mode code and
 * session state, and writes document folders with DocFolderBuilder. It then calls batch(), which
 * also runs the job runner's sort pass, and run() with a layout. Afterwards it inspects the
 * recorded print operations: text, picture and line ops, with positions in millimetres, fonts and
 * page numbers. The op and printed helpers search the text ops in print order. The geometry test
 * also calls blockGeometry and isLargeType directly.
 */
#include "BatchFixture.h"
#include "support/Pictures.h"
#include "batchprint/BatchBlock.h"
#include "jobrunner/Bibliography.h"

#include <QImage>
#include <QBuffer>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::batchprint;
using tovrin::test::BatchFixture;
using tovrin::test::DocFolderBuilder;
using tovrin::test::plainDoc;
using Kind = platform::PrintOp::Kind;

namespace {

// The op printing exactly `text`; fails the test when there is none.
platform::PrintOp op(const BatchFixture& f, const QString& text)
{
    // The first exact match in print order wins, so a text printed twice always yields its earlier
    // occurrence.
    for (const auto& o : f.texts())
        if (o.text == text) return o;
    // ADD_FAILURE does not abort, so the caller's later checks still run, against the default op
    // with its zero coordinates.
    ADD_FAILURE() << "not printed: " << text.toStdString();
    return {};
}

// Matches a substring in any text op, so a part of a longer line counts as printed.
bool printed(const BatchFixture& f, const QString& part) { return !f.texts(part).empty(); }

// The first argument is the width and the second the height in pixels; tests turn pixels into
// millimetres at 96 dpi, as in 76 * 25.4 / 96.
QByteArray bmpOfSize(int w, int h) { return tovrin::test::WhitePicture(w, h); }

} // namespace

// A registered-number document with an oversized holder, class list and title, printed three a
// page so that every cut rule can be checked in one block.
TEST(BatchHead, RegisteredNumberHolderAndClassLines)
{
    BatchFixture f;
    QStringList ipc;
    // Twelve entries, G06F 10/00 to G06F 21/00, are more than one class line holds, which forces
    // the " +" cut checked below.
    for (int i = 0; i < 12; ++i) ipc << QStringLiteral("G06F  %1/00").arg(10 + i);
    auto doc = DocFolderBuilder(QStringLiteral("PP03123456"))
                   .tag(QStringLiteral("特許番号"), QStringLiteral("特許第３１２３４５６号（Ｐ３１２３４５６）"))
                   .tag(QStringLiteral("登録日"), QStringLiteral("平成１２年１０月２７日（２０００．１０．２７）"))
                   .tag(QStringLiteral("発行日"), QStringLiteral("平成１３年１月１５日（２００１．１．１５）"))
                   .tag(QStringLiteral("出願番号"), QStringLiteral("特願平１１－１２３"))
                   .tag(QStringLiteral("全頁数"), QStringLiteral("６"))
                   .applicant(QString(50, QChar(u'甲')))
                   .inventor(QStringLiteral("山川　一郎"))
                   .ipc(ipc)
                   .title(QString(40, QChar(u'題')));
    // The plain second document carries a publication number, which is why the registered document
    // lands in block 2.
    f.batch({doc, plainDoc(QStringLiteral("AA98000002"))});
    f.run(Layout::Three);
    const double t = 96; // the publication sorts before the registered number: block 2

    // The full-width number from the bibliography is printed with half-width digits, bold and at
    // 10 pt, at the text edge of 20 mm and on the block's top plus 7.
    const auto number = op(f, QStringLiteral("特許3123456"));
    EXPECT_TRUE(number.font.bold);
    EXPECT_DOUBLE_EQ(number.font.size, 10);
    EXPECT_DOUBLE_EQ(number.x, 20);
    EXPECT_DOUBLE_EQ(number.y, t + 7);
    // The rest of the head starts at x 41, right of the bold number, in the regular weight and
    // ending in the page count.
    const auto head = f.texts(QStringLiteral("発行平成13年1月15日 "));
    ASSERT_EQ(head.size(), 1u);
    EXPECT_DOUBLE_EQ(head[0].x, 41);
    EXPECT_FALSE(head[0].font.bold);
    EXPECT_TRUE(head[0].text.endsWith(QStringLiteral("(6頁)")));
    // Holders and inventors cut at 55 characters with "+".
    const auto holder = f.texts(QString(40, QChar(u'甲')));
    ASSERT_EQ(holder.size(), 1u);
    EXPECT_EQ(holder[0].text.size(), 56);
    EXPECT_TRUE(holder[0].text.endsWith(QLatin1Char('+')));
    EXPECT_DOUBLE_EQ(holder[0].y, t + 10.5);
    // The class line ends between two entries.
    const auto cls = f.texts(QStringLiteral("G06F 10/00"));
    ASSERT_EQ(cls.size(), 1u);
    EXPECT_TRUE(cls[0].text.endsWith(QStringLiteral(" +")));
    // The length bound of 103 characters keeps the cut line inside the block's width.
    EXPECT_LE(cls[0].text.size(), 103);
    // Title lines of 36 characters in the gothic face from T + 18.
    const auto title = f.texts(QString(36, QChar(u'題')));
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].font.name, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_DOUBLE_EQ(title[0].y, t + 18);
    EXPECT_DOUBLE_EQ(op(f, QString(4, QChar(u'題'))).y, t + 22);
    // The registered mark beside both blocks: the job's first folder decides.
    const auto marks = f.texts(QStringLiteral("登"));
    std::vector<double> ys;
    for (const auto& m : marks)
        if (m.text == QStringLiteral("登")) ys.push_back(m.y);
    // Block 1 gives 19 + 5 = 24 and block 2 gives 96 + 19 + 5 = 120, so the mark also stands
    // beside the plain document's block.
    EXPECT_EQ(ys, (std::vector<double>{19 + 5, 96 + 19 + 5}));
    EXPECT_DOUBLE_EQ(op(f, QStringLiteral("■")).x, 194);
}

// The examined-publication head must show its number once, in the two layouts that print a full
// head line.
TEST(BatchHead, ExaminedPublicationPrintsItsNumberOnce)
{
    const auto doc = DocFolderBuilder(QStringLiteral("BB08022222"))
                         .tag(QStringLiteral("公告番号"), QStringLiteral("特公平８－２２２２２"))
                         .tag(QStringLiteral("公告日"), QStringLiteral("平成８年３月１８日（１９９６．３．１８）"))
                         .tag(QStringLiteral("出願番号"), QStringLiteral("特願平３－４４４４４"))
                         .tag(QStringLiteral("出願日"), QStringLiteral("平成３年２月２８日（１９９１．２．２８）"))
                         .tag(QStringLiteral("発明の数"), QStringLiteral("２"))
                         .tag(QStringLiteral("全頁数"), QStringLiteral("５"))
                         .title(QStringLiteral("照明器具"));
    // Each pass uses a fresh fixture, so the three-a-page and two-a-page runs share only the
    // document builder.
    for (const auto& [layout, code] : {std::pair{Layout::Three, "12"}, std::pair{Layout::Two, "22"}}) {
        SCOPED_TRACE(code);
        BatchFixture f;
        f.setCode(QString::fromLatin1(code));
        f.batch({doc});
        f.run(layout);
        const auto head = f.texts(QStringLiteral("特公平8-22222"));
        ASSERT_EQ(head.size(), 1u);
        // The whole head is compared: number, date, application number and date with the Western
        // year in parentheses, claim count and page count, with full-width digits turned into
        // half-width.
        EXPECT_EQ(head[0].text,
                  QStringLiteral("特公平8-22222 平成8年3月18日 特願平3-44444 平成3年(1991)2月28日 2項(5頁)"));
    }
    // The job runner's reading still lists the examined number as the publication number.
    const auto runner = jobrunner::ParseBibliography(doc.bij());
    // The job runner keeps the tag's full-width text as the publication number and stores the
    // half-width form separately.
    EXPECT_EQ(runner.PublicationNumber, QStringLiteral("特公平８－２２２２２"));
    EXPECT_EQ(runner.ExaminedNumber, QStringLiteral("特公平8-22222"));
}

// Code "212" with four documents gives one full row of three and the first block of the second row
// in the six-a-page grid.
TEST(BatchHead, SixAPageGridAndShortForms)
{
    BatchFixture f;
    f.setCode(QStringLiteral("212"));
    std::vector<DocFolderBuilder> d;
    for (int i = 1; i <= 4; ++i) d.push_back(plainDoc(QStringLiteral("AA9800000%1").arg(i), QString(30, QChar(u'題'))));
    f.batch(d);
    f.run(Layout::Six);
    // The short head form writes the date as an era letter with year.month.day and keeps the claim
    // and page counts.
    const auto heads = f.texts(QStringLiteral("特開2001-012345(H13.1.16) 5項(8頁)"));
    ASSERT_EQ(heads.size(), 4u);
    // Columns start at 20.5 and 140.5 mm; the fourth document wraps to column 1 of row 2, whose
    // top is 138, so its head is at 138 + 7.
    EXPECT_DOUBLE_EQ(heads[0].x, 20.5);
    EXPECT_DOUBLE_EQ(heads[2].x, 140.5);
    EXPECT_DOUBLE_EQ(heads[3].x, 20.5);
    EXPECT_DOUBLE_EQ(heads[3].y, 138 + 7);
    // 30 title characters at 18 per line leave an 18-character first line for each of the four
    // documents.
    const auto title = f.texts(QString(18, QChar(u'題')));
    ASSERT_EQ(title.size(), 4u);
    EXPECT_NEAR(title[0].y, 7 + 3.7 * 3, 1e-9);
    // The holder is printed without its company-form prefix, at the block's left edge.
    EXPECT_EQ(op(f, QStringLiteral("甲製作所")).x, 20.5);
    // The footer right after the header, with the date.
    const auto foot = f.texts(QStringLiteral("  - 1 -"));
    ASSERT_EQ(foot.size(), 1u);
    EXPECT_DOUBLE_EQ(foot[0].x, 100);
    // The date comes from the fixture's clock and is printed in 7 pt.
    EXPECT_EQ(op(f, QStringLiteral("03-09-2026")).font.size, 7);
}

// The six-a-page head writes the first year of an era as "元": "H元.1.8", "R元.5.9".
TEST(BatchHead, SixAPageShortFormOfEraDates)
{
    // Three documents cover a later-era publication, a registered number issued in the first year
    // of an era, and a publication from the first year of the previous era.
    BatchFixture f;
    f.setCode(QStringLiteral("212"));
    f.batch(
        {DocFolderBuilder(QStringLiteral("AA21001234"))
             .tag(QStringLiteral("公開番号"),
                  QStringLiteral("特開２０２１－００１２３４（Ｐ２０２１－００１２３４Ａ）"))
             .tag(QStringLiteral("公開日"), QStringLiteral("令和３年１月７日（２０２１．１．７）"))
             .tag(QStringLiteral("請求項の数"), QStringLiteral("５"))
             .tag(QStringLiteral("全頁数"), QStringLiteral("８"))
             .applicant(QStringLiteral("株式会社甲製作所"))
             .title(QStringLiteral("紙送り装置")),
         DocFolderBuilder(QStringLiteral("PP07000001"))
             .tag(QStringLiteral("特許番号"), QStringLiteral("特許第７０００００１号"))
             .tag(QStringLiteral("発行日"), QStringLiteral("令和元年５月９日（２０１９．５．９）"))
             .applicant(QStringLiteral("乙工業株式会社"), QStringLiteral("特許権者"))
             .title(QStringLiteral("紙送りローラ")),
         DocFolderBuilder(QStringLiteral("AA89001234"))
             .tag(QStringLiteral("公開番号"), QStringLiteral("特開平１－００１２３４（Ｐ１９８９－００１２３４Ａ）"))
             .tag(QStringLiteral("公開日"), QStringLiteral("平成元年１月８日（１９８９．１．８）"))
             .tag(QStringLiteral("請求項の数"), QStringLiteral("２"))
             .tag(QStringLiteral("全頁数"), QStringLiteral("４"))
             .applicant(QStringLiteral("丙電機株式会社"))
             .title(QStringLiteral("給紙装置"))});
    f.run(Layout::Six);
    // The third year is written as a number after the era letter.
    EXPECT_EQ(f.texts(QStringLiteral("特開2021-001234(R3.1.7) 5項(8頁)")).size(), 1u);
    // Only the issue date is searched, since the registered head's other parts are not checked
    // here.
    EXPECT_EQ(f.texts(QStringLiteral("R元.5.9")).size(), 1u);
    EXPECT_EQ(f.texts(QStringLiteral("特開平1-001234(H元.1.8) 2項(4頁)")).size(), 1u);
    // No era name is spelled out anywhere in the six-a-page output.
    EXPECT_TRUE(f.texts(QStringLiteral("令和")).empty());
}

// Three a page with field, abstract and means: each section gets its short label, the bullet glyph
// from the fixture and its own starting line.
TEST(BatchSections, ThreeAPageFieldAbstractMeans)
{
    BatchFixture f;
    auto doc =
        plainDoc(QStringLiteral("AA98000001"))
            .field({QStringLiteral("【技術分野】本発明は、画像処理装置に関する。"),
                    QStringLiteral("【０００２】次の段落")})
            .abstract({QStringLiteral("【要約】"), QStringLiteral("【課題】紙を<H0>確実</H0>に送る。"),
                       QStringLiteral("【解決手段】ローラを設ける。"), QString(), QStringLiteral("読まれない行")})
            .means({QStringLiteral("【課題を解決するための手段】"),
                    QStringLiteral(
                        "【０００５】上記課題を解決するために、本発明は、ローラを備えたことを特徴とする。以下略")});
    f.batch({doc});
    f.run(Layout::Three);
    // The field keeps what lies between its fixed opening and closing phrases, and the following
    // numbered paragraph is left out.
    const auto fieldLine = op(f, QStringLiteral("●【分野】画像処理装置。"));
    EXPECT_DOUBLE_EQ(fieldLine.x, 20);
    EXPECT_DOUBLE_EQ(fieldLine.y, 14 + 4 * 2);
    // The abstract's heading line is dropped, the first body line moves onto the label's line, and
    // the hit marks are removed from the printed text.
    const auto abs = op(f, QStringLiteral("●【要約】【課題】紙を確実に送る。"));
    EXPECT_DOUBLE_EQ(abs.y, 14 + 4 * 3);
    EXPECT_TRUE(printed(f, QStringLiteral("【解決手段】ローラを設ける。")));
    // The empty line ends the abstract, so nothing after it is read.
    EXPECT_FALSE(printed(f, QStringLiteral("読まれない行")));
    EXPECT_FALSE(printed(f, QStringLiteral("次の段落")));
    EXPECT_EQ(op(f, QStringLiteral("●【手段】ローラを備えた。")).y, 14 + 4 * 5);
}

// A field written as a heading and a numbered paragraph prints as the one-line form prints in
// every window, and a later paragraph still ends it.
TEST(BatchSections, FieldOfHeadingAndNumberedParagraph)
{
    // The numbered paragraph after the field text is what ends the field in every form.
    const QString later = QStringLiteral("【０００２】次の段落。");
    const QString text = QStringLiteral("本発明は、窒化ガリウム素子を用いた充電器に関する。");
    const QStringList oneLine{QStringLiteral("【技術分野】") + text, later};
    // Three ways of splitting the heading, number and text over lines, each expected to print
    // exactly like oneLine.
    const QStringList forms[] = {
        {QStringLiteral("【技術分野】"), QStringLiteral("【０００１】") + text, later},
        {QStringLiteral("【技術分野】"), QStringLiteral("【０００１】"), text, later},
        {QStringLiteral("【技術分野】"), QString(), text, later}, // a paragraph without a number
    };
    // Each call gets a fresh fixture; the code matching the layout is chosen, and every text op is
    // prefixed with its x and y, so the comparison also covers positions.
    const auto printedTexts = [](const QStringList& field, Layout layout) {
        BatchFixture f;
        f.setCode(layout == Layout::Three ? QStringLiteral("12")
                  : layout == Layout::Two ? QStringLiteral("21")
                                          : QStringLiteral("212"));
        f.batch({plainDoc(QStringLiteral("AA98000001")).field(field).abstract({QStringLiteral("【課題】課題文。")})});
        f.run(layout);
        QStringList out;
        for (const auto& o : f.texts()) out << QStringLiteral("%1,%2:").arg(o.x).arg(o.y) + o.text;
        return out;
    };
    // The one-line form's own output is the reference for each layout, first checked to hold the
    // field text and not the later paragraph.
    for (const Layout layout : {Layout::Three, Layout::Two, Layout::Six}) {
        const QStringList expected = printedTexts(oneLine, layout);
        EXPECT_FALSE(expected.filter(QStringLiteral("窒化ガリウム")).isEmpty());
        EXPECT_TRUE(expected.filter(QStringLiteral("次の段落")).isEmpty());
        for (const auto& form : forms) {
            SCOPED_TRACE(windowSpec(layout).name.toStdString() + " " + form.join(QLatin1Char('|')).toStdString());
            EXPECT_EQ(printedTexts(form, layout), expected);
        }
    }
    for (const auto& form : forms) {
        BatchFixture f;
        f.batch({plainDoc(QStringLiteral("AA98000001")).field(form)});
        f.run(Layout::Three);
        EXPECT_DOUBLE_EQ(op(f, QStringLiteral("●【分野】窒化ガリウム素子を用いた充電器。")).y, 14 + 4 * 2);
        // The heading never stands alone on its line.
        for (const auto& o : f.texts(QStringLiteral("【分野】"))) EXPECT_NE(o.text, QStringLiteral("●【分野】"));
    }
}

// Codes "14" and "13" pick the claims or the means for the section slot, and two overflow cases
// check the cut marks.
TEST(BatchSections, ThreeAPageCodesAndLimits)
{
    const QStringList claims{QStringLiteral("【特許請求の範囲】"),
                             QStringLiteral("【請求項１】ローラを備えた紙送り装置。"),
                             QStringLiteral("【請求項２】請求項１に記載の装置において、板を備えた装置。")};
    // A lambda builds a new builder for each case, so the cases do not share one builder.
    auto doc = [&] {
        return plainDoc(QStringLiteral("AA98000001"))
            .claims(claims)
            .field({QStringLiteral("【技術分野】紙送り")})
            .abstract({QStringLiteral("【課題】課題文。")})
            .means({QStringLiteral("【手段】手段文。")});
    };
    // "14": the claims take the means' place.
    {
        BatchFixture f;
        f.setCode(QStringLiteral("14"));
        f.batch({doc()});
        f.run(Layout::Three);
        // With code "14" claim 1 is printed in full after the bullet, and the dependent claim 2
        // only as its label with an omission note.
        EXPECT_TRUE(printed(f, QStringLiteral("●【請求項１】ローラを備えた紙送り装置。")));
        EXPECT_TRUE(printed(f, QStringLiteral("【請求項２】 (従属クレームのため省略)")));
        EXPECT_FALSE(printed(f, QStringLiteral("手段文")));
    }
    // "13": the means, no claims; all claims in full with ClaimScope 1 and claims first.
    {
        BatchFixture f;
        f.setCode(QStringLiteral("13"));
        // InitialViewClaims 2 puts the claims before the field, and ClaimScope 1 prints every
        // claim in full.
        f.ts.state().InitialViewClaims = 2;
        f.ts.state().ClaimScope = 1;
        f.batch({doc()});
        f.run(Layout::Three);
        EXPECT_TRUE(printed(f, QStringLiteral("手段文")));
        EXPECT_TRUE(printed(f, QStringLiteral("【請求項２】請求項１に記載の装置において、板を備えた装置。")));
        // Claim 1's line is above the field's, which shows the order.
        EXPECT_LT(f.texts(QStringLiteral("【請求項１】"))[0].y, f.texts(QStringLiteral("【分野】紙送り"))[0].y);
    }
    // A field that needs seven lines: five printed, the fifth with "+".
    {
        BatchFixture f;
        // 252 characters at 36 a line need seven lines; the field gets five.
        f.batch({plainDoc(QStringLiteral("AA98000001")).field({QString(36 * 7, QChar(u'野'))})});
        f.run(Layout::Three);
        const auto lines = f.texts(QString(36, QChar(u'野')));
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_TRUE(lines[4].text.endsWith(QLatin1Char('+')));
    }
    // Claims that run past line 19: "+" at 136 mm on line 19, then nothing but the drawing.
    {
        BatchFixture f;
        f.ts.state().InitialViewClaims = 2;
        f.ts.state().ClaimScope = 1;
        // 720 characters plus a full stop need 21 lines, more than the block's 19.
        f.batch({plainDoc(QStringLiteral("AA98000001"))
                     .claims({QStringLiteral("【請求項１】") + QString(36 * 20, QChar(u'請')) + QStringLiteral("。")})
                     .field({QStringLiteral("【技術分野】紙送り")})});
        f.run(Layout::Three);
        const auto plus = op(f, QStringLiteral("+"));
        EXPECT_DOUBLE_EQ(plus.x, 136);
        EXPECT_DOUBLE_EQ(plus.y, 14 + 4 * 19);
        // Once the claims use up the block, no later section is printed.
        EXPECT_FALSE(printed(f, QStringLiteral("【分野】")));
    }
}

// An old-style numbered claim split by an empty line is joined into one renumbered claim in all
// three layouts.
TEST(BatchSections, ClaimsRunOnAcrossEmptyLinesAndKeepTheLastLine)
{
    // "3．" begins a claim in the old numbering; its text goes on over the empty line.
    const QStringList claims{QStringLiteral("【特許請求の範囲】"),
                             QStringLiteral("3．光源と、"),
                             QString(),
                             QStringLiteral("拡散板とを備えた照明器具。"),
                             QStringLiteral("【請求項４】反射板を備えた照明器具"),
                             QStringLiteral("【請求項５】枠を備えた照明器具")};
    for (const auto layout : {Layout::Three, Layout::Two, Layout::Six}) {
        SCOPED_TRACE(int(layout));
        BatchFixture f;
        f.setCode(layout == Layout::Three ? QStringLiteral("12")
                  : layout == Layout::Two ? QStringLiteral("22")
                                          : QStringLiteral("212"));
        f.ts.state().InitialViewClaims = 2;
        f.batch({plainDoc(QStringLiteral("AA98000001")).claims(claims)});
        f.run(layout);
        QString all;
        // Joining all text ops lets the checks ignore where lines were broken.
        for (const auto& o : f.texts()) all += o.text;
        // The number becomes a half-width claim label followed by an ideographic space, and the
        // two parts are joined with no break.
        EXPECT_TRUE(all.contains(QStringLiteral("【請求項3】　光源と、拡散板とを備えた照明器具。")));
        EXPECT_TRUE(all.contains(QStringLiteral("【請求項４】反射板を備えた照明器具")));
        // The line held back when the file ends is printed too.
        EXPECT_TRUE(all.contains(QStringLiteral("【請求項５】枠を備えた照明器具")));
    }
}

// Large type via the "text:2" answer, and keywords in context with a width of 10.
TEST(BatchSections, LargeTypeAndKeywordsInContext)
{
    {
        BatchFixture f;
        f.batch({plainDoc(QStringLiteral("AA98000001"), QString(40, QChar(u'題')))
                     .abstract({QString(33 * 17, QChar(u'要')) + QStringLiteral("文。続く")})});
        // The first queued answer is the start prompt's text field; "2" selects large type, which
        // the job stores as PrintFontMode.
        f.run(Layout::Three, {QStringLiteral("text:2"), QStringLiteral("OK")});
        EXPECT_EQ(f.ts.state().PrintFontMode, 2);
        // Large type puts 33 characters on a line, in 10 pt, with the title's line at 18.5, which
        // is 14 + 4.5.
        const auto title = f.texts(QString(33, QChar(u'題')));
        ASSERT_EQ(title.size(), 1u);
        EXPECT_DOUBLE_EQ(title[0].y, 18.5);
        EXPECT_DOUBLE_EQ(title[0].font.size, 10);
        const auto plus = op(f, QStringLiteral("+"));
        EXPECT_DOUBLE_EQ(plus.x, 137);
        EXPECT_DOUBLE_EQ(plus.y, 14 + 4.5 * 17);
    }
    {
        BatchFixture f;
        // ClaimScope 3 switches to keywords in context, with ten characters of context on the left
        // side of the hit.
        f.ts.state().ClaimScope = 3;
        f.ts.state().KwicWidth = 10;
        f.batch({plainDoc(QStringLiteral("AA98000001"))
                     .abstract(
                         {QStringLiteral(
                              "【課題】あいうえおかきくけこさしすせそ<H0>装置</H0>たちつてとなにぬねのはひふへほ"),
                          QStringLiteral(
                              "【課題】あいうえおかきくけこさしすせそ<H0>装置</H0>たちつてとなにぬねのはひふへほ")})});
        f.run(Layout::Three);
        // The hit is printed as its own op in gothic and underlined, apart from its context.
        const auto kw = op(f, QStringLiteral("装置"));
        EXPECT_EQ(kw.font.name, QStringLiteral("ＭＳ ゴシック"));
        EXPECT_TRUE(kw.font.underline);
        // The left context is cut to the ten characters before the hit and led by an ideographic
        // space and two dots.
        const auto before = op(f, QStringLiteral("　・・かきくけこさしすせそ"));
        EXPECT_EQ(before.font.name, QStringLiteral("ＭＳ 明朝"));
        EXPECT_EQ(op(f, QStringLiteral("たちつてとなにぬねのは・・・　")).font.underline, false);
        int shown = 0;
        // Both abstract lines hold the same hit, yet only one keyword op appears, so a hit is
        // shown once per document.
        for (const auto& o : f.texts()) shown += o.text == QStringLiteral("装置");
        EXPECT_EQ(shown, 1); // shown once per document
        EXPECT_TRUE(printed(f, QStringLiteral(" (KWIC)")));
    }
}

TEST(BatchSections, TwoAndSixAPage)
{
    {
        BatchFixture f;
        f.setCode(QStringLiteral("21"));
        f.batch({plainDoc(QStringLiteral("AA98000001"))
                     .field({QString(26 * 12, QChar(u'野'))})
                     .abstract({QStringLiteral("【要約】"), QStringLiteral("【目的】目的文。")})
                     .claims({QStringLiteral("【請求項１】装置。")})});
        f.run(Layout::Two);
        // A field of 312 characters needs twelve lines; ten are printed and the tenth ends in "+".
        const auto field = f.texts(QString(26, QChar(u'野')));
        ASSERT_EQ(field.size(), 10u);
        EXPECT_TRUE(field[9].text.endsWith(QLatin1Char('+')));
        const auto abs = op(f, QStringLiteral("●【目的】目的文。"));
        EXPECT_DOUBLE_EQ(abs.y, 15 + 4 * 12);
        EXPECT_DOUBLE_EQ(op(f, QStringLiteral("●【請求項１】装置。")).y, 15 + 4 * 13); // claims after the means
    }
    {
        // Six a page: a field as heading plus numbered paragraph, an abstract with text on its
        // heading line, and a dependent claim.
        BatchFixture f;
        f.setCode(QStringLiteral("212"));
        f.batch(
            {plainDoc(QStringLiteral("AA98000001"))
                 .field({QStringLiteral("【技術分野】"),
                         QStringLiteral("【０００１】本発明は、光学装置に関するものである。")})
                 .abstract({QStringLiteral("【要約】要約の本文"), QStringLiteral("【構成】構成文"),
                            QStringLiteral("【０００１】終わり")})
                 .claims({QStringLiteral("【請求項１】装置。"), QStringLiteral("【請求項２】請求項１記載の装置。")})});
        f.run(Layout::Six);
        // The paragraph's text stands after the heading; the number is not a field line.
        EXPECT_DOUBLE_EQ(op(f, QStringLiteral("【分野】光学装置。")).y, 7 + 3.7 * 4);
        EXPECT_FALSE(printed(f, QStringLiteral("【０００１】")));
        // Text behind the heading on its line is the abstract's first line, under the label.
        EXPECT_TRUE(printed(f, QStringLiteral("【要約】要約の本文")));
        EXPECT_TRUE(printed(f, QStringLiteral("【構成】構成文")));
        // The numbered paragraph in the abstract ends it.
        EXPECT_FALSE(printed(f, QStringLiteral("終わり")));
        // Six a page writes the dependent-claim omission note with half-width katakana.
        EXPECT_TRUE(printed(f, QStringLiteral("【請求項２】 (従属ｸﾚｰﾑ")));
    }
}

// One drawing centred in its box, and spare lines computed from the box a drawing fills.
TEST(BatchDrawing, BoxesAndSpareLines)
{
    // 30 x 20 mm natural (113 x 76 px at 96 dpi) in the small box of three a page: one pass.
    {
        BatchFixture f;
        // Code "11" is not in setCode's large list, so FigureSize is "1", the small box.
        f.setCode(QStringLiteral("11"));
        f.batch({plainDoc(QStringLiteral("AA98000001")).drawing(bmpOfSize(76, 113)),
                 plainDoc(QStringLiteral("AA98000002"))});
        f.run(Layout::Three);
        std::vector<platform::PrintOp> pics;
        for (const auto& o : f.ops())
            if (o.kind == Kind::Picture) pics.push_back(o);
        ASSERT_EQ(pics.size(), 1u);
        // 76 px at 96 dpi is about 20.1 mm and 113 px about 29.9 mm; both are scaled by 0.9 to
        // about 18.1 and 26.9.
        const double w = 76 * 25.4 / 96 * 0.9, h = 113 * 25.4 / 96 * 0.9;
        EXPECT_NEAR(pics[0].x2, w, 1e-6);
        EXPECT_NEAR(pics[0].y2, h, 1e-6);
        // The box starts at x 142 and y 20 and is 59 by 71 mm, and the picture is centred in it.
        EXPECT_NEAR(pics[0].x, 142 + (59 - w) / 2, 1e-6);
        EXPECT_NEAR(pics[0].y, 20 + (71 - h) / 2, 1e-6);
    }
    // Six a page: a drawing filling the box leaves -1 spare lines, so the abstract stops at line 21.
    {
        BatchFixture f;
        f.setCode(QStringLiteral("212"));
        // A one-character title keeps the head short, so only the drawing limits the abstract.
        f.batch({plainDoc(QStringLiteral("AA98000001"), QStringLiteral("題"))
                     .drawing(bmpOfSize(67, 175))
                     .abstract({QString(18 * 30, QChar(u'要'))})});
        f.run(Layout::Six);
        const auto lines = f.texts(QString(18, QChar(u'要')));
        ASSERT_FALSE(lines.empty());
        EXPECT_NEAR(lines.back().y, 7 + 3.7 * 21, 1e-9);
        // The "+" stands at the block's left edge of 20.5 plus 57.5 mm.
        EXPECT_DOUBLE_EQ(op(f, QStringLiteral("+")).x, 20.5 + 57.5);
    }
}

TEST(BatchSections, DescriptionFieldAndKeywordsInContext)
{
    // "15": the field comes from the description, the field file is not read.
    {
        // Code "15" reads the field from the description file "Dej" and never opens the field
        // file.
        BatchFixture f;
        f.setCode(QStringLiteral("15"));
        f.batch({plainDoc(QStringLiteral("AA98000001"))
                     .field({QStringLiteral("【技術分野】読まない分野")})
                     .textFile(QStringLiteral("Dej"),
                               {QStringLiteral("【書類名】明細書"), QStringLiteral("【技術分野】光学装置")})});
        f.run(Layout::Three);
        EXPECT_DOUBLE_EQ(op(f, QStringLiteral("●【分野】光学装置")).y, 14 + 4 * 2);
        EXPECT_FALSE(printed(f, QStringLiteral("読まない")));
    }
    // The description's keyword lines: tag, frame and 2 x KwicWidth characters; 30 or fewer print nothing.
    struct Case {
        int width;
        bool prints;
    } cases[] = {{10, false}, {11, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        BatchFixture f;
        f.ts.state().ClaimScope = 3;
        f.ts.state().KwicWidth = c.width;
        // 20 characters on each side of the single hit give more context than either width keeps.
        const QString line = QStringLiteral("【０００１】") + QString(20, QChar(u'あ')) +
                             QStringLiteral("<H0>鏡</H0>") + QString(20, QChar(u'い'));
        f.batch({plainDoc(QStringLiteral("AA98000001")).textFile(QStringLiteral("Dej"), {line, line})});
        f.run(Layout::Three);
        // The description's keyword line starts with the paragraph number, an ideographic space
        // and two dots.
        EXPECT_EQ(printed(f, QStringLiteral("【０００１】　・・")), c.prints);
        if (c.prints) {
            EXPECT_EQ(op(f, QStringLiteral("鏡")).font.name, QStringLiteral("ＭＳ ゴシック"));
            EXPECT_EQ(f.texts(QStringLiteral("【０００１】")).size(), 1u); // the second line's keyword was shown
        }
    }
}

TEST(BatchSections, ClaimsDigestAndCodeSixteen)
{
    {
        // Claims with ClaimScope 3 and width 10: only claims with a hit are printed, as keyword
        // lines, and they come first.
        BatchFixture f;
        f.ts.state().ClaimScope = 3;
        f.ts.state().InitialViewClaims = 2;
        f.ts.state().KwicWidth = 10;
        f.batch({plainDoc(QStringLiteral("AA98000001"))
                     .claims({QStringLiteral("【請求項１】") + QString(15, QChar(u'あ')) +
                                  QStringLiteral("<H0>鏡</H0>") + QString(15, QChar(u'い')) + QStringLiteral("。"),
                              QStringLiteral("【請求項２】ヒットのない請求項。")})});
        f.run(Layout::Three);
        EXPECT_DOUBLE_EQ(op(f, QStringLiteral("●【請求項１】　・・") + QString(10, QChar(u'あ'))).y, 14 + 4 * 2);
        const auto kw = op(f, QStringLiteral("鏡"));
        EXPECT_TRUE(kw.font.underline);
        // The right context shows eleven characters before the closing dots.
        EXPECT_TRUE(printed(f, QString(11, QChar(u'い')) + QStringLiteral("・・・　")));
        EXPECT_FALSE(printed(f, QStringLiteral("ヒットのない")));
    }
    // "16" leaves the means out once 13 lines are used; "12" prints it.
    struct Case {
        const char* code;
        bool means;
    } cases[] = {{"16", false}, {"12", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        BatchFixture f;
        f.setCode(QString::fromUtf8(c.code));
        f.batch({plainDoc(QStringLiteral("AA98000001"))
                     .abstract({QString(36 * 12, QChar(u'要'))})
                     .means({QStringLiteral("【手段】手段文。")})});
        f.run(Layout::Three);
        EXPECT_EQ(printed(f, QStringLiteral("手段文")), c.means);
    }
}

// A folder whose name starts with "TT" takes its drawing from "000003" instead of "000002", placed
// at x 110 in two a page.
TEST(BatchDrawing, CandidatesAndTwoAPagePlace)
{
    BatchFixture f;
    f.setCode(QStringLiteral("21"));
    f.batch({plainDoc(QStringLiteral("TT98000001"))
                 .drawing(bmpOfSize(40, 40))
                 .file(QStringLiteral("000003"), bmpOfSize(80, 40)),
             plainDoc(QStringLiteral("AA98000002"))});
    f.run(Layout::Two);
    std::vector<platform::PrintOp> pics;
    int rules = 0;
    for (const auto& o : f.ops()) {
        if (o.kind == Kind::Picture) pics.push_back(o);
        // Rules at y 143 separate the two blocks of a page.
        if (o.kind == Kind::Line && o.y == 143) ++rules;
    }
    ASSERT_EQ(pics.size(), 1u);                          // the second document has none
    // The width matches the 80-pixel "000003", not the 40-pixel "000002".
    EXPECT_NEAR(pics[0].x2, 80 * 25.4 / 96 * 0.9, 1e-6); // "000003" of the "TT" folder
    EXPECT_DOUBLE_EQ(pics[0].x, 110);
    EXPECT_EQ(rules, 1); // under block 1 only
    const double top = pics[0].y;
    // The picture is 21 mm below the top of whichever block the document was sorted into, block 1
    // at 0 or block 2 at 139.
    EXPECT_TRUE(top == 21 || top == 139 + 21);
}

// The "tt" rule looks only at the document folder, not at letters in the path above it.
TEST(BatchDrawing, HomeFolderNameDoesNotChooseTheDrawing)
{
    // "tt" in a login name above the batch folder: each document still prints its "000002".
    const struct {
        Layout layout;
        const char* code;
    } cases[] = {{Layout::Three, "12"}, {Layout::Two, "22"}, {Layout::Six, "212"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        BatchFixture f;
        f.setCode(QString::fromLatin1(c.code));
        f.batch({plainDoc(QStringLiteral("AA98000001")).drawing(bmpOfSize(40, 80)),
                 plainDoc(QStringLiteral("AA98000002"))
                     .drawing(bmpOfSize(40, 80))
                     .file(QStringLiteral("000003"), bmpOfSize(80, 40))},
                QStringLiteral("home/matt/Database_Data/batch"));
        f.run(c.layout);
        std::vector<platform::PrintOp> pics;
        for (const auto& o : f.ops())
            if (o.kind == Kind::Picture) pics.push_back(o);
        ASSERT_EQ(pics.size(), 2u);
        // A height-to-width ratio of 2 identifies the 40 x 80 "000002" in every layout.
        for (const auto& p : pics) EXPECT_NEAR(p.y2 / p.x2, 2.0, 1e-6); // the tall "000002"
    }
}

TEST(BatchHead, RegisteredMarkByWindowAndPath)
{
    // Whether the "■" mark prints depends on the layout and on the case of the batch folder's
    // name.
    struct Case {
        Layout layout;
        const char* batch;
        // Three a page prints it at 19 and two a page at 20 of each block; six a page never does,
        // nor does a lower-case folder name.
        double firstY; // 0: no mark
    } cases[] = {{Layout::Three, "PPset", 19},
                 {Layout::Two, "QQset", 20},
                 {Layout::Six, "PPset", 0},
                 {Layout::Three, "ppset", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.batch);
        BatchFixture f;
        f.setCode(c.layout == Layout::Two   ? QStringLiteral("21")
                  : c.layout == Layout::Six ? QStringLiteral("212")
                                            : QStringLiteral("11"));
        f.batch({plainDoc(QStringLiteral("AA98000001")), plainDoc(QStringLiteral("AA98000002"))},
                QString::fromUtf8(c.batch));
        f.run(c.layout);
        std::vector<double> ys;
        for (const auto& o : f.texts())
            if (o.text == QStringLiteral("■") && o.x == 194) ys.push_back(o.y);
        if (c.firstY == 0) {
            EXPECT_TRUE(ys.empty());
            continue;
        }
        const double pitch = c.layout == Layout::Three ? 96 : 139;
        // Two marks per block, 25 mm apart, repeated one block pitch lower for the second
        // document: 96 in three a page and 139 in two a page.
        EXPECT_EQ(ys, (std::vector<double>{c.firstY, c.firstY + 25, pitch + c.firstY, pitch + c.firstY + 25}));
    }
}

// Very long lines full of hits, and a claim line of 200000 blanks, must not stall any section.
TEST(BatchSections, LongLinesWithManyKeywordsFinishPromptly)
{
    QString hits;
    // 100000 hits give lines of about a million characters.
    for (int i = 0; i < 100000; ++i) hits += QStringLiteral("あいうえお<H0>語%1</H0>かきくけこ").arg(i);
    const QString blanks = QString(200000, QLatin1Char(' ')) + QStringLiteral("末。");
    for (int scope : {1, 3}) {
        SCOPED_TRACE(scope);
        BatchFixture f;
        f.ts.state().ClaimScope = scope;
        f.ts.state().InitialViewClaims = 3;
        f.batch({plainDoc(QStringLiteral("AA98000001"))
                     .claims({QStringLiteral("【請求項１】") + hits + QStringLiteral("。"), blanks})
                     .field({hits})
                     .abstract({hits})
                     .means({hits})
                     .textFile(QStringLiteral("Dej"), {QStringLiteral("【０００１】") + hits})});
        QElapsedTimer t;
        t.start();
        f.run(Layout::Three);
        // The job must end and print some text within a minute.
        EXPECT_LT(t.elapsed(), 60000); // against a run gone astray, not a speed
        EXPECT_TRUE(f.ts.programEnd.ended());
        EXPECT_FALSE(f.texts().empty());
    }
}

// Only the hit tags count as markup; any other "<" is printed as text, in three and six a page.
TEST(BatchSections, OnlyHitMarksAreMarkup)
{
    const QString line = QStringLiteral("【課題】値は0.1<x<5の範囲とし、a<bとする。");
    for (const auto layout : {Layout::Three, Layout::Six}) {
        SCOPED_TRACE(int(layout));
        BatchFixture f;
        f.setCode(layout == Layout::Three ? QStringLiteral("12") : QStringLiteral("212"));
        f.batch({plainDoc(QStringLiteral("AA98000001")).abstract({line})});
        f.run(layout);
        QString all;
        for (const auto& o : f.texts()) all += o.text;
        // The abstract line is printed whole, inequalities included.
        EXPECT_TRUE(all.contains(line));
    }
    // Keywords in context: a "<" of the text stays text beside a keyword, and a hit without its
    // end mark shows its text as ordinary text, in the claims, the abstract and the description.
    BatchFixture f;
    f.ts.state().ClaimScope = 3;
    f.ts.state().InitialViewClaims = 3;
    f.ts.state().KwicWidth = 20;
    f.batch(
        {plainDoc(QStringLiteral("AA98000001"))
             .claims({QStringLiteral("【請求項１】光源と、<H0>拡散板とを備えた照明器具であって、枠を有するもの。")})
             .abstract({QStringLiteral("【課題】値は0.1<x<5の範囲とし、<H0>a</H0><bとする。")})
             .textFile(QStringLiteral("Dej"),
                       {QStringLiteral("【０００１】本例では<H0>反射板の角度を変えることで光の向きを調整する。")})});
    f.run(Layout::Three);
    QString all;
    for (const auto& o : f.texts()) all += o.text;
    EXPECT_TRUE(all.contains(QStringLiteral("光源と、拡散板とを備えた照明器具であって、枠を有")));
    EXPECT_TRUE(all.contains(QStringLiteral("値は0.1<x<5の範囲とし、a<bとする。")));
    EXPECT_TRUE(all.contains(QStringLiteral("本例では反射板の角度を変えることで光の向きを調整する。")));
    EXPECT_FALSE(all.contains(QStringLiteral("H0")));
    // The closed hit "a" is a keyword and underlined, while the "<b" after it stays ordinary
    // context.
    EXPECT_TRUE(op(f, QStringLiteral("a")).font.underline);
    EXPECT_FALSE(op(f, QStringLiteral("<bとする。・・・　")).font.underline);
}

// When a block is cut inside a keyword, the next block must not carry the keyword's underline or
// font into its head.
TEST(BatchHead, HeadStartsPlainAfterAKeywordCutAtTheBlockEnd)
{
    BatchFixture f;
    f.ts.state().ClaimScope = 3;
    f.ts.state().InitialViewClaims = 2;
    f.batch({plainDoc(QStringLiteral("AA98000001"))
                 .claims({QStringLiteral("【請求項１】光源と<H0>") + QString(36 * 25, QChar(u'鍵')) +
                          QStringLiteral("</H0>。")}),
             plainDoc(QStringLiteral("AA98000002"))});
    f.run(Layout::Three);
    EXPECT_TRUE(op(f, QString(36, QChar(u'鍵'))).font.underline); // the block stopped inside the keyword
    int seen = 0;
    for (const auto& o : f.texts()) {
        // Between 96 and 114 mm lie the second block's five head ops: running number, head,
        // holder, class and title.
        if (o.y < 96 || o.y > 96 + 18) continue; // the second block's running number, head, holder, class, title
        SCOPED_TRACE(o.text.toStdString());
        ++seen;
        EXPECT_FALSE(o.font.underline);
        // Only the title line at 96 + 18 uses the gothic face; the other four are in the mincho
        // face.
        EXPECT_EQ(o.font.name, o.y == 96 + 18 ? QStringLiteral("ＭＳ ゴシック") : QStringLiteral("ＭＳ 明朝"));
    }
    EXPECT_EQ(seen, 5);
}

// The footer's page number moves with the drawing in the third block and with the sort mode.
TEST(BatchJobFooter, ThreeAPageFooterPlaces)
{
    // A tall drawing in the third block moves the page number left; sort in threes puts it at X 0.
    struct Case {
        int sortMode;
        bool tallDrawing;
        double x, y;
    } cases[] = {{1, true, 100, 284}, {1, false, 142, 284}, {3, true, 0, 276}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sortMode * 10 + c.tallDrawing);
        BatchFixture f;
        f.setCode(QStringLiteral("12"));
        f.ts.state().SortMode = c.sortMode;
        std::vector<DocFolderBuilder> d;
        for (int i = 1; i <= 3; ++i) {
            auto doc = plainDoc(QStringLiteral("AA9800000%1").arg(i), QStringLiteral("題%1").arg(i));
            // 314 px at 96 dpi is 83.1 mm before the 0.9 scale, a tall drawing.
            if (c.tallDrawing) doc.drawing(bmpOfSize(40, 314));
            d.push_back(doc);
        }
        f.batch(d);
        f.run(Layout::Three);
        // The page number is padded with spaces on both sides.
        const auto number = op(f, QStringLiteral("  - 1 -   "));
        EXPECT_DOUBLE_EQ(number.x, c.x);
        EXPECT_DOUBLE_EQ(number.y, c.y);
        // Each block's running number shows its place out of the three documents.
        const auto running = f.texts(QStringLiteral(" / 3 "));
        ASSERT_EQ(running.size(), 3u);
        // With sort mode 3 the running numbers also move to x 0.
        EXPECT_DOUBLE_EQ(running[0].x, c.sortMode == 3 ? 0 : 20);
    }
}

// In large type the means is ended at a sentence, and no "+" is printed.
TEST(BatchSections, LargeTypeMeansEndsOnASentence)
{
    BatchFixture f;
    const QString body =
        QString(33 * 14 - 5, QChar(u'手')) + QStringLiteral("紙を送りし、") + QString(40, QChar(u'あ'));
    f.batch({plainDoc(QStringLiteral("AA98000001"), QStringLiteral("題")).means({QStringLiteral("【手段】") + body})});
    f.run(Layout::Three, {QStringLiteral("text:2"), QStringLiteral("OK")});
    const auto last = op(f, QStringLiteral("紙を送りする。"));
    EXPECT_DOUBLE_EQ(last.y, 14 + 4.5 * 16);
    EXPECT_DOUBLE_EQ(op(f, QStringLiteral("●【手段】") + QString(28, QChar(u'手'))).y, 14 + 4.5 * 2);
    EXPECT_TRUE(f.texts(QStringLiteral("あ")).empty());
    EXPECT_TRUE(f.texts(QStringLiteral("+")).empty());
}

TEST(BatchSections, TwoAPageClaimsRunIntoTheRightColumn)
{
    struct Case {
        int body;
        double plusX;
        bool appended;
    } cases[] = {{26 * 50, 110, true}, {1084, 194, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        BatchFixture f;
        f.setCode(QStringLiteral("21"));
        f.ts.state().InitialViewClaims = 2;
        f.ts.state().ClaimScope = 1;
        f.batch({plainDoc(QStringLiteral("AA98000001"), QStringLiteral("題"))
                     .claims({QStringLiteral("【請求項１】") + QString(c.body, QChar(u'請')) + QStringLiteral("。"),
                              QStringLiteral("【請求項２】装置。")})});
        f.run(Layout::Two);
        // The overfull case's right-column line is full at 26 characters, and the 1084 case's last
        // line has 25 plus the full stop.
        const auto right = f.texts(QString(c.appended ? 26 : 25, QChar(u'請')));
        ASSERT_FALSE(right.empty());
        EXPECT_DOUBLE_EQ(right.back().x, 110); // line 13 of the right column
        EXPECT_DOUBLE_EQ(right.back().y, 15 + 4 * 13);
        if (c.appended) {
            EXPECT_TRUE(right.back().text.endsWith(QLatin1Char('+')));
        } else {
            const auto plus = op(f, QStringLiteral("+"));
            EXPECT_DOUBLE_EQ(plus.x, c.plusX);
            EXPECT_DOUBLE_EQ(plus.y, 15 + 4 * 13);
        }
        // Claim 2 never starts in a block that claim 1 filled.
        EXPECT_FALSE(printed(f, QStringLiteral("装置。")));
    }
}

// Claims that end on the right column's last line: a section with text after them is marked "+"
// beside that line (once), not dropped unmarked; with nothing after them no "+" is printed.
TEST(BatchSections, TwoAPageTextAfterAFullRightColumnIsMarked)
{
    // The same full right column with and without an abstract after it.
    for (const bool abstractFollows : {true, false}) {
        SCOPED_TRACE(abstractFollows);
        BatchFixture f;
        f.setCode(QStringLiteral("21"));
        f.ts.state().InitialViewClaims = 2;
        f.ts.state().ClaimScope = 1;
        auto doc = plainDoc(QStringLiteral("AA98000001"), QStringLiteral("題"))
                       .claims({QStringLiteral("【請求項１】") + QString(1084, QChar(u'請')) + QStringLiteral("。")});
        if (abstractFollows)
            doc.abstract(
                {QStringLiteral("【要約】"), QStringLiteral("【目的】目的文。"), QStringLiteral("【構成】構成文。")});
        f.batch({doc});
        f.run(Layout::Two);
        const auto last = f.texts(QString(25, QChar(u'請')) + QStringLiteral("。"));
        ASSERT_EQ(last.size(), 1u);
        EXPECT_DOUBLE_EQ(last[0].y, 15 + 4 * 13);
        const auto plus = f.texts(QStringLiteral("+"));
        if (abstractFollows) {
            ASSERT_EQ(plus.size(), 1u);
            // The "+" for the unprinted abstract stands at 194, beside the last line, and only
            // once.
            EXPECT_DOUBLE_EQ(plus[0].x, 194);
            EXPECT_DOUBLE_EQ(plus[0].y, 15 + 4 * 13);
        } else {
            EXPECT_TRUE(plus.empty());
        }
        EXPECT_FALSE(printed(f, QStringLiteral("目的文")));
        EXPECT_FALSE(printed(f, QStringLiteral("構成文")));
    }
}

// Text left after the right column's last line is printable text: a rest or a line of blanks
// ("　", " ") is none, so no "+" is printed for it; printable text after it still is.
TEST(BatchSections, TwoAPageBlanksAfterAFullRightColumnAreNoTextLeft)
{
    // Ideographic and ASCII spaces mixed; a rest made only of these counts as no text left.
    const QString blanks = QStringLiteral("　　 ");
    struct Case {
        const char* name;
        int body; // claim letters: 1084 end on the right column's last line, 1058 on the one above
        QString claimTail;
        QStringList abstract;
        bool plus; // "+" beside line 13 at 194 mm
    } cases[] = {
        {"the claim's rest of blanks", 1084, QStringLiteral("。") + blanks, {}, false},
        {"lines of blanks after the claims",
         1084,
         QStringLiteral("。"),
         {QStringLiteral("【要約】"), blanks, QStringLiteral(" ")},
         false},
        {"an abstract line's rest of blanks",
         1058,
         QStringLiteral("。"),
         {QStringLiteral("【要約】"), QStringLiteral("【目的】目的文。") + QString(30, QChar(0x3000))},
         false},
        {"text after a line of blanks",
         1084,
         QStringLiteral("。"),
         {QStringLiteral("【要約】"), blanks, QStringLiteral("【構成】構成文。")},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BatchFixture f;
        f.setCode(QStringLiteral("21"));
        f.ts.state().InitialViewClaims = 2;
        f.ts.state().ClaimScope = 1;
        auto doc = plainDoc(QStringLiteral("AA98000001"), QStringLiteral("題"))
                       .claims({QStringLiteral("【請求項１】") + QString(c.body, QChar(u'請')) + c.claimTail});
        if (!c.abstract.isEmpty()) doc.abstract(c.abstract);
        f.batch({doc});
        f.run(Layout::Two);
        std::vector<platform::PrintOp> plus;
        for (const auto& o : f.texts())
            if (o.text.endsWith(QLatin1Char('+'))) plus.push_back(o);
        if (c.plus) {
            ASSERT_EQ(plus.size(), 1u);
            EXPECT_EQ(plus[0].text, QStringLiteral("+"));
            EXPECT_DOUBLE_EQ(plus[0].x, 194);
            EXPECT_DOUBLE_EQ(plus[0].y, 15 + 4 * 13);
        } else {
            // On failure the message shows the first "+" text found.
            EXPECT_TRUE(plus.empty()) << plus.front().text.toStdString();
        }
        EXPECT_TRUE(printed(f, QString(25, QChar(u'請')) + QStringLiteral("。")));
        EXPECT_FALSE(printed(f, QStringLiteral("構成文")));
    }
}

// A job whose first document overfills its block, then ordinary ones, two a page, "ｸﾚｰﾑ" and
// "分野,要約" first, with and without "全ｸﾚｰﾑ": every block begins afresh, with its first text line
// and all its sections, and only the block with text left carries "+".
TEST(BatchSections, TwoAPageEveryBlockAfterAnOverfullOneBeginsAfresh)
{
    const struct {
        int initialView;
        QString firstLine;
    } orders[] = {{2, QStringLiteral("●【請求項１】")}, {0, QStringLiteral("●【分野】")}};
    // Each document gets a distinct phrase per section, made unique by a full-width digit.
    const auto words = [](const char* section, int n) {
        return QString::fromUtf8(section) + QChar(0xFF10 + n) + QStringLiteral("の文");
    };
    constexpr int kDocs = 4;
    for (const auto& order : orders) {
        for (const int scope : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "first " << order.initialView << " claims " << scope);
            BatchFixture f;
            f.setCode(QStringLiteral("21"));
            f.ts.state().InitialViewClaims = order.initialView;
            f.ts.state().ClaimScope = scope;
            std::vector<DocFolderBuilder> docs;
            for (int n = 1; n <= kDocs; ++n) {
                // The first document's claims, and its abstract after a field of one line, run past
                // the right column.
                const QString more = n == 1 ? QString(1500, QChar(u'長')) : QString();
                docs.push_back(
                    plainDoc(QStringLiteral("AA9800000%1").arg(n), QStringLiteral("題%1").arg(n))
                        .claims({QStringLiteral("【請求項１】") + words("装置", n) + more + QStringLiteral("。")})
                        .field({QStringLiteral("【技術分野】") + words("分野", n) + QStringLiteral("。")})
                        .abstract({QStringLiteral("【要約】"),
                                   QStringLiteral("【課題】") + words("課題", n) + more + QStringLiteral("。")}));
            }
            f.batch(docs);
            f.run(Layout::Two);
            // A block's number counts from page 1; y 139 and below is block 2 of its page.
            const auto blockOf = [](const platform::PrintOp& o) { return (o.page - 1) * 2 + (o.y >= 139 ? 2 : 1); };
            for (int block = 1; block <= kDocs; ++block) {
                SCOPED_TRACE(block);
                QString text;
                int firstLines = 0, pluses = 0;
                for (const auto& o : f.texts()) {
                    // Only ops at the text columns 20 and 110 and the mark column 194 count, so
                    // heads and running numbers are skipped.
                    if (blockOf(o) != block || (o.x != 20 && o.x != 110 && o.x != 194)) continue;
                    text += o.text;
                    firstLines += o.x == 20 && o.text.startsWith(order.firstLine);
                    pluses += o.text.endsWith(QLatin1Char('+'));
                }
                EXPECT_EQ(firstLines, 1) << text.toStdString();
                // Only block 1 has text left; each of the later blocks must also show all three of
                // its own sections.
                EXPECT_EQ(pluses, block == 1 ? 1 : 0) << text.toStdString();
                if (block == 1) continue;
                for (const char* section : {"装置", "分野", "課題"})
                    EXPECT_TRUE(text.contains(words(section, block))) << section << " " << text.toStdString();
            }
        }
    }
}

// ---- Geometry --------------------------------------------------------------------------------------

// Where each layout puts its blocks and their text lines, and the running number of each block as
// printed: "block 2 of three starts at 96 mm".
TEST(BatchGeometry, BlocksOfEachLayout)
{
    struct Case {
        Layout layout;
        bool large;
        // Six-a-page blocks count across each row of three, then down.
        int block;        // 1.. on the page
        double top, left; // the block's top and text edge
        double line1;     // text line 1
    } cases[] = {
        {Layout::Three, false, 1, 0, 20, 18},      {Layout::Three, false, 2, 96, 20, 114},
        {Layout::Three, false, 3, 192, 20, 210},   {Layout::Three, true, 2, 96, 20, 114.5},
        {Layout::Two, false, 1, 0, 20, 19},        {Layout::Two, false, 2, 139, 20, 158},
        {Layout::Six, false, 1, 0, 20.5, 10.7},    {Layout::Six, false, 3, 0, 140.5, 10.7},
        {Layout::Six, false, 4, 138, 20.5, 148.7}, {Layout::Six, false, 6, 138, 140.5, 148.7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.layout) << " large " << c.large << " block " << c.block);
        const BlockGeometry g = blockGeometry(c.layout, c.large);
        const bool six = c.layout == Layout::Six;
        // Six a page places blocks through the grid's row and column functions, and the other
        // layouts by block number.
        const double top = six ? g.gridTop((c.block - 1) / g.gridColumns + 1) : g.blockTop(c.block);
        const double left = six ? g.gridLeft((c.block - 1) % g.gridColumns + 1) : g.left;
        EXPECT_DOUBLE_EQ(top, c.top);
        EXPECT_DOUBLE_EQ(left, c.left);
        EXPECT_NEAR(g.lineY(top, 1), c.line1, 1e-9);
        EXPECT_EQ(g.perPage, c.layout == Layout::Three ? 3 : six ? 6 : 2);
    }
    // Large type is three a page's alone.
    EXPECT_TRUE(isLargeType(Layout::Three, 2));
    EXPECT_FALSE(isLargeType(Layout::Three, 1));
    EXPECT_FALSE(isLargeType(Layout::Two, 2));
    EXPECT_FALSE(isLargeType(Layout::Six, 2));

    // The printed running numbers stand where the geometry puts the blocks.
    const struct {
        const char* code;
        Layout layout;
        std::vector<std::pair<double, double>> places; // (x, y) of each block's running number
    } prints[] = {
        {"11", Layout::Three, {{20, 5}, {20, 101}, {20, 197}}},
        {"21", Layout::Two, {{20, 5}, {20, 144}}},
        {"212", Layout::Six, {{20.5, 5}, {80.5, 5}, {140.5, 5}, {20.5, 143}, {80.5, 143}, {140.5, 143}}},
    };
    for (const auto& p : prints) {
        SCOPED_TRACE(p.code);
        BatchFixture f;
        f.setCode(QString::fromLatin1(p.code));
        std::vector<DocFolderBuilder> batch;
        for (size_t i = 1; i <= p.places.size(); ++i)
            batch.push_back(plainDoc(QStringLiteral("AA%1").arg(98000000 + i)));
        f.batch(batch);
        f.run(p.layout);
        std::vector<std::pair<double, double>> running;
        for (const auto& o : f.texts(QStringLiteral("/")))
            if (o.font.size == 6 && o.page == 1) running.emplace_back(o.x, o.y);
        ASSERT_EQ(running.size(), p.places.size());
        for (size_t i = 0; i < running.size(); ++i) {
            EXPECT_NEAR(running[i].first, p.places[i].first, 1e-6) << i;
            EXPECT_NEAR(running[i].second, p.places[i].second, 1e-6) << i;
        }
    }
}

// Claims that fill every block, in normal and large type: each block's text ends above the rule
// under it (the page's last block: above the foot), cut with "+" on its last line (19 in normal
// type, 17 in large type, where line 19 would stand on the rule).
TEST(BatchSections, ClaimsFillingTheBlockStopAboveItsRule)
{
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large type" : "normal type");
        BatchFixture f;
        f.ts.state().InitialViewClaims = 2;
        f.ts.state().ClaimScope = 1;
        std::vector<DocFolderBuilder> docs;
        for (int i = 1; i <= 3; ++i)
            docs.push_back(
                plainDoc(QStringLiteral("AA9800000%1").arg(i))
                    .claims({QStringLiteral("【請求項１】") + QString(36 * 25, QChar(u'請')) + QStringLiteral("。")}));
        f.batch(docs);
        // The full-width digit "２" also selects large type.
        f.run(Layout::Three, {large ? QStringLiteral("text:２") : QStringLiteral("text:Y"), QStringLiteral("OK")});
        const int last = large ? 17 : 19;
        const double step = large ? 4.5 : 4;
        int block = 0;
        auto& p = f.ts.printer;
        for (const auto& o : f.texts()) {
            // Each 6 pt running number starts a new block, so the page head before the first one
            // is skipped.
            if (o.font.size == 6 && o.text.contains(QLatin1Char('/'))) ++block;
            if (block == 0 || o.y > 280) continue; // the page head and foot
            // Blocks 1 and 2 end 4 mm below the next block's top, at 100 and 196, and block 3 ends
            // at 287.
            const double limit = block < 3 ? 96.0 * block + 4 : 287;
            // The text's height in millimetres is its point size times 25.4 / 72, so a 10 pt line
            // reaches about 3.5 mm below y.
            EXPECT_LT(o.y + o.font.size * 25.4 / 72, limit) << block << " " << o.text.toStdString();
            p.setFont(o.font);
            // The fixture's printer measures each op in its own font.
            EXPECT_LE(o.x + p.textWidth(o.text), p.pageWidth() + 1e-6) << o.text.toStdString();
        }
        const auto plus = f.texts(QStringLiteral("+"));
        ASSERT_EQ(plus.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_DOUBLE_EQ(plus[k].x, 136);
            // Normal type: 14 + 76 = 90 in block 1, and large type: 14 + 76.5 = 90.5, each block
            // 96 lower.
            EXPECT_DOUBLE_EQ(plus[k].y, 96 * k + 14 + step * last);
        }
    }
}

// Six a page: claims longer than the block end with "+" right after their last line's letters.
TEST(BatchSections, SixAPageClaimsMarkStandsAfterTheLine)
{
    BatchFixture f;
    f.setCode(QStringLiteral("212"));
    f.ts.state().ClaimScope = 1;
    f.batch({plainDoc(QStringLiteral("AA98000001"), QStringLiteral("題"))
                 .claims({QStringLiteral("【請求項１】") + QString(18 * 40, QChar(u'請'))})});
    f.run(Layout::Six);
    const auto lines = f.texts(QString(18, QChar(u'請')));
    ASSERT_FALSE(lines.empty());
    const auto plus = op(f, QStringLiteral("+"));
    auto& p = f.ts.printer;
    p.setFont(lines.back().font);
    EXPECT_DOUBLE_EQ(plus.y, lines.back().y);
    EXPECT_NEAR(plus.x, lines.back().x + p.textWidth(lines.back().text), 1e-6);
    p.setFont(plus.font);
    // The mark itself stays inside the block's right edge, at 20.5 + 59.5 = 80.
    EXPECT_LE(plus.x + p.textWidth(plus.text), 20.5 + 59.5);
}

// Large type: the holder line (52 letters and "+" at 10 pt) is cut inside the printable width.
TEST(BatchHead, LargeTypeHolderLineStaysOnThePaper)
{
    BatchFixture f;
    f.batch({plainDoc(QStringLiteral("AA98000001")).applicant(QString(60, QChar(u'甲')))});
    f.run(Layout::Three, {QStringLiteral("text:２"), QStringLiteral("OK")});
    const auto holder = f.texts(QString(30, QChar(u'甲')));
    ASSERT_EQ(holder.size(), 1u);
    EXPECT_TRUE(holder[0].text.endsWith(QLatin1Char('+')));
    auto& p = f.ts.printer;
    p.setFont(holder[0].font);
    EXPECT_LE(holder[0].x + p.textWidth(holder[0].text), p.pageWidth() + 1e-6);
    // The cut falls within the last 5 mm before the edge, so no more characters are dropped than
    // needed.
    EXPECT_GT(holder[0].x + p.textWidth(holder[0].text), p.pageWidth() - 5); // cut at the edge, not shorter
}
