#include "Corvane/hands/HandLedger.h"

#include <gtest/gtest.h>
#include <limits>

using namespace corvane;
using SpotReplayStore::ActionPlan;
using SpotReplayStore::Plan;

namespace {

Plan heads(std::int64_t sbStack, std::int64_t bbStack)
{
    Plan plan;
    plan.smallBlindChips = 50;
    plan.bigBlindChips = 100;
    plan.players = {{"sb", 1, "SB", sbStack, false, {}, {}}, {"bb", 2, "BB", bbStack, false, {}, {}}};
    return plan;
}

ActionPlan act(std::string player, ReplayVerb verb, std::int64_t amount = 0)
{
    return {std::move(player), verb, amount, false};
}

} // namespace

TEST(HandLedger, SettledPotOfEachHand)
{
    struct Case {
        const char* name;
        Plan plan;
        std::int64_t pot;
    };
    std::vector<Case> cases;

    Plan raised = heads(5000, 5000);
    raised.players.push_back({"btn", 3, "BTN", 5000, false, {}, {}});
    raised.streets = {{HHStreet::preflop,
                       {},
                       150,
                       {act("sb", ReplayVerb::post, 50), act("bb", ReplayVerb::post, 100),
                        act("btn", ReplayVerb::raise, 300), act("sb", ReplayVerb::fold),
                        act("bb", ReplayVerb::call, 200)}}};
    cases.push_back({"a raise called", raised, 650});
    raised.streets.push_back({HHStreet::flop,
                              {"Ah", "7d", "2c"},
                              650,
                              {act("bb", ReplayVerb::check), act("btn", ReplayVerb::bet, 400)}});
    cases.push_back({"an uncalled bet goes back", raised, 650});

    // Without post actions the ledger posts the blinds itself; the big blind's uncalled 50 goes back.
    Plan walk = heads(5000, 5000);
    walk.streets = {{HHStreet::preflop, {}, 150, {act("sb", ReplayVerb::fold)}}};
    cases.push_back({"a walk", walk, 100});

    // The small blind has only 30 behind, so 70 of the big blind is uncalled.
    Plan shortBlind = heads(30, 5000);
    shortBlind.streets = {{HHStreet::preflop, {}, 130, {act("sb", ReplayVerb::fold)}}};
    cases.push_back({"a blind capped by the stack", shortBlind, 60});

    // An ante of 20 leaves the small blind 20 behind for its blind.
    Plan anted = heads(40, 5000);
    anted.anteChips = 20;
    anted.streets = {{HHStreet::preflop, {}, 160, {act("sb", ReplayVerb::fold)}}};
    cases.push_back({"an ante before the blind", anted, 80});

    // A raise adds only what it puts in beyond the player's commitment.
    Plan reraised = heads(5000, 5000);
    reraised.streets = {{HHStreet::preflop,
                         {},
                         150,
                         {act("sb", ReplayVerb::raise, 300), act("bb", ReplayVerb::raise, 900),
                          act("sb", ReplayVerb::call, 600)}}};
    cases.push_back({"raises to a total", reraised, 1800});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ledger = HandLedger::settled(c.plan);
        ASSERT_TRUE(ledger);
        EXPECT_EQ(ledger->pot(), c.pot);
    }
}

// Stored amounts can be anything 64 bits hold: the ledger gives the true pot when it fits and
// none otherwise, never a wrapped sum.
TEST(HandLedger, FinalPotAtTheSixtyFourBitEdges)
{
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* name;
        Plan plan;
        std::optional<std::int64_t> pot;
    };
    std::vector<Case> cases;
    const auto preflop = [](std::int64_t stack, std::int64_t pot, std::vector<ActionPlan> actions) {
        Plan plan = heads(stack, stack);
        plan.streets = {{HHStreet::preflop, {}, pot, std::move(actions)}};
        return plan;
    };
    const auto flop = [&](std::int64_t pot, std::vector<ActionPlan> actions) {
        Plan plan = preflop(most, 150, {act("sb", ReplayVerb::call, 50), act("bb", ReplayVerb::check)});
        plan.streets.push_back({HHStreet::flop, {"Ah", "7d", "2c"}, pot, std::move(actions)});
        return plan;
    };

    cases.push_back({"a largest bet folded to goes back", flop(200, {act("sb", ReplayVerb::bet, most), act("bb", ReplayVerb::fold)}), 200});
    cases.push_back({"a largest bet called short", flop(200, {act("sb", ReplayVerb::bet, most), act("bb", ReplayVerb::call, 100)}), 400});
    cases.push_back({"two calls that do not fit",
                     flop(200, {act("bb", ReplayVerb::bet, 5'000'000'000'000'000'000), act("sb", ReplayVerb::call, 5'000'000'000'000'000'000)}),
                     std::nullopt});
    cases.push_back({"two largest calls", flop(200, {act("bb", ReplayVerb::call, most), act("sb", ReplayVerb::call, most)}), std::nullopt});
    cases.push_back({"largest stacks", preflop(most, 150, {act("sb", ReplayVerb::call, 50), act("bb", ReplayVerb::check)}), 200});
    cases.push_back({"least stacks", preflop(least, 150, {act("sb", ReplayVerb::fold)}), std::nullopt});
    cases.push_back({"a largest street pot", flop(most, {act("sb", ReplayVerb::check), act("bb", ReplayVerb::check)}), most});
    cases.push_back({"a largest street pot and a call", flop(most, {act("sb", ReplayVerb::bet, 1), act("bb", ReplayVerb::call, 1)}), std::nullopt});
    cases.push_back({"a least street pot", flop(least, {act("sb", ReplayVerb::check)}), std::nullopt});
    cases.push_back({"a largest raise re-raised to the same", flop(200, {act("sb", ReplayVerb::raise, most), act("bb", ReplayVerb::raise, most)}), std::nullopt});
    cases.push_back({"a largest raise folded to", flop(200, {act("sb", ReplayVerb::raise, most), act("bb", ReplayVerb::fold)}), 200});
    cases.push_back({"a least raise", flop(200, {act("sb", ReplayVerb::raise, least)}), std::nullopt});
    cases.push_back({"a negative call", flop(200, {act("sb", ReplayVerb::bet, 100), act("bb", ReplayVerb::call, -100)}), std::nullopt});

    // The ante is capped by the stacks, so a largest ante posts them whole.
    Plan largestAnte = preflop(5000, 10'000, {act("sb", ReplayVerb::fold)});
    largestAnte.anteChips = most;
    cases.push_back({"a largest ante", largestAnte, 10'000});
    Plan largestAntes = preflop(most, 150, {act("sb", ReplayVerb::fold)});
    largestAntes.anteChips = most;
    cases.push_back({"largest antes from largest stacks", largestAntes, std::nullopt});
    Plan leastAnte = largestAnte;
    leastAnte.anteChips = least;
    cases.push_back({"a least ante", leastAnte, std::nullopt});
    Plan leastBlind = preflop(5000, 150, {act("sb", ReplayVerb::fold)});
    leastBlind.bigBlindChips = least;
    cases.push_back({"a least blind", leastBlind, std::nullopt});
    Plan leastWinner = preflop(5000, 150, {act("sb", ReplayVerb::fold)});
    leastWinner.winners = {{"bb", least}};
    cases.push_back({"a least winner amount", leastWinner, std::nullopt});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpotReplayStore::finalPot(c.plan), c.pot);
    }
}
