/*
 * Checks the one-line texts that sum up a spot's board, range groups and filters. The tests
 * compare whole strings, so symbols, separators and plurals are fixed along with the numbers. The
 * filters test takes one model through its states in order, with the modes set early on still
 * counting after the context arrives.
 */
#include "Corvane/analysis/FilterModel.h"
#include "Corvane/spots/BlockSummaryLines.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

TEST(BlockSummaryLines, TheBoardLineWritesCardsWithSuitSymbolsAndTheUnknownCard)
{
    // Empty slots and the unreadable "x" leave no gap in the line, while "?" is written out as a
    // card.
    const struct {
        std::vector<std::string> board;
        QString expected;
    } cases[] = {
        {{"As", "Kd", "?", "", ""}, u"A♠ K♦ ?"_s},
        {{"", "", "", "", ""}, u"no cards yet"_s},
        {{}, u"no cards yet"_s},
        {{"Th", "", "2c", "x", ""}, u"T♥ 2♣"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(boardSummaryLine(c.board), c.expected);
}

TEST(BlockSummaryLines, TheGroupsLineCountsGroupsAndTheirUnblockedCombinations)
{
    EXPECT_EQ(groupsSummaryLine({}, 0), u"no groups yet"_s);

    RangeGroup aces;
    aces.cells = {AA};
    aces.frequency = 0.5;
    RangeGroup kings;
    kings.cells = {KK};
    const std::vector<RangeGroup> groups{aces, kings};
    // Six combinations of aces at 0.5 and six of kings at the default weight of 1 give 3 + 6 = 9.
    EXPECT_EQ(groupsSummaryLine(groups, 0), u"2 groups · 9 combos"_s);
    // The ace of spades blocks three of the aces' six combinations.
    EXPECT_EQ(groupsSummaryLine(groups, cards({"As"})), u"2 groups · 7.5 combos"_s);
    // With three kings dead no pair of kings is left, yet the group is still counted, here in the
    // singular.
    EXPECT_EQ(groupsSummaryLine(std::vector<RangeGroup>{kings}, cards({"Ks", "Kh", "Kd"})), u"1 group · 0 combos"_s);
}

// Twenty-five combinations of weight 0.5 in the row "pair".
FilterContext pairContext()
{
    std::vector<FilterContext::WeightedCombo> combos;
    ComboSet members;
    for (int index = 0; index < 25; ++index) {
        combos.emplace_back(HandCombo::fromIndex(index), 0.5);
        members.insert(HandCombo::fromIndex(index));
    }
    return FilterContext(std::move(combos), FilterContext::Members{{"pair", members}});
}

TEST(BlockSummaryLines, TheFiltersLineFollowsAvailabilityModesAndActivity)
{
    FilterModel filters;
    EXPECT_EQ(filtersStatusLine(filters), u"none active"_s);

    filters.setMode(StatFilterMode::keep, "pair");
    filters.setMode(StatFilterMode::keep, "set");
    EXPECT_EQ(filtersStatusLine(filters), u"2 waiting for a flop"_s);

    filters.update(pairContext(), true);
    // Both modes count as active although the context has members only for "pair", and 25 × 0.5
    // gives the 12.5.
    EXPECT_EQ(filtersStatusLine(filters), u"2 active · 12.5 combos hit"_s);

    filters.update(std::nullopt, false);
    EXPECT_EQ(filtersStatusLine(filters), u"unavailable with a ? card"_s);
}

} // namespace
