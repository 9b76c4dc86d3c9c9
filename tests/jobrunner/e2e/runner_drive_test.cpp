/*
 * Runs the job window directly on batches of fictional documents, with state lines setting what
 * the start and options windows leave. Checks cover the dialogs the log records, the operations a
 * PrintRecorder catches on the runtime's printer, and the files left in the program and data
 * folders. One test checks a printed job's heads and feet. The other checks that a kept sort file
 * is used only when it names exactly the job's documents, and is otherwise left in place while the
 * job stops.
 */
#include "ScriptRunner.h"
#include "support/Text.h"
#include "support/DocFolderBuilder.h"
#include "support/RecordingPrinter.h"
#include "support/TempDir.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {
using tovrin::test::s;

using tovrin::test::logEntries;
} // namespace

// A printed job (code "1") over a batch folder of seven documents, with the state as the start
// and options windows leave it: newest first, not-needed documents left out.
TEST(RunnerDrive, PrintedJobOverABatchFolder)
{
    test::TempDir dir;
    std::vector<test::DocFolderBuilder> docs;
    // Eight documents are built and the eighth is marked "1". With PrintSelection 2 only seven
    // reach the pages, which the head's "(不要除き)" reflects.
    for (int i = 1; i <= 8; ++i) {
        auto d = test::DocFolderBuilder(QStringLiteral("AA%1").arg(20010000 + i))
                     .tag(s(u"公開番号"), s(u"特開２００１－") + QString::number(i).rightJustified(6, QLatin1Char('0')))
                     .tag(s(u"公開日"), s(u"平成１３年１月５日（２００１．１．５）"))
                     .applicant(s(u"株式会社架空精機"))
                     .inventor(s(u"架空　太郎"))
                     .title(s(u"架空の装置") + QString::number(i))
                     .abstract({s(u"【課題】架空の課題") + QString::number(i) + s(u"を解決する。"),
                                s(u"【解決手段】架空の手段。")});
        if (i == 8) d.mark(QStringLiteral("1"));
        docs.push_back(d);
    }
    const QString batch = dir.file(QStringLiteral("data/batch20260105"));
    const auto folders = test::writeBatch(batch, docs);

    // OutputOrder 2 goes with the order text 番号（新しい順）, which begins every head. HeaderText ends
    // the head in full-width parentheses.
    QStringList script = {
        QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
        QStringLiteral("data-root ") + dir.file(QStringLiteral("root")),
        QStringLiteral("today 2026-03-07"),
        QStringLiteral("state ProductTitle TovrinEx"),
        QStringLiteral("state VersionText V8.342"),
        QStringLiteral("state InputKind 1"),
        QStringLiteral("state OutputModeCode 1"),
        QStringLiteral("state OutputOrder 2"),
        QStringLiteral("state SortMode 1"),
        QStringLiteral("state PrintSelection 2"),
        s(u"state OutputOrderText 番号（新しい順）"),
        s(u"state HeaderText 適宜変更してください"),
        QStringLiteral("state DataFolder ") + dir.file(QStringLiteral("data")),
        QStringLiteral("state SourceFolder ") + batch,
        QStringLiteral("state FolderTotal 1"),
        QStringLiteral("state ItemCount 8"),
    };
    // All eight folders, the marked one included, are listed from index 1 to match ItemCount 8.
    for (int i = 0; i < 8; ++i)
        script << QStringLiteral("state ItemFolders(1,%1) %2").arg(i + 1).arg(folders[size_t(i)]);
    // Y answers the count question and OK the end message.
    script << QStringLiteral("answer text:Y") << QStringLiteral("answer OK") << QStringLiteral("open QZAB2")
           << QStringLiteral("expect-end");

    drive::ScriptRunner::Options options;
    options.logPath = dir.file(QStringLiteral("log.jsonl"));
    drive::ScriptRunner runner(options);
    // The recorder is made before run so it catches every print operation of the job.
    const test::PrintRecorder printed(*runner.runtime().printer);
    ASSERT_TRUE(runner.run(script, QStringLiteral("runner"))) << runner.error().toStdString();

    QStringList prompts;
    for (const auto& e : logEntries(options.logPath))
        if (e.contains(QStringLiteral("dialog"))) prompts << e.value(QStringLiteral("text")).toString();
    // Exactly these two prompts, in this order; any other dialog fails the test.
    EXPECT_EQ(prompts,
              QStringList({s(u"件数は妥当ですか？\n\n処理を実行して良いですか？"), s(u"終了 (QZAB2-2) ERC=910")}));
    // With order 2 no sort file may be left in the program folder after the job.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("prog/sortdt.txt"))));

    // Seven documents, three a page: three pages, each with its head and its foot.
    const auto& ops = printed.ops();
    QStringList heads, feet;
    // Only text operations count. Heads start with the order text, and feet start with
    // "03-07-2026", the month-day-year form of today 2026-03-07.
    for (const auto& op : ops) {
        if (op.kind != platform::PrintOp::Kind::Text) continue;
        if (op.text.startsWith(s(u"番号（新しい順）"))) heads << op.text;
        if (op.text.startsWith(QStringLiteral("03-07-2026"))) feet << op.text;
    }
    // The head is the order text, then " (不要除き)", twelve spaces, then product, version and " for
    // Morvel", then HeaderText in full-width parentheses.
    const QString head = s(u"番号（新しい順） (不要除き)") + QString(12, QLatin1Char(' ')) +
                         s(u"TovrinEx V8.342 for Morvel　(適宜変更してください)");
    EXPECT_EQ(heads, QStringList({head, head, head}));
    // Seven documents at three a page make 3 + 3 + 1 pages, so there are three feet and the last
    // ends "- 3 -".
    ASSERT_EQ(feet.size(), 3);
    EXPECT_TRUE(feet.at(2).endsWith(QStringLiteral("- 3 -")));
}

// Order "(既ｿｰﾄ利用)" with a kept sort file: one of the job's documents in another order lists and
// prints every document in that order; one of fewer or of other documents stops the job before
// anything is written or printed, with the message naming the sort file, and the file stays.
TEST(RunnerDrive, ReusedSortFileIsCheckedAgainstTheJob)
{
    const struct {
        const char* name;
        std::vector<int> kept; // document numbers 1 to 5 of the job, 0: a document of another job
        bool fits;
    } cases[] = {
        {"the job's documents", {5, 3, 1, 2, 4}, true},
        {"fewer documents", {3, 1, 2}, false},
        {"other documents", {1, 2, 0, 4, 5}, false},
    };
    for (const auto& c : cases) {
        // Each case runs twice. Code 7 writes the field list L7.TXT and code 1 prints, so the
        // order is read from the file's lines or from the print operations.
        for (const QString code : {QStringLiteral("7"), QStringLiteral("1")}) {
            SCOPED_TRACE(std::string(c.name) + " code " + code.toStdString());
            test::TempDir dir;
            const QString batch = dir.file(QStringLiteral("data/batch"));
            const auto folders = test::writeBatch(batch, test::publishedApplications(5));
            QByteArray kept;
            for (const int i : c.kept) {
                // Numbers pick batch folders from 1. A 0 gives a folder outside the batch that is
                // never written.
                const QString folder = i ? folders[size_t(i - 1)] : dir.file(QStringLiteral("data/old/AA19990001"));
                // Each line is "key,", the folder, ",", then CRLF, in UTF-8. The lines' order is
                // the order a fitting job must follow.
                kept += (QStringLiteral("key,") + folder + QStringLiteral(",\r\n")).toUtf8();
            }
            dir.write(QStringLiteral("prog/sortdt.txt"), kept);
            QStringList script = {
                QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
                QStringLiteral("data-root ") + dir.file(QStringLiteral("root")),
                QStringLiteral("state ProductTitle TovrinEx"),
                QStringLiteral("state VersionText V8.342"),
                QStringLiteral("state InputKind 1"),
                QStringLiteral("state OutputModeCode ") + code,
                QStringLiteral("state OutputOrder 9"),
                QStringLiteral("state SortMode 1"),
                QStringLiteral("state PrintSelection 1"),
                QStringLiteral("state OutputFileName L7.TXT"),
                s(u"state OutputOrderText (既ｿｰﾄ利用)"),
                QStringLiteral("state DataFolder ") + dir.file(QStringLiteral("data")),
                QStringLiteral("state SourceFolder ") + batch,
                QStringLiteral("state FolderTotal 1"),
                QStringLiteral("state ItemCount 5"),
            };
            for (int i = 0; i < 5; ++i)
                script << QStringLiteral("state ItemFolders(1,%1) %2").arg(i + 1).arg(folders[size_t(i)]);
            // The start question and the end message, or the missing-data message and the end message.
            script << (c.fits ? QStringLiteral("answer text:Y") : QStringLiteral("answer OK"))
                   << QStringLiteral("answer OK") << QStringLiteral("open QZAB2") << QStringLiteral("expect-end");

            drive::ScriptRunner::Options options;
            options.logPath = dir.file(QStringLiteral("log.jsonl"));
            options.pdfPath = dir.file(QStringLiteral("out.pdf"));
            drive::ScriptRunner runner(options);
            const test::PrintRecorder printed(*runner.runtime().printer);
            ASSERT_TRUE(runner.run(script, QStringLiteral("reuse"))) << runner.error().toStdString();
            QStringList prompts;
            for (const auto& e : logEntries(options.logPath))
                if (e.contains(QStringLiteral("dialog"))) prompts << e.value(QStringLiteral("text")).toString();
            // The list is looked for in the folder DataFolder names.
            const QString list = dir.file(QStringLiteral("data/L7.TXT"));
            QStringList titles; // the documents in the order listed or printed
            if (code == QLatin1String("7")) {
                // The first six characters of a title line are 架空の装置 and the document's digit,
                // enough to tell the five apart.
                for (const QString& line : test::readLines(list))
                    if (line.startsWith(s(u"架空の装置"))) titles << line.left(6);
            } else {
                for (const auto& op : printed.ops())
                    if (op.kind == platform::PrintOp::Kind::Text && op.text.startsWith(s(u"架空の装置")))
                        titles << op.text.left(6);
            }
            // A fitting file gives the kept order 5, 3, 1, 2, 4 and a list head counting 5, and
            // the used sort file is removed.
            if (c.fits) {
                EXPECT_EQ(prompts.last(), s(u"終了 (QZAB2-2) ERC=910"));
                EXPECT_EQ(titles, QStringList({s(u"架空の装置5"), s(u"架空の装置3"), s(u"架空の装置1"),
                                               s(u"架空の装置2"), s(u"架空の装置4")}));
                if (code == QLatin1String("7")) EXPECT_TRUE(test::readLines(list).value(0).contains(s(u"( 5件)")));
                EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("prog/sortdt.txt"))));
            } else {
                // A file that does not fit gives a message naming the sort file's path and an end
                // message with nothing after ERC=. Nothing is listed or printed, and sortdt.txt
                // stays.
                EXPECT_EQ(prompts,
                          QStringList({s(u"★エラー･･･書誌事項ファイル(bij)か，ソートデータが無い\nソートデータ： ") +
                                           dir.file(QStringLiteral("prog/sortdt.txt")),
                                       s(u"終了 (QZAB2-2) ERC=")}));
                EXPECT_TRUE(titles.isEmpty());
                EXPECT_FALSE(QFile::exists(list));
                EXPECT_TRUE(printed.ops().empty());
                EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("prog/sortdt.txt"))));
            }
        }
    }
}
