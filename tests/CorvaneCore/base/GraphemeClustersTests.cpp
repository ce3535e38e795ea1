/*
 * Checks how UTF-8 text is split into extended grapheme clusters, the units a reader sees as one
 * character. A helper walks a string cluster by cluster and collects byte lengths, which the first
 * test compares with one table row per rule. The other tests cover cutting a string after a number
 * of clusters, and the order of the range table together with a few property lookups.
 */
#include "CorvaneCore/base/GraphemeClusters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane;

namespace {

// The byte lengths of the clusters of text, in order.
std::vector<std::size_t> clusterLengths(std::string_view text)
{
    std::vector<std::size_t> lengths;
    // The walk advances only by the returned length, so clusterLength must give at least 1 at each
    // position inside the text, malformed bytes included; a zero would loop forever.
    for (std::size_t pos = 0; pos < text.size();) {
        lengths.push_back(GraphemeClusters::clusterLength(text, pos));
        pos += lengths.back();
    }
    return lengths;
}

} // namespace

// Cases in the manner of GraphemeBreakTest.txt, one per rule.
TEST(GraphemeClusters, BreaksFollowTheExtendedClusterRules)
{
    using Lengths = std::vector<std::size_t>;
    struct Case {
        const char* name;
        std::string text;
        Lengths lengths;
    };
    // Lengths are sums of UTF-8 bytes. For the emoji ZWJ sequence, 4 + 3 + 4 = 11; for three
    // regional indicators, the first two pair into 8 and the third stands alone with 4.
    const Case cases[] = {
        {"ASCII", "ab", {1, 1}},
        {"CR LF is one, LF CR two", "\r\n\n\r", {2, 1, 1}},
        {"a control breaks before an extend", "\t\u0301", {1, 2}},
        {"combining marks", "e\u0301\u0302x", {5, 1}},
        {"Hangul jamo L V T", "\u1100\u1161\u11A8", {9}},
        {"Hangul syllables LV then T, LVT then a syllable", "\uAC00\u11A8\uAC01\uAC00", {6, 3, 3}},
        {"a spacing mark", "\u0915\u093F", {6}},
        {"a prepend", "\u0600\u0661", {4}},
        {"three regional indicators", "\U0001F1E9\U0001F1EA\U0001F1EB", {8, 4}},
        {"emoji ZWJ sequence", "\U0001F468\u200D\U0001F469", {11}},
        {"ZWJ after a letter does not join a pictograph", "a\u200D\U0001F469", {4, 4}},
        {"pictograph, extend, ZWJ, pictograph", "\u2764\uFE0F\u200D\U0001F525", {13}},
        {"a malformed byte alone", "a\xFFz", {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clusterLengths(c.text), c.lengths);
    }
}

TEST(GraphemeClusters, PrefixCountsClusters)
{
    const std::string flags = "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7";
    // Four regional indicators make two flags, so a count of 1 keeps the first two code points,
    // and a count above 2 returns the whole string.
    EXPECT_EQ(GraphemeClusters::prefix(flags, 1), "\U0001F1E9\U0001F1EA");
    EXPECT_EQ(GraphemeClusters::prefix(flags, 5), flags);
    EXPECT_EQ(GraphemeClusters::prefix("", 3), "");
    EXPECT_EQ(GraphemeClusters::prefix("abc", 0), "");
}

TEST(GraphemeClusters, TableRangesAscendWithoutOverlap)
{
    const auto table = GraphemeClusters::breakRangeTable();
    ASSERT_FALSE(table.empty());
    // Strict ascent without shared ends means a code point lies in at most one range, so it can't
    // have two conflicting properties.
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_LE(table[i].first, table[i].last);
        if (i > 0) {
            EXPECT_LT(table[i - 1].last, table[i].first);
        }
    }
    EXPECT_EQ(GraphemeClusters::property(0x200D), GraphemeBreak::zwj);
    EXPECT_EQ(GraphemeClusters::property(0x1F600), GraphemeBreak::extendedPictographic);
    EXPECT_EQ(GraphemeClusters::property(0x10FFFF), GraphemeBreak::other);
}
