#pragma once
#include <QString>
#include <QStringList>

#include <cmath>

#include <functional>

namespace tovrin::platform {
class Printer;
}

namespace tovrin::jobrunner {

// Width of a text in mm, in the font it is printed in.
using TextWidthFn = std::function<double(const QString&)>;

// How much of the front of `text` fits `room` mm: the longest start no wider than the room,
// measured with the real font, so that a line broken there stays on the paper and the rest of
// the text continues on the next line. With `atBlank`, a start that leaves text behind is cut
// after its last blank (when one stands past its first character), so words stay whole; that
// blank, which takes no ink, may stand at the room's edge. With
// `atLineStart`, at least one character is taken even when none fits, so a line always moves
// the text on; otherwise 0 means that the text begins on the next line. With `atBlank` and an
// `entryEnd` (the ";" between class codes), the start is cut after its last entry end first, so
// the entries of a list stay whole, and at a blank only where it holds none.
qsizetype fittingLength(const QString& text, double room, const TextWidthFn& width, bool atBlank,
                        bool atLineStart = true, QChar entryEnd = {});

// The lines a head or a wrapped line was printed in.
struct PrintedLines {
    int lines = 1;
    double foot = 0; // the foot of the last line's type (y units)
    double step = 0; // from one line to the next (y units)
    // How much lower than under a head of one line what follows the head has to start.
    double below() const { return lines > 1 ? (lines - 1) * step : 0; }
};
// Prints a page head at (x, y) in the printer's current font; where its room ends (`right`, in
// mm; 0: the printable width) the text goes on at x one type size lower (the lines close up, as a
// page head has no room to spare), so every character is on the paper and clear of what stands
// beside the head. A head takes at most `maxLines` lines (0: as many as it needs); the last one of
// a longer head is cut and ends in "+", as text cut to its room is marked. `tail` follows the text
// and stays whole after the cut mark (a page number that ends the head).
PrintedLines printWithinPaper(platform::Printer& p, double x, double y, const QString& text, double right = 0,
                              int maxLines = 0, const QString& tail = {});
// The lines of `lineStep` that a head or wrapped line going `below` lower than one line
// (PrintedLines::below()) takes from the list or text room under it: what stands there starts
// that many whole lines lower. Whole lines that rounding left a hair over take no more.
inline int linesTakenBy(double below, double lineStep)
{
    return below > 0 ? int(std::ceil(below / lineStep - 1e-9)) : 0;
}
// The lines a page head may take: what stands under the head moves down by the second line, and
// the pages have room for no more.
inline constexpr int kPageHeadLines = 2;
// The room a page head keeps clear before a mark printed beside it at `markX` ("■登録公報■").
inline double headRoomBefore(double markX) { return markX - 1.5; }
// A box that printed lines keep clear of, such as a drawing's: a line whose type reaches into
// the box's height ends kClearGap mm before its left edge. Positions in the printer's units (x in
// mm); an empty box (width 0) keeps nothing clear.
struct KeepClear {
    double left = 0, top = 0, bottom = 0;
    bool empty() const { return bottom <= top; }
    // Whether a line of type `typeHeight` high at `y` reaches into the box.
    bool meets(double y, double typeHeight) const { return !empty() && y < bottom && y + typeHeight > top; }
};
inline constexpr double kClearGap = 1.0;
// The type height of the printer's current font, in its vertical units.
double typeHeight(const platform::Printer& p);
// Prints a line that keeps every word, such as a document's number line: where it would pass
// `right` (in mm; 0: the printable width), or reach a box it keeps clear of, it goes on at
// `nextX`, `step` lower, broken after a blank so that its items stay whole (an item longer than a
// whole line is broken where the room ends; with `entryEnd`, after an entry first). It is never
// cut and takes the lines it needs; below() is how much lower what stands under it goes. Printed
// in the printer's current font.
PrintedLines printWrapped(platform::Printer& p, double x, double y, const QString& text, double nextX, double step,
                          double right = 0, const KeepClear& clear = {}, QChar entryEnd = {});
// The lines printWrapped prints, without printing them (`y` and `step` place the lines against
// the box they keep clear of).
QStringList wrappedLines(const platform::Printer& p, double x, const QString& text, double nextX, double right = 0,
                         double y = 0, double step = 0, const KeepClear& clear = {}, QChar entryEnd = {});

// Prints a line of the user's attachment at `x` from `y`, its lines `step` apart, going on under
// itself where it is wider than the paper; a line that would pass `foot` goes on at the top of a
// new sheet (`spilled` is then set), so a long attachment runs over sheets, never past the foot.
// Returns the y under the line.
double printAttachmentLine(platform::Printer& p, double x, double y, const QString& line, double step, double foot,
                           bool& spilled);

// Where a page head's rule goes: at `ruleY` under a head of one line, as far under a longer one.
double ruleUnderHead(double ruleY, const PrintedLines& head);

} // namespace tovrin::jobrunner
