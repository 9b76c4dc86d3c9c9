#pragma once
#include <QString>

#include <functional>
#include <vector>

namespace tovrin::jobrunner {

// Width of a text in mm, in the font the lines are printed in.
using UsWidthFn = std::function<double(const QString&)>;

// The text lines of one printed band (three bands a page, 92 mm apart): 18 lines in each of
// two columns, shared by the title, the abstract and the claims.
struct UsBand {
    double top = 0;     // mm from the top of the page: (band − 1) × 92
    int k = 0;          // text line 0..lines
    int c = 0;          // column 0 or 1
    bool ended = false; // the band is full: the document's text stops
    double shift = 0;   // mm the class line and the text lines move down under a long parties line
    double drop = 0;    // mm `top` lies below the band's place (the page's first under a page head of two lines)
    int lines = 18;     // text lines a column holds: fewer when the text starts lower
    // Moves to the next text line; false (and `ended`) when the second column is full.
    bool nextLine();
    // The parties line took `extraLines` more lines of `step` mm: what follows it moves down,
    // and the columns lose the lines that would pass the band's foot (with the band's drop).
    void moveDown(int extraLines, double step);
};

struct UsPlacedLine {
    double x = 0, y = 0; // mm
    QString text;
};

// The title, ending with a blank, in lines of at most 82 mm at x = 17; every line but the last
// widened at its blanks to just over 82 mm.
std::vector<UsPlacedLine> wrapUsTitle(QString title, UsBand& band, const UsWidthFn& width);

// Abstract or claims text in justified lines of 80 mm, column by column. Claims allow a word
// ending in punctuation to reach 81.5 mm. Long words are hyphenated; the last line of a full
// band ends with " +"; with `textFollows` (the claims after the abstract), so does a last line
// that leaves the band no room for them.
std::vector<UsPlacedLine> wrapUsJustified(QString text, UsBand& band, bool claims, const UsWidthFn& width,
                                          bool textFollows = false);

// A text of the compact list on the page lines after `lineOnPage`, which advances: pieces of at
// most `maxChars` characters (0: no limit) that each fit `room` mm, the printable width right of
// the list's line start, so that the rest of a piece too wide for the paper continues on the next
// line; with `atBlank` a line breaks after a blank. A piece reaching line 69 gets "+" (still
// within the room) and ends the text and the entry (`full`).
struct UsCompactText {
    std::vector<UsPlacedLine> lines;
    bool full = false;
};
UsCompactText usCompactLines(QString text, int& lineOnPage, int maxChars, bool atBlank, double room,
                             const UsWidthFn& width);
// The abstract's pieces: 102 characters, broken where the paper ends.
UsCompactText usCompactPieces(const QString& text, int& lineOnPage, double room, const UsWidthFn& width);

} // namespace tovrin::jobrunner
