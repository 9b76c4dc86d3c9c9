/*
 * Runs the processed-file job (PatWeb3K) from the start window in scripted sessions and checks its
 * two outputs: the three-a-page print and the split into individual files under a "-KOB" folder.
 * ProcessedDrive builds one processed file and a clip route for the first two tests. FootRoad runs
 * any script against its data folder and keeps the dialog texts and, through TOVRIN_PRINT_LOG, the
 * printed text of its latest run. The foot test feeds a server page and a browser-saved copy
 * through PatWeb3, PatWebF and PatWeb3K in turn. The Chromium tests resave a processed file and
 * compare what readProcessed gathers from the copy with what it gathers from the file the program
 * wrote.
 */
#include "support/FullRecordPage.h"
#include "ScriptRunner.h"
#include "platform/Cp932.h"
#include "platform/FileReplace.h"
#include "shared/ProgramMarks.h"
#include "support/BrowserSavedPage.h"
#include "support/Chromium.h"
#include "support/LoopbackServer.h"
#include "support/PatentWebPage.h"
#include "support/ProcessedPatentWebFile.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {
// Fixture with a processed file of four records in data/result.htm: the first carries the only
// image, and the second is marked unneeded with a memo.
struct ProcessedDrive {
    test::TempDir dir;
    test::LoopbackServer server;
    drive::ScriptRunner::Options options;

    ProcessedDrive()
    {
        auto records = test::NumberedProcessedRecords(4);
        records[1].unneeded = true;
        records[1].memo = QStringLiteral("要確認");
        // Only record 0 keeps its clip, so the single server route for US5123451 covers every
        // image request the job makes.
        for (int i = 1; i < 4; ++i) records[i].clip.clear();
        dir.write(QStringLiteral("data/result.htm"), test::ProcessedFile(records));
        server.on("/cgi-bin/getclip?ticket=&patent=US5123451", {200, test::ClipPng(60, 40), "image/png"});
        options.logPath = dir.file(QStringLiteral("log.jsonl"));
        options.pdfPath = dir.file(QStringLiteral("out.pdf"));
    }
    // Start window → the processed file → the option → "ＯＫ", then the job's answers.
    bool run(const QString& option, const QStringList& answers, QString* error)
    {
        // Command4 and the chosen option are dumped before the option is clicked, so the log holds
        // their captions for dumped().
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
        // Each answer becomes an "answer" line placed before the click on Command1; for example,
        // {"text:Y", "OK"} gives "answer text:Y" and "answer OK".
        for (const QString& a : answers) script << QStringLiteral("answer ") + a;
        script << QStringLiteral("click KEISIKI.Command1") << QStringLiteral("expect-end");
        drive::ScriptRunner runner(options);
        // The script runs under the program name "patweb3k", and the runner's error is copied out
        // whether or not the run succeeded.
        const bool ok = runner.run(script, QStringLiteral("patweb3k"));
        *error = runner.error();
        return ok;
    }
    // Returns caption and text joined, from the first log entry for the control, so whichever of
    // the two the control logged fills the result; it is empty when the control never appears.
    QString dumped(const QString& control) const
    {
        for (const auto& e : test::logEntries(options.logPath))
            if (e.value(QStringLiteral("control")).toString() == control)
                return e.value(QStringLiteral("caption")).toString() + e.value(QStringLiteral("text")).toString();
        return {};
    }
    // True as soon as any log entry names the window, false if none does.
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
    ASSERT_TRUE(d.run(QStringLiteral("Option5"), {QStringLiteral("text:Y"), QStringLiteral("OK"), QStringLiteral("OK")},
                      &error))
        << error.toStdString();
    EXPECT_EQ(d.dumped(QStringLiteral("KEISIKI.Command4")), QStringLiteral("PatentWeb／Next付きﾌｧｲﾙ"));
    EXPECT_EQ(d.dumped(QStringLiteral("KEISIKI.Option5")), QStringLiteral("個別ﾌｧｲﾙ作成"));
    EXPECT_TRUE(d.shown(QStringLiteral("PatWeb3K")));
    // The split writes into a folder beside the processed file, named after it plus "-KOB".
    const QString folder = d.dir.file(QStringLiteral("data/result-KOB"));
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    // One file per record, the unneeded record included, so four files for four records.
    ASSERT_EQ(files.size(), 4) << files.join(QLatin1Char(' ')).toStdString();
    // Record 1, the unneeded one with the memo, lands in US5123452B1.htm; files are CP932, so they
    // are decoded before matching.
    const QString page = platform::cp932::decode(test::readAll(folder + QStringLiteral("/US5123452B1.htm")));
    EXPECT_TRUE(page.startsWith(QStringLiteral("<HTML><!個別ファイル，Tovrin，Patent Web>\r\n")));
    EXPECT_TRUE(page.contains(QStringLiteral("<B>■不要■</B>")));
    EXPECT_TRUE(page.contains(QStringLiteral("【メモ】 要確認")));
    const QString first = platform::cp932::decode(test::readAll(folder + QStringLiteral("/US5123451B1.htm")));
    // The first record's image tag asks getclip with an empty ticket and the number with its kind
    // code, and the quote closes right after it.
    EXPECT_TRUE(first.contains(QStringLiteral("getclip?ticket=&patent=US5123451B1\"")));
}

TEST(PatWeb3KDrive, StartWindowToTheThreeAPagePrint)
{
    ProcessedDrive d;
    QString error;
    ASSERT_TRUE(d.run(QStringLiteral("Option1"), {QStringLiteral("text:Y"), QStringLiteral("OK")}, &error))
        << error.toStdString();
    EXPECT_TRUE(d.shown(QStringLiteral("PatWeb3K")));
    const QString text = test::pdfText(d.options.pdfPath);
    EXPECT_TRUE(text.contains(QStringLiteral("US5123452 B1"))) << text.toStdString();
    // The unneeded record is still printed by number, but its "不要" mark is not.
    EXPECT_FALSE(text.contains(QStringLiteral("不要")));
    EXPECT_TRUE(text.contains(QStringLiteral("Laminated sheet material number 4")));
    EXPECT_TRUE(text.contains(QStringLiteral("- 2 -")));
}

namespace {
// A Patent Web page with the foot the server writes after its last record, made into a processed
// file by PatWebF and then printed or split by PatWeb3K, each from the start window.
// PatWebF from the options window on page.htm, its processed file named page-F.htm.
const QStringList kPatWebFToPageF = {QStringLiteral("click KEISIKI.Option5"), QStringLiteral("click KEISIKI.Option21"),
                                     QStringLiteral("answer text:page-F.htm"), QStringLiteral("answer text:Y"),
                                     QStringLiteral("answer OK")};

// Runs any script on the files in its data folder and may be reused within a test: each run
// deletes the print log and rebuilds messages, so printed() and messages describe the latest run
// only.
struct FootRoad {
    test::TempDir dir;
    test::LoopbackServer server;
    // These initializers call dir.file, which works only because dir is declared above them and so
    // is built first.
    QString printLog = dir.file(QStringLiteral("print.jsonl"));
    QString pdf = dir.file(QStringLiteral("out.pdf"));
    QStringList messages;

    FootRoad()
    {
        // Every getclip path gets a 60×40 PNG, whatever its ticket or patent; the responder
        // returns nullopt for any other path.
        server.responder = [](const test::LoopbackServer::Request& q) -> std::optional<test::LoopbackServer::Reply> {
            if (!q.path.startsWith("/cgi-bin/getclip")) return std::nullopt;
            return test::LoopbackServer::Reply{200, test::ClipPng(60, 40), "image/png"};
        };
    }
    bool run(const QString& file, const QStringList& job, QString* error)
    {
        QStringList script{QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
                           QStringLiteral("data-root ") + dir.file(QStringLiteral("home")),
                           QStringLiteral("host patentweb.example.com ") + server.hostPort(),
                           QStringLiteral("open FileSel"),
                           QStringLiteral("set FileSel.Dir1 ") + dir.file(QStringLiteral("data")),
                           QStringLiteral("set FileSel.File1 ") + file,
                           QStringLiteral("click FileSel.Command1")};
        script << job << QStringLiteral("click KEISIKI.Command1") << QStringLiteral("expect-end");
        drive::ScriptRunner::Options options;
        options.logPath = dir.file(QStringLiteral("log.jsonl"));
        options.pdfPath = pdf;
        QFile::remove(printLog); // each run's own operations
        // The variable is set just around the run, which points the print operations at printLog;
        // unsetting it afterwards keeps later runners in the process from inheriting it.
        qputenv("TOVRIN_PRINT_LOG", printLog.toLocal8Bit());
        bool ok = false;
        {
            // The runner is scoped so that its error is copied and it is destroyed before the
            // variable is unset and the log is read.
            drive::ScriptRunner runner(options);
            ok = runner.run(script, QStringLiteral("foot"));
            *error = runner.error();
        }
        qunsetenv("TOVRIN_PRINT_LOG");
        messages.clear();
        // Only entries with a "dialog" key count as messages; the tests compare messages.last()
        // with each job's closing text.
        for (const auto& e : test::logEntries(options.logPath))
            if (e.contains(QStringLiteral("dialog"))) messages << e.value(QStringLiteral("text")).toString();
        return ok;
    }
    QStringList printed() const
    {
        QStringList out;
        // One entry per print operation, in log order; an operation without text adds an empty
        // string.
        for (const auto& op : test::logEntries(printLog)) out << op.value(QStringLiteral("text")).toString();
        return out;
    }
};
} // namespace

// PatWebF then PatWeb3K on a page that ends with the server's copyright foot, in the server's form
// and as saved today: the print counts " 1 / 3 " to " 3 / 3 " only and prints each record's US
// and international classes as PatWeb3 does, its abstract and its priority; the split writes
// three files and names nothing as unwritten.
TEST(PatWeb3KDrive, ThePagesFootIsNoRecord)
{
    // The class block after the abstract, where the server writes it.
    QStringList page;
    // The page's own class lines are dropped, and after each abstract line the US class,
    // international class and priority lines are inserted in that order.
    for (const QString& line : test::fullRecordPage(test::threeFullRecords())) {
        if (line.contains(QStringLiteral("Class:</B>"))) continue;
        page << line;
        if (line.startsWith(QStringLiteral("<B>Abstract:")))
            page << QStringLiteral("<B>US.Class:</B> 318254<P>") << QStringLiteral("<B>Int'l Class:</B> H02P 6/00<P>")
                 << QStringLiteral("<B>Priority: </B>JP 10-123456 19980610<P>");
    }
    page.last() =
        QStringLiteral("<HR><font size=-1>&copy; 2003 Patent Web, Inc. All rights reserved.</font></BODY></HTML>");
    // The same page in two byte forms: the lines as platform::encodeLines writes them, and the
    // joined page as AsSavedByBrowser rewrites it, stored as UTF-8.
    const struct {
        const char* name;
        QByteArray bytes;
    } forms[] = {
        {"server", platform::encodeLines(page)},
        {"saved today", test::AsSavedByBrowser(page.join(QStringLiteral("\n")) + QStringLiteral("\n")).toUtf8()},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        // Each form gets a fresh FootRoad with its own temporary folder, so the two forms' outputs
        // never mix.
        FootRoad road;
        QString error;
        road.dir.write(QStringLiteral("data/page.htm"), form.bytes);
        // Print operations containing "<H02P" are the class lines; the lambda re-reads the print
        // log each time, so it always shows the latest run.
        const auto classLines = [&road] { return road.printed().filter(QStringLiteral("<H02P")); };
        // PatWeb3 on the page itself, for its class lines.
        ASSERT_TRUE(road.run(
            QStringLiteral("page.htm"),
            {QStringLiteral("click KEISIKI.Option1"), QStringLiteral("answer text:Y"), QStringLiteral("answer OK")},
            &error))
            << error.toStdString();
        const QStringList pageClasses = classLines();
        ASSERT_EQ(pageClasses.size(), 3);
        // The US class 318254 from the page is printed as "318/254" followed by a space.
        EXPECT_TRUE(pageClasses[0].startsWith(QStringLiteral("318/254 "))) << pageClasses[0].toStdString();

        // PatWebF turns page.htm into data/page-F.htm; the later runs read that file.
        ASSERT_TRUE(road.run(QStringLiteral("page.htm"), kPatWebFToPageF, &error)) << error.toStdString();
        ASSERT_EQ(road.messages.last(), QStringLiteral("終了 (PatWebF)"));

        ASSERT_TRUE(road.run(
            QStringLiteral("page-F.htm"),
            {QStringLiteral("click KEISIKI.Option1"), QStringLiteral("answer text:Y"), QStringLiteral("answer OK")},
            &error))
            << error.toStdString();
        EXPECT_EQ(road.messages.last(), QStringLiteral("終了 (PatWeb3K)"));
        const QStringList printed = road.printed();
        QStringList counters;
        // Only the counters of a three-page total end in "/ 3 "; exactly " 1 / 3 " to " 3 / 3 "
        // shows that the foot added no record.
        for (const QString& t : printed)
            if (t.endsWith(QStringLiteral("/ 3 "))) counters << t;
        EXPECT_EQ(counters,
                  (QStringList{QStringLiteral(" 1 / 3 "), QStringLiteral(" 2 / 3 "), QStringLiteral(" 3 / 3 ")}));
        EXPECT_FALSE(printed.contains(QStringLiteral("No Assignee")));
        // PatWeb3K must print the same class lines as PatWeb3 did on the page itself.
        EXPECT_EQ(classLines(), pageClasses);
        // The issue line ends before the classes moved into it: the abstract and priority follow.
        for (const auto& rec : test::threeFullRecords())
            EXPECT_EQ(printed.filter(rec.abstract).size(), 1) << rec.abstract.toStdString();
        // Each of the three records prints its date in parentheses once and its priority line
        // once, so neither is lost after the moved classes.
        EXPECT_EQ(printed.filter(QStringLiteral("(2001.01.05)")).size(), 3);
        EXPECT_EQ(printed.filter(QStringLiteral("優先;JP 10-123456 19980610")).size(), 3);

        ASSERT_TRUE(road.run(QStringLiteral("page-F.htm"),
                             {QStringLiteral("click KEISIKI.Option5"), QStringLiteral("answer text:Y"),
                              QStringLiteral("answer OK"), QStringLiteral("answer OK")},
                             &error))
            << error.toStdString();
        EXPECT_EQ(road.messages.last(), QStringLiteral("終了 (PatWeb3K)"));
        // The split files are named by number and kind code; entryList sorts them by name, so the
        // DE file comes first.
        const QString folder = road.dir.file(QStringLiteral("data/page-F-KOB"));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
                  (QStringList{QStringLiteral("DE19912345A1.htm"), QStringLiteral("US20030012345A1.htm"),
                               QStringLiteral("US5123456B1.htm")}));
        // After the split, no file in data/ has "個別ファイル" in its name.
        EXPECT_TRUE(
            QDir(road.dir.file(QStringLiteral("data"))).entryList({QStringLiteral("*個別ファイル*")}).isEmpty());
    }
}

namespace {
// What the start window and the processed file's road read of a processed file: the kind shown,
// the three-a-page print, and the split's files with their marker line, memo blocks, memo text,
// "不要" mark and image tag.
struct ProcessedRead {
    // Caption of KEISIKI.Command4 from the print run; if the control was logged more than once,
    // the last entry wins.
    QString kind;
    // Text of each print operation of the print run, in order.
    QStringList printed;
    // The split's file names, sorted by name.
    QStringList files;
    // One string per file, in the order of files: first line, memo block count, memo text, "不要" or
    // empty, and the image tag up to its '>', joined by '|'.
    QStringList pages;
};
// Runs the print, then the split, on name.htm and fills a ProcessedRead. Only EXPECT is used,
// because gtest's fatal assertions need a void function, so a failing run still returns what was
// read.
ProcessedRead readProcessed(FootRoad& road, const QString& name)
{
    ProcessedRead out;
    QString error;
    EXPECT_TRUE(road.run(name + QStringLiteral(".htm"),
                         {QStringLiteral("dump KEISIKI.Command4"), QStringLiteral("click KEISIKI.Option1"),
                          QStringLiteral("answer text:Y"), QStringLiteral("answer OK")},
                         &error))
        << error.toStdString();
    for (const auto& e : test::logEntries(road.dir.file(QStringLiteral("log.jsonl"))))
        if (e.value(QStringLiteral("control")).toString() == QStringLiteral("KEISIKI.Command4"))
            out.kind = e.value(QStringLiteral("caption")).toString();
    out.printed = road.printed();
    EXPECT_TRUE(road.run(name + QStringLiteral(".htm"),
                         {QStringLiteral("click KEISIKI.Option5"), QStringLiteral("answer text:Y"),
                          QStringLiteral("answer OK"), QStringLiteral("answer OK")},
                         &error))
        << error.toStdString();
    // value() gives an empty string when messages is empty, where last() must not be called, so a
    // run without dialogs fails this check instead of crashing.
    EXPECT_EQ(road.messages.value(road.messages.size() - 1), QStringLiteral("終了 (PatWeb3K)"));
    const QString folder = road.dir.file(QStringLiteral("data/") + name + QStringLiteral("-KOB"));
    out.files = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& file : out.files) {
        const QString page = platform::cp932::decode(test::readAll(folder + QLatin1Char('/') + file));
        int memoBlocks = 0;
        // Each search starts at the previous match's end, so n kMemoStart marks count n and none
        // counts 0.
        for (auto m = shared::findProgramMark(page, shared::kMemoStart); m;
             m = shared::findProgramMark(page, shared::kMemoStart, m.end()))
            ++memoBlocks;
        const auto image = shared::findProgramMark(page, shared::kImageTag);
        // The first field is the text before the first CRLF, which is the file's marker line.
        out.pages << QStringList{page.section(QStringLiteral("\r\n"), 0, 0), QString::number(memoBlocks),
                                 shared::textBetweenMarks(page, shared::kMemoOpen, shared::kMemoClose),
                                 shared::hasProgramMark(page, shared::kUnneededTest) ? QStringLiteral("不要")
                                                                                     : QString(),
                                 image ? page.mid(image.at, page.indexOf(QLatin1Char('>'), image.at) - image.at)
                                       : QString()}
                         .join(QLatin1Char('|'));
    }
    return out;
}
// The processed file `name` in data/ as headless Chromium writes it back, in the page's own set,
// as "resaved-" + name.
void resave(FootRoad& road, const QString& name)
{
    const QByteArray dom = test::chromiumDom(road.dir.file(QStringLiteral("data/") + name + QStringLiteral(".htm")));
    ASSERT_TRUE(dom.contains("<!--Tovrin-->")) << dom.toStdString();
    ASSERT_TRUE(dom.contains("<hr>")) << dom.toStdString();
    road.dir.write(QStringLiteral("data/resaved-") + name + QStringLiteral(".htm"),
                   platform::cp932::encode(QString::fromUtf8(dom)));
}
} // namespace

// A processed file that a colleague opened in a browser and saved again: the start window takes
// it as a processed file, and its print and its split read the same records as from the file
// the program wrote.
TEST(PatWeb3KDrive, AProcessedFileABrowserSavedAgainReadsAsTheOriginal)
{
    if (!test::hasChromium()) GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
    FootRoad road;
    // The page is written line by line; PatWebF then makes page-F.htm, and that is the file the
    // browser resaves.
    road.dir.writeLines(QStringLiteral("data/page.htm"), test::fullRecordPage(test::threeFullRecords()));
    QString error;
    ASSERT_TRUE(road.run(QStringLiteral("page.htm"), kPatWebFToPageF, &error)) << error.toStdString();
    ASSERT_EQ(road.messages.last(), QStringLiteral("終了 (PatWebF)"));
    resave(road, QStringLiteral("page-F"));
    // Both files go through the same print and split. The original's kind, three files and three
    // counters are asserted first, so that the comparison is between two full three-record reads.
    const ProcessedRead original = readProcessed(road, QStringLiteral("page-F"));
    ASSERT_EQ(original.kind, QStringLiteral("PatentWeb／Next付きﾌｧｲﾙ"));
    ASSERT_EQ(original.files.size(), 3);
    ASSERT_EQ(original.printed.filter(QStringLiteral(" / 3 ")).size(), 3);
    const ProcessedRead resaved = readProcessed(road, QStringLiteral("resaved-page-F"));
    EXPECT_EQ(resaved.kind, original.kind);
    EXPECT_EQ(resaved.printed, original.printed);
    EXPECT_EQ(resaved.files, original.files);
    EXPECT_EQ(resaved.pages, original.pages);
}

// The same with the translation, the memo and the "不要" mark the program writes into a
// processed file: the print's translation and memo, and each individual file's memo block, mark
// and image, as from the original.
TEST(PatWeb3KDrive, AProcessedFileABrowserSavedAgainKeepsItsTranslationMemoAndMark)
{
    if (!test::hasChromium()) GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
    // Record 0 gets a translated title, a translated text and a memo, record 1 the unneeded mark,
    // and record 2 nothing extra.
    auto records = test::NumberedProcessedRecords(3);
    records[0].translatedTitle = QStringLiteral("積層シート材");
    records[0].translatedText = QStringLiteral("【抄録】二層のシートを薄い接着膜で貼り合わせる。");
    records[0].memo = QStringLiteral("要確認");
    records[1].unneeded = true;
    FootRoad road;
    road.dir.write(QStringLiteral("data/result.htm"), test::ProcessedFile(records));
    resave(road, QStringLiteral("result"));
    const ProcessedRead original = readProcessed(road, QStringLiteral("result"));
    // The original's print carries the translated text and the memo once each before it is
    // compared with the copy.
    ASSERT_EQ(original.printed.filter(QStringLiteral("貼り合わせる")).size(), 1);
    ASSERT_EQ(original.printed.filter(QStringLiteral("【メモ】 要確認")).size(), 1);
    const ProcessedRead resaved = readProcessed(road, QStringLiteral("resaved-result"));
    EXPECT_EQ(resaved.kind, original.kind);
    // told keeps only the counters, the number lines, lines with 【 (such as the memo and the
    // translated text), the translated title and the English titles, so the two prints are
    // compared on just those lines.
    const auto told = [](const QStringList& printed) {
        QStringList out;
        for (const QString& t : printed)
            if (t.contains(QStringLiteral(" / 3 ")) || t.startsWith(QStringLiteral("US512345")) ||
                t.contains(QStringLiteral("【")) || t.contains(QStringLiteral("積層")) ||
                t.startsWith(QStringLiteral("Laminated")))
                out << t;
        return out;
    };
    EXPECT_EQ(told(resaved.printed), told(original.printed));
    EXPECT_EQ(resaved.files, original.files);
    EXPECT_EQ(resaved.pages, original.pages);
}
