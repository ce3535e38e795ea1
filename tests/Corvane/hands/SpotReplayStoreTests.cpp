/*
 * Tests the conversion between a Plan, a plain value describing a played hand, and the SpotReplay
 * rows that hold it in a store. attach writes a plan onto a spot, and plan() reads the rows back,
 * putting them in order and falling back to defaults on texts it does not know. Around that pair
 * the tests cover the antes, the replay cursor and the backfill, which works out the final pot of
 * replays stored with 0. Rows that a Plan cannot express, such as unknown street names, are built
 * by hand and stored through storedReplay.
 */
#include "Corvane/hands/SpotReplayStore.h"
#include "CorvanePersistence/library/ReplayAction.h"
#include "CorvanePersistence/library/ReplayPlayer.h"
#include "CorvanePersistence/library/ReplayStreet.h"
#include "CorvanePersistence/library/ReplayWinner.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/startup/SystemLog.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/hands/PlayedHandTestStore.h"

#include <QTemporaryDir>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <regex>

using namespace corvane;
using namespace corvane::SpotReplayStore;
using handtest::storedSpot;
using handtest::TestSession;
using handtest::TestStore;
using Texts = std::vector<std::string>;

namespace {

// The hand of the record examples: blinds 50/100, the button raises to 300, the small blind
// folds, the big blind calls; the button's flop bet of 400 goes uncalled.
Plan raisedPot()
{
    Plan plan;
    plan.smallBlindChips = 50;
    plan.bigBlindChips = 100;
    plan.tableID = "T-7";
    plan.tournamentNumber = "4711";
    plan.level = 9;
    plan.players = {{"Ann", 2, "SB", 5000, false, {}, {}},
                    {"Bob", 4, "BB", 5000, true, {"Ah", "Kh"}, {}},
                    {"Cy", 7, "BTN", 5000, false, {}, {"Qs", "Qd"}}};
    // A call's amount is what it adds: Bob has posted 100 and calls 200 to match the raise to 300.
    // The pot of a street is the one it starts with, so preflop has the blinds, 50 + 100 = 150,
    // and the flop has 50 + 100 + 300 + 200 = 650.
    plan.streets = {{HHStreet::preflop,
                     {},
                     150,
                     {{"Ann", ReplayVerb::post, 50, false},
                      {"Bob", ReplayVerb::post, 100, false},
                      {"Cy", ReplayVerb::raise, 300, false},
                      {"Ann", ReplayVerb::fold, 0, false},
                      {"Bob", ReplayVerb::call, 200, false}}},
                    {HHStreet::flop,
                     {"Ah", "7d", "2c"},
                     650,
                     {{"Bob", ReplayVerb::check, 0, false}, {"Cy", ReplayVerb::bet, 400, true}}}};
    // The winner takes the pot as it stood before the flop bet, since the uncalled 400 goes back
    // to Cy.
    plan.winners = {{"Cy", 650}};
    return plan;
}

// Accepts a replay built row by row, so a test can store raw texts and order numbers that attach
// would not write. The spot is stored without a replay first and linked to this one afterwards.
std::shared_ptr<SpotReplay> storedReplay(TestStore& store, std::shared_ptr<SpotReplay> replay)
{
    auto spot = storedSpot(store, std::nullopt);
    store.mainContext().insert(replay);
    spot->setReplay(replay);
    store.mainContext().save();
    return replay;
}

// The name is free text, which allows streets the enum does not have. The board stays empty, and
// the pot doubles as a tag to tell the rows apart after reading.
std::shared_ptr<ReplayStreet> streetRow(std::string name, std::int64_t pot,
                                        std::vector<std::shared_ptr<ReplayAction>> actions = {})
{
    auto street = std::make_shared<ReplayStreet>(std::move(name), Texts{}, pot);
    street->setActions(std::move(actions));
    return street;
}

// Counts the rows of a type in the whole store, so it also finds leftovers that no spot refers to
// any more.
template<typename T>
std::size_t stored(TestStore& store)
{
    return store.mainContext().fetch<T>().size();
}

} // namespace

// Written to a library file and read back after reopening it, a plan comes back whole, except
// that its winners are in player order and the stored cursor fields say "none".
TEST(SpotReplayStore, PlanSurvivesTheLibraryFile)
{
    QTemporaryDir folder;
    const std::filesystem::path file = folder.filePath(QStringLiteral("Corvane.store")).toStdString();
    Plan written = raisedPot();
    // Texts from a hand history reach the file as they are, whatever they hold.
    written.tableID = "T'; DROP TABLE ZSPOTREPLAY; --";
    written.players[0].playerID = "O'Brien \"?\" %";
    // Actions refer to their player by id, so the post has to be renamed together with the player.
    written.streets[0].actions[0].playerID = written.players[0].playerID;
    // Seats 7, 4, 2 are written and 2, 4, 7 are expected back, so the order of the players comes
    // from the seat and not from the order of writing.
    std::ranges::reverse(written.players);
    // Winners come back by player and then by amount: B 50, A 70, A 20 reads as A 20, A 70, B 50.
    // A player may have more than one share, and these ids do not even occur among the players.
    written.winners = {{"B", 50}, {"A", 70}, {"A", 20}};
    Uuid id;
    {
        // This store is closed at the end of the block, so what is read afterwards comes from the
        // file and not from objects still in memory.
        TestStore store(file);
        auto spot = storedSpot(store, std::nullopt);
        id = spot->id();
        // The last argument makes attach persist on its own, under the reason checked next. With
        // false the change stays pending until the caller saves.
        const auto replay = attach(written, *spot, store, true);
        EXPECT_EQ(store.persistReasons, Texts{"attach replay"});
        EXPECT_EQ(spot->replay(), replay);
    }
    TestStore reopened(file);
    const auto spot = reopened.spotModel(id);
    ASSERT_TRUE(spot && spot->replay());
    const SpotReplay& replay = *spot->replay();
    EXPECT_EQ(replay.cursorStreetRaw(), "");
    EXPECT_EQ(replay.cursorAction(), -1);
    // The winners set above add up to 140, so the stored final pot of 650 is not the sum of their
    // shares.
    EXPECT_EQ(replay.finalPotChips(), 650);

    Plan expected = written;
    std::ranges::reverse(expected.players);
    expected.winners = {{"A", 20}, {"A", 70}, {"B", 50}};
    EXPECT_EQ(plan(replay), expected);
}

TEST(SpotReplayStore, CursorIsStoredAsTextAndPosition)
{
    TestStore store;
    auto spot = storedSpot(store, std::nullopt);
    Plan turn = raisedPot();
    // Only the street is set. The two halves of the cursor are independent: the missing action is
    // stored as -1 and reads as nullopt, while the street survives.
    turn.cursorStreet = HHStreet::turn;
    attach(turn, *spot, store, true);
    EXPECT_EQ(spot->replay()->cursorStreetRaw(), "turn");
    EXPECT_EQ(spot->replay()->cursorAction(), -1);
    EXPECT_EQ(plan(*spot->replay()).cursorStreet, HHStreet::turn);
    EXPECT_EQ(plan(*spot->replay()).cursorAction, std::nullopt);
}

TEST(SpotReplayStore, ReadingFallsBackOnTextsItDoesNotKnow)
{
    // The first four fields are the raw values put into the store, the last four what reading must
    // make of them.
    struct Case {
        std::string anteFormat, moneyUnit, cursorStreet;
        std::int64_t cursorAction;
        HHAnteFormat format;
        HHMoneyUnit unit;
        std::optional<HHStreet> street;
        std::optional<std::int64_t> action;
    };
    // Texts are matched with exact case: "BigBlind" reads as perPlayer, "CENTS" as chips and
    // "Flop" as no street. A negative action reads as none even when it is not the usual -1, as -7
    // and -5 show. The third row keeps action 3 although its street is empty, so one half of the
    // cursor does not invalidate the other.
    const Case cases[] = {
        {"bigBlind", "cents", "flop", 4, HHAnteFormat::bigBlind, HHMoneyUnit::cents, HHStreet::flop, 4},
        {"BigBlind", "CENTS", "Flop", -7, HHAnteFormat::perPlayer, HHMoneyUnit::chips, std::nullopt, std::nullopt},
        {"", "", "", 3, HHAnteFormat::perPlayer, HHMoneyUnit::chips, std::nullopt, 3},
        {"perPlayer", "chips", "river", -5, HHAnteFormat::perPlayer, HHMoneyUnit::chips, HHStreet::river, std::nullopt},
    };
    TestStore store;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anteFormat + "/" + c.moneyUnit + "/" + c.cursorStreet);
        const auto replay = storedReplay(store, std::make_shared<SpotReplay>(50, 100, 0, c.anteFormat, c.moneyUnit, "",
                                                                             "", c.cursorStreet, 0, c.cursorAction, 0));
        const Plan read = plan(*replay);
        EXPECT_EQ(read.anteFormat, c.format);
        EXPECT_EQ(read.moneyUnit, c.unit);
        EXPECT_EQ(read.cursorStreet, c.street);
        EXPECT_EQ(read.cursorAction, c.action);
        EXPECT_TRUE(read.players.empty() && read.streets.empty() && read.winners.empty());
    }
}

TEST(SpotReplayStore, StreetsAndActionsReadInTheirOrder)
{
    TestStore store;
    auto replay = std::make_shared<SpotReplay>(50, 100, 0, "perPlayer", "chips", "", "", "", 0, -1, 0);
    auto action = [](std::string player, std::string verb, std::int64_t order) {
        return std::make_shared<ReplayAction>(std::move(player), std::move(verb), 0, false, order);
    };
    // Streets and actions are handed over out of order, so a read that merely kept the order of
    // insertion would fail. The last argument of each action is its order number.
    replay->setStreets(std::vector{
        streetRow("zeta", 5), streetRow("river", 3), streetRow("alpha", 4),
        streetRow("flop", 2,
                  {action("c", "Fold", 2), action("a", "check", 0), action("b", "", 1), action("d", "post", 1)}),
        streetRow("preflop", 1)});
    storedReplay(store, replay);

    const Plan read = plan(*replay);
    // The pot is kept beside the street because three of the five rows read as preflop and could
    // not be told apart by the enum alone.
    std::vector<std::pair<HHStreet, std::int64_t>> streets;
    for (const auto& street : read.streets)
        streets.emplace_back(street.street, street.potChips);
    // The unknown names "alpha" and "zeta" sort after the river, by name, and read as preflop.
    EXPECT_EQ(streets, (std::vector<std::pair<HHStreet, std::int64_t>>{{HHStreet::preflop, 1},
                                                                       {HHStreet::flop, 2},
                                                                       {HHStreet::river, 3},
                                                                       {HHStreet::preflop, 4},
                                                                       {HHStreet::preflop, 5}}));
    ASSERT_EQ(read.streets[1].actions.size(), 4u);
    // Order numbers 0, 1, 1, 2 give a, b, d, c; b and d share the number 1, and b stays in front.
    // An empty verb text reads as a fold.
    const std::vector<ActionPlan> expected{{"a", ReplayVerb::check, 0, false},
                                           {"b", ReplayVerb::fold, 0, false},
                                           {"d", ReplayVerb::post, 0, false},
                                           {"c", ReplayVerb::fold, 0, false}};
    EXPECT_EQ(read.streets[1].actions, expected);
}

TEST(SpotReplayStore, AttachingReplacesTheOldReplayWhole)
{
    TestStore store;
    auto spot = storedSpot(store, raisedPot());
    // Five preflop actions and two on the flop.
    EXPECT_EQ(stored<ReplayAction>(store), 7u);
    Plan shorter = raisedPot();
    shorter.players.resize(1);
    shorter.streets.resize(1);
    shorter.streets[0].actions.resize(1);
    shorter.winners.clear();
    // With persisting off, no reason is recorded and the change waits in the context for the save
    // below. A caller can therefore attach several replays and write them together.
    attach(shorter, *spot, store, false);
    EXPECT_TRUE(store.persistReasons.empty());
    store.mainContext().save();

    // Counting over the whole store shows that the old child rows went with the old replay. The 3
    // players, 2 streets, 7 actions and 1 winner become 1, 1, 1 and 0; leftovers would push the
    // counts above that.
    EXPECT_EQ(stored<SpotReplay>(store), 1u);
    EXPECT_EQ(stored<ReplayPlayer>(store), 1u);
    EXPECT_EQ(stored<ReplayStreet>(store), 1u);
    EXPECT_EQ(stored<ReplayAction>(store), 1u);
    EXPECT_EQ(stored<ReplayWinner>(store), 0u);
    EXPECT_EQ(plan(*spot->replay()), shorter);
}

TEST(SpotReplayStore, FinalPotComesFromTheLedgerAndOnlyWithStreets)
{
    TestStore store;
    auto spot = storedSpot(store, std::nullopt);
    std::vector<Plan> settled;
    // Keeps a copy of each plan it is given, so the test can check what the ledger was asked and
    // how often, besides the value it returned.
    const FinalPot ledger = [&](const Plan& p) {
        settled.push_back(p);
        return std::int64_t(777);
    };
    attach(raisedPot(), *spot, store, false, ledger);
    // The value is 777 and not the 650 of the hand, so it can only come from the function passed
    // in.
    EXPECT_EQ(spot->replay()->finalPotChips(), 777);
    EXPECT_EQ(settled, std::vector{raisedPot()});

    Plan noStreets = raisedPot();
    noStreets.streets.clear();
    // Without streets there is nothing to settle: the pot is stored as 0 and the ledger is not
    // called, which is why settled still has one entry.
    attach(noStreets, *spot, store, false, ledger);
    EXPECT_EQ(spot->replay()->finalPotChips(), 0);
    EXPECT_EQ(settled.size(), 1u);
}

TEST(SpotReplayStore, AntesAndTheirPayer)
{
    // The antes depend on ids and positions alone, so seat and stack are the same filler for each
    // player.
    auto players = [](std::vector<std::pair<std::string, std::string>> idsAndPositions) {
        std::vector<PlayerPlan> list;
        for (auto& [id, position] : idsAndPositions)
            list.push_back({id, 0, position, 1000, false, {}, {}});
        return list;
    };
    struct Case {
        const char* name;
        HHAnteFormat format;
        std::int64_t ante;
        std::vector<PlayerPlan> players;
        std::map<std::string, std::int64_t> antes;
        std::optional<std::string> payer;
    };
    // The map has an entry for each player id, also for those who pay 0. With perPlayer everybody
    // pays and a negative ante counts as 0. With bigBlind the first player whose position is
    // exactly "BB" pays for the table: of b and c, both in "BB", b pays 100 and c nothing, and
    // "bb" is not recognised. Two players with the same id collapse into one entry, so 5 stays 5
    // and does not become 10.
    const Case cases[] = {
        {"every player",
         HHAnteFormat::perPlayer,
         25,
         players({{"a", "SB"}, {"b", "BB"}}),
         {{"a", 25}, {"b", 25}},
         std::nullopt},
        {"negative",
         HHAnteFormat::perPlayer,
         -10,
         players({{"a", "SB"}, {"b", "BB"}}),
         {{"a", 0}, {"b", 0}},
         std::nullopt},
        {"big blind",
         HHAnteFormat::bigBlind,
         100,
         players({{"a", "SB"}, {"b", "BB"}, {"c", "BB"}}),
         {{"a", 0}, {"b", 100}, {"c", 0}},
         "b"},
        {"big blind, no ante",
         HHAnteFormat::bigBlind,
         0,
         players({{"a", "SB"}, {"b", "BB"}}),
         {{"a", 0}, {"b", 0}},
         std::nullopt},
        {"lower-case label",
         HHAnteFormat::bigBlind,
         100,
         players({{"a", "sb"}, {"b", "bb"}}),
         {{"a", 0}, {"b", 0}},
         std::nullopt},
        {"shared id", HHAnteFormat::perPlayer, 5, players({{"a", "SB"}, {"a", "BB"}}), {{"a", 5}}, std::nullopt},
        {"no players", HHAnteFormat::perPlayer, 5, {}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        plan.anteFormat = c.format;
        plan.anteChips = c.ante;
        plan.players = c.players;
        EXPECT_EQ(antes(plan), c.antes);
        // A payer exists only in the bigBlind format, with an ante above 0 and a player in "BB".
        // If one of these is missing the result is empty, even where the antes map has entries.
        const auto payer = bigBlindAntePayer(plan);
        EXPECT_EQ(payer ? std::optional(payer->playerID) : std::nullopt, c.payer);
    }
}

TEST(SpotReplayStore, ImportReasonCountsInPlainDigits)
{
    // There is no thousands separator and no singular form, so 12'000 and 1 give "12000 hands" and
    // "1 replays".
    EXPECT_EQ(importReason(12'000, 1), "import 12000 hands, attach 1 replays");
}

TEST(SpotReplayStore, StreetIndexMatchesExactNames)
{
    // The known names count up in the order they are played. Other texts get 4, the wrong-case
    // "River" and the empty name included, which places them behind the river as in the reading
    // order tested above.
    const std::pair<std::string, int> cases[] = {{"preflop", 0}, {"flop", 1}, {"turn", 2}, {"river", 3},
                                                 {"River", 4},   {"", 4},     {"show", 4}};
    for (const auto& [name, index] : cases)
        EXPECT_EQ(streetIndex(name), index) << name;
}

TEST(SpotReplayStore, ResetCursorClearsAStoredCursorOnly)
{
    TestStore store;
    Plan withCursor = raisedPot();
    withCursor.cursorStreet = HHStreet::flop;
    withCursor.cursorAction = 5;
    auto spot = storedSpot(store, withCursor);
    TestSession session;

    // Neither a session without an id nor an id that belongs to no stored spot leads to a write.
    resetCursor(session, store);
    session.id = Uuid::random();
    resetCursor(session, store);
    EXPECT_TRUE(store.persistReasons.empty());

    session.id = spot->id();
    resetCursor(session, store);
    EXPECT_EQ(store.persistReasons, Texts{"set replay cursor"});
    EXPECT_EQ(spot->replay()->cursorStreetRaw(), "");
    EXPECT_EQ(spot->replay()->cursorAction(), -1);

    // The cursor is already clear by now, so a second reset finds nothing to change and adds no
    // reason.
    resetCursor(session, store);
    EXPECT_EQ(store.persistReasons.size(), 1u);
}

TEST(SpotReplayStore, BackfillFillsMissingFinalPotsOnce)
{
    std::vector<std::string> lines;
    // The sink keeps a reference to the local lines, so it is replaced by an empty one at the end
    // of the test, before the vector goes away.
    SystemLog::setSink([&](const std::string& line) { lines.push_back(line); });
    TestStore store;
    auto missing = storedSpot(store, raisedPot());
    missing->replay()->setFinalPotChips(0);
    // A hand whose pot really is 0: no blinds, an empty street pot and a single fold. It has
    // streets, so the backfill visits it, and a stored 0 looks the same as a missing value.
    Plan folded = raisedPot();
    folded.smallBlindChips = 0;
    folded.bigBlindChips = 0;
    folded.streets.resize(1);
    folded.streets[0].potChips = 0;
    folded.streets[0].actions = {{"Ann", ReplayVerb::fold, 0, false}};
    auto zero = storedSpot(store, folded);
    // A replay without streets is passed over by the backfill and so is not part of the count of
    // 2.
    Plan noStreets = raisedPot();
    noStreets.streets.clear();
    storedSpot(store, noStreets);
    auto known = storedSpot(store, raisedPot());
    known->replay()->setFinalPotChips(1234);
    store.mainContext().save();

    // Counts the replays worked out, not those whose value changed: the missing one goes from 0 to
    // 650 and the folded one stays at 0. The replay at 1234 is left alone, though its streets
    // would give 650.
    EXPECT_EQ(backfillFinalPots(store), 2);
    EXPECT_EQ(store.persistReasons, Texts{"backfill final pots (2)"});
    EXPECT_EQ(missing->replay()->finalPotChips(), 650);
    EXPECT_EQ(zero->replay()->finalPotChips(), 0);
    EXPECT_EQ(known->replay()->finalPotChips(), 1234);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\[SpotReplayStore\] backfilled 2 final pots in \d+ ms)")))
        << lines[0];

    // The pot that works out as 0 is visited again at the next launch.
    EXPECT_EQ(backfillFinalPots(store), 1);
    store.failingFetches = {"SpotReplay"};
    // A failed fetch counts as no work: nothing is persisted and no line is logged, so both totals
    // stay at the 2 left by the earlier runs.
    EXPECT_EQ(backfillFinalPots(store), 0);
    EXPECT_EQ(store.persistReasons.size(), 2u);
    EXPECT_EQ(lines.size(), 2u);
    SystemLog::setSink({});
}

TEST(SpotReplayStore, BackfillLeavesAPotThatDoesNotFitAtZeroAndGoesOn)
{
    std::vector<std::string> lines;
    SystemLog::setSink([&](const std::string& line) { lines.push_back(line); });
    TestStore store;
    Plan huge = raisedPot();
    // Each amount fits into 64 bits, but the sum of 10'000'000'000'000'000'000 is above the signed
    // maximum of about 9.22e18.
    huge.streets[1].actions = {{"Bob", ReplayVerb::bet, 5'000'000'000'000'000'000, false},
                               {"Cy", ReplayVerb::call, 5'000'000'000'000'000'000, false}};
    auto overflowing = storedSpot(store, huge);
    Plan negative = raisedPot();
    // A stack at the lowest 64-bit value is below zero, and subtracting any bet from it would
    // overflow.
    negative.players[0].startingStackChips = std::numeric_limits<std::int64_t>::min();
    auto negativeStack = storedSpot(store, negative);
    auto fine = storedSpot(store, raisedPot());
    // Storing a plan may already have filled in a pot, so all three are set to 0 to make the
    // backfill visit them.
    for (const auto& spot : {overflowing, negativeStack, fine})
        spot->replay()->setFinalPotChips(0);
    store.mainContext().save();

    EXPECT_EQ(backfillFinalPots(store), 1);
    EXPECT_EQ(overflowing->replay()->finalPotChips(), 0);
    EXPECT_EQ(negativeStack->replay()->finalPotChips(), 0);
    EXPECT_EQ(fine->replay()->finalPotChips(), 650);
    EXPECT_EQ(store.persistReasons, Texts{"backfill final pots (1)"});
    // One line for each of the two replays that cannot be worked out, and one for the run as a
    // whole.
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& spot : {overflowing, negativeStack}) {
        // The key of the replay is part of the text, so this checks that each failing replay is
        // named exactly once. Only the start of the line is compared, which leaves the details
        // after it open.
        const std::string named = fmt::format("[SpotReplayStore] the final pot of replay {} cannot be worked out",
                                              spot->replay()->persistentModelID().key);
        EXPECT_EQ(std::ranges::count_if(lines, [&](const std::string& line) { return line.starts_with(named); }), 1)
            << named;
    }
    SystemLog::setSink({});
}
