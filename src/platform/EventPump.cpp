#include "EventPump.h"

#include "Clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace tovrin::platform {

void QtEventPump::pump()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void QtEventPump::wait(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

void pauseFor(Clock& clock, EventPump& events, int ms)
{
    if (clock.standsStill()) {
        events.pump();
        if (ms > 0) clock.moveOn(ms);
        return;
    }
    if (ms > 0)
        events.wait(ms);
    else
        events.pump();
}

} // namespace tovrin::platform
