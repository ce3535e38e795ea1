#pragma once

#include "CorvanePersistence/handhistory/HHStreet.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// One action line of a hand: a post, fold, check, call, bet or raise.
struct ParsedAction {
    enum class Kind : std::uint8_t { postAnte, postSmallBlind, postBigBlind, fold, check, call, bet, raise };

    HHStreet street = HHStreet::preflop;
    std::string player;
    Kind kind = Kind::fold;
    // The posted, called or bet amount; for a raise the total raised to. Absent for folds and checks.
    std::optional<std::int64_t> amount;
    bool isAllIn = false;

    bool operator==(const ParsedAction&) const = default;
};

constexpr std::string_view rawValue(ParsedAction::Kind kind)
{
    constexpr std::array<std::string_view, 8> names{"postAnte", "postSmallBlind", "postBigBlind", "fold",
                                                    "check",    "call",           "bet",          "raise"};
    return names[static_cast<std::size_t>(kind)];
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<ParsedAction::Kind> actionKindFromRaw(std::string_view text)
{
    for (std::uint8_t raw = 0; raw < 8; ++raw) {
        const auto kind = static_cast<ParsedAction::Kind>(raw);
        if (rawValue(kind) == text)
            return kind;
    }
    return std::nullopt;
}

} // namespace corvane

template<>
struct std::hash<corvane::ParsedAction::Kind> {
    std::size_t operator()(corvane::ParsedAction::Kind k) const noexcept
    {
        return std::hash<std::string_view>{}(corvane::rawValue(k));
    }
};
