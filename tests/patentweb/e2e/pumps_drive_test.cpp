#include "../SavedPages.h"
#include "platform/Cp932.h"
#include "platform/EventPump.h"
#include "support/FrontDoor.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// The three records' saved page with `padding` lines of "x" between its contents and its first record.
QByteArray pagePaddedWithX(int padding)
{
    const QStringList lines = test::savedPage(test::threeRecords());
    const QStringList head = lines.mid(0, 4); // up to the contents' "</PRE>"
    const QStringList rest = lines.mid(4);
    const auto bytes = [](const QStringList& l) {
        return platform::cp932::encode(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    };
    return bytes(head) + QByteArray("x\r\n").repeated(padding) + bytes(rest);
}

struct PumpedRun {
    test::FrontDoorRun run;
    int pumps = 0;
};

// PatWeb1 (one record a page) from the start window on the padded page, through the scripted
// runner, counting the event pumps; `tail` runs before the answers of the job.
PumpedRun patWeb1Pumped(const test::TempDir& dir, const test::LoopbackServer& server, int padding,
                        const QStringList& tail)
{
    const QString name = QStringLiteral("PW030512.htm");
    dir.write(QStringLiteral("data/") + name, pagePaddedWithX(padding));
    QStringList script{QStringLiteral("host patft.uspto.gov ") + server.hostPort(),
                       QStringLiteral("host appft1.uspto.gov ") + server.hostPort()};
    script << test::startWindow(dir, dir.file(QStringLiteral("data")), name) << QStringLiteral("click KEISIKI.Option3")
           << tail << QStringLiteral("click KEISIKI.Command1") << QStringLiteral("expect-end");
    PumpedRun r;
    r.run = test::runFrontDoor(script, dir.path(), QStringLiteral("pumps%1").arg(padding),
                               [&r](drive::ScriptRunner& runner) {
                                   auto& events = runner.runtime().events;
                                   events.onPump = [&r, script = events.onPump] {
                                       ++r.pumps;
                                       if (script) script();
                                   };
                               });
    return r;
}

} // namespace

// A saved page padded with a megabyte and then two of "x" lines: through the scripted runner the
// events run at every record's progress and every so many lines of a stretch without one, a count
// that follows the progress, not the lines (it ran them at every line). What is printed does not change.
TEST(PatentWebPumps, ThePaddingCostsPumpsByTheStretchNotByTheLine)
{
    constexpr int kPadding = 350000; // about a megabyte
    constexpr int perPadding = kPadding / platform::ProgressSlice::kLinesPerPump;
    test::TempDir dir;
    test::LoopbackServer server;
    const QStringList job{QStringLiteral("answer text:Y"), QStringLiteral("answer OK")};
    std::vector<PumpedRun> runs;
    for (const int padding : {0, kPadding, 2 * kPadding}) {
        SCOPED_TRACE(padding);
        runs.push_back(patWeb1Pumped(dir, server, padding, job));
        const auto& r = runs.back().run;
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_FALSE(r.prompts.isEmpty());
        EXPECT_EQ(r.prompts.last(), QStringLiteral("終了 (PatWeb1)"));
        EXPECT_EQ(r.printed, runs.front().run.printed);
    }
    for (const int progress : {1, 2, 3})
        EXPECT_TRUE(
            runs.front().run.printed.join(QLatin1Char('\n')).contains(QStringLiteral(" %1 / 3 ").arg(progress)));
    EXPECT_GT(runs[0].pumps, 3); // at least at each record's progress
    for (const std::size_t i : {1u, 2u}) {
        SCOPED_TRACE(i);
        const int added = runs[i].pumps - runs[i - 1].pumps;
        EXPECT_GE(added, perPadding - 2);
        EXPECT_LE(added, perPadding + 2);
    }
}

// "中止" pressed by the script at the second record's progress stops PatWeb1 there, padded or not:
// the first record was printed, the second never, and the program ends without the job's end.
TEST(PatentWebPumps, AbortStopsAtTheSameRecordOnAPaddedPage)
{
    test::TempDir dir;
    test::LoopbackServer server;
    const QStringList abort{QStringLiteral("on-text PatWeb1.Picture3 \" 2 / 3\" click PatWeb1.Command1"),
                            QStringLiteral("answer text:Y"), QStringLiteral("answer Yes")};
    QStringList printedUnpadded;
    for (const int padding : {0, 350000}) {
        SCOPED_TRACE(padding);
        const auto r = patWeb1Pumped(dir, server, padding, abort).run;
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.prompts.last(), QStringLiteral("中止しますか？"));
        const QString printed = r.printed.join(QLatin1Char('\n'));
        EXPECT_TRUE(printed.contains(QStringLiteral(" 1 / 3 ")));
        EXPECT_FALSE(printed.contains(QStringLiteral(" 2 / 3 ")));
        if (padding == 0) printedUnpadded = r.printed;
        else EXPECT_EQ(r.printed, printedUnpadded);
    }
}
