/*
 * Checks how a window width and a zoom factor are divided into a leading, a main and an optional
 * trailing column, and how many grid columns result, including for unusable input.
 */
#include "Corvane/app/HomeLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace corvane;

TEST(HomeLayout, WorkedLayouts)
{
    struct Case {
        double width, zoom;
        double leading, main;
        std::optional<double> trailing;
        int columns;
    };
    // At zoom 1 the trailing column appears from 1200: 232 + 532 + 300 leaves 136 for spacing,
    // while 1199 leaves 108 without it. Zoom 2 doubles each measure, so 2400 lays out like 1200. A
    // zoom that is not a number counts as 1.
    const Case cases[] = {
        {1199, 1, 232, 859, std::nullopt, 1},
        {1200, 1, 232, 532, 300, 1},
        {1600, 1, 232, 932, 300, 2},
        {1000, 1, 232, 660, std::nullopt, 1},
        {2400, 2, 464, 1064, 600, 1},
        {0, 1, 232, 0, std::nullopt, 1},
        {-20, 1, 232, 0, std::nullopt, 1},
        // A non-finite width lays out as 949 layout points.
        {std::numeric_limits<double>::infinity(), 2, 464, 1218, std::nullopt, 1},
        {1000, std::numeric_limits<double>::quiet_NaN(), 232, 660, std::nullopt, 1},
        {1e300, 1, 232, 1e300, 300, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const HomeLayout layout = HomeLayout::resolve(c.width, c.zoom);
        EXPECT_NEAR(layout.leadingWidth, c.leading, 1e-9);
        // The tolerance grows with the value, because doubles near 1e300 lie much further apart
        // than 1e-9.
        EXPECT_NEAR(layout.mainWidth, c.main, 1e-9 * std::max(1.0, c.main));
        ASSERT_EQ(layout.trailingWidth.has_value(), c.trailing.has_value());
        if (c.trailing) {
            EXPECT_NEAR(*layout.trailingWidth, *c.trailing, 1e-9);
        }
        EXPECT_EQ(layout.gridColumns, c.columns);
    }
}
