/*
 * Tests the keyword side of the program: word cutting by character class and its options,
 * comparison that folds width, case and kana, normalising the word-list boxes, the slot file that
 * stores the designated and unneeded lists, page cleaning, and extraction into the shared keyword
 * table. The helpers cut and allCleared turn CutWords' callback output into one slash-joined
 * string and build options with every switch off, so each case compares a single string. The
 * Extraction fixture owns a SharedState and KeywordRules and reads the table back as
 * "word=count:ids" lines. The folder tests build document folders in a temporary directory,
 * register them with ItemFolders.set and set ItemCount, then call ChooseDocuments before
 * ExtractKeywords or NoDocumentMessage.
 */
#include "jobrunner/DocumentFiles.h"
#include "keywords/HitPage.h"
#include "keywords/KeywordExtraction.h"
#include "keywords/TextCompare.h"
#include "keywords/WordCutter.h"
#include "platform/Cp932.h"
#include "support/TempDir.h"

#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

using namespace tovrin;
using namespace tovrin::keywords;

namespace {

// Collects the words CutWords reports in the order it reports them and joins them with "/", so
// "装置の構成" gives "装置/構成" and a text with no words gives an empty string.
QString cut(const QString& text, const CutOptions& o)
{
    QStringList words;
    // The callback is the only output of CutWords here; the optional position callback is left
    // out.
    CutWords(text, o, [&](const QString& w) { words << w; });
    return words.join(QLatin1Char('/'));
}

// Default CutOptions with the five switches turned off, so a case can show which outputs the
// switches are responsible for.
CutOptions allCleared()
{
    CutOptions o;
    // Chained assignment sets all five flags to false in one statement.
    o.DropSingleAlfa = o.DropSingleKatakana = o.SplitAtMarkers = o.DropSingleKanji = o.TrimAffixes = false;
    return o;
}

} // namespace

// Expected words under default options; an empty expectation means no word is reported at all, as
// for "目的", "各々", an empty text and punctuation only. The rows pin the long vowel mark dropped
// from "サーバー" and "コンピューター" but kept on "キー", full-width "ＬＥＤ" kept while half-width "LED" is
// dropped, and trailing "等", "中" and "及び" removed.
TEST(WordCutter, CutsByClassWithTheOpeningRules)
{
    const struct {
        const char16_t* text;
        const char16_t* words;
    } cases[] = {
        {u"装置の構成", u"装置/構成"},
        {u"データベースを用いる", u"データベース"},
        {u"サーバーとクライアント", u"サーバ/クライアント"},
        {u"コンピューター", u"コンピュータ"},
        {u"キー", u"キー"},
        {u"化学的変化", u"化学/変化"},
        {u"電気的", u"電気"},
        {u"目的", u""},
        {u"使用方法", u"方法"},
        {u"データ型式", u"データ"},
        {u"ＬＥＤ素子", u"ＬＥＤ/素子"},
        {u"LED素子", u"素子"},
        {u"Ａ．Ｂ型", u"Ａ．Ｂ"},
        {u"ＤＶＤ－ＲＯＭ", u"ＤＶＤ－ＲＯＭ"},
        {u"第１実施例", u"実施例"},
        {u"嵌合部", u"合部"},
        {u"各々", u""},
        {u"方法等", u"方法"},
        {u"該装置", u"装置"},
        {u"各部材等", u"部材"},
        {u"前記装置及び", u"前記装置"},
        {u"処理中", u"処理"},
        {u"各方等", u"方"},
        {u"ぺージ装置", u"装置"},
        {u"デ・ータ", u""},
        {u"ガス中", u"ガス"},
        {u"装置\t方法", u"装置/方法"},
        {u"", u""},
        {u"、。・　", u""},
    };
    // The trace prints the input, so a failing row can be told apart from the others.
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(cut(QString::fromUtf16(c.text), CutOptions{}), QString::fromUtf16(c.words));
    }
}

// The same kind of input with every switch off: affixes stay ("化学的変化", "方法等"), the long vowel mark
// stays ("サーバー"), "第１実施例" splits into "第" and "実施例", and "デ・ータ" keeps "デ" where the defaults gave
// nothing.
TEST(WordCutter, CutsWithEveryOptionCleared)
{
    const struct {
        const char16_t* text;
        const char16_t* words;
    } cases[] = {
        {u"化学的変化", u"化学的変化"}, {u"第１実施例", u"第/実施例"},
        {u"方法等", u"方法等"},         {u"サーバーとクライアント", u"サーバー/クライアント"},
        {u"ぺージ装置", u"装置"},       {u"デ・ータ", u"デ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(cut(QString::fromUtf16(c.text), allCleared()), QString::fromUtf16(c.words));
    }
}

TEST(WordCutter, ReportsEveryCharacterPosition)
{
    // The fourth argument receives positions; for the three characters of "装置の" it is called with
    // 1, 2 and 3, once per character.
    std::vector<qsizetype> seen;
    CutWords(
        QStringLiteral("装置の"), CutOptions{}, [](const QString&) {}, [&](qsizetype p) { seen.push_back(p); });
    EXPECT_EQ(seen, (std::vector<qsizetype>{1, 2, 3}));
}

// textEqual and textFind fold full and half width, case and hiragana against katakana. textFind's
// third argument is the start and a true fourth argument turns folding off, so the exact search
// for "ABC" in "abcABC" finds 3, and the folded search from 1 in "abcＡＢＣ" passes the match at 0
// and also gives 3.
TEST(TextCompare, IgnoresCaseWidthAndKanaType)
{
    EXPECT_TRUE(textEqual(u"ＬＥＤ", u"led"));
    EXPECT_TRUE(textEqual(u"でーた", u"データ"));
    EXPECT_FALSE(textEqual(u"装置", u"装具"));
    EXPECT_EQ(textFind(u"abcＡＢＣ", u"ABC", 1), 3);
    // Full-width parentheses match ASCII ones, found at index 1.
    EXPECT_EQ(textFind(u"a（b）", u"(b)"), 1);
    EXPECT_EQ(textFind(u"abcABC", u"ABC", 0, true), 3);
    // What a Linux desktop types in place of a Windows form compares as that form, folded or
    // exact: a page read from CP932 holds "～", "－", "―", "∥", "￠", "￡", "￢".
    const struct {
        const char16_t* typed;
        const char16_t* page;
    } dashes[] = {
        {u"ばね〜座金", u"ばね～座金"}, {u"Ｘ−線", u"Ｘ－線"}, {u"A—B", u"A―B"}, {u"a‖b", u"a∥b"}, {u"¢¬£", u"￠￢￡"}};
    // Each pair must match every way: equal, comparing to zero, and found at index 2 after the
    // two-character prefix, folded and exact, with either form searched for, so the mapping holds
    // even with folding off.
    for (const auto& d : dashes) {
        SCOPED_TRACE(QString::fromUtf16(d.typed).toStdString());
        EXPECT_TRUE(textEqual(d.typed, d.page));
        EXPECT_EQ(textCompare(d.typed, d.page), 0);
        EXPECT_EQ(textFind(QStringLiteral("前文") + QString::fromUtf16(d.page), d.typed), 2);
        EXPECT_EQ(textFind(QStringLiteral("前文") + QString::fromUtf16(d.page), d.typed, 0, true), 2);
        EXPECT_EQ(textFind(QStringLiteral("前文") + QString::fromUtf16(d.typed), d.page, 0, true), 2);
    }
    // The mapping is per character: the wave dash does not match the full-width hyphen-minus.
    EXPECT_FALSE(textEqual(u"ばね〜座金", u"ばね－座金"));
    // A proper prefix sorts first, giving a negative result.
    EXPECT_LT(textCompare(u"A", u"AB"), 0);
}

// Full-width commas, ideographic spaces and CR LF or LF all become commas, empty entries and
// leading commas go, and a non-empty list ends with a comma. The ideographic comma "、" is no
// separator, so "装置、方法" stays one word, and a box of blanks normalises to nothing.
TEST(WordLists, NormalisesTheListBoxes)
{
    const struct {
        const char16_t* box;
        const char16_t* normalised;
        int words;
    } cases[] = {
        {u"装置，方法　手段\r\n部材,,材料", u"装置,方法,手段,部材,材料,", 5},
        {u"装置，方法　手段\n部材,,材料", u"装置,方法,手段,部材,材料,", 5},
        {u",,,センサ", u"センサ,", 1},
        {u"装置、方法", u"装置、方法,", 1},
        {u"", u"", 0},
        {u"  ", u"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.box).toStdString());
        const QString n = NormaliseWordList(QString::fromUtf16(c.box));
        EXPECT_EQ(n, QString::fromUtf16(c.normalised));
        EXPECT_EQ(SplitWordList(n).size(), c.words);
    }
    // 1005 entries are built but SplitWordList returns 1000, so the split stops at that count.
    QString many;
    for (int i = 0; i < 1005; ++i) many += QStringLiteral("語%1,").arg(i);
    EXPECT_EQ(SplitWordList(many).size(), 1000);
}

TEST(SlotFile, KeepsBothListsAndTheirLines)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("_shiteiWD3.txt"));
    // A file that does not exist yet reads as no value at all, not as two empty lists.
    EXPECT_FALSE(ReadSlotFile(path).has_value());
    // The designated list's lines are written first, then a line that starts with "/不要語/" and
    // holds the unneeded list.
    ASSERT_TRUE(WriteSlotFile(path, {QStringLiteral("装置\n方法\n手段"), QStringLiteral("部材")}));
    EXPECT_EQ(test::readLines(path), (QStringList{QStringLiteral("装置"), QStringLiteral("方法"),
                                                  QStringLiteral("手段"), QStringLiteral("/不要語/部材")}));
    // Two empty lists still give two lines: an empty one and the bare marker.
    ASSERT_TRUE(WriteSlotFile(path, {QString(), QString()}));
    EXPECT_EQ(test::readLines(path), (QStringList{QString(), QStringLiteral("/不要語/")}));

    // Files as editors and the program write them: each line of a list stays a line, joined by
    // CR LF; the line end before a line that begins with the marker is in neither list.
    const auto cp932 = [](const char16_t* t) { return platform::cp932::encode(QString::fromUtf16(t)); };
    const auto utf8 = [](const char16_t* t) { return QString::fromUtf16(t).toUtf8(); };
    const auto utf16 = [](const char16_t* t) {
        return QByteArray(QStringEncoder(QStringConverter::Utf16LE)(QString::fromUtf16(t)));
    };
    // Each case writes raw bytes and checks both lists. Line ends come back as CR LF, a lone CR
    // counts as a line end, a byte-order mark selects UTF-8 or UTF-16, the marker may sit inside a
    // line or be written in full width, and with no marker the whole file is the designated list.
    const struct {
        const char* name;
        QByteArray bytes;
        const char16_t* designated;
        const char16_t* unneeded;
    } cases[] = {
        {"one word a line, UTF-8, LF, no last line end",
         utf8(u"クランクセンサ\nチェーンリング\nギヤボックス\n/不要語/\n試作品"),
         u"クランクセンサ\r\nチェーンリング\r\nギヤボックス", u"\r\n試作品"},
        {"written after a run", cp932(u"装置,方法,\r\n/不要語/部材,\r\n"), u"装置,方法,", u"部材,"},
        {"an empty designated list", cp932(u"\r\n/不要語/部材,\r\n"), u"", u"部材,"},
        {"two empty lists", cp932(u"\r\n/不要語/\r\n"), u"", u""},
        {"empty lines in both lists", cp932(u"装置\r\n\r\n方法\r\n\r\n/不要語/部材\r\n\r\n"), u"装置\r\n\r\n方法\r\n",
         u"部材\r\n"},
        {"lone CRs", cp932(u"装置\r方法\r/不要語/部材\r材料"), u"装置\r\n方法", u"部材\r\n材料"},
        {"the marker inside a line", cp932(u"装置\r\n方法/不要語/部材"), u"装置\r\n方法", u"部材"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8(u"装置,〜方法\n/不要語/部材"), u"装置,〜方法", u"部材"},
        {"UTF-16 with its mark", "\xFF\xFE" + utf16(u"装置\r\n方法\r\n/不要語/部材\r\n\r\n"), u"装置\r\n方法",
         u"部材\r\n"},
        {"the marker in full width", cp932(u"装置\r\n／不要語／部材"), u"装置", u"部材"},
        // Without the marker, typed in an editor: the designated list, its lines kept.
        {"no marker, UTF-8, LF", utf8(u"サイクロン分離\nダストカップ\n回転ブラシ\n"),
         u"サイクロン分離\r\nダストカップ\r\n回転ブラシ", u""},
        {"no marker, after a run", cp932(u"装置,方法,\r\n"), u"装置,方法,", u""},
        {"no marker, empty lines", cp932(u"装置\r\n\r\n方法\r\n\r\n"), u"装置\r\n\r\n方法\r\n", u""},
        {"a line of commas", cp932(u",,,,\r\n"), u",,,,", u""},
        // Bad input reads as two empty lists.
        {"empty", QByteArray(), u"", u""},
        {"a line end alone", cp932(u"\r\n"), u"", u""},
    };
    // Every case must give a value, empty bytes included, so only a missing file reads as none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lists = ReadSlotFile(dir.write(QStringLiteral("case.txt"), c.bytes));
        ASSERT_TRUE(lists);
        EXPECT_EQ(lists->designated, QString::fromUtf16(c.designated));
        EXPECT_EQ(lists->unneeded, QString::fromUtf16(c.unneeded));
    }

    // Boxes saved as a slot button saves them (the box's line ends are LF) come back as typed, and
    // saved again give the same bytes.
    const struct {
        const char16_t* designated;
        const char16_t* unneeded;
    } boxes[] = {{u"樹脂\n接着剤\nフィルム", u""},
                 {u"装置,方法,", u"部材,"},
                 {u"", u"部材\n"},
                 {u"装置\n\n", u"\n部材\n材料"},
                 {u"", u""},
                 {u"\n", u"\n"},
                 {u"Kälteanlage\n𠮷野", u"Straße"}};
    // Round trip: the lists read back equal what was typed once CR LF is mapped to LF, and writing
    // what was read gives the first file byte for byte, letters with diacritics and a character
    // beyond the Basic Multilingual Plane included.
    for (const auto& b : boxes) {
        const SlotLists typed{QString::fromUtf16(b.designated), QString::fromUtf16(b.unneeded)};
        SCOPED_TRACE((typed.designated + QLatin1Char('|') + typed.unneeded).toStdString());
        ASSERT_TRUE(WriteSlotFile(path, typed));
        const QByteArray bytes = test::readAll(path);
        const auto back = ReadSlotFile(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(QString(back->designated).replace(QLatin1String("\r\n"), QLatin1String("\n")), typed.designated);
        EXPECT_EQ(QString(back->unneeded).replace(QLatin1String("\r\n"), QLatin1String("\n")), typed.unneeded);
        ASSERT_TRUE(WriteSlotFile(path, *back));
        EXPECT_EQ(test::readAll(path), bytes);
    }
}

// CleanPage drops the TITLE element with its text, other tags and bracketed labels such as "【要約】".
// A true second argument keeps a parenthesised remark in full- or half-width parentheses, false
// removes it, and full-width angle brackets count as tag marks too.
TEST(PageCleaning, DropsMarkupLabelsAndOptionallyRemarks)
{
    EXPECT_EQ(CleanPage(QStringLiteral("<TITLE>x</TITLE><B>装置</TD><TD>方法"), true), QStringLiteral("装置方法"));
    EXPECT_EQ(CleanPage(QStringLiteral("【要約】装置<BR>方法"), true), QStringLiteral("装置方法"));
    // The unclosed "<" stops the tag removal after "<BR>" went first.
    EXPECT_EQ(CleanPage(QStringLiteral("装置<x方法<BR>部材"), true), QStringLiteral("装置<x方法部材"));
    EXPECT_EQ(CleanPage(QStringLiteral("部材（ＬＥＤ）"), true), QStringLiteral("部材（ＬＥＤ）"));
    EXPECT_EQ(CleanPage(QStringLiteral("部材（ＬＥＤ）"), false), QStringLiteral("部材"));
    EXPECT_EQ(CleanPage(QStringLiteral("部材(ＬＥＤ)"), false), QStringLiteral("部材"));
    // Removal repeats: taking out "<br>" joins "<B" and "R>" into "<BR>", which is then removed as
    // well.
    EXPECT_EQ(CleanPage(QStringLiteral("装置<B<br>R>方法"), true), QStringLiteral("装置方法"));
    EXPECT_EQ(CleanPage(QStringLiteral("<b>【課題】＜ｉ＞装置＜／ｉ＞"), true), QStringLiteral("装置"));
}

// "<BR>" nested `depth` deep ("<B<B<BR>R>R>"), its marks in the forms a page may give them (case,
// width), each removal closing up the next.
QString nestedBreaks(int depth)
{
    // The three spellings rotate by i % 3, so deep nests mix ASCII, full-width and lower-case
    // marks; open marks are appended and close marks prepended so each level encloses the inner
    // "<BR>". For depth 1 the loop does not run and the result is a plain "<BR>".
    const QString opens[] = {QStringLiteral("<B"), QStringLiteral("＜ｂ"), QStringLiteral("<b")};
    const QString closes[] = {QStringLiteral("R>"), QStringLiteral("ｒ＞"), QStringLiteral("r>")};
    QString open, close;
    for (int i = 1; i < depth; ++i) {
        open += opens[i % 3];
        close.prepend(closes[i % 3]);
    }
    return open + QStringLiteral("<BR>") + close;
}

// However deep the marks nest, the page cleans to what it gives without them.
TEST(PageCleaning, NestedBreaksCleanToThePlainPage)
{
    const QString head = QStringLiteral("<html><b>【要約】装置");
    const QString tail = QStringLiteral("方法（ＬＥＤ）<BR>部材＜ｂｒ＞です");
    // Built without remarks, so "（ＬＥＤ）" disappears; the assertion fixes the reference every nested
    // variant must reproduce.
    const QString plain = CleanPage(head + tail, false);
    ASSERT_EQ(plain, QStringLiteral("装置方法部材です"));
    // Depths up to 200000 check that cleaning such nests finishes and still gives the plain page,
    // although each removal only creates the next tag to remove.
    for (const int depth : {1, 2, 3, 1000, 20000, 200000}) {
        EXPECT_EQ(CleanPage(head + nestedBreaks(depth) + tail, false), plain) << depth;
        // Twice in a row; one mark short of closing, the outermost open mark stays, as removing
        // until none is left leaves it.
        EXPECT_EQ(CleanPage(head + nestedBreaks(depth) + nestedBreaks(depth) + tail, true),
                  QStringLiteral("装置方法（ＬＥＤ）部材です"))
            << depth;
        // Cutting off the last two characters leaves the outermost open mark unclosed: depth 1
        // leaves "<B" of "<BR>", and deeper nests leave opens[1], the full-width "＜ｂ", because the
        // loop starts at i = 1.
        EXPECT_EQ(CleanPage(QStringLiteral("装置") + nestedBreaks(depth).chopped(2) + QStringLiteral("方法"), true),
                  depth == 1 ? QStringLiteral("装置<B方法") : QStringLiteral("装置＜ｂ方法"))
            << depth;
    }
}

TEST(PageCleaning, RewritesOnlyTheMisspeltPageWordsBeforeTheFirstCorrectOne)
{
    // The first word uses hiragana "ぺ", the second is the correct katakana spelling.
    QString t = QStringLiteral("ぺージ,ページ,ぺージ");
    // Only occurrences before the first correct spelling are rewritten; the third, after it,
    // stays.
    FixPageWord(t);
    EXPECT_EQ(t, QStringLiteral("ページ,ページ,ぺージ"));
}

// Each test gets a fresh shared state, whose Kw arrays hold the keyword table, and default rules.
class Extraction : public ::testing::Test {
protected:
    shared::SharedState s;
    KeywordRules rules;
    // Reads entries 1 through KwTotal, so the table is one-based; each id list is stored
    // comma-terminated, as the expected "D1," shows.
    QStringList table() const
    {
        QStringList out;
        for (int i = 1; i <= s.KwTotal; ++i)
            out << s.KwWord[i] + QLatin1Char('=') + QString::number(s.KwDocCount[i]) + QLatin1Char(':') +
                       s.KwDocList[i];
        return out;
    }
};

// Both rule lists split the text; the unneeded "データ" also matches the hiragana "でーた" by kana
// folding, and "の" gives no word, leaving three keywords counted once for D1.
TEST_F(Extraction, GrammarAndUnneededWordsSplitThePage)
{
    rules.grammar = {QStringLiteral("方法")};
    rules.unneeded = {QStringLiteral("データ")};
    ExtractDocument(s, QStringLiteral("<B>製造方法の説明でーた処理"), QStringLiteral("D1"), rules);
    EXPECT_EQ(table(),
              (QStringList{QStringLiteral("製造=1:D1,"), QStringLiteral("説明=1:D1,"), QStringLiteral("処理=1:D1,")}));
}

// Designated words match across width and case and are recorded in the form the rule writes
// ("ｌｅｄ素子"); counted once per document, D1 and D2 give a count of 2.
TEST_F(Extraction, DesignatedWordsCountOncePerDocumentAndKeepTheirForm)
{
    rules.designated = {QStringLiteral("ｌｅｄ素子"), QStringLiteral("製造方法")};
    rules.grammar = {QStringLiteral("方法")};
    ExtractDocument(s, QStringLiteral("ＬＥＤ素子とＬＥＤ素子とＬＥＤ素子の製造方法"), QStringLiteral("D1"), rules);
    ExtractDocument(s, QStringLiteral("ＬＥＤ素子"), QStringLiteral("D2"), rules);
    // Only the first occurrence is taken out; the others are cut like any text. The designated
    // word holding a grammar word is never found.
    EXPECT_EQ(table(), (QStringList{QStringLiteral("ｌｅｄ素子=2:D1,D2,"), QStringLiteral("ＬＥＤ=1:D1,"),
                                    QStringLiteral("素子=1:D1,"), QStringLiteral("製造=1:D1,")}));

    // With designatedOnly set, only designated words enter a fresh table: "ＬＥＤ素子の装置" gives the one
    // entry.
    rules.designatedOnly = true;
    shared::SharedState only;
    ExtractDocument(only, QStringLiteral("ＬＥＤ素子の装置"), QStringLiteral("D1"), rules);
    EXPECT_EQ(only.KwTotal, 1);
}

// Ids match whole: "1234" is not taken as already listed inside "91234", so both are listed. The
// first form seen, "ＬＥＤ", stays the entry's word when "ｌｅｄ" arrives.
TEST_F(Extraction, FirstFormWinsAndIdsMatchWhole)
{
    // Plain counting and the indexed counter of a run agree.
    for (bool indexed : {false, true}) {
        SCOPED_TRACE(indexed);
        s = shared::SharedState{};
        KeywordCounter counter(s);
        // A null pointer makes ExtractDocument count into s directly; the other pass goes through
        // the counter.
        KeywordCounter* c = indexed ? &counter : nullptr;
        ExtractDocument(s, QStringLiteral("ＬＥＤ光源"), QStringLiteral("91234"), rules, {}, c);
        ExtractDocument(s, QStringLiteral("ｌｅｄ光源のＬＥＤ"), QStringLiteral("1234"), rules, {}, c);
        EXPECT_EQ(table(), (QStringList{QStringLiteral("ＬＥＤ=2:91234,1234,"), QStringLiteral("光源=2:91234,1234,")}));
    }
    // A counter takes over a table that holds entries already.
    KeywordCounter more(s);
    more.count(QStringLiteral("光源"), QStringLiteral("1234"));
    more.count(QStringLiteral("光源"), QStringLiteral("77"));
    more.count(QStringLiteral("光源"), QStringLiteral("1234")); // an id met before, listed: nothing changes
    more.count(QStringLiteral("ｌｅｄ"), QStringLiteral("77"));
    more.count(QStringLiteral("ＬＥＤ"), QStringLiteral("91234"));
    EXPECT_EQ(s.KwDocList[2], QStringLiteral("91234,1234,77,"));
    EXPECT_EQ(s.KwDocList[1], QStringLiteral("91234,1234,77,"));
    EXPECT_EQ(s.KwDocCount[1], 3);
}

TEST(ListWords, GoWordByWordInListOrder)
{
    // Each word in turn replaces all its occurrences in what the words before it left.
    const struct {
        const char16_t* text;
        QStringList words;
        const char16_t* result;
    } cases[] = {
        {u"製造方法の説明", {QStringLiteral("方法")}, u"製造　の説明"},
        {u"ABCD", {QStringLiteral("BC"), QStringLiteral("AB"), QStringLiteral("CD")}, u"A　D"},
        {u"ABCABC", {QStringLiteral("AB"), QStringLiteral("BC")}, u"　C　C"},
        {u"DATAとｄａｔａとデータ", {QStringLiteral("data"), QStringLiteral("でーた")}, u"　と　と　"},
        {u"XAYB", {QStringLiteral("Y"), QStringLiteral("A　B")}, u"X　"}, // a blank the first one put
        {u"方法", {QString(), QStringLiteral("無い")}, u"方法"},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf16(c.text);
        RemoveListWords(text, c.words);
        EXPECT_EQ(text, QString::fromUtf16(c.result)) << c.words.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(Extraction, TableStopsAtItsSizeAndParenthesesFollowTheOption)
{
    // With keepParentheses off, the remark "（ＬＥＤ）" goes before cutting, leaving only "部材".
    rules.keepParentheses = false;
    ExtractDocument(s, QStringLiteral("部材（ＬＥＤ）"), QStringLiteral("D1"), rules);
    EXPECT_EQ(table(), QStringList{QStringLiteral("部材=1:D1,")});
    // With the table at kMaxKeywords, count refuses a new word, returns false and leaves KwTotal
    // as it was.
    s.KwTotal = kMaxKeywords;
    EXPECT_FALSE(KeywordCounter(s).count(QStringLiteral("新語"), QStringLiteral("D1")));
    EXPECT_EQ(s.KwTotal, kMaxKeywords);
}

TEST_F(Extraction, RunsOverTheDocumentFoldersOfFolderOne)
{
    test::TempDir dir;
    dir.writeLines(QStringLiteral("batch/AA00000001/sel.htm"),
                   {QStringLiteral("<HTML><B>装置"), QStringLiteral("構成</HTML>")});
    // Folder 3's page is written "SEL.HTM" in capitals and is still read; folder 2 has none.
    dir.mkdir(QStringLiteral("batch/AA00000002")); // no page: adds nothing
    dir.writeLines(QStringLiteral("batch/AA00000003/SEL.HTM"), {QStringLiteral("<B>装置構成")});
    for (int i = 1; i <= 3; ++i) s.ItemFolders.set(1, i, dir.file(QStringLiteral("batch/AA0000000%1").arg(i)));
    s.ItemCount = 3;
    // The documents whose folder holds the page are walked, each given with its entry.
    QStringList docs;
    ExtractionHooks hooks;
    // The hook gets the document's entry number and the entry total, so only entries 1 and 3
    // report, each with total 3.
    hooks.onDocument = [&](int d, int total) { docs << QStringLiteral("%1/%2").arg(d).arg(total); };
    const auto result = ExtractKeywords(s, ChooseDocuments(s), rules, hooks);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.leftOut, 0);
    EXPECT_EQ(docs, (QStringList{QStringLiteral("1/3"), QStringLiteral("3/3")}));
    EXPECT_EQ(table(), QStringList{QStringLiteral("装置構成=2:AA00000001,AA00000003,")});
    // A document's id is the last component of its folder path.
    EXPECT_EQ(DocumentId(QStringLiteral("/x/y/AA00000001")), QStringLiteral("AA00000001"));

    // The stop hook ends the run before the document it is asked at.
    s.KwTotal = 0;
    docs.clear();
    // onDocument has already reported the second document walked (entry 3) when stop returns true,
    // and that document adds nothing, so only AA00000001 is counted.
    hooks.stop = [&] { return docs.size() == 2; };
    EXPECT_TRUE(ExtractKeywords(s, ChooseDocuments(s), rules, hooks).stopped);
    EXPECT_EQ(table(), QStringList{QStringLiteral("装置構成=1:AA00000001,")});
}

// A new analysis chooses the documents of the job whose folder holds its page and that the
// selection takes; when it chooses none, it says why, naming the input or the folder chosen. The
// folders the selection takes that hold no page are kept to be named after the run.
TEST_F(Extraction, AJobOfNoDocumentToReadSaysWhyAndNamesTheFolder)
{
    // The line every no-document message starts with.
    const QString intro =
        QStringLiteral("ワード分析は，抄録の一括フォルダ（MorvelのHTML形式ダウンロード）の文献を分析します。\n");
    test::TempDir dir;
    const QString batch = dir.file(QStringLiteral("batch"));
    dir.writeLines(QStringLiteral("batch/AA00000001/bij"), {QStringLiteral("【公開番号】特開２０２６－１")});
    dir.writeLines(QStringLiteral("batch/AA00000002/SEL.HTM"), {QStringLiteral("<B>装置構成")});
    dir.writeLines(QStringLiteral("batch/AA00000003/sel.htm"), {QStringLiteral("<B>装置構成")});
    dir.mkdir(QStringLiteral("batch/AA00000004"));
    dir.writeLines(QStringLiteral("batch/AA00000005/sel.htm"), {QStringLiteral("<B>装置構成")});
    dir.writeLines(QStringLiteral("batch/AA00000005/check.txt"), {QStringLiteral("1")});
    dir.writeLines(QStringLiteral("batch/AA00000007/check.txt"), {QStringLiteral("1")}); // marked, no page
    dir.write(QStringLiteral("batch/AA00000006/sel.htm"), "");
    // Extends the empty page to 500 MiB (500 << 20 bytes) as a sparse file, over the bound without
    // writing the data; the assertion stops the test if the system refuses.
    ASSERT_EQ(::truncate(QFile::encodeName(dir.file(QStringLiteral("batch/AA00000006/sel.htm"))).constData(),
                         off_t(500) << 20),
              0);
    const QString noPage =
        intro + QStringLiteral("選ばれたフォルダの文献には，文献のページ「sel.htm」がありません：") + batch +
        QStringLiteral("\n開始画面で，HTML形式でダウンロードした抄録の一括フォルダを選んでください。");
    const QString leftOut =
        intro + QStringLiteral("選ばれたフォルダの文献は，「不要マークを除いて集計」ですべて除かれました：") + batch +
        QStringLiteral(
            "\n「不要マークを除いて集計」を外すか，文献の不要マークを外して，開始画面からやり直してください。");
    const auto noDocument = [&](const QString& named) {
        return intro + QStringLiteral("選ばれた入力には分析する文献がありません：") + named +
               QStringLiteral("\n開始画面で抄録の一括フォルダを選んでください。");
    };
    // Each case gives the folder numbers of the entries, the print selection, the expected message
    // (empty when there is something to read) and the folders expected in withoutPage. Folder 9 is
    // never made and is named as missing, the others as lacking sel.htm; the oversized page of
    // folder 6 still counts as a page when documents are chosen.
    const struct {
        const char* name;
        std::vector<int> documents; // the entries' folders, AA0000000n
        int selection;
        QString said;
        std::vector<int> withoutPage = {}; // the folders named after the run
        bool download = false;
    } cases[] = {
        {"a download", {}, 1, noDocument(QStringLiteral("/data/dl/dl.csv")), {}, true},
        {"a batch folder that cannot be listed", {}, 1, noDocument(batch)},
        {"a folder gone", {9}, 1, noPage, {9}},
        {"no page", {1, 4}, 1, noPage, {1, 4}},
        {"no page, left out", {1, 4}, 2, noPage, {1, 4}},
        {"every page left out", {5}, 2, leftOut},
        {"the pages left out, the others without", {1, 5, 4}, 2, leftOut, {1, 4}},
        {"a page left out, taken", {5}, 1, QString()},
        {"a page in capitals", {1, 2}, 2, QString(), {1}},
        {"a page past its bound", {6}, 2, QString()},
        {"a page among folders without", {1, 3, 4}, 1, QString(), {1, 4}},
        {"marked without a page, left out", {3, 7, 9}, 2, QString(), {9}},
        {"marked without a page, taken", {3, 7}, 1, QString(), {7}},
        {"only the marked ones", {3, 7}, 3, leftOut, {7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state for each case, so counts and folders of one case do not carry into the
        // next.
        const auto job = std::make_unique<shared::SharedState>();
        job->SourceFolder = c.download ? QStringLiteral("/data/dl") : batch;
        if (c.download) job->InputFileName = QStringLiteral("/data/dl/dl.csv");
        job->PrintSelection = c.selection;
        // Entries are numbered from 1 as ItemCount grows, all in folder 1.
        for (const int d : c.documents)
            job->ItemFolders.set(1, ++job->ItemCount, dir.file(QStringLiteral("batch/AA0000000%1").arg(d)));
        const DocumentChoice choice = ChooseDocuments(*job);
        EXPECT_EQ(NoDocumentMessage(*job, choice), c.said);
        QStringList named;
        for (const int d : c.withoutPage)
            named << dir.file(QStringLiteral("batch/AA0000000%1").arg(d)) +
                         (d == 9 ? QStringLiteral("（フォルダがありません）")
                                 : QStringLiteral("（sel.htm がありません）"));
        EXPECT_EQ(choice.withoutPage, named);
        // Once ReopenWordData is set, the same folders give no message whatever they hold.
        job->ReopenWordData = 1; // a saved analysis reopened reads no document
        EXPECT_EQ(NoDocumentMessage(*job, ChooseDocuments(*job)), QString());
    }
    // Documents counted but none recorded in folder 1: the folder chosen is named.
    s.SourceFolder = QStringLiteral("/data/dl");
    s.ItemCount = 2;
    s.ItemFolders.set(2, 1, QStringLiteral("/data/other/AA00000001"));
    EXPECT_TRUE(NoDocumentMessage(s, ChooseDocuments(s)).contains(QStringLiteral("：/data/dl\n")))
        << NoDocumentMessage(s, ChooseDocuments(s)).toStdString();
}

// A document page far above a page's size (a sparse file an archive unpacks to 500 MB) is passed
// over unread and named; the other documents are counted as before.
TEST_F(Extraction, APageAboveItsBoundIsPassedOverAndNamed)
{
    test::TempDir dir;
    dir.writeLines(QStringLiteral("batch/AA00000001/sel.htm"), {QStringLiteral("<B>装置構成")});
    const QString huge = dir.write(QStringLiteral("batch/AA00000002/sel.htm"), "<B>装置構成");
    ASSERT_EQ(::truncate(QFile::encodeName(huge).constData(), off_t(500) << 20), 0);
    dir.writeLines(QStringLiteral("batch/AA00000003/sel.htm"), {QStringLiteral("<B>装置構成")});
    for (int i = 1; i <= 3; ++i) s.ItemFolders.set(1, i, dir.file(QStringLiteral("batch/AA0000000%1").arg(i)));
    s.ItemCount = 3;
    // ru_maxrss is the peak resident size, in kilobytes on Linux; growth under 64 MiB shows the
    // 500 MiB page was not loaded.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const auto result = ExtractKeywords(s, ChooseDocuments(s), rules);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "the page was read";
    // The oversized page is named with "（大きすぎます）", and the other two documents are counted as
    // usual.
    EXPECT_EQ(result.unread, QStringList{huge + QStringLiteral("（大きすぎます）")});
    EXPECT_EQ(table(), QStringList{QStringLiteral("装置構成=2:AA00000001,AA00000003,")});
    EXPECT_EQ(PassedOverText(ChooseDocuments(s), result),
              QStringLiteral("次のファイルは読めないため，無いものとして処理しました（1件）：\n") + huge +
                  QStringLiteral("（大きすぎます）"));

    // Folders without a page are named in the same message, after the page, twenty at most.
    dir.mkdir(QStringLiteral("batch/AA00000004"));
    // Twenty-two folders now lack a page: AA00000004 and gone/5 through gone/25.
    s.ItemFolders.set(1, ++s.ItemCount, dir.file(QStringLiteral("batch/AA00000004")));
    for (int i = 5; i <= 25; ++i) s.ItemFolders.set(1, ++s.ItemCount, dir.file(QStringLiteral("gone/%1").arg(i)));
    const QString said = PassedOverText(ChooseDocuments(s), result);
    EXPECT_TRUE(said.startsWith(jobrunner::UnreadFilesText(result.unread) +
                                QStringLiteral("\n\n次の文献は，文献のページが無いため分析しませんでした（22件）：\n") +
                                dir.file(QStringLiteral("batch/AA00000004")) +
                                QStringLiteral("（sel.htm がありません）\n") + dir.file(QStringLiteral("gone/5")) +
                                QStringLiteral("（フォルダがありません）\n")))
        << said.toStdString();
    // The listing stops after twenty folders, at gone/23, and "ほか2件" stands for the other two.
    EXPECT_TRUE(
        said.endsWith(dir.file(QStringLiteral("gone/23")) + QStringLiteral("（フォルダがありません）\nほか2件")))
        << said.toStdString();
    // With an empty result, the message begins at the folders without a page.
    EXPECT_TRUE(PassedOverText(ChooseDocuments(s), {}).startsWith(QStringLiteral("次の文献は")));

    // The hit page passes it over too, and says which file.
    platform::Refusal refused;
    // ReadDocumentPage takes the batch folder and a document id; on refusal it returns nothing and
    // fills the path and the reason.
    EXPECT_FALSE(ReadDocumentPage(dir.file(QStringLiteral("batch")), QStringLiteral("AA00000002"), &refused));
    EXPECT_EQ(refused.path, huge);
    EXPECT_EQ(refused.why, platform::ReadRefusal::TooLarge);
    EXPECT_TRUE(ReadDocumentPage(dir.file(QStringLiteral("batch")), QStringLiteral("AA00000001")));
}

// Documents 2 and 3 hold check.txt with "1" and "0". Selection 1 takes all three, 2 leaves out
// only the "1" mark, 3 takes only it; KwTotal is reset so each selection builds its own table.
TEST_F(Extraction, NotNeededDocumentsAddNothingWhenTheSelectionLeavesThemOut)
{
    test::TempDir dir;
    for (int i = 1; i <= 3; ++i) {
        dir.writeLines(QStringLiteral("batch/AA0000000%1/sel.htm").arg(i), {QStringLiteral("<B>装置構成")});
        s.ItemFolders.set(1, i, dir.file(QStringLiteral("batch/AA0000000%1").arg(i)));
    }
    dir.writeLines(QStringLiteral("batch/AA00000002/check.txt"), {QStringLiteral("1")});
    dir.writeLines(QStringLiteral("batch/AA00000003/check.txt"), {QStringLiteral("0")});
    s.ItemCount = 3;
    const struct {
        int selection;
        const char* table;
    } cases[] = {{1, "装置構成=3:AA00000001,AA00000002,AA00000003,"},
                 {2, "装置構成=2:AA00000001,AA00000003,"},
                 {3, "装置構成=1:AA00000002,"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        s.KwTotal = 0;
        s.PrintSelection = c.selection;
        ExtractKeywords(s, ChooseDocuments(s), rules);
        EXPECT_EQ(table(), QStringList{QString::fromUtf8(c.table)});
    }
}
