#pragma once
#include "shared/ui/FormRegistry.h"

namespace tovrin::statistics::ui {

// Registers the statistics windows: the menu QZTOKEI1 and its analysis windows.
void registerWindows(shared::ui::FormRegistry& registry);

} // namespace tovrin::statistics::ui
