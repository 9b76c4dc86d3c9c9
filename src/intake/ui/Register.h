#pragma once
#include "shared/ui/FormRegistry.h"

namespace tovrin::intake::ui {

// Registers the windows of the intake: the start window, the work-selection screen and the
// options window.
void registerWindows(shared::ui::FormRegistry& registry);

} // namespace tovrin::intake::ui
