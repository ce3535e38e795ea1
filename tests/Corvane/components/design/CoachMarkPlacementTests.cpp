#include "Corvane/components/design/CoachMarkPlacement.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

using Side = CoachMarkPlacement::Side;

const QRectF container(0, 0, 1200, 800);
const QSizeF cardSize(304, 150);

} // namespace

TEST(CoachMarkPlacement, BelowAButtonInTheMiddle)
{
    const QRectF button(580, 390, 40, 20);
    const std::optional<CoachMarkPlacement> p = CoachMarkPlacement::compute(button, container, cardSize, std::nullopt);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->side, Side::below);
    // Centred on the button, 17 below its bottom edge; the arrow tip 8 below the button.
    EXPECT_EQ(p->frame, QRectF(448, button.bottom() + 17, 304, 150));
    EXPECT_EQ(p->arrowPoint, QPointF(600, button.bottom() + 8));
}

TEST(CoachMarkPlacement, Sides)
{
    struct Case {
        const char* name;
        QRectF target;
        std::optional<Side> preferred;
        Side side;
        QRectF frame;
        QPointF arrow;
    };
    const Case cases[] = {
        {"60 above the bottom edge", {580, 720, 40, 20}, std::nullopt, Side::above, {448, 553, 304, 150}, {600, 712}},
        // As wide as the card or wider: beside it first.
        {"a wide block, right fits", {100, 300, 600, 100}, std::nullopt, Side::right, {717, 275, 304, 150}, {708, 350}},
        {"a wide block, only below fits",
         {300, 300, 600, 100},
         std::nullopt,
         Side::below,
         {448, 417, 304, 150},
         {600, 408}},
        {"near the left edge", {20, 390, 40, 20}, std::nullopt, Side::below, {14, 427, 304, 150}, {40, 418}},
        // Left fits only in the full area, right within the margin: the preference wins.
        {"preferred left", {330, 390, 40, 20}, Side::left, Side::left, {9, 325, 304, 150}, {322, 400}},
        {"no preference", {330, 390, 40, 20}, std::nullopt, Side::below, {198, 427, 304, 150}, {350, 418}},
        // A preferred side that fits nowhere gives the first side that kept the margin.
        {"preferred left nowhere", {100, 390, 40, 20}, Side::left, Side::below, {14, 427, 304, 150}, {120, 418}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<CoachMarkPlacement> p =
            CoachMarkPlacement::compute(c.target, container, cardSize, c.preferred);
        ASSERT_TRUE(p);
        EXPECT_EQ(*p, (CoachMarkPlacement{c.side, c.frame, c.arrow}));
    }
}

TEST(CoachMarkPlacement, NoPlacement)
{
    const QRectF button(580, 390, 40, 20);
    EXPECT_FALSE(CoachMarkPlacement::compute(button, QRectF(0, 0, 300, 900), cardSize, std::nullopt));
    EXPECT_FALSE(CoachMarkPlacement::compute(QRectF(1300, 390, 40, 20), container, cardSize, std::nullopt));
    // A centre on the right or bottom edge is outside.
    EXPECT_FALSE(CoachMarkPlacement::compute(QRectF(1180, 390, 40, 20), container, cardSize, std::nullopt));
    EXPECT_FALSE(CoachMarkPlacement::compute(QRectF(580, 790, 40, 20), container, cardSize, std::nullopt));
    EXPECT_TRUE(CoachMarkPlacement::compute(QRectF(-20, -10, 40, 20), container, cardSize, std::nullopt));
    EXPECT_FALSE(CoachMarkPlacement::compute(QRectF(580, 390, 0, 20), container, cardSize, std::nullopt));
    EXPECT_FALSE(CoachMarkPlacement::compute(button, container, QSizeF(304, 0), std::nullopt));
    // A card no side can hold.
    EXPECT_FALSE(CoachMarkPlacement::compute(QRectF(0, 0, 1200, 800), container, cardSize, Side::above));
}
