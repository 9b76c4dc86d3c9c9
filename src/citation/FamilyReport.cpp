/*
 * Reads the monitoring ledger, puts patent numbers in the form the family pages use, compares this
 * month's family groups with last month's, and builds one report page per case. Ledger rows pass
 * through LedgerRows, which splits them into patents and unread lines. FamilyComparison's
 * constructor looks up every normalised ledger number in one pass, and maps each found family's
 * member 1 to last month's group. compare then builds a FamilyCase per ledger line from those two
 * tables, and familyReportLines turns a Report case into page lines. The comparison keeps
 * references to both page structures, so they must outlive it.
 */
#include "citation/FamilyReport.h"

#include "citation/FamilyMatcher.h"
#include "citation/PageMarks.h"
#include "platform/Cp932.h"
#include "platform/FontMap.h"
#include "shared/CsvRows.h"
#include "shared/DigitGroups.h"
#include "shared/HtmlEscape.h"
#include "shared/NarrowText.h"
#include "shared/TextFind.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <utility>

namespace tovrin::citation {

using shared::find;
using shared::holds;

namespace {

// Members looked at for a ledger patent (and for a deemed target): 1 to 200 of a group.
constexpr int kSearchedMembers = 200;

QString esc(const QString& s) { return shared::escapeHtmlWithQuotes(s); }

// A member text split at its first two "&nbsp;": key, date, title.
struct MemberParts {
    QString key, date, title;
    int nbspCount = 0;
};
// Example: "EP1234567&nbsp;2020-01-01&nbsp;Title" gives key "EP1234567", date "2020-01-01", title
// "Title" and nbspCount 2. With one marker the whole rest is the date; any third marker stays
// inside the title.
MemberParts splitMember(const QString& text)
{
    MemberParts p;
    const qsizetype n1 = find(text, kNbsp);
    if (n1 < 0) {
        p.key = text;
        return p;
    }
    p.key = text.left(n1);
    // The search starts past the first marker so that the same marker is not found twice.
    const qsizetype n2 = find(text, kNbsp, n1 + kNbsp.size());
    p.nbspCount = n2 < 0 ? 1 : 2;
    p.date = n2 < 0 ? text.mid(n1 + kNbsp.size()) : text.mid(n1 + kNbsp.size(), n2 - n1 - kNbsp.size());
    if (n2 >= 0) p.title = text.mid(n2 + kNbsp.size());
    return p;
}

} // namespace

namespace {
// Takes the ledger's rows one at a time: the first row is the header or a patent.
class LedgerRows {
public:
    explicit LedgerRows(Ledger& ledger) : m_ledger(ledger) {}
    void take(const shared::CsvRow& row)
    {
        const auto holdsDigit = [](const QString& s) {
            return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
        };
        // The first row is never put in `unread`, so a header holding a digit is not reported. The
        // flag is cleared by whatever the first row turns out to be.
        const bool first = std::exchange(m_first, false);
        const QStringList& f = row.fields;
        if (f.size() >= 3 && holdsDigit(f[1])) {
            // f.value(3) gives an empty note when the row has only three fields.
            m_ledger.patents.push_back({f[0], f[1], f[2], f.value(3)});
            return;
        }
        if (!first && holdsDigit(row.text)) m_ledger.unread.push_back({row.line, row.text});
    }

private:
    Ledger& m_ledger;
    bool m_first = true;
};
} // namespace

Ledger readLedger(const platform::TableLines& lines)
{
    // The whole table is parsed before any row is taken, so unclosedLine is known even when no
    // rows follow it.
    const shared::CsvTable csv = shared::readCsvRows(lines);
    Ledger ledger;
    ledger.unclosedLine = csv.unclosedLine;
    LedgerRows rows(ledger);
    for (const shared::CsvRow& row : csv.rows) rows.take(row);
    return ledger;
}

std::optional<Ledger> readLedgerFile(const QString& path)
{
    Ledger ledger;
    LedgerRows rows(ledger);
    // Returning true keeps the rows coming. `end` is empty only when the file could not be read.
    const auto end = shared::forEachCsvRow(path, [&rows](shared::CsvRow& row) {
        rows.take(row);
        return true;
    });
    if (!end) return std::nullopt;
    ledger.unclosedLine = end->unclosedLine;
    return ledger;
}

namespace {
// The number alone as the ledger's field holds it: blanks and an opening bracket before it are
// no part of it; past its first digit, a closing bracket, or a sentence mark with no digit behind
// it, ends it ("EP1876543.", "(WO2005012345)"). A mark with a digit behind it stays inside, as in a
// number written in groups.
QString numberOfField(const QString& field)
{
    qsizetype from = 0;
    // Both the ASCII and the full-width opening bracket are skipped.
    while (from < field.size() &&
           (field.at(from).isSpace() || field.at(from) == QLatin1Char('(') || field.at(from) == QChar(0xFF08)))
        ++from;
    qsizetype end = from;
    bool digitSeen = false;
    for (; end < field.size(); ++end) {
        const QChar c = field.at(end);
        // A mark ends the number only once a digit has been seen, and the next character is passed
        // so that a mark with a digit after it stays inside. Traced: "(WO2005012345)" skips "("
        // and stops at ")", giving "WO2005012345".
        if (digitSeen && shared::closesNumber(c, end + 1 < field.size() ? field.at(end + 1) : QChar())) break;
        digitSeen = digitSeen || shared::digitValue(c) >= 0;
    }
    return field.mid(from, end - from).trimmed();
}
} // namespace

QString normalisePatentNumber(const QString& field)
{
    const QString number = numberOfField(field);
    // "EP123" becomes "EP" + "00000000123".right(7), which is "EP0000123". "EP12345678" keeps its
    // last seven digits, giving "EP2345678".
    if (number.startsWith(QLatin1String("EP")) && number.size() != 9)
        return QStringLiteral("EP") + (QStringLiteral("00000000") + number.mid(2)).right(7);
    if (number.startsWith(QLatin1String("WO"))) {
        // Since 2004 a four-digit year and a six-digit serial ("WO2005012345"); before, two and five.
        const QString digits = number.mid(2);
        const bool fourDigitYear =
            digits.size() >= 9 && (digits.startsWith(QLatin1String("19")) || digits.startsWith(QLatin1String("20")));
        // "WO2005012345" becomes "WO2005" + "012345". The old form "WO98/12345" takes its last
        // five characters after "WO98", so the "/" is dropped, giving "WO9812345".
        if (fourDigitYear) return number.left(6) + (QStringLiteral("000000000") + number.mid(6)).right(6);
        return number.left(4) + (QStringLiteral("000000000") + number.mid(4)).right(5);
    }
    return number;
}

QString reportFileName(const QString& normalised)
{
    QString name = normalised;
    // Example: "US 7,123" gives "US_7_123.htm".
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_')) c = QLatin1Char('_');
    return name + QStringLiteral(".htm");
}

QString reportFolderOf(const QString& dataFile)
{
    const qsizetype slash = dataFile.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = dataFile.lastIndexOf(QLatin1Char('.'));
    // True when there is no "." at all (-1) or the file name begins with it. A dot only in a
    // folder name, as in "a.b/c", lies before the slash and gives empty.
    if (dot <= slash + 1) return {};
    return dataFile.left(dot);
}

QString ledgerColumn(const QString& number)
{
    // "7" becomes "  7", while "1234" stays whole.
    return number.size() >= 3 ? number : QString(3 - number.size(), QLatin1Char(' ')) + number;
}

QString pageText(const QString& text)
{
    if (!text.contains(QLatin1Char('<'))) return text; // no tag and nothing to escape
    static const QRegularExpression tag(QStringLiteral("<[^<>]*>"));
    QString s = text;
    // Only complete tags are removed; "&" is untouched, so entities such as "&nbsp;" pass through.
    s.remove(tag);
    // A "<" left without its ">" must not open a tag in the report.
    s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    return s;
}

FamilyComparison::FamilyComparison(const CurrentFamilies& current, const PreviousFamilies& previous,
                                   const QStringList& patents)
    : m_current(current), m_previous(previous)
{
    // `texts` and `places` are parallel: a matcher index into texts picks the group and member
    // from places.
    std::vector<const QString*> texts;
    std::vector<Place> places;
    // Stored groups past G are not searched, and the min guards a count larger than what was
    // stored.
    const int groups = std::min(current.groupCount, int(current.groups.size()));
    for (int g = 0; g < groups; ++g) {
        const QStringList& members = current.groups[size_t(g)].members;
        for (int m = 0; m < std::min<int>(kSearchedMembers, int(members.size())); ++m) {
            // An empty member ends the group's list.
            if (members[m].isEmpty()) break;
            texts.push_back(&members[m]);
            places.push_back({g, m});
        }
    }
    QStringList needles;
    QSet<QString> seen;
    // Empty and repeated numbers are dropped, so each needle is searched once and `first` lines up
    // with `needles`.
    for (const QString& p : patents)
        if (!p.isEmpty() && !seen.contains(p)) {
            seen.insert(p);
            needles << p;
        }
    const std::vector<int> first = FamilyMatcher(needles).firstContaining(texts);
    QStringList keys;
    for (int i = 0; i < int(needles.size()); ++i) {
        // A negative entry is read here as a number found in no member.
        if (first[size_t(i)] < 0) continue;
        const Place place = places[size_t(first[size_t(i)])];
        m_found.insert(needles[i], place);
        // Member 1's text is its key alone, so it serves as the family's key for last month's
        // search.
        keys << current.groups[size_t(place.group)].members[0];
    }
    keys.removeDuplicates();

    std::vector<const QString*> previousTexts;
    // Index 0 (keys before the first boundary) is skipped, and the size bound guards a count
    // larger than the stored groups.
    const int previousGroups = std::min(previous.groupCount, int(previous.keys.size()) - 1);
    for (int k = 1; k <= previousGroups; ++k) previousTexts.push_back(&previous.keys[size_t(k)]);
    const std::vector<int> previousFirst = FamilyMatcher(keys).firstContaining(previousTexts);
    for (int i = 0; i < int(keys.size()); ++i)
        if (previousFirst[size_t(i)] >= 0) m_previousOf.insert(keys[i], previousFirst[size_t(i)] + 1);
}

FamilyCase FamilyComparison::compare(const LedgerLine& line) const
{
    FamilyCase c;
    c.ledger = line;
    c.patent = normalisePatentNumber(line.patent);
    // An empty number would be held by every member: it matches nothing.
    const auto found = m_found.constFind(c.patent);
    // The case goes back with its default outcome, NotFound.
    if (c.patent.isEmpty() || found == m_found.constEnd()) return c;
    const Place place = *found;
    const FamilyGroup& group = m_current.groups[size_t(place.group)];

    // A family found in no group of last month's page gets a first report.
    const int previousGroup = m_previousOf.value(group.members[0], -1);
    c.firstReport = previousGroup < 0;
    const QString* previousText = c.firstReport ? nullptr : &m_previous.keys[size_t(previousGroup)];

    c.deemed = place.member > 0;
    const int last = std::min<int>(kMaxFamilyMembers, int(group.members.size()));
    // When the patent is a later member, member 1 is another patent and is listed. Otherwise
    // member 1 is the patent itself and is skipped. Listing runs to member 300, while the search
    // covered only 200.
    for (int m = c.deemed ? 0 : 1; m < last; ++m) {
        const QString& text = group.members[m];
        if (text.isEmpty()) break;
        MemberParts parts = splitMember(text);
        // Any entry whose key contains the number is left out, even a member other than the one
        // found.
        if (holds(parts.key, c.patent)) continue; // the patent's own entries
        // Member 1's text carries no date, so the date comes from its detail line.
        if (m == 0) parts.date = group.issueDate;
        FamilyRow row{pageText(parts.key), pageText(parts.date), false};
        // In a first report no row is flagged and newMembers stays 0.
        if (previousText && !holds(*previousText, parts.key)) {
            row.isNew = true;
            ++c.newMembers;
        }
        c.rows.push_back(row);
    }
    // Nothing is reported when every listed key was already in last month's group.
    if (!c.firstReport && c.newMembers == 0) {
        c.outcome = FamilyOutcome::NothingNew;
        return c;
    }
    c.outcome = FamilyOutcome::Report;

    // Only the number from the ledger is escaped; page texts keep their entities through pageText.
    c.targetNumber = esc(c.patent);
    c.targetDate = pageText(group.issueDate);
    c.targetTitle = pageText(group.title);
    c.targetInfo1 = pageText(group.info1);
    c.targetInfo2 = pageText(group.info2);
    // A deemed target takes the first member within 200 that has a title, with its key cut at "_".
    // If none has one, the group's own items stay and deemedWithoutTitle stays true. info1 is kept
    // either way.
    if (c.deemed) {
        c.deemedWithoutTitle = true;
        for (int m = 0; m < std::min<int>(kSearchedMembers, int(group.members.size())); ++m) {
            if (group.members[m].isEmpty()) break;
            const MemberParts parts = splitMember(group.members[m]);
            if (parts.nbspCount < 2) continue;
            const qsizetype underscore = parts.key.indexOf(QLatin1Char('_'));
            c.targetNumber = pageText(underscore < 0 ? parts.key : parts.key.left(underscore));
            c.targetDate = pageText(parts.date);
            c.targetTitle = pageText(parts.title);
            c.targetInfo2 = QStringLiteral(" ");
            c.deemedWithoutTitle = false;
            break;
        }
    }
    return c;
}

QStringList familyReportLines(const FamilyCase& c, const QString& senderName, const QString& versionText,
                              const QDate& today)
{
    QStringList out;
    // A line followed by an empty line.
    auto spaced = [&out](const QString& line) { out << line << QString(); };
    spaced(QStringLiteral("<html><!--nobanner-->"));
    spaced(QStringLiteral("<head><title></Title></head>"));
    spaced(QStringLiteral("<body>"));
    spaced(QStringLiteral("<table boser=0 width=100%><tr><td><font size=4 face=\"") + platform::fonts::kGothic +
           QStringLiteral("\"><b>") + esc(c.ledger.title) + QStringLiteral("</b></font>"));
    spaced(QStringLiteral("<td align=right> 報告日 ") + today.toString(QStringLiteral("MM-dd-yyyy")));
    spaced(QStringLiteral("<tr><td><td align=right>") + esc(senderName) + QStringLiteral("</table><br>"));
    // The banner line has no empty line after it.
    out << QStringLiteral("<center><table border=0><tr><td bgcolor=0000ff><font size=5 color=ffffff><b>"
                          " Family Patent Watching Report </b></font></table>");
    spaced(QStringLiteral("<font size=2> Micro Patent/Patent Web + Tovrin") + versionText +
           QStringLiteral("<td valign=top> <br>"));
    out << QStringLiteral("<table border=1>");
    out << QStringLiteral("<tr><td valign=top>対象特許 ") + c.targetNumber + QStringLiteral("<td valign=top>発行日 ") +
               c.targetDate + QStringLiteral("<td>") + c.targetTitle;
    out << QStringLiteral("<tr><td colspan=2> No.") + esc(c.ledger.number) + QStringLiteral("　<font size=2>") +
               esc(c.ledger.note) + QStringLiteral("</font>") + QStringLiteral("<td>") + c.targetInfo1 +
               QStringLiteral("&nbsp;&nbsp;") + c.targetInfo2 + QStringLiteral("</table><br>");
    spaced(QStringLiteral("</center>"));
    // A first report says every member is listed, and a later report says the members in red were
    // new this month.
    if (c.firstReport)
        out << QStringLiteral("<font size=4><b>") + kFirstReportNotice +
                   QStringLiteral("今後は，新たなファミリー特許が見つかったときのみ連絡します。</b>");
    else
        out << QStringLiteral("<font size=4><b>　今月の監視で朱記／大文字の特許が新たに見つかったので報告します。</b>");
    out << QStringLiteral("</font><br><br>");
    out << QStringLiteral("<table border=1 cellspacing=0 cellpadding=2 style='border-collapse:collapse;'>");
    out << QStringLiteral("<tr><td> <td>ファミリー特許番号<td align=center>発行日");
    int number = 0;
    for (const FamilyRow& row : c.rows) {
        const QString head = QStringLiteral("<tr><td> ") + QString::number(++number);
        // New members are written large and in red.
        if (row.isNew)
            out << head + QStringLiteral("<td><font size=5 color=FF0000>") + row.key + QStringLiteral("</font>") +
                       QStringLiteral("<td><font size=5 color=FF0000>") + row.date + QStringLiteral("</font>");
        else out << head + QStringLiteral("<td>") + row.key + QStringLiteral("<td>") + row.date;
    }
    // The empty line follows the rows only when there are some.
    if (!c.rows.empty()) out << QString();
    spaced(QStringLiteral("</table>"));
    // A deemed case ends with a small grey note.
    if (c.deemed) spaced(kDeemedNote);
    spaced(QStringLiteral("</body></html>"));
    // The page is Shift-JIS: a letter of the ledger, the family page or the sender box that the
    // code page lacks ("ä", "ß") goes in as a character reference, which a browser shows as it.
    for (QString& line : out) line = platform::cp932::withCharacterReferences(line);
    return out;
}

} // namespace tovrin::citation
