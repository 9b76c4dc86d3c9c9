/*
 * Runs a writer program in a child process, which the environment tells to stop after a count of
 * whole rounds or to kill itself half-way through a chosen file write or before a chosen rename,
 * then checks the files it leaves behind. runChild tells a natural end, reported as the "writes N"
 * count on its output, from a self-kill, reported as a crash exit with a known message. killPoints
 * spreads kill points over the writes counted in a whole run. expectWholeAfterEachKill records
 * what one round and two rounds leave as the versions, then checks after each kill that every file
 * is one of them byte for byte. Each test picks a mode of the child and checks its own file
 * format.
 */
#include "browsing/MemoBlock.h"
#include "browsing/PageFiles.h"
#include "support/FamilyReportPage.h"
#include "jobrunner/ListFiles.h"
#include "support/FullRecordPage.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "shared/Paths.h"
#include "shared/SettingsFile.h"
#include "support/CitingPageBuilder.h"
#include "support/ProcessedPatentWebFile.h"
#include "support/TempDir.h"
#include "viewer/Marks.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

using namespace tovrin;

namespace {
// The writer child's run: its count of writes to regular files when it ended by itself, or
// nullopt when it killed itself at the chosen write (any other end is a failure).
std::optional<long> runChild(const QStringList& args, const QString& envName, long envValue)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variable's name picks what the number means to the child: rounds to write, the write to
    // die in, or the rename to die before.
    env.insert(envName, QString::number(envValue));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(TOVRIN_TEST_TOOLS "/tovrin_write_loop"), args);
    // Fail-safes against a child that hangs, far above a run on a busy machine.
    EXPECT_TRUE(child.waitForStarted(60000));
    // A hung child yields a count rather than nullopt, so killAtWrite also reports it as not
    // killed.
    if (!child.waitForFinished(300000)) {
        ADD_FAILURE() << "writer child did not end: " << args.join(u' ').toStdString();
        child.kill();
        child.waitForFinished(5000);
        return 0;
    }
    const QByteArray err = child.readAllStandardError();
    // A self-kill shows up as a crash exit; the message on its error stream tells the chosen kill
    // apart from any other crash.
    if (child.exitStatus() == QProcess::CrashExit) {
        EXPECT_TRUE(err.contains("killed at the chosen write")) << "writer child crashed: " << err.toStdString();
        return std::nullopt;
    }
    const QByteArray out = child.readAllStandardOutput();
    // The count follows the text "writes ": for an output of "writes 42\n", mid(at + 7) gives
    // "42\n", which trims to 42. Without that text the run has already failed, and 0 is returned.
    const qsizetype at = out.indexOf("writes ");
    EXPECT_TRUE(child.exitCode() == 0 && at >= 0) << out.toStdString() << err.toStdString();
    return at < 0 ? 0 : out.mid(at + 7).trimmed().toLong();
}

// Lets the child write `rounds` whole rounds; returns its count of file writes.
long writeRounds(const QStringList& args, int rounds)
{
    const auto writes = runChild(args, QStringLiteral("TOVRIN_WRITE_ROUNDS"), rounds);
    EXPECT_TRUE(writes.has_value()) << "writer child killed";
    return writes.value_or(0);
}

// The child kills itself half-way through its `point`-th file write.
void killAtWrite(const QStringList& args, long point)
{
    const auto writes = runChild(args, QStringLiteral("TOVRIN_KILL_AT_WRITE"), point);
    EXPECT_FALSE(writes.has_value()) << "not killed at write " << point;
}

// Kill points over `writes` file writes: every one when they are few, else `most` spread evenly
// from the first to the last.
std::vector<long> killPoints(long writes, long most = 14)
{
    std::vector<long> points;
    // Few writes get a kill point at each one: 6 writes give the points 1 to 6, and 0 writes give
    // none, so the caller's loop never kills.
    if (writes <= most) {
        for (long k = 1; k <= writes; ++k) points.push_back(k);
        return points;
    }
    // Integer steps from the first write to the last: 100 writes and 14 points give 1, 8, 16, … up
    // to 1 + 13 × 99 / 13 = 100, so the last write is always hit.
    for (long k = 0; k < most; ++k) points.push_back(1 + k * (writes - 1) / (most - 1));
    return points;
}

// Two rounds of the child in the test's folder, then a kill at each point over them.
std::vector<long> killPointsOf(const QStringList& args, long most = 14)
{
    // The count covers two rounds, so some kills land while the first round makes the files and
    // others while the second replaces them.
    return killPoints(writeRounds(args, 2), most);
}

// Every file under a folder, by its path inside it.
using Snapshot = std::map<QString, QByteArray>;
Snapshot snapshot(const QString& folder)
{
    Snapshot files;
    // Only QDir::Files is given, so hidden files are left out of a snapshot.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are paths relative to the folder, so snapshots taken at different times compare
        // name by name.
        files[QDir(folder).relativeFilePath(path)] = test::readAll(path);
    }
    return files;
}

// Runs the writer child over the fixture that `setUp` makes in `folder` and kills it at each
// point of two rounds. The files a whole first round and a whole second round leave are the
// versions; after each kill every such file is one of its versions byte for byte, or absent
// while it has never been seen whole (a replace never removes the old file). Returns the versions.
std::vector<Snapshot> expectWholeAfterEachKill(const QString& mode, const QString& folder,
                                               const std::function<void(const QString&)>& setUp, long most = 40)
{
    const QStringList args{mode, folder};
    std::vector<Snapshot> versions;
    long writes = 0;
    // Each round count starts again from a fresh fixture: the first version is what one round
    // leaves, the second what two leave, and `writes` ends as the two-round count.
    for (int rounds = 1; rounds <= 2; ++rounds) {
        QDir(folder).removeRecursively();
        setUp(folder);
        writes = writeRounds(args, rounds);
        versions.push_back(snapshot(folder));
    }
    // The kills then run one after another on a single fixture, so each killed run starts from
    // whatever the previous kill left.
    QDir(folder).removeRecursively();
    setUp(folder);
    // The union of both versions' names, so a file that only the second round makes is checked
    // too.
    std::set<QString> names;
    for (const auto& v : versions)
        for (const auto& entry : v) names.insert(entry.first);
    std::set<QString> seen;
    for (const long point : killPoints(writes, most)) {
        SCOPED_TRACE(point);
        killAtWrite(args, point);
        for (const QString& name : names) {
            const auto now = platform::readFileBytes(platform::joinPath(folder, name));
            // An absent file passes only until it has once been found; after that its absence
            // counts as a removal.
            if (!now) {
                EXPECT_FALSE(seen.count(name)) << name.toStdString() << " removed";
                continue;
            }
            seen.insert(name);
            // Whole means equal to that file in either version; fixture files the child leaves
            // alone are equal in both.
            const bool whole = std::any_of(versions.begin(), versions.end(), [&](const Snapshot& v) {
                const auto it = v.find(name);
                return it != v.end() && it->second == *now;
            });
            EXPECT_TRUE(whole) << name.toStdString() << " is neither version (" << now->size() << " bytes)";
        }
    }
    return versions;
}

// Names of the files that differ between the two versions.
QStringList changedFiles(const std::vector<Snapshot>& versions)
{
    QStringList names;
    // Files new in the second version count as changed; files found only in the first are not
    // listed.
    for (const auto& [name, bytes] : versions.back()) {
        const auto it = versions.front().find(name);
        if (it == versions.front().end() || it->second != bytes) names << name;
    }
    return names;
}

// A saved page with a heading and a memo block, in FOLDER/p.htm.
void writePage(const QString& folder)
{
    // Six lines in all; the memo line holds "版A" once, which is the memo test's first case (1, 0).
    const QStringList lines = {QStringLiteral("<HTML><!個別ファイル，Tovrin，Patent Web>"),
                               QStringLiteral("<TITLE>JP2001123456A</TITLE>"),
                               QStringLiteral("<CENTER><B>JP2001123456A</B></CENTER>"),
                               QStringLiteral("<!■メモ><font color=#dd0099>【メモ】 版A</font><!■><br>"),
                               QStringLiteral("<B>Abstract:</B> A fictional widget."),
                               QStringLiteral("</BODY></HTML>")};
    // ASSERT_TRUE here ends only writePage, not the calling test.
    ASSERT_TRUE(platform::writeTextLines(folder + QStringLiteral("/p.htm"), lines));
}

QString pageText(const QString& folder)
{
    // Saved pages are CP932, so they are decoded before text is searched.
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
    // The settings file exists before any kill, so read() must always find a whole file.
    shared::settings::loadOrCreate(dir.path(), QString(), QStringLiteral("/d"));
    const QStringList args{QStringLiteral("settings"), dir.path()};
    for (const long point : killPointsOf(args)) {
        SCOPED_TRACE(point);
        killAtWrite(args, point);
        const auto values = shared::settings::read(dir.path());
        ASSERT_TRUE(values.has_value());
        const QStringList lines = values->lines();
        // Either the default (29 lines) or an options file with the kept lines, never partial.
        ASSERT_GE(lines.size(), 29);
        // Each read must keep the section header on its first line, the M3= key and one of the
        // three header values.
        EXPECT_EQ(lines.front().left(11), QStringLiteral("[QZsrk.INF]"));
        EXPECT_TRUE(values->value(QStringLiteral("M3=")).has_value());
        const QString header = values->text(QStringLiteral("ヘッダ="));
        EXPECT_TRUE(header == QStringLiteral("見出しA") || header == QStringLiteral("見出しB") ||
                    header == QStringLiteral("適宜変更してください"))
            << header.toStdString();
        // Both HyperLink values together at most once, so lines of the two versions never end up
        // mixed.
        EXPECT_LE(lines.count(QStringLiteral("HyperLink=11111111")) + lines.count(QStringLiteral("HyperLink=00000000")),
                  1);
    }
}

TEST(KillDuringWrite, ReplacedFileIsAlwaysWholeOldOrNew)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("check.txt"));
    const QStringList args{QStringLiteral("file"), path};
    // Six points, 1 to 6, each one a kill point.
    for (const long point : killPoints(6)) { // before, in and after the first whole writes
        SCOPED_TRACE(point);
        killAtWrite(args, point);
        const QByteArray body = test::readAll(path);
        // An empty read is taken to mean there is no file yet.
        if (body.isEmpty()) {
            EXPECT_FALSE(QFile::exists(path)); // only before the first complete write
            continue;
        }
        // The first version holds 100000 'A' bytes and the second 200000 'B' bytes, so any mix or
        // cut fails both.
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
    // The mark is written before any kill, so check.txt must hold one of the two values after each
    // one.
    ASSERT_TRUE(viewer::writeNeedMark(folder, false));
    const QStringList args{QStringLiteral("marks"), folder};
    for (const long point : killPointsOf(args)) {
        SCOPED_TRACE(point);
        killAtWrite(args, point);
        const QByteArray body = test::readAll(dir.file(QStringLiteral("00012345/check.txt")));
        EXPECT_TRUE(body == "1\r\n" || body == "0\r\n") << body.toStdString();
        // The reader's answer must agree with the bytes on disk.
        EXPECT_EQ(viewer::isNotNeeded(folder), body == "1\r\n");
    }
}

TEST(KillDuringWrite, ListFileIsCompleteOrAbsent)
{
    constexpr int kDocuments = 3000; // as the writer child writes
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("list.TXT"));
    int complete = 0;
    const QStringList args{QStringLiteral("list"), dir.path()};
    // One round's count, doubled, stands for two rounds without running them.
    for (const long point : killPoints(writeRounds(args, 1) * 2)) {
        SCOPED_TRACE(point);
        killAtWrite(args, point);
        // Unlike the versioned checks, an absent list passes at any kill point.
        if (!QFile::exists(path)) continue; // no list finished yet
        const QStringList lines = test::readLines(path);
        ASSERT_GE(lines.size(), 3);
        EXPECT_TRUE(lines.last().startsWith(jobrunner::kEndOfData)) << lines.last().toStdString();
        EXPECT_TRUE(lines.first().contains(QStringLiteral("3000件"))) << lines.first().toStdString();
        const auto titled = [&](const QString& title) { return lines.count(title); };
        const int a = titled(QStringLiteral("版A")), b = titled(QStringLiteral("版B"));
        // A finished list has all 3000 titles from one version only.
        EXPECT_TRUE((a == kDocuments && b == 0) || (a == 0 && b == kDocuments)) << a << " " << b;
        ++complete;
    }
    // At least one kill must land after a list was finished, or nothing here was checked.
    EXPECT_GT(complete, 0);
}

TEST(KillDuringWrite, SavedPageKeepsItsMarkAndMemoWhole)
{
    test::TempDir dir;
    const QString folder = dir.path();
    writePage(folder);
    const QStringList marks{QStringLiteral("pagemark"), folder};
    for (const long point : killPointsOf(marks)) {
        SCOPED_TRACE(point);
        killAtWrite(marks, point);
        const QStringList lines = platform::cp932::splitLines(pageText(folder));
        // The kills must never add or drop a line of the six in the fixture.
        ASSERT_EQ(lines.size(), 6);
        EXPECT_EQ(lines.last(), QStringLiteral("</BODY></HTML>"));
        // The unneeded mark may appear once or not at all, never twice.
        EXPECT_LE(lines.join(QString()).count(browsing::kUnneededTest), 1);
    }
    const QStringList memos{QStringLiteral("memo"), folder};
    // The memo runs start from the page the mark runs left.
    for (const long point : killPointsOf(memos)) {
        SCOPED_TRACE(point);
        killAtWrite(memos, point);
        const QString text = pageText(folder);
        ASSERT_TRUE(text.trimmed().endsWith(QStringLiteral("</BODY></HTML>")));
        const auto memo = browsing::ExtractMemo(text);
        ASSERT_TRUE(memo.has_value());
        // A saved memo repeats its version's text 20000 times.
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
    const QStringList args{QStringLiteral("join"), dir.path()};
    // Four points, each one a kill point.
    for (const long point : killPoints(4)) { // into the first, whole first, into the second…
        SCOPED_TRACE(point);
        killAtWrite(args, point);
        if (!QFile::exists(joined)) continue;
        const QString text = platform::cp932::decode(test::readAll(joined));
        // A finished joined page holds the abstract 200 times.
        EXPECT_EQ(text.count(QStringLiteral("A fictional widget.")), 200);
        const qsizetype x = text.count(QStringLiteral("結合X")), y = text.count(QStringLiteral("結合Y"));
        // Exactly one of the two join markers, never both and never neither.
        EXPECT_TRUE((x > 0) != (y > 0)) << x << " " << y;
    }
    EXPECT_TRUE(QFile::exists(joined));
}

TEST(KillDuringWrite, WordDataIsCompleteOrAbsent)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("worddata.txt"));
    const QStringList args{QStringLiteral("worddata"), dir.path()};
    for (const long point : killPoints(4)) {
        SCOPED_TRACE(point);
        killAtWrite(args, point);
        if (!QFile::exists(path)) continue;
        const QStringList lines = test::readLines(path);
        // The folder on the first line, then 5000 word lines.
        ASSERT_EQ(lines.size(), 5001);
        EXPECT_EQ(lines.first(), dir.path());
        // The first and last word lines must come from the same version.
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
    const QStringList args{QStringLiteral("summary"), dir.path()};
    for (const long point : killPoints(6)) {
        SCOPED_TRACE(point);
        killAtWrite(args, point);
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

TEST(KillDuringWrite, WordListIsWholeOldOrNew)
{
    test::TempDir dir;
    const auto versions = expectWholeAfterEachKill(
        QStringLiteral("wordlist"), dir.file(QStringLiteral("out")), [](const QString& folder) {
            QDir().mkpath(folder);
            // The fixture is a copy of the program's document from resources; it is the same in
            // both versions.
            QFile::copy(QStringLiteral(":/program/QzSrkZ.doc"), folder + QStringLiteral("/QzSrkZ.doc"));
        });
    // Only the list file differs between one round and two.
    EXPECT_EQ(changedFiles(versions), QStringList{QStringLiteral("list.doc")});
}

TEST(KillDuringWrite, ProcessedPatentWebFileIsWholeOldOrNew)
{
    test::TempDir dir;
    QList<test::FullRecord> records;
    for (int i = 0; i < 100; ++i)
        records.push_back({QStringLiteral("US%1 B1").arg(5100000 + i), QStringLiteral("Motor %1").arg(i),
                           QStringLiteral("A motor is controlled. ").repeated(20)});
    // The two input pages differ only in record 50's title.
    const auto setUp = [&](const QString&) {
        dir.writeLines(QStringLiteral("run/data/PWA.htm"), test::fullRecordPage(records));
        QList<test::FullRecord> changed = records;
        changed[50].title = QStringLiteral("Changed motor");
        dir.writeLines(QStringLiteral("run/data/PWB.htm"), test::fullRecordPage(changed));
        QFile::copy(QStringLiteral(":/program/qzsjava.htm"), dir.file(QStringLiteral("run/qzsjava.htm")));
    };
    const auto versions =
        expectWholeAfterEachKill(QStringLiteral("patwebf"), dir.file(QStringLiteral("run")), setUp, 16);
    EXPECT_EQ(changedFiles(versions), QStringList{QStringLiteral("data/PW-out.htm")});
    // After the last kill the output still ends with the page's closing line.
    EXPECT_EQ(test::readLines(dir.file(QStringLiteral("run/data/PW-out.htm"))).last(),
              QStringLiteral("<BR></BODY></HTML>"));
}

TEST(KillDuringWrite, IndividualFilesAreWholeOldOrNew)
{
    test::TempDir dir;
    const auto setUp = [&](const QString&) {
        auto records = test::NumberedProcessedRecords(6);
        dir.write(QStringLiteral("run/resultA.htm"), test::ProcessedFile(records));
        // The second input differs in every record's memo, so each record's page changes.
        for (auto& r : records) r.memo = QStringLiteral("版B");
        dir.write(QStringLiteral("run/resultB.htm"), test::ProcessedFile(records));
    };
    // Each run ends waiting for the disk: few kill points keep the test short.
    const auto versions = expectWholeAfterEachKill(QStringLiteral("split"), dir.file(QStringLiteral("run")), setUp, 9);
    const QStringList changed = changedFiles(versions);
    EXPECT_EQ(changed.size(), 6) << changed.join(u' ').toStdString();
    // One page per record, named from its number, among the six changed.
    EXPECT_TRUE(changed.contains(QStringLiteral("kob/US5123451B1.htm"))) << changed.join(u' ').toStdString();
}

// A re-split into a folder that holds the files, killed with a whole new file under its second
// name: the page browser lists one page a record, each whole, and the next run leaves nothing else.
TEST(KillDuringWrite, ResplitKilledBeforeARenameLeavesNoStrangePage)
{
    test::TempDir dir;
    const QString run = dir.file(QStringLiteral("run"));
    const QString kob = run + QStringLiteral("/kob");
    const QStringList args{QStringLiteral("split"), run};
    auto records = test::NumberedProcessedRecords(6);
    dir.write(QStringLiteral("run/resultA.htm"), test::ProcessedFile(records));
    for (auto& r : records) r.memo = QStringLiteral("版B");
    dir.write(QStringLiteral("run/resultB.htm"), test::ProcessedFile(records));
    // One round, then two, leave the versions each page is compared with.
    writeRounds(args, 1);
    const Snapshot first = snapshot(kob);
    writeRounds(args, 2);
    const Snapshot second = snapshot(kob);
    ASSERT_EQ(second.size(), 6u);
    // Pages as the page browser lists them from every file in the folder.
    const auto pages = [&] {
        const QStringList files = shared::listFiles(kob, QStringLiteral("*.*"));
        return browsing::MakePageList(std::vector<QString>(files.begin(), files.end()), int(files.size()));
    };
    for (const long point : {1L, 2L, 4L, 6L}) {
        SCOPED_TRACE(point);
        // Each kill comes before a chosen rename, while a whole new file may still sit under its
        // other name.
        const auto ended = runChild(args, QStringLiteral("TOVRIN_KILL_AT_RENAME"), point);
        EXPECT_FALSE(ended.has_value()) << "not killed before rename " << point;
        const auto listed = pages();
        EXPECT_EQ(listed.size(), 6u);
        for (const QString& name : listed) {
            ASSERT_TRUE(second.count(name)) << name.toStdString() << " is no record's page";
            const QByteArray now = test::readAll(platform::joinPath(kob, name));
            // A listed page must be that record's page from one round or the other.
            EXPECT_TRUE(now == first.at(name) || now == second.at(name)) << name.toStdString();
        }
    }
    // A whole round after the kills must leave exactly the six pages; QDir::Hidden makes hidden
    // leftovers count.
    writeRounds(args, 1);
    EXPECT_EQ(QDir(kob).entryList(QDir::Files | QDir::Hidden, QDir::Name).size(), 6);
}

TEST(KillDuringWrite, CitationCountFilesAreWholeOldOrNew)
{
    test::TempDir dir;
    const auto versions = expectWholeAfterEachKill(QStringLiteral("counts"), dir.file(QStringLiteral("out")),
                                                   [](const QString& folder) { QDir().mkpath(folder); });
    // Only the two count files differ between the rounds.
    EXPECT_EQ(changedFiles(versions), (QStringList{QStringLiteral("CT-K.csv"), QStringLiteral("CT-KS.csv")}));
    // The second version's summary file has 2003 lines after the last kill.
    EXPECT_EQ(test::readLines(dir.file(QStringLiteral("out/CT-KS.csv"))).size(), 2003);
}

TEST(KillDuringWrite, CitationReportAndItsCountFilesAreWholeOldOrNew)
{
    test::TempDir dir;
    const auto setUp = [&](const QString& folder) {
        QDir().mkpath(folder + QStringLiteral("/data"));
        for (const int version : {0, 1}) {
            test::SavedPageSpec spec;
            spec.cited = {QStringLiteral("US4000001")};
            // The two saved pages differ only in the arguments given to GeneratedCiting.
            spec.citing = test::GeneratedCiting(400 + version, 60 + version);
            dir.writeLines(version ? QStringLiteral("run/pageB.htm") : QStringLiteral("run/pageA.htm"),
                           test::SavedCitingPage(spec));
        }
    };
    const auto versions = expectWholeAfterEachKill(QStringLiteral("citation"), dir.file(QStringLiteral("run")), setUp);
    const QStringList changed = changedFiles(versions);
    EXPECT_TRUE(changed.contains(QStringLiteral("data/CT.htm"))) << changed.join(u' ').toStdString();
    // These files must exist after two rounds, whether or not they changed.
    for (const char* name : {"data/CT-K.csv", "data/CT-KS.csv", "data/citprint.htm"})
        EXPECT_TRUE(versions.back().count(QLatin1String(name))) << name;
    EXPECT_TRUE(
        test::readLines(dir.file(QStringLiteral("run/data/CT.htm"))).last().endsWith(QStringLiteral("</body></html>")));
}

TEST(KillDuringWrite, FamilyDataCopyReportsAndLogAreWholeOldOrNew)
{
    using test::FamGroup;
    // Six families, of which last month the odd ones lacked their last member; this month's
    // page "B" has one more member in the second family. One ledger patent is in neither.
    std::vector<FamGroup> thisMonth, lastMonth;
    QStringList ledger;
    // Six families of four members numbered 7000000 + 10g + k: the family g = 1 holds US7000010 to
    // US7000013.
    for (int g = 0; g < 6; ++g) {
        FamGroup group;
        for (int k = 0; k < 4; ++k)
            group.push_back({QStringLiteral("US%1").arg(7000000 + 10 * g + k), QStringLiteral("B2"),
                             QStringLiteral("2002020%1").arg(k + 1), QStringLiteral("Mirror %1").arg(k)});
        thisMonth.push_back(group);
        // Odd families lose their last member in last month's page, so the family g = 1 lacks
        // US7000013 there.
        lastMonth.emplace_back(group.begin(), group.end() - (g % 2));
        // The ledger watches each family's first member, under numbers 1 to 6.
        ledger << QStringLiteral("%1,US%2,Title %1,note").arg(g + 1).arg(7000000 + 10 * g);
    }
    // A seventh ledger entry that is in neither page.
    ledger << QStringLiteral("7,JP999,Missing,");
    std::vector<FamGroup> thisMonthB = thisMonth;
    // The second page adds one member to the family g = 1.
    thisMonthB[1].push_back(
        {QStringLiteral("EP0900001"), QStringLiteral("A1"), QStringLiteral("20040404"), QStringLiteral("Mirror EP")});

    test::TempDir dir;
    const auto setUp = [&](const QString&) {
        dir.writeLines(QStringLiteral("run/wkA.htm"), test::familyPage(thisMonth));
        dir.writeLines(QStringLiteral("run/wkB.htm"), test::familyPage(thisMonthB));
        dir.writeLines(QStringLiteral("run/fam/prev.htm"), test::familyPage(lastMonth));
        dir.writeLines(QStringLiteral("run/fam/daicho.csv"), ledger);
    };
    const auto versions = expectWholeAfterEachKill(QStringLiteral("family"), dir.file(QStringLiteral("run")), setUp);
    // This month's data file, the reports of the odd families (new members) and the log.
    const QStringList changed = changedFiles(versions);
    // The reports that change are those of the odd families, the ones with a member new since last
    // month.
    EXPECT_EQ(changed, (QStringList{QStringLiteral("fam/cur.htm"), QStringLiteral("fam/cur/US7000010.htm"),
                                    QStringLiteral("fam/cur/US7000030.htm"), QStringLiteral("fam/cur/US7000050.htm"),
                                    QStringLiteral("fam/cur/kiroku.txt")}))
        << changed.join(u' ').toStdString();
    // The log holds 8 lines after the last kill.
    EXPECT_EQ(test::readLines(dir.file(QStringLiteral("run/fam/cur/kiroku.txt"))).size(), 8);
}
