/*
 * Tests a bit set of hole-card combinations and the map that files such sets under category keys.
 * Combinations go in by their index and come out in index order, whatever the order of insertion.
 * The map is addressed by slot when inserting and by text key when looking up, so its tests also
 * pin which slot each key leads to.
 */
#include "CorvaneCore/board/CategoryMap.h"
#include "CorvaneCore/cards/ComboSet.h"
#include "tests/CorvaneCore/support/Asserts.h"
#include "tests/CorvaneCore/support/CardText.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;
using namespace corvane::test;

TEST(ComboSet, InsertsAndIteratesByComboIndex)
{
    ComboSet set;
    EXPECT_TRUE(set.isEmpty());
    EXPECT_EQ(set.begin(), set.end());
    const HandCombo lowest = HandCombo::fromIndex(0);
    const HandCombo highest = HandCombo::fromIndex(COMBO_NB - 1);
    // Six inserts make five members, because Ah Kd comes twice. Index 64 is the first bit of the
    // second 64-bit word, so iteration has to cross a word boundary correctly.
    for (HandCombo c : {combo("Ah Kd"), highest, lowest, combo("7c 2s"), combo("Ah Kd"), HandCombo::fromIndex(64)})
        set.insert(c);
    EXPECT_EQ(set.size(), 5);
    EXPECT_FALSE(set.isEmpty());
    EXPECT_TRUE(set.contains(highest));
    EXPECT_FALSE(set.contains(combo("Ah Kh")));
    std::vector<int> indexes;
    for (HandCombo c : set)
        indexes.push_back(c.index());
    EXPECT_EQ(indexes, (std::vector<int>{0, 64, combo("7c 2s").index(), combo("Ah Kd").index(), COMBO_NB - 1}));
}

TEST(CategoryMap, KeysAreFieldMapKeysAndGroupKeys)
{
    std::vector<std::string_view> keys;
    // A slot without a public key reports an empty one, so the count below covers just the slots
    // that can be looked up.
    for (int slot = 0; slot < CategoryMap::SLOT_NB; ++slot)
        if (!CategoryMap::keyAt(slot).empty())
            keys.push_back(CategoryMap::keyAt(slot));
    EXPECT_EQ(keys.size(), 86u);
    // The key differs from the field's name here: highCard leads to the noBoardInteraction field,
    // while the field's own name is no key.
    EXPECT_EQ(CategoryMap::slotOf("highCard"), fieldIndex(&HandStats::noBoardInteraction));
    EXPECT_EQ(CategoryMap::slotOf("noBoardInteraction"), std::nullopt);
    EXPECT_EQ(CategoryMap::slotOf("totalCombos"), std::nullopt);
    EXPECT_EQ(CategoryMap::slotOf("bluffCandidates"), std::nullopt);
    EXPECT_EQ(CategoryMap::slotOf(""), std::nullopt);
    EXPECT_EQ(CategoryMap::slotOf("setTrips"), CategoryMap::SET_TRIPS_SLOT);
    EXPECT_EQ(CategoryMap::slotOf("otherTwoPair"), CategoryMap::OTHER_TWO_PAIR_SLOT);
    EXPECT_EQ(CategoryMap::slotOf("flushDraw"), CategoryMap::FLUSH_DRAW_SLOT);
    EXPECT_EQ(CategoryMap::slotOf("relBackdoorOnlyDraw"), fieldIndex(&HandStats::relBackdoorOnlyDraw));
}

TEST(CategoryMap, HoldsOnlyKeysWithMembers)
{
    CategoryMap map;
    EXPECT_TRUE(map.isEmpty());
    EXPECT_TRUE(map.keys().empty());
    EXPECT_EQ(map.find("topPair"), nullptr);
    map.insert(fieldIndex(&HandStats::topPair), combo("Ks Qd"));
    map.insert(CategoryMap::FLUSH_DRAW_SLOT, combo("Ah 5h"));
    EXPECT_EQ(map.keys(), (std::vector<std::string_view>{"topPair", "flushDraw"}));
    ASSERT_NE(map.find("topPair"), nullptr);
    EXPECT_TRUE(map.find("topPair")->contains(combo("Ks Qd")));
    // A known key without members and an unknown key both give null, so a caller cannot tell them
    // apart through find.
    EXPECT_EQ(map.find("overpair"), nullptr);
    EXPECT_EQ(map.find("no such key"), nullptr);
}

TEST(ComboSetDeathTest, InsertAssertsTheComboIndex)
{
    if (!test::ASSERTS_ON)
        GTEST_SKIP() << "asserts are compiled out";
    // 1326...1343 lie in the last word's spare bits: without the check they would join the
    // set's size but never its iteration.
    for (int index : {-1, COMBO_NB, ComboSet::WORD_NB * 64 - 1, ComboSet::WORD_NB * 64}) {
        SCOPED_TRACE(index);
        ComboSet set;
        // The indexes tried are one below the range, the first past it (1326), the last spare bit
        // (1343) and the first bit beyond the storage (1344).
        EXPECT_DEATH(set.insertAt(index), test::ASSERT_FAILED);
    }
}
