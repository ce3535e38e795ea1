/*
 * Times the equity calculator on a hand against a hand, a hand against a range and a range against
 * a range, from before the flop to the turn. Each benchmark builds its combinations and board
 * outside the timed loop and seeds its generator with 1 there, so its runs start from the same
 * random sequence. The program prints the engine's signature first and then hands over to the
 * benchmark library.
 */
#include "CorvaneCore/base/Xoshiro256.h"
#include "CorvaneCore/equity/EngineSignature.h"
#include "CorvaneCore/equity/EquityCalculator.h"
#include "CorvaneCore/preflop/HandRanking.h"
#include "CorvaneCore/ranges/HandRange.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace corvane;

namespace {

using Combos = std::vector<std::pair<HandCombo, double>>;

// Each text must name a real card, because the parsed optional is dereferenced without a check.
std::vector<Card> cards(std::initializer_list<const char*> texts)
{
    std::vector<Card> result;
    for (const char* t : texts)
        result.push_back(*Card::from(t));
    return result;
}

HandCombo combo(const char* a, const char* b)
{
    return HandCombo(*Card::from(a), *Card::from(b));
}

// Holds all 1326 combinations at weight 1, including those that share a card with Hero or the
// board. With Hero's two cards and a flop gone, 47 cards are left, so 47 * 46 / 2 = 1081 of them
// are possible hands.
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

// The turn card leaves 46 unseen cards, so 1035 villain hands are possible, with 44 rivers for
// each, against 990 turn and river pairs on the flop.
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

// The spots measured against the fastest public calculator.
void aceAceAgainstKingKingBeforeTheFlopExact(benchmark::State& state)
{
    const Combos villain = {{combo("Ks", "Kh"), 1.0}};
    Xoshiro256 generator(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(EquityCalculator::equity(combo("As", "Ah"), villain, {}, {}, generator));
    // Fixed text, not read from the calculator: four known cards leave 48, and 48 choose 5 is
    // 1,712,304.
    state.SetLabel("1,712,304 boards");
}
BENCHMARK(aceAceAgainstKingKingBeforeTheFlopExact)->Unit(benchmark::kMillisecond);

void aceKingSuitedAgainstARandomHandBeforeTheFlopSampled(benchmark::State& state)
{
    const auto villains = everyCombo();
    Xoshiro256 generator(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(EquityCalculator::equity(combo("As", "Ks"), villains, {}, {}, generator));
    // Counts runouts rather than calls, so the items per second stay comparable if the sample
    // count changes. The label below is plain text and has to be kept in step with the constant by
    // hand.
    state.SetItemsProcessed(state.iterations() * HERO_VS_RANGE_SAMPLES);
    state.SetLabel("12,000 runouts");
}
BENCHMARK(aceKingSuitedAgainstARandomHandBeforeTheFlopSampled)->Unit(benchmark::kMillisecond);

void twoTwentyPercentRangesBeforeTheFlopSampled(benchmark::State& state)
{
    // Both sides get the same range, so many pairings share a card and cannot be dealt together.
    const auto range = topTwentyPercent();
    Xoshiro256 generator(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(EquityCalculator::equityRvR(range, range, {}, {}, generator));
    state.SetItemsProcessed(state.iterations() * RANGE_VS_RANGE_SAMPLES);
    state.SetLabel("10,000 runouts");
}
BENCHMARK(twoTwentyPercentRangesBeforeTheFlopSampled)->Unit(benchmark::kMillisecond);

void heroAgainstARangeBeforeTheFlopSampled(benchmark::State& state)
{
    // Same Hero as in the random hand benchmark, but with about a fifth of the combinations, which
    // shows how the cost depends on the size of the range.
    const auto villains = topTwentyPercent();
    Xoshiro256 generator(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(EquityCalculator::equity(combo("As", "Ks"), villains, {}, {}, generator));
}
BENCHMARK(heroAgainstARangeBeforeTheFlopSampled)->Unit(benchmark::kMillisecond);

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

// The signature line comes first, so a run shows at once whether the results moved.
int main(int argc, char** argv)
{
    // Room for 16 hex digits and a terminator. std::to_chars writes no terminator, so the zeroed
    // array supplies it; it pads nothing either, so 255 would print as "ff".
    char hex[17]{};
    std::to_chars(hex, hex + 16, signature::engineSignature(), 16);
    std::fputs("Signature: ", stdout);
    std::fputs(hex, stdout);
    std::fputs("\n", stdout);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so whatever is left is a mistake; a misspelled
    // flag ends the run with 1 instead of being ignored.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
