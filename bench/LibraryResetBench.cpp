// Resetting a 10,000-spot library to an empty one, as the fixture rigs do before they build
// theirs: every spot deleted and every folder emptied and deleted in one write batch. What the
// developer waits for is the whole reset (our target: under 5 s). The library is a copy of the
// file tools/BenchLibraryGenerator writes (see bench/BenchLibraryCopy.h).
#include "Corvane/devrig/FixtureRigs.h"
#include "bench/BenchLibraryCopy.h"
#include "bench/BenchMain.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace corvane;

namespace {

void BM_ResetLibrary(benchmark::State& state)
{
    const auto source = benchlibrary::generatedLibraryFor(state);
    if (!source)
        return;
    double spots = 0;
    for (auto _ : state) {
        benchlibrary::StoreOnCopy copy(*source, "corvane-library-reset-bench");
        SpotStore& store = *copy.store;
        store.refresh();
        spots = static_cast<double>(store.recents().size());
        const auto began = std::chrono::steady_clock::now();
        FixtureRigs::resetLibrary(store);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        if (!store.recents().empty())
            state.SkipWithError("spots are left after the reset");
    }
    state.counters["spots"] = spots;
}
BENCHMARK(BM_ResetLibrary)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runBenchmarksIn<QCoreApplication>(argc, argv);
}
