#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace corvane {

// The kind of a replay action; its case name is the stored text.
enum class ReplayVerb : std::uint8_t { fold, check, call, bet, raise, post };

constexpr std::array<ReplayVerb, 6> allReplayVerbs{ReplayVerb::fold, ReplayVerb::check, ReplayVerb::call,
                                                   ReplayVerb::bet,  ReplayVerb::raise, ReplayVerb::post};

constexpr std::string_view rawValue(ReplayVerb verb)
{
    constexpr std::array<std::string_view, 6> names{"fold", "check", "call", "bet", "raise", "post"};
    return names[static_cast<std::size_t>(verb)];
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<ReplayVerb> replayVerbFromRaw(std::string_view text)
{
    for (const ReplayVerb verb : allReplayVerbs)
        if (rawValue(verb) == text)
            return verb;
    return std::nullopt;
}

} // namespace corvane

template<> struct std::hash<corvane::ReplayVerb> {
    std::size_t operator()(corvane::ReplayVerb v) const noexcept
    {
        return std::hash<std::uint8_t>{}(std::uint8_t(v));
    }
};
