/*
 * Builds the runner's dispatch table once and answers questions about it and about output-mode
 * codes. RouteCode puts a state's code into the form its input kind's rows compare, so the rows,
 * RunnerOutputFor and OutputMeaningOf all read a batch code by its number. OutputMeaningOf(state)
 * adds the HTML list's table form, read from ListFileKind by HtmlListTable. FirstRouteFor walks
 * OutputRoutes in order and returns the first row of the state's input kind whose takes() passes.
 * Both tables are function-local statics built on first call and handed out by reference.
 */
#include "jobrunner/OutputRoute.h"

#include "shared/NumberText.h"
#include "shared/SharedState.h"

namespace tovrin::jobrunner {

namespace {

using shared::kBatchInput;
using shared::kMorvelWebInput;
using shared::kPatentWebInput;
using shared::kUsBatchInput;

QStringList codes(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* c : list) out << QString::fromLatin1(c);
    return out;
}

// Positional builder whose argument order follows OutputRoute's fields; the defaults leave endCode
// empty, no runner output and unknownCode false.
OutputRoute row(int kind, QStringList taken, RouteWhen when, RouteStage stage, QString window, RouteOpen open,
                RouteAfter after, QString endCode = {}, RunnerOutputKind output = RunnerOutputKind::None,
                bool unknownCode = false)
{
    return OutputRoute{kind,  std::move(taken),   when,   stage,      std::move(window), open,
                       after, std::move(endCode), output, unknownCode};
}

} // namespace

const std::vector<OutputRoute>& OutputRoutes()
{
    using W = RouteWhen;
    using S = RouteStage;
    using O = RouteOpen;
    using A = RouteAfter;
    using R = RunnerOutputKind;
    // Order decides the result: within an input kind the first row that takes the code is the one
    // found, so a row with empty codes catches whatever earlier rows did not. For example, Morvel
    // code "41" matches the QzpWeb1 row, while any other Morvel code reaches the QzpWeb3 row.
    static const std::vector<OutputRoute> table = {
        // Patent Web pages: the tests follow one another; a window that keeps the job ends the program.
        row(kPatentWebInput, codes({"14"}), W::ProcessedInput, S::First, QStringLiteral("PatWeb3K"), O::Show, A::Next),
        row(kPatentWebInput, codes({"8"}), W::ProcessedInput, S::First, QStringLiteral("PatWeb3K"), O::Show, A::Next),
        row(kPatentWebInput, codes({"8"}), W::Always, S::First, QStringLiteral("PatWebF"), O::Show, A::Next),
        row(kPatentWebInput, codes({"41"}), W::Always, S::First, QStringLiteral("PatWeb1"), O::Show, A::Next),
        row(kPatentWebInput, codes({"2"}), W::Always, S::First, QStringLiteral("PatWeb2"), O::Show, A::Next),
        row(kPatentWebInput, codes({"14"}), W::Always, S::First, QStringLiteral("PatWeb3"), O::Show, A::Next),
        row(kPatentWebInput, codes({"PWCit"}), W::Always, S::First, QStringLiteral("PWCit"), O::Show, A::HandOver),
        row(kPatentWebInput, codes({"PwFam"}), W::Always, S::First, QStringLiteral("PwFam"), O::Show, A::HandOver),
        row(kPatentWebInput, {}, W::Always, S::First, {}, O::None, A::End, kEndPatentWeb),
        // Saved Morvel web pages: QzpWeb3 does every code QzpWeb1 does not.
        row(kMorvelWebInput, codes({"41", "42"}), W::Always, S::First, QStringLiteral("QzpWeb1"), O::Show, A::Next),
        row(kMorvelWebInput, {}, W::Always, S::First, QStringLiteral("QzpWeb3"), O::Show, A::End, kEndMorvelWeb),
        // US batch data: the US job window's codes; its HTML list is the row list, never a title table.
        row(kUsBatchInput, codes({"3", "5", "6", "7", "12"}), W::Always, S::First, QStringLiteral("QZUS2"), O::Show,
            A::HandOver),
        row(kUsBatchInput, codes({"8"}), W::NoTitleTable, S::First, QStringLiteral("QZUS2"), O::Show, A::HandOver),
        row(kUsBatchInput, {}, W::Always, S::First, {}, O::None, A::End, kEndOtherInput, R::None, true),
        // Batch data: the hand-overs that need no sort …
        row(kBatchInput, {}, W::WordDataReopened, S::First, QStringLiteral("QzpWebWDbun"), O::Show, A::HandOver),
        row(kBatchInput, codes({"51"}), W::Always, S::First, QStringLiteral("QZTOKEI1"), O::Show, A::Return,
            kEndStatistics),
        row(kBatchInput, codes({"8"}), W::FilesPerPatent, S::Prepared, QStringLiteral("HTMLBrws"), O::Load,
            A::HandOver),
        // … the runner's own outputs …
        row(kBatchInput, codes({"1", "3", "31"}), W::Always, S::Sorted, {}, O::Runner, A::End, kEndPath, R::Printed),
        row(kBatchInput, codes({"5", "6", "7", "8"}), W::Always, S::Sorted, {}, O::Runner, A::End, kEndPath, R::List),
        // … and the job windows.
        row(kBatchInput, codes({"11", "12", "13", "14", "15", "16"}), W::Always, S::Sorted, QStringLiteral("QZAB21"),
            O::LoadThenShow, A::End, kEndThreePerPage),
        row(kBatchInput, codes({"21", "22"}), W::Always, S::Sorted, QStringLiteral("QZAB22"), O::LoadThenShow, A::End,
            kEndTwoPerPage),
        row(kBatchInput, codes({"212"}), W::Always, S::Sorted, QStringLiteral("QZAB212"), O::LoadThenShow, A::End,
            kEndSixPerPage),
        // The viewer stays open and in charge until the user closes it.
        row(kBatchInput, codes({"41", "42"}), W::Always, S::Sorted, QStringLiteral("QZAB24"), O::Load,
            A::HandOverWhileLoaded, kEndViewer),
        row(kBatchInput, {}, W::Always, S::Sorted, {}, O::None, A::End, QString(), R::None, true),
        // Any other input kind.
        row(kOtherInput, {}, W::Always, S::First, {}, O::None, A::End, kEndOtherInput),
    };
    return table;
}

bool OutputRoute::takes(const shared::SharedState& s) const
{
    switch (when) {
    case RouteWhen::Always: break;
    case RouteWhen::ProcessedInput:
        if (s.ProcessedInputFlag != 1) return false;
        break;
    case RouteWhen::WordDataReopened:
        if (s.ReopenWordData != 1) return false;
        break;
    case RouteWhen::FilesPerPatent:
        // Both tests must pass, so a FileCount of 0 or less skips the row even when KobFileInput
        // is 1.
        if (s.KobFileInput != 1 || s.FileCount <= 0) return false;
        break;
    case RouteWhen::NoTitleTable:
        // The state's full meaning is used, ListFileKind included. US batch "8" with ListFileKind
        // 2 gives ListTable::Titles, so this row refuses it and the walk reaches the US catch-all
        // row that names the code.
        if (OutputMeaningOf(s).titleTable()) return false;
        break;
    }
    // Once the condition passes, an empty code list takes any code; otherwise the match is exact
    // and case-sensitive.
    return codes.isEmpty() || codes.contains(RouteCode(s));
}

int RouteInputKind(int inputKind)
{
    // Any value in the inclusive range from kBatchInput to kMorvelWebInput is kept as is; every
    // other value maps to kOtherInput.
    return inputKind >= kBatchInput && inputKind <= kMorvelWebInput ? inputKind : kOtherInput;
}

QString RouteCode(const shared::SharedState& s)
{
    // A batch code goes through leniantInt and back to text, so "07" becomes "7" and matches the
    // "7" row. Other input kinds keep the raw text, so "PWCit" and "pwcit" stay different codes.
    return s.InputKind == kBatchInput ? QString::number(shared::leniantInt(s.OutputModeCode)) : s.OutputModeCode;
}

RunnerOutputKind RunnerOutputFor(const shared::SharedState& s)
{
    if (s.InputKind != kBatchInput) return RunnerOutputKind::None;
    const QString code = RouteCode(s);
    // Only the code is checked, not the row's condition or stage. Batch "8" therefore gives List
    // here even in a state where the HTMLBrws row would take it first.
    for (const auto& r : OutputRoutes())
        if (r.inputKind == kBatchInput && r.open == RouteOpen::Runner && r.codes.contains(code)) return r.output;
    return RunnerOutputKind::None;
}

const OutputMeaning& OutputMeaningOf(const QString& code)
{
    struct Entry {
        const char* code;
        OutputMeaning meaning;
    };
    auto list = [](ListKind kind) {
        OutputMeaning m;
        m.list = kind;
        return m;
    };
    // The pointer to member lets this one lambda build a meaning with any single flag set.
    auto with = [](bool OutputMeaning::*flag) {
        OutputMeaning m;
        m.*flag = true;
        return m;
    };
    static const Entry table[] = {
        {"1", with(&OutputMeaning::threeWithoutDrawings)},
        {"3", with(&OutputMeaning::compact)},
        {"5", list(ListKind::Word)},
        {"6", list(ListKind::Text)},
        {"7", list(ListKind::Rows)},
        {"8", list(ListKind::Html)},
        {"14", with(&OutputMeaning::claimsAfterAbstract)},
        {"15", with(&OutputMeaning::fieldFromDescription)},
        {"16", with(&OutputMeaning::meansOnlyWithRoom)},
        {"41", with(&OutputMeaning::onePerPage)},
        {"42", with(&OutputMeaning::allClaims)},
    };
    // Returned for every code the table lacks, "212" and "PwFam" among them. It is static so the
    // returned reference stays valid.
    static const OutputMeaning none;
    for (const auto& e : table)
        if (code == QLatin1String(e.code)) return e.meaning;
    return none;
}

ListTable HtmlListTable(int inputKind, int listFileKind)
{
    // For Patent Web pages only kind 2 gives a table, NumbersTitles. For other inputs 2 gives
    // Titles, 3 gives TitlesFields, and any other value gives None.
    if (inputKind == kPatentWebInput) return listFileKind == 2 ? ListTable::NumbersTitles : ListTable::None;
    return listFileKind == 2 ? ListTable::Titles : listFileKind == 3 ? ListTable::TitlesFields : ListTable::None;
}

OutputMeaning OutputMeaningOf(const shared::SharedState& s)
{
    OutputMeaning m = OutputMeaningOf(RouteCode(s));
    // The table form is set only for HTML lists; any other code keeps ListTable::None whatever
    // ListFileKind holds.
    if (m.list == ListKind::Html) m.table = HtmlListTable(s.InputKind, s.ListFileKind);
    return m;
}

// Unlike RouteCode, this reads the number for every input kind, not only batch data.
int OutputCodeNumber(const shared::SharedState& s) { return shared::leniantInt(s.OutputModeCode); }

QString InputKindName(int inputKind)
{
    switch (inputKind) {
    case kBatchInput: return QStringLiteral("バッチ転送データ");
    case kUsBatchInput: return QStringLiteral("US特許のデータ");
    case kPatentWebInput: return QStringLiteral("Patent Webのページ");
    case kMorvelWebInput: return QStringLiteral("Morvel/Webのページ");
    }
    return QStringLiteral("この入力");
}

QString ChoiceName(const QString& code)
{
    const QString making = QStringLiteral("ﾌｧｲﾙ作成：");
    // A list code is named by its option's caption. Any other code falls through, so an empty code
    // gets the "なし" text and an unknown one is shown as the code itself.
    switch (OutputMeaningOf(code).list) {
    case ListKind::Word: return making + QStringLiteral("分野,要約,手段(図あり)（Word）");
    case ListKind::Text: return making + QStringLiteral("分野,要約,手段(図なし)（テキスト）");
    case ListKind::Rows: return making + QStringLiteral("分野リスト（テキスト）");
    case ListKind::Html: return making + QStringLiteral("分野リスト（HTML）");
    case ListKind::None: break;
    }
    if (code.isEmpty()) return QStringLiteral("処理の基本形式：なし");
    return QStringLiteral("出力コード ") + code;
}

// Both tests are needed because the catch-all rows that name an unknown code have no window
// either. A row that only ends with a code does no job.
bool RouteDoesAJob(const OutputRoute& r) { return r.open != RouteOpen::None && !r.unknownCode; }

const OutputRoute* FirstRouteFor(const shared::SharedState& s)
{
    const int kind = RouteInputKind(s.InputKind);
    // The row's stage and its after value are not consulted. A row with RouteAfter::Next is
    // returned as soon as it takes the state, even though the runner may walk on past it.
    for (const auto& r : OutputRoutes())
        if (r.inputKind == kind && r.takes(s)) return &r;
    return nullptr;
}

} // namespace tovrin::jobrunner
