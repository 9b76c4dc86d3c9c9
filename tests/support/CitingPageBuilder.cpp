/*
 * Builds the fictional Patent Web HTML that the citation tests read. SavedCitingPage gives a saved
 * page as separate lines, and CitationReply gives a fetched reply as one string. Both write their
 * citing table with CitingRowHtml, so the rows match in both forms. FillerCiting, SampleSavedPage
 * and GeneratedCiting supply the citing lists that these pages are filled with.
 */
#include "CitingPageBuilder.h"

namespace tovrin::test {

QString CitingRowHtml(const CitingSpec& c)
{
    // The multi-argument arg fills %1 in both places, %2 and %3 in one pass, so a "%" in an
    // owner's name is not read as a placeholder.
    return QStringLiteral("<tr valign=top><td><a href=\"/cgi-bin/patgo.pl?patnum=%1\"><img src=\"/img/pdf.gif\" "
                          "border=0></a>%1&nbsp;</td><td>%2&nbsp;</td><td>&nbsp;&nbsp;%3</td></tr>")
        .arg(c.number, c.date, c.owner);
}

QStringList SavedCitingPage(const SavedPageSpec& s)
{
    QStringList lines{QStringLiteral("<HTML><HEAD><TITLE>PatSearch - ") + s.target + QStringLiteral("</TITLE></HEAD>"),
                      QStringLiteral("<BODY>"),
                      QStringLiteral("<A HREF=\"#m1\">Go to first matching</A>"),
                      QStringLiteral("<CENTER><B>") + s.target + QStringLiteral("</B></CENTER>"),
                      QStringLiteral("<CENTER><B>") + s.title + QStringLiteral("</B>&nbsp;(^)</CENTER>"),
                      QStringLiteral("<CENTER>") + s.assignee + QStringLiteral("</CENTER>")};
    // Thirty filler paragraphs sit between the head and the lists.
    for (int i = 0; i < 30; ++i) lines << QStringLiteral("<P>Abstract line %1</P>").arg(i + 1);
    if (s.citedSection) {
        lines << QStringLiteral("<B>Patents Cited:</B><BR>");
        for (const auto& c : s.cited)
            lines << QStringLiteral(
                         "<a href=\"/cgi-bin/patgo.pl?patnum=%1\"><img src=\"/img/pdf.gif\" border=0></a>%1 <br>")
                         .arg(c);
    }
    // The citing heading and table are always written, with a count of 0 when the list is empty;
    // only the cited section can be left out.
    lines << QStringLiteral("<B>Patents Citing This One (%1):</B><BR>").arg(s.citing.size());
    lines << QStringLiteral("<table border=1>");
    for (const auto& c : s.citing) lines << CitingRowHtml(c);
    lines << QStringLiteral("</table>") << QStringLiteral("<B>Back to top</B>") << QStringLiteral("</BODY></HTML>");
    return lines;
}

QString CitationReply(const std::vector<QString>& cited, const std::vector<CitingSpec>& citing, bool heading)
{
    QString page = QStringLiteral("<HTML><BODY><B>Patents Cited</B><DL>\n");
    for (const auto& c : cited) page += QStringLiteral("<DD><A HREF='%1'>%1</A>\n").arg(c);
    page += QStringLiteral("</DL>\n");
    // With heading false, the reply has no citing heading and no table at all.
    if (heading) {
        page += QStringLiteral("<B>Patents Citing This One (%1):</B><table border=1>\n").arg(citing.size());
        for (const auto& c : citing) page += CitingRowHtml(c) + QLatin1Char('\n');
        page += QStringLiteral("</table>\n");
    }
    return page + QStringLiteral("</BODY></HTML>\n");
}

std::vector<CitingSpec> FillerCiting()
{
    std::vector<CitingSpec> out;
    for (int i = 0; i < 10; ++i)
        out.push_back({QStringLiteral("US61%1B1").arg(i, 5, 10, QLatin1Char('0')), "20020105", "Xerox Corporation"});
    return out;
}

SavedPageSpec SampleSavedPage()
{
    SavedPageSpec spec;
    spec.cited = {QStringLiteral("US4000001")};
    spec.citing = {{"US6000001B1", "19990105", "Sony Corporation"},
                   {"US6000002B1", "20000105", "Sony Electronics Inc."},
                   {"US6000003B1", "20000105", "Hewlett-Packard Company"}};
    // Thirteen citing rows in all: the three named ones first, then the ten filler rows.
    for (CitingSpec& c : FillerCiting()) spec.citing.push_back(std::move(c));
    return spec;
}

std::vector<CitingSpec> GeneratedCiting(int count, int owners)
{
    std::vector<CitingSpec> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // An owners value of zero or less is treated as one owner.
        const int owner = i % std::max(1, owners);
        // First words of one length that differ: no two owners are put to the user as similar.
        QString word;
        // The owner number is written as four base-26 letters, most significant first. Owner 0
        // gives "aaaa", and owner 27 gives "aabb", since 27 = 1·26 + 1.
        for (int k = 0, n = owner; k < 4; ++k, n /= 26) word.prepend(QChar(char16_t(u'a' + n % 26)));
        // For i = 13, the number is "US6000013B1", the year 1975 + 13 = 1988, the month 1 + 13 %
        // 12 = 2, and the date "19880210". The day is always 10.
        out.push_back({QStringLiteral("US%1B1").arg(6000000 + i),
                       QStringLiteral("%1%2%3").arg(1975 + i % 50).arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(10),
                       QStringLiteral("Q") + word + QStringLiteral(" Industries Corporation")});
    }
    return out;
}

} // namespace tovrin::test
