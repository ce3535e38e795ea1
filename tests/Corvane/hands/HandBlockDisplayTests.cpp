#include "Corvane/hands/HandBlockDisplay.h"

#include "tests/Corvane/hands/StripHand.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

using namespace corvane;
using namespace corvane::HandBlockDisplay;
using corvane::test::stripHand;

namespace handblockdisplaytest {

TEST(HandBlockDisplay, ARowPerStreetHoldsAPillPerActionButThePosts)
{
    HandBlockContent content = stripHand();
    content.aliasSource = "T123";
    content.aliases = {{"villain", "Reg"}};
    const std::vector<CompactRow> rows = compactRows(content);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "PREFLOP");
    EXPECT_EQ(rows[1].boardSlice, (std::vector<std::string>{"Ah", "7d", "2c"}));
    ASSERT_EQ(rows[0].pills.size(), 2u);
    const StripPill& raise = rows[0].pills[0];
    EXPECT_EQ(raise.position, "SB");
    EXPECT_TRUE(raise.isHero);
    EXPECT_EQ(raise.act, "Raise 3");
    EXPECT_TRUE(raise.isAggression);
    // 10000 less the post and the raise's 250 more.
    EXPECT_EQ(raise.stack, "97");
    EXPECT_EQ(raise.action, 2);
    EXPECT_EQ(raise.street, HHStreet::preflop);
    EXPECT_EQ(raise.renameTarget, (AliasRenameTarget{"T123", "hero", "SB"}));
    const StripPill& call = rows[0].pills[1];
    EXPECT_EQ(call.position, "Reg");
    EXPECT_EQ(call.act, "Call");
    EXPECT_FALSE(call.isAggression);
    EXPECT_EQ(call.stack, "77");
    EXPECT_EQ(rows[1].pills[1].act, "Bet 4");
    EXPECT_EQ(rows[2].pills[1].action, 8);

    content.aliasSource.clear();
    EXPECT_FALSE(compactRows(content)[0].pills[0].renameTarget);
}

TEST(HandBlockDisplay, TheCursorPicksThePillOfItsActionElseTheLastOneUpToItsStreet)
{
    const std::vector<CompactRow> rows = compactRows(stripHand());
    // PREFLOP, actions 2 and 3, FLOP, actions 4 to 6, TURN, actions 7 and 8.
    struct Case {
        const char* name;
        std::optional<HHStreet> street;
        std::optional<std::int64_t> action;
        std::optional<std::size_t> cursor;
    };
    const Case cases[] = {
        {"no cursor", std::nullopt, std::nullopt, std::nullopt},
        {"the flop's bet, whatever the street", HHStreet::turn, 5, 5},
        {"a post on the flop's street: the flop's last pill", HHStreet::flop, 1, 6},
        {"the river on a hand ended on the turn: the last pill", HHStreet::river, std::nullopt, 9},
        {"an action past the end with no street: the last pill", std::nullopt, 40, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Strip strip = stripPills(rows, c.street, c.action);
        EXPECT_EQ(strip.elements.size(), 10u);
        EXPECT_EQ(std::get<std::string>(strip.elements[3]), "FLOP");
        EXPECT_EQ(strip.cursor, c.cursor);
    }
    EXPECT_EQ(stripPills({}, HHStreet::flop, 3), Strip{});
}

} // namespace handblockdisplaytest
