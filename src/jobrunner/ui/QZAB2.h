#pragma once
#include "jobrunner/RunnerOutput.h"
#include "shared/ui/Form.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace tovrin::jobrunner::ui {

class DropClockFrame;
class PrintSurface;
class ProgressBox;

// The job runner: takes the job the options window (or the clipboard intake) left in the shared
// state, hands it to the window that does it, or sorts the documents and makes its own output.
// All of it happens in the load event.
class QZAB2 : public shared::ui::Form {
    Q_OBJECT
public:
    // Makes the runner's own output for an output-mode code; the program's outputs by default.
    using OutputFactory = std::function<std::unique_ptr<RunnerOutput>(Session&, const QString&)>;
    explicit QZAB2(Session& session, OutputFactory makeOutput = makeRunnerOutput);
    ~QZAB2() override;
    void load() override;

    // The path the run took, as shown after "終了 (QZAB2-2) ERC=".
    const QString& endCode() const { return m_endCode; }
    const QStringList& printedLines() const;
    QStringList progressLines() const;

    static const QString kName;

private:
    void dispatchPatentWeb();
    void dispatchMorvelWeb();
    void dispatchUsBatch();
    void dispatchBatch();
    void runOwnOutput();
    bool ended() const;
    // Shows (or loads) a window; true when the program has ended meanwhile.
    bool open(const QString& name, bool showIt = true);
    void handOver();
    void endJob(const QString& endCode);
    void endWithMessage(const QString& message, bool keepSortFile = false);
    void endPath();
    void stopForMissingBibliography(const QString& folder);
    void abortClicked();
    void endButtonClicked();
    void print(const QString& line = {});

    PrintSurface* m_surface = nullptr;
    DropClockFrame* m_frame = nullptr;
    ProgressBox* m_progress = nullptr;
    QPushButton* m_abort = nullptr;
    QPushButton* m_endButton = nullptr;
    QString m_endCode;
    OutputFactory m_makeOutput;
    std::unique_ptr<RunnerOutput> m_output;
    // What the sort pass read for the document loop: bij files and not-needed marks.
    BijStore m_keptBij;
    std::optional<NotNeededMarks> m_marks;
    bool m_jobRunning = false;
};

} // namespace tovrin::jobrunner::ui
