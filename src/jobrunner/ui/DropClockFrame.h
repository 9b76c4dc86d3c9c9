#pragma once
#include <QFrame>
#include <QString>

#include <functional>

namespace tovrin::platform {
class Clock;
}

namespace tovrin::jobrunner::ui {

// The frame `Frame1` of a job window, holding its progress box and its "中止" button. Anything
// dropped on it makes the window write the time ("hh:mm:ss", 24-hour) on its own surface;
// nothing else changes and the job goes on.
class DropClockFrame : public QFrame {
    Q_OBJECT
public:
    // `writeLine` writes a line on the window's surface at its print position.
    DropClockFrame(const platform::Clock& clock, std::function<void(const QString&)> writeLine,
                   QWidget* parent = nullptr);

    // The drop clock itself, for windows that receive drops some other way.
    static QString timeText(const platform::Clock& clock);
    void showTimeOnDrop();

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    const platform::Clock& m_clock;
    std::function<void(const QString&)> m_writeLine;
};

} // namespace tovrin::jobrunner::ui
