/*
 * Runs the inventor and IPC analysis window over document folders or a text list, with answers
 * queued in advance. The tests check the written CSV table, the spreadsheet launch and how the
 * program ends. The fixture gives each test a program folder and a data folder. batch() writes
 * three documents that share two IPCs and two inventors and are marked 0, 1 and not at all. Extra
 * TestSessions copy the fixture state so that one test can run the window again under other
 * answers or files.
 */
#include "statistics/YearTable.h"
#include "statistics/ui/QzTokei3.h"
#include "statistics/ui/Register.h"
#include "support/DocFolderBuilder.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tovrin;
using statistics::ui::QzTokei3;
using test::DocFolderBuilder;

namespace {

class QzTokei3Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        statistics::ui::registerWindows(ts.windows);
        auto& s = ts.state();
        s.ProgramFolder = dir.mkdir(QStringLiteral("program"));
        s.DataFolder = dir.mkdir(QStringLiteral("data"));
        s.ProductTitle = QStringLiteral("架空抄録");
        s.HeaderText = QStringLiteral("架空の見出し");
    }

    void batch()
    {
        std::vector<DocFolderBuilder> docs;
        const QString numbers[] = {QStringLiteral("特開平１０－０００００１"),
                                   QStringLiteral("特開平１１－０００００２"),
                                   QStringLiteral("特開平１１－０００００３")};
        // Publication numbers 平成10, 11 and 11 put the documents in 1998, 1999 and 1999. Only the
        // second, marked 1, is left out; the unmarked third is read.
        const QString marks[] = {QStringLiteral("0"), QStringLiteral("1"), QString()};
        for (int i = 0; i < 3; ++i) {
            DocFolderBuilder d(QStringLiteral("AA9800000%1").arg(i + 1));
            d.tag(QStringLiteral("公開番号"), numbers[i])
                .ipc({QStringLiteral("B65H  5/06"), QStringLiteral("B41J 13/02")})
                .tag(QStringLiteral("審査請求"), QStringLiteral("未請求"))
                .inventor(QStringLiteral("山川　太郎"))
                .inventor(QStringLiteral("川上 花子"))
                .tag(QStringLiteral("代理人"), QString());
            if (!marks[i].isEmpty()) d.mark(marks[i]);
            docs.push_back(d);
        }
        const QString folder = dir.mkdir(QStringLiteral("batch"));
        test::recordBatch(ts.state(), folder, test::writeBatch(folder, docs));
        ts.state().DataFolder = dir.file(QStringLiteral("data"));
        ts.state().InputFileName = folder + QStringLiteral("/");
        ts.state().PrintSelection = 2;
    }

    void run() { ts.windows.show(statistics::kInventorAnalysisWindow); }

    test::TempDir dir;
    test::TestSession ts;
};

} // namespace

TEST_F(QzTokei3Test, InventorsOverTheFolders)
{
    batch();
    // A full-width ２ is followed by a half-width 1, because the queue must hold an answer for the
    // question asked again. Every answer is consumed, as the unanswered check shows.
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("text:２"), QStringLiteral("text:1"), QStringLiteral("OK"),
                      QStringLiteral("text:2"), QStringLiteral("OK"), QStringLiteral("text:1"),
                      QStringLiteral("text:Y"), QStringLiteral("text:inv.csv"), QStringLiteral("text:Y")});
    run();
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
    EXPECT_TRUE(ts.dialogs.transcript[0].text.contains(QStringLiteral("●｢不要｣マークのデータ  1件は対象にしません｡ ")));
    EXPECT_TRUE(ts.programEnd.ended());
    EXPECT_FALSE(ts.windows.isLoaded(statistics::kInventorAnalysisWindow));

    const QString path = dir.file(QStringLiteral("data/inv.csv"));
    // The finished table is handed to exactly one launch, with its path as the only argument.
    ASSERT_EQ(ts.launcher.launches.size(), 1u);
    EXPECT_EQ(ts.launcher.launches[0].args, QStringList{path});
    const QStringList file = test::readLines(path);
    ASSERT_EQ(file.size(), 16);
    EXPECT_EQ(file[5], QStringLiteral("　　※ソート順；出てきた順"));
    EXPECT_EQ(file[8], QStringLiteral("　　　　　対象＝全発明者"));
    // The document marked not needed is left out; the one without a mark is read.
    EXPECT_EQ(file[13], QStringLiteral("山川太郎　　　, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 2"));
    EXPECT_EQ(file[14], QStringLiteral("川上花子　　　, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 2"));
    EXPECT_EQ(file[15], QStringLiteral("発明者数＝ 2 "));
}

TEST_F(QzTokei3Test, FirstIpcAndFailures)
{
    batch();
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("text:2"), QStringLiteral("OK"), QStringLiteral("OK"),
                      QStringLiteral("text:1"), QStringLiteral("text:Y"), QStringLiteral("text:ipc.csv"),
                      QStringLiteral("text:Y")});
    run();
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
    const QStringList file = test::readLines(dir.file(QStringLiteral("data/ipc.csv")));
    ASSERT_EQ(file.size(), 14);
    // With this format only the first IPC of each document is counted. B65H  5/06 gets both
    // documents, while B41J 13/02 gets no row, so the count line says 1.
    EXPECT_EQ(file[7], QStringLiteral("  　注１．筆頭ＩＰＣのみ集計。"));
    EXPECT_EQ(file[12], QStringLiteral("B65H  5/06    , 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 2"));
    EXPECT_EQ(file[13], QStringLiteral("ＩＰＣ数＝ 1 "));

    // A document folder without bij ends with the message, and no table.
    test::TestSession other;
    statistics::ui::registerWindows(other.windows);
    other.state() = ts.state();
    DocFolderBuilder(QStringLiteral("AA98000001")).noBij().writeTo(dir.mkdir(QStringLiteral("bad")));
    other.state().ItemFolders.set(1, 1, dir.file(QStringLiteral("bad/AA98000001")));
    other.dialogs.queue({QStringLiteral("OK"), QStringLiteral("text:1"), QStringLiteral("OK"), QStringLiteral("text:1"),
                         QStringLiteral("OK"), QStringLiteral("OK")});
    other.windows.show(statistics::kInventorAnalysisWindow);
    // The last message joins kBijFailure and the folder path with a newline, and no spreadsheet is
    // launched.
    EXPECT_EQ(other.dialogs.messages().last(),
              statistics::kBijFailure + QLatin1Char('\n') + dir.file(QStringLiteral("bad/AA98000001")));
    EXPECT_TRUE(other.programEnd.ended());
    EXPECT_TRUE(other.launcher.launches.empty());
}

TEST_F(QzTokei3Test, NamesFromATextList)
{
    // Number lines are followed by name lines. The End of Data line between entries does not stop
    // the reading, since both later entries reach 北斗電機工業's row.
    ts.state().InputFileName =
        dir.writeLines(QStringLiteral("data/QZ260105.TXT"),
                       {QStringLiteral("特開平10-123 平成10年5月6日 10項 (5頁)"),
                        QStringLiteral("株式会社青葉光学;緑川化成株式会社　　　発明者　山田　太郎"),
                        QStringLiteral("--- End of Data ---"), QStringLiteral("特開平11-124 平成11年5月6日 3項 (2頁)"),
                        QStringLiteral("北斗電機工業株式会社　　　発明者　鈴木　一郎"),
                        QStringLiteral("特開平12-125 平成12年5月6日 3項 (2頁)"),
                        QStringLiteral("北斗電機工業株式会社　　　発明者　鈴木　一郎")});
    ts.dialogs.queue({QStringLiteral("text:１"), QStringLiteral("text:1"), QStringLiteral("OK"),
                      QStringLiteral("text:2"), QStringLiteral("text:Y"), QStringLiteral("text:1"),
                      QStringLiteral("text:Y"), QStringLiteral("text:SH.csv"), QStringLiteral("text:Y")});
    run();
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
    // The seventh dialog is the range confirmation, asked because the order given was 2.
    EXPECT_EQ(ts.dialogs.transcript[6].title, QStringLiteral("出力データの範囲の確認"));
    const QStringList file = test::readLines(dir.file(QStringLiteral("data/SH.csv")));
    ASSERT_EQ(file.size(), 9);
    EXPECT_EQ(file[4], QStringLiteral("　　　注２．データ＝公開公報"));
    // The rows are ordered by total: 北斗電機工業, with two (1999 and 2000), comes before 青葉光学, with one
    // (1998). Name keys drop 株式会社 and keep the first company before ;.
    EXPECT_EQ(file[7], QStringLiteral("北斗電機工業, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 2"));
    EXPECT_EQ(file[8], QStringLiteral("青葉光学　　, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1"));
    EXPECT_TRUE(ts.programEnd.ended());

    // The same list saved by an editor in UTF-8 with its mark gives the same table.
    const QStringList listLines = test::readLines(ts.state().InputFileName);
    // The same lines are written back as UTF-8 with a byte-order mark and CRLF line endings.
    dir.write(QStringLiteral("data/QZ260105.TXT"), "\xEF\xBB\xBF" + listLines.join(QStringLiteral("\r\n")).toUtf8());
    ASSERT_TRUE(QFile::remove(dir.file(QStringLiteral("data/SH.csv"))));
    test::TestSession utf8;
    statistics::ui::registerWindows(utf8.windows);
    utf8.state() = ts.state();
    utf8.dialogs.queue({QStringLiteral("text:１"), QStringLiteral("text:1"), QStringLiteral("OK"),
                        QStringLiteral("text:2"), QStringLiteral("text:Y"), QStringLiteral("text:1"),
                        QStringLiteral("text:Y"), QStringLiteral("text:SH.csv"), QStringLiteral("text:Y")});
    utf8.windows.show(statistics::kInventorAnalysisWindow);
    // Only the two table rows are compared, from index 7 on.
    EXPECT_EQ(test::readLines(dir.file(QStringLiteral("data/SH.csv"))).mid(7), file.mid(7));

    // An empty format answer ends without a table or a spreadsheet.
    test::TestSession other;
    statistics::ui::registerWindows(other.windows);
    other.state() = ts.state();
    // A single empty answer to the first question ends the run.
    other.dialogs.queue(QStringLiteral("text:"));
    other.windows.show(statistics::kInventorAnalysisWindow);
    EXPECT_TRUE(other.programEnd.ended());
    EXPECT_TRUE(other.launcher.launches.empty());
}

TEST_F(QzTokei3Test, MoreInventorsThanTheTableHoldsAreReportedAsSuch)
{
    // 7,000 distinct inventors over two documents.
    std::vector<DocFolderBuilder> docs;
    // Two documents with 3,500 inventors each, all distinct, give 7,000 keys against a table that
    // takes 5,000.
    for (int d = 0; d < 2; ++d) {
        DocFolderBuilder doc(QStringLiteral("AA9800000%1").arg(d + 1));
        doc.tag(QStringLiteral("公開番号"), QStringLiteral("特開平１０－００００１%1").arg(d));
        for (int i = 0; i < 3500; ++i) doc.inventor(QStringLiteral("架空%1").arg(d * 3500 + i));
        docs.push_back(doc.tag(QStringLiteral("代理人"), QString()));
    }
    const QString folder = dir.mkdir(QStringLiteral("batch"));
    test::recordBatch(ts.state(), folder, test::writeBatch(folder, docs));
    ts.state().InputFileName = folder + QStringLiteral("/");
    // With nothing written, the failure shows only as the last message box and the missing launch.
    ts.state().PrintSelection = 1;
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("text:1"), QStringLiteral("OK"), QStringLiteral("text:2"),
                      QStringLiteral("OK"), QStringLiteral("OK")});
    run();
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
    ASSERT_FALSE(ts.dialogs.messages().isEmpty());
    EXPECT_EQ(ts.dialogs.messages().last(),
              QStringLiteral("エラー終了（分析表に入る項目は 5000 件までです。今回のデータには 7000 件あります）"));
    EXPECT_TRUE(ts.programEnd.ended());
    EXPECT_TRUE(ts.launcher.launches.empty());
}
