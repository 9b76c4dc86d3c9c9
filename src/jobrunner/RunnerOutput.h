#pragma once
#include "jobrunner/Bibliography.h"
#include "jobrunner/JobRoutines.h"
#include "jobrunner/OutputRoute.h"
#include "shared/Session.h"

#include <QString>

#include <memory>

namespace tovrin::jobrunner {

// What the runner counts of its job once, before its loop, and hands its output.
struct RunnerCounts {
    int notNeeded = 0; // documents of the table marked not needed
    int toDo = 0;      // documents the selection takes
    static RunnerCounts of(const shared::SharedState& state, const NotNeededMarks& marks);
};

// One of the job runner's own outputs (RunnerOutputKind: printed pages or a list file),
// fed by the runner's document loop in sort order.
class RunnerOutput {
public:
    virtual ~RunnerOutput() = default;
    // Before the first document, with the runner's counts and the bij files its sort pass kept
    // (null: none; it must outlive the output); false stops the job (the output has said why).
    virtual bool begin(const RunnerCounts& counts, const BijStore* kept = nullptr) = 0;
    // One document the selection takes (the runner tests it, NotNeededMarks::takes): its
    // document folder. The shared state's cursor (CurItemIndex, AtLastItem, PageNo) is current.
    virtual void document(const QString& folder) = 0;
    // After the last document; false when the output could not be finished (printed, written).
    virtual bool finish() = 0;
    // The user aborted: drop what is in progress (no half-written file is left as done).
    virtual void abort() = 0;
    // Why finish() or begin() failed, for the end message.
    virtual QString errorText() const { return {}; }
    // The section files and front drawings passed over as missing (no regular file, too large,
    // a drawing not decoded), as UnreadDocumentFiles names them.
    virtual QStringList unreadFiles() const { return {}; }
};

// The runner's own output of this kind for the code's meaning, both as the runner took them at
// dispatch; null for RunnerOutputKind::None.
std::unique_ptr<RunnerOutput> makeRunnerOutput(Session& session, RunnerOutputKind kind, const OutputMeaning& meaning);

} // namespace tovrin::jobrunner
