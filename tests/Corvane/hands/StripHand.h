#pragma once

#include "Corvane/hands/HandBlockContent.h"

namespace corvane::test {

// Blinds 50/100; the Hero in the small blind raises to 300 and bets the flop, the big blind
// calls both, then both check the turn. Flat indices: posts 0 and 1, the raise 2.
inline HandBlockContent stripHand()
{
    using Act = SpotReplayStore::ActionPlan;
    HandBlockContent content;
    SpotReplayStore::Plan& plan = content.plan;
    plan.bigBlindChips = 100;
    plan.players = {{"hero", 1, "SB", 10000, true, {}, {}}, {"villain", 2, "BB", 8000, false, {}, {}}};
    plan.streets = {
        {HHStreet::preflop,
         {},
         0,
         {Act{"hero", ReplayVerb::post, 50, false}, Act{"villain", ReplayVerb::post, 100, false},
          Act{"hero", ReplayVerb::raise, 300, false}, Act{"villain", ReplayVerb::call, 200, false}}},
        {HHStreet::flop,
         {"Ah", "7d", "2c"},
         600,
         {Act{"villain", ReplayVerb::check, 0, false}, Act{"hero", ReplayVerb::bet, 400, false},
          Act{"villain", ReplayVerb::call, 400, false}}},
        {HHStreet::turn,
         {"Ah", "7d", "2c", "Ks"},
         1400,
         {Act{"villain", ReplayVerb::check, 0, false}, Act{"hero", ReplayVerb::check, 0, false}}},
    };
    content.rows = HandBlockDisplay::rows(plan, content.aliases, content.aliasSource);
    return content;
}

} // namespace corvane::test
