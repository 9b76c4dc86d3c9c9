#pragma once
#include "searchweb/MorvelDrawing.h"
#include "searchweb/MorvelRecord.h"
#include "searchweb/WebPrintJob.h"

#include <QString>
#include <QStringList>

namespace tovrin::searchweb {

// What the full printer shows besides the common job view.
class WebFullJobView : public WebJobView {
public:
    // "図面データ読込み中 " and the drawing number while a drawing is fetched.
    virtual void setBusyCaption(const QString& caption) { (void)caption; }
    // The waiting animation while a document's drawings are fetched.
    virtual void setAnimationRunning(bool running) { (void)running; }
    virtual void showEndButton() {}
};

inline const QString kWeb1Window = QStringLiteral("QzpWeb1");
inline const QString kWeb1EndMessage = QStringLiteral("終了 (QzpWeb1)");
inline const QString kRegisteredMark = QStringLiteral("■登録公報■");

// Attachment lines at the top of a page: font tags set the size or the font, other lines are
// printed 0.4 mm per point apart; lines that would pass the text's foot go on on the next sheet
// (`spilled`). Returns the height used on the last sheet (AttachOffset).
double PrintAttachmentHeader(platform::Printer& printer, const QStringList& lines, bool* spilled = nullptr);

// The number of a drawing's file ("000002.gif", "000002_L.gif") and the two addresses of its
// request (the "first" address and the drawing's own), from the record's drawing address.
QString WebDrawingName(int drawingNo, const QString& figureSize);
struct WebDrawingAddresses {
    QString first, drawing;
};
WebDrawingAddresses WebDrawingRequest(const QString& drawingUrl, const QString& figureSize, const QString& drawingName);

// The job of QzpWeb1: one document a page ("41") or all claims and drawings ("42").
class WebFullPrintJob {
public:
    WebFullPrintJob(Session& session, WebFullJobView& view);
    void run();

private:
    // Events run once a time slice while the page's lines are read (every so many lines under a
    // clock that stands still; each record's progress pumps on its own).
    void pumpAtLine();
    bool documentStart();
    void pageHeader();
    // Whether a first page that starts `attachOffset` mm down holds the record's head, its first
    // text line and the start of its drawings.
    bool roomUnderAttachment(const MorvelRecord& r, double attachOffset);
    void printText(const MorvelRecord& r);
    void drawings(const MorvelRecord& r);
    // False: the job ends at once (the server cannot be reached).
    bool drawingLoop(const MorvelRecord& r);
    // Where the document's numbered drawings are asked (its address, key and folder).
    void askDrawingsOf(const MorvelRecord& r);
    void footer();
    // Ends the document's print job; false, the failure said, when its output could not be made.
    bool endDocument();
    void endJob(bool tidy);

    Session& m_s;
    WebFullJobView& m_view;
    platform::ProgressSlice m_lineSlice;
    MorvelRecordScanner m_scanner;
    MorvelDrawingFetcher m_fetcher;
    int m_drawingsNotFetched = 0;
    int m_drawingsRefused = 0;       // picture addresses that lead elsewhere than the chosen server
    int m_drawingsOutsidePage = 0;   // file addresses that leave the page's own folders
    bool m_onlyPageDrawings = false; // a page's own drawing printed where the server was not asked for the rest
    QStringList m_attach;
    MorvelRecord m_rec;
    int m_blockLine = 0;
    int m_textColumn = 0;
    double m_nextLineTop = 0;
    int m_drawingNo = 0;
    QString m_askedUrl, m_askedKey, m_askedFolder; // the numbered drawings' address; empty: not asked
    bool m_pageDrawingDone = false;                // the page's own drawing was taken (or given up)
    bool m_pageOnly = false;                       // the server gave none of the numbered drawings
    int m_drawingsPrinted = 0;                     // of the document
    bool m_drawingsCarried = false;
    int m_documentPageCount = 0;
    int m_gridSlot = 0;
    double m_gridRowHeight = 0;
    double m_y = 0;
    bool m_unreachable = false;
};

} // namespace tovrin::searchweb
