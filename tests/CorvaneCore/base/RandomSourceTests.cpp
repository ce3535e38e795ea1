/*
 * Checks that draws made through withLocalState equal direct draws, and that the generator
 * underneath then carries on after them.
 */
#include "CorvaneCore/base/RandomSource.h"
#include "CorvaneCore/base/Xoshiro256.h"
#include "tests/CorvaneCore/support/CyclingGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace corvane;

using test::CyclingGenerator;

// The local state draws what the generator draws and hands it on, over the system's generator
// and over any other.
TEST(RandomSource, LocalStateDrawsTheSameValuesAndLeavesTheGeneratorAfterThem)
{
    Xoshiro256 direct(7), local(7);
    RandomSource directSource(direct), localSource(local);
    std::vector<std::uint64_t> expected, drawn;
    for (int i = 0; i < 5; ++i)
        expected.push_back(directSource.uniformIndex(52));
    localSource.withLocalState([&](RandomSource& draws) {
        for (int i = 0; i < 5; ++i)
            drawn.push_back(draws.uniformIndex(52));
    });
    EXPECT_EQ(drawn, expected);
    // Both generators started from seed 7, so an equal next value shows that the five local draws
    // advanced this one just as far as the direct draws did.
    EXPECT_EQ(local.next(), direct.next());

    CyclingGenerator replay{{1, 2, 3}};
    RandomSource replaySource(replay);
    replaySource.withLocalState([](RandomSource& draws) { draws.next(); });
    // The one draw inside consumed the 1.
    EXPECT_EQ(replay.next(), 2u);
}
