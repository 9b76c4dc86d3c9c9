/*
 * Builds and reads back the HTML pages the program writes for processed records. The free
 * functions compose the head, header, navigation and closing lines. Writer encodes each line to
 * CP932 into a byte buffer, writes it out in blocks of about kBlock, and finishes the file only on
 * commit. Reader pulls lines from a callback or a stored list into one joined string, cuts it into
 * record texts at kRecordSeparator or the closing line, and next() passes each through
 * NormaliseRecordText and ParseRecord. TakeProcessedTranslation separately lifts a record's field
 * and abstract text, and any memo, out of it.
 */
#include "patentweb/ProcessedFile.h"

#include "patentweb/PatentWebRecord.h"
#include "patentweb/TextRuns.h"
#include "patentweb/Translation.h"
#include "platform/Cp932.h"
#include "shared/HtmlEscape.h"
#include "shared/PatentWebPage.h"

#include <QStringBuilder>

#include <algorithm>

namespace tovrin::patentweb::processed {

namespace {
const QString kQ = QStringLiteral("\"");
const QString kBoldEnd = QStringLiteral("</B>");
// The memo block's font tag, which its text follows.
const QString kMemoFont = QStringLiteral("<font color=#dd0099>");
const QString kMemoWord = QStringLiteral("【メモ】 ");
const QString kFontEnd = QStringLiteral("</FONT>");

using shared::findProgramMark;
using shared::MarkSpan;

// The text from `from` to the next `close` (in any of its forms); empty when either is missing.
QString cutBeforeMark(const QString& text, qsizetype from, const QString& close, qsizetype* end = nullptr)
{
    // end is reset first so a caller sees -1 after every early return.
    if (end) *end = -1;
    // A start outside the text gives an empty result instead of searching from a bad index.
    if (from < 0 || from > text.size()) return {};
    const MarkSpan e = findProgramMark(text, close, from);
    if (!e) return {};
    if (end) *end = e.at;
    return text.mid(from, e.at - from);
}

// The text between `from` and the next `close`; empty when either is missing.
QString cutBetween(const QString& text, qsizetype from, const QString& close, qsizetype* end = nullptr)
{
    if (end) *end = -1;
    if (from < 0 || from > text.size()) return {};
    // Unlike cutBeforeMark, close is matched literally, only in the exact form given.
    const qsizetype e = text.indexOf(close, from);
    if (e < 0) return {};
    if (end) *end = e;
    return text.mid(from, e - from);
}
} // namespace

QString MetaLine()
{
    return QStringLiteral("<META http-equiv=") + kQ + QStringLiteral("Content-Type") + kQ +
           QStringLiteral(" content=") + kQ + QStringLiteral("text/html") + kQ + QStringLiteral(" charset=") + kQ +
           QStringLiteral("Shift_JIS") + kQ + QStringLiteral(">");
}

QString BodyLine()
{
    return QStringLiteral("<BODY BGCOLOR=") + kQ + QStringLiteral("#FFFFFFFF") + kQ + QStringLiteral(" onLoad=") + kQ +
           kLoadHandler + kQ + QStringLiteral(">");
}

QStringList HeadLines(const QString& headerText)
{
    const QString header = shared::escapeHtmlWithQuotes(headerText);
    return {QStringLiteral("<HTML>"),
            QStringLiteral("<HEAD>"),
            MetaLine(),
            kProcessedFileMarker,
            QStringLiteral("<TITLE>") + header + QStringLiteral("</TITLE>"),
            QStringLiteral("</HEAD>"),
            BodyLine(),
            QStringLiteral("<!--<font>MicroPatent</font>-->"),
            QStringLiteral("<Font face=") + kQ + QStringLiteral("Arial") + kQ + QStringLiteral(" Size =4>"),
            QStringLiteral("&nbsp;&nbsp;") + header + QStringLiteral("</Font><br>"),
            QStringLiteral("<FONT SIZE=3>"),
            QStringLiteral("<TT>")};
}

QStringList HeadLines(const QString& headerText, const QString& policy)
{
    QStringList lines = HeadLines(headerText);
    // Index 1 is the "<HEAD>" line, so policy lands right after it and before the META line.
    lines[1] += policy;
    return lines;
}

QString ClosingLine(const QString& productTitle, const QString& versionText)
{
    return kClosingStart + productTitle + QLatin1Char(' ') + versionText + QStringLiteral(" ---");
}

QString NavElement(const QString& target, const QString& caption)
{
    // With no target the caption stands as plain text rather than a link to nothing.
    if (target.isEmpty()) return caption;
    return QStringLiteral("<A HREF=") % kQ % QLatin1Char('#') % target % kQ % QLatin1Char('>') % caption %
           QStringLiteral("</A>");
}

QString HeaderLine(const QString& position, int count, const QString& back, const QString& next, const QString& links)
{
    // For example, position "3", count 10, back "b", next "n" and links "l" give "<B>3/10<FONT
    // SIZE=4> b n</font></b><font size=3>l".
    return QStringLiteral("<B>") % position % QLatin1Char('/') % QString::number(count) %
           QStringLiteral("<FONT SIZE=4> ") % back % QLatin1Char(' ') % next %
           QStringLiteral("</font></b><font size=3>") % links;
}

// ---- Writer

bool Writer::open(const QString& path)
{
    // Bytes left from an earlier file are dropped so they never reach this one, while the
    // allocation is kept.
    m_buffer.resize(0);
    return m_out.open(path);
}

void Writer::put(QStringView text, bool crBeforeLoneLf)
{
    // With no open output the text is dropped without notice.
    if (!m_out.isOpen()) return;
    // A quarter more than a block is reserved so the buffer rarely grows before it is flushed.
    if (m_buffer.capacity() < kBlock) m_buffer.reserve(kBlock + kBlock / 4);
    const qsizetype used = m_buffer.size();
    // This allows two bytes per UTF-16 unit, for a double-byte character or an LF given its CR,
    // plus two bytes for the trailing CR LF.
    m_buffer.resize(used + text.size() * 2 + 2);
    char* o = m_buffer.data() + used;
    const qsizetype n = platform::cp932::encodeInto(text, o, crBeforeLoneLf);
    // A character the code page lacks came out as "?": the text goes again with references.
    if (std::count(o, o + n, '?') > text.count(u'?')) {
        m_buffer.resize(used);
        put(platform::cp932::withCharacterReferences(text.toString()), crBeforeLoneLf);
        return;
    }
    // The line ending goes into the two bytes reserved past the encoded text.
    o[n] = '\r';
    o[n + 1] = '\n';
    m_buffer.resize(used + n + 2);
    // Once a block has gathered, it is written out in one call.
    if (m_buffer.size() >= kBlock) {
        m_out.write(m_buffer);
        m_buffer.resize(0); // its room kept for the next block
    }
}

void Writer::line(const QString& text) { put(text, false); }

void Writer::lines(const QStringList& lines)
{
    for (const auto& l : lines) line(l);
}

// CR and LF are single bytes of their own in CP932: every LF gets its CR, and the text its final
// CR LF.
void Writer::text(const QString& text) { put(text, true); }

bool Writer::commit()
{
    if (!m_out.isOpen()) return false;
    m_out.write(m_buffer);
    // Assigning a fresh array releases the buffer's memory, unlike resize(0).
    m_buffer = QByteArray();
    return m_out.commit();
}

void Writer::discard()
{
    m_buffer = QByteArray();
    // Buffered bytes are thrown away unwritten.
    m_out.discard();
}

// ---- Reader

void JoinedPageInServerForm(QString& text)
{
    // Only the text from the individual-file marker onward is examined and rewritten.
    const MarkSpan marker = findProgramMark(text, shared::kIndividualFileMarker);
    if (!marker) return;
    // The page's own tags tell its case; the join's header line before it is the program's.
    shared::PatentWebTagScan scan;
    scan.line(QStringView(text).sliced(marker.at));
    // Only an all-lower-case page is rewritten into canonical marks; other pages pass unchanged.
    if (scan.tags() != shared::PatentWebTags::AllLowerCase) return;
    QString page = text.sliced(marker.at);
    shared::canonicalPatentWebMarks(page, shared::PatentWebTags::AllLowerCase);
    text.truncate(marker.at);
    text += page;
}

int CountRecordsInLine(QStringView line)
{
    int n = 0;
    qsizetype at = 0;
    while ((at = line.indexOf(kNextText, at)) >= 0) {
        ++n;
        // The search resumes one character past each match's start, not past its whole length.
        ++at;
    }
    return n;
}

int CountRecords(const QStringList& lines)
{
    int n = 0;
    for (const auto& l : lines) n += CountRecordsInLine(l);
    return n;
}

QString NormaliseRecordText(QString text)
{
    CleanRecordText(text); // as the page scanner cleans, without its umlaut letters
    return text;
}

Record ParseRecord(QString text)
{
    // The marks are found as the program writes them and as a browser writes them back.
    Record r;
    // The unneeded flag is set whenever kUnneededTest appears anywhere in the text.
    r.unneeded = bool(findProgramMark(text, kUnneededTest));
    qsizetype numberEnd = -1;
    const MarkSpan h = findProgramMark(text, kNumberHeading);
    if (h) {
        qsizetype from = h.end();
        if (r.unneeded) {
            // The number follows the last mark and its "</font>".
            MarkSpan last;
            // The loop keeps the last occurrence of the unneeded word, since the number follows
            // only that one.
            for (MarkSpan w = findProgramMark(text, shared::kUnneededWord); w;
                 w = findProgramMark(text, shared::kUnneededWord, w.end()))
                last = w;
            from = last.end();
            const MarkSpan f = findProgramMark(text, kFontEnd, from);
            // The font close is skipped only when it directly follows the word, so any text
            // between them stays part of the number.
            if (f && f.at == from) from = f.end();
        }
        r.numberText = cutBeforeMark(text, from, kBoldEnd, &numberEnd);
    }
    // number drops every blank; shortNumber is what precedes the first blank. For example, "JP
    // 2001 1234" gives "JP20011234" and "JP".
    r.number = QString(r.numberText).remove(QLatin1Char(' '));
    const qsizetype blank = r.numberText.indexOf(QLatin1Char(' '));
    r.shortNumber = blank >= 0 ? r.numberText.left(blank) : r.numberText;
    // A title is looked for only after a found number's closing </B>, and titleStart is set only
    // when the title's own close is found too.
    if (numberEnd >= 0) {
        const MarkSpan b = findProgramMark(text, QStringLiteral("<B>"), numberEnd);
        if (b) {
            r.title = WithoutLeadingBlanks(cutBeforeMark(text, b.end(), kBoldEnd, &r.titleEnd));
            if (r.titleEnd >= 0) r.titleStart = b.at;
        }
    }
    const MarkSpan g = findProgramMark(text, kClipPrefix);
    // The clip id runs up to the next literal double quote.
    if (g) r.clipId = cutBetween(text, g.end(), kQ);
    const MarkSpan f = findProgramMark(text, kTranslationColour);
    if (f) {
        const MarkSpan e = findProgramMark(text, kFontEnd, f.end());
        if (e) r.translatedTitle = text.mid(f.end(), e.at - f.end());
    }
    const MarkSpan m = findProgramMark(text, kMemoStart);
    if (m) {
        r.hasMemoBlock = true;
        const MarkSpan blockEnd = findProgramMark(text, kMemoEnd, m.end());
        MarkSpan font = findProgramMark(text, kMemoFont, m.end());
        // The memo font counts only if it lies inside the block, before kMemoEnd or with no block
        // end at all.
        if (font && (!blockEnd || font.at < blockEnd.at)) {
            qsizetype c = font.end();
            if (QStringView(text).mid(c).startsWith(kMemoWord)) c += kMemoWord.size();
            const MarkSpan close = findProgramMark(text, shared::kMemoTextEnd, c);
            qsizetype e = close ? close.at : -1;
            // The block end takes over when the memo-text end is missing or lies past it.
            if (e < 0 || (blockEnd && e > blockEnd.at)) e = blockEnd.at;
            if (e >= c) r.memo = text.mid(c, e - c);
        }
    }
    // The whole cleaned text stays in the record alongside the fields cut from it.
    r.text = std::move(text);
    return r;
}

bool Reader::readLine()
{
    std::optional<QString> line;
    if (m_source) {
        line = m_source();
    } else if (m_nextLine < m_lines.size()) {
        // The stored line is moved out and its slot cleared, so the list does not hold a second
        // copy.
        line = std::move(m_lines[m_nextLine]);
        m_lines[m_nextLine].clear(); // the buffer holds it now
        ++m_nextLine;
    }
    if (!line) {
        m_exhausted = true;
        return false;
    }
    // The records before the head are done with: dropped once they are most of the buffer, so
    // that cutting many records off one long line does not move the rest at each record.
    if (m_head > 0 && m_head * 2 > m_buffer.size()) {
        m_buffer.remove(0, m_head);
        // Search positions shift with the buffer and are clamped at zero, so one inside the
        // dropped part restarts at the new front.
        m_searched = std::max<qsizetype>(0, m_searched - m_head);
        m_closingFree = std::max<qsizetype>(0, m_closingFree - m_head);
        m_head = 0;
    }
    // Lines are joined with a blank, so the end of one line and the start of the next do not run
    // together.
    m_buffer += QLatin1Char(' ');
    m_buffer += *line;
    if (onLine) onLine();
    return true;
}

std::optional<Record> Reader::next()
{
    auto t = nextText();
    if (!t) return std::nullopt;
    Record r = ParseRecord(NormaliseRecordText(std::move(t->text)));
    r.last = t->last;
    return r;
}

std::optional<Reader::Text> Reader::nextText()
{
    if (m_done) return std::nullopt;
    for (;;) {
        // Records start at a separator, so the search begins at the head, which is the current
        // record's start.
        const qsizetype first = m_buffer.indexOf(kRecordSeparator, m_head);
        if (first < 0) {
            // No record has begun: what was read belongs to none.
            m_buffer.clear();
            m_head = m_searched = m_closingFree = 0;
            if (!readLine()) {
                m_done = true;
                return std::nullopt;
            }
            continue;
        }
        m_head = first;
        // Starting at least 10 past the head keeps the current separator from matching again;
        // m_searched skips text already searched on an earlier pass.
        const qsizetype second = m_buffer.indexOf(kRecordSeparator, std::max(m_head + 10, m_searched));
        const qsizetype closingFrom = std::max(m_head + 1, m_searched);
        qsizetype closing = m_buffer.indexOf(kClosingStart, std::max(closingFrom, m_closingFree));
        // m_closingFree records where a closing line can first occur: at the match, or else at the
        // last spot where a full kClosingStart could still begin once more text is joined.
        m_closingFree = closing >= 0 ? closing : std::max(closingFrom, m_buffer.size() - kClosingStart.size() + 1);
        // A closing line after the next separator belongs to a later record, so it is ignored
        // here.
        if (closing >= 0 && second >= 0 && closing > second) closing = -1;
        QString text;
        bool last = false;
        if (closing >= 0) {
            // The closing line ends the last record, and everything after it is dropped.
            text = m_buffer.mid(m_head, closing - m_head);
            m_buffer.clear();
            m_head = 0;
            last = true;
        } else if (second >= 0) {
            text = m_buffer.mid(m_head, second - m_head);
            m_head = second;
            m_searched = 0;
        } else {
            // The search restarts just short of the tail, so a mark split across the line break is
            // found once the next line is joined.
            m_searched = std::max<qsizetype>(0, m_buffer.size() - kClosingStart.size());
            if (readLine()) continue;
            // At the end of input, whatever follows the head is the last record.
            text = m_buffer.mid(m_head);
            m_buffer.clear();
            m_head = 0;
            last = true;
        }
        if (last) m_done = true;
        // A piece without a record's header line (the page's foot after its last record) is no
        // record.
        if (!text.contains(kNextText)) {
            if (last) return std::nullopt;
            continue;
        }
        // The record is handed back only after its page part is brought to the program's form.
        JoinedPageInServerForm(text);
        return Text{std::move(text), last};
    }
}

// ---- Translation of a processed record

QString RemoveTags(QString text)
{
    // Every run from "<" to ">" is removed.
    RemoveRuns(text, QStringLiteral("<"), QStringLiteral(">"));
    return text;
}

ProcessedTranslation TakeProcessedTranslation(const QString& r)
{
    ProcessedTranslation out;
    const qsizetype f = r.indexOf(QStringLiteral("【分野】"));
    const qsizetype b = r.indexOf(QStringLiteral("【抄録】"));
    if (b < 0) return out;
    // The text starts at 【分野】 when it comes before 【抄録】, and otherwise at 【抄録】; without 【抄録】
    // nothing is taken.
    const qsizetype start = f >= 0 && f < b ? f : b;
    // The end is the memo block's end, else the first font close, else the English abstract
    // heading, each searched from the start.
    MarkSpan end = findProgramMark(r, kMemoEnd, start);
    if (!end) end = findProgramMark(r, kFontEnd, start);
    if (!end) end = findProgramMark(r, QStringLiteral("<B>Abstract:"), start);
    if (!end) return out;
    QString text = r.mid(start, end.at - start);
    const MarkSpan br = findProgramMark(text, QStringLiteral("<BR>"));
    if (br) {
        // Only the first <BR> becomes CR LF; the memo is whatever follows the memo font, and the
        // text is cut where the memo block starts.
        text.replace(br.at, br.size, QStringLiteral("\r\n"));
        const MarkSpan c = findProgramMark(text, kMemoFont);
        if (c) out.memo = text.mid(c.end());
        const MarkSpan m = findProgramMark(text, kMemoStart);
        if (m) text.truncate(m.at);
    }
    // Tags are stripped before the phrases are repaired, so the repair sees plain text.
    out.text = RepairFieldPhrases(RemoveTags(std::move(text)), PhraseTable::Printers);
    return out;
}

} // namespace tovrin::patentweb::processed
