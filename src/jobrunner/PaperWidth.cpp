#include "jobrunner/PaperWidth.h"

#include "platform/Letters.h"
#include "platform/Printer.h"

#include <algorithm>

namespace tovrin::jobrunner {

qsizetype fittingLength(const QString& text, double room, const TextWidthFn& width, bool atBlank, bool atLineStart,
                        QChar entryEnd)
{
    if (text.isEmpty() || width(text) <= room) return text.size();
    // The widths of the starts grow with their length: the longest that fits, by halving.
    qsizetype lo = 0, hi = text.size() - 1; // lo fits (or is empty), hi + 1 does not
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (width(text.left(mid)) <= room) lo = mid;
        else hi = mid - 1;
    }
    lo = platform::letterStart(text, lo);
    const qsizetype entry = atBlank && lo > 1 && !entryEnd.isNull() ? text.lastIndexOf(entryEnd, lo - 1) : -1;
    if (entry > 0) {
        lo = entry + 1; // the entry's end has ink: it stays on the line, inside the room
    } else if (atBlank && lo > 1) {
        // The blank the line ends at stays with it (a blank takes no ink); the next line starts
        // with a word.
        const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), lo);
        if (blank > 0) lo = blank + 1;
    }
    if (lo == 0 && atLineStart) lo = platform::unitsOfLetters(text, 1);
    return lo;
}

PrintedLines printWithinPaper(platform::Printer& p, double x, double y, const QString& text, double right, int maxLines,
                              const QString& tail)
{
    const TextWidthFn width = [&p](const QString& s) { return p.textWidth(s); };
    const double step = typeHeight(p);
    const double room = (right > 0 ? std::min(right, p.pageWidth()) : p.pageWidth()) - x;
    const QString cut = QStringLiteral("+");
    QString rest = text + tail;
    PrintedLines out{0, y, step};
    for (;;) {
        qsizetype n = fittingLength(rest, room, width, false);
        const bool last = maxLines > 0 && out.lines + 1 >= maxLines && n < rest.size();
        // The last line a head may take keeps room for its cut mark and for the tail, when no
        // line before has begun it.
        const QString end = last ? cut + (rest.size() >= tail.size() ? tail : QString()) : QString();
        if (last) {
            const QString body = rest.left(platform::letterStart(rest, rest.size() - (end.size() - cut.size())));
            n = fittingLength(body, room - p.textWidth(end), width, false);
        }
        p.moveTo(x, y);
        p.print(rest.left(n) + end);
        rest = last ? QString() : rest.mid(n);
        y += step;
        out.lines += 1;
        out.foot = y;
        if (rest.isEmpty()) return out;
    }
}

double typeHeight(const platform::Printer& p) { return p.font().size * 25.4 / 72 * p.scaleHeight() / p.pageHeight(); }

QStringList wrappedLines(const platform::Printer& p, double x, const QString& text, double nextX, double right,
                         double y, double step, const KeepClear& clear, QChar entryEnd)
{
    const TextWidthFn width = [&p](const QString& s) { return p.textWidth(s); };
    const double paperEdge = right > 0 ? std::min(right, p.pageWidth()) : p.pageWidth();
    const double type = typeHeight(p);
    QStringList lines;
    QString rest = text;
    double at = x;
    do {
        const double lineY = y + step * lines.size();
        const double edge = clear.meets(lineY, type) ? std::min(paperEdge, clear.left - kClearGap) : paperEdge;
        // A line after the first never starts with the blank it was broken at.
        if (!lines.isEmpty())
            while (rest.startsWith(QLatin1Char(' '))) rest.remove(0, 1);
        const qsizetype n = fittingLength(rest, edge - at, width, true, true, entryEnd);
        QString line = rest.left(n);
        while (line.endsWith(QLatin1Char(' ')) && n < rest.size()) line.chop(1); // the break's blank takes no room
        lines << line;
        rest = rest.mid(n);
        at = nextX;
    } while (!rest.trimmed().isEmpty());
    return lines;
}

PrintedLines printWrapped(platform::Printer& p, double x, double y, const QString& text, double nextX, double step,
                          double right, const KeepClear& clear, QChar entryEnd)
{
    PrintedLines out{0, y, step};
    for (const QString& line : wrappedLines(p, x, text, nextX, right, y, step, clear, entryEnd)) {
        p.moveTo(out.lines == 0 ? x : nextX, y + step * out.lines);
        p.print(line);
        ++out.lines;
    }
    out.foot = y + step * out.lines;
    return out;
}

double printAttachmentLine(platform::Printer& p, double x, double y, const QString& line, double step, double foot,
                           bool& spilled)
{
    for (const QString& part : wrappedLines(p, x, line, x)) {
        if (y > 0 && y + step > foot) {
            p.newPage();
            y = 0;
            spilled = true;
        }
        p.moveTo(x, y);
        p.print(part);
        y += step;
    }
    return y;
}

double ruleUnderHead(double ruleY, const PrintedLines& head) { return ruleY + head.below(); }

} // namespace tovrin::jobrunner
