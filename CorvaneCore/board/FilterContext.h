#pragma once

#include "CorvaneCore/cards/ComboSet.h"
#include "CorvaneCore/cards/HandCombo.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

class CategoryMap;

// What a filter works on: the analysed combinations of a range with their weights, in the
// order of the analysis, and the combinations that belong to each category key. Callers may
// add keys of their own to the member map; a key without an entry contains nothing.
struct FilterContext {
    using WeightedCombo = std::pair<HandCombo, double>;
    using Members = std::map<std::string, ComboSet, std::less<>>;

    FilterContext() = default;
    FilterContext(std::vector<WeightedCombo> validCombos, Members categoryMembers)
        : validCombos(std::move(validCombos)), categoryMembers(std::move(categoryMembers))
    {
    }
    // The member map of a categorisation, every key that has members.
    FilterContext(std::vector<WeightedCombo> validCombos, const CategoryMap& categoryMembers);

    std::vector<WeightedCombo> validCombos;
    Members categoryMembers;
};

} // namespace corvane
