#include "Corvane/analysis/AnalysisInputs.h"

#include <algorithm>

namespace corvane {

namespace {

// Cards by rank, then suit, which is their index order; a combination's dense index follows
// its first card, then its second.
bool comboOrder(const WeightedCombination& a, const WeightedCombination& b)
{
    const int ia = a.first.index();
    const int ib = b.first.index();
    return ia != ib ? ia < ib : a.second < b.second;
}

} // namespace

bool AnalysisInputs::operator==(const AnalysisInputs& other) const
{
    return rangeEmpty == other.rangeEmpty && dead == other.dead && board == other.board &&
           sameCombos(combos, other.combos);
}

bool AnalysisInputs::sameCombos(const std::vector<WeightedCombination>& a, const std::vector<WeightedCombination>& b)
{
    if (a.size() != b.size())
        return false;
    const auto [firstA, firstB] = std::mismatch(a.begin(), a.end(), b.begin());
    if (firstA == a.end())
        return true;
    // Only the tails past the common start can differ in order.
    std::vector<WeightedCombination> restA(firstA, a.end());
    std::vector<WeightedCombination> restB(firstB, b.end());
    std::sort(restA.begin(), restA.end(), comboOrder);
    std::sort(restB.begin(), restB.end(), comboOrder);
    return restA == restB;
}

bool AnalysisInputs::flopIsKnown(const BoardAnalyzer::Board& board)
{
    const auto flopEnd = board.begin() + std::ptrdiff_t(std::min<std::size_t>(board.size(), 3));
    return std::all_of(board.begin(), flopEnd, [](const auto& entry) { return entry.has_value(); });
}

bool AnalysisInputs::holdsUnknown(const BoardAnalyzer::Board& board)
{
    return std::any_of(board.begin(), board.end(), [](const auto& entry) { return !entry.has_value(); });
}

std::vector<Card> AnalysisInputs::placedCards(const BoardAnalyzer::Board& board)
{
    std::vector<Card> cards;
    for (const auto& entry : board)
        if (entry)
            cards.push_back(*entry);
    return cards;
}

} // namespace corvane
