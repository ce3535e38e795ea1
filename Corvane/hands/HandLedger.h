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
    // The ledger of the whole hand: the antes, then every street in turn, each closed.
    static HandLedger settled(const SpotReplayStore::Plan& plan);

    // The opening pot when one is set, else the carried pot and the posted chips, plus the
    // chips put in voluntarily on the current street. Once settled it is the carried pot.
    std::int64_t pot() const;

private:
    explicit HandLedger(const SpotReplayStore::Plan& plan);

    // The blind of the first player at the position, posted by the ledger itself.
    void postBlind(const SpotReplayStore::Plan& plan, std::string_view position, std::int64_t blind);
    void apply(const SpotReplayStore::ActionPlan& action);
    // Posts a blind or an ante part, at most the chips the player has behind.
    std::int64_t post(const std::string& playerID, std::int64_t amount);
    void closeStreet();

    std::map<std::string, std::int64_t> mBehind;
    std::map<std::string, std::int64_t> mCommitted;
    std::int64_t mCarried = 0;
    std::optional<std::int64_t> mOpeningPot;
    std::int64_t mPosted = 0;
    std::int64_t mVoluntary = 0;
};

} // namespace corvane
