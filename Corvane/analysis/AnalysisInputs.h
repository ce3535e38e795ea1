#pragma once

#include "Corvane/ranges/DeadCardFilter.h"
#include "CorvaneCore/board/BoardAnalyzer.h"
#include "CorvaneCore/cards/CardMask.h"

#include <vector>

namespace corvane {

// What an Analysis result depends on: the analyzer board in slot order up to the first empty
// slot (an absent entry for the Unknown card), the analysed seat's weighted combinations
// without those holding a dead card, the dead cards, and whether the seat's range held no
// combination at all before the dead cards were taken out.
struct AnalysisInputs {
    BoardAnalyzer::Board board;
    std::vector<WeightedCombination> combos;
    CardMask dead = 0;
    bool rangeEmpty = true;

    // Combination lists are equal when they hold the same (combination, weight) pairs in any
    // order. They are compared in place first, and sorted only from the first difference on.
    bool operator==(const AnalysisInputs& other) const;

    // False when a flop entry of the analyzer board is the Unknown card; an Unknown turn or
    // river, and an empty board, pass.
    static bool flopIsKnown(const BoardAnalyzer::Board& board);
    // Whether any entry of the analyzer board is the Unknown card.
    static bool holdsUnknown(const BoardAnalyzer::Board& board);
    // The board's cards without its Unknown entries, in board order.
    static std::vector<Card> placedCards(const BoardAnalyzer::Board& board);
    // The same pairs, in any order.
    static bool sameCombos(const std::vector<WeightedCombination>& a, const std::vector<WeightedCombination>& b);
};

} // namespace corvane
