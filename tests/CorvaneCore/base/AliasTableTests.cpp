#include "CorvaneCore/base/AliasTable.h"
#include "CorvaneCore/base/RandomSource.h"
#include "tests/CorvaneCore/support/CyclingGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace corvane;
using test::CyclingGenerator;

namespace {

struct TableCase {
    std::string name;
    std::vector<double> weights; // as a caller gives them, bad ones too
    double total = NAN;          // the weights' own sum when not a number
};

double totalOf(const TableCase& c)
{
    if (!std::isnan(c.total))
        return c.total;
    double sum = 0;
    for (double w : c.weights)
        sum += w;
    return sum;
}

std::vector<double> drawWeightsOf(const std::vector<double>& weights)
{
    std::vector<double> draw;
    for (double w : weights)
        draw.push_back(RandomSource::drawWeight(w));
    return draw;
}

// The chance that the pick by subtraction takes each entry: the draws in [0, t) between the
// running sums before and after it, and for the last entry every draw past the last sum.
std::vector<long double> chancesBySubtraction(const std::vector<double>& drawWeights, double total)
{
    std::vector<long double> chances;
    long double before = 0;
    const long double t = total;
    for (double w : drawWeights) {
        const long double after = before + w;
        chances.push_back((std::min(after, t) - std::min(before, t)) / t);
        before = after;
    }
    chances.back() += std::max(0.0L, t - before) / t;
    return chances;
}

std::vector<TableCase> tableCases()
{
    std::vector<double> tenths, mixed, zeros;
    for (int i = 0; i < 1326; ++i) {
        tenths.push_back(0.1 * double(1 + i % 10));
        mixed.push_back(i % 3 == 0 ? 1e-17 : i % 5 == 0 ? 1e6 : 0.35);
        zeros.push_back(i % 4 == 0 ? 0.7 : 0.0);
    }
    return {
        {"tenths", tenths},
        {"tiny and huge weights", mixed},
        {"mostly zero weights", zeros},
        {"equal weights", std::vector<double>(1326, 1.0)},
        {"equal inexact weights", std::vector<double>(265, 1.0 / 3)},
        {"one weight", {0.25}},
        {"one, two, one", {1, 2, 1}},
        {"weights too small to invert", std::vector<double>(5, 1e-310)},
        // A negative weight counts nothing, and the total it lowers ends the pick before the last.
        {"a negative weight", {1, -1, 1, 1}},
        {"not a number and an infinity count nothing",
         {0.5, std::numeric_limits<double>::quiet_NaN(), 0.5, std::numeric_limits<double>::infinity()},
         1.0},
        // What the weights leave of the total goes to the last entry.
        {"a total above the weights", {1, 1}, 4},
        {"zero weights under a positive total", {0, 0, 0}, 1},
    };
}

} // namespace

TEST(AliasTable, SharesAreTheChancesOfThePickBySubtraction)
{
    for (const TableCase& c : tableCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<double> draw = drawWeightsOf(c.weights);
        AliasTable table;
        table.assign(draw, totalOf(c));
        ASSERT_TRUE(table.picks());
        const std::vector<std::uint64_t> shares = table.shares();
        const std::vector<long double> chances = chancesBySubtraction(draw, totalOf(c));
        ASSERT_EQ(shares.size(), draw.size());
        std::uint64_t sum = 0;
        for (std::uint64_t s : shares)
            sum += s;
        EXPECT_EQ(sum, table.whole());
        // A unit is at most 2^-62 of the whole; rounding moves a share by a few units per entry,
        // and the subtractions' own sums round by a few parts in 2^53 of the total.
        const long double tolerance = 4.0L * (long double)(draw.size() + 1) * 0x1p-53L;
        for (std::size_t i = 0; i < draw.size(); ++i) {
            SCOPED_TRACE(i);
            const long double share = (long double)shares[i] / (long double)table.whole();
            EXPECT_NEAR(double(share), double(chances[i]), double(tolerance));
            // An entry the pick by subtraction never takes has no unit at all.
            if (chances[i] == 0) {
                EXPECT_EQ(shares[i], 0u);
            }
        }
    }
}

TEST(AliasTable, PicksEachEntryInItsShareOfTheDrawnValues)
{
    for (const TableCase& c : {TableCase{"one, two, one", {1, 2, 1}}, TableCase{"a negative weight", {1, -1, 1, 1}},
                               TableCase{"tenths", {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}}}) {
        SCOPED_TRACE(c.name);
        const std::vector<double> draw = drawWeightsOf(c.weights);
        AliasTable table;
        table.assign(draw, totalOf(c));
        // Values spread evenly over all 64-bit values pick columns and points in them as evenly;
        // none has a low word small enough to be drawn again.
        constexpr int GRID = 1 << 16;
        CyclingGenerator values;
        for (std::uint64_t j = 0; j < GRID; ++j)
            values.values.push_back((2 * j + 1) << 47);
        RandomSource random(values);
        std::vector<int> picked(draw.size(), 0);
        for (int j = 0; j < GRID; ++j)
            ++picked[table.pick(random)];
        const std::vector<long double> chances = chancesBySubtraction(draw, totalOf(c));
        for (std::size_t i = 0; i < draw.size(); ++i) {
            SCOPED_TRACE(i);
            // Each entry holds one run of points in each column it is in, each cut off by one grid step.
            EXPECT_NEAR(double(picked[i]), double(chances[i] * GRID), double(draw.size() + 2));
        }
    }
}

TEST(AliasTable, PicksNothingWithoutWeightsOrAPositiveFiniteTotal)
{
    AliasTable table;
    const std::vector<double> weights = {1, 2};
    for (const double total :
         {0.0, -1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        table.assign(weights, total);
        EXPECT_FALSE(table.picks()) << total;
        EXPECT_TRUE(table.shares().empty());
    }
    table.assign({}, 1.0);
    EXPECT_FALSE(table.picks());
    // A table that picks again after one that did not.
    table.assign(weights, 3.0);
    EXPECT_TRUE(table.picks());
}
