#include "citation/ui/Register.h"

#include "citation/ui/PWCit.h"

namespace tovrin::citation::ui {

void registerWindows(shared::ui::FormRegistry& registry)
{
    registry.registerForm(kCitationWindow, [](Session& s) { return new PWCit(s); });
}

} // namespace tovrin::citation::ui
