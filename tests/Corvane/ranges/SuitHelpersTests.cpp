/*
 * Checks the helpers that give a suit its colour and describe a set of weighted combinations by
 * what they share. commonCardPattern finds the shared pattern and the summed weight, patternLabel
 * writes a pattern as text, and patternLine gives both in one line. The tests share no state.
 */
#include "Corvane/ranges/SuitHelpers.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

WeightedCombination weightedEntry(const char* text, double weight)
{
    return {combo(text), weight};
}

} // namespace

TEST(SuitHelpers, SuitColorFollowsTheCardColourMode)
{
    EXPECT_EQ(suitColor(Suit::spades, CardColorMode::twoColor), SuitColor::spade);
    EXPECT_EQ(suitColor(Suit::hearts, CardColorMode::twoColor), SuitColor::heart);
    // With two colours, diamonds take the heart colour and clubs the spade colour.
    EXPECT_EQ(suitColor(Suit::diamonds, CardColorMode::twoColor), SuitColor::heart);
    EXPECT_EQ(suitColor(Suit::clubs, CardColorMode::twoColor), SuitColor::spade);

    EXPECT_EQ(suitColor(Suit::spades, CardColorMode::fourColor), SuitColor::spade);
    EXPECT_EQ(suitColor(Suit::hearts, CardColorMode::fourColor), SuitColor::heart);
    EXPECT_EQ(suitColor(Suit::diamonds, CardColorMode::fourColor), SuitColor::diamond);
    EXPECT_EQ(suitColor(Suit::clubs, CardColorMode::fourColor), SuitColor::club);
}

TEST(SuitHelpers, CommonCardPatternAndLine)
{
    struct Case {
        std::vector<WeightedCombination> combos;
        CardPattern pattern;
        std::optional<QString> line;
    };
    // A shared card wins over a shared suit: 7c2d and Tc7c both hold a club, yet the pattern is
    // 7c. Next come suits, both cards in hearts before just one. AhKd and AdKh share hearts and
    // diamonds, and hearts is named. With nothing shared the line is just the weight, 3.
    const std::vector<Case> cases{
        {{weightedEntry("AsKh", 1), weightedEntry("AsKd", 1), weightedEntry("AsKc", 0.5)},
         CardPattern::ofCard(card("As")),
         u"A\u2660x \u00B7 2.5"_s},
        {{weightedEntry("AhKd", 1), weightedEntry("AdKh", 1)},
         CardPattern::holding(Suit::hearts),
         u"\u2665x \u00B7 2"_s},
        {{weightedEntry("AsKh", 1), weightedEntry("AhKs", 1), weightedEntry("AdKc", 1)}, CardPattern{}, u"3"_s},
        {{weightedEntry("Qh9h", 0.5), weightedEntry("Jh8h", 0.5)},
         CardPattern::suitedIn(Suit::hearts),
         u"\u2665\u2665 \u00B7 1"_s},
        {{weightedEntry("AsAh", 1)}, CardPattern::ofCard(card("As")), u"A\u2660x \u00B7 1"_s},
        {{weightedEntry("KdKc", 0.25)}, CardPattern::ofCard(card("Kd")), u"K\u2666x \u00B7 0.25"_s},
        {{weightedEntry("7c2d", 1), weightedEntry("Tc7c", 1)}, CardPattern::ofCard(card("7c")), u"7\u2663x \u00B7 2"_s},
        {{}, CardPattern{}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.value_or(u"(none)"_s).toStdString());
        const PatternMatch match = commonCardPattern(c.combos);
        EXPECT_EQ(match.pattern, c.pattern);
        EXPECT_EQ(patternLine(c.combos), c.line);
    }
    // An empty set still has a weight, 0, although it gets no line at all.
    EXPECT_EQ(commonCardPattern({}).weight, 0.0);
}

// Rank is compared before suit: for AsAh the spade is named over the heart, yet here Kc beats 2s.
TEST(SuitHelpers, HigherCommonCardComesFirst)
{
    // Both cards of a single offsuit combination are common: the higher one names the pattern.
    EXPECT_EQ(commonCardPattern(std::vector{weightedEntry("Kc2s", 1)}).pattern, CardPattern::ofCard(card("Kc")));
}

TEST(SuitHelpers, PatternLabels)
{
    EXPECT_EQ(patternLabel(CardPattern::ofCard(card("Th"))), u"T\u2665x"_s);
    EXPECT_EQ(patternLabel(CardPattern::suitedIn(Suit::clubs)), u"\u2663\u2663"_s);
    EXPECT_EQ(patternLabel(CardPattern::holding(Suit::diamonds)), u"\u2666x"_s);
    // The empty pattern has no label at all, which is different from an empty text.
    EXPECT_EQ(patternLabel(CardPattern{}), std::nullopt);
}
