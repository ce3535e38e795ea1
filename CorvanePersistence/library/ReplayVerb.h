/*
 * Defines the verbs of replay actions and converts them to and from their stored texts through one
 * table, so both directions stay in step.
 */
#pragma once

#include "CorvaneCore/base/RawValueTable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace corvane {

// The kind of a replay action; its case name is the stored text.
enum class ReplayVerb : std::uint8_t { fold, check, call, bet, raise, post };

// The texts stand in the order of the enum's cases; a new verb needs its text at the same place
// and a larger array size below.
inline constexpr auto replayVerbTexts = rawValueTable<ReplayVerb>("fold", "check", "call", "bet", "raise", "post");
inline constexpr std::array<ReplayVerb, 6> allReplayVerbs = replayVerbTexts.cases();

constexpr std::string_view rawValue(ReplayVerb verb)
{
    return replayVerbTexts.text(verb);
}
constexpr std::optional<ReplayVerb> replayVerbFromRaw(std::string_view text)
{
    return replayVerbTexts.find(text);
}

} // namespace corvane

template<>
struct std::hash<corvane::ReplayVerb> {
    std::size_t operator()(corvane::ReplayVerb v) const noexcept { return std::hash<std::uint8_t>{}(std::uint8_t(v)); }
};
