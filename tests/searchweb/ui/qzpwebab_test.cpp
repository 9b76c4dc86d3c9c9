/*
 * Drives the QzpWebAb window through a TestSession. QZsrk.INF in the program folder gives the
 * server addresses and the saved choice line, and the clipboard gives the number list. A
 * LoopbackServer answers the /pat_www/document requests, and a click on Command1 runs the list and
 * writes SA260105.htm in the data folder. Dialog answers are queued before the click and used in
 * order, and every message shown is recorded, so each test reads the run's questions back from
 * ts.dialogs. Cases cover the written file's layout, settings files in several text sets, failing
 * or unreachable servers, the login page, replies cut short, and the requests each kind of pasted
 * list makes.
 */
#include "platform/Cp932.h"
#include "support/Text.h"
#include "platform/FileRead.h"
#include "shared/SettingsFile.h"
#include "shared/ShownText.h"
#include "searchweb/ui/Register.h"
#include "support/InputForms.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextCursor>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {
// A minimal document page in CP932, with a script in the head, the previous and next links, and
// the number after NOBR: the same shape as the page in DocumentPageRewritten.
QByteArray documentPage(const QString& number)
{
    return platform::cp932::encode(
        QStringLiteral(
            "<HTML><HEAD><TITLE>特許検索ＷＷＷ(公報表示)</TITLE><SCRIPT>var a=1;</SCRIPT></HEAD><BODY BGCOLOR=\"#ffffff\">"
            "<P> <A HREF=\"x\">前の抄録</A> <A HREF=\"y\">次の抄録</A><NOBR>") +
        number + QStringLiteral("<BR>本文</BODY></HTML>"));
}
} // namespace

// Of the three numbers only 平5-123 and 平6-1 are served. 平4-567 is outside coverage (see
// DocumentKeysAndCoverage), so it gets a link block and no request.
TEST(QzpWebAb, RunWritesPagesAndLinks)
{
    test::TestSession ts;
    test::TempDir dir;
    test::LoopbackServer server;
    searchweb::ui::registerWindows(ts.windows);
    // Requests for morvel.test go to the loopback server's port.
    ts.http.hostMap().insert(QStringLiteral("morvel.test"), server.hostPort());
    auto& st = ts.state();
    st.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
    st.DataFolder = dir.mkdir(QStringLiteral("data"));
    dir.writeLines(QStringLiteral("prog/QZsrk.INF"),
                   {QStringLiteral("[QZsrk.INF]"), QStringLiteral("サーバアドレス１=morvel.test"),
                    QStringLiteral("サーバアドレス２=other.test"),
                    QStringLiteral("Patent WebCGIサーバ=http://pw.test/cgi?"), QStringLiteral("QzpWebAb=01")});
    ts.clipboard.setText(QStringLiteral("特開平5-123\r\n特開平4-567\r\n特開平6-1"));
    // Each path is the number's key followed by sel.htm-S0001.
    server.on("/pat_www/document?AA93000123/sel.htm-S0001/", {200, documentPage(QStringLiteral("特開平5-123"))});
    server.on("/pat_www/document?AA94000001/sel.htm-S0001/", {200, documentPage(QStringLiteral("特開平6-1"))});

    // Showing the window reads the settings file and the clipboard.
    ts.windows.show(QStringLiteral("QzpWebAb"));
    auto* w = qobject_cast<QWidget*>(ts.windows.find(QStringLiteral("QzpWebAb")));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("morvel.test"));
    // The box shows the clipboard with its CRLF turned into line feeds.
    EXPECT_EQ(w->findChild<QPlainTextEdit*>(QStringLiteral("Text3"))->toPlainText(),
              QStringLiteral("特開平5-123\r\n特開平4-567\r\n特開平6-1")
                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    w->grab().save(QStringLiteral("/tmp/searchweb-qzpwebab.png"));
    // The saved flags chose the second server; the first is chosen here.
    w->findChild<QWidget*>(QStringLiteral("Option5"))->setProperty("checked", true);
    w->findChild<QCheckBox*>(QStringLiteral("Check2"))->setChecked(false);
    // The one queued answer closes the completion message.
    ts.dialogs.queue(QStringLiteral("OK"));
    w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();

    // Finishing the run ends the program.
    EXPECT_TRUE(ts.programEnd.ended());
    EXPECT_EQ(ts.dialogs.messages(), QStringList{QStringLiteral("\n　*** 抄録ファイル作成完了 ***　\n\n")});
    const auto text = platform::readTextFile(st.DataFolder + QStringLiteral("/SA260105.htm"));
    ASSERT_TRUE(text.has_value());
    // The file starts with a head of its own. The pages' script appears once even though two pages
    // were fetched.
    EXPECT_TRUE(text->startsWith(QStringLiteral("<HTML>\r\n\r\n<HEAD><!Tovrin>\r\n")));
    EXPECT_EQ(text->count(QStringLiteral("<SCRIPT>var a=1;</SCRIPT>")), 1);
    // Fetched pages get anchors for entries 1 and 3.
    EXPECT_TRUE(text->contains(QStringLiteral("<A NAME=\"1\"></A>")));
    EXPECT_TRUE(text->contains(QStringLiteral("<A NAME=\"3\"></A>")));
    // Entry 2 is an outside-link block whose image link uses the PatentWeb CGI address from the
    // settings.
    EXPECT_TRUE(text->contains(QStringLiteral("<BR><BR>特開平4-567　<A HREF=")));
    EXPECT_TRUE(text->contains(QStringLiteral("http://pw.test/cgi?JP04000567A")));
    // The counter line carries the logoff link on the first server, the one chosen above.
    EXPECT_TRUE(text->contains(QStringLiteral("　　 1/3　　<A HREF=\"http://morvel.test/pat_www/logoff\">")));
    EXPECT_TRUE(text->endsWith(QStringLiteral("</BODY></HTML>\r\n")));
    EXPECT_TRUE(
        text->contains(QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">")));
    // Three blocks, each followed by one empty line and not two.
    EXPECT_EQ(text->count(QStringLiteral("<HR>\r\n\r\n")), 3); // one empty line after each block
    EXPECT_FALSE(text->contains(QStringLiteral("<HR>\r\n\r\n\r\n")));
    // Two requests; the uncovered number asks for nothing.
    EXPECT_EQ(server.requests.size(), 2);
    // After Option5 is chosen and Check2 cleared, the choice line is written back as 10.
    EXPECT_EQ(shared::settings::read(st.ProgramFolder)->text(QStringLiteral("QzpWebAb=")), QStringLiteral("10"));
    EXPECT_FALSE(ts.windows.isVisible(QStringLiteral("FileSel")));
}

// The window takes its servers and saved choices from a settings file in the set its editor
// wrote it in.
TEST(QzpWebAb, ASettingsFileAnEditorWroteIsRead)
{
    // The same settings lines, written in each text set an editor may use, must read the same.
    for (const auto& form : test::forms::writtenTextForms()) {
        SCOPED_TRACE(form.name);
        test::TestSession ts;
        test::TempDir dir;
        searchweb::ui::registerWindows(ts.windows);
        auto& st = ts.state();
        st.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
        st.DataFolder = dir.mkdir(QStringLiteral("data"));
        dir.write(QStringLiteral("prog/QZsrk.INF"),
                  test::forms::writtenText(form, {QStringLiteral("[QZsrk.INF]月岡精機"),
                                                  QStringLiteral("サーバアドレス１=一の鯖.test"),
                                                  QStringLiteral("サーバアドレス２=二の鯖.test"),
                                                  QStringLiteral("Patent WebCGIサーバ=http://pw.test/帆布?"),
                                                  QStringLiteral("QzpWebAb=01")}));
        ts.windows.show(QStringLiteral("QzpWebAb"));
        auto* w = qobject_cast<QWidget*>(ts.windows.find(QStringLiteral("QzpWebAb")));
        ASSERT_NE(w, nullptr);
        // Both servers are shown, the CGI address goes to the session state, and the saved 01
        // checks Option6.
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("一の鯖.test"));
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label5"))->text(), QStringLiteral("二の鯖.test"));
        EXPECT_EQ(st.PatentWebCgiServer, QStringLiteral("http://pw.test/帆布?"));
        EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("Option6"))->property("checked").toBool());
    }
}

// A settings file whose lines are not all in one set: the window shows the first server of the last
// line of its key, in whichever set it was written (one a shell appended in UTF-8 to the program's
// Shift-JIS file among them), and "ＯＫ" writes its choice line in the set the file shows, every
// other line keeping its bytes.
TEST(QzpWebAb, ASettingsFileOfMixedSetsIsReadLineByLine)
{
    using namespace test::forms;
    for (const MixedTextForm& form : mixedTextForms()) {
        SCOPED_TRACE(form.name);
        test::TestSession ts;
        test::TempDir dir;
        searchweb::ui::registerWindows(ts.windows);
        auto& st = ts.state();
        st.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
        st.DataFolder = dir.mkdir(QStringLiteral("data"));
        const QString path = dir.write(QStringLiteral("prog/QZsrk.INF"), mixedText(form));
        // The lines the file holds now, edited below into what "ＯＫ" should leave.
        QStringList now = mixedTextLines(form);
        ts.clipboard.setText(QStringLiteral("実登12345"));
        ts.windows.show(QStringLiteral("QzpWebAb"));
        auto* w = qobject_cast<QWidget*>(ts.windows.find(QStringLiteral("QzpWebAb")));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                  form.appended ? QStringLiteral("srv9.example.test") : QStringLiteral("192.168.10.20"));
        if (form.appended) w->grab().save(QStringLiteral("/tmp/searchweb-qzpwebab-appended-server.png"));
        // The second server chosen, and a run that stops at the number list: the choice line is written.
        w->findChild<QWidget*>(QStringLiteral("Option6"))->setProperty("checked", true);
        ts.dialogs.queue(QStringLiteral("OK"));
        w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        // 実登12345 fails to split, so the run stops with this message after the choice line has
        // been written.
        EXPECT_EQ(ts.dialogs.messages(), QStringList{QStringLiteral("失敗・・・ErrorCD=5460+")});
        // Only the choice line changes, from 10 to 01, and the file must equal
        // mixedTextWrittenBack of the edited lines byte for byte.
        now.replaceInStrings(QStringLiteral("QzpWebAb=10"), QStringLiteral("QzpWebAb=01"));
        EXPECT_EQ(test::readAll(path), mixedTextWrittenBack(form, now));
    }
}

// A number that parses but cannot split stops the run at the list, with the error message and an
// ended program. The choice line is still written, as 00, from a settings file that holds only its
// header.
TEST(QzpWebAb, SplitFailureStopsWithMessage)
{
    test::TestSession ts;
    test::TempDir dir;
    searchweb::ui::registerWindows(ts.windows);
    auto& st = ts.state();
    st.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
    st.DataFolder = dir.mkdir(QStringLiteral("data"));
    dir.writeLines(QStringLiteral("prog/QZsrk.INF"), {QStringLiteral("[QZsrk.INF]")});
    ts.clipboard.setText(QStringLiteral("実登12345"));
    ts.windows.show(QStringLiteral("QzpWebAb"));
    auto* w = qobject_cast<QWidget*>(ts.windows.find(QStringLiteral("QzpWebAb")));
    ts.dialogs.queue(QStringLiteral("OK"));
    w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(ts.dialogs.messages(), QStringList{QStringLiteral("失敗・・・ErrorCD=5460+")});
    EXPECT_TRUE(ts.programEnd.ended());
    EXPECT_EQ(shared::settings::read(st.ProgramFolder)->text(QStringLiteral("QzpWebAb=")), QStringLiteral("00"));
}

namespace {
// Fixture for one run against a given host and port. The settings name morvel.test as the only
// server with choice 10, the clipboard holds the numbers, and output is where the file should
// land.
struct AbRun {
    test::TestSession ts;
    test::TempDir dir;
    QString output;

    AbRun(const QString& hostPort, const QString& numbers)
    {
        searchweb::ui::registerWindows(ts.windows);
        ts.http.hostMap().insert(QStringLiteral("morvel.test"), hostPort);
        auto& st = ts.state();
        st.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
        st.DataFolder = dir.mkdir(QStringLiteral("data"));
        dir.writeLines(QStringLiteral("prog/QZsrk.INF"),
                       {QStringLiteral("[QZsrk.INF]"), QStringLiteral("サーバアドレス１=morvel.test"),
                        QStringLiteral("QzpWebAb=10")});
        ts.clipboard.setText(numbers);
        output = st.DataFolder + QStringLiteral("/SA260105.htm");
    }
    // Shows the window, clears Check2 and clicks Command1; dialog answers must be queued before
    // this is called.
    void run()
    {
        ts.windows.show(QStringLiteral("QzpWebAb"));
        auto* w = qobject_cast<QWidget*>(ts.windows.find(QStringLiteral("QzpWebAb")));
        w->findChild<QCheckBox*>(QStringLiteral("Check2"))->setChecked(false);
        w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    }
};

// Returns the host and port of a LoopbackServer that is destroyed on return; the test below relies
// on nothing answering there.
QString closedPort()
{
    test::LoopbackServer gone;
    return gone.hostPort();
}
} // namespace

TEST(QzpWebAb, UnreachableServerNamesTheNumbersNotFetched)
{
    const QString numbers = QStringLiteral("特開平5-123\r\n特開平6-1");
    {
        SCOPED_TRACE("both skipped");
        AbRun r(closedPort(), numbers);
        // Ignore for each number's connect question, then OK for the last message, which names
        // both numbers that were not fetched.
        r.ts.dialogs.queue({QStringLiteral("Ignore"), QStringLiteral("Ignore"), QStringLiteral("OK")});
        r.run();
        const QStringList m = r.ts.dialogs.messages();
        ASSERT_EQ(m.size(), 3);
        EXPECT_TRUE(m[0].contains(QStringLiteral("サーバに接続できません")));
        EXPECT_TRUE(m[0].contains(QStringLiteral("特開平5-123")));
        EXPECT_TRUE(m[2].contains(QStringLiteral("特開平5-123")));
        EXPECT_TRUE(m[2].contains(QStringLiteral("特開平6-1")));
        // No completion message is shown when numbers were skipped.
        EXPECT_FALSE(m.contains(QStringLiteral("\n　*** 抄録ファイル作成完了 ***　\n\n")));
        const auto text = platform::readTextFile(r.output);
        ASSERT_TRUE(text.has_value());
        // The file is still written, with a failure line for each number and no link block.
        EXPECT_FALSE(text->contains(QStringLiteral("Espacenet収録なし")));
        EXPECT_EQ(text->count(QStringLiteral("公報を取得できませんでした")), 2);
        EXPECT_TRUE(text->endsWith(QStringLiteral("</BODY></HTML>\r\n")));
    }
    {
        SCOPED_TRACE("stopped at the first");
        AbRun r(closedPort(), numbers);
        // Abort at the first question; the last message names both numbers.
        r.ts.dialogs.queue({QStringLiteral("Abort"), QStringLiteral("OK")});
        r.run();
        const QStringList m = r.ts.dialogs.messages();
        ASSERT_EQ(m.size(), 2);
        EXPECT_TRUE(m[1].contains(QStringLiteral("特開平5-123")));
        EXPECT_TRUE(m[1].contains(QStringLiteral("特開平6-1")));
        // An aborted run also ends the program.
        EXPECT_FALSE(QFile::exists(r.output)); // no half-written file
        EXPECT_TRUE(r.ts.programEnd.ended());
    }
}

TEST(QzpWebAb, LoginPageAsksThenRetriesPaced)
{
    test::LoopbackServer server;
    const QByteArray path = "/pat_www/document?AA93000123/sel.htm-S0001/";
    // Replies are used in order: first the login page, then a 503, then the real page for every
    // later request.
    server.queue(
        path, {200, platform::cp932::encode(QStringLiteral("<HTML><TITLE>特許検索ＷＷＷ（ログイン）</TITLE></HTML>"))});
    server.queue(path, {503, "busy"});
    server.on(path, {200, documentPage(QStringLiteral("特開平5-123"))});
    AbRun r(server.hostPort(), QStringLiteral("特開平5-123"));
    const QDateTime start = r.ts.clock.now();
    int loginWindows = 0;
    // The login window is counted and hidden at once, as if the user had closed it.
    r.ts.windows.onShown = [&](const QString& name) {
        if (name != QStringLiteral("MorvelLogin")) return;
        ++loginWindows;
        r.ts.windows.hide(name);
    };
    // OK to the not-connected notice, Retry after the login page, Retry after the 503, and OK to
    // the completion message.
    r.ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("Retry"), QStringLiteral("Retry"), QStringLiteral("OK")});
    r.run();
    const QStringList m = r.ts.dialogs.messages();
    ASSERT_EQ(m.size(), 4);
    EXPECT_TRUE(m[0].startsWith(QStringLiteral("サーバに未接続です。")));
    EXPECT_TRUE(m[1].contains(QStringLiteral("ログインしていません")));
    EXPECT_TRUE(m[2].contains(QStringLiteral("HTTP 503")));
    EXPECT_EQ(m[3], QStringLiteral("\n　*** 抄録ファイル作成完了 ***　\n\n"));
    int documentRequests = 0;
    for (const auto& q : server.requests) documentRequests += q.path == path;
    // Three requests for the one document: the login page, the busy reply and the page.
    EXPECT_EQ(documentRequests, 3);
    EXPECT_EQ(loginWindows, 1);
    // The session clock advanced by at least 2000 and then 4000 ms across the two retries.
    EXPECT_GE(start.msecsTo(r.ts.clock.now()), 2000 + 4000); // paced, longer each time
    const auto text = platform::readTextFile(r.output);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains(QStringLiteral("　　 1/1　　")));
}

// A record page cut short is no page: the question names why, and the retry's whole page is the
// one written.
TEST(QzpWebAb, ARecordPageCutShortIsAskedAgain)
{
    test::LoopbackServer server;
    const QByteArray path = "/pat_www/document?AA93000123/sel.htm-S0001/";
    const QByteArray page = documentPage(QStringLiteral("特開平5-123"));
    test::LoopbackServer::Reply cut;
    // A raw reply that declares 50 bytes more than it sends, so the body arrives short.
    cut.raw = "HTTP/1.1 200 X\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(page.size() + 50) +
              "\r\n\r\n" + page;
    server.queue(path, cut);
    server.on(path, {200, page});
    AbRun r(server.hostPort(), QStringLiteral("特開平5-123"));
    // Retry after the cut reply, then OK to the completion message.
    r.ts.dialogs.queue({QStringLiteral("Retry"), QStringLiteral("OK")});
    r.run();
    const QStringList m = r.ts.dialogs.messages();
    ASSERT_EQ(m.size(), 2);
    EXPECT_TRUE(m[0].startsWith(QStringLiteral("★公報を取得できません★\n\n特開平5-123\n応答が途中で切れました")))
        << m[0].toStdString();
    // A cut reply is reported by its own cause, not as a connect failure.
    EXPECT_FALSE(m[0].contains(QStringLiteral("サーバに接続できません")));
    EXPECT_EQ(m[1], QStringLiteral("\n　*** 抄録ファイル作成完了 ***　\n\n"));
    const auto text = platform::readTextFile(r.output);
    ASSERT_TRUE(text.has_value());
    // The written entry comes from the whole page of the retry.
    EXPECT_TRUE(text->contains(QStringLiteral("　　 1/1　　")));
}

TEST(QzpWebAb, LatinWordsAndWrittenOutFormsDoNotEndTheRun)
{
    test::LoopbackServer server;
    server.on("/pat_www/document?AA95002468/sel.htm-S0001/", {200, documentPage(QStringLiteral("特開平7-2468"))});
    server.on("/pat_www/document?AA96001357/sel.htm-S0001/", {200, documentPage(QStringLiteral("特開平8-1357"))});
    // Four numbers: a Latin phrase after the first, and two written-out forms outside coverage.
    AbRun r(server.hostPort(),
            QStringLiteral("特開平7-2468 network interface\r\n特開平8-1357\r\n特許公開49-123\r\n特許公告50-7"));
    r.ts.dialogs.queue(QStringLiteral("OK"));
    r.run();
    EXPECT_EQ(r.ts.dialogs.messages(), QStringList{QStringLiteral("\n　*** 抄録ファイル作成完了 ***　\n\n")});
    // Only the two covered numbers are requested; the written-out ones become link blocks.
    EXPECT_EQ(server.requests.size(), 2);
    const auto text = platform::readTextFile(r.output);
    ASSERT_TRUE(text.has_value());
    // The second entry's counter shows that all four numbers were counted.
    EXPECT_TRUE(text->contains(QStringLiteral("　　 2/4　　")));
    EXPECT_TRUE(text->contains(QStringLiteral("<BR><BR>特許公開49-123　<A HREF=")));
    EXPECT_TRUE(text->contains(QStringLiteral("<BR><BR>特許公告50-7")));
    EXPECT_TRUE(text->endsWith(QStringLiteral("</BODY></HTML>\r\n")));
}

// A column copied from a spreadsheet: a cell of two lines comes in double quotes, which end its
// numbers and are no part of a key.
TEST(QzpWebAb, AQuotedCellOfASpreadsheetColumnAsksEachNumber)
{
    test::LoopbackServer server;
    const QByteArray paths[] = {"/pat_www/document?AA93000123/sel.htm-S0001/",
                                "/pat_www/document?OO98033150/sel.htm-S0001/",
                                "/pat_www/document?AA04118820/sel.htm-S0001/"};
    // Each path serves the same page, since only the requests and their order matter here.
    for (const QByteArray& path : paths) server.on(path, {200, documentPage(QStringLiteral("特開平5-123"))});
    AbRun r(server.hostPort(), QStringLiteral("特開平5-123\r\n\"WO98/33150\n特開2004-118820\"\r\n"));
    r.ts.dialogs.queue(QStringLiteral("OK"));
    r.run();
    QList<QByteArray> asked;
    for (const auto& q : server.requests) asked << q.path;
    // The quoted cell gives two requests in list order, and no key carries a quote.
    EXPECT_EQ(asked, (QList<QByteArray>{paths[0], paths[1], paths[2]}));
    EXPECT_EQ(r.ts.dialogs.messages(), QStringList{QStringLiteral("\n　*** 抄録ファイル作成完了 ***　\n\n")});
    const auto text = platform::readTextFile(r.output);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains(QStringLiteral("　　 3/3　　")));
    // No quote follows the serial anywhere in the file.
    EXPECT_FALSE(text->contains(QStringLiteral("118820\"")));
}

// Numbers written in brackets or followed by a colon ask the documents their bare forms ask.
TEST(QzpWebAb, ABracketedNumberAsksTheDocumentOfItsBareForm)
{
    // Requests and the written file are kept for each list and compared between the two after the
    // loop.
    QList<QByteArray> asked[2];
    QString written[2];
    const QString lists[] = {
        QStringLiteral("(特開2016-087654)\r\n(特許第4123456)\r\n特開2016-087654: title\r\n（特許第４１２３４５６）"),
        QStringLiteral("特開2016-087654\r\n特許第4123456\r\n特開2016-087654\r\n特許第4123456")};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(lists[i].toStdString());
        test::LoopbackServer server;
        server.on("/pat_www/document?AA16087654/sel.htm-S0001/",
                  {200, documentPage(QStringLiteral("特開2016-087654"))});
        server.on("/pat_www/document?PP04123456/sel.htm-S0001/", {200, documentPage(QStringLiteral("特許第4123456"))});
        AbRun r(server.hostPort(), lists[i]);
        r.ts.dialogs.queue(QStringLiteral("OK"));
        r.run();
        EXPECT_EQ(r.ts.dialogs.messages(), QStringList{QStringLiteral("\n　*** 抄録ファイル作成完了 ***　\n\n")});
        for (const auto& q : server.requests) asked[i] << q.path;
        written[i] = platform::readTextFile(r.output).value_or(QString());
    }
    // Each bracketed or colon form asks for the same path as its bare form, in list order.
    EXPECT_EQ(asked[0], (QList<QByteArray>{"/pat_www/document?AA16087654/sel.htm-S0001/",
                                           "/pat_www/document?PP04123456/sel.htm-S0001/",
                                           "/pat_www/document?AA16087654/sel.htm-S0001/",
                                           "/pat_www/document?PP04123456/sel.htm-S0001/"}));
    EXPECT_EQ(asked[0], asked[1]);
    EXPECT_EQ(written[0], written[1]);
}

TEST(QzpWebAb, KeyIsPercentEncodedInTheRequest)
{
    test::LoopbackServer server;
    server.on("/pat_www/document?AA93000001/sel.htm-S0001/", {200, documentPage(QStringLiteral("特開平5-1"))});
    // The serial 1#23 gives key AA93001#23, which the request carries percent-encoded. The server
    // has no reply for that path, so the first message reports HTTP 404 and Ignore skips it.
    AbRun r(server.hostPort(), QStringLiteral("特開平5-1#23"));
    r.ts.dialogs.queue({QStringLiteral("Ignore"), QStringLiteral("OK")});
    r.run();
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].path, QByteArray("/pat_www/document?AA93001%2323/sel.htm-S0001/"));
    EXPECT_TRUE(r.ts.dialogs.messages().value(0).contains(QStringLiteral("HTTP 404")));
}

// Every block of the SA file (a document page or an outside-link block) is followed by exactly
// one empty line, also the last link block before a document page, with or without the page's
// script block, and a page that starts its body on a new line.
TEST(QzpWebAb, OneEmptyLineAfterEveryBlock)
{
    // The page body has its lines broken by CRLF, so the body starts on a new line.
    const QString body =
        QStringLiteral("<BODY BGCOLOR=\"#ffffff\">\r\n<P> <A HREF=\"x\">前の抄録</A> <A HREF=\"y\">次の抄録</A>\r\n"
                       "<NOBR>特開平5-123<BR>本文\r\n</BODY>\r\n</HTML>\r\n");
    for (const bool script : {true, false}) {
        SCOPED_TRACE(script ? "with script" : "without script");
        test::LoopbackServer server;
        const QString page = QStringLiteral("<HTML>\r\n<HEAD><TITLE>特許検索ＷＷＷ(公報表示)</TITLE>\r\n") +
                             (script ? QStringLiteral("<SCRIPT>var a=1;</SCRIPT>\r\n") : QString()) +
                             QStringLiteral("</HEAD>\r\n") + body;
        server.on("/pat_www/document?AA93000123/sel.htm-S0001/", {200, platform::cp932::encode(page)});
        server.on("/pat_www/document?AA94000001/sel.htm-S0001/", {200, platform::cp932::encode(page)});
        // 平4-567 and 平3-12 are outside coverage and become link blocks before the two fetched
        // pages.
        AbRun r(server.hostPort(), QStringLiteral("特開平4-567\r\n特開平3-12\r\n特開平5-123\r\n特開平6-1"));
        r.ts.dialogs.queue(QStringLiteral("OK"));
        r.run();
        const auto text = platform::readTextFile(r.output);
        ASSERT_TRUE(text.has_value());
        // One rule per block, four in all.
        EXPECT_EQ(text->count(QStringLiteral("<HR>")), 4);
        qsizetype at = 0;
        // After each rule's CRLF exactly one more CRLF follows, never a second.
        for (int block = 1; block <= 4; ++block) {
            SCOPED_TRACE(block);
            at = text->indexOf(QStringLiteral("<HR>\r\n"), at);
            ASSERT_GE(at, 0);
            at += 6;
            EXPECT_EQ(text->mid(at, 2), QStringLiteral("\r\n"));
            EXPECT_NE(text->mid(at + 2, 2), QStringLiteral("\r\n"));
        }
        // After the last block's empty line come only the closing tags.
        EXPECT_EQ(text->mid(at + 2), QStringLiteral("</BODY></HTML>\r\n"));
        // The pages' script appears once when they have one, and not at all when they do not.
        EXPECT_EQ(text->count(QStringLiteral("<SCRIPT>var a=1;</SCRIPT>")), script ? 1 : 0);
    }
}

// A clipboard of more lines than the box takes whole: the box holds a part, read only, and says
// so; the run takes the whole list (the number after the part is fetched too).
TEST(QzpWebAb, AListTooLongForTheBoxIsShownReadOnlyAndRunWhole)
{
    test::LoopbackServer server;
    QString list = QStringLiteral("特開平5-123\r\n");
    // kEditableLines empty lines push 平6-1 past the part the box shows.
    for (qsizetype i = 0; i < shared::kEditableLines; ++i) list += QStringLiteral("\r\n");
    list += QStringLiteral("特開平6-1");
    server.on("/pat_www/document?AA93000123/sel.htm-S0001/", {200, documentPage(QStringLiteral("特開平5-123"))});
    server.on("/pat_www/document?AA94000001/sel.htm-S0001/", {200, documentPage(QStringLiteral("特開平6-1"))});
    AbRun r(server.hostPort(), list);
    r.ts.windows.show(QStringLiteral("QzpWebAb"));
    auto* w = qobject_cast<QWidget*>(r.ts.windows.find(QStringLiteral("QzpWebAb")));
    ASSERT_NE(w, nullptr);
    auto* box = w->findChild<QPlainTextEdit*>(QStringLiteral("Text3"));
    // The box is read only and holds only the first part, with a note on the lines not shown.
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_TRUE(box->toPlainText().startsWith(QStringLiteral("特開平5-123\n")));
    EXPECT_FALSE(box->toPlainText().contains(QStringLiteral("特開平6-1")));
    EXPECT_TRUE(box->toPlainText().contains(QStringLiteral("行は表示していません）")));
    auto* note = w->findChild<QLabel*>(QStringLiteral("ListNote"));
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(QStringLiteral("ＯＫでクリップボードの全体を処理します。")));
    w->grab().save(QStringLiteral("/tmp/searchweb-qzpwebab-too-long.png"));
    r.ts.dialogs.queue(QStringLiteral("OK"));
    r.run();
    // The run still asks for both numbers, including the one after the shown part.
    EXPECT_EQ(server.requests.size(), 2);
    const auto text = platform::readTextFile(r.output);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains(QStringLiteral("特開平6-1")));
}

// WO numbers joined by commas without blanks (as a spreadsheet row gives them) make one run far
// longer than a read-only box shows unbroken; the list box holds it whole and editable, and a
// blank typed at its end leaves every number whole for the run: a block for each, none for a
// number cut in two.
TEST(QzpWebAb, ACommaJoinedListEditedInTheBoxIsRunWhole)
{
    test::LoopbackServer server;
    QStringList numbers;
    // Forty WO numbers. Every eighth, where i is a multiple of 8, has year 96, so five are covered
    // and served; the other 35 are WO91.
    for (int i = 1; i <= 40; ++i) numbers << QStringLiteral("WO%1/%2").arg(i % 8 ? 91 : 96).arg(10000 + i);
    for (const QString& n : numbers)
        if (n.startsWith(QLatin1String("WO96")))
            server.on("/pat_www/document?OO960" + n.right(5).toLatin1() + "/sel.htm-S0001/", {200, documentPage(n)});
    const QString list = numbers.join(QLatin1Char(','));
    // The joined list must be longer than kShownRun for this case to hold.
    ASSERT_GT(list.size(), shared::kShownRun);
    AbRun r(server.hostPort(), list);
    r.ts.windows.show(QStringLiteral("QzpWebAb"));
    auto* w = qobject_cast<QWidget*>(r.ts.windows.find(QStringLiteral("QzpWebAb")));
    ASSERT_NE(w, nullptr);
    auto* box = w->findChild<QPlainTextEdit*>(QStringLiteral("Text3"));
    // The box holds the whole list, editable, and the note stays hidden.
    EXPECT_FALSE(box->isReadOnly());
    EXPECT_EQ(box->toPlainText(), list);
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("ListNote"))->isVisible());
    box->moveCursor(QTextCursor::End);
    // A blank typed at the end of the box, sent as a key event.
    QKeyEvent blank(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(box, &blank);
    ASSERT_EQ(box->toPlainText(), list + QStringLiteral(" "));
    r.ts.dialogs.queue(QStringLiteral("OK"));
    r.run();
    EXPECT_EQ(r.ts.dialogs.messages(), QStringList{QStringLiteral("\n　*** 抄録ファイル作成完了 ***　\n\n")});
    // Five requests, one for each WO96 number.
    EXPECT_EQ(server.requests.size(), 5);
    const auto text = platform::readTextFile(r.output);
    ASSERT_TRUE(text.has_value());
    // A block and a rule for each of the forty numbers, and none for a piece of one.
    EXPECT_EQ(text->count(QStringLiteral("<HR>\r\n")), numbers.size());
    // Each counter appears either at the end of a link block or on a fetched page's counter line.
    for (int i = 1; i <= numbers.size(); ++i) {
        const QString counter = QStringLiteral("%1/%2").arg(i).arg(numbers.size());
        EXPECT_TRUE(text->contains(QStringLiteral("　　") + counter + QStringLiteral("<BR><BR><HR>")) ||
                    text->contains(QStringLiteral("　　 ") + counter + QStringLiteral("　　")))
            << i;
    }
    // Each WO91 number is written whole after its breaks.
    for (const QString& n : numbers)
        if (n.startsWith(QLatin1String("WO91")))
            EXPECT_TRUE(text->contains(QStringLiteral("<BR><BR>") + n)) << n.toStdString();
}
