#pragma once
#include "patentweb/PatWebPrintJob.h"
#include "shared/ui/Form.h"

#include <QStringList>

class QPushButton;

namespace tovrin::jobrunner::ui {
class DropClockFrame;
class PrintSurface;
class ProgressBox;
} // namespace tovrin::jobrunner::ui

namespace tovrin::patentweb::ui {

// What the Patent Web job windows share: the text printed on the window, `Frame1` with the
// progress box `Picture3` and "中止" (`Command1`), the job run in the load event, and closing,
// which ends the program.
class PatWebJobWindow : public shared::ui::Form, public virtual PatWebSurfaceView {
    Q_OBJECT
public:
    PatWebJobWindow(Session& session, const QString& name);
    void load() override;
    bool queryUnload(bool byUser) override;
    void unloaded() override;

    QStringList surfaceLines() const;
    QStringList progressLines() const;

    void clearSurface() override;
    void writeLine(const QString& text = {}) override;
    void showProgress(const QString& text) override;
    void setFrameVisible(bool visible) override;

protected:
    virtual void runJob() = 0;
    virtual void abortJob() = 0;
    jobrunner::ui::PrintSurface* m_surface = nullptr;
    jobrunner::ui::DropClockFrame* m_frame1 = nullptr;
    jobrunner::ui::ProgressBox* m_picture3 = nullptr;
    QPushButton* m_command1 = nullptr;

private:
    bool m_running = false;
};

} // namespace tovrin::patentweb::ui
