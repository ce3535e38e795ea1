/*
 * Tests equity runs of one Hero hand against a weighted villain range. Enumerated results are
 * compared with a slow reference given the same cards. Sampled results are held to a statistical
 * band and also to a reference that takes the same random draws, where the last bit must agree.
 * Other tests pin the choice between the two methods and what comes back for dead cards, odd
 * weights, stop requests and repeated board cards. The tests share no state and seed the
 * generators they create with constants, so a failing case comes back on the next run.
 */
#include "CorvaneCore/base/Xoshiro256.h"
#include "CorvaneCore/equity/EquityCalculator.h"
#include "tests/CorvaneCore/support/EquityReference.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;
using namespace corvane::test;

namespace {

// The five summary figures may differ by a few units in the last place, as two routes to one sum
// can round differently; the distributions and per-combination entries must match by ==.
// isMonteCarlo is not compared, so callers check it themselves.
void expectSameResult(const EquityResult& actual, const EquityResult& expected)
{
    EXPECT_DOUBLE_EQ(actual.equity, expected.equity);
    EXPECT_DOUBLE_EQ(actual.win, expected.win);
    EXPECT_DOUBLE_EQ(actual.tie, expected.tie);
    EXPECT_DOUBLE_EQ(actual.loss, expected.loss);
    EXPECT_DOUBLE_EQ(actual.combos, expected.combos);
    EXPECT_EQ(actual.equityDistribution, expected.equityDistribution);
    EXPECT_EQ(actual.weightedDistribution, expected.weightedDistribution);
    EXPECT_EQ(actual.perCombo, expected.perCombo);
}

} // namespace

TEST(EquityHeroVsRange, ExactRunsEqualBruteForce)
{
    struct Case {
        const char* name;
        const char* hero;
        Combos villains;
        const char* board;
        const char* excluded;
    };
    // An entry that shares a card with Hero, the board or the excluded cards is dead: on the first
    // board both AhQh and Qh7c hold Qh. In the river case with ties the board is a ten-to-ace
    // straight, so 2c3d splits with 4s5s and 2h3h, while Ks on the board kills KsKh. Before the
    // flop, twelve excluded cards leave 36 to deal from and 376,992 boards instead of 1,712,304.
    const Case cases[] = {
        {"flop, mixed weights, a dead villain combo", "AsKs",
         weighted({{"QdQc", 1}, {"7h7d", 0.5}, {"AhQh", 0.25}, {"Js9s", 1}, {"KhKd", 0}, {"Qh7c", 1}, {"5c4c", 1}}),
         "Qh 7c 2d", ""},
        {"flop with an excluded card", "8h8d", weighted({{"AcKc", 1}, {"9s9c", 0.7}, {"Ts9s", 1}, {"Ah2h", 1}}),
         "9h 6h 2c", "Ts"},
        {"turn", "JcTc", weighted({{"AsAd", 1}, {"KcQc", 1}, {"9d8d", 0.3}, {"JdTd", 1}, {"5s5h", 1}}), "9c 8h 2c Ks",
         ""},
        {"river, every combination", "AhAd", everyCombo(), "Kh Qh Jh 2c 3d", ""},
        {"river with ties", "2c3d", weighted({{"4s5s", 1}, {"2h3h", 1}, {"KsKh", 1}}), "As Ks Qd Jc Th", ""},
        {"before the flop, heads-up, many cards excluded", "AsKs", weighted({{"QhQd", 0.8}}), "",
         "2c 3c 4c 5c 6c 7c 8c 9c 2d 3d 4d 5d"},
        {"before the flop, both hands of one suit", "9h8h", weighted({{"AhQh", 1}}), "",
         "2c 3c 4c 5c 6c 7c 8c 9c Tc Jc Qc Kc Ac"},
    };
    Xoshiro256 generator(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto board = cards(c.board);
        const auto excluded = cards(c.excluded);
        const auto result = EquityCalculator::equity(combo(c.hero), c.villains, board, excluded, generator);
        EXPECT_FALSE(result.isMonteCarlo);
        expectSameResult(result, exactHeroVsRange(combo(c.hero), c.villains, board, excluded));
    }
}

// Heads-up before the flop over the whole deck: the flush boards are the ones counted apart, so
// the cases hold suits that both, one or neither player can flush in.
TEST(EquityHeroVsRange, HeadsUpBeforeTheFlopEqualsBruteForce)
{
    struct Case {
        const char* hero;
        const char* villain;
        const char* excluded;
    };
    // With four hole cards gone the first two cases cover C(48, 5) = 1,712,304 boards; one
    // excluded card leaves C(47, 5) = 1,533,939 and two leave C(46, 5) = 1,370,754.
    const Case cases[] = {
        {"AsAh", "KsKh", ""},      // one card of the same two suits each
        {"9h8h", "AhQh", ""},      // both suited in one suit
        {"7d6d", "AcKc", "2d"},    // suited in two suits, one of them short a card
        {"AsKd", "QhJc", "5s 5h"}, // each suit held once
    };
    Xoshiro256 generator(6);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hero) + " against " + c.villain);
        // The list must hold one entry: before the flop a second one, even of weight 0, would
        // switch the engine to sampling and the comparison would no longer be exact.
        const Combos villain = {{combo(c.villain), 1.0}};
        const auto excluded = cards(c.excluded);
        const auto result = EquityCalculator::equity(combo(c.hero), villain, {}, excluded, generator);
        EXPECT_FALSE(result.isMonteCarlo);
        expectSameResult(result, exactHeroVsRange(combo(c.hero), villain, {}, excluded));
    }
}

TEST(EquityHeroVsRange, ExactCountsTheRunoutsOfEachStreet)
{
    struct Case {
        const char* board;
        // Ways to complete the board. On the flop 52 - 2 - 3 - 2 = 45 cards remain for two places,
        // 45 * 44 / 2 = 990; on the turn 44 remain for one place; on the river the empty runout
        // counts as 1.
        int runoutsPerCombo;
    };
    // Unseen cards less the villain's two: 46 on the turn, 45 pairs of cards on the flop.
    const Case cases[] = {{"Qh 7c 2d 5s 9h", 1}, {"Qh 7c 2d 5s", 44}, {"Qh 7c 2d", 990}};
    Xoshiro256 generator(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        const auto result = EquityCalculator::equity(combo("AsKs"), everyCombo(), cards(c.board), {}, generator);
        // Two-card hands from the n = 50 - board size cards that neither Hero nor the board holds,
        // n * (n - 1) / 2: 1081 on the flop, 1035 on the turn, 990 on the river.
        const int live = (52 - 2 - int(cards(c.board).size())) * (51 - 2 - int(cards(c.board).size())) / 2;
        ASSERT_EQ(int(result.perCombo.size()), live);
        EXPECT_DOUBLE_EQ(result.combos, live);
        for (const auto& entry : result.perCombo)
            ASSERT_EQ(entry.runouts, c.runoutsPerCombo) << entry.combo.description();
        // A live combination falls in one bucket, so a sum below the live count would mean some
        // equity, such as 100 at the top edge, was left out.
        int counted = 0;
        for (int n : result.equityDistribution)
            counted += n;
        EXPECT_EQ(counted, live);
    }
}

TEST(EquityHeroVsRange, FullBoardGivesWholeOutcomesPerCombo)
{
    Xoshiro256 generator(3);
    // Each combination has a single showdown, so no averaging can produce other values. Hero's
    // nines full of fours loses to 4c4d and to any two of the three unseen kings.
    const auto result = EquityCalculator::equity(combo("9h9d"), everyCombo(), cards("9c Kd 4s 4h 2c"), {}, generator);
    for (const auto& entry : result.perCombo) {
        SCOPED_TRACE(entry.combo.description());
        EXPECT_TRUE(entry.equity() == 0 || entry.equity() == 50 || entry.equity() == 100);
    }
}

TEST(EquityHeroVsRange, HeadsUpBeforeTheFlopEnumeratesEveryBoard)
{
    Xoshiro256 generator(4);
    const auto villain = weighted({{"QhQd", 1}});
    const auto result = EquityCalculator::equity(combo("AsKs"), villain, {}, {}, generator);
    ASSERT_EQ(result.perCombo.size(), 1u);
    EXPECT_FALSE(result.isMonteCarlo);
    EXPECT_EQ(result.perCombo[0].runouts, 1712304);
    EXPECT_EQ(result, EquityCalculator::equity(combo("AsKs"), villain, {}, {}));
    // A published figure for this matchup: the queens are a small favourite.
    EXPECT_NEAR(result.equity, 46.2, 0.5);
}

TEST(EquityHeroVsRange, ChoosesBetweenEnumerationAndSampling)
{
    struct Case {
        const char* board;
        bool twoVillains;
        bool sampled;
    };
    // The rule this table fixes: from three board cards on the run is enumerated, with one or two
    // it is sampled, and with none it depends on the list, one villain combination being
    // enumerated and two sampled. Six board cards leave nothing to deal, so that run is exact too.
    const Case cases[] = {
        {"", false, false},
        {"", true, true},
        {"Qh", false, true},
        {"Qh", true, true},
        {"Qh 7c", false, true},
        {"Qh 7c", true, true},
        {"Qh 7c 2d", false, false},
        {"Qh 7c 2d", true, false},
        {"Qh 7c 2d 5s", false, false},
        {"Qh 7c 2d 5s", true, false},
        {"Qh 7c 2d 5s 9h", false, false},
        {"Qh 7c 2d 5s 9h", true, false},
        {"Qh 7c 2d 5s 9h Th", false, false},
    };
    Xoshiro256 generator(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.board) + (c.twoVillains ? ", two villain combos" : ", one villain combo"));
        // The second combination has weight 0: it still counts as a combination.
        const auto villains = c.twoVillains ? weighted({{"JdJc", 1}, {"8d8c", 0}}) : weighted({{"JdJc", 1}});
        const auto result =
            EquityCalculator::equity(combo("AsKs"), villains, cards(c.board), cards("3c 3d"), generator);
        EXPECT_EQ(result.isMonteCarlo, c.sampled);
        // JdJc weighs 1 and 8d8c weighs 0, so the total is 1 for either list. The choice of method
        // goes by the length of the list, this figure by its weight.
        EXPECT_DOUBLE_EQ(result.combos, 1.0);
    }
}

TEST(EquityHeroVsRange, SampledRunsStayWithinThreeStandardErrors)
{
    struct Case {
        const char* name;
        const char* hero;
        Combos villains;
        const char* board;
        const char* excluded;
    };
    const Case cases[] = {
        {"two board cards", "AhKh", weighted({{"QsQd", 1}, {"Th9h", 0.5}, {"Ac2c", 1}, {"7d7c", 2}}), "Qh 5h", ""},
        {"one board card", "JsTs", weighted({{"AdKd", 1}, {"9c9d", 1}}), "2s", ""},
        {"before the flop", "7c7d", weighted({{"AsKh", 1}, {"QsJs", 0.5}}), "", "2h 3h 4h 5h 6h 8h 9h Th"},
    };
    // Fixed seeds make the outcome repeatable. With fresh seeds even a correct engine would leave
    // a band of three standard errors about three times in a thousand, so a change in how draws
    // are used may fail here by chance.
    std::uint64_t seed = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto board = cards(c.board);
        const auto excluded = cards(c.excluded);
        const auto target = sampledTarget(weighted({{c.hero, 1}}), c.villains, board, excluded, HERO_VS_RANGE_SAMPLES);
        Xoshiro256 generator(seed++);
        const auto result = EquityCalculator::equity(combo(c.hero), c.villains, board, excluded, generator);
        EXPECT_TRUE(result.isMonteCarlo);
        EXPECT_NEAR(result.equity, target.equity, 3 * target.standardError);
        // Each sample must be booked to one villain combination, so the runouts add up to the full
        // number of samples.
        int runouts = 0;
        for (const auto& entry : result.perCombo)
            runouts += entry.runouts;
        EXPECT_EQ(runouts, HERO_VS_RANGE_SAMPLES);
    }
}

// Equal weights draw the villain and the deal from one index, others pick by the alias table;
// the system's generator is stepped in registers, any other generator through its calls.
TEST(EquityHeroVsRange, SampledRunsDrawAndCountWhatTheRulesDoToTheLastBit)
{
    struct Case {
        const char* name;
        const char* hero;
        Combos villains;
        const char* board;
        const char* excluded;
    };
    // A half has an exact binary form and a tenth has not, so equal weights are tried with and
    // without rounding in their total. The uneven list takes every third index: 3 weighs 0.1 * 4 =
    // 0.4, 9 weighs 1, and 21, a multiple of 7, weighs 0.
    Combos halves = everyCombo(0.5), tenths = everyCombo(0.1), uneven;
    for (int i = 0; i < COMBO_NB; i += 3)
        uneven.emplace_back(HandCombo::fromIndex(i), i % 7 == 0 ? 0.0 : 0.1 * double(1 + i % 10));
    const Case cases[] = {
        {"every combination before the flop", "AsKs", everyCombo(), "", ""},
        {"equal weights of a half with a dead card", "7d6d", halves, "", "Ac"},
        {"equal weights of a tenth on one board card", "QhJh", tenths, "2c", ""},
        {"uneven weights on two board cards", "9s9c", uneven, "Td 4h", "Jc"},
        // Four cards are left to deal from, so every pick counts nothing.
        {"equal weights with too few cards to deal", "AsKs", weighted({{"QsJs", 1}, {"QhJh", 1}}), "",
         "2s 2h 2d 3s 3h 3d 4s 4h 4d 4c 5s 5h 5d 5c 6s 6h 6d 6c 7s 7h 7d 7c 8s 8h 8d 8c 9s 9h 9d 9c Ts Th Td Tc Jd Jc "
         "Qd Qc Kh Kd Kc Ah Ad Ac"},
    };
    struct Relay { // not the system's generator, so the draws go through its calls
        Xoshiro256 generator;
        std::uint64_t next() { return generator.next(); }
    };
    std::uint64_t seed = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto board = cards(c.board);
        const auto excluded = cards(c.excluded);
        // Three generators in the same state, one for the reference and one for each engine path.
        // The reference must advance `rules` itself, because its position is compared at the end.
        Xoshiro256 rules(seed), engine(seed);
        Relay relay{Xoshiro256(seed)};
        ++seed;
        RandomSource source(rules);
        const EquityResult expected =
            heroVsRangeByTheRules(combo(c.hero), c.villains, board, excluded, source, HERO_VS_RANGE_SAMPLES);
        // Compared with ==, not expectSameResult: even the order of additions must follow the
        // reference, since another order could round the last bit differently.
        EXPECT_EQ(EquityCalculator::equity(combo(c.hero), c.villains, board, excluded, engine), expected);
        EXPECT_EQ(EquityCalculator::equity(combo(c.hero), c.villains, board, excluded, relay), expected);
        // Every run leaves its generator at the same place.
        const std::uint64_t after = rules.next();
        // One more value exposes a run that took too many or too few draws although its result was
        // right. This matters most for the case with too few cards, where nothing is counted.
        EXPECT_EQ(engine.next(), after);
        EXPECT_EQ(relay.next(), after);
    }
}

TEST(EquityHeroVsRange, SampledRunsRepeatWithTheSameGenerator)
{
    const auto villains = weighted({{"QsQd", 1}, {"Th9h", 0.5}, {"Ac2c", 1}});
    Xoshiro256 first(42), second(42);
    const auto a = EquityCalculator::equity(combo("AhKh"), villains, cards("Qh"), {}, first);
    const auto b = EquityCalculator::equity(combo("AhKh"), villains, cards("Qh"), {}, second);
    EXPECT_TRUE(a.isMonteCarlo);
    EXPECT_EQ(a, b);
}

TEST(EquityHeroVsRange, ZeroWeightCombosCountInPerComboOnly)
{
    Xoshiro256 generator(6);
    const auto villains = weighted({{"QsQd", 1}, {"AcAd", 0}});
    const auto result = EquityCalculator::equity(combo("AhKh"), villains, cards("Qh 7c 2d"), {}, generator);
    ASSERT_EQ(result.perCombo.size(), 2u);
    // The same spot with the queens alone. Equal equity shows that the aces stay out of the
    // average at weight 0, although they have an entry in perCombo.
    const auto queens =
        EquityCalculator::equity(combo("AhKh"), weighted({{"QsQd", 1}}), cards("Qh 7c 2d"), {}, generator);
    EXPECT_DOUBLE_EQ(result.equity, queens.equity);
    int counted = 0;
    double weights = 0;
    // The two distributions share their buckets but add different things: the first counts
    // combinations, 1 + 1 = 2, the second adds weights, 1 + 0 = 1.
    for (int b = 0; b < EQUITY_BUCKET_NB; ++b) {
        counted += result.equityDistribution[b];
        weights += result.weightedDistribution[b];
    }
    EXPECT_EQ(counted, 2);
    EXPECT_DOUBLE_EQ(weights, 1.0);
}

TEST(EquityHeroVsRange, NothingToCountGivesTheEmptyResult)
{
    struct Case {
        const char* name;
        Combos villains;
        const char* board;
        const char* excluded;
        double combos;
    };
    // Only the last case has combos above 0: QsJs is live and its weight counts, but 52 - 45
    // excluded - 4 hole cards leaves 3 cards for five board places. In the second case AsQd
    // clashes with Hero's As and QhJh with the board's Qh.
    const Case cases[] = {
        {"Hero card excluded", weighted({{"QsQd", 1}}), "Qh 7c 2d", "Ks", 0},
        {"every villain combo dead", weighted({{"AsQd", 1}, {"QhJh", 1}}), "Qh 7c 2d", "", 0},
        {"all weights 0", weighted({{"QsQd", 0}, {"JsJd", 0}}), "Qh 7c 2d", "", 0},
        {"no villain combos", {}, "", "", 0},
        {"a Hero card on the board", weighted({{"QsQd", 1}}), "As 7c 2d", "", 0},
        {"too few cards before the flop", weighted({{"QsJs", 1}}), "",
         "2c 3c 4c 5c 6c 7c 8c 9c Tc Jc Qc Kc Ac 2d 3d 4d 5d 6d 7d 8d 9d Td Jd Qd Kd Ad 2h 3h 4h 5h 6h 7h 8h 9h "
         "Th Jh Qh Kh Ah 2s 3s 4s 5s 6s 7s",
         1},
    };
    Xoshiro256 generator(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result =
            EquityCalculator::equity(combo("AsKs"), c.villains, cards(c.board), cards(c.excluded), generator);
        EquityResult expected;
        expected.combos = c.combos;
        EXPECT_EQ(result, expected);
    }
}

TEST(EquityHeroVsRange, BadWeightsStillEndTheSampling)
{
    struct Case {
        const char* name;
        double weight;
    };
    // One such weight makes the total infinite or NaN, so no entry has a usable share of it. The
    // run must come back with nothing counted.
    const Case cases[] = {
        {"infinite", std::numeric_limits<double>::infinity()},
        {"not a number", std::numeric_limits<double>::quiet_NaN()},
    };
    Xoshiro256 generator(8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto villains = weighted({{"QsQd", 1}, {"JsJd", c.weight}});
        const auto result = EquityCalculator::equity(combo("AhKh"), villains, cards("Qh"), {}, generator);
        EXPECT_EQ(result.perCombo.size(), 0u);
        EXPECT_EQ(result.equity, 0.0);
    }
    // A negative weight counts as 0 in the draw: only the other combination is drawn.
    const auto result = EquityCalculator::equity(combo("AhKh"), weighted({{"QsQd", 1}, {"JsJd", -1}, {"9s9d", 3}}),
                                                 cards("Qh"), {}, generator);
    // JsJd has no entry at all, unlike a combination of weight 0 in an enumerated run. The other
    // two keep the order of the villain list.
    ASSERT_EQ(result.perCombo.size(), 2u);
    EXPECT_EQ(result.perCombo[0].combo, combo("QsQd"));
    EXPECT_EQ(result.perCombo[1].combo, combo("9s9d"));
}

TEST(EquityHeroVsRange, AStopRequestEndsTheRunWithWhatWasCounted)
{
    std::stop_source stop;
    // Requested before any run starts, so the outcome does not depend on timing.
    stop.request_stop();
    Xoshiro256 generator(9);
    struct Case {
        const char* board;
        bool sampled;
    };
    const Case cases[] = {{"", true}, {"Qh", true}, {"Qh 7c 2d", false}, {"Qh 7c 2d 5s", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        const auto result = EquityCalculator::equity(combo("AhKh"), weighted({{"QsQd", 1}, {"JsJd", 1}}),
                                                     cards(c.board), {}, generator, stop.get_token());
        // Two things survive a stop before the first runout: the total weight, 1 + 1 = 2, and the
        // choice of method. The rest keeps its default.
        EquityResult expected;
        expected.combos = 2;
        expected.isMonteCarlo = c.sampled;
        EXPECT_EQ(result, expected);
    }
    // The river has no stop point: its one showdown per combination is always played.
    const auto river = EquityCalculator::equity(combo("AhKh"), weighted({{"QsQd", 1}}), cards("Qh 7c 2d 5s 9h"), {},
                                                generator, stop.get_token());
    EXPECT_EQ(river.perCombo.size(), 1u);
}

// A board that lists a card twice is valued by the mask algorithm, exactly as the reference
// (which evaluates the listed cards as they are) does, and never reads outside the tables.
TEST(EquityHeroVsRange, BoardThatRepeatsACardIsValuedByTheMaskAlgorithm)
{
    struct Case {
        const char* hero;
        const char* board;
    };
    // The street goes by the number of cards listed, not by the distinct ones: Ah three times is a
    // flop and is enumerated. KsKd is dead in the other two cases, through Hero's Ks and the
    // board's Kd.
    const Case cases[] = {{"AsAc", "Ah Ah Ah"}, {"KsQs", "Ah Ah 7d 2c"}, {"7s7h", "Ah Ah Kd Kd 2c"}};
    const Combos villains = weighted({{"KsKd", 1}, {"QhJh", 0.5}, {"8c8d", 0.25}});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hero) + " on " + c.board);
        const auto board = cards(c.board);
        const EquityResult result = EquityCalculator::equity(combo(c.hero), villains, board, {});
        EXPECT_FALSE(result.isMonteCarlo);
        expectSameResult(result, exactHeroVsRange(combo(c.hero), villains, board, {}));
    }
    // With the last ace dead, four aces lose to nothing kings can make.
    const EquityResult quads =
        EquityCalculator::equity(combo("AsAc"), weighted({{"KsKd", 1}}), cards("Ah Ah Ah"), cards("Ad"));
    EXPECT_DOUBLE_EQ(quads.equity, 100.0);
    EXPECT_EQ(quads.perCombo.at(0).runouts, 1035); // C(46, 2): 52 less Ah, Ad and four hole cards

    // Two listed cards are sampled, drawing as the fast engine does.
    const EquityResult sampled = EquityCalculator::equity(combo("AsAc"), villains, cards("Ah Ah"), {});
    EXPECT_TRUE(sampled.isMonteCarlo);
    EXPECT_GT(sampled.equity, 90.0);
}

#ifdef NDEBUG
// A Hero "holding" one card twice (only constructible where asserts are off) would leave one
// more unseen card than a runout block holds; the engine refuses it at entry.
TEST(EquityHeroVsRange, HeroHoldingOneCardTwiceGivesTheEmptyResult)
{
    const Card ace = *Card::from("Ah");
    const EquityResult result =
        EquityCalculator::equity(HandCombo(ace, ace), weighted({{"KsKd", 1}}), cards("Kh 7c 2d"), {});
    // combos is 0 here too, although KsKd is live with weight 1; a run that merely finds no board
    // to deal would report that weight.
    EXPECT_EQ(result, EquityResult{});
}
#endif
