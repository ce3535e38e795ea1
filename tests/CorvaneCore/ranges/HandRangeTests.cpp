/*
 * Checks the 13 by 13 hand grid: what a cell derives from its position, how edits clamp and
 * announce themselves, which weight matrices are accepted, and how the grid is stored and
 * reloaded. Most edits go through CountingRange, which counts change signals, so the tests pin
 * down how often listeners run as well as the resulting weights. Persistence is checked by
 * building several grids in turn on one memory store.
 */
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "tests/CorvaneCore/support/Asserts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace corvane;

namespace {
// Members are initialised in declaration order, so range and changes must come before connection.
// The handler captures this, so an instance has to stay where it was built.
struct CountingRange {
    HandRange range;
    int changes = 0;
    Signal<>::Connection connection = range.cellsChanged.connect([this] { ++changes; });
};

// Parentheses select the count-and-value constructor of vector at both levels, giving 13 rows of
// 13 equal weights.
std::vector<std::vector<double>> grid(double value)
{
    return std::vector(13, std::vector(13, value));
}
} // namespace

TEST(RangeCell, DerivesLabelsIdsAndCounts)
{
    struct Case {
        int row, col;
        const char* label;
        int total;
    };
    // Cells on the diagonal are pairs with 6 combinations, cells to its right are suited with 4,
    // and cells below it are offsuit with 12. The higher rank comes first in the label on either
    // side.
    const Case cases[] = {{0, 0, "AA", 6},    {0, 1, "AKs", 4},    {1, 0, "AKo", 12},
                          {11, 12, "32s", 4}, {12, 11, "32o", 12}, {12, 12, "22", 6}};
    for (const auto& c : cases) {
        const RangeCell cell{c.row, c.col, 0.0};
        SCOPED_TRACE(c.label);
        EXPECT_EQ(cell.label(), c.label);
        EXPECT_EQ(cell.totalCombos(), c.total);
    }
    EXPECT_EQ((RangeCell{0, 0, 0}.id()), "0_0");
    EXPECT_EQ((RangeCell{12, 11, 0}.id()), "12_11");
    // Fractions round to the nearest whole and halves go up: 4 * 0.125 = 0.5 gives 1, and 6 * 0.25
    // = 1.5 gives 2.
    EXPECT_EQ((RangeCell{0, 1, 0.125}.selectedCombos()), 1);
    EXPECT_EQ((RangeCell{3, 3, 0.25}.selectedCombos()), 2);
    EXPECT_EQ((RangeCell{1, 0, 0.5}.selectedCombos()), 6);
}

TEST(HandRange, StartsEmptyAndSelectsAll)
{
    CountingRange r;
    EXPECT_EQ(r.range.totalSelectedCombos(), 0);
    EXPECT_EQ(r.range.percentage(), 0);
    EXPECT_TRUE(r.range.allWeightedCombos().empty());
    r.range.selectAll();
    // 13 pairs of 6, 78 suited classes of 4 and 78 offsuit classes of 12 make 78 + 312 + 936 =
    // 1326.
    EXPECT_EQ(r.range.totalSelectedCombos(), 1326);
    EXPECT_EQ(r.range.percentage(), 100);
    EXPECT_EQ(r.range.allWeightedCombos().size(), 1326u);
    r.range.clearAll();
    EXPECT_EQ(r.range.totalSelectedCombos(), 0);
    // Filling or clearing the whole grid announces one change, not one per cell.
    EXPECT_EQ(r.changes, 2);
}

TEST(HandRange, EditsClampAndAnnounceOncePerChange)
{
    CountingRange r;
    r.range.setWeight(0.4, 2, 3);
    // Toggling a partly weighted cell clears it, and the next toggle sets it to 1; the earlier 0.4
    // is not remembered.
    r.range.toggle(2, 3);
    EXPECT_EQ(r.range.cell(2, 3).weight, 0);
    r.range.toggle(2, 3);
    EXPECT_EQ(r.range.cell(2, 3).weight, 1);
    r.range.setWeight(1.7, 0, 0);
    EXPECT_EQ(r.range.cell(0, 0).weight, 1);
    r.range.setWeight(-0.2, 0, 0);
    EXPECT_EQ(r.range.cell(0, 0).weight, 0);
    r.range.setWeight(std::numeric_limits<double>::quiet_NaN(), 0, 0);
    EXPECT_EQ(r.range.cell(0, 0).weight, 0);
    // Four setWeight calls and two toggles. The NaN edit counts as well, although the cell was
    // already 0.
    EXPECT_EQ(r.changes, 6);
}

TEST(HandRange, ApplyWeightsNeedsThirteenRowsOfThirteen)
{
    CountingRange r;
    // One grid has 12 rows, the other has 13 rows with 14 entries in the fifth. Both are refused
    // outright, without a partial copy or a signal.
    auto shortGrid = grid(0.5);
    shortGrid.pop_back();
    r.range.applyWeights(shortGrid);
    auto wideRow = grid(0.5);
    wideRow[4].push_back(0.5);
    r.range.applyWeights(wideRow);
    EXPECT_EQ(r.changes, 0);
    EXPECT_EQ(r.range.totalSelectedCombos(), 0);

    // With the right shape, bad values do not cause a refusal: 3.0 is clamped to 1 and NaN becomes
    // 0, all within one change.
    auto weights = grid(0.0);
    weights[0][1] = 0.5;
    weights[5][5] = 3.0;
    weights[6][6] = std::numeric_limits<double>::quiet_NaN();
    r.range.applyWeights(weights);
    EXPECT_EQ(r.changes, 1);
    EXPECT_EQ(r.range.cell(5, 5).weight, 1);
    EXPECT_EQ(r.range.cell(6, 6).weight, 0);
}

TEST(HandRange, WeightedCombosFollowRowMajorCells)
{
    HandRange range;
    range.setWeight(0.5, 0, 1);
    const auto combos = range.allWeightedCombos();
    ASSERT_EQ(combos.size(), 4u);
    const char* expected[] = {"AsKs", "AhKh", "AdKd", "AcKc"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(combos[i].first.description(), expected[i]);
        EXPECT_EQ(combos[i].second, 0.5);
    }
    // AA is set after AKs but listed before it, because the order follows the cells and not the
    // edits.
    range.setWeight(1.0, 0, 0);
    EXPECT_EQ(range.allWeightedCombos().front().first.description(), "AhAs");
}

TEST(HandRange, PersistsOnlyWithAStore)
{
    MemoryKeyValueStore store;
    HandRange plain;
    EXPECT_FALSE(plain.persistState());
    plain.setWeight(1.0, 0, 0);
    EXPECT_EQ(store.data("handRange_v1"), std::nullopt);

    {
        // The inner scope ends this grid before the next one is built, so the weights can reach
        // loaded only through the store.
        HandRange saved(&store);
        EXPECT_TRUE(saved.persistState());
        saved.setWeight(0.25, 1, 1);
        saved.setWeight(1.0, 12, 0);
    }
    HandRange loaded(&store);
    EXPECT_EQ(loaded.cell(1, 1).weight, 0.25);
    EXPECT_EQ(loaded.cell(12, 0).weight, 1.0);
    EXPECT_EQ(loaded.cell(0, 0).weight, 0.0);

    // Valid JSON of the wrong shape and text that is no JSON both load as an empty grid instead of
    // throwing.
    store.setData("handRange_v1", "[[1,2],[3]]");
    HandRange wrongShape(&store);
    EXPECT_EQ(wrongShape.totalSelectedCombos(), 0);
    store.setData("handRange_v1", "not json");
    HandRange garbage(&store);
    EXPECT_EQ(garbage.totalSelectedCombos(), 0);
}

TEST(HandRangeDeathTest, CellEntriesAssertTheGridPosition)
{
    if (!test::ASSERTS_ON)
        GTEST_SKIP() << "asserts are compiled out";
    struct Case {
        int row;
        int col;
    };
    // Column 13 of row 0 is cell (1, 0) in memory: unchecked, an edit would land there silently.
    const Case cases[] = {{0, GRID_SIZE}, {GRID_SIZE, 0}, {-1, 0}, {0, -1}};
    HandRange range;
    // The last valid cell must pass, so that the deaths below mark the exact edge of the grid.
    EXPECT_EQ(range.cell(GRID_SIZE - 1, GRID_SIZE - 1).label(), "22");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << ", " << c.col);
        // The statement runs in a child process that is expected to die, so the edits below leave
        // this process's grid untouched.
        EXPECT_DEATH(range.cell(c.row, c.col), test::ASSERT_FAILED);
        EXPECT_DEATH(range.toggle(c.row, c.col), test::ASSERT_FAILED);
        EXPECT_DEATH(range.setWeight(1.0, c.row, c.col), test::ASSERT_FAILED);
    }
}
