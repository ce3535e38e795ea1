/*
 * Tests the engine that turns a table setup and a sequence of moves into a plan of streets, and
 * follows the chips from the blinds to the shared pots. A plan is handled as a value: record,
 * advance, takeBack, rebuild and finish return a new one, and state, walk and pots derive their
 * answers from it. Moves are recorded until a street closes, advance deals the street that is due,
 * and winners are set last. The expected numbers mostly rest on blinds of 50 and 100 chips and
 * stacks of 10000. The side pot tests also carry finished plans into the display rows and the
 * felt.
 */
#include "Corvane/hands/HandBlockDisplay.h"
#include "Corvane/hands/HandEntryEngine.h"
#include "Corvane/hands/HandEntrySetup.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace corvane;
using namespace corvane::HandEntryEngine;
using SpotReplayStore::ActionPlan;
using EngineNames = std::vector<std::string>;

namespace {

// In deal order: a street uses the first three, four or five of these cards.
const BoardTexts entryBoard{"Ah", "Kd", "7c", "2s", "9h"};

// Stacks are given in big blinds by position, and a position left out keeps 100 of them. With a
// big blind of 100 chips, HJ at 2 starts with 200 chips.
Plan entryTable(int handed = 6, std::initializer_list<std::pair<std::string, double>> stacks = {})
{
    HandEntrySetup::Setup setup;
    setup.handed = handed;
    for (const auto& [position, bigBlinds] : stacks)
        setup.overrides[position] = bigBlinds;
    return HandEntrySetup::plan(setup);
}

// A move names no player. It belongs to whoever is to act in the plan so far, so the list must
// follow the table's order of action.
Plan entered(Plan plan, std::initializer_list<Move> moves)
{
    for (const Move& move : moves)
        plan = record(move, plan);
    return plan;
}

const Seat& actingSeat(const State& state)
{
    // Static because a reference to it is returned. A failed EXPECT does not end the test, so the
    // blank seat stands in for the null pointer and the later comparisons can still run.
    static const Seat none;
    const Seat* seat = state.stage.acting();
    EXPECT_TRUE(seat) << "nobody is to act";
    return seat ? *seat : none;
}

// Needs a plan whose last street already holds an action; a street just dealt by advance has none.
ActionPlan lastAction(const Plan& plan)
{
    return plan.streets.back().actions.back();
}

TEST(HandEntryEngineTest, AFreshSixHandedHandHasTheBlindsPostedAndUnderTheGunToAct)
{
    const Plan plan = entryTable();
    const State fresh = state(plan);
    // UTG has 100 to call, may raise to anything from 101 to his 10000, and is offered 250, two
    // and a half big blinds.
    EXPECT_EQ(actingSeat(fresh), (Seat{"UTG", "UTG", 100, 10000, 10000, 101, 250, true}));
    EXPECT_EQ(fresh.pot, 150);
    EXPECT_FALSE(fresh.canUndo);
    EXPECT_EQ(fresh.alive, (EngineNames{"BTN", "SB", "BB", "UTG", "HJ", "CO"}));

    // Seeding writes the blinds into the plan as a preflop street. Doing it twice changes nothing,
    // but a seeded plan can be undone while the bare one cannot, though both have the same blinds
    // posted.
    const Plan seed = seeded(plan);
    ASSERT_EQ(seed.streets.size(), 1u);
    // The preflop pot of 150 already contains the two posts listed with it, so adding them again
    // would count them twice.
    EXPECT_EQ(
        seed.streets[0],
        (SpotReplayStore::StreetPlan{
            HHStreet::preflop, {}, 150, {{"SB", ReplayVerb::post, 50, false}, {"BB", ReplayVerb::post, 100, false}}}));
    EXPECT_EQ(preflopStreet(plan), seed.streets[0]);
    EXPECT_EQ(seeded(seed), seed);
    EXPECT_TRUE(state(seed).canUndo);
}

TEST(HandEntryEngineTest, BlindsAndAntesArePostedWithinTheStacks)
{
    HandEntrySetup::Setup setup;
    setup.handed = 3;
    // The ante is 50 chips, and the short stacks hold 30 and 120. The pot is 30 + 50 + 70 = 150,
    // and both posts are all-in because nothing is left behind them.
    setup.anteBB = 0.5;
    setup.overrides = {{"SB", 0.3}, {"BB", 1.2}};
    Plan plan = HandEntrySetup::plan(setup);
    // The big blind pays the table's ante of 50 first and has 70 left for his blind.
    EXPECT_EQ(
        preflopStreet(plan),
        (SpotReplayStore::StreetPlan{
            HHStreet::preflop, {}, 150, {{"SB", ReplayVerb::post, 30, true}, {"BB", ReplayVerb::post, 70, true}}}));
    // Now each player pays his own ante. The button puts in 50, the small blind's 30 go entirely
    // to the ante, and the big blind pays 50 and posts 70. With nothing left for the small blind
    // to post, a single post remains.
    plan.anteFormat = HHAnteFormat::perPlayer;
    const SpotReplayStore::StreetPlan perPlayer = preflopStreet(plan);
    EXPECT_EQ(perPlayer.potChips, 30 + 120 + 50);
    EXPECT_TRUE(perPlayer.actions.size() == 1 && perPlayer.actions[0].amountChips == 70);
}

TEST(HandEntryEngineTest, RaisesOfferTheLevelPlusAChipAndTwoAndAHalfTimesByDefault)
{
    // A raise is given as the total it goes up to, not as the chips added. Over 300 the least
    // raise is to 301, and the offer is 2.5 times 300, or 750.
    Plan plan = record(Move::raiseTo(300), entryTable());
    EXPECT_EQ(lastAction(plan), (ActionPlan{"UTG", ReplayVerb::raise, 300, false}));
    const Seat& hijack = actingSeat(state(plan));
    EXPECT_EQ(hijack.playerID, "HJ");
    EXPECT_EQ(hijack.toCall, 300);
    EXPECT_EQ(hijack.minTo, 301);
    EXPECT_EQ(hijack.defaultRaiseTo, 750);

    struct Case {
        Move move;
        ActionPlan recorded;
    };
    // A raise outside the seat's range is moved into it, not refused: 50 and 100 become 101, and
    // the whole stack or more becomes 10000 marked all-in. A call records the chips it adds and a
    // fold records 0.
    const Case cases[] = {
        {Move::raiseTo(50), {"UTG", ReplayVerb::raise, 101, false}},
        {Move::raiseTo(100), {"UTG", ReplayVerb::raise, 101, false}},
        {Move::raiseTo(10000), {"UTG", ReplayVerb::raise, 10000, true}},
        {Move::raiseTo(HandEntrySetup::mostChips), {"UTG", ReplayVerb::raise, 10000, true}},
        {Move::allIn(), {"UTG", ReplayVerb::raise, 10000, true}},
        {Move::checkOrCall(), {"UTG", ReplayVerb::call, 100, false}},
        {Move::fold(), {"UTG", ReplayVerb::fold, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recorded.amountChips);
        EXPECT_EQ(lastAction(record(c.move, entryTable())), c.recorded);
    }
}

TEST(HandEntryEngineTest, ASeatThatCannotGoAboveTheLevelCallsWhateverItAsks)
{
    // HJ has 200 chips and faces a raise to 300.
    const Plan plan = record(Move::raiseTo(300), entryTable(6, {{"HJ", 2}}));
    // The amount to call is cut to the stack of 200, and the raise range shrinks to that one
    // number with canRaise false.
    const Seat& hijack = actingSeat(state(plan));
    EXPECT_EQ(hijack.toCall, 200);
    EXPECT_EQ(hijack.remaining, 200);
    EXPECT_EQ(hijack.maxTo, 200);
    EXPECT_EQ(hijack.minTo, 200);
    EXPECT_EQ(hijack.defaultRaiseTo, 200);
    EXPECT_FALSE(hijack.canRaise);
    for (const Move& move : {Move::checkOrCall(), Move::allIn(), Move::raiseTo(900)})
        EXPECT_EQ(lastAction(record(move, plan)), (ActionPlan{"HJ", ReplayVerb::call, 200, true}));
}

TEST(HandEntryEngineTest, AFlopWithoutABetOffersTwoThirdsOfThePotAndRecordsABet)
{
    // UTG raises to 300 and the big blind calls: a pot of 650 for the flop.
    Plan plan = entered(entryTable(), {Move::raiseTo(300), Move::fold(), Move::fold(), Move::fold(), Move::fold(),
                                       Move::checkOrCall()});
    // The closed betting round makes the flop due, but the plan gets its second street only when
    // advance deals it.
    EXPECT_EQ(state(plan).stage.board(), HHStreet::flop);
    plan = HandEntryEngine::advance(plan, entryBoard);
    ASSERT_EQ(plan.streets.size(), 2u);
    EXPECT_EQ(plan.streets[1], (SpotReplayStore::StreetPlan{HHStreet::flop, {"Ah", "Kd", "7c"}, 650, {}}));
    const State flop = state(plan);
    const Seat& bigBlind = actingSeat(flop);
    EXPECT_EQ(bigBlind.playerID, "BB");
    // Two thirds of 650 is 433, which comes to 430 on steps of 10 chips, a tenth of the big blind.
    // With no bet to beat, one chip is enough.
    EXPECT_EQ(bigBlind.toCall, 0);
    EXPECT_EQ(bigBlind.minTo, 1);
    EXPECT_EQ(bigBlind.defaultRaiseTo, 430);
    EXPECT_EQ(flop.pot, 650);
    EXPECT_EQ(walk(plan).level, 0);

    // The same move that records a raise preflop records a bet here, because the level on the new
    // street is still 0.
    plan = record(Move::raiseTo(430), plan);
    EXPECT_EQ(lastAction(plan), (ActionPlan{"BB", ReplayVerb::bet, 430, false}));
    // The bet puts UTG back in the queue. The street's commitment is 430, while the total also
    // keeps the 300 from preflop: 730 in and 9270 behind.
    const Walk afterBet = walk(plan);
    EXPECT_EQ(afterBet.level, 430);
    EXPECT_EQ(afterBet.queue, EngineNames{"UTG"});
    EXPECT_EQ(afterBet.pot, 1080);
    EXPECT_EQ(afterBet.behind.at("BB"), 10000 - 300 - 430);
    EXPECT_EQ(afterBet.totalCommitted.at("BB"), 730);
    EXPECT_EQ(afterBet.streetCommitted.at("BB"), 430);
    EXPECT_EQ(afterBet.alive, (EngineNames{"BB", "UTG"}));
    EXPECT_EQ(lastAction(record(Move::checkOrCall(), plan)), (ActionPlan{"UTG", ReplayVerb::call, 430, false}));
    EXPECT_EQ(state(record(Move::checkOrCall(), plan)).stage.board(), HHStreet::turn);
}

TEST(HandEntryEngineTest, ABetRaisedReopensTheActionToEveryoneElseStillIn)
{
    Plan plan = entered(entryTable(),
                        {Move::checkOrCall(), Move::checkOrCall(), Move::fold(), Move::fold(), Move::checkOrCall()});
    // The big blind may still act on his own blind.
    EXPECT_EQ(actingSeat(state(plan)).playerID, "BB");
    // The players who had already called must answer the raise, in table order after the raiser,
    // while the two who folded stay out of the queue.
    plan = record(Move::raiseTo(500), plan);
    EXPECT_EQ(walk(plan).queue, (EngineNames{"UTG", "HJ", "SB"}));
    // Three calls leave four players at 500 each with their blinds counted in, so the pot is 2000.
    plan = entered(plan, {Move::checkOrCall(), Move::checkOrCall(), Move::checkOrCall()});
    EXPECT_EQ(state(plan).stage.board(), HHStreet::flop);
    EXPECT_EQ(state(plan).pot, 2000);
}

TEST(HandEntryEngineTest, AHandFoldedToTheBigBlindEndsWithHimAloneAndHisUncalledHalfBack)
{
    const Plan plan = entered(entryTable(), {Move::fold(), Move::fold(), Move::fold(), Move::fold(), Move::fold()});
    const State over = state(plan);
    ASSERT_TRUE(over.stage.showdown());
    EXPECT_EQ(*over.stage.showdown(), (Stage::Showdown{{"BB"}, true}));
    // The small blind matched only 50 of the big blind's 100. The pot is therefore 50 + 50, and
    // the other 50 is not part of it.
    EXPECT_EQ(over.pot, 100);
    EXPECT_EQ(over.alive, EngineNames{"BB"});
    // Nobody is to act and nothing is to be dealt.
    EXPECT_EQ(record(Move::checkOrCall(), plan), plan);
    EXPECT_EQ(HandEntryEngine::advance(plan, entryBoard), plan);
}

TEST(HandEntryEngineTest, PlayersAllInPreflopHaveTheBoardDealtStreetByStreet)
{
    Plan plan = entered(entryTable(),
                        {Move::allIn(), Move::fold(), Move::fold(), Move::fold(), Move::fold(), Move::checkOrCall()});
    // The call records 9900 because the post of 100 is already in. With the folded small blind,
    // the pot is 10000 + 10000 + 50 = 20050.
    EXPECT_EQ(lastAction(plan), (ActionPlan{"BB", ReplayVerb::call, 9900, true}));
    const struct {
        HHStreet due;
        std::size_t cards;
    } deals[] = {{HHStreet::flop, 3}, {HHStreet::turn, 4}, {HHStreet::river, 5}};
    // No move comes between the deals, as each deal makes the next street due at once. A street's
    // slice holds the whole board so far, not just its new cards.
    for (const auto& deal : deals) {
        SCOPED_TRACE(rawValue(deal.due));
        EXPECT_EQ(state(plan).stage.board(), deal.due);
        plan = HandEntryEngine::advance(plan, entryBoard);
        EXPECT_EQ(plan.streets.back().street, deal.due);
        EXPECT_EQ(plan.streets.back().boardSlice.size(), deal.cards);
        EXPECT_EQ(plan.streets.back().potChips, 20050);
    }
    const State over = state(plan);
    ASSERT_TRUE(over.stage.showdown());
    EXPECT_EQ(*over.stage.showdown(), (Stage::Showdown{{"BB", "UTG"}, false}));
    EXPECT_EQ(over.pot, 20050);
}

TEST(HandEntryEngineTest, OnePlayerWithChipsAgainstAnAllInIsNotAskedToAct)
{
    // UTG has 500 chips and goes all in; the big blind calls with more behind and has nobody
    // to bet against.
    Plan plan = entered(entryTable(6, {{"UTG", 5}}),
                        {Move::allIn(), Move::fold(), Move::fold(), Move::fold(), Move::fold(), Move::checkOrCall()});
    plan = HandEntryEngine::advance(plan, entryBoard);
    // The turn is due as soon as the flop is dealt, although the big blind still has 9500 chips. A
    // move recorded now changes nothing.
    EXPECT_EQ(state(plan).stage.board(), HHStreet::turn);
    EXPECT_EQ(record(Move::checkOrCall(), plan), plan);
}

TEST(HandEntryEngineTest, ASmallBigBlindRoundsDefaultsToWholeChips)
{
    struct Case {
        std::int64_t bigBlind;
        std::int64_t defaultRaiseTo;
    };
    // Two and a half big blinds in steps of a tenth of the big blind, at least a chip: 12 of 5
    // chips, 22 of 9, 25 of 10, 30 of 12, and 287 of 115 on steps of 11 chips is 286.
    const Case cases[] = {{5, 12}, {9, 22}, {10, 25}, {12, 30}, {115, 286}, {1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bigBlind);
        Plan plan = entryTable();
        // Only the blinds change; the stacks keep the chips of the original table. Integer
        // division gives a small blind of 2 for 5 and 0 for 1. A big blind of 1 offers 2.5 cut to
        // 2, which is also the least raise.
        plan.smallBlindChips = c.bigBlind / 2;
        plan.bigBlindChips = c.bigBlind;
        EXPECT_EQ(actingSeat(state(plan)).defaultRaiseTo, c.defaultRaiseTo);
    }
}

TEST(HandEntryEngineTest, ATakeBackRemovesTheLastMoveAndAStreetLeftWithoutOne)
{
    const Plan preflop = entered(entryTable(), {Move::raiseTo(300), Move::fold(), Move::fold(), Move::fold(),
                                                Move::fold(), Move::checkOrCall()});
    const Plan flop = HandEntryEngine::advance(preflop, entryBoard);
    // The flop holds no move yet, so only the dealt street goes and the last preflop call stays.
    EXPECT_EQ(takeBack(flop), preflop);
    EXPECT_EQ(state(takeBack(flop)).stage.board(), HHStreet::flop);

    const Plan flopMove = record(Move::checkOrCall(), flop);
    // Here the check goes and the flop, empty again, goes with it in the same step.
    EXPECT_EQ(takeBack(flopMove), preflop);

    Plan plan = preflop;
    // Six recorded moves take six steps back. The last step also drops the preflop street with its
    // posted blinds, and a further take-back leaves the plan as it is.
    for (int moves = 6; moves > 0; --moves) {
        EXPECT_TRUE(state(plan).canUndo);
        plan = takeBack(plan);
    }
    EXPECT_TRUE(plan.streets.empty());
    EXPECT_FALSE(state(plan).canUndo);
    EXPECT_EQ(takeBack(plan), plan);
    EXPECT_EQ(state(plan), state(entryTable()));
}

TEST(HandEntryEngineTest, TheBoardOfAStreetStopsAtTheFirstEmptyOrUnknownSlot)
{
    struct Case {
        HHStreet street;
        BoardTexts board;
        EngineNames slice;
    };
    // An unknown text ends the slice just as an empty slot does, so the 7c behind the question
    // mark is not used. A board shorter than the street calls for gives what it has.
    const Case cases[] = {
        {HHStreet::flop, {"Ah", "Kd", "", "", ""}, {"Ah", "Kd"}},
        {HHStreet::flop, {"Ah", "?", "7c", "", ""}, {"Ah"}},
        {HHStreet::preflop, entryBoard, {}},
        {HHStreet::flop, entryBoard, {"Ah", "Kd", "7c"}},
        {HHStreet::turn, entryBoard, {"Ah", "Kd", "7c", "2s"}},
        {HHStreet::river, entryBoard, entryBoard},
        {HHStreet::river, {"Ah", "Kd"}, {"Ah", "Kd"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boardSlice(c.street, c.board), c.slice) << rawValue(c.street);

    Plan plan = HandEntryEngine::advance(entered(entryTable(), {Move::allIn(), Move::fold(), Move::fold(), Move::fold(),
                                                                Move::fold(), Move::checkOrCall()}),
                                         entryBoard);
    plan = HandEntryEngine::advance(plan, entryBoard);
    // The dealt streets are cut again from the new board, and their pots stay. The fourth slot is
    // empty, so the turn shows the same three cards as the flop.
    const Plan redealt = withBoard(plan, {"Qs", "Js", "Ts", "", ""});
    EXPECT_TRUE(redealt.streets[0].boardSlice.empty());
    EXPECT_EQ(redealt.streets[1].boardSlice, (EngineNames{"Qs", "Js", "Ts"}));
    EXPECT_EQ(redealt.streets[2].boardSlice, (EngineNames{"Qs", "Js", "Ts"}));
    EXPECT_EQ(redealt.streets[2].potChips, plan.streets[2].potChips);
}

TEST(HandEntryEngineTest, TablesWithoutPositionsNeverQueueAnyone)
{
    // A lone player has no opponent, and a ten-handed setup yields no players. In both cases the
    // hand stands at showdown at once instead of waiting for a move.
    Plan plan = entryTable();
    plan.players.resize(1);
    EXPECT_TRUE(state(plan).stage.showdown());
    plan = entryTable(10);
    EXPECT_TRUE(plan.players.empty());
    EXPECT_TRUE(state(plan).stage.showdown());
    EXPECT_EQ(state(plan).pot, 0);
}

// The pot of a river showdown between the big blind and the cutoff: each put in 500 preflop,
// the small blind's blind in too.
Plan riverShowdown(std::int64_t perPlayer = 500)
{
    Plan plan = entered(entryTable(), {Move::fold(), Move::fold(), Move::raiseTo(perPlayer), Move::fold(), Move::fold(),
                                       Move::checkOrCall()});
    // The two checks close the street just dealt. Without them no further street would be due and
    // the next advance would return the plan unchanged. The result has four streets.
    for (int street = 0; street < 3; ++street)
        plan = entered(HandEntryEngine::advance(plan, entryBoard), {Move::checkOrCall(), Move::checkOrCall()});
    return plan;
}

TEST(HandEntryShowdownTest, WinnersShareThePotTheFirstTakingTheOddChips)
{
    const Plan plan = riverShowdown();
    ASSERT_EQ(state(plan).pot, 1050);
    using Winners = std::vector<SpotReplayStore::WinnerPlan>;
    // Names not in the pot drop out first, then the pot is divided among the entries left, in the
    // order given. CO listed with an unknown name takes all 1050, while CO listed twice counts as
    // two entries of 525.
    struct Case {
        EngineNames winners;
        Winners shared;
    };
    // The button and the small blind folded: they contested no pot and win nothing.
    const Case cases[] = {
        {{"BB", "CO"}, {{"BB", 525}, {"CO", 525}}},
        {{"BB", "CO", "SB"}, {{"BB", 525}, {"CO", 525}}},
        {{"CO", "BB", "BTN", "SB"}, {{"CO", 525}, {"BB", 525}}},
        {{"SB"}, {}},
        {{"CO", "nobody"}, {{"CO", 1050}}},
        {{"CO", "CO"}, {{"CO", 525}, {"CO", 525}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winners.size());
        EXPECT_EQ(rebuild(plan, c.winners, {}, std::nullopt).winners, c.shared);
    }
}

TEST(HandEntryShowdownTest, OddPotsGoToTheFirstListedWinner)
{
    // Pots of 1001 and 1000 chips: the streets' own pots as the ledger carries them.
    Plan plan = riverShowdown();
    // Winners are paid from the pot stored in the streets, not from a new sum of the moves. The
    // players put in 1050, yet 1001 is shared once the three later streets say so.
    plan.streets[1].potChips = 1001;
    plan.streets[2].potChips = 1001;
    plan.streets[3].potChips = 1001;
    using Winners = std::vector<SpotReplayStore::WinnerPlan>;
    EXPECT_EQ(rebuild(plan, {"BB", "CO"}, {}, std::nullopt).winners, (Winners{{"BB", 501}, {"CO", 500}}));
    EXPECT_EQ(rebuild(plan, {"CO", "BB"}, {}, std::nullopt).winners, (Winners{{"CO", 501}, {"BB", 500}}));

    // Three left at the river and a pot of 1000 chips.
    Plan threeWay = entered(entryTable(), {Move::fold(), Move::fold(), Move::raiseTo(500), Move::checkOrCall(),
                                           Move::fold(), Move::checkOrCall()});
    for (int street = 0; street < 3; ++street)
        threeWay = entered(HandEntryEngine::advance(threeWay, entryBoard),
                           {Move::checkOrCall(), Move::checkOrCall(), Move::checkOrCall()});
    // The preflop street keeps its own pot of posted blinds. A third of 1000 is 333 with one chip
    // over, which goes to the first name listed.
    for (std::size_t street = 1; street < threeWay.streets.size(); ++street)
        threeWay.streets[street].potChips = 1000;
    EXPECT_EQ(rebuild(threeWay, {"CO", "BB", "BTN"}, {}, std::nullopt).winners,
              (Winners{{"CO", 334}, {"BB", 333}, {"BTN", 333}}));

    // The bar's winner list: a second click on the same player takes him out again.
    const Plan won = rebuild(plan, {"BB"}, {}, std::nullopt);
    EXPECT_EQ(won.winners.size(), 1u);
    // rebuild replaces the earlier winners instead of adding to them, so an empty list clears
    // them.
    EXPECT_TRUE(rebuild(won, {}, {}, std::nullopt).winners.empty());
}

TEST(HandEntryShowdownTest, AFoldOutLeavesOneContenderWhoTakesThePot)
{
    const Plan plan = entered(entryTable(), {Move::fold(), Move::fold(), Move::fold(), Move::fold(), Move::fold()});
    const State over = state(plan);
    // The contenders of a showdown can go to rebuild unchanged as its list of winners. After a
    // fold-out there is one, and he gets the pot of 100 without his uncalled 50.
    const Stage::Showdown* showdown = over.stage.showdown();
    ASSERT_TRUE(showdown && showdown->foldedOut && showdown->contenders.size() == 1);
    EXPECT_EQ(rebuild(plan, showdown->contenders, {}, std::nullopt).winners,
              (std::vector<SpotReplayStore::WinnerPlan>{{"BB", 100}}));
    EXPECT_EQ(contenders(plan), EngineNames{"BB"});
}

TEST(HandEntryShowdownTest, ContendersAreTheVillainsLeftAtTheShowdown)
{
    // The list stays empty until the showdown, even when only two players are left. It leaves out
    // Hero on the button, so riverShowdown, where he folded, lists both remaining players.
    EXPECT_TRUE(contenders(entryTable()).empty());
    Plan plan = entered(entryTable(), {Move::fold(), Move::fold(), Move::fold(), Move::raiseTo(300), Move::fold(),
                                       Move::checkOrCall()});
    for (int street = 0; street < 3; ++street) {
        EXPECT_TRUE(contenders(plan).empty());
        plan = entered(HandEntryEngine::advance(plan, entryBoard), {Move::checkOrCall(), Move::checkOrCall()});
    }
    // Hero on the button against the big blind.
    EXPECT_EQ(contenders(plan), EngineNames{"BB"});
    EXPECT_EQ(contenders(riverShowdown()), (EngineNames{"BB", "CO"}));
}

TEST(HandEntryShowdownTest, HerosCardsAreShownOrMuckedAndHeroShowedReadsThemBack)
{
    // Hero on the button reaches the river against the big blind.
    Plan plan = entered(entryTable(), {Move::fold(), Move::fold(), Move::fold(), Move::raiseTo(300), Move::fold(),
                                       Move::checkOrCall()});
    for (int street = 0; street < 3; ++street)
        plan = entered(HandEntryEngine::advance(plan, entryBoard), {Move::checkOrCall(), Move::checkOrCall()});
    EXPECT_TRUE(heroShowed(plan)) << "without hole cards a showdown counts as shown";

    // The arguments after the plan are the ranking, Hero's hole cards and whether he shows them.
    // Hero is players[0], and the pot is 300 + 300 + 50 = 650.
    const Plan shown = finish(plan, {{"BTN"}}, {"Ah", "Kd"}, true);
    EXPECT_TRUE(heroShowed(shown));
    EXPECT_EQ(shown.players[0].holeCards, (EngineNames{"Ah", "Kd"}));
    EXPECT_EQ(shown.players[0].shownCards, (EngineNames{"Ah", "Kd"}));
    EXPECT_EQ(shown.winners, (std::vector<SpotReplayStore::WinnerPlan>{{"BTN", 650}}));

    // Negating heroShowed switches from shown to mucked. Mucking empties the shown cards but keeps
    // the hole cards, so they are still there to be shown later.
    const Plan mucked = finish(shown, {{"BTN"}}, shown.players[0].holeCards, !heroShowed(shown));
    EXPECT_FALSE(heroShowed(mucked));
    EXPECT_EQ(mucked.players[0].holeCards, (EngineNames{"Ah", "Kd"}));
    EXPECT_TRUE(mucked.players[0].shownCards.empty());

    // The empty slot is dropped, leaving a list of one card. An empty ranking is accepted too.
    const Plan oneCard = finish(plan, {}, {"Qs", ""}, true);
    EXPECT_EQ(oneCard.players[0].holeCards, EngineNames{"Qs"});
    EXPECT_EQ(oneCard.players[0].shownCards, EngineNames{"Qs"});

    // A villain's shown cards change him alone.
    const Plan villain = rebuild(shown, {"BTN"}, {{"BB", {"9c", "9d"}}}, std::nullopt);
    EXPECT_EQ(villain.players[2].shownCards, (EngineNames{"9c", "9d"}));
    EXPECT_EQ(villain.players[0], shown.players[0]);

    const Plan foldOut = entered(
        entryTable(), {Move::fold(), Move::fold(), Move::fold(), Move::raiseTo(300), Move::fold(), Move::fold()});
    // After a fold-out, Hero's cards count as shown only once finish has been told to show them.
    // Without that, neither an unfinished hand nor one he folded counts as shown.
    EXPECT_FALSE(heroShowed(foldOut));
    EXPECT_TRUE(heroShowed(finish(foldOut, {{"BTN"}}, {"Ah", "Kd"}, true)));
    EXPECT_FALSE(heroShowed(entryTable()));
    EXPECT_FALSE(heroShowed(riverShowdown())) << "Hero folded";

    Plan noHero = plan;
    // Without a Hero there is no seat to take the cards, so the players stay the same, but the
    // winner is still set.
    noHero.players[0].isHero = false;
    EXPECT_FALSE(heroShowed(noHero));
    const Plan unchanged = finish(noHero, {{"BB"}}, {"Ah", "Kd"}, true);
    EXPECT_EQ(unchanged.players, noHero.players);
    EXPECT_EQ(unchanged.winners.size(), 1u);
}

// SB 40 bb and BB 25 bb all in against the button's 100 bb, the board run out: a main pot of
// 75 bb for all three and a side pot of 30 bb between the small blind and the button.
Plan twoShortAllIns()
{
    // The big blind's 2500 does not reach the small blind's 4000, so his all-in is a call and the
    // button has only to match 4000.
    Plan plan =
        entered(entryTable(6, {{"SB", 40}, {"BB", 25}}), {Move::fold(), Move::fold(), Move::fold(), Move::raiseTo(300),
                                                          Move::allIn(), Move::allIn(), Move::checkOrCall()});
    for (int street = 0; street < 3; ++street)
        plan = HandEntryEngine::advance(plan, entryBoard);
    return plan;
}

using Winners = std::vector<SpotReplayStore::WinnerPlan>;

TEST(HandEntrySidePotTest, PotsAreBuiltFromWhatEachPlayerPutIn)
{
    const Plan plan = twoShortAllIns();
    ASSERT_TRUE(state(plan).stage.showdown());
    // Each all-in amount closes one layer: 2500 from three players makes 7500, and a further 1500
    // from two makes 3000. A folded player's chips stay in a pot, as in the 1050 below, but he is
    // not listed for it.
    EXPECT_EQ(pots(plan), (std::vector<Pot>{{7500, {"BTN", "SB", "BB"}}, {3000, {"BTN", "SB"}}}));
    EXPECT_EQ(state(plan).pot, 10500);
    // A hand of one pot keeps it whole.
    EXPECT_EQ(pots(riverShowdown()), (std::vector<Pot>{{1050, {"BB", "CO"}}}));
    EXPECT_TRUE(pots(entryTable()).empty());
}

TEST(HandEntrySidePotTest, AWinnerTakesOnlyThePotsHeContested)
{
    const Plan plan = twoShortAllIns();
    struct Case {
        Ranking ranking;
        Winners won;
    };
    // A ranking lists groups from best to worst, and players in one group are tied. With BB and SB
    // tied, the main pot gives 3750 each and SB adds the side pot of 3000 for 6750. With BB ahead
    // of BTN, the side pot passes to BTN.
    const Case cases[] = {
        {{{"BB"}}, {{"BB", 7500}}},
        {{{"BB", "SB"}}, {{"BB", 3750}, {"SB", 6750}}},
        {{{"SB"}}, {{"SB", 10500}}},
        {{{"BB"}, {"BTN"}}, {{"BB", 7500}, {"BTN", 3000}}},
        {{{"BTN"}, {"BB"}}, {{"BTN", 10500}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.won.front().playerID + " " + std::to_string(c.ranking.size()));
        const Plan won = ranked(plan, c.ranking, {}, std::nullopt);
        EXPECT_EQ(won.winners, c.won);
    }
    // The big blind alone leaves the side pot without a winner: the showdown asks for it.
    const Plan bigBlind = rebuild(plan, {"BB"}, {}, std::nullopt);
    // shares returns one list per pot, and the empty second list marks the side pot that no ranked
    // player contested. The flat list passed to rebuild below counts as a single tied group.
    EXPECT_EQ(shares(pots(bigBlind), currentRanking(bigBlind)), (std::vector<Winners>{{{"BB", 7500}}, {}}));
    EXPECT_EQ(rebuild(plan, {"BB", "SB"}, {}, std::nullopt).winners, (Winners{{"BB", 3750}, {"SB", 6750}}));
}

TEST(HandEntrySidePotTest, TheLastRowAndTheFeltNameEachPot)
{
    const Plan plan = twoShortAllIns();
    struct Case {
        Ranking ranking;
        std::map<std::string, std::string> wins;
    };
    // Amounts are chips over the big blind, so 3750 reads as 37.5 bb. A player who wins from two
    // pots gets both texts joined in one.
    const Case cases[] = {
        {{{"BB"}}, {{"BB", "wins main pot 75 bb"}}},
        {{{"BB"}, {"BTN"}}, {{"BB", "wins main pot 75 bb"}, {"BTN", "wins side pot 30 bb"}}},
        {{{"BB", "SB"}}, {{"BB", "wins main pot 37.5 bb"}, {"SB", "wins main pot 37.5 bb · wins side pot 30 bb"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wins.size());
        const Plan won = ranked(plan, c.ranking, {}, std::nullopt);
        const auto rows = HandBlockDisplay::rows(won, {}, {});
        // By player ID: the Hero on the button reads "BTN (H)" in the rows and "You·BTN" on the felt.
        std::map<std::string, std::string> ids;
        // Row entries carry the shown name and no ID, so the map from ID to name is turned round
        // here.
        for (const auto& [id, name] : HandBlockDisplay::displayNames(won, {}, {}))
            ids[name] = id;
        std::map<std::string, std::string> texts;
        for (const HandBlockDisplay::Entry& entry : rows.back().entries)
            texts[ids[entry.who]] = entry.text;
        EXPECT_EQ(texts, c.wins);
        std::map<std::string, std::string> felt;
        // Seats come in the order of the plan's players, so the index leads to the ID. Seats
        // without winnings are skipped because the expected map names winners only.
        const auto seats = HandBlockDisplay::feltState(won, rows, std::nullopt, {}, {}).seats;
        for (std::size_t i = 0; i < seats.size(); ++i)
            if (!seats[i].wins.empty())
                felt[won.players[i].playerID] = seats[i].wins;
        EXPECT_EQ(felt, c.wins);
    }
    // One pot keeps the plain text.
    const Plan single = rebuild(riverShowdown(), {"CO"}, {}, std::nullopt);
    EXPECT_EQ(HandBlockDisplay::rows(single, {}, {}).back().entries.back().text, "wins 10.5 bb");
}

TEST(HandEntrySidePotTest, OnlyStreetsDealtOutAfterTheAllInsAreRunouts)
{
    // Four streets and the row of winners make five. Preflop is no runout, since the all-ins were
    // made there.
    const auto rows = HandBlockDisplay::rows(rebuild(twoShortAllIns(), {"SB"}, {}, std::nullopt), {}, {});
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_FALSE(rows[0].isRunout);
    for (std::size_t street = 1; street < 4; ++street)
        EXPECT_TRUE(rows[street].isRunout) << street;
    EXPECT_NE(HandBlockDisplay::plainText(rows).find("  all-in · runout"), std::string::npos);

    // A flop dealt and the hand finished there, nobody all in.
    Plan early = entered(entryTable(), {Move::fold(), Move::fold(), Move::raiseTo(300), Move::fold(), Move::fold(),
                                        Move::checkOrCall()});
    early = HandEntryEngine::advance(early, entryBoard);
    const auto earlyRows = HandBlockDisplay::rows(early, {}, {});
    // No winners are set, so there is no fifth kind of row, just preflop and flop. A street
    // without moves is not a runout by that fact alone.
    ASSERT_EQ(earlyRows.size(), 2u);
    EXPECT_FALSE(earlyRows[1].isRunout);
    EXPECT_EQ(HandBlockDisplay::plainText(earlyRows).find("runout"), std::string::npos);
    EXPECT_EQ(HandBlockDisplay::oneLineText(earlyRows).find("runout"), std::string::npos);
}

TEST(HandEntrySidePotTest, ThreeAllInsMakeTwoSidePotsAndTheMiddleOneIsSplit)
{
    // BB 10 bb, SB 20.01 bb and the button 30 bb all in, the cutoff calls: a main pot of 40 bb
    // for four, a side pot of 30.03 bb for three and one of 19.98 bb for two.
    Plan plan = entered(entryTable(6, {{"BB", 10}, {"SB", 20.01}, {"BTN", 30}}),
                        {Move::fold(), Move::fold(), Move::raiseTo(300), Move::allIn(), Move::allIn(), Move::allIn(),
                         Move::checkOrCall()});
    for (int street = 0; street < 3; ++street)
        plan = HandEntryEngine::advance(plan, entryBoard);
    ASSERT_TRUE(state(plan).stage.showdown());
    // The layers are 4 × 1000, 3 × 1001 and 2 × 999 chips, together 9001.
    EXPECT_EQ(pots(plan), (std::vector<Pot>{
                              {4000, {"BTN", "SB", "BB", "CO"}}, {3003, {"BTN", "SB", "CO"}}, {1998, {"BTN", "CO"}}}));
    // The big blind best, the small blind and the button tied behind him: the small blind,
    // listed first, takes the odd chip of the middle pot.
    const Plan won = ranked(plan, {{"BB"}, {"SB", "BTN"}}, {}, std::nullopt);
    // Half of 3003 is 1501 with one chip over. The cutoff is not ranked, so the button takes the
    // last pot alone and ends with 3499.
    EXPECT_EQ(won.winners, (Winners{{"BB", 4000}, {"SB", 1502}, {"BTN", 1501 + 1998}}));
    EXPECT_EQ(shares(pots(won), *ranking(won)),
              (std::vector<Winners>{{{"BB", 4000}}, {{"SB", 1502}, {"BTN", 1501}}, {{"BTN", 1998}}}));

    // Stored winners come back by player: the ranking still reads back from their chips.
    Plan stored = won;
    // Sorting gives BB, BTN, SB and loses the order within the tie. The amounts bring it back: SB
    // holds 1502, so he took the odd chip and was listed first.
    std::ranges::sort(stored.winners, {}, &SpotReplayStore::WinnerPlan::playerID);
    EXPECT_EQ(ranking(stored), (Ranking{{"BB"}, {"SB", "BTN"}}));
    // Chips that no sharing of the pots gives read back as no ranking.
    stored.winners.back().amountChips -= 1;
    // The last winner after the sort is SB. At 1501 his chips leave the total one short of the
    // pots, so no ranking fits.
    EXPECT_EQ(ranking(stored), std::nullopt);
}

TEST(HandEntrySidePotTest, AStreetWhereNobodyCanBetIsDealtWithoutAsking)
{
    Plan plan =
        entered(entryTable(6, {{"SB", 40}, {"BB", 25}}), {Move::fold(), Move::fold(), Move::fold(), Move::raiseTo(300),
                                                          Move::allIn(), Move::allIn(), Move::checkOrCall()});
    // The button still has 6000 chips but nobody left to bet against, so each deal makes the next
    // street due without a move.
    for (const HHStreet street : {HHStreet::flop, HHStreet::turn, HHStreet::river}) {
        EXPECT_EQ(state(plan).stage.board(), street);
        plan = HandEntryEngine::advance(plan, entryBoard);
        EXPECT_TRUE(plan.streets.back().actions.empty());
    }
    EXPECT_TRUE(state(plan).stage.showdown());
}

} // namespace
