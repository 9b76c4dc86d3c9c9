/*
 * Runs the QzpWeb3 print job end to end on a saved search-results page and checks what it prints,
 * what lists it writes and what it asks of the drawing server. Each test builds a WebJob, which
 * registers the search-web windows in a TestSession, makes a temporary folder tree, and puts a
 * LoopbackServer behind the host name through the session's HTTP host map. record() or
 * savedRecord() supplies the page, which is written in CP932. Dialog answers are queued before
 * run() loads the window, and the checks afterwards read the recorded print ops, dialog messages,
 * server requests and files. Server replies are set per path with on() or wholesale with a
 * responder, and onShown callbacks stand in for the user in the login window.
 */
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/Printer.h"
#include "platform/RtfWordDocument.h"
#include "platform/Windows.h"
#include "searchweb/ui/Register.h"
#include "searchweb/ui/WebJobWindow.h"
#include "shared/SavedPage.h"
#include "support/InputForms.h"
#include "support/LoopbackServer.h"
#include "support/Pictures.h"
#include "support/TempDir.h"
#include "support/TestSession.h"
#include "support/Text.h"
#include "support/WaitUntil.h"

#include <QWebEnginePage>
#include <QWebEngineView>

#include <QBuffer>
#include <QDir>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// Host name the job is told to use as its server; the fixture maps it to the loopback server's
// port, so no real network name is resolved.
const QString kHost = QStringLiteral("morvel.test");

// Builds one record as it appears on the results page: a link to the previous abstract, the
// publication number, pages and claims, the applicant, the classification, the bold title, the
// abstract, an optional drawing tag, then the full-text link and a rule.
QString record(int n, const QString& key, const QString& abstract = QStringLiteral("【要約】試験の装置。"))
{
    // The number is zero-padded to six digits, so record(3, …) carries "特開2001-000003". The keys
    // the tests pair with it follow the same number, as in AA01000001 for record 1.
    QString r =
        QStringLiteral("<A HREF=\"#p\">前の抄録</A> <NOBR>>特開2001-%1 3頁 2クレーム<BR>株式会社試験<&> ＜東京＞<BR>")
            .arg(n, 6, 10, QLatin1Char('0')) +
        QStringLiteral("Ｇ０６Ｆ  １／００<BR><B>装置%1</B></NOBR><BR>").arg(n) + abstract + QStringLiteral("<BR><BR>");
    // Only a non-empty key adds the drawing tag, so record(n, {}) gives a record that never asks
    // the server for a picture.
    if (!key.isEmpty()) r += QStringLiteral("<IMG SRC=/pat_www/image?%1/KeyImg.gif>").arg(key);
    // The full-text link, "<HR>" and a CRLF-ended tail close each record. Concatenated records
    // therefore follow one another as they would on the saved page.
    return r + QStringLiteral("<A HREF=\"x\">全文</A><HR>0123456789abcdef\r\n");
}

using tovrin::test::WhitePicture;

// Fixture for one job: a session, its folders and its server. Its members are declared in this
// order so the server and folders exist while the session runs the job.
struct WebJob {
    test::TestSession ts;
    test::TempDir dir;
    test::LoopbackServer server;

    // Sets up every setting the job reads before run(): program, data and source folders under the
    // temp dir, the page as src/page.htm, the output mode code, the list file name "list.htm", the
    // server host and a figure size of "1". Tests change single settings after construction and
    // before run().
    WebJob(const QString& code, const QString& page)
    {
        // The window named in run() can only be loaded once the search-web windows are registered
        // with the session.
        searchweb::ui::registerWindows(ts.windows);
        // Requests the job makes to kHost reach this fixture's loopback server; tests that insert
        // other hosts reroute them the same way.
        ts.http.hostMap().insert(kHost, server.hostPort());
        auto& s = ts.state();
        s.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
        s.DataFolder = dir.mkdir(QStringLiteral("data"));
        s.SourceFolder = dir.mkdir(QStringLiteral("src"));
        // The page is stored as CP932 bytes, so the job reads it through its own Shift_JIS
        // decoding and not as UTF-8.
        s.InputFileName = dir.write(QStringLiteral("src/page.htm"), platform::cp932::encode(page));
        s.OutputModeCode = code;
        s.OutputFileName = QStringLiteral("list.htm");
        s.ServerAddress = kHost;
        s.FigureSize = QStringLiteral("1");
        s.ProductTitle = QStringLiteral("Tovrin");
        s.DefaultProductTitle = QStringLiteral("Tovrin");
        s.VersionText = QStringLiteral("V8.342");
    }
    // Loads the QzpWeb3 window, which starts the job. Answers for its prompts and messages must
    // already be queued.
    void run() { ts.windows.load(QStringLiteral("QzpWeb3")); }
    // Collects the printed text ops in print order. Page 0 means all pages; any other number keeps
    // only the ops of that page.
    QStringList texts(int page = 0) const
    {
        QStringList out;
        for (const auto& op : ts.printer.ops())
            if (op.kind == platform::PrintOp::Kind::Text && (page == 0 || op.page == page)) out << op.text;
        return out;
    }
};

} // namespace

// Four records at three blocks a page must spread over two pages. Only record 1 has a drawing key,
// so exactly one image request is expected.
TEST(QzpWeb3, ThreeBlocksAPageWithDrawing)
{
    // The "<HTML>" line before the records stands for the head of the saved page.
    WebJob job(QStringLiteral("1"), QStringLiteral("<HTML>\r\n") + record(1, QStringLiteral("AA01000001")) +
                                        record(2, {}) + record(3, {}) + record(4, {}));
    job.server.on("/pat_www/image", {200, WhitePicture(200, 150), "image/png"});
    // "text:Y" answers the start prompt with Y and "OK" closes the end message. Prompts are not
    // counted in messages(), which is why only the end message is expected.
    job.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
    job.run();

    EXPECT_TRUE(job.ts.programEnd.ended());
    EXPECT_EQ(job.ts.dialogs.messages(), QStringList{QStringLiteral("終了 (QzpWeb3)")});
    EXPECT_EQ(job.ts.state().ItemCount, 4);
    EXPECT_EQ(job.ts.state().PageNo, 2);
    ASSERT_EQ(job.server.requests.size(), 1);
    // The request path is the drawing address from the page with "*OFFLINE" appended.
    EXPECT_EQ(job.server.requests[0].path, QByteArray("/pat_www/image?AA01000001/KeyImg.gif*OFFLINE"));
    EXPECT_FALSE(
        QFile::exists(job.ts.state().SourceFolder + QStringLiteral("/AA01000001.gif"))); // deleted after loading

    const QStringList page1 = job.texts(1), page2 = job.texts(2);
    EXPECT_TRUE(page1.contains(QStringLiteral("特開2001-000003")));
    EXPECT_FALSE(page1.contains(QStringLiteral("特開2001-000004")));
    EXPECT_TRUE(page2.contains(QStringLiteral("特開2001-000004")));
    EXPECT_TRUE(page2.contains(QStringLiteral("- 2 -")));
    // The replace turns the literal into " 2項 (3頁)", matching the record's "3頁 2クレーム": claims
    // become 項 and the page count goes in brackets.
    EXPECT_TRUE(page1.contains(QStringLiteral(" 5項 (3頁)").replace(QStringLiteral("5"), QStringLiteral("2"))));
    // The applicant's "<&>" is printed as literal text, with no markup decoding applied to it.
    EXPECT_TRUE(page1.contains(QStringLiteral("試験<&>")));
    EXPECT_TRUE(page1.contains(QStringLiteral("【要約】試験の装置。 ")));

    // The drawing: 200 × 150 pixels = 60 × 45 mm, shrunk once; centred in the first square.
    const platform::PrintOp* pic = nullptr;
    for (const auto& op : job.ts.printer.ops())
        if (op.kind == platform::PrintOp::Kind::Picture) pic = &op;
    ASSERT_NE(pic, nullptr);
    // Shrunk once means 60 × 45 mm × 0.9 = 54 × 40.5 mm.
    EXPECT_NEAR(pic->x2, 54, 0.01);
    EXPECT_NEAR(pic->y2, 40.5, 0.01);
    // The square is 75 mm wide from x = 128, so the centred left edge is 128 + 21 / 2 = 138.5.
    EXPECT_NEAR(pic->x, 128 + (75 - 54) / 2.0, 0.01);
    // The square's top is at y = 22, so the centred top edge is 22 + 34.5 / 2 = 39.25.
    EXPECT_NEAR(pic->y, 22 + (75 - 40.5) / 2.0, 0.01);
    // After the job the printer must be out of its document, so the print was ended and not left
    // open.
    EXPECT_FALSE(job.ts.printer.inDocument());
}

// Wide and large drawings end where the block's rules end (5 mm inside the printable width).
TEST(QzpWeb3, WideDrawingsStayInsideTheRules)
{
    // Three shapes: a very wide one, and two square ones of different sizes. Each must fit between
    // x = 128 and the rules' right end and stay at most 72 mm high.
    for (const QSize pixels : {QSize(800, 150), QSize(300, 300), QSize(240, 240)}) {
        SCOPED_TRACE(testing::Message() << pixels.width() << " x " << pixels.height());
        WebJob job(QStringLiteral("1"), QStringLiteral("<HTML>\r\n") + record(1, QStringLiteral("AA01000001")));
        job.server.on("/pat_www/image", {200, WhitePicture(pixels.width(), pixels.height()), "image/png"});
        job.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
        job.run();
        const platform::PrintOp* pic = nullptr;
        double rulesRight = 0;
        for (const auto& op : job.ts.printer.ops()) {
            if (op.kind == platform::PrintOp::Kind::Picture) pic = &op;
            // The rightmost end of any printed line is taken as where the block's rules stop.
            if (op.kind == platform::PrintOp::Kind::Line) rulesRight = std::max(rulesRight, op.x2);
        }
        ASSERT_NE(pic, nullptr);
        EXPECT_DOUBLE_EQ(rulesRight, job.ts.printer.pageWidth() - 5);
        // The tiny tolerance absorbs floating-point rounding when the picture ends exactly at the
        // rules.
        EXPECT_LE(pic->x + pic->x2, rulesRight + 1e-9);
        EXPECT_GE(pic->x, 128);
        EXPECT_LE(pic->y2, 72);
    }
}

// Every image request gets the login page. The job is expected to try three times, open the login
// window once, and then stop before printing record 2.
TEST(QzpWeb3, LoginPageThreeTimesEndsTheJob)
{
    WebJob job(QStringLiteral("1"), record(1, QStringLiteral("AA01000001")) + record(2, {}));
    // The body has no content type and holds the login text, so the job cannot take it for a
    // picture.
    job.server.on("/pat_www/image", {200, platform::cp932::encode(
                                              QStringLiteral("<HTML>利用者名称とパスワードを入れて下さい。</HTML>"))});
    int loginWindows = 0;
    // onShown runs when the job shows a window, and it checks and closes the login window in the
    // user's place.
    job.ts.windows.onShown = [&](const QString& name) {
        if (name != QStringLiteral("MorvelLogin")) return;
        ++loginWindows;
        // The window says how to go on, and its "閉じる" lets the job go on (here without a login).
        auto* w = qobject_cast<QWidget*>(job.ts.windows.find(name));
        // Label1 tells the user to close this window once logged in.
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                  QStringLiteral("ログインが済んだら、このウィンドウを閉じてください。"));
        auto* close = w->findChild<QPushButton*>(QStringLiteral("Command1"));
        EXPECT_EQ(close->text(), QStringLiteral("閉じる"));
        // Clicking 閉じる must hide the window, and hiding is what lets the job carry on.
        close->click();
        EXPECT_FALSE(w->isVisible());
    };
    // Five OKs after the prompt answer, one for each of the five messages expected below.
    job.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK"),
                          QStringLiteral("OK"), QStringLiteral("OK")});
    job.run();

    const QStringList m = job.ts.dialogs.messages();
    ASSERT_EQ(m.size(), 5);
    // Message order: not connected, two connection checks, the job stops, then the end message.
    EXPECT_TRUE(m[0].startsWith(QStringLiteral("■サーバに未接続■")));
    EXPECT_TRUE(m[1].startsWith(QStringLiteral("★サーバ接続の確認★")));
    EXPECT_TRUE(m[2].startsWith(QStringLiteral("★サーバ接続の確認★")));
    EXPECT_EQ(m[3], QStringLiteral("サーバに接続できません。プリントを中止します。"));
    EXPECT_EQ(m[4], QStringLiteral("終了 (QzpWeb3)"));
    int imageRequests = 0;
    // The bool from startsWith adds 0 or 1, so this counts the image requests only.
    for (const auto& r : job.server.requests) imageRequests += r.path.startsWith("/pat_www/image");
    EXPECT_EQ(imageRequests, 3);
    // The login page opened once, in the program's own window, not in the outside browser.
    EXPECT_EQ(loginWindows, 1);
    // The launcher records outside-browser launches; none may happen, because the login page opens
    // in the program's own window.
    EXPECT_TRUE(job.ts.launcher.launches.empty());
    EXPECT_TRUE(job.ts.programEnd.ended());
    EXPECT_FALSE(job.texts().contains(QStringLiteral("特開2001-000002"))); // the job ended there
}

// Twelve records whose drawings of records 4, 8 and 11 first get the login page: the first two
// logins hold, the third gives up the job in record 11. A list keeps the records done, without the
// end line of a whole list, and the end message says so; a print job keeps nothing.
TEST(QzpWeb3, AListKeepsTheRecordsDoneWhenTheServerIsGivenUp)
{
    // The login page as the server sends it, reused by the responder for the three keys.
    const QByteArray login =
        platform::cp932::encode(QStringLiteral("<HTML>利用者名称とパスワードを入れて下さい。</HTML>"));
    // End message of a list cut short. It states that 10 records were written, which is records 1
    // to 10, before record 11 stopped the job.
    const QString stopped = QStringLiteral("終了 (QzpWeb3)\n\n★サーバに接続できないため，途中で中止しました\n\n"
                                           "★リストに書き出した記録：10件");
    // Each case is an output code with its list file, whether the login pages are served, and the
    // expected list and end message. Code "1" has no list file and checks the print only.
    const struct {
        const char* code;
        QString file;
        bool loginPages;
        int rows;     // records in the list
        bool endLine; // "--- End of Data ---"
        QString end;  // the last message
    } cases[] = {
        {"7", QStringLiteral("list.txt"), true, 10, false, stopped},
        {"8", QStringLiteral("list.htm"), true, 10, false, stopped},
        {"7", QStringLiteral("list.txt"), false, 12, true, QStringLiteral("終了 (QzpWeb3)")},
        {"8", QStringLiteral("list.htm"), false, 12, true, QStringLiteral("終了 (QzpWeb3)")},
        {"1", QString(), true, 0, false, QStringLiteral("終了 (QzpWeb3)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.loginPages ? " login pages" : " all served"));
        QString page;
        // All twelve records carry a key, BB01000001 to BB01000012, so each one asks for a
        // drawing.
        for (int n = 1; n <= 12; ++n) page += record(n, QStringLiteral("BB010000%1").arg(n, 2, 10, QLatin1Char('0')));
        WebJob job(QString::fromLatin1(c.code), page);
        auto& ts = job.ts;
        ts.state().OutputFileName = c.file;
        // An older list of the same name is replaced.
        if (!c.file.isEmpty()) job.dir.write(QStringLiteral("data/") + c.file, "older list\r\n");
        // Keys that have already received the login page. Each of the three keys gets it only on
        // its first request and a picture after that.
        QSet<QByteArray> loginGiven;
        job.server.responder =
            [&](const test::LoopbackServer::Request& r) -> std::optional<test::LoopbackServer::Reply> {
            for (const char* key : {"BB01000004", "BB01000008", "BB01000011"})
                if (c.loginPages && r.path.contains(key) && !loginGiven.contains(key)) {
                    loginGiven.insert(key);
                    return test::LoopbackServer::Reply{200, login};
                }
            return test::LoopbackServer::Reply{200, WhitePicture(20, 20), "image/png"};
        };
        // Hiding the login window at once stands for the user closing it without logging in.
        ts.windows.onShown = [&](const QString& name) {
            if (name == QStringLiteral("MorvelLogin")) ts.windows.hide(name);
        };
        ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK"),
                          QStringLiteral("OK"), QStringLiteral("OK")});
        job.run();

        const QStringList m = ts.dialogs.messages();
        ASSERT_FALSE(m.isEmpty());
        EXPECT_EQ(m.last(), c.end);
        // The stop message appears only in the cases that serve login pages.
        EXPECT_EQ(m.contains(QStringLiteral("サーバに接続できません。プリントを中止します。")), c.loginPages);
        EXPECT_TRUE(ts.programEnd.ended());
        if (c.file.isEmpty()) {
            // Nothing printed is kept.
            for (const auto& op : ts.printer.ops()) EXPECT_NE(op.kind, platform::PrintOp::Kind::End);
            continue;
        }
        const auto text = platform::readTextFile(ts.state().DataFolder + QLatin1Char('/') + c.file);
        ASSERT_TRUE(text.has_value());
        for (int n = 1; n <= 12; ++n)
            EXPECT_EQ(text->contains(QStringLiteral("特開2001-%1").arg(n, 6, 10, QLatin1Char('0'))), n <= c.rows) << n;
        // Every record has a drawing, so the note count equals the number of records written.
        EXPECT_EQ(text->count(QStringLiteral("；(分野，要約，手段なし)")), c.rows);
        EXPECT_EQ(text->contains(QStringLiteral("--- End of Data ---")), c.endLine);
        EXPECT_FALSE(text->contains(QStringLiteral("older list")));
        // The HTML list is closed with its end tags even when the job stops midway.
        if (QString::fromLatin1(c.code) == QStringLiteral("8"))
            EXPECT_TRUE(text->endsWith(QStringLiteral("</BODY></HTML>\r\n")));
    }
}

// Given up at the first record's drawing, a Word list is saved with what it holds: the records
// done (none), the document's former content after them.
TEST(QzpWeb3, WordListOfAJobStoppedForTheServerKeepsTheRecordsDone)
{
    // Word list (code 5) where only record 2 has a drawing, and that drawing gets the login page.
    // Record 1 is done before the job stops, and record 3 is never reached.
    WebJob job(QStringLiteral("5"), record(1, {}) + record(2, QStringLiteral("AA01000002")) + record(3, {}));
    // The Word document is swapped for an RTF writer, so the saved file is plain RTF text the test
    // can read back.
    job.ts.services->makeWordDocument = [] { return std::make_unique<platform::RtfWordDocument>(); };
    const QByteArray earlier("{\\rtf1 earlier list\\par\n}\n");
    // An earlier list already in the data folder under the name the job saves to. Its content must
    // still be there after the record written by this job.
    const QString doc = job.dir.write(QStringLiteral("data/QzSrkZ.doc"), earlier);
    job.server.on("/pat_www/image", {200, platform::cp932::encode(
                                              QStringLiteral("<HTML>利用者名称とパスワードを入れて下さい。</HTML>"))});
    job.ts.windows.onShown = [&](const QString& name) {
        if (name == QStringLiteral("MorvelLogin")) job.ts.windows.hide(name);
    };
    job.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK"),
                          QStringLiteral("OK"), QStringLiteral("OK")});
    job.run();
    const QStringList m = job.ts.dialogs.messages();
    EXPECT_TRUE(m.contains(QStringLiteral("サーバに接続できません。プリントを中止します。")));
    EXPECT_EQ(m.last(), QStringLiteral("終了 (QzpWeb3)\n\n★サーバに接続できないため，途中で中止しました\n\n"
                                       "★リストに書き出した記録：1件"));
    const QString saved = QString::fromLatin1(test::readAll(doc));
    EXPECT_TRUE(saved.contains(QStringLiteral("2001-000001"))) << saved.toStdString();
    EXPECT_FALSE(saved.contains(QStringLiteral("2001-000002")));
    EXPECT_FALSE(saved.contains(QStringLiteral("2001-000003")));
    EXPECT_TRUE(saved.contains(QStringLiteral("earlier list")));
    // Only the saved document may remain in the data folder, so no side file is left behind.
    EXPECT_EQ(QDir(job.dir.file(QStringLiteral("data"))).entryList(QDir::Files),
              QStringList{QStringLiteral("QzSrkZ.doc")});
}

TEST(QzpWeb3, RefusedPromptPrintsNothing)
{
    // Only a plain "Y" starts the job. A lower-case y, a full-width Ｙ, a leading space or Cancel
    // must all refuse it.
    for (const QString& answer :
         {QStringLiteral("text:y"), QStringLiteral("text:Ｙ"), QStringLiteral("text: Y"), QStringLiteral("Cancel")}) {
        SCOPED_TRACE(answer.toStdString());
        WebJob job(QStringLiteral("1"), record(1, {}));
        job.ts.dialogs.queue({answer, QStringLiteral("OK")});
        job.run();
        EXPECT_TRUE(job.texts().isEmpty());
        EXPECT_EQ(job.ts.dialogs.messages(), QStringList{QStringLiteral("終了 (QzpWeb3)")});
        EXPECT_TRUE(job.ts.programEnd.ended());
    }
}

// Checks the HTML list of code 8, then the text list of code 6 with a drawing that answers 404.
TEST(QzpWeb3, ListFilesOfCodesSixToEight)
{
    const QString page = record(1, QStringLiteral("AA01000001")) + record(2, {});
    {
        // A title with a character reference, a number without a drawing key.
        QString third = record(3, {}).replace(QStringLiteral("特開2001-000003"), QStringLiteral("特開2003-000101"));
        // The title carries an "&amp;" reference, which must reach the HTML list once and not be
        // escaped again.
        third.replace(QStringLiteral("<B>装置3</B>"), QStringLiteral("<B>給紙&amp;排紙</B>"));
        WebJob job(QStringLiteral("8"), page + third);
        job.server.on("/pat_www/image", {200, WhitePicture(20, 20), "image/png"});
        job.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
        job.run();
        const auto text = platform::readTextFile(job.ts.state().DataFolder + QStringLiteral("/list.htm"));
        ASSERT_TRUE(text.has_value());
        const QStringList lines = text->split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.value(0), QStringLiteral("<HTML>"));
        // The list's third line declares Shift_JIS, matching the CP932 bytes the list is written
        // in.
        EXPECT_EQ(lines.value(2),
                  QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">"));
        EXPECT_EQ(lines.value(5), QStringLiteral("<BODY BGCOLOR=\"#FFFFFFFF\" >"));
        // The head line holds a three-digit index, the title padded with 19 ideographic spaces
        // (U+3000), then a link to the record's document address on the chosen server.
        EXPECT_TRUE(text->contains(
            QStringLiteral("001 装置1") + QString(19, QChar(0x3000)) +
            QStringLiteral(
                "*<A HREF=\"http://morvel.test/pat_www/document?AA01000001/sel.htm-REF02022\">特開2001-000001</A> <BR>")));
        EXPECT_TRUE(text->contains(QStringLiteral("003 給紙&amp;排紙")));
        EXPECT_FALSE(text->contains(QStringLiteral("&amp;amp;")));
        EXPECT_TRUE(text->contains(
            QStringLiteral("\"http://morvel.test/pat_www/document?AA03000101/sel.htm-REF02022\">特開2003-000101</A>")));
        // A record with a drawing gets a note line after its bold title.
        EXPECT_TRUE(text->contains(QStringLiteral("<B>装置1</B>；(分野，要約，手段なし)")));
        EXPECT_FALSE(text->contains(QStringLiteral("<B>装置2</B>"))); // no drawing, no note
        EXPECT_TRUE(text->contains(QStringLiteral("/pat_www/logoff\">【Morvelログオフ】</a>")));
        EXPECT_TRUE(text->endsWith(QStringLiteral("</BODY></HTML>\r\n")));
        EXPECT_FALSE(job.texts().contains(QStringLiteral("特開2001-000001"))); // head lines go to the list only
        EXPECT_FALSE(job.texts().filter(QStringLiteral("- 1 -")).size());
    }
    {
        WebJob job(QStringLiteral("6"), page);
        job.ts.state().OutputFileName = QStringLiteral("../escape/list.txt");
        job.server.on("/pat_www/image", {404, "missing"});
        job.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
        job.run();
        const auto lines = platform::readTextLines(job.ts.state().DataFolder + QStringLiteral("/list.txt"));
        ASSERT_TRUE(lines.has_value());
        // The text list opens with two empty lines and the page header. The applicant line is
        // expected as "試験<&>", without the "株式会社" prefix or the bracketed part. The
        // classification's double full-width space becomes one.
        EXPECT_EQ(lines->mid(0, 7), (QStringList{QString(), QString(), QStringLiteral("- 1 -     -Morvel-"),
                                                 QStringLiteral("特開2001-000001"), QStringLiteral("試験<&>"),
                                                 QStringLiteral("Ｇ０６Ｆ １／００"), QStringLiteral("装置1")}));
        // The end line carries five trailing spaces.
        EXPECT_EQ(lines->last(), QStringLiteral("--- End of Data ---     "));
    }
}

// A title a browser saved with its references: the note line of list 7 holds it as the page does,
// "&gt;" as well as "&amp;" and "&lt;".
TEST(QzpWeb3, NoteLineOfListSevenHoldsTheTitleAsThePageDoes)
{
    QString page = record(1, QStringLiteral("AA01000001"));
    // A browser that saved the page wrote the ">" before the number as "&gt;", and the record must
    // still be read.
    page.replace(QStringLiteral("<NOBR>>"), QStringLiteral("<NOBR>&gt;"));
    page.replace(QStringLiteral("<B>装置1</B>"), QStringLiteral("<B>A&amp;B&lt;C&gt;D</B>"));
    WebJob job(QStringLiteral("7"), page);
    job.ts.state().OutputFileName = QStringLiteral("list.txt");
    job.server.on("/pat_www/image", {200, WhitePicture(20, 20), "image/png"});
    job.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
    job.run();
    const auto lines = platform::readTextLines(job.ts.state().DataFolder + QStringLiteral("/list.txt"));
    ASSERT_TRUE(lines.has_value());
    // The note line keeps all three references exactly as on the page, followed by "</NOBR>".
    EXPECT_TRUE(lines->contains(QStringLiteral("<B>A&amp;B&lt;C&gt;D</B></NOBR>；(分野，要約，手段なし)")))
        << lines->join(u'|').toStdString();
}

TEST(QzpWeb3, CompactListAndBlockCuts)
{
    // Long abstracts: 300 full-width characters each; a list line holds what fits the printable
    // width at 10 points (51 of them), six list lines a record in the compact list.
    const QString longText = QStringLiteral("【要約】") + QString(296, QChar(0x3042));
    QString page;
    for (int i = 1; i <= 12; ++i) page += record(i, {}, longText);
    // Code 3 is the compact list, which needs no drawings and sends no requests.
    WebJob job(QStringLiteral("3"), page);
    job.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
    job.run();
    // Each record takes 5 head lines and 6 text lines: a page ends after the record that
    // reaches 63 lines (6 records = 66), so records 7 to 12 go to page 2.
    EXPECT_TRUE(job.texts(1).contains(QStringLiteral("特開2001-000006")));
    EXPECT_TRUE(job.texts(2).contains(QStringLiteral("特開2001-000007")));
    EXPECT_TRUE(job.texts(2).contains(QStringLiteral("- 2 -")));
    EXPECT_TRUE(job.server.requests.isEmpty()); // the compact list fetches no drawings

    // Block layout: an abstract longer than the block is cut at line 22 with "+".
    WebJob block(QStringLiteral("1"), record(1, {}, QStringLiteral("【要約】") + QString(2000, QChar(0x3042))));
    block.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
    block.run();
    double lastY = 0;
    QString lastText;
    // The last text op starting with あ is the last abstract line printed in the block.
    for (const auto& op : block.ts.printer.ops())
        if (op.kind == platform::PrintOp::Kind::Text && op.text.startsWith(QChar(0x3042))) {
            lastY = op.y;
            lastText = op.text;
        }
    EXPECT_NEAR(lastY, 5 + 3.9 * 22, 0.01);
    EXPECT_TRUE(lastText.endsWith(QLatin1Char('+')));
}

// Pages saved by today's browsers write the marks in lower case: every record is still cut on its
// own. Records the page links to that cannot be cut are named in the end message, and no page is
// begun for them.
TEST(QzpWeb3, LowerCaseMarksAndRecordsNotRead)
{
    // Lower-cases the marks the record parser looks for, leaving the record's text as it is.
    auto lower = [](QString r) {
        for (const char* mark : {"<BR>", "<HR>", "<B>", "</B>", "<IMG SRC=", "</NOBR>"})
            r.replace(QLatin1String(mark), QString::fromLatin1(mark).toLower());
        return r;
    };
    // Record 4 without the previous-abstract link text: its full-text link still counts, but the
    // record cannot be cut out.
    QString cutShort = record(4, {});
    cutShort.remove(QStringLiteral("前の抄録"));
    const struct {
        const char* name;
        QString page;
        QStringList numbers; // printed, each on its own
        int pages;
        QString endMessage;
    } cases[] = {
        {"last two in lower case",
         record(1, {}) + record(2, {}) + record(3, {}) + lower(record(4, {})) + lower(record(5, {})),
         {QStringLiteral("特開2001-000004"), QStringLiteral("特開2001-000005")},
         2,
         QStringLiteral("終了 (QzpWeb3)")},
        {"one cut short",
         record(1, {}) + record(2, {}) + record(3, {}) + cutShort,
         {QStringLiteral("特開2001-000003")},
         1,
         QStringLiteral("終了 (QzpWeb3)\n\n★全文へのリンク4件のうち，1件の記録を読み取れませんでした")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WebJob job(QStringLiteral("1"), QStringLiteral("<html>\r\n") + c.page);
        job.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
        job.run();
        EXPECT_EQ(job.ts.dialogs.messages(), QStringList{c.endMessage});
        EXPECT_EQ(job.ts.state().PageNo, c.pages);
        const QStringList texts = job.texts();
        for (const QString& n : c.numbers) EXPECT_TRUE(texts.contains(n)) << n.toStdString();
        for (const QString& t : texts)
            EXPECT_FALSE(t.contains(QStringLiteral("<b>")) || t.contains(QStringLiteral("<br>"))) << t.toStdString();
        EXPECT_TRUE(job.texts(c.pages).contains(QStringLiteral("- %1 -").arg(c.pages)));
        // The page after the last one holds no text, so no page is begun for an unread record.
        EXPECT_TRUE(job.texts(c.pages + 1).isEmpty());
    }
}

// Clicking the window's Command1 while the job runs, and answering Yes to the question, must end
// the job with no other message.
TEST(QzpWeb3, AbortEndsAtOnce)
{
    WebJob job(QStringLiteral("1"), record(1, {}) + record(2, {}));
    job.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("Yes")});
    // The zero timer fires once the event loop runs during run(), by which time the QzpWeb3 window
    // exists.
    QTimer::singleShot(0, [&job] {
        auto* w = qobject_cast<QWidget*>(job.ts.windows.find(QStringLiteral("QzpWeb3")));
        ASSERT_NE(w, nullptr);
        w->grab().save(QStringLiteral("/tmp/searchweb-qzpweb3.png"));
        w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    job.run();
    EXPECT_TRUE(job.ts.programEnd.ended());
    EXPECT_EQ(job.ts.dialogs.messages(), QStringList{QStringLiteral("中止しますか？")});
    // allAnswered() shows that the job consumed both queued answers, the prompt's and the
    // question's.
    EXPECT_TRUE(job.ts.dialogs.allAnswered());
}

// Three drawings: one answers 404, one answers with an HTML page instead of a picture, one is a
// real picture. In the refused case every connection fails, so all three count.
TEST(QzpWeb3, DrawingsNotFetchedLeaveNoFileAndAreCounted)
{
    const QString page = record(1, QStringLiteral("AA01000001")) + record(2, QStringLiteral("AA01000002")) +
                         record(3, QStringLiteral("AA01000003"));
    struct Case {
        const char* name;
        bool refused;
        QString endMessage;
    };
    for (const Case& c : {Case{"404 and a page", false, QStringLiteral("終了 (QzpWeb3)\n\n★取得できなかった図面：2件")},
                          Case{"refused", true, QStringLiteral("終了 (QzpWeb3)\n\n★取得できなかった図面：3件")}}) {
        SCOPED_TRACE(c.name);
        WebJob job(QStringLiteral("1"), page);
        const QString src = job.ts.state().SourceFolder;
        // An empty file under the first drawing's name, left from an earlier run, must survive
        // untouched.
        job.dir.write(QStringLiteral("src/AA01000001.gif"), QByteArray()); // a 0-byte file of an earlier run
        // KeepImageFiles = 1 asks the job to keep the drawings it fetches in the source folder.
        job.ts.state().KeepImageFiles = 1;
        job.server.on("/pat_www/image?AA01000001/KeyImg.gif*OFFLINE", {404, "<HTML>Not Found</HTML>"});
        job.server.on("/pat_www/image?AA01000002/KeyImg.gif*OFFLINE", {200, "<HTML>no picture</HTML>"});
        job.server.on("/pat_www/image?AA01000003/KeyImg.gif*OFFLINE", {200, WhitePicture(20, 20), "image/png"});
        if (c.refused) {
            // The port is taken from a server destroyed at the end of the block, so connections to
            // it are expected to be refused.
            quint16 closed = 0;
            {
                test::LoopbackServer gone;
                closed = gone.port();
            }
            job.ts.http.hostMap().insert(kHost, QStringLiteral("127.0.0.1:%1").arg(closed));
        }
        job.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
        job.run();
        EXPECT_EQ(job.ts.dialogs.messages(), QStringList{c.endMessage});
        // A file the program did not keep is the user's: left as it is.
        EXPECT_TRUE(QFile::exists(src + QStringLiteral("/AA01000001.gif")));
        EXPECT_EQ(QFileInfo(src + QStringLiteral("/AA01000001.gif")).size(), 0);
        // The HTML answer is not kept as a drawing file.
        EXPECT_FALSE(QFile::exists(src + QStringLiteral("/AA01000002.gif")));
        EXPECT_EQ(QFile::exists(src + QStringLiteral("/AA01000003.gif")), !c.refused); // kept as asked
        EXPECT_TRUE(job.texts().contains(QStringLiteral("特開2001-000003")));
    }
}

TEST(QzpWeb3, MissingInputPageIsNamedAndNothingPrinted)
{
    WebJob job(QStringLiteral("1"), record(1, {}));
    // The input path names a file that does not exist in the source folder.
    job.ts.state().InputFileName = job.dir.path() + QStringLiteral("/src/gone.htm");
    // Two OKs: one for the message naming the missing file, one for the end message.
    job.ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("OK")});
    job.run();
    const QStringList m = job.ts.dialogs.messages();
    ASSERT_FALSE(m.isEmpty());
    // The first message names the missing path.
    EXPECT_TRUE(m.first().contains(QStringLiteral("/src/gone.htm")));
    EXPECT_TRUE(job.ts.printer.ops().empty());
    EXPECT_TRUE(job.ts.programEnd.ended());
}

// A server that answers with its login page until its session cookie comes: the user logs in
// once in the program's own browser window, and the job's requests carry the cookie after that.
TEST(QzpWeb3, LoginInTheProgramsBrowserViewServesTheJob)
{
    // The responder below plays a server with a login form and a session cookie.
    WebJob job(QStringLiteral("1"), record(1, QStringLiteral("AA01000001")) + record(2, QStringLiteral("AA01000002")));
    const QByteArray picture = WhitePicture(40, 30);
    job.server.responder =
        [picture](const test::LoopbackServer::Request& q) -> std::optional<test::LoopbackServer::Reply> {
        // Only the form's POST sets the MSESSION cookie.
        if (q.path == "/pat_www/login" && q.method == "POST") {
            test::LoopbackServer::Reply r{200, "<HTML><BODY>ok</BODY></HTML>"};
            r.headers = "Set-Cookie: MSESSION=ok; Path=/\r\n";
            return r;
        }
        // Image requests get the picture only once they carry the cookie. Before that, like every
        // other request, they get the login page with its form.
        if (q.headers.value("cookie").contains("MSESSION=ok") && q.path.startsWith("/pat_www/image"))
            return test::LoopbackServer::Reply{200, picture, "image/png"};
        return test::LoopbackServer::Reply{200, platform::cp932::encode(QStringLiteral(
                                                    "<HTML><BODY>利用者名称とパスワードを入れて下さい。"
                                                    "<FORM METHOD=POST ACTION=\"/pat_www/login\"><INPUT NAME=u VALUE=x>"
                                                    "</FORM></BODY></HTML>"))};
    };
    bool loggedIn = false;
    job.ts.windows.onShown = [&](const QString& name) {
        if (name != QStringLiteral("MorvelLogin")) return;
        // The login window holds a QWebEngineView. Its cookie is the one the job's later image
        // requests must carry.
        auto* view = qobject_cast<QWidget*>(job.ts.windows.find(name))->findChild<QWebEngineView*>();
        ASSERT_NE(view, nullptr);
        bool loaded = false;
        QObject::connect(view, &QWebEngineView::loadFinished, view, [&](bool) { loaded = true; });
        // Waits up to 20 s for the login page to load before submitting the form.
        ASSERT_TRUE(test::waitUntil([&] { return loaded; }, 20000));
        loaded = false;
        view->page()->runJavaScript(QStringLiteral("document.forms[0].submit();"));
        ASSERT_TRUE(test::waitUntil([&] { return loaded; }, 20000));
        // The always-false predicate only spins the event loop for 500 ms, giving the cookie store
        // time to report the cookie.
        test::waitUntil([] { return false; }, 500); // the cookie store reports the new cookie
        loggedIn = true;
        job.ts.windows.hide(name); // the user closes the window after logging in
    };
    // Three OKs for the three messages; the start prompt takes "text:Y".
    job.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK")});
    job.run();

    EXPECT_TRUE(loggedIn);
    const QStringList m = job.ts.dialogs.messages();
    ASSERT_EQ(m.size(), 3);
    EXPECT_TRUE(m[0].startsWith(QStringLiteral("■サーバに未接続■")));
    EXPECT_TRUE(m[1].startsWith(QStringLiteral("★サーバ接続の確認★")));
    EXPECT_EQ(m[2], QStringLiteral("終了 (QzpWeb3)"));
    int pictures = 0;
    for (const auto& op : job.ts.printer.ops()) pictures += op.kind == platform::PrintOp::Kind::Picture;
    // Both drawings are printed, so both requests after the login carried the cookie.
    EXPECT_EQ(pictures, 2);
}

// Runs with KeepImageFiles at 0 and at 1. The user's own picture under a drawing's name must be
// neither used nor overwritten.
TEST(QzpWeb3, UserFilesOfTheDrawingNamesStayUntouched)
{
    // The user keeps pictures of their own under the names the drawings would take.
    for (const int keep : {0, 1}) {
        SCOPED_TRACE(keep);
        WebJob job(QStringLiteral("1"),
                   record(1, QStringLiteral("AA01000001")) + record(2, QStringLiteral("AA01000002")));
        const QString src = job.ts.state().SourceFolder;
        const QByteArray mine = WhitePicture(7, 7);
        job.dir.write(QStringLiteral("src/AA01000001.gif"), mine);
        job.ts.state().KeepImageFiles = keep;
        job.server.on("/pat_www/image", {200, WhitePicture(40, 20), "image/png"});
        job.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
        job.run();
        // Both drawings are fetched, even the one whose name a local file already holds.
        EXPECT_EQ(job.server.requests.size(), 2); // the user's picture is not taken for the drawing
        QFile f(src + QStringLiteral("/AA01000001.gif"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), mine);
        // With keep = 1 the drawing whose name is taken is saved as AA01000001-2.gif; with keep =
        // 0 no drawing file stays.
        EXPECT_EQ(QFile::exists(src + QStringLiteral("/AA01000001-2.gif")), keep == 1);
        EXPECT_EQ(QFile::exists(src + QStringLiteral("/AA01000002.gif")), keep == 1);
    }
}

namespace {
// A record of a page saved complete: its picture tag as the browser rewrote it.
QString savedRecord(int n, const QString& source)
{
    // Starts from a record without a key, so the only picture tag is the one inserted here.
    QString r = record(n, {});
    const QString tag = QStringLiteral("<img src=\"%1\">").arg(source);
    // The tag goes just before the full-text link, where record() puts its drawing tag.
    return r.insert(r.indexOf(QStringLiteral("<A HREF=\"x\">")), tag);
}

// Pointers into the session's print ops, in print order; they stay valid as long as ts and its
// recorded ops do.
QList<const platform::PrintOp*> printedPictures(const test::TestSession& ts)
{
    QList<const platform::PrintOp*> out;
    for (const auto& op : ts.printer.ops())
        if (op.kind == platform::PrintOp::Kind::Picture) out << &op;
    return out;
}
} // namespace

// A page saved complete holds its drawings beside it: each is read from there (and left as it
// is) and printed in its record's square; one that cannot be read and one that leads elsewhere
// are counted, the one leaving the page's folders under that reason. Nothing is asked of any server.
TEST(QzpWeb3, APageSavedCompletePrintsTheDrawingsBesideIt)
{
    // Four saved sources: two readable pictures, a cut-off GIF that cannot be read, and a path
    // that leaves the page's folders.
    for (const int keep : {0, 1}) {
        SCOPED_TRACE(keep);
        WebJob job(QStringLiteral("1"), savedRecord(1, QStringLiteral("./page_files/KeyImg.gif")) +
                                            savedRecord(2, QStringLiteral("page_files/KeyImg(1).gif")) +
                                            savedRecord(3, QStringLiteral("./page_files/KeyImg(2).gif")) +
                                            savedRecord(4, QStringLiteral("../elsewhere/KeyImg.gif")));
        job.ts.state().KeepImageFiles = keep;
        // Figure size 2 here; the expected sizes below still come out at 54 × 40.5 and 27 × 27 mm.
        job.ts.state().FigureSize = QStringLiteral("2");
        const QByteArray one = WhitePicture(200, 150), two = WhitePicture(100, 100);
        const QString first = job.dir.write(QStringLiteral("src/page_files/KeyImg.gif"), one);
        const QString second = job.dir.write(QStringLiteral("src/page_files/KeyImg(1).gif"), two);
        // The bytes open like a GIF but stop short, so the picture cannot be read.
        job.dir.write(QStringLiteral("src/page_files/KeyImg(2).gif"), "GIF89a cut");
        // The modification time proves the job read the file without rewriting it.
        const QDateTime firstTime = QFileInfo(first).lastModified();
        job.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
        job.run();
        EXPECT_EQ(
            job.ts.dialogs.messages(),
            QStringList{QStringLiteral(
                "終了 (QzpWeb3)\n\n★取得できなかった図面：1件\n\n★頁のフォルダの外を指す図面アドレス（読まず）：1件")});
        EXPECT_TRUE(job.server.requests.isEmpty());
        EXPECT_EQ(test::readAll(first), one);
        EXPECT_EQ(test::readAll(second), two);
        EXPECT_EQ(QFileInfo(first).lastModified(), firstTime);
        // page_files keeps its three files, with nothing added or removed.
        EXPECT_EQ(QDir(job.dir.file(QStringLiteral("src/page_files"))).entryList(QDir::Files).size(), 3);
        // Even with keep = 1, nothing is copied into the source folder, which still holds only the
        // page.
        EXPECT_EQ(QDir(job.ts.state().SourceFolder).entryList(QDir::Files), QStringList{QStringLiteral("page.htm")});
        // 200 × 150 pixels: 54 × 40.5 mm in the first square; 100 × 100: 27 × 27 mm in the second.
        const auto pictures = printedPictures(job.ts);
        ASSERT_EQ(pictures.size(), 2);
        EXPECT_NEAR(pictures[0]->x2, 54, 0.01);
        EXPECT_NEAR(pictures[0]->y, 22 + (75 - 40.5) / 2.0, 0.01);
        EXPECT_NEAR(pictures[1]->x2, 27, 0.01);
        // The second record's square starts 92 mm below the first, so the top edge is 22 + 92 + 48
        // / 2 = 138.
        EXPECT_NEAR(pictures[1]->y, 22 + 92 + (75 - 27) / 2.0, 0.01);
    }
}

// Addresses glued after the server's name once reached other hosts: built first, they stay on
// the chosen server or are not asked at all, and the end message counts them.
TEST(QzpWeb3, DrawingsAreAskedOfTheChosenServerOnly)
{
    // A second server, reached by any host a drawing address could wrongly be joined into; it must
    // get no request.
    test::LoopbackServer elsewhere;
    // Five sources: glued after "@", glued after ".", a backslash share path, a backslash path on
    // the chosen server, and a bare relative name.
    WebJob job(QStringLiteral("1"),
               savedRecord(1, QStringLiteral("@elsewhere.example/pat_www/image?AA01000001/KeyImg.gif")) +
                   savedRecord(2, QStringLiteral(".elsewhere.example/pat_www/image?AA01000002/KeyImg.gif")) +
                   savedRecord(3, QStringLiteral(" \\\\elsewhere.example\\pat_www\\image?AA01000003/KeyImg.gif")) +
                   savedRecord(4, QStringLiteral(" \\pat_www\\image?AA01000004/KeyImg.gif")) +
                   savedRecord(5, QStringLiteral("image?AA01000005/KeyImg.gif")));
    // These are the host names the first, second and fifth sources would give if appended to the
    // server name; each is routed to the second server.
    for (const char* host : {"elsewhere.example", "morvel.test.elsewhere.example", "morvel.testimage"})
        job.ts.http.hostMap().insert(QString::fromLatin1(host), elsewhere.hostPort());
    elsewhere.on("/", {200, WhitePicture(20, 20), "image/png"});
    job.server.on("/pat_www/image", {200, WhitePicture(20, 20), "image/png"});
    job.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
    job.run();
    EXPECT_TRUE(elsewhere.requests.isEmpty());
    ASSERT_EQ(job.server.requests.size(), 1);
    // Only the backslash path is asked, turned into forward slashes on the chosen server.
    EXPECT_EQ(job.server.requests[0].path, QByteArray("/pat_www/image?AA01000004/KeyImg.gif*OFFLINE"));
    EXPECT_EQ(job.ts.dialogs.messages(),
              QStringList{QStringLiteral(
                  "終了 (QzpWeb3)\n\n★取得できなかった図面：1件\n\n★サーバ以外を指す図面アドレス（取得せず）：1件"
                  "\n\n★頁のフォルダの外を指す図面アドレス（読まず）：2件")});
    // Of the five records only one drawing is printed; the four others are split among the counts
    // in the end message.
    EXPECT_EQ(printedPictures(job.ts).size(), 1);
}

// Without the chosen server's address the job says so before it fetches anything, asks nothing
// and counts the drawings it could not get; the compact list, which prints no drawings, says nothing.
TEST(QzpWeb3, NoServerAddressIsSaidBeforeFetching)
{
    // Server choices 1 and 2. Choice 1's address is only blanks, which counts as no address;
    // choice 2's address is empty.
    for (const int choice : {1, 2}) {
        SCOPED_TRACE(choice);
        WebJob job(QStringLiteral("1"),
                   record(1, QStringLiteral("AA01000001")) + record(2, QStringLiteral("AA01000002")));
        job.ts.state().ServerChoice = choice;
        job.ts.state().ServerAddress2 = QString();
        if (choice == 1) job.ts.state().ServerAddress = QStringLiteral("  ");
        job.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK"), QStringLiteral("OK")});
        job.run();
        EXPECT_TRUE(job.server.requests.isEmpty());
        EXPECT_EQ(
            job.ts.dialogs.messages(),
            (QStringList{QStringLiteral("サーバアドレスが設定されていないため，図面をサーバから取得しません。\n"
                                        "図面が必要なら，形式の設定の「%1」の欄にアドレスを入れてやり直してください。")
                             .arg(choice == 2 ? QStringLiteral("Kｻｰﾊﾞ") : QStringLiteral("Iｻｰﾊﾞ")),
                         QStringLiteral("終了 (QzpWeb3)\n\n★取得できなかった図面：2件")}));
        // Without drawings the job still prints every record.
        EXPECT_TRUE(job.texts().contains(QStringLiteral("特開2001-000002")));
    }
    // The compact list fetches no drawings, so a missing address gives no message.
    WebJob compact(QStringLiteral("3"), record(1, QStringLiteral("AA01000001")));
    compact.ts.state().ServerAddress.clear();
    compact.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
    compact.run();
    EXPECT_EQ(compact.ts.dialogs.messages(), QStringList{QStringLiteral("終了 (QzpWeb3)")});
}

// A single-file save reached without the start window is still no page: both printers name it,
// print nothing and ask no server.
TEST(QzpWeb3, BothPrintersRefuseASingleFileSaveByName)
{
    // The same single-file save is given to QzpWeb3 with code 1 and to QzpWeb1 with code 41.
    for (const char* window : {"QzpWeb3", "QzpWeb1"}) {
        SCOPED_TRACE(window);
        // The page given to the constructor is empty because the input file is replaced by the
        // saved file before the window is loaded.
        WebJob job(QString::fromLatin1(window) == QLatin1String("QzpWeb3") ? QStringLiteral("1") : QStringLiteral("41"),
                   QString());
        // The saved file wraps the first search form page as fetched from a morvel.test address.
        const auto page = test::forms::morvelPage(test::forms::morvelForms().front());
        const QString path =
            job.dir.write(QStringLiteral("src/page.mhtml"),
                          test::forms::singleFileSave(QStringLiteral("http://morvel.test/r"), page.bytes, {}));
        job.ts.state().InputFileName = path;
        job.ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("OK")});
        // The window is loaded directly, not through run(), so each of the two printers is named.
        job.ts.windows.load(QString::fromLatin1(window));
        EXPECT_TRUE(job.ts.printer.ops().empty());
        EXPECT_TRUE(job.server.requests.isEmpty());
        ASSERT_FALSE(job.ts.dialogs.messages().isEmpty());
        // The first message must be exactly the one shared::singleFileSaveMessage gives for this
        // path.
        EXPECT_EQ(job.ts.dialogs.messages().first(), shared::singleFileSaveMessage(path));
    }
}
