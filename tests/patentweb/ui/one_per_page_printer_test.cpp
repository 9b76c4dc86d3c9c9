#include "PrinterFixture.h"
#include "support/Text.h"
#include "patentweb/ui/PatWebPrintWindow.h"
#include "platform/Cp932.h"
#include "support/RecordingPrinter.h"

#include <gtest/gtest.h>

using namespace tovrin;
using platform::PrintOp;
using test::PrinterFixture;

namespace {

using tovrin::test::S;

QList<test::PatentWebPageRecord> recordsWithoutClips(int n)
{
    auto records = test::NumberedPatentWebRecords(n);
    for (auto& r : records) r.clip.clear();
    return records;
}

// The footers' page numbers, with the page each stands on; every one at x 98.
QList<std::pair<int, QString>> footers(const PrinterFixture& f)
{
    QList<std::pair<int, QString>> out;
    for (const auto& op : f.ts.printer.ops()) {
        if (op.kind != PrintOp::Kind::Text || !op.text.startsWith(QLatin1Char('-'))) continue;
        EXPECT_DOUBLE_EQ(op.x, 98);
        out << std::pair{op.page, op.text};
    }
    return out;
}

// One line height of a font, in the job's vertical units.
double lineHeight(const QString& font, double size)
{
    test::RecordingPrinter p;
    p.setScaleHeight(286.77);
    p.setFontName(font);
    p.setFontSize(size);
    return p.textHeight();
}

} // namespace

TEST(PatWeb1, EveryRecordOnAPageOfItsOwnThenTheEnd)
{
    PrinterFixture f;
    auto records = recordsWithoutClips(3);
    records[2].hr = false; // the last record runs to the end of the page
    f.page(records, 2);    // two records on one line
    f.ts.dialogs.queue({S("text:Y"), S("OK")});
    f.run(S("PatWeb1"));
    EXPECT_TRUE(f.ts.programEnd.ended());
    EXPECT_EQ(f.ts.state().ItemCount, 3);
    const QList<std::pair<int, QString>> expected{{1, S("- 1 -")}, {2, S("- 2 -")}, {3, S("- 3 -")}};
    EXPECT_EQ(footers(f), expected);
    for (int i = 1; i <= 3; ++i) {
        const auto* title = f.text(S("Laminated sheet material number %1").arg(i));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->page, i);
    }
    EXPECT_EQ(f.ops(PrintOp::Kind::End).size(), 1u);
    EXPECT_EQ(f.ts.printer.ops().back().kind, PrintOp::Kind::End);
    EXPECT_EQ(f.ts.dialogs.messages().last(), S("終了 (PatWeb1)"));
    const auto& prompt = f.ts.dialogs.transcript.front();
    EXPECT_TRUE(prompt.text.startsWith(S("処理を実行して良いですか？")));

    // "y" is not "Y": nothing is printed, the job ends.
    PrinterFixture g;
    g.page(recordsWithoutClips(2));
    g.ts.dialogs.queue({S("text:y"), S("OK")});
    g.run(S("PatWeb1"));
    EXPECT_TRUE(g.ts.programEnd.ended());
    EXPECT_TRUE(g.ts.printer.ops().empty());
    EXPECT_EQ(g.ts.dialogs.messages().last(), S("終了 (PatWeb1)"));
}

TEST(PatWeb1, RecordsWithoutRulesAndPagesWithoutRecords)
{
    // A record that the next "<B>Record " follows without "<HR>" ends there: two pages, no page
    // with the footer alone.
    PrinterFixture f;
    auto records = recordsWithoutClips(2);
    records[0].hr = false;
    f.page(records);
    f.ts.dialogs.queue({S("text:Y"), S("OK")});
    f.run(S("PatWeb1"));
    const QList<std::pair<int, QString>> two{{1, S("- 1 -")}, {2, S("- 2 -")}};
    EXPECT_EQ(footers(f), two);
    EXPECT_EQ(f.text(S("number 2"))->page, 2);
    EXPECT_EQ(f.count(S("number 2")), 1); // not in the first record's text

    // A page without records prints nothing and says so in place of the end message.
    PrinterFixture g;
    g.page({});
    g.ts.dialogs.queue({S("OK")});
    g.run(S("PatWeb1"));
    EXPECT_TRUE(g.ts.printer.ops().empty());
    EXPECT_TRUE(g.ts.programEnd.ended());
    EXPECT_EQ(g.ts.dialogs.messages().last(),
              S("★Patent Webの記録（Record）が見つかりません：") + g.ts.state().InputFileName);
}

TEST(PatWeb1, AttachmentHeaderCounterAndDrawing)
{
    PrinterFixture f;
    auto& s = f.ts.state();
    f.dir.writeLines(S("prog/回覧.txt"),
                     {S("<font size = 14>"), S("回覧：技術部"), S("<fontname=ＭＳ ゴシック>"), S("部長　課長")});
    s.AttachFileName = S("回覧.txt");
    s.ClaimReadRange = 1;
    s.HeaderText = S("社内用");
    s.VersionText = S("V8.342");
    auto records = test::NumberedPatentWebRecords(3);
    records[1].clip.clear();
    records[2].clip.clear();
    f.page(records);
    f.server.on("/cgi-bin/getclip?ticket=&patent=US", {200, test::pngBytes(600, 800), "image/png"});
    f.ts.dialogs.queue({S("text:Y"), S("OK")});
    f.run(S("PatWeb1"));

    const auto* first = f.text(S("回覧：技術部"));
    const auto* second = f.text(S("部長　課長"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->font.name, S("ＭＳ 明朝"));
    EXPECT_EQ(first->font.size, 14);
    EXPECT_DOUBLE_EQ(first->x, 20);
    EXPECT_EQ(second->font.name, S("ＭＳ ゴシック"));
    const double B = lineHeight(S("ＭＳ 明朝"), 14) + lineHeight(S("ＭＳ ゴシック"), 14);

    const auto* header = f.text(S("for Patent Web"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text,
              S("　　　(代ｸ)") + QString(12, QLatin1Char(' ')) + S("Tovrin V8.342 for Patent Web　(社内用)"));
    EXPECT_DOUBLE_EQ(header->x, 30);
    EXPECT_NEAR(f.units(header->y), B, 1e-6);
    EXPECT_EQ(header->font.name, S("ＭＳ ゴシック"));
    EXPECT_EQ(header->font.size, 14);
    bool rule = false;
    for (const auto& op : f.ops(PrintOp::Kind::Line))
        rule |= op.page == 1 && op.x == 17 && std::abs(f.units(op.y) - (B + 4)) < 1e-6;
    EXPECT_TRUE(rule);

    const auto* counter = f.text(S(" 1 / 3 "));
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->font.size, 6);
    EXPECT_DOUBLE_EQ(counter->x, 20);
    EXPECT_NEAR(f.units(counter->y), B + 5, 1e-6);
    // Every page starts with the attachment lines.
    EXPECT_EQ(f.count(S("回覧：技術部")), 3);

    // 600 × 800 px: fitted to about 63.6 × 84.8 mm, centred in the box from x 106, at B + 30.
    const auto pictures = f.ops(PrintOp::Kind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_NEAR(pictures[0].x2, 63.6, 0.05);
    EXPECT_NEAR(f.units(pictures[0].y2), 84.8, 0.05);
    EXPECT_NEAR(pictures[0].x, 119.2, 0.05);
    EXPECT_NEAR(f.units(pictures[0].y), B + 30, 1e-6);
    EXPECT_EQ(pictures[0].page, 1);
}

TEST(PatWeb1, TranslationMergedFromJpnTxt)
{
    const QStringList jpn{
        S("US6000001 , - 1/ 2-"),    S(":TI： 積層シート材料"), S("AB：【分野】本発明は、モータに関する。【抄録】"),
        S("本装置は、以下を含む："), S("モータ、及びセンサ。"), S("ED：")};
    const auto run = [&](PrinterFixture& f, const char* answer) {
        f.ts.state().TranslationFlag = 1;
        f.dir.writeLines(S("src/JPN.txt"), jpn);
        auto records = recordsWithoutClips(2);
        for (auto& r : records) r.number.replace(S("US "), S("US")).append(S(" B1")); // keys "US6000001", "US6000002"
        f.page(records);
        f.ts.dialogs.queue({S(answer), S("OK")});
        f.run(S("PatWeb1"));
    };
    PrinterFixture f;
    run(f, "text:Y");
    const auto* field = f.text(S("【分野】"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text, S("【分野】モータ。"));
    EXPECT_EQ(field->font.name, S("ＭＳ 明朝"));
    EXPECT_EQ(field->font.size, 10);
    EXPECT_FALSE(field->font.bold);
    const auto* joined = f.text(S("本装置は、モータ、及びセンサを含む。"));
    ASSERT_TRUE(joined);
    EXPECT_TRUE(joined->text.startsWith(S("【抄録】")));
    const auto* title = f.text(S("積層シート材料"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font.name, S("ＭＳ ゴシック"));
    EXPECT_EQ(title->font.size, 10);
    EXPECT_DOUBLE_EQ(title->x, 20);
    // With the translation on, the English title is in ＭＳ Ｐ明朝, 9.5 pt for a US number.
    const auto* english = f.text(S("Laminated sheet material number 1"));
    ASSERT_TRUE(english);
    EXPECT_EQ(english->font.name, S("ＭＳ Ｐ明朝"));
    EXPECT_EQ(english->font.size, 9.5);
    EXPECT_LT(english->y, title->y);
    EXPECT_LT(title->y, field->y);
    // The second record is not in JPN.txt: its English text only.
    EXPECT_EQ(field->page, 1);
    EXPECT_EQ(f.count(S("【分野】")), 1);
    EXPECT_EQ(f.count(S("adhesive film")), 2);

    // "T": the translated title, no translated text.
    PrinterFixture g;
    run(g, "text:T");
    EXPECT_TRUE(g.text(S("積層シート材料")));
    EXPECT_FALSE(g.text(S("【分野】")));
    EXPECT_FALSE(g.text(S("センサ")));
    EXPECT_EQ(g.count(S("- 2 -")), 1);
}

TEST(PatWeb1, ClaimsMergedRecordInTwoColumns)
{
    PrinterFixture f;
    auto records = recordsWithoutClips(2);
    QString abstract;
    for (int i = 0; i < 800; ++i) abstract += S("layer%1 ").arg(i);
    // As the claims download leaves a record: the claims block after the abstract.
    records[0].abstract =
        abstract + S("<P> <BR> <B>Claim(s):</B> 1. A sheet of H.sub.2O ice.<BR>2. The sheet of claim 1.<BR><BR> ");
    records[1].abstract = S("Short.<P> <B>Claims:</B> <BR>1. A device with a C.sub.6H.sub.6 ring. ");
    f.page(records);
    f.ts.dialogs.queue({S("text:Y"), S("OK")});
    f.run(S("PatWeb1"));

    EXPECT_EQ(f.count(S(".sub.")), 0);
    const auto* claims = f.text(S("Claims:"));
    ASSERT_TRUE(claims);
    EXPECT_TRUE(claims->text.startsWith(S("Claims: 1. A device with a C6H6 ring."))) << claims->text.toStdString();
    EXPECT_EQ(claims->page, 2);

    // Page 1: the left column down to line 65 ((270 − 0) / 4.1), then the right column from line
    // 4; the first line past line 43 ((180 − 0) / 4.1) ends with "+" and is the last.
    std::vector<const PrintOp*> right;
    double lastLeft = 0;
    for (const auto& op : f.ts.printer.ops()) {
        if (op.kind != PrintOp::Kind::Text || op.page != 1 || !op.text.contains(S("layer"))) continue;
        if (std::abs(op.x - 110) < 1e-9) right.push_back(&op);
        else lastLeft = std::max(lastLeft, f.units(op.y));
    }
    EXPECT_NEAR(lastLeft, 5 + 4.1 * 65, 1e-6);
    ASSERT_EQ(right.size(), 41u);
    EXPECT_NEAR(f.units(right.front()->y), 5 + 4.1 * 4, 1e-6);
    EXPECT_NEAR(f.units(right.back()->y), 5 + 4.1 * 44, 1e-6);
    EXPECT_TRUE(right.back()->text.endsWith(QLatin1Char('+')));
    for (size_t i = 0; i + 1 < right.size(); ++i) EXPECT_FALSE(right[i]->text.endsWith(QLatin1Char('+')));
    EXPECT_FALSE(f.text(S("ice.")));

    // The claims of a record that fit: "Claim(s):" starts its line, the first claim beside it.
    PrinterFixture g;
    auto shortRecords = recordsWithoutClips(1);
    shortRecords[0].abstract =
        S("A sheet.<P> <BR> <B>Claim(s):</B> 1. A sheet of H.sub.2O ice.<BR>2. The sheet of claim 1.<BR><BR> ");
    g.page(shortRecords);
    g.ts.dialogs.queue({S("text:Y"), S("OK")});
    g.run(S("PatWeb1"));
    const auto* heading = g.text(S("Claim(s):"));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->text, S("Claim(s): 1. A sheet of H2O ice."));
    EXPECT_DOUBLE_EQ(heading->x, 20);
    EXPECT_TRUE(g.text(S("2. The sheet of claim 1.")));
}

TEST(PatWeb1, AbortEndsAtOnceAndDropsThePrintJob)
{
    PrinterFixture f;
    f.page(recordsWithoutClips(3));
    f.ts.dialogs.queue({S("text:Y")});
    test::AbortingView view(f.ts, S(" 2 / 3"));
    patentweb::PatWebPrintJob job(*f.ts.session, patentweb::patWeb1Spec(), view);
    view.job = &job;
    job.run();
    ASSERT_TRUE(view.pressed);
    EXPECT_TRUE(f.ts.programEnd.ended());
    // Page 1 was printed, then dropped with the job; record 2 was never printed.
    EXPECT_TRUE(f.text(S(" 1 / 3 ")));
    EXPECT_FALSE(f.text(S(" 2 / 3 ")));
    EXPECT_EQ(f.ops(PrintOp::Kind::Abort).size(), 1u);
    EXPECT_TRUE(f.ops(PrintOp::Kind::End).empty());
    EXPECT_FALSE(f.ts.dialogs.messages().contains(S("終了 (PatWeb1)")));
}

// An attachment line of 80 letters and five joint owners: every text ends inside the printable
// width; the attachment line goes on under itself and the page's head moves down by its line.
TEST(PatWeb1, LongAttachmentLineAndJointOwnersStayInsideThePaper)
{
    PrinterFixture f;
    auto& s = f.ts.state();
    QString line;
    while (line.size() < 80) line += S("社外秘：開発部内回覧用、");
    line.truncate(80);
    f.dir.writeLines(S("prog/回覧.txt"), {line});
    s.AttachFileName = S("回覧.txt");
    auto records = recordsWithoutClips(1);
    records[0].assignee = S("Northern Laminate Technologies Incorporated; Consolidated Sheet Materials Research "
                            "Corporation; International Adhesive Film Holdings Limited; Advanced Feeder and Stacker "
                            "Engineering Company of Europe; Acme Works");
    f.page(records);
    f.ts.dialogs.queue({S("text:Y"), S("OK")});
    f.run(S("PatWeb1"));
    QString attached;
    const PrintOp* owners = nullptr;
    for (const auto& op : f.ts.printer.ops()) {
        if (op.kind != PrintOp::Kind::Text) continue;
        f.ts.printer.setFont(op.font);
        EXPECT_LE(op.x + f.ts.printer.textWidth(op.text), f.ts.printer.pageWidth() + 1e-9) << op.text.toStdString();
        if (line.contains(op.text)) attached += op.text;
        if (op.text.startsWith(S("Northern Laminate"))) owners = &op;
    }
    EXPECT_EQ(attached, line);
    ASSERT_TRUE(owners);
    EXPECT_TRUE(owners->text.endsWith(QLatin1Char('+')));
    const auto* header = f.text(S("for Patent Web"));
    ASSERT_TRUE(header);
    EXPECT_NEAR(f.units(header->y), 2 * lineHeight(S("ＭＳ 明朝"), 10), 1e-6);
}

// Attachments of 60 and 100 lines over a record with a drawing and a text longer than its page:
// the attachment runs on over sheets, the record starts on a sheet of its own, its drawing ends
// above the footer's rule and its last text line, marked "+", stands above the texts' foot.
TEST(PatWeb1, LongAttachmentLeavesTheRecordASheetOfItsOwn)
{
    for (const int attachLines : {60, 100}) {
        SCOPED_TRACE(attachLines);
        PrinterFixture f;
        QStringList attachment;
        for (int i = 1; i <= attachLines; ++i) attachment << S("回覧%1").arg(i);
        f.dir.writeLines(S("prog/回覧.txt"), attachment);
        f.ts.state().AttachFileName = S("回覧.txt");
        auto records = test::NumberedPatentWebRecords(1);
        QString abstract;
        for (int i = 0; i < 800; ++i) abstract += S("layer%1 ").arg(i);
        records[0].abstract = abstract;
        f.page(records);
        f.server.on("/cgi-bin/getclip?ticket=&patent=US", {200, test::pngBytes(600, 800), "image/png"});
        f.ts.dialogs.queue({S("text:Y"), S("OK")});
        f.run(S("PatWeb1"));
        EXPECT_TRUE(f.ts.programEnd.ended());

        const auto* lastAttached = f.text(S("回覧%1").arg(attachLines));
        const auto* counter = f.text(S(" 1 / 1 "));
        ASSERT_TRUE(lastAttached && counter);
        EXPECT_GT(counter->page, lastAttached->page);
        EXPECT_NEAR(f.units(counter->y), 5, 1e-6);
        for (const auto& op : f.ops(PrintOp::Kind::Text))
            if (op.text.startsWith(S("回覧"))) EXPECT_LT(f.units(op.y), 270);
        const PrintOp* last = nullptr;
        for (const auto& op : f.ts.printer.ops()) {
            if (op.kind != PrintOp::Kind::Text || !op.text.contains(S("layer"))) continue;
            EXPECT_EQ(op.page, counter->page);
            EXPECT_LE(f.units(op.y), 275);
            last = &op;
        }
        ASSERT_TRUE(last);
        EXPECT_TRUE(last->text.endsWith(QLatin1Char('+'))) << last->text.toStdString();
        const auto pictures = f.ops(PrintOp::Kind::Picture);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].page, counter->page);
        EXPECT_LE(f.units(pictures[0].y + pictures[0].y2), 281 + 1e-6);
    }
}
