/*
 * Checks filters that map category keys to keep or delete, and the engine that applies them to
 * weighted combinations. A context pairs the combinations with the member set of each category;
 * the engine returns those that pass, in context order, and their share of the total weight as a
 * percentage. A second filter, the facet, can be applied on top, and a combination has to pass
 * both. The helpers build contexts and filters from card text so that expected results can be
 * written as short lists.
 */
#include "CorvaneCore/board/CategoryMap.h"
#include "CorvaneCore/board/StatFilter.h"
#include "CorvaneCore/board/StatFilterEngine.h"
#include "tests/CorvaneCore/support/CardText.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using namespace corvane;
using namespace corvane::test;

namespace {

using Mode = StatFilterMode;

ComboSet setOf(std::initializer_list<const char*> texts)
{
    ComboSet set;
    for (const char* t : texts)
        set.insert(combo(t));
    return set;
}

StatFilter filterOf(std::initializer_list<std::pair<const char*, Mode>> entries)
{
    StatFilter filter;
    // Entries are applied in order, so a key given twice keeps its last mode.
    for (const auto& [key, mode] : entries)
        filter.set(mode, key);
    return filter;
}

std::vector<std::string> texts(const std::vector<std::pair<HandCombo, double>>& combos)
{
    // Keeps the order but drops the weights, so comparing the result checks order as well as
    // membership.
    std::vector<std::string> result;
    for (const auto& [c, w] : combos)
        result.push_back(c.description());
    return result;
}

// Top pairs on a king-high flop, one of them with a heart, beside an overpair and air.
FilterContext spotContext()
{
    // The weights add up to 1 + 1 + 0.5 + 0.25 = 2.75. The member sets overlap on purpose: onePair
    // contains both top pairs and the overpair, and KhQh is also a flush blocker. One key is
    // present with an empty set, which is a different case from a key that is absent.
    return FilterContext({{combo("KhQh"), 1.0}, {combo("KsJd"), 1.0}, {combo("AcAd"), 0.5}, {combo("8c7c"), 0.25}},
                         {{"topPair", setOf({"KhQh", "KsJd"})},
                          {"overpair", setOf({"AcAd"})},
                          {"onePair", setOf({"KhQh", "KsJd", "AcAd"})},
                          {"facet.flushBlockers", setOf({"KhQh", "8c7c"})},
                          {"facet.unused", ComboSet{}}});
}

TEST(StatFilterTest, ModesAreSetReadAndDropped)
{
    StatFilter filter;
    // Mode none means no entry, so setting it on an absent key leaves a filter equal to a fresh
    // one.
    filter.set(Mode::none, "topPair");
    EXPECT_TRUE(filter.isEmpty());
    EXPECT_EQ(filter, StatFilter());

    filter.set(Mode::keep, "topPair");
    filter.set(Mode::delete_, "flush");
    filter.set(Mode::keep, "set");
    EXPECT_EQ(filter.mode("topPair"), Mode::keep);
    EXPECT_EQ(filter.mode("flush"), Mode::delete_);
    EXPECT_EQ(filter.mode("straight"), Mode::none);
    EXPECT_TRUE(filter.hasKeep());
    EXPECT_EQ(filter.keys(Mode::keep).size(), 2u);
    EXPECT_EQ(filter.keys(Mode::delete_), std::vector<std::string_view>{"flush"});
    EXPECT_TRUE(filter.keys(Mode::none).empty());

    // A new mode replaces the old one and none removes the key. That leaves topPair and flush,
    // both under delete, hence two entries and no keep.
    filter.set(Mode::delete_, "topPair");
    filter.set(Mode::none, "set");
    EXPECT_FALSE(filter.hasKeep());
    EXPECT_EQ(filter.modes().size(), 2u);

    // The constructor drops none entries as well; otherwise two filters with the same effect could
    // compare unequal.
    const StatFilter onlyNone(StatFilter::Modes{{"topPair", Mode::none}, {"set", Mode::none}});
    EXPECT_TRUE(onlyNone.isEmpty());
    EXPECT_FALSE(onlyNone.hasKeep());
    const StatFilter mixed(StatFilter::Modes{{"topPair", Mode::none}, {"set", Mode::keep}});
    EXPECT_EQ(mixed, filterOf({{"set", Mode::keep}}));
}

TEST(StatFilterTest, AllModesInOrder)
{
    EXPECT_EQ(allStatFilterModes, (std::array{Mode::none, Mode::keep, Mode::delete_}));
}

// One row of the table below. The passing list is in context order, and hitPercent is relative to
// the weight of all combinations in the context, not just those the first filter lets through.
struct FilterCase {
    const char* name;
    StatFilter filter;
    StatFilter facet;
    std::vector<std::string> passing;
    double hitPercent;
};

TEST(StatFilterEngineTest, KeepDeleteAndFacet)
{
    // Total weight 2.75.
    const std::vector<FilterCase> cases = {
        {"empty filter passes all", {}, {}, {"KhQh", "KsJd", "AcAd", "8c7c"}, 100},
        {"keep one key", filterOf({{"topPair", Mode::keep}}), {}, {"KhQh", "KsJd"}, 2 / 2.75 * 100},
        {"keep keys are alternatives",
         filterOf({{"topPair", Mode::keep}, {"overpair", Mode::keep}}),
         {},
         {"KhQh", "KsJd", "AcAd"},
         2.5 / 2.75 * 100},
        {"keep without members passes nothing", filterOf({{"straight", Mode::keep}}), {}, {}, 0},
        {"empty member set passes nothing", filterOf({{"facet.unused", Mode::keep}}), {}, {}, 0},
        {"delete wins over keep",
         filterOf({{"onePair", Mode::keep}, {"topPair", Mode::delete_}}),
         {},
         {"AcAd"},
         0.5 / 2.75 * 100},
        {"delete alone", filterOf({{"onePair", Mode::delete_}}), {}, {"8c7c"}, 0.25 / 2.75 * 100},
        {"delete without members deletes nothing",
         filterOf({{"flush", Mode::delete_}}),
         {},
         {"KhQh", "KsJd", "AcAd", "8c7c"},
         100},
        {"facet keep narrows filter keep",
         filterOf({{"topPair", Mode::keep}}),
         filterOf({{"facet.flushBlockers", Mode::keep}}),
         {"KhQh"},
         1 / 2.75 * 100},
        {"facet keep alone", {}, filterOf({{"facet.flushBlockers", Mode::keep}}), {"KhQh", "8c7c"}, 1.25 / 2.75 * 100},
        {"facet delete removes kept",
         filterOf({{"onePair", Mode::keep}}),
         filterOf({{"facet.flushBlockers", Mode::delete_}}),
         {"KsJd", "AcAd"},
         1.5 / 2.75 * 100},
    };
    const FilterContext context = spotContext();
    // Traced for the last row: keeping onePair leaves KhQh, KsJd and AcAd, the facet then deletes
    // KhQh, and KsJd with AcAd weigh 1.5 of 2.75, about 54.5 percent. Where delete meets keep in
    // one filter, onePair minus topPair leaves AcAd, 0.5 of 2.75.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FilterResult result = StatFilterEngine::apply(c.filter, c.facet, context);
        EXPECT_EQ(texts(result.passing), c.passing);
        EXPECT_DOUBLE_EQ(result.hitPercent, c.hitPercent);
        // Without a facet the shorter overload must give the same answer, down to the last bit of
        // the percentage.
        if (c.facet.isEmpty()) {
            const FilterResult plain = StatFilterEngine::apply(c.filter, context);
            EXPECT_EQ(texts(plain.passing), c.passing);
            EXPECT_EQ(plain.hitPercent, result.hitPercent);
        }
    }
}

TEST(StatFilterEngineTest, PassingKeepsWeightsAndOrder)
{
    // The context is a temporary that ends with this statement, so the checks below rely on what
    // the result itself holds.
    const FilterResult result = StatFilterEngine::apply(filterOf({{"onePair", Mode::keep}}), spotContext());
    ASSERT_EQ(result.passing.size(), 3u);
    EXPECT_EQ(result.passing[2].first, combo("AcAd"));
    EXPECT_EQ(result.passing[2].second, 0.5);
}

TEST(StatFilterEngineTest, WeightsCountNotCombinations)
{
    const FilterContext context(
        {{combo("AhAd"), 1.0}, {combo("KhKd"), 1.0 / 3}, {combo("QhQd"), 1.0 / 3}, {combo("JhJd"), 1.0 / 3}},
        {{"overpair", setOf({"AhAd"})}});
    // The pair of aces weighs 1 out of 1 + 3 * 1/3 = 2, so 50 percent; counting combinations would
    // give 1 of 4, or 25. The thirds are not exact in binary, hence the tolerant comparison.
    EXPECT_DOUBLE_EQ(StatFilterEngine::apply(filterOf({{"overpair", Mode::keep}}), context).hitPercent, 50);
}

TEST(StatFilterEngineTest, ZeroWeightsPassButHitNothing)
{
    const FilterContext context({{combo("AhAd"), 0.0}, {combo("KhKd"), 0.0}}, {{"overpair", setOf({"AhAd"})}});
    const FilterResult result = StatFilterEngine::apply(filterOf({{"overpair", Mode::keep}}), context);
    // Membership alone decides who passes. The percentage would be 0 / 0 here and must come out as
    // 0, not NaN.
    EXPECT_EQ(texts(result.passing), std::vector<std::string>{combo("AhAd").description()});
    EXPECT_EQ(result.hitPercent, 0);
    EXPECT_EQ(StatFilterEngine::apply(StatFilter(), context).passing.size(), 2u);
}

TEST(StatFilterEngineTest, NoCombinationsPassNothing)
{
    const FilterContext context({}, {{"overpair", setOf({"AhAd"})}});
    // With an empty list there is nothing to pass and no weight to divide by, whatever the
    // categories or the facet say.
    const FilterResult result = StatFilterEngine::apply(StatFilter(), filterOf({{"x", Mode::keep}}), context);
    EXPECT_TRUE(result.passing.empty());
    EXPECT_EQ(result.hitPercent, 0);
}

TEST(FilterContextTest, TakesTheKeysOfACategoryMapThatHaveMembers)
{
    CategoryMap map;
    // slotOf returns something that may be empty for an unknown name, so dereferencing it directly
    // is valid only for names the map has.
    map.insert(*CategoryMap::slotOf("topPair"), combo("KhQh"));
    map.insert(*CategoryMap::slotOf("flushDraw"), combo("8h7h"));
    map.insert(*CategoryMap::slotOf("highCard"), combo("8h7h"));
    const FilterContext context({{combo("KhQh"), 1.0}, {combo("8h7h"), 1.0}}, map);
    // Three keys received a member, and 8h7h sits under two of them. The size is asserted first
    // because at() throws on a missing key.
    ASSERT_EQ(context.categoryMembers.size(), 3u);
    EXPECT_TRUE(context.categoryMembers.at("flushDraw").contains(combo("8h7h")));
    EXPECT_TRUE(context.categoryMembers.at("highCard").contains(combo("8h7h")));
    EXPECT_EQ(context.categoryMembers.at("topPair").size(), 1);
}

} // namespace
