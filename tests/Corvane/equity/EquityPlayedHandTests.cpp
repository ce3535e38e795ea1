/*
 * Checks what the equity tool takes from a hand already played: the price Hero faced on each
 * street and the cards the villains showed. One sample plan runs through all tests, and each
 * changes only the part it is about. Prices come from asking a state function about the plan,
 * passed in so that a test can put a counting one in its place. The order of the villains is
 * passed in too, and a villain's slot is his place in that order, counted from 1.
 */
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

namespace {

// The hand-entry engine, noting each plan it was asked about as its number of streets and of
// actions on the last.
struct CountingStateEngine {
    // Mutable because the function made by the const stateOf() appends to it.
    mutable std::vector<std::pair<std::size_t, std::size_t>> asked;

    HandEntryEngine::StateOf stateOf() const
    {
        // The function keeps a pointer to this object, so the engine must outlive it.
        return [this](const Plan& plan) {
            // Taking the last street needs a plan with at least one, which holds for each plan
            // asked about here.
            asked.emplace_back(plan.streets.size(), plan.streets.back().actions.size());
            return HandEntryEngine::state(plan);
        };
    }
};

ActionPlan action(const char* player, ReplayVerb verb, std::int64_t amount = 0)
{
    return ActionPlan{player, verb, amount, false};
}

// Hero in the small blind against the button and the big blind: preflop Hero completes and calls
// a raise; on the flop Hero checks and calls; on the turn Hero bets first and is raised; the
// river ends with Hero facing a bet.
Plan playedHand()
{
    Plan plan;
    plan.smallBlindChips = 50;
    plan.bigBlindChips = 100;
    // v1 has a card that cannot be read between two good ones, and v2 shows just one card, so both
    // the skipping and the minimum of two are covered.
    plan.players = {
        PlayerPlan{"hero", 1, "SB", 10000, true, {"Ah", "Kh"}, {}},
        PlayerPlan{"v1", 2, "BTN", 10000, false, {}, {"Qd", "x", "Js"}},
        PlayerPlan{"v2", 3, "BB", 10000, false, {}, {"Tc"}},
    };
    // Each starting pot is the one before plus the bets between: 150 in blinds; 100 + 400 + 400 =
    // 900; 900 + 2 * 300 = 1500; 1500 + 2 * 1500 = 4500.
    plan.streets = {
        StreetPlan{HHStreet::preflop,
                   {},
                   150,
                   {action("hero", ReplayVerb::post, 50), action("v2", ReplayVerb::post, 100),
                    action("v1", ReplayVerb::call, 100), action("hero", ReplayVerb::call, 50),
                    action("v2", ReplayVerb::raise, 400), action("v1", ReplayVerb::fold),
                    action("hero", ReplayVerb::call, 300)}},
        StreetPlan{HHStreet::flop,
                   {},
                   900,
                   {action("hero", ReplayVerb::check), action("v2", ReplayVerb::bet, 300),
                    action("hero", ReplayVerb::call, 300)}},
        StreetPlan{HHStreet::turn,
                   {},
                   1500,
                   {action("hero", ReplayVerb::bet, 500), action("v2", ReplayVerb::raise, 1500),
                    action("hero", ReplayVerb::call, 1000)}},
        StreetPlan{HHStreet::river, {}, 4500, {action("hero", ReplayVerb::check), action("v2", ReplayVerb::bet, 2000)}},
    };
    return plan;
}

std::vector<PlayerPlan> villainsInSeatOrder(const Plan& plan)
{
    // Keeps the order of the plan, which lists the seats in rising order, so v1 gets slot 1 and v2
    // slot 2.
    std::vector<PlayerPlan> villains;
    for (const auto& player : plan.players)
        if (!player.isHero)
            villains.push_back(player);
    return villains;
}

TEST(EquityPlayedHandTest, APriceIsTheFirstBetHeroFacedBeforeHisActionOnEachStreet)
{
    const auto hand = EquityPlayedHand::make(playedHand(), HandEntryEngine::state, villainsInSeatOrder);
    ASSERT_TRUE(hand);
    // Each price is the call, the pot with that call in it and the big blind. Preflop it is Hero's
    // completion, not the later raise: 50 into 50 + 100 + 100 + 50 = 300. Flop: 900 + 300 + 300 =
    // 1500. Turn: Hero's own bet has no price, so it is the raise, 1500 + 500 + 1500 + 1000 =
    // 4500. River: 4500 + 2000 + 2000 = 8500, although Hero has not answered yet.
    EXPECT_EQ(hand->prices, (std::map<HHStreet, EquityPrice>{
                                {HHStreet::preflop, {50, 300, 100}},
                                {HHStreet::flop, {300, 1500, 100}},
                                {HHStreet::turn, {1000, 4500, 100}},
                                {HHStreet::river, {2000, 8500, 100}},
                            }));
}

TEST(EquityPlayedHandTest, StreetsWhereHeroOnlyChecksOrNeverActsHaveNoPrice)
{
    CountingStateEngine engine;
    auto plan = playedHand();
    plan.streets[1].actions = {action("hero", ReplayVerb::check), action("v2", ReplayVerb::check)};
    EXPECT_EQ(streetPrice(plan, HHStreet::flop, engine.stateOf()), std::nullopt);
    // The engine is asked twice, with two streets in the plan each time: before Hero's check, with
    // no flop action, and at the end of the street, with both. The second is what finds a bet Hero
    // has yet to answer.
    EXPECT_EQ(engine.asked, (std::vector<std::pair<std::size_t, std::size_t>>{{2, 0}, {2, 2}}));

    // With the river gone there is no street to price, and without a hero, below, there is nobody
    // to price it for.
    plan.streets.pop_back();
    EXPECT_EQ(streetPrice(plan, HHStreet::river, engine.stateOf()), std::nullopt);
    for (auto& player : plan.players)
        player.isHero = false;
    EXPECT_EQ(streetPrice(plan, HHStreet::turn, engine.stateOf()), std::nullopt);
}

TEST(EquityPlayedHandTest, ShownCardsNeedTwoDistinctCardsAndNoPlanGivesNothing)
{
    auto plan = playedHand();
    // The repeated Tc counts once, so the third card completes the pair.
    plan.players[2].shownCards = {"Tc", "Tc", "9d"};
    auto hand = EquityPlayedHand::make(plan, HandEntryEngine::state, villainsInSeatOrder);
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->shown,
              (std::map<int, std::vector<Card>>{{1, {card("Qd"), card("Js")}}, {2, {card("Tc"), card("9d")}}}));

    // An unreadable card is dropped, which leaves one, and a villain with fewer than two gets no
    // entry at all.
    plan.players[2].shownCards = {"Tc", "zz"};
    hand = EquityPlayedHand::make(plan, HandEntryEngine::state, villainsInSeatOrder);
    EXPECT_EQ(hand->shown.count(2), 0u);
    EXPECT_EQ(EquityPlayedHand::make(std::nullopt, HandEntryEngine::state, villainsInSeatOrder), std::nullopt);
}

TEST(EquityPlayedHandTest, SeatCardsComeFromHeroHoleCardsAndVillainShownCards)
{
    const auto plan = playedHand();
    using Pair = std::array<std::optional<Card>, 2>;
    EXPECT_EQ(replayPlanSeatCards(0, false, plan, villainsInSeatOrder), (Pair{card("Ah"), card("Kh")}));
    // With the flag set, Hero's hole cards are held back and both places stay empty.
    EXPECT_EQ(replayPlanSeatCards(0, true, plan, villainsInSeatOrder), Pair{});
    EXPECT_EQ(replayPlanSeatCards(1, false, plan, villainsInSeatOrder), (Pair{card("Qd"), card("Js")}));
    // Unlike the shown map, a single card is kept here, in the first place with the second left
    // empty.
    EXPECT_EQ(replayPlanSeatCards(2, false, plan, villainsInSeatOrder), (Pair{card("Tc"), std::nullopt}));
    // The plan has two villains, so slot 3 gives an empty pair instead of reading past the end.
    EXPECT_EQ(replayPlanSeatCards(3, false, plan, villainsInSeatOrder), Pair{});
}

} // namespace
