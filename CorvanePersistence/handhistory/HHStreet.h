#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace corvane {

// The street of an action or an uncalled bet, in the order of play.
enum class HHStreet : std::uint8_t { preflop, flop, turn, river };

constexpr std::array<HHStreet, 4> allHHStreets{HHStreet::preflop, HHStreet::flop, HHStreet::turn,
                                               HHStreet::river};

constexpr std::string_view rawValue(HHStreet street)
{
    constexpr std::array<std::string_view, 4> names{"preflop", "flop", "turn", "river"};
    return names[static_cast<std::size_t>(street)];
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<HHStreet> hhStreetFromRaw(std::string_view text)
{
    for (const HHStreet street : allHHStreets)
        if (rawValue(street) == text)
            return street;
    return std::nullopt;
}

} // namespace corvane

template<>
struct std::hash<corvane::HHStreet> {
    std::size_t operator()(corvane::HHStreet s) const noexcept
    {
        return std::hash<std::string_view>{}(corvane::rawValue(s));
    }
};
