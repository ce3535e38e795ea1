/*
 * Pins the size, line height and weight of three text styles and checks the widths measured for
 * labels. The widths come from real font metrics, so they are compared with each other and with
 * their own rounding, not with fixed numbers.
 */
#include "Corvane/views/hands/HandSetupStyle.h"
#include "tests/Corvane/support/GuiTest.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace handsetupstyletest {

class HandSetupStyleTest : public GuiTest {};

TEST_F(HandSetupStyleTest, TheStylesAreTheRowAndCaptionSizesWithASemiboldValue)
{
    EXPECT_EQ(HandSetupStyle::label.size, 11.5);
    EXPECT_EQ(HandSetupStyle::label.lineHeight, 16);
    EXPECT_EQ(HandSetupStyle::label.weight, QFont::Normal);
    EXPECT_EQ(HandSetupStyle::value.size, 11.5);
    EXPECT_EQ(HandSetupStyle::value.lineHeight, 16);
    EXPECT_EQ(HandSetupStyle::value.weight, QFont::DemiBold);
    EXPECT_EQ(HandSetupStyle::valueWeight, QFont::DemiBold);
    EXPECT_EQ(HandSetupStyle::option.size, 11);
    EXPECT_EQ(HandSetupStyle::option.lineHeight, 14);
    EXPECT_EQ(HandSetupStyle::option.weight, QFont::Normal);
    for (const TypeStyle& style : {HandSetupStyle::label, HandSetupStyle::value, HandSetupStyle::option}) {
        EXPECT_EQ(style.trackingEm, 0);
        EXPECT_FALSE(style.scalesWithPiece);
    }
}

TEST_F(HandSetupStyleTest, ALabelMeasuresWholePointsThatGrowWithTheScale)
{
    // An empty label takes no room at either scale, so no padding is added to the measured text.
    EXPECT_EQ(HandSetupStyle::labelWidth(QString(), 1), 0);
    EXPECT_EQ(HandSetupStyle::labelWidth(QString(), 2), 0);
    for (const QString& label : {u"Players"_s, u"Stacks"_s, u"Blinds"_s, u"You"_s}) {
        SCOPED_TRACE(label.toStdString());
        const double one = HandSetupStyle::labelWidth(label, 1);
        const double two = HandSetupStyle::labelWidth(label, 2);
        EXPECT_GT(one, 0);
        // A number equal to its own ceiling is whole, so this fails if a fraction of a point is
        // left in the width.
        EXPECT_EQ(one, std::ceil(one));
        EXPECT_EQ(two, std::ceil(two));
        // Hinting differs between sizes: about twice, within a tenth.
        EXPECT_NEAR(two, 2 * one, 0.1 * 2 * one);
    }
    // A longer word must come out wider, which a constant width would pass every check above
    // without showing.
    EXPECT_GT(HandSetupStyle::labelWidth(u"Players"_s, 1), HandSetupStyle::labelWidth(u"You"_s, 1));
}

} // namespace handsetupstyletest
