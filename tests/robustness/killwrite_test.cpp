#include "jobrunner/ListFiles.h"
#include "platform/FileUtil.h"
#include "shared/SettingsFile.h"
#include "support/TempDir.h"
#include "viewer/Marks.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {
// Starts the writer child, lets it write for a random while (up to maxWaitUs), kills it.
void runAndKill(const QStringList& args, int round, int maxWaitUs = 60000)
{
    QProcess child;
    child.start(QStringLiteral(TOVRIN_TEST_TOOLS "/tovrin_write_loop"), args);
    ASSERT_TRUE(child.waitForStarted(5000));
    ASSERT_TRUE(child.waitForReadyRead(5000));
    QThread::usleep(QRandomGenerator::global()->bounded(1000, maxWaitUs) + round * 137);
    child.kill();
    child.waitForFinished(5000);
}
} // namespace

TEST(KillDuringWrite, SettingsFileIsAlwaysWholeOldOrNew)
{
    test::TempDir dir;
    shared::settings::loadOrCreate(dir.path(), QString(), QStringLiteral("/d"));
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        runAndKill({QStringLiteral("settings"), dir.path()}, round);
        const auto values = shared::settings::read(dir.path());
        ASSERT_TRUE(values.has_value());
        const QStringList lines = values->lines();
        // Either the default (29 lines) or an options file with the kept lines, never partial.
        ASSERT_GE(lines.size(), 29);
        EXPECT_EQ(lines.front().left(11), QStringLiteral("[QZsrk.INF]"));
        EXPECT_TRUE(values->value(QStringLiteral("M3=")).has_value());
        const QString header = values->text(QStringLiteral("ヘッダ="));
        EXPECT_TRUE(header == QStringLiteral("見出しA") || header == QStringLiteral("見出しB") ||
                    header == QStringLiteral("適宜変更してください"))
            << header.toStdString();
        EXPECT_LE(lines.count(QStringLiteral("HyperLink=11111111")) + lines.count(QStringLiteral("HyperLink=00000000")), 1);
    }
}

TEST(KillDuringWrite, ReplacedFileIsAlwaysWholeOldOrNew)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("check.txt"));
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        runAndKill({QStringLiteral("file"), path}, round);
        const QByteArray body = test::readAll(path);
        if (body.isEmpty()) {
            EXPECT_FALSE(QFile::exists(path)); // only before the first complete write
            continue;
        }
        const bool allA = body.size() == 100000 && body.count('A') == 100000;
        const bool allB = body.size() == 200000 && body.count('B') == 200000;
        EXPECT_TRUE(allA || allB) << body.size();
    }
    // Temporary files of killed writers may stay behind; the file itself is never one of them.
    EXPECT_TRUE(QFile::exists(path));
}

TEST(KillDuringWrite, NotNeededMarkIsAlwaysOneOrZero)
{
    test::TempDir dir;
    const QString folder = dir.mkdir(QStringLiteral("00012345"));
    ASSERT_TRUE(viewer::writeNeedMark(folder, false));
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        runAndKill({QStringLiteral("marks"), folder}, round);
        const QByteArray body = test::readAll(dir.file(QStringLiteral("00012345/check.txt")));
        EXPECT_TRUE(body == "1\r\n" || body == "0\r\n") << body.toStdString();
        EXPECT_EQ(viewer::isNotNeeded(folder), body == "1\r\n");
    }
}

TEST(KillDuringWrite, ListFileIsCompleteOrAbsent)
{
    constexpr int kDocuments = 3000; // as the writer child writes
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("list.TXT"));
    int complete = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // The last round waits long enough for whole lists to be written.
        runAndKill({QStringLiteral("list"), dir.path()}, round, round == 11 ? 3000000 : 400000);
        if (!QFile::exists(path)) continue; // no list finished yet
        const QStringList lines = test::readLines(path);
        ASSERT_GE(lines.size(), 3);
        EXPECT_TRUE(lines.last().startsWith(jobrunner::kEndOfData)) << lines.last().toStdString();
        EXPECT_TRUE(lines.first().contains(QStringLiteral("3000件"))) << lines.first().toStdString();
        const auto titled = [&](const QString& title) { return lines.count(title); };
        const int a = titled(QStringLiteral("版A")), b = titled(QStringLiteral("版B"));
        EXPECT_TRUE((a == kDocuments && b == 0) || (a == 0 && b == kDocuments)) << a << " " << b;
        ++complete;
    }
    EXPECT_GT(complete, 0);
}
