#pragma once
#include "jobrunner/ui/JobSurfaceWindow.h"
#include "patentweb/PatWebPrintJob.h"

namespace tovrin::patentweb::ui {

// What the Patent Web job windows share beside the job window frame: the progress text broken at
// its line ends, and the job run in the load event.
class PatWebJobWindow : public jobrunner::ui::JobSurfaceWindow {
    Q_OBJECT
public:
    PatWebJobWindow(Session& session, const QString& name);
    void load() override;
    void showProgress(const QString& text) override;

protected:
    virtual void runJob() = 0;
};

} // namespace tovrin::patentweb::ui
