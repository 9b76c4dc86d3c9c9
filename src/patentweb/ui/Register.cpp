#include "patentweb/ui/Register.h"

#include "patentweb/PatentWebLogin.h"
#include "patentweb/ui/PatWebIdPasswd.h"

namespace tovrin::patentweb::ui {

void registerWindows(shared::ui::FormRegistry& registry)
{
    registry.registerForm(kLoginWindow, [](Session& s) { return new PatWebIdPasswd(s); });
}

} // namespace tovrin::patentweb::ui
