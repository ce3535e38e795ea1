#pragma once

#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/eval/EvalHand.h"
#include "CorvaneCore/eval/HandEvaluatorTables.h"
#include "CorvaneCore/eval/HandResult.h"
#include "CorvaneCore/eval/StraightTable.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <span>

namespace corvane::HandEvaluator {

// Ranks the best five-card hand among the given cards.
//
// The mask algorithm (evaluateMasks) defines every result. Up to seven cards, the fast path
// (rank, rank7 and value, value7) reads the same results from tables computed from it
// (HandEvaluatorTables); hot loops compare class numbers and turn them into results on request.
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

namespace detail {

constexpr std::uint32_t lane(std::uint64_t word, int k)
{
    return std::uint32_t(word >> (16 * k)) & 0xFFFF;
}

// Value of the highest rank in the mask, or 1 when the mask is empty.
constexpr int highest(std::uint32_t mask)
{
    return mask ? 14 - std::countl_zero(mask << 19) : 1;
}

constexpr std::uint32_t clearRank(std::uint32_t mask, int value)
{
    return value >= 2 ? mask & ~(1u << (value - 2)) : mask;
}

constexpr std::int64_t code(int r1, int r2, int r3, int r4, int r5)
{
    return (((std::int64_t(r1) * 15 + r2) * 15 + r3) * 15 + r4) * 15 + r5;
}

// The code of the five highest ranks of a mask, missing ranks counting as 1.
constexpr std::int64_t topFiveCode(std::uint32_t mask)
{
    int r[5];
    for (int& v : r) {
        v = highest(mask);
        mask = clearRank(mask, v);
    }
    return code(r[0], r[1], r[2], r[3], r[4]);
}

} // namespace detail

constexpr HandResult evaluateMasks(std::uint64_t countWord, std::uint64_t suitWord)
{
    using namespace detail;
    const std::uint32_t c0 = lane(countWord, 0), c1 = lane(countWord, 1), c2 = lane(countWord, 2),
                        c3 = lane(countWord, 3);

    int bestStraightFlush = 0;
    for (int s = 0; s < 4; ++s) {
        const std::uint32_t suit = lane(suitWord, s);
        if (std::popcount(suit) >= 5)
            bestStraightFlush = std::max(bestStraightFlush, bestStraightTop(suit));
    }
    if (bestStraightFlush)
        return {bestStraightFlush == 14 ? HandCategory::royalFlush : HandCategory::straightFlush, bestStraightFlush};

    if (c3) {
        const int q = highest(c3);
        const int k = highest(clearRank(c0, q));
        return {HandCategory::fourOfAKind, code(q, q, q, q, k)};
    }

    if (c2) {
        const int t = highest(c2);
        const std::uint32_t others = clearRank(c1, t);
        if (others) {
            const int p = highest(others);
            return {HandCategory::fullHouse, code(t, t, t, p, p)};
        }
    }

    std::int64_t bestFlush = -1;
    for (int s = 0; s < 4; ++s) {
        const std::uint32_t suit = lane(suitWord, s);
        if (std::popcount(suit) >= 5)
            bestFlush = std::max(bestFlush, topFiveCode(suit));
    }
    if (bestFlush >= 0)
        return {HandCategory::flush, bestFlush};

    if (const int top = bestStraightTop(c0))
        return {HandCategory::straight, top};

    if (c2) {
        const int t = highest(c2);
        std::uint32_t rest = clearRank(c0, t);
        const int k1 = highest(rest);
        rest = clearRank(rest, k1);
        const int k2 = highest(rest);
        return {HandCategory::threeOfAKind, code(t, t, t, k1, k2)};
    }

    if (!c1)
        return {HandCategory::highCard, topFiveCode(c0)};

    if (std::popcount(c1) >= 2) {
        const int p1 = highest(c1);
        const int p2 = highest(clearRank(c1, p1));
        const int k = highest(clearRank(clearRank(c0, p1), p2));
        return {HandCategory::twoPair, code(p1, p1, p2, p2, k)};
    }

    const int p = highest(c1);
    std::uint32_t rest = clearRank(c0, p);
    const int k1 = highest(rest);
    rest = clearRank(rest, k1);
    const int k2 = highest(rest);
    rest = clearRank(rest, k2);
    const int k3 = highest(rest);
    return {HandCategory::onePair, code(p, p, k1, k2, k3)};
}

// The tables of the fast path, built on first use. Declared const (as glibc declares
// __errno_location): every call gives the same tables and nothing else changes, so a loop's
// calls fold into one and its hot path carries no first-use check.
[[gnu::const]] const HandEvaluatorTables& tables() noexcept;

namespace detail {

// The suit holding five or more of a hand's cards, given its key (which has such a suit).
inline int flushSuit(std::uint64_t key)
{
    // Suit s sets bit 4s + 3 of the counters (read apart from the caller's test, which then
    // needs no copy of the key).
    return std::countr_zero(std::uint32_t(key >> EvalHand::SUIT_SHIFT) & 0x8888) >> 2;
}

// The class number of a hand holding five or more cards of one suit.
inline HandRank flushRank(const HandEvaluatorTables& t, std::uint64_t key, CardMask cards)
{
    return t.flush[EvalHand::suitRanks(cards, flushSuit(key))];
}

// Two independent loads: the low part is the key's low 16 bits, the high part its top bits.
inline std::size_t multisetIndex(const HandEvaluatorTables& t, int n, std::uint64_t key)
{
    static_assert(EvalHand::LOW_SHIFT == 0 && EvalHand::SUIT_SHIFT == 16);
    return std::size_t(t.lowBlock[n - 5][std::uint16_t(key)]) + t.highRank[key >> EvalHand::HIGH_SHIFT];
}

// Card i's rank bit in the 16-bit lane of its suit. Summed over seven cards like their keys, it
// holds each suit's ranks, fewer steps than gathering one suit's bits from the card mask.
inline constexpr std::array<std::uint64_t, CARD_NB> suitLaneBits = [] {
    std::array<std::uint64_t, CARD_NB> bits{};
    for (int i = 0; i < CARD_NB; ++i)
        bits[i] = std::uint64_t{1} << (16 * (i % SUIT_NB) + i / SUIT_NB);
    return bits;
}();

// The class number of seven cards holding a flush, given their key. Inline: a flush is rare, so
// the branch to it is mispredicted nearly every time it is taken, and a call on top of that
// restart costs more than the registers the inlined sum takes from the common path.
inline HandRank flushRank7(const HandEvaluatorTables& t, const Card* cards, std::uint64_t key)
{
    std::uint64_t lanes = 0;
    for (int i = 0; i < 7; ++i)
        lanes += suitLaneBits[cards[i].index()];
    return t.flush[std::uint16_t(lanes >> (16 * flushSuit(key)))];
}

} // namespace detail

// The result a class number stands for.
inline HandValue valueOf(HandRank rank)
{
    return tables().values[rank];
}

// Exactly seven cards: the fastest path. A loop that takes the tables once and passes them in
// keeps no call in its body, so nothing forces its registers out to memory.
inline HandRank rank7(const HandEvaluatorTables& t, const EvalHand& hand)
{
    assert(hand.size() == 7);
    const std::uint64_t key = hand.key();
    if (key & EvalHand::FLUSH_BITS) [[unlikely]]
        return detail::flushRank(t, key, hand.cards());
    return t.ranks7[detail::multisetIndex(t, 7, key)];
}

inline HandRank rank7(const EvalHand& hand)
{
    return rank7(tables(), hand);
}

// Seven distinct cards given as they are, with no hand built first: only the key is summed,
// two cards a read, and the rare flush reads the cards again for its suit, so nothing else
// stays live.
inline HandRank rank7(const HandEvaluatorTables& t, const Card* cards)
{
    const std::uint64_t key = EvalHand().key() + t.pairKeys[pairIndex(cards)] + t.pairKeys[pairIndex(cards + 2)] +
                              t.pairKeys[pairIndex(cards + 4)] + EvalHand::keyOf(cards[6]);
    if (key & EvalHand::FLUSH_BITS) [[unlikely]]
        return detail::flushRank7(t, cards, key);
    return t.ranks7[detail::multisetIndex(t, 7, key)];
}

inline HandRank rank7(const Card* cards)
{
    return rank7(tables(), cards);
}

// Many hands of seven distinct cards each: ranks[i] is rank7 of hands[i] (ranks holds at least as
// many entries as hands). Faster per hand than a call each where the processor has the vector
// instructions: the keys of four or eight hands are summed at once, and the table reads of a run
// of hands then go out together, with no key summing between them to hold them up.
void rank7(const HandEvaluatorTables& t, std::span<const std::array<Card, 7>> hands, std::span<HandRank> ranks);

namespace detail {

// How the batch sums its keys: one hand at a time, four hands abreast (AVX2) or eight abreast
// (AVX-512 with byte permutations). The batch takes the widest the processor runs; each one is
// named so that it can be checked on its own.
enum class BatchWidth { one = 1, four = 4, eight = 8 };

BatchWidth widestBatch() noexcept;

// The batch summing keys at a width the processor runs (at most widestBatch()).
void rank7Batch(const HandEvaluatorTables& t, std::span<const std::array<Card, 7>> hands, HandRank* ranks,
                BatchWidth width);

} // namespace detail

// The class number of seven cards' ranks alone, given their key word: what they are worth when
// no suit holds five of them, whatever the suits say.
inline HandRank rank7IgnoringSuits(const HandEvaluatorTables& t, std::uint64_t key)
{
    return t.ranks7[detail::multisetIndex(t, 7, key)];
}

inline HandRank rank7IgnoringSuits(std::uint64_t key)
{
    return rank7IgnoringSuits(tables(), key);
}

// The same for many key words of seven cards each: ranks[i] for keys[i]. The loop holds nothing
// but the table reads, so those of many hands are in flight at once; a caller ranks the few
// hands whose keys hold a flush apart (detail::flushRank).
inline void rank7IgnoringSuits(const HandEvaluatorTables& t, std::span<const std::uint64_t> keys, HandRank* ranks)
{
    for (std::size_t i = 0; i < keys.size(); ++i)
        ranks[i] = rank7IgnoringSuits(t, keys[i]);
}

// Five to seven cards; fewer than five give 0.
inline HandRank rank(const EvalHand& hand)
{
    const int n = hand.size();
    if (n < 5)
        return 0;
    const HandEvaluatorTables& t = tables();
    const std::uint64_t key = hand.key();
    if (key & EvalHand::FLUSH_BITS)
        return detail::flushRank(t, key, hand.cards());
    const std::size_t index = detail::multisetIndex(t, n, key);
    return n == 7 ? t.ranks7[index] : n == 6 ? t.ranks6[index] : t.ranks5[index];
}

// Exactly seven cards, as a result.
inline HandValue value7(const EvalHand& hand)
{
    return valueOf(rank7(hand));
}

// Five to seven cards; fewer than five give (highCard, 0).
inline HandValue value(const EvalHand& hand)
{
    return valueOf(rank(hand));
}

// Exactly five cards.
HandResult evaluate5(std::span<const Card> cards);

// Any hole and board cards; fewer than five in all give (highCard, 0).
HandResult evaluate(std::span<const Card> hole, std::span<const Card> board);

} // namespace corvane::HandEvaluator
