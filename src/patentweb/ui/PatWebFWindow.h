#pragma once
#include "patentweb/HtmlFileJob.h"
#include "shared/ui/Form.h"

#include <QStringList>

#include <memory>

class QPushButton;

namespace tovrin::jobrunner::ui {
class DropClockFrame;
class PrintSurface;
class ProgressBox;
} // namespace tovrin::jobrunner::ui

namespace tovrin::patentweb::ui {

// PatWebF: the job summary on the window and `Frame1` with the progress box `Picture3` and
// "中止". The whole job runs in the load event.
class PatWebFWindow : public shared::ui::Form, public PatWebSurfaceView {
    Q_OBJECT
public:
    explicit PatWebFWindow(Session& session);
    ~PatWebFWindow() override;
    void load() override;
    bool queryUnload(bool byUser) override;
    void unloaded() override;

    QStringList surfaceLines() const;
    QStringList progressLines() const;

    void clearSurface() override;
    void writeLine(const QString& text = {}) override;
    void showProgress(const QString& text) override;
    void setFrameVisible(bool visible) override;

private:
    std::unique_ptr<HtmlFileJob> m_job;
    bool m_running = false;
    jobrunner::ui::PrintSurface* m_surface = nullptr;
    jobrunner::ui::DropClockFrame* m_frame1 = nullptr;
    jobrunner::ui::ProgressBox* m_picture3 = nullptr;
    QPushButton* m_command1 = nullptr;
};

} // namespace tovrin::patentweb::ui
