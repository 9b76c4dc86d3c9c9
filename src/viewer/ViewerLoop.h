#pragma once
#include "shared/Session.h"
#include "viewer/DocumentHeading.h"
#include "viewer/Marks.h"
#include "viewer/ViewerDrawing.h"
#include "viewer/ViewerPrint.h"

#include <QSet>
#include <QString>

#include <array>
#include <functional>

namespace tovrin::viewer {

// Codes the viewer's buttons post in ViewerCmd.
enum ViewerCommand : int {
    CmdNone = 0,
    CmdNext = 1,
    CmdPrevious = 2,
    CmdPrint = 3,
    CmdEnd = 4,
    CmdLast = 5,
    CmdFirst = 6,
    CmdJump = 7,
    CmdAttachPrint = 8,
    CmdNextFigure = 11,
    CmdPreviousFigure = 12,
    CmdFirstFigure = 15,
    CmdUnzoom = 16,
    CmdAttachSheet = 17,
};

// One document as read by a step of the loop.
struct ViewerDocument {
    QString folder;
    DocumentHeading heading;
    std::array<QString, 6> viewTexts; // 1 claims, 2 field text, 3 description listing
    double fontSize = 10;             // text pane font for the window width at reading
    DrawingFiles drawings;
    int figureIndex = 0;     // the drawing converted for it
    QString picturePath;     // tokkyo.bmp
    QStringList unreadFiles; // its files not read (no regular file, too large), named
};

// What the loop needs of its window.
class ViewerDisplay {
public:
    virtual ~ViewerDisplay() = default;
    // Text put on the window's own surface (the start summary, the folder-check error).
    virtual void printLine(const QString& text, const QString& fontName, double size) = 0;
    virtual void clearPrinted() = 0;
    virtual void setCaption(const QString& caption) = 0;
    virtual void setFormatText(const QString& text) = 0;
    // Selects Option2 (mode 1) or Option1; the option's own click sets ViewMode and ViewSub.
    virtual void selectViewOption(int viewMode) = 0;
    virtual double innerWidthMm() const = 0;
    virtual void showDocument(const ViewerDocument& document, const QString& text) = 0;
    // The mark boxes from the marks of the document shown.
    virtual void showMarks(bool notNeeded, BookmarkState bookmark) = 0;
    virtual void beep() = 0;
    // Both scroll bars of the drawing pane back to 0 in 0..100, steps 20 and 5.
    virtual void resetScrollBars() {}
    // Loads the converted drawing, fits it to the pane and writes the drawing counter.
    virtual void showDrawing(const ViewerDocument&) {}
    // Gives the drawing back its size, place and scroll bars from before the last zoom;
    // false before the first zoom.
    virtual bool restoreZoom() { return false; }
    // The print progress panel ("中止" on it) with its text, and its hiding.
    virtual void showPrintProgress(const QString&) {}
    virtual void hidePrintProgress() {}
    // Unloads the window; its unload ends the program.
    virtual void unloadWindow() = 0;
};

// The viewer's command loop, event-driven: start() reads the first document ahead and returns;
// each button then posts its code, which is carried out at once with the cursor arithmetic of
// the viewer (one document read ahead, the last one clamped with AtLastItem).
class ViewerLoop {
public:
    // Folder of sort-file record n (1-based); empty when there is no such record.
    using RecordSource = std::function<QString(int record)>;

    ViewerLoop(Session& session, ViewerDisplay& display, RecordSource records = {});
    ~ViewerLoop();

    void start();
    // Carries out a command code; a code posted while another one runs is dropped.
    void post(int code);
    // "ｼﾞｬﾝﾌﾟ": the answer of the jump box (empty when cancelled), then code 7.
    void jump(const QString& answer);
    // After an option button: re-shows the document when ViewMode changed.
    void displayModeChanged();

    // "要･不要" clicked: writes the mark of the document shown. False (with the reason) when
    // it could not be written; the box must then go back.
    bool setNeedMark(bool notNeeded, QString* error = nullptr);
    // "ｼﾞｬﾝﾌﾟ栞" clicked: writes or deletes the bookmark of the document shown.
    bool setBookmark(bool set, QString* error = nullptr);
    // "｢不要｣削除": asks, deletes the folders of the documents marked not needed, reports and
    // ends the program. False when nothing was done (cancelled, nothing marked).
    bool deleteUnneeded();

    // "中止" on the progress panel, answered Yes: the run ends after the document being printed.
    void stopPrint();
    // "分析": the files are closed and nothing more is carried out; the window stays loaded.
    void handOff();
    // Number text of the document on screen (for the server page).
    const QString& shownKeyNumber() const { return m_shownKeyNumber; }
    // The window went away (closed): nothing more is carried out.
    void abandon() { m_phase = Phase::Ended; }
    bool printing() const { return m_session.state.PrintActive == 1; }
    const PrintRunState& printState() const { return m_print; }

    bool ended() const { return m_phase == Phase::Ended; }
    bool documentShown() const { return !m_session.state.CurItemFolder.isEmpty(); }
    int positionNo() const { return m_position; }
    int unneededCount() const { return m_unneededCount; }
    int shownDrawingCount() const { return m_shownDrawingCount; }
    const ViewerDocument& documentRead() const { return m_read; }
    const QString& formatText() const { return m_formatText; }

private:
    enum class Phase { Idle, Starting, Waiting, Ended };
    void execute(int code);
    void step(bool fromTop);
    void showRead();
    void draw();
    void moveTo(int cursor, bool clearAtLast);
    void figureCommand(int code);
    enum class RequestEnd { Cancel, Again, Start };
    RequestEnd printRequest(int code);
    void runPrint();
    void printNumberList();
    void reshowCurrent();
    void bookmarkJump();
    void printSummary();
    void endNormal();
    void endAfterMissingBibliography();
    void deleteWorkFiles();
    // Names the files not read that were not named yet this run, in one message.
    void nameUnreadFiles(const QStringList& files);
    void finish();

    Session& m_session;
    ViewerDisplay& m_display;
    RecordSource m_records;
    Phase m_phase = Phase::Idle;
    bool m_busy = false;
    int m_position = 0;
    int m_savedViewMode = 0;
    int m_unneededCount = 0;
    int m_shownDrawingCount = 0;
    bool m_keepFigure = false; // a print request keeps the drawing shown
    PrintRunState m_print;
    QString m_shownKeyNumber;
    QString m_formatText;
    ViewerDocument m_read; // the document read last
    QSet<QString> m_unreadNamed;
    struct SortFile;
    std::unique_ptr<SortFile> m_sortFile;
};

// Ends a print job still in progress when the viewer ends; its failure is said first.
void endPrintInProgress(Session& session);

} // namespace tovrin::viewer
