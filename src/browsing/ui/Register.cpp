/*
 * Maps each browsing window's kName to a factory that builds it for a given session, so the form
 * registry can create any of the five windows by name alone.
 */
#include "browsing/ui/Register.h"

#include "browsing/ui/Gainen.h"
#include "browsing/ui/HTMLBrws.h"
#include "browsing/ui/HTMLsrc.h"
#include "browsing/ui/HyprLink.h"
#include "browsing/ui/SinsaKeika.h"

namespace tovrin::browsing::ui {

void registerWindows(shared::ui::FormRegistry& registry)
{
    registry.registerForm(HTMLBrws::kName, [](Session& s) { return new HTMLBrws(s); });
    registry.registerForm(HTMLsrc::kName, [](Session& s) { return new HTMLsrc(s); });
    registry.registerForm(HyprLink::kName, [](Session& s) { return new HyprLink(s); });
    registry.registerForm(Gainen::kName, [](Session& s) { return new Gainen(s); });
    registry.registerForm(SinsaKeika::kName, [](Session& s) { return new SinsaKeika(s); });
}

} // namespace tovrin::browsing::ui
