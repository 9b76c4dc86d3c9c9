#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace tovrin::test {

// Lets events run until `done` holds or `ms` have passed; the final value of `done`. The limit is
// a fail-safe for a test that fails, far above what a passing one waits on a busy machine.
inline bool waitUntil(const std::function<bool()>& done, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace tovrin::test
