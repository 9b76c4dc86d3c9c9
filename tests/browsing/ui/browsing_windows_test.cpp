#include "browsing/MemoBlock.h"
#include "browsing/PageFiles.h"
#include "browsing/ui/Gainen.h"
#include "browsing/ui/HTMLBrws.h"
#include "browsing/ui/HTMLsrc.h"
#include "browsing/ui/HyprLink.h"
#include "browsing/ui/Register.h"
#include "browsing/ui/SinsaKeika.h"
#include "platform/Cp932.h"
#include "platform/PageText.h"
#include "shared/SettingsFile.h"
#include "shared/ShownText.h"
#include "shared/ui/TakenBackBox.h"
#include "support/InputForms.h"
#include "support/LoopbackServer.h"
#include "support/OutputRules.h"
#include "support/TempDir.h"
#include "support/TestSession.h"
#include "support/WaitUntil.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QWebEngineView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <unistd.h>

using namespace tovrin;
using namespace tovrin::browsing;

namespace {

using test::waitUntil;

const QByteArray kPng = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(16, 'x');

QStringList page(const QString& number)
{
    return {
        QStringLiteral("<HTML><!個別ファイル，Tovrin，Patent Web>"),
        QStringLiteral("<TITLE>") + number + QStringLiteral("</TITLE>"),
        QStringLiteral("<BODY><!TITL>Fictional gadget ") + number + QStringLiteral("<!/TITL>"),
        QStringLiteral("<CENTER><B>") + number + QStringLiteral("</B></CENTER>"),
        QStringLiteral("<!■メモ><font color=#dd0099>【メモ】 </font><!■><br>"),
        QStringLiteral("<B>Abstract:</B> A fictional gadget."),
        QStringLiteral(
            "<IMAGE width=200 Align=left src=\"http://patentweb.example.com:80/cgi-bin/getclip?ticket=&patent=C1\">"),
        QStringLiteral("</BODY></HTML>")};
}

struct BrowserFixture : ::testing::Test {
    test::TestSession ts;
    test::LoopbackServer server;
    test::TempDir dir;
    QString folder;
    QStringList pages;

    void SetUp() override
    {
        browsing::ui::registerWindows(ts.windows);
        ts.http.hostMap().insert(QStringLiteral("patentweb.example.com"), server.hostPort());
        test::LoopbackServer::Reply png;
        png.body = kPng;
        server.on("/cgi-bin/getclip", png);
        folder = dir.mkdir(QStringLiteral("survey-KOB"));
        auto& s = ts.state();
        s.SourceFolder = folder;
        s.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
        s.ProductTitle = QStringLiteral("Tovrin");
        const QStringList names = {QStringLiteral("US1000001B1.htm"), QStringLiteral("US1000002B1.htm"),
                                   QStringLiteral("work.htm"), QStringLiteral("US1000003B1.htm"),
                                   QStringLiteral("x.png")};
        int i = 0;
        for (const auto& n : names) {
            const QString path = n.endsWith(QLatin1String(".htm")) && !n.startsWith(QLatin1String("work"))
                                     ? dir.writeLines(QStringLiteral("survey-KOB/") + n, page(n.left(11)))
                                     : dir.write(QStringLiteral("survey-KOB/") + n, "x");
            if (!n.startsWith(QLatin1String("work")) && !n.endsWith(QLatin1String(".png"))) pages << path;
            s.InputFiles[size_t(i++)] = path;
        }
        s.FileCount = i;
    }

    browsing::ui::HTMLBrws* open()
    {
        ts.windows.load(QStringLiteral("HTMLBrws"));
        return qobject_cast<browsing::ui::HTMLBrws*>(ts.windows.find(QStringLiteral("HTMLBrws")));
    }
    // The memo editor, opened by the browser's "Source" button (null when it did not open).
    browsing::ui::HTMLsrc* openMemo(browsing::ui::HTMLBrws* b)
    {
        b->buttonClick(QStringLiteral("Source"));
        return qobject_cast<browsing::ui::HTMLsrc*>(ts.windows.find(QStringLiteral("HTMLsrc")));
    }
    // The login window, once shown, leaves `reply` (empty: closed without one) and closes.
    void answerLogin(const QString& reply)
    {
        ts.windows.onShown = [this, reply](const QString& name) {
            if (name != QStringLiteral("PatWebIdPasswd")) return;
            QTimer::singleShot(10, [this, reply] {
                ts.state().PatWebReply = reply;
                ts.windows.hide(QStringLiteral("PatWebIdPasswd"));
            });
        };
    }
    int requestsFor(const QByteArray& path) const
    {
        int n = 0;
        for (const auto& r : server.requests) n += r.path == path;
        return n;
    }
    QString counter(QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("Text2"))->text(); }
    QString urlBox(QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("Text1"))->text(); }
};

} // namespace

TEST_F(BrowserFixture, PagesFromTheEndOfTheListAndJumps)
{
    auto* b = open();
    ASSERT_TRUE(b);
    auto& s = ts.state();
    EXPECT_TRUE(ts.windows.isVisible(QStringLiteral("HTMLBrws")));
    EXPECT_EQ(s.FileCount, 3);
    EXPECT_EQ(s.CurItemIndex, 3);
    EXPECT_TRUE(counter(b).isEmpty());
    EXPECT_TRUE(platform::cp932::decode(test::readAll(ViewPath(folder))).contains(kGuideText));

    b->buttonClick(QStringLiteral("Next"));
    EXPECT_EQ(counter(b), QStringLiteral(" 1/ 3"));
    EXPECT_EQ(urlBox(b), pages[2]);
    const QString view = platform::cp932::decode(test::readAll(ViewPath(folder)));
    EXPECT_TRUE(view.contains(QStringLiteral("src=\"US1000003.png\"")));
    EXPECT_EQ(test::readAll(DrawingPath(folder, QStringLiteral("US1000003"))), kPng);
    b->buttonClick(QStringLiteral("Back"));
    EXPECT_EQ(counter(b), QStringLiteral(" 1/ 3"));

    ts.dialogs.queue({QStringLiteral("text:0"), QStringLiteral("text:abc"), QStringLiteral("text:9"),
                      QStringLiteral("text:0.5"), QStringLiteral("text:2")});
    b->buttonClick(QStringLiteral("Jump"));
    EXPECT_EQ(ts.dialogs.transcript.size(), 5u);
    EXPECT_EQ(ts.dialogs.transcript.front().text, QStringLiteral("何件目にジャンプしますか？"));
    EXPECT_EQ(counter(b), QStringLiteral(" 2/ 3"));
    EXPECT_EQ(urlBox(b), pages[1]);
    ts.dialogs.queue(QStringLiteral("Cancel")); // Cancel leaves the page on screen
    b->buttonClick(QStringLiteral("Jump"));
    EXPECT_EQ(counter(b), QStringLiteral(" 2/ 3"));
    b->buttonClick(QStringLiteral("Next"));
    b->buttonClick(QStringLiteral("Next"));
    EXPECT_EQ(counter(b), QStringLiteral(" 3/ 3"));

    // Drawing files go after display when they are not to be kept.
    b->findChild<QAbstractButton*>(QStringLiteral("Check1"))->setChecked(false);
    b->buttonClick(QStringLiteral("Back"));
    EXPECT_FALSE(QFile::exists(DrawingPath(folder, QStringLiteral("US1000002"))));
    b->grab().save(QStringLiteral("/tmp/browsing-HTMLBrws.png"));
}

TEST_F(BrowserFixture, MarkDiscardJoinAndClose)
{
    auto* b = open();
    auto& s = ts.state();
    ts.dialogs.queue(QStringLiteral("OK"));
    b->buttonClick(QStringLiteral("Trash")); // no page yet
    EXPECT_EQ(ts.dialogs.messages().last(), QStringLiteral("不要ファイルでないので削除できません。"));

    b->buttonClick(QStringLiteral("Next"));
    b->buttonClick(QStringLiteral("Next")); // position 2: the second entry of the list
    b->buttonClick(QStringLiteral("Fuyo"));
    EXPECT_TRUE(IsMarkedPage(PageSource(test::readAll(pages[1]))));
    EXPECT_EQ(counter(b), QStringLiteral(" 2/ 3"));
    ts.dialogs.queue(QStringLiteral("Cancel"));
    b->buttonClick(QStringLiteral("Trash"));
    EXPECT_TRUE(QFile::exists(pages[1]));
    ts.dialogs.queue(QStringLiteral("OK"));
    b->buttonClick(QStringLiteral("Trash"));
    EXPECT_FALSE(QFile::exists(pages[1]));
    EXPECT_EQ(s.FileCount, 2);
    EXPECT_EQ(counter(b), QStringLiteral(" 1/ 2"));
    EXPECT_EQ(urlBox(b), pages[2]);

    b->buttonClick(QStringLiteral("Bind"));
    EXPECT_EQ(b->findChild<QLineEdit*>(QStringLiteral("Text4"))->text(), dir.file(QStringLiteral("survey-KET.htm")));
    EXPECT_EQ(b->findChild<QLineEdit*>(QStringLiteral("Text5"))->text(), QStringLiteral(" 2"));
    // The frame hides the page behind it, and its option frames stand apart.
    auto* frame = b->findChild<QWidget*>(QStringLiteral("Frame1"));
    EXPECT_TRUE(frame->autoFillBackground());
    const QRect f2 = frame->findChild<QWidget*>(QStringLiteral("Frame2"))->geometry();
    const QRect f3 = frame->findChild<QWidget*>(QStringLiteral("Frame3"))->geometry();
    const QRect f4 = frame->findChild<QWidget*>(QStringLiteral("Frame4"))->geometry();
    EXPECT_FALSE(f2.intersects(f3) || f3.intersects(f4) || f2.intersects(f4));
    EXPECT_TRUE(frame->rect().contains(f4));
    b->grab().save(QStringLiteral("/tmp/browsing-join.png"));
    ts.dialogs.queue(QStringLiteral("OK"));
    b->findChild<QAbstractButton*>(QStringLiteral("Command3"))->click();
    EXPECT_EQ(ts.dialogs.messages().last(), QStringLiteral("ファイルの結合を完了しました。"));
    const QString joined = platform::cp932::decode(test::readAll(dir.file(QStringLiteral("survey-KET.htm"))));
    EXPECT_TRUE(joined.contains(QStringLiteral(" 2 patents selected")));

    ts.dialogs.queue(QStringLiteral("Cancel"));
    b->close();
    EXPECT_FALSE(ts.programEnd.ended());
    dir.write(QStringLiteral("survey-KOB/work.htm"), "x");
    ts.dialogs.queue(QStringLiteral("OK"));
    b->close();
    EXPECT_TRUE(ts.programEnd.ended());
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("survey-KOB/work.htm"))));
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
}

// A folder of pages in three sets: each is marked and discarded with OK, read in its own set;
// the pages left keep every byte.
TEST_F(BrowserFixture, MarkAndDiscardAPageOfEachSet)
{
    const char* labels[] = {"Shift_JIS", "UTF-8", "EUC-JP"};
    std::map<QString, QByteArray> bytes;
    for (int i = 0; i < 3; ++i) {
        QStringList lines = page(pages[i].section(QLatin1Char('/'), -1).left(11));
        lines.insert(1, QStringLiteral("<meta charset=\"") + QString::fromLatin1(labels[i]) + QStringLiteral("\">"));
        lines[3] += QStringLiteral(" 東光社 Søren");
        const auto charset = platform::pageCharsetNamed(labels[i]).value_or(platform::PageCharset::Cp932);
        bytes[pages[i]] = platform::encodePageText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), charset);
        dir.write(QStringLiteral("survey-KOB/") + pages[i].section(QLatin1Char('/'), -1), bytes[pages[i]]);
    }
    auto* b = open();
    auto& s = ts.state();
    for (int left = 3; left > 0; --left) {
        b->buttonClick(QStringLiteral("Next")); // position 1: the last page of the list
        const QString shown = pages[left - 1];
        ASSERT_EQ(urlBox(b), shown);
        b->buttonClick(QStringLiteral("Fuyo"));
        ts.dialogs.queue(QStringLiteral("OK"));
        b->buttonClick(QStringLiteral("Trash"));
        EXPECT_EQ(ts.dialogs.messages().last(), QStringLiteral("この不要ファイルを削除します。（回復不可能です）　"));
        EXPECT_FALSE(QFile::exists(shown)) << shown.toStdString();
        EXPECT_EQ(s.FileCount, left - 1);
        for (int k = 0; k < left - 1; ++k)
            EXPECT_EQ(test::readAll(pages[k]), bytes[pages[k]]) << pages[k].toStdString();
    }
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
}

// A memo that cannot go into its page without writing bytes that disagree with the page's set
// again: the page stays, the user is told which and why, and the editor keeps the memo.
TEST_F(BrowserFixture, AMemoBesideForeignBytesLeavesThePage)
{
    QStringList lines = page(QStringLiteral("US1000003B1"));
    lines.insert(1, QStringLiteral("<meta charset=\"UTF-8\">"));
    const int memoLine = 5;
    ASSERT_TRUE(lines[memoLine].startsWith(QStringLiteral("<!■メモ>")));
    QByteArray before;
    for (int i = 0; i < lines.size(); ++i) {
        if (i == memoLine)
            before +=
                lines[i].toUtf8().replace("【メモ】 ", "【メモ】 " + platform::cp932::encode(QStringLiteral("旧メモ")));
        else before += lines[i].toUtf8();
        before += "\r\n";
    }
    dir.write(QStringLiteral("survey-KOB/US1000003B1.htm"), before);
    // The view shows the page's foreign bytes as a browser does.
    const test::rules::AllowWritten view(QStringLiteral("dt/work.htm"));
    auto* b = open();
    b->buttonClick(QStringLiteral("Next"));
    auto* memo = openMemo(b);
    ASSERT_TRUE(memo);
    memo->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->setPlainText(QStringLiteral("【メモ】 新しいメモ"));
    ts.dialogs.queue(QStringLiteral("OK"));
    EXPECT_FALSE(memo->saveMemo());
    EXPECT_EQ(ts.dialogs.messages().last(),
              QStringLiteral(
                  "このページは宣言された文字コード（UTF-8）で読めない文字を含むため、書き換えませんでした。\r\n") +
                  pages[2]);
    EXPECT_EQ(test::readAll(pages[2]), before);
    EXPECT_TRUE(ts.windows.isLoaded(QStringLiteral("HTMLsrc")));
    EXPECT_EQ(memo->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText(),
              QStringLiteral("【メモ】 新しいメモ"));
}

// A memo block that has lost its "</font>" (edited by hand) cannot take the memo: the save says
// so, the page keeps every byte, and the editor stays open with what was typed.
TEST_F(BrowserFixture, AMemoBlockWithoutItsEndIsNamedAndTheTypedMemoKept)
{
    QStringList lines = page(QStringLiteral("US1000003B1"));
    lines[4] = QStringLiteral("<!■メモ><font color=#dd0099>【メモ】 古い<!■><br>");
    const QByteArray before = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    dir.write(QStringLiteral("survey-KOB/US1000003B1.htm"), platform::cp932::encode(QString::fromUtf8(before)));
    const QByteArray bytes = test::readAll(pages[2]);
    auto* b = open();
    b->buttonClick(QStringLiteral("Next"));
    auto* memo = openMemo(b);
    ASSERT_TRUE(memo);
    auto* box = memo->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    box->setPlainText(QStringLiteral("【メモ】 一行目\n二行目"));
    ts.dialogs.queue(QStringLiteral("OK"));
    EXPECT_FALSE(memo->saveMemo());
    EXPECT_EQ(ts.dialogs.messages().last(), kDamagedMemoBlock + QStringLiteral("\r\n") + pages[2]);
    EXPECT_EQ(test::readAll(pages[2]), bytes);
    EXPECT_TRUE(ts.windows.isLoaded(QStringLiteral("HTMLsrc")));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("【メモ】 一行目\n二行目"));
    EXPECT_FALSE(b->isEnabled());

    // A block that kept its "</font>" but lost its end "<!■>" is named as well.
    lines[4] = QStringLiteral("<!■メモ><font color=#dd0099>【メモ】 古い</font><br>");
    dir.write(QStringLiteral("survey-KOB/US1000003B1.htm"),
              platform::cp932::encode(lines.join(QStringLiteral("\r\n"))));
    const QByteArray noEnd = test::readAll(pages[2]);
    ts.dialogs.queue(QStringLiteral("OK"));
    EXPECT_FALSE(memo->saveMemo());
    ts.windows.unload(QStringLiteral("HTMLsrc"));
    ts.state().MemoWindowOpen = 0;
    b->setEnabled(true);
    memo = openMemo(b);
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText(),
              QStringLiteral("【メモ】 古い"));
    ts.dialogs.queue(QStringLiteral("OK"));
    EXPECT_FALSE(memo->saveMemo());
    EXPECT_EQ(ts.dialogs.messages().last(), kDamagedMemoBlock + QStringLiteral("\r\n") + pages[2]);
    EXPECT_EQ(test::readAll(pages[2]), noEnd);
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
}

// A page a browser wrote back: "不要", "不要回復", "メモ" and "廃棄" work on it as on the program's own,
// changing only the span they find; a "不要" mark cut short is named by "不要回復" and "廃棄".
TEST_F(BrowserFixture, TheKeysOnAPageABrowserWroteBack)
{
    const QString browserPage =
        QStringLiteral("<html><!--個別ファイル，Tovrin，Patent Web--><head><title>US1000003B1</title>\n"
                       "</head><body><!--TITL-->Fictional gadget<!--/TITL-->\n"
                       "<center><b>US1000003B1</b></center>\n"
                       "<!--■メモ--><font color=\"#dd0099\">【メモ】 </font><!--■--><br>\n"
                       "<b>Abstract:</b> A fictional gadget.\n"
                       "<img width=\"200\" align=\"left\" "
                       "src=\"http://patentweb.example.com:80/cgi-bin/getclip?ticket=&amp;patent=C1\">\n"
                       "</body></html>\n");
    const QByteArray before = platform::cp932::encode(browserPage);
    dir.write(QStringLiteral("survey-KOB/US1000003B1.htm"), before);
    auto* b = open();
    b->buttonClick(QStringLiteral("Next"));
    b->buttonClick(QStringLiteral("Fuyo"));
    const QByteArray marked = test::readAll(pages[2]);
    EXPECT_EQ(marked,
              QByteArray(before).replace("<center><b>", "<center><b>" + platform::cp932::encode(kUnneededMark)));
    b->buttonClick(QStringLiteral("Kaifuku"));
    EXPECT_EQ(test::readAll(pages[2]), before);

    auto* memo = openMemo(b);
    ASSERT_TRUE(memo);
    ASSERT_TRUE(ts.windows.isVisible(QStringLiteral("HTMLsrc")));
    memo->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->setPlainText(QStringLiteral("【メモ】 要確認"));
    EXPECT_TRUE(memo->saveMemo());
    EXPECT_EQ(test::readAll(pages[2]),
              QByteArray(before).replace(platform::cp932::encode(QStringLiteral("【メモ】 ")),
                                         platform::cp932::encode(QStringLiteral("【メモ】 要確認"))));

    // The mark's "<b>" lost: named, the page kept.
    const QByteArray cut = QByteArray(marked).replace("<B>", "");
    dir.write(QStringLiteral("survey-KOB/US1000003B1.htm"), cut);
    ts.dialogs.queue(QStringLiteral("OK"));
    b->buttonClick(QStringLiteral("Kaifuku"));
    EXPECT_EQ(ts.dialogs.messages().last(), kDamagedUnneededMark + QStringLiteral("\r\n") + pages[2]);
    ts.dialogs.queue(QStringLiteral("OK"));
    b->buttonClick(QStringLiteral("Trash"));
    EXPECT_EQ(ts.dialogs.messages().last(), kDamagedUnneededMark + QStringLiteral("\r\n") + pages[2]);
    EXPECT_EQ(test::readAll(pages[2]), cut);
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
}

// One Enter does one thing: in the address box it opens the address (the join frame's "実行" is
// not pressed with it); in the join file's box it joins, once.
TEST_F(BrowserFixture, EnterInABoxDoesThatBoxsOneThing)
{
    auto* b = open();
    b->buttonClick(QStringLiteral("Next"));
    b->buttonClick(QStringLiteral("Bind"));
    auto* frame = b->findChild<QWidget*>(QStringLiteral("Frame1"));
    ASSERT_TRUE(frame->isVisible());
    auto enter = [](QWidget* box) {
        box->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(box, &press);
    };
    auto* address = b->findChild<QLineEdit*>(QStringLiteral("Text1"));
    address->setText(pages[0]);
    enter(address);
    EXPECT_TRUE(ts.dialogs.messages().isEmpty());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("survey-KET.htm"))));
    ts.dialogs.queue(QStringLiteral("OK"));
    enter(b->findChild<QLineEdit*>(QStringLiteral("Text4")));
    EXPECT_EQ(ts.dialogs.messages(), QStringList{QStringLiteral("ファイルの結合を完了しました。")});
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("survey-KET.htm"))));
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
}

TEST_F(BrowserFixture, LoginTicketReachesTheDrawingRequests)
{
    test::LoopbackServer::Reply no;
    no.body = "NO ticket";
    server.on("/cgi-bin/getclip?ticket=&patent=US5001001", no);
    // The login window (not built here) answers once shown and closes.
    answerLogin(QStringLiteral("YES tk42\r\n"));
    auto* b = open();
    EXPECT_EQ(b->clipTicket(), QStringLiteral("tk42"));
    EXPECT_EQ(ts.state().PatWebLoginScript, QStringLiteral("getclip"));
    EXPECT_TRUE(ts.windows.placeholderOpenings().contains(QStringLiteral("PatWebIdPasswd")));
    b->buttonClick(QStringLiteral("Next"));
    EXPECT_EQ(server.requests.last().path, QByteArray("/cgi-bin/getclip?ticket=tk42&patent=US1000003"));

    // The bulk download fetches the two drawings not yet on disk and says when it is done.
    server.requests.clear();
    ts.dialogs.queue(QStringLiteral("OK"));
    b->buttonClick(QStringLiteral("ZuRead"));
    EXPECT_EQ(server.requests.size(), 2);
    EXPECT_EQ(ts.dialogs.messages().last(), QStringLiteral("図データの取り込み終了"));
    EXPECT_FALSE(b->findChild<QWidget*>(QStringLiteral("Text3"))->isVisible());
    EXPECT_FALSE(b->busy());
}

// "全図読込" over six files: three drawings come whole, one is refused with a short text, one
// gets 502 with a picture as its body and one is cut. The three are written byte for byte, nothing for the others, and the
// closing message counts the three. Asked again with all served, and once more with all on disk
// (no request), the message is the plain one.
TEST_F(BrowserFixture, BulkDownloadCountsTheDrawingsNotFetched)
{
    auto& s = ts.state();
    for (int n = 1; n <= 6; ++n) {
        const QString number = QStringLiteral("US200000%1").arg(n);
        s.InputFiles[size_t(n - 1)] =
            dir.writeLines(QStringLiteral("survey-KOB/") + number + QStringLiteral("B1.htm"), page(number + "B1"));
    }
    s.FileCount = 6;
    const QByteArray png = kPng + "whole";
    test::LoopbackServer::Reply whole;
    whole.body = png;
    whole.contentType = "image/png";
    server.on("/cgi-bin/getclip", whole);
    test::LoopbackServer::Reply refused, busy, cut;
    refused.body = "NO ticket expired";
    refused.contentType = "text/plain";
    busy.status = 502;
    busy.body = kPng + "a gateway's error picture"; // a picture under an error status is no drawing
    busy.contentType = "image/png";
    cut.raw = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 4000\r\n\r\n" + png;
    const auto path = [](int n) {
        return QStringLiteral("/cgi-bin/getclip?ticket=&patent=US200000%1").arg(n).toUtf8();
    };
    const auto drawing = [&](int n) { return folder + QStringLiteral("/dt/US200000%1.png").arg(n); };
    server.queue(path(4), refused);
    server.queue(path(5), busy);
    server.queue(path(6), cut);
    auto* b = open();
    server.requests.clear();

    ts.dialogs.queue(QStringLiteral("OK"));
    b->buttonClick(QStringLiteral("ZuRead"));
    EXPECT_EQ(server.requests.size(), 6);
    EXPECT_EQ(ts.dialogs.messages().last(), QStringLiteral("図データの取り込み終了\n\n★取り込めなかった図データ：3件"));
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(test::readAll(drawing(n)), png) << n;
    for (int n = 4; n <= 6; ++n) EXPECT_FALSE(QFile::exists(drawing(n))) << n;
    EXPECT_EQ(QDir(folder + QStringLiteral("/dt")).entryList({QStringLiteral("*.png")}, QDir::Files).size(), 3);

    server.requests.clear();
    ts.dialogs.queue(QStringLiteral("OK"));
    b->buttonClick(QStringLiteral("ZuRead"));
    EXPECT_EQ(server.requests.size(), 3);
    EXPECT_EQ(ts.dialogs.messages().last(), QStringLiteral("図データの取り込み終了"));
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(test::readAll(drawing(n)), png) << n;

    server.requests.clear();
    ts.dialogs.queue(QStringLiteral("OK"));
    b->buttonClick(QStringLiteral("ZuRead"));
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_EQ(ts.dialogs.messages().last(), QStringLiteral("図データの取り込み終了"));
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
}

// "中止" stops a page that answers late, "更新" asks the server again, and the loading notice
// goes whenever a navigation completes, also during the bulk download.
TEST_F(BrowserFixture, StopReloadAndTheLoadingNotice)
{
    auto* b = open();
    auto* engine = b->findChild<QWebEngineView*>();
    ASSERT_TRUE(engine);
    QList<bool> ends;
    QObject::connect(engine, &QWebEngineView::loadFinished, b, [&](bool ok) { ends << ok; });
    auto* url = b->findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto go = [&](const QByteArray& path) {
        url->setText(server.url(QString::fromLatin1(path)));
        emit url->returnPressed();
    };
    test::LoopbackServer::Reply late;
    late.body = "<html><body>late</body></html>";
    late.delayMs = 20000;
    server.on("/late", late);
    test::LoopbackServer::Reply fast;
    fast.body = "<html><body>fast</body></html>";
    server.on("/fast", fast);

    go("/late");
    ASSERT_TRUE(waitUntil([&] { return requestsFor("/late") == 1; }));
    ends.clear();
    b->buttonClick(QStringLiteral("Stop"));
    ASSERT_TRUE(waitUntil([&] { return !ends.isEmpty(); }, 60000));
    EXPECT_FALSE(ends.first());

    ends.clear();
    go("/fast");
    ASSERT_TRUE(waitUntil([&] { return requestsFor("/fast") == 1 && !ends.isEmpty(); }));
    ends.clear();
    b->buttonClick(QStringLiteral("Renewal"));
    ASSERT_TRUE(waitUntil([&] { return requestsFor("/fast") == 2; }));
    // The reload has finished before the download starts: its end would hide the notice.
    ASSERT_TRUE(waitUntil([&] { return !ends.isEmpty(); }));

    // Drawings answer slowly; a page loaded in the meantime hides the notice.
    test::LoopbackServer::Reply slowPng;
    slowPng.body = kPng;
    slowPng.delayMs = 700;
    server.on("/cgi-bin/getclip", slowPng);
    auto* notice = b->findChild<QWidget*>(QStringLiteral("Text3"));
    bool shownBefore = false;
    bool shownAfter = true;
    bool armed = false, sampled = false;
    // The notice is looked at just after the page started during the download has loaded,
    // however long the machine takes for it.
    QObject::connect(engine, &QWebEngineView::loadFinished, b, [&](bool) {
        if (!armed || sampled) return;
        QTimer::singleShot(0, b, [&] {
            shownAfter = notice->isVisible();
            sampled = true;
        });
    });
    QTimer::singleShot(200, b, [&] {
        shownBefore = notice->isVisible();
        armed = true;
        go("/fast");
    });
    ts.dialogs.queue(QStringLiteral("OK"));
    b->buttonClick(QStringLiteral("ZuRead"));
    ASSERT_TRUE(waitUntil([&] { return sampled; }));
    EXPECT_EQ(requestsFor("/fast"), 3);
    EXPECT_TRUE(shownBefore);
    EXPECT_FALSE(shownAfter);
}

// A link of a page that asks for a new window ("_blank": the full-text and image links) goes to
// the outside browser when it is a web address, clicked in the page as a user clicks it; a link
// to a local file goes nowhere.
TEST_F(BrowserFixture, NewWindowLinksGoToTheOutsideBrowser)
{
    auto* b = open();
    auto* engine = b->findChild<QWebEngineView*>();
    ASSERT_TRUE(engine);
    b->resize(800, 600);
    b->show();
    const struct {
        QString href;
        QStringList launched;
    } cases[] = {
        {QStringLiteral("http://fulltext.example/netacgi/nph-Parser?s1=5123456"),
         {QStringLiteral("http://fulltext.example/netacgi/nph-Parser?s1=5123456")}},
        {QStringLiteral("file:///etc/passwd"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.href.toStdString());
        ts.launcher.launches.clear();
        const QString file = dir.writeLines(
            QStringLiteral("link.htm"),
            {QStringLiteral("<html><body style=\"margin:0\"><a href=\"") + c.href +
             QStringLiteral("\" target=\"_blank\" style=\"display:block;width:100%;height:500px\">[Full/Text]</a>")});
        bool loaded = false;
        const auto done = QObject::connect(engine, &QWebEngineView::loadFinished, b, [&](bool ok) { loaded = ok; });
        b->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(file);
        emit b->findChild<QLineEdit*>(QStringLiteral("Text1"))->returnPressed();
        ASSERT_TRUE(waitUntil([&] { return loaded; }));
        QObject::disconnect(done);
        QWidget* target = engine->focusProxy() ? engine->focusProxy() : engine;
        const QPoint at(50, 50);
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &e);
        }
        if (c.launched.isEmpty()) ts.events.wait(500);
        else ASSERT_TRUE(waitUntil([&] { return !ts.launcher.launches.empty(); }));
        QStringList launched;
        for (const auto& l : ts.launcher.launches) launched += l.args;
        EXPECT_EQ(launched, c.launched);
    }
    EXPECT_FALSE(ts.programEnd.ended());
}

// A drawing service that does not answer costs no login: the pages show without drawings, with a note.
TEST_F(BrowserFixture, NoServiceOpensWithoutDrawings)
{
    ts.http.hostMap().insert(QStringLiteral("patentweb.example.com"), QStringLiteral("127.0.0.1:1"));
    auto* b = open();
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(ts.windows.placeholderOpenings().isEmpty());
    auto* note = b->findChild<QLabel*>(QStringLiteral("Label4"));
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("図面サービスの応答なし（図面なしで表示）"));
    EXPECT_EQ(note->toolTip(), note->text());
    // Wide, the note stands on one line; narrow, on two, broken before "（図面なしで表示）", and
    // always whole inside the toolbar, right of the buttons.
    auto* toolbar = b->findChild<QWidget*>(QStringLiteral("Toolbar1"));
    const QFontMetrics metrics(note->font());
    for (const int width : {1800, 760}) {
        SCOPED_TRACE(width);
        b->resize(width, 600);
        toolbar->layout()->activate();
        const bool oneLine = width == 1800;
        EXPECT_EQ(note->wordWrap(), !oneLine);
        EXPECT_TRUE(toolbar->rect().contains(note->geometry()));
        EXPECT_LE(note->heightForWidth(note->width()), toolbar->height());
        EXPECT_GE(note->width(), metrics.horizontalAdvance(QStringLiteral("（図面なしで表示）")));
        if (!oneLine) EXPECT_LT(note->width(), metrics.horizontalAdvance(note->text()));
        const QWidget* last = b->findChild<QWidget*>(QStringLiteral("ZuRead"));
        EXPECT_GE(note->x(), last->geometry().right());
        EXPECT_GE(last->width(), last->sizeHint().width()); // the buttons are not squeezed
    }
    b->buttonClick(QStringLiteral("Next"));
    EXPECT_EQ(counter(b), QStringLiteral(" 1/ 3"));
    EXPECT_FALSE(QFile::exists(DrawingPath(folder, QStringLiteral("US1000003"))));
}

// A login window closed without logging in lets the browser open without drawings. While the
// login runs the browser is shown, but does not close under it.
TEST_F(BrowserFixture, LoginClosedOpensWithoutDrawings)
{
    test::LoopbackServer::Reply no;
    no.body = "NO ticket";
    server.on("/cgi-bin/getclip?ticket=&patent=US5001001", no);
    bool closedDuringLogin = true;
    ts.windows.onShown = [this, &closedDuringLogin](const QString& name) {
        if (name != QStringLiteral("PatWebIdPasswd")) return;
        QTimer::singleShot(10, [this, &closedDuringLogin] {
            auto* browser = qobject_cast<QWidget*>(ts.windows.find(QStringLiteral("HTMLBrws")));
            browser->close();
            closedDuringLogin = !ts.windows.isLoaded(QStringLiteral("HTMLBrws"));
            ts.windows.hide(QStringLiteral("PatWebIdPasswd"));
        });
    };
    auto* b = open();
    EXPECT_FALSE(closedDuringLogin);
    EXPECT_TRUE(ts.dialogs.transcript.empty());
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->clipTicket().isEmpty());
    EXPECT_EQ(b->findChild<QLabel*>(QStringLiteral("Label4"))->text(),
              QStringLiteral("図面サービス未ログイン（図面なしで表示）"));
    EXPECT_EQ(ts.windows.placeholderOpenings().count(QStringLiteral("PatWebIdPasswd")), 1);
}

TEST_F(BrowserFixture, MemoEditorWritesTheMemoBack)
{
    auto* b = open();
    b->buttonClick(QStringLiteral("Next"));
    auto* memo = openMemo(b);
    ASSERT_TRUE(memo);
    EXPECT_TRUE(memo->isVisible());
    EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(memo->windowTitle(), QStringLiteral(" 1/ 3 メモ編集"));
    auto* box = memo->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("【メモ】 "));
    box->setPlainText(QStringLiteral("【メモ】 侵害の恐れ\nsecond"));
    ts.dialogs.queue(QStringLiteral("Cancel"));
    EXPECT_FALSE(memo->saveMemo());
    EXPECT_EQ(ts.dialogs.messages().last(),
              QStringLiteral("★注意・・・「恐れ」 という言葉が使われています。抄録に追加・保存して問題ありませんか？"));
    EXPECT_FALSE(platform::cp932::decode(test::readAll(pages[2])).contains(QStringLiteral("second")));
    memo->grab().save(QStringLiteral("/tmp/browsing-HTMLsrc.png"));
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("OK")});
    EXPECT_TRUE(memo->saveMemo());
    EXPECT_TRUE(platform::cp932::decode(test::readAll(pages[2]))
                    .contains(QStringLiteral("【メモ】 侵害の恐れ<br>\r\nsecond</font><!■><br>")));
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(ts.state().MemoWindowOpen, 0);
    EXPECT_FALSE(ts.windows.isLoaded(QStringLiteral("HTMLsrc")));
    EXPECT_GT(ts.state().MemoWinWidth, 0);

    // A page without a memo block opens no editor and leaves the browser usable.
    QStringList bare = page(QStringLiteral("US1000002B1"));
    bare.removeAt(4);
    dir.writeLines(QStringLiteral("survey-KOB/US1000002B1.htm"), bare);
    b->buttonClick(QStringLiteral("Next"));
    ts.dialogs.queue(QStringLiteral("OK"));
    b->buttonClick(QStringLiteral("Source"));
    EXPECT_EQ(ts.dialogs.messages().last(), QStringLiteral("このページにはメモ欄がありません。"));
    EXPECT_TRUE(b->isEnabled());
    EXPECT_FALSE(ts.windows.isLoaded(QStringLiteral("HTMLsrc")));
    EXPECT_EQ(ts.state().MemoWindowOpen, 0);
}

TEST(HyprLinkWindow, RestoresNothingFromTheDefaultLineAndWritesItsOwn)
{
    test::TestSession ts;
    test::TempDir dir;
    browsing::ui::registerWindows(ts.windows);
    auto& s = ts.state();
    s.ProgramFolder = dir.path();
    // Of two lines of a key the later counts, as for every reader of the file.
    dir.writeLines(QStringLiteral("QZsrk.INF"),
                   {QStringLiteral("[QZsrk.INF]"), QStringLiteral("サーバアドレス１=192.168.99.99"),
                    QStringLiteral("Hyperlink=1001011"), QStringLiteral("サーバアドレス１=192.168.10.20"),
                    QStringLiteral("サーバアドレス２=short")});
    ts.clipboard.setText(QStringLiteral("特開平5-123456"));
    ts.windows.show(QStringLiteral("HyprLink"));
    auto* w = ts.windows.find(QStringLiteral("HyprLink"));
    ASSERT_TRUE(w);
    for (int k = 1; k <= 7; ++k)
        EXPECT_FALSE(w->findChild<QRadioButton*>(QStringLiteral("Option%1").arg(k))->isChecked()) << k;
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("192.168.10.20"));
    EXPECT_TRUE(w->findChild<QRadioButton*>(QStringLiteral("Option5"))->isEnabled());
    EXPECT_FALSE(w->findChild<QRadioButton*>(QStringLiteral("Option6"))->isEnabled());
    qobject_cast<QWidget*>(w)->grab().save(QStringLiteral("/tmp/browsing-HyprLink.png"));
    w->findChild<QRadioButton*>(QStringLiteral("Option2"))->setChecked(true);
    w->findChild<QRadioButton*>(QStringLiteral("Option5"))->setChecked(true);
    ts.dialogs.queue(QStringLiteral("OK"));
    w->findChild<QAbstractButton*>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(ts.clipboard.text(), QStringLiteral("http://192.168.10.20/pat_www/document?AA93123456/sel.htm-REF "));
    EXPECT_TRUE(ts.programEnd.ended());
    const QStringList lines = test::readLines(dir.file(QStringLiteral("QZsrk.INF")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Hyperlink=1001011")));
    EXPECT_EQ(lines.last(), QStringLiteral("HyperLink=01001001"));
}

// A settings file a user wrote anew in an editor: the servers are read from it, and "ＯＫ" writes
// its choice line back in the file's own set, every other line as it read. One whose lines are not
// all in one set keeps every other line's bytes, and links to a server a shell appended in UTF-8.
TEST(HyprLinkWindow, AnEditedSettingsFileKeepsItsSet)
{
    using namespace test::forms;
    // "ＯＫ" on the file's bytes, links to the first server: what the file holds then.
    auto ok = [](const QByteArray& file, const QString& server = QStringLiteral("192.168.10.20")) {
        test::TestSession ts;
        test::TempDir dir;
        browsing::ui::registerWindows(ts.windows);
        ts.state().ProgramFolder = dir.path();
        const QString path = dir.write(QStringLiteral("QZsrk.INF"), file);
        ts.clipboard.setText(QStringLiteral("特開平5-123456"));
        ts.windows.show(QStringLiteral("HyprLink"));
        auto* w = ts.windows.find(QStringLiteral("HyprLink"));
        if (!w) return QByteArray();
        EXPECT_TRUE(w->findChild<QRadioButton*>(QStringLiteral("Option5"))->isEnabled());
        w->findChild<QRadioButton*>(QStringLiteral("Option2"))->setChecked(true);
        w->findChild<QRadioButton*>(QStringLiteral("Option5"))->setChecked(true);
        ts.dialogs.queue(QStringLiteral("OK"));
        w->findChild<QAbstractButton*>(QStringLiteral("Command1"))->click();
        EXPECT_EQ(ts.dialogs.messages(), QStringList{QStringLiteral("\r\n　*** ハイパーリンク設定完了 ***　\r\n\r\n")});
        EXPECT_EQ(ts.clipboard.text(),
                  QStringLiteral("http://") + server + QStringLiteral("/pat_www/document?AA93123456/sel.htm-REF "));
        return test::readAll(path);
    };
    const QStringList lines{QStringLiteral("[QZsrk.INF]月岡精機"), QStringLiteral("データフォルダ=/home/u/帆布"),
                            QStringLiteral("ヘッダ=帆布の出願動向"), QStringLiteral("サーバアドレス１=192.168.10.20"),
                            QStringLiteral("ホームページ=http://guide.example.org/")};
    for (const WrittenTextForm& form : writtenTextForms()) {
        SCOPED_TRACE(form.name);
        EXPECT_EQ(ok(writtenText(form, lines)), writtenText({form.name, form.set, "\r\n"},
                                                            lines + QStringList{QStringLiteral("HyperLink=01001001")}));
    }
    for (const MixedTextForm& form : mixedTextForms()) {
        SCOPED_TRACE(form.name);
        QStringList now = mixedTextLines(form);
        // The first server of the last line of its key, in whichever set it was written.
        const QString server = shared::settings::Values(now).text(QStringLiteral("サーバアドレス１="));
        now.replaceInStrings(QStringLiteral("HyperLink=10100001"), QStringLiteral("HyperLink=01001001"));
        EXPECT_EQ(ok(mixedText(form), server), mixedTextWrittenBack(form, now));
    }
}

// "ＯＫ" without an output type refuses and changes nothing; of two stored lines the last counts.
namespace {
// Makes a file impossible to replace for the test's user, root included (immutable where the
// file system allows it); undone when the guard goes.
struct FileLock {
    QString path;
    bool immutable = false;
    explicit FileLock(const QString& p) : path(p)
    {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        if (::geteuid() == 0)
            immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    }
    bool locked() const { return ::geteuid() != 0 || immutable; }
    ~FileLock()
    {
        if (immutable) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
};
} // namespace

// A memo that cannot be written: the user is told and can leave; the page stays as it was and
// the browser is usable again.
TEST_F(BrowserFixture, MemoOnALockedPageCanBeLeft)
{
    auto* b = open();
    b->buttonClick(QStringLiteral("Next"));
    const QByteArray before = test::readAll(pages[2]);
    FileLock lock(pages[2]);
    if (!lock.locked()) GTEST_SKIP() << "no way to lock a file here";
    auto* memo = openMemo(b);
    ASSERT_TRUE(memo);
    memo->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->setPlainText(QStringLiteral("【メモ】 見直す"));
    ts.dialogs.queue({QStringLiteral("Retry"), QStringLiteral("Cancel")});
    EXPECT_FALSE(memo->saveMemo());
    ASSERT_EQ(ts.dialogs.messages().size(), 2);
    EXPECT_TRUE(ts.dialogs.messages().last().startsWith(QStringLiteral("メモを書き込めませんでした。")));
    EXPECT_TRUE(b->isEnabled());
    EXPECT_FALSE(ts.windows.isLoaded(QStringLiteral("HTMLsrc")));
    EXPECT_EQ(ts.state().MemoWindowOpen, 0);
    EXPECT_EQ(test::readAll(pages[2]), before);
}

TEST_F(BrowserFixture, MemoKeepsCharactersOutsideTheCodePageAndTheCloseBoxWarns)
{
    auto* b = open();
    b->buttonClick(QStringLiteral("Next"));
    auto* memo = openMemo(b);
    ASSERT_TRUE(memo);
    memo->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->setPlainText(QStringLiteral("【メモ】 5€ a</font>b"));
    ASSERT_TRUE(memo->saveMemo());
    memo = openMemo(b);
    ASSERT_TRUE(memo);
    auto* box = memo->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("【メモ】 5€ a</font>b"));

    // Closing with unsaved text asks; Cancel keeps the editor, OK leaves without saving.
    const QByteArray saved = test::readAll(pages[2]);
    box->setPlainText(QStringLiteral("【メモ】 changed"));
    ts.dialogs.queue(QStringLiteral("Cancel"));
    memo->close();
    EXPECT_TRUE(ts.windows.isLoaded(QStringLiteral("HTMLsrc")));
    EXPECT_EQ(ts.dialogs.messages().last(), QStringLiteral("メモは保存されていません。閉じますか？"));
    ts.dialogs.queue(QStringLiteral("OK"));
    memo->close();
    EXPECT_FALSE(ts.windows.isLoaded(QStringLiteral("HTMLsrc")));
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(ts.state().MemoWindowOpen, 0);
    EXPECT_EQ(test::readAll(pages[2]), saved);
}

// A memo holding a line of comma-joined numbers far longer than a read-only box shows unbroken,
// and more lines than it shows: the editor opens editable with the memo whole, and a letter typed
// and "　保存　" write the memo with that letter, every other byte of the page as it was. A memo
// too long for the box is shown in part, read only, says so, and "　保存　" leaves the page as it
// is.
TEST_F(BrowserFixture, AMemoOfALongLineIsEditedWholeAndOneTooLongIsKept)
{
    QStringList numbers;
    for (int i = 1; i <= 60; ++i) numbers << QStringLiteral("WO91/%1").arg(10000 + i);
    const QString run = numbers.join(QLatin1Char(','));
    ASSERT_GT(run.size(), shared::kShownRun);
    QString lines;
    for (int i = 0; i < shared::kShownLines + 100; ++i) lines += QStringLiteral("<br>\r\n行");
    QStringList p = page(QStringLiteral("US1000003B1"));
    p[4] = QStringLiteral("<!■メモ><font color=#dd0099>【メモ】 ") + run + lines + QStringLiteral("</font><!■><br>");
    dir.writeLines(QStringLiteral("survey-KOB/US1000003B1.htm"), p);
    const QByteArray before = test::readAll(pages[2]);

    auto* b = open();
    b->buttonClick(QStringLiteral("Next"));
    auto* memo = openMemo(b);
    ASSERT_TRUE(memo);
    auto* box = memo->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    EXPECT_FALSE(box->isReadOnly());
    EXPECT_EQ(box->toPlainText(), QStringLiteral("【メモ】 ") + run +
                                      QString(lines).replace(QStringLiteral("<br>\r\n"), QStringLiteral("\n")));
    EXPECT_FALSE(memo->findChild<QLabel*>(QStringLiteral("MemoNote"))->isVisible());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(box, &key);
    memo->findChild<QAbstractButton*>(QStringLiteral("Save"))->click();
    EXPECT_FALSE(ts.windows.isLoaded(QStringLiteral("HTMLsrc")));
    QByteArray expected = before;
    expected.replace(platform::cp932::encode(QStringLiteral("行</font>")),
                     platform::cp932::encode(QStringLiteral("行x</font>")));
    EXPECT_EQ(test::readAll(pages[2]), expected);

    // A megabyte line: past what the box takes whole.
    const QString huge = QString(run + QLatin1Char(',')).repeated((1 << 20) / (run.size() + 1) + 1);
    p[4] = QStringLiteral("<!■メモ><font color=#dd0099>【メモ】 ") + huge + QStringLiteral("</font><!■><br>");
    dir.writeLines(QStringLiteral("survey-KOB/US1000003B1.htm"), p);
    const QByteArray kept = test::readAll(pages[2]);
    memo = openMemo(b);
    ASSERT_TRUE(memo);
    box = memo->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_TRUE(box->toPlainText().startsWith(QStringLiteral("【メモ】 WO91/10001,")));
    auto* note = memo->findChild<QLabel*>(QStringLiteral("MemoNote"));
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(QStringLiteral("メモはページにあるまま残ります。")));
    memo->grab().save(QStringLiteral("/tmp/browsing-HTMLsrc-too-long.png"));
    QApplication::sendEvent(box, &key);
    memo->findChild<QAbstractButton*>(QStringLiteral("Save"))->click();
    EXPECT_FALSE(ts.windows.isLoaded(QStringLiteral("HTMLsrc")));
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(test::readAll(pages[2]), kept);
}

// A memo as a browser writes it back ("&nbsp;" for the editor's "&#160;", "&eacute;"): the box
// shows the letters, and a letter typed and "　保存　" write the memo with that letter and the
// letters as the editor writes them, every other byte of the page as it was. Opened again and saved
// unchanged, the page keeps every byte. An old memo's "&" and an unknown name stay as written.
TEST_F(BrowserFixture, AMemoABrowserSavedAgainReadsItsReferences)
{
    QStringList p = page(QStringLiteral("US1000003B1"));
    p[4] = QStringLiteral("<!■メモ><font color=#dd0099>【メモ】 間隔5&nbsp;mm&eacute;</font><!■><br>");
    dir.writeLines(QStringLiteral("survey-KOB/US1000003B1.htm"), p);
    const QByteArray before = test::readAll(pages[2]);
    auto* b = open();
    b->buttonClick(QStringLiteral("Next"));
    auto* memo = openMemo(b);
    ASSERT_TRUE(memo);
    auto* box = memo->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    EXPECT_EQ(shared::ui::takenBackText(box), QString::fromUtf16(u"【メモ】 間隔5\u00a0mm\u00e9"));
    box->moveCursor(QTextCursor::End);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(box, &key);
    memo->findChild<QAbstractButton*>(QStringLiteral("Save"))->click();
    ASSERT_FALSE(ts.windows.isLoaded(QStringLiteral("HTMLsrc")));
    const QByteArray saved = test::readAll(pages[2]);
    EXPECT_EQ(saved, QByteArray(before).replace("5&nbsp;mm&eacute;</font>", "5&#160;mm&#233;x</font>"));

    memo = openMemo(b);
    ASSERT_TRUE(memo);
    box = memo->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    EXPECT_EQ(shared::ui::takenBackText(box), QString::fromUtf16(u"【メモ】 間隔5\u00a0mm\u00e9x"));
    memo->findChild<QAbstractButton*>(QStringLiteral("Save"))->click();
    ASSERT_FALSE(ts.windows.isLoaded(QStringLiteral("HTMLsrc")));
    EXPECT_EQ(test::readAll(pages[2]), saved);

    p[4] = QStringLiteral("<!■メモ><font color=#dd0099>【メモ】 A&note &foo;</font><!■><br>");
    dir.writeLines(QStringLiteral("survey-KOB/US1000003B1.htm"), p);
    memo = openMemo(b);
    ASSERT_TRUE(memo);
    EXPECT_EQ(shared::ui::takenBackText(memo->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))),
              QStringLiteral("【メモ】 A&note &foo;"));
    memo->close();
    EXPECT_TRUE(b->isEnabled());
}

namespace {
// The hyperlink builder run on `clipboard` with the output type and target `options`: the
// clipboard it leaves, the messages and the box as the run found it.
struct LinkWindowRun {
    QString links;
    QStringList messages;
    QString box;
    bool readOnly = false;
    QString note;
};
LinkWindowRun runHyprLink(const QString& clipboard, std::initializer_list<const char*> options)
{
    test::TestSession ts;
    test::TempDir dir;
    browsing::ui::registerWindows(ts.windows);
    ts.state().ProgramFolder = dir.path();
    ts.clipboard.setText(clipboard);
    ts.windows.show(QStringLiteral("HyprLink"));
    auto* w = qobject_cast<QWidget*>(ts.windows.find(QStringLiteral("HyprLink")));
    if (!w) return {};
    LinkWindowRun run;
    auto* box = w->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    run.box = shared::ui::takenBackText(box);
    run.readOnly = box->isReadOnly();
    auto* note = w->findChild<QLabel*>(QStringLiteral("TextNote"));
    if (note->isVisible()) run.note = note->text();
    if (run.readOnly) w->grab().save(QStringLiteral("/tmp/browsing-HyprLink-too-long.png"));
    for (const char* o : options) w->findChild<QRadioButton*>(QString::fromLatin1(o))->setChecked(true);
    ts.dialogs.queue(QStringLiteral("OK"));
    w->findChild<QAbstractButton*>(QStringLiteral("Command1"))->click();
    run.links = ts.clipboard.text();
    run.messages = ts.dialogs.messages();
    return run;
}
} // namespace

// Clipboards as mails, word processors and web pages give them: numbers of several kinds apart at
// no-break spaces, or on lines ended by line or paragraph separators, are linked from the box as
// with blanks and CR LF, the "<BR>"s too; a text of only separators links nothing and says it is done.
TEST(HyprLinkWindow, NoBreakSpacesAndLineSeparatorsAsBlanksAndLineEnds)
{
    const struct {
        const char16_t* clipboard;
        const char16_t* plain; // with blanks and CR LF
        int anchors;
        int breaks;
    } cases[] = {
        {u"US5123123\u00a0EP0512345\u00a0特開平4-550123\u00a0WO98/01234\u00a0特開2001-12345",
         u"US5123123 EP0512345 特開平4-550123 WO98/01234 特開2001-12345", 5, 1},
        {u"US5123123\u2028EP0512345\u2028特開平4-550123\u2029特開2001-12345",
         u"US5123123\r\nEP0512345\r\n特開平4-550123\r\n特開2001-12345", 4, 4},
        {u"\u00a0\u2028\u00a0", u" \r\n ", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.clipboard).toStdString());
        const LinkWindowRun run = runHyprLink(QString::fromUtf16(c.clipboard), {"Option1", "Option3"});
        const LinkWindowRun plain = runHyprLink(QString::fromUtf16(c.plain), {"Option1", "Option3"});
        EXPECT_FALSE(run.readOnly);
        EXPECT_EQ(run.messages, QStringList{QStringLiteral("\r\n　*** ハイパーリンク設定完了 ***　\r\n\r\n")});
        EXPECT_EQ(run.links, plain.links) << run.links.toStdString();
        EXPECT_EQ(run.links.count(QStringLiteral("</A>")), c.anchors);
        EXPECT_EQ(run.links.count(QStringLiteral("<BR>")), c.breaks);
    }
}

// A clipboard of one megabyte line, its numbers joined by "," or by no-break spaces: the box shows
// a part, read only, and says so; the run takes the clipboard whole, a link for every number.
TEST(HyprLinkWindow, AMegabyteLineIsShownInPartAndRunWhole)
{
    QStringList numbers;
    for (int i = 0; i < 110000; ++i) numbers << QStringLiteral("EP%1").arg(1000000 + i);
    const struct {
        QChar separator;
        const char* type;
        const char* mark; // one for each link
    } cases[] = {{QLatin1Char(','), "Option2", "http://"}, {QChar(0x00a0), "Option1", "</A>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const QString line = numbers.join(c.separator);
        ASSERT_GT(line.size(), 1 << 20);
        const LinkWindowRun run = runHyprLink(line, {c.type, "Option3"});
        EXPECT_TRUE(run.readOnly);
        EXPECT_TRUE(run.box.startsWith(numbers[0] + c.separator + numbers[1] + c.separator));
        EXPECT_LT(run.box.size(), line.size() + line.size() / 100);
        EXPECT_TRUE(run.note.contains(QStringLiteral("ＯＫでクリップボードの全体を変換します。")));
        ASSERT_TRUE(run.messages.value(0).contains(QStringLiteral("ハイパーリンク設定完了")));
        for (const int i : {0, 55000, 109999})
            EXPECT_TRUE(run.links.contains(QStringLiteral("EP%1").arg(1000000 + i))) << i;
        EXPECT_EQ(run.links.count(QString::fromLatin1(c.mark)), numbers.size());
    }
}

// Sentences pasted from a translated publication: each number of a clause is its own anchor, a
// granted patent's word after a publication does not stop the run, a US application serial and a
// word holding a keyword link nothing; each run says it is done.
TEST(HyprLinkWindow, NumbersOfAJapaneseSentence)
{
    const struct {
        const char16_t* clipboard;
        const char* target;
        QStringList hrefs; // the number each anchor's address ends its key with
    } cases[] = {
        {u"従来、特開2002-254017号公報および特開2004-031876号公報に記載のロボット掃除機が知られている。",
         "Option3",
         {QStringLiteral("PN=JP202254017&"), QStringLiteral("PN=JP404031876&")}},
        {u"特開2002-254017号公報に記載の特許請求の範囲", "Option3", {QStringLiteral("PN=JP202254017&")}},
        {u"特開2002-254017号公報および特許第3489215号公報",
         "Option5",
         {QStringLiteral("?AA02254017/"), QStringLiteral("?PP03489215/")}},
        {u"米国特許出願第10/482,917号明細書に基づく優先権を主張する", "Option3", {}},
        // A steel grade holding "US" is a word of the clause: the publication's one key.
        {u"特開2009-407152号公報に記載のSUS304製の蓋", "Option5", {QStringLiteral("?AA09407152/")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.clipboard).toStdString());
        const LinkWindowRun run = runHyprLink(QString::fromUtf16(c.clipboard), {"Option1", c.target});
        EXPECT_EQ(run.messages, QStringList{QStringLiteral("\r\n　*** ハイパーリンク設定完了 ***　\r\n\r\n")});
        const QStringList anchors =
            run.links.split(QStringLiteral("</A>")).mid(0, run.links.count(QStringLiteral("</A>")));
        ASSERT_EQ(anchors.size(), c.hrefs.size()) << run.links.toStdString();
        for (qsizetype i = 0; i < anchors.size(); ++i) EXPECT_TRUE(anchors[i].contains(c.hrefs[i])) << i;
    }
}

TEST(HyprLinkWindow, NoOutputTypeRefusesAndTheLastStoredLineCounts)
{
    test::TestSession ts;
    test::TempDir dir;
    browsing::ui::registerWindows(ts.windows);
    auto& s = ts.state();
    s.ProgramFolder = dir.path();
    dir.writeLines(QStringLiteral("QZsrk.INF"), {QStringLiteral("[QZsrk.INF]"), QStringLiteral("HyperLink=10100001"),
                                                 QStringLiteral("HyperLink=00010001")});
    ts.clipboard.setText(QStringLiteral("US5123123"));
    ts.windows.show(QStringLiteral("HyprLink"));
    auto* w = ts.windows.find(QStringLiteral("HyprLink"));
    ASSERT_TRUE(w);
    auto option = [&](int k) { return w->findChild<QRadioButton*>(QStringLiteral("Option%1").arg(k)); };
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(option(k)->isChecked(), k == 4) << k;

    ts.dialogs.queue(QStringLiteral("OK"));
    w->findChild<QAbstractButton*>(QStringLiteral("Command1"))->click();
    ASSERT_EQ(ts.dialogs.messages().size(), 1);
    EXPECT_FALSE(ts.dialogs.messages().last().contains(QStringLiteral("完了")));
    EXPECT_TRUE(ts.dialogs.messages().last().contains(QStringLiteral("URLのみ")));
    EXPECT_EQ(ts.clipboard.text(), QStringLiteral("US5123123"));
    EXPECT_EQ(s.LinkSourceText, QStringLiteral("US5123123"));
    EXPECT_FALSE(ts.programEnd.ended());
    EXPECT_TRUE(ts.windows.isVisible(QStringLiteral("HyprLink")));
    // The settings stay as they were until a run is made.
    EXPECT_EQ(test::readLines(dir.file(QStringLiteral("QZsrk.INF"))).last(), QStringLiteral("HyperLink=00010001"));
}

TEST(HyprLinkWindow, MissingSettingsFileGetsTheChoiceLine)
{
    test::TestSession ts;
    test::TempDir dir;
    browsing::ui::registerWindows(ts.windows);
    ts.state().ProgramFolder = dir.path();
    ts.windows.show(QStringLiteral("HyprLink"));
    auto* w = ts.windows.find(QStringLiteral("HyprLink"));
    w->findChild<QRadioButton*>(QStringLiteral("Option1"))->setChecked(true);
    ts.dialogs.queue(QStringLiteral("OK"));
    w->findChild<QAbstractButton*>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(ts.clipboard.text(), QStringLiteral("<BR>\r\n"));
    EXPECT_EQ(test::readAll(dir.file(QStringLiteral("QZsrk.INF"))), QByteArray("HyperLink=10000001\r\n"));
}

// A program folder that takes no file: the links are built all the same, and the choice, this run's
// only, is recorded as not saved.
TEST(HyprLinkWindow, AChoiceTheFolderDoesNotTakeIsRecordedAsNotSaved)
{
    test::TestSession ts;
    test::TempDir dir;
    browsing::ui::registerWindows(ts.windows);
    ASSERT_TRUE(ts.log.open(dir.file(QStringLiteral("events.log"))));
    ts.state().ProgramFolder = dir.file(QStringLiteral("gone/prog"));
    ts.windows.show(QStringLiteral("HyprLink"));
    auto* w = ts.windows.find(QStringLiteral("HyprLink"));
    w->findChild<QRadioButton*>(QStringLiteral("Option1"))->setChecked(true);
    ts.dialogs.queue(QStringLiteral("OK"));
    w->findChild<QAbstractButton*>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(ts.clipboard.text(), QStringLiteral("<BR>\r\n"));
    EXPECT_EQ(ts.dialogs.messages(), QStringList{QStringLiteral("\r\n　*** ハイパーリンク設定完了 ***　\r\n\r\n")});
    EXPECT_FALSE(QFileInfo::exists(ts.state().ProgramFolder));
    EXPECT_TRUE(test::readAll(dir.file(QStringLiteral("events.log")))
                    .contains(R"({"settings-not-saved":"HyperLink=10000001"})"));
}

TEST(ClipboardTools, QuestionBuilderAndExaminationProgress)
{
    test::TestSession ts;
    test::TempDir dir;
    browsing::ui::registerWindows(ts.windows);
    auto& s = ts.state();
    s.ProgramFolder = dir.path();
    s.LineBuf = QStringLiteral("【要約】本発明の目的は、軽い装置を提供する。");
    ts.windows.show(QStringLiteral("Gainen"));
    auto* g = ts.windows.find(QStringLiteral("Gainen"));
    auto* candidates = g->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    EXPECT_EQ(candidates->toPlainText(), QStringLiteral("\n軽い装置。\n"));
    qobject_cast<QWidget*>(g)->grab().save(QStringLiteral("/tmp/browsing-Gainen.png"));
    candidates->setPlainText(QStringLiteral("edited\nline"));
    g->findChild<QAbstractButton*>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(ts.clipboard.text(), QStringLiteral("edited\r\nline"));
    EXPECT_FALSE(ts.programEnd.ended());

    ts.clipboard.setText(QStringLiteral("特願平３－１２３４５"));
    ts.windows.show(QStringLiteral("SinsaKeika"));
    auto* k = qobject_cast<browsing::ui::SinsaKeika*>(ts.windows.find(QStringLiteral("SinsaKeika")));
    ASSERT_TRUE(k);
    EXPECT_EQ(ts.clipboard.text(), QStringLiteral("H03-12345"));
    EXPECT_TRUE(platform::cp932::decode(test::readAll(dir.file(QStringLiteral("wk.htm"))))
                    .contains(QStringLiteral("審査経過の照会サービス")));
    // Only a web address goes to the desktop's opener.
    k->followLink(QStringLiteral("file:///etc/passwd"));
    k->followLink(QStringLiteral("-x"));
    EXPECT_TRUE(ts.launcher.launches.empty());
    EXPECT_FALSE(ts.programEnd.ended());
    k->followLink(QStringLiteral("http://ipdl.test/RS1/html/n_input.htm"));
    ASSERT_EQ(ts.launcher.launches.size(), 1u);
    EXPECT_TRUE(ts.programEnd.ended());
}
