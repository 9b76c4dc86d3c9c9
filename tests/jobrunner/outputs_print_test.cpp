#include "outputs_support.h"

#include "jobrunner/PrintedAbstracts.h"
#include "platform/Printer.h"

#include <QProcess>

using namespace tovrin;
using namespace tovrin::test;
using namespace tovrin::test::outputs;
using platform::PrintOp;

namespace {

std::vector<PrintOp> texts(const Job& job)
{
    // Keeps only text ops, in print order, so neighbours in the result are consecutive texts.
    std::vector<PrintOp> out;
    for (const auto& op : job.ts.printer.ops())
        if (op.kind == PrintOp::Kind::Text) out.push_back(op);
    return out;
}

// A page of 0 matches any page; the first matching op is returned, or nullptr.
const PrintOp* findText(const Job& job, const QString& text, int page = 0)
{
    for (const auto& op : job.ts.printer.ops())
        if (op.kind == PrintOp::Kind::Text && op.text == text && (page == 0 || op.page == page)) return &op;
    return nullptr;
}

const PrintOp* findStarting(const Job& job, const QString& start)
{
    for (const auto& op : job.ts.printer.ops())
        if (op.kind == PrintOp::Kind::Text && op.text.startsWith(start)) return &op;
    return nullptr;
}

// The highest page number among all ops, or 0 when nothing was printed.
int pages(const Job& job)
{
    int n = 0;
    for (const auto& op : job.ts.printer.ops()) n = std::max(n, op.page);
    return n;
}

} // namespace

TEST(OutputsPrint, RegisteredNumberIsBoldAndTheNumberLineMakesRoomForIt)
{
    struct Case {
        const char* name;
        QString number;
        double lineX;
    } cases[] = {
        {"patent", U(u"特許第３１２３４５６号"), 38},
        {"utility model", U(u"実用新案登録第３０１２３４５号"), 44},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Job job;
        job.add({registeredDoc(QStringLiteral("PP03123456"), c.number)});
        ASSERT_TRUE(job.run(QStringLiteral("1"))) << job.error.toStdString();
        const auto all = texts(job);
        // The bold number, then the number line that starts with the same number.
        auto bold = std::find_if(all.begin(), all.end(), [](const PrintOp& op) { return op.font.bold; });
        ASSERT_NE(bold, all.end());
        EXPECT_DOUBLE_EQ(bold->x, 17);
        EXPECT_DOUBLE_EQ(bold->y, 8);
        EXPECT_DOUBLE_EQ(bold->font.size, 10);
        const auto line = std::next(bold);
        ASSERT_NE(line, all.end());
        EXPECT_DOUBLE_EQ(line->x, c.lineX);
        EXPECT_DOUBLE_EQ(line->y, 8);
        EXPECT_DOUBLE_EQ(line->font.size, 9);
        EXPECT_FALSE(line->font.bold);
        // The number line repeats the bold number and continues with the issue date.
        EXPECT_TRUE(line->text.startsWith(bold->text + QLatin1Char(' ') + U(u"発行平成11年7月5日 ")))
            << line->text.toStdString();
    }
}

// "■登録公報■" heads the pages when the batch folder is named PP…; a PP… folder above it
// (the home folder of a login "PPaul") never decides it.
TEST(OutputsPrint, RegisteredMarkFromTheBatchFolderOnly)
{
    const struct {
        const char* batch;
        bool marked;
    } cases[] = {{"data/PP0301", true},
                 {"data/QQ0301", true},
                 {"data/pp0301", false},
                 {"home/PPaul/Database_Data/b0301", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.batch);
        Job job;
        // The batch folder replaces the default, so its own name, not a parent's, decides the
        // mark.
        job.batch = job.dir.mkdir(QString::fromLatin1(c.batch));
        job.add({publishedDoc(QStringLiteral("AA98123456"), U(u"特開平１０－１２３４５６"), U(u"紙送り装置"))});
        ASSERT_TRUE(job.run(QStringLiteral("1"))) << job.error.toStdString();
        // The page head must be printed in every case, so a missing mark does not mean a missing
        // head.
        ASSERT_TRUE(findStarting(job, U(u"番号（古い順）")));
        EXPECT_EQ(findText(job, U(u"■登録公報■")) != nullptr, c.marked);
    }
}

TEST(OutputsPrint, BlockLayoutOfAPublishedDocument)
{
    Job job;
    job.add({publishedDoc(QStringLiteral("AA98123456"), U(u"特開平１０－１２３４５６"), U(u"紙送り装置"))});
    ASSERT_TRUE(job.run(QStringLiteral("1")));
    // The serial text gives the document's place and the total count.
    const auto* serial = findText(job, QStringLiteral(" 1 / 1 "));
    ASSERT_TRUE(serial);
    EXPECT_DOUBLE_EQ(serial->y, 6);
    EXPECT_DOUBLE_EQ(serial->font.size, 6);
    const auto* number = findStarting(job, QStringLiteral("特開平10-123456 "));
    ASSERT_TRUE(number);
    EXPECT_DOUBLE_EQ(number->x, 17);
    EXPECT_EQ(number->text, U(u"特開平10-123456 平成10年5月6日 特願平8-321098 平成8年(1996)11月1日 未請求 3項 (8頁)"));
    const auto* applicants = findText(job, U(u"東西電機　　　発明者　山川　一郎"));
    ASSERT_TRUE(applicants);
    EXPECT_DOUBLE_EQ(applicants->y, 12);
    const auto* ipc = findText(job, QStringLiteral("B65H 5/06;G03G 15/00"));
    ASSERT_TRUE(ipc);
    EXPECT_DOUBLE_EQ(ipc->y, 16);
    const auto* title = findText(job, U(u"紙送り装置"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font.name, U(u"ＭＳ ゴシック"));
    // Title and field are placed relative to the block top at 17: 3.5 and 7 below it.
    EXPECT_DOUBLE_EQ(title->y, 17 + 3.5);
    const auto* field = findText(job, U(u"●【分野】【０００１】本発明は、半導体装置の製造方法"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->font.name, U(u"ＭＳ 明朝"));
    EXPECT_DOUBLE_EQ(field->y, 17 + 7);
    // The separator rule under the block.
    bool rule = false;
    // The rule under the block runs at y 97 from x 15 to x 195.
    for (const auto& op : job.ts.printer.ops())
        if (op.kind == PrintOp::Kind::Line && op.y == 97 && op.x == 15 && op.x2 == 195) rule = true;
    EXPECT_TRUE(rule);
}

TEST(OutputsPrint, ApplicantAndIpcLinesAreCut)
{
    jobrunner::BibliographicRecord r;
    r.Applicants = QString(49, QChar(0x7532));
    r.Inventors = U(u"　　　発明者　"); // 7 characters: 56 in all
    // The 56 characters come out as the first 55 plus a "+" that marks the cut.
    EXPECT_EQ(jobrunner::ApplicantLineText(r), QString(49, QChar(0x7532)) + U(u"　　　発明者") + QLatin1Char('+'));
    r.Inventors.clear();
    r.Applicants.clear();
    // Both fields empty give two placeholder parentheses.
    EXPECT_EQ(jobrunner::ApplicantLineText(r), U(u"(　　　　　　　)(　　　　　　　)"));

    r.IpcText = QString(60, QLatin1Char('A')) + QLatin1Char(' ') + QString(42, QLatin1Char('B')); // 103
    // IPC text over 102 characters is cut at the last blank in range, leaving " +"; with no blank
    // only "+" remains.
    EXPECT_EQ(jobrunner::IpcLineText(r), QString(60, QLatin1Char('A')) + QStringLiteral(" +"));
    r.IpcText = QString(103, QLatin1Char('C'));
    EXPECT_EQ(jobrunner::IpcLineText(r), QStringLiteral("+"));
    // 102 characters fit whole.
    r.IpcText = QString(102, QLatin1Char('C'));
    EXPECT_EQ(jobrunner::IpcLineText(r), r.IpcText);
}

TEST(OutputsPrint, SelectionKeepsThreeOfFiveOnOnePageWithCounts)
{
    Job job;
    std::vector<DocFolderBuilder> docs;
    for (int i = 1; i <= 5; ++i) {
        auto d = publishedDoc(QStringLiteral("AA9812345%1").arg(i), U(u"特開平１０－１２３４５") + QChar(0xFF10 + i),
                              U(u"装置") + QString::number(i));
        // Documents 2 and 4 are marked, and PrintSelection 2 drops them, leaving three.
        if (i == 2 || i == 4) d.mark(QStringLiteral("1"));
        docs.push_back(d);
    }
    job.add(docs);
    job.ts.state().PrintSelection = 2;
    ASSERT_TRUE(job.run(QStringLiteral("1")));
    EXPECT_EQ(pages(job), 1);
    // Serial numbers count the kept documents only, from 1 / 3 to 3 / 3.
    EXPECT_TRUE(findText(job, QStringLiteral(" 1 / 3 ")));
    EXPECT_TRUE(findText(job, QStringLiteral(" 3 / 3 ")));
    EXPECT_FALSE(findText(job, QStringLiteral(" 4 / 3 ")));
    // The counts give all, kept and dropped: 5 = 3 + 2.
    EXPECT_TRUE(findText(job, U(u"全件= 5 ")));
    EXPECT_TRUE(findText(job, U(u"必要= 3 ")));
    EXPECT_TRUE(findText(job, U(u"不要= 2 ")));
    EXPECT_FALSE(findText(job, U(u"装置2")));
    const auto* third = findText(job, U(u"装置5"));
    ASSERT_TRUE(third);
    // The third kept block starts at 2 × 92 = 184, and its title sits 17 + 3.5 below that.
    EXPECT_DOUBLE_EQ(third->y, 184 + 17 + 3.5);
    EXPECT_EQ(job.ts.state().PageNo, 1);
}

TEST(OutputsPrint, ContentsListPrintsTheSamePagesAsCodeOne)
{
    auto opsFor = [](const QString& code) {
        Job job;
        std::vector<DocFolderBuilder> docs;
        for (int i = 1; i <= 4; ++i)
            docs.push_back(publishedDoc(QStringLiteral("AA9812345%1").arg(i),
                                        U(u"特開平１０－１２３４５") + QChar(0xFF10 + i),
                                        U(u"装置") + QString::number(i)));
        job.add(docs);
        EXPECT_TRUE(job.run(code));
        QStringList log;
        // Each op becomes one line of page, kind, position, font size, font name and text, so the
        // two runs are compared op by op.
        for (const auto& op : job.ts.printer.ops())
            log << QStringLiteral("%1 %2 %3,%4 %5 %6 %7")
                       .arg(op.page)
                       .arg(platform::printOpKindName(op.kind))
                       .arg(op.x)
                       .arg(op.y)
                       .arg(op.font.size)
                       .arg(op.font.name, op.text);
        return log;
    };
    const QStringList one = opsFor(QStringLiteral("1"));
    EXPECT_EQ(opsFor(QStringLiteral("31")), one);
    // "2 text" only appears if some text was printed on page 2.
    EXPECT_TRUE(one.join(QLatin1Char('\n')).contains(QStringLiteral("2 text"))); // four documents: two pages
}

TEST(OutputsPrint, CompactListBreaksAfterTheDocumentReachingLine63)
{
    Job job;
    std::vector<DocFolderBuilder> docs;
    // Each document: serial, number, applicant, IPC, title = 5 lines, and 9 abstract lines: 14.
    QStringList abstractLines{U(u"【要約】")};
    for (int i = 0; i < 9; ++i) abstractLines << U(u"要約の行") + QString::number(i);
    for (int i = 1; i <= 6; ++i)
        docs.push_back(DocFolderBuilder(QStringLiteral("AA9812345%1").arg(i))
                           .tag(U(u"公開番号"), U(u"特開平１０－１２３４５") + QChar(0xFF10 + i))
                           .title(U(u"装置") + QString::number(i))
                           .abstract(abstractLines));
    job.add(docs);
    ASSERT_TRUE(job.run(QStringLiteral("3")));
    // Lines 1-14, 15-28, 29-42, 43-56, 57-70 (cut at 69): the fifth document brings the count past 63.
    const auto* fifthTitle = findText(job, U(u"装置5"));
    ASSERT_TRUE(fifthTitle);
    EXPECT_EQ(fifthTitle->page, 1);
    EXPECT_DOUBLE_EQ(fifthTitle->y, 4 * 61);
    EXPECT_TRUE(findText(job, U(u"要約の行7+"), 1)); // page line 69
    for (const auto& op : texts(job))
        if (op.page == 1 && op.y < 280)
            EXPECT_LE(op.y, 4 * 69 + 1e-9) << op.text.toStdString(); // nothing below line 69 but the foot

    // The sixth document starts page 2 at the top.
    const auto* sixthSerial = findText(job, QStringLiteral(" 6 / 6 "));
    ASSERT_TRUE(sixthSerial);
    EXPECT_EQ(sixthSerial->page, 2);
    EXPECT_DOUBLE_EQ(sixthSerial->y, 6);
    EXPECT_EQ(pages(job), 2);
}

// A page head of two lines (the header text is long): the rule and the page's first document
// start below it; the later blocks keep their places and the compact list starts a line lower.
TEST(OutputsPrint, LongHeadPutsThePagesFirstDocumentBelowIt)
{
    // One 9-point line in the same unit as y: 25.4 mm per inch over 72 points per inch, about
    // 3.175.
    const double step = 9 * 25.4 / 72;
    const auto rulesOfPage1 = [](const Job& job) {
        std::vector<double> ys;
        for (const auto& op : job.ts.printer.ops())
            if (op.kind == PrintOp::Kind::Line && op.page == 1) ys.push_back(op.y);
        return ys;
    };
    for (const char* code : {"1", "3"}) {
        SCOPED_TRACE(code);
        Job job;
        job.ts.state().HeaderText = U(
            u"知的財産部　特許調査グループ　第二課　２０２６年３月度　定期監視（半導体・電池・光学フィルム）関係者限り");
        std::vector<DocFolderBuilder> docs;
        for (int i = 1; i <= 3; ++i)
            docs.push_back(publishedDoc(QStringLiteral("AA9812345%1").arg(i),
                                        U(u"特開平１０－１２３４５") + QChar(0xFF10 + i),
                                        U(u"紙送り装置その") + QString::number(i)));
        job.add(docs);
        ASSERT_TRUE(job.run(QString::fromLatin1(code)));
        const PrintOp* second = nullptr;
        // The last text ending with the header's tail is the head's second line.
        for (const auto& op : job.ts.printer.ops())
            if (op.kind == PrintOp::Kind::Text && op.text.endsWith(U(u"関係者限り)"))) second = &op;
        ASSERT_TRUE(second);
        EXPECT_DOUBLE_EQ(second->y, step);
        const double headBottom = second->y + step;
        const auto rules = rulesOfPage1(job);
        ASSERT_FALSE(rules.empty());
        // The first rule moves down by exactly one step, below the two-line head.
        EXPECT_DOUBLE_EQ(rules[0], 4 + step);
        EXPECT_GT(rules[0], headBottom);
        const auto* serial = findText(job, QStringLiteral(" 1 / 3 "));
        ASSERT_TRUE(serial);
        EXPECT_GT(serial->y, rules[0]);
        // Code 1 moves only the first block down, while code 3 starts the whole list one compact
        // line (4) lower.
        if (QLatin1String(code) == QLatin1String("1")) {
            EXPECT_DOUBLE_EQ(serial->y, 6 + step);
            EXPECT_DOUBLE_EQ(findText(job, QStringLiteral(" 2 / 3 "))->y, 92 + 6); // the second block keeps its place
            EXPECT_DOUBLE_EQ(rules[1], 97);
        } else {
            EXPECT_DOUBLE_EQ(serial->y, 2 + 4 * 2); // one compact line lower
        }
    }
}

TEST(OutputsPrint, EndToEndToPdf)
{
    Job job;
    auto pdfPrinter = platform::makePdfPrinter(job.dir.file(QStringLiteral("out.pdf")));
    // Copies the test services and replaces only the printer, so every other service stays the
    // test's own.
    Services io = *job.ts.services;
    Services pdfIo{io.dialogs,  io.clipboard,  *pdfPrinter, io.http, io.launcher,         io.clock,
                   io.events,   io.programEnd, io.windows,  io.log,  io.makeWordDocument, io.drawingConverter,
                   io.gifWriter};
    Session session(pdfIo);
    session.state = job.ts.state();
    std::vector<DocFolderBuilder> docs;
    for (int i = 1; i <= 4; ++i)
        docs.push_back(publishedDoc(QStringLiteral("AA9812345%1").arg(i),
                                    U(u"特開平１０－１２３４５") + QChar(0xFF10 + i),
                                    U(u"紙送り装置その") + QString::number(i)));
    job.add(docs);
    // Records the batch in the session's state; the loop below reads it through ItemCount and
    // ItemFolders.
    recordBatch(session.state, job.batch, job.folders);
    session.state.OutputModeCode = QStringLiteral("1");
    auto out = runnerOutput(session, QStringLiteral("1"));
    ASSERT_TRUE(out->begin(runnerCounts(session.state)));
    for (int i = 1; i <= session.state.ItemCount; ++i) {
        session.state.CurItemIndex = i - 1;
        // ItemFolders is indexed from 1 while CurItemIndex counts from 0.
        out->document(session.state.ItemFolders.at(1, i));
    }
    ASSERT_TRUE(out->finish()) << out->errorText().toStdString();

    QProcess p;
    // -layout keeps the page layout, and "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), job.dir.file(QStringLiteral("out.pdf")), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(U(u"紙送り装置その1")));
    EXPECT_TRUE(text.contains(U(u"紙送り装置その4")));
    EXPECT_TRUE(text.contains(U(u"特開平10-123451")));
    EXPECT_TRUE(text.contains(QStringLiteral("- 2 -")));
    // pdftotext ends each page with a form feed, so two form feeds mean two pages.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2); // two pages
    // TOVRIN_KEEP_PDF names a path to copy the PDF to, for inspection.
    if (qEnvironmentVariableIsSet("TOVRIN_KEEP_PDF"))
        QFile::copy(job.dir.file(QStringLiteral("out.pdf")), qEnvironmentVariable("TOVRIN_KEEP_PDF"));
}
