/*
 * Checks the scripted hand that `FeltRig` builds for tables of two to nine players. The tests read
 * the plan as plain data, so they need no library, tabs or event loop. One test goes through the
 * six-player hand in detail, another follows the pot through every table size, and the last covers
 * player counts outside the limits.
 */
#include "Corvane/devrig/FeltRig.h"

#include <gtest/gtest.h>

#include <array>

using namespace corvane;
using SpotReplayStore::ActionPlan;

namespace {

// Turns each action into one string such as "HJ raise 250", so a whole street is compared at once
// and a mismatch prints readable text.
std::vector<std::string> feltActionTexts(const SpotReplayStore::StreetPlan& street)
{
    std::vector<std::string> texts;
    for (const ActionPlan& action : street.actions)
        texts.push_back(action.playerID + " " + std::string(rawValue(action.verb)) + " " +
                        std::to_string(action.amountChips));
    return texts;
}

} // namespace

TEST(FeltRigPlan, SixPlayersPlayTheWholeHandToTheSetOfNines)
{
    const SpotReplayStore::Plan plan = FeltRig::feltRigPlan(6);
    EXPECT_EQ(FeltRig::spotName(6), "KdJd_6max_felt");
    std::vector<std::string> seats;
    for (const auto& player : plan.players)
        seats.push_back(player.position + " " + std::to_string(player.seat) + " " +
                        std::to_string(player.startingStackChips));
    EXPECT_EQ(seats, (std::vector<std::string>{"BTN 1 3100", "SB 2 2450", "BB 3 8700", "UTG 4 4150", "HJ 5 6200",
                                               "CO 6 5400"}));
    // Players are listed by seat, so index 4 is seat 5, the HJ, and index 5 is seat 6, the CO.
    EXPECT_TRUE(plan.players[4].isHero);
    EXPECT_EQ(plan.players[4].holeCards, (std::vector<std::string>{"Kd", "Jd"}));
    EXPECT_EQ(plan.players[5].shownCards, (std::vector<std::string>{"9h", "9d"}));
    EXPECT_EQ(std::ranges::count_if(plan.players, [](const auto& player) { return player.isHero; }), 1);
    ASSERT_EQ(plan.streets.size(), 4u);
    EXPECT_EQ(feltActionTexts(plan.streets[0]),
              (std::vector<std::string>{"SB post 50", "BB post 100", "UTG fold 0", "HJ raise 250", "CO call 250",
                                        "BTN call 250", "SB fold 0", "BB fold 0"}));
    EXPECT_EQ(feltActionTexts(plan.streets[1]), (std::vector<std::string>{"HJ bet 300", "CO call 300", "BTN fold 0"}));
    EXPECT_EQ(plan.streets[1].boardSlice, (std::vector<std::string>{"Kc", "9s", "4h"}));
    // A raise states the total it goes to, a call only the chips added: after betting 900, HJ adds
    // 1500 to match 2400.
    EXPECT_EQ(feltActionTexts(plan.streets[2]),
              (std::vector<std::string>{"HJ bet 900", "CO raise 2400", "HJ call 1500"}));
    EXPECT_EQ(feltActionTexts(plan.streets[3]), (std::vector<std::string>{"HJ check 0", "CO check 0"}));
    EXPECT_EQ(plan.streets[3].boardSlice, (std::vector<std::string>{"Kc", "9s", "4h", "7d", "2c"}));
    ASSERT_EQ(plan.winners.size(), 1u);
    EXPECT_EQ(plan.winners[0].playerID, "CO");
    // Before the flop three players put in 250 each and the blinds leave 150, which makes 900. The
    // flop adds 600 and the turn 4800, so the pot ends at 6300.
    EXPECT_EQ(plan.winners[0].amountChips, 6300);
    EXPECT_EQ(plan.tableID, "12");
    EXPECT_EQ(plan.tournamentNumber, "884120013");
    EXPECT_EQ(plan.level, 9);
    EXPECT_EQ(SpotReplayStore::finalPot(plan), 6300);
}

TEST(FeltRigPlan, PotsFollowTheLedgerForEveryTableSize)
{
    // Each pot is the one at the start of its street, so the first holds just the blinds. The
    // river is checked, which makes the fourth pot also the amount won.
    const struct {
        int players;
        std::array<std::int64_t, 4> pots;
    } tables[] = {{2, {150, 500, 1100, 5900}}, {3, {150, 550, 1150, 5950}}, {4, {150, 800, 1400, 6200}},
                  {5, {150, 800, 1400, 6200}}, {6, {150, 900, 1500, 6300}}, {7, {150, 900, 1500, 6300}},
                  {8, {150, 900, 1500, 6300}}, {9, {150, 900, 1500, 6300}}};
    for (const auto& table : tables) {
        const SpotReplayStore::Plan plan = FeltRig::feltRigPlan(table.players);
        EXPECT_EQ(int(plan.players.size()), table.players);
        for (std::size_t street = 0; street < 4; ++street)
            EXPECT_EQ(plan.streets[street].potChips, table.pots[street])
                << table.players << " players, street " << street;
        EXPECT_EQ(plan.winners[0].amountChips, table.pots[3]) << table.players;
    }
    // With two players both end at 250: SB posts 50, calls 50 and then 150. That gives the flop
    // pot of 500 in the table above.
    EXPECT_EQ(feltActionTexts(FeltRig::feltRigPlan(2).streets[0]),
              (std::vector<std::string>{"SB post 50", "BB post 100", "SB call 50", "BB raise 250", "SB call 150"}));
    EXPECT_EQ(feltActionTexts(FeltRig::feltRigPlan(3).streets[0]),
              (std::vector<std::string>{"SB post 50", "BB post 100", "BTN raise 250", "SB fold 0", "BB call 150"}));
}

TEST(FeltRigPlan, CountsOutsideTwoToNineAreHeldToThem)
{
    for (const std::int64_t asked : {1, 0, -4})
        EXPECT_EQ(FeltRig::players(asked), 2);
    // The spot's name uses the limited count as well, so 12 players are named as 9.
    EXPECT_EQ(FeltRig::players(12), 9);
    EXPECT_EQ(FeltRig::spotName(12), "KdJd_9max_felt");
}
