#pragma once
#include "shared/ui/FormRegistry.h"

namespace tovrin::browsing::ui {

// Registers the page browser HTMLBrws, the memo editor HTMLsrc, the hyperlink builder HyprLink,
// the question builder Gainen and the examination-progress tool SinsaKeika.
void registerWindows(shared::ui::FormRegistry& registry);

} // namespace tovrin::browsing::ui
