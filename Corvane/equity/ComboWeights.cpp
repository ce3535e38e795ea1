/*
 * Folds weighted combinations into an array indexed by combination, then reads it out in ascending
 * order, one entry per combination present.
 */
#include "Corvane/equity/ComboWeights.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>

namespace corvane {

ComboWeights ComboWeights::collecting(std::span<const WeightedCombination> combinations)
{
    std::array<double, COMBO_NB> sums{};
    // Separate from the sums, so a combination listed with weight 0 keeps its entry. Weights 0.25
    // and 0.5 for one combination give 0.75.
    std::bitset<COMBO_NB> present;
    for (const auto& [combo, weight] : combinations) {
        sums[std::size_t(combo.index())] += weight;
        present.set(std::size_t(combo.index()));
    }
    ComboWeights result;
    result.mEntries.reserve(present.count());
    for (int i = 0; i < COMBO_NB; ++i)
        if (present.test(std::size_t(i)))
            result.mEntries.emplace_back(HandCombo::fromIndex(i), sums[std::size_t(i)]);
    return result;
}

bool ComboWeights::hasWeight() const
{
    return std::ranges::any_of(mEntries, [](const WeightedCombination& entry) { return entry.second > 0; });
}

} // namespace corvane
