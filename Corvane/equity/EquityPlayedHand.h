#pragma once

#include "Corvane/equity/EquityLines.h"
#include "Corvane/hands/HandEntryEngine.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "CorvaneCore/cards/Card.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace corvane {

// The plan's players other than Hero in the order they fill villain seats 1, 2 and 3.
using PlayedHandVillains = std::function<std::vector<SpotReplayStore::PlayerPlan>(const SpotReplayStore::Plan&)>;

// What a spot's played hand tells the Equity block: the first price Hero faced on each street
// where he faced one, and the two cards of each villain who showed both.
struct EquityPlayedHand {
    std::map<HHStreet, EquityPrice> prices;
    // By villain slot, 1 to 3.
    std::map<int, std::vector<Card>> shown;

    bool operator==(const EquityPlayedHand&) const = default;

    // Nothing without a plan.
    static std::optional<EquityPlayedHand> make(const std::optional<SpotReplayStore::Plan>& plan,
                                                const HandEntryEngine::StateOf& state,
                                                const PlayedHandVillains& villains);
};

// The price Hero faced first on the street: the first moment, before one of his actions or at
// the street's end, at which he was to act with something to call.
std::optional<EquityPrice> streetPrice(const SpotReplayStore::Plan& plan, HHStreet street,
                                       const HandEntryEngine::StateOf& state);

// A seat's cards from the played hand: Hero's (seat 0) hole cards, a villain's shown cards;
// nothing when none is set or the seat has no player. The first two distinct texts that read as
// cards, in order.
std::array<std::optional<Card>, 2> replayPlanSeatCards(int seat, bool none, const SpotReplayStore::Plan& plan,
                                                       const PlayedHandVillains& villains);

} // namespace corvane
