/*
 * Tests the options window's rules. OutputModeCode turns the chosen kind, content, drawing size
 * and list kind, for each input kind, into an output code, a list file kind, a name box and a
 * claim-settings flag. savedOptionItems turns settings lines into keyed values. storeOptions
 * writes the window's choices into SharedState and into settings lines, and loadOptions reads them
 * back. The load tests store with storeOptions, write with writeOptions into a temporary folder
 * and then load into a fresh state, so they check the whole round trip.
 */
#include "intake/OptionsFile.h"
#include "support/Text.h"
#include "intake/OptionsStore.h"
#include "intake/OutputMode.h"
#include "shared/SettingsFile.h"
#include "support/InputForms.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::intake;

namespace {
using tovrin::test::S;
} // namespace

TEST(OutputModeCode, EveryCodeAndTheDefaultNames)
{
    // One row of window choices and the mode expected back; the string fields reach OutputModeCode
    // through S, and processed and kob are its last two inputs.
    struct Case {
        int inputKind;
        const char* kind;
        const char* content;
        const char* size;
        const char* listKind;
        int processed, kob;
        const char* code; // "" when no rule sets one
        int listFileKind; // 0 when not set
        NameBox box;
        bool claimSettings;
    };
    // Rows are grouped by input kind 1 to 4. The same choices can give different codes by input
    // kind: kind "3", content "1", size "1" gives "11" for batch data, "12" for US batch data and
    // "14" for Patent Web pages. On batch data each step of content and then size moves the code
    // one on, from "11" to "16".
    const Case cases[] = {
        // Batch data.
        {1, "3", "1", "1", "", 0, 0, "11", 0, NameBox::None, true},
        {1, "3", "1", "2", "", 0, 0, "12", 0, NameBox::None, true},
        {1, "3", "2", "1", "", 0, 0, "13", 0, NameBox::None, true},
        {1, "3", "2", "2", "", 0, 0, "14", 0, NameBox::None, true},
        {1, "3", "3", "1", "", 0, 0, "15", 0, NameBox::None, true},
        {1, "3", "3", "2", "", 0, 0, "16", 0, NameBox::None, true},
        {1, "3", "4", "2", "", 0, 0, "1", 0, NameBox::None, false},
        {1, "3", "2", "", "", 0, 0, "", 0, NameBox::None, true}, // no drawing size: no code
        {1, "2", "", "1", "", 0, 0, "21", 0, NameBox::None, true},
        {1, "2", "", "2", "", 0, 0, "22", 0, NameBox::None, true},
        {1, "1", "", "", "", 0, 0, "41", 0, NameBox::None, true},
        {1, "4", "4", "", "", 0, 0, "3", 0, NameBox::None, true},
        {1, "4", "2", "", "", 0, 0, "212", 0, NameBox::None, true},
        {1, "4", "1", "", "", 0, 0, "", 0, NameBox::None, true},
        {1, "41", "", "", "", 0, 0, "31", 0, NameBox::None, true},
        {1, "5", "", "", "", 0, 0, "42", 0, NameBox::None, true},
        {1, "6", "", "", "1", 0, 0, "5", 0, NameBox::Word, false},
        {1, "6", "", "", "2", 0, 0, "6", 0, NameBox::Text, false},
        {1, "6", "", "", "3", 0, 0, "7", 0, NameBox::Field, false},
        {1, "6", "", "", "4", 0, 0, "8", 0, NameBox::Html, false},
        {1, "6", "", "", "5", 0, 0, "8", 2, NameBox::Html, false},
        {1, "6", "", "", "6", 0, 0, "8", 3, NameBox::Html, false},
        {1, "6", "", "", "", 0, 0, "", 0, NameBox::None, false},
        {1, "6", "", "", "1", 0, 1, "8", 3, NameBox::Html, false}, // folder of individual files
        {1, "8", "", "", "", 0, 0, "51", 0, NameBox::None, true},
        {1, "", "", "", "", 0, 0, "", 0, NameBox::None, true},
        // US batch data.
        {2, "3", "1", "1", "", 0, 0, "12", 0, NameBox::None, true},
        {2, "4", "4", "", "", 0, 0, "3", 0, NameBox::None, true},
        {2, "6", "", "", "1", 0, 0, "5", 0, NameBox::Word, false},
        {2, "6", "", "", "4", 0, 0, "8", 0, NameBox::Html, false},
        // Patent Web pages.
        {3, "3", "1", "1", "", 0, 0, "14", 0, NameBox::None, true},
        {3, "2", "", "1", "", 0, 0, "2", 0, NameBox::None, true},
        {3, "1", "", "", "", 0, 0, "41", 0, NameBox::None, true},
        {3, "6", "", "", "4", 0, 0, "8", 0, NameBox::Html, false},
        {3, "6", "", "", "4", 1, 0, "8", 0, NameBox::None, false}, // processed file: split per patent
        {3, "3", "2", "2", "", 1, 0, "14", 0, NameBox::None, true},
        // Morvel web pages.
        {4, "3", "2", "1", "", 0, 0, "13", 0, NameBox::None, true},
        {4, "1", "", "", "", 0, 0, "41", 0, NameBox::None, true},
        {4, "5", "", "", "", 0, 0, "42", 0, NameBox::None, true},
        {4, "6", "", "", "5", 0, 0, "8", 2, NameBox::Html, false},
    };
    for (const auto& c : cases) {
        // Names the row's choices, so a failure shows which row it came from.
        SCOPED_TRACE(QStringLiteral("input %1 kind %2 content %3 size %4 list %5")
                         .arg(c.inputKind)
                         .arg(S(c.kind), S(c.content), S(c.size), S(c.listKind))
                         .toStdString());
        const OutputMode m =
            OutputModeCode({S(c.kind), S(c.content), S(c.size), S(c.listKind), c.inputKind, c.processed, c.kob});
        // The code is compared as text, and its presence is compared on its own in the next check,
        // so an empty code and no code are told apart.
        EXPECT_EQ(m.code.value_or(QString()), S(c.code));
        EXPECT_EQ(m.code.has_value(), *c.code != 0);
        // An unset list file kind counts as 0; only list kinds 5 and 6 and the folder of
        // individual files expect 2 or 3.
        EXPECT_EQ(m.listFileKind.value_or(0), c.listFileKind);
        EXPECT_EQ(m.nameBox, c.box);
        EXPECT_EQ(m.claimSettings, c.claimSettings);
    }
    // Each default name is a prefix followed by the date as yymmdd. 2004-03-15 gives "040315", and
    // 2010-12-01 gives "101201", so the month and day keep their leading zeros.
    const ListNames names = defaultListNames(QDate(2004, 3, 15));
    EXPECT_EQ(names.word, S("SZ040315.DOC"));
    EXPECT_EQ(names.text, S("QZ040315.TXT"));
    EXPECT_EQ(names.field, S("SB040315.TXT"));
    EXPECT_EQ(names.html, S("SB040315.HTM"));
    EXPECT_EQ(defaultListNames(QDate(2010, 12, 1)).html, S("SB101201.HTM"));
}

TEST(SavedOptions, ValuesAreTheWholeRestOfTheirLine)
{
    // Nine lines give seven items. The section line is not an item, even with text after its
    // bracket, and "xサーバ=" is no key because its key text does not start the line. "M2=" with no
    // value still gives an item.
    const QStringList lines = {S("[QZsrk.INF]青空特許,調査部"),
                               S("ヘッダ=特許二課,山田（回覧後返却）"),
                               S("Patent WebCGIサーバ=cgi.example"),
                               S("サーバ= 1 "),
                               S("xサーバ=9"), // not at the line's start: no key
                               S("PatTranser=c:\\tr\\tr.exe"),
                               S("添付ファイル=S添付,控え.txt"),
                               S("ファミリー=台帳.xls,前月.csv,今月.csv,送信者"),
                               S("M2=")};
    const auto items = savedOptionItems(lines);
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].key, SavedKey::Header);
    EXPECT_EQ(items[0].value, S("特許二課,山田（回覧後返却）"));
    EXPECT_EQ(items[1].key, SavedKey::CgiServer); // never the server choice, though it holds "サーバ="
    EXPECT_EQ(items[1].value, S("cgi.example"));
    EXPECT_EQ(items[2].key, SavedKey::Server);
    // The value is kept with its blanks; it is not trimmed.
    EXPECT_EQ(items[2].value, S(" 1 "));
    EXPECT_EQ(items[3].key, SavedKey::Translator);
    EXPECT_EQ(items[3].value, S("c:\\tr\\tr.exe"));
    EXPECT_EQ(items[4].key, SavedKey::Attach);
    EXPECT_EQ(items[4].value, S("S添付,控え.txt"));
    EXPECT_EQ(items[5].key, SavedKey::Family);
    EXPECT_EQ(items[5].value, S("台帳.xls,前月.csv,今月.csv,送信者"));
    EXPECT_EQ(items[6].key, SavedKey::Reserved);
    // An old second server comes back as kDefaultServer2, and any other value is kept as it
    // stands.
    EXPECT_EQ(mendedServer2(S("morvel-old.example")), kDefaultServer2);
    EXPECT_EQ(mendedServer2(S("mv2.example")), S("mv2.example"));
}

// Each row of the shared option table is fed as its key text with "7" after it. The row must give
// exactly one item with its option and the value "7", unless the row is shown as the program's
// own, which gives none.
TEST(SavedOptions, TheWindowLoadsEveryOptionButTheProgramsOwn)
{
    for (const auto& row : shared::settings::optionTable()) {
        SCOPED_TRACE(row.key.toStdString());
        const auto items = savedOptionItems({row.key + S("7")});
        if (row.shown == shared::settings::Shown::Program) {
            EXPECT_TRUE(items.empty());
            continue;
        }
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].key, row.option);
        EXPECT_EQ(items[0].value, S("7"));
    }
}

TEST(StoreOptions, ChoicesBecomeStateAndSettingsLines)
{
    // Preset members show what storeOptions keeps, what it derives and what it overwrites; the
    // preset OutputOrder 2 is replaced by the one the order text gives.
    shared::SharedState s;
    s.InputKind = 1;
    s.ProductTitle = S("TovrinEx");
    s.SourceFolder = S("/data/batch");
    s.FamilySetting = S("a,b,c,d");
    s.FigureSize = S("2");
    s.OutputOrder = 2;
    OptionChoices c;
    c.header = S("係 A");
    c.kind = S("3");
    c.content = S("2");
    c.firstPrinted = S("2");
    c.claims = S("3"); // keyword-in-context: content and first-printed become "1"
    c.server1 = true;
    c.server2 = true;
    c.text13 = S("mv1.example");
    c.text14 = S("mv2.example");
    c.orderText = S("IPCﾒｲﾝｸﾗｽ(降順)");
    c.printMethodText = S("ﾌﾟﾘﾝﾀ；B5,両面");
    c.printSelection = 2;
    c.abstractOption = 1;
    c.openAfterCreate = true;
    const StoredOptions out = storeOptions(s, c);
    // Claims "3" turns content into "1", and FigureSize "2" supplies the size. Batch kind "3",
    // content "1", size "2" gives "12", as in the mode table.
    EXPECT_EQ(s.OutputModeCode, S("12"));
    EXPECT_EQ(s.InitialViewClaims, 0);
    EXPECT_EQ(s.ClaimScope, 3);
    // Both server boxes checked give choice 0, the same as neither box, as the loop below shows.
    EXPECT_EQ(s.ServerChoice, 0);
    // The order text decides the number: "IPCﾒｲﾝｸﾗｽ(降順)" becomes 6.
    EXPECT_EQ(s.OutputOrder, 6);
    EXPECT_EQ(s.OutputOrderText, S("IPCﾒｲﾝｸﾗｽ(降順)"));
    EXPECT_EQ(s.DuplexMode, 4);
    EXPECT_EQ(s.OpenAfterCreate, 1);
    EXPECT_EQ(s.ServerAddress2, S("mv2.example"));
    // No list kind was chosen, so no file name is asked for.
    EXPECT_FALSE(out.askFileName);
    EXPECT_EQ(out.lines.printName, QString());
    EXPECT_EQ(out.lines.content3, S("1"));
    EXPECT_EQ(out.lines.first, S("1"));
    // Order and server lines are written with a blank on each side, while the Struct flag has a
    // leading blank only.
    EXPECT_EQ(out.lines.order, S(" 6 "));
    EXPECT_EQ(out.lines.server, S(" 0 "));
    EXPECT_EQ(out.lines.structFlag, S(" 0"));
    EXPECT_EQ(out.lines.family, S("a,b,c,d"));
    EXPECT_EQ(out.lines.dataFolder, S("/data/batch"));
    EXPECT_EQ(out.lines.multiFigures, QString()); // drawings group disabled

    // Server choice by the two boxes; a quoted blank title prints no title.
    struct Srv {
        bool one, two;
        int choice;
    };
    for (const Srv& v : {Srv{false, false, 0}, Srv{true, false, 1}, Srv{false, true, 2}}) {
        shared::SharedState t;
        // A quoted blank title goes to the print name as written and clears ProductTitle.
        t.ProductTitle = S("\" \"");
        OptionChoices d;
        d.server1 = v.one;
        d.server2 = v.two;
        const StoredOptions o = storeOptions(t, d);
        EXPECT_EQ(t.ServerChoice, v.choice);
        EXPECT_EQ(o.lines.printName, S("\" \""));
        EXPECT_EQ(t.ProductTitle, QString());
        EXPECT_EQ(t.OutputModeCode, QString()); // no kind: no code
    }
}

TEST(StoreOptions, DrawingLimitAndFileNames)
{
    shared::SharedState s;
    s.InputKind = 1;
    OptionChoices c;
    c.kind = S("5");
    // With multiFigures "2", the count text "5枚" is read as 5. With multiFigures "1", the same
    // choices give 99, whatever the count text says.
    c.drawingsEnabled = true;
    c.multiFigures = S("2");
    c.figureCount = S("5枚");
    c.structChecked = true;
    storeOptions(s, c);
    // Kind "5" on batch input gives "42", as in the mode table.
    EXPECT_EQ(s.OutputModeCode, S("42"));
    EXPECT_EQ(s.FigureLimit, 5);
    EXPECT_EQ(s.UseStructFile, 1);
    c.multiFigures = S("1");
    // The state is reused here, so FigureLimit is overwritten, not left at 5.
    storeOptions(s, c);
    EXPECT_EQ(s.FigureLimit, 99);

    // A processed file and a folder of individual files name their files themselves.
    shared::SharedState p;
    // A processed Patent Web file with list kind "4" gives code "8", and no file name is asked for
    // or set. The second text box fills PatentWebCgiServer.
    p.InputKind = 3;
    p.ProcessedInputFlag = 1;
    OptionChoices f;
    f.kind = S("6");
    f.listKind = S("4");
    f.names = defaultListNames(QDate(2004, 3, 15));
    f.text14 = S("cgi.example");
    EXPECT_FALSE(storeOptions(p, f).askFileName);
    EXPECT_EQ(p.OutputModeCode, S("8"));
    EXPECT_EQ(p.OutputFileName, QString());
    EXPECT_EQ(p.PatentWebCgiServer, S("cgi.example"));
    // The same choices on batch input ask for a file name, and the HTML default from f.names,
    // "SB040315.HTM", is set.
    shared::SharedState b;
    b.InputKind = 1;
    const StoredOptions o = storeOptions(b, f);
    EXPECT_TRUE(o.askFileName);
    EXPECT_EQ(b.OutputFileName, S("SB040315.HTM"));
}

// What "設定" stores, the next options window loads: the same members, for every input kind, with
// the values each kind keeps (servers or the Patent Web server, a header with blanks, a Struct
// flag, a translator path, the list's selection).
TEST(LoadOptions, LoadsWhatTheStoreWrote)
{
    // Which server boxes each input kind checks; only Patent Web input gives cgiServer a value.
    const struct Case {
        const char* name;
        int inputKind;
        bool server1, server2;
        QString cgiServer; // the Patent Web server, kept in the second box of a Patent Web input
    } cases[] = {
        {"batch", kBatchInput, true, false, {}},
        {"US batch", kUsBatchInput, false, true, {}},
        {"Patent Web", kPatentWebInput, false, true, S("pw-cgi.example")},
        {"Morvel pages", kMorvelWebInput, true, true, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        test::TempDir dir;
        shared::SharedState stored;
        stored.InputKind = k.inputKind;
        stored.ProgramFolder = dir.path();
        stored.ProductTitle = S("TovrinEx");
        stored.FigureSize = S("2");
        stored.TranslatorPath = S("/opt/翻訳/transer");
        stored.FamilySetting = S("1,0,1,0");
        stored.PatentWebCgiServer = S("pw-old.example");
        OptionChoices c;
        c.header = S("係 A　回覧");
        c.kind = S("3");
        c.drawingsEnabled = true;
        c.structChecked = true;
        c.server1 = k.server1;
        c.server2 = k.server2;
        c.text13 = S("mv1.example");
        // For Patent Web input the second text box carries the Patent Web server in place of the
        // second Morvel server.
        c.text14 = k.cgiServer.isEmpty() ? S("mv2.example") : k.cgiServer;
        c.pageLimit = S("2");
        c.attachFile = S("添付.txt");
        // List entry 4 is stored as order 5, which is checked after the load.
        c.orderText = outputOrderEntries().at(4);
        // Print method entry 2 gives duplex mode 3, which is checked after the load.
        c.printMethodText = printMethodEntries().at(2);
        c.printSelection = 3;
        c.abstractOption = 2;
        // A visible but unchecked translation box stores flag 0.
        c.translationVisible = true;
        c.translationChecked = false;
        const StoredOptions out = storeOptions(stored, c);
        // writeOptions puts the file in dir, and the fresh state's ProgramFolder points to the
        // same dir, so loadOptions finds that file.
        ASSERT_TRUE(shared::settings::writeOptions(dir.path(), out.lines));

        // Only the input kind and the folder are set, so each member compared below can only have
        // come from the file.
        shared::SharedState loaded;
        loaded.InputKind = k.inputKind;
        loaded.ProgramFolder = dir.path();
        EXPECT_FALSE(loadOptions(loaded).empty());
        EXPECT_EQ(loaded.HeaderText, stored.HeaderText);
        EXPECT_EQ(loaded.FigureSize, stored.FigureSize);
        EXPECT_EQ(loaded.UseStructFile, 1);
        EXPECT_EQ(loaded.ServerChoice, stored.ServerChoice);
        EXPECT_EQ(loaded.ServerAddress, stored.ServerAddress);
        EXPECT_EQ(loaded.ServerAddress2, stored.ServerAddress2);
        EXPECT_EQ(loaded.PatentWebCgiServer, stored.PatentWebCgiServer);
        EXPECT_EQ(loaded.TranslatorPath, stored.TranslatorPath);
        EXPECT_EQ(loaded.AttachFileName, stored.AttachFileName);
        EXPECT_EQ(loaded.PageLimitMode, stored.PageLimitMode);
        EXPECT_EQ(loaded.OutputOrder, 5);
        EXPECT_EQ(loaded.OutputOrder, stored.OutputOrder);
        EXPECT_EQ(loaded.PrintSelection, stored.PrintSelection);
        EXPECT_EQ(loaded.AbstractOption, stored.AbstractOption);
        EXPECT_EQ(loaded.TranslationFlag, 0);
        EXPECT_EQ(loaded.TranslationFlag, stored.TranslationFlag);
        EXPECT_EQ(loaded.DuplexMode, 3);
        EXPECT_EQ(loaded.DuplexMode, stored.DuplexMode);
        EXPECT_EQ(loaded.FamilySetting, stored.FamilySetting);
    }
}

// An old second server comes back as the default one; a Patent Web server that names the Morvel
// server is dropped where the input has no Morvel servers; no settings file loads nothing.
TEST(LoadOptions, MendsOldServersAndLoadsNothingWithoutAFile)
{
    // The second server carries the old label, the Patent Web server names the Morvel server, and
    // the header appears twice.
    const QStringList lines = {S("[QZsrk.INF]"), S("サーバアドレス２=") + kOldServer2Label + S(".example"),
                               S("Patent WebCGIサーバ=morvel.example"), S("ヘッダ=a"), S("ヘッダ=b")};
    for (const int kind : {int(kBatchInput), int(kPatentWebInput)}) {
        SCOPED_TRACE(kind);
        shared::SharedState s;
        s.InputKind = kind;
        // Four items: the section line does not count, and both header lines do.
        EXPECT_EQ(loadOptions(s, lines).size(), 4u);
        EXPECT_EQ(s.ServerAddress2, kDefaultServer2);
        // Batch input keeps the Morvel-named Patent Web server; Patent Web input drops it.
        EXPECT_EQ(s.PatentWebCgiServer, kind == kBatchInput ? S("morvel.example") : QString());
        EXPECT_EQ(s.HeaderText, S("b")); // the last line of a key stays
    }
    // A folder with no settings file: loadOptions returns no items and leaves the preset header as
    // it was.
    test::TempDir empty;
    shared::SharedState s;
    s.ProgramFolder = empty.path();
    s.HeaderText = S("kept");
    EXPECT_TRUE(loadOptions(s).empty());
    EXPECT_EQ(s.HeaderText, S("kept"));
}

// The options window's load takes a settings file in the set its editor wrote it in.
TEST(LoadOptions, AFileAnEditorWroteIsLoaded)
{
    // The same lines are written in each text form the test support provides; every form must load
    // the same values.
    const QStringList lines = {S("[QZsrk.INF]月岡精機"), S("ヘッダ=帆布の出願動向"), S("添付ファイル=申し送り.txt"),
                               S("サーバアドレス１=morvel.example"),
                               S("ファミリー=/h/台帳.csv,/h/先月.htm,/h/今月.htm,月岡")};
    for (const auto& form : test::forms::writtenTextForms()) {
        SCOPED_TRACE(form.name);
        test::TempDir dir;
        dir.write(S("QZsrk.INF"), test::forms::writtenText(form, lines));
        shared::SharedState s;
        s.InputKind = kBatchInput;
        s.ProgramFolder = dir.path();
        EXPECT_FALSE(loadOptions(s).empty());
        EXPECT_EQ(s.HeaderText, S("帆布の出願動向"));
        EXPECT_EQ(s.AttachFileName, S("申し送り.txt"));
        EXPECT_EQ(s.ServerAddress, S("morvel.example"));
        EXPECT_EQ(s.FamilySetting, S("/h/台帳.csv,/h/先月.htm,/h/今月.htm,月岡"));
    }
}
