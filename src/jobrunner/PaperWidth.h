#pragma once
#include <QString>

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
// the text on; otherwise 0 means that the text begins on the next line.
qsizetype fittingLength(const QString& text, double room, const TextWidthFn& width, bool atBlank, bool atLineStart = true);

// Prints a line of text at (x, y) in the printer's current font; where the printable width ends
// the text goes on at x one type size lower (the lines close up, as a page head has no room to
// spare), so every character is on the paper. A page head uses it so that a long header text
// breaks instead of running off the page.
struct PrintedLines {
    int lines = 1;
    double foot = 0; // the foot of the last line's type (y units)
};
PrintedLines printWithinPaper(platform::Printer& p, double x, double y, const QString& text);
// Where a page head's rule goes: at `ruleY` under a head of one line, just under a longer one.
double ruleUnderHead(double ruleY, const PrintedLines& head);

} // namespace tovrin::jobrunner
