/*
 * Checks which palette entry outcomeColor gives for a win, a tie and a loss, so that a swapped
 * mapping fails here.
 */
#include "Corvane/components/design/EquityColors.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(EquityColors, EachOutcomeHasItsOwnNamedColour)
{
    EXPECT_EQ(outcomeColor(EquityReadout::Outcome::win), Palette::positive);
    EXPECT_EQ(outcomeColor(EquityReadout::Outcome::tie), Palette::tie);
    EXPECT_EQ(outcomeColor(EquityReadout::Outcome::loss), Palette::negative);
}
