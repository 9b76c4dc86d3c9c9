#include "patentweb/ui/Register.h"

#include "patentweb/PatentWebLogin.h"
#include "patentweb/ui/PatWebFWindow.h"
#include "patentweb/ui/PatWebIdPasswd.h"
#include "patentweb/ui/PatWebPrintWindow.h"

namespace tovrin::patentweb::ui {

void registerWindows(shared::ui::FormRegistry& registry)
{
    registry.registerForm(kLoginWindow, [](Session& s) { return new PatWebIdPasswd(s); });
    registry.registerForm(patWeb3Spec().name, [](Session& s) { return new PatWebPrintWindow(s, patWeb3Spec()); });
    registry.registerForm(patWeb2Spec().name, [](Session& s) { return new PatWebPrintWindow(s, patWeb2Spec()); });
    registry.registerForm(patWeb1Spec().name, [](Session& s) { return new PatWebPrintWindow(s, patWeb1Spec()); });
    registry.registerForm(kHtmlFileWindow, [](Session& s) { return new PatWebFWindow(s); });
}

} // namespace tovrin::patentweb::ui
