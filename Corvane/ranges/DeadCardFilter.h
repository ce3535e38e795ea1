#pragma once

#include "CorvaneCore/cards/CardMask.h"
#include "CorvaneCore/cards/HandCombo.h"

#include <span>
#include <utility>
#include <vector>

namespace corvane {

// A combination of a range with its weight, as the range, analysis and equity models list them.
using WeightedCombination = std::pair<HandCombo, double>;

// The entries of positive, finite weight that hold none of the known cards, in list order.
std::vector<WeightedCombination> weightedCombinationsAvoiding(std::span<const WeightedCombination> combinations,
                                                              CardMask cards);

// The summed weight of those same entries, so the total always matches the kept list.
double totalWeightAvoiding(std::span<const WeightedCombination> combinations, CardMask cards);

} // namespace corvane
