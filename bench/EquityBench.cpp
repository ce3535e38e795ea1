#include "CorvaneCore/equity/EquityCalculator.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvaneCore/preflop/HandRanking.h"
#include "CorvaneCore/base/Xoshiro256.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

using namespace corvane;

namespace {

using Combos = std::vector<std::pair<HandCombo, double>>;

std::vector<Card> cards(std::initializer_list<const char*> texts)
{
    std::vector<Card> result;
    for (const char* t : texts)
        result.push_back(*Card::from(t));
    return result;
}

HandCombo combo(const char* a, const char* b) { return HandCombo(*Card::from(a), *Card::from(b)); }

Combos everyCombo()
{
    Combos all;
    for (int i = 0; i < COMBO_NB; ++i)
        all.emplace_back(HandCombo::fromIndex(i), 1.0);
    return all;
}

// The strongest fifth of all combinations by the chart ranking, the last class partly.
Combos topTwentyPercent()
{
    HandRange range;
    range.applyWeights(HandRanking::topPercentWeights(20, HandRanking::order(HandRankingMode::sklanskyChubukov)));
    return range.allWeightedCombos();
}

void heroAgainstEveryComboOnTheFlop(benchmark::State& state)
{
    const auto villains = everyCombo();
    const auto board = cards({"Qh", "7c", "2d"});
    Xoshiro256 generator(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(EquityCalculator::equity(combo("As", "Ks"), villains, board, {}, generator));
}
BENCHMARK(heroAgainstEveryComboOnTheFlop)->Unit(benchmark::kMillisecond);

void heroAgainstEveryComboOnTheTurn(benchmark::State& state)
{
    const auto villains = everyCombo();
    const auto board = cards({"Qh", "7c", "2d", "5s"});
    Xoshiro256 generator(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(EquityCalculator::equity(combo("As", "Ks"), villains, board, {}, generator));
}
BENCHMARK(heroAgainstEveryComboOnTheTurn)->Unit(benchmark::kMillisecond);

void heroAgainstOneHandBeforeTheFlop(benchmark::State& state)
{
    const Combos villain = {{combo("Qh", "Qd"), 1.0}};
    Xoshiro256 generator(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(EquityCalculator::equity(combo("As", "Ks"), villain, {}, {}, generator));
}
BENCHMARK(heroAgainstOneHandBeforeTheFlop)->Unit(benchmark::kMillisecond);

void heroAgainstARangeBeforeTheFlopSampled(benchmark::State& state)
{
    const auto villains = topTwentyPercent();
    Xoshiro256 generator(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(EquityCalculator::equity(combo("As", "Ks"), villains, {}, {}, generator));
}
BENCHMARK(heroAgainstARangeBeforeTheFlopSampled)->Unit(benchmark::kMillisecond);

void rangeAgainstRangeBeforeTheFlop(benchmark::State& state)
{
    const auto range = topTwentyPercent();
    Xoshiro256 generator(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(EquityCalculator::equityRvR(range, range, {}, {}, generator));
}
BENCHMARK(rangeAgainstRangeBeforeTheFlop)->Unit(benchmark::kMillisecond);

void rangeAgainstRangeOnTheFlop(benchmark::State& state)
{
    const auto range = topTwentyPercent();
    const auto board = cards({"Qh", "7c", "2d"});
    Xoshiro256 generator(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(EquityCalculator::equityRvR(range, range, board, {}, generator));
}
BENCHMARK(rangeAgainstRangeOnTheFlop)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
