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
// time); at every call under a clock that stands still, so that a scripted session sees every
// step.
class ProgressSlice {
public:
    explicit ProgressSlice(const Clock& clock);
    bool due();

private:
    bool m_everyTime;
    QElapsedTimer m_timer;
};

// The one pause of the program's timed waits (spacing of requests, countdowns): lets `ms` of the
// clock's time pass while events run. A clock that stands still is moved on instead, after one
// pump, so a scripted session sees the time pass and never sleeps.
void pauseFor(Clock& clock, EventPump& events, int ms);

} // namespace tovrin::platform
