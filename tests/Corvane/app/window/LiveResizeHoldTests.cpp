#include "Corvane/app/window/LiveResizeHold.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;

TEST(LiveResizeHold, FirstLayoutOfADragIsNotHeld)
{
    LiveResizeHold hold;
    EXPECT_EQ(hold.layout(true, {1500, 800}, 1), (DrawnLayout{{1500, 800}, 1}));
    EXPECT_FALSE(hold.held());
    EXPECT_EQ(LiveResizeHold::stretch({1500, 800}, {1500, 800}), (LiveResizeHold::Stretch{1, 1}));
}

TEST(LiveResizeHold, DragStretchesTheLastLayoutUntilItEnds)
{
    LiveResizeHold hold;
    EXPECT_EQ(hold.layout(false, {1200, 800}, 1), (DrawnLayout{{1200, 800}, 1}));

    const DrawnLayout held = hold.layout(true, {1500, 800}, 1);
    EXPECT_EQ(held, (DrawnLayout{{1200, 800}, 1}));
    EXPECT_EQ(LiveResizeHold::stretch(held.size, {1500, 800}), (LiveResizeHold::Stretch{1.25, 1}));

    // A scale change during the drag does not reach the held content.
    EXPECT_EQ(hold.layout(true, {1800, 1200}, 1.1), (DrawnLayout{{1200, 800}, 1}));

    // The drag ends: the final size and zoom, and the hold is gone.
    EXPECT_EQ(hold.layout(false, {1800, 1200}, 1.1), (DrawnLayout{{1800, 1200}, 1.1}));
    EXPECT_FALSE(hold.held());

    // The next drag holds the layout drawn just before it.
    EXPECT_EQ(hold.layout(true, {1700, 1200}, 1.1), (DrawnLayout{{1800, 1200}, 1.1}));
}

TEST(LiveResizeHold, EmptyLayoutIsNeverHeld)
{
    LiveResizeHold hold;
    hold.layout(false, {0, 800}, 1);
    EXPECT_EQ(hold.layout(true, {1500, 800}, 1), (DrawnLayout{{1500, 800}, 1}));
    EXPECT_FALSE(hold.held());
    // The next evaluation of the same drag holds the first real layout.
    EXPECT_EQ(hold.layout(true, {1600, 800}, 1), (DrawnLayout{{1500, 800}, 1}));
}

TEST(LiveResizeHold, StretchAxesAreIndependent)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        QSizeF from, to;
        LiveResizeHold::Stretch expected;
    };
    const Case cases[] = {
        {{1200, 800}, {1500, 600}, {1.25, 0.75}},
        {{0, 800}, {1500, 400}, {1, 0.5}},
        {{1200, -1}, {600, 800}, {0.5, 1}},
        {{infinity, 800}, {1500, 800}, {1, 1}},
        {{1200, 800}, {1500, std::numeric_limits<double>::quiet_NaN()}, {1.25, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.width());
        EXPECT_EQ(LiveResizeHold::stretch(c.from, c.to), c.expected);
    }
}
