/*
 * Registers both job windows in one call: QZAB2 first, then QZUS2.
 */
#include "jobrunner/ui/Register.h"

namespace tovrin::jobrunner::ui {

void registerWindows(shared::ui::FormRegistry& registry)
{
    registerJobRunner(registry);
    registerUsJob(registry);
}

} // namespace tovrin::jobrunner::ui
