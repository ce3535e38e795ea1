/*
 * Checks how HighlightModel turns a hovered row and a set of pinned rows into the combos to light
 * up. The keys live in the highlight model, while the members behind them come from the context
 * last given to the attached FilterModel. A changed context does not reach the sets by itself: the
 * tests call recompute() or clearKeys() after it. Throughout, no set (nullopt) and an empty set
 * are different answers.
 */
#include "Corvane/analysis/HighlightModel.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

using namespace corvane;
using namespace corvane::test;

namespace {

// "pair" and "set" hold the same aces, "flush" two suited kings.
FilterContext highlightContext()
{
    // Two keys with equal members make it possible to change the key without changing the combos,
    // which the republishing test relies on.
    return FilterContext({{combo("AsAh"), 1.0}, {combo("KsQs"), 1.0}, {combo("KhQh"), 1.0}},
                         FilterContext::Members{
                             {"pair", setOf({"AsAh"})}, {"set", setOf({"AsAh"})}, {"flush", setOf({"KsQs", "KhQh"})}});
}

// The filter is declared before the highlight model that points to it, so it is destroyed after
// it.
class HighlightModelTest : public ::testing::Test {
protected:
    HighlightModelTest()
    {
        // The context and the filter are in place before the counters are connected, so the counts
        // start at zero whatever the setup announces.
        filters.update(highlightContext(), true);
        highlight.setFilter(&filters);
        QObject::connect(&highlight, &HighlightModel::peekCombosChanged, [this] { ++peekChanges; });
        QObject::connect(&highlight, &HighlightModel::stickyCombosChanged, [this] { ++stickyChanges; });
    }

    FilterModel filters;
    HighlightModel highlight;
    int peekChanges = 0;
    int stickyChanges = 0;
};

// Moving between rows can deliver the enter of the new row before the leave of the old one. A
// leave therefore clears the hover only when its key is the current one; otherwise leaving "pair"
// would put out "flush".
TEST_F(HighlightModelTest, HoverLightsTheRowAndALateLeaveOfAnotherRowKeepsTheNewerHover)
{
    highlight.hover(true, "pair");
    EXPECT_EQ(highlight.peekCombos(), setOf({"AsAh"}));

    highlight.hover(true, "flush");
    highlight.hover(false, "pair");
    EXPECT_EQ(highlight.hoverKey(), "flush");
    EXPECT_EQ(highlight.peekCombos(), setOf({"KsQs", "KhQh"}));

    highlight.hover(false, "flush");
    EXPECT_EQ(highlight.hoverKey(), std::nullopt);
    EXPECT_EQ(highlight.peekCombos(), std::nullopt);
}

// The row is known to be hovered or pinned, it just matches nothing. An empty set says so, while
// none would mean that no highlight is asked for.
TEST_F(HighlightModelTest, ARowWithoutMembersGivesAnEmptySetNotNone)
{
    highlight.hover(true, "straight");
    ASSERT_TRUE(highlight.peekCombos().has_value());
    EXPECT_TRUE(highlight.peekCombos()->isEmpty());

    highlight.toggleSticky("straight");
    ASSERT_TRUE(highlight.stickyCombos().has_value());
    EXPECT_TRUE(highlight.stickyCombos()->isEmpty());
}

TEST_F(HighlightModelTest, PinnedRowsUniteAndUnpinningTheLastGivesNone)
{
    highlight.toggleSticky("pair");
    highlight.toggleSticky("flush");
    EXPECT_EQ(highlight.stickyKeys(), (HighlightModel::Keys{"flush", "pair"}));
    EXPECT_EQ(highlight.stickyCombos(), setOf({"AsAh", "KsQs", "KhQh"}));

    // Unpinning rebuilds the union from the keys that remain, so AsAh stays lit through "pair"
    // until that key goes too.
    highlight.toggleSticky("flush");
    EXPECT_EQ(highlight.stickyCombos(), setOf({"AsAh"}));
    highlight.toggleSticky("pair");
    EXPECT_TRUE(highlight.stickyKeys().empty());
    EXPECT_EQ(highlight.stickyCombos(), std::nullopt);
}

TEST_F(HighlightModelTest, NothingChangesWhileTheFilterIsUnavailable)
{
    highlight.toggleSticky("pair");
    highlight.hover(true, "pair");
    filters.update(std::nullopt, false);
    // The counts are taken after the update that drops the context, so the comparison below covers
    // the four refused calls alone.
    const int peeks = peekChanges;
    const int stickies = stickyChanges;

    highlight.hover(true, "flush");
    highlight.hover(false, "pair");
    highlight.toggleSticky("pair");
    highlight.toggleSticky("flush");
    EXPECT_EQ(highlight.hoverKey(), "pair");
    EXPECT_EQ(highlight.stickyKeys(), (HighlightModel::Keys{"pair"}));
    // Not even a recompute: the sets still show the last context's members.
    EXPECT_EQ(highlight.peekCombos(), setOf({"AsAh"}));
    EXPECT_EQ(peekChanges, peeks);
    EXPECT_EQ(stickyChanges, stickies);

    // The pipeline's own recompute sees that the context is gone.
    highlight.clearKeys();
    EXPECT_EQ(highlight.peekCombos(), std::nullopt);
    EXPECT_EQ(highlight.stickyCombos(), std::nullopt);
}

// Signals follow the combos, not the keys. Moving from "pair" to "set" changes the hover key but
// still lights AsAh, so the peek count stays at 1 until "flush" brings other combos.
TEST_F(HighlightModelTest, TheSetsAreRepublishedOnlyWhenTheyChange)
{
    highlight.hover(true, "pair");
    highlight.hover(true, "set");
    highlight.recompute();
    EXPECT_EQ(peekChanges, 1);

    highlight.toggleSticky("pair");
    highlight.toggleSticky("set");
    // A context with equal content followed by a recompute is no change either.
    filters.update(highlightContext(), true);
    highlight.recompute();
    EXPECT_EQ(stickyChanges, 1);

    highlight.hover(true, "flush");
    EXPECT_EQ(peekChanges, 2);
}

// Keys chosen before a filter is attached are kept: once it is set and recompute() runs, the
// earlier hover of "flush" gives its two kings.
TEST(HighlightModel, WithoutAFilterTheKeysWorkAndTheSetsStayNone)
{
    HighlightModel highlight;
    highlight.toggleSticky("pair");
    highlight.hover(true, "flush");
    EXPECT_EQ(highlight.stickyKeys(), (HighlightModel::Keys{"pair"}));
    EXPECT_EQ(highlight.hoverKey(), "flush");
    EXPECT_EQ(highlight.peekCombos(), std::nullopt);
    EXPECT_EQ(highlight.stickyCombos(), std::nullopt);

    // A filter that goes away is no filter at all.
    auto filters = std::make_unique<FilterModel>();
    filters->update(highlightContext(), true);
    highlight.setFilter(filters.get());
    highlight.recompute();
    EXPECT_EQ(highlight.peekCombos(), setOf({"KsQs", "KhQh"}));
    // Destroying the filter clears the model's pointer to it, so the next recompute() sees no
    // filter instead of a dangling one.
    filters.reset();
    highlight.recompute();
    EXPECT_EQ(highlight.filter(), nullptr);
    EXPECT_EQ(highlight.peekCombos(), std::nullopt);
}

// This filter never had an update(), so members cannot be looked up and the answer is none, unlike
// a row without members in a context that exists.
TEST(HighlightModel, AFilterWithoutContextGivesNoSets)
{
    FilterModel filters;
    HighlightModel highlight;
    highlight.setFilter(&filters);
    highlight.hover(true, "pair");
    highlight.toggleSticky("pair");
    EXPECT_EQ(highlight.peekCombos(), std::nullopt);
    EXPECT_EQ(highlight.stickyCombos(), std::nullopt);
}

} // namespace
