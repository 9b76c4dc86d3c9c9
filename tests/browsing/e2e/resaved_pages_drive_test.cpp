// A folder of individual files that a colleague opened in a browser and saved again: the start
// window takes it, and the page browser's join with "除く" and "付けない" leaves out the page
// marked "不要" and the memo, and lists every other page in its contents.
#include "platform/Cp932.h"
#include "shared/ProgramMarks.h"
#include "support/Chromium.h"
#include "support/FrontDoor.h"
#include "support/LoopbackServer.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// An individual file as the split writes it, with the mark or memo the page browser put in.
QString individualPage(const QString& number, const QString& display, bool marked, const QString& memo)
{
    const QStringList lines{
        QStringLiteral("<HTML><!個別ファイル，Tovrin，Patent Web>"),
        QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"),
        QStringLiteral("<TITLE>") + number + QStringLiteral("</TITLE>"),
        QStringLiteral("<BODY><center></center>"),
        QStringLiteral("<CENTER><B>") + (marked ? shared::kUnneededMark : QString()) + number +
            QStringLiteral("</B> <B>Gear box</B></CENTER>"),
        QStringLiteral("<!TITL><CENTER>") + display + QStringLiteral("<!/TITL>"),
        shared::kMemoOpen + memo + shared::kMemoClose,
        QStringLiteral("<B>Abstract:</B> A fictional gear box."),
        QStringLiteral(
            "<IMAGE width=300 Align=\"left\" src=\"http://patentweb.example.com:80/cgi-bin/getclip?ticket=&patent=") +
            number + QStringLiteral("\">"),
        QStringLiteral("</BODY></HTML>")};
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace

TEST(ResavedPagesDrive, TheJoinLeavesOutTheMarkAndTheMemoOfPagesABrowserSavedAgain)
{
    if (!test::hasChromium()) GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
    test::TempDir dir;
    test::LoopbackServer server;
    server.onAny({200, QByteArray("\x89PNG\r\n\x1a\n", 8) + "clip", "image/png"});
    const struct {
        const char* number;
        const char* display;
        bool marked;
        const char* memo;
    } pages[] = {{"US5000001A", "歯車箱", false, ""},
                 {"US5000002A", "軸受", true, ""},
                 {"US5000003A", "潤滑装置", false, "見直す"},
                 {"US5000004A", "変速機", false, ""}};
    // Each page as Chromium writes it back, in the page's own set, as its complete save does.
    for (const auto& p : pages) {
        const QString name = QString::fromLatin1(p.number) + QStringLiteral(".htm");
        const QString program = dir.write(
            QStringLiteral("program/") + name,
            platform::cp932::encode(individualPage(QString::fromLatin1(p.number), QString::fromUtf8(p.display),
                                                   p.marked, QString::fromUtf8(p.memo))));
        const QByteArray dom = test::chromiumDom(program);
        ASSERT_TRUE(dom.contains("<!--個別ファイル，")) << dom.toStdString();
        dir.write(QStringLiteral("data/pages-KOB/") + name, platform::cp932::encode(QString::fromUtf8(dom)));
    }
    QStringList script{QStringLiteral("host patentweb.example.com ") + server.hostPort()};
    script << test::startWindow(dir, dir.file(QStringLiteral("data/pages-KOB")))
           << QStringList{QStringLiteral("click KEISIKI.Option5"),
                          QStringLiteral("click KEISIKI.Command1"),
                          QStringLiteral("click HTMLBrws.Bind"),
                          QStringLiteral("set HTMLBrws.Option4 1"),
                          QStringLiteral("answer OK"),
                          QStringLiteral("click HTMLBrws.Command3")};
    const auto r = test::runFrontDoor(script, dir.path(), QStringLiteral("resaved"));
    ASSERT_TRUE(r.ok) << r.error.toStdString() << "\n" << r.prompts.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(r.prompts.join(QLatin1Char('\n')).contains(QStringLiteral("特許番号以外のものが指示されています。")));
    EXPECT_EQ(r.lastPrompt(), QStringLiteral("ファイルの結合を完了しました。"));
    const QString joined = platform::cp932::decode(test::readAll(dir.file(QStringLiteral("data/pages-KET.htm"))));
    EXPECT_FALSE(joined.contains(QStringLiteral("■不要■")));
    EXPECT_FALSE(joined.contains(QStringLiteral("US5000002A")));
    EXPECT_FALSE(joined.contains(QStringLiteral("見直す")));
    EXPECT_FALSE(joined.contains(QStringLiteral("■メモ")));
    EXPECT_TRUE(joined.contains(QStringLiteral(" 3 patents selected")));
    // Newest first: the last page of the list first; every other page listed and numbered.
    EXPECT_TRUE(joined.contains(QStringLiteral(" 1. <A HREF=\"#US5000004A\">US5000004A</A><br>\r\n　　　変速機<BR>")));
    EXPECT_TRUE(
        joined.contains(QStringLiteral(" 2. <A HREF=\"#US5000003A\">US5000003A</A><br>\r\n　　　潤滑装置<BR>")));
    EXPECT_TRUE(joined.contains(QStringLiteral(" 3. <A HREF=\"#US5000001A\">US5000001A</A><br>\r\n　　　歯車箱<BR>")));
    for (const char* block : {"<B> 1/3 <FONT SIZE=4>", "<B> 2/3 <FONT SIZE=4>", "<B> 3/3 <FONT SIZE=4>"})
        EXPECT_TRUE(joined.contains(QString::fromUtf8(block))) << block;
    EXPECT_FALSE(joined.contains(QStringLiteral("/1 <FONT")));
    EXPECT_TRUE(joined.contains(QStringLiteral("NAME=\"GETCLIP_US5000003A\"")));
}
