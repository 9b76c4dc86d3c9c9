#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace tovrin::test {

// Lets events run until `done` holds or `ms` have passed; the final value of `done`.
inline bool waitUntil(const std::function<bool()>& done, int ms = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace tovrin::test
