/*
 * Registers a factory, keyed "FileSel", that creates a new FileSel form for the given session.
 */
#include "intake/ui/FileSel.h"
#include "intake/ui/Register.h"

namespace tovrin::intake::ui {

void registerStartWindow(shared::ui::FormRegistry& registry)
{
    registry.registerForm(QStringLiteral("FileSel"), [](Session& s) { return new FileSel(s); });
}

} // namespace tovrin::intake::ui
