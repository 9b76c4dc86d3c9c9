#include "patentweb/ClipDownload.h"
#include "patentweb/PatentWebRecord.h"
#include "patentweb/ProcessedRecord.h"
#include "patentweb/TextRuns.h"

#include "platform/Cp932.h"
#include "platform/Letters.h"
#include "shared/HtmlEscape.h"
#include "shared/HtmlTag.h"
#include "shared/SavedPage.h"
#include "shared/HtmlText.h"
#include "shared/TextPos.h"

#include <algorithm>
#include <cstring>

namespace tovrin::patentweb {

using shared::instr;
using shared::left;
using shared::mid;

namespace {

QString withoutTrailingBlanks(QString t)
{
    qsizetype n = t.size();
    while (n > 0 && t[n - 1] == QLatin1Char(' ')) --n;
    return t.left(n);
}

void replaceAll(QString& text, const QString& what, const QString& by)
{
    while (text.contains(what)) text.replace(what, by);
}

// The characters that code page 932 gives for the bytes the saved pages hold in place of the
// umlauts, with the letters they stand for.
struct Umlaut {
    QString character;
    QString letter;
};
const std::vector<Umlaut>& umlauts()
{
    static const std::vector<Umlaut> table{
        {platform::cp932::decode(QByteArray("\xFD")), QStringLiteral("Ö")},
        {platform::cp932::decode(QByteArray("\xDC")), QStringLiteral("Ü")},
        {platform::cp932::decode(QByteArray("\xC4")), QStringLiteral("Ä")},
        {platform::cp932::decode(QByteArray("\xF6\x6D")), QStringLiteral("Ë")},
    };
    return table;
}

// The assignee text: leading blanks go, then tag after tag ("<" through the first ">" from two
// characters after it); a "<" without such a ">" ends the cleaning. Blanks that a removed tag
// leaves at the start go too. One pass: the text kept so far is not searched or moved again.
QString cleanAssignee(const QString& t)
{
    QString out;
    qsizetype i = 0;
    const auto skipLeadingBlanks = [&] {
        if (out.isEmpty())
            while (i < t.size() && t[i] == QLatin1Char(' ')) ++i;
    };
    skipLeadingBlanks();
    for (;;) {
        const qsizetype lt = t.indexOf(QLatin1Char('<'), i);
        if (lt < 0) break;
        const qsizetype gt = t.indexOf(QLatin1Char('>'), lt + 2);
        if (gt < 0) break;
        out += QStringView(t).mid(i, lt - i);
        i = gt + 1;
        skipLeadingBlanks();
    }
    out += QStringView(t).mid(i);
    return out;
}

// The issue date's markers and where its value starts.
const struct {
    const char16_t* marker;
    int offset;
} kDateMarks[] = {{u"Granted</B>", 11}, {u"Published</B>", 14}, {u"Issued</B>", 11}};

// The eight-digit or six-digit date as year.month.day.
QString issueDateText(const QString& v)
{
    const QString y = left(v, 2);
    if (y >= QLatin1String("19") && y <= QLatin1String("70"))
        return left(v, 4) + QLatin1Char('.') + mid(v, 5, 2) + QLatin1Char('.') + mid(v, 7, 2);
    return left(v, 2) + QLatin1Char('.') + mid(v, 3, 2) + QLatin1Char('.') + mid(v, 5, 2);
}

// The value between `marker` + `offset` and the next `end` after the marker; nullopt when either
// is missing.
std::optional<QString> valueAfter(const QString& buf, const QString& marker, int offset, const QString& end, int from,
                                  bool endFromValue = false)
{
    const int m = instr(buf, marker, from);
    if (m == 0) return std::nullopt;
    const int e = instr(buf, end, endFromValue ? m + offset : m);
    if (e == 0 || e < m + offset) return std::nullopt;
    return mid(buf, m + offset, e - m - offset);
}

} // namespace

namespace {
bool isLineBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
char16_t codeAt(const QString& t, qsizetype i) { return t[i].unicode(); }
// The same byte, or the same ASCII letter in the other case.
bool sameLetterNoCase(char a, char b)
{
    if (a == b) return true;
    const char la = char(a | 0x20);
    return la == char(b | 0x20) && la >= 'a' && la <= 'z';
}
char16_t codeAt(QByteArrayView t, qsizetype i) { return uchar(t[i]); }
// The length of the mark's head that `text` ends with, short of the whole mark; 0 for none.
template <typename Text> qsizetype markHeadAtEnd(const Text& text, qsizetype end)
{
    for (qsizetype k = kRecordMark.size() - 1; k > 0; --k) {
        if (end < k) continue;
        bool same = true;
        for (qsizetype i = 0; i < k && same; ++i) same = codeAt(text, end - k + i) == kRecordMark[i].unicode();
        if (same) return k;
    }
    return 0;
}
} // namespace

void AppendPageLine(QString& text, const QString& line)
{
    const qsizetype k = markHeadAtEnd(text, text.size());
    if (k > 0 && kRecordMark[k] != QLatin1Char(' ')) {
        qsizetype from = 0;
        while (from < line.size() && isLineBlank(line[from])) ++from;
        if (QStringView(line).mid(from).startsWith(QStringView(kRecordMark).mid(k))) {
            text += QStringView(line).mid(from);
            return;
        }
    }
    text += QLatin1Char(' ');
    text += line;
}

void RecordMarkCount::add(const QString& line)
{
    // Only the join and the new line can hold a mark not counted yet.
    const qsizetype from = m_tail.size();
    AppendPageLine(m_tail, line);
    for (qsizetype at = m_tail.indexOf(kRecordMark, std::max<qsizetype>(0, from - kRecordMark.size() + 1)); at >= 0;
         at = m_tail.indexOf(kRecordMark, at + 1))
        ++m_count;
    m_tail = m_tail.right(kRecordMark.size() - 1);
}

int CountPatentWebRecords(const QStringList& lines)
{
    RecordMarkCount count;
    for (const QString& line : lines) count.add(line);
    return count.count();
}

int CountPatentWebRecords(shared::PatentWebPageLines& page)
{
    const platform::PageCharset set = page.page().charset();
    if (set != platform::PageCharset::Utf16Le && set != platform::PageCharset::Utf16Be)
        return CountPatentWebRecords(page.page().bytes());
    RecordMarkCount count;
    while (const auto line = page.next()) count.add(*line);
    page.rewind();
    return count.count();
}

int CountPatentWebRecords(QByteArrayView page)
{
    const QByteArray mark = kRecordMark.toLatin1();
    const char* begin = page.data();
    const char* end = begin + page.size();
    int count = 0;
    // The marks in any case, as the page's reading makes them canonical line by line: every "<"
    // is tried.
    const qsizetype n = mark.size();
    for (const char* lt = begin; (lt = static_cast<const char*>(memchr(lt, '<', size_t(end - lt)))); ++lt) {
        if (end - lt < n) break;
        qsizetype k = 1;
        while (k < n && sameLetterNoCase(lt[k], mark[k])) ++k;
        if (k == n) ++count;
    }
    // Marks broken over a line end, joined as AppendPageLine joins them.
    for (const char* nl = begin; (nl = static_cast<const char*>(memchr(nl, '\n', size_t(end - nl)))); ++nl) {
        qsizetype lineEnd = nl - begin;
        if (lineEnd > 0 && begin[lineEnd - 1] == '\r') --lineEnd;
        const qsizetype k = markHeadAtEnd(page, lineEnd);
        if (k == 0) continue;
        const char* next = nl + 1;
        if (next >= end) continue;
        if (mark[k] == ' ') {
            ++count;
            continue;
        }
        while (next < end && (*next == ' ' || *next == '\t')) ++next;
        const QByteArrayView rest = QByteArrayView(mark).sliced(k);
        if (QByteArrayView(next, end - next).startsWith(rest)) ++count;
    }
    return count;
}

PatentWebScanner::PatentWebScanner(QStringList lines)
    : m_lines([lines = std::move(lines), next = qsizetype(0)]() mutable -> std::optional<QString> {
          if (next >= lines.size()) return std::nullopt;
          return lines[next++];
      })
{
}

bool PatentWebScanner::readLine()
{
    auto line = m_lines();
    if (!line) {
        m_exhausted = true;
        return false;
    }
    // The text before the head is done with: dropped once it is most of the buffer, so that
    // cutting many records off one long line does not copy the rest at each record.
    if (m_head > 0 && m_head * 2 > m_pending.size()) {
        m_pending.remove(0, m_head);
        m_markScanned -= m_head;
        if (m_endFrom >= 0) {
            m_endFrom -= m_head;
            m_hrScanned -= m_head;
            m_nextScanned -= m_head;
        }
        m_head = 0;
    }
    AppendPageLine(m_pending, *line);
    if (onLine) onLine();
    return true;
}

std::optional<PatentWebScanner::Cut> PatentWebScanner::next()
{
    if (m_deliveredLast) return std::nullopt;
    // Each search goes on where the last one found nothing, so a record (or a page without
    // one) spread over many lines is not searched again from its start at each line.
    static const QString kHr = QStringLiteral("<HR>");
    for (;;) {
        const qsizetype p1 = m_pending.indexOf(kRecordMark, std::max(m_head, m_markScanned));
        if (p1 < 0) {
            if (m_exhausted) {
                m_pending.clear();
                m_head = m_markScanned = 0;
                return std::nullopt;
            }
            // No record is in hand: the text before where a mark may still begin is done with.
            m_head = m_markScanned = std::max(m_head, m_pending.size() - kRecordMark.size() + 1);
            readLine();
            continue;
        }
        m_markScanned = p1;
        if (m_endFrom != p1 + 10) m_endFrom = m_hrScanned = m_nextScanned = p1 + 10;
        qsizetype p2 = m_pending.indexOf(kHr, m_hrScanned);
        if (endAtNextRecord) {
            const qsizetype nextRecord = m_pending.indexOf(kRecordMark, m_nextScanned);
            if (nextRecord >= 0 && (p2 < 0 || nextRecord < p2)) p2 = nextRecord;
        }
        if (p2 < 0) {
            if (!m_exhausted) {
                m_hrScanned = std::max(m_endFrom, m_pending.size() - kHr.size() + 1);
                m_nextScanned = std::max(m_endFrom, m_pending.size() - kRecordMark.size() + 1);
                readLine();
                continue;
            }
            m_deliveredLast = true;
            Cut cut{m_pending.mid(p1), true};
            m_pending.clear();
            m_head = m_markScanned = 0;
            m_endFrom = -1;
            return cut;
        }
        Cut cut{m_pending.mid(p1, p2 - p1), false};
        m_head = m_markScanned = p2;
        m_endFrom = -1;
        return cut;
    }
}

QString ReformatUsClasses(const QString& text)
{
    QString t = platform::collapseBlanks(WithoutLeadingBlanks(text));
    t += QLatin1Char(' ');
    QString out;
    for (const QString& raw : t.split(QLatin1Char(' '))) {
        if (raw.size() < 3) break;
        QString item = raw;
        if (item.size() > 6) item.insert(6, QLatin1Char('.'));
        item.insert(3, QLatin1Char('/'));
        out += item + QLatin1Char(' ');
    }
    return out;
}

void CleanRecordText(QString& buf)
{
    replaceAll(buf, QStringLiteral("\n"), QStringLiteral(" "));
    replaceAll(buf, QStringLiteral("\r"), QStringLiteral(" "));
    replaceAll(buf, QStringLiteral("&#0160;"), QStringLiteral(" "));
    replaceAll(buf, QStringLiteral("&nbsp;"), QStringLiteral(" "));
}

QString LocalClipAddress(const QString& record, const QString& patentNo)
{
    // The record's number: its longest run of digits.
    QString digits, run;
    for (const QChar c : patentNo + QLatin1Char(' ')) {
        if (c.isDigit() && c.unicode() < 0x80) run += c;
        else {
            if (run.size() > digits.size()) digits = run;
            run.clear();
        }
    }
    if (digits.size() < 4) return {};
    for (qsizetype a = shared::findStartTag(record, u"img"); a >= 0; a = shared::findStartTag(record, u"img", a + 4)) {
        const auto source = shared::tagAttribute(record, a, u"src");
        if (!source) continue;
        const QString address = shared::browserAddress(shared::attributeText(*source));
        if (!shared::isPageRelative(address)) continue;
        QString name =
            address.left(address.indexOf(QLatin1Char('?')) < 0 ? address.size() : address.indexOf(QLatin1Char('?')));
        name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
        if (name.contains(digits)) return address;
    }
    return {};
}
namespace {
// A clip is named only by a plain name, which names no file outside the folder; another is kept
// aside for the message that the clip could not be had.
void keepPlainClipName(PatentWebRecord& r)
{
    if (r.ClipName.isEmpty() || IsPlainClipName(r.ClipName)) return;
    r.UnusableClipName = r.ClipName;
    r.ClipName.clear();
    r.ClipNameBracketed.clear();
    r.ClipNameParenthesized.clear();
}

// The fields cut from a record's HTML as the text a browser shows of them: every reference
// decoded once, after the cutting, so that a decoded "<" or "&" is never read as a mark. The
// abstract block keeps its tags; its printers decode it once they are gone.
void decodeFields(PatentWebRecord& r)
{
    for (QString* f : {&r.NumberText, &r.NumberHead, &r.PatentNo, &r.Title, &r.Assignee, &r.ApplicationNo, &r.FiledDate,
                       &r.IssueDate, &r.EuroPCT, &r.USClass, &r.IntlClass, &r.Priority, &r.DesignatedStates})
        *f = shared::decodeCharacterReferences(*f);
}
} // namespace

PatentWebRecord ParsePatentWebRecord(QString& buf, const ScannerSpec& spec)
{
    PatentWebRecord r;
    // 2. Cleaning; the references are decoded in the fields once they are cut (decodeFields).
    CleanRecordText(buf);
    if (spec.umlautCharacters)
        for (const auto& u : umlauts())
            if (!u.character.isEmpty()) buf.replace(u.character, u.letter);

    // 3. The clip.
    if (const int c = instr(buf, QStringLiteral("/clips/"))) {
        int e = instr(buf, QStringLiteral(".png"), c);
        if (e == 0 && !spec.pngClipsOnly) e = instr(buf, QStringLiteral(".GIF"), c);
        if (e == 0 && !spec.pngClipsOnly) e = instr(buf, QStringLiteral(".gif"), spec.clipsFromTheirMark ? c : 1);
        if (e) {
            const int s = int(buf.lastIndexOf(QLatin1Char('/'), e - 1)) + 1;
            r.ClipName = mid(buf, s + 1, e - s + 3);
            if (spec.pngClipsOnly) {
                if (r.ClipName.startsWith(QLatin1String("link"))) {
                    r.ClipName.clear();
                } else {
                    const QString stem = r.ClipName.left(r.ClipName.size() - 4);
                    r.ClipNameBracketed = stem + QStringLiteral("[1]") + mid(buf, e, 4);
                    r.ClipNameParenthesized = stem + QStringLiteral("(1)") + mid(buf, e, 4);
                }
            }
        }
    }

    // 4. Number, title, assignee.
    const int b1 = instr(buf, QStringLiteral("<B>"), 10);
    int b2 = 0, e2 = 0;
    if (b1) {
        if (const int e1 = instr(buf, QStringLiteral("</B>"), b1 + 1)) r.NumberText = mid(buf, b1 + 3, e1 - b1 - 3);
        b2 = instr(buf, QStringLiteral("<B>"), b1 + 10);
        if (b2) {
            e2 = instr(buf, QStringLiteral("</B>"), b2 + 1);
            if (e2) r.Title = WithoutLeadingBlanks(mid(buf, b2 + 3, e2 - b2 - 3));
        }
    }
    const qsizetype blank = r.NumberText.indexOf(QLatin1Char(' '));
    r.NumberHead = blank < 0 ? r.NumberText : r.NumberText.left(blank);
    r.PatentNo = QString(r.NumberText).remove(QLatin1Char(' '));
    // A page saved complete holds its clips in its "…_files" folder under the names they had.
    if (r.ClipName.isEmpty() && !instr(buf, QStringLiteral("/clips/")))
        r.ClipSource = LocalClipAddress(buf, r.PatentNo);
    if (!r.ClipSource.isEmpty()) {
        const QString name = r.ClipSource.mid(r.ClipSource.lastIndexOf(QLatin1Char('/')) + 1);
        r.ClipName = name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) && IsPlainClipName(name)
                         ? name
                         : r.NumberHead + QStringLiteral(".png");
    }
    keepPlainClipName(r);
    if (const int c1 = instr(buf, QStringLiteral("<CENTER>"), e2 ? e2 : 1)) {
        if (const int c2 = instr(buf, QStringLiteral("</CENTER>"), c1))
            r.Assignee = cleanAssignee(mid(buf, c1 + 8, c2 - c1 - 8));
    }

    // 5. Application number and filing date.
    int k = 0;
    int a = instr(buf, QStringLiteral("Application No.: </B>"), b2 ? b2 : 1);
    int valueStart = a + 21;
    if (a == 0) {
        a = instr(buf, QStringLiteral("Application No.</B>"), b2 ? b2 : 1);
        valueStart = a + 19;
    }
    if (a == 0) {
        r.ApplicationNo = kNoApplication;
        r.FiledDate = kNoApplication;
    } else {
        const int m = instr(buf, QStringLiteral(","), a + 1);
        if (m) r.ApplicationNo = WithoutLeadingBlanks(mid(buf, valueStart, m - valueStart));
        if (const int f = instr(buf, QStringLiteral("Filed</B>"), m ? m : 1)) {
            k = instr(buf, QStringLiteral(","), f);
            const QString t = k ? mid(buf, f + 10, k - f - 10) : QString();
            r.FiledDate = left(t, 4) + QLatin1Char('.') + mid(t, 5, 2) + QLatin1Char('.') + mid(t, 7, 2);
        }
    }

    // 6. Issue date.
    r.DateEndPos = 1;
    for (const auto& d : kDateMarks) {
        const int g = instr(buf, QString::fromUtf16(d.marker), k ? k : 1);
        if (g == 0) continue;
        if (const int h = instr(buf, QStringLiteral("</CENTER>"), g)) {
            r.IssueDate = issueDateText(WithoutLeadingBlanks(mid(buf, g + d.offset, h - g - d.offset)));
            r.DateEndPos = h;
        }
        break;
    }

    // 7. Highlight tags (positions found above stay as they were).
    buf.remove(QStringLiteral("<H>"));
    buf.remove(QStringLiteral("</H><P>"));

    // 8. Field and abstract block.
    const QString fieldMark = spec.fieldWithColon ? QStringLiteral("<B>Field:") : QStringLiteral("<B>Field");
    for (const QString& start :
         {fieldMark, QStringLiteral("<B>Abst"), QStringLiteral("Abstract:</B>"), QStringLiteral("act: </B>")}) {
        if ((r.AbstractPos = instr(buf, start, r.DateEndPos))) break;
    }
    if (const int A = r.AbstractPos) {
        for (const QString& end : {QStringLiteral("<B>US.Class:"), QStringLiteral("<B>Int'l Class:"),
                                   QStringLiteral("<B>Patent"), QStringLiteral("<DD>"), QStringLiteral("<B>Agent(s):"),
                                   QStringLiteral("<B>Examiner(s):"), QStringLiteral("<HR>")}) {
            if (const int E = instr(buf, end, A + 4)) {
                r.AbstractBlock = WithoutLeadingBlanks(mid(buf, A, E - A));
                break;
            }
        }
    }

    // 9. EuroPCT.
    if (const int u = instr(buf, QStringLiteral("EuroPCT:"))) {
        if (instr(buf, QStringLiteral("EP"), u) || instr(buf, QStringLiteral("WO"), u)) {
            const int p = instr(buf, QStringLiteral("<P>"), u);
            if (p >= u + 14) r.EuroPCT = mid(buf, u + 14, p - u - 14);
        }
    }

    // 10. Classes, priority and designated states.
    if (const int A = r.AbstractPos) {
        const QString p = QStringLiteral("<P>");
        if (auto v = valueAfter(buf, QStringLiteral("<B>US.Class:"), 17, p, A)) r.USClass = ReformatUsClasses(*v);
        if (auto v = valueAfter(buf, QStringLiteral("<B>Int'l Class:"), 20, p, A)) {
            QString t = withoutTrailingBlanks(WithoutLeadingBlanks(*v));
            if (t.endsWith(QLatin1Char(';'))) t.chop(1);
            r.IntlClass = t;
        }
        if (auto v = valueAfter(buf, QStringLiteral("Priority: </B>"), 14, p, A)) r.Priority = WithoutLeadingBlanks(*v);
        if (auto v = valueAfter(buf, QStringLiteral("Designated States: </B>"), 23, QStringLiteral("<"), A, true))
            r.DesignatedStates = WithoutLeadingBlanks(*v);
    }
    decodeFields(r);
    return r;
}

PatentWebRecord ParseProcessedRecord(QString& buf, QString* translatedTitle)
{
    PatentWebRecord r;
    buf.remove(QStringLiteral("<H>"));
    buf.remove(QStringLiteral("</H><P>"));
    const processed::Record rec = processed::ParseRecord(buf);
    if (translatedTitle) *translatedTitle = rec.translatedTitle;
    r.ClipName = ProcessedClipFileName(rec.clipId);
    keepPlainClipName(r);
    r.NumberText = rec.numberText;
    r.PatentNo = rec.number;
    r.NumberHead = rec.shortNumber;
    r.Title = rec.title;
    // 1-based positions of the title's "<B>" and "</B>", 0 without a title.
    const int titleOpen = int(rec.titleStart) + 1;
    const int titleEnd = rec.titleEnd >= 0 ? int(rec.titleEnd) + 1 : 0;
    if (titleEnd) {
        if (const int c1 = instr(buf, QStringLiteral("<CENTER>"), titleEnd)) {
            if (const int c2 = instr(buf, QStringLiteral("</CENTER>"), c1))
                r.Assignee = cleanAssignee(mid(buf, c1 + 8, c2 - c1 - 8));
        }
    }

    // Application number, filing and issue dates, each searched on from the one before.
    const int from = titleOpen ? titleOpen : 1;
    int a = instr(buf, QStringLiteral("Application No.: </B>"), from);
    int valueStart = a + 21;
    if (a == 0) {
        a = instr(buf, QStringLiteral("Application No.</B>"), from);
        valueStart = a + 19;
    }
    int comma = 0;
    if (a == 0) {
        r.ApplicationNo = kNoApplication;
        r.FiledDate = kNoApplication;
    } else if ((comma = instr(buf, QStringLiteral(","), valueStart))) {
        r.ApplicationNo = WithoutLeadingBlanks(mid(buf, valueStart, comma - valueStart));
        const int f = instr(buf, QStringLiteral("Filed</B>"), comma);
        const int k = f ? instr(buf, QStringLiteral(","), f + 10) : 0;
        if (k) {
            const QString t = mid(buf, f + 10, k - f - 10);
            r.FiledDate = left(t, 4) + QLatin1Char('.') + mid(t, 5, 2) + QLatin1Char('.') + mid(t, 7, 2);
        }
        comma = k;
    }
    int dateEnd = 0;
    if (comma) {
        for (const auto& d : kDateMarks) {
            const int g = instr(buf, QString::fromUtf16(d.marker), comma);
            if (g == 0) continue;
            // The issue line ends at its "</CENTER>", or where the HTML file job put the class
            // blocks in its place ("<center>" … "</center><P>"): the date is not run on to the
            // next record's frame, past the abstract.
            for (const char16_t* end : {u"</CENTER>", u"<center>", u"<P>"}) {
                const int at = instr(buf, QString::fromUtf16(end), g + d.offset);
                if (at && (!dateEnd || at < dateEnd)) dateEnd = at;
            }
            if (dateEnd)
                r.IssueDate = issueDateText(WithoutLeadingBlanks(mid(buf, g + d.offset, dateEnd - g - d.offset)));
            break;
        }
    }

    // Abstract: from its label to the next bold label.
    for (const QString& start :
         {QStringLiteral("<B>Abst"), QStringLiteral("Abstract:</B>"), QStringLiteral("act: </B>")})
        if ((r.AbstractPos = instr(buf, start, dateEnd ? dateEnd : 1))) break;
    if (const int A = r.AbstractPos) {
        int E = instr(buf, QStringLiteral("<B>"), A + 4);
        for (const QString& end : {QStringLiteral("</p>"), QStringLiteral("<P>"), QStringLiteral("</B>")})
            if (E == 0) E = instr(buf, end, A + 20);
        r.AbstractBlock = WithoutLeadingBlanks(E ? mid(buf, A, E - A) : mid(buf, A));
    }

    if (const int u = instr(buf, QStringLiteral("EuroPCT:"))) {
        if (instr(buf, QStringLiteral("EP"), u) || instr(buf, QStringLiteral("WO"), u)) {
            const int p = instr(buf, QStringLiteral("<P>"), u);
            if (p >= u + 14) r.EuroPCT = mid(buf, u + 14, p - u - 14);
        }
    }
    // The class block ends at the job's "</center>"; in a file a browser saved again, read in the
    // server's form, at the "</CENTER>" right after the classes; in a split page saved again, at
    // the end of the font or of the paragraph the browser wrote right after them.
    auto intl = valueAfter(buf, QStringLiteral("<B>Int'l Class:"), 20, QStringLiteral("</center>"), 1, true);
    for (const char16_t* end : {u"</CENTER>", u"</font>", u"</p>"}) {
        if (intl) break;
        intl = valueAfter(buf, QStringLiteral("<B>Int'l Class:"), 20, QString::fromUtf16(end), 1, true);
        if (intl && intl->contains(QLatin1Char('<'))) intl.reset();
    }
    if (auto v = intl) {
        QString t = withoutTrailingBlanks(WithoutLeadingBlanks(*v));
        if (t.endsWith(QLatin1Char(';'))) t.chop(1);
        r.IntlClass = t;
    }
    // The US classes wherever the record holds them: the HTML file job moves them into the centred
    // issue line before the abstract, where the international classes or the line's end follow them;
    // in a file a browser saved again, also the end of the paragraph it wrote around them, or of
    // the font it closed after them.
    if (const int u = instr(buf, QStringLiteral("<B>US.Class:"))) {
        int e = 0;
        for (const char16_t* end : {u"<P>", u"<B>", u"</center>", u"</p>", u"</font>"}) {
            const int at = instr(buf, QString::fromUtf16(end), u + 17);
            if (at && (!e || at < e)) e = at;
        }
        if (e) r.USClass = ReformatUsClasses(mid(buf, u + 17, e - u - 17));
    }
    if (const int A = r.AbstractPos) {
        const QString p = QStringLiteral("<P>");
        if (auto v = valueAfter(buf, QStringLiteral("Priority: </B>"), 14, p, A, true))
            r.Priority = WithoutLeadingBlanks(*v);
        if (auto v = valueAfter(buf, QStringLiteral("Designated States: </B>"), 23, QStringLiteral("<"), A, true))
            r.DesignatedStates = WithoutLeadingBlanks(*v);
    }
    decodeFields(r);
    return r;
}

} // namespace tovrin::patentweb
