#pragma once
#include <QString>

namespace tovrin::jobrunner {

// What a job that prints its summary on its window shows there: the window text, the progress
// box and the frame with "中止" that holds it. The window stands behind it so that the job runs
// without a screen.
class JobSurfaceView {
public:
    virtual ~JobSurfaceView() = default;
    virtual void clearSurface() = 0;
    virtual void writeLine(const QString& text = {}) = 0;
    // The progress box: cleared, an empty line, then the text.
    virtual void showProgress(const QString& text) = 0;
    virtual void setFrameVisible(bool visible) = 0;
};

} // namespace tovrin::jobrunner
