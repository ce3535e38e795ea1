#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace corvane {

// The unit of every amount of a hand: chips in tournaments, cents in cash games.
enum class HHMoneyUnit : std::uint8_t { chips, cents };

constexpr std::array<HHMoneyUnit, 2> allHHMoneyUnits{HHMoneyUnit::chips, HHMoneyUnit::cents};

constexpr std::string_view rawValue(HHMoneyUnit unit)
{
    return unit == HHMoneyUnit::chips ? "chips" : "cents";
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<HHMoneyUnit> hhMoneyUnitFromRaw(std::string_view text)
{
    for (const HHMoneyUnit unit : allHHMoneyUnits)
        if (rawValue(unit) == text)
            return unit;
    return std::nullopt;
}

} // namespace corvane

template<>
struct std::hash<corvane::HHMoneyUnit> {
    std::size_t operator()(corvane::HHMoneyUnit u) const noexcept
    {
        return std::hash<std::string_view>{}(corvane::rawValue(u));
    }
};
