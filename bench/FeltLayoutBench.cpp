// The felt's height: the first search for nine seats at each row's width, and a remembered one
// (the felt view asks on every redraw).
#include "Corvane/hands/FeltV4Layout.h"

#include <benchmark/benchmark.h>

namespace {

void firstHeightSearch(benchmark::State& state)
{
    const corvane::FeltV4Metrics& metrics = corvane::FeltV4Metrics::rows()[std::size_t(state.range(0))];
    // Each round asks for a width not asked before, so the memo never answers.
    double width = metrics.askedWidth;
    for (auto _ : state) {
        width += 1.0 / 1024;
        benchmark::DoNotOptimize(corvane::FeltV4Layout::height(9, metrics, width));
    }
    state.SetLabel(std::to_string(int(metrics.askedWidth)) + " row");
}

void rememberedHeight(benchmark::State& state)
{
    const corvane::FeltV4Metrics& metrics = corvane::FeltV4Metrics::rows().front();
    corvane::FeltV4Layout::height(9, metrics, metrics.askedWidth);
    for (auto _ : state)
        benchmark::DoNotOptimize(corvane::FeltV4Layout::height(9, metrics, metrics.askedWidth));
}

} // namespace

BENCHMARK(firstHeightSearch)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(rememberedHeight)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
