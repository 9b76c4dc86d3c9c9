#pragma once
#include "jobrunner/RunnerJob.h"
#include "shared/ui/Form.h"

#include <QString>

class QPushButton;

namespace tovrin::jobrunner::ui {

class DropClockFrame;
class PrintSurface;
class ProgressBox;

// The job runner's window: its summary text, the frame with the progress box and "中止", and
// the end button. Its load event runs the RunnerJob.
class QZAB2 : public shared::ui::Form, public RunnerJobView {
    Q_OBJECT
public:
    // Makes the runner's own output for an output-mode code; the program's outputs by default.
    using OutputFactory = RunnerOutputFactory;
    explicit QZAB2(Session& session, OutputFactory makeOutput = makeRunnerOutput);
    ~QZAB2() override;
    void load() override;
    // The close box while the job runs asks as "中止" does; the window stays until the job has
    // seen the end.
    bool queryUnload(bool byUser) override;

    // The path the run took, as shown after "終了 (QZAB2-2) ERC=".
    const QString& endCode() const { return m_job.endCode(); }
    const QStringList& printedLines() const;
    QStringList progressLines() const;

    static const QString kName;

    // The job's view.
    void clearSurface() override;
    void writeLine(const QString& text = {}) override;
    void showProgress(const QString& text) override;
    void setFrameVisible(bool visible) override;
    void setAbortVisible(bool visible) override;
    void showEndButton(const QString& caption = {}) override;
    void beep() override;
    void bringToFront() override;

private:
    void abortClicked();
    void endButtonClicked();
    // The progress frame below the printed summary and clock lines.
    void keepFrameBelowText();

    PrintSurface* m_surface = nullptr;
    DropClockFrame* m_frame = nullptr;
    ProgressBox* m_progress = nullptr;
    QPushButton* m_abort = nullptr;
    QPushButton* m_endButton = nullptr;
    RunnerJob m_job;
    bool m_running = false;
};

} // namespace tovrin::jobrunner::ui
