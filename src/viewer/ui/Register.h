#pragma once
#include "shared/ui/FormRegistry.h"

namespace tovrin::viewer::ui {

// Registers the abstract viewer QZAB24.
void registerWindows(shared::ui::FormRegistry& registry);

} // namespace tovrin::viewer::ui
