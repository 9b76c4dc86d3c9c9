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
    double top = 0;    // mm from the top of the page: (band − 1) × 92
    int k = 0;         // text line 0..18
    int c = 0;         // column 0 or 1
    bool ended = false; // the band is full: the document's text stops
    // Moves to the next text line; false (and `ended`) when the second column is full.
    bool nextLine();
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
// band ends with " +".
std::vector<UsPlacedLine> wrapUsJustified(QString text, UsBand& band, bool claims, const UsWidthFn& width);

// Pieces of 102 characters of the compact list, on the page lines after `lineOnPage`, which
// advances; a piece reaching line 69 gets "+" and ends the text.
std::vector<UsPlacedLine> usCompactPieces(QString text, int& lineOnPage);

} // namespace tovrin::jobrunner
