/*
 * Drives the claims statistics window through a scripted session. The fixture writes three
 * document folders, each answer comes from a queue, and the tests check the on-screen lines, the
 * appended data file, the printer operations and how the program ends. Answers are queued before
 * show(), and the run is over once show() returns. An empty unanswered list afterwards means every
 * queued answer was used. Later tests overwrite single claims files or item folders of the fixture
 * batch before running. A free-standing test builds its own batch to vary the page counts.
 */
#include "statistics/ClaimsPagesStats.h"
#include "platform/FileEncoding.h"
#include "statistics/ui/QZTOKEI2.h"
#include "statistics/ui/Register.h"
#include "support/DocFolderBuilder.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QDir>
#include <QGroupBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tovrin;
using statistics::ui::QZTOKEI2;
using test::DocFolderBuilder;

namespace {

class QZTOKEI2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        statistics::ui::registerWindows(ts.windows);
        const QString heading = QStringLiteral("【書類名】特許請求の範囲】");
        // Marks in document order. The second document gets 1, and the expected figures leave it
        // out of every sum while still dividing by three.
        const QString marks[] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0")};
        std::vector<DocFolderBuilder> docs;
        for (int i = 1; i <= 3; ++i) {
            DocFolderBuilder d(QStringLiteral("AA9800000%1").arg(i));
            // Page counts are full-width digits ３, ３ and ５, so the first and third documents, the
            // ones counted, give 3 + 5 = 8 pages.
            d.tag(QStringLiteral("全頁数"), i == 3 ? QStringLiteral("５") : QStringLiteral("３"))
                .title(QStringLiteral("架空の装置%1").arg(i))
                .claims({heading, QStringLiteral("【請求項１】ローラを有する装置。"),
                         QStringLiteral("【請求項２】請求項１に記載の装置。")})
                .mark(marks[i - 1]);
            docs.push_back(d);
        }
        auto& s = ts.state();
        // The written folders are recorded in the session state. Later tests replace single
        // ItemFolders entries to point the run elsewhere.
        test::recordBatch(s, batch.path(), test::writeBatch(batch.path(), docs));
        s.ProgramFolder = program.path();
        s.PrintSelection = 2;
        // The clock is fixed so the head line reads 2026/01/05  9:03:04, with the hour shown
        // without a leading zero.
        ts.clock.set(QDateTime(QDate(2026, 1, 5), QTime(9, 3, 4)));
    }

    // show() returns after the whole queued dialog has run. The cast yields null if the registered
    // form is not a QZTOKEI2, which callers assert against.
    QZTOKEI2* run()
    {
        ts.windows.show(statistics::ui::kClaimsStatisticsWindow);
        return qobject_cast<QZTOKEI2*>(ts.windows.form(statistics::ui::kClaimsStatisticsWindow));
    }

    // batch holds the document folders, and program is where the data file is appended.
    test::TempDir batch;
    test::TempDir program;
    test::TestSession ts;
};

} // namespace

TEST_F(QZTOKEI2Test, CountsAppendsAndPrints)
{
    // The answers, in order: Y confirms the count; the next question is cancelled and asked again;
    // then the condition text, the data file name, Y to the question before the append, Y to the
    // print question, and OK to the closing message.
    ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("Cancel"), QStringLiteral("text:架空の条件"),
                      QStringLiteral("text:QZBNSK2.DAT"), QStringLiteral("text:Y"), QStringLiteral("text:Y"),
                      QStringLiteral("OK")});
    QZTOKEI2* w = run();
    ASSERT_TRUE(w);
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
    ASSERT_EQ(ts.dialogs.transcript.size(), 7u);
    EXPECT_EQ(ts.dialogs.transcript[0].text, QStringLiteral("対象件数 ＝  3\n\n件数は妥当ですか？"));
    EXPECT_EQ(ts.dialogs.transcript[1].text, ts.dialogs.transcript[2].text); // asked again after Cancel
    EXPECT_EQ(ts.dialogs.transcript[6].text, statistics::kClosingEnd);
    EXPECT_TRUE(ts.programEnd.ended());
    // After the run, the item index stands on the third and last document.
    EXPECT_EQ(ts.state().CurItemIndex, 3);
    EXPECT_EQ(ts.state().AtLastItem, 1);

    // The document marked not needed adds nothing, yet every average divides by three.
    const QStringList expected = {
        QStringLiteral("    --- 統計分析 ----　　(QZBNSK2.DAT)  2026/01/05  9:03:04"),
        QString(),
        QStringLiteral("条件など　架空の条件"),
        QString(),
        QStringLiteral("総件数　　　　　＝       3"),
        QStringLiteral("総ペ－ジ数　　　＝       8　　　　平均ページ数　　　＝  2.7"),
        QStringLiteral("発明名称の長さ　＝      12　　　　平均名称長さ　　　＝   4."),
        QStringLiteral("総クレーム数　　＝       4　　　　平均クレーム数　　＝  1.3"),
        QStringLiteral("総独立クレーム数＝       2　　　　平均独立クレーム数＝   .7"),
    };
    // Titles 架空の装置1 and 架空の装置3 have six letters each, so 12 in all, and 12 / 3 shows as "4.". Each
    // counted document has two claims, the second citing the first, so 4 claims give 4 / 3 ≈ 1.3,
    // and 2 independent claims give 2 / 3 ≈ .7.
    EXPECT_EQ(w->surfaceLines(), expected);
    // The screenshot saved to /tmp is only for looking at; nothing in the test compares it.
    EXPECT_FALSE(w->findChild<QGroupBox*>(QStringLiteral("Frame1"))->isVisible());
    EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("Command7"))->isVisible());
    w->grab().save(QStringLiteral("/tmp/statistics-QZTOKEI2.png"));

    QStringList file = test::readLines(program.file(QStringLiteral("QZBNSK2.DAT")));
    // The data file gets the nine shown lines followed by two empty lines.
    EXPECT_EQ(file, expected + QStringList(2, QString()));

    const QStringList printed = ts.printedTexts();
    // Seven printed rows are the nine lines without their two empty ones, so the last printed row
    // equals expected[8]. The printed head has one more full-width space before the file name than
    // the screen head.
    ASSERT_EQ(printed.size(), 7);
    EXPECT_EQ(printed[0], QStringLiteral("    --- 統計分析 ----　　　(QZBNSK2.DAT)  2026/01/05  9:03:04"));
    EXPECT_EQ(printed[6], expected[8]);
    double lastY = 0;
    // Every text operation sits at x 22 in a size-10 font, and the last row lands at y 55.
    for (const auto& op : ts.printer.ops()) {
        if (op.kind != platform::PrintOp::Kind::Text) continue;
        EXPECT_DOUBLE_EQ(op.x, 22);
        EXPECT_DOUBLE_EQ(op.font.size, 10);
        lastY = op.y;
    }
    EXPECT_DOUBLE_EQ(lastY, 55);
}

TEST_F(QZTOKEI2Test, SecondRunAppendsAndAnswersEnd)
{
    // writeLines returns the full path of the one-line earlier record. The run is expected to add
    // to it, not replace it.
    const QString old = program.writeLines(QStringLiteral("runs.dat"), {QStringLiteral("前の記録")});
    ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("text:二回目"), QStringLiteral("text:runs.dat"),
                      QStringLiteral("text:Y"), QStringLiteral("text:N"), QStringLiteral("OK")});
    run();
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
    const QStringList file = test::readLines(old);
    // One old line plus nine result lines and two empty ones make 12. The condition line is
    // file[3] because the head line and a blank come first.
    ASSERT_EQ(file.size(), 12);
    EXPECT_EQ(file[0], QStringLiteral("前の記録"));
    EXPECT_EQ(file[3], QStringLiteral("条件など　二回目"));
    // The print question was answered N, so the printer received no text.
    EXPECT_TRUE(ts.printedTexts().isEmpty());
}

// A data file that cannot be written (its folder is not there) is named as soon as the append
// failed, before the print question; the run then goes on to its end.
TEST_F(QZTOKEI2Test, ADataFileThatCannotBeWrittenIsNamedBeforeThePrintQuestion)
{
    // The not-mounted folder is never created, so appending to a file inside it fails.
    const QString missing = program.file(QStringLiteral("not-mounted/QZBNSK2.DAT"));
    // The OK at index 4 answers the failure message. The message comes right after the Y that
    // leads to the append and before N to the print question.
    ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("text:c"), QStringLiteral("text:") + missing,
                      QStringLiteral("text:Y"), QStringLiteral("OK"), QStringLiteral("text:N"), QStringLiteral("OK")});
    run();
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
    ASSERT_EQ(ts.dialogs.transcript.size(), 7u);
    EXPECT_EQ(ts.dialogs.transcript[4].kind, QStringLiteral("msgbox"));
    EXPECT_EQ(ts.dialogs.transcript[4].text, statistics::kDataFileNotWritten + missing);
    EXPECT_EQ(ts.dialogs.transcript[5].text, QStringLiteral("プリントしますか？"));
    EXPECT_EQ(ts.dialogs.transcript[6].text, statistics::kClosingEnd);
    EXPECT_TRUE(ts.programEnd.ended());
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(QZTOKEI2Test, EndsWithoutRun)
{
    struct Case {
        const char* name;
        QStringList answers;
        int itemCount;
        QString lastMessage;
    };
    // Each case ends the program without a data file. The first answers the count with a
    // lower-case y, the second gives an empty data file name, and the third has an ItemCount of 0.
    const Case cases[] = {
        {"lower-case y", {QStringLiteral("text:y"), QStringLiteral("OK")}, 3, statistics::kClosingEnd},
        {"empty data file",
         {QStringLiteral("text:Y"), QStringLiteral("text:c"), QStringLiteral("text:"), QStringLiteral("OK")},
         3,
         statistics::kClosingEnd},
        {"no documents", {QStringLiteral("OK"), QStringLiteral("OK")}, 0, statistics::kBijErrorEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh session per case keeps transcripts and the program-end flag apart. The fixture
        // state is copied in, so the same folders and program folder are used.
        test::TestSession session;
        statistics::ui::registerWindows(session.windows);
        session.state() = ts.state();
        session.state().ItemCount = c.itemCount;
        for (const auto& a : c.answers) session.dialogs.queue(a);
        session.windows.show(statistics::ui::kClaimsStatisticsWindow);
        auto* w = qobject_cast<QZTOKEI2*>(session.windows.form(statistics::ui::kClaimsStatisticsWindow));
        ASSERT_TRUE(w);
        EXPECT_TRUE(session.dialogs.unanswered.isEmpty());
        EXPECT_EQ(session.dialogs.transcript.back().text, c.lastMessage);
        EXPECT_TRUE(session.programEnd.ended());
        EXPECT_FALSE(QFile::exists(program.file(QStringLiteral("QZBNSK2.DAT"))));
        // With no documents, the surface shows an empty line and then the error, and the first
        // message box carries the same error text.
        if (c.itemCount == 0) {
            EXPECT_EQ(w->surfaceLines(),
                      (QStringList{QString(), QStringLiteral("エラー ･･･特許番号以外のものが指示されています。")}));
            EXPECT_EQ(session.dialogs.messages().front(),
                      QStringLiteral("エラー ･･･特許番号以外のものが指示されています。"));
        }
    }
}

// A folder that is no document (a browser's "…_files" beside the documents) is named before
// anything is asked or counted; a registered patent's seven-digit folder is a document.
TEST_F(QZTOKEI2Test, FolderThatIsNoDocumentIsNamed)
{
    auto& s = ts.state();
    // Only the stray folder is created on disk; the seven-digit folder exists only as a path in
    // ItemFolders.
    const QString stray = batch.path() + QStringLiteral("/2026055501_files");
    QDir().mkpath(stray);
    s.ItemFolders.set(1, 2, batch.path() + QStringLiteral("/7123456"));
    s.ItemFolders.set(1, 3, stray);
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("OK")});
    run();
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
    // Only the stray folder is named, so the seven-digit path passed the folder check, and the
    // error end follows without any question.
    EXPECT_EQ(ts.dialogs.messages(),
              (QStringList{QStringLiteral("エラー ･･･特許番号以外のものが指示されています。\nフォルダ： ") + stray,
                           statistics::kBijErrorEnd}));
    EXPECT_FALSE(QFile::exists(program.file(QStringLiteral("QZBNSK2.DAT"))));
}

TEST_F(QZTOKEI2Test, UnfinishedClaimEndsWithError)
{
    // Rewrites the second document with mark 0 so that it is counted, and with a first claim that
    // lacks the closing 。 of the fixture's claims.
    DocFolderBuilder(QStringLiteral("AA98000002"))
        .tag(QStringLiteral("全頁数"), QStringLiteral("３"))
        .claims({QStringLiteral("【書類名】特許請求の範囲】"), QStringLiteral("【請求項１】ローラを有する")})
        .mark(QStringLiteral("0"))
        .writeTo(batch.path());
    ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("text:c"), QStringLiteral("text:QZBNSK2.DAT"),
                      QStringLiteral("text:Y"), QStringLiteral("OK")});
    run();
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
    EXPECT_EQ(ts.dialogs.transcript.back().text, statistics::kBijErrorEnd);
    EXPECT_TRUE(ts.programEnd.ended());
    EXPECT_FALSE(QFile::exists(program.file(QStringLiteral("QZBNSK2.DAT"))));
}

// Claims files with an empty line after each claim heading, one of them ending in a line of
// blanks: the figures of the same files without those lines (four claims, two independent).
TEST_F(QZTOKEI2Test, OddClaimsLinesGiveTheSameFigures)
{
    // Only documents 1 and 3 are counted, so only their claims files are replaced. The second
    // keeps the fixture's file and stays out of the figures.
    for (const char* id : {"AA98000001", "AA98000003"}) {
        QStringList claims = {QStringLiteral("【書類名】特許請求の範囲】"),
                              QStringLiteral("【請求項１】"),
                              QString(),
                              QStringLiteral("ローラを有する装置。"),
                              QStringLiteral("【請求項２】"),
                              QString(),
                              QStringLiteral("架空の歯車を備えた請求項１に記載の装置。")};
        // The third file also ends with a line of one full-width and two half-width spaces.
        if (QLatin1String(id) == QLatin1String("AA98000003")) claims << QStringLiteral("　  ");
        batch.write(QLatin1String(id) + QStringLiteral("/CLJ"), platform::encodeLines(claims));
    }
    ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("text:c"), QStringLiteral("text:QZBNSK2.DAT"),
                      QStringLiteral("text:Y"), QStringLiteral("text:N"), QStringLiteral("OK")});
    QZTOKEI2* w = run();
    ASSERT_TRUE(w);
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
    EXPECT_EQ(ts.dialogs.transcript.back().text, statistics::kClosingEnd);
    ASSERT_EQ(w->surfaceLines().size(), 9);
    EXPECT_EQ(w->surfaceLines()[7], QStringLiteral("総クレーム数　　＝       4　　　　平均クレーム数　　＝  1.3"));
    EXPECT_EQ(w->surfaceLines()[8], QStringLiteral("総独立クレーム数＝       2　　　　平均独立クレーム数＝   .7"));
}

// Builds its own batch with all three documents marked 0, so all three count. Pages ５, none and ３
// give 8 and 8 / 3 ≈ 2.7, and titles 装置, empty and 装置 give a length of 4.
TEST(QZTOKEI2Pages, ADocumentWithoutPageCountAddsNothing)
{
    test::TempDir batch, program;
    test::TestSession ts;
    statistics::ui::registerWindows(ts.windows);
    std::vector<DocFolderBuilder> docs;
    const QString pages[] = {QStringLiteral("５"), QString(), QStringLiteral("３")};
    for (int i = 1; i <= 3; ++i) {
        DocFolderBuilder d(QStringLiteral("AA9800000%1").arg(i));
        if (!pages[i - 1].isEmpty()) d.tag(QStringLiteral("全頁数"), pages[i - 1]);
        d.title(i == 2 ? QString() : QStringLiteral("装置"))
            .claims({QStringLiteral("【書類名】特許請求の範囲】"), QStringLiteral("【請求項１】ローラを有する装置。")})
            .mark(QStringLiteral("0"));
        docs.push_back(d);
    }
    auto& s = ts.state();
    test::recordBatch(s, batch.path(), test::writeBatch(batch.path(), docs));
    s.ProgramFolder = program.path();
    s.PrintSelection = 2;
    ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("text:c"), QStringLiteral("text:QZBNSK2.DAT"),
                      QStringLiteral("text:Y"), QStringLiteral("text:N"), QStringLiteral("OK")});
    ts.windows.show(statistics::ui::kClaimsStatisticsWindow);
    auto* w = qobject_cast<QZTOKEI2*>(ts.windows.form(statistics::ui::kClaimsStatisticsWindow));
    ASSERT_TRUE(w);
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
    // On failure the last dialog text is streamed out, to show why the lines are missing.
    ASSERT_GE(w->surfaceLines().size(), 7) << ts.dialogs.transcript.back().text.toStdString();
    EXPECT_EQ(w->surfaceLines()[5], QStringLiteral("総ペ－ジ数　　　＝       8　　　　平均ページ数　　　＝  2.7"));
    EXPECT_TRUE(w->surfaceLines()[6].startsWith(QStringLiteral("発明名称の長さ　＝       4")));
}

// A comment of 60 full-width letters and a long data file name: each printed row ends inside the
// paper, cut with "+"; the head keeps its date and time.
TEST_F(QZTOKEI2Test, LongCommentAndFileNameAreCutInsideThePaper)
{
    const QString comment = QString(60, QChar(0x67B6)); // 架 × 60
    const QString fileName = QStringLiteral("統計分析データ_開発部_二〇二六年一月_架空装置の請求項数と頁数の集計.DAT");
    ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("text:") + comment, QStringLiteral("text:") + fileName,
                      QStringLiteral("text:Y"), QStringLiteral("text:Y"), QStringLiteral("OK")});
    run();
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
    const QStringList printed = ts.printedTexts();
    ASSERT_EQ(printed.size(), 7);
    // The head keeps the start of the file name and cuts it with + just before the date and time.
    EXPECT_TRUE(printed[0].startsWith(QStringLiteral("    --- 統計分析 ----　　　(統計分析データ")));
    EXPECT_TRUE(printed[0].endsWith(QStringLiteral("+)  2026/01/05  9:03:04"))) << printed[0].toStdString();
    EXPECT_TRUE(printed[1].startsWith(QStringLiteral("条件など　架架")));
    EXPECT_TRUE(printed[1].endsWith(QLatin1Char('+')));
    for (const auto& op : ts.printer.ops()) {
        if (op.kind != platform::PrintOp::Kind::Text) continue;
        // Each operation's font is set before measuring, so every row's width is taken in that
        // row's own font. The 1e-9 allows for floating rounding at the edge.
        ts.printer.setFont(op.font);
        EXPECT_LE(op.x + ts.printer.textWidth(op.text), ts.printer.pageWidth() + 1e-9) << op.text.toStdString();
    }
    // The data file keeps the rows whole.
    EXPECT_EQ(test::readLines(program.file(fileName)).value(2), QStringLiteral("条件など　") + comment);
}

// A claims file of many one-line claims (documents 1 and 3 counted) under the still clock: events
// run at each document's progress and once every so many claims, not before every claim (a count,
// not a time).
TEST_F(QZTOKEI2Test, ManyClaimsCostPumpsByTheStretchNotByTheClaim)
{
    // Document 1's 20000 claims plus document 3's two give 20002 in the claims row; document 2 is
    // left out.
    constexpr int kClaims = 20000;
    QStringList claims{QStringLiteral("【書類名】特許請求の範囲】")};
    for (int n = 1; n <= kClaims; ++n) claims << QStringLiteral("【請求項%1】装置。").arg(n);
    batch.write(QStringLiteral("AA98000001/CLJ"), platform::encodeLines(claims));
    int pumps = 0;
    ts.events.onPump = [&pumps] { ++pumps; };
    ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("text:c"), QStringLiteral("text:QZBNSK2.DAT"),
                      QStringLiteral("text:Y"), QStringLiteral("text:N"), QStringLiteral("OK")});
    QZTOKEI2* w = run();
    ASSERT_TRUE(w);
    EXPECT_EQ(ts.dialogs.transcript.back().text, statistics::kClosingEnd);
    ASSERT_EQ(w->surfaceLines().size(), 9);
    EXPECT_TRUE(w->surfaceLines()[7].contains(QString::number(kClaims + 2))) << w->surfaceLines()[7].toStdString();
    // The lower bound is one pump per counted-document progress step. The upper bound allows two
    // per document, one per kLinesPerPump claims, and ten spare.
    EXPECT_GE(pumps, 3);
    EXPECT_LE(pumps, 3 * 2 + kClaims / platform::ProgressSlice::kLinesPerPump + 10);
}
