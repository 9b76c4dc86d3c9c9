#include "Launcher.h"

#include "EventLog.h"

#include <QJsonArray>
#include <QProcess>

namespace tovrin::platform {

namespace {
void logLaunch(EventLog* log, const QString& program, const QStringList& args)
{
    if (!log) return;
    log->write({{QStringLiteral("launch"), program}, {QStringLiteral("args"), QJsonArray::fromStringList(args)}});
}
} // namespace

bool QtLauncher::start(const QString& program, const QStringList& args)
{
    logLaunch(m_log, program, args);
    if (program.isEmpty()) return false;
    return QProcess::startDetached(program, args);
}

bool QtLauncher::openWithDesktop(const QString& target)
{
    return start(QStringLiteral("xdg-open"), {target});
}

bool RecordingLauncher::start(const QString& program, const QStringList& args)
{
    logLaunch(m_log, program, args);
    launches.push_back({program, args});
    if (program.isEmpty() || failingPrograms.contains(program)) return false;
    if (failNextStarts > 0) {
        --failNextStarts;
        return false;
    }
    return startResult;
}

bool RecordingLauncher::openWithDesktop(const QString& target)
{
    return start(QStringLiteral("xdg-open"), {target});
}

} // namespace tovrin::platform
