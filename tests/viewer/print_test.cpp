#include "jobrunner/SortPass.h"
#include "support/DocFolderBuilder.h"
#include "support/OutputRules.h"
#include "support/Pictures.h"
#include "support/TempDir.h"
#include "support/TestSession.h"
#include "viewer/ViewerLoop.h"
#include "viewer/ViewerPrint.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::viewer;
using platform::PrintOp;
using test::DocFolderBuilder;

namespace {

class PrintDisplay : public ViewerDisplay {
public:
    void printLine(const QString&, const QString&, double) override {}
    void clearPrinted() override {}
    void setCaption(const QString&) override {}
    void setFormatText(const QString&) override {}
    void selectViewOption(int mode) override { viewMode = mode; }
    double innerWidthMm() const override { return 280; }
    void showDocument(const ViewerDocument& d, const QString&) override { shownFolders << d.folder; }
    void showDrawing(const ViewerDocument& d) override { counters << drawingCounter(d.figureIndex, d.drawings.count); }
    void showMarks(bool, BookmarkState) override {}
    void beep() override {}
    void unloadWindow() override { ++unloads; }
    void showPrintProgress(const QString& t) override
    {
        progress << t;
        if (onProgress) onProgress();
    }
    void hidePrintProgress() override { ++hides; }
    int viewMode = 0, unloads = 0, hides = 0;
    QStringList progress, shownFolders, counters;
    std::function<void()> onProgress;
};

QString fw(int n)
{
    QString s = QString::number(n).rightJustified(3, QLatin1Char('0'));
    for (auto& c : s) c = QChar(c.unicode() - u'0' + 0xFF10);
    return s;
}

// A fictional drawing of 756 x 567 pixels: 200 x 150 mm at 15 twips a pixel.
QByteArray drawing200x150()
{
    QImage img(756, 567, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.drawRect(10, 10, 700, 500);
    p.end();
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "TIFF");
    return bytes;
}

class PrintTest : public ::testing::Test {
protected:
    void start(int count, int format = 41, const std::function<void(int, DocFolderBuilder&)>& edit = {})
    {
        std::vector<DocFolderBuilder> docs;
        for (int i = 1; i <= count; ++i) {
            DocFolderBuilder d(QStringLiteral("AA98000%1").arg(i, 3, 10, QLatin1Char('0')));
            d.tag(QStringLiteral("公開番号"), QStringLiteral("特開平１０－") + fw(i))
                .title(QStringLiteral("架空装置%1").arg(i))
                .claims({QStringLiteral("【請求項１】"), QStringLiteral("架空の装置%1。").arg(i)});
            if (edit) edit(i, d);
            docs.push_back(d);
        }
        const QString root = batchRoot.isEmpty() ? batch.path() : batchRoot;
        folders = test::writeBatch(root, docs);
        auto& s = ts.state();
        test::recordBatch(s, root, folders);
        s.ProgramFolder = program.path();
        s.ProductTitle = QStringLiteral("架空抄録");
        s.DefaultProductTitle = s.ProductTitle;
        s.VersionText = QStringLiteral("V8.342");
        s.OutputOrder = 1;
        s.OutputOrderText = QStringLiteral("番号順");
        s.SortMode = 1;
        s.OutputModeCode = QString::number(format);
        s.ClaimScope = 1;
        s.InitialViewClaims = initialViewClaims; // 2: claims first
        s.PrintSelection = 1;
        s.FigureLimit = 99;
        s.PageLimitMode = QStringLiteral("2");
        s.HeaderText = QStringLiteral("架空調査");
        s.BulletGlyph = QStringLiteral("●");
        ASSERT_TRUE(jobrunner::RunSortPass(*ts.session).written);
        loop = std::make_unique<ViewerLoop>(*ts.session, display);
        loop->start();
    }

    // Document numbers of the printed pages, in print order.
    QStringList printedDocs() const
    {
        QStringList out;
        for (const auto& n : loop->printState().printedNumbers) out << n.section(QLatin1Char(' '), 2, 2);
        return out;
    }
    int jobs() const
    {
        int n = 0;
        for (const auto& op : ts.printer.ops()) n += op.kind == PrintOp::Kind::End;
        return n;
    }
    const PrintOp* find(const QString& text, int nth = 0) const
    {
        for (const auto& op : ts.printer.ops())
            if (op.kind == PrintOp::Kind::Text && op.text == text && nth-- == 0) return &op;
        return nullptr;
    }
    // Shows document 1, prints `range`, then ends the viewer answering Yes to the printed-number
    // list; the printer keeps what the end printed.
    void printThenEnd(const QString& range)
    {
        loop->post(CmdNext);
        ts.dialogs.queue(QStringLiteral("text:") + range);
        loop->post(CmdPrint);
        ts.printer.clearOps();
        ts.dialogs.queue(QStringLiteral("Yes"));
        loop->post(CmdEnd);
    }
    const PrintOp* findStart(const QString& start) const
    {
        for (const auto& op : ts.printer.ops())
            if (op.kind == PrintOp::Kind::Text && op.text.startsWith(start)) return &op;
        return nullptr;
    }

    test::TestSession ts;
    test::TempDir batch, program;
    QString batchRoot; // the batch folder; empty: batch itself
    int initialViewClaims = 2;
    PrintDisplay display;
    std::vector<QString> folders;
    std::unique_ptr<ViewerLoop> loop;
};

} // namespace

TEST_F(PrintTest, DocumentQuestionAnswersChooseTheDocuments)
{
    const struct {
        QStringList answers;
        QStringList printed;
        int questions;
    } cases[] = {
        {{QStringLiteral("text:3")}, {QStringLiteral("特開平10-003")}, 1},
        {{QStringLiteral("text:3abc")}, {QStringLiteral("特開平10-003")}, 1},
        {{QStringLiteral("text:0")}, {}, 1},
        {{QStringLiteral("text:x")}, {}, 1},
        {{QStringLiteral("text:6")}, {}, 1},
        {{QStringLiteral("text:")}, {}, 1},
        {{QStringLiteral("text:2-4")},
         {QStringLiteral("特開平10-002"), QStringLiteral("特開平10-003"), QStringLiteral("特開平10-004")},
         1},
        {{QStringLiteral("text:4-3")}, {QStringLiteral("特開平10-003"), QStringLiteral("特開平10-004")}, 1},
        // Ranges reaching outside the job are asked again.
        {{QStringLiteral("text:2-"), QStringLiteral("text:-8"), QStringLiteral("text:5-9"), QStringLiteral("text:5-5")},
         {QStringLiteral("特開平10-005")},
         4},
        {{QStringLiteral("text:xALLx"), QStringLiteral("text:Y")},
         {QStringLiteral("特開平10-001"), QStringLiteral("特開平10-002"), QStringLiteral("特開平10-003"),
          QStringLiteral("特開平10-004"), QStringLiteral("特開平10-005")},
         2},
        {{QStringLiteral("text:all"), QStringLiteral("text:y")}, {}, 2},
        {{QStringLiteral("text:All")}, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers.join(QLatin1Char(' ')).toStdString());
        ts.printer.clearOps();
        ts.dialogs.transcript.clear();
        loop.reset();
        folders.clear();
        start(5);
        loop->post(CmdNext); // document 1 on screen
        for (const auto& a : c.answers) ts.dialogs.queue(a);
        loop->post(CmdPrint);
        EXPECT_EQ(printedDocs(), c.printed);
        EXPECT_EQ(int(ts.dialogs.transcript.size()), c.questions);
        EXPECT_EQ(jobs(), c.printed.size()); // one print job per document
        EXPECT_EQ(ts.state().PrintActive, 0);
        EXPECT_TRUE(ts.dialogs.allAnswered());
    }
}

TEST_F(PrintTest, QuestionsCarryTheDocumentOnScreenAndTheCounts)
{
    start(4, 41, [](int i, DocFolderBuilder& d) {
        if (i == 2) d.mark(QStringLiteral("1"));
    });
    ts.state().PrintSelection = 2;
    loop->post(CmdNext);
    loop->post(CmdNext);
    ts.dialogs.queue({QStringLiteral("text:ALL"), QStringLiteral("text:Y")});
    loop->post(CmdPrint);
    ASSERT_EQ(ts.dialogs.transcript.size(), 2u);
    const auto& q = ts.dialogs.transcript[0];
    EXPECT_EQ(q.title, QStringLiteral("表示･プリント"));
    EXPECT_TRUE(q.text.startsWith(QStringLiteral(
        "【１件/頁】フォントサイズ＝標準\n\n何件目をプリントしますか？\n\n　（添付なしプリント）\n\n　例　範囲指定　5-8\n")));
    EXPECT_EQ(ts.dialogs.transcript[1].title, QStringLiteral("プリント件数確認"));
    EXPECT_EQ(ts.dialogs.transcript[1].text,
              QStringLiteral("総件数= 4\n　必要= 3←プリント\n　不要= 1\n処理を実行して良いですか？"));
    // The unneeded document is left out; the counters count printed documents only.
    EXPECT_EQ(printedDocs(), (QStringList{QStringLiteral("特開平10-001"), QStringLiteral("特開平10-003"),
                                          QStringLiteral("特開平10-004")}));
    EXPECT_TRUE(loop->printState().printedNumbers[2].startsWith(QStringLiteral(" 3／3 ")));
    EXPECT_EQ(display.progress.last(), QStringLiteral("\n　　プリント処理中   3 / 3 "));
    EXPECT_EQ(display.hides, 1);
    EXPECT_TRUE(find(QStringLiteral("不要= 1 ")));
    // Large type from 大字ﾌﾟﾘﾝﾄ stays; the default is the document on screen, also at the last.
    ts.state().PrintFontMode = 2;
    loop->post(CmdLast);
    ts.dialogs.queue(QStringLiteral("text:"));
    loop->post(CmdPrint);
    EXPECT_TRUE(ts.dialogs.transcript.back().text.startsWith(QStringLiteral("【１件/頁】●フォントサイズ＝大")));
    EXPECT_EQ(ts.dialogs.transcript.back().answer, QString());
}

// The printer is opened before the first document is read; with every document left out by
// the selection nothing comes out, not even an empty sheet.
TEST_F(PrintTest, EveryDocumentLeftOutPrintsNoSheet)
{
    start(2, 41, [](int, DocFolderBuilder& d) { d.mark(QStringLiteral("1")); });
    ts.state().PrintSelection = 2;
    ts.dialogs.queue({QStringLiteral("text:ALL"), QStringLiteral("text:Y")});
    loop->post(CmdPrint);
    EXPECT_TRUE(printedDocs().isEmpty());
    EXPECT_EQ(jobs(), 0);
    EXPECT_FALSE(ts.printer.inDocument());
    EXPECT_EQ(ts.state().PrintActive, 0);
}

TEST_F(PrintTest, OneDocumentPageLayout)
{
    start(2, 41, [](int i, DocFolderBuilder& d) {
        if (i == 1) d.drawing(drawing200x150());
    });
    loop->post(CmdNext);
    ts.dialogs.queue(QStringLiteral("text:1"));
    loop->post(CmdPrint);
    auto& pr = ts.printer;
    const PrintOp* header = find(QStringLiteral("番号順    【1頁/件】　架空抄録 V8.342 for Morvel　(架空調査)"));
    ASSERT_TRUE(header);
    EXPECT_DOUBLE_EQ(header->x, 22);
    EXPECT_DOUBLE_EQ(header->y, 0);
    EXPECT_EQ(header->font.size, 9);
    const PrintOp* counter = find(QStringLiteral(" 1／2"));
    ASSERT_TRUE(counter);
    EXPECT_DOUBLE_EQ(counter->y, 5);
    EXPECT_EQ(counter->font.size, 5);
    const PrintOp* rest = findStart(QStringLiteral("特開平10-001"));
    ASSERT_TRUE(rest);
    EXPECT_DOUBLE_EQ(rest->x, 21);
    EXPECT_DOUBLE_EQ(rest->y, 7);
    EXPECT_TRUE(rest->font.bold);
    bool rule = false, picture = false;
    for (const auto& op : pr.ops()) {
        if (op.kind == PrintOp::Kind::Line && op.y == 4 && op.y2 == 4 && op.x == 20 && op.x2 == pr.pageWidth() - 5)
            rule = true;
        if (op.kind == PrintOp::Kind::Picture) {
            picture = true;
            // 200 x 150 mm: nine steps of 0.9 to 77.5 x 58.1.
            EXPECT_NEAR(op.x2, 77.48, 0.02);
            EXPECT_NEAR(op.y2, 58.11, 0.02);
            EXPECT_DOUBLE_EQ(op.x, 110);
            EXPECT_DOUBLE_EQ(op.y, 24);
        }
    }
    EXPECT_TRUE(rule);
    EXPECT_TRUE(picture);
    // The first claim line: Y = 16 + 2 (heading gap) + 4.8.
    const PrintOp* claim = findStart(QStringLiteral("●【請求項１】"));
    ASSERT_TRUE(claim);
    EXPECT_DOUBLE_EQ(claim->x, 21);
    EXPECT_NEAR(claim->y, 22.8, 1e-9);
    EXPECT_NEAR(claim->font.size, 9.3, 1e-9);
    const PrintOp* date = find(QStringLiteral("01-05-2026"));
    ASSERT_TRUE(date);
    EXPECT_DOUBLE_EQ(date->x, 90);
    EXPECT_DOUBLE_EQ(date->y, pr.pageHeight() - 4);
    EXPECT_EQ(date->font.size, 5);
    EXPECT_EQ(jobs(), 1);
    EXPECT_EQ(pr.ops().back().kind, PrintOp::Kind::End);
    for (const auto& op : pr.ops()) EXPECT_NE(op.kind, PrintOp::Kind::NewPage);
}

TEST_F(PrintTest, LongClaimsAreCutWithAPlusOnOnePage)
{
    QStringList claims{QStringLiteral("【請求項１】")};
    for (int i = 0; i < 250; ++i) claims << QStringLiteral("架空の部品%1を備えた装置であって，").arg(i);
    start(1, 41, [&](int, DocFolderBuilder& d) { d.claims(claims); });
    ts.dialogs.queue(QStringLiteral("text:1"));
    loop->post(CmdNext);
    loop->post(CmdPrint);
    QList<const PrintOp*> body;
    for (const auto& op : ts.printer.ops())
        if (op.kind == PrintOp::Kind::Text && op.text.contains(QStringLiteral("架空の部品"))) body << &op;
    ASSERT_FALSE(body.isEmpty());
    EXPECT_TRUE(body.last()->text.endsWith(QLatin1Char('+')));
    EXPECT_DOUBLE_EQ(body.last()->x, 21 + 88);
    EXPECT_GE(body.last()->y, 274);
    for (const auto* op : body) {
        EXPECT_LT(ts.printer.textWidth(op->text.chopped(op == body.last() ? 1 : 0)), 82 + 10);
        EXPECT_EQ(op->page, 1);
    }
    // A right column exists and nothing after the cut line.
    EXPECT_TRUE(std::any_of(body.begin(), body.end(), [](const PrintOp* o) { return o->x == 109 && o->y < 60; }));
    EXPECT_LT(body.size(), 120);
}

TEST_F(PrintTest, AttachmentDirectivesAndCoverSheet)
{
    start(2);
    program.writeLines(QStringLiteral("att.txt"), {QStringLiteral("<font size=14>"), QStringLiteral("Title"),
                                                   QStringLiteral("<font size=10>"), QStringLiteral("Body")});
    loop->post(CmdNext);
    ts.dialogs.queue({QStringLiteral("text:att.txt"), QStringLiteral("text:1")});
    loop->post(CmdAttachPrint);
    EXPECT_EQ(ts.dialogs.transcript[0].text.left(31),
              QStringLiteral("指示されたファイルを,抄録などの上部に添付してプリントします。"));
    const PrintOp* title = find(QStringLiteral("Title"));
    const PrintOp* body = find(QStringLiteral("Body"));
    ASSERT_TRUE(title && body);
    EXPECT_DOUBLE_EQ(title->y, 0);
    EXPECT_EQ(title->font.size, 14);
    EXPECT_NEAR(body->y, 5.6, 1e-9);
    EXPECT_EQ(body->font.size, 10);
    EXPECT_NEAR(findStart(QStringLiteral("番号順"))->y, 9.6, 1e-9);
    EXPECT_EQ(ts.state().AttachFileName, QStringLiteral("att.txt"));
    EXPECT_EQ(ts.state().AttachPrint, 0); // the run is over

    // Cover sheet with a three-line attachment.
    ts.printer.clearOps();
    program.writeLines(QStringLiteral("cover.txt"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    ts.dialogs.queue({QStringLiteral("text:cover.txt"), QStringLiteral("text:1")});
    loop->post(CmdAttachSheet);
    ASSERT_TRUE(find(QStringLiteral(" 1／2")));
    EXPECT_DOUBLE_EQ(find(QStringLiteral(" 1／2"))->y, 16);
    ASSERT_TRUE(find(QStringLiteral("特開平10-001")));
    EXPECT_DOUBLE_EQ(find(QStringLiteral("特開平10-001"))->y, 20);
    EXPECT_DOUBLE_EQ(find(QStringLiteral("架空装置1"))->y, 32);
    const PrintOp* header = findStart(QStringLiteral("番号順"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->page, 2);
    EXPECT_DOUBLE_EQ(header->y, 0);

    // A missing attachment: told, nothing printed, and the next plain print has no attachment.
    ts.printer.clearOps();
    ts.dialogs.queue({QStringLiteral("text:none.txt"), QStringLiteral("OK")});
    loop->post(CmdAttachPrint);
    EXPECT_TRUE(ts.printer.ops().empty());
    EXPECT_TRUE(ts.dialogs.transcript.back().text.startsWith(QStringLiteral("添付ファイルを読めませんでした。")));
    ts.dialogs.queue(QStringLiteral("text:1"));
    loop->post(CmdPrint);
    EXPECT_FALSE(find(QStringLiteral("A")));
    EXPECT_DOUBLE_EQ(findStart(QStringLiteral("番号順"))->y, 0);
}

TEST_F(PrintTest, AllClaimsContinuePagesWithZAndStopAtThePageLimit)
{
    QStringList claims{QStringLiteral("【請求項１】")};
    for (int i = 0; i < 400; ++i) claims << QStringLiteral("架空の部品%1を備えた装置であって，").arg(i);
    start(2, 42, [&](int i, DocFolderBuilder& d) {
        if (i == 1) d.claims(claims);
    });
    loop->post(CmdNext);
    ts.dialogs.queue(QStringLiteral("text:1/Z"));
    loop->post(CmdPrint);
    EXPECT_TRUE(ts.dialogs.transcript[0].text.startsWith(QStringLiteral("【(全)ｸﾚｰﾑ･図面】フォントサイズ＝標準")));
    int lastPage = 0;
    for (const auto& op : ts.printer.ops()) {
        lastPage = qMax(lastPage, op.page);
        if (op.kind == PrintOp::Kind::Text) EXPECT_FALSE(op.text.endsWith(QLatin1Char('+'))) << op.text.toStdString();
    }
    EXPECT_GE(lastPage, 2);
    const PrintOp* second = find(QStringLiteral("特開平10-001   - 2 -"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->page, 2);
    EXPECT_TRUE(find(QStringLiteral("  - 1 -    ")));
    EXPECT_EQ(jobs(), 1);

    // At most two pages with the page limit: the claims it leaves unprinted are marked "+" at the
    // foot of the second one.
    ts.printer.clearOps();
    ts.state().PageLimitMode = QStringLiteral("1");
    ts.dialogs.queue(QStringLiteral("text:1/Z"));
    loop->post(CmdPrint);
    int pages = 0;
    const PrintOp* lastLine = nullptr;
    for (const auto& op : ts.printer.ops()) {
        pages = qMax(pages, op.page);
        if (op.kind == PrintOp::Kind::Text && op.text.contains(QStringLiteral("架空の部品"))) lastLine = &op;
    }
    EXPECT_EQ(pages, 2);
    ASSERT_TRUE(lastLine);
    EXPECT_TRUE(lastLine->text.endsWith(QLatin1Char('+'))) << lastLine->text.toStdString();
    EXPECT_EQ(lastLine->page, 2);
    EXPECT_DOUBLE_EQ(lastLine->x, 21 + 88);
    EXPECT_LT(lastLine->y, 274 + 4.8);
}

TEST_F(PrintTest, StopEndsTheRunAfterTheDocumentBeingPrinted)
{
    start(4);
    display.onProgress = [this] {
        if (display.progress.size() == 2) loop->stopPrint();
    };
    ts.dialogs.queue(QStringLiteral("text:1-4"));
    loop->post(CmdNext);
    loop->post(CmdPrint);
    EXPECT_EQ(printedDocs(), (QStringList{QStringLiteral("特開平10-001"), QStringLiteral("特開平10-002")}));
    EXPECT_EQ(ts.state().PrintActive, 0);
    EXPECT_EQ(ts.state().PageNo, 0);
    EXPECT_FALSE(ts.printer.inDocument());
    EXPECT_EQ(ts.state().CurItemIndex, 2); // the document after the one on screen is read ahead
}

// After a run the viewer stands where it stood: the document on screen with its drawings, the
// document after it read ahead, and the next print proposes the document on screen.
TEST_F(PrintTest, AfterARunTheViewerStandsOnTheDocumentOnScreen)
{
    start(5, 41, [](int i, DocFolderBuilder& d) {
        if (i == 1) d.drawing().file(QStringLiteral("000003"), DocFolderBuilder::smallTiff());
    });
    auto& s = ts.state();
    loop->post(CmdNext);
    ts.dialogs.queue(QStringLiteral("text:4"));
    loop->post(CmdPrint);
    EXPECT_EQ(printedDocs(), QStringList{QStringLiteral("特開平10-004")});
    EXPECT_EQ(display.shownFolders, QStringList{folders[0]});
    EXPECT_EQ(s.CurItemIndex, 2);
    EXPECT_EQ(loop->positionNo(), 2);
    EXPECT_EQ(loop->documentRead().folder, folders[1]);

    loop->post(CmdNextFigure);
    EXPECT_EQ(display.shownFolders.last(), folders[0]);
    EXPECT_EQ(display.counters.last(), QStringLiteral("図2/2"));
    ts.dialogs.queue(QStringLiteral("OK")); // the proposed number
    loop->post(CmdPrint);
    EXPECT_EQ(printedDocs().last(), QStringLiteral("特開平10-001"));
    loop->post(CmdNext);
    EXPECT_EQ(display.shownFolders.last(), folders[1]);

    // On the last document: after a run of another one, 次件 asks the end question.
    loop->post(CmdLast);
    ts.dialogs.queue(QStringLiteral("text:2"));
    loop->post(CmdPrint);
    EXPECT_EQ(printedDocs().last(), QStringLiteral("特開平10-002"));
    EXPECT_EQ(s.CurItemIndex, 5);
    EXPECT_EQ(s.AtLastItem, 1);
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("No")});
    loop->post(CmdPrint);
    EXPECT_EQ(printedDocs().last(), QStringLiteral("特開平10-005"));
    loop->post(CmdNext);
    EXPECT_EQ(ts.dialogs.transcript.back().text, QStringLiteral("終わっていいですか？"));
    EXPECT_TRUE(ts.dialogs.allAnswered());
}

// All claims without "/Z": claims that run onto a second page are followed by the field text.
TEST_F(PrintTest, AllClaimsWithoutZKeepTheSecondSectionAfterALongFirstOne)
{
    QStringList claims{QStringLiteral("【請求項１】")};
    for (int i = 0; i < 250; ++i) claims << QStringLiteral("架空の部品%1を備えた装置であって，").arg(i);
    start(1, 42, [&](int, DocFolderBuilder& d) {
        d.claims(claims).field({QStringLiteral("【産業上の利用分野】"), QStringLiteral("架空の分野の説明文。")});
    });
    loop->post(CmdNext);
    for (const char* limit : {"2", "1"}) {
        SCOPED_TRACE(limit);
        ts.printer.clearOps();
        ts.state().PageLimitMode = QString::fromLatin1(limit);
        ts.dialogs.queue(QStringLiteral("text:1"));
        loop->post(CmdPrint);
        const PrintOp *lastClaim = nullptr, *field = nullptr;
        for (const auto& op : ts.printer.ops()) {
            if (op.kind != PrintOp::Kind::Text) continue;
            if (op.text.contains(QStringLiteral("架空の部品249"))) lastClaim = &op;
            if (op.text.contains(QStringLiteral("架空の分野の説明文"))) field = &op;
        }
        ASSERT_TRUE(lastClaim && field);
        EXPECT_EQ(lastClaim->page, 2);
        EXPECT_EQ(field->page, 2);
        EXPECT_GT(field->y, lastClaim->y);
        EXPECT_EQ(jobs(), 1);
    }
}

// The counts at the page foot are taken at the start of every run, a range run included.
TEST_F(PrintTest, RangeRunPrintsTheCountsOfItsStart)
{
    start(4, 41, [](int i, DocFolderBuilder& d) {
        if (i == 2) d.mark(QStringLiteral("1"));
    });
    ts.state().PrintSelection = 2;
    loop->post(CmdNext);
    ts.dialogs.queue(QStringLiteral("text:1-3"));
    loop->post(CmdPrint);
    EXPECT_EQ(printedDocs(), (QStringList{QStringLiteral("特開平10-001"), QStringLiteral("特開平10-003")}));
    for (const QString& count : {QStringLiteral("全件= 4 "), QStringLiteral("必要= 3 "), QStringLiteral("不要= 1 ")}) {
        SCOPED_TRACE(count.toStdString());
        const PrintOp* op = find(count);
        ASSERT_TRUE(op);
        EXPECT_DOUBLE_EQ(op->x, 3);
        EXPECT_TRUE(find(count, 1)); // on both printed documents
    }
    // A mark set between runs counts in the next one.
    writeNeedMark(folders[3], true);
    ts.printer.clearOps();
    ts.dialogs.queue(QStringLiteral("text:1"));
    loop->post(CmdPrint);
    EXPECT_TRUE(find(QStringLiteral("不要= 2 ")));
}

// Attachments are files of the program folder, named plainly; every line of one is printed.
TEST_F(PrintTest, AttachmentsComeFromTheProgramFolderAndPrintTheirFirstHundredLines)
{
    start(2);
    batch.writeLines(QStringLiteral("x.txt"), {QStringLiteral("外のファイル")});
    ts.state().AttachFileName = QStringLiteral("S添付なし.txt");
    loop->post(CmdNext);
    for (const QString& name :
         {QStringLiteral("../x.txt"), batch.file(QStringLiteral("x.txt")), QStringLiteral("sub/x.txt")}) {
        SCOPED_TRACE(name.toStdString());
        ts.printer.clearOps();
        ts.dialogs.queue({QStringLiteral("text:") + name, QStringLiteral("OK")});
        loop->post(CmdAttachPrint);
        EXPECT_TRUE(ts.printer.ops().empty());
        EXPECT_TRUE(ts.dialogs.transcript.back().text.startsWith(
            QStringLiteral("添付ファイルは，プログラムフォルダにあるファイルの名前だけで指定してください。")));
        EXPECT_EQ(ts.state().AttachFileName, QStringLiteral("S添付なし.txt"));
        EXPECT_EQ(ts.state().PrintActive, 0);
    }

    QStringList lines;
    for (int i = 1; i <= 120; ++i) lines << QStringLiteral("添付行%1").arg(i);
    program.writeLines(QStringLiteral("long.txt"), lines);
    ts.printer.clearOps();
    ts.dialogs.queue({QStringLiteral("text:long.txt"), QStringLiteral("text:1")});
    loop->post(CmdAttachPrint);
    // The file is read to its 100th line and no further.
    const PrintOp* last = find(QStringLiteral("添付行100"));
    ASSERT_TRUE(last);
    EXPECT_FALSE(find(QStringLiteral("添付行101")));
    // Lines go on over a second sheet, never past the foot; the document starts on a sheet of its own.
    EXPECT_EQ(last->page, 2);
    for (const auto& op : ts.printer.ops())
        if (op.kind == PrintOp::Kind::Text && op.text.startsWith(QStringLiteral("添付行"))) EXPECT_LT(op.y, 274);
    const PrintOp* header = findStart(QStringLiteral("番号順"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->page, 3);
    EXPECT_DOUBLE_EQ(header->y, 0);
    EXPECT_EQ(jobs(), 1);

    // As a cover sheet: the document is named below the last line, on the second sheet.
    ts.printer.clearOps();
    ts.dialogs.queue({QStringLiteral("text:long.txt"), QStringLiteral("text:1")});
    loop->post(CmdAttachSheet);
    const PrintOp* lastLine = find(QStringLiteral("添付行100"));
    const PrintOp* counter = find(QStringLiteral(" 1／2"));
    ASSERT_TRUE(lastLine && counter);
    EXPECT_EQ(counter->page, 2);
    EXPECT_DOUBLE_EQ(counter->y, lastLine->y + 4 + 4);
    ASSERT_TRUE(findStart(QStringLiteral("番号順")));
    EXPECT_EQ(findStart(QStringLiteral("番号順"))->page, 3);
}

// An attachment line of 80 letters is wider than the paper: it goes on under itself inside the
// printable width, and the page's head and the document move down by the line it takes.
TEST_F(PrintTest, LongAttachmentLineGoesOnUnderItself)
{
    start(1);
    QString line;
    while (line.size() < 80) line += QStringLiteral("社外秘：開発部内回覧用、");
    line.truncate(80);
    program.writeLines(QStringLiteral("wide.txt"), {line, QStringLiteral("以上")});
    loop->post(CmdNext);
    ts.dialogs.queue({QStringLiteral("text:wide.txt"), QStringLiteral("text:1")});
    loop->post(CmdAttachPrint);
    QString joined;
    QList<double> ys;
    for (const auto& op : ts.printer.ops()) {
        if (op.kind != PrintOp::Kind::Text || !line.contains(op.text)) continue;
        joined += op.text;
        ys << op.y;
        ts.printer.setFont(op.font);
        EXPECT_LE(op.x + ts.printer.textWidth(op.text), ts.printer.pageWidth() + 1e-9) << op.text.toStdString();
    }
    EXPECT_EQ(joined, line);
    ASSERT_EQ(ys.size(), 2);
    EXPECT_DOUBLE_EQ(ys[1], ys[0] + 4);
    ASSERT_TRUE(find(QStringLiteral("以上")));
    EXPECT_DOUBLE_EQ(find(QStringLiteral("以上"))->y, 8);
    ASSERT_TRUE(findStart(QStringLiteral("番号順")));
    EXPECT_DOUBLE_EQ(findStart(QStringLiteral("番号順"))->y, 12);
}

// "■登録公報■": a batch folder named PP… marks the job; a PP… folder above it never does.
TEST_F(PrintTest, RegisteredMarkFromTheBatchFolderOnly)
{
    const struct {
        const char* root;
        bool marked;
    } cases[] = {{"data/PP0301", true}, {"data/pp0301", true}, {"home/PPaul/Database_Data/b0301", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        ts.printer.clearOps();
        loop.reset();
        batchRoot = batch.file(QString::fromLatin1(c.root));
        start(1);
        loop->post(CmdNext);
        ts.dialogs.queue(QStringLiteral("text:1"));
        loop->post(CmdPrint);
        ASSERT_TRUE(findStart(QStringLiteral("番号順")));
        EXPECT_EQ(find(QStringLiteral("■登録公報■")) != nullptr, c.marked);
    }
}

// A page head that takes two lines beside "■登録公報■": both lines end before the mark, and the
// rule and what the page holds (the number lines, the front drawing, the text; on a further page
// the document's number line) start below them by the second line.
TEST_F(PrintTest, LongHeadStaysClearOfTheMarkAndOfThePage)
{
    QStringList claims{QStringLiteral("【請求項１】")};
    for (int i = 0; i < 400; ++i) claims << QStringLiteral("架空の部品%1を備えた装置であって，").arg(i);
    batchRoot = batch.file(QStringLiteral("data/PP0301"));
    start(1, 42, [&](int, DocFolderBuilder& d) { d.claims(claims).drawing(drawing200x150()); });
    ts.state().HeaderText = QStringLiteral("知的財産部　特許調査グループ　第二課　定期監視");
    loop->post(CmdNext);
    ts.dialogs.queue(QStringLiteral("text:1/Z"));
    loop->post(CmdPrint);
    auto& pr = ts.printer;
    const double step = 9 * 25.4 / 72;
    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        std::vector<PrintOp> head;
        double rule = -1, firstBelow = 1e9;
        for (const auto& op : pr.ops()) {
            if (op.page != page) continue;
            if (op.kind == PrintOp::Kind::Line && rule < 0) rule = op.y;
            if (op.kind == PrintOp::Kind::Text && op.x == 22 && op.y < 4) head.push_back(op);
            else if (rule >= 0 && (op.kind == PrintOp::Kind::Text || op.kind == PrintOp::Kind::Picture) &&
                     op.text != QStringLiteral("■登録公報■") && op.y < 100)
                firstBelow = std::min(firstBelow, op.y);
        }
        ASSERT_EQ(head.size(), 2u);
        for (const auto& op : head) {
            pr.setFont(op.font);
            EXPECT_LT(op.x + pr.textWidth(op.text), 160) << op.text.toStdString();
        }
        EXPECT_DOUBLE_EQ(rule, 4 + step);
        EXPECT_GT(rule, head[1].y + step);
        EXPECT_DOUBLE_EQ(firstBelow, 5 + step); // the number line's counter, the continued page's number line
    }
    const PrintOp* second = find(QStringLiteral("特開平10-001   - 2 -"));
    ASSERT_TRUE(second);
    EXPECT_DOUBLE_EQ(second->y, 5 + step);
}

TEST_F(PrintTest, EndOffersThePrintedNumberList)
{
    start(3);
    program.write(QStringLiteral("tokkyo.bmp"), "x");
    printThenEnd(QStringLiteral("1-2"));
    EXPECT_EQ(ts.dialogs.transcript.back().text, QStringLiteral("プリントした特許の番号リストをプリントしますか？"));
    const PrintOp* head = findStart(QStringLiteral("番号順"));
    ASSERT_TRUE(head);
    EXPECT_DOUBLE_EQ(head->x, 22);
    EXPECT_DOUBLE_EQ(head->y, 20);
    EXPECT_EQ(head->text, QStringLiteral("番号順　　　　***** プリント番号リスト *****  (架空調査)     PAGE= 1 "));
    const PrintOp* row = findStart(QStringLiteral("   2  2／3 特開平10-002"));
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->y, 30);
    EXPECT_EQ(jobs(), 1);
    EXPECT_EQ(display.unloads, 1);
    EXPECT_FALSE(QFileInfo::exists(program.file(QStringLiteral("tokkyo.bmp"))));

    EXPECT_EQ(printedNumberRow(7, QStringLiteral("x")), QStringLiteral("   7 x"));
    EXPECT_EQ(printedNumberRow(42, QStringLiteral("x")), QStringLiteral("  42 x"));
    EXPECT_EQ(printedNumberRow(123, QString(60, QLatin1Char('a'))),
              QStringLiteral(" 123 ") + QString(50, QLatin1Char('a')));
}

// The printed-number list under a long header: the head goes on under itself, two lines at most
// (a longer header is cut with "+"), every line on the paper and "PAGE= 1" whole at its end; the
// rows start a row lower, below the head's second line.
TEST_F(PrintTest, NumberListHeadStaysOnThePaper)
{
    const QString forty =
        QStringLiteral("知的財産部　特許調査グループ　第二課　２０２６年三月度定期監視（半導体・電池他）");
    const struct {
        QString header;
        bool cut;
    } cases[] = {{forty, false}, {forty + forty + forty, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header.size());
        loop.reset();
        ts.printer.clearOps();
        start(2);
        ts.state().HeaderText = c.header;
        printThenEnd(QStringLiteral("1-2"));
        std::vector<PrintOp> head;
        const PrintOp* firstRow = nullptr;
        for (const auto& op : ts.printer.ops()) {
            if (op.kind != PrintOp::Kind::Text) continue;
            if (op.y < 25) head.push_back(op);
            else if (!firstRow) firstRow = &op;
        }
        ASSERT_EQ(head.size(), 2u);
        auto& pr = ts.printer;
        for (const auto& op : head) {
            pr.setFont(op.font);
            EXPECT_DOUBLE_EQ(op.x, 22);
            EXPECT_LE(op.x + pr.textWidth(op.text), pr.pageWidth()) << op.text.toStdString();
        }
        EXPECT_TRUE(head[0].text.startsWith(QStringLiteral("番号順　　　　***** プリント番号リスト *****  (")));
        EXPECT_TRUE(head[1].text.endsWith(QStringLiteral(")     PAGE= 1 "))) << head[1].text.toStdString();
        EXPECT_EQ(head[1].text.contains(QStringLiteral("+)     PAGE=")), c.cut);
        if (!c.cut)
            EXPECT_EQ(head[0].text + head[1].text, QStringLiteral("番号順　　　　***** プリント番号リスト *****  (") +
                                                       c.header + QStringLiteral(")     PAGE= 1 "));
        ASSERT_TRUE(firstRow);
        EXPECT_TRUE(firstRow->text.startsWith(QStringLiteral("   1 "))) << firstRow->text.toStdString();
        EXPECT_DOUBLE_EQ(firstRow->y, 30);
        EXPECT_GT(firstRow->y, head[1].y + 10 * 25.4 / 72);
    }
}

TEST(CondenseClaims, DependentClaimsBecomeTheirShortHeading)
{
    const QString claims = QStringLiteral(
        "●【請求項１】架空の装置。\r\n【請求項２】請求項１に記載の装置において，架空の部品を備える装置。\r\n"
        "【請求項３】架空の方法。\r\n");
    EXPECT_EQ(condenseClaims(claims),
              QStringLiteral("●【請求項１】架空の装置。\r\n【請２】(従)\r\n【請求項３】架空の方法。\r\n"));
    // Claim 1 is never cut; without dependent claims the text stays.
    const QString independent = QStringLiteral("●【請求項１】架空の装置。\r\n【請求項２】架空の方法。\r\n");
    EXPECT_EQ(condenseClaims(independent), independent);
}

TEST(StructFile, DrawingNamesOfTheDrawingsSection)
{
    const QStringList lines{QStringLiteral("EMI 0005"),        QStringLiteral("x subdocument DRJ y"),
                            QStringLiteral("fig 0002"),        QStringLiteral("  fig 0003"),
                            QStringLiteral("EMI 0005"),        QStringLiteral("other"),
                            QStringLiteral("subdocument ETC"), QStringLiteral("fig 0009")};
    const QStringList names = structDrawingNames(lines);
    EXPECT_EQ(names, (QStringList{QStringLiteral("0002"), QStringLiteral("g 0003"), QStringLiteral("0005")}));
    const struct {
        const char* name;
        const char* file;
    } cases[] = {{"0003", "000003"}, {"003", "000003"}, {"g 0003", "000003"}, {"5", "000000"}, {"0012", "000012"}};
    for (const auto& c : cases)
        EXPECT_EQ(structDrawingFile(QString::fromLatin1(c.name)), QString::fromLatin1(c.file)) << c.name;
    EXPECT_TRUE(structDrawingNames({QStringLiteral("fig 0002")}).isEmpty());
}

namespace {

// A fictional drawing of the given size in pixels (96 a 25.4 mm).
QByteArray drawingOf(int w, int h) { return tovrin::test::WhitePicture(w, h, "TIFF"); }

} // namespace

TEST_F(PrintTest, DrawingPagesPlaceTheStructureFilesDrawings)
{
    const QStringList structLines{QStringLiteral("subdocument DRJ"), QStringLiteral("fig 0002"),
                                  QStringLiteral("fig 0003"), QStringLiteral("fig 0004"),
                                  QStringLiteral("subdocument ETC")};
    start(2, 42, [&](int i, DocFolderBuilder& d) {
        if (i == 1) {
            QStringList claims{QStringLiteral("【請求項１】")};
            for (int c = 0; c < 40; ++c) claims << QStringLiteral("架空の部品%1を備えた装置であって，").arg(c);
            d.claims(claims);
            for (int n = 2; n <= 6; ++n)
                d.file(QStringLiteral("00000%1").arg(n),
                       drawingOf(n == 3 ? 113 : 340, n == 3 ? 57 : 302)); // 000003: 30 x 15 mm
        } else {
            d.drawing(drawingOf(340, 302));
            d.file(QStringLiteral("000003"), drawingOf(340, 302)); // two drawings, 000004 named but missing
        }
        d.textFile(QStringLiteral("Struct"), structLines);
    });
    auto& s = ts.state();
    s.UseStructFile = 1;
    s.FigureLimit = 2;
    loop->post(CmdNext);
    ts.dialogs.queue(QStringLiteral("text:1/Z"));
    loop->post(CmdPrint);
    QList<PrintOp> pictures;
    for (const auto& op : ts.printer.ops())
        if (op.kind == PrintOp::Kind::Picture) pictures << op;
    // Two drawings loaded (the limit); the text stayed in the left column, so the first goes to
    // slot 3 beside it and is moved 15 mm left.
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_DOUBLE_EQ(pictures[0].x, 125);
    EXPECT_DOUBLE_EQ(pictures[0].y, 23);
    EXPECT_LE(pictures[0].y2, 80);
    EXPECT_LE(pictures[0].x2, 60);
    // 000003 is 30 x 15 mm (sum under 50): box 40 x 30, one step of 0.85.
    EXPECT_NEAR(pictures[1].x2, 30 * 0.85, 0.2);
    EXPECT_NEAR(pictures[1].y2, 15 * 0.85, 0.2);
    bool corner = false;
    for (const auto& op : ts.printer.ops())
        corner = corner || (op.kind == PrintOp::Kind::Line && op.x == 124 && op.y == 22 && op.x2 == 127 && op.y2 == 22);
    EXPECT_TRUE(corner);
    EXPECT_TRUE(find(QStringLiteral("　　注．図面数は 2まで。(ﾊﾞｯﾁ転送以内,本文中のｲﾒｰｼﾞ含まず)")));

    EXPECT_DOUBLE_EQ(pictures[1].x, 135); // narrower than 40 mm: 10 further right
    EXPECT_GT(pictures[1].y, pictures[0].y + pictures[0].y2);

    // Document 2: two drawing files and names for three; the missing 000004 is passed over.
    ts.printer.clearOps();
    s.FigureLimit = 99;
    ts.dialogs.queue(QStringLiteral("text:2"));
    loop->post(CmdPrint);
    // Its text ends in the left column: the front drawing stands in the right one, then the two.
    int count = 0;
    for (const auto& op : ts.printer.ops()) count += op.kind == PrintOp::Kind::Picture;
    EXPECT_EQ(count, 3);
    // Without "/" no figure note.
    EXPECT_FALSE(findStart(QStringLiteral("　　注．")));

    // No structure file read: no drawing pages.
    ts.printer.clearOps();
    s.UseStructFile = 0;
    ts.dialogs.queue(QStringLiteral("text:1/Z"));
    loop->post(CmdPrint);
    count = 0;
    for (const auto& op : ts.printer.ops()) count += op.kind == PrintOp::Kind::Picture;
    EXPECT_EQ(count, 0);
}

// A batch without structure files: the drawing pages take the drawings 000002… in their order.
// All claims under a page head of two lines, with more drawings than the first page holds: on the
// continuation page the drawings (and their corner marks) start below the page's number line
// "特開平10-001   - 2 -", which stands below the head's second line.
TEST_F(PrintTest, ContinuationDrawingsStartBelowTheNumberLine)
{
    start(1, 42, [&](int, DocFolderBuilder& d) {
        for (int n = 2; n <= 25; ++n)
            d.file(QStringLiteral("0000%1").arg(n, 2, 10, QLatin1Char('0')), drawingOf(340, 302));
    });
    ts.state().HeaderText =
        QStringLiteral("知的財産部　特許調査グループ　第二課　２０２６年三月度定期監視（半導体・電池他）");
    ts.state().UseStructFile = 1;
    loop->post(CmdNext);
    ts.dialogs.queue(QStringLiteral("text:1"));
    loop->post(CmdPrint);
    const PrintOp* number = find(QStringLiteral("特開平10-001   - 2 -"));
    ASSERT_TRUE(number);
    auto& pr = ts.printer;
    pr.setFont(number->font);
    const double numberFoot = number->y + pr.textHeight(number->text);
    double top = 1e9;
    int pictures = 0;
    for (const auto& op : pr.ops()) {
        if (op.page != number->page) continue;
        if (op.kind == PrintOp::Kind::Picture) ++pictures;
        if (op.kind == PrintOp::Kind::Picture || (op.kind == PrintOp::Kind::Line && op.y > number->y && op.y < 40))
            top = std::min(top, op.y);
    }
    ASSERT_GT(pictures, 0);
    EXPECT_GT(top, numberFoot);
}

TEST_F(PrintTest, DrawingPagesWithoutAStructureFileTakeTheNumberedDrawings)
{
    // Three drawings of different shapes, told apart by their sides' ratio however far they shrink.
    const struct {
        int w, h;
    } drawings[] = {{340, 302}, {113, 57}, {200, 150}};
    start(2, 42, [&](int i, DocFolderBuilder& d) {
        if (i == 1)
            for (int n = 0; n < 3; ++n)
                d.file(QStringLiteral("00000%1").arg(n + 2), drawingOf(drawings[n].w, drawings[n].h));
        else {
            d.drawing(drawingOf(340, 302));
            d.file(QStringLiteral("000003"), drawingOf(113, 57));
            d.textFile(QStringLiteral("Struct"), {QStringLiteral("subdocument ETC")}); // no drawings section
        }
    });
    auto& s = ts.state();
    s.UseStructFile = 1;
    loop->post(CmdNext);
    ts.dialogs.queue(QStringLiteral("text:1"));
    loop->post(CmdPrint);
    QList<PrintOp> pictures;
    for (const auto& op : ts.printer.ops())
        if (op.kind == PrintOp::Kind::Picture) pictures << op;
    // The front drawing in the right column the short text left empty, then the three, none over
    // another.
    ASSERT_EQ(pictures.size(), 4);
    EXPECT_DOUBLE_EQ(pictures[0].x, 110);
    EXPECT_DOUBLE_EQ(pictures[0].y, 24);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_NEAR(pictures[n + 1].x2 / pictures[n + 1].y2, double(drawings[n].w) / drawings[n].h, 0.02);
        for (int m = 0; m <= n; ++m)
            if (pictures[m].page == pictures[n + 1].page)
                EXPECT_FALSE(QRectF(pictures[m].x, pictures[m].y, pictures[m].x2, pictures[m].y2)
                                 .intersects(QRectF(pictures[n + 1].x, pictures[n + 1].y, pictures[n + 1].x2,
                                                    pictures[n + 1].y2)))
                    << m;
    }

    // The limit holds as with a structure file.
    ts.printer.clearOps();
    s.FigureLimit = 2;
    ts.dialogs.queue(QStringLiteral("text:1"));
    loop->post(CmdPrint);
    int count = 0;
    for (const auto& op : ts.printer.ops()) count += op.kind == PrintOp::Kind::Picture;
    EXPECT_EQ(count, 1 + 2);

    // A structure file without a drawings section lists nothing: the numbered drawings stand in.
    ts.printer.clearOps();
    s.FigureLimit = 99;
    ts.dialogs.queue(QStringLiteral("text:2"));
    loop->post(CmdPrint);
    count = 0;
    for (const auto& op : ts.printer.ops()) count += op.kind == PrintOp::Kind::Picture;
    EXPECT_EQ(count, 1 + 2);
}

TEST_F(PrintTest, TwoSidedPagesAndLargeType)
{
    QStringList claims{QStringLiteral("【請求項１】")};
    for (int i = 0; i < 700; ++i) claims << QStringLiteral("架空の部品%1を備えた装置であって，").arg(i);
    start(1, 42, [&](int, DocFolderBuilder& d) { d.claims(claims); });
    auto& s = ts.state();
    s.DuplexMode = 2;
    loop->post(CmdNext);
    ts.dialogs.queue(QStringLiteral("text:1/Z"));
    loop->post(CmdPrint);
    // Header, rule and text at 22, 20 and 21 on the front pages, 10 on the back page.
    const struct {
        int page;
        double header, rule, text;
    } pages[] = {{1, 22, 20, 21}, {2, 10, 10, 10}, {3, 22, 20, 21}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        bool header = false, rule = false, text = false;
        for (const auto& op : ts.printer.ops()) {
            if (op.page != p.page) continue;
            if (op.kind == PrintOp::Kind::Text && op.text.startsWith(QStringLiteral("番号順")))
                header = op.x == p.header;
            if (op.kind == PrintOp::Kind::Line && op.y == 4) rule = op.x == p.rule;
            if (op.kind == PrintOp::Kind::Text && op.text.contains(QStringLiteral("架空の部品")) && op.x < 80)
                text = op.x == p.text;
        }
        EXPECT_TRUE(header && rule && text);
    }
    const PrintOp* third = find(QStringLiteral("特開平10-001   - 3 -"));
    ASSERT_TRUE(third);
    EXPECT_EQ(third->page, 3);
    EXPECT_DOUBLE_EQ(third->x, 22);

    // Large type: the date alone at X 0 on the first page, at the right edge (192 mm or less, as
    // the date fits) on the second; text 3 mm lower.
    ts.printer.clearOps();
    s.PrintFontMode = 2;
    ts.dialogs.queue(QStringLiteral("text:1/Z"));
    loop->post(CmdPrint);
    QList<const PrintOp*> dates;
    for (const auto& op : ts.printer.ops())
        if (op.kind == PrintOp::Kind::Text && op.text == QStringLiteral("01-05-2026")) dates << &op;
    ASSERT_GE(dates.size(), 2);
    EXPECT_DOUBLE_EQ(dates[0]->x, 0);
    EXPECT_DOUBLE_EQ(dates[0]->y, 278);
    EXPECT_LE(dates[1]->x, 192);
    EXPECT_GT(dates[1]->x, 185);
    EXPECT_FALSE(findStart(QStringLiteral("  -")));
    const PrintOp* first = findStart(QStringLiteral("●【請求項１】"));
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->y, 19 + 2 + 4.8, 1e-9);
    EXPECT_EQ(first->font.size, 10);
    EXPECT_DOUBLE_EQ(find(QStringLiteral(" 1／1"))->x, 1);
}

// "ALL/Z": whatever number of drawings a document has, the note under its drawings never takes
// a sheet of its own (a sheet with the running head and the note but no drawing).
TEST_F(PrintTest, DrawingNoteNeverTakesASheetAlone)
{
    const QString note = QStringLiteral("　　注．図面数は");
    start(14, 42, [&](int i, DocFolderBuilder& d) {
        for (int n = 2; n <= i + 1; ++n)
            d.file(QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')), drawingOf(340, 302 + 20 * (i % 4)));
    });
    ts.state().UseStructFile = 1;
    loop->post(CmdNext);
    ts.dialogs.queue(QStringLiteral("text:ALL/Z"));
    ts.dialogs.queue(QStringLiteral("text:Y"));
    loop->post(CmdPrint);
    int sheets = 0, notes = 0;
    bool hasNote = false, hasPicture = false;
    QStringList alone;
    for (const auto& op : ts.printer.ops()) {
        if (op.kind == PrintOp::Kind::NewPage || op.kind == PrintOp::Kind::End) {
            ++sheets;
            if (hasNote && !hasPicture) alone << QStringLiteral("sheet %1").arg(sheets);
            hasNote = hasPicture = false;
            continue;
        }
        if (op.kind == PrintOp::Kind::Picture) hasPicture = true;
        if (op.kind == PrintOp::Kind::Text && op.text.startsWith(note)) {
            hasNote = true;
            ++notes;
            EXPECT_LT(op.y + 5 * 25.4 / 72, ts.printer.pageHeight() - 4) << "the note runs into the footer";
        }
    }
    EXPECT_EQ(notes, 14);
    EXPECT_TRUE(alone.isEmpty()) << alone.join(QLatin1Char(' ')).toStdString();
}

// "ALL/Z" with rows of drawings down to the page's foot: the figure note stands one line under
// the drawings, else beside the last one in the row's free width, else (the row has none) the last
// drawing goes to the next sheet with the note under it. No note meets a drawing (the output
// rules fail any that does), none runs into the footer, no sheet holds a note alone; no drawing
// reaches the footer.
TEST_F(PrintTest, FigureNoteStandsClearOfTheDrawingsAboveTheFooter)
{
    const QString note = QStringLiteral("　　注．図面数は");
    // Rows of small drawings, then a tall last one; the case of each document's note.
    struct Doc {
        int small;       // small drawings before the last
        int smallHeight; // their height in pixels
        int lastWidth;   // the last drawing's width in pixels
        int lastHeight;
        const char* note; // under, beside, carried
    };
    const Doc docs[] = {
        {13, 197, 150, 308, "under"},
        {14, 197, 150, 316, "beside"},
        {16, 197, 210, 316, "carried"},
        {14, 201, 210, 316, "beside"},
    };
    start(4, 42, [&](int i, DocFolderBuilder& d) {
        const Doc& doc = docs[i - 1];
        for (int n = 2; n <= doc.small + 2; ++n)
            d.file(QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')),
                   n <= doc.small + 1 ? drawingOf(340, doc.smallHeight) : drawingOf(doc.lastWidth, doc.lastHeight));
    });
    ts.state().UseStructFile = 1;
    loop->post(CmdNext);
    ts.dialogs.queue(QStringLiteral("text:ALL/Z"));
    ts.dialogs.queue(QStringLiteral("text:Y"));
    loop->post(CmdPrint);
    const double footer = ts.printer.pageHeight() - 4;
    QList<QRectF> pictures;
    QStringList cases;
    for (const auto& op : ts.printer.ops()) {
        if (op.kind == PrintOp::Kind::NewPage || op.kind == PrintOp::Kind::End) {
            pictures.clear();
            continue;
        }
        if (op.kind == PrintOp::Kind::Picture) {
            pictures << QRectF(op.x, op.y, op.x2, op.y2);
            EXPECT_LT(op.y + op.y2, footer) << "a drawing reaches the footer on page " << op.page;
        }
        if (op.kind != PrintOp::Kind::Text || !op.text.startsWith(note)) continue;
        ASSERT_FALSE(pictures.isEmpty()) << "a note alone on page " << op.page;
        EXPECT_LT(op.y + 5 * 25.4 / 72, footer) << "the note runs into the footer";
        const QRectF last = pictures.last();
        if (op.page > 1 && pictures.size() == 1 && op.y > last.bottom()) cases << QStringLiteral("carried");
        else if (op.y > last.bottom()) cases << QStringLiteral("under");
        else if (op.x > last.right()) cases << QStringLiteral("beside");
        else cases << QStringLiteral("over");
    }
    QStringList expected;
    for (const Doc& doc : docs) expected << QString::fromLatin1(doc.note);
    EXPECT_EQ(cases, expected);
}

// An attachment that leaves less room than the head, the front drawing and a text line need: the
// document starts on the next sheet, its drawing above the foot and every claims line on the
// paper (cut with "+" on the one page of "41", whole over the pages of "42").
class AttachmentRoomTest : public PrintTest, public ::testing::WithParamInterface<int> {};

TEST_P(AttachmentRoomTest, AttachmentWithoutRoomForTheHeadMovesTheDocumentOn)
{
    const int format = GetParam();
    QStringList claims{QStringLiteral("【請求項１】")};
    for (int i = 0; i < 250; ++i) claims << QStringLiteral("架空の部品%1を備えた装置であって，").arg(i);
    QStringList attachment;
    for (int i = 1; i <= 45; ++i) attachment << QStringLiteral("回覧%1").arg(i); // 180 mm
    start(1, format, [&](int, DocFolderBuilder& d) { d.claims(claims).drawing(drawingOf(302, 454)); });
    program.writeLines(QStringLiteral("att.txt"), attachment);
    loop->post(CmdNext);
    ts.dialogs.queue({QStringLiteral("text:att.txt"), QStringLiteral("text:1")});
    loop->post(CmdAttachPrint);
    ASSERT_TRUE(find(QStringLiteral("回覧45")));
    EXPECT_EQ(find(QStringLiteral("回覧45"))->page, 1);
    const PrintOp* header = findStart(QStringLiteral("番号順"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->page, 2);
    EXPECT_DOUBLE_EQ(header->y, 0);
    int pictures = 0;
    QString body;
    const PrintOp* last = nullptr;
    for (const auto& op : ts.printer.ops()) {
        if (op.kind == PrintOp::Kind::Picture) {
            ++pictures;
            EXPECT_LE(op.y + op.y2, ts.printer.pageHeight() - 4) << op.page;
        }
        // The claims lines: 9.3 pt, as the head's parties and class lines.
        if (op.kind != PrintOp::Kind::Text || op.page < 2 || op.font.size != 9.3) continue;
        EXPECT_LT(op.y, 274 + 4.8) << op.text.toStdString();
        body += op.text;
        last = &op;
    }
    EXPECT_GE(pictures, 1);
    ASSERT_TRUE(last);
    if (format == 41) {
        EXPECT_TRUE(last->text.endsWith(QLatin1Char('+'))) << last->text.toStdString();
    } else {
        for (int i = 0; i < 250; ++i)
            EXPECT_TRUE(body.contains(QStringLiteral("架空の部品%1を備えた装置であって，").arg(i))) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(OnePageAndAllClaims, AttachmentRoomTest, ::testing::Values(41, 42));

// A cover sheet whose attachment ends a few lines above the foot: the document is named at the
// top of the next sheet, never below the paper; the document itself follows on a sheet of its own.
TEST_F(PrintTest, CoverSheetUnderAnAttachmentNearTheFoot)
{
    start(1);
    QStringList attachment;
    for (int i = 1; i <= 66; ++i) attachment << QStringLiteral("回覧%1").arg(i); // 264 mm
    program.writeLines(QStringLiteral("cover.txt"), attachment);
    loop->post(CmdNext);
    ts.dialogs.queue({QStringLiteral("text:cover.txt"), QStringLiteral("text:1")});
    loop->post(CmdAttachSheet);
    const PrintOp* lastLine = find(QStringLiteral("回覧66"));
    const PrintOp* counter = find(QStringLiteral(" 1／1"));
    const PrintOp* title = find(QStringLiteral("架空装置1"));
    ASSERT_TRUE(lastLine && counter && title);
    EXPECT_EQ(lastLine->page, 1);
    EXPECT_EQ(counter->page, 2);
    EXPECT_DOUBLE_EQ(counter->y, 4);
    EXPECT_EQ(title->page, 2);
    EXPECT_DOUBLE_EQ(title->y, 20);
    ASSERT_TRUE(findStart(QStringLiteral("番号順")));
    EXPECT_EQ(findStart(QStringLiteral("番号順"))->page, 3);
}

// Documents whose first section ends on each line around either column's foot, claims or
// field text first, one page ("41") and all claims ("42", without "Z"): every body line stands in
// one of the two columns, the second section's first line is printed, and "+" ends the last line
// exactly where text of the document is left unprinted.
class ColumnFootTest : public PrintTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(ColumnFootTest, NothingPastTheRightColumnsLastLine)
{
    const auto [format, claimsFirst] = GetParam();
    initialViewClaims = claimsFirst ? 2 : 1;
    const QString unit = QStringLiteral("架空の基板と部品");
    constexpr int kDocs = 72;
    // The first section: from about ten lines under the left column's foot to ten over, then
    // likewise around the right column's, in steps under a line; it ends with "〆". The second one
    // starts with "◆" and ends with "◇".
    const auto firstSection = [&](int i) {
        return unit.repeated(i <= kDocs / 2 ? 125 + 2 * i : 300 + 2 * (i - kDocs / 2)) + QStringLiteral("〆");
    };
    const QString second = QStringLiteral("◆架空の分野の説明。◇");
    start(kDocs, format, [&](int i, DocFolderBuilder& d) {
        const QString first = firstSection(i);
        d.claims({QStringLiteral("【請求項１】"), claimsFirst ? first : second});
        d.field({QStringLiteral("【産業上の利用分野】"), claimsFirst ? second : first});
    });
    loop->post(CmdNext);
    ts.dialogs.queue({QStringLiteral("text:ALL"), QStringLiteral("text:Y")});
    loop->post(CmdPrint);

    std::vector<std::vector<const PrintOp*>> docs(1);
    for (const auto& op : ts.printer.ops()) {
        if (op.kind == PrintOp::Kind::End) docs.emplace_back();
        else if (op.kind == PrintOp::Kind::Text && op.font.size == 9.3 && !op.font.bold) docs.back().push_back(&op);
    }
    docs.pop_back();
    ASSERT_EQ(int(docs.size()), kDocs);
    int endsAtTheFoot = 0, endsAtTheLeftFoot = 0;
    for (int i = 0; i < kDocs; ++i) {
        SCOPED_TRACE(i + 1);
        QString printed;
        for (const PrintOp* op : docs[size_t(i)]) {
            EXPECT_TRUE(op->x == 21 || op->x == 109) << op->x << " " << op->text.toStdString();
            printed += op->text.endsWith(QLatin1Char('+')) ? op->text.chopped(1) : op->text;
            if (op->text.contains(QStringLiteral("〆")) && op->y >= 274)
                ++(op->x == 109 ? endsAtTheFoot : endsAtTheLeftFoot);
        }
        ASSERT_FALSE(docs[size_t(i)].empty());
        const QString whole = (claimsFirst ? QStringLiteral("●【請求項１】") : QStringLiteral("●【分野】")) +
                              firstSection(i + 1) +
                              (claimsFirst ? QStringLiteral("●【分野】") : QStringLiteral("●【請求項１】")) + second;
        // "41" prints what its page holds; "42" every line, the second section's first included.
        const bool complete = printed.startsWith(whole);
        if (format == 42) EXPECT_TRUE(complete) << printed.toStdString();
        if (format == 42) EXPECT_TRUE(printed.contains(QStringLiteral("◆"))) << "the second section's first line";
        int pluses = 0;
        for (const PrintOp* op : docs[size_t(i)]) pluses += op->text.endsWith(QLatin1Char('+'));
        EXPECT_EQ(pluses, complete ? 0 : 1);
        if (!complete) EXPECT_TRUE(docs[size_t(i)].back()->text.endsWith(QLatin1Char('+')));
    }
    // The sweep met the cases: a first section ending on either column's last line.
    EXPECT_GE(endsAtTheFoot, 1);
    EXPECT_GE(endsAtTheLeftFoot, 1);
}

INSTANTIATE_TEST_SUITE_P(BothFormatsAndOrders, ColumnFootTest,
                         ::testing::Combine(::testing::Values(41, 42), ::testing::Bool()));

// "別紙添付ﾌﾟﾘﾝﾄ" under notes from one line to the foot, in normal and in large type: the texts of
// the cover sheet (the note, the counter, the number line, the parties, the class line and the
// title) never meet one another, and all of them stand on the paper.
TEST_F(PrintTest, CoverSheetTextsNeverMeetInEitherTypeSize)
{
    start(1);
    loop->post(CmdNext);
    auto& pr = ts.printer;
    for (const int fontMode : {1, 2}) {
        ts.state().PrintFontMode = fontMode;
        for (int lines = 1; lines <= 70; ++lines) {
            SCOPED_TRACE(testing::Message() << "type " << fontMode << ", " << lines << " lines");
            QStringList note;
            for (int i = 1; i <= lines; ++i) note << QStringLiteral("回覧%1").arg(i);
            program.writeLines(QStringLiteral("cover.txt"), note);
            pr.clearOps();
            ts.dialogs.queue({QStringLiteral("text:cover.txt"), QStringLiteral("text:1")});
            loop->post(CmdAttachSheet);
            const PrintOp* header = findStart(QStringLiteral("番号順"));
            const PrintOp* title = find(QStringLiteral("架空装置1"));
            ASSERT_TRUE(header && title);
            ASSERT_LT(title->page, header->page);
            std::vector<const PrintOp*> texts;
            for (const auto& op : pr.ops())
                if (op.kind == PrintOp::Kind::Text && op.page < header->page && !op.text.trimmed().isEmpty())
                    texts.push_back(&op);
            const auto ink = [](const PrintOp* op) {
                return test::rules::inkBox({op->text, op->x, op->y, op->page, op->font});
            };
            for (size_t a = 0; a < texts.size(); ++a) {
                EXPECT_LE(ink(texts[a]).bottom(), pr.pageHeight()) << texts[a]->text.toStdString();
                for (size_t b = 0; b < a; ++b)
                    if (texts[a]->page == texts[b]->page)
                        EXPECT_FALSE(ink(texts[a]).adjusted(0.05, 0.05, -0.05, -0.05).intersects(ink(texts[b])))
                            << texts[a]->text.toStdString() << " meets " << texts[b]->text.toStdString();
            }
        }
    }
}

// "ALL" in "42" without "/Z" on one-drawing documents whose text ends in the left column, one of
// them under an attachment that moves it to a sheet of its own: the front drawing is printed at
// its place in the empty right column, once.
TEST_F(PrintTest, PendingFrontDrawingIsPrintedWhenTheTextEndsInTheLeftColumn)
{
    start(2, 42, [](int, DocFolderBuilder& d) { d.drawing(drawing200x150()); });
    QStringList attachment;
    for (int i = 1; i <= 60; ++i) attachment << QStringLiteral("回覧%1").arg(i); // 240 mm
    program.writeLines(QStringLiteral("att.txt"), attachment);
    loop->post(CmdNext);
    for (const bool attached : {false, true}) {
        SCOPED_TRACE(attached);
        ts.printer.clearOps();
        if (attached) {
            ts.dialogs.queue({QStringLiteral("text:att.txt"), QStringLiteral("text:ALL"), QStringLiteral("text:Y")});
            loop->post(CmdAttachPrint);
        } else {
            ts.dialogs.queue({QStringLiteral("text:ALL"), QStringLiteral("text:Y")});
            loop->post(CmdPrint);
        }
        QList<PrintOp> pictures;
        for (const auto& op : ts.printer.ops())
            if (op.kind == PrintOp::Kind::Picture) pictures << op;
        ASSERT_EQ(pictures.size(), 2); // one a document
        for (const auto& p : pictures) {
            EXPECT_DOUBLE_EQ(p.x, 110);
            EXPECT_NEAR(p.x2, 77.48, 0.02);
        }
        if (attached) {
            // Under the header of the document's own sheet, after the attachment's.
            const PrintOp* header = findStart(QStringLiteral("番号順"));
            ASSERT_TRUE(header);
            EXPECT_EQ(pictures[0].page, header->page);
            EXPECT_GT(header->page, find(QStringLiteral("回覧60"))->page);
        }
    }
}
