/*
 * Adds QZUS2 to the registry under kUsJobWindow; a lambda builds each one from a session.
 */
#include "jobrunner/ui/QZUS2.h"
#include "jobrunner/ui/Register.h"

namespace tovrin::jobrunner::ui {

void registerUsJob(shared::ui::FormRegistry& registry)
{
    registry.registerForm(kUsJobWindow, [](Session& s) { return new QZUS2(s); });
}

} // namespace tovrin::jobrunner::ui
