#pragma once
#include "jobrunner/DocumentLines.h"
#include "shared/Session.h"
#include "viewer/DocumentHeading.h"
#include "viewer/ViewerDrawing.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace tovrin::viewer {

struct ViewerDocument;

// The claims with the dependent ones cut to their shortened heading "【請n】(従)"; independent
// claims start on a line of their own. Claim 1 is never cut.
QString condenseClaims(const QString& claims);

// The printed-number list's row: serial right-aligned in four characters, a blank, the first
// 50 characters of the number line.
QString printedNumberRow(int serial, const QString& numberLine);

// The drawing names of a structure file's drawings section ("subdocument DRJ" to
// "subdocument ETC"; lines with "fig " or "EMI "), at most 5000.
QStringList structDrawingNames(jobrunner::DocumentLines structLines);
inline QStringList structDrawingNames(const QStringList& structLines)
{
    return structDrawingNames(jobrunner::DocumentLines(structLines));
}
// The names of a document's drawing files in their order ("0002", "0003"…), as a structure file
// would give them.
QStringList numberedDrawingNames(const DrawingFiles& drawings);
// The drawing file a name maps to: "000" and the last three characters of "000" + the name
// without its first character ("0003" → "000003").
QString structDrawingFile(const QString& name);

// What a print request and the print run keep, for the whole viewer run.
struct PrintRunState {
    // Request
    int command = 0;            // 3, 8 or 17 while a run is under way
    QStringList attachLines;    // the file's first 100 lines
    QString printOption;        // mode 42: the answer after "/"
    bool noOptionSeen = false;  // mode 42: the answer held no "/"
    int printUnneededCount = 0; // from the last all-documents request
    int excludedCount = 0;
    int skippedCount = 0;
    // Document
    int pageIndex = 0;
    double lineNo = 0;
    int column = 0;
    double headingGap = 0;
    bool resumeFirstSection = false;
    bool secondSection = false;    // the second section's rules apply
    bool firstSectionText = false; // the remaining text is the first section's
    bool textDone = false;
    QString remaining;
    QString lineBuffer;
    std::optional<QRectF> pendingFront;
    QImage pendingPicture;
    double frontHeight = 0;
    int drawnCount = 0;
    bool jobEnded = false;
    // Drawing pages
    bool drawingPhase = false;
    bool drawingsDone = false;
    bool carryDrawing = false;
    bool haveDrawing = false; // a fitted drawing waits to be placed
    QImage drawing;
    // The drawing loaded ahead to learn whether one follows, taken by the next load.
    struct Loaded {
        QImage picture;
        double w = 0, h = 0;
    };
    std::optional<Loaded> loadedAhead;
    std::vector<QRectF> pageDrawings; // the drawings painted on the page
    double drawW = 0, drawH = 0;
    double textBottom = 0, xLimit = 0, rowTop = 0, rowHeight = 0, savedRowTop = 0;
    int slot = 0;
    int loadedCount = 0;
    QStringList drawingNames;
    int nameIndex = 0;
    QStringList drawingsPassedOver; // drawing files that gave no picture, named after the run
    double drawX = 0, prevDrawX = 0;
    bool narrowUsed = false;
    bool firstMarkDone = false;
    // The documents printed since the viewer started.
    QStringList printedNumbers; // every document printed, in print order
    int printedCount = 0;
};

// Prints the documents of a run: one document is one print job.
class DocumentPrinter {
public:
    struct Hooks {
        std::function<void(const QString&)> showProgress; // the progress panel with its text
        std::function<void()> hideProgress;
    };
    DocumentPrinter(Session& session, PrintRunState& state, Hooks hooks);

    // Prints (or leaves out) one document of the run, then ends it; the run ends after the last
    // one (PrintActive back to 0). False when the printer failed: the run is then over.
    bool printDocument(const ViewerDocument& document, int cursor);

private:
    enum class PageEnd { Continue, DocumentDone };
    bool largeType() const;
    bool allClaims() const;
    bool zOption() const; // the all-claims request's "Z": every claim, the drawings on pages of their own
    bool backPage() const;
    void pageTop(const ViewerDocument& d, bool firstPage);
    // Prints the attachment lines; true when they ran over more than one sheet.
    bool attachmentLines(double* offset);
    // The document named on the attachment's sheet, below `lines` lines of 4 mm.
    void coverSheet(const ViewerDocument& d, double lines);
    struct Front {
        QImage picture;
        double w = 0, h = 0; // fitted, mm
    };
    // The document's front drawing as the first page prints it; none without one, under "Z" or
    // when it cannot be read.
    std::optional<Front> frontPicture(const ViewerDocument& d) const;
    // Whether a first page that starts `offset` mm down holds the head, the front drawing of
    // `frontHeight` (0: none) and a text line.
    bool roomUnderAttachment(double offset, double frontHeight) const;
    void frontDrawing(const std::optional<Front>& front);
    void bibliographicBlock(const ViewerDocument& d);
    // Prints text until the page ends; true when the document is finished on this page.
    bool printBody(const ViewerDocument& d, bool resume);
    QString secondSectionText(const ViewerDocument& d) const;
    void startSecondSection(const ViewerDocument& d);
    // Whether printable text of the document is left after the line in work.
    bool textRemains(const ViewerDocument& d) const;
    // The page the page limit ends the document with.
    bool lastPageOfDocument() const;
    void paintPendingFront();
    bool finishText(); // the text is done on this page
    void wrapLine();
    void endOfDrawings(const ViewerDocument& d);
    void beginDrawingPages(const ViewerDocument& d);
    bool nextDrawing(const ViewerDocument& d);
    // Whether a drawing follows the one waiting to be placed (loaded ahead, kept for its turn).
    bool drawingFollows(const ViewerDocument& d);
    // Where the figure note stands after the last drawing `last`: one line below the drawings it
    // spans, else beside the last one in the row's free width; none when neither is on the page.
    std::optional<QPointF> notePlace(const QRectF& last, const QString& note);
    QString figureNote() const;
    bool noteDue(const ViewerDocument& d) const;
    void fitDrawing();
    // Places drawings until the page is full (false) or none is left (true).
    bool drawingPages(const ViewerDocument& d);
    enum class Placed { Painted, PageFull };
    Placed placeDrawing(const ViewerDocument& d);
    PageEnd endPage();
    void footer();
    double footerTop() const; // where the footer's line stands
    void endDocument(int cursor);

    Session& m_session;
    PrintRunState& m_st;
    Hooks m_hooks;
};

} // namespace tovrin::viewer
