/*
 * Registers the keyword window and the keyword map with the form registry, each under its own
 * kName with a factory that creates it for a session.
 */
#include "keywords/ui/Register.h"

#include "keywords/ui/QzpWebView.h"
#include "keywords/ui/QzpWebWDbun.h"

namespace tovrin::keywords::ui {

void registerWindows(shared::ui::FormRegistry& registry)
{
    registry.registerForm(QzpWebWDbun::kName, [](Session& s) { return new QzpWebWDbun(s); });
    registry.registerForm(QzpWebView::kName, [](Session& s) { return new QzpWebView(s); });
}

} // namespace tovrin::keywords::ui
