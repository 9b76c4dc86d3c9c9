#include "EventPump.h"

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

} // namespace tovrin::platform
