/*
 * Follows the replay rail of a hand: a plan and its display rows become a flat list of steps, a
 * position picks one of them, and a snapshot rebuilds the table as it stood there. A step points
 * back by index to its street and action, so steps must be used with the plan they came from. The
 * position remembers the spot, street and action it was seeded with, so the user's place survives
 * a repeated seed and is given up when one of these changes. The snapshot tests walk one small
 * hand from before its first step to beyond its end.
 */
#include "Corvane/hands/HandRail.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QFont>

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane;
using HandRail::Kind;
using HandRail::Step;
using Act = SpotReplayStore::ActionPlan;
using Plan = SpotReplayStore::Plan;

namespace handrailtest {

// Blinds 1/2: the small blind posts, the big blind posts, the button (the Hero) raises to 6 and
// the big blind calls; the flop A♠K♦7♣ checks through.
Plan railHand()
{
    Plan plan;
    plan.smallBlindChips = 1;
    plan.bigBlindChips = 2;
    plan.players = {{"hero", 1, "BTN", 200, true, {}, {}},
                    {"sb1", 2, "SB", 200, false, {}, {}},
                    {"bb1", 3, "BB", 200, false, {}, {}}};
    // Posts are listed as actions here, so both become steps of their own. The preflop's stated
    // pot is 0, and the flop's 13 is 1 from the small blind and 6 from each of the others.
    plan.streets = {{HHStreet::preflop,
                     {},
                     0,
                     {Act{"sb1", ReplayVerb::post, 1, false}, Act{"bb1", ReplayVerb::post, 2, false},
                      Act{"hero", ReplayVerb::raise, 6, false}, Act{"sb1", ReplayVerb::fold, 0, false},
                      Act{"bb1", ReplayVerb::call, 4, false}}},
                    {HHStreet::flop,
                     {"As", "Kd", "7c"},
                     13,
                     {Act{"bb1", ReplayVerb::check, 0, false}, Act{"hero", ReplayVerb::check, 0, false}}}};
    return plan;
}

std::vector<Step> railSteps(const Plan& plan)
{
    // The rows come from the same plan because an action's caption needs the row of its street;
    // without that row the raise is left with just the player's name.
    return HandRail::steps(plan, HandBlockDisplay::rows(plan, {}, ""), {}, "");
}

std::vector<std::string> captionsOf(const std::vector<Step>& steps)
{
    std::vector<std::string> captions;
    for (const Step& step : steps)
        captions.push_back(step.caption);
    return captions;
}

TEST(HandRail, EachPostActionAndDealIsAStepWithItsCaption)
{
    const std::vector<Step> steps = railSteps(railHand());
    // Amounts are in big blinds of 2 chips: the small blind's 1 is 0.5 and the raise to 6 is 3.
    // Folds, calls and checks carry no amount.
    EXPECT_EQ(captionsOf(steps),
              (std::vector<std::string>{"SB posts 0.5", "BB posts 1", "BTN (H) raises 3", "SB folds", "BB calls",
                                        "flop A♠ K♦ 7♣", "BB checks", "BTN (H) checks"}));
    ASSERT_EQ(steps.size(), 8u);
    // The mark stands on a street's first step: P on the first post, F on the deal. The second and
    // third fields are the street's index and the action's index within that street, which starts
    // again at 0 on the flop; a deal has no action index.
    EXPECT_EQ(steps[0], (Step{Kind::post, 0, 0, HHStreet::preflop, "P", "SB posts 0.5"}));
    EXPECT_EQ(steps[2].kind, Kind::action);
    EXPECT_EQ(steps[2].mark, std::nullopt);
    EXPECT_EQ(steps[5], (Step{Kind::deal, 1, std::nullopt, HHStreet::flop, "F", "flop A♠ K♦ 7♣"}));
    EXPECT_EQ(steps[6], (Step{Kind::action, 1, 0, HHStreet::flop, std::nullopt, "BB checks"}));
}

TEST(HandRail, TheBigBlindsAnteOpensTheRail)
{
    struct Case {
        const char* name;
        HHAnteFormat format;
        std::int64_t ante;
        // Empty when no ante step is expected, so that the rail opens with the small blind's post.
        std::optional<Step> first;
    };
    const Case cases[] = {
        {"a big blind ante", HHAnteFormat::bigBlind, 1,
         Step{Kind::ante, 0, std::nullopt, HHStreet::preflop, "P", "BB posts ante 0.5"}},
        {"per-player antes", HHAnteFormat::perPlayer, 1, std::nullopt},
        {"a big blind ante of 0", HHAnteFormat::bigBlind, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan = railHand();
        plan.anteFormat = c.format;
        plan.anteChips = c.ante;
        const std::vector<Step> steps = railSteps(plan);
        ASSERT_FALSE(steps.empty());
        if (c.first) {
            EXPECT_EQ(steps[0], *c.first);
            EXPECT_EQ(steps[1].caption, "SB posts 0.5");
            // The ante step has taken the street's mark, so the post behind it must not repeat it.
            EXPECT_EQ(steps[1].mark, std::nullopt);
        } else {
            EXPECT_EQ(steps[0].kind, Kind::post);
            EXPECT_EQ(steps[0].mark, "P");
        }
    }
}

TEST(HandRail, WithoutABigBlindAmountsAreWholeChips)
{
    Plan plan = railHand();
    // With no big blind to divide by, captions show chips. Four digits stay ungrouped and five
    // take a comma, so the two amounts sit on either side of that edge.
    plan.bigBlindChips = 0;
    plan.streets[0].actions[1].amountChips = 1250;
    plan.streets[0].actions[2].amountChips = 12500;
    const std::vector<Step> steps = railSteps(plan);
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[1].caption, "BB posts 1250");
    EXPECT_EQ(steps[2].caption, "BTN (H) raises 12,500");
}

TEST(HandRail, ADealShowsTheCardsTheStreetAdds)
{
    struct Case {
        HHStreet street;
        std::vector<std::string> board;
        std::size_t dealt;
        std::string caption;
    };
    // The number is how many cards lay on the board before the street, and the caption shows those
    // beyond it: of four turn cards with 3 dealt, just the 2♥. When the board holds fewer cards
    // than that, as with a single card after 3, only the street's name is given.
    const Case cases[] = {
        {HHStreet::flop, {"As", "Kd", "7c"}, 0, "flop A♠ K♦ 7♣"},
        {HHStreet::turn, {"As", "Kd", "7c", "2h"}, 3, "turn 2♥"},
        {HHStreet::turn, {"2h"}, 3, "turn"},
        {HHStreet::river, {"As", "Kd", "7c", "2h", "Tc"}, 4, "river T♣"},
        {HHStreet::river, {}, 0, "river"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HandRail::dealCaption(c.street, c.board, c.dealt), c.caption);

    Plan plan = railHand();
    // The flop before it has 3 cards, so a turn board that lists just its own card falls into the
    // same case.
    plan.streets.push_back({HHStreet::turn, {"2h"}, 13, {}});
    EXPECT_EQ(railSteps(plan).back().caption, "turn");
}

TEST(HandRail, TheEndOfTheHandNamesItsWinners)
{
    const Plan plan = railHand();
    std::vector<HandBlockDisplay::Row> rows = HandBlockDisplay::rows(plan, {}, "");
    // The two streets give one row each; the closing row is added by hand. Its place, 2, is the
    // street index expected of the end step.
    ASSERT_EQ(rows.size(), 2u);
    HandBlockDisplay::Row last;
    last.title = "HAND OVER";
    last.entries = {{"BB", false, "205", "wins 6.5 bb", true, false, std::nullopt, std::nullopt},
                    {"SB", false, "202", "wins 3 bb", false, false, std::nullopt, std::nullopt}};
    struct Case {
        const char* name;
        std::string title;
        std::size_t winners;
        std::optional<Step> end;
    };
    // The title picks both the mark and the opening words, and the entries flagged as winners
    // supply the rest, joined by a dot.
    const Case cases[] = {
        {"hand over", "HAND OVER", 1,
         Step{Kind::showdown, 2, std::nullopt, std::nullopt, "End", "hand over — BB wins 6.5 bb"}},
        {"a showdown of two winners", "SHOWDOWN", 2,
         Step{Kind::showdown, 2, std::nullopt, std::nullopt, "SD", "showdown — BB wins 6.5 bb · SB wins 3 bb"}},
        {"no winner", "SHOWDOWN", 0, Step{Kind::showdown, 2, std::nullopt, std::nullopt, "SD", "showdown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandBlockDisplay::Row end = last;
        end.title = c.title;
        end.entries[0].isWinner = c.winners >= 1;
        end.entries[1].isWinner = c.winners >= 2;
        std::vector<HandBlockDisplay::Row> withEnd = rows;
        withEnd.push_back(end);
        EXPECT_EQ(HandRail::steps(plan, withEnd, {}, "").back(), *c.end);
    }
    // One row short of the street plans and the end: no end step.
    rows.pop_back();
    EXPECT_EQ(HandRail::steps(plan, rows, {}, "").back().kind, Kind::action);
}

TEST(HandRail, ActionsOfAStreetWithoutItsRowAreNamedByPlayer)
{
    const Plan plan = railHand();
    // The number of steps does not depend on the rows. A post still gets its amount from the plan,
    // 2 chips as 1 big blind, while the raise is reduced to its player. A player with a name is
    // shown by name and position.
    const std::vector<Step> steps = HandRail::steps(plan, {}, {{"bb1", "Reg"}}, "T1");
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[1].caption, "Reg·BB posts 1");
    EXPECT_EQ(steps[2].caption, "BTN (H)");
    EXPECT_TRUE(HandRail::steps(Plan{}, {}, {}, "").empty());
}

// Steps on the preflop up to 5, on the flop 6 to 9, the turn up to 18 and the end at 19.
std::vector<Step> twentySteps()
{
    std::vector<Step> steps(20);
    for (std::size_t k = 0; k < steps.size(); ++k)
        steps[k].street = k <= 5    ? std::optional(HHStreet::preflop)
                          : k <= 9  ? std::optional(HHStreet::flop)
                          : k <= 18 ? std::optional(HHStreet::turn)
                                    : std::nullopt;
    return steps;
}

TEST(HandRailPosition, SeedingKeepsTheUsersPlaceUntilTheSpotOrCursorChanges)
{
    const std::vector<Step> steps = twentySteps();
    const Uuid first = Uuid::random();
    const Uuid second = Uuid::random();
    HandRailPosition position;
    // Without an action the rail opens at the last step of the cursor's street, so the flop gives
    // 9 and not 6.
    position.seed(first, HHStreet::flop, steps);
    EXPECT_EQ(position.index, 9u);
    EXPECT_TRUE(position.seeded);

    position.index = 5;
    // The same spot and cursor leave the place alone, even though step 5 lies on the preflop and
    // the cursor on the flop.
    position.seed(first, HHStreet::flop, steps);
    EXPECT_EQ(position.index, 5u);

    position.seed(second, HHStreet::flop, steps);
    EXPECT_EQ(position.index, 9u);
    EXPECT_EQ(position.spot, second);

    position.seed(second, HHStreet::preflop, steps);
    EXPECT_EQ(position.index, 5u);

    position.seed(second, std::nullopt, steps);
    EXPECT_EQ(position.index, 19u);
    position.seed(second, HHStreet::river, steps);
    EXPECT_EQ(position.index, 19u);

    // A list the place no longer fits seeds again; no steps change nothing.
    position.index = 15;
    const std::vector<Step> shorter(steps.begin(), steps.begin() + 8);
    position.seed(second, HHStreet::river, shorter);
    EXPECT_EQ(position.index, 7u);
    const HandRailPosition before = position;
    // The call names another spot, yet nothing is stored, not even that spot. A later call with
    // real steps therefore still counts as a change and seeds.
    position.seed(first, HHStreet::flop, {});
    EXPECT_EQ(position, before);
}

// The ante, two posts and a raise preflop, the flop's deal and two actions, the turn dealt with
// no action, the river's deal and one action, the end: flat actions 0 to 5.
std::vector<Step> stepsWithActions()
{
    const auto at = [](Kind kind, std::optional<HHStreet> street, std::optional<std::size_t> action) {
        Step step;
        step.kind = kind;
        step.street = street;
        step.actionIndex = action;
        return step;
    };
    using enum Kind;
    // The action index counts within its street, while the cursor's flat number counts through the
    // whole hand: the flop's actions 0 and 1 are flat 3 and 4.
    return {at(ante, HHStreet::preflop, std::nullopt),
            at(post, HHStreet::preflop, 0),
            at(post, HHStreet::preflop, 1),
            at(action, HHStreet::preflop, 2),
            at(deal, HHStreet::flop, std::nullopt),
            at(action, HHStreet::flop, 0),
            at(action, HHStreet::flop, 1),
            at(deal, HHStreet::turn, std::nullopt),
            at(deal, HHStreet::river, std::nullopt),
            at(action, HHStreet::river, 0),
            at(showdown, std::nullopt, std::nullopt)};
}

TEST(HandRail, TheCursorActionOfAStepIsItsFlatActionOrTheLastOneBeforeIt)
{
    const std::vector<Step> steps = stepsWithActions();
    // A deal repeats the last action before it: the flop's deal gives 2, and the deals of turn and
    // river both give 4. The ante has no action before it and the end of the hand answers none by
    // rule, although actions precede it.
    const std::vector<std::optional<std::int64_t>> expected{std::nullopt, 0, 1, 2, 2, 3, 4, 4, 4, 5, std::nullopt};
    for (std::size_t k = 0; k < steps.size(); ++k)
        EXPECT_EQ(HandRail::cursorAction(steps, k), expected[k]) << "step " << k;
    EXPECT_EQ(HandRail::cursorAction(steps, steps.size()), std::nullopt);
}

TEST(HandRailPosition, SeedingWithTheCursorsActionOpensAtThatStepOfItsStreet)
{
    const std::vector<Step> steps = stepsWithActions();
    struct Case {
        std::optional<HHStreet> street;
        std::optional<std::int64_t> action;
        std::size_t index;
    };
    // The flat number alone is ambiguous: 2 is both the raise at step 3 and the flop's deal at
    // step 4, and 4 fits steps 6, 7 and 8. The street decides, and the search stays inside it. A
    // number that no step of the street answers to leads to the street's last step.
    const Case cases[] = {
        {HHStreet::flop, 2, 4},            // crossed into the flop's deal
        {HHStreet::flop, 3, 5},            // the flop's first action
        {HHStreet::flop, 4, 6},            // the flop's last action, as a row click stores it
        {HHStreet::flop, std::nullopt, 6}, // no action: the street's last step
        {HHStreet::flop, 1, 6},            // an action before the street: its last step
        {HHStreet::turn, 4, 7},            // a street dealt without actions
        {HHStreet::river, 4, 8},           // the river's deal
        {HHStreet::river, 5, 9},           // its action
        {HHStreet::preflop, 0, 1},         // the first post
        {std::nullopt, 3, 10},             // no street: the end of the hand
    };
    for (const Case& c : cases) {
        HandRailPosition position;
        position.seed(Uuid::random(), c.street, steps, c.action);
        EXPECT_EQ(position.index, c.index) << "action " << c.action.value_or(-1);
        EXPECT_EQ(position.action, c.action);
    }

    // Every step the rail can stand on after crossing into its street is found again, as after
    // a relaunch; the ante, before the hand's first action, opens at the end of the preflop.
    for (std::size_t k = 1; k < steps.size(); ++k) {
        HandRailPosition position;
        // Street and action together must be enough to find the step again: for the river's deal
        // at 8 they are the river and 4.
        position.seed(Uuid::random(), steps[k].street, steps, HandRail::cursorAction(steps, k));
        EXPECT_EQ(position.index, k) << "step " << k;
    }

    // The same cursor keeps the user's place; another action of the same street moves it.
    const Uuid spot = Uuid::random();
    HandRailPosition position;
    position.seed(spot, HHStreet::flop, steps, 3);
    position.index = 6;
    position.seed(spot, HHStreet::flop, steps, 3);
    EXPECT_EQ(position.index, 6u);
    position.seed(spot, HHStreet::flop, steps, 2);
    EXPECT_EQ(position.index, 4u);
}

TEST(HandRail, TheLabelCountsTheStepAndStreetChangesAnswerTheTargetsStreet)
{
    std::vector<Step> steps(17);
    steps[2].caption = "BB calls";
    // The label counts from 1, so index 2 of 17 reads 3/17. An index past the end gives an empty
    // text instead of reading beyond the list.
    EXPECT_EQ(HandRail::stepLabel(steps, 2), "BB calls · 3/17");
    EXPECT_EQ(HandRail::stepLabel(steps, 17), "");

    const std::vector<Step> twenty = twentySteps();
    struct Case {
        std::size_t from;
        std::size_t to;
        // The two levels differ: the outer one is empty when the street stays the same or the
        // target is out of range, the inner one when the move reaches the end of the hand, which
        // has no street.
        std::optional<std::optional<HHStreet>> change;
    };
    const Case cases[] = {
        {1, 3, std::nullopt},
        {5, 6, std::optional(std::optional(HHStreet::flop))},
        {7, 2, std::optional(std::optional(HHStreet::preflop))},
        {18, 19, std::optional(std::optional<HHStreet>())},
        {19, 19, std::nullopt},
        {3, 20, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        EXPECT_EQ(HandRail::streetChange(c.from, c.to, twenty), c.change);
    }
}

TEST(HandRail, ArrowsAndSpaceMoveTheRail)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<HandRail::Move> move;
    };
    // Keypad and shift do not change what the arrows do. Qt sets KeypadModifier for arrow keys on
    // macOS, so demanding no modifier would lose them there.
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, HandRail::Move::back},
        {Qt::Key_Right, Qt::NoModifier, HandRail::Move::forward},
        {Qt::Key_Space, Qt::NoModifier, HandRail::Move::playPause},
        {Qt::Key_Left, Qt::KeypadModifier, HandRail::Move::back},
        {Qt::Key_Right, Qt::ShiftModifier, HandRail::Move::forward},
        {Qt::Key_Return, Qt::NoModifier, std::nullopt},
        {Qt::Key_Up, Qt::NoModifier, std::nullopt},
        {Qt::Key_A, Qt::NoModifier, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(HandRail::move(c.key, c.modifiers), c.move);
    }
}

class HandRailSpeedPillTest : public GuiTest {};

TEST_F(HandRailSpeedPillTest, SpeedPillsFitTheWidestLabel)
{
    EXPECT_EQ(HandRail::speedLabel(0.5), "0.5×");
    EXPECT_EQ(HandRail::speedLabel(1), "1×");
    EXPECT_EQ(HandRail::speedLabel(2), "2×");
    EXPECT_EQ(HandRail::speedLabel(std::nan("")), "—");
    EXPECT_EQ(HandRail::speedLabel(INFINITY), "—");

    QFont font;
    font.setPixelSize(11);
    const double one = HandRail::speedPillWidth(1, font);
    // The font is doubled together with the scale, since the text is measured in the font as it is
    // passed in.
    font.setPixelSize(22);
    const double two = HandRail::speedPillWidth(2, font);
    EXPECT_EQ(one, std::ceil(one));
    EXPECT_EQ(two, std::ceil(two));
    // Room for the 6-point padding and three characters of text.
    EXPECT_GT(one, 6 + 11);
    // Both widths are rounded up to whole pixels and glyphs need not scale exactly, so the
    // doubling is held only to within 3 pixels.
    EXPECT_NEAR(two, 2 * one, 3);
}

} // namespace handrailtest

namespace handrailsnapshottest {

using handrailtest::railSteps;

// Blinds 1/2 posted by the ledger itself, stated pot 3. The button (the Hero, A♥K♦) raises to 6,
// the small blind folds, the big blind (5 behind) calls all in for 3 more; the flop A♠K♦7♣ and
// the end: the big blind showed Q♣Q♦ and wins.
Plan snapshotHand()
{
    Plan plan;
    plan.smallBlindChips = 1;
    plan.bigBlindChips = 2;
    plan.players = {{"hero", 1, "BTN", 200, true, {"Ah", "Kd"}, {}},
                    {"sb1", 2, "SB", 200, false, {}, {}},
                    {"bb1", 3, "BB", 5, false, {}, {"Qc", "Qd"}}};
    // The big blind has 5 in all, 2 posted and 3 called, so 1 of the hero's 6 finds no caller. The
    // stated 3 plus 6 plus 3, less that 1, is the 11 of the flop and of the winner.
    plan.streets = {{HHStreet::preflop,
                     {},
                     3,
                     {Act{"hero", ReplayVerb::raise, 6, false}, Act{"sb1", ReplayVerb::fold, 0, false},
                      Act{"bb1", ReplayVerb::call, 3, false}}},
                    {HHStreet::flop, {"As", "Kd", "7c"}, 11, {}}};
    plan.winners = {{"bb1", 11}};
    return plan;
}

TEST(HandRailSnapshot, BeforeAnyStepTheBlindsAreInAndNobodyActs)
{
    const Plan plan = snapshotHand();
    // Index -1 stands before the first step. The blinds are already in, since opening the street
    // posts them, and the hero has no entry among the commitments at all.
    const HandRail::Snapshot before = HandRail::snapshot(plan, railSteps(plan), -1);
    EXPECT_EQ(before.street, HHStreet::preflop);
    EXPECT_EQ(before.committed, (std::map<std::string, std::int64_t>{{"sb1", 1}, {"bb1", 2}}));
    EXPECT_EQ(before.pot, 3);
    EXPECT_EQ(before.acting, std::nullopt);
    EXPECT_TRUE(before.board.empty());
    EXPECT_EQ(before.alive, (std::set<std::string>{"hero", "sb1", "bb1"}));
    EXPECT_EQ(before.stacks.at("bb1"), 3);

    // The middle holds nothing; the blinds stand as bets.
    const std::vector<HandBlockDisplay::Row> rows = HandBlockDisplay::rows(plan, {}, "");
    const HandBlockDisplay::FeltState felt = HandRail::feltState(plan, rows, railSteps(plan), -1, {}, "");
    // The middle is the pot without the street's bets: 3 less the blinds of 1 and 2.
    EXPECT_EQ(felt.potChips, 0);
    EXPECT_EQ(felt.pot, HandBlockDisplay::bbText(0, false, 2));
    EXPECT_EQ(felt.seats[1].bet, "0.5");
    EXPECT_EQ(felt.seats[2].bet, "1");
    EXPECT_EQ(felt.seats[0].bet, "");
    EXPECT_FALSE(felt.seats[0].isActing);
}

TEST(HandRailSnapshot, AFoldTakesTheSeatOutAndTheDealClosesTheStreet)
{
    const Plan plan = snapshotHand();
    const std::vector<Step> steps = railSteps(plan);
    // Blinds that the ledger posts make no steps, so the list runs raise 0, fold 1, call 2, deal
    // 3. The fixed indexes below rest on that.
    ASSERT_EQ(steps[3].kind, Kind::deal);
    const std::vector<HandBlockDisplay::Row> rows = HandBlockDisplay::rows(plan, {}, "");

    const HandRail::Snapshot fold = HandRail::snapshot(plan, steps, 1);
    EXPECT_EQ(fold.acting, "sb1");
    EXPECT_FALSE(fold.alive.contains("sb1"));
    const HandBlockDisplay::FeltState folded = HandRail::feltState(plan, rows, steps, 1, {}, "");
    // The folding player is out of the hand but still the one acting at this step. The big blind's
    // cards stay face down, although the plan already holds them for the end.
    EXPECT_TRUE(folded.seats[1].folded);
    EXPECT_TRUE(folded.seats[1].cards.empty());
    EXPECT_FALSE(folded.seats[1].showsBacks);
    EXPECT_TRUE(folded.seats[1].isActing);
    EXPECT_EQ(folded.seats[0].cards, (std::vector<std::string>{"Ah", "Kd"}));
    EXPECT_TRUE(folded.seats[2].showsBacks);

    // The raise's uncalled chip leaves the pot at the deal and reaches the stack only at the end.
    const HandRail::Snapshot call = HandRail::snapshot(plan, steps, 2);
    const HandRail::Snapshot deal = HandRail::snapshot(plan, steps, 3);
    EXPECT_EQ(call.committed.at("hero"), 6);
    EXPECT_EQ(deal.street, HHStreet::flop);
    EXPECT_EQ(deal.board, (std::vector<std::string>{"As", "Kd", "7c"}));
    EXPECT_EQ(deal.acting, std::nullopt);
    // A commitment may stay listed after the deal, so the check asks for zeros and not for an
    // empty map.
    EXPECT_TRUE(std::all_of(deal.committed.begin(), deal.committed.end(), [](const auto& c) { return c.second == 0; }));
    EXPECT_EQ(deal.pot, 11);
    EXPECT_EQ(deal.stacks.at("hero"), 194);
    EXPECT_TRUE(deal.winners.empty());
}

TEST(HandRailSnapshot, TheEndHoldsReturnsWinningsShownCardsAndWinners)
{
    Plan plan = snapshotHand();
    std::vector<HandBlockDisplay::Row> rows = HandBlockDisplay::rows(plan, {}, "");
    std::vector<Step> steps = HandRail::steps(plan, rows, {}, "");
    ASSERT_EQ(steps.back().kind, Kind::showdown);
    const HandRail::Snapshot end = HandRail::snapshot(plan, steps, std::int64_t(steps.size()) - 1);
    EXPECT_EQ(end.street, std::nullopt);
    // The end pays both the return and the winnings: the hero's 194 plus 1, and the big blind's 0
    // plus 11.
    EXPECT_EQ(end.stacks.at("hero"), 195);
    EXPECT_EQ(end.stacks.at("bb1"), 11);
    EXPECT_EQ(end.shown, (std::map<std::string, std::vector<std::string>>{{"bb1", {"Qc", "Qd"}}}));
    EXPECT_EQ(end.winners, (std::map<std::string, std::int64_t>{{"bb1", 11}}));
    // Beyond the steps is the end too.
    EXPECT_EQ(HandRail::snapshot(plan, steps, 99), end);
    const HandBlockDisplay::FeltState felt = HandRail::feltState(plan, rows, steps, 99, {}, "");
    const HandBlockDisplay::FeltState base = HandBlockDisplay::feltState(plan, rows, std::nullopt, {}, "");
    EXPECT_EQ(felt.pot, base.pot);
    EXPECT_EQ(felt.potChips, base.potChips);
    EXPECT_EQ(felt.seats[2].cards, (std::vector<std::string>{"Qc", "Qd"}));
    EXPECT_TRUE(felt.seats[2].isWinner);

    plan.winners = {{"bb1", 0}};
    // Rows and steps are derived from the plan and have to be built again once it changes. Being
    // listed makes the player a winner, even with an amount of 0.
    rows = HandBlockDisplay::rows(plan, {}, "");
    steps = HandRail::steps(plan, rows, {}, "");
    EXPECT_EQ(HandRail::snapshot(plan, steps, 99).winners, (std::map<std::string, std::int64_t>{{"bb1", 0}}));
    EXPECT_TRUE(HandRail::feltState(plan, rows, steps, 99, {}, "").seats[2].isWinner);
}

TEST(HandRailSnapshot, TheBigBlindsAnteStepMakesItActAndTheMiddleKeepsTheAnte)
{
    Plan plan = snapshotHand();
    plan.anteFormat = HHAnteFormat::bigBlind;
    plan.anteChips = 2;
    // The stack of 5 would not cover the ante of 2, the blind of 2 and the call of 3. The stated 5
    // below is the blinds' 3 plus the ante.
    plan.players[2].startingStackChips = 200;
    plan.streets[0].potChips = 5;
    const std::vector<Step> steps = railSteps(plan);
    ASSERT_EQ(steps.front().kind, Kind::ante);
    HandRail::Snapshot ante = HandRail::snapshot(plan, steps, 0);
    EXPECT_EQ(ante.acting, "bb1");
    // The ante is charged before the first step, so the chips at step 0 and at -1 are the same.
    // Clearing the acting player, the one difference, lets the rest compare equal.
    ante.acting.reset();
    EXPECT_EQ(ante, HandRail::snapshot(plan, steps, -1));
    // The pot of 5 less the blinds of 1 and 2, which stand as bets, leaves the ante's 2.
    EXPECT_EQ(HandRail::middlePot(plan, steps, 0), 2);
    EXPECT_EQ(HandRail::feltState(plan, HandBlockDisplay::rows(plan, {}, ""), steps, 0, {}, "").potChips, 2);
    // Without steps there is no street to give, while an index before the first step answers with
    // the first street.
    EXPECT_EQ(HandRail::streetPlan(plan, {}, 0), std::nullopt);
    EXPECT_EQ(HandRail::streetPlan(plan, steps, -5)->street, HHStreet::preflop);
}

} // namespace handrailsnapshottest
