// The job runner's outputs over a stored batch compared byte for byte with stored copies: the
// sort file of every order and layout, and whole runner jobs (codes "1", "3", "31" as their print
// logs, "5", "6", "7", "8" as their files, each with the runner window's lines and messages).
//
// The batch and the expected outputs are in tests/data/jobrunner/golden. To remake the expected
// outputs after an intended change, run this test with TOVRIN_UPDATE_GOLDEN=1 and read the diff.
// The batch itself: the hand-made folders below (written when the folder is missing) and 40
// folders of `tovrin-bench-gen 40 DIR 7`.
#include "app/ProgramFiles.h"
#include "jobrunner/ListFiles.h"
#include "jobrunner/SortPass.h"
#include "jobrunner/ui/QZAB2.h"
#include "platform/Cp932.h"
#include "platform/ProgramEnd.h"
#include "support/DocFolderBuilder.h"
#include "support/GoldenFile.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// Turns a UTF-16 literal into a QString, so the Japanese text in the documents below can be
// written as u"..." literals.
QString U(const char16_t* s) { return QString::fromUtf16(s); }
// Encodes text as CP932 bytes, for files that are written raw with file() rather than through the
// builder's text methods.
QByteArray sj(const QString& s) { return platform::cp932::encode(s); }

// Root of the stored batch (under "batch") and of the expected outputs (under "out");
// TOVRIN_TEST_DATA comes from the build.
const QString kGolden = QStringLiteral(TOVRIN_TEST_DATA "/jobrunner/golden");
// Marker that placeless() puts where the temporary batch path was, so the stored outputs are the
// same on every machine.
const QString kBatchMark = QStringLiteral("{BATCH}");

// Documents that take the readers' rarer paths: heading tags around tags, the other number
// kinds, F terms, section files spelt in capitals or missing, bytes that are not CP932, other
// line ends, mark files with quotes, HTML-special characters.
std::vector<test::DocFolderBuilder> handMadeDocuments()
{
    using test::DocFolderBuilder;
    // Each push_back adds one folder, and the builder's first argument is the folder name that
    // SetUp checks for before writing it.
    std::vector<DocFolderBuilder> d;
    // Mixes raw bij lines with heading tags, HTML-special characters in an applicant and the
    // title, two IPC lines, an F-term tag with an empty value followed by continuation lines, and
    // a mark file with quotes.
    d.push_back(
        DocFolderBuilder(QStringLiteral("AA99000001"))
            .bijLine(U(u"<H0>【公開番号】</H0>特開平１１－０００００１（Ｐ１９９９－０００００１Ａ）"))
            .bijLine(U(u"<H0>【公開日】</H0>平成１１年（１９９９）１月５日"))
            .tag(U(u"出願番号"), U(u"特願平９－１２３４５"))
            .tag(U(u"出願日"), U(u"平成９年６月１日（１９９７．６．１）"))
            .applicant(U(u"株式会社甲<乙>&丙"))
            .applicant(U(u"有限会社,東西;商会"))
            .inventor(U(u"山川　一郎"))
            .inventor(U(u"川上　花子"))
            .ipc({QStringLiteral("B65H  5/06   ,  B65H  7/02"), QStringLiteral("G03G 15/00  501")})
            .tag(U(u"Ｆターム（参考）"), QString())
            .bijLine(QStringLiteral("     2H072 AA01 AB02"))
            .bijLine(QStringLiteral("     3F048 BA05"))
            .bijLine(QStringLiteral("x"))
            .title(U(u"紙<送り>&装置"))
            .claims({U(u"【特許請求の範囲】"),
                     U(u"【請求項１】紙を送るローラと、ローラを回すモータとを備え、紙の位置を検出する紙送り装置。")})
            .field({U(u"【技術分野】"), U(u"【０００１】本発明は、複写機の紙<送り>装置に関するものである。")})
            .abstract({U(u"【要約】"), U(u"【目的】紙を確実に送る。"), U(u"【構成】ローラとモータとを備える。")})
            .means({U(u"【課題を解決するための手段】"),
                    U(u"【０００５】上記の目的を達成するために、紙の位置を検出するものである。")})
            .drawing()
            .mark(QStringLiteral("\"1\",memo")));
    // Section files are given by name through textFile() with mixed capitals (CLJ, FIELD, Abj),
    // and the applicant carries a role heading other than the default.
    d.push_back(
        DocFolderBuilder(QStringLiteral("PP03000002"))
            .tag(U(u"特許番号"), U(u"特許第３０００００２号"))
            .tag(U(u"登録日"), U(u"平成１２年１月７日（２０００．１．７）"))
            .tag(U(u"発行日"), U(u"平成１２年３月５日（２０００．３．５）"))
            .tag(U(u"公開番号"), U(u"特開平１０－９９９９９"))
            .applicant(U(u"南北工業株式会社"), U(u"特許権者"))
            .inventor(U(u"森田　誠"))
            .ipc({QStringLiteral("H01L 21/00")})
            .title(U(u"半導体装置"))
            .textFile(
                QStringLiteral("CLJ"),
                {U(u"【特許請求の範囲】"),
                 U(u"【請求項１】基板と、基板の上に設けた層と、層の上に設けた電極とを備え、電極の幅が層の幅より狭い半導体装置。"),
                 U(u"【請求項２】請求項１に記載の半導体装置。")})
            .textFile(QStringLiteral("FIELD"), {U(u"【発明の属する技術分野】本発明は半導体装置に係るものである。")})
            .textFile(QStringLiteral("Abj"), {U(u"【要約】"), U(u"【課題】小さな半導体装置を得る。")})
            .mark(QStringLiteral("0")));
    // No IPC and no title call; the field and abstract hold only a placeholder sentence, and the
    // inventor also has its own role heading.
    d.push_back(DocFolderBuilder(QStringLiteral("UU02500003"))
                    .tag(U(u"登録番号"), U(u"実用新案登録第２５０００３号"))
                    .tag(U(u"発行日"), U(u"平成８年２月１日"))
                    .applicant(U(u"財団法人白河技研研究所"), U(u"実用新案権者"))
                    .inventor(U(u"高野　陽子"), U(u"考案者"))
                    .tag(U(u"考案の名称"), U(u"留め具"))
                    .tag(U(u"考案の数"), U(u"１"))
                    .field({U(u"この文書に指定された項目はありません")})
                    .abstract({U(u"この文書に指定された項目はありません")})
                    .means({U(u"【課題を解決するための手段】"), U(u"短い。")}));
    // A document with a 公告番号 and an IPC line that is only a class with no group.
    d.push_back(DocFolderBuilder(QStringLiteral("KK64000004"))
                    .tag(U(u"公告番号"), U(u"特公昭６４－０００００４"))
                    .tag(U(u"公告日"), U(u"昭和６４年１月５日"))
                    .applicant(U(u"株式会社青葉光学"))
                    .ipc({QStringLiteral("G02B")})
                    .title(U(u"レンズ"))
                    .abstract({U(u"【要約】"), U(u"【課題】明るいレンズを得ること。そのために曲面の形を工夫する。")}));
    // A 公表番号 document that also carries an international publication number and multi-line field
    // and means sections.
    d.push_back(DocFolderBuilder(QStringLiteral("TT98500005"))
                    .tag(U(u"公表番号"), U(u"特表平１０－５０００５"))
                    .tag(U(u"公表日"), U(u"平成１０年（１９９８）２月３日"))
                    .tag(U(u"国際公開番号"), U(u"ＷＯ９６／１２３４５"))
                    .applicant(U(u"ノースウエスト　カンパニー"))
                    .ipc({QStringLiteral("C09J  7/02"), QStringLiteral("C08L 33/00")})
                    .title(U(u"接着テープ"))
                    .field({U(u"【技術分野】"), U(u"本発明は、接着テープに関する。"),
                            U(u"特に、剥がしやすい接着テープに関する。")})
                    .means({U(u"【０００７】"), U(u"【課題を解決するための手段】本発明は、以下の手段を用いる。"),
                            U(u"基材と、基材の片面に設けた粘着層とを有することを特徴とする。")}));
    // The field file is written raw: CP932 text with raw bytes spliced into its middle and CR and
    // LF line ends, next to a check.txt whose value has blanks around it.
    d.push_back(DocFolderBuilder(QStringLiteral("OO01000006"))
                    .tag(U(u"国際公開番号"), U(u"ＷＯ０１／００００６"))
                    .tag(U(u"国際公開日"), U(u"平成１３年１月４日"))
                    .applicant(U(u"株式会社港北通信"))
                    .title(U(u"通信端末"))
                    .file(QStringLiteral("field"), sj(U(u"【技術分野】【０００１】本発明は通信端末")) +
                                                       QByteArray("\x82\r\x81\x40", 4) + sj(U(u"に関する。")) + "\r" +
                                                       sj(U(u"２行目")) + "\n")
                    .file(QStringLiteral("check.txt"), QByteArray(" 1 \r\n")));
    // Raw bijs: bytes that are not CP932, half-width katakana, LF and CR line ends, an empty line
    // that ends the sort pass's reading before the IPC.
    d.push_back(DocFolderBuilder(QStringLiteral("AA05000007"))
                    .noBij()
                    .file(QStringLiteral("bij"), sj(U(u"【公開番号】特開２００５－００７（Ｐ２００５－７Ａ）")) + "\n" +
                                                     sj(U(u"【出願人】")) + "\n" +
                                                     sj(U(u"【氏名又は名称】ｶﾌﾞｼｷｶﾞｲｼｬ　ﾃｽﾄ")) + "\x81\n" + "\n" +
                                                     sj(U(u"【国際特許分類第７版】")) + "\r" + "A61B  5/00\r" +
                                                     sj(U(u"【発明の名称】測定器")) + "\xfd\xa0\x80")
                    .abstract({U(u"【要約】"), U(u"【課題】測る。")}));
    // A long title and sections built by repeating one character 60, 140 and 90 times, so the
    // outputs see much longer text than the other documents give.
    d.push_back(
        DocFolderBuilder(QStringLiteral("AA05000008"))
            .tag(U(u"公開番号"), U(u"特開２００５－８"))
            .tag(U(u"公開日"), U(u"平成１７年（２００５）３月３日"))
            .applicant(U(u"株式会社　東西電機"))
            .ipc({QStringLiteral("B41J  2/01")})
            .title(U(u"インクジェット記録装置の記録ヘッドの駆動方法及びその方法を用いる記録装置並びにそのプログラム"))
            .field({U(u"【技術分野】【０００１】本発明は、") + QString(60, QChar(u'長')) + U(u"に関する。")})
            .abstract({U(u"【要約】"), U(u"【課題】") + QString(140, QChar(u'文')) + U(u"。")})
            .means({U(u"【課題を解決するための手段】"),
                    U(u"【０００５】") + QString(90, QChar(u'段')) + U(u"ものである。")}));
    // The order here is only the order of writing; SetUp lists the stored folders by name, so it
    // does not decide the batch order.
    return d;
}

// The runner's job settings: a name for the stored files and what the options window set.
struct JobCase {
    // Stem of the stored file names for this job and the label given to SCOPED_TRACE.
    const char* name;
    // Output mode code; EveryRunnerJob checks "1", "3" and "31" through the print log and every
    // other code through its list file.
    const char* code;
    // Used both as OutputOrder and as an index into kOrderText, so it must stay within 1 to 8.
    int order = 1;
    int sortMode = 1;
    // These fields are copied into PrintSelection, ListFileKind, ServerChoice and TocOrder after
    // session() has set its defaults; aggregate initialisation fills fields in order, so a row
    // that sets listKind must also spell out order, sortMode and selection.
    int selection = 1;
    int listKind = 0;
    int server = 0;
    const char* toc = "1";
};

// Rows leave trailing fields at their defaults: {"job3", "3", 2} means order 2, sort mode 1,
// selection 1, list kind 0, server 0 and table of contents "1".
const JobCase kJobs[] = {
    {"job1", "1"},
    {"job1-applicant-threes-needed", "1", 7, 2, 2},
    {"job3", "3", 2},
    {"job31-ipc", "31", 4, 2},
    {"job5", "5", 3},
    {"job6", "6"},
    {"job6-only-not-needed", "6", 8, 1, 3},
    {"job7", "7", 5},
    {"job7-applicant-threes", "7", 8, 2},
    {"job8-list", "8", 6, 1, 1, 1, 0},
    {"job8-table-dates", "8", 1, 1, 1, 2, 1, "2"},
    {"job8-table-fields", "8", 2, 2, 2, 3, 2},
};

// Indexed by the output order, with entry 0 empty so that orders 1 to 8 index it directly; the
// text goes into OutputOrderText, where it can show up in stored outputs.
const char* kOrderText[] = {"",
                            "番号（古い順）",
                            "番号（新しい順）",
                            "ＩＰＣ（小さい順）",
                            "ＩＰＣ（大きい順）",
                            "ＩＰＣ主（小さい順）",
                            "ＩＰＣ主（大きい順）",
                            "出願人（あいうえお順）",
                            "出願人（逆順）"};

// Gives each test its own copy of the stored batch, so a run writes only into a temporary folder
// and never into the stored copies.
class OutputsUnchanged : public ::testing::Test {
protected:
    // When the stored outputs are being remade, any hand-made folder missing from the stored batch
    // is written first, so that the copy below includes it.
    void SetUp() override
    {
        const QString stored = kGolden + QStringLiteral("/batch");
        if (test::updatingGolden()) {
            for (const auto& doc : handMadeDocuments())
                if (!QDir(stored + QLatin1Char('/') + doc.name()).exists()) doc.writeTo(stored);
        }
        batch = dir.mkdir(QStringLiteral("data/batch"));
        QDirIterator it(stored, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            // Keeps the part of the path below the stored root, e.g.
            // ".../golden/batch/AA99000001/bij" becomes batch + "/AA99000001/bij".
            const QString to = batch + from.mid(stored.size());
            // QFile::copy does not create folders, so each file's parent folder is made first.
            QDir().mkpath(QFileInfo(to).path());
            ASSERT_TRUE(QFile::copy(from, to)) << qPrintable(from);
        }
        QDir b(batch);
        // The folders are sorted by name, so the batch is recorded in the same order on every run
        // whatever order the file system lists them in.
        for (const auto& name : b.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            folders.push_back(b.filePath(name));
        // The 40 generated folders are the floor; fewer than that means the stored batch was not
        // found, and the test stops here rather than failing on every output.
        ASSERT_GE(folders.size(), 40u) << "the stored batch is missing: " << qPrintable(stored);
    }

    // A session as the start and options windows leave it for this batch.
    std::unique_ptr<test::TestSession> session(const QString& program, int order, int sortMode)
    {
        // A fresh session for each call, so no state carries over from one order, layout or job to
        // the next.
        auto ts = std::make_unique<test::TestSession>();
        auto& s = ts->state();
        test::recordBatch(s, batch, folders);
        s.ProgramFolder = program;
        s.ProductTitle = QStringLiteral("TovrinEx");
        s.VersionText = QStringLiteral("V8.342");
        // Fixed header and server settings, so only the order and sort mode passed in vary from
        // one session to the next.
        s.BulletGlyph = U(u"●");
        s.HeaderText = U(u"見出し");
        s.InputKind = 1;
        s.OutputOrder = order;
        s.OutputOrderText = QString::fromUtf8(kOrderText[order]);
        s.SortMode = sortMode;
        s.PrintSelection = 1;
        s.ServerAddress = QStringLiteral("i.example.test");
        s.ServerAddress2 = QStringLiteral("k.example.test");
        return ts;
    }

    // Compares `actual` with the stored file `name` (or stores it when updating).
    static void expectSame(const QString& name, const QByteArray& actual)
    {
        // The decoder lets the stored CP932 outputs be shown as text when they differ.
        test::expectStoredFile(kGolden + QStringLiteral("/out/") + name, actual, platform::cp932::decode);
    }

    // The batch folder written as {BATCH}, so that the stored text holds no temporary path.
    QString placeless(QString text) const { return text.replace(batch, kBatchMark); }

    test::TempDir dir;
    QString batch;
    std::vector<QString> folders;
};

// Every record padded with blanks to at least 150 characters; stored without the padding and
// with the batch folder as {BATCH}.
TEST_F(OutputsUnchanged, SortFileOfEveryOrderAndLayout)
{
    for (int order = 1; order <= 8; ++order) {
        for (int mode = 1; mode <= 2; ++mode) {
            // Each order and layout gets its own program folder, so each sort file is written to a
            // place of its own.
            const QString program = dir.mkdir(QStringLiteral("sort%1-%2").arg(order).arg(mode));
            auto ts = session(program, order, mode);
            const auto result = jobrunner::RunSortPass(*ts->session);
            ASSERT_TRUE(result.written) << qPrintable(result.error);
            const QByteArray bytes = test::readAll(jobrunner::sortFilePath(ts->state()));
            // chopped(1) below drops the final LF so that split gives no trailing empty piece:
            // "a\r\nb\r\n" becomes "a\r", "b\r".
            ASSERT_TRUE(bytes.endsWith("\r\n"));
            QByteArray stored;
            int records = 0;
            for (const QByteArray& line : bytes.chopped(1).split('\n')) {
                ASSERT_TRUE(line.endsWith('\r'));
                QString record = QString::fromUtf8(line.chopped(1));
                // Only trailing blanks are removed, so blanks inside a record stay in the stored
                // text.
                const QString unpadded = QString(record).remove(QRegularExpression(QStringLiteral(" +$")));
                // leftJustified pads but does not truncate, so a record longer than
                // kSortRecordWidth passes as long as it has no trailing blanks, and a shorter one
                // must be padded to exactly that width.
                EXPECT_EQ(record, unpadded.leftJustified(jobrunner::kSortRecordWidth, QLatin1Char(' ')));
                stored += placeless(unpadded).toUtf8() + "\r\n";
                ++records;
            }
            // The sort file must hold exactly one record for each folder in the batch.
            EXPECT_EQ(records, int(folders.size()));
            expectSame(QStringLiteral("sort-order%1-layout%2.txt").arg(order).arg(mode), stored);
        }
    }
}

// A whole job through the runner window: start question answered "Y", sort, document loop,
// output, end message.
TEST_F(OutputsUnchanged, EveryRunnerJob)
{
    for (const auto& job : kJobs) {
        SCOPED_TRACE(job.name);
        const QString name = QString::fromLatin1(job.name);
        const QString program = dir.mkdir(name + QStringLiteral("/program"));
        // The program folder is prepared before the session points at it, so the runner finds its
        // program files in place.
        app::prepareProgramFolder(program);
        auto ts = session(program, job.order, job.sortMode);
        auto& s = ts->state();
        s.OutputModeCode = QString::fromLatin1(job.code);
        s.PrintSelection = job.selection;
        s.ListFileKind = job.listKind;
        s.ServerChoice = job.server;
        s.TocOrder = QString::fromLatin1(job.toc);
        const QString code = s.OutputModeCode;
        // Print jobs are compared through the printer's log; every other job writes a list file
        // instead.
        const bool printed = code == QLatin1String("1") || code == QLatin1String("3") || code == QLatin1String("31");
        const QString printLog = dir.file(name + QStringLiteral("/print.jsonl"));
        if (printed) ASSERT_TRUE(ts->printer.setLogFile(printLog));
        else s.OutputFileName = code == QLatin1String("8") ? QStringLiteral("LIST.HTM") : QStringLiteral("LIST.TXT");
        // Registered with the constructor that takes only the session, unlike RunnerFixture, which
        // passes a factory that returns a RecordingOutput.
        ts->windows.registerForm(QStringLiteral("QZAB2"),
                                 [](Session& session) { return new jobrunner::ui::QZAB2(session); });
        // Answers in the order the job asks: the text "Y" for the start question, then OK for the
        // end message.
        ts->dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});

        // Loading the window runs the whole job within this call, so the outputs can be read as
        // soon as it returns.
        ts->windows.load(QStringLiteral("QZAB2"));

        // A job that does not reach the program end did not finish, and its outputs would not be
        // complete.
        ASSERT_TRUE(ts->programEnd.ended());
        auto* runner = qobject_cast<jobrunner::ui::QZAB2*>(ts->windows.form(QStringLiteral("QZAB2")));
        ASSERT_NE(runner, nullptr);
        // One text holding the window's printed lines, its progress lines and the dialog messages,
        // separated by marker lines so that a shift between them shows in the diff.
        QStringList run = runner->printedLines();
        run << QStringLiteral("--- progress") << runner->progressLines() << QStringLiteral("--- messages")
            << ts->dialogs.messages();
        expectSame(name + QStringLiteral(".run.txt"), placeless(run.join(QLatin1Char('\n'))).toUtf8() + '\n');
        if (printed) {
            expectSame(name + QStringLiteral(".print.jsonl"), test::readAll(printLog));
        } else {
            // The list file's path follows from the same state the runner used: the output name,
            // the data folder and the kind of list.
            const QString list =
                jobrunner::ListOutputPath(s.OutputFileName, s.DataFolder, jobrunner::OutputMeaningOf(s).list);
            // The stored name is the job name plus the file name from its fifth character on, in
            // lower case: "LIST.HTM" gives ".htm", so job8-list is stored as "job8-list.htm".
            expectSame(name + QFileInfo(list).fileName().mid(4).toLower(), test::readAll(list));
        }
    }
}

} // namespace
