#pragma once
#include "patentweb/PatWebPrintJob.h"
#include "patentweb/ui/PatWebJobWindow.h"

#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;

namespace tovrin::patentweb::ui {

// Where a Patent Web job window puts its controls (twips).
struct PatWebWindowLayout {
    int width, height;
    int frameLeft, frameTop, frameWidth;
    int labelLeft, labelTop;
    int imageLeft, imageTop, imageWidth, imageHeight;
    bool whiteBackground;
    bool redFailureText;
};

// The Patent Web job windows (PatWeb3, PatWeb2, PatWeb3K): the job summary on the window,
// `Frame1` with the progress box `Picture3` and "中止", the status label `Label1`, the drawing
// preview `Image2` and the failure box `Text2`. The whole job runs in the load event.
class PatWebPrintWindow : public PatWebJobWindow, public PatWebJobView {
    Q_OBJECT
public:
    using JobFactory = std::function<std::unique_ptr<PatWebJob>(Session&, PatWebJobView&)>;
    PatWebPrintWindow(Session& session, const PatWebWindowSpec& spec);
    PatWebPrintWindow(Session& session, const QString& name, const PatWebWindowLayout& layout, const JobFactory& job);
    ~PatWebPrintWindow() override;

    // ClipView
    void setStatus(const QString& caption) override;
    void hideStatus() override;
    void showFailure(const QString& text, int leftTwips, int topTwips) override;
    void hideFailure() override;
    void showDrawing(const QImage& picture) override;

protected:
    void runJob() override { m_job->run(); }
    void abortJob() override { m_job->abortClicked(); }

private:
    std::unique_ptr<PatWebJob> m_job;
    QLabel* m_label1 = nullptr;
    QLabel* m_image2 = nullptr;
    QPlainTextEdit* m_text2 = nullptr;
};

} // namespace tovrin::patentweb::ui
