/*
 * Gives each Home action its shortcut hint; an action without a shortcut breaks out of the switch
 * and gets the empty text after it.
 */
#include "Corvane/home/HomeAction.h"

#include "Corvane/app/menu/MenuShortcut.h"

namespace corvane {

QString shortcutText(HomeAction action)
{
    switch (action) {
    case HomeAction::newSpot: return displayText({U'n', Qt::ControlModifier});
    case HomeAction::newHand: return displayText({U'n', Qt::ControlModifier | Qt::ShiftModifier});
    case HomeAction::importCrange: return displayText({U'i', Qt::ControlModifier | Qt::ShiftModifier});
    case HomeAction::rangeLibrary: break;
    }
    return {};
}

} // namespace corvane
