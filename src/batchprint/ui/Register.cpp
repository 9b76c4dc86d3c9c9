/*
 * Registers one window factory per layout, three, two and six a page, each under its layout's
 * window name.
 */
#include "batchprint/ui/Register.h"

#include "batchprint/ui/BatchPrintWindow.h"

namespace tovrin::batchprint::ui {

void registerWindows(shared::ui::FormRegistry& registry)
{
    // Each factory captures its own layout by value.
    for (Layout layout : {Layout::Three, Layout::Two, Layout::Six})
        registry.registerForm(windowSpec(layout).name,
                              [layout](Session& s) { return new BatchPrintWindow(s, layout); });
}

} // namespace tovrin::batchprint::ui
