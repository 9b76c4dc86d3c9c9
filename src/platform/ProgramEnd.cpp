#include "ProgramEnd.h"

#include "EventLog.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tovrin::platform {

void ProgramEnd::end(const QString& reason)
{
    if (m_ended) return;
    m_ended = true;
    m_reason = reason;
    for (auto it = m_closers.rbegin(); it != m_closers.rend(); ++it) (*it)();
    m_closers.clear();
    if (m_log) m_log->write({{QStringLiteral("end"), reason}});
    quit();
}

void ProgramEnd::quit()
{
    // Queued, so that it also works when called before the event loop runs.
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

} // namespace tovrin::platform
