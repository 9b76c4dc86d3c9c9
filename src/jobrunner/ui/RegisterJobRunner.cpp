/*
 * Adds QZAB2 to the registry under kName; a lambda builds each one from a session.
 */
#include "jobrunner/ui/QZAB2.h"
#include "jobrunner/ui/Register.h"

namespace tovrin::jobrunner::ui {

void registerJobRunner(shared::ui::FormRegistry& registry)
{
    registry.registerForm(QZAB2::kName, [](Session& s) { return new QZAB2(s); });
}

} // namespace tovrin::jobrunner::ui
