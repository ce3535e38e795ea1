#pragma once

#include "Corvane/app/QuickSwitcherItem.h"

namespace corvane {

class RangeLibrary;
class TabManager;

// Loads a Range Library choice into the seat being edited of the spot in front, or, with Home
// in front, into Hero's seat of a new draft. A saved range applies as "Apply Range", a preset
// by its cell weights as "Top %"; a choice that is no longer there loads nothing and opens no
// draft. Other actions are not the library's and are left alone. Until the quick switcher
// performs actions, the main window hands the library's choices here.
void loadRangeLibraryChoice(TabManager& tabs, const RangeLibrary& library, const QuickSwitcherAction& action);

} // namespace corvane
