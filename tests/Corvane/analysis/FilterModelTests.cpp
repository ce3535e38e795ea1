/*
 * Feeds FilterModel small hand-made contexts and checks the sets, weights and signals that come
 * out, then HitLine, which turns the weights into text. A test sets modes by row key, hands a
 * context to update() and reads the results after it; where a mode changes later, update() runs
 * again before the sets are read. Keys starting with "facet." form one filter and the other keys a
 * second one, and a combo has to get through both.
 */
#include "Corvane/analysis/FilterModel.h"
#include "Corvane/analysis/HitLine.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

// Four combinations of total weight 2.5; "pair" holds the aces, "flush" the suited kings,
// "facet.wet" one ace and one king.
FilterContext filterContext()
{
    // The rows cross on purpose: "facet.wet" shares AsAh with "pair" and KsQs with "flush", so a
    // union taken where an intersection is due gives a different set and a different weight.
    return FilterContext({{combo("AsAh"), 1.0}, {combo("AdAc"), 0.5}, {combo("KsQs"), 0.5}, {combo("KhQh"), 0.5}},
                         FilterContext::Members{{"pair", setOf({"AsAh", "AdAc"})},
                                                {"flush", setOf({"KsQs", "KhQh"})},
                                                {"facet.wet", setOf({"AsAh", "KsQs"})}});
}

// An empty passing set here means that no filter is at work, not that every combo was rejected, so
// a reader has to ask isActive() before trusting the set.
TEST(FilterModel, WithoutModesNothingPassesButTheContextWeightIsKept)
{
    FilterModel filters;
    filters.update(filterContext(), true);
    EXPECT_FALSE(filters.isActive());
    EXPECT_TRUE(filters.passing().isEmpty());
    EXPECT_TRUE(filters.deleted().isEmpty());
    EXPECT_DOUBLE_EQ(filters.totalWeight(), 2.5);
    EXPECT_DOUBLE_EQ(filters.hitPercent(), 0);

    // A mode alone does not activate the filter. Without a context there are no members to compare
    // with, and the total drops from 2.5 to 0 instead of keeping the earlier weight.
    filters.setMode(StatFilterMode::keep, "pair");
    filters.update(std::nullopt, true);
    EXPECT_FALSE(filters.isActive());
    EXPECT_DOUBLE_EQ(filters.totalWeight(), 0);
}

// Keeping "pair" leaves AsAh and AdAc, keeping "facet.wet" leaves AsAh and KsQs, so AsAh alone
// gets through both: 1.0 of 2.5 is 40 percent.
TEST(FilterModel, KeepAndDeleteModesOfBothFiltersDecideWhatPasses)
{
    FilterModel filters;
    filters.setMode(StatFilterMode::keep, "pair");
    filters.setMode(StatFilterMode::delete_, "flush");
    filters.setMode(StatFilterMode::keep, "facet.wet");
    filters.update(filterContext(), true);

    EXPECT_TRUE(filters.isActive());
    EXPECT_EQ(filters.passing(), setOf({"AsAh"}));
    EXPECT_DOUBLE_EQ(filters.passingWeight(), 1.0);
    EXPECT_DOUBLE_EQ(filters.hitPercent(), 40.0);
    // Deleted combos come from the whole delete row, so KhQh is listed although neither keep row
    // holds it.
    EXPECT_EQ(filters.deleted(), setOf({"KsQs", "KhQh"}));
}

// A key the context has no members for counts as an empty row, not as an error. With no keep row
// to narrow the result, everything that is not deleted passes, here the full 2.5.
TEST(FilterModel, ADeleteOfAnUnlistedRowDeletesNothingButActivatesTheFilter)
{
    FilterModel filters;
    filters.setMode(StatFilterMode::delete_, "straight");
    filters.update(filterContext(), true);
    EXPECT_TRUE(filters.isActive());
    EXPECT_TRUE(filters.deleted().isEmpty());
    EXPECT_DOUBLE_EQ(filters.passingWeight(), 2.5);
}

// The mode none is never stored: setting it erases the entry, and mode() answers none for a key
// that has no entry. That keeps an empty map equal to having no filters.
TEST(FilterModel, ModeNoneRemovesTheKey)
{
    FilterModel filters;
    filters.setMode(StatFilterMode::keep, "pair");
    EXPECT_EQ(filters.mode("pair"), StatFilterMode::keep);
    filters.setMode(StatFilterMode::none, "pair");
    EXPECT_TRUE(filters.modes().empty());
    EXPECT_EQ(filters.mode("pair"), StatFilterMode::none);
}

// Availability is a flag beside the results, not a gate before them: 1.0 + 0.5 is still computed
// for "pair" while the flag is false.
TEST(FilterModel, AnUnavailableUpdateStillComputesAndAnnouncesOnlyRealChanges)
{
    FilterModel filters;
    int availabilityChanges = 0;
    QObject::connect(&filters, &FilterModel::filterAvailableChanged, [&] { ++availabilityChanges; });
    EXPECT_TRUE(filters.filterAvailable());

    filters.setMode(StatFilterMode::keep, "pair");
    filters.update(filterContext(), false);
    EXPECT_FALSE(filters.filterAvailable());
    EXPECT_TRUE(filters.isActive());
    EXPECT_DOUBLE_EQ(filters.passingWeight(), 1.5);

    // Repeating false is silent, so the count reaches 2 from the first drop to false and the
    // return to true. The return leaves the computed results in place.
    filters.update(filterContext(), false);
    filters.setFilterAvailable(true);
    EXPECT_EQ(availabilityChanges, 2);
    EXPECT_TRUE(filters.isActive());
}

} // namespace

namespace {

TEST(FilterModel, OnlyFacetKeysLetTheFacetFilterDecide)
{
    FilterModel filters;
    filters.setMode(StatFilterMode::keep, "facet.wet");
    filters.update(filterContext(), true);
    EXPECT_EQ(filters.passing(), setOf({"AsAh", "KsQs"}));
    EXPECT_DOUBLE_EQ(filters.passingWeight(), 1.5);
    EXPECT_DOUBLE_EQ(filters.hitPercent(), 60.0);

    // One key holds one mode, so the delete replaces the keep set above and the passing set turns
    // into its complement within the context.
    filters.setMode(StatFilterMode::delete_, "facet.wet");
    filters.update(filterContext(), true);
    EXPECT_EQ(filters.passing(), setOf({"AdAc", "KhQh"}));
    EXPECT_EQ(filters.deleted(), setOf({"AsAh", "KsQs"}));
}

// AsAh lies in both delete rows and is counted once. Delete wins over keep: "flush" holds KsQs and
// KhQh, but KsQs is deleted through "facet.wet", which leaves KhQh.
TEST(FilterModel, DeletedIsTheUnionOfEveryDeleteRowOfBothFilters)
{
    FilterModel filters;
    filters.setMode(StatFilterMode::delete_, "pair");
    filters.setMode(StatFilterMode::delete_, "facet.wet");
    filters.setMode(StatFilterMode::keep, "flush");
    filters.update(filterContext(), true);
    EXPECT_EQ(filters.deleted(), setOf({"AsAh", "AdAc", "KsQs"}));
    EXPECT_EQ(filters.passing(), setOf({"KhQh"}));
}

// Unlike the availability signal, resultsChanged is not compared with the previous state: the
// identical second update and the one without a context count as well, which makes 3.
TEST(FilterModel, EveryUpdateAnnouncesItsResults)
{
    FilterModel filters;
    int results = 0;
    QObject::connect(&filters, &FilterModel::resultsChanged, [&] { ++results; });
    filters.update(filterContext(), true);
    filters.update(filterContext(), true);
    filters.update(std::nullopt, true);
    EXPECT_EQ(results, 3);
}

// The earlier "pair" is gone because the new map replaces the old one instead of merging with it.
// The whole replacement is announced once, so the count is 2 together with setMode().
TEST(FilterModel, SetModesReplacesEveryModeAndDropsNone)
{
    FilterModel filters;
    int announced = 0;
    QObject::connect(&filters, &FilterModel::modesChanged, [&] { ++announced; });
    filters.setMode(StatFilterMode::keep, "pair");
    filters.setModes({{"flush", StatFilterMode::delete_}, {"facet.wet", StatFilterMode::none}});
    EXPECT_EQ(filters.modes(), (FilterModel::Modes{{"flush", StatFilterMode::delete_}}));
    EXPECT_EQ(announced, 2);
}

// The state is read after each single step, so the order matters: modes without a context wait, a
// context makes them active, and a false availability comes before both.
TEST(FilterModel, TheBlockStateFollowsAvailabilityModesAndTheLastUpdate)
{
    using State = FilterModel::BlockState;
    FilterModel filters;
    EXPECT_EQ(filters.blockState(), State::empty);

    filters.setMode(StatFilterMode::keep, "pair");
    EXPECT_EQ(filters.blockState(), State::waiting);
    filters.update(filterContext(), true);
    EXPECT_EQ(filters.blockState(), State::active);
    filters.update(std::nullopt, true);
    EXPECT_EQ(filters.blockState(), State::waiting);
    filters.update(std::nullopt, false);
    EXPECT_EQ(filters.blockState(), State::unavailable);

    // Clearing the last key goes back to the empty state.
    filters.update(filterContext(), true);
    // No update() follows, so the state has to look at the modes themselves and not just at the
    // last results.
    filters.setMode(StatFilterMode::none, "pair");
    EXPECT_EQ(filters.blockState(), State::empty);
    // The numeric values are pinned as well, so reordering the enumerators fails here.
    EXPECT_EQ(int(State::unavailable), 0);
    EXPECT_EQ(int(State::active), 3);
}

// The active state gives no message at all, which tells the caller to show the hit line in its
// place.
TEST(FilterModel, EachBlockStateHasItsMessageAndTheActiveOneTheHitLine)
{
    using State = FilterModel::BlockState;
    EXPECT_EQ(filtersBlockMessage(State::unavailable),
              u"Filters and highlights are unavailable while the board has a ? card."_s);
    EXPECT_EQ(filtersBlockMessage(State::empty),
              u"No filters. Click a row in Analysis to keep its hands, click again to drop them."_s);
    EXPECT_EQ(filtersBlockMessage(State::waiting), u"These filters need a flop."_s);
    EXPECT_EQ(filtersBlockMessage(State::active), std::nullopt);
}

// A context whose valid weight is the given total, all of it passing a keep of "all".
FilterContext weighing(std::initializer_list<std::pair<const char*, double>> combos)
{
    std::vector<FilterContext::WeightedCombo> valid;
    ComboSet all;
    for (const auto& [text, weight] : combos) {
        valid.emplace_back(combo(text), weight);
        all.insert(combo(text));
    }
    return FilterContext(std::move(valid), FilterContext::Members{{"all", all}});
}

// The noun follows the total, not the passing weight or the number of combos: two halves add up to
// 1 and read "combo", while a single half reads "combos". Whole weights lose their decimals, the
// percentage keeps one.
TEST(HitLine, ShowsThePercentAndThePassingOverTheTotalWeight)
{
    struct Case {
        FilterContext context;
        const char* mode;
        QString percent;
        QString count;
    };
    const Case cases[] = {
        {filterContext(), "pair", u"60.0%"_s, u"1.5 / 2.5 combos"_s},
        {weighing({{"AsAh", 1.0}}), "all", u"100.0%"_s, u"1 / 1 combo"_s},
        {weighing({{"AsAh", 0.5}, {"AdAc", 0.5}}), "all", u"100.0%"_s, u"1 / 1 combo"_s},
        {weighing({{"AsAh", 0.5}}), "all", u"100.0%"_s, u"0.5 / 0.5 combos"_s},
        {filterContext(), "straight", u"0.0%"_s, u"0 / 2.5 combos"_s},
    };
    for (const Case& c : cases) {
        // A new model for each case keeps the mode of one case from filtering the next.
        FilterModel filters;
        filters.setMode(StatFilterMode::keep, c.mode);
        filters.update(c.context, true);
        const HitLine line(filters);
        EXPECT_EQ(line.percentText, c.percent) << c.mode;
        EXPECT_EQ(line.countText, c.count) << c.mode;
    }
    // Lines compare by their content, and a model that was never updated divides nothing by
    // nothing yet still gives a readable count.
    EXPECT_EQ(HitLine(FilterModel()), HitLine(FilterModel()));
    EXPECT_EQ(HitLine(FilterModel()).countText, u"0 / 0 combos"_s);
}

} // namespace
