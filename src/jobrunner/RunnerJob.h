#pragma once
#include "jobrunner/JobSurfaceView.h"
#include "jobrunner/RunnerOutput.h"
#include "shared/Session.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tovrin::jobrunner {

struct OutputRoute;

inline const QString kRunnerWindow = QStringLiteral("QZAB2");

// What the job runner's job does on its window besides the text, the progress box and the
// frame: the "中止" button, the end button, the beep and bringing the window to the front.
class RunnerJobView : public virtual JobSurfaceView {
public:
    virtual void setAbortVisible(bool visible) = 0;
    // Shows the end button; a non-empty caption replaces its text first.
    virtual void showEndButton(const QString& caption = {}) = 0;
    virtual void beep() = 0;
    virtual void bringToFront() = 0;
};

// Makes the runner's own output: the dispatch row's kind and the code's meaning.
using RunnerOutputFactory =
    std::function<std::unique_ptr<RunnerOutput>(Session&, RunnerOutputKind, const OutputMeaning&)>;

// The job runner's job: takes the job the options window (or the clipboard intake) left in the
// shared state and hands it to the window that does it, or sorts the documents and makes its own
// output ("1", "3", "31", "5" to "8") in a loop over the sorted documents.
class RunnerJob {
public:
    RunnerJob(Session& session, RunnerJobView& view, RunnerOutputFactory makeOutput = makeRunnerOutput);
    ~RunnerJob();
    // The whole job, from the window's load event.
    void run();
    // The "中止" button (and the window's close box): on Yes the output in progress is dropped
    // and the program ends. True when the program has ended (Yes, or ended before).
    bool abortClicked();

    // The path the run took, as shown after "終了 (QZAB2-2) ERC=".
    const QString& endCode() const { return m_endCode; }

private:
    // Does what the row of the dispatch table says; false when the walk goes on.
    bool follow(const OutputRoute& route);
    // Batch data: the sort pass, or the last sort file reused; false when the job has ended.
    bool sortDocuments();
    // The runner's own output of the row's kind: checks, summary, start question, the document
    // loop, the end. The code's meaning is taken here once and handed down.
    void runOwnOutput(RunnerOutputKind output);
    bool ended() const;
    // Shows (or loads) a window; true when the program has ended meanwhile.
    bool open(const QString& name, bool showIt = true);
    void handOver();
    void endJob(const QString& endCode);
    void endWithMessage(const QString& message, bool keepSortFile = false);
    void endPath();
    void stopForMissingBibliography(const QString& folder);
    void dropOutput();

    Session& m_s;
    RunnerJobView& m_view;
    RunnerOutputFactory m_makeOutput;
    QString m_endCode;
    bool m_windowOpened = false; // a row of the input opened its window
    QString m_noJobLine;         // said before the end code when no window took the choice
    std::unique_ptr<RunnerOutput> m_output;
    // What the sort pass read for the document loop: bij files and not-needed marks.
    BijStore m_keptBij;
    QStringList m_unread; // document files passed over as missing (no regular file, too large)
    std::optional<NotNeededMarks> m_marks;
};

} // namespace tovrin::jobrunner
