/*
 * Registers a factory, keyed "KEISIKI", that creates a new KEISIKI form for the given session.
 */
#include "intake/ui/KEISIKI.h"
#include "intake/ui/Register.h"

namespace tovrin::intake::ui {

void registerOptionsWindow(shared::ui::FormRegistry& registry)
{
    registry.registerForm(QStringLiteral("KEISIKI"), [](Session& s) { return new KEISIKI(s); });
}

} // namespace tovrin::intake::ui
