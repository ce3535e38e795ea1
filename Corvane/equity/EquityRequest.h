#pragma once

#include "Corvane/equity/EquityCalcInputs.h"
#include "Corvane/equity/EquityPlayedHand.h"
#include "Corvane/equity/EquitySides.h"
#include "Corvane/spots/SpotReplayStore.h"

#include <array>
#include <optional>
#include <vector>

namespace corvane {

class SpotSession;

// The villain seats 1 to 3 the spot has, ascending.
std::vector<int> presentVillains(const SpotSession& spot);

// The chosen villain seat when it is present, else the first present one; nothing without villains.
std::optional<int> resolvedVillain(const std::vector<int>& present, std::optional<int> chosen);

// The seat's composed range without the combinations that hold a dead card, one entry per
// combination.
ComboWeights seatFeed(const SpotSession& spot, int slot);

// The request for the spot as it stands under the Equity sides and the Next Card villain.
// Never fails: what is missing is carried as it is and left to the blocker check.
EquityCalcInputs equityInputs(const SpotSession& spot, const EquitySides& sides, std::optional<int> nextCardVillain);

// The sides on the first opening of the Equity block. Without a played hand an empty Hero
// hand takes the sample hand, when there is one; with one, a Hero hand takes the Hero's hole
// cards, or is cleared when the spot's Hero is absent or the hand has no Hero.
EquitySides seededSides(EquitySides sides, const std::optional<SpotReplayStore::Plan>& plan, bool heroPresent,
                        const std::optional<std::array<Card, 2>>& sampleHand, const PlayedHandVillains& villains);

} // namespace corvane
