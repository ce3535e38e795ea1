#pragma once

#include "CorvaneCore/base/RawValueTable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace corvane {

// The street of an action or an uncalled bet, in the order of play.
enum class HHStreet : std::uint8_t { preflop, flop, turn, river };

inline constexpr auto hhStreetTexts = rawValueTable<HHStreet>("preflop", "flop", "turn", "river");
inline constexpr std::array<HHStreet, 4> allHHStreets = hhStreetTexts.cases();

constexpr std::string_view rawValue(HHStreet street)
{
    return hhStreetTexts.text(street);
}
constexpr std::optional<HHStreet> hhStreetFromRaw(std::string_view text)
{
    return hhStreetTexts.find(text);
}

// The unit of every amount of a hand: chips in tournaments, cents in cash games.
enum class HHMoneyUnit : std::uint8_t { chips, cents };

inline constexpr auto hhMoneyUnitTexts = rawValueTable<HHMoneyUnit>("chips", "cents");
inline constexpr std::array<HHMoneyUnit, 2> allHHMoneyUnits = hhMoneyUnitTexts.cases();

constexpr std::string_view rawValue(HHMoneyUnit unit)
{
    return hhMoneyUnitTexts.text(unit);
}
constexpr std::optional<HHMoneyUnit> hhMoneyUnitFromRaw(std::string_view text)
{
    return hhMoneyUnitTexts.find(text);
}

// Who posts the ante: every player, or the big blind alone. Set by hand entry and replay
// plans; the hand-history reader never produces it.
enum class HHAnteFormat : std::uint8_t { perPlayer, bigBlind };

inline constexpr auto hhAnteFormatTexts = rawValueTable<HHAnteFormat>("perPlayer", "bigBlind");
inline constexpr std::array<HHAnteFormat, 2> allHHAnteFormats = hhAnteFormatTexts.cases();

constexpr std::string_view rawValue(HHAnteFormat format)
{
    return hhAnteFormatTexts.text(format);
}
constexpr std::optional<HHAnteFormat> hhAnteFormatFromRaw(std::string_view text)
{
    return hhAnteFormatTexts.find(text);
}

// The kind of game a hand's header names.
enum class HHGameKind : std::uint8_t { tournament, cash };

inline constexpr auto hhGameKindTexts = rawValueTable<HHGameKind>("tournament", "cash");

constexpr std::string_view rawValue(HHGameKind kind)
{
    return hhGameKindTexts.text(kind);
}
constexpr std::optional<HHGameKind> hhGameKindFromRaw(std::string_view text)
{
    return hhGameKindTexts.find(text);
}

} // namespace corvane

// Each hashes as its raw text.
template<>
struct std::hash<corvane::HHStreet> : corvane::RawValueHash<corvane::HHStreet> {
};
template<>
struct std::hash<corvane::HHMoneyUnit> : corvane::RawValueHash<corvane::HHMoneyUnit> {
};
template<>
struct std::hash<corvane::HHAnteFormat> : corvane::RawValueHash<corvane::HHAnteFormat> {
};
template<>
struct std::hash<corvane::HHGameKind> : corvane::RawValueHash<corvane::HHGameKind> {
};
