/*
 * Binds each window name to a factory that builds its form on the given session, so the registry
 * can open it by name.
 */
#include "citation/ui/Register.h"

#include "citation/ui/PWCit.h"
#include "citation/ui/PwFam.h"

namespace tovrin::citation::ui {

void registerWindows(shared::ui::FormRegistry& registry)
{
    registry.registerForm(kCitationWindow, [](Session& s) { return new PWCit(s); });
    registry.registerForm(kFamilyWindow, [](Session& s) { return new PwFam(s); });
}

} // namespace tovrin::citation::ui
