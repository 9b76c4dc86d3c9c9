#include "../BatchFixture.h"

#include "ScriptRunner.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

using tovrin::test::logEntries;

using tovrin::test::pdfText;

} // namespace

// Batch data with an output-mode code of a batch print window goes from the job runner's sort
// pass to that window, which prints the whole job, shows its end message and ends the program;
// the runner shows no end code of its own.
TEST(BatchDrive, JobRunnerHandsTheSortedDocumentsToEachPrintWindow)
{
    struct Case {
        const char* code;
        const char* window;
        const char* end;
    } cases[] = {{"12", "QZAB21", " 終了 (QZAB21-1) "}, {"22", "QZAB22", "終了 (QZAB22)"}, {"212", "QZAB212", "終了 (QZAB212-1)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        test::TempDir dir;
        std::vector<test::DocFolderBuilder> docs;
        for (int i = 1; i <= 4; ++i)
            docs.push_back(test::plainDoc(S("AA9800000%1").arg(i), S("紙送り装置その%1").arg(i))
                               .abstract({S("【要約】"), S("【課題】紙を確実に送る。")})
                               .field({S("【技術分野】本発明は、画像処理装置に関する。")})
                               .drawing());
        const auto folders = test::writeBatch(dir.file(S("data/batch")), docs);
        QStringList script = {
            S("program-folder ") + dir.file(S("prog")), S("data-root ") + dir.file(S("home")),
            S("today 2026-03-09"), S("state ProductTitle TovrinEx"), S("state VersionText V8.342"),
            S("state BulletGlyph ●"), S("state InputKind 1"), S("state OutputModeCode ") + S(c.code),
            S("state OutputOrder 1"), S("state OutputOrderText 番号順"), S("state SortMode 1"),
            S("state PrintSelection 1"), S("state InputFileName ") + dir.file(S("data/batch")),
            S("state ItemCount 4"), S("state FolderTotal 1")};
        for (int i = 0; i < 4; ++i) script << S("state ItemFolders(1,%1) %2").arg(i + 1).arg(folders[size_t(i)]);
        script << S("answer text:Y") << S("answer OK") << S("open QZAB2") << S("expect-end");
        drive::ScriptRunner::Options options;
        options.logPath = dir.file(S("log.jsonl"));
        options.pdfPath = dir.file(S("batch.pdf"));
        drive::ScriptRunner runner(options);
        const bool ok = runner.run(script, S("batch"));
        QStringList windows, prompts;
        for (const auto& e : logEntries(options.logPath)) {
            if (e.value(S("event")).toString() == S("open")) windows << e.value(S("window")).toString();
            if (e.contains(S("dialog"))) prompts << e.value(S("text")).toString();
        }
        ASSERT_TRUE(ok) << runner.error().toStdString() << "\n" << windows.join(S(" ")).toStdString() << "\n"
                        << prompts.join(S(" | ")).toStdString();
        EXPECT_EQ(windows, (QStringList{S("QZAB2"), S(c.window)}));
        EXPECT_EQ(prompts.last(), S(c.end));
        for (const auto& p : prompts) EXPECT_FALSE(p.contains(S("G43"))) << p.toStdString();
        const QString text = pdfText(options.pdfPath);
        for (const char* want : {"紙送り装置その1", "紙送り装置その4", "TovrinEx V8.342 for Morvel", "特開2001-012345"})
            EXPECT_TRUE(text.contains(S(want))) << want << "\n" << text.toStdString();
        EXPECT_LT(text.indexOf(S("紙送り装置その1")), text.indexOf(S("紙送り装置その2")));
        EXPECT_TRUE(text.contains(QRegularExpression(S("-\\s*1\\s*-"))));
        EXPECT_FALSE(QFile::exists(dir.file(S("prog/sortdt.txt"))));
        const QByteArray keep = qgetenv("BATCH_PDF_DIR");
        if (!keep.isEmpty()) QFile::copy(options.pdfPath, QString::fromLocal8Bit(keep) + S("/") + S(c.window) + S(".pdf"));
    }
}
