#pragma once
#include "searchweb/WebFullPrintJob.h"
#include "searchweb/WebPrintJob.h"
#include "jobrunner/ui/JobSurfaceWindow.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QTimer;

namespace tovrin::searchweb::ui {

// The frame of the web-page job windows: the job window frame, `Label1` shown while a drawing is
// fetched, and the hidden `Command7`.
class WebJobWindow : public jobrunner::ui::JobSurfaceWindow, public WebFullJobView {
    Q_OBJECT
public:
    WebJobWindow(Session& session, const QString& name, const QString& caption);

    // WebJobView
    void showProgress(const QString& text) override;
    void setBusyLabelVisible(bool visible) override;
    void beep() override;
    void setBusyCaption(const QString& caption) override;
    void showEndButton() override;

protected:
    void abortJob() override;
    QPushButton* m_command7 = nullptr;
    QLabel* m_label1 = nullptr;
};

// QzpWeb3: a saved Morvel result page printed three abstracts a page, as the compact list, or
// written as a Word, text or HTML list; the whole job runs in the load event.
class QzpWeb3 : public WebJobWindow {
    Q_OBJECT
public:
    explicit QzpWeb3(Session& session);
    void load() override;
};

// QzpWeb1: a saved Morvel result page printed one document a page ("41") or with all claims
// and drawings ("42"); the whole job runs in the load event.
class QzpWeb1 : public WebJobWindow {
    Q_OBJECT
public:
    explicit QzpWeb1(Session& session);
    void load() override;

    void setAnimationRunning(bool running) override;
    // The frame shown last (1 to 9; 0 before the first tick).
    int waitFrame() const { return m_waitFrame; }
    void tick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void zoom(bool rightButton);
    QLabel* m_image3 = nullptr;
    QTimer* m_timer1 = nullptr;
    int m_waitFrame = 0;
    double m_zoomFactor = 1;
};

} // namespace tovrin::searchweb::ui
