/*
 * Gives the form registry a constructor for each Patent Web window name: the login, three print
 * windows built from their specs, the HTML file window, and PatWeb3K.
 */
#include "patentweb/ui/Register.h"

#include "patentweb/PatWeb3KJob.h"
#include "patentweb/PatentWebLogin.h"
#include "patentweb/ui/PatWebFWindow.h"
#include "patentweb/ui/PatWebIdPasswd.h"
#include "patentweb/ui/PatWebPrintWindow.h"

namespace tovrin::patentweb::ui {

void registerWindows(shared::ui::FormRegistry& registry)
{
    registry.registerForm(shared::kPatentWebLoginWindow, [](Session& s) { return new PatWebIdPasswd(s); });
    registry.registerForm(patWeb3Spec().name, [](Session& s) { return new PatWebPrintWindow(s, patWeb3Spec()); });
    registry.registerForm(patWeb2Spec().name, [](Session& s) { return new PatWebPrintWindow(s, patWeb2Spec()); });
    registry.registerForm(patWeb1Spec().name, [](Session& s) { return new PatWebPrintWindow(s, patWeb1Spec()); });
    registry.registerForm(kHtmlFileWindow, [](Session& s) { return new PatWebFWindow(s); });
    // Built once and shared by every PatWeb3K window. It has a white background and red failure
    // text, a pair that neither layoutFor() choice gives.
    static const PatWebWindowLayout patWeb3K{8808, 6180, 1950, 1950, 4752, 4140, 1545,
                                             7000, 3300, 1416, 1644, true, true};
    registry.registerForm(kPatWeb3K, [](Session& s) {
        // This factory takes no spec: PatWeb3KJob gets only the session and the view.
        return new PatWebPrintWindow(s, kPatWeb3K, patWeb3K, [](Session& session, PatWebJobView& view) {
            return std::make_unique<PatWeb3KJob>(session, view);
        });
    });
}

} // namespace tovrin::patentweb::ui
