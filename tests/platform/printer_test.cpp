#include "support/RecordingPrinter.h"
#include "support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tovrin::platform;
using tovrin::test::PrintRecorder;
using tovrin::test::RecordingPrinter;

namespace {
void samplePage(Printer& p)
{
    p.setFont({QStringLiteral("ＭＳ 明朝"), 10.5});
    p.moveTo(20, 20);
    p.print(QStringLiteral("特許文献の抄録"));
    p.printInline(QStringLiteral("ABC"));
    p.printInline(QStringLiteral("DEF"));
    p.print();
    p.line(10, 40, 200, 40, Qt::red);
    p.newPage();
    p.setFont({QStringLiteral("ＭＳ ゴシック"), 9, true});
    p.moveTo(30, 50);
    p.print(QStringLiteral("二頁目"));
}

std::vector<PrintOp> withoutEnd(std::vector<PrintOp> ops)
{
    if (!ops.empty() && ops.back().kind == PrintOp::Kind::End) ops.pop_back();
    return ops;
}
} // namespace

TEST(Printer, CursorFollowsPrintedText)
{
    RecordingPrinter p;
    samplePage(p);
    const auto& ops = p.ops();
    ASSERT_GE(ops.size(), 6u);
    EXPECT_EQ(ops[0].text, QStringLiteral("特許文献の抄録"));
    EXPECT_DOUBLE_EQ(ops[0].x, 20);
    EXPECT_DOUBLE_EQ(ops[0].y, 20);
    // After a line end the next text starts at the left edge, one line lower.
    EXPECT_DOUBLE_EQ(ops[1].x, 0);
    EXPECT_NEAR(ops[1].y - 20, 10.5 / 72 * 25.4, 1.5);
    // Inline text moves right by the width of the text before it.
    RecordingPrinter measure;
    measure.setFont({QStringLiteral("ＭＳ 明朝"), 10.5});
    const double abc = measure.textWidth(QStringLiteral("ABC"));
    EXPECT_NEAR(ops[2].x, ops[1].x + abc, 1e-9);
    EXPECT_GT(abc, 3.0);
    EXPECT_LT(abc, 10.0);
    EXPECT_EQ(ops[4].kind, PrintOp::Kind::NewPage);
    EXPECT_EQ(ops[5].page, 2);
    EXPECT_TRUE(ops[5].font.bold);
    EXPECT_TRUE(p.endDoc());
}

TEST(Printer, PdfPrinterGetsTheSameOperationsAndReadableText)
{
    if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0) GTEST_SKIP() << "no pdftotext";
    tovrin::test::TempDir dir;
    const QString pdf = dir.file(QStringLiteral("out.pdf"));
    auto pdfPrinter = makePdfPrinter(pdf);
    PrintRecorder pdfOps(*pdfPrinter);
    RecordingPrinter recording;
    samplePage(*pdfPrinter);
    samplePage(recording);
    ASSERT_TRUE(pdfPrinter->endDoc());
    const auto a = withoutEnd(pdfOps.ops());
    const auto b = withoutEnd(recording.ops());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].kind, b[i].kind);
        EXPECT_EQ(a[i].text, b[i].text);
        EXPECT_DOUBLE_EQ(a[i].x, b[i].x);
        EXPECT_DOUBLE_EQ(a[i].y, b[i].y);
        EXPECT_EQ(a[i].page, b[i].page);
    }

    // The text reads back from the PDF at its place, at a readable size.
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(proc.waitForFinished(30000));
    const QString html = QString::fromUtf8(proc.readAllStandardOutput());
    const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">特許文献の抄録</word>)re"));
    const auto m = word.match(html);
    ASSERT_TRUE(m.hasMatch()) << html.toStdString();
    const double ptToMm = 25.4 / 72;
    // Positions are in the printable area, which starts inside the paper's edge.
    EXPECT_NEAR(m.captured(1).toDouble() * ptToMm, 20.0 + Printer::kMarginMm, 1.0);
    EXPECT_NEAR(m.captured(2).toDouble() * ptToMm, 20.0 + Printer::kMarginMm, 1.5);
    const double heightPt = m.captured(4).toDouble() - m.captured(2).toDouble();
    EXPECT_GT(heightPt, 8.0);
    EXPECT_LT(heightPt, 16.0);
    EXPECT_TRUE(html.contains(QStringLiteral("二頁目")));
    EXPECT_EQ(html.count(QStringLiteral("<page ")), 2);
}

TEST(Printer, EndWithoutOutputAndAbort)
{
    RecordingPrinter p;
    EXPECT_TRUE(p.endDoc()); // nothing printed, nothing to fail
    EXPECT_TRUE(p.ops().empty());
    // Opened first, the document holds nothing until something is drawn.
    EXPECT_TRUE(p.open());
    EXPECT_TRUE(p.inDocument());
    EXPECT_FALSE(p.drawn());
    p.print(QStringLiteral("x"));
    EXPECT_TRUE(p.drawn());
    p.abort();
    EXPECT_FALSE(p.inDocument());
    EXPECT_EQ(p.ops().back().kind, PrintOp::Kind::Abort);
    EXPECT_FALSE(p.drawn());

    // A PDF that cannot be written is reported as a failure.
    auto bad = makePdfPrinter(QStringLiteral("/nonexistent-folder/x.pdf"));
    bad->print(QStringLiteral("x"));
    EXPECT_FALSE(bad->endDoc());
    EXPECT_TRUE(bad->failed());
}

TEST(Printer, VerticalScaleUnitsBecomeMillimetres)
{
    RecordingPrinter p;
    p.setScaleHeight(286.77);
    const double f = p.pageHeight() / 286.77;
    p.moveTo(20, 100);
    const double lineUnits = p.textHeight();
    p.print(QStringLiteral("A"));
    EXPECT_NEAR(p.currentY(), 100 + lineUnits, 1e-9);
    p.line(15, 281, 200, 281);
    p.picture(QImage(), 128, 20, 50, 40);
    const auto& ops = p.ops();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_NEAR(ops[0].y, 100 * f, 1e-9);
    EXPECT_NEAR(ops[1].y, 281 * f, 1e-9);
    EXPECT_NEAR(ops[2].y2, 40 * f, 1e-9);
    EXPECT_NEAR(ops[2].x2, 50, 1e-9); // widths stay millimetres
    RecordingPrinter mm;
    EXPECT_NEAR(lineUnits * f, mm.textHeight(), 1e-9);
}

// The print log holds each operation as soon as it is done, and the observer is handed the same
// operations: a long job keeps none of them in the printer.
TEST(Printer, LogIsWrittenAsItGoes)
{
    tovrin::test::TempDir dir;
    const QString log = dir.file(QStringLiteral("print.jsonl"));
    Printer p; // measures only
    ASSERT_TRUE(p.setLogFile(log));
    int seen = 0;
    p.setObserver([&seen](const PrintOp&) { ++seen; });
    const auto lines = [&log] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : -1;
    };
    p.print(QStringLiteral("一行目"));
    EXPECT_EQ(lines(), 1);
    p.line(0, 10, 50, 10);
    p.newPage();
    EXPECT_EQ(lines(), 3);
    EXPECT_TRUE(p.endDoc());
    EXPECT_EQ(lines(), 4);
    EXPECT_EQ(seen, 4);
}
