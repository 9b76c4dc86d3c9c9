#include "shared/SharedState.h"
#include "support/DocFolderBuilder.h"
#include "support/TempDir.h"
#include "support/TrashHome.h"
#include "viewer/Marks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tovrin;
using namespace tovrin::viewer;
using test::DocFolderBuilder;
using test::TempDir;

TEST(ViewerMarks, NeedMarkIsOneLineAndFirstItemOneMeansNotNeeded)
{
    TempDir dir;
    const QString folder = dir.mkdir(QStringLiteral("AA00000001"));
    EXPECT_FALSE(isNotNeeded(folder)); // no file: needed
    ASSERT_TRUE(writeNeedMark(folder, true));
    EXPECT_EQ(test::readAll(folder + QStringLiteral("/check.txt")), QByteArray("1\r\n"));
    EXPECT_TRUE(isNotNeeded(folder));
    ASSERT_TRUE(writeNeedMark(folder, false));
    EXPECT_EQ(test::readAll(folder + QStringLiteral("/check.txt")), QByteArray("0\r\n"));
    EXPECT_FALSE(isNotNeeded(folder));

    const struct {
        QByteArray content;
        bool notNeeded;
    } cases[] = {{"1", true},      {"1,x\r\n", true}, {" 1 \r\n", true},  {"\"1\"\r\n", true},
                 {"0\r\n", false}, {"", false},       {"yes\r\n", false}, {"11\r\n", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        dir.write(QStringLiteral("AA00000001/check.txt"), c.content);
        EXPECT_EQ(isNotNeeded(folder), c.notNeeded);
    }
}

TEST(ViewerMarks, MarkThatCannotBeWrittenIsReported)
{
    TempDir dir;
    const QString folder = dir.mkdir(QStringLiteral("AA00000001"));
    // A folder in the place of the mark file: the write cannot replace it.
    dir.mkdir(QStringLiteral("AA00000001/check.txt"));
    dir.mkdir(QStringLiteral("AA00000001/siori.txt/x"));
    QString error;
    EXPECT_FALSE(writeNeedMark(folder, true, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(isNotNeeded(folder));
    EXPECT_FALSE(writeBookmark(folder, QDateTime(QDate(2026, 1, 5), QTime(9, 0))));
    EXPECT_FALSE(removeBookmark(folder));
}

// A document folder that is a link to another batch's document: neither mark is written or
// deleted through it, and the files it leads to stay byte for byte.
TEST(ViewerMarks, NoMarksThroughALinkedDocumentFolder)
{
    TempDir dir;
    const QString target = dir.mkdir(QStringLiteral("other/BB00000009"));
    dir.write(QStringLiteral("other/BB00000009/check.txt"), "0\r\n");
    dir.write(QStringLiteral("other/BB00000009/siori.txt"), "01-02-2026    09:00:00\r\n");
    dir.mkdir(QStringLiteral("batch"));
    const QString linked = dir.file(QStringLiteral("batch/AA00000001"));
    ASSERT_TRUE(QFile::link(target, linked));
    EXPECT_TRUE(isLinkedFolder(linked));
    EXPECT_TRUE(isLinkedFolder(linked + QLatin1Char('/')));
    EXPECT_FALSE(isLinkedFolder(target));
    QString error;
    EXPECT_FALSE(writeNeedMark(linked, true, &error));
    EXPECT_EQ(error, kLinkedFolderMarks);
    EXPECT_FALSE(writeBookmark(linked, QDateTime(QDate(2026, 1, 5), QTime(9, 0))));
    EXPECT_FALSE(removeBookmark(linked));
    EXPECT_EQ(test::readAll(target + QStringLiteral("/check.txt")), QByteArray("0\r\n"));
    EXPECT_EQ(test::readAll(target + QStringLiteral("/siori.txt")), QByteArray("01-02-2026    09:00:00\r\n"));
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // Read through the link, the marks are shown as they are.
    EXPECT_EQ(readBookmark(linked), BookmarkState::Set);
}

TEST(ViewerMarks, BookmarkFileAndItsStates)
{
    TempDir dir;
    const QString folder = dir.mkdir(QStringLiteral("AA00000001"));
    EXPECT_EQ(readBookmark(folder), BookmarkState::Missing);
    const QDateTime when(QDate(2026, 7, 3), QTime(9, 5, 7));
    EXPECT_EQ(bookmarkLine(when), QStringLiteral("07-03-2026    09:05:07"));
    ASSERT_TRUE(writeBookmark(folder, when));
    EXPECT_EQ(test::readAll(folder + QStringLiteral("/siori.txt")), QByteArray("07-03-2026    09:05:07\r\n"));
    EXPECT_EQ(readBookmark(folder), BookmarkState::Set);
    dir.write(QStringLiteral("AA00000001/siori.txt"), "\r\n");
    EXPECT_EQ(readBookmark(folder), BookmarkState::Blank);
    EXPECT_TRUE(removeBookmark(folder));
    EXPECT_EQ(readBookmark(folder), BookmarkState::Missing);
    EXPECT_TRUE(removeBookmark(folder)); // nothing left to remove
}

TEST(ViewerMarks, DeletionMovesOnlyMarkedDocumentFoldersOfTheBatchToTheTrash)
{
    TempDir dir;
    const test::TrashHome trash(dir.file(QStringLiteral("home")));
    const QString batch = dir.mkdir(QStringLiteral("batch"));
    const auto folders = test::writeBatch(
        batch, {DocFolderBuilder(QStringLiteral("AA00000001")).title(QStringLiteral("甲")).mark(QStringLiteral("1")),
                DocFolderBuilder(QStringLiteral("AA00000002")).title(QStringLiteral("乙")).mark(QStringLiteral("0")),
                DocFolderBuilder(QStringLiteral("AA00000003")).title(QStringLiteral("丙")).mark(QStringLiteral("1")),
                DocFolderBuilder(QStringLiteral("AA0000000X")).title(QStringLiteral("丁")).mark(QStringLiteral("1"))});
    // A marked document with a sub-folder goes to the trash whole.
    dir.write(QStringLiteral("batch/AA00000003/sub/keep.txt"), "keep");
    // A marked link to a folder elsewhere: neither the link nor what it points to is touched.
    const QString outside = DocFolderBuilder(QStringLiteral("ZZ00000009"))
                                .mark(QStringLiteral("1"))
                                .writeTo(dir.mkdir(QStringLiteral("elsewhere")));
    const QString link = batch + QStringLiteral("/AA00000004");
    ASSERT_TRUE(QFile::link(outside, link));
    // A marked folder that is not a child of the batch folder.
    const QString stray = DocFolderBuilder(QStringLiteral("AA00000005"))
                              .mark(QStringLiteral("1"))
                              .writeTo(dir.mkdir(QStringLiteral("other")));

    shared::SharedState state;
    std::vector<QString> all = folders;
    all.push_back(link);
    all.push_back(stray);
    test::recordBatch(state, batch, all);
    EXPECT_EQ(countNotNeeded(state), 5);

    const DeletionResult r = deleteNotNeeded(state);
    EXPECT_EQ(r.removed, 2);
    EXPECT_EQ(r.failed, (QStringList{folders[3], link, stray}));
    for (const auto& name : {QStringLiteral("AA00000001"), QStringLiteral("AA00000003")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(QFileInfo::exists(batch + QLatin1Char('/') + name));
        EXPECT_TRUE(QFileInfo::exists(trash.files() + QLatin1Char('/') + name + QStringLiteral("/bij")));
        const QByteArray info = test::readAll(trash.info() + QLatin1Char('/') + name + QStringLiteral(".trashinfo"));
        EXPECT_TRUE(info.startsWith("[Trash Info]\n"));
        EXPECT_TRUE(info.contains("Path=" + QFileInfo(batch).canonicalFilePath().toUtf8() + '/' + name.toUtf8()));
    }
    EXPECT_TRUE(QFileInfo::exists(trash.files() + QStringLiteral("/AA00000003/sub/keep.txt")));
    EXPECT_TRUE(QFileInfo::exists(folders[1] + QStringLiteral("/bij")));
    EXPECT_TRUE(QFileInfo::exists(folders[3] + QStringLiteral("/bij")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/check.txt")));
    EXPECT_TRUE(QFileInfo::exists(stray + QStringLiteral("/check.txt")));
}

namespace {
// Restores every entry of a trash folder as a desktop does: the Path decoded from its percent
// escapes (relative to the volume's top in a volume trash), the file moved back there.
QStringList restoreAll(const QString& trash, const QString& top)
{
    QStringList restored;
    const QDir info(trash + QStringLiteral("/info"));
    for (const QString& entry : info.entryList({QStringLiteral("*.trashinfo")}, QDir::Files)) {
        QByteArray path;
        for (const QByteArray& line : test::readAll(info.filePath(entry)).split('\n'))
            if (line.startsWith("Path=")) path = QByteArray::fromPercentEncoding(line.mid(5));
        QString original = QString::fromUtf8(path);
        if (!original.startsWith(QLatin1Char('/'))) original = top + QLatin1Char('/') + original;
        const QString name = entry.chopped(int(QStringLiteral(".trashinfo").size()));
        if (QDir().rename(trash + QStringLiteral("/files/") + name, original)) restored << original;
        QFile::remove(info.filePath(entry));
    }
    return restored;
}

void deleteAndRestore(const QString& batch, const QString& trash, const QString& top)
{
    const auto folders = test::writeBatch(
        batch, {DocFolderBuilder(QStringLiteral("AA00000001")).title(QStringLiteral("甲")).mark(QStringLiteral("1")),
                DocFolderBuilder(QStringLiteral("AA00000002")).title(QStringLiteral("乙")).mark(QStringLiteral("0"))});
    shared::SharedState state;
    test::recordBatch(state, batch, folders);
    ASSERT_EQ(countNotNeeded(state), 1);
    const QString real = QFileInfo(folders[0]).canonicalFilePath(); // where it lies, links resolved
    const DeletionResult r = deleteNotNeeded(state);
    EXPECT_EQ(r.removed, 1);
    EXPECT_TRUE(r.failed.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folders[0]));
    EXPECT_EQ(restoreAll(trash, top), QStringList{real});
    // Back where the viewer finds it, marked as it was.
    EXPECT_TRUE(QFileInfo::exists(folders[0] + QStringLiteral("/bij")));
    EXPECT_EQ(countNotNeeded(state), 1);
}

const char* const kOddBatchNames[] = {"batch one", "batch#2", "100%", "a%41b", "特許 %2F#"};
} // namespace

// Deleted documents come back under their own path from the home trash, whatever the batch
// folder's name holds.
TEST(ViewerMarks, DeletedFoldersAreRestoredToTheirOwnPlace)
{
    for (const char* name : kOddBatchNames) {
        SCOPED_TRACE(name);
        TempDir dir;
        const test::TrashHome trash(dir.file(QStringLiteral("home")));
        deleteAndRestore(dir.mkdir(QString::fromUtf8(name)), trash.files().chopped(6), QString());
    }
    // A batch reached through a link: the entry names the folder where it really lies.
    TempDir dir;
    const test::TrashHome trash(dir.file(QStringLiteral("home")));
    dir.mkdir(QStringLiteral("real/batch"));
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("real")), dir.file(QStringLiteral("link"))));
    deleteAndRestore(dir.file(QStringLiteral("link/batch")), trash.files().chopped(6), QString());
}

// A folder on another volume than the home trash goes to that volume's trash, its Path relative
// to the volume's top.
TEST(ViewerMarks, DeletedFoldersOfAnotherVolumeAreRestoredToTheirOwnPlace)
{
    TempDir dir;
    const test::TrashHome trash(dir.file(QStringLiteral("home")));
    QTemporaryDir other(QStringLiteral("/dev/shm/tovrin-trash-XXXXXX"));
    struct stat a {
    }, b{};
    if (!other.isValid() || ::stat("/dev/shm", &a) != 0 || ::stat(QFile::encodeName(dir.path()).constData(), &b) != 0 ||
        a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second volume to write to";
    const QString volumeTrash = QStringLiteral("/dev/shm/.Trash-%1").arg(::getuid());
    const bool hadTrash = QFileInfo::exists(volumeTrash);
    for (const char* name : kOddBatchNames) {
        SCOPED_TRACE(name);
        const QString batch = other.path() + QLatin1Char('/') + QString::fromUtf8(name);
        QDir().mkpath(batch);
        deleteAndRestore(batch, volumeTrash, QStringLiteral("/dev/shm"));
    }
    // Reached through a link on the home volume, a batch of the other volume still goes to that
    // volume's trash, never to a hidden trash inside the batch.
    SCOPED_TRACE("through a link");
    QDir().mkpath(other.path() + QStringLiteral("/linked"));
    ASSERT_TRUE(QFile::link(other.path(), dir.file(QStringLiteral("link"))));
    deleteAndRestore(dir.file(QStringLiteral("link/linked")), volumeTrash, QStringLiteral("/dev/shm"));
    EXPECT_FALSE(QFileInfo::exists(other.path() + QStringLiteral("/.Trash-%1").arg(::getuid())));
    EXPECT_FALSE(QFileInfo::exists(trash.info()) && !QDir(trash.info()).isEmpty());
    if (!hadTrash) QDir(volumeTrash).removeRecursively();
}

// Without a trash to move to, nothing is deleted and every marked folder is reported.
TEST(ViewerMarks, DeletionWithoutATrashKeepsEveryFolder)
{
    TempDir dir;
    // The data folder is a file: no trash can be made there.
    const test::TrashHome trash(dir.file(QStringLiteral("home")));
    qputenv("XDG_DATA_HOME", dir.write(QStringLiteral("not-a-folder"), "x").toLocal8Bit());
    const QString batch = dir.mkdir(QStringLiteral("batch"));
    const auto folders =
        test::writeBatch(batch, {DocFolderBuilder(QStringLiteral("AA00000001")).mark(QStringLiteral("1")),
                                 DocFolderBuilder(QStringLiteral("AA00000002")).mark(QStringLiteral("1"))});
    shared::SharedState state;
    test::recordBatch(state, batch, folders);

    const DeletionResult r = deleteNotNeeded(state);
    EXPECT_EQ(r.removed, 0);
    EXPECT_EQ(r.failed, (QStringList{folders[0], folders[1]}));
    for (const auto& f : folders) EXPECT_TRUE(QFileInfo::exists(f + QStringLiteral("/check.txt")));
}
