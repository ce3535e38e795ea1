#pragma once

#include <optional>
#include <span>

namespace corvane {

// The largest number of a list, or none for an empty list. The walk starts at the first
// element and keeps an element only when it is strictly larger than the one kept.
inline std::optional<double> maxOfDoubles(std::span<const double> values)
{
    if (values.empty())
        return std::nullopt;
    double largest = values.front();
    for (double value : values.subspan(1))
        if (value > largest)
            largest = value;
    return largest;
}

} // namespace corvane
