/*
 * Checks preflop averages, meaning what a hand or weighted range makes on the flop averaged over
 * the possible flops, against independent sources. Single combinations are compared with counts
 * worked out by hand and with a brute-force loop over the categorizer. Ranges are compared with
 * sums of single-combination records, and hit percentages with the filter engine run flop by flop.
 * The last test measures how soon a run returns after a stop request, with and without a thread
 * pool.
 */
#include "CorvaneCore/base/ThreadPool.h"
#include "CorvaneCore/board/BoardCategorizer.h"
#include "CorvaneCore/board/PreflopAnalyzer.h"
#include "CorvaneCore/board/StatFilterEngine.h"
#include "CorvaneCore/cards/Deck.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "tests/CorvaneCore/support/CardText.h"
#include "tests/CorvaneCore/support/RangeTestSupport.h"
#include "tests/CorvaneCore/support/StatsTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>

using namespace corvane;
using corvane::test::expectSameStats;
using corvane::test::gridOf;

namespace {

// Three cards out of the 50 left once the two hole cards are gone: 50 * 49 * 48 / 6.
constexpr double FLOPS = 19600;

TEST(PreflopAnalyzerTest, OneCombinationFlopsWhatCombinatoricsSays)
{
    ThreadPool pool(4);
    struct Case {
        const char* combo;
        double HandStats::*field;
        double flops;
    };
    // A pair flops a set on 2 x (C(48,2) - 72) flops, a full house with both a set and a board
    // pair or on board trips, quads when both cards come; a suited ace-king flops one royal
    // flush and C(11,3) - 1 other flushes.
    const std::vector<Case> cases = {
        {"7c7d", &HandStats::set, 2112},     {"7c7d", &HandStats::fullHouse, 192},   {"7c7d", &HandStats::quads, 48},
        {"AhKh", &HandStats::royalFlush, 1}, {"AhKh", &HandStats::straightFlush, 1}, {"AhKh", &HandStats::flush, 164},
        {"AhKd", &HandStats::flush, 0},      {"AhKd", &HandStats::straight, 64},
    };
    // For 7c7d the 72 subtracted above is 12 other ranks times 6 pairs each. The full house count
    // is 2 * 72 = 144 flops with one seven and a pair, plus 12 * 4 = 48 with trips of another
    // rank, 192 in all. For AhKd the straight needs a queen, jack and ten of any suit, 4 * 4 * 4 =
    // 64.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.combo);
        const HandStats stats = PreflopAnalyzer::averagedStats(test::combo(c.combo), &pool);
        // The record is a mean per flop, so one combination of weight 1 still totals 1 and each
        // field reads as a probability.
        EXPECT_EQ(stats.totalCombos, 1);
        EXPECT_DOUBLE_EQ(stats.*c.field, c.flops / FLOPS);
    }
}

TEST(PreflopAnalyzerTest, OneCombinationIsTheMeanOverItsFlops)
{
    ThreadPool pool(4);
    for (const char* text : {"AhKh", "7c7d", "Td9c", "5s2s"}) {
        SCOPED_TRACE(text);
        const HandCombo combo = test::combo(text);
        const std::array<std::pair<HandCombo, double>, 1> single{{{combo, 1.0}}};
        std::vector<Card> cards;
        // Leaves the 50 cards that share no bit with the combination's mask.
        for (Card c : Deck::all)
            if (!(c.mask() & combo.mask()))
                cards.push_back(c);
        HandStats sum;
        int flops = 0;
        // Keeping a < b < c visits each unordered flop once. The innermost loop header also
        // advances the flop count, which is checked afterwards against the formula.
        for (std::size_t a = 0; a < cards.size(); ++a)
            for (std::size_t b = a + 1; b < cards.size(); ++b)
                for (std::size_t c = b + 1; c < cards.size(); ++c, ++flops)
                    sum +=
                        BoardCategorizer::categorize(std::array{cards[a], cards[b], cards[c]}, {}, single, false).stats;
        EXPECT_EQ(flops, FLOPS);
        expectSameStats(PreflopAnalyzer::averagedStats(combo, &pool), sum / flops);
    }
}

TEST(PreflopAnalyzerTest, RangeSumsWeightedClassRecords)
{
    ThreadPool pool(4);
    const HandStats aks = PreflopAnalyzer::averagedStats(test::combo("AsKs"), &pool);
    const HandStats sevens = PreflopAnalyzer::averagedStats(test::combo("7s7h"), &pool);

    // AKs holds four combinations, one per suit. Suits are interchangeable before the flop, so the
    // record of AsKs stands for all four and the class is four times that record.
    expectSameStats(PreflopAnalyzer::averagedStats(gridOf({{"AKs", 1.0}}), &pool), aks + aks + aks + aks);
    const HandStats half = aks / 2;
    expectSameStats(PreflopAnalyzer::averagedStats(gridOf({{"AKs", 0.5}}), &pool), half + half + half + half);

    const HandStats mixed = PreflopAnalyzer::averagedStats(gridOf({{"AKs", 0.5}, {"77", 1.0}}), &pool);
    // AKs gives 4 * 0.5 = 2 and the pair of sevens 6 * 1 = 6. The set comes from the sevens alone,
    // since AKs has no pocket pair, and the flush from AKs alone, since two sevens of different
    // suits cannot flush with three board cards.
    EXPECT_DOUBLE_EQ(mixed.totalCombos, 2 + 6);
    EXPECT_DOUBLE_EQ(mixed.set, 6 * sevens.set);
    EXPECT_DOUBLE_EQ(mixed.flush, 2 * aks.flush);
}

TEST(PreflopAnalyzerTest, RangesWithoutWeightGiveNothing)
{
    ThreadPool pool(4);
    const HandRange empty;
    const HandRange zero = gridOf({{"AKs", 0.0}});
    // One range has no combinations, the other has some at weight zero. Both have a total weight
    // of 0, so a percentage would divide by zero; the answer must be 0 even with no keys, where a
    // weighted range gives 100.
    for (const HandRange* range : {&empty, &zero}) {
        expectSameStats(PreflopAnalyzer::averagedStats(*range, &pool), HandStats());
        EXPECT_EQ(PreflopAnalyzer::hitPercent(*range, {}, &pool), 0);
        EXPECT_EQ(PreflopAnalyzer::hitPercent(*range, {"topPair"}, &pool), 0);
    }
}

TEST(PreflopAnalyzerTest, HitPercentKeys)
{
    ThreadPool pool(4);
    const HandRange range = gridOf({{"AKs", 1.0}, {"T9o", 0.5}, {"55", 0.25}});
    // No keys means no restriction, while a key that names no category matches nothing.
    // totalCombos is a field of the record but has no map key, so it counts as unknown here.
    EXPECT_DOUBLE_EQ(PreflopAnalyzer::hitPercent(range, {}, &pool), 100);
    EXPECT_EQ(PreflopAnalyzer::hitPercent(range, {"notACategory"}, &pool), 0);
    EXPECT_EQ(PreflopAnalyzer::hitPercent(range, {"totalCombos"}, &pool), 0);
}

TEST(PreflopAnalyzerTest, HitPercentEqualsTheFilterOverEveryFlop)
{
    ThreadPool pool(4);
    const HandRange range = gridOf({{"AKs", 1.0}, {"QJo", 0.3}, {"55", 0.7}, {"T8s", 0.45}});
    const auto combos = range.allWeightedCombos();
    const std::vector<std::set<std::string>> keySets = {
        {"topPair", "flushDraw", "set", "oesd"}, {"backdoorFlushDraw"}, {"nutFlushDraw", "twoCardFlushDraw"}};
    for (const auto& keeping : keySets) {
        // The set is sorted, so the label is its alphabetically first key, for example flushDraw
        // for the first set.
        SCOPED_TRACE(*keeping.begin());
        StatFilter filter;
        // Keys under keep are alternatives: a combination in several of the categories still adds
        // its weight once.
        for (const auto& key : keeping)
            filter.set(StatFilterMode::keep, key);
        double hits = 0, total = 0;
        for (int a = 0; a < CARD_NB; ++a)
            for (int b = a + 1; b < CARD_NB; ++b)
                for (int c = b + 1; c < CARD_NB; ++c) {
                    const std::array<Card, 3> flop{Deck::all[a], Deck::all[b], Deck::all[c]};
                    auto result = BoardCategorizer::categorize(flop, {}, combos, true);
                    double flopTotal = 0, flopHits = 0;
                    // The total has to be taken before validCombos is moved into the context
                    // below. It sums the combinations returned for this flop, not the whole range
                    // list.
                    for (const auto& [combo, weight] : result.validCombos)
                        flopTotal += weight;
                    const FilterContext context(std::move(result.validCombos), result.members);
                    for (const auto& [combo, weight] : StatFilterEngine::apply(filter, context).passing)
                        flopHits += weight;
                    hits += flopHits;
                    total += flopTotal;
                }
        // A ratio of sums over all flops, not a mean of per-flop percentages, so a flop counts by
        // the weight present on it.
        const double expected = hits * 100 / total;
        // At 0 or 100 an analyzer that ignored the keys could agree by accident.
        EXPECT_GT(expected, 0);
        EXPECT_LT(expected, 100);
        // Flops that differ only in suits are categorised once, so the sums are grouped
        // differently from this flop-by-flop loop.
        EXPECT_DOUBLE_EQ(PreflopAnalyzer::hitPercent(range, keeping, &pool), expected);
        // Two runs must match bit for bit, although pool threads may finish in a different order
        // each time; adding doubles in completion order would break this.
        EXPECT_EQ(PreflopAnalyzer::hitPercent(range, keeping, &pool),
                  PreflopAnalyzer::hitPercent(range, keeping, &pool));
    }
}

} // namespace

TEST(PreflopAnalyzerTest, StopRequestEndsARunPromptly)
{
    HandRange full;
    full.selectAll();
    ThreadPool pool(2);
    // A run stopped before it starts still builds the shared flop table; build it here, outside
    // the timing, and time one flop's work as this build's yardstick (sanitizers and a loaded
    // machine slow everything down alike).
    std::stop_source stoppedBefore;
    stoppedBefore.request_stop();
    PreflopAnalyzer::averagedStats(full, nullptr, stoppedBefore.get_token());
    const auto combos = full.allWeightedCombos();
    const auto flopStart = std::chrono::steady_clock::now();
    BoardCategorizer::categorize(test::cards("2c7dKh"), {}, combos, true);
    const auto oneFlop = std::chrono::steady_clock::now() - flopStart;
    // If one flop takes 5 ms, the limit is 250 + 100 = 350 ms.
    const auto allowed = std::chrono::milliseconds(250) + 20 * oneFlop;

    // The cast gives both list elements the same type; a bare nullptr would stop the list type
    // from being deduced.
    for (ThreadPool* p : {static_cast<ThreadPool*>(nullptr), &pool}) {
        std::stop_source stop;
        std::chrono::steady_clock::time_point stopped;
        std::thread run([&] { PreflopAnalyzer::averagedStats(full, p, stop.get_token()); });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The clock is read before the request, so the measured span covers the request, the loops
        // noticing it and the join.
        stopped = std::chrono::steady_clock::now();
        stop.request_stop();
        // The thread uses stop, p and full by reference, so it must end before this loop pass
        // does.
        run.join();
        // A whole run takes thousands of flops; the loops read the token once per flop.
        EXPECT_LT(std::chrono::steady_clock::now() - stopped, allowed);
    }
}
