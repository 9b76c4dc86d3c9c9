/*
 * Runs the job window directly for each output kind over a fresh three-document batch, with state
 * lines that set what the start and options windows would leave, then checks the end message and
 * the output's text. Each case builds the script of state lines, queued answers and the window to
 * open, runs it through ScriptRunner with a JSON-lines log and a PDF path, and reads back either
 * the PDF text or the list file decoded from CP932. promptTexts recovers the dialog texts from
 * that log.
 */
#include "ScriptRunner.h"
#include "support/Text.h"
#include "platform/Cp932.h"
#include "support/DocFolderBuilder.h"
#include "support/TempDir.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {
using tovrin::test::s;

// Gathers the text of each logged dialog in log order. A line that is not a JSON object, such as
// the empty one after the final newline, parses to an empty object and is skipped.
QStringList promptTexts(const QString& logPath)
{
    QStringList out;
    for (const auto& line : test::readAll(logPath).split('\n')) {
        const QJsonObject e = QJsonDocument::fromJson(line).object();
        if (e.contains(QStringLiteral("dialog"))) out << e.value(QStringLiteral("text")).toString();
    }
    return out;
}

using tovrin::test::pdfText;
} // namespace

// Each of the runner's own outputs from the job runner window to its end message, over a small
// batch folder: the printed kinds to a PDF read back by pdftotext, the list kinds to their files.
TEST(OutputsDrive, EveryOutputKindRunsToItsEndMessage)
{
    // fileName is empty for the printed kinds, which then go to the PDF. listKind feeds
    // ListFileKind, and only the table case sets it, to 3.
    struct Case {
        const char* code;
        const char* fileName;
        int listKind;
        QString expected; // in the PDF text or the list file
    } cases[] = {
        {"1", "", 0, s(u"架空の装置3")},
        {"31", "", 0, s(u"架空の装置3")},
        {"3", "", 0, s(u"架空の課題2を解決する。")},
        {"5", "L.TXT", 0, QStringLiteral("{\\rtf1")},
        {"6", "L6.TXT", 0, QStringLiteral("- 3 -     -Morvel-")},
        {"7", "L7.TXT", 0, s(u"架空の装置2；架空の課題2を解決する。")},
        {"8", "L8.HTM", 0, s(u"<B>架空の装置1</B>；架空の課題1を解決する。")},
        {"8", "T8.HTM", 3, s(u"<table border=1>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.fileName);
        test::TempDir dir;
        auto docs = test::publishedApplications(3);
        // Every document gets a front drawing, so the Word case below counts exactly three
        // pictures.
        for (auto& d : docs) d.drawing();
        const QString batch = dir.file(QStringLiteral("data/batch"));
        const auto folders = test::writeBatch(batch, docs);
        QStringList script = {
            QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
            QStringLiteral("data-root ") + dir.file(QStringLiteral("root")),
            QStringLiteral("state ProductTitle TovrinEx"),
            QStringLiteral("state VersionText V8.342"),
            QStringLiteral("state InputKind 1"),
            QStringLiteral("state OutputModeCode ") + QString::fromLatin1(c.code),
            QStringLiteral("state OutputOrder 1"),
            QStringLiteral("state SortMode 1"),
            QStringLiteral("state PrintSelection 1"),
            QStringLiteral("state ServerChoice 1"),
            QStringLiteral("state ServerAddress srv1.example.test"),
            QStringLiteral("state ListFileKind %1").arg(c.listKind),
            QStringLiteral("state OutputFileName ") + QString::fromLatin1(c.fileName),
            s(u"state OutputOrderText 番号（古い順）"),
            QStringLiteral("state DataFolder ") + dir.file(QStringLiteral("data")),
            QStringLiteral("state SourceFolder ") + batch,
            QStringLiteral("state FolderTotal 1"),
            QStringLiteral("state ItemCount 3"),
        };
        // Index 12 is the OutputFileName line, counted from the top of the list above, so printed
        // kinds run without that state at all. A line added above it shifts the index.
        if (QString::fromLatin1(c.fileName).isEmpty()) script.removeAt(12);
        // ItemFolders is keyed from 1, so folder i of writeBatch becomes ItemFolders(1,i+1). Three
        // entries match ItemCount 3.
        for (int i = 0; i < 3; ++i)
            script << QStringLiteral("state ItemFolders(1,%1) %2").arg(i + 1).arg(folders[size_t(i)]);
        // Y answers the count question and OK the end message. Opening QZAB2 starts the job
        // itself, without the start and options windows.
        script << QStringLiteral("answer text:Y") << QStringLiteral("answer OK") << QStringLiteral("open QZAB2")
               << QStringLiteral("expect-end");

        drive::ScriptRunner::Options options;
        options.logPath = dir.file(QStringLiteral("log.jsonl"));
        options.pdfPath = dir.file(QStringLiteral("out.pdf"));
        drive::ScriptRunner runner(options);
        ASSERT_TRUE(runner.run(script, QStringLiteral("outputs"))) << runner.error().toStdString();
        EXPECT_EQ(promptTexts(options.logPath).last(), s(u"終了 (QZAB2-2) ERC=910"));

        QString text;
        const QString fileName = QString::fromLatin1(c.fileName);
        if (fileName.isEmpty()) {
            text = pdfText(options.pdfPath);
            EXPECT_TRUE(text.contains(s(u"特開2001-000001")));
        } else {
            // Code 5 is given L.TXT, but its list is read from L.doc in the data folder.
            const QString path =
                dir.file(QStringLiteral("data/") + (c.code == std::string("5") ? QStringLiteral("L.doc") : fileName));
            text = platform::cp932::decode(test::readAll(path));
            if (c.code == std::string("5")) EXPECT_EQ(text.count(QStringLiteral("{\\pict\\pngblip")), 3);
        }
        EXPECT_TRUE(text.contains(c.expected)) << text.left(2000).toStdString();
        // No kind may leave tokkyo.bmp in the program folder.
        EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("prog/tokkyo.bmp"))));
    }
}
