#include "intake/ui/Register.h"

namespace tovrin::intake::ui {

void registerWorkSelection(shared::ui::FormRegistry& registry)
{
    // The work-selection screen is the frame Frame2 of the start window, made with it; its
    // buttons open the tools of other subsystems by name.
    (void)registry;
}

} // namespace tovrin::intake::ui
