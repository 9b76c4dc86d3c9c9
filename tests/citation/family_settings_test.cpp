#include "citation/FamilySettings.h"
#include "platform/FileRead.h"
#include "shared/SettingsFile.h"
#include "support/InputForms.h"
#include "support/TempDir.h"
#include "support/Text.h"

#include <QDir>
#include <QFile>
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
        {"two fields fill the ledger only",
         {k + QStringLiteral("/d/a.csv,/d/b.htm")},
         QStringLiteral("/d/a.csv"),
         {},
         {},
         {}},
        {"three fields: the third runs to the end",
         {k + QStringLiteral("/d/a.csv,/d/b.htm,/d/c.htm")},
         QStringLiteral("/d/a.csv"),
         QStringLiteral("/d/b.htm"),
         QStringLiteral("/d/c.htm"),
         {}},
        {"four fields",
         {k + QStringLiteral("a,b,c,知財部")},
         QStringLiteral("a"),
         QStringLiteral("b"),
         QStringLiteral("c"),
         QStringLiteral("知財部")},
        {"five fields: the sender keeps its comma",
         {k + QStringLiteral("a,b,c,知財部,第二課")},
         QStringLiteral("a"),
         QStringLiteral("b"),
         QStringLiteral("c"),
         QStringLiteral("知財部,第二課")},
        {"the later of two lines wins",
         {k + QStringLiteral("a,b,c,d"), QStringLiteral("x=1"), k + QStringLiteral("e,f,g,h")},
         QStringLiteral("e"),
         QStringLiteral("f"),
         QStringLiteral("g"),
         QStringLiteral("h")},
        // A path holding the key is not the key's line.
        {"the key after other text",
         {k + QStringLiteral("a,b,c,d"), QStringLiteral("データフォルダ=/x/") + k + QStringLiteral("e,f,g,h")},
         QStringLiteral("a"),
         QStringLiteral("b"),
         QStringLiteral("c"),
         QStringLiteral("d")},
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
    const QString path =
        dir.writeLines(QStringLiteral("QZsrk.INF"),
                       {QStringLiteral("[QZsrk.INF]"), kFamilyKey + QStringLiteral("0"), QStringLiteral("サーバ=2"),
                        kFamilyKey + QStringLiteral("old"), QStringLiteral("x") + kFamilyKey + QStringLiteral("kept")});
    EXPECT_EQ(saveFamilySetting(dir.path(), value), FamilySaveResult::Saved);
    EXPECT_EQ(platform::readTextLines(path).value(),
              (QStringList{QStringLiteral("[QZsrk.INF]"), kFamilyKey + value, QStringLiteral("サーバ=2"),
                           kFamilyKey + value, QStringLiteral("x") + kFamilyKey + QStringLiteral("kept")}));

    dir.writeLines(QStringLiteral("QZsrk.INF"), {QStringLiteral("[QZsrk.INF]"), QStringLiteral("サーバ=2")});
    EXPECT_EQ(saveFamilySetting(dir.path(), value), FamilySaveResult::Saved);
    EXPECT_EQ(platform::readTextLines(path).value().last(), kFamilyKey + value);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("QZsrk.INF")});

    test::TempDir empty;
    EXPECT_EQ(saveFamilySetting(empty.path(), value), FamilySaveResult::Created);
    EXPECT_EQ(platform::readTextLines(empty.file(QStringLiteral("QZsrk.INF"))).value(),
              QStringList{kFamilyKey + value});
    // A folder that takes no file: nothing is made, and it is not taken for saved.
    const QString gone = empty.file(QStringLiteral("gone/prog"));
    EXPECT_EQ(saveFamilySetting(gone, value), FamilySaveResult::NotWritten);
    EXPECT_FALSE(QFileInfo::exists(gone));
}

// A settings file written in an editor: the family line is read from it and written back in its
// set, every other line as it read; a field Shift-JIS cannot hold keeps the saved one there too.
TEST(FamilySettings, AFileAnEditorWroteKeepsItsSet)
{
    using namespace test::forms;
    const QStringList lines{QStringLiteral("[QZsrk.INF]月岡精機"), QStringLiteral("ヘッダ=帆布の出願動向"),
                            kFamilyKey + QStringLiteral("/h/帆布/台帳.csv,/h/帆布/先月.htm,/h/帆布/今月.htm,月岡"),
                            QStringLiteral("ホームページ=http://guide.example.org/")};
    const QString value = QStringLiteral("/h/帆布/台帳.csv,/h/帆布/今月.htm,/h/帆布/来月.htm,月岡");
    for (const WrittenTextForm& form : writtenTextForms()) {
        SCOPED_TRACE(form.name);
        const WrittenTextForm written{form.name, form.set, "\r\n"};
        test::TempDir dir;
        const QString path = dir.write(QStringLiteral("QZsrk.INF"), writtenText(form, lines));
        QStringList now = lines;
        now[2] = kFamilyKey + value;
        QStringList refused;
        EXPECT_EQ(saveFamilySetting(dir.path(), value, &refused), FamilySaveResult::Saved);
        EXPECT_TRUE(refused.isEmpty());
        EXPECT_EQ(test::readAll(path), writtenText(written, now));
        // The sender Shift-JIS cannot hold: the one saved before stays.
        EXPECT_EQ(saveFamilySetting(dir.path(), QStringLiteral("/h/a.csv,/h/b.htm,/h/c.htm,Müller"), &refused),
                  FamilySaveResult::Saved);
        EXPECT_EQ(refused.size(), 1);
        now[2] = kFamilyKey + QStringLiteral("/h/a.csv,/h/b.htm,/h/c.htm,月岡");
        EXPECT_EQ(test::readAll(path), writtenText(written, now));
    }
}

// A file whose lines are not all in one set: the family line is written in the set the file
// shows, every other line keeping its bytes and reading as before.
TEST(FamilySettings, ASavedLineLeavesEveryOtherLineAsItWas)
{
    using namespace test::forms;
    const QString value = QStringLiteral("/home/u/帆布/台帳.csv,/home/u/帆布/今月.htm,/home/u/帆布/来月.htm,月岡");
    for (const MixedTextForm& form : mixedTextForms()) {
        SCOPED_TRACE(form.name);
        test::TempDir dir;
        const QString path = dir.write(QStringLiteral("QZsrk.INF"), mixedText(form));
        QStringList refused;
        EXPECT_EQ(saveFamilySetting(dir.path(), value, &refused), FamilySaveResult::Saved);
        EXPECT_TRUE(refused.isEmpty());
        QStringList now = mixedTextLines(form);
        for (QString& line : now)
            if (line.startsWith(kFamilyKey)) line = kFamilyKey + value;
        EXPECT_EQ(test::readAll(path), mixedTextWrittenBack(form, now));
        EXPECT_EQ(shared::settings::read(dir.path())->lines(), now);
        EXPECT_EQ(familySettingFrom(shared::settings::read(dir.path())->lines()), value);
    }
}

// Typed on a Linux desktop: the sender and the folders hold "〜" (U+301C). The value is kept
// (written with the Windows code 0x8160), and next month's boxes open with the sender as the
// code page reads it back and the files as they are on the disk.
TEST(FamilySettings, AWaveDashTypedOnLinuxIsKept)
{
    test::TempDir dir;
    const QString folder = dir.mkdir(QStringLiteral("監視〜2025"));
    const QString ledger = QDir(folder).filePath(QStringLiteral("台帳.csv"));
    QFile(ledger).open(QIODevice::WriteOnly);
    const QString value = ledger + QStringLiteral(",") + folder + QStringLiteral("/前月.htm,") + folder +
                          QStringLiteral("/今月.htm,調査部〜知財課");
    QStringList refused;
    EXPECT_EQ(saveFamilySetting(dir.path(), value, &refused), FamilySaveResult::Created);
    EXPECT_TRUE(refused.isEmpty());
    const QByteArray bytes = test::readAll(dir.file(QStringLiteral("QZsrk.INF")));
    EXPECT_TRUE(bytes.contains(QByteArray("\x92\xB2\x8D\xB8\x95\x94\x81\x60\x92\x6D\x8D\xE0\x89\xDB", 14)));
    EXPECT_FALSE(bytes.contains('?'));

    const auto lines = platform::readTextLines(dir.file(QStringLiteral("QZsrk.INF")));
    ASSERT_TRUE(lines);
    const auto read = familySettingFrom(*lines);
    ASSERT_TRUE(read);
    const FamilyFields f = splitFamilySetting(*read);
    EXPECT_EQ(f.ledgerFile, ledger);
    // Files not made yet keep the form the file gives.
    EXPECT_EQ(f.previousDataFile, dir.path() + QStringLiteral("/監視～2025/前月.htm"));
    EXPECT_EQ(f.senderName, QStringLiteral("調査部～知財課"));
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

// A field the settings file cannot hold keeps the one saved before and is named; the other fields
// are written. With no settings file the kept fields are empty.
TEST(FamilySettings, AFieldTheFileCannotHoldKeepsTheSavedOne)
{
    const QString before = QStringLiteral("/d/a.csv,/d/0301.htm,/d/0401.htm,知財部");
    const QString kept = QStringLiteral("のまま保存しました。実行は続けます）");
    struct Case {
        const char* name;
        QString value;
        QString written;
        QStringList refused;
    };
    const std::vector<Case> cases = {
        {"every field held: written as given",
         QStringLiteral("/d/b.csv,/d/0401.htm,/d/0501.htm,開発部 〜 岡"),
         QStringLiteral("/d/b.csv,/d/0401.htm,/d/0501.htm,開発部 ～ 岡"),
         {}},
        {"a sender with 𠮷",
         QStringLiteral("/d/a.csv,/d/0401.htm,/d/0501.htm,開発部 𠮷岡"),
         QStringLiteral("/d/a.csv,/d/0401.htm,/d/0501.htm,知財部"),
         {QStringLiteral("送信者名：この文字列はShift-JISで保存できません: 開発部 𠮷岡（前の送信者名") + kept}},
        {"a ledger path and a sender with a line end",
         QStringLiteral("/d/Müller.csv,/d/0401.htm,/d/0501.htm,開発部\n第二課"),
         QStringLiteral("/d/a.csv,/d/0401.htm,/d/0501.htm,知財部"),
         {QStringLiteral("監視台帳ファイル：このパスはShift-JISで保存できません: /d/Müller.csv（前の監視台帳ファイル") +
              kept,
          QStringLiteral(
              "送信者名：このフォルダ名は設定に保存できません（改行を含みます）: 開発部↵第二課（前の送信者名") +
              kept}},
        {"a sender keeping its comma",
         QStringLiteral("/d/a.csv,/d/0401.htm,/d/0501.htm,Straße,第二課"),
         QStringLiteral("/d/a.csv,/d/0401.htm,/d/0501.htm,知財部"),
         {QStringLiteral("送信者名：この文字列はShift-JISで保存できません: Straße,第二課（前の送信者名") + kept}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const QString path = dir.writeLines(
            QStringLiteral("QZsrk.INF"), {QStringLiteral("[QZsrk.INF]"), kFamilyKey + before, QStringLiteral("M3=")});
        QStringList refused{QStringLiteral("stale")};
        EXPECT_EQ(saveFamilySetting(dir.path(), c.value, &refused), FamilySaveResult::Saved);
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(platform::readTextLines(path).value(),
                  (QStringList{QStringLiteral("[QZsrk.INF]"), kFamilyKey + c.written, QStringLiteral("M3=")}));
    }
}

// The first month: the settings file holds no value for the refused field (no file, the default
// "ファミリー=0", a line whose field is empty). Nothing is kept for it, and the message says so
// and that the field is to be typed again; a field held before keeps the kept wording.
TEST(FamilySettings, AFieldNeverSavedIsSaidNotStored)
{
    const QString value = QStringLiteral("/d/Müller.csv,/d/b.htm,/d/c.htm,開発部 𠮷岡");
    const QString ledger = QStringLiteral("監視台帳ファイル：このパスはShift-JISで保存できません: /d/Müller.csv");
    const QString sender = QStringLiteral("送信者名：この文字列はShift-JISで保存できません: 開発部 𠮷岡");
    const QString notStored = QStringLiteral("は保存していません。次回もう一度入力してください。実行は続けます）");
    const QString kept = QStringLiteral("のまま保存しました。実行は続けます）");
    struct Case {
        const char* name;
        std::optional<QStringList> settings; // nullopt: no settings file
        QString written;
        QStringList refused;
    };
    const std::vector<Case> cases = {
        {"no settings file",
         std::nullopt,
         QStringLiteral(",/d/b.htm,/d/c.htm,"),
         {ledger + QStringLiteral("（監視台帳ファイル") + notStored,
          sender + QStringLiteral("（送信者名") + notStored}},
        {"the default line",
         QStringList{QStringLiteral("[QZsrk.INF]"), kFamilyKey + QStringLiteral("0")},
         QStringLiteral(",/d/b.htm,/d/c.htm,"),
         {ledger + QStringLiteral("（監視台帳ファイル") + notStored,
          sender + QStringLiteral("（送信者名") + notStored}},
        {"a ledger held, no sender",
         QStringList{kFamilyKey + QStringLiteral("/d/a.csv,/d/0301.htm,/d/0401.htm,")},
         QStringLiteral("/d/a.csv,/d/b.htm,/d/c.htm,"),
         {ledger + QStringLiteral("（前の監視台帳ファイル") + kept, sender + QStringLiteral("（送信者名") + notStored}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        if (c.settings) dir.writeLines(QStringLiteral("QZsrk.INF"), *c.settings);
        QStringList refused;
        EXPECT_EQ(saveFamilySetting(dir.path(), value, &refused),
                  c.settings ? FamilySaveResult::Saved : FamilySaveResult::Created);
        EXPECT_EQ(refused, c.refused);
        const auto lines = platform::readTextLines(dir.file(QStringLiteral("QZsrk.INF")));
        ASSERT_TRUE(lines);
        EXPECT_EQ(lines->last(), kFamilyKey + c.written);
    }
}
