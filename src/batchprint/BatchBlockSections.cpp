/*
 * Prints the text sections of one document's block: claims, field, description field, abstract,
 * means and keywords in context. Each section reads its file from the document folder through
 * sectionFile, drops headings, lead phrases and paragraph numbers, and hands the text to its
 * layout's printer. Three a page uses printPieces and printPiece, which print styled pieces
 * between hit marks. Two a page uses printTwo and nextTwoLine, which fill the left column and then
 * the right one; six a page uses printSixLines. All of them advance m_doc.line and mark cut text
 * with "+", and a Stop other than None or a false return ends the block's text. m_meansHeadingDue
 * is the only state here that carries over to the next document.
 */
#include "batchprint/BatchBlock.h"
#include "jobrunner/DocumentFiles.h"
#include "batchprint/TextRoutines.h"

#include "jobrunner/FieldParagraph.h"
#include "platform/FileRead.h"
#include "platform/FontMap.h"
#include "platform/Letters.h"
#include "platform/Printer.h"

#include <algorithm>

namespace tovrin::batchprint {

namespace {

using platform::fonts::kGothic;
using platform::fonts::kMincho;
using platform::fonts::kPlainMincho;
// A line holding this notice is passed over or ends the section, depending on the layout and the
// section.
const QString kNotice = QStringLiteral("この文書に指定された項目はありません");
const QString kFieldLabel = QStringLiteral("【分野】");
const QString kAbstractLabel = QStringLiteral("【要約】");
const QString kMeansLabel = QStringLiteral("【手段】");
using platform::kHitEnd;
using platform::kHitStart;
// m_doc.shown stops growing at this many keywords. Later new keywords are still printed but not
// remembered, so they can be shown again.
constexpr int kMaxShownKeywords = 50;

// Whether "【０" first stands at a position from 1 to `last`.
bool paragraphNumberAt(const QString& line, int last)
{
    // pos is read here as a 1-based position with 0 for absent, as every check in this file treats
    // it.
    const int p = pos(line, QStringLiteral("【０"));
    return p >= 1 && p <= last;
}

// A claims line that begins a claim: "【請求", or a number of 1 to 998 and "．" at its start.
bool beginsClaim(const QString& line)
{
    // "【請求" anywhere in the line starts a claim, wherever it stands.
    if (line.contains(QStringLiteral("【請求"))) return true;
    const int dot = pos(line, QStringLiteral("．"));
    // A "．" at position 2 or 3 leaves one or two characters in front of it. For example, "１２．…"
    // gives dot 3, the digits "１２" and then the number 12.
    if (dot != 2 && dot != 3) return false;
    QString digits = line.left(dot - 1);
    // Full-width digits are mapped to ASCII so that toInt can read them.
    for (QChar& c : digits)
        if (c >= QChar(0xFF10) && c <= QChar(0xFF19)) c = QChar(u'0' + (c.unicode() - 0xFF10));
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok && n >= 1 && n <= 998;
}

// Removes the first `blank` of the text as long as it stands among the first five characters.
// Done in one pass: once five other characters are kept, no later blank can be among them.
void dropLeadingBlanks(QString& text, QChar blank)
{
    // Example with blank ' ' and "ab cd ef": a, b, c, d and e are kept and both blanks are
    // dropped. `at` stops at 7, so the text becomes "abcde" + "f".
    QString kept;
    int at = 0, others = 0;
    while (at < text.size() && others < 5) {
        if (text[at] != blank) {
            kept += text[at];
            ++others;
        }
        ++at;
    }
    // When no blank was dropped, the kept prefix equals the original and the text is left
    // untouched.
    if (kept.size() != at) text = kept + text.mid(at);
}

// Example: "Xに関するもの" with phrase "に関する" and append "。" gives "X。". Without the phrase the text
// comes back unchanged.
QString cutBefore(const QString& text, const QString& phrase, const QString& append)
{
    const auto at = text.indexOf(phrase);
    return at >= 0 ? text.left(at) + append : text;
}

// Drops everything up to and including the first occurrence of the phrase. Without the phrase the
// text comes back unchanged.
QString afterFirst(const QString& text, const QString& phrase)
{
    const auto at = text.indexOf(phrase);
    return at >= 0 ? text.mid(at + phrase.size()) : text;
}

// A line of the means file without its paragraph number and without a heading ending in
// "手段】"; true when it held such a heading.
bool cutMeansHeading(QString& line)
{
    // A paragraph number found within the first nine positions is removed by dropping the line's
    // first six characters.
    if (paragraphNumberAt(line, 9)) line = line.mid(6);
    const int p = pos(line, QStringLiteral("手段】"));
    if (p <= 0) return false;
    // p is the 1-based start of the three-character "手段】", so mid(p + 2) skips the line through
    // the end of the heading.
    line = line.mid(p + 2);
    return true;
}

// A means line cut before the first closing phrase it holds ("ことを特徴とする。" …), ending in "。".
QString cutAtMeansEnd(const QString& line)
{
    // The phrases are tried in this order, and the first one contained wins even when another
    // stands earlier in the line.
    for (const char16_t* end : {u"ことを特徴とする。", u"ことを特徴としている。", u"ものである。"}) {
        const QString phrase = QString::fromUtf16(end);
        if (line.contains(phrase)) return cutBefore(line, phrase, QStringLiteral("。"));
    }
    return line;
}

} // namespace

// A "。" takes precedence over the table. Otherwise the rows are tried in table order and the first
// trigger found anywhere cuts the piece. Example: "AをBし、Cする" has no "。" and first matches "し、",
// giving "AをB" + "する。".
std::optional<QString> ShortenSentence(const QString& piece)
{
    if (const auto stop = piece.indexOf(QStringLiteral("。")); stop >= 0) return piece.left(stop + 1);
    static const std::pair<const char16_t*, const char16_t*> rows[] = {
        {u"し、", u"する。"},         {u"して、", u"する。"},
        {u"させ", u"させる。"},       {u"され", u"される。"},
        {u"せしめて", u"せしめる。"}, {u"する", u"する。"},
        {u"と、", u"をもつ。"},       {u"とした", u"とした。"},
        {u"となり", u"となった。"},   {u"となる", u"となる。"},
        {u"とき、", u"。"},           {u"として", u"とした。"},
        {u"とともに", u"。"},         {u"ので、", u"。"},
        {u"よりなり", u"よりなる。"}, {u"であること", u"であること。"},
        {u"でき", u"できる。"},       {u"られている", u"られている。"},
        {u"れ、", u"れる。"},         {u"り、", u"る。"}};
    for (const auto& [trigger, ending] : rows) {
        const auto at = piece.indexOf(QString::fromUtf16(trigger));
        if (at >= 0) return piece.left(at) + QString::fromUtf16(ending);
    }
    return std::nullopt;
}

// An empty path means no file matched. A failed read also yields nullopt, and callers turn that
// into an empty section with value_or.
std::optional<jobrunner::SectionText> BatchBlock::sectionFile(const QString& fileName) const
{
    const QString path = platform::findFileNoCase(m_doc.folder, fileName);
    auto text = path.isEmpty() ? std::nullopt : jobrunner::ReadDocumentText(path);
    if (!text) return std::nullopt;
    return jobrunner::SectionText(std::move(*text));
}

// Keyword text is gothic and underlined, other text mincho. This uses kMincho even in large type,
// where normalFace picks kPlainMincho.
void BatchBlock::setStyle(bool keyword)
{
    m_p.setFontName(keyword ? kGothic : kMincho);
    m_p.setUnderline(keyword);
}

// Column 0 makes the next printPiece begin a new line, so each finished text is followed by a
// fresh line in the plain face.
void BatchBlock::normalFace()
{
    m_doc.col = 0;
    m_doc.keyword = false;
    m_p.setFontName(m_large ? kPlainMincho : kMincho);
    m_p.setUnderline(false);
}

// ---- Three a page: text printed in pieces -------------------------------------------------------

BatchBlock::Stop BatchBlock::printPiece(QString piece, const PieceRules& rules)
{
    // A piece continues the current printed line only while the column lies strictly between 0 and
    // the line width. Otherwise it opens the next line.
    const int width = lineWidth();
    bool cut = false;
    if (!(m_doc.col > 0 && m_doc.col < width)) {
        m_doc.col = 0;
        m_doc.runWidth = 0;
        ++m_doc.line;
        if (rules.cutAtStop && m_doc.line >= 16) {
            if (const auto stop = piece.indexOf(QStringLiteral("。")); stop >= 0) {
                piece = piece.left(stop + 1);
                cut = true;
            }
        }
        // Past the limit, the counter goes back to the last printed line, which gets "+" at plusX.
        // The piece itself is not printed.
        if (m_doc.line > rules.limit) {
            --m_doc.line;
            m_p.moveTo(rules.plusX, lineY(m_doc.line));
            m_p.printInline(QStringLiteral("+"));
            return Stop::Limit;
        }
        m_p.moveTo(m_g.left, lineY(m_doc.line));
        if (rules.shortenSentence && (m_doc.line == 16 || m_doc.line == 17)) {
            if (const auto shorter = ShortenSentence(piece)) {
                piece = *shorter;
                cut = true;
            }
        }
    }
    // runWidth sums the millimetre width of the line so far, which fitToWidth measures against.
    m_doc.runWidth += m_p.textWidth(piece);
    m_p.printInline(piece);
    // The column counts letters, not UTF-16 units, so a surrogate pair takes one column.
    m_doc.col += int(platform::letterCount(piece));
    setStyle(m_doc.keyword);
    return cut ? Stop::Sentence : Stop::None;
}

BatchBlock::Stop BatchBlock::printPieces(const QString& text, const PieceRules& rules)
{
    // The text is walked by an index and only the pieces are copied, so a long text with many
    // keywords costs time in proportion to its length. Only the hit marks change the style;
    // any other "<" is text.
    const int width = lineWidth();
    // With the column at 0, the text's first piece always opens a new line.
    m_doc.col = 0;
    m_doc.runWidth = 0;
    m_doc.keyword = false;
    const qsizetype size = text.size();
    qsizetype at = 0;
    // nextMark searches again only once `at` has moved past the cached mark. A result of -1 stays,
    // since no later mark can appear.
    qsizetype mark = -2; // index of the next hit mark at or after `at`; -1 none, -2 not searched
    auto nextMark = [&] {
        if (mark == -1 || (mark >= at)) return mark;
        mark = FindHitMark(text, at);
        return mark;
    };
    while (at < size) {
        // A full line resets to column 0, so printPiece opens the next line.
        if (m_doc.col >= width) {
            m_doc.col = 0;
            m_doc.runWidth = 0;
        }
        // room is in letters. unitsOfLetters below turns it into UTF-16 units of the text.
        const qsizetype room = width - m_doc.col;
        const qsizetype m = nextMark();
        // The piece runs to the line's end when no mark is left or the next mark lies beyond the
        // units that `room` letters cover.
        if (m < 0 || platform::unitsOfLetters(QStringView(text).sliced(at), room) <= m - at) {
            // A piece to the end of the printed line; with no mark left the means widen it and
            // the abstract fits it to the line's width in millimetres.
            qsizetype len = platform::unitsOfLetters(QStringView(text).sliced(at), room);
            bool completes = false;
            if (m < 0 && rules.widenToWidth) {
                while (at + len < size && m_p.textWidth(text.mid(at, len)) <= 114) ++len;
            } else if (m < 0 && rules.fitToWidth) {
                // Lines of 114 to 118 mm: half-width text takes more characters, never past 118 mm.
                for (;;) {
                    double w = m_doc.runWidth + m_p.textWidth(text.mid(at, len));
                    bool shrunk = false;
                    while (w > 118 && len > 0) {
                        --len;
                        w = m_doc.runWidth + m_p.textWidth(text.mid(at, len));
                        shrunk = true;
                    }
                    if (w > 114 || shrunk) {
                        completes = true;
                        break;
                    }
                    if (at + len >= size) break;
                    ++len;
                }
            }
            // The widening steps by units; the piece ends at a whole letter.
            qsizetype end = platform::letterStart(text, at + len);
            if (end <= at) end = at + platform::unitsOfLetters(QStringView(text).sliced(at), 1);
            len = end - at;
            const QString piece = text.mid(at, len);
            at += len;
            if (const Stop stop = printPiece(piece, rules); stop != Stop::None) return stop;
            // A line fitted by width counts as full, so the next piece opens a new line even with
            // fewer letters than lineWidth.
            if (completes) m_doc.col = width;
            continue;
        }
        // A mark on the current printed line: the text in front of it, then the style changes.
        const bool start = text.mid(m, kHitStart.size()) == kHitStart;
        // The text in front of a mark on this line is printed first, in the style that is still
        // current.
        if (m > at) {
            const QString piece = text.mid(at, m - at);
            at = m;
            if (const Stop stop = printPiece(piece, rules); stop != Stop::None) return stop;
            continue;
        }
        // At the mark itself, the keyword style follows the mark's kind and the mark is stepped
        // over without printing.
        m_doc.keyword = start;
        at += start ? kHitStart.size() : kHitEnd.size();
        setStyle(m_doc.keyword);
    }
    return Stop::None;
}

QString BatchBlock::kwicDigest(const QString& text, bool keepHead, const QString& tail)
{
    // w is the number of context units on each side of a hit; a negative KwicWidth counts as 0.
    const qsizetype w = std::max(0, m_s.state.KwicWidth);
    const auto close = text.indexOf(QStringLiteral("】"));
    QString head = close >= 0 && keepHead ? text.left(close + 1) : QString();
    const qsizetype budget = kwicBudget();
    qsizetype shown = 0;
    // The remainder starts at `base`; it is followed by an index, so a long line is read once.
    qsizetype base = close >= 0 ? close + 1 : 0;
    // Building stops once the visible length of the snippets passes the budget, or when no start
    // mark is left.
    while (base < text.size() && shown <= budget) {
        const auto start = text.indexOf(kHitStart, base);
        if (start < 0) break;
        const QString frame = text.at(base) != QLatin1Char(' ') ? QStringLiteral("　・・") : QString();
        const auto stop = text.indexOf(kHitEnd, start + 1);
        if (stop < 0) {
            // A hit without its end mark: its text is shown in context as ordinary text.
            const QString snippet = frame + MarkedSpan(text, std::max(base, start - w), start) +
                                    StripMarkupTags(Layout::Two, text.mid(start + kHitStart.size(), w + 1)) + tail;
            head += snippet;
            break;
        }
        const QString keyword = text.mid(start + kHitStart.size(), stop - start - kHitStart.size());
        // A keyword already shown is not printed again, but the search still moves past its
        // context.
        if (!m_doc.shown.contains(keyword)) {
            if (m_doc.shown.size() < kMaxShownKeywords) m_doc.shown << keyword;
            const QString snippet = frame + MarkedSpan(text, std::max(base, start - w), start) + kHitStart + keyword +
                                    kHitEnd +
                                    MarkedSpan(text, stop + kHitEnd.size(), std::min(stop + w + 6, text.size())) + tail;
            shown += VisibleLength(snippet);
            head += snippet;
        }
        // The next search begins past this hit's right context. For example, with w = 10 and the
        // end mark at 40, it resumes at 55. A base beyond the text ends the loop.
        base = stop + w + 5;
    }
    // A digest of 30 characters or fewer, head included, counts as nothing worth printing.
    return head.size() > 30 ? head : QString();
}

// ---- Claims ---------------------------------------------------------------------------------------

bool BatchBlock::printClaim(QString text, Stop* stop)
{
    if (m_layout == Layout::Three) {
        // An empty claim text prints nothing and does not end the section.
        if (text.isEmpty()) return true;
        // The first claim's label gets the bullet in front of it.
        if (text.contains(QStringLiteral("【請求項１】"))) text = bullet() + text;
        PieceRules rules;
        rules.limit = m_g.textLines;
        *stop = printPieces(text, rules);
        if (*stop != Stop::None) return false;
        normalFace();
        return true;
    }
    // Two a page prints the claim line by line. nextTwoLine moves it into the right column or ends
    // the section.
    if (m_layout == Layout::Two) {
        if (m_doc.rightFull) return false;
        do {
            if (text.contains(QStringLiteral("【請求項１】"))) text = bullet() + text;
            if (const auto done = nextTwoLine(text)) return *done;
            m_p.moveTo(m_g.left + m_g.columnPitch * m_doc.column, lineY(m_doc.line));
            const auto fit = FitLineWidth(text, m_g.lineWidth);
            text = fit.rest;
            // On the right column's last line, printable text left over gets "+", and rightFull
            // ends the block's text.
            if (m_doc.column == 1 && m_doc.line == m_g.rightLines && platform::holdsPrintableText(text)) {
                m_p.print(fit.line + QLatin1Char('+'));
                m_doc.rightFull = true;
                return false;
            }
            m_p.print(fit.line);
        } while (!text.isEmpty());
        return true;
    }
    // Six a page may use the spare lines that the previous drawing box left free, beyond
    // textLines.
    const int limit = m_g.textLines + m_spare;
    if (m_doc.line > limit) return false;
    return printSixLines(text, limit, std::nullopt);
}

bool BatchBlock::printSixLines(QString text, int limit, std::optional<double> plusOffset)
{
    // The limit is checked after a line is printed, so the line that passes it is still printed
    // before "+" and false.
    do {
        ++m_doc.line;
        m_p.moveTo(m_doc.left, lineY(m_doc.line));
        const QString line = platform::takeLetters(text, m_g.lineWidth);
        m_p.print(line);
        if (m_doc.line > limit) {
            if (!text.isEmpty()) {
                m_p.moveTo(m_doc.left + plusOffset.value_or(m_p.textWidth(line)), lineY(m_doc.line));
                m_p.print(QStringLiteral("+"));
            }
            return false;
        }
    } while (!text.isEmpty());
    return true;
}

BatchBlock::Stop BatchBlock::claims()
{
    // ClaimScope 3 gives keyword digests, but only for three a page. Scope 1 prints every claim in
    // full, except six a page. Any other case replaces dependent claims by the note.
    const int scope = m_s.state.ClaimScope;
    const bool digest = m_layout == Layout::Three && scope == 3;
    const bool full = m_layout != Layout::Six && scope == 1;
    const QString note =
        m_layout == Layout::Six ? QStringLiteral(" (従属ｸﾚｰﾑ省略)") : QStringLiteral(" (従属クレームのため省略)");
    // A missing claims file gives an empty section and no claims.
    const jobrunner::SectionText section = sectionFile(QStringLiteral("CLJ")).value_or(QString());
    const jobrunner::DocumentLines lines = section.lines();
    Stop stop = Stop::None;
    bool skip = false;
    QString held;
    // next is the read position in the claims lines. held keeps a line read ahead that opens the
    // next claim.
    qsizetype next = 0;

    // Turns a gathered claim into its printed form; sets the skip flag after a dependent claim.
    auto process = [&](const QString& gathered) -> bool {
        QString text;
        if (digest) {
            text = kwicDigest(gathered, true, QStringLiteral("・・・　"));
        } else {
            text = strip(gathered);
            const int dot = pos(text, QStringLiteral("．"));
            if (dot >= 1 && dot <= 3)
                text = QStringLiteral("【請求項") + text.left(dot - 1) + QStringLiteral("】　") + text.mid(dot);
            if (!full) {
                // A claim that refers to another claim keeps its label and gives way to the note.
                int a = 5, b = 0;
                // guard caps the rounds at 1000 however the positions move.
                for (int guard = 0; guard < 1000; ++guard) {
                    const int r = pos(text, QStringLiteral("請求"), a + 1);
                    if (r == 0) break;
                    const int t = pos(text, QStringLiteral("【請求"), a + 1);
                    // A "請求" within three positions of a "【請求" is another label, not a reference,
                    // so the search moves past it.
                    if (std::abs(r - t) <= 3) {
                        a = r;
                        continue;
                    }
                    const int k = pos(text, QStringLiteral("記載"), a + 1);
                    const int n = pos(text, QStringLiteral("において"), a + 1);
                    const int h = pos(text, QStringLiteral("項"), a + 1);
                    const int f = pos(text, QStringLiteral("特徴とする"), a + 1);
                    // A reference is dependent when "記載" follows within 30 positions, "において"
                    // within 20 or "項" within 5, or "特徴とする" stands up to 7 positions before it.
                    const bool dependent = (k - r > 0 && k - r < 30) || (n - r > 0 && n - r < 20) ||
                                           (h - r > 0 && h - r < 5) || (f > 0 && f - r > -7 && f - r < 0);
                    if (!dependent) {
                        a = r;
                        continue;
                    }
                    const int bracket = pos(text, QStringLiteral("【"), r + 1);
                    const int e = bracket > 0 ? bracket - 1 : int(text.size());
                    const int g = pos(text, QStringLiteral("】"), b + 5);
                    if (g == 0 || g > e) break; // no label to keep
                    text = text.left(g) + note + text.mid(e);
                    // skip makes the claim's further lines be passed over until beginsClaim sees a
                    // new claim.
                    skip = true;
                    a = g + int(note.size());
                    b = g;
                }
            }
        }
        return printClaim(text, &stop);
    };
    // In three a page, a passed-over claim restores the plain face so the next text opens a new
    // line.
    auto passedOver = [&] {
        if (m_layout == Layout::Three) normalFace();
    };

    for (;;) {
        // The section ends when no line is held and the read position is at the end.
        if (held.isEmpty() && !lines.at(next)) break;
        QString gathered;
        bool go = true;
        for (;;) {
            QString line;
            if (!held.isEmpty()) {
                line = held;
                held.clear();
            } else if (const auto fileLine = lines.next(next)) {
                line = fileLine->toString();
            } else {
                // A last claim without "。" is printed all the same.
                if (!gathered.isEmpty()) process(gathered);
                return stop;
            }
            if (line.isEmpty()) continue; // a claim's text runs on across an empty line
            // The notice ends the claims in six a page. Elsewhere the gathered text is dropped and
            // reading goes on.
            if (line.contains(kNotice)) {
                if (m_layout == Layout::Six) return stop;
                passedOver();
                break;
            }
            if (line.contains(QStringLiteral("請求の範囲】"))) {
                passedOver();
                break;
            }
            // A new "【請求" line after more than 10 gathered characters closes the current claim and
            // is held for the next. With less gathered, it is appended.
            if (line.contains(QStringLiteral("【請求")) && gathered.size() > 10) {
                held = line;
                go = process(gathered);
                break;
            }
            if (beginsClaim(line)) skip = false;
            if (skip) {
                passedOver();
                break;
            }
            gathered += line;
            dropLeadingBlanks(gathered, QLatin1Char(' '));
            dropLeadingBlanks(gathered, QChar(0x3000));
            // A "。" anywhere in a line ends the claim gathered so far.
            if (line.contains(QStringLiteral("。"))) {
                go = process(gathered);
                break;
            }
        }
        // A false from printClaim ends the whole claims section.
        if (!go) break;
    }
    return stop;
}

// ---- Field ------------------------------------------------------------------------------------------

BatchBlock::Stop BatchBlock::field()
{
    // Three a page marks the field done before reading, so it counts even when the file is empty.
    if (m_layout == Layout::Three) m_doc.fieldDone = true;
    const jobrunner::SectionText section = sectionFile(QStringLiteral("field")).value_or(QString());
    int count = 0;
    bool printedAny = false;
    Stop stop = Stop::None;
    // The callback's false stops ForEachFieldLine, true reads on.
    jobrunner::ForEachFieldLine(section.lines(), [&](QStringView fileLine) {
        QString line = fileLine.toString();
        // Empty and notice lines are skipped, except in six a page, where they end the field.
        if (line.isEmpty() || line.contains(kNotice)) return m_layout != Layout::Six;
        if (const int p = pos(line, QStringLiteral("分野】")); p > 0) {
            line = kFieldLabel + line.mid(p + 2);
            if (m_layout == Layout::Two) line = bullet() + line;
        }
        // Text from another "【" at position 7 or later is cut off.
        if (const int c = pos(line, QStringLiteral("【"), 7); c > 0) line = line.left(c - 1);
        // In three and two a page, a paragraph number ends the field.
        if (m_layout != Layout::Six && paragraphNumberAt(line, 4)) return false;
        line = strip(line);

        if (m_layout == Layout::Three) {
            // Three a page drops the lead phrase and cuts the line before "に関する", closing it with
            // "。".
            if (const auto at = line.indexOf(QStringLiteral("本発明は、")); at >= 0) line.remove(at, 5);
            if (const auto at = line.indexOf(QStringLiteral("本発明は")); at >= 0) line.remove(at, 4);
            line = cutBefore(line, QStringLiteral("に関する"), QStringLiteral("。"));
            QString text = line;
            do {
                if (text.contains(kFieldLabel)) text = bullet() + text;
                ++m_doc.line;
                ++count;
                if (m_doc.line > m_g.textLines) {
                    --m_doc.line;
                    m_p.moveTo(m_g.plusX, lineY(m_doc.line));
                    m_p.print(QStringLiteral("+"));
                    stop = Stop::Limit;
                    return false;
                }
                // The field gets at most five printed lines in total. The fifth is marked "+" when
                // text remains, and a sixth round steps back and ends.
                if (count >= 6) {
                    --m_doc.line;
                    return false;
                }
                m_p.moveTo(m_g.left, lineY(m_doc.line));
                const auto fit = FitLineWidth(text, lineWidth());
                text = fit.rest;
                m_p.print(!text.isEmpty() && count == 5 ? fit.line + QLatin1Char('+') : fit.line);
            } while (!text.isEmpty());
        } else if (m_layout == Layout::Two) {
            if (!printTwo(line, TwoKind::Field, &count)) return false;
        } else {
            // Six a page replaces the first matching lead phrase, and everything before it, by the
            // field label.
            for (const char16_t* lead : {u"発明は、", u"発明は", u"の分野は、", u"の分野は"}) {
                const QString phrase = QString::fromUtf16(lead);
                if (line.contains(phrase)) {
                    line = kFieldLabel + afterFirst(line, phrase);
                    break;
                }
            }
            // A line holding a bracketed "分野" heading is emptied and then skipped.
            for (const char16_t* bracket : {u"分野］", u"分野〕", u"分野）", u"分野]", u"分野)"})
                if (line.contains(QString::fromUtf16(bracket))) line.clear();
            line = cutBefore(line, QStringLiteral("に関する"), QStringLiteral("。"));
            line = cutBefore(line, QStringLiteral("である。"), QStringLiteral("。"));
            if (line.isEmpty()) return true;
            // Only the field's first printed line gets the label, unless "分野" already stands in
            // its first three characters.
            if (!printedAny && !line.left(3).contains(QStringLiteral("分野"))) line = kFieldLabel + line;
            QString text = line;
            do {
                ++m_doc.line;
                ++count;
                // A fifth line is never printed: the fourth line gets "+" at plusOffsetText and
                // the field ends. The count runs across file lines too.
                if (count >= 5) {
                    --m_doc.line;
                    m_p.moveTo(m_doc.left + m_g.plusOffsetText, lineY(m_doc.line));
                    m_p.print(QStringLiteral("+"));
                    return false;
                }
                if (m_doc.line > m_g.textLines) return false;
                m_p.moveTo(m_doc.left, lineY(m_doc.line));
                const auto fit = FitLineWidth(text, m_g.lineWidth);
                text = fit.rest;
                m_p.print(!text.isEmpty() && m_doc.line == m_g.textLines ? fit.line + QLatin1Char('+') : fit.line);
                printedAny = true;
                // A "。" in a printed line ends the field.
                if (fit.line.contains(QStringLiteral("。"))) return false;
            } while (!text.isEmpty());
        }
        return true;
    });
    return stop;
}

BatchBlock::Stop BatchBlock::descriptionField()
{
    const jobrunner::SectionText section = sectionFile(QStringLiteral("Dej")).value_or(QString());
    const jobrunner::DocumentLines lines = section.lines();
    const QStringList marks{QStringLiteral("分野】"), QStringLiteral("に関する"), QStringLiteral("しようとするもの"),
                            QStringLiteral("本発明は")};
    // The first line that holds a mark, and where it starts.
    qsizetype foundAt = 0;
    std::optional<QStringView> found;
    // The scan keeps the start of the first line that holds any mark in foundAt, which
    // ParagraphUnderHeading needs.
    for (qsizetype next = 0;;) {
        foundAt = next;
        found = lines.next(next);
        if (!found || std::any_of(marks.begin(), marks.end(), [&](const QString& m) { return found->contains(m); }))
            break;
    }
    if (!found) return Stop::None;
    const QString line = found->toString();
    QString text;
    if (const int p = pos(line, QStringLiteral("分野】")); p > 0) {
        QString rest = line.mid(p + 2);
        // Only blanks or markup after the heading: the paragraph under it is taken as the field
        // text.
        if (strip(rest).trimmed().isEmpty()) {
            // The heading alone on its line: the field is the paragraph below; with none there is
            // no field to print.
            const auto paragraph = jobrunner::ParagraphUnderHeading(lines, foundAt);
            if (!paragraph) return Stop::None;
            rest = *paragraph;
        }
        text = bullet() + kFieldLabel + rest;
    } else {
        // A line found by another mark is printed whole under the extracted-field label.
        text = bullet() + QStringLiteral("【分野(抽出)】") + line.trimmed();
    }
    // The field counts as done only when there is something to print.
    m_doc.fieldDone = true;
    text = strip(text);
    do {
        ++m_doc.line;
        // Past textLines the last printed line gets "+" inline. The section still returns
        // Stop::None, so the next sections go on.
        if (m_doc.line > m_g.textLines) {
            --m_doc.line;
            m_p.setCurrentX(blockGeometry(Layout::Three).plusX); // the normal type's place in large type too
            m_p.printInline(QStringLiteral("+"));
            break;
        }
        m_p.moveTo(m_g.left, lineY(m_doc.line));
        const auto fit = FitLineWidth(text, lineWidth());
        text = fit.rest;
        m_p.printInline(fit.line);
    } while (!text.isEmpty());
    return Stop::None;
}

// ---- Two a page: the column printer ---------------------------------------------------------------

bool BatchBlock::printTwo(QString text, TwoKind kind, int* fieldLines)
{
    if (m_doc.rightFull) return false;
    bool first = true;
    do {
        // After the first line, a remaining abstract text that still holds a heading gets a
        // bullet.
        if (kind == TwoKind::Abstract && !first) text = bulletsOfAbstract(text);
        first = false;
        // fieldLines counts through the caller's counter, so the ten-line field limit holds across
        // all the field's lines.
        if (kind == TwoKind::Field && fieldLines) ++*fieldLines;
        if (const auto done = nextTwoLine(text)) return *done;
        m_p.moveTo(m_g.left + m_g.columnPitch * m_doc.column, lineY(m_doc.line));
        const auto fit = FitLineWidth(text, m_g.lineWidth);
        text = fit.rest;
        // The right column is full on its last line and past it.
        const bool columnFull = m_doc.column == 1 && m_doc.line >= m_g.rightLines;
        const bool full = (kind == TwoKind::Field && fieldLines && *fieldLines >= 10) || columnFull;
        if (full) {
            // At a limit the line ends the text, marked "+" where printable text is left; a rest of
            // blanks is no text left.
            const bool left = platform::holdsPrintableText(text);
            m_p.print(left ? fit.line + QLatin1Char('+') : fit.line);
            // A rest of blanks counts as finished: nothing is marked and the section goes on.
            if (!left) return true;
            if (columnFull) m_doc.rightFull = true;
            return false;
        }
        m_p.print(fit.line);
    } while (!text.isEmpty());
    return true;
}

// Two a page moves on a line, into the right column past the left one's last line. Past the right
// column's last line the section ends: text that holds printable text is marked "+" beside that
// line, once, and stops the block's text (false); a text of blanks leaves nothing to mark (the line
// is given back, true). Nullopt: the line is free to print on.
std::optional<bool> BatchBlock::nextTwoLine(const QString& text)
{
    ++m_doc.line;
    // Past the left column's last line, the text moves to the right column below the lines the
    // number line took.
    if (m_doc.line > m_g.textLines && m_doc.column == 0) {
        m_doc.column = 1;
        m_doc.line = 1 + m_doc.taken;
    }
    if (m_doc.column == 0 || m_doc.line <= m_g.rightLines) return std::nullopt;
    // A text of blanks gives the line back and counts as done.
    if (!platform::holdsPrintableText(text)) {
        --m_doc.line;
        return true;
    }
    // The "+" stands once, on the right column's last line at plusX.
    if (!m_doc.rightFull) {
        m_p.moveTo(m_g.plusX, lineY(m_g.rightLines));
        m_p.print(QStringLiteral("+"));
        m_doc.rightFull = true;
    }
    return false;
}

QString BatchBlock::bulletsOfAbstract(QString text) const
{
    // Each heading that is found puts a bullet in front of the whole text.
    if (text.contains(QStringLiteral("【目的】"))) text = bullet() + text;
    if (text.contains(QStringLiteral("【課題】"))) text = bullet() + text;
    return text;
}

// ---- Abstract ---------------------------------------------------------------------------------------

BatchBlock::Stop BatchBlock::abstract()
{
    if (m_layout == Layout::Three) m_doc.abstractStarted = true;
    const jobrunner::SectionText section = sectionFile(QStringLiteral("abj")).value_or(QString());
    const jobrunner::DocumentLines lines = section.lines();
    bool labelDue = false;
    for (qsizetype at = 0; const auto fileLine = lines.next(at);) {
        QString line = fileLine->toString();
        // An empty line ends the abstract, except in two a page, where it is skipped.
        if (line.isEmpty()) {
            if (m_layout == Layout::Two) continue;
            return Stop::None;
        }
        // Two a page drops the heading. The other layouts put the label back in front of the text
        // that follows.
        if (const auto at = line.indexOf(kAbstractLabel); at >= 0) {
            // The heading goes and labels the text that follows, on this line or the next.
            labelDue = m_layout != Layout::Two;
            line = line.mid(at + kAbstractLabel.size());
            if (line.isEmpty()) continue;
        }
        // A paragraph number or the notice ends the abstract in six a page and is skipped
        // elsewhere.
        if (paragraphNumberAt(line, 4) || line.contains(kNotice)) {
            if (m_layout == Layout::Six) return Stop::None;
            continue;
        }
        if (labelDue) {
            line = kAbstractLabel + line;
            labelDue = false;
        }
        if (m_layout == Layout::Three) {
            QString text;
            // ClaimScope 3 prints only keyword digests without the head, and lines with too short
            // a digest are passed over.
            if (m_s.state.ClaimScope == 3) {
                text = kwicDigest(line, false, QStringLiteral("・・・　"));
                if (text.isEmpty()) continue;
            } else {
                text = strip(line);
            }
            text = bulletsOfAbstract(text);
            PieceRules rules = summaryRules();
            rules.fitToWidth = true;
            rules.cutAtStop = m_large;
            if (const Stop stop = printPieces(text, rules); stop != Stop::None) return stop;
            normalFace();
        } else if (m_layout == Layout::Two) {
            line = strip(line);
            if (line.isEmpty()) continue;
            if (!printTwo(bulletsOfAbstract(line), TwoKind::Abstract)) return Stop::None;
        } else {
            line = strip(line);
            // Only the first double blank and the first ideographic space are removed.
            if (const auto at = line.indexOf(QStringLiteral("  ")); at >= 0) line.remove(at, 2);
            if (const auto at = line.indexOf(QChar(0x3000)); at >= 0) line.remove(at, 1);
            const int limit = m_g.textLines + m_spare;
            if (!printSixLines(line, limit, m_g.plusOffsetText)) return Stop::None;
        }
    }
    return Stop::None;
}

// ---- Means ------------------------------------------------------------------------------------------

BatchBlock::Stop BatchBlock::means()
{
    // Without a means file the section prints nothing and leaves the face unchanged.
    const auto file = sectionFile(QStringLiteral("means"));
    if (!file) return Stop::None;
    const jobrunner::DocumentLines lines = file->lines();
    // A heading with no paragraph under it restores the plain face, except in two a page.
    if (jobrunner::HeadingWithoutText(lines)) { // a heading alone with no paragraph: no means
        if (m_layout != Layout::Two) normalFace();
        return Stop::None;
    }

    if (m_layout == Layout::Two) {
        static const char16_t* leads[] = {u"上記の目的を達成するために、",
                                          u"上記の目的を達成するために",
                                          u"上記課題を解決するための手段として、",
                                          u"上記課題を解決するための手段として",
                                          u"上記課題を解決するために、",
                                          u"上記課題を解決するために",
                                          u"上記課題を解決するため、",
                                          u"上記課題を解決するため",
                                          u"本発明は、",
                                          u"本発明は",
                                          u"本発明の、",
                                          u"本発明の",
                                          u"発明にあっては、",
                                          u"発明にあっては"};
        for (qsizetype at = 0; const auto fileLine = lines.next(at);) {
            QString line = fileLine->toString();
            // The heading flag stays set until a printed line takes the label, and it can pass to
            // a later document.
            if (cutMeansHeading(line)) m_meansHeadingDue = true;
            if (line.contains(QStringLiteral("以下の手段"))) continue;
            // The first lead found in list order is cut off with everything before it. Each longer
            // form with "、" comes before its short form, so the comma goes too.
            for (const char16_t* lead : leads) {
                const QString phrase = QString::fromUtf16(lead);
                if (line.contains(phrase)) {
                    line = afterFirst(line, phrase);
                    break;
                }
            }
            // A line with the closing phrase keeps its text up to that phrase and ends in "。".
            line = cutAtMeansEnd(line);
            if (line.isEmpty() || line.contains(kNotice)) continue;
            if (m_meansHeadingDue) {
                line = bullet() + kMeansLabel + line;
                m_meansHeadingDue = false;
            }
            if (!printTwo(strip(line), TwoKind::Means)) return Stop::None;
        }
        return Stop::None;
    }

    static const char16_t* firstList[] = {
        u"本発明者らは、", u"本発明者らは",   u"本発明者は、",     u"本発明者は",     u"本発明の、",
        u"本発明の",       u"本発明による、", u"本発明による",     u"発明に係わる",   u"発明にあっては、",
        u"発明にあっては", u"発明によれば、", u"発明においては、", u"発明において、", u"発明は、",
        u"発明は",         u"発明では、",     u"発明では"};
    static const char16_t* secondList[] = {u"第１の手段は、",
                                           u"目的を達成するために、",
                                           u"目的を達成するために",
                                           u"目的を達成するための、",
                                           u"目的を達成するための",
                                           u"目的を達成するため、",
                                           u"目的を達成するため",
                                           u"目的は、",
                                           u"解決するための手段として、",
                                           u"解決するための手段として",
                                           u"解決するために、",
                                           u"解決するために",
                                           u"解決するため、",
                                           u"解決するため",
                                           u"解決は、",
                                           u"好ましくは、",
                                           u"好ましくは"};
    QString text;
    for (qsizetype at = 0; const auto fileLine = lines.next(at);) {
        QString line = fileLine->toString();
        if (cutMeansHeading(line)) m_meansHeadingDue = true;
        // Lines naming the following means or structure contribute nothing to the text.
        if (!line.contains(QStringLiteral("以下の手段")) && !line.contains(QStringLiteral("以下の構成"))) {
            // Every first-list phrase is applied in turn, each cutting after its first occurrence.
            for (const char16_t* lead : firstList) line = afterFirst(line, QString::fromUtf16(lead));
            for (const char16_t* lead : secondList) {
                const QString phrase = QString::fromUtf16(lead);
                const int at = pos(line, phrase);
                if (at == 0) continue;
                // A "好ましくは" lead counts only within the first nine positions.
                if (phrase.startsWith(QStringLiteral("好ましくは")) && at > 9) continue;
                // at is 1-based, so this skips through the end of the phrase.
                line = line.mid(at - 1 + phrase.size());
                break;
            }
            text += cutAtMeansEnd(line);
        }
        // Reading stops once the gathered text passes 600 characters, and the line that crossed it
        // is kept.
        if (text.size() > 600) break;
    }
    if (text.isEmpty() || text.contains(kNotice)) {
        normalFace();
        return Stop::None;
    }
    if (m_meansHeadingDue) {
        text = bullet() + kMeansLabel + text;
        m_meansHeadingDue = false;
    }
    if (m_s.state.ClaimScope == 3) {
        // The means digest keeps the head and ends each snippet in "・・・" without the ideographic
        // space.
        text = kwicDigest(text, true, QStringLiteral("・・・"));
        if (text.isEmpty()) {
            normalFace();
            return Stop::None;
        }
    } else {
        text = strip(text);
    }
    PieceRules rules = summaryRules();
    rules.widenToWidth = true;
    rules.shortenSentence = m_large;
    if (const Stop stop = printPieces(text, rules); stop != Stop::None) return stop;
    normalFace();
    return Stop::None;
}

// ---- Keywords in context of the description ---------------------------------------------------------

BatchBlock::Stop BatchBlock::kwic()
{
    const auto file = sectionFile(QStringLiteral("Dej"));
    if (!file) return Stop::None;
    const jobrunner::DocumentLines lines = file->lines();
    // Each description line is digested on its own; w is the context width on each side.
    const qsizetype w = std::max(0, m_s.state.KwicWidth);
    const qsizetype budget = kwicBudget();
    PieceRules rules;
    rules.limit = m_g.textLines;
    rules.plusX = m_g.plusX;
    for (qsizetype at = 0; const auto fileLine = lines.next(at);) {
        const QString line = fileLine->toString();
        const auto close = line.indexOf(QStringLiteral("】"));
        QString head = close >= 0 ? line.left(close + 1) : QString();
        const qsizetype textStart = close >= 0 ? close + 1 : 0;
        const QString frame = line.mid(textStart, 1) != QStringLiteral(" ") ? QStringLiteral("　・・") : QString();
        qsizetype from = textStart, shown = 0;
        while (shown <= budget) {
            const auto p = line.indexOf(kHitStart, from);
            if (p < 0) break;
            const auto q = line.indexOf(kHitEnd, p + 1);
            if (q < 0) {
                // A hit without its end mark: its text is shown in context as ordinary text.
                const qsizetype a = std::max(textStart, p - w);
                // A start mark without its end shows the context before it and the rest of a 2w
                // window from `a`, stripped of tags.
                head += frame + MarkedSpan(line, a, p) +
                        StripMarkupTags(Layout::Two, line.mid(p, std::max<qsizetype>(0, a + 2 * w - p)));
                break;
            }
            const QString keyword = line.mid(p + kHitStart.size(), q - p - kHitStart.size());
            // A keyword already shown is passed over, and the search goes on from its end mark.
            if (m_doc.shown.contains(keyword)) {
                from = q;
                continue;
            }
            if (m_doc.shown.size() < kMaxShownKeywords) m_doc.shown << keyword;
            const qsizetype a = std::max(textStart, p - w);
            // The window takes 2w units from w before the hit, and the next search starts w + 5
            // past the end mark.
            const QString window = frame + MarkedSpan(line, a, a + 2 * w);
            shown += VisibleLength(window);
            head += window;
            from = q + w + 5;
        }
        // Only lines whose digest is longer than 30 characters, head included, are printed.
        if (head.size() > 30) {
            if (const Stop stop = printPieces(head, rules); stop != Stop::None) return stop;
        }
        // Column 0 and the plain style make each description line's digest open a new printed
        // line.
        m_doc.col = 0;
        setStyle(false);
    }
    return Stop::None;
}

} // namespace tovrin::batchprint
