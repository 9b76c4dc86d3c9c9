// The job runner's job without its window: whole "1" and "7" jobs over the stored batch give the
// stored outputs of the runner window (tests/data/jobrunner/golden), and "中止" drops the output.
#include "jobrunner/ListFiles.h"
#include "jobrunner/RunnerJob.h"
#include "platform/Cp932.h"
#include "platform/ProgramEnd.h"
#include "support/DocFolderBuilder.h"
#include "support/GoldenFile.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// The stored folder holds both the batch that SetUp copies in and, under "out", the outputs each
// job must reproduce.
const QString kGolden = QStringLiteral(TOVRIN_TEST_DATA "/jobrunner/golden");

// The window's text and progress box as lines; what else the job shows is counted.
struct RecordingRunnerView : jobrunner::RunnerJobView {
    // surface collects every writeLine since the last clearSurface, so at the end it holds what
    // the window would show; progress keeps only the latest progress text.
    QStringList surface, progress;
    bool frame = false, abortButton = false;
    int endButtons = 0, beeps = 0;
    std::function<void(const QString&)> onProgress;
    void clearSurface() override { surface.clear(); }
    void writeLine(const QString& text) override { surface << text; }
    void showProgress(const QString& text) override
    {
        // The box is kept as two lines, an empty one and the latest text, and runText writes both,
        // so the stored run files carry that empty line too.
        progress = QStringList{QString(), text};
        // The hook runs inside job.run(), letting a test act mid-run; the abort test presses the
        // abort button from here.
        if (onProgress) onProgress(text);
    }
    void setFrameVisible(bool visible) override { frame = visible; }
    void setAbortVisible(bool visible) override { abortButton = visible; }
    // Only the number of end buttons is recorded; their caption is ignored.
    void showEndButton(const QString&) override { ++endButtons; }
    void beep() override { ++beeps; }
    void bringToFront() override {}
};

class RunnerJobCore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The job works on a copy under the temporary folder, so whatever it writes beside the
        // batch lands there.
        const QString stored = kGolden + QStringLiteral("/batch");
        batch = dir.mkdir(QStringLiteral("data/batch"));
        QDirIterator it(stored, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            // mid keeps the relative part with its leading "/": stored + "/X/a.txt" becomes batch
            // + "/X/a.txt".
            const QString to = batch + from.mid(stored.size());
            // QFile::copy does not create missing folders, so each file's folder is made first.
            QDir().mkpath(QFileInfo(to).path());
            ASSERT_TRUE(QFile::copy(from, to));
        }
        QDir b(batch);
        // The document folders go to recordBatch sorted by name, which fixes their table order.
        for (const auto& name : b.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            folders.push_back(b.filePath(name));
        // Fewer folders means the copy failed or the stored batch changed, and the stored outputs
        // could not match.
        ASSERT_GE(folders.size(), 40u);

        // Settings shared by every test of the fixture; each test adds its output mode and order.
        auto& s = ts.state();
        test::recordBatch(s, batch, folders);
        s.ProgramFolder = dir.mkdir(QStringLiteral("program"));
        s.ProductTitle = QStringLiteral("TovrinEx");
        s.VersionText = QStringLiteral("V8.342");
        s.BulletGlyph = QStringLiteral("●");
        s.HeaderText = QStringLiteral("見出し");
        s.InputKind = 1;
        s.SortMode = 1;
        s.PrintSelection = 1;
    }

    // The run as the window test stores it: window lines, progress box, messages.
    QByteArray runText() const
    {
        // A copy, so the recorded view is left unchanged.
        QStringList run = view.surface;
        run << QStringLiteral("--- progress") << view.progress << QStringLiteral("--- messages")
            << ts.dialogs.messages();
        // The temporary batch path differs on each run, so it is replaced by "{BATCH}" before
        // comparing; the text ends with one newline.
        return run.join(QLatin1Char('\n')).replace(batch, QStringLiteral("{BATCH}")).toUtf8() + '\n';
    }
    static void expectSame(const QString& name, const QByteArray& actual)
    {
        // expectStoredFile receives the CP932 decoder along with the stored path.
        test::expectStoredFile(kGolden + QStringLiteral("/out/") + name, actual, platform::cp932::decode);
    }

    test::TempDir dir;
    test::TestSession ts;
    RecordingRunnerView view;
    QString batch;
    std::vector<QString> folders;
};

TEST_F(RunnerJobCore, PrintsThreeAbstractsAPageAsTheWindowDoes)
{
    auto& s = ts.state();
    s.OutputModeCode = QStringLiteral("1");
    s.OutputOrder = 1;
    s.OutputOrderText = QStringLiteral("番号（古い順）");
    const QString printLog = dir.file(QStringLiteral("print.jsonl"));
    // Printing goes to this JSON-lines log, which is compared with its stored copy.
    ASSERT_TRUE(ts.printer.setLogFile(printLog));
    // Answers are consumed in the order the job asks: a text prompt answered "Y", then an "OK".
    ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});

    jobrunner::RunnerJob job(*ts.session, view);
    job.run();

    // ASSERT rather than EXPECT, because the output checks below mean nothing if the job never
    // ended.
    ASSERT_TRUE(ts.programEnd.ended());
    EXPECT_EQ(job.endCode(), QStringLiteral("910"));
    EXPECT_EQ(view.endButtons, 1);
    EXPECT_FALSE(view.frame);
    expectSame(QStringLiteral("job1.run.txt"), runText());
    expectSame(QStringLiteral("job1.print.jsonl"), test::readAll(printLog));
}

// The "7" job; a code set as "07" (a script's, a settings file's) is the same job: the runner
// routes it by its number and hands that meaning down to the list and the section reader.
class RunnerJobTextList : public RunnerJobCore, public ::testing::WithParamInterface<const char*> {};

TEST_P(RunnerJobTextList, WritesTheTextListAsTheWindowDoes)
{
    auto& s = ts.state();
    // "7" or "07"; both must give the same stored outputs.
    s.OutputModeCode = QString::fromLatin1(GetParam());
    s.OutputOrder = 5;
    s.OutputOrderText = QStringLiteral("ＩＰＣ主（小さい順）");
    s.OutputFileName = QStringLiteral("LIST.TXT");
    ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});

    jobrunner::RunnerJob job(*ts.session, view);
    job.run();

    ASSERT_TRUE(ts.programEnd.ended());
    EXPECT_EQ(job.endCode(), QStringLiteral("910"));
    expectSame(QStringLiteral("job7.run.txt"), runText());
    // The list's path comes from the output name and the data folder, as the job computes it.
    const QString list = jobrunner::ListOutputPath(s.OutputFileName, s.DataFolder, jobrunner::ListKind::Rows);
    // The stored name is "job7" plus the list's file name from its fifth character on, lowercased:
    // "LIST.TXT" gives "job7.txt".
    expectSame(QStringLiteral("job7") + QFileInfo(list).fileName().mid(4).toLower(), test::readAll(list));
}

INSTANTIATE_TEST_SUITE_P(Codes, RunnerJobTextList, ::testing::Values("7", "07"));

// "中止" answered Yes at the third document: the list in progress is dropped (no file), no end
// message; answered No the job goes on to its end.
TEST_F(RunnerJobCore, AbortDropsTheListInProgress)
{
    // Each pass uses its own session and folder, so the two runs share no files and no queued
    // answers.
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        test::TestSession session;
        // The fixture's batch and settings are copied in, then the output settings are overridden.
        session.state() = ts.state();
        auto& s = session.state();
        s.ProgramFolder = dir.mkdir(yes ? QStringLiteral("abort-yes") : QStringLiteral("abort-no"));
        // The list is written under DataFolder, so pointing it at this pass's folder keeps the No
        // run's list from satisfying the Yes run's check.
        s.DataFolder = s.ProgramFolder;
        s.OutputModeCode = QStringLiteral("7");
        s.OutputOrder = 1;
        s.OutputFileName = QStringLiteral("LIST.TXT");
        RecordingRunnerView v;
        jobrunner::RunnerJob job(*session.session, v);
        bool pressed = false;
        // The confirmation's answer is queued just before abortClicked, so it is the next answer
        // consumed.
        v.onProgress = [&](const QString& text) {
            // " 3 / " matches only the third document's progress text; pressed makes the button
            // fire once.
            if (pressed || !text.contains(QStringLiteral(" 3 / "))) return;
            pressed = true;
            session.dialogs.queue({yes ? QStringLiteral("Yes") : QStringLiteral("No")});
            job.abortClicked();
        };
        // "OK" is queued only for No, because only then does the end message appear.
        session.dialogs.queue({QStringLiteral("text:Y")});
        if (!yes) session.dialogs.queue({QStringLiteral("OK")});
        job.run();

        // Without this check a run that never reached the third document would pass without
        // testing the abort.
        ASSERT_TRUE(pressed);
        EXPECT_TRUE(session.programEnd.ended());
        const QString list = jobrunner::ListOutputPath(s.OutputFileName, s.DataFolder, jobrunner::ListKind::Rows);
        EXPECT_EQ(QFileInfo::exists(list), !yes);
        EXPECT_EQ(session.dialogs.messages().contains(QStringLiteral("終了 (QZAB2-2) ERC=910")), !yes);
        // The abort button is still visible after both answers.
        EXPECT_TRUE(v.abortButton);
    }
}

} // namespace
