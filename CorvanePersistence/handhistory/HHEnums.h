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

// Who posts the ante: every player, or the big blind alone. Set by hand entry and replay
// plans; the hand-history reader never produces it.
enum class HHAnteFormat : std::uint8_t { perPlayer, bigBlind };

constexpr std::array<HHAnteFormat, 2> allHHAnteFormats{HHAnteFormat::perPlayer,
                                                       HHAnteFormat::bigBlind};

constexpr std::string_view rawValue(HHAnteFormat format)
{
    return format == HHAnteFormat::perPlayer ? "perPlayer" : "bigBlind";
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<HHAnteFormat> hhAnteFormatFromRaw(std::string_view text)
{
    for (const HHAnteFormat format : allHHAnteFormats)
        if (rawValue(format) == text)
            return format;
    return std::nullopt;
}

// The kind of game a hand's header names.
enum class HHGameKind : std::uint8_t { tournament, cash };

constexpr std::string_view rawValue(HHGameKind kind)
{
    return kind == HHGameKind::tournament ? "tournament" : "cash";
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<HHGameKind> hhGameKindFromRaw(std::string_view text)
{
    for (const HHGameKind kind : {HHGameKind::tournament, HHGameKind::cash})
        if (rawValue(kind) == text)
            return kind;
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

template<>
struct std::hash<corvane::HHMoneyUnit> {
    std::size_t operator()(corvane::HHMoneyUnit u) const noexcept
    {
        return std::hash<std::string_view>{}(corvane::rawValue(u));
    }
};

template<>
struct std::hash<corvane::HHAnteFormat> {
    std::size_t operator()(corvane::HHAnteFormat f) const noexcept
    {
        return std::hash<std::string_view>{}(corvane::rawValue(f));
    }
};

template<>
struct std::hash<corvane::HHGameKind> {
    std::size_t operator()(corvane::HHGameKind k) const noexcept
    {
        return std::hash<std::string_view>{}(corvane::rawValue(k));
    }
};
