#pragma once

#include "Corvane/app/QuickSwitcherItem.h"

namespace corvane {

class RangeLibrary;
class TabManager;

// Performs a Range Library choice as the quick switcher does: a saved range or preset loads into
// the seat being edited of the spot in front, or, with Home in front, into Hero's seat of a new
// draft; a choice that is no longer there loads nothing and opens no draft.
void loadRangeLibraryChoice(TabManager& tabs, const RangeLibrary& library, const QuickSwitcherAction& action);

} // namespace corvane
