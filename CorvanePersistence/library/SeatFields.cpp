/*
 * Converts a seat's weights and filter modes between stored and working forms, and works out which
 * seats are present.
 */
#include "CorvanePersistence/library/SeatFields.h"

#include <algorithm>

namespace corvane {

SeatFields::ComboWeights SeatFields::comboWeights(const WeightedRange& range)
{
    return ComboWeights(range);
}

WeightedRange SeatFields::weightedRange(const ComboWeights& comboWeights)
{
    return comboWeights.weightedRange();
}

std::string_view SeatFields::text(FilterMode mode)
{
    return mode == FilterMode::keep ? "keep" : "delete";
}

std::map<std::string, SeatFields::FilterMode>
SeatFields::filterModes(const FilterModes& stored, const std::function<bool(std::string_view)>& foldsExBoard)
{
    constexpr std::string_view suffix = "ExBoard";
    std::map<std::string, FilterMode> modes;
    for (const auto& [key, value] : stored) {
        std::string_view name = key;
        // The test for an empty function comes first because calling one would throw.
        if (foldsExBoard && name.ends_with(suffix) && foldsExBoard(name.substr(0, name.size() - suffix.size())))
            name.remove_suffix(suffix.size());
        // The map yields a plain key before its "ExBoard" form, so when both fold to one name the
        // suffixed entry's mode wins.
        modes.insert_or_assign(std::string(name), value == "keep" ? FilterMode::keep : FilterMode::remove);
    }
    return modes;
}

SeatFields::PresentSeats SeatFields::presentSeats(const std::vector<std::int64_t>& slots)
{
    PresentSeats present{};
    // Slots 2 and 7 mark seat 2 alone; slot 7 by itself marks none, and the Hero is then seated
    // below.
    for (const std::int64_t slot : slots)
        if (slot >= 0 && slot < SEAT_NB)
            present[static_cast<std::size_t>(slot)] = true;
    if (std::ranges::none_of(present, [](bool seated) { return seated; }))
        present[0] = true;
    return present;
}

} // namespace corvane
