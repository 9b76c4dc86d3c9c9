#include "jobrunner/RunnerJob.h"

#include "jobrunner/JobRoutines.h"
#include "jobrunner/SortPass.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"
#include "shared/NumberText.h"

namespace tovrin::jobrunner {

namespace {

const QString kFormatError = QStringLiteral("★プリント形式エラー");
const QString kSortFailed = QStringLiteral("★エラー･･･ソートデータを書き込めません");
const QString kOutputFailed = QStringLiteral("★エラー･･･出力を完了できませんでした");
const QString kMincho = QStringLiteral("ＭＳ 明朝");
const QString kOptionsWindow = QStringLiteral("KEISIKI");
const QString kStartWindow = QStringLiteral("FileSel");

bool isOwnOutput(int format)
{
    return format == 1 || format == 3 || format == 31 || (format >= 5 && format <= 8);
}

// Codes the US job window does for US batch data.
bool isUsCode(const QString& code)
{
    static const QStringList codes = {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("6"),
                                      QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("12")};
    return codes.contains(code);
}

} // namespace

RunnerJob::RunnerJob(Session& session, RunnerJobView& view, RunnerOutputFactory makeOutput)
    : m_s(session), m_view(view), m_makeOutput(std::move(makeOutput))
{
}

RunnerJob::~RunnerJob() = default;

bool RunnerJob::ended() const { return m_s.io.programEnd.ended(); }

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
    s.OutputFormat = shared::leniantInt(s.OutputModeCode);

    switch (s.InputKind) {
    case 3: dispatchPatentWeb(); return;
    case 4: dispatchMorvelWeb(); return;
    case 1: dispatchBatch(); return;
    case 2: dispatchUsBatch(); return;
    default: endJob(QStringLiteral("C42")); return;
    }
}

void RunnerJob::dispatchPatentWeb()
{
    const auto& s = m_s.state;
    const QString& code = s.OutputModeCode;
    const bool processed = s.ProcessedInputFlag == 1;
    // Each window does the whole job; one whose load comes back lets the next test run.
    if (code == QLatin1String("14") && processed && open(QStringLiteral("PatWeb3K"))) return;
    if (code == QLatin1String("8") && processed && open(QStringLiteral("PatWeb3K"))) return;
    if (code == QLatin1String("8") && open(QStringLiteral("PatWebF"))) return;
    if (code == QLatin1String("41") && open(QStringLiteral("PatWeb1"))) return;
    if (code == QLatin1String("2") && open(QStringLiteral("PatWeb2"))) return;
    if (code == QLatin1String("14") && open(QStringLiteral("PatWeb3"))) return;
    if (code == QLatin1String("PWCit") || code == QLatin1String("PwFam")) {
        if (!open(code)) handOver();
        return;
    }
    endJob(QStringLiteral("D42-") + code + QLatin1Char('-'));
}

void RunnerJob::dispatchMorvelWeb()
{
    const QString& code = m_s.state.OutputModeCode;
    if ((code == QLatin1String("41") || code == QLatin1String("42")) && open(QStringLiteral("QzpWeb1"))) return;
    if (open(QStringLiteral("QzpWeb3"))) return;
    endJob(QStringLiteral("E42"));
}

void RunnerJob::dispatchUsBatch()
{
    if (!isUsCode(m_s.state.OutputModeCode)) {
        endJob(QStringLiteral("C42"));
        return;
    }
    if (!open(QStringLiteral("QZUS2"))) handOver();
}

void RunnerJob::dispatchBatch()
{
    auto& s = m_s.state;
    auto& windows = m_s.io.windows;
    if (s.ReopenWordData == 1) {
        if (!open(QStringLiteral("QzpWebWDbun"))) handOver();
        return;
    }
    if (s.OutputFormat == 51) {
        m_endCode = QStringLiteral("43");
        open(QStringLiteral("QZTOKEI1"));
        return; // the statistics menu hides the runner; no end message
    }
    m_view.writeLine();
    m_view.writeLine();
    m_s.io.printer.setFontName(kMincho);
    if (s.OutputFormat == 8 && s.KobFileInput == 1 && s.FileCount > 0) {
        if (!open(QStringLiteral("HTMLBrws"), false)) handOver();
        return;
    }

    if (s.OutputOrder == 9) {
        const QString problem = CheckReusableSortFile(s);
        if (!problem.isEmpty()) {
            m_s.io.dialogs.inform(problem, s.ProductTitle);
            endWithMessage(kRunnerEndPrefix, true); // the old sort file stays for its own job
            return;
        }
        s.SortCount = s.ItemCount;
    } else {
        windows.hide(kOptionsWindow);
        m_view.setFrameVisible(true);
        // The runner's own outputs read the documents again in its loop; the not-needed marks the
        // sort pass read are kept for it (other job windows read for themselves). The bij files are
        // kept for the lists alone, whose loop reads nothing else: a printed abstract reads the
        // document's texts and drawing anyway, and would hold a large batch's bij files through
        // the whole print.
        const bool forLoop = isOwnOutput(s.OutputFormat);
        const bool keepBij = s.OutputFormat >= 5 && s.OutputFormat <= 8;
        m_keptBij.clear();
        m_marks.reset();
        const auto result = RunSortPass(
            m_s, [this](const QString& line) { m_view.showProgress(line); }, keepBij ? &m_keptBij : nullptr,
            forLoop ? &m_marks.emplace() : nullptr);
        if (ended()) {
            m_keptBij.clear();
            return;
        }
        m_view.showProgress(QString());
        if (!result.written) {
            m_s.io.dialogs.inform(kSortFailed + QStringLiteral("\n") + result.error, s.ProductTitle);
            endWithMessage(kRunnerEndPrefix);
            return;
        }
    }
    m_view.setAbortVisible(true);

    const int f = s.OutputFormat;
    if (isOwnOutput(f)) {
        runOwnOutput();
        return;
    }
    auto printer = [&](const QString& name, const QString& code) {
        if (open(name, false) || open(name)) return;
        endJob(code);
    };
    if (f >= 11 && f <= 16) return printer(QStringLiteral("QZAB21"), QStringLiteral("G43-2"));
    if (f == 21 || f == 22) return printer(QStringLiteral("QZAB22"), QStringLiteral("G43-3"));
    if (f == 212) return printer(QStringLiteral("QZAB212"), QStringLiteral("G43-4"));
    if (f == 41 || f == 42) {
        if (open(QStringLiteral("QZAB24"), false)) return;
        // The viewer stays open and in charge until the user closes it.
        if (windows.isLoaded(QStringLiteral("QZAB24"))) handOver();
        else endJob(QStringLiteral("G43-5"));
        return;
    }
    m_view.showEndButton(kFormatError);
    endJob(QString());
}

void RunnerJob::runOwnOutput()
{
    auto& s = m_s.state;
    auto& io = m_s.io;
    const QString code = s.OutputModeCode;
    const bool printing = code == QLatin1String("1") || code == QLatin1String("3") || code == QLatin1String("31");

    io.windows.show(kRunnerWindow);
    m_view.bringToFront();
    const NotNeededMarks marks = m_marks ? *m_marks : NotNeededMarks::read(s);
    m_marks.reset();
    const int notNeeded = marks.count();
    if (printing) io.printer.setFontName(kMincho);
    s.CurItemIndex = 0;
    if (!CheckFolderNumbers(s)) {
        m_view.writeLine();
        m_view.writeLine(kFolderNumberError);
        SayFolderNumberError(m_s);
        endPath();
        return;
    }
    io.windows.hide(kOptionsWindow);
    for (const auto& line : JobSummaryLines(s, notNeeded)) m_view.writeLine(line);
    if (!ConfirmRun(m_s)) {
        endPath();
        return;
    }
    const int excluded = ExcludedTotalFor(s.PrintSelection, s.ItemCount, notNeeded);
    const SortFile sortFile = SortFile::open(s);
    const int toDo = s.ItemCount - excluded;
    if (toDo <= 0) {
        endPath();
        return;
    }

    if (m_makeOutput) m_output = m_makeOutput(m_s, code);
    if (m_output && !m_output->begin(marks, &m_keptBij)) {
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
        if (s.CurItemIndex - skipped >= toDo) break;
    }
    s.AtLastItem = 1;

    m_view.clearSurface();
    if (m_output) {
        const bool done = m_output->finish();
        const QString why = m_output->errorText();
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
    if (printer.inDocument()) printer.abort();
}

void RunnerJob::stopForMissingBibliography(const QString& folder)
{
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
    endJob(QStringLiteral("910"));
}

void RunnerJob::endJob(const QString& endCode)
{
    m_endCode = endCode;
    endWithMessage(kRunnerEndPrefix + endCode);
}

void RunnerJob::endWithMessage(const QString& message, bool keepSortFile)
{
    m_keptBij.clear();
    m_marks.reset();
    EndJobSpec spec;
    spec.message = message;
    spec.windowName = kRunnerWindow;
    spec.deleteSortFile = !keepSortFile;
    EndJob(m_s, spec);
}

void RunnerJob::abortClicked()
{
    if (ended()) return;
    ConfirmAbort(m_s, {kRunnerWindow, kStartWindow}, [this] { dropOutput(); });
}

} // namespace tovrin::jobrunner
