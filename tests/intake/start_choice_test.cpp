/*
 * Tests how the start window records the chosen input. viewFolder lists a folder's subfolders and
 * its files under a pattern. applyFolderChange and applyFileClick update SharedState as the user
 * moves, and recordChoice writes the final choice into it. The tests call them in that order:
 * view, folder change, an optional click, then record. A folder whose subfolders pass
 * passesBatchFolderTest is recorded as numbered item folders; otherwise its matching files or the
 * clicked file are recorded.
 */
#include "intake/InputChoice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::intake;

TEST(InputChoice, BatchFolderTest)
{
    // Going by these cases, a name needs eight or more characters, and its first two must be
    // digits.
    const struct {
        QString name;
        bool passes;
    } cases[] = {
        {QStringLiteral("2024000001"), true},
        {QStringLiteral("12345678"), true},
        {QStringLiteral("1234567"), false},
        {QStringLiteral("AA000001"), false},
        {QStringLiteral("特開2024-1"), false},
        {QStringLiteral("0A345678"), true}, // only the first two characters count
        {QStringLiteral("9:345678"), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(passesBatchFolderTest(c.name), c.passes);
    }
}

TEST(InputChoice, BatchFolderOfDocumentsIsRecorded)
{
    test::TempDir dir;
    const QString folder = dir.mkdir(QStringLiteral("data/batch"));
    // 125 subfolders with ten-digit numbered names, each passing the batch folder test.
    for (int i = 1; i <= 125; ++i) dir.mkdir(QStringLiteral("data/batch/%1").arg(2024000000 + i));
    shared::SharedState s;
    s.InputFileName = QStringLiteral("old.htm"); // a file clicked in another folder is forgotten
    const FolderView view = viewFolder(folder, QStringLiteral("*.*"));
    // A batch folder makes applyFolderChange return true. It counts the item folders and forgets
    // the file clicked before.
    ASSERT_TRUE(applyFolderChange(s, view));
    EXPECT_EQ(s.ItemCount, 125);
    EXPECT_EQ(s.BatchFolderValid, 1);
    EXPECT_TRUE(s.InputFileName.isEmpty());

    // The folder becomes folder 1 of 1, with a count list of "125,". Items are indexed from 1, so
    // slot 126 is empty. DataFolder is the parent folder, and the input name is the folder with a
    // slash.
    ASSERT_TRUE(recordChoice(s, view));
    EXPECT_EQ(s.FolderTotal, 1);
    EXPECT_EQ(s.FolderCounts, QStringLiteral("125,"));
    EXPECT_EQ(s.ItemFolders.at(1, 1), folder + QStringLiteral("/2024000001"));
    EXPECT_EQ(s.ItemFolders.at(1, 125), folder + QStringLiteral("/2024000125"));
    EXPECT_TRUE(s.ItemFolders.at(1, 126).isEmpty());
    EXPECT_EQ(s.FileCount, 0);
    EXPECT_EQ(s.SourceFolder, folder);
    EXPECT_EQ(s.DataFolder, dir.file(QStringLiteral("data")));
    EXPECT_EQ(s.InputFileName, folder + QStringLiteral("/"));
}

TEST(InputChoice, PlainFolderRecordsItsFileList)
{
    test::TempDir dir;
    const QString folder = dir.mkdir(QStringLiteral("pages"));
    for (const char* n : {"c.htm", "a.htm", "b.htm"}) dir.write(QStringLiteral("pages/") + QLatin1String(n), "x");
    dir.write(QStringLiteral("pages/note.txt"), "x");
    dir.mkdir(QStringLiteral("pages/AA000001"));
    shared::SharedState s;
    // Slot 4 is preset so the test can see that three files fill slots 0 to 2, with the folder and
    // a slash in slot 3, and leave slot 4 alone.
    s.InputFiles[4] = QStringLiteral("untouched");
    // "*.htm*" leaves out note.txt, and "AA000001" fails the batch test, so the folder is not a
    // batch folder.
    const FolderView view = viewFolder(folder, QStringLiteral("*.htm*"));
    EXPECT_FALSE(applyFolderChange(s, view));
    EXPECT_EQ(s.BatchFolderValid, 0);
    ASSERT_TRUE(recordChoice(s, view));
    EXPECT_EQ(s.FileCount, 3);
    // Files are recorded in name order, a before c, though c was written first.
    EXPECT_EQ(s.InputFiles[0], folder + QStringLiteral("/a.htm"));
    EXPECT_EQ(s.InputFiles[2], folder + QStringLiteral("/c.htm"));
    EXPECT_EQ(s.InputFiles[3], folder + QStringLiteral("/"));
    EXPECT_EQ(s.InputFiles[4], QStringLiteral("untouched"));
    EXPECT_EQ(s.DataFolder, folder); // not cut to the parent
    EXPECT_EQ(s.FolderTotal, 0);
    EXPECT_TRUE(s.FolderCounts.isEmpty());
}

TEST(InputChoice, ClickedFileAndSavedKeywordAnalysis)
{
    test::TempDir dir;
    const QString folder = dir.mkdir(QStringLiteral("kw"));
    dir.write(QStringLiteral("kw/worddata.txt"), "x");
    // Only a click on "worddata.txt" sets ReopenWordData. Either clicked file is recorded as one
    // folder with a count of 0, with the parent as DataFolder.
    for (const QString name : {QStringLiteral("worddata.txt"), QStringLiteral("list.txt")}) {
        SCOPED_TRACE(name.toStdString());
        shared::SharedState s;
        const FolderView view = viewFolder(folder, QStringLiteral("*.*"));
        applyFolderChange(s, view);
        applyFileClick(s, name);
        ASSERT_TRUE(recordChoice(s, view));
        EXPECT_EQ(s.InputFileName, folder + QStringLiteral("/") + name);
        EXPECT_EQ(s.ReopenWordData, name == QLatin1String("worddata.txt") ? 1 : 0);
        EXPECT_EQ(s.FolderCounts, QStringLiteral("0,"));
        EXPECT_EQ(s.FolderTotal, 1);
        EXPECT_EQ(s.DataFolder, dir.path());
        EXPECT_EQ(s.FileCount, 0);
    }
}

TEST(InputChoice, NothingChosenSetsOnlyTheFolders)
{
    shared::SharedState s;
    // A view built by hand with nothing applied: recordChoice returns false and sets only the two
    // folders.
    const FolderView view{
        QStringLiteral("/some/where"), {QStringLiteral("/some/where/2024000001")}, {QStringLiteral("a.htm")}};
    EXPECT_FALSE(recordChoice(s, view));
    EXPECT_EQ(s.DataFolder, QStringLiteral("/some/where"));
    EXPECT_EQ(s.SourceFolder, QStringLiteral("/some/where"));
    EXPECT_EQ(s.FolderTotal, 0);
    EXPECT_EQ(s.FileCount, 0);
    EXPECT_TRUE(s.InputFiles[0].isEmpty());
}
