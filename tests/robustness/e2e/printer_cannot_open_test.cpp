// Every job that prints, from the start window, with a PDF file in a folder that does not exist:
// the job names the printer that cannot be opened before it prints, reads a document for print or
// asks a server anything, and never ends with "終了" alone. A list job of the Morvel printer drops
// its printer pages: it opens no printer and writes its list as ever.
#include "ScriptRunner.h"
#include "support/CitingPageBuilder.h"
#include "support/FrontDoor.h"
#include "support/InputForms.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "shared/SettingsFile.h"

#include <QDirIterator>
#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::test::forms;

namespace {

// Prefix of the message that names a printer that cannot be opened. The checks below look for it
// in the dialog texts, in the runner's error after its own prefix, and followed by the PDF path to
// find the prompt that names the failure.
const QString kCannotOpen = QStringLiteral("プリンタを開けません: ");

// One job per row. The script is built from the row's own TempDir and a loopback server, and rows
// that need neither ignore them. A non-empty listFile sends the row to the list-job checks in the
// loop instead of the printer checks.
struct PrinterRow {
    const char* name;
    // The session up to and with the step that starts the job, for inputs written in `dir`.
    std::function<QStringList(const test::TempDir& dir, const test::LoopbackServer& server)> script;
    QString listFile; // a list job: the list it writes ("" for a job that prints)
};

// Writes the documents of the first batch form under root/batch and opens the start window on that
// batch. It then clicks the KEISIKI options in the given order and queues the answers before
// Command1, so they wait for the dialogs the started job raises.
QStringList batchJob(const test::TempDir& dir, const QStringList& clicks, const QStringList& answers)
{
    const QString batch = dir.file(QStringLiteral("root/batch"));
    test::writeBatch(batch, formBatch(batchForms().front()).docs);
    QStringList s = test::startWindow(dir, batch);
    for (const auto& c : clicks) s << QStringLiteral("click KEISIKI.") + c;
    for (const auto& a : answers) s << QStringLiteral("answer ") + a;
    return s << QStringLiteral("click KEISIKI.Command1");
}

// Saves the first Morvel page in data and writes prog/QZsrk.INF with the server switch set to 1
// and the first server address set to morvel.test. The host line sends morvel.test to the loopback
// server, so any fetch the job makes reaches it and is counted in server.requests.
QStringList morvelJob(const test::TempDir& dir, const test::LoopbackServer& server, const QStringList& clicks,
                      const QStringList& answers)
{
    const MorvelPage page = morvelPage(morvelForms().front());
    dir.write(QStringLiteral("data/") + page.fileName, page.bytes);
    QStringList settings = shared::settings::defaultLines(QString(), dir.file(QStringLiteral("data")));
    // Only the two keys are replaced; every other settings line stays as defaultLines gives it.
    for (QString& line : settings) {
        if (line.startsWith(QStringLiteral("サーバ="))) line = QStringLiteral("サーバ=1");
        if (line.startsWith(QStringLiteral("サーバアドレス１="))) line = QStringLiteral("サーバアドレス１=morvel.test");
    }
    dir.writeLines(QStringLiteral("prog/QZsrk.INF"), settings);
    QStringList s{QStringLiteral("host morvel.test ") + server.hostPort()};
    s << test::startWindow(dir, dir.file(QStringLiteral("data")), page.fileName);
    for (const auto& c : clicks) s << QStringLiteral("click KEISIKI.") + c;
    for (const auto& a : answers) s << QStringLiteral("answer ") + a;
    return s << QStringLiteral("click KEISIKI.Command1");
}

// Writes the given bytes into data under the given file name and maps patentweb.example.com to the
// loopback server. It then starts the job with Option1 and a Y answer queued before Command1.
QStringList patentWebJob(const test::TempDir& dir, const test::LoopbackServer& server, const QString& file,
                         const QByteArray& bytes)
{
    dir.write(QStringLiteral("data/") + file, bytes);
    QStringList s{QStringLiteral("host patentweb.example.com ") + server.hostPort()};
    s << test::startWindow(dir, dir.file(QStringLiteral("data")), file);
    return s << QStringLiteral("click KEISIKI.Option1") << QStringLiteral("answer text:Y")
             << QStringLiteral("click KEISIKI.Command1");
}

// Where a file of the name lies under `dir`; empty when none does.
QString found(const QString& dir, const QString& name)
{
    // The search goes down through every subfolder, and only the first match is returned, so a
    // list written to any folder under the test directory is found.
    QDirIterator it(dir, {name}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

} // namespace

TEST(PrinterCannotOpen, EveryJobThatPrintsSaysSoBeforeItPrintsOrFetches)
{
    // The Y answer to the confirmation each job asks before it runs.
    const QString yes = QStringLiteral("text:Y");
    const PrinterRow rows[] = {
        {"the runner's print (QZAB2, code 1)",
         [&](auto& dir, auto&) {
             return batchJob(dir, {QStringLiteral("Option1"), QStringLiteral("Option11")}, {yes});
         }},
        {"three a page (QZAB21, code 11)",
         [&](auto& dir, auto&) {
             return batchJob(dir, {QStringLiteral("Option1"), QStringLiteral("Option8"), QStringLiteral("Option23")},
                             {yes});
         }},
        {"two a page (QZAB22, code 21)",
         [&](auto& dir, auto&) {
             return batchJob(dir, {QStringLiteral("Option2"), QStringLiteral("Option23")}, {yes});
         }},
        {"six a page (QZAB212)",
         [&](auto& dir, auto&) {
             return batchJob(dir, {QStringLiteral("Option22"), QStringLiteral("Option9")}, {yes});
         }},
        {"the US job (QZUS2, code 12)",
         [&](auto& dir, auto&) {
             const QString batch = dir.file(QStringLiteral("root/batch"));
             test::writeBatch(batch, usBatch(usForms().front()).docs);
             return test::startWindow(dir, batch)
                    << QStringLiteral("click KEISIKI.Option1") << QStringLiteral("answer text:Y")
                    << QStringLiteral("click KEISIKI.Command1");
         }},
        {"the viewer's print (QZAB24, ALL)",
         [&](auto& dir, auto&) {
             // The viewer asks which documents to print: ALL, then Y. Command3 on QZAB24 starts
             // its print.
             return batchJob(dir, {QStringLiteral("Option3")}, {})
                    << QStringLiteral("answer text:ALL") << QStringLiteral("answer text:Y")
                    << QStringLiteral("click QZAB24.Command3");
         }},
        {"the claims statistics print (QZTOKEI2)",
         [&](auto& dir, auto&) {
             // The statistics job takes, in order, a Y, a condition text, the path of stats.dat in
             // the test folder and two more Y answers. QZTOKEI2 is then opened directly.
             return batchJob(dir, {QStringLiteral("Option7")}, {})
                    << QStringLiteral("answer text:Y") << QStringLiteral("answer text:架空の条件")
                    << QStringLiteral("answer text:") + dir.file(QStringLiteral("stats.dat"))
                    << QStringLiteral("answer text:Y") << QStringLiteral("answer text:Y")
                    << QStringLiteral("open QZTOKEI2");
         }},
        {"Morvel three a page (QzpWeb3, code 1)",
         [&](auto& dir, auto& server) { return morvelJob(dir, server, {QStringLiteral("Option1")}, {yes}); }},
        {"Morvel one a page (QzpWeb1, code 41)",
         [&](auto& dir, auto& server) { return morvelJob(dir, server, {QStringLiteral("Option3")}, {yes}); }},
        {"Morvel all claims and drawings (QzpWeb1, code 42)",
         [&](auto& dir, auto& server) { return morvelJob(dir, server, {QStringLiteral("Option4")}, {yes}); }},
        {"Morvel text list (QzpWeb3, code 6)",
         [&](auto& dir, auto& server) {
             // The runner hands the page to QzpWeb3 under the list code the options window stored.
             const MorvelPage page = morvelPage(morvelForms().front());
             // This row drives the runner through state, as the options window leaves it, instead
             // of through the start window. Its session must reach expect-end.
             const QString file = dir.write(QStringLiteral("data/") + page.fileName, page.bytes);
             return QStringList{QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
                                QStringLiteral("data-root ") + dir.file(QStringLiteral("root")),
                                QStringLiteral("host morvel.test ") + server.hostPort(),
                                QStringLiteral("state InputKind 4"),
                                QStringLiteral("state OutputModeCode 6"),
                                QStringLiteral("state ServerAddress morvel.test"),
                                QStringLiteral("state InputFileName ") + file,
                                QStringLiteral("state SourceFolder ") + dir.file(QStringLiteral("data")),
                                QStringLiteral("state DataFolder ") + dir.file(QStringLiteral("data")),
                                QStringLiteral("state OutputFileName T6.TXT"),
                                QStringLiteral("answer text:Y"),
                                QStringLiteral("answer OK"),
                                QStringLiteral("open QZAB2"),
                                QStringLiteral("expect-end")};
         },
         QStringLiteral("T6.TXT")},
        {"Patent Web three a page (PatWeb3)",
         [&](auto& dir, auto& server) {
             const PatentWebSaved page = patentWebPage(patentWebForms().front());
             return patentWebJob(dir, server, page.fileName, page.resultPage);
         }},
        {"a processed file printed (PatWeb3K)",
         [&](auto& dir, auto& server) {
             return patentWebJob(dir, server, QStringLiteral("result.htm"),
                                 processedFile(processedForms().front()).bytes);
         }},
        {"the citation chart (PWCit)",
         [&](auto& dir, auto&) {
             // The saved citing page is joined with CR LF and handed to the chart through the
             // clipboard-file step rather than a file chosen in a window.
             const QString page =
                 dir.write(QStringLiteral("page.htm"),
                           test::SavedCitingPage(test::SampleSavedPage()).join(QStringLiteral("\r\n")).toUtf8());
             return QStringList{QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
                                QStringLiteral("data-root ") + dir.file(QStringLiteral("root")),
                                QStringLiteral("clipboard-file ") + page,
                                QStringLiteral("answer OK"),
                                QStringLiteral("open FileSel"),
                                QStringLiteral("click FileSel.Command6"),
                                QStringLiteral("set PWCit.Option1 1"),
                                QStringLiteral("click PWCit.Command2"),
                                QStringLiteral("click PWCit.Command7"),
                                QStringLiteral("answer OK"),
                                QStringLiteral("click PWCit.Command4"),
                                QStringLiteral("click PWCit.Command1")};
         }},
    };
    // Each row gets a fresh folder, server and log, so nothing written by one job is seen by the
    // next.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempDir dir;
        test::LoopbackServer server;
        server.onAny({404, "none", "text/plain"});
        drive::ScriptRunner::Options options;
        options.logPath = dir.file(QStringLiteral("log.jsonl"));
        // The missing folder is never created, so the PDF printer cannot be opened at this path.
        options.pdfPath = dir.file(QStringLiteral("missing/out.pdf"));
        const QString printLog = dir.file(QStringLiteral("print.jsonl"));
        // The print log is set only while the runner exists and is cleared after the block, so it
        // does not carry over to later tests in the process.
        qputenv("TOVRIN_PRINT_LOG", printLog.toLocal8Bit());
        bool ok = false;
        QString error;
        {
            // The runner lives in the inner block so it is gone before the variable is cleared and
            // the logs are read.
            drive::ScriptRunner runner(options);
            ok = runner.run(row.script(dir, server), QStringLiteral("printer"));
            error = runner.error();
        }
        qunsetenv("TOVRIN_PRINT_LOG");
        QStringList prompts;
        for (const auto& e : test::logEntries(options.logPath))
            if (e.contains(QStringLiteral("dialog"))) prompts << e.value(QStringLiteral("text")).toString();
        int drawn = 0;
        // Every logged printer operation except an abort counts as drawn, so a job that only
        // aborts still passes.
        for (const auto& e : test::logEntries(printLog))
            if (e.value(QStringLiteral("op")).toString() != QLatin1String("abort")) ++drawn;
        const QString said = prompts.join(QStringLiteral(" | "));
        // Neither branch may leave a PDF, because its folder does not exist.
        EXPECT_FALSE(QFileInfo::exists(options.pdfPath));

        // The Morvel text list row is the only one with a list file.
        if (!row.listFile.isEmpty()) {
            // The list job opens no printer: it writes its list and ends as ever.
            EXPECT_TRUE(ok) << error.toStdString() << "\n" << said.toStdString();
            EXPECT_FALSE(found(dir.path(), row.listFile).isEmpty()) << said.toStdString();
            EXPECT_FALSE(said.contains(kCannotOpen)) << said.toStdString();
            // value() gives an empty string when there are no prompts, so this check fails instead
            // of reading out of range.
            EXPECT_TRUE(prompts.value(prompts.size() - 1).startsWith(QStringLiteral("終了 (QzpWeb3)")))
                << said.toStdString();
            EXPECT_EQ(drawn, 0);
            continue;
        }
        // The session stops on the step that started the job, the printer named.
        EXPECT_FALSE(ok);
        // The runner reports the failed output with its own prefix followed by the printer
        // message.
        EXPECT_TRUE(error.contains(QStringLiteral("the printed output could not be written: ") + kCannotOpen))
            << error.toStdString() << "\n"
            << said.toStdString();
        // Index of the first prompt naming the printer with the full PDF path; -1 when none does,
        // which the next check reports.
        qsizetype named = -1;
        for (qsizetype i = 0; i < prompts.size() && named < 0; ++i)
            if (prompts[i].contains(kCannotOpen + options.pdfPath)) named = i;
        EXPECT_GE(named, 0) << said.toStdString();
        // An end message comes only after the failure was named.
        for (qsizetype i = 0; i < prompts.size(); ++i)
            if (prompts[i].contains(QStringLiteral("終了"))) EXPECT_GT(i, named) << said.toStdString();
        // Nothing reached the printer before the failure was named.
        EXPECT_EQ(drawn, 0) << "printer operations logged";
        // The failure comes before any server is asked anything.
        EXPECT_TRUE(server.requests.isEmpty()) << server.requests.size() << " requests";
    }
}
