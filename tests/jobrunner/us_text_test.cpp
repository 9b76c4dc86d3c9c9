#include "jobrunner/UsBibliography.h"
#include "jobrunner/UsListRows.h"
#include "jobrunner/UsTextLayout.h"
#include "support/Text.h"
#include "support/UsDocFolder.h"

#include <gtest/gtest.h>
#include <map>

using namespace tovrin::jobrunner;

namespace {

using tovrin::test::S;

using tovrin::test::us::tagLine;

// One millimetre per character: layout rules become easy to follow.
double charWidth(const QString& s) { return double(s.size()); }

} // namespace

TEST(UsBibliography, ReadsSingleFieldsBlocksAndEntries)
{
    const QStringList lines = {
        tagLine(S("[11]PATENT:"), S("5,123,456")),
        // Marks around the tag: the value is taken from column 28 of the cleaned line.
        S("<H0>[45]ISSUE_DATE:</H0>") + QString(12, QLatin1Char(' ')) + S("Jun. 2, 1998"),
        tagLine(S("[21]APPL._NO:"), S("08/111,222")), tagLine(S("[22]FILING_DATE:"), S("Mar. 3, 1996")),
        tagLine(S("[54]TITLE_OF_INVENTION:"), S("Sheet feeding")), tagLine(QString(), S("apparatus with")),
        tagLine(QString(), S("a roller")), tagLine(S("[76]INVENTOR:"), QString()),
        tagLine(QString(), S("-Hanako Kita, Springfield")), tagLine(QString(), S("  no entry here")),
        tagLine(QString(), S("-Taro Minami, Shelbyville")), tagLine(S("[73]ASSIGNEE:"), S("-Alpha Widgets Inc.")),
        tagLine(QString(), S("-Beta Rollers Co.")), tagLine(QString(), S("-Gamma Paper Ltd.")),
        tagLine(S("[52]U.S._CLASS:"), S("271/ 10.01")), tagLine(QString(), S("271 / 121")),
        tagLine(QString(), QString()), tagLine(S("[51]IPC_CLASS:"), S("B65H 3/06")), tagLine(QString(), QString()),
        tagLine(QString(), S("B65H 5/ 06")), tagLine(S("NUMBER_OF_CLAIMS:"), S("12")),
        tagLine(S("TOTAL_PATENT_PAGES:"), S("9")),
        tagLine(S("[11]PATENT:"), S("5,123,457")), // a later line replaces the number
    };
    QString last;
    const UsRecord r = parseUsBibliography(lines, &last);
    EXPECT_EQ(r.PatentNumber, S("5,123,457"));
    EXPECT_EQ(r.IssueDate, S("Jun. 2, 1998")); // marks removed before the tag is searched
    EXPECT_EQ(r.ApplicationNumber, S("08/111,222"));
    EXPECT_EQ(r.FilingDate, S("Mar. 3, 1996"));
    EXPECT_EQ(r.Title, S("Sheet feeding apparatus with a roller"));
    EXPECT_EQ(r.InventorList, S(" <Hanako Kita, Springfield><Taro Minami, Shelbyville>"));
    EXPECT_EQ(r.AssigneeList, S("Alpha Widgets Inc.; Beta Rollers Co.; Gamma Paper Ltd."));
    EXPECT_EQ(r.UsClassList, S("271/10.01;  271/121;  ")); // the blank continuation adds a separator
    EXPECT_EQ(r.IpcClassList, S("B65H3/06;  B65H5/06"));   // but not to the IPC list
    EXPECT_EQ(r.ClaimCount, S("12"));
    EXPECT_EQ(r.PageCount, S("9"));
    EXPECT_EQ(last, lines.last());
}

TEST(UsBibliography, ShortAndUntaggedLinesGiveEmptyFields)
{
    const UsRecord r = parseUsBibliography({S("[11]PATENT:"), S(""), S("x"), S("garbage line without tags")});
    EXPECT_TRUE(r.PatentNumber.isEmpty()); // value starts at column 28
    EXPECT_TRUE(r.Title.isEmpty());
    EXPECT_TRUE(parseUsBibliography({}).AssigneeList.isEmpty());
    // An assignee block without entry lines leaves the list empty.
    EXPECT_TRUE(parseUsBibliography({tagLine(S("[73]ASSIGNEE:"), S("Alpha"))}).AssigneeList.isEmpty());
}

TEST(UsListRows, AbstractAndClaimsTexts)
{
    EXPECT_EQ(usAbstractText(S("junk [57]ABST<H0>RACT: A roller feeds. ")), S("ABSTRACT: A roller feeds. "));
    EXPECT_EQ(usAbstractText(S("no tag here ")), S("no tag here "));
    EXPECT_FALSE(usAbstractText(S("[57]ABSTRACT: x SUMMARY: y ")).has_value());
    EXPECT_FALSE(usAbstractText(S("CLAIMS: 1. A thing ")).has_value());
    EXPECT_EQ(usClaimsText(S("<H0>CLAIMS:</H0>1. A roller. ")), S("CLAIMS: 1. A roller. "));
}

TEST(UsListRows, SerialAndAssigneeColumn)
{
    EXPECT_EQ(usListSerial(7), S("007"));
    EXPECT_EQ(usListSerial(1234), S("234"));
    const QString shortCol = usAssigneeColumn(S("Ab;Cd"));
    EXPECT_EQ(shortCol, S("Ab；Cd") + QString(17, QChar(0x3000)));
    EXPECT_EQ(shortCol.size(), 22);
    EXPECT_EQ(usAssigneeColumn(S("A    B")), S("A　　B") + QString(18, QChar(0x3000)));
    EXPECT_EQ(usAssigneeColumn(S("Alpha Widgets International Incorporated")), S("Alpha Widgets Internat"));
    EXPECT_EQ(usAssigneeColumn(S("Alpha Widgets International Incorporated")).size(), 22);
}

TEST(UsListRows, ListAbstractLine)
{
    // Ten characters give no line, eleven do.
    EXPECT_FALSE(usListAbstractLine(UsListKind::Text, S("ABSTRACT: "), S("T")).has_value());
    EXPECT_EQ(usListAbstractLine(UsListKind::Text, S("ABSTRACT: x"), S("T")), S("T；ABSTRACT: x"));
    // The heading goes, the first sentence stays.
    EXPECT_EQ(usListAbstractLine(UsListKind::Text, S("【要約】紙を送る。二文目。 "), S("Feeder")),
              S("Feeder；紙を送る。"));
    EXPECT_EQ(usListAbstractLine(UsListKind::Html, S("【要約】紙を<送る>。二文目。 "), S("A & B")),
              S("<B>A &amp; B</B>；紙を&lt;送る&gt;。"));
    EXPECT_EQ(usNoAbstractLine(UsListKind::Text, S("Feeder")), S("Feeder；(分野，要約，手段なし)"));
    EXPECT_EQ(usNoAbstractLine(UsListKind::Html, S("<i>")), S("<B>&lt;i&gt;</B>；(分野，要約，手段なし)"));
}

TEST(UsListRows, RowsOfTheTwoListsShowTheNumberWithoutAnEmptyLink)
{
    UsRecord r;
    r.PatentNumber = S("5,123,456");
    r.AssigneeList = S("Alpha <Co>");
    const QString col = S("Alpha &lt;Co&gt;") + QString(12, QChar(0x3000));
    EXPECT_EQ(usListRowLines(UsListKind::Html, 3, r), (QStringList{S("<BR>"), S("003 ") + col + S("*5,123,456 <BR>")}));
    EXPECT_EQ(usListRowLines(UsListKind::Text, 3, r),
              (QStringList{QString(), S("003 Alpha <Co>") + QString(12, QChar(0x3000)) + S("*5,123,456 ")}));
}

TEST(UsListRows, FitClassLists)
{
    const QString u60 = S("U234567890;  ") + QString(47, QLatin1Char('u')); // 60
    const QString i110 = S("I1;  I2;  ") + QString(100, QLatin1Char('i'));  // 110
    struct Case {
        const char* name;
        QString us, ipc, wantUs, wantIpc;
    } cases[] = {
        {"narrow stays", S("A;  B"), S("C;  D"), S("A;  B"), S("C;  D")},
        {"ipc shortened", u60, S("I1;  I2;  ") + QString(100, QLatin1Char('i')), u60, S("I1;  I2 +")},
        {"us shortened", S("U1;  ") + QString(170, QLatin1Char('u')), S("I1;  I2"), S("U1 +"), S("I1;  I2")},
        {"both shortened", S("U1;  ") + QString(90, QLatin1Char('u')), i110, S("U1 +"), S("I1;  I2 +")},
        // A list of one entry is cut within it, at a character: each part keeps under 83 mm.
        {"single entries cut", QString(100, QLatin1Char('u')), QString(90, QLatin1Char('i')),
         QString(82, QLatin1Char('u')) + S(" +"), QString(82, QLatin1Char('i')) + S(" +")},
        // Codes written on one line (their blanks gone, no separator left): cut at a code's end.
        {"codes on one line", S("514/312;").repeated(12) + S("546/153"), S("C07D215/22;").repeated(8) + S("A61K31/47"),
         S("514/312;").repeated(10).chopped(1) + S(" +"), S("C07D215/22;").repeated(7).chopped(1) + S(" +")},
        // Only a list that lost something is marked: the narrow one stays as it was.
        {"one entry shortened, the other whole", S("U1;  U2"), QString(170, QLatin1Char('i')), S("U1;  U2"),
         QString(166 - 7 - 1, QLatin1Char('i')) + S(" +")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fitClassLists(c.us, c.ipc, charWidth);
        EXPECT_EQ(c.us, c.wantUs);
        EXPECT_EQ(c.ipc, c.wantIpc);
    }
    // A paper narrower than the line: the wider list gives way until the whole line fits, marks
    // and all.
    QString us = S("514/312;").repeated(6).chopped(1), ipc = S("C07D215/22");
    fitClassLists(us, ipc, charWidth, 40);
    EXPECT_LE(charWidth(usClassLine(us, ipc)), 40);
    EXPECT_EQ(us, S("514/312;").repeated(3).chopped(1) + S(" +"));
    EXPECT_EQ(ipc, S("C07D215/22"));
    EXPECT_EQ(usClassLine(S("A"), S("B +")), S("A   <B +>"));
}

TEST(UsTextLayout, TitleLinesAreStretchedButTheLast)
{
    UsBand band;
    band.top = 92;
    EXPECT_EQ(wrapUsTitle(S("Short title "), band, charWidth).front().text, S("Short title "));

    UsBand band2;
    QString title;
    for (int i = 0; i < 30; ++i) title += S("word ");
    const auto lines = wrapUsTitle(title, band2, charWidth);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_GT(charWidth(lines[0].text), 82.0); // widened just past the limit
    EXPECT_LE(charWidth(lines[0].text), 83.0);
    EXPECT_EQ(lines[1].text, title.right(lines[1].text.size())); // last one as collected
    EXPECT_DOUBLE_EQ(lines[0].x, 17.0);
    EXPECT_DOUBLE_EQ(lines[0].y, 16.5 + 3.9);
    EXPECT_DOUBLE_EQ(lines[1].y, 16.5 + 7.8);
}

TEST(UsTextLayout, JustifiedLinesHyphenateWordsButNotNumbers)
{
    struct Case {
        const char* name;
        QString text;
        QString wantFirstEnd;
    } cases[] = {
        // 40 mm of short words, then a long word: split after 8 characters.
        {"narrow line",
         QString(9, QLatin1Char('x')).append(QLatin1Char(' ')).repeated(4) + QString(60, QLatin1Char('L')) + S(" "),
         S("LLLLLLLL-")},
        // 65 mm: split after 4 characters.
        {"middle line", S("abcd ").repeated(13) + QString(60, QLatin1Char('L')) + S(" "), S("LLLL-")},
        // A word that begins with a digit is never split.
        {"digit word", S("abcd ").repeated(13) + S("1") + QString(59, QLatin1Char('L')) + S(" "), S("abcd")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UsBand band;
        const auto lines = wrapUsJustified(c.text, band, false, charWidth);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_TRUE(lines[0].text.endsWith(c.wantFirstEnd)) << qPrintable(lines[0].text);
        EXPECT_LE(charWidth(lines[0].text), 83.0); // widened to just past 80 mm plus the allowance
    }
}

TEST(UsTextLayout, FullBandEndsWithPlusAndStops)
{
    UsBand band;
    const QString text = S("word ").repeated(16 * 40);
    const auto lines = wrapUsJustified(text, band, false, charWidth);
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_TRUE(band.ended);
    EXPECT_TRUE(lines.back().text.endsWith(S(" +")));
    EXPECT_FALSE(lines[35 - 1].text.endsWith(S(" +")));
    EXPECT_DOUBLE_EQ(lines[18].x, 107.0); // second column
    EXPECT_DOUBLE_EQ(lines[18].y, 17.0 + 3.9);
    EXPECT_FALSE(band.nextLine());
}

// An abstract whose last line leaves no room for the claims after it (the band's last line, or
// the one before, the claims' blank line taking the last) ends with " +"; elsewhere, or with
// nothing after it, it does not.
TEST(UsTextLayout, AbstractThatLeavesNoRoomForTheClaimsEndsWithPlus)
{
    std::map<size_t, int> wordsFor; // lines the abstract takes -> most words that take them
    for (int n = 1; n <= 16 * 40; ++n) {
        UsBand band;
        const size_t lines = wrapUsJustified(S("word ").repeated(n), band, false, charWidth).size();
        if (!band.ended) wordsFor[lines] = n; // the whole text in the band
    }
    for (const size_t lines : {34u, 35u, 36u}) {
        ASSERT_TRUE(wordsFor.count(lines));
        for (const bool follows : {false, true}) {
            SCOPED_TRACE(testing::Message() << lines << " lines, claims after: " << follows);
            UsBand band;
            const auto out = wrapUsJustified(S("word ").repeated(wordsFor[lines]), band, false, charWidth, follows);
            ASSERT_EQ(out.size(), lines);
            EXPECT_EQ(out.back().text.endsWith(S(" +")), follows && lines >= 35);
            EXPECT_FALSE(out[lines - 2].text.endsWith(S(" +")));
        }
    }
}

// A word no line holds (a chemical name) is broken within its column: after its last "-" that
// the line can take, else at the column's edge; nothing passes the column, nothing is lost.
TEST(UsTextLayout, WordWiderThanALineBreaksWithinItsColumn)
{
    const QString chemical = tovrin::test::us::chemicalName();
    struct Case {
        const char* name;
        QString text;
        QStringList wantEnds; // how the first lines end
    } cases[] = {
        {"hyphens, then letters",
         S("1. A compound ") + chemical + S(" as dye. "),
         {S("-methylphenyl)-"), S("6-methylpyrimidin-4-ylaminothiazole-5-")}},
        {"no hyphen",
         S("x ") + QString(200, QLatin1Char('L')) + S(" end "),
         {QString(78, QLatin1Char('L')), QString(80, QLatin1Char('L'))}},
        {"begins with a digit",
         S("1") + QString(120, QLatin1Char('9')) + S(" "),
         {S("1") + QString(79, QLatin1Char('9'))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UsBand band;
        band.top = 92;
        const auto lines = wrapUsJustified(c.text, band, true, charWidth);
        QString joined;
        for (size_t i = 0; i < lines.size(); ++i) {
            const auto& l = lines[i];
            SCOPED_TRACE(l.text.toStdString());
            EXPECT_LE(l.x + charWidth(l.text), l.x + 83.5); // 80 mm, its allowance and one widening blank
            EXPECT_DOUBLE_EQ(l.x, 17.0);
            if (i < size_t(c.wantEnds.size())) EXPECT_TRUE(l.text.endsWith(c.wantEnds[int(i)]));
            joined += l.text;
        }
        EXPECT_EQ(joined.remove(QLatin1Char(' ')), QString(c.text).remove(QLatin1Char(' ')));
    }
    // In the second column as well; and a title's word wider than its 82 mm.
    UsBand band;
    band.k = 17;
    const auto lines = wrapUsJustified(QString(150, QLatin1Char('L')) + S(" "), band, false, charWidth);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].x, 107.0);
    EXPECT_EQ(lines[1].text.trimmed(), QString(70, QLatin1Char('L')));
    UsBand titleBand;
    const auto title = wrapUsTitle(S("Dye of ") + QString(100, QLatin1Char('T')) + S(" "), titleBand, charWidth);
    ASSERT_EQ(title.size(), 2u);
    EXPECT_LE(charWidth(title[0].text), 83.0);
    EXPECT_EQ(QString(title[0].text + title[1].text).remove(QLatin1Char(' ')),
              S("Dyeof") + QString(100, QLatin1Char('T')));
}

// A title that runs past the first column's foot goes on in the second column, never over the
// first column's lines.
TEST(UsTextLayout, LongTitleGoesOnInTheSecondColumn)
{
    UsBand band;
    band.lines = 2;
    const auto lines = wrapUsTitle(S("word ").repeated(60), band, charWidth);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_DOUBLE_EQ(lines[1].x, 17.0);
    EXPECT_DOUBLE_EQ(lines[2].x, 107.0);
    EXPECT_DOUBLE_EQ(lines[2].y, lines[0].y);
}

TEST(UsTextLayout, CompactPiecesStopAtLine69)
{
    int n = 0;
    auto pieces = usCompactPieces(QString(250, QLatin1Char('a')), n, 183, charWidth).lines;
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].text.size(), 102);
    EXPECT_DOUBLE_EQ(pieces[2].y, 12.0);
    EXPECT_EQ(n, 3);
    n = 67;
    const auto full = usCompactPieces(QString(500, QLatin1Char('a')), n, 183, charWidth);
    ASSERT_EQ(full.lines.size(), 2u);
    EXPECT_TRUE(full.full);
    EXPECT_TRUE(full.lines[1].text.endsWith(QLatin1Char('+')));
    EXPECT_EQ(n, 69);
}

// Pieces too wide for the paper break where it ends, and the text goes on on the next line: the
// pieces joined are the text, none wider than the room, none longer than 102 characters.
TEST(UsTextLayout, CompactLinesBreakAtThePapersEdge)
{
    // "W" two millimetres wide, every other character one.
    const UsWidthFn width = [](const QString& s) { return double(s.size() + s.count(QLatin1Char('W'))); };
    const QString text = QString(60, QLatin1Char('W')) + QString(200, QLatin1Char('i')) + QStringLiteral("WW ii");
    int n = 10;
    const auto t = usCompactPieces(text, n, 100, width);
    QString joined;
    for (const auto& l : t.lines) {
        SCOPED_TRACE(l.text.toStdString());
        EXPECT_LE(width(l.text), 100);
        EXPECT_LE(l.text.size(), 102);
        EXPECT_DOUBLE_EQ(l.x, 17);
        joined += l.text;
    }
    EXPECT_EQ(joined, text);
    ASSERT_GE(t.lines.size(), 2u);
    EXPECT_EQ(t.lines[0].text, QString(50, QLatin1Char('W'))); // 100 mm
    EXPECT_EQ(t.lines[1].text, QString(10, QLatin1Char('W')) + QString(80, QLatin1Char('i')));
    EXPECT_EQ(t.lines[2].text.size(), 100);
    EXPECT_DOUBLE_EQ(t.lines[1].y, 4.0 * 12);
    EXPECT_EQ(n, 10 + int(t.lines.size()));
    EXPECT_FALSE(t.full);

    // Parties and titles break after a blank; the page's last line still ends the entry, with its
    // "+" on the paper.
    n = 0;
    const auto names = usCompactLines(QStringLiteral("Alpha Beta Gamma Delta"), n, 0, true, 12, charWidth);
    ASSERT_EQ(names.lines.size(), 2u);
    EXPECT_EQ(names.lines[0].text, QStringLiteral("Alpha Beta "));
    EXPECT_EQ(names.lines[1].text, QStringLiteral("Gamma Delta"));
    n = 67;
    const auto last = usCompactLines(QString(30, QLatin1Char('a')), n, 0, true, 12, charWidth);
    ASSERT_EQ(last.lines.size(), 2u);
    EXPECT_TRUE(last.full);
    EXPECT_EQ(last.lines[1].text, QString(11, QLatin1Char('a')) + QLatin1Char('+'));
    EXPECT_EQ(n, 69);
}

// A parties line of several lines moves the class line and the text down; the columns give up the
// lines that would pass the band's foot. So does a band that starts lower under a page head of two
// lines.
TEST(UsTextLayout, BandUnderALongPartiesLine)
{
    const double head = 9 * 25.4 / 72;
    const struct {
        int extra;
        double drop;
        int lines;
    } cases[] = {{0, 0, 18}, {1, 0, 18},    {2, 0, 16},    {3, 0, 15},
                 {5, 0, 13}, {0, head, 18}, {1, head, 17}, {2, head, 16}};
    for (const auto& [extra, drop, lines] : cases) {
        SCOPED_TRACE(extra);
        SCOPED_TRACE(drop);
        UsBand band;
        band.top = 92 + drop;
        band.drop = drop;
        band.moveDown(extra, 4.0);
        EXPECT_EQ(band.lines, lines);
        EXPECT_DOUBLE_EQ(band.shift, 4.0 * extra);
        const auto out =
            wrapUsJustified(QString(400, QLatin1Char('x')).replace(QStringLiteral("xxxxx"), QStringLiteral("xxxx ")),
                            band, false, charWidth);
        ASSERT_FALSE(out.empty());
        EXPECT_DOUBLE_EQ(out.front().y, 92 + drop + 4.0 * extra + 17 + 3.9);
        // The last line of a column stays above the band's rule (5 mm past the band's 92 mm).
        for (const auto& l : out) EXPECT_LE(l.y + 3.9, 92 + 92 + 5 - 1) << l.y;
    }
}

TEST(UsListRows, HeadAndTailLines)
{
    UsListFrame f{3, 2, S("us.htm"), S("Team <A>"), S("Tovrin"), S("V8.342"), S("srv.example")};
    const QStringList html = usListHeadLines(ListKind::Html, f);
    EXPECT_EQ(html.mid(0, 7), (QStringList{S("<HTML>"), S("<HEAD>"), S("<TITLE>特許リスト</TITLE>"), S("</HEAD>"),
                                           S("<BODY BGCOLOR=\"#FFFFFFFF\" >"), S("<FONT SIZE=3>"), S("<TT>")}));
    EXPECT_EQ(html[7], S("特許リスト 　( 3件) 【新しい順】 us.htm  (Team &lt;A&gt;)  Tovrin V8.342　<A HREF=\"http://"
                         "srv.example/pat_www/logoff\">【Morvelログオフ】</a>"));
    EXPECT_EQ(
        html.mid(8),
        (QStringList{S("<BR>"), S("　注．２行目は，題名；分野（または要約，手段）が書かれています。"), S("<BR>"),
                     S("　注．番号部分をクリックすると，Morvel/Webに接続し抄録や明細書を見られます。"), S("<BR>")}));
    f.outputOrder = 1;
    EXPECT_EQ(usListHeadLines(ListKind::Text, f),
              QStringList{S("特許リスト 　( 3件) 【古い順】 us.htm  (Team <A>)  Tovrin V8.342")});
    EXPECT_EQ(usListHeadLines(ListKind::Rows, f).size(), 2);
    EXPECT_EQ(usListTailLines(ListKind::Rows, f), (QStringList{QString(), S("--- End of Data ---     ")}));
    EXPECT_EQ(
        usListTailLines(ListKind::Html, f),
        (QStringList{S("<BR>　--- End of Data ---     Tovrin V8.342　<A HREF=\"http://srv.example/pat_www/logoff\">"
                       "【Morvelログオフ】</a>"),
                     S("</BODY></HTML>")}));
}
