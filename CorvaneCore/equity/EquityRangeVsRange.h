#pragma once

#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/HandCombo.h"
#include "CorvaneCore/equity/EquityResult.h"

#include <span>
#include <stop_token>
#include <utility>

namespace corvane {

class RandomSource;

constexpr int RANGE_VS_RANGE_SAMPLES = 10000;

// A weighted Hero range against a weighted villain range, always sampled: each pair of
// combinations counts in proportion to the product of their weights. No per-combination
// breakdown. A stop request ends the run early with what was counted so far.
EquityResult equityRangeVsRange(std::span<const std::pair<HandCombo, double>> heroCombos,
                                std::span<const std::pair<HandCombo, double>> villainCombos,
                                std::span<const Card> board, std::span<const Card> excluding, RandomSource& random,
                                std::stop_token stop = {});

} // namespace corvane
