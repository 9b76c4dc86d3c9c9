#include "jobrunner/UsTextLayout.h"

#include "jobrunner/AbstractMeasures.h"
#include "jobrunner/PaperWidth.h"
#include "platform/Letters.h"

#include <cmath>

namespace tovrin::jobrunner {

namespace {

constexpr int kLinesPerColumn = 18;
constexpr double kColumnStep = 90.0;
constexpr double kLineStep = 3.9;
constexpr double kTitleLimit = 82.0;
constexpr double kTextLimit = 80.0;
constexpr double kPunctAllowance = 1.5;
constexpr double kHyphenAllowance = 2.0;
constexpr int kCompactPiece = 102;

const QChar kBlank = QLatin1Char(' ');

// The front word of the text: up to and including its next blank.
QString frontWord(const QString& text)
{
    const qsizetype at = text.indexOf(kBlank);
    return at < 0 ? text : text.left(at + 1);
}

bool isDone(const QString& rest) { return rest.isEmpty() || rest == QStringLiteral(" "); }

// One widening pass: finds `pattern` from `start`, inserts a blank at `at(pos)`, and searches
// again `skip` characters after the find, until the line is wider than `limit` or nothing is found.
// False when the line got too wide (the following passes are skipped).
bool widen(QString& line, const QString& pattern, qsizetype start, qsizetype insertOffset, qsizetype skip, double limit,
           const UsWidthFn& width)
{
    for (;;) {
        if (width(line) > limit) return false;
        const qsizetype pos = line.indexOf(pattern, start);
        if (pos < 0) return true;
        line.insert(pos + insertOffset, kBlank);
        start = pos + skip;
    }
}

// How much of the front of `word`, a word wider than a whole line, goes into `room` mm: the
// longest front that fits, cut just after its last "-" when one stands in it, so a chemical name
// breaks where it is joined; 0 when nothing fits (the word starts the next line).
qsizetype longWordFront(const QString& word, double room, const UsWidthFn& width, bool atLineStart)
{
    qsizetype n = fittingLength(word, room, width, false, atLineStart);
    const qsizetype dash = word.left(n).lastIndexOf(QLatin1Char('-'));
    if (dash > 0 && n < word.size()) n = dash + 1;
    return n;
}

// A word that no line can hold: wider than `limit` without its blank.
bool widerThanALine(const QString& word, double limit, const UsWidthFn& width)
{
    QString w = word;
    if (w.endsWith(kBlank)) w.chop(1);
    return width(w) > limit;
}

bool endsInPunctuation(const QString& word)
{
    QString w = word;
    if (w.endsWith(kBlank)) w.chop(1);
    return !w.isEmpty() && QStringLiteral(",.);:-").contains(w.back());
}

} // namespace

bool UsBand::nextLine()
{
    if (ended) return false;
    if (lines < 1) {
        ended = true;
        return false;
    }
    if (++k > lines) {
        k = 1;
        if (c == 0) {
            c = 1;
        } else {
            ended = true;
            return false;
        }
    }
    return true;
}

void UsBand::moveDown(int extraLines, double step)
{
    if (extraLines <= 0 && drop <= 0) return;
    shift = std::max(0, extraLines) * step;
    // Below the last text line the band keeps room for one more line of the parties' step before
    // the rule under it; a deeper shift costs text lines.
    lines = kLinesPerColumn - int(std::ceil(std::max(0.0, shift + drop - step) / kLineStep - 1e-9));
}

std::vector<UsPlacedLine> wrapUsTitle(QString title, UsBand& band, const UsWidthFn& width)
{
    std::vector<UsPlacedLine> out;
    while (!isDone(title)) {
        if (!band.nextLine()) break;
        QString line;
        bool last = false;
        for (;;) {
            if (title.isEmpty()) {
                last = true;
                break;
            }
            const QString word = frontWord(title);
            if (width(line + word) > kTitleLimit) {
                // A word wider than the whole line is broken within it.
                qsizetype n = 0;
                if (widerThanALine(word, kTitleLimit, width))
                    n = longWordFront(word, kTitleLimit - width(line), width, line.isEmpty());
                else if (line.isEmpty()) n = word.size(); // it fits without its blank
                line += word.left(n);
                title.remove(0, n);
                break;
            }
            line += word;
            title.remove(0, word.size());
        }
        if (!last) {
            if (widen(line, QStringLiteral(" "), 1, 0, 2, kTitleLimit, width))
                widen(line, QStringLiteral("  "), 1, 0, 3, kTitleLimit, width);
        }
        // Title lines past the first column's foot go on in the second column, as the text does.
        out.push_back({kAbstractLeft + kColumnStep * band.c, band.top + band.shift + 16.5 + kLineStep * band.k, line});
    }
    return out;
}

std::vector<UsPlacedLine> wrapUsJustified(QString text, UsBand& band, bool claims, const UsWidthFn& width,
                                          bool textFollows)
{
    std::vector<UsPlacedLine> out;
    while (!isDone(text)) {
        if (!band.nextLine()) break;
        QString line;
        bool last = false;
        double a = 0;
        for (;;) {
            if (text.isEmpty()) {
                last = true;
                break;
            }
            const QString word = frontWord(text);
            a = claims && endsInPunctuation(word) ? kPunctAllowance : 0;
            if (width(line + word) > kTextLimit + a) break;
            line += word;
            text.remove(0, word.size());
        }
        const double limit0 = kTextLimit;
        double limit = limit0 + a;
        if (last) {
            if (widen(line, QStringLiteral("  "), 1, 0, 3, limit, width))
                widen(line, QStringLiteral("   "), 1, 0, 4, limit, width);
        } else {
            a = 0;
            const QString word = frontWord(text);
            const double w0 = width(line);
            const int h = w0 < 62.0 ? 8 : 4;
            const bool digit = !word.isEmpty() && word.front() >= QLatin1Char('0') && word.front() <= QLatin1Char('9');
            if (widerThanALine(word, kTextLimit, width)) {
                // A word no line holds (a chemical name) is broken within the column: after a
                // "-", else at the column's edge; what the line cannot take goes on the next.
                const qsizetype n = longWordFront(word, kTextLimit - w0, width, line.isEmpty());
                line += word.left(n);
                text.remove(0, n);
            } else if (w0 <= 68.0 && width(word) > 15.0 && !digit) {
                const qsizetype front = platform::unitsOfLetters(word, h);
                line += word.left(front) + QLatin1Char('-');
                text.remove(0, front);
                a = kHyphenAllowance;
            } else if (line.isEmpty()) {
                // Only its blank passes the line: the word takes the line.
                line = word;
                text.remove(0, word.size());
            }
            while (line.endsWith(kBlank)) line.chop(1);
            limit = limit0 + a;
            const bool go = widen(line, QStringLiteral(";"), 0, 1, 3, limit, width) &&
                            widen(line, QStringLiteral(":"), 0, 1, 3, limit, width) &&
                            widen(line, QStringLiteral(" "), 1, 0, 2, limit, width) &&
                            widen(line, QStringLiteral("  "), 1, 0, 3, limit, width);
            if (go) widen(line, QStringLiteral("   "), 1, 0, 4, limit, width);
        }
        // " +" where the band stops the entry's text: on its last line, or on the text's last line
        // when what follows would start past the band (after the line between them).
        const bool bandEnd = band.c == 1 && band.k == band.lines;
        const bool nextCut = textFollows && isDone(text) && band.c == 1 && band.k >= band.lines - 1;
        if ((!isDone(text) && bandEnd) || nextCut) line += QStringLiteral(" +");
        out.push_back({kAbstractLeft + kColumnStep * band.c, band.top + band.shift + 17.0 + kLineStep * band.k, line});
    }
    return out;
}

UsCompactText usCompactLines(QString text, int& lineOnPage, int maxChars, bool atBlank, double room,
                             const UsWidthFn& width)
{
    UsCompactText out;
    while (!text.isEmpty()) {
        ++lineOnPage;
        const QString front = maxChars > 0 ? platform::leftLetters(text, maxChars) : text;
        QString piece = text.left(fittingLength(front, room, width, atBlank));
        text = text.mid(piece.size());
        out.full = lineOnPage >= kCompactLastLine;
        if (out.full) {
            while (piece.size() > platform::unitsOfLetters(piece, 1) && width(piece + QLatin1Char('+')) > room)
                platform::chopLetters(piece, 1);
            piece += QLatin1Char('+');
        }
        out.lines.push_back({kAbstractLeft, 4.0 * lineOnPage, piece});
        if (out.full) break;
    }
    return out;
}

UsCompactText usCompactPieces(const QString& text, int& lineOnPage, double room, const UsWidthFn& width)
{
    return usCompactLines(text, lineOnPage, kCompactPiece, false, room, width);
}

} // namespace tovrin::jobrunner
