/*
 * Checks the conversion between floating-point seconds counted from 2001 and clock-based dates, in
 * both directions. The first test turns each time into a date and that date back into seconds,
 * infinities and NaN included. The second stays close to the limits of the clock, where the order
 * of shifting and scaling decides whether a 64-bit count overflows.
 */
#include "CorvanePersistence/store/StoreDate.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;

TEST(StoreDate, RangeFileTimesBecomeStoreDatesAndBack)
{
    struct Case {
        double seconds;
        StoreDate date;
        // Kept apart from seconds because a clamped time does not come back as it went in: 1e300
        // returns as the seconds of the latest date, and NaN returns as 0.
        double back;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const StoreDate reference{std::chrono::seconds(978307200)};
    const Case cases[] = {
        {0, reference, 0},
        {700000000.25, reference + std::chrono::milliseconds(700000000250), 700000000.25},
        {-978307200, StoreDate{}, -978307200},
        {1e300, StoreDate::max(), timePoint(StoreDate::max()).secondsSince2001},
        {inf, StoreDate::max(), timePoint(StoreDate::max()).secondsSince2001},
        {-inf, StoreDate::min(), timePoint(StoreDate::min()).secondsSince2001},
        {std::numeric_limits<double>::quiet_NaN(), reference, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(storeDate(TimePoint{c.seconds}), c.date);
        EXPECT_EQ(timePoint(c.date).secondsSince2001, c.back);
    }
    EXPECT_GT(timePoint(StoreDate::max()).secondsSince2001, 8.2e9);
    EXPECT_LT(timePoint(StoreDate::min()).secondsSince2001, -10.1e9);
}

TEST(StoreDate, TimesNearTheClockEndsConvertWithoutOverflow)
{
    using std::chrono::seconds;
    // The clock ends, counted from 2001: -2^63 ns and 2^63 ns less the reference date.
    const double lowEnd = -10201679236.854775808;
    const double highEnd = 8245064836.854775808;
    struct Case {
        double seconds;
        StoreDate date;
    };
    // -1e10 seconds alone is -1e19 ns, beyond the -9.22e18 that 64 bits hold, yet with 978307200
    // added it is -9.02e18 and fits. So the shift to 1970 has to come before the count becomes
    // integer nanoseconds. -1.03e10 shifts to -9.32e18 and clamps.
    const Case cases[] = {
        {-1e10, StoreDate{seconds(-10000000000 + 978307200)}},
        {-9.3e9, StoreDate{seconds(-9300000000 + 978307200)}},
        {-9.22e9, StoreDate{seconds(-9220000000 + 978307200)}},
        {-1.03e10, StoreDate::min()},
        {lowEnd, StoreDate::min()},
        {highEnd, StoreDate::max()},
        {-1e300, StoreDate::min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(storeDate(TimePoint{c.seconds}), c.date);
    }
    // A little inside either end is a real date, within a second of the end.
    const StoreDate nearLow = storeDate(TimePoint{lowEnd + 0.1});
    EXPECT_GT(nearLow, StoreDate::min());
    EXPECT_LT(nearLow, StoreDate::min() + seconds(1));
    const StoreDate nearHigh = storeDate(TimePoint{highEnd - 0.1});
    EXPECT_LT(nearHigh, StoreDate::max());
    EXPECT_GT(nearHigh, StoreDate::max() - seconds(1));
}
