#include "ScriptRunner.h"
#include "support/DocFolderBuilder.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// Five documents of one batch folder, chosen in the start window: a scripted session to the
// options window, its log (prompts and the end) and its PDF.
struct FiveDocuments {
    test::TempDir dir;
    QString data = dir.file(QStringLiteral("data"));
    QStringList script;
    drive::ScriptRunner::Options options;
    QStringList prompts;
    QString end;

    FiveDocuments()
    {
        std::vector<test::DocFolderBuilder> docs;
        for (int i = 1; i <= 5; ++i)
            docs.push_back(
                test::DocFolderBuilder(QStringLiteral("%1").arg(20010000 + i, 10, 10, QLatin1Char('0')))
                    .tag(QStringLiteral("公開番号"), QStringLiteral("特開２００１－%1").arg(i, 6, 10, QLatin1Char('0')))
                    .title(QStringLiteral("架空の装置%1").arg(i))
                    .abstract({QStringLiteral("【課題】架空の課題。")}));
        test::writeBatch(data + QStringLiteral("/batch"), docs);
        script = {
            QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
            QStringLiteral("data-root ") + dir.file(QStringLiteral("home")),
            QStringLiteral("today 2026-01-05"),
            QStringLiteral("open FileSel"),
            QStringLiteral("set FileSel.Dir1 ") + data + QStringLiteral("/batch"),
            QStringLiteral("click FileSel.Command1"),
        };
        options.logPath = dir.file(QStringLiteral("log.jsonl"));
        options.pdfPath = dir.file(QStringLiteral("out.pdf"));
    }
    // Runs the script with `tail`, then reads the log.
    bool run(const QStringList& tail, QString* error)
    {
        bool ok = false;
        {
            drive::ScriptRunner runner(options);
            ok = runner.run(script + tail, QStringLiteral("abort"));
            *error = runner.error();
        }
        for (const auto& e : test::logEntries(options.logPath)) {
            if (e.contains(QStringLiteral("dialog"))) prompts << e.value(QStringLiteral("text")).toString();
            if (e.contains(QStringLiteral("end"))) end = e.value(QStringLiteral("end")).toString();
        }
        return ok;
    }
};

} // namespace

// A scripted session presses "中止" while a text-list job (code "6") runs over five documents:
// the program ends without the job's end, no list file is left, the sort file stays.
TEST(AbortDrive, AbortPressedWhileTheJobRuns)
{
    FiveDocuments f;
    QString error;
    ASSERT_TRUE(f.run(
        {
            QStringLiteral("click KEISIKI.Option5"),  // ﾌｧｲﾙ作成
            QStringLiteral("click KEISIKI.Option19"), // text list: code "6"
            // The progress line reads " 2 / 5 " at the second document.
            QStringLiteral("on-text QZAB2.Picture3 \" 2 / 5\" click QZAB2.Command1"),
            QStringLiteral("answer OK"),     // the list file's name
            QStringLiteral("answer text:Y"), // the count is right
            QStringLiteral("answer Yes"),    // 中止しますか？
            QStringLiteral("click KEISIKI.Command1"),
            QStringLiteral("expect-end"),
        },
        &error))
        << error.toStdString();
    ASSERT_EQ(f.prompts.size(), 3);
    EXPECT_EQ(f.prompts.last(), QStringLiteral("中止しますか？")); // no end message after it
    EXPECT_EQ(f.end, QStringLiteral("中止しますか？"));
    EXPECT_FALSE(QFile::exists(f.data + QStringLiteral("/QZ260105.TXT")));
    EXPECT_TRUE(QDir(f.data).entryList(QDir::Files).isEmpty()); // no list, no temporary file
    EXPECT_TRUE(QFile::exists(f.dir.file(QStringLiteral("prog/sortdt.txt"))));
}

// The runner window's close box in the middle of a printed job (three a page, five documents,
// closed at the fourth, so one page is done): it asks as "中止" does. Yes drops every page, so no
// PDF is written, and the program ends without the job's end; No goes on to the whole print.
TEST(AbortDrive, CloseBoxOfTheRunnerAsksAndYesLeavesNoPdf)
{
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        FiveDocuments f;
        QStringList tail = {
            QStringLiteral("click KEISIKI.Option1"),  // ３件/頁
            QStringLiteral("click KEISIKI.Option11"), // without drawings: code "1"
            QStringLiteral("on-text QZAB2.Picture3 \" 4 / 5\" close QZAB2"),
            QStringLiteral("answer text:Y"),                                  // the count is right
            yes ? QStringLiteral("answer Yes") : QStringLiteral("answer No"), // 中止しますか？
        };
        if (!yes) tail << QStringLiteral("answer OK"); // the end message
        tail << QStringLiteral("click KEISIKI.Command1") << QStringLiteral("expect-end");
        QString error;
        ASSERT_TRUE(f.run(tail, &error)) << error.toStdString();
        ASSERT_GE(f.prompts.size(), 2);
        EXPECT_EQ(f.prompts.at(1), QStringLiteral("中止しますか？"));
        if (yes) {
            EXPECT_EQ(f.prompts.size(), 2); // no end message
            EXPECT_EQ(f.end, QStringLiteral("中止しますか？"));
            EXPECT_FALSE(QFile::exists(f.options.pdfPath));
        } else {
            EXPECT_EQ(f.end, QStringLiteral("終了 (QZAB2-2) ERC=910"));
            const QString text = test::pdfText(f.options.pdfPath);
            for (int i = 1; i <= 5; ++i) EXPECT_TRUE(text.contains(QStringLiteral("架空の装置%1").arg(i))) << i;
        }
    }
}
