#include "shared/SharedState.h"
#include "support/DocFolderBuilder.h"
#include "support/TempDir.h"
#include "viewer/Marks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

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
    } cases[] = {{"1", true},  {"1,x\r\n", true}, {" 1 \r\n", true}, {"\"1\"\r\n", true},
                 {"0\r\n", false}, {"", false},   {"yes\r\n", false}, {"11\r\n", false}};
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

TEST(ViewerMarks, DeletionRemovesOnlyMarkedDocumentFoldersOfTheBatch)
{
    TempDir dir;
    const QString batch = dir.mkdir(QStringLiteral("batch"));
    const auto folders = test::writeBatch(
        batch, {DocFolderBuilder(QStringLiteral("AA00000001")).title(QStringLiteral("甲")).mark(QStringLiteral("1")),
                DocFolderBuilder(QStringLiteral("AA00000002")).title(QStringLiteral("乙")).mark(QStringLiteral("0")),
                DocFolderBuilder(QStringLiteral("AA00000003")).title(QStringLiteral("丙")).mark(QStringLiteral("1")),
                DocFolderBuilder(QStringLiteral("AA0000000X")).title(QStringLiteral("丁")).mark(QStringLiteral("1"))});
    // A marked document with a sub-folder keeps the folder and the sub-folder, loses its files.
    dir.write(QStringLiteral("batch/AA00000003/sub/keep.txt"), "keep");
    // A marked link to a folder elsewhere: neither the link nor what it points to is touched.
    const QString outside = DocFolderBuilder(QStringLiteral("ZZ00000009")).mark(QStringLiteral("1")).writeTo(dir.mkdir(QStringLiteral("elsewhere")));
    const QString link = batch + QStringLiteral("/AA00000004");
    ASSERT_TRUE(QFile::link(outside, link));
    // A marked folder that is not a child of the batch folder.
    const QString stray = DocFolderBuilder(QStringLiteral("AA00000005")).mark(QStringLiteral("1")).writeTo(dir.mkdir(QStringLiteral("other")));

    shared::SharedState state;
    std::vector<QString> all = folders;
    all.push_back(link);
    all.push_back(stray);
    test::recordBatch(state, batch, all);
    EXPECT_EQ(countNotNeeded(state), 5);

    const DeletionResult r = deleteNotNeeded(state);
    EXPECT_EQ(r.removed, 1);
    EXPECT_EQ(r.failed, 4);
    EXPECT_FALSE(QFileInfo::exists(folders[0]));
    EXPECT_TRUE(QFileInfo::exists(folders[1] + QStringLiteral("/bij")));
    EXPECT_TRUE(QFileInfo::exists(folders[2] + QStringLiteral("/sub/keep.txt")));
    EXPECT_FALSE(QFileInfo::exists(folders[2] + QStringLiteral("/bij")));
    EXPECT_TRUE(QFileInfo::exists(folders[3] + QStringLiteral("/bij")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/check.txt")));
    EXPECT_TRUE(QFileInfo::exists(stray + QStringLiteral("/check.txt")));
}
