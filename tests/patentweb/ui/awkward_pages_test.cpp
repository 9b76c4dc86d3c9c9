// The printers on pages and translations as they come in practice: record marks broken over a
// line end, a translated list that runs over several lines.
#include "platform/GiflibWriter.h"
#include "support/Text.h"
#include "PrinterFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace tovrin;
using platform::PrintOp;
using tovrin::test::PrinterFixture;

namespace {

using tovrin::test::S;

// Queues the answers a printer asks for: the start prompt, then PatWeb3's end prompt or the end
// message.
void answer(test::TestSession& ts, const QString& window)
{
    ts.dialogs.queue(S("text:Y"));
    ts.dialogs.queue(window == S("PatWeb3") ? S("text:") : S("OK"));
}

// Four records without clips, one a line, with the marks of records 2 and 3 broken over a line end.
QStringList brokenMarkPage()
{
    auto records = test::NumberedPatentWebRecords(4);
    for (auto& r : records) r.clip.clear();
    QStringList lines;
    for (const QString& line : test::PatentWebPageLines(records)) {
        const qsizetype two = line.indexOf(S("<B>Record 2 "));
        const qsizetype three = line.indexOf(S("<B>Record 3 "));
        if (two >= 0) lines << line.left(two + 9) << S("  ") + line.mid(two + 10); // "<B>Record" / "  2 of 4…"
        else if (three >= 0) lines << line.left(three + 6) << line.mid(three + 6); // "<B>Rec" / "ord 3 of 4…"
        else lines << line;
    }
    return lines;
}

QStringList joinedTexts(const PrinterFixture& f)
{
    QStringList out;
    for (const auto& op : f.ts.printer.ops())
        if (op.kind == PrintOp::Kind::Text) out << op.text;
    return out;
}

} // namespace

TEST(PatentWebPrinters, RecordMarksBrokenOverLinesAreAllPrinted)
{
    for (const char* window : {"PatWeb3", "PatWeb2", "PatWeb1"}) {
        SCOPED_TRACE(window);
        PrinterFixture f;
        f.ts.state().InputFileName = f.dir.writeLines(S("src/pw.htm"), brokenMarkPage());
        answer(f.ts, S(window));
        f.run(S(window));
        EXPECT_EQ(f.ts.state().ItemCount, 4);
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(f.count(S("number %1").arg(i)), 1) << i;
        // Every record was read: the end message says nothing more.
        for (const auto& e : f.ts.dialogs.transcript)
            EXPECT_FALSE(e.text.contains(S("読み込めなかった"))) << e.text.toStdString();
        EXPECT_TRUE(f.ts.printer.ops().back().kind == PrintOp::Kind::End);
    }
}

TEST(PatentWebPrinters, RecordsHiddenInAnotherAreCountedInTheEndMessage)
{
    // Two marks with no "<HR>" between them: PatWeb2 prints one record and says one was not read.
    PrinterFixture f;
    auto records = test::NumberedPatentWebRecords(2);
    records[0].hr = false;
    for (auto& r : records) r.clip.clear();
    f.page(records);
    answer(f.ts, S("PatWeb2"));
    f.run(S("PatWeb2"));
    EXPECT_EQ(f.ts.dialogs.messages().value(0), S("終了 (PatWeb2)\n\n★読み込めなかったレコード：1件"));
}

TEST(PatentWebPrinters, TranslatedListOverFourLinesPrintsInsideItsSentence)
{
    const QStringList jpn{S("US5000001 , - 1/ 1-"), S("、：TI：ブレーキ装置"), S("AB：本装置は、以下を含む："),
                          S("第１のモータ、"),      S("第２のモータ、"),       S("センサ、"),
                          S("及び制御回路。"),      S("\\| ED：\\|")};
    for (const char* window : {"PatWeb2", "PatWeb1", "PatWeb3"}) {
        SCOPED_TRACE(window);
        PrinterFixture f;
        auto records = test::NumberedPatentWebRecords(1);
        records[0].number = S("US5000001 B1");
        records[0].clip.clear();
        f.page(records);
        f.dir.writeLines(S("src/JPN.txt"), jpn);
        f.ts.state().TranslationFlag = 1;
        answer(f.ts, S(window));
        f.run(S(window));
        const QStringList texts = joinedTexts(f);
        // The translated title is the title alone.
        EXPECT_TRUE(texts.contains(S("ブレーキ装置"))) << texts.join(S("|")).toStdString();
        for (const QString& t : texts)
            EXPECT_FALSE(t.contains(S("ブレーキ装置")) && t.contains(S("モータ"))) << t.toStdString();
        // The list's items in their order, inside the rebuilt sentence.
        EXPECT_TRUE(
            texts.join(QString()).contains(S("本装置は、第１のモータ、第２のモータ、センサ、及び制御回路を含む。")))
            << texts.join(S("|")).toStdString();
    }
}

namespace {
QByteArray gifBytes(int w, int h)
{
    test::TempDir tmp;
    const QString path = tmp.file(S("c.gif"));
    platform::GiflibWriter().write(QImage::fromData(test::ClipPng(w, h)), path);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot); }
// The run's temporary folder, set for the test's duration.
struct TempRoot {
    test::TempDir dir;
    QByteArray old = qgetenv("TMPDIR");
    TempRoot() { qputenv("TMPDIR", dir.path().toLocal8Bit()); }
    ~TempRoot() { old.isEmpty() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", old); }
    // The files left in it (the run's work folder goes with its job).
    QStringList left() const
    {
        QStringList files;
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (f.contains(S("/tovrin-drawings-"))) files << f;
        }
        return files;
    }
};
} // namespace

TEST(PatentWebPrinters, GifClipIsPrintedInItsBoxAndTheWorkFilesGo)
{
    TempRoot temp;
    PrinterFixture f;
    auto records = test::NumberedPatentWebRecords(1);
    records[0].clip = S("US6000001.GIF");
    f.page(records);
    f.server.on("/cgi-bin/getclip", {200, gifBytes(60, 40), "image/gif"});
    answer(f.ts, S("PatWeb1"));
    f.run(S("PatWeb1"));
    const auto pictures = f.ops(PrintOp::Kind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_LE(pictures[0].x2, 90.0);
    EXPECT_LE(pictures[0].y2, 90.0 * f.mmPerUnit + 0.01);
    EXPECT_NEAR(pictures[0].x2 / pictures[0].y2, 1.5, 0.05);
    EXPECT_EQ(filesIn(f.ts.state().SourceFolder), QStringList{S("pw.htm")});
    EXPECT_TRUE(temp.left().isEmpty()) << temp.left().join(S(",")).toStdString();
}

TEST(PatentWebPrinters, UserFilesNamedByThePageStayUntouched)
{
    // The page's records name the clips "pantry.gif" and "recipe.png"; the user has files of
    // those names beside the page.
    for (const char* window : {"PatWeb1", "PatWeb3"}) {
        for (const int keep : {0, 1}) {
            SCOPED_TRACE(std::string(window) + (keep ? " keep" : " no keep"));
            TempRoot temp;
            PrinterFixture f;
            auto records = test::NumberedPatentWebRecords(2);
            records[0].number = S("US6000001 B1");
            records[1].number = S("US6000002 B1");
            records[0].clip = S("pantry.gif");
            records[1].clip = S("recipe.png");
            f.page(records);
            const QByteArray pantry = gifBytes(30, 30);
            const QByteArray recipe = test::ClipPng(25, 35);
            f.dir.write(S("src/pantry.gif"), pantry);
            f.dir.write(S("src/recipe.png"), recipe);
            f.dir.write(S("src/recipe.gif"), "user's notes");
            f.ts.state().KeepImageFiles = keep;
            f.server.on("/cgi-bin/getclip?ticket=&patent=US6000001", {200, gifBytes(80, 40), "image/gif"});
            f.server.on("/cgi-bin/getclip?ticket=&patent=US6000002", {200, test::ClipPng(80, 40), "image/png"});
            answer(f.ts, S(window));
            f.run(S(window));
            EXPECT_EQ(f.server.requests.size(), 2);
            // The drawings printed are the service's (80 × 40), never the user's pictures.
            const auto pictures = f.ops(PrintOp::Kind::Picture);
            ASSERT_EQ(pictures.size(), 2u);
            for (const auto& p : pictures) EXPECT_NEAR(p.x2 / p.y2, 2.0, 0.05);
            QFile a(f.dir.file(S("src/pantry.gif"))), b(f.dir.file(S("src/recipe.png"))),
                c(f.dir.file(S("src/recipe.gif")));
            ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && c.open(QIODevice::ReadOnly));
            EXPECT_EQ(a.readAll(), pantry);
            EXPECT_EQ(b.readAll(), recipe);
            EXPECT_EQ(c.readAll(), QByteArray("user's notes"));
            QStringList expected{S("pantry.gif"), S("pw.htm"), S("recipe.gif"), S("recipe.png")};
            if (keep) expected << S("pantry-2.gif") << S("recipe-2.gif") << S("recipe-2.png");
            expected.sort();
            EXPECT_EQ(filesIn(f.ts.state().SourceFolder), expected);
            EXPECT_TRUE(temp.left().isEmpty()) << temp.left().join(S(",")).toStdString();
        }
    }
}

TEST(PatentWebPrinters, ErrorRepliesAreReportedInsideTheRecordsDrawingBox)
{
    PrinterFixture f;
    f.page(test::NumberedPatentWebRecords(3));
    QByteArray page = "<HTML><BODY><H1>Service Error</H1>\r\n";
    for (int i = 0; i < 200; ++i)
        page += "The clip service could not answer this request, line " + QByteArray::number(i) + ".<BR>\r\n";
    f.server.on("/cgi-bin/getclip", {500, page});
    answer(f.ts, S("PatWeb3"));
    f.run(S("PatWeb3"));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(f.count(S("US %1").arg(6000000 + i)), 1) << i;
        EXPECT_EQ(f.count(S("number %1").arg(i)), 1) << i;
    }
    // Three attempts a record, each a head line and at most two lines of the reply, all inside
    // the drawing box of their own record (x from 128 mm, 75 × 75 from 20 below the slot top).
    int reports = 0;
    for (const auto& op : f.ts.printer.ops()) {
        if (op.kind != PrintOp::Kind::Text) continue;
        const bool report = op.text.contains(S("Error Report")) || op.text.contains(S("clip service"));
        if (!report) continue;
        ++reports;
        const double y = f.units(op.y);
        const int slot = int((y - 20) / 92);
        EXPECT_GE(op.x, 128.0);
        EXPECT_GE(y, slot * 92 + 20 - 1e-6) << op.text.toStdString();
        EXPECT_LE(y + 3.2, slot * 92 + 95 + 1e-6) << op.text.toStdString();
        const QFontMetricsF metrics(platform::Printer::qfont(op.font));
        EXPECT_LE(metrics.horizontalAdvance(op.text) * 25.4 / platform::Printer::kDpi, 75.0 + 0.01)
            << op.text.toStdString();
    }
    EXPECT_EQ(reports, 3 * 3 * 3);
    EXPECT_TRUE(f.ops(PrintOp::Kind::Picture).empty());
}
