/*
 * Drives the US-document job end to end through a TestSession, one scenario per test. Each test
 * writes a batch of document folders, records it in the session state with an output mode code and
 * order, queues the dialog answers, runs jobrunner::UsJob and then inspects what came out. Mode
 * "12" (printed form) and "3" (compact list) go to the session's recording printer, whose ops are
 * checked by position in millimetres, font and page. "6", "7" and "8" write a list file, and "5"
 * types into a word document made by a swapped-in factory. The fakes below record what the job
 * sends to the window, the word document and the drawing converter, so that the tests can compare
 * it afterwards.
 */
#include "support/Text.h"
#include "support/UsDocFolder.h"

#include "jobrunner/DocumentFiles.h"
#include "jobrunner/UsJob.h"
#include "platform/DrawingConverter.h"
#include "platform/WordDocument.h"
#include "support/HostileFiles.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::test;
using namespace tovrin::test::us;
using platform::PrintOp;

namespace {

// Records every call the job makes on its window: written lines in order, progress texts, the
// frame's last visibility and whether the end button was shown. clearSurface empties `surface`, so
// a subclass has to keep its own copy to see lines written before a clear.
struct FakeView : jobrunner::UsJobView {
    QStringList surface, progress;
    bool frameShown = false, endButton = false;
    void clearSurface() override { surface.clear(); }
    void writeLine(const QString& t) override { surface << t; }
    void showProgress(const QString& t) override { progress << t; }
    void setFrameVisible(bool v) override { frameShown = v; }
    void showEndButton() override { endButton = true; }
};

// Filled by FakeWord; it outlives the document object, so a test can read it after the job has
// destroyed that object.
struct WordLog {
    QString templatePath, outputPath;
    QStringList paragraphs;
    int pictures = 0, breaks = 0;
    bool saved = false;
};

// Writes nothing to disk; each call is noted in the WordLog it was given, so the log must outlive
// this object.
class FakeWord : public platform::WordDocument {
public:
    explicit FakeWord(WordLog& log) : m_log(log) {}
    bool open(const QString& t, const QString& o) override
    {
        m_log.templatePath = t;
        m_log.outputPath = o;
        return true;
    }
    // Typed text only collects here; nothing reaches the log until insertParagraph, so text typed
    // after the last paragraph break is never logged.
    void typeText(const QString& text) override { m_current += text; }
    // One logged paragraph per call, holding everything typed since the previous call, which may
    // be empty.
    void insertParagraph() override
    {
        m_log.paragraphs << m_current;
        m_current.clear();
    }
    // Only the count of pasted pictures is kept, not their content.
    void pastePicture(const QImage&) override { ++m_log.pictures; }
    void insertPageBreak() override { ++m_log.breaks; }
    // Marks the log as saved and reports success, so the job's save path is always taken.
    bool saveAndClose() override { return m_log.saved = true; }
    void discard() override {}

private:
    WordLog& m_log;
    QString m_current;
};

// Converts by writing a small bitmap, as the drawing converter does.
struct FakeConverter : platform::DrawingConverter {
    // Number of convert calls, including any for a source that did not exist.
    int calls = 0;
    bool convert(const QString& source, const QString& target) override
    {
        ++calls;
        // A missing source gives a failed conversion with no target file; otherwise the target is
        // an 8×8 white BMP, so a later load of the image succeeds.
        if (!QFile::exists(source)) return false;
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::white);
        return img.save(target, "BMP");
    }
};

// Fixture with one temporary directory, one test session and one recording view. `folders` holds
// the document folder paths that setUpJob wrote, in table order.
struct UsJobTest : ::testing::Test {
    TempDir tmp;
    TestSession ts;
    FakeView view;
    std::vector<QString> folders;

    // Writes one document folder per UsDoc under the batch folder, records them in the session
    // state and fills the state fields the job reads for heads and file names. PrintSelection is
    // set to 2 so that a test can see the job change it (the first test expects 1 afterwards).
    void setUpJob(const std::vector<UsDoc>& docs, const QString& code, int order = 1, const QString& batch = S("batch"))
    {
        std::vector<DocFolderBuilder> builders;
        for (const auto& d : docs) builders.push_back(usFolder(d));
        folders = writeBatch(tmp.file(batch), builders);
        auto& st = ts.state();
        // The program folder is a separate subfolder, so work files the job leaves there can be
        // told apart from the data folder's files.
        recordBatch(st, tmp.file(batch), folders);
        st.DataFolder = tmp.path();
        st.ProgramFolder = tmp.mkdir(S("program"));
        st.OutputModeCode = code;
        st.OutputOrder = order;
        st.PrintSelection = 2;
        st.HeaderText = S("Team A");
        st.ProductTitle = S("Tovrin");
        st.VersionText = S("V8.342");
        st.ServerAddress = S("morvel.example");
        st.OutputFileName = S("uslist.txt");
    }
    // The default answers are "Y" typed into the first question and OK on the end message. Any
    // answer the job does not consume fails the second check, and a job that never reaches its end
    // fails the first.
    void run(const QStringList& answers = {S("text:Y"), S("OK")})
    {
        for (const auto& a : answers) ts.dialogs.queue(a);
        jobrunner::UsJob job(*ts.session, view);
        job.run();
        EXPECT_TRUE(ts.programEnd.ended());
        EXPECT_TRUE(ts.dialogs.unanswered.isEmpty()) << qPrintable(ts.dialogs.unanswered.join(S("; ")));
    }
    // Copies only the Text ops, in the order they were printed.
    std::vector<PrintOp> texts() const
    {
        std::vector<PrintOp> out;
        for (const auto& op : ts.printer.ops())
            if (op.kind == PrintOp::Kind::Text) out.push_back(op);
        return out;
    }
    // Returns the first Text op with exactly this text, or null. The pointer points into the
    // printer's op list and is only good while that list is left unchanged.
    const PrintOp* findText(const QString& text) const
    {
        for (const auto& op : ts.printer.ops())
            if (op.kind == PrintOp::Kind::Text && op.text == text) return &op;
        return nullptr;
    }
    // Adds the bool comparison result to the count, 1 for each op of this kind.
    int count(PrintOp::Kind kind) const
    {
        int n = 0;
        for (const auto& op : ts.printer.ops()) n += op.kind == kind;
        return n;
    }
};

} // namespace

// Three documents on the printed form fit one page in bands 92 mm apart: the serials stand at y 6,
// 98 and 190.
TEST_F(UsJobTest, ThreePerPageFormInTableOrder)
{
    setUpJob(threeDocs(), S("12"));
    run();
    // The job stores its own print selection back into the state, replacing the fixture's 2.
    EXPECT_EQ(ts.state().PrintSelection, 1);
    EXPECT_EQ(ts.dialogs.messages(), QStringList{S("終了 (QZUS2)")});
    EXPECT_EQ(ts.dialogs.transcript.front().text, S("件数は妥当ですか？\n\n処理を実行して良いですか？"));
    EXPECT_EQ(ts.dialogs.transcript.front().title, S("　"));
    EXPECT_TRUE(view.endButton);
    EXPECT_FALSE(view.frameShown);
    // The last progress text shows the count done over the total, 3 of 3.
    EXPECT_EQ(view.progress.last(), S("　　処理中   3 / 3 "));

    // Every document is taken, the one marked not needed too, each in its band.
    struct Want {
        const char* text;
        double x, y, size;
        bool bold;
    } wants[] = {
        {"【古い順】            Tovrin V8.342 for Morvel　(Team A)", 30, 0, 9, false},
        {" 1 / 3 ", 17, 6, 6, false},
        {"5,123,456", 17, 8, 11, true},
        {"(Jun. 2, 1998)  08/111,456 (Mar. 3, 1996)  12項 (9頁)", 17 + 17.43 + 1, 8, 10, false}, // after "5,123,456"
        {"Alpha Widgets Inc.", 17, 12, 10, true},
        {"271/10.01   <B65H3/06>", 17, 16, 10, false},
        {"Sheet feeding apparatus ", 17, 16.5 + 3.9, 10.5, false},
        {" 2 / 3 ", 17, 98, 6, false},
        // No issue date (a published application): named by its number all the same.
        {"5,123,457", 17, 100, 11, true},
        {"08/111,457 (Mar. 3, 1996)  12項 (9頁)", 17 + 17.43 + 1, 100, 10, false},
        {"No Assignee", 17, 104, 10, false},
        {"Ink ribbon cassette ", 17, 92 + 16.5 + 3.9, 10.5, false},
        {" 3 / 3 ", 17, 190, 6, false},
        {"5,123,458", 17, 192, 11, true},
        {"01-05-2026", 20, 282, 8, false},
        {"- 1 -", 98, 282, 8, false},
    };
    // The filing line's x is the number's x (17) plus the width of "5,123,456" in its bold 11 pt
    // face (17.43 mm) plus a 1 mm gap, about 35.43; x is compared to 0.01 mm for that reason, y to
    // 1e-6.
    for (const auto& w : wants) {
        SCOPED_TRACE(w.text);
        const PrintOp* op = findText(S(w.text));
        ASSERT_NE(op, nullptr);
        EXPECT_NEAR(op->x, w.x, 0.01);
        EXPECT_NEAR(op->y, w.y, 1e-6);
        EXPECT_DOUBLE_EQ(op->font.size, w.size);
        EXPECT_EQ(op->font.bold, w.bold);
    }
    // The assignee's face is checked apart from the table, which compares only size and weight.
    EXPECT_EQ(findText(S("Alpha Widgets Inc."))->font.name, S("ＭＳ Ｐゴシック"));
    // The inventors follow the assignee on the same line, in regular type.
    const PrintOp* inventors = findText(S("  <Hanako Kita, Springfield>"));
    ASSERT_NE(inventors, nullptr);
    EXPECT_FALSE(inventors->font.bold);
    // The inventors are a separate op, so all the test can state about their place is that they
    // start right of the line start at 17.
    EXPECT_GT(inventors->x, 17.0);
    // The abstract and the claims go in justified lines in the first column.
    const PrintOp* abs = nullptr;
    for (const auto& op : ts.printer.ops())
        if (!abs && op.text.startsWith(S("ABSTRACT:"))) abs = &op;
    ASSERT_NE(abs, nullptr);
    EXPECT_EQ(abs->font.name, S("ＭＳ Ｐ明朝"));
    EXPECT_TRUE(abs->text.simplified().startsWith(S("ABSTRACT: A sheet feeder has a roller.")))
        << abs->text.toStdString();
    // The abstract's first line is two 3.9 mm lines below 17, at 24.8.
    EXPECT_NEAR(abs->y, 17 + 3.9 * 2, 1e-6);
    const PrintOp* claims = nullptr;
    for (const auto& op : ts.printer.ops())
        if (!claims && op.text.startsWith(S("CLAIMS:"))) claims = &op;
    ASSERT_NE(claims, nullptr);
    EXPECT_TRUE(claims->text.simplified().startsWith(S("CLAIMS: 1. A sheet feeder"))) << claims->text.toStdString();
    // One empty line between the abstract's last line and the claims.
    const PrintOp* beforeClaims = claims - 1;
    EXPECT_NEAR(claims->y - beforeClaims->y, 2 * 3.9, 1e-6);
    EXPECT_GT(beforeClaims->y, abs->y - 1e-6);
    // The third band's abstract runs into the second column.
    bool secondColumn = false;
    // Exact x 107 is the second column's start; y above 184 puts the op inside the third band.
    for (const auto& op : texts()) secondColumn |= op.x == 107.0 && op.y > 184;
    EXPECT_TRUE(secondColumn);

    // Rules: head, three bands, foot; one page, ended.
    std::vector<double> ruleYs;
    for (const auto& op : ts.printer.ops())
        if (op.kind == PrintOp::Kind::Line) ruleYs.push_back(op.y);
    // One head rule at 4 mm, a rule under each of the three bands (97, 189, 281), and the foot
    // rule at 281 again.
    EXPECT_EQ(ruleYs, (std::vector<double>{4, 97, 189, 281, 281}));
    EXPECT_EQ(count(PrintOp::Kind::NewPage), 0);
    EXPECT_EQ(count(PrintOp::Kind::End), 1);
}

// Seven- and eight-digit numbers, with and without commas, on the form and on the compact list:
// the number is in the page's face for every document, and the issue date starts right of it,
// never nearer than 15 mm from its start.
TEST_F(UsJobTest, EntryGoesOnRightOfTheNumber)
{
    // Both seven- and eight-digit numbers, written with and without commas, so that the filing
    // line's place is tested against numbers of different widths.
    const QString numbers[] = {S("5123456"), S("10123456"), S("5,123,456"), S("10,123,456"), S("5123457")};
    std::vector<UsDoc> docs;
    int i = 0;
    // A braced initializer list evaluates its elements left to right, so `i++` runs before
    // `.arg(i)`: the first document gets folder US05123456 and the date "Jun. 1, 2019", and the
    // checking loop's `++day` gives 1 for it.
    for (const QString& n : numbers)
        docs.push_back({S("US0%1").arg(5123456 + i++),
                        n,
                        S("Jun. %1, 2019").arg(i),
                        S("Sheet feeder"),
                        S("Alpha Widgets Inc."),
                        {S("[57]ABSTRACT: A sheet feeder has a roller.")},
                        {S("CLAIMS:"), S("1. A sheet feeder.")}});
    // Each output code runs on a fresh fixture of its own, so the ops of one run never mix with
    // the other's.
    for (const QString code : {S("12"), S("3")}) {
        SCOPED_TRACE(code.toStdString());
        // A local subclass of the fixture that can be built as a value; TestBody has to be
        // overridden because the test base declares it pure.
        struct Run : UsJobTest {
            void TestBody() override {}
        } f;
        f.setUpJob(docs, code);
        f.run();
        // The end message carries the program's title.
        EXPECT_EQ(f.ts.dialogs.transcript.back().text, S("終了 (QZUS2)"));
        EXPECT_EQ(f.ts.dialogs.transcript.back().title, S("Tovrin"));
        int day = 0;
        for (const QString& n : numbers) {
            SCOPED_TRACE(n.toStdString());
            ++day;
            const PrintOp* number = f.findText(n);
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->font.name, S("ＭＳ 明朝"));
            EXPECT_TRUE(number->font.bold);
            RecordingPrinter measure;
            measure.setFontName(number->font.name);
            measure.setFontSize(number->font.size);
            measure.setBold(true);
            // The number's right end is measured again with a printer set to the face, size and
            // weight it was printed in, so this needs no width constant.
            const double end = number->x + measure.textWidth(n);
            const PrintOp* filing = nullptr;
            for (const auto& op : f.ts.printer.ops())
                if (!filing && op.text.startsWith(S("(Jun. %1, 2019)").arg(day))) filing = &op;
            ASSERT_NE(filing, nullptr);
            EXPECT_NEAR(filing->y, number->y, 1e-6);
            EXPECT_GT(filing->x, end);
            // The filing line never starts left of 32 mm, which is 15 mm right of the 17 mm line
            // start; a longer number pushes it further right.
            EXPECT_GE(filing->x, 32 - 1e-6);
            // A seven-digit number keeps its place at 15 mm.
            if (n.size() == 7) EXPECT_DOUBLE_EQ(filing->x, 32);
        }
    }
}

TEST_F(UsJobTest, OrderOneIsTableOrderAnyOtherIsReversed)
{
    // Order 1 keeps table order; 2 and 7 show that every value other than 1 reverses it.
    const struct {
        int order;
        QStringList numbers;
        const char* orderText;
    } cases[] = {
        {1, {S("5,123,456"), S("5,123,457"), S("5,123,458")}, "【古い順】"},
        {2, {S("5,123,458"), S("5,123,457"), S("5,123,456")}, "【新しい順】"},
        {7, {S("5,123,458"), S("5,123,457"), S("5,123,456")}, "【新しい順】"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        TempDir dir;
        TestSession s;
        FakeView v;
        std::vector<DocFolderBuilder> builders;
        for (const auto& d : threeDocs()) builders.push_back(usFolder(d));
        const auto paths = writeBatch(dir.file(S("b")), builders);
        recordBatch(s.state(), dir.file(S("b")), paths);
        s.state().OutputModeCode = S("12");
        s.state().OutputOrder = c.order;
        s.state().ProgramFolder = dir.path();
        s.dialogs.queue({S("text:Y"), S("OK")});
        // The job is run as a temporary here, with its own session and view, outside the fixture.
        jobrunner::UsJob(*s.session, v).run();
        QStringList numbers, ordinals;
        for (const auto& op : s.printer.ops()) {
            if (op.kind != PrintOp::Kind::Text) continue;
            if (op.text.startsWith(S("5,123,"))) numbers << op.text;
            if (op.text.contains(S(" / 3 "))) ordinals << op.text;
        }
        EXPECT_EQ(numbers, c.numbers);
        // Reversing changes only which document comes first; the serials still count up from 1.
        EXPECT_EQ(ordinals, (QStringList{S(" 1 / 3 "), S(" 2 / 3 "), S(" 3 / 3 ")}));
        bool headed = false;
        for (const auto& t : s.printedTexts()) headed |= t.startsWith(S(c.orderText));
        EXPECT_TRUE(headed);
        EXPECT_TRUE(v.surface.isEmpty()); // cleared at the end
    }
}

TEST_F(UsJobTest, FourDocumentsMakeTwoPages)
{
    auto docs = threeDocs();
    // A fourth document with empty abstract and claims; three bands fill a page, so it opens page
    // 2.
    docs.push_back({S("US05123459"), S("5,123,459"), S("Aug. 4, 1998"), S("Fourth"), S("Delta"), {}, {}, false, false});
    setUpJob(docs, S("12"));
    run();
    EXPECT_EQ(count(PrintOp::Kind::NewPage), 1);
    const PrintOp* fourth = findText(S(" 4 / 4 "));
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->page, 2);
    // On the new page the first band's serial is at 6 mm again, as on page 1.
    EXPECT_DOUBLE_EQ(fourth->y, 6);
    QStringList pageNumbers;
    int heads = 0;
    for (const auto& op : texts()) {
        // The page number is prefixed with the page it was printed on, giving e.g. "1- 1 -", so
        // both the number and its page are compared at once.
        if (op.text.startsWith(S("- "))) pageNumbers << QString::number(op.page) + op.text;
        heads += op.text.startsWith(S("【古い順】"));
    }
    EXPECT_EQ(pageNumbers, (QStringList{S("1- 1 -"), S("2- 2 -")}));
    EXPECT_EQ(heads, 2);
}

TEST_F(UsJobTest, CompactListLinesEveryFourMillimetres)
{
    // On the compact list each line is 4 mm below the last: serial at 6, number 8, parties 12,
    // class 16, title 20, abstract from 24. The next serial comes 6 mm after the entry's last
    // line: 24 → 30, and 44 → 50 for the second entry, which has no abstract.
    setUpJob(threeDocs(), S("3"));
    run();
    const struct {
        const char* text;
        double x, y;
    } wants[] = {
        {" 1 / 3 ", 17, 6},
        {"5,123,456", 17, 8},
        {"(Jun. 2, 1998)  08/111,456 (Mar. 3, 1996)  12項 (9頁)", 17 + 17.43 + 1, 8}, // after "5,123,456"
        {"Alpha Widgets Inc. <Hanako Kita, Springfield>", 17, 12},
        {"271/10.01   <B65H3/06>", 17, 16},
        {"Sheet feeding apparatus", 17, 20},
        {" 2 / 3 ", 17, 2 + 4 * 7}, // after the one abstract line at 24
        {"5,123,457", 17, 32},
        {"08/111,457 (Mar. 3, 1996)  12項 (9頁)", 17 + 17.43 + 1, 32},
        {"No Assignee <Hanako Kita, Springfield>", 17, 36},
        {"Ink ribbon cassette", 17, 44},
        {" 3 / 3 ", 17, 2 + 4 * 12}, // the second has no abstract
    };
    // x is compared to 0.01 mm because the filing lines start after a measured number width; y
    // values are exact multiples on this list.
    for (const auto& w : wants) {
        SCOPED_TRACE(w.text);
        const PrintOp* op = findText(S(w.text));
        ASSERT_NE(op, nullptr);
        EXPECT_NEAR(op->x, w.x, 0.01);
        EXPECT_DOUBLE_EQ(op->y, w.y);
    }
    EXPECT_EQ(findText(S("Sheet feeding apparatus"))->font.name, S("ＭＳ Ｐゴシック"));
    EXPECT_DOUBLE_EQ(findText(S("Sheet feeding apparatus"))->font.size, 11);
    // The abstract in pieces of 102 characters, one a line.
    const PrintOp* piece = findText(S("ABSTRACT: A sheet feeder has a roller. 【要約】紙を送る。次の文。 "));
    ASSERT_NE(piece, nullptr);
    EXPECT_DOUBLE_EQ(piece->y, 24);
    int longPieces = 0;
    // Only pieces of exactly 102 characters are counted; the last piece of each abstract may be
    // shorter.
    for (const auto& op : texts()) longPieces += op.text.size() == 102;
    EXPECT_GE(longPieces, 5);
    EXPECT_EQ(count(PrintOp::Kind::NewPage), 0);
}

// Where a printed text ends on the page, measured with the real font; a blank takes no ink.
double rightEdge(const PrintOp& op)
{
    // Measuring uses a separate printer set to the op's own font, so the recording printer under
    // test is left as it is.
    test::RecordingPrinter m;
    m.setFont(op.font);
    QString t = op.text;
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    return op.x + m.textWidth(t);
}

// Nothing printed runs off the paper: a line too wide for it breaks where the paper ends and goes
// on on the next line, at the same line start and size. Widths are measured with the real font.
TEST_F(UsJobTest, WideLinesBreakAtThePapersEdge)
{
    // The compact list: the abstract's pieces, joined, are the abstract; each is at most 102
    // characters; the parties line goes on under itself and the entry's lines move down.
    {
        setUpJob(wideDocs(), S("3"));
        run();
        // Every text must end within the page width; 1e-6 mm of slack covers rounding in the
        // measured widths.
        const double width = ts.printer.pageWidth();
        for (const auto& op : texts()) {
            SCOPED_TRACE(op.text.toStdString());
            EXPECT_LE(rightEdge(op), width + 1e-6);
        }
        // The first entry's abstract: the lines after its title, up to the next entry's head.
        QString joined;
        int shortened = 0;
        bool inAbstract = false;
        double lastY = 0;
        // The lines from the first entry's title up to the second entry's serial are collected as
        // its abstract.
        for (const auto& op : texts()) {
            if (op.text == S("Wavelength multiplexed module")) {
                inAbstract = true;
                lastY = op.y;
                continue;
            }
            if (!inAbstract) continue;
            if (op.text == S(" 2 / 2 ")) break;
            EXPECT_DOUBLE_EQ(op.x, 17);
            // Each abstract line is exactly one 4 mm line below the one before, at x 17 and 11 pt.
            EXPECT_DOUBLE_EQ(op.y, lastY + 4);
            EXPECT_DOUBLE_EQ(op.font.size, 11);
            EXPECT_LE(op.text.size(), 102);
            shortened += op.text.size() < 102;
            joined += op.text;
            lastY = op.y;
        }
        EXPECT_EQ(joined, wideAbstractText());
        // Only an abstract's last piece is short by nature, so at least two short pieces mean some
        // were cut at the paper's edge before 102 characters.
        EXPECT_GE(shortened, 2); // more than the last piece was cut at the paper's edge
        const PrintOp* parties = nullptr;
        for (const auto& op : texts())
            if (op.text.startsWith(S("Wide World"))) parties = &op;
        ASSERT_NE(parties, nullptr);
        // The parties line starts at 12 mm; its continuation (the op holding the inventors,
        // between 12 and 30) is at 16, so the class line moves from 16 to 20 and the title from 20
        // to 24.
        EXPECT_DOUBLE_EQ(parties->y, 12);
        const PrintOp* rest = nullptr;
        for (const auto& op : texts())
            if (op.text.contains(S("<Hanako Kita, Springfield>")) && op.y > 12 && op.y < 30) rest = &op;
        ASSERT_NE(rest, nullptr);
        EXPECT_DOUBLE_EQ(rest->x, 17);
        EXPECT_DOUBLE_EQ(rest->y, 16);
        ASSERT_NE(findText(S("271/10.01   <B65H3/06>")), nullptr);
        EXPECT_DOUBLE_EQ(findText(S("271/10.01   <B65H3/06>"))->y, 20);
        EXPECT_DOUBLE_EQ(findText(S("Wavelength multiplexed module"))->y, 24);
    }
}

// Today's crowded record on the printed form: 60 inventors, class codes written on one line, a
// claim with a chemical name longer than a column. The parties line stops at its third line with
// " +", the class line keeps both parts, each cut with " +", the chemical name breaks within its
// column; nothing reaches the band's rule, the next band's head stands at its place. The text
// list keeps every name.
TEST_F(UsJobTest, CrowdedRecordKeepsToItsBand)
{
    auto docs = threeDocs();
    crowd(docs[0]);
    setUpJob(docs, S("12"));
    run();
    // Every text on every page must stay within the paper's width; the later checks look only at
    // page 1's first band, above 97.
    const double width = ts.printer.pageWidth();
    std::vector<PrintOp> parties;
    const PrintOp* classLine = nullptr;
    for (const auto& op : texts()) {
        SCOPED_TRACE(op.text.toStdString());
        EXPECT_LE(rightEdge(op), width + 1e-6);
        // 97 mm is the rule under the first band, so ops at or below it belong to later bands.
        if (op.page != 1 || op.y >= 97) continue;
        // The text's bottom is its y plus its point size in mm (size × 25.4 / 72); e.g. a 10 pt
        // line at 93 ends at about 96.53, just above the rule.
        EXPECT_LE(op.y + op.font.size * 25.4 / 72, 97); // above the band's rule
        // The class line is the op with the "   <" gap that ends in '>'. Ops of the band before
        // it, from 12 mm down, are the parties lines; ops after it left of x 100 are first-column
        // text and must end by 107, the second column's start.
        if (op.text.endsWith(QLatin1Char('>')) && op.text.contains(S("   <"))) classLine = &op;
        else if (!classLine && op.y >= 12) parties.push_back(op);
        else if (classLine && op.y > classLine->y && op.x < 100) EXPECT_LE(rightEdge(op), 107); // the first column
    }
    // At least three parties ops, from 12 down to 20 mm, the third of them ending in " +" where
    // the rest was cut off.
    ASSERT_GE(parties.size(), 3u);
    EXPECT_DOUBLE_EQ(parties.front().y, 12);
    EXPECT_DOUBLE_EQ(parties.back().y, 20);
    EXPECT_TRUE(parties.back().text.endsWith(S(" +"))) << parties.back().text.toStdString();
    ASSERT_NE(classLine, nullptr);
    EXPECT_DOUBLE_EQ(classLine->y, 24);
    EXPECT_TRUE(classLine->text.startsWith(S("514/312;514/313;"))) << classLine->text.toStdString();
    EXPECT_TRUE(classLine->text.contains(S(" +   <C07D215/22;"))) << classLine->text.toStdString();
    EXPECT_TRUE(classLine->text.endsWith(S(" +>"))) << classLine->text.toStdString();
    QString claims;
    for (const auto& op : texts())
        if (op.page == 1 && op.y > 24 && op.y < 97) claims += QString(op.text).remove(QLatin1Char(' '));
    EXPECT_TRUE(claims.contains(chemicalName())) << claims.toStdString();
    ASSERT_NE(findText(S(" 2 / 3 ")), nullptr);
    EXPECT_DOUBLE_EQ(findText(S(" 2 / 3 "))->y, 98);

    // A second fixture writes the text list (code 6) for the same crowded documents, to check that
    // the list drops no inventor.
    struct List : UsJobTest {
        void TestBody() override {}
    } list;
    list.setUpJob(docs, S("6"));
    list.run();
    // The list is written under the data folder with the name set in setUpJob.
    const QString text = readLines(list.tmp.file(S("uslist.txt"))).join(S("\n"));
    for (const QString& name : sixtyInventors())
        EXPECT_TRUE(text.contains(S("<") + name + S(">"))) << name.toStdString();
}

// A number line too long for the paper (bad input: an application number of many words) goes on
// under itself with every item; what follows moves down, on the form and on the compact list.
TEST_F(UsJobTest, NumberLineTooLongForThePaperGoesOnUnderIt)
{
    auto docs = threeDocs();
    // The application number is made far too long for one line, so the number line has to wrap.
    docs[0].applicationNumber = S("08/111,456 ") + S("continued ").repeated(10) + S("end");
    for (const QString code : {S("12"), S("3")}) {
        SCOPED_TRACE(code.toStdString());
        struct Run : UsJobTest {
            void TestBody() override {}
        } f;
        f.setUpJob(docs, code);
        f.run();
        const double width = f.ts.printer.pageWidth();
        QString line;
        double lastY = 0;
        for (const auto& op : f.texts()) {
            SCOPED_TRACE(op.text.toStdString());
            EXPECT_LE(rightEdge(op), width + 1e-6);
            // On page 1, the ops between 8 and 12 mm that are neither bold nor 6 pt are the filing
            // line's pieces: this leaves out the bold number and the 6 pt serial.
            if (op.page == 1 && op.y >= 8 && op.y < 12 + 1e-6 && !op.font.bold && op.font.size > 6) {
                line += op.text;
                lastY = op.y;
            }
        }
        // The wrapped filing line's second piece is at 12 mm, one 4 mm line below 8, and the
        // parties line moves from 12 to 16.
        EXPECT_DOUBLE_EQ(lastY, 12); // its second line
        EXPECT_TRUE(line.startsWith(S("(Jun. 2, 1998)  08/111,456 continued"))) << line.toStdString();
        EXPECT_TRUE(line.endsWith(S("end (Mar. 3, 1996)  12項 (9頁)"))) << line.toStdString();
        const PrintOp* parties = nullptr;
        for (const auto& op : f.texts())
            if (!parties && op.text.startsWith(S("Alpha Widgets Inc."))) parties = &op;
        ASSERT_NE(parties, nullptr);
        EXPECT_DOUBLE_EQ(parties->y, 16);
    }
}

// The printed form: the parties line goes on 4 mm lower at the line start, in its own fonts; the
// class line and the text move down with it.
TEST_F(UsJobTest, WidePartiesLineOfThePrintedForm)
{
    {
        setUpJob(wideDocs(), S("12"));
        run();
        const double width = ts.printer.pageWidth();
        for (const auto& op : texts()) {
            SCOPED_TRACE(op.text.toStdString());
            EXPECT_LE(rightEdge(op), width + 1e-6);
        }
        std::vector<PrintOp> parties;
        for (const auto& op : texts())
            if (op.y >= 12 && op.y < 24 && op.page == 1 && op.text != S("271/10.01   <B65H3/06>"))
                parties.push_back(op);
        ASSERT_GE(parties.size(), 3u);
        EXPECT_DOUBLE_EQ(parties[0].y, 12);
        EXPECT_TRUE(parties[0].font.bold);
        EXPECT_EQ(parties[0].font.name, S("ＭＳ Ｐゴシック"));
        EXPECT_DOUBLE_EQ(parties[1].x, 17);
        EXPECT_DOUBLE_EQ(parties[1].y, 16);
        // Counts the 4 mm steps from 12 to the last parties line, rounded; e.g. a last line at 20
        // gives (20 − 12) / 4 = 2, and the class line is then expected at 16 + 8 = 24.
        const int extra = int((parties.back().y - 12) / 4 + 0.5);
        EXPECT_GE(extra, 1);
        EXPECT_EQ(parties.back().font.name, S("ＭＳ Ｐ明朝"));
        EXPECT_TRUE(parties.back().text.endsWith(S("<Hanako Kita, Springfield>")));
        ASSERT_NE(findText(S("271/10.01   <B65H3/06>")), nullptr);
        // The second band's parties stay at 104 (92 + 12): the wrap in the first band moves
        // nothing in the next.
        EXPECT_DOUBLE_EQ(findText(S("271/10.01   <B65H3/06>"))->y, 16 + 4.0 * extra);
        // The second document's band is as it always was.
        EXPECT_DOUBLE_EQ(findText(S("Alpha Widgets Inc."))->y, 92 + 12);
    }
}

TEST_F(UsJobTest, ListFilesHaveHeadRowsAndTail)
{
    // The assignee column is padded with ideographic spaces to 22 characters: "Alpha Widgets Inc."
    // (18) + 4, an empty assignee + 22, "Beta Rollers Co." (16) + 6.
    const QString pad = QString(QChar(0x3000));
    const struct {
        const char* code;
        QStringList want;
    } cases[] = {
        {"7",
         {S("特許リスト 　( 3件) 【古い順】 uslist.txt  (Team A)  Tovrin V8.342"),
          S("　注．２行目は，題名；分野（または要約，手段）が書かれています。"), QString(),
          S("001 Alpha Widgets Inc.") + pad.repeated(4) + S("*5,123,456 "), S("Sheet feeding apparatus；紙を送る。"),
          QString(), S("002 ") + pad.repeated(22) + S("*5,123,457 "),
          S("Ink   ribbon cassette；(分野，要約，手段なし)"), QString(),
          S("003 Beta Rollers Co.") + pad.repeated(6) + S("*5,123,458 "),
          S("Paper tray with guide；ABSTRACT: A paper tray holds sheets of many sizes and a pick roller moves the top "
            "sheet "
            "toward a pair of registration rollers. ") +
              S("The guide plate swings about a pivot so that curled sheets are flattened before they reach the nip. ")
                  .repeated(6) +
              S(" "),
          QString(), S("--- End of Data ---     ")}},
        {"8",
         {S("<HTML>"),
          S("<HEAD>"),
          S("<TITLE>特許リスト</TITLE>"),
          S("</HEAD>"),
          S("<BODY BGCOLOR=\"#FFFFFFFF\" >"),
          S("<FONT SIZE=3>"),
          S("<TT>"),
          S("特許リスト 　( 3件) 【古い順】 uslist.txt  (Team A)  Tovrin V8.342　<A "
            "HREF=\"http://morvel.example/pat_www/logoff\">【Morvelログオフ】</a>"),
          S("<BR>"),
          S("　注．２行目は，題名；分野（または要約，手段）が書かれています。"),
          S("<BR>"),
          S("　注．番号部分をクリックすると，Morvel/Webに接続し抄録や明細書を見られます。"),
          S("<BR>"),
          S("<BR>"),
          S("001 Alpha Widgets Inc.") + pad.repeated(4) + S("*5,123,456 <BR>"),
          S("<B>Sheet feeding apparatus</B>；紙を送る。"),
          S("<BR>"),
          S("<BR>"),
          S("002 ") + pad.repeated(22) + S("*5,123,457 <BR>"),
          S("<B>Ink   ribbon cassette</B>；(分野，要約，手段なし)"),
          S("<BR>"),
          S("<BR>"),
          S("003 Beta Rollers Co.") + pad.repeated(6) + S("*5,123,458 <BR>")}},
    };
    // Each case uses its own directory and session; all but the output code are the same in both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TempDir dir;
        TestSession s;
        FakeView v;
        std::vector<DocFolderBuilder> builders;
        for (const auto& d : threeDocs()) builders.push_back(usFolder(d));
        const auto paths = writeBatch(dir.file(S("b")), builders);
        auto& st = s.state();
        recordBatch(st, dir.file(S("b")), paths);
        st.DataFolder = dir.path();
        st.ProgramFolder = dir.path();
        st.OutputModeCode = S(c.code);
        st.OutputOrder = 1;
        st.HeaderText = S("Team A");
        st.ProductTitle = S("Tovrin");
        st.VersionText = S("V8.342");
        st.ServerAddress = S("morvel.example");
        st.OutputFileName = S("uslist.txt");
        s.dialogs.queue({S("text:Y"), S("OK")});
        jobrunner::UsJob(*s.session, v).run();
        const QStringList lines = readLines(dir.file(S("uslist.txt")));
        // The text list (7) is compared whole, with its tail. The HTML list (8) is compared on its
        // head and first entries only, and its last two lines are checked apart.
        if (QString::fromLatin1(c.code) == S("7")) {
            EXPECT_EQ(lines.join(S("\n")).toStdString(), c.want.join(S("\n")).toStdString());
        } else {
            // The HTML file must have more lines than the expected head, or comparing its first
            // lines would be meaningless.
            ASSERT_GT(lines.size(), c.want.size());
            EXPECT_EQ(lines.mid(0, c.want.size()).join(S("\n")).toStdString(), c.want.join(S("\n")).toStdString());
            EXPECT_EQ(lines.last(), S("</BODY></HTML>"));
            EXPECT_EQ(lines.at(lines.size() - 2),
                      S("<BR>　--- End of Data ---     Tovrin V8.342　<A "
                        "HREF=\"http://morvel.example/pat_www/logoff\">【Morvelログオフ】</a>"));
        }
        // A list output prints nothing; the only message is the end message.
        EXPECT_TRUE(s.printer.ops().empty());
        EXPECT_EQ(s.dialogs.messages(), QStringList{S("終了 (QZUS2)")});
    }
}

TEST_F(UsJobTest, HtmlListWithoutAServerAddressHasNoLogoffLink)
{
    setUpJob(threeDocs(), S("8"));
    // With an empty server address the HTML list carries no logoff link, but it still gets its
    // tail.
    ts.state().ServerAddress.clear();
    run();
    const QString all = readLines(tmp.file(S("uslist.txt"))).join(S("\n"));
    EXPECT_TRUE(all.contains(S("--- End of Data ---")));
    EXPECT_FALSE(all.contains(S("http://")));
}

TEST_F(UsJobTest, TextListOfWholeEntriesToAFullPath)
{
    setUpJob(threeDocs(), S("6"));
    // An output file name given as a full path is used as it stands, and the head shows that full
    // path.
    ts.state().OutputFileName = tmp.file(S("elsewhere.txt"));
    run();
    const QStringList lines = readLines(tmp.file(S("elsewhere.txt")));
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines.mid(0, 10), (QStringList{S("特許リスト 　( 3件) 【古い順】 ") + tmp.file(S("elsewhere.txt")) +
                                                 S("  (Team A)  Tovrin V8.342"),
                                             QString(), QString(), S("- 1 -     -Morvel-"), S("5,123,456"),
                                             S("(Jun. 2, 1998)  08/111,456 (Mar. 3, 1996)  12項 (9頁)"),
                                             S("Alpha Widgets Inc. <Hanako Kita, Springfield>"),
                                             S("271/10.01   <B65H3/06>"), S("Sheet feeding apparatus"),
                                             S("ABSTRACT: A sheet feeder has a roller. 【要約】紙を送る。次の文。 ")}));
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{QString(), S("--- End of Data ---     ")}));
    // A document without an issue date (a published application) is named by its number.
    const qsizetype second = lines.indexOf(S("- 2 -     -Morvel-"));
    ASSERT_GT(second, 0);
    EXPECT_EQ(lines.mid(second + 1, 2), (QStringList{S("5,123,457"), S("08/111,457 (Mar. 3, 1996)  12項 (9頁)")}));
    // The default file name under the data folder is not written when a full path is given.
    EXPECT_FALSE(QFile::exists(tmp.file(S("uslist.txt"))));
}

TEST_F(UsJobTest, StopsBeforeAnyOutput)
{
    const struct {
        const char* name;
        int itemCount; // -1: as recorded
        QString lastFolder;
        QStringList answers;
        bool folderError;
    } cases[] = {
        {"no documents", 0, {}, {S("OK"), S("OK")}, true},
        {"folder ending in a letter", -1, S("US9999999A"), {S("OK"), S("OK")}, true},
        {"lower-case y", -1, {}, {S("text:y"), S("OK")}, false},
        {"empty answer", -1, {}, {S("text:"), S("OK")}, false},
        {"cancelled", -1, {}, {S("Cancel"), S("OK")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        TestSession s;
        FakeView v;
        std::vector<DocFolderBuilder> builders;
        for (const auto& d : threeDocs()) builders.push_back(usFolder(d));
        const auto paths = writeBatch(dir.file(S("b")), builders);
        auto& st = s.state();
        recordBatch(st, dir.file(S("b")), paths);
        // An item count of 0 overrides the recorded count, so the job sees no documents.
        if (c.itemCount >= 0) st.ItemCount = c.itemCount;
        // Replaces the third document's folder with a name ending in a letter; the error message
        // must then name that folder.
        if (!c.lastFolder.isEmpty()) st.ItemFolders.set(1, 3, dir.file(c.lastFolder));
        st.DataFolder = dir.path();
        st.ProgramFolder = dir.path();
        st.OutputModeCode = S("8");
        st.OutputFileName = S("list.htm");
        for (const auto& a : c.answers) s.dialogs.queue(a);
        jobrunner::UsJob(*s.session, v).run();
        EXPECT_TRUE(s.programEnd.ended());
        EXPECT_TRUE(s.dialogs.unanswered.isEmpty());
        // The folder error is said before the end message, and nothing is asked after it.
        // The message names the folder that is not a document.
        QString error = S("エラー ･･･特許番号以外のものが指示されています。");
        // The folder line is added only when a specific folder is at fault, not when there are no
        // documents at all.
        if (!c.lastFolder.isEmpty()) error += S("\nフォルダ： ") + dir.file(c.lastFolder);
        EXPECT_EQ(s.dialogs.messages(),
                  c.folderError ? (QStringList{error, S("終了 (QZUS2)")}) : QStringList{S("終了 (QZUS2)")});
        // Exactly two dialogs in every case: either the folder error and the end message, or the
        // question and the end message.
        EXPECT_EQ(s.dialogs.transcript.size(), 2u);
        EXPECT_FALSE(QFile::exists(dir.file(S("list.htm"))));
        EXPECT_TRUE(s.printer.ops().empty());
        EXPECT_TRUE(v.endButton);
    }
}

TEST_F(UsJobTest, FolderErrorIsWrittenOnTheWindow)
{
    setUpJob(threeDocs(), S("12"));
    // No documents, so the job stops at the folder error with only two OK answers queued, one for
    // the error and one for the end message.
    ts.state().ItemCount = 0;
    // The surface is cleared at the end; keep what was written before.
    struct Keep : FakeView {
        QStringList all;
        void writeLine(const QString& t) override
        {
            all << t;
            FakeView::writeLine(t);
        }
    } keep;
    ts.dialogs.queue(S("OK"));
    ts.dialogs.queue(S("OK"));
    jobrunner::UsJob(*ts.session, keep).run();
    const QString error = S("エラー ･･･特許番号以外のものが指示されています。");
    // Three empty lines come before the error line.
    EXPECT_EQ(keep.all, (QStringList{QString(), QString(), QString(), error}));
    // Said in a message too, before the end message.
    EXPECT_EQ(ts.dialogs.messages(), (QStringList{error, S("終了 (QZUS2)")}));
}

TEST_F(UsJobTest, SummaryOnTheWindow)
{
    setUpJob(threeDocs(), S("7"), 2);
    struct Keep : FakeView {
        QStringList all;
        void writeLine(const QString& t) override
        {
            all << t;
            FakeView::writeLine(t);
        }
    } keep;
    ts.dialogs.queue({S("text:Y"), S("OK")});
    jobrunner::UsJob(*ts.session, keep).run();
    // The window's summary: the header, the total count and its split into needed and not needed
    // (three documents, one marked not needed), a note, and the order heading for order 2.
    EXPECT_EQ(keep.all, (QStringList{QString(), QString(), QString(), S("ヘッダー＝Team A"), QString(), QString(),
                                     S("全件数＝ 3 ←処理対象"), S("　必要= 2 "), S("　不要= 1 "), QString(),
                                     S("注．処理時間；１件当たり１秒程度"), QString(), S("出力順序=【新しい順】")}));
}

// The first document folder's name or its batch folder's name decides; folders above never do.
// A header text that takes the page head onto two lines, beside the registered mark: the head
// ends before the mark, and the rule and the page's first entry (the compact list: its lines)
// start below it; the later entries keep their places.
TEST_F(UsJobTest, LongHeadStaysClearOfTheMarkAndTheFirstEntry)
{
    // The line step of 9 pt in mm: 9 × 25.4 / 72 ≈ 3.175.
    const double step = 9 * 25.4 / 72;
    for (const char* code : {"12", "3"}) {
        SCOPED_TRACE(code);
        TempDir dir;
        TestSession s;
        FakeView v;
        std::vector<DocFolderBuilder> builders;
        for (const auto& d : threeDocs()) builders.push_back(usFolder(d));
        const QString batch = dir.file(S("PP0301"));
        recordBatch(s.state(), batch, writeBatch(batch, builders));
        s.state().OutputModeCode = S(code);
        s.state().OutputOrder = 1;
        s.state().ProgramFolder = dir.path();
        s.state().HeaderText = S("知的財産部　特許調査グループ　第二課　定期監視");
        s.dialogs.queue({S("text:Y"), S("OK")});
        jobrunner::UsJob(*s.session, v).run();
        std::vector<PrintOp> head;
        double rule = -1, serial = -1, secondSerial = -1;
        for (const auto& op : s.printer.ops()) {
            if (op.page != 1) continue;
            if (op.kind == PrintOp::Kind::Line && rule < 0) rule = op.y;
            if (op.kind != PrintOp::Kind::Text) continue;
            // The head starts at x 30, so every op there on page 1 is a line of the head; the long
            // header text gives two.
            if (op.x == 30) head.push_back(op);
            if (op.text == S(" 1 / 3 ")) serial = op.y;
            if (op.text == S(" 2 / 3 ")) secondSerial = op.y;
        }
        ASSERT_EQ(head.size(), 2u);
        for (const auto& op : head) {
            s.printer.setFont(op.font);
            EXPECT_LT(op.x + s.printer.textWidth(op.text), 160) << op.text.toStdString(); // the mark stands at 160
        }
        // The head rule moves one step down, from 4 to about 7.175 mm.
        EXPECT_DOUBLE_EQ(rule, 4 + step);
        EXPECT_GT(rule, head[1].y + step);
        EXPECT_GT(serial, rule);
        if (QLatin1String(code) == QLatin1String("12")) {
            // On the form only the first band's serial moves, from 6 to about 9.175; the second
            // band keeps 98 (92 + 6).
            EXPECT_DOUBLE_EQ(serial, 6 + step);
            EXPECT_DOUBLE_EQ(secondSerial, 92 + 6);
            // The first entry still ends above the rule under its band.
            for (const auto& op : s.printer.ops()) {
                if (op.page != 1 || op.y >= 97 || (op.kind != PrintOp::Kind::Text && op.kind != PrintOp::Kind::Picture))
                    continue;
                // A text's bottom is y plus its size in mm; a picture's bottom is its y plus y2,
                // read here as its height.
                const double bottom = op.kind == PrintOp::Kind::Text ? op.y + op.font.size * 25.4 / 72 : op.y + op.y2;
                EXPECT_LT(bottom, 97) << op.text.toStdString();
            }
        } else {
            // On the compact list the first serial moves one 4 mm line, from 6 to 10.
            EXPECT_DOUBLE_EQ(serial, 2 + 4 * 2);
        }
    }
}

TEST_F(UsJobTest, RegisteredMarkFollowsTheFirstFolder)
{
    const struct {
        // A negative value leaves every document folder's name as written.
        int ppDocument; // the document whose folder is named PP…, -1 none
        const char* batch;
        bool marked;
    } cases[] = {
        {0, "b", true}, {2, "b", false}, {-1, "data/PP0301", true}, {-1, "home/PPaul/Database_Data/b0301", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.batch);
        SCOPED_TRACE(c.ppDocument);
        TempDir dir;
        TestSession s;
        FakeView v;
        auto docs = threeDocs();
        // Replaces the folder name's leading part with "PP" and keeps its last 8 characters.
        if (c.ppDocument >= 0) docs[size_t(c.ppDocument)].folder = S("PP") + docs[size_t(c.ppDocument)].folder.right(8);
        std::vector<DocFolderBuilder> builders;
        for (const auto& d : docs) builders.push_back(usFolder(d));
        const QString batch = dir.file(QString::fromLatin1(c.batch));
        const auto paths = writeBatch(batch, builders);
        recordBatch(s.state(), batch, paths);
        s.state().OutputModeCode = S("12");
        s.state().OutputOrder = 1;
        s.state().ProgramFolder = dir.path();
        s.dialogs.queue({S("text:Y"), S("OK")});
        jobrunner::UsJob(*s.session, v).run();
        // The mark follows only the first document's folder name or the batch folder's own name:
        // "PPaul" is a folder above the batch folder and so does not count.
        EXPECT_EQ(s.printedTexts().contains(S("■登録公報■")), c.marked);
    }
}

TEST_F(UsJobTest, WordTypesIntoACopyOfTheTemplateWithDrawingsAndBreaks)
{
    setUpJob(threeDocs(), S("5"));
    // The template is written into the data folder under the name the job looks for; its content
    // matters only to a real word document.
    const QString tmpl = tmp.write(S("QzSrkZ.doc"), "{\\rtf1 }");
    ts.state().OutputFileName = S("uslist.TXT");
    WordLog log;
    FakeConverter converter;
    // The job gets FakeWord documents that write to `log`, and the FakeConverter for drawings.
    ts.services->makeWordDocument = [&] { return std::make_unique<FakeWord>(log); };
    ts.services->drawingConverter = &converter;
    run();
    EXPECT_EQ(log.templatePath, tmpl);
    EXPECT_EQ(log.outputPath, tmp.file(S("uslist.doc")));
    EXPECT_TRUE(log.saved);
    // Page breaks go only between documents: three documents give two.
    EXPECT_EQ(log.breaks, 2);   // after the first two documents, none after the last
    EXPECT_EQ(log.pictures, 2); // the second document has no drawing: no picture of another one
    // Each entry names its patent: the number, then the issue date ahead of the filing line.
    EXPECT_EQ(log.paragraphs.mid(0, 6),
              (QStringList{S("5,123,456"), S("(Jun. 2, 1998)  08/111,456 (Mar. 3, 1996)  12項 (9頁)"),
                           S("Alpha Widgets Inc. <Hanako Kita, Springfield>"), S("271/10.01   <B65H3/06>"),
                           S("Sheet feeding apparatus"),
                           S("ABSTRACT: A sheet feeder has a roller. 【要約】紙を送る。次の文。 ")}));
    // A document without an issue date (a published application) is named by its number.
    const qsizetype second = log.paragraphs.indexOf(S("08/111,457 (Mar. 3, 1996)  12項 (9頁)"));
    ASSERT_GT(second, 0);
    EXPECT_EQ(log.paragraphs.at(second - 1), S("5,123,457"));
    EXPECT_EQ(ts.dialogs.messages(), QStringList{S("終了 (QZUS2)")});
    // The work bitmap in the program folder is expected to be gone after the run.
    EXPECT_FALSE(QFile::exists(tmp.file(S("program/tokkyo.bmp")))); // work files removed at the end
}

TEST_F(UsJobTest, WordWithoutTemplateSaysSo)
{
    setUpJob(threeDocs(), S("5"));
    // No template is written here, so the job must fail before typing anything and report one
    // message naming the template file.
    ts.state().OutputFileName = S("uslist.doc");
    WordLog log;
    ts.services->makeWordDocument = [&] { return std::make_unique<FakeWord>(log); };
    run();
    EXPECT_TRUE(log.paragraphs.isEmpty());
    ASSERT_EQ(ts.dialogs.messages().size(), 1);
    EXPECT_TRUE(ts.dialogs.messages().first().startsWith(S("出力できませんでした (QZUS2)")));
    EXPECT_TRUE(ts.dialogs.messages().first().contains(S("QzSrkZ.doc")));
}

TEST_F(UsJobTest, ListThatCannotBeWrittenIsNotReportedAsDone)
{
    setUpJob(threeDocs(), S("7"));
    // The folders in this path are never created, so writing the list fails and the single message
    // is the failure, not the end message.
    ts.state().OutputFileName = tmp.file(S("missing/folder/list.txt"));
    run();
    ASSERT_EQ(ts.dialogs.messages().size(), 1);
    EXPECT_TRUE(ts.dialogs.messages().first().startsWith(S("出力できませんでした (QZUS2)")));
}

TEST_F(UsJobTest, FolderWithoutBibliographyIsSkippedAndCounted)
{
    auto docs = threeDocs();
    // The second document's folder gets no bibliography file.
    docs[1].noBib = true;
    setUpJob(docs, S("7"));
    run();
    const QStringList lines = readLines(tmp.file(S("uslist.txt")));
    EXPECT_FALSE(lines.join(S("\n")).contains(S("5,123,457")));
    // The third entry keeps its serial 003 though the second was skipped.
    EXPECT_TRUE(lines.join(S("\n")).contains(S("003 Beta")));
    ASSERT_EQ(ts.dialogs.messages().size(), 1);
    EXPECT_EQ(ts.dialogs.messages().first(), S("終了 (QZUS2)\nusbij の無い文書 1 件は出力していません"));
}

// A US bibliographic file that is a named pipe is a missing one: the document is skipped,
// counted and the file named, the job never waiting on the pipe.
TEST_F(UsJobTest, BibliographyThatIsNoFileIsSkippedAndNamed)
{
    setUpJob(threeDocs(), S("7"));
    // The second document's bibliography file is replaced by a named pipe; if the job opened it
    // for reading it would block, so finishing the run shows it was not read.
    const QString usbij = folders[1] + S("/usbij");
    ASSERT_TRUE(test::makePipe(usbij));
    run();
    EXPECT_FALSE(readLines(tmp.file(S("uslist.txt"))).join(S("\n")).contains(S("5,123,457")));
    ASSERT_EQ(ts.dialogs.messages().size(), 1);
    // The end message adds the skipped count and then the list of unread files, formatted by
    // jobrunner::UnreadFilesText, each path marked as not a regular file.
    EXPECT_EQ(ts.dialogs.messages().first(),
              S("終了 (QZUS2)\nusbij の無い文書 1 件は出力していません\n\n") +
                  jobrunner::UnreadFilesText({usbij + S("（通常のファイルではありません）")}));
}
