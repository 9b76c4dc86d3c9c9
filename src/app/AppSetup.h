#pragma once
#include "app/ProgramFiles.h"
#include "shared/ui/FormRegistry.h"

#include <QString>

namespace tovrin::app {

// Registers the windows of every subsystem that is built.
void registerAllWindows(shared::ui::FormRegistry& registry);

} // namespace tovrin::app
