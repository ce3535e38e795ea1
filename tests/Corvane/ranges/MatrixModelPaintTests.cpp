#include "Corvane/ranges/HandRankingCache.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/QuickSelect.h"
#include "tests/Corvane/ranges/MatrixModelTestSupport.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

using Cell = MatrixModel::Cell;

constexpr int QQ = 28;

class MatrixModelPaint : public EditingTest {};

std::vector<int> indexes(const std::vector<Cell>& cells)
{
    std::vector<int> list;
    for (const Cell& cell : cells)
        list.push_back(cell.row * 13 + cell.col);
    return list;
}

} // namespace

TEST_F(MatrixModelPaint, ToggleFillsAnEmptyCellAndEmptiesOneWithAnyWeight)
{
    int pushes = 0;
    const auto connection = mirror->cellsChanged.connect([&] { ++pushes; });
    model.toggle(0, 1);
    EXPECT_EQ(weightOf(AKs), 1.0);
    EXPECT_EQ(mirror->cell(0, 1).weight, 1.0);
    EXPECT_EQ(pushes, 1);

    WeightedRange range;
    range.set(combo("AsKh"), 0.1);
    model.setWeighted(range);
    model.toggle(1, 0);
    EXPECT_EQ(weightOf(AKo), 0.0);
    EXPECT_EQ(model.weighted().size(), 0);
}

TEST_F(MatrixModelPaint, LockedCellsAreRefusedAndTheRestIsPainted)
{
    model.setGroups({group(u"Premium", {AA}, true)});
    model.recompose();
    int refusals = 0;
    QObject::connect(&model, &MatrixModel::paintRefusalChanged, [&] { ++refusals; });
    MatrixModel::setFrequencyClipboard(FrequencyClipboard(std::vector<double>{0.5}));
    const auto order = HandRanking::cachedOrder(HandRankingMode::sklanskyChubukov);
    const auto aces = std::find(order.begin(), order.end(), HandClassRef{0, 0});

    model.toggle(0, 0);
    model.removeCell(0, 0);
    model.paintCells(std::vector<Cell>{{0, 0}});
    model.pasteFrequency(std::vector<Cell>{{0, 0}});
    model.fillDownTo(aces->row, aces->col, std::vector<HandClassRef>(order.begin(), std::next(aces)));
    EXPECT_TRUE(model.weighted().isEmpty());
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(refusals, 5);
    ASSERT_TRUE(model.paintRefusal());
    EXPECT_EQ(model.paintRefusal()->groupName, u"Premium"_s);
    EXPECT_EQ(model.groups()[0].cells, (std::set<int>{AA}));

    model.paintCells(std::vector<Cell>{{0, 0}, {1, 1}});
    EXPECT_EQ(weightOf(AA), 0.0);
    EXPECT_EQ(weightOf(KK), 1.0);
    EXPECT_EQ(refusals, 6);
    EXPECT_EQ(steps(), 1);
}

TEST_F(MatrixModelPaint, TheLockCheckNamesTheFirstLockedGroupMet)
{
    // AA lies in an unlocked group and, later in the list, a locked one.
    model.setGroups({group(u"Open", {AA}), group(u"Kings", {KK}, true), group(u"Aces", {AA}, true)});
    const std::vector<Cell> allowed = model.prepareToPaint(std::vector<Cell>{{0, 0}, {1, 1}, {2, 2}, {2, 2}});
    EXPECT_EQ(indexes(allowed), (std::vector<int>{QQ, QQ}));
    EXPECT_EQ(model.paintRefusal()->groupName, u"Aces"_s);
    // Refused cells stay in every group that held them.
    EXPECT_EQ(model.groups()[0].cells, (std::set<int>{AA}));

    model.prepareToPaint(std::vector<Cell>{{1, 1}, {0, 0}});
    EXPECT_EQ(model.paintRefusal()->groupName, u"Kings"_s);
}

TEST_F(MatrixModelPaint, PaintingAGroupedCellTakesItOutOfItsGroup)
{
    fill(AA, 0.25);
    RangeGroup half = group(u"Half", {AA, KK});
    half.frequency = 0.5;
    model.setGroups({half});
    model.recompose();
    EXPECT_EQ(model.cellWeights(0, 0).mean, 0.5);

    model.toggle(0, 0);
    EXPECT_EQ(model.groups()[0].cells, (std::set<int>{KK}));
    EXPECT_EQ(model.cellWeights(0, 0).mean, 0.0);
    EXPECT_EQ(model.composed(), RangeGroup::applySuitRules(model.weighted(), model.groups()));

    undo.undo();
    EXPECT_EQ(model.groups()[0].cells, (std::set<int>{AA, KK}));
    EXPECT_EQ(weightOf(AA), 0.25);
    EXPECT_EQ(mirror->cell(0, 0).weight, 0.5);
}

TEST_F(MatrixModelPaint, FillDownAddsEveryClassRankedAboveTheClickedOne)
{
    fill(12 * 13 + 11, 0.3); // 32o stays as it is
    const std::vector<HandClassRef>& order = HandRanking::cachedOrder(HandRankingMode::sklanskyChubukov);
    fill(order[3].cellIndex(), 0.5);
    model.fillDownTo(order[9].row, order[9].col, order);
    for (int i = 0; i < 169; ++i) {
        SCOPED_TRACE(i);
        const int cell = order[std::size_t(i)].cellIndex();
        EXPECT_EQ(weightOf(cell), i < 10 ? 1.0 : cell == 12 * 13 + 11 ? 0.3 : 0.0);
    }
    EXPECT_EQ(&order, &HandRanking::cachedOrder(HandRankingMode::sklanskyChubukov));

    // A class missing from the order is a plain toggle.
    ASSERT_EQ(order[0], (HandClassRef{0, 0}));
    model.fillDownTo(0, 0, std::vector<HandClassRef>{{1, 1}});
    EXPECT_EQ(weightOf(AA), 0.0);
}

TEST_F(MatrixModelPaint, InvertWorksOnWholeClasses)
{
    fill(AKs, 0.5);
    WeightedRange range = model.weighted();
    range.set(combo("AsKh"), 0.2); // AKo only in part
    model.setWeighted(range);
    model.invertRange();
    EXPECT_EQ(weightOf(AKs), 0.0);
    EXPECT_EQ(weightOf(AKo), 0.0);
    EXPECT_EQ(weightOf(AA), 1.0);
    EXPECT_EQ(model.weighted().size(), 1326 - 4 - 12);
}

TEST_F(MatrixModelPaint, PaintCellsEmptiesOnlyWhenEveryCellIsFull)
{
    const std::vector<Cell>& pairs = cells(QuickSelect::pocket);
    model.paintCells(pairs);
    EXPECT_TRUE(model.allFull(pairs));
    EXPECT_EQ(model.weighted().size(), 13 * 6);

    fill(QQ, 0.5);
    model.paintCells(pairs);
    EXPECT_TRUE(model.allFull(pairs));
    model.paintCells(pairs);
    EXPECT_TRUE(model.weighted().isEmpty());
}

TEST_F(MatrixModelPaint, QuickSelectCellsTitlesAndHelp)
{
    const std::vector<int> pocket = indexes(cells(QuickSelect::pocket));
    ASSERT_EQ(pocket.size(), 13u);
    for (int r = 0; r < 13; ++r)
        EXPECT_EQ(pocket[std::size_t(r)], r * 14);

    const std::vector<Cell>& suited = cells(QuickSelect::suited);
    EXPECT_EQ(suited.size(), 78u);
    EXPECT_TRUE(std::all_of(suited.begin(), suited.end(), [](const Cell& c) { return c.row < c.col; }));
    EXPECT_TRUE(std::is_sorted(suited.begin(), suited.end(),
                               [](const Cell& a, const Cell& b) { return a.row * 13 + a.col < b.row * 13 + b.col; }));

    // Twenty broadway classes row by row, then the pairs from aces down to tens.
    const std::vector<int> broadway = indexes(cells(QuickSelect::broadway));
    ASSERT_EQ(broadway.size(), 25u);
    EXPECT_EQ(std::vector<int>(broadway.begin(), broadway.begin() + 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<int>(broadway.end() - 5, broadway.end()), (std::vector<int>{0, 14, 28, 42, 56}));

    EXPECT_EQ(cells(QuickSelect::all).size(), 169u);
    EXPECT_EQ(indexes(cells(QuickSelect::all))[20], 20);
    EXPECT_EQ(&cells(QuickSelect::suited), &suited);

    EXPECT_EQ(title(QuickSelect::all), u"All"_s);
    EXPECT_EQ(help(QuickSelect::broadway, false), u"Click: add broadway to the range"_s);
    EXPECT_EQ(help(QuickSelect::suited, true), u"Click: remove suited from the range"_s);
    EXPECT_EQ(help(QuickSelect::pocket, false), u"Click: add pocket to the range"_s);
}

TEST_F(MatrixModelPaint, CopiedFrequencyKeepsItsSharesOnAnotherCell)
{
    WeightedRange range;
    range.set(combo("AsKs"), 1);
    range.set(combo("AhKh"), 1);
    model.setWeighted(range);
    model.copyFrequency(0, 1);
    EXPECT_EQ(MatrixModel::frequencyClipboard(), FrequencyClipboard(std::vector<double>{1, 1, 0, 0}));
    EXPECT_EQ(steps(), 0);

    model.pasteFrequency(std::vector<Cell>{{0, 0}});
    const ClassCombos& aces = ClassMeta::cellCombos(AA);
    std::vector<double> weights;
    for (const int index : aces)
        weights.push_back(model.weighted().weightAt(index));
    EXPECT_EQ(weights, (std::vector<double>{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(undo.undoActionName(), u"Paste Frequency"_s);

    MatrixModel::setFrequencyClipboard(std::nullopt);
    const WeightedRange before = model.weighted();
    model.pasteFrequency(std::vector<Cell>{{1, 1}});
    EXPECT_EQ(model.weighted(), before);
    EXPECT_EQ(steps(), 1);
}

TEST_F(MatrixModelPaint, WholeRangeReplacements)
{
    model.fillAll(1);
    EXPECT_EQ(model.weighted().size(), 1326);
    EXPECT_EQ(steps(), 0);
    model.fillAll(0);
    EXPECT_TRUE(model.weighted().isEmpty());

    model.applyRangeString(u"QQ+, AKs, zz9, 55:0.25"_s);
    EXPECT_EQ(model.weighted().size(), 18 + 4 + 6);
    EXPECT_EQ(weightOf(QQ), 1.0);
    EXPECT_EQ(weightOf(9 * 14), 0.25);

    // A matrix that is not 13 by 13 empties the range, as one step.
    model.applyTopPercent({{1.0}});
    EXPECT_TRUE(model.weighted().isEmpty());
    EXPECT_EQ(steps(), 2);
    // The groups stay: grouped cells keep their frequency after a clear.
    model.setGroups({group(u"Aces", {AA})});
    model.clearRange();
    EXPECT_EQ(model.totalWeight(), 6.0);
}

TEST_F(MatrixModelPaint, SelectionChangesOnlyWhenItDiffers)
{
    int changes = 0;
    QObject::connect(&model, &MatrixModel::selectedCellsChanged, [&] { ++changes; });
    model.toggleSelection(1, 1);
    model.toggleSelection(0, 2);
    EXPECT_EQ(indexes(model.selectedCellList()), (std::vector<int>{2, KK}));
    model.setSelection(std::vector<Cell>{{1, 1}}, true);
    model.setSelection(std::vector<Cell>{{5, 5}}, false);
    EXPECT_EQ(changes, 2);
    model.setSelection(MatrixModel::cellsInColumn(1), true);
    EXPECT_EQ(model.selectedCells().size(), 14u);
    model.setSelection(MatrixModel::cellsInRow(0), false);
    EXPECT_EQ(model.selectedCells().size(), 12u);
    model.toggleSelection(1, 1);
    EXPECT_EQ(model.selectedCells().size(), 11u);
    model.clearSelection();
    model.clearSelection();
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(steps(), 0);
}
