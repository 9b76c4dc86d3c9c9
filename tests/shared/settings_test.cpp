#include "platform/Cp932.h"
#include "platform/FileEncoding.h"
#include "platform/FileRead.h"
#include "shared/SettingsFile.h"
#include "support/InputForms.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::shared;
using tovrin::test::readAll;
using tovrin::test::readLines;
using tovrin::test::TempDir;

namespace {
settings::OptionLines sampleOptions()
{
    settings::OptionLines o;
    o.printName = QString();
    o.header = QStringLiteral("A,B");
    o.kind = QStringLiteral("41");
    o.server = QStringLiteral(" 2 ");
    o.order = QStringLiteral(" 2 ");
    o.structFlag = QStringLiteral(" 1");
    o.family = QStringLiteral("a.csv,b.csv,c.csv,山田");
    return o;
}
} // namespace

TEST(SettingsFile, DefaultFileHas29CrLfLinesInCp932)
{
    TempDir dir;
    const auto load = settings::loadOrCreate(dir.path(), QString(), QStringLiteral("/data/Database_Data"));
    ASSERT_EQ(load.status, settings::LoadStatus::CreatedDefault);
    const QByteArray bytes = readAll(dir.file(QStringLiteral("QZsrk.INF")));
    EXPECT_EQ(bytes.count("\r\n"), 29);
    EXPECT_EQ(bytes.count('\n'), 29);
    const QStringList lines = readLines(dir.file(QStringLiteral("QZsrk.INF")));
    ASSERT_EQ(lines.size(), 29);
    EXPECT_EQ(lines[0], QStringLiteral("[QZsrk.INF]"));
    EXPECT_EQ(lines[2], QStringLiteral("データフォルダ=/data/Database_Data"));
    EXPECT_EQ(lines[3], QStringLiteral("ヘッダ=適宜変更してください"));
    EXPECT_EQ(lines[17], QStringLiteral("PatTranser=c:\\program files\\nova\\PatEJ4\\bin\\patej4.exe"));
    EXPECT_EQ(lines[18], QStringLiteral("添付ファイル=S添付なし.txt"));
    EXPECT_EQ(lines[19], QStringLiteral("ワンタッチ表示=1"));
    EXPECT_EQ(lines[25], QStringLiteral("ファミリー=0"));
    EXPECT_EQ(lines[26], QStringLiteral("Hyperlink=1001011"));
    EXPECT_EQ(lines[28], QStringLiteral("M3="));
    // The bytes are CP932, not UTF-8.
    EXPECT_TRUE(bytes.contains(platform::cp932::encode(QStringLiteral("ヘッダ="))));

    // A second start reads the file and leaves it alone.
    const auto again = settings::loadOrCreate(dir.path(), QStringLiteral("/usr/bin/x"), QStringLiteral("/elsewhere"));
    EXPECT_EQ(again.status, settings::LoadStatus::Loaded);
    EXPECT_EQ(readAll(dir.file(QStringLiteral("QZsrk.INF"))), bytes);
}

TEST(SettingsFile, ExistingFileIsFoundWhateverTheCaseAndNeverOverwritten)
{
    TempDir dir;
    dir.writeLines(QStringLiteral("qzsrk.inf"), {QStringLiteral("[QZsrk.INF]ABC"), QStringLiteral("サーバ= 2 ")});
    const auto load = settings::loadOrCreate(dir.path(), QString(), QString());
    EXPECT_EQ(load.status, settings::LoadStatus::Loaded);
    EXPECT_EQ(load.values.printName(), QStringLiteral("ABC"));
    EXPECT_EQ(load.path, dir.file(QStringLiteral("qzsrk.inf")));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("QZsrk.INF"))));
}

TEST(SettingsFile, UnreadableFileGivesDefaultsAndStays)
{
    TempDir dir;
    // A folder by the settings file's name cannot be read as a file.
    dir.mkdir(QStringLiteral("QZsrk.INF"));
    const auto load = settings::loadOrCreate(dir.path(), QString(), QStringLiteral("/d"));
    EXPECT_EQ(load.status, settings::LoadStatus::Unreadable);
    EXPECT_EQ(load.values.text(QStringLiteral("種類=")), QStringLiteral("3"));
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("QZsrk.INF"))).isDir());
    EXPECT_FALSE(settings::writeOptions(dir.path(), settings::OptionLines{}));
}

TEST(SettingsFile, ValuesReadTheWholeRestOfTheLine)
{
    const settings::Values v({QStringLiteral("[QZsrk.INF]My,Name"), QStringLiteral("ヘッダ=A,B"),
                              QStringLiteral("サーバ=2"), QStringLiteral("出力順序= 2 "),
                              QStringLiteral("x サーバアドレス１=notakey"),
                              QStringLiteral("ファミリー=a.csv,b.csv,c.csv,山田")});
    EXPECT_EQ(v.printName(), QStringLiteral("My,Name"));
    EXPECT_EQ(v.text(QStringLiteral("ヘッダ=")), QStringLiteral("A,B"));
    EXPECT_EQ(v.number(QStringLiteral("サーバ=")), 2);
    EXPECT_EQ(v.number(QStringLiteral("出力順序=")), 2);
    EXPECT_FALSE(v.value(QStringLiteral("サーバアドレス１=")).has_value()); // keys start lines
    EXPECT_EQ(v.text(QStringLiteral("ファミリー=")), QStringLiteral("a.csv,b.csv,c.csv,山田"));
}

TEST(SettingsFile, OptionsFileKeepsForeignLinesAfterM3)
{
    TempDir dir;
    settings::loadOrCreate(dir.path(), QString(), QStringLiteral("/d"));
    ASSERT_EQ(settings::rewriteLine(dir.path(), QStringLiteral("HyperLink="), QStringLiteral("10101010"), true),
              settings::RewriteResult::Appended);
    ASSERT_EQ(settings::rewriteLine(dir.path(), QStringLiteral("QzpWebAb="), QStringLiteral("10"), true),
              settings::RewriteResult::Appended);
    QStringList lines = readLines(dir.file(QStringLiteral("QZsrk.INF")));
    ASSERT_EQ(lines.size(), 31);
    EXPECT_EQ(lines[26], QStringLiteral("Hyperlink=1001011")); // the default's key is another key
    EXPECT_EQ(lines[29], QStringLiteral("HyperLink=10101010"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("QZsrk.INF")});

    ASSERT_TRUE(settings::writeOptions(dir.path(), sampleOptions()));
    lines = readLines(dir.file(QStringLiteral("QZsrk.INF")));
    ASSERT_EQ(lines.size(), 31);
    EXPECT_EQ(lines[0], QStringLiteral("[QZsrk.INF]"));
    EXPECT_EQ(lines[3], QStringLiteral("ヘッダ=A,B"));
    EXPECT_EQ(lines[11], QStringLiteral("Struct= 1"));
    EXPECT_EQ(lines[13], QStringLiteral("サーバ= 2 "));
    EXPECT_EQ(lines[18], QStringLiteral("ワンタッチ表示="));
    EXPECT_EQ(lines[19], QStringLiteral("添付ファイル="));
    EXPECT_EQ(lines[25], QStringLiteral("ファミリー=a.csv,b.csv,c.csv,山田"));
    EXPECT_EQ(lines[27], QStringLiteral("M3="));
    EXPECT_EQ(lines.mid(28), (QStringList{QStringLiteral("Hyperlink=1001011"), QStringLiteral("HyperLink=10101010"),
                                          QStringLiteral("QzpWebAb=10")}));
    // The default's "サーバ=2" and the options' "サーバ= 2 " read the same.
    EXPECT_EQ(settings::read(dir.path())->number(QStringLiteral("サーバ=")), 2);
}

TEST(SettingsFile, LineRewriteCases)
{
    TempDir dir;
    dir.writeLines(QStringLiteral("QZsrk.INF"),
                   {QStringLiteral("[QZsrk.INF]"), QStringLiteral("ファミリー=0"), QStringLiteral("ヘッダ=x")});
    const QByteArray before = readAll(dir.file(QStringLiteral("QZsrk.INF")));
    // A key that is missing and not appended: nothing changes.
    EXPECT_EQ(settings::rewriteLine(dir.path(), QStringLiteral("データフォルダ="), QStringLiteral("/x"), false),
              settings::RewriteResult::Unchanged);
    EXPECT_EQ(readAll(dir.file(QStringLiteral("QZsrk.INF"))), before);
    // The line is replaced, keeping its commas.
    EXPECT_EQ(settings::rewriteLine(dir.path(), QStringLiteral("ファミリー="), QStringLiteral("l.csv,a,b,山田"), true),
              settings::RewriteResult::Replaced);
    EXPECT_EQ(settings::read(dir.path())->value(QStringLiteral("ファミリー=")), QStringLiteral("l.csv,a,b,山田"));
}

// Without a settings file, a writer that appends makes one through `create`, in CP932 as every
// new file: a tool's line alone, or the options file. The data folder's line, which is only
// rewritten, makes none. A folder that cannot take the file is said, and nothing is made.
TEST(SettingsFile, AMissingFileIsMadeByTheWritersThatAppend)
{
    const QString dataKey = QStringLiteral("データフォルダ=");
    const settings::OptionLines options = sampleOptions();
    const struct {
        const char* name;
        QString key; // empty: "設定"
        QString value;
        bool append;
        settings::RewriteResult result;
    } writers[] = {
        {"the hyperlink builder", QStringLiteral("HyperLink="), QStringLiteral("01001001"), true,
         settings::RewriteResult::Created},
        {"the abstracts window", QStringLiteral("QzpWebAb="), QStringLiteral("01"), true,
         settings::RewriteResult::Created},
        {"a family line", QStringLiteral("ファミリー="), QStringLiteral("/h/台帳.csv,/h/先月.htm,/h/今月.htm,月岡"),
         true, settings::RewriteResult::Created},
        {"the citation window", dataKey, QStringLiteral("/home/u/帆布"), false, settings::RewriteResult::NotRead},
        {"設定", {}, {}, true, settings::RewriteResult::Created},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        TempDir dir;
        const QString gone = dir.file(QStringLiteral("gone/prog")); // a folder not there takes no file
        const QString path = dir.file(QStringLiteral("QZsrk.INF"));
        QStringList made;
        if (w.key.isEmpty()) {
            EXPECT_TRUE(settings::writeOptions(dir.path(), options));
            made = settings::optionFileLines(options, {});
            QString error;
            EXPECT_FALSE(settings::writeOptions(gone, options, &error));
            EXPECT_FALSE(error.isEmpty());
        } else {
            EXPECT_EQ(settings::rewriteLine(dir.path(), w.key, w.value, w.append), w.result);
            made = {w.key + w.value};
            EXPECT_EQ(settings::rewriteLine(gone, w.key, w.value, w.append),
                      w.append ? settings::RewriteResult::NotWritten : settings::RewriteResult::NotRead);
        }
        if (w.result == settings::RewriteResult::Created) EXPECT_EQ(readAll(path), platform::encodeLines(made));
        else EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_FALSE(QFileInfo::exists(gone));
    }
}

// A key is a line's key only at its start: a folder or file path that holds another key keeps
// its line when that key is rewritten or read.
TEST(SettingsFile, KeysInsideValuesAreNotKeys)
{
    const QString dataLine = QStringLiteral("データフォルダ=/home/u/HyperLink=1/data");
    const QString familyLine = QStringLiteral("ファミリー=/a/データフォルダ=/l.csv,/b.csv,/c.csv,山田");
    const struct {
        const char16_t* key;
        const char16_t* value;
        settings::RewriteResult result;
    } cases[] = {
        {u"HyperLink=", u"10101010", settings::RewriteResult::Appended},
        {u"QzpWebAb=", u"10", settings::RewriteResult::Appended},
        {u"データフォルダ=", u"/new", settings::RewriteResult::Replaced},
        {u"ファミリー=", u"x.csv,,,", settings::RewriteResult::Replaced},
    };
    for (const auto& c : cases) {
        const QString key = QString::fromUtf16(c.key), value = QString::fromUtf16(c.value);
        SCOPED_TRACE(key.toStdString());
        TempDir dir;
        dir.writeLines(QStringLiteral("QZsrk.INF"),
                       {QStringLiteral("[QZsrk.INF]HyperLink="), dataLine, familyLine, QStringLiteral("M3=QzpWebAb=")});
        EXPECT_FALSE(settings::heldValue(readLines(dir.file(QStringLiteral("QZsrk.INF"))), key).has_value() &&
                     c.result == settings::RewriteResult::Appended);
        ASSERT_EQ(settings::rewriteLine(dir.path(), key, value, true), c.result);
        QStringList expected{QStringLiteral("[QZsrk.INF]HyperLink="), dataLine, familyLine,
                             QStringLiteral("M3=QzpWebAb=")};
        if (c.result == settings::RewriteResult::Appended) expected << key + value;
        else expected[key.startsWith(u'デ') ? 1 : 2] = key + value;
        const QStringList lines = readLines(dir.file(QStringLiteral("QZsrk.INF")));
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(settings::heldValue(lines, key), value);
    }
}

TEST(SettingsFile, ValuesTheFileCannotHoldAreRefusedAndTheOldLineKept)
{
    const QString crFolder = QStringLiteral("/home/u/A\rインターネット=prog");
    struct Case {
        const char* name;
        QString value;
        bool path;
        QString message; // empty: the value is written
    };
    const std::vector<Case> cases = {
        {"a CR", crFolder, true,
         QStringLiteral("このフォルダ名は設定に保存できません（改行を含みます）: /home/u/A↵インターネット=prog")},
        {"a LF, not a path", QStringLiteral("x\ny"), false,
         QStringLiteral("このフォルダ名は設定に保存できません（改行を含みます）: x↵y")},
        {"a CR LF", QStringLiteral("x\r\ny"), true,
         QStringLiteral("このフォルダ名は設定に保存できません（改行を含みます）: x↵y")},
        {"outside CP932", QStringLiteral("/home/u/Müller"), true,
         QStringLiteral("このパスはShift-JISで保存できません: /home/u/Müller")},
        {"outside CP932, not a path", QStringLiteral("Müller"), false,
         QStringLiteral("この文字列はShift-JISで保存できません: Müller")},
        {"Japanese", QStringLiteral("/home/u/特許データ"), true, QString()},
        // What a Linux desktop types for 〜, −, —: written with the codes of the Windows forms.
        {"a wave dash typed on Linux", QStringLiteral("/home/u/調査部〜知財課"), true, QString()},
        {"a family value with a typed sender", QStringLiteral("/d/a.csv,/d/b.htm,/d/c.htm,調査部〜知財課 − 第一"), true,
         QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(settings::refusal(c.value, c.path), c.message);
    }

    TempDir dir;
    dir.writeLines(QStringLiteral("QZsrk.INF"), {QStringLiteral("[QZsrk.INF]"), QStringLiteral("インターネット="),
                                                 QStringLiteral("データフォルダ=/old")});
    const QByteArray before = readAll(dir.file(QStringLiteral("QZsrk.INF")));
    for (const QString& bad : {crFolder, QStringLiteral("/home/u/Müller")}) {
        QString why;
        EXPECT_EQ(settings::rewriteLine(dir.path(), QStringLiteral("データフォルダ="), bad, true, &why),
                  settings::RewriteResult::Refused);
        EXPECT_EQ(why, settings::refusal(bad));
        EXPECT_EQ(readAll(dir.file(QStringLiteral("QZsrk.INF"))), before);
    }

    // The options file keeps the old line of each refused value and says why.
    settings::OptionLines o = sampleOptions();
    o.dataFolder = crFolder;
    o.translator = QStringLiteral("/opt/Müller/t");
    o.header = QStringLiteral("Café");
    QStringList refused;
    ASSERT_TRUE(settings::writeOptions(dir.path(), o, nullptr, &refused));
    EXPECT_EQ(refused, (QStringList{settings::refusal(crFolder), settings::refusal(o.header, false),
                                    settings::refusal(o.translator)}));
    const QStringList lines = readLines(dir.file(QStringLiteral("QZsrk.INF")));
    EXPECT_EQ(lines.size(), 28);
    EXPECT_EQ(lines[1], QStringLiteral("インターネット="));
    EXPECT_EQ(lines[2], QStringLiteral("データフォルダ=/old"));
    EXPECT_EQ(lines[17], QStringLiteral("PatTranser="));
    EXPECT_FALSE(readAll(dir.file(QStringLiteral("QZsrk.INF"))).contains("=prog"));

    // The print name and the header text take the same rule: refused, named, the file unchanged.
    settings::OptionLines good = sampleOptions();
    ASSERT_TRUE(settings::writeOptions(dir.path(), good, nullptr, &refused));
    const QByteArray stored = readAll(dir.file(QStringLiteral("QZsrk.INF")));
    good.printName = QStringLiteral("Kälteanlage 報告");
    good.header = QStringLiteral("Straße 𠮷野");
    refused.clear();
    ASSERT_TRUE(settings::writeOptions(dir.path(), good, nullptr, &refused));
    EXPECT_EQ(refused, (QStringList{QStringLiteral("この文字列はShift-JISで保存できません: Kälteanlage 報告"),
                                    QStringLiteral("この文字列はShift-JISで保存できません: Straße 𠮷野")}));
    EXPECT_EQ(readAll(dir.file(QStringLiteral("QZsrk.INF"))), stored);

    // A default folder the file cannot hold is left empty in a new file.
    TempDir fresh;
    settings::loadOrCreate(fresh.path(), QString(), QStringLiteral("/home/Müller/Database_Data"));
    EXPECT_EQ(readLines(fresh.file(QStringLiteral("QZsrk.INF"))).value(2), QStringLiteral("データフォルダ="));
}

// A settings file a user wrote anew in an editor is read in its set, and every writer writes it
// back in that set: UTF-8 stays UTF-8 (with its mark when it had one), Shift-JIS byte for byte
// as ever; only the written line changes, the line ends becoming CR LF.
TEST(SettingsFile, AFileAnEditorWroteIsReadAndWrittenBackInItsSet)
{
    using namespace test::forms;
    const QStringList lines{
        QStringLiteral("[QZsrk.INF]月岡精機"), QStringLiteral("データフォルダ=/home/u/帆布"),
        QStringLiteral("ヘッダ=帆布の出願動向"),
        QStringLiteral("ファミリー=/home/u/帆布/台帳.csv,/home/u/帆布/先月.htm,/home/u/帆布/今月.htm,月岡"),
        QStringLiteral("ホームページ=http://guide.example.org/")};
    // A line Shift-JIS cannot hold, kept by a Unicode file.
    const QString unicodeOnly = QStringLiteral("メモ=髙橋 Straße 𠮷野");
    for (const WrittenTextForm& form : writtenTextForms()) {
        SCOPED_TRACE(form.name);
        const bool unicode = form.set != WrittenSet::ShiftJis;
        const QStringList held = unicode ? lines + QStringList{unicodeOnly} : lines;
        // What a writer leaves: the same set and mark, every line ended by CR LF.
        const WrittenTextForm written{form.name, form.set, "\r\n"};
        TempDir dir;
        const QString path = dir.write(QStringLiteral("QZsrk.INF"), writtenText(form, held));

        const auto values = settings::read(dir.path());
        ASSERT_TRUE(values);
        EXPECT_EQ(values->printName(), QStringLiteral("月岡精機"));
        EXPECT_EQ(values->text(QStringLiteral("データフォルダ=")), QStringLiteral("/home/u/帆布"));
        EXPECT_EQ(values->text(QStringLiteral("ヘッダ=")), QStringLiteral("帆布の出願動向"));
        EXPECT_EQ(values->lines(), held);
        const auto load = settings::loadOrCreate(dir.path(), QString(), QStringLiteral("/d"));
        EXPECT_EQ(load.status, settings::LoadStatus::Loaded);
        EXPECT_EQ(load.values.lines(), held);

        // The line rewrite: one line appended, then one replaced.
        ASSERT_EQ(settings::rewriteLine(dir.path(), QStringLiteral("HyperLink="), QStringLiteral("10100001"), true),
                  settings::RewriteResult::Appended);
        QStringList now = held + QStringList{QStringLiteral("HyperLink=10100001")};
        EXPECT_EQ(readAll(path), writtenText(written, now));
        ASSERT_EQ(settings::rewriteLine(dir.path(), QStringLiteral("ヘッダ="), QStringLiteral("新しい見出し"), false),
                  settings::RewriteResult::Replaced);
        now[2] = QStringLiteral("ヘッダ=新しい見出し");
        EXPECT_EQ(readAll(path), writtenText(written, now));
        if (form.set == WrittenSet::ShiftJis) EXPECT_EQ(readAll(path), platform::encodeLines(now)); // as ever
        // A value Shift-JIS cannot hold is refused in every set, the file left as it is.
        QString why;
        EXPECT_EQ(settings::rewriteLine(dir.path(), QStringLiteral("ヘッダ="), QStringLiteral("Straße"), false, &why),
                  settings::RewriteResult::Refused);
        EXPECT_EQ(why, QStringLiteral("このパスはShift-JISで保存できません: Straße"));
        EXPECT_EQ(readAll(path), writtenText(written, now));

        // "設定": its lines, the others kept, in the same set.
        QStringList refused;
        ASSERT_TRUE(settings::writeOptions(dir.path(), sampleOptions(), nullptr, &refused));
        EXPECT_TRUE(refused.isEmpty());
        const QStringList options = settings::optionFileLines(sampleOptions(), now);
        EXPECT_EQ(readAll(path), writtenText(written, options));
        EXPECT_TRUE(options.contains(QStringLiteral("ホームページ=http://guide.example.org/")));
        EXPECT_EQ(options.contains(unicodeOnly), unicode);
    }
}

// Every line of a file whose lines are not all in one set reads in the set it was written in. A
// writer changes only its own lines, writing them in the set the file shows: every other line keeps
// the bytes it was read with, whatever set they are in, and one of its own whose text stays keeps
// them too; only line ends become CR LF. Every line reads back as before but the writer's. A file
// wholly in one set comes back as ever, each line encoded anew in it.
TEST(SettingsFile, AWriterChangesOnlyItsOwnLines)
{
    using namespace test::forms;
    const QString dataKey = QStringLiteral("データフォルダ=");
    // "設定" stores the values the file holds, as the options window loaded them, and a new header.
    auto options = [](const settings::Values& held) {
        settings::OptionLines o;
        o.printName = held.printName();
        for (const auto& row : settings::optionTable())
            if (row.value) o.*row.value = held.text(row.key);
        o.header = QStringLiteral("霜取りの出願動向");
        return o;
    };
    const struct {
        const char* name;
        QString key; // empty: "設定"
        QString value;
        bool append;
    } writers[] = {
        {"設定", {}, {}, false},
        {"the hyperlink builder", QStringLiteral("HyperLink="), QStringLiteral("01001001"), true},
        {"the abstracts window", QStringLiteral("QzpWebAb="), QStringLiteral("01"), true},
        {"the citation window on a new folder", dataKey, QStringLiteral("/home/u/霜取り"), false},
        {"the citation window on its folder", dataKey, QStringLiteral("/home/u/帆布"), false},
    };
    for (const MixedTextForm& form : mixedTextForms()) {
        const QStringList lines = mixedTextLines(form);
        for (const auto& w : writers) {
            SCOPED_TRACE(std::string(form.name) + ", " + w.name);
            TempDir dir;
            const QString path = dir.write(QStringLiteral("QZsrk.INF"), mixedText(form));
            ASSERT_EQ(settings::read(dir.path())->lines(), lines);
            QStringList now = lines;
            if (w.key.isEmpty()) {
                QStringList refused;
                ASSERT_TRUE(
                    settings::writeOptions(dir.path(), options(*settings::read(dir.path())), nullptr, &refused));
                EXPECT_EQ(refused, QStringList());
                now = settings::optionFileLines(options(settings::Values(lines)), lines);
                EXPECT_EQ(settings::read(dir.path())->text(QStringLiteral("ヘッダ=")),
                          QStringLiteral("霜取りの出願動向"));
            } else {
                QString refused;
                EXPECT_EQ(settings::rewriteLine(dir.path(), w.key, w.value, w.append, &refused),
                          settings::RewriteResult::Replaced);
                EXPECT_EQ(refused, QString());
                for (QString& line : now)
                    if (line.startsWith(w.key)) line = w.key + w.value;
                EXPECT_EQ(settings::read(dir.path())->value(w.key), w.value);
            }
            EXPECT_EQ(readAll(path), mixedTextWrittenBack(form, now));
            EXPECT_EQ(settings::read(dir.path())->lines(), now);
            if (!form.mixed)
                EXPECT_EQ(readAll(path), form.set == WrittenSet::ShiftJis ? platform::encodeLines(now)
                                                                          : platform::encodeLinesUtf8(now));
        }
    }
}

// A Linux editor's UTF-8 file holding one line pasted from Shift-JIS: every key reads, in either
// set. The writers write their lines in UTF-8, the set the file shows, and keep every other line
// with its bytes, the pasted one too.
TEST(SettingsFile, AUtf8FileWithOneShiftJisLineReadsEveryKeyAndIsWrittenInUtf8)
{
    const QString pastedLine = QStringLiteral("除霜メモ=冷媒管の件");
    const QByteArray pasted = platform::cp932::encode(pastedLine);
    const QByteArray head = QStringLiteral("[QZsrk.INF]月岡精機").toUtf8(),
                     data = QStringLiteral("データフォルダ=/home/u/帆布").toUtf8(),
                     translator = QStringLiteral("PatTranser=/opt/翻訳/patej4").toUtf8();
    const QByteArray file = head + "\n" + data + "\n" + translator + "\n" + pasted + "\nHyperLink=10100001\n";
    // The lines as a writer leaves them: the pasted one with its bytes, every other in UTF-8, CR LF.
    auto written = [&](const QStringList& lines) {
        QByteArray out;
        for (const QString& line : lines) out += (line == pastedLine ? pasted : line.toUtf8()) + "\r\n";
        return out;
    };
    const QString dataKey = QStringLiteral("データフォルダ="), familyKey = QStringLiteral("ファミリー=");

    TempDir dir;
    const QString path = dir.write(QStringLiteral("QZsrk.INF"), file);
    const auto held = settings::read(dir.path());
    ASSERT_TRUE(held);
    EXPECT_EQ(held->printName(), QStringLiteral("月岡精機"));
    EXPECT_EQ(held->text(dataKey), QStringLiteral("/home/u/帆布"));
    EXPECT_EQ(held->text(QStringLiteral("PatTranser=")), QStringLiteral("/opt/翻訳/patej4"));
    EXPECT_EQ(held->text(QStringLiteral("除霜メモ=")), QStringLiteral("冷媒管の件"));
    EXPECT_EQ(held->text(QStringLiteral("HyperLink=")), QStringLiteral("10100001"));

    // The citation window's data folder, the family line appended, the hyperlink builder's choice.
    const QString family = QStringLiteral("/h/台帳.csv,/h/先月.htm,/h/今月.htm,月岡");
    EXPECT_EQ(settings::rewriteLine(dir.path(), dataKey, QStringLiteral("/home/u/霜取り"), false),
              settings::RewriteResult::Replaced);
    EXPECT_EQ(settings::rewriteLine(dir.path(), familyKey, family, true), settings::RewriteResult::Appended);
    EXPECT_EQ(settings::rewriteLine(dir.path(), QStringLiteral("HyperLink="), QStringLiteral("01001001"), true),
              settings::RewriteResult::Replaced);
    const QStringList now{QString::fromUtf8(head),
                          dataKey + QStringLiteral("/home/u/霜取り"),
                          QString::fromUtf8(translator),
                          pastedLine,
                          QStringLiteral("HyperLink=01001001"),
                          familyKey + family};
    EXPECT_EQ(readAll(path), written(now));
    EXPECT_EQ(settings::read(dir.path())->lines(), now);

    // "設定": its 28 lines in UTF-8, the translator's and family's carried through, the pasted line
    // after them with its bytes.
    settings::OptionLines o;
    o.printName = held->printName();
    o.dataFolder = QStringLiteral("/home/u/霜取り");
    o.translator = held->text(QStringLiteral("PatTranser="));
    o.family = family;
    o.header = QStringLiteral("霜取りの出願動向");
    QStringList refused;
    ASSERT_TRUE(settings::writeOptions(dir.path(), o, nullptr, &refused));
    EXPECT_EQ(refused, QStringList());
    const QStringList options = settings::optionFileLines(o, now);
    EXPECT_TRUE(options.contains(pastedLine));
    EXPECT_EQ(readAll(path), written(options));
    EXPECT_EQ(settings::read(dir.path())->lines(), options);
}

// A value CP932 holds whose line the file would read back as other letters (a line valid in both
// sets is read in the one whose reading looks more like Japanese text) is refused and named; its
// old line stays, and the file is otherwise written as for any value: "設定" writes its other
// values, the line rewrite nothing. In a Shift-JIS file the print name "縺０" is the bytes of the
// UTF-8 "あO"; in a UTF-8 file that holds a Shift-JIS line, the UTF-8 bytes of "Иванов" read as
// lighter Shift-JIS. Their controls are written.
TEST(SettingsFile, AValueWhoseLineWouldReadBackAsOtherLettersIsRefused)
{
    using namespace test::forms;
    auto formOf = [](WrittenSet set, bool mixed) {
        const auto& forms = mixedTextForms();
        return *std::find_if(forms.begin(), forms.end(),
                             [&](const MixedTextForm& f) { return f.set == set && f.mixed == mixed; });
    };
    const struct {
        MixedTextForm form;
        QString printName;
        bool refused;
    } cases[] = {
        {formOf(WrittenSet::ShiftJis, false), QStringLiteral("縺０"), true},
        {formOf(WrittenSet::ShiftJis, false), QStringLiteral("縺ノ精機"), false},
        {formOf(WrittenSet::Utf8, true), QStringLiteral("Иванов"), true},
        {formOf(WrittenSet::Utf8, true), QStringLiteral("Иванов精機"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form.name) + ", " + c.printName.toStdString());
        const QStringList lines = mixedTextLines(c.form);
        const QString oldName = settings::Values(lines).printName();
        TempDir dir;
        const QString path = dir.write(QStringLiteral("QZsrk.INF"), mixedText(c.form));
        const QByteArray before = readAll(path);
        const QString message = settings::kNotReadBackRefused + c.printName;

        QString why;
        EXPECT_EQ(settings::rewriteLine(dir.path(), settings::kHeadKey, c.printName, false, &why),
                  c.refused ? settings::RewriteResult::Refused : settings::RewriteResult::Replaced);
        EXPECT_EQ(why, c.refused ? message : QString());
        QStringList now = lines;
        if (!c.refused) now[0] = settings::kHeadKey + c.printName;
        EXPECT_EQ(readAll(path), c.refused ? before : mixedTextWrittenBack(c.form, now));
        EXPECT_EQ(settings::read(dir.path())->lines(), now);

        // "設定" stores the values the file holds, as the options window loaded them, and the new ones.
        dir.write(QStringLiteral("QZsrk.INF"), before);
        settings::OptionLines o;
        for (const auto& row : settings::optionTable())
            if (row.value) o.*row.value = settings::Values(lines).text(row.key);
        o.printName = c.printName;
        o.header = QStringLiteral("霜取りの出願動向");
        QStringList refused;
        ASSERT_TRUE(settings::writeOptions(dir.path(), o, nullptr, &refused));
        EXPECT_EQ(refused, c.refused ? QStringList{message} : QStringList());
        o.printName = c.refused ? oldName : c.printName;
        const QStringList options = settings::optionFileLines(o, lines);
        EXPECT_EQ(readAll(path), mixedTextWrittenBack(c.form, options));
        EXPECT_EQ(settings::read(dir.path())->lines(), options);
    }
}

// A Unicode file may hold a value with a letter Shift-JIS lacks: a writer puts it back as it
// stands, unmentioned; a new value with such a letter is refused as ever, the held one kept. With
// no file to read, such a value is refused unread.
TEST(SettingsFile, AValueTheFileHoldsIsWrittenBackAsItStands)
{
    using namespace test::forms;
    const QString folder = QStringLiteral("/home/u/𡈽井"), header = QStringLiteral("𡈽井の出願動向"),
                  printName = QStringLiteral("𡈽井精機");
    const QString dataKey = QStringLiteral("データフォルダ=");
    for (const WrittenTextForm& form : writtenTextForms()) {
        if (form.set == WrittenSet::ShiftJis) continue; // it holds no such letter
        SCOPED_TRACE(form.name);
        const WrittenTextForm written{form.name, form.set, "\r\n"};
        const QStringList lines{QStringLiteral("[QZsrk.INF]") + printName, dataKey + folder,
                                QStringLiteral("ヘッダ=") + header, QStringLiteral("M3=")};
        TempDir dir;
        const QString path = dir.write(QStringLiteral("QZsrk.INF"), writtenText(form, lines));
        QString why;
        EXPECT_EQ(settings::rewriteLine(dir.path(), dataKey, folder, false, &why), settings::RewriteResult::Replaced);
        EXPECT_EQ(why, QString());
        EXPECT_EQ(readAll(path), writtenText(written, lines));
        const QString moved = QStringLiteral("/home/u/𠮷野");
        EXPECT_EQ(settings::rewriteLine(dir.path(), dataKey, moved, false, &why), settings::RewriteResult::Refused);
        EXPECT_EQ(why, settings::refusal(moved));
        EXPECT_EQ(readAll(path), writtenText(written, lines));

        // "設定": the print name and folder held, a new header refused and the held one kept.
        settings::OptionLines o = sampleOptions();
        o.printName = printName;
        o.dataFolder = folder;
        o.header = QStringLiteral("𠮷野の出願動向");
        QStringList refused;
        ASSERT_TRUE(settings::writeOptions(dir.path(), o, nullptr, &refused));
        EXPECT_EQ(refused, QStringList{settings::refusal(o.header, false)});
        const QStringList options = settings::optionFileLines(o, lines);
        EXPECT_EQ(readAll(path), writtenText(written, options));
        EXPECT_EQ(options.mid(0, 4), (QStringList{lines[0], QStringLiteral("インターネット="), lines[1], lines[2]}));
    }
    TempDir none;
    QString why;
    EXPECT_EQ(settings::rewriteLine(none.path(), dataKey, folder, false, &why), settings::RewriteResult::Refused);
    EXPECT_EQ(why, settings::refusal(folder));
}

TEST(OptionTable, EveryRowIsWrittenWhereItsOrderSaysAndReadBack)
{
    const auto& rows = settings::optionTable();
    ASSERT_EQ(rows.size(), 27u);

    // No key starts another key's line: each line belongs to one option.
    for (const auto& a : rows)
        for (const auto& b : rows)
            if (&a != &b) EXPECT_FALSE(b.key.startsWith(a.key)) << a.key.toStdString() << " " << b.key.toStdString();

    // The default file: every row on its own line, the links line where no row is.
    const QStringList defaults = settings::defaultLines(QStringLiteral("/usr/bin/b"), QStringLiteral("/d"));
    ASSERT_EQ(defaults.size(), 29);
    QSet<int> taken{1, settings::kDefaultLinksLineNumber};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key.toStdString());
        EXPECT_TRUE(row.defaultLine >= 2 && row.defaultLine <= 29);
        EXPECT_FALSE(taken.contains(row.defaultLine));
        taken.insert(row.defaultLine);
        const QString value = row.option == settings::Option::Browser      ? QStringLiteral("/usr/bin/b")
                              : row.option == settings::Option::DataFolder ? QStringLiteral("/d")
                                                                           : row.defaultValue;
        EXPECT_EQ(defaults[row.defaultLine - 1], row.key + value);
        EXPECT_EQ(settings::Values(defaults).text(row.key), value);
        // Only the reserved lines are never written with a value.
        EXPECT_EQ(row.value == nullptr, row.shown == settings::Shown::Nowhere);
    }
    EXPECT_EQ(defaults[settings::kDefaultLinksLineNumber - 1], settings::kDefaultLinksLine);

    // The options file: each value under its row's key, in the table's order, read back whole.
    settings::OptionLines o;
    int n = 0;
    for (const auto& row : rows)
        if (row.value) o.*row.value = QStringLiteral("v%1,x").arg(++n);
    const QStringList written = settings::optionFileLines(o, defaults);
    ASSERT_EQ(written.size(), 29); // the links line kept after the options
    const settings::Values back(written);
    for (int i = 0; i < int(rows.size()); ++i) {
        const auto& row = rows[i];
        SCOPED_TRACE(row.key.toStdString());
        EXPECT_TRUE(written[i + 1].startsWith(row.key));
        EXPECT_EQ(back.text(row.key), row.value ? o.*row.value : QString());
        EXPECT_EQ(settings::optionKey(row.option),
                  row.option == settings::Option::Reserved ? QStringLiteral("M2=") : row.key);
    }
    EXPECT_EQ(written.last(), settings::kDefaultLinksLine);
    // A value the file cannot hold keeps the old line and is named, a path as a path.
    for (const auto& row : rows) {
        if (!row.value) continue;
        settings::OptionLines bad = o;
        bad.*row.value = QStringLiteral("Müller");
        QStringList refused;
        const settings::Values kept(settings::optionFileLines(bad, written, &refused));
        EXPECT_EQ(kept.text(row.key), o.*row.value) << row.key.toStdString();
        EXPECT_EQ(refused, QStringList{(row.path ? settings::kNotCp932Refused : settings::kNotCp932TextRefused) +
                                       QStringLiteral("Müller")});
    }
}
