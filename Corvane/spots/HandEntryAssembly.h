#pragma once

#include "Corvane/hands/HandEntrySetup.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "CorvanePersistence/handhistory/HHEnums.h"

#include <QString>

#include <string>
#include <vector>

namespace corvane {

class SpotSession;
class SpotStore;
class TabManager;

} // namespace corvane

// A hand entered by hand as a spot: the new spot a setup opens, in its own tab with an empty
// played hand ready for entry, and the name the spot takes once the hand is finished.
namespace corvane::HandEntryAssembly {

struct SpotPlan {
    // "New hand · 6-max".
    QString name;
    // At most 3.
    int villainSlotCount = 0;
    // Every villain's position, in the order they fill the villain slots.
    std::vector<std::string> seatedVillainPositions;
    // Villains beyond the three slots.
    int overflowCount = 0;
    SpotReplayStore::Plan replay;

    bool operator==(const SpotPlan&) const = default;
};

// Pure on the setup.
SpotPlan spotPlan(const HandEntrySetup::Setup& setup);

// Opens a new tab in front for the plan, named, out of drafts, with its villain slots, Hero
// selected and the hand entry open, writes it and stores the empty replay with it. A spot whose
// first write fails stays open and named, without a replay; the stored list is refreshed only
// once the replay is stored. GUI thread.
SpotSession& start(const SpotPlan& plan, SpotStore& store, TabManager& tabs);

// The latest street the plan reached; preflop without streets.
HHStreet deepestStreet(const SpotReplayStore::Plan& plan);

// "AhKd · flop · manual": Hero's two hole cards higher first (as typed when they are not two
// different cards; "hand" without exactly two), the deepest street, "manual".
QString spotName(const SpotReplayStore::Plan& plan);

} // namespace corvane::HandEntryAssembly
