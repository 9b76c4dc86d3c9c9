#pragma once
#include "shared/ui/FormRegistry.h"

namespace tovrin::intake::ui {

// Registers the windows of the intake: the start window, the work-selection screen and the
// options window.
void registerWindows(shared::ui::FormRegistry& registry);

void registerStartWindow(shared::ui::FormRegistry& registry);   // FileSel
void registerWorkSelection(shared::ui::FormRegistry& registry); // Frame2
void registerOptionsWindow(shared::ui::FormRegistry& registry); // KEISIKI

} // namespace tovrin::intake::ui
