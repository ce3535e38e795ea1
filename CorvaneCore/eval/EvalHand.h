#pragma once

#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/CardMask.h"

#include <array>
#include <cassert>
#include <cstdint>

namespace corvane {

// A set of up to seven distinct cards in the additive form the evaluator's fast path reads:
// a key word, to which each card adds its own key, and the card mask. The two are separate
// scalars: only a flush reads the mask, so the compiler moves the mask's work into that rare
// branch and the common path adds keys alone. A board's hand is folded once and each holding
// added to a copy of it; fastest when the holding too is folded once into a hand of its own, so
// each evaluation adds one hand to another.
//
// Key word, one field per purpose; no field can carry into the next for seven cards, and each
// field the lookup reads comes out in one instruction (a zero-extension, a test, a shift):
//   bits  0-13  low part: the sum of RANK_WEIGHTS over the cards of ranks deuce...seven
//   bits 16-31  one 4-bit counter per suit, starting at 3, so a suit's fifth card sets bit 3
//   bits 32-35  the number of cards
//   bits 47-63  high part: the same sum over eight...ace
class EvalHand {
public:
    // The first rank position of each part of the rank counts.
    static constexpr int LOW_FIRST = 0;
    static constexpr int HIGH_FIRST = 6;
    static constexpr int LOW_SHIFT = 0;
    static constexpr int SUIT_SHIFT = 16;
    static constexpr int SIZE_SHIFT = 32;
    static constexpr int HIGH_SHIFT = 47;
    // Each part's weights, the i-th for the part's i-th rank: the smallest, taken in turn, under
    // which every multiset of at most seven cards (four of a rank) has a sum of its own. Smaller
    // than powers of five, so the tables indexed by the parts' sums are smaller too.
    static constexpr std::array<std::uint32_t, 7> RANK_WEIGHTS = {1, 5, 24, 112, 521, 2247, 9244};
    // One more than each part's largest sum (four of its top rank, three of the next).
    static constexpr std::uint64_t LOW_KEY_NB = 4 * 2247 + 3 * 521 + 1;
    static constexpr std::uint64_t HIGH_KEY_NB = 4 * 9244 + 3 * 2247 + 1;
    static constexpr std::uint64_t SUIT_BIAS = std::uint64_t{0x3333} << SUIT_SHIFT;
    static constexpr std::uint64_t FLUSH_BITS = std::uint64_t{0x8888} << SUIT_SHIFT;
    static constexpr int MAX_SIZE = 7;

    constexpr EvalHand() = default;

    static constexpr EvalHand of(Card card) { return EvalHand() + card; }

    constexpr EvalHand& operator+=(Card card)
    {
        assert(!(cards() & card.mask()) && size() < MAX_SIZE);
        mKey += cardKeys[card.index()];
        mCards |= card.mask();
        return *this;
    }

    constexpr EvalHand operator+(Card card) const { return EvalHand(*this) += card; }

    // The union of two disjoint sets of at most seven cards in all.
    constexpr EvalHand operator+(const EvalHand& other) const
    {
        assert(!(cards() & other.cards()) && size() + other.size() <= MAX_SIZE);
        return EvalHand(mKey + other.mKey - SUIT_BIAS, mCards | other.mCards);
    }

    // What one card adds to the key word.
    static constexpr std::uint64_t keyOf(Card card) { return cardKeys[card.index()]; }

    constexpr int size() const { return int(key() >> SIZE_SHIFT) & 0xF; }

    constexpr std::uint64_t key() const { return mKey; }
    constexpr CardMask cards() const { return mCards; }

    // The rank bits (deuce bit 0) of the cards of one suit in a card mask.
    static constexpr std::uint32_t suitRanks(CardMask cards, int suit)
    {
        // Card bit 4r + suit goes to bit r, by merging neighbours in ever wider steps.
        std::uint64_t x = (cards >> suit) & 0x1111111111111;
        x = (x | x >> 3) & 0x0303030303030303;
        x = (x | x >> 6) & 0x000F000F000F000F;
        x = (x | x >> 12) & 0x000000FF000000FF;
        return std::uint32_t(x | x >> 24) & 0x1FFF;
    }

    constexpr bool operator==(const EvalHand& other) const { return key() == other.key() && cards() == other.cards(); }

private:
    constexpr EvalHand(std::uint64_t key, CardMask cards) : mKey(key), mCards(cards) {}

    // What one card adds to the key word.
    static constexpr std::uint64_t cardKey(int index)
    {
        const int rank = index / SUIT_NB, suit = index % SUIT_NB;
        const int first = rank >= HIGH_FIRST ? HIGH_FIRST : LOW_FIRST;
        const std::uint64_t weight = RANK_WEIGHTS[rank - first];
        return (weight << (first == HIGH_FIRST ? HIGH_SHIFT : LOW_SHIFT)) +
               (std::uint64_t{1} << (SUIT_SHIFT + 4 * suit)) + (std::uint64_t{1} << SIZE_SHIFT);
    }

    static const std::array<std::uint64_t, CARD_NB> cardKeys;

    std::uint64_t mKey = SUIT_BIAS;
    CardMask mCards = 0;
};

inline constexpr std::array<std::uint64_t, CARD_NB> EvalHand::cardKeys = [] {
    std::array<std::uint64_t, CARD_NB> keys{};
    for (int i = 0; i < CARD_NB; ++i)
        keys[i] = cardKey(i);
    return keys;
}();

} // namespace corvane
