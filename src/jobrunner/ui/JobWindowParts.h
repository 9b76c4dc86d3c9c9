#pragma once
#include "jobrunner/JobRoutines.h"
#include "platform/EventPump.h"
#include "shared/ui/ScriptControl.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QStringList>
#include <QWidget>

class QPushButton;

namespace tovrin::platform {
class Clock;
}

namespace tovrin::jobrunner::ui {

class DropClockFrame;

// Draws window text line by line from the top left, as a job window prints on itself.
void paintWindowText(QWidget& widget, const QStringList& lines, int left = 4, int top = 2);

// A window surface that text is printed on line by line, as the job windows print their
// summary and messages; cleared with clear(). Place it under the window's other controls.
class PrintSurface : public QWidget, public shared::ui::ScriptControl {
    Q_OBJECT
public:
    explicit PrintSurface(QWidget* parent = nullptr);
    // Where the first line starts, in pixels from the top left (4, 2 unless set).
    void setTextOrigin(int left, int top);
    void print(const QString& line = {});
    void clear();
    const QStringList& lines() const { return m_lines; }
    // The y just below the last line printed, in the surface's pixels.
    int textBottom() const;

    bool scriptSet(const QString&) override { return false; }
    QJsonObject scriptDump() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QStringList m_lines;
    int m_left = 4, m_top = 2;
};

// The progress box `Picture3` of a job window.
class ProgressBox : public QLabel {
    Q_OBJECT
public:
    explicit ProgressBox(QWidget* parent = nullptr);
    void clear();
    void print(const QString& line = {});
    QStringList lines() const { return m_lines; }

private:
    QStringList m_lines;
};

// Places a job window's progress frame below the text printed on the window, never higher than
// `designTop`, so that no printed line lies under it; the window grows (and the surface with it)
// when the frame would pass its bottom edge.
void KeepFrameBelowText(QWidget& window, PrintSurface& surface, QWidget& frame, int designTop);

using platform::ProgressSlice;

// The progress line of a job: prints ProgressText(done, total, label) in the box, shows the
// frame that holds it and lets waiting events run (the "中止" button answers here), when `slice`
// is given only when it is due. The caller checks `session.io.programEnd.ended()` afterwards
// and returns when it has ended.
void ShowProgress(Session& session, ProgressBox& box, QWidget* frame, int done, int total,
                  const QString& label = kProgressLabel, ProgressSlice* slice = nullptr);

// The "中止" frame of a job window: the hidden white `Frame1` (a drop on it prints the time
// through `writeLine`), the light-cyan progress box `Picture3` and the "中止" button `Command1`,
// which Escape presses while the frame is shown.
struct AbortFrame {
    DropClockFrame* frame = nullptr;
    ProgressBox* progress = nullptr;
    QPushButton* abort = nullptr;
};
AbortFrame MakeAbortFrame(QWidget& window, Session& session, const std::function<void(const QString&)>& writeLine,
                          const std::function<void()>& onAbort);

} // namespace tovrin::jobrunner::ui
