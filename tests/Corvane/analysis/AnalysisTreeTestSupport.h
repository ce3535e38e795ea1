#pragma once

#include "Corvane/analysis/AnalysisCategorySets.h"
#include "Corvane/analysis/AnalysisSettingsReader.h"
#include "Corvane/analysis/AnalysisShown.h"
#include "Corvane/ranges/StrengthGroupsState.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/board/BlankFill.h"
#include "CorvaneCore/board/BoardAnalyzer.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvaneCore/ranges/RangeParser.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace corvane::test {

// "?" is the Unknown card.
inline BoardAnalyzer::Board treeBoard(const std::vector<std::string_view>& texts)
{
    BoardAnalyzer::Board board;
    for (std::string_view text : texts)
        board.push_back(Card::from(text));
    return board;
}

// The combinations of a range string, each at its cell's weight.
inline std::vector<WeightedCombination> treeCombos(std::string_view range)
{
    HandRange grid;
    RangeParser::parse(range, grid);
    return grid.allWeightedCombos();
}

// "AhKh" and the like at full weight.
inline std::vector<WeightedCombination> exactCombos(std::initializer_list<std::string_view> texts)
{
    std::vector<WeightedCombination> combos;
    for (std::string_view text : texts)
        combos.emplace_back(HandCombo(*Card::from(text.substr(0, 2)), *Card::from(text.substr(2, 2))), 1.0);
    return combos;
}

// All 1,326 combinations at full weight.
inline std::vector<WeightedCombination> fullRangeCombos()
{
    std::vector<WeightedCombination> combos;
    for (int index = 0; index < COMBO_NB; ++index)
        combos.emplace_back(HandCombo::fromIndex(index), 1.0);
    return combos;
}

// The result the pipeline publishes for the combinations on the board with the dead cards
// taken out: averaged totals and no context with an Unknown card or one or two cards,
// otherwise the categorisation's context with the Analysis's own sets for the settings.
inline AnalysisShown recordedResult(const BoardAnalyzer::Board& board, const std::vector<WeightedCombination>& combos,
                                    const AnalysisSettingsReader& settings, CardMask dead = 0,
                                    const StrengthGroupsState& groups = {})
{
    AnalysisShown shown;
    shown.inputs.board = board;
    shown.inputs.dead = dead;
    shown.inputs.rangeEmpty = combos.empty();
    for (const WeightedCombination& entry : combos)
        if (!(entry.first.mask() & dead))
            shown.inputs.combos.push_back(entry);

    const std::vector<Card> placed = AnalysisInputs::placedCards(board);
    if (AnalysisInputs::holdsUnknown(board)) {
        shown.stats = BlankFill::stats(board, shown.inputs.combos, dead, nullptr, {});
        return shown;
    }
    const BoardAnalysis analysis = BoardAnalyzer::analysis(placed, shown.inputs.combos, {});
    shown.stats = analysis.stats;
    if (board.empty())
        shown.context = preflopContext(shown.inputs.combos, groups.classifier());
    else if (placed.size() >= 3)
        shown.context = sectionSets(blockerFacets(derivedCategories(analysis.context), placed),
                                    AnalysisCatalog::sectionKeyMap(settings.sectionSettings(placed)));
    return shown;
}

// A spot that shows a recorded result, or none, over an analyzer of its own.
class RecordedSpot final : public AnalysedSpot {
public:
    RecordedSpot() : mAnalyzer(std::make_shared<BoardAnalyzer>(false, nullptr, mExecutor)) {}

    const std::optional<AnalysisShown>& analysisShown() const override { return shown; }
    const std::shared_ptr<BoardAnalyzer>& analyzer() const override { return mAnalyzer; }

    std::optional<AnalysisShown> shown;

private:
    InlineExecutor mExecutor;
    std::shared_ptr<BoardAnalyzer> mAnalyzer;
};

} // namespace corvane::test
