// Forms the poker client writes that the smaller fixtures leave out: the 2020 client's level with
// a space before its blinds, and hands dealt more than once after an all-in.
#include "CorvanePersistence/handhistory/HHParser.h"
#include "tests/CorvanePersistence/handhistory/HHTestPrinting.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace corvane;

namespace {

// Three hands as the 2020 client exported a tournament: antes posted, an uncalled bet, an all-in
// with shows, a limped pot to a river showdown at the bigger blinds.
constexpr std::string_view export2020 =
    R"(Poker Hand #TM100200301: Tournament #2345678, Daily Special $250 Hold'em No Limit - Level2 (60/120) - 2020/06/02 19:17:33
Table '31' 8-max Seat #1 is the button
Seat 1: p1 (5,000 in chips)
Seat 2: Hero (4,800 in chips)
Seat 3: p3 (6,100 in chips)
Seat 4: p4 (3,900 in chips)
p1: posts the ante 15
Hero: posts the ante 15
p3: posts the ante 15
p4: posts the ante 15
Hero: posts small blind 60
p3: posts big blind 120
*** HOLE CARDS ***
Dealt to p1 
Dealt to Hero [Qs Qd]
Dealt to p3 
Dealt to p4 
p4: folds
p1: raises 120 to 240
Hero: raises 480 to 720
p3: folds
p1: calls 480
*** FLOP *** [7c 2h 9s]
Hero: bets 900
p1: folds
Uncalled bet (900) returned to Hero
*** SHOWDOWN ***
Hero collected 1,620 from pot
*** SUMMARY ***
Total pot 1,620 | Rake 0 | Jackpot 0 | Bingo 0 | Fortune 0 | Tax 0
Board [7c 2h 9s]
Seat 1: p1 (button) folded on the Flop
Seat 2: Hero (small blind) won (1,620)
Seat 3: p3 (big blind) folded before Flop
Seat 4: p4 folded before Flop

Poker Hand #TM100200302: Tournament #2345678, Daily Special $250 Hold'em No Limit - Level2 (60/120) - 2020/06/02 19:18:41
Table '31' 8-max Seat #2 is the button
Seat 1: p1 (4,520 in chips)
Seat 2: Hero (6,020 in chips)
Seat 3: p3 (2,000 in chips)
Seat 4: p4 (3,700 in chips)
p1: posts the ante 15
Hero: posts the ante 15
p3: posts the ante 15
p4: posts the ante 15
p3: posts small blind 60
p4: posts big blind 120
*** HOLE CARDS ***
Dealt to p1 
Dealt to Hero [Ah Kc]
Dealt to p3 
Dealt to p4 
p1: folds
Hero: raises 240 to 360
p3: raises 1,625 to 1,985 and is all-in
p4: folds
Hero: calls 1,625
p3: shows [Jh Jc] (Pair of Jacks)
Hero: shows [Ah Kc] (High card Ace)
*** FLOP *** [Kd 5s 8h]
*** TURN *** [Kd 5s 8h] [2c]
*** RIVER *** [Kd 5s 8h 2c] [3d]
*** SHOWDOWN ***
Hero collected 4,150 from pot
*** SUMMARY ***
Total pot 4,150 | Rake 0 | Jackpot 0 | Bingo 0 | Fortune 0 | Tax 0
Board [Kd 5s 8h 2c 3d]
Seat 1: p1 folded before Flop
Seat 2: Hero (button) showed [Ah Kc] and won (4,150) with Pair of Kings
Seat 3: p3 (small blind) showed [Jh Jc] and lost with Pair of Jacks
Seat 4: p4 (big blind) folded before Flop

Poker Hand #TM100200399: Tournament #2345999, $25M GTD Hold'em No Limit - Level10 (1,000/2,000) - 2020/08/30 15:49:08
Table '7' 9-max Seat #3 is the button
Seat 1: Hero (80,000 in chips)
Seat 2: p2 (120,500 in chips)
Seat 3: p3 (45,250 in chips)
Hero: posts the ante 250
p2: posts the ante 250
p3: posts the ante 250
Hero: posts small blind 1,000
p2: posts big blind 2,000
*** HOLE CARDS ***
Dealt to Hero [9h 9d]
Dealt to p2 
Dealt to p3 
p3: calls 2,000
Hero: calls 1,000
p2: checks
*** FLOP *** [Ts 4c 4h]
Hero: checks
p2: bets 3,000
p3: folds
Hero: calls 3,000
*** TURN *** [Ts 4c 4h] [6d]
Hero: checks
p2: checks
*** RIVER *** [Ts 4c 4h 6d] [Jd]
Hero: bets 5,000
p2: calls 5,000
*** SHOWDOWN ***
p2: shows [Ac Qc] (Pair of Fours)
Hero: shows [9h 9d] (Two Pair, Nines and Fours)
Hero collected 22,750 from pot
*** SUMMARY ***
Total pot 22,750 | Rake 0 | Jackpot 0 | Bingo 0 | Fortune 0 | Tax 0
Board [Ts 4c 4h 6d Jd]
Seat 1: Hero (small blind) showed [9h 9d] and won (22,750) with Two Pair, Nines and Fours
Seat 2: p2 (big blind) showed [Ac Qc] and lost with Pair of Fours
Seat 3: p3 (button) folded on the Flop
)";

// What went into the pot: antes, blinds, calls and bets, each raise by what it added over the
// player's earlier chips on that street, less the bets returned uncalled.
std::int64_t chipsPutIn(const ParsedHand& hand)
{
    // Works in the unit of the hand's own amounts, chips or cents. The first export hand gives
    // antes 60, blinds 180, a raise adding 240, a raise adding 660 and a call of 480, which is
    // 1,620; the flop bet of 900 goes in and comes back out as uncalled.
    std::int64_t total = 0;
    // Keyed by street and player together, so a player's count starts again from zero on a new
    // street, as the "to" figure of a raise does.
    std::map<std::pair<HHStreet, std::string>, std::int64_t> onStreet;
    for (const ParsedAction& action : hand.actions) {
        // A fold carries no amount; it counts as zero and leaves both sums as they were.
        const std::int64_t amount = action.amount.value_or(0);
        // The subscript inserts a zero for a player's first action on a street. It is held by
        // reference because the cases below both read the old value and write the new one.
        std::int64_t& streetChips = onStreet[{action.street, action.player}];
        switch (action.kind) {
        // An ante goes to the pot but not to the street's chips. Were it counted there, p1's raise
        // to 240 after an ante of 15 would add 225 instead of 240, and the sum would miss the pot.
        case ParsedAction::Kind::postAnte: total += amount; break;
        case ParsedAction::Kind::raise:
            // The amount of a raise is the level it reaches, not what it adds. Hero, with a small
            // blind of 60 in, raises to 720 and so puts in 660; the level then becomes the
            // street's chips, ready for a later raise.
            total += amount - streetChips;
            streetChips = amount;
            break;
        default:
            // Blinds, calls and bets state just the chips they add, so the amount goes unchanged
            // into both sums. The blinds have to reach the street's chips, since a later raise
            // before the flop is measured from them.
            total += amount;
            streetChips += amount;
            break;
        }
    }
    // Returned bets were added in full above, so they come off here. Their street does not matter,
    // because the running chips per street are no longer used.
    for (const ParsedUncalledBet& returned : hand.uncalledBets)
        total -= returned.amount;
    return total;
}

// Adds up the winner entries, where one player may appear several times, once for each pot or run
// collected. The result equals the total pot only when no rake is taken, as in the three
// tournament hands.
std::int64_t collectedByWinners(const ParsedHand& hand)
{
    std::int64_t total = 0;
    for (const ParsedWinner& winner : hand.winners)
        total += winner.amount;
    return total;
}

} // namespace

// Parses the three hands as one text and checks them against a table in the same order. Besides
// comparing fields, it reconciles the pot in two independent ways, from the actions and from the
// winners, so a lost or misread amount shows up even where no field is checked for it.
TEST(HHClientForms, ReadsEveryHandOfThe2020TournamentExport)
{
    const SessionParse session = HHParser::parse(export2020);
    EXPECT_EQ(session.skippedHands, 0);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(session.notes.empty()) << session.notes.front();
    // Has to stop the test on a mismatch: the loop indexes the expected rows by hand, and the
    // title checks after it reach for the third hand directly.
    ASSERT_EQ(session.hands.size(), 3u);

    struct Expected {
        std::int64_t level, smallBlind, bigBlind, totalPot;
        // Number of board cards: 3 for the hand that ends on the flop, 5 for those dealt to the
        // river, including the one that was all in before the flop.
        std::size_t board;
    };
    const Expected expected[] = {{2, 60, 120, 1620, 3}, {2, 60, 120, 4150, 5}, {10, 1000, 2000, 22750, 5}};
    for (std::size_t i = 0; i < session.hands.size(); ++i) {
        const ParsedHand& hand = session.hands[i];
        SCOPED_TRACE(hand.id);
        EXPECT_EQ(hand.gameKind, HHGameKind::tournament);
        EXPECT_EQ(hand.level, expected[i].level);
        EXPECT_EQ(hand.smallBlind, expected[i].smallBlind);
        EXPECT_EQ(hand.bigBlind, expected[i].bigBlind);
        EXPECT_EQ(hand.ante, 0); // the header names none; the antes are in the players' lines
        EXPECT_EQ(hand.board().size(), expected[i].board);
        EXPECT_EQ(hand.totalPot, expected[i].totalPot);
        // Both sums can be held to the full pot because the rake and the other deductions in these
        // summaries are 0.
        EXPECT_EQ(chipsPutIn(hand), hand.totalPot);
        EXPECT_EQ(collectedByWinners(hand), hand.totalPot);
    }
    // The title is the text between the tournament number and the name of the game, so a dollar
    // sign or digits in it must not be taken for stakes.
    EXPECT_EQ(session.hands[0].gameTitle, "Daily Special $250");
    EXPECT_EQ(session.hands[2].gameTitle, "$25M GTD");
    // The shows of this hand stand before its flop marker, right after the all-in, and still have
    // to be recorded.
    EXPECT_EQ(session.hands[1].shows.size(), 2u);
}

namespace {

// One hand dealt more than once and what must be left of it: the cards of the first run, the
// number of flop actions, the winners of all runs in the order of their lines, and the single note
// about the skipped runs.
struct RunTwiceCase {
    std::string name;
    std::string text;
    std::vector<std::string> board;
    std::size_t flopActions;
    std::vector<ParsedWinner> winners;
    std::string note;
};

// Stops after the button's fold, with blinds of 10 and 25 cents in and Hero next to act, so each
// body continues the betting from there. Hero's cards are dealt here, which the parser needs to
// keep the hand.
const std::string runTwiceHeader = "Table 'RushAndCash777' 6-max Seat #3 is the button\n"
                                   "Seat 1: Hero ($24.10 in chips)\n"
                                   "Seat 2: bb22 ($31.75 in chips)\n"
                                   "Seat 3: aa11 ($25.00 in chips)\n"
                                   "Hero: posts small blind $0.10\n"
                                   "bb22: posts big blind $0.25\n"
                                   "*** HOLE CARDS ***\n"
                                   "Dealt to Hero [Ah Ad]\n"
                                   "Dealt to bb22 \n"
                                   "Dealt to aa11 \n"
                                   "aa11: folds\n";

// Joins a cash header with the given id, the shared table and seats, and the body. The id matters
// to the result because the parser's notes quote it.
std::string runTwiceHand(std::string_view id, std::string_view body)
{
    return "Poker Hand #" + std::string(id) + ": Hold'em No Limit ($0.10/$0.25) - 2026/03/14 20:11:45\n" +
           runTwiceHeader + std::string(body);
}

// Winner amounts are in cents. The pot of 4,820 less the rake of 100 leaves 4,720, split as 2,360
// twice, or over three runs as 1,573, 1,573 and 1,574. In the second case the flop is dealt once
// and shared, so the ordinals begin at the turn.
std::vector<RunTwiceCase> runTwiceCases()
{
    return {
        {"all in preflop, run twice",
         runTwiceHand("RC3000000001", "Hero: raises $23.85 to $24.10 and is all-in\n"
                                      "bb22: calls $23.85\n"
                                      "Hero: shows [Ah Ad]\n"
                                      "bb22: shows [Kc Ks]\n"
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
                                      "Total pot $48.20 | Rake $1.00 | Jackpot $0 | Bingo $0 | Fortune $0 | Tax $0\n"
                                      "Hand was run two times\n"
                                      "FIRST Board [3s 6s 2d 7d Kd]\n"
                                      "SECOND Board [9h Tc Jd 2h 8s]\n"
                                      "Seat 1: Hero (small blind) showed [Ah Ad] and won ($23.60)\n"
                                      "Seat 2: bb22 (big blind) showed [Kc Ks] and won ($23.60)\n"
                                      "Seat 3: aa11 (button) folded before Flop\n"),
         {"3s", "6s", "2d", "7d", "Kd"},
         0,
         {{"bb22", 2360}, {"Hero", 2360}},
         "hand RC3000000001: run more than once; the first run's board is kept, the SECOND run(s) skipped"},
        {"all in on the flop, run twice",
         runTwiceHand("RC3000000002", "Hero: calls $0.15\n"
                                      "bb22: checks\n"
                                      "*** FLOP *** [3s 6s 2d]\n"
                                      "Hero: bets $0.50\n"
                                      "bb22: raises $23.35 to $23.85\n"
                                      "Hero: calls $23.35 and is all-in\n"
                                      "Hero: shows [Ah Ad]\n"
                                      "bb22: shows [6h 6d]\n"
                                      "*** FIRST TURN *** [3s 6s 2d] [7d]\n"
                                      "*** FIRST RIVER *** [3s 6s 2d 7d] [Qs]\n"
                                      "*** SECOND TURN *** [3s 6s 2d] [As]\n"
                                      "*** SECOND RIVER *** [3s 6s 2d As] [4c]\n"
                                      "*** FIRST SHOWDOWN ***\n"
                                      "bb22 collected $23.60 from pot\n"
                                      "*** SECOND SHOWDOWN ***\n"
                                      "Hero collected $23.60 from pot\n"
                                      "*** SUMMARY ***\n"
                                      "Total pot $48.20 | Rake $1.00 | Jackpot $0 | Bingo $0 | Fortune $0 | Tax $0\n"
                                      "Hand was run two times\n"
                                      "FIRST Board [3s 6s 2d 7d Qs]\n"
                                      "SECOND Board [3s 6s 2d As 4c]\n"),
         {"3s", "6s", "2d", "7d", "Qs"},
         3,
         {{"bb22", 2360}, {"Hero", 2360}},
         "hand RC3000000002: run more than once; the first run's board is kept, the SECOND run(s) skipped"},
        {"all in preflop, run three times",
         runTwiceHand("RC3000000003", "Hero: raises $23.85 to $24.10 and is all-in\n"
                                      "bb22: calls $23.85\n"
                                      "*** FIRST FLOP *** [3s 6s 2d]\n"
                                      "*** FIRST TURN *** [3s 6s 2d] [7d]\n"
                                      "*** FIRST RIVER *** [3s 6s 2d 7d] [Kd]\n"
                                      "*** SECOND FLOP *** [9h Tc Jd]\n"
                                      "*** SECOND TURN *** [9h Tc Jd] [2h]\n"
                                      "*** SECOND RIVER *** [9h Tc Jd 2h] [8s]\n"
                                      "*** THIRD FLOP *** [4h 5h Qc]\n"
                                      "*** THIRD TURN *** [4h 5h Qc] [Ac]\n"
                                      "*** THIRD RIVER *** [4h 5h Qc Ac] [3c]\n"
                                      "*** FIRST SHOWDOWN ***\n"
                                      "bb22 collected $15.73 from pot\n"
                                      "*** SECOND SHOWDOWN ***\n"
                                      "Hero collected $15.73 from pot\n"
                                      "*** THIRD SHOWDOWN ***\n"
                                      "Hero collected $15.74 from pot\n"
                                      "*** SUMMARY ***\n"
                                      "Total pot $48.20 | Rake $1.00 | Jackpot $0 | Bingo $0 | Fortune $0 | Tax $0\n"
                                      "Hand was run three times\n"
                                      "FIRST Board [3s 6s 2d 7d Kd]\n"
                                      "SECOND Board [9h Tc Jd 2h 8s]\n"
                                      "THIRD Board [4h 5h Qc Ac 3c]\n"),
         {"3s", "6s", "2d", "7d", "Kd"},
         0,
         {{"bb22", 1573}, {"Hero", 1573}, {"Hero", 1574}},
         "hand RC3000000003: run more than once; the first run's board is kept, the SECOND, THIRD run(s) skipped"},
    };
}

} // namespace

// Checks that later runs add neither board cards nor actions, while what they paid out is still
// recorded. The single note names the ordinals that were skipped, "SECOND" or "SECOND, THIRD".
TEST(HHClientForms, AHandDealtMoreThanOnceKeepsTheFirstRunsBoardAndEveryWinner)
{
    for (const RunTwiceCase& c : runTwiceCases()) {
        SCOPED_TRACE(c.name);
        const SessionParse session = HHParser::parse(c.text);
        ASSERT_EQ(session.hands.size(), 1u);
        const ParsedHand& hand = session.hands.front();
        EXPECT_EQ(hand.board(), c.board);
        // Counts actions by street to show that the run markers do not disturb the betting: 0 when
        // the all-in came before the flop, 3 for the bet, raise and call made on a shared flop.
        std::size_t flopActions = 0;
        for (const ParsedAction& action : hand.actions)
            flopActions += action.street == HHStreet::flop ? 1 : 0;
        EXPECT_EQ(flopActions, c.flopActions);
        // Order counts here, and entries are not merged: Hero winning the second and third runs
        // stays two winners of 1,573 and 1,574.
        EXPECT_EQ(hand.winners, c.winners);
        EXPECT_EQ(session.notes, std::vector<std::string>{c.note});
        // Only the chips put in are compared with the pot, because the winners collect it less the
        // $1.00 rake. In the first case 10 + 25 + 2,400 + 2,385 gives 4,820.
        EXPECT_EQ(chipsPutIn(hand), hand.totalPot);
    }
}

// An ordinal is accepted only in front of a section the parser knows. The hand itself is kept, and
// the note quotes the whole marker line, ordinal and cards included.
TEST(HHClientForms, AnOrdinalBeforeAnUnknownSectionIsStillUnrecognised)
{
    // The summary marker is needed so that the hand is not skipped as cut off, which would add a
    // note of its own.
    const std::string text = runTwiceHand("RC3000000004", "Hero: folds\n"
                                                          "*** FIRST DRAW *** [3s]\n"
                                                          "*** SUMMARY ***\n");
    const SessionParse session = HHParser::parse(text);
    ASSERT_EQ(session.hands.size(), 1u);
    // Comparing the whole list also shows that "FIRST" alone does not bring up the note about a
    // hand run more than once.
    EXPECT_EQ(session.notes,
              std::vector<std::string>{"hand RC3000000004: unrecognized section skipped: *** FIRST DRAW *** [3s]"});
}
