/*
 * Tests the two short texts shown for a spot: the first meaningful line of its notes and its dead
 * cards as symbols.
 */
#include "Corvane/spots/SpotLines.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;

TEST(SpotLines, TheFirstNotesLineSkipsEmptyLinesAndBulletMarkers)
{
    struct Case {
        const char* notes;
        const char* line;
    };
    // In the second case a dash with nothing behind it is a marker without text, so the first two
    // lines are passed over and "Text" is the answer.
    const Case cases[] = {
        {"\n\n  - First point\nSecond", "First point"},
        {"-\n- \nText", "Text"},
        {"   ", ""},
        {"", ""},
        {"\t Plain line \t\nNext", "Plain line"},
        // A dash joined to a word is no bullet; seven spaces are too many for one.
        {"-5 bb open", "-5 bb open"},
        {"       - deep", "- deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notes);
        EXPECT_EQ(firstNotesLine(c.notes), c.line);
    }
}

TEST(SpotLines, DeadCardsReadAsSymbolsOrNone)
{
    EXPECT_EQ(deadCardsSymbolLine({}), "none");
    const std::vector<Card> cards{*Card::from("As"), *Card::from("Kd")};
    EXPECT_EQ(deadCardsSymbolLine(cards), "A\u2660 K\u2666");
}
