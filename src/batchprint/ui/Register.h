/*
 * Declares the call that adds the batch print windows to a form registry.
 */
#pragma once
#include "shared/ui/FormRegistry.h"

namespace tovrin::batchprint::ui {

void registerWindows(shared::ui::FormRegistry& registry);

} // namespace tovrin::batchprint::ui
