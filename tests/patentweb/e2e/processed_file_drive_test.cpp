#include "ScriptRunner.h"
#include "platform/Cp932.h"
#include "support/LoopbackServer.h"
#include "support/PatentWebPage.h"
#include "support/ProcessedPatentWebFile.h"
#include "support/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {
struct ProcessedDrive {
    test::TempDir dir;
    test::LoopbackServer server;
    drive::ScriptRunner::Options options;

    ProcessedDrive()
    {
        auto records = test::NumberedProcessedRecords(4);
        records[1].unneeded = true;
        records[1].memo = QStringLiteral("要確認");
        for (int i = 1; i < 4; ++i) records[i].clip.clear();
        dir.write(QStringLiteral("data/result.htm"), test::ProcessedFile(records));
        server.on("/cgi-bin/getclip?ticket=&patent=US5123451", {200, test::ClipPng(60, 40), "image/png"});
        options.logPath = dir.file(QStringLiteral("log.jsonl"));
        options.pdfPath = dir.file(QStringLiteral("out.pdf"));
    }
    // Start window → the processed file → the option → "ＯＫ", then the job's answers.
    bool run(const QString& option, const QStringList& answers, QString* error)
    {
        QStringList script{
            QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
            QStringLiteral("data-root ") + dir.file(QStringLiteral("home")),
            QStringLiteral("host patentweb.example.com ") + server.hostPort(),
            QStringLiteral("open FileSel"),
            QStringLiteral("set FileSel.Dir1 ") + dir.file(QStringLiteral("data")),
            QStringLiteral("set FileSel.File1 result.htm"),
            QStringLiteral("click FileSel.Command1"),
            QStringLiteral("dump KEISIKI.Command4"),
            QStringLiteral("dump KEISIKI.") + option,
            QStringLiteral("click KEISIKI.") + option,
        };
        for (const QString& a : answers) script << QStringLiteral("answer ") + a;
        script << QStringLiteral("click KEISIKI.Command1") << QStringLiteral("expect-end");
        drive::ScriptRunner runner(options);
        const bool ok = runner.run(script, QStringLiteral("patweb3k"));
        *error = runner.error();
        return ok;
    }
    QString dumped(const QString& control) const
    {
        for (const auto& e : test::logEntries(options.logPath))
            if (e.value(QStringLiteral("control")).toString() == control)
                return e.value(QStringLiteral("caption")).toString() + e.value(QStringLiteral("text")).toString();
        return {};
    }
    bool shown(const QString& window) const
    {
        for (const auto& e : test::logEntries(options.logPath))
            if (e.value(QStringLiteral("window")).toString() == window) return true;
        return false;
    }
};
} // namespace

TEST(PatWeb3KDrive, StartWindowToTheSplitIntoIndividualFiles)
{
    ProcessedDrive d;
    QString error;
    ASSERT_TRUE(d.run(QStringLiteral("Option5"), {QStringLiteral("text:Y"), QStringLiteral("OK"), QStringLiteral("OK")}, &error))
        << error.toStdString();
    EXPECT_EQ(d.dumped(QStringLiteral("KEISIKI.Command4")), QStringLiteral("PatentWeb／Next付きﾌｧｲﾙ"));
    EXPECT_EQ(d.dumped(QStringLiteral("KEISIKI.Option5")), QStringLiteral("個別ﾌｧｲﾙ作成"));
    EXPECT_TRUE(d.shown(QStringLiteral("PatWeb3K")));
    const QString folder = d.dir.file(QStringLiteral("data/result-KOB"));
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 4) << files.join(QLatin1Char(' ')).toStdString();
    const QString page = platform::cp932::decode(test::readAll(folder + QStringLiteral("/US5123452B1.htm")));
    EXPECT_TRUE(page.startsWith(QStringLiteral("<HTML><!個別ファイル，Tovrin，Patent Web>\r\n")));
    EXPECT_TRUE(page.contains(QStringLiteral("<B>■不要■</B>")));
    EXPECT_TRUE(page.contains(QStringLiteral("【メモ】 要確認")));
    const QString first = platform::cp932::decode(test::readAll(folder + QStringLiteral("/US5123451B1.htm")));
    EXPECT_TRUE(first.contains(QStringLiteral("getclip?ticket=&patent=US5123451B1\"")));
}

TEST(PatWeb3KDrive, StartWindowToTheThreeAPagePrint)
{
    ProcessedDrive d;
    QString error;
    ASSERT_TRUE(d.run(QStringLiteral("Option1"), {QStringLiteral("text:Y"), QStringLiteral("OK")}, &error)) << error.toStdString();
    EXPECT_TRUE(d.shown(QStringLiteral("PatWeb3K")));
    const QString text = test::pdfText(d.options.pdfPath);
    EXPECT_TRUE(text.contains(QStringLiteral("US5123452 B1"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("不要")));
    EXPECT_TRUE(text.contains(QStringLiteral("Laminated sheet material number 4")));
    EXPECT_TRUE(text.contains(QStringLiteral("- 2 -")));
}
