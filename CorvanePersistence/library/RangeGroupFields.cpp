/*
 * Brings the raw numbers and texts of a range group into their valid ranges, and back into stored
 * form. Bad input is dropped, limited or mapped to a valid value, and no error is reported. Cells
 * and suits share one filter, while nextColorIndex builds on colorIndex, which falls back on
 * paletteIndex.
 */
#include "CorvanePersistence/library/RangeGroupFields.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// The range check comes before the cast, so a large 64-bit value cannot narrow into a valid index.
// Sorting comes before unique, which removes only neighbouring duplicates. With count 4, {5, 3,
// -1, 3} gives {3}.
std::vector<int> within(const std::vector<std::int64_t>& values, std::int64_t count)
{
    std::vector<int> result;
    for (const std::int64_t value : values)
        if (value >= 0 && value < count)
            result.push_back(static_cast<int>(value));
    std::ranges::sort(result);
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

} // namespace

std::string_view RangeGroupFields::scopeName(Scope scope)
{
    switch (scope) {
    case Scope::contains: return "contains";
    case Scope::highCard: return "highCard";
    case Scope::excludes: return "excludes";
    }
    return "contains";
}

RangeGroupFields::Scope RangeGroupFields::scope(std::string_view raw)
{
    if (raw == "highCard")
        return Scope::highCard;
    if (raw == "excludes")
        return Scope::excludes;
    return Scope::contains;
}

std::vector<int> RangeGroupFields::cells(const std::vector<std::int64_t>& cellKeys)
{
    return within(cellKeys, 169);
}

std::vector<int> RangeGroupFields::suits(const std::vector<std::int64_t>& suitsRaw)
{
    return within(suitsRaw, 4);
}

// Unlike within, this keeps values outside the valid range.
std::vector<std::int64_t> RangeGroupFields::written(std::vector<int> values)
{
    std::ranges::sort(values);
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return {values.begin(), values.end()};
}

double RangeGroupFields::frequency(double stored)
{
    // NaN needs its own test: it compares false with everything and would pass through std::min.
    if (std::isnan(stored) || stored < 0)
        return 0;
    return std::min(stored, 1.0);
}

int RangeGroupFields::paletteIndex(std::int64_t colorIndex)
{
    // The remainder takes the sign of the dividend: -3 gives -3, and adding 8 makes it 5.
    const auto remainder = colorIndex % GROUP_COLOR_NB;
    return static_cast<int>(remainder < 0 ? remainder + GROUP_COLOR_NB : remainder);
}

std::int64_t RangeGroupFields::colorIndex(std::int64_t stored)
{
    if (stored >= 0 && stored <= MAX_COLOR_INDEX)
        return stored;
    return paletteIndex(stored);
}

std::int64_t RangeGroupFields::nextColorIndex(const std::vector<std::int64_t>& colorIndexes)
{
    // No groups give 0. Positions {0, 4, -3} read as 0, 4 and 5, so the next is 6.
    std::int64_t next = 0;
    for (const std::int64_t stored : colorIndexes)
        next = std::max(next, colorIndex(stored) + 1);
    return next;
}

} // namespace corvane
