#pragma once
#include "shared/ui/FormRegistry.h"

namespace tovrin::citation::ui {

// Registers the windows of the citation analysis and the family monitoring.
void registerWindows(shared::ui::FormRegistry& registry);

} // namespace tovrin::citation::ui
