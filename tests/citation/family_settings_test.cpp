#include "citation/FamilySettings.h"
#include "platform/FileRead.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::citation;

TEST(FamilySettings, ValuesFillTheFourBoxes)
{
    struct Case {
        const char* name;
        QStringList lines;
        QString ledger, previous, current, sender;
    };
    const QString k = kFamilyKey;
    const std::vector<Case> cases = {
        {"the default 0", {QStringLiteral("[QZsrk.INF]"), k + QStringLiteral("0")}, {}, {}, {}, {}},
        {"one field", {k + QStringLiteral("/d/a.csv")}, {}, {}, {}, {}},
        {"two fields fill the ledger only", {k + QStringLiteral("/d/a.csv,/d/b.htm")}, QStringLiteral("/d/a.csv"), {}, {}, {}},
        {"three fields: the third runs to the end", {k + QStringLiteral("/d/a.csv,/d/b.htm,/d/c.htm")},
         QStringLiteral("/d/a.csv"), QStringLiteral("/d/b.htm"), QStringLiteral("/d/c.htm"), {}},
        {"four fields", {k + QStringLiteral("a,b,c,知財部")}, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
         QStringLiteral("知財部")},
        {"five fields: the sender keeps its comma", {k + QStringLiteral("a,b,c,知財部,第二課")}, QStringLiteral("a"),
         QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("知財部,第二課")},
        {"the later of two lines wins", {k + QStringLiteral("a,b,c,d"), QStringLiteral("x=1"), k + QStringLiteral("e,f,g,h")},
         QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h")},
        // A path holding the key is not the key's line.
        {"the key after other text", {k + QStringLiteral("a,b,c,d"), QStringLiteral("データフォルダ=/x/") + k + QStringLiteral("e,f,g,h")},
         QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = familySettingFrom(c.lines);
        ASSERT_TRUE(value.has_value());
        const FamilyFields f = splitFamilySetting(*value);
        EXPECT_EQ(f.ledgerFile, c.ledger);
        EXPECT_EQ(f.previousDataFile, c.previous);
        EXPECT_EQ(f.currentDataFile, c.current);
        EXPECT_EQ(f.senderName, c.sender);
    }
    EXPECT_FALSE(familySettingFrom({QStringLiteral("[QZsrk.INF]"), QStringLiteral("HyperLink=1")}).has_value());
}

TEST(FamilySettings, SavingReplacesEveryKeyLineOrAppends)
{
    test::TempDir dir;
    const QString value = QStringLiteral("/d/a.csv,/d/b.htm,/d/c.htm,知財部");
    const QString path = dir.writeLines(QStringLiteral("QZsrk.INF"),
                                        {QStringLiteral("[QZsrk.INF]"), kFamilyKey + QStringLiteral("0"),
                                         QStringLiteral("サーバ=2"), kFamilyKey + QStringLiteral("old"),
                                         QStringLiteral("x") + kFamilyKey + QStringLiteral("kept")});
    EXPECT_EQ(saveFamilySetting(dir.path(), value), FamilySaveResult::Saved);
    EXPECT_EQ(platform::readTextLines(path).value(),
              (QStringList{QStringLiteral("[QZsrk.INF]"), kFamilyKey + value, QStringLiteral("サーバ=2"), kFamilyKey + value,
                           QStringLiteral("x") + kFamilyKey + QStringLiteral("kept")}));

    dir.writeLines(QStringLiteral("QZsrk.INF"), {QStringLiteral("[QZsrk.INF]"), QStringLiteral("サーバ=2")});
    EXPECT_EQ(saveFamilySetting(dir.path(), value), FamilySaveResult::Saved);
    EXPECT_EQ(platform::readTextLines(path).value().last(), kFamilyKey + value);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("QZsrk.INF")});

    test::TempDir empty;
    EXPECT_EQ(saveFamilySetting(empty.path(), value), FamilySaveResult::Created);
    EXPECT_EQ(platform::readTextLines(empty.file(QStringLiteral("QZsrk.INF"))).value(), QStringList{kFamilyKey + value});
}

TEST(FamilySettings, AnUnreadableSettingsFileIsLeftAlone)
{
    test::TempDir dir;
    dir.mkdir(QStringLiteral("QZsrk.INF")); // a folder by the file's name cannot be read
    const auto result = saveFamilySetting(dir.path(), QStringLiteral("a,b,c,d"));
    EXPECT_TRUE(result == FamilySaveResult::NotRead || result == FamilySaveResult::NotWritten);
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("QZsrk.INF"))).isDir());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
