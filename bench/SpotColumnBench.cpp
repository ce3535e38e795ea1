// The column planner as the spot workspace runs it on every layout pass: eight blocks of uneven
// heights after the Hand block and a Notes block last, cut into 2, 3 and 20 columns (a wide
// window that may take any shape).
#include "Corvane/app/SpotColumn.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

using namespace corvane;

namespace {

void planColumns(benchmark::State& state)
{
    const std::vector<double> restHeights = {180, 420, 96, 260, 140, 88, 310, 200};
    std::vector<std::string> keys = {SpotColumn::handKey};
    SpotColumn::Heights heights = {{SpotColumn::handKey, 240}, {SpotColumn::notesKey, 150}};
    // Keys other than Hand and Notes are alike to the planner.
    for (std::size_t i = 0; i < restHeights.size(); ++i) {
        keys.push_back("block" + std::to_string(i) + "Visible");
        heights[keys.back()] = restHeights[i];
    }
    keys.push_back(SpotColumn::notesKey);
    const int columns = int(state.range(0));
    for (auto _ : state) {
        SpotColumn::Plan plan = SpotColumn::plan(keys, heights, columns, true, nullptr, 900, 1);
        benchmark::DoNotOptimize(plan);
    }
}

} // namespace

BENCHMARK(planColumns)->Arg(2)->Arg(3)->Arg(20)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
