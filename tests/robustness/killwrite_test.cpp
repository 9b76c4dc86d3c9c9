#include "browsing/MemoBlock.h"
#include "browsing/PageFiles.h"
#include "jobrunner/ListFiles.h"
#include "platform/Cp932.h"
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
// A saved page with a heading and a memo block, in FOLDER/p.htm.
void writePage(const QString& folder)
{
    const QStringList lines = {QStringLiteral("<HTML><!個別ファイル，Tovrin，Patent Web>"),
                               QStringLiteral("<TITLE>JP2001123456A</TITLE>"),
                               QStringLiteral("<CENTER><B>JP2001123456A</B></CENTER>"),
                               QStringLiteral("<!■メモ><font color=#dd0099>【メモ】 版A</font><!■><br>"),
                               QStringLiteral("<B>Abstract:</B> A fictional widget."), QStringLiteral("</BODY></HTML>")};
    ASSERT_TRUE(platform::writeTextLines(folder + QStringLiteral("/p.htm"), lines));
}

QString pageText(const QString& folder)
{
    return platform::cp932::decode(test::readAll(folder + QStringLiteral("/p.htm")));
}

// Counts of "版A" and "版B" in a text.
std::pair<qsizetype, qsizetype> versions(const QString& text)
{
    return {text.count(QStringLiteral("版A")), text.count(QStringLiteral("版B"))};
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

TEST(KillDuringWrite, SavedPageKeepsItsMarkAndMemoWhole)
{
    test::TempDir dir;
    const QString folder = dir.path();
    writePage(folder);
    for (int round = 0; round < 15; ++round) {
        SCOPED_TRACE(round);
        runAndKill({QStringLiteral("pagemark"), folder}, round);
        const QStringList lines = platform::cp932::splitLines(pageText(folder));
        ASSERT_EQ(lines.size(), 6);
        EXPECT_EQ(lines.last(), QStringLiteral("</BODY></HTML>"));
        EXPECT_LE(lines.join(QString()).count(browsing::kUnneededTest), 1);
    }
    for (int round = 0; round < 15; ++round) {
        SCOPED_TRACE(round);
        runAndKill({QStringLiteral("memo"), folder}, round, 200000);
        const QString text = pageText(folder);
        ASSERT_TRUE(text.trimmed().endsWith(QStringLiteral("</BODY></HTML>")));
        const auto memo = browsing::ExtractMemo(text);
        ASSERT_TRUE(memo.has_value());
        const auto [a, b] = versions(*memo);
        // The first fixture's memo, or one whole saved memo.
        EXPECT_TRUE((a == 1 && b == 0) || (a == 20000 && b == 0) || (a == 0 && b == 20000)) << a << " " << b;
    }
}

TEST(KillDuringWrite, JoinedPageIsCompleteOrAbsent)
{
    test::TempDir dir;
    writePage(dir.path());
    const QString joined = dir.file(QStringLiteral("joined.htm"));
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        runAndKill({QStringLiteral("join"), dir.path()}, round, round == 9 ? 2000000 : 300000);
        if (!QFile::exists(joined)) continue;
        const QString text = platform::cp932::decode(test::readAll(joined));
        EXPECT_EQ(text.count(QStringLiteral("A fictional widget.")), 200);
        const qsizetype x = text.count(QStringLiteral("結合X")), y = text.count(QStringLiteral("結合Y"));
        EXPECT_TRUE((x > 0) != (y > 0)) << x << " " << y;
    }
    EXPECT_TRUE(QFile::exists(joined));
}

TEST(KillDuringWrite, WordDataIsCompleteOrAbsent)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("worddata.txt"));
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        runAndKill({QStringLiteral("worddata"), dir.path()}, round, round == 9 ? 2000000 : 300000);
        if (!QFile::exists(path)) continue;
        const QStringList lines = test::readLines(path);
        ASSERT_EQ(lines.size(), 5001);
        EXPECT_EQ(lines.first(), dir.path());
        const bool allA = lines[1].startsWith(u'A') && lines.last() == QStringLiteral("A語5000,1,00012345,");
        const bool allB = lines[1].startsWith(u'B') && lines.last() == QStringLiteral("B語5000,1,00012345,");
        EXPECT_TRUE(allA || allB) << lines.last().toStdString();
    }
    EXPECT_TRUE(QFile::exists(path));
}

TEST(KillDuringWrite, StatisticsDataFileHoldsWholeBlocks)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("QZBNSK2.DAT"));
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        runAndKill({QStringLiteral("summary"), dir.path()}, round);
        if (!QFile::exists(path)) continue;
        const QStringList lines = test::readLines(path);
        // Blocks of 200 lines and two empty ones, each of one version.
        ASSERT_EQ(lines.size() % 202, 0) << lines.size();
        for (qsizetype at = 0; at < lines.size(); at += 202) {
            const QStringList block = lines.mid(at, 200);
            EXPECT_TRUE(block.count(QStringLiteral("版A")) == 200 || block.count(QStringLiteral("版B")) == 200) << at;
            EXPECT_TRUE(lines[at + 200].isEmpty() && lines[at + 201].isEmpty());
        }
    }
    EXPECT_TRUE(QFile::exists(path));
}
