// Reading hand-history exports: a 10,000-hand export built from the test fixture's hands.
#include "CorvanePersistence/handhistory/HHParser.h"
#include "tests/CorvanePersistence/handhistory/HHFixtureExport.h"

#include <benchmark/benchmark.h>

namespace {

void readExport(benchmark::State& state)
{
    const std::string text = corvane::hhfixture::repeatedExport(static_cast<std::size_t>(state.range(0)));
    std::size_t hands = 0;
    for (auto _ : state) {
        const corvane::SessionParse session = corvane::HHParser::parse(text);
        // Skipped hands count too, so the figure covers what the parser passed over as well as
        // what it kept.
        hands = session.hands.size() + static_cast<std::size_t>(session.skippedHands);
        benchmark::DoNotOptimize(session.hands.data());
    }
    state.counters["hands"] = static_cast<double>(hands);
    // The count is that of one pass; this flag multiplies it by the iterations and divides by the
    // time, so ten passes over 10,000 hands in 2 s give 50,000 hands/s.
    state.counters["hands/s"] =
        benchmark::Counter(static_cast<double>(hands), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

} // namespace

BENCHMARK(readExport)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
