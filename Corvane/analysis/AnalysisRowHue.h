#pragma once

#include <cstdint>

namespace corvane {

// The colour tier of an Analysis row: one of the fixed tiers, or the index-th of a number of
// strength tiers. The catalogue names the tiers of its rows with it, so it sits beside the
// catalogue and the row views take it from here.
struct AnalysisRowHue {
    enum class Tier : std::uint8_t { strength, made3, made2, made1, draw, noMade };

    constexpr AnalysisRowHue(Tier tier = Tier::noMade) : tier(tier) {}

    static constexpr AnalysisRowHue strength(int index, int of)
    {
        AnalysisRowHue hue(Tier::strength);
        hue.index = index;
        hue.of = of;
        return hue;
    }

    Tier tier;
    // Only the strength tier uses them.
    int index = 0;
    int of = 0;

    constexpr bool operator==(const AnalysisRowHue&) const = default;
};

} // namespace corvane
