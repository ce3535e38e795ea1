#include "Corvane/app/window/RenderFreeze.h"

#include <gtest/gtest.h>

#include <string>

using namespace corvane;

TEST(RenderFreeze, HiddenTabsCompareEqualOnlyWhenBothAreHidden)
{
    const HiddenTabFreeze hidden{false};
    const HiddenTabFreeze active{true};
    EXPECT_TRUE(hidden == HiddenTabFreeze{false});
    EXPECT_FALSE(hidden == active);
    EXPECT_FALSE(active == hidden);
    EXPECT_FALSE(active == active);
}

TEST(RenderFreeze, LayoutOnlyComparesPassThenInputs)
{
    using Freeze = LayoutOnlyFreeze<std::string>;
    EXPECT_TRUE((Freeze{4, "flop"} == Freeze{4, "flop"}));
    EXPECT_FALSE((Freeze{4, "flop"} == Freeze{5, "flop"}));
    EXPECT_FALSE((Freeze{4, "flop"} == Freeze{4, "turn"}));
}

// A hidden tab whose spot changes stays as it is and is rebuilt the moment it comes to front.
TEST(RenderFreeze, HiddenTabIsRebuiltWhenItBecomesActive)
{
    RebuildGate<HiddenTabFreeze> gate;
    int rebuilds = 0;
    const auto show = [&](bool active) {
        if (gate.needsRebuild(HiddenTabFreeze{active}))
            ++rebuilds;
    };
    show(true);
    show(true);
    EXPECT_EQ(rebuilds, 2); // the tab in front is always up to date
    show(false);
    EXPECT_EQ(rebuilds, 3); // the last build before hiding
    show(false);
    show(false);
    EXPECT_EQ(rebuilds, 3);
    show(true);
    EXPECT_EQ(rebuilds, 4);
}

TEST(RenderFreeze, BlockCellIsRebuiltWhenItsKeyOrTheWorkspacePassChanges)
{
    BodyCount workspace;
    RebuildGate<LayoutOnlyFreeze<int>> cell;
    int rebuilds = 0;
    const auto evaluate = [&](int key) {
        if (cell.needsRebuild({workspace.count, key}))
            ++rebuilds;
    };
    evaluate(7);
    evaluate(7); // only the views between the workspace and the cell moved
    EXPECT_EQ(rebuilds, 1);
    ++workspace.count;
    evaluate(7);
    EXPECT_EQ(rebuilds, 2);
    evaluate(8);
    EXPECT_EQ(rebuilds, 3);
    cell.forget();
    evaluate(8);
    EXPECT_EQ(rebuilds, 4);
}
