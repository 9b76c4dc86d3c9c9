/*
 * Drives the clipboard intake end to end through scripted sessions in tests/data/intake/drive,
 * each run in a fresh temporary folder whose path replaces "${TMP}" in the script. Each test first
 * writes what the session will meet into that folder, such as a page to copy or a settings file
 * under prog. It then runs one script through runDriveScript and reads the results back. It checks
 * the logged dialogs, the control dumps and the opened windows, the shared state left at the end,
 * and the files the session saved under home/Database_Data or prog.
 */
#include "intake/e2e/DriveScript.h"
#include "platform/Cp932.h"
#include "platform/PageText.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// Each test gets its own temporary folder, so saved files and settings never carry over between
// tests.
struct ClipboardDrive : ::testing::Test {
    test::TempDir dir;
    // The initialiser calls dir.path(), so dir must stay declared above vars for members to be
    // built in that order.
    QHash<QString, QString> vars{{QStringLiteral("TMP"), dir.path()}};
    // Clears TOVRIN_HOME_URL so a value set outside the test cannot reach the session; the
    // early-cancel test sets its home page through the settings file instead.
    ClipboardDrive() { qunsetenv("TOVRIN_HOME_URL"); }
    // Script names are taken relative to intake/drive, and the temporary folder doubles as the
    // work folder that receives the log and state files.
    test::DriveResult run(const char* script)
    {
        return test::runDriveScript(QStringLiteral("intake/drive/") + QLatin1String(script), vars, dir.path());
    }
    // Gives an empty string when the member is absent or is not a string, which the cancel test
    // relies on.
    QString stateText(const test::DriveResult& r, const char* member)
    {
        return r.state.value(QLatin1String(member)).toString();
    }
};

TEST_F(ClipboardDrive, PatentWebPageIsSavedUnderTheProposedName)
{
    // The page is padded to exactly 2500 characters, and the prompt must state that length as "2
    // ＫByte"; the header is far shorter than 2500, so the fill count stays positive.
    QString page = QStringLiteral("<HTML><HEAD><TITLE>Patent Web</TITLE></HEAD>\n<BODY>架空電機株式会社 US9999999\n");
    page += QString(2500 - page.size(), QLatin1Char('x'));
    dir.write(QStringLiteral("pw.htm"), page.toUtf8());
    const auto r = run("clipboard_pw.drive");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const auto prompts = r.dialogs();
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts[0].value(QStringLiteral("title")).toString(), QStringLiteral("クリップボードのデータの処理"));
    const QString text = prompts[0].value(QStringLiteral("text")).toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("データ ＝ Patent Web")));
    EXPECT_TRUE(text.contains(QStringLiteral("データの長さ＝ 2 ＫByte")));
    // The prompt must propose this path as its default name, and the script's answer must save the
    // page there.
    const QString file = dir.file(QStringLiteral("home/Database_Data/PW240131.htm"));
    EXPECT_EQ(prompts[0].value(QStringLiteral("default")).toString(), file);
    // The saved bytes are the page with every LF turned into CRLF and one more CRLF appended, all
    // encoded as CP932.
    QString crlf = page;
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    EXPECT_EQ(test::readAll(file), platform::cp932::encode(crlf + QStringLiteral("\r\n")));
    EXPECT_EQ(stateText(r, "InputFileName"), file);
    EXPECT_EQ(stateText(r, "SourceFolder"), dir.file(QStringLiteral("home/Database_Data")));
    // The options window classes the saved page as Patent Web too.
    EXPECT_EQ(r.state.value(QStringLiteral("InputKind")).toInt(), 3);
    // KEISIKI.Command4's caption and visibility come from its last dump in the log, so a later
    // dump of it would override an earlier one.
    EXPECT_EQ(r.dump(QStringLiteral("KEISIKI.Command4")).value(QStringLiteral("caption")).toString(),
              QStringLiteral("PatentWeb"));
    EXPECT_TRUE(r.dump(QStringLiteral("KEISIKI.Command4")).value(QStringLiteral("visible")).toBool());
    EXPECT_TRUE(r.dump(QStringLiteral("KEISIKI.CheckBox2")).value(QStringLiteral("visible")).toBool());
}

// The source of a page served as UTF-8, copied: the saved page reads back as it was copied, its
// declaration naming the set its bytes are in, the letters Shift-JIS lacks as references.
TEST_F(ClipboardDrive, APageCopiedFromAUtf8SiteReadsBackAsCopied)
{
    const QString page = QString::fromUtf8("<html><head><meta charset=\"utf-8\"><title>Patent Web</title></head>\n"
                                           "<body>架空電機株式会社 Müller® US9999999\n");
    dir.write(QStringLiteral("pw.htm"), page.toUtf8());
    const auto r = run("clipboard_pw.drive");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QString file = dir.file(QStringLiteral("home/Database_Data/PW240131.htm"));
    const QString read = platform::readPageText(file).value_or(QString());
    EXPECT_TRUE(read.startsWith(QStringLiteral("<html><head><meta charset=\"Shift_JIS\">"))) << read.toStdString();
    EXPECT_TRUE(read.contains(QString::fromUtf8("架空電機株式会社 M&#252;ller&#174; US9999999"))) << read.toStdString();
    EXPECT_EQ(r.dump(QStringLiteral("KEISIKI.Command4")).value(QStringLiteral("caption")).toString(),
              QStringLiteral("PatentWeb"));
}

TEST_F(ClipboardDrive, CancelWorksAfterAnEarlyClipboardPress)
{
    // A home page is set, but "CB/OK" stops the guide timer before its first request.
    test::LoopbackServer server;
    // PORT fills "${PORT}" in the script, so the session talks to this loopback server rather than
    // to the guide address in the settings.
    vars[QStringLiteral("PORT")] = QString::number(server.port());
    dir.writeLines(QStringLiteral("prog/QZsrk.INF"),
                   {QStringLiteral("[QZsrk.INF]"), QStringLiteral("ホームページ=http://guide.example")});
    const auto r = run("clipboard_early_cancel.drive");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // After the cancel, the start window's Frame2 must be shown, and the log must hold an "end"
    // entry showing the session ended.
    EXPECT_TRUE(r.dump(QStringLiteral("FileSel.Frame2")).value(QStringLiteral("visible")).toBool());
    EXPECT_TRUE(std::any_of(r.log.begin(), r.log.end(),
                            [](const QJsonObject& e) { return e.contains(QStringLiteral("end")); }));
}

TEST_F(ClipboardDrive, FamilyReportGoesStraightToTheJobRunner)
{
    const auto r = run("clipboard_family.drive");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const auto prompts = r.dialogs();
    ASSERT_GE(prompts.size(), 1);
    // A message box first, rather than a name prompt, shows that the family report is not offered
    // a save name.
    EXPECT_EQ(prompts[0].value(QStringLiteral("dialog")).toString(), QStringLiteral("msgbox")); // no name asked
    EXPECT_TRUE(prompts[0]
                    .value(QStringLiteral("text"))
                    .toString()
                    .endsWith(QStringLiteral("★ファミリー特許監視サービス★　（Patent Webデータ）")));
    // The report lands in prog/wk.htm, encoded as CP932 with CRLF line ends, and becomes the input
    // file.
    const QString wk = dir.file(QStringLiteral("prog/wk.htm"));
    EXPECT_TRUE(test::readAll(wk).startsWith(platform::cp932::encode(
        QStringLiteral("<HTML><H2>Complete Family Report</H2> US1234567 架空工業株式会社\r\n"))));
    EXPECT_EQ(stateText(r, "InputFileName"), wk);
    EXPECT_EQ(stateText(r, "OutputModeCode"), QStringLiteral("PwFam"));
    EXPECT_EQ(r.state.value(QStringLiteral("InputKind")).toInt(), 3);
    const QStringList opened = r.openedWindows();
    ASSERT_TRUE(opened.contains(QStringLiteral("QZAB2")));
    // The job runner hands the family report to the family monitoring.
    bool runnerIsPlaceholder = false;
    // When QZAB2 is logged as a placeholder, the check that PwFam opened is skipped, because only
    // a real runner window goes on to PwFam.
    for (const auto& e : r.log)
        if (e.value(QStringLiteral("window")).toString() == QLatin1String("QZAB2") &&
            e.value(QStringLiteral("placeholder")).toBool())
            runnerIsPlaceholder = true;
    if (!runnerIsPlaceholder)
        EXPECT_TRUE(opened.contains(QStringLiteral("PwFam"))) << opened.join(QLatin1Char(',')).toStdString();
}

TEST_F(ClipboardDrive, OtherTextOpensTheWorkSelectionScreen)
{
    // The settings give two server addresses; the expectations below require Command11 enabled and
    // Command12 disabled with this caption.
    dir.writeLines(QStringLiteral("prog/QZsrk.INF"),
                   {QStringLiteral("[QZsrk.INF]"), QStringLiteral("サーバアドレス１=morvel.ex"),
                    QStringLiteral("サーバアドレス２=morvel2.example.co.jp")});
    const auto r = run("clipboard_other.drive");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.dump(QStringLiteral("FileSel.Frame2")).value(QStringLiteral("visible")).toBool());
    EXPECT_TRUE(r.dump(QStringLiteral("FileSel.Command11")).value(QStringLiteral("enabled")).toBool());
    EXPECT_FALSE(r.dump(QStringLiteral("FileSel.Command12")).value(QStringLiteral("enabled")).toBool());
    EXPECT_EQ(r.dump(QStringLiteral("FileSel.Command12")).value(QStringLiteral("caption")).toString(),
              QStringLiteral("２．特許番号から抄録の作成"));
    // The start window must be the only window opened.
    EXPECT_EQ(r.openedWindows(), QStringList{QStringLiteral("FileSel")});
}

TEST_F(ClipboardDrive, CancelledSaveEndsTheProgram)
{
    // A cancelled save must leave the input name and the mode code empty, log an end, and write no
    // file into home/Database_Data.
    const auto r = run("clipboard_cancel.drive");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.openedWindows(), QStringList{QStringLiteral("FileSel")});
    EXPECT_TRUE(stateText(r, "InputFileName").isEmpty());
    EXPECT_TRUE(stateText(r, "OutputModeCode").isEmpty());
    EXPECT_TRUE(std::any_of(r.log.begin(), r.log.end(),
                            [](const QJsonObject& e) { return e.contains(QStringLiteral("end")); }));
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("home/Database_Data"))).entryList(QDir::Files).isEmpty());
}

} // namespace
