/*
 * Drives the chip ledger of a hand, either by settling a whole plan in one call or by stepping
 * through a street with begin, apply, post and closeStreet. A street's stated pot is the base to
 * which voluntary chips are added; closing the street takes off the uncalled part, records it as a
 * return and carries the rest on. Returns and winnings reach the stacks when the hand is finished.
 * The edge cases separate the ledger's clamped 64-bit reads from finalPot, which answers none when
 * it has no true pot to give.
 */
#include "Corvane/hands/HandLedger.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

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

// The amount depends on the verb: a raise names the player's new total on the street, while a call
// names only the chips it adds. A big blind of 100 that meets a raise to 300 therefore calls 200.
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
    // The stated 150 already includes both posts, so only the raise of 300 and the call of 200
    // come on top: 650.
    raised.streets = {
        {HHStreet::preflop,
         {},
         150,
         {act("sb", ReplayVerb::post, 50), act("bb", ReplayVerb::post, 100), act("btn", ReplayVerb::raise, 300),
          act("sb", ReplayVerb::fold), act("bb", ReplayVerb::call, 200)}}};
    cases.push_back({"a raise called", raised, 650});
    // The case above holds its own copy of the plan, so adding a flop does not change it. The bet
    // of 400 has no caller and leaves the pot again.
    raised.streets.push_back(
        {HHStreet::flop, {"Ah", "7d", "2c"}, 650, {act("bb", ReplayVerb::check), act("btn", ReplayVerb::bet, 400)}});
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
    // The stated 160 is 40 in antes, 20 from the small blind and 100 from the big blind. The 80
    // above the small blind's 20 goes back, so 80 remain.
    anted.streets = {{HHStreet::preflop, {}, 160, {act("sb", ReplayVerb::fold)}}};
    cases.push_back({"an ante before the blind", anted, 80});

    // A raise adds only what it puts in beyond the player's commitment.
    Plan reraised = heads(5000, 5000);
    // The raises add 250 over the small blind's 50 and 800 over the big blind's 100. With the
    // stated 150 and the call of 600 that makes 1800, or 900 from each player.
    reraised.streets = {
        {HHStreet::preflop,
         {},
         150,
         {act("sb", ReplayVerb::raise, 300), act("bb", ReplayVerb::raise, 900), act("sb", ReplayVerb::call, 600)}}};
    cases.push_back({"raises to a total", reraised, 1800});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HandLedger::settled(c.plan).pot(), c.pot);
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
    // Starts from a limped preflop, the stated 150 plus a call of 50, which is why most cases open
    // the flop at 200. The flop's stated pot is still passed in, so that a case can set it to a
    // limit.
    const auto flop = [&](std::int64_t pot, std::vector<ActionPlan> actions) {
        Plan plan = preflop(most, 150, {act("sb", ReplayVerb::call, 50), act("bb", ReplayVerb::check)});
        plan.streets.push_back({HHStreet::flop, {"Ah", "7d", "2c"}, pot, std::move(actions)});
        return plan;
    };

    // The sum of 200 and the largest bet passes 64 bits for a moment, but the whole bet goes back.
    // Only the final pot has to fit.
    cases.push_back({"a largest bet folded to goes back",
                     flop(200, {act("sb", ReplayVerb::bet, most), act("bb", ReplayVerb::fold)}), 200});
    cases.push_back({"a largest bet called short",
                     flop(200, {act("sb", ReplayVerb::bet, most), act("bb", ReplayVerb::call, 100)}), 400});
    // Twice 5e18 is 1e19, above the 64-bit limit of about 9.22e18.
    cases.push_back({"two calls that do not fit",
                     flop(200, {act("bb", ReplayVerb::bet, 5'000'000'000'000'000'000),
                                act("sb", ReplayVerb::call, 5'000'000'000'000'000'000)}),
                     std::nullopt});
    cases.push_back({"two largest calls",
                     flop(200, {act("bb", ReplayVerb::call, most), act("sb", ReplayVerb::call, most)}), std::nullopt});
    cases.push_back(
        {"largest stacks", preflop(most, 150, {act("sb", ReplayVerb::call, 50), act("bb", ReplayVerb::check)}), 200});
    cases.push_back({"least stacks", preflop(least, 150, {act("sb", ReplayVerb::fold)}), std::nullopt});
    // A pot exactly at the limit still counts; the bet and call of 1 each in the next case push it
    // over.
    cases.push_back(
        {"a largest street pot", flop(most, {act("sb", ReplayVerb::check), act("bb", ReplayVerb::check)}), most});
    cases.push_back({"a largest street pot and a call",
                     flop(most, {act("sb", ReplayVerb::bet, 1), act("bb", ReplayVerb::call, 1)}), std::nullopt});
    cases.push_back({"a least street pot", flop(least, {act("sb", ReplayVerb::check)}), std::nullopt});
    cases.push_back({"a largest raise re-raised to the same",
                     flop(200, {act("sb", ReplayVerb::raise, most), act("bb", ReplayVerb::raise, most)}),
                     std::nullopt});
    cases.push_back({"a largest raise folded to",
                     flop(200, {act("sb", ReplayVerb::raise, most), act("bb", ReplayVerb::fold)}), 200});
    // A negative amount gives no pot even with small numbers: the call of -100 in the next case is
    // nowhere near the 64-bit limits and the answer is none all the same.
    cases.push_back({"a least raise", flop(200, {act("sb", ReplayVerb::raise, least)}), std::nullopt});
    cases.push_back({"a negative call", flop(200, {act("sb", ReplayVerb::bet, 100), act("bb", ReplayVerb::call, -100)}),
                     std::nullopt});

    // The ante is capped by the stacks, so a largest ante posts them whole.
    Plan largestAnte = preflop(5000, 10'000, {act("sb", ReplayVerb::fold)});
    // Each ante takes the whole 5000 and leaves nothing for the blinds, so no part of the 10,000
    // is uncalled.
    largestAnte.anteChips = most;
    cases.push_back({"a largest ante", largestAnte, 10'000});
    Plan largestAntes = preflop(most, 150, {act("sb", ReplayVerb::fold)});
    // The capped antes alone come to twice the largest 64-bit value, and the small stated pot of
    // 150 does not hide that: the answer is none.
    largestAntes.anteChips = most;
    cases.push_back({"largest antes from largest stacks", largestAntes, std::nullopt});
    Plan leastAnte = largestAnte;
    leastAnte.anteChips = least;
    cases.push_back({"a least ante", leastAnte, std::nullopt});
    Plan leastBlind = preflop(5000, 150, {act("sb", ReplayVerb::fold)});
    leastBlind.bigBlindChips = least;
    cases.push_back({"a least blind", leastBlind, std::nullopt});
    Plan leastWinner = preflop(5000, 150, {act("sb", ReplayVerb::fold)});
    // Without its winner this hand would leave a pot of 100; the negative amount paid out is
    // enough to give none.
    leastWinner.winners = {{"bb", least}};
    cases.push_back({"a least winner amount", leastWinner, std::nullopt});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpotReplayStore::finalPot(c.plan), c.pot);
    }
}

namespace handledgertest {

using Stacks = std::map<std::string, std::int64_t>;

// Small blind 1, big blind 2; the button, the small and the big blind with 100 each.
Plan threeHanded()
{
    Plan plan;
    plan.smallBlindChips = 1;
    plan.bigBlindChips = 2;
    plan.players = {{"btn", 1, "BTN", 100, false, {}, {}},
                    {"sb", 2, "SB", 100, false, {}, {}},
                    {"bb", 3, "BB", 100, false, {}, {}}};
    return plan;
}

std::map<std::string, std::int64_t> chipsOf(const std::map<std::string, HandLedger::Chips>& chips)
{
    std::map<std::string, std::int64_t> values;
    for (const auto& [player, amount] : chips)
        values.emplace(player, amount.value());
    return values;
}

// What a case reads back from its ledger: the carried pot, the returns and some stacks.
struct LedgerCase {
    const char* name;
    HandLedger ledger;
    std::int64_t carried;
    // Compared as a whole map, so an empty one demands that nothing went back. Of the stacks
    // below, just the listed players are checked.
    std::map<std::string, std::int64_t> returned;
    Stacks stacks;
};

TEST(HandLedger, StreetsCarryTheirPotAndHandBackTheUncalledPart)
{
    std::vector<LedgerCase> cases;

    // The button raises to 6, the small blind folds, the big blind calls 4: 10 voluntary on a
    // stated 3, nothing uncalled.
    HandLedger raised(threeHanded());
    raised.apply(SpotReplayStore::StreetPlan{
        HHStreet::preflop,
        {},
        3,
        {act("btn", ReplayVerb::raise, 6), act("sb", ReplayVerb::fold), act("bb", ReplayVerb::call, 4)}});
    raised.closeStreet();
    cases.push_back({"a raise called", raised, 13, {}, {{"btn", 94}, {"sb", 99}, {"bb", 94}}});
    // The flop's stated pot of 12 stands over the 13 carried.
    HandLedger flop = raised;
    flop.begin(HHStreet::flop, 12, {});
    EXPECT_EQ(flop.pot(), 12);
    flop.closeStreet();
    cases.push_back({"a stated flop pot wins", flop, 12, {}, {}});

    HandLedger walk(threeHanded());
    // The big blind's 2 stand against the small blind's 1, so 1 goes back and the stated 3 becomes
    // 2. The stack stays at 98, since closing the street only records the return.
    walk.apply(SpotReplayStore::StreetPlan{
        HHStreet::preflop, {}, 3, {act("btn", ReplayVerb::fold), act("sb", ReplayVerb::fold)}});
    walk.closeStreet();
    cases.push_back({"a fold to the big blind", walk, 2, {{"bb", 1}}, {{"bb", 98}}});

    // An all-in of 30 calls a bet of 100 on a flop of 10: 70 goes back, but shows in the stack
    // only once the hand is finished.
    HandLedger allIn(Stacks{{"a", 1000}, {"b", 30}});
    // A ledger built from bare stacks has no blinds or antes, so the pot is the stated 10 plus 100
    // and 30, less the 70 returned.
    allIn.apply(SpotReplayStore::StreetPlan{
        HHStreet::flop, {"Ah", "7d", "2c"}, 10, {act("a", ReplayVerb::bet, 100), act("b", ReplayVerb::call, 30)}});
    allIn.closeStreet();
    cases.push_back({"an all-in call, before the finish", allIn, 70, {{"a", 70}}, {{"a", 900}, {"b", 0}}});
    HandLedger allInFinished = allIn;
    // An empty plan has no winners, so finishing only pays the return: 900 plus 70 is 970, and the
    // carried pot stays 70.
    allInFinished.finish(Plan{});
    cases.push_back({"an all-in call, finished", allInFinished, 70, {{"a", 70}}, {{"a", 970}}});

    HandLedger threeWay(Stacks{{"a", 500}, {"b", 500}, {"c", 50}});
    // Two players match each other at 100, so nothing is uncalled although the third put in just
    // 50. The ledger carries one sum, 40 plus 250, with no split into side pots.
    threeWay.apply(SpotReplayStore::StreetPlan{
        HHStreet::turn,
        {"Ah", "7d", "2c", "Ks"},
        40,
        {act("a", ReplayVerb::bet, 100), act("b", ReplayVerb::call, 100), act("c", ReplayVerb::call, 50)}});
    threeWay.closeStreet();
    cases.push_back({"100, 100 and 50", threeWay, 290, {}, {{"c", 0}}});

    HandLedger unanswered(Stacks{{"a", 500}, {"b", 500}});
    unanswered.apply(SpotReplayStore::StreetPlan{HHStreet::river,
                                                 {"Ah", "7d", "2c", "Ks", "3h"},
                                                 40,
                                                 {act("a", ReplayVerb::bet, 60), act("b", ReplayVerb::fold)}});
    unanswered.closeStreet();
    cases.push_back({"a bet folded to", unanswered, 40, {{"a", 60}}, {{"a", 440}}});

    // Posting actions stand in for the blinds the ledger would post itself.
    HandLedger posts(threeHanded());
    // The stated pot stands for the posts too, even when it is 0: only the call of 2 is added, and
    // 2 is carried although both players paid 2. The small blind made no post and keeps its 100.
    posts.apply(SpotReplayStore::StreetPlan{
        HHStreet::preflop, {}, 0, {act("btn", ReplayVerb::post, 2), act("bb", ReplayVerb::call, 2)}});
    posts.closeStreet();
    cases.push_back({"a post instead of the blinds", posts, 2, {}, {{"btn", 98}, {"sb", 100}, {"bb", 98}}});

    Plan winners = threeHanded();
    // Both amounts are paid, 100 plus 3 plus 4. No street was played, so no blind was taken off
    // first.
    winners.winners = {{"bb", 3}, {"bb", 4}};
    cases.push_back({"a winner listed twice", HandLedger::settled(winners), 0, {}, {{"bb", 107}}});

    for (const LedgerCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.ledger.street);
        EXPECT_EQ(c.ledger.carried.value(), c.carried);
        EXPECT_EQ(chipsOf(c.ledger.returned), c.returned);
        for (const auto& [player, stack] : c.stacks)
            EXPECT_EQ(c.ledger.stack(player), stack) << player;
    }
}

TEST(HandLedger, AntesArePaidAsTheirFormatSaysAndStayOutOfTheBets)
{
    struct Case {
        const char* name;
        HHAnteFormat format;
        std::int64_t ante;
        std::map<std::string, std::int64_t> charged;
    };
    // A player who pays nothing still gets an entry of 0. A negative ante counts as 0, and an ante
    // above the stack stops at the stack.
    const Case cases[] = {
        {"an ante per player", HHAnteFormat::perPlayer, 5, {{"btn", 5}, {"sb", 5}, {"bb", 5}}},
        {"a big-blind ante", HHAnteFormat::bigBlind, 5, {{"btn", 0}, {"sb", 0}, {"bb", 5}}},
        {"a negative ante", HHAnteFormat::perPlayer, -5, {{"btn", 0}, {"sb", 0}, {"bb", 0}}},
        {"an ante above the stacks", HHAnteFormat::perPlayer, 500, {{"btn", 100}, {"sb", 100}, {"bb", 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan = threeHanded();
        plan.anteFormat = c.format;
        plan.anteChips = c.ante;
        const HandLedger ledger(plan);
        EXPECT_EQ(chipsOf(ledger.totalCommitted), c.charged);
        std::int64_t all = 0;
        for (const auto& [player, charge] : c.charged)
            all += charge;
        // Antes go straight to the carried pot and not into the street's commitments, so they do
        // not count toward matching a bet.
        EXPECT_EQ(ledger.carried.value(), all);
        EXPECT_TRUE(ledger.streetCommitted.empty());
        EXPECT_EQ(ledger.posted.value(), 0);
        EXPECT_FALSE(ledger.street);
        // The blinds are only listed here and not yet charged, at their full 1 and 2 even where
        // the ante has emptied the stacks.
        EXPECT_EQ(ledger.blinds, (std::vector<HandLedger::Blind>{{"sb", 1}, {"bb", 2}}));
    }
}

TEST(HandLedger, APostIsCappedByWhatIsBehindAndOthersAreNot)
{
    struct Case {
        const char* name;
        Stacks starting;
        std::vector<ActionPlan> before;
        std::int64_t post;
        std::int64_t posted;
    };
    // A post puts in at most what is behind: 100 less a bet of 80 leaves 20. The bet of 30 from a
    // stack of 10 goes through uncapped and leaves -20, and the post then adds 0 rather than a
    // negative amount. A player without a known stack has no cap.
    const Case cases[] = {
        {"within the stack", {{"p", 100}}, {}, 50, 50},
        {"above the stack", {{"p", 30}}, {}, 50, 30},
        {"above what is left behind", {{"p", 100}}, {act("p", ReplayVerb::bet, 80)}, 50, 20},
        {"already below 0 behind", {{"p", 10}}, {act("p", ReplayVerb::bet, 30)}, 5, 0},
        {"without a starting stack", {}, {}, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandLedger ledger(c.starting);
        ledger.begin(HHStreet::flop, 0, {});
        for (const ActionPlan& action : c.before)
            ledger.apply(action);
        EXPECT_EQ(ledger.post("p", c.post), c.posted);
        EXPECT_EQ(ledger.posted.value(), c.posted);
    }
}

TEST(HandLedger, SettlingPlaysTheStreetsInStreetOrder)
{
    Plan ordered = threeHanded();
    ordered.streets = {
        {HHStreet::preflop,
         {},
         3,
         {act("btn", ReplayVerb::raise, 6), act("sb", ReplayVerb::fold), act("bb", ReplayVerb::call, 4)}},
        {HHStreet::flop, {"Ah", "7d", "2c"}, 13, {act("bb", ReplayVerb::bet, 10), act("btn", ReplayVerb::call, 10)}}};
    ordered.winners = {{"bb", 33}};
    Plan shuffled = ordered;
    // Listing the flop first must not change the result: the button ends at 100 less 6 and 10,
    // which is 84, and the big blind at 84 plus the 33 won, which is 117.
    std::swap(shuffled.streets[0], shuffled.streets[1]);
    for (const Plan& plan : {ordered, shuffled}) {
        const HandLedger ledger = HandLedger::settled(plan);
        EXPECT_TRUE(ledger.isSettled);
        EXPECT_EQ(ledger.carried.value(), 33);
        EXPECT_EQ(ledger.stack("btn"), 84);
        EXPECT_EQ(ledger.stack("bb"), 117);
    }
}

// Sums stay exact past 64 bits; what is read as 64 bits stops at their limits.
TEST(HandLedger, SixtyFourBitReadsClampToTheLimits)
{
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    Plan plan;
    // The second player starts at the lowest 64-bit value, so taking the call off goes below what
    // 64 bits hold. The read must stop at that limit instead of wrapping to a positive stack.
    plan.players = {{"a", 1, "BTN", most, false, {}, {}}, {"b", 2, "BB", least, false, {}, {}}};
    plan.streets = {
        {HHStreet::flop, {"Ah", "7d", "2c"}, 200, {act("a", ReplayVerb::bet, most), act("b", ReplayVerb::call, most)}}};
    const HandLedger ledger = HandLedger::settled(plan);
    EXPECT_EQ(ledger.pot(), most);
    EXPECT_EQ(ledger.carried.value(), most);
    EXPECT_EQ(ledger.stack("a"), 0);
    EXPECT_EQ(ledger.stack("b"), least);
    // The sum in the middle is twice the limit. Clamping it early would leave 0 here, so the limit
    // may be applied only when a value is read.
    EXPECT_EQ(HandLedger::Chips(most) + HandLedger::Chips(most) - HandLedger::Chips(most), HandLedger::Chips(most));

    plan.players[1].startingStackChips = most;
    // The two reads part here: pot() stops at the limit while finalPot answers none, so finalPot
    // is the one that tells a real pot of that size from an overflow.
    EXPECT_EQ(HandLedger::settled(plan).pot(), most);
    EXPECT_EQ(SpotReplayStore::finalPot(plan), std::nullopt);
}

} // namespace handledgertest
