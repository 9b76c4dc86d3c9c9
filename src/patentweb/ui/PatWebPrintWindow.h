#pragma once
#include "patentweb/PatWebPrintJob.h"
#include "shared/ui/Form.h"

#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tovrin::jobrunner::ui {
class DropClockFrame;
class PrintSurface;
class ProgressBox;
} // namespace tovrin::jobrunner::ui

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
class PatWebPrintWindow : public shared::ui::Form, public PatWebJobView {
    Q_OBJECT
public:
    using JobFactory = std::function<std::unique_ptr<PatWebJob>(Session&, PatWebJobView&)>;
    PatWebPrintWindow(Session& session, const PatWebWindowSpec& spec);
    PatWebPrintWindow(Session& session, const QString& name, const PatWebWindowLayout& layout, const JobFactory& job);
    ~PatWebPrintWindow() override;
    void load() override;
    bool queryUnload(bool byUser) override;
    void unloaded() override;

    QStringList surfaceLines() const;
    QStringList progressLines() const;

    // PatWebJobView
    void clearSurface() override;
    void writeLine(const QString& text = {}) override;
    void showProgress(const QString& text) override;
    void setFrameVisible(bool visible) override;
    void setStatus(const QString& caption) override;
    void hideStatus() override;
    void showFailure(const QString& text, int leftTwips, int topTwips) override;
    void hideFailure() override;
    void showDrawing(const QImage& picture) override;

private:
    std::unique_ptr<PatWebJob> m_job;
    bool m_running = false;
    jobrunner::ui::PrintSurface* m_surface = nullptr;
    jobrunner::ui::DropClockFrame* m_frame1 = nullptr;
    jobrunner::ui::ProgressBox* m_picture3 = nullptr;
    QPushButton* m_command1 = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_image2 = nullptr;
    QPlainTextEdit* m_text2 = nullptr;
};

} // namespace tovrin::patentweb::ui
