/*
 * Checks the two functions that take known cards out of a weighted range: one returns the
 * combinations that remain, the other just the sum of their weights. Both must leave out the same
 * entries, so the table gives the expected indexes and the expected total side by side.
 */
#include "Corvane/ranges/DeadCardFilter.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace corvane;

namespace {

using corvane::test::card;

WeightedCombination entry(const char* a, const char* b, double weight)
{
    return {HandCombo(card(a), card(b)), weight};
}

// Joins the masks with OR, so order and repeats make no difference, and an empty list gives 0,
// which rules out no card.
CardMask cardsOf(std::initializer_list<const char*> texts)
{
    CardMask mask = 0;
    for (const char* text : texts)
        mask |= card(text).mask();
    return mask;
}

} // namespace

TEST(DeadCardFilter, LeavesOutCombinationsHoldingAKnownCard)
{
    const std::vector<WeightedCombination> range{entry("As", "Ks", 1), entry("Qh", "Qd", 0.5)};
    const std::vector<WeightedCombination> kept = weightedCombinationsAvoiding(range, cardsOf({"Ks"}));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].first, HandCombo(card("Qh"), card("Qd")));
    EXPECT_EQ(kept[0].second, 0.5);
    EXPECT_EQ(totalWeightAvoiding(range, cardsOf({"Ks"})), 0.5);
}

TEST(DeadCardFilter, KeepsOrderAndSkipsEveryWeightThatIsNoPartOfTheRange)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // Only indexes 0, 1, 6 and 7 have a finite weight above zero, 2.5 in total. The others must
    // drop out even with no known card, and a NaN or infinity let through would spoil the sum.
    const std::vector<WeightedCombination> range{
        entry("7c", "6c", 0.25),     entry("As", "Ah", 1),
        entry("Kd", "Qd", 0),        entry("2c", "2d", -1),
        entry("Jh", "Th", infinity), entry("9s", "8s", std::numeric_limits<double>::quiet_NaN()),
        entry("Ac", "Kh", 0.75),     entry("5d", "4d", 0.5),
    };
    struct Case {
        const char* cards;
        CardMask mask;
        std::vector<std::size_t> kept;
        double total;
    };
    // In the fourth case 7c removes index 0, Kh index 6 and 4d index 7, which leaves index 1 with
    // its weight of 1.
    const Case cases[] = {
        {"none", 0, {0, 1, 6, 7}, 2.5},          {"a card of no combination", cardsOf({"3h", "3s"}), {0, 1, 6, 7}, 2.5},
        {"Ah", cardsOf({"Ah"}), {0, 6, 7}, 1.5}, {"first and second cards", cardsOf({"7c", "Kh", "4d"}), {1}, 1},
        {"every card", FULL_DECK, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        const auto kept = weightedCombinationsAvoiding(range, c.mask);
        std::vector<WeightedCombination> expected;
        for (std::size_t i : c.kept)
            expected.push_back(range[i]);
        EXPECT_EQ(kept, expected);
        // The total agrees with the kept list, whatever the weights.
        EXPECT_EQ(totalWeightAvoiding(range, c.mask), c.total);
    }
    EXPECT_TRUE(weightedCombinationsAvoiding({}, cardsOf({"As"})).empty());
    EXPECT_EQ(totalWeightAvoiding({}, 0), 0.0);
}
