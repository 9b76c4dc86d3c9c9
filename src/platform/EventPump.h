#pragma once

#include <QElapsedTimer>

#include <functional>

namespace tovrin::platform {

class Clock;

// Lets waiting events (clicks on "中止", repaints) run inside a job loop.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void pump() = 0;
    // Lets events run for about `ms` milliseconds.
    virtual void wait(int ms) = 0;
};

class QtEventPump : public EventPump {
public:
    void pump() override;
    void wait(int ms) override;
    // Called after every pump (scripted sessions act on what the windows show mid-job).
    std::function<void()> onPump;

private:
    void afterPump();
    bool m_inHook = false;
};

// When a job's loop lets waiting events run: at the first call, then once a slice of about
// 50 ms of real time (repainting the progress at every document was a large part of a job's
// time). Under a clock that stands still (tests, scripted sessions) the slice is counted, not
// timed, so that a session runs alike every time and costs what the program costs: a slice of
// progress steps (each call shows a new progress) is due at every call, so that a script sees
// every step; a slice of lines (Pace::Lines: the lines a scan reads, whose progress is shown
// elsewhere) at its first call, at the first after progressShown() and every kLinesPerPump
// calls between.
class ProgressSlice {
public:
    enum class Pace { Steps, Lines };
    static constexpr int kLinesPerPump = 4096;
    explicit ProgressSlice(const Clock& clock, Pace pace = Pace::Steps);
    bool due();
    // The shown progress changed: under a clock that stands still, the next call is due.
    void progressShown() { m_calls = 0; }

private:
    bool m_standing;
    Pace m_pace;
    int m_calls = 0; // under a clock that stands still: calls since the last due one
    QElapsedTimer m_timer;
};

// The one pause of the program's timed waits (spacing of requests, countdowns): lets `ms` of the
// clock's time pass while events run. A clock that stands still is moved on instead, after one
// pump, so a scripted session sees the time pass and never sleeps.
void pauseFor(Clock& clock, EventPump& events, int ms);

} // namespace tovrin::platform
