/*
 * Checks how an amount becomes a stack of chips: its size in big blinds, rounded, picks the colour
 * and the number of discs, and discCounts then balances the pot against the bets. The tables cover
 * the edges of each step, including amounts near the 64-bit limits and a big blind of zero or
 * less.
 */
#include "Corvane/hands/FeltChips.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

using namespace corvane;
using FeltChips::Disc;

namespace feltchipstest {

// An amount of zero or less has no disc and a count of 0.
struct DiscCase {
    std::int64_t amount;
    std::int64_t bigBlind;
    std::optional<Disc> disc;
    int count;
};

} // namespace feltchipstest

TEST(FeltChips, ClassAndCountFollowTheSizeInBigBlinds)
{
    using feltchipstest::DiscCase;
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    // Rounding comes first: 450 at 100 is 5 big blinds and turns red, 449 is 4 and stays white.
    // Counts rise with each doubling, 3 discs at 4, 6 at 63 and 7 at 64, and stop at 7. A big
    // blind of zero or less acts as 1, so 30 is 30 big blinds.
    const std::vector<DiscCase> cases = {
        {40, 100, Disc::blue, 1},        {50, 100, Disc::white, 1},
        {149, 100, Disc::white, 1},      {150, 100, Disc::white, 2},
        {399, 100, Disc::white, 3},      {449, 100, Disc::white, 3},
        {450, 100, Disc::red, 3},        {500, 100, Disc::red, 3},
        {2449, 100, Disc::red, 5},       {2500, 100, Disc::green, 5},
        {6350, 100, Disc::green, 7},     {6349, 100, Disc::green, 6},
        {9950, 100, Disc::black, 7},     {10000, 100, Disc::black, 7},
        {0, 100, std::nullopt, 0},       {-500, 100, std::nullopt, 0},
        {30, 0, Disc::green, 5},         {30, -5, Disc::green, 5},
        {1, 0, Disc::white, 1},          {most, 3, Disc::black, 7},
        {most, most, Disc::white, 1},    {most / 2 + 1, most, Disc::white, 1},
        {most / 2, most, Disc::blue, 1},
    };
    for (const DiscCase& c : cases) {
        EXPECT_EQ(FeltChips::discClass(c.amount, c.bigBlind), c.disc) << c.amount << " at " << c.bigBlind;
        EXPECT_EQ(FeltChips::discCount(c.amount, c.bigBlind), c.count) << c.amount << " at " << c.bigBlind;
    }
}

TEST(FeltChips, BigBlindsRoundHalvesAwayFromZero)
{
    EXPECT_EQ(FeltChips::bigBlinds(150, 100), 2);
    EXPECT_EQ(FeltChips::bigBlinds(250, 100), 3);
    EXPECT_EQ(FeltChips::bigBlinds(249, 100), 2);
    EXPECT_EQ(FeltChips::bigBlinds(-150, 100), -2);
    EXPECT_EQ(FeltChips::bigBlinds(-149, 100), -1);
    // The lowest value has no positive counterpart, so rounding must not negate it first.
    EXPECT_EQ(FeltChips::bigBlinds(std::numeric_limits<std::int64_t>::min(), 2),
              std::numeric_limits<std::int64_t>::min() / 2);
}

TEST(FeltChips, ColoursAreListedLargestFirstWithTheirThresholds)
{
    std::vector<int> thresholds;
    for (Disc disc : FeltChips::allDiscs)
        thresholds.push_back(FeltChips::threshold(disc));
    // Thresholds are in big blinds; blue at 0 catches amounts that round below 1.
    EXPECT_EQ(thresholds, (std::vector<int>{100, 25, 5, 1, 0}));
    EXPECT_EQ(FeltChips::allDiscs.front(), Disc::black);
    EXPECT_EQ(FeltChips::allDiscs.back(), Disc::blue);
}

TEST(FeltChips, ThePotStandsTallerThanEveryBet)
{
    struct TableCase {
        std::int64_t pot;
        std::vector<std::int64_t> bets;
        FeltChips::DiscCounts counts;
    };
    // A pot is raised to one disc above the tallest bet: 3 big blinds beside a bet of 20, which
    // has 5 discs, gets 6. Bets stop at 6, even without a pot, which leaves the seventh disc to
    // the pot. An empty pot stays at 0, and bets of zero or less keep their place with a 0.
    const std::vector<TableCase> cases = {
        {300, {100, 2000}, {6, {1, 5}}},
        {100, {10000}, {7, {6}}},
        {0, {100, 10000}, {0, {1, 6}}},
        {3000, {}, {5, {}}},
        {-10, {0, -40, 10000}, {0, {0, 0, 6}}},
        {6400, {6400, 50}, {7, {6, 1}}},
        {0, {}, {0, {}}},
    };
    for (const TableCase& c : cases)
        EXPECT_EQ(FeltChips::discCounts(c.pot, c.bets, 100), c.counts) << "pot " << c.pot;
}
