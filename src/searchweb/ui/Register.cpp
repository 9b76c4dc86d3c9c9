/*
 * Gives the form registry one factory per Morvel window name: QzpWeb3, QzpWeb1, QzpWebAb and the
 * login window. Each factory builds its form for the session it is handed.
 */
#include "searchweb/ui/Register.h"

#include "searchweb/AbstractsFromNumbers.h"
#include "searchweb/MorvelDrawing.h"
#include "searchweb/ui/MorvelLogin.h"
#include "searchweb/ui/QzpWebAb.h"
#include "searchweb/ui/WebJobWindow.h"

namespace tovrin::searchweb::ui {

void registerWindows(shared::ui::FormRegistry& registry)
{
    registry.registerForm(kWeb3Window, [](Session& s) { return new QzpWeb3(s); });
    registry.registerForm(kWeb1Window, [](Session& s) { return new QzpWeb1(s); });
    registry.registerForm(kAbWindow, [](Session& s) { return new QzpWebAb(s); });
    registry.registerForm(kMorvelLoginWindow, [](Session& s) { return new MorvelLogin(s); });
}

} // namespace tovrin::searchweb::ui
