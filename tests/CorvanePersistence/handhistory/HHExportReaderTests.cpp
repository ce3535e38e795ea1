/*
 * Feeds HHParser::parse short exports built as text and compares the hands, counts and notes that
 * come back, with the wording of notes often checked to the letter. The builders nest: dealt adds
 * Hero's cards to cashHand, which adds the summary marker to cutHand, which writes the header and
 * seats. A hand is kept only if its header reads, it has seats and a summary, and a seated player
 * was dealt two valid cards, so a test about anything else starts from text that meets these.
 * Amounts in cash hands are expected in cents.
 */
#include "CorvanePersistence/handhistory/HHParser.h"
#include "tests/CorvanePersistence/handhistory/HHTestPrinting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

using namespace corvane;

namespace {

using Notes = std::vector<std::string>;

// The default seats. Player lines are matched against these names exactly, so bodies that use
// another name, such as Zed, test the handling of someone not seated.
constexpr std::string_view seated = "Table 'T1' 6-max Seat #1 is the button\n"
                                    "Seat 1: Hero ($5 in chips)\n"
                                    "Seat 2: Vil ($5.50 in chips)\n";

// A cash hand with the given id and the lines after its two seat lines, cut off before its summary.
std::string cutHand(std::string_view id, std::string_view body, std::string_view seats = seated)
{
    // Passing other seats replaces the table line as well, since both are part of the same
    // argument; an empty one leaves a hand with neither.
    return "Poker Hand #" + std::string(id) + ": Hold'em No Limit ($0.02/$0.05) - 2024/01/05 21:07:03\n" +
           std::string(seats) + std::string(body);
}

// The same hand ending with its summary section.
std::string cashHand(std::string_view id, std::string_view body, std::string_view seats = seated)
{
    return cutHand(id, body, seats) + "*** SUMMARY ***\n";
}

// The shortest hand that is kept without a note. The body follows the dealt line, so its actions
// belong to the preflop street until a marker changes that.
std::string dealt(std::string_view id, std::string_view body = "")
{
    return cashHand(id, "Dealt to Hero [Ah Kd]\n" + std::string(body));
}

} // namespace

// Comparing with a default SessionParse covers all its compared fields at once: line breaks alone
// yield no hand, no count and not even a preamble note.
TEST(HHExportReader, BlankTextsGiveNothing)
{
    for (const std::string_view text : {"", "\n", "\r\n\n\r\n", "\n\n\n"}) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(HHParser::parse(text), SessionParse{});
    }
}

// The callback gets the share read so far and answers whether to go on. Watching must not change
// the result, and stopping must keep the hands read up to then.
TEST(HHExportReader, ALongReadTellsHowFarItGotAndStopsWhenAsked)
{
    std::string text;
    // A thousand hands make the text long enough for the callback to be asked at least twice,
    // which both halves of the test depend on.
    for (int i = 0; i < 1'000; ++i)
        text += dealt("RC" + std::to_string(i));
    const SessionParse whole = HHParser::parse(text);
    ASSERT_EQ(whole.hands.size(), 1'000u);

    std::vector<double> shares;
    const auto goOn = [&shares](double share) {
        shares.push_back(share);
        return true;
    };
    EXPECT_EQ(HHParser::parse(text, goOn), whole);
    // Stops the test on failure, because front() and back() below need elements to read.
    ASSERT_GE(shares.size(), 2u);
    EXPECT_TRUE(std::ranges::is_sorted(shares));
    // The shares lie strictly between 0 and 1, so neither the start nor the end of the read is
    // reported; a caller that shows progress has to supply those itself.
    EXPECT_GT(shares.front(), 0);
    EXPECT_LT(shares.back(), 1);

    int asked = 0;
    // Answers true on the first call (1 < 2) and false on the second (2 < 2). A count that stays
    // at 2 shows the parser does not ask again after being told to stop.
    const SessionParse stopped = HHParser::parse(text, [&asked](double) { return ++asked < 2; });
    EXPECT_EQ(asked, 2);
    ASSERT_FALSE(stopped.hands.empty());
    EXPECT_LT(stopped.hands.size(), whole.hands.size());
    // The stopped read is a prefix of the whole one: same hands, same order, none half read at the
    // end. This form of std::equal takes its length from the first range, which must therefore be
    // the shorter.
    EXPECT_TRUE(std::equal(stopped.hands.begin(), stopped.hands.end(), whole.hands.begin()));
}

TEST(HHExportReader, NotesThePreambleWithItsLineCount)
{
    struct Case {
        std::string text;
        Notes notes;
        std::size_t hands;
    };
    // Lines are counted by splitting at line feeds, so text ending in one has an empty last line:
    // two written lines count as 3. Blank lines alone raise no note but are counted once there is
    // other text. A space before the hand makes its header unrecognisable, and all 7 pieces of the
    // text become preamble. One leading byte-order mark is dropped; a second one hides the header
    // just as the space does.
    const Case cases[] = {
        {"just text\nmore\n", {"preamble before the first hand skipped (3 line(s))"}, 0},
        {"   ", {"preamble before the first hand skipped (1 line(s))"}, 0},
        {"\n\nexport of today\n" + dealt("A"), {"preamble before the first hand skipped (3 line(s))"}, 1},
        {"\n\n" + dealt("A"), {}, 1},
        {" " + dealt("A"), {"preamble before the first hand skipped (7 line(s))"}, 0},
        {"\xEF\xBB\xBF" + dealt("A"), {}, 1},
        {"\xEF\xBB\xBF\n" + dealt("A"), {}, 1},
        {"\xEF\xBB\xBF"
         "export of today\n" +
             dealt("A"),
         {"preamble before the first hand skipped (1 line(s))"},
         1},
        {"\xEF\xBB\xBF", {}, 0},
        {"\xEF\xBB\xBF\xEF\xBB\xBF" + dealt("A"), {"preamble before the first hand skipped (7 line(s))"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SessionParse session = HHParser::parse(c.text);
        EXPECT_EQ(session.notes, c.notes);
        EXPECT_EQ(session.hands.size(), c.hands);
        // Text without a recognised hand start is preamble, not a skipped hand, even where it
        // holds a whole hand behind a stray space.
        EXPECT_EQ(session.skippedHands, 0);
    }
}

// Compares the whole record, so whatever is not set below must come back as its default; a field
// the parser fills by mistake fails here too.
TEST(HHExportReader, ReadsAMinimalCashHand)
{
    const SessionParse session = HHParser::parse(dealt("RC7"));
    ASSERT_EQ(session.hands.size(), 1u);
    ParsedHand expected;
    expected.id = "RC7";
    // The header's date and time are taken as they stand, with no shift between time zones.
    expected.timestamp = std::chrono::sys_days{std::chrono::January / 5 / 2024} + std::chrono::hours{21} +
                         std::chrono::minutes{7} + std::chrono::seconds{3};
    // A cash hand has no title of its own, so it is made of the game's name and the stakes without
    // their parentheses.
    expected.gameTitle = "Hold'em No Limit $0.02/$0.05";
    expected.gameKind = HHGameKind::cash;
    expected.smallBlind = 2;
    expected.bigBlind = 5;
    expected.tableSize = 6;
    // Stacks are in cents whether or not the text writes decimals: $5 is 500 and $5.50 is 550.
    expected.seats = {{1, "Hero", 500}, {2, "Vil", 550}};
    expected.heroSeat = 1;
    expected.heroCards = {"Ah", "Kd"};
    expected.buttonSeat = 1;
    expected.tableID = "T1";
    expected.moneyUnit = HHMoneyUnit::cents;
    EXPECT_EQ(session.hands.front(), expected);
    EXPECT_TRUE(session.notes.empty());
}

TEST(HHExportReader, NotesSkippedHandsAndLinesExactly)
{
    struct Case {
        std::string text;
        Notes notes;
        std::int64_t skipped;
    };
    // Dashes in the date instead of slashes make the header unreadable. With no id to name, the
    // note quotes the header line.
    const std::string badDate = "Poker Hand #B1: Hold'em No Limit ($0.02/$0.05) - 2024-01-05 21:07:03";
    // The B hands are skipped, the K hands kept. Seat lines after the showdown or summary marker
    // do not count as seats, and hold'em needs exactly two cards dealt to a name spelled as
    // seated. Notes on single lines come before the note that skips their hand. In K3 an empty
    // line passes silently, but one of spaces, a trailing space after "folds" or a missing space
    // after the colon is noted. K5 holds malformed or unseated money lines that are dropped
    // without a note.
    const Case cases[] = {
        {badDate + "\nSeat 1: Hero ($5 in chips)\n", {"malformed hand skipped (unparseable header): " + badDate}, 1},
        {cashHand("B2", "*** SHOWDOWN ***\nSeat 1: Hero ($5 in chips)\nDealt to Hero [Ah Kd]\n", ""),
         {"hand B2: malformed hand skipped (no seats)"},
         1},
        {cashHand("B3", "*** SUMMARY ***\nSeat 1: Hero ($5 in chips)\n", ""),
         {"hand B3: malformed hand skipped (no seats)"},
         1},
        {cashHand("B4", "Dealt to Hero [Ah]\n"), {"hand B4: malformed hand skipped (no hero cards)"}, 1},
        {cashHand("B5", "Dealt to Hero [Ah Kd Qs]\n"), {"hand B5: malformed hand skipped (no hero cards)"}, 1},
        {cashHand("B6", "Dealt to Hero [Ah Kd Qs Jc]\n"), {"hand B6: malformed hand skipped (no hero cards)"}, 1},
        {cashHand("B7", "Dealt to Zed [Ah Kd]\n"), {"hand B7: malformed hand skipped (no hero cards)"}, 1},
        {cashHand("B8", "Dealt to hero [Ah Kd]\n"), {"hand B8: malformed hand skipped (no hero cards)"}, 1},
        {cashHand("B9", "Dealt to Hero\nDealt to Hero []\n"), {"hand B9: malformed hand skipped (no hero cards)"}, 1},
        {cashHand("B10", "Vil: sings\nDealt to Hero [Ah]\n"),
         {"hand B10: unknown line skipped: Vil: sings", "hand B10: malformed hand skipped (no hero cards)"},
         1},
        {dealt("K1", "*** PREFLOP ***\n*** FLOP ***\n*** HOLE CARDS ***\n"),
         {"hand K1: unrecognized section skipped: *** PREFLOP ***",
          "hand K1: unrecognized section skipped: *** FLOP ***"},
         0},
        {dealt("K2", "Vil: mucks hand\nVil: doesn't show hand\nHero: shows [Ah Kd]\n"),
         {"hand K2: muck skipped: Vil: mucks hand", "hand K2: muck skipped: Vil: doesn't show hand"},
         0},
        {dealt("K3", "Zed: folds\nVil: sings\n   \n\nVil: folds \nVil:folds\n"),
         {"hand K3: unknown line skipped: Zed: folds", "hand K3: unknown line skipped: Vil: sings",
          "hand K3: unknown line skipped:    ", "hand K3: unknown line skipped: Vil: folds ",
          "hand K3: unknown line skipped: Vil:folds"},
         0},
        {dealt("K4", "Seat 3: Ann ($5 in chips) is sitting out\nSeat 4: Bo ($5 in chips) (away)\n"),
         {"hand K4: unknown line skipped: Seat 3: Ann ($5 in chips) is sitting out",
          "hand K4: unknown line skipped: Seat 4: Bo ($5 in chips) (away)"},
         0},
        {dealt("K5", "Zed collected $1 from pot\nHero collected $x from pot\nBoard [2c 3d 4h]\n"
                     "Uncalled bet ($1) returned to Zed\nUncalled bet ($1 returned to Hero\n"
                     "Total pot lots\n"),
         {},
         0},
        {dealt("K6", "Hero: collected $1 from pot\n"),
         {"hand K6: unknown line skipped: Hero: collected $1 from pot"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SessionParse session = HHParser::parse(c.text);
        EXPECT_EQ(session.notes, c.notes);
        EXPECT_EQ(session.skippedHands, c.skipped);
        // Each text has a single hand start, so the hand is either kept or counted as skipped,
        // never both or neither.
        EXPECT_EQ(static_cast<std::int64_t>(session.hands.size()), 1 - c.skipped);
    }
}

// Hands of other games are counted within the skipped ones, not beside them, so otherGames does
// not exceed skippedHands in these cases.
TEST(HHExportReader, CountsTheSkippedHandsOfOtherGames)
{
    struct Case {
        std::string text;
        std::int64_t skipped;
        std::int64_t otherGames;
    };
    const std::string omaha = "Poker Hand #PO1: Omaha Pot Limit ($0.05/$0.1) - 2024/01/05 21:07:03\n";
    const std::string shortDeck = "Poker Hand #SD1: Short Deck ($0.1 ante) - 2024/01/05 21:07:03\n";
    const std::string sixPlus = "Poker Hand #TM1: Tournament #9, Sunday 6+ Hold'em - Level1(10/20) - "
                                "2024/01/05 21:07:03\n";
    // The game is told from the header or the tournament's title, and also from the cards: five
    // under a hold'em header count as another game, while a single card is just a malformed hand.
    // After F3 the Omaha header stands alone and is still counted, so nothing below the header is
    // needed for that.
    const Case cases[] = {
        {omaha + std::string(seated) + "Dealt to Hero [Ah Kd Qs Jc]\n*** SUMMARY ***\n", 1, 1},
        {shortDeck + std::string(seated) + "Dealt to Hero [Ah Kd]\n*** SUMMARY ***\n", 1, 1},
        {sixPlus + std::string(seated) + "Dealt to Hero [Ah Kd]\n", 1, 1},
        {cashHand("F1", "Dealt to Hero [Ah Kd Qs Jc Tc]\n"), 1, 1},
        {cashHand("F2", "Dealt to Hero [Ah]\n"), 1, 0},
        {dealt("F3") + omaha, 1, 1},
        {dealt("F4"), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SessionParse session = HHParser::parse(c.text);
        EXPECT_EQ(session.skippedHands, c.skipped);
        EXPECT_EQ(session.otherGames, c.otherGames);
    }
}

// The last dealt line that shows cards decides who the hero is: Vil's cards come first and are
// replaced by Hero's, and the bare line for Vil at the end does not undo that. Extra spaces and a
// tab around the name are ignored.
TEST(HHExportReader, LaterDealtLineNamesTheHero)
{
    const std::string text = cashHand("D1", "Dealt to Vil [2c 2d]\nDealt to  Hero \t[Ah Kd]\nDealt to Vil\n");
    const SessionParse session = HHParser::parse(text);
    ASSERT_EQ(session.hands.size(), 1u);
    EXPECT_EQ(session.hands.front().heroSeat, 1);
    EXPECT_EQ(session.hands.front().heroCards, (std::vector<std::string>{"Ah", "Kd"}));
}

// A marker changes the street even when it shows no cards, as the later bet on the turn proves.
// The last river marker has empty brackets, and the river ends up unset although an earlier one
// shows a card.
TEST(HHExportReader, StreetMarkersSetBoardAndStreet)
{
    const std::string text = dealt("S1", "Vil: bets $0.10\n"
                                         "*** FLOP *** [2c 7d Qh]\n"
                                         "Vil: bets $0.20\n"
                                         "*** TURN *** \n"
                                         "Vil: bets $0.30\n"
                                         "*** RIVER *** [2c 7d Qh] [As]\n"
                                         "Uncalled bet ($0.40) returned to Vil\n"
                                         "*** RIVER *** [2c 7d Qh] []\n");
    const SessionParse session = HHParser::parse(text);
    ASSERT_EQ(session.hands.size(), 1u);
    const ParsedHand& hand = session.hands.front();
    EXPECT_EQ(hand.flop, (std::vector<std::string>{"2c", "7d", "Qh"}));
    EXPECT_EQ(hand.turn, std::nullopt);
    EXPECT_EQ(hand.river, std::nullopt);
    using Kind = ParsedAction::Kind;
    EXPECT_EQ(hand.actions, (std::vector<ParsedAction>{{HHStreet::preflop, "Vil", Kind::bet, 10, false},
                                                       {HHStreet::flop, "Vil", Kind::bet, 20, false},
                                                       {HHStreet::turn, "Vil", Kind::bet, 30, false}}));
    // An uncalled bet records the street it was returned on, here the river reached by the marker
    // just before it.
    EXPECT_EQ(hand.uncalledBets, (std::vector<ParsedUncalledBet>{{HHStreet::river, "Vil", 40}}));
}

TEST(HHExportReader, TableLinePartsReadIndependently)
{
    struct Case {
        std::string tableLines;
        std::string tableID;
        std::int64_t tableSize;
        std::optional<std::int64_t> button;
    };
    // A later table line replaces just the parts it has. "Table 'B 2-max'" gives a new name and a
    // size of 2 but keeps button 3, while an unclosed quote changes nothing. "Seat #x" clears the
    // button read before it, and a number with a plus sign or other characters attached leaves
    // none. A size that is not found stays 0.
    const Case cases[] = {
        {"Table 'RC 9' 9-max Seat #7 is the button", "RC 9", 9, 7},
        {"Table 'six-max' Seat #2 is the button", "six-max", 0, 2},
        {"Table 'A' 6-max Seat #3 is the button\nTable 'Rush-max' Seat #x", "Rush-max", 6, std::nullopt},
        {"Table 'A' 6-max Seat #3\nTable 'B 2-max'", "B 2-max", 2, 3},
        {"Table 'A' 6-max Seat #3\nTable 'B", "A", 6, 3},
        {"Table 'A'  10-max Seat #12\xD9\xA3 is the button", "A", 10, std::nullopt},
        {"Table 'A' 6-max Seat #+4", "A", 6, std::nullopt},
        {"Table 'A' -max Seat #", "A", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tableLines);
        // The table lines take the place of the default one, so no other table line can supply a
        // part that the case leaves out.
        const std::string seats = c.tableLines + "\nSeat 1: Hero ($5 in chips)\n";
        const SessionParse session = HHParser::parse(cashHand("T", "Dealt to Hero [Ah Kd]\n", seats));
        ASSERT_EQ(session.hands.size(), 1u);
        EXPECT_EQ(session.hands.front().tableID, c.tableID);
        EXPECT_EQ(session.hands.front().tableSize, c.tableSize);
        EXPECT_EQ(session.hands.front().buttonSeat, c.button);
    }
}

// Money lines count only for seated players. Commas are dropped and one decimal digit means tens
// of cents, so $1,000.5 is 100,050. The second uncalled bet ends in a space, matches no seat and
// is dropped without a note. Two collects by one player stay separate, and the later total pot
// replaces the earlier.
TEST(HHExportReader, PotsCollectsAndUncalledBetsNameSeatedPlayers)
{
    const std::string text = dealt("P1", "Uncalled bet ($1,000.5) returned to Vil\n"
                                         "Uncalled bet ($1) returned to Vil \n"
                                         "Vil collected $1.20 from pot\n"
                                         "Vil collected $0.30 from side pot\n"
                                         "Total pot $1.50 | Rake $0\n"
                                         "Total pot $2.50\n");
    const SessionParse session = HHParser::parse(text);
    ASSERT_EQ(session.hands.size(), 1u);
    const ParsedHand& hand = session.hands.front();
    EXPECT_EQ(hand.uncalledBets, (std::vector<ParsedUncalledBet>{{HHStreet::preflop, "Vil", 100050}}));
    EXPECT_EQ(hand.winners, (std::vector<ParsedWinner>{{"Vil", 120}, {"Vil", 30}}));
    EXPECT_EQ(hand.totalPot, 250);
    EXPECT_TRUE(session.notes.empty());

    // A total without a dollar sign in a cash hand leaves the pot at 0; the $2.50 read before it
    // does not survive.
    EXPECT_EQ(HHParser::parse(dealt("P2", "Total pot $2.50\nTotal pot 3\n")).hands.front().totalPot, 0);
}

TEST(HHExportReader, KeepsTwoHundredNotesAndCountsTheRest)
{
    std::string body;
    for (int i = 0; i < 250; ++i)
        body += "line " + std::to_string(i) + "\n";
    // The second hand has no dealt line, so it adds a skip note after the limit is already passed:
    // the note is suppressed, but the hand is still counted as skipped.
    const SessionParse session = HHParser::parse(dealt("N1", body) + cashHand("N2", ""));
    ASSERT_EQ(session.notes.size(), 201u);
    EXPECT_EQ(session.notes[0], "hand N1: unknown line skipped: line 0");
    EXPECT_EQ(session.notes[199], "hand N1: unknown line skipped: line 199");
    // The 50 dropped line notes and N2's skip note.
    EXPECT_EQ(session.notes[200], "(+51 more note(s) suppressed)");
    EXPECT_EQ(session.hands.size(), 1u);
    EXPECT_EQ(session.skippedHands, 1);

    // At exactly 200 notes nothing has been dropped, so the closing line about suppressed notes
    // must not appear.
    std::string exactly;
    for (int i = 0; i < 200; ++i)
        exactly += "x\n";
    EXPECT_EQ(HHParser::parse(dealt("N3", exactly)).notes.size(), 200u);
}

TEST(HHExportReader, QuotesAtMostFiveHundredCharactersOfALine)
{
    // "é" is two bytes: the cut counts characters and never splits one.
    std::string huge;
    // 100,000 characters make 200,000 bytes, of which the note keeps 500 characters, or 1,000
    // bytes. The words in front of the quotation do not count towards the limit.
    for (int i = 0; i < 100000; ++i)
        huge += "\xC3\xA9";
    const SessionParse session = HHParser::parse(dealt("Q1", huge + "\n"));
    std::string quoted;
    for (int i = 0; i < 500; ++i)
        quoted += "\xC3\xA9";
    ASSERT_EQ(session.notes.size(), 1u);
    EXPECT_EQ(session.notes.front(), "hand Q1: unknown line skipped: " + quoted);

    // The 12 characters of "Poker Hand #" count towards the 500, which leaves 488 of the 600
    // letters. The text is plain ASCII, so substr by bytes cuts at the same place.
    const std::string longHeader = "Poker Hand #" + std::string(600, 'h');
    EXPECT_EQ(HHParser::parse(longHeader).notes,
              Notes{"malformed hand skipped (unparseable header): " + longHeader.substr(0, 500)});
}

// A hand runs until the next line that starts one, not until its summary. The fold written after
// H1's summary marker is therefore an action of H1, and H2 has only its own.
TEST(HHExportReader, LinesBetweenHandsBelongToTheEarlierHand)
{
    const std::string text = dealt("H1") + "\nVil: folds\n\n" + dealt("H2", "Vil: folds\n");
    const SessionParse session = HHParser::parse(text);
    ASSERT_EQ(session.hands.size(), 2u);
    EXPECT_EQ(session.hands[0].id, "H1");
    EXPECT_EQ(session.hands[0].actions.size(), 1u);
    EXPECT_EQ(session.hands[1].id, "H2");
    EXPECT_EQ(session.hands[1].actions.size(), 1u);

    // A hand start with anything before "Poker Hand #" is a line of the hand before it; only the
    // text's own first byte-order mark is dropped.
    for (const std::string_view before : {" ", "\xEF\xBB\xBF"}) {
        SCOPED_TRACE(std::string(before));
        const std::string indented = std::string(before) + dealt("H4");
        const SessionParse joined = HHParser::parse(dealt("H3") + indented);
        ASSERT_EQ(joined.hands.size(), 1u);
        EXPECT_EQ(joined.hands[0].id, "H3");
        // The header that was not recognised becomes the first unknown line of H3, quoted with
        // whatever stands before it.
        EXPECT_EQ(joined.notes.front(), "hand H3: unknown line skipped: " + indented.substr(0, indented.find('\n')));
    }
}

// Compares whole results, notes included, so a carriage return left on a quoted line or a player's
// name would show. The text mixes a preamble, a kept hand with an unknown line, a blank line and a
// skipped hand to cover those paths.
TEST(HHExportReader, CarriageReturnLineFeedReadsAsLineFeed)
{
    std::string text = "preamble\n" + dealt("L1", "Vil: raises $0.10 to $0.20\nVil: sings\n") + "\n" +
                       cashHand("L2", "*** FLOP *** [2c 7d Qh]\n");
    std::string crlf;
    for (const char c : text) {
        // Puts a carriage return before each line feed and copies the rest, so the two texts
        // differ in nothing but their line ends.
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    const SessionParse lf = HHParser::parse(text);
    EXPECT_EQ(HHParser::parse(crlf), lf);
    EXPECT_EQ(lf.hands.size(), 1u);
    EXPECT_EQ(lf.skippedHands, 1);
    EXPECT_EQ(lf.notes,
              (Notes{"preamble before the first hand skipped (1 line(s))", "hand L1: unknown line skipped: Vil: sings",
                     "hand L2: malformed hand skipped (no hero cards)"}));
}

TEST(HHExportReader, DealtLinesMatchSeatedNamesBeforeCards)
{
    // Names with brackets look like cards: "[AA] King" starts with them and "Bo [Ah]" ends with
    // them. The parser has to settle the seated name first and look for cards in what is left.
    const std::string seats = "Seat 1: Hero ($5 in chips)\n"
                              "Seat 2: [AA] King ($5 in chips)\n"
                              "Seat 3: Bo [Ah] ($5 in chips)\n";
    struct Case {
        std::string dealtLines;
        std::optional<std::int64_t> heroSeat; // none: the hand is skipped for its hero cards
        std::vector<std::string> heroCards;
    };
    // "Dealt to Bo [Ah] " is a bare line for Bo, while "Dealt to Bo [Ah] [2c 2d]" deals him two
    // cards. The space before the bracket is optional and lower case is kept as written. Text
    // after the cards, or something that is not a card, leaves the hand without a hero. So does a
    // later line dealing cards to the unseated Zed, even though Hero was dealt two valid ones
    // before.
    const Case cases[] = {
        {"Dealt to Hero [Ah Kd]\nDealt to [AA] King \nDealt to Bo [Ah] \n", 1, {"Ah", "Kd"}},
        {"Dealt to [AA] King \nDealt to Hero [Ah Kd]\n", 1, {"Ah", "Kd"}},
        {"Dealt to Hero \nDealt to [AA] King [Qs Qd]\n", 2, {"Qs", "Qd"}},
        {"Dealt to Bo [Ah] [2c 2d]\n", 3, {"2c", "2d"}},
        {"Dealt to Hero[Ah Kd] \t\n", 1, {"Ah", "Kd"}},
        {"Dealt to Hero [ah kd]\n", 1, {"ah", "kd"}},
        {"Dealt to Hero [Ah Kd] now\n", std::nullopt, {}},
        {"Dealt to Hero [Ah Kd] Qs]\n", std::nullopt, {}},
        {"Dealt to Hero [Ah Kx]\n", std::nullopt, {}},
        {"Dealt to Hero [AA]\n", std::nullopt, {}},
        {"Dealt to Hero [Ah Kd]\nDealt to Zed [2c 2d]\n", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dealtLines);
        const SessionParse session = HHParser::parse(cashHand("DS", c.dealtLines, seats));
        if (!c.heroSeat) {
            EXPECT_TRUE(session.hands.empty());
            EXPECT_EQ(session.notes, Notes{"hand DS: malformed hand skipped (no hero cards)"});
            continue;
        }
        ASSERT_EQ(session.hands.size(), 1u);
        EXPECT_EQ(session.hands.front().heroSeat, *c.heroSeat);
        EXPECT_EQ(session.hands.front().heroCards, c.heroCards);
        EXPECT_TRUE(session.notes.empty());
    }
}

TEST(HHExportReader, LinesOfSeatedNamesWithColonsBelongToThem)
{
    // One name is the beginning of another, and one contains the word that marks a win. Splitting
    // a line at its first colon or at the first "collected" would give it to the wrong player.
    const std::string seats = "Seat 1: Hero ($5 in chips)\n"
                              "Seat 2: dr: who ($5 in chips)\n"
                              "Seat 3: dr ($5 in chips)\n"
                              "Seat 4: I collected ($5 in chips)\n";
    // "dr: who: folds" belongs to the longer name and "dr: folds" to the shorter. An unreadable
    // amount after a seated name is dropped silently, but a line with a colon that fits no seated
    // player's action or win is noted as unknown.
    const std::string body = "Dealt to Hero [Ah Kd]\n"
                             "dr: who: folds\n"
                             "dr: folds\n"
                             "dr: who collected $19.20 from pot\n"
                             "dr collected $1 from side pot\n"
                             "I collected collected $2 from side pot-2\n"
                             "Hero: I collected $5 from pot\n"
                             "dr: who collected lots from pot\n"
                             "Zed: who collected $1 from pot\n";
    const SessionParse session = HHParser::parse(cashHand("W1", body, seats));
    ASSERT_EQ(session.hands.size(), 1u);
    const ParsedHand& hand = session.hands.front();
    using Kind = ParsedAction::Kind;
    EXPECT_EQ(hand.actions, (std::vector<ParsedAction>{{HHStreet::preflop, "dr: who", Kind::fold, std::nullopt, false},
                                                       {HHStreet::preflop, "dr", Kind::fold, std::nullopt, false}}));
    EXPECT_EQ(hand.winners, (std::vector<ParsedWinner>{{"dr: who", 1920}, {"dr", 100}, {"I collected", 200}}));
    EXPECT_EQ(session.notes, (Notes{"hand W1: unknown line skipped: Hero: I collected $5 from pot",
                                    "hand W1: unknown line skipped: Zed: who collected $1 from pot"}));
}

TEST(HHExportReader, SkipsAndNotesAHandCutOffBeforeItsSummary)
{
    struct Case {
        std::string text;
        std::size_t hands;
        Notes notes;
    };
    // Without a summary marker a hand is skipped even if it got as far as a collected pot, and
    // whether it stands last or before another hand. C6 has no seats either, yet the missing
    // summary is what gets reported. A marker cut in the middle does not count as a summary, and
    // in C7 the cut falls in the header, so that note applies instead.
    const Case cases[] = {
        {dealt("C1") + cutHand("C2", "Dealt to Hero [Ah Kd]\nVil: rai"),
         1,
         {"hand C2: unknown line skipped: Vil: rai", "Hand C2: the hand ends early (no summary), skipped"}},
        {cutHand("C3", "Dealt to Hero [Ah Kd]\n*** SHOWDOWN ***\nVil collected $0.10 from pot\n") + dealt("C4"),
         1,
         {"Hand C3: the hand ends early (no summary), skipped"}},
        {cutHand("C5", "Dealt to Hero [Ah Kd]\n*** SUMM"),
         0,
         {"hand C5: unrecognized section skipped: *** SUMM", "Hand C5: the hand ends early (no summary), skipped"}},
        {cutHand("C6", "", ""), 0, {"Hand C6: the hand ends early (no summary), skipped"}},
        {"Poker Hand #C7: Hold'em No Limit ($0.02/$0.05) - 2024/01/05 21:0",
         0,
         {"malformed hand skipped (unparseable header): Poker Hand #C7: Hold'em No Limit ($0.02/$0.05) - 2024/01/05 "
          "21:0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SessionParse session = HHParser::parse(c.text);
        EXPECT_EQ(session.hands.size(), c.hands);
        EXPECT_EQ(session.skippedHands, 1);
        EXPECT_EQ(session.notes, c.notes);
    }
}

// A hand of that many seats, each of whom folds: every player line is looked up among all seats.
std::string handOfSeats(int players)
{
    // Seats and folds are gathered in one pass but written as two blocks, because the names must
    // be seated before their lines are read. At least two players are needed, since p1 collects
    // the pot.
    std::string seats;
    std::string body = "Dealt to p0 [Ah Kd]\n";
    for (int i = 0; i < players; ++i) {
        const std::string name = "p" + std::to_string(i);
        seats += "Seat " + std::to_string(i + 1) + ": " + name + " (1,000 in chips)\n";
        body += name + ": folds\n";
    }
    return "Poker Hand #M1: Tournament #1, Big Hold'em No Limit - Level1(10/20) - 2024/01/05 21:07:03\n" + seats +
           body + "p1 collected 30 from pot\n*** SUMMARY ***\n";
}

TEST(HHExportReader, ReadsAHandOfManySeatsInLinearTime)
{
    constexpr int players = 42'000;
    const std::string text = handOfSeats(players);
    // Guards the test itself: if the builder's lines became much shorter, the text would no longer
    // be the large one meant here.
    ASSERT_GT(text.size(), 2'000'000u);
    const SessionParse session = HHParser::parse(text);
    ASSERT_EQ(session.hands.size(), 1u);
    EXPECT_EQ(session.hands.front().seats.size(), std::size_t{players});
    EXPECT_EQ(session.hands.front().actions.size(), std::size_t{players});
    EXPECT_EQ(session.hands.front().winners, (std::vector<ParsedWinner>{{"p1", 30}}));
    EXPECT_TRUE(session.notes.empty());

    // Four times the seats take about four times as long; a lookup that scans the seats would
    // take sixteen. The hands are kept small enough to stay in the processor's caches, where the
    // time per seat is flat, and the thread's own processor time is counted, so a busy machine's
    // waits do not; the fastest of five runs keeps one cold run from deciding. The ratio holds for
    // sanitised builds as well as optimised ones.
    const auto fastest = [](const std::string& hand) {
        // Joins the seconds and nanoseconds of the thread's processor clock into one duration; the
        // difference of two readings is the time spent in the parse.
        const auto threadTime = [] {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return std::chrono::seconds{now.tv_sec} + std::chrono::nanoseconds{now.tv_nsec};
        };
        auto best = std::chrono::nanoseconds::max();
        for (int run = 0; run < 5; ++run) {
            const auto start = threadTime();
            const SessionParse parsed = HHParser::parse(hand);
            // The clock is read before the check below and before the parsed hand is destroyed, so
            // neither is part of the measured time.
            best = std::min(best, threadTime() - start);
            EXPECT_EQ(parsed.hands.size(), 1u);
        }
        return best;
    };
    // 42,000 / 32 is 1,312 seats and 42,000 / 8 is 5,250, about four times as many.
    const auto small = fastest(handOfSeats(players / 32));
    const auto large = fastest(handOfSeats(players / 8));
    // The factor of 10 lies between the 4 of a linear read and the 16 of a quadratic one, leaving
    // room for noise on both sides. The extra millisecond keeps a very short small run from making
    // the bound too tight.
    EXPECT_LT(large, 10 * small + std::chrono::milliseconds{1});
}
