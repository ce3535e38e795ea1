#pragma once

#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/eval/EvalHand.h"
#include "CorvaneCore/eval/HandResult.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Where pext is one fast instruction (BMI2, but not the first two Zen generations, which run it
// as a long microcode sequence), a pair index packs the two card indexes, each under 64, into 12
// bits, and the pair table is one dense 26 KB block spread over every cache set. Read as they are,
// the two bytes put each card's row 2 KB from the next, which crowds the entries in use into 14 of
// the level-one cache's 64 sets; that is the form elsewhere.
#if defined(__BMI2__) && !defined(__znver1__) && !defined(__znver2__)
#define CORVANE_PACKED_PAIR_INDEX 1
#include <immintrin.h>
#else
#define CORVANE_PACKED_PAIR_INDEX 0
#endif

namespace corvane {

// The evaluator's lookup tables, computed from the mask algorithm so that they give its results.
//
// A hand without a flush is worth what its rank counts are worth. The counts split into two
// parts (EvalHand's low and high fields). The multisets of n cards are laid out densely by low
// part, each low part's block holding every high part that completes the n cards; so a
// multiset's index is the sum of
//     lowBlock[n - 5][low key]   where the block of its low part starts,
//     highRank[high key]         its high part's rank among those of its size,
// two independent loads, and ranksN holds the result's class number there (two bytes, so the
// seven-card table takes half the cache a HandValue would). With at most seven cards a suit of
// five or more beats every hand without a straight flush, so the flush table, indexed by that
// suit's rank bits, gives the whole result. values turns a class number back into its result.
// pairKeys holds what two cards add to the key word, indexed by the two card bytes read as one
// 16-bit word (pairIndex, packed where that is cheap), so that seven cards laid out in a row sum
// in four reads, not seven.
struct HandEvaluatorTables {
    static constexpr int MULTISET5_NB = 6175;
    static constexpr int MULTISET6_NB = 18395;
    static constexpr int MULTISET7_NB = 49205;
    // One more than the largest pair index: two cards of index 51 each.
    static constexpr int PAIR_KEY_NB = CORVANE_PACKED_PAIR_INDEX ? (CARD_NB - 1) * 65 + 1 : (CARD_NB - 1) * 257 + 1;

    // Builds every table.
    HandEvaluatorTables();

    std::array<std::array<std::uint16_t, EvalHand::LOW_KEY_NB>, 3> lowBlock{};
    std::array<std::uint16_t, EvalHand::HIGH_KEY_NB> highRank{};
    std::array<HandRank, MULTISET5_NB> ranks5{};
    std::array<HandRank, MULTISET6_NB> ranks6{};
    std::array<HandRank, MULTISET7_NB> ranks7{};
    std::array<HandRank, 1 << RANK_NB> flush{};
    std::array<HandValue, HAND_RANK_NB> values{};
    alignas(64) std::array<std::uint64_t, PAIR_KEY_NB> pairKeys{};
};

// The index into pairKeys of the two cards starting at cards.
inline std::size_t pairIndex(const Card* cards)
{
    static_assert(sizeof(Card) == 1 && std::is_trivially_copyable_v<Card>);
    std::uint16_t bytes;
    std::memcpy(&bytes, cards, sizeof bytes);
#if CORVANE_PACKED_PAIR_INDEX
    return _pext_u64(bytes, 0x3F3F);
#else
    return bytes;
#endif
}

} // namespace corvane
