/*
 * Checks the drive program's command surface end to end: its help text against the README and
 * design document, a document folder dropped on the job runner's frame, link following in the
 * guide pane, and the `screen` command. Each test starts the built program through runDrive,
 * mostly inside a temporary folder. Outcomes are judged from the exit code, standard error, files
 * written and, for three of the tests, the JSON-lines log that `--log` names, read back through
 * logEntries and picked out by key.
 */
#include "DriveProcess.h"
#include "ScriptRunner.h"
#include "platform/Cp932.h"
#include "support/TempDir.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace tovrin;
using drive::ScriptRunner;

namespace {
// Parses a JSON-lines log into one object per non-empty line; a line that is not a JSON object
// gives an empty object rather than being skipped.
QList<QJsonObject> logEntries(const QString& path)
{
    QList<QJsonObject> out;
    for (const auto& line : test::readAll(path).split('\n'))
        if (!line.isEmpty()) out << QJsonDocument::fromJson(line).object();
    return out;
}
} // namespace

// `--help`, the README and the design document list the one command table.
TEST(DriveCommands, HelpTheReadmeAndTheDesignListTheCommandTable)
{
    QString out, err;
    // The script argument is empty, so only `--help` is passed; standard output comes back through
    // the last parameter, which is why the drive, folder and PDF defaults are spelled out.
    ASSERT_EQ(test::runDrive({}, {QStringLiteral("--help")}, &err, test::kDrive, {}, {}, &out), 0) << err.toStdString();
    QStringList rows;
    for (const auto& c : ScriptRunner::commands()) {
        // Each usage must be framed by two spaces on both sides, as a column of the help table, so
        // a usage that is only the start of a longer one does not pass.
        EXPECT_TRUE(out.contains(QStringLiteral("  ") + c.usage + QStringLiteral("  "))) << c.usage.toStdString();
        // Builds the exact Markdown row the documents must hold: usage U with meaning M becomes "|
        // `U` | M |".
        rows << QStringLiteral("| `%1` | %2 |").arg(c.usage, c.meaning);
    }
    // The table rows of the section that starts with `heading`, up to the next section.
    auto tableRows = [](const QString& file, const QString& heading) {
        // Paths are taken from the source tree two levels above the test data folder, the same
        // root that kSamples is built from.
        const QString text = QString::fromUtf8(test::readAll(QStringLiteral(TOVRIN_TEST_DATA "/../../") + file));
        const qsizetype from = text.indexOf(heading);
        EXPECT_GE(from, 0) << file.toStdString() << " has no section " << heading.toStdString();
        // The section runs from the heading to the next level-two heading, so table rows under
        // later sections are not counted.
        const QString section = text.mid(from, text.indexOf(QStringLiteral("\n## "), from + 1) - from);
        QStringList found;
        for (const auto& line : section.split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("| `"))) found << line;
        return found;
    };
    // Comparing whole lists checks order as well as content, and the failure message prints the
    // expected rows ready to paste.
    EXPECT_EQ(tableRows(QStringLiteral("README.md"), QStringLiteral("## Scripted sessions")), rows)
        << "README rows should be:\n"
        << rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(tableRows(QStringLiteral("docs/DESIGN.md"), QStringLiteral("## tovrin-drive")), rows)
        << "docs/DESIGN.md rows should be:\n"
        << rows.join(QLatin1Char('\n')).toStdString();
}

// A document folder dropped on the job runner's frame while it works makes it write the time.
TEST(DriveCommands, DropOnTheJobRunnersFrameWritesTheDropClocksTime)
{
    test::TempDir dir;
    // The samples are copied so the edited script and the log stay inside the temporary folder.
    test::copyTree(test::kSamples, dir.path());
    const QString log = dir.file(QStringLiteral("log.jsonl"));
    QString script = QString::fromUtf8(test::readAll(dir.file(QStringLiteral("session.tovrin"))));
    // The session clock is moved to a time with distinct minutes and seconds, so finding 10:11:12
    // later shows the written time came from this setting.
    script.replace(QStringLiteral("today 2026-12-12 10:00:00"), QStringLiteral("today 2026-12-12 10:11:12"));
    // Two handlers go in before the click that starts the job runner: when QZAB2.Picture3 shows "
    // 2 / 4" a document folder is dropped on the frame, and at " 3 / 4" the surface is dumped into
    // the log.
    script.replace(QStringLiteral("click KEISIKI.Command1"),
                   QStringLiteral("on-text QZAB2.Picture3 \" 2 / 4\" drop QZAB2.Frame1 $SCRIPT_DIR/batch/2001123456\n"
                                  "on-text QZAB2.Picture3 \" 3 / 4\" dump QZAB2.Surface\n"
                                  "click KEISIKI.Command1"));
    const QString path = dir.write(QStringLiteral("drop.tovrin"), script.toUtf8());
    QString err;
    ASSERT_EQ(test::runDrive(path, {QStringLiteral("--log"), log}, &err), 0) << err.toStdString();
    QJsonObject surface;
    // The last matching entry wins, so the latest dump of the surface is the one checked.
    for (const auto& e : logEntries(log))
        if (e.value(QStringLiteral("control")) == QStringLiteral("QZAB2.Surface")) surface = e;
    // The entry is searched as serialised JSON, so the time may sit in any field of the dump.
    EXPECT_TRUE(QJsonDocument(surface).toJson().contains("10:11:12")) << QJsonDocument(surface).toJson().toStdString();
}

// A link of the guide pane goes through the program's link handling: a web address for a new
// window is a launch of the browser, a file address is refused.
TEST(DriveCommands, FollowSendsAGuideLinkThroughTheProgramsLinkHandling)
{
    test::TempDir dir;
    // The guide page is written in CP932 with a CRLF ending and holds one web link and one file
    // link, both opening a new window.
    dir.write(QStringLiteral("prog/help-ky.htm"),
              platform::cp932::encode(
                  QStringLiteral("<HTML><BODY><A name=\"ky\">案内</A><BR>"
                                 "<a href=\"http://127.0.0.1:9/more.htm\" target=\"_blank\">続き</a> "
                                 "<a href=\"file:///etc/passwd\" target=\"_blank\">ファイル</a></BODY></HTML>\r\n")));
    const QString log = dir.file(QStringLiteral("log.jsonl"));
    // The third follow names link text the page lacks, so the run must stop on the script's sixth
    // line with exit code 1.
    const QString path = dir.write(QStringLiteral("s.tovrin"), "program-folder prog\ndata-root .\nopen FileSel\n"
                                                               "follow FileSel.WB1 ファイル\nfollow FileSel.WB1 続き\n"
                                                               "follow FileSel.WB1 無い\n");
    QString err;
    // Running in the temporary folder makes the relative `prog` and `.` resolve there.
    EXPECT_EQ(test::runDrive(path, {QStringLiteral("--log"), log}, &err, test::kDrive, dir.path()), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("s.tovrin:6: follow FileSel.WB1 無い: no link \"無い\" in FileSel.WB1")))
        << err.toStdString();
    QList<QJsonObject> launches;
    for (const auto& e : logEntries(log))
        if (e.contains(QStringLiteral("launch"))) launches << e;
    // Exactly one launch is expected: the file link is refused without one, and the web link
    // launches with its address as the only argument.
    ASSERT_EQ(launches.size(), 1);
    EXPECT_EQ(launches[0].value(QStringLiteral("args")).toVariant().toStringList(),
              QStringList{QStringLiteral("http://127.0.0.1:9/more.htm")});
}

// `screen` sizes the offscreen screen: the maximised viewer fills it (on the default 800 × 800
// screen it is grabbed squeezed).
TEST(DriveCommands, ScreenSizesTheOffscreenScreen)
{
    test::TempDir dir;
    // Only the batch folders are copied; the script sets the session state directly instead of
    // going through the start and options windows.
    test::copyTree(test::kSamples + QStringLiteral("/batch"), dir.file(QStringLiteral("batch")));
    QString script =
        QStringLiteral("screen 1280 1024\nprogram-folder prog\ndata-root .\nstate InputKind 1\n"
                       "state OutputModeCode 41\nstate OutputOrder 1\nstate SortMode 1\nstate ClaimScope 1\n"
                       "state SourceFolder $SCRIPT_DIR/batch\nstate FolderTotal 1\nstate ItemCount 3\n");
    int i = 0;
    // Items are numbered from 1, e.g. the second folder becomes `ItemFolders(1,2)`.
    for (const char* folder : {"2001123456", "2002234567", "2003345678"})
        script += QStringLiteral("state ItemFolders(1,%1) $SCRIPT_DIR/batch/%2\n").arg(++i).arg(QLatin1String(folder));
    // The wait gives the viewer time to lay out before QZAB24 is grabbed into v.png beside the
    // script.
    script += QStringLiteral("open QZAB2\nwait 300\ngrab QZAB24 v.png\n");
    const QString path = dir.write(QStringLiteral("s.tovrin"), script.toUtf8());
    QString err;
    ASSERT_EQ(test::runDrive(path, {}, &err, test::kDrive, dir.path()), 0) << err.toStdString();
    const QImage viewer(dir.file(QStringLiteral("v.png")));
    // Both bounds are above the 800 × 800 default, yet below 1280 and 1024, so a grab that follows
    // the larger screen passes with a small inset.
    EXPECT_GT(viewer.width(), 1200);
    EXPECT_GT(viewer.height(), 950);
}
