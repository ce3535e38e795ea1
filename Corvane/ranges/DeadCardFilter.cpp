/*
 * Sifts a range against a set of known cards, giving either the remaining entries or their summed
 * weight. Both walks ask the same predicate, so a change to what counts belongs there.
 */
#include "Corvane/ranges/DeadCardFilter.h"

#include <cmath>

namespace corvane {

namespace {

// A weight of 0, a negative, infinite or not-a-number weight is no part of the range.
bool counts(const WeightedCombination& entry, CardMask cards)
{
    // Not-a-number fails the first test and infinity the second; sharing a single card is enough
    // to fail the third.
    return entry.second > 0 && std::isfinite(entry.second) && (entry.first.mask() & cards) == 0;
}

} // namespace

std::vector<WeightedCombination> weightedCombinationsAvoiding(std::span<const WeightedCombination> combinations,
                                                              CardMask cards)
{
    std::vector<WeightedCombination> kept;
    kept.reserve(combinations.size());
    for (const WeightedCombination& entry : combinations)
        if (counts(entry, cards))
            kept.push_back(entry);
    return kept;
}

double totalWeightAvoiding(std::span<const WeightedCombination> combinations, CardMask cards)
{
    double total = 0;
    for (const WeightedCombination& entry : combinations)
        if (counts(entry, cards))
            total += entry.second;
    return total;
}

} // namespace corvane
