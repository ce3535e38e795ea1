/*
 * Checks a clipboard that shortens a list of frequencies to runs of equal neighbours, then spreads
 * the runs over a target of another length in the same order and proportion.
 */
#include "Corvane/ranges/FrequencyClipboard.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace corvane;

using Runs = std::vector<FrequencyClipboard::Run>;
using Weights = std::vector<double>;

TEST(FrequencyClipboard, GroupsEqualNeighboursIntoRuns)
{
    const FrequencyClipboard pair(Weights{1, 1, 1, 0, 0, 0});
    EXPECT_EQ(pair.runs, (Runs{{3, 1.0}, {3, 0.0}}));
    EXPECT_EQ(pair.sourceCount, 6);

    // A difference of 1e-10 still counts as equal, while 2e-9 below does not.
    const FrequencyClipboard close(Weights{0.3, 0.3 + 1e-10});
    EXPECT_EQ(close.runs, (Runs{{2, 0.3}}));

    const FrequencyClipboard apart(Weights{0.3, 0.3 + 2e-9, 0.3});
    EXPECT_EQ(apart.runs.size(), 3u);

    // NaN becomes 0 and 7 is cut to 1 before grouping, so the first two join.
    const FrequencyClipboard odd(Weights{std::numeric_limits<double>::quiet_NaN(), 0, 7});
    EXPECT_EQ(odd.runs, (Runs{{2, 0.0}, {1, 1.0}}));
}

TEST(FrequencyClipboard, SpreadsRunsByLargestRemainder)
{
    struct Case {
        Weights source;
        int count;
        Weights spread;
    };
    // In the third case the runs 1, 2, 1 claim 1.5, 3 and 1.5 of six places. Whole parts fill
    // five, and the tie for the last goes to the earlier run: 2, 3, 1.
    const std::vector<Case> cases{
        {{1, 1, 1, 0, 0, 0}, 4, {1, 1, 0, 0}},
        {{1, 1, 1, 0, 0, 0}, 12, {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
        {{1, 0.5, 0.5, 0}, 6, {1, 1, 0.5, 0.5, 0.5, 0}},
        {{1, 0, 1, 0}, 6, {1, 1, 0, 0, 1, 0}},
        {{0.25, 0.25, 0.25, 0.25}, 12, Weights(12, 0.25)},
        {{1, 0, 0, 0, 0, 0}, 4, {1, 0, 0, 0}},
        {{1, 1, 1, 0, 0, 0}, 0, {}},
        {{}, 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.source) + " onto " + std::to_string(c.count));
        EXPECT_EQ(FrequencyClipboard(c.source).weights(c.count), c.spread);
    }
    EXPECT_TRUE(FrequencyClipboard().weights(6).empty());
    EXPECT_TRUE(FrequencyClipboard(Weights{1}).weights(-3).empty());
}
