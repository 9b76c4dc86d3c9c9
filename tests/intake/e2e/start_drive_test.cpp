/*
 * End-to-end tests that run drive scripts against the start window and then check what the run
 * left behind: dumps of controls, the recorded program state, the event log and the files written
 * under a temporary program and data folder. The StartDrive fixture gives each test its own folder
 * and passes it to every script as the variable TMP. It also clears TOVRIN_HOME_URL, so the guide
 * page is never fetched unless a test sets that variable itself. The tests cover the version and
 * print-name boxes, batch, plain and individual-file folders, settings lines that contain commas,
 * reopening a saved keyword analysis, the user help, and fetching or falling back to the cached
 * guide page.
 */
#include "intake/e2e/DriveScript.h"
#include "shared/SettingsFile.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QUrl>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// Each test starts with an empty folder, and no home address is carried over from the environment
// or from a test that ran earlier.
struct StartDrive : ::testing::Test {
    test::TempDir dir;
    // Members initialise in declaration order, so dir already exists when its path is stored here.
    QHash<QString, QString> vars{{QStringLiteral("TMP"), dir.path()}};
    StartDrive() { qunsetenv("TOVRIN_HOME_URL"); }
    // Script names are relative to intake/drive/, and the current vars are passed on each call, so
    // a test can change TMP or PORT before calling run.
    test::DriveResult run(const char* script)
    {
        return test::runDriveScript(QStringLiteral("intake/drive/") + QLatin1String(script), vars, dir.path());
    }
    // Reads one field from the dump of a control, with text as the default field; other tests ask
    // for caption, background or url instead.
    QString text(const test::DriveResult& r, const char* control, const char* field = "text")
    {
        return r.dump(QLatin1String(control)).value(QLatin1String(field)).toString();
    }
};

TEST_F(StartDrive, VersionBoxAndPrintName)
{
    // Each case gives the base-file lines, the first settings line and the version and print-name
    // text the window should show.
    const struct {
        const char* name;
        QStringList kihon;
        QString settingsHead;
        QString version;
        QString strip;
    } cases[] = {
        {"base 8.01, print name",
         {QStringLiteral("kihon=8.01")},
         QStringLiteral("[QZsrk.INF]ABC"),
         QStringLiteral("基本8.01 + 最新V8.342"),
         QStringLiteral("プリント時の名称＝ABC")},
        {"no base file", {}, QStringLiteral("[QZsrk.INF]"), QStringLiteral("基本x.xx + 最新V8.342"), QString()},
    };
    // Each case uses a fresh folder and points TMP at it instead of the fixture's folder, so files
    // from one case cannot leak into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir local;
        vars[QStringLiteral("TMP")] = local.path();
        // With no base file the version box shows the placeholder x.xx in front of the latest
        // version.
        if (!c.kihon.isEmpty()) local.writeLines(QStringLiteral("prog/QZkihon.INF"), c.kihon);
        // The text after the bracketed file name on the first settings line is the print name;
        // when it is empty, the print-name caption stays empty.
        local.writeLines(QStringLiteral("prog/QZsrk.INF"), {c.settingsHead, QStringLiteral("ヘッダ=x")});
        const auto r = run("start_look.drive");
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(text(r, "FileSel.Text4"), c.version);
        EXPECT_EQ(text(r, "FileSel.Label10", "caption"), c.strip);
        EXPECT_EQ(text(r, "FileSel.Label3", "caption"), QStringLiteral("TovrinEx"));
        EXPECT_EQ(text(r, "FileSel", "caption"), QStringLiteral("TovrinEx <出力データ加工ソフト>"));
        // ProductTitle falls back to the product name when there is no print name.
        EXPECT_EQ(r.state.value(QStringLiteral("ProductTitle")).toString(),
                  c.strip.isEmpty() ? QStringLiteral("TovrinEx") : QStringLiteral("ABC"));
        // No home page: no request, the shipped guide is shown.
        EXPECT_TRUE(r.dump(QStringLiteral("FileSel.WB1")).value(QStringLiteral("visible")).toBool());
        // Text2 stays hidden in both cases while the shipped guide is shown.
        EXPECT_FALSE(r.dump(QStringLiteral("FileSel.Text2")).value(QStringLiteral("visible")).toBool());
        // No log entry may contain an http key, because no home address was set.
        for (const auto& e : r.log) EXPECT_FALSE(e.contains(QStringLiteral("http")));
    }
}

TEST_F(StartDrive, BatchFolderThenOk)
{
    // Creates 125 numbered subfolders, 2024000000 + 1 through 2024000000 + 125, so the count box
    // should read 125.
    for (int i = 1; i <= 125; ++i) dir.mkdir(QStringLiteral("data/batch/%1").arg(2024000000 + i));
    const auto r = run("start_batch.drive");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // A batch folder is marked with a white background; the plain-folder test below expects
    // yellow.
    EXPECT_EQ(text(r, "FileSel.Dir1", "background"), QStringLiteral("#ffffff"));
    EXPECT_EQ(text(r, "FileSel.Text6"), QStringLiteral("処理件数＝ 125"));
    const QString batch = dir.file(QStringLiteral("data/batch"));
    EXPECT_EQ(r.state.value(QStringLiteral("FolderTotal")).toInt(), 1);
    // One batch folder gives a total of 1, and each count in the list is followed by a comma, so
    // 125 becomes "125,".
    EXPECT_EQ(r.state.value(QStringLiteral("FolderCounts")).toString(), QStringLiteral("125,"));
    // ItemFolders is keyed by folder number as a string; entry "1" lists every subfolder, and its
    // last item, ...125, shows that the list is in ascending order.
    const QJsonArray table =
        r.state.value(QStringLiteral("ItemFolders")).toObject().value(QStringLiteral("1")).toArray();
    ASSERT_EQ(table.size(), 125);
    EXPECT_EQ(table.last().toString(), batch + QStringLiteral("/2024000125"));
    // A batch folder records no single input files.
    EXPECT_EQ(r.state.value(QStringLiteral("FileCount")).toInt(), 0);
    EXPECT_EQ(r.state.value(QStringLiteral("SourceFolder")).toString(), batch);
    EXPECT_EQ(r.state.value(QStringLiteral("DataFolder")).toString(), dir.file(QStringLiteral("data")));
    // Reaching OK opens the options window KEISIKI.
    EXPECT_TRUE(r.openedWindows().contains(QStringLiteral("KEISIKI")));
}

TEST_F(StartDrive, PrintNameAndHeaderKeepTheirCommas)
{
    // One batch subfolder is enough for the scripts to reach the options window.
    dir.mkdir(QStringLiteral("data/batch/2024000001"));
    const QString settings = dir.file(QStringLiteral("prog/QZsrk.INF"));
    // The first script sets a print name and a header that both contain commas.
    const auto first = run("settings_commas_first.drive");
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    const QStringList written = test::readLines(settings);
    ASSERT_GE(written.size(), 4);
    EXPECT_EQ(written[0], QStringLiteral("[QZsrk.INF]青空特許,調査部"));
    EXPECT_EQ(written[3], QStringLiteral("ヘッダ=特許二課,山田（回覧後返却）"));

    // The second run reads both values back and shows them whole.
    const auto next = run("settings_commas_next.drive");
    ASSERT_TRUE(next.ok) << next.error.toStdString();
    EXPECT_EQ(text(next, "FileSel.Label10", "caption"), QStringLiteral("プリント時の名称＝青空特許,調査部"));
    EXPECT_EQ(text(next, "KEISIKI.Text4"), QStringLiteral("特許二課,山田（回覧後返却）"));
    // A second save must not split either value at its comma, so the file is byte-for-byte the
    // same.
    EXPECT_EQ(test::readLines(settings), written); // the second 設定 writes both whole again
}

TEST_F(StartDrive, PlainFolderRecordsItsFiles)
{
    // The subfolder must not be counted as an input file; only the three .htm files are.
    dir.mkdir(QStringLiteral("data/plain/AA000001"));
    for (const char* n : {"a.htm", "b.htm", "c.htm"})
        dir.write(QStringLiteral("data/plain/") + QLatin1String(n), "<html>");
    const auto r = run("start_plain.drive");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Yellow marks a folder that still needs the user to pick what to process.
    EXPECT_EQ(text(r, "FileSel.Dir1", "background"), QStringLiteral("#ffff00"));
    EXPECT_EQ(text(r, "FileSel.Text6"), QStringLiteral("★処理対象を指示してください"));
    const QString plain = dir.file(QStringLiteral("data/plain"));
    EXPECT_EQ(r.state.value(QStringLiteral("FileCount")).toInt(), 3);
    // InputFiles is keyed "0" to "3": the three files in name order, then the folder path with a
    // trailing slash at "3", which makes four entries.
    const QJsonObject files = r.state.value(QStringLiteral("InputFiles")).toObject();
    EXPECT_EQ(files.value(QStringLiteral("0")).toString(), plain + QStringLiteral("/a.htm"));
    EXPECT_EQ(files.value(QStringLiteral("2")).toString(), plain + QStringLiteral("/c.htm"));
    EXPECT_EQ(files.value(QStringLiteral("3")).toString(), plain + QStringLiteral("/"));
    EXPECT_EQ(files.size(), 4);
    EXPECT_EQ(r.state.value(QStringLiteral("DataFolder")).toString(), plain);
}

TEST_F(StartDrive, IndividualFilesOpenThePageBrowser)
{
    // Each file starts with the marker comment that identifies individual files.
    for (const char* n : {"US1000001B1", "US1000002B1"})
        dir.writeLines(QStringLiteral("data/kob/%1.htm").arg(QLatin1String(n)),
                       {QStringLiteral("<HTML><!個別ファイル，Tovrin，Patent Web>"),
                        QStringLiteral("<TITLE>%1</TITLE>").arg(QLatin1String(n)),
                        QStringLiteral("<BODY>架空</BODY></HTML>")});
    // The server is destroyed when the inner block ends, so its port is closed and a request to it
    // is refused at once rather than timing out.
    quint16 port = 0;
    {
        test::LoopbackServer gone; // the drawing service cannot be reached
        port = gone.port();
    }
    vars[QStringLiteral("PORT")] = QString::number(port);
    QElapsedTimer clock;
    clock.start();
    const auto r = run("start_individual.drive");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // 40 000 ms stays below the 60 s time-out, so a request that waited for the time-out would
    // fail this check.
    EXPECT_LT(clock.elapsed(), 40000); // no request waited for its 60 s time-out
    EXPECT_EQ(text(r, "KEISIKI.Command4", "caption"), QStringLiteral("HTML形式のKOB(個別)ファイル"));
    EXPECT_EQ(r.state.value(QStringLiteral("KobFileInput")).toInt(), 1);
    // Individual files select output mode "8" and set KobFileInput to 1.
    EXPECT_EQ(r.state.value(QStringLiteral("OutputModeCode")).toString(), QStringLiteral("8"));
    // The page browser window must have a show event in the log.
    EXPECT_TRUE(std::any_of(r.log.begin(), r.log.end(), [](const QJsonObject& e) {
        return e.value(QStringLiteral("window")).toString() == QLatin1String("HTMLBrws") &&
               e.value(QStringLiteral("event")).toString() == QLatin1String("show");
    }));
    EXPECT_FALSE(r.dump(QStringLiteral("HTMLBrws.Text2")).isEmpty());
    // No log entry may carry an end key, because the run stops at the page browser.
    for (const auto& e : r.log) EXPECT_FALSE(e.contains(QStringLiteral("end")));
}

// A kind stored by an earlier job that a folder of individual files cannot take ("３件/頁",
// "統計分析", "1件1図/頁", "目次") is not selected: "ファイル表示" is, and "設定" opens the page browser.
TEST_F(StartDrive, IndividualFilesNeverTakeAStoredKindTheyCannotRun)
{
    for (const char* n : {"US1000001B1", "US1000002B1"})
        dir.writeLines(QStringLiteral("data/kob/%1.htm").arg(QLatin1String(n)),
                       {QStringLiteral("<HTML><!個別ファイル，Tovrin，Patent Web>"),
                        QStringLiteral("<TITLE>%1</TITLE>").arg(QLatin1String(n)),
                        QStringLiteral("<BODY>架空</BODY></HTML>")});
    quint16 port = 0;
    {
        test::LoopbackServer gone;
        port = gone.port();
    }
    vars[QStringLiteral("PORT")] = QString::number(port);
    // Each stored kind is tried on its own; the settings file is rebuilt from the defaults each
    // time, with only the 種類= line changed.
    for (const char* kind : {"3", "8", "1", "41"}) {
        SCOPED_TRACE(kind);
        QStringList settings = shared::settings::defaultLines(QString(), dir.file(QStringLiteral("data")));
        for (QString& line : settings)
            if (line.startsWith(QStringLiteral("種類="))) line = QStringLiteral("種類=") + QLatin1String(kind);
        dir.writeLines(QStringLiteral("prog/QZsrk.INF"), settings);
        const auto r = run("start_individual_stored.drive");
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_TRUE(r.dump(QStringLiteral("KEISIKI.Option5")).value(QStringLiteral("checked")).toBool());
        EXPECT_EQ(r.state.value(QStringLiteral("OutputModeCode")).toString(), QStringLiteral("8"));
        EXPECT_FALSE(r.dump(QStringLiteral("HTMLBrws.Text2")).isEmpty());
        const QStringList opened = r.openedWindows();
        // None of these job windows may open for a kind the folder cannot run.
        for (const char* job : {"QZAB21", "QZAB22", "QZAB212", "QZAB24", "QZTOKEI1"})
            EXPECT_FALSE(opened.contains(QLatin1String(job))) << job;
        for (const auto& e : r.log) EXPECT_FALSE(e.contains(QStringLiteral("end")));
    }
}

TEST_F(StartDrive, SavedKeywordAnalysis)
{
    // A saved keyword-analysis file in the data folder is what the script opens.
    dir.write(QStringLiteral("data/kw/worddata.txt"), "x");
    const auto r = run("start_worddata.drive");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(text(r, "FileSel.Text1"), QStringLiteral("worddata.txt"));
    // Opening it sets ReopenWordData to 1 and stores the full path of the file as the input.
    EXPECT_EQ(r.state.value(QStringLiteral("ReopenWordData")).toInt(), 1);
    EXPECT_EQ(r.state.value(QStringLiteral("InputFileName")).toString(),
              dir.file(QStringLiteral("data/kw/worddata.txt")));
}

TEST_F(StartDrive, UserHelpWithoutItsFile)
{
    const auto r = run("start_userhelp.drive");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // dumps returns every dump of the control in order: here, one while the help is shown and one
    // after it ends.
    const auto shown = r.dumps(QStringLiteral("FileSel.Text3"));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].value(QStringLiteral("visible")).toBool());
    // Without qzuser.txt, the box shows this fixed explanation instead of a user message.
    EXPECT_EQ(
        shown[0].value(QStringLiteral("text")).toString(),
        QStringLiteral(
            "プログラムのあるフォルダ(c:\\Program Files\\Tovrinなど)のqzuser.txtに書いたメッセージが表示されます。qzuser.txtは，各ユーザが作るものです。"));
    EXPECT_EQ(text(r, "FileSel.Text5"), QStringLiteral("ユーザヘルプ終了"));
    EXPECT_FALSE(shown[1].value(QStringLiteral("visible")).toBool());
}

TEST_F(StartDrive, GuideFetchedFromTheHomePage)
{
    test::LoopbackServer server;
    test::LoopbackServer::Reply page;
    // The text between the BODY tag and the <!QZHELP> marker must not reach the cache.
    page.body =
        "<HTML><HEAD><TITLE>guide</TITLE></HEAD><BODY bgcolor=white>menu junk<!QZHELP><A name=\"ky\">Guide<BR>text<BR></BODY></HTML>";
    // The server answers only this path, so the single request it records must be for it.
    server.on("/tovrin/help-ky.htm", page);
    vars[QStringLiteral("PORT")] = QString::number(server.port());
    // The variable is cleared right after the run and before any ASSERT can return early, so later
    // tests never inherit it.
    qputenv("TOVRIN_HOME_URL", "http://guide.example");
    const auto r = run("guide_fetch.drive");
    qunsetenv("TOVRIN_HOME_URL");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].path, QByteArray("/tovrin/help-ky.htm"));
    const QString cache = dir.file(QStringLiteral("prog/help-ky.htm"));
    const QByteArray stored = test::readAll(cache);
    // The date stamp for the fixed day goes before the first <BR>, the junk before the marker is
    // gone, and the file ends with CRLF.
    EXPECT_TRUE(stored.contains("Guide <font color=#000000 size=1>01-31-2024</font><BR>text")) << stored.toStdString();
    EXPECT_FALSE(stored.contains("junk"));
    EXPECT_TRUE(stored.endsWith("\r\n"));
    EXPECT_TRUE(r.dump(QStringLiteral("FileSel.WB1")).value(QStringLiteral("visible")).toBool());
    // The page is shown from the local cache file, not from the server.
    EXPECT_EQ(text(r, "FileSel.WB1", "url"), QUrl::fromLocalFile(cache).toString());
    EXPECT_FALSE(r.dump(QStringLiteral("FileSel.Text2")).value(QStringLiteral("visible")).toBool());
}

TEST_F(StartDrive, GuideServerDownShowsTheCacheAfterTwoSeconds)
{
    // A closed port, as in the individual-files test, so the guide fetch fails fast.
    quint16 port = 0;
    {
        test::LoopbackServer gone;
        port = gone.port();
    }
    vars[QStringLiteral("PORT")] = QString::number(port);
    // A cache file from an earlier day must be shown as it is.
    dir.write(QStringLiteral("prog/help-ky.htm"), "<HTML><BODY><A name=\"ky\">cached copy<BR></BODY>\r\n");
    qputenv("TOVRIN_HOME_URL", "http://guide.example");
    const auto r = run("guide_down.drive");
    qunsetenv("TOVRIN_HOME_URL");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // WB1 is dumped twice: hidden while the fetch fails, then visible on the cache.
    const auto wb1 = r.dumps(QStringLiteral("FileSel.WB1"));
    ASSERT_EQ(wb1.size(), 2);
    EXPECT_FALSE(wb1[0].value(QStringLiteral("visible")).toBool());
    EXPECT_TRUE(wb1[1].value(QStringLiteral("visible")).toBool());
    EXPECT_EQ(wb1[1].value(QStringLiteral("url")).toString(),
              QUrl::fromLocalFile(dir.file(QStringLiteral("prog/help-ky.htm"))).toString());
    // A failed fetch leaves the cached file unchanged.
    EXPECT_EQ(test::readAll(dir.file(QStringLiteral("prog/help-ky.htm"))),
              QByteArray("<HTML><BODY><A name=\"ky\">cached copy<BR></BODY>\r\n"));
}

} // namespace
