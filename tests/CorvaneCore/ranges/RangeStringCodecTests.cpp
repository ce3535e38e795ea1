/*
 * Checks the codec between range text and weights held per combination, in both directions and in
 * two output styles. Reading is tested first, with weights written after a hand or percentages
 * before it. Writing follows: the upi style keeps weights and splits a class into combinations
 * when they disagree, while the plain style names only classes. The grid overloads work per class,
 * so weights are averaged on the way into a grid. A randomised round trip at the end ties reading
 * and writing together.
 */
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvaneCore/ranges/RangeStringCodec.h"
#include "tests/CorvaneCore/support/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace corvane;
using corvane::test::combo;
using corvane::test::differences;
using corvane::test::rangeOf;
using Style = RangeStringCodec::Style;

namespace {

struct ParseCase {
    std::string text;
    WeightedRange expected;
};

// Compares with exact equality, so an expected weight must be the very double the parser produces.
// The list of differences is printed because whole ranges are too large to compare by eye.
void expectParses(const std::vector<ParseCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const WeightedRange parsed = RangeStringCodec::parse(c.text);
        EXPECT_EQ(parsed, c.expected) << differences(parsed, c.expected);
    }
}

} // namespace

TEST(RangeStringCodec, ReadsClassesAndSingleCombinations)
{
    const WeightedRange qqPlusAks = rangeOf({{"AA", 1}, {"KK", 1}, {"QQ", 1}, {"AKs", 1}});
    // Three pairs of 6 and one suited class of 4: size counts combinations, not classes.
    EXPECT_EQ(qqPlusAks.size(), 22);
    // The two cards may come in either order and either case, but rank must precede suit. The same
    // card twice or an unknown suit drops just that token, as "AKs, junk, QQ" shows.
    expectParses({
        {"QQ+,AKs", qqPlusAks},
        {"QQ+ AKs", qqPlusAks},
        {"qq+\n aks", qqPlusAks},
        {"AhKh", rangeOf({{"AhKh", 1}})},
        {"KhAh", rangeOf({{"AhKh", 1}})},
        {"ahkh", rangeOf({{"AhKh", 1}})},
        {"AHKH", rangeOf({{"AhKh", 1}})},
        {"hAhK", {}},
        {"AhAh", {}},
        {"AhKx", {}},
        {"AKs, junk, QQ", rangeOf({{"AKs", 1}, {"QQ", 1}})},
        {"", {}},
        {" \t ,, ", {}},
    });
}

TEST(RangeStringCodec, ReadsWeightsAfterHands)
{
    // Tokens apply from left to right and a later one overwrites: "AKs,AhKh:0" first sets four
    // combinations and then deletes one. A weight may miss the range 0 to 1 by the tolerance and
    // is clamped, so 1.000000001 counts as 1 and -0.0000000001 as a deletion. At 1.1 the token is
    // dropped and an earlier AKs stands. "AKs:0,5" falls apart at the comma into a deletion and a
    // token that names no hand.
    expectParses({
        {"88,55:0.25", rangeOf({{"88", 1}, {"55", 0.25}})},
        {"AKs:0.5", rangeOf({{"AKs", 0.5}})},
        {"AKs : 0.5", rangeOf({{"AKs", 0.5}})},
        {"aks:.5", rangeOf({{"AKs", 0.5}})},
        {"AKs:5e-1", rangeOf({{"AKs", 0.5}})},
        {"AKs:+0.5", rangeOf({{"AKs", 0.5}})},
        {"AKs:0x1p-1", rangeOf({{"AKs", 0.5}})},
        {"AKs:5e-05", rangeOf({{"AKs", 5e-05}})},
        {"AhKh:0.5", rangeOf({{"AhKh", 0.5}})},
        {"QQ+:0.5", rangeOf({{"AA", 0.5}, {"KK", 0.5}, {"QQ", 0.5}})},
        {"AK:0.5", rangeOf({{"AKs", 0.5}, {"AKo", 0.5}})},
        {"AKs:1.000000001", rangeOf({{"AKs", 1}})},
        {"AKs:1", rangeOf({{"AKs", 1}})},
        {"AKs:1.1", {}},
        {"AKs:-0.1", {}},
        {"AKs:50", {}},
        {"AKs,AKs:1.1", rangeOf({{"AKs", 1}})},
        {"AKs,AKs:-0.0000000001", {}},
        {"AKs,AKs:0", {}},
        {"AKs,AhKh:0", rangeOf({{"AsKs", 1}, {"AdKd", 1}, {"AcKc", 1}})},
        {"AKs,AKs:0.5", rangeOf({{"AKs", 0.5}})},
        {"AKs:0.5,AKs", rangeOf({{"AKs", 1}})},
        {"AKs:inf", {}},
        {"AKs:nan", {}},
        {"AKs:0.5%", {}},
        {"AKs:0,5", {}},
        {"AKs:0.5:0.5", {}},
        {"junk:0.5", {}},
        {"AhAh:0.5", {}},
    });
}

TEST(RangeStringCodec, ReadsPercentagesBeforeHands)
{
    // The number is divided by 100 and applies to its own token only, so KQo after "50: AKs," gets
    // full weight. Unlike a weight after the hand, too large a percentage is capped instead of
    // dropped: 150 gives 1. Zero, a negative number or NaN deletes what earlier tokens set. A
    // token with a number on both sides of the hand is rejected.
    expectParses({
        {"50:KQo", rangeOf({{"KQo", 0.5}})},
        {"50: AKs, KQo", rangeOf({{"AKs", 0.5}, {"KQo", 1}})},
        {"150:KQo", rangeOf({{"KQo", 1}})},
        {"100:KQo", rangeOf({{"KQo", 1}})},
        {"inf:KQo", rangeOf({{"KQo", 1}})},
        {"0.5:KQo", rangeOf({{"KQo", 0.005}})},
        {"25:AhKh", rangeOf({{"AhKh", 0.25}})},
        {"1e1:QQ+", rangeOf({{"AA", 0.1}, {"KK", 0.1}, {"QQ", 0.1}})},
        {"-5:KQo", {}},
        {"KQo,-5:KQo", {}},
        {"KQo,0:KQo", {}},
        {"KQo,nan:KQo", {}},
        {"KQo,50:junk", rangeOf({{"KQo", 1}})},
        {"50:AKs:0.5", {}},
        {"50%:AKs", {}},
        // Both sides numbers: the left names no hand and the right no hand either.
        {"50:0.5", {}},
    });
}

TEST(RangeStringCodec, WritesClassesInFixedOrder)
{
    // Entered in exactly the reverse of the expected order, so the order of the text must come
    // from the writer.
    const WeightedRange range = rangeOf({{"32o", 1},
                                         {"A2o", 1},
                                         {"KQo", 1},
                                         {"AQo", 1},
                                         {"AKo", 1},
                                         {"32s", 1},
                                         {"KQs", 1},
                                         {"A2s", 1},
                                         {"AKs", 1},
                                         {"22", 1},
                                         {"AA", 1}});
    // Pairs come first, then suited, then offsuit classes, each group in row-major grid order.
    // Suited rows share the high card, so A2s precedes KQs; offsuit rows share the low card, so
    // KQo precedes A2o.
    const std::string expected = "AA,22,AKs,A2s,KQs,32s,AKo,AQo,KQo,A2o,32o";
    EXPECT_EQ(RangeStringCodec::serialize(range, Style::plain), expected);
    EXPECT_EQ(RangeStringCodec::serialize(range, Style::upi), expected);

    HandRange full;
    full.selectAll();
    const std::string fullText = RangeStringCodec::serialize(full, Style::upi);
    EXPECT_EQ(fullText, RangeStringCodec::serialize(full, Style::plain));
    // One comma between neighbouring classes and none at the end, which shows that each class is
    // written once.
    EXPECT_EQ(std::count(fullText.begin(), fullText.end(), ','), CLASS_NB - 1);
    EXPECT_TRUE(fullText.starts_with("AA,KK,QQ,JJ,TT,99,88,77,66,55,44,33,22,AKs,AQs,AJs,"));
    EXPECT_NE(fullText.find(",A2s,KQs,"), std::string::npos);
    EXPECT_NE(fullText.find(",32s,AKo,AQo,KQo,AJo,KJo,QJo,ATo,"), std::string::npos);
    EXPECT_TRUE(fullText.ends_with(",A2o,K2o,Q2o,J2o,T2o,92o,82o,72o,62o,52o,42o,32o"));
}

TEST(RangeStringCodec, WritesWeightsWithinTolerance)
{
    struct Case {
        const char* name;
        WeightedRange range;
        std::string upi;
        std::string plain;
    };
    // A class is written once when its combinations agree with the first within the tolerance, and
    // the first one's weight is the number written. A gap of 1e-11 at 0.3 is ignored, while
    // 0.300000002 lies 2e-9 away and forces four separate entries. A weight within the tolerance
    // of 1 loses its suffix. Numbers take the shortest form that reads back as the same double,
    // hence 5e-05 and sixteen threes for a third. Plain style names a class as soon as one
    // combination has weight.
    const Case cases[] = {
        {"pairs", rangeOf({{"QQ", 1}, {"55", 0.25}}), "QQ,55:0.25", "QQ,55"},
        {"class weight", rangeOf({{"AKs", 0.5}}), "AKs:0.5", "AKs"},
        {"one combination", rangeOf({{"AhKh", 1}}), "AhKh", "AKs"},
        {"mixed", rangeOf({{"AsKs", 1}, {"AhKh", 0.5}}), "AsKs,AhKh:0.5", "AKs"},
        {"below tolerance", rangeOf({{"AsKs", 0.3}, {"AhKh", 0.3}, {"AdKd", 0.3}, {"AcKc", 0.30000000001}}), "AKs:0.3",
         "AKs"},
        {"first weight written", rangeOf({{"AsKs", 0.30000000001}, {"AhKh", 0.3}, {"AdKd", 0.3}, {"AcKc", 0.3}}),
         "AKs:0.30000000001", "AKs"},
        {"above tolerance", rangeOf({{"AKs", 0.3}, {"AcKc", 0.300000002}}),
         "AsKs:0.3,AhKh:0.3,AdKd:0.3,AcKc:0.300000002", "AKs"},
        {"third combination", rangeOf({{"AdKd", 1}}), "AdKd", "AKs"},
        {"near one", rangeOf({{"AKs", 0.9999999995}}), "AKs", "AKs"},
        {"combination near one", rangeOf({{"AsKs", 0.5}, {"AhKh", 0.9999999995}}), "AsKs:0.5,AhKh", "AKs"},
        {"exponent form", rangeOf({{"55", 5e-05}}), "55:5e-05", "55"},
        {"smallest fixed", rangeOf({{"55", 0.0001}}), "55:0.0001", "55"},
        {"shortest text", rangeOf({{"KQo", 1.0 / 3}}), "KQo:0.3333333333333333", "KQo"},
        {"pair order", rangeOf({{"AcAd", 1}, {"AhAs", 0.5}}), "AhAs:0.5,AcAd", "AA"},
        {"offsuit order", rangeOf({{"AcKd", 0.25}, {"AsKh", 0.5}}), "AsKh:0.5,AcKd:0.25", "AKo"},
        // The first combination is absent and the rest lie within the tolerance of 0:
        // a class at weight 0 would read back as a deletion.
        {"absent first", rangeOf({{"AhKh", 5e-10}}), "AhKh:5e-10", "AKs"},
        {"absent first, rest equal", rangeOf({{"AhKh", 5e-10}, {"AdKd", 5e-10}, {"AcKc", 5e-10}}),
         "AhKh:5e-10,AdKd:5e-10,AcKc:5e-10", "AKs"},
        {"empty", {}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RangeStringCodec::serialize(c.range, Style::upi), c.upi);
        EXPECT_EQ(RangeStringCodec::serialize(c.range, Style::plain), c.plain);
    }
}

TEST(RangeStringCodec, TinyClassWeightsSurviveARoundTrip)
{
    // In both ranges the first combination of the class has no weight and the others lie within
    // the tolerance of it. They must be written one by one, or the class would come back empty.
    for (const WeightedRange& range : {rangeOf({{"AhKh", 5e-10}}), rangeOf({{"AKo", 4e-10}, {"AsKh", 0}})}) {
        const std::string text = RangeStringCodec::serialize(range, Style::upi);
        SCOPED_TRACE(text);
        const WeightedRange back = RangeStringCodec::parse(text);
        // Equality is exact here: an allowance of the usual size would accept the loss of these
        // weights.
        EXPECT_EQ(back, range) << differences(back, range);
    }
}

TEST(RangeStringCodec, WritesAGrid)
{
    HandRange grid;
    grid.setWeight(0.5, 0, 1);
    grid.setWeight(1, 2, 2);
    // QQ precedes AKs although AKs lies in an earlier row, because pairs are written first.
    EXPECT_EQ(RangeStringCodec::serialize(grid, Style::upi), "QQ,AKs:0.5");
    EXPECT_EQ(RangeStringCodec::serialize(grid, Style::plain), "QQ,AKs");
}

TEST(RangeStringCodec, ParseIntoGridSetsClassMeans)
{
    MemoryKeyValueStore store;
    HandRange grid(&store);
    grid.setWeight(0.4, 5, 5);
    int changes = 0;
    const auto connection = grid.cellsChanged.connect([&] { ++changes; });

    // A grid cell holds one weight per class, so it receives the mean over the class. AKs with
    // AhKh removed gives 3 / 4 = 0.75, and AcKd alone gives 1 / 12 of AKo.
    RangeStringCodec::parse("AKs,AhKh:0,QQ:0.5,AcKd", grid);

    // One clear and then one change per class touched. The four tokens name only three classes,
    // since AKs and AhKh share a cell.
    EXPECT_EQ(changes, 1 + 3);
    EXPECT_EQ(grid.cell(0, 1).weight, 0.75);
    EXPECT_EQ(grid.cell(2, 2).weight, 0.5);
    EXPECT_EQ(grid.cell(1, 0).weight, 1.0 / 12);
    EXPECT_EQ(grid.cell(5, 5).weight, 0.0);
    // A new grid on the same store has the same cells, so the parsed weights were persisted.
    EXPECT_EQ(HandRange(&store).cells(), grid.cells());

    RangeStringCodec::parse("", grid);
    EXPECT_EQ(grid.totalSelectedCombos(), 0);
}

// Random ranges of whole classes, perturbed classes, single combinations and tiny
// weights read back within the tolerance, and writing is stable after one round.
TEST(RangeStringCodec, UpiRoundTripAgreesWithinTolerance)
{
    // The fixed seed makes a failure repeatable. The engine's numbers are set by the C++ standard,
    // but the distributions may differ between library implementations.
    std::mt19937_64 generator(20261216);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Both bounds are included, so there are seven equally likely modes. They serve the weight
    // choice and the class choice alike.
    std::uniform_int_distribution<int> mode(0, 6);
    // Leans towards the writer's special cases: exactly 1, just under 1 where the suffix is
    // dropped, small values that need exponents, and values around the tolerance. The remaining
    // three modes of seven give ordinary weights.
    auto randomWeight = [&] {
        switch (mode(generator)) {
        case 0: return 1.0;
        case 1: return 1.0 - unit(generator) * 0.9e-9;
        case 2: return unit(generator) * 1e-4;
        case 3: return unit(generator) * 1e-8;
        default: return unit(generator);
        }
    };
    for (int round = 0; round < 300; ++round) {
        WeightedRange range;
        for (int cell = 0; cell < CLASS_NB; ++cell) {
            // Turns a running number into a grid position: 15 becomes row 1, column 2.
            const RangeCell rangeCell{cell / GRID_SIZE, cell % GRID_SIZE, 0.0};
            const auto combos = rangeCell.allCombos();
            // Three modes of seven leave the class empty, one fills it evenly, one perturbs it
            // slightly, and two set about half its combinations independently.
            switch (mode(generator)) {
            case 0:
            case 1:
            case 2: break;
            case 3: {
                const double weight = randomWeight();
                for (const HandCombo& c : combos)
                    range.set(c, weight);
                break;
            }
            case 4: {
                // Differences below half the tolerance, so the class is written once. The
                // base stays clear of 1, where the writer drops the weight altogether.
                const double weight = 0.5 * unit(generator) + 1e-6;
                // Each weight is lowered by less than 0.45e-9, so two of them differ by less than
                // the tolerance. The base of at least 1e-6 keeps the results above 0.
                for (const HandCombo& c : combos)
                    range.set(c, weight - unit(generator) * 0.45e-9);
                break;
            }
            default:
                // Skipped combinations stay at 0, which produces gaps, including classes whose
                // first combination is absent.
                for (const HandCombo& c : combos)
                    if (unit(generator) < 0.5)
                        range.set(c, randomWeight());
            }
        }
        const std::string text = RangeStringCodec::serialize(range, Style::upi);
        const WeightedRange back = RangeStringCodec::parse(text);
        // The first round may move a weight by up to the tolerance, because a class written once
        // gives all its combinations the first one's weight.
        for (int i = 0; i < COMBO_NB; ++i)
            ASSERT_LE(std::fabs(back.weightAt(i) - range.weightAt(i)), RangeStringCodec::tolerance)
                << HandCombo::fromIndex(i).description() << " in " << text;
        // What was read back already holds the written numbers, so writing it again must reproduce
        // the text character for character.
        ASSERT_EQ(RangeStringCodec::serialize(back, Style::upi), text);

        // Plain text keeps exactly the classes that hold any weight, at full weight.
        const WeightedRange plain = RangeStringCodec::parse(RangeStringCodec::serialize(range, Style::plain));
        for (int cell = 0; cell < CLASS_NB; ++cell) {
            const RangeCell rangeCell{cell / GRID_SIZE, cell % GRID_SIZE, 0.0};
            // Collected over the whole class before checking, since a single weighted combination
            // brings back the whole class at 1.
            bool any = false;
            for (const HandCombo& c : rangeCell.allCombos())
                any = any || range[c] > 0;
            for (const HandCombo& c : rangeCell.allCombos())
                ASSERT_EQ(plain[c], any ? 1.0 : 0.0) << rangeCell.label();
        }
    }
}
