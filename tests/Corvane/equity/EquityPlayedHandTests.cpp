#include "Corvane/equity/EquityPlayedHand.h"

#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

using namespace corvane;
using namespace corvane::test;
using SpotReplayStore::ActionPlan;
using SpotReplayStore::Plan;
using SpotReplayStore::PlayerPlan;
using SpotReplayStore::StreetPlan;
using State = HandEntryEngine::State;

namespace {

// The hand-entry engine as a table: the state after so many streets and so many actions of the
// last one; showdown for anything else.
struct FakeStateEngine {
    std::map<std::pair<std::size_t, std::size_t>, State> states;
    mutable std::vector<std::pair<std::size_t, std::size_t>> asked;

    HandEntryEngine::StateOf stateOf() const
    {
        return [this](const Plan& plan) {
            const std::pair key{plan.streets.size(), plan.streets.back().actions.size()};
            asked.push_back(key);
            const auto found = states.find(key);
            return found == states.end() ? State{} : found->second;
        };
    }
};

State acting(const char* player, std::int64_t toCall, std::int64_t pot)
{
    return State{State::Stage::acting, HandEntryEngine::Seat{player, toCall}, pot};
}

ActionPlan action(const char* player, ReplayVerb verb, std::int64_t amount = 0)
{
    return ActionPlan{player, verb, amount, false};
}

// Hero and two villains: preflop Hero limps and calls a raise; on the flop Hero checks and calls;
// on the turn Hero bets first and is raised; the river ends with Hero facing a bet.
Plan playedHand()
{
    Plan plan;
    plan.bigBlindChips = 100;
    plan.players = {
        PlayerPlan{"hero", 1, "BTN", 10000, true, {"Ah", "Kh"}, {}},
        PlayerPlan{"v1", 2, "SB", 10000, false, {}, {"Qd", "x", "Js"}},
        PlayerPlan{"v2", 3, "BB", 10000, false, {}, {"Tc"}},
    };
    plan.streets = {
        StreetPlan{HHStreet::preflop, {}, 0, {action("hero", ReplayVerb::call, 100), action("v1", ReplayVerb::raise, 400),
                                               action("hero", ReplayVerb::call, 300)}},
        StreetPlan{HHStreet::flop, {}, 900, {action("hero", ReplayVerb::check), action("v1", ReplayVerb::bet, 300),
                                              action("hero", ReplayVerb::call, 300)}},
        StreetPlan{HHStreet::turn, {}, 1500, {action("hero", ReplayVerb::bet, 500), action("v1", ReplayVerb::raise, 1500),
                                               action("hero", ReplayVerb::call, 1000)}},
        StreetPlan{HHStreet::river, {}, 4500, {action("v1", ReplayVerb::bet, 2000)}},
    };
    return plan;
}

std::vector<PlayerPlan> villainsInSeatOrder(const Plan& plan)
{
    std::vector<PlayerPlan> villains;
    for (const auto& player : plan.players)
        if (!player.isHero)
            villains.push_back(player);
    return villains;
}

TEST(EquityPlayedHandTest, APriceIsTheFirstBetHeroFacedBeforeHisActionOnEachStreet)
{
    FakeStateEngine engine;
    engine.states = {
        {{1, 0}, acting("hero", 100, 150)},  // facing the big blind
        {{2, 0}, acting("hero", 0, 900)},    // checks first
        {{2, 2}, acting("hero", 300, 1200)}, // called the bet after checking
        {{3, 0}, acting("hero", 0, 1500)},   // bets first
        {{3, 2}, acting("hero", 1000, 3500)},
        {{4, 1}, acting("hero", 2000, 6500)}, // the history stops facing the bet
    };
    const auto hand = EquityPlayedHand::make(playedHand(), engine.stateOf(), villainsInSeatOrder);
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->prices, (std::map<HHStreet, EquityPrice>{
                                {HHStreet::preflop, {100, 250, 100}},
                                {HHStreet::flop, {300, 1500, 100}},
                                {HHStreet::turn, {1000, 4500, 100}},
                                {HHStreet::river, {2000, 8500, 100}},
                            }));
}

TEST(EquityPlayedHandTest, StreetsWhereHeroOnlyChecksOrNeverActsHaveNoPrice)
{
    FakeStateEngine engine;
    engine.states = {{{2, 0}, acting("hero", 0, 900)}, {{2, 1}, acting("v1", 0, 900)}, {{2, 3}, acting("v1", 300, 900)}};
    auto plan = playedHand();
    EXPECT_EQ(streetPrice(plan, HHStreet::flop, engine.stateOf()), std::nullopt);
    EXPECT_EQ(engine.asked, (std::vector<std::pair<std::size_t, std::size_t>>{{2, 0}, {2, 2}, {2, 3}}));

    plan.streets.pop_back();
    EXPECT_EQ(streetPrice(plan, HHStreet::river, engine.stateOf()), std::nullopt);
    for (auto& player : plan.players)
        player.isHero = false;
    EXPECT_EQ(streetPrice(plan, HHStreet::flop, engine.stateOf()), std::nullopt);
}

TEST(EquityPlayedHandTest, ShownCardsNeedTwoDistinctCardsAndNoPlanGivesNothing)
{
    FakeStateEngine engine;
    auto plan = playedHand();
    plan.players[2].shownCards = {"Tc", "Tc", "9d"};
    auto hand = EquityPlayedHand::make(plan, engine.stateOf(), villainsInSeatOrder);
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->shown, (std::map<int, std::vector<Card>>{{1, {card("Qd"), card("Js")}}, {2, {card("Tc"), card("9d")}}}));

    plan.players[2].shownCards = {"Tc", "zz"};
    hand = EquityPlayedHand::make(plan, engine.stateOf(), villainsInSeatOrder);
    EXPECT_EQ(hand->shown.count(2), 0u);
    EXPECT_EQ(EquityPlayedHand::make(std::nullopt, engine.stateOf(), villainsInSeatOrder), std::nullopt);
}

TEST(EquityPlayedHandTest, SeatCardsComeFromHeroHoleCardsAndVillainShownCards)
{
    const auto plan = playedHand();
    using Pair = std::array<std::optional<Card>, 2>;
    EXPECT_EQ(replayPlanSeatCards(0, false, plan, villainsInSeatOrder), (Pair{card("Ah"), card("Kh")}));
    EXPECT_EQ(replayPlanSeatCards(0, true, plan, villainsInSeatOrder), Pair{});
    EXPECT_EQ(replayPlanSeatCards(1, false, plan, villainsInSeatOrder), (Pair{card("Qd"), card("Js")}));
    EXPECT_EQ(replayPlanSeatCards(2, false, plan, villainsInSeatOrder), (Pair{card("Tc"), std::nullopt}));
    EXPECT_EQ(replayPlanSeatCards(3, false, plan, villainsInSeatOrder), Pair{});
}

} // namespace
