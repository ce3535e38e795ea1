#pragma once

#include "Corvane/ranges/DeadCardFilter.h"

#include <span>
#include <vector>

namespace corvane {

// A seat's weights as an equity request carries them: one entry per combination, by ascending
// combination index. An entry of weight 0 stays; such a range still counts as empty. Requests
// are compared on every edit, so equality is one linear pass.
class ComboWeights {
public:
    ComboWeights() = default;
    // Every combination once, the weights of a repeated combination added.
    static ComboWeights collecting(std::span<const WeightedCombination> combinations);

    std::span<const WeightedCombination> entries() const { return mEntries; }
    bool isEmpty() const { return mEntries.empty(); }
    // Whether some combination weighs more than 0.
    bool hasWeight() const;

    bool operator==(const ComboWeights&) const = default;

private:
    std::vector<WeightedCombination> mEntries;
};

} // namespace corvane
