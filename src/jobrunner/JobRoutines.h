#pragma once
#include "platform/Dialogs.h"
#include "shared/Session.h"

#include <QDate>
#include <QSet>
#include <functional>
#include <optional>
#include <QString>
#include <QStringList>

namespace tovrin::platform {
class Printer;
}

namespace tovrin::jobrunner {

// The routines that frame a job, written once for every job window: the not-needed mark, the
// counts and checks before a run, the start and abort questions, the progress line, the page
// head and foot, and the end of the job. Each takes the caller's own texts where they differ.

// --- The not-needed mark ---------------------------------------------------------------------
inline const QString kMarkFileName = QStringLiteral("check.txt");
// True when the first item of the folder's check.txt (its name matched without regard to case,
// as every file of a document folder) is "1" (not needed). A missing or unreadable file, or any
// other item, is a needed document.
bool IsNotNeeded(const QString& documentFolder);
// Whether a job with this PrintSelection (a shared::PrintSelectionValue) takes the document:
// kSelectNeeded all but the not-needed, kSelectNotNeeded only the not-needed, any other value all.
bool SelectionTakes(int printSelection, const QString& documentFolder);
bool SelectionTakes(int printSelection, bool notNeeded);
// Whether the selection leaves documents out by their mark (kSelectNeeded or kSelectNotNeeded).
bool SelectionByMark(int printSelection);
// What the heads and list titles add after the order text: " (不要除き)" for kSelectNeeded,
// " (不要のみ)" for kSelectNotNeeded, nothing for any other selection.
QString SelectionSuffix(int printSelection);

// The marks behind the summary's count line that the selection takes.
inline const QString kTaken = QStringLiteral("←処理対象");
inline const QString kPrintMark = QStringLiteral("←プリント");
// How a window writes its count lines.
struct CountLinesForm {
    QString mark; // behind the line the selection takes
    QString allLabel = QStringLiteral("全件数＝");
    bool plainNumbers = false;          // numbers without printedNumber's sign blank
    std::optional<QString> allNumber{}; // the first line's count as given (per folder)
    QString allMarkGap{};               // before the first line's mark
};
// The summary's count lines: all documents, "　必要=" the needed and "　不要=" the not-needed;
// the mark goes behind the line of the selection (kSelectAll, kSelectNeeded, kSelectNotNeeded)
// and behind none for any other value.
QStringList SelectionCountLines(int itemCount, int notNeeded, int printSelection, const CountLinesForm& form);
// The counts of a job that takes a part (SelectionByMark) in the page's left margin: "全件=",
// "必要=", "不要=" at 3 mm, one under the other from 270 mm, in 6 pt (the type size is left so).
void PrintMarginCounts(platform::Printer& printer, int itemCount, int notNeeded);

// The not-needed marks of the documents of folder 1 of the document table (1..ItemCount), each
// mark file read once for a whole job.
class NotNeededMarks {
public:
    static NotNeededMarks read(const shared::SharedState& state);
    // The marks of these document folders (a folder named twice counts twice). A folder without
    // a mark file of the exact name is listed for one in other capitals, which costs far more
    // than reading a file: a large table is read by a few threads.
    static NotNeededMarks read(const QStringList& documentFolders);
    // Folder 1 of the document table, documents 1..ItemCount: what read(state) reads.
    static QStringList tableFolders(const shared::SharedState& state);
    // Documents of the table marked not needed.
    int count() const { return m_count; }
    // As IsNotNeeded; a folder that is not in the table has its mark file read.
    bool isNotNeeded(const QString& documentFolder) const;
    // As SelectionTakes.
    bool takes(int printSelection, const QString& documentFolder) const;
    // The mark files passed over as missing (no regular file, too large), in table order, as
    // UnreadDocumentFiles names them.
    const QStringList& unreadFiles() const { return m_unread; }

private:
    QSet<QString> m_table;
    QStringList m_unread;
    QSet<QString> m_notNeeded;
    int m_count = 0;
};

// --- Before the run ----------------------------------------------------------------------------
// Documents of folder 1 of the document table (1..ItemCount) that are marked not needed.
int CountNotNeededDocuments(const shared::SharedState& state);
// Documents the selection leaves out: notNeeded for kSelectNeeded, ItemCount − notNeeded for
// kSelectNotNeeded, else none.
int ExcludedTotalFor(int printSelection, int itemCount, int notNeeded);
// The first document folder (folder 1, 1..ItemCount) whose own name, the last part of its path,
// does not end in its number: its last eight characters, or the whole name when it is shorter
// (a registered patent's seven digits), must be digits 0-9. A stray sub-folder of a batch (a
// browser's "…_files" folder) is caught by its own name, whatever the batch folder is called. A
// folder whose path (the batch folder's name too) holds a line feed fails as well: the sort file
// holds one record a line, and such a record would be read as several. An empty text when
// ItemCount < 1; nullopt when every folder passes.
std::optional<QString> FolderNumberFault(const shared::SharedState& state);
// False when FolderNumberFault finds a folder or the job has none.
bool CheckFolderNumbers(const shared::SharedState& state);
inline const QString kFolderNumberError = QStringLiteral("エラー ･･･特許番号以外のものが指示されています。");
inline const QString kUnplacedPageTail = QStringLiteral("は処理できる頁ではありません");
// What a job's window says when CheckFolderNumbers fails: a chosen file (a page the options window
// could not place) is named as such, "NAMEは処理できる頁ではありません"; a folder gets
// kFolderNumberError.
QString FolderNumberErrorText(const shared::SharedState& state);
// The same in a message box (the program's title), for a folder with the folder that failed on a
// line of its own: the line a job window writes goes with the window at the end, so every job
// says it here too before its end message.
void SayFolderNumberError(Session& session);
QString FolderNumberMessage(const shared::SharedState& state);

struct OutputMeaning;
// Lines of the job summary printed on the runner window, for the code's meaning.
QStringList JobSummaryLines(const shared::SharedState& state, const OutputMeaning& code, int notNeeded);

// --- Questions -------------------------------------------------------------------------------------
inline const QString kConfirmRunPrompt = QStringLiteral("件数は妥当ですか？\n\n処理を実行して良いですか？");
inline const QString kConfirmRunTitle = QStringLiteral("　");
inline const QString kConfirmRunDefault = QStringLiteral("Y");
// The start question: true only for the answer "Y" exactly.
bool ConfirmRun(Session& session, const QString& title = kConfirmRunTitle, const QString& prompt = kConfirmRunPrompt);

inline const QString kAbortQuestion = QStringLiteral("中止しますか？");
inline const QString kAbortTitle = QStringLiteral("プリント中止");
// The "中止" question. On Yes: `beforeEnd` runs (drop the output in progress), the named windows
// are hidden and the program ends; the caller returns at once. False on No.
bool ConfirmAbort(Session& session, const QStringList& windowsToHide, const std::function<void()>& beforeEnd = {},
                  const QString& question = kAbortQuestion, const QString& title = kAbortTitle);

// --- Progress ------------------------------------------------------------------------------------
inline const QString kProgressLabel = QStringLiteral("　　処理中  ");
// "　　処理中   3 / 25 " (numbers between blanks).
QString ProgressText(int done, int total, const QString& label = kProgressLabel);

// --- Page head and foot ----------------------------------------------------------------------------
struct PageHeader {
    QString orderText;                       // OutputOrderText
    int printSelection = shared::kSelectAll; // adds SelectionSuffix and, by mark, the margin counts
    QString productTitle;
    QString versionText;
    QString sourceText = QStringLiteral(" for Morvel");
    QString headerText;      // the user's header, in "　(" … ")" when not empty
    bool registered = false; // "■登録公報■" at the right
    int itemCount = 0;
    int notNeeded = 0;
    // The head line as printed.
    QString headLine() const;
};
// The batch job's page head from the shared state: registered when the first document folder of
// the table holds "/PP" or "/QQ".
PageHeader PageHeaderFor(const shared::SharedState& state, int notNeeded);
// Prints the page head; returns how much lower than under a head of one line the page's first
// document has to start (a long head takes two lines).
double PrintPageHeader(platform::Printer& printer, const PageHeader& header);
// The foot: a rule at 281 mm and, 3 mm above the bottom, "mm-dd-yyyy" and "- N -".
void PrintPageFooter(platform::Printer& printer, const QDate& date, int pageNo);
QString FooterText(const QDate& date, int pageNo);

// --- End of the job ---------------------------------------------------------------------------------
inline const QString kRunnerEndPrefix = QStringLiteral("終了 (QZAB2-2) ERC=");
inline const QString kBijMissing = QStringLiteral("★エラー･･･書誌事項ファイル(bij)か，ソートデータが無い");
inline const QString kBijMissingFolder = QStringLiteral("フォルダ： ");
inline const QString kBijMissingSortFile = QStringLiteral("ソートデータ： ");
// The message of a job that stops at a document without its bibliographic file: it names the
// document folder, or the sort file when the sort data gave no folder.
QString MissingBibliographyMessage(const shared::SharedState& state, const QString& documentFolder);

// Added to a printer's end message when drawings of the records could not be had:
// "\n\n★取得できなかった図面：N件"; nothing for none.
QString DrawingsNotFetchedText(int count);

// How a job window ends: each window's own values.
struct EndJobSpec {
    QString message;                // the end message (OK button); none when empty
    QString windowName;             // the job window, hidden at the end; none when empty
    bool deleteSortFile = true;     // kSortFileName (WorkFiles.h)
    bool deleteDrawingFiles = true; // kDrawingBitmap and kDrawingWorkFile
    std::optional<QString> title{}; // the message's title; the program's title without one
    platform::Icon icon = platform::Icon::None;
    QString endReason{};    // what the program's end records; the message when empty
    bool pumpEvents = true; // let waiting events run after the message
};
// The one end of a job: deletes the work files of the program folder, shows the end message,
// lets waiting events run, hides the job window and ends the program. The caller returns at once.
void EndJob(Session& session, const EndJobSpec& spec);

} // namespace tovrin::jobrunner
