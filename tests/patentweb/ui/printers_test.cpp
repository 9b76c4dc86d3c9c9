/*
 * Runs the PatentWeb printer windows PatWeb3, PatWeb2 and PatWeb1, and the ClipDownloader behind
 * them, against a scripted world, then checks what came out. Each test builds a PrinterFixture,
 * writes a results page as input, sets loopback-server replies and queues dialog answers. Most
 * tests then run a window by name; one drives PatWebPrintJob directly and one drives
 * ClipDownloader alone. They then inspect the recorded print operations, the server's request
 * list, the dialog transcript and messages, the event log and the files left in the temporary
 * folders. WhenShown hooks a window as it appears, so a test can fill in or close the login window
 * part-way through a run.
 */
#include "PrinterFixture.h"
#include "patentweb/PatentWebLogin.h"
#include "patentweb/ui/PatWebIdPasswd.h"
#include "patentweb/ui/PatWebPrintWindow.h"
#include "patentweb/ui/Register.h"
#include "platform/Cp932.h"
#include "platform/FileReplace.h"
#include "shared/SavedPage.h"
#include "support/BrowserSavedPage.h"
#include "support/InputForms.h"
#include "support/LoopbackServer.h"
#include "support/PatentWebPage.h"
#include "support/TempDir.h"
#include "support/TestSession.h"
#include "support/WhenShown.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::patentweb;
using platform::PrintOp;
using tovrin::test::AbortingView;
using tovrin::test::LoopbackServer;
using tovrin::test::pngBytes;
using tovrin::test::PrinterFixture;
using tovrin::test::WhenShown;

TEST(PatWeb3, FourRecordsOnTwoPagesLoginDrawingAndReport)
{
    PrinterFixture f;
    auto records = test::NumberedPatentWebRecords(4);
    records[3].hr = false;
    // Only the first record keeps its clip, so the run asks for exactly one drawing.
    for (int i = 1; i < 4; ++i) records[i].clip.clear();
    f.page(records, 2);
    // The first request carries an empty ticket and is refused with "NO", which is what brings up
    // the login window handled below.
    f.server.on("/cgi-bin/getclip?ticket=&patent=US", {200, "NO"});
    // The user ID "a&b" must reach the server URL-encoded as "a%26b"; the reply "YES T1" yields
    // the ticket T1.
    f.server.on("/cgi-bin/getclip?loginname=a%26b&password=k-9", {200, "YES T1"});
    // The request is repeated with the new ticket and gets a 40×20 PNG.
    f.server.on("/cgi-bin/getclip?ticket=T1&patent=US", {200, pngBytes(40, 20), "image/png"});
    // "Y" starts the print, and the full-width "ｐ" answers the end prompt as P, which asks for the
    // report that ends up in its own document (the two End ops below).
    f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("text:ｐ")});
    QString asked;
    // The callback runs when the login window is shown. It records the prompt label, types the ID,
    // sets the password through PasswordBox::scriptSet and presses OK, so the run continues
    // without a real user.
    WhenShown(f.ts.windows, shared::kPatentWebLoginWindow, [&] {
        auto* w = static_cast<ui::PatWebIdPasswd*>(f.ts.windows.form(shared::kPatentWebLoginWindow));
        asked = w->findChild<QWidget*>(QStringLiteral("Label4"))->property("text").toString();
        w->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("a&b"));
        w->findChild<ui::PasswordBox*>(QStringLiteral("Text2"))->scriptSet(QStringLiteral("k-9"));
        w->okClicked();
    });
    f.run(QStringLiteral("PatWeb3"));
    EXPECT_TRUE(f.ts.programEnd.ended());
    EXPECT_EQ(asked, QStringLiteral("ユーザＩＤとパスワード入力してください。"));

    // Summary and prompts.
    const auto& prompts = f.ts.dialogs.transcript;
    // Exactly two prompts were put: the start question and the end prompt, whose text begins with
    // the finish line.
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_TRUE(prompts[1].text.startsWith(QStringLiteral("終了 (PatWeb3)")));
    EXPECT_TRUE(f.ts.dialogs.unanswered.isEmpty());
    auto* window = static_cast<ui::PatWebPrintWindow*>(f.ts.windows.form(QStringLiteral("PatWeb3")));
    (void)window;
    // ItemCount reports all four records even though they print over two pages.
    EXPECT_EQ(f.ts.state().ItemCount, 4);

    // Rules under every record, footer with page 2.
    std::vector<double> rules;
    // Lines drawn at x 15 are the rules under the records; y is converted with f.units before it
    // is compared.
    for (const auto& op : f.ops(PrintOp::Kind::Line))
        if (op.x == 15) rules.push_back(f.units(op.y));
    ASSERT_GE(rules.size(), 5u);
    // The rules come 92 units apart: 97 + 92 = 189 and 189 + 92 = 281.
    EXPECT_NEAR(rules[0], 97, 1e-6);
    EXPECT_NEAR(rules[1], 189, 1e-6);
    EXPECT_NEAR(rules[2], 281, 1e-6);
    // The footer "- 2 -" must come from the second page, not merely exist.
    const auto* page2 = f.text(QStringLiteral("- 2 -"));
    ASSERT_TRUE(page2);
    EXPECT_EQ(page2->page, 2);
    EXPECT_TRUE(f.text(QStringLiteral(" 4 / 4 ")));

    // The drawing: logged in once, centred in the 75 box.
    const auto pictures = f.ops(PrintOp::Kind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    // The 40×20 image keeps its 2:1 shape inside the 75 box: it is 72.95 wide and 36.47 high. x
    // values are compared as recorded; y values go through f.units first.
    EXPECT_NEAR(pictures[0].x2, 72.95, 0.01);
    EXPECT_NEAR(f.units(pictures[0].y2), 36.47, 0.01);
    // Centring adds half the spare room on each axis: x = 128 + (75 − 72.95) / 2 ≈ 129.03 and y =
    // 20 + (75 − 36.47) / 2 ≈ 39.27.
    EXPECT_NEAR(pictures[0].x, 128 + (75 - 72.95) / 2, 0.01);
    EXPECT_NEAR(f.units(pictures[0].y), 20 + (75 - 36.47) / 2, 0.01);
    QStringList paths;
    for (const auto& r : f.server.requests) paths << QString::fromLatin1(r.path);
    // The order proves a single login: one refused try, one login, one retry with the ticket.
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/cgi-bin/getclip?ticket=&patent=US"),
                                  QStringLiteral("/cgi-bin/getclip?loginname=a%26b&password=k-9"),
                                  QStringLiteral("/cgi-bin/getclip?ticket=T1&patent=US")}));
    // Only the user ID, followed by a comma and CRLF, is stored in patweb.txt. The next line
    // checks that the password never reaches the log.
    EXPECT_EQ(test::readAll(f.dir.file(QStringLiteral("prog/patweb.txt"))), QByteArray("a&b,\r\n"));
    EXPECT_FALSE(test::readAll(f.logPath).contains("k-9"));
    // KeepImageFiles 0: both files are gone.
    EXPECT_FALSE(QFile::exists(f.dir.file(QStringLiteral("src/US6000001.png"))));
    EXPECT_FALSE(QFile::exists(f.dir.file(QStringLiteral("src/US6000001.gif"))));
    // The P report: seven empty lines (and the empty drawing log) in a document of its own.
    EXPECT_EQ(f.ops(PrintOp::Kind::End).size(), 2u);
    EXPECT_EQ(f.ts.printer.ops().back().kind, PrintOp::Kind::End);
}

// With "y" in lower case as the answer, the run ends without one print operation.
TEST(PatWeb3, RefusedStartAndUnreadableInput)
{
    PrinterFixture f;
    f.page(test::NumberedPatentWebRecords(2));
    f.ts.dialogs.queue({QStringLiteral("text:y"), QStringLiteral("text:")});
    f.run(QStringLiteral("PatWeb3"));
    EXPECT_TRUE(f.ts.programEnd.ended());
    EXPECT_TRUE(f.ts.printer.ops().empty());

    // The input names a file that was never written; the "OK" dismisses the message that names it.
    PrinterFixture g;
    g.ts.state().InputFileName = g.dir.file(QStringLiteral("src/missing.htm"));
    g.ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("text:")});
    g.run(QStringLiteral("PatWeb3"));
    EXPECT_TRUE(g.ts.programEnd.ended());
    EXPECT_TRUE(g.ts.dialogs.messages().first().contains(QStringLiteral("missing.htm")));
}

// A single-file save reached without the start window (its state set by hand) is still no page:
// each printer names it and ends without printing a line or asking for a clip.
TEST(PatWeb3, EveryPrinterRefusesASingleFileSaveByName)
{
    // Each window gets its own fixture. SCOPED_TRACE tags any failure with the window's name.
    for (const char* window : {"PatWeb3", "PatWeb2", "PatWeb1"}) {
        SCOPED_TRACE(window);
        PrinterFixture f;
        // The same PatentWeb page, wrapped as a single-file save, is written as the input.
        const QString path =
            f.dir.write(QStringLiteral("src/pw.mhtml"),
                        test::forms::singleFileSave(QStringLiteral("http://patentweb.example.com/r"),
                                                    test::PatentWebPage(test::NumberedPatentWebRecords(2)), {}));
        f.ts.state().InputFileName = path;
        f.ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("text:")});
        f.run(QString::fromLatin1(window));
        EXPECT_TRUE(f.ts.programEnd.ended());
        EXPECT_TRUE(f.ts.printer.ops().empty());
        // The refusal comes before any clip is asked for, so the server sees no request.
        EXPECT_TRUE(f.server.requests.isEmpty());
        ASSERT_FALSE(f.ts.dialogs.messages().isEmpty());
        EXPECT_EQ(f.ts.dialogs.messages().first(), shared::singleFileSaveMessage(path));
    }
}

TEST(PatWeb3, JunkRepliesBusyRepliesAndAClosedLogin)
{
    PrinterFixture f;
    auto records = test::NumberedPatentWebRecords(3);
    records[0].number = QStringLiteral("US6000001");
    records[1].number = QStringLiteral("US6000002");
    records[2].number = QStringLiteral("US6000003");
    records[2].clip = QStringLiteral("../x.png");
    f.page(records);
    // Record 1 only ever gets an HTML page in place of a drawing.
    f.server.on("/cgi-bin/getclip?ticket=&patent=US6000001", {200, "<html>busy</html>"});
    // The queued reply "Con" is used once, then the standing PNG route answers the retry for
    // record 2.
    f.server.queue("/cgi-bin/getclip?ticket=&patent=US6000002", {200, "Con"});
    f.server.on("/cgi-bin/getclip?ticket=&patent=US6000002", {200, pngBytes(40, 20), "image/png"});
    f.server.on("/cgi-bin/getclip?ticket=&patent=US6000003", {200, pngBytes(40, 20), "image/png"});
    f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("text:")});
    f.run(QStringLiteral("PatWeb3"));
    // The error report header appears three times, and the run still ends without an unanswered
    // dialog.
    EXPECT_EQ(f.count(QStringLiteral("******* Error Report of Tovrin / ND=")), 3);
    EXPECT_TRUE(f.text(QStringLiteral("ND=3")));
    EXPECT_EQ(f.ts.dialogs.unanswered.size(), 0);
    // "Con" then a PNG: a drawing; "../x.png" is taken as the base name "x.png" in the source folder.
    EXPECT_EQ(f.ops(PrintOp::Kind::Picture).size(), 2u);
    // The "../" part of the clip name is not followed: nothing is written beside the source
    // folder.
    EXPECT_FALSE(QFile::exists(f.dir.file(QStringLiteral("x.png"))));
    EXPECT_FALSE(QFile::exists(f.dir.file(QStringLiteral("x.gif"))));

    // A login window closed: no drawing, the normal end.
    PrinterFixture g;
    g.page(test::NumberedPatentWebRecords(1));
    // Every clip request is refused, so the login window must appear.
    g.server.on("/cgi-bin/getclip", {200, "NO"});
    g.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("text:")});
    // Closing the login window takes the place of OK; the print still runs to its footer and End.
    WhenShown(g.ts.windows, shared::kPatentWebLoginWindow,
              [&] { g.ts.windows.form(shared::kPatentWebLoginWindow)->close(); });
    g.run(QStringLiteral("PatWeb3"));
    EXPECT_TRUE(g.ops(PrintOp::Kind::Picture).empty());
    EXPECT_TRUE(g.text(QStringLiteral("- 1 -")));
    EXPECT_EQ(g.ts.printer.ops().back().kind, PrintOp::Kind::End);
}

TEST(PatWeb3, KeptImagesServeTheNextRun)
{
    PrinterFixture f;
    // With KeepImageFiles 1 both the PNG and the GIF stay in the source folder after the run.
    f.ts.state().KeepImageFiles = 1;
    f.page(test::NumberedPatentWebRecords(1));
    f.server.on("/cgi-bin/getclip", {200, pngBytes(40, 20), "image/png"});
    f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("text:")});
    f.run(QStringLiteral("PatWeb3"));
    EXPECT_EQ(f.server.requests.size(), 1);
    EXPECT_TRUE(QFile::exists(f.dir.file(QStringLiteral("src/US6000001.png"))));
    EXPECT_TRUE(QFile::exists(f.dir.file(QStringLiteral("src/US6000001.gif"))));

    // The next run of the same installation (the first one's program has ended, its windows are
    // gone) takes the drawing it kept.
    f.ts.windows.unload(QStringLiteral("PatWeb3"));
    // Flushing DeferredDelete destroys the widgets that unload scheduled with deleteLater, so no
    // window of the first run is left when the second starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PrinterFixture g;
    // The second fixture points at the first one's folders and input, so it finds the kept files.
    g.ts.state().ProgramFolder = f.ts.state().ProgramFolder;
    g.ts.state().SourceFolder = f.ts.state().SourceFolder;
    g.ts.state().InputFileName = f.ts.state().InputFileName;
    g.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("text:")});
    g.run(QStringLiteral("PatWeb3"));
    EXPECT_TRUE(g.server.requests.isEmpty());
    EXPECT_EQ(g.ops(PrintOp::Kind::Picture).size(), 1u);
    // The second run keeps the default KeepImageFiles, as in the first test where both files
    // vanish, so the kept GIF is removed once used.
    EXPECT_FALSE(QFile::exists(f.dir.file(QStringLiteral("src/US6000001.gif"))));
}

TEST(PatWeb2, ThreeRecordsSecondColumnAndEnd)
{
    PrinterFixture f;
    auto records = test::NumberedPatentWebRecords(3);
    for (auto& r : records) r.clip.clear();
    QString longText;
    // About 260 words make the first abstract too long for one column; the check below finds some
    // of them on page 1 at x 110.
    for (int i = 0; i < 260; ++i) longText += QStringLiteral("word%1 ").arg(i);
    records[0].abstract = longText;
    f.page(records);
    // In PatWeb2 the end is a message answered with "OK", not a text prompt.
    f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
    f.run(QStringLiteral("PatWeb2"));
    EXPECT_TRUE(f.ts.programEnd.ended());
    EXPECT_EQ(f.ts.dialogs.messages().last(), QStringLiteral("終了 (PatWeb2)"));
    std::vector<const PrintOp*> page2Rules;
    for (const auto& op : f.ts.printer.ops())
        if (op.kind == PrintOp::Kind::Line && op.page == 2 && op.x == 20) page2Rules.push_back(&op);
    ASSERT_EQ(page2Rules.size(), 1u);
    EXPECT_NEAR(f.units(page2Rules[0]->y), 143, 1e-6);
    EXPECT_TRUE(f.text(QStringLiteral(" 3 / 3 ")));
    EXPECT_EQ(f.text(QStringLiteral(" 3 / 3 "))->page, 2);
    bool secondColumn = false;
    for (const auto& op : f.ts.printer.ops())
        if (op.kind == PrintOp::Kind::Text && op.page == 1 && std::abs(op.x - 110) < 1e-6 &&
            op.text.contains(QStringLiteral("word")))
            secondColumn = true;
    EXPECT_TRUE(secondColumn);
}

// A login reply ending in a line end gives the ticket without it: one login, every drawing
// printed, and the ticket (blank and all) never in the log. Drawings that could not be had (here one cut short) are counted in the end message.
TEST(PatWeb2, ATicketWithALineEndServesEveryDrawingAndMissingDrawingsAreCounted)
{
    PrinterFixture f;
    // The stored user "u1" and the password saved under SecretKey("u1") let the run log in without
    // showing the login window.
    f.ts.state().ProgramFolder = f.dir.mkdir(QStringLiteral("prog"));
    f.dir.write(QStringLiteral("prog/patweb.txt"), "u1,\r\n");
    f.ts.secrets.write(SecretKey(QStringLiteral("u1")), QStringLiteral("k-9"));
    auto records = test::NumberedPatentWebRecords(3);
    for (int i = 0; i < 3; ++i) records[i].number = QStringLiteral("US600000%1").arg(i + 1);
    f.page(records);
    int logins = 0;
    // The responder answers every request. Counting logins shows whether the ticket was reused.
    f.server.responder = [&logins](const LoopbackServer::Request& q) -> std::optional<LoopbackServer::Reply> {
        if (q.path.contains("loginname=")) {
            ++logins;
            // The ticket "Q81 Zx4" comes back with a trailing CRLF. The line end must be dropped
            // but the blank kept, which is sent as %20 below.
            return LoopbackServer::Reply{200, "YES Q81 Zx4\r\n"};
        }
        if (q.path.contains("patent=US6000003")) {
            // A drawing cut short: no picture, however much of it came.
            LoopbackServer::Reply cut;
            const QByteArray png = pngBytes(40, 20);
            // The header promises 100 bytes more than the PNG that follows, so the body arrives
            // cut short.
            cut.raw =
                "HTTP/1.1 200 X\r\nContent-Type: image/png\r\nContent-Length: " + QByteArray::number(png.size() + 100) +
                "\r\n\r\n" + png;
            return cut;
        }
        if (q.path.contains("ticket=Q81%20Zx4&")) return LoopbackServer::Reply{200, pngBytes(40, 20), "image/png"};
        // Any other request, including one with a wrongly formed ticket, is refused. A refusal
        // would force a second login, which logins == 1 rules out.
        return LoopbackServer::Reply{200, "NO"};
    };
    f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
    f.run(QStringLiteral("PatWeb2"));
    EXPECT_TRUE(f.ts.programEnd.ended());
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(f.ops(PrintOp::Kind::Picture).size(), 2u);
    // Records 1 and 2 print drawings; the cut-short record 3 is counted in the end message.
    EXPECT_EQ(f.ts.dialogs.messages().last(), QStringLiteral("終了 (PatWeb2)\n\n★取得できなかった図面：1件"));
    EXPECT_TRUE(f.ts.dialogs.unanswered.isEmpty());
    EXPECT_FALSE(QFile::exists(f.dir.file(QStringLiteral("src/US6000003.png"))));
    // No part of the ticket, blank and all, reaches the event log.
    const QByteArray log = test::readAll(f.logPath);
    // The log masks the ticket as "***" while keeping the rest of the request.
    EXPECT_TRUE(log.contains("ticket=***&patent=US6000001"));
    EXPECT_FALSE(log.contains("Q81") || log.contains("Zx4"));
}

// A picture under an error status (a gateway's own image) is no drawing: a GIF clip answered 503
// with a GIF is neither printed nor kept and is counted at the end, as a PNG is; answered 200 it
// prints.
TEST(PatWeb3, AGifUnderAnErrorStatusIsNoDrawing)
{
    // A 1×1 GIF.
    const QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
                         "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
                         43);
    // The GIF must decode by itself, or the 200 case could not print it.
    ASSERT_FALSE(QImage::fromData(gif).isNull());
    const QString notFetched = QStringLiteral("★取得できなかった図面：1件");
    // One status lets the picture through and the other must not; the same GIF body is served
    // under both.
    for (const int status : {200, 503}) {
        SCOPED_TRACE(status);
        PrinterFixture f;
        auto records = test::NumberedPatentWebRecords(1);
        records[0].clip = QStringLiteral("US6000001.gif");
        f.page(records);
        f.server.on("/cgi-bin/getclip", {status, gif, "image/gif"});
        f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("text:")});
        f.run(QStringLiteral("PatWeb3"));
        EXPECT_TRUE(f.ts.programEnd.ended());
        EXPECT_TRUE(f.ts.dialogs.unanswered.isEmpty());
        ASSERT_FALSE(f.ts.dialogs.transcript.empty());
        const QString end = f.ts.dialogs.transcript.back().text;
        EXPECT_TRUE(end.startsWith(QStringLiteral("終了 (PatWeb3)"))) << end.toStdString();
        EXPECT_EQ(f.ops(PrintOp::Kind::Picture).size(), status == 200 ? 1u : 0u);
        // Only the 503 run adds the not-fetched count to the end message.
        EXPECT_EQ(end.contains(notFetched), status != 200) << end.toStdString();
        // No GIF is left in the source folder in either case.
        EXPECT_TRUE(QDir(f.dir.file(QStringLiteral("src"))).entryList({QStringLiteral("*.gif")}).isEmpty());
    }
}

namespace {
// The view records each failure text and its position, and ignores status and drawing calls, so
// the tests can read the messages ClipDownloader puts up.
struct RecordingClipView : ClipView {
    QStringList failures;
    QList<QPoint> places;
    void setStatus(const QString&) override {}
    void hideStatus() override {}
    void showFailure(const QString& text, int left, int top) override
    {
        failures << text;
        places << QPoint(left, top);
    }
    void hideFailure() override {}
    void showDrawing(const QImage&) override {}
};
} // namespace

TEST(ClipDownloader, GiveUpMessagesOfTheTwoWindows)
{
    PrinterFixture f;
    f.server.on("/cgi-bin/getclip", {200, "<html>busy</html>"});
    PatentWebRecord r;
    r.ClipName = QStringLiteral("US1.png");
    r.NumberHead = QStringLiteral("US1");
    RecordingClipView view3;
    // The kClips3 downloader also takes the printer; 5 is passed as the record's place in the
    // list.
    ClipDownloader three(*f.ts.session, kClips3, view3, &f.ts.printer);
    EXPECT_FALSE(three.fetch(r, 5));
    // The three-column window shows four failures. The last is the give-up text, with the three
    // busy replies joined after "code=" and placed at (1400, 4100).
    ASSERT_EQ(view3.failures.size(), 4);
    EXPECT_EQ(
        view3.failures.last(),
        QStringLiteral(
            "図が読み込めないので図なしでプリントしました。 (code=<html>busy</html><html>busy</html><html>busy</html>)"));
    EXPECT_EQ(view3.places.last(), QPoint(1400, 4100));
    RecordingClipView view2;
    // The kClips2 downloader gets no printer and shows a single failure, with the record's place
    // first and an empty code.
    ClipDownloader two(*f.ts.session, kClips2, view2);
    EXPECT_FALSE(two.fetch(r, 5));
    EXPECT_EQ(view2.failures,
              QStringList{QStringLiteral("5件目の図が読み込めないので図なしでプリントしました。 (code=)")});
    // One record a page: the number with its sign place and the refused replies.
    RecordingClipView view1;
    // The kClips1 message begins with a blank before the number and carries the replies, at (1764,
    // 4248).
    ClipDownloader one(*f.ts.session, kClips1, view1);
    EXPECT_FALSE(one.fetch(r, 5));
    EXPECT_EQ(view1.failures, QStringList{QStringLiteral(" 5件目の図が読み込めないので図なしでプリントしました。 (code="
                                                         "<html>busy</html><html>busy</html><html>busy</html>)")});
    EXPECT_EQ(view1.places.last(), QPoint(1764, 4248));

    // A clip without a plain name is named in the message and never asked for.
    PatentWebRecord unnamed;
    unnamed.UnusableClipName = QStringLiteral("Abstract/B.png");
    // The request count taken here shows that fetching the unnamed clip sends nothing.
    const qsizetype asked = f.server.requests.size();
    RecordingClipView viewUnnamed;
    ClipDownloader unnamedClip(*f.ts.session, kClips2, viewUnnamed);
    EXPECT_FALSE(unnamedClip.fetch(unnamed, 7));
    // The message is the record's place, the kClipNameUnusable text and the clip name as given.
    EXPECT_EQ(viewUnnamed.failures,
              QStringList{QStringLiteral("7") + kClipNameUnusable + QStringLiteral("Abstract/B.png")});
    EXPECT_EQ(f.server.requests.size(), asked);
}

TEST(PatWeb3, AbortFinishesTheRecordThenEndsThePrint)
{
    // Answered with an empty text the page goes out as it stands; answered "P" the report
    // follows on a new page of the same document.
    for (const bool report : {false, true}) {
        SCOPED_TRACE(report ? "P" : "no report");
        PrinterFixture f;
        auto records = test::NumberedPatentWebRecords(5);
        for (auto& r : records) r.clip.clear();
        f.page(records);
        f.ts.dialogs.queue({QStringLiteral("text:Y")});
        // The view watches for " 2 / 5 " and presses abort once that counter is printed;
        // view.pressed confirms it did.
        AbortingView view(f.ts, QStringLiteral(" 2 / 5 "));
        if (report) view.endAnswer = QStringLiteral("text:P");
        // The job is built directly from patWeb3Spec, rather than through f.run, so the view can
        // reach it through view.job.
        PatWebPrintJob job(*f.ts.session, patWeb3Spec(), view);
        view.job = &job;
        job.run();
        ASSERT_TRUE(view.pressed);
        EXPECT_TRUE(f.ts.programEnd.ended());
        // Record 2 was finished; no third record, no footer, no empty page.
        EXPECT_TRUE(f.text(QStringLiteral(" 2 / 5 ")));
        EXPECT_FALSE(f.text(QStringLiteral(" 3 / 5 ")));
        EXPECT_FALSE(f.text(QStringLiteral("- 1 -")));
        // A new page appears only when the report follows the records.
        EXPECT_EQ(f.ops(PrintOp::Kind::NewPage).size(), report ? 1u : 0u);
        EXPECT_EQ(f.ops(PrintOp::Kind::End).size(), 1u);
        // Abort ends the print with a normal End, not an Abort op.
        EXPECT_TRUE(f.ops(PrintOp::Kind::Abort).empty());
        EXPECT_EQ(f.ts.printer.ops().back().kind, PrintOp::Kind::End);
        EXPECT_TRUE(f.ts.dialogs.transcript.back().text.startsWith(QStringLiteral("終了 (PatWeb3)")));
    }
}

// A page saved by today's browsers (every tag in lower case, values quoted) prints as the
// server's page in each printer: the classes, the priority, the designated states and the
// EuroPCT text end where the server's "<P>" ends them.
TEST(PatentWebPrinters, APageSavedTodayPrintsAsTheServersPage)
{
    auto records = test::NumberedPatentWebRecords(3);
    for (auto& r : records) r.clip.clear();
    // The first two records get a priority, a EuroPCT number and designated states, the fields
    // whose end the server's "<P>" marks.
    records[0].priority = QStringLiteral("GB 9812345 19980610");
    records[0].euroPct = QStringLiteral("EP 1000001 A1");
    records[1].designatedStates = QStringLiteral("DE FR GB");
    records[1].priority = QStringLiteral("US 60/123456 19990101");
    records[2].abstract = QStringLiteral("A film <H>sheet</H> is laid.<BR>It is pressed.");
    // Saved as today's browsers save it; and with the end of every paragraph written, as a browser
    // writes the page back from its parsed form.
    QStringList saved[2];
    // Variant 0 is the page as a browser saves it; variant 1 also closes each paragraph before the
    // next "<p>".
    for (const QString& line : test::PatentWebPageLines(records)) {
        saved[0] << test::AsSavedByBrowser(line);
        saved[1] << QString(saved[0].last()).replace(QStringLiteral("<p>"), QStringLiteral("</p><p>"));
    }
    // These guards show that the saved lines really were lowered, so the comparison tests the
    // lower-case path.
    ASSERT_TRUE(saved[0].join(QString()).contains(QStringLiteral("<p>")));
    ASSERT_FALSE(saved[0].join(QString()).contains(QStringLiteral("<P>")));

    // Each entry gives a window, its dialog answers and texts that must appear in its print.
    const struct {
        const char* window;
        QStringList answers;
        QStringList fields; // printed by the window from the server's page
    } windows[] = {
        {"PatWeb3",
         {QStringLiteral("text:Y"), QStringLiteral("text:")},
         {QStringLiteral("優先;GB 9812345+"), QStringLiteral(" EuroPCT;EP 1000001 A1"),
          QStringLiteral("指定国;DE FR GB"), QStringLiteral("優先;US 60/123456 19990101"),
          QStringLiteral("428/212   <B32B 27/00>")}},
        {"PatWeb2",
         {QStringLiteral("text:Y"), QStringLiteral("OK")},
         {QStringLiteral("優先;GB 9812345+"), QStringLiteral("指定国;DE FR GB"),
          QStringLiteral("428/212   <B32B 27/00>")}},
        {"PatWeb1",
         {QStringLiteral("text:Y"), QStringLiteral("OK")},
         {QStringLiteral(" 9.5 It is pressed.")}}, // after its "<BR>"
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        // printed[0] comes from the fixture's own page and printed[1] and printed[2] from the two
        // saved variants; all three must match line for line.
        QStringList printed[3];
        for (int lower = 0; lower < 3; ++lower) {
            PrinterFixture f;
            if (lower)
                f.ts.state().InputFileName =
                    f.dir.write(QStringLiteral("src/pw.htm"), platform::encodeLines(saved[lower - 1]));
            else f.page(records);
            for (const QString& answer : w.answers) f.ts.dialogs.queue(answer);
            f.run(QString::fromUtf8(w.window));
            EXPECT_TRUE(f.ts.programEnd.ended());
            EXPECT_EQ(f.ts.state().ItemCount, 3);
            // Each text op is flattened to page, x, y, font name, size and text, so any shift in
            // layout or font fails the comparison.
            for (const auto& op : f.ts.printer.ops())
                if (op.kind == PrintOp::Kind::Text)
                    printed[lower] << QStringLiteral("%1 %2 %3 %4 %5 %6")
                                          .arg(op.page)
                                          .arg(op.x)
                                          .arg(op.y)
                                          .arg(op.font.name)
                                          .arg(op.font.size)
                                          .arg(op.text);
        }
        const QString all = printed[0].join(QLatin1Char('\n'));
        for (const QString& field : w.fields)
            EXPECT_TRUE(all.contains(field)) << field.toStdString() << "\n" << all.toStdString();
        EXPECT_EQ(printed[1], printed[0]);
        EXPECT_EQ(printed[2], printed[0]);
    }
}

// A long list of designated states (a WO record names a hundred; a page may hold them in
// full-width letters) is cut with "+" where the line, its head "指定国;" and the mark measured in
// the face printed, still ends on the paper.
TEST(PatentWebPrinters, ALongListOfDesignatedStatesEndsOnThePaper)
{
    // Twenty-six letters times four give 104 codes, each once in ASCII and once in full-width
    // letters from U+FF21.
    QStringList codes, wide;
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b : {'E', 'L', 'T', 'Z'}) {
            codes << QString(QLatin1Char(a)) + QLatin1Char(b);
            wide << QString(QChar(0xFF21 + a - 'A')) + QChar(0xFF21 + b - 'A');
        }
    const struct {
        const char* window;
        QStringList answers;
    } windows[] = {{"PatWeb3", {QStringLiteral("text:Y"), QStringLiteral("text:")}},
                   {"PatWeb2", {QStringLiteral("text:Y"), QStringLiteral("OK")}}};
    // The ASCII list is joined with blanks and the full-width list with the ideographic space
    // U+3000.
    for (const QString& states : {codes.join(QLatin1Char(' ')), wide.join(QChar(0x3000))}) {
        auto records = test::NumberedPatentWebRecords(2);
        for (auto& r : records) r.clip.clear();
        records[0].designatedStates = states;
        records[1].designatedStates = QStringLiteral("DE FR GB");
        for (const auto& w : windows) {
            SCOPED_TRACE(w.window);
            PrinterFixture f;
            f.page(records);
            for (const QString& answer : w.answers) f.ts.dialogs.queue(answer);
            f.run(QString::fromUtf8(w.window));
            ASSERT_TRUE(f.ts.programEnd.ended());
            // The head "指定国;" must appear twice: once per record.
            ASSERT_EQ(f.count(QStringLiteral("指定国;")), 2);
            const auto* cut = f.text(QStringLiteral("指定国;") + states.left(2));
            ASSERT_TRUE(cut);
            ASSERT_TRUE(cut->text.endsWith(QLatin1Char('+'))) << cut->text.toStdString();
            // mid(4) drops the four characters of "指定国;" and chopped(1) drops the "+", leaving the
            // kept start of the list.
            const QString kept = cut->text.mid(4).chopped(1);
            EXPECT_TRUE(states.startsWith(kept));
            f.ts.printer.setFont(cut->font);
            // The width is measured in the printed font. Over 160 means the cut is close to the
            // room available, and the next check keeps the line on the page.
            EXPECT_GT(f.ts.printer.textWidth(cut->text), 160); // cut at the room, not far short of it
            EXPECT_LE(cut->x + f.ts.printer.textWidth(cut->text), f.ts.printer.pageWidth() + 1e-6);
            EXPECT_TRUE(f.text(QStringLiteral("指定国;DE FR GB")));
        }
    }
}
