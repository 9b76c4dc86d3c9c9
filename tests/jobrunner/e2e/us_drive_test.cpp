#include "support/UsDocFolder.h"

#include "ScriptRunner.h"
#include "shared/SettingsFile.h"
#include "support/TempDir.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::test::us;

namespace {

using tovrin::test::logEntries;

using tovrin::test::pdfText;

// The state the options window leaves for a US job with `code` over the folders of `docs`,
// written into dir's "data/usbatch".
QStringList usJobScript(const test::TempDir& dir, const std::vector<UsDoc>& docs, const char* code)
{
    std::vector<test::DocFolderBuilder> builders;
    for (const auto& d : docs) builders.push_back(usFolder(d));
    const auto folders = test::writeBatch(dir.file(S("data/usbatch")), builders);
    QStringList script = {
        S("program-folder ") + dir.file(S("prog")),
        S("data-root ") + dir.file(S("home")),
        S("state ProductTitle TovrinEx"),
        S("state VersionText V8.342"),
        S("state InputKind 2"),
        S("state OutputModeCode ") + S(code),
        S("state OutputOrder 1"),
        S("state DataFolder ") + dir.file(S("data")),
        S("state ItemCount %1").arg(folders.size()),
    };
    for (size_t i = 0; i < folders.size(); ++i) script << S("state ItemFolders(1,%1) %2").arg(i + 1).arg(folders[i]);
    return script;
}

} // namespace

// US batch data as the options window leaves it goes from the job runner to the US job window,
// which prints three documents a page; the PDF is read back.
TEST(UsDrive, JobRunnerHandsUsBatchDataToTheUsJobWindow)
{
    test::TempDir dir;
    std::vector<test::DocFolderBuilder> builders;
    auto docs = threeDocs();
    docs[2].number = S("10123458"); // an eight-digit number, as every one since 2018
    for (const auto& d : docs) builders.push_back(usFolder(d));
    const auto folders = test::writeBatch(dir.file(S("data/usbatch")), builders);

    QStringList script = {
        S("program-folder ") + dir.file(S("prog")),
        S("data-root ") + dir.file(S("home")),
        S("state ProductTitle TovrinEx"),
        S("state VersionText V8.342"),
        S("state InputKind 2"),
        S("state OutputModeCode 12"),
        S("state OutputOrder 1"),
        S("state DataFolder ") + dir.file(S("data")),
        S("state ItemCount 3"),
    };
    for (int i = 0; i < 3; ++i) script << S("state ItemFolders(1,%1) %2").arg(i + 1).arg(folders[size_t(i)]);
    // What the window prints on itself, the drop clock's time too, is read by dump.
    script << S("answer text:Y") << S("answer OK")
           << S("on-text QZUS2.Picture3 \"1 /\" drop QZUS2.Frame1 ") + dir.path()
           << S("on-text QZUS2.Picture3 \"1 /\" dump QZUS2.Surface") << S("open QZAB2") << S("expect-end");
    drive::ScriptRunner::Options options;
    options.logPath = dir.file(S("log.jsonl"));
    options.pdfPath = dir.file(S("us.pdf"));
    drive::ScriptRunner runner(options);
    const bool ok = runner.run(script, S("us"));
    QStringList windows, prompts;
    for (const auto& e : logEntries(options.logPath)) {
        if (e.value(S("event")).toString() == S("open")) windows << e.value(S("window")).toString();
        if (e.contains(S("dialog"))) prompts << e.value(S("text")).toString();
    }
    ASSERT_TRUE(ok) << runner.error().toStdString() << "\n"
                    << windows.join(S(" ")).toStdString() << "\n"
                    << prompts.join(S(" | ")).toStdString();
    EXPECT_EQ(windows, (QStringList{S("QZAB2"), S("QZUS2")}));
    EXPECT_EQ(prompts.last(), S("終了 (QZUS2)"));
    QString surface;
    for (const auto& e : logEntries(options.logPath))
        if (e.value(S("control")).toString() == S("QZUS2.Surface")) surface = e.value(S("text")).toString();
    EXPECT_TRUE(surface.contains(S("全件数＝ 3 ←処理対象"))) << surface.toStdString();
    EXPECT_TRUE(surface.contains(S("出力順序=【古い順】"))) << surface.toStdString();
    EXPECT_TRUE(surface.contains(QRegularExpression(S("\\d\\d:\\d\\d:\\d\\d")))) << surface.toStdString();
    const QString text = pdfText(options.pdfPath);
    // Each number stands apart from the issue date that follows it on its line.
    for (const char* want : {"5,123,456 (Jun. 2, 1998)", "10123458 (Jul. 7, 1998)", "No Assignee",
                             "Sheet feeding apparatus", "Ink ribbon cassette", "TovrinEx V8.342 for Morvel"})
        EXPECT_TRUE(text.contains(S(want))) << want << "\n" << text.toStdString();
    EXPECT_LT(text.indexOf(S("5,123,456")), text.indexOf(S("10123458")));
    EXPECT_TRUE(text.contains(QRegularExpression(S("-\\s*1\\s*-")))); // the page number in the foot
    if (qEnvironmentVariableIsSet("US_PDF")) QFile::copy(options.pdfPath, qEnvironmentVariable("US_PDF"));
}

// The compact list of wide abstracts, printed to a PDF and read back with each word's box: every
// word ends within the paper's printable width, and the words in order are the whole abstract.
TEST(UsDrive, CompactListStaysOnThePaper)
{
    if (QProcess::execute(S("pdftotext"), {S("-v")}) < 0) GTEST_SKIP() << "no pdftotext";
    test::TempDir dir;
    QStringList script = usJobScript(dir, wideDocs(), "3");
    script << S("answer text:Y") << S("answer OK") << S("open QZAB2") << S("expect-end");
    drive::ScriptRunner::Options options;
    options.pdfPath = dir.file(S("us.pdf"));
    drive::ScriptRunner runner(options);
    ASSERT_TRUE(runner.run(script, S("us"))) << runner.error().toStdString();

    QProcess proc;
    proc.start(S("pdftotext"), {S("-bbox"), options.pdfPath, S("-")});
    ASSERT_TRUE(proc.waitForFinished(30000));
    const QString html = QString::fromUtf8(proc.readAllStandardOutput());
    const QRegularExpression page(S(R"re(<page width="([\d.]+)")re"));
    const auto pm = page.match(html);
    ASSERT_TRUE(pm.hasMatch());
    const double ptToMm = 25.4 / 72;
    const double paperMm = pm.captured(1).toDouble() * ptToMm;
    const QRegularExpression word(
        S(R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    QString words;
    int count = 0;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        SCOPED_TRACE(m.captured(3).toStdString());
        // Within the printable area, which ends 5 mm inside the paper's edge.
        EXPECT_LE(m.captured(2).toDouble() * ptToMm, paperMm - 5 + 0.2);
        words += m.captured(3);
        ++count;
    }
    EXPECT_GT(count, 50);
    QString abstract = wideAbstractText();
    abstract.remove(QLatin1Char(' '));
    EXPECT_TRUE(words.contains(abstract)) << words.toStdString();
    if (qEnvironmentVariableIsSet("US_PDF")) QFile::copy(options.pdfPath, qEnvironmentVariable("US_PDF"));
}

// Six US documents printed three a page, stopped at the fifth, when the first page is done: "中止"
// answered Yes, or the close box, ends the program without the end message and drops every page,
// so no PDF is written, as the runner and the batch printers do.
TEST(UsDrive, StoppedPrintLeavesNoPdf)
{
    const struct {
        const char* press;
        bool asks;
    } cases[] = {{"click QZUS2.Command1", true}, {"close QZUS2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        test::TempDir dir;
        std::vector<UsDoc> docs = threeDocs();
        for (auto d : threeDocs()) {
            d.folder.replace(S("US0512"), S("US0513"));
            docs.push_back(d);
        }
        QStringList script = usJobScript(dir, docs, "12");
        script << S("on-text QZUS2.Picture3 \" 5 / 6\" ") + S(c.press) << S("answer text:Y");
        if (c.asks) script << S("answer Yes");
        script << S("open QZAB2") << S("expect-end");
        drive::ScriptRunner::Options options;
        options.logPath = dir.file(S("log.jsonl"));
        options.pdfPath = dir.file(S("us.pdf"));
        {
            drive::ScriptRunner runner(options);
            ASSERT_TRUE(runner.run(script, S("us"))) << runner.error().toStdString();
        }
        QStringList prompts;
        for (const auto& e : logEntries(options.logPath))
            if (e.contains(S("dialog"))) prompts << e.value(S("text")).toString();
        for (const auto& p : prompts) EXPECT_FALSE(p.contains(S("終了"))) << p.toStdString();
        EXPECT_EQ(prompts.last(), c.asks ? S("中止しますか？") : S("件数は妥当ですか？\n\n処理を実行して良いですか？"));
        EXPECT_FALSE(QFile::exists(options.pdfPath));
    }
}

// "ﾌｧｲﾙ作成" on US data through the start and options windows, with "題名" stored from an earlier
// run: "題名" and "題名,分野" are not offered, and the stored one gives way to the first list the
// window offers as it loads; "分野リスト" (HTML) then goes to the US job window, which writes its
// HTML row list.
TEST(UsDrive, TitleTablesAreNotOfferedForUsData)
{
    test::TempDir dir;
    std::vector<test::DocFolderBuilder> builders;
    // Folders named by digits only, which the start window's batch-folder test takes.
    for (auto d : threeDocs()) {
        d.folder.replace(0, 2, S("00"));
        builders.push_back(usFolder(d));
    }
    test::writeBatch(dir.file(S("data/usbatch")), builders);
    QStringList settings = shared::settings::defaultLines(QString(), dir.file(S("data")));
    for (QString& line : settings) {
        if (line.startsWith(S("種類="))) line = S("種類=6");
        if (line.startsWith(S("リストファイル="))) line = S("リストファイル=5");
    }
    dir.writeLines(S("prog/QZsrk.INF"), settings);
    const QStringList script = {
        S("program-folder ") + dir.file(S("prog")),
        S("data-root ") + dir.file(S("home")),
        S("today 2026-01-05"),
        S("open FileSel"),
        S("set FileSel.Dir1 ") + dir.file(S("data/usbatch")),
        S("click FileSel.Command1"),
        S("click KEISIKI.Option5"), // ﾌｧｲﾙ作成
        S("dump KEISIKI.Option37"),
        S("dump KEISIKI.Option38"),
        S("dump KEISIKI.Option21"),
        S("click KEISIKI.Option21"), // 分野リスト (HTML)
        S("answer OK"),              // the list file's name
        S("answer text:Y"),          // the count is right
        S("answer OK"),              // 終了 (QZUS2)
        S("click KEISIKI.Command1"),
        S("expect-end"),
    };
    drive::ScriptRunner::Options options;
    options.logPath = dir.file(S("log.jsonl"));
    options.statePath = dir.file(S("state.json"));
    {
        drive::ScriptRunner runner(options);
        ASSERT_TRUE(runner.run(script, S("us-lists"))) << runner.error().toStdString();
    }
    QStringList prompts;
    QMap<QString, QJsonObject> dumps;
    for (const auto& e : logEntries(options.logPath)) {
        if (e.contains(S("dialog"))) prompts << e.value(S("text")).toString();
        if (e.contains(S("control"))) dumps[e.value(S("control")).toString()] = e;
    }
    EXPECT_FALSE(dumps[S("KEISIKI.Option37")].value(S("enabled")).toBool());
    EXPECT_FALSE(dumps[S("KEISIKI.Option38")].value(S("enabled")).toBool());
    EXPECT_TRUE(dumps[S("KEISIKI.Option21")].value(S("enabled")).toBool());
    EXPECT_FALSE(dumps[S("KEISIKI.Option37")].value(S("checked")).toBool());
    ASSERT_EQ(prompts.size(), 3);
    EXPECT_EQ(prompts.first(), S("必要なら変更して，［ＯＫ］を押してください。"));
    EXPECT_EQ(prompts.last(), S("終了 (QZUS2)"));
    const QJsonObject state = QJsonDocument::fromJson(test::readAll(options.statePath)).object();
    EXPECT_EQ(state.value(S("OutputModeCode")).toString(), S("8"));
    const QString list = dir.file(S("data/") + state.value(S("OutputFileName")).toString());
    const QString html = QString::fromUtf8(test::readAll(list)); // the HTML head and links are ASCII
    EXPECT_TRUE(html.startsWith(S("<HTML>"))) << list.toStdString();
    EXPECT_TRUE(html.contains(S("5,123,456"))) << html.toStdString();
    EXPECT_TRUE(test::readLines(dir.file(S("prog/QZsrk.INF"))).contains(S("リストファイル=4")));
}
