/*
 * Pins down the small text rules that HHParser builds on: splitting text into lines, reading
 * amounts and dates, and picking seats, winners, shown cards and actions out of single lines. Each
 * test is a table of inputs with the exact expected result, where nullopt or an empty list means
 * that nothing was recognised. Many rows differ from a valid one by a single character, because
 * these readers are meant to reject near misses. Collect and player lines also need the seats,
 * since a name counts only if it is seated.
 */
#include "CorvanePersistence/handhistory/HHParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane;

namespace {

using Lines = std::vector<std::string_view>;
using Groups = std::vector<std::vector<std::string_view>>;

} // namespace

TEST(HHLineGrammar, LinesKeepEmptyLinesAndDropOneClosingCarriageReturn)
{
    struct Case {
        std::string_view text;
        Lines lines;
    };
    // Text always gives at least one line, so "" yields one empty line, and a closing "\n" adds an
    // empty last one. Only one "\r" at the end of a line is dropped: "a\r\r\nb" keeps "a\r". A
    // "\r" inside a line does not split it.
    const Case cases[] = {
        {"a\r\nb\n", {"a", "b", ""}}, {"a\n\nb", {"a", "", "b"}}, {"", {""}},   {"a\r\r\nb", {"a\r", "b"}},
        {"a\rb", {"a\rb"}},           {" x \n", {" x ", ""}},     {"\r", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(HHParser::lines(c.text), c.lines);
    }
}

TEST(HHLineGrammar, AmountsReadChipsAndCents)
{
    struct Case {
        std::string_view text;
        HHMoneyUnit unit;
        std::optional<std::int64_t> amount;
    };
    constexpr auto chips = HHMoneyUnit::chips;
    constexpr auto cents = HHMoneyUnit::cents;
    // Chips take one optional sign and no decimals. Cents need a leading "$", take no sign, and
    // allow one or two decimals with a digit before the point. One decimal means tenths, so "$0.5"
    // is 0 * 100 + 50 = 50. Commas are dropped wherever they stand, hence "1,0,0" is 100 and "$,5"
    // is 500. Values past the 64-bit range give nullopt instead of wrapping:
    // "$92233720368547758.07" is exactly the maximum, and one cent more fails.
    const Case cases[] = {
        {"1,250", chips, 1250},
        {"-40", chips, -40},
        {"+7", chips, 7},
        {"1,0,0", chips, 100},
        {"0", chips, 0},
        {"9223372036854775807", chips, 9223372036854775807},
        {"-9223372036854775808", chips, INT64_MIN},
        {"9223372036854775808", chips, std::nullopt},
        {"12.5", chips, std::nullopt},
        {"", chips, std::nullopt},
        {"+", chips, std::nullopt},
        {"-", chips, std::nullopt},
        {"+-5", chips, std::nullopt},
        {"$5", chips, std::nullopt},
        {"5 ", chips, std::nullopt},
        {" 5", chips, std::nullopt},
        {"\u0665", chips, std::nullopt},
        {"$1,234.56", cents, 123456},
        {"$3", cents, 300},
        {"$0.5", cents, 50},
        {"$1.05", cents, 105},
        {"$1,000", cents, 100000},
        {"$1.5", cents, 150},
        {"$0.00", cents, 0},
        {"$,5", cents, 500},
        {"$92233720368547758.07", cents, 9223372036854775807},
        {"$92233720368547758.08", cents, std::nullopt},
        {"$92233720368547759", cents, std::nullopt},
        {"12", cents, std::nullopt},
        {"$ 3", cents, std::nullopt},
        {"$.50", cents, std::nullopt},
        {"$5.", cents, std::nullopt},
        {"$1.005", cents, std::nullopt},
        {"$1.50.0", cents, std::nullopt},
        {"$3 ", cents, std::nullopt},
        {"$-3", cents, std::nullopt},
        {"$+3", cents, std::nullopt},
        {"$1.-5", cents, std::nullopt},
        {"$", cents, std::nullopt},
    };
    for (const Case& c : cases) {
        // The unit belongs in the trace because the same text can be valid in one unit and not in
        // the other.
        SCOPED_TRACE(std::string(c.text) + " in " + std::string(rawValue(c.unit)));
        EXPECT_EQ(HHParser::parseAmount(c.text, c.unit), c.amount);
    }
}

TEST(HHLineGrammar, DatesAreStrictUtcTimes)
{
    using namespace std::chrono;
    struct Case {
        std::string_view text;
        std::optional<sys_seconds> time;
    };
    const sys_seconds march9 = sys_days{2024y / March / 9} + 18h + 30min;
    // Spaces and tabs around the date are ignored, but a newline is not. Each field has a fixed
    // width of digits, so "2024/3/9" and "+024" fail. The calendar is checked too: February 29
    // exists in 2024 but not in 2023, and year 0000, hour 24 and second 60 are out of range.
    const Case cases[] = {
        {"2024/03/09 18:30:00", march9},
        {" \t2024/03/09 18:30:00\t ", march9},
        {"2024/02/29 23:59:59", sys_days{2024y / February / 29} + 23h + 59min + 59s},
        {"1970/01/01 00:00:00", sys_seconds{}},
        {"9999/12/31 23:59:59", sys_days{9999y / December / 31} + 23h + 59min + 59s},
        {"0001/01/01 00:00:00", sys_days{1y / January / 1}},
        {"0000/01/01 00:00:00", std::nullopt},
        {"2023/02/29 12:00:00", std::nullopt},
        {"2024/04/31 12:00:00", std::nullopt},
        {"2024/13/01 12:00:00", std::nullopt},
        {"2024/00/10 12:00:00", std::nullopt},
        {"2024/01/00 12:00:00", std::nullopt},
        {"2024/03/09 24:00:00", std::nullopt},
        {"2024/03/09 18:60:00", std::nullopt},
        {"2024/03/09 18:30:60", std::nullopt},
        {"2024/3/9 18:30:00", std::nullopt},
        {"2024-03-09 18:30:00", std::nullopt},
        {"2024/03/09T18:30:00", std::nullopt},
        {"2024/03/09 18:30", std::nullopt},
        {"2024/03/09 18:30:00 ET", std::nullopt},
        {"2024/03/09 18:30:00\n", std::nullopt},
        {"2024/03/09  18:30:00", std::nullopt},
        {"+024/03/09 18:30:00", std::nullopt},
        {"\u0662024/03/09 18:30:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(HHParser::parseDate(c.text), c.time);
    }
}

TEST(HHLineGrammar, BracketGroupsSplitAtSpaces)
{
    struct Case {
        std::string_view line;
        Groups groups;
    };
    // A group runs from a "[" to the next "]", so "[[Kd]]" gives "[Kd", and a group that is never
    // closed is dropped. Repeated spaces add no empty entries. Note the difference between {{}},
    // one group without entries, and {}, no group at all.
    const Case cases[] = {
        {"*** TURN *** [2c 7d Qh] [Js]", {{"2c", "7d", "Qh"}, {"Js"}}},
        {"Board [2c  7d]", {{"2c", "7d"}}},
        {"[Ah Kd] [Qs", {{"Ah", "Kd"}}},
        {"shows [] now", {{}}},
        {"no brackets", {}},
        {"[ Ah ] x [[Kd]]", {{"Ah"}, {"[Kd"}}},
        {"] [x]", {{"x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        EXPECT_EQ(HHParser::bracketGroups(c.line), c.groups);
    }
}

TEST(HHLineGrammar, SeatLinesTakeTheLastParenthesis)
{
    struct Case {
        std::string_view line;
        HHMoneyUnit unit;
        std::optional<ParsedSeat> seat;
    };
    // The name starts after the first ": " and ends before the last parenthesis, which must hold
    // the stack. "Ann (2) (800 in chips)" therefore keeps "Ann (2)" as the name, while a trailing
    // "(away)" makes the line unreadable. The amount must suit the unit: "1,500" without "$" fails
    // in cents. A blank name is rejected.
    const Case cases[] = {
        {"Seat 1: Hero (1,500 in chips)", HHMoneyUnit::chips, ParsedSeat{1, "Hero", 1500}},
        {"Seat 1: Hero (1,500 in chips)", HHMoneyUnit::cents, std::nullopt},
        {"Seat 2: Ann ($5.25 in chips)", HHMoneyUnit::cents, ParsedSeat{2, "Ann", 525}},
        {"Seat 4: Ann (2) (800 in chips)", HHMoneyUnit::chips, ParsedSeat{4, "Ann (2)", 800}},
        {"Seat 5: a: b (10 in chips)", HHMoneyUnit::chips, ParsedSeat{5, "a: b", 10}},
        {"Seat +6: X (10 in chips)", HHMoneyUnit::chips, ParsedSeat{6, "X", 10}},
        {"Seat 7: X (1000 in chips) (away)", HHMoneyUnit::chips, std::nullopt},
        {"Seat 1: (100 in chips)", HHMoneyUnit::chips, std::nullopt},
        {"Seat 1:  (100 in chips)", HHMoneyUnit::chips, std::nullopt},
        {"Seat x: Hero (100 in chips)", HHMoneyUnit::chips, std::nullopt},
        {"Seat : Hero (100 in chips)", HHMoneyUnit::chips, std::nullopt},
        {"Seat 1 Hero (100 in chips)", HHMoneyUnit::chips, std::nullopt},
        {"Seat 1: Hero 100 in chips", HHMoneyUnit::chips, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        EXPECT_EQ(HHParser::parseSeat(c.line, c.unit), c.seat);
    }
}

TEST(HHLineGrammar, CollectLinesNameASeatedPlayer)
{
    // "Al" is not seated here, only "Al B", so a line that starts with "Al collected" must find no
    // winner.
    const std::vector<ParsedSeat> seats{{1, "Hero", 100}, {2, "Al B", 100}};
    struct Case {
        std::string_view line;
        std::optional<ParsedWinner> winner;
    };
    // One space must follow the name, and the amount must be readable and followed by "from". What
    // comes after that may vary, as "side pot-1" shows.
    const Case cases[] = {
        {"Hero collected 2,450 from pot", ParsedWinner{"Hero", 2450}},
        {"Al B collected 10 from side pot-1", ParsedWinner{"Al B", 10}},
        {"Al collected 10 from pot", std::nullopt},
        {"Hero collected 10 to pot", std::nullopt},
        {"Hero collected ten from pot", std::nullopt},
        {"Hero  collected 10 from pot", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        EXPECT_EQ(HHParser::parseCollect(c.line, seats, HHMoneyUnit::chips), c.winner);
    }
    // The expected value needs its own parentheses, as the macro would otherwise split it at the
    // comma inside the braces.
    EXPECT_EQ(HHParser::parseCollect("Hero collected $1.05 from pot", seats, HHMoneyUnit::cents),
              (ParsedWinner{"Hero", 105}));
}

TEST(HHLineGrammar, SplitPlayerTriesTheLongestNameFirst)
{
    const std::vector<ParsedSeat> seats{{1, "Al", 100}, {2, "Al B", 100}, {3, "Bo", 100}, {4, "Cy", 100}};
    struct Case {
        std::string_view line;
        std::optional<std::pair<std::string_view, std::string_view>> split;
    };
    // The separator is a colon and a space, so "Bo: " gives an empty rest but "Bo:" gives no
    // split. Names match exactly, including case.
    const Case cases[] = {
        {"Al B: folds", std::pair{"Al B", "folds"}},
        {"Al: checks", std::pair{"Al", "checks"}},
        {"Al Bx: checks", std::nullopt},
        {"Bo: ", std::pair{"Bo", ""}},
        {"Bo:", std::nullopt},
        {"Dan: folds", std::nullopt},
        {"al: folds", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        const auto split = HHParser::splitPlayer(c.line, seats);
        // ASSERT ends the test on a mismatch, so the reads below happen only when both sides hold
        // a value.
        ASSERT_EQ(split.has_value(), c.split.has_value());
        if (split) {
            EXPECT_EQ(split->player, c.split->first);
            EXPECT_EQ(split->rest, c.split->second);
        }
    }
}

TEST(HHLineGrammar, SplitPlayerTakesNamesThatHoldTheSeparator)
{
    // One name is the start of another, and "dr" sits twice, so neither seat order nor a duplicate
    // may change the result.
    const std::vector<ParsedSeat> seats{{1, "dr", 100}, {2, "dr: who", 100}, {3, "dr", 100}};
    struct Case {
        std::string_view line;
        std::optional<std::pair<std::string_view, std::string_view>> split;
    };
    // The longest name must be tried first: with "dr" first, "dr: who: folds" would give the rest
    // "who: folds". A longer name counts only if the separator follows it, so "dr: whom: folds"
    // falls back to "dr" with the rest "whom: folds".
    const Case cases[] = {
        {"dr: who: folds", std::pair{"dr: who", "folds"}},
        {"dr: whom: folds", std::pair{"dr", "whom: folds"}},
        {"dr: who", std::pair{"dr", "who"}},
        {"dr: who: ", std::pair{"dr: who", ""}},
        {"d", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        const auto split = HHParser::splitPlayer(c.line, seats);
        ASSERT_EQ(split.has_value(), c.split.has_value());
        if (split) {
            EXPECT_EQ(split->player, c.split->first);
            EXPECT_EQ(split->rest, c.split->second);
        }
    }
}

TEST(HHLineGrammar, ShowTextsGiveCardsAndTheClosingNote)
{
    struct Case {
        std::string_view rest;
        bool shows;
        std::vector<std::string> cards;
        std::optional<std::string> note;
    };
    // The note runs to the last closing parenthesis, so "(a (b))" gives "a (b)". An empty "()"
    // gives an empty note, which is not the same as none, and an unclosed one is ignored while the
    // cards still count. Without at least one card in closed brackets there is no show.
    const Case cases[] = {
        {"shows [Qs Qd] (three of a kind, Queens)", true, {"Qs", "Qd"}, "three of a kind, Queens"},
        {"shows [Ah Kh]", true, {"Ah", "Kh"}, std::nullopt},
        {"shows [Ah Kd] (pair", true, {"Ah", "Kd"}, std::nullopt},
        {"shows [Ah] ()", true, {"Ah"}, ""},
        {"shows [Ah Kd] (a (b))", true, {"Ah", "Kd"}, "a (b)"},
        {"shows []", false, {}, std::nullopt},
        {"shows Ah Kd", false, {}, std::nullopt},
        {"mucks [Ah Kd]", false, {}, std::nullopt},
        {"shows [Ah Kd", false, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rest));
        const auto show = HHParser::parseShow(c.rest);
        ASSERT_EQ(show.has_value(), c.shows);
        if (show) {
            EXPECT_EQ(show->cards, c.cards);
            EXPECT_EQ(show->note, c.note);
        }
    }
}

TEST(HHLineGrammar, ActionTextsGiveKindAmountAndAllIn)
{
    using Kind = ParsedAction::Kind;
    struct Case {
        std::string_view rest;
        HHMoneyUnit unit;
        std::optional<ParsedAction> action;
    };
    // Street and player are copied from the arguments of parseAction, so they must match the ones
    // passed in the loop below.
    const auto act = [](Kind kind, std::optional<std::int64_t> amount, bool allIn = false) {
        return ParsedAction{HHStreet::turn, "Bo", kind, amount, allIn};
    };
    constexpr auto chips = HHMoneyUnit::chips;
    constexpr auto cents = HHMoneyUnit::cents;
    // A raise stores the total after the last " to ", not the increase: "raises 400 to 600" gives
    // 600, and "raises 100" fails for want of a total. Folds and checks carry no amount rather
    // than 0. The all-in ending is taken off once, so a doubled one leaves text that matches no
    // action. What remains must match exactly, and even a trailing space rejects it.
    const Case cases[] = {
        {"folds", chips, act(Kind::fold, std::nullopt)},
        {"checks", chips, act(Kind::check, std::nullopt)},
        {"folds and is all-in", chips, act(Kind::fold, std::nullopt, true)},
        {"calls 200", chips, act(Kind::call, 200)},
        {"calls 1,200 and is all-in", chips, act(Kind::call, 1200, true)},
        {"bets 100", chips, act(Kind::bet, 100)},
        {"raises 400 to 600", chips, act(Kind::raise, 600)},
        {"raises $2 to $6 and is all-in", cents, act(Kind::raise, 600, true)},
        {"raises 1 to 2 to 3", chips, act(Kind::raise, 3)},
        {"posts the ante 25", chips, act(Kind::postAnte, 25)},
        {"posts small blind $0.02", cents, act(Kind::postSmallBlind, 2)},
        {"posts big blind 50", chips, act(Kind::postBigBlind, 50)},
        {"calls", chips, std::nullopt},
        {"calls ", chips, std::nullopt},
        {"bets 100 ", chips, std::nullopt},
        {"raises 100", chips, std::nullopt},
        {"calls 200", cents, std::nullopt},
        {"Folds", chips, std::nullopt},
        {"folds ", chips, std::nullopt},
        {"mucks", chips, std::nullopt},
        {"doesn't show hand", chips, std::nullopt},
        {"posts straddle 100", chips, std::nullopt},
        {"posts the ante 25 and is all-in", chips, act(Kind::postAnte, 25, true)},
        {"checks and is all-in and is all-in", chips, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rest));
        EXPECT_EQ(HHParser::parseAction(c.rest, HHStreet::turn, "Bo", c.unit), c.action);
    }
}
