/*
 * Runs the application end to end through `drive::ScriptRunner` scripts. Each script sets the
 * program and data folders, maps the drawing service's host, seeds state values, then opens
 * windows and clicks, sets, answers and dumps controls. Each test writes its input pages into a
 * temporary folder and runs one script, with a JSON-lines log and a state file named after the
 * run. It then checks the dumps in that log, the files left on disk and the saved state. The host
 * line points patentweb.example.com at a local loopback server or a closed port, so no test
 * reaches another machine.
 */
#include "ScriptRunner.h"
#include "platform/Cp932.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tovrin;

namespace {

using tovrin::test::logEntries;

// Collects `field` from each log entry for `control`, in log order. An entry lacking the field
// contributes an empty string, because a missing `QJsonValue` converts to an empty string.
QStringList dumps(const QList<QJsonObject>& log, const QString& control, const QString& field = QStringLiteral("text"))
{
    QStringList out;
    for (const auto& e : log)
        if (e.value(QStringLiteral("control")).toString() == control) out << e.value(field).toString();
    return out;
}

// The log and state files are named after `name`: "browser" gives browser.jsonl and
// browser-state.json. A failed run is reported with EXPECT, not ASSERT, so the log is still read
// and returned for the checks.
QList<QJsonObject> run(const test::TempDir& dir, const QStringList& script, const QString& name)
{
    drive::ScriptRunner::Options options;
    options.logPath = dir.file(name + QStringLiteral(".jsonl"));
    options.statePath = dir.file(name + QStringLiteral("-state.json"));
    drive::ScriptRunner runner(options);
    const bool ok = runner.run(script, name);
    EXPECT_TRUE(ok) << runner.error().toStdString();
    return logEntries(options.logPath);
}

} // namespace

// The job runner hands a folder of individual files to the page browser, which pages, marks,
// discards and joins them.
TEST(BrowsingDrive, RunnerHandsTheFolderToThePageBrowser)
{
    test::TempDir dir;
    test::LoopbackServer server;
    test::LoopbackServer::Reply png;
    png.body = QByteArray("\x89PNG\r\n\x1a\n", 8) + "clip";
    // Every request to the server gets this same reply, whatever its path.
    server.onAny(png);
    // The host line routes the drawing service to the loopback server. The state lines seed the
    // job as the runner would leave it for the browser.
    QStringList script = {QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
                          QStringLiteral("data-root ") + dir.file(QStringLiteral("root")),
                          QStringLiteral("host patentweb.example.com ") + server.hostPort(),
                          QStringLiteral("state ProductTitle TovrinEx"),
                          QStringLiteral("state InputKind 1"),
                          QStringLiteral("state OutputModeCode 8"),
                          QStringLiteral("state KobFileInput 1"),
                          QStringLiteral("state HeaderText Survey"),
                          QStringLiteral("state SourceFolder ") + dir.file(QStringLiteral("d/s-KOB"))};
    int i = 0;
    // Three pages are written, each with the individual-file marker line, a title, a number
    // heading and a clip tag. `i` runs 0, 1, 2, so FileCount ends at 3.
    for (const char* n : {"US1000001B1", "US1000002B1", "work"}) {
        const QString name = QString::fromLatin1(n);
        const QString path = dir.writeLines(
            QStringLiteral("d/s-KOB/") + name + QStringLiteral(".htm"),
            {QStringLiteral("<HTML><!個別ファイル，Tovrin，Patent Web>"),
             QStringLiteral("<TITLE>") + name + QStringLiteral("</TITLE>"),
             QStringLiteral("<BODY><!TITL>Gadget<!/TITL><CENTER><B>") + name + QStringLiteral("</B></CENTER>"),
             QStringLiteral("<IMAGE src=\"x?ticket=&patent=C\">"), QStringLiteral("</BODY></HTML>")});
        script << QStringLiteral("state InputFiles(%1) %2").arg(i++).arg(path);
    }
    // Pages forward, dumps the position, marks the page, discards it, dumps again, then joins with
    // Option2 set and closes with Command3.
    script << QStringLiteral("state FileCount %1").arg(i) << QStringLiteral("open QZAB2")
           << QStringLiteral("click HTMLBrws.Next") << QStringLiteral("dump HTMLBrws.Text2")
           << QStringLiteral("click HTMLBrws.Fuyo") << QStringLiteral("answer OK")
           << QStringLiteral("click HTMLBrws.Trash") << QStringLiteral("dump HTMLBrws.Text2")
           << QStringLiteral("click HTMLBrws.Bind") << QStringLiteral("set HTMLBrws.Option2 1")
           << QStringLiteral("answer OK") << QStringLiteral("click HTMLBrws.Command3");
    const auto log = run(dir, script, QStringLiteral("browser"));
    // After the discard both the position and the total drop by one.
    EXPECT_EQ(dumps(log, QStringLiteral("HTMLBrws.Text2")),
              (QStringList{QStringLiteral(" 1/ 2"), QStringLiteral(" 0/ 1")}));
    // The discarded page's file is deleted, while its drawing stays in "dt" under the number
    // without its kind suffix.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("d/s-KOB/US1000002B1.htm"))));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("d/s-KOB/dt/US1000002.png"))));
    // The joined file is written in CP932, so it is decoded before its title and selection count
    // are checked.
    const QString joined = platform::cp932::decode(test::readAll(dir.file(QStringLiteral("d/s-KET.htm"))));
    EXPECT_TRUE(joined.contains(QStringLiteral("<TITLE>Survey</TITLE>")));
    EXPECT_TRUE(joined.contains(QStringLiteral(" 1 patents selected")));
}

// Without a host mapping the drawing service is out of reach: the browser shows at once, notes
// that it goes without drawings, and pages.
TEST(BrowsingDrive, OpensOfflineWithoutDrawings)
{
    test::TempDir dir;
    QStringList script = {QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
                          QStringLiteral("data-root ") + dir.file(QStringLiteral("root")),
                          QStringLiteral("state ProductTitle TovrinEx"), QStringLiteral("state InputKind 1"),
                          QStringLiteral("state OutputModeCode 8"), QStringLiteral("state KobFileInput 1"),
                          QStringLiteral("state SourceFolder ") + dir.file(QStringLiteral("d/s-KOB")),
                          // Offline: the drawing service's host leads to a closed port here, so the
                          // test never reaches another machine.
                          QStringLiteral("host patentweb.example.com 127.0.0.1:1")};
    int i = 0;
    // With no server answering, all three pages carry a clip tag that cannot be fetched.
    for (const char* n : {"US1000001B1", "US1000002B1", "US1000003B1"}) {
        const QString name = QString::fromLatin1(n);
        const QString path =
            dir.writeLines(QStringLiteral("d/s-KOB/") + name + QStringLiteral(".htm"),
                           {QStringLiteral("<HTML><!個別ファイル，Tovrin，Patent Web>"),
                            QStringLiteral("<TITLE>") + name + QStringLiteral("</TITLE>"),
                            QStringLiteral("<BODY><CENTER><B>") + name + QStringLiteral("</B></CENTER>"),
                            QStringLiteral("<IMAGE src=\"x?ticket=&patent=C\">"), QStringLiteral("</BODY></HTML>")});
        script << QStringLiteral("state InputFiles(%1) %2").arg(i++).arg(path);
    }
    script << QStringLiteral("state FileCount 3") << QStringLiteral("open QZAB2")
           << QStringLiteral("dump HTMLBrws.Label4") << QStringLiteral("click HTMLBrws.Next")
           << QStringLiteral("dump HTMLBrws.Text2");
    QElapsedTimer t;
    t.start();
    const auto log = run(dir, script, QStringLiteral("offline"));
    EXPECT_LT(t.elapsed(), 50000); // the probe's bound, not the control's 60 seconds a page
    // The browser window must have logged a "show" event even though the drawing service never
    // answered.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QJsonObject& e) {
        return e.value(QStringLiteral("window")).toString() == QStringLiteral("HTMLBrws") &&
               e.value(QStringLiteral("event")).toString() == QStringLiteral("show");
    }));
    // Label4 notes that pages are shown without drawings.
    EXPECT_EQ(dumps(log, QStringLiteral("HTMLBrws.Label4"), QStringLiteral("caption")),
              QStringList{QStringLiteral("図面サービスの応答なし（図面なしで表示）")});
    EXPECT_EQ(dumps(log, QStringLiteral("HTMLBrws.Text2")), QStringList{QStringLiteral(" 1/ 3")});
    // Only the probe went out: the pages do not wait for drawings one by one.
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(), [](const QJsonObject& e) { return e.contains(QStringLiteral("http")); }),
        1);
}

// The work-selection screen opens the hyperlink builder, which links the copied numbers.
TEST(BrowsingDrive, WorkSelectionToHyperlinks)
{
    test::TempDir dir;
    // The clipboard holds a US and an EP number. Command6 opens the work selection, Command11 the
    // hyperlink builder, and Command1 builds the links. The script then expects the program to
    // end.
    const auto log =
        run(dir,
            {QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
             QStringLiteral("data-root ") + dir.file(QStringLiteral("root")),
             QStringLiteral("clipboard \"US5123123, EP512345A1\""), QStringLiteral("open FileSel"),
             QStringLiteral("click FileSel.Command6"), QStringLiteral("click FileSel.Command11"),
             QStringLiteral("set HyprLink.Option2 1"), QStringLiteral("set HyprLink.Option3 1"),
             QStringLiteral("answer OK"), QStringLiteral("click HyprLink.Command1"), QStringLiteral("expect-end")},
            QStringLiteral("links"));
    // The runner saves the final state as JSON, so the built link text is read from
    // LinkSourceText.
    const auto state = QJsonDocument::fromJson(test::readAll(dir.file(QStringLiteral("links-state.json")))).object();
    const QString text = state.value(QStringLiteral("LinkSourceText")).toString();
    // A US number is keyed by its digits alone. "EP512345A1" loses its kind code and is padded to
    // "EP0512345" in the Espacenet URL.
    EXPECT_TRUE(text.contains(QStringLiteral("s1='5123123'.WKU.")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("/dips/viewer?PN=EP0512345&CY=ep&LG=en&DB=EPD ")));
    // The chosen options are saved to QZsrk.INF as the HyperLink setting.
    EXPECT_TRUE(
        test::readLines(dir.file(QStringLiteral("prog/QZsrk.INF"))).contains(QStringLiteral("HyperLink=01100001")));
}

// A gazette's list of cited documents, copied and linked for the text pages: the US patent,
// both ends of a range with "〜" and the WO number each get a link keyed by the number alone,
// of its own kind; the labels stay text.
TEST(BrowsingDrive, CitedDocumentListLinkedByOwnKinds)
{
    test::TempDir dir;
    // Numbers and labels use full-width digits and "〜" for a range.
    const QString list = QStringLiteral(
        "【先行技術文献】\r\n【特許文献１】米国特許第１１７６５４３２号明細書\r\n"
        "【特許文献２】特開２０２５－０３３３０１〜特開２０２５－０３３３０３、ＷＯ２０２３／０４５６７８\r\n");
    const QString clip = dir.write(QStringLiteral("list.txt"), list.toUtf8());
    const auto log =
        run(dir,
            {QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
             QStringLiteral("data-root ") + dir.file(QStringLiteral("root")), QStringLiteral("clipboard-file ") + clip,
             QStringLiteral("open FileSel"), QStringLiteral("click FileSel.Command6"),
             QStringLiteral("click FileSel.Command11"), QStringLiteral("set HyprLink.Option1 1"),
             QStringLiteral("set HyprLink.Option3 1"), QStringLiteral("answer OK"),
             QStringLiteral("click HyprLink.Command1"), QStringLiteral("expect-end")},
            QStringLiteral("cited"));
    const auto state = QJsonDocument::fromJson(test::readAll(dir.file(QStringLiteral("cited-state.json")))).object();
    const QString text = state.value(QStringLiteral("LinkSourceText")).toString();
    // Each link's key: the USPTO number, or Espacenet's PN.
    QStringList keys;
    // Captures each link's key after "s1='" or "PN=", stopping at a quote or an ampersand.
    static const QRegularExpression key(QStringLiteral("(?:s1='|PN=)([^'&\"]*)"));
    for (auto m = key.globalMatch(text); m.hasNext();) keys << m.next().captured(1);
    // The range "０３３３０１〜０３３３０３" yields only its two ends, not 033302. Japanese numbers gain "JP"
    // and the WO number loses its slash.
    EXPECT_EQ(keys, (QStringList{"11765432", "JP2025033301", "JP2025033303", "WO2023045678"})) << text.toStdString();
    // Four links in total, one for each key.
    EXPECT_EQ(text.count(QStringLiteral("</A>")), 4);
    // The label "【特許文献１】" stays text, its digit converted to half-width, and the link starts right
    // after it.
    EXPECT_TRUE(text.contains(QStringLiteral("【特許文献1】<A HREF=")));
    EXPECT_TRUE(text.contains(QStringLiteral(">米国特許第11765432号明細書</A>")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("【先行技術文献】<BR>\r\n")));
}
