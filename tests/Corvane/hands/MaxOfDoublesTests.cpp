#include "Corvane/hands/MaxOfDoubles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace corvane;

TEST(MaxOfDoubles, AnswersTheLargestOrNoneForNothing)
{
    EXPECT_FALSE(maxOfDoubles({}));
    EXPECT_EQ(maxOfDoubles(std::vector<double>{3}), 3);
    EXPECT_EQ(maxOfDoubles(std::vector<double>{40, 12.5, 40, -3}), 40);
    EXPECT_EQ(maxOfDoubles(std::vector<double>{-1, -0.5}), -0.5);
    // Only a strictly larger element replaces the one kept, so a leading NaN stays.
    EXPECT_TRUE(std::isnan(*maxOfDoubles(std::vector<double>{std::nan(""), 5})));
    EXPECT_EQ(maxOfDoubles(std::vector<double>{5, std::nan(""), 7}), 7);
}
