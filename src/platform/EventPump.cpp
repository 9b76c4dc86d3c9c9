#include "EventPump.h"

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

void QtEventPump::afterPump()
{
    if (!onPump || m_inHook) return;
    m_inHook = true;
    onPump();
    m_inHook = false;
}

} // namespace tovrin::platform
