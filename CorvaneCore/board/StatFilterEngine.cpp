/*
 * Narrows a weighted range to the combinations a filter lets through and reports their share of
 * the weight. Each apply first resolves the filter's keys to the member sets in the context, so
 * the walk over the range in run costs only bit tests per combination, with no further key
 * lookups. The sets are borrowed by pointer, so the context must stay alive and unchanged until
 * run returns.
 */
#include "CorvaneCore/board/StatFilterEngine.h"

#include <algorithm>

namespace corvane::StatFilterEngine {

namespace {

// A list of keys resolved to the member sets the context has for them.
struct KeySets {
    bool anyKey = false;
    std::vector<const ComboSet*> sets;

    void add(const StatFilter& filter, StatFilterMode mode, const FilterContext& context)
    {
        for (std::string_view key : filter.keys(mode)) {
            // Set before the lookup: a keep list with only unknown keys then admits nothing, where
            // an unset flag would make it admit everything.
            anyKey = true;
            if (const auto it = context.categoryMembers.find(key); it != context.categoryMembers.end())
                sets.push_back(&it->second);
        }
    }

    bool contains(HandCombo combo) const
    {
        return std::any_of(sets.begin(), sets.end(), [combo](const ComboSet* s) { return s->contains(combo); });
    }

    // An empty key list asks for nothing, so every combination meets it.
    bool admits(HandCombo combo) const { return !anyKey || contains(combo); }
};

// Passing entries keep the order of validCombos. With weights 1, 0.5 and 0.5, passing the first
// two gives 1.5 / 2 * 100 = 75.
FilterResult run(const KeySets& keep1, const KeySets& keep2, const KeySets& deleted, const FilterContext& context)
{
    FilterResult result;
    if (context.validCombos.empty())
        return result;
    double passingWeight = 0;
    double totalWeight = 0;
    for (const auto& entry : context.validCombos) {
        const auto& [combo, weight] = entry;
        if (keep1.admits(combo) && keep2.admits(combo) && !deleted.contains(combo)) {
            result.passing.push_back(entry);
            passingWeight += weight;
        }
        // Rejected and deleted combinations count here too, so the percentage is of the whole
        // valid range.
        totalWeight += weight;
    }
    // A range whose weights are all zero gives 0 instead of dividing by zero.
    result.hitPercent = totalWeight > 0 ? passingWeight / totalWeight * 100 : 0;
    return result;
}

} // namespace

FilterResult apply(const StatFilter& filter, const FilterContext& context)
{
    KeySets keep, deleted;
    keep.add(filter, StatFilterMode::keep, context);
    deleted.add(filter, StatFilterMode::delete_, context);
    // The empty second keep set admits every combination, so it leaves the result to the filter
    // alone.
    return run(keep, KeySets{}, deleted, context);
}

FilterResult apply(const StatFilter& filter, const StatFilter& facet, const FilterContext& context)
{
    // The keep sets stay apart because merging them would turn "both" into "either"; deletes from
    // both sides share one set, since one match is enough to remove.
    KeySets keep1, keep2, deleted;
    keep1.add(filter, StatFilterMode::keep, context);
    keep2.add(facet, StatFilterMode::keep, context);
    deleted.add(filter, StatFilterMode::delete_, context);
    deleted.add(facet, StatFilterMode::delete_, context);
    return run(keep1, keep2, deleted, context);
}

} // namespace corvane::StatFilterEngine
