#pragma once
#include "jobrunner/Bibliography.h"
#include "jobrunner/DocumentLines.h"
#include "jobrunner/PaperWidth.h"
#include "shared/Session.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace tovrin::platform {
class Printer;
}

namespace tovrin::batchprint {

// The three batch print windows: three blocks a page (QZAB21), two (QZAB22), six (QZAB212).
enum class Layout { Three, Two, Six };

// Where the parts of a block stand on a batch print page, in mm from the top left of the printable
// area, for one layout. Text line n of a block stands at its top + lineTop + lineStep × n.
struct BlockGeometry {
    int perPage = 3;
    double pitch = 96;               // from a block's top to the next one's (six a page: a grid row's)
    double pageLeft = 20;            // the page head, the rules and the six-a-page grid start here
    double left = 20;                // the text's left edge (six a page: the first grid column's)
    double columnPitch = 0;          // six a page: grid column to grid column; two a page: to the right text column
    int gridColumns = 0;             // six a page: blocks side by side
    double runningY = 5;             // the running number line below the block's top
    double headY = 7;                // the number line
    double numberIndent = 21;        // the number line's dates behind a registered patent's number
    double utilityNumberIndent = 27; // … behind a registered utility model's
    double holdersY = 10.5;          // holders and inventors
    double classY = 14;              // classification
    double lineTop = 14;
    double lineStep = 4.0;
    int lineWidth = 36;        // characters of a text line
    int textLines = 19;        // text lines of a block (two a page: of the left column)
    int summaryLines = 19;     // three a page: the lines the abstract and the means may reach
    int rightLines = 0;        // two a page: text lines of the right column, above the drawing
    double plusX = 136;        // the "+" behind cut text (six a page: from the left edge, claims)
    double plusOffsetText = 0; // six a page: the "+" behind cut field and abstract text, from the left edge
    double markX = 194;        // the registered mark, one letter a line
    double markY = 19;
    double markStep = 5;
    double ruleBelow = 4; // the rule under a block stands this far below the next block's top
    // The drawing box: its left edge for small and large drawings (six a page: from the block's
    // left edge), its top below the block's top, its size and the largest drawing it takes.
    double drawingX = 142, largeDrawingX = 138;
    double drawingY = 20;
    double drawingLineStep = 0; // two a page: the drawing moves down this much a line of the right column
    double boxWidth = 59, boxHeight = 71;
    double drawingW = 40, drawingH = 60, largeDrawingW = 57, largeDrawingH = 75;
    int headSize = 9; // type size of the head and text, in points

    // The top of block n (1..perPage) of three or two a page.
    double blockTop(int blockIndex) const { return pitch * (blockIndex - 1); }
    // Six a page: the top and left edge of grid row r, column c (from 1).
    double gridTop(int row) const { return pitch * (row - 1); }
    double gridLeft(int column) const { return left + columnPitch * (column - 1); }
    double lineY(double top, int n) const { return top + lineTop + lineStep * n; }
};

// What a batch print page holds around its blocks, in mm from the top left of the printable area
// and in points: the head line above the blocks (BlockGeometry's pageLeft and headSize), the
// rules, the foot with the page number and the date.
struct PageFrame {
    double openingSize = 10;                     // the blank that opens each page
    double ruleRightMargin = 5;                  // the rules end this far inside the printable area's right edge
    double footX = 142;                          // the page number's left edge
    double footRise = 3;                         // the foot's line stands this far above the printable area's bottom
    double numberSize = 6;                       // the page number's type
    double dateSize = 6;                         // the date's type (behind the number)
    QString numberTail = QStringLiteral("-   "); // after the number, before the date
    // Three a page: a last drawing reaching below drawingClearY beside fewer than drawingClearLines
    // text lines moves the foot to footAsideX.
    double drawingClearY = 282;
    int drawingClearLines = 19;
    double footAsideX = 100;
    // Three a page sorted in threes: the number at the left edge at sortedFootY; the edition
    // "QZ" puts the date under it at the bottom in sortedDateSize.
    double sortedFootY = 276;
    double sortedDateSize = 4;
};
PageFrame pageFrame(Layout layout);

// Large type (PrintFontMode 2) is for three a page only.
bool isLargeType(Layout layout, int printFontMode);
// The large drawing box (FigureSize "2", the options' "大図面") is for three and two a page.
bool isLargeDrawing(Layout layout, const QString& figureSize);
// The geometry of a layout; large type widens the line step and the type and shortens the lines.
BlockGeometry blockGeometry(Layout layout, bool largeType = false);
// The head's classification line: 102 letters cut between two entries, with "+" behind; an entry
// longer than that keeps its letters.
QString ClassLineText(const QString& ipcText);

// One document's block on a batch print page: the bibliographic head, the registered-gazette
// mark, the text sections in the window's order and the drawing box. One object serves the whole
// job: the grid place of six a page, the means heading still due and the last drawing's lower
// edge carry over from block to block.
class BatchBlock {
public:
    BatchBlock(Session& session, Layout layout, bool largeType);

    // Prints the block of one document. `blockIndex` is its place on the page (1..N),
    // `runningNo` and `count` the numbers of its running line. `headBelow` is how much lower than
    // under a page head of one line the page's blocks start: the first block of three and two a
    // page moves down by it (the blocks below it keep their places), six a page the whole grid.
    void print(const QString& folder, const jobrunner::BibliographicRecord& record, int blockIndex, int runningNo,
               int count, double headBelow = 0);

    // Lines of the block's text column used by the last block.
    int lineNo() const { return m_doc.line; }
    // Lower edge of the last printed drawing (three a page); empty before the first.
    std::optional<double> drawingBottom() const { return m_drawingBottom; }
    // Free text lines above the last drawing (six a page).
    int drawingSpareLines() const { return m_spare; }

    // Characters a printed line of the three-a-page text column holds.
    int lineWidth() const { return m_g.lineWidth; }
    // The front drawing of the last block when it gave no picture (empty, not decoded), as its
    // entry of the files passed over; empty otherwise.
    const QString& drawingPassedOver() const { return m_doc.drawingPassedOver; }

private:
    enum class Stop { None, Limit, Sentence };
    enum class Section { Claims, Field, Abstract, Means, Kwic, Drawing, Done };

    // Head and mark.
    void printHead();
    void printHead6();
    void printRegisteredMark();
    // The room the block's drawing may take, which the head's lines keep clear of.
    jobrunner::KeepClear drawingRoom() const;
    // Section order of each window.
    void sectionsThree();
    void sectionsTwo();
    void sectionsSix();
    // Sections; a Stop other than None ends the block's text.
    Stop claims();
    Stop field();
    Stop descriptionField();
    Stop abstract();
    Stop means();
    Stop kwic();
    void drawingBox();

    // Prints one claim text in the window's layout; false ends the section.
    bool printClaim(QString text, Stop* stop);
    // Keyword-in-context text of the claims, means and abstract (three a page): the head (the
    // text's leading tag, or nothing) and a snippet for every keyword not shown yet, each closed
    // by `tail`. Empty when it is 30 characters or shorter. A hit without its end mark gives a
    // snippet of ordinary text. Building stops once more is built than a block can print.
    QString kwicDigest(const QString& text, bool keepHead, const QString& tail);
    // Characters of keyword-in-context text worth building: more than a block's text column holds.
    qsizetype kwicBudget() const { return 20 * qsizetype(lineWidth()); }

    // Three-a-page text column: a text printed in pieces with keyword style changes.
    struct PieceRules {
        int limit = blockGeometry(Layout::Three).textLines;
        double plusX = blockGeometry(Layout::Three).plusX;
        bool widenToWidth = false;    // means: a piece is widened up to 114 mm
        bool fitToWidth = false;      // abstract: lines of 114 to 118 mm
        bool shortenSentence = false; // means in large type, lines 16 and 17
        bool cutAtStop = false;       // abstract in large type from line 16
        bool resetColumnAtWidth = true;
    };
    // The abstract's and the means' rules: they may reach summaryLines, with "+" at plusX.
    PieceRules summaryRules() const
    {
        PieceRules r;
        r.limit = m_g.summaryLines;
        r.plusX = m_g.plusX;
        return r;
    }
    Stop printPieces(const QString& text, const PieceRules& rules);
    Stop printPiece(QString piece, const PieceRules& rules);
    void setStyle(bool keyword);
    void normalFace();
    double lineY(int n) const { return m_g.lineY(m_doc.top, n); }
    // Six-a-page text in 18-character lines from the next block line; past `limit` it stops,
    // marking cut text with "+" at `plusOffset` mm, and returns false.
    // `plusOffset` empty: the "+" stands right after the cut line's last letter.
    bool printSixLines(QString text, int limit, std::optional<double> plusOffset);
    // Two-a-page column printing, shared by the field, abstract and means.
    enum class TwoKind { Field, Abstract, Means };
    bool printTwo(QString text, TwoKind kind, int* fieldLines = nullptr);
    std::optional<bool> nextTwoLine(const QString& text);
    QString bulletsOfAbstract(QString text) const;

    // The document's section file `fileName` (matched without regard to case); nullopt when it is
    // missing or cannot be read.
    std::optional<jobrunner::SectionText> sectionFile(const QString& fileName) const;
    QString bullet() const;
    QString strip(const QString& t) const;

    Session& m_s;
    platform::Printer& m_p;
    Layout m_layout;
    bool m_large;
    BlockGeometry m_g;

    // One document's block, made anew first thing in `print`: nothing of it reaches the next block.
    struct Document {
        QString folder;
        jobrunner::BibliographicRecord rec;
        int index = 0;
        double top = 0, left = 20;
        int line = 0;
        int taken = 0;          // text lines the number line's further lines took from the top of the room
        int column = 0;         // two a page: 0 left column, 1 right column
        bool rightFull = false; // two a page: the right column's last line taken, text left marked "+"
        bool fieldDone = false;
        bool fieldRun = false;
        bool abstractStarted = false;
        bool claimsRun = false;
        QStringList shown; // keywords shown in context
        // Three-a-page print state.
        int col = 0;
        double runWidth = 0;
        bool keyword = false;
        QString drawingPassedOver; // its front drawing when it gave no picture
    };
    Document m_doc;

    // Across documents, by design: the six-a-page grid place with the spare lines and free height
    // its last drawing box left (every drawing box sets them), the means heading still due (nothing
    // clears it), the last drawing's lower edge (a block without a drawing keeps it).
    int m_gridColumn = 0, m_gridRow = 0;
    bool m_meansHeadingDue = false;
    std::optional<double> m_drawingBottom;
    int m_spare = 0;
    double m_freeHeight = 0;
};

// The large-type shortening of a means line: cut after the first "。", else at the first
// listed connective rewritten to a sentence end. Nullopt when nothing applies.
std::optional<QString> ShortenSentence(const QString& piece);

} // namespace tovrin::batchprint
