#pragma once

#include "CorvaneCore/Card.h"

#include <array>
#include <cassert>
#include <cstdint>

namespace corvane {

// A set of up to seven distinct cards in the additive form the evaluator's fast path reads.
// Adding a card adds its two words, so a board's hand is folded once and each holding is
// added to a copy of it.
//
// Key word, one field per purpose; no field can carry into the next for seven cards:
//   bits  0-16  base-5 digits: the count of each rank deuce...eight (digit i = rank position i)
//   bits 17-30  base-5 digits: the count of each rank nine...ace
//   bits 32-47  one 4-bit counter per suit, starting at 3, so a suit's fifth card sets bit 3
//   bits 48-51  the number of cards
// Suit word: lane s (bits 16s...16s+12) holds the rank bits present in suit s.
class EvalHand {
public:
    static constexpr int LOW_RANK_NB = 7;
    static constexpr int HIGH_RANK_NB = RANK_NB - LOW_RANK_NB;
    static constexpr int LOW_SHIFT = 0;
    static constexpr int HIGH_SHIFT = 17;
    static constexpr int SUIT_SHIFT = 32;
    static constexpr int SIZE_SHIFT = 48;
    static constexpr std::uint64_t LOW_KEY_NB = 78125;  // 5^7
    static constexpr std::uint64_t HIGH_KEY_NB = 15625; // 5^6
    static constexpr std::uint64_t LOW_FIELD = (std::uint64_t{1} << 17) - 1;
    static constexpr std::uint64_t HIGH_FIELD = (std::uint64_t{1} << 14) - 1;
    static constexpr std::uint64_t SUIT_BIAS = std::uint64_t{0x3333} << SUIT_SHIFT;
    static constexpr std::uint64_t FLUSH_BITS = std::uint64_t{0x8888} << SUIT_SHIFT;
    static constexpr int MAX_SIZE = 7;

    constexpr EvalHand() : mKey(SUIT_BIAS), mSuitRanks(0) {}

    static constexpr EvalHand of(Card card) { return EvalHand() + card; }

    constexpr EvalHand& operator+=(Card card)
    {
        const EvalHand& c = cardTable[card.index()];
        assert(!(mSuitRanks & c.mSuitRanks) && size() < MAX_SIZE);
        mKey += c.mKey;
        mSuitRanks += c.mSuitRanks;
        return *this;
    }

    constexpr EvalHand operator+(Card card) const { return EvalHand(*this) += card; }

    // The union of two disjoint sets of at most seven cards in all.
    constexpr EvalHand operator+(const EvalHand& other) const
    {
        assert(!(mSuitRanks & other.mSuitRanks) && size() + other.size() <= MAX_SIZE);
        return EvalHand(mKey + other.mKey - SUIT_BIAS, mSuitRanks + other.mSuitRanks);
    }

    constexpr int size() const { return int(mKey >> SIZE_SHIFT) & 0xF; }

    constexpr std::uint64_t key() const { return mKey; }
    constexpr std::uint64_t suitRanks() const { return mSuitRanks; }

    constexpr bool operator==(const EvalHand&) const = default;

private:
    constexpr EvalHand(std::uint64_t key, std::uint64_t suitRanks) : mKey(key), mSuitRanks(suitRanks) {}

    // What one card adds to each word (no suit bias).
    static constexpr EvalHand cardPart(int index)
    {
        const int rank = index / SUIT_NB, suit = index % SUIT_NB;
        std::uint64_t rankDigit = 1;
        for (int r = rank % LOW_RANK_NB; r > 0; --r)
            rankDigit *= 5;
        const int rankShift = rank < LOW_RANK_NB ? LOW_SHIFT : HIGH_SHIFT;
        return EvalHand((rankDigit << rankShift) + (std::uint64_t{1} << (SUIT_SHIFT + 4 * suit)) +
                            (std::uint64_t{1} << SIZE_SHIFT),
                        std::uint64_t{1} << (rank + 16 * suit));
    }

    static const std::array<EvalHand, CARD_NB> cardTable;

    std::uint64_t mKey;
    std::uint64_t mSuitRanks;
};

inline constexpr std::array<EvalHand, CARD_NB> EvalHand::cardTable = [] {
    std::array<EvalHand, CARD_NB> table{};
    for (int i = 0; i < CARD_NB; ++i)
        table[i] = cardPart(i);
    return table;
}();

} // namespace corvane
