/*
 * Checks the start-up readers: readStartSettings picks keyed values from the lines of QZsrk.INF,
 * setProgramConstants fills the shared state with fixed product strings, and baseVersion finds a
 * base version in qzkihon.inf under the program folder or falls back to a library file. Each
 * baseVersion case builds its own temporary program and Windows folders, so no file carries over
 * from one case to the next.
 */
#include "intake/StartUp.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::intake;

TEST(StartSettings, ValuesAreTheWholeRestOfTheirLine)
{
    // Commas stay inside the print name, folder and browser values, so these lines are not split
    // into items; the third line's key follows "x ", so it is ignored and serverAddress2 stays
    // empty.
    const QStringList lines = {
        QStringLiteral("[QZsrk.INF]青空特許,調査部"),       QStringLiteral("サーバアドレス１=morvel-a.example"),
        QStringLiteral("x サーバアドレス２=/not-at-start"), // a key counts only at the line's start
        QStringLiteral("データフォルダ=/data/a,b"),         QStringLiteral("インターネット=/usr/bin/browser,--new"),
    };
    const StartSettings s = readStartSettings(lines);
    EXPECT_EQ(s.printName, QStringLiteral("青空特許,調査部"));
    EXPECT_EQ(s.serverAddress, QStringLiteral("morvel-a.example"));
    EXPECT_TRUE(s.serverAddress2.isEmpty());
    ASSERT_TRUE(s.dataFolder.has_value());
    EXPECT_EQ(*s.dataFolder, QStringLiteral("/data/a,b"));
    EXPECT_EQ(s.browserPath, QStringLiteral("/usr/bin/browser,--new"));

    // A bare header gives an empty print name, and a key with a prefix leaves the optional data
    // folder unset rather than set to an empty string.
    const StartSettings none = readStartSettings({QStringLiteral("[QZsrk.INF]"), QStringLiteral("xデータフォルダ=/a")});
    EXPECT_TRUE(none.printName.isEmpty());
    EXPECT_FALSE(none.dataFolder.has_value());
    // QZkihon.INF is still read item by item.
    EXPECT_EQ(commaItems(QStringLiteral(" kihon=8.01 ,\"a,b\",c")),
              (QStringList{QStringLiteral("kihon=8.01"), QStringLiteral("a,b"), QStringLiteral("c")}));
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
    // Each case says what the program folder and the system32 folder hold; "last wins" shows the
    // key is also found as a later comma item, after "x,". The differing case of the written file
    // names is expected not to matter.
    const struct {
        const char* name;
        QStringList kihon; // lines of QZkihon.INF; empty: no file
        bool libraryInProgramFolder;
        bool libraryInWindows;
        QString expected;
    } cases[] = {
        {"value", {QStringLiteral("kihon=8.01")}, false, false, QStringLiteral("8.01")},
        {"last wins",
         {QStringLiteral("kihon=7.5"), QStringLiteral("x,kihon=8.2")},
         false,
         false,
         QStringLiteral("8.2")},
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
        // With no lines, no qzkihon.inf is written at all, which is a different case from a file
        // holding "kihon=0".
        if (!c.kihon.isEmpty()) dir.writeLines(QStringLiteral("prog/qzkihon.inf"), c.kihon);
        if (c.libraryInProgramFolder) dir.write(QStringLiteral("prog/janGraphics.dll"), "x");
        if (c.libraryInWindows) dir.write(QStringLiteral("win/system32/JANGRAPHICS.DLL"), "x");
        EXPECT_EQ(baseVersion(prog, win), c.expected);
    }
    // The version box joins the base version and the latest version into one caption.
    EXPECT_EQ(versionBoxText(QStringLiteral("8.01"), QStringLiteral("V8.342")),
              QStringLiteral("基本8.01 + 最新V8.342"));
}
