// A paint stroke over 30 cells of a full range with groups, as a drag on the grid makes it:
// one gesture, and after each cell the lock check, the recomposition and the push into the mirror.
#include "Corvane/app/UndoManager.h"
#include "Corvane/ranges/MatrixModel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

WeightedRange fullRange()
{
    WeightedRange range;
    for (int index = 0; index < COMBO_NB; ++index)
        range.setAt(index, 0.25 + 0.75 * (index % 4) / 3);
    return range;
}

// Eight groups of twelve cells each, spread over the grid, with frequencies and suit rules.
std::vector<RangeGroup> someGroups()
{
    std::vector<RangeGroup> groups;
    for (int g = 0; g < 8; ++g) {
        RangeGroup group;
        group.name = u"Group "_s + QString::number(g + 1);
        for (int i = 0; i < 12; ++i)
            group.cells.insert((g * 21 + i * 13 + i) % CLASS_NB);
        group.frequency = 0.3 + 0.08 * g;
        if (g % 2)
            group.suitRule = {SuitRuleScope::contains, {Suit(g % 4)}, {}};
        group.colorIndex = g;
        groups.push_back(std::move(group));
    }
    return groups;
}

// Down the third column, then across the sixth row: grouped and ungrouped cells.
std::vector<ClassMeta::Cell> stroke()
{
    std::vector<ClassMeta::Cell> cells;
    for (int row = 0; row < GRID_SIZE; ++row)
        cells.push_back({row, 2});
    for (int col = 0; col < GRID_SIZE; ++col)
        cells.push_back({5, col});
    for (int col = 0; col < 4; ++col)
        cells.push_back({8, col});
    return cells;
}

void paintStroke(benchmark::State& state)
{
    const WeightedRange range = fullRange();
    const std::vector<RangeGroup> groups = someGroups();
    const std::vector<ClassMeta::Cell> cells = stroke();
    UndoManager undo(200);
    auto mirror = std::make_shared<HandRange>();
    MatrixModel model;
    model.setMirror(mirror);
    model.setSessionUndoManager(&undo);
    int pushes = 0;
    const auto connection = mirror->cellsChanged.connect([&] { ++pushes; });

    for (auto _ : state) {
        state.PauseTiming();
        model.setWeighted(range);
        model.setGroups(groups);
        model.recompose();
        state.ResumeTiming();

        model.openGesture(u"Paint"_s);
        for (const ClassMeta::Cell& cell : cells)
            model.paintSelection({&cell, 1}, false);
        model.closeGesture();
        benchmark::DoNotOptimize(mirror->cells());
    }
    const double painted = double(state.iterations()) * double(cells.size());
    state.counters["cells"] = double(cells.size());
    state.counters["time_per_cell"] =
        benchmark::Counter(painted, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["pushes_per_cell"] = double(pushes) / (painted + double(state.iterations()));
}

} // namespace

BENCHMARK(paintStroke)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
