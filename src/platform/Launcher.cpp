/*
 * Each start overload builds one argument list, with own options as given, then every outside
 * argument through outsideArgument, then own trailing words, and hands it to a subclass's launch.
 * QtLauncher logs the masked list and starts the program detached. RecordingLauncher logs and
 * records each launch, then fails it when the program is empty, listed in failingPrograms or
 * counted by failNextStarts; otherwise it returns startResult.
 */
#include "Launcher.h"

#include "EventLog.h"
#include "MaskSecrets.h"

#include <QJsonArray>
#include <QProcess>

namespace tovrin::platform {

namespace {
void logLaunch(EventLog* log, const QString& program, const QStringList& args)
{
    if (!log) return;
    // An address handed to a browser may carry a ticket or a password: the log gets it masked.
    QStringList shown;
    for (const QString& a : args) shown << maskSecrets(a);
    log->write({{QStringLiteral("launch"), program}, {QStringLiteral("args"), QJsonArray::fromStringList(shown)}});
}
} // namespace

QString outsideArgument(const QString& arg)
{
    // "-x" becomes "./-x"; "a-b" and an empty argument pass unchanged.
    return arg.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + arg : arg;
}

bool Launcher::start(const QString& program, const QStringList& args) { return start(program, {}, args); }

bool Launcher::start(const QString& program, const QStringList& ownOptions, const QStringList& args)
{
    return start(program, ownOptions, args, {});
}

bool Launcher::start(const QString& program, const QStringList& ownOptions, const QStringList& args,
                     const QStringList& ownAfter)
{
    QStringList all = ownOptions;
    all.reserve(ownOptions.size() + args.size() + ownAfter.size());
    // Only args are rewritten; ownOptions and ownAfter go as they are.
    for (const QString& a : args) all << outsideArgument(a);
    return launch(program, all + ownAfter);
}

bool Launcher::openWithDesktop(const QString& target) { return start(QStringLiteral("xdg-open"), {target}); }

bool QtLauncher::launch(const QString& program, const QStringList& args)
{
    // Logged before the empty check, so a refused start still shows in the log.
    logLaunch(m_log, program, args);
    if (program.isEmpty()) return false;
    return QProcess::startDetached(program, args);
}

bool RecordingLauncher::launch(const QString& program, const QStringList& args)
{
    logLaunch(m_log, program, args);
    launches.push_back({program, args});
    if (program.isEmpty() || failingPrograms.contains(program)) return false;
    // Checked after failingPrograms, so a start that list refuses leaves the count untouched.
    if (failNextStarts > 0) {
        --failNextStarts;
        return false;
    }
    return startResult;
}

} // namespace tovrin::platform
