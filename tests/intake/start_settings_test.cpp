#include "intake/StartUp.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::intake;

TEST(StartSettings, ItemsSplitAtCommasAndQuotes)
{
    const struct {
        QString line;
        QStringList items;
    } cases[] = {
        {QStringLiteral("ヘッダ=A,B"), {QStringLiteral("ヘッダ=A"), QStringLiteral("B")}},
        {QStringLiteral("  x=1 ,  y=2"), {QStringLiteral("x=1"), QStringLiteral("y=2")}},
        {QStringLiteral("\"a,b\",c"), {QStringLiteral("a,b"), QStringLiteral("c")}},
        {QString(), {QString()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(commaItems(c.line), c.items);
    }
}

TEST(StartSettings, KeysFoundByTheStartRules)
{
    const QStringList lines = {
        QStringLiteral("[QZsrk.INF]ABC,DEF"),
        QStringLiteral("x サーバアドレス１=morvel-a.example"),   // found anywhere in the item
        QStringLiteral("サーバアドレス２=morvel-b.example"),
        QStringLiteral(" データフォルダ=/ignored"),             // blanks before an item are skipped
        QStringLiteral("xデータフォルダ=/not-at-start"),        // not at the item's start: ignored
        QStringLiteral("インターネット=/usr/bin/browser"),
        QStringLiteral("zインターネット=/wrong"),
    };
    const StartSettings s = readStartSettings(lines);
    EXPECT_EQ(s.printName, QStringLiteral("ABC")); // cut at the comma
    EXPECT_EQ(s.serverAddress, QStringLiteral("morvel-a.example"));
    EXPECT_EQ(s.serverAddress2, QStringLiteral("morvel-b.example"));
    ASSERT_TRUE(s.dataFolder.has_value());
    EXPECT_EQ(*s.dataFolder, QStringLiteral("/ignored"));
    EXPECT_EQ(s.browserPath, QStringLiteral("/usr/bin/browser"));

    const StartSettings none = readStartSettings({QStringLiteral("[QZsrk.INF]"), QStringLiteral("xデータフォルダ=/a")});
    EXPECT_TRUE(none.printName.isEmpty());
    EXPECT_FALSE(none.dataFolder.has_value());
}

TEST(StartSettings, ProgramConstants)
{
    shared::SharedState s;
    setProgramConstants(s);
    EXPECT_EQ(s.VersionText, QStringLiteral("V8.342"));
    EXPECT_EQ(s.EditionCode, QStringLiteral("EX"));
    EXPECT_EQ(s.ProductTitle, QStringLiteral("TovrinEx"));
    EXPECT_EQ(s.DefaultProductTitle, QStringLiteral("TovrinEx"));
    EXPECT_EQ(s.BulletGlyph, QStringLiteral("●"));
}

TEST(StartSettings, BaseVersionFallsBackToTheLibraryThenUnknown)
{
    const struct {
        const char* name;
        QStringList kihon; // lines of QZkihon.INF; empty: no file
        bool libraryInProgramFolder;
        bool libraryInWindows;
        QString expected;
    } cases[] = {
        {"value", {QStringLiteral("kihon=8.01")}, false, false, QStringLiteral("8.01")},
        {"last wins", {QStringLiteral("kihon=7.5"), QStringLiteral("x,kihon=8.2")}, false, false, QStringLiteral("8.2")},
        {"not a number", {QStringLiteral("kihon=abc")}, false, false, QStringLiteral("x.xx")},
        {"zero, library", {QStringLiteral("kihon=0")}, true, false, QStringLiteral("7.88")},
        {"no file, system library", {}, false, true, QStringLiteral("7.88")},
        {"nothing", {}, false, false, QStringLiteral("x.xx")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const QString prog = dir.mkdir(QStringLiteral("prog"));
        const QString win = dir.mkdir(QStringLiteral("win"));
        if (!c.kihon.isEmpty()) dir.writeLines(QStringLiteral("prog/qzkihon.inf"), c.kihon);
        if (c.libraryInProgramFolder) dir.write(QStringLiteral("prog/janGraphics.dll"), "x");
        if (c.libraryInWindows) dir.write(QStringLiteral("win/system32/JANGRAPHICS.DLL"), "x");
        EXPECT_EQ(baseVersion(prog, win), c.expected);
    }
    EXPECT_EQ(versionBoxText(QStringLiteral("8.01"), QStringLiteral("V8.342")), QStringLiteral("基本8.01 + 最新V8.342"));
}
