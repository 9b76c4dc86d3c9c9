#include "intake/ui/Register.h"

namespace tovrin::intake::ui {

void registerOptionsWindow(shared::ui::FormRegistry& registry)
{
    (void)registry; // the window is not built yet: its name opens a placeholder
}

} // namespace tovrin::intake::ui
