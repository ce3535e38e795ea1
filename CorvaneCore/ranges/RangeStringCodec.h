#pragma once

#include "CorvaneCore/ranges/WeightedRange.h"

#include <string>
#include <string_view>

namespace corvane {

// Reads and writes range strings ("QQ+,AKs,ATs+", "88,55:0.25", "50:KQo", "AhKh:0.5"):
// class notation, single combinations, weights after a hand and percentages before it.
// Reading never fails; the writer gives exactly one text per range and style, in a fixed
// class order, with weights equal within 0.000000001 treated as equal.
struct RangeStringCodec {
    enum class Style { plain, upi };

    // The absolute difference below which two weights are written as one.
    static constexpr double tolerance = 0.000000001;

    static WeightedRange parse(std::string_view text);

    // Clears the grid, then sets each class to the mean weight of its combinations read
    // from the text (capped at 1, only where above 0), one cell at a time.
    static void parse(std::string_view text, HandRange& grid);

    static std::string serialize(const WeightedRange& range, Style style);
    static std::string serialize(const HandRange& grid, Style style);
};

} // namespace corvane
