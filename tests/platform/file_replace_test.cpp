#include "platform/FileReplace.h"
#include "platform/Replacement.h"
#include "platform/SaveFileWriter.h"
#include "support/TempDir.h"
#include "support/TestSeam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <optional>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tovrin::platform;

namespace {
// Writes past this many bytes fail (EFBIG) while it lives, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }

private:
    rlimit m_old{};
    void (*m_oldSignal)(int) = nullptr;
};

QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// Runs the test once with unnamed files and once the way of a file system without them.
class BothWays : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (!GetParam()) m_without.emplace();
    }
    void TearDown() override { m_without.reset(); }
    std::optional<tovrin::test::WithoutUnnamedFiles> m_without;
};
} // namespace

// A write that fails half-way (the disk full) replaces nothing and leaves no temporary file;
// whole text and stream alike.
TEST_P(BothWays, FailedReplaceKeepsTheOldFile)
{
    tovrin::test::TempDir dir;
    const QString path = dir.write(QStringLiteral("keep.txt"), "old contents");
    const QByteArray big(256 * 1024, 'x');
    {
        FileSizeLimit limit(64 * 1024);
        QString error;
        EXPECT_FALSE(atomicWrite(path, big, &error));
        EXPECT_FALSE(error.isEmpty());

        SaveFileWriter out;
        ASSERT_TRUE(out.open(path));
        for (int i = 0; i < 8; ++i) out.write(big.first(32 * 1024));
        EXPECT_FALSE(out.commit());
        EXPECT_FALSE(out.errorString().isEmpty());

        ReplaceMany many;
        EXPECT_FALSE(many.write(path, big, &error));
    }
    EXPECT_EQ(tovrin::test::readAll(path), QByteArray("old contents"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("keep.txt")});

    // A stream given up before its commit leaves the old file too.
    SaveFileWriter dropped;
    ASSERT_TRUE(dropped.open(path));
    dropped.write("new");
    dropped.discard();
    EXPECT_EQ(tovrin::test::readAll(path), QByteArray("old contents"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("keep.txt")});
}

TEST_P(BothWays, ReplacesOneFileOrManyThenSyncs)
{
    tovrin::test::TempDir dir;
    const QString path = dir.write(QStringLiteral("one.txt"), "old");
    EXPECT_TRUE(atomicWrite(path, "new"));
    EXPECT_EQ(tovrin::test::readAll(path), QByteArray("new"));

    SaveFileWriter out;
    ASSERT_TRUE(out.open(path));
    out.write("stre");
    out.write("amed");
    EXPECT_TRUE(out.commit());
    EXPECT_EQ(tovrin::test::readAll(path), QByteArray("streamed"));

    // Small writes are gathered into blocks, large ones go straight through: the order holds.
    QByteArray expected;
    ASSERT_TRUE(out.open(path));
    for (int i = 0; i < 3000; ++i) {
        const QByteArray piece =
            i % 700 == 0 ? QByteArray(70 * 1024, char('A' + i % 26)) : QByteArray(i % 97 + 1, char('a' + i % 26));
        out.write(piece);
        expected += piece;
    }
    EXPECT_TRUE(out.commit());
    EXPECT_EQ(tovrin::test::readAll(path), expected);

    ReplaceMany many;
    for (const char* name : {"a.htm", "b.htm", "one.txt"}) EXPECT_TRUE(many.write(dir.file(QLatin1String(name)), name));
    EXPECT_TRUE(many.sync());
    EXPECT_EQ(tovrin::test::readAll(path), QByteArray("one.txt"));
    EXPECT_EQ(tovrin::test::readAll(dir.file(QStringLiteral("b.htm"))), QByteArray("b.htm"));
    EXPECT_EQ(filesIn(dir.path()),
              (QStringList{QStringLiteral("a.htm"), QStringLiteral("b.htm"), QStringLiteral("one.txt")}));
    // A file made piece by piece; one whose making fails leaves the old file as it was.
    EXPECT_TRUE(many.write(path, [](const ReplaceMany::Piece& put) { return put("pie") && put("ces"); }));
    EXPECT_EQ(tovrin::test::readAll(path), QByteArray("pieces"));
    EXPECT_FALSE(many.write(path, [](const ReplaceMany::Piece& put) { return put("half") && false; }));
    EXPECT_EQ(tovrin::test::readAll(path), QByteArray("pieces"));
    EXPECT_EQ(filesIn(dir.path()),
              (QStringList{QStringLiteral("a.htm"), QStringLiteral("b.htm"), QStringLiteral("one.txt")}));
    // A file in a folder that is not there is reported, the others stay written.
    EXPECT_FALSE(many.write(dir.file(QStringLiteral("no/c.htm")), "c"));
    EXPECT_TRUE(many.sync());
}

// New files get 0666 less the umask whichever way they are made; a replaced file keeps its mode.
TEST_P(BothWays, NewFilesHaveTheUsualModeAndReplacedOnesKeepTheirs)
{
    tovrin::test::TempDir dir;
    const mode_t old = ::umask(027);
    ReplaceMany many;
    EXPECT_TRUE(many.write(dir.file(QStringLiteral("many.htm")), "m"));
    EXPECT_TRUE(atomicWrite(dir.file(QStringLiteral("one.txt")), "o"));
    const QString kept = dir.write(QStringLiteral("kept.txt"), "k");
    ::chmod(QFile::encodeName(kept).constData(), 0600);
    EXPECT_TRUE(atomicWrite(kept, "k2"));
    EXPECT_TRUE(many.write(kept, "k3"));
    ::umask(old);
    EXPECT_EQ(modeOf(dir.file(QStringLiteral("many.htm"))), mode_t(0640));
    EXPECT_EQ(modeOf(dir.file(QStringLiteral("one.txt"))), mode_t(0640));
    EXPECT_EQ(modeOf(kept), mode_t(0600));
    EXPECT_EQ(tovrin::test::readAll(kept), QByteArray("k3"));
}

// What a killed run of this computer left under a hidden name is removed by the next write into
// that folder; a file of a run still going (or of this one), of another computer on a shared
// folder, or a user's file that merely looks alike stays.
TEST_P(BothWays, OnlyOurOwnLeftoversOfKilledRunsAreRemoved)
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0); // its number now names no process
    const QString host = detail::thisHost();
    for (const bool one : {true, false}) {
        SCOPED_TRACE(one ? "atomicWrite" : "ReplaceMany");
        tovrin::test::TempDir dir;
        const QString dead = detail::hiddenName(QStringLiteral("a.htm"), child, host);
        const QStringList kept{
            detail::hiddenName(QStringLiteral("b.htm"), ::getpid(), host),
            detail::hiddenName(QStringLiteral("c.htm"), ::getppid(), host),
            detail::hiddenName(QStringLiteral("d.htm"), child, QStringLiteral("other-pc.example")),
            QStringLiteral(".plan.tovrin-2024-12-old"),
            QStringLiteral(".e.htm.tovrin-%1-x1").arg(child), // the form of no hidden name of ours
            QStringLiteral(".tovrin-1-x"),
            QStringLiteral("a.htm"),
        };
        for (const QString& name : kept + QStringList{dead}) dir.write(name, "x");
        if (one) {
            EXPECT_TRUE(atomicWrite(dir.file(QStringLiteral("a.htm")), "new"));
        } else {
            ReplaceMany many;
            EXPECT_TRUE(many.write(dir.file(QStringLiteral("a.htm")), "new"));
        }
        QStringList expected = kept;
        expected.sort();
        EXPECT_EQ(filesIn(dir.path()), expected);
        EXPECT_TRUE(dead.contains(host)) << dead.toStdString();
    }
    // A file whose name takes nearly a name's 255 bytes is still replaced the way of hidden names.
    tovrin::test::TempDir dir;
    const QString longName = QString(80, QChar(0x7279)) + QStringLiteral(".htm"); // 244 bytes
    const QString path = dir.write(longName, "old");
    EXPECT_TRUE(atomicWrite(path, "new"));
    EXPECT_EQ(tovrin::test::readAll(path), QByteArray("new"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{longName});
}

// A name that is a link leading out of its folder (a mark file, an output of a batch from
// elsewhere) is replaced by a plain file there and the file it led to stays byte for byte; a link
// within the folder, and any link where the caller follows links (the user's own settings), is
// replaced through.
TEST_P(BothWays, LinksOutOfTheFolderAreNotFollowed)
{
    tovrin::test::TempDir dir;
    const QString outside = dir.write(QStringLiteral("home/plan.txt"), "the user's plan");
    const QString sibling = dir.write(QStringLiteral("batch/real.txt"), "old");
    const QString out = dir.file(QStringLiteral("batch/out.txt"));
    const QString near = dir.file(QStringLiteral("batch/near.txt"));
    const auto writeEachWay = [&](int way, const QString& path, const QByteArray& bytes) {
        if (way == 0) return atomicWrite(path, bytes);
        if (way == 1) {
            SaveFileWriter w;
            if (!w.open(path)) return false;
            w.write(bytes);
            return w.commit();
        }
        ReplaceMany many;
        return many.write(path, bytes);
    };
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        QFile::remove(out);
        ASSERT_TRUE(QFile::link(outside, out));
        ::chmod(QFile::encodeName(outside).constData(), 0444); // a target we may not write changes nothing
        EXPECT_TRUE(writeEachWay(way, out, "mark"));
        ::chmod(QFile::encodeName(outside).constData(), 0644);
        EXPECT_FALSE(QFileInfo(out).isSymLink());
        EXPECT_EQ(tovrin::test::readAll(out), QByteArray("mark"));
        EXPECT_EQ(tovrin::test::readAll(outside), QByteArray("the user's plan"));

        QFile::remove(near);
        ASSERT_TRUE(QFile::link(sibling, near));
        EXPECT_TRUE(writeEachWay(way, near, "near"));
        EXPECT_EQ(QFileInfo(near).isSymLink(), way != 2); // ReplaceMany replaces every link
        EXPECT_EQ(tovrin::test::readAll(sibling), way != 2 ? QByteArray("near") : QByteArray("old"));
        ASSERT_TRUE(atomicWrite(sibling, "old"));
    }
    // The user's own files follow their links wherever they lead.
    const QString settings = dir.file(QStringLiteral("program/settings.txt"));
    QDir().mkpath(dir.file(QStringLiteral("program")));
    ASSERT_TRUE(QFile::link(outside, settings));
    EXPECT_TRUE(atomicWrite(settings, "kept settings", nullptr, LinkRule::Follow));
    EXPECT_TRUE(QFileInfo(settings).isSymLink());
    EXPECT_EQ(tovrin::test::readAll(outside), QByteArray("kept settings"));
}

INSTANTIATE_TEST_SUITE_P(FileReplace, BothWays, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Unnamed" : "HiddenName"; });
