#pragma once
#include "batchprint/TextRoutines.h"
#include "jobrunner/Bibliography.h"
#include "shared/Session.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace tovrin::platform {
class Printer;
}

namespace tovrin::batchprint {

// One document's block on a batch print page: the bibliographic head, the registered-gazette
// mark, the text sections in the window's order and the drawing box. One object serves the whole
// job: the grid place of six a page, the means heading still due and the last drawing's lower
// edge carry over from block to block.
class BatchBlock {
public:
    BatchBlock(Session& session, Layout layout, bool largeType);

    // Prints the block of one document. `blockIndex` is its place on the page (1..N),
    // `runningNo` and `count` the numbers of its running line.
    void print(const QString& folder, const jobrunner::BibliographicRecord& record, int blockIndex, int runningNo,
               int count);

    // Lines of the block's text column used by the last block.
    int lineNo() const { return m_line; }
    // Lower edge of the last printed drawing (three a page); empty before the first.
    std::optional<double> drawingBottom() const { return m_drawingBottom; }
    // Free text lines above the last drawing (six a page).
    int drawingSpareLines() const { return m_spare; }

    // Characters a printed line of the three-a-page text column holds.
    int lineWidth() const { return m_large ? 33 : 36; }

private:
    enum class Stop { None, Limit, Sentence };
    enum class Section { Claims, Field, Abstract, Means, Kwic, Drawing, Done };

    // Head and mark.
    void printHead();
    void printHead6();
    void printRegisteredMark();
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
        int limit = 19;
        double plusX = 136;
        bool widenToWidth = false;   // means: a piece is widened up to 114 mm
        bool fitToWidth = false;     // abstract: lines of 114 to 118 mm
        bool shortenSentence = false; // means in large type, lines 16 and 17
        bool cutAtStop = false;       // abstract in large type from line 16
        bool resetColumnAtWidth = true;
    };
    Stop printPieces(const QString& text, const PieceRules& rules);
    Stop printPiece(QString piece, const PieceRules& rules);
    void setStyle(bool keyword);
    void normalFace();
    double y3(int n) const;
    double y2(int n) const;
    double y6(int n) const;
    // Six-a-page text in 18-character lines from the next block line; past `limit` it stops,
    // marking cut text with "+" at `plusOffset` mm, and returns false.
    bool printSixLines(QString text, int limit, double plusOffset);
    // Two-a-page column printing, shared by the field, abstract and means.
    enum class TwoKind { Field, Abstract, Means };
    bool printTwo(QString text, TwoKind kind, int* fieldLines = nullptr);
    QString bulletsOfAbstract(QString text) const;

    QStringList sectionLines(const QString& fileName) const;
    QString bullet() const;
    QString strip(const QString& t) const { return StripMarkupTags(m_layout, t); }

    Session& m_s;
    platform::Printer& m_p;
    Layout m_layout;
    bool m_large;

    // Per document.
    QString m_folder;
    jobrunner::BibliographicRecord m_rec;
    int m_index = 0;
    double m_top = 0, m_left = 20;
    int m_line = 0;
    int m_column = 0; // two a page: 0 left column, 1 right column
    bool m_fieldDone = false;
    bool m_fieldRun = false;
    bool m_abstractStarted = false;
    bool m_claimsRun = false;
    QStringList m_shown;
    // Three-a-page print state.
    int m_col = 0;
    double m_runWidth = 0;
    bool m_keyword = false;

    // Across documents.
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
