#pragma once

#include "Corvane/equity/EquityCalcInputs.h"
#include "Corvane/equity/EquityEngine.h"

#include <array>
#include <optional>

namespace corvane {

// Hero's hand averaged over every card that may stand in the single Unknown turn or river
// slot: the means of the per-card results and the villain weight by Hero's equity band.
struct EquityAverage {
    NextCard::Street street = NextCard::Street::turn;
    // Candidate cards dealt, those that gave nothing usable included.
    int cards = 0;
    double equity = 0;
    double win = 0;
    double tie = 0;
    double loss = 0;
    // Villain weight per candidate card by Hero's equity against the combination: under 25 %,
    // under 50 %, under 75 %, and 75 % up.
    std::array<double, 4> quarters{};

    bool operator==(const EquityAverage&) const = default;

    // Nothing unless the one Unknown card is on the turn or the river, Hero holds both cards
    // and nothing blocks the request; nothing too once the round is stopped.
    static std::optional<EquityAverage> compute(const EquityCalcInputs& inputs, const EquityRunContext& run);
};

// The band of Hero's equity against one villain combination: 4 x (2 wins + ties) / (2 runouts),
// capped at 3. Needs runouts above 0.
constexpr int equityQuarter(int wins, int ties, int runouts)
{
    const long long band = 4LL * (2LL * wins + ties) / (2LL * runouts);
    return band > 3 ? 3 : int(band);
}

} // namespace corvane
