/*
 * Checks the shared state and the number helpers: the item-folder table accepts only in-range
 * indexes, setStateMember writes a field named by text (indexes in parentheses) and returns false
 * for unknown names or out-of-range indexes, and stateToJson exports what was set.
 */
#include "shared/SharedState.h"
#include "shared/NumberText.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace tovrin::shared;

TEST(SharedState, DocumentTableLimits)
{
    SharedState s;
    EXPECT_TRUE(s.ItemFolders.set(1, 50000, QStringLiteral("/b/00050000")));
    // Second index 50001 and first indexes 11 and 0 are refused; the refused paths never reach the
    // table.
    EXPECT_FALSE(s.ItemFolders.set(1, 50001, QStringLiteral("/b/dropped")));
    EXPECT_FALSE(s.ItemFolders.set(11, 1, QStringLiteral("/b/dropped")));
    EXPECT_FALSE(s.ItemFolders.set(0, 1, QStringLiteral("/b/dropped")));
    EXPECT_EQ(s.ItemFolders.at(1, 50000), QStringLiteral("/b/00050000"));
    EXPECT_TRUE(s.ItemFolders.at(1, 50001).isEmpty());
    EXPECT_TRUE(s.ItemFolders.at(2, 1).isEmpty());
    // One slot set at 50000 still gives a count of 50000, so the count follows the highest filled
    // index.
    EXPECT_EQ(s.ItemFolders.filledCount(1), 50000);
    // A 32-bit file count holds what a 16-bit one cannot.
    s.FileCount = 40000;
    EXPECT_EQ(s.FileCount, 40000);
}

TEST(SharedState, ScriptedMembersAndJson)
{
    SharedState s;
    EXPECT_TRUE(setStateMember(s, QStringLiteral("ItemFolders(1,3)"), QStringLiteral("/b/00000003")));
    EXPECT_TRUE(setStateMember(s, QStringLiteral("OutputModeCode"), QStringLiteral("41")));
    // Blanks around the number are accepted; ItemCount reads 3 below.
    EXPECT_TRUE(setStateMember(s, QStringLiteral("ItemCount"), QStringLiteral(" 3 ")));
    EXPECT_TRUE(setStateMember(s, QStringLiteral("InputFiles(2)"), QStringLiteral("/x/c.htm")));
    EXPECT_FALSE(setStateMember(s, QStringLiteral("InputFiles(50001)"), QStringLiteral("x")));
    EXPECT_FALSE(setStateMember(s, QStringLiteral("NoSuchMember"), QStringLiteral("x")));
    EXPECT_EQ(s.ItemCount, 3);
    const auto json = stateToJson(s);
    EXPECT_EQ(json.value(QStringLiteral("OutputModeCode")).toString(), QStringLiteral("41"));
    // The JSON array is zero-based, so ItemFolders(1,3) sits at position 2 under key "1".
    EXPECT_EQ(
        json.value(QStringLiteral("ItemFolders")).toObject().value(QStringLiteral("1")).toArray().at(2).toString(),
        QStringLiteral("/b/00000003"));
    EXPECT_EQ(json.value(QStringLiteral("InputFiles")).toObject().value(QStringLiteral("2")).toString(),
              QStringLiteral("/x/c.htm"));
}

TEST(NumberText, NumberForms)
{
    // A sign position comes first: a blank for 2, "-" for -2.
    EXPECT_EQ(printedNumber(2), QStringLiteral(" 2 "));
    EXPECT_EQ(printedNumber(-2), QStringLiteral("-2 "));
    EXPECT_EQ(numberText(1), QStringLiteral(" 1"));
    EXPECT_EQ(numberText(0), QStringLiteral(" 0"));
    // Only the leading number is read, 0 when none starts the text.
    EXPECT_EQ(leniantNumber(QStringLiteral(" 2 ")), 2);
    EXPECT_EQ(leniantNumber(QStringLiteral("abc")), 0);
    EXPECT_EQ(leniantNumber(QStringLiteral("12abc")), 12);
    EXPECT_EQ(leniantNumber(QStringLiteral("8.01")), 8.01);
}
