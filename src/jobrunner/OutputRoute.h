#pragma once
#include "shared/SharedState.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tovrin::jobrunner {

// The job runner's dispatch as one table: for each input kind, in order, the output-mode codes a
// row takes, the window that does the job (or the runner's own output) and the end code of the
// path. The runner walks the rows of its input kind; the first row that takes the code acts, and a
// window whose load comes back lets the walk go on where the row says so.

// The end codes shown after "終了 (QZAB2-2) ERC=".
inline const QString kEndOtherInput = QStringLiteral("C42");
inline const QString kEndPatentWeb = QStringLiteral("D42-%1-"); // %1: the output-mode code
inline const QString kEndMorvelWeb = QStringLiteral("E42");
inline const QString kEndStatistics = QStringLiteral("43");
inline const QString kEndThreePerPage = QStringLiteral("G43-2");
inline const QString kEndTwoPerPage = QStringLiteral("G43-3");
inline const QString kEndSixPerPage = QStringLiteral("G43-4");
inline const QString kEndViewer = QStringLiteral("G43-5");
inline const QString kEndPath = QStringLiteral("910"); // the runner's own output reached its end

// The end message's first line when no row of the input kind takes the code.
inline const QString kUnknownCode = QStringLiteral("★プリント形式エラー･･･出力コード「%1」は処理できません");

// The line said before the end when no row of the input kind does the job a choice asks for:
// %1 the choice (ChoiceName), %2 the input (InputKindName).
inline const QString kNoJobForChoice = QStringLiteral("「%1」は，%2では処理できません。");

// The rows of any input kind the table does not name.
inline constexpr int kOtherInput = 0;

enum class RouteWhen {
    Always,
    ProcessedInput,   // ProcessedInputFlag = 1
    WordDataReopened, // ReopenWordData = 1
    FilesPerPatent,   // KobFileInput = 1 and FileCount > 0
    NoTitleTable,     // the code's HTML list is no title table (OutputMeaning::titleTable)
};

// Batch data only: what is done before the row's test. Rows come in this order.
enum class RouteStage {
    First,    // before anything is printed
    Prepared, // two empty lines on the runner window, the printer's font set
    Sorted,   // the sort pass run (or the last sort file reused), "中止" shown
};

enum class RouteOpen { None, Show, Load, LoadThenShow, Runner };

enum class RouteAfter {
    Next,                // the walk goes on with the next row
    HandOver,            // hide the runner and leave the window in charge
    HandOverWhileLoaded, // as HandOver while the window is loaded, else End
    Return,              // return at once: the window has hidden the runner
    End,                 // end the job with the row's end code
};

enum class RunnerOutputKind { None, Printed, List };

struct OutputRoute {
    int inputKind;     // a shared::InputKindValue, or kOtherInput
    QStringList codes; // the codes the row takes (batch data by number); empty: every code
    RouteWhen when = RouteWhen::Always;
    RouteStage stage = RouteStage::First;
    QString window;
    RouteOpen open = RouteOpen::None;
    RouteAfter after = RouteAfter::End;
    QString endCode; // set when the row acts; "%1" takes the code
    RunnerOutputKind output = RunnerOutputKind::None;
    bool unknownCode = false; // the row takes what no row before it took: the end message names the code

    // Whether the row takes the job in this state (input kind aside).
    bool takes(const shared::SharedState& state) const;
};

// Every row, in the order the runner walks them.
const std::vector<OutputRoute>& OutputRoutes();
// The input kind the table knows the state's InputKind as (kOtherInput for any other).
int RouteInputKind(int inputKind);
// The code as the rows of the state's input kind compare it: batch data by the number of the code,
// the others by its text.
QString RouteCode(const shared::SharedState& state);
// The runner's own output for the state's batch code (by its number, as the rows take it), None
// when the code is done elsewhere.
RunnerOutputKind RunnerOutputFor(const shared::SharedState& state);
// What an output-mode code asks of the job that does it, wherever that is: the one place that
// reads a code's meaning (the options window stores the code, the rows above route it).
enum class ListKind {
    None,
    Word, // "5": a Word document, one document a page with its front drawing
    Text, // "6": a text list of the documents' head lines and sections
    Rows, // "7": a text list of one row a document and a note line
    Html, // "8": the rows as an HTML page with links
};

// The HTML list's table form: what the options' list kind (ListFileKind) asks of the input kind.
enum class ListTable {
    None,          // the rows with their note lines; a Patent Web page's abstracts and drawings
    Titles,        // 2 ("題名"): number, title, pages, applicant, IPC and issue date, one row a document
    TitlesFields,  // 3 ("題名,分野"): the same with the field's first sentence for the date
    NumbersTitles, // 2 of Patent Web pages: the page's numbers and titles
};
// The one reading of ListFileKind.
ListTable HtmlListTable(int inputKind, int listFileKind);

struct OutputMeaning {
    ListKind list = ListKind::None;
    ListTable table = ListTable::None; // "8" of a state: the HTML list's form
    bool compact = false;              // "3": six documents' heads a page, no drawing
    bool threeWithoutDrawings = false; // "1": three a page of the runner, no drawing
    bool claimsAfterAbstract = false;  // "14": three a page prints the claims behind the abstract
    bool fieldFromDescription = false; // "15": three a page reads the field from the description
    bool meansOnlyWithRoom = false;    // "16": a long abstract is followed by the drawing, not the means
    bool onePerPage = false;           // "41": the viewer, one document and one drawing a page
    bool allClaims = false;            // "42": every claim and every drawing

    bool listFile() const { return list != ListKind::None; }
    // The list's documents take two rows of a table or page: a row and its note line.
    bool rows() const { return list == ListKind::Rows || list == ListKind::Html; }
    // The HTML list is a table of titles with the field or the issue date.
    bool titleTable() const { return table == ListTable::Titles || table == ListTable::TitlesFields; }
};

// The meaning of the state's code as its input kind's rows compare it (RouteCode), the HTML list's
// table form with it: what every job reads. The runner takes it once at dispatch and hands it to
// its own outputs, so a batch code written "07" means what "7" means everywhere.
OutputMeaning OutputMeaningOf(const shared::SharedState& state);
// The meaning of a code exactly as the rows compare it ("5", "212", "PwFam"; a batch code by its
// number has to be made so first); a code the table does not know asks for nothing of the above.
// No table form: that is the state's.
const OutputMeaning& OutputMeaningOf(const QString& routeCode);
// The code's number as the job windows show it ("(Fmt=41)"): its leading digits, 0 without.
int OutputCodeNumber(const shared::SharedState& state);

// The input as a message names it ("Patent Webのページ").
QString InputKindName(int inputKind);
// The choice of the options window an output-mode code stands for, as a message names it (a list
// kind by its option's caption, any other code by itself).
QString ChoiceName(const QString& code);
// Whether the row does a job: it opens a window or runs the runner's own output, rather than
// ending with a code and nothing done.
bool RouteDoesAJob(const OutputRoute& route);

// The first row of the input kind that takes the code in this state once every window it opens
// comes back as not keeping the job is left aside: the row that does the job in a normal run.
const OutputRoute* FirstRouteFor(const shared::SharedState& state);

} // namespace tovrin::jobrunner
