#pragma once

#include "Corvane/hands/SpotReplayStore.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The chips of a played hand, replayed from its plan street by street: what each player has
// behind and has committed on the street, and the pot. A street opens with its stored pot and
// closes by handing the uncalled part of the largest commitment back to its maker.
class HandLedger {
public:
    // The ledger of the whole hand: the antes, then every street in turn, each closed. None when
    // the pot is not computable: a negative stack, blind, ante, street pot, action or winner
    // amount, or antes or a street's pot that do not fit 64 bits.
    static std::optional<HandLedger> settled(const SpotReplayStore::Plan& plan);

    // The opening pot when one is set, else the carried pot and the posted chips, plus the
    // chips put in voluntarily on the current street. Once settled it is the carried pot.
    std::int64_t pot() const;

private:
    // Stored amounts are 64-bit; the ledger sums them 128 bits wide, so that no plan a store can
    // hold overflows a sum, and checks the antes and each street's pot against 64 bits.
    __extension__ using Chips = __int128;

    explicit HandLedger(const SpotReplayStore::Plan& plan);

    // Whether a pot of this size is one a 64-bit amount can hold.
    static bool fits(Chips chips);

    // The blind of the first player at the position, posted by the ledger itself.
    void postBlind(const SpotReplayStore::Plan& plan, std::string_view position, std::int64_t blind);
    void apply(const SpotReplayStore::ActionPlan& action);
    // Posts a blind or an ante part, at most the chips the player has behind.
    Chips post(const std::string& playerID, std::int64_t amount);
    // False when the street's pot does not fit 64 bits.
    bool closeStreet();

    std::map<std::string, Chips> mBehind;
    std::map<std::string, Chips> mCommitted;
    Chips mCarried = 0;
    std::optional<Chips> mOpeningPot;
    Chips mPosted = 0;
    Chips mVoluntary = 0;
};

} // namespace corvane
