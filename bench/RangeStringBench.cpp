// Reading and writing a range string that names all 169 classes with weights.
#include "CorvaneCore/ranges/RangeCell.h"
#include "CorvaneCore/ranges/RangeStringCodec.h"

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

WeightedRange fullWeightedRange()
{
    WeightedRange range;
    for (int cell = 0; cell < CLASS_NB; ++cell) {
        // Cells are numbered row by row, so on the 13 by 13 grid cell 14 is row 1, column 1.
        const RangeCell rangeCell{cell / GRID_SIZE, cell % GRID_SIZE, 0.0};
        // Weights with many digits, the longest texts the writer makes.
        const double weight = (cell + 1) / 171.0;
        // All combos of a class share its weight. Weights run from 1/171 to 169/171, so no class
        // lands on 0 or 1 and no two classes have the same weight.
        for (const HandCombo& combo : rangeCell.allCombos())
            range.set(combo, weight);
    }
    return range;
}

void readFullRangeString(benchmark::State& state)
{
    // Serialized once before the loop, so only parsing is timed; a change to the writer's upi
    // output also changes this input.
    const std::string text = RangeStringCodec::serialize(fullWeightedRange(), RangeStringCodec::Style::upi);
    for (auto _ : state) {
        WeightedRange range = RangeStringCodec::parse(text);
        benchmark::DoNotOptimize(range);
    }
    // Bytes are iterations times text length, which lets the report show parsing throughput.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
    state.counters["chars"] = double(text.size());
}

void writeFullRangeString(benchmark::State& state)
{
    const WeightedRange range = fullWeightedRange();
    for (auto _ : state) {
        // The string is built and destroyed in each iteration, so its allocation is part of the
        // time.
        std::string text = RangeStringCodec::serialize(range, RangeStringCodec::Style::upi);
        benchmark::DoNotOptimize(text);
    }
}

void writePlainFullRangeString(benchmark::State& state)
{
    // Same range as the upi benchmark, leaving the style as the only difference between the two
    // timings.
    const WeightedRange range = fullWeightedRange();
    for (auto _ : state) {
        std::string text = RangeStringCodec::serialize(range, RangeStringCodec::Style::plain);
        benchmark::DoNotOptimize(text);
    }
}

void readClassNotation(benchmark::State& state)
{
    // Hand-written shorthand without weights, mixing open-ended "+" spans with single classes.
    const std::string text = "22+,A2s+,K9s+,QTs+,JTs,T9s,98s,87s,76s,65s,ATo+,KJo+,QJo";
    for (auto _ : state) {
        WeightedRange range = RangeStringCodec::parse(text);
        benchmark::DoNotOptimize(range);
    }
}

} // namespace

BENCHMARK(readFullRangeString)->Unit(benchmark::kMicrosecond);
BENCHMARK(writeFullRangeString)->Unit(benchmark::kMicrosecond);
BENCHMARK(writePlainFullRangeString)->Unit(benchmark::kMicrosecond);
BENCHMARK(readClassNotation)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
