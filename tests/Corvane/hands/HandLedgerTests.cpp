#include "Corvane/hands/HandLedger.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ(HandLedger::settled(c.plan).pot(), c.pot);
    }
}
