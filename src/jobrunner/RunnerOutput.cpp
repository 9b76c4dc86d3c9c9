#include "jobrunner/RunnerOutput.h"

namespace tovrin::jobrunner {

std::unique_ptr<RunnerOutput> makeRunnerOutput(Session& session, const QString& outputModeCode)
{
    (void)session;
    (void)outputModeCode;
    return nullptr; // the outputs are not built yet
}

} // namespace tovrin::jobrunner
