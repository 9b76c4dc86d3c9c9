/*
 * Unit tests for the keyword analysis building blocks, checking each one against small hand-built
 * inputs: keyword sorting and nesting, count ordering, the saved word table, hit-page rewriting
 * and building, map geometry, and window layout. Most tests fill a shared::SharedState, whose
 * keyword arrays are 1-based, call the function under test, and read the arrays back. The
 * word-table tests write worddata.txt into a temporary folder and reopen it through a fresh state,
 * so saving and loading are checked against each other. The hit-page tests write sel.htm pages in
 * CP932 and check the lines built from them.
 */
#include "support/LineSources.h"
#include "platform/PageText.h"
#include "keywords/HitPage.h"
#include "keywords/KeywordExtraction.h"
#include "keywords/KeywordIndex.h"
#include "keywords/MapGeometry.h"
#include "keywords/WindowLayout.h"
#include "keywords/WordData.h"
#include "platform/Cp932.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::keywords;

namespace {

// Wraps a UTF-16 literal so the test data can hold Japanese and full-width characters exactly as
// written.
QString S(const char16_t* t) { return QString::fromUtf16(t); }

// Fills keyword slots 1..n, leaving slot 0 unused. Keyword i gets a document list of as many ids
// as its count, each written "D<i><d>,", e.g. the second word with count 1 gets "D21,".
void fill(shared::SharedState& s, const std::vector<std::pair<QString, int>>& words)
{
    s.KwTotal = int(words.size());
    for (int i = 1; i <= s.KwTotal; ++i) {
        s.KwWord[i] = words[i - 1].first;
        s.KwDocCount[i] = words[i - 1].second;
        s.KwDocList[i].clear();
        for (int d = 1; d <= words[i - 1].second; ++d) s.KwDocList[i] += QStringLiteral("D%1%2,").arg(i).arg(d);
    }
}

} // namespace

TEST(KeywordIndex, SortsAndNestsByPrefix)
{
    // Each case gives the words in input order and, for keywords 1..n after sorting, the index of
    // the parent, with 0 meaning top level. For example {AC, ABC, A, AB} sorts to A, AB, ABC, AC;
    // AB and AC nest under A (1) and ABC under AB (2), which gives {0,1,2,1}.
    const struct {
        std::vector<const char16_t*> words;
        std::vector<int> parents; // of keywords 1..n after sorting
    } cases[] = {
        {{u"AC", u"ABC", u"A", u"AB"}, {0, 1, 2, 1}},
        {{u"BC", u"B", u"A"}, {0, 1, 2}}, // B under A: keyword 1 is one character long
        {{u"BC", u"B", u"AX"}, {0, 0, 2}},
        {{u"ｂ", u"Ａ", u"ab"}, {0, 1, 1}}, // width and case ignored
    };
    for (const auto& c : cases) {
        shared::SharedState s;
        std::vector<std::pair<QString, int>> in;
        for (auto* w : c.words) in.emplace_back(S(w), 1);
        fill(s, in);
        SortKeywords(s);
        const auto parents = KeywordParents(s);
        SCOPED_TRACE(S(c.words[0]).toStdString());
        // The parent vector has a slot 0, which is skipped so the comparison starts at keyword 1.
        EXPECT_EQ(std::vector<int>(parents.begin() + 1, parents.end()), c.parents);
    }
}

TEST(KeywordIndex, SortMovesWholeEntriesAndDropsWhatDoesNotSortBelowTheSentinel)
{
    shared::SharedState s;
    // The middle word begins with the sentinel, so it is dropped: the total goes from 3 to 2 and
    // slot 3 ends empty. The saved gasList checks that the count and the document list travel with
    // their word when it moves.
    fill(s, {{S(u"装置"), 1}, {SortSentinel() + S(u"x"), 1}, {S(u"ガス"), 2}});
    const QString gasList = s.KwDocList[3];
    SortKeywords(s);
    ASSERT_EQ(s.KwTotal, 2);
    EXPECT_EQ(s.KwWord[1], S(u"ガス"));
    EXPECT_EQ(s.KwDocCount[1], 2);
    EXPECT_EQ(s.KwDocList[1], gasList);
    EXPECT_EQ(s.KwWord[2], S(u"装置"));
    EXPECT_TRUE(s.KwWord[3].isEmpty());
}

TEST(KeywordIndex, CountOrderPutsLargerCountsFirstThenDescendingText)
{
    shared::SharedState s;
    fill(s, {{S(u"A"), 3}, {S(u"B"), 3}, {S(u"C"), 5}});
    BuildCountOrder(s);
    EXPECT_EQ(s.KwRankWord[1] + s.KwRankWord[2] + s.KwRankWord[3], S(u"CBA"));
    // A rank key is the count padded to five digits followed by the word: count 5 and "C" give
    // "00005C", and 123456 keeps only its last five digits, "23456". A and B both count 3 and are
    // placed in descending text order, so B comes before A.
    EXPECT_EQ(s.KwRankKey[1], S(u"00005C"));
    EXPECT_EQ(s.KwRankDocList[1], s.KwDocList[3]);
    EXPECT_EQ(RankKeyCount(s.KwRankKey[2]), 3);
    EXPECT_EQ(RankKey(123456, S(u"X")), S(u"23456X"));
    // The tree caption is the word, a space, and the count in parentheses.
    EXPECT_EQ(NodeText(S(u"樹脂"), 12), S(u"樹脂 (12)"));
}

TEST(WordData, SavesAndReopensTheTable)
{
    test::TempDir dir;
    shared::SharedState s;
    s.DataFolder = dir.path();
    s.SourceFolder = dir.file(S(u"batch"));
    fill(s, {{S(u"樹脂"), 3}, {S(u"装置"), 1}});
    ASSERT_TRUE(SaveWordData(s));
    const QString file = dir.file(S(u"worddata.txt"));
    // The saved table is CP932 with CRLF line ends: the source folder on the first line, then one
    // line per keyword of the form word, count, then the document list.
    EXPECT_EQ(test::readAll(file),
              platform::cp932::encode(s.SourceFolder + S(u"\r\n樹脂,3,D11,D12,D13,\r\n装置,1,D21,\r\n")));

    shared::SharedState r;
    r.SourceFolder = dir.path();
    // The state names the folder that holds worddata.txt; loading replaces SourceFolder with the
    // folder stored on the table's first line.
    r.ReopenWordData = 1;
    ASSERT_EQ(LoadWordData(r), LoadResult::Loaded);
    EXPECT_EQ(r.SourceFolder, s.SourceFolder);
    ASSERT_EQ(r.KwTotal, 2);
    EXPECT_EQ(r.KwWord[1], S(u"樹脂"));
    EXPECT_EQ(r.KwDocCount[1], 3);
    EXPECT_EQ(r.KwDocList[2], S(u"D21,"));
    // A reopened analysis is never written again.
    r.DataFolder = dir.path();
    r.KwTotal = 0;
    EXPECT_TRUE(SaveWordData(r));
    EXPECT_EQ(test::readLines(file).size(), 3);
}

// A folder named on a Linux desktop with "〜" (U+301C): line 1 holds the Windows code 0x8160,
// which reads back as "～", and the reopened analysis still finds the folder it names.
TEST(WordData, AFolderNamedWithAWaveDashIsFoundAgain)
{
    test::TempDir dir;
    const QString parent = dir.mkdir(S(u"調査部〜知財課"));
    const QString source = QDir(parent).filePath(S(u"特許調査_20251130"));
    ASSERT_TRUE(QDir().mkpath(source));
    shared::SharedState s;
    s.DataFolder = parent;
    s.SourceFolder = source;
    fill(s, {{S(u"樹脂"), 1}});
    ASSERT_TRUE(SaveWordData(s));
    const QByteArray saved = test::readAll(QDir(parent).filePath(S(u"worddata.txt")));
    // The folder name must be stored with the code the comment above names, and no character may
    // have been replaced by '?'.
    EXPECT_TRUE(saved.contains(QByteArray("\x92\xB2\x8D\xB8\x95\x94\x81\x60", 8))) << saved.toHex().toStdString();
    EXPECT_FALSE(saved.contains('?'));

    shared::SharedState r;
    r.SourceFolder = parent;
    r.ReopenWordData = 1;
    ASSERT_EQ(LoadWordData(r), LoadResult::Loaded);
    // Loading must map that stored code back to the folder's real name, so the folder is found on
    // disk.
    EXPECT_EQ(r.SourceFolder, source);
    EXPECT_TRUE(QFileInfo(r.SourceFolder).isDir());
}

// Keywords whose Shift-JIS bytes are valid UTF-8 as well, under a folder named in ASCII: the table
// is written in UTF-8 with its mark, and the reopened analysis holds the same words.
TEST(WordData, WordsWhoseShiftJisBytesChainAsUtf8ReopenAsThemselves)
{
    test::TempDir dir;
    shared::SharedState s;
    s.DataFolder = dir.path();
    s.SourceFolder = dir.file(S(u"batch"));
    fill(s, {{S(u"罐詰"), 2}, {S(u"ﾗｲﾅｰ"), 1}, {S(u"閾値"), 1}});
    ASSERT_TRUE(SaveWordData(s));

    shared::SharedState r;
    r.SourceFolder = dir.path();
    r.ReopenWordData = 1;
    ASSERT_EQ(LoadWordData(r), LoadResult::Loaded);
    EXPECT_EQ(r.SourceFolder, s.SourceFolder);
    ASSERT_EQ(r.KwTotal, 3);
    // Both the words and their document lists are compared slot by slot.
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(r.KwWord[n], s.KwWord[n]);
        EXPECT_EQ(r.KwDocList[n], s.KwDocList[n]);
    }
}

TEST(WordData, ReadsLenientlyAndReportsAnUnreadableFile)
{
    test::TempDir dir;
    // A line without a comma and a line with only one comma are skipped. A count of "0012" reads
    // as 12, and "空,," is kept with its empty count read as 0, so two keywords remain.
    dir.writeLines(S(u"worddata.txt"),
                   {S(u"/data/src"), S(u"樹脂,0012,A,B,"), S(u"壊れた行"), S(u"片方,3"), S(u"空,,")});
    shared::SharedState s;
    s.SourceFolder = dir.path();
    ASSERT_EQ(LoadWordData(s), LoadResult::Loaded);
    ASSERT_EQ(s.KwTotal, 2);
    EXPECT_EQ(s.KwDocCount[1], 12);
    EXPECT_EQ(s.KwDocList[1], S(u"A,B,"));
    EXPECT_EQ(s.KwWord[2], S(u"空"));
    EXPECT_EQ(s.KwDocCount[2], 0);

    shared::SharedState missing;
    missing.SourceFolder = dir.file(S(u"nowhere"));
    // A folder with no table in it gives Unreadable rather than an empty load.
    EXPECT_EQ(LoadWordData(missing), LoadResult::Unreadable);

    shared::SharedState empty;
    empty.DataFolder = dir.file(S(u"out"));
    dir.mkdir(S(u"out"));
    empty.SourceFolder = S(u"/src");
    // With no keywords, saving writes only the source folder line.
    ASSERT_TRUE(SaveWordData(empty));
    EXPECT_EQ(test::readLines(dir.file(S(u"out/worddata.txt"))), QStringList{S(u"/src")});
}

TEST(WordData, KeywordsPastTheTableAreCountedAndReported)
{
    // A run over 12,000 distinct words keeps 9,000 and knows how many it left out.
    shared::SharedState s;
    // The table holds 9000 keywords. Each distinct word beyond that is counted once as left out,
    // and meeting a left-out word again in another document does not raise the count.
    KeywordCounter counter(s);
    for (int i = 0; i < 12000; ++i) counter.count(QStringLiteral("語%1").arg(i), S(u"AA01"));
    counter.count(S(u"語11999"), S(u"AA02")); // met again: still one word left out
    EXPECT_EQ(s.KwTotal, 9000);
    EXPECT_EQ(counter.leftOut(), 3000);
    EXPECT_EQ(LeftOutMessage(counter.leftOut()),
              S(u"キーワードが 9000 語を超えました。超えた 3000 語は分析に入れていません。"));

    // A saved analysis longer than the table: the keywords past it are counted.
    test::TempDir dir;
    QStringList lines{S(u"/data/src")};
    for (int i = 0; i < 9005; ++i) lines << QStringLiteral("w%1,1,A,").arg(i);
    dir.writeLines(S(u"worddata.txt"), lines);
    shared::SharedState t;
    t.SourceFolder = dir.path();
    int leftOut = -1;
    // The optional out-parameter receives the number of saved lines past the table: 9005 − 9000 =
    // 5.
    ASSERT_EQ(LoadWordData(t, &leftOut), LoadResult::Loaded);
    EXPECT_EQ(t.KwTotal, 9000);
    EXPECT_EQ(leftOut, 5);
}

TEST(HitPage, LinksTheDocumentsAndMarksTheKeyword)
{
    const QStringList ids{S(u"A"), S(u"B"), S(u"C")};
    const QString prev = S(u"<A HREF=\"x.htm\">前の抄録</A>");
    const QString next = S(u"<A HREF=\"y.htm\">次の抄録</A>");
    // The fourth argument is the document's 1-based position among the ids. The first document has
    // no earlier one, so its "previous" link is reduced to plain text; the line is prefixed with
    // an anchor named after the id and a "1/3" position.
    EXPECT_EQ(RewriteHitLine(prev, S(u"zz"), ids, 1, false),
              S(u"<A NAME=\"A\"> </A><FONT SIZE=1> 1/3</FONT> 前の抄録"));
    EXPECT_EQ(RewriteHitLine(prev, S(u"zz"), ids, 2, false),
              S(u"<A NAME=\"B\"> </A><FONT SIZE=1> 2/3</FONT> <A HREF=\"#A\">前の抄録</A>"));
    // The "next" link is pointed at the following id within the page, here #C for document 2.
    EXPECT_EQ(RewriteHitLine(next, S(u"zz"), ids, 2, false), S(u"<A HREF=\"#C\">次の抄録</A>"));
    EXPECT_EQ(RewriteHitLine(next, S(u"zz"), ids, 3, false), S(u"次の抄録</A>"));
    // The "next" label is found even inside other markup, and the whole line becomes a link to the
    // next id.
    EXPECT_EQ(RewriteHitLine(S(u"<FONT>>次の抄録</FONT>"), S(u"zz"), ids, 1, false), S(u"<A HREF=\"#B\">次の抄録</A>"));
    // Bold marks go; every match is marked with the node's form.
    EXPECT_EQ(RewriteHitLine(S(u"<B>装置</B>と装置"), S(u"装置"), ids, 1, false),
              S(u"<U><B>装置</B></U>と<U><B>装置</B></U>"));
    // Matching ignores case and character width, but every match is replaced by the node's own
    // spelling, "abc".
    EXPECT_EQ(RewriteHitLine(S(u"ABC abc ａｂｃ"), S(u"abc"), ids, 1, false),
              S(u"<U><B>abc</B></U> <U><B>abc</B></U> <U><B>abc</B></U>"));
    // The map's page compares exactly.
    EXPECT_EQ(RewriteHitLine(S(u"ABC abc"), S(u"abc"), ids, 1, true), S(u"ABC <U><B>abc</B></U>"));
    // A "previous" label that is plain text, not part of a link, leaves the line unchanged.
    EXPECT_EQ(RewriteHitLine(S(u"前の抄録 だけ"), S(u"zz"), ids, 1, false), S(u"前の抄録 だけ"));
    // A keyword typed with "〜" marks the page's "～", from the tree and from the map.
    for (const bool exact : {false, true})
        EXPECT_EQ(RewriteHitLine(S(u"ばね～座金の"), S(u"ばね〜座金"), ids, 1, exact),
                  S(u"<U><B>ばね〜座金</B></U>の"));
}

// A keyword that the mark itself holds ("B", "U", ">") is marked once a hit: the search goes on
// after the mark, never into it (it used to mark its own mark for ever). Bold marks that a
// removal forms go too.
TEST(HitPage, KeywordInsideTheMarkIsMarkedOnceAndEnds)
{
    const QStringList ids{S(u"A")};
    // The full-width keyword matches the plain "b" and is marked once, even though the inserted
    // mark itself contains a "B" that would match.
    EXPECT_EQ(RewriteHitLine(S(u"ab"), S(u"ｂ"), ids, 1, false), S(u"a<U><B>ｂ</B></U>"));
    EXPECT_EQ(RewriteHitLine(S(u"u>u"), S(u">"), ids, 1, false), S(u"u<U><B>></B></U>u"));
    // Removing the inner "<B>" forms another "<B>", which is removed too, and the full-width
    // "</ｂ>" also goes, leaving "xy".
    EXPECT_EQ(RewriteHitLine(S(u"x<<B>B>y</ｂ>"), S(u"zz"), ids, 1, false), S(u"xy"));
    // A long line of hits stays linear.
    const QString line = S(u"装置、").repeated(200000);
    const QString out = RewriteHitLine(line, S(u"装置"), ids, 1, false);
    EXPECT_EQ(out.count(S(u"<U><B>装置</B></U>")), 200000);
}

TEST(HitPage, ReadsOnlyPlainFolderIdsAndEscapesThemInAnchors)
{
    test::TempDir dir;
    const QString src = dir.file(S(u"batch12"));
    dir.write(S(u"batch12/AA01/sel.htm"),
              platform::cp932::encode(S(u"<A HREF=p>前の抄録</A> <A HREF=n>次の抄録</A>装置\r\n")));
    dir.write(S(u"x/sel.htm"), platform::cp932::encode(S(u"秘密の装置\r\n"))); // beside the source folder
    // The request holds the caption, the comma-ended id list, the source folder, the server, and
    // the exact flag. The id "../x" points outside the source folder and "a\"b>" carries markup
    // characters.
    HitPageRequest r{S(u"装置 (3)"), S(u"../x,AA01,a\"b>,"), src, S(u"srv.example"), false};
    const QString all = HitPageLines(r, {}).join(S(u"\n"));
    EXPECT_FALSE(all.contains(S(u"秘密"))) << all.toStdString();
    // An id that is not plain is never read; it gets a notice in place of its page.
    EXPECT_TRUE(all.contains(S(u"../x（この文書のページを開けません）")));
    EXPECT_TRUE(all.contains(S(u"<A HREF=\"#a&quot;b&gt;\">次の抄録</A>"))) << all.toStdString();
    EXPECT_TRUE(all.contains(S(u"<A NAME=\"a&quot;b&gt;\"> </A>")));
    // Ids are rejected when empty, when they are a dot name, when they hold either slash, or when
    // they hold a drive colon.
    for (const char16_t* bad : {u"", u".", u"..", u"a/b", u"a\\b", u"C:x"}) EXPECT_FALSE(IsPlainDocumentId(S(bad)));
    EXPECT_TRUE(IsPlainDocumentId(S(u"AA03000101")));
}

TEST(HitPage, BuildsThePageWithKeyDrawings)
{
    test::TempDir dir;
    const QString src = dir.file(S(u"batch12"));
    dir.write(S(u"batch12/AA01/sel.htm"),
              platform::cp932::encode(S(u"<NOBR>x</NOBR><BR>\r\n<IMG SRC=./KeyImg.gif>装置\r\n")));
    dir.write(S(u"batch12/AA02/sel.htm"), platform::cp932::encode(S(u"<NOBR>y</NOBR><BR>装置\nnext")));
    HitPageRequest r{S(u"装置 (3)"), S(u"AA01,AA02,AA03,"), src, S(u"srv.example"), false};
    int pumps = 0;
    // The callback is called while the page is being built, more than three times for these three
    // documents.
    const QStringList page = HitPageLines(r, [&] { ++pumps; });
    EXPECT_GT(pumps, 3);
    ASSERT_GE(page.size(), 8);
    // The page opens with four fixed lines. The heading takes the word and the count from the
    // caption, so "装置 (3)" gives 3件.
    EXPECT_EQ(page.mid(0, 4),
              (QStringList{S(u"<HTML>"),
                           S(u"<HEAD><META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"> </HEAD>"),
                           S(u"<BODY>"), S(u"◆ 装置 ・・・ 3件<BR><BR>")}));
    const QString all = page.join(S(u"\n"));
    // A relative KeyImg.gif is rewritten as a path under the source folder and the document's id
    // folder.
    EXPECT_TRUE(all.contains(S(u"<IMG SRC=\"") + src + S(u"/AA01/KeyImg.gif\">")));
    // A page with lone LF ends is one line; it gets the server's drawing once.
    EXPECT_TRUE(all.contains(S(
        u"</NOBR><BR>\r\n<IMG SRC=http://srv.example/pat_www/image?12AA02/KeyImg.gif BORDER=\"0\" ALIGN=RIGHT><U><B>装置</B></U>\nnext")));
    EXPECT_EQ(all.count(S(u"pat_www")), 1);
    EXPECT_TRUE(all.contains(S(u"AA03"))); // a missing page still has its block
    EXPECT_EQ(page.mid(page.size() - 2), (QStringList{S(u"</BODY>"), S(u"</HTML>")}));

    // With no documents, the page keeps only the four opening lines and the two closing ones.
    const QStringList none = HitPageLines({S(u"語 (0)"), QString(), src, QString(), false});
    EXPECT_EQ(none.size(), 6);
    ASSERT_FALSE(WriteHitPage(dir.path(), r).isEmpty());
    // WriteHitPage puts work.htm in the given folder, and its first line is the page's opening
    // tag.
    EXPECT_EQ(test::pageLines(dir.file(S(u"work.htm"))).value_or(QStringList{QString()}).first(), S(u"<HTML>"));
    // The marked keyword is the caption without its count; with the exact flag, only the text
    // before the first space is kept.
    EXPECT_EQ(MarkedKeyword({S(u"ＬＥＤ 素子 (2)"), {}, {}, {}, false}), S(u"ＬＥＤ 素子"));
    EXPECT_EQ(MarkedKeyword({S(u"ＬＥＤ 素子 (2)"), {}, {}, {}, true}), S(u"ＬＥＤ"));
}

TEST(MapGeometry, LineWidthsAndSharedDocuments)
{
    // Widths scaled over the pairs drawn: the strongest gets 12 pixels at the neutral scale, the
    // weakest of a dense map (many documents each) 1.
    const struct {
        int shared;
        double scale;
        ShownRange range;
        bool drop;
        int width;
    } cases[] = {{1, 1, {10, 1}, false, 1},       {3, 1, {10, 1}, false, 2},      {5, 1, {10, 1}, false, 4},
                 {10, 1, {10, 1}, false, 12},     {60, 1, {120, 1}, false, 4},    {1, 1, {0, 0}, false, 1},
                 {1, 0.81, {10, 1}, false, 1},    {2, 2, {4, 1}, false, 26},      {1, 2, {4, 1}, true, 14},
                 {4, 2, {4, 1}, true, 96},        {150, 1, {250, 150}, false, 1}, {200, 1, {250, 150}, false, 4},
                 {250, 1, {250, 150}, false, 12}, {7, 1, {7, 7}, false, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shared);
        EXPECT_EQ(LineWidth(c.shared, c.scale, c.range, c.drop), c.width);
    }
    // Ids are compared whole, so 1234 and 91234 differ and only 555 is shared.
    EXPECT_EQ(SharedDocuments(S(u"1234,555,"), S(u"91234,555,")), 1);
    // Pairs come in the order (1,2), (1,3), (2,3): "a,b," and "b," share b, the first and third
    // lists share a and b, and b alone links the second and third lists, giving {1, 2, 1}.
    const auto pairs = PairCounts({S(u"a,b,"), S(u"b,"), S(u"a,b,c,")});
    EXPECT_EQ(pairs, (std::vector<int>{1, 2, 1}));
    // Ids compare as the keyword window compares texts; an id named twice counts twice; the
    // text after the last comma is no id.
    EXPECT_EQ(PairCounts({S(u"AA01,ｂ,c,d"), S(u"aa01,B,d,"), S(u"x,x,aa01,"), S(u"")}),
              (std::vector<int>{2, 1, 0, 1, 0, 0}));
    // x is named twice in the first list, so x counts twice and y once, giving 3.
    EXPECT_EQ(SharedDocuments(S(u"x,x,y,"), S(u"y,x,")), 3);

    // The strongest pairs are drawn, ties in pair order; pairs sharing nothing never are.
    const std::vector<int> counts{0, 5, 3, 5, 1, 3};
    // With a limit of 2 the two pairs counting 5 are drawn. With 3, the tie between the two pairs
    // counting 3 goes to the earlier one. Pair 0 shares nothing, so it is left out even at 60.
    EXPECT_EQ(PairsShown(counts, 2), (std::vector<bool>{false, true, false, true, false, false}));
    EXPECT_EQ(PairsShown(counts, 3), (std::vector<bool>{false, true, true, true, false, false}));
    EXPECT_EQ(PairsShown(counts, 60), (std::vector<bool>{false, true, true, true, true, true}));
    // The range covers only the pairs drawn; with none drawn, strongest is 0.
    EXPECT_EQ(RangeShown(counts, PairsShown(counts, 60)).strongest, 5);
    EXPECT_EQ(RangeShown(counts, PairsShown(counts, 60)).weakest, 1);
    EXPECT_EQ(RangeShown(counts, PairsShown(counts, 2)).weakest, 5);
    EXPECT_EQ(RangeShown(counts, std::vector<bool>(6, false)).strongest, 0);
    // The keywords a map of the strongest pairs places: those of the pairs drawn, in order.
    // Pairs: 1-2 share 3, 3-4 share 2, 1-3 and 2-3 one; the fifth keyword shares nothing.
    const std::vector<QString> lists{S(u"a,b,c,"), S(u"a,b,c,"), S(u"a,d,e,"), S(u"d,e,"), S(u"z,")};
    EXPECT_EQ(KeywordsOfStrongestPairs(lists, 1), (std::vector<int>{1, 2}));
    EXPECT_EQ(KeywordsOfStrongestPairs(lists, 2), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(KeywordsOfStrongestPairs(lists, 60), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(KeywordsOfStrongestPairs({S(u"a,"), S(u"b,")}, 60).empty());
    // Each row gives the current limit, the more flag, the number of pairs that share documents,
    // and the expected next limit; e.g. going up from 40 stops at 45 when only 45 pairs share.
    const struct {
        int limit;
        bool more;
        int sharing, next;
    } limits[] = {{60, true, 435, 75}, {60, false, 435, 48}, {1, true, 435, 2}, {2, false, 435, 1},
                  {1, false, 435, 1},  {40, true, 45, 45},   {4, true, 100, 5}};
    for (const auto& l : limits) EXPECT_EQ(NextPairLimit(l.limit, l.more, l.sharing), l.next) << l.limit << l.more;
}

TEST(MapGeometry, PlacesLabelsOnTheEllipse)
{
    const MapEllipse e = MapEllipse::forWindow(7300, 6200); // halfW 3000, halfH 2500
    const auto one = CirclePositions(1, e);
    EXPECT_NEAR(one[1].x(), 3300, 1e-9);
    EXPECT_NEAR(one[1].y(), 2300, 1e-9);
    const auto two = CirclePositions(2, e);
    EXPECT_NEAR(two[2].x(), 3000, 1e-9);
    EXPECT_NEAR(two[2].y(), 400, 1e-9);
    const auto ring = CirclePositions(16, e);
    EXPECT_NEAR(ring[1].x(), 3900, 1e-9);
    EXPECT_NEAR(ring[6].y(), 4000, 1e-9);
    EXPECT_NEAR(ring[7].y(), 400, 1e-9);
    // The expected positions use the same 3.14 and 6.28 as the positions themselves, which is what
    // makes the 1e-9 tolerance hold.
    EXPECT_NEAR(ring[8].x(), 3000 + 3000 * std::sin(2 * 3.14 / 10), 1e-9);
    const auto even = EvenPositions(4, e);
    EXPECT_NEAR(even[1].y(), 400, 1e-9);
    EXPECT_NEAR(even[2].x(), 3000 + 3000 * std::sin(6.28 / 4), 1e-9);
}

TEST(MapGeometry, ListLayoutRowsScalesAndPulling)
{
    QStringList caps{S(u"ab (2)"), S(u"c (0)"), S(u"def (1)")};
    // Cells are 1-based. A label counted 0 is not shown, but it still takes its place on the row:
    // the third label starts 190 × 5 past the second, whose caption "c (0)" is five characters
    // long.
    const ListLayout l = LayListLabels(caps, 10000);
    EXPECT_EQ(l.labelsUsed, 100);
    EXPECT_TRUE(l.cells[1].shown);
    EXPECT_EQ(l.cells[1].pos, QPointF(200, 400));
    EXPECT_FALSE(l.cells[2].shown);
    EXPECT_EQ(l.cells[3].pos, QPointF(200 + 190 * 5, 400)); // x grows by the caption of the label before
    QStringList many;
    for (int i = 0; i < 100; ++i) many << S(u"キーワード (5)");
    // At width 3000 fewer than 100 labels fit; rows are 600 apart, so the last label used lies on
    // the ninth row, at 400 + 600 × 8.
    const ListLayout full = LayListLabels(many, 3000);
    EXPECT_LT(full.labelsUsed, 100);
    EXPECT_EQ(full.cells[full.labelsUsed].pos.y(), 400 + 600 * 8);

    // With the labels' real widths (300 twips a character) no label passes the right edge or
    // covers the one before it.
    auto width = [](const QString& c) { return 300.0 * c.size(); };
    // A width function, when given, is used to place labels by their real widths.
    const ListLayout real = LayListLabels(many, 5000, width);
    ASSERT_GT(real.labelsUsed, 3);
    for (int i = 1; i <= real.labelsUsed; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(real.cells[i].pos.x() + width(many[i - 1]), 5000);
        if (i > 1 && real.cells[i].pos.y() == real.cells[i - 1].pos.y())
            EXPECT_GE(real.cells[i].pos.x(), real.cells[i - 1].pos.x() + width(many[i - 2]));
    }

    // A step down and then a step up return to exactly 1.0; the check is an exact equality, not a
    // tolerance.
    EXPECT_EQ(ScaleStep(ScaleStep(1, 0.81), 1.21), 1.0);
    EXPECT_NEAR(ScaleStep(1, 1.21), 1.21, 1e-12);
    // The three calls check the full move from the origin, no move at (7000, −7000), and half the
    // x move at (3500, 0).
    EXPECT_EQ(PullMove({0, 0}, {100, 50}, 10000, 10000), QPointF(100, 50));
    EXPECT_EQ(PullMove({7000, -7000}, {100, 50}, 10000, 10000), QPointF(0, 0));
    EXPECT_NEAR(PullMove({3500, 0}, {100, 50}, 10000, 10000).x(), 50, 1e-9);
}

TEST(WindowLayout, ResizeAndSplitter)
{
    // In a 12000 × 9000 window the tree takes 3000 of the width and the full height less 948 and
    // 700; the splitter sits at 3000 and the browser starts 40 to its right.
    PaneLayout l = ResizeLayout(12000, 9000, 528, 420, 0);
    EXPECT_EQ(l.tree.left, 0);
    EXPECT_EQ(l.tree.width, 3000);
    EXPECT_EQ(l.tree.height, 9000 - 948 - 700);
    EXPECT_EQ(l.splitter.left, 3000);
    EXPECT_EQ(l.browser.left, 3040);
    EXPECT_EQ(l.browser.width, 8800);
    EXPECT_EQ(l.mapTop, 528 + 70);

    // Sizes below 1000 are raised to 1000. The tree height computed there would be negative, so
    // the last argument, 1234, is kept as the tree's height.
    const PaneLayout small = ResizeLayout(800, 600, 528, 420, 1234);
    EXPECT_EQ(small.windowWidth, 1000);
    EXPECT_EQ(small.windowHeight, 1000);
    EXPECT_EQ(small.tree.height, 1234); // a negative height is not applied

    const struct {
        int width, x, bounded;
    } splits[] = {{12000, 800, 1500}, {12000, 11500, 10500}, {2500, 2000, 1000}, {12000, 4000, 4000}};
    for (const auto& c : splits) {
        PaneLayout p = ResizeLayout(c.width, 9000, 528, 420, 0);
        EXPECT_EQ(SizeControls(p, c.x), c.bounded);
    }
    // Moving the splitter to 4000 shifts the browser to 4040 with width 7860, and the title 20
    // further in.
    SizeControls(l, 4000);
    EXPECT_EQ(l.browser.left, 4040);
    EXPECT_EQ(l.browser.width, 7860);
    EXPECT_EQ(l.title1.left, 4060);
    EXPECT_EQ(l.title1.width, 7820);
    EXPECT_EQ(l.option1Left, 5560);
    EXPECT_EQ(l.option2Left, 6560);
    // The drag bar is held within 0 and the given limit.
    EXPECT_EQ(DragBarLeft(-5, 9000), 0);
    EXPECT_EQ(DragBarLeft(9500, 9000), 9000);
}
