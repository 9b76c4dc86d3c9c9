/*
 * Tests the citation analysis from reading citing-table rows through owner merging to the HTML
 * report and the paper chart. MakeNumberLink turns one patent number into a link and may ask how
 * to write it. CitingTableCursor reads rows from page HTML. OwnerMerger groups the rows' owners,
 * stopping at each similar name until answer() is given and run() is called again. RankOwners
 * orders the owners for ReportLines and ChartOps. Helpers build tables from row specs, and Asked
 * stands in for the text prompt by replaying queued answers and recording each prompt and title.
 */
#include "citation/CitingPage.h"
#include "citation/NumberLink.h"
#include "citation/OwnerChart.h"
#include "citation/OwnerMerge.h"
#include "citation/OwnerReport.h"
#include "support/ChartSheets.h"
#include "support/CitingPageBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace tovrin;
using namespace tovrin::citation;

namespace {

// Joins each row's builder HTML in the given order and adds no enclosing markup, so callers that
// need a table tag prepend it; an empty list gives an empty string.
QString table(const std::vector<test::CitingSpec>& rows)
{
    QString t;
    for (const auto& r : rows) t += test::CitingRowHtml(r);
    return t;
}

// A scripted AskText: prompts and titles collect every question in call order, and answers are
// used from the front, one per question.
struct Asked {
    QStringList prompts, titles;
    QStringList answers; // "<cancel>" for Cancel
    AskText fn()
    {
        // The lambda captures this, so the Asked object must outlive every use of the returned
        // function; the third argument is ignored.
        return [this](const QString& prompt, const QString& title, const QString&) -> std::optional<QString> {
            prompts << prompt;
            titles << title;
            // A question with no queued answer fails the test but is still answered with an empty
            // string, so the code under test goes on and later checks can still report.
            if (answers.isEmpty()) ADD_FAILURE() << "unexpected question: " << title.toStdString();
            const QString a = answers.isEmpty() ? QString() : answers.takeFirst();
            // Only the "<cancel>" marker becomes std::nullopt, the Cancel result; any other text,
            // including an empty one, is returned as typed.
            if (a == QLatin1String("<cancel>")) return std::nullopt;
            return a;
        };
    }
};

} // namespace

// MakeNumberLink takes the number by reference and rewrites it: the kind code is cut off
// (US6123456B1 becomes US6123456), and that shortened form is what the link shows.
TEST(NumberLink, LinksByPrefix)
{
    const QString patft =
        QStringLiteral("<A HREF=\"http://patft.uspto.gov/netacgi/nph-Parser?Sect1=PTO1&Sect2=HITOFF&d=PALL&p=1&"
                       "u=/netahtml/srchnum.htm&r=1&f=G&l=50&s1='6123456'.WKU.&OS=PN/6123456&RS=PN/6123456\" "
                       "target=\"_blank\">US6123456</A>");
    // none has no answers queued, so any question fails the test; the check at the end of this
    // block confirms that none of these numbers asked anything.
    Asked none;
    QString n = QStringLiteral("US6123456B1");
    EXPECT_EQ(MakeNumberLink(n, none.fn()), patft);
    EXPECT_EQ(n, QStringLiteral("US6123456"));
    n = QStringLiteral("US20010012345A1");
    EXPECT_TRUE(MakeNumberLink(n, none.fn())
                    .contains(QStringLiteral("appft1.uspto.gov/netacgi/nph-Parser?Sect1=PTO1&Sect2=HITOFF&d=PG01")));
    n = QStringLiteral("WO0123456A1");
    EXPECT_EQ(MakeNumberLink(n, none.fn()),
              QStringLiteral("&nbsp;&nbsp;<A HREF=\"http://v3.espacenet.com/dips/viewer?PN=WO0123456&CY=ep&"
                             "LG=en&DB=EPD\" target=\"_blank\">WO0123456</A>"));
    n = QStringLiteral("JP2001123456A");
    EXPECT_TRUE(MakeNumberLink(n, none.fn()).contains(QStringLiteral("PN=JP2001123456&")));
    // A number with no recognised country prefix comes back as plain text with no link.
    n = QStringLiteral("51234567");
    EXPECT_EQ(MakeNumberLink(n, none.fn()), QStringLiteral("51234567"));
    n = QStringLiteral("US61<b>x");
    EXPECT_EQ(MakeNumberLink(n, none.fn()), QStringLiteral("US61&lt;")); // cut at the kind code, then escaped
    EXPECT_TRUE(none.titles.isEmpty());

    // jp answers three questions in turn: a typed form, an empty answer and Cancel. The typed "JP
    // 09 012345" appears in the link as jp09012345, lower case with its blanks removed.
    Asked jp{{}, {}, {QStringLiteral("JP 09 012345"), QString(), QStringLiteral("<cancel>")}};
    n = QStringLiteral("JP0912345");
    EXPECT_TRUE(MakeNumberLink(n, jp.fn())
                    .endsWith(QStringLiteral("PN=jp09012345&CY=ep&LG=en&DB=EPD\" target=\"_blank\">jp09012345</A>")));
    EXPECT_EQ(jp.titles.value(0), QStringLiteral("日本の特許(公開)番号のEspacenet形式の決定"));
    // The prompt first shows the number as given, then the forms it might take, which lets the
    // user choose before typing.
    EXPECT_TRUE(jp.prompts.value(0).startsWith(
        QStringLiteral("原　型　JP0912345\r\n\r\n可能性　JP09012345\r\n\r\n　　　　　JP0912345\r\n")));
    // n is reset before each call because the call before it rewrote it.
    n = QStringLiteral("JP0912345");
    EXPECT_EQ(MakeNumberLink(n, jp.fn()), QStringLiteral("JP0912345")); // empty answer: plain
    n = QStringLiteral("JP0912345");
    EXPECT_EQ(MakeNumberLink(n, jp.fn()), QStringLiteral("JP0912345")); // Cancel: plain
}

// The rows of a citing table in the forms they come in: the service's upper case, today's lower
// case with quoted attributes, and the form the builder writes; each gives number, year, owner.
TEST(OwnerMerge, CitingRowsAreReadInAnyCase)
{
    // Each form is one row, written twice after a table tag, so the cursor has to step from the
    // end of one row into the next and then report that no third row exists.
    const struct {
        const char* name;
        QString row;
    } forms[] = {
        {"builder", test::CitingRowHtml({"US6000001B1", "20010105", "Sony Corporation"})},
        {"upper case",
         QStringLiteral(
             "<TR VALIGN=TOP><TD><A HREF=/cgi-bin/patgo.pl?patnum=US6000001><IMG SRC=/img/pdf.gif BORDER=0></A>"
             "US6000001&NBSP;B1</TD><TD>20010105&nbsp;</TD><TD>&nbsp;&NBSP;Sony Corporation</TD></TR>")},
        {"quoted",
         QStringLiteral(
             "<tr valign=\"top\"><td><a href=\"/cgi-bin/patgo.pl?patnum=US6000001\"><img src=\"/img/pdf.gif\" "
             "border=\"0\"></a>US6000001&nbsp;B1</td><td>20010105&nbsp;</td><td>&nbsp;&nbsp;Sony Corporation</td></tr>")},
        {"single quotes, closed image",
         QStringLiteral(
             "<tr><td><a href='x'><img src='y' border = '0' /></a>US6000001&nbsp;B1</td><td>20010105&nbsp;</td>"
             "<td>&nbsp;&nbsp;Sony Corporation</td></tr>")},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.name);
        CitingTableCursor cursor(QStringLiteral("<table border=1>") + f.row + f.row);
        CitingEntry e;
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(cursor.next(e));
            EXPECT_TRUE(e.number.startsWith(QStringLiteral("US6000001")));
            // The year is the first four digits of the date column, and the owner comes back with
            // the leading non-breaking spaces removed, whether they are written in upper or lower
            // case.
            EXPECT_EQ(e.yearText.toString(), QStringLiteral("2001"));
            EXPECT_EQ(e.owner.toString(), QStringLiteral("Sony Corporation"));
        }
        EXPECT_FALSE(cursor.next(e));
    }
    // An image with another border, or a border not closing the link, starts no row.
    EXPECT_EQ(CitingEntryCount(QStringLiteral("<img border=1></a>US1&nbsp;</td><td>20010105&nbsp;</td><td>&nbsp;X</td>"
                                              "<img border=0>US2&nbsp;</td><td>20010105&nbsp;</td><td>&nbsp;X</td>")),
              0);
}

// NormaliseOwnerName maps known long forms to one short form, ending in a blank, for each owner.
// It shortens company endings (Corporation to Corp., Company to Co.) and keeps only the first name
// when names are separated by a run of blanks.
TEST(OwnerMerge, NamesAreNormalised)
{
    const struct {
        const char* raw;
        const char* name;
    } cases[] = {
        {"International Business Machines Corporation", "ＩＢＭ "},
        {"Tokyo Shibaura Denki Kabushiki Kaisha", "Toshiba, K.K. "},
        {"Kabushiki Kaisha Toshiba", "Toshiba, K.K. "},
        {"Canon Kabushiki Kaisha", "Canon K.K. "},
        {"Xerox Corporation", "Xerox Corp. "},
        {"Motorola, Inc.", "Motorola, Inc. "},
        {"Hewlett-Packard Company", "Hewlett-Packard Co. "},
        {"Acme Tools Inc.   Beta Holdings", "Acme Tools Inc. "},
        // 40 characters, a blank at character 32: cut to 31, then the entity codes replaced.
        {"Abcdefghij Klmnopqrst A&#0038;B Wxyzabcd", "Abcdefghij Klmnopqrst A&B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormaliseOwnerName(QString::fromUtf8(c.raw)), QString::fromUtf8(c.name)) << c.raw;
    // YearColumn gives year − 1960 for years 1962 to 2060 (1962 gives 2, 2060 gives 100); 0 means
    // no usable year, for years out of range, non-digits, an empty string and "0000".
    EXPECT_EQ(YearColumn(QStringLiteral("1962")), 2);
    EXPECT_EQ(YearColumn(QStringLiteral("2060")), 100);
    for (const char* y : {"1961", "2061", "19x1", "", "0000"}) EXPECT_EQ(YearColumn(QString::fromLatin1(y)), 0) << y;
}

// Trace: US1 starts owner 0, US2 matches it apart from case, US3 and US4 start owners 1 and 2, US5
// is skipped, and US6 raises the first question as entry 6. After that answer, US7 and US8 start
// owners 3 and 4, and US9 raises the second question with the roles swapped because owner 0 now
// has the new name.
TEST(OwnerMerge, SameSimilarAndNewOwners)
{
    const std::vector<test::CitingSpec> rows{
        {"US1", "19990101", "Sony Corporation"},
        {"US2", "19990101", "SONY CORPORATION"}, // same, other case: no question
        {"US3", "20000101", "The Dow Chemical Company"},
        {"US4", "20000101", "The Boeing Company"},    // "The Boeing" against "The Dow Ch": new
        {"US5", "19610101", "Old Company"},           // year out of range: skipped
        {"US6", "20010101", "Sony Electronics Inc."}, // similar to Sony: question
        {"US7", "20010101", "Nippon Steel"},
        {"US8", "20010101", "Nippon Telegraph"}, // new
        {"US9", "20020101", "Sony Corporation"}, // after the rename: similar again
    };
    OwnerMerger m(table(rows));
    int entries = 0;
    // The callback runs once for each entry read and returning true lets the pass go on; it also
    // counts the skipped US5, which is why it is called six times before the question.
    ASSERT_EQ(m.run([&](int) {
        ++entries;
        return true;
    }),
              OwnerMerger::Step::Question);
    // questionExisting is the owner already held and questionNew is the incoming normalised name;
    // questionEntryIndex counts entries from 1.
    EXPECT_EQ(m.questionExisting(), QStringLiteral("Sony Corp. "));
    EXPECT_EQ(m.questionNew(), QStringLiteral("Sony Electronics Inc. "));
    EXPECT_EQ(m.questionEntryIndex(), 6);
    // SameNewName counts the entry to the existing owner and renames that owner to the new name,
    // as o[0].name shows after the run.
    m.answer(OwnerMerger::SameNewName);
    ASSERT_EQ(m.run(), OwnerMerger::Step::Question);
    EXPECT_EQ(m.questionExisting(), QStringLiteral("Sony Electronics Inc. "));
    EXPECT_EQ(m.questionNew(), QStringLiteral("Sony Corp. "));
    // Same counts the entry to the existing owner and keeps its current name, so owner 0 ends with
    // four numbers: US1, US2, US6 and US9.
    m.answer(OwnerMerger::Same);
    EXPECT_EQ(m.run(), OwnerMerger::Step::Done);

    const auto& o = m.owners();
    ASSERT_EQ(o.size(), 5u);
    EXPECT_EQ(o[0].name, QStringLiteral("Sony Electronics Inc. "));
    EXPECT_EQ(o[0].total, 4);
    // numbersIn takes a year column: 39 is 1999, which holds the first two rows.
    EXPECT_EQ(o[0].numbersIn(39), (QStringList{"US1", "US2"}));
    EXPECT_EQ(o[2].name, QStringLiteral("The Boeing Co. "));
    EXPECT_EQ(o[4].name, QStringLiteral("Nippon Telegraph "));
    EXPECT_EQ(m.skipped(), QStringList{QStringLiteral("US5")});
    EXPECT_EQ(entries, 6); // the first run stops at the sixth entry

    // Without checks a similar name is a new owner; answer 3 likewise.
    OwnerMerger quiet(table({rows[0], rows[5]}));
    // setNoCheck is called before run(), so this merger never stops to ask.
    quiet.setNoCheck();
    EXPECT_EQ(quiet.run(), OwnerMerger::Step::Done);
    EXPECT_EQ(quiet.owners().size(), 2u);
    OwnerMerger apart(table({rows[0], rows[5]}));
    ASSERT_EQ(apart.run(), OwnerMerger::Step::Question);
    // Different makes the entry a new owner and the pass continues to Done.
    apart.answer(OwnerMerger::Different);
    EXPECT_EQ(apart.run(), OwnerMerger::Step::Done);
    EXPECT_EQ(apart.owners().size(), 2u);
}

// The owner pass finds similar owners through its sorted names; it must pick the same owner as
// the word-by-word comparison with every owner in turn would.
TEST(OwnerMerge, IndexedSimilarSearchAgreesWithTheComparison)
{
    // The names are already in normalised form, so each owner keeps the name exactly as listed and
    // questionExisting can be compared with it directly.
    const QStringList names{"Sony Corp. ",   "SONYX Inc. ", "The Dow Chemical Co. ", "The Boeing Co. ",
                            "Nippon Steel ", "3M Co. ",     "Hewlett-Packard Co. ",  "sonic Ltd. ",
                            "The ",          "Nippon "};
    const QStringList probes{"Sony Electronics Inc. ",
                             "sony ",
                             "The Dow Ch ",
                             "The Boeing Aircraft ",
                             "Nippon Telegraph ",
                             "Nippon Steel Works ",
                             "3M ",
                             "Hewlett ",
                             "Hewlett-Packard Development ",
                             "SON ",
                             "The ",
                             "12 Corp. ",
                             "The Sony "};
    for (const QString& probe : probes) {
        SCOPED_TRACE(probe.toStdString());
        std::vector<test::CitingSpec> rows;
        // Each name becomes one row in 2000, and the probe comes last in 2001, so the probe is
        // entry names.size() + 1.
        for (int i = 0; i < names.size(); ++i) rows.push_back({QStringLiteral("US%1").arg(i), "20000101", names[i]});
        rows.push_back({"US99", "20010101", probe});
        const QString name = NormaliseOwnerName(probe);
        int expected = -1;
        bool exact = false;
        // A case-insensitive exact match means the probe is counted to that owner with no
        // question, so no similar owner is expected.
        for (int i = 0; i < names.size(); ++i) exact |= names[i].compare(name, Qt::CaseInsensitive) == 0;
        // The expected owner is the first listed name that SimilarOwnerNames accepts, which is the
        // one a linear scan would find; the merger must ask about that same owner.
        for (int i = 0; i < names.size() && expected < 0 && !exact; ++i)
            if (SimilarOwnerNames(name, names[i])) expected = i;
        // The names become owners in their order (questions among them answered "different").
        OwnerMerger m(table(rows));
        OwnerMerger::Step step = m.run();
        // Questions raised while the listed names are still being read (entries up to
        // names.size()) are answered Different, so every name becomes its own owner; the loop
        // stops at the probe's question or at Done.
        while (step == OwnerMerger::Step::Question && m.questionEntryIndex() <= names.size()) {
            m.answer(OwnerMerger::Different);
            step = m.run();
        }
        if (expected < 0) {
            EXPECT_EQ(step, OwnerMerger::Step::Done);
        } else {
            ASSERT_EQ(step, OwnerMerger::Step::Question);
            EXPECT_EQ(m.questionExisting(), names[expected]);
        }
    }
}

TEST(OwnerMerge, ExactScanCoversEveryOwnerAndAFullTableSkips)
{
    // The generated rows must all have owners that are neither equal nor similar, because the run
    // below reaches Done without a question.
    auto rows = test::GeneratedCiting(kMaxOwners + 2, kMaxOwners + 2);
    rows.push_back(rows[300]); // owner 301 again: counted to it without a question
    OwnerMerger m(table(rows));
    // Owners are capped at kMaxOwners: the two rows past the cap with new owners are skipped, but
    // the repeat of rows[300] is still counted because its owner already exists.
    EXPECT_EQ(m.run(), OwnerMerger::Step::Done);
    EXPECT_EQ(int(m.owners().size()), kMaxOwners);
    EXPECT_EQ(m.owners()[300].total, 2);
    // Skipped numbers are listed in the order they were read.
    EXPECT_EQ(m.skipped(), (QStringList{rows[kMaxOwners].number, rows[kMaxOwners + 1].number}));
}

TEST(OwnerReport, RankingSpanAndNames)
{
    // An Owner is built from a name, a stated total and (year column, number) pairs; the totals
    // are given here, not counted from the pairs.
    std::vector<Owner> owners{
        {"A ", 1, {{40, "US1"}}}, {"B ", 3, {{40, "US2"}, {100, "US3"}, {40, "US4"}}}, {"C ", 1, {{2, "US5"}}}};
    // RankOwners sorts by total with the largest first and keeps the input order on ties, so B (3)
    // comes first and A comes before C (both 1).
    const auto ranked = RankOwners(owners);
    ASSERT_EQ(ranked.size(), 3u);
    EXPECT_EQ(ranked[0].name, QStringLiteral("B "));
    EXPECT_EQ(ranked[1].name, QStringLiteral("A ")); // equal totals keep their order
    EXPECT_EQ(ranked[0].column(100), QStringList{QStringLiteral("US3")});
    // The span runs from the lowest to the highest column with any entry, 2 and 100 here; depth[c]
    // is the largest number of entries any one owner has in column c, so column 40 gives 2 from
    // B's US2 and US4.
    const auto span = FindYearSpan(ranked, 25);
    EXPECT_EQ(span.first, 2);
    EXPECT_EQ(span.last, 100);
    EXPECT_EQ(span.depth[40], 2);

    // The first word is shown bold at size 2 and the rest at size 1, followed by blank padding. A
    // blank is added after the hyphen so that "Hewlett-" can break.
    EXPECT_EQ(OwnerNameMarkup(QStringLiteral("Hewlett-Packard Co. ")),
              QStringLiteral("<font size=2><b>Hewlett- Packard</b></font><font size=1> Co. ") +
                  QString(41, QLatin1Char(' ')) + QStringLiteral("</font>"));
    // A first word too long for the cell is shortened (Semiconductor to Semicond.) while the
    // remaining words stay whole.
    EXPECT_TRUE(
        OwnerNameMarkup(QStringLiteral("Semiconductor Energy Laboratory "))
            .startsWith(QStringLiteral("<font size=2><b>Semicond.</b></font><font size=1> Energy Laboratory ")));
    // The first word ends at the blank and is HTML-escaped; the following "<x>" part falls outside
    // the bold run that this check looks at.
    EXPECT_TRUE(
        OwnerNameMarkup(QStringLiteral("AT&T <x> Corp. ")).startsWith(QStringLiteral("<font size=2><b>AT&amp;T</b>")));
}

TEST(OwnerReport, ReportLines)
{
    ReportData d;
    d.versionText = QStringLiteral("V8.342");
    d.firstTarget = QStringLiteral("US5123456");
    d.thirdCenterText = QStringLiteral("Acme <i>&</i> Sons");
    d.cited = {QStringLiteral("US4000001"), QStringLiteral("US4000002"), QStringLiteral("US4000003")};
    d.askComments = true;
    std::vector<Owner> owners;
    // Owner i has total 30 − i and 30 − i entries spread over columns 40, 41 and 42 by k % 3; the
    // totals strictly decrease, so ranking keeps this order.
    for (int i = 0; i < 30; ++i) owners.push_back({QStringLiteral("Owner%1 Co. ").arg(i), 30 - i, {}});
    for (int i = 0; i < 30; ++i)
        for (int k = 0; k < 30 - i; ++k)
            owners[size_t(i)].citing.emplace_back(40 + k % 3, QStringLiteral("US%1").arg(i * 100 + k));
    d.ranked = RankOwners(owners);
    d.skipped = {QStringLiteral("US9")};
    // With askComments set, ReportLines asks once for each cited patent. US4000001 gets an empty
    // answer and is asked again, then gets "Fuji <Corp>". US4000002 gets Cancel, which ends the
    // asking, so US4000003 is never asked and three questions are recorded in all.
    Asked ask{{}, {}, {QString(), QStringLiteral("Fuji <Corp>"), QStringLiteral("<cancel>")}};
    const QStringList lines = ReportLines(d, ask.fn());
    const QString all = lines.join(QLatin1Char('\n'));

    EXPECT_EQ(
        lines.value(6),
        QStringLiteral(
            "<center><font size=4 face=\"ＭＳ ゴシック\">引用特許分析</font>　　　<font size=1>作成；Patent Web + Tovrin V8.342"));
    EXPECT_TRUE(all.contains(QStringLiteral("引用特許分析</font>　")));
    EXPECT_TRUE(all.contains(QStringLiteral("作成；Patent Web + Tovrin V8.342")));
    // The third centre text is reduced to plain text before use: the tags are dropped and the
    // ampersand is escaped.
    EXPECT_TRUE(all.contains(QStringLiteral(">US5123456</A> Acme &amp; Sons　")));
    // Comments: an empty answer asks again, Cancel stops asking.
    EXPECT_EQ(ask.titles, (QStringList(3, kCommentTitle)));
    EXPECT_TRUE(all.contains(QStringLiteral(">US4000001</A>(Fuji &lt;Corp&gt;)　")));
    EXPECT_TRUE(all.contains(QStringLiteral(">US4000003</A>　</font><br>")));
    // Only 25 of the 30 ranked owners get a row in the table.
    EXPECT_EQ(all.count(QStringLiteral("<td bgcolor=#eeffff")), 25);
    EXPECT_TRUE(all.contains(QStringLiteral("<font size=2><b>Owner2</b>")));
    // Rank 3 is shaded, ranks 1 and 2 are not.
    const qsizetype row3 = all.indexOf(QStringLiteral("<b>Owner2</b>"));
    const qsizetype row4 = all.indexOf(QStringLiteral("<b>Owner3</b>"));
    EXPECT_TRUE(all.mid(row3, row4 - row3).contains(QStringLiteral("<td bgcolor=#ffeedd valign=top>")));
    EXPECT_FALSE(all.left(row3).contains(QStringLiteral("#ffeedd")));
    // Column 40 is labelled with its year, 2000, in the header cell.
    EXPECT_TRUE(all.contains(QStringLiteral("<td><center><font size=1>2000</td>")));
    EXPECT_TRUE(
        all.contains(QStringLiteral("　　　注４．共同権利者の場合は，先頭の権利者になっています。<br>\n　　　注５．")));
    // The skipped numbers are listed with their count.
    EXPECT_TRUE(all.contains(QStringLiteral("1件あります；US9<br>")));
    EXPECT_EQ(lines.last(), QStringLiteral("</body></html>"));

    // An empty ReportData has no owners and no cited patents; the ask function is empty, so
    // nothing may ask, and the report gives the no-citing line instead of a table.
    ReportData empty;
    empty.firstTarget = QStringLiteral("US5123456");
    const QString none = ReportLines(empty, {}).join(QLatin1Char('\n'));
    EXPECT_TRUE(none.contains(kNoCitingLine + QStringLiteral("\n<BR><BR>")));
    EXPECT_TRUE(none.contains(QStringLiteral("/Cited Patent なし</font><br>")));
    EXPECT_FALSE(none.contains(QStringLiteral("<table")));
    // CitPrintLines builds the separate printing page; it is checked here only for one of its
    // instructions.
    EXPECT_TRUE(CitPrintLines().contains(QStringLiteral("<b>３．Ａ３用紙を使う。</b><br>")));
}

TEST(OwnerChart, TwelveColumnsAndYearBands)
{
    std::vector<Owner> owners;
    // Owner 0 gets five entries in 2000 (column 40) and the others one each; every owner also gets
    // one in 2002, and 2001 is left empty.
    for (int i = 0; i < 30; ++i) owners.push_back({QStringLiteral("Owner%1 ").arg(i), 0, {}});
    for (int i = 0; i < 30; ++i) {
        const int n = i == 0 ? 5 : 1;
        for (int k = 0; k < n; ++k)
            owners[size_t(i)].citing.emplace_back(40, QStringLiteral("US%1B1").arg(6000000 + i * 10 + k));
        owners[size_t(i)].citing.emplace_back(42, QStringLiteral("US7%1").arg(i, 6, 10, QLatin1Char('0')));
        owners[size_t(i)].total = int(owners[size_t(i)].citing.size());
    }
    ChartData d;
    d.targetText = QStringLiteral("US5123456");
    d.ranked = RankOwners(owners);
    // ChartTextWidth is passed as the measure ChartOps uses to fit texts into columns.
    const auto ops = ChartOps(d, ChartTextWidth);
    QStringList texts;
    std::vector<double> bandYs;
    for (const auto& op : ops) {
        if (op.kind == ChartOp::Kind::Text) texts << op.text;
        else if (op.x1 == 15 && op.x2 == kChartGridRight && op.y1 == op.y2 && op.y1 < 130) bandYs.push_back(op.y1);
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("引用特許分析")));
    EXPECT_TRUE(texts.contains(QStringLiteral("対象；US5123456  ")));
    // Year 2000 holds five entries of one owner: 20 mm; 2001 is empty: 4 mm; 2002: 4 mm.
    EXPECT_EQ(bandYs, (std::vector<double>{10, 110, 106, 102}));
    EXPECT_TRUE(texts.contains(QStringLiteral(" 2000")));
    // Kind codes are dropped on the chart: US6000000B1 is drawn as US6000000.
    EXPECT_TRUE(texts.contains(QStringLiteral("US6000000")));
    // Twelve owners shown: the 13th is not.
    int nameLines = 0;
    // Owner name texts are size 9 between y 130 and 136 and at x 16 or more; the count is checked
    // together with the absence of Owner12 at the end.
    for (const auto& op : ops)
        if (op.kind == ChartOp::Kind::Text && op.y1 >= 130 && op.y1 <= 136 && op.size == 9 && op.x1 >= 16) ++nameLines;
    EXPECT_EQ(nameLines, 36);
    EXPECT_FALSE(texts.join(QString()).contains(QStringLiteral("Owner12")));
}

namespace {

// A chart of one leading owner with `entries` citing patents in each year column, and a second
// owner with one in the first year; each number names its year ("US6" + year + serial).
struct ChartCase {
    const char* name;
    std::vector<std::pair<int, int>> years; // year column, entries of the leading owner
    // The number of sheets the case is expected to fill.
    int sheets;
    std::vector<int> continued = {}; // year columns labelled again, in brackets, on a further sheet
};

// Fills numbers with the chart form of every citing number, in the form the chart should draw it.
// Each lead number is "US6" + year + a three-digit serial + "B1", so column 40 with k = 2 gives
// US62000002B1, and characters 3 to 6 give back its year. The second owner gets one number ending
// in 999 in the first year.
ChartData chartOf(const ChartCase& c, QStringList& numbers)
{
    Owner lead{QStringLiteral("Leading Co. "), 0, {}};
    for (const auto& [column, entries] : c.years)
        for (int k = 0; k < entries; ++k)
            lead.citing.emplace_back(column,
                                     QStringLiteral("US6%1%2B1").arg(1960 + column).arg(k, 3, 10, QLatin1Char('0')));
    Owner other{QStringLiteral("Other Co. "),
                0,
                {{c.years.front().first, QStringLiteral("US7%1999").arg(1960 + c.years.front().first)}}};
    lead.total = int(lead.citing.size());
    other.total = 1;
    for (const Owner& o : {lead, other})
        for (const auto& [column, number] : o.citing) numbers << ChartNumber(number);
    ChartData d;
    d.targetText = QStringLiteral("US5123456");
    // The second argument limits the ranking to the owners the chart shows.
    d.ranked = RankOwners({lead, other}, kChartOwners);
    return d;
}

} // namespace

// Years that need more than the frame's 120 mm go on over further sheets at 4 mm per entry; no
// label or number leaves the frame, each stands once, in its year's band, the years in order.
TEST(OwnerChart, EveryYearAndNumberStandsInsideTheFrameOfASheet)
{
    // The frame holds 120 mm at 4 mm per entry, which is 30 entries. Fifteen years of 20 mm fit
    // six to a sheet (6, 6, 3), and forty single years fit 30 to a sheet. A year of seventy after
    // one of ten takes 20 entries on sheet 1 beside the 40 mm year, 30 on sheet 2 and 20 on sheet
    // 3, so it is labelled again twice.
    const ChartCase cases[] = {
        {"one year", {{40, 1}}, 1},
        {"a year of five, an empty year, a year of one", {{40, 5}, {41, 0}, {42, 1}}, 1},
        {"fifteen years of five",
         [] {
             std::vector<std::pair<int, int>> y;
             for (int c = 40; c < 55; ++c) y.emplace_back(c, 5);
             return y;
         }(),
         3},
        {"forty years of one",
         [] {
             std::vector<std::pair<int, int>> y;
             for (int c = 30; c < 70; ++c) y.emplace_back(c, 1);
             return y;
         }(),
         2},
        {"one year of sixty", {{40, 60}}, 2, {40}},
        // 1999 and 28 entries of 2000 fill the first sheet; 17 more and 2001 stand on the second.
        {"a year taller than the frame between two others", {{39, 2}, {40, 45}, {41, 3}}, 2, {40}},
        {"a year of seventy after one of ten", {{39, 10}, {40, 70}}, 3, {40, 40}},
    };
    for (const ChartCase& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList numbers;
        const auto ops = ChartOps(chartOf(c, numbers), ChartTextWidth);
        // walkChart gives the sheet count, the faults found (texts outside the frame and the
        // like), the numbers in drawing order, the band each number lies in and the year labels in
        // order.
        const test::ChartWalk walk = test::walkChart(ops);
        EXPECT_EQ(walk.faults, QStringList());
        EXPECT_EQ(walk.sheets, c.sheets);

        // Both lists are sorted because only the set of numbers is checked here, not the order
        // they are drawn in.
        QStringList drawn = walk.numbers;
        drawn.sort();
        numbers.sort();
        EXPECT_EQ(drawn, numbers);
        // mid(3, 4) takes the year back out of the number, which must match the label of the band
        // the number was drawn in.
        for (qsizetype i = 0; i < walk.numbers.size(); ++i)
            EXPECT_TRUE(walk.bandOf[i].contains(walk.numbers[i].mid(3, 4)))
                << walk.numbers[i].toStdString() << " in " << walk.bandOf[i].toStdString();

        // Every year of the span once, in order; a year taller than the frame goes on in brackets.
        QStringList years;
        // Every column of the span is expected, empty ones included, with a bracketed label after
        // it once for each further sheet that year goes on to.
        for (int column = c.years.front().first; column <= c.years.back().first; ++column) {
            years << QStringLiteral(" %1").arg(1960 + column);
            for (int more : c.continued)
                if (more == column) years << QStringLiteral("(%1)").arg(1960 + column);
        }
        EXPECT_EQ(walk.years, years);

        // Each sheet repeats the frame, the base, the owners' row and the title, and is numbered.
        for (int sheet = 1; sheet <= walk.sheets; ++sheet) {
            int titles = 0, frames = 0, bases = 0, owners = 0;
            QStringList marks;
            for (const auto& op : ops) {
                if (op.sheet != sheet) continue;
                if (op.kind == ChartOp::Kind::Line) {
                    frames += op.x1 == 15 && op.y1 == kChartBottom && op.x2 == 15 && op.y2 == kChartTop;
                    bases += op.x1 == 15 && op.y1 == kChartBase && op.x2 == kChartGridRight && op.y2 == kChartBase;
                    continue;
                }
                titles += op.text == QStringLiteral("引用特許分析");
                owners += op.text.startsWith(QStringLiteral("Leading"));
                // Any text with a slash counts as a sheet mark; a one-sheet chart must have none,
                // and otherwise sheet n of N shows "n/N".
                if (op.text.contains(QLatin1Char('/'))) marks << op.text;
            }
            EXPECT_EQ(titles, 1) << sheet;
            EXPECT_EQ(frames, 1) << sheet;
            EXPECT_EQ(bases, 1) << sheet;
            EXPECT_EQ(owners, 1) << sheet;
            EXPECT_EQ(marks, walk.sheets == 1 ? QStringList()
                                              : QStringList{QStringLiteral("%1/%2").arg(sheet).arg(walk.sheets)});
        }
    }
}

// A year that does not fit the room a sheet has left begins the next sheet at its base; the bands
// keep their 4 mm per entry of the fullest cell on every sheet.
TEST(OwnerChart, FurtherSheetsKeepFourMillimetresPerEntry)
{
    QStringList numbers;
    std::vector<std::pair<int, int>> years;
    for (int c = 40; c < 55; ++c) years.emplace_back(c, 5);
    const auto ops = ChartOps(chartOf({"fifteen years of five", years, 3}, numbers), ChartTextWidth);
    std::map<int, std::vector<double>> bandLines;
    // Only horizontal grid-wide lines above the base and no higher than the frame top are kept,
    // grouped by sheet.
    for (const auto& op : ops)
        if (op.kind == ChartOp::Kind::Line && op.x1 == 15 && op.x2 == kChartGridRight && op.y1 == op.y2 &&
            op.y1 < kChartBase && op.y1 > kChartTop - 1)
            bandLines[op.sheet].push_back(op.y1);
    // The frame's top, then each band's top: six years of 20 mm fill a sheet, three go on the third.
    EXPECT_EQ(bandLines[1], (std::vector<double>{10, 110, 90, 70, 50, 30, 10}));
    EXPECT_EQ(bandLines[2], (std::vector<double>{10, 110, 90, 70, 50, 30, 10}));
    EXPECT_EQ(bandLines[3], (std::vector<double>{10, 110, 90, 70}));
}

TEST(OwnerReport, TheOwnerCellGoesOnTheLineOfTheFirstYearCell)
{
    ReportData d;
    d.firstTarget = QStringLiteral("US5123456");
    std::vector<Owner> owners{
        {QStringLiteral("Acme Co. "), 2, {{40, QStringLiteral("US6000001")}, {41, QStringLiteral("US6000002")}}},
        {QStringLiteral("Beta Co. "), 1, {{41, QStringLiteral("US6000003")}}}};
    d.ranked = RankOwners(owners);
    const QStringList lines = ReportLines(d, {});
    // The owner cell and the opening of the first year cell are written as one line, which must
    // follow a "<tr>" line and come just before the first number's link.
    const qsizetype acme =
        lines.indexOf(QStringLiteral("<td bgcolor=#eeffff width=\"7%\">") +
                      OwnerNameMarkup(PlainPageText(QStringLiteral("Acme Co. "))) + QStringLiteral("<td valign=top>"));
    ASSERT_GE(acme, 1);
    EXPECT_EQ(lines[acme - 1], QStringLiteral("<tr>"));
    EXPECT_TRUE(lines[acme + 1].startsWith(QStringLiteral("<font size=1><A HREF=")));
    // An empty first year cell joins the owner cell the same way.
    EXPECT_TRUE(lines.contains(QStringLiteral("<td bgcolor=#eeffff width=\"7%\">") +
                               OwnerNameMarkup(PlainPageText(QStringLiteral("Beta Co. "))) +
                               QStringLiteral("<td>　</td>")));
}

TEST(OwnerChart, NumbersFitTheirColumnAndEveryTargetIsNamed)
{
    std::vector<Owner> owners;
    // Each of the 12 owners gets a seven-digit number with a kind code, a published application
    // whose chart form is 13 characters, and a reissue, which gives 36 numbers in all.
    for (int i = 0; i < 12; ++i) {
        Owner o{QStringLiteral("Owner%1 ").arg(i), 0, {}};
        // Reissues, nine-character numbers and published applications (thirteen characters).
        o.citing.emplace_back(40, QStringLiteral("US%1B1").arg(6000000 + i));
        o.citing.emplace_back(40, QStringLiteral("US2001%1A1").arg(i, 7, 10, QLatin1Char('0')));
        o.citing.emplace_back(41, QStringLiteral("USRE3%1E").arg(i, 4, 10, QLatin1Char('0')));
        o.total = int(o.citing.size());
        owners.push_back(o);
    }
    ChartData d;
    d.ranked = RankOwners(owners);
    d.targets = {QStringLiteral("US5123456"), QStringLiteral("US5234567"), QStringLiteral("US5345678")};
    const auto ops = ChartOps(d, ChartTextWidth);
    int numbers = 0;
    bool smaller = false;
    for (const auto& op : ops) {
        // Number texts are those below the base at x 15 or more with size 8 or less, which leaves
        // out the title, the owners' row and the year labels.
        if (op.kind != ChartOp::Kind::Text || op.y1 >= kChartBase || op.x1 < 15 || op.size > 8) continue;
        ++numbers;
        SCOPED_TRACE(op.text.toStdString());
        // The right edge of the number's column: with x1 at 2.5 column widths the edge lies at 3
        // column widths, and the text must end before it.
        const double columnRight = kChartColumn * (std::floor(op.x1 / kChartColumn) + 1);
        EXPECT_LT(op.x1 + ChartTextWidth(op.text, op.size), columnRight);
        EXPECT_GE(op.size, 4);
        // A 13-character number must be drawn smaller than 8 at least once; sizes never go below
        // 4.
        if (op.text.size() == 13) smaller |= op.size < 8;
    }
    EXPECT_EQ(numbers, 36);
    EXPECT_TRUE(smaller);
    QStringList texts;
    for (const auto& op : ops) texts << op.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("対象；US5123456 US5234567 US5345678  ")));

    // Too many targets for the line: the first and the count.
    for (int i = 0; i < 40; ++i) d.targets << QStringLiteral("US6%1").arg(i, 6, 10, QLatin1Char('0'));
    texts.clear();
    for (const auto& op : ChartOps(d, ChartTextWidth)) texts << op.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("対象；US5123456 ほか 42件  ")));
}
