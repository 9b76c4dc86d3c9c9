#include "jobrunner/ui/Register.h"

namespace tovrin::jobrunner::ui {

void registerJobRunner(shared::ui::FormRegistry& registry)
{
    (void)registry; // the window is not built yet: its name opens a placeholder
}

} // namespace tovrin::jobrunner::ui
