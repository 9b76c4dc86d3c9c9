/*
 * Reads this month's and last month's family pages line by line into groups of members. Marks
 * chooses the case for each page. A boundary (a numbered group heading or "</table>") closes a
 * group, and lines before the first "<table " are skipped, a flag kept on the reader across calls.
 * On this month's page a member whose key has a suffix arms a pending detail read from the next
 * lines: after the first member it fills the group's date, title and two info fields, and after a
 * later member it rewrites that member's text. Last month's page gives only the comma-joined
 * member keys of each group.
 */
#include "citation/FamilyPage.h"

#include "citation/PageMarks.h"
#include "platform/FileRead.h"
#include "platform/PageText.h"
#include "shared/TextFind.h"

#include <QElapsedTimer>
#include <QStringBuilder>

namespace tovrin::citation {

using shared::find;
using shared::holds;

namespace {

const QString kTableStart = QStringLiteral("<table ");
const QString kGroupHeading = QStringLiteral("&#046;&nbsp;</B></font>");
const QString kGroupHeadingEnd = QStringLiteral("&nbsp;</B></font>");
const QString kTableEnd = QStringLiteral("</table>");
const QString kDoubleNbsp = QStringLiteral("&nbsp;&nbsp;");
const QString kFourNbsp = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");
const QString kBoldOpen = QStringLiteral("<B>");
const QString kBoldClose = QStringLiteral("</B>");
const QString kSmallBoldOpen = QStringLiteral("<b>");
const QString kSmallBoldClose = QStringLiteral("</b>");
const QString kFont = QStringLiteral("<font");
const QString kFontClose = QStringLiteral("</font>");
constexpr qint64 kProgressEveryMs = 5000;

// The marks of one page in the case it writes them: a page of the service holds "</B>" and is
// read exactly ("<B>" and "<b>" are two marks there); a page saved by today's browsers (every
// tag in lower case, values quoted, "&#046;" written ".") is read in any case.
class Marks {
public:
    // Reading every line to choose the case and then rewinding means the source is read twice,
    // from its start.
    explicit Marks(const FamilyPageReader::Lines& lines) : m_cs(caseOf(lines)) {}

    qsizetype at(const QString& line, const QString& mark, qsizetype from = 0) const
    {
        return FindMark(line, mark, from, m_cs);
    }
    bool isBoundary(const QString& line) const
    {
        // Read exactly, a boundary is the whole "&#046;&nbsp;</B></font>" or "</table>". In any
        // case, the heading end must follow '.' or "&#046;": "3.&nbsp;</b></font>" is a boundary.
        if (m_cs == Qt::CaseSensitive) return holds(line, kGroupHeading) || holds(line, kTableEnd);
        if (at(line, kTableEnd) >= 0) return true;
        for (qsizetype h = at(line, kGroupHeadingEnd); h >= 0; h = at(line, kGroupHeadingEnd, h + 1)) {
            const QStringView before = QStringView(line).left(h);
            if (before.endsWith(u'.') || before.endsWith(u"&#046;")) return true;
        }
        return false;
    }

private:
    static Qt::CaseSensitivity caseOf(const FamilyPageReader::Lines& lines)
    {
        // The first line for which "</B>" gives case-sensitive ends the scan. With no lines, or
        // none such, the page is read in any case.
        Qt::CaseSensitivity cs = Qt::CaseInsensitive;
        while (const auto line = lines.next())
            if ((cs = MarkCase(*line, kBoldClose)) == Qt::CaseSensitive) break;
        lines.rewind();
        return cs;
    }
    Qt::CaseSensitivity m_cs;
};

// Lines in hand as a source.
FamilyPageReader::Lines linesOf(const QStringList& list, qsizetype& next)
{
    // Captures the list and the index by reference; both must outlive the source. Rewinding sets
    // the index back to 0.
    return {[&list, &next]() -> std::optional<QString> {
                if (next >= list.size()) return std::nullopt;
                return list[next++];
            },
            [&next] { next = 0; }};
}

// The end of a member's image link: "border=0></a>" on this month's page, "align=top
// border=0></a>" on last month's; in any case, the values quoted or not.
qsizetype currentMemberEnd(const QString& line) { return AfterImageLink(line, 0, {{u"border", u"0"}}); }
qsizetype previousMemberEnd(const QString& line)
{
    return AfterImageLink(line, 0, {{u"align", u"top"}, {u"border", u"0"}});
}

// Text from `from` up to `end` (exclusive), or to the end of the line when `end` < 0.
QString upTo(const QString& line, qsizetype from, qsizetype end)
{
    return end < 0 ? line.mid(from) : line.mid(from, end - from);
}

// Which detail line the reader is waiting for after a member line.
enum class Pending { None, FirstDetail, SecondDetail, LaterDetail };

} // namespace

FamilyPageReader::Lines FamilyPageReader::Lines::of(platform::PageLines& page)
{
    return {[&page] { return page.next(); }, [&page] { page.rewind(); }};
}

// The key is the text from markerEnd to the first kNbsp, then "_", then the text between the first
// and second kNbsp. For X kNbsp Y kNbsp Z the key is "X_Y" with hasSuffix. With only X kNbsp Y it
// is "X_"; with no kNbsp, the rest of the line and "_".
MemberKey memberKey(const QString& line, qsizetype markerEnd)
{
    MemberKey k;
    const QStringView v(line);
    const qsizetype n1 = find(line, kNbsp, markerEnd);
    if (n1 < 0) {
        k.key = v.mid(markerEnd) % QLatin1Char('_');
        return k;
    }
    const qsizetype n2 = find(line, kNbsp, n1 + 2);
    k.hasSuffix = n2 >= 0;
    // Built in one allocation.
    if (k.hasSuffix)
        k.key = v.mid(markerEnd, n1 - markerEnd) % QLatin1Char('_') % v.mid(n1 + kNbsp.size(), n2 - n1 - kNbsp.size());
    else k.key = v.mid(markerEnd, n1 - markerEnd) % QLatin1Char('_');
    return k;
}

CurrentFamilies FamilyPageReader::readCurrent(const QString& path, const Progress& progress)
{
    // A file that cannot be read is treated as an empty page.
    auto page = platform::PageLines::read(path).value_or(platform::PageLines());
    return readCurrentLines(Lines::of(page), progress);
}

CurrentFamilies FamilyPageReader::readCurrentLines(const QStringList& lines, const Progress& progress)
{
    qsizetype next = 0;
    return readCurrentLines(linesOf(lines, next), progress);
}

CurrentFamilies FamilyPageReader::readCurrentLines(const Lines& lines, const Progress& progress)
{
    CurrentFamilies out;
    m_completed = true;
    int g = 1;
    int m = 0;
    Pending pending = Pending::None;
    QString laterKey; // the key of the later member whose detail line is pending
    const Marks marks(lines);
    QElapsedTimer sinceProgress;
    bool first = true;

    // Groups are numbered from 1 and created on demand, with unused ones in between left default.
    // Past kMaxFamilyGroups this gives null, so later data is dropped while counting goes on.
    auto group = [&](int index) -> FamilyGroup* {
        if (index < 1 || index > kMaxFamilyGroups) return nullptr;
        if (int(out.groups.size()) < index) out.groups.resize(index);
        return &out.groups[index - 1];
    };

    while (const auto next = lines.next()) {
        const QString& line = *next;
        // Progress is asked on the first line and then at least 5 s apart; a false answer stops
        // reading and leaves m_completed false.
        if (progress && (first || sinceProgress.elapsed() >= kProgressEveryMs)) {
            first = false;
            sinceProgress.start();
            if (!progress()) {
                m_completed = false;
                break;
            }
        }
        if (!m_tableSeen && marks.at(line, kTableStart) >= 0) m_tableSeen = true;
        if (!m_tableSeen) continue;

        if (marks.isBoundary(line)) {
            // A group without members is not counted; a pending detail line stays pending.
            if (m > 0) {
                ++g;
                m = 0;
            }
            continue;
        }

        if (pending == Pending::FirstDetail) {
            // Lines up to the first one holding "<B>" are passed over.
            const qsizetype b = marks.at(line, kBoldOpen);
            if (b < 0) continue;
            // The date lies between "<B>" and the next kNbsp. The title starts after a second
            // kNbsp, or the first when there is only one, and runs to "</B>" or the end of the
            // line. The pending state moves on even when the line has no kNbsp.
            const qsizetype n1 = find(line, kNbsp, b);
            if (n1 >= 0) {
                if (FamilyGroup* grp = group(g)) {
                    grp->issueDate = line.mid(b + kBoldOpen.size(), n1 - b - kBoldOpen.size());
                    const qsizetype n2 = find(line, kNbsp, n1 + kNbsp.size());
                    const qsizetype start = (n2 >= 0 ? n2 : n1) + kNbsp.size();
                    grp->title = upTo(line, start, marks.at(line, kBoldClose, start));
                }
            }
            pending = Pending::SecondDetail;
            continue;
        }

        if (pending == Pending::SecondDetail) {
            const qsizetype b = marks.at(line, kSmallBoldOpen);
            if (b < 0) continue;
            const qsizetype n1 = find(line, kNbsp, b);
            if (n1 >= 0) {
                if (FamilyGroup* grp = group(g)) {
                    grp->info1 = line.mid(b + kSmallBoldOpen.size(), n1 - b - kSmallBoldOpen.size());
                    // info1 ends at the first kNbsp after "<b>". The run of four "&nbsp;" is
                    // searched from the start of the line, and info2 is set only when a "</b>"
                    // follows that run.
                    const qsizetype run = find(line, kFourNbsp);
                    if (run >= 0) {
                        const qsizetype start = run + kFourNbsp.size();
                        const qsizetype end = marks.at(line, kSmallBoldClose, start);
                        if (end >= 0) grp->info2 = line.mid(start, end - start);
                    }
                }
            }
            pending = Pending::None;
            continue;
        }

        if (pending == Pending::LaterDetail) {
            // This line settles the pending member whatever it holds.
            pending = Pending::None;
            const qsizetype f = marks.at(line, kFont);
            const qsizetype gt = f >= 0 ? line.indexOf(QLatin1Char('>'), f) : -1;
            if (gt >= 0) {
                // The date is the 8 characters after the '>' that closes "<font". The title runs
                // from the first "&nbsp;&nbsp;" to "</font>" or the end of the line.
                const QString date = line.mid(gt + 1, 8);
                QString title;
                const qsizetype t = find(line, kDoubleNbsp);
                if (t >= 0) {
                    const qsizetype start = t + kDoubleNbsp.size();
                    title = upTo(line, start, marks.at(line, kFontClose, start));
                }
                FamilyGroup* grp = group(g);
                // The text is written only when the group's last stored member is the pending one,
                // so members past the limit or dropped groups are never overwritten.
                if (grp && m >= 1 && m <= kMaxFamilyMembers && grp->members.size() == m) {
                    QString text = laterKey + kNbsp + date;
                    if (!title.isEmpty()) text += kNbsp + title;
                    grp->members[m - 1] = text;
                }
            }
            continue;
        }

        const qsizetype markerEnd = currentMemberEnd(line);
        if (markerEnd < 0) continue;
        const MemberKey k = memberKey(line, markerEnd);
        ++m;
        // Members past kMaxFamilyMembers are counted but not stored.
        if (FamilyGroup* grp = group(g); grp && m <= kMaxFamilyMembers) grp->members << k.key;
        if (k.hasSuffix) {
            // The first member's suffix arms the group's two detail lines; a later member's suffix
            // arms its own single line.
            pending = m == 1 ? Pending::FirstDetail : Pending::LaterDetail;
            laterKey = k.key;
        }
    }
    // g moves on only when a boundary closes a group that has members, so g - 1 counts those
    // closed groups.
    out.groupCount = g - 1;
    return out;
}

PreviousFamilies FamilyPageReader::readPrevious(const QString& path)
{
    auto page = platform::PageLines::read(path).value_or(platform::PageLines());
    return readPreviousLines(Lines::of(page));
}

PreviousFamilies FamilyPageReader::readPreviousLines(const QStringList& lines)
{
    qsizetype next = 0;
    return readPreviousLines(linesOf(lines, next));
}

PreviousFamilies FamilyPageReader::readPreviousLines(const Lines& lines)
{
    PreviousFamilies out;
    // keys[0] takes members before the first boundary.
    out.keys.resize(1);
    int k = 0;
    const Marks marks(lines);
    while (const auto next = lines.next()) {
        const QString& line = *next;
        if (!m_tableSeen && marks.at(line, kTableStart) >= 0) m_tableSeen = true;
        if (!m_tableSeen) continue;
        if (marks.isBoundary(line)) {
            // Every boundary opens a new group, with members or not.
            ++k;
            if (k <= kMaxFamilyGroups) out.keys.resize(k + 1);
            continue;
        }
        if (k > kMaxFamilyGroups) continue;
        const qsizetype markerEnd = previousMemberEnd(line);
        if (markerEnd < 0) continue;
        QString& keys = out.keys[k];
        // Each key is followed by a comma, so a group with keys "A_" and "B_c" reads "A_,B_c,".
        keys += memberKey(line, markerEnd).key;
        keys += QLatin1Char(',');
    }
    out.groupCount = k;
    return out;
}

} // namespace tovrin::citation
