#pragma once
#include "shared/ui/FormRegistry.h"

namespace tovrin::keywords::ui {

// Registers the keyword window QzpWebWDbun and the keyword map QzpWebView.
void registerWindows(shared::ui::FormRegistry& registry);

} // namespace tovrin::keywords::ui
