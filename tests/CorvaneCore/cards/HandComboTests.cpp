/*
 * Pins the normal form of a two-card combination, its classes and its dense index. Expected lists
 * are compared as text, and the enumeration order is part of what they fix. The index test then
 * ties the combinations to the range grid: it collects those of all cells and checks that each
 * index leads to one of them and back.
 */
#include "CorvaneCore/cards/HandCombo.h"
#include "CorvaneCore/ranges/RangeCell.h"
#include "tests/CorvaneCore/support/Asserts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unordered_set>
#include <vector>

using namespace corvane;

namespace {
// The text must be a readable card, since the optional is dereferenced without a check.
Card card(const char* text)
{
    return *Card::from(text);
}

// Keeps the order of the combinations, so comparing two lists also compares their order, and a
// mismatch prints as card text.
std::vector<std::string> descriptions(const std::vector<HandCombo>& combos)
{
    std::vector<std::string> out;
    for (const auto& c : combos)
        out.push_back(c.description());
    return out;
}
} // namespace

TEST(HandCombo, StoresTheNormalForm)
{
    const HandCombo aa1(card("As"), card("Ah"));
    const HandCombo aa2(card("Ah"), card("As"));
    EXPECT_EQ(aa1, aa2);
    // The higher rank comes first. In a pair the higher raw suit does, so hearts (1) precede
    // spades (0) and clubs precede diamonds.
    EXPECT_EQ(aa1.card1(), card("Ah"));
    EXPECT_EQ(aa1.card2(), card("As"));
    EXPECT_EQ(HandCombo(card("Kd"), card("Ac")).card1(), card("Ac"));
    EXPECT_EQ(HandCombo(card("Ad"), card("Ac")).description(), "AcAd");
    // Equal combinations must hash alike, or the unordered set in the index test could hold one
    // twice.
    EXPECT_EQ(std::hash<HandCombo>{}(aa1), std::hash<HandCombo>{}(aa2));
}

TEST(HandCombo, ClassifiesPairsSuitedAndOffsuit)
{
    const HandCombo pair(card("Qs"), card("Qd"));
    const HandCombo suited(card("Ah"), card("Kh"));
    const HandCombo offsuit(card("Ah"), card("Kd"));
    EXPECT_TRUE(pair.isPocketPair());
    EXPECT_FALSE(pair.isSuited());
    EXPECT_FALSE(pair.isOffsuit());
    EXPECT_TRUE(suited.isSuited());
    EXPECT_FALSE(suited.isOffsuit());
    EXPECT_TRUE(offsuit.isOffsuit());
}

TEST(HandCombo, EnumeratesClassesInTheFixedOrder)
{
    EXPECT_EQ(descriptions(HandCombo::all(Rank::ace, Rank::ace, false)),
              (std::vector<std::string>{"AhAs", "AdAs", "AcAs", "AdAh", "AcAh", "AcAd"}));
    // Two cards of one rank cannot share a suit, so the suited flag makes no difference for a
    // pair.
    EXPECT_EQ(descriptions(HandCombo::all(Rank::ace, Rank::ace, true)),
              descriptions(HandCombo::all(Rank::ace, Rank::ace, false)));
    EXPECT_EQ(descriptions(HandCombo::all(Rank::ace, Rank::king, true)),
              (std::vector<std::string>{"AsKs", "AhKh", "AdKd", "AcKc"}));
    EXPECT_EQ(descriptions(HandCombo::all(Rank::ace, Rank::king, false)),
              (std::vector<std::string>{"AsKh", "AsKd", "AsKc", "AhKs", "AhKd", "AhKc", "AdKs", "AdKh", "AdKc", "AcKs",
                                        "AcKh", "AcKd"}));
    // The first rank given drives the outer suit loop, even when it is the lower one. King of
    // spades with ace of hearts therefore comes first, and the normal form writes it as AhKs. The
    // order differs from ace-king but the twelve combinations stay distinct.
    const auto swapped = descriptions(HandCombo::all(Rank::king, Rank::ace, false));
    EXPECT_EQ(std::set<std::string>(swapped.begin(), swapped.end()).size(), 12u);
    EXPECT_EQ(swapped.front(), "AhKs");
}

TEST(HandCombo, DenseIndexCoversAllCombinationsOnce)
{
    std::unordered_set<HandCombo> all;
    int classes = 0;
    for (int r = 0; r < GRID_SIZE; ++r)
        for (int c = 0; c < GRID_SIZE; ++c) {
            const RangeCell cell{r, c, 1.0};
            const auto combos = cell.allCombos();
            EXPECT_EQ(int(combos.size()), cell.totalCombos());
            for (const auto& combo : combos) {
                EXPECT_EQ(classIndexOf(combo), cell.classIndex()) << combo.description();
                all.insert(combo);
            }
            ++classes;
        }
    EXPECT_EQ(classes, 169);
    // 13 pairs of 6, 78 suited classes of 4 and 78 offsuit classes of 12 make 78 + 312 + 936 =
    // 1326. A smaller set would mean that some cells repeat each other's combinations.
    EXPECT_EQ(all.size(), std::size_t(COMBO_NB));
    for (int i = 0; i < COMBO_NB; ++i) {
        const HandCombo combo = HandCombo::fromIndex(i);
        EXPECT_EQ(combo.index(), i);
        EXPECT_TRUE(all.contains(combo));
        // Two bits in the mask show that the two cards differ; equal cards would merge into one.
        EXPECT_EQ(popCount(combo.mask()), 2);
    }
}

TEST(HandComboDeathTest, FromIndexAssertsTheIndexRange)
{
    if (!test::ASSERTS_ON)
        GTEST_SKIP() << "asserts are compiled out";
    for (int index : {-1, COMBO_NB}) {
        SCOPED_TRACE(index);
        EXPECT_DEATH(HandCombo::fromIndex(index), test::ASSERT_FAILED);
    }
}
