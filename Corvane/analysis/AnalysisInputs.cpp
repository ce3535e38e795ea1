#include "Corvane/analysis/AnalysisInputs.h"

#include <algorithm>

namespace corvane {

bool AnalysisInputs::flopIsKnown(const BoardAnalyzer::Board& board)
{
    const auto flopEnd = board.begin() + std::ptrdiff_t(std::min<std::size_t>(board.size(), 3));
    return std::all_of(board.begin(), flopEnd, [](const auto& entry) { return entry.has_value(); });
}

} // namespace corvane
