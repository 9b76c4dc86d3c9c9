#pragma once
// What a text box is given of a text an outside file fills: a box lays out every line it holds
// and wraps a line with no place to break letter by letter, so a file of millions of short lines,
// or of one line without a blank, would hold the window for minutes. The printers and the files
// written keep the whole text; only the box is bounded.
#include <QString>
#include <QStringView>

namespace tovrin::shared {

// More lines than any real document's section holds.
inline constexpr qsizetype kShownLines = 5000;
// The longest run of letters shown without a place where a line may break.
inline constexpr qsizetype kShownRun = 400;

// The text as a box shows it: a run of more than kShownRun letters without a place to break a
// line (as a box breaks lines: at blanks, between Japanese letters…) broken after every kShownRun
// letters, and `maxLines` lines of that, then one line that says how many lines of the text are
// left (the one cut counted). Line ends stay as the text has them (those added take its first
// one's form). A text within both bounds comes back as it is.
QString shownText(QStringView text, qsizetype maxLines = kShownLines);
// The line that ends a text cut after its shown lines.
QString moreLinesNote(qsizetype lines);

// A box whose text the program takes back (a list a run reads, a memo written into its page) is
// never given a changed text: within these bounds it holds the text whole and editable; past
// them it shows shownText read only and the program keeps the text it was filled from. Within the
// bounds a new box opens (text set, cursor at the end, the part in view drawn) in well under 0.3 s
// and takes a typed letter in under 0.1 s, on a loaded machine too (bench/run-textbox).
inline constexpr qsizetype kEditableLine = 20000;      // letters of the longest line
inline constexpr qsizetype kEditableLines = 20000;     // lines
inline constexpr qsizetype kEditableLetters = 1000000; // letters in all
// Whether a box can be given the text whole and left editable.
bool editableWhole(QStringView text);

} // namespace tovrin::shared
