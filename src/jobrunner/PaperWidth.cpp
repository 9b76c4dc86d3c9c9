#include "jobrunner/PaperWidth.h"

#include "platform/Printer.h"

#include <algorithm>

namespace tovrin::jobrunner {

qsizetype fittingLength(const QString& text, double room, const TextWidthFn& width, bool atBlank, bool atLineStart)
{
    if (text.isEmpty() || width(text) <= room) return text.size();
    // The widths of the starts grow with their length: the longest that fits, by halving.
    qsizetype lo = 0, hi = text.size() - 1; // lo fits (or is empty), hi + 1 does not
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (width(text.left(mid)) <= room) lo = mid;
        else hi = mid - 1;
    }
    // Never split a surrogate pair.
    if (lo > 0 && lo < text.size() && text[lo - 1].isHighSurrogate()) --lo;
    if (atBlank && lo > 1) {
        // The blank the line ends at stays with it (a blank takes no ink); the next line starts
        // with a word.
        const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), lo);
        if (blank > 0) lo = blank + 1;
    }
    if (lo == 0 && atLineStart) lo = text.size() > 1 && text[0].isHighSurrogate() ? 2 : 1;
    return lo;
}

PrintedLines printWithinPaper(platform::Printer& p, double x, double y, const QString& text)
{
    const TextWidthFn width = [&p](const QString& s) { return p.textWidth(s); };
    const double step = p.font().size * 25.4 / 72 * p.scaleHeight() / p.pageHeight(); // the type size
    QString rest = text;
    PrintedLines out{0, y};
    for (;;) {
        const qsizetype n = fittingLength(rest, p.pageWidth() - x, width, false);
        p.moveTo(x, y);
        p.print(rest.left(n));
        rest = rest.mid(n);
        y += step;
        out = {out.lines + 1, y};
        if (rest.isEmpty()) return out;
    }
}

double ruleUnderHead(double ruleY, const PrintedLines& head)
{
    return head.lines > 1 ? std::max(ruleY, head.foot + 0.2) : ruleY;
}

} // namespace tovrin::jobrunner
