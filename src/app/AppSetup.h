#pragma once
#include "shared/ui/FormRegistry.h"

#include <QString>

namespace tovrin::app {

// Makes the program folder and copies into it the shipped files (templates, pictures, script
// pages) that are missing; files already there are left as they are.
bool prepareProgramFolder(const QString& folder);
// Registers the windows of every subsystem that is built.
void registerAllWindows(shared::ui::FormRegistry& registry);

} // namespace tovrin::app
