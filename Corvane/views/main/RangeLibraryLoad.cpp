/*
 * Runs a library choice through the quick switcher's own perform step, giving it the tabs, the
 * library, the built-in presets and the tab manager's defaults.
 */
#include "Corvane/views/main/RangeLibraryLoad.h"

#include "Corvane/home/QuickSwitcher.h"
#include "Corvane/home/QuickSwitcherPerform.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"

namespace corvane {

void loadRangeLibraryChoice(TabManager& tabs, const RangeLibrary& library, const QuickSwitcherAction& action)
{
    const std::vector<SavedRange> presets = QuickSwitcher::builtInPresets();
    QuickSwitcher::perform(action, {tabs, library, presets, tabs.defaults()});
}

} // namespace corvane
