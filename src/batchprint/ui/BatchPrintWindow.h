#pragma once
#include "batchprint/BatchPrintJob.h"
#include "shared/ui/Form.h"

#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;

namespace tovrin::jobrunner::ui {
class PrintSurface;
}

namespace tovrin::batchprint::ui {

// The batch print windows QZAB21, QZAB22 and QZAB212: one window laid out by its layout's values;
// its load event runs the whole print job, which ends the program.
class BatchPrintWindow : public shared::ui::Form, public BatchJobView {
    Q_OBJECT
public:
    BatchPrintWindow(Session& session, Layout layout);
    ~BatchPrintWindow() override;

    void load() override;
    bool queryUnload(bool byUser) override;
    void unloaded() override;

    const QStringList& surfaceLines() const;
    QString progressText() const;

    // BatchJobView
    void writeLine(const QString& text = {}) override;
    void showProgress(const QString& text) override;
    void setFrameVisible(bool visible) override;
    void beep() override;

private:
    void abortClicked();
    // The progress frame below the printed summary and clock lines.
    void keepFrameBelowText();
    // The abort question; true when the job was aborted.
    bool abortJob();

    Layout m_layout;
    jobrunner::ui::PrintSurface* m_surface = nullptr;
    QFrame* m_frame1 = nullptr;
    QLabel* m_picture3 = nullptr;
    QString m_progress; // the progress text as the job gave it; the box may show it shortened
    QPushButton* m_abort = nullptr;
    bool m_running = false;
};

} // namespace tovrin::batchprint::ui
