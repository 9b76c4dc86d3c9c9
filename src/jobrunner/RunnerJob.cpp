/*
 * Runs one job of the runner: run() walks the output routes for the job's input kind in order,
 * readies the printer and view once when the first prepared-stage route is reached, sorts the
 * documents once when a sorted-stage route is reached, and hands the first route whose takes()
 * accepts the state to follow(). follow() opens the route's windows, hands over, or ends the job;
 * for the runner's own outputs it calls runOwnOutput(), which reads the sorted documents and feeds
 * the selected ones to the output object. The sort pass's kept bij files and not-needed marks are
 * held in members for that loop, and endWithMessage() clears them whichever way the job ends.
 * Files found unread are collected in m_unread and named in the end message.
 */
#include "jobrunner/RunnerJob.h"
#include "jobrunner/DocumentFiles.h"

#include "jobrunner/JobRoutines.h"
#include "jobrunner/OutputRoute.h"
#include "jobrunner/SortPass.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FontMap.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"
#include "shared/NumberText.h"

namespace tovrin::jobrunner {

namespace {

const QString kFormatError = QStringLiteral("★プリント形式エラー");
const QString kSortFailed = QStringLiteral("★エラー･･･ソートデータを書き込めません");
const QString kOutputFailed = QStringLiteral("★エラー･･･出力を完了できませんでした");
using platform::fonts::kMincho;
const QString kOptionsWindow = QStringLiteral("KEISIKI");
const QString kStartWindow = QStringLiteral("FileSel");
} // namespace

RunnerJob::RunnerJob(Session& session, RunnerJobView& view, RunnerOutputFactory makeOutput)
    : m_s(session), m_view(view), m_makeOutput(std::move(makeOutput))
{
}

RunnerJob::~RunnerJob() = default;

bool RunnerJob::ended() const { return m_s.io.programEnd.ended(); }

// Returns true when the program ended while the window was shown or loaded, which tells follow()
// to stop at once.
bool RunnerJob::open(const QString& name, bool showIt)
{
    auto& windows = m_s.io.windows;
    if (showIt) windows.show(name);
    else windows.load(name);
    return ended();
}

void RunnerJob::handOver() { m_s.io.windows.hide(kRunnerWindow); }

void RunnerJob::run()
{
    auto& s = m_s.state;
    m_s.io.windows.show(kRunnerWindow);
    m_view.clearSurface();

    const int kind = RouteInputKind(s.InputKind);
    RouteStage reached = RouteStage::First;
    for (const auto& r : OutputRoutes()) {
        if (r.inputKind != kind) continue;
        // The reached stage makes the printer setup and the sort run once each, whichever route
        // first reaches its stage.
        if (reached < RouteStage::Prepared && r.stage >= RouteStage::Prepared) {
            reached = RouteStage::Prepared;
            m_view.writeLine();
            m_view.writeLine();
            m_s.io.printer.setFontName(kMincho);
        }
        if (reached < RouteStage::Sorted && r.stage == RouteStage::Sorted) {
            reached = RouteStage::Sorted;
            // A failed or ended sort has already ended the job, so nothing more runs.
            if (!sortDocuments()) return;
            m_view.setAbortVisible(true);
        }
        if (!r.takes(s)) continue;
        // follow() returns false only for a route that sends run() on to the next one.
        if (follow(r)) return;
    }
}

bool RunnerJob::follow(const OutputRoute& r)
{
    const auto& s = m_s.state;
    // A returning route records its end code before any window is opened, so the code stands even
    // when opening ends the program.
    if (r.after == RouteAfter::Return) m_endCode = r.endCode;
    if (r.open != RouteOpen::None && r.open != RouteOpen::Runner) m_windowOpened = true;
    switch (r.open) {
    case RouteOpen::None: break;
    case RouteOpen::Runner: runOwnOutput(r.output); return true;
    case RouteOpen::Show:
        if (open(r.window)) return true;
        break;
    case RouteOpen::Load:
        if (open(r.window, false)) return true;
        break;
    case RouteOpen::LoadThenShow:
        // Loads first, then shows; the program ending during either stops the route.
        if (open(r.window, false) || open(r.window)) return true;
        break;
    }
    switch (r.after) {
    case RouteAfter::Next: return false;
    case RouteAfter::Return: return true;
    case RouteAfter::HandOver: handOver(); return true;
    case RouteAfter::HandOverWhileLoaded:
        // When the window is no longer loaded the route falls through to ending the job itself.
        if (m_s.io.windows.isLoaded(r.window)) {
            handOver();
            return true;
        }
        break;
    case RouteAfter::End: break;
    }
    // An end code holding "%1" gets the output mode code in its place.
    const QString code = r.endCode.contains(QLatin1String("%1")) ? r.endCode.arg(s.OutputModeCode) : r.endCode;
    if (!r.unknownCode) {
        // No window of the input took the code: the end names the choice before its code.
        if (r.open == RouteOpen::None && !m_windowOpened && r.endCode == kEndPatentWeb)
            m_noJobLine = kNoJobForChoice.arg(ChoiceName(s.OutputModeCode), InputKindName(s.InputKind));
        endJob(code);
        return true;
    }
    if (s.InputKind == shared::kBatchInput) m_view.showEndButton(kFormatError);
    m_endCode = code;
    endWithMessage(kUnknownCode.arg(s.OutputModeCode) + QLatin1Char('\n') + kRunnerEndPrefix + code);
    return true;
}

bool RunnerJob::sortDocuments()
{
    auto& s = m_s.state;
    // Order 9 reuses the sort file of an earlier job; its count of items is taken as sorted
    // without a new pass.
    if (s.OutputOrder == 9) {
        const QString problem = CheckReusableSortFile(s);
        if (!problem.isEmpty()) {
            m_s.io.dialogs.inform(problem, s.ProductTitle);
            endWithMessage(kRunnerEndPrefix, true); // the old sort file stays for its own job
            return false;
        }
        s.SortCount = s.ItemCount;
        return true;
    }
    m_s.io.windows.hide(kOptionsWindow);
    m_view.setFrameVisible(true);
    // The runner's own outputs read the documents again in its loop; the not-needed marks the
    // sort pass read are kept for it (other job windows read for themselves). The bij files are
    // kept for the lists alone, whose loop reads nothing else: a printed abstract reads the
    // document's texts and drawing anyway, and would hold a large batch's bij files through
    // the whole print.
    const RunnerOutputKind output = RunnerOutputFor(s);
    m_keptBij.clear();
    m_marks.reset();
    const auto result = RunSortPass(
        m_s, [this](const QString& line) { m_view.showProgress(line); },
        output == RunnerOutputKind::List ? &m_keptBij : nullptr,
        output != RunnerOutputKind::None ? &m_marks.emplace() : nullptr);
    if (ended()) {
        m_keptBij.clear();
        return false;
    }
    m_view.showProgress(QString());
    if (!result.written) {
        m_s.io.dialogs.inform(kSortFailed + QStringLiteral("\n") + result.error, s.ProductTitle);
        endWithMessage(kRunnerEndPrefix);
        return false;
    }
    return true;
}

void RunnerJob::runOwnOutput(RunnerOutputKind output)
{
    auto& s = m_s.state;
    auto& io = m_s.io;
    const OutputMeaning meaning = OutputMeaningOf(s);
    const bool printing = output == RunnerOutputKind::Printed;

    io.windows.show(kRunnerWindow);
    m_view.bringToFront();
    // Marks kept by the sort pass are used as they are; when it kept none they are read again.
    // Resetting m_marks lets the copy be the only one held through the loop.
    const NotNeededMarks marks = m_marks ? *m_marks : NotNeededMarks::read(s);
    m_marks.reset();
    m_unread = marks.unreadFiles();
    const RunnerCounts counts = RunnerCounts::of(s, marks);
    if (printing) io.printer.setFontName(kMincho);
    s.CurItemIndex = 0;
    if (!CheckFolderNumbers(s)) {
        m_view.writeLine();
        m_view.writeLine(FolderNumberErrorText(s));
        SayFolderNumberError(m_s);
        endPath();
        return;
    }
    io.windows.hide(kOptionsWindow);
    for (const auto& line : JobSummaryLines(s, meaning, counts.notNeeded)) m_view.writeLine(line);
    if (!ConfirmRun(m_s)) {
        endPath();
        return;
    }
    const SortFile sortFile = SortFile::open(s);
    const int toDo = counts.toDo;
    // With nothing to do the job ends before any output is made, so no empty print or file is
    // begun.
    if (toDo <= 0) {
        endPath();
        return;
    }

    // Without a factory, or when it returns no output, the loop still walks and checks the
    // documents but writes nothing.
    if (m_makeOutput) m_output = m_makeOutput(m_s, output, meaning);
    if (m_output && !m_output->begin(counts, &m_keptBij)) {
        const QString why = m_output->errorText();
        m_output.reset();
        endWithMessage(why.isEmpty() ? kOutputFailed : why);
        return;
    }

    // The documents in sort order, those the selection leaves out skipped, until toDo are done.
    platform::ProgressSlice slice(io.clock);
    int taken = 0;
    int skipped = 0;
    s.AtLastItem = 0;
    // A record past the end of the sort file names no folder and stops the job: the loop never
    // ends as done with fewer documents than the job holds.
    for (;;) {
        const QString folder = FetchSortedDocument(s, sortFile);
        ++taken;
        if (folder.isEmpty()) {
            stopForMissingBibliography(folder);
            return;
        }
        if (!marks.takes(s.PrintSelection, folder)) {
            ++skipped;
        } else {
            if (!HasBibliography(folder, &m_keptBij)) {
                stopForMissingBibliography(folder);
                return;
            }
            m_view.showProgress(ProgressText(taken - skipped, toDo));
            m_view.setFrameVisible(true);
            if (slice.due()) io.events.pump();
            if (ended()) return; // "中止" was answered Yes
            s.AtLastItem = s.CurItemIndex + 1 - skipped >= toDo ? 1 : 0;
            if (m_output) m_output->document(folder);
        }
        ++s.CurItemIndex;
        // For the same case, the fourth record leaves CurItemIndex 4 and 4 - 1 = 3, so the loop
        // stops there without fetching more.
        if (s.CurItemIndex - skipped >= toDo) break;
    }
    s.AtLastItem = 1;

    m_view.clearSurface();
    if (m_output) {
        // The output's unread files are collected before it is destroyed, even when finishing
        // fails.
        const bool done = m_output->finish();
        const QString why = m_output->errorText();
        m_unread += m_output->unreadFiles();
        m_output.reset();
        if (!done) {
            endWithMessage(why.isEmpty() ? kOutputFailed : why);
            return;
        }
    }
    endPath();
}

void RunnerJob::dropOutput()
{
    if (m_output) {
        m_output->abort();
        m_output.reset();
    }
    auto& printer = m_s.io.printer;
    // Only a print document still open is aborted, so an output that never printed leaves the
    // printer alone.
    if (printer.inDocument()) printer.abort();
}

void RunnerJob::stopForMissingBibliography(const QString& folder)
{
    // Unread files are gathered before the output is dropped, since dropping destroys it.
    if (m_output) m_unread += m_output->unreadFiles();
    m_unread += UnreadDocumentFiles(folder); // a bij that is there but no regular file is named
    dropOutput();
    m_s.io.dialogs.inform(MissingBibliographyMessage(m_s.state, folder), m_s.state.ProductTitle);
    endJob(QString());
}

void RunnerJob::endPath()
{
    m_view.clearSurface();
    m_view.showEndButton();
    m_view.beep();
    m_view.setFrameVisible(false);
    endJob(kEndPath);
}

void RunnerJob::endJob(const QString& endCode)
{
    m_endCode = endCode;
    // The document files passed over as missing are named with the end.
    m_unread.removeDuplicates();
    const QString unread = UnreadFilesText(m_unread);
    const QString line = m_noJobLine.isEmpty() ? QString() : m_noJobLine + QLatin1Char('\n');
    // The message is the optional no-job line, then the end prefix and code, then a blank line and
    // the unread files when there are any.
    endWithMessage(line + kRunnerEndPrefix + endCode +
                   (unread.isEmpty() ? QString() : QStringLiteral("\n\n") + unread));
}

void RunnerJob::endWithMessage(const QString& message, bool keepSortFile)
{
    // Clearing the kept bij files and marks here lets no job end hold them into the next one.
    m_keptBij.clear();
    m_marks.reset();
    EndJobSpec spec;
    spec.message = message;
    spec.windowName = kRunnerWindow;
    spec.deleteSortFile = !keepSortFile;
    EndJob(m_s, spec);
}

bool RunnerJob::abortClicked()
{
    if (ended()) return true;
    // Once the program has ended the click counts as handled; otherwise the user is asked, and the
    // output is dropped only when the abort goes ahead.
    return ConfirmAbort(m_s, {kRunnerWindow, kStartWindow}, [this] { dropOutput(); });
}

} // namespace tovrin::jobrunner
