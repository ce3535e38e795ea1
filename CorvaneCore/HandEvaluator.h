#pragma once

#include "CorvaneCore/Card.h"
#include "CorvaneCore/HandResult.h"

#include <cstdint>
#include <span>

namespace corvane::HandEvaluator {

// Ranks the best five-card hand among the given cards.
//
// Count word: four 16-bit lanes, lane k holding the ranks present more than k times.
// Suit word: lane s holding the ranks present in suit s. Rank bit = rank value - 2.

// Adds one card to the two mask words.
constexpr void addCard(std::uint64_t& countWord, std::uint64_t& suitWord, Card card)
{
    const std::uint64_t bit = std::uint64_t{1} << (rawValue(card.rank()) - 2);
    if (countWord & (bit << 32))
        countWord |= bit << 48;
    else if (countWord & (bit << 16))
        countWord |= bit << 32;
    else if (countWord & bit)
        countWord |= bit << 16;
    else
        countWord |= bit;
    suitWord |= bit << (16 * rawValue(card.suit()));
}

// The mask algorithm: the reference definition of every result.
HandResult evaluateMasks(std::uint64_t countWord, std::uint64_t suitWord);

// Exactly five cards.
HandResult evaluate5(std::span<const Card> cards);

// Any hole and board cards; fewer than five in all give (highCard, 0).
HandResult evaluate(std::span<const Card> hole, std::span<const Card> board);

} // namespace corvane::HandEvaluator
