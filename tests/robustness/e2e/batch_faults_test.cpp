#include "ScriptRunner.h"
#include "support/Text.h"
#include "jobrunner/JobRoutines.h"
#include "platform/Cp932.h"
#include "support/DocFolderBuilder.h"
#include "support/FrontDoor.h"
#include "support/HostileFiles.h"
#include "jobrunner/DocumentFiles.h"
#include "support/RecordingPrinter.h"
#include "support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>

using namespace tovrin;

// Batch jobs of the runner over folders with the faults users meet in batch transfers. Each
// job runs from the state the start and options windows leave, and must end with the message
// the user needs: no crash, no hang, no half-written list reported as done.

namespace {

using tovrin::test::s;

const QString kAskRun = s(u"件数は妥当ですか？\n\n処理を実行して良いですか？");
const QString kEnd910 = jobrunner::kRunnerEndPrefix + QStringLiteral("910");
const QString kEndEmpty = jobrunner::kRunnerEndPrefix;

QStringList prompts(const QString& logPath)
{
    QStringList out;
    for (const auto& line : test::readAll(logPath).split('\n')) {
        const QJsonObject e = QJsonDocument::fromJson(line).object();
        if (e.contains(QStringLiteral("dialog"))) out << e.value(QStringLiteral("text")).toString();
    }
    return out;
}

test::DocFolderBuilder document(int i, const QString& name = {})
{
    const QString n = QString::number(i);
    return test::DocFolderBuilder(name.isEmpty() ? QStringLiteral("AA%1").arg(20010000 + i) : name)
        .tag(s(u"公開番号"), s(u"特開２００１－００００") + QChar(u'０' + i / 10) + QChar(u'０' + i % 10))
        .applicant(s(u"株式会社架空精機") + n)
        .ipc({QStringLiteral("B41J  2/0") + n})
        .title(s(u"架空の装置") + n)
        .field({s(u"【技術分野】【０００１】本発明は、架空の装置") + n + s(u"に関する。")})
        .abstract({s(u"【課題】架空の課題") + n + s(u"を解決する。")});
}

// Bytes of every value, CR LF and NUL included, and lead bytes without their trail byte.
QByteArray junk(int size)
{
    QRandomGenerator gen(20261212);
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) b[i] = char(gen.bounded(256));
    b.append('\x82'); // a lead byte at the end of the file
    return b;
}

// One bij line of about 10 MB: the line ends were lost, the tags follow one another and a
// long run of text follows the title.
QByteArray hugeBijLine()
{
    QByteArray b = platform::cp932::encode(
        s(u"【公開番号】特開２００１－００００２【出願人】【氏名又は名称】架空精機２【発明の名称】架空の装置2"));
    b.append(QByteArray(5 * 1024 * 1024, '\0').replace('\0', "\x83\x41")); // "ア" in CP932, 10 MB
    return b;
}

struct Case {
    const char* name;
    QString code; // OutputModeCode
    int order;    // OutputOrder
    std::function<std::vector<test::DocFolderBuilder>()> docs;
    QString batchName = {}; // "" for "batch20260307"
    QStringList expectedPrompts = {kAskRun, kEnd910};
    bool outputDone = true; // list file written / print job ended (not aborted)
    QStringList inOutput = {};
    QStringList notInOutput = {};
    int pictures = -1;          // pictures in a Word list (-1: not checked)
    bool notFiles = false;      // the second document's check.txt a named pipe, its field a link to /dev/zero
    bool bijPipe = false;       // the second document's bij a named pipe
    bool drawingsNamed = false; // the first and third documents' drawings do not decode, named with the end
};

QString listName(const QString& code)
{
    if (code == QLatin1String("5")) return QStringLiteral("L.doc");
    if (code == QLatin1String("8")) return QStringLiteral("L8.HTM");
    return QStringLiteral("L6.TXT");
}

QString outputFileName(const QString& code)
{
    return code == QLatin1String("5") ? QStringLiteral("L.TXT") : listName(code);
}

bool printing(const QString& code) { return code == QLatin1String("1"); }

} // namespace

TEST(BatchFaults, EachFaultEndsWithTheMessageTheUserNeeds)
{
    const QStringList titles = {s(u"架空の装置1"), s(u"架空の装置3")};
    const Case cases[] = {
        // Newest first: the document without bij comes last, after the others were written;
        // the list is dropped, not left half-written.
        {"no bij, text list",
         QStringLiteral("6"),
         2,
         [] {
             return std::vector{document(1), document(2).noBij(), document(3)};
         },
         {},
         {kAskRun, jobrunner::kBijMissing, kEndEmpty},
         false},
        {"no bij, printed",
         QStringLiteral("1"),
         2,
         [] {
             return std::vector{document(1), document(2).noBij(), document(3)};
         },
         {},
         {kAskRun, jobrunner::kBijMissing, kEndEmpty},
         false},
        // An empty bij is read as a document without data: it is listed with no number.
        {"empty bij, text list",
         QStringLiteral("6"),
         1,
         [] {
             return std::vector{document(1), document(2).file(QStringLiteral("bij"), {}), document(3)};
         },
         {},
         {kAskRun, kEnd910},
         true,
         {s(u"架空の装置1"), s(u"架空の装置3"), QStringLiteral("- 3 -     -Morvel-")}},
        {"empty bij, printed",
         QStringLiteral("1"),
         1,
         [] {
             return std::vector{document(1), document(2).file(QStringLiteral("bij"), {}), document(3)};
         },
         {},
         {kAskRun, kEnd910},
         true,
         {s(u"架空の装置1"), s(u"架空の装置3")}},
        {"one 10 MB bij line, text list",
         QStringLiteral("6"),
         1,
         [] {
             return std::vector{document(1), document(2).file(QStringLiteral("bij"), hugeBijLine()), document(3)};
         },
         {},
         {kAskRun, kEnd910},
         true,
         {s(u"架空の装置1"), s(u"架空の装置3"), s(u"架空の装置2アアア")}},
        {"one 10 MB bij line, printed",
         QStringLiteral("1"),
         1,
         [] {
             return std::vector{document(1), document(2).file(QStringLiteral("bij"), hugeBijLine()), document(3)};
         },
         {},
         {kAskRun, kEnd910},
         true,
         {s(u"架空の装置1"), s(u"架空の装置3"), s(u"架空の装置2アアア")}},
        {"binary junk in field, text list",
         QStringLiteral("6"),
         1,
         [] {
             return std::vector{document(1), document(2).file(QStringLiteral("field"), junk(64 * 1024)), document(3)};
         },
         {},
         {kAskRun, kEnd910},
         true,
         {s(u"架空の装置1"), s(u"架空の装置2"), s(u"架空の装置3")}},
        {"binary junk in field, html list",
         QStringLiteral("8"),
         1,
         [] {
             return std::vector{document(1), document(2).file(QStringLiteral("field"), junk(64 * 1024)), document(3)};
         },
         {},
         {kAskRun, kEnd910},
         true,
         {s(u"<B>架空の装置1</B>"), s(u"<B>架空の装置2</B>"), s(u"<B>架空の装置3</B>"),
          QStringLiteral("</BODY></HTML>\r\n")}},
        // The drawing of the first document is text, of the third truncated TIFF; only the
        // second gets a picture, no picture of another document stands in for theirs, and the
        // two are named with the end.
        {"drawing that is not an image, word list",
         QStringLiteral("5"),
         1,
         [] {
             return std::vector{document(1).drawing("not a drawing, a text file saved as 000002\r\n"),
                                document(2).drawing(),
                                document(3).drawing(test::DocFolderBuilder::smallTiff().left(40))};
         },
         {},
         {kAskRun, kEnd910},
         true,
         {QStringLiteral("2001-000001"), QStringLiteral("2001-000003")},
         {},
         1,
         false,
         false,
         true},
        // A comma in the batch folder and in a document folder: every document keeps its folder.
        {"comma in folder names, printed",
         QStringLiteral("1"),
         1,
         [] {
             return std::vector{document(1), document(2, QStringLiteral("A,B20010002")), document(3)};
         },
         QStringLiteral("batch,2026"),
         {kAskRun, kEnd910},
         true,
         {s(u"架空の装置1"), s(u"架空の装置2"), s(u"架空の装置3")}},
        // Files that are not files: passed over as missing, named with the end.
        {"a pipe and a device in a document, text list",
         QStringLiteral("6"),
         1,
         [] {
             return std::vector{document(1), document(2), document(3)};
         },
         {},
         {kAskRun, kEnd910},
         true,
         {s(u"架空の装置1"), s(u"架空の装置2"), s(u"架空の装置3")},
         {},
         -1,
         true},
        {"a pipe and a device in a document, printed",
         QStringLiteral("1"),
         1,
         [] {
             return std::vector{document(1), document(2), document(3)};
         },
         {},
         {kAskRun, kEnd910},
         true,
         {s(u"架空の装置1"), s(u"架空の装置2"), s(u"架空の装置3")},
         {},
         -1,
         true},
        // A bij that is a named pipe is a missing bij, and named.
        {"bij a named pipe, text list",
         QStringLiteral("6"),
         1,
         [] {
             return std::vector{document(1), document(2), document(3)};
         },
         {},
         {kAskRun, jobrunner::kBijMissing, kEndEmpty},
         false,
         {},
         {},
         -1,
         false,
         true},
        {"comma in folder names, html list",
         QStringLiteral("8"),
         2,
         [] {
             return std::vector{document(1), document(2, QStringLiteral("A,B20010002")), document(3)};
         },
         QStringLiteral("batch,2026"),
         {kAskRun, kEnd910},
         true,
         {s(u"<B>架空の装置1</B>"), s(u"<B>架空の装置2</B>"), s(u"<B>架空の装置3</B>")}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const QString prog = dir.mkdir(QStringLiteral("prog"));
        const QString data = dir.mkdir(QStringLiteral("data"));
        const QString batchName = c.batchName.isEmpty() ? QStringLiteral("batch20260307") : c.batchName;
        const QString batch = data + QLatin1Char('/') + batchName;
        const auto folders = test::writeBatch(batch, c.docs());
        if (c.bijPipe) ASSERT_TRUE(test::makePipe(folders[1] + QStringLiteral("/bij")));
        if (c.notFiles) {
            ASSERT_TRUE(test::makePipe(folders[1] + QStringLiteral("/check.txt")));
            ASSERT_TRUE(test::linkToDevZero(folders[1] + QStringLiteral("/field")));
        }

        QStringList script = {
            QStringLiteral("program-folder ") + prog,
            QStringLiteral("data-root ") + dir.file(QStringLiteral("root")),
            QStringLiteral("today 2026-03-07"),
            QStringLiteral("state ProductTitle TovrinEx"),
            QStringLiteral("state VersionText V8.342"),
            QStringLiteral("state InputKind 1"),
            QStringLiteral("state OutputModeCode ") + c.code,
            QStringLiteral("state OutputOrder %1").arg(c.order),
            QStringLiteral("state SortMode 1"),
            QStringLiteral("state PrintSelection 1"),
            s(u"state OutputOrderText 番号順"),
            QStringLiteral("state ServerAddress i.example.test"),
            QStringLiteral("state ServerAddress2 k.example.test"),
            QStringLiteral("state OutputFileName ") + outputFileName(c.code),
            QStringLiteral("state DataFolder ") + data,
            QStringLiteral("state SourceFolder ") + batch,
            QStringLiteral("state FolderTotal 1"),
            QStringLiteral("state ItemCount %1").arg(folders.size()),
        };
        for (size_t i = 0; i < folders.size(); ++i)
            script << QStringLiteral("state ItemFolders(1,%1) %2").arg(i + 1).arg(folders[i]);
        script << QStringLiteral("answer text:Y");
        for (qsizetype i = 1; i < c.expectedPrompts.size(); ++i) script << QStringLiteral("answer OK");
        script << QStringLiteral("open QZAB2") << QStringLiteral("expect-end");

        drive::ScriptRunner::Options options;
        options.logPath = dir.file(QStringLiteral("log.jsonl"));
        if (printing(c.code)) options.pdfPath = dir.file(QStringLiteral("out.pdf"));
        drive::ScriptRunner runner(options);
        const test::PrintRecorder printed(*runner.runtime().printer);
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(runner.run(script, QString::fromLatin1(c.name))) << runner.error().toStdString();
        EXPECT_LT(clock.elapsed(), 300000); // a fail-safe against a run that never ends

        // The message of a document without bij names its folder (always the second document's).
        QStringList expected = c.expectedPrompts;
        for (QString& p : expected)
            if (p == jobrunner::kBijMissing) p += QLatin1Char('\n') + jobrunner::kBijMissingFolder + folders[1];
        if (c.bijPipe)
            expected.last() += QStringLiteral("\n\n") +
                               jobrunner::UnreadFilesText({folders[1] + s(u"/bij（通常のファイルではありません）")});
        if (c.notFiles)
            expected.last() +=
                QStringLiteral("\n\n") +
                jobrunner::UnreadFilesText({folders[1] + s(u"/check.txt（通常のファイルではありません）"),
                                            folders[1] + s(u"/field（通常のファイルではありません）")});
        if (c.drawingsNamed)
            expected.last() += QStringLiteral("\n\n") +
                               jobrunner::UnreadFilesText({folders[0] + s(u"/000002（図面として読めません）"),
                                                           folders[2] + s(u"/000002（図面として読めません）")});
        EXPECT_EQ(prompts(options.logPath), expected);
        EXPECT_FALSE(QFile::exists(prog + QStringLiteral("/sortdt.txt")));
        EXPECT_FALSE(QFile::exists(prog + QStringLiteral("/tokkyo.bmp")));
        EXPECT_FALSE(QFile::exists(prog + QStringLiteral("/tokkyo.tif")));

        // Beside the batch folder stands the finished list or nothing: no work file of a list.
        QStringList expectedEntries = {batchName};
        if (!printing(c.code) && c.outputDone) expectedEntries << listName(c.code);
        expectedEntries.sort();
        EXPECT_EQ(
            QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
            expectedEntries);

        QString text;
        if (printing(c.code)) {
            const auto& ops = printed.ops();
            using Kind = platform::PrintOp::Kind;
            if (c.outputDone) {
                ASSERT_FALSE(ops.empty());
                EXPECT_EQ(ops.back().kind, Kind::End);
            } else {
                for (const auto& op : ops) EXPECT_NE(op.kind, Kind::End);
            }
            int texts = 0;
            for (const auto& op : ops)
                if (op.kind == Kind::Text) {
                    text += op.text + QLatin1Char('\n');
                    ++texts;
                }
            // Three documents print a page of a few dozen texts, however long their data.
            EXPECT_LT(texts, 300);
            // The PDF is finished only for a job that ran to its end.
            EXPECT_EQ(QFileInfo(options.pdfPath).size() > 0, c.outputDone);
        } else if (c.outputDone) {
            const QByteArray bytes = test::readAll(data + QLatin1Char('/') + listName(c.code));
            text = platform::cp932::decode(bytes);
            if (c.code != QLatin1String("5")) EXPECT_TRUE(bytes.endsWith("\r\n"));
            if (c.code == QLatin1String("6"))
                EXPECT_TRUE(text.contains(QStringLiteral("--- End of Data ---     TovrinEx")));
        }
        for (const auto& e : c.inOutput) EXPECT_TRUE(text.contains(e)) << e.toStdString();
        for (const auto& e : c.notInOutput) EXPECT_FALSE(text.contains(e)) << e.toStdString();
        if (c.pictures >= 0) EXPECT_EQ(text.count(QStringLiteral("{\\pict")), c.pictures);
    }
}

// A batch folder of 50,001 document folders chosen in the start window: the document table
// takes the first 50,000, the user is told of the rest, and the job runs over the 50,000. Only
// the two marked documents at the table's edge carry data; the job lists the marked ones.
TEST(BatchFaults, FolderOfMoreDocumentsThanTheTableHolds)
{
    constexpr int kTotal = 50001;
    test::TempDir dir;
    const QString prog = dir.mkdir(QStringLiteral("prog"));
    const QString data = dir.mkdir(QStringLiteral("data"));
    const QString batch = data + QStringLiteral("/big");
    QDir d;
    d.mkpath(batch);
    for (int i = 1; i <= kTotal; ++i)
        ASSERT_TRUE(d.mkdir(batch + QStringLiteral("/20%1").arg(i, 8, 10, QLatin1Char('0'))));
    for (int i : {kTotal - 1, kTotal})
        test::DocFolderBuilder(QStringLiteral("20%1").arg(i, 8, 10, QLatin1Char('0')))
            .tag(s(u"公開番号"), s(u"特開２００１－") + QString::number(i))
            .title(s(u"架空の装置") + QString::number(i))
            .mark(QStringLiteral("1"))
            .writeTo(batch);

    const QStringList script = {
        QStringLiteral("program-folder ") + prog,
        QStringLiteral("data-root ") + data,
        QStringLiteral("today 2026-03-07"),
        QStringLiteral("answer OK"),
        QStringLiteral("open FileSel"),
        QStringLiteral("set FileSel.Dir1 ") + batch,
        QStringLiteral("click FileSel.Command1"),
        // As the options window leaves them: the text list of the marked documents only.
        QStringLiteral("state OutputModeCode 6"),
        QStringLiteral("state OutputOrder 1"),
        QStringLiteral("state SortMode 1"),
        QStringLiteral("state PrintSelection 3"),
        QStringLiteral("state OutputFileName BIG.TXT"),
        QStringLiteral("answer text:Y"),
        QStringLiteral("answer OK"),
        QStringLiteral("open QZAB2"),
        QStringLiteral("expect-end"),
    };
    drive::ScriptRunner::Options options;
    options.logPath = dir.file(QStringLiteral("log.jsonl"));
    options.statePath = dir.file(QStringLiteral("state.json"));
    QElapsedTimer clock;
    clock.start();
    {
        drive::ScriptRunner runner(options);
        EXPECT_TRUE(runner.run(script, QStringLiteral("big"))) << runner.error().toStdString();
    }
    EXPECT_LT(clock.elapsed(), 600000); // a fail-safe against a run that never ends; its speed is the bench's

    EXPECT_EQ(prompts(options.logPath),
              QStringList({s(u"文書が50000件を超えています。先頭の50000件を処理し、残りの1件は処理しません。"), kAskRun,
                           kEnd910}));
    const auto state = QJsonDocument::fromJson(test::readAll(options.statePath)).object();
    EXPECT_EQ(state.value(QStringLiteral("ItemCount")).toInt(), 50000);
    EXPECT_FALSE(QFile::exists(prog + QStringLiteral("/sortdt.txt")));

    const QString text = platform::cp932::decode(test::readAll(data + QStringLiteral("/BIG.TXT")));
    EXPECT_TRUE(text.contains(s(u"架空の装置50000")));
    EXPECT_FALSE(text.contains(s(u"架空の装置50001")));
    EXPECT_EQ(text.count(QStringLiteral("-Morvel-")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("--- End of Data ---")));
}

// A document folder whose name holds line feeds (a tar archive from outside keeps them) would cut
// its record of the sort file into three: one naming another document of the batch, one "..",
// the folder above the program folder. Every job that reads the sort file, from the start window
// on, refuses the batch before its first document and names that folder: nothing is printed and
// nothing outside the batch is read. With a comma in place of the line feeds the four print.
TEST(BatchFaults, AFolderNameWithLineFeedsIsRefusedBeforeAnyDocument)
{
    const struct {
        const char* name;
        QStringList clicks;
        int messages; // answered when refused: the folder's, then an end message (the viewer has none)
    } roads[] = {
        {"three a page without drawings (code 1)", {QStringLiteral("Option1"), QStringLiteral("Option11")}, 2},
        {"QZAB21 three a page (code 11)",
         {QStringLiteral("Option1"), QStringLiteral("Option8"), QStringLiteral("Option23")},
         2},
        {"the viewer (code 41)", {QStringLiteral("Option3")}, 1},
    };
    const QString cutName = s(u"1998043310,\nW,..,\n19980434");
    for (const bool cut : {true, false}) {
        for (const auto& road : roads) {
            if (!cut && road.clicks == QStringList{QStringLiteral("Option3")}) continue; // the control prints
            SCOPED_TRACE(std::string(road.name) + (cut ? ", line feeds" : ", a comma"));
            test::TempDir dir;
            const QString batch = dir.file(QStringLiteral("root/batch"));
            const QString third = cut ? cutName : s(u"1998043310,19980434");
            test::writeBatch(batch, {document(1, QStringLiteral("1998043310")),
                                     document(2, QStringLiteral("1998043310 19980433")), document(3, third),
                                     document(4, QStringLiteral("1998043311"))});
            // The folder above the program folder, the one ".." names: a document never to be read.
            dir.mkdir(QStringLiteral("prog"));
            test::writeBatch(dir.path(), {document(9, QStringLiteral("outside"))});
            QFile::copy(dir.file(QStringLiteral("outside/bij")), dir.file(QStringLiteral("bij")));
            QStringList script = test::startWindow(dir, batch);
            for (const auto& c : road.clicks) script << QStringLiteral("click KEISIKI.") + c;
            if (!cut) script << QStringLiteral("answer text:Y");
            for (int i = cut ? road.messages : 1; i > 0; --i) script << QStringLiteral("answer OK");
            script << QStringLiteral("click KEISIKI.Command1") << QStringLiteral("expect-end");
            const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("cut"));
            const QString said = run.prompts.join(QStringLiteral(" | "));
            ASSERT_TRUE(run.ok) << run.error.toStdString() << "\n" << said.toStdString();
            EXPECT_FALSE(said.contains(s(u"架空の装置9"))) << said.toStdString();
            EXPECT_FALSE(run.printed.join(u'|').contains(s(u"架空の装置9")));
            if (cut) {
                EXPECT_EQ(run.prompts.value(0),
                          jobrunner::kFolderNumberError + s(u"\nフォルダ： ") + batch + QLatin1Char('/') + cutName)
                    << said.toStdString();
                EXPECT_FALSE(said.contains(kAskRun)) << said.toStdString();
                EXPECT_FALSE(said.contains(jobrunner::kBijMissing)) << said.toStdString();
                EXPECT_TRUE(run.printed.isEmpty()) << run.printed.join(u'|').toStdString();
                EXPECT_EQ(run.pictures, 0);
            } else {
                EXPECT_FALSE(said.contains(jobrunner::kFolderNumberError)) << said.toStdString();
                const QString printed = run.printed.join(u'|');
                for (int i = 1; i <= 4; ++i)
                    EXPECT_EQ(printed.count(s(u"架空の課題") + QString::number(i)), 1) << i << printed.toStdString();
            }
        }
    }
}
