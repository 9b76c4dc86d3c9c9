/*
 * Maps each statistics window name to a factory that builds its form for a given session: the
 * menu, the claims statistics window and the inventor analysis window.
 */
#include "statistics/ui/Register.h"

#include "statistics/ui/QZTOKEI1.h"
#include "statistics/ui/QZTOKEI2.h"
#include "statistics/ui/QzTokei3.h"

namespace tovrin::statistics::ui {

void registerWindows(shared::ui::FormRegistry& registry)
{
    registry.registerForm(kStatisticsMenu, [](Session& s) { return new QZTOKEI1(s); });
    registry.registerForm(kClaimsStatisticsWindow, [](Session& s) { return new QZTOKEI2(s); });
    registry.registerForm(kInventorAnalysisWindow, [](Session& s) { return new QzTokei3(s); });
}

} // namespace tovrin::statistics::ui
