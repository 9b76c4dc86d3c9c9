/*
 * Adds the viewer window to the form registry under the name "QZAB24", built per session.
 */
#include "viewer/ui/Register.h"

#include "viewer/ui/QZAB24.h"

namespace tovrin::viewer::ui {

void registerWindows(shared::ui::FormRegistry& registry)
{
    registry.registerForm(QStringLiteral("QZAB24"), [](Session& s) { return new QZAB24(s); });
}

} // namespace tovrin::viewer::ui
