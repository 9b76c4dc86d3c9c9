#include "jobrunner/UsTextLayout.h"

#include "jobrunner/PaperWidth.h"

#include <cmath>

namespace tovrin::jobrunner {

namespace {

constexpr int kLinesPerColumn = 18;
constexpr double kLeft = 17.0;
constexpr double kColumnStep = 90.0;
constexpr double kLineStep = 3.9;
constexpr double kTitleLimit = 82.0;
constexpr double kTextLimit = 80.0;
constexpr double kPunctAllowance = 1.5;
constexpr double kHyphenAllowance = 2.0;
constexpr int kCompactPiece = 102;
constexpr int kCompactLastLine = 69;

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
bool widen(QString& line, const QString& pattern, qsizetype start, qsizetype insertOffset, qsizetype skip,
           double limit, const UsWidthFn& width)
{
    for (;;) {
        if (width(line) > limit) return false;
        const qsizetype pos = line.indexOf(pattern, start);
        if (pos < 0) return true;
        line.insert(pos + insertOffset, kBlank);
        start = pos + skip;
    }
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
            // A word wider than the whole line still gets a line of its own.
            if (!line.isEmpty() && width(line + word) > kTitleLimit) break;
            line += word;
            title.remove(0, word.size());
        }
        if (!last) {
            if (widen(line, QStringLiteral(" "), 1, 0, 2, kTitleLimit, width))
                widen(line, QStringLiteral("  "), 1, 0, 3, kTitleLimit, width);
        }
        out.push_back({kLeft, band.top + band.shift + 16.5 + kLineStep * band.k, line});
    }
    return out;
}

std::vector<UsPlacedLine> wrapUsJustified(QString text, UsBand& band, bool claims, const UsWidthFn& width)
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
            if (w0 <= 68.0 && width(word) > 15.0 && !digit) {
                line += word.left(h) + QLatin1Char('-');
                text.remove(0, std::min<qsizetype>(h, word.size()));
                a = kHyphenAllowance;
            } else if (line.isEmpty()) {
                // Nothing fits and the word cannot be split: it gets the line of its own.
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
        if (!isDone(text) && band.k == band.lines && band.c == 1) line += QStringLiteral(" +");
        out.push_back({kLeft + kColumnStep * band.c, band.top + band.shift + 17.0 + kLineStep * band.k, line});
    }
    return out;
}

UsCompactText usCompactLines(QString text, int& lineOnPage, int maxChars, bool atBlank, double room, const UsWidthFn& width)
{
    UsCompactText out;
    while (!text.isEmpty()) {
        ++lineOnPage;
        const QString front = maxChars > 0 ? text.left(maxChars) : text;
        QString piece = text.left(fittingLength(front, room, width, atBlank));
        text = text.mid(piece.size());
        out.full = lineOnPage >= kCompactLastLine;
        if (out.full) {
            while (piece.size() > 1 && width(piece + QLatin1Char('+')) > room) piece.chop(1);
            piece += QLatin1Char('+');
        }
        out.lines.push_back({kLeft, 4.0 * lineOnPage, piece});
        if (out.full) break;
    }
    return out;
}

UsCompactText usCompactPieces(const QString& text, int& lineOnPage, double room, const UsWidthFn& width)
{
    return usCompactLines(text, lineOnPage, kCompactPiece, false, room, width);
}

} // namespace tovrin::jobrunner
