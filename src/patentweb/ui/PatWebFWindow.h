#pragma once
#include "patentweb/HtmlFileJob.h"
#include "patentweb/ui/PatWebJobWindow.h"

#include <memory>

namespace tovrin::patentweb::ui {

// PatWebF: the job summary on the window and `Frame1` with the progress box and "中止".
class PatWebFWindow : public PatWebJobWindow {
    Q_OBJECT
public:
    explicit PatWebFWindow(Session& session);
    ~PatWebFWindow() override;

protected:
    void runJob() override { m_job->run(); }
    void abortJob() override { m_job->abortClicked(); }

private:
    std::unique_ptr<HtmlFileJob> m_job;
};

} // namespace tovrin::patentweb::ui
