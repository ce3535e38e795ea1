/*
 * Checks how a parsed poker hand becomes a replay plan and a spot plan. Most tests take a small
 * hand from importTestHand, alter the fields that matter and compare the plan's streets, pots,
 * players or names. Two tests start from hand history text instead and go through HHParser first.
 * Two settle the finished plan in a HandLedger, which shows that antes, blinds and bets add up to
 * the right stacks and pot. Amounts are whole chips, in cash games hundredths of a dollar.
 */
#include "Corvane/hands/HHImportAssembly.h"
#include "Corvane/hands/HandLedger.h"
#include "CorvanePersistence/handhistory/HHParser.h"
#include "tests/Corvane/hands/ImportTestHands.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace corvane;
using namespace corvane::HHImportAssembly;
using importtest::importTestAction;
using importtest::importTestHand;
using Kind = ParsedAction::Kind;
using ImportNames = std::vector<std::string>;

namespace {

using enum HHStreet;

// Hero on the button and small blind heads-up against Ann: both all in on the flop, turn and
// river dealt after.
ParsedHand allInOnTheFlop()
{
    // Each player puts in 20 before the flop and 980 on it, so the pot grows from 40 to the 2,000
    // that the winner takes. The turn and river cards are on the board, but no action belongs to
    // them.
    auto hand = importTestHand("AI", {"Ah", "7d", "2c", "9s", "3h"});
    hand.actions = {importTestAction(preflop, "Hero", Kind::postSmallBlind, 10),
                    importTestAction(preflop, "Ann", Kind::postBigBlind, 20),
                    importTestAction(preflop, "Hero", Kind::call, 10),
                    importTestAction(preflop, "Ann", Kind::check),
                    importTestAction(flop, "Hero", Kind::bet, 980, true),
                    importTestAction(flop, "Ann", Kind::call, 980, true)};
    hand.winners = {{"Hero", 2000}};
    return hand;
}

// Reduces a street to its verbs in order, so a test can see which parsed actions were kept without
// spelling out players and amounts.
std::vector<ReplayVerb> verbsOf(const SpotReplayStore::StreetPlan& street)
{
    std::vector<ReplayVerb> verbs;
    for (const auto& action : street.actions)
        verbs.push_back(action.verb);
    return verbs;
}

// Keeps the order of the seats, which is part of what the villain test compares.
std::vector<std::string> seatNames(const std::vector<ParsedSeat>& seats)
{
    std::vector<std::string> names;
    for (const ParsedSeat& seat : seats)
        names.push_back(seat.name);
    return names;
}

} // namespace

// Positions are dealt out clockwise from the button and wrap past the highest seat: with the
// button on 9, seat 2 is next and gets the small blind. With two players the button is the small
// blind itself.
TEST(HHImportAssembly, PositionsBySeat)
{
    using Positions = std::map<std::int64_t, std::string>;
    struct Case {
        std::vector<std::int64_t> seats;
        std::int64_t button;
        Positions positions;
    };
    // Seat 4 listed twice counts once, which leaves a heads-up table. A button on an empty seat, a
    // lone player and a table of ten give no positions rather than guessed ones.
    const std::vector<Case> cases{
        {{2, 5, 9}, 9, {{9, "BTN"}, {2, "SB"}, {5, "BB"}}},
        {{7, 3}, 7, {{7, "SB"}, {3, "BB"}}},
        {{1, 2, 3, 4, 5, 6}, 3, {{3, "BTN"}, {4, "SB"}, {5, "BB"}, {6, "UTG"}, {1, "HJ"}, {2, "CO"}}},
        {{4, 4, 8}, 8, {{8, "SB"}, {4, "BB"}}},
        {{2, 5, 9}, 4, {}},
        {{2}, 2, {}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(positionsBySeat(c.seats, c.button), c.positions) << c.seats.size() << " seats";
}

// The blinds act last before the flop and so end each list, and larger tables add their labels
// ahead of the button. Heads-up has no separate BTN label. Sizes outside two to nine get an empty
// list.
TEST(HHImportAssembly, PositionLabelsInActingOrder)
{
    const std::vector<std::pair<int, ImportNames>> cases{
        {1, {}},
        {2, {"SB", "BB"}},
        {3, {"BTN", "SB", "BB"}},
        {4, {"CO", "BTN", "SB", "BB"}},
        {6, {"UTG", "HJ", "CO", "BTN", "SB", "BB"}},
        {9, {"UTG", "UTG1", "UTG2", "LJ", "HJ", "CO", "BTN", "SB", "BB"}},
        {10, {}},
    };
    for (const auto& [players, labels] : cases)
        EXPECT_EQ(positionLabels(players), labels) << players;
}

TEST(HHImportAssembly, AHandWithoutSeatsHasNoReplay)
{
    auto hand = importTestHand("E");
    hand.seats.clear();
    EXPECT_FALSE(replayPlan(hand));
    // The spot plan is still made for such a hand; only its replay is left empty.
    EXPECT_FALSE(spotPlan(hand, {}, "x.txt", {}).replay);
}

TEST(HHImportAssembly, APreflopHandHasOneStreetAtTheAntesAndBlinds)
{
    // An empty board keeps the plan to a single street. Hero has the button, so Ann and Bob are
    // the blinds.
    auto hand = importTestHand("P", {}, {"Ann", "Bob"});
    hand.ante = 5;
    hand.actions = {importTestAction(preflop, "Hero", Kind::postAnte, 5),
                    importTestAction(preflop, "Ann", Kind::postAnte, 5),
                    importTestAction(preflop, "Bob", Kind::postAnte, 5),
                    importTestAction(preflop, "Ann", Kind::postSmallBlind, 10),
                    importTestAction(preflop, "Bob", Kind::postBigBlind, 20),
                    importTestAction(preflop, "Hero", Kind::raise),
                    importTestAction(preflop, "Ann", Kind::fold)};
    const auto plan = replayPlan(hand);
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->streets.size(), 1u);
    EXPECT_TRUE(plan->streets[0].boardSlice.empty());
    // Three antes of 5 and the blinds of 10 and 20. The first street's pot stops there and leaves
    // out later calls and raises.
    EXPECT_EQ(plan->streets[0].potChips, 45);
    // The three ante posts are missing from the street's actions; they show up in the pot and in
    // anteChips instead.
    EXPECT_EQ(verbsOf(plan->streets[0]),
              (std::vector{ReplayVerb::post, ReplayVerb::post, ReplayVerb::raise, ReplayVerb::fold}));
    // The raise was built without an amount and is carried over as 0.
    EXPECT_EQ(plan->streets[0].actions[2].amountChips, 0);
    EXPECT_EQ(plan->anteChips, 5);
    EXPECT_EQ(plan->anteFormat, HHAnteFormat::perPlayer);
    ImportNames positions;
    for (const auto& player : plan->players)
        positions.push_back(player.position);
    EXPECT_EQ(positions, (ImportNames{"BTN", "SB", "BB"}));
}

TEST(HHImportAssembly, StreetsDealtAfterAnAllInStandAtTheFinalPot)
{
    const auto plan = replayPlan(allInOnTheFlop());
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->streets.size(), 4u);
    std::vector<std::int64_t> pots;
    std::vector<std::size_t> actions;
    std::vector<std::size_t> boards;
    for (const auto& street : plan->streets) {
        pots.push_back(street.potChips);
        actions.push_back(street.actions.size());
        boards.push_back(street.boardSlice.size());
    }
    // Preflop stands at the blinds alone, 10 + 20. Later streets stand at what was in the pot when
    // they were dealt: 4 * 10 = 40 on the flop, then 40 + 2 * 980 = 2,000 on both the turn and the
    // river.
    EXPECT_EQ(pots, (std::vector<std::int64_t>{30, 40, 2000, 2000}));
    EXPECT_EQ(actions, (std::vector<std::size_t>{4, 2, 0, 0}));
    // Each slice holds the whole board so far, not just the new card.
    EXPECT_EQ(boards, (std::vector<std::size_t>{0, 3, 4, 5}));
    EXPECT_TRUE(plan->streets[1].actions[0].isAllIn);
    EXPECT_EQ(plan->winners, (std::vector<SpotReplayStore::WinnerPlan>{{"Hero", 2000}}));
    // Hero has the button, but heads-up that seat is labelled as the small blind.
    EXPECT_EQ(plan->players[0].position, "SB");
    EXPECT_EQ(plan->players[1].position, "BB");
}

TEST(HHImportAssembly, ActionsOfAStreetNotDealtCountOnlyInLaterPots)
{
    auto hand = allInOnTheFlop();
    // Two cards are not a full flop, so the street counts as not dealt and is left out of the
    // plan.
    hand.flop = {"Ah", "7d"};
    const auto plan = replayPlan(hand);
    ASSERT_TRUE(plan);
    std::vector<HHStreet> streets;
    for (const auto& street : plan->streets)
        streets.push_back(street.street);
    EXPECT_EQ(streets, (std::vector{preflop, turn, river}));
    // The two flop bets of 980 belong to no street of the plan, yet the chips are in the middle:
    // 40 + 1,960.
    EXPECT_EQ(plan->streets[1].potChips, 2000);
    // The slice joins whatever cards are known, so the turn card follows the two of the flop.
    EXPECT_EQ(plan->streets[1].boardSlice, (ImportNames{"Ah", "7d", "9s"}));
}

TEST(HHImportAssembly, AnAnteAboveTheStackIsChargedUpToTheStack)
{
    auto hand = importTestHand("S", {}, {"Ann", "Bob"});
    // Hero is the first seat and Ann the second, so this is Bob's stack.
    hand.seats[2].chips = 3;
    hand.actions = {importTestAction(preflop, "Hero", Kind::postAnte, 5),
                    importTestAction(preflop, "Ann", Kind::postAnte, 5),
                    importTestAction(preflop, "Bob", Kind::postAnte, 5, true),
                    importTestAction(preflop, "Stranger", Kind::postAnte, 5)};
    // Hero and Ann pay 5 each and Bob only the 3 he has, although his post says 5. The stranger
    // has no seat and therefore no stack to limit him, so his 5 counts in full: 5 + 5 + 3 + 5.
    EXPECT_EQ(streetPots(hand).at(preflop), 18);
}

// Two players share the name "Hero", which shows what goes by seat and what by name. The hero flag
// goes by seat number, so only seat 3 has it. The hole cards go by name, so both players carry
// them.
TEST(HHImportAssembly, HeroCardsShowsAndHeroFlag)
{
    auto hand = importTestHand("H", {"Ah", "7d", "2c"}, {"Ann", "Hero"});
    hand.heroSeat = 3; // the second "Hero" sits on seat 3
    hand.shows = {{"Ann", {"Qs", "Qd"}, std::nullopt}, {"Ann", {}, std::nullopt}, {"Ann", {"Jc", "Jd"}, std::nullopt}};
    const auto plan = replayPlan(hand);
    ASSERT_TRUE(plan);
    std::vector<bool> heroes;
    std::vector<ImportNames> holes;
    for (const auto& player : plan->players) {
        heroes.push_back(player.isHero);
        holes.push_back(player.holeCards);
    }
    EXPECT_EQ(heroes, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(holes, (std::vector<ImportNames>{{"As", "Kd"}, {}, {"As", "Kd"}}));
    // Ann has three entries of shown cards; the last one counts, and the empty one between does no
    // harm. They are kept apart from her hole cards, which stay empty.
    EXPECT_EQ(plan->players[1].shownCards, (ImportNames{"Jc", "Jd"}));
}

TEST(HHImportAssembly, AntesPostedUnderAHeaderWithoutAnteAreChargedToEveryone)
{
    ParsedHand hand = importTestHand("A8", {"Ah", "7d", "2c"}, {"p2", "p3", "p4", "p5", "p6", "p7", "p8"});
    hand.smallBlind = 50;
    hand.bigBlind = 100;
    // With no ante in the header, its size has to come from the posts.
    hand.ante = 0;
    hand.seats[0].chips = 5000;
    hand.seats[2].chips = 20; // p3 covers only part of the ante
    for (const ParsedSeat& seat : hand.seats)
        hand.actions.push_back(importTestAction(preflop, seat.name, Kind::postAnte, seat.name == "p3" ? 20 : 30));
    // p3 has nothing left after the ante, so the big blind comes from p4. These actions are
    // appended after the antes, which keeps the list in the order of play.
    const std::vector<ParsedAction> play{importTestAction(preflop, "p2", Kind::postSmallBlind, 50),
                                         importTestAction(preflop, "p4", Kind::postBigBlind, 100),
                                         importTestAction(preflop, "p5", Kind::fold),
                                         importTestAction(preflop, "p6", Kind::fold),
                                         importTestAction(preflop, "p7", Kind::fold),
                                         importTestAction(preflop, "p8", Kind::fold),
                                         importTestAction(preflop, "Hero", Kind::raise, 300),
                                         importTestAction(preflop, "p2", Kind::fold),
                                         importTestAction(preflop, "p4", Kind::call, 200),
                                         importTestAction(flop, "p4", Kind::check),
                                         importTestAction(flop, "Hero", Kind::bet, 400),
                                         importTestAction(flop, "p4", Kind::fold)};
    hand.actions.insert(hand.actions.end(), play.begin(), play.end());
    // The antes give 7 * 30 + 20 = 230, the folded small blind 50, and Hero and p4 300 each: 880.
    // The flop bet of 400 is not part of it, since nobody called it.
    hand.winners = {{"Hero", 880}};

    const auto plan = replayPlan(hand);
    ASSERT_TRUE(plan);
    // The short post of 20 does not lower the ante of the hand.
    EXPECT_EQ(plan->anteChips, 30);
    EXPECT_EQ(plan->streets[0].potChips, 7 * 30 + 20 + 150);
    // The ledger sees only the plan, and no action there returns the uncalled 400, so the stacks
    // below also show that it hands the bet back itself.
    const HandLedger ledger = HandLedger::settled(*plan);
    // Starting stack, less the ante, blinds, calls and raises each put in, plus the uncalled
    // bet returned and the pot won.
    const std::map<std::string, std::int64_t> expected{{"Hero", 5000 - 30 - 300 - 400 + 400 + 880},
                                                       {"p2", 1000 - 30 - 50},
                                                       {"p3", 0},
                                                       {"p4", 1000 - 30 - 100 - 200},
                                                       {"p5", 970},
                                                       {"p6", 970},
                                                       {"p7", 970},
                                                       {"p8", 970}};
    for (const auto& [player, stack] : expected)
        EXPECT_EQ(ledger.stack(player), stack) << player;
    // The pot still reads 880 after it has been paid out to Hero.
    EXPECT_EQ(ledger.pot(), 7 * 30 + 20 + 50 + 300 + 300);
}

// One player posting an ante must not turn it into an ante for the whole table. The header names
// only the blinds, and the single ante line belongs to Hero, who also posts the big blind.
TEST(HHImportAssembly, AnAntePostedByTheBigBlindAloneIsHisAlone)
{
    const std::string text = "Poker Hand #TM2000000077: Tournament #98765432, Zodiac Dragon's Tail $1.50 Hold'em No "
                             "Limit - Level12(150/300) - 2024/02/10 20:00:15\n"
                             "Table '12' 4-max Seat #1 is the button\n"
                             "Seat 1: aa11 (10,000 in chips)\n"
                             "Seat 2: bb22 (8,000 in chips)\n"
                             "Seat 3: Hero (9,000 in chips)\n"
                             "Seat 4: cc33 (6,000 in chips)\n"
                             "Hero: posts the ante 300\n"
                             "bb22: posts small blind 150\n"
                             "Hero: posts big blind 300\n"
                             "*** HOLE CARDS ***\n"
                             "Dealt to Hero [Tc Th]\n"
                             "cc33: folds\n"
                             "aa11: raises 300 to 600\n"
                             "bb22: folds\n"
                             "Hero: calls 300\n"
                             "*** FLOP *** [9s 4d 2h]\n"
                             "Hero: checks\n"
                             "aa11: bets 900\n"
                             "Hero: folds\n"
                             "Uncalled bet (900) returned to aa11\n"
                             "aa11 collected 1,650 from pot\n"
                             "*** SUMMARY ***\n"
                             "Total pot 1,650 | Rake 0\n"
                             "Board [9s 4d 2h]\n";
    const SessionParse session = HHParser::parse(text);
    // Stops the test before front() is called on an empty list.
    ASSERT_EQ(session.hands.size(), 1u);
    const auto plan = replayPlan(session.hands.front());
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->anteFormat, HHAnteFormat::bigBlind);
    EXPECT_EQ(plan->anteChips, 300);
    // One ante of 300 and the blinds of 150 and 300; four antes would have made it 1,650 already
    // before the first action.
    EXPECT_EQ(plan->streets[0].potChips, 300 + 150 + 300);
    const HandLedger ledger = HandLedger::settled(*plan);
    // Hero's ante is dead money on top of his 600, the blind of 300 and the call of 300. cc33
    // folds without paying anything. The returned 900 leaves no trace in aa11's stack: 10,000 -
    // 600 + 1,650 = 11,050.
    const std::map<std::string, std::int64_t> expected{
        {"aa11", 10000 - 600 + 1650}, {"bb22", 8000 - 150}, {"Hero", 9000 - 300 - 600}, {"cc33", 6000}};
    for (const auto& [player, stack] : expected)
        EXPECT_EQ(ledger.stack(player), stack) << player;
    // The ante of 300, the small blind of 150 and 600 each from Hero and aa11.
    EXPECT_EQ(ledger.pot(), 1650);
}

TEST(HHImportAssembly, TheHeaderAnteWinsOverThePostedOnes)
{
    auto hand = importTestHand("A");
    hand.ante = 50;
    hand.actions = {importTestAction(preflop, "Hero", Kind::postAnte, 30)};
    // The header's 50 stands although only 30 was posted. Posts are consulted when the header has
    // no ante, and with neither the answer is 0.
    EXPECT_EQ(anteChips(hand), 50);
    hand.ante = 0;
    hand.actions.clear();
    EXPECT_EQ(anteChips(hand), 0);
}

// The short form is the initials of the first two words in capitals, then the last dollar amount.
// Amounts are skipped when the initials are taken, so "$5 Turbo   $10 rebuy" gives TR, and the run
// of spaces adds no empty word. Missing parts are left out together with their space.
TEST(HHImportAssembly, TournamentStakes)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"night owl deep $15", "NO $15"},
        {"Bounty Hunters Special $15", "BH $15"},
        {"$5 Turbo   $10 rebuy", "TR $10"},
        {"Sunday Million", "SM"},
        {"$5 $10", "$10"},
        {"", ""},
        {"émeraude", "É"},
    };
    // The accented title shows that an initial is a whole character and not a byte, and that
    // capitals work beyond ASCII.
    for (const auto& [title, stakes] : cases)
        EXPECT_EQ(tournamentStakes(title), stakes) << title;
}

TEST(HHImportAssembly, DefaultAndClockNames)
{
    auto tournament = importTestHand("T", {"Ah", "7d", "2c", "9s", "3h"});
    tournament.gameTitle = "night owl deep $15";
    // Given lowest first on purpose: the names put the ace before the king, "AsKd".
    tournament.heroCards = {"Kd", "As"};
    auto cash = importTestHand("C", {"Ah", "7d", "2c"});
    cash.gameKind = HHGameKind::cash;
    // The blinds are in hundredths, so 50 and 100 read as $0.50/1.00.
    cash.smallBlind = 50;
    cash.bigBlind = 100;
    cash.heroCards = {};
    auto odd = importTestHand("O", {"Ah", "7d", "2c", "9s"});
    // Two equal cards must both stay in the name.
    odd.heroCards = {"As", "As"};
    struct Case {
        ParsedHand hand;
        std::string name;
        std::string clock;
    };
    // The street comes from the board: three cards mean the flop, four the turn, five the river. A
    // hand without hole cards shows the difference between the two names: the default name drops
    // the missing part with its separator, while the clock name keeps an empty place and starts
    // with " · ".
    const std::vector<Case> cases{
        {tournament, "AsKd · river · NO $15", "AsKd · river · 23:30"},
        {cash, "flop · $0.50/1.00", " · flop · 23:30"},
        {odd, "AsAs · turn · NO $15", "AsAs · turn · 23:30"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(defaultName(c.hand), c.name);
        EXPECT_EQ(clockName(c.hand), c.clock);
    }
}

TEST(HHImportAssembly, RetainedVillainsAndHeroPresence)
{
    // P8 and T7 fold before the river and are dropped. V2 and V4 fold on the river, the last
    // street dealt, so they are kept but moved behind the three who never folded.
    auto riverHand = importTestHand("R", {"Ah", "7d", "2c", "9s", "3h"}, {"V2", "V3", "V4", "V5", "V6", "T7", "P8"});
    riverHand.actions = {importTestAction(preflop, "P8", Kind::fold), importTestAction(turn, "T7", Kind::fold),
                         importTestAction(river, "V2", Kind::fold), importTestAction(river, "V4", Kind::fold)};
    EXPECT_EQ(seatNames(villains(riverHand)), (ImportNames{"V3", "V5", "V6", "V2", "V4"}));

    auto heroFoldedFlop = importTestHand("HF", {"Ah", "7d", "2c"}, {"Ann", "Bob"});
    heroFoldedFlop.actions = {importTestAction(preflop, "Hero", Kind::fold)};
    auto heroFoldedPreflop = importTestHand("HP", {}, {"Ann", "Bob"});
    // Preflop is the last street here, so Ann's fold on it keeps her in the list, after Bob.
    heroFoldedPreflop.actions = {importTestAction(preflop, "Hero", Kind::fold),
                                 importTestAction(preflop, "Ann", Kind::fold)};
    auto noHeroSeat = importTestHand("NH", {"Ah", "7d", "2c"}, {"Ann"});
    // Nobody sits on seat 9, so the player named "Hero" is treated like any other opponent and
    // appears among the villains.
    noHeroSeat.heroSeat = 9;

    struct Case {
        ParsedHand hand;
        std::int64_t slotCount;
        ImportNames seated;
        std::int64_t overflow;
        bool heroPresent;
    };
    // Five retained villains get three slots, which leaves an overflow of two. Slots follow the
    // retained players and not only those still in the hand, so Bob and Ann get two although Ann
    // folded. Hero counts as absent once he folds, even on the last street, where a villain would
    // be retained. Without a hero seat there is no such fold to find, and he counts as present.
    const std::vector<Case> cases{
        {riverHand, 3, {"V3", "V5", "V6", "V2", "V4"}, 2, true},
        {heroFoldedFlop, 2, {"Ann", "Bob"}, 0, false},
        {heroFoldedPreflop, 2, {"Bob", "Ann"}, 0, false},
        {noHeroSeat, 2, {"Hero", "Ann"}, 0, true},
    };
    for (const Case& c : cases) {
        const SpotPlan plan = spotPlan(c.hand, {}, "x.txt", {});
        EXPECT_EQ(plan.villainSlotCount, c.slotCount) << c.hand.id;
        EXPECT_EQ(plan.seatedVillainNames, c.seated) << c.hand.id;
        EXPECT_EQ(plan.overflowCount, c.overflow) << c.hand.id;
        EXPECT_EQ(plan.heroPresent, c.heroPresent) << c.hand.id;
    }
}

TEST(HHImportAssembly, SpotPlanFields)
{
    auto river = importTestHand("R", {"Ah", "7d", "2c", "9s", "3h"});
    auto preflopHand = importTestHand("P");
    preflopHand.gameKind = HHGameKind::cash;
    const auto importedAt = importtest::importTestTime(2024, 4, 1, 8, 0);
    // Only hand "R" has an entry, so hand "P" has to fall back on the name passed in.
    const std::map<std::string, std::string> files{{"R", "night.txt"}};
    const SpotPlan riverPlan = spotPlan(river, files, "folder", importedAt);
    const SpotPlan preflopPlan = spotPlan(preflopHand, files, "folder", importedAt);
    EXPECT_EQ(riverPlan.boardSlots, (ImportNames{"Ah", "7d", "2c", "9s", "3h"}));
    // The board always fills five places in these plans, with empty strings for cards that were
    // not dealt.
    EXPECT_EQ(preflopPlan.boardSlots, (ImportNames{"", "", "", "", ""}));
    EXPECT_EQ(riverPlan.sourceFileName, "night.txt");
    EXPECT_EQ(preflopPlan.sourceFileName, "folder");
    EXPECT_EQ(riverPlan.gameKindRaw, "tournament");
    EXPECT_EQ(preflopPlan.gameKindRaw, "cash");
    EXPECT_EQ(riverPlan.handID, "R");
    EXPECT_EQ(riverPlan.handDate, river.timestamp);
    EXPECT_EQ(riverPlan.importedAt, importedAt);
    // The spot carries the same replay that a direct call builds from the hand.
    EXPECT_EQ(riverPlan.replay, replayPlan(river));
}

// The all-in comes before the flop, so both runs deal a full board of their own. The spot has room
// for five cards and takes those of the first run; the second run's cards must not be mixed in or
// replace them.
TEST(HHImportAssembly, AHandDealtTwiceBecomesASpotOnItsFirstRunsBoard)
{
    const std::string text = "Poker Hand #RC3000000009: Hold'em No Limit ($0.10/$0.25) - 2026/03/14 20:11:45\n"
                             "Table 'RushAndCash777' 6-max Seat #2 is the button\n"
                             "Seat 1: Hero ($24.10 in chips)\n"
                             "Seat 2: bb22 ($31.75 in chips)\n"
                             "Hero: posts small blind $0.10\n"
                             "bb22: posts big blind $0.25\n"
                             "*** HOLE CARDS ***\n"
                             "Dealt to Hero [Ah Ad]\n"
                             "Hero: raises $23.85 to $24.10 and is all-in\n"
                             "bb22: calls $23.85\n"
                             "*** FIRST FLOP *** [3s 6s 2d]\n"
                             "*** FIRST TURN *** [3s 6s 2d] [7d]\n"
                             "*** FIRST RIVER *** [3s 6s 2d 7d] [Kd]\n"
                             "*** SECOND FLOP *** [9h Tc Jd]\n"
                             "*** SECOND TURN *** [9h Tc Jd] [2h]\n"
                             "*** SECOND RIVER *** [9h Tc Jd 2h] [8s]\n"
                             "*** FIRST SHOWDOWN ***\n"
                             "bb22 collected $23.60 from pot\n"
                             "*** SECOND SHOWDOWN ***\n"
                             "Hero collected $23.60 from pot\n"
                             "*** SUMMARY ***\n"
                             "Total pot $48.20 | Rake $1.00\n"
                             "Hand was run two times\n"
                             "FIRST Board [3s 6s 2d 7d Kd]\n"
                             "SECOND Board [9h Tc Jd 2h 8s]\n";
    const SessionParse session = HHParser::parse(text);
    // Two runs and two showdowns are still one hand, not two.
    ASSERT_EQ(session.hands.size(), 1u);
    EXPECT_EQ(spotPlan(session.hands.front(), {}, "x.txt", {}).boardSlots,
              (std::vector<std::string>{"3s", "6s", "2d", "7d", "Kd"}));
}
