/*
 * Tests FamilyPageReader on family pages. readCurrentLines sorts this month's lines into groups of
 * member keys plus the first member's date, title and two info fields. readPreviousLines turns
 * last month's page into one key string per group. Pages come from test::familyPage or from
 * hand-written lines, and the cases cover browser-saved pages, odd edge lines, a last group past
 * groupCount, missing files and a progress callback that stops the reading.
 */
#include "citation/FamilyPage.h"
#include "support/FamilyReportPage.h"
#include "support/BrowserSavedPage.h"

#include <gtest/gtest.h>

using namespace tovrin;
using citation::FamilyPageReader;

namespace {

// A group heading; each one counts as a group boundary in both readings, and two in a row still
// mark an empty group in the previous reading.
const QString kHeading = QStringLiteral("<tr><td><font size=3><B>1&#046;&nbsp;</B></font>");
// A member line: an image link with align=top border=0, the number, &nbsp;, the suffix and &nbsp;.
// The current reading keys it as number_suffix, so member("EP1") reads as "EP1_A1".
QString member(const QString& number, const QString& suffix = QStringLiteral("A1"))
{
    return QStringLiteral("<tr><td><a href=x><img align=top border=0></a>") + number + QStringLiteral("&nbsp;") +
           suffix + QStringLiteral("&nbsp;");
}

// A group's first member with its two detail lines.
QStringList first(const QString& number)
{
    // The <B> line gives the group's date and title, so a group started by first("EP1") has the
    // title "T".
    return {member(number), QStringLiteral("<B>19990101&nbsp;&nbsp;T</B>"), QStringLiteral("<b>x</b>")};
}

} // namespace

TEST(FamilyPage, GroupsMembersAndDetailsOfAPage)
{
    // The first group's first member uses familyPage's defaults, which the issue date, title and
    // info checks below expect. Its second member carries its own suffix, date and title.
    const QStringList page = test::familyPage({{{QStringLiteral("EP0512345")},
                                                {QStringLiteral("US5123456"), QStringLiteral("A"),
                                                 QStringLiteral("19920623"), QStringLiteral("Beam device")}},
                                               {{QStringLiteral("JP0612345"), QStringLiteral("A")}}});
    FamilyPageReader reader;
    const auto current = reader.readCurrentLines(page);
    ASSERT_EQ(current.groupCount, 2);
    const auto& g1 = current.groups[0];
    // A later member's key holds its date and title after the suffix, joined by &nbsp;. The first
    // member's key is number_suffix alone, because its details go to the group's fields.
    EXPECT_EQ(g1.members, (QStringList{QStringLiteral("EP0512345_A1"),
                                       QStringLiteral("US5123456_A&nbsp;19920623&nbsp;Beam device")}));
    EXPECT_EQ(g1.issueDate, QStringLiteral("19930512"));
    EXPECT_EQ(g1.title, QStringLiteral("Beam splitter"));
    EXPECT_EQ(g1.info1, QStringLiteral("Aoba Optics KK"));
    EXPECT_EQ(g1.info2, QStringLiteral("G02B 27/10"));
    EXPECT_EQ(current.groups[1].members, QStringList{QStringLiteral("JP0612345_A")});

    // A separate reader reads the same page as last month's.
    FamilyPageReader again;
    const auto previous = again.readPreviousLines(page);
    EXPECT_EQ(previous.groupCount, 3); // two headings and "</table>"
    // Previous keys are indexed from 1, since index 0 is what comes before the first heading. Each
    // key lists its members as number_suffix, each followed by a comma, with no dates or titles.
    EXPECT_EQ(previous.keys[1], QStringLiteral("EP0512345_A1,US5123456_A,"));
    EXPECT_EQ(previous.keys[2], QStringLiteral("JP0612345_A,"));
}

TEST(FamilyPage, EdgeLinesOfHandMadePages)
{
    // g and m are the expected groupCount of the current and the previous reading. previousGroup1
    // holds the previous key at index 1, and title is group 1's title in the current reading.
    struct Case {
        const char* name;
        QStringList current;
        QStringList previous;
        int g;
        int m;
        QStringList firstGroup; // members of group 1
        QStringList previousGroup1;
        QString title; // of group 1
    };
    // The current reading skips lines before the table start, as the first case shows with "XX1".
    // Previous pages in these cases have no table line.
    const QString table = QStringLiteral("<table border=0>");
    const QString end = QStringLiteral("</table>");
    const std::vector<Case> cases = {
        {"member-like line before the table is ignored; the flag holds for last month's page",
         {member(QStringLiteral("XX1")), table, kHeading, member(QStringLiteral("EP1")), end},
         {member(QStringLiteral("EP1")), kHeading, member(QStringLiteral("EP2")), end},
         1,
         2,
         {QStringLiteral("EP1_A1")},
         {QStringLiteral("EP2_A1,")},
         {}},
        {"two boundaries in a row: G unchanged, M rises by two",
         QStringList{table, kHeading} + first(QStringLiteral("EP1")) + QStringList{kHeading, kHeading} +
             first(QStringLiteral("EP2")) + QStringList{end},
         {kHeading, kHeading, member(QStringLiteral("EP1")), end},
         2,
         3,
         {QStringLiteral("EP1_A1")},
         {QString()},
         QStringLiteral("T")},
        {"a last group without a boundary lies beyond G",
         QStringList{table, kHeading} + first(QStringLiteral("EP1")) + QStringList{kHeading} +
             first(QStringLiteral("EP2")),
         {},
         1,
         0,
         {QStringLiteral("EP1_A1")},
         {},
         QStringLiteral("T")},
        {"a first detail line without </B> takes its title to the line's end",
         {table, kHeading, member(QStringLiteral("EP1")), QStringLiteral("<td>x"),
          QStringLiteral("<B>19990101&nbsp;&nbsp;Open title"), end},
         {},
         1,
         0,
         {QStringLiteral("EP1_A1")},
         {},
         QStringLiteral("Open title")},
        {"a later member without a <font line keeps its key alone",
         {table, kHeading, member(QStringLiteral("EP1")), QStringLiteral("<B>1&nbsp;&nbsp;T</B>"),
          QStringLiteral("<b>x</b>"), member(QStringLiteral("US2"), QStringLiteral("A")), QStringLiteral("<td>plain"),
          end},
         {},
         1,
         0,
         {QStringLiteral("EP1_A1"), QStringLiteral("US2_A")},
         {},
         QStringLiteral("T")},
        {"border=0></a> without align=top is a member only in this month's page",
         {table, kHeading, QStringLiteral("<a><img border=0></a>EP1&nbsp;B1&nbsp;"), end},
         {kHeading, QStringLiteral("<a><img border=0></a>EP1&nbsp;B1&nbsp;"), member(QStringLiteral("EP3")), end},
         1,
         2,
         {QStringLiteral("EP1_B1")},
         {QStringLiteral("EP3_A1,")},
         {}},
        {"a member line without a second &nbsp; stores its own key and leaves nothing pending",
         {table, kHeading, member(QStringLiteral("EP1")), QStringLiteral("<B>1&nbsp;&nbsp;T</B>"),
          QStringLiteral("<b>x</b>"), QStringLiteral("<a><img align=top border=0></a>US2&nbsp;A"),
          member(QStringLiteral("US3"), QStringLiteral("B")),
          QStringLiteral("<font size=2>20000101&nbsp;&nbsp;Third</font>"), end},
         {},
         1,
         0,
         {QStringLiteral("EP1_A1"), QStringLiteral("US2_"), QStringLiteral("US3_B&nbsp;20000101&nbsp;Third")},
         {},
         QStringLiteral("T")},
    };
    // One reader does both readings, so a flag set while reading the current page must not change
    // how last month's page is read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FamilyPageReader reader;
        const auto current = reader.readCurrentLines(c.current);
        const auto previous = reader.readPreviousLines(c.previous);
        EXPECT_EQ(current.groupCount, c.g);
        EXPECT_EQ(previous.groupCount, c.m);
        // Every case expects group 1 to exist, even where groupCount counts fewer groups than are
        // stored.
        ASSERT_FALSE(current.groups.empty());
        EXPECT_EQ(current.groups[0].members, c.firstGroup);
        EXPECT_EQ(current.groups[0].title, c.title);
        // An empty expected list skips the check. The second case's {QString()} is not empty, so
        // it checks that key 1 of two adjacent headings is an empty string.
        if (!c.previousGroup1.isEmpty()) {
            ASSERT_GE(previous.keys.size(), 2u);
            EXPECT_EQ(previous.keys[1], c.previousGroup1.first());
        }
    }
}

// A page saved by today's browsers (tags in lower case, values quoted, "&#046;" written ".")
// reads as the page the service wrote.
TEST(FamilyPage, PagesSavedByTodaysBrowsersReadAsTheServicesPage)
{
    // Two groups, each with two members, so later members' keys with their dates and titles take
    // part in the comparison.
    const QStringList page =
        test::familyPage({{{QStringLiteral("EP0512345")},
                           {QStringLiteral("US5123456"), QStringLiteral("A"), QStringLiteral("19920623"),
                            QStringLiteral("Beam device")}},
                          {{QStringLiteral("JP0612345"), QStringLiteral("A")}, {QStringLiteral("US6000001")}}});
    // The readings of the page as generated serve as the expected results for both rewritten
    // forms.
    FamilyPageReader asWritten;
    const auto current = asWritten.readCurrentLines(page);
    const auto previous = asWritten.readPreviousLines(page);
    ASSERT_EQ(current.groupCount, 2);

    // Each form is built from the joined page and split back on '\n', so the line count matches
    // the generated page.
    const struct {
        const char* name;
        QString text;
    } forms[] = {
        {"saved by a browser", test::AsSavedByBrowser(page.join(QLatin1Char('\n')))},
        {"lower case, values in single quotes", test::RewriteTags(page.join(QLatin1Char('\n')), false, u'\'')},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.name);
        const QStringList lines = f.text.split(QLatin1Char('\n'));
        // Proves the rewrite really lowered the tags, so a pass cannot come from upper-case "</B>"
        // matching.
        ASSERT_FALSE(lines.join(QString()).contains(QStringLiteral("</B>")));
        FamilyPageReader reader;
        const auto c = reader.readCurrentLines(lines);
        const auto p = reader.readPreviousLines(lines);
        EXPECT_EQ(c.groupCount, current.groupCount);
        ASSERT_EQ(c.groups.size(), current.groups.size());
        for (size_t g = 0; g < c.groups.size(); ++g) {
            EXPECT_EQ(c.groups[g].members, current.groups[g].members);
            EXPECT_EQ(c.groups[g].issueDate, current.groups[g].issueDate);
            EXPECT_EQ(c.groups[g].title, current.groups[g].title);
            EXPECT_EQ(c.groups[g].info1, current.groups[g].info1);
            EXPECT_EQ(c.groups[g].info2, current.groups[g].info2);
        }
        EXPECT_EQ(p.groupCount, previous.groupCount);
        EXPECT_EQ(p.keys, previous.keys);
    }
}

// The last group has no heading after it, so groupCount stays 1 while groups still holds both: the
// reader stores the trailing group beyond the count.
TEST(FamilyPage, LastGroupWithoutBoundaryIsStoredBeyondG)
{
    FamilyPageReader reader;
    const auto current =
        reader.readCurrentLines(QStringList{QStringLiteral("<table >"), kHeading} + first(QStringLiteral("EP1")) +
                                QStringList{kHeading} + first(QStringLiteral("EP2")));
    EXPECT_EQ(current.groupCount, 1);
    ASSERT_EQ(current.groups.size(), 2u);
    EXPECT_EQ(current.groups[1].members, QStringList{QStringLiteral("EP2_A1")});
}

TEST(FamilyPage, MissingFilesReadAsEmptyAndProgressCanStopTheReading)
{
    FamilyPageReader reader;
    // A path that cannot be read gives an empty result with groupCount 0 rather than a failure.
    EXPECT_EQ(reader.readCurrent(QStringLiteral("/nonexistent/wk.htm")).groupCount, 0);
    EXPECT_EQ(reader.readPrevious(QStringLiteral("/nonexistent/last.htm")).groupCount, 0);

    int calls = 0;
    FamilyPageReader stopped;
    // The callback answers false on its first call, so reading stops before any line is taken: it
    // is called once, completed() is false, and no group is counted.
    const auto current = stopped.readCurrentLines(test::familyPage({{{QStringLiteral("EP1")}}}), [&] {
        ++calls;
        return false;
    });
    EXPECT_EQ(calls, 1); // at the first line
    EXPECT_FALSE(stopped.completed());
    EXPECT_EQ(current.groupCount, 0);
}
