/*
 * Lets Qt events run inside job loops. QtEventPump runs them with a time limit and then calls its
 * onPump hook. ProgressSlice decides when a loop should pump. pauseFor either waits in real time
 * or moves a clock that stands still.
 */
#include "EventPump.h"

#include "Clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace tovrin::platform {

void QtEventPump::pump()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    afterPump();
}

void QtEventPump::wait(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        afterPump();
        QThread::msleep(5);
    }
}

ProgressSlice::ProgressSlice(const Clock& clock, Pace pace) : m_standing(clock.standsStill()), m_pace(pace) {}

bool ProgressSlice::due()
{
    constexpr qint64 kSliceMs = 50;
    if (m_standing) {
        if (m_pace == Pace::Steps) return true;
        const bool now = m_calls == 0;
        // With kLinesPerPump at 4096, calls 0, 4096, 8192 and so on are due.
        m_calls = (m_calls + 1) % kLinesPerPump;
        return now;
    }
    if (m_timer.isValid() && m_timer.elapsed() < kSliceMs) return false;
    m_timer.start();
    return true;
}

void pauseFor(Clock& clock, EventPump& events, int ms)
{
    if (clock.standsStill()) {
        events.pump();
        if (ms > 0) clock.moveOn(ms);
        return;
    }
    if (ms > 0) events.wait(ms);
    else events.pump();
}

void QtEventPump::afterPump()
{
    if (!onPump || m_inHook) return;
    // The flag stops a hook that pumps from calling itself again.
    m_inHook = true;
    onPump();
    m_inHook = false;
}

} // namespace tovrin::platform
