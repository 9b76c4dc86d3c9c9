// Tables, lists and attachments an outsider may shape: 16 MB of line ends, of "x" lines or of " "
// lines cost each reader what the same bytes as blanks on one line cost. Every reader runs in a
// child under an address limit those blanks fit and one text a line (8 M lines) does not.
#include "citation/FamilyReport.h"
#include "citation/FamilyRun.h"
#include "keywords/KeywordExtraction.h"
#include "keywords/WordData.h"
#include "platform/FileRead.h"
#include "shared/Attachment.h"
#include "jobrunner/SortPass.h"
#include "jobrunner/outputs_support.h"
#include "batchprint/PrinterBibliography.h"
#include "batchprint/BatchFixture.h"
#include "jobrunner/Bibliography.h"
#include "viewer/DocumentHeading.h"
#include "statistics/ApplicantYearStats.h"
#include "platform/Cp932.h"
#include "statistics/ClaimsPagesStats.h"
#include "statistics/InventorIpcAnalysis.h"
#include "statistics/YearTable.h"
#include "support/AddressLimit.h"
#include "support/DocFolderBuilder.h"
#include "support/LineShapes.h"
#include "support/QuietCitationViews.h"
#include "support/QuietViewerDisplay.h"
#include "support/FamilyReportPage.h"
#include "support/TempDir.h"
#include "support/TestSession.h"
#include "viewer/ServerPage.h"
#include "viewer/ViewerLoop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace tovrin;

// Named: the page shapes test beside it in a unity batch has helpers of the same names.
namespace table_line_shapes {
namespace {

constexpr qint64 kShapeBytes = qint64(16) << 20;
// The blanks on one line need their bytes and one text of them (16 + 32 MB) and little more;
// one text a line of 8 M lines needs 400 MB and more before any row is made of it.
constexpr qint64 kShapeHeadroom = qint64(256) << 20;

struct Shape {
    const char* name;
    QByteArray unit; // repeated to kShapeBytes
};
const Shape kShapes[] = {{"line ends", "\n"}, {"x lines", "x\n"}, {"blank lines", " \n"}, {"blanks on one line", " "}};

// `head` (whole lines), the shape's bytes, a line end, then `tail`.
QString shapedFile(const test::TempDir& dir, const QString& name, const QByteArray& head, const Shape& shape,
                   const QByteArray& tail)
{
    const QString path = dir.file(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(head);
    const QByteArray block = shape.unit.repeated((1 << 20) / shape.unit.size());
    for (qint64 n = 0; n < kShapeBytes; n += block.size()) f.write(block);
    f.write("\n" + tail);
    return path;
}

struct QuietSurface : statistics::AnalysisSurface {
    void clearSurface() override {}
    void print(const QString&) override {}
};

// The applicant statistics job on the session's download, as its window runs it: the questions
// answered, the table read and written. The written file with the download's and its own path
// named alike, then what the user was told; empty when no table was written.
QStringList runApplicantStatistics(test::TestSession& ts)
{
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("text:1"), QStringLiteral("OK")});
    QuietSurface surface;
    statistics::ApplicantTable table;
    if (statistics::StartApplicantAnalysis(*ts.session, surface, table) != statistics::StartOutcome::Ready) return {};
    const QString download = ts.state().InputFileName;
    const auto written = statistics::WriteApplicantTable(
        *ts.session, table,
        {QStringLiteral("見出し"), QStringLiteral("SC.csv"), statistics::ApplicantOrder::ByTotal, 0});
    if (!written.written) return {};
    QStringList lines = test::readLines(written.path);
    for (QString& line : lines)
        line.replace(download, QStringLiteral("dl.csv")).replace(written.path, QStringLiteral("SC.csv"));
    return lines + ts.dialogs.messages();
}

struct QuietYearView : statistics::YearAnalysisView {
    void clearSurface() override {}
    void print(const QString&) override {}
};

// The inventor and IPC analysis as its window runs it on the session's input (a list file, or a
// batch's folder ending in "/"), answered with `answers`, its table named `table` in the data
// folder: the table's text, its input and path named alike, then what the user was told; empty
// when no table was written or a question was left over.
QStringList runInventorAnalysis(test::TestSession& ts, const QStringList& answers, const QString& table)
{
    for (const QString& a : answers) ts.dialogs.queue(a);
    QuietYearView view;
    statistics::RunInventorIpcAnalysis(*ts.session, view);
    const QString path = QDir(ts.state().DataFolder).filePath(table);
    if (!ts.dialogs.unanswered.isEmpty() || !QFileInfo::exists(path)) return {};
    QStringList lines = test::readLines(path);
    for (QString& line : lines) line.replace(ts.state().InputFileName, QStringLiteral("input")).replace(path, table);
    return lines + ts.dialogs.messages();
}

// The list-file mode's name table, as met, written as "n.csv".
const QStringList kListNameAnswers{QStringLiteral("text:1"), QStringLiteral("OK"),         QStringLiteral("text:1"),
                                   QStringLiteral("text:Y"), QStringLiteral("text:n.csv"), QStringLiteral("text:Y")};

using test::QuietViewerDisplay;

// The viewer on a batch `batch` of one document, in `session`'s program folder, started: it
// reads the document, its folder given to `addFiles` first.
std::unique_ptr<viewer::ViewerLoop> startViewer(test::TestSession& ts, const test::TempDir& dir,
                                                viewer::ViewerDisplay& display,
                                                const QString& batch = QStringLiteral("batch"),
                                                const std::function<bool(const QString&)>& addFiles = {})
{
    test::DocFolderBuilder doc(QStringLiteral("AA98000001"));
    doc.tag(QStringLiteral("公開番号"), QStringLiteral("特開平１０－００１")).title(QStringLiteral("架空装置"));
    const QString root = dir.mkdir(batch);
    auto& s = ts.state();
    const auto folders = test::writeBatch(root, {doc});
    if (addFiles && !addFiles(folders.front())) return nullptr;
    test::recordBatch(s, root, folders);
    s.ProductTitle = QStringLiteral("架空抄録");
    s.DefaultProductTitle = s.ProductTitle;
    s.OutputOrder = 1;
    s.SortMode = 1;
    s.OutputModeCode = QStringLiteral("41");
    s.ClaimScope = 1;
    s.PrintSelection = 1;
    s.FigureLimit = 99;
    s.PageLimitMode = QStringLiteral("2");
    if (!jobrunner::RunSortPass(*ts.session).written) return nullptr;
    auto loop = std::make_unique<viewer::ViewerLoop>(*ts.session, display);
    loop->start();
    return loop;
}

// The texts the viewer prints with the attachment `name` above the document.
QStringList printWithAttachment(test::TestSession& ts, viewer::ViewerLoop& loop, const QString& name)
{
    ts.printer.clearOps();
    ts.dialogs.queue({QStringLiteral("text:") + name, QStringLiteral("text:1")});
    loop.post(viewer::CmdAttachPrint);
    return ts.printedTexts();
}

// A family run of `ledger` in the folder `name` of its own: its program folder and setting, this
// month's page (a new member of EP0512345) and last month's.
citation::FamilyFields prepareFamilyRun(test::TestSession& ts, const test::TempDir& dir, const QString& name,
                                        const QString& ledger)
{
    auto& s = ts.state();
    s.ProgramFolder = dir.mkdir(name + QStringLiteral("/prog"));
    s.ProductTitle = QStringLiteral("Tovrin");
    dir.writeLines(name + QStringLiteral("/prog/QZsrk.INF"),
                   {QStringLiteral("[QZsrk.INF]"), QStringLiteral("ファミリー=0")});
    const test::FamMember ep{QStringLiteral("EP0512345")}, us{QStringLiteral("US6000001"), QStringLiteral("B1")},
        later{QStringLiteral("US5123456"), QStringLiteral("A"), QStringLiteral("19940102")};
    s.InputFileName = dir.writeLines(name + QStringLiteral("/wk.htm"), test::familyPage({{ep, later}, {us}}));
    ts.clock.set(QDateTime(QDate(2026, 2, 3), QTime(10, 0, 0)));
    return {ledger, dir.writeLines(name + QStringLiteral("/fam0101.htm"), test::familyPage({{ep}, {us}})),
            dir.file(name + QStringLiteral("/fam0201.htm")), QStringLiteral("知財部")};
}

// The family run as its window starts it: what the user was told, then every file of the report
// folder by name and text, the folder named "F"; empty when the run did not finish.
QStringList runFamily(test::TestSession& ts, const citation::FamilyFields& fields)
{
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK")});
    test::QuietFamilyView view;
    if (citation::runFamilyMonitoring(*ts.session, view, fields) != citation::FamilyRunEnd::Finished) return {};
    const QString folder = fields.currentDataFile.chopped(4);
    QStringList out = ts.dialogs.messages();
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        const auto text = platform::readTextFile(folder + QLatin1Char('/') + name);
        if (!text) return {};
        out << name << *text;
    }
    for (QString& line : out) line.replace(folder, QStringLiteral("F"));
    return out;
}

} // namespace

TEST(TableLineShapes, EveryTableReaderTakesEachShapeAtTheCostOfItsBytes)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    test::TempDir dir;
    const QString program = dir.mkdir(QStringLiteral("prog"));
    const QByteArray download = QStringLiteral("公報番号,公開日,出願人\n").toUtf8();
    const QByteArray record = QStringLiteral("特開2026-1,令和8年1月8日,架空電機\n").toUtf8();
    const QByteArray ledgerHead = QStringLiteral("番号,特許番号,名称\n1,EP0512345,分光器\n").toUtf8();
    const QByteArray list = QStringLiteral("特開2026-000001,架空太郎\n").toUtf8();
    const QByteArray slot = QStringLiteral("装置,方法\n").toUtf8();
    struct Files {
        QString download, ledger, list, slot, words, attachment;
    };
    std::vector<Files> files;
    for (const Shape& shape : kShapes) {
        const QString n = QString::number(files.size());
        const QString words = dir.mkdir(QStringLiteral("words") + n);
        files.push_back({
            shapedFile(dir, QStringLiteral("dl%1.csv").arg(n), download, shape, record),
            shapedFile(dir, QStringLiteral("ledger%1.csv").arg(n), ledgerHead, shape, "2,US6000001,Lens\n"),
            shapedFile(dir, QStringLiteral("list%1.txt").arg(n), list, shape, list),
            shapedFile(dir, QStringLiteral("slot%1.txt").arg(n), slot, shape,
                       QStringLiteral("/不要語/部材\n").toUtf8()),
            shapedFile(dir, QStringLiteral("words%1/worddata.txt").arg(n), (words + QStringLiteral("\n")).toUtf8(),
                       shape, QStringLiteral("装置,2,D1 D2\n").toUtf8()),
            shapedFile(dir, QStringLiteral("prog/att%1.txt").arg(n), "Attached\n", shape, "last\n"),
        });
    }
    // The jobs' sessions, each with its own output folder, made before the limit.
    std::vector<std::unique_ptr<test::TestSession>> sessions;
    for (size_t i = 0; i < files.size(); ++i) {
        auto& ts = *sessions.emplace_back(std::make_unique<test::TestSession>());
        ts.state().ProgramFolder = program;
        ts.state().SourceFolder = dir.mkdir(QStringLiteral("out%1").arg(i));
        ts.state().InputFileName = files[i].download;
    }
    std::vector<std::unique_ptr<test::TestSession>> listSessions;
    for (size_t i = 0; i < files.size(); ++i) {
        auto& ts = *listSessions.emplace_back(std::make_unique<test::TestSession>());
        ts.state().ProgramFolder = program;
        ts.state().DataFolder = dir.mkdir(QStringLiteral("listout%1").arg(i));
        ts.state().InputFileName = files[i].list;
    }
    std::vector<std::unique_ptr<test::TestSession>> familySessions;
    std::vector<citation::FamilyFields> familyFields;
    for (size_t i = 0; i < files.size(); ++i)
        familyFields.push_back(prepareFamilyRun(*familySessions.emplace_back(std::make_unique<test::TestSession>()),
                                                dir, QStringLiteral("family%1").arg(i), files[i].ledger));
    test::TestSession viewerSession;
    viewerSession.state().ProgramFolder = program;
    QuietViewerDisplay display;
    const auto viewerLoop = startViewer(viewerSession, dir, display);
    ASSERT_TRUE(viewerLoop);
    ASSERT_TRUE(test::limitAddressSpace(kShapeHeadroom));
    // The blanks on one line (the last shape) give the table every other shape must give.
    const QStringList blanksTable = runApplicantStatistics(*sessions.back());
    ASSERT_GT(blanksTable.size(), 10);
    ASSERT_EQ(blanksTable.value(3), QStringLiteral("　　全件数 = 1   出願人数 = 1"));
    const QStringList blanksFamily = runFamily(*familySessions.back(), familyFields.back());
    ASSERT_TRUE(blanksFamily.contains(QStringLiteral("EP0512345.htm")));
    ASSERT_EQ(blanksFamily.size(), 5); // the closing box, two files
    ASSERT_TRUE(blanksFamily.first().contains(QStringLiteral("監視台帳の件数＝ 2\r\n")))
        << blanksFamily.first().toStdString();
    // The ledger's row after the filler is read and its patent watched.
    ASSERT_TRUE(blanksFamily.last().endsWith(QStringLiteral("  2　新規ファミリーなし  US6000001\r\n")))
        << blanksFamily.last().toStdString();
    // The list-file mode's name table: the inventor list's two numbers, each with its name.
    const QStringList blanksList = runInventorAnalysis(*listSessions.back(), kListNameAnswers, QStringLiteral("n.csv"));
    ASSERT_TRUE(blanksList.filter(QStringLiteral("架空太")).size() == 1) << blanksList.join(u'|').toStdString();

    for (size_t i = 0; i < files.size(); ++i) {
        const Files& f = files[i];
        const bool xLines = kShapes[i].unit == "x\n";
        const bool oneLine = !kShapes[i].unit.contains('\n');
        SCOPED_TRACE(kShapes[i].name);
        if (i + 1 < files.size()) { // the blanks' runs are above
            // The applicant statistics job: every "x" line is an undated record of no applicant,
            // counted in the whole and named among the lines no date begins.
            QStringList want = blanksTable;
            if (xLines) {
                const int filler = int(kShapeBytes / 2);
                want[3] = QStringLiteral("　　全件数 = %1   出願人数 = 1").arg(1 + filler);
                want << QStringLiteral(
                            "日付の読めない行を，それぞれ１件として数えました：2，3，4，5，6，7，8，9，10，11，"
                            "12，13，14，15，16，17，18，19，20，21行目 ほか%1行")
                            .arg(filler - 20);
            }
            EXPECT_EQ(runApplicantStatistics(*sessions[i]), want);
            // The family run on the ledger: the same reports and record as with the blanks.
            EXPECT_EQ(runFamily(*familySessions[i], familyFields[i]), blanksFamily);
        }
        // The inventor list through the list-file mode of the analysis: the table the blanks gave.
        if (i + 1 < files.size())
            EXPECT_EQ(runInventorAnalysis(*listSessions[i], kListNameAnswers, QStringLiteral("n.csv")), blanksList);
        {
            // The keyword analysis's lists: a slot file and a saved analysis.
            const auto lists = keywords::ReadSlotFile(f.slot);
            ASSERT_TRUE(lists);
            EXPECT_TRUE(lists->designated.startsWith(QStringLiteral("装置,方法")));
            EXPECT_EQ(lists->unneeded, QStringLiteral("部材"));
            const auto s = std::make_unique<shared::SharedState>();
            s->SourceFolder = dir.file(QStringLiteral("words%1").arg(i));
            ASSERT_EQ(keywords::LoadWordData(*s), keywords::LoadResult::Loaded);
            EXPECT_EQ(s->KwTotal, 1);
            EXPECT_EQ(s->KwWord[1], QStringLiteral("装置"));
        }
        {
            // The attachment: its first 100 lines, for the viewer's box and print and the web printers.
            const QString name = QFileInfo(f.attachment).fileName();
            const auto s = std::make_unique<shared::SharedState>();
            s->ProgramFolder = program;
            s->AttachFileName = name;
            const auto view = viewer::readAttachmentView(*s);
            ASSERT_TRUE(view.lines);
            EXPECT_EQ(view.lines->size(), oneLine ? 3 : shared::kAttachmentLines);
            EXPECT_EQ(view.lines->front(), QStringLiteral("Attached"));
            EXPECT_EQ(shared::readAttachment(program, name.toUpper()), view.lines);
            // The viewer's print: the attachment's first lines above the document, no line past
            // them. (Not of the blanks on one line: the print wraps their 16 MB for many seconds.)
            if (!oneLine) {
                const QStringList printed = printWithAttachment(viewerSession, *viewerLoop, name);
                ASSERT_TRUE(printed.contains(QStringLiteral("架空装置"))) << printed.join(u'|').toStdString();
                EXPECT_TRUE(printed.contains(QStringLiteral("Attached")));
                EXPECT_FALSE(printed.contains(QStringLiteral("last")));
                EXPECT_EQ(printed.count(QStringLiteral("x")), xLines ? shared::kAttachmentLines - 1 : 0);
            }
        }
    }
}

// A row that ends in megabytes of "," (a download's record, a ledger's patent) reads as the same row
// ending in as many blanks: the same table, the same reports and record, under an address limit
// set from what the blanks took, which one text a field (24 bytes each at the least) does not fit.
// After it, a download row with more fields than its header whose last one is a date, and a ledger
// row whose third field is empty, read as they always did.
TEST(TableLineShapes, RowsEndingInCommasCostWhatTheirBlanksCost)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    test::TempDir dir;
    const QString program = dir.mkdir(QStringLiteral("prog"));
    const QByteArray download = QStringLiteral("公報番号,公開日,出願人\n特開2026-1,令和8年1月8日,架空電機,").toUtf8();
    const QByteArray downloadTail = QStringLiteral("特開2026-2,,架空光学,x,令和8年2月8日\n").toUtf8();
    const QByteArray ledger = QStringLiteral("番号,特許番号,名称,備考\n1,EP0512345,分光器,月次,").toUtf8();
    const QByteArray ledgerTail = "2,US6000001,\n";
    const Shape commas{"commas on one line", ","};
    const Shape& blanks = kShapes[std::size(kShapes) - 1];
    ASSERT_EQ(blanks.unit, " ");
    struct Run {
        std::unique_ptr<test::TestSession> statistics = std::make_unique<test::TestSession>();
        std::unique_ptr<test::TestSession> family = std::make_unique<test::TestSession>();
        citation::FamilyFields fields;
    };
    std::vector<Run> runs(2); // the blanks, then the commas
    for (size_t i = 0; i < runs.size(); ++i) {
        const Shape& shape = i == 0 ? blanks : commas;
        const QString n = QString::number(i);
        auto& s = runs[i].statistics->state();
        s.ProgramFolder = program;
        s.SourceFolder = dir.mkdir(QStringLiteral("out") + n);
        s.InputFileName = shapedFile(dir, QStringLiteral("dl%1.csv").arg(n), download, shape, downloadTail);
        runs[i].fields =
            prepareFamilyRun(*runs[i].family, dir, QStringLiteral("family") + n,
                             shapedFile(dir, QStringLiteral("ledger%1.csv").arg(n), ledger, shape, ledgerTail));
    }
    const qint64 before = test::addressSpaceNow();
    const QStringList blanksTable = runApplicantStatistics(*runs[0].statistics);
    const QStringList blanksFamily = runFamily(*runs[0].family, runs[0].fields);
    const qint64 peak = std::max<qint64>(0, test::line_shapes::addressSpacePeak() - before);
    // Both records, the second dated by its last field (so not named as undated) but not in the
    // date column: a table line each and no message.
    ASSERT_EQ(blanksTable.value(3), QStringLiteral("　　全件数 = 2   出願人数 = 2"));
    ASSERT_EQ(blanksTable.filter(QStringLiteral("架空電機")).size(), 1) << blanksTable.join(u'|').toStdString();
    ASSERT_EQ(blanksTable.filter(QStringLiteral("架空光学")).size(), 1) << blanksTable.join(u'|').toStdString();
    ASSERT_TRUE(blanksTable.filter(QStringLiteral("日付の読めない行")).isEmpty())
        << blanksTable.join(u'|').toStdString();
    // The ledger's two patents: the filler's row with its note, and the row without a title.
    ASSERT_TRUE(blanksFamily.contains(QStringLiteral("EP0512345.htm"))) << blanksFamily.join(u'|').toStdString();
    ASSERT_TRUE(blanksFamily.join(u'|').contains(QStringLiteral("月次")));
    ASSERT_TRUE(blanksFamily.first().contains(QStringLiteral("監視台帳の件数＝ 2\r\n")))
        << blanksFamily.first().toStdString();
    ASSERT_TRUE(blanksFamily.last().endsWith(QStringLiteral("  2　新規ファミリーなし  US6000001\r\n")))
        << blanksFamily.last().toStdString();

    const qint64 headroom = peak + peak / 2 + (16 << 20);
    ASSERT_LT(headroom, kShapeBytes * 24) << "blanks took " << peak;
    ASSERT_TRUE(test::limitAddressSpace(headroom));
    EXPECT_EQ(runApplicantStatistics(*runs[1].statistics), blanksTable);
    EXPECT_EQ(runFamily(*runs[1].family, runs[1].fields), blanksFamily);
}

// A download padded with 48 MB of " " lines between its records gives the table it gives without them.
TEST(TableLineShapes, ApplicantStatisticsOfBlankLinesGiveTheSameTable)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    test::TempDir dir;
    const QByteArray header = QStringLiteral("公報番号,公開日,出願人\n").toUtf8();
    const QByteArray first =
        QStringLiteral("特開2025-1,令和7年1月8日,架空電機\n特開2025-2,令和7年2月1日,青葉光学\n").toUtf8();
    const QByteArray last = QStringLiteral("特開2026-3,令和8年1月9日,架空電機\n不明,,緑川化成\n").toUtf8();
    const QString plain = dir.write(QStringLiteral("plain.csv"), header + first + last);
    const QString padded = dir.file(QStringLiteral("padded.csv"));
    {
        QFile f(padded);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(header + first);
        const QByteArray block = QByteArray(" \n").repeated(1 << 19);
        for (qint64 n = 0; n < (qint64(48) << 20); n += block.size()) f.write(block);
        f.write(last);
    }
    // Each through the job, in a session of its own made before the limit.
    test::TestSession plainRun, paddedRun;
    for (auto* ts : {&plainRun, &paddedRun}) {
        ts->state().ProgramFolder = dir.mkdir(QStringLiteral("prog"));
        ts->state().SourceFolder = dir.mkdir(ts == &plainRun ? QStringLiteral("plain") : QStringLiteral("padded"));
    }
    plainRun.state().InputFileName = plain;
    paddedRun.state().InputFileName = padded;
    // The table, then what the user was told: the record bounds last.
    const QStringList expected = runApplicantStatistics(plainRun);
    ASSERT_EQ(expected.value(3), QStringLiteral("　　全件数 = 4   出願人数 = 3"));
    // The blanks as one line need 48 MB and twice that as text; 24 M lines of one text each need 1.3 GB.
    ASSERT_TRUE(test::limitAddressSpace(qint64(384) << 20));
    const QStringList got = runApplicantStatistics(paddedRun);
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_EQ(got.mid(0, got.size() - 1), expected.mid(0, expected.size() - 1));
    // The undated record is named by its own line of the padded file.
    EXPECT_TRUE(expected.last().endsWith(QStringLiteral("：5行目"))) << expected.last().toStdString();
    EXPECT_TRUE(got.last().endsWith(QStringLiteral("：%1行目").arg(3 + (24 << 20) + 2))) << got.last().toStdString();
}

TEST(TableLineShapes, ADocumentsBijOfShortLinesCostsItsText)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    test::TempDir dir;
    // The bij's tags, then 15 MB of a shape (within the bij's 16 MB bound) that no tag reads.
    const auto folderOf = [&](const QString& parent) {
        return test::DocFolderBuilder(QStringLiteral("AA26000001"))
            .tag(QStringLiteral("【公開番号】"), QStringLiteral("特開２０２６－１"))
            .applicant(QStringLiteral("株式会社架空電機"))
            .ipc({QStringLiteral("Ｇ０２Ｂ　　５／００")})
            .title(QStringLiteral("分光器"))
            .writeTo(dir.mkdir(parent));
    };
    struct Read {
        QString publication, applicants, ipc, title, numberLine, partiesLine;
    };
    const auto read = [](const QString& folder) {
        Read r;
        const auto record = jobrunner::ReadBibliography(folder);
        const auto printed = batchprint::ReadPrinterBibliography(batchprint::Layout::Three, folder);
        const auto heading = viewer::readHeading(folder, viewer::HeadingContext{1, 1});
        if (!record || !printed || !heading) return r;
        r = {record->PublicationNumber, record->Applicants,  record->IpcText, record->Title,
             heading->NumberLine,       heading->PartiesLine};
        EXPECT_EQ(printed->Title, record->Title);
        EXPECT_EQ(printed->Applicants, record->Applicants);
        return r;
    };
    const Read plain = read(folderOf(QStringLiteral("plain")));
    ASSERT_EQ(plain.title, QStringLiteral("分光器"));
    ASSERT_EQ(plain.applicants, QStringLiteral("架空電機"));
    std::vector<QString> folders;
    for (const Shape& shape : kShapes) {
        const QString folder = folderOf(QString::fromLatin1(shape.name).replace(QLatin1Char(' '), QLatin1Char('_')));
        QFile bij(QDir(folder).filePath(QStringLiteral("bij")));
        EXPECT_TRUE(bij.open(QIODevice::Append));
        const QByteArray block = shape.unit.repeated((1 << 20) / shape.unit.size());
        for (int mb = 0; mb < 15; ++mb) bij.write(block);
        folders.push_back(folder);
    }
    ASSERT_TRUE(test::limitAddressSpace(kShapeHeadroom));
    for (size_t i = 0; i < folders.size(); ++i) {
        SCOPED_TRACE(kShapes[i].name);
        const Read r = read(folders[i]);
        EXPECT_EQ(r.publication, plain.publication);
        EXPECT_EQ(r.applicants, plain.applicants);
        EXPECT_EQ(r.ipc, plain.ipc);
        EXPECT_EQ(r.title, plain.title);
        EXPECT_EQ(r.numberLine, plain.numberLine);
        EXPECT_EQ(r.partiesLine, plain.partiesLine);
    }
}

// A batch `name` in `dir` of one document of 12 pages, one inventor of 2026 and two claims, one
// of them dependent: its bij ends in `bijBytes` of the shape, its claims (CLJ) hold
// `claimsBytes` of it before the first claim. The batch folder, ending in "/".
QString statisticsBatch(const test::TempDir& dir, const QString& name, const Shape& shape, qint64 bijBytes,
                        qint64 claimsBytes)
{
    const QString batch = dir.mkdir(name);
    const QString folder = test::DocFolderBuilder(QStringLiteral("AA26000001"))
                               .tag(QStringLiteral("公開番号"), QStringLiteral("特開２０２６－０００００１"))
                               .tag(QStringLiteral("全頁数"), QStringLiteral("１２"))
                               .inventor(QStringLiteral("架空　太郎"))
                               .title(QStringLiteral("分光器"))
                               .writeTo(batch);
    const QByteArray block = shape.unit.repeated((64 << 10) / shape.unit.size());
    QFile bij(QDir(folder).filePath(QStringLiteral("bij")));
    if (!bij.open(QIODevice::Append)) return {};
    for (qint64 n = 0; n < bijBytes; n += block.size()) bij.write(block);
    bij.close();
    QFile claims(QDir(folder).filePath(QStringLiteral("CLJ")));
    if (!claims.open(QIODevice::WriteOnly)) return {};
    claims.write(platform::cp932::encode(QStringLiteral("【書類名】特許請求の範囲】\r\n")));
    for (qint64 n = 0; n < claimsBytes; n += block.size()) claims.write(block);
    claims.write(platform::cp932::encode(
        QStringLiteral("\r\n【請求項１】分光器。\r\n【請求項２】請求項１に記載の分光器。\r\n")));
    return batch + QLatin1Char('/');
}

// A session of its own over the batch, its program and data folder `program`.
std::unique_ptr<test::TestSession> statisticsSession(const QString& batch, const QString& program)
{
    auto ts = std::make_unique<test::TestSession>();
    auto& st = ts->state();
    test::recordBatch(st, batch, {batch + QStringLiteral("AA26000001")});
    st.ProgramFolder = program;
    st.DataFolder = program;
    st.InputFileName = batch;
    st.ProductTitle = QStringLiteral("架空抄録");
    st.PrintSelection = 1;
    return ts;
}

// The claims, pages and titles statistics as its window runs them: the totals, the data file's
// lines and what the user was told.
QStringList claimsStatistics(test::TestSession& ts)
{
    struct : statistics::StatisticsView {
        void clearSurface() override {}
        void print(const QString&) override {}
        void showProgress(int, int) override {}
        void setFrameVisible(bool) override {}
        void showEndButton() override {}
    } view;
    ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("text:全件"), QStringLiteral("text:QZBNSK2.DAT"),
                      QStringLiteral("text:Y"), QStringLiteral("text:N"), QStringLiteral("OK")});
    statistics::ClaimsPagesJob job(*ts.session, view);
    job.run();
    const auto& t = job.totals();
    QStringList out{QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(t.itemCount)
                        .arg(t.pageTotal)
                        .arg(t.titleLengthTotal)
                        .arg(t.claimTotal)
                        .arg(t.dependentClaimTotal)};
    out << test::readLines(QDir(ts.state().ProgramFolder).filePath(statistics::kDefaultDataFile))
        << ts.dialogs.messages();
    return out;
}

// The statistics over a batch whose document's bij ends in 15 MB of a shape (within its 16 MB
// bound) and whose claims hold 3 MB of it: the claims, pages and titles job and the inventor
// analysis of the batch give what the blanks gave.
TEST(TableLineShapes, TheStatisticsTakeABijAndClaimsOfShortLinesAtTheCostOfTheirText)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    test::TempDir dir;
    std::vector<std::unique_ptr<test::TestSession>> claims, inventors;
    for (const Shape& shape : kShapes) {
        const QString n = QString::number(claims.size());
        const QString batch = statisticsBatch(dir, QStringLiteral("batch") + n, shape, 15 << 20, 3 << 20);
        ASSERT_FALSE(batch.isEmpty());
        claims.push_back(statisticsSession(batch, dir.mkdir(QStringLiteral("prog-c") + n)));
        inventors.push_back(statisticsSession(batch, dir.mkdir(QStringLiteral("prog-i") + n)));
    }
    const QStringList inventorAnswers{QStringLiteral("OK"),     QStringLiteral("text:1"),     QStringLiteral("OK"),
                                      QStringLiteral("text:2"), QStringLiteral("OK"),         QStringLiteral("text:1"),
                                      QStringLiteral("text:Y"), QStringLiteral("text:a.csv"), QStringLiteral("text:Y")};
    ASSERT_TRUE(test::limitAddressSpace(kShapeHeadroom));
    // The blanks on one line (the last shape) first.
    const QStringList blanksClaims = claimsStatistics(*claims.back());
    ASSERT_EQ(blanksClaims.value(0), QStringLiteral("1 12 3 2 1")) << blanksClaims.join(u'|').toStdString();
    const QStringList blanksInventors =
        runInventorAnalysis(*inventors.back(), inventorAnswers, QStringLiteral("a.csv"));
    ASSERT_EQ(blanksInventors.filter(QStringLiteral("架空太郎")).size(), 1) << blanksInventors.join(u'|').toStdString();
    for (size_t i = 0; i + 1 < claims.size(); ++i) {
        SCOPED_TRACE(kShapes[i].name);
        EXPECT_EQ(claimsStatistics(*claims[i]), blanksClaims);
        EXPECT_EQ(runInventorAnalysis(*inventors[i], inventorAnswers, QStringLiteral("a.csv")), blanksInventors);
    }
}

// Claims (CLJ) of nearly 4 MB of a shape, under a limit set from what the blanks took: one text a
// line (4 M lines of 24 bytes at the least) does not fit, and each shape counts the same claims.
TEST(TableLineShapes, ClaimsOfShortLinesAreCountedAtTheCostOfTheirText)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    test::TempDir dir;
    const qint64 bytes = (4 << 20) - (64 << 10); // within the section files' bound
    std::vector<std::unique_ptr<test::TestSession>> runs;
    for (const Shape& shape : kShapes) {
        const QString n = QString::number(runs.size());
        const QString batch = statisticsBatch(dir, QStringLiteral("batch") + n, shape, 0, bytes);
        ASSERT_FALSE(batch.isEmpty());
        runs.push_back(statisticsSession(batch, dir.mkdir(QStringLiteral("prog") + n)));
    }
    const qint64 before = test::addressSpaceNow();
    const QStringList blanks = claimsStatistics(*runs.back());
    ASSERT_EQ(blanks.value(0), QStringLiteral("1 12 3 2 1")) << blanks.join(u'|').toStdString();
    const qint64 peak = std::max<qint64>(0, test::line_shapes::addressSpacePeak() - before);
    const qint64 headroom = peak + peak / 2 + (16 << 20);
    ASSERT_LT(headroom, bytes * 24) << "blanks took " << peak;
    ASSERT_TRUE(test::limitAddressSpace(headroom));
    for (size_t i = 0; i + 1 < runs.size(); ++i) {
        SCOPED_TRACE(kShapes[i].name);
        EXPECT_EQ(claimsStatistics(*runs[i]), blanks);
    }
}

// A document file `name` of `folder` in CP932 with CR LF: the `head` lines, `bytes` of the shape
// (ended as a line), the `tail` lines.
bool writeSectionFile(const QString& folder, const char* name, const QStringList& head, const Shape& shape,
                      qint64 bytes, const QStringList& tail)
{
    QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
    if (!f.open(QIODevice::WriteOnly)) return false;
    const auto lines = [](const QStringList& ls) {
        QString text;
        for (const QString& l : ls) text += l + QStringLiteral("\r\n");
        return platform::cp932::encode(text);
    };
    f.write(lines(head));
    const QByteArray block = shape.unit.repeated((64 << 10) / shape.unit.size());
    for (qint64 n = 0; n < bytes; n += block.size()) f.write(block);
    if (!shape.unit.endsWith('\n')) f.write("\r\n");
    f.write(lines(tail));
    return f.error() == QFileDevice::NoError;
}

// What the viewer made of the document: the claims, the field text, the description listing.
struct ViewerTexts {
    QString claims, field, listing;
};

// A document whose claims, field, abstract, description and means each hold nearly their files'
// bound of a shape (15 MB in the description) between their lines, opened in the viewer with the
// description's sections: each shape costs what the blanks cost, under a limit set from them that
// one text a line (24 bytes each at the least, 13 M lines and more) does not fit, and each view
// text is the blanks' with the shape's filler in its place.
TEST(TableLineShapes, TheViewerReadsSectionFilesOfShortLinesAtTheCostOfTheirText)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    test::TempDir dir;
    const qint64 sectionBytes = (4 << 20) - (64 << 10); // within the section files' bound
    const qint64 descriptionBytes = qint64(15) << 20;
    const auto addFiles = [&](const Shape& shape) {
        return [&, &shape = shape](const QString& folder) {
            return writeSectionFile(folder, "CLJ", {QStringLiteral("【特許請求の範囲】")}, shape, sectionBytes,
                                    {QStringLiteral("【請求項１】分光器。"),
                                     QStringLiteral("【請求項２】請求項１に記載の分光器。")}) &&
                   writeSectionFile(
                       folder, "field",
                       {QStringLiteral("【技術分野】"), QStringLiteral("【０００１】本発明は、分光器に関する。")},
                       shape, sectionBytes, {QStringLiteral("架空の説明。")}) &&
                   writeSectionFile(folder, "abj",
                                    {QStringLiteral("【要約】"), QStringLiteral("【課題】分光器を小さくする。")}, shape,
                                    sectionBytes, {QStringLiteral("【解決手段】格子を用いる。")}) &&
                   writeSectionFile(folder, "dej",
                                    {QStringLiteral("【発明の詳細な説明】"), QStringLiteral("【技術分野】"),
                                     QStringLiteral("【０００１】"), QStringLiteral("本発明は分光器に関する。"),
                                     QStringLiteral("【背景技術】"), QStringLiteral("【０００２】"),
                                     QStringLiteral("従来の分光器がある。"), QStringLiteral("【発明の効果】")},
                                    shape, descriptionBytes,
                                    {QStringLiteral("【０００３】"), QStringLiteral("小さくなる。")}) &&
                   writeSectionFile(folder, "means",
                                    {QStringLiteral("【課題を解決するための手段】"),
                                     QStringLiteral("【０００５】本発明によれば、格子を用いる。")},
                                    shape, sectionBytes, {QStringLiteral("【０００６】格子は回折格子である。")});
        };
    };
    std::vector<std::unique_ptr<test::TestSession>> sessions;
    for (size_t i = 0; i < std::size(kShapes); ++i) {
        auto& ts = *sessions.emplace_back(std::make_unique<test::TestSession>());
        ts.state().ProgramFolder = dir.mkdir(QStringLiteral("prog%1").arg(i));
    }
    QuietViewerDisplay display;
    // The viewer on the shape's document: what it read for the window.
    const auto view = [&](size_t i) {
        auto& ts = *sessions[i];
        ts.state().AbstractOption = 2;
        const auto loop = startViewer(ts, dir, display, QStringLiteral("batch%1").arg(i), addFiles(kShapes[i]));
        if (!loop) return ViewerTexts{};
        const auto& texts = loop->documentRead().viewTexts;
        return ViewerTexts{texts[1], texts[2], texts[3]};
    };
    // The blanks on one line (the last shape) first.
    const qint64 before = test::addressSpaceNow();
    const ViewerTexts blanks = view(std::size(kShapes) - 1);
    const qint64 peak = std::max<qint64>(0, test::line_shapes::addressSpacePeak() - before);
    // The blanks' texts: the filler is a line of its own in each, and ends the description's listing.
    const QString claims = QStringLiteral("●【請求項１】分光器。\r\n【請求項２】請求項１に記載の分光器。\r\n");
    ASSERT_EQ(blanks.claims, claims);
    const QString fieldHead = QStringLiteral("●【分野】分光器。");
    const QString fieldTail = QStringLiteral("架空の説明。\r\n●【従来技術】従来の分光器がある。\r\n●【効果】");
    const QString meansHead = QStringLiteral("●【手段】格子を用いる。");
    // The means is cut at 400 letters, the "。" of its last line lying beyond the 200th.
    const auto meansOf = [&](QChar filler) {
        return meansHead + QString(400 - meansHead.size(), filler) + QStringLiteral("+\r\n");
    };
    ASSERT_EQ(blanks.field,
              fieldHead + QStringLiteral(" ") + fieldTail + QStringLiteral("小さくなる。\r\n") + meansOf(u' '));
    const QString listing =
        QStringLiteral("\r\n●【発明の詳細な説明】\r\n【技術分野】\r\n【０００１】本発明は分光器に関する。\r\n"
                       "【背景技術】\r\n【０００２】従来の分光器がある。\r\n【発明の効果】");
    ASSERT_EQ(blanks.listing, listing);

    const qint64 headroom = peak + peak / 2 + (16 << 20);
    ASSERT_LT(headroom, (3 * sectionBytes + descriptionBytes) / 2 * 24) << "blanks took " << peak;
    ASSERT_TRUE(test::limitAddressSpace(headroom));
    for (size_t i = 0; i + 1 < std::size(kShapes); ++i) {
        SCOPED_TRACE(kShapes[i].name);
        const bool xLines = kShapes[i].unit == "x\n", lineEnds = kShapes[i].unit == "\n";
        const ViewerTexts got = view(i);
        // "x" lines are text wherever a reader takes a line: claims before the first claim, the
        // field's, the means' and the listing's lines (which then goes on to the paragraph after
        // them), the first of them the paragraph under "【発明の効果】"; " " lines add a blank each
        // to the field and the means; the line ends end the means.
        const qsizetype lines = sectionBytes / 2;
        EXPECT_TRUE(got.claims == (xLines ? QString(lines, u'x') + claims : claims))
            << got.claims.right(200).toStdString();
        const QString fieldFiller = xLines ? QString(lines, u'x') : lineEnds ? QString() : QString(lines, u' ');
        const QString means = lineEnds ? meansHead + QStringLiteral("\r\n") : meansOf(xLines ? u'x' : u' ');
        EXPECT_TRUE(got.field == fieldHead + fieldFiller + fieldTail +
                                     (xLines ? QStringLiteral("x") : QStringLiteral("小さくなる。")) +
                                     QStringLiteral("\r\n") + means)
            << got.field.left(200).toStdString() << " … " << got.field.right(600).toStdString();
        EXPECT_TRUE(got.listing == (xLines ? listing + QString(descriptionBytes / 2, u'x') +
                                                 QStringLiteral("\r\n【０００３】小さくなる。\r\n")
                                           : listing))
            << got.listing.left(300).toStdString();
    }
}

// The texts the job printed, in order.
QStringList printedTexts(const test::TestSession& ts)
{
    QStringList texts;
    for (const auto& op : ts.printer.ops())
        if (op.kind == platform::PrintOp::Kind::Text) texts << op.text;
    return texts;
}

// The printed abstracts of one published document whose field and means each hold nearly their
// files' bound of a shape: the field's after the paragraph that ends it, the means' between its
// first and second paragraph. Each shape costs what the blanks cost, under a limit set from them
// that one text a line does not fit, and prints the blanks' pages with its filler in their place.
TEST(TableLineShapes, PrintedAbstractsReadSectionFilesOfShortLinesAtTheCostOfTheirText)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    const qint64 sectionBytes = (4 << 20) - (64 << 10); // within the section files' bound
    std::vector<std::unique_ptr<test::outputs::Job>> jobs;
    for (const Shape& shape : kShapes) {
        auto& job = *jobs.emplace_back(std::make_unique<test::outputs::Job>());
        job.add({test::DocFolderBuilder(QStringLiteral("AA98000001"))
                     .tag(QStringLiteral("公開番号"), QStringLiteral("特開平１０－０００００１"))
                     .title(QStringLiteral("分光器"))
                     .abstract({QStringLiteral("【要約】"), QStringLiteral("【課題】分光器を小さくする。")})});
        const QString folder = job.folders.at(0);
        ASSERT_TRUE(
            writeSectionFile(folder, "field",
                             {QStringLiteral("【技術分野】"), QStringLiteral("【０００１】本発明は、分光器に関する。"),
                              QStringLiteral("【０００２】")},
                             shape, sectionBytes, {QStringLiteral("架空の説明。")}));
        ASSERT_TRUE(writeSectionFile(
            folder, "means",
            {QStringLiteral("【課題を解決するための手段】"), QStringLiteral("【０００５】格子を用いる。")}, shape,
            sectionBytes, {QStringLiteral("【０００６】格子は回折格子である。")}));
    }
    const auto print = [&](size_t i) {
        EXPECT_TRUE(jobs[i]->run(QStringLiteral("1"))) << jobs[i]->error.toStdString();
        return printedTexts(jobs[i]->ts);
    };
    const qint64 before = test::addressSpaceNow();
    const QStringList blanks = print(std::size(kShapes) - 1);
    const qint64 peak = std::max<qint64>(0, test::line_shapes::addressSpacePeak() - before);
    // The blanks fill the room below the means' first paragraph, the last piece cut.
    const qsizetype means = blanks.indexOf(QStringLiteral("●【手段】格子を用いる。"));
    ASSERT_GE(means, 0) << blanks.join(u'|').toStdString();
    ASSERT_TRUE(blanks.contains(QStringLiteral("●【分野】本発明は、分光器に関する。")))
        << blanks.join(u'|').toStdString();
    ASSERT_FALSE(blanks.join(u'|').contains(QStringLiteral("架空の説明")));
    qsizetype filled = means + 1;
    while (filled < blanks.size() && !blanks[filled].isEmpty() && blanks[filled].trimmed().isEmpty()) ++filled;
    ASSERT_GT(filled - means, 20) << blanks.join(u'|').toStdString();
    ASSERT_EQ(blanks.value(filled), QStringLiteral("+"));

    const qint64 headroom = peak + peak / 2 + (16 << 20);
    // One text a line: 24 bytes each in the list at the least, of 4 M line ends or of 2 M lines
    // of a letter, each with its own letters too.
    ASSERT_LT(headroom, sectionBytes * 24) << "blanks took " << peak;
    ASSERT_TRUE(test::limitAddressSpace(headroom));
    for (size_t i = 0; i + 1 < std::size(kShapes); ++i) {
        SCOPED_TRACE(kShapes[i].name);
        // Every "x" or " " line takes a room line of the blanks; the line ends are passed over and
        // the means' second paragraph follows its first.
        QStringList want = blanks;
        if (kShapes[i].unit == "\n") {
            want.erase(want.begin() + means + 1, want.begin() + filled + 1);
            want.insert(means + 1, QStringLiteral("格子は回折格子である。"));
        } else {
            for (qsizetype n = means + 1; n < filled; ++n) want[n] = QString::fromLatin1(kShapes[i].unit.left(1));
        }
        const QStringList got = print(i);
        EXPECT_EQ(got, want) << got.join(u'|').toStdString();
    }
}

// The batch print's block of three a page on a document whose field, abstract and means each hold
// nearly their files' bound of a shape behind the text that ends them (a paragraph number, an
// empty line, 600 letters of means): each shape prints the blanks' page at the cost of its bytes.
TEST(TableLineShapes, BatchBlocksReadSectionFilesOfShortLinesAtTheCostOfTheirText)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    const qint64 sectionBytes = (4 << 20) - (64 << 10); // within the section files' bound
    const QString longMeans = QStringLiteral("【０００５】") + QStringLiteral("格子").repeated(310);
    std::vector<std::unique_ptr<test::BatchFixture>> batches;
    for (const Shape& shape : kShapes) {
        auto& f = *batches.emplace_back(std::make_unique<test::BatchFixture>());
        f.batch({test::plainDoc(QStringLiteral("AA98000001"))});
        const QString folder = f.folders.at(0);
        ASSERT_TRUE(writeSectionFile(
            folder, "field", {QStringLiteral("【技術分野】本発明は、分光器に関する。"), QStringLiteral("【０００２】")},
            shape, sectionBytes, {QStringLiteral("架空の説明。")}));
        ASSERT_TRUE(writeSectionFile(
            folder, "abj", {QStringLiteral("【要約】"), QStringLiteral("【課題】分光器を小さくする。"), QString()},
            shape, sectionBytes, {QStringLiteral("【解決手段】格子を用いる。")}));
        ASSERT_TRUE(writeSectionFile(folder, "means", {QStringLiteral("【課題を解決するための手段】"), longMeans},
                                     shape, sectionBytes, {QStringLiteral("【０００６】格子は回折格子である。")}));
    }
    const auto print = [&](size_t i) {
        batches[i]->run(batchprint::Layout::Three);
        QStringList out;
        for (const auto& o : batches[i]->texts()) out << QStringLiteral("%1,%2:").arg(o.x).arg(o.y) + o.text;
        return out;
    };
    const qint64 before = test::addressSpaceNow();
    const QStringList blanks = print(std::size(kShapes) - 1);
    const qint64 peak = std::max<qint64>(0, test::line_shapes::addressSpacePeak() - before);
    const QString all = blanks.join(u'|');
    ASSERT_TRUE(all.contains(QStringLiteral("●【分野】分光器。"))) << all.toStdString();
    ASSERT_TRUE(all.contains(QStringLiteral("【課題】分光器を小さくする。"))) << all.toStdString();
    ASSERT_TRUE(all.contains(QStringLiteral("格子格子"))) << all.toStdString();
    for (const char* unread : {"架空の説明", "解決手段", "回折格子である"})
        ASSERT_FALSE(all.contains(QString::fromUtf8(unread)));

    const qint64 headroom = peak + peak / 2 + (16 << 20);
    ASSERT_LT(headroom, sectionBytes * 24) << "blanks took " << peak;
    ASSERT_TRUE(test::limitAddressSpace(headroom));
    for (size_t i = 0; i + 1 < std::size(kShapes); ++i) {
        SCOPED_TRACE(kShapes[i].name);
        EXPECT_EQ(print(i), blanks);
    }
}

} // namespace table_line_shapes
