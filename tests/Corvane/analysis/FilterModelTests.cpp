#include "Corvane/analysis/FilterModel.h"

#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace corvane;
using namespace corvane::test;

namespace {

ComboSet setOf(std::initializer_list<const char*> texts)
{
    ComboSet set;
    for (const char* text : texts)
        set.insert(combo(text));
    return set;
}

// Four combinations of total weight 2.5; "pair" holds the aces, "flush" the suited kings,
// "facet.wet" one ace and one king.
FilterContext context()
{
    return FilterContext(
        {{combo("AsAh"), 1.0}, {combo("AdAc"), 0.5}, {combo("KsQs"), 0.5}, {combo("KhQh"), 0.5}},
        FilterContext::Members{{"pair", setOf({"AsAh", "AdAc"})},
                               {"flush", setOf({"KsQs", "KhQh"})},
                               {"facet.wet", setOf({"AsAh", "KsQs"})}});
}

TEST(FilterModel, WithoutModesNothingPassesButTheContextWeightIsKept)
{
    FilterModel filters;
    filters.update(context(), true);
    EXPECT_FALSE(filters.isActive());
    EXPECT_TRUE(filters.passing().isEmpty());
    EXPECT_TRUE(filters.deleted().isEmpty());
    EXPECT_DOUBLE_EQ(filters.totalWeight(), 2.5);
    EXPECT_DOUBLE_EQ(filters.hitPercent(), 0);

    filters.setMode(StatFilterMode::keep, "pair");
    filters.update(std::nullopt, true);
    EXPECT_FALSE(filters.isActive());
    EXPECT_DOUBLE_EQ(filters.totalWeight(), 0);
}

TEST(FilterModel, KeepAndDeleteModesOfBothFiltersDecideWhatPasses)
{
    FilterModel filters;
    filters.setMode(StatFilterMode::keep, "pair");
    filters.setMode(StatFilterMode::delete_, "flush");
    filters.setMode(StatFilterMode::keep, "facet.wet");
    filters.update(context(), true);

    EXPECT_TRUE(filters.isActive());
    EXPECT_EQ(filters.passing(), setOf({"AsAh"}));
    EXPECT_DOUBLE_EQ(filters.passingWeight(), 1.0);
    EXPECT_DOUBLE_EQ(filters.hitPercent(), 40.0);
    EXPECT_EQ(filters.deleted(), setOf({"KsQs", "KhQh"}));
}

TEST(FilterModel, ADeleteOfAnUnlistedRowDeletesNothingButActivatesTheFilter)
{
    FilterModel filters;
    filters.setMode(StatFilterMode::delete_, "straight");
    filters.update(context(), true);
    EXPECT_TRUE(filters.isActive());
    EXPECT_TRUE(filters.deleted().isEmpty());
    EXPECT_DOUBLE_EQ(filters.passingWeight(), 2.5);
}

TEST(FilterModel, ModeNoneRemovesTheKey)
{
    FilterModel filters;
    filters.setMode(StatFilterMode::keep, "pair");
    EXPECT_EQ(filters.mode("pair"), StatFilterMode::keep);
    filters.setMode(StatFilterMode::none, "pair");
    EXPECT_TRUE(filters.modes().empty());
    EXPECT_EQ(filters.mode("pair"), StatFilterMode::none);
}

TEST(FilterModel, AnUnavailableUpdateStillComputesAndAnnouncesOnlyRealChanges)
{
    FilterModel filters;
    int availabilityChanges = 0;
    QObject::connect(&filters, &FilterModel::filterAvailableChanged, [&] { ++availabilityChanges; });
    EXPECT_TRUE(filters.filterAvailable());

    filters.setMode(StatFilterMode::keep, "pair");
    filters.update(context(), false);
    EXPECT_FALSE(filters.filterAvailable());
    EXPECT_TRUE(filters.isActive());
    EXPECT_DOUBLE_EQ(filters.passingWeight(), 1.5);

    filters.update(context(), false);
    filters.setFilterAvailable(true);
    EXPECT_EQ(availabilityChanges, 2);
    EXPECT_TRUE(filters.isActive());
}

} // namespace
