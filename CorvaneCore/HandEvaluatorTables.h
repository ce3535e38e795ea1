#pragma once

#include "CorvaneCore/EvalHand.h"
#include "CorvaneCore/HandResult.h"

#include <array>
#include <cstdint>

namespace corvane {

// The evaluator's lookup tables, computed from the mask algorithm so that they give its results.
//
// A hand without a flush is worth what its rank counts are worth. Its rank multiset splits into
// a low part (deuce...eight, base-5 key in EvalHand's low field) and a high part (nine...ace).
// For n cards, the multisets are laid out in blocks, one per high part, each holding every low
// part of the remaining size; so the dense index of a multiset is
//     highBlock[n - 5][high key] + lowRank[low key],
// two independent loads, and valuesN holds the result there. With at most seven cards a suit of
// five or more beats every hand without a straight flush, so the flush table, indexed by that
// suit's rank bits, gives the whole result.
struct HandEvaluatorTables {
    static constexpr int MULTISET5_NB = 6175;
    static constexpr int MULTISET6_NB = 18395;
    static constexpr int MULTISET7_NB = 49205;

    // Builds every table (some 580 KB: too large for a stack).
    HandEvaluatorTables();

    std::array<std::uint16_t, EvalHand::LOW_KEY_NB> lowRank{};
    std::array<std::array<std::uint16_t, EvalHand::HIGH_KEY_NB>, 3> highBlock{};
    std::array<HandValue, MULTISET5_NB> values5{};
    std::array<HandValue, MULTISET6_NB> values6{};
    std::array<HandValue, MULTISET7_NB> values7{};
    std::array<HandValue, 1 << RANK_NB> flush{};
};

} // namespace corvane
