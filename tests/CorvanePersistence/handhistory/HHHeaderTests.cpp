/*
 * Checks how HHParser::parseHeader turns the first line of a hand into a Header, or into nullopt
 * when the line does not fit. Two builders make the expected headers, one for cash games with
 * blinds in cents and one for tournaments with blinds in chips, and both use the same timestamp.
 * Each test walks a table of lines and compares the whole optional result. A line that must be
 * rejected is therefore checked in the same way as one that must parse.
 */
#include "CorvanePersistence/handhistory/HHHeader.h"

#include <gtest/gtest.h>

#include <string>

using namespace corvane;
using namespace std::chrono;

namespace {

// Both builders stamp this time, so a line that should parse must carry 2024/01/05 21:07:03.
const sys_seconds jan5 = sys_days{2024y / January / 5} + 21h + 7min + 3s;

// Leaves kind, level, ante, money unit and tournament number at the Header defaults, which is what
// a cash line is expected to give. Blinds are in cents: $0.02/$0.05 is passed as 2 and 5.
HHParser::Header cash(std::string id, std::string title, std::int64_t small, std::int64_t big)
{
    HHParser::Header header;
    header.id = std::move(id);
    header.timestamp = jan5;
    header.title = std::move(title);
    header.smallBlind = small;
    header.bigBlind = big;
    return header;
}

// Sets the fields that cash() leaves alone. Blinds and ante are whole chips here, so 1,000/2,000
// is passed as 1000 and 2000, and an ante of 0 stands for a line without a readable one.
HHParser::Header tournament(std::string id, std::string title, std::int64_t level, std::int64_t small, std::int64_t big,
                            std::int64_t ante, std::string number)
{
    HHParser::Header header;
    header.id = std::move(id);
    header.timestamp = jan5;
    header.title = std::move(title);
    header.kind = HHGameKind::tournament;
    header.level = level;
    header.smallBlind = small;
    header.bigBlind = big;
    header.ante = ante;
    header.moneyUnit = HHMoneyUnit::chips;
    header.tournamentNumber = std::move(number);
    return header;
}

} // namespace

TEST(HHHeader, ReadsCashAndTournamentForms)
{
    struct Case {
        std::string_view line;
        std::optional<HHParser::Header> header;
    };
    // The id ends at the first colon followed by a space, so "#a:b: T" has id "a:b" but "#a: b: T"
    // has id "a" and title "b: T". Cash stakes come from the last parenthesis and are joined to
    // the title without it. A tournament title loses only the final "Hold'em No Limit", even if
    // the name repeats "Hold'em". An unreadable ante, as in 10/20(x), becomes 0, while blinds
    // without any closing parenthesis reject the line. An empty tournament number is accepted, an
    // empty hand id is not.
    const Case cases[] = {
        {"Poker Hand #RC1001: Hold'em No Limit ($0.02/$0.05) - 2024/01/05 21:07:03",
         cash("RC1001", "Hold'em No Limit $0.02/$0.05", 2, 5)},
        {"Poker Hand #RC1: Hold'em No Limit ($1/$2) - 2024/01/05 21:07:03 ",
         cash("RC1", "Hold'em No Limit $1/$2", 100, 200)},
        {"Poker Hand #X: Rush - Cash (7) ($0.10/$0.25) - 2024/01/05 21:07:03",
         cash("X", "Rush - Cash (7) $0.10/$0.25", 10, 25)},
        {"Poker Hand #a:b: T ($1/$2) - 2024/01/05 21:07:03", cash("a:b", "T $1/$2", 100, 200)},
        {"Poker Hand #a: b: T ($1/$2) - 2024/01/05 21:07:03", cash("a", "b: T $1/$2", 100, 200)},
        {"Poker Hand #TM42: Tournament #512, Daily Hyper $10 Hold'em No Limit - Level9(150/300(50)) - "
         "2024/01/05 21:07:03",
         tournament("TM42", "Daily Hyper $10", 9, 150, 300, 50, "512")},
        {"Poker Hand #TM43: Tournament #7, Sunday - Special Hold'em No Limit - Level12(1,000/2,000) - "
         "2024/01/05 21:07:03",
         tournament("TM43", "Sunday - Special", 12, 1000, 2000, 0, "7")},
        {"Poker Hand #TM44: Tournament #8, Hold'em Hold'em Cup Hold'em No Limit - Level1(10/20(x)) - "
         "2024/01/05 21:07:03",
         tournament("TM44", "Hold'em Hold'em Cup", 1, 10, 20, 0, "8")},
        {"Poker Hand #TM45: Tournament #9, Turbo - Level+3(10/20(5 - 2024/01/05 21:07:03", std::nullopt},
        {"Poker Hand #TM46: Tournament #9, Turbo - Level3(10/20(5) - 2024/01/05 21:07:03",
         tournament("TM46", "Turbo", 3, 10, 20, 5, "9")},
        {"Poker Hand #TM47: Tournament #9, Turbo - Level3(10/20(5 - 2024/01/05 21:07:03", std::nullopt},
        {"Poker Hand #TM48: Tournament #9, Turbo - Level3(10/20(5)x) - 2024/01/05 21:07:03",
         tournament("TM48", "Turbo", 3, 10, 20, 5, "9")},
        {"Poker Hand #TM49: Tournament #, Turbo - Level3(10/20) - 2024/01/05 21:07:03",
         tournament("TM49", "Turbo", 3, 10, 20, 0, "")},
        // Unparseable forms.
        {"Poker Hand #TM50: Tournament #9, Turbo - 2024/01/05 21:07:03", std::nullopt},
        {"Poker Hand #TM51: Tournament #9, Turbo - Level(10/20) - 2024/01/05 21:07:03", std::nullopt},
        {"Poker Hand #TM52: Tournament #9 Turbo - Level3(10/20) - 2024/01/05 21:07:03", std::nullopt},
        {"Poker Hand #TM53: Tournament #9, Turbo - Level3 10/20 - 2024/01/05 21:07:03", std::nullopt},
        {"Poker Hand #TM54: Tournament #9, Turbo - Level3(10-20) - 2024/01/05 21:07:03", std::nullopt},
        {"Poker Hand #TM55: Tournament #9, Turbo - Level3($10/20) - 2024/01/05 21:07:03", std::nullopt},
        {"Poker Hand #TM56: Tournament #9, Turbo - level3(10/20) - 2024/01/05 21:07:03", std::nullopt},
        {"Poker Hand #C1: Hold'em No Limit (2/5) - 2024/01/05 21:07:03", std::nullopt},
        {"Poker Hand #C2: Hold'em No Limit $0.02/$0.05 - 2024/01/05 21:07:03", std::nullopt},
        {"Poker Hand #C3: ($0.02/$0.05) - 2024/01/05 21:07:03", std::nullopt},
        {"Poker Hand #C4: Hold'em ($0.02-$0.05) - 2024/01/05 21:07:03", std::nullopt},
        {"Poker Hand #C5: Hold'em ($0.02/$0.05) - 2024/01/05", std::nullopt},
        {"Poker Hand #C6: Hold'em ($0.02/$0.05) 2024/01/05 21:07:03", std::nullopt},
        {"Poker Hand #: Hold'em ($0.02/$0.05) - 2024/01/05 21:07:03", std::nullopt},
        {"Poker Hand #C7 Hold'em ($0.02/$0.05) - 2024/01/05 21:07:03", std::nullopt},
        {" Poker Hand #C8: Hold'em ($0.02/$0.05) - 2024/01/05 21:07:03", std::nullopt},
        {"\xEF\xBB\xBFPoker Hand #C9: Hold'em ($0.02/$0.05) - 2024/01/05 21:07:03", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        EXPECT_EQ(HHParser::parseHeader(c.line), c.header);
    }
}

TEST(HHHeader, ReadsTheLevelWithOrWithoutSpacesAroundItsNumber)
{
    struct Case {
        std::string_view levelPart;
        // nullopt means the whole header must be rejected; the blinds and ante of that row are
        // then not looked at.
        std::optional<std::int64_t> level;
        std::int64_t small = 0;
        std::int64_t big = 0;
        std::int64_t ante = 0;
    };
    // Spaces may stand on either side of the number, but there must be exactly one number: "Level
    // (60/120)" has none and "Level 3 4 (60/120)" has two, so both fail.
    const Case cases[] = {
        {"Level2 (60/120)", 2, 60, 120},
        {"Level10 (1,000/2,000)", 10, 1000, 2000},
        {"Level 3 (100/200)", 3, 100, 200},
        {"Level 3(10/20)", 3, 10, 20},
        {"Level7(350/700(100))", 7, 350, 700, 100},
        {"Level18(1,250/2,500)", 18, 1250, 2500},
        {"Level (60/120)", std::nullopt},
        {"Level(60/120)", std::nullopt},
        {"Level 3 4 (60/120)", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string line = "Poker Hand #TM9: Tournament #12, Daily Special $250 Hold'em No Limit - " +
                                 std::string(c.levelPart) + " - 2024/01/05 21:07:03";
        SCOPED_TRACE(line);
        const auto header = HHParser::parseHeader(line);
        // Rejected rows leave the loop body here, because *c.level below needs a value.
        if (!c.level) {
            EXPECT_EQ(header, std::nullopt);
            continue;
        }
        EXPECT_EQ(header, tournament("TM9", "Daily Special $250", *c.level, c.small, c.big, c.ante, "12"));
    }
    // A name that ends in spaces keeps them; the level after it reads as usual.
    EXPECT_EQ(HHParser::parseHeader("Poker Hand #TM8: Tournament #5, Night   Hold'em No Limit - Level14(300/600) - "
                                    "2024/01/05 21:07:03"),
              tournament("TM8", "Night  ", 14, 300, 600, 0, "5"));
}
