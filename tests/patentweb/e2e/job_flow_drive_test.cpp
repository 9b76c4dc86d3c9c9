// Patent Web print jobs end to end, printing to PDF: a PDF file that cannot be made stops the
// job before any request; the P report of a normal end is a document of its own.
#include "ScriptRunner.h"
#include "support/LoopbackServer.h"
#include "support/PatentWebPage.h"
#include "support/ProcessedPatentWebFile.h"
#include "support/TempDir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// From the start window through the options window ("ＯＫ" on `file` in data/) to the job.
QStringList script(const test::TempDir& dir, const test::LoopbackServer& server, const QString& file,
                   const QStringList& answers)
{
    QStringList script = {
        QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
        QStringLiteral("data-root ") + dir.file(QStringLiteral("home")),
        QStringLiteral("host patentweb.example.com ") + server.hostPort(),
        QStringLiteral("open FileSel"),
        QStringLiteral("set FileSel.Dir1 ") + dir.file(QStringLiteral("data")),
        QStringLiteral("set FileSel.File1 ") + file,
        QStringLiteral("click FileSel.Command1"),
        QStringLiteral("click KEISIKI.Option1"), // three a page
    };
    for (const auto& a : answers) script << QStringLiteral("answer ") + a;
    script << QStringLiteral("click KEISIKI.Command1") << QStringLiteral("expect-end");
    return script;
}

// PatWeb3 over a saved page of two records, the first with a clip name that cannot name a file.
QStringList patWeb3Script(const test::TempDir& dir, const test::LoopbackServer& server, const QStringList& answers)
{
    auto records = test::NumberedPatentWebRecords(2);
    records[0].clip = QStringLiteral("US6000001~1.png");
    dir.write(QStringLiteral("data/PW030512.htm"), test::PatentWebPage(records));
    return script(dir, server, QStringLiteral("PW030512.htm"), answers);
}

// PatWeb3K printing a processed file of two records with drawings.
QStringList patWeb3KScript(const test::TempDir& dir, const test::LoopbackServer& server, const QStringList& answers)
{
    dir.write(QStringLiteral("data/result.htm"), test::ProcessedFile(test::NumberedProcessedRecords(2)));
    return script(dir, server, QStringLiteral("result.htm"), answers);
}

QStringList messages(const QString& log)
{
    QStringList out;
    for (const auto& e : test::logEntries(log))
        if (e.contains(QStringLiteral("dialog"))) out << e.value(QStringLiteral("text")).toString();
    return out;
}

} // namespace

TEST(PatWebFlowDrive, APdfThatCannotBeMadeStopsTheJobBeforeAnyRequest)
{
    using Script = QStringList (*)(const test::TempDir&, const test::LoopbackServer&, const QStringList&);
    for (const auto& [name, make] :
         {std::pair<const char*, Script>{"PatWeb3", patWeb3Script}, {"PatWeb3K", patWeb3KScript}}) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        test::LoopbackServer server;
        server.onAny({200, test::ClipPng(40, 20), "image/png"});
        drive::ScriptRunner::Options options;
        options.logPath = dir.file(QStringLiteral("log.jsonl"));
        options.pdfPath = dir.file(QStringLiteral("missing/out.pdf"));
        {
            drive::ScriptRunner runner(options);
            // The scripted run fails on the line that printed.
            EXPECT_FALSE(runner.run(make(dir, server, {QStringLiteral("text:Y"), QStringLiteral("OK")}),
                                    QStringLiteral("flow")));
            EXPECT_TRUE(runner.error().contains(
                QStringLiteral("the printed output could not be written: プリンタを開けません")))
                << runner.error().toStdString();
        }
        const QStringList shown = messages(options.logPath);
        ASSERT_EQ(shown.size(), 2); // the start prompt, then the printer's message
        EXPECT_EQ(shown[1], QStringLiteral("プリンタを開けません: ") + options.pdfPath);
        EXPECT_TRUE(server.requests.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(options.pdfPath));
    }
}

TEST(PatWebFlowDrive, ThePReportOfANormalEndIsADocumentOfItsOwn)
{
    test::TempDir dir;
    test::LoopbackServer server;
    server.onAny({200, test::ClipPng(40, 20), "image/png"});
    drive::ScriptRunner::Options options;
    options.logPath = dir.file(QStringLiteral("log.jsonl"));
    options.pdfPath = dir.file(QStringLiteral("out.pdf"));
    {
        drive::ScriptRunner runner(options);
        ASSERT_TRUE(runner.run(patWeb3Script(dir, server, {QStringLiteral("text:Y"), QStringLiteral("text:P")}),
                               QStringLiteral("patweb3")))
            << runner.error().toStdString();
    }
    const QString print = test::pdfText(options.pdfPath);
    const QString report = test::pdfText(dir.file(QStringLiteral("out-2.pdf")));
    EXPECT_TRUE(print.contains(QStringLiteral("Laminated sheet material number 2"))) << print.toStdString();
    EXPECT_FALSE(print.contains(QStringLiteral("ファイル名にできません")));
    EXPECT_TRUE(report.contains(QStringLiteral("1件目の図面名はファイル名にできません：US6000001~1.png")))
        << report.toStdString();
    EXPECT_EQ(server.requests.size(), 1);
}
