/*
 * Checks how weights enter a WeightedRange and how it converts to and from the HandRange grid.
 * Weights arrive through set, the map constructor or a grid, and are read back through the
 * subscript, size, combos or a comparison of whole ranges. A stored weight lies above 0 and at
 * most 1, and a combination without an entry reads as 0. Most comparisons of doubles are exact, so
 * a change in the order of arithmetic can fail them.
 */
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvaneCore/ranges/WeightedRange.h"
#include "tests/CorvaneCore/support/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace corvane;
using corvane::test::combo;
using corvane::test::rangeOf;

TEST(WeightedRange, SubscriptClampsAndRemoves)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double weight;
        double stored;
    };
    const Case cases[] = {
        {0.5, 0.5},  {1.0, 1.0},  {1.7, 1.0},          {1e-300, 1e-300}, {0.0, 0.0},
        {-0.0, 0.0}, {-0.2, 0.0}, {std::nan(""), 0.0}, {inf, 1.0},       {-inf, 0.0},
    };
    const HandCombo akh = combo("AhKh");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        WeightedRange range;
        range.set(combo("QsQh"), 0.25);
        range.set(akh, 0.75);
        // Overwrites the 0.75 entry, so a weight stored as 0 has to erase it and leave only QsQh,
        // giving size 1 instead of 2.
        range.set(akh, c.weight);
        EXPECT_EQ(range[akh], c.stored);
        // -0.0 == 0.0 holds, so the comparison above can't catch a negative zero; the sign bit
        // can.
        EXPECT_FALSE(std::signbit(range[akh]));
        EXPECT_EQ(range.size(), c.stored > 0 ? 2 : 1);
        EXPECT_EQ(range.combos().size(), std::size_t(range.size()));
    }
}

TEST(WeightedRange, EmptyRangeHasNoEntries)
{
    WeightedRange range;
    EXPECT_TRUE(range.isEmpty());
    EXPECT_EQ(range[combo("AsAh")], 0.0);
    EXPECT_TRUE(range.combos().empty());
    range.set(combo("AsAh"), 0.5);
    EXPECT_FALSE(range.isEmpty());
    // The same two cards in the other order must reach the entry set as AsAh.
    range.set(combo("AhAs"), 0);
    EXPECT_TRUE(range.isEmpty());
    EXPECT_EQ(range, WeightedRange());
}

TEST(WeightedRange, DictionaryConstructorClampsAndDropsZeros)
{
    const std::unordered_map<HandCombo, double> weights{
        {combo("AhKh"), 0.5},
        {combo("AsKs"), 2.0},
        {combo("AdKd"), 0.0},
        {combo("AcKc"), -1.0},
        {combo("QsQh"), std::numeric_limits<double>::infinity()},
        {combo("JsJh"), std::nan("")},
    };
    const WeightedRange range(weights);
    EXPECT_EQ(range.size(), 3);
    EXPECT_EQ(range[combo("AhKh")], 0.5);
    EXPECT_EQ(range[combo("AsKs")], 1.0);
    EXPECT_EQ(range[combo("QsQh")], 1.0);
    EXPECT_EQ(range.combos(), (std::vector<HandCombo>{combo("QsQh"), combo("AsKs"), combo("AhKh")})); // by combo index
}

TEST(WeightedRange, EqualityIsExact)
{
    const WeightedRange a = rangeOf({{"AKs", 0.3}, {"QQ", 1}});
    WeightedRange b = rangeOf({{"QQ", 1}, {"AKs", 0.3}});
    EXPECT_EQ(a, b);
    // The nearest double above 0.3 is enough to make the ranges differ.
    b.set(combo("AcKc"), std::nextafter(0.3, 1.0));
    EXPECT_NE(a, b);
    b.set(combo("AcKc"), 0.3);
    // With AcKc back at 0.3, the extra offsuit entry is the only difference.
    b.set(combo("AcKd"), 0.1);
    EXPECT_NE(a, b);
}

TEST(WeightedRange, FromGridTakesEachClassWeight)
{
    HandRange grid;
    grid.setWeight(0.5, 0, 1);
    const WeightedRange range(grid);
    EXPECT_EQ(range, rangeOf({{"AsKs", 0.5}, {"AhKh", 0.5}, {"AdKd", 0.5}, {"AcKc", 0.5}}));

    grid.selectAll();
    const WeightedRange full(grid);
    EXPECT_EQ(full.size(), COMBO_NB);
    for (const double weight : full.weights())
        EXPECT_EQ(weight, 1.0);
}

TEST(WeightedRange, ToHandRangeTakesClassMeans)
{
    const WeightedRange range = rangeOf({{"AdKd", 1}, {"QQ", 0.5}, {"QhQs", 1}, {"AsKh", 0.6}, {"72o", 1e-300}});
    const HandRange grid = range.toHandRange();
    EXPECT_FALSE(grid.persistState());
    EXPECT_EQ(grid.cell(0, 1).weight, 0.25);              // AKs: one of four
    // Five combinations at 0.5 and QhQs at 1 give 3.5 / 6, about 0.583.
    EXPECT_EQ(grid.cell(2, 2).weight, (5 * 0.5 + 1) / 6); // QQ
    EXPECT_EQ(grid.cell(1, 0).weight, 0.6 / 12);          // AKo
    EXPECT_GT(grid.cell(12, 7).weight, 0.0);              // 72o keeps a tiny weight
    int selected = 0;
    for (const auto& row : grid.cells())
        for (const auto& cell : row)
            selected += cell.weight > 0;
    EXPECT_EQ(selected, 4);

    // Whole classes come back unchanged.
    const WeightedRange classes = rangeOf({{"AKs", 0.5}, {"TT", 1}, {"32o", 0.125}});
    // These weights are powers of two, so summing a class and dividing by its 4, 6 or 12
    // combinations is exact, as in 12 * 0.125 / 12.
    EXPECT_EQ(WeightedRange(classes.toHandRange()), classes);
}
