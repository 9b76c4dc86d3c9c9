/*
 * Tests the folder list widget, which shows a folder as its path levels from the root down, each
 * indented two spaces more than the one above, followed by its sub-folders. The fixture builds a
 * temporary tree, top/mid with sub-folders e, c, D and c/inner, and shows the list so rows get
 * real screen areas. Each test sets a path, then drives the list by mouse events or its script
 * calls. It checks the rows, the current row, the icons, pathChanged and the script dump.
 */
#include "shared/ui/FileControls.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QJsonArray>
#include <QMouseEvent>

#include <gtest/gtest.h>

using tovrin::shared::ui::FolderList;
using tovrin::test::TempDir;

namespace {

// Reads column 0's display text of every row, indentation included, so tests compare the exact
// strings shown.
QStringList rowTexts(const FolderList& list)
{
    QStringList out;
    for (int r = 0; r < list.model()->rowCount(); ++r) out << list.model()->index(r, 0).data().toString();
    return out;
}

// Two rows holding the same QIcon give the same cacheKey, so icons are compared without drawing
// them.
qint64 iconKey(const FolderList& list, int row)
{
    return list.model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey();
}

// A user's double click on a row: press, release, double click, release at the row's middle.
void doubleClickRow(FolderList& list, int row)
{
    const QModelIndex index = list.model()->index(row, 0);
    // Scrolling first keeps the row inside the viewport, so the clicks land on it rather than
    // outside the visible area.
    list.scrollTo(index);
    const QPointF pos = list.visualRect(index).center();
    const QPointF global = list.viewport()->mapToGlobal(pos);
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
        // Releases report no button held; the press and the double click report the left button,
        // as a real click does.
        const auto buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, pos, global, Qt::LeftButton, buttons, Qt::NoModifier);
        // Item views take mouse input on their viewport, so the events go there, not to the list
        // itself.
        QApplication::sendEvent(list.viewport(), &e);
    }
}

class FolderListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Creating "D" among lower-case names checks that sorting ignores case; c/inner gives c a
        // sub-folder for the double-click test.
        for (const char* sub : {"top/mid/e", "top/mid/c", "top/mid/D", "top/mid/c/inner"})
            dir.mkdir(QLatin1String(sub));
        mid = dir.file(QStringLiteral("top/mid"));
        // The levels from the root down to the folder, as the list shows them.
        levels = QDir::cleanPath(mid).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        levels.prepend(QStringLiteral("/"));
        list.resize(300, 400);
        list.show();
    }

    TempDir dir;
    QString mid;
    QStringList levels;
    FolderList list;
};

TEST_F(FolderListTest, RowsAreThePathThenTheSubFolders)
{
    ASSERT_TRUE(list.setPath(mid + QStringLiteral("/"))); // the path is kept clean
    EXPECT_EQ(list.path(), QDir::cleanPath(mid));

    QStringList want;
    // Level i is indented 2*i spaces; the sub-folders sit one step past the last level.
    for (int i = 0; i < levels.size(); ++i) want << QString(i * 2, QLatin1Char(' ')) + levels[i];
    const QString subIndent(levels.size() * 2, QLatin1Char(' '));
    want << subIndent + QStringLiteral("c") << subIndent + QStringLiteral("D") << subIndent + QStringLiteral("e");
    EXPECT_EQ(rowTexts(list), want);
    EXPECT_EQ(list.subFolders(),
              (QStringList{mid + QStringLiteral("/c"), mid + QStringLiteral("/D"), mid + QStringLiteral("/e")}));
    // The user role holds the full path the row opens; the root row holds "/".
    EXPECT_EQ(list.model()->index(0, 0).data(Qt::UserRole).toString(), QStringLiteral("/"));
    EXPECT_EQ(list.model()->index(int(levels.size()), 0).data(Qt::UserRole).toString(), mid + QStringLiteral("/c"));

    // The current folder's own row is current and selected.
    const int current = int(levels.size()) - 1;
    EXPECT_EQ(list.currentIndex().row(), current);
    EXPECT_EQ(list.selectionModel()->selectedIndexes(), QModelIndexList{list.model()->index(current, 0)});

    // One open-folder icon for the levels, one closed-folder icon for the sub-folders.
    EXPECT_FALSE(list.model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(iconKey(list, 0), iconKey(list, current));
    // Rows current+1 and current+3 are the first and last sub-folders, c and e.
    EXPECT_EQ(iconKey(list, current + 1), iconKey(list, current + 3));
    EXPECT_NE(iconKey(list, current), iconKey(list, current + 1));

    const QJsonObject dump = list.scriptDump();
    EXPECT_EQ(dump.value(QStringLiteral("text")).toString(), list.path());
    EXPECT_EQ(dump.value(QStringLiteral("items")).toArray(),
              (QJsonArray{QStringLiteral("c"), QStringLiteral("D"), QStringLiteral("e")}));
}

TEST_F(FolderListTest, DoubleClickOpensTheRowsFolder)
{
    ASSERT_TRUE(list.setPath(mid));
    QStringList changed;
    QObject::connect(&list, &FolderList::pathChanged, [&](const QString& p) { changed << p; });
    const int current = int(levels.size()) - 1;

    // Down into a sub-folder: its sub-folder follows it one step further in.
    doubleClickRow(list, current + 1);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0), mid + QStringLiteral("/c"));
    EXPECT_EQ(list.path(), mid + QStringLiteral("/c"));
    // Inside c there is one more level, so inner is indented (current + 2) * 2 spaces.
    EXPECT_EQ(rowTexts(list).last(), QString((current + 2) * 2, QLatin1Char(' ')) + QStringLiteral("inner"));
    EXPECT_EQ(list.currentIndex().row(), current + 1);

    // Up to a level: the root.
    doubleClickRow(list, 0);
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(list.path(), QStringLiteral("/"));
    EXPECT_EQ(list.currentIndex().row(), 0);

    // The script's double click opens the current row.
    ASSERT_TRUE(list.setPath(mid));
    ASSERT_TRUE(list.scriptClick(QStringLiteral("dblclick")));
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed.at(2), mid);
    // Only "dblclick" is taken; any other click name returns false.
    EXPECT_FALSE(list.scriptClick(QStringLiteral("click")));

    // A sub-folder removed since the list was filled: nothing changes.
    ASSERT_TRUE(QDir(mid + QStringLiteral("/e")).removeRecursively());
    // Row current+3 is e, removed from disk but still listed.
    doubleClickRow(list, current + 3);
    EXPECT_EQ(changed.size(), 3);
    EXPECT_EQ(list.path(), mid);
    EXPECT_EQ(list.subFolders().size(), 3); // until refreshed
    list.refresh();
    EXPECT_EQ(list.subFolders().size(), 2);
}

TEST_F(FolderListTest, AFolderThatCannotBeOpenedLeavesTheList)
{
    ASSERT_TRUE(list.setPath(mid));
    const QStringList before = rowTexts(list);
    int changed = 0;
    QObject::connect(&list, &FolderList::pathChanged, [&] { ++changed; });
    for (const QString& bad :
         {QString(), dir.file(QStringLiteral("none")), dir.write(QStringLiteral("file.txt"), "x")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(list.scriptSet(bad));
        EXPECT_EQ(list.path(), mid);
        EXPECT_EQ(rowTexts(list), before);
    }
    EXPECT_EQ(changed, 0);
}

} // namespace
