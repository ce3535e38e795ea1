#include "CorvanePersistence/store/StoreDate.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;

TEST(StoreDate, RangeFileTimesBecomeStoreDatesAndBack)
{
    struct Case {
        double seconds;
        StoreDate date;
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
