/*
 * Reads the citation pages of a patent service in two ways. ParseCitationPage takes a whole
 * fetched reply and returns the cited numbers, the citing count and the citing rows; the follow-up
 * helpers pull a link path and a ticket out of a login reply. SavedPageReader reads a saved page
 * one line at a time through feed, which keeps its state across calls: it gathers the cited list
 * until a "<B>" closes it, then the citing table until the next "<B>", and meanwhile keeps 30
 * lines from "Go to first matching" to read the centred blocks. Marks are matched case-sensitively
 * until one turns up only in another case. finish is called after the last line so that a cited
 * list never closed is still parsed.
 */
#include "citation/CitingPage.h"

#include "shared/HtmlText.h"

#include "citation/PageMarks.h"
#include "platform/Letters.h"
#include "shared/NumberText.h"

namespace tovrin::citation {

namespace {

// The prefix whose first position PatgoLinkPosition returns and from which FollowUpAddress slices.
const QString kLink = QStringLiteral("/cgi-bin/patgo.pl?ticket=");
// Found through learnedMark, so finding it only in another case turns the reader to any case.
const QString kCitedMarker = QStringLiteral("Cited:</B>");

// The citing heading: the first "Citing this One", else the first "Citing This One".
qsizetype citingHeading(QStringView line)
{
    static const QStringView word(u"Citing ");
    qsizetype upper = -1;
    // Each 'C' is tried in turn. A "Citing this One" returns at once, while the first "Citing This
    // One" is only remembered, so it wins only when the line has no "this" form after it: for
    // "Citing This One … Citing this One" the second position is returned.
    for (qsizetype at = line.indexOf(QChar(u'C')); at >= 0; at = line.indexOf(QChar(u'C'), at + 1)) {
        const QStringView rest = line.mid(at);
        if (!rest.startsWith(word)) continue;
        if (rest.mid(word.size()).startsWith(QStringView(u"this One"))) return at;
        if (upper < 0 && rest.mid(word.size()).startsWith(QStringView(u"This One"))) upper = at;
    }
    return upper;
}

// The text before the first "<B>" (in the page's case) at or after `from`; `found` tells whether
// there was one.
QStringView cutAtBold(QStringView text, qsizetype from, Qt::CaseSensitivity cs, bool* found)
{
    // The search starts at `from`, so a caller can skip past a heading that sits just after its
    // own "<B>".
    const qsizetype at = FindMark(text, u"<B>", from, cs);
    *found = at >= 0;
    // With no "<B>" the whole text comes back with `found` false, so the caller keeps gathering on
    // later lines.
    return at >= 0 ? text.left(at) : text;
}

// Drops each "<…>" span and keeps the text between. A '<' with no later '>' is kept along with
// everything after it: "a<b>c<d" gives "ac<d" (i moves past the first '>' at 3, then the rest from
// 4 is copied as is).
QString removeTags(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype lt = text.indexOf(QLatin1Char('<'), i);
        const qsizetype gt = lt < 0 ? -1 : text.indexOf(QLatin1Char('>'), lt + 1);
        if (gt < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, lt - i);
        i = gt + 1;
    }
    return out;
}

// Every character reference a browser reads, once.
QString decodeReferences(const QString& text) { return shared::decodeCharacterReferences(text); }

} // namespace

// Only these two zero-padded forms are replaced, and in this order, so "&#0038;#0160;" first
// becomes "&#0160;" and then a blank.
QString ReplaceEntityCodes(QString text)
{
    text.replace(QStringLiteral("&#0038;"), QStringLiteral("&"));
    text.replace(QStringLiteral("&#0160;"), QStringLiteral(" "));
    return text;
}

// Tags are removed before references are decoded, so a '<' produced by decoding is kept as text
// and not taken for a tag.
QString PlainPageText(const QString& html) { return decodeReferences(removeTags(html)).trimmed(); }

QString PageNameText(const QString& name) { return decodeReferences(name); }

CitationPage ParseCitationPage(const QString& reply)
{
    CitationPage page;
    // The cited list as the service writes it, number between "'"; a page written otherwise is
    // read in any case, its numbers between "'" or '"'.
    static constexpr QStringView citedHeading(u"<B>Patents Cited");
    // The case the cited heading is found in is used for every later mark of the cited list. In
    // any-case reading, double quotes are accepted around numbers as well.
    const Qt::CaseSensitivity cs = MarkCase(reply, citedHeading);
    qsizetype c = FindMark(reply, citedHeading, 0, cs);
    while (c >= 0) {
        // Each pass takes one number: for "<DD>'5123456'", q1 is d+4 and q2 is q1+8, so "5123456"
        // is pushed. The loop ends at the first "<DD>" with no usable quote after it.
        const qsizetype d = FindMark(reply, u"<DD>", c, cs);
        if (d < 0) break;
        qsizetype q1 = reply.indexOf(QLatin1Char('\''), d);
        if (cs == Qt::CaseInsensitive) {
            const qsizetype dq = reply.indexOf(QLatin1Char('"'), d);
            if (dq >= 0 && (q1 < 0 || dq < q1)) q1 = dq;
        }
        // The quote must lie within 50 characters of "<DD>", so a quote far later on the page is
        // not read as a cited number.
        if (q1 < 0 || q1 - d > 50) break;
        // The closing quote must match the opening one and is searched from q1+2, so each number
        // has at least one character.
        const qsizetype q2 = reply.indexOf(reply.at(q1), q1 + 2);
        if (q2 < 0) break;
        page.cited.push_back(reply.mid(q1 + 1, q2 - q1 - 1));
        // The next search for "<DD>" starts 10 characters past the closing quote.
        c = q2 + 10;
    }

    // The heading in any case: "<B>" of the service's pages, "<b>" of today's.
    const qsizetype h = reply.indexOf(QStringLiteral("<B>Patents Citing This One"), 0, Qt::CaseInsensitive);
    // Without the heading the page has only its cited list; hasCitingHeading stays false, and
    // countText and citingRows stay empty.
    if (h < 0) return page;
    page.hasCitingHeading = true;
    // Both brackets are searched from the heading, and the count is read only when '(' comes
    // before ')'. "(1,234)" gives 1234; text that is not a number leaves countText empty.
    const qsizetype l = reply.indexOf(QLatin1Char('('), h);
    const qsizetype r = reply.indexOf(QLatin1Char(')'), h);
    if (l >= 0 && r > l) {
        // A count of thousands may be written with its separators ("1,234").
        bool ok = false;
        const int n = reply.mid(l + 1, r - l - 1).remove(QLatin1Char(',')).trimmed().toInt(&ok);
        if (ok) page.countText = shared::numberText(n);
    }
    // Rows in either case, with attributes or none.
    qsizetype a = h;
    // Takes the first "<tr" followed by a blank, '>', tab, CR or LF, so a longer tag name such as
    // "<track" is passed over. A "<tr" at the very end of the reply is passed over as well, which
    // leaves a at -1.
    while ((a = reply.indexOf(QStringLiteral("<tr"), a, Qt::CaseInsensitive)) >= 0) {
        const QChar after = a + 3 < reply.size() ? reply.at(a + 3) : QChar();
        if (after == u' ' || after == u'>' || after == u'\t' || after == u'\r' || after == u'\n') break;
        a += 3;
    }
    if (a < 0) return page;
    // The rows run up to "</table>" and do not include it.
    const qsizetype e = reply.indexOf(QStringLiteral("</table>"), a, Qt::CaseInsensitive);
    if (e >= 0) {
        page.citingRows = reply.mid(a, e - a);
        return page;
    }
    // Without "</table>" the rows run through the last "</tr>" of the whole reply (+5 keeps it).
    // When that "</tr>" lies before the first row, citingRows stays empty.
    page.cutShort = true;
    const qsizetype lastRowEnd = reply.lastIndexOf(QStringLiteral("</tr>"), -1, Qt::CaseInsensitive);
    if (lastRowEnd > a) page.citingRows = reply.mid(a, lastRowEnd + 5 - a);
    return page;
}

qsizetype PatgoLinkPosition(const QString& reply) { return reply.indexOf(kLink); }

// The address runs from the link through "patnum=" (7 characters), with the target appended: a
// link "/cgi-bin/patgo.pl?ticket=42&patnum=" and the target "5123456" give
// ".../patgo.pl?ticket=42&patnum=5123456".
std::optional<QString> FollowUpAddress(const QString& reply, qsizetype linkPos, const QString& target)
{
    if (linkPos < 0) return std::nullopt;
    const qsizetype n = reply.indexOf(QStringLiteral("patnum="), linkPos);
    if (n < 0) return std::nullopt;
    return reply.mid(linkPos, n - linkPos + 7) + target;
}

// Rejects "//", '@', ':' and '\'. After that, every character must be printable ASCII from '!' to
// '~' other than a quote or an angle bracket.
bool IsSafeFollowUpPath(const QString& path)
{
    // Only a plain path on the Patent Web host: no other host, scheme or user part can slip in.
    if (path.contains(QStringLiteral("//")) || path.contains(QLatin1Char('@')) || path.contains(QLatin1Char(':')) ||
        path.contains(QLatin1Char('\\')))
        return false;
    for (const QChar ch : path)
        if (ch.unicode() <= u' ' || ch == u'"' || ch == u'\'' || ch == u'<' || ch == u'>' || ch.unicode() > 0x7E)
            return false;
    return true;
}

std::optional<QString> FollowUpPath(const QString& reply, qsizetype linkPos, const QString& target)
{
    auto path = FollowUpAddress(reply, linkPos, target);
    if (!path || !IsSafeFollowUpPath(*path)) return std::nullopt;
    return path;
}

// Reads the 51 characters from k to k+50. Digits are appended until the first non-digit that
// follows a digit: "ticket=0042&" gives "0042", with its leading zeros kept.
std::optional<QString> TicketFromReply(const QString& reply)
{
    const qsizetype k = reply.indexOf(QStringLiteral("ticket"));
    if (k < 0) return std::nullopt;
    QString ticket;
    for (qsizetype i = k; i <= k + 50 && i < reply.size(); ++i) {
        const QChar ch = reply.at(i);
        if (ch >= u'0' && ch <= u'9') ticket += ch;
        else if (!ticket.isEmpty()) break;
    }
    return ticket;
}

// Each number starts where AfterZeroLink points and ends at the first blank or '<' after it, or at
// the end of the text. The next search resumes there. The text is cleared at the end, so a second
// call adds nothing.
void ParseCitedLinks(QString& citedText, std::vector<QString>& out)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype numberAt = AfterZeroLink(citedText, from);
        if (numberAt < 0) break;
        const qsizetype s = citedText.indexOf(QLatin1Char(' '), numberAt);
        const qsizetype l = citedText.indexOf(QLatin1Char('<'), numberAt);
        // The number ends at a blank or a tag; the last one may end with the text.
        qsizetype end = citedText.size();
        if (s >= 0) end = s;
        if (l >= 0 && l < end) end = l;
        out.push_back(citedText.mid(numberAt, end - numberAt));
        from = end;
    }
    citedText.clear();
}

bool SavedPageReader::feed(QStringView line)
{
    if (m_ended) return false;
    // Once "Go to first matching" is seen, that line and the next 29 are joined with blanks. The
    // 31st line takes the head blocks and ends the capture, since m_headLines stays above 30. A
    // page that ends before then leaves both centre texts empty.
    if (m_headLines < 31) {
        if (line.contains(QStringLiteral("Go to first matching"))) m_matchMarkSeen = true;
        if (m_matchMarkSeen) {
            ++m_headLines;
            if (m_headLines <= 30) {
                m_headText += QLatin1Char(' ');
                m_headText += line;
            } else {
                takeHeadBlocks();
                m_matchMarkSeen = false;
            }
        }
    }

    if (!m_citedDone) {
        const qsizetype c = citingHeading(line);
        const qsizetype d = learnedMark(line, kCitedMarker, 0);
        // A citing heading with no cited list begun and no "Cited:</B>" before it means the page
        // has no cited list. The table starts at the heading, and the same line may already close
        // it.
        if (c >= 0 && m_citedStarted == 0 && (d < 0 || d > c)) {
            // A citing heading before any cited list: there is none; the citing rows follow.
            m_citedDone = true;
            m_citingState = 1;
            // Called only for its effect on m_case: when the line writes "</B>" in another case,
            // the cut below already matches in any case.
            learnedMark(line, u"</B>", c);
            bool closed = false;
            // The "<B>" is searched from the heading onward, and the text before it is kept from
            // the heading on.
            startTable(cutAtBold(line, c, m_case, &closed).mid(c));
            if (closed) m_ended = true;
            return !m_ended;
        }
        // A heading on the same line as cited text starts the table now; whether that line also
        // closed the table is kept for when the cited list ends.
        bool tableClosed = false;
        if (c >= 0) {
            m_citingState = 1;
            startTable(cutAtBold(line, c, m_case, &tableClosed).mid(c));
        }
        bool bold = false;
        if (d >= 0) {
            ++m_citedStarted;
            line = line.mid(d);
        }
        if (m_citedStarted > 0) {
            // On the marker's line the search for "<B>" starts past "Cited:</B>"; on later lines
            // it starts at 0. The text before the "<B>" is appended.
            line = cutAtBold(line, d >= 0 ? kCitedMarker.size() : 0, m_case, &bold);
            m_citedText += line;
        }
        // Lines keep gathering until a "<B>" closes the cited list.
        if (m_citedStarted == 0 || !bold) return true;
        m_citedDone = true;
        ParseCitedLinks(m_citedText, m_cited);
        // When the line that closed the cited list also closed the citing table, reading ends
        // here.
        if (tableClosed) {
            m_ended = true;
            return false;
        }
    }
    // On the line that closed the cited list, `line` is by now only the cited text before its
    // "<B>".
    return citingPhase(line);
}

// Once turned to any case, the reader stays there for every later mark.
qsizetype SavedPageReader::learnedMark(QStringView line, QStringView mark, qsizetype from)
{
    qsizetype at = FindMark(line, mark, from, m_case);
    if (at < 0 && m_case == Qt::CaseSensitive) {
        at = FindMark(line, mark, from, Qt::CaseInsensitive);
        if (at >= 0) m_case = Qt::CaseInsensitive;
    }
    return at;
}

// Replaces any table begun earlier. Reserving at least m_reserve lets later appends up to that
// size grow without reallocating.
void SavedPageReader::startTable(QStringView text)
{
    m_citingTable = QString();
    m_citingTable.reserve(std::max(m_reserve, text.size()));
    m_citingTable += text;
}

bool SavedPageReader::citingPhase(QStringView line)
{
    // State 1 means the heading's line has already gone to startTable. The first call after it
    // only moves to state 2 and adds nothing.
    if (m_citingState == 1) {
        m_citingState = 2;
        return true;
    }
    // A further heading raises the state and starts the appended text from that heading.
    const qsizetype c = citingHeading(line);
    if (c >= 0) {
        ++m_citingState;
        line = line.mid(c);
    }
    if (m_citingState > 0) {
        bool bold = false;
        m_citingTable += cutAtBold(line, 0, m_case, &bold);
        // A "<B>" ends the table; the text before it was appended above.
        if (bold) m_ended = true;
    }
    return !m_ended;
}

void SavedPageReader::finish()
{
    // Parses cited text only when no "<B>" closed the list. After this, feed returns false.
    if (!m_citedDone && !m_citedText.isEmpty()) ParseCitedLinks(m_citedText, m_cited);
    m_citedDone = true;
    m_ended = true;
}

// Blanks are collapsed first, so marks split across lines still match. Opening marks are searched
// from 2 past the previous one, so the same "<CENTER>" is never found twice. Each early return
// leaves the texts not yet reached unchanged.
void SavedPageReader::takeHeadBlocks()
{
    const QString head = platform::collapseBlanks(m_headText);
    static constexpr QStringView open(u"<CENTER>");
    static constexpr QStringView close(u"</CENTER>");
    const Qt::CaseSensitivity cs = MarkCase(head, open);
    const qsizetype first = FindMark(head, open, 0, cs);
    if (first < 0) return;
    const qsizetype s2 = FindMark(head, open, first + 2, cs);
    if (s2 < 0) return;
    const qsizetype e2 = FindMark(head, close, s2 + 2, cs);
    if (e2 < 0) return;
    // The second block loses its tags and every "&nbsp;(^)"; it is set even when no third block
    // follows.
    m_second = removeTags(head.mid(s2, e2 - s2)).remove(QStringLiteral("&nbsp;(^)"));
    const qsizetype s3 = FindMark(head, open, s2 + 2, cs);
    if (s3 < 0) return;
    const qsizetype e3 = FindMark(head, close, s3 + 2, cs);
    if (e3 < 0 || e3 < s3 + open.size()) return;
    // Kept as mark-up: its printers read it as page text (PlainPageText), its references once.
    m_third = head.mid(s3 + open.size(), e3 - s3 - open.size());
}

} // namespace tovrin::citation
