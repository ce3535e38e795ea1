#pragma once

#include "Corvane/app/QuickSwitcherItem.h"
#include "Corvane/spots/SpotSession.h"
#include "CorvaneCore/preflop/SavedRange.h"

#include <vector>

namespace corvane {

class Preferences;
class RangeLibrary;
class RangeModel;
class TabManager;

// What choosing a row of the quick switcher or of the Range Library does, once its panel has
// closed. An action whose spot, range or preset has gone meanwhile does nothing.
namespace QuickSwitcher {

// What the actions work on.
struct Targets {
    TabManager& tabs;
    // None: saved ranges do not load.
    const RangeLibrary* library;
    // Looked up by full name.
    const std::vector<SavedRange>& presets;
    // Where Home keeps its open folders.
    Preferences& preferences;
};

// Opens a spot in its tab or a new one, loads a range or preset into the seat being edited,
// or leaves Home a request (a folder to show, a text to search) and brings Home to the front.
void perform(const QuickSwitcherAction& action, const Targets& targets);
// The same with the built-in presets and the preferences the tabs keep, as the window does it.
void perform(const QuickSwitcherAction& action, TabManager& tabs, const RangeLibrary* library);

// Loads the saved range's combinations into the seat being edited: one "Apply Range" step.
void loadSavedRange(const RangeModel& range, TabManager& tabs);

// Runs the change on the active seat of the spot in front, or on Hero's seat of a new draft
// when Home is in front; a seat the spot lacks changes nothing. Each load is its own undo step,
// never joined to the seat's previous one.
void loadIntoActiveSeat(const SpotSession::ModelOperation& change, TabManager& tabs);

} // namespace QuickSwitcher

} // namespace corvane
