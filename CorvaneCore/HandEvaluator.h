#pragma once

#include "CorvaneCore/Card.h"
#include "CorvaneCore/EvalHand.h"
#include "CorvaneCore/HandEvaluatorTables.h"
#include "CorvaneCore/HandResult.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <span>

namespace corvane::HandEvaluator {

// Ranks the best five-card hand among the given cards.
//
// The mask algorithm (evaluateMasks) defines every result. Up to seven cards, the fast path
// reads the same results from tables built from it on first use (see HandEvaluatorTables).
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

// The tables of the fast path, built on first use.
inline const HandEvaluatorTables& tables()
{
    static const HandEvaluatorTables t;
    return t;
}

namespace detail {

// The result of a hand holding five or more cards of one suit.
inline HandValue flushValue(const HandEvaluatorTables& t, const EvalHand& hand, std::uint64_t flushBits)
{
    // Suit s sets key bit SUIT_SHIFT + 4s + 3; its rank lane starts at bit 16s.
    const int lane = 4 * (std::countr_zero(flushBits) - EvalHand::SUIT_SHIFT - 3);
    return t.flush[(hand.suitRanks() >> lane) & 0x1FFF];
}

inline std::uint32_t lowRankOf(const HandEvaluatorTables& t, std::uint64_t key)
{
    return t.lowRank[(key >> EvalHand::LOW_SHIFT) & EvalHand::LOW_FIELD];
}

inline std::uint64_t highKeyOf(std::uint64_t key) { return (key >> EvalHand::HIGH_SHIFT) & EvalHand::HIGH_FIELD; }

} // namespace detail

// Exactly seven cards: the fastest path.
inline HandValue value7(const EvalHand& hand)
{
    assert(hand.size() == 7);
    const HandEvaluatorTables& t = tables();
    const std::uint64_t key = hand.key();
    if (const std::uint64_t flushBits = key & EvalHand::FLUSH_BITS) [[unlikely]]
        return detail::flushValue(t, hand, flushBits);
    return t.values7[t.highBlock[2][detail::highKeyOf(key)] + detail::lowRankOf(t, key)];
}

// Five to seven cards; fewer than five give (highCard, 0).
inline HandValue value(const EvalHand& hand)
{
    const int n = hand.size();
    if (n < 5)
        return pack({HandCategory::highCard, 0});
    const HandEvaluatorTables& t = tables();
    const std::uint64_t key = hand.key();
    if (const std::uint64_t flushBits = key & EvalHand::FLUSH_BITS)
        return detail::flushValue(t, hand, flushBits);
    const std::uint32_t index = t.highBlock[n - 5][detail::highKeyOf(key)] + detail::lowRankOf(t, key);
    return n == 7 ? t.values7[index] : n == 6 ? t.values6[index] : t.values5[index];
}

// Exactly five cards.
HandResult evaluate5(std::span<const Card> cards);

// Any hole and board cards; fewer than five in all give (highCard, 0).
HandResult evaluate(std::span<const Card> hole, std::span<const Card> board);

} // namespace corvane::HandEvaluator
