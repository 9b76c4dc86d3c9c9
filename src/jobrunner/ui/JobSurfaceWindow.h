#pragma once
#include "jobrunner/JobSurfaceView.h"
#include "shared/ui/Form.h"

#include <QStringList>

class QPushButton;

namespace tovrin::jobrunner::ui {

class DropClockFrame;
class PrintSurface;
class ProgressBox;

// A job window whose job prints on the window: the text surface, `Frame1` with the progress box
// `Picture3` and "中止" (`Command1`, which calls abortJob()). Closing the window ends the program;
// while the job runs (`m_running`) it stays until the job has seen the end.
class JobSurfaceWindow : public shared::ui::Form, public virtual JobSurfaceView {
    Q_OBJECT
public:
    JobSurfaceWindow(Session& session, const QString& name, const QString& caption);

    bool queryUnload(bool byUser) override;
    void unloaded() override;

    QStringList surfaceLines() const;
    QStringList progressLines() const;

    void clearSurface() override;
    void writeLine(const QString& text = {}) override;
    void setFrameVisible(bool visible) override;

protected:
    virtual void abortJob() = 0;
    bool m_running = false;
    PrintSurface* m_surface = nullptr;
    DropClockFrame* m_frame1 = nullptr;
    ProgressBox* m_picture3 = nullptr;
    QPushButton* m_command1 = nullptr;
};

} // namespace tovrin::jobrunner::ui
