#pragma once
#include "patentweb/PatentWebRecord.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tovrin::platform {
class Printer;
}

namespace tovrin::patentweb {

// The printed record of the Patent Web abstract printers: the bibliographic block at the top of
// the record's slot and the texts under it (title, translated title and abstract, English
// text). Positions are printer units: x in mm, y in 286.77ths of the printable height.

// --- The record block ----------------------------------------------------------------------------
struct BlockSpec {
    double slotHeight;    // 92 three a page, 139 two a page
    double left;          // left edge of the block lines
    double counterOffset; // counter line below the slot top
    double restOffset;    // the number line's rest starts this far right of the number
};
inline constexpr BlockSpec kBlock3{92, 17, 6, 18};
inline constexpr BlockSpec kBlock2{139, 20, 5, 20};

inline const QString kNoAssignee = QStringLiteral("No Assignee");

// Prints the block of `r` (record `recordNo` of `itemCount`) into slot `slot` (from 1);
// `recordLine` counts its lines. Returns the title as the texts take it (single blanks).
QString PrintRecordBlock(platform::Printer& printer, const BlockSpec& spec, const PatentWebRecord& r, int recordNo,
                         int itemCount, int slot, int& recordLine);

// --- The record texts ---------------------------------------------------------------------------
struct TextSpec {
    double slotHeight;
    double left;
    double titleWidth;
    int titleWrap;            // the title ends when the line counter passes it
    int japaneseChunk;        // characters taken at once for a Japanese line
    double japaneseWidth;
    double japaneseHeadWidth; // room before a "【請求" or "【抄録" that starts a new line
    double englishWidth;      // the widening limit
    double englishKeepWidth;  // a line keeps its last word up to this width
    double hyphenBelow;       // hyphenation only while the line is narrower than this
    double hyphenShortBelow;  // … with `hyphenCharsShort` characters before the "-" below this
    int hyphenCharsShort;
    int hyphenCharsLong;
    double hyphenWordWider;   // only words wider than this are hyphenated
    QString wordEnds;         // a word ends after the first of these that comes before a blank
    int lastLine;             // the last line of the first column
    bool secondColumn;        // two a page: the texts go on in a second column at x + 90
};
inline const TextSpec kTexts3{92, 17, 110, 19, 30, 107, 108, 110, 112, 98, 94, 8, 4, 25, QStringLiteral(" "), 21, false};
inline const TextSpec kTexts2{139, 20, 85, 29, 24, 83, 83, 85, 85, 75, 70, 4, 2, 20, QStringLiteral(" -][)("), 32, true};

struct RecordTexts {
    QString title;            // as the block returned it
    QString patentNo;         // a "US" in it makes the title with a translation 9.5 pt
    QString abstractBlock;    // the English text, tags included
    QString translatedTitle;  // empty: none
    std::optional<QString> translatedAbstract; // none when not looked up or not found
    int slot = 1;
    double drawingRoom = 146; // two a page: the height the drawing leaves to the texts
};

// Prints the texts; `recordLine` and `textColumn` go on from the block and are left for the
// drawing step.
void PrintRecordTexts(platform::Printer& printer, const TextSpec& spec, const RecordTexts& texts, int& recordLine,
                      int& textColumn);

// --- The three-a-page print of processed files ---------------------------------------------------
struct ProcessedTexts {
    QString title;
    QString patentNo;        // a "US" in it makes the title with a translation 9.5 pt
    QString abstractBlock;   // from the abstract label, tags included
    QString translatedTitle; // empty: nothing of the translation is printed
    QString translatedText;  // tags removed, phrases repaired
    QString memo;            // the page browser's memo, printed after the translated text
};
// Prints the texts of the block at `top` from line `recordLine` + 1 on, in the 110 mm column
// from x 17: the title (past line 19 it goes on at line 1 and the abstract moves to x 107; a
// second time ends the texts), the translated title, text and memo up to line 21, the abstract
// up to line 21. A line 21 with text left ends in "+".
void PrintProcessedTexts(platform::Printer& printer, const ProcessedTexts& texts, double top, int& recordLine);

// The English text as it is printed: blanks reduced, tags removed (up to a "<" without ">").
QString EnglishText(const QString& abstractBlock);

} // namespace tovrin::patentweb
