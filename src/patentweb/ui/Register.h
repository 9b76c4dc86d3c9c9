#pragma once
#include "shared/ui/FormRegistry.h"

namespace tovrin::patentweb::ui {

// Registers the Patent Web login and printer windows: PatWebIdPasswd, PatWeb3 and PatWeb2.
void registerWindows(shared::ui::FormRegistry& registry);

} // namespace tovrin::patentweb::ui
