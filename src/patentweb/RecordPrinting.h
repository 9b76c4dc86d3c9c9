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
// The same with the record's top given (one record a page: under the attachment lines).
QString PrintRecordBlockAt(platform::Printer& printer, const BlockSpec& spec, const PatentWebRecord& r, int recordNo,
                           int itemCount, double top, int& recordLine);

// --- The record texts ---------------------------------------------------------------------------
struct TextSpec {
    double slotHeight;
    double left;
    double titleWidth;
    int titleWrap;     // the title ends when the line counter passes it
    int japaneseChunk; // characters taken at once for a Japanese line
    double japaneseWidth;
    double japaneseHeadWidth; // room before a "【請求" or "【抄録" that starts a new line
    double englishWidth;      // the widening limit
    double englishKeepWidth;  // a line keeps its last word up to this width
    double hyphenBelow;       // hyphenation only while the line is narrower than this
    double hyphenShortBelow;  // … with `hyphenCharsShort` characters before the "-" below this
    int hyphenCharsShort;
    int hyphenCharsLong;
    double hyphenWordWider; // only words wider than this are hyphenated
    QString wordEnds;       // a word ends after the first of these that comes before a blank
    int lastLine;           // the last line of the first column
    bool secondColumn;      // two a page: the texts go on in a second column at x + 90
    // A full English line that holds one of these is cut before the word after the blank, which
    // starts the next line.
    QStringList sectionCuts = {QStringLiteral(" Abstract:"), QStringLiteral(" Claims:"), QStringLiteral(" Claim:")};
};
inline const TextSpec kTexts3{92, 17,   110, 19, 30, 107, 108, 110, 112, 98, 94, 8, 4, 25, QStringLiteral(" "),
                              21, false};
inline const TextSpec kTexts2{139, 20,  85, 29, 24, 83, 83, 85, 85, 75, 70, 4, 2, 20, QStringLiteral(" -][)("),
                              32,  true};
// One record a page: the widths of the two-a-page printer; the column limits are PageColumns'.
inline const TextSpec kTexts1{0,  20,   85,
                              29, 24,   83,
                              83, 85,   85,
                              75, 70,   4,
                              2,  20,   QStringLiteral(" -][)("),
                              0,  true, {QStringLiteral(" Claims:")}};

struct RecordTexts {
    QString title;                             // as the block returned it
    QString patentNo;                          // a "US" in it makes the title with a translation 9.5 pt
    QString abstractBlock;                     // the English text, tags included
    QString translatedTitle;                   // empty: none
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

// --- One record a page -----------------------------------------------------------------------------
// The texts of a page run in two columns 90 mm apart under the block. The left column ends at
// line (leftBase − B) / 4.1, the English text's right column at (rightBase − B) / 4.1 (the room
// below is the drawing's); the right column starts at `rightFirstLine`.
struct PageColumns {
    double leftBase;
    double rightBase;
    int rightFirstLine;
    double leftLimit(double top) const { return (leftBase - top) / 4.1; }
    double rightLimit(double top) const { return (rightBase - top) / 4.1; }
};
inline constexpr PageColumns kColumns1{270, 180, 4};

// Where the page's texts stand: the record top B (mm), the line counter and the column (0, 1).
struct PageArea {
    double top = 0;
    int line = 0;
    int column = 0;
    double x(const TextSpec& spec) const { return spec.left + 90.0 * column; }
};

struct PageTexts {
    QString title;            // as the block returned it
    QString patentNo;         // a "US" in it makes the title with a translation 9.5 pt
    bool translation = false; // translation on: the title in P Mincho and a translated title's line
    QString translatedTitle;
    std::optional<QString> translatedText; // printed when set
    QString englishBlock;                  // the field, abstract (and claims) block, tags included
};

// The title, the translated title and text, and the English text of a page; `area` goes on from
// the block and is left for the drawing.
void PrintPageTexts(platform::Printer& printer, const TextSpec& spec, const PageColumns& columns,
                    const PageTexts& texts, PageArea& area);

// The English title: words on lines of the title width, full lines widened at their blanks, the
// last one as it stands. A title past the title's last line goes on in the right column; false
// when it passes it there too (the page has no room left for texts).
bool PrintPageTitle(platform::Printer& printer, const TextSpec& spec, const PageColumns& columns, const QString& title,
                    bool translation, const QString& patentNo, PageArea& area);
// The translated title in Gothic 10; an empty one takes one empty line.
void PrintTranslatedTitle(platform::Printer& printer, const TextSpec& spec, const QString& title, PageArea& area);

enum class TextEnd { UsedUp, ColumnFull, NoRoom };
// The translated text in Mincho 10. The line past the left column's limit ends with "+" and the
// rest is dropped: the English text then starts in the right column (ColumnFull), or has no room
// when the text already stood there (NoRoom).
TextEnd PrintTranslatedText(platform::Printer& printer, const TextSpec& spec, const PageColumns& columns,
                            const QString& text, PageArea& area);
// The next line of a translated text: a heading ("【抄録】", "【請求の範囲】") starts a new line, a
// line ends after a "：" or before a claim element's enumerator ("、A)", "、(B)" …) when one lies
// within the first characters; else the text is fitted to the width and broken between
// Japanese characters or at ASCII signs, digits and blanks (at the width when there is none).
QString TranslatedTextLine(const platform::Printer& printer, const TextSpec& spec, QString& rest);

// The English text in Century 9.5: words on justified lines, hyphenated where a long word would
// leave a short line, "<BR>" a forced break; left column, then the right column from its first
// line; the line past the right column's limit ends with "+" when text is left.
void PrintEnglishText(platform::Printer& printer, const TextSpec& spec, const PageColumns& columns,
                      const QString& englishBlock, PageArea& area);
// The English text prepared for the page: blanks reduced, the claims heading on a new line,
// ".sub." and the paragraph and bold tags removed ("<BR>" stays for the line breaks).
QString CleanEnglishText(QString block);

} // namespace tovrin::patentweb
