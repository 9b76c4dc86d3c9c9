/*
 * Finds the program's own marks in a page whether they stand as the program wrote them or as a
 * browser wrote the page back. findProgramMark tries each position whose character can begin the
 * mark. At each one, matchAt walks the mark and the text side by side and lets each browser
 * rewrite stand in for the program's form. The span it gives covers the text as written, so its
 * size can differ from the mark's. textBetweenMarks builds on two such searches.
 */
#include "shared/ProgramMarks.h"

namespace tovrin::shared {

namespace {

// Only A to Z fold, so letters outside ASCII, such as the marks' Japanese words, must match
// exactly.
QChar lowerAscii(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + 32) : c; }
bool sameLetter(QChar a, QChar b) { return a == b || lowerAscii(a) == lowerAscii(b); }
bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }
bool startsNoCase(QStringView text, qsizetype at, QStringView start)
{
    return text.size() - at >= start.size() && text.mid(at, start.size()).compare(start, Qt::CaseInsensitive) == 0;
}

// Where `mark` ends when it stands at `at` of `text` in one of its forms; -1 when it does not.
qsizetype matchAt(QStringView text, qsizetype at, QStringView mark)
{
    const qsizetype n = text.size();
    const qsizetype m = mark.size();
    qsizetype i = 0;
    qsizetype j = at;
    bool inTag = false;     // within a tag of the mark
    bool inBogus = false;   // within a "<!…>" of the mark
    bool asComment = false; // that "<!…>" written as a comment
    QChar quote;            // the quote the text put around the value in hand
    while (i < m) {
        const QChar c = mark[i];
        // A quoted value closes at the mark's next space or ">": the text's closing quote must
        // stand there and is passed over before that character is matched. For example, the mark
        // "size=4>" matches the text 'size="4">'.
        if (!quote.isNull() && (c == QLatin1Char(' ') || c == QLatin1Char('>'))) {
            if (j >= n || text[j] != quote) return -1;
            ++j;
            quote = QChar();
            continue;
        }
        if (!inTag && !inBogus && c == QLatin1Char('<')) {
            // A "<!" in the mark that is not followed by "--" may stand as "<!" or "<!--" in the
            // text. Its ">" must then be ">" or "-->" to match.
            if (i + 1 < m && mark[i + 1] == QLatin1Char('!') && !mark.mid(i + 2).startsWith(u"--")) {
                if (text.mid(j).startsWith(u"<!--")) {
                    j += 4;
                    asComment = true;
                } else if (text.mid(j).startsWith(u"<!")) {
                    j += 2;
                    asComment = false;
                } else {
                    return -1;
                }
                i += 2;
                inBogus = true;
                continue;
            }
            // The parser reads an "<image" tag as "<img", and a browser writes it so.
            if (startsNoCase(mark, i + 1, u"IMAGE") && startsNoCase(text, j + 1, u"img") &&
                !startsNoCase(text, j + 1, u"image")) {
                // The mark's "<IMAGE" is six characters and the text's "<img" is four, so each
                // side moves by its own length.
                i += 6;
                j += 4;
                inTag = true;
                continue;
            }
            inTag = true;
        } else if (inBogus && c == QLatin1Char('>')) {
            if (asComment) {
                if (!text.mid(j).startsWith(u"-->")) return -1;
                j += 3;
            } else {
                if (j >= n || text[j] != QLatin1Char('>')) return -1;
                ++j;
            }
            ++i;
            inBogus = false;
            continue;
        } else if (inTag && c == QLatin1Char('>')) {
            inTag = false;
        } else if (c == QLatin1Char('&') && text.mid(j).startsWith(u"&amp;")) {
            j += 5;
            ++i;
            continue;
        }
        if (j >= n || !sameLetter(text[j], c)) return -1;
        ++i;
        ++j;
        // A value the mark writes bare may stand in quotes.
        if (inTag && c == QLatin1Char('=') && i < m && !isQuote(mark[i]) && j < n && isQuote(text[j]))
            quote = text[j++];
    }
    // The result is an index into the text, not into the mark.
    return j;
}

} // namespace

MarkSpan findProgramMark(QStringView text, QStringView mark, qsizetype from)
{
    if (mark.isEmpty() || from < 0) return {};
    const QChar first = mark[0];
    const QChar lower = lowerAscii(first);
    const QChar upper = lower.unicode() >= 'a' && lower.unicode() <= 'z' ? QChar(lower.unicode() - 32) : lower;
    for (qsizetype at = from; at < text.size(); ++at) {
        const QChar c = text[at];
        // Skips any position that cannot begin the mark before the full match is tried.
        if (c != lower && c != upper && c != first) continue;
        const qsizetype end = matchAt(text, at, mark);
        if (end >= 0) return {at, end - at};
    }
    return {};
}

QString textBetweenMarks(QStringView text, QStringView open, QStringView close, bool* found)
{
    if (found) *found = false;
    const MarkSpan a = findProgramMark(text, open);
    if (!a) return {};
    // The close is searched only from the end of the open mark, so a close before it is never
    // taken.
    const MarkSpan b = findProgramMark(text, close, a.end());
    if (!b) return {};
    if (found) *found = true;
    return text.mid(a.end(), b.at - a.end()).toString();
}

} // namespace tovrin::shared
