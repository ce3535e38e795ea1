#pragma once

#include "CorvaneCore/equity/VillainComboEquity.h"

#include <array>
#include <vector>

namespace corvane {

constexpr int EQUITY_BUCKET_NB = 10;

// What an equity engine reports. Percentages run from 0 to 100; a tie counts half.
struct EquityResult {
    double equity = 0; // win + tie / 2
    double win = 0;    // percent of the counted runouts Hero wins
    double tie = 0;    // percent that end with equal hands
    double loss = 0;   // 100 - win - tie, never below 0
    double combos = 0; // villain weight left after the dead cards
    bool isMonteCarlo = false;
    std::array<int, EQUITY_BUCKET_NB> equityDistribution{};      // combinations per decile of equity
    std::array<double, EQUITY_BUCKET_NB> weightedDistribution{}; // their weights per decile
    std::vector<VillainComboEquity> perCombo;

    bool operator==(const EquityResult&) const = default;
};

} // namespace corvane
