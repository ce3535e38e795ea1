#pragma once

#include "CorvaneCore/board/CategoryMap.h"
#include "CorvaneCore/board/HandStats.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/CardMask.h"
#include "CorvaneCore/cards/HandCombo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace corvane {
class WeightedRange;
}

// Sorts every combination of a weighted range on a board of 0 to 5 cards into the hand
// categories of HandStats: made hands, hands that only play the board, draws, and the classes
// of hands without a made hand, absolute and relative. A combination adds its weight to every
// category whose test it meets and, when asked, is recorded under each category's key.
//
// What depends on the board alone (its hand, rank counts, nut straight, blocker sets, and the
// straight and pair facts of each pair of hole ranks) is worked out once per call; each
// combination then costs one table evaluation and a few mask tests. Pure and thread-safe.
namespace corvane::BoardCategorizer {

using WeightedCombo = std::pair<HandCombo, double>;

struct Categorization {
    HandStats stats;
    // Empty unless members were recorded.
    CategoryMap members;
    // The input combinations that share no card with the board or the villain, in input order.
    std::vector<WeightedCombo> validCombos;
};

// board: the cards in dealing order, three for the flop, four the turn, five the river.
// Every card of every villain combination is dead, whatever its weight. A combination of
// weight 0 is analysed like any other. An empty board gives only totalCombos.
Categorization categorize(std::span<const Card> board, std::span<const WeightedCombo> villain,
                          std::span<const WeightedCombo> combos, bool recordMembers);

// The totals of categorize for a range whose combinations touching dead are left out, without
// allocating: for loops that categorise many boards.
HandStats stats(std::span<const Card> board, CardMask dead, const WeightedRange& range);

// The totals of categorize with no villain and no members, without allocating.
HandStats stats(std::span<const Card> board, std::span<const WeightedCombo> combos);

// The HandStats fields, as bits by their position in handStatsFields, that a combination adds
// its weight to.
using FieldMask = std::array<std::uint64_t, 2>;

// For each combination, the fields the totals of stats add its weight to, totalCombos
// included; none for one that shares a card with the board. Without allocating.
void fieldsHit(std::span<const Card> board, std::span<const WeightedCombo> combos, std::span<FieldMask> out);

// fieldsHit for one list of combinations on board after board: what their ranks make of a
// board's ranks is worked out once for every board of the same ranks, so a loop over many
// boards pays for it a few hundred times rather than once a board. With keyFlops, each
// combination's fields on a flop of three distinct cards are kept by what the flop's cards are
// to it, one of FLOP_KEY_NB keys, which pays when a loop deals several times as many flops.
// Not thread-safe; one per thread.
class RepeatedBoards {
public:
    static constexpr int FLOP_KEY_NB = 455 * 7;

    explicit RepeatedBoards(std::span<const WeightedCombo> combos, bool keyFlops = false);
    ~RepeatedBoards();
    RepeatedBoards(const RepeatedBoards&) = delete;
    RepeatedBoards& operator=(const RepeatedBoards&) = delete;

    void fieldsHit(std::span<const Card> board, std::span<FieldMask> out);

    // With keyFlops, on a flop of three distinct cards, for each combination the entry of what
    // it hits: an entry stands for one combination and the same fields on every flop it is
    // given for, and 0 for none (the combination shares a card with the flop). Entries are
    // numbered from 1 in order of first use.
    void entriesHit(std::span<const Card> flop, std::span<std::uint32_t> out);

    // One more than the last entry given so far.
    std::size_t entryCount() const;
    const FieldMask& fieldsOf(std::uint32_t entry) const;
    // The position of an entry's combination in the list.
    std::size_t comboOf(std::uint32_t entry) const;

    struct Store;

private:
    std::span<const WeightedCombo> mCombos;
    bool mKeyFlops;
    std::unique_ptr<Store> mStore;
};

} // namespace corvane::BoardCategorizer
