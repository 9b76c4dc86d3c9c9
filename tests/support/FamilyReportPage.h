#pragma once
// Small hand-made "Complete Family Report" pages for the family monitoring.
#include "support/TempDir.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tovrin::test {

struct FamMember {
    QString number;
    QString suffix = QStringLiteral("A1");
    QString date = QStringLiteral("19930512");
    QString title = QStringLiteral("Beam splitter");
};
using FamGroup = std::vector<FamMember>;

// A page as the family report lists its groups: a numbered heading line before each group, the
// first member with its two detail lines ("<B>…" and "<b>…"), every later member with its
// "<font" line, and "</table>" at the end. Member lines carry "align=top border=0></a>", so the
// page reads as this month's and as last month's.
inline QStringList familyPage(const std::vector<FamGroup>& groups)
{
    QStringList lines{QStringLiteral("<HTML><H2>Complete Family Report</H2>"),
                      QStringLiteral("<table border=0 width=100%>")};
    int n = 0;
    for (const auto& group : groups) {
        lines << QStringLiteral("<tr><td><font size=3><B>%1&#046;&nbsp;</B></font>").arg(++n);
        for (size_t i = 0; i < group.size(); ++i) {
            const FamMember& m = group[i];
            lines << QStringLiteral(
                         "<tr><td><a href=\"/pw?%1\"><img src=\"doc.gif\" align=top border=0></a>%1&nbsp;%2&nbsp;")
                         .arg(m.number, m.suffix);
            if (i == 0) {
                lines << QStringLiteral("<td><B>%1&nbsp;&nbsp;%2</B>").arg(m.date, m.title);
                lines << QStringLiteral("<tr><td><b>Aoba Optics KK&nbsp;&nbsp;&nbsp;&nbsp;G02B 27/10</b>");
            } else {
                lines << QStringLiteral("<td><font size=2>%1&nbsp;&nbsp;%2</font>").arg(m.date, m.title);
            }
        }
    }
    lines << QStringLiteral("</table>") << QStringLiteral("</HTML>");
    return lines;
}

} // namespace tovrin::test
