/*
 * Passes the registry to the three per-window registration functions in turn.
 */
#include "intake/ui/Register.h"

namespace tovrin::intake::ui {

void registerWindows(shared::ui::FormRegistry& registry)
{
    registerStartWindow(registry);
    registerWorkSelection(registry);
    registerOptionsWindow(registry);
}

} // namespace tovrin::intake::ui
