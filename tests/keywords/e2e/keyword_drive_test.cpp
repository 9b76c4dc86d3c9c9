#include "support/LineSources.h"
#include "platform/PageText.h"
#include "ScriptRunner.h"
#include "platform/Cp932.h"
#include "support/DocFolderBuilder.h"
#include "support/FrontDoor.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace tovrin;

namespace {

QString S(const char16_t* t) { return QString::fromUtf16(t); }

using tovrin::test::logEntries;

QJsonObject dumpOf(const QList<QJsonObject>& log, const QString& control, int nth = 0)
{
    for (const auto& e : log)
        if (e.value(QStringLiteral("control")).toString() == control && nth-- == 0) return e;
    return {};
}

QStringList items(const QJsonObject& dump)
{
    QStringList out;
    for (const auto& v : dump.value(QStringLiteral("items")).toArray()) out << v.toString();
    return out;
}

// Three fictional documents of a batch transfer with their HTML pages.
struct KeywordRun {
    test::TempDir dir;
    QString batch = dir.file(QStringLiteral("data/batch0801"));
    QStringList script;

    explicit KeywordRun(const QStringList& bodies = {S(u"軸受ユニットの潤滑と構造"), S(u"軸受ユニットと潤滑の剤"),
                                                     S(u"歯車の潤滑")})
    {
        script = QStringList{QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
                             QStringLiteral("data-root ") + dir.file(QStringLiteral("root")),
                             QStringLiteral("state InputKind 1"),
                             QStringLiteral("state DataFolder ") + dir.file(QStringLiteral("data")),
                             QStringLiteral("state SourceFolder ") + batch,
                             QStringLiteral("state ItemCount 3")};
        for (int i = 0; i < 3; ++i) {
            const QString id = QStringLiteral("AA1000000%1").arg(i + 1);
            dir.write(QStringLiteral("data/batch0801/") + id + QStringLiteral("/sel.htm"),
                      platform::cp932::encode(S(u"<HTML><BODY><B>") + bodies[i] + S(u"</B></BODY></HTML>\r\n")));
            script << QStringLiteral("state ItemFolders(1,%1) %2/%3").arg(i + 1).arg(batch, id);
        }
    }

    QList<QJsonObject> run(const QStringList& steps, const QString& name)
    {
        drive::ScriptRunner::Options options;
        options.logPath = dir.file(name + QStringLiteral(".jsonl"));
        drive::ScriptRunner runner(options);
        const bool ok = runner.run(script + steps, name);
        EXPECT_TRUE(ok) << runner.error().toStdString();
        return logEntries(options.logPath);
    }
};

} // namespace

// A new analysis from the keyword window, its hit page and map; then the saved analysis
// reopened through the job runner.
TEST(KeywordDrive, AnalysesMapsAndReopens)
{
    KeywordRun r;
    const auto log = r.run(
        {
            QStringLiteral("open QzpWebWDbun"),
            QStringLiteral("click QzpWebWDbun.Command3"),
            QStringLiteral("dump QzpWebWDbun.TreeView1"),
            QStringLiteral("dump QzpWebWDbun.TreeView2"),
            S(u"set QzpWebWDbun.TreeView1 \"潤滑 (3)\""),
            QStringLiteral("set QzpWebWDbun.TreeView1 check:1"),
            QStringLiteral("set QzpWebWDbun.TreeView1 check:2"),
            QStringLiteral("click QzpWebWDbun.Command5"),
            QStringLiteral("dump QzpWebView.Label1(1)"),
            QStringLiteral("click QzpWebView.Command3"),
            QStringLiteral("dump QzpWebView.Text1"),
        },
        QStringLiteral("analysis"));
    EXPECT_EQ(items(dumpOf(log, QStringLiteral("QzpWebWDbun.TreeView1"))),
              (QStringList{S(u"ユニット (2)"), S(u"構造 (1)"), S(u"歯車 (1)"), S(u"軸受 (2)"), S(u"潤滑 (3)")}));
    const auto tree2 = dumpOf(log, QStringLiteral("QzpWebWDbun.TreeView2"));
    EXPECT_EQ(items(tree2),
              (QStringList{S(u"潤滑 (3)"), S(u"軸受 (2)"), S(u"ユニット (2)"), S(u"歯車 (1)"), S(u"構造 (1)")}));
    EXPECT_EQ(tree2.value(QStringLiteral("checked")).toArray().size(), 5);
    EXPECT_EQ(dumpOf(log, QStringLiteral("QzpWebView.Label1(1)")).value(QStringLiteral("caption")).toString(),
              S(u"ユニット (2)"));
    EXPECT_EQ(dumpOf(log, QStringLiteral("QzpWebView.Text1")).value(QStringLiteral("text")).toString(),
              QStringLiteral(" 1.21"));
    EXPECT_FALSE(
        test::readAll(r.dir.file(QStringLiteral("prog/bunseki.html"))).isEmpty()); // delivered with the program
    const QString hit =
        test::pageLines(r.dir.file(QStringLiteral("data/work.htm"))).value_or(QStringList()).join(QLatin1Char('\n'));
    EXPECT_TRUE(hit.contains(S(u"◆ 潤滑 ・・・ 3件")));
    EXPECT_EQ(hit.count(S(u"<U><B>潤滑</B></U>")), 3);

    // Reopening: the start window leaves the folder of worddata.txt as the source folder.
    const QByteArray saved = test::readAll(r.dir.file(QStringLiteral("data/worddata.txt")));
    ASSERT_FALSE(saved.isEmpty());
    r.script << QStringLiteral("state ReopenWordData 1")
             << QStringLiteral("state SourceFolder ") + r.dir.file(QStringLiteral("data"));
    const auto again = r.run({QStringLiteral("open QZAB2"), QStringLiteral("dump QzpWebWDbun.TreeView1"),
                              S(u"set QzpWebWDbun.TreeView2 \"軸受 (2)\"")},
                             QStringLiteral("reopen"));
    EXPECT_EQ(items(dumpOf(again, QStringLiteral("QzpWebWDbun.TreeView1"))).size(), 5);
    EXPECT_EQ(test::readAll(r.dir.file(QStringLiteral("data/worddata.txt"))), saved);
    EXPECT_TRUE(platform::readPageText(r.dir.file(QStringLiteral("data/work.htm")))
                    .value_or(QString())
                    .contains(S(u"◆ 軸受 ・・・ 2件")));

    // Through the statistics menu: the menu stays hidden and the log does not call it shown.
    const auto menu =
        r.run({QStringLiteral("open QZTOKEI1"), QStringLiteral("dump QzpWebWDbun.TreeView1")}, QStringLiteral("menu"));
    EXPECT_EQ(items(dumpOf(menu, QStringLiteral("QzpWebWDbun.TreeView1"))).size(), 5);
    bool menuShown = false, keywordShown = false;
    for (const auto& e : menu) {
        if (e.value(QStringLiteral("event")).toString() != QLatin1String("show")) continue;
        menuShown |= e.value(QStringLiteral("window")).toString() == QLatin1String("QZTOKEI1");
        keywordShown |= e.value(QStringLiteral("window")).toString() == QLatin1String("QzpWebWDbun");
    }
    EXPECT_FALSE(menuShown);
    EXPECT_TRUE(keywordShown);
}

// "不要マークを除いて集計" in the statistics menu: the documents marked not needed have no part in
// the keyword analysis, its trees or its saved file.
TEST(KeywordDrive, MenuBoxLeavesOutTheDocumentsMarkedNotNeeded)
{
    for (const char* ticked : {"1", "0"}) {
        SCOPED_TRACE(ticked);
        KeywordRun r;
        r.dir.writeLines(QStringLiteral("data/batch0801/AA10000002/check.txt"), {QStringLiteral("1")});
        const auto log = r.run({QStringLiteral("open QZTOKEI1"), QStringLiteral("dump QZTOKEI1.CheckBox1"),
                                QStringLiteral("set QZTOKEI1.CheckBox1 ") + QLatin1String(ticked),
                                QStringLiteral("click QZTOKEI1.Command6"), QStringLiteral("click QzpWebWDbun.Command3"),
                                QStringLiteral("dump QzpWebWDbun.TreeView1")},
                               QStringLiteral("marks"));
        EXPECT_TRUE(dumpOf(log, QStringLiteral("QZTOKEI1.CheckBox1")).value(QStringLiteral("enabled")).toBool());
        const QString saved = platform::cp932::decode(test::readAll(r.dir.file(QStringLiteral("data/worddata.txt"))));
        if (QLatin1String(ticked) == QLatin1String("1")) {
            EXPECT_EQ(
                items(dumpOf(log, QStringLiteral("QzpWebWDbun.TreeView1"))),
                (QStringList{S(u"ユニット (1)"), S(u"構造 (1)"), S(u"歯車 (1)"), S(u"軸受 (1)"), S(u"潤滑 (2)")}));
            EXPECT_FALSE(saved.contains(QStringLiteral("AA10000002")));
        } else {
            EXPECT_EQ(items(dumpOf(log, QStringLiteral("QzpWebWDbun.TreeView1"))).size(), 5);
            EXPECT_TRUE(saved.contains(QStringLiteral("AA10000002")));
        }
        EXPECT_TRUE(saved.contains(QStringLiteral("AA10000001")));
    }
}

// Designated words typed on Linux, with "〜" and "−": each finds the page that holds it in the
// Windows form ("～", "－"), in the trees and on the hit page.
TEST(KeywordDrive, WordsTypedWithLinuxDashesFindTheWindowsForms)
{
    KeywordRun r({S(u"ばね～座金の構造"), S(u"Ｘ－線の装置"), S(u"歯車の潤滑")});
    const auto log =
        r.run({QStringLiteral("open QzpWebWDbun"), S(u"set QzpWebWDbun.Text1(0) \"ばね〜座金 Ｘ−線\""),
               QStringLiteral("set QzpWebWDbun.Check11 1"), QStringLiteral("click QzpWebWDbun.Command3"),
               QStringLiteral("dump QzpWebWDbun.TreeView1"), S(u"set QzpWebWDbun.TreeView1 \"ばね〜座金 (1)\"")},
              QStringLiteral("dashes"));
    EXPECT_EQ(items(dumpOf(log, QStringLiteral("QzpWebWDbun.TreeView1"))),
              (QStringList{S(u"Ｘ−線 (1)"), S(u"ばね〜座金 (1)")}));
    const QString hit = platform::readPageText(r.dir.file(QStringLiteral("data/work.htm"))).value_or(QString());
    // The page's "～" is found and marked with the word as the tree gives it.
    EXPECT_TRUE(hit.contains(S(u"<U><B>ばね〜座金</B></U>の構造"))) << hit.toStdString();
}

namespace {

// The start window on a batch or a download in `root` (the data folder), "統計分析", "４．ワード分析"
// (with "不要マークを除いて集計" set when `leaveOut`), words typed in the designated box, then Enter on the
// keyword window ("処理実行").
QStringList keywordRoad(const test::TempDir& dir, const QString& folder, const QString& file, bool leaveOut,
                        int answers)
{
    QStringList script = test::startWindow(dir, folder, file);
    script << QStringLiteral("click KEISIKI.Option7") << QStringLiteral("click KEISIKI.Command1");
    if (leaveOut) script << QStringLiteral("set QZTOKEI1.CheckBox1 1");
    script << QStringLiteral("click QZTOKEI1.Command6") << S(u"set QzpWebWDbun.Text1(0) \"潤滑　軸受\"");
    for (int i = 0; i < answers; ++i) script << QStringLiteral("answer OK");
    script << QStringLiteral("key QzpWebWDbun Return") << QStringLiteral("dump QzpWebWDbun.WB1")
           << QStringLiteral("dump QzpWebWDbun.Text1(0)");
    return script;
}

// Document folders of the HTML download: each with its page, the lubricant word in every one.
test::DocFolderBuilder htmlDocument(const QString& name, const QString& word)
{
    return test::DocFolderBuilder(name).noBij().file(
        QStringLiteral("sel.htm"),
        platform::cp932::encode(S(u"<HTML><BODY><B>") + word + S(u"の潤滑と構造</B></BODY></HTML>\r\n")));
}

} // namespace

// A keyword analysis saved in the data folder, then "４．ワード分析" on an input that gives nothing
// to read: a download, a batch of the ordinary transfer (no "sel.htm"), a batch of the HTML
// download with every document left out by "不要マークを除いて集計". One message names the input
// and why, no closing page; the boxes, the slot file and worddata.txt stay as they were, and the
// saved analysis reopens with its words.
TEST(KeywordDrive, AnalysisOfNoDocumentSaysWhyAndKeepsTheSavedAnalysis)
{
    enum class Input { Download, OrdinaryTransfer, AllLeftOut };
    const struct {
        const char* name;
        Input input;
        const char16_t* why;
    } cases[] = {
        {"a download", Input::Download, u"選ばれた入力には分析する文献がありません："},
        {"a batch of the ordinary transfer", Input::OrdinaryTransfer, u"文献のページ「sel.htm」がありません："},
        {"every document left out", Input::AllLeftOut, u"「不要マークを除いて集計」ですべて除かれました："},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const QString saved =
            dir.writeLines(QStringLiteral("root/worddata.txt"),
                           {dir.file(QStringLiteral("root/old")), S(u"軸受,2,AA10000001,AA10000002,")});
        const QString slot =
            dir.write(QStringLiteral("prog/_shiteiWD1.txt"), platform::cp932::encode(S(u"装置,\r\n/不要語/部材,\r\n")));
        const QByteArray savedBefore = test::readAll(saved), slotBefore = test::readAll(slot);
        QString folder = dir.file(QStringLiteral("root/batch")), file, named = folder;
        if (c.input == Input::Download) {
            dir.write(QStringLiteral("root/dl/dl.csv"),
                      platform::cp932::encode(S(u"公報番号,公開日,出願人\r\n特開2026-1,令和8年1月8日,架空電機\r\n")));
            folder = dir.file(QStringLiteral("root/dl"));
            file = QStringLiteral("dl.csv");
            named = dir.file(QStringLiteral("root/dl/dl.csv"));
        } else if (c.input == Input::OrdinaryTransfer) {
            std::vector<test::DocFolderBuilder> docs;
            for (int i = 1; i <= 3; ++i)
                docs.push_back(test::DocFolderBuilder(QStringLiteral("202600000%1").arg(i))
                                   .tag(QStringLiteral("公開番号"), QStringLiteral("特開２０２６－００００%1").arg(i))
                                   .abstract({S(u"【要約】軸受の潤滑")})
                                   .claims({S(u"【請求項１】軸受。")}));
            test::writeBatch(folder, docs);
        } else {
            test::writeBatch(folder,
                             {htmlDocument(QStringLiteral("2026000001"), S(u"歯車")).mark(QStringLiteral("1")),
                              htmlDocument(QStringLiteral("2026000002"), S(u"軸受")).mark(QStringLiteral("1"))});
        }
        const auto run = test::runFrontDoor(keywordRoad(dir, folder, file, c.input == Input::AllLeftOut, 1), dir.path(),
                                            QStringLiteral("nothing"));
        EXPECT_TRUE(run.ok) << run.error.toStdString();
        EXPECT_EQ(run.prompts.size(), 1) << run.prompts.join(u'|').toStdString();
        const QString said = run.prompts.value(0);
        EXPECT_TRUE(said.contains(S(c.why) + named + QLatin1Char('\n'))) << said.toStdString();
        EXPECT_FALSE(dumpOf(run.log, QStringLiteral("QzpWebWDbun.WB1")).value(QStringLiteral("visible")).toBool());
        EXPECT_EQ(dumpOf(run.log, QStringLiteral("QzpWebWDbun.Text1(0)")).value(QStringLiteral("text")).toString(),
                  S(u"潤滑　軸受"));
        EXPECT_NE(run.state.value(QStringLiteral("KwDone")).toInt(), 1);
        EXPECT_EQ(test::readAll(saved), savedBefore);
        EXPECT_EQ(test::readAll(slot), slotBefore);

        // The next day the saved analysis reopens, unrefused, with its words.
        QStringList reopen = test::startWindow(dir, dir.file(QStringLiteral("root")), QStringLiteral("worddata.txt"));
        reopen << QStringLiteral("click KEISIKI.Command1") << QStringLiteral("dump QzpWebWDbun.TreeView1");
        const auto again = test::runFrontDoor(reopen, dir.path(), QStringLiteral("reopen"));
        ASSERT_TRUE(again.ok) << again.error.toStdString();
        EXPECT_TRUE(again.prompts.isEmpty()) << again.prompts.join(u'|').toStdString();
        EXPECT_EQ(items(dumpOf(again.log, QStringLiteral("QzpWebWDbun.TreeView1"))), QStringList{S(u"軸受 (2)")});
        EXPECT_EQ(test::readAll(saved), savedBefore);
    }
}

const QString kWithoutPage = S(u"次の文献は，文献のページが無いため分析しませんでした");

// Batches that hold some pages run over them as always: a document of the ordinary transfer
// among them adds nothing (worddata.txt as for the batch without its folder) and is named after
// the run as not analysed; a page past a page's bound is named as not read while the others are
// counted.
TEST(KeywordDrive, ABatchWithSomePagesRunsOverThem)
{
    test::TempDir dir;
    const QString batch = dir.file(QStringLiteral("root/batch"));
    const QString saved = dir.file(QStringLiteral("root/worddata.txt"));
    test::writeBatch(batch, {htmlDocument(QStringLiteral("2026000001"), S(u"歯車")),
                             test::DocFolderBuilder(QStringLiteral("2026000002"))
                                 .tag(QStringLiteral("公開番号"), QStringLiteral("特開２０２６－０００００２")),
                             htmlDocument(QStringLiteral("2026000003"), S(u"軸受"))});
    const auto withFolder =
        test::runFrontDoor(keywordRoad(dir, batch, {}, false, 1), dir.path(), QStringLiteral("with"));
    ASSERT_TRUE(withFolder.ok) << withFolder.error.toStdString();
    EXPECT_EQ(withFolder.prompts,
              QStringList{kWithoutPage + S(u"（1件）：\n") + batch + S(u"/2026000002（sel.htm がありません）")});
    EXPECT_TRUE(dumpOf(withFolder.log, QStringLiteral("QzpWebWDbun.WB1")).value(QStringLiteral("visible")).toBool());
    const QByteArray bytes = test::readAll(saved);
    EXPECT_EQ(test::readLines(saved), (QStringList{batch, S(u"構造,2,2026000001,2026000003,"), S(u"歯車,1,2026000001,"),
                                                   S(u"軸受,1,2026000003,"), S(u"潤滑,2,2026000001,2026000003,")}));
    ASSERT_TRUE(QDir(dir.file(QStringLiteral("root/batch/2026000002"))).removeRecursively());
    const auto without =
        test::runFrontDoor(keywordRoad(dir, batch, {}, false, 0), dir.path(), QStringLiteral("without"));
    ASSERT_TRUE(without.ok) << without.error.toStdString();
    EXPECT_TRUE(without.prompts.isEmpty()) << without.prompts.join(u'|').toStdString();
    EXPECT_EQ(test::readAll(saved), bytes);

    // A page past the bound: named, the others counted.
    const QString huge = dir.write(QStringLiteral("root/batch/2026000002/sel.htm"), "<B>");
    ASSERT_EQ(::truncate(QFile::encodeName(huge).constData(), off_t(500) << 20), 0);
    const auto past = test::runFrontDoor(keywordRoad(dir, batch, {}, false, 1), dir.path(), QStringLiteral("past"));
    ASSERT_TRUE(past.ok) << past.error.toStdString();
    EXPECT_EQ(past.prompts.size(), 1) << past.prompts.join(u'|').toStdString();
    EXPECT_TRUE(past.lastPrompt().contains(huge)) << past.lastPrompt().toStdString();
    EXPECT_FALSE(past.lastPrompt().contains(kWithoutPage)) << past.lastPrompt().toStdString();
    EXPECT_EQ(test::readAll(saved), bytes);
}

// An HTML batch of five copied without the page of one document, analysed from the statistics
// menu: the others are counted as always and one message after the run names that document's
// folder. A document "不要マークを除いて集計" leaves out is never named, with its page or without.
TEST(KeywordDrive, ADocumentWithoutItsPageIsNamedAfterTheRun)
{
    const QStringList words{S(u"歯車"), S(u"軸受"), S(u"弁体"), S(u"発条"), S(u"電極")};
    const struct {
        const char* name;
        bool pageMissing;
        bool leaveOut; // documents 3 and 4 marked not needed, "不要マークを除いて集計" ticked
    } cases[] = {
        {"document 3 without its page", true, false},
        {"every page present", false, false},
        {"document 3 without its page, left out", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const QString batch = dir.file(QStringLiteral("root/batch"));
        std::vector<test::DocFolderBuilder> docs;
        for (int i = 1; i <= 5; ++i) {
            docs.push_back(htmlDocument(QStringLiteral("202600000%1").arg(i), words[i - 1]));
            if (c.leaveOut && (i == 3 || i == 4)) docs.back().mark(QStringLiteral("1"));
        }
        test::writeBatch(batch, docs);
        const QString third = batch + QStringLiteral("/2026000003");
        if (c.pageMissing) ASSERT_TRUE(QFile::remove(third + QStringLiteral("/sel.htm")));
        std::vector<int> read; // the documents counted
        for (int i = 1; i <= 5; ++i)
            if (!(i == 3 && c.pageMissing) && !(c.leaveOut && (i == 3 || i == 4))) read.push_back(i);
        const bool named = c.pageMissing && !c.leaveOut;
        QStringList script = keywordRoad(dir, batch, {}, c.leaveOut, named ? 1 : 0);
        script << QStringLiteral("dump QzpWebWDbun.TreeView1")
               << S(u"set QzpWebWDbun.TreeView1 \"潤滑 (%1)\"").arg(read.size());
        const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("five"));
        ASSERT_TRUE(run.ok) << run.error.toStdString();
        if (named)
            EXPECT_EQ(run.prompts,
                      QStringList{kWithoutPage + S(u"（1件）：\n") + third + S(u"（sel.htm がありません）")});
        else EXPECT_TRUE(run.prompts.isEmpty()) << run.prompts.join(u'|').toStdString();

        // The trees, worddata.txt and the hit page count the documents read, as always.
        const QStringList tree = items(dumpOf(run.log, QStringLiteral("QzpWebWDbun.TreeView1")));
        QStringList expected{S(u"潤滑 (%1)").arg(read.size()), S(u"構造 (%1)").arg(read.size())};
        for (const int i : read) expected << words[i - 1] + QStringLiteral(" (1)");
        expected.sort();
        QStringList sorted = tree;
        sorted.sort();
        EXPECT_EQ(sorted, expected);
        const QStringList saved = test::readLines(dir.file(QStringLiteral("root/worddata.txt")));
        QString lubricant = S(u"潤滑,%1,").arg(read.size());
        for (const int i : read) lubricant += QStringLiteral("202600000%1,").arg(i);
        EXPECT_TRUE(saved.contains(lubricant)) << saved.join(u'|').toStdString();
        const QString hit = platform::readPageText(dir.file(QStringLiteral("root/work.htm"))).value_or(QString());
        EXPECT_TRUE(hit.contains(S(u"◆ 潤滑 ・・・ %1件").arg(read.size()))) << hit.left(600).toStdString();
    }
}
