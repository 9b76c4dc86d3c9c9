#pragma once
#include "shared/ui/FormRegistry.h"

namespace tovrin::searchweb::ui {

// Registers the Morvel web-page windows: QzpWeb3, QzpWeb1 and QzpWebAb.
void registerWindows(shared::ui::FormRegistry& registry);

} // namespace tovrin::searchweb::ui
