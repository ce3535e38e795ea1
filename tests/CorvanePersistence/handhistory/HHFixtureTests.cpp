/*
 * Checks the hand-history reader as a whole, by parsing the fixture texts and comparing the result
 * with values spelled out here. parsedCashHand and tournamentHand fill the fields that hands from
 * the same table share; expectedHands adds seats, actions, board and pots to give five complete
 * hands in file order, and expectedNotes lists the messages for the same text. The first test
 * compares against both, the next two reuse the session text with other line endings and in a
 * hundred copies, and the last checks selected fields of the second export.
 */
#include "CorvanePersistence/handhistory/HHParser.h"
#include "tests/CorvanePersistence/handhistory/HHFixtureExport.h"
#include "tests/CorvanePersistence/handhistory/HHTestPrinting.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace std::chrono;

namespace {

using Kind = ParsedAction::Kind;
constexpr auto pre = HHStreet::preflop;
constexpr auto flop = HHStreet::flop;
constexpr auto turn = HHStreet::turn;
constexpr auto river = HHStreet::river;

// Money is held in whole cents, so $0.02 becomes 2. The title is the header's game and stakes
// without the parentheses. Hero sits in seat 2 in all three cash hands of the session, so the seat
// can be fixed here.
ParsedHand parsedCashHand(std::string id, sys_seconds timestamp)
{
    ParsedHand hand;
    hand.id = std::move(id);
    hand.timestamp = timestamp;
    hand.gameTitle = "Hold'em No Limit $0.02/$0.05";
    hand.gameKind = HHGameKind::cash;
    hand.smallBlind = 2;
    hand.bigBlind = 5;
    hand.tableSize = 6;
    hand.heroSeat = 2;
    hand.tableID = "RushAndCash12345";
    hand.moneyUnit = HHMoneyUnit::cents;
    return hand;
}

// Chips are held as printed, without the thousands separator: 12,340 is 12340.
// "Level9(150/300(50))" gives the level, both blinds and the ante; the title leaves out the game
// name and the level.
ParsedHand tournamentHand(std::string id, sys_seconds timestamp)
{
    ParsedHand hand;
    hand.id = std::move(id);
    hand.timestamp = timestamp;
    hand.gameTitle = "Zodiac Dragon's Tail $1.50";
    hand.gameKind = HHGameKind::tournament;
    hand.level = 9;
    hand.smallBlind = 150;
    hand.bigBlind = 300;
    hand.ante = 50;
    hand.tableSize = 8;
    hand.heroSeat = 5;
    hand.tableID = "12";
    hand.moneyUnit = HHMoneyUnit::chips;
    hand.tournamentNumber = "98765432";
    return hand;
}

// The players must be given in the order of their lines in the export, as actions are compared as
// a sequence. The 50 is the ante that tournamentHand sets.
std::vector<ParsedAction> antes(std::initializer_list<const char*> players)
{
    std::vector<ParsedAction> posts;
    for (const char* player : players)
        posts.push_back({pre, player, Kind::postAnte, 50, false});
    return posts;
}

// The two hands the reader must skip have no entry. The order is that of the export, because the
// tests pair hands by index.
std::vector<ParsedHand> expectedHands()
{
    // Each hand adds its minutes and seconds to the full hour, so jan5 + 7min + 3s is 21:07:03.
    // The printed clock is taken as it stands, with no time-zone shift.
    const sys_seconds jan5 = sys_days{2024y / January / 5} + 21h;
    const sys_seconds feb10 = sys_days{2024y / February / 10} + 19h;

    ParsedHand uncalled = parsedCashHand("RC1000000001", jan5 + 7min + 3s);
    uncalled.seats = {{1, "5f7a2b", 500}, {2, "Hero", 512}, {3, "c1d2e3", 640}};
    uncalled.heroCards = {"Ah", "Kd"};
    // A raise holds the total after "to", a call the amount added: "raises $0.10 to $0.15" is 15,
    // and the call of $0.10 is 10. Folds and checks have no amount. The last field is true for
    // lines that end in "and is all-in".
    uncalled.actions = {
        {pre, "Hero", Kind::postSmallBlind, 2, false},
        {pre, "c1d2e3", Kind::postBigBlind, 5, false},
        {pre, "5f7a2b", Kind::fold, std::nullopt, false},
        {pre, "Hero", Kind::raise, 15, false},
        {pre, "c1d2e3", Kind::call, 10, false},
        {flop, "Hero", Kind::bet, 20, false},
        {flop, "c1d2e3", Kind::fold, std::nullopt, false},
    };
    uncalled.flop = {"2c", "7d", "Qh"};
    uncalled.totalPot = 30;
    uncalled.buttonSeat = 1;
    uncalled.winners = {{"Hero", 29}};
    // The returned bet stays in the actions as well but is outside the pot: 15 from each of two
    // players makes 30, and the winner gets 29 after 1 of rake.
    uncalled.uncalledBets = {{flop, "Hero", 20}};

    ParsedHand antesHand = tournamentHand("TM2000000001", feb10 + 15s);
    antesHand.seats = {{1, "aa11", 12340}, {3, "bb22", 8000}, {5, "Hero", 25500}, {8, "cc33", 3150}};
    antesHand.heroCards = {"Tc", "Th"};
    antesHand.actions = antes({"aa11", "bb22", "Hero", "cc33"});
    for (const ParsedAction& action : std::vector<ParsedAction>{{pre, "Hero", Kind::postSmallBlind, 150, false},
                                                                {pre, "cc33", Kind::postBigBlind, 300, false},
                                                                {pre, "aa11", Kind::fold, std::nullopt, false},
                                                                {pre, "bb22", Kind::raise, 600, false},
                                                                {pre, "Hero", Kind::raise, 2100, false},
                                                                {pre, "cc33", Kind::fold, std::nullopt, false},
                                                                {pre, "bb22", Kind::call, 1500, false},
                                                                {flop, "Hero", Kind::bet, 1800, false},
                                                                {flop, "bb22", Kind::fold, std::nullopt, false}})
        antesHand.actions.push_back(action);
    antesHand.flop = {"9s", "4d", "2h"};
    // Four antes of 50, 2,100 each from Hero and bb22, and the folded big blind of 300.
    antesHand.totalPot = 4700;
    antesHand.buttonSeat = 3;
    antesHand.winners = {{"Hero", 4700}};
    antesHand.uncalledBets = {{flop, "Hero", 1800}};

    ParsedHand sidePots = tournamentHand("TM2000000002", feb10 + 1min + 40s);
    sidePots.seats = {{1, "aa11", 12140}, {3, "bb22", 5850}, {5, "Hero", 28250}, {8, "cc33", 2800}};
    sidePots.heroCards = {"Ac", "Ad"};
    sidePots.actions = antes({"aa11", "bb22", "Hero", "cc33"});
    // aa11's call is all-in since 50 + 300 + 11,790 is the whole stack of 12,140. That is 12,090
    // without the ante, so 10 of Hero's 12,100 comes back as the uncalled bet.
    for (const ParsedAction& action : std::vector<ParsedAction>{{pre, "cc33", Kind::postSmallBlind, 150, false},
                                                                {pre, "aa11", Kind::postBigBlind, 300, false},
                                                                {pre, "bb22", Kind::raise, 5800, true},
                                                                {pre, "Hero", Kind::raise, 12100, false},
                                                                {pre, "cc33", Kind::call, 2600, true},
                                                                {pre, "aa11", Kind::call, 11790, true}})
        sidePots.actions.push_back(action);
    sidePots.flop = {"Kh", "8c", "3s"};
    // The turn and river lines repeat the earlier board cards; these fields hold just the new card
    // from the second bracket group.
    sidePots.turn = "8d";
    sidePots.river = "2s";
    sidePots.shows = {{"bb22", {"Qh", "Qs"}, "Two pair, Queens and Eights"},
                      {"Hero", {"Ac", "Ad"}, "Two pair, Aces and Eights"},
                      {"cc33", {"Kc", "Jd"}, "Two pair, Kings and Eights"},
                      {"aa11", {"7h", "7c"}, "Two pair, Eights and Sevens"}};
    sidePots.totalPot = 32930;
    sidePots.buttonSeat = 5;
    // One entry per "collected" line, in text order and not summed per player. Together they make
    // the total pot of 32,930, as the rake is 0.
    sidePots.winners = {{"Hero", 12580}, {"Hero", 9150}, {"Hero", 11200}};
    sidePots.uncalledBets = {{pre, "Hero", 10}};

    ParsedHand showdown = parsedCashHand("RC1000000002", jan5 + 8min + 30s);
    showdown.seats = {{1, "5f7a2b", 498}, {2, "Hero", 512}, {3, "c1d2e3", 640}};
    showdown.heroCards = {"Jc", "Jh"};
    // The turn raise is the total of 150, while Hero's call adds 100 to the 50 already bet. The
    // river bet is all-in: 498 - 15 - 20 - 150 = 313.
    showdown.actions = {
        {pre, "c1d2e3", Kind::postSmallBlind, 2, false},
        {pre, "5f7a2b", Kind::postBigBlind, 5, false},
        {pre, "Hero", Kind::raise, 15, false},
        {pre, "c1d2e3", Kind::fold, std::nullopt, false},
        {pre, "5f7a2b", Kind::call, 10, false},
        {flop, "5f7a2b", Kind::check, std::nullopt, false},
        {flop, "Hero", Kind::bet, 20, false},
        {flop, "5f7a2b", Kind::call, 20, false},
        {turn, "5f7a2b", Kind::check, std::nullopt, false},
        {turn, "Hero", Kind::bet, 50, false},
        {turn, "5f7a2b", Kind::raise, 150, false},
        {turn, "Hero", Kind::call, 100, false},
        {river, "5f7a2b", Kind::bet, 313, true},
        {river, "Hero", Kind::call, 313, false},
    };
    showdown.flop = {"2c", "7d", "Qh"};
    showdown.turn = "Js";
    showdown.river = "3s";
    showdown.shows = {{"5f7a2b", {"Qs", "Qd"}, "three of a kind, Queens"},
                      {"Hero", {"Jc", "Jh"}, "three of a kind, Jacks"}};
    showdown.totalPot = 998;
    showdown.buttonSeat = 2;
    showdown.winners = {{"5f7a2b", 961}};

    ParsedHand split = parsedCashHand("RC1000000003", jan5 + 9min + 2s);
    split.seats = {{1, "5f7a2b", 500}, {2, "Hero", 500}, {3, "c1d2e3", 642}};
    split.heroCards = {"Ad", "Kc"};
    split.actions = {
        {pre, "5f7a2b", Kind::postSmallBlind, 2, false},
        {pre, "Hero", Kind::postBigBlind, 5, false},
        {pre, "c1d2e3", Kind::raise, 15, false},
        {pre, "5f7a2b", Kind::fold, std::nullopt, false},
        {pre, "Hero", Kind::call, 10, false},
        {flop, "Hero", Kind::check, std::nullopt, false},
        {flop, "c1d2e3", Kind::bet, 20, false},
        {flop, "Hero", Kind::call, 20, false},
        {turn, "Hero", Kind::check, std::nullopt, false},
        {turn, "c1d2e3", Kind::check, std::nullopt, false},
        {river, "Hero", Kind::check, std::nullopt, false},
        {river, "c1d2e3", Kind::check, std::nullopt, false},
    };
    split.flop = {"As", "Kd", "9h"};
    split.turn = "9c";
    split.river = "Qs";
    split.shows = {{"Hero", {"Ad", "Kc"}, "Two pair, Aces and Kings"},
                   {"c1d2e3", {"Ah", "Ks"}, "Two pair, Aces and Kings"}};
    split.totalPot = 72;
    split.buttonSeat = 3;
    split.winners = {{"Hero", 35}, {"c1d2e3", 35}};

    return {uncalled, antesHand, sidePots, showdown, split};
}

// A note does not mean a lost hand: RC1000000001 has one and is kept. The PLO hand has two, first
// for the line, then for the hand. The last entry is two adjacent literals joined into one string,
// which makes four notes per session.
const std::vector<std::string> expectedNotes{
    "hand RC1000000001: muck skipped: Hero: doesn't show hand",
    "hand PLO1000000004: unknown line skipped: Hero: sits out",
    "hand PLO1000000004: malformed hand skipped (no hero cards)",
    "malformed hand skipped (unparseable header): Poker Hand #RC1000000005: Hold'em No Limit ($0.02/$0.05) - "
    "2024/01/05 9:11:00",
};

} // namespace

TEST(HHFixture, ReadsTheSessionEndToEnd)
{
    const SessionParse session = HHParser::parse(hhfixture::sessionExport);
    const std::vector<ParsedHand> hands = expectedHands();
    // Stops the test on a mismatch, since the loop indexes both vectors with the same i.
    ASSERT_EQ(session.hands.size(), hands.size());
    for (std::size_t i = 0; i < hands.size(); ++i) {
        SCOPED_TRACE(hands[i].id);
        EXPECT_EQ(session.hands[i], hands[i]);
    }
    EXPECT_EQ(session.skippedHands, 2);
    EXPECT_EQ(session.notes, expectedNotes);
    EXPECT_EQ(session.hands[2].board(), (std::vector<std::string>{"Kh", "8c", "3s", "8d", "2s"}));
}

TEST(HHFixture, CarriageReturnLineFeedExportReadsTheSame)
{
    std::string crlf;
    for (const char c : hhfixture::sessionExport) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    // Comparing whole sessions covers the notes too. One of them quotes a full header line, where
    // a leftover carriage return would show.
    EXPECT_EQ(HHParser::parse(crlf), HHParser::parse(hhfixture::sessionExport));
}

TEST(HHFixture, RepeatedExportKeepsEveryHandApart)
{
    const SessionParse session = HHParser::parse(hhfixture::repeatedExport(700));
    // 700 hands are 100 rounds of the seven; five of every seven are kept.
    EXPECT_EQ(session.hands.size(), 500u);
    EXPECT_EQ(session.skippedHands, 200);
    // Four notes per round make 400; 200 are kept and one closing line counts the other 200. The
    // ASSERT also guards back(), which is undefined on an empty vector.
    ASSERT_EQ(session.notes.size(), 201u);
    EXPECT_EQ(session.notes.back(), "(+200 more note(s) suppressed)");
    // Round 0 fills indexes 0 to 4, so index 5 is the first hand of round 1. With its id put back
    // it must equal the plain first hand.
    EXPECT_EQ(session.hands[5].id, "R1-RC1000000001");
    ParsedHand renamed = session.hands[5];
    renamed.id = "RC1000000001";
    EXPECT_EQ(renamed, expectedHands().front());
}

TEST(HHFixture, KeepsTheHandsThatNamesAndTheFileEndCouldLose)
{
    const SessionParse session = HHParser::parse(hhfixture::lostHandsExport);
    ASSERT_EQ(session.hands.size(), 3u);
    EXPECT_EQ(session.skippedHands, 1);
    // The line cut off after "$0." gives the first note, the missing summary the second.
    EXPECT_EQ(session.notes,
              (std::vector<std::string>{"hand RC3000000004: unknown line skipped: Hero: bets $0.",
                                        "Hand RC3000000004: the hand ends early (no summary), skipped"}));

    // The header of this hand comes right after the byte-order mark, which must not hide it or end
    // up in the id.
    const ParsedHand& first = session.hands[0];
    EXPECT_EQ(first.id, "RC3000000001");
    EXPECT_EQ(first.heroCards, (std::vector<std::string>{"Qs", "Qh"}));

    const ParsedHand& bracketName = session.hands[1];
    EXPECT_EQ(bracketName.id, "RC3000000002");
    EXPECT_EQ(bracketName.heroSeat, 1);
    EXPECT_EQ(bracketName.heroCards, (std::vector<std::string>{"7c", "7d"}));
    // Two blinds, call, check, bet and fold. The brackets in the name must not be read as cards.
    EXPECT_EQ(bracketName.actions.size(), 6u);
    EXPECT_EQ(bracketName.actions[2], (ParsedAction{pre, "[AA] King", Kind::call, 3, false}));

    const ParsedHand& colonName = session.hands[2];
    EXPECT_EQ(colonName.id, "RC3000000003");
    EXPECT_EQ(colonName.winners, (std::vector<ParsedWinner>{{"dr: who", 1920}}));
    EXPECT_EQ(colonName.totalPot, 1920);
    // Splitting at the first ": " would give a player called "dr". The 960 is the figure after
    // "to", in cents.
    EXPECT_EQ(colonName.actions[3], (ParsedAction{pre, "dr: who", Kind::raise, 960, false}));
    EXPECT_EQ(colonName.shows.back(), (ParsedShow{"dr: who", {"Kc", "Qc"}, "a pair of Jacks"}));
}
