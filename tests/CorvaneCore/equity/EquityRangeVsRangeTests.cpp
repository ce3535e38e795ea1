#include "CorvaneCore/base/Xoshiro256.h"
#include "CorvaneCore/equity/EquityCalculator.h"
#include "tests/CorvaneCore/support/EquityReference.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

using Combos = std::vector<std::pair<HandCombo, double>>;

// Every stride-th combination, weighted 0.1 to 1 (not binary fractions) and now and then 0.
Combos unevenRange(int stride, int offset)
{
    Combos result;
    for (int i = offset; i < COMBO_NB; i += stride)
        result.emplace_back(HandCombo::fromIndex(i), i % 7 == 0 ? 0.0 : 0.1 * double(1 + i % 10));
    return result;
}

// Keeps only the top bits of each value, so draws land on round fractions of their totals: on
// the boundaries of running sums of binary fractions, where a search has to give way to the
// subtractions.
struct CoarseGenerator {
    Xoshiro256 source;
    std::uint64_t next() { return source.next() & ~((std::uint64_t{1} << 44) - 1); }
};

// A spot to sample: both ranges, the board and the dead cards as text.
struct RangeSpot {
    const char* name;
    Combos heroes;
    Combos villains;
    const char* board;
    const char* excluded;
    bool coarse = false; // draw from a CoarseGenerator
};

EquityResult emptySampled(double combos = 0)
{
    EquityResult result;
    result.isMonteCarlo = true;
    result.combos = combos;
    return result;
}

} // namespace

TEST(EquityRangeVsRange, SampledRunsStayWithinThreeStandardErrors)
{
    const RangeSpot cases[] = {
        {"flop, no shared cards", weighted({{"AhKh", 1}, {"AdKd", 0.5}, {"8s8c", 1}}),
         weighted({{"QsQc", 1}, {"Jc9c", 1}, {"6s5s", 0.25}}), "Qh 7h 2d", ""},
        {"flop, blockers change the villain weight per Hero combination",
         weighted({{"AsKs", 1}, {"AcQc", 1}, {"7d7c", 0.5}}),
         weighted({{"AcAd", 1}, {"KsQs", 1}, {"QdJd", 1}, {"7s6s", 1}}), "Qh 7h 2d", ""},
        {"turn with an excluded card", weighted({{"JsTs", 1}, {"9c9d", 1}}), weighted({{"AdKd", 1}, {"8h8c", 0.5}}),
         "Js 8d 3c 2h", "Ac"},
        {"two board cards", weighted({{"AhKh", 1}, {"5c5d", 1}}), weighted({{"QsJs", 1}, {"TcTd", 1}}), "Qh 5h", ""},
    };
    std::uint64_t seed = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto board = cards(c.board);
        const auto excluded = cards(c.excluded);
        const auto target = sampledTarget(c.heroes, c.villains, board, excluded, RANGE_VS_RANGE_SAMPLES);
        Xoshiro256 generator(seed++);
        const auto result = EquityCalculator::equityRvR(c.heroes, c.villains, board, excluded, generator);
        EXPECT_TRUE(result.isMonteCarlo);
        EXPECT_NEAR(result.equity, target.equity, 3 * target.standardError);
        EXPECT_TRUE(result.perCombo.empty());
        EXPECT_EQ(result.equityDistribution, EquityResult{}.equityDistribution);
        EXPECT_EQ(result.weightedDistribution, EquityResult{}.weightedDistribution);
    }
}

TEST(EquityRangeVsRange, DrawsAndCountsWhatTheRulesDoToTheLastBit)
{
    // Villains that share no card with 2c2d or 3c3d, weighing 32 in all for either.
    Combos binary;
    for (const char* text :
         {"AsKs", "AhKh", "AdKd", "AcKc", "QsJs", "QhJh", "QdJd", "QcJc", "TsTh", "TdTc", "9s9h", "9d9c",
          "8s8h", "8d8c", "7s7h", "7d7c", "6s6h", "6d6c", "5s5h", "5d5c", "4s4h", "4d4c", "AsQh", "KdJc"})
        binary.emplace_back(combo(text), binary.size() % 3 == 0 ? 0.5 : binary.size() % 3 == 1 ? 1.5 : 1.0);
    double binaryTotal = 0;
    for (const auto& entry : binary)
        binaryTotal += entry.second;
    binary.emplace_back(combo("AhQs"), 32 - binaryTotal);
    // A negative weight draws as 0 but counts in the totals, so no pick is drawn again over the
    // whole list.
    Combos withNegative = unevenRange(3, 2);
    withNegative.emplace_back(combo("7h6h"), -0.5);

    const RangeSpot cases[] = {
        {"uneven ranges before the flop", unevenRange(5, 0), unevenRange(3, 1), "", ""},
        {"one Hero combination on a flop with a dead card", weighted({{"AsKs", 1}}), unevenRange(4, 2), "Qh 7c 2d",
         "9c"},
        {"a Hero combination that meets no villain among others", weighted({{"AsKs", 1}, {"2c2d", 1}, {"8h8d", 0.5}}),
         weighted({{"As3h", 1}, {"Ks3c", 1}, {"QdJd", 0.25}}), "Jh 9s 4c 3d", ""},
        {"a full board", unevenRange(7, 3), unevenRange(6, 4), "Qh 7c 2h 9d Tc", ""},
        {"draws on the boundaries of binary-fraction weights", weighted({{"2c2d", 1}, {"3c3d", 1}}), binary, "", "",
         true},
        {"coarse draws over uneven ranges on the turn", unevenRange(5, 1), unevenRange(2, 0), "Ks 8d 5h 2c", "", true},
        {"a negative villain weight", unevenRange(4, 1), withNegative, "", ""},
        // The Hero combination's own cards, held by two villain entries, are taken off once.
        {"a villain combination listed twice, the Hero's own", weighted({{"AsKs", 1}, {"QhQd", 0.7}, {"9c9d", 0.3}}),
         weighted({{"AsKs", 0.5}, {"JhTh", 1}, {"AsKs", 0.25}, {"8s7s", 0.9}, {"QhJh", 0.1}, {"6c6d", 1}}), "", ""},
    };
    std::uint64_t seed = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto board = cards(c.board);
        const auto excluded = cards(c.excluded);
        // Both runs also leave their generators at the same place.
        const auto compare = [&](auto engine, auto rules) {
            const EquityResult result = EquityCalculator::equityRvR(c.heroes, c.villains, board, excluded, engine);
            RandomSource source(rules);
            const EquityResult expected =
                rangeVsRangeByTheRules(c.heroes, c.villains, board, excluded, source, RANGE_VS_RANGE_SAMPLES);
            EXPECT_GT(expected.combos, 0.0);
            EXPECT_EQ(result, expected);
            EXPECT_EQ(engine.next(), rules.next());
        };
        if (c.coarse)
            compare(CoarseGenerator{Xoshiro256(seed)}, CoarseGenerator{Xoshiro256(seed)});
        else
            compare(Xoshiro256(seed), Xoshiro256(seed));
        ++seed;
    }
}

TEST(EquityRangeVsRange, SingleCombosOnAFullBoardGiveOneOutcome)
{
    struct Case {
        const char* hero;
        const char* villain;
        double equity;
    };
    const Case cases[] = {{"AhAd", "KhKd", 100}, {"2c3d", "2h3h", 50}, {"7c2d", "AdAc", 0}};
    Xoshiro256 generator(10);
    // A sixth board card deals nothing more either: every sample has the same showdown.
    for (const char* board : {"As Ks Qd Jc 9h", "As Ks Qd Jc 9h 4s"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.hero) + " against " + c.villain + " on " + board);
            const auto result = EquityCalculator::equityRvR(weighted({{c.hero, 1}}), weighted({{c.villain, 0.5}}),
                                                            cards(board), {}, generator);
            EXPECT_DOUBLE_EQ(result.equity, c.equity);
            EXPECT_DOUBLE_EQ(result.combos, 0.5);
        }
}

TEST(EquityRangeVsRange, CombosCountTheVillainWeightLeftAfterDeadCards)
{
    const auto villains = weighted({{"AsQd", 1}, {"QcJc", 0.5}, {"KhKd", 2}, {"9h9c", 0.25}});
    Xoshiro256 generator(11);
    // One Hero combination also blocks the villain combinations that hold its cards.
    const auto single =
        EquityCalculator::equityRvR(weighted({{"AhKh", 1}}), villains, cards("Qh 7c 2d"), cards("9c"), generator);
    EXPECT_DOUBLE_EQ(single.combos, 1.0 + 0.5);
    // Two or more: only the board and the excluded cards count.
    const auto two = EquityCalculator::equityRvR(weighted({{"AhKh", 1}, {"8s8d", 1}}), villains, cards("Qh 7c 2d"),
                                                 cards("9c"), generator);
    EXPECT_DOUBLE_EQ(two.combos, 1.0 + 0.5 + 2.0);
}

TEST(EquityRangeVsRange, NothingToCountGivesZeros)
{
    struct Case {
        const char* name;
        Combos heroes;
        Combos villains;
        const char* board;
    };
    const Case cases[] = {
        {"no Hero combos", {}, weighted({{"QsQd", 1}}), "Qh 7c 2d"},
        {"Hero range dead", weighted({{"Qh7h", 1}}), weighted({{"QsQd", 1}}), "Qh 7c 2d"},
        {"villain weights 0", weighted({{"AsKs", 1}}), weighted({{"QsQd", 0}}), ""},
        {"a Hero combination that blocks every villain combination", weighted({{"AsKs", 1}}),
         weighted({{"AsQd", 1}, {"KsJd", 1}, {"AsKd", 1}}), "Qh 7c 2d"},
    };
    Xoshiro256 generator(12);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EquityCalculator::equityRvR(c.heroes, c.villains, cards(c.board), {}, generator), emptySampled());
    }
}

TEST(EquityRangeVsRange, HeroCombosWithoutVillainsOnlyThinTheSamples)
{
    // AsKs meets no villain combination; its draws count nothing, the others decide.
    const auto heroes = weighted({{"AsKs", 1}, {"2c2d", 1}});
    const auto villains = weighted({{"As3h", 1}, {"Ks3c", 1}});
    Xoshiro256 generator(13);
    const auto result = EquityCalculator::equityRvR(heroes, villains, cards("Qh 7c 2h 9d Tc"), {}, generator);
    EXPECT_DOUBLE_EQ(result.equity, 100.0);
    EXPECT_DOUBLE_EQ(result.combos, 2.0);
}

TEST(EquityRangeVsRange, RepeatsWithTheSameGeneratorAndStopsOnRequest)
{
    const auto heroes = weighted({{"AhKh", 1}, {"8s8c", 0.5}});
    const auto villains = weighted({{"QsQc", 1}, {"Jc9c", 1}});
    Xoshiro256 first(14), second(14);
    const auto a = EquityCalculator::equityRvR(heroes, villains, {}, {}, first);
    EXPECT_EQ(a, EquityCalculator::equityRvR(heroes, villains, {}, {}, second));
    EXPECT_GT(a.equity, 0.0);

    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(EquityCalculator::equityRvR(heroes, villains, {}, {}, first, stop.get_token()), emptySampled());
}

TEST(EquityRangeVsRange, BoardThatRepeatsACardIsValuedByTheMaskAlgorithm)
{
    // Ah three times and Ad dead: AsAc holds four aces on every runout, KsKd at best four kings.
    const EquityResult result =
        EquityCalculator::equityRvR(weighted({{"AsAc", 1}}), weighted({{"KsKd", 1}}), cards("Ah Ah Ah"), cards("Ad"));
    EXPECT_TRUE(result.isMonteCarlo);
    EXPECT_DOUBLE_EQ(result.equity, 100.0);
    EXPECT_DOUBLE_EQ(result.combos, 1.0);
    // Aces and kings against aces and queens on a full board that repeats two cards.
    const EquityResult full =
        EquityCalculator::equityRvR(weighted({{"KsKd", 1}}), weighted({{"QsQd", 1}}), cards("Ah Ah 7c 7c 2d"), {});
    EXPECT_DOUBLE_EQ(full.equity, 100.0);
}
