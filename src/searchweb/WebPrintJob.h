#pragma once
#include "jobrunner/JobSurfaceView.h"
#include "jobrunner/OutputRoute.h"
#include "platform/EventPump.h"
#include "searchweb/MorvelDrawing.h"
#include "searchweb/MorvelRecord.h"
#include "shared/Session.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tovrin::platform {
class Printer;
class WordDocument;
} // namespace tovrin::platform

namespace tovrin::searchweb {

// What a web-page job shows on its window.
class WebJobView : public virtual jobrunner::JobSurfaceView {
public:
    virtual void setBusyLabelVisible(bool visible) { (void)visible; }
    virtual void beep() {}
};

inline const QString kWeb3Window = QStringLiteral("QzpWeb3");
inline const QString kWeb3EndMessage = QStringLiteral("終了 (QzpWeb3)");
// Added to the end message of a list job the server stopped, with the records its list holds.
inline const QString kWebStoppedNoServer = QStringLiteral("★サーバに接続できないため，途中で中止しました");
inline const QString kWebListRecordsKept = QStringLiteral("★リストに書き出した記録：%1件");
inline const QString kWebConfirmPrompt = QStringLiteral("処理を実行して良いですか？");
inline const QString kWebHeaderSource = QStringLiteral(" for Morvel/Web");
inline const QString kWebPrintFailed = QStringLiteral("★エラー･･･印刷できませんでした：");
inline const QString kWordTemplateMissing =
    QStringLiteral("★エラー･･･Word文書 QzSrkZ.doc がデータフォルダにありません：");

// The page head line of the web-page printers.
QString WebHeaderLine(const shared::SharedState& s);
// "mm-dd-yyyy".
QString WebFooterDate(const QDate& date);
// The head of a record block at `top` (counter, number, applicant, third and extra lines, title
// filled line by line); `blockLine` counts the lines. `afterCounter` runs after the counter.
void PrintRecordHead(platform::Printer& printer, const MorvelRecord& r, int itemCount, double top, int& blockLine,
                     int titleFirstChars, double titleWidthMm, const std::function<void()>& afterCounter = {});
// The lines PrintRecordHead takes for `r`, measured without printing.
int RecordHeadLines(platform::Printer& printer, const MorvelRecord& r, int titleFirstChars, double titleWidthMm);
// A list row of codes "7" and "8".
// The document key a list row links to: the drawing's key, else the key of the number text as an
// abstracts-from-numbers run makes it; empty when there is none.
QString WebListDocumentKey(const MorvelRecord& r);
QString WebListRow(const MorvelRecord& r, const QString& serverAddress, bool html);

// The job of QzpWeb3 over a saved Morvel result page: three abstract blocks a page with their
// drawings, the compact list of code "3", or the Word, text and HTML lists of codes "5" to "8".
class WebPrintJob {
public:
    WebPrintJob(Session& session, WebJobView& view);
    ~WebPrintJob();
    // Runs the whole job; the program has ended when it returns.
    void run();

    QString listPath() const { return m_listPath; }

private:
    bool isListCode() const { return m_list != jobrunner::ListKind::None; }
    // The session's printer, or for a list code the measuring one its dropped pages go to.
    platform::Printer& printer();
    bool aborted() const;
    // Events run once a time slice while the page's lines are read (every so many lines under a
    // clock that stands still; each record's progress pumps on its own), also through a long
    // stretch of lines.
    void pumpAtLine();
    void pageStart();
    void pageFooter();
    void printBlock(const MorvelRecord& r);
    void printCompact(const MorvelRecord& r);
    // False when the job must end (the server cannot be reached).
    bool drawing(const MorvelRecord& r);
    void startList();
    void listEntry(const MorvelRecord& r);
    void listNote(const MorvelRecord& r);
    // A whole list ends with its end line; one the job stops in is closed without it.
    bool endList(bool whole);
    void finish(bool closeOutputs);

    Session& m_s;
    WebJobView& m_view;
    jobrunner::OutputMeaning m_meaning; // the code's, read once
    jobrunner::ListKind m_list;         // the list the code asks for beside the printed pages
    platform::ProgressSlice m_lineSlice;
    MorvelRecordScanner m_scanner;
    MorvelDrawingFetcher m_fetcher;
    int m_drawingsNotFetched = 0;
    int m_drawingsRefused = 0;     // picture addresses that lead elsewhere than the chosen server
    int m_drawingsOutsidePage = 0; // file addresses that leave the page's own folders
    int m_recordsNotRead = 0;      // of the page's count of full-text links
    int m_recordSlot = 0;
    int m_listLineCount = 0;
    int m_blockLine = 0;
    bool m_firstPage = true;

    QString m_listPath;
    QStringList m_listLines;
    bool m_listOpen = false;
    bool m_listWritten = false; // the list file written, or the Word document saved
    bool m_stopped = false;     // the drawing fetch gave up the job
    std::unique_ptr<platform::WordDocument> m_word;
    QString m_listProblem;
    std::unique_ptr<platform::Printer> m_droppedPages;
};

} // namespace tovrin::searchweb
