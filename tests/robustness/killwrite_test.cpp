#include "platform/FileUtil.h"
#include "shared/SettingsFile.h"
#include "support/TempDir.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {
// Starts the writer child, lets it write for a random while, kills it.
void runAndKill(const QStringList& args, int round)
{
    QProcess child;
    child.start(QStringLiteral(TOVRIN_TEST_TOOLS "/tovrin_write_loop"), args);
    ASSERT_TRUE(child.waitForStarted(5000));
    ASSERT_TRUE(child.waitForReadyRead(5000));
    QThread::usleep(QRandomGenerator::global()->bounded(1000, 60000) + round * 137);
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
