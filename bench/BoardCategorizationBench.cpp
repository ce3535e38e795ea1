// Categorising the full range of 1326 combinations on a flop, a turn and a river, with and
// without member sets, and through the allocation-free totals form the averaging loops use.

#include "CorvaneCore/board/BoardCategorizer.h"
#include "CorvaneCore/ranges/WeightedRange.h"

#include <benchmark/benchmark.h>

#include <string_view>
#include <unordered_map>
#include <vector>

using namespace corvane;

namespace {

std::vector<BoardCategorizer::WeightedCombo> fullRange()
{
    std::vector<BoardCategorizer::WeightedCombo> range;
    for (int i = 0; i < COMBO_NB; ++i)
        range.emplace_back(HandCombo::fromIndex(i), 1.0);
    return range;
}

// The flop, the turn or the river of one fixed deal with a flush draw and straight draws.
std::vector<Card> board(int size)
{
    std::vector<Card> cards;
    for (std::string_view text : {"Kh", "9h", "5c", "2d", "Qs"})
        if (int(cards.size()) < size)
            cards.push_back(*Card::from(text));
    return cards;
}

void categorize(benchmark::State& state)
{
    const auto cards = board(int(state.range(0)));
    const bool members = state.range(1) != 0;
    const auto range = fullRange();
    for (auto _ : state) {
        auto result = BoardCategorizer::categorize(cards, {}, range, members);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * COMBO_NB);
}

void stats(benchmark::State& state)
{
    const auto cards = board(int(state.range(0)));
    const auto range = fullRange();
    const WeightedRange weighted(std::unordered_map<HandCombo, double>(range.begin(), range.end()));
    for (auto _ : state) {
        auto result = BoardCategorizer::stats(cards, 0, weighted);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * COMBO_NB);
}

} // namespace

BENCHMARK(categorize)->ArgNames({"board", "members"})->ArgsProduct({{3, 4, 5}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(stats)->ArgName("board")->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
