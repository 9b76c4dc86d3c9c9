#pragma once
#include "platform/Windows.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace tovrin::test {

// Runs `action` once the named window is shown, polled while the code under test waits and lets
// events run (a login window that a job shows, for instance).
inline void WhenShown(platform::Windows& windows, const QString& name, std::function<void()> action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, &windows, name, action] {
        if (!windows.isVisible(name)) return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

} // namespace tovrin::test
