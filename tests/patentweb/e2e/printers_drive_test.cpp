/*
 * Drives the program end to end from a script: the start window opens a four-record Patent Web
 * page, the loopback server refuses the first record's clip until a login, and on-show handlers
 * fill in and confirm the login window while the job waits. The job then prints to a PDF.
 * Afterwards the test reads the runner's JSON-lines log, the server's recorded requests, the PDF's
 * text and prog/patweb.txt. These check the login prompt, the order of requests, the printed pages
 * and what was kept of the login.
 */
#include "ScriptRunner.h"
#include "support/LoopbackServer.h"
#include "support/PatentWebPage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin;

// From the start window through the options window to the end of PatWeb3, logging in through
// the login window while the job waits for it.
TEST(PatWebDrive, StartWindowToTheEndOfPatWeb3WithALogin)
{
    test::TempDir dir;
    test::LoopbackServer server;
    // With an empty ticket the server answers "NO", and the test expects that answer to bring up
    // PatWebIdPasswd.
    server.on("/cgi-bin/getclip?ticket=&patent=US6000001", {200, "NO"});
    // The login name "a&b" must reach the server URL-encoded as "a%26b"; the reply hands out
    // ticket T1 for the retried clip request.
    server.on("/cgi-bin/getclip?loginname=a%26b&password=k-9", {200, "YES T1"});
    server.on("/cgi-bin/getclip?ticket=T1&patent=US6000001", {200, test::ClipPng(40, 20), "image/png"});
    auto records = test::NumberedPatentWebRecords(4);
    for (int i = 0; i < 4; ++i) {
        records[i].number = QStringLiteral("US600000%1").arg(i + 1);
        // Records 1 to 3 lose their clips, so only US6000001 is fetched, and the server sees
        // exactly three requests: the refused clip, the login and the clip with T1.
        if (i) records[i].clip.clear();
    }
    dir.write(QStringLiteral("data/PW030512.htm"), test::PatentWebPage(records));
    const QString data = dir.file(QStringLiteral("data"));
    const QStringList script = {
        QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
        QStringLiteral("data-root ") + dir.file(QStringLiteral("home")),
        QStringLiteral("host patentweb.example.com ") + server.hostPort(),
        QStringLiteral("open FileSel"),
        QStringLiteral("set FileSel.Dir1 ") + data,
        QStringLiteral("set FileSel.File1 PW030512.htm"),
        QStringLiteral("click FileSel.Command1"),
        QStringLiteral("click KEISIKI.Option1"),
        QStringLiteral("on-show PatWebIdPasswd dump PatWebIdPasswd.Label4"),
        QStringLiteral("on-show PatWebIdPasswd set PatWebIdPasswd.Text1 a&b"),
        QStringLiteral("on-show PatWebIdPasswd set PatWebIdPasswd.Text2 k-9"),
        QStringLiteral("on-show PatWebIdPasswd click PatWebIdPasswd.Command1"),
        QStringLiteral("answer text:Y"),
        QStringLiteral("answer text:P"),
        QStringLiteral("click KEISIKI.Command1"),
        QStringLiteral("expect-end"),
    };
    drive::ScriptRunner::Options options;
    options.logPath = dir.file(QStringLiteral("log.jsonl"));
    options.pdfPath = dir.file(QStringLiteral("out.pdf"));
    {
        // The runner lives in its own scope, so it is destroyed before the log and the PDF are
        // read below.
        drive::ScriptRunner runner(options);
        ASSERT_TRUE(runner.run(script, QStringLiteral("patweb3"))) << runner.error().toStdString();
    }
    const auto log = test::logEntries(options.logPath);
    // The loop keeps the result of the last entry for Label4, so a later dump with other text
    // would clear it.
    bool asked = false;
    for (const auto& e : log)
        if (e.value(QStringLiteral("control")).toString() == QLatin1String("PatWebIdPasswd.Label4"))
            asked = (e.value(QStringLiteral("text")).toString() + e.value(QStringLiteral("caption")).toString()) ==
                    QStringLiteral("ユーザＩＤとパスワード入力してください。");
    EXPECT_TRUE(asked);
    // The script typed the password into Text2, yet it must not appear anywhere in the log.
    EXPECT_FALSE(test::readAll(options.logPath).contains("k-9"));
    ASSERT_EQ(server.requests.size(), 3);
    EXPECT_EQ(server.requests[1].path, QByteArray("/cgi-bin/getclip?loginname=a%26b&password=k-9"));
    const QString text = test::pdfText(options.pdfPath);
    EXPECT_TRUE(text.contains(QStringLiteral("US6000001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("- 2 -")));
    EXPECT_TRUE(text.contains(QStringLiteral("Laminated sheet material number 4")));
    // Only the login name is stored, followed by a comma and CRLF; the password is not.
    EXPECT_EQ(test::readAll(dir.file(QStringLiteral("prog/patweb.txt"))), QByteArray("a&b,\r\n"));
}
