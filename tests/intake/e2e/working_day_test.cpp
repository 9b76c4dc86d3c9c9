// One working day from the start window, the program folder kept between the runs: the options a
// morning's job stored meet the afternoon's input, and a name the program proposes meets the
// morning's output.
#include "platform/Cp932.h"
#include "shared/OutputQuestion.h"
#include "shared/SettingsFile.h"
#include "support/DocFolderBuilder.h"
#include "support/FrontDoor.h"
#include "support/InputForms.h"
#include "support/RoadChecks.h"

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::test::forms;

namespace {

// The name the options window proposes for a text list on the test's day (2026-12-12).
const QString kMorningList = QStringLiteral("QZ261212.TXT");

// A text list of the batch `folder`, its name answered with `name`, then `after` (answers to the
// questions the name meets) before the count question and the end message.
test::FrontDoorRun textList(const test::TempDir& dir, const QString& folder, const QString& name,
                            const QString& runName, const QStringList& after = {}, const QString& header = {})
{
    QStringList script = test::startWindow(dir, folder);
    script << QStringLiteral("click KEISIKI.Option5") << QStringLiteral("click KEISIKI.Option19");
    if (!header.isEmpty()) script << QStringLiteral("set KEISIKI.Text4 ") + header;
    script << QStringLiteral("answer text:") + name << after << QStringLiteral("answer text:Y")
           << QStringLiteral("answer OK") << QStringLiteral("click KEISIKI.Command1") << QStringLiteral("expect-end");
    return test::runFrontDoor(script, dir.path(), runName);
}

QString batchFolder(const test::TempDir& dir, const QString& name)
{
    const QString folder = dir.file(QStringLiteral("root/") + name);
    test::writeBatch(folder, formBatch(batchForms().front()).docs);
    return folder;
}

// The afternoon's run on a saved Patent Web page, "ﾌｧｲﾙ作成" stored or chosen by `clicks`: the list
// kind has given way from the text list to the HTML list, and "設定" writes every record of the page
// under the name answered. No prompt holds `refused`.
void fileMakingAfternoon(const test::TempDir& dir, const QStringList& clicks, const QString& refused,
                         const QString& road)
{
    const auto& form = patentWebForms().front();
    const PatentWebSaved page = patentWebPage(form);
    dir.write(QStringLiteral("data/full.htm"), page.fullRecordPage);
    QStringList script = test::startWindow(dir, dir.file(QStringLiteral("data")), QStringLiteral("full.htm"));
    script << clicks << QStringLiteral("dump KEISIKI.Option19") << QStringLiteral("dump KEISIKI.Option21")
           << QStringLiteral("answer text:SB261212.HTM") << QStringLiteral("answer text:Y")
           << QStringLiteral("answer OK") << QStringLiteral("click KEISIKI.Command1") << QStringLiteral("expect-end");
    const auto afternoon = test::runFrontDoor(script, dir.path(), QStringLiteral("afternoon"));
    ASSERT_TRUE(afternoon.ok) << afternoon.error.toStdString() << " | "
                              << afternoon.prompts.join(QStringLiteral(" | ")).toStdString();
    for (const QString& p : afternoon.prompts) EXPECT_FALSE(p.contains(refused)) << p.toStdString();

    bool option19Checked = true, option21Checked = false;
    for (const auto& e : afternoon.log) {
        const QString control = e.value(QStringLiteral("control")).toString();
        if (control == QLatin1String("KEISIKI.Option19")) option19Checked = e.value(QStringLiteral("checked")).toBool();
        if (control == QLatin1String("KEISIKI.Option21")) option21Checked = e.value(QStringLiteral("checked")).toBool();
    }
    EXPECT_FALSE(option19Checked);
    EXPECT_TRUE(option21Checked);

    const QString file = platform::cp932::decode(test::readAll(dir.file(QStringLiteral("data/SB261212.HTM"))));
    test::FrontDoorRun named = afternoon;
    named.pictures = int(file.count(QStringLiteral("NAME=\"GETCLIP_")));
    const QStringList faults =
        accountFor(road, formName(form.name), page.holding, {file, named.pictures, named.lastPrompt()},
                   {{QStringLiteral("abstract"), QStringLiteral("class")},
                    true,
                    0,
                    true,
                    QStringLiteral("/3<FONT SIZE=4>"),
                    {},
                    true});
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
} // namespace

TEST(WorkingDay, AfterABatchTextListFileMakingOnASavedPatentWebPageWritesEveryRecord)
{
    test::TempDir dir;
    const auto morning =
        textList(dir, batchFolder(dir, QStringLiteral("batch")), kMorningList, QStringLiteral("morning"));
    ASSERT_TRUE(morning.ok) << morning.error.toStdString();

    // The afternoon chooses nothing: the stored kind "ﾌｧｲﾙ作成" holds, its text list gives way to
    // the list the page offers, and the name proposed is the HTML list's.
    fileMakingAfternoon(dir, {}, QStringLiteral("ERC=D42"), QStringLiteral("PatWebF after a batch text list"));
    // What is stored is what ran: the next day starts from the HTML list.
    EXPECT_TRUE(platform::cp932::decode(test::readAll(dir.file(QStringLiteral("prog/QZsrk.INF"))))
                    .contains(QStringLiteral("リストファイル=4")));
}

TEST(WorkingDay, AfterABatchListAndABatchPrintFileMakingClickedOnAPatentWebPageWritesEveryRecord)
{
    test::TempDir dir;
    const QString batch = batchFolder(dir, QStringLiteral("batch"));
    const auto morning = textList(dir, batch, kMorningList, QStringLiteral("morning"));
    ASSERT_TRUE(morning.ok) << morning.error.toStdString();
    // Midday prints the batch three a page: the kind is stored, the text list stays stored.
    QStringList midday = test::startWindow(dir, batch);
    midday << QStringLiteral("click KEISIKI.Option1") << QStringLiteral("answer text:Y") << QStringLiteral("answer OK")
           << QStringLiteral("click KEISIKI.Command1") << QStringLiteral("expect-end");
    const auto printed = test::runFrontDoor(midday, dir.path(), QStringLiteral("midday"));
    ASSERT_TRUE(printed.ok) << printed.error.toStdString() << " | "
                            << printed.prompts.join(QStringLiteral(" | ")).toStdString();
    const QString stored = platform::cp932::decode(test::readAll(dir.file(QStringLiteral("prog/QZsrk.INF"))));
    ASSERT_TRUE(stored.contains(QStringLiteral("種類=3")) && stored.contains(QStringLiteral("リストファイル=2")));

    // The afternoon clicks "ﾌｧｲﾙ作成" on a saved Patent Web page: the text list gives way to the
    // list the page offers, as it would at load, and "設定" runs the job.
    fileMakingAfternoon(dir, {QStringLiteral("click KEISIKI.Option5")}, QStringLiteral("処理できません"),
                        QStringLiteral("PatWebF after a batch list and a batch print"));
}

TEST(WorkingDay, AJobNoWindowOfThePageDoesIsSaidBeforeAnythingRuns)
{
    // A settings file without a kind: no kind is selected, and no window of the page takes the
    // job "設定" would store. The window says so and stores nothing; the user chooses again.
    test::TempDir dir;
    QStringList lines = shared::settings::defaultLines(QString(), dir.file(QStringLiteral("data")));
    for (QString& line : lines)
        if (line.startsWith(QStringLiteral("種類="))) line = QStringLiteral("種類=");
    dir.writeLines(QStringLiteral("prog/QZsrk.INF"), lines);
    const QByteArray settings = test::readAll(dir.file(QStringLiteral("prog/QZsrk.INF")));
    const PatentWebSaved page = patentWebPage(patentWebForms().front());
    dir.write(QStringLiteral("data/full.htm"), page.fullRecordPage);
    QStringList script = test::startWindow(dir, dir.file(QStringLiteral("data")), QStringLiteral("full.htm"));
    script << QStringLiteral("answer OK") << QStringLiteral("click KEISIKI.Command1")
           << QStringLiteral("click KEISIKI.Command2") << QStringLiteral("expect-end");
    const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("refused"));
    ASSERT_TRUE(run.ok) << run.error.toStdString();
    ASSERT_EQ(run.prompts.size(), 1);
    EXPECT_TRUE(run.prompts.first().contains(QStringLiteral("「処理の基本形式」")))
        << run.prompts.first().toStdString();
    for (const auto& e : run.log) EXPECT_NE(e.value(QStringLiteral("window")).toString(), QStringLiteral("QZAB2"));
    EXPECT_EQ(test::readAll(dir.file(QStringLiteral("prog/QZsrk.INF"))), settings);
}

TEST(WorkingDay, ASavedMorvelPageAfterABatchListOpensWithTheServerChoicesItsKindAllows)
{
    test::TempDir dir;
    const auto morning =
        textList(dir, batchFolder(dir, QStringLiteral("batch")), kMorningList, QStringLiteral("morning"));
    ASSERT_TRUE(morning.ok) << morning.error.toStdString();

    const MorvelPage page = morvelPage(morvelForms().front());
    dir.write(QStringLiteral("data/page.htm"), page.bytes);
    QStringList script = test::startWindow(dir, dir.file(QStringLiteral("data")), QStringLiteral("page.htm"));
    script << QStringLiteral("dump KEISIKI.Option1") << QStringLiteral("dump KEISIKI.Check1")
           << QStringLiteral("dump KEISIKI.Check2") << QStringLiteral("click KEISIKI.Command2")
           << QStringLiteral("expect-end");
    const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("morvel"));
    ASSERT_TRUE(run.ok) << run.error.toStdString();
    QJsonObject kind, check1, check2;
    for (const auto& e : run.log) {
        const QString control = e.value(QStringLiteral("control")).toString();
        if (control == QLatin1String("KEISIKI.Option1")) kind = e;
        if (control == QLatin1String("KEISIKI.Check1")) check1 = e;
        if (control == QLatin1String("KEISIKI.Check2")) check2 = e;
    }
    // "ﾌｧｲﾙ作成" is not offered for the page: three a page stands in, and its rule offers the servers.
    EXPECT_TRUE(kind.value(QStringLiteral("checked")).toBool());
    EXPECT_TRUE(check1.value(QStringLiteral("enabled")).toBool());
    EXPECT_TRUE(check2.value(QStringLiteral("enabled")).toBool());
}

TEST(WorkingDay, ASecondTextListUnderTheProposedNameAsksBeforeReplacingTheMorningsList)
{
    struct Case {
        const char* name;
        QString answer; // to the question
        bool morningKept;
    };
    for (const Case& c :
         {Case{"No, then another name", QStringLiteral("No"), true}, Case{"Yes", QStringLiteral("Yes"), false}}) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto morning = textList(dir, batchFolder(dir, QStringLiteral("batchA")), kMorningList,
                                      QStringLiteral("morning"), {}, QStringLiteral("morning"));
        ASSERT_TRUE(morning.ok) << morning.error.toStdString();
        const QString listPath = dir.file(QStringLiteral("root/") + kMorningList);
        const QByteArray morningBytes = test::readAll(listPath);
        ASSERT_FALSE(morningBytes.isEmpty());

        QStringList after{QStringLiteral("answer ") + c.answer};
        // No comes back to the name: the user gives another.
        if (c.morningKept) after << QStringLiteral("answer text:QZ261212b.TXT");
        const auto second = textList(dir, batchFolder(dir, QStringLiteral("batchB")), kMorningList,
                                     QStringLiteral("afternoon"), after, QStringLiteral("afternoon"));
        ASSERT_TRUE(second.ok) << second.error.toStdString() << " | "
                               << second.prompts.join(QStringLiteral(" | ")).toStdString();

        int asked = 0;
        for (const QString& p : second.prompts)
            if (p.startsWith(shared::kOutputExists)) ++asked;
        EXPECT_EQ(asked, 1);
        if (c.morningKept) {
            EXPECT_EQ(test::readAll(listPath), morningBytes);
            EXPECT_TRUE(platform::cp932::decode(test::readAll(dir.file(QStringLiteral("root/QZ261212b.TXT"))))
                            .contains(QStringLiteral("(afternoon)")));
        } else {
            EXPECT_TRUE(platform::cp932::decode(test::readAll(listPath)).contains(QStringLiteral("(afternoon)")));
        }
    }
}
