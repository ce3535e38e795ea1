#pragma once

#include "Corvane/equity/EquityCalcInputs.h"
#include "Corvane/equity/EquityPlayedHand.h"
#include "Corvane/equity/EquitySides.h"
#include "Corvane/hands/SpotReplayStore.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

class BoardAnalyzer;

// What an equity request reads of an open spot. The open spot implements it.
class EquitySpot {
public:
    using VillainFlags = std::array<bool, 3>;

    // Which of the villain seats 1 to 3 the spot has.
    virtual const VillainFlags& villainsPresent() const = 0;
    // The seat's composed range without the combinations that hold a dead card.
    virtual std::vector<WeightedCombination> liveCombos(int slot) const = 0;
    virtual const std::shared_ptr<BoardAnalyzer>& analyzer() const = 0;
    // The cards the spot's dead-card texts name.
    virtual CardMask deadCardMask() const = 0;

protected:
    ~EquitySpot() = default;
};

// The villain seats 1 to 3 the spot has, ascending.
std::vector<int> presentVillains(const EquitySpot& spot);

// The chosen villain seat when it is present, else the first present one; nothing without villains.
std::optional<int> resolvedVillain(const std::vector<int>& present, std::optional<int> chosen);

// The seat's composed range without the combinations that hold a dead card, one entry per
// combination.
ComboWeights seatFeed(const EquitySpot& spot, int slot);

// The request for the spot as it stands under the Equity sides and the Next Card villain.
// Never fails: what is missing is carried as it is and left to the blocker check.
EquityCalcInputs equityInputs(const EquitySpot& spot, const EquitySides& sides, std::optional<int> nextCardVillain);

// The sides on the first opening of the Equity block. Without a played hand an empty Hero
// hand takes the sample hand, when there is one; with one, a Hero hand takes the Hero's hole
// cards, or is cleared when the spot's Hero is absent or the hand has no Hero.
EquitySides seededSides(EquitySides sides, const std::optional<SpotReplayStore::Plan>& plan, bool heroPresent,
                        const std::optional<std::array<Card, 2>>& sampleHand, const PlayedHandVillains& villains);

} // namespace corvane
