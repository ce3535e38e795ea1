/*
 * Checks that moving an element shifts those in between by one place, and that movedIndex predicts
 * where each element ends up.
 */
#include "Corvane/ranges/ListMove.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;

TEST(ListMove, TheMovedElementTakesTheTargetIndexAndTheOnesBetweenShiftBack)
{
    std::vector<int> down{0, 1, 2, 3, 4};
    moveElement(down, 1, 3);
    EXPECT_EQ(down, (std::vector<int>{0, 2, 3, 1, 4}));

    std::vector<int> up{0, 1, 2, 3, 4};
    moveElement(up, 4, 0);
    EXPECT_EQ(up, (std::vector<int>{4, 0, 1, 2, 3}));

    std::vector<int> still{0, 1, 2};
    moveElement(still, 1, 1);
    EXPECT_EQ(still, (std::vector<int>{0, 1, 2}));
}

TEST(ListMove, MovedIndexFollowsEveryElementThroughEveryMove)
{
    constexpr int size = 5;
    for (int from = 0; from < size; ++from) {
        for (int to = 0; to < size; ++to) {
            SCOPED_TRACE(testing::Message() << from << " -> " << to);
            std::vector<int> list{0, 1, 2, 3, 4};
            moveElement(list, from, to);
            // The list starts with each value equal to its index, so a value identifies its
            // element. Moving 1 to 3 gives 0, 2, 3, 1, 4: index 1 maps to 3, and index 3 to 2.
            for (int index = 0; index < size; ++index)
                EXPECT_EQ(list[std::size_t(movedIndex(index, from, to))], index);
        }
    }
}
