/*
 * Checks how HHSummaryParser recognises a tournament summary and reads it into one record. The
 * first line must be a header with number, name and game, and a readable start time is needed as
 * well; without either, parse gives nullopt. The other lines are optional and leave their fields
 * at zero when missing or unreadable. Most tests vary one line inside an otherwise valid text and
 * compare the result with a full record, so a value that lands in the wrong field is caught too.
 */
#include "CorvanePersistence/handhistory/HHSummaryParser.h"
#include "tests/CorvanePersistence/handhistory/HHTestPrinting.h"

#include <gtest/gtest.h>

#include <string>

using namespace corvane;
using namespace std::chrono;

namespace {

constexpr std::string_view summaryText = "Tournament #512, Daily Hyper $10, Hold'em No Limit\n"
                                         "Buy-in: $5+$0.50+$5\n"
                                         "1,234 Players\n"
                                         "Total Prize Pool: $12,340\n"
                                         "Tournament started 2024/03/09 18:30:00 \n"
                                         "3rd : Hero, $1,234.50\n"
                                         "You finished the tournament in 3rd place.\n"
                                         "You received a total of $1,234.50.\n";

const sys_seconds march9 = sys_days{2024y / March / 9} + 18h + 30min;

// Puts the two lines that parse cannot do without before the body, so a case can consist of the
// line under test alone. The body starts on its own line.
std::string withLines(std::string_view body)
{
    return "Tournament #7, Sunday, Hold'em No Limit\nTournament started 2024/03/09 18:30:00\n" + std::string(body);
}

} // namespace

TEST(HHSummaryParser, ReadsAWholeSummary)
{
    // Money is in cents: $5+$0.50+$5 becomes prize 500, rake 50 and bounty 500, and the $12,340
    // pool becomes 1234000.
    const ParsedTournamentSummary expected{"512", "Daily Hyper $10", 500, 50, 500, 1234, 1234000, march9, 3, 123450};
    EXPECT_EQ(HHSummaryParser::parse(summaryText), expected);

    // The same text with "\r\n" endings must give the same record.
    std::string crlf;
    for (const char c : summaryText) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    EXPECT_EQ(HHSummaryParser::parse(crlf), expected);
}

TEST(HHSummaryParser, HeadersNeedANumberANameAndAGame)
{
    using Header = std::optional<std::pair<std::string, std::string>>;
    struct Case {
        std::string_view line;
        Header header;
    };
    // The name lies between the first and the last ", ", so it may contain commas itself, as in
    // "Sunday Special, $50 GTD". It must not be empty, but the game after it may be. The number
    // stays text and may hold non-ASCII digits, though no sign, space or letter.
    const Case cases[] = {
        {"Tournament #12, Freeroll, Hold'em No Limit", std::pair{"12", "Freeroll"}},
        {"Tournament #7, Sunday Special, $50 GTD, Hold'em No Limit", std::pair{"7", "Sunday Special, $50 GTD"}},
        {"Tournament #\xD9\xA1\xD9\xA2, X, Y", std::pair{"\xD9\xA1\xD9\xA2", "X"}},
        {"Tournament #7, X, ", std::pair{"7", "X"}},
        {"Tournament #7, , , Y", std::pair{"7", ", "}},
        {"Tournament #12, Freeroll", std::nullopt},
        {"Tournament #12a, X, Y", std::nullopt},
        {"Tournament #12, , Y", std::nullopt},
        {"Tournament #, X, Y", std::nullopt},
        {"Tournament # 12, X, Y", std::nullopt},
        {"Tournament #-12, X, Y", std::nullopt},
        {"tournament #12, X, Y", std::nullopt},
        {" Tournament #12, X, Y", std::nullopt},
        {"Tournament #12,X,Y", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        EXPECT_EQ(HHSummaryParser::parseHeader(c.line), c.header);
    }
}

TEST(HHSummaryParser, TellsSummariesFromHandHistories)
{
    struct Case {
        std::string text;
        bool summary;
    };
    // The header must be the very first line, so even a leading blank line disqualifies the text,
    // and so does a hand line further down. A header alone is enough for isSummary, although parse
    // would still need a start time.
    const Case cases[] = {
        {std::string(summaryText), true},
        {"Tournament #12, Freeroll, Hold'em No Limit", true},
        {"\n" + std::string(summaryText), false},
        {std::string(summaryText) + "\nPoker Hand #TM1: Tournament #512, X - Level1(10/20) - 2024/03/09 18:30:00\n",
         false},
        {"Tournament #12, Freeroll\nTournament started 2024/03/09 18:30:00", false},
        {"Poker Hand #TM1: Tournament #512, X - Level1(10/20) - 2024/03/09 18:30:00", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HHSummaryParser::isSummary(c.text), c.summary);
        if (!c.summary) {
            EXPECT_EQ(HHSummaryParser::parse(c.text), std::nullopt);
        }
    }
}

TEST(HHSummaryParser, NeedsAReadableLastStartTime)
{
    struct Case {
        std::string body;
        std::optional<sys_seconds> startedAt;
    };
    const std::string header = "Tournament #7, Sunday, Hold'em No Limit\n";
    // The last "Tournament started" line decides, even when it cannot be read: a valid time
    // followed by "soon" gives nullopt, while the reverse order works.
    const Case cases[] = {
        {"Tournament started 2024/03/09 18:30:00 \t", march9},
        {"Tournament started \t2024/03/09 18:30:00", march9},
        {"Tournament started 2024/03/09 18:30:00 UTC", std::nullopt},
        {"Tournament started 2024/03/09 18:30:00\nTournament started soon", std::nullopt},
        {"Tournament started soon\nTournament started 2024/03/09 18:30:00", march9},
        {"Buy-in: $1+$0.10\n1 Players", std::nullopt},
        {"Tournament started: 2024/03/09 18:30:00", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto summary = HHSummaryParser::parse(header + c.body);
        ASSERT_EQ(summary.has_value(), c.startedAt.has_value());
        if (summary) {
            EXPECT_EQ(summary->startedAt, *c.startedAt);
        }
    }
}

TEST(HHSummaryParser, ReadsEachLineKindIntoItsFields)
{
    struct Case {
        std::string body;
        std::int64_t prize, rake, bounty, entries, pool, finish, payout;
    };
    // The last line of a kind replaces all that an earlier one set: a later "Buy-in: $4" clears
    // rake and bounty, and an unreadable last Players line resets entries to 0. Buy-in parts are
    // split at "+", empty parts are skipped and unreadable ones count as 0, so "++$2++x+$3" gives
    // 200, 0 and 300. Place and payout are read separately: "first : Hero, $5" has no place but
    // still pays 500. Only Hero's line counts.
    const Case cases[] = {
        {"Buy-in: $10+$1", 1000, 100, 0, 0, 0, 0, 0},
        {"Buy-in: $5+$0.50+$5", 500, 50, 500, 0, 0, 0, 0},
        {"Buy-in: $10 + $1", 0, 0, 0, 0, 0, 0, 0},
        {"Buy-in: $1+$2+$3+$4", 100, 200, 300, 0, 0, 0, 0},
        {"Buy-in: 10+1", 0, 0, 0, 0, 0, 0, 0},
        {"Buy-in: ++$2++x+$3", 200, 0, 300, 0, 0, 0, 0},
        {"Buy-in: $1+$2+$3\nBuy-in: $4", 400, 0, 0, 0, 0, 0, 0},
        {"1,234 Players", 0, 0, 0, 1234, 0, 0, 0},
        {"Total 1,000 Players\n950 Players", 0, 0, 0, 950, 0, 0, 0},
        {"950 Players\nTotal 1,000 Players", 0, 0, 0, 0, 0, 0, 0},
        {"Total Prize Pool: $12,340", 0, 0, 0, 0, 1234000, 0, 0},
        {"Total Prize Pool: 12,340", 0, 0, 0, 0, 0, 0, 0},
        {"3rd : Hero, $1,234.50", 0, 0, 0, 0, 0, 3, 123450},
        {"12th : Hero, $0", 0, 0, 0, 0, 0, 12, 0},
        {"1st : Hero, $5 (bounty)", 0, 0, 0, 0, 0, 1, 0},
        {"first : Hero, $5", 0, 0, 0, 0, 0, 0, 500},
        {"\xD9\xA3rd : Hero, $5", 0, 0, 0, 0, 0, 0, 500},
        {"2nd : Villain, $9\n4th : Hero, $1", 0, 0, 0, 0, 0, 4, 100},
        {"2nd : Hero, $9 : Hero, $1", 0, 0, 0, 0, 0, 2, 0},
        {"Buy-in: 5 Players", 0, 0, 0, 0, 0, 0, 0},
        {"You received a total of $1,234.50.", 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Number, name and start time are the ones withLines writes.
        const ParsedTournamentSummary expected{"7",       "Sunday", c.prize, c.rake,   c.bounty,
                                               c.entries, c.pool,   march9,  c.finish, c.payout};
        EXPECT_EQ(HHSummaryParser::parse(withLines(c.body)), expected);
    }
}
