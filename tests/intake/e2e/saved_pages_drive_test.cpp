// Pages saved by today's browsers (lower-case tags, LF line ends, UTF-8, quoted addresses),
// chosen in the start window: the options window knows them, and the job they start reads them.
#include "ScriptRunner.h"
#include "support/Text.h"
#include "shared/SettingsFile.h"
#include "support/LoopbackServer.h"
#include "support/BrowserSavedPage.h"
#include "support/PatentWebPage.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

using tovrin::test::S;

// One record of a Morvel result page as a browser saves it; `image` is the whole picture tag.
QString morvelRecord(int n, const QString& image)
{
    return S("<a href=\"#p\">前の抄録</a> <nobr>&gt;特開2001-%1 3頁 2クレーム<br>架空電機<br>Ｇ０６Ｆ<br><b>架空の装置%2</b><br>")
               .arg(n, 6, 10, QLatin1Char('0'))
               .arg(n) +
           S("【要約】【課題】架空の課題%1を解決する。<br><br>").arg(n) + image +
           S("<a href=\"x\">全文</a><hr>0123456789abcdef\n");
}

QByteArray morvelPage(const QStringList& records)
{
    return (S("<!DOCTYPE html>\n<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
              "<title>特許検索ＷＷＷ(抄録)</title></head>\n<body>\n") +
            records.join(QString()) + S("</body></html>\n"))
        .toUtf8();
}

struct DriveRun {
    bool ok = false;
    QString error;
    QList<QJsonObject> log;
    QList<QJsonObject> printed;
    QStringList messages() const
    {
        QStringList out;
        for (const auto& e : log)
            if (e.contains(S("dialog"))) out << e.value(S("text")).toString();
        return out;
    }
    QString caption(const char* control) const
    {
        QString c;
        for (const auto& e : log)
            if (e.value(S("control")).toString() == QLatin1String(control)) c = e.value(S("caption")).toString();
        return c;
    }
};

// Start window → "ＯＫ" on data/`file` → the options window; then `job` lines (an option and
// "設定") with their answers.
DriveRun runFromTheStartWindow(const test::TempDir& dir, const QString& file, const QStringList& job,
                               const QStringList& extra = {}, bool toOptions = true)
{
    QStringList script{S("program-folder ") + dir.file(S("prog")), S("data-root ") + dir.file(S("home"))};
    script << extra;
    script << S("open FileSel") << S("set FileSel.Dir1 ") + dir.file(S("data")) << S("set FileSel.File1 ") + file
           << S("click FileSel.Command1");
    if (toOptions) script << S("dump KEISIKI.Command4");
    script << job;
    drive::ScriptRunner::Options options;
    options.logPath = dir.file(S("log.jsonl"));
    options.pdfPath = dir.file(S("out.pdf"));
    const QString printLog = dir.file(S("print.jsonl"));
    qputenv("TOVRIN_PRINT_LOG", printLog.toLocal8Bit());
    DriveRun r;
    {
        drive::ScriptRunner runner(options);
        r.ok = runner.run(script, S("saved"));
        r.error = runner.error();
    }
    qunsetenv("TOVRIN_PRINT_LOG");
    r.log = test::logEntries(options.logPath);
    r.printed = test::logEntries(printLog);
    return r;
}

} // namespace

// Both kinds of page, saved today, are known in the options window.
TEST(SavedPagesDrive, TheOptionsWindowKnowsPagesSavedToday)
{
    const struct {
        const char* name;
        QByteArray page;
        const char* caption;
    } cases[] = {
        {"Morvel, UTF-8, LF", morvelPage({morvelRecord(1, {})}), "Morvel/Web"},
        // Saved as "HTML only" or copied as source from a site that served it as UTF-8.
        {"Morvel, UTF-8 without a declaration",
         morvelPage({morvelRecord(1, {})})
             .replace("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">", ""),
         "Morvel/Web"},
        {"Morvel, UTF-8 under a Shift_JIS declaration",
         morvelPage({morvelRecord(1, {})}).replace("charset=UTF-8", "charset=Shift_JIS"), "Morvel/Web"},
        {"Patent Web, lower case, LF",
         test::AsSavedByBrowser(test::PatentWebPageLines(test::NumberedPatentWebRecords(2)).join(S("\n"))).toUtf8(),
         "PatentWeb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        dir.write(S("data/page.htm"), c.page);
        const DriveRun r = runFromTheStartWindow(dir, S("page.htm"), {});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.caption("KEISIKI.Command4"), S(c.caption));
    }
}

namespace {
// The settings file with the first Morvel server chosen at `address`.
void chooseMorvelServer(const test::TempDir& dir, const QString& address)
{
    QStringList settings = shared::settings::defaultLines(QString(), dir.file(S("data")));
    for (QString& line : settings) {
        if (line.startsWith(S("サーバ="))) line = S("サーバ=1");
        if (line.startsWith(S("サーバアドレス１="))) line = S("サーバアドレス１=") + address;
    }
    dir.writeLines(S("prog/QZsrk.INF"), settings);
}

const QStringList kPrintThreeAPage{S("click KEISIKI.Option1"), S("answer text:Y"), S("answer OK"),
                                   S("click KEISIKI.Command1"), S("expect-end")};

// The number of pictures a PDF holds.
int pdfPictureCount(const QString& pdf)
{
    QProcess p;
    p.start(S("pdfimages"), {S("-list"), pdf});
    if (!p.waitForFinished(60000)) return -1;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return int(lines.size()) - 2; // a head line and a rule
}
} // namespace

// "設定" on a Morvel page saved today: each record printed through QzpWeb3 with its drawing,
// asked once at the chosen server whatever quotes its address wears; an address that leads
// elsewhere ("@host/…" and ".host/…" once glued after the server's name among them) asks no
// host at all and is counted in the end message.
TEST(SavedPagesDrive, AMorvelPageSavedTodayPrintsEveryRecordWithItsDrawing)
{
    test::TempDir dir;
    test::LoopbackServer server, elsewhere;
    server.on("/pat_www/imageget", {200, test::ClipPng(60, 40), "image/png"});
    elsewhere.on("/", {200, test::ClipPng(60, 40), "image/png"});
    dir.write(
        S("data/page.htm"),
        morvelPage(
            {morvelRecord(1, S("<img src=\"/pat_www/imageget?AA01000001/KeyImg_L.gif*OFFLINE\">")),
             morvelRecord(2, S("<IMG SRC='/pat_www/imageget?AA01000002/KeyImg_L.gif*OFFLINE'>")),
             morvelRecord(
                 3,
                 S("<img alt=\"\" src=\"http://elsewhere.example/pat_www/imageget?AA01000003/KeyImg_L.gif*OFFLINE\">")),
             morvelRecord(4, S("<img src=\"@elsewhere.example/pat_www/imageget?AA01000004/KeyImg_L.gif\">")),
             morvelRecord(5, S("<img src=\".elsewhere.example/pat_www/imageget?AA01000005/KeyImg_L.gif\">"))}));
    chooseMorvelServer(dir, S("morvel.test"));
    const DriveRun r = runFromTheStartWindow(dir, S("page.htm"), kPrintThreeAPage,
                                             {S("host morvel.test ") + server.hostPort(),
                                              S("host elsewhere.example ") + elsewhere.hostPort(),
                                              S("host morvel.test.elsewhere.example ") + elsewhere.hostPort()});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(elsewhere.requests.isEmpty());
    QStringList asked;
    for (const auto& e : r.log)
        if (e.contains(S("http"))) asked << e.value(S("url")).toString();
    EXPECT_EQ(asked, (QStringList{S("http://morvel.test/pat_www/imageget?AA01000001/KeyImg_L.gif*OFFLINE"),
                                  S("http://morvel.test/pat_www/imageget?AA01000002/KeyImg_L.gif*OFFLINE")}));
    EXPECT_EQ(pdfPictureCount(dir.file(S("out.pdf"))), 2);
    EXPECT_EQ(r.caption("KEISIKI.Command4"), S("Morvel/Web"));
    QList<QByteArray> paths;
    for (const auto& q : server.requests) paths << q.path;
    EXPECT_EQ(paths, (QList<QByteArray>{"/pat_www/imageget?AA01000001/KeyImg_L.gif*OFFLINE",
                                        "/pat_www/imageget?AA01000002/KeyImg_L.gif*OFFLINE"}));
    const QStringList shown = r.messages();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().startsWith(S("終了 (QzpWeb3)"))) << shown.last().toStdString();
    EXPECT_TRUE(shown.last().contains(S("★サーバ以外を指す図面アドレス（取得せず）：1件")))
        << shown.last().toStdString();
    // A relative address is a file of the page's folder: these two leave its own folders.
    EXPECT_TRUE(shown.last().contains(S("★頁のフォルダの外を指す図面アドレス（読まず）：2件")))
        << shown.last().toStdString();
    EXPECT_FALSE(shown.last().contains(S("取得できなかった図面")));
    // Each record printed, each drawing in its record's slot, below the record's number.
    QList<double> numbers, pictures;
    for (const auto& op : r.printed) {
        if (op.value(S("op")).toString() == QLatin1String("picture")) pictures << op.value(S("y")).toDouble();
        if (op.value(S("text")).toString().contains(S("特開2001-00000"))) numbers << op.value(S("y")).toDouble();
    }
    ASSERT_EQ(numbers.size(), 5);
    ASSERT_EQ(pictures.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(pictures[i], numbers[i]);
        EXPECT_LT(pictures[i], numbers[i + 1]);
    }
}

// A Morvel page saved complete by a browser: its drawings in the "…_files" folder beside it,
// addressed relatively. Each record prints its own drawing in its square; the files are read
// only, and no server is asked.
TEST(SavedPagesDrive, AMorvelPageSavedCompletePrintsTheDrawingsBesideIt)
{
    test::TempDir dir;
    test::LoopbackServer server;
    server.on("/", {200, test::ClipPng(10, 10), "image/png"});
    dir.write(S("data/page.htm"), morvelPage({morvelRecord(1, S("<img src=\"./page_files/KeyImg.gif\" alt=\"\">")),
                                              morvelRecord(2, S("<img src=\"./page_files/KeyImg(1).gif\">")),
                                              morvelRecord(3, S("<img src=\"./page_files/KeyImg(2).gif\">"))}));
    const QList<QByteArray> pictures{test::ClipPng(60, 40), test::ClipPng(40, 60), test::ClipPng(50, 50)};
    const QStringList names{S("KeyImg.gif"), S("KeyImg(1).gif"), S("KeyImg(2).gif")};
    for (int i = 0; i < 3; ++i) dir.write(S("data/page_files/") + names[i], pictures[i]);
    const QDateTime before = QFileInfo(dir.file(S("data/page_files/KeyImg.gif"))).lastModified();
    chooseMorvelServer(dir, S("morvel.test"));
    const DriveRun r =
        runFromTheStartWindow(dir, S("page.htm"), kPrintThreeAPage, {S("host morvel.test ") + server.hostPort()});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_EQ(r.messages().value(r.messages().size() - 1), S("終了 (QzpWeb3)"));
    // Three drawings, each in the right-hand square of its record's block, in the PDF too.
    QList<double> numbers;
    QList<QJsonObject> drawn;
    for (const auto& op : r.printed) {
        if (op.value(S("op")).toString() == QLatin1String("picture")) drawn << op;
        if (op.value(S("text")).toString().contains(S("特開2001-00000"))) numbers << op.value(S("y")).toDouble();
    }
    ASSERT_EQ(numbers.size(), 3);
    ASSERT_EQ(drawn.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const double x = drawn[i].value(S("x")).toDouble(), y = drawn[i].value(S("y")).toDouble();
        EXPECT_GE(x, 128);
        EXPECT_LT(x, 128 + 75);
        EXPECT_GE(y, 22 + 92 * i);
        EXPECT_LT(y, 22 + 92 * i + 75);
        EXPECT_GT(y, numbers[i]);
    }
    EXPECT_EQ(pdfPictureCount(dir.file(S("out.pdf"))), 3);
    EXPECT_TRUE(test::pdfText(dir.file(S("out.pdf"))).contains(S("架空の課題3を解決する。")));
    // The page's files as they were.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(test::readAll(dir.file(S("data/page_files/") + names[i])), pictures[i]);
    QStringList there = QDir(dir.file(S("data/page_files"))).entryList(QDir::Files), expected = names;
    there.sort();
    expected.sort();
    EXPECT_EQ(there, expected);
    EXPECT_EQ(QDir(dir.file(S("data"))).entryList(QDir::Files), QStringList{S("page.htm")});
    EXPECT_EQ(QFileInfo(dir.file(S("data/page_files/KeyImg.gif"))).lastModified(), before);
}

// With the chosen server's address empty, the job says so before fetching and asks nothing.
TEST(SavedPagesDrive, AMissingServerAddressIsSaidBeforeFetching)
{
    test::TempDir dir;
    dir.write(S("data/page.htm"),
              morvelPage({morvelRecord(1, S("<img src=\"/pat_www/imageget?AA01000001/KeyImg_L.gif*OFFLINE\">"))}));
    chooseMorvelServer(dir, QString());
    QStringList job = kPrintThreeAPage;
    job.insert(job.size() - 2, S("answer OK"));
    const DriveRun r = runFromTheStartWindow(dir, S("page.htm"), job);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    QStringList asked;
    for (const auto& e : r.log)
        if (e.contains(S("http"))) asked << e.value(S("url")).toString();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(S(" ")).toStdString();
    const QStringList shown = r.messages();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[1].startsWith(S("サーバアドレスが設定されていないため，図面をサーバから取得しません。")))
        << shown[1].toStdString();
    EXPECT_EQ(shown[2], S("終了 (QzpWeb3)\n\n★取得できなかった図面：1件"));
}

// A page of neither kind, taken as batch input, is named as a page that cannot be processed.
TEST(SavedPagesDrive, APageOfNeitherKindIsNamed)
{
    test::TempDir dir;
    dir.write(S("data/other.htm"), "<html><head><title>Some other site</title></head>\n<body>x</body></html>\n");
    const DriveRun r = runFromTheStartWindow(
        dir, S("other.htm"), {S("click KEISIKI.Option1"), S("answer OK"), S("answer OK"), S("click KEISIKI.Command1")});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QStringList shown = r.messages();
    EXPECT_TRUE(shown.contains(S("other.htmは処理できる頁ではありません"))) << shown.join(S(" | ")).toStdString();
    for (const QString& m : shown) EXPECT_FALSE(m.contains(S("特許番号以外"))) << m.toStdString();
}

// A page that cannot be read is named at "ＯＫ" with why; the start window stays for another choice.
TEST(SavedPagesDrive, APageThatCannotBeReadIsNamedAtOk)
{
    test::TempDir dir;
    dir.mkdir(S("data"));
    // A file the list shows whose reading fails: the process's memory at address 0.
    const QString page = dir.file(S("data/page.htm"));
    if (!QFile::link(S("/proc/self/mem"), page)) GTEST_SKIP() << "no /proc/self/mem to link to";
    const DriveRun r = runFromTheStartWindow(dir, S("page.htm"), {}, {S("answer OK")}, false);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.messages().size(), 1);
    EXPECT_TRUE(
        r.messages()[0].startsWith(S("★このファイルを読めません：") + page + S("\r\n\r\n読み取りに失敗しました（")))
        << r.messages()[0].toStdString();
    for (const auto& e : r.log) EXPECT_NE(e.value(S("window")).toString(), S("KEISIKI"));
}

// A page that declares a set no converter reads is named with its label at "ＯＫ", before any job.
TEST(SavedPagesDrive, APageOfAnUnknownSetIsNamedAtOk)
{
    test::TempDir dir;
    dir.write(S("data/page.htm"),
              "<html><head><meta charset=\"x-klingon\"></head><body><B>Record 1 of 1</B>\n</body></html>\n");
    const DriveRun r = runFromTheStartWindow(dir, S("page.htm"), {}, {S("answer OK")}, false);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.messages().size(), 1);
    EXPECT_EQ(r.messages()[0], S("★このファイルを読めません：") + dir.file(S("data/page.htm")) +
                                   S("\r\n\r\nページが宣言する文字コード「x-klingon」を読み取れません。"));
    for (const auto& e : r.log) EXPECT_NE(e.value(S("window")).toString(), S("KEISIKI"));
}
