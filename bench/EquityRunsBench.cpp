// One edit of a flop spot, from the request to the landed result: Hero's hand against one
// villain's 20 % range, through the live equity model on the application's pool and Qt
// executor. With the turn Unknown the round averages over 47 turn cards; with every flop card
// known it calculates the flop and then Next Card's 47 turns.
#include "Corvane/equity/EquityLiveModel.h"
#include "Corvane/equity/EquityRuns.h"
#include "Corvane/platform/QtExecutor.h"
#include "CorvaneCore/base/ThreadPool.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvaneCore/ranges/RangeParser.h"
#include "bench/BenchMain.h"

#include <QCoreApplication>
#include <QObject>

#include <benchmark/benchmark.h>

#include <memory>

using namespace corvane;
using Inputs = EquityCalcInputs;

namespace {

// About 20 % of all hands: 266 combinations.
ComboWeights villainRange()
{
    HandRange grid;
    RangeParser::parse("22+, A2s+, K9s+, Q9s+, J9s+, T9s, 98s, ATo+, KJo+, QJo", grid);
    return ComboWeights::collecting(grid.allWeightedCombos());
}

Inputs flopSpot(bool unknownTurn)
{
    Inputs inputs;
    inputs.hero = Inputs::Hand{Card::from("Ah"), Card::from("Qh")};
    inputs.villain = Inputs::VillainRange{1, villainRange()};
    inputs.board = {*Card::from("Kh"), *Card::from("9h"), *Card::from("5c")};
    if (unknownTurn)
        inputs.blanks = {3};
    inputs.nextCard = Inputs::AgainstEquitysVillain{};
    return inputs;
}

void editToLandedRound(benchmark::State& state)
{
    ThreadPool pool(ThreadPool::defaultSize());
    QObject context;
    const auto executor = makeQtExecutor(pool, &context);
    EquityLiveModel live(*executor, computeEquityRound, AnalyticsRecorder{});
    // Two edits that differ in a dead card, so every request is new.
    Inputs edits[2] = {flopSpot(state.range(0) != 0), flopSpot(state.range(0) != 0)};
    edits[0].dead = Card::from("2d")->mask();
    edits[1].dead = Card::from("3d")->mask();
    int next = 0;
    for (auto _ : state) {
        const Inputs& edit = edits[next ^= 1];
        live.request(edit);
        while (live.resultInputs() != edit)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        benchmark::DoNotOptimize(live.result());
    }
    // The figures are only worth it for rounds that computed what they should.
    const auto& landed = *live.result();
    if (state.range(0) ? !(landed.average && landed.average->cards == 46)
                       : !(landed.headline && landed.nextCard && landed.nextCard->after.size() == 46))
        state.SkipWithError("the round landed without its answer");
    state.SetLabel(state.range(0) ? "Unknown turn" : "flop, Next Card");
}

} // namespace

BENCHMARK(editToLandedRound)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return benchsupport::runBenchmarksIn<QCoreApplication>(argc, argv);
}
