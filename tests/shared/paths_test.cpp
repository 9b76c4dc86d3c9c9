/*
 * Checks listSubFolders: it gives the full paths of a folder's direct sub-folders, including links
 * to folders, in a case-blind name order. Files, hidden entries, broken links and nested folders
 * are left out, and a missing folder gives an empty list.
 */
#include "shared/Paths.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tovrin;

TEST(ListSubFolders, FoldersOnlyInNameOrderIgnoringCase)
{
    test::TempDir dir;
    // "b/inner" lies one level down, so it appears only when "b" itself is listed.
    for (const char* name : {"b", "a", "C", "A", "10", "9", ".hidden", "b/inner"}) dir.mkdir(QLatin1String(name));
    dir.write(QStringLiteral("d.txt"), "x");
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("C")), dir.file(QStringLiteral("e-link"))));
    // A link to a folder is listed, but a link to nothing is not.
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("none")), dir.file(QStringLiteral("f-broken"))));

    QStringList want;
    // Names are compared character by character without regard to case, so "10" comes before "9",
    // and "A" comes before "a".
    for (const char* name : {"10", "9", "A", "a", "b", "C", "e-link"})
        want << dir.path() + QLatin1Char('/') + QLatin1String(name);
    EXPECT_EQ(shared::listSubFolders(dir.path()), want);
    EXPECT_EQ(shared::listSubFolders(dir.file(QStringLiteral("b"))), QStringList{dir.file(QStringLiteral("b/inner"))});
    EXPECT_TRUE(shared::listSubFolders(dir.file(QStringLiteral("a"))).isEmpty());
    EXPECT_TRUE(shared::listSubFolders(dir.file(QStringLiteral("none"))).isEmpty());
    // The root's sub-folders are joined by one slash.
    for (const auto& p : shared::listSubFolders(QStringLiteral("/")))
        EXPECT_FALSE(p.startsWith(QLatin1String("//"))) << p.toStdString();
}
