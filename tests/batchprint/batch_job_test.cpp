#include "BatchFixture.h"

#include "batchprint/BatchBlock.h"
#include "batchprint/PrinterBibliography.h"
#include "batchprint/TextRoutines.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::batchprint;
using tovrin::test::BatchFixture;
using tovrin::test::DocFolderBuilder;
using tovrin::test::plainDoc;
using Kind = platform::PrintOp::Kind;

namespace {

std::vector<DocFolderBuilder> docs(int n)
{
    std::vector<DocFolderBuilder> d;
    for (int i = 1; i <= n; ++i) d.push_back(plainDoc(QStringLiteral("AA%1").arg(98000000 + i)));
    return d;
}

} // namespace

// ---- Text routines ---------------------------------------------------------------------------------

TEST(BatchText, StripMarkupTagsByWindow)
{
    struct Case {
        Layout layout;
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {Layout::Three, u"<H0>装置</H0>", u"装置"},
        {Layout::Three, u"<H1>装置", u"1>装置"},
        {Layout::Six, u"1<2", u"1<2"}, // only hit marks go: any other "<" is text
        {Layout::Three, u"0.1<x<5", u"0.1<x<5"},
        {Layout::Three, u"a<b<H0", u"a<b"},
        {Layout::Six, u"</H0>x<y</", u"x<y"},
        {Layout::Two, u"<H1>装置", u"<H1>装置"},
        {Layout::Two, u"<H0><H0>装置</H0>", u"装置"},
        {Layout::Two, u"<H<H0>0>", u""},
        {Layout::Three, u"<H<H0>0>", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.in).toStdString());
        EXPECT_EQ(StripMarkupTags(c.layout, QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
    }
}

TEST(BatchText, CompanyNamesAndDates)
{
    EXPECT_EQ(ShortenCompanyName(Layout::Three, QStringLiteral("株式会社甲株式会社")), QStringLiteral("甲株式会社"));
    EXPECT_EQ(ShortenCompanyName(Layout::Two, QStringLiteral("乙　インコーポレーテッド")),
              QStringLiteral("乙　インコーポレーテッド"));
    EXPECT_EQ(ShortenCompanyName(Layout::Six, QStringLiteral("乙　インコーポレーテッド")), QStringLiteral("乙"));
    EXPECT_EQ(ShortenCompanyName(Layout::Six, QStringLiteral("丙・カンパニー")), QStringLiteral("丙"));
    const auto fit = FitLineWidth(QString(60, QChar(u'あ')), 26);
    EXPECT_EQ(fit.line.size(), 26);
    EXPECT_EQ(fit.rest.size(), 34);
    EXPECT_TRUE(FitLineWidth(QString(26, QChar(u'あ')), 26).rest.isEmpty());
}

TEST(BatchText, SentenceShortening)
{
    struct Case {
        const char16_t* in;
        const char16_t* out; // nullptr: unchanged
    } cases[] = {
        {u"回転し、紙を送る。次に", u"回転し、紙を送る。"},
        {u"送りするとともに回転し、さらに", u"送りするとともに回転する。"},
        {u"紙を移動させることで", u"紙を移動させる。"},
        {u"板を支持部として用い", u"板を支持部とした。"},
        {u"軸を設けたので、さらに", u"軸を設けた。"},
        {u"紙と板の間隔", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.in).toStdString());
        const auto r = ShortenSentence(QString::fromUtf16(c.in));
        if (!c.out) EXPECT_FALSE(r.has_value());
        else EXPECT_EQ(r.value_or(QString()), QString::fromUtf16(c.out));
    }
}

TEST(BatchBibliography, PrinterFormsOfTheRecord)
{
    const QStringList lines{
        QStringLiteral("【公開番号】特開２００１－９８７６（Ｐ２００１－９８７６Ａ）"),
        QStringLiteral("【公開日】平成１３年５月８日（２００１．５．８）"),
        QStringLiteral("【審査請求】有"),
        QStringLiteral("【出願人】"),
        QStringLiteral("【氏名又は名称】乙　インコーポレーテッド"),
        QStringLiteral("【出願人】"),
        QStringLiteral("【氏名又は名称】株式会社丙"),
        QStringLiteral("【Ｆターム（参考）】"),
        QStringLiteral("2C001 AA01 BB02"),
    };
    const auto three = ParsePrinterBibliography(Layout::Three, lines);
    EXPECT_EQ(three.ExamRequest, QStringLiteral("請求有"));
    EXPECT_EQ(three.PublicationDate, QStringLiteral("平成13年5月8日"));
    EXPECT_TRUE(three.IpcText.contains(QStringLiteral("，　Ｆﾀｰﾑ 2C001")));
    const auto six = ParsePrinterBibliography(Layout::Six, lines);
    EXPECT_EQ(six.PublicationDate, QStringLiteral("H13.5.8"));
    EXPECT_EQ(six.Applicants, QStringLiteral("乙;丙"));
    EXPECT_TRUE(six.IpcText.contains(QStringLiteral("，Ｆﾀｰﾑ 2C001")));
}

// ---- Frame and page flow ---------------------------------------------------------------------------

TEST(BatchJob, FourDocumentsThreeAPageMakeTwoPagesAndEnd)
{
    BatchFixture f;
    f.batch(docs(4));
    f.run(Layout::Three);

    EXPECT_EQ(f.count(Kind::NewPage), 1);
    EXPECT_EQ(f.count(Kind::End), 1);
    const auto numbers = f.texts(QStringLiteral("  -"));
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[0].text, QStringLiteral("  - 1 -   "));
    EXPECT_EQ(numbers[1].text, QStringLiteral("  - 2 -   "));
    EXPECT_DOUBLE_EQ(numbers[0].x, 142);
    EXPECT_EQ(numbers[1].page, 2);
    EXPECT_DOUBLE_EQ(numbers[0].font.size, 6);
    // Running numbers of the blocks, and the rules under blocks 1 and 2 only.
    const auto running = f.texts(QStringLiteral("/ 4 "));
    ASSERT_EQ(running.size(), 4u);
    EXPECT_EQ(running[3].text, QStringLiteral(" 4 / 4 "));
    EXPECT_DOUBLE_EQ(running[1].y, 96 + 5);
    int rules = 0;
    for (const auto& op : f.ops())
        if (op.kind == Kind::Line && op.page == 1 && (op.y == 100 || op.y == 196)) ++rules;
    EXPECT_EQ(rules, 2);
    // Header, summary, end message and the work files.
    const auto header = f.texts(QStringLiteral("for Morvel"));
    ASSERT_EQ(header.size(), 2u);
    EXPECT_EQ(header[0].text, QStringLiteral("番号順　　TovrinEx V8.342 for Morvel"));
    EXPECT_DOUBLE_EQ(header[0].x, 20);
    EXPECT_TRUE(f.view.lines.contains(QStringLiteral("全件数＝4 ←プリント")));
    EXPECT_EQ(f.messages(), QStringList{QStringLiteral(" 終了 (QZAB21-1) ")});
    EXPECT_FALSE(QFile::exists(jobrunner::sortFilePath(f.ts.state())));
    EXPECT_TRUE(f.ts.programEnd.ended());
    EXPECT_EQ(f.ts.state().PageNo, 2);
    EXPECT_FALSE(f.view.frameVisible);
}

TEST(BatchJob, PageCountsByWindow)
{
    struct Case {
        Layout layout;
        int docs;
        int pages;
        const char* end;
    } cases[] = {
        {Layout::Three, 3, 1, " 終了 (QZAB21-1) "},
        {Layout::Two, 5, 3, "終了 (QZAB22)"},
        {Layout::Six, 12, 2, "終了 (QZAB212-1)"},
        {Layout::Six, 7, 2, "終了 (QZAB212-1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.layout) * 100 + c.docs);
        BatchFixture f;
        f.setCode(c.layout == Layout::Two   ? QStringLiteral("21")
                  : c.layout == Layout::Six ? QStringLiteral("212")
                                            : QStringLiteral("11"));
        f.batch(docs(c.docs));
        f.run(c.layout);
        EXPECT_EQ(f.count(Kind::NewPage), c.pages - 1);
        EXPECT_EQ(f.ts.state().PageNo, c.pages);
        EXPECT_EQ(f.messages(), QStringList{QString::fromUtf8(c.end)});
    }
}

TEST(BatchJob, NotNeededSelection)
{
    // Fourth document not needed, printed without the not needed: one page, no empty sheet.
    {
        BatchFixture f;
        auto d = docs(4);
        d[3].mark(QStringLiteral("1"));
        f.batch(d);
        f.ts.state().PrintSelection = 2;
        f.run(Layout::Three);
        EXPECT_EQ(f.count(Kind::NewPage), 0);
        EXPECT_EQ(f.texts(QStringLiteral("  -")).size(), 1u);
        EXPECT_EQ(f.texts(QStringLiteral(" / 3 ")).size(), 3u);
        EXPECT_EQ(f.texts(QStringLiteral("不要= 1 ")).size(), 1u);
        EXPECT_EQ(f.texts(QStringLiteral(" (不要除き)")).size(), 1u);
    }
    // Only the not needed: one rule counts and filters, so "2" and a missing mark are needed
    // documents; the skipped give their blocks back.
    for (const auto layout : {Layout::Three, Layout::Two, Layout::Six}) {
        SCOPED_TRACE(int(layout));
        BatchFixture f;
        auto d = docs(6);
        for (int i : {0, 1, 2}) d[i].mark(QStringLiteral("2"));
        for (int i : {3, 4}) d[i].mark(QStringLiteral("1"));
        f.batch(d);
        f.ts.state().PrintSelection = 3;
        f.run(layout);
        std::vector<platform::PrintOp> running;
        for (const auto& o : f.texts(QStringLiteral(" / ")))
            if (o.font.size == 6) running.push_back(o);
        ASSERT_EQ(running.size(), 2u);
        EXPECT_EQ(running[0].text, QStringLiteral(" 1 / 2 "));
        EXPECT_EQ(running[1].text, QStringLiteral(" 2 / 2 "));
        EXPECT_EQ(f.texts(QStringLiteral("特開")).size(), 2u);
        EXPECT_EQ(f.count(Kind::NewPage), 0);
    }
    // Only the not needed, none marked: no page at all.
    {
        BatchFixture f;
        f.batch(docs(2));
        f.ts.state().PrintSelection = 3;
        f.run(Layout::Six);
        EXPECT_TRUE(f.ops().empty());
        EXPECT_EQ(f.messages(), QStringList{QStringLiteral("終了 (QZAB212-1)")});
    }
}

TEST(BatchJob, StartPromptAndChecks)
{
    struct Case {
        Layout layout;
        const char* answer;
        bool prints;
    } cases[] = {
        {Layout::Three, "text:y", false}, {Layout::Three, "Cancel", false}, {Layout::Three, "text:", false},
        {Layout::Three, "text:２", true}, {Layout::Two, "text:2", false},   {Layout::Six, "text:Y", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        BatchFixture f;
        f.batch(docs(1));
        f.run(c.layout, {QString::fromUtf8(c.answer), QStringLiteral("OK")});
        EXPECT_EQ(!f.ops().empty(), c.prints);
        EXPECT_TRUE(f.ts.programEnd.ended());
        EXPECT_TRUE(f.ts.dialogs.unanswered.isEmpty());
    }
    // The three-a-page prompt, its title and its place on the screen.
    BatchFixture f;
    f.batch(docs(1));
    f.run(Layout::Three);
    ASSERT_FALSE(f.ts.dialogs.transcript.empty());
    EXPECT_EQ(f.ts.dialogs.transcript[0].title, QStringLiteral("抄録作成"));
    EXPECT_TRUE(
        f.ts.dialogs.transcript[0].text.contains(QStringLiteral("●大きい文字を希望のときは2を入力してください。")));
    EXPECT_EQ(f.ts.dialogs.lastInputPosition, QPoint(4500, 4500));
    BatchFixture two;
    two.batch(docs(1));
    two.run(Layout::Two);
    EXPECT_EQ(two.ts.dialogs.lastInputPosition, QPoint(2500, 4500));
}

TEST(BatchJob, InputListGivesTheFirstEntry)
{
    // The first entry of the list names the job in the summary and the progress box.
    {
        BatchFixture f;
        f.batch(docs(2));
        f.ts.state().FolderList = QStringLiteral("A B ");
        f.run(Layout::Three);
        EXPECT_EQ(f.view.lines.value(1), QStringLiteral("A"));
        ASSERT_FALSE(f.view.progress.isEmpty());
        EXPECT_TRUE(f.view.progress[0].startsWith(QStringLiteral("A　　文字サイズ＝普通\n")));
        EXPECT_EQ(f.ts.state().InputFileName, QStringLiteral("A"));
        EXPECT_EQ(f.ts.state().FolderList, QStringLiteral("B "));
        EXPECT_EQ(f.texts(QStringLiteral(" / 2 ")).size(), 2u);
    }
    // No input name: the batch folder names the job, which prints all the same.
    {
        BatchFixture f;
        f.batch(docs(2));
        f.ts.state().InputFileName.clear();
        f.run(Layout::Three);
        const QString batch = f.dir.file(QStringLiteral("batch"));
        EXPECT_EQ(f.view.lines.value(1), batch);
        ASSERT_FALSE(f.view.progress.isEmpty());
        EXPECT_TRUE(f.view.progress[0].startsWith(batch + QStringLiteral("　　文字サイズ＝")));
        EXPECT_EQ(f.texts(QStringLiteral(" / 2 ")).size(), 2u);
        EXPECT_EQ(f.messages(), QStringList{QStringLiteral(" 終了 (QZAB21-1) ")});
    }
}

// A sort file shorter than the job: the record past its end stops the job with the message
// naming the sort file, also where the selection would skip a document without a mark.
TEST(BatchJob, ShortSortFileStopsUnderEverySelection)
{
    for (const int selection : {1, 3}) {
        SCOPED_TRACE(selection);
        BatchFixture f;
        auto d = docs(3);
        for (auto& doc : d) doc.mark(QStringLiteral("1"));
        f.batch(d);
        const auto file = jobrunner::SortFile::open(f.ts.state());
        f.dir.write(QStringLiteral("prog/sortdt.txt"),
                    (file.record(1) + QStringLiteral("\r\n") + file.record(2) + QStringLiteral("\r\n")).toUtf8());
        f.ts.state().PrintSelection = selection;
        f.run(Layout::Two, {QStringLiteral("text:Y"), QStringLiteral("OK"), QStringLiteral("OK")});
        ASSERT_EQ(f.messages().size(), 2);
        EXPECT_EQ(f.messages()[0], jobrunner::MissingBibliographyMessage(f.ts.state(), QString()));
        EXPECT_EQ(f.messages()[1], QStringLiteral("終了 (QZAB22)"));
    }
}

// Every window's page head keeps a long header text on the paper: it goes on under the head.
TEST(BatchJob, LongHeaderTextStaysOnThePaper)
{
    for (const Layout layout : {Layout::Three, Layout::Two, Layout::Six}) {
        SCOPED_TRACE(windowSpec(layout).name.toStdString());
        BatchFixture f;
        f.ts.state().HeaderText = QStringLiteral(
            "知的財産部　特許調査グループ　第二課　２０２６年３月度　定期監視（半導体・電池・光学フィルム）関係者限り");
        f.batch(docs(2));
        f.run(layout);
        auto& p = f.ts.printer;
        for (const auto& op : f.texts()) {
            p.setFont(op.font);
            EXPECT_LE(op.x + p.textWidth(op.text), p.pageWidth() + 1e-6) << op.text.toStdString();
        }
        const auto tail = f.texts(QStringLiteral("関係者限り)"));
        ASSERT_EQ(tail.size(), 1u);
        EXPECT_GT(tail[0].y, 0);
        EXPECT_DOUBLE_EQ(tail[0].x, 20);
    }
}

namespace {

double typeHeight(const platform::PrintOp& op) { return op.font.size * 25.4 / 72; }

// What a batch page shows of its head and of what stands under it: the head's lines, the rule
// (six a page the grid's top line), and the first block's running number.
struct PageTop {
    std::vector<platform::PrintOp> head;
    double rule = -1;
    double running = -1;
};

PageTop pageTop(const std::vector<platform::PrintOp>& ops, int page)
{
    PageTop t;
    for (const auto& op : ops) {
        if (op.page != page) continue;
        if (op.kind == Kind::Line && t.rule < 0) t.rule = std::min(op.y, op.y2);
        if (op.kind != Kind::Text) continue;
        if (op.font.size == 6 && op.text.contains(QLatin1Char('/'))) {
            t.running = op.y;
            break;
        }
        if (op.y < 20 && op.text != QStringLiteral("　")) t.head.push_back(op);
    }
    return t;
}

} // namespace

// A head of two lines: the first block (six a page, the whole grid) starts below it, so nothing
// stands over anything else, the blocks below keep their places and nothing runs off the paper.
// A head of one line keeps its layout.
TEST(BatchJob, LongHeadPutsTheFirstBlockBelowIt)
{
    const QString twoLines = QStringLiteral(
        "知的財産部　特許調査グループ　第二課　２０２６年３月度　定期監視（半導体・電池・光学フィルム）関係者限り");
    QStringList abstract{QStringLiteral("【要約】")};
    for (int i = 0; i < 30; ++i)
        abstract << QStringLiteral("【課題】紙を確実に一枚ずつ送る装置を安く提供する。ローラとばねで紙を押さえる。");
    const auto fullDocs = [&](int n) {
        std::vector<DocFolderBuilder> d;
        for (int i = 1; i <= n; ++i)
            d.push_back(plainDoc(QStringLiteral("AA%1").arg(98000000 + i))
                            .field({QStringLiteral("【技術分野】本発明は、紙送り装置に関する。")})
                            .abstract(abstract)
                            .drawing());
        return d;
    };
    for (const Layout layout : {Layout::Three, Layout::Two, Layout::Six}) {
        SCOPED_TRACE(windowSpec(layout).name.toStdString());
        const BlockGeometry g = blockGeometry(layout);
        const int n = g.perPage;
        BatchFixture one;
        one.setCode(layout == Layout::Three ? QStringLiteral("12")
                    : layout == Layout::Two ? QStringLiteral("22")
                                            : QStringLiteral("212"));
        one.ts.state().HeaderText = QStringLiteral("定期監視");
        one.batch(fullDocs(n));
        one.run(layout);
        const PageTop short_ = pageTop(one.ops(), 1);
        ASSERT_EQ(short_.head.size(), 1u);
        EXPECT_DOUBLE_EQ(short_.rule, g.ruleBelow);
        EXPECT_DOUBLE_EQ(short_.running, g.runningY);

        BatchFixture f;
        f.setCode(one.ts.state().OutputModeCode);
        f.ts.state().HeaderText = twoLines;
        f.batch(fullDocs(n));
        f.run(layout);
        const PageTop top = pageTop(f.ops(), 1);
        ASSERT_EQ(top.head.size(), 2u);
        const double headBottom = top.head[1].y + typeHeight(top.head[1]);
        EXPECT_GT(top.rule, headBottom);
        EXPECT_GT(top.running, top.rule);
        // Everything under the head moves down by the second line, the gaps stay as they were.
        const double below = top.head[1].y - top.head[0].y;
        EXPECT_NEAR(top.rule - short_.rule, below, 1e-9);
        EXPECT_NEAR(top.running - short_.running, below, 1e-9);

        auto& p = f.ts.printer;
        double lowest = 0;
        for (const auto& op : f.ops()) {
            if (op.kind == Kind::Text) {
                p.setFont(op.font);
                EXPECT_LE(op.x + p.textWidth(op.text), p.pageWidth() + 1e-6) << op.text.toStdString();
                EXPECT_LE(op.y + typeHeight(op), p.pageHeight()) << op.text.toStdString();
            } else if (op.kind == Kind::Picture) {
                EXPECT_LE(op.y + op.y2, p.pageHeight());
                lowest = std::max(lowest, op.y + op.y2);
            } else if (op.kind == Kind::Line) {
                EXPECT_LE(std::max(op.y, op.y2), p.pageHeight());
            }
        }
        std::vector<platform::PrintOp> running;
        for (const auto& op : f.texts(QStringLiteral("/")))
            if (op.font.size == 6) running.push_back(op);
        ASSERT_EQ(running.size(), size_t(n));
        if (layout == Layout::Six) {
            // The grid's rows and its bottom line moved down with it, above the page foot.
            EXPECT_NEAR(running[3].y, g.gridTop(2) + g.runningY + below, 1e-9);
            double bottomLine = 0;
            for (const auto& op : f.ops())
                if (op.kind == Kind::Line) bottomLine = std::max({bottomLine, op.y, op.y2});
            EXPECT_NEAR(bottomLine, g.gridTop(3) + g.ruleBelow + below, 1e-9);
            EXPECT_LT(bottomLine, f.texts(QStringLiteral("  -"))[0].y);
            EXPECT_LT(lowest, bottomLine);
        } else {
            // The blocks below the first keep their places; the first ends above the rule under it.
            EXPECT_DOUBLE_EQ(running[1].y, g.blockTop(2) + g.runningY);
            const double ruleUnderFirst = g.blockTop(2) + g.ruleBelow;
            for (const auto& op : f.ops()) {
                if (op.page != 1 || (op.kind != Kind::Text && op.kind != Kind::Picture)) continue;
                if (op.y >= ruleUnderFirst) break; // the second block
                const double bottom = op.kind == Kind::Text ? op.y + typeHeight(op) : op.y + op.y2;
                EXPECT_LT(bottom, ruleUnderFirst) << op.text.toStdString();
            }
        }
    }
}

// Three a page in large type: the first block under a head of two lines ends its text where its
// lines still stand above the rule under it, with "+" where the text goes on.
TEST(BatchJob, LongHeadKeepsTheFirstLargeTypeBlockAboveTheNextRule)
{
    QStringList claims{QStringLiteral("【特許請求の範囲】")};
    for (int i = 1; i <= 12; ++i)
        claims << QStringLiteral("【請求項%1】ローラとばねとで紙を押さえながら一枚ずつ送る紙送り装置。").arg(i);
    BatchFixture f;
    f.ts.state().InitialViewClaims = 2; // the claims first
    f.ts.state().HeaderText = QStringLiteral(
        "知的財産部　特許調査グループ　第二課　２０２６年３月度　定期監視（半導体・電池・光学フィルム）関係者限り");
    f.batch(
        {plainDoc(QStringLiteral("AA98000001")).claims(claims), plainDoc(QStringLiteral("AA98000002")).claims(claims)});
    f.run(Layout::Three, {QStringLiteral("text:2"), QStringLiteral("OK")});
    const BlockGeometry g = blockGeometry(Layout::Three, true);
    const double ruleUnderFirst = g.blockTop(2) + g.ruleBelow;
    bool cut = false;
    for (const auto& op : f.texts()) {
        if (op.y >= ruleUnderFirst) break; // the second block
        EXPECT_LT(op.y + typeHeight(op), ruleUnderFirst) << op.text.toStdString();
        cut = cut || op.text == QStringLiteral("+");
    }
    EXPECT_TRUE(cut);
}

// A header text longer than two lines hold is cut on the second line and marked "+".
TEST(BatchJob, HeadOfMoreThanTwoLinesIsCutWithAMark)
{
    BatchFixture f;
    QString header;
    for (int i = 0; i < 8; ++i) header += QStringLiteral("知的財産部特許調査グループ第二課");
    f.ts.state().HeaderText = header;
    f.batch(docs(1));
    f.run(Layout::Two);
    const PageTop top = pageTop(f.ops(), 1);
    ASSERT_EQ(top.head.size(), 2u);
    EXPECT_TRUE(top.head[1].text.endsWith(QLatin1Char('+')));
    auto& p = f.ts.printer;
    p.setFont(top.head[1].font);
    EXPECT_LE(top.head[1].x + p.textWidth(top.head[1].text), p.pageWidth() + 1e-6);
    const QString whole = QStringLiteral("番号順") + QString(9, QLatin1Char(' ')) +
                          QStringLiteral("TovrinEx V8.342 for Morvel　(") + header + QLatin1Char(')');
    EXPECT_TRUE(whole.startsWith(top.head[0].text + top.head[1].text.chopped(1)));
    EXPECT_GT(top.running, top.head[1].y + typeHeight(top.head[1]));
}

// Folders named by a publication's ten digits and a registered patent's seven are documents:
// every window prints all four.
TEST(BatchJob, SevenDigitRegisteredFolderIsADocument)
{
    for (const Layout layout : {Layout::Three, Layout::Two, Layout::Six}) {
        SCOPED_TRACE(windowSpec(layout).name.toStdString());
        BatchFixture f;
        std::vector<DocFolderBuilder> d;
        for (int i = 1; i <= 3; ++i)
            d.push_back(plainDoc(QStringLiteral("202600000%1").arg(i), QStringLiteral("公開装置%1").arg(i)));
        d.push_back(DocFolderBuilder(QStringLiteral("7123456"))
                        .tag(QStringLiteral("特許番号"), QStringLiteral("特許第７１２３４５６号(P7123456)"))
                        .tag(QStringLiteral("登録日"), QStringLiteral("令和８年１月５日(2026.1.5)"))
                        .applicant(QStringLiteral("株式会社甲製作所"), QStringLiteral("特許権者"))
                        .title(QStringLiteral("登録装置")));
        f.batch(d);
        f.run(layout);
        EXPECT_FALSE(f.view.lines.contains(QStringLiteral("エラー ･･･特許番号以外のものが指示されています。")));
        for (const QString& title : {QStringLiteral("公開装置1"), QStringLiteral("公開装置2"),
                                     QStringLiteral("公開装置3"), QStringLiteral("登録装置")})
            EXPECT_FALSE(f.texts(title).empty()) << title.toStdString();
        EXPECT_EQ(f.messages(), QStringList{windowSpec(layout).endMessage});
    }
}

TEST(BatchJob, FolderNumberErrorAndMissingBibliography)
{
    // A sub-folder that is not a document, anywhere in the batch: every window says why in a
    // message that names the folder, before its end message, and prints nothing. The batch
    // folder's own name ending in digits does not make its stray sub-folder a document.
    const QString error = QStringLiteral("エラー ･･･特許番号以外のものが指示されています。");
    for (const Layout layout : {Layout::Three, Layout::Two, Layout::Six}) {
        for (const char* stray : {"AA9X000003", "notes", "2026000002_files"}) {
            SCOPED_TRACE(windowSpec(layout).name.toStdString() + " " + stray);
            BatchFixture f;
            auto d = docs(2);
            d.push_back(plainDoc(QString::fromLatin1(stray)));
            f.batch(d, QStringLiteral("特許調査_20251130"));
            f.run(layout, {QStringLiteral("OK"), QStringLiteral("OK")});
            EXPECT_TRUE(f.ops().empty());
            EXPECT_TRUE(f.view.lines.contains(error));
            EXPECT_EQ(f.view.beeps, 2); // the error and the end
            const QString named = error + QStringLiteral("\nフォルダ： ") + f.dir.path() +
                                  QStringLiteral("/特許調査_20251130/") + QString::fromLatin1(stray);
            EXPECT_EQ(f.messages(), (QStringList{named, windowSpec(layout).endMessage}));
            ASSERT_FALSE(f.ts.dialogs.transcript.empty());
            EXPECT_EQ(f.ts.dialogs.transcript.front().title, QStringLiteral("TovrinEx"));
        }
    }
    {
        BatchFixture f;
        auto d = docs(2);
        d[1] = DocFolderBuilder(QStringLiteral("AA98000002")).noBij();
        f.batch(d);
        f.run(Layout::Six, {QStringLiteral("text:Y"), QStringLiteral("OK"), QStringLiteral("OK")});
        const QString named = jobrunner::kBijMissing + QLatin1Char('\n') + jobrunner::kBijMissingFolder;
        ASSERT_EQ(f.messages().size(), 2);
        EXPECT_TRUE(f.messages()[0].startsWith(named));
        EXPECT_TRUE(f.messages()[0].endsWith(QStringLiteral("/AA98000002")));
        EXPECT_EQ(f.messages()[1], QStringLiteral("終了 (QZAB212-2)"));
        EXPECT_TRUE(f.ts.programEnd.ended());
        EXPECT_FALSE(QFile::exists(jobrunner::sortFilePath(f.ts.state())));
    }
}
