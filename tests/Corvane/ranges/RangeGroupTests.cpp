/*
 * Checks how groups laid over a range decide its final weights, and how groups are counted, named,
 * stored and compared. Order in the list is what matters: the first group holding a cell owns it,
 * its suit rule picks the combinations that stay, and its frequency becomes their weight. The
 * counts follow the same ownership, so a group gets no combinations from cells an earlier group
 * holds. A group is turned into a stored record and back, and the way back repairs values that are
 * out of range.
 */
#include "Corvane/ranges/ClassMeta.h"
#include "Corvane/ranges/RangeGroup.h"
#include "CorvanePersistence/library/RangeGroupModel.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

// With just a name and cells, the group admits every combination of its cells at full weight.
RangeGroup group(QString name, std::set<int> cells, double frequency = 1.0, SuitRule rule = {})
{
    RangeGroup g;
    g.name = std::move(name);
    g.cells = std::move(cells);
    g.frequency = frequency;
    g.suitRule = rule;
    return g;
}

// Admits combinations with at least one spade: three of the six AA, but only AsKs among the four
// AKs. The last braces are the excluded suits, none here.
SuitRule spades()
{
    return {SuitRuleScope::contains, {Suit::spades}, {}};
}

WeightedRange everyCombination(double weight)
{
    WeightedRange range;
    for (int i = 0; i < COMBO_NB; ++i)
        range.setAt(i, weight);
    return range;
}

} // namespace

TEST(RangeGroup, ANewGroupHasAFreshIdAndTheDefaults)
{
    const RangeGroup a;
    const RangeGroup b;
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.frequency, 1.0);
    EXPECT_EQ(a.suitRule, SuitRule{});
    EXPECT_FALSE(a.isHighlighted || a.isCollapsed || a.isLocked);
}

TEST(RangeGroup, WithoutGroupsTheRangeComesBackUnchanged)
{
    WeightedRange range;
    range.set(combo("AsKs"), 0.4);
    EXPECT_EQ(RangeGroup::applySuitRules(range, {}), range);
}

TEST(RangeGroup, TheFirstGroupHoldingACellDecidesAllItsCombinations)
{
    // The earlier group keeps only the spade combinations of AA at 0.5; the later one would
    // admit all of AA at 1 and also holds AKs, which nobody earlier holds.
    const std::vector<RangeGroup> groups{group(u"First"_s, {AA}, 0.5, spades()), group(u"Second"_s, {AA, AKs})};
    // The incoming 0.2 equals no group frequency, so each weight in the result shows whether a
    // group set it or it passed through.
    const WeightedRange composed = RangeGroup::applySuitRules(everyCombination(0.2), groups);

    for (const int index : ClassMeta::cellCombos(AA)) {
        const HandCombo c = HandCombo::fromIndex(index);
        SCOPED_TRACE(c.description());
        // Combinations without a spade drop to 0. They don't fall through to the second group,
        // although it would admit them.
        EXPECT_EQ(composed[c], spades().admits(c) ? 0.5 : 0.0);
    }
    for (const int index : ClassMeta::cellCombos(AKs))
        EXPECT_EQ(composed.weightAt(index), 1.0);
    // A cell no group holds keeps its incoming weight.
    EXPECT_EQ(composed[combo("KsKh")], 0.2);
}

TEST(RangeGroup, CompositionSkipsCellsOffTheGridAndHoldsFrequenciesToTheWeightRule)
{
    // Cells run from 0 to 168, so -5, 169 and 5000 are ignored and AKs still counts. A frequency
    // of 1.7 is held to 1, and one that isn't a number becomes 0.
    const std::vector<RangeGroup> groups{group(u"Odd"_s, {-5, 169, 5000, AKs}, 1.7),
                                         group(u"Nan"_s, {AA}, std::numeric_limits<double>::quiet_NaN())};
    const WeightedRange composed = RangeGroup::applySuitRules(everyCombination(0.3), groups);
    EXPECT_EQ(composed[combo("AsKs")], 1.0);
    EXPECT_EQ(composed[combo("AsAh")], 0.0);
    // The six AA combinations fell to weight 0 and no longer count towards the size; the rest
    // remain.
    EXPECT_EQ(composed.size(), COMBO_NB - 6);
}

TEST(RangeGroup, OwnerIsTheFirstGroupInListOrder)
{
    const std::vector<RangeGroup> groups{group(u"A"_s, {AKs}), group(u"B"_s, {AA, AKs})};
    // Pointers are compared: the result points into the list passed in, so it is good only as long
    // as that list is.
    EXPECT_EQ(RangeGroup::groups(AKs, groups), &groups[0]);
    EXPECT_EQ(RangeGroup::groups(AA, groups), &groups[1]);
    EXPECT_EQ(RangeGroup::groups(AKo, groups), nullptr);
}

TEST(RangeGroup, CountLineShowsHandsCombosAndCellsOfHigherGroups)
{
    // Ten suited cells of its own (40 combinations) and two that the first group owns.
    std::set<int> cells{14, 15};
    for (int c = 1; c <= 10; ++c)
        cells.insert(c);
    const std::vector<RangeGroup> groups{group(u"Top"_s, {14, 15}), group(u"Wide"_s, cells)};
    // Hands count all twelve cells, owned or not. Combos count the ten owned ones, 10 * 4 = 40;
    // cells 14 and 15 belong to the first group.
    EXPECT_EQ(RangeGroup::countLine(groups[1], groups, 0), u"12 hands \u00B7 40 combos \u00B7 2 in a higher group"_s);
    EXPECT_EQ(RangeGroup::memberCounts(groups[1], groups, 0), (RangeGroup::MemberCounts{40, 0}));

    const std::vector<RangeGroup> pair{group(u"Aces"_s, {AA})};
    EXPECT_EQ(RangeGroup::countLine(pair[0], pair, 0), u"1 hand \u00B7 6 combos"_s);

    const std::vector<RangeGroup> twice{group(u"A"_s, {AA}), group(u"B"_s, {AA})};
    EXPECT_EQ(RangeGroup::countLine(twice[1], twice, 0), u"1 hand \u00B7 0 combos \u00B7 1 in a higher group"_s);
}

TEST(RangeGroup, BlockedCardsAndFrequencyWeighTheCounts)
{
    const std::vector<RangeGroup> aces{group(u"Aces"_s, {AA})};
    // The first number is what the rule keeps before blocking, the second how many of those are
    // blocked. The ace of spades is in three of the six AA.
    EXPECT_EQ(RangeGroup::memberCounts(aces[0], aces, cards({"As"})), (RangeGroup::MemberCounts{6, 3}));
    EXPECT_EQ(RangeGroup::countLine(aces[0], aces, cards({"As"})), u"1 hand \u00B7 3 combos"_s);
    EXPECT_EQ(RangeGroup::countHelp(aces[0], aces, cards({"As"})),
              u"6 combos by its rule \u00B7 3 blocked by the board or dead cards"_s);

    const std::vector<RangeGroup> half{group(u"Half"_s, {AA}, 0.5)};
    // The line weighs combos by frequency: 6 * 0.5 = 3 here, and 6 * 0.25 = 1.5 below, shown with
    // its fraction.
    EXPECT_EQ(RangeGroup::countLine(half[0], half, 0), u"1 hand \u00B7 3 combos"_s);
    const std::vector<RangeGroup> quarter{group(u"Quarter"_s, {AA}, 0.25)};
    EXPECT_EQ(RangeGroup::countLine(quarter[0], quarter, 0), u"1 hand \u00B7 1.5 combos"_s);
}

TEST(RangeGroup, CountHelpOfARuleThatKeepsOneCombo)
{
    const std::vector<RangeGroup> one{group(u"One"_s, {AKs}, 1.0, spades())};
    // One combo takes the singular, while the help text still names a blocked count of zero.
    EXPECT_EQ(RangeGroup::countHelp(one[0], one, 0),
              u"1 combo by its rule \u00B7 0 blocked by the board or dead cards"_s);
    EXPECT_EQ(RangeGroup::countLine(one[0], one, 0), u"1 hand \u00B7 1 combo"_s);
}

TEST(RangeGroup, DefaultNameTakesTheFirstFreeNumber)
{
    EXPECT_EQ(RangeGroup::defaultName({}), u"Group 1"_s);
    EXPECT_EQ(RangeGroup::defaultName(std::vector{group(u"Group 1"_s, {}), group(u"Group 3"_s, {})}), u"Group 2"_s);
    // Names must match exactly to take up a number: "group 2" with a small g leaves 2 free.
    EXPECT_EQ(RangeGroup::defaultName(
                  std::vector{group(u"Group 1"_s, {}), group(u"group 2"_s, {}), group(u"Group  3"_s, {})}),
              u"Group 2"_s);
    EXPECT_EQ(RangeGroup::defaultName(std::vector{group(u"Group 1"_s, {}), group(u"Group 2"_s, {})}), u"Group 3"_s);
}

TEST(RangeGroup, ADamagedRecordIsRepairedOnRestore)
{
    // The unknown scope "other" becomes contains. Of suits 7, 2, 0, 2 only 0 and 2 are valid,
    // spades and diamonds, with the repeat dropped; of the excluded -1 and 3, clubs remain. Cells
    // 200 and -3 lie off the grid.
    const RangeGroupModel record(Uuid::random(), "Wide", 3, 1.7, "other", {7, 2, 0, 2}, {-1, 3}, {200, 14, 5, -3}, 11,
                                 true, false, true, 1);
    const RangeGroup restored = RangeGroup::fromRecord(record);
    EXPECT_EQ(restored.id, record.id());
    EXPECT_EQ(restored.name, u"Wide"_s);
    EXPECT_EQ(restored.frequency, 1.0);
    EXPECT_EQ(restored.cells, (std::set<int>{5, 14}));
    EXPECT_EQ(restored.suitRule, (SuitRule{SuitRuleScope::contains, {Suit::spades, Suit::diamonds}, {Suit::clubs}}));
    EXPECT_EQ(restored.colorIndex, 11);
    EXPECT_TRUE(restored.isHighlighted);
    EXPECT_FALSE(restored.isCollapsed);
    EXPECT_TRUE(restored.isLocked);

    // Below the range or not a number gives 0, whereas 1.7 above was brought down to 1.
    for (const double frequency : {std::nan(""), -0.5}) {
        const RangeGroupModel bad(Uuid::random(), "", 0, frequency, "excludes", {}, {}, {}, 0, false, false, false, 1);
        EXPECT_EQ(RangeGroup::fromRecord(bad).frequency, 0.0);
        EXPECT_EQ(RangeGroup::fromRecord(bad).suitRule.scope, SuitRuleScope::excludes);
    }
}

TEST(RangeGroup, RecordHoldsSortedFieldsAndRestoresTheSameGroup)
{
    RangeGroup original = group(u"Bluffs \u2660"_s, {40, 3, 27}, 0.35,
                                SuitRule{SuitRuleScope::highCard, {Suit::clubs, Suit::hearts}, {Suit::spades}});
    original.colorIndex = 5;
    original.isCollapsed = true;
    const std::shared_ptr<RangeGroupModel> record = original.makeRecord(2);
    EXPECT_EQ(record->orderIndex(), 2);
    EXPECT_EQ(record->scopeRaw(), "highCard");
    // Suits are stored as numbers in rising order, hearts 1 before clubs 3, whatever order the
    // rule listed them in.
    EXPECT_EQ(record->suitsRaw(), (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(record->excludedRaw(), (std::vector<std::int64_t>{0}));
    EXPECT_EQ(record->cellKeys(), (std::vector<std::int64_t>{3, 27, 40}));
    EXPECT_EQ(record->schemaVersion(), 1);
    // Equality covers the id as well, so the restored group is the same group and not a lookalike
    // with a fresh id.
    EXPECT_EQ(RangeGroup::fromRecord(*record), original);
}

TEST(RangeGroup, EqualGroupsHashAlike)
{
    const RangeGroup a = group(u"A"_s, {1, 2}, 0.5, spades());
    RangeGroup b = a;
    EXPECT_EQ(std::hash<RangeGroup>{}(a), std::hash<RangeGroup>{}(b));
    // The copy shares its id with the first, so this flag alone makes them unequal, and the set
    // below keeps both.
    b.isLocked = true;
    EXPECT_NE(a, b);
    const std::unordered_set<RangeGroup> set{a, b};
    EXPECT_EQ(set.size(), 2u);
}
