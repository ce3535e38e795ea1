#pragma once

#include "CorvaneCore/eval/HandCategory.h"

#include <compare>
#include <cstdint>

namespace corvane {

// A hand's strength: category first, then tiebreaker (larger is stronger). Tiebreakers
// stay below 15^5, so a result also packs into one 32-bit HandValue that compares alike.
struct HandResult {
    HandCategory category = HandCategory::highCard;
    std::int64_t tiebreaker = 0;

    constexpr auto operator<=>(const HandResult&) const = default;
};

// category << 20 | tiebreaker: the form the evaluator's tables and hot loops use.
using HandValue = std::uint32_t;

constexpr int HAND_VALUE_TIEBREAKER_BITS = 20;

// A hand's class number, for hot loops that only compare hands: the 7,462 distinct results of
// five or more cards numbered 1...7462 from the weakest up, and 0 for fewer than five cards.
// Ranks compare as their HandValues do; HandEvaluator::valueOf gives the value back.
using HandRank = std::uint16_t;

constexpr int HAND_RANK_NB = 7462 + 1;

constexpr HandValue pack(const HandResult& r)
{
    return (HandValue(rawValue(r.category)) << HAND_VALUE_TIEBREAKER_BITS) | HandValue(r.tiebreaker);
}

constexpr HandResult unpack(HandValue v)
{
    return HandResult{static_cast<HandCategory>(v >> HAND_VALUE_TIEBREAKER_BITS),
                      std::int64_t(v & ((1u << HAND_VALUE_TIEBREAKER_BITS) - 1))};
}

constexpr HandCategory categoryOf(HandValue v)
{
    return static_cast<HandCategory>(v >> HAND_VALUE_TIEBREAKER_BITS);
}

} // namespace corvane
