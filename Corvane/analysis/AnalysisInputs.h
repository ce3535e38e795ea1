#pragma once

#include "CorvaneCore/board/BoardAnalyzer.h"

namespace corvane {

// What an Analysis result depends on. For now only the board predicate that the equity, Next
// Card and Analysis models share.
struct AnalysisInputs {
    // False when a flop entry of the analyzer board is the Unknown card; an Unknown turn or
    // river, and an empty board, pass.
    static bool flopIsKnown(const BoardAnalyzer::Board& board);
};

} // namespace corvane
