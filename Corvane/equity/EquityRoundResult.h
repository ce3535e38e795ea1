#pragma once

#include "Corvane/equity/EquityAverage.h"
#include "Corvane/equity/NextCardRun.h"
#include "CorvaneCore/equity/EquityResult.h"

#include <optional>
#include <vector>

namespace corvane {

// What one equity round answers. The empty result has every field empty: what a blocked
// request, or one with the Unknown card on the flop, shows.
struct EquityRoundResult {
    // One villain's answer in each-villain mode; at most one of result and average is set.
    struct VillainResult {
        int slot = 1;
        std::optional<EquityResult> result;
        std::optional<EquityAverage> average;
        bool operator==(const VillainResult&) const = default;
    };

    // Hero against the single villain side; empty in each-villain mode, when Hero's hand is
    // averaged over an Unknown card, and when the request is blocked.
    std::optional<EquityResult> headline;
    // Each villain in the order of the request's opponents; empty otherwise.
    std::vector<VillainResult> villains;
    std::optional<NextCardResult> nextCard;
    // Hero's hand averaged over the single Unknown turn or river card.
    std::optional<EquityAverage> average;

    bool operator==(const EquityRoundResult&) const = default;
};

} // namespace corvane
