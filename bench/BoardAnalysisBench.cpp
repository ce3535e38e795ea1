// Averaging a full range of 1326 combinations over Unknown board cards and over all flops:
// the turn and the river Unknown (200 seeded fills), the per-class average over all flops,
// and the hit rate of a few categories pooled over all 22100 flops.

#include "CorvaneCore/base/ThreadPool.h"
#include "CorvaneCore/board/BlankFill.h"
#include "CorvaneCore/board/PreflopAnalyzer.h"
#include "CorvaneCore/ranges/HandRange.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace corvane;

namespace {

HandRange fullRange()
{
    HandRange range;
    range.selectAll();
    return range;
}

void blankFillTurnAndRiver(benchmark::State& state)
{
    const auto combos = fullRange().allWeightedCombos();
    const std::vector<std::optional<Card>> board = {Card::from("Kh"), Card::from("9h"), Card::from("5c"), std::nullopt,
                                                    std::nullopt};
    for (auto _ : state) {
        auto stats = BlankFill::stats(board, combos, 0);
        benchmark::DoNotOptimize(stats);
    }
}

// The Unknown flop with 12 live combinations: the largest exact enumeration, 22100 deals,
// alone and spread over a pool. One weight for all: the deals fall into classes under the
// suit permutations, each categorised once.
void blankFillUnknownFlop(benchmark::State& state)
{
    HandRange range;
    range.setWeight(1.0, 0, 0); // AA
    range.setWeight(1.0, 1, 1); // KK
    const auto combos = range.allWeightedCombos();
    const std::vector<std::optional<Card>> board(3);
    std::optional<ThreadPool> pool;
    if (state.range(0) > 0)
        pool.emplace(unsigned(state.range(0)));
    for (auto _ : state) {
        auto stats = BlankFill::stats(board, combos, 0, pool ? &*pool : nullptr);
        benchmark::DoNotOptimize(stats);
    }
}

// The same flop with 12 unrelated combinations, as a player's range has: no suit permutation
// maps the combinations onto themselves, so no deal stands for another. Argument 1: weights
// whose sums round, so each deal's totals are summed on their own.
void blankFillUnknownFlopUnrelatedCombos(benchmark::State& state)
{
    std::vector<std::pair<HandCombo, double>> combos;
    for (int i = 0; i < 12; ++i)
        combos.emplace_back(HandCombo::fromIndex(i * 100), state.range(0) ? 0.1 * (1 + i % 7) : 1.0);
    const std::vector<std::optional<Card>> board(3);
    for (auto _ : state) {
        auto stats = BlankFill::stats(board, combos, 0);
        benchmark::DoNotOptimize(stats);
    }
}

// The same flop with kings at a weight whose sums round: a deal's totals then depend on the
// order of their terms, so every deal is categorised.
void blankFillUnknownFlopTwoWeights(benchmark::State& state)
{
    HandRange range;
    range.setWeight(1.0, 0, 0); // AA
    range.setWeight(0.3, 1, 1); // KK
    const auto combos = range.allWeightedCombos();
    const std::vector<std::optional<Card>> board(3);
    for (auto _ : state) {
        auto stats = BlankFill::stats(board, combos, 0);
        benchmark::DoNotOptimize(stats);
    }
}

void preflopAveragedStats(benchmark::State& state)
{
    ThreadPool pool(ThreadPool::defaultSize());
    const HandRange range = fullRange();
    for (auto _ : state) {
        auto stats = PreflopAnalyzer::averagedStats(range, &pool);
        benchmark::DoNotOptimize(stats);
    }
}

void preflopHitPercent(benchmark::State& state)
{
    const HandRange range = fullRange();
    const std::set<std::string> keeping = {"topPair", "overpair", "flushDraw", "oesd"};
    ThreadPool pool(ThreadPool::defaultSize());
    for (auto _ : state) {
        auto percent = PreflopAnalyzer::hitPercent(range, keeping, &pool);
        benchmark::DoNotOptimize(percent);
    }
}

} // namespace

BENCHMARK(blankFillTurnAndRiver)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(blankFillUnknownFlop)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(blankFillUnknownFlopUnrelatedCombos)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(blankFillUnknownFlopTwoWeights)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(preflopAveragedStats)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(preflopHitPercent)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
