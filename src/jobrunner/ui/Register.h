#pragma once
#include "shared/ui/FormRegistry.h"

namespace tovrin::jobrunner::ui {

// Registers the job runner QZAB2 and the US job window QZUS2.
void registerWindows(shared::ui::FormRegistry& registry);

void registerJobRunner(shared::ui::FormRegistry& registry); // QZAB2
void registerUsJob(shared::ui::FormRegistry& registry);     // QZUS2

} // namespace tovrin::jobrunner::ui
