#pragma once

#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/HandCombo.h"
#include "CorvaneCore/equity/EquityResult.h"

#include <span>
#include <stop_token>
#include <utility>

namespace corvane {

class RandomSource;

// Samples drawn when the engine does not enumerate every runout.
constexpr int HERO_VS_RANGE_SAMPLES = 12000;

// One Hero hand against a weighted villain range. Enumerates every runout on a flop,
// turn or river and heads-up before the flop, samples otherwise. A stop request ends
// the run early with what was counted so far, which the caller then discards.
EquityResult equityHeroVsRange(HandCombo hero, std::span<const std::pair<HandCombo, double>> villainCombos,
                               std::span<const Card> board, std::span<const Card> excluding, RandomSource& random,
                               std::stop_token stop = {});

} // namespace corvane
